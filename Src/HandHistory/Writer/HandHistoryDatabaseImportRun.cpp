// The import run: binding to a builder and parser, beginning and ending a run, handing
// each completed item to the storing code, and giving the outcomes back one at a time.

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Database/ConnectionManager.h"
#include "Database/Expressions/QE_Token.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const char* const kComponent = "HandHistoryDatabaseImport";

// Slots per batch: automatic import writes every hand at once, manual import gathers.
constexpr int kAutomaticSlots = 10;
constexpr int kManualSlots = 500;
// A run that stored more hands than this vacuums its databases at the end.
constexpr int kMaintenanceThreshold = 3000;

bool usable(const SmartPointer<Connection>& connection)
{
    return connection && !dynamic_cast<EmptyConnection*>(connection.get());
}

// A connection to the database, waiting while its connections are all in use.
SmartPointer<Connection> connect(const wxString& name, bool share, wxString& error)
{
    error.Empty();
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        name, error, "HandHistoryDatabaseImport::processBegin", share);
    if (usable(connection))
        return connection;
    if (error.IsEmpty())
        error = "Unable to get connection";
    return SmartPointer<Connection>();
}

// Takes the oldest entry of the list into text.
bool takeFirst(Array<wxString>& list, wxString& text)
{
    if (list.isEmpty())
        return false;
    text = list[0];
    list.removeAt(0);
    return true;
}

// Whether every statement queued so far by the run's writers has run, so that their
// refusals have reached the run. Automatic import waits for that; manual import does not
// wait while statements are queued (the answer is then false and the caller asks later)
// and waits at most for the one statement being run.
bool queueSettled(HandHistoryDatabaseImport::DatabaseVariables* const (&writers)[2], bool automatic)
{
    for (int w = 0; w < 2; ++w)
    {
        HandHistoryDatabaseImport::DatabaseVariables* writer = writers[w];
        if (!writer || (w == 1 && writer == writers[0]))
            continue;
        if (!automatic && !writer->isFlushed())
            return false;
        writer->flushExecute();
    }
    return true;
}
}

void HandHistoryDatabaseImport::listenTo(HandHistoryDatabase* newBuilder, HandHistory* newParser, wxString playedName,
                                         wxString observedName)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    builder = newBuilder;
    parser = newParser;
    // A caller sets the names once and later binds each new builder with an empty name.
    if (playedName.IsEmpty() && !playedDatabase.IsEmpty())
        return;
    playedDatabase = playedName;
    observedDatabase = observedName;
}

bool HandHistoryDatabaseImport::processBegin(SmartPointer<HandHistoryDatabaseImport>& self, int connectionCount,
                                             wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (begun)
        return true;

    // A run without a connection entry could never write a batch.
    if (connectionCount < 1)
    {
        error = "Failed to allocate connections";
        logMessage(kComponent, "Error: " + error);
        return false;
    }
    connections = Array<dbconn>();
    connections.allocate(connectionCount, connectionCount);
    if (connections.getCount() != connectionCount)
    {
        error = "Failed to allocate connections";
        logMessage(kComponent, "Error: " + error);
        return false;
    }

    // An empty name means the active database. Resolving it here keeps one per-database
    // writer (and one set of identifier counters) per database, whatever the caller wrote.
    if (playedDatabase.IsEmpty() || observedDatabase.IsEmpty())
    {
        const wxString active = ConnectionManager::inst()->getActiveDatabase();
        if (playedDatabase.IsEmpty())
            playedDatabase = active;
        if (observedDatabase.IsEmpty())
            observedDatabase = active;
    }
    const bool sameDatabase = observedDatabase == playedDatabase;

    // A run that cannot begin keeps nothing: the caller discards it without ending it.
    auto giveUp = [this]() {
        connections = Array<dbconn>();
        return false;
    };

    for (int i = 0; i < connectionCount; ++i)
    {
        dbconn& entry = connections[i];
        entry.played = connect(playedDatabase, connectionCount == 1, error);
        if (!entry.played)
            return giveUp();
        if (sameDatabase)
            entry.observed = entry.played;
        else
        {
            entry.observed = connect(observedDatabase, connectionCount == 1, error);
            if (!entry.observed)
                return giveUp();
        }
        if (!ConnectionManager::inst()->updatedDatabase(entry.played) ||
            !ConnectionManager::inst()->updatedDatabase(entry.observed))
        {
            error = "Velvane is configured to import into an outdated database.  This must be corrected before an "
                    "import can succeed.";
            return giveUp();
        }
        entry.busy = false;
        entry.current = SmartPointer<Connection>();
        entry.pending = Array<pending_write>();
    }

    writers[0] = DatabaseVariables::get(playedDatabase, self, false);
    writers[1] = writers[0] ? DatabaseVariables::get(observedDatabase, self, false) : nullptr;
    if (!writers[0] || !writers[1])
    {
        // The writer obtained for the played hands counted this run as a user.
        DatabaseVariables::release(writers[0], self);
        writers[0] = writers[1] = nullptr;
        error = "Failed to load database information";
        logMessage(kComponent, "Error: " + error);
        return giveUp();
    }

    storedInRun = 0;
    cacheBacklog.clear();
    maintenanceWanted.clear();
    summaryRereads.clear();
    serverGone.Empty();
    serverGoneReported = false;
    diskFullFailure.Empty();
    importedToReport = 0;
    duplicatesToReport = 0;
    summariesToReport = 0;
    summariesGathered = false;
    errors = Array<wxString>();
    cacheUpdateFailed = false;
    const int slots = automatic ? kAutomaticSlots : kManualSlots;
    lookUpStored[0] = lookUpStored[1] = true;
    for (batch_info& batch : batches)
    {
        batch.count = 0;
        batch.tournament = false;
        batch.slots = Array<copy_info>();
        batch.slots.allocate(slots, slots);
    }

    begun = true;
    return true;
}

