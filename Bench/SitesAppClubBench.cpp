// Parse and whole-import rates of the app-club parser over the app-club hands of the corpus
// (the PokerMaster and PokerBros files kept among the PokerStars files), repeated to at
// least 10,000 hands (SitesBenchTemplate.h), beside PokerStars over its corpus on the same
// machine; and an app-club tournament summary of 10,000 places read and reported. The
// import runs against the test server (vn_test_env_start, Tests/Support/test-env.sh).
#include "SitesBenchTemplate.h"

#include "Core/Signals.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
VN_SITE_CORPUS_BENCH(PokerMaster, (SitesBench::Site{PokerMasterInterface::SITE_ID,
                                                    {"fpdb/cash/Stars/Flop"},
                                                    {"PokerMaster Hand #"}}));
VN_SITE_CORPUS_BENCH(PokerBros, (SitesBench::Site{PokerBrosInterface::SITE_ID,
                                                  {"fpdb/cash/Stars/Flop"},
                                                  {"PokerBros Hand #"}}));
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));

// A summary of 10,000 places read and reported: its lines split before the clock runs.
void BM_AppClubSummaryTenThousandPlaces(benchmark::State& state)
{
    SitesBench::fillSigns();
    ProgramSites::registerAll();
    wxString text = "PokerMaster Tournament #900, Hold'em No Limit\nBuy-In: $10/$1\n10000 players\n"
                    "Total Prize Pool: $100000.00\nTournament started 2020/03/04 10:00:00 UTC\n"
                    "Tournament finished 2020/03/04 20:00:00 UTC\n";
    for (int place = 1; place <= 10000; ++place)
        text += wxString::Format("  %d: Player%d, $%d.00\n", place, place, place <= 100 ? 1000 : 0);
    text += "\n\n";
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    SiteInterface* registered = SitesBench::site(PokerMasterInterface::SITE_ID);
    long long reported = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        struct Counter
        {
            long long places = 0;
            void place(const wxString&, int, double, bool, double, bool) { ++places; }
        } counter;
        Slot slot = parser->signalTnySumPlace.connect(
            new SlotT_MemFunc<Counter, const wxString&, int, double, bool, double, bool>(&parser->signalTnySumPlace,
                                                                                          &counter, &Counter::place));
        SitesBench::feedLines(*parser, lines);
        reported = counter.places;
        benchmark::DoNotOptimize(reported);
    }
    // Every place is reported at each of the two closing empty lines.
    if (reported != 20000)
        state.SkipWithError(("places reported: " + std::to_string(reported)).c_str());
    state.counters["places"] = 10000;
}
BENCHMARK(BM_AppClubSummaryTenThousandPlaces)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
