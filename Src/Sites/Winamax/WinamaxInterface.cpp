/*
 * Answers the program's questions about the Winamax site with constants, with newly built parser,
 * feeder and importer objects, or with values passed on from WinamaxOptions. The table search
 * pairs a hand with one open window, by window number when the hand carries one and by cover title
 * otherwise, and describes that table for the HUD. The setup items report changes through signals,
 * and the free functions at the top carry those changes back into the settings.
 */
#include "Sites/Winamax/WinamaxInterface.h"

#include "Core/FileFunctions.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/Winamax/WinamaxAutoImporter.h"
#include "Sites/Winamax/WinamaxHandHistory.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxText.h"

// The seat numbers in this text are the choice values 1 to 4 that get stored, and they also pick
// the column of the seat map in WinamaxOptions. The 2-max sentence matches that map's row for size
// 2, where top and left give seat 2, right and bottom seat 1.
const wchar_t* const WinamaxInterface::PREFERRED_SEAT_NOTE =
    L"Winamax accepts only 4 preferred seat positions for all table sizes:\n\n\tSeat 1 = Top\n\tSeat 2 = "
    L"Right\n\tSeat 3 = Bottom\n\tSeat 4 = Left\n\nFor 2-max, top and left will map to top position, bottom and "
    L"right will map to bottom position.";

namespace
{
void storeFolders(Array<wxString> folders)
{
    WinamaxOptions::handHistoryDirectoriesLegacy(folders);
}

Array<wxString> detectFolders()
{
    return WinamaxOptions::detectHandHistoryDirectories();
}

// The options keep a single choice and ignore the size, so a change made here applies to every
// table.
void storeSeat(int size, int choice)
{
    WinamaxOptions::preferredSeat(size, choice);
}

// The fast-fold flag stays false for GoFast tables too; the ending of the layout name tells the
// two kinds apart.
TableManager::table_detail describe(const HandHistoryDatabase::hand_info& hand, int seats, int preferred,
                                    const wxString& title, const wxString& layoutName)
{
    TableManager::table_detail table;
    table.max_seats = seats;
    table.center_points = WinamaxOptions::centerPoints(seats);
    table.preferred_seat = preferred;
    // The built-in centre points all lie inside this 800 by 580 frame, so a change to one calls
    // for a change to the other.
    table.reference_size = wxSize(800, 580);
    table.window_title = title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.fast_fold_table = false;
    table.layout_names.add(layoutName);
    return table;
}
}

int WinamaxInterface::getSiteID()
{
    return SITE_ID;
}

wxString WinamaxInterface::getSiteAbbr()
{
    return "WX";
}

wxString WinamaxInterface::getSiteName()
{
    return "Winamax";
}

SmartPointer<HandHistory> WinamaxInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new WinamaxHandHistory());
}

SmartPointer<HandHistoryFeeder> WinamaxInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

int WinamaxInterface::getExportEncoding()
{
    return 1;
}

wxString WinamaxInterface::getSiteLaunchEXEName(wxString)
{
    return "Winamax Poker";
}

bool WinamaxInterface::keepTourneySummaryText()
{
    return true;
}

wxString WinamaxInterface::getActiveHero()
{
    return wxString();
}

bool WinamaxInterface::isLobbyOpen()
{
    return false;
}

bool WinamaxInterface::autoStartSuggestion()
{
    return WinamaxOptions::isSavingHands();
}

SmartPointer<AutoImporter> WinamaxInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new WinamaxAutoImporter(this));
}

wxWindow* WinamaxInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

int WinamaxInterface::seatsOf(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.max_seats != 0)
        return hand.max_seats;
    // The lowest matching number wins, so a limit containing "6 max" gives 6.
    for (int seats = 2; seats <= 8; ++seats)
        if (hand.limit.Contains(wxString::Format("%d max", seats)))
            return seats;
    // Without a usable limit text a table that is not a tournament counts as 9 seats. A tournament
    // counts as 9 only when its limit says so, otherwise as 10.
    if (hand.table_type != "Tournament" || hand.limit.Contains("9 max"))
        return 9;
    return 10;
}

