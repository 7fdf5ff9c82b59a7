/*
 * Builds the parser, feeder, importer and setup page of the site and finds the window of a hand's
 * table for the HUD. The setup widgets report a change through slots registered in the caller's
 * SlotContainer; the two store functions pass it to EntractionOptions, which locate() reads again
 * on its next call. Nothing is kept between calls but the pair of atomics behind the six-seat
 * notice, because the window search runs on the HUD's thread and the message box on the GUI
 * thread.
 */
#include "Sites/Entraction/EntractionInterface.h"

#include <atomic>

#include <wx/msgdlg.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Entraction/EntractionAutoImporter.h"
#include "Sites/Entraction/EntractionHandHistory.h"
#include "Sites/Entraction/EntractionOptions.h"

using namespace SiteText;

const char* const EntractionInterface::PREFERRED_SEAT_PICTURE = "Sites/Merge/PrefSeatCfg-Merge-10m.png";

namespace
{
// Armed once per run. locate() takes it with exchange(false), so of two searches arriving together
// just one shows the notice.
std::atomic<bool> g_seatNoticePending{true};
std::atomic<int> g_seatNotices{0};

void storeFolders(Array<wxString> folders)
{
    EntractionOptions::handHistoryDirectories(folders);
}

void storeSeat(int size, int seat)
{
    // Two arguments pick the storing overload; with the size alone the same name reads the seat.
    EntractionOptions::preferredSeat(size, seat);
}

// The part of the text after its second-last blank (the whole text with fewer blanks).
wxString lastTwoWords(const wxString& text)
{
    // In "Daily Cup 4711 2" the last blank is at 14 and the one before it at 9, so the result is
    // "4711 2".
    const size_t last = text.rfind(' ');
    // A blank at position 0 has to stop here: last - 1 would wrap to the largest size_t and the
    // second search would start at the end again.
    if (last == wxString::npos || last == 0)
        return text;
    const size_t secondLast = text.rfind(' ', last - 1);
    return secondLast == wxString::npos ? text : text.Mid(secondLast + 1);
}
}

int EntractionInterface::getSiteID()
{
    return SITE_ID;
}

wxString EntractionInterface::getSiteAbbr()
{
    return "B2B";
}

wxString EntractionInterface::getSiteName()
{
    return "Entraction";
}

wxString EntractionInterface::getSiteDisplayName()
{
    return "IGT Poker Network (Entraction)";
}

SmartPointer<HandHistory> EntractionInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new EntractionHandHistory());
}

SmartPointer<HandHistoryFeeder> EntractionInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool EntractionInterface::isLobbyOpen()
{
    return false;
}

bool EntractionInterface::autoStartSuggestion()
{
    return EntractionOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> EntractionInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new EntractionAutoImporter(this));
}

wxWindow* EntractionInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void EntractionInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                            Array<WindowManager::window_detail>& windows,
                                            Array<WindowManager::window_detail>& matched,
                                            Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

bool EntractionInterface::canOpenTable(int)
{
    return false;
}

int EntractionInterface::seatNoticesShown()
{
    return g_seatNotices.load();
}

void EntractionInterface::resetSeatNotice()
{
    g_seatNoticePending = true;
    g_seatNotices = 0;
}

