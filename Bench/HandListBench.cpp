// The hand list on the test server's generated database with 100,000 hands of the active
// player: the shipped "Cash Hand/Hands" report from load to the grid's rows, with "Max
// Hands" and with the default 100 most recent hands; and the hand-history export of
// 10,000 highlighted hands as text and as Open Hand History documents (the stored texts
// are PokerStars hands of the corpus, repeated).
//
// Run (test server started by Tests/Support/test-env.sh, VN_CORPUS_DIR set, a display):
//   build-release/Bench/HandListBench

#include "BenchToolkit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "DatabaseBenchHands.h"
#include "Filters/FilterQueryServices.h"
#include "Players/Player.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlData.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Import/LookupServices.h"
#include "Sites/ProgramSites.h"
#include "ReportBenchWindow.h"

namespace
{
using namespace ReportBench;
// Hands 0 to 9,999 get a stored text in window() and become grid rows in HandListExport, so both
// sides depend on this count. The texts go in by blocks of 500, so keep it a multiple of 500:
// 10,100 would store texts up to hand 10,499.
constexpr int kExportHands = 10000;
constexpr int kHero = 501;
// The hero's hands take the ids 200,000 to 299,999, well apart from the export's 0 to 9,999. The
// series built from these constants includes both its ends, hence the - 1 there.
constexpr int kHeroFirst = 200000;
constexpr int kHeroHands = 100000;

using ReportBench::Window;

// PokerStars hand texts of the corpus's cash folder, as the site wrote them.
std::vector<std::string> corpusHands(std::string& failure)
{
    std::vector<std::string> hands;
    const char* corpus = std::getenv("VN_CORPUS_DIR");
    if (!corpus || !*corpus)
    {
        failure = "VN_CORPUS_DIR is not set";
        return hands;
    }
    const Array<wxString> files = wxDirFilesRecursive(wxString::FromUTF8(corpus) + "/fpdb/cash/Stars/Flop", "*.txt");
    // The limit is tested between files only, so the file that crosses 2,000 is still read to its
    // end and the result can be somewhat longer.
    for (int f = 0; f < files.getCount() && hands.size() < 2000; ++f)
    {
        const wxStringArray lines = wxTokenize(wxReadFile(files[f]), "\n", true);
        std::string hand;
        for (int i = 0; i <= lines.getCount(); ++i)
        {
            if (i == lines.getCount() || lines[i].StartsWith("PokerStars Hand #"))
            {
                if (!hand.empty())
                    hands.push_back(hand);
                hand.clear();
            }
            // Lines ahead of the first header are dropped, since hand is still empty there. The
            // carriage return goes so that each stored line ends in a single newline.
            if (i < lines.getCount() && (!hand.empty() || lines[i].StartsWith("PokerStars Hand #")))
                hand += std::string(wxReplace(lines[i], "\r", "").utf8_str()) + "\n";
        }
    }
    if (hands.empty())
        failure = "no PokerStars hands in the corpus";
    return hands;
}

// Escaped for a standard SQL string literal.
std::string literal(const std::string& text)
{
    // A quote inside the text is doubled: it's becomes 'it''s'. Backslashes pass through
    // unchanged, which is right for a standard literal but not for an E'' one.
    std::string out = "'";
    for (char c : text)
    {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

Window* window()
{
    // The setup runs once, on the first call, and both benchmarks share its window and database. A
    // step that fails leaves its reason in failure and returns early; later calls get the same
    // window back, so each benchmark has to test failure before it uses the frame.
    static Window* w = [] {
        auto* made = new Window;
        if (!startToolkit())
        {
            made->failure = "no display";
            return made;
        }
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/vnbench-handlist-XXXXXX";
        if (!mkdtemp(folder))
        {
            made->failure = "no temporary folder";
            return made;
        }
        Options::setUserDirectory(folder);
        Options::setAppDirectory(DatabaseBenchServer::buildFolder());
        if (!DatabaseBenchHands::storedHands(made->failure))
            return made;
        // The stored texts of the first 10,000 generated hands.
        const std::vector<std::string> texts = corpusHands(made->failure);
        if (texts.empty())
            return made;
        PGconn* conn = PQconnectdb(DatabaseBenchServer::conninfo(DatabaseBenchServer::databaseName()).c_str());
        // Emptied first, so that the table holds just the texts inserted below.
        bool ok = DatabaseBenchServer::run(conn, "DELETE FROM cash_hand_histories", made->failure);
        // Twenty statements of 500 rows each; the first failure ends the loop through ok. The
        // texts are reused in turn: with 2,000 of them, hand 2,000 gets text 0 again. The division
        // is defined because an empty list has returned above.
        for (int start = 0; ok && start < kExportHands; start += 500)
        {
            std::string sql = "INSERT INTO cash_hand_histories (id_hand, history) VALUES ";
            for (int h = start; h < start + 500; ++h)
                sql += std::string(h > start ? "," : "") + "(" + std::to_string(h) + "," +
                       literal(texts[static_cast<size_t>(h) % texts.size()]) + ")";
            ok = DatabaseBenchServer::run(conn, sql, made->failure);
        }
        // The hero's own 100,000 hands, each with its winner, beside the generated ones.
        const std::string series = " FROM generate_series(" + std::to_string(kHeroFirst) + ", " +
                                   std::to_string(kHeroFirst + kHeroHands - 1) + ") h";
        // Each statement runs only if those before it succeeded, so failure keeps the first error.
        // Summary and statistics rows compute limit, date and the like from h by the same formulas
        // and must stay in step. Hand 200,001 gets limit 2, table 4,001, session 400, position 3
        // and 18 - 10 = 8 won. Hands lie one minute apart, which gives the most recent 100 a
        // definite order. ANALYZE comes last so that the planner's figures include the new rows.
        ok = ok &&
             DatabaseBenchServer::run(conn,
                                      "INSERT INTO player (id_player, id_site, player_name, player_name_search) "
                                      "VALUES (" + std::to_string(kHero) + ", 100, 'Hero', 'hero')",
                                      made->failure) &&
             DatabaseBenchServer::run(
                 conn,
                 "INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                 "date_played, date_imported, cnt_players, button, id_winner) SELECT h, 1, 100, h % 10 + 1, h / 50 + 1, "
                 "'H' || h, timestamp '2025-01-01' + h * interval '1 minute', timestamp '2026-06-01', 6, h % 6, " +
                     std::to_string(kHero) + series,
                 made->failure) &&
             DatabaseBenchServer::run(
                 conn,
                 "INSERT INTO cash_hand_player_statistics (id_hand, id_gametype, id_player, id_player_real, "
                 "id_holecard, id_limit, id_session, date_played, \"position\", cnt_players, flg_vpip, "
                 "flg_p_first_raise, cnt_p_raise, amt_won, amt_bet_p, flg_f_saw, flg_t_saw, flg_r_saw, flg_showdown, "
                 "flg_won_hand, id_final_hand, id_final_hand_lo, holecard_1, holecard_2, holecard_3, holecard_4, "
                 "id_suits) SELECT h, 1, " + std::to_string(kHero) + ", " + std::to_string(kHero) +
                     ", h % 169, h % 10 + 1, h / 500, timestamp '2025-01-01' + h * interval '1 minute', h % 6, 6, "
                     "h % 4 = 0, h % 7 = 0, h % 3, (h % 21) - 10, h % 5, h % 3 = 0, h % 5 = 0, h % 8 = 0, h % 9 = 0, "
                     "h % 11 = 0, 0, 0, 0, 0, 0, 0, 0" + series,
                 made->failure) &&
             DatabaseBenchServer::run(conn, "ANALYZE", made->failure);
        // Closed before ok is tested, so that the failing path releases the connection too.
        PQfinish(conn);
        if (!ok)
            return made;
        ProgramSites::registerAll();
        Query::installHooks();
        LookupServices::install();
        FilterQueryServices::install();
        DatabaseBenchServer::setDatabaseEntry("HandListBench", DatabaseBenchServer::databaseName());
        ConnectionManager::inst()->setActiveDatabaseName("HandListBench");
        // Set above the 100,000 rows of "Max Hands", so that this limit does not cut the long list
        // short.
        Query::sm_globalRowLimit = 200000;
        StatManager::inst()->loadStats();
        wxString error;
        SmartPointer<Connection> connection =
            ConnectionManager::inst()->getConnectionWait("HandListBench", error, "HandListBench", true);
        // The tests run left to right: the cache is created only with a connection and rebuilt
        // only once created. Whichever step fails, its text in error goes into the reason.
        if (!connection || !StatManager::inst()->cacheCreate(connection, error, true, false) ||
            !StatManager::inst()->cacheRebuild(connection, error, false))
        {
            made->failure = "the statistics cache was not made: " + error.utf8_string();
            return made;
        }
        connection.release();
        // Name and site must match the player row inserted above, since the report lists the
        // active player's hands.
        Player::inst()->setActivePlayer("Hero", 100);
        // Answers message dialogs with OK at once, so that an unattended run does not stop to wait
        // for a click.
        CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return static_cast<int>(wxOK); });
        made->open("hand lists", wxSize(1000, 600));
        made->frame->Show();
        return made;
    }();
    return w;
}

