// Parse throughput of GGPoker hand text into parse events, on one thread: the GGPoker
// files of the corpus (VN_CORPUS_DIR, its fpdb folder: cash and tournament, hold'em, Omaha and the games
// the site refuses), split into lines before the clock starts and read again and again
// until at least 10,000 hands have been handed to the parser, one parser per file as an
// import uses them. Items per second are hands (headers) per second; "complete" counts
// the hands read to their end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dir.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"

namespace
{
constexpr int kMinimumHands = 10000;

int g_handsEnded = 0;

void countHandEnd(double, double, bool, double)
{
    ++g_handsEnded;
}

struct CorpusText
{
    std::vector<wxArrayString> files;
    int hands = 0;
    int64_t bytes = 0;
};

CorpusText readCorpus(const wxString& corpus)
{
    CorpusText out;
    for (const char* folder : {"/fpdb/cash/GGPoker/Flop", "/fpdb/tour/GGPoker/Flop"})
    {
        wxArrayString paths;
        wxDir::GetAllFiles(corpus + folder, &paths, "*.txt", wxDIR_FILES);
        paths.Sort();
        for (const wxString& path : paths)
        {
            std::ifstream in(path.utf8_string(), std::ios::binary);
            const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            out.bytes += static_cast<int64_t>(raw.size());
            wxArrayString lines = wxSplit(wxString::FromUTF8(raw), '\n', '\0');
            for (wxString& line : lines)
            {
                line.Trim(true);
                if (line.StartsWith("Poker Hand #"))
                    ++out.hands;
            }
            out.files.push_back(lines);
        }
    }
    return out;
}

void BM_GGPokerParseCorpus(benchmark::State& state)
{
    const char* dir = std::getenv("VN_CORPUS_DIR");
    if (!dir || !*dir)
    {
        state.SkipWithError("VN_CORPUS_DIR is not set");
        return;
    }
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
    CurrencyManager::sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
    CurrencyManager::sm_cny = wxString::FromUTF8("\xC2\xA5");
    const CorpusText corpus = readCorpus(wxString::FromUTF8(dir));
    if (corpus.hands == 0)
    {
        state.SkipWithError("no GGPoker hands in the corpus");
        return;
    }
    const int rounds = (kMinimumHands + corpus.hands - 1) / corpus.hands;
    int ended = 0;
    for (auto _ : state)
    {
        g_handsEnded = 0;
        for (int round = 0; round < rounds; ++round)
            for (const wxArrayString& lines : corpus.files)
            {
                GGPokerHandHistory parser;
                Slot handEnd = parser.signalHandEnd.connect(
                    new Slot_4_Func<double, double, bool, double>(&parser.signalHandEnd, &countHandEnd));
                for (const wxString& line : lines)
                {
                    parser.nextLine(line);
                    while (parser.hasLine())
                    {
                        const wxString queued = parser.popLine();
                        parser.nextLine(queued == "\n" ? wxString() : queued);
                    }
                }
                parser.nextLine(wxString());
            }
        ended = g_handsEnded;
        benchmark::DoNotOptimize(ended);
    }
    state.counters["hands"] = static_cast<double>(rounds) * corpus.hands;
    state.counters["complete"] = ended;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * corpus.bytes * rounds);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * corpus.hands * rounds);
}
BENCHMARK(BM_GGPokerParseCorpus)->Unit(benchmark::kMillisecond);
}
