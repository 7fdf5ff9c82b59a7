/*
 * Connects the Revolution network to the rest of the program: it hands out the parser, feeder,
 * importer, setup pages and seat data, and finds the table window that belongs to a hand. Settings
 * are read and written through CakeOptions, and changes on the setup pages come back as signals
 * that end in storeFolders and storeSeat. Finished hands are counted by handImported;
 * importCompleted takes that count and, when it is not zero, marks the two databases it is given.
 * The window search compares titles with the hand and describes the first match.
 */
#include "Sites/Revolution/CakeInterface.h"

#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Revolution/CakeAutoImporter.h"
#include "Sites/Revolution/CakeHandHistory.h"
#include "Sites/Revolution/CakeOptions.h"

using namespace SiteText;

namespace
{
const char* const kFilterKey = "player-list-filter";
const char* const kMarker = ";Cake;";

void storeFolders(Array<wxString> folders)
{
    CakeOptions::handHistoryDirectories(folders);
}

// Receives the sigChanged signal of the preferred-seat page; the order is table size first, then
// seat, as in the setter it calls.
void storeSeat(int size, int seat)
{
    CakeOptions::preferredSeat(size, seat);
}

Array<int> seatList(std::initializer_list<int> seats)
{
    Array<int> list;
    for (int seat : seats)
        list.add(seat);
    return list;
}

// The text between the first start marker and the next end marker after it; empty when
// either is missing.
wxString betweenMarkers(const wxString& text, const wxString& start, const wxString& end)
{
    const size_t at = text.find(start);
    if (at == wxString::npos)
        return wxString();
    // The end search begins behind the start marker, so the two markers may be the same text. With
    // " - " for both, " - Miami - NL" gives "Miami" instead of finding the start marker again.
    const size_t from = at + start.length();
    const size_t stop = text.find(end, from);
    return stop == wxString::npos ? wxString() : text.Mid(from, stop - from);
}

// Appends the marker to the filter setting and keeps what other code stored there. The mutex is
// held from the read to the write, so another thread that takes it cannot change the setting in
// between. The test before the write keeps the marker from piling up with each import.
void markDatabase(const wxString& database)
{
    ConnectionManager* manager = ConnectionManager::inst();
    std::lock_guard<std::recursive_mutex> lock(manager->getMutex());
    const wxString filter = manager->getSetting(database, kFilterKey, wxString());
    if (!has(filter, kMarker))
        manager->setSetting(database, kFilterKey, filter + kMarker);
}
}

int CakeInterface::getSiteID()
{
    return SITE_ID;
}

wxString CakeInterface::getSiteAbbr()
{
    return "CAK";
}

wxString CakeInterface::getSiteName()
{
    return "Cake";
}

wxString CakeInterface::getSiteDisplayName()
{
    return "Horizon Poker Network";
}

// Each call makes a new parser, because a parser carries the state of one stream of hands and must
// not be shared between streams.
SmartPointer<HandHistory> CakeInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new CakeHandHistory());
}

SmartPointer<HandHistoryFeeder> CakeInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool CakeInterface::ignoreSeatNumberTreatAs(bool)
{
    return true;
}

// For 2, 6 and 9 seats the numbers are positions in a ten-seat ring, and they are the positions
// that have a real point in CakeOptions::builtInCenterPoints. Two seats give 3 and 8, the third
// and eighth pieces of that text. The two tables have to be changed together.
Array<int> CakeInterface::getReplayerSeatMapping(const HandHistoryDatabase::hand_info&, int seats)
{
    switch (seats)
    {
    case 2:
        return seatList({3, 8});
    case 6:
        return seatList({1, 2, 3, 8, 9, 10});
    case 8:
        return seatList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    case 9:
        return seatList({1, 2, 3, 4, 5, 7, 8, 9, 10});
    default:
        return defaultReplayerSeatMapping(seats);
    }
}

