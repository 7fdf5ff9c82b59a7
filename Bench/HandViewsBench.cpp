// The hand views: 1,000 corpus hands walked into the HTML form, without a database and with
// the per-hand street-note read on the test server; and the plain-text copy of a 9-handed
// hand with the players' statistics on the generated database of 100,000 hands.
//
// Run (test server started by Tests/Support/test-env.sh, VN_CORPUS_DIR set):
//   build-release/Bench/HandViewsBench

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/init.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "DatabaseBenchServer.h"
#include "Filters/FilterQueryServices.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/vnHandFormatter.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "Import/LookupServices.h"
#include "Sites/ProgramSites.h"

namespace
{
constexpr int kCorpusHands = 1000;

void startCore()
{
    // Function statics, so the first benchmark to call this does the work and later calls cost
    // nothing. wxWidgets stays initialised until the process exits.
    static wxInitializer initializer;
    static const bool folders = [] {
        char folder[] = "/tmp/vnbench-handviews-XXXXXX";
        if (mkdtemp(folder))
            Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        return true;
    }();
    (void)folders;
}

// How many hands were read before the repeats were added; 0 until corpusHands() has filled its
// list. Returned by reference so that corpusHands() can set it.
int& distinctHands()
{
    static int count = 0;
    return count;
}

// 1,000 hands as the record builder writes them: the PokerStars hands of the corpus (cash
// and tournament), repeated in order until there are 1,000.
const std::vector<wxString>& corpusHands(std::string& failure)
{
    static std::vector<wxString> hands;
    static std::string reason;
    // Reading and parsing happen once. The list and the reason are static as well, so later calls
    // return the same hands or the same failure, and the returned reference stays valid.
    static const bool made = [] {
        const char* corpus = std::getenv("VN_CORPUS_DIR");
        if (!corpus || !*corpus)
        {
            reason = "VN_CORPUS_DIR is not set";
            return false;
        }
        ProgramSites::registerAll();
        // Cash files come first, so tournament hands are used only when the cash files give fewer
        // than 1,000.
        Array<wxString> files = Array<wxString>::concat(
            wxDirFilesRecursive(wxString::FromUTF8(corpus) + "/fpdb/cash/Stars", "*.txt"),
            wxDirFilesRecursive(wxString::FromUTF8(corpus) + "/fpdb/tour/Stars", "*.txt"));
        for (int f = 0; f < files.getCount() && static_cast<int>(hands.size()) < kCorpusHands; ++f)
        {
            const wxString text = wxReadFile(files[f]);
            wxString hand;
            const wxStringArray lines = wxTokenize(text, "\n", true);
            // Stores the collected text if it parses and yields a normalized form, and clears it
            // either way so that a rejected hand does not run into the next. The count is tested
            // here again because the file loop tests it only between files; the list thus stops at
            // exactly 1,000.
            auto flush = [&] {
                HandHistoryDatabase::hand_info info;
                if (!hand.empty() && vnHandHistoryParse(hand, info, true) && !info.normalized_text.empty() &&
                    static_cast<int>(hands.size()) < kCorpusHands)
                {
                    // Stored hands name their site; the builder's site lookup needs an
                    // active database, which the parse here runs without.
                    wxString text = info.normalized_text;
                    // Fills in the site only where the attribute is empty. The false limits the
                    // replacement to the first match, the hand's own opening tag.
                    text.Replace("<Hand site=\"\"", "<Hand site=\"PokerStars\"", false);
                    hands.push_back(text);
                }
                hand.clear();
            };
            for (int i = 0; i < lines.getCount(); ++i)
            {
                // The short prefix fits cash and tournament headers alike. Text ahead of the first
                // header is collected too, and is dropped in flush unless it parses as a hand.
                if (lines[i].StartsWith("PokerStars "))
                    flush();
                hand += lines[i] + "\n";
            }
            // The last hand of a file has no header after it to store it.
            flush();
        }
        if (hands.empty())
        {
            reason = "no PokerStars hands in the corpus";
            return false;
        }
        // Taken before the list is filled up, because benchDatabase() inserts rows for just these
        // first hands.
        distinctHands() = static_cast<int>(hands.size());
        // Reads from the list while it grows, which keeps the order going: with 300 distinct
        // hands, entry 300 copies hand 0 and entry 600 copies entry 300. The list must not be
        // empty here, which the test above ensures.
        for (size_t i = 0; hands.size() < static_cast<size_t>(kCorpusHands); ++i)
            hands.push_back(hands[i]);
        return true;
    }();
    // Cleared on success, since callers tell the outcome by whether failure is empty.
    failure = made ? std::string() : reason;
    return hands;
}

// Returns the value of the first such attribute in the text, or an empty string if there is none.
// In <Hand hand_no="123"> the name is found at 6, the value starts at 6 + 7 + 2 = 15 and the
// closing quote is at 18, which gives the three characters 123.
wxString attribute(const wxString& text, const wxString& name)
{
    const size_t at = text.find(name + "=\"");
    if (at == wxString::npos)
        return wxString();
    const size_t start = at + name.length() + 2;
    return text.substr(start, text.find('"', start) - start);
}

// The generated database, and the corpus hands' summary rows with a flop note each, so that
// each street-note read finds its hand.
bool benchDatabase(std::string& failure)
{
    static std::string reason;
    // Like the corpus, the database is prepared once and its outcome kept, so both benchmarks that
    // need it can ask for it in any order.
    static const bool made = [] {
        if (!DatabaseBenchHands::storedHands(reason))
            return false;
        const std::vector<wxString>& hands = corpusHands(reason);
        if (static_cast<int>(hands.size()) < kCorpusHands)
            return false;
        PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
        std::string values;
        // Only the distinct hands get a row: a repeat carries the same hand number and finds the
        // row of its first copy. The ids start at 900,001, and the notes statement below picks out
        // these rows by id_hand > 900000, so the two numbers must change together.
        for (int i = 0; i < distinctHands(); ++i)
        {
            const std::string number(attribute(hands[static_cast<size_t>(i)], "hand_no").utf8_str());
            values += std::string(i ? "," : "") + "(" + std::to_string(900001 + i) + ", '" + number + "')";
        }
        // Each row selected by id gets one note. The doubled backslash reaches the server as \n
        // inside an E'' string and becomes a line break, so the note has two lines; renderAll()
        // looks for the words of the first, which must stay the same in both places.
        bool ok = DatabaseBenchServer::run(
            conn,
            "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, date_played, "
            "date_imported, button) SELECT v.id, 1, 100, 1, 1, v.no, now(), now(), 1 FROM (VALUES " + values +
                ") AS v(id, no); INSERT INTO notes SELECT id_hand, id_hand, 'H', false, 0, now(), 0, "
                "E'[f] watch the c-bet\\nplain', '' FROM cash_hand_summary WHERE id_hand > 900000; ANALYZE",
            reason);
        PQfinish(conn);
        if (!ok)
            return false;
        Query::installHooks();
        LookupServices::install();
        FilterQueryServices::install();
        // The entry is set before its name is made active and a connection is asked for under that
        // same name.
        DatabaseBenchServer::setDatabaseEntry("HandViewsBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("HandViewsBench");
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait("HandViewsBench", error, "HandViewsBench", true);
        if (!connection || !StatManager::inst()->cacheCreate(connection, error, true, false) ||
            !StatManager::inst()->cacheRebuild(connection, error, false))
        {
            reason = "the statistics cache was not made: " + error.utf8_string();
            return false;
        }
        return true;
    }();
    failure = reason;
    return made;
}

void renderAll(const std::vector<wxString>& hands, benchmark::State& state)
{
    size_t bytes = 0;
    int noted = 0;
    for (const wxString& hand : hands)
    {
        // A new formatter for each hand, so that getResult() holds one page and not the pages
        // before it.
        SmartPointer<vnHandFormatter::HandFormatter> page(new HtmlHandFormatter(wxString(), 0));
        vnHandFormatter::parseUsing(hand, page);
        const wxString result = page->getResult();
        bytes += result.length();
        noted += result.Contains("watch the c-bet") ? 1 : 0;
    }
    // Keeps the compiler from treating the summed lengths as unused.
    benchmark::DoNotOptimize(bytes);
    // The pages that show their hand's stored flop note.
    state.counters["noted_pages"] = noted;
    state.counters["hands"] = static_cast<double>(hands.size());
    state.counters["distinct_hands"] = distinctHands();
}

// The walk and the HTML formatter alone: no database is active, so the note read of each
// hand ends at once.
void BM_HtmlPages(benchmark::State& state)
{
    startCore();
    std::string failure;
    const std::vector<wxString>& hands = corpusHands(failure);
    if (!failure.empty())
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    // The active name is saved and put back because benchDatabase() sets it only on its first
    // call; leaving it empty would take the database away from whatever runs later.
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    ConnectionManager::inst()->setActiveDatabaseName(wxString());
    for (auto _ : state)
        renderAll(hands, state);
    ConnectionManager::inst()->setActiveDatabaseName(active);
}
// One iteration covers 1,000 hands, so the milliseconds reported read directly as microseconds per
// hand: 250 ms is 250 µs each.
BENCHMARK(BM_HtmlPages)->Name("HandViews/HtmlPages1000")->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with each hand's street notes read from the test server.
void BM_HtmlPagesWithNotes(benchmark::State& state)
{
    startCore();
    std::string failure;
    if (!benchDatabase(failure))
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    const std::vector<wxString>& hands = corpusHands(failure);
    // Set here as well, so that the note reads do not depend on which benchmark ran before.
    ConnectionManager::inst()->setActiveDatabaseName("HandViewsBench");
    for (auto _ : state)
        renderAll(hands, state);
}
BENCHMARK(BM_HtmlPagesWithNotes)->Name("HandViews/HtmlPages1000WithNotes")->Unit(benchmark::kMillisecond)->Iterations(5);

// A 9-handed hand of the generated players copied as plain text with their statistics
// (8 lookups; the hero's seat line has none).
void BM_TextCopyWithStats(benchmark::State& state)
{
    startCore();
    std::string failure;
    if (!benchDatabase(failure))
    {
        state.SkipWithError(failure.c_str());
        return;
    }
    Options::setBoolean("HandFormatting", "IncludePlayerStats", true);
    wxString hand = "<Hand site=\"PokerStars\" hand_no=\"1\" date=\"2026/03/01 10:00:00\" allins=\"0\">"
                    "<Table type=\"Cash\"/><Game type=\"Holdem\" limit=\"$0.50/$1 NL\" big_blind=\"1\"/>";
    // Seat n is "Player 7n", from Player 7, the hero, to Player 63. Seats 1 to 7 take positions 0
    // to 6, and seats 8 and 9 take 8 and 9. The blinds below are posted by Player 56 and Player
    // 63, which are seats 8 and 9, so names and actions must be changed together.
    for (int seat = 1; seat <= 9; ++seat)
        hand += wxString::Format("<Player name=\"Player %d\" seat=\"%d\" position=\"%d\" chips=\"100\"%s/>",
                                 seat * 7, seat, seat == 8 ? 8 : seat == 9 ? 9 : seat - 1,
                                 seat == 1 ? " hero=\"true\"" : "");
    hand += "<Action player=\"Player 56\" type=\"Post SB\" amount=\"0.5\"/><Action player=\"Player 63\" "
            "type=\"Post BB\" amount=\"1\"/><Action player=\"Player 7\" type=\"fold\"/>";
    const vnHandFormatter formatter(hand, "HandViewsBench");
    // Declared outside the loop so that the last copy is still there for the counter below.
    wxString text;
    for (auto _ : state)
    {
        text = formatter.getText();
        benchmark::DoNotOptimize(text);
    }
    // Replacing the words with themselves leaves the text as it is and returns how often they
    // occur, which shows whether the statistics really reached the seat lines.
    state.counters["seat_lines_with_stats"] = static_cast<double>(text.Replace("Hands: ", "Hands: "));
    state.counters["hands_in_database"] = DatabaseBenchHands::kHands;
}
BENCHMARK(BM_TextCopyWithStats)->Name("HandViews/TextCopy9HandedWithStats")->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
