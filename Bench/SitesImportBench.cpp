// Import into PostgreSQL end to end: PokerStars hand files read by the text feeder, the
// parser and the builder, and stored by the import writer in manual mode (hands a
// second); and, in automatic mode, the time from a hand handed to the writer to its
// commit. Runs against the test server (vn_test_env_start, Tests/Support/test-env.sh).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <libpq-fe.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/PostgresConnection.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
// Settings entry under which prepare registers the database and beginRun asks for it; the server
// itself knows the database as DatabaseBenchServer::databaseName().
const char* const kDatabase = "Import Bench";
constexpr int kHandsPerFile = 2000;

using ImportRun = SmartPointer<HandHistoryDatabaseImport>;

// Global because the exit handler in prepare has to be a lambda without captures and still find
// the folder.
std::string g_folder;

// The benchmark database made as the program makes one (its functions, schema, live
// statistics and the statistics cache of the shipped catalogue, which a manual run updates
// after every batch) and configured as the active database. Empty when ready, else the
// reason.
std::string prepare()
{
    // The work is done once per process and its outcome kept, a failure included, so later
    // benchmarks share one database. The marker text is needed because an empty string already
    // means ready.
    static std::string state = "not tried";
    if (state != "not tried")
        return state;
    std::string reason;
    if (!DatabaseBenchServer::ensureDatabase(reason))
        return state = reason;
    // A writable array, since mkdtemp puts the chosen name over the X characters in place.
    char folder[] = "/tmp/vn-import-bench.XXXXXX";
    if (!::mkdtemp(folder))
        return state = "cannot make a settings folder";
    g_folder = folder;
    std::atexit([] {
        // With an error code remove_all does not throw on a file system error; an exception
        // leaving an exit handler would end the program through std::terminate.
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    Options::setUserDirectory(folder);
    // The shipped scripts and statistic catalogue beside the programs, as the program loads
    // them at start.
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    // Hand numbers start from the same value in every process, so hands left by an earlier run
    // would come back as duplicates and upset the stored counts. FORCE ends sessions still open on
    // the database, which would otherwise block the drop.
    DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + DatabaseBenchServer::databaseName() +
                                            " WITH (FORCE)",
                                        reason);
    // A host that starts with a slash is the directory of a Unix socket to libpq, so without
    // VN_TEST_PGHOST the connection goes through /tmp.
    const std::string host =
        DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
    wxString error;
    if (!PostgresConnection::createDatabase(wxString::FromUTF8(DatabaseBenchServer::databaseName()),
                                            wxString::FromUTF8(host),
                                            std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()),
                                            wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")),
                                            wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")), error))
        return state = "the database: " + error.utf8_string();
    DatabaseBenchServer::setDatabaseEntry(kDatabase, DatabaseBenchServer::databaseName());
    ConnectionManager::inst()->setActiveDatabaseName(kDatabase);
    return state = std::string();
}

// A six-handed cash hand with a flop, a turn and a showdown; numbers never repeat within
// the program, so every hand is new to the database.
std::string handText(long long number, int minute)
{
    // With a twelve-digit hand number the header takes 92 characters, well inside the buffer.
    char head[160];
    // The minute becomes a time of day counted from 10:00: 125 gives hour 10 + 2 and minute 5, so
    // 12:05:00. Callers pass 0 to 599, so the times run to 19:59 and then repeat, and the hand
    // number alone tells such hands apart.
    std::snprintf(head, sizeof(head),
                  "PokerStars Hand #%lld:  Hold'em No Limit ($0.50/$1.00 USD) - 2024/03/05 %02d:%02d:00 ET\n", number,
                  10 + (minute / 60) % 12, minute % 60);
    // The amounts add up and must keep doing so if an action changes: 0.50 from Bob, 4 each from
    // Ann, Cy and Eve, 6 and 12 each from Ann and Cy make 48.50; less 1.50 rake, Cy collects 47.
    // The blank lines at the end separate hands written one after another.
    return std::string(head) + R"(Table 'Alcor IV' 6-max Seat #1 is the button
Seat 1: Ann ($100 in chips)
Seat 2: Bob ($80.50 in chips)
Seat 3: Cy ($45 in chips)
Seat 4: Dee ($120 in chips)
Seat 5: Eve ($60 in chips)
Seat 6: Flo ($99 in chips)
Bob: posts small blind $0.50
Cy: posts big blind $1
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Dee: folds
Eve: calls $1
Flo: folds
Ann: raises $3 to $4
Bob: folds
Cy: calls $3
Eve: calls $3
*** FLOP *** [2c 7d Ts]
Cy: checks
Eve: checks
Ann: bets $6
Cy: calls $6
Eve: folds
*** TURN *** [2c 7d Ts] [Jh]
Cy: checks
Ann: bets $12
Cy: calls $12
*** RIVER *** [2c 7d Ts Jh] [3s]
Cy: checks
Ann: checks
*** SHOW DOWN ***
Ann: shows [Ah Kd] (high card Ace)
Cy: shows [Qc Qd] (a pair of Queens)
Cy collected $47 from pot
*** SUMMARY ***
Total pot $48.50 | Rake $1.50
Board [2c 7d Ts Jh 3s]
Seat 1: Ann (button) showed [Ah Kd] and lost with high card Ace
Seat 2: Bob (small blind) folded before Flop
Seat 3: Cy (big blind) showed [Qc Qd] and won ($47) with a pair of Queens
Seat 4: Dee folded before Flop (didn't bet)
Seat 5: Eve folded on the Flop
Seat 6: Flo folded before Flop (didn't bet)



)";
}

// Shared by the benchmarks of this program and moved on by one for each hand text made. The value
// is beyond 32 bits, hence long long here and %lld in the header.
long long g_nextHand = 250000000000LL;

// Makes a writer in the given mode, connects it to the builder and begins the run. The parser may
// be null, as in the automatic benchmark, which fills the builder itself. Callers must test the
// result, because a run that cannot begin comes back as an empty pointer.
ImportRun beginRun(bool automatic, HandHistoryDatabase& builder, HandHistory* parser)
{
    ImportRun run(new HandHistoryDatabaseImport(automatic));
    run->listenTo(&builder, parser, kDatabase, kDatabase);
    wxString error;
    if (!run->processBegin(run, 1, error))
    {
        std::fprintf(stderr, "processBegin: %s\n", error.utf8_string().c_str());
        return ImportRun();
    }
    return run;
}

// Takes every outcome the run has ready; the number of stored hands.
int drain(HandHistoryDatabaseImport& run)
{
    // Code 1 ends the loop as nothing more is ready, and code 2 is one stored hand; other codes
    // are taken but not counted. It does not wait for hands still on their way, so callers repeat
    // it until the run is flushed.
    int stored = 0;
    for (;;)
    {
        wxString text;
        const int code = run.checkResults(text);
        if (code == 1)
            return stored;
        stored += code == 2 ? 1 : 0;
    }
}

void BM_ImportFileManual(benchmark::State& state)
{
    const std::string reason = prepare();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const wxString path = wxString::FromUTF8(g_folder) + "/HH20240305 Alcor IV.txt";
    long long hands = 0;
    long long stored = 0;
    for (auto _ : state)
    {
        // Writing the file is kept off the clock. Each iteration needs new numbers, as the hands
        // of the iteration before are already in the database.
        state.PauseTiming();
        {
            // The inner scope closes the stream, so its buffer is on disk before the feeder opens
            // the file.
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            for (int i = 0; i < kHandsPerFile; ++i)
                out << handText(g_nextHand++, i % 600);
        }
        state.ResumeTiming();

        PokerStarsHandHistory parser;
        HandHistoryDatabase builder;
        builder.listenTo(&parser, false, false);
        ImportRun run = beginRun(false, builder, &parser);
        if (!run)
        {
            state.SkipWithError("the import run could not begin");
            return;
        }
        HandHistoryFeederText feeder(HandHistoryFeederText::FLAG_DETECT_UTF8);
        feeder.moveProcessed(false);
        parser.setFileName(path);
        wxString error;
        feeder.loadFile(path, true, error);
        // Each turn lets the feeder push some text through the parser into the builder, then gives
        // the writer its turn and takes the outcomes ready so far.
        while (!feeder.isComplete() && feeder.canProcessNow())
        {
            feeder.process(&parser);
            // The error is cleared before the writer's turn, so a hand that failed does not carry
            // its state into the next one.
            if (builder.hasError())
                builder.reset(false, true, true, true);
            run->process(error);
            stored += drain(*run);
        }
        feeder.closeFile();
        // The end of the file is not the end of the work: the writer may still hold hands. Polling
        // until it is flushed keeps their storing inside the measured time.
        while (!run->isFlushed())
            stored += drain(*run);
        run->processEnd(run, error);
        // Picks up outcomes that processEnd itself may have brought.
        stored += drain(*run);
        hands += kHandsPerFile;
    }
    // The rate is worked out from the hands written to the files, so it holds only if each of them
    // was stored; three iterations of 2,000 make 6,000.
    if (stored != hands)
        state.SkipWithError("not every hand was stored");
    state.SetItemsProcessed(hands);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}
// Real time, because the database server is another process and its work would not show in this
// program's CPU time.
BENCHMARK(BM_ImportFileManual)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Automatic mode: the writer returns once the hand is committed, so the time of one
// hand handed over is the time from the hand written to its commit.
void BM_AutomaticHandToCommit(benchmark::State& state)
{
    const std::string reason = prepare();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // The hand records, read before the clock runs.
    std::vector<HandHistoryDatabase::hand_info> hands;
    {
        PokerStarsHandHistory parser;
        HandHistoryDatabase builder;
        builder.listenTo(&parser, false, false);
        HandHistoryFeederMemory feeder(false);
        std::string text;
        // 400 hands cover the 300 iterations registered below. Raising the iterations past 400
        // needs more hands here, or the loop stops with an error.
        for (int i = 0; i < 400; ++i)
            text += handText(g_nextHand++, i % 600);
        wxString error;
        feeder.loadFile(wxString::FromUTF8(text), true, error);
        // A negative result ends the reading.
        while (feeder.process(&parser) >= 0)
        {
            if (builder.hasError())
                builder.reset(false, true, true, true);
            if (builder.isHandComplete())
            {
                // The builder is used again for the next hand, so the finished one is copied out
                // at once, straight into its place in the vector.
                hands.emplace_back();
                builder.copyHandInfo(hands.back());
            }
        }
    }
    // A second builder with no parser behind it: the loop below puts prepared hands into it, which
    // leaves reading and parsing out of the measured time.
    HandHistoryDatabase builder;
    ImportRun run = beginRun(true, builder, nullptr);
    if (!run || hands.empty())
    {
        state.SkipWithError("the import run could not begin");
        return;
    }
    size_t next = 0;
    wxString error;
    long long stored = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (next == hands.size())
        {
            state.SkipWithError("out of prepared hands");
            break;
        }
        // The two-argument form copies from the first hand to the second, here back into the
        // builder. No parser ends this hand, so the complete flag is set directly before the
        // writer looks.
        HandHistoryDatabase::copyHandInfo(hands[next++], builder.hand);
        builder.complete = 1;
        state.ResumeTiming();
        // The one call on the clock; copying the hand in and taking the outcomes happen while it
        // is paused.
        run->process(error);
        state.PauseTiming();
        stored += drain(*run);
        state.ResumeTiming();
    }
    run->processEnd(run, error);
    stored += drain(*run);
    state.counters["stored"] = static_cast<double>(stored);
}
BENCHMARK(BM_AutomaticHandToCommit)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// One file of known hands fed through a manual run; the number the run stored and the
// number it reported as duplicates.
void importKnownFile(const wxString& path, long long& stored, long long& duplicates)
{
    PokerStarsHandHistory parser;
    HandHistoryDatabase builder;
    builder.listenTo(&parser, false, false);
    ImportRun run = beginRun(false, builder, &parser);
    // Both counts stay as they were, and the caller notices through its check of the totals.
    if (!run)
        return;
    HandHistoryFeederText feeder(HandHistoryFeederText::FLAG_DETECT_UTF8);
    // The second import reads the same paths again, so the file has to stay where it is.
    feeder.moveProcessed(false);
    parser.setFileName(path);
    wxString error;
    feeder.loadFile(path, true, error);
    // Works as drain does, but also counts code 6, a hand the database already had. Both counts
    // are added to, so the caller's totals run on over its files.
    auto take = [&]() {
        for (;;)
        {
            wxString text;
            const int code = run->checkResults(text);
            if (code == 1)
                return;
            stored += code == 2 ? 1 : 0;
            duplicates += code == 6 ? 1 : 0;
        }
    };
    while (!feeder.isComplete() && feeder.canProcessNow())
    {
        feeder.process(&parser);
        if (builder.hasError())
            builder.reset(false, true, true, true);
        run->process(error);
        take();
    }
    feeder.closeFile();
    while (!run->isFlushed())
        take();
    run->processEnd(run, error);
    take();
}

long long databaseBytes()
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
    PGresult* result = PQexec(db, "SELECT pg_database_size(current_database())");
    // The value belongs to the result and must be read before PQclear. A failed connection ends
    // here too: PQexec then gives no usable result, the status is not PGRES_TUPLES_OK and the size
    // is reported as -1.
    const long long bytes = PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(db);
    return bytes;
}

// 50,000 hands imported once, then the same files again: the second run finds every hand
// stored. Reports both rates and the database's size before and after the second run.
void BM_ReimportKnownHands(benchmark::State& state)
{
    const std::string reason = prepare();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    constexpr int kFiles = 25;
    std::vector<wxString> paths;
    for (int f = 0; f < kFiles; ++f)
    {
        const wxString path = wxString::FromUTF8(g_folder) + wxString::Format("/HH20240306 Known %d.txt", f);
        std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kHandsPerFile; ++i)
            out << handText(g_nextHand++, i % 600);
        paths.push_back(path);
    }
    const long long total = static_cast<long long>(kFiles) * kHandsPerFile;
    long long stored = 0, duplicates = 0;
    // The first import is timed by hand outside the benchmark loop, as the loop measures the
    // second import alone.
    const auto firstStart = std::chrono::steady_clock::now();
    for (const wxString& path : paths)
        importKnownFile(path, stored, duplicates);
    const double firstSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstStart).count();
    // If a hand were missing now, the second import would store it instead of finding it, and its
    // rate would mean something else.
    if (stored != total)
    {
        state.SkipWithError("the first import did not store every hand");
        return;
    }
    const long long before = databaseBytes();
    long long again = 0, known = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (const wxString& path : paths)
            importKnownFile(path, again, known);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Both counts grow over all iterations while total is one pass of 25 x 2,000 = 50,000, so the
    // check fits the single iteration registered below; two would give 100,000 duplicates.
    if (again != 0 || known != total)
        state.SkipWithError("the second import stored hands or missed duplicates");
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["first_import_hands/s"] = static_cast<double>(total) / firstSeconds;
    state.counters["db_bytes_before"] = static_cast<double>(before);
    state.counters["db_bytes_after"] = static_cast<double>(databaseBytes());
}
// Manual time makes the library use the value given to SetIterationTime.
BENCHMARK(BM_ReimportKnownHands)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}
