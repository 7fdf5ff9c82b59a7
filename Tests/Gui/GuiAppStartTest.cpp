// The application object's own steps of the start and the exit: the command line, the
// run count, the build-date question, logging on a first run, the site-branding folders,
// the exit flags as the message boxes see them, the toolkit's assertions, waiting for a
// worker, and the GUI executors held until the main window's post-start step.

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/thread.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include <wx/frame.h>

#include "Core/Exception.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/Settings/ImportOptions.h"
#include "Gui/App.h"
#include "Gui/Database/wdDatabaseMgmt.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "Import/ImportStatus.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Gui/WindowMain.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "WindowMainFixture.h"

namespace
{
// An App that is not the toolkit's running application: the toolkit's application
// stays the test program's own.
class ScopedApp
{
public:
    // The toolkit's application constructor makes the new object the global instance. The old
    // pointer is therefore saved in the initializer list, before App is created in the body, and
    // put back at once.
    ScopedApp()
        : m_saved(wxAppConsole::GetInstance())
    {
        m_app = new App;
        wxAppConsole::SetInstance(m_saved);
    }
    ~ScopedApp()
    {
        // The order matters: the base class's destructor clears the global instance, so the saved
        // pointer is set again after the delete. Otherwise wxTheApp would be null for the tests
        // that follow.
        delete m_app;
        wxAppConsole::SetInstance(m_saved);
    }
    App& operator*() { return *m_app; }
    App* operator->() { return m_app; }

private:
    wxAppConsole* m_saved;
    App* m_app;
};

// Answers every message box with the given button and records the captions.
class Answering
{
public:
    // The handler keeps a reference to boxes, so the vector must be declared before this object
    // and outlive it. The destructor puts the previous handler back, which lets each loop pass use
    // its own answer.
    Answering(int answer, std::vector<CoreHooks::MessageDialogRequest>& boxes)
        : m_previous(CoreHooks::setMessageDialog([answer, &boxes](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            return answer;
        }))
    {
    }
    ~Answering() { CoreHooks::setMessageDialog(m_previous); }

private:
    CoreHooks::MessageDialogFn m_previous;
};

class GuiAppStart : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The base set-up can skip the test; the step that prepares for the main window is then
        // left out.
        if (!IsSkipped())
            WindowMainFixture::newFeaturesSeen();
    }
    // Logging override, closing hook and window services are shared by the whole process. They are
    // reset here so that a test which ends early on a failed assertion does not pass its state on
    // to the next.
    void TearDown() override
    {
        ApplicationOptions::setLoggingOverride(false);
        CoreHooks::setShellClosing({});
        WindowMain::services() = WindowMain::Services();
    }
    // Gives the tests the lines logged under a category, through logged().
    TestSupport::LoggedUserFolder m_user;
};
}

TEST_F(GuiAppStart, CommandLineKnowsOnlyTheLogSwitch)
{
    struct Case
    {
        std::vector<const char*> args;
        bool parses;
        bool logging;
    };
    // Only the two spellings of the log switch parse. An unknown switch, an extra file name, the
    // help switch and the slash form "/l" are all refused.
    const Case cases[] = {
        {{}, true, false},           {{"-l"}, true, true},     {{"--log"}, true, true},
        {{"-x"}, false, false},      {{"-l", "file"}, false, false}, {{"--help"}, false, false},
        {{"/l"}, false, false},
    };
    ScopedApp app;
    for (const Case& c : cases)
    {
        // Mimics the argument vector of main(): program name, arguments, closing null. The null is
        // not counted, so {"-l"} gives three entries and a count of 2.
        std::vector<const char*> argv = {"Velvane4"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.push_back(nullptr);
        wxCmdLineParser parser(static_cast<int>(argv.size() - 1), const_cast<char**>(argv.data()));
        app->OnInitCmdLine(parser);
        // Override and stored setting are both switched off in each pass, so logging can be on
        // afterwards only because of the switch.
        ApplicationOptions::setLoggingOverride(false);
        Options::setBoolean("General", "Logging", false);
        // With false the parser shows no usage text. It returns 0 on success, -1 when help was
        // asked for and a positive number on a syntax error, so "--help" counts as not parsed
        // here.
        const int parsed = parser.Parse(false);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args[0]));
        EXPECT_EQ(parsed == 0, c.parses);
        if (parsed == 0)
        {
            EXPECT_TRUE(app->OnCmdLineParsed(parser));
            EXPECT_EQ(ApplicationOptions::getLogging(), c.logging);
        }
    }
}

