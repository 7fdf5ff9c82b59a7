#include "Sites/MicroGame/MGInterface.h"

#include <initializer_list>
#include <utility>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/MicroGame/MGAutoImporter.h"
#include "Sites/MicroGame/MGHandHistory.h"
#include "Sites/MicroGame/MGOptions.h"

namespace
{
void storeFolders(Array<wxString> folders)
{
    MGOptions::handHistoryDirectories(folders);
}

Array<wxString> detectFolders()
{
    return MGOptions::detectHandHistoryDirectories();
}

void storeSeat(int size, int seat)
{
    MGOptions::preferredSeat(size, seat);
}

Array<wxPoint> points(std::initializer_list<std::pair<int, int>> seats)
{
    Array<wxPoint> result;
    for (const auto& [x, y] : seats)
        result.add(wxPoint(x, y));
    return result;
}

// Top-left corners of the seat boxes on the table pictures, seat 1 first.
Array<wxPoint> pictureSeats(int size)
{
    switch (size)
    {
    case 9: return points({{319, 7}, {417, 53}, {425, 170}, {328, 211}, {227, 210}, {123, 212}, {19, 170}, {23, 53}, {128, 7}});
    case 8: return points({{316, 9}, {417, 58}, {417, 175}, {287, 214}, {156, 214}, {23, 175}, {24, 58}, {127, 9}});
    case 6: return points({{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}});
    case 5: return points({{319, 5}, {434, 122}, {225, 214}, {6, 122}, {129, 5}});
    case 4: return points({{313, 4}, {314, 214}, {127, 215}, {127, 5}});
    case 3: return points({{347, 8}, {223, 219}, {96, 8}});
    case 2: return points({{435, 120}, {5, 120}});
    default: return Array<wxPoint>();
    }
}

// The text between the first `start` and the next " - " after it, trimmed; empty when
// either is missing.
wxString wordBetween(const wxString& text, const wxString& start)
{
    const size_t at = text.find(start);
    if (at == wxString::npos)
        return wxString();
    const size_t from = at + start.length();
    const size_t end = text.find(" - ", from);
    if (end == wxString::npos)
        return wxString();
    return text.Mid(from, end - from).Trim(true).Trim(false);
}

// The title without its first parenthesised group before " - " ("T (X) - S" becomes "T  - S").
wxString workingTitle(const wxString& title)
{
    wxString work = title;
    if (!work.Contains(") - "))
        return work;
    const size_t open = work.find('(');
    if (open == wxString::npos)
        return work;
    const size_t close = work.find(") - ", open);
    if (close == wxString::npos)
        return work;
    const wxString group = work.Mid(open, close - open + 1);
    work.Replace(group, wxString(), true);
    return work;
}
}

MGInterface::MGInterface()
{
    MGOptions::preferredSeatDetectRead();
}

int MGInterface::getSiteID()
{
    return SITE_ID;
}

wxString MGInterface::getSiteAbbr()
{
    return "MG";
}

wxString MGInterface::getSiteName()
{
    return "MicroGame";
}

wxString MGInterface::getSiteDisplayName()
{
    return "People's Poker";
}

SmartPointer<HandHistory> MGInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new MGHandHistory());
}

SmartPointer<HandHistoryFeeder> MGInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(HandHistoryFeederText::FLAG_DETECT_UTF8));
}

bool MGInterface::allowAutoTreatAs(bool)
{
    return false;
}

wxString MGInterface::getSiteLaunchEXEName(wxString)
{
    return wxString();
}

bool MGInterface::autoStartSuggestion()
{
    return MGOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> MGInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new MGAutoImporter(this));
}

wxWindow* MGInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

void MGInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                    Array<WindowManager::window_detail>& windows,
                                    Array<WindowManager::window_detail>& matched,
                                    Array<TableManager::table_detail>& tables)
{
    const bool tournament = !hand.tourney_number.empty();
    wxString tournamentPart;
    wxString tablePart;
    if (tournament)
    {
        const int dash = hand.table_name.Find('-');
        if (dash == wxNOT_FOUND)
            tournamentPart = wxString(hand.table_name).Trim(true).Trim(false);
        else
        {
            tournamentPart = hand.table_name.Left(static_cast<size_t>(dash)).Trim(true).Trim(false);
            tablePart = hand.table_name.Mid(static_cast<size_t>(dash) + 1).Trim(true).Trim(false);
        }
    }
    const wxString upperTable = hand.table_name.Upper();

    int found = -1;
    for (int i = 0; i < windows.getCount() && found < 0; ++i)
    {
        const wxString work = workingTitle(windows[i].window_title);
        bool match = false;
        if (tournament)
        {
            if (!hand.table_name.Contains("-"))
                match = work.Upper().Contains("TABLE " + upperTable + " - ");
            else if (!hand.table_name.Contains(" - "))
                match = work.StartsWith("Tour ") && work.Contains(hand.table_name);
            else
            {
                const wxString before = hand.table_name.Left(hand.table_name.find(" - "));
                match = work.StartsWith("Tour ") && (before.empty() || work.Contains(before));
            }
            if (!match)
            {
                const wxString lower = work.Lower();
                const wxString windowTournament = wordBetween(lower, "tournament ");
                const wxString windowTable = wordBetween(lower, "table ");
                if (!windowTournament.empty())
                    logMessage("MGInterface", wxString::Format("Values: Hand: %s / %s, Wind: %s / %s", tournamentPart,
                                                               tablePart, windowTournament, windowTable));
                if (tournamentPart == windowTournament && tablePart == windowTable)
                {
                    match = true;
                    logMessage("MGInterface", wxString::Format("Matched Values: Hand: %s / %s, Wind: %s / %s",
                                                               tournamentPart, tablePart, windowTournament, windowTable));
                }
            }
        }
        else
            match = work.Upper().StartsWith(upperTable + " - ");
        if (match)
            found = i;
    }
    if (found < 0)
        return;

    const WindowManager::window_detail& window = windows[found];
    logMessage("MGInterface", "Matched Table: " + hand.table_name + " Window: " + window.window_title);
    int seats = hand.max_seats;
    if (seats == 0)
        seats = hand.limit_raw.Contains("2 max") ? 2 : 0;
    TableManager::table_detail table;
    table.center_points = MGOptions::centerPoints(seats);
    table.preferred_seat = MGOptions::preferredSeat(seats);
    table.reference_size = wxSize(980, 700);
    table.window_title = window.window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    table.layout_names.add(wxString::Format("MG - %d max - %s", seats, hand.table_type));
    logMessage("MGInterface", wxString::Format("Preferred Seat for %i-max: %i", seats, table.preferred_seat));
    matched.add(window);
    tables.add(table);
}

void MGInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& commands)
{
    const wxString executable = MGOptions::getExecutable();
    if (!Vnx::ApplicationExists(executable))
        return;
    names.add(wxString("People's Poker by ") + OPERATOR_DOMAIN);
    commands.add(executable);
}

bool MGInterface::canOpenTable(int)
{
    return false;
}

bool MGInterface::supportsAutoImport()
{
    MGOptions::preferredSeatDetectRead();
    return true;
}

vnSiteConfigPreferredSeat* MGInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    Array<int> sizes;
    Array<int> seats;
    Array<wxString> pictures;
    Array<Array<wxPoint>> layout;
    for (const int size : {9, 8, 6, 5, 4, 3, 2})
    {
        sizes.add(size);
        seats.add(MGOptions::preferredSeat(size));
        pictures.add(wxString::Format("Sites/PokerStars/PrefSeatCfg-PokerStars-%dm.png", size));
        layout.add(pictureSeats(size));
    }
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

void MGInterface::adjustExportHandHistory(wxString& text)
{
    const int start = static_cast<int>(text.length()) - 200;
    if (start < 0)
        return;
    const size_t at = text.find("Stage #", static_cast<size_t>(start));
    if (at != wxString::npos)
        text = text.Left(at);
}

Array<SmartPointer<vnSiteConfigContainer>> MGInterface::getConfigContainers(SlotContainer& slots)
{
    const wxString note = MGOptions::isInstalled() ? wxString() : wxString("No MicroGame skins appear to be installed.");
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, MGOptions::handHistoryDirectories(), note, &detectFolders);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    vnSiteConfigPreferredSeat* seats = getConfigPreferredSeat(slots);
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({seats}))));
    return pages;
}
