// The filter editor in the real Velvane4: on a fresh user folder against the test server,
// Configure > "Configure Filters" is live and opens the editor, and the log holds no
// "not available" line for it.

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
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
class GuiFilterEditorRoad : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (!PgFixture::serverConfigured())
            GTEST_SKIP() << "no test PostgreSQL server";
        if (TestSupport::env("VN_CORPUS_DIR").empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        if (!wxFileExists(VN_BINARY_DIR "/Velvane4"))
            GTEST_SKIP() << "Velvane4 is not built";
        chmod(m_user.path().utf8_str(), 0755);
        wxString error;
        Options::setAppDirectory(VN_BINARY_DIR);
        m_created = PostgresConnection::createDatabase(m_database, PgFixture::host(), PgFixture::port(),
                                                       PgFixture::user(), PgFixture::password(), error);
        ASSERT_TRUE(m_created) << utf8(error);
        ASSERT_TRUE(wxFileName::Mkdir(watched(), 0755, wxPATH_MKDIR_FULL));
        m_app = makeApplicationFolder(m_user.path(), VN_BINARY_DIR);
        ASSERT_FALSE(m_app.empty());
        writeUserSettings(m_user.path(), {m_database, PgFixture::host(), PgFixture::port(), PgFixture::user(),
                                          PgFixture::password(), watched()});
        Options::setUserDirectory(m_user.path());
        m_config = Options::getConfigDirectory();
        Options::setUserDirectory(wxString());
    }
    void TearDown() override
    {
        Options::setUserDirectory(wxString());
        wxString error;
        if (m_created)
            PostgresConnection::destroyDatabase(m_database, PgFixture::host(), PgFixture::port(), PgFixture::user(),
                                                PgFixture::password(), error);
    }

    wxString watched() const { return m_stars.path() + "/Watched"; }
    wxString mainLog() const { return m_user.path() + "/Logs/Velvane4.log"; }
    std::string tail() const
    {
        const std::string log = readFile(mainLog());
        return log.size() > 3000 ? log.substr(log.size() - 3000) : log;
    }
    Window await(Display* display, pid_t pid, const std::string& title, int timeoutMs = 20000)
    {
        Window found = 0;
        if (!eventually([&] { return (found = windowOf(display, pid, title)) != 0; }, timeoutMs))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        xdotool({"windowfocus", "--sync", std::to_string(found)});
        return found;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_stars;
    wxString m_app;
    wxString m_config;
    wxString m_database = wxString::Format("vn_feditor_%d", static_cast<int>(getpid()));
    bool m_created = false;
};
} // namespace

TEST_F(GuiFilterEditorRoad, TheConfigureMenuOpensTheFilterEditor)
{
    Display* display = vnxOpenOwnDisplay();
    ASSERT_NE(display, nullptr);
    struct Closer
    {
        Display* d;
        ~Closer() { vnxCloseOwnDisplay(d); }
    } closer{display};

    ProgramRun run(m_user.path(), m_app);
    Window main = 0;
    ASSERT_TRUE(eventually([&] { return (main = windowOf(display, run.pid(), kMainTitle)) != 0; }, 60000))
        << run.output();
    ASSERT_TRUE(eventually([&] { return lineOf(logLines(mainLog()), "Initializing Main Window") >= 0; }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    bool opened = false;
    for (int downs = 1; downs <= 10 && !opened; ++downs)
    {
        // "Configure" of the menu bar, at the window's top left beside "File".
        xdotool({"windowfocus", "--sync", std::to_string(main)});
        xdotool({"mousemove", "--sync", std::to_string(screenRect(display, main).x + 77),
                 std::to_string(screenRect(display, main).y + 12)});
        xdotool({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; i < downs; ++i)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        Window dialog = await(display, run.pid(), "Configure Filters", 2500);
        opened = dialog != 0;
        if (!opened)
        {
            // Another entry's dialog, or none: closed, and the next entry tried.
            for (const auto& [window, title] : shownWindows(display, run.pid()))
                if (window != main)
                    closeBox(display, window);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        else
        {
            // Nothing edited: the close box closes it without a question.
            closeBox(display, dialog);
            EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Configure Filters") == 0; }, 5000));
        }
    }
    EXPECT_TRUE(opened) << tail();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(lineOf(logLines(mainLog()), "Filter layouts dialog not available"), 0);
    EXPECT_LT(lineOf(logLines(mainLog()), "Configure Filters not available"), 0);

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
}
