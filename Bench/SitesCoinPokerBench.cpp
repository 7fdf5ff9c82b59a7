// CoinPoker's parse and whole-import rates over fixture hands in the client's own layout
// (the corpus holds no CoinPoker text), repeated to at least 10,000 hands with numbers of
// their own, beside PokerStars over its corpus on the same machine (SitesBenchTemplate.h).
// The site's parser is the format dispatcher, which reads nothing before it has recognised
// the text, so both runs first ask it, as an import from disk does. The import runs against
// the test server (vn_test_env_start, Tests/Support/test-env.sh); PokerStars reads the
// corpus from VN_CORPUS_DIR.
#include "SitesBenchTemplate.h"

#include "Sites/CoinPoker/CoinPokerInterface.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
// The site is wrapped in parentheses because the preprocessor would otherwise split the braced
// list at its commas into extra macro arguments. When VN_CORPUS_DIR is not set, these two runs end
// with an error, while the CoinPoker runs below do not read it.
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));

// Raw UTF-8 bytes, so text built with this must go through wxString::FromUTF8, as fixtureHands
// does.
const char* const kTug = "\xE2\x82\xAE";

// Three hands of the fixture, each ended by an empty line: a raise taken down on the flop,
// a hand to the showdown, a hand all-in before the flop on two boards.
std::vector<wxString> fixtureHands()
{
    // Starts at the colon because the hand number is put in front of it. The colon also ends the
    // run of digits that renumbered replaces.
    const std::string head = std::string(": Hold'em No Limit (") + kTug + "0.05/" + kTug +
                             "0.10) 2023/05/01 10:00:00 GMT\nTable 'Cobra' 6-max Seat #1 is the button\n"
                             "Seat 1: Ann (10.00 in chips)\nSeat 2: Bob (10.00 in chips)\nSeat 3: Cid (5.00 in chips)\n"
                             "Bob: posts small blind 0.05\nCid: posts big blind 0.10\n*** HOLE CARDS ***\n";
    // The money in each hand adds up. In the first, 0.30 from Ann, 0.30 from Cid and Bob's 0.05
    // blind make 0.65, and less 0.02 rake that leaves the 0.63 collected. In the third, 5.00 twice
    // and 0.05 make 10.05, paid as 5.00 on one board and 5.05 on the other. Keep this balance when
    // changing an amount.
    const std::vector<std::string> bodies = {
        "Dealt to Ann [Ah Kd]\nAnn: raises 0.20 to 0.30\nBob: folds\nCid: calls 0.20\n*** FLOP *** [2c 7d 9h]\n"
        "Cid: checks\nAnn: bets 0.40\nCid: folds\nUncalled bet (0.40) returned to Ann\n*** SUMMARY ***\n"
        "Total pot 0.65 | Rake 0.02\nSeat 1: Ann (button) collected (0.63)\nSeat 2: Bob (small blind) folded before Flop\n"
        "Seat 3: Cid (big blind) folded on the Flop\n",
        "Ann: folds\nBob: calls 0.05\nCid: checks\n*** FLOP *** [2c 7d 9h]\nBob: bets 0.20\nCid: raises 0.40 to 0.60\n"
        "Bob: calls 0.40\n*** TURN *** [2c 7d 9h] [Ts]\nBob: checks\nCid: checks\n*** RIVER *** [2c 7d 9h Ts] [Js]\n"
        "Bob: checks\nCid: checks\n*** SHOW DOWN ***\nBob: shows [Ah Ad]\nCid: shows [2d 3d]\n"
        "*** SUMMARY ***\nTotal pot 1.40 | Rake 0.03\nSeat 2: Bob (small blind) showed [Ah Ad] and won (1.37)\n"
        "Seat 3: Cid (big blind) showed [2d 3d] and lost\n",
        "Ann: raises 4.90 to 5.00\nBob: folds\nCid: calls 4.90 and is all-in\n*** FLOP *** [2c 7d 9h]\n"
        "*** TURN *** [2c 7d 9h] [Ts]\n*** RIVER *** [2c 7d 9h Ts] [Js]\n*** SHOW DOWN ***\nAnn collected 5.00 from pot\n"
        "*** FLOP *** [3c 4d 5h]\n*** TURN *** [3c 4d 5h] [6s]\n*** RIVER *** [3c 4d 5h 6s] [Qs]\n*** SHOW DOWN ***\n"
        "Cid collected 5.05 from pot\n*** SUMMARY ***\nTotal pot 10.05 | Rake 0\n"
        "Seat 1: Ann showed [Ah Kd] and won (5.00)\nSeat 3: Cid showed [2d 3d] and won (5.05)\n",
    };
    std::vector<wxString> hands;
    // The numbers 1000 to 1002 are only places for renumbered to overwrite. Each body already ends
    // its last line, so the added newline makes the empty line that closes the hand.
    for (size_t i = 0; i < bodies.size(); ++i)
        hands.push_back(wxString::FromUTF8("CoinPoker Hand #" + std::to_string(1000 + i) + head + bodies[i] + "\n"));
    return hands;
}

// No folders, since the hands never come from corpusHands. The header must match the start of the
// fixture text, or renumbered returns each hand unchanged and all copies keep the same three
// numbers.
const SitesBench::Site kCoinPoker{CoinPokerInterface::SITE_ID, {}, {"CoinPoker Hand #"}};

