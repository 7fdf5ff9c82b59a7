// 888 parse and whole-import rates over its corpus hands, MicroGame and Betclic parse rates
// over fixture hands, each repeated to at least 10,000 hands, beside PokerStars on the same
// machine; and the rows per second of an 888 audit file of 10,000 rows. The import runs
// against the test server (vn_test_env_start, Tests/Support/test-env.sh); the corpus is read
// from VN_CORPUS_DIR.
#include "SitesBenchTemplate.h"

#include "Database/Query/QueryHooks.h"
#include "Sites/Betclic/BetclicHandHistory.h"
#include "Sites/MicroGame/MGHandHistory.h"
#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
// The shipped brand list, as the content updater installs it at start (once, from the
// first benchmark: the options' lists are not built before main).
void useShippedContent()
{
    // A function-local static runs its initialiser on the first call only, so each benchmark can
    // call this without loading the list again. The returned true merely gives the static a value.
    static const bool done = [] {
        PacificOptions::resetForTests(VN_SOURCE_DIR "/Data/Config/888.cfg");
        return true;
    }();
    (void)done;
}

// The last list holds the opening words of a hand's first line, one for each of four brand
// spellings, cut off just before the game number.
const SitesBench::Site kPacific{PacificHandHistory::SITE_ID,
                                {"fpdb/cash/PacificPoker", "fpdb/tour/PacificPoker"},
                                {"***** Cassava Hand History for Game ", "***** 888poker Hand History for Game ",
                                 "***** 888.ro Hand History for Game ", "***** 888poker.ca-on Hand History for Game "}};

void BM_PacificParseCorpusRepeated(benchmark::State& state)
{
    // Each 888 benchmark makes this call itself, because a filter on the command line may run any
    // one of them alone.
    useShippedContent();
    SitesBench::parseRate(state, kPacific);
}
BENCHMARK(BM_PacificParseCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_PacificImportCorpusRepeated(benchmark::State& state)
{
    useShippedContent();
    SitesBench::importRate(state, kPacific);
}
// The iteration count is fixed at two instead of being chosen by the library. Wall time is used
// because time spent waiting for the database server is not CPU time of this process.
BENCHMARK(BM_PacificImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
// The parentheses around the Site value keep it one macro argument; the preprocessor would
// otherwise split it at the commas inside the braces.
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));

// Only the game number changes from hand to hand. Amounts use a decimal comma and a point for
// thousands, so Bob's 1.234,50 is 1234.50. The pot adds up as 0,01 from Bob, 0,06 from Cid and
// 0,06 from Ann, which is 0,13; Ann's uncalled 0,10 is not in it. The closing blank line separates
// the hands.
wxString mgHand(long long number)
{
    return wxString::Format("Game #%lld: Hold'em No Limit (0,01/0,02) - 14:05:33 25.12.2013\n", number) +
           "AAMS - ID 1234\nTable 'Roma' 6-max Seat #1 is the button\nSeat 1: Ann (2,00 in chips)\n"
           "Seat 2: Bob (1.234,50 in chips)\nSeat 3: Cid (2,00 in chips)\nBob: posts small blind 0,01\n"
           "Cid: posts big blind 0,02\n*** POCKET CARDS ***\nDealt to Ann [AhKd]\nAnn: raises 0,04 to 0,06\n"
           "Bob: folds\nCid: calls 0,04\n*** FLOP *** [Ah, Kd, 5c]\nCid: checks\nAnn: bets 0,10\nCid: folds\n"
           "Ann collected (0,13)\n*** SUMMARY ***\nTotal pot 0,13 | Rake 0,00\nSeat 1: Ann collected (0,13)\n\n";
}

// Only the hand ID changes; game and table ID stay the same. Each player puts in 1.00 before the
// flop and 1.00 on it, so the pot is 4.00, and 3.90 is won after the 0.10 rake. With two players
// the button also posts the small blind.
wxString betclicHand(long long number)
{
    return wxString::Format("*** HEADER ***\nGame Mode: Cash Game\nGame Type: NL Hold'em\nGame Name: Paris 6 Max\n"
                            "Game ID: G7\nHand ID: %lld\nDate & Time: 2024-03-05 18:30:00 (UTC)\nTable ID: T1\n"
                            "Blinds: 0.50/1.00\nTotal Pot: 4.00\nRake: 0.10\n*** PLAYERS ***\n",
                            number) +
           "Seat 1: Ann (10.00) [BTN, SB]\nSeat 2: Bob (10.00) [BB, Hero]\n*** HOLE CARDS ***\nBob: [Ah Kd]\n"
           "*** PRE-FLOP ***\n12:00:00 - Ann: Posts SB 0.50\n12:00:00 - Bob: Posts BB 1.00\n"
           "12:00:01 - Ann: calls 0.50\n12:00:02 - Bob: checks\n*** FLOP *** [2c 3c 4c]\n12:00:03 - Bob: bets 1.00\n"
           "12:00:04 - Ann: calls 1.00\n*** TURN *** [2c 3c 4c 5d]\n12:00:05 - Bob: checks\n12:00:07 - Ann: checks\n"
           "*** RIVER *** [2c 3c 4c 5d 9s]\n12:00:08 - Bob: checks\n12:00:09 - Ann: checks\n*** SHOWDOWN ***\n"
           "Bob shows [Ah Kd] (a straight)\n*** SUMMARY ***\nBob wins main pot of 3.90\n\n";
}

