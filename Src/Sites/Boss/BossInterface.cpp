/*
 * Joins the Boss parser, feeder and stored options to the program's common site interface, and
 * decides which open windows belong to a hand. The window search first filters titles, then
 * derives a skin, a view mode and a seat count for each match, and these pick the layout, centre
 * points and preferred seat. BossOptions is the shared state: the setup pages write folders and
 * seats to it through connected slots, while the window search and the importer read it when they
 * run. A changed preferred seat therefore applies from the next window search.
 */
#include "Sites/Boss/BossInterface.h"

#include <algorithm>
#include <vector>

#include "Core/Log.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Sites/Boss/BossOptions.h"
#include "Sites/Common/SitePanels.h"

namespace
{
const char* const DISPLAY_NAME = "GTECH G2 (Boss)";

// A plain function, so that its address can be given to the slot connected in getConfigContainers;
// the same holds for storeSeat. The argument selects the overload that takes the new list, while
// the call without arguments reads it.
void storeFolders(Array<wxString> folders)
{
    BossOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return BossOptions::detectHandHistoryDirectories();
}

void storeSeat(int seats, int seat)
{
    BossOptions::preferredSeat(seats, seat);
}

// The picture of each table size and its seat areas (top left corners, seat 1 first).
struct SeatPicture
{
    int seats;
    const char* picture;
    std::vector<wxPoint> areas;
};

// Built once, on the first call, and then shared by reference. Each row needs as many areas as it
// has seats, and the sizes listed are the ones seatCount can return, so a size added there needs a
// row here to get a configurable seat.
const std::vector<SeatPicture>& seatPictures()
{
    static const std::vector<SeatPicture> pictures = {
        {10,
         "Sites/PokerStars/PrefSeatCfg-PokerStars-10m.png",
         {{313, 9}, {416, 42}, {434, 131}, {383, 206}, {284, 216}, {171, 217}, {67, 205}, {6, 130}, {29, 42}, {134, 6}}},
        {9,
         "Sites/PokerStars/PrefSeatCfg-PokerStars-9m.png",
         {{319, 7}, {417, 53}, {425, 170}, {328, 211}, {227, 210}, {123, 212}, {19, 170}, {23, 53}, {128, 7}}},
        {8,
         "Sites/PokerStars/PrefSeatCfg-PokerStars-8m.png",
         {{316, 9}, {417, 58}, {417, 175}, {287, 214}, {156, 214}, {23, 175}, {24, 58}, {127, 9}}},
        {6, "Sites/GTech/PrefSeatCfg-GTech-6m.png", {{435, 70}, {411, 187}, {286, 219}, {158, 219}, {30, 182}, {7, 69}}},
        {5, "Sites/PokerStars/PrefSeatCfg-PokerStars-5m.png", {{319, 5}, {434, 122}, {225, 214}, {6, 122}, {129, 5}}},
        {2, "Sites/PokerStars/PrefSeatCfg-PokerStars-2m.png", {{434, 122}, {7, 123}}},
    };
    return pictures;
}
}

int BossInterface::getSiteID()
{
    return SITE_ID;
}

wxString BossInterface::getSiteAbbr()
{
    return "BMN";
}

wxString BossInterface::getSiteName()
{
    return "Boss Media";
}

wxString BossInterface::getSiteDisplayName()
{
    return DISPLAY_NAME;
}

SmartPointer<HandHistory> BossInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BossHandHistory());
}

// Each call makes a new feeder, because a feeder keeps its mode and reading position for the file
// it loaded.
SmartPointer<HandHistoryFeeder> BossInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new BossHandHistoryFeeder());
}

// The order of the tests decides: a tournament hand in SEK counts, since the tournament test comes
// first. A hand without a valid start time counts too, and that test must stay ahead of GetYear,
// which needs a valid date. The year is taken in local time, so a hand played around New Year 2012
// depends on the machine's time zone.
bool BossInterface::validAllinExp(int, const HandHistoryDatabase::hand_info& hand)
{
    if (!hand.tourney_number.empty())
        return true;
    if (hand.currency == "SEK")
        return false;
    if (!hand.start_time.IsValid())
        return true;
    return hand.start_time.GetYear(wxDateTime::Local) >= 2012;
}

bool BossInterface::allowAutoTreatAs(bool)
{
    return true;
}

int BossInterface::getExportEncoding()
{
    return 1;
}

bool BossInterface::isLobbyOpen()
{
    return false;
}

bool BossInterface::autoStartSuggestion()
{
    return BossOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> BossInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new BossAutoImporter(this));
}

wxWindow* BossInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

bool BossInterface::titleMatches(const HandHistoryDatabase::hand_info& hand, const wxString& title)
{
    if (hand.table_type == "Cash")
    {
        wxString name;
        // The "?" is a wildcard for Matches below: "Malmö 3" becomes "malm? 3" and still fits a
        // title that shows the letter differently, as long as it takes up one character.
        for (wxUniChar c : hand.table_name)
            name += (c.GetValue() < 32 || c.GetValue() > 128) ? wxUniChar('?') : c;
        name = name.Lower();
        const wxString lower = title.Lower();
        // The separator after the name keeps similar names apart: "oslo 1" does not match "oslo 12
        // - ...", because " - " or " | " must follow it directly.
        return lower.Matches("* - " + name + " - *") || lower.Matches("*" + name + " - *") ||
               lower.Matches(name + " | *");
    }
    // The name is cut to the part a title shows: "Sunday, Table 5" gives "Table 5", and "12345-7"
    // gives "Tournament: 12345". The comma is tested first, so a name with both keeps its dash.
    // Unlike the cash branch, this comparison is case-sensitive.
    wxString name = hand.table_name;
    if (name.find(", ") != wxString::npos)
        name = name.Mid(name.find(", ") + 2);
    else if (name.find("-") != wxString::npos)
        name = "Tournament: " + name.Mid(0, name.find("-"));
    if (title.find(name) != wxString::npos)
        return true;
    // Second try for names with the tag, using only the text before it: "Speedy [SNG] 3" is looked
    // up as "Speedy".
    if (name.find("[SNG]") != wxString::npos)
    {
        const size_t tag = name.find(" [SNG]");
        return title.find(tag == wxString::npos ? wxString() : name.Mid(0, tag)) != wxString::npos;
    }
    return false;
}

