// The filter-building controls: compiling a catalogue of 300 items from its XML (every
// attribute its own XPath query over the whole document), reading the compiled form back,
// and the first display of a page of 40 items in the Add Filter panel, built on demand
// and painted at once. The display benchmark needs a display (DISPLAY) and is skipped
// without one.
#include "BenchToolkit.h"
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterPage.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"

namespace
{
// A scratch folder for the benchmark's files, removed at exit.
struct Scratch
{
    Scratch()
    {
        char pattern[] = "/tmp/vnbench-filters-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            path = made;
    }
    ~Scratch()
    {
        if (!path.IsEmpty())
            wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    }
    wxString path;
};

const wxString& scratch()
{
    static const Scratch folder;
    return folder.path;
}

// Pages of `groups` groups of `items` items each, in the shapes the shipped catalogue uses.
std::string catalogue(int pages, int groups, int items, const std::string& first = std::string(), bool plain = false)
{
    const char* kinds[] = {"Toggle", "Spinner-Between", "Date-Between", "SpinnerDouble", "DropDown", "Time-Between"};
    std::string xml = "<Filters>\n" + first;
    for (int p = 0; p < pages; ++p)
    {
        xml += "<Page name=\"Page " + std::to_string(p) + "\" display=\"Page " + std::to_string(p) + "\">\n";
        for (int g = 0; g < groups; ++g)
        {
            xml += "<Group name=\"Group " + std::to_string(g) + "\" explanation=\"Why this group\">\n";
            for (int i = 0; i < items; ++i)
            {
                const std::string kind = plain ? "Toggle" : kinds[(g * items + i) % 6];
                xml += "<Item type=\"" + kind + "\" name=\"Item " + std::to_string(i) + "\\tto\" filter=\"Players at Table\"";
                if (kind == "DropDown")
                    xml += " minmax=\"Holdem\\tOmaha Hi\\tOmaha Hi/Lo\"";
                else if (kind.rfind("Spinner", 0) == 0)
                    xml += " minmax=\"2,10\" defaults=\"2,10\"";
                else if (kind == "Date-Between")
                    xml += " defaults=\"firstofmonth,lastofmonth\"";
                xml += " desc=\"Players\"/>\n";
            }
            xml += "</Group>\n";
        }
        xml += "</Page>\n";
    }
    return xml + "</Filters>\n";
}

void writeText(const wxString& path, const std::string& text)
{
    wxWriteFile(path, text.data(), static_cast<uint32_t>(text.size()));
}

void CatalogueCompile300Items(benchmark::State& state)
{
    const wxString path = scratch() + "/Catalogue300.xml";
    writeText(path, catalogue(30, 2, 5));
    for (auto _ : state)
    {
        Array<vnFilterPanelAddFilter::page_info> pages;
        benchmark::DoNotOptimize(vnFilterPanelAddFilter::compileXml(path, pages));
        if (pages.getCount() != 30)
            state.SkipWithError("the catalogue did not compile");
    }
}
BENCHMARK(CatalogueCompile300Items)->Unit(benchmark::kMillisecond);

void CatalogueReadCompiled300Items(benchmark::State& state)
{
    const wxString path = scratch() + "/Catalogue300b.xml";
    writeText(path, catalogue(30, 2, 5));
    Array<vnFilterPanelAddFilter::page_info> pages;
    vnFilterPanelAddFilter::compileXml(path, pages);
    const wxString cache = scratch() + "/Catalogue300.vn4";
    vnFilterPanelAddFilter::writeBinary(cache, pages);
    for (auto _ : state)
    {
        Array<vnFilterPanelAddFilter::page_info> back;
        benchmark::DoNotOptimize(vnFilterPanelAddFilter::readBinary(cache, back));
    }
}
BENCHMARK(CatalogueReadCompiled300Items)->Unit(benchmark::kMillisecond);


void pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 3; ++round)
    {
        while (loop && loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// A panel whose first page is small, so that each iteration shows the 40-item page for
// the first time: built from its record, laid out in the scroll container and painted.
// Variants: 0 the whole first display of a page mixing every kind of item, 1 only the
// building of that page's controls, 2 the whole first display of 40 plain items.
void PageFirstDisplay40Items(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    const wxString app = scratch() + "/app";
    if (!wxDirExists(app))
    {
        wxMkdir(app);
        wxMkdir(app + "/Data");
        wxMkdir(app + "/Data/Filters");
        wxMkdir(app + "/Data/Images");
    }
    symlink(VN_SOURCE_DIR "/Data/Images/Icons", (app + "/Data/Images/Icons").utf8_str().data());
    const std::string small = "<Page name=\"Start\" display=\"Start\"><Group name=\"g\"><Item type=\"Toggle\" "
                              "name=\"i\" filter=\"VPIP\"/></Group></Page>\n";
    // Page 0 mixes every kind of value item; with the argument 2 it holds plain items only.
    writeText(app + "/Data/Filters/Filters.xml", catalogue(1, 8, 5, small, state.range(0) == 2));
    Options::setAppDirectory(app);
    Options::setUserDirectory(scratch() + "/user");

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Filters", wxPoint(0, 0), wxSize(800, 700));
    frame->Show();
    pump();
    int items = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* panel = new vnFilterPanelAddFilter(frame, wxID_ANY, "Cash");
        panel->SetSize(frame->GetClientSize());
        panel->Layout();
        pump();
        state.ResumeTiming();

        if (state.range(0) == 1)
        {
            // Only the building of the page's controls, for the profile of the whole.
            panel->getPage("Page 0", true);
        }
        else
            panel->loadPage("Page 0", true);
        panel->Layout();
        panel->Update();
        frame->Update();

        state.PauseTiming();
        items = 0;
        if (vnFilterPanelAddFilter::page_info* shown = panel->getShownPage(); shown && shown->control)
            for (vnFilterGroup* group : shown->control->getGroups())
                items += group->getFilterItems().getCount() - (group->hasHeader() ? 1 : 0);
        panel->Destroy();
        pump();
        state.ResumeTiming();
    }
    if (state.range(0) == 1)
        items = 40;
    if (items != 40)
        state.SkipWithError("the page did not hold 40 items");
    state.counters["items"] = items;
    frame->Destroy();
    pump();
}
BENCHMARK(PageFirstDisplay40Items)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"variant"})->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
