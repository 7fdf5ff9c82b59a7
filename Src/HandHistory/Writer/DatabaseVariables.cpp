// The per-database writer's registry, statement queue and thread, and the run's
// connection entries.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <exception>
#include <shared_mutex>

#include <wx/defs.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Exception.h"
#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

std::vector<DatabaseVariables*> DatabaseVariables::sm_instances;
std::mutex DatabaseVariables::sm_instances_cs;

namespace
{
std::mutex g_hooksLock;
HandHistoryDatabaseImport::StatusHooks g_statusHooks;

// The owner of the statements queued on this thread, set by QueueOwner.
thread_local const HandHistoryDatabaseImport* t_queueOwner = nullptr;
thread_local wxString t_queueHand;
// The writer whose summary batch gathers this thread's summary statements (SummaryBatchScope).
thread_local HandHistoryDatabaseImport::DatabaseVariables* t_summaryBatchWriter = nullptr;
// The summary being merged on this thread (SummaryTag); "new" until its first statement.
thread_local wxString t_queueTourney;
thread_local int t_queueTourneySite = 0;
thread_local bool t_queueTourneyNew = false;

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

HandHistoryDatabaseImport::StatusHooks statusHooks()
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    return g_statusHooks;
}
}

// ---- Status log hooks ------------------------------------------------------------------

HandHistoryDatabaseImport::StatusHooks HandHistoryDatabaseImport::setStatusHooks(StatusHooks hooks)
{
    std::lock_guard<std::mutex> guard(g_hooksLock);
    std::swap(g_statusHooks, hooks);
    return hooks;
}

void HandHistoryDatabaseImport::postStatus(int type, const wxString& text)
{
    StatusHooks hooks = statusHooks();
    if (hooks.post)
        hooks.post(type, text);
    else
        logMessage("ImportStatus", text);
}

double HandHistoryDatabaseImport::rateOfDay(const wxDateTime& date, const wxString& currency,
                                            const std::function<bool(const wxDateTime&, const wxString&)>& hasRate,
                                            const std::function<double(const wxDateTime&, const wxString&)>& getRate,
                                            const std::function<void(const wxDateTime&, const wxString&)>& download)
{
    CurrencyManager& rates = CurrencyManager::m_inst;
    const CurrencyManager::HasRateFn known =
        hasRate ? hasRate : [&rates](const wxDateTime& day, const wxString& code) { return rates.hasRate(day, code); };
    CurrencyManager::seekRate(date, currency, known, download, &postStatus);
    return getRate ? getRate(date, currency) : rates.getRate(date, currency);
}

// ---- The run's statistics cache worker -------------------------------------------------

struct HandHistoryDatabaseImport::cache_worker
{
    wxString database;
    SmartPointer<Connection> connection;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Updates asked for, by game type (cash 0, tournament 1).
    bool wanted[2] = {false, false};
    bool running = false;
    bool stop = false;
    // The first fill of the database's cache left its ANALYZE to the run's end.
    bool analyzeOwed = false;
    // A failed update waits here for the run, which takes the connection until it clears it.
    bool failed = false;
    bool failedTournament = false;
    wxString error;

    void run()
    {
        std::unique_lock<std::mutex> guard(mutex);
        for (;;)
        {
            wake.wait(guard, [this] { return stop || (!failed && (wanted[0] || wanted[1])); });
            if (stop)
                return;
            const bool tournament = !wanted[0];
            wanted[tournament ? 1 : 0] = false;
            running = true;
            const bool replan = analyzeOwed;
            guard.unlock();
            wxString updateError;
            bool ok;
            bool owed = false;
            {
                // A rebuild of the cache starts afresh: it waits for the update, as it
                // waits for hands being stored.
                std::shared_lock<std::shared_mutex> noRebuild(StatManager::cacheStoreGuard());
                // Part of the import's work: queued background jobs hold back meanwhile.
                SmartPointer<LoadBalancer::Job> job = LoadBalancer::sm_inst.start(1);
                // The cache functions' plans were made when the tables were small and
                // had no statistics: with the ANALYZE put off they are made afresh for
                // the tables as they are now.
                if (replan)
                    connection->execute("DISCARD PLANS;", updateError, nullptr);
                updateError.clear();
                ok = StatManager::inst()->cacheUpdate(connection, tournament, updateError, &owed);
            }
            guard.lock();
            analyzeOwed = analyzeOwed || owed;
            running = false;
            if (!ok)
            {
                failed = true;
                failedTournament = tournament;
                error = updateError;
            }
            idle.notify_all();
            // The run takes a failure on its next look.
            if (!ok)
                HandHistoryDatabaseImport::signalProgress();
        }
    }

