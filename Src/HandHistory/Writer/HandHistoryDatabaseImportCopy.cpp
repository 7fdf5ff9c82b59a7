// Writing one batch of hands: the summary rows at once inside a transaction (a refused
// row is taken out and the rest sent again), then the player statistics, combination and
// history rows, the sessions and the commit on the same connection, run by a thread of
// their own while the import goes on with the next hands.

#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "Core/HandTimeline.h"
#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/PostgresService.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

namespace
{
const char* const kComponent = "HandHistoryDatabaseImport";

// Summary COPYs refused without a row (a lost connection, a check that names no line) are
// tried this many times; after that the hands still in the batch are failed hands.
constexpr int kUnnamedFailureAttempts = 3;
// How long a server that stopped answering is waited for (a restart, a short stop) before
// it counts as gone.
constexpr int kServerWaitSeconds = 20;

// Whether a failure says the server's disk is full: every later write would fail alike.
bool diskFull(const wxString& text)
{
    return text.Contains("No space left on device") || text.Contains("could not extend file") ||
           text.Contains("disk full");
}

// The server's own words in a driver's error text: what follows its last "Reason: ".
wxString serverWords(const wxString& error)
{
    const size_t at = error.rfind("Reason: ");
    wxString words = at == wxString::npos ? error : error.Mid(at + 8);
    words.Trim(true).Trim(false);
    return words;
}

// The local installation that serves the connection's port, version -1 when none does.
PostgresService localServer(Connection& connection)
{
    const int port = connection.getPort();
    if (port <= 0 || port >= 65536)
        return PostgresService();
    PostgresService::load();
    return PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
}

// Whether the connection's server is a local one that stopped because its disk is full:
// it will not come back by waiting.
bool stoppedForFullDisk(Connection& connection)
{
    return diskFull(PostgresService::stoppedServerReason(connection.getPort()));
}

// How well a text says that the disk is full: 2 names the system's own reason, 1 says it
// in the server's words, 0 not at all.
int diskFullWords(const wxString& text)
{
    return text.Contains("No space left on device") ? 2 : diskFull(text) ? 1 : 0;
}

// Why the server is gone: the line of its own log that says so when this program runs
// it and may read the log, else the server's words in the last error. A full disk is
// named whenever any failure of the run said so (`fullFailure`): the last line of the
// log may be another connection's later failure, or the last error a restarting server's
// refusal, and neither tells the user what to mend.
wxString goneReason(Connection& connection, const wxString& lastError, const wxString& fullFailure)
{
    wxString words;
    const PostgresService service = localServer(connection);
    if (service.m_version >= 0)
        words = service.lastServerLogError();
    if (words.IsEmpty())
        words = serverWords(lastError);
    for (const wxString& other : {serverWords(lastError), serverWords(fullFailure)})
    {
        if (diskFullWords(other) > diskFullWords(words))
            words = other;
    }
    const bool full = diskFull(lastError) || diskFull(words);
    return (full ? wxString("the database server's disk is full") : wxString("the database server stopped")) +
           (words.IsEmpty() ? wxString() : " (" + words + ")");
}

wxString handNote(const wxString& handNo)
{
    return " (Hand #" + handNo + ")";
}

bool hasFirstCard(const HandHistoryDatabase::player_info& player)
{
    return !player.pocket_cards[0].IsEmpty();
}
}