TEST_F(GuiAppStart, RunCountGrowsByOne)
{
    // With no run counted yet the first call returns 1: the result is the count after adding, and
    // the same number is stored. The default of -1 below would expose a count that was never
    // written.
    EXPECT_EQ(App::incrementRunCount(), 1);
    EXPECT_EQ(Options::getInteger("General", "RunCount", -1), 1);
    Options::setInteger("General", "RunCount", 41);
    EXPECT_EQ(App::incrementRunCount(), 42);
    EXPECT_EQ(Options::getString("General", "RunCount", wxString()), "42");
}

TEST_F(GuiAppStart, BuildDateQuestion)
{
    EXPECT_EQ(App::buildDateText(), "2025/09/19");
    struct Case
    {
        const char* stored; // null: no key
        int answer;
        bool goesOn;
        bool asked;
        const char* afterwards;
    };
    // A question is asked only when the stored date is later than this build's. Cancel then stops
    // the start and keeps 2030/01/01, while OK goes on and stores 2025/09/19. An earlier date is
    // replaced without asking, and text that is no date neither asks nor is replaced.
    const Case cases[] = {
        {nullptr, wxOK, true, false, "2025/09/19"},
        {"2025/09/18", wxOK, true, false, "2025/09/19"},
        {"2025/09/19", wxOK, true, false, "2025/09/19"},
        {"2030/01/01", wxCANCEL, false, true, "2030/01/01"},
        {"2030/01/01", wxOK, true, true, "2025/09/19"},
        {"not a date", wxOK, true, false, "not a date"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        Options::setString("General", "BuildDate", c.stored ? wxString(c.stored) : wxString());
        std::vector<CoreHooks::MessageDialogRequest> boxes;
        // Constructed after boxes and inside the loop, so the handler is gone before the vector it
        // fills.
        Answering answering(c.answer, boxes);
        EXPECT_EQ(App::checkBuildDate(), c.goesOn);
        EXPECT_EQ(Options::getString("General", "BuildDate", wxString()), c.afterwards);
        // An assertion and not an expectation, because boxes[0] is read below.
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(boxes[0].caption, "Older Version Installed");
            EXPECT_EQ(boxes[0].style, 0x114);
            EXPECT_EQ(boxes[0].okCaption, "It was intentional, let me continue");
            EXPECT_EQ(boxes[0].cancelCaption, "It was accidental, let me quit");
            // Only the beginning and the end of the message are compared, which leaves the link's
            // address between them out of the test.
            EXPECT_TRUE(boxes[0].message.StartsWith("Velvane has detected that the version you are currently "
                                                    "running is older than the version you previously had "
                                                    "installed.\n\nIf this was intentional, feel free to "
                                                    "continue.  If it was not, please <a href="));
            EXPECT_TRUE(boxes[0].message.EndsWith(">download</a> the latest version."));
        }
    }
}

TEST_F(GuiAppStart, FirstRunTurnsLoggingOn)
{
    // Stored setting and override both start as off, so the change to true further down can come
    // only from the call under test.
    Options::setBoolean("General", "Logging", false);
    ApplicationOptions::setLoggingOverride(false);
    Options::setBoolean("General", "FirstRun", false);
    EXPECT_FALSE(App::forceLoggingOnFirstRun());
    EXPECT_FALSE(ApplicationOptions::getLogging());

    Options::setString("General", "FirstRun", wxString());
    // The call reports that it acted and turns logging on through the override, which getLogging()
    // honours over the stored false.
    EXPECT_TRUE(App::forceLoggingOnFirstRun());
    EXPECT_TRUE(ApplicationOptions::getLogging());
    // Only for this run: nothing is stored.
    EXPECT_FALSE(Options::getBoolean("General", "Logging", false));
}