// A hand list that notes when its population began.
class ProbedList : public vnQueryReportHands
{
public:
    using vnQueryReportHands::vnQueryReportHands;
    void populate(Array<SmartPointer<Query>> queries) override
    {
        // Stamped before the base class does its work, so the moment divides the query's time from
        // the grid's. The atomic holds a plain tick count, from which HandListLoad rebuilds the
        // time point.
        started.store(Clock::now().time_since_epoch().count());
        vnQueryReportHands::populate(queries);
    }
    std::atomic<Clock::rep> started{0};
};

ProbedList* place(Window& w, bool optionBar)
{
    auto* list = new ProbedList(w.frame, wxID_ANY, "HandListBench", optionBar, "Hands");
    list->driveTicks(true);
    w.frame->GetSizer()->Add(list, 1, wxEXPAND);
    w.frame->Layout();
    // The condition is never true, so this turns the event loop for its full limit and lets the
    // new layout settle before anything is measured.
    turnUntil(nullptr, [] { return false; }, 50);
    return list;
}

void removeList(Window& w, vnQueryReportHands* list)
{
    // Taken out of the sizer before it is destroyed, so that the next list placed has the frame to
    // itself. The turns afterwards let events still pending run out.
    w.frame->GetSizer()->Detach(list);
    list->Destroy();
    turnUntil(nullptr, [] { return false; }, 20);
}