void HandHistoryDatabaseImport::copyInfo(dbconn& entry, DatabaseVariables* writer, Array<copy_info>& slots, int& count)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (count <= 0 || slots.isEmpty() || !entry.current)
    {
        count = 0;
        return;
    }
    if (count > slots.getCount())
        count = slots.getCount();

    // Queued background jobs hold back while the import writes.
    SmartPointer<LoadBalancer::Job> job = LoadBalancer::sm_inst.start(1);

    const bool tournament = slots[0].tournament;
    const wxString prefix = tournament ? "tourney_" : "cash_";
    const wxString summaryStatement = "COPY " + prefix + "hand_summary FROM STDIN;";
    Connection& connection = *entry.current;

    int duplicates = 0;
    int failedRow = 0;
    int failedKind = 0;
    int unnamedFailures = 0;
    wxString failedText;
    bool sent = false;
    wxString summaryData;
    // After the last attempt every hand still in the batch fails with the reason.
    auto failRemaining = [&](const wxString& reason) {
        for (int i = 0; i < count; ++i)
        {
            copy_info& slot = slots[i];
            if (slot.excluded)
                continue;
            slot.excluded = true;
            if (!slot.tournament)
                undoSessions(writer, slot, slot.statisticsCount);
            errors.add("Hand #" + slot.hand.hand_number + " was not stored: " + reason);
        }
    };
    // Known hands never reach the COPY: a refused COPY costs the whole batch and a dead row
    // each time. The unique key still catches a hand another run stores meanwhile.
    duplicates += excludeStoredHands(connection, writer, slots, count);
    for (;;)
    {
        summaryData.Empty();
        summaryData.reserve(static_cast<size_t>(count) * 512);
        int row = 0;
        bool found = false;
        for (int i = 0; i < count; ++i)
        {
            copy_info& slot = slots[i];
            if (slot.excluded)
                continue;
            ++row;
            if (row != failedRow)
            {
                summaryData += slot.summaryRow;
                continue;
            }
            found = true;
            slot.excluded = true;
            if (!slot.tournament)
                undoSessions(writer, slot, slot.statisticsCount);
            if (failedKind == 1)
            {
                // Only a unique-key refusal means the hand is stored already.
                ++duplicates;
                completeStoredCopy(connection, writer, slot);
            }
            else
            {
                // Any other refusal of the row (bad data) fails the hand.
                errors.add(failedText + handNote(slot.hand.hand_number));
            }
        }
        // A line the server named that is no row of the batch counts as a failure
        // without a row, so that the attempts stay bounded.
        if (failedRow > 0 && !found && ++unnamedFailures >= kUnnamedFailureAttempts)
        {
            failRemaining(failedText);
            break;
        }
        failedRow = 0;
        failedKind = 0;
        if (summaryData.IsEmpty())
            break;

        wxString error;
        ConnectionErrorInfo info;
        connection.execute(connection.begin());
        if (connection.executeCopy(summaryStatement, summaryData, error, &info))
        {
            sent = true;
            break;
        }
        connection.execute(connection.rollback());
        if (info.line > 0)
        {
            failedRow = info.line;
            failedKind = info.kind;
            failedText = error;
            continue;
        }
        // A failure that names no row: the batch is sent again a few times. The run's
        // report names each hand once, so a failure that a later attempt got past is only
        // logged. A server that went away is waited for first; one that is gone for good
        // takes no more attempts.
        logMessage(kComponent, "Error: hand summaries not written: " + error);
        if (!awaitServer(connection, error))
        {
            failRemaining(serverGone);
            break;
        }
        if (++unnamedFailures < kUnnamedFailureAttempts)
            continue;
        failRemaining(error);
        break;
    }

    // Counting: what was left out for being stored already is a duplicate, what failed
    // is an error (already listed); the rest is stored once the batch is committed, since
    // a failed later write rolls the summaries back with it.
    duplicatesToReport += duplicates;
    batch_flight& inFlight = batchHands[entry.current.get()];
    inFlight = batch_flight();
    inFlight.tournament = tournament;
    inFlight.writer = writer;
    if (sent)
    {
        // The texts are made at their full length at once: they run to megabytes, and
        // growing them doubles and copies them time after time.
        size_t statisticsLength = 0, combinationsLength = 0, historiesLength = 0;
        for (int i = 0; i < count; ++i)
        {
            const copy_info& slot = slots[i];
            if (slot.excluded)
                continue;
            for (int p = 0; p < slot.statisticsCount; ++p)
                statisticsLength += slot.statisticsRows[p].length() + 16;
            for (int c = 0; c < slot.combinationCount; ++c)
                combinationsLength += slot.combinationRows[c].length();
            historiesLength += slot.historyRow.length();
        }
        wxString statistics, combinations, histories;
        statistics.reserve(statisticsLength);
        combinations.reserve(combinationsLength);
        histories.reserve(historiesLength);
        for (int i = 0; i < count; ++i)
        {
            const copy_info& slot = slots[i];
            if (slot.excluded)
                continue;
            inFlight.hands.add(slot.hand.hand_number);
            inFlight.handIds.push_back(slot.id_hand);
            // What the hand added to its sessions goes back out if the batch is rolled back.
            if (!slot.tournament)
            {
                for (int p = 0; p < slot.statisticsCount && p < slot.hand.players.getCount(); ++p)
                    inFlight.shares.emplace_back(slot.rowIds[p],
                                                 DatabaseVariables::sessionShare(slot.hand, slot.hand.players[p]));
            }
            if (slot.tournament)
            {
                for (tourney_detect_info& detect : detectList)
                {
                    if (detect.siteId == slot.hand.site_id && detect.tourneyNo == slot.hand.tourney_number &&
                        detect.game == slot.hand.game)
                        detect.handsStored = true;
                }
            }
            for (int p = 0; p < slot.statisticsCount; ++p)
            {
                // The row's first "{1}" takes its session's identifier.
                const int rowId = survivingSession(writer, slot.rowIds[p]);
                const wxString& row = slot.statisticsRows[p];
                const size_t at = row.find(L"{1}");
                if (at == wxString::npos)
                {
                    statistics += row;
                    continue;
                }
                statistics.append(row, 0, at);
                statistics += fmt(rowId);
                statistics.append(row, at + 3, wxString::npos);
            }
            for (int c = 0; c < slot.combinationCount; ++c)
                combinations += slot.combinationRows[c];
            histories += slot.historyRow;
        }
        std::vector<pending_write> writes(5);
        writes[0].statement = "COPY " + prefix + "hand_player_statistics FROM STDIN;";
        writes[0].data.swap(statistics);
        writes[1].statement = "COPY " + prefix + "hand_player_combinations FROM STDIN;";
        writes[1].data.swap(combinations);
        writes[2].statement = "COPY " + prefix + "hand_histories FROM STDIN;";
        writes[2].data.swap(histories);
        // The sessions the batch's hands changed commit or roll back with them.
        writes[3].statement = writer->takeSessionWrites(inFlight.sessions);
        writes[3].plain = !writes[3].statement.IsEmpty();
        writes[4].statement = connection.commit();
        entry.pending = Array<pending_write>();
        entry.sender = sendBatch(entry.current, std::move(writes));
        entry.busy = true;
        entry.tournament = tournament;
    }

    count = 0;
    if (automatic)
    {
        // Waits for the queued writes and the cache update of this batch. They are
        // looked at every millisecond: while playing, the hand's statistics wait on this.
        for (;;)
        {
            processConnections();
            bool anyBusy = false;
            for (int i = 0; i < connections.getCount(); ++i)
                anyBusy = anyBusy || connections[i].busy;
            if (!anyBusy)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (sent)
    {
        wxString scratch;
        writer->submitSessions(scratch);
    }
}

std::shared_ptr<HandHistoryDatabaseImport::batch_sender>
HandHistoryDatabaseImport::sendBatch(SmartPointer<Connection> connection, std::vector<pending_write> writes)
{
    auto sender = std::make_shared<batch_sender>();
    batch_sender* state = sender.get();
    state->thread = std::thread([state, connection, writes = std::move(writes)]() {
        const wxString commit = connection->commit();
        for (const pending_write& write : writes)
        {
            // An empty COPY is never sent, nor an empty statement; the commit always is.
            wxString error;
            bool ran = true;
            if (write.plain || write.statement == commit)
                ran = static_cast<bool>(connection->execute(write.statement, error, nullptr));
            else if (!write.data.IsEmpty())
                ran = static_cast<bool>(connection->executeCopy(write.statement, write.data, error, nullptr));
            if (!ran)
            {
                state->ok = false;
                state->error = error.IsEmpty() ? "Unable to execute query: " + write.statement.Left(64) : error;
                break;
            }
        }
        state->done.store(true);
        HandTimeline::mark("committed");
        signalProgress();
    });
    return sender;
}

bool HandHistoryDatabaseImport::startPendingWrite(dbconn& entry)
{
    while (!entry.pending.isEmpty())
    {
        const pending_write write = entry.pending[0];
        entry.pending.removeAt(0);
        if (write.plain || write.statement == entry.current->commit())
        {
            entry.current->executeNoResults(write.statement);
            return true;
        }
        // Anything else is an empty COPY: it is never sent.
        if (!write.data.IsEmpty())
        {
            entry.current->executeCopyNoResults(write.statement, write.data);
            return true;
        }
    }
    return false;
}

int HandHistoryDatabaseImport::batchCommitState(Connection& connection, const batch_flight& flight, wxString& error)
{
    if (flight.handIds.empty())
        return 0;
    wxString ids;
    for (int id : flight.handIds)
        ids += (ids.IsEmpty() ? "" : ",") + fmt(id);
    const wxString kind = flight.tournament ? "tourney" : "cash";
    // One transaction wrote every row of the batch, so its hands are all there or none.
    SmartPointer<ResultSet> found = connection.execute(
        "SELECT count(*) FROM " + kind + "_hand_summary WHERE id_hand IN (" + ids + ");", error, nullptr);
    if (!found || !found->next())
        return -1;
    return found->getInt(0) > 0 ? 1 : 0;
}

void HandHistoryDatabaseImport::noteDiskFull(const wxString& failure)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (diskFullWords(failure) > diskFullWords(diskFullFailure))
        diskFullFailure = failure;
}

