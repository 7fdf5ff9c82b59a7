// The opponent-model store: range lookups, and loading models from their XML and from
// their compiled copies. Run from a Release build:
//   build-release/Bench/OppModelBench
#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Icm/ICMAnalysis.h"
#include "Icm/OppModel.h"
#include "Ranges/RangeModelManager.h"

namespace
{
// These serve both as model names for getRange and as file names, without extension, in the data
// folder, so they must match both.
const char* const kShipped[] = {"Very Tight", "Tight", "Average", "Loose", "Very Loose"};

// The program's data folder is the source tree's; the user folder a temporary one.
struct Setup
{
    // Declared first, so wxWidgets is initialized before the string member and the constructor
    // body, and shut down after the string is destroyed.
    wxInitializer wx;
    wxString user;
    Setup()
    {
        // CreateTempFileName creates an empty file to reserve a unique name. The file is removed
        // so that a folder can take the same path.
        user = wxFileName::CreateTempFileName("vn-oppbench");
        wxRemoveFile(user);
        vnMkPath(user);
        Options::setUserDirectory(user);
        Options::setAppDirectory(VN_SOURCE_DIR);
        // Answers every message dialog with OK at once; nobody is there to click, and a waiting
        // dialog would stall the run.
        CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return wxOK; });
        RangeModelManager::g_inst.init();
        // Called for its effect: whatever the first use of the store costs is paid here and not
        // inside a timed loop.
        wdICMOppModel::inst();
    }
};

Setup& setup()
{
    // Built by the first caller and shared by the later ones, so the folders are set once per
    // process.
    static Setup s;
    return s;
}

void BM_GetRange(benchmark::State& state)
{
    setup();
    const wdICMOppModel& store = wdICMOppModel::inst();
    // Converted to wxString ahead of the loop, so that the conversion is not part of the measured
    // lookup.
    const wxString names[5] = {kShipped[0], kShipped[1], kShipped[2], kShipped[3], kShipped[4]};
    int i = 0;
    double sum = 0;
    for (auto _ : state)
    {
        // The remainders cycle the arguments at different lengths: 2 to 9 players, positions 0 to
        // 9, actions 0 to 5, five models, and a fifth argument from 0.5 to 28.5 in steps of 0.5.
        // At i = 13 that is 7 players, position 3, action 1, "Loose" and 7.0.
        const int players = 2 + i % 8;
        const int position = i % 10;
        const auto action = static_cast<wdICMOppModel::action_e>(i % 6);
        sum += store.getRange(names[i % 5], players, position, action, 0.5 + (i % 57) * 0.5, nullptr, nullptr);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetRange);

// Loads 20 models (the five shipped ones four times) from copies in a folder of their own.
void loadTwenty(benchmark::State& state, bool compiled)
{
    setup();
    wdICMOppModel& store = wdICMOppModel::inst();
    const wxString folder = setup().user + "/bench/";
    vnMkPath(folder);
    // Each copy gets a file name of its own, such as "Tight 2.xml", with its compiled copy beside
    // it. Both are written in either mode; the XML mode deletes the compiled one later.
    for (int copy = 0; copy < 4; ++copy)
        for (const char* name : kShipped)
        {
            const wxString target = folder + wxString::Format("%s %d.xml", name, copy);
            vnCopyFile(Options::getDataDirectory() + "/ICM/OpponentModels/" + name + ".xml", target, true);
            vnCopyFile(Options::getDataDirectory() + "/ICM/OpponentModels/" + name + ".vn4",
                       wdICMOppModel::compiledPath(target), true);
        }
    for (auto _ : state)
    {
        for (int copy = 0; copy < 4; ++copy)
            for (const char* name : kShipped)
            {
                const wxString target = folder + wxString::Format("%s %d.xml", name, copy);
                // Deleted before each load and not just once, so an XML load finds no compiled
                // copy even if an earlier load wrote one. The timer is stopped so the deletion
                // does not count.
                if (!compiled)
                {
                    state.PauseTiming();
                    wxRemoveFile(wdICMOppModel::compiledPath(target));
                    state.ResumeTiming();
                }
                store.loadFullPath(target);
                // The name is the file name without its extension, "Tight 2" for "Tight 2.xml".
                // Removing the model lets the next pass load it afresh; the removal is part of the
                // measured time.
                store.removeModel(wxFileName(target).GetName());
            }
    }
    // A pass loads 4 * 5 = 20 models, so the reported rate is per model.
    state.SetItemsProcessed(state.iterations() * 20);
}

void BM_LoadXml(benchmark::State& state)
{
    loadTwenty(state, false);
}
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);

