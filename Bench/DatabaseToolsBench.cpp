// The database tools against the test server (VN_TEST_PG* of the test command, and a
// display): the purge of 100,000 hands in 1,000 sessions with 2,000 affected players (cache
// update and removal of unused data, no vacuum), and the session and advanced exports of
// the same 100,000 hands. The cache update runs the cache functions of the shipped schema.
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
#include "Gui/Database/vnUpdateDatabaseCurrency.h"
#include "Gui/Database/wdDatabasePurge.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Reports/vnQueryReport.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Gives an empty string for an unset variable, since building a std::string from a null pointer is
// undefined; callers test for a missing setting with empty().
std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The process id keeps two runs on the same server apart, as each benchmark here drops and
// recreates the database of this name.
const std::string kDatabase = "vnb_dbtools_" + std::to_string(::getpid());
constexpr int kSessions = 1000;
constexpr int kHandsPerSession = 100;

// The values go in unquoted, so each has to be a single non-empty word: libpq ends an unquoted
// value at the first blank.
std::string conninfo(const std::string& database)
{
    return "host=" + env("VN_TEST_PGHOST") + " port=" + env("VN_TEST_PGPORT") + " user=" + env("VN_TEST_PGUSER") +
           " password=" + env("VN_TEST_PGPASSWORD") + " dbname=" + database;
}

// Opens a connection of its own for each statement, outside ConnectionManager, so a caller can
// name "postgres" to drop the benchmark database, which PostgreSQL does not allow from within it.
// A failed connection needs no separate test: its PQexec gives a status that is neither of the two
// accepted ones, and the result is false.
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
int count(const std::string& sql)
{
    PGconn* c = PQconnectdb(conninfo(kDatabase).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    // A failed query or an empty result gives -1, so a caller that compares with 0 cannot take an
    // error for an empty table.
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    PQfinish(c);
    return n;
}

// Files and bytes under the folder.
void folderSize(const wxString& folder, int& files, long long& bytes)
{
    // GetAllFiles also descends into subfolders, so files an export puts deeper are counted too.
    wxArrayString found;
    wxDir::GetAllFiles(folder, &found);
    files = static_cast<int>(found.size());
    bytes = 0;
    for (const wxString& path : found)
        bytes += wxFileName::GetSize(path).GetValue();
}

// Drops and rebuilds the whole data set, so it can be called before every run that uses the data
// up. The inserts are chained through ok: after the first failure the rest are skipped and the
// result is false.
bool makeDatabase()
{
    // PostgreSQL refuses to drop a database that still has sessions, so the program's own
    // connections are let go first.
    ConnectionManager::inst()->clearConnections(true);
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
    bool ok = exec(kDatabase, "INSERT INTO player (id_player, id_site, player_name, player_name_search, "
                               "id_player_alias) SELECT g, 100, 'P' || g, 'p' || g, 0 FROM generate_series(1, " +
                                   std::to_string(2 * kSessions) + ") g");
    ok = ok && exec(kDatabase, "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES (1, "
                               "'$0.50/$1', 1, 'USD')");
    ok = ok && exec(kDatabase, "INSERT INTO cash_table (id_table, table_name) SELECT g, 'Table ' || g FROM "
                               "generate_series(1, " + s + ") g");
    // The integer division puts 100 consecutive hands on one table: hands 1 to 100 on table 1,
    // hand 101 on table 2, hand 100,000 on table 1000. The start times are a minute apart, so no
    // two hands share one.
    ok = ok && exec(kDatabase,
                    "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                    "date_played, date_imported, id_winner, button) SELECT g, 1, 9800, 1, (g - 1) / " + per +
                        " + 1, 'H' || g, '2024-01-01'::timestamp + g * interval '1 minute', '2024-01-01', 1, 1 FROM "
                        "generate_series(1, " + n + ") g");
    ok = ok && exec(kDatabase, "INSERT INTO cash_hand_histories (id_hand, history) SELECT g, repeat('Hand text line "
                               "of a stored hand history. ', 40) || g FROM generate_series(1, " + n + ") g");
    // Two passes give each hand two player rows, 200,000 in all. Hand 250 gets player and session
    // 3 in the first pass and 1003 in the second.
    for (const char* offset : {"0", s.c_str()})
    {
        // This is SQL text that the server works out for each row, not C++ arithmetic; the session
        // id uses the same expression, so player and session numbers agree.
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
    // The modulo gives both sessions of a hand the table that the hand itself has: sessions 1 and
    // 1001 are both on table 1, as hands 1 to 100 are.
    ok = ok && exec(kDatabase, "INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, id_player, "
                               "id_player_real, id_limit, id_table, date_start, val_curr_conv) SELECT g, 1, 9800, g, "
                               "g, 1, (g - 1) % " + s + " + 1, '2024-01-01', 1.0 FROM generate_series(1, " +
                                   std::to_string(2 * kSessions) + ") g");
    // Freshly loaded tables have no planner statistics yet; gathering them here keeps the query
    // plans from depending on when autovacuum comes by.
    ok = ok && exec(kDatabase, "ANALYZE");
    return ok;
}

// Fills connection slot 0 under the name "Bench", by which the dialogs and getConnection are later
// asked for it. It only stores settings, so it can run before the database exists.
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
    // Nobody is there to answer a message box, so the answers are given here by caption: yes to
    // the purge, no to the vacuum, which keeps it out of the measured time, and OK to everything
    // else.
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest& request) {
        return request.caption == "Confirm Purge" ? wxYES : request.caption == "Vacuum Database?" ? wxNO : wxOK;
    });
}

