// Parse throughput of PokerStars hand text into parse events, on one thread: a few
// thousand hands of four kinds (a cash hand to the river, a tournament hand with antes,
// bounty and finishing places, a run-it-twice hand, a fast-fold hand) handed to the
// parser line by line. Items per second are hands per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/arrstr.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/StarsCorpus.h"

namespace
{
// This is a format string whose only placeholder is the hand number, so a literal percent sign in
// the text would have to be doubled. The same holds for the other three hands. The money adds up:
// 0.13 before the flop, 0.20 on the flop and 0.40 on the river make 0.73, and 0.70 is collected
// after the 0.03 rake.
const char kCash[] = "PokerStars Hand #%d:  Hold'em No Limit ($0.01/$0.02 USD) - 2020/01/15 12:00:00 ET\n"
                     "Table 'Alpha II' 6-max Seat #1 is the button\n"
                     "Seat 1: Alice ($2 in chips)\n"
                     "Seat 2: Bob ($1.50 in chips)\n"
                     "Seat 3: Carol ($3.10 in chips)\n"
                     "Seat 4: Dave ($2.40 in chips)\n"
                     "Bob: posts small blind $0.01\n"
                     "Carol: posts big blind $0.02\n"
                     "*** HOLE CARDS ***\n"
                     "Dealt to Alice [Ah Kd]\n"
                     "Dave: folds\n"
                     "Alice: raises $0.04 to $0.06\n"
                     "Bob: folds\n"
                     "Carol: calls $0.04\n"
                     "*** FLOP *** [2c 7d Ts]\n"
                     "Carol: checks\n"
                     "Alice: bets $0.10\n"
                     "Carol: calls $0.10\n"
                     "*** TURN *** [2c 7d Ts] [Jh]\n"
                     "Carol: checks\n"
                     "Alice: checks\n"
                     "*** RIVER *** [2c 7d Ts Jh] [3s]\n"
                     "Carol: bets $0.20\n"
                     "Alice: calls $0.20\n"
                     "*** SHOW DOWN ***\n"
                     "Carol: shows [Tc Td] (three of a kind, Tens)\n"
                     "Alice: mucks hand\n"
                     "Carol collected $0.70 from pot\n"
                     "*** SUMMARY ***\n"
                     "Total pot $0.73 | Rake $0.03\n"
                     "Board [2c 7d Ts Jh 3s]\n"
                     "Seat 1: Alice (button) mucked [Ah Kd]\n"
                     "Seat 2: Bob (small blind) folded before Flop\n"
                     "Seat 3: Carol (big blind) showed [Tc Td] and won ($0.70) with three of a kind, Tens\n"
                     "Seat 4: Dave folded before Flop (didn't bet)\n"
                     "\n";

// Here the streets carry no actions, because the only two players left are all-in or have called
// before the flop, and the hands are shown ahead of the board. Player2 has 990, pays the ante of
// 10 and is all-in for 980. The pot is 40 in antes, 50 from the small blind and twice 980, which
// is 2050.
const char kTourney[] = "PokerStars Hand #%d: Tournament #734695129, $2.00+$0.50+$0.20 USD Hold'em No Limit - Level "
                        "IV (50/100) - 2013/05/26 19:59:48 WET [2013/05/26 14:59:48 ET]\n"
                        "Table '734695129 21' 9-max Seat #1 is the button\n"
                        "Seat 1: Player0 (3000 in chips, $0.50 bounty)\n"
                        "Seat 2: Player1 (1450 in chips, $0.50 bounty)\n"
                        "Seat 3: Hero (5210 in chips, $0.50 bounty)\n"
                        "Seat 4: Player2 (990 in chips, $0.50 bounty)\n"
                        "Player0: posts the ante 10\n"
                        "Player1: posts the ante 10\n"
                        "Hero: posts the ante 10\n"
                        "Player2: posts the ante 10\n"
                        "Player1: posts small blind 50\n"
                        "Hero: posts big blind 100\n"
                        "*** HOLE CARDS ***\n"
                        "Dealt to Hero [Ac Ad]\n"
                        "Player2: raises 880 to 980 and is all-in\n"
                        "Player0: folds\n"
                        "Player1: folds\n"
                        "Hero: calls 880\n"
                        "Player2: shows [Kh Qh]\n"
                        "Hero: shows [Ac Ad]\n"
                        "*** FLOP *** [2c 7d Ts]\n"
                        "*** TURN *** [2c 7d Ts] [Jh]\n"
                        "*** RIVER *** [2c 7d Ts Jh] [3s]\n"
                        "*** SHOW DOWN ***\n"
                        "Hero collected 2050 from pot\n"
                        "Hero wins the $0.50 bounty for eliminating Player2\n"
                        "Player2 finished the tournament in 12th place\n"
                        "*** SUMMARY ***\n"
                        "Total pot 2050 | Rake 0\n"
                        "Board [2c 7d Ts Jh 3s]\n"
                        "Seat 1: Player0 (button) folded before Flop (didn't bet)\n"
                        "Seat 2: Player1 (small blind) folded before Flop\n"
                        "Seat 3: Hero (big blind) showed [Ac Ad] and won (2050) with a pair of Aces\n"
                        "Seat 4: Player2 showed [Kh Qh] and lost with high card Ace\n"
                        "\n";

// Both players put in 109.16, so the pot is 218.32; less the rake of 4.16 that leaves 214.16, paid
// out as 107 for the first board and 107.16 for the second. The seat numbers have gaps (1, 3, 6),
// and each board has its own street and showdown lines.
const char kRunTwice[] = "PokerStars Hand #%d:  Hold'em No Limit ($1/$2 USD) - 2012/12/14 7:59:19 CET [2012/12/13 "
                         "19:59:19 ET]\n"
                         "Table 'Mekbuda II' 6-max Seat #3 is the button\n"
                         "Seat 1: Player1 ($109.16 in chips)\n"
                         "Seat 3: Player3 ($276.30 in chips)\n"
                         "Seat 6: Hero ($200.75 in chips)\n"
                         "Player1: posts small blind $1\n"
                         "Hero: posts big blind $2\n"
                         "*** HOLE CARDS ***\n"
                         "Dealt to Hero [Jc Ac]\n"
                         "Player3: folds\n"
                         "Player1: raises $107.16 to $109.16 and is all-in\n"
                         "Hero: calls $107.16\n"
                         "*** FIRST FLOP *** [Js 9h Jh]\n"
                         "*** FIRST TURN *** [Js 9h Jh] [Qs]\n"
                         "*** FIRST RIVER *** [Js 9h Jh Qs] [2d]\n"
                         "*** SECOND FLOP *** [3c 4c 5c]\n"
                         "*** SECOND TURN *** [3c 4c 5c] [6d]\n"
                         "*** SECOND RIVER *** [3c 4c 5c 6d] [Kh]\n"
                         "*** FIRST SHOW DOWN ***\n"
                         "Hero: shows [Jc Ac] (three of a kind, Jacks)\n"
                         "Player1: shows [9s Ah] (a full house)\n"
                         "Hero collected $107 from pot\n"
                         "*** SECOND SHOW DOWN ***\n"
                         "Player1 collected $107.16 from pot\n"
                         "*** SUMMARY ***\n"
                         "Total pot $218.32 | Rake $4.16\n"
                         "Hand was run twice\n"
                         "FIRST Board [Js 9h Jh Qs 2d]\n"
                         "SECOND Board [3c 4c 5c 6d Kh]\n"
                         "Seat 1: Player1 (small blind) showed [9s Ah] and lost with a full house, and won ($107.16) "
                         "with a straight\n"
                         "Seat 3: Player3 (button) folded before Flop (didn't bet)\n"
                         "Seat 6: Hero (big blind) showed [Jc Ac] and won ($107) with three of a kind, Jacks, and lost "
                         "with a high card\n"
                         "\n";

// Ends before the flop, so it has no board and no showdown. Carol's big blind is called only up to
// Bob's 0.05; the other 0.05 goes back to her and the pot is 0.10. Unlike the two other cash
// hands, the header names no currency code after the blinds.
const char kFastFold[] = "PokerStars Zoom Hand #%d:  Hold'em No Limit ($0.05/$0.10) - 2020/07/15 12:00:00 ET\n"
                         "Table 'Donati' 6-max Seat #1 is the button\n"
                         "Seat 1: Alice ($10 in chips)\n"
                         "Seat 2: Bob ($10 in chips)\n"
                         "Seat 3: Carol ($10 in chips)\n"
                         "Bob: posts small blind $0.05\n"
                         "Carol: posts big blind $0.10\n"
                         "*** HOLE CARDS ***\n"
                         "Dealt to Alice [7h 2d]\n"
                         "Alice: folds\n"
                         "Bob: folds\n"
                         "Uncalled bet ($0.05) returned to Carol\n"
                         "Carol collected $0.10 from pot\n"
                         "Carol: doesn't show hand\n"
                         "*** SUMMARY ***\n"
                         "Total pot $0.10 | Rake $0\n"
                         "Seat 1: Alice (button) folded before Flop (didn't bet)\n"
                         "Seat 2: Bob (small blind) folded before Flop\n"
                         "Seat 3: Carol (big blind) collected ($0.10)\n"
                         "\n";

// A multiple of four, so each of the four kinds appears exactly 1000 times.
constexpr int kHands = 4000;

// Built on the first call and kept for the life of the process. Callers get a reference to the one
// text, so repeated runs of the benchmark do not build it again.
const wxString& benchText()
{
    static const wxString text = [] {
        const char* const kinds[] = {kCash, kTourney, kRunTwice, kFastFold};
        wxString all;
        // The kinds take turns by i % 4: hand 5 is a tournament hand with number 300000005. The
        // highest number, 300003999, still fits the int that %d expects.
        for (int i = 0; i < kHands; ++i)
            all += wxString::Format(kinds[i % 4], 300000000 + i);
        return all;
    }();
    return text;
}

// A global, because the slot used here takes a plain function and has no object to keep a count
// in. It is a plain int, fit for one thread only, and has to be set to zero before every pass.
int g_handsEnded = 0;

// The parameters must match the signal's types; their values are not needed for counting.
void countHandEnd(double, double, bool, double)
{
    ++g_handsEnded;
}

void BM_PokerStarsParseHands(benchmark::State& state)
{
    // The signs are static members, set before any parser is built. Writing the bytes as escapes
    // makes them independent of the encoding of this source file, and FromUTF8 decodes them
    // without regard to the locale.
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
    CurrencyManager::sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
    CurrencyManager::sm_cny = wxString::FromUTF8("\xC2\xA5");
    const wxString& text = benchText();
    // Length in UTF-8 bytes, not in characters, so that the throughput really is bytes per second.
    const size_t bytes = text.utf8_str().length();
    // The lines as a feeder hands them over; the lines the parser queues back are read
    // before the next one, as the feeders do.
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    int ended = 0;
    for (auto _ : state)
    {
        // A new parser each pass, so every pass starts from the same state and does the same work.
        PokerStarsHandHistory parser;
        // The handle stays in scope while the lines are fed and is destroyed before the parser
        // whose signal it belongs to.
        Slot handEnd = parser.signalHandEnd.connect(
            new Slot_4_Func<double, double, bool, double>(&parser.signalHandEnd, &countHandEnd));
        // Without this the count would run on over the passes: the second would end at 8000 and
        // fail the check below.
        g_handsEnded = 0;
        for (const wxString& line : lines)
        {
            parser.nextLine(line);
            while (parser.hasLine())
            {
                // Taken as a copy before the parser is called again, since that call may change
                // the queue.
                const wxString queued = parser.popLine();
                // The queue marks a blank line as "\n", but a split line has no line end, so it is
                // turned into the empty string the parser would otherwise have been given.
                parser.nextLine(queued == "\n" ? wxString() : queued);
            }
        }
        ended = g_handsEnded;
        benchmark::DoNotOptimize(ended);
    }
    // Holds the last pass to the exact count, so a parser that drops hands cannot pass for a
    // faster one.
    if (ended != kHands)
        state.SkipWithError(("hands read complete: " + std::to_string(ended)).c_str());
    // The casts keep the product in 64 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kHands);
}
BENCHMARK(BM_PokerStarsParseHands)->Unit(benchmark::kMillisecond);

// The real PokerStars files of the corpus (VN_CORPUS_DIR), decoded and split into lines
// before the clock starts, handed to one parser per file: hands read complete a second.
void BM_PokerStarsParseCorpus(benchmark::State& state)
{
    const char* dir = std::getenv("VN_CORPUS_DIR");
    // A variable that is set but empty is treated like one that is not set.
    if (!dir || !*dir)
    {
        state.SkipWithError("VN_CORPUS_DIR is not set");
        return;
    }
    // Set here as well, because this benchmark may be run without the other one.
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
    CurrencyManager::sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
    CurrencyManager::sm_cny = wxString::FromUTF8("\xC2\xA5");
    const wxString folder = wxString::FromUTF8(dir);
    std::vector<wxArrayString> files;
    int64_t bytes = 0;
    for (const StarsCorpus::CorpusFile& f : StarsCorpus::readCounts(folder))
    {
        // Files listed without summaries are neither read nor added to the byte count.
        if (f.summaries == 0)
            continue;
        // Binary mode hands over the bytes as they are on disk, with no line end conversion, which
        // decode needs for the listed encoding.
        std::ifstream in((folder + "/" + wxString::FromUTF8(f.path)).utf8_string(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Counted before decoding, so the byte rate refers to the size on disk.
        bytes += static_cast<int64_t>(raw.size());
        wxArrayString lines = wxSplit(StarsCorpus::decode(raw, f.encoding), '\n', '\0');
        // Splitting at '\n' leaves a '\r' on each line of a file with Windows line ends: "Bob:
        // folds\r" becomes "Bob: folds". The loop goes by reference, so the stored lines
        // themselves change.
        for (wxString& line : lines)
            if (line.EndsWith("\r"))
                line.RemoveLast();
        files.push_back(lines);
    }
    // With no files there is nothing to time, so this returns before the loop.
    if (files.empty())
    {
        state.SkipWithError("no PokerStars files listed in the corpus");
        return;
    }
    int ended = 0;
    for (auto _ : state)
    {
        // Reset once per pass, not per file, so the count is the sum over all files.
        g_handsEnded = 0;
        for (const wxArrayString& lines : files)
        {
            // One parser per file keeps whatever the end of one file leaves behind out of the
            // next.
            PokerStarsHandHistory parser;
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
            // A file may stop right after its last line of text; this gives its last hand the
            // blank line that follows the others.
            parser.nextLine(wxString());
        }
        ended = g_handsEnded;
    }
    // A plain number, not a rate. The hand count depends on the corpus, so it is reported rather
    // than checked against a constant.
    state.counters["hands"] = ended;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    // Every pass reads the same lines with new parsers, so the count of the last pass stands for
    // each of them.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * ended);
}
BENCHMARK(BM_PokerStarsParseCorpus)->Unit(benchmark::kMillisecond);
}
