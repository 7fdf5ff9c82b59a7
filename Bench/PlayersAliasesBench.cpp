// The alias figures of the players' dialogs, in a tracker database of their own (the
// shipped schema) on the test server:
// - the alias combo button's refresh after every import end and player change (finding
//   the active player, then the two alias queries and the other player's name), with
//   1,000,000 players, on the GUI thread as the control runs it;
// - the aliases dialog adding an alias that has 100,000 hands of his own: the pool task
//   while the benchmark thread plays the GUI thread's progress window, ticking every
//   500 ms until the task has finished (the ticks are counted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

#include <wx/filename.h>
#include <wx/frame.h>

#include "BenchToolkit.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/PostgresConnection.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Players/vnPlayerAliasComboButton.h"
#include "Gui/Players/wdAliases.h"
#include "Players/Player.h"

namespace
{
const int kPlayers = 1000000;
const int kAliasHands = 100000;
const int kMain = 3000000;
const int kBig = 3000001;

std::string databaseName()
{
    return "vn_bench_alias_" + std::to_string(getpid());
}

void dropDatabase()
{
    ConnectionManager::inst()->clearConnections(true);
    std::string reason;
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + databaseName() + " WITH (FORCE)", reason);
}

// The database, made once: 1,000,000 players ("Hero" with one alias "Zed" among them),
// and "Big" with 100,000 cash hands of his own beside "Main", who has none; the
// statistics cache built over them.
bool aliasDatabase(std::string& reason)
{
    static int state = 0;
    static std::string failure;
    if (state != 0)
    {
        reason = failure;
        return state == 1;
    }
    state = 2;
    if (!startToolkit())
    {
        failure = reason = "no display";
        return false;
    }
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty())
    {
        failure = reason = "no test PostgreSQL server: start it with vn_test_env_start (Tests/Support/test-env.sh)";
        return false;
    }
    const wxString user = wxFileName::CreateTempFileName("vn_bench_alias_user");
    wxRemoveFile(user);
    wxMkdir(user);
    Options::setUserDirectory(user);
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    const std::string host =
        DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
    wxString error;
    if (!PostgresConnection::createDatabase(wxString::FromUTF8(databaseName()), wxString::FromUTF8(host),
                                            std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()),
                                            wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")),
                                            wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")), error))
    {
        failure = reason = error.utf8_string();
        return false;
    }
    std::atexit(dropDatabase);
    Query::installHooks();
    LookupManager::installHooks();
    DatabaseBenchServer::setDatabaseEntry("AliasBench", databaseName());
    ConnectionManager::inst()->setActiveDatabaseName("AliasBench");
    StatManager::inst()->loadStats();
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait("AliasBench", error, "AliasBench", false);
    const char* const seed[] = {
        "INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, flg_tag, "
        "flg_anonymous) SELECT n, 100, 'Pl' || n, 'pl' || n, 0, 'f', 'f', 'f' FROM generate_series(1, 1000000) n;",
        "INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, flg_tag, "
        "flg_anonymous) VALUES (2000000, 100, 'Hero', 'hero', 0, 'f', 'f', 'f'), (2000001, 100, 'Zed', 'zed', "
        "2000000, 'f', 'f', 'f'), (3000000, 100, 'Main', 'main', 0, 'f', 'f', 'f'), (3000001, 100, 'Big', 'big', 0, "
        "'f', 'f', 'f');",
        "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency, amt_sb, amt_bb) VALUES (1, "
        "'NL2', 1, 'USD', 0.01, 0.02);",
        "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
        "date_imported, cnt_players, button, id_winner) SELECT h, 1, 100, 1, 1, 'B' || h, timestamp '2026-01-01' + h "
        "* interval '1 minute', timestamp '2026-06-01', 6, h % 6, 3000001 FROM generate_series(1, 100000) h;",
        "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, id_holecard, "
        "id_limit, id_session, date_played, \"position\", cnt_players, flg_vpip, flg_p_first_raise, cnt_p_raise, "
        "amt_won, amt_bet_p, flg_f_saw, flg_t_saw, flg_r_saw, flg_showdown, flg_won_hand, id_final_hand, "
        "id_final_hand_lo, holecard_1, holecard_2, holecard_3, holecard_4, id_suits) SELECT g, 1, 3000001, 3000001, "
        "g % 169, 1, g / 500, timestamp '2026-01-01' + g * interval '1 minute', g % 6, 6, g % 4 = 0, g % 7 = 0, g % "
        "3, (g % 21) - 10, g % 5, g % 3 = 0, g % 5 = 0, g % 8 = 0, g % 9 = 0, g % 11 = 0, 0, 0, 0, 0, 0, 0, 0 FROM "
        "generate_series(1, 100000) g;",
        "ANALYZE;",
    };
    for (const char* sql : seed)
        if (!connection || !connection->execute(sql, error, nullptr))
        {
            failure = reason = "seeding failed: " + error.utf8_string();
            return false;
        }
    if (!StatManager::inst()->cacheCreate(connection, error, true, false) ||
        !StatManager::inst()->cacheRebuild(connection, error, false))
    {
        failure = reason = "the statistics cache was not made: " + error.utf8_string();
        return false;
    }
    LookupManager::sm_inst.load(connection);
    connection.release();
    Player::inst()->load();
    state = 1;
    return true;
}
} // namespace

static void BM_AliasButtonRefresh(benchmark::State& state)
{
    std::string reason;
    if (!aliasDatabase(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // range(0): 1 the active player has one alias, 0 he has none (the second query runs).
    Player::inst()->setActivePlayer(state.range(0) ? "Hero" : "Pl500000", 100);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* control =
        new vnPlayerAliasComboButton(frame, 8620, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    for (auto _ : state)
        control->setButton();
    state.SetLabel(control->getButton()->GetToolTipText().utf8_string());
    state.counters["players"] = kPlayers;
    frame->Destroy();
}
BENCHMARK(BM_AliasButtonRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

static void BM_AddAliasOfManyHands(benchmark::State& state)
{
    std::string reason;
    if (!aliasDatabase(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    int ticks = 0;
    int failures = 0;
    for (auto _ : state)
    {
        SmartPointer<vnAliasThread> task(new vnAliasThread(1, kMain, kBig));
        ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
        // The progress window's ticks every 500 ms: the GUI thread is free between them.
        const auto start = std::chrono::steady_clock::now();
        auto nextTick = start + std::chrono::milliseconds(500);
        while (!task->finished())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (std::chrono::steady_clock::now() >= nextTick)
            {
                ++ticks;
                nextTick += std::chrono::milliseconds(500);
            }
        }
        state.PauseTiming();
        if (!task->m_error.IsEmpty())
            ++failures;
        wxString error;
        ConnectionManager::inst()->removeAlias("AliasBench", kBig, kMain, error);
        state.ResumeTiming();
    }
    state.counters["ticks_per_add"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    state.counters["failures"] = failures;
    state.counters["hands"] = kAliasHands;
}
BENCHMARK(BM_AddAliasOfManyHands)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
