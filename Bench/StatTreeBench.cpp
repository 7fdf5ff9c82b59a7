// The statistic tree's rebuild: "Cash Player" of the shipped catalogue, a synthetic
// section of 3,000 statistics in 100 nested categories, and three typed characters
// followed by the end of the search delay (the "rebuilds" counter says how many rebuilds
// they caused). The tree lives in a shown frame, so every rebuild is what the program
// does on screen. Needs a display (DISPLAY); skipped without one.
#include "BenchToolkit.h"

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnTextCtrl.h"

namespace
{
const wxString kSection = "Cash Player";

// The search delay's timer, fired by the benchmark instead of the clock.
class DrivenTimer : public wxTimer
{
public:
    bool Start(int, bool) override
    {
        running = true;
        return true;
    }
    void Stop() override { running = false; }
    void fire()
    {
        running = false;
        Notify();
    }
    bool running = false;
};

// The folders the catalogue is read from: the shipped data of the source tree and a
// user folder of the benchmark's own, so that no customised definitions take part.
class Catalogue
{
public:
    Catalogue()
    {
        wxString temp = wxFileName::CreateTempFileName("vnbench-stattree");
        wxRemoveFile(temp);
        wxFileName::Mkdir(temp, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        m_user = temp;
        Options::setUserDirectory(m_user);
        Options::setAppDirectory(VN_SOURCE_DIR);
    }
    ~Catalogue()
    {
        Options::setUserDirectory(wxString());
        wxFileName::Rmdir(m_user, wxPATH_RMDIR_RECURSIVE);
    }
    void loadShipped() { StatManager::inst()->loadStats(); }
    // 3,000 statistics in 100 categories nested two and three deep, each statistic in two
    // of them; every tenth is a custom one.
    void installSynthetic()
    {
        Array<StatManager::st_section> base;
        StatManager::st_section section;
        section.m_name = kSection;
        for (int i = 0; i < 3000; ++i)
        {
            StatManager::st_stat stat;
            stat.m_section = kSection;
            stat.m_name = wxString::Format("Synthetic Stat %04d", (i * 7919) % 3000);
            stat.m_title = stat.m_name;
            stat.m_value = "(cnt_vpip / cnt_hands_acted) * 100";
            stat.m_builtIn = i % 10 != 0;
            const int a = i % 100;
            const int b = (i * 31) % 100;
            stat.m_categories.add(wxString::Format("Group %d - Part %d/Leaf %d", a / 10, a % 10, a));
            stat.m_categories.add(wxString::Format("Group %d - Part %d/Leaf %d", b / 10, b % 10, b));
            section.m_stats.add(stat);
        }
        base.add(section);
        StatManager::inst()->installSets(base, Array<StatManager::st_section>(), Array<StatManager::st_section>());
    }

private:
    wxString m_user;
};

// One shown frame holding a tree of the section.
struct TreeFrame
{
    TreeFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "statistic tree", wxPoint(20, 20), wxSize(320, 600));
        list = new vnStatList(frame, wxID_ANY, kSection, true, 14, Array<wxString>(), Array<wxString>(), false);
        timer = new DrivenTimer;
        list->setFilterTimer(timer);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        wxYield();
    }
    ~TreeFrame()
    {
        frame->Destroy();
        wxYield();
    }
    wxFrame* frame;
    vnStatList* list;
    DrivenTimer* timer;
};

void rebuild(benchmark::State& state, bool synthetic)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    Catalogue catalogue;
    if (synthetic)
        catalogue.installSynthetic();
    else
        catalogue.loadShipped();
    TreeFrame tree;
    for (auto _ : state)
        tree.list->populate();
    state.counters["statistics"] =
        static_cast<double>(tree.list->getTree()->GetChildrenCount(tree.list->getAllStatsItem(), false));
    state.counters["items"] = static_cast<double>(tree.list->getTree()->GetCount());
}

void BM_StatTreeRebuildShippedCashPlayer(benchmark::State& state)
{
    rebuild(state, false);
}
BENCHMARK(BM_StatTreeRebuildShippedCashPlayer)->Unit(benchmark::kMillisecond);

void BM_StatTreeRebuildSynthetic3000(benchmark::State& state)
{
    rebuild(state, true);
}
BENCHMARK(BM_StatTreeRebuildSynthetic3000)->Unit(benchmark::kMillisecond);

// Three characters typed into the search box, then the delay's end.
void BM_StatTreeTypeThreeCharacters(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    Catalogue catalogue;
    catalogue.loadShipped();
    TreeFrame tree;
    const int before = tree.list->getPopulateCount();
    int64_t rounds = 0;
    for (auto _ : state)
    {
        tree.list->getSearch()->ChangeValue(wxString());
        for (const char* ch : {"v", "p", "i"})
            tree.list->getSearch()->WriteText(ch);
        tree.timer->fire();
        ++rounds;
    }
    state.counters["rebuilds"] =
        benchmark::Counter(static_cast<double>(tree.list->getPopulateCount() - before) / static_cast<double>(rounds));
}
BENCHMARK(BM_StatTreeTypeThreeCharacters)->Unit(benchmark::kMillisecond);
}
