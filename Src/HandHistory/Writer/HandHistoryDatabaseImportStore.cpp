// Storing one hand (its identifiers resolved, its rows built into a slot of the target's
// batch, the batch written when full, on a change of game type or, while playing, at
// once) and storing one tournament summary.

#include "Core/Settings/ImportOptions.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

using HD = HandHistoryDatabase;
using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

namespace
{
// Rows of a slot: room for a full ten-seat table, more when a table has more seats.
constexpr int kSlotPlayers = 10;
// Standalone summaries gathered into one transaction: as many as a manual batch of hands.
constexpr int kSummaryBatch = 500;

// Whether the statistics cache of the game type had caught up with the stored hands.
bool cacheComplete(const SmartPointer<Connection>& connection, bool tournament)
{
    return StatManager::inst()->cacheComplete(connection, tournament);
}

void ensureRows(HandHistoryDatabaseImport::copy_info& slot, int players)
{
    const int wanted = players > kSlotPlayers ? players : kSlotPlayers;
    if (slot.statisticsRows.getCount() < wanted)
        slot.statisticsRows.allocate(wanted, wanted);
    if (slot.combinationRows.getCount() < wanted)
        slot.combinationRows.allocate(wanted, wanted);
    if (slot.rowIds.getCount() < wanted)
        slot.rowIds.allocate(wanted, wanted);
}
}

void HandHistoryDatabaseImport::undoSessions(DatabaseVariables* writer, const copy_info& slot, int players)
{
    if (!writer)
        return;
    for (int p = 0; p < players && p < slot.hand.players.getCount() && p < slot.rowIds.getCount(); ++p)
        writer->processSessionUndo(slot.rowIds[p], slot.hand, slot.hand.players[p]);
}

int HandHistoryDatabaseImport::survivingSession(DatabaseVariables* writer, int rowId)
{
    if (!writer)
        return rowId;
    for (const std::pair<int, int>& merged : writer->mergedSessions)
    {
        if (merged.first == rowId)
            return merged.second;
    }
    return rowId;
}

