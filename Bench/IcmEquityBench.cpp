// The equity calculator's engine and the range equity beside the evaluator doing the same
// work (the evaluator figures repeat the ones of HandHistoryEvaluatorBench.cpp on the same
// hands). Run from a Release build.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/arrstr.h>

#include "Core/Settings/Options.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/EquityCalcEngine.h"
#include "Icm/ICMEval.h"

namespace
{
// Stands in for the calculator's window: it drops the labels of the numbered lines and the error
// messages, and keeps the status text that runEngine shows as the benchmark's label. It can also
// end an open-ended calculation after a fixed number of stop questions.
class NullSink : public EquityCalcSink
{
public:
    wxString status;
    void startCalc() override {}
    void stopCalc() override {}
    // A negative line number marks the status text. Each such call overwrites the last, so after a
    // run status holds the final message.
    void setLabel(int line, const wxString& text) override
    {
        if (line < 0)
            status = text;
    }
    void errMsg(const wxString&) override {}
    // With stopAfter at 0 the && ends early: the answer is false and asked is not counted. With
    // stopAfter at 20, questions 1 to 19 get false and the 20th and later ones get true, until
    // asked is reset.
    bool stopRequested() override { return stopAfter > 0 && ++asked >= stopAfter; }
    int stopAfter = 0;
    int asked = 0;
};

// Shared by the benchmarks and built on first use. The static for the data folder stands before ev
// because local statics are initialised in the order the code reaches them, and the folder has to
// be set when the tables are read.
const HandEvaluatorBitMask& evaluator()
{
    // The shipped tables (heads-up and descriptions) are read from the source tree.
    static const bool folder = (Options::setAppDirectory(VN_SOURCE_DIR), true);
    (void)folder;
    static const HandEvaluatorBitMask ev(false);
    return ev;
}

// The 24 suit renamings of a list of hands: calls on them miss the 20-entry result cache.
std::vector<Array<Array<wxString>>> renamings(std::initializer_list<const char*> hands)
{
    // Called for its side effects: the data folder is set and the evaluator built here, outside
    // the timed loop of the benchmark that asked for the hands.
    evaluator();
    std::vector<Array<Array<wxString>>> all;
    // Has to start in ascending order: next_permutation returns false once it wraps round to the
    // sorted order, so a different start would skip some of the 24 arrangements.
    char suits[4] = {'c', 'd', 'h', 's'};
    const char order[] = "cdhs";
    do
    {
        Array<Array<wxString>> players;
        for (const char* hand : hands)
        {
            wxString renamed(hand);
            // Suits sit at the odd positions of a hand text. The suit's place in "cdhs" picks its
            // replacement: when suits is c, d, s, h, the text "AhAs" becomes "AsAh". A letter
            // outside "cdhs" would make strchr return null, so hands must be written as rank and
            // lower-case suit.
            for (size_t i = 1; i < renamed.length(); i += 2)
                renamed[i] = suits[std::strchr(order, static_cast<char>(renamed[i].GetValue())) - order];
            Array<wxString> one;
            one.add(renamed);
            players.add(one);
        }
        all.push_back(players);
    } while (std::next_permutation(suits, suits + 4));
    // Each renaming also with the seats in every order: more distinct calls than the cache
    // holds, cycled through, so that every call does its work.
    std::vector<Array<Array<wxString>>> more;
    for (const auto& players : all)
    {
        // Seat numbers in ascending order, again so that next_permutation reaches each order. Two
        // hands give 24 * 2 = 48 sets and three give 24 * 6 = 144, both well above the 20 cache
        // entries. This vector hides the suit string of the same name above.
        std::vector<int> order(static_cast<size_t>(players.getCount()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        do
        {
            Array<Array<wxString>> p;
            for (int i : order)
                p.add(players[i]);
            more.push_back(p);
        } while (std::next_permutation(order.begin(), order.end()));
    }
    return more;
}

// Times one engine run per iteration, including the engine's construction and the flags array, and
// moves on to the next set each time. Sets must not be empty, and a set can have at most ten
// players because lines has ten entries.
void runEngine(benchmark::State& state, int game, bool ties, const std::vector<Array<Array<wxString>>>& sets,
               Array<wxString> board = {}, Array<wxString> dead = {}, int stopAfter = 0)
{
    std::recursive_mutex lock;
    wxString lines[10];
    // The texts come from the first set only; the hands calculated are those of sets[next].
    for (int i = 0; i < sets[0].getCount(); ++i)
        lines[i] = sets[0][i][0];
    size_t next = 0;
    NullSink sink;
    for (auto _ : state)
    {
        // The sink outlives the iteration. Without this reset, a run with a stop limit would be
        // told to stop at its first question from the second iteration on.
        sink.asked = 0;
        sink.stopAfter = stopAfter;
        EquityCalcEngine engine(sink, game, ties, lines, lock);
        Array<bool> flags;
        for (int p = 0; p < sets[next].getCount(); ++p)
            flags.add(false);
        engine.calcThread(sets[next], 0, board, dead, flags);
        next = (next + 1) % sets.size();
        benchmark::DoNotOptimize(sink.status);
    }
    // Shows the status of the last run beside the timing, so the reader can see how the engine
    // says it finished.
    state.SetLabel(sink.status.ToStdString());
}

// Cuts a hand text into two-character cards: "AsAhKcKd" gives four indices. An empty text gives an
// empty vector, and a single character left at the end is ignored.
std::vector<int> cardsOf(const wxString& hand)
{
    std::vector<int> cards;
    for (size_t i = 0; i + 1 < hand.length(); i += 2)
        cards.push_back(wxGetCardIndex(hand.Mid(i, 2)));
    return cards;
}

// The evaluator's counterpart of runEngine, cycling through the same sets. Texts become card
// indices before the timed loop, so parsing is not measured. hiLo matters only with omaha, and a
// set can have at most ten hands.
void runEvaluator(benchmark::State& state, bool omaha, bool hiLo, const std::vector<Array<Array<wxString>>>& sets,
                  int trials, bool details)
{
    std::vector<std::vector<std::vector<int>>> cards;
    for (const auto& set : sets)
    {
        std::vector<std::vector<int>> hands;
        for (const Array<wxString>& one : set)
            hands.push_back(cardsOf(one[0]));
        cards.push_back(hands);
    }
    size_t next = 0;
    for (auto _ : state)
    {
        // These pointers refer to the vectors inside cards, which must not change while the loop
        // runs.
        const int* hands[10];
        for (size_t i = 0; i < cards[next].size(); ++i)
            hands[i] = cards[next][i].data();
        const int n = static_cast<int>(cards[next].size());
        double results[10];
        EquityDetails d;
        if (omaha)
            evaluator().getOmahaEquityValues(hiLo, hands, n, 0, nullptr, 0, nullptr, 0, trials, results, n,
                                             details ? &d : nullptr);
        else
            evaluator().getHoldemEquityValues(hands, n, 0, nullptr, 0, nullptr, 0, trials, results, n,
                                              details ? &d : nullptr);
        benchmark::DoNotOptimize(results);
        next = (next + 1) % cards.size();
    }
}

// ---- Two fixed Hold'em hands before the flop, to " All combos tested." ----
void BM_EngineHeadsUpPreflop(benchmark::State& state)
{
    runEngine(state, EquityCalcEngine::eHoldem, false, renamings({"AhAs", "KdKc"}));
}
BENCHMARK(BM_EngineHeadsUpPreflop)->Unit(benchmark::kMicrosecond);
void BM_EvaluatorHeadsUpPreflop(benchmark::State& state)
{
    // With four cards known there are C(48,5) = 1,712,304 boards, so the 2,000,000 passed here is
    // above the full count.
    runEvaluator(state, false, false, renamings({"AhAs", "KdKc"}), 2000000, false);
}
BENCHMARK(BM_EvaluatorHeadsUpPreflop)->Unit(benchmark::kMicrosecond);

// ---- Three fixed hands over every board ----
void BM_EngineThreeHandsEveryBoard(benchmark::State& state)
{
    runEngine(state, EquityCalcEngine::eHoldem, false, renamings({"AhKh", "QsQd", "JcTc"}));
}
// Real time is used because the default CPU time covers just the calling thread and would miss
// work done on others.
BENCHMARK(BM_EngineThreeHandsEveryBoard)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_EvaluatorThreeHandsEveryBoard(benchmark::State& state)
{
    runEvaluator(state, false, false, renamings({"AhKh", "QsQd", "JcTc"}), 2000000, false);
}
BENCHMARK(BM_EvaluatorThreeHandsEveryBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Three fixed Omaha (Hi/Lo) hands before the flop, ties off (0) and on (1) ----
void BM_EngineOmahaThreeHands(benchmark::State& state)
{
    runEngine(state, state.range(1) ? EquityCalcEngine::eOmahaHiLo : EquityCalcEngine::eOmahaHi, state.range(0) != 0,
              renamings({"AsAhKcKd", "5c6c7d8s", "QhJhTs9s"}));
}
// The first argument is ties and the second Hi/Lo, so /1/0 is ties on, high only. The evaluator's
// version below uses the same order, with details taking the place of ties.
BENCHMARK(BM_EngineOmahaThreeHands)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
void BM_EvaluatorOmahaThreeHands(benchmark::State& state)
{
    runEvaluator(state, true, state.range(1) != 0, renamings({"AsAhKcKd", "5c6c7d8s", "QhJhTs9s"}), 2000000,
                 state.range(0) != 0);
}
BENCHMARK(BM_EvaluatorOmahaThreeHands)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// ---- Ranges ----
Array<wxString> rangeHands(const wxString& range)
{
    // The range is written out in full, split at the commas, and each description expanded into
    // its card combinations. Nothing here removes duplicates.
    Array<wxString> hands;
    for (const wxString& desc : wxSplit(Hand::unabbreviate(range), ','))
        for (const wxString& hand : ICMEval::getCardCombosFromDesc(desc))
            hands.add(hand);
    return hands;
}

void BM_RangeLookupPreflop(benchmark::State& state)
{
    // evaluator() comes first because it sets the data folder. Both calls stand before the loop to
    // keep first-use work out of the timing.
    evaluator();
    ICMEval::tablesLoaded();
    Array<Array<wxString>> players;
    players.add(rangeHands("JJ+,AKs,AKo"));
    players.add(rangeHands("22+,A2s+,K9s+,QTs+,ATo+"));
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    for (auto _ : state)
    {
        Array<double> eq;
        const int r = ICMEval::calculateEquitiesFromHands(eq, players, 0, {}, {}, flags, 10000, nullptr, 1000);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RangeLookupPreflop)->Unit(benchmark::kMicrosecond);

// The same ranges with one dead card: sampled passes of 10,000 deals.
void BM_RangeSampledPass(benchmark::State& state)
{
    evaluator();
    Array<Array<wxString>> players;
    players.add(rangeHands("JJ+,AKs,AKo"));
    players.add(rangeHands("22+,A2s+,K9s+,QTs+,ATo+"));
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    Array<wxString> dead;
    dead.add("2c");
    for (auto _ : state)
    {
        Array<double> eq;
        const int r = ICMEval::calculateEquitiesFromHands(eq, players, 0, {}, dead, flags, 10000, nullptr, 1000);
        benchmark::DoNotOptimize(r);
    }
    // Makes the rate deals per second. The 10000 repeats the count passed to the call, so the two
    // must be changed together.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RangeSampledPass)->Unit(benchmark::kMillisecond);
// The evaluator's own trial rate: two known hands and a dead card, 10,000 random boards.
void BM_EvaluatorSampledTrials(benchmark::State& state)
{
    const int h1[2] = {wxGetCardIndex("Ah"), wxGetCardIndex("Kh")};
    const int h2[2] = {wxGetCardIndex("Qs"), wxGetCardIndex("Qd")};
    const int* hands[2] = {h1, h2};
    const int dead[1] = {wxGetCardIndex("2c")};
    double results[2];
    for (auto _ : state)
    {
        evaluator().getHoldemEquityValues(hands, 2, 0, nullptr, 0, dead, 1, 10000, results, 2, nullptr);
        benchmark::DoNotOptimize(results);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EvaluatorSampledTrials)->Unit(benchmark::kMillisecond);
// The same 10,000 boards asked for ten at a time, as the range equity's 1,000 sampled
// assignments of a pass ask for them.
void BM_EvaluatorSampledTrialsByTen(benchmark::State& state)
{
    const int h1[2] = {wxGetCardIndex("Ah"), wxGetCardIndex("Kh")};
    const int h2[2] = {wxGetCardIndex("Qs"), wxGetCardIndex("Qd")};
    const int* hands[2] = {h1, h2};
    const int dead[1] = {wxGetCardIndex("2c")};
    double results[2];
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
        {
            // 1000 calls of 10 boards equal the 10,000 of the benchmark above, so the difference
            // between the two rates is the overhead per call.
            evaluator().getHoldemEquityValues(hands, 2, 0, nullptr, 0, dead, 1, 10, results, 2, nullptr);
            benchmark::DoNotOptimize(results);
        }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EvaluatorSampledTrialsByTen)->Unit(benchmark::kMillisecond);

// Two ranges of 12 and 16 hands on a flop: every pair, every turn and river.
void BM_RangesOnAFlop(benchmark::State& state)
{
    Array<Array<wxString>> players;
    players.add(rangeHands("AKo"));
    players.add(rangeHands("QQ,JJ,T9s"));
    // QQ and JJ have six hands each and T9s four, 16 together, so this trims only if the expansion
    // yields more.
    while (players[1].getCount() > 16)
        players[1].removeAt(players[1].getCount() - 1);
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    Array<wxString> board;
    for (const char* c : {"2h", "7d", "8c"})
        board.add(c);
    int boards = 0;
    for (auto _ : state)
    {
        Array<double> eq;
        // 12 * 16 = 192 pairs with 990 turns and rivers each make 190,080 boards, far below the
        // 10,000,000 passed.
        boards = ICMEval::calculateEquitiesFromHands(eq, players, 0, board, {}, flags, 10000000, nullptr, 0);
        benchmark::DoNotOptimize(eq);
    }
    // Items: pairs of hands, each over the 990 turns and rivers.
    state.SetItemsProcessed(state.iterations() * (boards / 1176));
}
BENCHMARK(BM_RangesOnAFlop)->Unit(benchmark::kMillisecond);
void BM_EvaluatorFlopBoards(benchmark::State& state)
{
    const int h1[2] = {wxGetCardIndex("Ah"), wxGetCardIndex("Ks")};
    const int h2[2] = {wxGetCardIndex("Qs"), wxGetCardIndex("Qd")};
    const int* hands[2] = {h1, h2};
    const int board[3] = {wxGetCardIndex("2h"), wxGetCardIndex("7d"), wxGetCardIndex("8c")};
    double results[2];
    for (auto _ : state)
    {
        evaluator().getHoldemEquityValues(hands, 2, 0, board, 3, nullptr, 0, 100000, results, 2, nullptr);
        benchmark::DoNotOptimize(results);
    }
    // One item is one pair of hands on the flop: 45 unseen cards give 45 * 44 / 2 = 990 turns and
    // rivers.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluatorFlopBoards)->Unit(benchmark::kMicrosecond);

// An Omaha range against two ranges, sampled: passes of 10,000 deals.
void BM_EngineOmahaRanges(benchmark::State& state)
{
    std::vector<Array<Array<wxString>>> sets(1);
    for (const char* r : {"RANGE[PCT:20]", "RANGE[PCT:50]", "RANGE[PCT:100]"})
    {
        Array<wxString> one;
        // The range text itself is the player's single entry; it is not expanded here as
        // rangeHands does.
        one.add(r);
        sets[0].add(one);
    }
    // There is just one set, so each iteration repeats it. The sink answers yes at the 20th stop
    // question, and the item count below repeats that 20.
    runEngine(state, EquityCalcEngine::eOmahaHi, false, sets, {}, {}, 20);
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_EngineOmahaRanges)->Unit(benchmark::kMillisecond);

// Loading the shipped tables of descriptions.
void BM_LoadDescriptionTables(benchmark::State& state)
{
    // Built outside the loop, so the timing covers loadTables alone.
    const wxString path = wxString(VN_SOURCE_DIR) + "/Data/" + ICMEval::kTableFileName;
    for (auto _ : state)
        benchmark::DoNotOptimize(ICMEval::loadTables(path));
}
BENCHMARK(BM_LoadDescriptionTables)->Unit(benchmark::kMillisecond);
} // namespace
