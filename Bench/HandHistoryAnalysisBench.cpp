/*
 * Times two steps of the hand import on generated cards: the analysis of a player's hand street by
 * street, and the equities of a two-player all-in. The cards are dealt before the timed loops from
 * fixed seeds, so that runs compare on the same deals and dealing costs nothing in the figures.
 * The analysis loops cycle through 4096 deals and fill a fresh record each time. The equity loops
 * share one body that differs only in the game's name, and one running index that carries on from
 * run to run.
 */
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

// Deals without repeats within a deal: only the first holeCards + 5 places are shuffled, each
// swapped with itself or a later place. The deck is not put back in order between deals, which
// does no harm, as it still holds each card once.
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
        // The remainder picks the rank and the quotient the suit: 38 gives 38 % 13 = 12, an ace,
        // and 38 / 13 = 2, hearts, so "Ah".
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
        // The mask wraps the index without a division. It works only because 4096 is a power of
        // two, so the deal count and the mask must change together.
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
        // Takes the one low value that is asked for. It is passed to DoNotOptimize as well, so
        // that the compiler cannot drop the work behind it.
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
        // A null pointer with a count of 0 asks for no low value, so the difference to the
        // benchmark above is the cost of the low hand.
        Hand::analyzeOmaha(deal.hole, deal.board, record, nullptr, 0);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AnalyzeOmahaHighOnly);
} // namespace

#include "HandHistory/Builder/HandEquityCalculator.h"

// The equities of an all-in hand as the builder works them out at hand end: the expected
// winnings (every board before the flop, the exact import's budget) and the equity on
// each street, through the calculator and its result cache. Deals change from hand to
// hand, so that the cache answers only what a hand asks twice.
namespace
{
// Builds a finished hand of two players who are all in before the flop and have shown their cards.
// The generator comes by reference, so the next call deals on from where this one stopped.
HandHistoryDatabase::hand_info allInHand(const wxString& game, std::mt19937& random)
{
    const char* ranks = "23456789TJQKA";
    const char* suits = "cdhs";
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    // 13 cards are enough: places 0 to 3 go to Ann, 4 to 7 to Bob and 8 to 12 to the board.
    for (int i = 0; i < 13; ++i)
        std::swap(deck[i], deck[i + static_cast<int>(random() % static_cast<unsigned>(52 - i))]);
    auto card = [&](int i) { return wxString(ranks[deck[i] % 13]) + wxString(suits[deck[i] / 13]); };
    HandHistoryDatabase::hand_info hand;
    hand.game = game;
    hand.pot = 200;
    hand.street = 4;
    hand.board = {card(8), card(9), card(10), card(11), card(12)};
    for (int p = 0; p < 2; ++p)
    {
        HandHistoryDatabase::player_info player;
        player.name = p == 0 ? "Ann" : "Bob";
        for (int c = 0; c < 4; ++c)
            player.pocket_cards[c] = card(4 * p + c);
        // Must agree with the pot set above: two players with 100 each make 200.
        player.total_put_in = 100;
        player.showdown_seen = true;
        HandHistoryDatabase::round_info action;
        action.is_allin = true;
        player.rounds_preflop.add(action);
        hand.players.add(player);
    }
    return hand;
}

void omahaAllInHand(benchmark::State& state, const wxString& game)
{
    // The fixed seed gives the same 256 hands in each run, which the index kept between runs
    // depends on.
    std::mt19937 random(5);
    std::vector<HandHistoryDatabase::hand_info> hands;
    for (int i = 0; i < 256; ++i)
        hands.push_back(allInHand(game, random));
    // Runs go on where the last one stopped: a deal met again must have left the cache.
    static size_t next = 0;
    for (auto _ : state)
    {
        const HandHistoryDatabase::hand_info& hand = hands[next++ % hands.size()];
        // Built anew for each hand and inside the timed part, as its cost belongs to the hand.
        HandEquityCalculator calculator(hand);
        Array<wxString> names;
        Array<double> expected;
        Array<double> equities;
        // The budget lies above the 1,086,008 boards that two Omaha hands leave open, so they can
        // all be walked instead of sampled.
        calculator.getAllinExpectedWon(names, expected, equities, 2000000);
        Array<double> streets[4];
        calculator.byRound(streets[0], streets[1], streets[2], streets[3], 15, false, eEnumAlways, 0, false);
        benchmark::DoNotOptimize(expected);
        benchmark::DoNotOptimize(streets);
        // Stops the run if the calculator gave no figures for the two players, since the time of
        // an empty answer would look like a very fast one.
        if (equities.getCount() != 2 || streets[0].getCount() < 2)
        {
            state.SkipWithError("no equities");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_OmahaAllInHandEquities(benchmark::State& state)
{
    omahaAllInHand(state, "Omaha");
}
BENCHMARK(BM_OmahaAllInHandEquities)->Unit(benchmark::kMillisecond);

void BM_OmahaHiLoAllInHandEquities(benchmark::State& state)
{
    omahaAllInHand(state, "Omaha Hi/Lo");
}
BENCHMARK(BM_OmahaHiLoAllInHandEquities)->Unit(benchmark::kMillisecond);
} // namespace
