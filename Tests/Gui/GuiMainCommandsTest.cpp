// The main window's menu commands that work in this build: exit, the user folder and the
// support bundle, the option toggles, the import guards, the local-server and HUD
// commands, the web links and the licence agreement; and that the commands of missing
// parts open nothing.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "Gui/App.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/Channel/vnxPipe.h"
#include "Hud/HudTableManager.h"
#include "MainMenuFixture.h"
#include "WebViewTestSupport.h"
#include "MessageDialogDriver.h"
#include "Support/TestSupport.h"

using namespace MainMenuId;

namespace
{
// Answers every message box with the given answer and records what it was asked.
class ScriptedBoxes
{
public:
    // The hook keeps a pointer to this object, so it has to be a local that ends before the hook
    // it replaced does. The list of boxes is declared before m_previous and is therefore built
    // before the hook is installed. Objects may nest, as long as they end in reverse order,
    // because each puts back the hook it found.
    explicit ScriptedBoxes(int answer = wxOK)
        : m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            return m_answer;
        }))
        , m_answer(answer)
    {
    }
    ~ScriptedBoxes() { CoreHooks::setMessageDialog(m_previous); }
    // A copy would put the previous hook back a second time, while the installed lambda would
    // still point at the first object.
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // The lambda reads m_answer on each call, so a new answer applies from the next box on and the
    // boxes recorded so far stay.
    void answer(int value) { m_answer = value; }

    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    CoreHooks::MessageDialogFn m_previous;
    int m_answer;
};

// Catches the window's close request before the window's own close sequence sees it.
class CloseCatcher : public wxEvtHandler
{
public:
    // A pushed handler gets events ahead of the window's own handlers. As the lambda does not skip
    // the event, the window's close sequence never runs and the window is still there for the
    // fixture to take down.
    explicit CloseCatcher(wxWindow* window)
        : m_window(window)
    {
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            ++closes;
            // Read before Veto, which is meant for events that may be refused: a forced close
            // arrives with CanVeto false.
            canVeto = event.CanVeto();
            event.Veto();
        });
        window->PushEventHandler(this);
    }
    // A handler must leave the window's chain before it is destroyed, so the catcher has to end
    // while the window still exists.
    ~CloseCatcher() override { m_window->RemoveEventHandler(this); }

    int closes = 0;
    bool canVeto = false;

private:
    wxWindow* m_window;
};

class GuiMainCommands : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // A skip inside the base SetUp returns from that function alone, so this one has to stop
        // by itself before it touches the services.
        if (IsSkipped())
            return;
        // Program starts are recorded as whole argument lists, one entry per start. Tests can
        // compare the exact arguments, and no file manager opens on the machine running them.
        mainMenuServices().runProgram = [this](const std::vector<wxString>& argv) {
            m_runs.push_back(argv);
            return 1L;
        };
        // The previous opener is kept for TearDown, because this hook points at the fixture
        // object, which is gone after the test.
        m_previousUrl = CoreHooks::setOpenUrl([this](const wxString& url) {
            m_urls.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        CoreHooks::setOpenUrl(m_previousUrl);
        MainMenuFixture::TearDown();
    }

    // Puts the application folder (and so the data folder) elsewhere for the test.
    void dataFolder(const wxString& appFolder)
    {
        // The current folder is saved on each call, so a second call without a restore in between
        // would save the test's own folder as the original.
        m_appFolder = Options::getAppDirectory();
        Options::setAppDirectory(appFolder);
        m_appFolderSet = true;
    }
    // TearDown does not do this, so a test that calls dataFolder calls this too. Without an
    // earlier dataFolder it changes nothing.
    void restoreDataFolder()
    {
        if (m_appFolderSet)
            Options::setAppDirectory(m_appFolder);
        m_appFolderSet = false;
    }

    std::vector<std::vector<wxString>> m_runs;
    std::vector<wxString> m_urls;
    CoreHooks::OpenUrlFn m_previousUrl;
    wxString m_appFolder;
    bool m_appFolderSet = false;
};

// Lists the file names in an archive with their folders cut off, so "logs/Other.log" counts as
// "Other.log". Being a set, the result does not depend on the order of the entries, and two
// entries of the same name in different folders count once.
std::set<std::string> zipEntries(const wxString& path)
{
    std::set<std::string> names;
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    // GetNextEntry hands over ownership of each entry and gives null after the last one, which
    // ends the loop.
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
        names.insert(wxFileName(entry->GetName()).GetFullName().utf8_string());
    return names;
}
}