void BM_LoadCompiled(benchmark::State& state)
{
    loadTwenty(state, true);
}
BENCHMARK(BM_LoadCompiled)->Unit(benchmark::kMillisecond);

// The push tree of a nine-handed spot, the hero first to act, with 3 or 9 prizes; a
// second tree on the same analysis (one range changed) counts what the cache saves.
void BM_PushTreeNineHanded(benchmark::State& state)
{
    setup();
    const int prizeCount = static_cast<int>(state.range(0));
    int calculations = 0, hits = 0, again = 0;
    for (auto _ : state)
    {
        // A new analysis in each pass, so no results are carried over from the one before.
        // Building the spot is timed together with the first tree.
        ICMAnalysis a;
        const int positions[9] = {7, 6, 5, 4, 3, 2, 1, 0, 9};
        for (int i = 0; i < 9; ++i)
        {
            ICMSpotPlayer p;
            p.seat = i + 1;
            p.name = wxString::Format("P%d", i);
            p.stack = 1500 + 100 * i;
            p.faceDown = i != 0;
            HandHistoryDatabase::player_info h;
            h.name = p.name;
            h.seat = i + 1;
            h.position = i == 8 ? 8 : positions[i];
            // The blinds are recorded twice, in the hand's player and as the spot player's bet,
            // and are taken off the stack: here 2200 - 50 = 2150, for the next player 2300 - 100 =
            // 2200.
            if (i == 7)
            {
                h.position = 9;
                h.blind_type = 1;
                h.blinds_posted = 50;
                p.bet = 50;
                p.stack -= 50;
            }
            if (i == 8)
            {
                h.blind_type = 2;
                h.blinds_posted = 100;
                p.bet = 100;
                p.stack -= 100;
            }
            h.is_hero = i == 0;
            if (i == 0)
            {
                p.holeCards.add("Ah");
                p.holeCards.add("Jd");
            }
            a.spot().players.add(p);
            a.spot().hand.players.add(h);
        }
        a.spot().bigBlind = 100;
        a.spot().activeSeat = 1;
        // Runs after the players, blinds and active seat are in place, since it takes no arguments
        // and has only the analysis to work from.
        a.initPlayers();
        const double split9[9] = {30, 20, 14, 10, 8, 6.5, 5, 3.5, 3};
        const double split3[3] = {50, 30, 20};
        // Any count other than 3 reads the nine-way split, so it must not exceed 9. Both splits
        // add up to 100, the prize pool set below.
        for (int i = 0; i < prizeCount; ++i)
            a.prizes().prizes.add(prizeCount == 3 ? split3[i] : split9[i]);
        a.prizes().prizePool = 100;
        ICMAnalysis::icm_tree_info info;
        info.heroAction = HERO_PUSH;
        // Index 0 is the hero, who was added first; the hero is both opener and actor.
        info.openerIdx = info.actorIdx = 0;
        Array<ICMResultNode> rows = a.icmBuildTree(info);
        benchmark::DoNotOptimize(rows.getCount());
        // Both counters are read before the second tree, which would add to them.
        calculations = a.equityCalculations;
        hits = a.equityCacheHits;
        state.PauseTiming();
        a.setOppModel(3, "Loose");
        const int before = a.equityCalculations;
        a.icmBuildTree(info);
        // equityCalculations is a running total, so the cost of the second tree is the difference
        // from its value just before.
        again = a.equityCalculations - before;
        state.ResumeTiming();
    }
    state.counters["equity_calcs"] = calculations;
    state.counters["cache_hits"] = hits;
    state.counters["calcs_after_one_change"] = again;
}
BENCHMARK(BM_PushTreeNineHanded)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
} // namespace