int HandHistoryDatabaseImport::process(const HD::hand_info& hand, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A cache rebuild would miss, or count twice, a hand stored while it runs.
    std::shared_lock<std::shared_mutex> noRebuild(StatManager::cacheStoreGuard());
    if (!hand.should_import)
        return 8;
    // Nothing more goes to a server that is gone; the stop says what was not stored.
    if (!serverGone.IsEmpty())
        return 1;
    const bool tournament = hand.table_type == "Tournament";
    // The summaries read before this hand are stored before anything of it, as they were
    // when each summary was written on its own: the hand's rows (on other connections)
    // and the statistics cache after them see their tournaments.
    if (summariesGathered)
    {
        summariesGathered = false;
        for (int w = 0; w < 2; ++w)
        {
            if (writers[w] && (w == 0 || writers[w] != writers[0]))
                writers[w]->flushExecute();
        }
    }

    int target = 0;
    if (hand.observed)
    {
        // Watched hands are left out while playing unless the user wants them.
        if (automatic && !ImportOptions::importObservedHands())
            return 1;
        if (writers[1] != writers[0])
            target = 1;
    }
    DatabaseVariables* writer = writers[target];
    if (!writer || connections.isEmpty())
    {
        error = "The import has not begun";
        return 3;
    }
    // Statements the writer queues for this hand are tagged with it, so that a refused
    // one fails this hand.
    DatabaseVariables::QueueOwner owner(this, hand.hand_number);

    std::atomic<int32_t>& counter = tournament ? writer->nextTourneyHandId : writer->nextCashHandId;
    currentHandId = counter.fetch_add(1);

    const int id_limit = writer->getLimitID(hand.limit, tournament, hand);
    const int id_table = writer->getTableID(hand.table_name, hand);
    if (id_limit < 0)
    {
        errors.add("Invalid limit (" + hand.limit + ") for hand #" + hand.hand_number);
        return 3;
    }

    int id_tourney = 0;
    if (tournament)
    {
        HD::tourney_summary_info summary;
        if (builder)
            builder->copyTourneySummaryInfo(summary);
        if (!writer->processTourney(hand.tourney_number, &id_tourney, hand, error, summary))
        {
            errors.add(error);
            return 3;
        }
    }

    // A file imported again: a known hand is counted and its stored copy completed here,
    // before its sessions are touched and its rows built only to be left out of the COPY.
    // Errors above stay what they were; the COPY's own look-up and unique key still catch
    // what this misses (a hand stored by another run meanwhile, or twice in one batch).
    if (!automatic && lookUpStored[target] && !hand.hand_number.IsEmpty())
    {
        const SmartPointer<Connection> connection = writer->getConnection();
        int storedId = 0;
        int storedCards = 0;
        if (connection && findStoredHand(*connection, hand, tournament, storedId, storedCards) && storedId > 0)
        {
            completeStoredCopy(*connection, writer, hand, storedId, storedCards, false);
            ++duplicatesToReport;
            if (tournament)
                registerForDetection(hand.tourney_number, hand.site_id, hand.game, false);
            // Taken as any hand handed over: its outcome, a duplicate, comes with the results.
            return 2;
        }
        lookUpStored[target] = false;
    }

    batch_info& batch = batches[target];
    if (batch.count > 0 && (batch.count >= batch.slots.getCount() || batch.tournament != tournament))
        writeBatch(target);
    batch.tournament = tournament;
    if (batch.slots.isEmpty())
    {
        error = "The import has not begun";
        return 3;
    }

    copy_info& slot = batch.slots[batch.count];
    slot.id_hand = currentHandId;
    HD::copyHandInfo(hand, slot.hand);
    slot.excluded = false;
    slot.statisticsCount = 0;
    slot.combinationCount = 0;
    slot.tournament = tournament;
    slot.summaryRow.Empty();
    slot.historyRow.Empty();
    ensureRows(slot, hand.players.getCount());

    db_ho_hand_summary summaryRecord;
    populateStruct(id_table, id_limit, id_tourney, hand, summaryRecord, writer);

    std::vector<int> playerIds;
    playerIds.reserve(static_cast<size_t>(hand.players.getCount()));
    for (int p = 0; p < hand.players.getCount(); ++p)
    {
        const HD::player_info& player = hand.players[p];
        const int id_player =
            writer->getPlayerID(player.name, hand.site_id, false, player.is_hero, player.anonymous);
        if (id_player == DatabaseVariables::kPlayerNotStored)
        {
            // No row may name a player that is not stored: the hand fails, and the next
            // import stores it.
            errors.add("Hand #" + hand.hand_number + " was not stored: " + DatabaseVariables::playerError());
            if (!tournament)
                undoSessions(writer, slot, slot.statisticsCount);
            slot.statisticsCount = 0;
            slot.combinationCount = 0;
            return 3;
        }
        for (size_t earlier = 0; earlier < playerIds.size(); ++earlier)
        {
            if (playerIds[earlier] != id_player)
                continue;
            errors.add(wxString::Format("Cannot import hand #%s due to players '%s' and '%s' aliased together",
                                        hand.hand_number, hand.players[static_cast<int>(earlier)].name,
                                        player.name));
            // A refused hand leaves nothing in the sessions.
            if (!tournament)
                undoSessions(writer, slot, slot.statisticsCount);
            slot.statisticsCount = 0;
            slot.combinationCount = 0;
            return 3;
        }
        playerIds.push_back(id_player);

        int rowId = id_tourney;
        double rate = 0;
        if (!tournament)
        {
            DatabaseVariables::session_out_t session;
            wxString sessionError;
            if (!writer->processSession(session, id_player, id_table, id_limit, hand, player, sessionError) &&
                session.lookupFailed)
            {
                errors.add("Hand #" + hand.hand_number + " was not stored: " + sessionError);
                undoSessions(writer, slot, slot.statisticsCount);
                slot.statisticsCount = 0;
                slot.combinationCount = 0;
                return 3;
            }
            rowId = session.id_session;
            rate = session.val_curr_conv;
        }

        db_ho_hand_player_detail detail;
        populateStruct(id_player, hand, player, detail, writer);
        db_ho_hand_player_statistics statistics;
        populateStruct(id_limit, id_player, rowId, hand, rate, player, statistics, detail, writer);
        slot.rowIds[slot.statisticsCount] = rowId;
        slot.statisticsRows[slot.statisticsCount] =
            tournament ? generateSqlTourney(statistics, detail) : generateSqlCash(statistics, detail);
        ++slot.statisticsCount;

        if (!player.pocket_cards[0].IsEmpty() && !hand.board.flop1.IsEmpty())
        {
            db_ho_hand_player_combinations combinations;
            populateStruct(id_player, hand, player, combinations);
            slot.combinationRows[slot.combinationCount] = generateSQL(combinations, false);
            ++slot.combinationCount;
        }
    }

    slot.summaryRow = generateSQL(summaryRecord, tournament);
    // The builder keeps the hand's text in COPY form already.
    if (!hand.history_text.IsEmpty() && (target == 0 || ImportOptions::importObservedHandsText()))
        slot.historyRow = fmt(currentHandId) + "\t" + hand.history_text + "\n";
    ++batch.count;

    if (!automatic)
    {
        if (tournament)
            registerForDetection(hand.tourney_number, hand.site_id, hand.game, false);
        return 2;
    }

    dbconn& entry = connections[findEmptyConnection(false)];
    entry.current = target == 0 ? entry.played : entry.observed;
    const wxString database = entry.current->getDatabaseName();
    bool complete = false;
    bool known = false;
    for (const cache_state& state : cacheStates)
    {
        if (state.database == database && state.tournament == tournament)
        {
            complete = state.complete;
            known = true;
            break;
        }
    }
    if (!known)
    {
        cache_state state;
        state.database = database;
        state.tournament = tournament;
        state.complete = cacheComplete(entry.current, tournament);
        complete = state.complete;
        cacheStates.add(state);
    }
    copyInfo(entry, writer, batch.slots, batch.count);
    wxString scratch;
    writer->submitSessions(scratch);
    if (duplicatesToReport == 0 && complete)
    {
        writer->flushHands();
        writer->flushExecute();
        if (!StatManager::inst()->cacheUpdate(entry.current, tournament, scratch))
        {
            cacheUpdateFailed = true;
            return 9;
        }
    }
    if (tournament)
        registerForDetection(hand.tourney_number, hand.site_id, hand.game, false);
    return 2;
}