TEST_F(GuiMainCommands, ExitAsksTheWindowToCloseWithoutForcing)
{
    // Declared inside the test so that it leaves the window's chain before the fixture's TearDown
    // deals with the window.
    CloseCatcher catcher(m_window);
    command(FileExit);
    EXPECT_EQ(catcher.closes, 1);
    // A close that can be vetoed is what lets the window's own sequence still refuse; a forced one
    // would arrive with this false.
    EXPECT_TRUE(catcher.canVeto);
}

TEST_F(GuiMainCommands, UserFolderOpensInTheFileManager)
{
    command(FileShowDataDirectory);
    ASSERT_EQ(m_runs.size(), 1u);
    // The folder is one argument without quotes, so spaces in it need no escaping. The quotes in
    // the log line below are added for the reader.
    EXPECT_EQ(m_runs[0], (std::vector<wxString>{"xdg-open", Options::getUserDirectory()}));
    EXPECT_TRUE(loggedLine("Executing: xdg-open \"" + Options::getUserDirectory() + "\""));
}

TEST_F(GuiMainCommands, SupportBundleHoldsTheLogsAndSettingsFiles)
{
    TestSupport::TempDir target;
    wxString asked;
    wxString preselected;
    // Stands in for the folder dialog: it keeps what it was asked and answers with the temporary
    // folder, all without a window.
    mainMenuServices().chooseDirectory = [&](const wxString& message, const wxString& folder) {
        asked = message;
        preselected = folder;
        return target.path();
    };
    const wxString logs = Options::getLogDirectory();
    // One extra log and one text file in the same folder show that the bundle picks files by kind:
    // the first must be packed, the second must not.
    ASSERT_TRUE(TestSupport::writeFile(logs + "/Other.log", "other\n"));
    ASSERT_TRUE(TestSupport::writeFile(logs + "/notes.txt", "not a log\n"));
    const wxString config = Options::getConfigDirectory();
    // This folder does not exist, yet it must still be offered as the preselected one. Storing it
    // also gives the check below a value that differs from the new choice.
    GuiOptions::setSupportBundleDirectory("/nowhere/earlier");
    ASSERT_TRUE(TestSupport::writeFile(config + "/Velvane.cfg", "[General]\nRunCount=3\n"));

    command(FileSupportBundle);
    EXPECT_EQ(asked, "Select directory for support bundle");
    EXPECT_EQ(preselected, "/nowhere/earlier");
    // The chosen folder replaces the earlier one, so the next bundle starts from it.
    EXPECT_EQ(GuiOptions::getSupportBundleDirectory(), target.path());

    const wxString bundle =
        target.path() + "/Velvane4-SupportBundle-" + wxDateTime::Now().Format("%Y%m%d") + ".zip";
    ASSERT_TRUE(wxFileExists(bundle));
    // Both settings files (the GUI settings now hold the bundle folder), the logs, and no
    // other file of the logs folder.
    EXPECT_EQ(zipEntries(bundle),
              (std::set<std::string>{"Other.log", "Velvane4.log", "VelvaneHud4.log", "Velvane.cfg", "GuiSettings.cfg"}));
    // One start in all: the file manager is shown the folder that holds the archive, not the
    // archive itself.
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0], (std::vector<wxString>{"xdg-open", target.path()}));
    EXPECT_TRUE(loggedLine("Executing: xdg-open \"" + target.path() + "\""));
}

TEST_F(GuiMainCommands, SupportBundleLeavesOutAMissingSettingsFile)
{
    TestSupport::TempDir target;
    mainMenuServices().chooseDirectory = [&](const wxString&, const wxString&) { return target.path(); };
    // The file may or may not be there at this point, and the test needs it gone before the
    // command runs.
    if (wxFileExists(Options::getConfigDirectory() + "/Velvane.cfg"))
        wxRemoveFile(Options::getConfigDirectory() + "/Velvane.cfg");
    command(FileSupportBundle);
    const wxString bundle =
        target.path() + "/Velvane4-SupportBundle-" + wxDateTime::Now().Format("%Y%m%d") + ".zip";
    ASSERT_TRUE(wxFileExists(bundle));
    // The GUI settings are still packed, as choosing the folder has just stored a value in them.
    // The absent file is left out without stopping the bundle.
    EXPECT_EQ(zipEntries(bundle), (std::set<std::string>{"Velvane4.log", "VelvaneHud4.log", "GuiSettings.cfg"}));
}