void HandHistoryDatabaseImport::batchRolledBack(dbconn& entry, const wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    noteDiskFull(error);
    if (entry.current)
        entry.current->execute(entry.current->rollback());
    auto found = entry.current ? batchHands.find(entry.current.get()) : batchHands.end();
    if (found == batchHands.end() || found->second.hands.isEmpty())
    {
        if (found != batchHands.end())
        {
            if (found->second.writer)
                found->second.writer->sessionWritesRolledBack(found->second.sessions, found->second.shares);
            batchHands.erase(found);
        }
        errors.add(error);
        return;
    }
    // A lost connection may have taken only the answer to the commit: the database
    // says whether the batch is stored.
    wxString checkError;
    int committed = batchCommitState(*entry.current, found->second, checkError);
    // A server that cannot be asked is waited for; once it answers, it is asked again.
    if (committed < 0 && awaitServer(*entry.current, checkError))
        committed = batchCommitState(*entry.current, found->second, checkError);
    // A full disk fails every batch alike: the run stops sending.
    if (committed == 0 && diskFull(error))
        awaitServer(*entry.current, error);
    if (committed == 1)
    {
        logMessage(kComponent, "The batch was committed, though its last answer was lost: " + error);
        batchCommitted(entry);
        return;
    }
    // The rollback took the batch's summaries back too: each of its hands, not yet
    // counted as stored, becomes a failed hand with the reason, and what the hands added
    // to their sessions comes out again.
    const batch_flight flight = found->second;
    batchHands.erase(found);
    if (flight.writer)
        flight.writer->sessionWritesRolledBack(flight.sessions, flight.shares);
    const wxString state = committed == 0 ? wxString("was not stored, its batch was rolled back: ")
                                          : wxString("may not have been stored (the database could not be asked: " +
                                                     checkError + "): ");
    for (int i = 0; i < flight.hands.getCount(); ++i)
    {
        errors.add("Hand #" + flight.hands[i] + " " + state + error);
        handsTakenBack.insert(flight.hands[i]);
    }
}