// Whole rounds of the three hands are added until there are at least 10,000, so 3334 rounds give
// 10,002 hands, and next moves on by as many.
std::vector<wxString> repeated(long long& next)
{
    return SitesBench::repeatedHands(fixtureHands(), kCoinPoker, next);
}

void BM_CoinPokerParseFixtureRepeated(benchmark::State& state)
{
    SitesBench::fillSigns();
    SiteInterface* registered = SitesBench::site(CoinPokerInterface::SITE_ID);
    if (!registered)
    {
        state.SkipWithError("CoinPoker is not registered");
        return;
    }
    long long next = 900000001;
    const std::vector<wxString> hands = repeated(next);
    wxString all;
    for (const wxString& hand : hands)
        all += hand;
    // The '\0' turns off wxSplit's escape character, so a backslash in the text stays as it is.
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    // Long enough to hold the whole first hand, header line included, for the recognition below.
    const wxString start = all.Mid(0, 4096);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        parser->supportsHistory("hands.txt", start);
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        // Declared after the parser and the counter, so it is destroyed before both at the end of
        // the pass.
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        SitesBench::feedLines(*parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    // Checks the last pass only, as each pass starts a new counter and overwrites ended.
    if (ended != static_cast<int>(hands.size()))
        state.SkipWithError(("hands read to their end: " + std::to_string(ended)).c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(hands.size()));
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * hands.size(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CoinPokerParseFixtureRepeated)->Unit(benchmark::kMillisecond);

// One file through the registered site as "Get Hands From Disk" reads it: recognised, then
// fed through the site's feeder, the builder and the writer. The hands stored.
long long importRecognised(SiteInterface& registered, const wxString& path, const wxString& start,
                           long long& duplicates)
{
    SmartPointer<HandHistory> parser = registered.getHandHistory();
    // Every failure returns -1, which the caller adds to its sum like a count, so the failed file
    // shows up as a mismatch with the total there.
    if (!parser->supportsHistory(path, start))
        return -1;
    SmartPointer<HandHistoryFeeder> feeder = registered.getHandHistoryFeeder();
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SmartPointer<HandHistoryDatabaseImport> run(new HandHistoryDatabaseImport(false));
    run->listenTo(&builder, parser.get(), SitesBench::kDatabase, SitesBench::kDatabase);
    wxString error;
    if (!run->processBegin(run, 1, error))
        return -1;
    long long stored = 0;
    // Takes results until code 1 says there are none left. Code 2 counts as stored and 6 as a
    // duplicate; any other code adds to neither.
    auto drain = [&] {
        for (;;)
        {
            wxString text;
            const int code = run->checkResults(text);
            if (code == 1)
                return;
            stored += code == 2 ? 1 : 0;
            duplicates += code == 6 ? 1 : 0;
        }
    };
    parser->setFileName(path);
    if (!feeder->loadFile(path, true, error))
        return -1;
    while (!feeder->isComplete() && feeder->canProcessNow())
    {
        feeder->process(parser.get());
        if (builder.hasError())
            builder.reset(false, true, true, true);
        run->process(error);
        drain();
    }
    feeder->closeFile();
    // The steady clock keeps the two-minute limit unaffected by changes to the system time.
    // Draining while waiting keeps the counts up with the writer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!run->isFlushed() && std::chrono::steady_clock::now() < until)
        drain();
    if (!run->isFlushed())
        return -1;
    run->processEnd(run, error);
    // Picks up results that only arrive with processEnd; without this they would be missing from
    // the sum.
    drain();
    return stored;
}

void BM_CoinPokerImportFixtureRepeated(benchmark::State& state)
{
    // Must come before getUserDirectory below, because it sets the temporary settings folder the
    // hand files go to. The outcome is remembered, so the import benchmarks share one preparation.
    const std::string reason = SitesBench::prepareDatabase();
    SitesBench::fillSigns();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(CoinPokerInterface::SITE_ID);
    // Static so that numbers never repeat within a run: the first pass takes 700000001 to
    // 700010002 and the second starts at 700010003. Reused numbers would make the writer find the
    // hands already stored.
    static long long next = 700000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::vector<wxString> hands = repeated(next);
        std::vector<std::pair<wxString, wxString>> files;
        // 10,002 hands give six files, the last with two hands. Each stream closes at the end of
        // its round, so the files are complete before the import opens them, and the next pass
        // overwrites them.
        for (size_t first = 0; first < hands.size(); first += SitesBench::kHandsPerFile)
        {
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/coinpoker-%zu.txt", first);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            for (size_t i = first; i < hands.size() && i < first + SitesBench::kHandsPerFile; ++i)
                out << hands[i].utf8_string();
            files.emplace_back(path, hands[first]);
        }
        total += static_cast<long long>(hands.size());
        state.ResumeTiming();
        for (const auto& [path, start] : files)
            stored += importRecognised(*registered, path, start, duplicates);
    }
    if (stored + duplicates != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) +
                             " duplicates of " + std::to_string(total))
                                .c_str());
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
// Real time, because the work of the database server does not show in this process's CPU time.
BENCHMARK(BM_CoinPokerImportFixtureRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
