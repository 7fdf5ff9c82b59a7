/*
 * Sums up each hand of a live table in four PostgreSQL tables, one for tables and one for players,
 * with cash and tournament play apart. A hand enters through update, which opens a transaction,
 * writes a row for each player with a known id, totals the figures over all players, writes the
 * table row last and commits. Each row takes two statements: a rotation shifts its history
 * columns, and the number of rows that touched decides between update and insert. start must have
 * bound a connection first, or hands are dropped. The mutex is recursive, so update can call the
 * other public methods while holding it.
 */
#include "Hud/LiveStatsManager.h"

#include <cfloat>

#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
const char* const kComponent = "LiveStatsManager";
const char* const kTruncate = "TRUNCATE TABLE live_cash_table, live_cash_player, live_tourney_table, live_tourney_player;";
// An update slower than this is logged.
constexpr double slowUpdateSeconds = 0.25;

// The history columns of a table row move down one hand: 9 <- 8 ... 1 <- the current.
wxString tableRotation()
{
    // Only an existing row is counted up. The insert statement does not name cnt_hands, so a new
    // row starts from the column's database default.
    wxString sets = "cnt_hands = cnt_hands + 1";
    for (const char* column : {"amt_pot", "amt_rake", "cnt_players", "cnt_saw_flop", "winner"})
    {
        // SQL evaluates the right-hand sides against the old row, so the order of the assignments
        // does not affect the result. For amt_pot the loop runs from "amt_pot_9 = amt_pot_8" down
        // to "amt_pot_2 = amt_pot_1".
        for (int i = 9; i >= 2; --i)
            sets += wxString::Format(", %s_%d = %s_%d", column, i, column, i - 1);
        sets += wxString::Format(", %s_1 = %s", column, column);
    }
    return sets;
}

wxString playerRotation()
{
    // Each piece ends in a comma, so the closing amt_won_1 assignment can be appended without a
    // separator.
    wxString sets;
    for (int i = 9; i >= 2; --i)
        sets += wxString::Format("amt_won_%d = amt_won_%d, ", i, i - 1);
    return sets + "amt_won_1 = amt_won";
}

// The six statements of one type, in the order they are prepared.
Array<wxString> statements(const wxString& type)
{
    // The type becomes part of every table and statement name: "cash" gives live_cash_table and
    // live_cash_player. The names must agree with those that updateTable and updatePlayer build
    // for EXECUTE.
    const wxString table = "live_" + type + "_table";
    const wxString player = "live_" + type + "_player";
    Array<wxString> list;
    list.add("PREPARE " + table + "_rotate (integer) AS UPDATE " + table + " SET " + tableRotation() +
             " WHERE id_live_table = $1;");
    list.add("PREPARE " + player + "_rotate (integer, integer) AS UPDATE " + player + " SET " + playerRotation() +
             " WHERE id_player = $1 AND id_live_table = $2;");
    // The update and insert statements of a table take the same eleven parameters in the same
    // order, so updateTable can build one value list for either. Change both together.
    list.add("PREPARE " + table +
             "_update (integer, numeric, numeric, numeric, numeric, numeric, numeric, numeric, integer, integer, "
             "text) AS UPDATE " +
             table +
             " SET amt_ante = $2, amt_sb = $3, amt_bb = $4, amt_avg_stack = $5, amt_min_stack = $6, amt_pot = $7, "
             "amt_rake = $8, cnt_players = $9, cnt_saw_flop = $10, winner = $11 WHERE id_live_table = $1;");
    // Like the table pair, this statement and the player insert share one parameter order: player,
    // real player, table, ante, before, stack, won.
    list.add("PREPARE " + player + "_update (integer, integer, integer, numeric, numeric, numeric, numeric) AS UPDATE " +
             player +
             " SET amt_ante = $4, amt_before = $5, amt_stack = $6, amt_won = $7 WHERE id_player = $1 AND "
             "id_player_real = $2 AND id_live_table = $3;");
    list.add("PREPARE " + table +
             "_insert (integer, numeric, numeric, numeric, numeric, numeric, numeric, numeric, integer, integer, "
             "text) AS INSERT INTO " +
             table +
             " (id_live_table, amt_ante, amt_sb, amt_bb, amt_avg_stack, amt_min_stack, amt_pot, amt_rake, "
             "cnt_players, cnt_saw_flop, winner) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11);");
    list.add("PREPARE " + player +
             "_insert (integer, integer, integer, numeric, numeric, numeric, numeric) AS INSERT INTO " + player +
             " (id_player, id_player_real, id_live_table, amt_ante, amt_before, amt_stack, amt_won) VALUES ($1, $2, "
             "$3, $4, $5, $6, $7);");
    return list;
}

