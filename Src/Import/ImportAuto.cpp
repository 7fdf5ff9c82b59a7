/*
 * Runs automatic import: a controller starts and stops it, and one worker thread gives the site
 * importers their turns. The state goes from STOPPED through STARTING to RUNNING, and through
 * STOPPING back to STOPPED, with stateLock held over starts and stops. The importer list has its
 * own importersLock, taken after stateLock where both are needed. The worker visits one importer
 * per pass, pauses until progress is signalled, and ends all importers when told to quit. Single
 * hands enter through importHand, which passes them to a running importer or saves them for later.
 */
#include "Import/ImportAuto.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "Core/DateFunctions.h"
#include "Core/DirectoryMonitor.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/HandTimeline.h"
#include "Core/Log.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportAutoCache.h"
#include "Import/ImportStatus.h"

namespace
{
const wxString kComponent = "ImportAuto";
constexpr int kStandardizedSiteId = 3000;
// The worker's pause before each round while nothing wakes it.
constexpr int kRoundPauseMs = 15;
// Atomic because setRoundPause may change it while the worker is reading it.
std::atomic<int> g_roundPauseMs{kRoundPauseMs};
// The status log is refreshed once the import has been quiet this long.
constexpr int kQuietRefreshMs = 2000;

void postError(const wxString& site, const wxString& message)
{
    AutoImporter::StatusEvent event;
    event.kind = AutoImporter::StatusEvent::ERROR_LINE;
    event.site = site;
    event.message = message;
    AutoImporter::postStatus(event);
}

void postSimple(AutoImporter::StatusEvent::Kind kind, const wxString& message = wxString())
{
    AutoImporter::StatusEvent event;
    event.kind = kind;
    event.message = message;
    AutoImporter::postStatus(event);
}

// The database the setting names, or the active one when it names none that exists.
wxString chooseDatabase(const wxString& general, bool siteOwn, const wxString& siteName)
{
    // The site's own name counts only when its switch is on and the name is not empty; otherwise
    // the general name stays. Whichever is chosen must still exist, or the active database is
    // used.
    wxString name = general;
    if (siteOwn && !siteName.IsEmpty())
        name = siteName;
    if (name.IsEmpty() || DatabaseOptions::indexFromName(name) == -1)
        name = ConnectionManager::inst()->getActiveDatabase();
    return name;
}
}

ImportAuto::Services& ImportAuto::services()
{
    // One set of hooks for the whole process. A hook may be left empty, so test it before each
    // call.
    static Services s;
    return s;
}

namespace
{
// Runs the stop that an importer asked for on the GUI thread, where stops belong.
class StopOnGuiThread : public GuiThreadExecutor
{
public:
    void execute() override { ImportAuto::inst()->stopImport(); }
};

void toStatusLog(const AutoImporter::StatusEvent& event)
{
    using Kind = AutoImporter::StatusEvent;
    // Plain and whispered messages go out before the status object is fetched, so they do not
    // depend on it existing; the other kinds are dropped when it is null.
    if (event.kind == Kind::INFO)
    {
        vnImportStatusMessage(vnImportStatus::MSG_INFO, event.message);
        return;
    }
    if (event.kind == Kind::WHISPER)
    {
        vnImportStatusMessage(vnImportStatus::MSG_WHISPER, event.message);
        return;
    }
    vnImportStatus* status = vnImportStatus::inst();
    if (!status)
        return;
    switch (event.kind)
    {
    case Kind::WARNING: status->notifyWarning(event.site, event.message, event.hand, event.flags); break;
    case Kind::ERROR_LINE: status->notifyError(event.site, event.message, event.hand, event.flags); break;
    case Kind::HAND:
        status->notifyHand(event.site, event.handNo, event.game, event.gameType, event.table, event.date);
        break;
    case Kind::DUPLICATE:
        status->notifyDuplicate(event.site, event.handNo, event.game, event.gameType, event.table, event.date);
        break;
    // Only the fact that a summary arrived is passed on; the event's own fields are not used.
    case Kind::TOURNEY_SUMMARY: status->notifyTourneySummary(wxString(), wxString(), wxString(), 0); break;
    case Kind::BEGIN_AUTO: status->notifyBeginAuto(); break;
    case Kind::END: status->notifyEnd(); break;
    case Kind::UPDATE: status->notifyUpdate(true); break;
    default: break;
    }
}
}

