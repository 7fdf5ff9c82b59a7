// A new user's first start of the real Velvane4 on a fresh user folder, with pictures of
// what the user sees written into the test's own folder (pictures/, PNG): each question
// of the first run as it comes, the main window, and the import configuration dialog
// opened from Configure > Sites & Import Options on each of its tabs, each tab clicked
// with the pointer. The local server the first run sets up is removed afterwards.

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/image.h>

#include "SetupAssistantRoad.h"
#include "Support/GuiFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
// The tabs of the import configuration dialog, left to right.
const char* const kTabs[] = {"Preferences", "Site Configuration", "Tournaments", "Accounts Configuration"};
} // namespace

class GuiFirstRunPictures : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (!wxFileExists(VN_BINARY_DIR "/Velvane4"))
            GTEST_SKIP() << "Velvane4 is not built";
        if (LocalServerSetup::serverProgramsFolder().empty())
            GTEST_SKIP() << "the PostgreSQL server programs are not installed";
        if (geteuid() == 0 && !getpwnam("postgres"))
            GTEST_SKIP() << "as root the local server runs as the user postgres";
        // As root the server runs as the user postgres, who goes through the folder.
        chmod(m_user.path().utf8_str(), 0755);
        m_app = makeApplicationFolder(m_user.path(), VN_BINARY_DIR);
        ASSERT_FALSE(m_app.empty());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }

    // The test's own folder, or where VN_TEST_SHOTS says, for pictures to be kept.
    wxString pictures() const
    {
        const std::string keep = TestSupport::env("VN_TEST_SHOTS");
        return (keep.empty() ? m_folder.path() : wxString::FromUTF8(keep)) + "/pictures";
    }
    wxString mainLog() const { return m_user.path() + "/Logs/Velvane4.log"; }

    TestSupport::TempDir m_folder;
    TestSupport::TempDir m_user;
    wxString m_app;
};

TEST_F(GuiFirstRunPictures, TheFirstRunTheMainWindowAndEachTabOfTheImportConfiguration)
{
    ServersOf cleanup{m_user.path() + "/registry.ini", VN_BINARY_DIR "/Velvane4Helper"};
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ProgramRun run(m_user.path(), m_app);

    // The first run: each question is pictured once, then answered as a new user does
    // (Yes to setting up the server and to the suggested sites; any other box closed).
    Window main = 0;
    std::set<std::string> asked;
    int questions = 0;
    for (int waited = 0; waited < 240000 && !main && run.wait(1) == -1000; waited += 200)
    {
        Window other = 0;
        std::string title;
        Window found = 0;
        for (const auto& [window, name] : shownWindows(display, run.pid()))
        {
            if (name.rfind(kMainTitle, 0) == 0)
                found = window;
            else if (name != "Velvane" && name != "Velvane4")
            {
                other = window;
                title = name;
            }
        }
        if (other)
        {
            if (asked.insert(title).second)
            {
                EXPECT_TRUE(picture(display, other,
                                    pictures() + wxString::Format("/first-run-%d.png", ++questions)))
                    << title;
            }
            if (title == SetupAssistantRoad::kTitle)
            {
                SetupAssistantRoad::answer(display, other, mainLog());
                continue;
            }
            if (title == "New Features")
                closeBox(display, other);
            else
            {
                xdotool({"windowfocus", "--sync", std::to_string(other)});
                xdotool({"key", SetupAssistantRoad::acceptedOnFirstRun(title) ? "Return" : "Escape"});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        main = found;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_NE(main, 0u) << run.output();
    EXPECT_GE(questions, 1) << "a first run asks before it sets up";
    EXPECT_NE(asked.count("Install PostgreSQL?"), 0u);
    // Boxes that come with the main window (the new-features page) go first.
    for (int waited = 0; waited < 5000; waited += 200)
    {
        for (const auto& [window, name] : shownWindows(display, run.pid()))
            if (name == "New Features")
                closeBox(display, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(picture(display, main, pictures() + "/main-window.png"));

    // Configure > Sites & Import Options, from the keyboard.
    xdotool({"windowfocus", "--sync", std::to_string(main)});
    xdotool({"key", "alt+c"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    xdotool({"key", "Return"});
    Window dialog = 0;
    ASSERT_TRUE(eventually([&] { return (dialog = windowOf(display, run.pid(), "Import Configuration")) != 0; },
                           20000))
        << run.output() << [&] {
               std::string shown;
               for (const auto& [window, name] : shownWindows(display, run.pid()))
                   shown += "[" + name + "] ";
               picture(display, main, pictures() + "/no-import-configuration.png");
               return shown;
           }();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(picture(display, dialog, pictures() + "/import-configuration-opened.png"));

    const wxRect place = screenRect(display, dialog);
    std::vector<wxRect> tabs = findTabs(screenshot(display, place));
    ASSERT_EQ(tabs.size(), std::size(kTabs)) << "the row of tabs is found";
    for (size_t i = 0; i < std::size(kTabs); ++i)
    {
        const std::string title = kTabs[i];
        SCOPED_TRACE(title);
        const wxPoint centre = tabs[i].GetPosition() + tabs[i].GetSize() / 2;
        const int before = countLines(mainLog(), "[vnButtonBar] Selected: " + title);
        xdotool({"mousemove", "--sync", std::to_string(centre.x), std::to_string(centre.y)});
        xdotool({"click", "1"});
        EXPECT_TRUE(eventually([&] { return countLines(mainLog(), "[vnButtonBar] Selected: " + title) > before; },
                               5000))
            << "the tab took the click";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(picture(display, dialog, pictures() + wxString::Format("/import-configuration-%zu.png", i + 1)));
        // The clicked tab is drawn selected: its ground differs from its neighbours'.
        const Shot row = screenshot(display, place);
        const std::vector<wxRect> now = findTabs(row);
        ASSERT_EQ(now.size(), std::size(kTabs));
        const uint32_t ground = row.at(now[i].x + 3, now[i].y + 4);
        for (size_t other = 0; other < now.size(); ++other)
            if (other != i)
            {
                EXPECT_NE(row.at(now[other].x + 3, now[other].y + 4), ground) << kTabs[other];
            }
    }

    xdotool({"key", "Escape"});
    EXPECT_TRUE(eventually([&] { return windowOf(display, run.pid(), "Import Configuration") == 0; }, 10000));

    // The import page, at the main window's size of a first start.
    // Found once the main window has drawn itself again where the dialog was.
    std::vector<wxRect> pages;
    EXPECT_TRUE(eventually(
        [&] { return (pages = findTabs(screenshot(display, screenRect(display, main)), 150)).size() == 3; }, 5000));
    ASSERT_EQ(pages.size(), 3u) << "Community, Play Poker, View Stats";
    const wxPoint playPoker = pages[1].GetPosition() + pages[1].GetSize() / 2;
    xdotool({"mousemove", "--sync", std::to_string(playPoker.x), std::to_string(playPoker.y)});
    xdotool({"click", "1"});
    EXPECT_TRUE(eventually([&] { return countLines(mainLog(), "[vnButtonBar] Selected: Play Poker") > 0; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(picture(display, main, pictures() + "/import-page.png"));
    closeBox(display, main);
    EXPECT_EQ(run.wait(60000), 0) << run.output();
    XCloseDisplay(display);
    std::printf("Pictures: %s\n", pictures().utf8_str().data());
}
