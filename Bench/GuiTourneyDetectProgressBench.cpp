// The detection progress dialog over 100 sit-and-gos of 60 hands each, stored by the
// PokerStars import into the test PostgreSQL server: one tick of the dialog's timer, which
// detects one tournament on the GUI thread, so the longest tick is how long the dialog
// does not answer between tournaments.
#include "BenchToolkit.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Tournaments/wdTourneyDetectProgress.h"
#include "Import/LookupServices.h"
#include "SitesBenchTemplate.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
using Clock = std::chrono::steady_clock;
// Used both for the tournaments written to the file and for the benchmark's iterations, so a run
// has one tick for each generated tournament.
constexpr int kSitAndGos = 100;
constexpr int kHands = 60;
// Tournament i gets this number plus i. The last three digits start at 000 and so run from 000 to
// 099, which the hand numbers in sitAndGoText rely on.
constexpr long long kFirstNumber = 3900020000LL;

const wxString kSitAndGoRules = "<site name=\"PokerStars\"><t NAME=\"sng\" TABLES=\"1\" SEATS=\"9\" FLAGS=\"SNG\" "
                                "RULES=\"hh_text='*Hold*'\">50%,30%,20%</t></site>";

// A sit-and-go of nine on one table: `hands` hands, everyone folding to the big blind, a
// new level every 12 hands.
std::string sitAndGoText(const std::string& number, int hands)
{
    // Chips carried from hand to hand, so that the seat lines of one hand agree with the result of
    // the hand before it. A name met for the first time starts with 1500.
    std::map<std::string, int> stacks;
    std::string text;
    for (int h = 0; h < hands; ++h)
    {
        // Integer division makes the steps: hands 0 to 11 play 10/20, hands 12 to 23 play 20/40,
        // and hand 59 plays 50/100.
        const int bb = 20 * (h / 12 + 1);
        char when[32];
        // One hand a minute, with the minutes carried over into the hour: hand 0 is at 10:01, hand
        // 58 at 10:59 and hand 59 at 11:00.
        std::snprintf(when, sizeof when, "2024/03/05 %02d:%02d:00", 10 + (h + 1) / 60, (h + 1) % 60);
        // Hand numbers must differ between tournaments, or the import would count hands as
        // duplicates. Each tournament gets a block of 100000 numbers picked by its last three
        // digits: 3900020007 with h = 3 gives 27 followed by 1000700003.
        text += "PokerStars Hand #27" + std::to_string(1000000000 + std::stoll(number) % 1000 * 100000 + h) +
                ": Tournament #" + number + ", $10+$1 USD Hold'em No Limit - Level I (" + std::to_string(bb / 2) +
                "/" + std::to_string(bb) + ") - " + when + " ET\n";
        const int button = h % 9 + 1;
        text += "Table '" + number + " 1' 9-max Seat #" + std::to_string(button) + " is the button\n";
        std::vector<std::string> names;
        for (int s = 1; s <= 9; ++s)
        {
            const std::string name = "S" + std::to_string(s);
            if (!stacks.count(name))
                stacks[name] = 1500;
            names.push_back(name);
            text += "Seat " + std::to_string(s) + ": " + name + " (" + std::to_string(stacks[name]) + " in chips)\n";
        }
        // The button is a seat counted from 1 and names is counted from 0, so names[button % 9] is
        // already the seat after the button. With the button on seat 9 the small blind is S1 and
        // the big blind S2.
        const std::string& small = names[button % 9];
        const std::string& big = names[(button + 1) % 9];
        text += small + ": posts small blind " + std::to_string(bb / 2) + "\n" + big + ": posts big blind " +
                std::to_string(bb) + "\n*** HOLE CARDS ***\nDealt to S1 [8c 3d]\n";
        // The seven seats left after the blinds, in the order they act. The last one, k = 8, is
        // the button itself.
        for (int k = 2; k < 9; ++k)
            text += names[(button + k) % 9] + ": folds\n";
        // Half of the big blind comes back uncalled, so the pot is the small blind plus the
        // matched half: at 10/20, 10 is returned and 20 collected.
        text += small + ": folds\nUncalled bet (" + std::to_string(bb / 2) + ") returned to " + big + "\n" + big +
                " collected " + std::to_string(bb) + " from pot\n" + big + ": doesn't show hand\n*** SUMMARY ***\n" +
                "Total pot " + std::to_string(bb) + " | Rake 0\n\n\n\n";
        // Only half a big blind changes hands, so the table's total stays at 13500. A seat is the
        // small blind at most 7 times in 60 hands and loses at most 50 each time, so no stack runs
        // out.
        stacks[small] -= bb / 2;
        stacks[big] += bb / 2;
    }
    return text;
}

