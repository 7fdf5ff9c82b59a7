// Searching and cutting hand-history text. Figures are bytes of the hand-history file per
// second (the generated text is ASCII, so one character is one byte on disk).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Core/StringFunctions.h"

namespace
{
const char* const kNames[] = {"Hero", "fishyMcFish", "NitKing77", "LAG_Lord", "quietTom", "Rounder_88"};
const char* const kCards[] = {"Ah", "Kd", "Qs", "Jc", "Th", "9d", "8s", "7c", "6h", "5d", "4s", "3c", "2h"};

// About `bytes` of cash-game hands in the shape the PokerStars client writes them.
wxString makeHandHistory(size_t bytes)
{
    wxString text;
    text.reserve(bytes + 2048);
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    int64_t hand = 245812340001;
    while (text.length() < bytes)
    {
        const int button = static_cast<int>(next(6)) + 1;
        text += wxString::Format("PokerStars Hand #%lld:  Hold'em No Limit ($0.25/$0.50 USD) - 2024/03/05 9:%02u:%02u ET\n",
                                 static_cast<long long>(hand++), next(60), next(60));
        text += wxString::Format("Table 'Aludra IV' 6-max Seat #%d is the button\n", button);
        for (int seat = 1; seat <= 6; ++seat)
            text += wxString::Format("Seat %d: %s ($%u.%02u in chips)\n", seat, kNames[seat - 1], 20 + next(80), next(100));
        text += wxString::Format("%s: posts small blind $0.25\n%s: posts big blind $0.50\n", kNames[button % 6],
                                 kNames[(button + 1) % 6]);
        text += wxString::Format("*** HOLE CARDS ***\nDealt to Hero [%s %s]\n", kCards[next(13)], kCards[next(13)]);
        for (int i = 0; i < 4; ++i)
            text += wxString::Format("%s: %s\n", kNames[next(6)], next(2) ? "folds" : "calls $0.50");
        text += wxString::Format("%s: raises $1.25 to $1.75\n", kNames[next(6)]);
        text += wxString::Format("*** FLOP *** [%s %s %s]\n", kCards[next(13)], kCards[next(13)], kCards[next(13)]);
        text += wxString::Format("%s: bets $2.10\n%s: calls $2.10\n", kNames[next(6)], kNames[next(6)]);
        text += wxString::Format("*** TURN *** [%s %s %s] [%s]\n", kCards[0], kCards[5], kCards[9], kCards[next(13)]);
        text += wxString::Format("%s: checks\n%s: bets $4.80\n%s: folds\n", kNames[next(6)], kNames[next(6)],
                                 kNames[next(6)]);
        text += "Uncalled bet ($4.80) returned to Hero\nHero collected $7.43 from pot\n";
        text += "*** SUMMARY ***\nTotal pot $7.80 | Rake $0.37\n";
        text += "Board [Ah 8s 4s 2h]\n";
        for (int seat = 1; seat <= 6; ++seat)
            text += wxString::Format("Seat %d: %s folded before Flop (didn't bet)\n", seat, kNames[seat - 1]);
        text += "\n\n\n";
    }
    return text;
}

const wxString& handHistory()
{
    static const wxString text = makeHandHistory(300 * 1024) + "Session closed [end of file]\n";
    return text;
}

const std::vector<wxString>& handHistoryLines()
{
    static const std::vector<wxString> lines = [] {
        std::vector<wxString> out;
        const wxString& text = handHistory();
        int from = 0;
        for (int at = wxFind(text, "\n", 0); at >= 0; at = wxFind(text, "\n", from))
        {
            out.push_back(text.Mid(static_cast<size_t>(from), static_cast<size_t>(at - from)));
            from = at + 1;
        }
        return out;
    }();
    return lines;
}

// A full pass over the text looking for something that is not there.
void BM_FindMissing(benchmark::State& state)
{
    const wxString& text = handHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(wxFind(text, "PartyPoker", 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_FindMissing);

// Stepping from hand to hand, as the file splitter does.
void BM_FindEveryHandStart(benchmark::State& state)
{
    const wxString& text = handHistory();
    int hands = 0;
    for (auto _ : state)
    {
        hands = 0;
        for (int at = wxFind(text, "PokerStars Hand #", 0); at >= 0; at = wxFind(text, "PokerStars Hand #", at + 1))
            ++hands;
        benchmark::DoNotOptimize(hands);
    }
    state.counters["hands"] = hands;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_FindEveryHandStart);

// A pattern whose first character is everywhere in the text (every "*** ... ***" line
// and every "$" amount give false starts).
void BM_FindFrequentFirstCharacter(benchmark::State& state)
{
    const wxString& text = handHistory();
    for (auto _ : state)
    {
        int count = 0;
        for (int at = wxFind(text, "*** SUMMARY", 0); at >= 0; at = wxFind(text, "*** SUMMARY", at + 1))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_FindFrequentFirstCharacter);

// wxGetBetween whose markers sit at the very end: one scan of the whole text and a cut.
void BM_GetBetweenWholeText(benchmark::State& state)
{
    const wxString& text = handHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(wxGetBetween(text, "Session closed [", "]", 0, 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_GetBetweenWholeText);

// The parser's everyday use: a cut out of each line of the hand history.
void BM_GetBetweenPerLine(benchmark::State& state)
{
    const std::vector<wxString>& lines = handHistoryLines();
    int64_t bytes = 0;
    for (const wxString& line : lines)
        bytes += static_cast<int64_t>(line.length()) + 1;
    for (auto _ : state)
    {
        for (const wxString& line : lines)
            benchmark::DoNotOptimize(wxGetBetween(line, "Seat ", ":", 0, 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_GetBetweenPerLine);

// The same with markers held as wxString values.
void BM_GetBetweenPerLineStringMarkers(benchmark::State& state)
{
    const std::vector<wxString>& lines = handHistoryLines();
    int64_t bytes = 0;
    for (const wxString& line : lines)
        bytes += static_cast<int64_t>(line.length()) + 1;
    const wxString seat = "Seat ";
    const wxString colon = ":";
    for (auto _ : state)
    {
        for (const wxString& line : lines)
            benchmark::DoNotOptimize(wxGetBetween(line, seat, colon, 0, 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_GetBetweenPerLineStringMarkers);

// Walking the hands with wxFind and cutting each hand's table name with wxGetBetween on
// the hand's first line, as the hand splitter and header parser do together.
void BM_FindAndCutEveryHand(benchmark::State& state)
{
    const wxString& text = handHistory();
    for (auto _ : state)
    {
        int at = wxFind(text, "PokerStars Hand #", 0);
        while (at >= 0)
        {
            const int next = wxFind(text, "PokerStars Hand #", at + 1);
            const int lineEnd = wxFind(text, "\n", at);
            const int tableEnd = wxFind(text, "\n", lineEnd + 1);
            const wxString header = text.Mid(static_cast<size_t>(lineEnd + 1), static_cast<size_t>(tableEnd - lineEnd));
            benchmark::DoNotOptimize(wxGetBetween(header, "Table '", "'", 0, 0));
            at = next;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_FindAndCutEveryHand);

// The case-insensitive search over the same text (no speed target; for comparison).
void BM_FindIgnoreCaseMissing(benchmark::State& state)
{
    const wxString& text = handHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(wxFindIgnoreCase(text, "partypoker", 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.length()));
}
BENCHMARK(BM_FindIgnoreCaseMissing);
} // namespace
