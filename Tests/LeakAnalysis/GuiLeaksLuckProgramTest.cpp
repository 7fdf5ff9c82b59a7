// The Gapscope page in the real Velvane4: on a fresh user folder against the test server,
// copies of the PokerStars NLHE 6-max cash files are imported from the import page
// ("Get Hands From Disk"); View Stats, "$", "Gapscope" opens on "Leaks Analysis" with the choices
// the files fit (the user's last choices: Holdem, Low Stakes, Short Handed, No Limit);
// "Run Analysis!" fills the bars, a click on a statistic explains it, and "Overall Luck
// Bell Curve" scores the player's draws. The second start reads the compiled rules.
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/dir.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
using Database = ProgramDatabase;

class GuiLeaksLuckProgram : public ProgramRoadFixture
{
protected:
    GuiLeaksLuckProgram() : ProgramRoadFixture("vn_gapscope") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (TestSupport::env("VN_CORPUS_DIR").empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        setUpRoad(watched());
        if (IsSkipped() || HasFatalFailure())
            return;
        // Copies of the site's NLHE 6-max cash files, imported from the import page by hand.
        const wxString corpus = wxString::FromUTF8(TestSupport::env("VN_CORPUS_DIR")) + "/fpdb/cash/Stars/Flop";
        wxArrayString files;
        wxDir::GetAllFiles(corpus, &files, "NLHE-6max-*.txt", wxDIR_FILES);
        ASSERT_FALSE(files.IsEmpty());
        ASSERT_TRUE(wxFileName::Mkdir(copies(), 0755, wxPATH_MKDIR_FULL));
        for (const wxString& file : files)
            ASSERT_TRUE(wxCopyFile(file, copies() + "/" + wxFileName(file).GetFullName()));
        Options::setUserDirectory(m_user.path());
        ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, false);
        GuiOptions::directory("ManualImportDirectory", copies());
        // The leak report remembers the user's last table size: "Short Handed".
        GuiOptions::setInteger("RPT-CashLeaksAnalysis", "ComboTables", 1);
        Options::setUserDirectory(wxString());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    // The next start opens on the leak analysis again (the run saved the report last shown).
    void openOnLeaksAnalysis()
    {
        Options::setUserDirectory(m_user.path());
        GuiOptions::setString("WP-Cash-LeaksLuck", "ActiveReport", "Leaks Analysis");
        Options::setUserDirectory(wxString());
    }
    // Clicks a tab of the main window's page bars at its place in the window.
    static void clickAt(Display* display, Window main, int x, int y)
    {
        const wxRect window = screenRect(display, main);
        xdotool({"mousemove", "--sync", std::to_string(window.x + x), std::to_string(window.y + y)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    wxString watched() const { return m_stars.path() + "/Watched"; }
    wxString copies() const { return m_stars.path() + "/Copies"; }
    // "Run Analysis!" at the right end of the report's row of choices, then every leak
    // control of the pages loaded (one "Population took" line each); the bars' area of
    // the shown page afterwards.
    Shot runAnalysis(Display* display, Window main, int controls)
    {
        const wxRect window = screenRect(display, main);
        const int before = count("[Query-Leaks] Population took");
        xdotool({"mousemove", "--sync", std::to_string(window.GetRight() - 69), std::to_string(window.y + 97)});
        xdotool({"click", "1"});
        EXPECT_TRUE(eventually([&] { return count("[Query-Leaks] Population took") >= before + controls; }, 60000))
            << count("[Query-Leaks] Population took") - before;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return screenshot(display, wxRect(window.x + 290, window.y + 190, 380, 350));
    }
    int count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : logLines(mainLog()))
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    Shot first;
};
} // namespace

TEST_F(GuiLeaksLuckProgram, TheGapscopePageRunsTheAnalysisAndTheSecondStartReadsTheCompiledRules)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);
    Database db(utf8(m_database));
    {
        // Import page: "Get Hands From Disk", "Select Directory", the folder confirmed.
        ProgramRun run(m_user.path(), m_app);
        const Window main = awaitMainWindow(display, run, mainLog());
        ASSERT_NE(main, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));
        ASSERT_NO_FATAL_FAILURE(awaitImportEnd(display, run, main, db, 120000));
        // View Stats, "$", "Gapscope": the page opens on "Leaks Analysis".
        clickAt(display, main, 228, 41);
        clickAt(display, main, 314, 41);
        clickAt(display, main, 613, 41);
        // The stored limit names carry the table size the short-handed filters look for.
        EXPECT_GT(std::atoi(db.scalar("SELECT count(*) FROM cash_limit WHERE limit_name LIKE '%(6 max)%'").c_str()), 0);
        ASSERT_TRUE(eventually([&] { return count("rptCashLeaksAnalysis] Loaded!") >= 1; }, 20000)) << readFile(mainLog());
        EXPECT_EQ(count("Loading from XML..."), 1);
        EXPECT_EQ(count("Creating report on demand: Leaks Analysis"), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/gapscope.png"));
        const Shot empty = screenshot(display, wxRect(screenRect(display, main).x + 290, screenRect(display, main).y + 190, 380, 350));
        // Short handed: the overall page's three groups and one for each of six positions.
        first = runAnalysis(display, main, 9);
        EXPECT_NE(first.pixels, empty.pixels) << "the bars show the player's values";
        EXPECT_TRUE(picture(display, main, pictures() + "/gapscope-analysis.png"));
        // A click on "VPIP" explains it beside the page.
        const wxRect window = screenRect(display, main);
        const wxRect details(window.x + 720, window.y + 190, 270, 340);
        const Shot unclicked = screenshot(display, details);
        xdotool({"mousemove", "--sync", std::to_string(window.x + 312), std::to_string(window.y + 219)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        EXPECT_NE(screenshot(display, details).pixels, unclicked.pixels) << "the details show the statistic";
        EXPECT_TRUE(picture(display, main, pictures() + "/gapscope-details.png"));
        // The report choice: "Overall Luck Bell Curve", the second report of the page.
        xdotool({"mousemove", "--sync", std::to_string(window.x + 230), std::to_string(window.y + 180)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        EXPECT_TRUE(eventually([&] { return count("Flushes weighted ev: ") + count("Sets ev: ") > 0; }, 30000))
            << "the luck curve scores the player's draws";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/luck-curve.png"));
        closeBox(display, main);
        EXPECT_EQ(run.wait(60000), 0) << run.output();
    }
    openOnLeaksAnalysis();
    {
        ProgramRun run(m_user.path(), m_app);
        const Window main = awaitMainWindow(display, run, mainLog());
        ASSERT_NE(main, 0u) << run.output();
        // The last reading of the rules took the compiled file.
        std::vector<std::string> lines;
        int last = -1;
        ASSERT_TRUE(eventually(
            [&] {
                lines = logLines(mainLog());
                last = -1;
                for (int i = 0; i < static_cast<int>(lines.size()); ++i)
                    if (lines[i].find("Loading leak information...") != std::string::npos)
                        last = i;
                return last >= 0 && lineOf(lines, "rptCashLeaksAnalysis] Loaded!", last) >= 0;
            },
            30000));
        EXPECT_GE(lineOf(lines, "Loading from compiled file...", last), 0);
        // The page holds the same pages of bars as in the first run.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/gapscope-second-start.png"));
        EXPECT_LT(lineOf(lines, "Loading from XML...", last), 0);
        closeBox(display, main);
        EXPECT_EQ(run.wait(60000), 0) << run.output();
    }
}
