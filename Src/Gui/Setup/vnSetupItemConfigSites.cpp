/*
 * Turns on automatic import for the chosen sites, collects the files their importers find and has
 * a pool worker import them and then move them away. applyConfiguration must bring the page's
 * options before start, which fills m_groups for the worker and connects the import's status
 * signals to the item. Those signals update the counters, from which the progress text is built,
 * while the worker polls until the import has ended. m_worker is non-null from start until the
 * worker's destructor clears it, and completed and cancelCompleted simply test it.
 */
#include "Gui/Setup/vnSetupItemConfigSites.h"

#include <atomic>

#include <wx/utils.h>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Setup/vnConfigSites.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportManual.h"
#include "Import/ImportStatus.h"

namespace
{
const char* const kComponent = "vnSetupItemConfigSites";

// The worker polls this to learn when the import is over; requestCancel uses it to decide whether
// the user has to be asked.
bool manualImportRunning()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return ImportManual::m_inst.running.load() != 0;
}

wxString count(int n)
{
    return wxFormatNumber(n, 0, true);
}
} // namespace

vnSetupItemConfigSites::vnSetupItemConfigSites()
    : vnSetupItemBase("Configure\nSites", "This guides you in the configuration of the poker sites that you "
                                          "currently have installed on this computer.")
    , targetDatabase(ConnectionManager::inst()->getActiveDatabase())
{
}

// The handlers are cut off before the wait, so that import signals stop calling into an item that
// is being destroyed.
vnSetupItemConfigSites::~vnSetupItemConfigSites()
{
    m_slots.disconnectAll();
    // The worker reports through this item: it must be gone first.
    while (m_worker.load())
        wxMilliSleep(10);
}

vnSetupConfigBase* vnSetupItemConfigSites::getConfiguration(wxWindow* parent)
{
    return new vnConfigSites(parent, this);
}

// A page of another type leaves the options as they are. By default that means import and move,
// into the database that was active at construction, with no site enabled.
void vnSetupItemConfigSites::applyConfiguration(vnSetupConfigBase* base)
{
    auto* page = dynamic_cast<vnConfigSites*>(base);
    if (!page)
        return;
    importFiles = page->importFiles;
    moveFiles = page->moveFiles;
    targetDatabase = page->targetDatabase;
    enabledSites = page->getEnabledSites();
}

void vnSetupItemConfigSites::start()
{
    m_groups.release();
    int total = 0;
    for (int i = 0; i < enabledSites.getCount(); ++i)
    {
        const int id = enabledSites[i];
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(id);
        // A site without automatic import gets neither the option nor a file group.
        if (!site || !site->supportsAutoImport())
            continue;
        SmartPointer<AutoImporter> importer = site->getAutoImporter();
        if (!importer)
            continue;
        // Does not depend on importFiles: a user who declines the import now still gets automatic
        // import for the chosen sites.
        ImportOptions::autoStart(id, true);
        wxString error;
        const Array<wxString> files = importer->getFileNames(error);
        // An error does not drop the site; the files that were returned are still used.
        if (!error.empty())
            logMessage(kComponent, site->getSiteDisplayName() + ": " + error);
        m_groups.add(FileGroup(site->getSiteDisplayName(), files));
        total += files.getCount();
    }
    updateProgress(-1, "Found " + count(total) + " files to import...", true);
    if (m_worker.load())
        return;

    auto* worker = new vnConfigSitesThread(this);
    // Set before the pool gets the worker, whose destructor clears it; the other order could leave
    // a stale address behind a worker that ended quickly.
    m_worker.store(worker);
    // Slots left from an earlier run would make each signal arrive twice.
    m_slots.disconnectAll();
    // Without a status object the import still runs, but the row shows no counts.
    if (vnImportStatus* status = vnImportStatus::inst())
    {
        m_slots.addSlot(status->signal_hand_count.connect(new Slot_1_MemFunc<vnSetupItemConfigSites, int>(
            &status->signal_hand_count, this, &vnSetupItemConfigSites::notifyHandCount)));
        m_slots.addSlot(status->signal_duplicate_count.connect(new Slot_1_MemFunc<vnSetupItemConfigSites, int>(
            &status->signal_duplicate_count, this, &vnSetupItemConfigSites::notifyDuplicateCount)));
        m_slots.addSlot(status->signal_percent_change.connect(new Slot_1_MemFunc<vnSetupItemConfigSites, int>(
            &status->signal_percent_change, this, &vnSetupItemConfigSites::notifyPercentChange)));
        m_slots.addSlot(status->signal_tourney_summary_detail.connect(
            new Slot_4_MemFunc<vnSetupItemConfigSites, wxString, wxString, wxString, int>(
                &status->signal_tourney_summary_detail, this, &vnSetupItemConfigSites::notifyTourneySummary)));
        m_slots.addSlot(status->signal_error.connect(
            new Slot_3_MemFunc<vnSetupItemConfigSites, wxString, wxString, wxString>(
                &status->signal_error, this, &vnSetupItemConfigSites::notifyError)));
        m_slots.addSlot(status->signal_warning.connect(
            new Slot_3_MemFunc<vnSetupItemConfigSites, wxString, wxString, wxString>(
                &status->signal_warning, this, &vnSetupItemConfigSites::notifyWarning)));
    }
    // Cleared before the worker starts, so that the totals of an earlier run do not show up in
    // this one.
    m_hands = 0;
    m_duplicates = 0;
    m_percent = 0;
    m_summaries = 0;
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(worker));
}