    ~cache_worker()
    {
        {
            std::lock_guard<std::mutex> guard(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

bool HandHistoryDatabaseImport::requestCacheUpdate(const SmartPointer<Connection>& current, bool tournament)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (automatic || !current)
        return false;
    const wxString database = current->getDatabaseName();
    cache_worker* worker = nullptr;
    for (const std::unique_ptr<cache_worker>& each : cacheWorkers)
    {
        if (each->database == database)
            worker = each.get();
    }
    if (!worker)
    {
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait(database, error, "HandHistoryDatabaseImport::cache", false);
        if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
        {
            logMessage("HandHistoryDatabaseImport", "No connection of its own for the cache update: " + error);
            return false;
        }
        auto made = std::make_unique<cache_worker>();
        made->database = database;
        made->connection = connection;
        try
        {
            made->thread = std::thread([worker = made.get()] { worker->run(); });
        }
        catch (const std::exception& e)
        {
            logMessage("HandHistoryDatabaseImport", "No thread for the cache update: " + wxString::FromUTF8(e.what()));
            return false;
        }
        worker = made.get();
        cacheWorkers.push_back(std::move(made));
    }
    {
        std::lock_guard<std::mutex> workerGuard(worker->mutex);
        worker->wanted[tournament ? 1 : 0] = true;
    }
    worker->wake.notify_all();
    return true;
}

bool HandHistoryDatabaseImport::cacheUpdateDue(const SmartPointer<Connection>& current, bool tournament, int hands)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!current)
        return true;
    const wxString database = current->getDatabaseName();
    cache_backlog* backlog = nullptr;
    for (cache_backlog& each : cacheBacklog)
    {
        if (each.database == database && each.tournament == tournament)
            backlog = &each;
    }
    if (!backlog)
    {
        cacheBacklog.push_back(cache_backlog());
        backlog = &cacheBacklog.back();
        backlog->database = database;
        backlog->tournament = tournament;
    }
    backlog->connection = current;
    backlog->hands += hands;
    // The run's first batch of each kind asks at once: the first update of a database is
    // its longest (the tables are analysed after it) and runs beside the next batches.
    const bool first = !backlog->asked;
    backlog->asked = true;
    if (backlog->hands < kCacheUpdateHands && !first)
        return false;
    backlog->hands = 0;
    return true;
}

void HandHistoryDatabaseImport::requestBackloggedCacheUpdates()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<cache_backlog> left;
    left.swap(cacheBacklog);
    // A server that is gone updates nothing; the run ends with its reason.
    if (!serverGone.IsEmpty())
        return;
    for (cache_backlog& each : left)
    {
        if (each.hands <= 0 || !each.connection)
            continue;
        if (requestCacheUpdate(each.connection, each.tournament))
            continue;
        wxString cacheError;
        if (!StatManager::inst()->cacheUpdate(each.connection, each.tournament, cacheError) &&
            awaitServer(*each.connection, cacheError))
        {
            cacheError.clear();
            if (!StatManager::inst()->cacheUpdate(each.connection, each.tournament, cacheError))
            {
                errors.add(cacheError);
                cacheUpdateFailed = true;
            }
        }
    }
}

