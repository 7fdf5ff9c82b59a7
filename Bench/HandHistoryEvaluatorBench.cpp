#include <benchmark/benchmark.h>

#include <unistd.h>

#include <random>
#include <vector>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

namespace
{
const HandEvaluatorBitMask& evaluator()
{
    static const HandEvaluatorBitMask ev(false);
    return ev;
}

// The shipped tables: from the data folder when the program set one, else the nearest
// "Data" folder above the benchmark program (the build folder's copy).
bool loadTables()
{
    if (HandEvaluatorBitMask::hasHeadsUpTables())
        return true;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return false;
    exe[n] = 0;
    wxFileName dir(wxString::FromUTF8(exe));
    for (int up = 0; up < 6 && dir.GetDirCount() > 0; ++up)
    {
        dir.RemoveLastDir();
        const wxString path = dir.GetPath() + "/Data/" + HandEvaluatorBitMask::kHeadsUpFileName;
        if (HandEvaluatorBitMask::loadHeadsUpTables(path))
            return true;
    }
    return false;
}

// Every seven-card hand in order, one card added at a time: once summing the values, once
// counting the categories (which must come out as the well-known counts).
template <bool countCategories>
void sevenCardSequential(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    uint64_t key[52];
    uint64_t mask[52];
    for (int i = 0; i < 52; ++i)
    {
        key[i] = ev.cardKey(i + 1);
        mask[i] = ev.cardMask(i + 1);
    }
    uint64_t sum = 0;
    for (auto _ : state)
    {
        uint64_t categories[10] = {};
        for (int a = 0; a < 52; ++a)
            for (int b = a + 1; b < 52; ++b)
            {
                const uint64_t k2 = key[a] + key[b];
                const uint64_t m2 = mask[a] | mask[b];
                for (int c = b + 1; c < 52; ++c)
                {
                    const uint64_t k3 = k2 + key[c];
                    const uint64_t m3 = m2 | mask[c];
                    for (int d = c + 1; d < 52; ++d)
                    {
                        const uint64_t k4 = k3 + key[d];
                        const uint64_t m4 = m3 | mask[d];
                        for (int e = d + 1; e < 52; ++e)
                        {
                            const uint64_t k5 = k4 + key[e];
                            const uint64_t m5 = m4 | mask[e];
                            for (int f = e + 1; f < 52; ++f)
                            {
                                const uint64_t k6 = k5 + key[f];
                                const uint64_t m6 = m5 | mask[f];
                                for (int g = f + 1; g < 52; ++g)
                                {
                                    const uint32_t v = ev.getKeyHandValue(k6 + key[g], m6 | mask[g]);
                                    if constexpr (countCategories)
                                        ++categories[v >> 24];
                                    else
                                        sum += v;
                                }
                            }
                        }
                    }
                }
            }
        if (countCategories &&
            (categories[9] != 41584 || categories[8] != 224848 || categories[7] != 3473184 ||
             categories[6] != 4047644 || categories[5] != 6180020 || categories[4] != 6461620 ||
             categories[3] != 31433400 || categories[2] != 58627800 || categories[1] != 23294460))
            state.SkipWithError("wrong category counts");
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 133784560LL);
}

void BM_SevenCardSequential(benchmark::State& state)
{
    sevenCardSequential<false>(state);
}
BENCHMARK(BM_SevenCardSequential)->Unit(benchmark::kMillisecond);

void BM_SevenCardCategoryCounts(benchmark::State& state)
{
    sevenCardSequential<true>(state);
}
BENCHMARK(BM_SevenCardCategoryCounts)->Unit(benchmark::kMillisecond);

std::vector<int> randomHands(int count)
{
    std::mt19937 rng(7);
    std::vector<int> cards(static_cast<size_t>(count) * 7);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[i] = i + 1;
    for (int h = 0; h < count; ++h)
        for (int i = 0; i < 7; ++i)
        {
            std::swap(deck[i], deck[i + rng() % (52 - i)]);
            cards[h * 7 + i] = deck[i];
        }
    return cards;
}

// Random hands given as masks.
void BM_SevenCardRandomMask(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int count = 1 << 20;
    const std::vector<int> cards = randomHands(count);
    std::vector<uint64_t> masks(count);
    for (int h = 0; h < count; ++h)
        for (int i = 0; i < 7; ++i)
            masks[h] |= ev.cardMask(cards[h * 7 + i]);
    uint32_t sum = 0;
    for (auto _ : state)
        for (int h = 0; h < count; ++h)
            sum += ev.getMaskHandValue(masks[h], 7);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SevenCardRandomMask)->Unit(benchmark::kMillisecond);

// Random hands given as the sums of their cards' keys with their masks, the form a loop
// that adds one card at a time (and the public evaluators' own random benchmarks) hands
// over.
void BM_SevenCardRandomKey(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int count = 1 << 20;
    const std::vector<int> cards = randomHands(count);
    std::vector<uint64_t> keys(count);
    std::vector<uint64_t> masks(count);
    for (int h = 0; h < count; ++h)
        for (int i = 0; i < 7; ++i)
        {
            keys[h] += ev.cardKey(cards[h * 7 + i]);
            masks[h] |= ev.cardMask(cards[h * 7 + i]);
        }
    uint32_t sum = 0;
    for (auto _ : state)
        for (int h = 0; h < count; ++h)
            sum += ev.getKeyHandValue(keys[h], masks[h]);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SevenCardRandomKey)->Unit(benchmark::kMillisecond);

// Random hands as the evaluator's own hand form: key and mask side by side, built card by
// card.
void BM_SevenCardRandomKeyedMask(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int count = 1 << 20;
    const std::vector<int> cards = randomHands(count);
    std::vector<HandEvaluatorBitMask::KeyedMask> hands(count);
    for (int h = 0; h < count; ++h)
        for (int i = 0; i < 7; ++i)
            hands[h] = ev.addCard(hands[h], cards[h * 7 + i]);
    uint32_t sum = 0;
    for (auto _ : state)
        for (int h = 0; h < count; ++h)
            sum += ev.getKeyHandValue(hands[h]);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SevenCardRandomKeyedMask)->Unit(benchmark::kMillisecond);

// The same hands to their strength ranks, the form the equity walks compare.
void BM_SevenCardRandomKeyedMaskRank(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int count = 1 << 20;
    const std::vector<int> cards = randomHands(count);
    std::vector<HandEvaluatorBitMask::KeyedMask> hands(count);
    for (int h = 0; h < count; ++h)
        for (int i = 0; i < 7; ++i)
            hands[h] = ev.addCard(hands[h], cards[h * 7 + i]);
    uint32_t sum = 0;
    for (auto _ : state)
        for (int h = 0; h < count; ++h)
            sum += ev.getKeyHandRank(hands[h]);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SevenCardRandomKeyedMaskRank)->Unit(benchmark::kMillisecond);

// Random hands as raw card indices 0..51, each hand converted to key and mask first (no
// checks), as a caller holding plain card numbers would.
void BM_SevenCardRandomIndices(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int count = 1 << 20;
    const std::vector<int> cards = randomHands(count);
    std::vector<uint8_t> indices(cards.size());
    for (size_t i = 0; i < cards.size(); ++i)
        indices[i] = static_cast<uint8_t>(cards[i] - 1);
    uint32_t sum = 0;
    for (auto _ : state)
        for (int h = 0; h < count; ++h)
        {
            const uint8_t* c = indices.data() + 7 * h;
            HandEvaluatorBitMask::KeyedMask hand;
            for (int i = 0; i < 7; ++i)
                hand = ev.addCard(hand, c[i] + 1);
            sum += ev.getKeyHandValue(hand);
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SevenCardRandomIndices)->Unit(benchmark::kMillisecond);

// Random hands given as seven card integers through the interface (checked cards).
void BM_SevenCardRandomCards(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int count = 1 << 20;
    const std::vector<int> cards = randomHands(count);
    uint32_t sum = 0;
    for (auto _ : state)
        for (int h = 0; h < count; ++h)
            sum += ev.getHoldemHandValue(cards.data() + h * 7, 7);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SevenCardRandomCards)->Unit(benchmark::kMillisecond);

// Heads-up, every one of the 1,712,304 boards (As Ah against Kc Kd).
void BM_HeadsUpRiverEnumeration(benchmark::State& state)
{
    evaluator();
    const int a[2] = {52, 39};
    const int b[2] = {12, 25};
    for (auto _ : state)
    {
        const HandEvaluatorBitMask::HeadsUpCounts c = HandEvaluatorBitMask::countHeadsUpBoards(a, b);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations() * HandEvaluatorBitMask::kHeadsUpBoards);
}
BENCHMARK(BM_HeadsUpRiverEnumeration)->Unit(benchmark::kMillisecond);

// Two known hands on a flop: 990 boards.
void BM_FlopEquity(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int h1[2] = {52, 39}; // As Ah
    const int h2[2] = {12, 11}; // Kc Qc
    const int* hands[2] = {h1, h2};
    const int board[3] = {10, 2, 48}; // Jc 3c Js
    double results[2];
    for (auto _ : state)
    {
        ev.getHoldemEquityValues(hands, 2, 0, board, 3, nullptr, 0, 100000, results, 2, nullptr);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_FlopEquity)->Unit(benchmark::kMicrosecond);

// Three known hands on a flop with flush and straight draws: 741 turns and rivers.
void BM_ThreeHandsFlopEquity(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int h1[2] = {39, 38}; // Ah Kh
    const int h2[2] = {50, 24}; // Qs Qd
    const int h3[2] = {10, 9};  // Jc Tc
    const int* hands[3] = {h1, h2, h3};
    const int board[3] = {34, 33, 1}; // 9h 8h 2c
    double results[3];
    for (auto _ : state)
    {
        ev.getHoldemEquityValues(hands, 3, 0, board, 3, nullptr, 0, 100000, results, 3, nullptr);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_ThreeHandsFlopEquity)->Unit(benchmark::kMicrosecond);

// Three known hands before the flop: 100,000 random boards.
void BM_ThreeHandsPreflopTrials(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int h1[2] = {52, 39}; // As Ah
    const int h2[2] = {12, 25}; // Kc Kd
    const int h3[2] = {9, 22};  // Tc Td
    const int* hands[3] = {h1, h2, h3};
    double results[3];
    for (auto _ : state)
    {
        ev.getHoldemEquityValues(hands, 3, 0, nullptr, 0, nullptr, 0, 100000, results, 3, nullptr);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_ThreeHandsPreflopTrials)->Unit(benchmark::kMillisecond);

// Several seats before the flop, every board (the budget of the import's all-in figures):
// three seats walk 1,370,754 boards, five seats 850,668. Threads share the walk unless the
// program is kept to one processor (taskset -c N gives the one-thread figures).
void severalSeatsEveryBoard(benchmark::State& state, std::vector<std::vector<int>> seats)
{
    const HandEvaluatorBitMask ev(false);
    std::vector<const int*> hands;
    for (const std::vector<int>& h : seats)
        hands.push_back(h.data());
    const int n = static_cast<int>(hands.size());
    double results[10];
    for (auto _ : state)
    {
        ev.getHoldemEquityValues(hands.data(), n, 0, nullptr, 0, nullptr, 0, 2000000, results, n, nullptr);
        benchmark::DoNotOptimize(results);
    }
}

void BM_ThreeHandsPreflopEveryBoard(benchmark::State& state)
{
    severalSeatsEveryBoard(state, {{52, 39}, {12, 25}, {9, 22}}); // As Ah, Kc Kd, Tc Td
}
BENCHMARK(BM_ThreeHandsPreflopEveryBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiveHandsPreflopEveryBoard(benchmark::State& state)
{
    // Ac Ad, Kc Kd, Qc Qd, Jc Jd, Tc Td
    severalSeatsEveryBoard(state, {{13, 26}, {12, 25}, {11, 24}, {10, 23}, {9, 22}});
}
BENCHMARK(BM_FiveHandsPreflopEveryBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FourSuitedHandsPreflopEveryBoard(benchmark::State& state)
{
    // Ah Kh, Qs Js, Tc 9c, 8d 7d: every suit can flush, 1,086,008 boards
    severalSeatsEveryBoard(state, {{39, 38}, {50, 49}, {9, 8}, {20, 19}});
}
BENCHMARK(BM_FourSuitedHandsPreflopEveryBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SixHandsPreflopEveryBoard(benchmark::State& state)
{
    // Ac 5d, Ad 5c, 6h 6s, 3c 3d, Kh Qh, 9s 8s: 658,008 boards, many of them split
    severalSeatsEveryBoard(state, {{13, 17}, {26, 4}, {31, 44}, {2, 15}, {38, 37}, {47, 46}});
}
BENCHMARK(BM_SixHandsPreflopEveryBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heads-up before the flop: one look-up in the shipped tables.
void BM_HeadsUpPreflopTables(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    if (!loadTables())
    {
        state.SkipWithError("heads-up tables not found");
        return;
    }
    const int h1[2] = {12, 25}; // Kc Kd
    const int h2[2] = {52, 39}; // As Ah
    const int* hands[2] = {h1, h2};
    double results[2];
    for (auto _ : state)
    {
        ev.getHoldemEquityValues(hands, 2, 0, nullptr, 0, nullptr, 0, 100000, results, 2, nullptr);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_HeadsUpPreflopTables)->Unit(benchmark::kNanosecond);
} // namespace

namespace
{
// An all-in before the flop between two Omaha hands as the import's equities ask for it:
// every one of the 1,086,008 boards (the trial budget of an exact import), no result cache.
void omahaAllInPreflop(benchmark::State& state, bool hiLo)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int h1[4] = {52, 39, 11, 24}; // As Ah Kc Kd
    const int h2[4] = {4, 5, 19, 46};   // 5c 6c 7d 8s
    const int* hands[2] = {h1, h2};
    double results[2];
    for (auto _ : state)
    {
        ev.getOmahaEquityValues(hiLo, hands, 2, 0, nullptr, 0, nullptr, 0, 2000000, results, 2, nullptr);
        benchmark::DoNotOptimize(results);
    }
}

void BM_OmahaAllInPreflop(benchmark::State& state)
{
    omahaAllInPreflop(state, false);
}
BENCHMARK(BM_OmahaAllInPreflop)->Unit(benchmark::kMillisecond);

void BM_OmahaHiLoAllInPreflop(benchmark::State& state)
{
    omahaAllInPreflop(state, true);
}
BENCHMARK(BM_OmahaHiLoAllInPreflop)->Unit(benchmark::kMillisecond);

// Heads-up Omaha Hi/Lo all-ins before the flop as they come in the corpus's files, one
// after another (items: hands).
void BM_OmahaHiLoCorpusAllIns(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    static const int pairs[][8] = {
        {0x07, 0x19, 0x33, 0x2F, 0x25, 0x1C, 0x1A, 0x28}, {0x08, 0x2F, 0x0B, 0x1A, 0x06, 0x20, 0x27, 0x2A},
        {0x0C, 0x19, 0x2A, 0x1E, 0x2B, 0x16, 0x22, 0x17}, {0x15, 0x1A, 0x1B, 0x09, 0x20, 0x0A, 0x27, 0x28},
        {0x17, 0x26, 0x03, 0x23, 0x27, 0x24, 0x0E, 0x0A}, {0x21, 0x02, 0x1B, 0x03, 0x2B, 0x28, 0x0C, 0x34},
        {0x21, 0x1A, 0x08, 0x2D, 0x14, 0x0C, 0x23, 0x31}, {0x22, 0x14, 0x15, 0x31, 0x34, 0x28, 0x09, 0x0D},
        {0x2D, 0x26, 0x13, 0x32, 0x21, 0x04, 0x27, 0x0D}, {0x31, 0x1B, 0x0B, 0x34, 0x16, 0x18, 0x29, 0x30},
    };
    double results[2];
    for (auto _ : state)
        for (const auto& pair : pairs)
        {
            const int* hands[2] = {pair, pair + 4};
            ev.getOmahaEquityValues(true, hands, 2, 0, nullptr, 0, nullptr, 0, 2000000, results, 2, nullptr);
            benchmark::DoNotOptimize(results);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(pairs)));
}
BENCHMARK(BM_OmahaHiLoCorpusAllIns)->Unit(benchmark::kMillisecond);

// Three Omaha hands all in before the flop: 850,668 boards.
void BM_OmahaThreeWayAllInPreflop(benchmark::State& state)
{
    const HandEvaluatorBitMask& ev = evaluator();
    const int h1[4] = {52, 39, 11, 24}; // As Ah Kc Kd
    const int h2[4] = {4, 5, 19, 46};   // 5c 6c 7d 8s
    const int h3[4] = {49, 36, 48, 35}; // Js Jh Ts Th
    const int* hands[3] = {h1, h2, h3};
    double results[3];
    for (auto _ : state)
    {
        ev.getOmahaEquityValues(true, hands, 3, 0, nullptr, 0, nullptr, 0, 2000000, results, 3, nullptr);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(BM_OmahaThreeWayAllInPreflop)->Unit(benchmark::kMillisecond);
} // namespace
