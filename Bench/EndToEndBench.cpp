// The road of one hand with the real programs, timed: Velvane4 on a database of 100,000
// stored hands of a 9-seat table, automatic import started from its import page, its
// VelvaneHud4 over the table window of an X client of the benchmark's own; each iteration
// appends one hand of that table to the watched history file and waits until the HUD's
// panel over the table shows the change on the screen. The figure is the time from the
// write to the changed pixels: it holds the HUD program's applied update and its frame.
// Reported as the median and the 99th percentile over the hands. Beside it, ten tables at
// once on an empty database, a hand every two seconds at each for a minute: every hand
// stored, the slowest panel change, and the main program's processor time in cores.
// Every figure is also split by the stages of the hands' timelines in the two programs'
// logs (the "Timeline" lines, asked for with VN_LOG_TIMELINE): the counters s01_... to
// s14_... are the median milliseconds each stage took, from the write to the changed
// pixels, and slowest_s01_... the stages of the slowest hand. Needs the test server and
// display (vn_test_env_start, Tests/Support/test-env.sh) and the built programs; skipped
// without them. VN_BENCH_KEEP_LOGS names a folder that gets both programs' logs of each
// run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "Support/ProgramRoad.h"
#include "HudApp/OverlayTestSupport.h"
#include "ImportBenchSupport.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRoad;

constexpr long long kStoredHands = 100000;

// ---- the stages of the hands' timelines ----------------------------------------------------

// One "Timeline" line of a program log.
struct Mark
{
    std::string stage;
    long long us = 0;
    std::string what;
};

std::vector<Mark> timeline(const wxString& log)
{
    std::vector<Mark> marks;
    const std::string tag = "][Timeline] ";
    for (const std::string& line : logLines(log))
    {
        const size_t at = line.find(tag);
        if (at == std::string::npos)
            continue;
        Mark mark;
        const std::string rest = line.substr(at + tag.size());
        const size_t first = rest.find(' ');
        if (first == std::string::npos)
            continue;
        mark.stage = rest.substr(0, first);
        const size_t second = rest.find(' ', first + 1);
        mark.us = std::atoll(rest.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1).c_str());
        if (second != std::string::npos)
            mark.what = rest.substr(second + 1);
        marks.push_back(mark);
    }
    return marks;
}

long long microseconds(std::chrono::steady_clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
}

// One timed hand: its number, the write and the changed pixels.
struct Timed
{
    std::string number;
    long long written = 0;
    long long shown = 0;
};

// The stages in road order; each takes the time from the stage before it that was found.
constexpr std::array<const char*, 14> kStages = {
    "s01_folder_event", "s02_pickup",     "s03_built",        "s04_copy_sent",     "s05_committed",
    "s06_imported",     "s07_controller", "s08_query_start",  "s09_query_end",     "s10_items_sent",
    "s11_channel_read", "s12_applied",    "s13_frame",        "s14_pixels_changed"};

// The first mark of the stage at or after `from` (with `what` beginning with `number`
// when given); -1 when none.
long long firstMark(const std::vector<Mark>& marks, const std::string& stage, long long from,
                    const std::string& number = std::string())
{
    for (const Mark& mark : marks)
        if (mark.stage == stage && mark.us >= from &&
            (number.empty() || mark.what == number || mark.what.rfind(number + " ", 0) == 0))
            return mark.us;
    return -1;
}

// The last mark of the stage of the hand at or before `until`; -1 when none.
long long lastMark(const std::vector<Mark>& marks, const std::string& stage, const std::string& number,
                   long long until)
{
    long long found = -1;
    for (const Mark& mark : marks)
        if (mark.stage == stage && mark.what == number && mark.us <= until)
            found = mark.us;
    return found;
}

