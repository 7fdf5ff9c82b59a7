/*
 * Connects the Everest network to the rest of the program: it supplies the parser and the feeder,
 * finds the window of a hand's table for the overlay, and offers a setup page for the watched
 * folders. The folder list lives in EverestOptions, where the setup page stores it and the
 * importer picks it up when it starts. The importer's load must succeed before getNewFeeders has
 * anything to offer, because the latter asks the directory monitor about the watch ids that load
 * collected.
 */
#include "Sites/Everest/EverestInterface.h"

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Everest/EverestHandHistory.h"
#include "Sites/Everest/EverestHandHistoryFeeder.h"
#include "Sites/Everest/EverestOptions.h"

using namespace SiteText;

namespace
{
const char* const kSite = "Everest";

// Receives the edited list from the setup page's change signal and passes it on to EverestOptions,
// so the next start of the importer uses it.
void storeFolders(Array<wxString> folders)
{
    EverestOptions::handHistoryDirectories(folders);
}
}

int EverestInterface::getSiteID()
{
    return SITE_ID;
}

wxString EverestInterface::getSiteAbbr()
{
    return "EVP";
}

wxString EverestInterface::getSiteName()
{
    return kSite;
}

SmartPointer<HandHistory> EverestInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new EverestHandHistory());
}

SmartPointer<HandHistoryFeeder> EverestInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new EverestHandHistoryFeeder());
}

// The argument is ignored: the answer is the same for tournaments and ring games.
bool EverestInterface::allowAutoTreatAs(bool)
{
    return true;
}

wxString EverestInterface::getSiteLaunchEXEName(wxString)
{
    return "CStart.exe";
}

bool EverestInterface::isLobbyOpen()
{
    return false;
}

// Uses the condition that the importer's load checks first, so a start is not suggested when it
// would fail for want of folders.
bool EverestInterface::autoStartSuggestion()
{
    return EverestOptions::handHistoryDirectories().getCount() > 0;
}

// The importer keeps the plain pointer to this object and uses it while loading, so the interface
// has to outlive it.
SmartPointer<AutoImporter> EverestInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new EverestAutoImporter(this));
}

wxWindow* EverestInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void EverestInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

bool EverestInterface::canOpenTable(int)
{
    return false;
}

// The blank and bracket after the table name are part of the search, so table "Rome 1" does not
// match a window titled "Table Rome 12 (". Without a matching window both output arrays stay as
// they were.
void EverestInterface::locate(const HandHistoryDatabase::hand_info& hand,
                              const Array<WindowManager::window_detail>& windows,
                              Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    int highest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    const wxString english = "Table " + hand.table_name + " (";
    const wxString german = "Tisch " + hand.table_name + " (";
    const WindowManager::window_detail* found = nullptr;
    for (const WindowManager::window_detail& window : windows)
        if (has(window.window_title, english) || has(window.window_title, german))
        {
            found = &window;
            break;
        }
    if (!found)
        return;
    matched.add(*found);
    int seats = 10;
    // The size named in the limit text counts only if all players fit. With "6 max" and a player
    // in seat 8 the table stays at 10, which gives the layout name, the center points and
    // max_seats the same, larger size.
    if (has(hand.limit, "9 max") && highest <= 9)
        seats = 9;
    else if (has(hand.limit, "6 max") && highest <= 6)
        seats = 6;
    else if (has(hand.limit, "2 max") && highest <= 2)
        seats = 2;
    TableManager::table_detail table;
    table.layout_names.add(wxString::Format("Everest - %d max - %s", seats, hand.table_type));
    table.reference_size = wxSize(EverestOptions::TABLE_WIDTH, EverestOptions::TABLE_HEIGHT);
    table.center_points = EverestOptions::centerPoints(seats);
    table.preferred_seat = 1;
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    // The fifth and ninth option flags (option bits 0x20 and 0x200 of the overlay).
    table.option_bits[4] = true;
    table.option_bits[8] = true;
    tables.add(table);
}

Array<SmartPointer<vnSiteConfigContainer>> EverestInterface::getConfigContainers(SlotContainer& slots)
{
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, EverestOptions::handHistoryDirectories(),
                                    "Everest Poker does not appear to be installed.",
                                    &EverestOptions::detectHandHistoryDirectories);
    // Connected before the page is handed out, so no change made there is missed.
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}

EverestAutoImporter::EverestAutoImporter(EverestInterface* site)
    : m_site(site)
{
}

EverestAutoImporter::~EverestAutoImporter() = default;

// Returns false with a message when no folder is set, when the folders do not pass validation, or
// when one cannot be watched; a single bad folder is enough to stop the start.
bool EverestAutoImporter::load(wxString& error)
{
    addMessage("Everest: Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = EverestOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = "Everest auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    for (const wxString& folder : folders)
    {
        if (!wxDirExists(folder))
        {
            const size_t slash = folder.rfind('/');
            // Only the last level is created: "/data/hands" is made if "/data" exists, but not if
            // that is missing too. The slash test leaves out folders directly below the root. The
            // result of Mkdir is not checked, as a folder that is still missing is left for
            // monitorDirectory to judge.
            if (slash != wxString::npos && slash > 0 && wxDirExists(folder.Mid(0, slash)))
                wxFileName::Mkdir(folder, 0777, 0);
        }
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
        if (id == -1)
        {
            error = "Unable to monitor Everest directory: " + folder;
            return false;
        }
        // The file patterns belong to a watch id, so they can be added only after the folder has
        // been registered.
        DirectoryMonitor::inst()->addInclusion(id, "*.xml");
        DirectoryMonitor::inst()->addInclusion(id, "*.txt");
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() == 0)
    {
        error = "Everest: No Directories to Monitor";
        return false;
    }
    return true;
}

void EverestAutoImporter::stop()
{
    addMessage("Everest: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> EverestAutoImporter::getFileNames(wxString& error)
{
    return listWatchedFiles(error);
}

void EverestAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The first round offers every file of the folders, later rounds the changed ones.
    Array<wxString> files;
    const bool first = m_firstPass;
    // Cleared before the files are gathered, so the full listing is requested once and the next
    // call asks for changes only. The local copy keeps the answer for the rest of this round.
    m_firstPass = false;
    for (int id : m_watchIds)
        for (const wxString& file :
             first ? DirectoryMonitor::inst()->getAllFiles(id, true) : DirectoryMonitor::inst()->getNewFiles(id))
            files.add(file);
    if (first)
        addMonitorMessage(kSite, files.getCount(), 0);
    loadFeeders(m_site, kSite, files, feeders);
}

SmartPointer<HandHistory> EverestAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new EverestHandHistory());
}
