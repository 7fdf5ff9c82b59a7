/*
 * Runs the equity engine against a sink that records its events and a clock that tests control,
 * then compares the labels and counters with exact expectations. A run normally sends a start
 * event, labels for the card lines and a status text on line -1, and finally an end event; some
 * failures end it before the start. Small cases are enumerated in one pass, while others go on in
 * passes until the sink asks to stop, so tests of such endless runs must set stopAtPass. EngineRun
 * wires these parts together and copies the engine's counters out.
 */
#include <functional>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "Icm/EquityCalcEngine.h"
#include "Icm/ICMEval.h"
#include "Icm/IcmFixture.h"
#include "Support/LoggedUserFolder.h"

using IcmTest::texts;

namespace
{
struct Event
{
    char kind; // 'S' start, 'E' end, 'L' label, 'M' error box
    // The card line of a label, counted from 0, or -1 for the status text; the other kinds of
    // event leave it at 0.
    int line;
    wxString text;
};

class RecordingSink : public EquityCalcSink
{
public:
    std::vector<Event> events;
    // Asked after every pass; answers true from the given pass on.
    int stopAtPass = 0;
    int asked = 0;

    void startCalc() override { events.push_back({'S', 0, wxString()}); }
    void stopCalc() override { events.push_back({'E', 0, wxString()}); }
    void setLabel(int line, const wxString& text) override { events.push_back({'L', line, text}); }
    void errMsg(const wxString& text) override { events.push_back({'M', 0, text}); }
    // With stopAtPass at 0 a stop is never requested and asked does not count. With 3 the answers
    // are no, no, yes, and yes from then on.
    bool stopRequested() override { return stopAtPass > 0 && ++asked >= stopAtPass; }

    // Searches from the end, so the latest label wins. An empty result means either that the line
    // was never labelled or that its label was cleared.
    wxString last(int line) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == 'L' && it->line == line)
                return it->text;
        return wxString();
    }
    int count(char kind) const
    {
        int n = 0;
        for (const Event& e : events)
            n += e.kind == kind;
        return n;
    }
};

// The sink, the typed lines and the clock live here because the engine works on references to
// them. They carry over to a second calc on the same object: events pile up unless the test clears
// them.
struct EngineRun
{
    RecordingSink sink;
    std::recursive_mutex lock;
    wxString lines[10];
    int64_t now = 0;

    // Lines as typed; the request: one list per card line, the "Random" lines counted.
    void calc(int game, bool ties, std::initializer_list<const char*> typed, Array<Array<wxString>> players,
              Array<wxString> board = {}, Array<wxString> dead = {})
    {
        // Random lines are only counted; the caller leaves them out of players. Empty lines are
        // stored too, so that each label keeps the index of its typed line.
        int i = 0, random = 0;
        for (const char* t : typed)
        {
            lines[i++] = t;
            random += wxString(t) == "Random";
        }
        EquityCalcEngine engine(sink, game, ties, lines, lock);
        // Every pass takes 5 ms on this clock.
        engine.setClock([this]() { return now += 5; });
        Array<bool> flags;
        for (int p = 0; p < players.getCount(); ++p)
            flags.add(false);
        engine.calcThread(players, random, board, dead, flags);
        // The engine is local to this call, so what the tests look at has to be copied before it
        // is destroyed.
        passSize = engine.passSize();
        passes = engine.passes();
        working = engine.workingHands();
        selections = engine.selectionLists();
    }
    int passSize = 0;
    int passes = 0;
    int selections = 0;
    Array<Array<wxString>> working;
};

Array<Array<wxString>> lists(std::initializer_list<std::initializer_list<const char*>> all)
{
    Array<Array<wxString>> result;
    for (const auto& l : all)
        result.add(texts(l));
    return result;
}

// Merges the combinations of all descriptions into the list of a single player; AA alone gives 6
// hands.
Array<wxString> descHands(std::initializer_list<const char*> descs)
{
    Array<wxString> hands;
    for (const char* d : descs)
        for (const wxString& h : ICMEval::getCardCombosFromDesc(d))
            hands.add(h);
    return hands;
}
} // namespace