void ImportAuto::installImporterServices()
{
    AutoImporter::Services& s = AutoImporter::services();
    s.status = &toStatusLog;
    s.importStopped = []() { return ImportAuto::inst()->getState() == STOPPED; };
    s.processWaitingFiles = [](int siteId, const std::function<void(const wxString&)>& sink) {
        ImportCache::inst()->processWaitingFiles(siteId, sink);
    };
    // An importer asks for this while the worker is running it. stopImport waits for the worker to
    // end, so calling it directly from there would make the thread wait for itself.
    s.stopImporting = [](bool) { (new StopOnGuiThread())->ready(); };
    // The HUD table controller counts automatic import as one of its users.
    ImportAuto::Services& own = services();
    own.tableManagerStartup = []() { TableManager::startup(); };
    own.tableManagerShutdown = []() { TableManager::autoImportShutdown(); };
    // A written or new file in a watched folder ends the worker's pause.
    DirectoryMonitor::setChangeListener([]() {
        HandTimeline::mark("folder-event");
        wakeWorker();
    });
}

void ImportAuto::wakeWorker()
{
    // The worker waits on the writers' progress mark, which its other wake-ups (a batch
    // committed, a hand handed over) move as well.
    HandHistoryDatabaseImport::signalProgress();
}

int ImportAuto::setRoundPause(int ms)
{
    // Hands back the previous pause, so a caller can restore it afterwards.
    return g_roundPauseMs.exchange(ms);
}

ImportAuto* ImportAuto::inst()
{
    static ImportAuto controller;
    return &controller;
}

ImportAuto::ImportAuto() = default;

ImportAuto::~ImportAuto()
{
    // At exit the worker must not outlive the controller it reads.
    if (worker)
    {
        // Only the thread is ended here: no state change, signal or service hook is involved,
        // unlike in stopImport. Without a wake-up, the worker notices the flag after its current
        // turn or pause.
        worker->keepRunning = false;
        if (worker->IsRunning())
            worker->Wait();
        delete worker;
        worker = nullptr;
    }
}

void ImportAuto::setState(int value)
{
    // The value is stored before the signal goes out, so a listener that asks for the state does
    // not find the old one.
    state.exchange(value);
    signal_state_changed.emit(value);
}

void ImportAuto::startImporting()
{
    // The lock is recursive because the overload for a site calls this method while already
    // holding it.
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    logMessage(kComponent, "startImporting()::begin");
    setState(STARTING);
    if (services().appsImportStarted)
        services().appsImportStarted();
    // The screen-recording check and App Nap belong to other systems: nothing to do here.
    if (!worker)
    {
        // Everything in this block happens only when a worker is created. A repeated start merely
        // passes through STARTING to RUNNING again, and the table manager, notes and detection are
        // not started twice.
        logMessage(kComponent, "Starting ImportAuto Worker Thread");
        startThread();
        if (services().tableManagerStartup)
            services().tableManagerStartup();
        if (services().notesStart)
            services().notesStart(false);
        if (services().detectThreadStart)
            services().detectThreadStart();
    }
    // stopImport acts only on RUNNING, so a stop requested before this point has no effect.
    setState(RUNNING);
    logMessage(kComponent, "startImporting()::end");
}