void DetectProgressTick(benchmark::State& state)
{
    if (!startToolkit())
    {
        state.SkipWithError("no display");
        return;
    }
    // The lookups' services, as the program installs them at start before the sites
    // register (each registration enters its site).
    LookupServices::install();
    // An empty reason means success. The site is looked up as well, because a null one could not
    // be dereferenced for the import below.
    std::string reason = SitesBench::prepareDatabase();
    SiteInterface* stars = SitesBench::site(PokerStarsHandHistory::SITE_ID);
    if (!reason.empty() || !stars)
    {
        state.SkipWithError(reason.empty() ? "PokerStars is not registered" : reason.c_str());
        return;
    }
    // The process id keeps two runs at the same time from writing the same file.
    const std::string path = "/tmp/vn-progress-bench-" + std::to_string(::getpid()) + ".txt";
    {
        // The block closes the stream, which flushes the file before the import reads it.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kSitAndGos; ++i)
            out << sitAndGoText(std::to_string(kFirstNumber + i), kHands);
    }
    long long duplicates = 0;
    const long long stored = SitesBench::importFile(*stars, wxString::FromUTF8(path), duplicates);
    std::remove(path.c_str());
    // Hands left in the database by an earlier run come back as duplicates and count as present.
    // Fewer than 6000 in total means that some hands were not taken in.
    if (stored + duplicates < kSitAndGos * static_cast<long long>(kHands))
    {
        state.SkipWithError(("stored " + std::to_string(stored) + " hands").c_str());
        return;
    }
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(SitesBench::kDatabase, error, "ProgressBench", true);
    if (!connection)
    {
        state.SkipWithError("no connection");
        return;
    }
    LookupManager::sm_inst.load(connection);
    SmartPointer<ResultSet> listed =
        connection->execute("SELECT id_tourney, tourney_no FROM tourney_summary ORDER BY id_tourney");
    TourneyDetect::setRuleTexts(kSitAndGoRules, wxString());

    // The tournament list as the editor gives it: 0 the id, 4 the site, 5 the number.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "progress bench", wxPoint(0, 0), wxSize(800, 500));
    auto* grid = new vnReportCtrl(frame, "tournaments");
    grid->allowRowHighlight(true);
    grid->allowMultiHighlight(true);
    for (const char* name : {"Id", "Date", "Type", "Buy-In", "Site", "Tourney"})
        grid->addColumn(name, wxString(), 60, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_LEFT, false);
    const wxString site = LookupManager::sm_inst.getSiteName(PokerStarsHandHistory::SITE_ID);
    while (listed && listed->next())
    {
        // Taken before the row is added, the count is the index of the new row.
        const int row = grid->getRowCount();
        const wxString id = wxString::Format("%d", listed->getInt(0));
        const wxString number = listed->getString(1);
        grid->addRow(row + 1);
        grid->setDataIndex(row, 0, id, id);
        grid->setDataIndex(row, 4, site, site);
        grid->setDataIndex(row, 5, "#" + number, number);
    }
    connection.release();
    // The third argument is false for the first row alone, so that the selection starts there and
    // the later rows join it.
    for (int r = 0; r < grid->getRowCount(); ++r)
        grid->setActiveRow(r, false, r > 0);
    frame->Show();

    double longest = 0;
    int ticks = 0;
    {
        // The dialog lives on the stack with the frame as its parent, so this block has to end
        // before the frame is destroyed, or the frame would delete it too.
        wdTourneyDetectProgress dialog(frame, grid);
        wxCommandEvent detect(wxEVT_BUTTON, wdTourneyDetectProgress::ID_DETECT);
        dialog.btnAction(detect);
        // This timer is never started. It only gives the event a source, as the ticks are called
        // by hand, one per iteration.
        wxTimer source;
        wxTimerEvent tick(source);
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            dialog.tmrRefresh(tick);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Manual time is given in seconds, while the longest tick is kept in milliseconds for
            // its counter.
            state.SetIterationTime(ms / 1000.0);
            longest = std::max(longest, ms);
            ++ticks;
        }
        state.counters["detected"] = dialog.detectedCount;
        state.counters["unknown"] = dialog.unknownCount;
    }
    state.counters["tournaments"] = grid->getRowCount();
    state.counters["longest_ms"] = longest;
    frame->Destroy();
}
BENCHMARK(DetectProgressTick)
    ->Name("TourneyDetectProgress/TickOver100SitAndGos")
    ->Iterations(kSitAndGos)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
