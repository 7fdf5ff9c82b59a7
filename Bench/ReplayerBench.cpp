// The replayer: one frame of the table (drawTable) of a 10-seat hand with two boards, side
// pots, bets and hole cards on the shipped Default theme, into a bitmap of the theme's
// natural size (1280 x 720, the video frame) and of a full-HD window.
//
// Run under a display (Xvfb from Tests/Support/test-env.sh will do):
//   build-release/Bench/ReplayerBench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>

#include "BenchToolkit.h"
#include "Core/Settings/Options.h"
#include "DatabaseBenchServer.h"
#include "Gui/Replayer/vnPokerTable.h"

namespace
{
Array<wxString> cards(std::initializer_list<const char*> values)
{
    Array<wxString> result;
    for (const char* v : values)
        result.add(v);
    return result;
}

// A table on the Default theme, set up as in the middle of a 10-handed hand run twice.
vnPokerTable* tenSeatTable()
{
    static vnPokerTable* table = [] {
        char folder[] = "/tmp/vnbench-replayer-XXXXXX";
        if (mkdtemp(folder))
            Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        wxInitAllImageHandlers();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Replayer bench");
        auto* t = new vnPokerTable("vnPokerTable", frame, 2);
        t->load();
        for (int i = 0; i < t->layouts.getCount(); ++i)
        {
            if (t->layouts[i].count == 10)
                t->activeLayout = i;
        }
        const char* const hands[10][2] = {{"As", "Kd"}, {"Qh", "Qs"}, {"Jc", "Tc"}, {"9d", "9h"}, {"8s", "7s"},
                                          {"6c", "6d"}, {"5h", "4h"}, {"3s", "2s"}, {"Ac", "Ks"}, {"Th", "Td"}};
        for (int seat = 1; seat <= 10; ++seat)
        {
            t->setPlayer(seat, wxString::Format("Player number %d", seat), 1234.56 * seat);
            t->setPlayerBet(seat, 138.25 + seat * 17);
            if (seat % 3 == 0)
                t->setPlayerDownCards(seat, true);
            else
                t->setPlayerHoleCards(seat, cards({hands[seat - 1][0], hands[seat - 1][1]}));
            t->setPlayerEquity(seat, 0.1 * (seat % 4));
        }
        t->setPlayerDealer(4);
        t->setActivePlayer(7);
        t->setBoard(cards({"2d", "7c", "Jh"}), 0);
        t->setBoard(cards({"", "", "", "5d", "Ah"}), 1);
        t->setPot(2520.75, 0, "main");
        for (int slot = 1; slot <= 4; ++slot)
        {
            t->setPot(600 * slot + 0.35, slot, "side");
            t->potSeats[slot] = slot * 2;
        }
        t->setRake(3.5);
        t->setPotOdds(5000, 4000, 300);
        return t;
    }();
    return table;
}

void drawFrame(benchmark::State& state, const wxSize& size)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnPokerTable* table = tenSeatTable();
    if (!table->backgroundImage.IsOk())
    {
        state.SkipWithError("the Default replayer theme did not load");
        return;
    }
    wxBitmap frame(size.GetWidth(), size.GetHeight(), 24);
    wxMemoryDC dc(frame);
    // The first frame fills the card cache, as the first paint of a hand does.
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        table->drawTable(gc.get(), size);
    }
    for (auto _ : state)
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        table->drawTable(gc.get(), size);
        gc->Flush();
    }
}

void BM_ReplayerDrawTableNatural(benchmark::State& state)
{
    drawFrame(state, wxSize(1280, 720));
}

void BM_ReplayerDrawTableFullHD(benchmark::State& state)
{
    drawFrame(state, wxSize(1920, 1080));
}
}

BENCHMARK(BM_ReplayerDrawTableNatural)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayerDrawTableFullHD)->Unit(benchmark::kMillisecond);
