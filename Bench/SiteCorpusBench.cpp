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

BENCHMARK_MAIN();