// With four cards known there are 48 * 47 * 46 * 45 * 44 / 120 = 1712304 boards, fewer than the
// pass size, so one pass tests them all. At 5 ms that makes 342460800 hands per second.
TEST(EquityEngine, TwoFixedHandsTestEveryBoardInOnePass)
{
    EngineRun run;
    run.calc(EquityCalcEngine::eHoldem, false, {"AhAs", "KdKc"}, lists({{"AhAs"}, {"KdKc"}}));
    EXPECT_EQ(run.passSize, 2000000);
    EXPECT_EQ(run.passes, 1);
    ASSERT_FALSE(run.sink.events.empty());
    EXPECT_EQ(run.sink.events.front().kind, 'S');
    EXPECT_EQ(run.sink.events.back().kind, 'E');
    EXPECT_EQ(run.sink.count('E'), 1);
    EXPECT_EQ(run.sink.last(0), "81.26%");
    EXPECT_EQ(run.sink.last(1), "18.74%");
    EXPECT_EQ(run.sink.last(-1), "1.712M hands in 0.005 seconds = 342460800 hands/sec All combos tested.");
}

// Without a stop request this run would go on sampling. Three passes of 10000 hands take 15 ms,
// hence 0.030M hands and 2000000 per second.
TEST(EquityEngine, DeadCardMeansSmallPassesUntilStopped)
{
    EngineRun run;
    run.sink.stopAtPass = 3;
    run.calc(EquityCalcEngine::eHoldem, false, {"AhAs", "KdKc"}, lists({{"AhAs"}, {"KdKc"}}), {}, texts({"2c"}));
    EXPECT_EQ(run.passSize, 10000);
    // The stop request is honoured after the pass in which it came.
    EXPECT_EQ(run.passes, 3);
    EXPECT_TRUE(run.sink.last(-1).StartsWith("0.030M hands in 0.015 seconds = 2000000 hands/sec")) << run.sink.last(-1);
    EXPECT_EQ(run.sink.events.back().kind, 'E');
}

// All five board cards are given, so there is one hand to compare: 1 / 0.005 = 200 per second. A
// line that wins everything shows a bare 100%, without decimals or a tie part.
TEST(EquityEngine, OneBoardIsOneHand)
{
    EngineRun run;
    run.calc(EquityCalcEngine::eHoldem, true, {"AhAs", "KdKc"}, lists({{"AhAs"}, {"KdKc"}}),
             texts({"Ac", "Ad", "2c", "3d", "4h"}));
    EXPECT_EQ(run.sink.last(0), "100%");
    EXPECT_EQ(run.sink.last(1), "0.00% (0.00%)");
    EXPECT_EQ(run.sink.last(-1), "1 hand in 0.005 seconds = 200 hands/sec All combos tested.");
}

TEST(EquityEngine, TiesAndEmptyLines)
{
    EngineRun run;
    // An empty line keeps its label and takes no seat.
    run.calc(EquityCalcEngine::eHoldem, true, {"AhKh", "", "AsKs"}, lists({{"AhKh"}, {"AsKs"}}));
    EXPECT_EQ(run.sink.last(1), "");
    const wxString first = run.sink.last(0), second = run.sink.last(2);
    EXPECT_TRUE(first.Matches("*% (*%)")) << first;
    EXPECT_EQ(first.AfterFirst('('), second.AfterFirst('('));
    double tie = 0;
    first.AfterFirst('(').BeforeFirst('%').ToCDouble(&tie);
    EXPECT_GT(tie, 80);
}

// Both ranges are whole descriptions, so the table value 0.81946 is shown as 81.95% and the status
// text names no number of hands.
TEST(EquityEngine, RangesAnsweredFromTheTables)
{
    ASSERT_TRUE(IcmTest::loadShippedTables());
    EngineRun run;
    Array<Array<wxString>> players;
    players.add(descHands({"AA"}));
    players.add(descHands({"KK"}));
    run.calc(EquityCalcEngine::eHoldem, false, {"AA", "KK"}, players);
    EXPECT_EQ(run.passes, 1);
    EXPECT_EQ(run.sink.last(0), "81.95%");
    EXPECT_EQ(run.sink.last(1), "18.05%");
    EXPECT_EQ(run.sink.last(-1), "Results precalculated 0.005 secs");
}

