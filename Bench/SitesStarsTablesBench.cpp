// The PokerStars client integration's per-hand work: finding a hand's table among 200
// candidate windows (the HUD controller's question for every imported hand), and turning
// one fast-fold data line into the live hand given to the HUD (its table's window
// already known, as for every hand after the first). Times are per call.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Sites/PokerStars/PokerStarsGrabber.h"
#include "Sites/PokerStars/PokerStarsInterface.h"

namespace
{
// A user folder of the benchmark's own: the options read the program's settings.
class BenchUserFolder
{
public:
    BenchUserFolder()
    {
        m_path = wxFileName::CreateTempFileName("vn-stars-bench");
        wxRemoveFile(m_path);
        wxMkdir(m_path);
        Options::setUserDirectory(m_path);
    }
    ~BenchUserFolder()
    {
        Options::setUserDirectory(wxString());
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_path;
};

void BM_LocateTableWindow200(benchmark::State& state)
{
    BenchUserFolder user;
    Array<WindowManager::window_detail> windows;
    for (int i = 0; i < 200; ++i)
    {
        WindowManager::window_detail window;
        window.window_number = static_cast<uint32_t>(1000 + i);
        window.owner_name = "PokerStars";
        window.window_title = wxString::Format("Table %d, deep - $0.05/$0.10 USD - No Limit Hold'em", i);
        windows.add(window);
    }
    HandHistoryDatabase::hand_info hand;
    hand.site_id = 100;
    hand.table_name = "Table 150";
    hand.table_type = "Cash";
    hand.game = "Holdem";
    hand.limit = "$0.10 NL";
    hand.limit_raw = "$0.05/$0.10 NL 6 max";
    PokerStarsInterface stars;
    for (auto _ : state)
    {
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        stars.locateTableWindow(hand, windows, matched, tables);
        benchmark::DoNotOptimize(tables.getCount());
    }
}
BENCHMARK(BM_LocateTableWindow200)->Unit(benchmark::kMicrosecond);

void BM_DatLineToLiveHand(benchmark::State& state)
{
    BenchUserFolder user;
    const wxString line = "tablenumber=Aludra+%237, hand=254019931745, format=NO_LIMIT, game=TEXAS_HOLDEM, "
                          "currency=USD, maxseats=6, bigblind=0.10, smallblind=0.05, ante=0, zoom=true, user=Hero, "
                          "seat1=Ann, seat1stack=10.00, seat2=Bob, seat2stack=9.50, seat3=Hero, seat3stack=10.00, "
                          "seat4=Dee, seat4stack=12.10, seat5=Eve, seat5stack=8.00, seat6=Fay, seat6stack=10.00";
    PokerStarsHandGrabber::PokerStarsTable table;
    for (auto _ : state)
    {
        bool supported = true;
        wxString normalised;
        const PokerStarsHandGrabber::hand_info parsed = PokerStarsHandGrabber::parseLine(line, supported, normalised);
        if (table.window_id == 0)
            PokerStarsHandGrabber::initTable(table, parsed, 4242);
        table.seats = parsed.seats;
        const HandHistoryDatabase::hand_info hand = PokerStarsHandGrabber::liveHand(table);
        benchmark::DoNotOptimize(hand.players.getCount());
    }
}
BENCHMARK(BM_DatLineToLiveHand)->Unit(benchmark::kMicrosecond);
}