void HandHistoryDatabaseImport::settleCacheUpdates(bool wait)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (const std::unique_ptr<cache_worker>& worker : cacheWorkers)
    {
        for (;;)
        {
            std::unique_lock<std::mutex> workerGuard(worker->mutex);
            if (wait)
                worker->idle.wait(workerGuard, [&] {
                    return worker->failed || (!worker->running && !worker->wanted[0] && !worker->wanted[1]);
                });
            if (!worker->failed)
                break;
            const bool tournament = worker->failedTournament;
            wxString cacheError = worker->error;
            workerGuard.unlock();
            // As after a batch: a server that stopped is waited for and the update runs
            // once more; one that stays gone stops the import with its own reason.
            if (awaitServer(*worker->connection, cacheError))
            {
                cacheError.clear();
                if (!StatManager::inst()->cacheUpdate(worker->connection, tournament, cacheError))
                {
                    errors.add(cacheError);
                    cacheUpdateFailed = true;
                }
            }
            workerGuard.lock();
            worker->failed = false;
            workerGuard.unlock();
            worker->wake.notify_all();
            if (!wait)
                break;
        }
    }
}

void HandHistoryDatabaseImport::endCacheWorkers()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    analyzeOwed.clear();
    for (const std::unique_ptr<cache_worker>& worker : cacheWorkers)
    {
        std::lock_guard<std::mutex> workerGuard(worker->mutex);
        if (worker->analyzeOwed)
            analyzeOwed.push_back(worker->database);
    }
    cacheWorkers.clear();
}

void HandHistoryDatabaseImport::analyzeWhatIsOwed()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<wxString> owed;
    owed.swap(analyzeOwed);
    for (const wxString& database : owed)
    {
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait(database, error, "HandHistoryDatabaseImport::cache", false);
        if (connection && !dynamic_cast<EmptyConnection*>(connection.get()) &&
            connection->execute("ANALYZE;", error, nullptr))
            continue;
        logMessage("StatManager", "Error: cacheUpdate: " + error);
    }
}

// ---- The run's constructor and connection entries ---------------------------------------

HandHistoryDatabaseImport::HandHistoryDatabaseImport(bool automaticMode)
    : automatic(automaticMode)
{
}

HandHistoryDatabaseImport::~HandHistoryDatabaseImport() = default;

int HandHistoryDatabaseImport::findEmptyConnection(bool waitAll)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (;;)
    {
        processConnections();
        const int count = connections.getCount();
        if (waitAll)
        {
            bool anyBusy = false;
            for (int i = 0; i < count; ++i)
                anyBusy = anyBusy || connections[i].busy;
            if (!anyBusy)
                return 0;
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                if (!connections[i].busy)
                    return i;
            }
            if (count == 0)
                return 0;
        }
        // A batch's writes end within milliseconds of each other: a short look keeps the
        // next batch from waiting on the clock rather than on the server.
        sleepMs(1);
    }
}

void HandHistoryDatabaseImport::processConnections()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (int i = 0; i < connections.getCount(); ++i)
    {
        dbconn& entry = connections[i];
        if (!entry.busy || !entry.current)
            continue;

        bool done = false;
        wxString error;
        bool ok = true;
        if (entry.sender)
        {
            // The batch's writes run on a thread of their own: done when it has ended.
            if (!entry.sender->done.load())
                continue;
            entry.sender->thread.join();
            ok = entry.sender->ok;
            error = entry.sender->error;
            entry.sender.reset();
            done = true;
        }
        else
            ok = entry.current->checkResults(done, error, false);
        if (ok && !done)
            continue;
        if (!ok)
        {
            entry.busy = false;
            entry.pending = Array<pending_write>();
            batchRolledBack(entry, error);
            if (!done)
                continue;
        }
        else
        {
            entry.busy = startPendingWrite(entry);
            if (entry.busy)
                continue;
            const int storedBefore = storedInRun;
            batchCommitted(entry);
            // A manual run brings the cache up to date every few thousand hands and at
            // its end, not after every batch.
            if (!automatic && !cacheUpdateDue(entry.current, entry.tournament, storedInRun - storedBefore))
                continue;
        }

        // Batches commit out of order: with another still writing, hands below this
        // batch's may not be visible yet, and the update would move the watermark past
        // them. The last batch to end runs it.
        bool othersWriting = false;
        for (int k = 0; k < connections.getCount(); ++k)
            othersWriting = othersWriting || (k != i && connections[k].busy);
        if (othersWriting || requestCacheUpdate(entry.current, entry.tournament))
            continue;
        wxString cacheError;
        if (StatManager::inst()->cacheUpdate(entry.current, entry.tournament, cacheError))
            continue;
        // A server that stopped or lost its connection fails the update too: that is no
        // fault of a statistic. Once the server answers again the update runs once more;
        // a server that stays gone stops the import with its own reason.
        if (!awaitServer(*entry.current, cacheError))
            continue;
        cacheError.clear();
        if (!StatManager::inst()->cacheUpdate(entry.current, entry.tournament, cacheError))
        {
            errors.add(cacheError);
            cacheUpdateFailed = true;
        }
    }
    settleCacheUpdates(false);
    collectQueueFailures();
}