void ImportAuto::startImporting(const wxString& siteName)
{
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    logMessage(kComponent, "startImporting(site)::begin");
    // The worker may start before any importer is listed; its passes simply find nothing to do
    // until a record is added below.
    if (state.load() == STOPPED)
        startImporting();

    // Held until the record is added, so the list cannot change between the search for the site
    // and the addition.
    std::lock_guard<std::recursive_mutex> importersGuard(importersLock);
    for (const importer_record& record : importers)
    {
        // A site that is already listed is left as it is, without an error message.
        if (record.siteName == siteName)
            return;
    }
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(siteName, true);
    if (!site)
    {
        // A failure for one site is only reported. The worker and the RUNNING state remain, so the
        // other sites carry on.
        postError(wxString(), "Unable to launch auto-import for site: " + siteName + ". Reason: Could not find interface.");
        return;
    }
    SmartPointer<AutoImporter> importer = site->getAutoImporter();
    if (!importer)
    {
        postError(wxString(),
                  "Unable to launch auto-import for site: " + siteName + ". Reason: Count not obtain auto-importer.");
        return;
    }
    site->preImport(true);
    const int siteId = site->getSiteID();
    // Hands the user played and hands merely observed are settled separately, so one site can fill
    // two databases.
    const wxString played = chooseDatabase(ImportOptions::playedHandsDatabase(), ImportOptions::playedHandsSite(siteId),
                                           ImportOptions::playedHandsSiteDatabase(siteId));
    const wxString observed =
        chooseDatabase(ImportOptions::observedHandsDatabase(), ImportOptions::observedHandsSite(siteId),
                       ImportOptions::observedHandsSiteDatabase(siteId));

    logMessage(kComponent, "Starting AutoImporter: " + siteName);
    wxString error;
    // The record is added only after a successful start, because the worker drops a listed
    // importer that is not running.
    if (importer->start(played, observed, error))
    {
        importer_record record;
        record.siteName = siteName;
        record.importer = importer;
        importers.add(record);
        logMessage(kComponent, "startImporting(site)::end");
    }
    else
        postError(siteName, wxString::Format("Unable to launch auto-import for site: %s. Reason: %s", siteName, error));
}

void ImportAuto::stopImport()
{
    std::lock_guard<std::recursive_mutex> startStop(startStopLock);
    std::unique_lock<std::recursive_mutex> stateGuard(stateLock);
    int expected = RUNNING;
    // The compare-and-exchange lets a single caller move from RUNNING to STOPPING. Another call,
    // including a nested one on the same thread, gets past the recursive locks but leaves here
    // after logging the state.
    if (!state.compare_exchange_strong(expected, STOPPING))
    {
        switch (state.load())
        {
        case STOPPED: logMessage(kComponent, "stopImport(): Already stopped"); break;
        case STARTING: logMessage(kComponent, "stopImport(): Already starting"); break;
        case RUNNING: logMessage(kComponent, "stopImport(): Running? (Again?)"); break;
        default: logMessage(kComponent, "stopImport(): Already stopping"); break;
        }
        return;
    }
    signal_state_changed.emit(STOPPING);

    logMessage(kComponent, "stopImport(): Begin");
    bool needsManualImport = false;
    // stopStep records how far the stop has got: 100 worker, 200 notes, 300 tournament detection,
    // 400 table manager, 401 the manual import check, and 0 when finished.
    stopStep.exchange(100);
    logMessage(kComponent, "stopImport(): Stop Import");
    // The worker goes first, so no importer is still taking its turn when the services below are
    // shut down.
    stopThread(&needsManualImport);

    stopStep.exchange(200);
    logMessage(kComponent, "stopImport(): Stop Notes");
    if (services().notesPossiblyStop)
        services().notesPossiblyStop();

    // Raised only while the detection thread is being stopped.
    detectStopping.exchange(1);
    stopStep.exchange(300);
    logMessage(kComponent, "stopImport(): Stop Tournament Detect");
    if (services().detectThreadStop)
        services().detectThreadStop();
    detectStopping.exchange(0);

    stopStep.exchange(400);
    logMessage(kComponent, "stopImport(): Stop Table Manager");
    if (services().tableManagerShutdown)
        services().tableManagerShutdown();

    stopStep.exchange(401);
    // Set when an importer reported at its end that files were left over.
    if (needsManualImport)
    {
        logMessage(kComponent, "Needs manual import.  Notifying user.");
        if (services().setupImportHands)
            services().setupImportHands();
    }
    stopStep.exchange(0);
    setState(STOPPED);
    // Released before the final notifications, so they run without stateLock. startStopLock is
    // still held, which keeps a second stop from overlapping with them.
    stateGuard.unlock();

    logMessage(kComponent, "stopImport(): notifyEnd");
    postSimple(AutoImporter::StatusEvent::END);
    if (services().appsImportStopped)
        services().appsImportStopped();
    logMessage(kComponent, "stopImport(): end");
}

