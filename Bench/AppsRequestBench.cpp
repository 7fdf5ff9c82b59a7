// The add-on app requests that read and change stored data, as a verified app sends them
// (API 1.1, answered inline) through the receiver's dispatchRequest, on the test server
// with 100,000 generated PokerStars cash hands of 20,000 players imported by the
// program's manual import (its registered sites and its writer), once per run:
// - "get_stats" with full details on the Cash Player section;
// - "query_stats" for 2 players and 10 statistics, beside the same report run directly
//   through Query (the request's own cost is the difference);
// - "get_hands" of 100 hands;
// - "query_players" with "limit" 100, in the default order and by hands;
// - "set_hand_tags" of one hand.
// Needs the test server (vn_test_env_start, Tests/Support/test-env.sh); skipped without it.
//
// Run:
//   build-release/Bench/AppsRequestBench
// With VN_BENCH_KEEP_DATABASE=<plain lower-case name> the imported database is kept on the
// test server and reused by the next run on the same server (BenchImportedHands.h).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "Apps/ApiRecv.h"
#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "BenchImportedHands.h"
#include "Core/ApiAppManager.h"
#include "Core/Digests.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "Filters/Filter.h"
#include "ImportBenchSupport.h"

namespace
{
const char* const kEntry = "Apps Request Bench";
constexpr int kHands = 100000;
constexpr int kPlayers = 20000;
constexpr int kFiles = 10;
constexpr long long kFirstHand = 400000000000LL;
constexpr int kPokerStars = 100;
const char* const kStats[] = {"Player",       "Hands",         "VPIP",      "PFR",           "3Bet Preflop",
                              "Fold to PF 3Bet", "Att To Steal", "Fold to Steal", "CBet Flop", "Fold to F CBet"};

std::string g_folder;
std::string g_database;
vnApiConnection g_connection;
// 100 stored hand numbers, spread over the database.
std::vector<std::string> g_handNumbers;

bool scalarRows(const std::string& sql, std::vector<std::string>& out, std::string& reason)
{
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(g_database).c_str());
    PGresult* result = PQexec(db, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (ok)
        for (int i = 0; i < PQntuples(result); ++i)
            out.emplace_back(PQgetvalue(result, i, 0));
    else
        reason = PQerrorMessage(db);
    PQclear(result);
    PQfinish(db);
    return ok;
}

// The generated hands in files of 10,000, as a player's sessions.
std::vector<wxString> writeHands()
{
    std::vector<wxString> paths;
    const int perFile = kHands / kFiles;
    for (int file = 0; file < kFiles; ++file)
        paths.push_back(BenchImportedHands::writeHands(g_folder, "hands-" + std::to_string(file) + ".txt",
                                                       kFirstHand + file * perFile, perFile,
                                                       static_cast<long long>(file) * perFile, kPlayers));
    return paths;
}

wxString dispatch(const wxString& request)
{
    wxString answer;
    vnApiAppHost::inst()->receiver().dispatchRequest(&g_connection, request, answer);
    return answer;
}

// register and verify of the benchmark's app for API 1.1; false with the answer that
// refused it.
bool verifyApp(std::string& reason)
{
    wxJSONValue params(wxJSONTYPE_OBJECT);
    params["name"] = "Bench App";
    params["version"] = "1.0.0";
    params["requested_api_version"] = "1.1";
    const wxJSONValue registered = ApiUtil::stringToJsonValue(dispatch(ApiUtil::jsonRequest("register", params)));
    const wxString salt = registered["result"]["salt"].AsString();
    wxJSONValue verify(wxJSONTYPE_OBJECT);
    verify["hash"] = Md5::generateChecksum("BENCH-APP:" + salt);
    const wxString answer = dispatch(ApiUtil::jsonRequest("verify", verify));
    if (!ApiUtil::stringToJsonValue(answer).HasMember("result"))
    {
        reason = "the app was not verified: " + answer.utf8_string();
        return false;
    }
    return true;
}

// The program's sites, statistics, currencies and filters; a tracker database holding the
// 100,000 hands as the active database; the app host installed with the benchmark's app
// verified on g_connection.
bool setUp(std::string& reason)
{
    static std::string state = "not tried";
    if (state != "not tried")
    {
        reason = state;
        return state.empty();
    }
    g_database = BenchImportedHands::databaseFor(DatabaseBenchServer::databaseName() + "_apps");
    if (!BenchImportedHands::startProgram("/tmp/vn-apps-request-bench.XXXXXX", g_folder, reason) ||
        !BenchImportedHands::importedDatabase(g_database, kEntry, writeHands(), kHands, reason))
    {
        state = reason;
        return false;
    }
    // The statistic queries' hooks, as the program installs them at start.
    Query::installHooks();
    std::vector<std::string> players;
    if (!scalarRows("SELECT count(*) FROM player WHERE id_site = " + std::to_string(kPokerStars), players, reason) ||
        players.empty() || std::atoi(players[0].c_str()) != kPlayers)
    {
        state = "the import stored the hands of " + (players.empty() ? std::string("?") : players[0]) +
                " players " + reason;
        return false;
    }
    if (!scalarRows("SELECT hand_no FROM cash_hand_summary ORDER BY id_hand OFFSET 500 LIMIT 100 * 997",
                    g_handNumbers, reason))
    {
        state = "the hand numbers: " + reason;
        return false;
    }
    // Every 997th of them: 100 hands over the whole database.
    std::vector<std::string> spread;
    for (size_t i = 0; i < g_handNumbers.size() && spread.size() < 100; i += 997)
        spread.push_back(g_handNumbers[i]);
    g_handNumbers.swap(spread);

    vnApiAppHost::install();
    vnApiAppHost::app_list_entry_t app;
    app.id = "BENCH-APP";
    app.name = "Bench App";
    if (!vnApiAppHost::inst()->loadApps(std::vector<vnApiAppHost::app_list_entry_t>{app}))
    {
        state = "the app list was refused";
        return false;
    }
    vnApiAppHost::inst()->clearApps();
    vnApiAppHost::inst()->addApp("Bench App", "BENCH-APP", "1.0.0", "");
    if (!verifyApp(reason))
    {
        state = reason;
        return false;
    }
    state.clear();
    return true;
}

// Sends the request at each iteration; the answer must have a result (`nullResult`: it
// may be null).
void runRequest(benchmark::State& state, const std::string& method, const std::string& params)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const wxString request = wxString::FromUTF8("{\"id\":1,\"method\":\"" + method + "\",\"params\":" + params + "}");
    size_t bytes = 0;
    for (auto _ : state)
    {
        const wxString answer = dispatch(request);
        bytes = answer.size();
        if (!answer.Contains("\"result\""))
        {
            state.SkipWithError(answer.utf8_string().c_str());
            return;
        }
    }
    state.counters["answer bytes"] = static_cast<double>(bytes);
}