bool HandHistoryDatabaseImport::awaitServer(Connection& connection, const wxString& failure)
{
    if (!serverGone.IsEmpty())
        return false;
    noteDiskFull(failure);
    wxString last = failure;
    if (!diskFull(failure))
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kServerWaitSeconds);
        for (;;)
        {
            // The driver brings a lost connection back on its own once the server answers.
            wxString error;
            if (connection.execute("SELECT 1;", error, nullptr))
                return true;
            last = error.IsEmpty() ? last : error;
            noteDiskFull(error);
            if (diskFull(error) || stoppedForFullDisk(connection) || std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    serverGone = goneReason(connection, last, diskFullFailure);
    logMessage(kComponent, "Error: the import stops sending: " + serverGone);
    return false;
}

void HandHistoryDatabaseImport::batchCommitted(dbconn& entry)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto found = entry.current ? batchHands.find(entry.current.get()) : batchHands.end();
    if (found == batchHands.end())
        return;
    const int stored = found->second.hands.getCount();
    batchHands.erase(found);
    importedToReport += stored;
    storedInRun += stored;
}

void HandHistoryDatabaseImport::takeBackStoredHand(const wxString& handNo)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A hand is taken back once, however many of its writes failed.
    if (!handNo.IsEmpty() && !handsTakenBack.insert(handNo).second)
        return;
    // A hand whose batch is still being written is simply not counted when it commits.
    for (auto& [connection, flight] : batchHands)
    {
        (void)connection;
        Array<wxString>& hands = flight.hands;
        for (int i = 0; i < hands.getCount(); ++i)
        {
            if (hands[i] == handNo)
            {
                hands.removeAt(i);
                return;
            }
        }
    }
    if (importedToReport > 0)
        --importedToReport;
    if (storedInRun > 0)
        --storedInRun;
}

