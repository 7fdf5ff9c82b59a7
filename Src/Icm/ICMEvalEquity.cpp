#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"

namespace
{
constexpr int kMaxResults = 10;
// Assignments of the evaluator's modes, and of look-ups that weigh three ranges or value
// each pair of hands for details.
constexpr int kMaxAssignments = 1000;
// Look-ups of at most two ranges: every pair of descriptions. A look-up is a table read, so
// even all of them cost less than the sampling they replace, and they are exact.
constexpr int kMaxPairLookups = 169 * 169;

struct Sample
{
    int cards[2] = {0, 0};
    bool hasCards = false;
    // Look-up mode: the description's index (-1 none), and where the sample came from.
    int descIdx = -1;
    int seat = -1;
    int pos = -1;
    // Look-up mode, where the description is needed as text (details, three ranges).
    wxString desc;
    double equity = 0;
    double ties = 0;
};

int cardIndex(const wxString& hand, int offset)
{
    return wxGetCardIndex(hand.Mid(offset, 2));
}

// The bits of a hand's cards (0 for a text too short to hold a hand).
uint64_t handMask(const wxString& hand)
{
    if (hand.length() < 4)
        return 0;
    return (uint64_t{1} << cardIndex(hand, 0)) | (uint64_t{1} << cardIndex(hand, 2));
}

// The pairs of hands, one of each list, that share no card.
int64_t disjointPairs(const std::vector<uint64_t>& first, const std::vector<uint64_t>& second)
{
    int64_t pairs = 0;
    for (const uint64_t a : first)
        for (const uint64_t b : second)
            pairs += (a & b) == 0;
    return pairs;
}

// Draws a position of the range, in proportion to the weights when they were built.
int drawPosition(const ICMEval::seat_info& seat)
{
    const int n = seat.hands.getCount();
    if (seat.weights.getCount() != n)
        return vnxRandom32UpTo(n);
    int total = 0;
    for (int w : seat.weights)
        total += w < 2 ? 1 : w;
    int pick = vnxRandom32UpTo(total);
    for (int p = 0; p < n; ++p)
    {
        pick -= seat.weights[p] < 2 ? 1 : seat.weights[p];
        if (pick < 0)
            return p;
    }
    return n - 1;
}

// One process-wide evaluator serves every thread (it is read-only). A calculation of one
// exact assignment goes through the result cache, which answers repeated all-ins at once;
// sampled and range assignments skip it, as a key and a lock per assignment would cost more
// than they save.
const HandEvaluatorBitMask& cachedEvaluator()
{
    static const HandEvaluatorBitMask* instance = new HandEvaluatorBitMask(true);
    return *instance;
}

const HandEvaluatorBitMask& plainEvaluator()
{
    static const HandEvaluatorBitMask* instance = new HandEvaluatorBitMask(false);
    return *instance;
}

int descIndexOf(const wxString& desc)
{
    return ICMEval::descIndex(desc);
}
} // namespace

