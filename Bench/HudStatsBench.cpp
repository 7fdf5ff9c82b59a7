// The HUD statistics of the table controller on the test server (the VN_TEST_PG* settings
// the test command exports) and the test display (DISPLAY):
//   HudLiveStatsUpdate: LiveStatsManager::update for one 9-player hand of a live table
//     (rotation and update of the table row and of the nine player rows, one transaction).
//   HudHandToStatistics: from TableManager::processHand of a finished hand at a 9-seat
//     table to the last statistic result in the HUD items (no query left), on a database
//     of 100,000 hands whose player cache is complete, with the built-in default profile.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <wx/init.h>

#include "Core/Log.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/LiveStatsManager.h"

// Last: it brings Xlib, whose macros would clash with the toolkit's names.
#include "HudBenchSupport.h"

namespace
{
constexpr int kSite = 148;
constexpr int kHands = 100000;
constexpr int kPlayers = 60;

using HudBenchSupport::tempFolder;

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using DatabaseBenchServer::run;

// The schema, the live tables, the players and (with `hands`) 100,000 hands of six of
// them each, made once per program.
bool makeDatabase(bool hands, std::string& reason)
{
    static int made = 0; // 0 nothing, 1 schema and players, 2 with the hands
    if (made >= (hands ? 2 : 1))
        return true;
    if (!DatabaseBenchServer::ensureDatabase(reason))
        return false;
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
    bool ok = PQstatus(db) == CONNECTION_OK;
    if (!ok)
        reason = PQerrorMessage(db);
    if (ok && made == 0)
    {
        std::string schema = readText(VN_SOURCE_DIR "/Data/Schemas/schema.postgres.sql");
        for (size_t at = schema.find("{postgresuser}"); at != std::string::npos; at = schema.find("{postgresuser}"))
            schema.replace(at, 14, DatabaseBenchServer::env("VN_TEST_PGUSER"));
        ok = run(db, schema, reason) &&
             run(db, readText(VN_SOURCE_DIR "/Data/Schemas/live.schema.postgres.sql"), reason) &&
             run(db,
                 "INSERT INTO player (id_player, id_site, player_name, player_name_search) SELECT g, " +
                     std::to_string(kSite) + ", 'player' || g, 'player' || g FROM generate_series(1, " +
                     std::to_string(kPlayers) + ") g",
                 reason) &&
             run(db,
                 "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency, amt_sb, amt_bb, "
                 "flg_nlpl, flg_nl) VALUES (1, '$0.50/$1 NL (9 max)', 1, 'USD', 0.5, 1, true, true)",
                 reason);
        made = ok ? 1 : made;
    }
    if (ok && hands && made == 1)
    {
        const std::string n = std::to_string(kHands);
        ok = run(db,
                 "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                 "date_played, date_imported, button) SELECT g, 1, " +
                     std::to_string(kSite) +
                     ", 1, 1, 'B' || g, timestamp '2026-01-01' + g * interval '30 seconds', now(), 1 FROM "
                     "generate_series(1, " +
                     n + ") g",
                 reason) &&
             run(db,
                 "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, "
                 "id_holecard, id_limit, id_session, date_played, id_final_hand, id_final_hand_lo, holecard_1, "
                 "holecard_2, holecard_3, holecard_4, id_suits, flg_vpip) SELECT g, 1, p, p, 1, 1, 1 + g / 200, "
                 "timestamp '2026-01-01' + g * interval '30 seconds', 0, 0, 0, 0, 0, 0, 0, (g + k) % 3 = 0 FROM "
                 "generate_series(1, " +
                     n + ") g, generate_series(0, 5) k, LATERAL (SELECT 1 + (g * 7 + k * 13) % " +
                     std::to_string(kPlayers) + " AS p) pl",
                 reason) &&
             run(db, "ANALYZE", reason);
        made = ok ? 2 : made;
    }
    PQfinish(db);
    return ok;
}

// The toolkit for the rest of the program: its clean-up would wait for the query threads
// of the pool, which live as long as the process.
void initToolkit()
{
    static const bool initialised = wxInitialize();
    (void)initialised;
}

// The options of a run: its own folders, the benchmark database as the HUD's and the
// active one, the shipped data.
void configure()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Options::setUserDirectory(wxString::FromUTF8(tempFolder("stats")));
    ApplicationOptions::setLoggingOverride(true);
    logInit(true);
    // The data folder of the sources; no HUD program there: the commands stay in the
    // channel, as with a HUD that lags.
    Options::setAppDirectory(VN_SOURCE_DIR);
    DatabaseBenchServer::setDatabaseEntry("StatsBench", DatabaseBenchServer::databaseName());
    Array<wxString> databases;
    databases.add("StatsBench");
    HudOptions::databases(databases);
    ConnectionManager::inst()->setActiveDatabaseName("StatsBench");
    SiteInterfaceManager::sm_inst.addInterface(
        new HudBenchSupport::BenchSite(kSite, "B50", "HudStatsBench", "HudStatsBench - 9 max - Cash", 9));
}