int HandHistoryDatabaseImport::process(wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!builder)
    {
        error = "Not listening to a HandHistoryDatabase object";
        return 3;
    }
    // Storing needs the run's writers and batches.
    if (!begun)
    {
        error = "The import has not begun";
        return 3;
    }

    processConnections();
    if (!builder->isHandComplete())
        return 1;
    // Background threads keep out of the database while hands come in.
    LoadBalancer::sm_inst.noteImportWork();

    if (builder->isTourneySummary())
    {
        HandHistoryDatabase::tourney_summary_info& summary = builder->accessTourneySummaryInfo(true);
        const int summaryCode = process(summary, builder->hand, builder->history_escaped, error);
        if (builder->hand.hand_number.IsEmpty())
        {
            keepSummaryForReread(summary, summaryCode);
            return summaryCode;
        }
    }
    const int code = process(builder->hand, error);
    if (code == 2)
        noteTourneyHand(builder->hand);
    return code;
}

void HandHistoryDatabaseImport::keepSummaryForReread(const HandHistoryDatabase::tourney_summary_info& summary,
                                                     int code)
{
    // Merged, found stored already, or waiting for its tournament: hands may still change
    // what it says. Failed summaries are reported and not tried again.
    if ((code != 7 && code != 6 && code != 4) || summary.places.isEmpty() || summary.tourney_number.IsEmpty())
        return;
    for (summary_reread& kept : summaryRereads)
    {
        if (kept.summary.site_id == summary.site_id && kept.summary.tourney_number == summary.tourney_number)
        {
            kept.summary = summary;
            kept.handsAfter = false;
            return;
        }
    }
    summaryRereads.push_back(summary_reread{summary, false});
}

void HandHistoryDatabaseImport::noteTourneyHand(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.tourney_number.IsEmpty())
        return;
    for (summary_reread& kept : summaryRereads)
    {
        if (kept.summary.site_id == hand.site_id && kept.summary.tourney_number == hand.tourney_number)
            kept.handsAfter = true;
    }
}

void HandHistoryDatabaseImport::rereadSummaries()
{
    std::vector<summary_reread> kept;
    kept.swap(summaryRereads);
    DatabaseVariables* writer = writers[0];
    if (!writer || !serverGone.IsEmpty())
        return;
    const HandHistoryDatabase::hand_info noHand;
    for (const summary_reread& entry : kept)
    {
        if (!entry.handsAfter)
            continue;
        // Merged as a standalone summary read again would be; the text is stored already.
        wxString error;
        const int result = writer->processTourneySummary(entry.summary, noHand, true, wxString(), error);
        if (result != 2 && result != 6)
            logMessage(kComponent, "Summary of tournament #" + entry.summary.tourney_number +
                                       " not merged again: " + error);
    }
}