void HandHistoryDatabaseImport::collectQueueFailures()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (int w = 0; w < 2; ++w)
    {
        DatabaseVariables* writer = writers[w];
        if (!writer || (w == 1 && writer == writers[0]))
            continue;
        for (const queue_failure& failure : writer->takeQueueFailures(this))
        {
            if (!failure.tourneys.empty())
            {
                // A summary batch rolled back whole: each of its summaries is named and
                // no longer counted as stored.
                for (const wxString& tourneyNo : failure.tourneys)
                {
                    errors.add(failure.error + " (Tournament #" + tourneyNo + ")");
                    if (summariesToReport > 0)
                        --summariesToReport;
                }
                continue;
            }
            wxString text = failure.error;
            if (!failure.handNo.IsEmpty())
                text += " (Hand #" + failure.handNo + ")";
            errors.add(text);
            // The hand that needed the row was counted as stored: count it as failed.
            takeBackStoredHand(failure.handNo);
        }
    }
}

// ---- Registry ---------------------------------------------------------------------------

bool DatabaseVariables::storeOutsidePlayer(const wxString& database, int siteId, const wxString& lowerName,
                                           const std::function<int()>& fallback,
                                           const std::function<bool(int)>& store)
{
    std::lock_guard<std::mutex> guard(sm_instances_cs);
    for (DatabaseVariables* writer : sm_instances)
    {
        if (writer->databaseName != database)
            continue;
        std::lock_guard<std::recursive_mutex> caches(writer->cachesLock);
        const int id = writer->nextPlayerId.fetch_add(1);
        if (!store(id))
            return false;
        writer->playerIds[player_key(siteId, lowerName)] = id;
        return true;
    }
    const int id = fallback();
    return id > 0 && store(id);
}

DatabaseVariables* DatabaseVariables::get(const wxString& name, SmartPointer<HandHistoryDatabaseImport>& importer,
                                          bool flag)
{
    std::lock_guard<std::mutex> guard(sm_instances_cs);
    for (DatabaseVariables* writer : sm_instances)
    {
        if (writer->databaseName == name)
        {
            writer->useCount.fetch_add(1);
            return writer;
        }
    }

    logMessage("HandHistoryDatabaseImport", "Starting new database connection: " + name);
    DatabaseVariables* writer = nullptr;
    try
    {
        writer = new DatabaseVariables(name, importer, flag);
    }
    catch (const std::exception& e)
    {
        const wxString message = wxString::FromUTF8(e.what());
        logMessage("HandHistoryDatabaseImport", "Exception caught: " + message);
        // Never wait for the user here: the import thread may hold locks the GUI needs.
        wxMessageBoxVN3Async("An error occurred in an internal database import thread.\n\nException: " + message,
                             "Fatal Error", wxOK | wxICON_ERROR, nullptr, false);
        return nullptr;
    }
    catch (...)
    {
        logMessage("HandHistoryDatabaseImport", "Unknown exception caught.");
        wxMessageBoxVN3Async("An error occurred in an internal database import thread.\n\nException: Unknown",
                             "Fatal Error", wxOK | wxICON_ERROR, nullptr, false);
        return nullptr;
    }

    sm_instances.push_back(writer);
    writer->useCount.store(1);
    writer->running.store(1);
    writer->threadAlive.store(true);
    try
    {
        writer->thread = std::thread([writer] { writer->Entry(); });
    }
    catch (const std::exception& e)
    {
        logMessage("HandHistoryDatabaseImport", "Exception caught: " + wxString::FromUTF8(e.what()));
        writer->running.store(0);
        writer->threadAlive.store(false);
    }
    return writer;
}

