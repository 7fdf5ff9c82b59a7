// Step 400025: the flop donk-bet columns of both player statistics tables, filled by
// parsing every stored hand again. The parsing runs on pool tasks; every statement stays
// on the migrating connection, inside the step's one transaction.
//
// A database holds two or three donk-bet rows per hand, so a step over a large database
// sends hundreds of thousands of UPDATEs. Waiting for each one's answer before sending the
// next left the connection idle most of the time; a task's UPDATEs are therefore streamed
// in libpq's pipeline mode, as one prepared statement bound once per row, and their
// answers read afterwards in the order they were sent.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <mutex>
#include <string>

#include "Core/Log.h"
#include "Core/Platform/Threads.h"
#include "Core/Profiler.h"
#include "Core/TextEscapes.h"
#include "Core/ThreadPool.h"
#include "Database/PostgresUpdateHooks.h"
#include "Database/PostgresUpdateSteps.h"
#include "Database/PostgresUpdateStepsInternal.h"

namespace
{
std::mutex g_parseLock;
PostgresUpdateHooks::ParseHandFn g_parseHand;
std::atomic<unsigned> g_hardwareThreads{0};

// The supervisor's wake-up. Shared with the tasks, so that a task still running when
// the supervisor has gone signals an object that still exists.
// The count of signals lets the supervisor tell that a task ended while it was streaming
// rather than waiting: it then looks at the slots again at once instead of sleeping.
struct WakeUp
{
    std::mutex mutex;
    std::condition_variable condition;
    std::uint64_t signals = 0;
};

// A stored hand as the batch query returns it. The text stays in the server's bytes until
// the task reads it, so that the decoding runs on the pool rather than on the thread
// that feeds the connection.
struct HandRow
{
    int id = 0;
    std::string text;
};

// The stored bytes as text: UTF-8 as written, else as the result sets read any value
// that is not UTF-8.
wxString handText(const std::string& bytes)
{
    if (bytes.empty())
        return wxString();
    wxString text = wxString::FromUTF8(bytes.c_str(), bytes.size());
    if (text.empty())
        text = wxString(bytes.c_str(), wxConvLibc);
    if (text.empty())
        text = wxString(bytes.c_str(), wxConvISO8859_1);
    return text;
}

// One player's donk-bet values, the parameters of one UPDATE.
struct DonkUpdate
{
    int hand = 0;
    char donk = 'f';
    char chance = 'f';
    char defence = 'f';
    char action = 'N';
    std::string name; // lower case, UTF-8, as player_name_search holds it
};

// The UPDATE as one statement text with its values written in, the form its error line
// shows. Only a failed UPDATE is written out this way.
wxString updateText(const wxString& kind, const DonkUpdate& update)
{
    return wxString::Format("UPDATE %s_hand_player_statistics t SET flg_f_donk='%c', flg_f_donk_opp='%c', "
                            "flg_f_donk_def_opp='%c', enum_f_donk_action='%c' FROM player p WHERE "
                            "p.id_player=t.id_player AND p.player_name_search=E'%s' AND t.id_hand=%i",
                            kind, update.donk, update.chance, update.defence, update.action,
                            vnxSqlSafe(wxString::FromUTF8(update.name)), update.hand);
}

// The same UPDATE with its values as parameters: flags, letter, name, hand id.
std::string updateTemplate(const wxString& kind)
{
    return (wxString::Format("UPDATE %s_hand_player_statistics t SET flg_f_donk=$1, flg_f_donk_opp=$2, "
                             "flg_f_donk_def_opp=$3, enum_f_donk_action=$4 FROM player p WHERE "
                             "p.id_player=t.id_player AND p.player_name_search=$5 AND t.id_hand=$6",
                             kind))
        .utf8_string();
}

// How many UPDATEs go out before their answers are read. libpq blocks while it writes,
// and the server stops reading while its answers are not taken, so the stream is cut
// into parts whose answers fit the socket's buffers; a task of 100 hands seldom needs
// more than one part.
constexpr size_t kStreamPart = 500;

// The next answer of the pipeline: one per statement sent, then the Sync's. libpq ends
// each statement's answers with an empty result; two in a row mean nothing more will
// come (the connection failed), and give null.
PGresult* nextAnswer(PGconn* conn)
{
    for (int empty = 0; empty < 2; ++empty)
        if (PGresult* result = PQgetResult(conn))
            return result;
    return nullptr;
}

// The UPDATEs of one kind as a stream on the migrating connection. The statement is
// prepared once under a name of its own, so that the server plans it once for the whole
// step rather than once per task. A prepared statement outlives the transaction: one
// left behind by a step that failed is dropped before it is prepared again, and a step
// that succeeds drops its own.
class UpdateStream
{
public:
    UpdateStream(PostgresConnection& connection, const wxString& kind)
        : m_connection(connection)
        , m_kind(kind)
        , m_name(("vn_donk_update_" + kind).utf8_string())
        , m_sql(updateTemplate(kind))
    {
    }

