// The database tools against the test server (VN_TEST_PG* of the test command, and a
// display): the purge of 100,000 hands in 1,000 sessions with 2,000 affected players (cache
// update and removal of unused data, no vacuum), and the session and advanced exports of
// the same 100,000 hands. The cache functions are stand-ins that do nothing, so the
// figures are those of the tools' own statements.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "BenchToolkit.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/wdDatabaseExport.h"
#include "Gui/Database/wdDatabasePurge.h"
#include "Gui/Reports/vnQueryReport.h"

namespace
{
using Clock = std::chrono::steady_clock;

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

const std::string kDatabase = "vnb_dbtools_" + std::to_string(::getpid());
constexpr int kSessions = 1000;
constexpr int kHandsPerSession = 100;

std::string conninfo(const std::string& database)
{
    return "host=" + env("VN_TEST_PGHOST") + " port=" + env("VN_TEST_PGPORT") + " user=" + env("VN_TEST_PGUSER") +
           " password=" + env("VN_TEST_PGPASSWORD") + " dbname=" + database;
}

bool exec(const std::string& database, const std::string& sql)
{
    PGconn* c = PQconnectdb(conninfo(database).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", sql.substr(0, 80).c_str(), PQerrorMessage(c));
    PQclear(r);
    PQfinish(c);
    return ok;
}

// A tracker database with 1,000 tables: table s holds 100 hands of session s (player s) and
// session 1000 + s (player 1000 + s), so that each purged session takes its neighbour along.
bool makeDatabase()
{
    exec("postgres", "DROP DATABASE IF EXISTS " + kDatabase);
    Options::setAppDirectory(VN_SOURCE_DIR);
    wxString error;
    if (!PostgresConnection::createDatabase(kDatabase, env("VN_TEST_PGHOST"), std::atoi(env("VN_TEST_PGPORT").c_str()),
                                            env("VN_TEST_PGUSER"), env("VN_TEST_PGPASSWORD"), error))
        return false;
    const int hands = kSessions * kHandsPerSession;
    const std::string n = std::to_string(hands);
    const std::string s = std::to_string(kSessions);
    const std::string per = std::to_string(kHandsPerSession);
    bool ok = true;
    for (const char* kind : {"cash", "cash_custom", "tourney", "tourney_custom"})
        ok = ok && exec(kDatabase, std::string("CREATE OR REPLACE FUNCTION update_") + kind +
                                       "_cache_player(integer) RETURNS void LANGUAGE sql AS $$ SELECT $$");
    ok = ok && exec(kDatabase, "INSERT INTO player (id_player, id_site, player_name, player_name_search, "
                               "id_player_alias) SELECT g, 100, 'P' || g, 'p' || g, 0 FROM generate_series(1, " +
                                   std::to_string(2 * kSessions) + ") g");
    ok = ok && exec(kDatabase, "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, "
                               "'$0.50/$1', 1, 'USD')");
    ok = ok && exec(kDatabase, "INSERT INTO cash_table (id_table, table_name) SELECT g, 'Table ' || g FROM "
                               "generate_series(1, " + s + ") g");
    ok = ok && exec(kDatabase,
                    "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                    "date_played, date_imported, id_winner, button) SELECT g, 1, 9800, 1, (g - 1) / " + per +
                        " + 1, 'H' || g, '2024-01-01'::timestamp + g * interval '1 minute', '2024-01-01', 1, 1 FROM "
                        "generate_series(1, " + n + ") g");
    ok = ok && exec(kDatabase, "INSERT INTO cash_hand_histories (id_hand, history) SELECT g, repeat('Hand text line "
                               "of a stored hand history. ', 40) || g FROM generate_series(1, " + n + ") g");
    for (const char* offset : {"0", s.c_str()})
    {
        const std::string player = "(g - 1) / " + per + " + 1 + " + offset;
        ok = ok && exec(kDatabase,
                        "INSERT INTO cash_hand_player_statistics (id_hand, id_player, id_player_real, id_limit, "
                        "id_session, date_played, val_curr_conv, id_gametype, id_holecard, id_final_hand, "
                        "id_final_hand_lo, id_suits, holecard_1, holecard_2, holecard_3, holecard_4) SELECT g, " +
                            player + ", " + player + ", 1, " + player +
                            ", '2024-01-01'::timestamp + g * interval '1 minute', 1.0, 1, 0, 0, 0, 0, 0, 0, 0, 0 FROM "
                            "generate_series(1, " + n + ") g");
        ok = ok && exec(kDatabase, "INSERT INTO cash_hand_player_combinations (id_hand, id_gametype, id_player) "
                                   "SELECT g, 1, " + player + " FROM generate_series(1, " + n + ") g");
    }
    ok = ok && exec(kDatabase, "INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, id_player, "
                               "id_player_real, id_limit, id_table, date_start, val_curr_conv) SELECT g, 1, 9800, g, "
                               "g, 1, (g - 1) % " + s + " + 1, '2024-01-01', 1.0 FROM generate_series(1, " +
                                   std::to_string(2 * kSessions) + ") g");
    ok = ok && exec(kDatabase, "ANALYZE");
    return ok;
}

void configure()
{
    DatabaseOptions::name(0, "Bench");
    DatabaseOptions::type(0, "postgres");
    DatabaseOptions::postgresDatabase(0, kDatabase);
    DatabaseOptions::postgresServer(0, env("VN_TEST_PGHOST"));
    DatabaseOptions::postgresPort(0, std::atoi(env("VN_TEST_PGPORT").c_str()));
    DatabaseOptions::postgresUser(0, env("VN_TEST_PGUSER"));
    DatabaseOptions::postgresPassword(0, env("VN_TEST_PGPASSWORD"));
    ConnectionManager::inst()->setActiveDatabaseName("Bench");
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest& request) {
        return request.caption == "Confirm Purge" ? wxYES : request.caption == "Vacuum Database?" ? wxNO : wxOK;
    });
}