TEST_F(GuiMainCommands, CancelledSupportBundleWritesNothing)
{
    TestSupport::TempDir target;
    GuiOptions::setSupportBundleDirectory(target.path());
    // An empty path is the dialog's way of saying that the user cancelled.
    mainMenuServices().chooseDirectory = [&](const wxString&, const wxString&) { return wxString(); };
    command(FileSupportBundle);
    // The folder stored before the command must survive a cancel and not be replaced by the empty
    // answer.
    EXPECT_EQ(GuiOptions::getSupportBundleDirectory(), target.path());
    wxArrayString files;
    // The count covers subfolders too, so zero means that not even a partly written archive was
    // left.
    EXPECT_EQ(wxDir::GetAllFiles(target.path(), &files), 0u);
    EXPECT_TRUE(m_runs.empty());
}

TEST_F(GuiMainCommands, SupportBundleThatCannotBeWrittenIsReported)
{
    ScriptedBoxes boxes;
    // The dialog answers with a folder that does not exist, so creating the archive in it fails.
    mainMenuServices().chooseDirectory = [&](const wxString&, const wxString&) {
        return wxString("/nonexistent/folder");
    };
    command(FileSupportBundle);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].style, wxOK | wxICON_ERROR);
    // After the error the command ends: the file manager must not open on a folder without a
    // bundle.
    EXPECT_TRUE(m_runs.empty());
}

TEST_F(GuiMainCommands, LoggingToggleTellsOfTheRestartAndMovesTheCheck)
{
    ScriptedBoxes boxes;
    // The fixture forces logging on, which would show the item checked whatever is stored. With
    // the override off, the stored value decides, and the window is built again to start from it.
    ApplicationOptions::setLoggingOverride(false);
    ApplicationOptions::setLogging(false);
    destroyWindow();
    makeWindow();
    // Fetched after makeWindow, because the earlier window's menu bar went away with that window.
    wxMenuBar* bar = m_window->GetMenuBar();

    command(ConfigureOptionsLogging);
    // The default passed is the opposite of the expected value, here and in the reads below, so a
    // setting that was never written fails the check instead of passing by luck.
    EXPECT_TRUE(Options::getBoolean("General", "Logging", false));
    EXPECT_TRUE(bar->IsChecked(ConfigureOptionsLogging));
    command(ConfigureOptionsLogging);
    EXPECT_FALSE(Options::getBoolean("General", "Logging", true));
    EXPECT_FALSE(bar->IsChecked(ConfigureOptionsLogging));

    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].message, "You must restart Velvane for logging to begin.");
    EXPECT_EQ(boxes.boxes[1].message, "You must restart Velvane for logging to end.");
    for (const auto& box : boxes.boxes)
    {
        EXPECT_EQ(box.caption, "Restart Required");
        EXPECT_EQ(box.style, 2052);
        EXPECT_FALSE(box.allowOptOut);
    }
}

TEST_F(GuiMainCommands, LoggingToggleWorksWhileLoggingIsForcedOn)
{
    // Logging forced on for this run (the fixture's), nothing stored: the check shows it.
    ScriptedBoxes boxes;
    // Stored as off while the override keeps the item checked, so the two disagree from the start.
    // The toggle has to follow the check: the first command goes from checked to unchecked and
    // stores false. Flipping the stored false would have turned logging on instead.
    ApplicationOptions::setLogging(false);
    destroyWindow();
    makeWindow();
    wxMenuBar* bar = m_window->GetMenuBar();
    ASSERT_TRUE(bar->IsChecked(ConfigureOptionsLogging));

    command(ConfigureOptionsLogging);
    EXPECT_FALSE(bar->IsChecked(ConfigureOptionsLogging));
    EXPECT_FALSE(Options::getBoolean("General", "Logging", true));
    command(ConfigureOptionsLogging);
    // The setting can be turned on again although getLogging never stopped being true.
    EXPECT_TRUE(bar->IsChecked(ConfigureOptionsLogging));
    EXPECT_TRUE(Options::getBoolean("General", "Logging", false));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // The reverse order of the test above, as this run starts with the item checked.
    EXPECT_EQ(boxes.boxes[0].message, "You must restart Velvane for logging to end.");
    EXPECT_EQ(boxes.boxes[1].message, "You must restart Velvane for logging to begin.");
}

