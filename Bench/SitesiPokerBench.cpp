// iPoker figures: the XML conversion plus the text parser (games a second, one thread,
// with the hand record builder listening as in every import) over the corpus XML games
// repeated to 10,000 games, each copy with a game code of its own; the whole import of the
// same games written as session files; and the table search among 200 windows. The
// PokerStars parse and import figures beside them come from SiteCorpusBench.cpp.
#include "SitesBenchTemplate.h"

#include <wx/dir.h>
#include <wx/filefn.h>

#include "Core/StringFunctions.h"
#include <wx/filename.h>

#include "Sites/iPoker/iPokerHandHistoryFeeder.h"
#include "Sites/iPoker/iPokerInterface.h"

namespace
{
// One game with the session header it came with.
struct XmlGame
{
    // The document's text from "<?xml" up to its first game. It leaves the session element open,
    // so whoever joins it with games must add the closing tag.
    wxString header;
    wxString game;
};

// The games of the corpus files that the site stores (stud, five-card Omaha and 6+
// Hold'em are refused and left out).
std::vector<XmlGame> corpusGames(std::string& reason,
                                 const std::vector<const char*>& folders = {"fpdb/cash/iPoker/Flop",
                                                                            "fpdb/tour/iPoker/Flop"})
{
    // An empty result always comes with a reason, and reason is left untouched when games were
    // found. Callers rely on this to tell whether they can go on.
    std::vector<XmlGame> games;
    const char* env = std::getenv("VN_CORPUS_DIR");
    if (!env || !*env)
    {
        reason = "VN_CORPUS_DIR is not set";
        return games;
    }
    for (const char* folder : folders)
    {
        wxArrayString files;
        const wxString root = wxString::FromUTF8(env) + "/" + folder;
        if (wxDirExists(root))
            wxDir::GetAllFiles(root, &files, wxString(), wxDIR_FILES);
        // The order of a directory listing depends on the file system; sorting gives the same
        // sequence of games on each machine.
        files.Sort();
        for (const wxString& path : files)
        {
            if (!(path.EndsWith(".xml") || path.EndsWith(".txt")) || path.Contains("5CPLO") || path.Contains("6+Holdem"))
                continue;
            std::ifstream in(path.utf8_string(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const wxString text = SitesBench::decode(bytes);
            // One corpus file may hold several XML documents. Each piece is handled as a session
            // of its own, with the opening mark put back in front of its header.
            for (const wxString& document : vnTokenizeByString(text, "<?xml"))
            {
                const size_t first = document.find("<game ");
                // A piece without a game, or without a start date ahead of its first game, gives
                // no usable header and is passed over.
                if (first == wxString::npos || !document.Left(first).Contains("<startdate>"))
                    continue;
                const wxString header = "<?xml" + document.Left(first);
                size_t at = first;
                for (;;)
                {
                    const size_t start = document.find("<game ", at);
                    if (start == wxString::npos)
                        break;
                    const size_t end = document.find("</game>", start);
                    // A game without its closing tag ends this document; the games before it are
                    // kept.
                    if (end == wxString::npos)
                        break;
                    // The 7 is the length of "</game>". With start 100 and end 500 the copy takes
                    // 407 characters, 100 to 506, and the search goes on at 507.
                    games.push_back({header, document.Mid(start, end + 7 - start)});
                    at = end + 7;
                }
            }
        }
    }
    if (games.empty())
        reason = "no iPoker game in the corpus";
    return games;
}

// The game with the code given.
wxString renumbered(const wxString& game, long long code)
{
    // The text searched for is 10 characters long, so at + 10 is the first character of the code.
    // The left part keeps the opening quote and the right part starts at the closing one:
    // gamecode="123" becomes gamecode="950000001". The game must carry this attribute.
    const size_t at = game.find("gamecode=\"");
    const size_t end = game.find('"', at + 10);
    return game.Left(at + 10) + wxString::Format("%lld", code) + game.Mid(end);
}

// The games repeated to at least 10,000, each copy with a code of its own, as session
// documents of up to 50 games of one session header each; `count` gets the games.
std::vector<wxString> repeatedDocuments(const std::vector<XmlGame>& games, long long& next, size_t& count)
{
    std::vector<wxString> out;
    count = 0;
    // Goes through the whole list each time, so the count ends on a multiple of its size: 3,000
    // games take four rounds and give 12,000. The list must not be empty, or the loop would never
    // end; both callers make sure of that first.
    while (static_cast<int>(count) < SitesBench::kMinHands)
    {
        // Points into the caller's list, which does not change here. It starts as null in each
        // round, so the first game never closes a document.
        const wxString* header = nullptr;
        wxString body;
        int inDocument = 0;
        for (const XmlGame& g : games)
        {
            // Closes the current document when the header text changes or 50 games are in it. A
            // run of 120 games under one header becomes documents of 50, 50 and 20.
            if (header && (*header != g.header || inDocument == 50))
            {
                out.push_back(*header + body + "\n</session>\n");
                body.clear();
                inDocument = 0;
            }
            header = &g.header;
            body += renumbered(g.game, next++);
            ++inDocument;
            ++count;
        }
        // The last document of the round is still open, as only a following game would have closed
        // it.
        if (header)
            out.push_back(*header + body + "\n</session>\n");
    }
    return out;
}

void BM_iPokerXmlConvertAndParseCorpusRepeated(benchmark::State& state)
{
    std::string reason;
    SitesBench::fillSigns();
    const std::vector<XmlGame> games = corpusGames(reason);
    if (games.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    // The documents are made once, before timing, so each iteration reads the same codes; a new
    // builder per iteration starts without the earlier ones.
    long long next = 950000001;
    size_t gameCount = 0;
    const std::vector<wxString> documents = repeatedDocuments(games, next, gameCount);
    SiteInterface* registered = SitesBench::site(iPokerInterface::SITE_ID);
    long long complete = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistoryFeeder> feeder = registered->getHandHistoryFeeder();
        // parseXML is called on the iPoker feeder itself, not through the general interface. The
        // smart pointer keeps ownership.
        auto* xml = dynamic_cast<iPokerHandHistoryFeeder*>(feeder.get());
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        HandHistoryDatabase builder;
        builder.listenTo(parser.get(), false, false);
        complete = 0;
        for (const wxString& document : documents)
        {
            const wxString text = xml->parseXML(document);
            // The zero character switches off wxSplit's escape handling, so backslashes in the
            // text stay as they are.
            for (const wxString& line : wxSplit(text, '\n', '\0'))
            {
                parser->nextLine(line);
                // The parser can queue lines of its own, which have to go back in before the next
                // line of the text. Feeding one may queue more, hence a loop and not a fixed
                // number. A queued "\n" stands for an empty line.
                while (parser->hasLine())
                {
                    const wxString queued = parser->popLine();
                    parser->nextLine(queued == "\n" ? wxString() : queued);
                }
                // Checked after every line, so a finished hand is counted and cleared before lines
                // of the next one reach the builder.
                if (builder.isHandComplete())
                {
                    ++complete;
                    builder.reset(false, true, true, true);
                }
            }
        }
        benchmark::DoNotOptimize(complete);
    }
    state.counters["corpus_games"] = static_cast<double>(games.size());
    // Set back to zero in each iteration, so this is the number from a single pass and can be
    // compared directly with "games".
    state.counters["complete"] = static_cast<double>(complete);
    state.counters["games"] = static_cast<double>(gameCount);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gameCount));
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * gameCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_iPokerXmlConvertAndParseCorpusRepeated)->Unit(benchmark::kMillisecond);

// Times the import of freshly numbered games from the given corpus folders. Making and writing the
// files happens while the clock is paused, so only importFile is measured.
void importGames(benchmark::State& state, const std::vector<const char*>& folders)
{
    std::string reason = SitesBench::prepareDatabase();
    SitesBench::fillSigns();
    // The corpus is read only if the database is ready, so a database error is not replaced by one
    // about the corpus.
    const std::vector<XmlGame> games = reason.empty() ? corpusGames(reason, folders) : std::vector<XmlGame>();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = SitesBench::site(iPokerInterface::SITE_ID);
    // Static, so the numbering runs on over iterations and over both import benchmarks. Starting
    // again at the same code would bring games already stored into the database a second time.
    static long long next = 750000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        size_t gameCount = 0;
        const std::vector<wxString> documents = repeatedDocuments(games, next, gameCount);
        std::vector<wxString> paths;
        // Files of about 2,000 games: 40 documents of up to 50 games.
        for (size_t first = 0; first < documents.size(); first += 40)
        {
            // Named after the first document inside: ipoker-0.txt, ipoker-40.txt and so on. The
            // next iteration uses the same names, and opening with trunc clears the old contents.
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/ipoker-%zu.txt", first);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            for (size_t i = first; i < documents.size() && i < first + 40; ++i)
                out << documents[i].utf8_string();
            // The stream closes at the end of this pass, so each file is complete before the
            // import starts.
            paths.push_back(path);
        }
        total += static_cast<long long>(gameCount);
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += SitesBench::importFile(*registered, path, duplicates);
    }
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["duplicates"] = static_cast<double>(duplicates);
    state.SetItemsProcessed(total);
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
void BM_iPokerImportCorpusRepeated(benchmark::State& state)
{
    importGames(state, {"fpdb/cash/iPoker/Flop", "fpdb/tour/iPoker/Flop"});
}
// Real time makes the rates count waiting, for example on the database, and not just this thread's
// processor time.
BENCHMARK(BM_iPokerImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
// The cash games alone: tournament games cost the writer more (summaries, tournament cache).
void BM_iPokerImportCashCorpusRepeated(benchmark::State& state)
{
    importGames(state, {"fpdb/cash/iPoker/Flop"});
}
BENCHMARK(BM_iPokerImportCashCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// ---- Table search -----------------------------------------------------------------------

class LocatorUserFolder
{
public:
    LocatorUserFolder()
    {
        m_path = wxFileName::CreateTempFileName("vn-ipoker-bench");
        wxRemoveFile(m_path);
        wxMkdir(m_path);
        // Has to be read before the new folder is set. Other benchmarks in this program work with
        // the earlier folder, so it is put back and not cleared.
        m_before = Options::getUserDirectory();
        Options::setUserDirectory(m_path);
    }
    ~LocatorUserFolder()
    {
        // Switched back before the removal, so the options do not point at a deleted folder.
        Options::setUserDirectory(m_before);
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_path;
    wxString m_before;
};

// Runs the search for one hand over 200 titles made from format, which must contain exactly one %d
// for the table number.
void locate(benchmark::State& state, const HandHistoryDatabase::hand_info& hand, const wxString& format)
{
    LocatorUserFolder user;
    Array<WindowManager::window_detail> list;
    for (int i = 0; i < 200; ++i)
    {
        WindowManager::window_detail window;
        window.window_number = static_cast<uint32_t>(1000 + i);
        // Numbers run down from 199, so table 0, the one both callers ask for, is the last window
        // in the list. Titles with 10 or 100 come earlier as near matches.
        window.window_title = wxString::Format(format, 199 - i);
        list.add(window);
    }
    iPokerInterface site;
    for (auto _ : state)
    {
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        site.locateTableWindow(hand, list, matched, tables);
        // Both no match and several matches count as failure, so a search that is fast but wrong
        // gives no figure.
        if (matched.getCount() != 1)
            state.SkipWithError("the table was not found");
        benchmark::DoNotOptimize(tables.getCount());
    }
}

void BM_iPokerLocateCashTableAmong200Windows(benchmark::State& state)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_type = "Cash";
    hand.table_name = "Bonn, 0";
    hand.limit = "$0.02 NL (6 max)";
    // The name in the hand has a comma that the title lacks, and the hand gives the big blind
    // alone where the title shows both blinds. All 200 titles share name and stakes, so only the
    // number tells them apart.
    locate(state, hand, "Bonn %d - NL Hold'em $0.01/$0.02");
}
BENCHMARK(BM_iPokerLocateCashTableAmong200Windows)->Unit(benchmark::kMicrosecond);

void BM_iPokerLocateTournamentTableAmong200Windows(benchmark::State& state)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_type = "Tournament";
    hand.table_name = "Spin Boost Turbo 0, 123456";
    hand.limit = "$5+$0.50|20/40 NL (3 max)";
    // The title leaves out the word "Boost" and the comma of the hand's table name, and shows a
    // level where the hand has buy-in and blinds. The tournament number 123456 is in every title,
    // so the table number has to decide.
    locate(state, hand, "Spin Turbo %d 123456 - Level 3");
}
BENCHMARK(BM_iPokerLocateTournamentTableAmong200Windows)->Unit(benchmark::kMicrosecond);
}
