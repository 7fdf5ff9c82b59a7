// One frame of a table overlay as the HUD program's 33 ms timer runs it, over a table
// window of the benchmark's own on the X server (run under Xvfb):
//   HudOverlayFrameAllDirty/1 and /2: the overlay redraws: 10 stat panels of 8 texts each
//     (two rows of four) laid out, drawn into a new back buffer at backing scale 1 or 2,
//     and handed to the cover's window; texts measured before, as in a running HUD.
//   HudOverlayFrameNewTexts: as /1, after every one of the 80 texts got a new value (the
//     frame after a hand, when the main program sends every statistic again).
//   HudOverlayFrameClean: nothing changed: the cover follows the table and the frame ends.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include "BenchToolkit.h"
#include "Core/GuiThreadExecutor.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Overlay/WindowTransparent.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/HudOptions.h"
#include "Hud/Channel/HudCommand.h"

namespace
{
constexpr uint32_t overlayId = 1;
constexpr int panels = 10;
constexpr int textsPerPanel = 8;

HudCommand item(uint8_t sub, uint32_t id)
{
    HudCommand command(HUD_CMD_ITEM);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(id));
    return command;
}

HudCommand overlay(uint8_t sub)
{
    HudCommand command(HUD_CMD_WINDOW_UPDATER);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(overlayId));
    return command;
}

void runExecutor(GuiThreadExecutor* executor)
{
    executor->execute();
    delete executor;
}

// The table window, the overlay over it and its panels, made once.
class Scene
{
public:
    static Scene* get()
    {
        static Scene* scene = startToolkit() ? new Scene : nullptr;
        return scene && scene->m_display ? scene : nullptr;
    }

private:
    Scene()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        const Window table = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 100, 100, 800, 600, 0, 0, 0);
        XMapWindow(m_display, table);
        XSync(m_display, False);
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(
            new Slot_1_Func<GuiThreadExecutor*>(&GuiThreadExecutor::s_signal_exec, &runExecutor)));
        TableItemHud::startup();
        HudOptions::vectorScaling(true);
        HudCommand create = overlay(0);
        create.push(static_cast<unsigned int>(table));
        create.push(wxString("Default"));
        create.push(wxString("Default"));
        create.push(800);
        create.push(600);
        create.push(0u);
        create.push(0u);
        WindowUpdaterHud::command(create);
        uint32_t id = 1;
        for (int p = 0; p < panels; ++p)
        {
            std::vector<uint32_t> children;
            for (int t = 0; t < textsPerPanel; ++t)
            {
                if (t == textsPerPanel / 2)
                {
                    HudCommand line = item(44, id);
                    line.push(static_cast<unsigned char>(6));
                    TableItemHud::command(line);
                    children.push_back(id++);
                }
                HudCommand text = item(44, id);
                text.push(static_cast<unsigned char>(4));
                text.push(wxString("stat"));
                text.push(wxString::Format("%d.%d", 10 + p * 3 + t, t));
                text.push(0xFFFFFFFFu);
                text.push(0xFF000000u);
                text.push(true);
                text.push(9);
                text.push(70);
                text.push(90);
                text.push(400);
                text.push(false);
                text.push(wxString("Geneva"));
                text.push(wxString());
                text.push(true);
                text.push(0u);
                text.push(wxString());
                text.push(true);
                text.push(0u);
                text.push(0);
                text.push(0);
                TableItemHud::command(text);
                children.push_back(id++);
            }
            const uint32_t group = id++;
            HudCommand make = item(44, group);
            make.push(static_cast<unsigned char>(10));
            make.push(p);
            make.push(wxString::Format("Seat %d", p + 1));
            make.push(1);
            make.push(2);
            make.push(0.85);
            make.push(0xFF202020u);
            make.push(wxString("/"));
            make.push(0xFFC0C0C0u);
            make.push(0u);
            make.push(static_cast<int>(children.size()));
            for (const uint32_t child : children)
                make.push(static_cast<unsigned int>(child));
            TableItemHud::command(make);
            HudCommand position = item(46, group);
            position.push(-0.8 + 0.4 * (p % 5));
            position.push(p < 5 ? -0.5 : 0.5);
            TableItemHud::command(position);
            HudCommand add = overlay(3);
            add.push(static_cast<unsigned int>(group));
            WindowUpdaterHud::command(add);
            HudCommand show = overlay(5);
            show.push(static_cast<unsigned int>(group));
            WindowUpdaterHud::command(show);
        }
        m_overlay = WindowUpdaterHud::getWup(overlayId);
        WindowUpdaterHud::gui_monitor();
    }

public:
    Display* m_display = nullptr;
    WindowUpdaterHud::Pointer m_overlay;
    SlotContainer m_slots;
};

void HudOverlayFrameAllDirty(benchmark::State& state)
{
    Scene* scene = Scene::get();
    if (!scene)
    {
        state.SkipWithError("no display");
        return;
    }
    const double backing = static_cast<double>(state.range(0));
    WindowTransparent::setScaleProvider([backing](const wxRect&) { return backing; });
    // The new scale reaches the cover with the table's next move; one frame at it first.
    XMoveWindow(scene->m_display, scene->m_overlay->getTableWindowId(), 100 + state.range(0), 100);
    XSync(scene->m_display, False);
    WindowUpdaterHud::gui_monitor();
    for (auto _ : state)
    {
        scene->m_overlay->setDirty();
        WindowUpdaterHud::gui_monitor();
    }
    WindowTransparent::setScaleProvider(nullptr);
}
BENCHMARK(HudOverlayFrameAllDirty)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void HudOverlayFrameNewTexts(benchmark::State& state)
{
    Scene* scene = Scene::get();
    if (!scene)
    {
        state.SkipWithError("no display");
        return;
    }
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++round;
        for (uint32_t id = 1; id < static_cast<uint32_t>(panels * (textsPerPanel + 2)); ++id)
        {
            HudCommand text = item(47, id);
            text.push(wxString::Format("%d.%d", round % 100, id % 10));
            text.push(0);
            text.push(0);
            text.push(0);
            TableItemHud::command(text);
        }
        state.ResumeTiming();
        scene->m_overlay->setDirty();
        WindowUpdaterHud::gui_monitor();
    }
}
BENCHMARK(HudOverlayFrameNewTexts)->Unit(benchmark::kMillisecond);

void HudOverlayFrameClean(benchmark::State& state)
{
    Scene* scene = Scene::get();
    if (!scene)
    {
        state.SkipWithError("no display");
        return;
    }
    WindowUpdaterHud::gui_monitor();
    for (auto _ : state)
        WindowUpdaterHud::gui_monitor();
}
BENCHMARK(HudOverlayFrameClean)->Unit(benchmark::kMicrosecond);
}
