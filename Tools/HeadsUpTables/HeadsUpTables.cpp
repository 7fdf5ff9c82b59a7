// Computes the two heads-up preflop tables the evaluator answers from: for every pair of
// two-card hands without a common card, the equity of the first hand over all 1,712,304
// boards and half its tie probability, both in 65535ths.
//
// Matchups that differ only by a renaming of suits have the same board counts (with the
// hands swapped where the renaming swaps them), so each class of such matchups is
// enumerated once, on every core, and its counts are spread over the class.
//
// Usage: HeadsUpTables <output file>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unordered_map>
#include <vector>

#include <wx/init.h>

#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

namespace
{
struct Matchup
{
    int a[2];
    int b[2];
};

int renamed(int card, const int* suitMap)
{
    const int rank = (card - 1) % 13;
    const int suit = (card - 1) / 13;
    return suitMap[suit] * 13 + rank + 1;
}

uint32_t handCode(int c1, int c2)
{
    return c1 < c2 ? static_cast<uint32_t>(c1 << 6 | c2) : static_cast<uint32_t>(c2 << 6 | c1);
}

// The smallest code of the matchup over all 24 suit renamings and both seat orders, and
// whether that code has the hands the other way round.
void canonical(const Matchup& m, uint32_t& code, bool& swapped)
{
    int suitMap[4] = {0, 1, 2, 3};
    code = UINT32_MAX;
    swapped = false;
    do
    {
        const uint32_t ha = handCode(renamed(m.a[0], suitMap), renamed(m.a[1], suitMap));
        const uint32_t hb = handCode(renamed(m.b[0], suitMap), renamed(m.b[1], suitMap));
        const uint32_t forward = ha << 12 | hb;
        const uint32_t backward = hb << 12 | ha;
        if (forward < code)
        {
            code = forward;
            swapped = false;
        }
        if (backward < code)
        {
            code = backward;
            swapped = true;
        }
    } while (std::next_permutation(suitMap, suitMap + 4));
}

Matchup decode(uint32_t code)
{
    const uint32_t ha = code >> 12;
    const uint32_t hb = code & 0xFFF;
    return Matchup{{static_cast<int>(ha >> 6), static_cast<int>(ha & 63)},
                   {static_cast<int>(hb >> 6), static_cast<int>(hb & 63)}};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    wxInitializer wx;
    const auto start = std::chrono::steady_clock::now();
    const HandEvaluatorBitMask evaluator(false);

    // The hands by number: lo < hi.
    std::vector<int> lo(1326);
    std::vector<int> hi(1326);
    for (int c1 = 1; c1 <= 52; ++c1)
        for (int c2 = c1 + 1; c2 <= 52; ++c2)
        {
            const int n = HandEvaluatorBitMask::headsUpHandNumber(c1, c2);
            lo[n] = c1;
            hi[n] = c2;
        }

    // Every table position of two disjoint hands gets its class and orientation.
    struct Member
    {
        int position;
        int cls;
        bool swapped;
    };
    std::vector<Member> members;
    members.reserve(812175);
    std::unordered_map<uint32_t, int> classOf;
    std::vector<uint32_t> classCode;
    for (int i = 0; i < 1326; ++i)
        for (int j = i + 1; j < 1326; ++j)
        {
            if (lo[i] == lo[j] || lo[i] == hi[j] || hi[i] == lo[j] || hi[i] == hi[j])
                continue;
            uint32_t code;
            bool swapped;
            canonical(Matchup{{lo[i], hi[i]}, {lo[j], hi[j]}}, code, swapped);
            auto found = classOf.find(code);
            int cls;
            if (found == classOf.end())
            {
                cls = static_cast<int>(classCode.size());
                classOf.emplace(code, cls);
                classCode.push_back(code);
            }
            else
                cls = found->second;
            members.push_back({HandEvaluatorBitMask::headsUpTablePosition(i, j), cls, swapped});
        }
    std::printf("%zu matchups in %zu classes\n", members.size(), classCode.size());

    // Board counts of each class, on every core.
    std::vector<HandEvaluatorBitMask::HeadsUpCounts> counts(classCode.size());
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t c = next++; c < classCode.size(); c = next++)
            {
                const Matchup m = decode(classCode[c]);
                counts[c] = HandEvaluatorBitMask::countHeadsUpBoards(m.a, m.b);
                const size_t n = ++done;
                if (n % 2000 == 0)
                    std::printf("  %zu / %zu classes\n", n, classCode.size()), std::fflush(stdout);
            }
        });
    for (std::thread& w : workers)
        w.join();

    std::vector<uint16_t> equity(HandEvaluatorBitMask::kHeadsUpEntries, 0);
    std::vector<uint16_t> ties(HandEvaluatorBitMask::kHeadsUpEntries, 0);
    for (const Member& m : members)
    {
        HandEvaluatorBitMask::HeadsUpCounts c = counts[m.cls];
        if (m.swapped)
            std::swap(c.winsA, c.winsB);
        HandEvaluatorBitMask::headsUpTableValues(c, equity[m.position], ties[m.position]);
    }

    if (!HandEvaluatorBitMask::saveHeadsUpTables(wxString::FromUTF8(argv[1]), equity.data(), ties.data()))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wrote %s in %.1f s on %u threads\n", argv[1], seconds, threads);
    return 0;
}