// From load to the grid holding its rows; argument 0 is "Max Hands", otherwise the count.
// The active player has 100,000 hands of their own among the 116,667 stored, so "Max
// Hands" lists 100,000 rows.
void HandListLoad(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    // Written before the list is created and its query set, so that both find this run's count.
    GuiOptions::setInteger("QueryReportHands", "ShowHandsCount", static_cast<int>(state.range(0)));
    ProbedList* list = place(*w, true);
    double queryMs = 0;
    double populationMs = 0;
    double firstRowsMs = 0;
    int iterations = 0;
    wxString error;
    list->setQuery("Cash Hand/Hands", error, false);
    for (auto _ : state)
    {
        bool loaded = false;
        SlotContainer slots;
        struct Watch
        {
            bool* flag;
            void on(vnQueryCtrlBase*) { *flag = true; }
        } watch{&loaded};
        // The slot sets loaded through watch, which is how the wait below learns that the load has
        // finished.
        slots.addSlot(list->sigLoaded.connect(
            new Slot_1_MemFunc<Watch, vnQueryCtrlBase*>(&list->sigLoaded, &watch, &Watch::on)));
        const Clock::time_point start = Clock::now();
        // A load that does not start would never signal, so the benchmark ends here instead of
        // waiting out the limit.
        if (!list->load(Array<wxString>(), error, false, true))
        {
            state.SkipWithError(error.utf8_string().c_str());
            break;
        }
        // When the grid first holds rows: early, or with the whole result.
        Clock::time_point shown{};
        const bool done = turnUntil(
            list,
            [&] {
                // A default time point stands for "no rows seen yet", so only the first turn that
                // finds rows sets shown. The test comes before the return so that the final turn
                // can still set it.
                if (shown == Clock::time_point{} && list->grid->getRowCount() > 0)
                    shown = Clock::now();
                return loaded;
            },
            120000);
        const Clock::time_point end = Clock::now();
        // Rows that no turn of the loop saw count as shown at the end, which makes first_rows_ms
        // equal the whole load.
        if (shown == Clock::time_point{})
            shown = end;
        // Disconnected while watch and loaded still exist; a later signal would write through a
        // pointer to a local that is gone.
        slots.disconnectAll();
        // Either the limit passed or the list came back empty. An empty list counts as an error
        // too, as its quick load would otherwise pass for a good time.
        if (!done || list->grid->getRowCount() == 0)
        {
            state.SkipWithError(("no rows: " + list->getEmptyText().utf8_string()).c_str());
            break;
        }
        // Query and population add up to the whole load, while the first-rows time overlaps them.
        // If population starts at 300 ms and the load ends at 420 ms, they are 300 and 120, and
        // the iteration time is 0.42 s.
        const Clock::time_point populating{Clock::duration(list->started.load())};
        queryMs += std::chrono::duration<double, std::milli>(populating - start).count();
        populationMs += std::chrono::duration<double, std::milli>(end - populating).count();
        firstRowsMs += std::chrono::duration<double, std::milli>(shown - start).count();
        ++iterations;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // Only completed loads are counted, so a first load that fails does not lead to a division by
    // zero.
    if (iterations)
    {
        state.counters["query_ms"] = queryMs / iterations;
        state.counters["population_ms"] = populationMs / iterations;
        // From the load to the first rows on the screen.
        state.counters["first_rows_ms"] = firstRowsMs / iterations;
    }
    state.counters["rows"] = list->grid->getRowCount();
    state.counters["hero_hands"] = kHeroHands;
    removeList(*w, list);
}
// Manual time means the reported figure is what SetIterationTime was given, which leaves out
// connecting the slot and checking the result.
BENCHMARK(HandListLoad)
    ->Name("HandList/Load100kHands")
    ->ArgName("show_hands")
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 10,000 highlighted hands written to one file (one site).
void HandListExport(benchmark::State& state)
{
    Window* w = window();
    if (!w->failure.empty())
    {
        state.SkipWithError(w->failure.c_str());
        return;
    }
    const bool json = state.range(0) != 0;
    vnQueryReportHands* list = place(*w, false);
    // No query runs here: the grid gets one column and rows made by hand, so the export is
    // measured without a report load.
    list->grid->addColumn("Hand", "", 80, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT,
                          false);
    vnReportCtrlData data(1);
    data.setRowCount(kExportHands, false);
    // Row 7 gets "7|100|B7|C|Player 1". The leading number runs over the same 0 to 9,999 as the
    // id_hand values that window() gave texts.
    for (int h = 0; h < kExportHands; ++h)
        data.setDataIndex(h, 0, wxString::Format("%d|100|B%d|C|Player 1", h, h), wxString(), ".");
    list->grid->setReportData(data);
    // The third argument is false for row 0 only, so the first call starts the selection and the
    // others add to it. The "hands" counter below shows how many rows ended up active.
    for (int h = 0; h < kExportHands; ++h)
        list->grid->setActiveRow(h, false, h > 0, true);
    const wxString path = wxFileName::CreateTempFileName("vnhandlist") + (json ? ".ohh" : ".txt");
    // Stands in for the file dialog and answers with path and OK. It holds path by reference, so
    // the previous factory must be put back before this function returns.
    const FileDialogFactory previous = vnxSetFileDialogFactory([&](const FileDialogRequest&, wxArrayString& paths) {
        paths.Add(path);
        return static_cast<int>(wxID_OK);
    });
    for (auto _ : state)
        list->exportHistories(json);
    vnxSetFileDialogFactory(previous);
    state.counters["hands"] = list->grid->getActiveRows().getCount();
    // The size left by the last iteration, as every one writes to the same path; it has to be read
    // before the file is removed.
    state.counters["bytes"] = static_cast<double>(wxFileName::GetSize(path).GetValue());
    wxRemoveFile(path);
    removeList(*w, list);
}
BENCHMARK(HandListExport)
    ->Name("HandList/Export10kHands")
    ->ArgName("ohh")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
} // namespace
