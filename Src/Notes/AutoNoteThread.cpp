// The automatic-notes thread and the notes manager's control of it.
#include "Notes/AutoNoteThread.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Notes/NotesManager.h"

// The body starts inside the constructor, when every member already has its initial value, so
// Entry may use them at once. If the launch throws, m_launched stays false, no thread is joinable
// and the destructor has nothing to wait for.
AutoNoteThread::AutoNoteThread()
{
    try
    {
        m_thread = std::thread([this] {
            Entry();
            // Set only after Entry has returned, its closing log included. stopThread polls this
            // flag to learn when it may join without a long wait.
            m_finished = true;
        });
        m_launched = true;
    }
    catch (const std::system_error&)
    {
        logMessage("AutoNoteThread", "Unable to launch thread.");
    }
}

AutoNoteThread::~AutoNoteThread()
{
    // The stop comes before the join, or the join would wait for a loop that has no reason to end.
    // Destroying a std::thread that is still joinable would terminate the program.
    stop();
    wait();
}

void AutoNoteThread::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void AutoNoteThread::stop()
{
    {
        // The flag changes under the lock the sleepers hold while they test it. Without the lock,
        // a stop could fall between a sleeper's test and its wait, and the notification would be
        // lost.
        std::lock_guard<std::mutex> lock(m_sleepLock);
        m_running = false;
    }
    m_wake.notify_all();
}

Array<AutoNoteThread::Hand> AutoNoteThread::getUnprocessedHands(SmartPointer<Connection> connection)
{
    Array<Hand> hands;
    const wxString cash = AutoNotesOptions::handsSinceDate(connection, false).Format("%Y-%m-%d");
    const wxString tourney = AutoNotesOptions::handsSinceDate(connection, true).Format("%Y-%m-%d");
    // Each half has its own ORDER BY and LIMIT, so a flood of cash hands cannot crowd out
    // tournament hands. UNION promises no order for the joined rows, so the batch must not be
    // taken as sorted by date. A hand stays eligible as long as its flg_autonote is 'f'.
    const wxString sql = wxArg(
        wxArg("(SELECT 'f' AS is_trny, id_site, hand_no, id_gametype FROM cash_hand_summary WHERE date_played > '{1}' "
              "AND flg_autonote = 'f' ORDER BY date_played DESC LIMIT 100) UNION (SELECT 't' AS is_trny, id_site, "
              "hand_no, id_gametype FROM tourney_hand_summary WHERE date_played > '{2}' AND flg_autonote = 'f' ORDER "
              "BY date_played DESC LIMIT 100);",
              cash),
        tourney);
    wxString error;
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result)
    {
        // A failed query looks to Entry like a batch without hands: it ends the job and sleeps
        // before it asks again.
        logMessage("NoteManager", "Error: " + error);
        return hands;
    }
    while (result->next())
    {
        Hand hand;
        hand.tournament = result->getBool(0);
        hand.siteId = result->getInt(1);
        hand.handNo = result->getString(2);
        hand.gameType = result->getInt(3);
        hands.add(hand);
    }
    return hands;
}

// Only stop() notifies m_wake, so the end of an import is found by polling every kImportPollMs.
// The wait gives up m_sleepLock while it sleeps, which lets stop() take it.
void AutoNoteThread::restWhileImporting()
{
    LoadBalancer& limiter = LoadBalancer::sm_inst;
    std::unique_lock<std::mutex> lock(m_sleepLock);
    while (m_running && limiter.importBusy())
        m_wake.wait_for(lock, std::chrono::milliseconds(kImportPollMs), [this] { return !m_running.load(); });
}

