// The running Velvane4 reaches the statistic editor: on a user folder of its own against
// the test server, Configure > Statistics opens the "Statistics" window (closed again
// without a question, nothing having changed), and File > Import Statistic imports a
// ".vn4stat" file chosen in the toolkit's dialog and saves the definitions at once.
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Database/PostgresConnection.h"
#include "Database/Stats/StatManager.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
class GuiStatEditorProgram : public ProgramRoadFixture
{
protected:
    GuiStatEditorProgram() : ProgramRoadFixture("vn_stateditor") {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        setUpRoad(m_stars.path() + "/Watched");
        if (IsSkipped() || HasFatalFailure())
            return;
        wxString error;

        // A statistic file made from the shipped definitions with one statistic added.
        Options::setAppDirectory(VN_SOURCE_DIR);
        StatManager source("Source");
        source.loadStats();
        source.addStat("Cash Player", "Road Imported", "", "", "Road", "cnt_hands * 7", "", "", 40, 512, 0);
        ASSERT_TRUE(source.exportStat("Cash Player", "Road Imported", statFile(), error)) << utf8(error);
        Options::setAppDirectory(VN_BINARY_DIR);
        // The import's chooser opens on the file's folder, as when the user used it before.
        Options::setUserDirectory(m_user.path());
        ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, false);
        GuiOptions::directory("StatImportExportDirectory", m_files.path());
        Options::setUserDirectory(wxString());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    wxString statFile() const { return m_files.path() + "/road.vn4stat"; }
    std::string titles(Display* display, pid_t pid)
    {
        std::string out;
        for (const auto& [window, title] : shownWindows(display, pid))
            out += "[" + title + "] ";
        return out;
    }
    // The saved definitions of the user folder, as the next start reads them.
    wxString savedValue(const wxString& stat)
    {
        Options::setUserDirectory(m_user.path());
        Options::setAppDirectory(VN_BINARY_DIR);
        StatManager saved("Saved");
        saved.loadStats();
        const wxString value = saved.getStatValue("Cash Player", stat);
        Options::setUserDirectory(wxString());
        return value;
    }

    TestSupport::TempDir m_files;
};
} // namespace

TEST_F(GuiStatEditorProgram, ConfigureStatisticsOpensTheWindowAndFileImportStatisticSavesAtOnce)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    // Configure > Statistics, from the keyboard.
    xdotool({"windowfocus", "--sync", std::to_string(main)});
    xdotool({"key", "alt+c"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    Window statistics = await(display, run.pid(), "Statistics", 30000);
    ASSERT_NE(statistics, 0u) << titles(display, run.pid()) << run.output();
    EXPECT_TRUE(picture(display, statistics, pictures() + "/statistics-window.png"));
    EXPECT_LT(lineOf(logLines(mainLog()), "Statistics window not available"), 0);
    // Nothing changed: the close box closes it without a question.
    closeBox(display, statistics);
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Statistics") == 0; }, 10000))
        << titles(display, run.pid());
    EXPECT_EQ(windowOf(display, run.pid(), "Save Changes"), 0u);

    // File > Import Statistic: the file typed into the chooser, the result confirmed.
    EXPECT_TRUE(savedValue("Road Imported").empty());
    xdotool({"windowfocus", "--sync", std::to_string(main)});
    xdotool({"key", "alt+f"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xdotool({"key", "s"});
    Window chooser = await(display, run.pid(), "Choose Files to Import");
    ASSERT_NE(chooser, 0u) << titles(display, run.pid()) << run.output();
    xdotool({"key", "ctrl+l"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"type", "--delay", "20", utf8(statFile())});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"key", "Return"});
    Window done = await(display, run.pid(), "Statistic Imported");
    ASSERT_NE(done, 0u) << titles(display, run.pid()) << run.output();
    EXPECT_TRUE(picture(display, done, pictures() + "/statistic-imported.png"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Statistic Imported") == 0; }, 10000));
    EXPECT_EQ(windowOf(display, run.pid(), "Statistics"), 0u) << "the import does not open the window";
    EXPECT_EQ(utf8(savedValue("Road Imported")), "cnt_hands * 7") << "saved at once";
    EXPECT_LT(lineOf(logLines(mainLog()), "Statistic import not available"), 0);

    closeBox(display, main);
    EXPECT_NE(run.wait(60000), -1000) << run.output();
}