// Adds at most one window and one table, in step, and marks the window as assigned in the caller's
// list. When nothing fits, the lists stay as they were.
void WinamaxInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables)
{
    if (hand.table_handle != 0)
    {
        for (WindowManager::window_detail& window : windows)
            if (window.window_number == hand.table_handle)
            {
                window.assigned = true;
                // On this path the hero is put in seat 1 whatever choice is stored, and the seat
                // count comes straight from the hand.
                const int seats = hand.max_seats;
                matched.add(window);
                tables.add(describe(hand, seats, 1, window.window_title,
                                    wxString::Format("Winamax - %d max - %s - GoFast", seats, hand.table_type)));
                return;
            }
        // A hand with a window number is never matched by title, even when its window is gone.
        return;
    }
    // The title has to equal prefix plus table name exactly; a window that merely contains the
    // name does not count.
    const wxString label = wxString(WinamaxText::kCoverTitlePrefix) + hand.table_name;
    for (WindowManager::window_detail& window : windows)
        if (window.window_title == label)
        {
            window.assigned = true;
            const int seats = seatsOf(hand);
            matched.add(window);
            // The stored choice is a side of the table, so it needs the seat count to become a
            // seat: choice 1 (top) is seat 4 with 6 seats and seat 6 with 10.
            tables.add(describe(hand, seats, WinamaxOptions::preferredSeatMapped(seats), window.window_title,
                                wxString::Format("Winamax - %d max - %s", seats, hand.table_type)));
            return;
        }
}

void WinamaxInterface::getSelectionSites(Array<int>&, Array<wxString>&, Array<int>&, Array<int>&)
{
}

void WinamaxInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths)
{
    const wxString executable = WinamaxOptions::getExecutable();
    // Names and paths are parallel lists, so both grow together or not at all.
    if (!executable.empty() && Vnx::ApplicationExists(executable))
    {
        names.add("Winamax");
        paths.add(executable);
    }
}

bool WinamaxInterface::canOpenTable(int)
{
    return false;
}

Array<wxPoint> WinamaxInterface::pictureSeatPoints()
{
    Array<wxPoint> points;
    points.add(wxPoint(222, 0));
    points.add(wxPoint(441, 119));
    points.add(wxPoint(221, 219));
    points.add(wxPoint(2, 119));
    return points;
}

vnSiteConfigPreferredSeat* WinamaxInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // The one entry for size 10 stands for all table sizes. Sizes, choices, pictures and layout
    // belong together by index, so a further size needs an entry in each.
    Array<int> sizes;
    sizes.add(10);
    Array<int> choices;
    choices.add(WinamaxOptions::preferredSeat(10));
    Array<wxString> pictures;
    pictures.add("Sites/Winamax/PrefSeatCfg-Winamax.png");
    Array<Array<wxPoint>> layout;
    layout.add(pictureSeatPoints());
    vnSiteConfigPreferredSeat* item = new vnSiteConfigPreferredSeat(this, sizes, choices, pictures, layout,
                                                                    wxSize(58, 58), PREFERRED_SEAT_NOTE);
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> WinamaxInterface::getConfigContainers(SlotContainer& slots)
{
    // The raw pointer is kept for connecting the signal and is then handed to a smart pointer
    // below. The detection function goes along as a callback next to the folders read now.
    vnSiteConfigDirectories* folders = new vnSiteConfigDirectories(
        this, WinamaxOptions::handHistoryDirectories(),
        WinamaxOptions::isInstalled() ? wxString() : wxString("Winamax does not appear to be installed."),
        &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));

    Array<SmartPointer<vnSiteConfigBase>> first;
    first.add(SmartPointer<vnSiteConfigBase>(folders));
    Array<SmartPointer<vnSiteConfigBase>> second;
    second.add(SmartPointer<vnSiteConfigBase>(getConfigPreferredSeat(slots)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(first)));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(second)));
    return pages;
}

bool WinamaxInterface::isSameFastFoldTable(const wxString& a, const wxString& b)
{
    // The order of the arguments matters: "Nice 2" and "Nice" match, "Nice" and "Nice 2" do not.
    // An empty b matches every a.
    return a.StartsWith(b);
}