bool vnSetupItemConfigSites::completed()
{
    return m_worker.load() == nullptr;
}

bool vnSetupItemConfigSites::cancelCompleted()
{
    return m_worker.load() == nullptr;
}

// Returns 2 when the user decides to go on, 1 when a running import was told to stop, and 0 when
// no import was running. After 1 the handlers stay connected until the worker goes, so the last
// counts can still arrive.
int vnSetupItemConfigSites::requestCancel()
{
    vnConfigSitesThread* worker = m_worker.load();
    if (worker && manualImportRunning())
    {
        const int answer = wxMessageBoxVN3("Velvane is not finished importing hands.\n\nCanceling now will result "
                                           "in only part of the hands being imported.\n\nAre you sure you want to "
                                           "cancel?",
                                           "Confirm Cancel", wxYES_NO | wxICON_EXCLAMATION, nullptr, false, wxNO, 0,
                                           "&OK", "&Cancel", "&Yes", "&No");
        if (answer != wxYES)
            return 2;
        ImportManual::m_inst.stopImport();
        // The worker may have ended while the question was open.
        if ((worker = m_worker.load()) != nullptr)
            worker->stop();
        return 1;
    }
    if (worker)
        worker->stop();
    m_slots.disconnectAll();
    return 0;
}

// The number is a running total and replaces the old one, unlike tournament summaries, which are
// counted one per signal.
void vnSetupItemConfigSites::notifyHandCount(int n)
{
    m_hands = n;
    update();
}

void vnSetupItemConfigSites::notifyDuplicateCount(int n)
{
    m_duplicates = n;
    update();
}

void vnSetupItemConfigSites::notifyPercentChange(int n)
{
    m_percent = n;
    update();
}

// Leaves the display alone; the new count shows with the next hand, duplicate or percent signal.
void vnSetupItemConfigSites::notifyTourneySummary(wxString, wxString, wxString, int)
{
    ++m_summaries;
}

// Stripping removes the joining blank when one of the two texts is empty. The third text is not
// shown.
void vnSetupItemConfigSites::notifyError(wxString a, wxString b, wxString)
{
    errorMessage((a + " " + b).Strip(wxString::both));
}

void vnSetupItemConfigSites::notifyWarning(wxString a, wxString b, wxString)
{
    warningMessage((a + " " + b).Strip(wxString::both));
}

// Signals that arrive after the worker has gone are ignored, so they cannot replace the final
// text. Duplicates count as imported: 900 new hands and 100 duplicates show as 1000.
void vnSetupItemConfigSites::update()
{
    if (!m_worker.load())
        return;
    const wxString hands = count(m_hands + m_duplicates);
    const wxString message = m_summaries <= 0 ? "Imported " + hands + " hands..."
                                              : "Imported " + hands + " hands and " + count(m_summaries) +
                                                    " tournament summaries...";
    updateProgress(m_percent, message, true);
}

// ---- The worker ----

vnConfigSitesThread::vnConfigSitesThread(vnSetupItemConfigSites* item)
    : m_item(item)
{
}

