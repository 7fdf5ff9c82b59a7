// The personal results graph in the real Velvane4: on a fresh user folder against the test
// server, the PokerStars cash and tournament files of the corpus are imported from the
// import page with "Get Hands From Disk"; View Stats then opens on "$" → "Graphs" →
// "Personal Results", which loads the hero's hands and draws the winnings line. The
// active player the import sets lives only as long as the run, so everything happens in
// one run. A picture of the graph is kept.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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
using Database = ProgramDatabase;

int countColour(const Shot& shot, uint32_t colour)
{
    int found = 0;
    const int r = static_cast<int>(colour >> 16), g = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>(colour & 0xFF);
    for (const uint32_t pixel : shot.pixels)
        found += std::abs(static_cast<int>(pixel >> 16) - r) < 24 &&
                         std::abs(static_cast<int>((pixel >> 8) & 0xFF) - g) < 24 &&
                         std::abs(static_cast<int>(pixel & 0xFF) - b) < 24
                     ? 1
                     : 0;
    return found;
}

class GuiPersonalGraphsRoad : public ProgramRoadFixture
{
protected:
    GuiPersonalGraphsRoad() : ProgramRoadFixture("vn_personal") {}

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
        GuiOptions::setString("WP-Cash-Graphs", "ActiveReport", "Personal Results");
        GuiOptions::setString("BBAR-Main-CT", "ActivePage", "$");
        GuiOptions::setString("BBAR-Main-Cash-Reports", "ActivePage", "Graphs");
        Options::setUserDirectory(wxString());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    wxString hands() const { return m_stars.path() + "/Copies"; }
    std::string logTail() const
    {
        const std::string text = readFile(mainLog());
        return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
    }
    int lineWith(const std::string& a, const std::string& b, int from = 0) const
    {
        const std::vector<std::string> lines = logLines(mainLog());
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[i].find(a) != std::string::npos && lines[i].find(b) != std::string::npos)
                return i;
        return -1;
    }
};
} // namespace

TEST_F(GuiPersonalGraphsRoad, PersonalResultsDrawsTheImportedPlay)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);
    {
        ProgramRun run(m_user.path(), m_app);
        const Window main = awaitMainWindow(display, run, mainLog());
        ASSERT_NE(main, 0u) << run.output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const std::vector<wxPoint> buttons = importButtons(display, main, pictures() + "/import-page.ppm");
        ASSERT_GE(buttons.size(), 2u) << "the import page's buttons are found";
        xdotool({"mousemove", "--sync", std::to_string(buttons[1].x), std::to_string(buttons[1].y)});
        xdotool({"click", "1"});
        ASSERT_NE(await(display, run.pid(), "Get Hands from Disk"), 0u) << run.output();
        xdotool({"key", "Tab"});
        xdotool({"key", "space"});
        Window chooser = await(display, run.pid(), "Choose Directory to Import");
        ASSERT_NE(chooser, 0u) << run.output();
        const wxRect place = screenRect(display, chooser);
        xdotool({"mousemove", "--sync", std::to_string(place.GetRight() - 50), std::to_string(place.GetBottom() - 24)});
        xdotool({"click", "1"});
        ASSERT_NE(await(display, run.pid(), "Confirm"), 0u) << "the import asks before it starts";
        xdotool({"key", "Return"});
        Database db(utf8(m_database));
        std::string last;
        int steady = 0;
        ASSERT_TRUE(eventually(
            [&] {
                const std::string now = db.scalar("SELECT (SELECT count(*) FROM cash_hand_summary) + (SELECT count(*) "
                                                  "FROM tourney_hand_summary)");
                steady = (now == last && std::atoi(now.c_str()) > 0) ? steady + 1 : 0;
                last = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return steady >= 6;
            },
            120000))
            << logTail();
        // The import makes the busiest player the active one, which the later runs restore.
        ASSERT_TRUE(eventually([&] { return lineOf(logLines(mainLog()), "Setting active player: ") >= 0; }, 60000))
            << logTail();
        // View Stats: the cash Graphs page opens on the personal results graph.
        std::vector<wxRect> pages;
        ASSERT_TRUE(eventually(
            [&] { return (pages = findTabs(screenshot(display, screenRect(display, main)), 150)).size() == 3; }, 5000));
        const wxPoint viewStats = pages[2].GetPosition() + pages[2].GetSize() / 2;
        xdotool({"mousemove", "--sync", std::to_string(viewStats.x), std::to_string(viewStats.y)});
        xdotool({"click", "1"});
        ASSERT_TRUE(eventually([&] { return lineWith("GRP-PersonalResults-Cash", "Population took") >= 0; }, 60000))
            << logTail();
        EXPECT_GE(lineWith("rptGraphPersonalResultsOptions", "loadGraph: Hands Played, My Currency: reload: true"), 0)
            << logTail();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(picture(display, main, pictures() + "/personal-results.png"));
        EXPECT_GT(countColour(screenshot(display, screenRect(display, main)), 0x00A000), 40)
            << "the winnings line is drawn";
        closeBox(display, main);
        EXPECT_EQ(run.wait(60000), 0) << run.output();
    }
}
