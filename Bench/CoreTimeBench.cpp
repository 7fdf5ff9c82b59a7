// Date parsing as the hand-history parsers call it: a date, a time and a zone word.
#include <benchmark/benchmark.h>

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Time.h"

namespace
{
void parseAll(benchmark::State& state, const std::vector<wxString>& texts)
{
    size_t i = 0;
    for (auto _ : state)
    {
        wxDateTime value = Time::LegacyParseDate(texts[i], true);
        benchmark::DoNotOptimize(value);
        if (++i == texts.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// The numeric date forms of the sites' histories with the zone words they write.
void BM_LegacyParseDateZoneWords(benchmark::State& state)
{
    const std::vector<wxString> texts = {
        "2021/07/15 08:00:00 ET",       "2021/07/15 14:00:00 (CEST)", "2021/07/15 23:15:42 CET",
        "2021-07-15 09:30:00 +0200",    "2021/07/15 1:02:03 AKT",     "15.07.2021 14:00:00 MSK",
        "2021/07/15 11:59:59 UTC+2",    "2021/07/15 06:00:00 EDT",    "07/15/2021 08:00:00 PT",
        "2021/07/15 12:00:00 GMT",      "2021/07/15 10:00:00 -0330",  "2021/07/15 05:45:00 AEST",
    };
    parseAll(state, texts);
}
BENCHMARK(BM_LegacyParseDateZoneWords);

// Month names and other forms the toolkit's own date parser reads.
void BM_LegacyParseDateMonthNames(benchmark::State& state)
{
    const std::vector<wxString> texts = {
        "July 15, 2021 08:00:00 ET",
        "15 Jul 2021 14:00:00 (CEST)",
        "Jul 15 2021 11:59:59 UTC+2",
    };
    parseAll(state, texts);
}
BENCHMARK(BM_LegacyParseDateMonthNames);
}