Array<int> CakeInterface::getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats)
{
    return getReplayerSeatMapping(hand, seats);
}

wxString CakeInterface::getActiveHero()
{
    return wxString();
}

bool CakeInterface::isLobbyOpen()
{
    return false;
}

bool CakeInterface::autoStartSuggestion()
{
    return CakeOptions::isSavingHands();
}

SmartPointer<AutoImporter> CakeInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new CakeAutoImporter(this));
}

wxWindow* CakeInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

// The counter is atomic because import threads add to it while importCompleted may be resetting
// it.
void CakeInterface::handImported()
{
    ++m_importedHandCount;
}

void CakeInterface::importCompleted(wxString first, wxString second)
{
    // Taken at once, so that hands finished meanwhile count for the next run.
    if (m_importedHandCount.exchange(0) == 0)
        return;
    // If both names mean the same database, the second call finds the marker already there and
    // writes nothing.
    markDatabase(first);
    markDatabase(second);
}

void CakeInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                      Array<WindowManager::window_detail>& windows,
                                      Array<WindowManager::window_detail>& matched,
                                      Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

// Adds one entry to matched and one to tables when a window fits, and leaves both untouched
// otherwise. Windows are tried in list order and the first fit wins, so later windows with the
// same title are not reported.
void CakeInterface::locate(const HandHistoryDatabase::hand_info& hand,
                           const Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    const bool tournament = !hand.tourney_number.empty();
    // Tournament titles are compared by the last word of the table name only: "Sunday Special 12"
    // becomes "12". Trimming comes first, since a trailing space would leave nothing after the
    // last blank.
    wxString tableWord = trimmed(hand.table_name);
    if (tableWord.find(' ') != wxString::npos)
        tableWord = tableWord.AfterLast(' ');
    // Points into windows, which is not changed here, so it stays valid until the end of the
    // method.
    const WindowManager::window_detail* found = nullptr;
    for (const WindowManager::window_detail& window : windows)
    {
        const wxString& title = window.window_title;
        bool match = false;
        // A tournament window must agree in both number and table. "Tournament: 555 Table 12 -
        // Blinds" yields "555" and "12"; the space after the number and the " - " after the table
        // are needed as end markers.
        if (tournament)
            match = betweenMarkers(title, "Tournament: ", " ") == hand.tourney_number &&
                    betweenMarkers(title, "Table ", " - ") == tableWord;
        else
        {
            wxString name;
            // Ring-game titles come in two forms. With a bracket the name is the text inside it;
            // without one it is the text before the first " - ". The " - " put in front of the
            // title lets betweenMarkers find a start, so "Miami - NL" gives "Miami", while a title
            // with no separator gives an empty name.
            if (has(title, "["))
            {
                name = betweenMarkers(title, "[", "]");
                // The 13 characters erased are exactly the length of the searched prefix, so
                // "[HAPPY HOUR - Miami]" is compared as "Miami". A change to the text needs a
                // change to the number.
                const size_t happy = name.find("HAPPY HOUR - ");
                if (happy != wxString::npos)
                    name.erase(happy, 13);
            }
            else
                name = betweenMarkers(" - " + title, " - ", " - ");
            match = name == hand.table_name;
        }
        if (match)
        {
            found = &window;
            break;
        }
    }
    if (!found)
        return;
    matched.add(*found);

    int seats = hand.max_seats;
    const wxString& limit = hand.limit;
    // A size known from the hand is used as it is. Only a zero is replaced by a guess from the
    // texts, where the first hit decides: a tournament title gives 10 before any limit text is
    // looked at, and 9 is the fallback.
    if (seats == 0)
    {
        if (has(found->window_title, "Tournament: "))
            seats = 10;
        else if (has(limit, "10 max"))
            seats = 10;
        else if (has(limit, "9 max"))
            seats = 9;
        else if (has(limit, "8 max"))
            seats = 8;
        else if (has(hand.table_name, "6-max") || has(hand.limit_raw, "6 max") || has(limit, "6 max"))
            seats = 6;
        else if (has(hand.table_name, "1 on 1") || has(hand.limit_raw, "2 max") || has(limit, "2 max"))
            seats = 2;
        else
            seats = 9;
    }

    TableManager::table_detail table;
    // The same size and table type are offered under two layout names, the Revolution one first.
    table.layout_names.add(wxString::Format("Revolution - %d max - %s", seats, hand.table_type));
    table.layout_names.add(wxString::Format("Cake Network - %d max - %s", seats, hand.table_type));
    // The centre points are given for this window size, so the two must stay in step.
    table.reference_size = wxSize(CakeOptions::TABLE_WIDTH, CakeOptions::TABLE_HEIGHT);
    table.center_points = CakeOptions::centerPoints(seats);
    table.preferred_seat = CakeOptions::preferredSeat(seats);
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    tables.add(table);
}

