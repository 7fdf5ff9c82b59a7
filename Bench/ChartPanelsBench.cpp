// The line chart panel with 3 series x 100,000 points and an info box at 1200 x 700:
//   FirstPaint    thinning, layout and render of a fresh chart image into a paint context
//                 (what the first paint after new data costs on the GUI thread);
//   HoverMap      from the end of that build until the hover map, made on a pool thread
//                 (started at the build's hand-off, before the paint's last steps), is
//                 installed on the GUI thread;
//   GetHotSpot    one hot-spot lookup under the mouse;
//   CachedPaint   a paint of the kept image with the info box (also what each step of an
//                 info-box drag costs: the box moves and the kept bitmaps are drawn again).
// Needs a display (DISPLAY); skipped without one.
#include "BenchToolkit.h"

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "Core/Settings/Options.h"
#include "Gui/Controls/Charts/Draw/ChartDraw.h"
#include "Gui/Controls/Charts/vnGraphCtrl.h"
#include "Gui/GuiExecutorReceiver.h"

namespace
{
constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr int kPoints = 100000;

SmartPointer<vnGraphCtrlData> makeData()
{
    SmartPointer<vnGraphCtrlData> data(new vnGraphCtrlData(3, kPoints));
    for (int s = 0; s < 3; ++s)
    {
        data->setDataPointFormat(s, vnGraphCtrlData::FMT_DOUBLE, false);
        data->setDataPointDesc(s, s == 0 ? "Net won" : s == 1 ? "All-in EV" : "Showdown");
        double total = 0;
        uint32_t state = 17u + static_cast<uint32_t>(s);
        for (int j = 0; j < kPoints; ++j)
        {
            state = state * 1103515245u + 12345u;
            total += (static_cast<int>((state >> 16) % 2001) - 1000) / 100.0;
            data->setDataPoint(s, j, wxString(), total, 0, true);
        }
    }
    data->addInfo("Hands", "100,000");
    data->addInfo("Net won", "$1,234.56");
    data->addInfo("bb/100", "3.21");
    return data;
}

// One chart panel in a frame that is never shown; the hand-off reaches it through the
// program's receiver.
struct Rig
{
    Rig()
    {
        Options::setAppDirectory(VN_SOURCE_DIR);
        wxInitAllImageHandlers();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(kWidth + 40, kHeight + 60));
        receiver = std::make_unique<GuiExecutorReceiver>(frame);
        receiver->setReady();
        chart = new vnGraphCtrl(frame, wxID_ANY);
        chart->SetSize(wxSize(kWidth, kHeight));
        chart->setYAxis("Won", "currency", -1, -1, 0, true);
        chart->setXAxis("Hands", wxString(), -1, -1);
        chart->setTitle("Results");
        data = makeData();
        chart->setGraphData(data);
        target = wxBitmap(kWidth, kHeight);
    }
    ~Rig()
    {
        receiver.reset();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    void build()
    {
        chart->setPopulating(false);
        wxMemoryDC dc(target);
        chart->calculateInfoSize(dc);
        chart->drawTo(&dc, wxRect(0, 0, kWidth, kHeight));
    }
    bool waitForMap()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!chart->hasImageMap())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            wxTheApp->ProcessPendingEvents();
        }
        return true;
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
    vnGraphCtrl* chart = nullptr;
    SmartPointer<vnGraphCtrlData> data;
    wxBitmap target;
};

Rig* rig()
{
    static Rig* made = startToolkit() ? new Rig : nullptr;
    return made;
}

void BM_ChartPanelFirstPaint(benchmark::State& state)
{
    Rig* r = rig();
    if (!r)
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
    {
        r->build();
        state.PauseTiming();
        r->waitForMap();
        state.ResumeTiming();
    }
    state.counters["plotted"] = static_cast<double>(r->chart->getPlottedValues(0).size());
}
BENCHMARK(BM_ChartPanelFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ChartPanelHoverMap(benchmark::State& state)
{
    Rig* r = rig();
    if (!r)
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        r->build();
        state.ResumeTiming();
        if (!r->waitForMap())
        {
            state.SkipWithError("no hover map");
            return;
        }
    }
}
// A fixed count: each iteration also builds a chart outside the timed part.
BENCHMARK(BM_ChartPanelHoverMap)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ChartPanelGetHotSpot(benchmark::State& state)
{
    Rig* r = rig();
    if (!r)
    {
        state.SkipWithError("no display");
        return;
    }
    r->build();
    r->waitForMap();
    ImageMapHandler* map = r->chart->getImageMap();
    const wxRect plot = r->chart->getPlotArea();
    int x = plot.x, y = plot.y;
    int found = 0;
    for (auto _ : state)
    {
        found += map->getHotSpot(x, y) != 0;
        x = x + 7 < plot.x + plot.width ? x + 7 : plot.x;
        y = y + 3 < plot.y + plot.height ? y + 3 : plot.y;
    }
    benchmark::DoNotOptimize(found);
    state.counters["spots"] = map->getHotSpotCount();
}
BENCHMARK(BM_ChartPanelGetHotSpot)->Unit(benchmark::kMicrosecond);

void BM_ChartPanelCachedPaint(benchmark::State& state)
{
    Rig* r = rig();
    if (!r)
    {
        state.SkipWithError("no display");
        return;
    }
    r->build();
    r->waitForMap();
    for (auto _ : state)
    {
        wxMemoryDC dc(r->target);
        r->chart->calculateInfoSize(dc);
        r->chart->drawTo(&dc, wxRect(0, 0, kWidth, kHeight));
    }
    if (r->chart->isDirty())
        state.SkipWithError("the paint rebuilt the chart");
}
BENCHMARK(BM_ChartPanelCachedPaint)->Unit(benchmark::kMillisecond);
}