void ImportAuto::shutdown()
{
    stopImport();
}

void ImportAuto::startThread()
{
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    logMessage(kComponent, "startThread()::begin");
    if (!worker)
    {
        worker = new ImportAutoWorker(this);
        if (worker->Create() == wxTHREAD_NO_ERROR)
            worker->Run();
    }
}

void ImportAuto::stopThread(bool* needsManualImport)
{
    std::lock_guard<std::recursive_mutex> guard(stateLock);
    logMessage(kComponent, "stopThread()::begin");
    if (worker)
    {
        if (worker->IsRunning() && worker->IsAlive())
        {
            // The flag is cleared before the wake-up; in the other order the worker could wake,
            // still see true and go back to its pause.
            worker->keepRunning = false;
            wakeWorker();
            logMessage(kComponent, "Wait()");
            // An installed hook must not return before the thread has ended, since the worker
            // object is deleted below.
            if (services().waitForThread)
                services().waitForThread(worker);
            else
                worker->Wait();
            // Read only after the wait, because the worker sets it near the end of its run.
            if (needsManualImport)
                *needsManualImport = worker->needsManualImport;
        }
        else if (worker->IsAlive())
        {
            // Made but never run, or ended by itself: joinable, so it is waited for.
            worker->keepRunning = false;
            worker->Wait();
            if (needsManualImport)
                *needsManualImport = worker->needsManualImport;
        }
        // A joinable wxThread does not delete itself, so its owner does so once it has been waited
        // for.
        delete worker;
    }
    worker = nullptr;
    logMessage(kComponent, "stopThread()::end");
}

bool ImportAuto::importHand(const wxString& handText, int siteId)
{
    // Also entered while starting or stopping; what then counts is whether the site's importer is
    // in the list.
    if (state.load() != STOPPED)
    {
        const int count = SiteInterfaceManager::sm_inst.getInterfaceCount(false);
        for (int i = 0; i < count; ++i)
        {
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
            if (!site)
                continue;
            SmartPointer<HandHistory> parser = site->getHandHistory();
            // The first site whose parser accepts the text decides. If it has no importer, the
            // break below ends the search without trying later sites.
            if (!parser || !parser->supportsHistory(wxString(), handText))
                continue;
            logMessage(kComponent, "importHand - hh supported by " + site->getSiteDisplayName());
            std::lock_guard<std::recursive_mutex> guard(importersLock);
            SmartPointer<AutoImporter> importer;
            for (const importer_record& record : importers)
            {
                if (record.siteName == site->getSiteName())
                    importer = record.importer;
            }
            // The site with this number may go by another name than its importer's record, so the
            // record is looked up once more under the fixed name.
            if (!importer && site->getSiteID() == kStandardizedSiteId)
            {
                for (const importer_record& record : importers)
                {
                    if (record.siteName == "Standardized")
                        importer = record.importer;
                }
            }
            if (importer)
            {
                // A hand that arrives before the importer's first round has set up its
                // memory feeder waits in the site's waiting file, which that set-up reads.
                const int id = site->getSiteID();
                // importersLock is held here, and the worker ends its importers under the same
                // lock, so this importer cannot be ended halfway through. The hand is archived
                // only when the importer returns true, but the caller gets true either way.
                if (importer->processSingleHandHistory(handText, [id](const wxString& hand) {
                        ImportCache::inst()->saveHandToFileWaitingImport(id, hand);
                    }))
                    ImportCache::inst()->saveHandToArchive(id, handText);
                return true;
            }
            break;
        }
        logMessage("ImportAuto::importHand", "end without processingSingleHandHistory");
        return false;
    }
    // With import stopped no parser is asked, so the caller has to name the site; an ID of 0 or
    // less is refused.
    if (siteId > 0)
    {
        ImportCache::inst()->saveHandToFileWaitingImport(siteId, handText);
        return true;
    }
    logMessage("ImportAuto::importHand", "Invalid Site ID.  Cannot archive hand history for later import");
    return false;
}

