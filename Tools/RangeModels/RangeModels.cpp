// Ranks the 169 starting hands for the two range models that ship with the program and
// writes their files:
//
// - "Sklansky-Karlson": by the largest stack, in big blinds, at which moving all-in from
//   the small blind heads-up beats folding against an opponent who sees the hand and calls
//   exactly when calling beats folding for him. Equities come from the heads-up preflop
//   tables; the stack is searched on a geometric grid and refined by bisection.
// - "Hand Vs 3 Randoms": by the share of the pot against three random hands, from a fixed
//   number of random deals per hand with a fixed seed per hand, so every run gives the
//   same files. The sample size and the largest standard error are printed.
//
// Usage: RangeModels <HeadsUpPreflop.bin> <output folder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Ranges/RangeModel.h"

namespace
{
constexpr int kDealsPerHand = 600000;
constexpr double kNoLimit = 1e6; // a hand that no stack makes a losing push

// Two cards (numbers 1..52, 13 x suit + rank + 1, rank 0 the deuce) of a starting hand.
void handCards(int hand, int& a, int& b)
{
    const int row = hand / 13, column = hand % 13;
    const int high = 12 - std::min(row, column), low = 12 - std::max(row, column);
    const bool suited = column > row;
    a = high + 1;                         // clubs
    b = (suited ? 0 : 13) + low + 1;      // clubs when suited, else diamonds
}

// The pushing hand's equity against every hand of the opponent, in 65535ths, strongest
// opponent first.
std::vector<int> opponentEquities(int a, int b)
{
    std::vector<int> out;
    for (int c = 1; c <= 52; ++c)
        for (int d = c + 1; d <= 52; ++d)
        {
            if (c == a || c == b || d == a || d == b)
                continue;
            const int mine = HandEvaluatorBitMask::headsUpHandNumber(std::min(a, b), std::max(a, b));
            const int theirs = HandEvaluatorBitMask::headsUpHandNumber(c, d);
            uint16_t equity = 0, ties = 0;
            if (mine < theirs)
            {
                HandEvaluatorBitMask::readHeadsUpTables(HandEvaluatorBitMask::headsUpTablePosition(mine, theirs),
                                                        equity, ties);
                out.push_back(65535 - equity);
            }
            else
            {
                HandEvaluatorBitMask::readHeadsUpTables(HandEvaluatorBitMask::headsUpTablePosition(theirs, mine),
                                                        equity, ties);
                out.push_back(equity);
            }
        }
    std::sort(out.begin(), out.end(), std::greater<int>());
    return out;
}

// The push's result in big blinds against folding (which loses the small blind, 0.5),
// with stacks of s big blinds.
double pushGain(const std::vector<int>& opponent, const std::vector<double>& prefix, double s)
{
    // The opponent calls when his equity e gives e 2s - s > -1, that is e > (s - 1) / 2s.
    const double threshold = (s - 1) / (2 * s) * 65535.0;
    const auto calls = static_cast<size_t>(
        std::upper_bound(opponent.begin(), opponent.end(), threshold, [](double t, int e) { return t >= e; }) -
        opponent.begin());
    const double n = static_cast<double>(opponent.size());
    const double opponentEquitySum = prefix[calls] / 65535.0;
    // Folds win the big blind; a call wins (1 - e) 2s - s for each calling hand.
    const double result = (n - static_cast<double>(calls)) * 1.0 + (static_cast<double>(calls) * s - 2 * s * opponentEquitySum);
    return result / n + 0.5;
}

double sklanskyNumber(int hand)
{
    int a, b;
    handCards(hand, a, b);
    const std::vector<int> opponent = opponentEquities(a, b);
    std::vector<double> prefix(opponent.size() + 1, 0);
    for (size_t i = 0; i < opponent.size(); ++i)
        prefix[i + 1] = prefix[i] + opponent[i];
    // The largest grid stack that still gains, from the top down.
    double s = kNoLimit;
    if (pushGain(opponent, prefix, s) >= 0)
        return kNoLimit;
    double below = 0;
    for (double t = kNoLimit; t >= 1.0; t /= 1.001)
        if (pushGain(opponent, prefix, t) >= 0)
        {
            below = t;
            break;
        }
    if (below == 0)
        return 0;
    double above = below * 1.001;
    for (int i = 0; i < 60; ++i)
    {
        const double mid = (below + above) / 2;
        (pushGain(opponent, prefix, mid) >= 0 ? below : above) = mid;
    }
    return below;
}

struct Sample
{
    double mean = 0;
    double error = 0;
};

Sample versusThreeRandoms(const HandEvaluatorBitMask& ev, int hand)
{
    int a, b;
    handCards(hand, a, b);
    std::vector<int> deck;
    for (int c = 1; c <= 52; ++c)
        if (c != a && c != b)
            deck.push_back(c);
    std::mt19937_64 random(0x5EED0000u + static_cast<unsigned>(hand));
    const uint64_t mine = ev.cardMask(a) | ev.cardMask(b);
    double sum = 0, squares = 0;
    for (int deal = 0; deal < kDealsPerHand; ++deal)
    {
        // The first 11 cards of a partial shuffle: 6 for the opponents, 5 for the board.
        for (int i = 0; i < 11; ++i)
        {
            std::uniform_int_distribution<int> pick(i, static_cast<int>(deck.size()) - 1);
            std::swap(deck[i], deck[pick(random)]);
        }
        uint64_t board = 0;
        for (int i = 6; i < 11; ++i)
            board |= ev.cardMask(deck[i]);
        const uint32_t own = ev.getMaskHandValue(board | mine, 7);
        uint32_t best = own;
        int sharing = 1;
        bool beaten = false;
        for (int p = 0; p < 3; ++p)
        {
            const uint32_t value =
                ev.getMaskHandValue(board | ev.cardMask(deck[2 * p]) | ev.cardMask(deck[2 * p + 1]), 7);
            if (value > best)
            {
                beaten = true;
                best = value;
            }
            else if (value == own)
                ++sharing;
        }
        const double share = beaten ? 0.0 : 1.0 / sharing;
        sum += share;
        squares += share * share;
    }
    Sample sample;
    sample.mean = sum / kDealsPerHand;
    const double variance = squares / kDealsPerHand - sample.mean * sample.mean;
    sample.error = std::sqrt(std::max(0.0, variance) / kDealsPerHand);
    return sample;
}

// Ranks from values, larger values first; equal values share the place of the first.
std::vector<int> ranksOf(const std::vector<double>& values)
{
    std::vector<int> order(values.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return values[x] > values[y]; });
    std::vector<int> ranks(values.size());
    for (size_t place = 0; place < order.size(); ++place)
    {
        const bool tie = place > 0 && values[order[place]] == values[order[place - 1]];
        ranks[order[place]] = tie ? ranks[order[place - 1]] : static_cast<int>(place);
    }
    return ranks;
}

