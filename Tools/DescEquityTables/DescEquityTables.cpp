// Computes the two pre-flop tables of hand descriptions that the range equity answers from:
// for every pair of descriptions the first one's equity in percent, averaged over every pair
// of their combinations without a common card (board counts from countHeadsUpBoards); for
// every triple the first two descriptions' equities, averaged over every triple of
// combinations without a common card (rank-pattern enumeration of all boards), -1 when no
// such triple exists.
//
// Combinations that differ only by a renaming of suits have the same counts, so within a
// pair or triple of descriptions each class is enumerated once. Description triples are
// spread over every core.
//
// Usage: DescEquityTables <output file> [--two-player-only | number of three-player blocks]
//
// The three-player table takes about 80 minutes on 15 cores; --two-player-only writes a file
// without it (the range equity then enumerates three-player calls instead of looking them up).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <wx/init.h>

#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEquityByRanks.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"

namespace
{
struct Combo
{
    int c[2];
    uint64_t mask;
};

std::vector<std::vector<Combo>> g_combos;
std::atomic<long> g_runs{0};

int renamed(int card, const int* suitMap)
{
    const int rank = (card - 1) % 13;
    const int suit = (card - 1) / 13;
    return suitMap[suit] * 13 + rank + 1;
}

uint64_t handCode(int c1, int c2)
{
    return c1 < c2 ? static_cast<uint64_t>(c1 << 6 | c2) : static_cast<uint64_t>(c2 << 6 | c1);
}

// The smallest code of the seats' hands over all 24 suit renamings, seats kept in order.
uint64_t canonical(const Combo* const* hands, int seats)
{
    int suitMap[4] = {0, 1, 2, 3};
    uint64_t best = UINT64_MAX;
    do
    {
        uint64_t code = 0;
        for (int s = 0; s < seats; ++s)
            code = code << 12 | handCode(renamed(hands[s]->c[0], suitMap), renamed(hands[s]->c[1], suitMap));
        best = std::min(best, code);
    } while (std::next_permutation(suitMap, suitMap + 4));
    return best;
}

double pairEquity(int i, int j)
{
    std::unordered_map<uint64_t, double> known;
    double sum = 0;
    int count = 0;
    for (const Combo& x : g_combos[i])
        for (const Combo& y : g_combos[j])
        {
            if (x.mask & y.mask)
                continue;
            const Combo* hands[2] = {&x, &y};
            const uint64_t code = canonical(hands, 2);
            auto it = known.find(code);
            if (it == known.end())
            {
                const HandEvaluatorBitMask::HeadsUpCounts counts = HandEvaluatorBitMask::countHeadsUpBoards(x.c, y.c);
                const double share = (counts.winsA + 0.5 * counts.ties) / HandEvaluatorBitMask::kHeadsUpBoards;
                it = known.emplace(code, share).first;
            }
            sum += it->second;
            ++count;
        }
    return count ? 100.0 * sum / count : 50.0;
}

void tripleEquity(const HandEvaluatorBitMask& ev, int a, int b, int c, double& first, double& second)
{
    struct Shares
    {
        double s0, s1;
    };
    std::unordered_map<uint64_t, Shares> known;
    double sum0 = 0, sum1 = 0;
    int count = 0;
    for (const Combo& x : g_combos[a])
        for (const Combo& y : g_combos[b])
        {
            if (x.mask & y.mask)
                continue;
            for (const Combo& z : g_combos[c])
            {
                if ((x.mask | y.mask) & z.mask)
                    continue;
                const Combo* hands[3] = {&x, &y, &z};
                const uint64_t code = canonical(hands, 3);
                auto it = known.find(code);
                if (it == known.end())
                {
                    ++g_runs;
                    const int* cards[3] = {x.c, y.c, z.c};
                    const HandEquityByRanks::Totals t =
                        HandEquityByRanks(ev, HandEquityByRanks::eHoldem, 3, cards, nullptr, 0, nullptr, 0).run();
                    const double pot = static_cast<double>(t.boards) * HandEquityByRanks::kPotUnits;
                    it = known.emplace(code, Shares{t.units[0] / pot, t.units[1] / pot}).first;
                }
                sum0 += it->second.s0;
                sum1 += it->second.s1;
                ++count;
            }
        }
    if (!count)
    {
        first = -1;
        second = -1;
        return;
    }
    first = 100.0 * sum0 / count;
    second = 100.0 * sum1 / count;
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: DescEquityTables <output file> [three-player blocks]\n");
        return 2;
    }
    const bool twoOnly = argc > 2 && std::string(argv[2]) == "--two-player-only";
    const int blockLimit = twoOnly ? 0 : argc > 2 ? std::atoi(argv[2]) : 169;
    for (int d = 0; d < 169; ++d)
    {
        std::vector<Combo> list;
        for (const wxString& hand : ICMEval::getCardCombosFromDesc(Hand::m_hands[d]))
        {
            Combo combo;
            combo.c[0] = wxGetCardIndex(hand.Mid(0, 2));
            combo.c[1] = wxGetCardIndex(hand.Mid(2, 2));
            combo.mask = (uint64_t{1} << combo.c[0]) | (uint64_t{1} << combo.c[1]);
            list.push_back(combo);
        }
        g_combos.push_back(list);
    }
    const HandEvaluatorBitMask evaluator(false);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();

    std::vector<double> table2p(ICMEval::kTable2pEntries);
    {
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&]() {
                for (int i; (i = next.fetch_add(1)) < 169;)
                    for (int j = i; j < 169; ++j)
                        table2p[static_cast<size_t>(ICMEval::position2p(i, j))] = i == j ? 50.0 : pairEquity(i, j);
            });
        for (std::thread& t : pool)
            t.join();
    }
    std::printf("two-player table: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);

    std::vector<double> table3p(size_t{2} * ICMEval::kTable3pPairs, -1.0);
    {
        // Work items are (a, b) rows of the three-player table, largest first.
        std::vector<std::pair<int, int>> rows;
        for (int a = 0; a < blockLimit; ++a)
            for (int b = a; b < 169; ++b)
                rows.emplace_back(a, b);
        std::atomic<size_t> next{0};
        std::atomic<size_t> done{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&]() {
                for (size_t r; (r = next.fetch_add(1)) < rows.size();)
                {
                    const int a = rows[r].first, b = rows[r].second;
                    for (int c = b; c < 169; ++c)
                    {
                        const size_t k = static_cast<size_t>(ICMEval::position3p(a, b, c));
                        tripleEquity(evaluator, a, b, c, table3p[2 * k], table3p[2 * k + 1]);
                    }
                    const size_t n = done.fetch_add(1) + 1;
                    if (n % 500 == 0)
                    {
                        std::printf("%zu / %zu rows, %.0f s\n", n, rows.size(),
                                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                        std::fflush(stdout);
                    }
                }
            });
        for (std::thread& t : pool)
            t.join();
    }
    std::printf("three-player enumerations: %ld\n", g_runs.load());
    std::printf("three-player table: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ICMEval::saveTables(wxString::FromUTF8(argv[1]), table2p.data(), twoOnly ? nullptr : table3p.data()))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
