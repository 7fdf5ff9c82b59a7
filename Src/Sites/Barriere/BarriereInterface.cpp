/*
 * Connects the Barriere parser, settings and folder watching to the program's common site
 * interface. The interface object hands out a new parser, feeder or importer at each request; the
 * importer keeps a plain pointer back to it, so the interface must outlive its importers. An
 * import runs in order: load() starts one watch per configured folder, getNewFeeders() polls those
 * watches and turns files into feeders, and stop() ends them. The setup page writes the folders
 * through BarriereOptions, and the next load() reads them from there again.
 */
#include "Sites/Barriere/BarriereInterface.h"

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Signals.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Barriere/BarriereHandHistory.h"
#include "Sites/Barriere/BarriereOptions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
const char* const kSite = "Barriere";

// A plain function with one signature, so that its address can be given to the signal slot; the
// setter itself shares its name with the getter.
void storeFolders(Array<wxString> folders)
{
    BarriereOptions::handHistoryDirectories(folders);
}
}

int BarriereInterface::getSiteID()
{
    return SITE_ID;
}

wxString BarriereInterface::getSiteAbbr()
{
    return "BAR";
}

wxString BarriereInterface::getSiteName()
{
    return kSite;
}

SmartPointer<HandHistory> BarriereInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BarriereHandHistory());
}

SmartPointer<HandHistoryFeeder> BarriereInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(wxString(), HandHistoryFeederText::FLAG_DETECT_UTF8));
}

int BarriereInterface::getExportEncoding()
{
    return 1;
}

wxString BarriereInterface::getSiteLaunchEXEName(wxString)
{
    return wxString(BarriereHandHistory::BRAND) + ".exe";
}

bool BarriereInterface::autoStartSuggestion()
{
    // Reading the folders can bring in detected ones when none were ever stored, so this can be
    // true before the user has configured anything.
    return BarriereOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> BarriereInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new BarriereAutoImporter(this));
}

wxWindow* BarriereInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

// Takes the first window whose title holds the table name followed by " - ". Without such a window
// the output arrays stay as they are; with one, exactly one entry is added to both matched and
// tables.
void BarriereInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                          Array<WindowManager::window_detail>& windows,
                                          Array<WindowManager::window_detail>& matched,
                                          Array<TableManager::table_detail>& tables)
{
    // The highest occupied seat is a check on the table size named in the limit text; it stays 0
    // for a hand without players.
    int highest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    WindowManager::window_detail* found = nullptr;
    for (WindowManager::window_detail& window : windows)
        if (has(window.window_title, hand.table_name + " - "))
        {
            // Points at the element of the caller's array, so setting assigned below marks the
            // window for the caller too and not just the copy put into matched.
            found = &window;
            break;
        }
    if (!found)
        return;
    found->assigned = true;
    matched.add(*found);
    // A size is believed when the limit names it and no player sits above it. With "6 max" and a
    // highest seat of 5 the result is 6; with "6 max" and a player in seat 7 no branch fits and
    // the default of 9 stays.
    int seats = 9;
    if (has(hand.limit, "8 max") && highest <= 8)
        seats = 8;
    else if (has(hand.limit, "6 max") && highest <= 6)
        seats = 6;
    else if (has(hand.limit, "2 max") && highest <= 2)
        seats = 2;
    else if (has(hand.limit, "9 max") && highest <= 9)
        seats = 9;
    else if (has(hand.limit, "10 max") && highest <= 10)
        seats = 10;
    TableManager::table_detail table;
    // The layout name, the centre points and max_seats must all come from the same seat count, or
    // the layout would not fit the points.
    table.layout_names.add(wxString::Format("Barriere - %d max - %s", seats, hand.table_type));
    table.reference_size = wxSize(802, 628);
    table.center_points = BarriereOptions::centerPoints(seats);
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    tables.add(table);
}

