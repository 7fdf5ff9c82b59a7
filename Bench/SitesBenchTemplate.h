#pragma once

// The figures every site gives over the hands of its corpus (VN_CORPUS_DIR): how fast its
// parser reads them (hands a second, one thread) and how fast a whole import stores them
// into the test PostgreSQL server (hands a second: the site's feeder, parser, builder and
// writer, as "Get Hands From Disk" reads a file). The hands the site's parser finishes
// are cut from the corpus files by their header lines and repeated, each copy with a hand
// number of its own, to at least 10,000 hands. A site registers both with one line:
//
//     VN_SITE_CORPUS_BENCH(GGPoker, (SitesBench::Site{3200, {"fpdb/cash/GGPoker/Flop"}, {"Poker Hand #"}}));
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <libpq-fe.h>

#include <wx/arrstr.h>
#include <wx/strconv.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/PostgresConnection.h"
#include "DatabaseBenchServer.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Sites/ProgramSites.h"

namespace SitesBench
{
constexpr int kMinHands = 10000;
constexpr int kHandsPerFile = 2000;
const char* const kDatabase = "Sites Bench";

struct Site
{
    int siteId = 0;
    std::vector<std::string> folders; // relative to the corpus folder, with their subfolders
    std::vector<std::string> headers; // plain beginnings of a hand's first line
};

// The registered site, or null.
inline SiteInterface* site(int siteId)
{
    ProgramSites::registerAll();
    return SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
}

// UTF-16 by its mark, UTF-8 (its mark dropped), else Windows-1252; lines without their
// carriage returns.
inline wxString decode(const std::string& bytes)
{
    wxString text;
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0))
    {
        wxMBConvUTF16LE le;
        wxMBConvUTF16BE be;
        text = wxString(bytes.data() + 2, bytes[0] == '\xFF' ? static_cast<wxMBConv&>(le) : static_cast<wxMBConv&>(be),
                        bytes.size() - 2);
    }
    else
    {
        const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        text = wxString::FromUTF8(bytes.data() + start, bytes.size() - start);
        if (text.empty() && bytes.size() > start)
            text = wxString(bytes.data(), wxCSConv("windows-1252"), bytes.size());
    }
    text.Replace("\r", "");
    return text;
}

inline bool isHeader(const wxString& line, const Site& s)
{
    for (const std::string& header : s.headers)
        if (line.StartsWith(wxString::FromUTF8(header)))
            return true;
    return false;
}

// Feeds the lines to the parser as a feeder does: the lines it queues back first.
inline void feedLines(HandHistory& parser, const wxArrayString& lines)
{
    for (const wxString& line : lines)
    {
        parser.nextLine(line);
        while (parser.hasLine())
        {
            const wxString queued = parser.popLine();
            parser.nextLine(queued == "\n" ? wxString() : queued);
        }
    }
}

// The hand with its number made unique: the digits after the header's letters become
// the number given ("Poker Hand #TM106348078:" to "Poker Hand #TM900000001:").
inline wxString renumbered(const wxString& hand, const Site& s, long long number)
{
    for (const std::string& header : s.headers)
    {
        const wxString start = wxString::FromUTF8(header);
        if (!hand.StartsWith(start))
            continue;
        size_t at = start.length();
        while (at < hand.length() && std::isalpha(static_cast<unsigned char>(static_cast<char>(hand[at].GetValue()))))
            ++at;
        size_t end = at;
        while (end < hand.length() && wxIsdigit(hand[end]))
            ++end;
        return hand.Mid(0, at) + wxString::Format("%lld", number) + hand.Mid(end);
    }
    return hand;
}