bool ImportAuto::isSiteImporting(int siteId)
{
    // Strictly RUNNING: while starting or stopping the answer is false, even if the site's record
    // is still listed.
    if (state.load() != RUNNING)
        return false;
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    if (!site)
        return false;
    const wxString name = site->getSiteName();
    std::lock_guard<std::recursive_mutex> guard(importersLock);
    // An importer that has ended by itself still counts until the worker's next turn at it removes
    // the record.
    for (const importer_record& record : importers)
    {
        if (record.siteName == name)
            return true;
    }
    return false;
}

Array<wxString> ImportAuto::getImportingSites()
{
    std::lock_guard<std::recursive_mutex> guard(importersLock);
    // The names are gathered under the lock into a new array, so the caller can go through them
    // without holding it.
    Array<wxString> names;
    for (const importer_record& record : importers)
        names.add(record.siteName);
    return names;
}

// ---- The worker ----------------------------------------------------------------------------

int ImportAuto::ImportAutoWorker::sweepRounds()
{
    // A new file's feeder joins at the end of its importer's list when the importer
    // collects at its first feeder: twice round every list reaches it.
    std::lock_guard<std::recursive_mutex> guard(owner->importersLock);
    int rounds = 0;
    // Two importers with three and one feeders give 2 * 4 + 2 * 2 = 12 rounds. A record without an
    // importer adds one.
    for (const importer_record& record : owner->importers)
        rounds += record.importer ? 2 * (record.importer->feeders.getCount() + 1) : 1;
    // At least one, so that a caller taking off the current round never gets a negative count.
    return std::max(rounds, 1);
}

ImportAuto::ImportAutoWorker::ImportAutoWorker(ImportAuto* controller)
    : wxThread(wxTHREAD_JOINABLE)
    , owner(controller)
{
}