void DatabaseVariables::release(DatabaseVariables* writer, SmartPointer<HandHistoryDatabaseImport>& importer)
{
    if (!writer)
        return;
    std::lock_guard<std::mutex> guard(sm_instances_cs);
    if (writer->end(importer))
    {
        sm_instances.erase(std::remove(sm_instances.begin(), sm_instances.end(), writer), sm_instances.end());
        logMessage("HandHistoryDatabaseImport", "Removing database connection");
        delete writer;
    }
}

int DatabaseVariables::instanceCount()
{
    std::lock_guard<std::mutex> guard(sm_instances_cs);
    return static_cast<int>(sm_instances.size());
}

bool DatabaseVariables::end(SmartPointer<HandHistoryDatabaseImport>& importer)
{
    {
        std::lock_guard<std::recursive_mutex> guard(importersLock);
        importers.erase(std::remove_if(importers.begin(), importers.end(),
                                       [&](const SmartPointer<HandHistoryDatabaseImport>& item) {
                                           return item.get() == importer.get();
                                       }),
                        importers.end());
    }
    {
        // A run that leaves takes no more failures: forget the ones it left behind.
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        failures.erase(std::remove_if(failures.begin(), failures.end(),
                                      [&](const auto& item) { return item.first == importer.get(); }),
                       failures.end());
    }
    if (useCount.fetch_sub(1) != 1)
        return false;

    logMessage("DatabaseVariables", "Stopping Thread");
    {
        // The last sessions go out while the thread still runs the queue.
        wxString scratch;
        submitSessions(scratch);
    }
    running.store(0);
    workEvent.SetEvent();
    if (thread.joinable())
        thread.join();
    addNewHeros();
    return true;
}

// ---- Queue ------------------------------------------------------------------------------

DatabaseVariables::QueueOwner::QueueOwner(const HandHistoryDatabaseImport* owner, const wxString& handNo)
    : m_previous(t_queueOwner)
    , m_previousHand(t_queueHand)
{
    t_queueOwner = owner;
    t_queueHand = handNo;
}

DatabaseVariables::QueueOwner::~QueueOwner()
{
    t_queueOwner = m_previous;
    t_queueHand = m_previousHand;
}

DatabaseVariables::SummaryBatchScope::SummaryBatchScope(DatabaseVariables* writer)
    : m_previous(t_summaryBatchWriter)
{
    t_summaryBatchWriter = writer;
}

DatabaseVariables::SummaryBatchScope::~SummaryBatchScope()
{
    t_summaryBatchWriter = m_previous;
}

DatabaseVariables::SummaryTag::SummaryTag(int siteId, const wxString& tourneyNo)
{
    t_queueTourney = tourneyNo;
    t_queueTourneySite = siteId;
    t_queueTourneyNew = true;
}

DatabaseVariables::SummaryTag::~SummaryTag()
{
    t_queueTourney.Empty();
    t_queueTourneySite = 0;
    t_queueTourneyNew = false;
}

bool DatabaseVariables::summaryBatching() const
{
    return t_summaryBatchWriter == this;
}

bool DatabaseVariables::gatherSummaryStatement(const wxString& statement)
{
    if (t_summaryBatchWriter != this || t_queueTourney.IsEmpty())
        return false;
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    if (summaryBatch.sql.IsEmpty())
    {
        summaryBatch.owner = t_queueOwner;
        summaryBatch.handNo.Empty();
    }
    if (t_queueTourneyNew)
    {
        summaryBatch.tourneys.emplace_back(t_queueTourneySite, t_queueTourney);
        t_queueTourneyNew = false;
    }
    // Result rows written one after another become one INSERT of many rows: the server
    // parses and plans one statement in place of one per player.
    static const wxString kResultsInsert = "INSERT INTO tourney_results VALUES ";
    const bool resultsInsert = statement.StartsWith(kResultsInsert) && statement.EndsWith(");");
    if (resultsInsert && summaryBatchInsertOpen)
    {
        summaryBatch.sql.RemoveLast(2); // ";\n"
        summaryBatch.sql += ", ";
        summaryBatch.sql.append(statement, kResultsInsert.length(), wxString::npos);
    }
    else
    {
        summaryBatch.sql += statement;
        if (!statement.EndsWith(";"))
            summaryBatch.sql += ";";
    }
    summaryBatch.sql += "\n";
    summaryBatchInsertOpen = resultsInsert;
    return true;
}

