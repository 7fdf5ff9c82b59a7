/*
 * Starts and stops import runs over files, a directory or mailbox messages, and passes status
 * events on. A start method asks for confirmation where wanted, throws while a run is active, then
 * lets announceRun set the flags and runFeeder create the thread that does the work; a directory
 * is first turned into a file list and then takes the route of the files. Status events go to an
 * installed hook or, without one, to the import status log. The recursive member lock covers the
 * feeder pointer and the mail run's set-up, and a separate plain mutex covers the hook and the
 * clock.
 */
#include "Import/ImportManual.h"

#include <atomic>
#include <set>

#include <wx/msgdlg.h>

#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Profiler.h"
#include "Database/Connection.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportStatus.h"
#include "Net/Mail.h"
#include "Net/MailBox.h"

const wxString vnFileWarningMarker = "{FILE}";
const wxString vnFileWarningNonCriticalMarker = "{FILENONCRIT}";

ImportManual ImportManual::m_inst;
std::atomic<int> ImportManual::sm_status{0};

namespace
{
// This mutex, the hook and the clock are function-local statics, made on first use, so they are
// ready even if another static object needs them during program start-up.
std::mutex& hookLock()
{
    static std::mutex m;
    return m;
}

ImportManual::StatusHook& statusHook()
{
    static ImportManual::StatusHook hook;
    return hook;
}

ImportManual::Clock& clockHook()
{
    static ImportManual::Clock clock;
    return clock;
}

// Forwards one event to the import status log, when its panel exists.
void toStatusLog(const ImportManual::StatusEvent& event)
{
    using Kind = ImportManual::StatusEvent;
    // Handled before the panel is looked up, so a notice shows even when there is no status log;
    // the other kinds are dropped in that case.
    if (event.kind == Kind::NOTICE)
    {
        wxMessageNotify(event.message, wxICON_INFORMATION, nullptr, 5000, true, 160);
        return;
    }
    vnImportStatus* status = vnImportStatus::inst();
    if (!status)
        return;
    switch (event.kind)
    {
    case Kind::INFO: status->batchNotifyInfo(event.message); break;
    case Kind::WHISPER: status->batchNotifyWhisper(event.message); break;
    case Kind::WARNING: status->batchNotifyWarning(event.site, event.message, event.hand); break;
    case Kind::ERROR_LINE: status->batchNotifyError(event.site, event.message, event.hand); break;
    case Kind::TOURNEY_SUMMARY: status->batchNotifyTourneySummary(wxString(), wxString(), wxString(), 0); break;
    case Kind::FLUSH: status->batchFlush(true); break;
    case Kind::BEGIN_MANUAL: status->notifyBeginManual(); break;
    case Kind::BEGIN_EMAIL: status->notifyBeginEmail(); break;
    case Kind::END: status->notifyEnd(); break;
    case Kind::BEGIN_TOURNEY_DETECT: status->notifyBeginTourneyDetect(); break;
    case Kind::PERCENT: status->notifyPercentChange(event.number); break;
    case Kind::HAND_COUNT: status->notifyHandCount(event.number); break;
    case Kind::SUMMARY_COUNT: status->notifySummaryCount(event.number); break;
    case Kind::DUPLICATE_COUNT: status->notifyDuplicateCount(event.number); break;
    case Kind::NOTICE: break;
    }
}

// Logs once per kind that a part of the program is missing.
void notAvailable(const char* what)
{
    static std::mutex m;
    static std::set<std::string> logged;
    std::lock_guard<std::mutex> guard(m);
    // insert() reports true only for a text not yet in the set, so repeated calls with the same
    // text log one line per program run.
    if (logged.insert(what).second)
        logMessage("ImportManual", wxString::Format("%s is not available", what));
}

// Calling an empty std::function would throw std::bad_function_call; a service that isn't
// installed is logged instead and the run goes on.
void callOrLog(const std::function<void()>& fn, const char* what)
{
    if (fn)
        fn();
    else
        notAvailable(what);
}
} // namespace

// Returns the replaced hook so that the caller can put it back later. An empty hook sends events
// to the status log again.
ImportManual::StatusHook ImportManual::setStatusHook(StatusHook hook)
{
    std::lock_guard<std::mutex> guard(hookLock());
    StatusHook previous = std::move(statusHook());
    statusHook() = std::move(hook);
    return previous;
}

void ImportManual::postStatus(const StatusEvent& event)
{
    // The hook is copied under the mutex and called after its release. The mutex is not recursive,
    // so a hook that posts another event or installs a new hook would otherwise deadlock. A hook
    // just replaced can still receive an event already under way.
    StatusHook hook;
    {
        std::lock_guard<std::mutex> guard(hookLock());
        hook = statusHook();
    }
    if (hook)
        hook(event);
    else
        toStatusLog(event);
}

ImportManual::Services& ImportManual::services()
{
    static Services installed;
    return installed;
}

// An empty clock brings back Profiler::time(). The previous clock is returned, as with
// setStatusHook.
ImportManual::Clock ImportManual::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(hookLock());
    Clock previous = std::move(clockHook());
    clockHook() = std::move(clock);
    return previous;
}

double ImportManual::now()
{
    Clock clock;
    {
        std::lock_guard<std::mutex> guard(hookLock());
        clock = clockHook();
    }
    return clock ? clock() : Profiler::time();
}

ImportManual::ImportManual()
    : currentMail(new Mail())
{
}