int BossInterface::seatCount(const HandHistoryDatabase::hand_info& hand, bool miniView)
{
    // Stays 0 for a hand without players, so the size named in the limit is then accepted.
    int highest = 0;
    for (const auto& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    const wxString& limit = hand.limit;
    // A player beyond the named size makes the test fail and control falls through: "6 max" with
    // someone in seat 7 ends at 10, but gives 6 in the mini view.
    if (limit.Contains("8 max") && (highest < 9 || miniView))
        return 8;
    if (limit.Contains("6 max") && (highest < 7 || miniView))
        return 6;
    if (limit.Contains("5 max") && (highest < 6 || miniView))
        return 5;
    if (limit.Contains("2 max") && (highest < 3 || miniView))
        return 2;
    if (limit.Contains("9 max") && (highest < 10 || miniView))
        return 9;
    return 10;
}

void BossInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                      Array<WindowManager::window_detail>& windows,
                                      Array<WindowManager::window_detail>& matched,
                                      Array<TableManager::table_detail>& tables)
{
    for (int i = 0; i < windows.getCount(); ++i)
        if (titleMatches(hand, windows[i].window_title))
            matched.add(windows[i]);
    // Adds one table entry for each entry of matched, in the same order, so both lists can be read
    // by index if they were empty at the start.
    for (int i = 0; i < matched.getCount(); ++i)
    {
        const wxString& title = matched[i].window_title;
        const size_t lastDash = title.rfind(" - ");
        // The skin is the text behind the last " - ", three characters long: "Oslo 1 - Cash -
        // Skin" gives "Skin". A title without that separator gives an empty skin.
        const wxString skin = lastDash == wxString::npos ? wxString() : title.Mid(lastDash + 3);
        const bool miniView = BossOptions::miniViewEnabled(skin);
        const int seats = seatCount(hand, miniView);
        TableManager::table_detail table;
        // For example "Boss - 6 max - MiniView - Cash", or "Boss - 6 max - Cash" in the normal
        // view.
        table.layout_names.add(
            wxString::Format("Boss - %d max - %s%s", seats, miniView ? "MiniView - " : "", hand.table_type));
        table.reference_size = miniView ? wxSize(504, 348) : wxSize(800, 600);
        table.center_points = BossOptions::centerPoints(seats, miniView);
        // The mini view puts the hero in a seat of its own choosing.
        static const int miniViewSeats[] = {6, 0, 0, 3, 4, 0, 5, 5, 6};
        // The array is indexed by seats minus 2: 6 seats read entry 4, which is seat 4, and 10
        // seats read entry 8, which is seat 6. The zeros stand at 3, 4 and 7 seats, sizes
        // seatCount does not return.
        table.preferred_seat = miniView ? (seats >= 2 && seats <= 10 ? miniViewSeats[seats - 2] : 0)
                                        : BossOptions::preferredSeat(seats);
        table.window_title = matched[i].window_title;
        table.table_type = hand.table_type;
        table.game = hand.game;
        table.limit = hand.limit;
        table.max_seats = seats;
        logMessage("BossInterface", wxString::Format("Preferred Seat: %d  MiniView: %s", table.preferred_seat,
                                                        miniView ? "true" : "false"));
        tables.add(table);
    }
}

bool BossInterface::canOpenTable(int)
{
    return false;
}

Array<SmartPointer<vnSiteConfigContainer>> BossInterface::getConfigContainers(SlotContainer& slots)
{
    const wxString message =
        BossOptions::isInstalled() ? wxString() : wxString("No GTECH G2 (Boss) skins appear to be installed.");
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, BossOptions::handHistoryDirectories(), message, &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({getConfigPreferredSeat(slots)}))));
    return pages;
}

vnSiteConfigPreferredSeat* BossInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // The four arrays run in parallel: one index stands for the same table size in each, so they
    // must be filled together.
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const SeatPicture& picture : seatPictures())
    {
        sizes.add(picture.seats);
        seats.add(BossOptions::preferredSeat(picture.seats));
        pictures.add(picture.picture);
        Array<wxPoint> areas;
        for (const wxPoint& point : picture.areas)
            areas.add(point);
        layout.add(areas);
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

WatchedFolderImporter::Texts BossAutoImporter::texts()
{
    Texts texts;
    texts.siteName = DISPLAY_NAME;
    texts.monitorWord = DISPLAY_NAME;
    texts.notConfigured = "GTECH G2 (Boss) auto-importer needs to be configured.";
    for (const char* pattern : {"session*.xml", "*.txt", "*.log"})
        texts.inclusions.add(pattern);
    return texts;
}

// texts() has to be static, as it is called before the base class is constructed. The folders are
// passed as a function rather than a list, so each call to it reads the current setting.
BossAutoImporter::BossAutoImporter(BossInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return BossOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new BossHandHistory()); })
{
}