// The times of a hand's stages (-1 where a stage left no line).
std::array<long long, kStages.size()> stagesOf(const Timed& hand, const std::vector<Mark>& main,
                                               const std::vector<Mark>& hud)
{
    std::array<long long, kStages.size()> at{};
    at[0] = firstMark(main, "folder-event", hand.written);
    at[1] = firstMark(main, "pickup", hand.written);
    at[2] = firstMark(main, "built", hand.written, hand.number);
    at[3] = firstMark(main, "copy-sent", hand.written, hand.number);
    at[4] = firstMark(main, "committed", at[3] >= 0 ? at[3] : hand.written);
    at[5] = firstMark(main, "imported", hand.written, hand.number);
    at[6] = firstMark(main, "controller", hand.written, hand.number);
    at[9] = firstMark(main, "items-sent", hand.written, hand.number);
    at[7] = firstMark(main, "query-start", hand.written, hand.number);
    at[8] = at[9] >= 0 ? lastMark(main, "query-end", hand.number, at[9]) : firstMark(main, "query-end", hand.written, hand.number);
    const long long sent = at[9] >= 0 ? at[9] : hand.written;
    at[10] = firstMark(hud, "channel-read", sent);
    at[11] = firstMark(hud, "applied", at[10] >= 0 ? at[10] : sent);
    at[12] = firstMark(hud, "frame", at[11] >= 0 ? at[11] : sent);
    at[13] = hand.shown;
    // A stage past the changed pixels belongs to a later hand.
    for (long long& t : at)
        if (t > hand.shown)
            t = -1;
    return at;
}

// The median milliseconds of each stage over the hands, as counters.
void stageCounters(benchmark::State& state, const std::vector<Timed>& hands, const wxString& mainLog,
                   const wxString& hudLog)
{
    const std::vector<Mark> main = timeline(mainLog);
    const std::vector<Mark> hud = timeline(hudLog);
    std::array<std::vector<double>, kStages.size()> took;
    // The slowest hand's stages too: where the tail's time goes.
    std::array<double, kStages.size()> slowest{};
    long long slowestTook = -1;
    for (const Timed& hand : hands)
    {
        const std::array<long long, kStages.size()> at = stagesOf(hand, main, hud);
        std::array<double, kStages.size()> own{};
        own.fill(-1);
        long long before = hand.written;
        for (size_t k = 0; k < kStages.size(); ++k)
        {
            if (at[k] < 0 || at[k] < before)
                continue;
            own[k] = static_cast<double>(at[k] - before) / 1000.0;
            took[k].push_back(own[k]);
            before = at[k];
        }
        if (hand.shown - hand.written > slowestTook)
        {
            slowestTook = hand.shown - hand.written;
            slowest = own;
        }
    }
    for (size_t k = 0; k < kStages.size(); ++k)
        if (slowestTook >= 0 && slowest[k] >= 0)
            state.counters[std::string("slowest_") + kStages[k]] = slowest[k];
    for (size_t k = 0; k < kStages.size(); ++k)
    {
        std::vector<double>& values = took[k];
        if (values.empty())
            continue;
        std::sort(values.begin(), values.end());
        state.counters[kStages[k]] = values[values.size() / 2];
    }
}
constexpr int kTimedHands = 300;
const char* const kTable = "Aludra";

// A hand of the 9-seat table: P1 on the button, P2 and P3 in the blinds; one of seats 4
// to 9 raises and the others fold. Hand `index` is a minute after the one before.
std::string nineSeatHand(long long number, long long index, int year, const std::string& table = kTable)
{
    const long long minutes = index;
    char when[64];
    std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d:%02d", year + static_cast<int>(minutes / (1440 * 336)),
                  static_cast<int>(1 + (minutes / (1440 * 28)) % 12), static_cast<int>(1 + (minutes / 1440) % 28),
                  static_cast<int>((minutes % 1440) / 60), static_cast<int>(minutes % 60), 0);
    const int raiser = 4 + static_cast<int>(index % 6);
    auto name = [](int seat) { return "P" + std::to_string(seat); };
    std::string text = "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10 USD) - " +
                       when + " ET\nTable '" + table + "' 9-max Seat #1 is the button\n";
    for (int seat = 1; seat <= 9; ++seat)
        text += "Seat " + std::to_string(seat) + ": " + name(seat) + " ($10 in chips)\n";
    text += "P2: posts small blind $0.05\nP3: posts big blind $0.10\n*** HOLE CARDS ***\n";
    for (const int seat : {4, 5, 6, 7, 8, 9, 1, 2, 3})
        text += name(seat) + (seat == raiser ? ": raises $0.20 to $0.30\n" : ": folds\n");
    text += "Uncalled bet ($0.20) returned to " + name(raiser) + "\n" + name(raiser) + " collected $0.25 from pot\n" +
            name(raiser) + ": doesn't show hand\n*** SUMMARY ***\nTotal pot $0.25 | Rake $0\n";
    for (int seat = 1; seat <= 9; ++seat)
    {
        text += "Seat " + std::to_string(seat) + ": " + name(seat);
        if (seat == raiser)
            text += " collected ($0.25)\n";
        else if (seat == 1)
            text += " (button) folded before Flop (didn't bet)\n";
        else if (seat == 2)
            text += " (small blind) folded before Flop\n";
        else if (seat == 3)
            text += " (big blind) folded before Flop\n";
        else
            text += " folded before Flop (didn't bet)\n";
    }
    return text + "\n\n\n";
}