TEST_F(GuiMainCommands, OptionTogglesWithoutItemsFlipTheirSettings)
{
    ScriptedBoxes boxes;
    // The starting values are read and not assumed, so the test holds whatever the defaults are.
    const bool tray = GuiOptions::getMinimizeToTray();
    const bool updates = ApplicationOptions::downloadUpdatesAuto();
    command(ConfigureOptionsMinimizeToTray);
    command(ConfigureOptionsDownloadUpdatesAuto);
    EXPECT_EQ(GuiOptions::getMinimizeToTray(), !tray);
    EXPECT_EQ(ApplicationOptions::downloadUpdatesAuto(), !updates);
    // A second toggle has to come back to the start, which tells a flip from a command that just
    // sets one fixed value.
    command(ConfigureOptionsMinimizeToTray);
    EXPECT_EQ(GuiOptions::getMinimizeToTray(), tray);
    EXPECT_TRUE(boxes.boxes.empty());
}

// ---- Import guards ----

namespace
{
// This text also serves as the key of the opt-out further down, so the wording passed there and
// the message shown must match exactly.
const char* const kManagementMessage = "Some database management functionality is unavailable while getting hands.\n\n"
                                       "To access this functionality, exit Database Management and stop the import.";
}

TEST_F(GuiMainCommands, DatabaseManagementDuringAnImport)
{
    // One entry per opening of the dialog, holding its startup flag. The size therefore counts
    // openings, and the menu must pass false.
    std::vector<bool> opened;
    WindowMain::services().databaseManagement = [&](wxWindow* parent, bool startup) {
        EXPECT_EQ(parent, m_window);
        opened.push_back(startup);
        return wxID_OK;
    };
    ScriptedBoxes boxes;

    // No import: at once, without a box.
    command(DatabaseMgmt);
    EXPECT_EQ(opened, std::vector<bool>{false});
    EXPECT_TRUE(boxes.boxes.empty());

    WindowMain::services().autoImportState = [] { return 2; };
    boxes.answer(wxCANCEL);
    command(DatabaseMgmt);
    // The count is still one: cancelling the warning keeps the dialog shut.
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, kManagementMessage);
    EXPECT_EQ(boxes.boxes[0].caption, "Restricted Functionality During Import");
    EXPECT_EQ(boxes.boxes[0].style, 2068);
    EXPECT_TRUE(boxes.boxes[0].allowOptOut);

    boxes.answer(wxOK);
    command(DatabaseMgmt);
    // With OK the warning is shown again and the dialog follows, which makes two boxes and two
    // openings so far.
    EXPECT_EQ(opened.size(), 2u);

    // Opted out of the message: the dialog at once.
    GuiOptions::messageOptOut(kManagementMessage, true);
    command(DatabaseMgmt);
    EXPECT_EQ(opened.size(), 3u);
    // The third opening adds no box, so the count stays at the two from before the opt-out.
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(GuiMainCommands, RestrictedDatabaseCommandsOpenNothingDuringAnImport)
{
    // These commands are tested with a manual import, the other guard tests with an automatic one,
    // so both sources of "an import is running" are used.
    WindowMain::services().manualImportRunning = [] { return true; };
    const struct
    {
        int id;
        const char* message;
        const char* missing;
    } cases[] = {
        {DatabaseAdjustLimits,
         "The Adjust Stakes functionality is unavailable while getting hands.\n\nTo access this functionality, stop "
         "the import.",
         nullptr},
        {DatabaseExport,
         "The Export functionality is unavailable while getting hands.\n\nTo access this functionality, stop the "
         "import.",
         nullptr},
        {DatabasePurge,
         "The Purge functionality is unavailable while getting hands.\n\nTo access this functionality, stop the "
         "import.",
         nullptr},
        {DatabaseNotes,
         "The Notes import and export functionality is unavailable while getting hands.\n\nTo access this "
         "functionality, stop the import.",
         nullptr},
    };
    for (const auto& c : cases)
    {
        // OK is tried as well as Cancel because here, unlike for database management, agreeing to
        // the box must not lead on to the dialog.
        for (int answer : {wxOK, wxCANCEL})
        {
            // A new recorder for each pass, so the count of one below belongs to this command and
            // this answer alone.
            ScriptedBoxes boxes(answer);
            command(c.id);
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.id;
            EXPECT_EQ(boxes.boxes[0].message, c.message);
            EXPECT_EQ(boxes.boxes[0].caption, "Restricted Functionality During Import");
            EXPECT_EQ(boxes.boxes[0].style, 2068);
            EXPECT_EQ(boxes.boxes[0].okCaption, "&OK");
            EXPECT_EQ(boxes.boxes[0].cancelCaption, "&Cancel");
            // Neither answer goes on to the dialog.
            if (c.missing)
            {
                EXPECT_FALSE(loggedLine(c.missing)) << c.id;
            }
        }
    }
    // Without an import they go on (here to the part that is missing).
    WindowMain::services().manualImportRunning = [] { return false; };
    ScriptedBoxes boxes;
    for (const auto& c : cases)
    {
        // The notes, purge, export and stake dialogs are built: they open (tests of their own show them).
        if (!c.missing)
            continue;
        command(c.id);
        EXPECT_TRUE(loggedLine(c.missing)) << c.id;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(GuiMainCommands, GuardedCommandsShowTheGuardsBoxDuringAnImport)
{
    int assistants = 0;
    // Counts the starts of the assistant. Both flags must be false when it comes from the menu: it
    // is neither a first run nor a request to import existing hands.
    WindowMain::services().setupAssistant = [&](wxWindow* parent, bool firstRun, bool importExisting) {
        EXPECT_EQ(parent, m_window);
        EXPECT_FALSE(firstRun);
        EXPECT_FALSE(importExisting);
        ++assistants;
    };
    WindowMain::services().autoImportState = [] { return 1; };
    const struct
    {
        int id;
        const char* message;
    } cases[] = {
        {ConfigureCurrency,
         "Currency cannot be configured while getting hands.\n\nTo access this functionality, stop the import."},
        {ToolsSetupAssist,
         "The Setup Assistant cannot be run while getting hands.\n\nTo access this functionality, stop the import."},
        {ToolsJotwell, "Jotwell cannot be configured while getting hands.\n\nTo access this functionality, stop the "
                       "import."},
        {ToolsAutoRate, "Auto Rate cannot be configured while getting hands.\n\nTo access this functionality, stop "
                        "the import."},
    };
    for (const auto& c : cases)
    {
        ScriptedBoxes boxes;
        command(c.id);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.id;
        EXPECT_EQ(boxes.boxes[0].message, c.message);
        EXPECT_EQ(boxes.boxes[0].caption, "Import is Running");
    }
    // The assistant's command is among the cases above, so zero shows that its guard stopped it
    // and did not just warn.
    EXPECT_EQ(assistants, 0);

    // With the state back at 0 the same command must run at once, which proves that the import was
    // what held it back.
    WindowMain::services().autoImportState = [] { return 0; };
    ScriptedBoxes boxes;
    command(ToolsSetupAssist);
    EXPECT_EQ(assistants, 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

// ---- HUD, backup, local servers ----

TEST_F(GuiMainCommands, HudCommandsSwitchTheHudOnlyWhileItsControllerRuns)
{
    // The Hud menu's services as the program installs them at start, over the real table
    // controller; its HUD manager runs on a channel of this test's own.
    const std::string channel = "mainmenu" + std::to_string(getpid());
    // Set before the controller starts, so that its HUD manager uses this channel. The process id
    // in the name keeps test runs side by side from sharing one.
    setenv(vnxPipe::channelVariable, channel.c_str(), 1);
    // The program object only installs its hooks; the test's toolkit application stays.
    struct ProgramHooks
    {
        // Declared before app, and members are initialised in that order. Creating an App makes it
        // the current application object, so reading the instance afterwards would save the wrong
        // one.
        wxAppConsole* previous = wxAppConsole::GetInstance();
        App* app = new App;
        ProgramHooks()
        {
            // The test's own application becomes current again before the hooks go in; the App
            // object is kept just for them.
            wxAppConsole::SetInstance(previous);
            app->installHooks();
        }
        // The order matters. The controller stops while its hooks still have their App, then the
        // hooks are cleared, and then the App is deleted. Deleting it clears the current
        // application, so the test's own is set once more at the end.
        ~ProgramHooks()
        {
            // The test body also shuts the controller down. This call covers a test that an ASSERT
            // ended early.
            TableManager::shutdown();
            TableManager::setLifecycle(TableManager::Lifecycle());
            CoreHooks::setShellClosing({});
            delete app;
            wxAppConsole::SetInstance(previous);
            unsetenv(vnxPipe::channelVariable);
        }
    } program;
    // After the program's hooks: the HUD program is missing here, and its box and those
    // of the controller's database check are answered.
    ScriptedBoxes boxes;
    // Reads the menu afresh on each call, with separators included, so the comparisons check the
    // order of the items as well as their presence.
    auto items = [this] {
        std::vector<int> ids;
        for (const wxMenuItem* item : m_window->getHudMenu()->GetMenuItems())
            ids.push_back(item->GetId());
        return ids;
    };
    const int sep = wxID_SEPARATOR;

    // No controller: the menu switches its own items and nothing is started.
    ASSERT_EQ(nullptr, HudTableManager::inst());
    command(HudStart);
    EXPECT_EQ(items(), (std::vector<int>{HudEditProfiles, HudEditOptions, sep, HudStop, HudRestart}));
    command(HudStop);
    EXPECT_EQ(items(), (std::vector<int>{HudEditProfiles, HudEditOptions, sep, HudStart}));
    command(HudRestart);
    // A restart without a controller must not create one.
    EXPECT_EQ(nullptr, HudTableManager::inst());
    EXPECT_EQ(TableManager::STATE_STOPPED, TableManager::sm_runState.load());

    // The controller's first user starts it with the HUD on; the commands switch it.
    TableManager::startup();
    HudTableManager* controller = HudTableManager::inst();
    // An ASSERT, since the lines below use the pointer.
    ASSERT_NE(nullptr, controller);
    EXPECT_EQ(TableManager::STATE_RUNNING, TableManager::sm_runState.load());
    EXPECT_EQ(1, controller->hudState());
    command(HudStop);
    // Stopping takes two steps: the command changes the state at once, and the controller reaches
    // 0 later in its own round. That is why the next check waits while pumping events.
    EXPECT_NE(1, controller->hudState()) << "the stop is asked for";
    EXPECT_TRUE(pumpUntil([&] { return controller->hudState() == 0; }, 5000)) << "and the controller's round takes it";
    EXPECT_EQ(items(), (std::vector<int>{HudEditProfiles, HudEditOptions, sep, HudStart}));
    command(HudStart);
    // Switching on needs no wait: the state is 1 as soon as the command returns.
    EXPECT_EQ(1, controller->hudState());
    EXPECT_EQ(items(), (std::vector<int>{HudEditProfiles, HudEditOptions, sep, HudStop, HudRestart}));
    // The restarted controller's round finds no database again and would ask its box from
    // its own thread, which here no main window answers: the test goes on as a closing
    // shell does, where such a box is cancelled at once, so the stop below never waits
    // behind it.
    CoreHooks::setShellClosing([] { return true; });
    command(HudRestart);
    const std::vector<wxString> lines = m_user->logged("TableManager");
    // The restart is recognised by its log line, as the command just sets a flag for the
    // controller to act on.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Flagging restart"));
    pumpEvents(50);
    TableManager::shutdown();
    EXPECT_EQ(nullptr, HudTableManager::inst());
    EXPECT_EQ(TableManager::STATE_STOPPED, TableManager::sm_runState.load());
}

TEST_F(GuiMainCommands, BackupGoesToTheBackupDialogFromTheMenu)
{
    std::vector<bool> calls;
    WindowMain::services().backup = [&](wxWindow* parent, bool fromMenu) {
        EXPECT_EQ(parent, m_window);
        // The flag tells the dialog that the menu asked for it, and there must be exactly one
        // call.
        calls.push_back(fromMenu);
    };
    command(FileBackup);
    EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST_F(GuiMainCommands, LocalServerCommandsUseTheServerNumberAndLogFailures)
{
    TestSupport::TempDir dir;
    const wxString registry = dir.file("postgres-reg.ini");
    // A single server is registered, so index 0 is the only valid one and every higher menu number
    // has to be refused.
    ASSERT_TRUE(TestSupport::writeFile(registry, "[PostgreSQL/15]\nVersion=15.4\n"
                                                 "InstallationDirectory=/opt/pg15\nPort=5499\n"));
    // The variable has to be in place before load reads the registry.
    setenv("VN_POSTGRES_REGISTRY", registry.utf8_str(), 1);
    PostgresService::setRegistryPath(wxString());
    PostgresService::load();
    // A stand-in for the root tool that records its arguments and refuses.
    const wxString tool = dir.file("Velvane4Helper");
    // The script adds its arguments, one per line, to a file beside itself, so several calls pile
    // up in order. It reads its input to the end so that the caller can finish writing, then
    // prints a result that the caller must treat as a failure.
    ASSERT_TRUE(TestSupport::writeFile(tool, "#!/bin/sh\n"
                                             "printf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/args\"\n"
                                             "cat >/dev/null; printf 'result: 6'\n"));
    // A freshly written file is not executable, and the tool could not be started without this.
    chmod(tool.utf8_str(), 0755);
    vnxSystemHelper::setToolPath(tool);
    vnxAuthorize::setTestMode(true);

    // Server 1 does not exist: only the bell.
    command(DatabasePostgresStartFirst + 1);
    command(DatabasePostgresStopFirst + 10);
    // The script creates this file on its first run, so its absence shows that the tool was never
    // started for the two unknown servers.
    EXPECT_FALSE(wxFileExists(dir.file("args")));

    command(DatabasePostgresStartFirst);
    command(DatabasePostgresStopFirst);
    command(DatabasePostgresRestartFirst);
    // Three lines per call: the operation, the action and the installation folder of the server at
    // index 0. Nine lines in this order mean one call for each command.
    EXPECT_EQ(TestSupport::readFile(dir.file("args")),
              "postgres.ctl\nstart\n/opt/pg15\npostgres.ctl\nstop\n/opt/pg15\npostgres.ctl\nrestart\n/opt/pg15\n");
    EXPECT_TRUE(loggedLine("Failed to Start Postgres Service"));
    EXPECT_TRUE(loggedLine("Failed to Stop Postgres Service"));
    EXPECT_TRUE(loggedLine("Failed to Restart Postgres Service"));

    vnxAuthorize::setTestMode(false);
    vnxSystemHelper::setToolPath(wxString());
    // Removed before the last load, so that the server list is read again without the test's
    // registry and later tests do not see its server.
    unsetenv("VN_POSTGRES_REGISTRY");
    PostgresService::load();
}

// ---- Web pages and the licence ----

TEST_F(GuiMainCommands, HelpAndAppsLinksOpenTheMakersPages)
{
    command(HelpDocumentation);
    command(HelpUserForums);
    command(HelpContactSupport);
    command(PlusGetApps);
    EXPECT_EQ(m_urls, (std::vector<wxString>{"https://www.velvane.com/guides/VN4", "https://www.velvane.com/forums/",
                                             "https://www.velvane.com/support", "https://www.velvane.com/apps.php"}));
    m_urls.clear();
    // Changed while the window is open, and the next command already uses it, so the base address
    // is read for each command. The path "/support" is still added to it.
    Options::setString("General", "WebSiteUrl", "http://127.0.0.1:8080");
    command(HelpContactSupport);
    EXPECT_EQ(m_urls, std::vector<wxString>{"http://127.0.0.1:8080/support"});
}

// Without the test's seam the Help menu's web entries go where every other link goes: to
// xdg-open, which hands them to the user's browser; the log says what was opened, and
// what no browser took.
TEST_F(GuiMainCommands, HelpLinksReachTheBrowserThroughXdgOpen)
{
    // Takes out the recorder that SetUp installed, so the real way of opening links runs. TearDown
    // puts the earlier opener back.
    CoreHooks::setOpenUrl(nullptr);
    {
        // The block ends the recording browser before the second half of the test sets the BROWSER
        // variable itself.
        WebViewTest::RecordingBrowser browser;
        command(HelpUserForums);
        // The address arrives through another process, some time after the command has returned,
        // so the test waits for it.
        EXPECT_TRUE(pumpUntil([&] { return !browser.opened().empty(); }, 10000));
        EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://www.velvane.com/forums/"});
    }
    const std::vector<wxString> system = m_user->logged("System");
    EXPECT_NE(std::find(system.begin(), system.end(), "Executing: xdg-open \"https://www.velvane.com/forums/\""),
              system.end());

    // No program of the desktop takes the address: the log says so.
    const char* previous = std::getenv("BROWSER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = previous ? previous : "";
    ::setenv("BROWSER", "/bin/false", 1);
    command(HelpContactSupport);
    // Matches the start of the line and leaves out the exit status, so the test does not depend on
    // which code xdg-open reports.
    const auto failed = [this] {
        for (const wxString& line : m_user->logged("System"))
            if (line.StartsWith("xdg-open could not open https://www.velvane.com/support (exit status "))
                return true;
        return false;
    };
    EXPECT_TRUE(pumpUntil(failed, 15000));
    // An unset variable and an empty one are different things, so a variable that was not there
    // before is removed again.
    if (previous)
        ::setenv("BROWSER", saved.c_str(), 1);
    else
        ::unsetenv("BROWSER");
}

TEST_F(GuiMainCommands, LicenceIsShownAsHtml)
{
    TestSupport::TempDir app;
    // wxMkdir does not create missing parents, so the folders are made one level at a time.
    ASSERT_TRUE(wxMkdir(app.path() + "/Data"));
    ASSERT_TRUE(wxMkdir(app.path() + "/Data/Docs"));
    dataFolder(app.path());
    const wxString file = app.path() + "/Data/Docs/License.txt";
    // The order of the rows matters, as they share one file: "missing" must run before any row has
    // written it, and "text" replaces the empty file. An empty licence counts as a missing one. In
    // the last row "(tm)" becomes the trademark sign and the "\r\n" pair becomes a single line
    // break.
    const struct
    {
        const char* name;
        bool write;
        std::string text;
        const char* message;
        const char* caption;
        int style;
    } cases[] = {
        {"missing", false, "", "Unable to locate license file.", "Error Reading File", 516},
        {"empty", true, "", "Unable to locate license file.", "Error Reading File", 516},
        {"text", true, "Velvane(tm)\r\nSecond line",
         "<html><body>Velvane\xE2\x84\xA2<br/>Second line</body></html>", "End User License Agreement", 4},
    };
    for (const auto& c : cases)
    {
        if (c.write)
        {
            ASSERT_TRUE(TestSupport::writeFile(file, c.text));
        }
        ScriptedBoxes boxes;
        command(HelpViewEULA);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
        // The expected text holds the trademark sign as three UTF-8 bytes, which have to be
        // decoded into one character before comparing.
        EXPECT_EQ(boxes.boxes[0].message, wxString::FromUTF8(c.message)) << c.name;
        EXPECT_EQ(boxes.boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(boxes.boxes[0].style, c.style) << c.name;
    }
    restoreDataFolder();
}

TEST_F(GuiMainCommands, ShippedLicenceIsFound)
{
    // Uses the build's own output folder in place of a made-up one, so the test fails if the
    // licence file is not put there.
    dataFolder(VN_BINARY_DIR);
    ScriptedBoxes boxes;
    command(HelpViewEULA);
    // Restored before the first ASSERT, so a failure below cannot leave the changed folder to
    // later tests.
    restoreDataFolder();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "End User License Agreement");
    // Just the opening of the text is compared, so the body of the agreement can change without
    // breaking the test.
    EXPECT_TRUE(boxes.boxes[0].message.StartsWith("<html><body>Velvane 4\xE2\x84\xA2 End User License Agreement<br/>"))
        << boxes.boxes[0].message;
}

// ---- Parts that are missing ----

TEST_F(GuiMainCommands, CommandsOfMissingPartsOpenNothing)
{
    ScriptedBoxes boxes;
    // Counted before the commands run, so windows that are already open do not matter.
    const size_t windows = wxTopLevelWindows.GetCount();
    // The API client times its 1000 round trips; without an app each fails at once.
    command(DebugApiClient);
    bool timed = false;
    // The line is matched by its beginning because the measured time after it differs from run to
    // run.
    for (const wxString& line : logged())
        timed = timed || line.StartsWith("API Operation took ");
    EXPECT_TRUE(timed);
    for (int id : {ToolsICMRangeEdit, ToolsICMOptions, DebugCache, DebugConn, DebugCrashFirst, DebugCrashLast})
        command(id);
    // Lets events posted by the commands run first, so that a box or window opened with a delay
    // would still be caught by the checks.
    pumpEvents();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
}