void DatabaseVariables::moveSummaryBatch()
{
    if (summaryBatch.sql.IsEmpty())
        return;
    queued_statement item;
    std::swap(item, summaryBatch);
    summaryBatchInsertOpen = false;
    if (!threadAlive.load())
    {
        logMessage("DatabaseVariables", "Error: Query: " + endReason);
        recordFailure(item, endReason);
        return;
    }
    // The statements go to the server as one text: it runs them as one transaction, so
    // that the batch is stored whole or not at all.
    queue.push_back(std::move(item));
}

void DatabaseVariables::submitSummaryBatch()
{
    {
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        if (summaryBatch.sql.IsEmpty())
            return;
        moveSummaryBatch();
    }
    workEvent.SetEvent();
}

int DatabaseVariables::summaryBatchCount()
{
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    return static_cast<int>(summaryBatch.tourneys.size());
}

void DatabaseVariables::queueExecute(const wxString& statement)
{
    if (gatherSummaryStatement(statement))
        return;
    {
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        // Whatever comes after the gathered summaries runs after them.
        moveSummaryBatch();
        queued_statement item;
        item.sql = statement;
        item.owner = t_queueOwner;
        item.handNo = t_queueHand;
        if (!threadAlive.load())
        {
            // Nobody will run it: the run that queued it must hear of it.
            logMessage("DatabaseVariables", "Error: Query: " + endReason);
            recordFailure(item, endReason);
            return;
        }
        queue.push_back(item);
    }
    workEvent.SetEvent();
}

bool DatabaseVariables::isFlushed()
{
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    return queue.empty() && summaryBatch.sql.IsEmpty();
}

bool DatabaseVariables::isSettled()
{
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    return (queue.empty() && summaryBatch.sql.IsEmpty() && !executing) || !threadAlive.load();
}

void DatabaseVariables::flushExecute()
{
    submitSummaryBatch();
    // The last statement taken off the queue may still be running: wait for it too, so
    // that whatever follows sees every queued row.
    for (;;)
    {
        {
            std::lock_guard<std::recursive_mutex> guard(queueLock);
            if ((queue.empty() && !executing) || !threadAlive.load())
                return;
            flushedEvent.ResetEvent();
        }
        flushedEvent.WaitForEvent();
    }
}

std::vector<HandHistoryDatabaseImport::queue_failure>
DatabaseVariables::takeQueueFailures(const HandHistoryDatabaseImport* owner)
{
    std::vector<queue_failure> out;
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    auto keep = failures.begin();
    for (auto& item : failures)
    {
        if (item.first == owner)
            out.push_back(item.second);
        else
            *keep++ = item;
    }
    failures.erase(keep, failures.end());
    return out;
}

void DatabaseVariables::recordFailure(const queued_statement& statement, const wxString& error)
{
    if (!statement.owner)
        return;
    std::lock_guard<std::recursive_mutex> guard(queueLock);
    queue_failure failure;
    failure.handNo = statement.handNo;
    failure.statement = statement.sql;
    failure.error = error;
    for (const auto& tourney : statement.tourneys)
        failure.tourneys.push_back(tourney.second);
    failures.emplace_back(statement.owner, failure);
}

void DatabaseVariables::runStatement(const SmartPointer<Connection>& threadConnection,
                                     const queued_statement& statement)
{
    if (statement.sql.IsEmpty())
        return;
    wxString error;
    if (!threadConnection->execute(statement.sql, error, nullptr))
    {
        logMessage("DatabaseVariables", "Error: Query: " + error);
        if (!statement.tourneys.empty())
        {
            // A summary batch rolled back whole: its tournaments are read afresh when
            // next needed, and the run hears of each of its summaries, with the server's
            // reason (not the batch's text, which the message of a refusal repeats).
            {
                std::lock_guard<std::recursive_mutex> guard(queueLock);
                rolledBackTourneys.insert(statement.tourneys.begin(), statement.tourneys.end());
            }
            const size_t reason = error.rfind(wxString("; Reason: "));
            if (error.StartsWith("Error: Unable to execute query: ") && reason != wxString::npos)
                error = "Unable to store the tournament summary; Reason: " + error.Mid(reason + 10);
        }
        recordFailure(statement, error);
    }
}

