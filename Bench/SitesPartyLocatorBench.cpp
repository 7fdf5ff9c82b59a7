// The partypoker table search, the HUD controller's question for every imported hand whose
// table window is not known yet: a cash and a tournament hand among 200 candidate windows
// (the table's own last in the list, so every title is compared). Times are per call.
#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Sites/Party/PartyInterface.h"

namespace
{
// A user folder of the benchmark's own: the options read the program's settings.
class BenchUserFolder
{
public:
    BenchUserFolder()
    {
        m_path = wxFileName::CreateTempFileName("vn-party-bench");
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

Array<WindowManager::window_detail> windows(const wxString& format)
{
    Array<WindowManager::window_detail> list;
    for (int i = 0; i < 200; ++i)
    {
        WindowManager::window_detail window;
        window.window_number = static_cast<uint32_t>(1000 + i);
        window.owner_name = "partypoker";
        window.window_title = wxString::Format(format, 199 - i);
        list.add(window);
    }
    return list;
}

void run(benchmark::State& state, const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& list)
{
    PartyInterface party;
    for (auto _ : state)
    {
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        party.locateTableWindow(hand, list, matched, tables);
        if (matched.getCount() != 1)
            state.SkipWithError("the table was not found");
        benchmark::DoNotOptimize(tables.getCount());
    }
}

void BM_PartyLocateCash200(benchmark::State& state)
{
    BenchUserFolder user;
    Array<WindowManager::window_detail> list = windows("Table #%d - $0.05/$0.10 NL Hold'em");
    HandHistoryDatabase::hand_info hand;
    hand.site_id = PartyInterface::SITE_ID;
    hand.table_name = "Table #0";
    hand.table_type = "Cash";
    hand.game = "Holdem";
    hand.limit = "$0.10 NL";
    run(state, hand, list);
}
BENCHMARK(BM_PartyLocateCash200)->Unit(benchmark::kMicrosecond);

void BM_PartyLocateTournament200(benchmark::State& state)
{
    BenchUserFolder user;
    Array<WindowManager::window_detail> list = windows("$5 Turbo: 1/2 (123456) Table #%d - Level 3");
    HandHistoryDatabase::hand_info hand;
    hand.site_id = PartyInterface::SITE_ID;
    hand.tourney_number = "123456";
    hand.tourney_buyin_text = "$5.00+$0.50";
    hand.table_name = "$5 Turbo: 1/2 (123456) Table #0";
    hand.table_type = "Tournament";
    hand.game = "Holdem";
    hand.limit = "NL";
    run(state, hand, list);
}
BENCHMARK(BM_PartyLocateTournament200)->Unit(benchmark::kMicrosecond);
}