int ICMEval::calculateEquities(Array<double>& equities, Array<player_info>& seats, int randomPlayers,
                               Array<wxString> board, Array<wxString> dead, unsigned int iterations,
                               bool lookupAllowed, EquityDetails* details)
{
    const int seatCount = seats.getCount();
    int active = 0;
    for (const player_info& p : seats)
        if (!p.seat.excluded)
            ++active;

    int knownSeats = 0;
    for (const player_info& p : seats)
        if (!p.seat.excluded && p.cards.getCount() >= 2)
            ++knownSeats;
    // The look-up mode, as far as it can be told before the merge. Without the tables (a
    // missing or damaged file, logged once) the same hands are enumerated or sampled.
    const bool lookupShape = lookupAllowed && board.isEmpty() && dead.isEmpty() && randomPlayers == 0 &&
                             active >= 2 && active <= 3 && knownSeats < 2 && !(active == 3 && details) &&
                             tablesLoaded() && (active < 3 || hasTable3p());
    const int lookupCap = (details || active - knownSeats >= 3) ? kMaxAssignments : kMaxPairLookups;

    bool weightsBuilt = false;
    bool knownRemoval = false;
    if (lookupAllowed && board.isEmpty() && dead.isEmpty())
    {
        for (int s = 0; s < seatCount; ++s)
        {
            const player_info& known = seats[s];
            if (known.seat.excluded || known.cards.getCount() < 2)
                continue;
            knownRemoval = true;
            for (int t = seatCount - 1; t >= 0; --t)
            {
                if (t == s || seats[t].seat.excluded)
                    continue;
                seat_info& range = seats[t].seat;
                for (int e = range.hands.getCount() - 1; e >= 0; --e)
                {
                    const wxString c1 = range.hands[e].Mid(0, 2), c2 = range.hands[e].Mid(2, 2);
                    if (c1 == known.cards[0] || c1 == known.cards[1] || c2 == known.cards[0] ||
                        c2 == known.cards[1])
                    {
                        range.hands.removeAt(e);
                        if (e < range.descs.getCount())
                            range.descs.removeAt(e);
                    }
                }
            }
        }
    }
    // Merging hands into weighted entries is only sound for the look-up, which values an
    // entry as its whole description; the evaluator would value the first hand alone. So the
    // merge is made on copies and kept only when the look-up follows.
    // The card masks of the hands each merged entry stands for (look-up only), which give
    // the exact number of card-disjoint pairs of two entries.
    std::vector<std::vector<std::vector<uint64_t>>> entryMasks(static_cast<size_t>(seatCount));
    if (lookupShape)
    {
        const bool byDesc = seatCount <= 3;
        std::vector<seat_info> merged;
        std::vector<std::vector<std::vector<uint64_t>>> mergedMasks(static_cast<size_t>(seatCount));
        int64_t mergedCombos = 1;
        for (int s = 0; s < seatCount; ++s)
        {
            seat_info seat;
            const seat_info& original = seats[s].seat;
            for (const wxString& h : original.hands)
                seat.hands.add(h);
            for (const wxString& d : original.descs)
                seat.descs.add(d);
            if (!original.excluded)
            {
                // The first entry of each key stays, in order, and counts the others.
                std::unordered_map<std::wstring, int> firstOf;
                Array<wxString> hands, descs;
                std::vector<std::vector<uint64_t>>& masks = mergedMasks[static_cast<size_t>(s)];
                for (int i = 0; i < seat.descs.getCount(); ++i)
                {
                    const wxString& key = byDesc ? seat.descs[i] : seat.hands[i];
                    const uint64_t mask = i < seat.hands.getCount() ? handMask(seat.hands[i]) : 0;
                    const auto found = firstOf.find(key.ToStdWstring());
                    if (found != firstOf.end())
                    {
                        seat.weights[found->second] += 1;
                        masks[static_cast<size_t>(found->second)].push_back(mask);
                        continue;
                    }
                    firstOf.emplace(key.ToStdWstring(), descs.getCount());
                    descs.add(seat.descs[i]);
                    hands.add(i < seat.hands.getCount() ? seat.hands[i] : wxString());
                    seat.weights.add(1);
                    masks.push_back({mask});
                }
                seat.descs = descs;
                seat.hands = hands;
            }
            if (!original.excluded)
            {
                if (seat.descs.getCount() > 0 && seats[s].cards.getCount() < 2)
                    mergedCombos *= seat.descs.getCount();
            }
            merged.push_back(seat);
        }
        if (mergedCombos <= lookupCap)
        {
            entryMasks = std::move(mergedMasks);
            for (int s = 0; s < seatCount; ++s)
            {
                if (seats[s].seat.excluded)
                    continue;
                seats[s].seat.hands = merged[static_cast<size_t>(s)].hands;
                seats[s].seat.descs = merged[static_cast<size_t>(s)].descs;
                seats[s].seat.weights = merged[static_cast<size_t>(s)].weights;
            }
            weightsBuilt = true;
        }
    }

    // Counting.
    int k = dead.getCount();
    for (const player_info& p : seats)
        k += p.cards.getCount();
    int64_t combos = 1;
    int known = 0;
    for (const player_info& p : seats)
    {
        if (p.seat.excluded)
            continue;
        if (p.cards.getCount() >= 2)
            ++known;
        else if (p.seat.descs.getCount() > 0)
            combos *= p.seat.descs.getCount();
        if (combos > 1000000)
            combos = 1000000;
    }
    double possibleBoards = 0;
    switch (board.getCount())
    {
    case 0:
        possibleBoards = std::trunc(static_cast<double>(52 - k) * (51 - k) * (50 - k) * (49 - k) * (48 - k) / 120);
        break;
    case 3: possibleBoards = (49 - k) * (48 - k) / 2; break;
    case 4: possibleBoards = 48 - k; break;
    case 5: possibleBoards = 1; break;
    default: possibleBoards = 0; break;
    }

    enum Mode
    {
        eLookup,
        eEnumerate,
        eSample
    };
    Mode mode = eSample;
    // Without the tables (a missing or damaged file, logged once) the same hands are
    // enumerated or sampled; the merged entries then count with their weights.
    if (lookupShape && weightsBuilt)
        mode = eLookup;
    else if (randomPlayers == 0 && possibleBoards >= 1 && possibleBoards * static_cast<double>(combos) < iterations)
        mode = eEnumerate;
    if (combos > (mode == eLookup ? lookupCap : kMaxAssignments))
        mode = eSample;

    const int assignments =
        static_cast<int>(std::min<int64_t>(combos, mode == eLookup ? lookupCap : kMaxAssignments));
    const int perCall = static_cast<int>(iterations / static_cast<unsigned>(assignments));

    int radix[kMaxResults + 10] = {};
    if (mode != eSample)
    {
        int64_t product = 1;
        for (int s = 0; s < seatCount && s < kMaxResults + 10; ++s)
        {
            radix[s] = static_cast<int>(product);
            const player_info& p = seats[s];
            if (!p.seat.excluded && p.cards.getCount() < 2 && p.seat.descs.getCount() > 0)
                product *= p.seat.descs.getCount();
        }
    }

    wxString knownDesc[kMaxResults + 10];
    int knownDescIdx[kMaxResults + 10];
    std::fill(knownDescIdx, knownDescIdx + kMaxResults + 10, -1);
    for (int s = 0; s < seatCount && s < kMaxResults + 10; ++s)
        if (seats[s].cards.getCount() >= 2)
        {
            knownDesc[s] = handToDesc(seats[s].cards[0] + seats[s].cards[1]);
            knownDescIdx[s] = descIndexOf(knownDesc[s]);
        }
    // The look-up reads the descriptions of the range entries by index, made once per entry
    // rather than once per assignment; their texts only where the valuing asks for them.
    const bool descTexts = mode == eLookup && (details || active - knownSeats >= 3);
    std::vector<std::vector<int>> entryDesc(static_cast<size_t>(seatCount));
    if (mode == eLookup)
        for (int s = 0; s < seatCount; ++s)
            for (const wxString& hand : seats[s].seat.hands)
                entryDesc[static_cast<size_t>(s)].push_back(hand.length() >= 4 ? descIndexOf(handToDesc(hand)) : -1);
    // The card-disjoint pairs of hands that two range samples of the look-up stand for.
    auto disjoint = [&](const Sample& a, const Sample& b) -> int64_t {
        const auto& first = entryMasks[static_cast<size_t>(a.seat)];
        const auto& second = entryMasks[static_cast<size_t>(b.seat)];
        if (a.pos < 0 || b.pos < 0 || static_cast<size_t>(a.pos) >= first.size() ||
            static_cast<size_t>(b.pos) >= second.size())
            return 0;
        return disjointPairs(first[static_cast<size_t>(a.pos)], second[static_cast<size_t>(b.pos)]);
    };

    Array<int> boardIdx, deadIdx;
    bool seen[53] = {};
    for (const wxString& c : board)
    {
        const int i = wxGetCardIndex(c);
        boardIdx.add(i);
        seen[i] = true;
    }
    for (const wxString& c : dead)
    {
        const int i = wxGetCardIndex(c);
        deadIdx.add(i);
        seen[i] = true;
    }

    // A range left without hands (every hand collided with a known hand) cannot be valued
    // in any mode.
    for (const player_info& p : seats)
        if (!p.seat.excluded && p.cards.getCount() < 2 && p.seat.hands.isEmpty())
        {
            logMessage("ICMEval::calculateEquities", "Div0 err early return");
            return 0;
        }

    // The cache pays off for one assignment asked again (an all-in of known hands); the
    // assignments of ranges are many and seldom repeat.
    const HandEvaluatorBitMask* evaluator =
        (mode == eSample || assignments > 1) ? &plainEvaluator() : &cachedEvaluator();
    std::vector<int> boardCards(boardIdx.begin(), boardIdx.end());
    std::vector<int> deadCards(deadIdx.begin(), deadIdx.end());

    // The card indexes of every hand, read once.
    std::vector<std::vector<std::array<int, 2>>> seatCards(static_cast<size_t>(seatCount));
    std::vector<std::array<int, 2>> knownCards(static_cast<size_t>(seatCount), std::array<int, 2>{0, 0});
    for (int s = 0; s < seatCount; ++s)
    {
        const player_info& p = seats[s];
        if (p.cards.getCount() >= 2)
            knownCards[static_cast<size_t>(s)] = {wxGetCardIndex(p.cards[0]), wxGetCardIndex(p.cards[1])};
        for (const wxString& hand : p.seat.hands)
            seatCards[static_cast<size_t>(s)].push_back(
                hand.length() >= 4 ? std::array<int, 2>{cardIndex(hand, 0), cardIndex(hand, 2)}
                                   : std::array<int, 2>{0, 0});
    }

    double equitySum[kMaxResults] = {};
    double tieSum[kMaxResults] = {};
    int64_t totalWeight = 0;
    const int resultCount = std::min(active + randomPlayers, kMaxResults);

    for (int r = 0; r < assignments; ++r)
    {
        Sample samples[kMaxResults];
        int sampleCount = 0;
        int64_t weight = 1;
        bool stop = false;
        for (int s = 0; s < seatCount && sampleCount < kMaxResults; ++s)
        {
            const player_info& p = seats[s];
            if (p.seat.excluded)
                continue;
            Sample& sample = samples[sampleCount++];
            sample.seat = s;
            int pos = -1;
            if (p.cards.getCount() >= 2)
            {
                if (mode == eLookup)
                {
                    sample.descIdx = knownDescIdx[s];
                    if (descTexts)
                        sample.desc = knownDesc[s];
                }
            }
            else if (mode != eSample)
            {
                const int n = p.seat.hands.getCount();
                if (radix[s] == 0 || n == 0)
                {
                    stop = true;
                    break;
                }
                pos = (r / radix[s]) % n;
                if (!p.seat.weights.isEmpty() && pos < p.seat.weights.getCount() && p.seat.weights[pos] >= 2)
                    weight *= p.seat.weights[pos];
            }
            else if (!p.seat.hands.isEmpty())
                pos = drawPosition(p.seat);
            const std::array<int, 2> cards = pos >= 0 ? seatCards[static_cast<size_t>(s)][static_cast<size_t>(pos)]
                                                      : knownCards[static_cast<size_t>(s)];
            if (cards[0] && cards[1])
            {
                sample.cards[0] = cards[0];
                sample.cards[1] = cards[1];
                sample.hasCards = true;
                if (mode == eLookup && pos >= 0)
                {
                    sample.pos = pos;
                    sample.descIdx = entryDesc[static_cast<size_t>(s)][static_cast<size_t>(pos)];
                    if (descTexts)
                        sample.desc = handToDesc(p.seat.hands[pos]);
                }
            }
        }
        if (stop)
        {
            logMessage("ICMEval::calculateEquities", "Div0 err early return");
            return 0;
        }
        // A sample without a description (a hand text too short to hold a hand) has no
        // table entry: the assignment is dropped.
        if (mode == eLookup &&
            std::any_of(samples, samples + sampleCount, [](const Sample& sample) { return sample.descIdx < 0; }))
            continue;

        if (mode != eLookup)
        {
            bool used[53];
            std::copy(seen, seen + 53, used);
            bool collide = false;
            for (int j = 0; j < sampleCount && !collide; ++j)
            {
                if (!samples[j].hasCards)
                    continue;
                for (int c : samples[j].cards)
                {
                    if (used[c])
                        collide = true;
                    used[c] = true;
                }
            }
            if (collide)
                continue;

            const int* hands[kMaxResults];
            int order[kMaxResults];
            int handCount = 0;
            for (int j = 0; j < sampleCount; ++j)
            {
                if (!samples[j].hasCards)
                    continue;
                hands[handCount] = samples[j].cards;
                order[handCount++] = j;
            }
            const int seatsDealt = std::min(handCount + randomPlayers, kMaxResults);
            double resultValues[kMaxResults] = {};
            std::unique_ptr<EquityDetails> localDetails;
            if (details)
                localDetails = std::make_unique<EquityDetails>();
            EquityDetails* detailsOut = localDetails.get();
            evaluator->getHoldemEquityValues(hands, handCount, randomPlayers, boardCards.data(),
                                             static_cast<int>(boardCards.size()), deadCards.data(),
                                             static_cast<int>(deadCards.size()), perCall, resultValues, seatsDealt,
                                             detailsOut);
            const EquityDetails* local = detailsOut;
            // In an enumeration the merged entries stand for their whole weight; sampling
            // has drawn them by weight already.
            const double scale = mode == eEnumerate ? static_cast<double>(weight) : 1.0;
            // The outcome patterns of the deal go to the caller's details (the all-in
            // equity of the expression language reads them).
            if (local)
                for (const EquityDetails::pot_pct_details& pot : local->pot_list)
                    details->insertPotPctDetails(pot);
            for (int h = 0; h < handCount; ++h)
            {
                const int j = order[h];
                samples[j].equity = h < seatsDealt ? resultValues[h] * scale : 0;
                if (local && h < local->seat_details.getCount())
                    samples[j].ties = local->seat_details[h].hi_ties * scale;
            }
            for (int extra = 0; extra < randomPlayers && sampleCount < kMaxResults; ++extra)
            {
                Sample& sample = samples[sampleCount++];
                const int at = handCount + extra;
                sample.equity = at < seatsDealt ? resultValues[at] : 0;
                if (local && at < local->seat_details.getCount())
                    sample.ties = local->seat_details[at].hi_ties;
            }
            if (mode != eEnumerate)
                weight = 1;
        }
        else if (sampleCount == 2 && details)
        {
            const Array<wxString> first = getCardCombosFromDesc(samples[0].desc);
            const Array<wxString> second = getCardCombosFromDesc(samples[1].desc);
            Array<int> none;
            int pairs = 0;
            for (const wxString& x : first)
                for (const wxString& y : second)
                {
                    const int a1 = cardIndex(x, 0), a2 = cardIndex(x, 2), b1 = cardIndex(y, 0), b2 = cardIndex(y, 2);
                    if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2)
                        continue;
                    Array<Array<int>> hands;
                    Array<int> ha, hb;
                    ha.add(a1);
                    ha.add(a2);
                    hb.add(b1);
                    hb.add(b2);
                    hands.add(ha);
                    hands.add(hb);
                    Array<double> results;
                    EquityDetails local;
                    evaluator->getHoldemEquityValues(hands, 0, none, none, perCall, results, &local);
                    samples[0].equity += results[0];
                    samples[1].equity += results[1];
                    samples[0].ties += local.seat_details[0].hi_ties;
                    samples[1].ties += local.seat_details[1].hi_ties;
                    ++pairs;
                }
            weight = pairs;
        }
        else if (sampleCount == 2)
        {
            int kIndex = 0;
            int s0 = -1;
            for (int s = 0, j = 0; s < seatCount; ++s)
            {
                if (seats[s].seat.excluded)
                    continue;
                if (seats[s].cards.getCount() >= 2 && s0 < 0)
                    s0 = j;
                ++j;
            }
            if (s0 >= 0)
                kIndex = s0;
            Sample& K = samples[kIndex];
            Sample& O = samples[1 - kIndex];
            // Two ranges: the pairs of their hands that can be dealt together (for whole
            // descriptions, the product of the hand counts less reduceWeight2).
            if (weightsBuilt && !knownRemoval)
                weight = disjoint(K, O);
            double e = 0;
            lookup2p(K.descIdx, O.descIdx, e);
            K.equity = e * static_cast<double>(weight);
            O.equity = (1 - e) * static_cast<double>(weight);
        }
        else if (sampleCount == 3)
        {
            if (weightsBuilt)
            {
                if (knownRemoval)
                {
                    // The known hand's collisions are out of the ranges already, so the
                    // description counts no longer hold whole descriptions: the pairs of
                    // the two ranges' hands that can be dealt together are counted.
                    const Sample* ranges[2] = {nullptr, nullptr};
                    int found = 0;
                    for (int j = 0; j < 3; ++j)
                        if (samples[j].pos >= 0 && found < 2)
                            ranges[found++] = &samples[j];
                    if (found == 2)
                        weight = disjoint(*ranges[0], *ranges[1]);
                }
                else
                {
                    Array<wxString> three;
                    for (int j = 0; j < 3; ++j)
                        three.add(samples[j].desc);
                    weight -= reduceWeight3(three);
                }
            }
            double shares[3];
            if (!lookup3p(samples[0].descIdx, samples[1].descIdx, samples[2].descIdx, shares))
                continue;
            for (int j = 0; j < 3; ++j)
                samples[j].equity = shares[j] * static_cast<double>(weight);
        }
        else
        {
            // A look-up of a single active seat has nobody to play against.
            continue;
        }

        for (int j = 0; j < sampleCount && j < kMaxResults; ++j)
        {
            equitySum[j] += samples[j].equity;
            tieSum[j] += samples[j].ties;
        }
        totalWeight += weight;
    }

    equities = Array<double>();
    const double inverse = totalWeight > 0 ? 1.0 / static_cast<double>(totalWeight) : 0;
    for (int u = 0; u < resultCount; ++u)
        equities.add(equitySum[u] <= 0.000001 ? 0 : equitySum[u] * inverse);
    if (details)
        for (int u = 0; u < resultCount && u < details->seat_details.getCount(); ++u)
            details->seat_details[u].hi_ties = tieSum[u] > 0.000001 ? tieSum[u] * inverse : 0;

    switch (mode)
    {
    case eLookup: return -1;
    case eEnumerate: return static_cast<int>(static_cast<double>(totalWeight) * possibleBoards);
    default: return totalWeight > 0 ? static_cast<int>(static_cast<int64_t>(perCall) * totalWeight) : 0;
    }
}

