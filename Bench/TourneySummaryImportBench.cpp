// Tournament summaries a second of a whole manual import into the test PostgreSQL server:
// archives of 2,000 and 20,000 PokerStars summaries made from the corpus's summary files
// (the archive page of the site's tournament list, and the short text summaries one after
// another), every summary a tournament new to the database, read through the registered
// site's feeder and parser, the builder and the writer as "Get Hands From Disk" reads a file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <wx/strconv.h>

#include "HandHistory/Writer/TourneySummaryArchive.h"
#include "SitesBenchTemplate.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
struct Outcome
{
    long long summaries = 0;
    long long duplicates = 0;
    long long errors = 0;
};

// One file imported in manual mode; false when the run could not begin or never finished.
bool importSummaries(SiteInterface& site, const wxString& path, const std::string& bytes, Outcome& outcome)
{
    SmartPointer<HandHistory> parser = site.getHandHistory();
    SmartPointer<HandHistoryFeeder> feeder = site.getHandHistoryFeeder();
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    const std::string head = bytes.substr(0, 8192);
    wxString leading = wxString::FromUTF8(head.data(), head.size());
    if (leading.empty())
        leading = wxString(head.data(), wxCSConv("CP1252"), head.size());
    if (!parser->supportsHistory(path, leading))
        return false;
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SmartPointer<HandHistoryDatabaseImport> run(new HandHistoryDatabaseImport(false));
    run->listenTo(&builder, parser.get(), SitesBench::kDatabase, SitesBench::kDatabase);
    wxString error;
    if (!run->processBegin(run, 1, error))
        return false;
    auto drain = [&] {
        for (;;)
        {
            wxString text;
            const int code = run->checkResults(text);
            if (code == 1)
                return;
            outcome.summaries += code == 7 ? 1 : 0;
            outcome.duplicates += code == 6 ? 1 : 0;
            if (code != 7 && code != 6 && code != 2 && outcome.errors++ < 3)
                std::fprintf(stderr, "import: %d %s\n", code, text.utf8_string().c_str());
        }
    };
    parser->setFileName(path);
    parser->initFile(path);
    if (!feeder->loadFile(path, true, error))
        return false;
    while (!feeder->isComplete() && feeder->canProcessNow())
    {
        feeder->process(parser.get());
        run->process(error);
        drain();
    }
    feeder->closeFile();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!run->isFlushed() && std::chrono::steady_clock::now() < until)
        drain();
    const bool flushed = run->isFlushed();
    run->processEnd(run, error);
    drain();
    return flushed;
}

// state.range(0) summaries in one file; range(1) 0 for the archive page, 1 for text summaries.
void BM_TourneySummaryImport(benchmark::State& state)
{
    std::string reason = SitesBench::prepareDatabase();
    const wxString folder = TourneySummaryArchive::summaryFolder();
    if (reason.empty() && folder.empty())
        reason = "VN_CORPUS_DIR is not set";
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SitesBench::fillSigns();
    SiteInterface* site = SitesBench::site(PokerStarsHandHistory::SITE_ID);
    const int count = static_cast<int>(state.range(0));
    const bool text = state.range(1) != 0;
    static long long next = 4000000000LL;
    const wxString path = Options::getUserDirectory() + (text ? "/summaries.txt" : "/archive.htm");
    Outcome outcome;
    long long handed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::string bytes = text ? TourneySummaryArchive::textArchive(folder, count, next)
                                       : TourneySummaryArchive::archivePage(folder, count, next);
        next += count;
        {
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        state.ResumeTiming();
        if (!importSummaries(*site, path, bytes, outcome))
        {
            state.SkipWithError("the import did not begin or finish");
            return;
        }
        handed += count;
    }
    if (outcome.errors > 0 || outcome.duplicates > 0)
        state.SkipWithError(("errors " + std::to_string(outcome.errors) + ", duplicates " +
                             std::to_string(outcome.duplicates))
                                .c_str());
    state.counters["stored"] = static_cast<double>(outcome.summaries);
    state.counters["summaries/s"] =
        benchmark::Counter(static_cast<double>(outcome.summaries), benchmark::Counter::kIsRate);
    (void)handed;
}
} // namespace

BENCHMARK(BM_TourneySummaryImport)
    ->ArgNames({"summaries", "text"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