// Feeds the fixture hands repeated to at least 10,000 and counts the hands read to their end.
template <typename Parser>
void fixtureParseRate(benchmark::State& state, wxString (*hand)(long long))
{
    SitesBench::fillSigns();
    wxString all;
    const int count = SitesBench::kMinHands;
    // Numbers start at 900000001 and rise by one, so no two hands share an ID.
    for (int i = 0; i < count; ++i)
        all += hand(900000001LL + i);
    // Building and splitting the text happen before the loop, so the rate is for parsing alone.
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    int ended = 0;
    for (auto _ : state)
    {
        // A fresh parser each pass keeps state of the previous pass out of the next; its
        // construction is part of the measured time.
        Parser parser;
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        // The parameter types must match those of the signal, though the handler ignores the
        // values. The handle is held through the whole feed and, being declared last, is destroyed
        // before the counter and the parser it refers to.
        Slot slot = parser.signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser.signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    // An exact match is required, so a hand reported twice fails the run just like a lost one.
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended)).c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    // kIsRate divides by the measured time: 10,000 hands in half a second show as 20,000.
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

void BM_MicroGameParseFixtureRepeated(benchmark::State& state)
{
    fixtureParseRate<MGHandHistory>(state, &mgHand);
}
BENCHMARK(BM_MicroGameParseFixtureRepeated)->Unit(benchmark::kMillisecond);

void BM_BetclicParseFixtureRepeated(benchmark::State& state)
{
    fixtureParseRate<BetclicHandHistory>(state, &betclicHand);
}
BENCHMARK(BM_BetclicParseFixtureRepeated)->Unit(benchmark::kMillisecond);

// An audit file of 10,000 rows read with an 888 hero active.
void BM_PacificAuditRows(benchmark::State& state)
{
    useShippedContent();
    SitesBench::fillSigns();
    // This hook is shared by the whole process, so it is set before the first parser and cleared
    // again after the loop.
    QueryHooks::setActivePlayer([](wxString& name, int& site) {
        name = "Hero";
        site = PacificHandHistory::SITE_ID;
        return true;
    });
    constexpr int kRows = 10000;
    // The rows below must keep these eleven columns in this order, separated by '^'.
    wxString text = "Date^Poker Tour Type^Registration Type^Tournament ID^Tournament Name^Seating DateTime^"
                    "Completed Player DateTime^Player Position^Prizepool $^Fee $^Players Profit $\n";
    // Tournament IDs run from 100000 to 109999, so every row is a different tournament.
    for (int i = 0; i < kRows; ++i)
        text += wxString::Format("45000^Sit & Go^Normal^%d^60 Seats - 6 Handed - Super Turbo^45000.75^45000.8^3^10^1^39\n",
                                 100000 + i);
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    int ended = 0;
    for (auto _ : state)
    {
        PacificHandHistory parser;
        // Every new parser is asked about the file before it gets lines. On a refusal the loop is
        // left with break, not return, so that the hook is still cleared below.
        if (!parser.supportsHistory("audit.txt", text))
        {
            state.SkipWithError("the audit file is not taken");
            break;
        }
        struct Counter
        {
            int ended = 0;
            void end() { ++ended; }
        } counter;
        Slot slot = parser.signalTnySumEnd.connect(
            new SlotT_MemFunc<Counter>(&parser.signalTnySumEnd, &counter, &Counter::end));
        SitesBench::feedLines(parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    // One summary end is expected per data row, and none for the header line.
    if (ended != kRows)
        state.SkipWithError(("rows read: " + std::to_string(ended)).c_str());
    // An empty function removes the hero, so later benchmarks in the same process do not run with
    // it.
    QueryHooks::setActivePlayer(QueryHooks::ActivePlayerFn());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacificAuditRows)->Unit(benchmark::kMillisecond);
}

// Supplies main, of which a program can have only one; the BENCHMARK lines have registered their
// functions before it starts.
BENCHMARK_MAIN();