    bool prepare(wxString& error)
    {
        SmartPointer<ResultSet> left = m_connection.execute(
            "SELECT 1 FROM pg_prepared_statements WHERE name = '" + wxString::FromUTF8(m_name) + "'", error,
            nullptr);
        if (!left)
            return false;
        if (left->getRowCount() > 0 && !m_connection.execute("DEALLOCATE " + wxString::FromUTF8(m_name), error, nullptr))
            return false;
        PGconn* conn = m_connection.handle();
        PGresult* result = PQprepare(conn, m_name.c_str(), m_sql.c_str(), 6, nullptr);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
        {
            error = result ? PostgresConnection::errQueryExecute(result, sqlText()) : lost(sqlText());
            if (result)
                PQclear(result);
            return false;
        }
        PQclear(result);
        return true;
    }

    // Drops the prepared statement after the last batch.
    bool release(wxString& error)
    {
        return m_connection.execute("DEALLOCATE " + wxString::FromUTF8(m_name), error, nullptr) != nullptr;
    }

    // The task's UPDATEs, in order, in the connection's open transaction. At the first
    // that fails, error holds its text (logged as any failed statement is) and nothing
    // after it takes effect: the server skips the rest of the part, and no later part is
    // sent.
    bool send(const std::vector<DonkUpdate>& updates, wxString& error)
    {
        error.clear();
        if (updates.empty())
            return true;
        PGconn* conn = m_connection.handle();
        if (!PQenterPipelineMode(conn))
        {
            error = lost(sqlText());
            return false;
        }
        bool ok = true;
        for (size_t begin = 0; ok && begin < updates.size(); begin += kStreamPart)
        {
            const size_t end = std::min(updates.size(), begin + kStreamPart);
            size_t sent = begin;
            for (; sent < end; ++sent)
            {
                const DonkUpdate& update = updates[sent];
                const char donk[2] = {update.donk, '\0'};
                const char chance[2] = {update.chance, '\0'};
                const char defence[2] = {update.defence, '\0'};
                const char action[2] = {update.action, '\0'};
                const std::string hand = std::to_string(update.hand);
                const char* values[6] = {donk, chance, defence, action, update.name.c_str(), hand.c_str()};
                if (!PQsendQueryPrepared(conn, m_name.c_str(), 6, values, nullptr, nullptr, 0))
                    break;
            }
            const bool synced = PQpipelineSync(conn) != 0;
            if (sent < end || !synced)
            {
                // libpq took no more; the step fails. What was sent is still answered and
                // read below, so that the connection leaves pipeline mode for the step's
                // ROLLBACK.
                error = lost(sent < end ? updateText(m_kind, updates[sent]) : sqlText());
                ok = false;
                if (!synced)
                    break;
            }

            // One answer per UPDATE, then the Sync's. After a failure the server answers
            // the rest of the part as skipped.
            for (size_t answer = begin;; ++answer)
            {
                PGresult* result = nextAnswer(conn);
                if (!result)
                {
                    if (ok)
                        error = lost(sqlText());
                    ok = false;
                    break;
                }
                const ExecStatusType status = PQresultStatus(result);
                if (status == PGRES_PIPELINE_SYNC)
                {
                    PQclear(result);
                    break;
                }
                if (ok && status != PGRES_COMMAND_OK)
                {
                    const wxString text = answer < end ? updateText(m_kind, updates[answer]) : sqlText();
                    error = PostgresConnection::errQueryExecute(result, text);
                    // A cancelled statement has no error text of its own, but it failed.
                    if (error.empty())
                        error = "Warning: Canceled query: " + text;
                    ok = false;
                }
                PQclear(result);
            }
        }
        if (PQstatus(conn) == CONNECTION_OK && !PQexitPipelineMode(conn) && ok)
        {
            error = lost(sqlText());
            ok = false;
        }
        return ok;
    }

private:
    wxString sqlText() const { return wxString::FromUTF8(m_sql); }