// Two decimals with a full stop, whatever the locale.
wxString money(double value)
{
    // A decimal comma would split one amount into two arguments of the EXECUTE list; 1.5 must
    // arrive as 1.50.
    return wxString::FromCDouble(value, 2);
}

bool playedFlop(const HandHistoryDatabase::player_info& player)
{
    return !player.rounds_flop.isEmpty();
}
} // namespace

// Guards only the instance pointer, while m_lock guards the contents of the object. Where both are
// held, as in startup and shutdown, this one is taken first.
std::recursive_mutex LiveStatsManager::sm_instLock;
LiveStatsManager* LiveStatsManager::m_inst = nullptr;

void LiveStatsManager::startup()
{
    std::lock_guard<std::recursive_mutex> guard(sm_instLock);
    if (!m_inst)
        m_inst = new LiveStatsManager();
    // Runs for an existing instance too: it reconnects and empties the tables again, but keeps the
    // id caches and the table counter.
    m_inst->start();
}

void LiveStatsManager::shutdown()
{
    std::lock_guard<std::recursive_mutex> guard(sm_instLock);
    if (!m_inst)
        return;
    // Must come before the delete, because stop empties the tables over the connection that the
    // object still holds.
    m_inst->stop();
    delete m_inst;
    m_inst = nullptr;
}

LiveStatsManager* LiveStatsManager::inst()
{
    std::lock_guard<std::recursive_mutex> guard(sm_instLock);
    // The lock covers just the reading of the pointer. The object lives until shutdown deletes it,
    // so a caller must be done with it by then.
    return m_inst;
}

LiveStatsManager::~LiveStatsManager() = default;

SmartPointer<Connection> LiveStatsManager::connection()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_connection;
}

void LiveStatsManager::start()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    ConnectionManager* connections = ConnectionManager::inst();
    wxString error;
    const wxString database = connections->getActiveDatabase();
    SmartPointer<Connection> connection =
        database.empty() ? SmartPointer<Connection>() : connections->getConnectionWait(database, error, kComponent, false);
    // The old connection is let go before the new one is checked. After a failed start the manager
    // therefore has none, and the update methods return early.
    m_connection = SmartPointer<Connection>();
    if (!connection)
    {
        logMessage(kComponent, "(Error) Fatal: " + (error.empty() ? wxString("No active database") : error));
        return;
    }
    m_connection = connection;
    // truncate uses m_connection without a check, so it can run only after the assignment above.
    truncate();
    checkPreparedStatements();
}

void LiveStatsManager::stop()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_connection)
        return;
    truncate();
    m_connection = SmartPointer<Connection>();
}

void LiveStatsManager::truncate()
{
    wxString error;
    m_connection->execute(kTruncate, error, nullptr);
}

uint32_t LiveStatsManager::getNextTableId()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Counts up before returning, so the first number is 1 and 0 is never the first one handed
    // out. stop and start leave the counter alone; a new instance begins again.
    return ++m_lastTableId;
}

void LiveStatsManager::checkPreparedStatements()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // One group name answers for both, since the loop below prepares cash and tournament
    // statements side by side. update calls this for every hand, and the test ends the repeats
    // before any SQL text is built.
    if (!m_connection || m_connection->isPrepared("live_cash"))
        return;
    const Array<wxString> cash = statements("cash");
    const Array<wxString> tourney = statements("tourney");
    // Both lists come from the same function and have equal length, so one count serves for both.
    for (int i = 0; i < cash.getCount(); ++i)
    {
        wxString error;
        m_connection->prepare("live_cash", cash[i], error);
        error.clear();
        m_connection->prepare("live_tourney", tourney[i], error);
    }
}