bool writeModel(const wxString& folder, const wxString& name, const wxColour& colour, const std::vector<int>& ranks)
{
    const wxString path = folder + "/" + name + ".xml";
    if (!RangeModel::save(path, name, colour, true, ranks.data()))
    {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
        return false;
    }
    std::printf("wrote %s\n", static_cast<const char*>(path.utf8_str()));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: RangeModels <HeadsUpPreflop.bin> <output folder>\n");
        return 2;
    }
    wxInitializer wx;
    const HandEvaluatorBitMask evaluator(false);
    if (!HandEvaluatorBitMask::loadHeadsUpTables(wxString::FromUTF8(argv[1])))
    {
        std::fprintf(stderr, "cannot read the heads-up tables %s\n", argv[1]);
        return 1;
    }
    const wxString folder = wxString::FromUTF8(argv[2]);
    if (!vnMkPath(folder))
    {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }

    std::vector<double> pushStacks(RangeModel::kHands);
    std::vector<Sample> samples(RangeModel::kHands);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int hand = static_cast<int>(t); hand < RangeModel::kHands; hand += static_cast<int>(threads))
            {
                pushStacks[hand] = sklanskyNumber(hand);
                samples[hand] = versusThreeRandoms(evaluator, hand);
            }
        });
    for (std::thread& w : workers)
        w.join();

    std::vector<double> shares(RangeModel::kHands);
    double largestError = 0;
    for (int hand = 0; hand < RangeModel::kHands; ++hand)
    {
        shares[hand] = samples[hand].mean;
        largestError = std::max(largestError, samples[hand].error);
    }
    std::printf("Hand Vs 3 Randoms: %d deals per hand, largest standard error %.5f\n", kDealsPerHand, largestError);

    const bool ok = writeModel(folder, "Sklansky-Karlson", wxColour(0xC0, 0x20, 0x20), ranksOf(pushStacks)) &&
                    writeModel(folder, "Hand Vs 3 Randoms", wxColour(0x20, 0x60, 0xC0), ranksOf(shares));
    return ok ? 0 : 1;
}