// The stored database, made once: 100,000 hands of the table imported with the
// program's manual import into a database the program made.
bool storedDatabase(const std::string& database, const std::string& folder, long long hands, std::string& reason)
{
    Options::setUserDirectory(wxString::FromUTF8(folder + "/setup"));
    Options::setAppDirectory(DatabaseBenchServer::buildFolder());
    StatManager::inst()->loadStats();
    ProgramSites::registerAll();
    CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
    if (!ImportBenchSupport::makeTrackerDatabase(database, "End To End Bench", reason))
        return false;
    std::vector<wxString> files;
    fs::create_directories(folder + "/stored");
    constexpr long long perFile = 10000;
    for (long long first = 0; first < hands; first += perFile)
    {
        const std::string path = folder + "/stored/HH" + std::to_string(first) + ".txt";
        std::ofstream out(path, std::ios::binary);
        for (long long i = first; i < std::min(first + perFile, hands); ++i)
            out << nineSeatHand(300000000000LL + i, i, 2020);
        files.push_back(wxString::FromUTF8(path));
    }
    if (!files.empty() && !ImportBenchSupport::importFiles(files))
    {
        reason = "the manual import did not start";
        return false;
    }
    const long long stored = ImportBenchSupport::storedCashHands(database);
    if (stored != hands)
    {
        reason = "stored " + std::to_string(stored) + " of " + std::to_string(hands) + " hands";
        return false;
    }
    ConnectionManager::inst()->clearConnections(true);
    Options::setUserDirectory(wxString());
    return true;
}

// The first line of a player's panel (name and hands count, the count last), as a
// rectangle of the screen that holds nothing of other panels.
wxRect countLine(const Panel& panel)
{
    return wxRect(panel.secondLine.x, panel.hands.y - 2, panel.hands.GetRight() + 3 - panel.secondLine.x,
                  panel.hands.height + 4);
}