// Fills the session grid directly instead of through the page's query, so preparing the selection
// does not depend on filters. Only sessions 1 to 1000 are listed; their partners 1001 to 2000
// share the same hands.
void highlightSessions(vnReportCtrl* grid)
{
    grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_CENTER,
                    true);
    grid->setRowCount(kSessions);
    for (int i = 0; i < kSessions; ++i)
    {
        // Session ids begin at 1, so row 0 stands for session 1 and row 999 for session 1000.
        const wxString id = wxString::Format("%d", i + 1);
        grid->setDataIndex(i, 0, id, id);
    }
    // The last argument is false for row 0 alone; the purge check relies on all 1,000 rows being
    // highlighted when this loop ends.
    for (int i = 0; i < kSessions; ++i)
        grid->setActiveRow(i, false, i > 0);
}

// The port is tested first, so the toolkit is not started when there is no server. On false the
// skip is already reported and the caller has to return without entering its loop.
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

// The reported figure is the one given to SetIterationTime; pausing the timer as well keeps the
// preparation out of the processor time.
void BM_Purge100kHands(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Made anew inside the loop because the purge empties it.
        if (!makeDatabase())
        {
            state.SkipWithError("the database could not be made");
            return;
        }
        wdDatabasePurge* dialog = new wdDatabasePurge(nullptr, "Bench");
        highlightSessions(dialog->pages().sessions->grid);
        state.ResumeTiming();
        const auto start = Clock::now();
        // Sends the button's event straight to the dialog. ProcessEvent returns when the handler
        // does, so the clock covers the handler from start to end.
        wxCommandEvent event(wxEVT_BUTTON, ID_SESSIONS_ACTION);
        dialog->GetEventHandler()->ProcessEvent(event);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        dialog->Destroy();
        ConnectionManager::inst()->clearConnections(true);
        // Both tables must be empty, including sessions 1001 to 2000, which were never highlighted
        // and go only because their hands do. A failed count of -1 is reported as well.
        if (count("SELECT count(*) FROM cash_hand_summary") != 0 ||
            count("SELECT count(*) FROM cash_table_session_summary") != 0)
            state.SkipWithError("hands were left");
        state.ResumeTiming();
    }
}
// One iteration is fixed, as the library would otherwise repeat the run, and the rebuild of the
// database with it, to reach its minimum time.
BENCHMARK(BM_Purge100kHands)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument 0 runs the session export and 1 the advanced one. The database is made once ahead of
// the loop, unlike for the purge, which uses its hands up.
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
        // CreateTempFileName reserves the name by creating a file, which has to go before a folder
        // can take the same path.
        const wxString folder = wxFileName::CreateTempFileName("vnbexport");
        wxRemoveFile(folder);
        wxMkdir(folder);
        // The chooser stays installed after this iteration, so it holds the folder by value;
        // returning true stands for a confirmed choice.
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
        int files = 0;
        long long bytes = 0;
        // Measured after the clock has stopped and before the folder is deleted. MB is decimal:
        // 250,000,000 bytes show as 250.
        folderSize(folder, files, bytes);
        state.counters["files"] = files;
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        ConnectionManager::inst()->clearConnections(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Export100kHands)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// 1,000,000 hand-player rows in 10,000 euro sessions over 30 days, rates stored for each
// day: the change of the global currency to dollars, without the cache rebuild.
void BM_CurrencyChange1MRows(benchmark::State& state)
{
    // Tests the server alone instead of calling ready(), since the worker is run without a window
    // and needs no display.
    if (env("VN_TEST_PGPORT").empty())
    {
        state.SkipWithError("needs the test server");
        return;
    }
    configure();
    // Points the rate lookup at this machine before the currencies are loaded, so the figure does
    // not hang on an outside server; the rates come from the loop below.
    Options::setString("Network", "CurrencyRateServer", "https://127.0.0.1:9");
    CurrencyManager::m_inst.loadCurrencyInfo();
    for (auto _ : state)
    {
        state.PauseTiming();
        exec("postgres", "DROP DATABASE IF EXISTS " + kDatabase);
        Options::setAppDirectory(VN_SOURCE_DIR);
        wxString error;
        bool ok = PostgresConnection::createDatabase(kDatabase, env("VN_TEST_PGHOST"),
                                                     std::atoi(env("VN_TEST_PGPORT").c_str()), env("VN_TEST_PGUSER"),
                                                     env("VN_TEST_PGPASSWORD"), error);
        ok = ok && exec(kDatabase, "INSERT INTO cash_limit (id_limit, limit_name, id_gametype, limit_currency) VALUES "
                                   "(1, 'EUR0.50/EUR1', 1, 'EUR')");
        // Spreads the sessions over the days that get a rate: session 30 starts on January 1,
        // session 31 on January 2, session 29 on January 30.
        ok = ok && exec(kDatabase, "INSERT INTO cash_table_session_summary (id_session, id_gametype, id_site, "
                                   "id_player, id_player_real, id_limit, id_table, date_start, val_curr_conv) SELECT "
                                   "g, 1, 100, g, g, 1, 1, '2024-01-01 12:00'::timestamp + (g % 30) * interval '1 "
                                   "day', 1.0 FROM generate_series(1, 10000) g");
        // Rows 2k and 2k + 1 belong to hand k and to two different players. Each session gets 100
        // rows: rows 0, 10000, 20000 and so on go to session 1.
        ok = ok && exec(kDatabase, "INSERT INTO cash_hand_player_statistics (id_hand, id_player, id_player_real, "
                                   "id_limit, id_session, date_played, val_curr_conv, id_gametype, id_holecard, "
                                   "id_final_hand, id_final_hand_lo, id_suits, holecard_1, holecard_2, holecard_3, "
                                   "holecard_4) SELECT g / 2, g % 10000 + 1, g % 10000 + 1, 1, g % 10000 + 1, "
                                   "'2024-01-01', 1.0, 1, 0, 0, 0, 0, 0, 0, 0, 0 FROM generate_series(0, 999999) g");
        ok = ok && exec(kDatabase, "ANALYZE");
        if (!ok)
        {
            state.SkipWithError("the database could not be made");
            return;
        }
        // The rates run from 1.08 on the first day to 1.109 on the last. None is 1.0, the factor
        // every row starts with, so a row left untouched can be told from a converted one
        // afterwards.
        for (int day = 0; day < 30; ++day)
        {
            CurrencyManager::rate_info rate;
            rate.date = wxDateTime(1, wxDateTime::Jan, 2024, 12) + wxDateSpan::Days(day);
            rate.from = "EUR";
            rate.to = "USD";
            rate.rate = 1.08 + day * 0.001;
            CurrencyManager::m_inst.rateAdd(rate);
        }
        SmartPointer<Connection> connection = ConnectionManager::inst()->getConnection("Bench", error, true);
        // The worker is handed only the connection, so the new currency has to be set before it
        // runs.
        CurrencyManager::m_inst.setGlobalCurrency("USD");
        state.ResumeTiming();
        const auto start = Clock::now();
        vnUpdateDatabaseCurrency worker(connection);
        const bool done = worker.process();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Counts the rows that still carry the starting factor; a failed count gives -1 and is
        // reported too.
        if (!done || count("SELECT count(*) FROM cash_hand_player_statistics WHERE val_curr_conv = 1.0") != 0)
            state.SkipWithError("the factors were not rewritten");
        state.PauseTiming();
        // Lets go of this function's own reference before the manager clears its connections.
        connection = SmartPointer<Connection>();
        ConnectionManager::inst()->clearConnections(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CurrencyChange1MRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