// Needs a connection, which the callers have checked under m_lock. A missing result counts as a
// failure even when no error text came with it, and `rows` is written only on success.
bool LiveStatsManager::run(const wxString& sql, int* rows)
{
    wxString error;
    const SmartPointer<ResultSet> result = m_connection->execute(sql, error, nullptr);
    if (!result || !error.empty())
    {
        logMessage(kComponent, "Error: " + (error.empty() ? wxString("statement cancelled") : error));
        return false;
    }
    if (rows)
        *rows = result->getRowsAffected();
    return true;
}

void LiveStatsManager::getPlayerId(int siteId, const wxString& name, int32_t& id, int32_t& realId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The key keeps the spelling of the name while the query below lowers it, so two spellings of
    // one player take two cache entries with the same ids.
    const std::wstring key = wxString::Format("%d|%s", siteId, name).ToStdWstring();
    const auto known = m_playerIds.find(key);
    const auto knownReal = m_realPlayerIds.find(key);
    id = known == m_playerIds.end() ? 0 : known->second;
    realId = knownReal == m_realPlayerIds.end() ? 0 : knownReal->second;
    if (id != 0 || !m_connection)
        return;
    wxString error;
    // Player names come from hand histories: escaped inside their string literal.
    const SmartPointer<ResultSet> result = m_connection->execute(
        wxString::Format("SELECT id_player_alias, id_player FROM player WHERE id_site = %d AND player_name_search = E'",
                         siteId) +
            vnxSqlSafe(name.Lower()) + "'",
        error, nullptr);
    // An unknown player is not cached, so the next hand asks again and finds the player once the
    // row exists.
    if (!result || !error.empty() || !result->next())
        return;
    const int32_t alias = result->getInt(0);
    realId = result->getInt(1);
    // Without an alias the player stands for itself: alias 0 and real id 57 give 57 for both ids.
    id = alias != 0 ? alias : realId;
    m_playerIds[key] = id;
    m_realPlayerIds[key] = realId;
}

bool LiveStatsManager::updatePlayer(const wxString& type, const live_player_info_t& player)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_connection)
        return false;
    const wxString values = wxString::Format("(%d,%d,%d,", player.player, player.realPlayer,
                                             static_cast<int>(player.table)) +
                            money(player.ante) + "," + money(player.before) + "," + money(player.stack) + "," +
                            money(player.won) + ")";
    // The rotation must run before the update, as it copies the old amt_won into amt_won_1 before
    // the new value lands. It also probes for the row: 0 rows touched means the player is new at
    // this table and is inserted.
    int rows = 0;
    if (!run("EXECUTE live_" + type + "_player_rotate " +
                 wxString::Format("(%d,%d)", player.player, static_cast<int>(player.table)),
             &rows))
        return false;
    return run("EXECUTE live_" + type + (rows < 1 ? "_player_insert " : "_player_update ") + values);
}

bool LiveStatsManager::updateTable(const wxString& type, const live_table_info_t& table)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_connection)
        return false;
    // The winner's name comes from the hand history, so it is escaped like the names in
    // getPlayerId.
    const wxString values = wxString::Format("(%d,", static_cast<int>(table.table)) + money(table.ante) + "," +
                            money(table.smallBlind) + "," + money(table.bigBlind) + "," + money(table.averageStack) +
                            "," + money(table.minimumStack) + "," + money(table.pot) + "," + money(table.rake) + "," +
                            wxString::Format("%d,%d,E'", table.players, table.sawFlop) + vnxSqlSafe(table.winner) +
                            "')";
    int rows = 0;
    if (!run("EXECUTE live_" + type + "_table_rotate " + wxString::Format("(%d)", static_cast<int>(table.table)),
             &rows))
        return false;
    return run("EXECUTE live_" + type + (rows < 1 ? "_table_insert " : "_table_update ") + values);
}