// The programs run for a benchmark: a folder of its own, the database with its stored
// hands, the user's settings, Velvane4 with automatic import started from the import page.
// With `diskFolder` the automatic import stays off and the folder is the one the import
// page's "Get Hands From Disk" offers. `failure` says why when it could not be made.
class Session
{
public:
    Session(long long storedHands, const char* suffix, const std::string& diskFolder = std::string())
    {
        if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty() || DatabaseBenchServer::env("DISPLAY").empty())
        {
            failure = "needs the test server and display (vn_test_env_start)";
            return;
        }
        const wxString build = DatabaseBenchServer::buildFolder();
        if (!wxFileExists(build + "/Velvane4") || !wxFileExists(build + "/VelvaneHud4"))
        {
            failure = "the programs are not built";
            return;
        }
        char made[] = "/tmp/vn-end-to-end-bench.XXXXXX";
        if (!::mkdtemp(made))
        {
            failure = "cannot make a folder";
            return;
        }
        folder = made;
        ::chmod(folder.c_str(), 0755);
        database = DatabaseBenchServer::databaseName() + suffix;
        if (!storedDatabase(database, folder, storedHands, failure))
            return;
        user = wxString::FromUTF8(folder + "/user");
        stars = wxString::FromUTF8(folder + "/stars");
        fs::create_directories(folder + "/user");
        fs::create_directories(folder + "/stars");
        const wxString app = makeApplicationFolder(user, build);
        const std::string host =
            DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
        writeUserSettings(user, {wxString::FromUTF8(database), wxString::FromUTF8(host),
                                 std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()),
                                 wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")),
                                 wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")), stars});
        if (!diskFolder.empty())
        {
            Options::setUserDirectory(user);
            ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, false);
            GuiOptions::directory("ManualImportDirectory", wxString::FromUTF8(diskFolder));
            Options::setUserDirectory(wxString());
        }
        // The programs write the hands' timelines (a debug part of their logs).
        setenv("VN_LOG_TIMELINE", "1", 1);
        mainLog = user + "/Logs/Velvane4.log";
        hudLog = user + "/Logs/VelvaneHud4.log";
        display = vnxOpenOwnDisplay();
        run = std::make_unique<ProgramRun>(user, app);
        if (!display || !eventually([&] { return (main = windowOf(display, run->pid(), kMainTitle)) != 0; }, 60000) ||
            !eventually([&] { return lineOf(logLines(mainLog), "Initializing Main Window") >= 0; }, 10000))
        {
            failure = "the main window did not open";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        if (diskFolder.empty() && !clickGetHandsWhilePlaying(display, main, mainLog, user + "/main.ppm"))
            failure = "Get Hands While Playing was not clicked";
    }
    ~Session()
    {
        if (run)
        {
            closeBox(display, main);
            if (eventually([&] { return windowOf(display, run->pid(), "Importing") != 0; }, 10000))
            {
                xdotool({"mousemove", "--window", std::to_string(windowOf(display, run->pid(), "Importing")), "20",
                         "20"});
                xdotool({"key", "Return"});
            }
            run->wait(60000);
            run.reset();
        }
        if (display)
            vnxCloseOwnDisplay(display);
        std::error_code ignored;
        // The programs' logs for a closer look, when asked for (a folder).
        const std::string keep = DatabaseBenchServer::env("VN_BENCH_KEEP_LOGS");
        if (!keep.empty() && !mainLog.empty())
        {
            fs::create_directories(keep, ignored);
            const std::string prefix = keep + "/" + database + "-";
            fs::copy_file(utf8(mainLog), prefix + "Velvane4.log", fs::copy_options::overwrite_existing, ignored);
            fs::copy_file(utf8(hudLog), prefix + "VelvaneHud4.log", fs::copy_options::overwrite_existing, ignored);
        }
        if (!folder.empty())
            fs::remove_all(folder, ignored);
        std::string reason;
        ConnectionManager::inst()->clearConnections(true);
        if (!database.empty())
            DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", reason);
    }

    wxString historyFile(const std::string& table) const
    {
        return stars + "/HH20240115 " + wxString::FromUTF8(table) + " - $0.05-$0.10 - USD No Limit Hold'em.txt";
    }

    // The panels over the table once the overlay covers it and shows `count` of them.
    std::vector<Panel> panelsOver(OverlayTest::XTable& table, const wxRect& rect, size_t count, int timeoutMs)
    {
        std::vector<Panel> panels;
        eventually(
            [&] {
                Window cover = 0;
                for (const Window window : table.hudWindows())
                    if (table.geometry(window).Contains(rect))
                        cover = window;
                if (!cover)
                    return false;
                panels = findPanels(screenshot(display, table.geometry(cover)), OverlayTest::XTable::colour);
                return panels.size() >= count;
            },
            timeoutMs);
        return panels;
    }

