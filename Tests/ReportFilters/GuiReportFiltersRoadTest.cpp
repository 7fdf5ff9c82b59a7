// The filter bar in the real Velvane4: on a fresh user folder against the test server,
// the program's import of the hands while playing stores a corpus cash file; the cash
// section's active filters, which the first cash bar reads, choose "Select Date" on the
// user's busiest day; View Stats opens the cash Results page on "Player Summary", whose
// exported row of the user counts that day's hands only; Configure > "Reporting Options"
// opens its dialog; at the end the program writes the choice back for the next run.

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sys/stat.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Database/PostgresConnection.h"
#include "Gui/Reports/Filters/ReportFilterRules.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "ReportFiltersRoadFixture.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
const char* const kCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

using TestSupport::csvRows;

std::string scalar(const std::string& database, const std::string& sql)
{
    PGconn* conn = PQconnectdb(PgFixture::conninfo(database).c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    std::string value;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
        value = PQgetvalue(result, 0, 0);
    PQclear(result);
    PQfinish(conn);
    return value;
}

class GuiReportFiltersRoad : public ReportFiltersRoadFixture
{
protected:
    GuiReportFiltersRoad() : ReportFiltersRoadFixture("vn_rfilters") {}
};
} // namespace

TEST_F(GuiReportFiltersRoad, ADayChosenInTheCashBarShowsInThePlayerSummaryAndSurvivesTheRun)
{
    OwnDisplay ownDisplay;
    Display* display = ownDisplay.get();
    ASSERT_NE(display, nullptr);
    const std::string database = utf8(m_database);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // The hands: the file dropped into the watched folder while the hands are watched.
    ASSERT_TRUE(clickGetHandsWhilePlaying(display, main, mainLog(), m_user.path() + "/import-page.ppm")) << tail();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(
        wxCopyFile(wxString::FromUTF8(TestSupport::env("VN_CORPUS_DIR")) + kCorpusFile, watched() + "/hands.txt"));
    std::string last;
    int steady = 0;
    ASSERT_TRUE(eventually(
        [&] {
            const std::string now = scalar(database, "SELECT count(*) FROM cash_hand_summary");
            steady = (now == last && std::atoi(now.c_str()) > 0) ? steady + 1 : 0;
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return steady >= 6;
        },
        90000))
        << tail();
    const int activeLine = lineOf(logLines(mainLog()), "Setting active player: ");
    ASSERT_GE(activeLine, 0) << tail();
    static const std::regex activeText("Setting active player: (.*) \\(([0-9]+)\\)$");
    std::smatch active;
    const std::string activeLineText = logLines(mainLog())[activeLine];
    ASSERT_TRUE(std::regex_search(activeLineText, active, activeText)) << activeLineText;
    const std::string player = active[1];

    // The user's busiest day, chosen with "Select Date" in the cash section's bar: the
    // section's active filters, which the first cash bar of the run reads.
    const std::string mine = " FROM cash_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
                             "WHERE p.player_name = '" + std::regex_replace(player, std::regex("'"), "''") + "'";
    const std::string day = scalar(database, "SELECT to_char(s.date_played, 'YYYY-MM-DD')" + mine +
                                                 " GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1");
    ASSERT_FALSE(day.empty());
    const std::string onDay = scalar(database, "SELECT count(*)" + mine + " AND s.date_played BETWEEN '" + day +
                                                   " 00:00:00' AND '" + day + " 23:59:59'");
    const std::string all = scalar(database, "SELECT count(*)" + mine);
    wxDateTime picked;
    ASSERT_TRUE(picked.ParseISODate(wxString::FromUTF8(day)));
    Filter quick;
    ReportFilterRules::applyDate(quick, 7, picked, picked);
    const wxString file = ReportFilterRules::activeFiltersFile(m_config, "Cash");
    {
        wxFFile out(file, "wb");
        ASSERT_TRUE(out.IsOpened()) << utf8(file);
        out.Write(ReportFilterRules::encodeActiveFilters(Filter(), quick));
    }
    const int started = static_cast<int>(logLines(mainLog()).size());

    // View Stats: the cash Results page on "Player Summary".
    std::vector<wxRect> pages;
    ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
    ASSERT_TRUE(eventually(
        [&] {
            const std::vector<std::string> now = logLines(mainLog());
            return lineOf(now, "Population took", lineOf(now, "Results-Player-Summary", started)) >= 0;
        },
        30000))
        << tail() << [&] {
               const std::string keep = TestSupport::env("VN_TEST_SHOTS");
               picture(display, main, (keep.empty() ? m_stars.path() : wxString::FromUTF8(keep)) + "/no-summary.png");
               return std::string();
           }();
    EXPECT_GE(lineOf(logLines(mainLog()), "Filters populated.", started), 0) << "the page's bar shows the filters";

    // Right click on the first row, "Export Report", the path typed into the save dialog.
    const wxString exported = m_stars.path() + "/player-summary.csv";
    const wxPoint row(screenRect(display, main).x + screenRect(display, main).width / 2, pages[2].GetBottom() + 45);
    xdotool({"windowfocus", "--sync", std::to_string(main)});
    xdotool({"mousemove", "--sync", std::to_string(row.x), std::to_string(row.y)});
    xdotool({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    if (!TestSupport::env("VN_TEST_SHOTS").empty())
        picture(display, main, wxString::FromUTF8(TestSupport::env("VN_TEST_SHOTS")) + "/menu.png");
    // Refresh, Change Active Player, Configure Report, Export Report.
    for (int i = 0; i < 4; ++i)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_NE(await(display, run.pid(), "Choose File to Save"), 0u) << tail();
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "5", utf8(exported)});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"key", "Return"});
    ASSERT_TRUE(eventually([&] { return !readFile(exported).empty(); }, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto rows = csvRows(readFile(exported));
    std::map<std::string, size_t> column;
    for (size_t i = 0; i < rows[0].size(); ++i)
        column[rows[0][i]] = i;
    ASSERT_TRUE(column.count("Player") && column.count("Hands")) << readFile(exported);
    const std::vector<std::string>* own = nullptr;
    for (const auto& each : rows)
        if (each.size() == rows[0].size() && each[column["Player"]] == player)
            own = &each;
    ASSERT_NE(own, nullptr) << player << " in " << readFile(exported);
    EXPECT_EQ((*own)[column["Hands"]], onDay) << "of " << all << " hands in all";

    // Configure > "Reporting Options": the entry is live and opens its dialog.
    // "Configure" of the menu bar, at the window's top left beside "File".
    const Window dialog = openMenuEntry(display, run.pid(), main, 77, "Reporting Options", 8);
    const bool opened = dialog != 0;
    if (opened)
        closeBox(display, dialog);
    EXPECT_TRUE(opened) << tail();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(lineOf(logLines(mainLog()), "Reporting options dialog not available"), 0);

    // The close asks first while hands are being watched: the question is confirmed.
    closeBox(display, main);
    int ended = run.wait(3000);
    for (int i = 0; i < 20 && ended == -1000; ++i)
    {
        for (const auto& [window, title] : shownWindows(display, run.pid()))
            if (window != main)
            {
                xdotool({"windowfocus", "--sync", std::to_string(window)});
                xdotool({"key", "Return"});
            }
        ended = run.wait(3000);
    }
    EXPECT_EQ(ended, 0) << run.output() << tail();
    // The choice is written back for the next run.
    Filter section;
    Filter kept;
    ASSERT_TRUE(ReportFilterRules::decodeActiveFilters(readFile(file), section, kept)) << readFile(file);
    EXPECT_EQ(kept.save(), quick.save());
}
