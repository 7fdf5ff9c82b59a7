// The road of one hand with the real programs, timed: Velvane4 on a database of 100,000
// stored hands of a 9-seat table, automatic import started from its import page, its
// VelvaneHud4 over the table window of an X client of the benchmark's own; each iteration
// appends one hand of that table to the watched history file and waits until the HUD's
// panel over the table shows the change on the screen. The figure is the time from the
// write to the changed pixels: it holds the HUD program's applied update and the next
// frame of its 33 ms drawing timer. Reported as the median and the 99th percentile over
// the hands. Needs the test server and display (vn_test_env_start,
// Tests/Support/test-env.sh) and the built programs; skipped without them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchServer.h"
#include "EndToEnd/ProgramRoad.h"
#include "HudApp/OverlayTestSupport.h"
#include "ImportBenchSupport.h"
#include "Sites/ProgramSites.h"

namespace
{
namespace fs = std::filesystem;
using namespace ProgramRoad;

constexpr long long kStoredHands = 100000;
constexpr int kTimedHands = 300;
const char* const kTable = "Aludra";

// A hand of the 9-seat table: P1 on the button, P2 and P3 in the blinds; one of seats 4
// to 9 raises and the others fold. Hand `index` is a minute after the one before.
std::string nineSeatHand(long long number, long long index, int year)
{
    const long long minutes = index;
    char when[64];
    std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d:%02d", year + static_cast<int>(minutes / (1440 * 336)),
                  static_cast<int>(1 + (minutes / (1440 * 28)) % 12), static_cast<int>(1 + (minutes / 1440) % 28),
                  static_cast<int>((minutes % 1440) / 60), static_cast<int>(minutes % 60), 0);
    const int raiser = 4 + static_cast<int>(index % 6);
    auto name = [](int seat) { return "P" + std::to_string(seat); };
    std::string text = "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10 USD) - " +
                       when + " ET\nTable '" + kTable + "' 9-max Seat #1 is the button\n";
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
bool storedDatabase(const std::string& database, const std::string& folder, std::string& reason)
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
    for (long long first = 0; first < kStoredHands; first += perFile)
    {
        const std::string path = folder + "/stored/HH" + std::to_string(first) + ".txt";
        std::ofstream out(path, std::ios::binary);
        for (long long i = first; i < first + perFile; ++i)
            out << nineSeatHand(300000000000LL + i, i, 2020);
        files.push_back(wxString::FromUTF8(path));
    }
    if (!ImportBenchSupport::importFiles(files))
    {
        reason = "the manual import did not start";
        return false;
    }
    const long long stored = ImportBenchSupport::storedCashHands(database);
    if (stored != kStoredHands)
    {
        reason = "stored " + std::to_string(stored) + " of " + std::to_string(kStoredHands) + " hands";
        return false;
    }
    ConnectionManager::inst()->clearConnections(true);
    Options::setUserDirectory(wxString());
    return true;
}

// The rows of the picture that hold the first line of a player's panel (name and hands
// count), as a rectangle of the screen.
wxRect countLine(const Panel& panel)
{
    return wxRect(panel.secondLine.x, panel.hands.y - 2, 300, panel.hands.height + 4);
}

