// Parse and whole-import rates of each site over the hands of its corpus, repeated to at
// least 10,000 hands (SitesBenchTemplate.h); the import runs against the test server
// (vn_test_env_start, Tests/Support/test-env.sh) and the corpus is read from VN_CORPUS_DIR.
#include "SitesBenchTemplate.h"

#include <fstream>

#include "Core/StringFunctions.h"
#include "Database/Query/QueryHooks.h"

#include "Sites/Barriere/BarriereHandHistory.h"
#include "Sites/Betfair/BetfairInterface.h"
#include "Sites/Bodog/BodogHandHistory.h"
#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Sites/Bovada/BovadaHandHistory.h"
#include "Sites/Cereus/CereusInterface.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Sites/Enet/EnetInterface.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Everest/EverestHandHistoryFeeder.h"
#include "Sites/Everest/EverestInterface.h"
#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Sites/Closed/EverleafHandHistory.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Winamax/WinamaxHandHistory.h"
#include "Sites/Winning/YatahayHandHistory.h"

namespace
{
// Site is filled with the site id, the corpus folders and the texts a hand's first line starts
// with. The extra parentheses around it are needed: the preprocessor does not treat braces as
// grouping, so the commas inside would split the macro's arguments.
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));
// Full Tilt: the Hold'em and Omaha hands of the corpus (UTF-16, UTF-8 and ASCII files),
// PokerStars above beside them.
VN_SITE_CORPUS_BENCH(FullTilt, (SitesBench::Site{FullTiltHandHistory::SITE_ID,
                                                 {"fpdb/cash/FTP/Flop", "fpdb/tour/FTP/Flop"},
                                                 {"Full Tilt Poker Game #", "FullTiltPoker Game #"}}));
VN_SITE_CORPUS_BENCH(GGPoker, (SitesBench::Site{GGPokerInterface::SITE_ID,
                                                {"fpdb/cash/GGPoker/Flop", "fpdb/tour/GGPoker/Flop"},
                                                {"Poker Hand #"}}));
// Winamax: the cash hands, whose header number the repetition can renumber (a tournament
// hand's number is made from its tournament and table, which stay).
VN_SITE_CORPUS_BENCH(Winamax, (SitesBench::Site{WinamaxHandHistory::SITE_ID,
                                                {"fpdb/cash/Winamax/Flop"},
                                                {"Winamax Poker - CashGame - HandId: #"}}));
// Winning Poker Network: its newer "Hand #" text here; its native text below (its hands
// begin with a date line and carry their number on the next line).
VN_SITE_CORPUS_BENCH(WinningNewer, (SitesBench::Site{YatahayHandHistory::SITE_ID,
                                                     {"fpdb/cash/Winning/Flop", "fpdb/tour/Winning"},
                                                     {"Hand #", "Game Hand #"}}));

// Betfair and the Cereus Network: the corpus cash hands (Betfair's standard layout, the
// Absolute Poker files of Cereus), PokerStars above beside them.
VN_SITE_CORPUS_BENCH(Betfair, (SitesBench::Site{BetfairInterface::SITE_ID,
                                                {"fpdb/cash/Betfair/Flop"},
                                                {"***** Betfair Poker Hand History for Game "}}));
VN_SITE_CORPUS_BENCH(Cereus, (SitesBench::Site{CereusInterface::SITE_ID, {"fpdb/cash/Absolute/Flop"}, {"Stage #"}}));

// Barriere and Bodog: the corpus holds none of their text, so fixture hands written to
// their grammar, numbered one by one and repeated to at least 10,000, each parser reading
// them on its own (PokerStars above beside them).
wxString barriereHand(long long number)
{
    // Only the header carries the number. The amounts hang together: Ann and Bob put in $0.20 each
    // ($0.05 + $0.15 for Ann), which makes the pot of $0.40; less $0.02 rake, Bob collects $0.38.
    // His flop bet of $0.30 comes back and is in no total. Change one stake and the later amounts
    // must follow.
    return wxString::Format("%s Game #%lld: Table Paris\t$0.02/$0.05\t6 Handed Hold'em No Limit\t"
                            "2010/06/01 20:00:00 +02:00\n",
                            BarriereHandHistory::BRAND, number) +
           "Seat #1: Ann ($5.00)\nSeat #2: Bob ($5.00) HERO\nSeat #3: Cid ($5.00)\nThe button is in seat #3\n"
           "Ann posts the small blind of $0.02\nBob posts the big blind of $0.05\n*** HOLE CARDS ***\n"
           "Dealt to Bob [Ah Kd]\nCid folds\nAnn calls $0.03\nBob raises $0.20\nAnn calls $0.15\n"
           "*** FLOP *** [2c 3d 10h]\nAnn checks\nBob bets $0.30\nAnn folds\n"
           "Uncalled bet of $0.30 returned to Bob\n*** SUMMARY ***\nTotal pots $0.40 | Rake $0.02\n"
           "Bob collects $0.38\n\n";
}

wxString bodogHand(long long number)
{
    // The number stands twice, in the header and in the "ended" line, both filled from the same
    // argument. The pot is $1.50 from Ann, $0.25 from Bob and $0.50 + $1.00 from Cid, the $3.25
    // that Ann wins; her $2 flop bet is returned.
    return wxString::Format("------------------------------------------------------------\n"
                            "Bodog History for Hand #%lld\nHold'em No Limit ($0.25/$0.50) - 2010-06-01 20:00:00\n",
                            number) +
           "Table 'Oslo' 6-max Seat #1 is the button\nSeat 1: Ann ($10)\nSeat 2: Bob ($10)\nSeat 3: Cid ($10)\n"
           "Bob: posts small blind $0.25\nCid: posts big blind $0.50\n--- DEALING POCKETS\nAnn is dealt [Ah, Kd]\n"
           "Ann: raises $1.50\nBob: folds\nCid: calls $1.00\n--- DEALING FLOP [2c, 3d, 4h]\nCid: checks\n"
           "Ann: bets $2\nCid: folds\n$2 is not called, return back to Ann:\n" +
           wxString::Format("Hand #%lld ended\n", number) + "Ann: wins ($3.25)\n\n";
}

