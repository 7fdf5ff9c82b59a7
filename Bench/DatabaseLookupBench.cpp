// The lookup manager's cached limits as reports read them: 2,000 cash limits loaded from
// the benchmark database, looked up by id with getLimitDesc and through the expression
// function lookup_from_id(id, 'limitsort') (name, currency, big blind and today's rate
// per call; 'limitdesc' beside it for comparison), from one and from four threads at once. Figures: lookups per second in all.
// The label is a digest of every answer, so that a change that alters one result shows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include <wx/string.h>

#include "Database/Expressions/QueryExpression.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/PostgresConnection.h"
#include "DatabaseBenchServer.h"

namespace
{
constexpr int kLimits = 2000;

// The tables a load reads, with 2,000 limits of mixed games, stakes and seat markers.
bool loadLimits(std::string& reason)
{
    static std::once_flag once;
    static bool loaded = false;
    static std::string failure;
    std::call_once(once, [] {
        SmartPointer<Connection> connection(new PostgresConnection());
        if (!DatabaseBenchServer::open(static_cast<PostgresConnection&>(*connection), failure))
            return;
        wxString sql =
            "CREATE TABLE cash_limit (id_limit smallint, limit_name text, id_gametype smallint, limit_currency text, "
            "amt_sb numeric, amt_bb numeric, flg_nlpl boolean, flg_lo boolean, flg_fr boolean, flg_sh boolean, "
            "flg_hu boolean, id_filter integer);"
            "CREATE TABLE tourney_blinds (id_blinds smallint, blinds_name text, id_gametype smallint, amt_sb numeric, "
            "amt_bb numeric, flg_nlpl boolean, flg_lo boolean, flg_fr boolean, flg_sh boolean, flg_hu boolean, "
            "id_filter integer);"
            "CREATE TABLE lookup_hand_ranks (id_hand_rank smallint, id_group smallint, group_name text, group_details "
            "text);"
            "CREATE TABLE tourney_table_type (id_table_type smallint, description text, val_tables smallint, "
            "val_seats smallint, val_speed text, val_flags text);"
            "INSERT INTO tourney_table_type VALUES (0, 'N/A', 0, 0, '', '');"
            "CREATE TABLE lookup_tourney_type (id_type smallint, description text);"
            "CREATE TABLE lookup_positions (cnt_players smallint, position smallint, absolute_position smallint, "
            "description text, flg_sb boolean, flg_bb boolean, flg_ep boolean, flg_mp boolean, flg_co boolean, "
            "flg_btn boolean);"
            "CREATE TABLE tourney_summary (id_table_type smallint);"
            "INSERT INTO cash_limit SELECT i, '$' || (i / 100.0)::text || '/$' || (i / 50.0)::text || "
            "(CASE i % 3 WHEN 0 THEN ' NL' WHEN 1 THEN ' PL' ELSE '' END) || (CASE i % 4 WHEN 0 THEN ' (6 max)' "
            "WHEN 1 THEN ' (2 max)' ELSE '' END), 1 + i % 2, (CASE i % 5 WHEN 0 THEN 'EUR' ELSE 'USD' END), "
            "i / 100.0, i / 50.0, i % 3 < 2, false, i % 4 > 1, i % 4 = 0, i % 4 = 1, 0 FROM generate_series(1, " +
            wxString::Format("%d", kLimits) + ") AS i;";
        wxString error;
        if (!connection->execute(sql, error, nullptr))
        {
            failure = error.utf8_string();
            return;
        }
        LookupManager::sm_inst.load(connection);
        loaded = LookupManager::sm_inst.isLoaded();
        if (!loaded)
            failure = "the lookup manager did not load";
    });
    reason = failure;
    return loaded;
}

uint64_t digest(uint64_t hash, const wxString& text)
{
    for (wxUniChar c : text)
    {
        hash ^= static_cast<uint32_t>(c.GetValue());
        hash *= 1099511628211ull;
    }
    return hash;
}

std::atomic<uint64_t> g_digest{0};

void BM_GetLimitDesc(benchmark::State& state)
{
    std::string reason;
    if (!loadLimits(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    LookupManager& lookups = LookupManager::sm_inst;
    uint64_t hash = 1469598103934665603ull;
    int id = 1 + state.thread_index() * 97;
    for (auto _ : state)
    {
        hash = digest(hash, lookups.getLimitDesc(id));
        id = id == kLimits ? 1 : id + 1;
    }
    g_digest ^= hash;
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        state.SetLabel(std::to_string(g_digest.load() & 0xFFFFFF));
}

// Argument 0: 'limitsort'; 1: 'limitdesc', the same call without the key's arithmetic and
// rate, for comparison.
void BM_LookupFromId(benchmark::State& state)
{
    std::string reason;
    if (!loadLimits(reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // One predicate per thread, as each query evaluates with its own.
    QE_Predicate predicate(nullptr);
    QE_FunctionVariable* limit = new QE_FunctionVariable("id_limit");
    predicate.addFunction(limit);
    const Array<QE_Token> tokens = predicate.parsePredicate(
        state.range(0) == 0 ? "lookup_from_id(id_limit, 'limitsort')" : "lookup_from_id(id_limit, 'limitdesc')", true);
    uint64_t hash = 1469598103934665603ull;
    int id = 1 + state.thread_index() * 97;
    for (auto _ : state)
    {
        limit->setValue(QE_Token::fromInt(id));
        hash = digest(hash, predicate.evaluate(tokens, -1).text);
        id = id == kLimits ? 1 : id + 1;
    }
    g_digest ^= hash;
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(BM_GetLimitDesc)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_LookupFromId)->Arg(0)->Arg(1)->Threads(1)->Threads(4)->UseRealTime();