// Two random lines and one known hand. The random lines must show the same label, with four
// decimals in the tie part.
TEST(EquityEngine, RandomLinesShareTheRandomSeats)
{
    EngineRun run;
    run.sink.stopAtPass = 2;
    run.calc(EquityCalcEngine::eHoldem, true, {"AhAs", "Random", "Random"}, lists({{"AhAs"}}));
    EXPECT_EQ(run.passSize, 10000);
    EXPECT_EQ(run.sink.last(1), run.sink.last(2));
    EXPECT_TRUE(run.sink.last(1).Matches("*.*% (*.????%)")) << run.sink.last(1);
}

// Four aces give 12 ordered pairs but only 6 different hands. Each is kept once, with the lower
// card index first.
TEST(EquityEngine, HoldemWildcardsExpandToCanonicalHands)
{
    EngineRun run;
    run.sink.stopAtPass = 1;
    run.calc(EquityCalcEngine::eHoldem, false, {"A*A*", "KdKc"}, lists({{"A*A*"}, {"KdKc"}}));
    ASSERT_EQ(run.working.getCount(), 2);
    EXPECT_EQ(run.working[0].getCount(), 6);
    for (const wxString& hand : run.working[0])
        EXPECT_LT(wxGetCardIndex(hand.Mid(0, 2)), wxGetCardIndex(hand.Mid(2, 2))) << hand;
    EXPECT_EQ(run.sink.count('S'), 1);
}

// With Ah in the hand, As and Ac on the board and Ad dead, the wildcard has no ace left. The run
// fails while expanding, so an end event comes without a start.
TEST(EquityEngine, WildcardWithoutCardsEndsBeforeTheStart)
{
    EngineRun run;
    run.calc(EquityCalcEngine::eHoldem, false, {"AhA*", "KdKc"}, lists({{"AhA*"}, {"KdKc"}}), texts({"As", "Ac", "2h"}),
             texts({"Ad"}));
    EXPECT_EQ(run.sink.count('S'), 0);
    EXPECT_EQ(run.sink.last(-1), "Error: Failure due to wildcard conflicts.");
    EXPECT_EQ(run.sink.count('E'), 1);
}

// Both players hold Ah. The wildcard itself still has kings to choose from, so the conflict shows
// only when hands are dealt, and each of the 1000 failed attempts writes a log line.
TEST(EquityEngine, ExhaustedSamplingAfterAThousandAttempts)
{
    TestSupport::LoggedUserFolder folder;
    EngineRun run;
    run.calc(EquityCalcEngine::eHoldem, false, {"AhKh", "AhK*"}, lists({{"AhKh"}, {"AhK*"}}));
    EXPECT_EQ(run.sink.last(-1), "Random sampling exhaustion. Possible invalid card combinations.");
    EXPECT_EQ(run.sink.last(0), "");
    EXPECT_EQ(folder.logged("ECALC").size(), 1000u);
}

// Eight hole cards and three board cards leave 41, and 41 * 40 / 2 = 820 ways to complete the
// board. The hi-lo game labels its high and low results separately; the high-only game uses the
// win and tie form of hold'em.
TEST(EquityEngine, OmahaFlopIsOnePassOf820Boards)
{
    EngineRun run;
    run.calc(EquityCalcEngine::eOmahaHiLo, true, {"AhKh2c3d", "QsQdJcTc"}, lists({{"AhKh2c3d"}, {"QsQdJcTc"}}),
             texts({"4s", "5d", "9h"}));
    EXPECT_EQ(run.passes, 1);
    EXPECT_EQ(run.sink.last(-1), "820 hands in 0.005 seconds = 164000 hands/sec All combos tested.");
    EXPECT_TRUE(run.sink.last(0).Matches("*% sc:*% hw:*% ht:*% lw:*% lt:*%")) << run.sink.last(0);
    run.sink.events.clear();
    run.calc(EquityCalcEngine::eOmahaHi, true, {"AhKh2c3d", "QsQdJcTc"}, lists({{"AhKh2c3d"}, {"QsQdJcTc"}}),
             texts({"4s", "5d", "9h"}));
    EXPECT_TRUE(run.sink.last(1).Matches("*.??% (*.??%)")) << run.sink.last(1);
}