void HandHistoryDatabaseImport::submitSummaryBatches()
{
    for (int w = 0; w < 2; ++w)
    {
        DatabaseVariables* writer = writers[w];
        if (writer && (w == 0 || writer != writers[0]))
            writer->submitSummaryBatch();
    }
}

void HandHistoryDatabaseImport::writeBatch(int target)
{
    batch_info& batch = batches[target];
    dbconn& entry = connections[findEmptyConnection(false)];
    entry.current = target == 0 ? entry.played : entry.observed;
    copyInfo(entry, writers[target], batch.slots, batch.count);
}

int HandHistoryDatabaseImport::process(const HD::tourney_summary_info& summary, const HD::hand_info& hand,
                                       const wxString& text, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    DatabaseVariables* writer = writers[0];
    if (!writer)
    {
        error = "The import has not begun";
        return 3;
    }

    if (summary.places.isEmpty() || !hand.hand_number.IsEmpty())
    {
        // A summary found inside a hand history: its players must exist first.
        for (int p = 0; p < hand.players.getCount(); ++p)
            writer->getPlayerID(hand.players[p].name, hand.site_id, false, hand.players[p].is_hero, false);
        const int merged = writer->processTourneySummary(summary, hand, false, wxString(), error);
        return merged == 2 || merged == 6 ? 1 : 3;
    }

    // Only texts the site wants kept, and our own exports, are stored with the summary.
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(hand.site_id);
    const bool keepText = (site && site->keepTourneySummaryText()) || text.StartsWith("Velvane");
    int result = 0;
    {
        // The summary's statements join the writer's summary batch, which commits as one
        // transaction; a refused batch comes back to this run with its tournament numbers.
        // Only a numbered summary's statements are gathered (and named) so: a failure of
        // any other is none of a hand's.
        DatabaseVariables::QueueOwner owner(summary.tourney_number.IsEmpty() ? nullptr : this, wxString());
        DatabaseVariables::SummaryBatchScope batch(writer);
        result = writer->processTourneySummary(summary, hand, true, keepText ? text : wxString(), error);
    }
    summariesGathered = true;
    if (writer->summaryBatchCount() >= kSummaryBatch)
        writer->submitSummaryBatch();
    if (result == 2)
    {
        if (writer->tournamentDetectPostSummary)
            registerForDetection(summary.tourney_number, summary.site_id, summary.game, true);
        ++summariesToReport;
        return 7;
    }
    if (result == 6)
    {
        ++duplicatesToReport;
        return 6;
    }
    if (result == 4)
    {
        summaryRetries.add(error);
        return 4;
    }
    summaryErrors.add(error);
    return result;
}
