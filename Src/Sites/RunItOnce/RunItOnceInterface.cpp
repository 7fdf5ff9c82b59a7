/*
 * Supplies the tracker with what it needs for one poker site: parser, feeder, importer,
 * configuration page, folder setup and the search for a hand's table window. Parser, feeder and
 * importer are made new at each call and no pointer to them is kept here. The folder item of the
 * setup reads its list from RunItOnceOptions and writes changes back through storeFolders, while
 * the window search takes its seat points and preferred seat from the same class.
 */
#include "Sites/RunItOnce/RunItOnceInterface.h"

#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/RunItOnce/RunItOnceHandHistory.h"
#include "Sites/RunItOnce/RunItOnceOptions.h"
#include "Sites/RunItOnce/RunItOnceAutoImporter.h"

namespace
{
// Gives the setter, whose name is overloaded with the getter, one plain address that the slot in
// getConfigContainers can hold.
void storeFolders(Array<wxString> folders)
{
    RunItOnceOptions::handHistoryDirectories(folders);
}

// Serves as the detection callback of the folder item. It picks the overload without a flag, which
// yields an empty list.
Array<wxString> detectFolders()
{
    return RunItOnceOptions::detectHandHistoryDirectories();
}
}

int RunItOnceInterface::getSiteID()
{
    return SITE_ID;
}

wxString RunItOnceInterface::getSiteAbbr()
{
    return "RIO";
}

wxString RunItOnceInterface::getSiteName()
{
    return "RunItOnce";
}

SmartPointer<HandHistory> RunItOnceInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new RunItOnceHandHistory());
}

SmartPointer<HandHistoryFeeder> RunItOnceInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(1));
}

int RunItOnceInterface::getExportEncoding()
{
    return 1;
}

bool RunItOnceInterface::autoStartSuggestion()
{
    return false;
}

SmartPointer<AutoImporter> RunItOnceInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new RunItOnceAutoImporter(this));
}

wxWindow* RunItOnceInterface::getConfiguration(wxWindow* parent)
{
    return SitePanels::create(SITE_ID, parent);
}

void RunItOnceInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                           Array<WindowManager::window_detail>& windows,
                                           Array<WindowManager::window_detail>& matched,
                                           Array<TableManager::table_detail>& tables)
{
    const bool tournament = hand.table_type == "Tournament";
    // The separator belongs to the prefix, so a table named "Oslo" does not match a window titled
    // "Oslo 2 - ...".
    const wxString prefix = hand.table_name + " - ";
    wxString seen;
    for (int i = 0; i < windows.getCount(); ++i)
    {
        WindowManager::window_detail& window = windows[i];
        if (window.owner_name != WINDOW_OWNER)
            continue;
        if (!seen.empty())
            seen += ", ";
        // Titles of the client's windows are gathered even when they do not match, because the
        // record added after a failed search lists them.
        seen += window.window_title;
        if (!window.window_title.StartsWith(prefix))
            continue;
        // The flag is set through the reference, before the window is added to matched, so that
        // the caller's own entry carries it too.
        if (tournament)
            window.keep_on_retitle = true;
        int seats = hand.max_seats;
        // A count of 0 means that the hand has no table size, so the size is taken from the limit
        // text; a text without a known marker gives 8.
        if (seats == 0)
        {
            if (hand.limit_raw.Contains("2 max"))
                seats = 2;
            else if (hand.limit_raw.Contains("6 max") || hand.limit_raw.Contains("7 max"))
                seats = 6;
            else
                seats = 8;
        }
        TableManager::table_detail table;
        table.center_points = RunItOnceOptions::centerPoints(seats);
        table.preferred_seat = RunItOnceOptions::preferredSeat(seats);
        table.reference_size = wxSize(1507, 1039);
        table.window_title = window.window_title;
        table.table_type = hand.table_type;
        table.game = hand.game;
        table.limit = hand.limit;
        table.max_seats = seats;
        table.layout_names.add(wxString::Format("RunItOnce - %d max - %s", seats, hand.table_type));
        matched.add(window);
        tables.add(table);
        // The first match ends the search, so one call adds a single table record.
        return;
    }
    TableManager::table_detail searched;
    searched.window_title = wxString::Format("Searched: '%s', Tables: %s", prefix, seen);
    tables.add(searched);
}

Array<SmartPointer<vnSiteConfigContainer>> RunItOnceInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, RunItOnceOptions::handHistoryDirectories(), wxString(), &detectFolders);
    // A change in the item passes its whole new list to storeFolders, and the slot is registered
    // with the caller's container.
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}