void AutoNoteThread::Entry()
{
    _vnThreadInitialize("AutoNoteThread");
    // Every way out of the thread logs its end, as the program's shutdown check expects.
    struct Ended
    {
        ~Ended() { _vnThreadShutdown("AutoNoteThread"); }
    } ended;
    logMessage("AutoNoteThread", "Beginning thread.");
    NotesManager& notes = NotesManager::m_inst;
    // The rules are counted once, at the start. After this return the manager still holds
    // m_thread, so rules activated later are taken up only after a stopThread and a new
    // startThread.
    if (notes.countActiveAutoNotes() == 0)
    {
        logMessage("AutoNoteThread", "Ending thread. (No Active AutoNote Rules)");
        return;
    }
    // Batch and position outlive a single job. If the thread gives way after 30 of 200 hands, the
    // next job goes on at index 30 without a new query.
    Array<Hand> batch;
    int next = 0;
    LoadBalancer& limiter = LoadBalancer::sm_inst;
    while (m_running)
    {
        // An import at work has the database to itself: its parsing and look-ups between
        // two batches hold no job, so the limiter alone would let the thread in there.
        restWhileImporting();
        if (!m_running)
            break;
        SmartPointer<LoadBalancer::Job> job = limiter.queue(3);
        // Both are tested again because stopThread may have cleared the flag and cancelled the
        // queued job while this thread was waiting in the queue.
        if (m_running && job)
        {
            ConnectionManager* manager = ConnectionManager::inst();
            wxString error;
            m_connection = manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
            if (m_connection)
            {
                while (m_running)
                {
                    if (next >= batch.getCount())
                    {
                        batch = getUnprocessedHands(m_connection);
                        next = 0;
                        if (batch.isEmpty())
                            break;
                    }
                    const Hand hand = batch[next++];
                    wxString handError;
                    notes.processAutoNotes(m_connection, hand.siteId, hand.handNo, hand.gameType, hand.tournament,
                                           wxString(), nullptr, 0, handError);
                    // Tested after a hand and not before it, so a job that has hands to work on
                    // finishes at least one, even when others are waiting all the time.
                    if (!job->cont() || limiter.importBusy())
                        break;
                }
            }
            // The connection is let go before the job, so the next job does not start while this
            // one still holds it.
            m_connection.release();
        }
        job.release();
        // With hands left over, the loop queues again at once. The long sleep is for a used-up
        // batch, and also for a failed connection before the first batch, where 0 >= 0 holds.
        if (next >= batch.getCount() && m_running)
        {
            std::unique_lock<std::mutex> lock(m_sleepLock);
            for (int i = 0; i < 60 && m_running; ++i)
                m_wake.wait_for(lock, std::chrono::milliseconds(1000), [this] { return !m_running.load(); });
        }
    }
    logMessage("AutoNoteThread", "Ending thread.");
}

// ---- Control, members of the notes manager --------------------------------------------------

void NotesManager::startThread(bool userStarted)
{
    std::lock_guard<std::recursive_mutex> lock(m_csThread);
    if (m_thread || !AutoNotesOptions::enabled())
        return;
    logMessage("NotesManager", "Starting Auto Notes Thread");
    const wxString database = ConnectionManager::inst()->getActiveDatabase();
    {
        // The ignore lists are in place before the thread exists, so even its first hand is
        // processed with them.
        std::lock_guard<std::recursive_mutex> rules(m_csAutoNotes);
        m_ignoreCash = AutoNotesOptions::ignoreList(database, false);
        m_ignoreTourney = AutoNotesOptions::ignoreList(database, true);
    }
    m_userStarted.exchange(userStarted);
    AutoNoteThread* thread = new AutoNoteThread;
    // m_thread is set only for a launched thread. An unlaunched one would never report finished(),
    // and the loop in stopThread would not end.
    if (!thread->launched())
    {
        delete thread;
        return;
    }
    m_thread = thread;
}

void NotesManager::stopThread(bool /*userStarted*/)
{
    // The lock is held until the thread has been joined. Code run by the thread must therefore not
    // call a method that takes m_csThread, or both would wait for each other.
    std::lock_guard<std::recursive_mutex> lock(m_csThread);
    if (!m_thread)
        return;
    logMessage("NotesManager", "Stopping Auto Notes Thread");
    m_thread->stop();
    // The thread may reach the limiter's queue only after a first cancel: cancel until
    // it has ended.
    while (!m_thread->finished())
    {
        LoadBalancer::sm_inst.dequeue(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // finished() turns true shortly before the thread itself is gone, so the join is still needed
    // before the object is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void NotesManager::possiblyStartThread()
{
    // m_userStarted keeps its value through stopThread. This call thus brings back only a thread
    // the user had started, while possiblyStopThread leaves such a thread running.
    if (m_userStarted.load())
        startThread(true);
}

void NotesManager::possiblyStopThread()
{
    if (!m_userStarted.load())
        stopThread(false);
}

bool NotesManager::threadIsRunning()
{
    std::lock_guard<std::recursive_mutex> lock(m_csThread);
    // True from a successful start until stopThread, also for a thread whose body has already
    // returned by itself.
    return m_thread != nullptr;
}