int HandHistoryDatabaseImport::checkResults(wxString& text)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    processConnections();

    if (cacheUpdateFailed)
        return 9;

    if (!serverGone.IsEmpty() && !serverGoneReported)
    {
        // The hands of the failed batch are named first, then the stop.
        if (takeFirst(errors, text))
            return 3;
        serverGoneReported = true;
        const int unsent = batches[0].count + batches[1].count;
        batches[0].count = batches[1].count = 0;
        text = "The import stopped: " + serverGone + ". Nothing more is sent to the database: " +
               (unsent > 0 ? fmt(unsent) + (unsent == 1 ? " hand read since" : " hands read since") +
                                 " the last batch, and every hand after them, were not stored"
                           : wxString("the hands after the last batch were not stored")) +
               ". Import the files again once the server runs.";
        return kServerGone;
    }

    if (takeFirst(errors, text))
        return 3;
    if (takeFirst(summaryErrors, text))
        return 5;
    if (takeFirst(summaryRetries, text))
        return 4;
    if (duplicatesToReport > 0)
    {
        --duplicatesToReport;
        return 6;
    }
    if (importedToReport > 0)
    {
        // A stored hand is only reported once the statements it queued (its new
        // players, limit, table) have run: a refused one makes a failed hand of it.
        if (!queueSettled(writers, automatic))
            return 1;
        // The refusals of what just ran.
        processConnections();
        if (takeFirst(errors, text))
            return 3;
        if (importedToReport > 0)
        {
            --importedToReport;
            return 2;
        }
    }
    if (summariesToReport > 0)
    {
        // As a hand: a summary is reported once its batch has committed, and a batch that
        // rolled back takes back its summaries with a message for each. Manual import
        // reads on while a batch runs, rather than waiting for it.
        for (int w = 0; w < 2; ++w)
        {
            DatabaseVariables* writer = writers[w];
            if (!writer || (w == 1 && writer == writers[0]) || writer->isSettled())
                continue;
            if (!automatic)
                return 1;
            writer->flushExecute();
        }
        processConnections();
        if (takeFirst(errors, text))
            return 3;
        if (summariesToReport > 0)
        {
            --summariesToReport;
            return 7;
        }
    }
    return 1;
}

namespace
{
struct ProgressSignal
{
    std::mutex mutex;
    std::condition_variable moved;
    uint64_t mark = 0;
};

ProgressSignal& progressSignal()
{
    static ProgressSignal* signal = new ProgressSignal(); // threads may signal during exit
    return *signal;
}
} // namespace

uint64_t HandHistoryDatabaseImport::progressMark()
{
    ProgressSignal& signal = progressSignal();
    std::lock_guard<std::mutex> guard(signal.mutex);
    return signal.mark;
}

void HandHistoryDatabaseImport::signalProgress()
{
    ProgressSignal& signal = progressSignal();
    {
        std::lock_guard<std::mutex> guard(signal.mutex);
        ++signal.mark;
    }
    signal.moved.notify_all();
}

bool HandHistoryDatabaseImport::waitForProgress(uint64_t mark, int limitMs)
{
    ProgressSignal& signal = progressSignal();
    std::unique_lock<std::mutex> guard(signal.mutex);
    return signal.moved.wait_for(guard, std::chrono::milliseconds(limitMs), [&] { return signal.mark != mark; });
}

bool HandHistoryDatabaseImport::isFlushed()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The summaries gathered last go out now: nothing more joins their batch.
    if (serverGone.IsEmpty())
        submitSummaryBatches();
    for (int target = 0; target < 2 && serverGone.IsEmpty(); ++target)
    {
        batch_info& batch = batches[target];
        if (batch.count <= 0)
            continue;
        if (connections.isEmpty() || !writers[target])
            break;
        dbconn& entry = connections[findEmptyConnection(false)];
        entry.current = target == 0 ? entry.played : entry.observed;
        copyInfo(entry, writers[target], batch.slots, batch.count);
        // What the batch settled at once (hands refused as stored, rows refused) is there
        // to take now: a caller waiting for progress must not wait for it.
        signalProgress();
        return false;
    }

    processConnections();
    if (!errors.isEmpty() || !summaryErrors.isEmpty() || !summaryRetries.isEmpty())
        return false;
    if (importedToReport > 0 || duplicatesToReport > 0 || summariesToReport > 0)
        return false;
    for (int i = 0; i < connections.getCount(); ++i)
    {
        if (connections[i].busy)
            return false;
    }
    // A server that is gone runs nothing of the queue any more.
    for (DatabaseVariables* writer : writers)
    {
        if (writer && serverGone.IsEmpty() && !writer->isFlushed())
            return false;
    }
    return true;
}