int HandHistoryDatabaseImport::excludeStoredHands(Connection& connection, DatabaseVariables* writer,
                                                  Array<copy_info>& slots, int count)
{
    std::map<wxString, std::vector<int>> byNumber;
    wxString numbers;
    for (int i = 0; i < count; ++i)
    {
        const copy_info& slot = slots[i];
        if (slot.excluded || slot.hand.hand_number.IsEmpty())
            continue;
        std::vector<int>& same = byNumber[slot.hand.hand_number];
        if (same.empty())
            numbers += (numbers.IsEmpty() ? "E'" : ",E'") + vnxSqlSafe(slot.hand.hand_number) + "'";
        same.push_back(i);
    }
    if (byNumber.empty())
        return 0;
    const wxString kind = slots[0].tournament ? "tourney" : "cash";
    wxString error;
    // The stored copies' ids and hole-card counts come with them, so that completing them
    // costs no look-up of its own.
    SmartPointer<ResultSet> stored = connection.execute(
        "SELECT s.id_site, s.hand_no, s.id_hand, (SELECT count(*) FROM " + kind +
            "_hand_player_statistics p WHERE p.id_hand = s.id_hand AND p.id_holecard <> 0) FROM " + kind +
            "_hand_summary s WHERE s.hand_no IN (" + numbers + ");",
        error, nullptr);
    if (!stored)
    {
        // The COPY's own refusals still sort the batch out.
        logMessage(kComponent, "Stored hands not looked up: " + error);
        return 0;
    }
    int excluded = 0;
    while (stored->next())
    {
        const int site = stored->getInt(0);
        auto found = byNumber.find(stored->getString(1));
        if (found == byNumber.end())
            continue;
        for (int i : found->second)
        {
            copy_info& slot = slots[i];
            if (slot.excluded || slot.hand.site_id != site)
                continue;
            slot.excluded = true;
            if (!slot.tournament)
                undoSessions(writer, slot, slot.statisticsCount);
            completeStoredCopy(connection, writer, slot.hand, stored->getInt(2), stored->getInt(3), false);
            ++excluded;
        }
    }
    // More of the run's hands are likely stored too: they are looked up before their rows
    // are built.
    if (excluded > 0)
    {
        for (int target = 0; target < 2; ++target)
        {
            if (writers[target] == writer)
                lookUpStored[target] = true;
        }
    }
    return excluded;
}

bool HandHistoryDatabaseImport::findStoredHand(Connection& connection, const HandHistoryDatabase::hand_info& hand,
                                               bool tournament, int& storedId, int& storedCards)
{
    const wxString kind = tournament ? "tourney" : "cash";
    wxString error;
    SmartPointer<ResultSet> stored = connection.execute(
        "SELECT s.id_hand, (SELECT count(*) FROM " + kind +
            "_hand_player_statistics p WHERE p.id_hand = s.id_hand AND p.id_holecard <> 0) FROM " + kind +
            "_hand_summary s WHERE s.hand_no = E'" + vnxSqlSafe(hand.hand_number) + "' AND s.id_site = " +
            fmt(hand.site_id) + ";",
        error, nullptr);
    if (!stored)
    {
        logMessage(kComponent, "Stored hand not looked up: " + error);
        return false;
    }
    storedId = 0;
    storedCards = 0;
    if (stored->next())
    {
        storedId = stored->getInt(0);
        storedCards = stored->getInt(1);
    }
    return true;
}