void highlightSessions(vnReportCtrl* grid)
{
    grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_CENTER,
                    true);
    grid->setRowCount(kSessions);
    for (int i = 0; i < kSessions; ++i)
    {
        const wxString id = wxString::Format("%d", i + 1);
        grid->setDataIndex(i, 0, id, id);
    }
    for (int i = 0; i < kSessions; ++i)
        grid->setActiveRow(i, false, i > 0);
}

bool ready(benchmark::State& state)
{
    if (env("VN_TEST_PGPORT").empty() || !startToolkit())
    {
        state.SkipWithError("needs the test server and a display");
        return false;
    }
    configure();
    return true;
}

void BM_Purge100kHands(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!makeDatabase())
        {
            state.SkipWithError("the database could not be made");
            return;
        }
        wdDatabasePurge* dialog = new wdDatabasePurge(nullptr, "Bench");
        highlightSessions(dialog->pages().sessions->grid);
        state.ResumeTiming();
        const auto start = Clock::now();
        wxCommandEvent event(wxEVT_BUTTON, ID_SESSIONS_ACTION);
        dialog->GetEventHandler()->ProcessEvent(event);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        dialog->Destroy();
        ConnectionManager::inst()->clearConnections(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Purge100kHands)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Export100kHands(benchmark::State& state)
{
    if (!ready(state))
        return;
    if (!makeDatabase())
    {
        state.SkipWithError("the database could not be made");
        return;
    }
    const bool advanced = state.range(0) == 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        const wxString folder = wxFileName::CreateTempFileName("vnbexport");
        wxRemoveFile(folder);
        wxMkdir(folder);
        wdDatabaseExport::setFolderChooser([folder](wxWindow*, const wxString&, wxString& chosen) {
            chosen = folder;
            return true;
        });
        wdDatabaseExport* dialog = new wdDatabaseExport(nullptr, "Bench");
        if (!advanced)
            highlightSessions(dialog->pages().sessions->grid);
        state.ResumeTiming();
        const auto start = Clock::now();
        wxCommandEvent event(wxEVT_BUTTON, advanced ? ID_ADVANCED_CASH_ACTION : ID_SESSIONS_ACTION);
        dialog->GetEventHandler()->ProcessEvent(event);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        dialog->Destroy();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Export100kHands)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