    // The error text of a statement that libpq could not hand over or answer.
    wxString lost(const wxString& sql) const
    {
        const wxString text = "Error: Unable to execute query: " + sql + "; Reason: " +
                              PostgresConnection::err(PQerrorMessage(m_connection.handle()));
        logMessage(PostgresUpdateSteps::detail::kComponent, text);
        return text;
    }

    PostgresConnection& m_connection;
    wxString m_kind;
    std::string m_name;
    std::string m_sql;
};

// The donk action letter of one player: the first flop action that is a fold, call or
// raise decides it, a fold outranking a call and a call a raise within one action.
char donkAction(const PostgresUpdateHooks::DonkPlayer& player)
{
    if (!player.donkDefence)
        return 'N';
    for (const PostgresUpdateHooks::FlopAction& action : player.flop)
    {
        if (action.folded)
            return 'F';
        if (action.called)
            return 'C';
        if (action.raised)
            return 'R';
    }
    return 'N';
}

class ThreadParser : public ThreadInterface
{
public:
    ThreadParser(std::shared_ptr<WakeUp> wakeUp, const wxString& kind, std::vector<HandRow> hands)
        : m_wakeUp(std::move(wakeUp))
        , m_kind(kind)
        , m_hands(std::move(hands))
    {
        // wxString copies share their buffers; the task keeps texts of its own.
        m_kind = wxString(m_kind.wc_str());
    }

    void entry() override
    {
        try
        {
            for (const HandRow& row : m_hands)
            {
                std::vector<PostgresUpdateHooks::DonkPlayer> players;
                if (!PostgresUpdateHooks::parseHand(handText(row.text), players))
                    continue;
                for (const PostgresUpdateHooks::DonkPlayer& player : players)
                {
                    if (!player.donkBet && !player.donkChance && !player.donkDefence)
                        continue;
                    DonkUpdate update;
                    update.hand = row.id;
                    update.donk = player.donkBet ? 't' : 'f';
                    update.chance = player.donkChance ? 't' : 'f';
                    update.defence = player.donkDefence ? 't' : 'f';
                    update.action = donkAction(player);
                    update.name = player.name.Lower().utf8_string();
                    m_updates.push_back(std::move(update));
                }
            }
        }
        catch (...)
        {
            // A batch that could not be parsed to its end updates nothing rather than
            // part of its hands.
            m_updates.clear();
        }
        m_hands.clear();
        m_hands.shrink_to_fit();
        if (m_wakeUp)
        {
            std::lock_guard<std::mutex> lock(m_wakeUp->mutex);
            ++m_wakeUp->signals;
            m_wakeUp->condition.notify_all();
        }
    }

    // Hands the updates over once the task has finished.
    std::vector<DonkUpdate> takeUpdates() { return std::move(m_updates); }

private:
    std::shared_ptr<WakeUp> m_wakeUp;
    wxString m_kind;
    std::vector<HandRow> m_hands;
    std::vector<DonkUpdate> m_updates;
};
} // namespace

PostgresUpdateHooks::ParseHandFn PostgresUpdateHooks::setParseHand(ParseHandFn fn)
{
    std::lock_guard<std::mutex> lock(g_parseLock);
    std::swap(fn, g_parseHand);
    return fn;
}

bool PostgresUpdateHooks::hasParseHand()
{
    std::lock_guard<std::mutex> lock(g_parseLock);
    return static_cast<bool>(g_parseHand);
}