void HandHistoryDatabaseImport::completeStoredCopy(Connection& connection, DatabaseVariables* writer,
                                                   const copy_info& slot)
{
    int storedId = 0;
    int storedCards = 0;
    if (findStoredHand(connection, slot.hand, slot.hand.table_type == "Tournament", storedId, storedCards) &&
        storedId > 0)
        completeStoredCopy(connection, writer, slot.hand, storedId, storedCards, true);
}

void HandHistoryDatabaseImport::completeStoredCopy(Connection& connection, DatabaseVariables* writer,
                                                   const HandHistoryDatabase::hand_info& hand, int storedId,
                                                   int storedCards, bool afterRollback)
{
    const wxString kind = hand.table_type == "Tournament" ? "tourney" : "cash";
    const int known = storedCards;
    int withCards = 0;
    for (int p = 0; p < hand.players.getCount(); ++p)
        withCards += hasFirstCard(hand.players[p]) ? 1 : 0;
    if (withCards <= known)
        return;

    SmartPointer<ResultSet> rows = connection.execute(wxString::Format(
        "SELECT id_holecard, id_player FROM %s_hand_player_statistics WHERE id_hand=%d;", kind, storedId));
    if (!rows)
        return;
    using L = LookupManager;
    const bool omaha = hand.game.Lower().Contains("omaha");
    const wxString table = kind + "_hand_player_statistics";
    wxString updates;
    while (rows->next())
    {
        if (rows->getInt(0) != 0)
            continue;
        const int id_player = rows->getInt(1);
        for (int p = 0; p < hand.players.getCount(); ++p)
        {
            const HandHistoryDatabase::player_info& player = hand.players[p];
            if (!hasFirstCard(player) ||
                writer->getPlayerID(player.name, hand.site_id, false, player.is_hero, false) != id_player)
                continue;
            const wxString* hole = player.pocket_cards;
            if (omaha)
            {
                const int quad = L::getCardQuadIndex(L::makeCardQuad(hole[0], hole[1], hole[2], hole[3]));
                updates += wxString::Format("UPDATE %s SET id_holecard=%d WHERE id_hand=%d AND id_player=%d;", table,
                                            quad, storedId, id_player);
                updates += wxString::Format(
                    "UPDATE %s SET holecard_1=%d, holecard_2=%d, holecard_3=%d, holecard_4=%d WHERE id_hand=%d AND "
                    "id_player=%d;",
                    table, L::getCardIndex(hole[0]), L::getCardIndex(hole[1]), L::getCardIndex(hole[2]),
                    L::getCardIndex(hole[3]), storedId, id_player);
            }
            else
            {
                updates += wxString::Format("UPDATE %s SET id_holecard=%d WHERE id_hand=%d AND id_player=%d;", table,
                                            L::getCardPairIndex(hole[0], hole[1]), storedId, id_player);
                updates += wxString::Format(
                    "UPDATE %s SET holecard_1=%d, holecard_2=%d WHERE id_hand=%d AND id_player=%d;", table,
                    L::getCardIndex(hole[0]), L::getCardIndex(hole[1]), storedId, id_player);
            }
        }
    }
    if (updates.IsEmpty())
        return;
    // The updates get a transaction of their own (after a refused COPY, once the batch's
    // has been rolled back). Their failures are not reported: the stored copy stays as it was.
    const bool transactions = connection.transactions();
    const wxString text = transactions ? (afterRollback ? connection.rollback() : wxString()) + connection.begin() +
                                             updates + connection.commit()
                                       : updates;
    wxString error;
    if (!connection.execute(text, error, nullptr) && transactions)
        connection.execute(connection.rollback());
}
