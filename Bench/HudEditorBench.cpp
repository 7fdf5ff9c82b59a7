// The HUD profile editor over the built-in profiles and 50 user profiles of 12 groups of
// 8 items each, in a user folder of its own: the window built and shown with its first
// profile, one profile switch (the pages written back and the next profile loaded on all
// three pages), and Apply with a change (the layout file written and the live layout
// manager reloaded). Needs a display.
#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "BenchToolkit.h"
#include "Core/FontManager.h"
#include "Core/Settings/Options.h"
#include "Gui/HudEditor/hepPlayerGroups.h"
#include "Gui/HudEditor/wfHudEditor.h"
#include "Hud/LayoutManager.h"
#include "Hud/ProfileManager.h"

namespace
{
// The user folder with its profiles, made once per program.
bool prepareProfiles()
{
    static const bool ready = [] {
        const wxString folder = wxFileName::CreateTempFileName("vnhudbench");
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        Options::setUserDirectory(folder);
        Options::setAppDirectory(VN_SOURCE_DIR);
        ProfileManager::sm_inst.load();
        LayoutManager* live = LayoutManager::inst();
        live->load(false);
        const wxFont font = FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva");
        wxString error;
        for (int p = 0; p < 50; ++p)
        {
            const wxString profile = wxString::Format("Cash - User %02d", p);
            live->addProfile(profile, error);
            for (int g = 0; g < 12; ++g)
            {
                const wxString group = wxString::Format("Group %d", g);
                live->addGroup(profile, group, LayoutManager::GROUP_NORMAL, wxString(), *wxWHITE, 0,
                               g < 9 ? LayoutManager::SHOW_EVERYONE : LayoutManager::SHOW_POPUP, wxString(),
                               wxString(), true, *wxBLACK, 0, 0, wxString(), 0);
                for (int i = 0; i < 8; ++i)
                    live->addGroupItem(profile, group, wxString::Format("_TXT:Item %d", i),
                                       LayoutManager::ITEM_TEXT, font, *wxWHITE, *wxBLACK, 0, wxString(), wxColour(),
                                       wxString(), wxColour(), 0, wxString(), LayoutManager::TIMES_OPPS_NONE, 0, 0,
                                       true, LayoutManager::POSITION_ALL, 1, Array<LayoutManager::cond_fmt>(),
                                       LayoutManager::HAS_POSITION_NA, LayoutManager::BETS_IN_POT_ANY);
            }
        }
        return live->save(error);
    }();
    return ready;
}

bool start(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return false;
    }
    if (!prepareProfiles())
    {
        state.SkipWithError("the profiles could not be stored");
        return false;
    }
    return true;
}

void closeEditor()
{
    if (g_hudEditor)
    {
        g_hudEditor->Destroy();
        wxYield();
    }
}

void BM_HudEditorShow(benchmark::State& state)
{
    if (!start(state))
        return;
    for (auto _ : state)
    {
        wfHudEditor::show();
        wxYield();
        state.PauseTiming();
        closeEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HudEditorShow)->Unit(benchmark::kMillisecond);

void BM_HudEditorSwitch(benchmark::State& state)
{
    if (!start(state))
        return;
    wfHudEditor::show();
    wxYield();
    bool first = true;
    for (auto _ : state)
    {
        g_hudEditor->populateCombo(true, first ? "Cash - User 10" : "Cash - User 11");
        first = !first;
    }
    closeEditor();
}
BENCHMARK(BM_HudEditorSwitch)->Unit(benchmark::kMillisecond);

void BM_HudEditorApply(benchmark::State& state)
{
    if (!start(state))
        return;
    wfHudEditor::show();
    wxYield();
    g_hudEditor->populateCombo(true, "Cash - User 20");
    for (auto _ : state)
    {
        hepPlayerGroups::m_needsSave = true;
        if (!g_hudEditor->save())
            state.SkipWithError("the save failed");
    }
    closeEditor();
}
BENCHMARK(BM_HudEditorApply)->Unit(benchmark::kMillisecond);
} // namespace