bool PostgresUpdateHooks::parseHand(const wxString& text, std::vector<DonkPlayer>& players)
{
    ParseHandFn fn;
    {
        std::lock_guard<std::mutex> lock(g_parseLock);
        fn = g_parseHand;
    }
    return fn ? fn(text, players) : false;
}

int PostgresUpdateSteps::parseWorkerCount(unsigned hardwareThreads)
{
    return hardwareThreads <= 3 ? 1 : static_cast<int>(hardwareThreads) - 2;
}

unsigned PostgresUpdateSteps::setHardwareThreadsOverride(unsigned count)
{
    return g_hardwareThreads.exchange(count);
}

wxString PostgresUpdateSteps::updateFrom400025_executeUpdateStatements(PostgresConnection& connection,
                                                                      const wxString& kind)
{
    using PostgresUpdateSteps::detail::kComponent;
    int highest = 0;
    {
        wxString ignored;
        SmartPointer<ResultSet> rows =
            connection.execute(wxString::Format("SELECT MAX(id_hand) FROM %s_hand_histories;", kind), ignored,
                               nullptr);
        if (rows && rows->next())
            highest = rows->getInt(0);
    }
    if (highest > 0 && !PostgresUpdateHooks::hasParseHand())
        return "Unable to read the stored hands again: no hand-history parser is available";

    const unsigned overridden = g_hardwareThreads.load();
    const int workers =
        parseWorkerCount(overridden ? overridden : vnx::thread::getHardwareConcurrencyCount());
    logMessage(kComponent, wxString::Format("Parse Threads: %i", workers));

    wxString result;
    UpdateStream stream(connection, kind);
    if (!stream.prepare(result))
        return result;

    auto wakeUp = std::make_shared<WakeUp>();
    std::vector<SmartPointer<ThreadParser>> slots(static_cast<size_t>(workers));
    int cursor = 0;
    int running = 0;
    int handsRead = 0;
    int recordsUpdated = 0;

    // After a failure the tasks still parsing are waited for: their results are dropped,
    // but none is left running against a step that has ended.
    const auto finishAll = [&]() {
        for (SmartPointer<ThreadParser>& slot : slots)
            if (slot)
            {
                slot->wait();
                slot = SmartPointer<ThreadParser>();
            }
    };

    bool signalled = false;
    for (;;)
    {
        std::uint64_t seen = 0;
        {
            std::lock_guard<std::mutex> lock(wakeUp->mutex);
            seen = wakeUp->signals;
        }
        int harvests = 0;
        for (SmartPointer<ThreadParser>& slot : slots)
        {
            // A finished task's updates are taken first and streamed only after its slot
            // has its next batch: the server works through them while that batch is
            // parsed, instead of the worker waiting for the server.
            std::vector<DonkUpdate> harvested;
            const bool harvest = slot && slot->getState() == ThreadInterface::Finished;
            if (harvest)
            {
                harvested = slot->takeUpdates();
                slot = SmartPointer<ThreadParser>();
                --running;
                ++harvests;
            }
            if (cursor <= highest && !slot)
            {
                const wxString sql =
                    wxString::Format("SELECT id_hand, history FROM %s_hand_histories WHERE id_hand <= %i AND "
                                     "id_hand > %i",
                                     kind, cursor + 100, cursor);
                SmartPointer<ResultSet> rows = connection.execute(sql, result, nullptr);
                if (!rows)
                {
                    finishAll();
                    return result;
                }
                std::vector<HandRow> hands;
                while (rows->next())
                {
                    const char* text = rows->getRawString(1);
                    hands.push_back({rows->getInt(0), text ? std::string(text) : std::string()});
                }
                rows = SmartPointer<ResultSet>();
                const int count = static_cast<int>(hands.size());
                slot = SmartPointer<ThreadParser>(new ThreadParser(wakeUp, kind, std::move(hands)));
                ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(slot));
                handsRead += count;
                ++running;
                cursor += 100;
            }
            if (harvest)
            {
                if (!stream.send(harvested, result))
                {
                    finishAll();
                    return result;
                }
                recordsUpdated += static_cast<int>(harvested.size());
                result.clear();
            }
        }
        if (running <= 0)
        {
            if (!stream.release(result))
                return result;
            logMessage(kComponent, wxString::Format(" %s_hand_player_statistics table updated %d hands and %d player "
                                                    "hand records",
                                                    kind, handsRead, recordsUpdated));
            return wxString();
        }
        // A task signals just before the pool marks it finished. When a signal found no
        // task finished yet, the slots are looked at again after a moment rather than
        // after the full wait.
        const auto limit = std::chrono::milliseconds(signalled && harvests == 0 ? 1 : 250);
        std::unique_lock<std::mutex> lock(wakeUp->mutex);
        signalled = wakeUp->condition.wait_for(lock, limit, [&]() { return wakeUp->signals != seen; });
    }
}