// Feeds the fixture hands and counts the hands the parser reads to their end.
template <typename Parser>
void fixtureParseRate(benchmark::State& state, wxString (*hand)(long long))
{
    SitesBench::fillSigns();
    wxString all;
    const int count = SitesBench::kMinHands;
    // Every copy gets a number of its own, from 900000001 up, so no hand repeats another's. The
    // text is built and split before the loop, so the timing covers the parser and not this work.
    for (int i = 0; i < count; ++i)
        all += hand(900000001LL + i);
    // The escape character '\0' switches wxSplit's escaping off; with the default backslash, a
    // backslash in a hand's text could swallow a separator.
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    int ended = 0;
    for (auto _ : state)
    {
        // A new parser per iteration, so that no pass starts from the state the last one left
        // behind.
        Parser parser;
        // Counter is bound to the hand-end signal, so handEnd must keep the signal's argument
        // types (double, double, bool, double) though it uses none of them. Each call counts one
        // hand that the parser read to its end.
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        // The slot is given the address of counter, which therefore has to live as long as lines
        // are fed.
        Slot slot = parser.signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser.signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    // Checks the work before the rate is believed: a parser that loses hands would otherwise just
    // look fast. ended is the count of the last iteration, since each one overwrites it.
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    // kIsRate divides by the measured time, so the total over all iterations goes in: three
    // iterations of 10,000 hands give 30,000 divided by their seconds.
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

void BM_BarriereParseFixtureRepeated(benchmark::State& state)
{
    fixtureParseRate<BarriereHandHistory>(state, &barriereHand);
}
BENCHMARK(BM_BarriereParseFixtureRepeated)->Unit(benchmark::kMillisecond);
void BM_BodogParseFixtureRepeated(benchmark::State& state)
{
    fixtureParseRate<BodogHandHistory>(state, &bodogHand);
}
BENCHMARK(BM_BodogParseFixtureRepeated)->Unit(benchmark::kMillisecond);

// The Winning Poker Network's older TruePoker text: the corpus holds none, so fixture hands
// written to its grammar, read by the network's combined parser.
wxString truePokerHand(long long number)
{
    // The number is on the third line of the hand. Bob completes $0.10 + $0.15 to $0.25, which
    // with the big blind of $0.25 makes the $0.50 that Hero wins; the flop bet, also $0.50, is the
    // sum returned to him and not part of the pot.
    return wxString("Sat Jan 05 @ 12:00:00 2008\nGotham 6 max table\n") +
           wxString::Format("Holdem NL - $0.10/$0.25 - Real Money - Game #%lld\n", number) +
           "Ann (Austin) is in seat #1 [$10.00]\nBob (Boston) is in seat #2 [$10.00]\n"
           "Hero (Here) is in seat #3 [$20.00]\nAnn has the dealer button\nBob posts the small blind $0.10\n"
           "Hero posts the big blind $0.25\nDealing Pockets\nDealer deals Hero [Ah, Kd]\nAnn folds\n"
           "Bob calls $0.15\nHero checks\nDealing Flop [2c, 7d, 9h]\nBob checks\nHero bets $0.50\nBob folds\n"
           "Hero was returned $0.50 chips\nHero wins $0.50 with High Card\nGame Lasted: 01:05\n"
           "** The game ends\n\n";
}

void BM_WinningTruePokerParseFixtureRepeated(benchmark::State& state)
{
    fixtureParseRate<YatahayHandHistory>(state, &truePokerHand);
}
BENCHMARK(BM_WinningTruePokerParseFixtureRepeated)->Unit(benchmark::kMillisecond);

// The whole import of the fixture hands: written to files before the clock runs, numbers
// new to the database in every pass.
void fixtureImportRate(benchmark::State& state, int siteId, wxString (*hand)(long long))
{
    // An empty reason means that the database is ready; any other text becomes the message of the
    // skipped benchmark.
    const std::string reason = SitesBench::prepareDatabase();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SitesBench::fillSigns();
    SiteInterface* registered = SitesBench::site(siteId);
    // Static, so that the numbers run on over the passes and over both sites that use this method.
    // A number that came back could be taken for a hand already stored, and the check below counts
    // stored hands only.
    static long long next = 600000001;
    const wxString folder = Options::getUserDirectory();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<wxString> paths;
        for (int first = 0; first < SitesBench::kMinHands; first += SitesBench::kHandsPerFile)
        {
            // The name is built from the site and the index of the file's first hand, so each pass
            // writes over the files of the pass before, and trunc drops their old text.
            const wxString path = folder + wxString::Format("/fixture-%d-%d.txt", siteId, first);
            // Binary mode keeps the line ends as written. The stream closes at the end of each
            // turn of the loop, so a file is complete before its import begins.
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            // Two limits: the file is full, or the hands have run out. With 10,000 hands and, say,
            // 3,000 to a file, the last file would hold 1,000.
            for (int i = first; i < SitesBench::kMinHands && i < first + SitesBench::kHandsPerFile; ++i)
                out << hand(next++).utf8_string();
            paths.push_back(path);
        }
        // Summed over the passes, so the rates below use total as it is, without the number of
        // iterations.
        total += SitesBench::kMinHands;
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += SitesBench::importFile(*registered, path, duplicates);
    }
    // Every number is new, so each hand has to be stored: a duplicate fails the run as a lost hand
    // does, and the count of duplicates only helps to explain the message.
    if (stored != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) +
                             " duplicates of " + std::to_string(total))
                                .c_str());
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_BarriereImportFixtureRepeated(benchmark::State& state)
{
    fixtureImportRate(state, BarriereHandHistory::SITE_ID, &barriereHand);
}
// The iteration count is fixed, so the amount written to the database is known beforehand: two
// passes of kMinHands hands. Real time, because waiting for the database server does not show in
// this thread's CPU time.
BENCHMARK(BM_BarriereImportFixtureRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
void BM_BodogImportFixtureRepeated(benchmark::State& state)
{
    fixtureImportRate(state, BodogHandHistory::SITE_ID, &bodogHand);
}
BENCHMARK(BM_BodogImportFixtureRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// partypoker: a hand whose seats its later lines settle is read twice, the second time from
// the text the hand record builder hands back, so the parse rate is taken with the builder
// listening as in every import; PokerStars the same way beside it.
const SitesBench::Site kParty{PartyHandHistory::SITE_ID,
                              {"fpdb/cash/PartyPoker", "fpdb/tour/PartyPoker"},
                              {"***** Hand History for Game ", "***** Hand History For Game "}};
const SitesBench::Site kStars{PokerStarsHandHistory::SITE_ID,
                              {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                              {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}};

// Repeats the corpus hands, feeds them line by line and counts what the builder, not the parser,
// calls complete. The difference matters for a hand read twice: fixtureParseRate() counts the
// parser's hand-end signal, which may come once for each reading.
void parseWithBuilderRate(benchmark::State& state, const SitesBench::Site& s)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<wxString> hands = SitesBench::corpusHands(s, reason);
    if (hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    const std::vector<wxString> repeated = SitesBench::repeatedHands(hands, s, next);
    wxString all;
    for (const wxString& hand : repeated)
        all += hand;
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    const int count = static_cast<int>(repeated.size());
    SiteInterface* registered = SitesBench::site(s.siteId);
    int ended = 0;
    for (auto _ : state)
    {
        // Parser and builder are made anew for each iteration. The builder is declared after the
        // parser it listens to, so it is destroyed first.
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        HandHistoryDatabase builder;
        builder.listenTo(parser.get(), false, false);
        int complete = 0;
        for (const wxString& line : lines)
        {
            parser->nextLine(line);
            // The parser can queue lines of its own, which is how a hand comes back for its second
            // reading. They have to be fed before the next line of the text, or two hands would
            // mix. A queued "\n" stands for a blank line and is passed as an empty string, the
            // form in which blank lines come out of wxSplit.
            while (parser->hasLine())
            {
                const wxString queued = parser->popLine();
                parser->nextLine(queued == "\n" ? wxString() : queued);
            }
            // Asked once per line of the text and only after the queue is empty, so a hand read
            // twice is counted once.
            if (builder.isHandComplete())
            {
                ++complete;
                // Makes the builder ready for the next hand; if it went on reporting the finished
                // one, each later line would be counted as a hand.
                builder.reset(false, true, true, true);
            }
        }
        ended = complete;
        benchmark::DoNotOptimize(ended);
    }
    // The builder's count is compared with the number of hands fed, so a hand that is dropped, or
    // one counted twice, turns the rate into an error.
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    // The hands the corpus gave before repetition: a small number says that the rate rests on few
    // kinds of hand.
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

void BM_PartyParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    parseWithBuilderRate(state, kParty);
}
BENCHMARK(BM_PartyParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_PokerStarsParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    parseWithBuilderRate(state, kStars);
}
BENCHMARK(BM_PokerStarsParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_PartyImportCorpusRepeated(benchmark::State& state)
{
    SitesBench::importRate(state, kParty);
}
BENCHMARK(BM_PartyImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// ---- Everleaf and PKR ------------------------------------------------------------------
// The closed Everleaf network's files and the PKR client's, with the builder listening as
// in every import; PokerStars above is the figure to set them against. PKR hands are cut
// at their table line, the first line of each hand.
const SitesBench::Site kEverleaf{EverleafHandHistory::SITE_ID,
                                 {"fpdb/cash/Everleaf/Flop", "fpdb/tour/Everleaf"},
                                 {"Everleaf Gaming Game #"}};
const SitesBench::Site kPKR{PKRHandHistory::SITE_ID, {"fpdb/cash/PKR/Flop", "fpdb/tour/PKR/Flop"}, {"Table #"}};

void BM_EverleafParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    parseWithBuilderRate(state, kEverleaf);
}
BENCHMARK(BM_EverleafParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_EverleafImportCorpusRepeated(benchmark::State& state)
{
    SitesBench::importRate(state, kEverleaf);
}
BENCHMARK(BM_EverleafImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
void BM_PKRParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    parseWithBuilderRate(state, kPKR);
}
BENCHMARK(BM_PKRParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);

// ---- Revolution -------------------------------------------------------------------------
// A hand with a player who acted without a seat line is read twice (the builder hands it
// back), so the parse rate is taken with the builder listening, as for partypoker.
const SitesBench::Site kRevolution{CakeInterface::SITE_ID,
                                   {"fpdb/cash/Cake/Flop", "fpdb/tour/Cake/Flop"},
                                   {"Hand#", "\xC3\xAF\xC2\xBB\xC2\xBFHand#"}};
// The hands read to their end with the builder listening; a finishing-place line between
// hands is a summary of its own and is not counted.
void BM_RevolutionParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<wxString> hands = SitesBench::corpusHands(kRevolution, reason);
    if (hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    const std::vector<wxString> repeated = SitesBench::repeatedHands(hands, kRevolution, next);
    wxString all;
    for (const wxString& hand : repeated)
        all += hand;
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    const int count = static_cast<int>(repeated.size());
    SiteInterface* registered = SitesBench::site(kRevolution.siteId);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        HandHistoryDatabase builder;
        builder.listenTo(parser.get(), false, false);
        int complete = 0;
        for (const wxString& line : lines)
        {
            parser->nextLine(line);
            while (parser->hasLine())
            {
                const wxString queued = parser->popLine();
                parser->nextLine(queued == "\n" ? wxString() : queued);
            }
            if (builder.isHandComplete())
            {
                // The summary of a finishing place completes the builder too, but has no hand
                // number. It is left out of the count and still goes through the reset, so that
                // the next hand starts from an emptied builder.
                if (!builder.hand.hand_number.IsEmpty())
                    ++complete;
                builder.reset(false, true, true, true);
            }
        }
        ended = complete;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RevolutionParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);
// The whole import as SitesBench::importRate takes it; every hand must be stored, and the
// finishing-place summary that follows one tournament hand is found stored again with
// each copy (not counted).
void BM_RevolutionImportCorpusRepeated(benchmark::State& state)
{
    std::string reason = SitesBench::prepareDatabase();
    SitesBench::fillSigns();
    // corpusHands() runs only when the database is ready and writes to the same reason, so the one
    // test below covers both failures.
    const std::vector<wxString> hands =
        reason.empty() ? SitesBench::corpusHands(kRevolution, reason) : std::vector<wxString>();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(kRevolution.siteId);
    // The numbers start in a range of their own, away from the starts of the other imports, and
    // being static they go on if the benchmark is run again.
    static long long next = 800000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::vector<wxString> repeated = SitesBench::repeatedHands(hands, kRevolution, next);
        std::vector<wxString> paths;
        for (size_t first = 0; first < repeated.size(); first += SitesBench::kHandsPerFile)
        {
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/cake-hands-%zu.txt", first);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            for (size_t i = first; i < repeated.size() && i < first + SitesBench::kHandsPerFile; ++i)
                out << repeated[i].utf8_string();
            paths.push_back(path);
        }
        total += static_cast<long long>(repeated.size());
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += SitesBench::importFile(*registered, path, duplicates);
    }
    // Only stored hands are compared. duplicates is expected to grow with the copies, so it is
    // reported as a counter and does not fail the run.
    if (stored != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " of " + std::to_string(total)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.counters["summaries_again"] = static_cast<double>(duplicates);
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RevolutionImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Hands with a masked player who acted without a seat line: each is read twice (the
// builder hands it back for the second pass that seats him), 10,000 of them.
void BM_RevolutionParseMaskedSecondPassRepeated(benchmark::State& state)
{
    SitesBench::fillSigns();
    wxString all;
    constexpr int count = 10000;
    // Seat lines exist for Hero and Vill***1 only, while Zed***3 raises: the hand has three
    // players only if he was seated afterwards. The pot holds $0.30 from Hero, $0.30 from Zed***3
    // and the $0.10 big blind, the $0.70 that Hero wins. The highest number, 900000001 + 9999 =
    // 900010000, still fits the int that %d expects.
    for (int i = 0; i < count; ++i)
        all += wxString::Format("Hand#%d - Table A -- $0.05/$0.10 NL Hold'em -- 2012/05/01 - 10:00:00\n"
                                "Seat 2: Hero ($10 in chips)\nSeat 10: Vill***1 ($20 in chips)\n"
                                "Hero: posts small blind $0.05\nVill***1: posts big blind $0.10\n"
                                "Dealt to Hero [Ah,Kd]\nZed***3: raises to $0.30\nHero: calls $0.25\n"
                                "Vill***1: folds\n***SHOW DOWN***\nHero: shows [Ah,Kd]\nHero: wins $0.70\n\n\n",
                                900000001 + i);
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    SiteInterface* registered = SitesBench::site(kRevolution.siteId);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        HandHistoryDatabase builder;
        builder.listenTo(parser.get(), false, false);
        int complete = 0;
        for (const wxString& line : lines)
        {
            parser->nextLine(line);
            while (parser->hasLine())
            {
                const wxString queued = parser->popLine();
                parser->nextLine(queued == "\n" ? wxString() : queued);
                // In this loop the builder is asked after every queued line, since the second
                // reading can finish in the middle of the queue; the next queued line could
                // otherwise reach a builder that still holds the finished hand.
                if (builder.isHandComplete())
                {
                    // Fewer than three players means that the hand ended without the missing one,
                    // so it is reset but not counted.
                    complete += builder.hand.players.getCount() == 3 ? 1 : 0;
                    builder.reset(false, true, true, true);
                }
            }
            if (builder.isHandComplete())
            {
                // The same test for a hand completed by a line of the text itself rather than by a
                // queued one.
                complete += builder.hand.players.getCount() == 3 ? 1 : 0;
                builder.reset(false, true, true, true);
            }
        }
        ended = complete;
        benchmark::DoNotOptimize(ended);
    }
    // With count at 10,000, a single hand that ended with two players leaves ended at 9,999, and
    // the run reports it.
    if (ended != count)
        state.SkipWithError(("hands seated on their second pass: " + std::to_string(ended) + " of " +
                             std::to_string(count))
                                .c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RevolutionParseMaskedSecondPassRepeated)->Unit(benchmark::kMillisecond);

// ---- IGT Poker Network (Entraction), Everest and Enet ------------------------------------
VN_SITE_CORPUS_BENCH(Entraction, (SitesBench::Site{EntractionInterface::SITE_ID,
                                                   {"fpdb/cash/Entraction/Flop", "fpdb/tour/Entraction/Flop"},
                                                   {"Game # "}}));

// Everest: the session files of the corpus, their HAND elements repeated (renumbered) to at
// least 10,000 hands behind their own SESSION header; parsed from the text the session
// feeder makes of them, imported as session files.
struct SessionHand
{
    // Everything in the file before its first "<HAND ". Each hand of a file carries the same copy,
    // to be put in front of it again when sessions are built.
    wxString header;
    wxString hand;
};

// Reads three session files and cuts out their HAND elements by text search, without an XML
// parser. A file that is missing or holds no hand adds nothing; reason is set only when
// VN_CORPUS_DIR is unset or no file gave a hand.
std::vector<SessionHand> everestHands(std::string& reason)
{
    std::vector<SessionHand> hands;
    const char* dir = std::getenv("VN_CORPUS_DIR");
    if (!dir)
    {
        reason = "VN_CORPUS_DIR is not set";
        return hands;
    }
    for (const char* file : {"fpdb/cash/Everest/Flop/PLO-EUR-5-10-Unknown-Sample.txt",
                             "fpdb/tour/Everest/LHE-play-STT-201110.new.level.txt",
                             "fpdb/tour/Everest/NLHE-EUR-MTT-201207.space.delimiter.txt"})
    {
        std::ifstream in(std::string(dir) + "/" + file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const wxString text = wxString::FromUTF8(bytes);
        const size_t first = text.find("<HAND ");
        if (first == wxString::npos)
            continue;
        size_t at = first;
        while (at != wxString::npos)
        {
            // A hand without its closing tag is not taken, and the search in this file stops
            // there.
            const size_t end = text.find("</HAND>", at);
            if (end == wxString::npos)
                break;
            // The 7 is the length of "</HAND>": with at = 100 and end = 400 the piece is 307
            // characters, closing tag included. The header goes along with each hand, so that
            // everestSessions() can tell which hands may share a session.
            hands.push_back({text.Mid(0, first), text.Mid(at, end + 7 - at) + "\n"});
            at = text.find("<HAND ", end);
        }
    }
    if (hands.empty())
        reason = "no Everest session hands in the corpus";
    return hands;
}

// The hands repeated to at least 10,000, numbered from `next` on, as session texts of at
// most `perFile` hands (one session per corpus header).
std::vector<wxString> everestSessions(const std::vector<SessionHand>& hands, long long& next, size_t perFile, int& count)
{
    std::vector<wxString> sessions;
    count = 0;
    // count is tested only between rounds over the whole list, so it can pass the minimum: 7 hands
    // need 1,429 rounds for 10,000 and give 10,003. The callers therefore use count and not
    // kMinHands. The list must not be empty, or count would never grow and the loop never end;
    // both callers return before that.
    while (count < SitesBench::kMinHands)
        for (const SessionHand& h : hands)
        {
            // A new session starts with the first hand, at every multiple of perFile and where the
            // header changes. For headers A, A, B and perFile 4 the sessions are A A, B, A, then a
            // new A at count 4. A session can thus be shorter than perFile but not longer.
            if (sessions.empty() || count % perFile == 0 || !sessions.back().StartsWith(h.header))
                sessions.push_back(h.header);
            wxString hand = h.hand;
            // The leading space keeps the search from matching an attribute that merely ends in
            // id, and 5 is the length of the text searched for. What stands between the quotes is
            // replaced: id="42" becomes id="900000001". A hand without the attribute keeps its
            // text and uses up no number.
            const size_t id = hand.find(" id=\"");
            // npos is passed on instead of being used as a position, so the one test of close
            // covers both missing pieces.
            const size_t close = id == wxString::npos ? id : hand.find('"', id + 5);
            if (close != wxString::npos)
                hand = hand.Mid(0, id + 5) + wxString::Format("%lld", next++) + hand.Mid(close);
            sessions.back() += hand;
            ++count;
        }
    return sessions;
}

void BM_EverestParseSessionsRepeated(benchmark::State& state)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<SessionHand> hands = everestHands(reason);
    if (hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    int count = 0;
    wxString all;
    // The limit of 1,000,000 hands per session is far above the count reached here, so only a
    // change of header starts a new session. The feeder's conversion is done before the loop: the
    // rate is that of the parser alone.
    for (const wxString& session : everestSessions(hands, next, 1000000, count))
    {
        EverestHandHistoryFeeder feeder;
        all += feeder.convert(session);
    }
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    SiteInterface* registered = SitesBench::site(EverestInterface::SITE_ID);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(*parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EverestParseSessionsRepeated)->Unit(benchmark::kMillisecond);

// The import of files written before the clock runs, each imported through the registered
// site; `write` makes one pass's files and gives their hand count.
void importFilesRate(benchmark::State& state, int siteId,
                     const std::function<int(const std::string& folder, std::vector<wxString>& paths)>& write)
{
    std::string reason = SitesBench::prepareDatabase();
    SitesBench::fillSigns();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(siteId);
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<wxString> paths;
        // write fills paths and returns the number of hands it put into the files. It runs once
        // per pass with the clock stopped, and has to give its hands new numbers each time.
        total += write(folder, paths);
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += SitesBench::importFile(*registered, path, duplicates);
    }
    // Duplicates are accepted here, unlike in fixtureImportRate(): a hand has to be accounted for,
    // stored or recognised, and only one that vanished fails the run.
    if (stored + duplicates != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) + " duplicates of " +
                             std::to_string(total))
                                .c_str());
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_EverestImportSessionsRepeated(benchmark::State& state)
{
    std::string reason;
    const std::vector<SessionHand> hands = everestHands(reason);
    if (hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // Kept outside the lambda and static, so the second pass goes on from the number where the
    // first stopped.
    static long long next = 700000001;
    importFilesRate(state, EverestInterface::SITE_ID, [&](const std::string& folder, std::vector<wxString>& paths) {
        int count = 0;
        int n = 0;
        // everestSessions() sets count before the first turn of the loop; the lambda returns it as
        // the number of hands written.
        for (const wxString& session : everestSessions(hands, next, SitesBench::kHandsPerFile, count))
        {
            // n starts at 0 in each pass, so the files of the last pass are written over:
            // everest-0.xml, everest-1.xml and so on. A pass with fewer sessions would leave older
            // files behind, but only the paths listed here are imported.
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/everest-%d.xml", n++);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            out << session.utf8_string();
            paths.push_back(path);
        }
        return count;
    });
}
BENCHMARK(BM_EverestImportSessionsRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// GTECH G2 (Boss): the complete HISTORY records of the corpus session files whose hands
// are stored (the refused games and the tournament file whose records leave out their
// antes are not taken), repeated (renumbered) to at least 10,000; converted by the session
// feeder and parsed, and imported as session files.
std::vector<wxString> bossRecords(std::string& reason)
{
    std::vector<wxString> records;
    const char* dir = std::getenv("VN_CORPUS_DIR");
    if (!dir)
    {
        reason = "VN_CORPUS_DIR is not set";
        return records;
    }
    for (const char* file : {"fpdb/cash/Boss/Flop/NLHE-SEK-2.00-4.00-201307.add.call.txt",
                             "fpdb/cash/Boss/Flop/NLHE-USD-0.05-0.10-Date-unknown.Sample.txt",
                             "fpdb/cash/Boss/Flop/PLO-EUR-0.05-0.10-201207.all.in.call.txt",
                             "fpdb/cash/Boss/Flop/PLO-EUR-0.05-0.10-Date-unknown.Sample.txt",
                             "fpdb/cash/Boss/Flop/PLO-USD-0.15-0.30-201207.empy.string.name.txt",
                             "fpdb/tour/Boss/Flop/NLHE-CAD-MTT-201101.multi.pot.no.show.txt",
                             "fpdb/tour/Boss/Flop/NLHE-EUR-MTT-201202.new.street.tags.txt",
                             "fpdb/tour/Boss/Flop/NLHE-SEK-25-STT-201205.sitting-out.dealt.in.txt",
                             "fpdb/tour/Boss/Flop/NLHE-SEK-STT-201301.ante.txt"})
    {
        // A file that cannot be opened reads as empty text, gives no record and is passed over;
        // only an altogether empty result sets reason below.
        std::ifstream in(std::string(dir) + "/" + file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const wxString text = SitesBench::decode(bytes);
        // The space after the name is part of the search, so that it matches the opening tag with
        // its attributes.
        size_t at = text.find("<HISTORY ");
        while (at != wxString::npos)
        {
            const size_t end = text.find("</HISTORY>", at);
            if (end == wxString::npos)
                break;
            // The 10 is the length of "</HISTORY>", so the record keeps its closing tag. A record
            // that never closes is not taken, and it ends the search in its file.
            records.push_back(text.Mid(at, end + 10 - at) + "\n");
            at = text.find("<HISTORY ", end);
        }
    }
    if (records.empty())
        reason = "no Boss session records in the corpus";
    return records;
}

// The records repeated to at least 10,000, numbered from `next` on, as session texts of at
// most `perFile` records.
std::vector<wxString> bossSessions(const std::vector<wxString>& records, long long& next, size_t perFile, int& count)
{
    std::vector<wxString> sessions;
    count = 0;
    // As in everestSessions(), whole rounds are added: 300 records would give 34 rounds and 10,200
    // hands. An empty list would loop without end, so the callers check for it first.
    while (count < SitesBench::kMinHands)
        for (const wxString& r : records)
        {
            // Unlike the Everest hands, the records do not bring a header of their own file, so
            // they are put together and split by count alone: with perFile at 1,000, sessions
            // start at count 0, 1,000, 2,000.
            if (sessions.empty() || count % perFile == 0)
                sessions.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n");
            wxString record = r;
            const size_t id = record.find(" ID=\"");
            const size_t close = id == wxString::npos ? id : record.find('"', id + 5);
            // The ID value between the quotes is swapped for the next number; a record in which
            // the attribute is not found or not closed goes in unchanged.
            if (close != wxString::npos)
                record = record.Mid(0, id + 5) + wxString::Format("%lld", next++) + record.Mid(close);
            sessions.back() += record;
            ++count;
        }
    return sessions;
}

void BM_BossConvertAndParseSessionsRepeated(benchmark::State& state)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<wxString> records = bossRecords(reason);
    if (records.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    int count = 0;
    const std::vector<wxString> sessions = bossSessions(records, next, 1000000, count);
    SiteInterface* registered = SitesBench::site(BossInterface::SITE_ID);
    int ended = 0;
    for (auto _ : state)
    {
        // Here, other than for Everest, the conversion is inside the timed loop, so the rate is
        // for feeder and parser together.
        wxString all;
        for (const wxString& session : sessions)
        {
            BossHandHistoryFeeder feeder;
            size_t consumed = 0;
            all += feeder.convertSession(session, consumed);
        }
        // Carriage returns are taken out first, since the split at '\n' would leave them at the
        // ends of the lines and they would reach the parser.
        const wxArrayString lines = wxSplit(wxReplace(all, "\r", ""), '\n', '\0');
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(*parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(records.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BossConvertAndParseSessionsRepeated)->Unit(benchmark::kMillisecond);

void BM_BossImportSessionsRepeated(benchmark::State& state)
{
    std::string reason;
    const std::vector<wxString> records = bossRecords(reason);
    if (records.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    static long long next = 700000001;
    importFilesRate(state, BossInterface::SITE_ID, [&](const std::string& folder, std::vector<wxString>& paths) {
        int count = 0;
        int n = 0;
        for (const wxString& session : bossSessions(records, next, SitesBench::kHandsPerFile, count))
        {
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/session%d.xml", n++);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            out << session.utf8_string();
            paths.push_back(path);
        }
        return count;
    });
}
BENCHMARK(BM_BossImportSessionsRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Enet: generated record files (a six-seat hand of blinds, a raise, a call, a flop bet and
// the uncalled bet back), 10,000 hands; parsed from the converted text, imported as ".phh"
// files with their ".dhh".
std::string enetCard(int rank, int suit)
{
    // Gives a card in the form of the records: enetCard(14, 4) is "14~4~0".
    return std::to_string(rank) + "~" + std::to_string(suit) + "~0";
}

std::string enetRecord(long long hand)
{
    // One hand is one line: fields parted by "~", the hand number in the fifth, "\r\n" at the end.
    // The amounts depend on each other: stakes of 1.5, 1.5 and 0.25 make 3.25, less 0.15 leaves
    // the 3.1 for the first player, and the results 1.6, -0.25 and -1.5 follow from that. The flop
    // bet of 2 is given back and does not count.
    return "19~0~0~45000.5~" + std::to_string(hand) + "~0~0~0~0.25~0~0.5~0~Rome (Hold'em)~1098~6" +
           "~2~0~x~Ann~x~50~0~0~2~1~x~Bob~x~40~0~0~2~2~x~Cid~x~30~0~0~6~1~16384~x~0.25~6~2~8192~x~0.5~7~1~x~x" +
           "~3~x~0~2~" + enetCard(14, 4) + "~" + enetCard(13, 2) + "~6~0~32~x~1.5~6~1~64~x~0~6~2~16~x~1~7~2~x~x~4~3~" +
           enetCard(2, 1) + "~" + enetCard(7, 2) + "~" + enetCard(10, 3) + "~6~2~4~x~0~6~0~8~x~2~6~2~64~x~0~15~0~x~2" +
           "~9~x~3.25~x~0.15~10~3~" + enetCard(2, 1) + "~" + enetCard(7, 2) + "~" + enetCard(10, 3) +
           "~11~0~0~x~x~x~x~3.1~x~1.6~x~0~0~x~0~x~11~1~0~x~x~x~x~0~x~-0.25~x~0~0~x~0~x" +
           "~11~2~0~x~x~x~x~0~x~-1.5~x~0~0~x~0~x~13~x\r\n";
}

std::string enetHeaderFile()
{
    // The constructor with a count is needed for the four zero bytes, as a literal would end at
    // the first one. After them each character takes two bytes, the zero one first, and a last
    // pair is added as raw bytes: 4 + 17 x 2 + 2 = 40 bytes in all.
    std::string bytes(4, '\0');
    for (const char c : std::string("No Limit Hold'em "))
    {
        bytes.push_back('\0');
        bytes.push_back(c);
    }
    bytes += std::string("\x20\xAC", 2);
    return bytes;
}

void BM_EnetParseRecordsRepeated(benchmark::State& state)
{
    SitesBench::fillSigns();
    EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
    std::string records;
    const int count = SitesBench::kMinHands;
    for (int i = 0; i < count; ++i)
        records += enetRecord(900000001LL + i);
    // The records are converted once, before the clock runs, so the loop measures the parser and
    // not the feeder.
    const wxArrayString lines = wxSplit(feeder.parseHistory(wxString::FromUTF8(records)), '\n', '\0');
    SiteInterface* registered = SitesBench::site(EnetInterface::SITE_ID);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        // line is a copy, because Trim changes it; it takes whitespace off the right end, a "\r"
        // included. The lines go straight to nextLine() instead of through feedLines().
        for (wxString line : lines)
        {
            line.Trim(true);
            parser->nextLine(line);
        }
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EnetParseRecordsRepeated)->Unit(benchmark::kMillisecond);

void BM_EnetImportRecordsRepeated(benchmark::State& state)
{
    static long long next = 710000001;
    importFilesRate(state, EnetInterface::SITE_ID, [&](const std::string& folder, std::vector<wxString>& paths) {
        // Whole files only. The count returned below is worked out from the files written and not
        // from kMinHands, so it stays right if kMinHands is no multiple of kHandsPerFile: 10,000
        // at 3,000 per file would give 3 files and 9,000 hands.
        const int files = SitesBench::kMinHands / SitesBench::kHandsPerFile;
        for (int f = 0; f < files; ++f)
        {
            const std::string base = folder + "/enet-" + std::to_string(f);
            std::ofstream out(base + ".phh", std::ios::binary | std::ios::trunc);
            for (int i = 0; i < SitesBench::kHandsPerFile; ++i)
                out << enetRecord(next++);
            // Each ".phh" gets a ".dhh" of the same base name beside it, but only the ".phh" goes
            // into paths. Both streams close at the end of the turn, before anything is imported.
            std::ofstream dhh(base + ".dhh", std::ios::binary | std::ios::trunc);
            dhh << enetHeaderFile();
            paths.push_back(wxString::FromUTF8(base + ".phh"));
        }
        return files * SitesBench::kHandsPerFile;
    });
}
BENCHMARK(BM_EnetImportRecordsRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
}


// ---- Merge: XML records converted and parsed, and the whole import ------------------------
#include "MergeBenchRecords.h"
#include "Sites/Merge/MergeHandHistoryFeeder.h"
#include "Sites/Merge/MergeInterface.h"

namespace
{
// Hands a second of the XML conversion and the parse with the builder listening: the
// corpus records repeated to at least 10,000, converted by a feeder per file and read by a
// new parser per file.
void BM_MergeXmlConvertAndParseCorpusRepeated(benchmark::State& state)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<MergeBench::Source> sources = MergeBench::corpusSources(reason);
    if (sources.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    size_t count = 0;
    // repeatedFiles() sets count to the number of hands in the files, against which the hands read
    // are checked.
    const std::vector<std::string> files = MergeBench::repeatedFiles(sources, SitesBench::kMinHands, next, count);
    SiteInterface* registered = SitesBench::site(MergeInterface::SITE_ID);
    int ended = 0;
    for (auto _ : state)
    {
        int complete = 0;
        for (const std::string& file : files)
        {
            // Feeder, parser and builder are all new for each file, so no file depends on the one
            // before it.
            MergeHandHistoryFeeder feeder;
            int64_t consumed = 0;
            const wxString text = feeder.convertText(file, "bench.xml", true, consumed);
            SmartPointer<HandHistory> parser = registered->getHandHistory();
            HandHistoryDatabase builder;
            builder.listenTo(parser.get(), false, false);
            for (const wxString& line : wxSplit(text, '\n', '\0'))
            {
                parser->nextLine(line);
                while (parser->hasLine())
                {
                    const wxString queued = parser->popLine();
                    parser->nextLine(queued == "\n" ? wxString() : queued);
                }
                if (builder.isHandComplete())
                {
                    ++complete;
                    builder.reset(false, true, true, true);
                }
            }
        }
        ended = complete;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != static_cast<int>(count))
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(MergeBench::recordCount(sources));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeXmlConvertAndParseCorpusRepeated)->Unit(benchmark::kMillisecond);

// Hands a second of the whole import of the repeated records: one XML file per corpus file,
// written before the clock runs, imported through the registered site.
void BM_MergeImportCorpusRepeated(benchmark::State& state)
{
    std::string reason = SitesBench::prepareDatabase();
    SitesBench::fillSigns();
    const std::vector<MergeBench::Source> sources =
        reason.empty() ? MergeBench::corpusSources(reason) : std::vector<MergeBench::Source>();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(MergeInterface::SITE_ID);
    static long long next = 700000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0, stored = 0, duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        size_t count = 0;
        const std::vector<std::string> files = MergeBench::repeatedFiles(sources, SitesBench::kMinHands, next, count);
        std::vector<wxString> paths;
        for (size_t i = 0; i < files.size(); ++i)
        {
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/merge-%zu.xml", i);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            out << files[i];
            paths.push_back(path);
        }
        total += static_cast<long long>(count);
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += SitesBench::importFile(*registered, path, duplicates);
    }
    if (stored + duplicates != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) + " duplicates of " +
                             std::to_string(total))
                                .c_str());
    state.counters["duplicates"] = static_cast<double>(duplicates);
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MergeImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// ---- Ignition -------------------------------------------------------------------------------
// The corpus hands in the form the store keeps them: with the "Table Info:" and "Player
// Info:" lines the parser writes from the file name, so that a hand reads the same in a
// file of any name. Beside them a Spanish hand, repeated, whose lines are translated.
const SitesBench::Site kIgnition{BovadaHandHistory::SITE_ID,
                                 {"fpdb/cash/Bovada/Flop", "fpdb/tour/Bovada/Flop"},
                                 {"Bovada Hand #", "Ignition Hand #", "Bodog Hand #", "Bodog.com Hand #"}};

// Works in two steps. First each corpus file is parsed, and the lines the parser signals, which
// already hold the added info lines, are collected and cut into hands at the headers. Then every
// hand is parsed again from that text alone, and only those read to their end are kept.
std::vector<wxString> ignitionStoredHands(std::string& reason)
{
    std::vector<wxString> out;
    const char* dir = std::getenv("VN_CORPUS_DIR");
    SiteInterface* registered = SitesBench::site(kIgnition.siteId);
    if (!dir || !registered)
    {
        reason = !dir ? "VN_CORPUS_DIR is not set" : "the site is not registered";
        return out;
    }
    for (const std::string& folder : kIgnition.folders)
    {
        std::error_code ignored;
        std::vector<std::string> files;
        // With an error_code the iterator does not throw when a folder cannot be opened: a missing
        // one gives the end iterator at once and so no files. increment() takes the code for the
        // same reason.
        for (auto it = std::filesystem::recursive_directory_iterator(std::filesystem::path(dir) / folder, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_regular_file() && it->path().extension() == ".txt")
                files.push_back(it->path().string());
        // A directory is listed in no fixed order; sorting makes the hands, and the numbers they
        // get, come in the same order in every run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The cash files of the corpus lost their stakes: read under the client's name form.
            std::string name = std::filesystem::path(file).filename().string();
            SmartPointer<HandHistory> parser = registered->getHandHistory();
            HandHistoryDatabase builder;
            builder.listenTo(parser.get(), false, false);
            struct Lines
            {
                wxString text;
                // Appends the line break, so that the text can be split into the same lines again
                // below.
                void line(const wxString& l) { text += l + "\n"; }
            } lines;
            Slot slot = parser->signalLine.connect(
                new SlotT_MemFunc<Lines, const wxString&>(&parser->signalLine, &lines, &Lines::line));
            parser->setFileName(wxString::FromUTF8(file));
            // The two added line breaks close the last hand of a file that stops without a blank
            // line.
            SitesBench::feedLines(*parser, wxSplit(SitesBench::decode(raw) + "\n\n", '\n', '\0'));
            // One stored hand per hand the parser finished, cut at the headers.
            wxString hand;
            for (const wxString& line : wxSplit(lines.text, '\n', '\0'))
            {
                // A header ends the hand before it. Lines ahead of the first header belong to no
                // hand and are dropped, since hand is still empty then.
                if (SitesBench::isHeader(line, kIgnition) && !hand.empty())
                {
                    // Trim() takes off whatever blank lines the hand ended with, and three line
                    // breaks go on, so that the stored hands are all parted alike.
                    out.push_back(hand.Trim() + "\n\n\n");
                    hand.clear();
                }
                if (SitesBench::isHeader(line, kIgnition) || !hand.empty())
                    hand += line + "\n";
            }
            // The last hand has no header after it to push it out.
            if (!hand.empty())
                out.push_back(hand.Trim() + "\n\n\n");
        }
    }
    // Kept: the hands the parser reads to their end without a message, from their stored text.
    std::vector<wxString> kept;
    for (const wxString& hand : out)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        HandHistoryDatabase builder;
        builder.listenTo(parser.get(), false, false);
        // A name that tells nothing about stakes or table, so a hand passes only if its own text
        // says enough.
        parser->setFileName("hands.txt");
        SitesBench::feedLines(*parser, wxSplit(hand, '\n', '\0'));
        // An error, a warning or a hand marked not to be imported could upset the count of ended
        // or stored hands later, so such hands are left out here.
        if (builder.isHandComplete() && !builder.hasError() && !builder.hasWarning() && builder.hand.should_import)
            kept.push_back(hand);
    }
    if (kept.empty())
        reason = "no hand of the site's corpus is read to its end";
    return kept;
}

const char* const kSpanishHand =
    "Ignition Hand #900001 TBL#77 HOLDEM No limit - 2020-01-01 12:00:00\n"
    "Table Info: Version: 1, Type: Ignition, Stakes: $0.05-$0.10\n"
    "Seat 1: Ciega Peque\xC3\xB1" "a ($10 in chips)\n"
    "Seat 2: Ciega Grande [YO] ($10 in chips)\n"
    "Seat 3: Crupier ($10 in chips)\n"
    "Crupier : Establecer crupier [3]\n"
    "Ciega Peque\xC3\xB1" "a : Ciega peque\xC3\xB1" "a $0.05\n"
    "Ciega Grande [YO] : Ciega grande $0.10\n"
    "*** HOLE CARDS ***\n"
    "Ciega Grande [YO] : Carta repartida a una posici\xC3\xB3" "n [Ah Kd]\n"
    "Crupier : Sube $0.30 to $0.30\n"
    "Ciega Peque\xC3\xB1" "a : No va\n"
    "Ciega Grande [YO] : Igualar $0.20\n"
    "*** FLOP *** [2c 7d 9h]\n"
    "Ciega Grande [YO] : Pasa\n"
    "Crupier : Apuesta $0.50\n"
    "Ciega Grande [YO] : No va\n"
    "Crupier : Devolver la parte de la apuesta no igualada $0.50\n"
    "Crupier : Resultado de la Mano $0.62\n"
    "*** SUMMARY ***\n"
    "Bote total $0.65\n"
    "Tablero [2c 7d 9h]\n"
    "Asiento 3: Crupier No ha ido en el FLOP\n\n\n";

std::vector<wxString> ignitionHands(bool spanish, std::string& reason)
{
    SitesBench::fillSigns();
    if (!spanish)
        return ignitionStoredHands(reason);
    // The Spanish hand is returned even when the site is missing, which is why the callers test
    // reason as well as the list.
    if (!SitesBench::site(kIgnition.siteId))
        reason = "the site is not registered";
    return {wxString::FromUTF8(kSpanishHand)};
}

// Hands a second through the registered site's parser, asked first (as every import asks)
// whether it reads the text, which settles the history's language.
void ignitionParseRate(benchmark::State& state, bool spanish)
{
    std::string reason;
    const std::vector<wxString> hands = ignitionHands(spanish, reason);
    if (hands.empty() || !reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    const std::vector<wxString> repeated = SitesBench::repeatedHands(hands, kIgnition, next);
    wxString all;
    for (const wxString& hand : repeated)
        all += hand;
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    const int count = static_cast<int>(repeated.size());
    SiteInterface* registered = SitesBench::site(kIgnition.siteId);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        parser->supportsHistory("hands.txt", repeated[0]);
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(*parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

// One file through the registered site's feeder, parser (asked first whether it reads the
// file's text), builder and writer; the hands stored, -1 when the run failed.
long long ignitionImportFile(SiteInterface& registered, const wxString& path, const wxString& text,
                             long long& duplicates)
{
    SmartPointer<HandHistory> parser = registered.getHandHistory();
    SmartPointer<HandHistoryFeeder> feeder = registered.getHandHistoryFeeder();
    // moveProcessed() is called on a text feeder only; for another kind the cast gives null and
    // the step is left out.
    if (auto* textFeeder = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        textFeeder->moveProcessed(false);
    parser->supportsHistory(path, text);
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SmartPointer<HandHistoryDatabaseImport> run(new HandHistoryDatabaseImport(false));
    // The run gets its hands from the builder, which gets them from the parser: parser, builder,
    // run is the order in which they are connected.
    run->listenTo(&builder, parser.get(), SitesBench::kDatabase, SitesBench::kDatabase);
    wxString error;
    if (!run->processBegin(run, 1, error))
        return -1;
    long long stored = 0;
    // Takes results until the code is 1. Code 2 counts as stored and 6 as a duplicate; any other
    // code is passed over, and such a hand is then missing from stored plus duplicates, which the
    // caller's check reports.
    auto drain = [&] {
        for (;;)
        {
            wxString message;
            const int code = run->checkResults(message);
            if (code == 1)
                return;
            stored += code == 2 ? 1 : 0;
            duplicates += code == 6 ? 1 : 0;
        }
    };
    parser->setFileName(path);
    parser->initFile(path);
    if (!feeder->loadFile(path, true, error))
        return -1;
    while (!feeder->isComplete() && feeder->canProcessNow())
    {
        feeder->process(parser.get());
        // A hand with an error is thrown away before the run is asked to go on, so it is neither
        // stored nor counted.
        if (builder.hasError())
            builder.reset(false, true, true, true);
        // Results are taken after every step, so they do not pile up until the end of the file.
        run->process(error);
        drain();
    }
    feeder->closeFile();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The last hands may still be on their way to the database when the file is closed, so results
    // are drained until the run is flushed, for at most 120 seconds; past that limit the file
    // counts as failed.
    while (!run->isFlushed() && std::chrono::steady_clock::now() < until)
        drain();
    if (!run->isFlushed())
        return -1;
    run->processEnd(run, error);
    // Picks up the results that came in between the last drain and processEnd().
    drain();
    return stored;
}

void ignitionImportRate(benchmark::State& state, bool spanish)
{
    std::string reason = SitesBench::prepareDatabase();
    const std::vector<wxString> hands = reason.empty() ? ignitionHands(spanish, reason) : std::vector<wxString>();
    if (!reason.empty() || hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(kIgnition.siteId);
    static long long next = 600000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::vector<wxString> repeated = SitesBench::repeatedHands(hands, kIgnition, next);
        std::vector<std::pair<wxString, wxString>> files;
        for (size_t first = 0; first < repeated.size(); first += SitesBench::kHandsPerFile)
        {
            // spanish prints as 0 or 1, so the two benchmarks write to different files.
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/ignition-%d-%zu.txt", spanish, first);
            wxString text;
            for (size_t i = first; i < repeated.size() && i < first + SitesBench::kHandsPerFile; ++i)
                text += repeated[i];
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            out << text.utf8_string();
            // The first 4,096 characters go along with the path: that is the text
            // supportsHistory() is asked about.
            files.emplace_back(path, text.Mid(0, 4096));
        }
        total += static_cast<long long>(repeated.size());
        state.ResumeTiming();
        // A failed file adds -1, which leaves stored plus duplicates short of total, so the check
        // below reports it.
        for (const auto& file : files)
            stored += ignitionImportFile(*registered, file.first, file.second, duplicates);
    }
    if (stored + duplicates != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) +
                             " duplicates of " + std::to_string(total))
                                .c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.counters["duplicates"] = static_cast<double>(duplicates);
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_IgnitionParseCorpusRepeated(benchmark::State& state)
{
    ignitionParseRate(state, false);
}
BENCHMARK(BM_IgnitionParseCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_IgnitionParseSpanishRepeated(benchmark::State& state)
{
    ignitionParseRate(state, true);
}
BENCHMARK(BM_IgnitionParseSpanishRepeated)->Unit(benchmark::kMillisecond);
void BM_IgnitionImportCorpusRepeated(benchmark::State& state)
{
    ignitionImportRate(state, false);
}
BENCHMARK(BM_IgnitionImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
void BM_IgnitionImportSpanishRepeated(benchmark::State& state)
{
    ignitionImportRate(state, true);
}
BENCHMARK(BM_IgnitionImportSpanishRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
}

// The benchmarks further down still run: BENCHMARK registers them while static objects are set up,
// before main starts, wherever main stands in the file.
BENCHMARK_MAIN();

// ---- Winning Poker Network native text ----------------------------------------------------

namespace
{
// The same site and folders as the newer text above, told apart by the first line alone. Because
// the number is not on that line, the hands are cut and renumbered by methods of their own below.
const SitesBench::Site kWinningNative{YatahayHandHistory::SITE_ID,
                                      {"fpdb/cash/Winning/Flop", "fpdb/tour/Winning"},
                                      {"Game started at:"}};

// The native hands of the corpus that parse to their end without a message, each cut at
// its "Game started at:" line.
std::vector<wxString> winningNativeHands(std::string& reason)
{
    std::vector<wxString> hands;
    const char* dir = std::getenv("VN_CORPUS_DIR");
    SiteInterface* registered = SitesBench::site(kWinningNative.siteId);
    if (!dir || !*dir || !registered)
    {
        reason = "VN_CORPUS_DIR is not set or the site is not registered";
        return hands;
    }
    std::vector<std::string> files;
    for (const std::string& folder : kWinningNative.folders)
    {
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(std::filesystem::path(dir) / folder, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_regular_file() && it->path().extension() == ".txt")
                files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Text that starts with the UTF-16 mark FF FE consists of two-byte units, so an odd length
        // means a broken last unit; 101 bytes become 100 before decoding.
        if (raw.size() > 2 && raw.compare(0, 2, "\xFF\xFE") == 0 && raw.size() % 2 == 1)
            raw.pop_back();
        wxString text = SitesBench::decode(raw);
        // The mark U+FEFF is taken out wherever it stands. Left in front of the first line, it
        // would keep that line from starting with "Game started at:", and the file's first hand
        // would be lost.
        text.Replace(wxString(wxUniChar(0xFEFF)), wxString());
        std::vector<wxString> cut;
        for (const wxString& line : wxSplit(text, '\n', '\0'))
        {
            // Each start line opens a new piece; what comes before the first has no piece to go to
            // and is dropped. Blank lines are left out, and a single one is added to the end of
            // each hand below.
            if (line.StartsWith("Game started at:"))
                cut.emplace_back();
            if (!cut.empty() && !line.empty())
                cut.back() += line + "\n";
        }
        for (wxString& hand : cut)
        {
            hand += "\n";
            SmartPointer<HandHistory> parser = registered->getHandHistory();
            HandHistoryDatabase builder;
            builder.listenTo(parser.get(), false, false);
            parser->setFileName(wxString::FromUTF8(std::filesystem::path(file).filename().string()));
            SitesBench::feedLines(*parser, wxSplit(hand, '\n', '\0'));
            if (builder.isHandComplete() && !builder.hasError() && !builder.hasWarning() && builder.hand.should_import)
                hands.push_back(hand);
        }
    }
    if (hands.empty())
        reason = "no native hand of the corpus is read to its end";
    return hands;
}

// The hands repeated to at least 10,000 with their "Game ID: " numbers made unique.
std::vector<wxString> winningNativeRepeated(const std::vector<wxString>& hands, long long& next)
{
    std::vector<wxString> out;
    // Whole rounds are added until there are at least 10,000 hands, so the list handed in must not
    // be empty; the callers see to that.
    while (out.size() < 10000)
        for (const wxString& hand : hands)
        {
            // The 9 is the length of "Game ID: ". end runs on over the digits, so "Game ID: 123
            // Holdem" keeps its head and tail and only the 123 is replaced.
            const size_t at = hand.find("Game ID: ");
            size_t end = at + 9;
            while (end < hand.length() && wxIsdigit(hand[end]))
                ++end;
            out.push_back(hand.Mid(0, at + 9) + wxString::Format("%lld", next++) + hand.Mid(end));
        }
    return out;
}

void BM_WinningNativeParseCorpusRepeated(benchmark::State& state)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<wxString> hands = winningNativeHands(reason);
    if (hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    const std::vector<wxString> repeated = winningNativeRepeated(hands, next);
    wxString all;
    for (const wxString& hand : repeated)
        all += hand;
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    SiteInterface* registered = SitesBench::site(kWinningNative.siteId);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(*parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != static_cast<int>(repeated.size()))
        state.SkipWithError(("hands read to their end: " + std::to_string(ended)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * repeated.size(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WinningNativeParseCorpusRepeated)->Unit(benchmark::kMillisecond);

void BM_WinningNativeImportCorpusRepeated(benchmark::State& state)
{
    std::string reason = SitesBench::prepareDatabase();
    SitesBench::fillSigns();
    const std::vector<wxString> hands = reason.empty() ? winningNativeHands(reason) : std::vector<wxString>();
    // Testing reason is enough here, as winningNativeHands() sets it whenever it returns no hands.
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(kWinningNative.siteId);
    static long long next = 700000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::vector<wxString> repeated = winningNativeRepeated(hands, next);
        std::vector<wxString> paths;
        for (size_t first = 0; first < repeated.size(); first += SitesBench::kHandsPerFile)
        {
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/wpn-native-%zu.txt", first);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            for (size_t i = first; i < repeated.size() && i < first + SitesBench::kHandsPerFile; ++i)
                out << repeated[i].utf8_string();
            paths.push_back(path);
        }
        total += static_cast<long long>(repeated.size());
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += SitesBench::importFile(*registered, path, duplicates);
    }
    if (stored + duplicates != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) + " duplicates of " +
                             std::to_string(total))
                                .c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WinningNativeImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
}

// ---- OnGame ------------------------------------------------------------------------------
// The P5 files of the OnGame corpus (hold'em and omaha, cash and tournaments) through the
// registered dispatcher, with the builder listening as in every import; PokerStars above is
// the figure to set them against.
#include "Sites/OnGame/OnGameHandHistory.h"

const SitesBench::Site kOnGame{OnGameHandHistory::SITE_ID,
                               {"fpdb/cash/OnGame/Flop", "fpdb/tour/OnGame"},
                               {"***** History for hand "}};

void BM_OnGameParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    parseWithBuilderRate(state, kOnGame);
}
BENCHMARK(BM_OnGameParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_OnGameImportCorpusRepeated(benchmark::State& state)
{
    SitesBench::importRate(state, kOnGame);
}
BENCHMARK(BM_OnGameImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// A Full Tilt account history of 10,000 rows (2,500 tournaments of a registration, a rebuy,
// an add-on and a win) as the spreadsheet conversion writes it, converted into summaries by
// the site's feeder and imported through the parser, builder and writer. Target: under 2 s.
namespace
{
void BM_FullTiltAccountHistory10000Rows(benchmark::State& state)
{
    const std::string reason = SitesBench::prepareDatabase();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(FullTiltHandHistory::SITE_ID);
    // The account's owner is made the active player for this benchmark, under the name that the
    // file's heading gives. The former hook is kept and put back after the loop, so the benchmarks
    // that follow do not run with this player.
    const QueryHooks::ActivePlayerFn before = QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
        name = "Owner";
        siteId = FullTiltHandHistory::SITE_ID;
        return true;
    });
    static long long next = 810000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long rows = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const wxString path = wxString::FromUTF8(folder) + "/account-history.csv";
        {
            // The block closes the stream, so the file is complete before the clock starts again.
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            // "^" parts the fields. No line break ends the heading, because each row below begins
            // with one; the file thus ends without an empty line.
            out << "Player Account History for Owner (Full Tilt)^^^\n^^^^^^^\n^^^^^Transaction^Balances\n"
                   "Date^Time^Type^Description^Game^Amount^Balance^Account";
            for (int t = 0; t < 2500; ++t)
            {
                // One number serves the four rows of a tournament, registration, rebuy, add-on and
                // win, which is what holds them together; the next tournament gets the next
                // number. 2,500 x 4 = 10,000 rows.
                const std::string number = std::to_string(next++);
                // The whole part goes up by one every 100 tournaments, from 40000 to 40024; the
                // fraction runs from 10 to 89, so it has two digits throughout. t = 2499 gives
                // 40024.29.
                const std::string day = std::to_string(40000 + t / 100) + "." + std::to_string(10 + t % 80);
                const std::string description = "$10 Daily (" + number + ")";
                out << "\n" << day << "^^Tournament Registration^" << description << "^Hold'em-NL^-11^100^1";
                out << "\n" << day << "^^Tournament Rebuy^" << description << "^Hold'em-NL^-10^90^1";
                out << "\n" << day << "^^Tournament Addon^" << description << "^Hold'em-NL^-10^80^1";
                // The place runs from 1 to 9, and every third tournament pays 55, the rest 0, so
                // both paid and unpaid finishes occur: t = 3 is placed 4th and pays, t = 4 is
                // placed 5th and does not.
                out << "\n" << day << "^^Tournament Win^Placed " << (1 + t % 9) << "th " << description
                    << "^Hold'em-NL^" << (t % 3 == 0 ? "55" : "0") << "^135^1";
            }
        }
        rows += 10000;
        state.ResumeTiming();
        long long duplicates = 0;
        if (SitesBench::importFile(*registered, path, duplicates) < 0)
            state.SkipWithError("the import failed");
    }
    QueryHooks::setActivePlayer(before);
    state.SetItemsProcessed(rows);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullTiltAccountHistory10000Rows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}
// ---- MicroGaming -------------------------------------------------------------------------
// The game-record files of the MicroGaming corpus converted by the site's feeder into its
// hand text (in a folder of the benchmark's own, read as the corpus), then parsed with the
// builder listening and imported whole; PokerStars above is the figure to set them against.
#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"

namespace
{
// Runs the benchmark body with VN_CORPUS_DIR pointing at a folder that holds the corpus's
// game-record files as converted text, under "mpn/".
template <typename Body>
void withConvertedMicroGaming(benchmark::State& state, Body body)
{
    const char* corpus = std::getenv("VN_CORPUS_DIR");
    if (!corpus || !*corpus)
    {
        state.SkipWithError("VN_CORPUS_DIR is not set");
        return;
    }
    // Copied at once, since the pointer from getenv() may no longer give the old value after
    // setenv().
    const std::string saved = corpus;
    // The files go one level down, into "mpn", because that is the folder kMicroGaming names; its
    // parent takes the place of the corpus folder.
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "vn-mpn-bench" / "mpn";
    std::filesystem::create_directories(out);
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator(std::filesystem::path(saved) / "fpdb/cash/Microgaming/Flop", ignored);
         it != std::filesystem::directory_iterator(); it.increment(ignored))
    {
        if (it->path().extension() != ".txt")
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // rfind with position 0 is a test for the start of the text: a file that begins otherwise
        // is not converted, and so the benchmark body does not see it.
        if (raw.rfind("----PRIMA.DAT----", 0) != 0)
            continue;
        MicroGamingHandHistoryFeeder feeder(false);
        wxString last;
        const wxString text = feeder.xmlFileParse(SitesBench::decode(raw), last);
        std::ofstream write(out / it->path().filename(), std::ios::binary | std::ios::trunc);
        write << text.utf8_string();
    }
    // The body finds its corpus through the environment, so it has to run between this call and
    // the one that restores the old value. Benchmarks of other sites that run later need the old
    // folder again.
    setenv("VN_CORPUS_DIR", out.parent_path().string().c_str(), 1);
    body();
    setenv("VN_CORPUS_DIR", saved.c_str(), 1);
    // The converted copies are removed only after the body has returned, as it reads them while it
    // runs.
    std::filesystem::remove_all(out.parent_path(), ignored);
}

const SitesBench::Site kMicroGaming{MicroGamingHandHistory::SITE_ID, {"mpn"}, {"** Game ID "}};
}

void BM_MicroGamingParseWithBuilderCorpusRepeated(benchmark::State& state)
{
    withConvertedMicroGaming(state, [&] { parseWithBuilderRate(state, kMicroGaming); });
}
BENCHMARK(BM_MicroGamingParseWithBuilderCorpusRepeated)->Unit(benchmark::kMillisecond);
void BM_MicroGamingImportCorpusRepeated(benchmark::State& state)
{
    withConvertedMicroGaming(state, [&] { SitesBench::importRate(state, kMicroGaming); });
}
BENCHMARK(BM_MicroGamingImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