void CakeInterface::getDefaultLaunch(Array<wxString>&, Array<wxString>&)
{
}

bool CakeInterface::canOpenTable(int)
{
    return false;
}

// Sizes without a picture layout give an empty list.
Array<wxPoint> CakeInterface::pictureSeats(int seats)
{
    static const int ten[][2] = {{313, 9},   {416, 42},  {434, 131}, {383, 206}, {284, 216},
                                 {171, 217}, {67, 205},  {6, 130},   {29, 42},   {134, 6}};
    static const int nine[][2] = {{319, 7},   {417, 53},  {425, 170}, {328, 211}, {227, 210},
                                  {123, 212}, {19, 170},  {23, 53},   {128, 7}};
    static const int eight[][2] = {{316, 9}, {417, 58}, {417, 175}, {287, 214},
                                   {156, 214}, {23, 175}, {24, 58}, {127, 9}};
    static const int six[][2] = {{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}};
    static const int two[][2] = {{434, 122}, {7, 123}};
    Array<wxPoint> points;
    // The arrays reach the lambda as plain pointers without their length, so the count passed must
    // equal the number of rows in the table; a larger one would read past its end.
    auto fill = [&points](const int(*xy)[2], size_t n) {
        for (size_t i = 0; i < n; ++i)
            points.add(wxPoint(xy[i][0], xy[i][1]));
    };
    switch (seats)
    {
    case 10:
        fill(ten, 10);
        break;
    case 9:
        fill(nine, 9);
        break;
    case 8:
        fill(eight, 8);
        break;
    case 6:
        fill(six, 6);
        break;
    case 2:
        fill(two, 2);
        break;
    default:
        break;
    }
    return points;
}

// The four arrays run in parallel: entry i of each belongs to the same table size, so all of them
// must be filled in the same pass. With the sizes listed here, index 3 is the six-seat table
// throughout.
vnSiteConfigPreferredSeat* CakeInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (int size : {10, 9, 8, 6, 2})
    {
        sizes.add(size);
        seats.add(CakeOptions::preferredSeat(size));
        pictures.add(wxString::Format("Sites/PokerStars/PrefSeatCfg-PokerStars-%dm.png", size));
        layout.add(pictureSeats(size));
    }
    vnSiteConfigPreferredSeat* seat =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    // The slot is registered in the caller's container, and a change the user makes is then stored
    // at once through storeSeat.
    slots.addSlot(seat->sigChanged.connect(new Slot_2_Func<int, int>(&seat->sigChanged, &storeSeat)));
    return seat;
}

// The folder page starts with the stored folders and also receives the detection function, which
// for this network finds none.
Array<SmartPointer<vnSiteConfigContainer>> CakeInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, CakeOptions::handHistoryDirectories(),
                                    "Cake Poker does not appear to be installed.",
                                    &CakeOptions::detectHandHistoryDirectories);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({getConfigPreferredSeat(slots)}))));
    return pages;
}
