// Parse and whole-import rates of each site over the hands of its corpus, repeated to at
// least 10,000 hands (SitesBenchTemplate.h); the import runs against the test server
// (vn_test_env_start, Tests/Support/test-env.sh) and the corpus is read from VN_CORPUS_DIR.
#include "SitesBenchTemplate.h"

#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/Winamax/WinamaxHandHistory.h"

namespace
{
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));
VN_SITE_CORPUS_BENCH(GGPoker, (SitesBench::Site{GGPokerInterface::SITE_ID,
                                                {"fpdb/cash/GGPoker/Flop", "fpdb/tour/GGPoker/Flop"},
                                                {"Poker Hand #"}}));
// Winamax: the cash hands, whose header number the repetition can renumber (a tournament
// hand's number is made from its tournament and table, which stay).
VN_SITE_CORPUS_BENCH(Winamax, (SitesBench::Site{WinamaxHandHistory::SITE_ID,
                                                {"fpdb/cash/Winamax/Flop"},
                                                {"Winamax Poker - CashGame - HandId: #"}}));

// partypoker: a hand whose seats its later lines settle is read twice, the second time from
// the text the hand record builder hands back, so the parse rate is taken with the builder
// listening as in every import; PokerStars the same way beside it.
const SitesBench::Site kParty{PartyHandHistory::SITE_ID,
                              {"fpdb/cash/PartyPoker", "fpdb/tour/PartyPoker"},
                              {"***** Hand History for Game ", "***** Hand History For Game "}};
const SitesBench::Site kStars{PokerStarsHandHistory::SITE_ID,
                              {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                              {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}};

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
    const std::vector<std::string> files = MergeBench::repeatedFiles(sources, SitesBench::kMinHands, next, count);
    SiteInterface* registered = SitesBench::site(MergeInterface::SITE_ID);
    int ended = 0;
    for (auto _ : state)
    {
        int complete = 0;
        for (const std::string& file : files)
        {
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
}

BENCHMARK_MAIN();