TEST_F(GuiAppStart, SiteBrandFoldersGoAtExit)
{
    const wxString data = Options::getUserDataDirectory();
    ASSERT_TRUE(wxMkdir(data + "/SiteBrandOne"));
    ASSERT_TRUE(TestSupport::writeFile(data + "/SiteBrandOne/logo_vn.png", "x"));
    // Removing a folder needs it to be empty, so a clean-up that passes over hidden files would
    // leave this folder behind.
    ASSERT_TRUE(TestSupport::writeFile(data + "/SiteBrandOne/.hidden", "x"));
    ASSERT_TRUE(wxMkdir(data + "/SiteBrandTwo"));
    ASSERT_TRUE(wxMkdir(data + "/Other"));
    ASSERT_TRUE(TestSupport::writeFile(data + "/Other/keep.txt", "x"));
    // Has the prefix of the branding folders but is a plain file, so a match on the name alone
    // must not remove it.
    ASSERT_TRUE(TestSupport::writeFile(data + "/SiteBrandFile", "a file, not a folder"));

    App::removeSiteBrandFolders();
    EXPECT_FALSE(wxDirExists(data + "/SiteBrandOne"));
    EXPECT_FALSE(wxDirExists(data + "/SiteBrandTwo"));
    EXPECT_TRUE(wxFileExists(data + "/Other/keep.txt"));
    EXPECT_TRUE(wxFileExists(data + "/SiteBrandFile"));
}

TEST_F(GuiAppStart, ServerRegistryLivesInTheUserDataFolder)
{
    wxString saved;
    // The environment belongs to the whole process. The flag remembers whether the variable
    // existed at all, so the end of the test can either restore its value or unset it again.
    const bool had = wxGetEnv("VN_POSTGRES_REGISTRY", &saved);
    // The default is set only when the variable is missing, so one inherited from the caller's
    // environment would hide the first half of the test.
    wxUnsetEnv("VN_POSTGRES_REGISTRY");
    App::setDefaultServerRegistry();
    wxString now;
    EXPECT_TRUE(wxGetEnv("VN_POSTGRES_REGISTRY", &now));
    EXPECT_EQ(now, Options::getUserDataDirectory() + "/postgres-reg.ini");

    // A registry named by the environment stays.
    wxSetEnv("VN_POSTGRES_REGISTRY", "/elsewhere/reg.ini");
    App::setDefaultServerRegistry();
    EXPECT_TRUE(wxGetEnv("VN_POSTGRES_REGISTRY", &now));
    EXPECT_EQ(now, "/elsewhere/reg.ini");
    if (had)
        wxSetEnv("VN_POSTGRES_REGISTRY", saved);
    else
        wxUnsetEnv("VN_POSTGRES_REGISTRY");
}

TEST_F(GuiAppStart, TheBuilderReadsTheImportSettingsAndStarsProgressReachesTheStatusLog)
{
    // Both sets of callbacks are saved here and restored after the inner block, when the App that
    // replaced them is already destroyed.
    const HandHistoryDatabase::Services previous = HandHistoryDatabase::services();
    const PokerStarsServices::StatusMessage previousStatus = PokerStarsServices::setStatusMessage(nullptr);
    {
        ScopedApp app;
        app->installHooks();
        // In the last row the two flags differ, so a mix-up of observed hands and dead cards would
        // show; in the first two rows they are equal.
        const struct
        {
            bool observed;
            bool deadCards;
            E_ENUM_MODE enumeration;
        } cases[] = {{false, false, eEnumNever}, {true, true, eEnumAlways}, {false, true, eEnumHero}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.enumeration);
            // The settings change after installHooks() ran, so the builder has to read them at the
            // time of each call and not keep a copy from the start.
            ImportOptions::importObservedHands(c.observed);
            ImportOptions::equityHeroDeadCards(c.deadCards);
            ImportOptions::equityPreflopEnumeration(c.enumeration);
            EXPECT_EQ(HandHistoryDatabase::importObservedHands(), c.observed);
            EXPECT_EQ(HandHistoryDatabase::equityHeroDeadCards(), c.deadCards);
            EXPECT_EQ(HandHistoryDatabase::equityPreflopEnumeration(), static_cast<int>(c.enumeration));
        }

        wxFrame frame(nullptr, wxID_ANY, "Import");
        // The status control must exist before the messages are sent, as its log category is where
        // they are looked for.
        auto* status = new vnImportStatus(&frame, wxID_ANY);
        PokerStarsServices::statusMessage(1, "Lines Processed:500...");
        // Number 4 puts "Error: " in front of the logged text, while number 1 above leaves its
        // text as it is.
        PokerStarsServices::statusMessage(4, "Summary file unreadable");
        const std::vector<wxString> lines = m_user.logged("ImportStatus");
        // The lines are searched for rather than compared by position, so other entries in the
        // category do no harm.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Lines Processed:500..."), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Summary file unreadable"), lines.end());
        status->Destroy();
        pumpEvents(5);
        // The hooks are emptied while the App still lives, so none of them is left pointing at it
        // once the block ends.
        CoreHooks::setShellClosing({});
        WindowMain::services() = WindowMain::Services();
    }
    HandHistoryDatabase::setServices(previous);
    PokerStarsServices::setStatusMessage(previousStatus);
}

