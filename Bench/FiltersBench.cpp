#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "Filters/Filter.h"

namespace
{
// A filter of the size a report's filter bar builds: 20 entries with their descriptions
// and two parameters each, half in the root and half in an OR and a NOT group below it.
Filter twentyEntries()
{
    Filter filter("Cash");
    Filter::group root;
    root.section = "Cash";
    Filter::group anyOf;
    anyOf.section = "Cash";
    anyOf.type = Filter::GROUP_OR;
    Filter::group noneOf;
    noneOf.section = "Cash";
    noneOf.type = Filter::GROUP_NOT;
    for (int i = 0; i < 20; ++i)
    {
        Filter::info entry;
        entry.name = wxString::Format("Game Details - Stakes %d", i);
        entry.description = wxString::Format("Stakes between %d and %d big blinds", i, 2 * i + 10);
        entry.params.add(wxString::Format("%d", i));
        entry.params.add(wxString::Format("%d", 2 * i + 10));
        entry.enabled = true;
        (i < 10 ? root : i < 15 ? anyOf : noneOf).filters.add(entry);
    }
    root.groups.add(anyOf);
    root.groups.add(noneOf);
    filter.setFilters(root);
    return filter;
}

void BM_FilterCopy20(benchmark::State& state)
{
    const Filter source = twentyEntries();
    for (auto _ : state)
    {
        Filter copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_FilterCopy20);

// The text form both ways, as quick filters and other stored filters use it.
void BM_FilterSave20(benchmark::State& state)
{
    const Filter source = twentyEntries();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.save());
}
BENCHMARK(BM_FilterSave20);

void BM_FilterLoad20(benchmark::State& state)
{
    const wxString text = twentyEntries().save();
    Filter target("Cash");
    for (auto _ : state)
    {
        target.load(text);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_FilterLoad20);
} // namespace