bool HandHistoryDatabaseImport::processEnd(SmartPointer<HandHistoryDatabaseImport>& self, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Sends the last batches and waits for their writes. A batch still gathered keeps
    // the loop going even when no write is running: the observed hands' batch waits
    // behind the played hands' one, and stopping early would drop it unreported.
    for (;;)
    {
        if (isFlushed() || connections.isEmpty())
            break;
        bool anyBusy = false;
        for (int i = 0; i < connections.getCount(); ++i)
            anyBusy = anyBusy || connections[i].busy;
        const bool gathered = serverGone.IsEmpty() &&
                              ((batches[0].count > 0 && writers[0]) || (batches[1].count > 0 && writers[1]));
        if (!anyBusy && !gathered)
            break;
        if (anyBusy)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Every hand's players are stored now: the summaries that came before some of them
    // give them their results.
    rereadSummaries();

    // The cache has caught up with every batch before the run counts as ended.
    requestBackloggedCacheUpdates();
    settleCacheUpdates(true);
    endCacheWorkers();

    if (!automatic && serverGone.IsEmpty())
    {
        for (DatabaseVariables* writer : writers)
        {
            if (writer)
                writer->submitSessions(error);
        }
    }
    for (DatabaseVariables* writer : writers)
    {
        if (!writer)
            continue;
        if (!serverGone.IsEmpty())
        {
            writer->forgetSessions();
            continue;
        }
        writer->flushHands();
        writer->flushExecute();
    }
    // Refusals of the last statements still correct the run's count.
    processConnections();

    maintenanceWanted.clear();
    // The vacuum analyses what the first cache fill left to analyse; a shorter run
    // analyses it now.
    const bool vacuums = storedInRun > kMaintenanceThreshold && writers[0] && serverGone.IsEmpty();
    if (vacuums)
        analyzeOwed.clear();
    else if (serverGone.IsEmpty())
        analyzeWhatIsOwed();
    if (deferMaintenance && vacuums)
    {
        maintenanceWanted.push_back(playedDatabase);
        if (writers[1] && observedDatabase != playedDatabase)
            maintenanceWanted.push_back(observedDatabase);
    }
    else if (vacuums)
    {
        postStatus(MSG_INFO, "Performing database maintenance...");
        writers[0]->maintainDatabase();
        if (writers[1] && observedDatabase != playedDatabase)
            writers[1]->maintainDatabase();
        postStatus(MSG_INFO, "Maintenance complete.");
    }

    DatabaseVariables::release(writers[0], self);
    DatabaseVariables::release(writers[1], self);
    writers[0] = writers[1] = nullptr;

    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        if (SiteInterface* site = sites.getInterface(i))
            site->importCompleted(playedDatabase, observedDatabase);
    }

    begun = false;
    return true;
}

std::vector<wxString> HandHistoryDatabaseImport::takeMaintenance()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<wxString> out;
    out.swap(maintenanceWanted);
    return out;
}

void HandHistoryDatabaseImport::getTournies(Array<tourney_detect_info>& out)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    Array<tourney_detect_info> copy;
    for (const tourney_detect_info& entry : detectList)
        copy.add(entry);
    out = copy;
    detectList = Array<tourney_detect_info>();
}

void HandHistoryDatabaseImport::registerForDetection(wxString tourneyNo, int siteId, wxString game, bool fromSummary)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (tourney_detect_info& entry : detectList)
    {
        if (entry.siteId == siteId && entry.tourneyNo == tourneyNo && entry.game == game)
        {
            if (fromSummary)
                entry.fromSummary = true;
            return;
        }
    }
    tourney_detect_info entry;
    entry.siteId = siteId;
    entry.tourneyNo = tourneyNo;
    entry.game = game;
    entry.fromSummary = fromSummary;
    entry.handsStored = false;
    detectList.add(entry);
}

wxString HandHistoryDatabaseImport::fmt(int value)
{
    // Every row carries several of these: written without a format or a conversion.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return qeAsciiText(digits, static_cast<size_t>(end - digits));
}

wxString HandHistoryDatabaseImport::fmt(const wxDateTime& value)
{
    // An unknown time has no text; the row builders write it as NULL.
    if (!value.IsValid())
        return wxString();
    const wxDateTime::Tm tm = value.GetTm(wxDateTime::Local);
    // "YYYY/MM/DD hh:mm:ss" written digit by digit: each hand's rows carry several.
    if (tm.year < 0 || tm.year > 9999)
        return wxString::Format("%04d/%02d/%02d %02d:%02d:%02d", tm.year, tm.mon + 1, tm.mday, tm.hour, tm.min,
                                tm.sec);
    wchar_t text[19];
    auto two = [&text](int at, int number) {
        text[at] = static_cast<wchar_t>(L'0' + number / 10 % 10);
        text[at + 1] = static_cast<wchar_t>(L'0' + number % 10);
    };
    two(0, tm.year / 100);
    two(2, tm.year % 100);
    text[4] = L'/';
    two(5, tm.mon + 1);
    text[7] = L'/';
    two(8, tm.mday);
    text[10] = L' ';
    two(11, tm.hour);
    text[13] = L':';
    two(14, tm.min);
    text[16] = L':';
    two(17, tm.sec);
    return wxString(text, 19);
}