vnConfigSitesThread::~vnConfigSitesThread()
{
    m_item->m_worker.store(nullptr);
    m_item->m_slots.disconnectAll();
}

void vnConfigSitesThread::entry()
{
    _vnThreadInitialize("vnConfigSitesThread");
    // A local guard, so that the thread shutdown runs on the early returns as well as at the end.
    struct Shutdown
    {
        ~Shutdown() { _vnThreadShutdown("vnConfigSitesThread"); }
    } shutdown;

    if (!m_item->importFiles)
    {
        m_item->updateProgress(100, "Files not imported.  Site configuration complete.", true);
        // completed() turns true only when the worker is destroyed, so this pause keeps the step
        // open with its last text for another half second.
        wxMilliSleep(500);
        return;
    }
    const wxString target = m_item->targetDatabase;
    const Array<vnSetupItemConfigSites::FileGroup> groups = m_item->m_groups;

    // Two sites with 3 and 0 files give 3, and the import runs; with 0 for both it is skipped.
    int fileCount = 0;
    for (int g = 0; g < groups.getCount(); ++g)
        fileCount += groups[g].second.getCount();
    // Sites without files leave nothing to import: no failure of the step, but no import either.
    if (!testDelete() && groups.getCount() > 0 && fileCount > 0)
    {
        wxString played;
        wxString observed;
        // The import databases belong to the shared ImportManual object. They are remembered here
        // and put back on both ways out, or later manual imports would go on writing to the target
        // chosen in this setup.
        ImportManual::m_inst.getImportDatabases(&played, &observed);
        ImportManual::m_inst.setImportDatabases(target, target);
        // One import takes the files of all sites, so the groups are flattened; the groups
        // themselves are still needed for the move, which goes site by site.
        Array<wxString> files;
        for (int g = 0; g < groups.getCount(); ++g)
        {
            for (int f = 0; f < groups[g].second.getCount(); ++f)
                files.add(groups[g].second[f]);
        }
        try
        {
            ImportManual::m_inst.startImportingFiles(&files, false, true);
        }
        catch (const Exception& refused)
        {
            // The import never started: say so in the row, move nothing, and end.
            ImportManual::m_inst.setImportDatabases(played, observed);
            logMessage(kComponent, "Exception caught: " + refused.getMessage());
            m_item->errorMessage(refused.getMessage());
            m_item->updateProgress(100, "Site configuration incomplete: the hands were not imported.", true);
            return;
        }
        // The import goes on after the start call has returned. Moving the files before it ends
        // could take them away while they are still to be read.
        while (manualImportRunning())
            wxMilliSleep(100);
        ImportManual::m_inst.setImportDatabases(played, observed);
    }
    if (!testDelete() && fileCount == 0)
    {
        // Nothing was imported: the row says so, as a warning (a new player may have no
        // hands yet), not as an import that ran.
        m_item->warningMessage("There are no files to import.");
        m_item->updateProgress(100, "No files to import.  Cleaning up...", true);
    }
    else
        m_item->updateProgress(100, "Import complete.  Cleaning up...", true);

    if (!testDelete() && m_item->moveFiles)
    {
        // Done in two passes, so that postSetupImportFiles has run for each known site before the
        // first file is moved.
        Array<vnSetupItemConfigSites::FileGroup> moved;
        for (int g = 0; g < groups.getCount(); ++g)
        {
            Array<wxString> files;
            for (int f = 0; f < groups[g].second.getCount(); ++f)
                files.add(groups[g].second[f]);
            // A group carries only the display name, so the id is looked up from it. If the name
            // or its interface is unknown, the files stay where they are.
            const int id = LookupManager::sm_inst.getSiteId(groups[g].first);
            SiteInterface* site = id >= 0 ? SiteInterfaceManager::sm_inst.getInterfaceFromID(id) : nullptr;
            if (!site)
                continue;
            site->postSetupImportFiles(files);
            moved.add(vnSetupItemConfigSites::FileGroup(groups[g].first, files));
        }
        for (int g = 0; g < moved.getCount(); ++g)
        {
            for (int f = 0; f < moved[g].second.getCount(); ++f)
                HandHistoryFeeder::moveProcessedFile(moved[g].second[f], moved[g].first, true, true);
        }
    }
    m_item->updateProgress(100, "Site configuration complete.", true);
    wxMilliSleep(500);
}
