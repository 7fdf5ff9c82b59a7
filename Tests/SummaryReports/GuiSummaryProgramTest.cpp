// The summaries in the real Velvane4: on a fresh user folder against the test server,
// copies of the PokerStars cash and tournament files are imported from the import page;
// View Stats opens the cash Results page on "Summary" (remembered as the user's last
// choice), "Group By:" on "Stake"; the summary fills and its first row (kept active)
// fills the hand list below it. The summary's rows, exported from the grid's menu, hold
// the database's hands of each stake; "Export Original Hand Histories" on the two hands
// of the hand list writes their stored texts.
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <wx/dir.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
using TestSupport::csvRows;

class GuiSummaryProgram : public ProgramRoadFixture
{
protected:
    GuiSummaryProgram() : ProgramRoadFixture("vn_summary") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (TestSupport::env("VN_CORPUS_DIR").empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        setUpRoad(m_stars.path() + "/Watched");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(wxFileName::Mkdir(hands(), 0755, wxPATH_MKDIR_FULL));
        for (const char* folder : {"/fpdb/cash/Stars/Flop", "/fpdb/tour/Stars/Flop"})
        {
            const wxString corpus = wxString::FromUTF8(TestSupport::env("VN_CORPUS_DIR")) + folder;
            wxArrayString files;
            wxDir::GetAllFiles(corpus, &files, "*.txt", wxDIR_FILES);
            ASSERT_FALSE(files.IsEmpty()) << utf8(corpus);
            for (const wxString& file : files)
                ASSERT_TRUE(wxCopyFile(file, hands() + "/" + wxFileName(file).GetFullName()));
        }
        Options::setUserDirectory(m_user.path());
        ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, false);
        GuiOptions::directory("ManualImportDirectory", hands());
        // The cash Results page opens on "Summary", as after the user chose it there.
        GuiOptions::setString("WP-Cash-Results", "ActiveReport", "Summary");
        Options::setUserDirectory(wxString());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    wxString hands() const { return m_stars.path() + "/Copies"; }
};

std::string query(const std::string& database, const std::string& sql)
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
} // namespace

TEST_F(GuiSummaryProgram, TheStakeSummaryFillsWithItsHandListAfterAnImport)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));

    const std::string database = utf8(m_database);
    std::string last;
    int steady = 0;
    ASSERT_TRUE(eventually(
        [&] {
            const std::string now = query(database, "SELECT (SELECT count(*) FROM cash_hand_summary) || '/' || "
                                                    "(SELECT count(*) FROM tourney_hand_summary)");
            steady = (now == last && now != "0/0" && !now.empty()) ? steady + 1 : 0;
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return steady >= 6;
        },
        120000));
    EXPECT_NE(last.substr(last.find('/') + 1), "0") << "the tournament hands are stored too";
    std::string player;
    std::string site;
    ASSERT_NO_FATAL_FAILURE(activePlayer(player, site));

    // View Stats: the cash Results page opens on "Summary", grouped by "Stake".
    std::vector<wxRect> pages;
    ASSERT_NO_FATAL_FAILURE(viewStats(display, main, pages));
    // The stake summary fills, then the hand list of its first row.
    ASSERT_TRUE(eventually(
        [&] {
            const std::vector<std::string> now = logLines(mainLog());
            const int summary = lineOf(now, "[Summary By Stake] Population took");
            return summary >= 0 && lineOf(now, "[Hands For Stake] Population took", summary) >= 0;
        },
        60000))
        << [&] {
               picture(display, main, pictures() + "/summary-failed.png");
               const std::string log = readFile(mainLog());
               return log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
           }();
    EXPECT_TRUE(picture(display, main, pictures() + "/stake-summary.png"));

    // The summary's rows from its menu's "Export Report": each stake's hands.
    const wxString file = m_stars.path() + "/stake-summary.csv";
    const wxPoint row(screenRect(display, main).x + screenRect(display, main).width / 2, pages[2].GetBottom() + 45);
    // Refresh, Change Active Player, Configure Report, Export Report.
    std::map<std::string, size_t> column;
    const auto rows = exportGrid(display, run, row, 4, file, column);
    ASSERT_GE(rows.size(), 2u) << readFile(file);
    ASSERT_TRUE(column.count("Stake") && column.count("Hands")) << readFile(file);
    int total = 0;
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r].size() == rows[0].size())
            total += std::atoi(rows[r][column["Hands"]].c_str());
    const std::string mine = query(database, "SELECT count(*) FROM cash_hand_player_statistics s JOIN player p ON "
                                             "p.id_player = s.id_player WHERE p.player_name = '" +
                                                 std::regex_replace(player, std::regex("'"), "''") + "'");
    EXPECT_EQ(std::to_string(total), mine) << readFile(file);

    // The stake's two hands highlighted in the hand list (a click, then a control-click),
    // "Export Original Hand Histories" from its menu:
    // the file holds their stored texts, each followed by two line feeds.
    const int firstHand = pages[2].GetBottom() + 317;
    const int secondHand = pages[2].GetBottom() + 336;
    const std::string x = std::to_string(screenRect(display, main).x + 500);
    xdotool({"mousemove", "--sync", x, std::to_string(firstHand)});
    xdotool({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"mousemove", "--sync", x, std::to_string(secondHand)});
    xdotool({"keydown", "ctrl"});
    xdotool({"click", "1"});
    xdotool({"keyup", "ctrl"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(picture(display, main, pictures() + "/hand-list-menu.png"));
    // After the grid's four: View Hand Details, Replay Hands, Replay All Hands in Report,
    // Export Video, Export Original Hand Histories.
    for (int i = 0; i < 9; ++i)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const wxString histories = m_stars.path() + "/two-hands.txt";
    ASSERT_NE(await(display, run.pid(), "Choose File to Save"), 0u);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "5", utf8(histories)});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"key", "Return"});
    ASSERT_TRUE(eventually([&] { return !readFile(histories).empty(); }, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    xdotool({"key", "Return"});
    const std::string where = " FROM cash_hand_histories hh JOIN cash_hand_summary hs ON hs.id_hand = hh.id_hand "
                              "JOIN cash_hand_player_statistics s ON s.id_hand = hs.id_hand JOIN player p ON "
                              "p.id_player = s.id_player WHERE p.player_name = '" +
                              std::regex_replace(player, std::regex("'"), "''") + "'";
    const std::string first = query(database, "SELECT hh.history" + where + " ORDER BY hs.date_played LIMIT 1");
    const std::string second =
        query(database, "SELECT hh.history" + where + " ORDER BY hs.date_played LIMIT 1 OFFSET 1");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const std::string written = readFile(histories);
    EXPECT_TRUE(written == first + "\n\n" + second + "\n\n" || written == second + "\n\n" + first + "\n\n")
        << written;
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
}