void BarriereInterface::getDefaultLaunch(Array<wxString>& names, Array<wxString>& paths)
{
    const wxString executable = BarriereOptions::getExecutable();
    if (executable.empty())
        return;
    names.add("Barriere Poker");
    paths.add(executable);
}

Array<SmartPointer<vnSiteConfigContainer>> BarriereInterface::getConfigContainers(SlotContainer& slots)
{
    // Detection runs here apart from the stored folders: the warning text depends on what is found
    // on the disk now, even if the user has stored folders of his own.
    const bool installed = BarriereOptions::detectHandHistoryDirectories().getCount() > 0;
    vnSiteConfigDirectories* folders =
        new vnSiteConfigDirectories(this, BarriereOptions::handHistoryDirectories(),
                                    installed ? wxString() : wxString("Barriere Poker does not appear to be installed."),
                                    &BarriereOptions::detectHandHistoryDirectories);
    // The connection goes into the caller's slot container, which ties the page's change signal to
    // storeFolders(); a changed list is thus written to the settings at once.
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(vnSiteConfigItems({folders}))));
    return pages;
}

BarriereAutoImporter::BarriereAutoImporter(BarriereInterface* site)
    : m_site(site)
{
}

BarriereAutoImporter::~BarriereAutoImporter() = default;

// Returns false with error filled in when no folder is configured or a watch cannot be started. A
// failure part-way leaves earlier watches running, so the caller has to call stop() after a failed
// load as well.
bool BarriereAutoImporter::load(wxString& error)
{
    addMessage("Barriere: Starting auto-import.", STATUS_INFO);
    Array<wxString> folders = BarriereOptions::handHistoryDirectories();
    if (folders.getCount() == 0)
    {
        error = "Barriere auto-importer needs to be configured.";
        return false;
    }
    if (!validateDirectories(m_site, folders, error))
        return false;
    for (const wxString& folder : folders)
    {
        const int id = DirectoryMonitor::inst()->monitorDirectory(folder, true);
        if (id == -1)
        {
            // The watches already started stay in the list; stop() ends them.
            error = "Unable to monitor Barriere directory: " + folder;
            return false;
        }
        // Both inclusions are set before the id is kept, so a listed watch already has its file
        // patterns when getNewFeeders() polls it.
        DirectoryMonitor::inst()->addInclusion(id, "*.xml");
        DirectoryMonitor::inst()->addInclusion(id, "*.txt");
        m_watchIds.add(id);
    }
    if (m_watchIds.getCount() == 0)
    {
        error = "Barriere: No Directories to Monitor";
        return false;
    }
    return true;
}

void BarriereAutoImporter::stop()
{
    addMessage("Barriere: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

// Starts the watches for this one listing and stops them on both paths, which also ends those left
// by a load() that failed half-way. The list is empty on failure, and error tells why.
Array<wxString> BarriereAutoImporter::getFileNames(wxString& error)
{
    Array<wxString> files;
    if (load(error))
    {
        m_firstPass = false;
        for (int id : m_watchIds)
            for (const wxString& file : DirectoryMonitor::inst()->getAllFiles(id, true))
                files.add(file);
    }
    stop();
    return files;
}

int BarriereAutoImporter::getFileCount(wxString& error)
{
    return getFileNames(error).getCount();
}

// While m_firstPass is set, every file present in the folders is taken; later calls take just what
// the monitor reports as new. The flag is copied and cleared first, so the whole call works with
// one value.
void BarriereAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    Array<wxString> files;
    const bool first = m_firstPass;
    m_firstPass = false;
    for (int id : m_watchIds)
        for (const wxString& file :
             first ? DirectoryMonitor::inst()->getAllFiles(id, true) : DirectoryMonitor::inst()->getNewFiles(id))
            files.add(file);
    // The count is announced on the first pass alone, even when it is zero; later polls stay
    // silent.
    if (first)
        addMonitorMessage(kSite, files.getCount(), 0);
    loadFeeders(m_site, kSite, files, feeders);
}

SmartPointer<HandHistory> BarriereAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new BarriereHandHistory());
}