    // Processor time of the main program so far, in seconds.
    double processorSeconds() const
    {
        const std::string stat = readFile("/proc/" + std::to_string(run->pid()) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::vector<std::string> fields;
        std::string field;
        for (size_t i = close + 2; i <= stat.size(); ++i)
        {
            if (i == stat.size() || stat[i] == ' ')
            {
                fields.push_back(field);
                field.clear();
            }
            else
                field += stat[i];
        }
        // utime and stime are the 14th and 15th fields of the line, 12th and 13th after the name.
        if (fields.size() < 13)
            return 0;
        return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / sysconf(_SC_CLK_TCK);
    }

    std::string failure;
    std::string folder;
    std::string database;
    wxString user;
    wxString stars;
    wxString mainLog;
    wxString hudLog;
    Display* display = nullptr;
    std::unique_ptr<ProgramRun> run;
    Window main = 0;
};

// The time until the picture of the region differs from `before`; negative after 10 s.
double untilChanged(Display* display, const wxRect& region, const Shot& before,
                    std::chrono::steady_clock::time_point written)
{
    while (std::chrono::steady_clock::now() - written < std::chrono::seconds(10))
    {
        if (screenshot(display, region).pixels != before.pixels)
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return -1;
}

void BM_HandToHudPanel(benchmark::State& state)
{
    Session session(kStoredHands, "_road");
    if (!session.failure.empty())
    {
        state.SkipWithError(session.failure.c_str());
        return;
    }
    const wxRect tableRect(300, 150, 800, 600);
    OverlayTest::XTable table(tableRect, "Aludra - $0.05/$0.10 USD - No Limit Hold'em");
    const wxString history = session.historyFile(kTable);
    long long index = kStoredHands;
    auto nextHand = [&] {
        append(history, nineSeatHand(300000000000LL + index, index, 2024));
        ++index;
    };
    std::vector<Timed> timed;
    nextHand();
    // The panels come: the overlay over the table, one panel for each of the nine.
    const std::vector<Panel> panels = session.panelsOver(table, tableRect, 9, 60000);
    if (panels.size() < 9)
    {
        state.SkipWithError("the HUD's panels did not come over the table");
        return;
    }
    const wxRect watched = countLine(panels.front());

    std::vector<double> latencies;
    for (auto _ : state)
    {
        // Each hand starts from a HUD at rest: the panel has not changed for 300 ms, so
        // the previous hand's queries are done.
        Shot before = screenshot(session.display, watched);
        for (int settle = 0; settle < 30; ++settle)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const Shot now = screenshot(session.display, watched);
            if (now.pixels == before.pixels)
                break;
            before = now;
        }
        const auto written = std::chrono::steady_clock::now();
        nextHand();
        const double seconds = untilChanged(session.display, watched, before, written);
        if (seconds < 0)
        {
            state.SkipWithError("a hand did not change the panel within 10 s");
            break;
        }
        latencies.push_back(seconds);
        timed.push_back({std::to_string(300000000000LL + index - 1), microseconds(written),
                         microseconds(written) + static_cast<long long>(seconds * 1e6)});
        state.SetIterationTime(seconds);
    }
    stageCounters(state, timed, session.mainLog, session.hudLog);
    if (!latencies.empty())
    {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = 1000 * latencies[latencies.size() / 2];
        state.counters["p99_ms"] = 1000 * latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        state.counters["max_ms"] = 1000 * latencies.back();
    }
}
BENCHMARK(BM_HandToHudPanel)->Iterations(kTimedHands)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten tables, a hand every two seconds at each (one table after the other, 200 ms apart),
// for a minute. Each write's panel change is waited for on that table's first panel.
void BM_TenTablesForAMinute(benchmark::State& state)
{
    constexpr int kTables = 10;
    constexpr int kRounds = 30;
    Session session(0, "_ten");
    if (!session.failure.empty())
    {
        state.SkipWithError(session.failure.c_str());
        return;
    }
    std::vector<std::unique_ptr<OverlayTest::XTable>> tables;
    std::vector<wxRect> rects;
    std::vector<std::string> names;
    for (int t = 0; t < kTables; ++t)
    {
        const wxRect rect(10 + (t % 4) * 476, 10 + (t / 4) * 356, 466, 346);
        names.push_back(std::string("Table") + static_cast<char>('A' + t));
        rects.push_back(rect);
        tables.push_back(std::make_unique<OverlayTest::XTable>(
            rect, (names.back() + " - $0.05/$0.10 USD - No Limit Hold'em").c_str()));
    }
    long long index = 0;
    auto handAt = [&](int t) {
        append(session.historyFile(names[static_cast<size_t>(t)]),
               nineSeatHand(310000000000LL + index, index, 2024, names[static_cast<size_t>(t)]));
        ++index;
    };
    std::vector<wxRect> watched;
    for (int t = 0; t < kTables; ++t)
        handAt(t);
    for (int t = 0; t < kTables; ++t)
    {
        // The small tables' overlays reach over their neighbours: the panel watched is one
        // of the table's own, inside its window and clear of every other table's overlay.
        wxRect chosen;
        eventually(
            [&] {
                for (const Panel& panel : session.panelsOver(*tables[static_cast<size_t>(t)],
                                                             rects[static_cast<size_t>(t)], 1, 2000))
                {
                    const wxRect line = countLine(panel);
                    bool clear = rects[static_cast<size_t>(t)].Contains(line);
                    for (int other = 0; other < kTables && clear; ++other)
                    {
                        wxRect reach = rects[static_cast<size_t>(other)];
                        reach.Inflate(40, 40);
                        clear = other == t || !reach.Intersects(line);
                    }
                    if (clear)
                    {
                        chosen = line;
                        return true;
                    }
                }
                return false;
            },
            60000);
        if (chosen.IsEmpty())
        {
            const std::string why = "no HUD panel came over table " + names[static_cast<size_t>(t)];
            state.SkipWithError(why.c_str());
            return;
        }
        watched.push_back(chosen);
    }
    const long long before = ImportBenchSupport::storedCashHands(session.database);
    // The watcher: for each table with a write not yet shown, the picture before the write
    // and its time; it looks at every such table in turn until its panel changes.
    struct Pending
    {
        bool waiting = false;
        Shot before;
        std::chrono::steady_clock::time_point written;
        std::string number;
    };
    std::mutex lock;
    std::vector<Pending> pending(kTables);
    std::vector<double> latencies;
    std::vector<Timed> timed;
    // The changes later than 250 ms, by table.
    std::vector<int> lateAt(kTables, 0);
    int missed = 0;
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
        Display* own = vnxOpenOwnDisplay();
        while (!stop.load())
        {
            for (int t = 0; t < kTables; ++t)
            {
                Shot before;
                std::chrono::steady_clock::time_point written;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (!pending[static_cast<size_t>(t)].waiting)
                        continue;
                    before = pending[static_cast<size_t>(t)].before;
                    written = pending[static_cast<size_t>(t)].written;
                }
                if (screenshot(own, watched[static_cast<size_t>(t)]).pixels == before.pixels)
                    continue;
                const auto now = std::chrono::steady_clock::now();
                std::lock_guard<std::mutex> guard(lock);
                if (pending[static_cast<size_t>(t)].waiting && pending[static_cast<size_t>(t)].written == written)
                {
                    pending[static_cast<size_t>(t)].waiting = false;
                    latencies.push_back(std::chrono::duration<double>(now - written).count());
                    lateAt[static_cast<size_t>(t)] += latencies.back() > 0.250 ? 1 : 0;
                    timed.push_back({pending[static_cast<size_t>(t)].number, microseconds(written), microseconds(now)});
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        vnxCloseOwnDisplay(own);
    });
    double cores = 0;
    for (auto _ : state)
    {
        const double cpuBegin = session.processorSeconds();
        const auto began = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round)
            for (int t = 0; t < kTables; ++t)
            {
                std::this_thread::sleep_until(began + std::chrono::milliseconds(2000 * round + 200 * t));
                Pending next;
                next.waiting = true;
                next.before = screenshot(session.display, watched[static_cast<size_t>(t)]);
                {
                    std::lock_guard<std::mutex> guard(lock);
                    // The table's previous hand never showed within the two seconds.
                    missed += pending[static_cast<size_t>(t)].waiting ? 1 : 0;
                    next.written = std::chrono::steady_clock::now();
                    next.number = std::to_string(310000000000LL + index);
                    pending[static_cast<size_t>(t)] = next;
                }
                handAt(t);
            }
        // The last hands' changes.
        eventually(
            [&] {
                std::lock_guard<std::mutex> guard(lock);
                return std::none_of(pending.begin(), pending.end(), [](const Pending& p) { return p.waiting; });
            },
            2000);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        cores = (session.processorSeconds() - cpuBegin) / elapsed;
        state.SetIterationTime(elapsed);
    }
    stop = true;
    watcher.join();
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const Pending& p : pending)
            missed += p.waiting ? 1 : 0;
    }
    // Every hand stored, given the import a few seconds to finish.
    const long long expected = before + static_cast<long long>(kTables) * kRounds;
    eventually([&] { return ImportBenchSupport::storedCashHands(session.database) >= expected; }, 10000);
    state.counters["hands_written"] = static_cast<double>(kTables) * kRounds;
    state.counters["hands_stored"] =
        static_cast<double>(ImportBenchSupport::storedCashHands(session.database) - before);
    state.counters["main_cpu_cores"] = cores;
    state.counters["not_shown_within_2s"] = missed;
    if (!latencies.empty())
    {
        std::sort(latencies.begin(), latencies.end());
        state.counters["later_than_250ms"] = static_cast<double>(
            std::count_if(latencies.begin(), latencies.end(), [](double l) { return l > 0.250; }));
        state.counters["median_ms"] = 1000 * latencies[latencies.size() / 2];
        state.counters["max_ms"] = 1000 * latencies.back();
    }
    for (int t = 0; t < kTables; ++t)
        if (lateAt[static_cast<size_t>(t)] > 0)
            state.counters["later_than_250ms_at_" + names[static_cast<size_t>(t)]] = lateAt[static_cast<size_t>(t)];
    stageCounters(state, timed, session.mainLog, session.hudLog);
}
BENCHMARK(BM_TenTablesForAMinute)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The running program's import page on the Hold'em cash set of the manual import
// benchmark (the same corpus files, the same copies): "Get Hands From Disk" into an empty
// database, as a new user's first import. The time runs from the confirmed import to the
// run's summary line in the program's log, which the page shows as the run ends; hands a
// second are the stored hands over it, as the page's "Speed" counts them. Beside it the
// maintenance that follows the result ("Performing database maintenance..." to
// "Maintenance complete." in the status log). Needs the corpus (VN_CORPUS_DIR).
void BM_ImportPageGetHandsFromDisk(benchmark::State& state)
{
    char made[] = "/tmp/vn-import-page-bench.XXXXXX";
    if (!::mkdtemp(made))
    {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::string folder = made;
    struct Remove
    {
        std::string path;
        ~Remove()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remove{folder};
    ::chmod(folder.c_str(), 0755);
    const std::vector<wxString> files =
        ImportBenchSupport::writeCopies(ImportBenchSupport::corpusFiles(true), 50, folder + "/holdem");
    if (files.empty())
    {
        state.SkipWithError("no corpus (VN_CORPUS_DIR)");
        return;
    }
    Session session(0, "_page", folder + "/holdem");
    if (!session.failure.empty())
    {
        state.SkipWithError(session.failure.c_str());
        return;
    }
    double maintenance = -1;
    for (auto _ : state)
    {
        const std::string failed =
            getHandsFromDisk(session.display, session.run->pid(), session.main, session.user + "/import-page.ppm");
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            return;
        }
        const auto began = std::chrono::steady_clock::now();
        if (!eventually([&] { return lineOf(logLines(session.mainLog), "Import complete.") >= 0; }, 600000))
        {
            state.SkipWithError("the import did not end within ten minutes");
            return;
        }
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        if (eventually([&] { return lineOf(logLines(session.mainLog), "Maintenance complete.") >= 0; }, 120000))
            maintenance = std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();
    }
    const long long stored = ImportBenchSupport::storedCashHands(session.database);
    state.counters["hands"] = static_cast<double>(stored);
    state.counters["hands/s"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
    state.counters["maintenance s"] = maintenance;
}
BENCHMARK(BM_ImportPageGetHandsFromDisk)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