// The hands of the site's corpus that its parser reads to the end without a message and
// that are to be stored (observed hands are not), each with its blank lines after it. Empty with the reason when there are none.
inline std::vector<wxString> corpusHands(const Site& s, std::string& reason)
{
    std::vector<wxString> hands;
    const char* dir = std::getenv("VN_CORPUS_DIR");
    if (!dir || !*dir)
    {
        reason = "VN_CORPUS_DIR is not set";
        return hands;
    }
    SiteInterface* registered = site(s.siteId);
    if (!registered)
    {
        reason = "the site is not registered";
        return hands;
    }
    std::vector<std::string> files;
    for (const std::string& folder : s.folders)
    {
        std::error_code ignored;
        const std::filesystem::path root = std::filesystem::path(dir) / folder;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_regular_file() && it->path().extension() == ".txt")
                files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const wxArrayString lines = wxSplit(decode(raw), '\n', '\0');
        std::vector<wxString> cut;
        for (const wxString& line : lines)
        {
            if (isHeader(line, s))
                cut.emplace_back();
            if (!cut.empty())
                cut.back() += line + "\n";
        }
        for (wxString& hand : cut)
        {
            hand.Trim();
            hand += "\n\n\n";
            // Kept only when the parser finishes it without a message.
            SmartPointer<HandHistory> parser = registered->getHandHistory();
            HandHistoryDatabase builder;
            builder.listenTo(parser.get(), false, false);
            parser->setFileName(wxString::FromUTF8(file));
            feedLines(*parser, wxSplit(hand, '\n', '\0'));
            if (builder.isHandComplete() && !builder.hasError() && !builder.hasWarning() && builder.hand.should_import)
                hands.push_back(hand);
        }
    }
    if (hands.empty())
        reason = "no hand of the site's corpus is read to its end";
    return hands;
}

// The hands repeated, numbered from `next` on, to at least kMinHands.
inline std::vector<wxString> repeatedHands(const std::vector<wxString>& hands, const Site& s, long long& next)
{
    std::vector<wxString> out;
    while (static_cast<int>(out.size()) < kMinHands)
        for (const wxString& hand : hands)
            out.push_back(renumbered(hand, s, next++));
    return out;
}

inline void fillSigns()
{
    // The signs as the program's start-up fills them.
    CurrencyManager::m_inst.init();
}

