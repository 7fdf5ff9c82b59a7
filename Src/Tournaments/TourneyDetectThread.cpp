/*
 * Runs the queued tournament detections one after another on a single background thread.
 * threadQueue hands an entry to the thread object, which stores it under queueLock and sets the
 * wake event; Entry then takes a balancer slot, a connection and the oldest entry, runs the
 * detector and reports a status line. The static functions share one thread object under
 * sm_thread_cs, and entries are accepted only between threadStart and threadStop. Stopping clears
 * the running flag, ends the waits and joins the thread.
 */
#include "Tournaments/TourneyDetectThread.h"

#include <exception>
#include <system_error>

#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Import/ImportStatus.h"

namespace
{
const char* const kComponent = "TourneyDetectThread";

std::mutex& sinkLock()
{
    // A local static is built on first use, so the lock exists however early a caller asks for it.
    static std::mutex lock;
    return lock;
}

TourneyDetectThread::MessageSink& sink()
{
    static TourneyDetectThread::MessageSink installed;
    return installed;
}
} // namespace

std::shared_ptr<TourneyDetectThread> TourneyDetect::sm_thread;
std::recursive_mutex TourneyDetect::sm_thread_cs;

void TourneyDetect::threadStart()
{
    std::lock_guard<std::recursive_mutex> lock(sm_thread_cs);
    if (!sm_thread)
        sm_thread = std::make_shared<TourneyDetectThread>();
}

void TourneyDetect::threadStop()
{
    // The lock is held while stop() joins the thread, so another thread that queues or starts
    // meanwhile waits for that. Code running on the detection thread must not call these
    // functions, or the two would wait for each other.
    std::lock_guard<std::recursive_mutex> lock(sm_thread_cs);
    if (!sm_thread)
        return;
    sm_thread->stop();
    sm_thread.reset();
}

void TourneyDetect::threadQueue(int siteIdValue, const wxString& tourneyNumber, const wxString& fileName)
{
    std::lock_guard<std::recursive_mutex> lock(sm_thread_cs);
    // Without a started thread the entry is dropped.
    if (sm_thread)
        sm_thread->queue(siteIdValue, tourneyNumber, fileName);
}

TourneyDetectThread::TourneyDetectThread()
{
    try
    {
        // Started in the constructor's body, when all members that Entry() uses have been built.
        thread = std::thread([this] { Entry(); });
        launched = true;
    }
    catch (const std::system_error&)
    {
        logMessage(kComponent, "Unable to launch thread.");
    }
}

TourneyDetectThread::~TourneyDetectThread()
{
    stop();
}

void TourneyDetectThread::queue(int siteId, const wxString& tourneyNo, const wxString& fileName)
{
    {
        // The lock ends before the event is set, so the woken thread finds the entry and does not
        // run into a held lock.
        std::lock_guard<std::mutex> lock(queueLock);
        pending.push_back({siteId, tourneyNo, fileName});
    }
    wakeEvent.SetEvent();
}

void TourneyDetectThread::stop()
{
    // The flag is cleared before the balancer and the event are touched, so the thread sees it
    // whichever wait it wakes from. A second call, such as the destructor's, returns at the
    // launched test.
    running.store(false);
    if (!launched)
        return;
    LoadBalancer::sm_inst.dequeue(kDetectJob);
    wakeEvent.SetEvent();
    if (thread.joinable())
        thread.join();
    launched = false;
}

wxString TourneyDetectThread::statusLine(int siteId, const wxString& tourneyNo, const wxString& description)
{
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    // An unknown site leaves the prefix empty, and the line then begins with the colon.
    const wxString prefix = site ? site->getSiteDisplayName() : wxString();
    return prefix + ": Processed Tournament #" + tourneyNo + ": " + description;
}

void TourneyDetectThread::addMessage(int siteId, const wxString& tourneyNo, const wxString& description)
{
    const wxString line = statusLine(siteId, tourneyNo, description);
    MessageSink installed;
    {
        // The sink is copied under the lock and called after it. A sink may then call
        // setMessageSink itself without locking the same mutex twice.
        std::lock_guard<std::mutex> lock(sinkLock());
        installed = sink();
    }
    if (installed)
        installed(line);
    else
        vnImportStatusMessage(vnImportStatus::MSG_INFO, line);
}

TourneyDetectThread::MessageSink TourneyDetectThread::setMessageSink(MessageSink replacement)
{
    // Installing an empty function brings back the import status log.
    std::lock_guard<std::mutex> lock(sinkLock());
    MessageSink old = std::move(sink());
    sink() = std::move(replacement);
    return old;
}

void TourneyDetectThread::Entry()
{
    _vnThreadInitialize("TourneyDetectThread");
    logMessage(kComponent, "Beginning thread.");
    // The queue is emptied before every wait and before the end, so that a stop asked for
    // before the thread first looked still finds every entry detected.
    bool leaving = false;
    while (!leaving)
    {
        for (;;)
        {
            {
                // The queue is checked before a slot is requested, so an idle thread holds none.
                // The lock is given up before the waits below, so import can go on queuing.
                std::lock_guard<std::mutex> lock(queueLock);
                if (pending.empty())
                    break;
            }
            SmartPointer<LoadBalancer::Job> job = LoadBalancer::sm_inst.queue(kDetectJob);
            if (!job)
            {
                // A stop takes the job type off the balancer: no turn comes any more.
                if (!running.load())
                {
                    leaving = true;
                    break;
                }
                continue;
            }
            ConnectionManager* manager = ConnectionManager::inst();
            wxString error;
            SmartPointer<Connection> connection =
                manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
            if (!connection)
            {
                job.release();
                // Without a database a requested stop does not wait for one.
                if (!running.load())
                {
                    leaving = true;
                    break;
                }
                continue;
            }
            detector.setConn(connection);
            // The entry is removed only once slot and connection are there, so a failed attempt
            // leaves it in place. No other code removes entries, so the queue found filled above
            // still has a front.
            entry next;
            {
                std::lock_guard<std::mutex> lock(queueLock);
                next = pending.front();
                pending.pop_front();
            }
            detector.hh_filename = next.fileName;
            logMessage(kComponent, "Processing Tournament #" + next.tourneyNo + ".");
            wxString description;
            // A standard exception must end here, since one that left the thread function would
            // terminate the program. The entry is still reported, with an empty description.
            try
            {
                detector.execute(next.siteId, next.tourneyNo, false, description, false, true, true);
            }
            catch (const std::exception& e)
            {
                logMessage(kComponent, "Error: Tournament #" + next.tourneyNo + ": " + wxString::FromUTF8(e.what()));
                description.clear();
            }
            addMessage(next.siteId, next.tourneyNo, description);
            // The detector outlives this pass, so its reference goes first, then the connection,
            // and the balancer slot last.
            detector.setConn(SmartPointer<Connection>());
            connection.release();
            job.release();
        }
        if (leaving || !running.load())
            break;
        wakeEvent.WaitForEvent();
    }
    logMessage(kComponent, "Ending thread.");
    _vnThreadShutdown("TourneyDetectThread");
}
