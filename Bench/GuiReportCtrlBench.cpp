// The report grid on a 100,000-row, 20-column report: a worker filling a model, the
// hand-over of a filled model to the grid, paints of the first and the last page (rows
// are walked from the first one), paging through every page, and the model's sorts on
// one thread with the allocations their comparisons make.
//
// The fill and the sorts need nothing but the model. The hand-over and the paints need a
// display (DISPLAY) and are skipped without one; they paint through the body's own paint
// handler, forced to run at once with Refresh and Update, as the program paints.
//
// Allocations are counted by the replaced global operator new below, per thread, so a
// figure read on the sorting thread holds that thread's allocations only.
#include "BenchToolkit.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "Core/Settings/Options.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlData.h"
#include "Gui/Controls/vnReportCtrlScrollWindow.h"
#include "Gui/GuiExecutorReceiver.h"

namespace
{
thread_local std::uint64_t t_allocations = 0;

void* allocate(std::size_t size)
{
    ++t_allocations;
    if (size == 0)
        size = 1;
    for (;;)
    {
        if (void* p = std::malloc(size))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    ++t_allocations;
    if (size == 0)
        size = 1;
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    for (;;)
    {
        void* p = nullptr;
        if (posix_memalign(&p, align, size) == 0)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned(size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr int kColumns = 20;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The cells of the report as a query would deliver them, made once: display texts and,
// where the display text carries markup the sort must not see, plain sort texts.
//   0       unique player names, plain
//   1       a colour tag and one of 5,000 names (empty sort text: the markup is sorted)
//   2       a small count with many ties (0 to 8)
//   3       an amount with cents, nearly unique
//   4       a coloured amount with its plain amount as sort text
//   5 - 19  counts and one-decimal percentages
struct ReportTexts
{
    std::vector<wxString> texts[kColumns];
    std::vector<wxString> sorts[kColumns];
};

const ReportTexts& reportTexts()
{
    static const ReportTexts made = [] {
        ReportTexts t;
        std::mt19937 random(20240611u);
        auto name = [&random](int minLength, int maxLength) {
            static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
            const int length = minLength + static_cast<int>(random() % static_cast<unsigned>(maxLength - minLength + 1));
            wxString text;
            for (int i = 0; i < length; ++i)
                text += wxUniChar(letters[random() % (sizeof(letters) - 1)]);
            return text;
        };
        std::vector<wxString> pool;
        for (int i = 0; i < 5000; ++i)
            pool.push_back(name(5, 12));
        std::vector<int> order(kRows);
        for (int i = 0; i < kRows; ++i)
            order[static_cast<size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (int c = 0; c < kColumns; ++c)
        {
            t.texts[c].reserve(kRows);
            t.sorts[c].resize(kRows);
        }
        for (int r = 0; r < kRows; ++r)
        {
            const size_t at = static_cast<size_t>(r);
            t.texts[0].push_back(wxString::Format("Player%06d", order[at]));
            const wxString colour = random() % 2 ? "{CLR:990000}" : "{CLR:007700}";
            t.texts[1].push_back(colour + pool[random() % pool.size()]);
            t.texts[2].push_back(wxString::Format("%d", static_cast<int>(random() % 9)));
            t.texts[3].push_back(wxString::Format("%.2f", (static_cast<int>(random() % 2000000) - 1000000) / 100.0));
            const double amount = (static_cast<int>(random() % 200000) - 100000) / 100.0;
            const wxString plain = wxString::Format("%.2f", amount);
            t.texts[4].push_back((amount < 0 ? "{CLR:990000}" : "{CLR:007700}") + plain);
            t.sorts[4][at] = plain;
            for (int c = 5; c < kColumns; ++c)
            {
                if (c % 2)
                    t.texts[c].push_back(wxString::Format("%.1f", static_cast<int>(random() % 1001) / 10.0));
                else
                    t.texts[c].push_back(wxString::Format("%d", static_cast<int>(random() % 100000)));
            }
        }
        return t;
    }();
    return made;
}

// What the report framework's worker does with a query's rows.
void fillModel(vnReportCtrlData& data, const ReportTexts& t)
{
    const wxString noTooltip;
    data.setRowCount(kRows, false);
    for (int r = 0; r < kRows; ++r)
    {
        const size_t at = static_cast<size_t>(r);
        for (int c = 0; c < kColumns; ++c)
            data.setDataIndex(r, c, t.texts[c][at], t.sorts[c][at], noTooltip);
    }
}

vnReportCtrlData& reportModel()
{
    static vnReportCtrlData model = [] {
        vnReportCtrlData data(kColumns);
        fillModel(data, reportTexts());
        return data;
    }();
    return model;
}

void GridFillModel(benchmark::State& state)
{
    const ReportTexts& texts = reportTexts();
    for (auto _ : state)
    {
        auto data = std::make_unique<vnReportCtrlData>(kColumns);
        Clock::time_point start;
        Clock::time_point end;
        std::thread worker([&] {
            start = Clock::now();
            fillModel(*data, texts);
            end = Clock::now();
        });
        worker.join();
        state.SetIterationTime(seconds(start, end));
        benchmark::DoNotOptimize(data->getRowCount());
    }
    state.counters["rows"] = kRows;
    state.counters["cells"] = static_cast<double>(kRows) * kColumns;
}

// ---- Sorting ---------------------------------------------------------------------

void sortModel(benchmark::State& state, const std::vector<int>& columns, const std::vector<char>& ascending)
{
    vnReportCtrlData& pristine = reportModel();
    Array<int> keys;
    Array<bool_ref> directions;
    for (size_t i = 0; i < columns.size(); ++i)
    {
        keys.add(columns[i]);
        directions.add(bool_ref(ascending[i] != 0));
    }
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        // A copy in the report's order, sharing the texts as the grid's own model does.
        auto data = std::make_unique<vnReportCtrlData>(pristine);
        const std::uint64_t before = t_allocations;
        const Clock::time_point start = Clock::now();
        data->sort(keys, directions);
        const Clock::time_point end = Clock::now();
        allocations = t_allocations - before;
        state.SetIterationTime(seconds(start, end));
    }

    // The comparisons alone: the sort's own comparator over the rows in a shuffled order,
    // with the keys the sort has just built.
    vnReportCtrlData data(pristine);
    data.sort(keys, directions);
    // The sort's result must be in the comparator's order.
    int misordered = 0;
    for (int r = 1; r < data.m_rows.getCount(); ++r)
        if (vnReportCtrlData::compare(&data.m_rows[r - 1], &data.m_rows[r], 0) > 0)
            ++misordered;
    std::vector<const vnReportCtrlData::row_info*> order;
    order.reserve(kRows);
    for (int r = 0; r < data.m_rows.getCount(); ++r)
        order.push_back(&data.m_rows[r]);
    std::shuffle(order.begin(), order.end(), std::mt19937(7u));
    std::uint64_t comparisons = 0;
    const std::uint64_t before = t_allocations;
    std::sort(order.begin(), order.end(), [&comparisons](const auto* a, const auto* b) {
        ++comparisons;
        return vnReportCtrlData::compare(a, b, 0) < 0;
    });
    const std::uint64_t compareAllocations = t_allocations - before;

    state.counters["rows"] = kRows;
    state.counters["misordered"] = misordered;
    state.counters["allocs_per_row"] = static_cast<double>(allocations) / kRows;
    state.counters["comparisons"] = static_cast<double>(comparisons);
    state.counters["allocs_per_comparison"] =
        comparisons ? static_cast<double>(compareAllocations) / static_cast<double>(comparisons) : 0.0;
}

void GridSortNumeric(benchmark::State& state)
{
    sortModel(state, {3}, {true});
}

void GridSortTextWithMarkup(benchmark::State& state)
{
    sortModel(state, {1}, {true});
}

void GridSortThreeKeys(benchmark::State& state)
{
    sortModel(state, {2, 1, 3}, {true, false, true});
}

// ---- The grid on a display -------------------------------------------------------


// Runs what is pending without waiting for more.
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

void pumpFor(int ms)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
    {
        pump();
        wxMilliSleep(1);
    }
}

// One frame with the grid filling it, the report handed over; made once for the program.
// The user folder is a fresh temporary one, so no setting of the user's is read.
struct GridWindow
{
    wxEventLoop loop;
    wxFrame* frame = nullptr;
    vnReportCtrl* grid = nullptr;
    std::unique_ptr<GuiExecutorReceiver> receiver;
    int paints = 0;
};

GridWindow* gridWindow()
{
    static GridWindow* window = []() -> GridWindow* {
        if (!startToolkit())
            return nullptr;
        char folder[] = "/tmp/vnbench-grid-XXXXXX";
        if (!mkdtemp(folder))
            return nullptr;
        Options::setUserDirectory(folder);
        GridWindow* w = new GridWindow;
        wxEventLoopBase::SetActive(&w->loop);
        w->frame = new wxFrame(nullptr, wxID_ANY, "report grid", wxPoint(0, 0), wxSize(1000, 600));
        w->frame->SetClientSize(1000, 600);
        w->receiver = std::make_unique<GuiExecutorReceiver>(w->frame);
        w->receiver->setReady();
        w->grid = new vnReportCtrl(w->frame, "grid");
        w->grid->SetSize(0, 0, 1000, 600);
        w->grid->allowRowHighlight(true);
        for (int c = 0; c < kColumns; ++c)
            w->grid->addColumn(wxString::Format("Column %d", c), wxString(), c == 0 ? 110 : c == 1 ? 130 : 64,
                               c <= 1 ? vnReportCtrl::SORT_TEXT : vnReportCtrl::SORT_NUMBER,
                               c <= 1 ? vnReportCtrl::ALIGN_LEFT : vnReportCtrl::ALIGN_RIGHT,
                               c <= 1 ? vnReportCtrl::ALIGN_LEFT : vnReportCtrl::ALIGN_RIGHT, false);
        w->grid->getBodyWindow()->Bind(wxEVT_PAINT, [w](wxPaintEvent& event) {
            ++w->paints;
            event.Skip();
        });
        w->frame->Show();
        w->frame->Raise();
        pumpFor(300);
        w->grid->setReportData(reportModel());
        w->grid->setActiveRow(3, false, false, false);
        pumpFor(200);
        return w;
    }();
    return window;
}

// One forced paint of the body through its paint handler; the time of Refresh and Update.
bool paintBody(GridWindow& w, double& elapsed)
{
    wxWindow* body = w.grid->getBodyWindow();
    const int before = w.paints;
    const Clock::time_point start = Clock::now();
    body->Refresh();
    body->Update();
    const Clock::time_point end = Clock::now();
    elapsed = seconds(start, end);
    return w.paints == before + 1;
}

void paintAt(benchmark::State& state, bool lastPage)
{
    GridWindow* w = gridWindow();
    if (!w)
    {
        state.SkipWithError("no display");
        return;
    }
    w->grid->scroll(0, 0, 0, lastPage ? w->grid->getMaxScrollY() : 0);
    pumpFor(50);
    for (auto _ : state)
    {
        double elapsed = 0;
        if (!paintBody(*w, elapsed))
        {
            state.SkipWithError("the body was not painted by Update");
            return;
        }
        state.SetIterationTime(elapsed);
        state.PauseTiming();
        pump();
        state.ResumeTiming();
    }
    state.counters["scroll_y"] = w->grid->getScrollY();
    state.counters["page_rows"] = w->grid->getPageY();
    state.counters["visible_columns"] = [&] {
        int x = 0;
        int shown = 0;
        const int width = w->grid->getBodyWindow()->GetClientSize().x;
        for (int c = 0; c < w->grid->getColumnCount() && x < width; ++c, ++shown)
            x += w->grid->getColumnInfo(c).displayWidth();
        return shown;
    }();
}

void GridPaintFirstPage(benchmark::State& state)
{
    paintAt(state, false);
}

void GridPaintLastPage(benchmark::State& state)
{
    paintAt(state, true);
}

// Page Down from the top to the last page, one forced paint per page. The reported time
// is the mean paint; the counters compare the first tenth of the pages with the last.
void GridPageThroughAll(benchmark::State& state)
{
    GridWindow* w = gridWindow();
    if (!w)
    {
        state.SkipWithError("no display");
        return;
    }
    std::vector<double> times;
    for (auto _ : state)
    {
        state.PauseTiming();
        w->grid->scroll(0, 0, 0, 0);
        pumpFor(20);
        times.clear();
        state.ResumeTiming();
        const int last = w->grid->getMaxScrollY();
        double total = 0;
        for (;;)
        {
            double elapsed = 0;
            if (!paintBody(*w, elapsed))
            {
                state.SkipWithError("the body was not painted by Update");
                return;
            }
            times.push_back(elapsed);
            total += elapsed;
            pump();
            if (w->grid->getScrollY() >= last)
                break;
            w->grid->scroll(0, w->grid->getPageY(), -1, -1);
        }
        state.SetIterationTime(total / static_cast<double>(times.size()));
    }
    if (times.empty())
        return;
    const size_t n = times.size();
    const size_t tenth = std::max<size_t>(n / 10, 1);
    auto meanOf = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += times[i];
        return sum / static_cast<double>(to - from) * 1e3;
    };
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    state.counters["pages"] = static_cast<double>(n);
    state.counters["first_tenth_ms"] = meanOf(0, tenth);
    state.counters["last_tenth_ms"] = meanOf(n - tenth, n);
    state.counters["median_ms"] = sorted[n / 2] * 1e3;
    state.counters["p99_ms"] = sorted[std::min(n - 1, n * 99 / 100)] * 1e3;
    state.counters["max_ms"] = sorted[n - 1] * 1e3;
}

// The hand-over of a filled model to the grid on the GUI thread, with the layout it runs.
// The grid's previous rows share their texts with the model here, so releasing them
// frees no text.
void GridSetReportData(benchmark::State& state)
{
    GridWindow* w = gridWindow();
    if (!w)
    {
        state.SkipWithError("no display");
        return;
    }
    vnReportCtrlData& model = reportModel();
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        w->grid->setReportData(model);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(seconds(start, end));
        state.PauseTiming();
        pump();
        state.ResumeTiming();
    }
    state.counters["rows"] = w->grid->getRowCount();
}

// As above, but the worker's model is gone after each hand-over, so the grid owns its
// rows alone and the next hand-over releases a whole report's texts.
void GridSetReportDataReplacingOwnRows(benchmark::State& state)
{
    GridWindow* w = gridWindow();
    if (!w)
    {
        state.SkipWithError("no display");
        return;
    }
    const ReportTexts& texts = reportTexts();
    {
        vnReportCtrlData first(kColumns);
        fillModel(first, texts);
        w->grid->setReportData(first);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        auto next = std::make_unique<vnReportCtrlData>(kColumns);
        fillModel(*next, texts);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        w->grid->setReportData(*next);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(seconds(start, end));
        state.PauseTiming();
        next.reset();
        pump();
        state.ResumeTiming();
    }
    // Back to the shared report for the benchmarks that follow.
    w->grid->setReportData(reportModel());
    pump();
}
}

BENCHMARK(GridFillModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GridSetReportData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(GridSetReportDataReplacingOwnRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GridPaintFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(GridPaintLastPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(GridPageThroughAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GridSortNumeric)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GridSortTextWithMarkup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GridSortThreeKeys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