ImportManual::~ImportManual() = default;

int ImportManual::confirm()
{
    return wxMessageBoxVN3("Import Confirmation\n\nDepending upon the number of hands and import options this may take "
                           "considerable time.",
                           "Confirm", wxOK | wxCANCEL | wxICON_QUESTION, nullptr, true, wxOK, 0, "&OK", "&Cancel",
                           "&Yes", "&No");
}

// Returns wxOK once the feeder thread has started, not when the import is done, or the dialog's
// answer when the user declines. Throws when a run is active, when the list is null or empty, or
// when the thread can't be started.
int ImportManual::startImportingFiles(const Array<wxString>* list, bool askConfirmation, bool detect)
{
    detectTournaments = detect;
    if (askConfirmation)
    {
        const int answer = confirm();
        if (answer != wxOK)
            return answer;
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Tested after the dialog, because the state may have changed while it waited for an answer.
    if (running.load())
        throw Exception("Manual import is already running.");
    if (!list || list->getCount() == 0)
        throw Exception("There are no files to import.");

    callOrLog(services().stopNotes, "The automatic-notes thread");
    announceRun(StatusEvent::BEGIN_MANUAL);

    std::lock_guard<std::recursive_mutex> guard(lock);
    runFeeder(*list, detectTournaments);
    return wxOK;
}

// The messages travel in members, not in the file list, so mailbox, queue, removal flag and
// section number must all be set before runFeeder starts the thread. Return value and exceptions
// are those of startImportingFiles, except that an empty message list is not refused.
int ImportManual::startImportingEmails(const SmartPointer<MailBox>& box, const Array<int>& messages, bool remove)
{
    const int answer = confirm();
    if (answer != wxOK)
        return answer;
    // A second run beside an active one would share its mailbox, its queue and its message.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (running.load())
        throw Exception("Manual import is already running.");

    announceRun(StatusEvent::BEGIN_EMAIL);

    std::lock_guard<std::recursive_mutex> guard(lock);
    mailBox = box;
    // Copies share their items: the queue the run empties must be its own.
    messageQueue = messages;
    messageQueue.makePrivate();
    removeFromServer = remove;
    // A message a stopped run left loaded is not imported again.
    currentMail->unload();
    nextSection = 0;
    runFeeder(Array<wxString>(), true);
    return wxOK;
}

void ImportManual::announceRun(StatusEvent::Kind begin)
{
    callOrLog(services().appsImportStarted, "The add-on app host");
    StatusEvent event;
    event.kind = begin;
    postStatus(event);
    // Set before the thread exists, so a second start throws from here on. Clearing stopRequested
    // keeps the stop of an earlier run from ending this one.
    running = 1;
    stopRequested = 0;
}

void ImportManual::runFeeder(const Array<wxString>& list, bool detect)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (feederThread)
        feederThread->requestDelete();
    auto* feeder = new ImportManualFeeder(this, list, detect);
    // Stored before run(), as the new thread may already be executing when run() returns.
    feederThread = feeder;
    if (!feeder->run())
    {
        // Without its thread nobody would clear the run: report it and go back to idle.
        feederThread = nullptr;
        delete feeder;
        StatusEvent failed;
        failed.kind = StatusEvent::ERROR_LINE;
        failed.message = "Unable to start the import thread.";
        postStatus(failed);
        // Closes the begin event that announceRun has already posted, so listeners see a complete
        // run even though no file or message was handled.
        StatusEvent end;
        end.kind = StatusEvent::END;
        postStatus(end);
        running = 0;
        throw Exception("Unable to start the import thread.");
    }
}

// Asks here and passes false on, so the user isn't asked twice. The running test comes before the
// listing to avoid walking a large folder for nothing; startImportingFiles repeats it. A directory
// without files ends in its "no files" exception.
int ImportManual::startImportingDirectory(const wxString& directory, bool recursive, bool askConfirmation)
{
    if (askConfirmation)
    {
        const int answer = confirm();
        if (answer != wxOK)
            return answer;
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (running.load())
        throw Exception("Manual import is already running.");
    Array<wxString> list = recursive ? wxDirFilesRecursive(directory, wxString()) : wxDirFiles(directory, wxString());
    startImportingFiles(&list, false, true);
    return wxOK;
}

// Only requests the stop and doesn't wait for the thread. Both flags are set before
// signalProgress, so a run woken by it finds them. Returns true when the feeder still has
// tournament detection queued and the run was started with detection on.
bool ImportManual::stopImport()
{
    stopRequested = 1;
    stopDetection = 1;
    // A run waiting for the writer at the end of a file looks at the request at once.
    HandHistoryDatabaseImport::signalProgress();
    callOrLog(services().appsImportStopped, "The add-on app host");
    std::lock_guard<std::recursive_mutex> guard(lock);
    return feederThread && feederThread->detectQueueSize() > 0 && detectTournaments;
}

// Asks the thread itself, not the running flag that the start methods test. The two can differ:
// announceRun sets the flag before the new feeder exists.
bool ImportManual::isRunning()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return feederThread && feederThread->isAlive();
}

// Either pointer may be null when only the other name is wanted.
void ImportManual::getImportDatabases(wxString* played, wxString* observed)
{
    if (played)
        *played = playedDatabase;
    if (observed)
        *observed = observedDatabase;
}

void ImportManual::setImportDatabases(const wxString& played, const wxString& observed)
{
    playedDatabase = played;
    observedDatabase = observed;
}
