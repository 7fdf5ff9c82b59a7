// HUD profiles and layouts.
//   HudLayoutLoadProfile: loadProfile of a cash profile of the usual shape (a panel of
//     twelve statistics with a note editor and a line, the hero's panel, table averages
//     and a popup of twenty statistics) for a 9-seat table, with the shipped statistic
//     catalogue; the HUD manager runs, its commands are queued on the channel and a forked
//     child drains them as the HUD program would; the queries are built, not run.
//   HudLayoutFileLoad / HudLayoutFileSave: load and save of a layout file of 100 profiles
//     of 7 groups with 20 layouts each; the argument is the number of items per profile.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "Core/FontManager.h"
#include "Core/Settings/Options.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "Hud/HudIpcServer.h"
#include "Hud/HudManager.h"
#include "Hud/LayoutManager.h"
#include "Peer/HudPeerReader.h"

namespace
{
// Builds layout data in memory or on disk, then times LayoutManager working on it. Each benchmark
// makes its own temporary user and application folders and points the global Options at them
// before a manager loads, since load and save find their files through that shared state. The
// profile benchmark also starts the HUD manager and forks a reader for its pipe, while the file
// benchmarks write one large layout file and then load or save it. Setup and object lifetimes are
// kept outside the timed parts, and the folders are removed at the end.
const wxString kProfile = "Cash - Default";

std::string folderName()
{
    // A writable array, because mkdtemp replaces the X characters in place; the result points into
    // it and is copied into the returned string before the array goes.
    char pattern[] = "/tmp/vnbench-layout-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

void removeFolder(const std::string& path)
{
    const std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return;
}

// The HUD program's reading side, in a child: takes everything off the pipe until the
// shutdown command.
[[noreturn]] void drain()
{
    vnxPipe commands;
    // The pipe may not exist yet when the child starts, so opening is retried up to 2000 times
    // with a 1 ms sleep, about two seconds or a little more.
    for (int i = 0; i < 2000 && !commands.Open(HudIpcServer::sendPipeName, HudManager::protocolVersion); ++i)
        usleep(1000);
    std::vector<uint8_t> batch;
    HudCommand command;
    for (;;)
    {
        // The callback returns false for the shutdown command, which ends the reading. The child
        // leaves by _exit so that the exit handlers and static destructors it inherited from the
        // parent do not run a second time.
        if (!readBatch(commands, batch, command, [](const HudCommand& c) { return c.type() != HUD_CMD_GUI_SIGNAL; }))
            _exit(0);
        commands.Wait();
    }
}

// Adds a group to kProfile, which must exist already. The title and popup text depends on the show
// type: of the groups built below, just "Main" gets it, and it names the "Popup" group.
void addGroup(LayoutManager& m, const wxString& group, LayoutManager::show_type_e show)
{
    m.addGroup(kProfile, group, LayoutManager::GROUP_NORMAL, "/", wxColour(128, 128, 128), 1, show,
               show == LayoutManager::SHOW_EVERYONE_BUT_HERO ? "TTL:Stats\tPOP:Popup\n" : "", wxString(), false,
               wxColour(0, 0, 0), 20, 0, wxString(), 0);
}

void addItem(LayoutManager& m, const wxString& group, const wxString& name, LayoutManager::group_item_type_e type,
             const wxString& popup = wxString())
{
    Array<LayoutManager::cond_fmt> ranges;
    // The two colour ranges meet at 20: red from 0 to 20, green from 20 to 100. Special and text
    // items are given them too.
    ranges.add({0, 20, wxColour(255, 0, 0)});
    ranges.add({20, 100, wxColour(0, 255, 0)});
    m.addGroupItem(kProfile, group, name, type, FontManager::inst().getFont(10, 70, 90, 700, false, "Geneva"),
                   wxColour(255, 255, 255), wxColour(0, 0, 0), 1, wxString(), wxNullColour, wxString(), wxNullColour,
                   0, popup, LayoutManager::TIMES_OPPS_NONE, 0, 0, true, LayoutManager::POSITION_ALL, 1, ranges,
                   LayoutManager::HAS_POSITION_NA, LayoutManager::BETS_IN_POT_ANY);
}

// Fills the manager with a fixed profile of 47 items: 17 in "Main", 4 in "Hero", 2 in "Table" and
// 24 in "Popup", line breaks included. Changing the lists changes the load being measured.
void buildCashProfile(LayoutManager& m)
{
    // Drops a profile of this name that the load may have brought in, so that the items below are
    // not added to existing ones.
    m.removeProfile(kProfile, true);
    wxString error;
    m.addProfile(kProfile, error);
    const char* main[] = {"VPIP", "PFR", "3Bet Preflop", "Hands", "Att To Steal", "Fold to Steal",
                          "CBet Flop", "Fold to F CBet", "Flop AF", "Fold to PF 3Bet", "Call PF 3Bet", "Bet Flop"};
    addGroup(m, "Main", LayoutManager::SHOW_EVERYONE_BUT_HERO);
    for (int i = 0; i < 12; ++i)
    {
        addItem(m, "Main", main[i], LayoutManager::ITEM_STAT, i == 0 ? "Popup" : "");
        // Breaks the line after indexes 3, 7 and 11, giving three rows of four statistics.
        if (i % 4 == 3)
            addItem(m, "Main", "New Line", LayoutManager::ITEM_SPECIAL);
    }
    addItem(m, "Main", "Horizontal Line", LayoutManager::ITEM_SPECIAL);
    addItem(m, "Main", "Note Editor", LayoutManager::ITEM_SPECIAL);
    addGroup(m, "Hero", LayoutManager::SHOW_HERO_ONLY);
    for (const char* stat : {"VPIP", "PFR", "3Bet Preflop", "Hands"})
        addItem(m, "Hero", stat, LayoutManager::ITEM_STAT);
    addGroup(m, "Table", LayoutManager::SHOW_TABLE_AVERAGES);
    addItem(m, "Table", "_TXT:Table", LayoutManager::ITEM_TEXT);
    addItem(m, "Table", "VPIP", LayoutManager::ITEM_STAT);
    addGroup(m, "Popup", LayoutManager::SHOW_POPUP);
    const char* popup[] = {"VPIP", "PFR", "VPIP SB", "Preflop Limp", "Raise First In", "3Bet Preflop",
                           "4Bet Preflop", "Fold to PF 3Bet", "Call PF 3Bet", "Cold Call 2Bet PF",
                           "Att To Steal", "Fold to Steal", "Call Steal", "3Bet Steal", "Bet Flop",
                           "CBet Flop", "Fold to F CBet", "Check Raise Flop", "CBet Turn", "Fold to T CBet"};
    for (int i = 0; i < 20; ++i)
    {
        addItem(m, "Popup", popup[i], LayoutManager::ITEM_STAT);
        if (i % 5 == 4)
            addItem(m, "Popup", "New Line", LayoutManager::ITEM_SPECIAL);
    }
}

// Seat centres run from x = 80 to x = 640 in steps of 70, alternating between y = 440 and y = 100,
// so seat 0 is at (80, 440) and seat 1 at (150, 100), all inside the 792 x 546 reference size.
TableManager::table_detail nineSeats()
{
    TableManager::table_detail table;
    table.layout_names.add("PokerStars - 9 max - Default - Cash");
    table.reference_size = wxSize(792, 546);
    table.table_type = "Cash";
    for (int i = 0; i < 9; ++i)
        table.center_points.add(wxPoint(80 + 70 * i, i % 2 ? 100 : 440));
    return table;
}

void HudLayoutLoadProfile(benchmark::State& state)
{
    wxInitializer toolkit;
    const std::string user = folderName();
    const std::string app = folderName();
    Options::setUserDirectory(wxString::FromUTF8(user));
    Options::setAppDirectory(wxString::FromUTF8(app));
    wxMkdir(wxString::FromUTF8(app) + "/Data");
    // Links the shipped catalogue folders into the temporary application folder. Removing that
    // folder later deletes the links, not the source tree behind them, as rm does not follow them.
    for (const char* folder : {"Stats", "Reports"})
        symlink((std::string(VN_SOURCE_DIR) + "/Data/" + folder).c_str(), (app + "/Data/" + folder).c_str());
    const std::string suffix = "layoutbench" + std::to_string(getpid());
    // Set before the HUD manager starts and before the fork, so that both processes use the same
    // channel name; the process id keeps it apart from other runs.
    setenv(vnxPipe::channelVariable, suffix.c_str(), 1);

    LayoutManager manager;
    manager.load(false);
    buildCashProfile(manager);
    HudManager::startup();
    // The instance appears some time after startup returns, so this polls until it is there.
    while (!HudManager::inst())
        usleep(1000);
    usleep(200000);
    const pid_t child = fork();
    if (child == 0)
        drain();

    TableManager::table_detail table = nineSeats();
    wxString error;
    size_t items = 0;
    for (auto _ : state)
    {
        // The inner block lets data be constructed and destroyed with the timer paused, leaving
        // loadProfile and the small item count in the timing. The timer must run again before the
        // iteration ends.
        state.PauseTiming();
        {
            LayoutManager::profile_data data;
            state.ResumeTiming();
            if (!manager.loadProfile(2, table, kProfile, data, 0, error))
                state.SkipWithError("loadProfile failed");
            items = size_t(data.m_items.getCount() + data.m_cards.getCount());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["items"] = double(items);
    HudManager::shutdown(false);
    // Ends the reader even if it has not left by itself. An exited child keeps its process id
    // until waitpid, so the signal cannot reach another process.
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    Options::setUserDirectory(wxString());
    removeFolder(user);
    removeFolder(app);
}
BENCHMARK(HudLayoutLoadProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A layout file of 100 profiles, 7 groups each, the items spread over the groups, and
// 20 layouts per profile with a position per seat of 9 for every group.
void writeLargeFile(int itemsPerProfile)
{
    LayoutManager manager;
    manager.load(false);
    const wxFont font = FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva");
    Array<LayoutManager::cond_fmt> ranges;
    ranges.add({0, 20, wxColour(255, 0, 0)});
    wxString error;
    for (int p = 0; p < 100; ++p)
    {
        const wxString profile = wxString::Format("Cash - Profile %d", p);
        manager.addProfile(profile, error);
        for (int g = 0; g < 7; ++g)
        {
            const wxString group = wxString::Format("Group %d", g);
            manager.addGroup(profile, group, LayoutManager::GROUP_NORMAL, "/", wxColour(1, 2, 3), 1,
                             LayoutManager::SHOW_EVERYONE, "TTL:Stats\tPOP:Popup\n", wxString(), true,
                             wxColour(0, 0, 0), 10, 0, wxString(), 0);
            // Deals the items out in turn: with 100 items, groups 0 and 1 get 15 and the other
            // five get 14; with 700, each gets 100.
            for (int i = g; i < itemsPerProfile; i += 7)
                manager.addGroupItem(profile, group, wxString::Format("Stat %d", i), LayoutManager::ITEM_STAT, font,
                                     wxColour(255, 255, 255), wxNullColour, 1, "[", wxNullColour, "]", wxNullColour,
                                     0, wxString(), LayoutManager::TIMES_OPPS_NONE, 0, 0, true,
                                     LayoutManager::POSITION_ALL, 1, ranges, LayoutManager::HAS_POSITION_NA,
                                     LayoutManager::BETS_IN_POT_ANY);
        }
        Array<wxRealPoint> seats;
        for (int s = 0; s < 9; ++s)
            seats.add(wxRealPoint(s * 0.1 - 0.5, 0.25));
        for (int l = 0; l < 20; ++l)
        {
            const wxString key = wxString::Format("Site %d - 9 max", l);
            // The names must match the groups added above. All groups and the cards share the same
            // nine positions, with x from -0.5 to 0.3.
            for (int g = 0; g < 7; ++g)
                manager.addGroupLocations(profile, key, wxString::Format("Group %d", g), seats);
            manager.setCardLocations(profile, key, seats);
        }
    }
    manager.save(error);
}

// Holds the temporary folders for one benchmark run; it must be created before writeLargeFile and
// outlive the managers' file access.
struct FileFolders
{
    FileFolders()
    {
        Options::setUserDirectory(wxString::FromUTF8(user));
        Options::setAppDirectory(wxString::FromUTF8(app));
    }
    ~FileFolders()
    {
        Options::setUserDirectory(wxString());
        removeFolder(user);
        removeFolder(app);
    }
    // Member initialisers run before the constructor body, so both folders exist when Options
    // receives their paths.
    std::string user = folderName();
    std::string app = folderName();
};

void HudLayoutFileLoad(benchmark::State& state)
{
    // Declared before the folders and so destroyed after them, which keeps the toolkit up during
    // their cleanup.
    wxInitializer toolkit;
    FileFolders folders;
    writeLargeFile(int(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new manager for each iteration, so that every load starts from an empty one; making
        // and destroying it is not timed.
        auto manager = std::make_unique<LayoutManager>();
        state.ResumeTiming();
        if (!manager->load(false))
            state.SkipWithError("load failed");
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(wxFileName::GetSize(LayoutManager::layoutFilePath()).GetValue());
}

void HudLayoutFileSave(benchmark::State& state)
{
    wxInitializer toolkit;
    FileFolders folders;
    writeLargeFile(int(state.range(0)));
    LayoutManager manager;
    // Loaded once, untimed; the iterations then write the same unchanged profiles again and again.
    manager.load(false);
    wxString error;
    for (auto _ : state)
        if (!manager.save(error))
            state.SkipWithError("save failed");
}
// With 100 profiles, the arguments give files of 10,000 and 70,000 items. Wall-clock time is used,
// so waiting for the disk counts.
BENCHMARK(HudLayoutFileLoad)->Arg(100)->Arg(700)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HudLayoutFileSave)->Arg(100)->Arg(700)->Unit(benchmark::kMillisecond)->UseRealTime();
}
