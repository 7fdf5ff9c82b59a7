/*
 * Ties the Merge network to the rest of the program: it builds the parser, feeder and importer,
 * finds the table window that belongs to a hand and fills the configuration pages. Folders and
 * preferred seats are read and stored through MergeOptions, and no copy of them is kept here. The
 * window search takes the first fitting title; the seat count worked out from hand and title then
 * selects the layout name, centre points and preferred seat. The only state that lasts between
 * calls is the grid-mode flag.
 */
#include "Sites/Merge/MergeInterface.h"

#include <initializer_list>
#include <utility>

#include <wx/msgdlg.h>

#include "Core/MessageBox.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Merge/MergeAutoImporter.h"
#include "Sites/Merge/MergeHandHistory.h"
#include "Sites/Merge/MergeHandHistoryFeeder.h"
#include "Sites/Merge/MergeOptions.h"

// getConfigPreferredSeat walks this list, so a new size also needs a case in pictureSeats and a
// picture file named after it; without the case its point list is empty.
const int MergeInterface::PREFERRED_SEAT_SIZES[5] = {10, 9, 6, 4, 2};

namespace
{
bool Merge_sm_warnedGridMode = false;

// MergeOptions::handHistoryDirectories is overloaded to read and to store, so the change signal
// gets this function with a single signature.
void storeFolders(Array<wxString> folders)
{
    MergeOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return MergeOptions::detectHandHistoryDirectories();
}

void storeSeat(int size, int seat)
{
    MergeOptions::preferredSeat(size, seat);
}

Array<wxPoint> points(std::initializer_list<std::pair<int, int>> seats)
{
    Array<wxPoint> result;
    for (const auto& [x, y] : seats)
        result.add(wxPoint(x, y));
    return result;
}

// Double quotes removed and "_" made a blank.
wxString cleaned(wxString text)
{
    // Table names and window titles both pass through here before they are compared, so the table
    // "Big_Bet" fits a title showing "Big Bet".
    text.Replace("\"", "");
    text.Replace("_", " ");
    return text;
}
}

bool& MergeInterface::warnedGridMode()
{
    return Merge_sm_warnedGridMode;
}

int MergeInterface::getSiteID()
{
    return SITE_ID;
}

wxString MergeInterface::getSiteAbbr()
{
    return "MRG";
}

wxString MergeInterface::getSiteName()
{
    return "Merge";
}

wxString MergeInterface::getSiteDisplayName()
{
    return "Merge Network";
}

SmartPointer<HandHistory> MergeInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new MergeHandHistory());
}

SmartPointer<HandHistoryFeeder> MergeInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new MergeHandHistoryFeeder());
}

bool MergeInterface::allowAutoTreatAs(bool)
{
    return true;
}

wxString MergeInterface::getActiveHero()
{
    return wxString();
}

bool MergeInterface::isLobbyOpen()
{
    return false;
}

bool MergeInterface::autoStartSuggestion()
{
    return MergeOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> MergeInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new MergeAutoImporter(this));
}

wxWindow* MergeInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

int MergeInterface::seatCount(const HandHistoryDatabase::hand_info& hand, const wxString& title)
{
    // A size stored with the hand wins; the limit and title texts count only when it is 0.
    if (hand.max_seats != 0)
        return hand.max_seats;
    int highest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    const wxString& limit = hand.limit;
    // A size text is believed only if no player sits above it. With "6 max" and seat 8 taken, this
    // and the smaller checks fail, and the result is 10 for a tournament and 0 otherwise.
    if (limit.Contains("9 max") && highest < 10)
        return 9;
    if ((limit.Contains("6 max") || title.Contains("6 Handed")) && highest < 7)
        return 6;
    if ((limit.Contains("4 max") || title.Contains("4 Handed")) && highest < 5)
        return 4;
    if ((limit.Contains("2 max") || title.Contains("Heads Up")) && highest < 3)
        return 2;
    return hand.table_type == "Tournament" ? 10 : 0;
}

void MergeInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                       Array<WindowManager::window_detail>& windows,
                                       Array<WindowManager::window_detail>& matched,
                                       Array<TableManager::table_detail>& tables)
{
    const wxString hero = getActiveHero();
    // The text from the last comma on is cut, so "Big_Bet, 3" is searched as "- Big Bet".
    wxString search = "- " + cleaned(hand.table_name);
    if (search.Contains(","))
        search = search.BeforeLast(',');
    // Mid(1) drops the dash but keeps the blank: in tournament 123, "- Big Bet" becomes "123 Big
    // Bet".
    if (hand.table_type == "Tournament")
        search = hand.tourney_number + search.Mid(1);
    const wxString lowerSearch = search.Lower();

    // Points into the windows array, which must therefore stay unchanged until the last use of
    // this pointer below.
    const WindowManager::window_detail* found = nullptr;
    // A title fits if it starts with the table name exactly as stored, or if its cleaned text
    // holds the search text in any letter case. The first fit ends the search.
    for (const WindowManager::window_detail& window : windows)
        if (window.window_title.StartsWith(hand.table_name) || cleaned(window.window_title).Lower().Contains(lowerSearch))
        {
            found = &window;
            break;
        }
    if (!found)
        return;
    const wxString title = found->window_title;
    if (title.Contains("|") && !Merge_sm_warnedGridMode)
    {
        // Set before the box opens, so that a call arriving while it is shown does not open a
        // second one. The table is still reported after the warning.
        Merge_sm_warnedGridMode = true;
        wxMessageBoxVN3("The HUD does not work properly in grid mode.", "Merge HUD Warning", wxOK | wxICON_EXCLAMATION,
                        nullptr, true, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
    }
    matched.add(*found);

    const int seats = seatCount(hand, title);
    TableManager::table_detail table;
    // The name carries size and table type, as in "Merge - 6 max - Tournament", so each
    // combination has its own layout.
    table.layout_names.add(wxString::Format("Merge - %d max - %s", seats, hand.table_type));
    table.reference_size = wxSize(MergeOptions::TABLE_WIDTH, MergeOptions::TABLE_HEIGHT);
    table.center_points = MergeOptions::centerPoints(seats);
    table.preferred_seat = MergeOptions::preferredSeat(seats);
    table.window_title = title;
    table.table_type = hand.table_type;
    // With no active hero the name is the title up to the first ": ", so "Hero1: Big Bet" gives
    // "Hero1"; a title without that mark leaves it empty.
    table.hero_name = !hero.empty() ? hero : (title.Contains(": ") ? title.Left(title.find(": ")) : wxString());
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    tables.add(table);
}

void MergeInterface::getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1,
                                       Array<int>& values2)
{
    ids.add(8192);
    names.add(getSiteName());
    values1.add(14);
    values2.add(SITE_ID);
}

void MergeInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    Array<wxString> skins;
    Array<wxString> folders;
    MergeOptions::getSkinDirectories(skins, folders);
    for (int i = 0; i < skins.getCount() && i < folders.getCount(); ++i)
    {
        names.add(skins[i]);
        commands.add(folders[i] + "/client.app");
    }
}

bool MergeInterface::canOpenTable(int)
{
    return true;
}

Array<wxPoint> MergeInterface::pictureSeats(int seats)
{
    // The seats run clockwise on the picture, starting at the left or top left. An unlisted size
    // gives an empty list.
    switch (seats)
    {
    case 10:
        return points({{10, 90}, {80, 32}, {202, 32}, {318, 32}, {387, 90}, {388, 160}, {317, 214}, {201, 214},
                       {80, 214}, {10, 160}});
    case 9:
        return points({{10, 90}, {137, 32}, {274, 32}, {387, 90}, {388, 160}, {318, 214}, {202, 214}, {80, 214},
                       {10, 160}});
    case 6: return points({{12, 131}, {128, 29}, {269, 29}, {378, 131}, {268, 212}, {127, 212}});
    case 4: return points({{100, 29}, {297, 29}, {297, 212}, {100, 212}});
    case 2: return points({{8, 140}, {382, 140}});
    default: return Array<wxPoint>();
    }
}

vnSiteConfigPreferredSeat* MergeInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // The four lists run in parallel: entry i of each belongs to the same table size, so every
    // pass of the loop must add to all of them.
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const int size : PREFERRED_SEAT_SIZES)
    {
        sizes.add(size);
        pictures.add(wxString::Format("Sites/Merge/PrefSeatCfg-Merge-%dm.png", size));
        seats.add(MergeOptions::preferredSeat(size));
        layout.add(pictureSeats(size));
    }
    vnSiteConfigPreferredSeat* item = new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout,
                                                                    wxSize(SEAT_WIDTH, SEAT_HEIGHT), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> MergeInterface::getConfigContainers(SlotContainer& slots)
{
    // The note is empty as soon as one skin folder is found.
    const wxString note =
        MergeOptions::isInstalled() ? wxString() : wxString("No Merge Network skins appear to be installed.");
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, MergeOptions::handHistoryDirectories(), note, &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));

    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({getConfigPreferredSeat(slots)}))));
    return pages;
}