// The players hold all four aces, so the board wildcard never fits. Unlike the hold'em wildcard
// failure, this one comes after the start event, and the card lines stay without a label.
TEST(EquityEngine, OmahaConflictsEndTheRunOnThe1002ndPass)
{
    EngineRun run;
    // The board's ace can only be one the players hold.
    run.calc(EquityCalcEngine::eOmahaHi, false, {"AhAd2c3c", "AsAc4d5d"}, lists({{"AhAd2c3c"}, {"AsAc4d5d"}}),
             texts({"A*", "Kh", "Qh"}));
    EXPECT_EQ(run.sink.count('S'), 1);
    EXPECT_EQ(run.passes, 1001);
    EXPECT_EQ(run.sink.last(0), "");
    EXPECT_EQ(run.sink.last(-1), "Error: Failure due to wildcard conflicts.");
    EXPECT_EQ(run.sink.events.back().kind, 'E');
}

// The two players use the same range text, so one selection list has to serve both.
TEST(EquityEngine, OmahaRangesShareOneSelectionList)
{
    EngineRun run;
    run.sink.stopAtPass = 1;
    run.calc(EquityCalcEngine::eOmahaHi, false, {"RANGE[PCT:100]", "RANGE[PCT:100]"},
             lists({{"RANGE[PCT:100]"}, {"RANGE[PCT:100]"}}));
    EXPECT_EQ(run.selections, 1);
    EXPECT_EQ(run.passes, 1);
    EXPECT_TRUE(run.sink.last(0).EndsWith("%")) << run.sink.last(0);
}

TEST(EquityEngine, OmahaRandomLineShowsItsOwnSeatsCounters)
{
    // The board is complete, so only the random cards vary. The results lie at opposite ends, 100%
    // and 0.00%, so counters taken from the wrong seat would show at once.
    EngineRun run;
    run.sink.stopAtPass = 1;
    // The random line comes first, the known hand after it: the random line's counters are
    // those of the evaluator's second seat, the known line's of the first.
    run.calc(EquityCalcEngine::eOmahaHi, true, {"Random", "AsAhKsKh"}, lists({{"AsAhKsKh"}}),
             texts({"Ad", "Ac", "Kd", "Kc", "2h"}));
    // Aces full of kings: the known hand wins every deal alone, the random seat none.
    EXPECT_EQ(run.sink.last(1), "100%");
    EXPECT_EQ(run.sink.last(0), "0.00% (0.00%)");
}

TEST(EquityEngine, OmahaWithoutABoardToDealEnds)
{
    // Ten hands and eight dead cards leave four cards: no board of five can be dealt.
    const char* ranks = "23456789TJQKA";
    const char* suits = "cdhs";
    std::vector<wxString> deck;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 13; ++r)
            deck.push_back(wxString::Format("%c%c", ranks[r], suits[s]));
    Array<Array<wxString>> players;
    std::vector<wxString> typed;
    for (int p = 0; p < 10; ++p)
    {
        Array<wxString> one;
        // Player p takes four neighbouring cards from 4 * p on, so the ten hands use deck
        // positions 0 to 39 without overlap and the dead cards follow from 40.
        one.add(deck[4 * p] + deck[4 * p + 1] + deck[4 * p + 2] + deck[4 * p + 3]);
        typed.push_back(one[0]);
        players.add(one);
    }
    Array<wxString> dead;
    for (int c = 40; c < 48; ++c)
        dead.add(deck[static_cast<size_t>(c)]);
    // Built by hand instead of through EngineRun, whose calc takes a braced list of typed lines
    // that a loop cannot fill. The real clock stays in use, as no time is checked.
    RecordingSink sink;
    std::recursive_mutex lock;
    wxString lines[10];
    for (int i = 0; i < 10; ++i)
        lines[i] = typed[static_cast<size_t>(i)];
    EquityCalcEngine engine(sink, EquityCalcEngine::eOmahaHi, false, lines, lock);
    engine.calcThread(players, 0, Array<wxString>(), dead, Array<bool>());
    // The run must end by itself with the sampling message, since no stop is ever requested here.
    EXPECT_EQ(sink.last(-1), "Random sampling exhaustion. Possible invalid card combinations.");
    EXPECT_EQ(sink.events.back().kind, 'E');
    EXPECT_EQ(sink.count('E'), 1);
}