void BM_HandToHudPanel(benchmark::State& state)
{
    if (DatabaseBenchServer::env("VN_TEST_PGPORT").empty() || DatabaseBenchServer::env("DISPLAY").empty())
    {
        state.SkipWithError("needs the test server and display (vn_test_env_start)");
        return;
    }
    const wxString build = DatabaseBenchServer::buildFolder();
    if (!wxFileExists(build + "/Velvane4") || !wxFileExists(build + "/VelvaneHud4"))
    {
        state.SkipWithError("the programs are not built");
        return;
    }
    char made[] = "/tmp/vn-end-to-end-bench.XXXXXX";
    if (!::mkdtemp(made))
    {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::string folder = made;
    ::chmod(folder.c_str(), 0755);
    struct Cleanup
    {
        std::string folder;
        std::string database;
        ~Cleanup()
        {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            std::string reason;
            ConnectionManager::inst()->clearConnections(true);
            DatabaseBenchServer::adminStatement("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)", reason);
        }
    } cleanup{folder, DatabaseBenchServer::databaseName() + "_road"};
    std::string reason;
    if (!storedDatabase(cleanup.database, folder, reason))
    {
        state.SkipWithError(reason.c_str());
        return;
    }

    const wxString user = wxString::FromUTF8(folder + "/user");
    const wxString stars = wxString::FromUTF8(folder + "/stars");
    fs::create_directories(folder + "/user");
    fs::create_directories(folder + "/stars");
    const wxString app = makeApplicationFolder(user, build);
    const std::string host =
        DatabaseBenchServer::env("VN_TEST_PGHOST").empty() ? "/tmp" : DatabaseBenchServer::env("VN_TEST_PGHOST");
    writeUserSettings(user, {wxString::FromUTF8(cleanup.database), wxString::FromUTF8(host),
                             std::atoi(DatabaseBenchServer::env("VN_TEST_PGPORT").c_str()),
                             wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGUSER")),
                             wxString::FromUTF8(DatabaseBenchServer::env("VN_TEST_PGPASSWORD")), stars});
    const wxString mainLog = user + "/Logs/Velvane4.log";
    const wxString history = stars + "/HH20240115 " + kTable + " - $0.05-$0.10 - USD No Limit Hold'em.txt";

    Display* display = XOpenDisplay(nullptr);
    ProgramRun run(user, app);
    Window main = 0;
    if (!display || !eventually([&] { return (main = windowOf(display, run.pid(), kMainTitle)) != 0; }, 60000) ||
        !eventually([&] { return lineOf(logLines(mainLog), "Initializing Main Window") >= 0; }, 10000))
    {
        state.SkipWithError("the main window did not open");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (!clickGetHandsWhilePlaying(display, main, mainLog, user + "/main.ppm"))
    {
        state.SkipWithError("Get Hands While Playing was not clicked");
        return;
    }
    const wxRect tableRect(300, 150, 800, 600);
    OverlayTest::XTable table(tableRect, "Aludra - $0.05/$0.10 USD - No Limit Hold'em");
    long long index = kStoredHands;
    auto nextHand = [&] {
        append(history, nineSeatHand(300000000000LL + index, index, 2024));
        ++index;
    };
    nextHand();
    // The panels come: the overlay over the table, one panel for each of the nine.
    Window cover = 0;
    std::vector<Panel> panels;
    const bool shown = eventually(
        [&] {
            for (const Window window : table.hudWindows())
                if (table.geometry(window).Contains(tableRect))
                    cover = window;
            if (!cover)
                return false;
            panels = findPanels(screenshot(display, table.geometry(cover)));
            return panels.size() >= 9;
        },
        60000);
    if (!shown)
    {
        state.SkipWithError("the HUD's panels did not come over the table");
        return;
    }
    const wxRect watched = countLine(panels.front());

    std::vector<double> latencies;
    for (auto _ : state)
    {
        // Each hand starts from a HUD at rest: the previous hand's queries are done.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Shot before = screenshot(display, watched);
        const auto written = std::chrono::steady_clock::now();
        nextHand();
        bool changed = false;
        while (!changed && std::chrono::steady_clock::now() - written < std::chrono::seconds(10))
        {
            changed = screenshot(display, watched).pixels != before.pixels;
            if (!changed)
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count();
        if (!changed)
        {
            state.SkipWithError("a hand did not change the panel within 10 s");
            break;
        }
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (!latencies.empty())
    {
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = 1000 * latencies[latencies.size() / 2];
        state.counters["p99_ms"] = 1000 * latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        state.counters["max_ms"] = 1000 * latencies.back();
    }
    closeBox(display, main);
    if (const Window asked = eventually([&] { return windowOf(display, run.pid(), "Importing") != 0; }, 10000)
                                 ? windowOf(display, run.pid(), "Importing")
                                 : 0)
    {
        xdotool({"mousemove", "--window", std::to_string(asked), "20", "20"});
        xdotool({"key", "Return"});
    }
    run.wait(60000);
    XCloseDisplay(display);
}
BENCHMARK(BM_HandToHudPanel)->Iterations(kTimedHands)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
