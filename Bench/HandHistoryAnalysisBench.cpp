#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "HandHistory/Evaluation/Hand.h"

// The street analysis as the import runs it: one record per player and hand, card texts
// in, the whole board dealt.

namespace
{
struct Deal
{
    wxStringArray hole;
    wxStringArray board;
};

std::vector<Deal> makeDeals(int holeCards, int count)
{
    const char* ranks = "23456789TJQKA";
    const char* suits = "cdhs";
    std::mt19937 random(20240612);
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    std::vector<Deal> deals(static_cast<size_t>(count));
    for (Deal& deal : deals)
    {
        const int cards = holeCards + 5;
        for (int i = 0; i < cards; ++i)
            std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
        for (int i = 0; i < cards; ++i)
            (i < holeCards ? deal.hole : deal.board).add(wxString(ranks[deck[i] % 13]) + wxString(suits[deck[i] / 13]));
    }
    return deals;
}

void BM_AnalyzeHoldemThreeStreets(benchmark::State& state)
{
    const std::vector<Deal> deals = makeDeals(2, 4096);
    size_t next = 0;
    for (auto _ : state)
    {
        const Deal& deal = deals[next++ & 4095];
        Hand::analysis record;
        record.street_count = 3;
        Hand::analyzeHoldem(deal.hole, deal.board, record);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AnalyzeHoldemThreeStreets);

void BM_AnalyzeOmahaWithLow(benchmark::State& state)
{
    const std::vector<Deal> deals = makeDeals(4, 4096);
    size_t next = 0;
    for (auto _ : state)
    {
        const Deal& deal = deals[next++ & 4095];
        Hand::analysis record;
        record.street_count = 3;
        int32_t low = 0;
        Hand::analyzeOmaha(deal.hole, deal.board, record, &low, 1);
        benchmark::DoNotOptimize(record);
        benchmark::DoNotOptimize(low);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AnalyzeOmahaWithLow);

void BM_AnalyzeOmahaHighOnly(benchmark::State& state)
{
    const std::vector<Deal> deals = makeDeals(4, 4096);
    size_t next = 0;
    for (auto _ : state)
    {
        const Deal& deal = deals[next++ & 4095];
        Hand::analysis record;
        record.street_count = 3;
        Hand::analyzeOmaha(deal.hole, deal.board, record, nullptr, 0);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AnalyzeOmahaHighOnly);
} // namespace
