// The HUD program's hot paths, on the thread that runs them there:
//   HudAppItemTextBatch: one full 256 KiB batch of item-text commands (sub-command 47) as
//     the reader thread copies it out of the pipe, decoded and applied to 1,000 text
//     items; the commands' statistics carry sample sizes.
//   HudAppSetTextCalculate/0 and /1: setText and calculate of 10,000 text items whose texts
//     end in a "{TO:}" block, measured with the toolkit's real text extent in a graphics
//     context: /0 texts measured before (the steady state of a running HUD), /1 every
//     extent measured anew (needs a display, as the HUD program does: run under Xvfb).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

#include "Core/StringFunctions.h"
#include "HudApp/HudIpcClient.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Items/TableItemHudText.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"

namespace
{
constexpr int textItems = 1000;
constexpr size_t batchBytes = 0x40000 - vnxPipe::headerSize;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

bool toolkit()
{
    static const bool up = [] {
        if (!std::getenv("DISPLAY"))
            return false;
        setenv("GDK_BACKEND", "x11", 0);
        wxApp::SetInstance(new BenchApp);
        static int argc = 1;
        static char arg0[] = "HudAppBench";
        static char* argv[] = {arg0, nullptr};
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return up;
}

HudCommand itemCommand(uint8_t sub, uint32_t id)
{
    HudCommand command(HUD_CMD_ITEM);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(id));
    return command;
}

HudCommand createText(uint32_t id)
{
    HudCommand command = itemCommand(44, id);
    command.push(static_cast<unsigned char>(4));
    command.push(wxString("VPIP"));
    command.push(wxString("0"));
    command.push(0xFFFFFFFFu);
    command.push(0xFF000000u);
    command.push(true);
    command.push(10);
    command.push(static_cast<int>(wxFONTFAMILY_DEFAULT));
    command.push(static_cast<int>(wxFONTSTYLE_NORMAL));
    command.push(static_cast<int>(wxFONTWEIGHT_NORMAL));
    command.push(false);
    command.push(wxString("Geneva"));
    command.push(wxString());
    command.push(true);
    command.push(0u);
    command.push(wxString());
    command.push(true);
    command.push(0u);
    command.push(0);
    command.push(1);
    return command;
}

// The statistic texts of a table of players, with their sample sizes.
wxString statText(int i)
{
    return wxString::Format("%d.%d{TO:%d/%d}", i % 100, i % 10, i % 37, 50 + i % 950);
}

void HudAppItemTextBatch(benchmark::State& state)
{
    vnSetHudNumberMode(true);
    TableItemHud::startup();
    HudIpcClient client;
    std::vector<uint8_t> bytes;
    for (int id = 0; id < textItems; ++id)
    {
        const HudCommand create = createText(static_cast<uint32_t>(id));
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(create.size()));
        create.write(bytes.data() + at);
    }
    client.dispatchBatch(bytes.data(), bytes.data() + bytes.size());

    // A full pipe of item-text commands.
    bytes.clear();
    int commands = 0;
    for (int i = 0;; ++i)
    {
        HudCommand text = itemCommand(47, static_cast<uint32_t>(i % textItems));
        text.push(statText(i));
        text.push(1 + i % 3);
        text.push(i % 2 ? 20 : 0);
        text.push(i % 5 ? 0 : 500);
        if (bytes.size() + static_cast<size_t>(text.size()) > batchBytes)
            break;
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(text.size()));
        text.write(bytes.data() + at);
        ++commands;
    }
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        // The reader's copy out of the pipe, then decoding and applying.
        std::copy(bytes.begin(), bytes.end(), copy.begin());
        client.dispatchBatch(copy.data(), copy.data() + copy.size());
        benchmark::ClobberMemory();
    }
    state.counters["commands"] = commands;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    TableItemHud::shutdown();
}
BENCHMARK(HudAppItemTextBatch)->Unit(benchmark::kMillisecond);

void HudAppSetTextCalculate(benchmark::State& state)
{
    if (!toolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnSetHudNumberMode(true);
    TableItemHudText::font_info font;
    font.size = 10;
    font.family = wxFONTFAMILY_DEFAULT;
    font.style = wxFONTSTYLE_NORMAL;
    font.weight = wxFONTWEIGHT_BOLD;
    font.faceName = "Geneva";
    std::vector<std::unique_ptr<TableItemHudText>> items;
    std::vector<wxString> texts;
    for (int i = 0; i < 10000; ++i)
    {
        items.push_back(std::make_unique<TableItemHudText>(i, "stat", wxString(), *wxWHITE, *wxBLACK, true, font,
                                                           wxString(), wxNullColour, wxString(), wxNullColour, 0, 1));
        items.back()->setTextWithOpportunities(wxString(), 1, 0, 0);
        texts.push_back(statText(i));
    }
    wxImage target(400, 300);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(target));
    scale_info scale;
    // Argument 1: every text measured anew (as on the first update of each), 0: the
    // steady state, where the texts were measured once before.
    const bool cold = state.range(0) == 1;
    for (auto _ : state)
    {
        if (cold)
            TableItemHudText::clearMeasureCache();
        for (size_t i = 0; i < items.size(); ++i)
        {
            items[i]->setText(texts[i]);
            items[i]->calculate(gc.get(), scale);
        }
        benchmark::DoNotOptimize(items.back()->getSize());
    }
    state.counters["texts"] = static_cast<double>(items.size());
}
BENCHMARK(HudAppSetTextCalculate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}
