// The chart drawing layer: a line chart of 3 series x 100,000 points at 1200 x 700 with
// title, axes, legend and an info box, laid out and rendered (the figure to the first
// paint); its image map as the hover-map task builds it; and the hot-spot lookup under
// the mouse. Each is measured with the raw points and with the points a 1,200-pixel plot
// keeps after thinning (1,201 per series), which is what the line chart hands over.
//
// VN_CHART_BENCH_PNG=<file> saves the raw chart's picture once, to look at.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/imagpng.h>

#include "Gui/Controls/Charts/Draw/ChartDraw.h"

namespace
{
const char* const kTitleAttr = "title='{layerId}\t{x}\t{value}\t{dataSetName}\t{sector}'";
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

struct Series
{
    std::vector<double> values[3];
    std::vector<std::string> labels;
};

// Three running totals of `points` hands (plus the starting value), with labels every
// 100 positions.
const Series& series(int points)
{
    static std::map<int, Series> cache;
    auto it = cache.find(points);
    if (it != cache.end())
        return it->second;
    Series& s = cache[points];
    uint32_t state = 777;
    for (int k = 0; k < 3; ++k)
    {
        s.values[k].resize(static_cast<size_t>(points) + 1);
        double total = 0;
        for (int i = 0; i <= points; ++i)
        {
            state = state * 1103515245u + 12345u;
            total += (static_cast<int>((state >> 16) % 2001) - 1000) / 100.0 + 0.05 * (k - 1);
            s.values[k][static_cast<size_t>(i)] = total;
        }
    }
    s.labels.resize(static_cast<size_t>(points) + 1);
    const int every = std::max(1, points / 12);
    for (int i = 0; i <= points; i += every)
        s.labels[static_cast<size_t>(i)] = std::to_string(i);
    return s;
}

std::unique_ptr<XYChart> buildChart(int points)
{
    const Series& s = series(points);
    auto c = std::make_unique<XYChart>(kWidth, kHeight, 0xFFFFFF, 0x000000, 0);
    c->setPlotArea(60, 40, kWidth - 140, kHeight - 120, 0xFFFFFF, -1, -1, 0xF0F0F0, 0xF0F0F0);
    c->setYAxisOnRight(true);
    TextBox* t = c->addTitle("Net Won (3 series)", "arial.ttf", 8, Chart::TextColor, Chart::Transparent,
                             Chart::Transparent);
    t->setPos(t->getLeftX(), 15);
    c->xAxis()->setTitle("Hands", nullptr, 8, Chart::TextColor)->setFontStyle("arial.ttf");
    c->xAxis()->setLabelStyle("arial.ttf", 8, Chart::TextColor);
    c->yAxis()->setTitle("Amount", nullptr, 8, Chart::TextColor);
    c->yAxis()->setLabelFormat("${value|0,.}");
    c->yAxis()->setLabelStyle("arial.ttf", 8, Chart::TextColor);
    TextBox* w = c->addText(500, 60, "<*img=Data/Images/logo_vn_watermark.png*>", nullptr, 8, Chart::TextColor,
                            Chart::TopLeft);
    w->setZOrder(0x1000);
    std::vector<const char*> labels;
    labels.reserve(s.labels.size());
    for (const std::string& l : s.labels)
        labels.push_back(l.c_str());
    const char* const names[3] = {"Net Won", "All-in EV", "Showdown Won"};
    const int colors[3] = {0x00A000, 0x0000A0, 0xA00000};
    for (int k = 0; k < 3; ++k)
    {
        LineLayer* l = c->addLineLayer2(0, 0);
        l->setLineWidth(1);
        l->setBaseLine(0);
        if (k == 0)
            c->yAxis()->addMark(0, 0x000000, "", nullptr, 8)->setDrawOnTop(false);
        l->addDataSet(DoubleArray(s.values[k].data(), static_cast<int>(s.values[k].size())), colors[k], names[k]);
    }
    c->xAxis()->setLabels(StringArray(labels.data(), static_cast<int>(labels.size())));
    if (points > 50)
        c->xAxis()->setIndent(true);
    // The info box as a boxed text over the plot.
    TextBox* info = c->addText(kWidth - 260, kHeight - 180, "Hands: 100,000\nNet Won: $1,234.50\nbb/100: 2.47",
                               "arial.ttf", 8, Chart::TextColor, Chart::TopLeft);
    info->setBackground(0x80FFFFFF, 0x000000);
    c->addLegend(60, kHeight - 30, false, "arial.ttf", 8);
    return c;
}

void saveOnce(XYChart& c)
{
    static bool saved = false;
    const char* path = std::getenv("VN_CHART_BENCH_PNG");
    if (saved || !path)
        return;
    saved = true;
    wxImage::AddHandler(new wxPNGHandler);
    c.makeChart().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Points per series: the raw 100,000 and the thinned 1,200 (+1 starting value each).
void LayoutAndRender(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    series(points);
    for (auto _ : state)
    {
        auto c = buildChart(points);
        c->layout();
        wxImage img = c->makeChart(Chart::BMP);
        benchmark::DoNotOptimize(img.GetData());
        if (points == 100000)
        {
            state.PauseTiming();
            saveOnce(*c);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(LayoutAndRender)->Arg(10)->Arg(1200)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the hover-map task does with a rendered chart: the map's text, then a handler over it.
void ImageMapFromText(benchmark::State& state)
{
    auto c = buildChart(static_cast<int>(state.range(0)));
    c->makeChart();
    for (auto _ : state)
    {
        const char* map = c->getHTMLImageMap("", "", kTitleAttr);
        ImageMapHandler h(map);
        benchmark::DoNotOptimize(h.getHotSpotCount());
    }
}
BENCHMARK(ImageMapFromText)->Arg(1200)->Arg(100000)->Unit(benchmark::kMillisecond);

// The handler straight over the recorded spots.
void ImageMapFromChart(benchmark::State& state)
{
    auto c = buildChart(static_cast<int>(state.range(0)));
    c->makeChart();
    for (auto _ : state)
    {
        ImageMapHandler h(c.get(), kTitleAttr);
        benchmark::DoNotOptimize(h.getHotSpotCount());
    }
}
BENCHMARK(ImageMapFromChart)->Arg(1200)->Arg(100000)->Unit(benchmark::kMillisecond);

// The lookup under a moving mouse, with the title read as the tooltip does.
void GetHotSpot(benchmark::State& state)
{
    auto c = buildChart(static_cast<int>(state.range(0)));
    c->makeChart();
    ImageMapHandler h(c->getHTMLImageMap("", "", kTitleAttr));
    uint32_t seed = 1;
    int hits = 0;
    for (auto _ : state)
    {
        seed = seed * 1103515245u + 12345u;
        const int x = 60 + static_cast<int>((seed >> 8) % (kWidth - 140));
        const int y = 40 + static_cast<int>((seed >> 20) % (kHeight - 120));
        if (h.getHotSpot(x, y) > 0)
        {
            ++hits;
            benchmark::DoNotOptimize(h.getValue("title"));
        }
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(GetHotSpot)->Arg(1200)->Arg(100000)->Unit(benchmark::kMicrosecond);
}  // namespace