// Hands a second through the site's parser alone, one thread: the lines split before the
// clock runs, a new parser per pass.
inline void parseRate(benchmark::State& state, const Site& s)
{
    std::string reason;
    fillSigns();
    const std::vector<wxString> hands = corpusHands(s, reason);
    if (hands.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    long long next = 900000001;
    const std::vector<wxString> repeated = repeatedHands(hands, s, next);
    wxString all;
    for (const wxString& hand : repeated)
        all += hand;
    const wxArrayString lines = wxSplit(all, '\n', '\0');
    const int count = static_cast<int>(repeated.size());
    SiteInterface* registered = site(s.siteId);
    int ended = 0;
    for (auto _ : state)
    {
        SmartPointer<HandHistory> parser = registered->getHandHistory();
        struct Counter
        {
            int ended = 0;
            void handEnd(double, double, bool, double) { ++ended; }
        } counter;
        Slot slot = parser->signalHandEnd.connect(new SlotT_MemFunc<Counter, double, double, bool, double>(
            &parser->signalHandEnd, &counter, &Counter::handEnd));
        feedLines(*parser, lines);
        ended = counter.ended;
        benchmark::DoNotOptimize(ended);
    }
    if (ended != count)
        state.SkipWithError(("hands read to their end: " + std::to_string(ended) + " of " + std::to_string(count)).c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}

// The benchmark database of this program: loaded from the shipped schema, the active
// database of a settings folder of its own. Empty when ready, else the reason.
inline std::string prepareDatabase()
{
    static std::string state = "not tried";
    if (state != "not tried")
        return state;
    std::string reason;
    if (!DatabaseBenchServer::ensureDatabase(reason))
        return state = reason;
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    std::ifstream in(self.parent_path().parent_path() / "Data" / "Schemas" / "schema.postgres.sql");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    if (script.empty())
        return state = "the schema script is missing beside the program";
    const std::string user = DatabaseBenchServer::env("VN_TEST_PGUSER");
    for (size_t at = script.find("{postgresuser}"); at != std::string::npos; at = script.find("{postgresuser}"))
        script.replace(at, 14, user);
    PGconn* db = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
    const bool loaded = DatabaseBenchServer::run(db, "SET client_min_messages = warning;" + script, reason);
    PQfinish(db);
    if (!loaded)
        return state = "schema: " + reason;

    static std::string folder = "/tmp/vn-sites-bench.XXXXXX";
    if (!::mkdtemp(folder.data()))
        return state = "cannot make a settings folder";
    std::atexit([] {
        std::error_code kept;
        std::filesystem::remove_all(folder, kept);
    });
    Options::setUserDirectory(wxString::FromUTF8(folder));
    DatabaseBenchServer::setDatabaseEntry(kDatabase, DatabaseBenchServer::databaseName());
    ConnectionManager::inst()->setActiveDatabaseName(kDatabase);

    // The statistics cache the writer keeps up to date, made from the shipped scripts as
    // the program makes it for a new database.
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(kDatabase, error, "SitesBench", true);
    const bool made = connection && PostgresConnection::createCache(connection, error);
    connection.release();
    if (!made)
        return state = "cache: " + error.utf8_string();
    return state = std::string();
}

// One file imported in manual mode through the registered site's feeder and parser, the
// builder and the writer; the hands stored (-1 when the run failed), with those the
// writer found stored already added to duplicates.
inline long long importFile(SiteInterface& registered, const wxString& path, long long& duplicates)
{
    SmartPointer<HandHistory> parser = registered.getHandHistory();
    SmartPointer<HandHistoryFeeder> feeder = registered.getHandHistoryFeeder();
    if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
        text->moveProcessed(false);
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    SmartPointer<HandHistoryDatabaseImport> run(new HandHistoryDatabaseImport(false));
    run->listenTo(&builder, parser.get(), kDatabase, kDatabase);
    wxString error;
    if (!run->processBegin(run, 1, error))
        return -1;
    long long stored = 0;
    int errors = 0;
    auto drain = [&] {
        for (;;)
        {
            wxString text;
            const int code = run->checkResults(text);
            if (code == 1)
                return;
            stored += code == 2 ? 1 : 0;
            duplicates += code == 6 ? 1 : 0;
            if (code != 2 && code != 6 && code != 7 && errors++ < 3)
                std::fprintf(stderr, "import: %d %s\n", code, text.utf8_string().c_str());
        }
    };
    parser->setFileName(path);
    parser->initFile(path);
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
    // A run that never flushes is reported, never waited for without end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!run->isFlushed() && std::chrono::steady_clock::now() < until)
        drain();
    if (!run->isFlushed())
    {
        std::fprintf(stderr, "the import of %s did not finish writing\n", path.utf8_string().c_str());
        return -1;
    }
    run->processEnd(run, error);
    drain();
    return stored;
}

// Hands a second of a whole import: the repeated hands written to files of kHandsPerFile
// before the clock runs (numbers new to the database in every pass), then imported.
inline void importRate(benchmark::State& state, const Site& s)
{
    std::string reason = prepareDatabase();
    fillSigns();
    const std::vector<wxString> hands = reason.empty() ? corpusHands(s, reason) : std::vector<wxString>();
    if (!reason.empty())
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    SiteInterface* registered = site(s.siteId);
    static long long next = 700000001;
    const std::string folder = Options::getUserDirectory().utf8_string();
    long long total = 0;
    long long stored = 0;
    long long duplicates = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::vector<wxString> repeated = repeatedHands(hands, s, next);
        std::vector<wxString> paths;
        for (size_t first = 0; first < repeated.size(); first += kHandsPerFile)
        {
            const wxString path = wxString::FromUTF8(folder) + wxString::Format("/hands-%d-%zu.txt", s.siteId, first);
            std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
            for (size_t i = first; i < repeated.size() && i < first + kHandsPerFile; ++i)
                out << repeated[i].utf8_string();
            paths.push_back(path);
        }
        total += static_cast<long long>(repeated.size());
        state.ResumeTiming();
        for (const wxString& path : paths)
            stored += importFile(*registered, path, duplicates);
    }
    // Every hand handed over is stored or, where the site's records of two copies still
    // match, found stored already (counted apart).
    if (stored + duplicates != total)
        state.SkipWithError(("stored " + std::to_string(stored) + " and " + std::to_string(duplicates) +
                             " duplicates of " + std::to_string(total))
                                .c_str());
    state.counters["corpus_hands"] = static_cast<double>(hands.size());
    state.counters["duplicates"] = static_cast<double>(duplicates);
    state.SetItemsProcessed(total);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
} // namespace SitesBench

// The parse and import rates of one site over its corpus.
#define VN_SITE_CORPUS_BENCH(name, site)                                                                  \
    void BM_##name##ParseCorpusRepeated(benchmark::State& state) { SitesBench::parseRate(state, site); } \
    BENCHMARK(BM_##name##ParseCorpusRepeated)->Unit(benchmark::kMillisecond);                           \
    void BM_##name##ImportCorpusRepeated(benchmark::State& state) { SitesBench::importRate(state, site); } \
    BENCHMARK(BM_##name##ImportCorpusRepeated)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()