void DatabaseVariables::flushHands()
{
    std::vector<SmartPointer<HandHistoryDatabaseImport>> copy;
    {
        std::lock_guard<std::recursive_mutex> guard(importersLock);
        copy = importers;
    }
    for (SmartPointer<HandHistoryDatabaseImport>& importer : copy)
    {
        if (importer)
            importer->findEmptyConnection(true);
    }
}

void DatabaseVariables::maintainDatabase()
{
    if (!connection)
        return;
    StatusHooks hooks = statusHooks();
    if (hooks.beginMaintenance)
        hooks.beginMaintenance();
    wxString error;
    if (!connection->vacuum(error))
    {
        HandHistoryDatabaseImport::postStatus(MSG_ERROR, "Unable to maintain database.  Reason: " + error);
        logMessage("DatabaseVariables", "Error: Unable to maintain database.  Reason: " + error);
    }
    if (hooks.endMaintenance)
        hooks.endMaintenance();
}

// ---- Maintenance after a run -----------------------------------------------------------

namespace
{
// The maintenance thread and the runs' databases waiting for it, in the order the runs
// ended. The thread is joined at the end of the process at the latest.
struct Maintenance
{
    std::mutex lock;
    std::condition_variable idle;
    std::deque<std::vector<wxString>> waiting;
    bool busy = false;
    std::thread thread;
    ~Maintenance()
    {
        if (thread.joinable())
            thread.join();
    }
};

Maintenance& maintenance()
{
    static Maintenance state;
    return state;
}

void maintainOnOwnConnections()
{
    Maintenance& m = maintenance();
    for (;;)
    {
        std::vector<wxString> databases;
        {
            std::lock_guard<std::mutex> guard(m.lock);
            if (m.waiting.empty())
            {
                m.busy = false;
                m.idle.notify_all();
                return;
            }
            databases = std::move(m.waiting.front());
            m.waiting.pop_front();
        }
        const HandHistoryDatabaseImport::StatusHooks hooks = statusHooks();
        HandHistoryDatabaseImport::postStatus(HandHistoryDatabaseImport::MSG_INFO, "Performing database maintenance...");
        if (hooks.beginMaintenance)
            hooks.beginMaintenance();
        for (const wxString& name : databases)
        {
            wxString error;
            SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
                name, error, "HandHistoryDatabaseImport::maintenance", false);
            if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
            {
                if (error.IsEmpty())
                    error = "Unable to get connection";
            }
            else
                connection->vacuum(error);
            if (!error.IsEmpty())
            {
                HandHistoryDatabaseImport::postStatus(HandHistoryDatabaseImport::MSG_ERROR,
                                                      "Unable to maintain database.  Reason: " + error);
                logMessage("DatabaseVariables", "Error: Unable to maintain database.  Reason: " + error);
            }
        }
        if (hooks.endMaintenance)
            hooks.endMaintenance();
        HandHistoryDatabaseImport::postStatus(HandHistoryDatabaseImport::MSG_INFO, "Maintenance complete.");
    }
}
} // namespace

void HandHistoryDatabaseImport::startMaintenance(const std::vector<wxString>& databases)
{
    if (databases.empty())
        return;
    Maintenance& m = maintenance();
    std::lock_guard<std::mutex> guard(m.lock);
    if (m.busy)
    {
        // Two vacuums of one table wait for each other: this run's follows the one running.
        HandHistoryDatabaseImport::postStatus(MSG_INFO, "The database optimisation of an earlier import is still "
                                                        "running: this import's follows it.");
        m.waiting.push_back(databases);
        return;
    }
    // A thread that ended is joined before the next one starts.
    if (m.thread.joinable())
        m.thread.join();
    m.waiting.push_back(databases);
    m.busy = true;
    try
    {
        m.thread = std::thread(maintainOnOwnConnections);
    }
    catch (const std::exception& e)
    {
        m.busy = false;
        m.waiting.clear();
        logMessage("DatabaseVariables", wxString("Unable to start the maintenance thread: ") + e.what());
    }
}

