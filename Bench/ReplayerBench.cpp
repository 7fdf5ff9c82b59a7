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

// ---- The replayer's moves ----------------------------------------------------------------
// One forward step that ends with the equities (hold'em 3-way all-in before the flop; Omaha
// Hi/Lo 3-way on the flop), each iteration a spot of its own so that the evaluator's cache
// does not answer; the same spot's equities again (the cache answers); and one step back
// over a 300-line script with the equities off (the whole script executed again).
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayer.h"

namespace
{
const char* const kDeck[] = {"2c", "3c", "4c", "5c", "6c", "7c", "8c", "9c", "Tc", "Jc", "Qc", "Kc", "Ac",
                             "2d", "3d", "4d", "5d", "6d", "7d", "8d", "9d", "Td", "Jd", "Qd", "Kd", "Ad",
                             "2h", "3h", "4h", "5h", "6h", "7h", "8h", "9h", "Th", "Jh", "Qh", "Kh", "Ah",
                             "2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s", "Ts", "Js", "Qs", "Ks", "As"};

vnReplayer* benchReplayer()
{
    static vnReplayer* replayer = [] {
        tenSeatTable();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Replayer step bench");
        auto* r = new vnReplayer("{RT-Replayer}", frame, -1, 2);
        r->load();
        return r;
    }();
    return replayer;
}

// A 3-way hand whose players hold cards dealt from the deck at `offset`; all in before
// the flop, then the flop; `cardsEach` 2 (hold'em) or 4 (Omaha).
HandHistoryDatabase::hand_info threeWay(int offset, int cardsEach, const char* game)
{
    HandHistoryDatabase::hand_info hand;
    hand.site_id = 0;
    hand.hand_number = wxString::Format("%d", 500000 + offset);
    hand.game = game;
    hand.limit = cardsEach == 2 ? "$1/$2 NL" : "$1/$2 PL";
    hand.table_type = "Cash";
    hand.big_blind = 2;
    int next = offset;
    auto deal = [&next]() { return wxString(kDeck[(next++) % 52]); };
    wxString text = "<Hand>\n";
    for (int p = 0; p < 3; ++p)
    {
        HandHistoryDatabase::player_info player;
        player.name = wxString::Format("Player%d", p + 1);
        player.seat = p + 1;
        player.stack = 200;
        player.is_hero = p == 0;
        for (int c = 0; c < cardsEach; ++c)
            player.pocket_cards[c] = deal();
        hand.players.add(player);
    }
    const wxString flop = deal() + " " + deal() + " " + deal();
    text += "<HandAction>\n";
    for (int p = 0; p < 3; ++p)
        text += wxString::Format("<Action street=\"PreFlop\" player=\"Player%d\" type=\"raise\" amount=\"200\" "
                                 "stackafter=\"0\" streetbet=\"200\" allin=\"1\"/>\n",
                                 p + 1);
    text += "<Cards type=\"Flop\" cards=\"" + flop + "\" pot=\"600\"/>\n</Hand>";
    hand.normalized_text = text;
    return hand;
}

void stepWithEquities(benchmark::State& state, int cardsEach, const char* game, int stepsBefore)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnReplayer* r = benchReplayer();
    ReplayerOptions::showEquity(true);
    ReplayerOptions::showKnownHands(true);
    r->showKnownHoleCards(true);
    int spot = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A spot the cache has not seen: every iteration deals from another place.
        r->replay(threeWay(spot * 7 + 3, cardsEach, game), 0, stepsBefore);
        ++spot;
        state.ResumeTiming();
        r->moveForward();
    }
    double sum = 0;
    for (const vnReplayer::equity_player& p : r->equityPlayers)
        sum += p.equity;
    if (r->equityPlayers.getCount() != 3 || sum < 0.5)
        state.SkipWithError("the step computed no equities");
}

void BM_ReplayerStepHoldem3WayAllInPreflop(benchmark::State& state)
{
    // The third all-in: the step that leaves three known hands before the flop.
    stepWithEquities(state, 2, "Holdem", 2);
}

void BM_ReplayerStepOmahaHiLo3WayFlop(benchmark::State& state)
{
    // The flop line.
    stepWithEquities(state, 4, "Omaha Hi/Lo", 3);
}

void BM_ReplayerEquitiesCachedRepeat(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnReplayer* r = benchReplayer();
    ReplayerOptions::showEquity(true);
    r->showKnownHoleCards(true);
    r->replay(threeWay(11, 2, "Holdem"), 0, 3);
    r->calculateEquities();
    for (auto _ : state)
        r->calculateEquities();
}

void BM_ReplayerBack300Lines(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    vnReplayer* r = benchReplayer();
    ReplayerOptions::showEquity(false);
    HandHistoryDatabase::hand_info hand = threeWay(5, 2, "Holdem");
    wxString text = "<Hand>\n<HandAction>\n";
    for (int i = 0; i < 299; ++i)
        text += wxString::Format("<Action street=\"PreFlop\" player=\"Player%d\" type=\"%s\" amount=\"1\" "
                                 "stackafter=\"%d\" streetbet=\"%d\" pot=\"%d\" facing=\"1\"/>\n",
                                 i % 3 + 1, i % 2 ? "call" : "raise", 200 - i / 3, i / 3 + 1, i);
    hand.normalized_text = text + "</Hand>";
    r->replay(hand, 0, 0);
    r->moveEnd();
    for (auto _ : state)
    {
        r->moveBackward();
        state.PauseTiming();
        r->moveEnd();
        state.ResumeTiming();
    }
    ReplayerOptions::showEquity(true);
}
} // namespace

BENCHMARK(BM_ReplayerStepHoldem3WayAllInPreflop)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ReplayerStepOmahaHiLo3WayFlop)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ReplayerEquitiesCachedRepeat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayerBack300Lines)->Unit(benchmark::kMillisecond);