HandHistoryDatabase::hand_info nineSeatHand(const wxString& table, long number)
{
    HandHistoryDatabase::hand_info hand;
    hand.site_id = kSite;
    hand.table_name = table;
    hand.table_type = "Cash";
    hand.game = "Holdem";
    hand.limit = "$0.50/$1 NL (9 max)";
    hand.hand_number = wxString::Format("B%ld", number);
    hand.max_seats = 9;
    hand.small_blind = 0.5;
    hand.big_blind = 1;
    hand.pot = 12;
    hand.rake = 0.5;
    for (int seat = 1; seat <= 9; ++seat)
    {
        HandHistoryDatabase::player_info player;
        player.name = wxString::Format("player%d", seat);
        player.seat = seat;
        player.stack = 100;
        player.total_put_in = seat <= 3 ? 4 : 0;
        player.winnings = seat == 1 ? 11.5 : 0;
        if (seat <= 3)
            player.rounds_flop.add(HandHistoryDatabase::round_info());
        hand.players.add(player);
    }
    return hand;
}

void HudLiveStatsUpdate(benchmark::State& state)
{
    std::string reason;
    if (!makeDatabase(false, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    initToolkit();
    configure();
    LiveStatsManager::startup();
    LiveStatsManager* live = LiveStatsManager::inst();
    if (!live || !live->connection())
    {
        LiveStatsManager::shutdown();
        state.SkipWithError("the live statistics did not connect");
        return;
    }
    const uint32_t table = live->getNextTableId();
    HandHistoryDatabase::hand_info hand = nineSeatHand("Live", 1);
    live->update(table, false, hand); // the rows exist: every measured hand rotates them
    for (auto _ : state)
        live->update(table, false, hand);
    LiveStatsManager::shutdown();
}
BENCHMARK(HudLiveStatsUpdate)->Unit(benchmark::kMillisecond);

void HudHandToStatistics(benchmark::State& state)
{
    std::string reason;
    if (!getenv("DISPLAY"))
    {
        state.SkipWithError("no display (run it under the test command's Xvfb)");
        return;
    }
    if (!makeDatabase(true, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    initToolkit();
    configure();
    {
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait("StatsBench", error, "HudStatsBench", true);
        if (!connection || !PostgresConnection::createCache(connection, error) ||
            !LayoutManager::inst()->statManager()->cacheRebuild(connection, error, false))
        {
            state.SkipWithError(("the player cache was not made: " + std::string(error.utf8_str())).c_str());
            return;
        }
    }
    LayoutManager::inst()->load(false);
    const std::string title = "Stats " + std::to_string(getpid());
    HudBenchSupport::ClientWindows client({title});
    if (!client.ready())
    {
        state.SkipWithError("the window helper did not start");
        return;
    }
    HudTableManager::install();
    TableManager::startup();
    HudTableManager* controller = HudTableManager::inst();
    const wxString table = wxString::FromUTF8(title);
    auto settled = [&](const wxString& number) {
        bool done = false;
        controller->withTables([&](auto& tables, auto&) {
            for (const HudTableManager::table_info& t : tables)
                done = done || (t.m_tableName == table && t.m_window.window_number != 0 && !t.m_newHand &&
                                t.m_lastHandNumber == number && t.m_tableItems && t.m_tableItems->m_loaded);
        });
        return done && controller->pendingQueryCount() == 0;
    };
    auto waitFor = [&](const wxString& number, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!settled(number) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return settled(number);
    };
    long number = 1;
    TableManager::processHand(nineSeatHand(table, number));
    if (!waitFor(wxString::Format("B%ld", number), 60))
    {
        TableManager::shutdown();
        state.SkipWithError("the first hand's statistics did not arrive");
        return;
    }
    int queries = 0;
    for (auto _ : state)
    {
        ++number;
        // A new hand starts after the settle time of a fresh table's burst.
        TableManager::processHand(nineSeatHand(table, number));
        if (!waitFor(wxString::Format("B%ld", number), 30))
        {
            state.SkipWithError("a hand's statistics did not arrive");
            break;
        }
        ++queries;
    }
    state.counters["hands"] = queries;
    TableManager::shutdown();
    TableManager::setLifecycle(TableManager::Lifecycle());
}
BENCHMARK(HudHandToStatistics)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