TEST_F(GuiAppStart, ExitFlagsSilenceMessageBoxes)
{
    // Each pass has its own App and its own hooks, so the flag set in the first way cannot silence
    // the second.
    for (int way = 0; way < 2; ++way)
    {
        SCOPED_TRACE(way == 0 ? "forced exit" : "main window closing");
        ScopedApp app;
        app->installHooks();
        std::vector<CoreHooks::MessageDialogRequest> boxes;
        // The handler answers OK, so a wxCANCEL further down can come only from a box that was
        // never shown.
        Answering answering(wxOK, boxes);
        EXPECT_EQ(wxMessageBoxVN3("Before", "Shown", wxOK, nullptr, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No"),
                  wxOK);
        EXPECT_EQ(boxes.size(), 1u);

        if (way == 0)
        {
            // The main window asks the application through its services.
            WindowMain::services().setForcedExit();
            EXPECT_TRUE(app->isExiting());
            EXPECT_TRUE(app->isForcedExit());
            EXPECT_TRUE(WindowMain::services().isForcedExit());
        }
        else
        {
            // A closing main window silences the boxes as well, but it is a state of its own:
            // neither isExiting() nor isForcedExit() becomes true with it.
            WindowMain::services().setMainWindowClosing();
            EXPECT_TRUE(app->isMainWindowClosing());
            EXPECT_FALSE(app->isExiting());
            EXPECT_FALSE(app->isForcedExit());
        }
        EXPECT_EQ(wxMessageBoxVN3("After", "Not Shown", wxOK, nullptr, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No"),
                  wxCANCEL);
        // Still one entry, the "Before" box: the second call returned without reaching the
        // handler.
        EXPECT_EQ(boxes.size(), 1u);
        const std::vector<wxString> canceled = m_user.logged("wxMessageBoxVN3");
        ASSERT_FALSE(canceled.empty());
        // A silenced box leaves its caption in the log, so what the user did not get to see can
        // still be traced.
        EXPECT_EQ(canceled.back(), "Canceled: 'Not Shown'");
        CoreHooks::setShellClosing({});
        WindowMain::services() = WindowMain::Services();
    }
}

TEST_F(GuiAppStart, ToolkitAssertionIsLoggedAndThrown)
{
    ScopedApp app;
    try
    {
        // The handler must leave by an exception, so the FAIL() after it is reached only if it
        // returns. The exception carries just the message, while the log line also has file, line,
        // function and condition.
        app->OnAssertFailure(L"file.cpp", 12, L"func", L"x > 0", L"bad x");
        FAIL() << "no exception";
    }
    catch (const Exception& error)
    {
        EXPECT_EQ(error.getMessage(), "bad x");
    }
    const std::vector<wxString> lines = m_user.logged("wxWidgets");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Assert Error: File: file.cpp, Line: 12, Func: func, Cond: x > 0, Msg: bad x");
    // The toolkit passes a null message for assertions that have no text; the handler must still
    // throw its own exception and not fail on the null.
    EXPECT_THROW(app->OnAssertFailure(L"f", 1, L"g", L"c", nullptr), Exception);
}

TEST_F(GuiAppStart, LogTargetBelongsToTheApplication)
{
    ScopedApp app;
    // Constructing the App does not create the log target; wxWidgetsConfigInit() does.
    EXPECT_FALSE(app->hasLogTarget());
    app->wxWidgetsConfigInit();
    EXPECT_TRUE(app->hasLogTarget());
    wxLogMessage("toolkit says %d", 7);
    const std::vector<wxString> lines = m_user.logged("wxWidgets");
    ASSERT_FALSE(lines.empty());
    // Only the end is compared, which leaves room for a prefix in front of the toolkit's text.
    EXPECT_TRUE(lines.back().EndsWith("toolkit says 7")) << lines.back();
}

namespace
{
// Joinable, because the exit code is collected by the waiting side; a detached thread would delete
// itself and leave nothing to ask.
class Sleeper : public wxThread
{
public:
    Sleeper()
        : wxThread(wxTHREAD_JOINABLE)
    {
    }
    ExitCode Entry() override
    {
        // Keeps the worker busy long enough for the wait to begin while the thread is still
        // running.
        wxMilliSleep(300);
        return reinterpret_cast<ExitCode>(42);
    }
};

// Appends its number when executed, so the vector shows both which executors ran and in what
// order. The vector is held by reference and has to outlive every executor made ready. The tests
// create these with new and do not delete them.
class Recorder : public GuiThreadExecutor
{
public:
    Recorder(std::vector<int>& ran, int number)
        : m_ran(ran), m_number(number)
    {
    }
    void execute() override { m_ran.push_back(m_number); }

private:
    std::vector<int>& m_ran;
    int m_number;
};
}

TEST_F(GuiAppStart, WaitingForAWorkerKeepsEventsFlowing)
{
    bool handled = false;
    // Only queued here. Nothing else in the test runs the event loop before the check, so the flag
    // can become true only if the wait itself processes events.
    wxTheApp->CallAfter([&handled]() { handled = true; });
    Sleeper thread;
    ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(App::WaitAndProcessEvents(&thread), reinterpret_cast<wxThread::ExitCode>(42));
    EXPECT_TRUE(handled);
}

TEST_F(GuiAppStart, ExecutorsOfTheStartRunAfterThePostStartStep)
{
    ScopedApp app;
    app->installHooks();
    std::vector<int> ran;
    // Collecting has to begin before the first executor is made ready, otherwise that one would
    // not be held back.
    app->startCollecting();
    // Made ready during the start, before the main window exists: on a worker and here.
    std::thread worker([&ran]() {
        (new Recorder(ran, 1))->ready();
        (new Recorder(ran, 2))->ready();
    });
    // Joining before number 3 is made ready fixes the expected order: 1 and 2 from the worker,
    // then 3 and 4 from this thread.
    worker.join();
    (new Recorder(ran, 3))->ready();

    WindowMain* window = app->createMainWindow();
    ASSERT_EQ(WindowMain::get(), window);
    (new Recorder(ran, 4))->ready();
    // Events are pumped with the main window already created, which shows that neither the window
    // nor a running event loop releases the executors.
    pumpEvents(200);
    EXPECT_TRUE(ran.empty());

    // The post-start step releases what was held; the four then run in the order in which they
    // were made ready, across both threads.
    window->postInit();
    EXPECT_TRUE(pumpUntil([&ran]() { return ran.size() == 4; }, 3000));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // A top-level window is deleted later from the event loop, so events are pumped once more
    // before the test ends.
    window->Destroy();
    pumpEvents(100);
    // The startup flag is global and is cleared by hand, so that later tests do not run as if the
    // program were still starting.
    ApplicationOptions::isInStartup(false);
}

TEST_F(GuiAppStart, TheStartInstallsTheBackupDialogForItsThreeCallers)
{
    // The callbacks are cleared first, so finding them set afterwards proves that installHooks()
    // did it and not an earlier test.
    WindowMain::services().backup = nullptr;
    wdDatabaseMgmt::hooks().backup = nullptr;
    wdDatabaseMgmt::hooks().restore = nullptr;
    {
        ScopedApp app;
        app->installHooks();
        // The File menu's backup, the schema update's offer and the management dialog's buttons.
        EXPECT_TRUE(static_cast<bool>(WindowMain::services().backup));
        EXPECT_TRUE(static_cast<bool>(wdDatabaseMgmt::hooks().backup));
        EXPECT_TRUE(static_cast<bool>(wdDatabaseMgmt::hooks().restore));
        // As in the other tests, the hooks are emptied before the App they were installed for is
        // destroyed.
        CoreHooks::setShellClosing({});
        WindowMain::services() = WindowMain::Services();
    }
}