namespace PostgresUpdateSteps::detail
{
bool updateFrom400025(PostgresConnection& connection, bool& rebuildCache, wxString& error)
{
    const wxString errorLine = "updateFrom400025 Error: ";
    logMessage(kComponent, "updateFrom400025 START: ");
    const double start = Profiler::time();
    if (!connection.execute(connection.begin(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    const auto fail = [&]() {
        logMessage(kComponent, errorLine + error);
        connection.execute(connection.rollback());
        return false;
    };

    std::vector<wxString> statements;
    {
        SmartPointer<ResultSet> rows = connection.execute(
            "SELECT schema_name FROM information_schema.schemata WHERE schema_name = 'pph';");
        if (rows && rows->getRowCount() > 0)
            statements = {"DROP FUNCTION IF EXISTS pph.hero_cash(integer);",
                          "DROP FUNCTION IF EXISTS pph.hero_tourney(integer);",
                          "DROP VIEW IF EXISTS pph.cash_hand_hero_statistics;",
                          "DROP VIEW IF EXISTS pph.tourney_hand_hero_statistics;"};
    }

    // Tournaments: the starting stack after the prize pool. The bounty values are carried
    // over as they are: they were stored at versions 400023 to 400025 and only this
    // step's new column is new.
    Rebuild summary;
    summary.table = "tourney_summary";
    summary.target = "temp_tourney_summary";
    summary.withoutOids = true;
    summary.added.push_back({"amt_prize_pool", "amt_starting_stack", "integer DEFAULT 0", "0"});
    if (!rebuildStatements(connection, summary, statements, error))
        return fail();
    statements.push_back("DROP TABLE tourney_summary;");
    statements.push_back("ALTER TABLE temp_tourney_summary RENAME TO tourney_summary;");
    statements.push_back("ALTER TABLE public.tourney_summary OWNER TO \"{postgresuser}\";");
    statements.push_back(
        "ALTER TABLE ONLY tourney_summary ADD CONSTRAINT tourney_summary_primary_key PRIMARY KEY(id_tourney); ");
    statements.push_back("CREATE INDEX \"tos:idx1-date_start\" ON tourney_summary USING btree (date_start); CREATE "
                         "INDEX \"tos:idx2-id_site\" ON tourney_summary USING btree (id_site); ");

    const std::vector<AddedColumn> donk = {
        {"enum_f_cbet_action", "flg_f_donk", "boolean DEFAULT false", "false"},
        {"flg_f_donk", "flg_f_donk_opp", "boolean DEFAULT false", "false"},
        {"flg_f_donk_opp", "flg_f_donk_def_opp", "boolean DEFAULT false", "false"},
        {"flg_f_donk_def_opp", "enum_f_donk_action", "character(1)", "'N'"},
    };

    // Cash statistics: the straddles, stored since step 400023, are carried over too.
    const wxString c = "cash_hand_player_statistics";
    Rebuild cash;
    cash.table = c;
    cash.target = "temp_" + c;
    cash.added = donk;
    cash.redefined["val_curr_conv"] = "numeric(12,8)";
    if (!rebuildStatements(connection, cash, statements, error))
        return fail();
    statements.push_back("DROP table " + c + ";");
    statements.push_back("ALTER TABLE temp_" + c + " RENAME TO " + c + ";");
    statements.push_back("ALTER TABLE public." + c + " OWNER TO \"{postgresuser}\";");
    for (const wxString& comment : statisticsComments(c))
        statements.push_back(comment);
    statements.push_back("ALTER TABLE ONLY " + c + " ADD CONSTRAINT " + c +
                         "_primary_key PRIMARY KEY(id_player, id_hand);");
    const std::pair<const char*, const char*> cashIndexes[] = {
        {"chps:idx1 - id_hand", "id_hand, id_player"}, {"chps:idx2-id_player", "id_player, id_limit"},
        {"chps:idx3-id_gametype", "id_gametype, id_limit"}, {"chps:idx4-id_limit", "id_limit"},
        {"chps:idx5-id_session", "id_session"}, {"chps:idx6-position", "\"position\""},
        {"chps:idx7-date_played", "date_played"}};
    for (const auto& [name, columns] : cashIndexes)
        statements.push_back("CREATE INDEX " + quoted(name) + " ON " + c + " USING btree(" + columns + ");");
    statements.push_back("ALTER TABLE " + c + " CLUSTER ON \"chps:idx2-id_player\";");

    const wxString t = "tourney_hand_player_statistics";
    Rebuild tourney;
    tourney.table = t;
    tourney.target = "temp_" + t;
    tourney.added = donk;
    tourney.withoutOids = true;
    tourney.clauses.push_back("CONSTRAINT temp_tourney_hand_player_statistics_primary_key PRIMARY KEY (id_player, "
                              "id_hand)");
    if (!rebuildStatements(connection, tourney, statements, error))
        return fail();
    statements.push_back("ALTER TABLE temp_" + t + " OWNER TO \"{postgresuser}\";");
    statements.push_back("DROP TABLE " + t + ";");
    statements.push_back("ALTER TABLE temp_" + t + " RENAME TO " + t + ";");
    for (const wxString& comment : statisticsComments(t))
        statements.push_back(comment);
    statements.push_back("CREATE INDEX \"thps:idx1-id_hand\" ON " + t + " USING btree (id_hand, id_player);");
    statements.push_back("CREATE INDEX \"thps:idx2-id_player\" ON " + t + " USING btree (id_player);");
    statements.push_back("ALTER TABLE " + t + " CLUSTER ON \"thps:idx2-id_player\";");
    statements.push_back("CREATE INDEX \"thps:idx3-id_gametype\" ON " + t + " USING btree (id_gametype);");
    statements.push_back("CREATE INDEX \"thps:idx4-id_tourney\" ON " + t + " USING btree (id_tourney);");
    statements.push_back("CREATE INDEX \"thps:idx5-position\" ON " + t + " USING btree (\"position\");");
    statements.push_back("CREATE INDEX \"thps:idx6-date_played\" ON " + t + " USING btree (date_played);");
    statements.push_back("CREATE INDEX \"thps:idx7-date_played_utc\" ON " + t +
                         " USING btree (timezone('UTC'::text, date_played));");

    for (const wxString& statement : statements)
        if (!connection.execute(withUser(statement), error, nullptr))
            return fail();

    for (const char* kind : {"cash", "tourney"})
    {
        const double noted = Profiler::time();
        const wxString batchError = PostgresUpdateSteps::updateFrom400025_executeUpdateStatements(connection, kind);
        if (!batchError.empty())
        {
            error = batchError;
            return fail();
        }
        logMessage(kComponent, wxString::Format("Upgrade execution time: %.2fs : ", Profiler::time() - noted) +
                                   (wxString(kind) == "cash" ? "Cash Update" : "Tourney Update"));
    }

    if (!connection.execute(versionStatement(400026), error, nullptr))
        return fail();
    if (!connection.execute(connection.commit(), error, nullptr))
    {
        logMessage(kComponent, errorLine + error);
        return false;
    }
    logMessage(kComponent,
               wxString::Format("Upgrade execution time: %.2fs : ", Profiler::time() - start) + "Fully Updated");
    logMessage(kComponent, "updateFrom400025 END: ");
    rebuildCache = true;
    return true;
}
}