void EntractionInterface::locate(const HandHistoryDatabase::hand_info& hand,
                                 const Array<WindowManager::window_detail>& windows,
                                 Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    const bool tournament = hand.table_type == "Tournament";
    // The blank and bracket after a cash table's name keep the table "Oslo" from matching a window
    // titled "Oslo 2 (".
    const wxString search = tournament ? lastTwoWords(hand.table_name) : hand.table_name + " (";
    // Points into windows and is still read after matched.add(), so matched must not be the same
    // array.
    const WindowManager::window_detail* found = nullptr;
    for (const WindowManager::window_detail& window : windows)
    {
        if (tournament)
        {
            logMessage("EntractionInterface", "Searching for tournament id: " + search);
            if (has(window.window_title, search))
            {
                found = &window;
                break;
            }
        }
        else if (starts(window.window_title, search))
        {
            found = &window;
            break;
        }
    }
    // Without a window both result arrays stay as they came, and the six-seat notice stays armed
    // for a later search.
    if (!found)
        return;
    matched.add(*found);

    int seats = hand.max_seats;
    // A hand without a seat count takes it from the limit text: "$1 NL (6 max)" gives 6, and a
    // text with none of the three marks counts as ten seats.
    if (seats == 0)
        seats = has(hand.limit, "9 max") ? 9 : has(hand.limit, "6 max") ? 6 : has(hand.limit, "2 max") ? 2 : 10;

    TableManager::table_detail table;
    table.center_points = EntractionOptions::centerPoints(seats);
    // The client shows one seating for every table size: the ten-seat choice holds.
    table.preferred_seat = EntractionOptions::preferredSeat(10);
    // The centre points above are pixel positions on a table of this size, so the points and the
    // size have to change together.
    table.reference_size = wxSize(EntractionOptions::TABLE_WIDTH, EntractionOptions::TABLE_HEIGHT);
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    table.layout_names.add(wxString::Format("Entraction - %d max - %s", seats, hand.table_type));
    tables.add(table);

    // The exchange stands last in the condition on purpose: a table of another size, or a missing
    // preferred seat, must not use up the single notice of the run.
    if (seats == 6 && table.preferred_seat > 0 && g_seatNoticePending.exchange(false))
    {
        ++g_seatNotices;
        // A notice only: queued for the GUI thread, so that the HUD's thread goes on.
        wxMessageBoxVN3Async("Velvane cannot display the villain HUD positions correctly in all cases due to "
                             "limitations in the Entraction hand history format.\n\nYou may have to adjust your HUD "
                             "groups to match the players positions at the tables.",
                             "Entraction Preferred Seating", wxOK | wxICON_INFORMATION, nullptr, false);
    }
}

Array<wxPoint> EntractionInterface::pictureSeats()
{
    // The position in the list is the seat number less one, and the count has to fit the one table
    // size, ten, that getConfigPreferredSeat() offers.
    static const int xy[10][2] = {{266, 29}, {383, 75}, {383, 124}, {383, 172}, {265, 220},
                                  {131, 220}, {8, 172},  {8, 124},   {8, 76},    {130, 28}};
    Array<wxPoint> points;
    for (const auto& point : xy)
        points.add(wxPoint(point[0], point[1]));
    return points;
}

vnSiteConfigPreferredSeat* EntractionInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // The four arrays run in parallel: entry 0 of each describes the ten-seat table. Another table
    // size needs an entry in every one of them, at the same position.
    Array<int> sizes;
    sizes.add(10);
    Array<int> seats;
    seats.add(EntractionOptions::preferredSeat(10));
    Array<wxString> pictures;
    pictures.add(PREFERRED_SEAT_PICTURE);
    Array<Array<wxPoint>> layout;
    layout.add(pictureSeats());
    vnSiteConfigPreferredSeat* seat = new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout,
                                                                    wxSize(MARKER_WIDTH, MARKER_HEIGHT), wxString());
    // The signal carries the table size first and the chosen seat second, the order in which
    // storeSeat() takes them.
    slots.addSlot(seat->sigChanged.connect(new Slot_2_Func<int, int>(&seat->sigChanged, &storeSeat)));
    return seat;
}

Array<SmartPointer<vnSiteConfigContainer>> EntractionInterface::getConfigContainers(SlotContainer& slots)
{
    // The stored folders are read when the page is built, while the detection function is handed
    // over as a pointer for the widget to call.
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, EntractionOptions::handHistoryDirectories(), wxString(),
                                    &EntractionOptions::detectHandHistoryDirectories);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));

    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(
        new vnSiteConfigContainer(vnSiteConfigItems({folders, getConfigPreferredSeat(slots)}))));
    return pages;
}
