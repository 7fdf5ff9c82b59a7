// HUD profile selection.
//   HudProfileDetect: detectProfile of a cash table against 200 rules of every criterion
//     mix (sites, games, limits, seats, players, speeds, many of them ANY), with the log
//     off, as the table controller asks on every change of a table's player count.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Hud/ProfileManager.h"

namespace
{
void HudProfileDetect(benchmark::State& state)
{
    // An empty user folder of its own: the first load finds no rules file.
    char pattern[] = "/tmp/vnbench-profiles-XXXXXX";
    const char* folder = mkdtemp(pattern);
    Options::setUserDirectory(folder ? folder : "/tmp");
    ProfileManager manager;
    manager.load();
    Array<ProfileManager::HudProfile> rules;
    for (int i = 0; i < 200; ++i)
    {
        ProfileManager::HudProfile rule;
        rule.m_site = i % 7 == 0 ? 0 : i % 5;
        rule.m_game = i % 4;
        rule.m_limit = (i / 4) % 4;
        rule.m_seats = (i / 3) % 6;
        rule.m_players = (i / 2) % 4;
        rule.m_speed = i % 3;
        rule.m_profile = wxString::Format("Cash - Rule %d", i);
        rules.add(rule);
    }
    // The rules are handed over as the options dialog does.
    manager.setCashProfiles(rules);
    manager.setTrnyProfiles(rules);
    const wxString type = "Cash", game = "Holdem", limit = "NL";
    int players = 0;
    for (auto _ : state)
    {
        players = players % 9 + 1;
        benchmark::DoNotOptimize(manager.detectProfile(type, 2, game, limit, 9, players, false));
    }
    state.SetItemsProcessed(state.iterations());
    Options::setUserDirectory(wxString());
    if (folder)
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(HudProfileDetect)->Iterations(100000);
} // namespace
