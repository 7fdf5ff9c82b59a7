// Step 400025: the flop donk-bet columns of both player statistics tables, filled by
// parsing every stored hand again. The parsing runs on pool tasks; every statement stays
// on the migrating connection, inside the step's one transaction.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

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
struct WakeUp
{
    std::mutex mutex;
    std::condition_variable condition;
};

struct HandRow
{
    int id = 0;
    wxString text;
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
                if (!PostgresUpdateHooks::parseHand(row.text, players))
                    continue;
                for (const PostgresUpdateHooks::DonkPlayer& player : players)
                {
                    if (!player.donkBet && !player.donkChance && !player.donkDefence)
                        continue;
                    m_statements.push_back(wxString::Format(
                        "UPDATE %s_hand_player_statistics t SET flg_f_donk='%c', flg_f_donk_opp='%c', "
                        "flg_f_donk_def_opp='%c', enum_f_donk_action='%c' FROM player p WHERE "
                        "p.id_player=t.id_player AND p.player_name_search=E'%s' AND t.id_hand=%i",
                        m_kind, player.donkBet ? 't' : 'f', player.donkChance ? 't' : 'f',
                        player.donkDefence ? 't' : 'f', donkAction(player), vnxSqlSafe(player.name.Lower()),
                        row.id));
                }
            }
        }
        catch (...)
        {
            // A batch that could not be parsed to its end updates nothing rather than
            // part of its hands.
            m_statements.clear();
        }
        m_hands.clear();
        m_hands.shrink_to_fit();
        if (m_wakeUp)
        {
            std::lock_guard<std::mutex> lock(m_wakeUp->mutex);
            m_wakeUp->condition.notify_all();
        }
    }

    const std::vector<wxString>& statements() const { return m_statements; }

private:
    std::shared_ptr<WakeUp> m_wakeUp;
    wxString m_kind;
    std::vector<HandRow> m_hands;
    std::vector<wxString> m_statements;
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

    auto wakeUp = std::make_shared<WakeUp>();
    std::vector<SmartPointer<ThreadParser>> slots(static_cast<size_t>(workers));
    int cursor = 0;
    int running = 0;
    int handsRead = 0;
    int recordsUpdated = 0;
    wxString result;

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

    for (;;)
    {
        for (SmartPointer<ThreadParser>& slot : slots)
        {
            if (slot && slot->getState() == ThreadInterface::Finished)
            {
                result.clear();
                for (const wxString& statement : slot->statements())
                    if (!connection.execute(statement, result, nullptr))
                    {
                        finishAll();
                        return result;
                    }
                recordsUpdated += static_cast<int>(slot->statements().size());
                slot = SmartPointer<ThreadParser>();
                --running;
                result.clear();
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
                    hands.push_back({rows->getInt(0), rows->getString(1)});
                rows = SmartPointer<ResultSet>();
                const int count = static_cast<int>(hands.size());
                slot = SmartPointer<ThreadParser>(new ThreadParser(wakeUp, kind, std::move(hands)));
                ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(slot));
                handsRead += count;
                ++running;
                cursor += 100;
            }
        }
        if (running <= 0)
        {
            logMessage(kComponent, wxString::Format(" %s_hand_player_statistics table updated %d hands and %d player "
                                                    "hand records",
                                                    kind, handsRead, recordsUpdated));
            return wxString();
        }
        std::unique_lock<std::mutex> lock(wakeUp->mutex);
        wakeUp->condition.wait_for(lock, std::chrono::milliseconds(250));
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