int ICMEval::calculateEquitiesFromHands(Array<double>& equities, const Array<Array<wxString>>& hands,
                                        int randomPlayers, Array<wxString> board, Array<wxString> dead,
                                        Array<bool_ref> flags, unsigned int iterations, EquityDetails* details,
                                        int retries)
{
    Array<player_info> seats;
    int single = 0;
    bool forbidden = false;
    for (int i = 0; i < hands.getCount(); ++i)
    {
        player_info seat;
        seat.opponent = true;
        const Array<wxString>& list = hands[i];
        if (list.getCount() == 1)
        {
            seat.cards.add(list[0].Mid(0, 2));
            seat.cards.add(list[0].Mid(2, 2));
            seat.seat.hands.add(list[0]);
            ++single;
        }
        else
        {
            for (const wxString& hand : list)
            {
                seat.seat.descs.add(handToDesc(hand));
                seat.seat.hands.add(hand);
            }
            if (i < flags.getCount() && flags[i])
                forbidden = true;
        }
        seats.add(seat);
    }
    const bool lookup = single < 2 && !forbidden && !(details && hands.getCount() >= 3);
    if (retries < 0)
        return -2;
    for (int attempt = 0; attempt <= retries; ++attempt)
    {
        const int result = calculateEquities(equities, seats, randomPlayers, board, dead, iterations, lookup, details);
        if (result != 0)
            return result;
    }
    return -2;
}