void LiveStatsManager::update(uint32_t tableId, bool replayer, const HandHistoryDatabase::hand_info& hand)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_connection)
        return;
    // Taken after the lock is held, so time spent waiting for another thread does not count
    // towards the slow limit.
    const double started = Profiler::tick();
    // Done before the transaction opens, because in PostgreSQL a failed statement inside a
    // transaction blocks all later ones until the rollback.
    checkPreparedStatements();
    if (!run(m_connection->begin()))
        return;
    const wxString type = hand.table_type == "Cash" ? "cash" : "tourney";

    wxString winner;
    // Stands for "no stack above zero seen yet" and is turned into 0 when the table row is filled.
    double minimumStack = DBL_MAX;
    double maximumAnte = 0;
    int sawFlop = 0;
    double stackSum = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
    {
        const double before = static_cast<float>(player.stack);
        const double won = player.winnings;
        // The result of the hand: 30 won after putting in 12 is 18, and a fold after putting in 2
        // is -2.
        const double net = won - player.total_put_in;
        // Outside the replayer the stack is the one after the hand, so 100 with a net of 18 gives
        // 118. The casts hold both stacks to float precision.
        const double stack = replayer ? before : static_cast<double>(static_cast<float>(before + net));
        // A player left with nothing does not set the minimum but still counts in the average:
        // stacks of 118, 0 and 82 give a minimum of 82 and an average of 66.67.
        if (stack > 0 && stack < minimumStack)
            minimumStack = stack;
        if (playedFlop(player))
            ++sawFlop;
        if (player.antes_posted > maximumAnte)
            maximumAnte = player.antes_posted;
        // The first winner sets the name, and a second or later one replaces it with "[Split]".
        if (won > 0)
            winner = winner.empty() ? player.name : wxString("[Split]");
        int32_t id = 0;
        int32_t realId = 0;
        getPlayerId(hand.site_id, player.name, id, realId);
        // A player without an id gets no row, yet still counts in the stacks, the flop count and
        // the number of players.
        if (id > 0)
        {
            live_player_info_t row;
            row.player = id;
            row.realPlayer = realId;
            row.table = tableId;
            row.ante = player.antes_posted;
            row.before = before;
            row.stack = stack;
            row.won = net;
            if (!updatePlayer(type, row))
            {
                run(m_connection->rollback());
                return;
            }
        }
        stackSum += stack;
    }

    double smallAmount = 0;
    double bigAmount = 0;
    const bool noLimitOrPotLimit = hand.limit.Contains("NL") || hand.limit.Contains("PL");
    if (noLimitOrPotLimit)
    {
        LookupManager& lookups = LookupManager::sm_inst;
        if (!hand.tourney_number.empty())
        {
            const int id = lookups.getBlindId(hand.limit);
            // An unknown blind level leaves both amounts at 0, which sends the hand to the
            // fallback below.
            if (id > 0)
            {
                smallAmount = lookups.getBlindBetSmall(id);
                bigAmount = lookups.getBlindBetBig(id);
            }
        }
        else
        {
            const int id = lookups.getLimitId(hand.limit);
            if (id > 0)
            {
                smallAmount = lookups.getLimitBetSmall(id);
                bigAmount = lookups.getLimitBetBig(id);
            }
        }
    }
    // Covers limits that are neither NL nor PL and lookups that gave no big blind. The first kind
    // records bet sizes instead of blinds: a big blind of 2 becomes 2 and 4.
    if (!noLimitOrPotLimit || bigAmount < 0.001)
    {
        if (noLimitOrPotLimit)
        {
            smallAmount = hand.small_blind;
            bigAmount = hand.big_blind;
        }
        else
        {
            smallAmount = hand.big_blind;
            bigAmount = hand.big_blind * 2;
        }
    }

    live_table_info_t row;
    row.table = tableId;
    row.ante = maximumAnte;
    row.smallBlind = smallAmount;
    row.bigBlind = bigAmount;
    row.averageStack = hand.players.isEmpty() ? 0 : stackSum / hand.players.getCount();
    row.minimumStack = minimumStack == DBL_MAX ? 0 : minimumStack;
    row.pot = hand.pot;
    row.rake = hand.rake;
    row.players = hand.players.getCount();
    row.sawFlop = sawFlop;
    row.winner = winner;
    if (!updateTable(type, row))
    {
        run(m_connection->rollback());
        return;
    }
    run(m_connection->commit());
    const double elapsed = Profiler::tick() - started;
    if (elapsed > slowUpdateSeconds)
        logMessage(kComponent, "Update: " + Profiler::format(elapsed));
}