std::string jsonList(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", \"" : "\"") + texts[i] + "\"";
    return out + "]";
}

std::vector<std::string> statNames()
{
    return std::vector<std::string>(std::begin(kStats), std::end(kStats));
}

// Two players who sit in the generated hands.
const std::vector<std::string> kTwoPlayers = {"Player7", "Player15001"};

void BM_GetStatsCashFullDetails(benchmark::State& state)
{
    runRequest(state, "get_stats", "{\"table_type\": \"cash\", \"full_details\": true}");
}
BENCHMARK(BM_GetStatsCashFullDetails)->Unit(benchmark::kMillisecond);

void BM_QueryStatsTwoPlayers(benchmark::State& state)
{
    runRequest(state, "query_stats",
               "{\"table_type\": \"cash\", \"site_id\": 100, \"players\": " + jsonList(kTwoPlayers) +
                   ", \"stats\": " + jsonList(statNames()) + "}");
}
BENCHMARK(BM_QueryStatsTwoPlayers)->Unit(benchmark::kMillisecond);

// The same report and player condition run directly through Query on the app catalogue,
// its cells read as the request reads them.
void BM_QueryStatsDirectQuery(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    Array<wxString> stats;
    for (const std::string& name : statNames())
        stats.add(wxString::FromUTF8(name));
    wxString condition;
    for (const std::string& player : kTwoPlayers)
        condition += wxString(condition.empty() ? "@" : " OR ") +
                     wxString::Format("(cash_hand_player_statistics.id_player = (SELECTIGNORE if[p.id_player_alias <> 0, "
                                      "p.id_player_alias, p.id_player] FROM player p WHERE(p.id_site = %d AND "
                                      "p.player_name_search = E'%s')))",
                                      kPokerStars, wxString::FromUTF8(player).Lower());
    const wxString report = "_BenchDirectQuery";
    std::lock_guard<std::recursive_mutex> guard(*vnApiAppManager::inst()->statManagerCriticalSection());
    StatManager* catalogue = vnApiAppManager::inst()->statManager();
    catalogue->addReport("Cash Player", report, wxString(), stats, Array<wxString>(), false,
                         Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                         true, 0, 0);
    int rows = 0;
    for (auto _ : state)
    {
        Query query("Cash Player", report, true, 0, catalogue);
        Filter filter;
        filter.appendFilter(condition, Array<wxString>(), wxString());
        wxString failure;
        if (!query.execute(ConnectionManager::inst()->getActiveDatabase(), Array<wxString>(), filter, failure))
        {
            state.SkipWithError(failure.utf8_string().c_str());
            return;
        }
        rows = 0;
        const int columns = query.getDisplayColCount();
        while (query.next())
        {
            for (int c = 0; c < columns; ++c)
            {
                wxString value = query.getString(c);
                wxString details = query.getPercentDetails(c);
                benchmark::DoNotOptimize(value);
                benchmark::DoNotOptimize(details);
            }
            ++rows;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_QueryStatsDirectQuery)->Unit(benchmark::kMillisecond);

void BM_GetHands100(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    std::string hands = "[";
    for (size_t i = 0; i < g_handNumbers.size(); ++i)
        hands += std::string(i ? ", " : "") + "{\"site_id\": 100, \"hand_no\": \"" + g_handNumbers[i] + "\"}";
    runRequest(state, "get_hands", "{\"hands\": " + hands + "]}");
    state.counters["hands"] = static_cast<double>(g_handNumbers.size());
}
BENCHMARK(BM_GetHands100)->Unit(benchmark::kMillisecond);

void BM_QueryPlayersLimit100(benchmark::State& state)
{
    runRequest(state, "query_players", "{\"limit\": 100}");
}
BENCHMARK(BM_QueryPlayersLimit100)->Unit(benchmark::kMillisecond);

void BM_QueryPlayersLimit100ByHands(benchmark::State& state)
{
    runRequest(state, "query_players", "{\"limit\": 100, \"order_by\": {\"fields\": [\"hands\"], \"order\": \"desc\"}}");
}
BENCHMARK(BM_QueryPlayersLimit100ByHands)->Unit(benchmark::kMillisecond);

// Two tag lists in turn on one hand, so that every request changes the stored tags.
void BM_SetHandTags(benchmark::State& state)
{
    std::string reason;
    if (!setUp(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    const std::string hand = g_handNumbers[g_handNumbers.size() / 2];
    const wxString requests[] = {
        wxString::FromUTF8("{\"id\":1,\"method\":\"set_hand_tags\",\"params\":{\"site_id\": 100, \"hand_no\": \"" + hand +
                           "\", \"tags\": [\"Bench A\", \"Bench B\"]}}"),
        wxString::FromUTF8("{\"id\":2,\"method\":\"set_hand_tags\",\"params\":{\"site_id\": 100, \"hand_no\": \"" + hand +
                           "\", \"tags\": [\"Bench C\"]}}"),
    };
    int turn = 0;
    for (auto _ : state)
    {
        const wxString answer = dispatch(requests[turn]);
        turn ^= 1;
        if (!answer.Contains("\"OK\""))
        {
            state.SkipWithError(answer.utf8_string().c_str());
            return;
        }
    }
}
BENCHMARK(BM_SetHandTags)->Unit(benchmark::kMillisecond);
} // namespace
