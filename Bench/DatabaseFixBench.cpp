// The dialect rewriting of statistics queries as the query layer sends them: columns of
// guarded ratios and "if" sums, date shifts and a LIMIT, 2 to 10 KB of text; and a
// statement of the same size without any dialect, which must not be tokenized.
#include <atomic>

#include <benchmark/benchmark.h>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Database/SqlFix.h"

namespace
{
// One statistic column as the statistic definitions write them: mostly counts of "if"
// constructs and plain sums, now and then a guarded ratio, a dollar conversion or a
// position label.
wxString typicalColumn(int k)
{
    const wxString n = wxString::Format("%d", k);
    switch (k % 8)
    {
    case 0:
    case 4:
        return "sum(if[chps.flg_p_face_raise_" + n + ", 1, 0]) AS cnt_" + n + ",\n";
    case 1:
        return "sum(chps.amt_p_raise_" + n + ") AS amt_" + n + ",\n";
    case 2:
        return "sum(if[chps.flg_f_cbet_opp AND chps.cnt_f_raise > " + n + ", 1, 0]) AS cnt_" + n + ",\n";
    case 3:
        return "sum( if[chps.flg_showdown, chps.amt_won / cl.amt_bb, 0] ) AS amt_bb_" + n + ",\n";
    case 5:
        return "count(DISTINCT chps.id_session) AS cnt_sessions_" + n + ",\n";
    case 6:
        return "sum(blind_to_usd[cl.limit_currency,chps.amt_won]) AS amt_usd_" + n + ",\n";
    default:
        return "max(if[ chps.position=0, 'SB', if[ chps.position=1, 'BB', 'BTN']]) AS pos_" + n + ",\n";
    }
}

// Every column a construct, most of them with a division or a dollar conversion: the
// heavy end of what the rewriting meets.
wxString denseColumn(int k)
{
    const wxString n = wxString::Format("%d", k);
    switch (k % 4)
    {
    case 0:
        return "sum(if[chps.flg_p_face_raise_" + n + ", 1, 0]) / sum(if[chps.flg_p_face_raise_" + n +
               " AND chps.cnt_p_raise > 0, 1, 0]) * 100.0 AS stat_" + n + ",\n";
    case 1:
        return "sum( if[chps.flg_showdown, chps.amt_won / cl.amt_bb, 0] ) AS stat_" + n + ",\n";
    case 2:
        return "sum(if[chps.position = " + n + ", if[chps.flg_vpip, 1, 0], 0]) AS stat_" + n + ",\n";
    default:
        return "(sum(blind_to_usd[cl.limit_currency,chps.amt_won]) / count(*)) AS stat_" + n + ",\n";
    }
}

wxString statisticsQuery(size_t length, wxString (*column)(int))
{
    wxString sql = "SELECT chps.id_player, player.player_name, count(*) AS cnt_hands,\n";
    const wxString tail = "max(dateextract_date[datefix_fromutc[chps.date_played]]) AS last_day\n"
                          "FROM cash_hand_player_statistics chps\n"
                          "JOIN player ON (player.id_player = chps.id_player)\n"
                          "JOIN cash_limit cl ON (cl.id_limit = chps.id_limit)\n"
                          "WHERE chps.date_played >= datefix_toutc['2024/01/01 00:00:00'] "
                          "AND chps.date_played < datefix_adjust[current_timestamp] "
                          "AND limit_results_to[500]\n"
                          "GROUP BY chps.id_player, player.player_name\n"
                          "HAVING count(*) > 100 ORDER BY cnt_hands DESC";
    for (int k = 0; sql.length() + tail.length() < length; ++k)
        sql += column(k);
    return sql + tail;
}

wxString plainQuery(size_t length)
{
    wxString sql = "SELECT chps.id_player, player.player_name, count(*) AS cnt_hands";
    for (int k = 0; sql.length() < length; ++k)
        sql += wxString::Format(", sum(CASE WHEN chps.flg_p_face_raise_%d THEN 1 ELSE 0 END) AS cnt_%d", k, k);
    sql += " FROM cash_hand_player_statistics chps JOIN player ON (player.id_player = chps.id_player)"
           " GROUP BY chps.id_player, player.player_name";
    return sql;
}

void runFix(benchmark::State& state, const wxString& sql)
{
    const wxDateTime now(5, wxDateTime::Jan, 2024, 12, 0, 0);
    std::atomic<bool> cancel{false};
    const SqlFix fix(6, now, &cancel);
    for (auto _ : state)
        benchmark::DoNotOptimize(fix.fixQuery(sql, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.length()));
    state.counters["bytes"] = static_cast<double>(sql.length());
}

void BM_FixStatisticsQuery(benchmark::State& state)
{
    runFix(state, statisticsQuery(static_cast<size_t>(state.range(0)), typicalColumn));
}
BENCHMARK(BM_FixStatisticsQuery)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FixDenseQuery(benchmark::State& state)
{
    runFix(state, statisticsQuery(static_cast<size_t>(state.range(0)), denseColumn));
}
BENCHMARK(BM_FixDenseQuery)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FixPlainQuery(benchmark::State& state)
{
    const wxString sql = plainQuery(static_cast<size_t>(state.range(0)));
    std::atomic<bool> cancel{false};
    for (auto _ : state)
        benchmark::DoNotOptimize(SqlFix::fix(sql, cancel));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sql.length()));
    state.counters["bytes"] = static_cast<double>(sql.length());
}
BENCHMARK(BM_FixPlainQuery)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