wxThread::ExitCode ImportAuto::ImportAutoWorker::Entry()
{
    const wxString component = "ImportAuto::ImportAutoWorker::Entry";
    _vnThreadInitialize("ImportAutoWorker");
    logMessage(component, "Beginning thread.");

    // Exceptions are turned into error lines here, because none may leave the thread's entry
    // function.
    auto fatal = [](const wxString& what, const wxString& message) {
        postError(wxString(), "Fatal Exception during Auto-Import " + what + ": " + message);
    };

    bool started = false;
    // Start, main loop and closing have separate try blocks, so a failure in the first two still
    // leads to the importers being ended.
    try
    {
        postSimple(AutoImporter::StatusEvent::BEGIN_AUTO);
        started = true;
    }
    catch (const std::exception& e)
    {
        fatal("process", wxString::FromUTF8(e.what()));
    }
    catch (...)
    {
        fatal("process", "Unknown exception occurred.");
    }

    int lastChange = vnxGetTime();
    // Starting equal to lastChange means no refresh is posted before something has been imported.
    int lastRefresh = lastChange;
    if (started)
    {
        try
        {
            int index = 0;
            // Rounds left to run without a pause: after a wake-up every feeder of every
            // importer gets its turn at once, so that the hand that woke the worker does
            // not wait for the turns of the other tables' files. A wake-up during a turn
            // (a batch committed while the worker was at another file) starts the turn
            // afresh, so the file whose batch it was gets its turn too.
            int sweep = 0;
            uint64_t seen = HandHistoryDatabaseImport::progressMark();
            for (;;)
            {
                if (!keepRunning || TestDestroy())
                    break;
                // Rounds left in a sweep skip the wait altogether. Otherwise the worker waits up
                // to the set pause, and a wake-up starts a sweep; one is taken off because this
                // pass is its first round, so 12 rounds leave 11.
                if (sweep > 0)
                    --sweep;
                else if (HandHistoryDatabaseImport::waitForProgress(seen, g_roundPauseMs.load()))
                    sweep = sweepRounds() - 1;
                const uint64_t before = seen;
                // The mark is read before process runs, so a batch committed during that turn
                // shows as a change in the next pass.
                seen = HandHistoryDatabaseImport::progressMark();
                if (seen != before && sweep > 0)
                    sweep = sweepRounds() - 1;
                int imported = 0, errors = 0, duplicates = 0;
                SmartPointer<AutoImporter> importer;
                bool isRunning = false;
                int count;
                {
                    // The importer is copied out under the lock and processed without it, so other
                    // threads can use the list during a long turn. The smart pointer keeps the
                    // importer alive meanwhile.
                    std::lock_guard<std::recursive_mutex> guard(owner->importersLock);
                    count = owner->importers.getCount();
                    if (index < count)
                    {
                        importer = owner->importers[index].importer;
                        isRunning = importer && importer->isRunning();
                    }
                }
                if (!keepRunning)
                    break;
                if (index < count)
                {
                    if (!isRunning)
                    {
                        std::lock_guard<std::recursive_mutex> guard(owner->importersLock);
                        // The index is still right although the lock was released in between:
                        // other code only appends, and removal happens on this thread alone.
                        owner->importers.removeAt(index);
                        // The next record has slid into this place; stepping back cancels the
                        // increment below, so it is not skipped.
                        --index;
                    }
                    else
                    {
                        importer->process(imported, errors, duplicates);
                        const int now = vnxGetTime();
                        if (imported != 0 || errors != 0 || duplicates != 0)
                            lastChange = now;
                        // With a last change at 10000, the first turn after 12000 posts one
                        // refresh. lastRefresh is then later than lastChange, which holds back
                        // further ones until something new arrives.
                        if (now - lastChange > kQuietRefreshMs && lastChange > lastRefresh)
                        {
                            postSimple(AutoImporter::StatusEvent::UPDATE);
                            lastRefresh = now;
                        }
                    }
                }
                if (!keepRunning)
                    break;
                ++index;
                {
                    // The list may have grown or shrunk since the count was taken, so its length
                    // is read again before wrapping round.
                    std::lock_guard<std::recursive_mutex> guard(owner->importersLock);
                    if (index >= owner->importers.getCount())
                        index = 0;
                }
            }
        }
        catch (const std::exception& e)
        {
            fatal("process", wxString::FromUTF8(e.what()));
        }
        catch (...)
        {
            fatal("process", "Unknown exception occurred.");
        }
    }

    bool oldFiles = false;
    {
        // Held for the whole closing phase, so no hand is handed in and no importer added while
        // the list is being taken down.
        std::lock_guard<std::recursive_mutex> guard(owner->importersLock);
        try
        {
            for (int i = 0; i < owner->importers.getCount(); ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const importer_record record = owner->importers[i];
                logMessage(kComponent, "Stopping: " + record.siteName);
                int siteId = LookupManager::sm_inst.getSiteId(record.siteName);
                if (siteId <= 0)
                {
                    // Lookup tables not loaded yet: the registry knows the site too.
                    if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(record.siteName, false))
                        siteId = site->getSiteID();
                }
                // One importer returning true is enough to have the user asked for a manual import
                // after the stop.
                if (record.importer && record.importer->end(siteId, -1))
                    oldFiles = true;
            }
        }
        catch (const std::exception& e)
        {
            fatal("shutdown process", wxString::FromUTF8(e.what()));
        }
        catch (...)
        {
            fatal("shutdown process", "Unknown exception occurred.");
        }
        // Emptied even after an exception; a leftover record would make the next start for that
        // site return early as already listed.
        owner->importers = Array<importer_record>();
    }
    postSimple(AutoImporter::StatusEvent::INFO, "Auto-Import stopped.");
    // stopThread picks this up once the thread has ended and passes it to stopImport.
    if (oldFiles)
        needsManualImport = true;
    logMessage(component, "Ending thread.");
    _vnThreadShutdown("ImportAutoWorker");
    return nullptr;
}