bool HandHistoryDatabaseImport::maintenanceRunning()
{
    Maintenance& m = maintenance();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.busy;
}

void HandHistoryDatabaseImport::waitForMaintenance()
{
    Maintenance& m = maintenance();
    std::unique_lock<std::mutex> guard(m.lock);
    m.idle.wait(guard, [&m]() { return !m.busy; });
}

// ---- The writer thread ------------------------------------------------------------------

int DatabaseVariables::Entry()
{
    _vnThreadInitialize("DatabaseVariables");
    wxString lostError = "Unable to get connection";
    try
    {
        wxString error;
        SmartPointer<Connection> threadConnection = ConnectionManager::inst()->getConnectionWait(
            databaseName, error, "HandHistoryDatabaseImport::DatabaseVariables", false);
        if (!threadConnection || dynamic_cast<EmptyConnection*>(threadConnection.get()))
            throw Exception("Unable to get connection");
        lostError = "Database import thread stopped";

        {
            std::lock_guard<std::recursive_mutex> guard(queueLock);
            flushedEvent.SetEvent();
        }

        bool wasEmpty = true;
        while (running.load(std::memory_order_seq_cst) != 0)
        {
            if (wasEmpty)
                workEvent.WaitForEvent();
            if (running.load(std::memory_order_seq_cst) == 0)
                break;
            if (ApplicationOptions::isExiting())
            {
                running.store(0);
                break;
            }

            queued_statement statement;
            bool taken = false;
            {
                std::lock_guard<std::recursive_mutex> guard(queueLock);
                if (!queue.empty())
                {
                    statement = queue.front();
                    queue.pop_front();
                    taken = true;
                    executing = true;
                }
            }
            if (taken)
                runStatement(threadConnection, statement);
            {
                std::lock_guard<std::recursive_mutex> guard(queueLock);
                executing = false;
                wasEmpty = queue.empty();
                if (wasEmpty)
                    flushedEvent.SetEvent();
            }
            if (wasEmpty)
                HandHistoryDatabaseImport::signalProgress();
        }

        std::lock_guard<std::recursive_mutex> guard(queueLock);
        // Summaries gathered by a run that ended without sending them are stored too.
        moveSummaryBatch();
        if (!queue.empty())
        {
            logMessage("DatabaseVariables", "Flushing database command queue");
            while (!queue.empty())
            {
                queued_statement statement = queue.front();
                queue.pop_front();
                runStatement(threadConnection, statement);
            }
        }
    }
    catch (const std::exception& e)
    {
        const wxString message = wxString::FromUTF8(e.what());
        lostError = message;
        logMessage("DatabaseVariables::Entry (Error)", "Exception caught: " + message);
        wxMessageBoxVN3Async("An error occurred in the internal import thread.\n\nException: " + message,
                             "Fatal Error", wxOK | wxICON_ERROR, nullptr, false);
    }
    catch (...)
    {
        lostError = "Unknown";
        logMessage("DatabaseVariables::Entry (Error)", "Unknown exception caught.");
        wxMessageBoxVN3Async("An error occurred in the internal import thread.\n\nException: Unknown",
                             "Fatal Error", wxOK | wxICON_ERROR, nullptr, false);
    }

    {
        std::lock_guard<std::recursive_mutex> guard(queueLock);
        logMessage("DatabaseVariables::Entry",
                   wxString::Format("Thread End: %d queries remain.", static_cast<int>(queue.size())));
        // Statements that will never run are failures of the runs that queued them; they
        // leave the queue, so that nobody waits for them to be flushed.
        for (const queued_statement& statement : queue)
            recordFailure(statement, lostError);
        queue.clear();
        if (!summaryBatch.sql.IsEmpty())
            recordFailure(summaryBatch, lostError);
        summaryBatch = queued_statement();
        endReason = lostError;
        executing = false;
        threadAlive.store(false);
        flushedEvent.SetEvent();
    }
    HandHistoryDatabaseImport::signalProgress();
    _vnThreadShutdown("DatabaseVariables");
    return 0;
}
