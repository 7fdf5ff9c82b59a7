// The GTECH G2 client's SQLite store read by the Boss Media feeder: a generated store of
// 100,000 hand records converted into record lines and parsed by the Boss Media parser
// (items per second are records per second), and one re-read of the whole store after the
// client changed it, converted without parsing.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <string>
#include <sys/time.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Boss/BossHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"

namespace
{
// The store is filled with this many rows and the items processed are counted with it, so the
// records per second hold only while both use this one constant.
constexpr int kRecords = 100000;

// Builds one heads-up hand as JSON in which only the hand id depends on n, so record(42) ends its
// id in "hand.42" and no two rows share an id. The money adds up: each player puts in 1.00 before
// the flop and 1.00 on it, and the 4.00 equals the 3.80 pot plus the 0.20 rake. A changed bet
// needs a changed pot, win and rake.
std::string record(int n)
{
    return R"({"meta":{"v":1},"player":[{"name":"Ann","seat":"1","amount":"10.00","state":"STATE_PLAYING","dealer":"Y"},)"
           R"({"name":"Bob","seat":"2","amount":"20.00","state":"STATE_PLAYING"}],"action":[)"
           R"({"type":"HAND_BLINDS","player":"Ann","kind":"HAND_SB","value":"0.50"},)"
           R"({"type":"HAND_BLINDS","player":"Bob","kind":"HAND_BB","value":"1.00"},)"
           R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}]},)"
           R"({"type":"ACTION_CALL","player":"Ann","value":"1.00"},{"type":"ACTION_CHECK","player":"Bob"},)"
           R"({"type":"BOARD_FLOP","card":[{"link":"0"},{"link":"14"},{"link":"28"}]},)"
           R"({"type":"ACTION_BET","player":"Bob","value":"1.00"},{"type":"ACTION_CALL","player":"Ann","value":"1.00"},)"
           R"({"type":"BOARD_TURN","card":[{"link":"0"},{"link":"14"},{"link":"28"},{"link":"42"}]},)"
           R"({"type":"ACTION_CHECK","player":"Bob"},{"type":"ACTION_CHECK","player":"Ann"},)"
           R"({"type":"BOARD_RIVER","card":[{"link":"0"},{"link":"14"},{"link":"28"},{"link":"42"},{"link":"5"}]},)"
           R"({"type":"ACTION_CHECK","player":"Bob"},{"type":"ACTION_CHECK","player":"Ann"}],)"
           R"("showDown":{"pot":"3.80","rake":"0.20","result":[{"player":"Bob","win":"3.80","card":[{"link":"51"},{"link":"50"}]},)"
           R"({"player":"Ann","win":"0.0","card":[{"link":"12"},{"link":"25"}]}],"mainpot":"3.80"},)"
           R"("id":"1","handId":"table-7.hand.)" + std::to_string(n) +
           R"(","gameType":"HOLDEM","table":"Maple","tableCurrency":"CAD",)"
           R"("limit":"No Limit","stake":"0.50/1.00","date":"1304416467000","end":"1"})";
}

// The store, made once per run in a folder of its own.
const wxString& store()
{
    // The lambda runs on the first call only. Later calls, from either benchmark, get the same
    // path, so the slow filling happens once and stays outside the timed loops.
    static const wxString path = [] {
        const wxString folder = wxFileName::CreateTempFileName("vnbench-svenska");
        // CreateTempFileName leaves an empty file behind, which must go before a folder can take
        // its name.
        wxRemoveFile(folder);
        wxMkdir(folder);
        const wxString file = folder + "/hands.db";
        sqlite3* db = nullptr;
        sqlite3_open(file.utf8_str(), &db);
        // BEGIN puts all the inserts into one transaction, ended by COMMIT below. Without it
        // SQLite would commit each row on its own.
        sqlite3_exec(db, "CREATE TABLE hands_data (id INTEGER PRIMARY KEY, xml_data TEXT); BEGIN", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO hands_data (xml_data) VALUES (?)", -1, &stmt, nullptr);
        for (int i = 0; i < kRecords; ++i)
        {
            const std::string r = record(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, since r is gone at the end of each
            // pass.
            sqlite3_bind_text(stmt, 1, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            // A stepped statement must be reset before it can take the next record.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

// Sets both access and modification time to the present plus the given seconds, leaving the
// contents alone.
void touchAhead(const wxString& path, int seconds)
{
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec += seconds;
    times[1] = times[0];
    utimes(path.fn_str(), times);
}

void BM_SvenskaStoreFirstRead(benchmark::State& state)
{
    CurrencyManager::m_inst.init();
    const wxString& path = store();
    for (auto _ : state)
    {
        // A new parser and feeder in each iteration keep any reading position from carrying over,
        // so each pass reads from the first record.
        BossHandHistory parser;
        BossHandHistoryFeeder feeder;
        feeder.moveProcessed(false);
        wxString error;
        if (!feeder.loadFile(path, true, error))
        {
            state.SkipWithError("store not opened");
            return;
        }
        wxString line;
        while (feeder.getNextLine(line))
            parser.nextLine(line);
        feeder.closeFile();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SvenskaStoreFirstRead)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SvenskaStoreReRead(benchmark::State& state)
{
    CurrencyManager::m_inst.init();
    const wxString& path = store();
    BossHandHistoryFeeder feeder;
    feeder.moveProcessed(false);
    wxString error;
    // This first load is outside the timed loop, so the loop measures re-reads only.
    feeder.loadFile(path, false, error);
    int ahead = 10;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The offset grows before use, 20 s and then 30 s, so each time stamp is later than the
        // one before even at whole-second resolution. The rows stay the same.
        touchAhead(path, ahead += 10);
        state.ResumeTiming();
        benchmark::DoNotOptimize(feeder.readMoreSvenska());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_SvenskaStoreReRead)->Unit(benchmark::kMillisecond)->Iterations(2);
}
