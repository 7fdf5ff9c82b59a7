// The statistic catalogue at the size of a full definition set: 4,000 columns (plain
// aggregates over hand fields, and columns built from two others) and 3,000 statistics
// (ratios of columns, some through another statistic).
//
// - Stat/ExpandValues: expandColumnExpr of the value of every statistic, as a report
//   query of all statistics asks for them; one iteration is all 3,000.
// - Stat/TypesFirst: getStatType of 200 statistics right after an add emptied the type
//   cache (the add itself is not timed); Stat/TypesCached: the same 200 again.
// The label holds the total length of the expansions or the sum of the types, so that a
// change of the results shows.
#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "Database/Stats/StatManager.h"

namespace
{
constexpr int kColumns = 4000;
constexpr int kStats = 3000;
constexpr int kTypedStats = 200;
const wxString kSection = "Cash Player";

wxString columnName(int i)
{
    return wxString::Format("cnt_%04d", i);
}

wxString statName(int i)
{
    return wxString::Format("Stat %04d", i);
}

StatManager::st_section emptySection()
{
    StatManager::st_section section;
    section.m_name = section.m_name2 = kSection;
    return section;
}

// Built as a load builds it, in one piece: sorted columns, statistics in name order.
StatManager& catalogue()
{
    static StatManager* stats = [] {
        auto* made = new StatManager("Bench");
        StatManager::st_section base = emptySection();
        for (int i = 0; i < kColumns; ++i)
        {
            StatManager::st_column column;
            column.m_section = kSection;
            column.m_name = columnName(i);
            column.m_builtIn = true;
            column.m_valueType = Query::VALTYPE_INT;
            // One column in four adds two plain ones; one in fifty reads a live table.
            if (i % 4 == 3)
                column.m_expr = columnName(i - 1) + " + " + columnName(i - 2);
            else if (i % 50 == 7)
                column.m_expr = wxString::Format("max(live_cash_table.cnt_hands_%d)", i);
            else
                column.m_expr = wxString::Format("sum(if[cash_hand_player_statistics.flg_p_%d, 1, 0])", i);
            base.m_columns.add(column);
        }
        for (int i = 0; i < kStats; ++i)
        {
            StatManager::st_stat stat;
            stat.m_section = kSection;
            stat.m_name = statName(i);
            stat.m_builtIn = true;
            const int a = (i * 7) % kColumns;
            const int b = (i * 13 + 1) % kColumns;
            stat.m_value = "(" + columnName(a) + " / " + columnName(b) + ") * 100";
            if (i % 3 == 2)
                stat.m_value += " + #" + statName(i - 1) + "#";
            stat.m_format = "format_number(#" + stat.m_name + "#, 1, false, false)";
            base.m_stats.add(stat);
        }
        Array<StatManager::st_section> set;
        set.add(base);
        Array<StatManager::st_section> empty;
        empty.add(emptySection());
        made->installSets(set, empty, empty);
        return made;
    }();
    return *stats;
}

void ExpandValues(benchmark::State& state)
{
    StatManager& stats = catalogue();
    Array<wxString> values;
    for (int i = 0; i < kStats; ++i)
        values.add(stats.getStatValue(kSection, statName(i)));
    size_t length = 0;
    for (auto _ : state)
    {
        length = 0;
        for (const wxString& value : values)
            length += stats.expandColumnExpr(kSection, value, false, true).length();
        benchmark::DoNotOptimize(length);
    }
    state.SetLabel(wxString::Format("%zu characters", length).ToStdString());
    state.SetItemsProcessed(state.iterations() * kStats);
}
BENCHMARK(ExpandValues)->Name("Stat/ExpandValues")->Unit(benchmark::kMillisecond);

long typeSum(StatManager& stats)
{
    long sum = 0;
    for (int i = 0; i < kTypedStats; ++i)
        sum += stats.getStatType(kSection, statName(i * (kStats / kTypedStats)));
    return sum;
}

void TypesFirst(benchmark::State& state)
{
    StatManager& stats = catalogue();
    long sum = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        stats.addVariable(kSection, "bench_touch", "1", "", "", StatManager::FLAG_TEMPORARY);
        state.ResumeTiming();
        sum = typeSum(stats);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(wxString::Format("type sum %ld", sum).ToStdString());
}
BENCHMARK(TypesFirst)->Name("Stat/TypesFirst")->Unit(benchmark::kMillisecond);

void TypesCached(benchmark::State& state)
{
    StatManager& stats = catalogue();
    typeSum(stats);
    long sum = 0;
    for (auto _ : state)
    {
        sum = typeSum(stats);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(wxString::Format("type sum %ld", sum).ToStdString());
}
BENCHMARK(TypesCached)->Name("Stat/TypesCached")->Unit(benchmark::kMicrosecond);
} // namespace
