// The splash window: its logo and shape, the site registry it fills, the checks of its
// begin step with the user's answers, and its worker, whose failure is shown without
// stopping the start.

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/weakref.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Exception.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "Filters/FilterManager.h"
#include "Gui/App.h"
#include "Gui/LocalServerSetup.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowSplash.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/ProgramSites.h"
#include "ScreenPixel.h"
#include "LocalServerTestSupport.h"
#include "Notes/Notes.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "WindowMainFixture.h"

namespace
{
// Answers the message boxes in turn (the last answer repeats) and records them.
class Answers
{
public:
    // The hook captures this object, so it must stay in place while installed. The list must hold
    // at least one answer, because the index is found by subtracting one from the smaller of two
    // sizes. Whatever dialog function was set before is kept for the destructor.
    explicit Answers(std::vector<int> answers)
        : m_answers(std::move(answers))
        , m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            // Recorded before the index is computed, so the size already counts the current box.
            // With answers {wxNO, wxOK} the first box gives min(1, 2) - 1 = 0, wxNO, and a third
            // gives min(3, 2) - 1 = 1, wxOK again.
            boxes.push_back(request);
            const size_t at = std::min(boxes.size(), m_answers.size()) - 1;
            return m_answers[at];
        }))
    {
    }
    // Puts the earlier dialog function back, since the installed one points at this object and
    // must not be called once it is gone.
    ~Answers() { CoreHooks::setMessageDialog(m_previous); }
    std::vector<CoreHooks::MessageDialogRequest> boxes;

    std::vector<wxString> captions() const
    {
        std::vector<wxString> out;
        for (const auto& box : boxes)
            out.push_back(box.caption);
        return out;
    }

private:
    // Declared after boxes and before m_previous. Members are built in that order, so the boxes
    // and the answers exist by the time the hook is installed.
    std::vector<int> m_answers;
    CoreHooks::MessageDialogFn m_previous;
};

class GuiSplash : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it has to be asked
        // for here before anything else is prepared.
        if (IsSkipped())
            return;
        App::registerImageHandlers();
        // Taken before the directory is changed below, so that TearDown can put it back.
        m_previousApp = Options::getAppDirectory();
        // A copy of the data folder beside the programs: the start writes the filter
        // definitions file into it.
        ASSERT_TRUE(vnCopyFile(VN_BINARY_DIR "/Data", m_app.file("Data"), false));
        Options::setAppDirectory(m_app.path());
        // The path has to be set before load, so that the services are read from the test's own
        // folder and not from the machine's registry.
        PostgresService::setRegistryPath(m_user.path() + "/no-registry.ini");
        PostgresService::load();
        // services() hands out one shared object that the tests change in place. A fresh one here
        // drops whatever an earlier test put into it.
        WindowSplash::services() = WindowSplash::Services();
        WindowMainFixture::newFeaturesSeen();
    }
    void TearDown() override
    {
        // Many tests store lambdas that refer to their own local variables. Those variables are
        // gone by now, so the hooks are dropped before anything could call them.
        WindowSplash::services() = WindowSplash::Services();
        PostgresService::setRegistryPath(wxString());
        Options::setAppDirectory(m_previousApp);
        // The worker failure test turns this flag on by hand, and it would otherwise stay on for
        // the tests that follow.
        ApplicationOptions::isInStartup(false);
    }

    // A configured account and database, so that begin asks nothing.
    static void configure()
    {
        // With a user name present the start does not raise the question about installing
        // PostgreSQL. Tests that want that question leave this helper out.
        DatabaseOptions::defaultPostgresUser("postgres");
        DatabaseOptions::defaultPostgresPassword("secret");
        DatabaseOptions::name(0, "Velvane 4 Database");
        DatabaseOptions::postgresDatabase(0, "VN4 DB");
        // Replaces the check of the connection parameters, so no server has to answer at the
        // address in the settings.
        WindowSplash::services().validateDefaultParams = [](wxWindow*) { return true; };
    }

    // Makes a splash window without a main window and lets its start run until it has
    // closed (or the time is up). True when it closed.
    static bool runSplash(int timeoutMs = 5000)
    {
        // The weak reference turns null when the window is destroyed, which is how the wait below
        // notices the close. The splash ends itself, so nothing is deleted here, and a false
        // result means it was still there when the time ran out.
        wxWeakRef<WindowSplash> splash(new WindowSplash(nullptr));
        return pumpUntil([&splash]() { return !splash; }, timeoutMs);
    }

    // The user folder for settings and logs. Its logged() returns the lines of one log category,
    // which is how the tests follow what the start did.
    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_app;
    wxString m_previousApp;
};
}

// A load that blocks on a flag keeps the splash open, so the window can be examined while it is
// visible. The test then lets the load end and waits for the window to close.
TEST_F(GuiSplash, LogoShapeSitesAndShownWhileLoading)
{
    configure();
    // Both flags are shared between the worker thread that runs the load and this thread, hence
    // the atomics.
    std::atomic<bool> release{false};
    std::atomic<bool> loading{false};
    WindowSplash::services().loads = {{"Slow load", [&]() {
                                           loading = true;
                                           // Holds the worker until the test has looked at the
                                           // screen. The GUI thread keeps handling events
                                           // meanwhile, so the window can still be shown and
                                           // painted.
                                           while (!release)
                                               wxMilliSleep(10);
                                       }}};
    wxWeakRef<WindowSplash> splash(new WindowSplash(nullptr));
    ASSERT_TRUE(splash->getLogo().IsOk());
    EXPECT_EQ(splash->GetSize(), wxSize(480, 200));
    EXPECT_EQ(splash->GetTitle(), "Velvane");
    EXPECT_TRUE(splash->HasFlag(wxFRAME_SHAPED) && splash->HasFlag(wxFRAME_NO_TASKBAR));
    EXPECT_FALSE(splash->IsShown()); // until the checks are done

    // The sites this build has, in the registry's order; the others are logged.
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    // The order counts as well as the content, because the vectors are compared whole. Adding,
    // removing or moving a site in the registry means changing this list too.
    const std::vector<int> ids = {900, 3300, 1800, 5400, 4500, 2600, 8100, 1400, 8200, 4300, 1300, 800, 3400, 3210,
                                  5600, 6400, 1500, 2500, 500, 2300, 4200, 300, 3200, 700, 2900, 1200, 4600, 2700,
                                  1000, 400, 7100, 2100, 1100, 600, 200, 2800, 2000, 7700, 7800, 6100, 4700, 4100, 6900,
                                  3700, 7150, 7900, 6800, 100, 110, 4000, 8000, 6500, 3500, 7000, 4400, 3600, 3100,
                                  5100, 7200, 7400, 6700, 1900, 1700, 3900, 7600, 3800, 7300, 2200, 2400, 6600, 3000};
    std::vector<int> registered;
    for (int i = 0; i < sites.getInterfaceCount(false); ++i)
        registered.push_back(sites.getInterface(i)->getSiteID());
    EXPECT_EQ(registered, ids);
    // Every row of the program's site table is a registered site now: no "not available"
    // line is logged.
    const std::vector<wxString> logged = m_user.logged("WindowSplash");
    // Compares the size of the program's site table with the number of registered sites, so a
    // table row without a registered site shows up even if nothing was logged about it.
    EXPECT_EQ(ProgramSites::interfaceNames().size(), registered.size());
    for (const wxString& line : logged)
        EXPECT_FALSE(line.EndsWith(" not available")) << line.utf8_string();
    // Looks for the exact line of each name, such as "BingoInterface not available", and prints
    // the name when it is found.
    for (const char* site : {"GGPokerInterface", "MergeInterface", "PartyInterface", "PokerStarsInterface",
                             "PokerStarsIndiaInterface", "StandardizedInterface", "WinamaxInterface",
                             "Adda52Interface", "ChicoInterface", "PokerBaaziInterface", "RunItOnceInterface",
                             "SpartanInterface", "VbetInterface", "iPokerInterface", "EnetInterface",
                             "EntractionInterface", "EverestInterface", "CakeInterface", "BossInterface",
                             "TruePokerInterface", "LatAmPokerInterface", "NineStacksInterface",
                             "PokerHighPokerInterface", "PokerSaintPokerInterface", "RAPokerInterface", "SwCPokerInterface",
                             "BovadaInterface", "BetfairInterface", "CereusInterface", "BarriereInterface", "BodogInterface",
                             "EverleafInterface", "PKRInterface", "CryptologicInterface", "TribecaInterface", "OldAPInterface",
                             "OldUBInterface",
                             "PacificInterface", "MGInterface",
                             "BetclicInterface", "BetRiversInterface", "ClubGGInterface", "CoinPokerInterface",
                             "PokerNowClubInterface", "PokerPlanetsInterface", "SvenskaSpelInterface",
                             "FullTiltInterface",
                             "MicroGamingInterface",
                             "AllinInterface", "BingoInterface", "CopInterface", "FishPokerInterface", "IDNInterface",
                             "PokerBrosInterface", "PokerCommunityInterface", "PokerKingAsiaInterface",
                             "PokerMasterInterface", "PokertimeInterface", "PokioInterface", "PPPokerInterface",
                             "RealPokerInterface", "RedDragonInterface", "SupremaPokerInterface", "UPokerInterface",
                             "WePokerInterface", "WePokerPlusInterface", "XPokerInterface", "OnGameInterface", "Poker2UInterface",
                             "Pokerrr2Interface", "PokerWorldInterface"})
        EXPECT_EQ(std::count(logged.begin(), logged.end(), wxString(site) + " not available"), 0) << site;

    // The load may begin before the window appears or after it, so both are waited for. The
    // reference is tested first because the window could already have closed.
    ASSERT_TRUE(pumpUntil([&]() { return loading.load() && splash && splash->IsShown(); }));
    // Being shown does not yet mean being painted. The pause lets the drawing reach the screen
    // before pixels are read from it.
    pumpEvents(300);
    // The card is drawn inside the logo's outline; the rounded corner is not the window.
    EXPECT_EQ(ScreenPixel::shownAt(splash, wxPoint(20, 100)), ScreenPixel::rgb(0x0B, 0x4D, 0x1E));
    EXPECT_NE(ScreenPixel::shownAt(splash, wxPoint(1, 1)), ScreenPixel::rgb(0x0B, 0x4D, 0x1E));

    // Ends the worker's loop. The splash closes only after its loads are done, so waiting for the
    // close before this line would run out of time.
    release = true;
    EXPECT_TRUE(pumpUntil([&]() { return !splash; }));
    // Read again, because the earlier copy was taken while the load was still held back.
    const std::vector<wxString> after = m_user.logged("WindowSplash");
    EXPECT_EQ(after.back(), "Initializing Main Window");
    // The window access this system gives, in its own terms.
    const std::vector<wxString> system = m_user.logged("System");
    // The display name comes from the environment, so the expected line fits whichever X11 display
    // the test runs on.
    EXPECT_NE(std::find(system.begin(), system.end(),
                        "Window Access: X11 display " + wxString(wxGetenv("DISPLAY")) +
                            ", no screen-recording or accessibility permission needed"),
              system.end());
    // Lower case on both sides finds the word in any spelling, "macOS" included.
    for (const wxString& line : system)
        EXPECT_FALSE(line.Lower().Contains("macos")) << line;
}

// Runs the loads on a thread of the test's own and joins it before any event is handled. A worker
// that waited for an answer to its box would therefore hang at the join.
TEST_F(GuiSplash, WorkerFailureIsShownWithoutWaitingAndSkipsTheRest)
{
    // One way to fail, the line expected in the error log and the text expected in the box. The
    // last two are separate because they differ for an exception of unknown type.
    struct Case
    {
        std::function<void()> failing;
        const char* logged;
        const char* shown;
    };
    // The first case throws the program's own exception type, whose text is passed on. The second
    // throws a plain int, which carries no text, so the log and the box each fall back to fixed
    // words.
    const Case cases[] = {
        {[]() { throw Exception("statistics unreadable"); }, "Exception: statistics unreadable",
         "An error occurred during startup.\n\nException: statistics unreadable"},
        {[]() { throw 5; }, "Unknown exception caught", "An error occurred during startup.\n\nException: Unknown"},
    };
    // The boxes of workers reach the GUI thread through the main window's queue.
    WindowMain* window = new WindowMain(nullptr, App::versionTitle);
    window->postInit();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        std::vector<wxString> ran;
        // The failing load stands between two that record their names, so the record shows both
        // that the loads before it ran and that those after it were skipped.
        WindowSplash::services().loads = {{"Currency manager", [&]() { ran.push_back("currency"); }},
                                          {"Statistic definitions", c.failing},
                                          {"Filter definitions", [&]() { ran.push_back("filters"); }}};
        // Installed before the worker starts, so that the box meets this hook whenever it arrives.
        Answers answers({wxOK});
        ApplicationOptions::isInStartup(true);
        // The window's own start does not run here: only its loads, on a worker.
        WindowSplash* splash = new WindowSplash(nullptr);
        // The worker uses the splash directly, so the join has to come before the delete.
        std::thread worker([&]() { splash->runLoads(); });
        worker.join(); // returns without anybody answering the box
        // The splash is gone before the box has been shown. The queued box must not need it any
        // more.
        delete splash;
        EXPECT_EQ(ran, (std::vector<wxString>{"currency"}));
        // Still empty because no event has been handled since the worker ran. The box appears only
        // once pumpUntil lets the main window's queue run.
        EXPECT_TRUE(answers.boxes.empty());
        EXPECT_TRUE(pumpUntil([&]() { return !answers.boxes.empty(); }));
        ASSERT_EQ(answers.boxes.size(), 1u) << answers.boxes.back().caption;
        EXPECT_EQ(answers.boxes[0].caption, "Fatal Error");
        EXPECT_EQ(answers.boxes[0].message, c.shown);
        EXPECT_EQ(answers.boxes[0].style, wxOK | wxICON_ERROR);
        // The log grows over both cases, so only its last line belongs to the current one.
        const std::vector<wxString> errors = m_user.logged("WindowSplash::Worker (Error)");
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), c.logged);
    }
    // Destroying a top-level window only schedules its deletion. The events pumped afterwards let
    // it happen before the test ends.
    window->Destroy();
    pumpEvents(100);
}

// Leaves the list of loads as it is, unlike the tests that replace it, so the program's real
// start-up loads run against the copied data folder.
TEST_F(GuiSplash, MissingLoadsAreLoggedInOrder)
{
    configure();
    EXPECT_TRUE(runSplash());
    const std::vector<wxString> logged = m_user.logged("WindowSplash");
    // The currency manager and the statistic definitions are part of this build and load first.
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "Initializing Main Window");
    // The active player is loaded (Player is created) before the main window.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), wxString("Active player not available")), 0);
    // Compared as a whole list, so any further line the worker writes under this category fails
    // the test as well.
    EXPECT_EQ(m_user.logged("WindowSplash::Worker"), (std::vector<wxString>{"Thread: Begin", "Thread: End"}));
    // The rating tables, the tags and the notes manager load in the start-up worker.
    EXPECT_TRUE(Notes::sm_inst.getRatingBitmap(8).IsOk());
    const std::vector<wxString> tags = m_user.logged("TagManager");
    ASSERT_FALSE(tags.empty());
    EXPECT_TRUE(tags.back().StartsWith("Loaded ")) << tags.back();
    const std::vector<wxString> notes = m_user.logged("NotesManager");
    ASSERT_FALSE(notes.empty());
    EXPECT_TRUE(notes.back().StartsWith("Initialized: ")) << notes.back();
    // The first start reads the shipped filter definitions and keeps them in the
    // definitions file.
    EXPECT_TRUE(FilterManager::inst()->hasFilter("Cash", "Stakes"));
    EXPECT_TRUE(wxFileExists(m_app.file("Data/Filters/FilterDefinitions.vn4")));
}

// Declining the installation leads to the form for an existing server, and cancelling that form
// counts as a refusal. The start then shows the fatal error, empties the defaults and closes.
TEST_F(GuiSplash, WithoutServerOrAccountTheRefusalEndsWithEmptyDefaults)
{
    // A server and a port without a user do not make an account, so the questions are still asked.
    // The form proposes localhost and 5432 all the same, not these two values.
    DatabaseOptions::defaultPostgresServer("somewhere");
    DatabaseOptions::defaultPostgresPort(6000);
    std::vector<WindowSplash::ServerForm> forms;
    // Keeps a copy of the form exactly as it was proposed. It arrives by reference so that a real
    // dialog can fill it in, but here it is left unchanged.
    WindowSplash::services().serverForm = [&forms](WindowSplash::ServerForm& form) {
        forms.push_back(form);
        return 0; // cancelled
    };
    // wxNO answers the installation question and wxOK closes the fatal error box.
    Answers answers({wxNO, wxOK});
    EXPECT_TRUE(runSplash());

    EXPECT_EQ(answers.captions(), (std::vector<wxString>{"Install PostgreSQL?", "Fatal Error"}));
    EXPECT_EQ(answers.boxes[0].style, wxICON_QUESTION | wxYES_NO);
    EXPECT_EQ(answers.boxes[1].message, "Velvane cannot operate without PostgreSQL.");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_FALSE(forms[0].installMode);
    EXPECT_TRUE(forms[0].storeAsDefaults);
    EXPECT_EQ(forms[0].version, "9.0");
    EXPECT_EQ(forms[0].server, "localhost");
    EXPECT_EQ(forms[0].port, 5432);
    EXPECT_EQ(forms[0].user, "postgres");
    // A password of its own for the new server, never the built-in one.
    EXPECT_EQ(forms[0].password.length(), 24u);
    EXPECT_NE(forms[0].password, LocalServerSetup::defaultSetupPassword);
    // Emptied, so that the next start asks again.
    EXPECT_EQ(Options::getString("Database", "Default.Postgres.Server", "unset"), "unset");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), 0);
    EXPECT_TRUE(DatabaseOptions::defaultPostgresUser().empty());
    EXPECT_TRUE(DatabaseOptions::defaultPostgresPassword().empty());
    const std::vector<wxString> logged = m_user.logged("WindowSplash");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "User REFUSED PostgreSQL installation"), logged.end());
}

// Accepting the installation opens the same form in install mode. It is cancelled again, so the
// test sees the proposals without creating a server.
TEST_F(GuiSplash, InstallationFormProposesTheLocalServer)
{
    if (LocalServerSetup::serverProgramsFolder().empty())
        GTEST_SKIP() << "the PostgreSQL server programs are not installed";
    // A user folder the server's user could pass through (else the server goes elsewhere).
    chmod(m_user.path().utf8_str(), 0755);
    std::vector<WindowSplash::ServerForm> forms;
    WindowSplash::services().serverForm = [&forms](WindowSplash::ServerForm& form) {
        forms.push_back(form);
        return 0;
    };
    Answers answers({wxYES});
    EXPECT_TRUE(runSplash());
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_TRUE(forms[0].installMode);
    EXPECT_FALSE(forms[0].storeAsDefaults);
    EXPECT_EQ(forms[0].server, "localhost");
    // A port above 5432 is proposed when that one is in use on the machine, so only the lower
    // limit can be checked.
    EXPECT_GE(forms[0].port, 5432);
    EXPECT_EQ(forms[0].user, "postgres");
    // A password of its own for the new server, never the built-in one.
    EXPECT_EQ(forms[0].password.length(), 24u);
    EXPECT_NE(forms[0].password, LocalServerSetup::defaultSetupPassword);
    EXPECT_FALSE(forms[0].version.empty());
    // The folder above depends on where the server's user can reach, so only the last part of the
    // path is fixed.
    EXPECT_TRUE(forms[0].installDir.EndsWith("/PostgreSQL"));
    const std::vector<wxString> logged = m_user.logged("WindowSplash");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "User CANCELED or ABORTED the setup dialog"), logged.end());
    // Nothing was set up and nothing recorded.
    EXPECT_TRUE(DatabaseOptions::defaultPostgresUser().empty());
    EXPECT_FALSE(wxDirExists(forms[0].installDir));
}

// Covers the two checks that follow once an account is known: whether a database entry exists, and
// whether the connection parameters work. Each row gives the outcome of both, the boxes they raise
// and whether the loads are reached.
TEST_F(GuiSplash, FirstDatabaseAndParameterChecks)
{
    struct Case
    {
        const char* name;
        int dialogResult;  // 0: a database entry exists already
        // What the replaced parameter check returns.
        bool paramsValid;
        // The button pressed in the warning, or 0 where no warning is expected.
        int warningAnswer;
        bool loads;
        std::vector<wxString> boxes;
    };
    // A refused database stops the start before the loads with a fatal error. Bad parameters only
    // raise a warning, and its answer decides: wxYES goes on to the loads, wxNO ends the start.
    const Case cases[] = {
        {"database made", wxID_OK, true, 0, true, {}},
        {"database refused", wxID_CANCEL, true, 0, false, {"Fatal Error"}},
        {"bad parameters, go on", 0, false, wxYES, true, {"Warning"}},
        {"bad parameters, stop", 0, false, wxNO, false, {"Warning"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Settings from the previous row must not carry over. The database entry made in the first
        // row, for example, would keep the second from asking for one.
        if (wxFileExists(Options::getDefaultConfigFile()))
            wxRemoveFile(Options::getDefaultConfigFile());
        // The hooks of the previous row refer to its own loop variables, which no longer exist.
        WindowSplash::services() = WindowSplash::Services();
        // The user is set so that the server question is passed over and the start gets as far as
        // the database check.
        DatabaseOptions::defaultPostgresUser("postgres");
        if (c.dialogResult == 0)
            DatabaseOptions::name(0, "Existing");
        // Plays the database dialog. It checks the names proposed to it and, when accepted, stores
        // the entry at index 0, since the start expects to find one afterwards.
        WindowSplash::services().databaseDialog = [&c](wxWindow*, const wxString& name, const wxString& database) {
            EXPECT_EQ(name, "Velvane 4 Database");
            EXPECT_EQ(database, "VN4 DB");
            if (c.dialogResult == wxID_OK)
                DatabaseOptions::name(0, name);
            return c.dialogResult;
        };
        WindowSplash::services().validateDefaultParams = [&c](wxWindow*) { return c.paramsValid; };
        bool loaded = false;
        WindowSplash::services().loads = {{"Probe", [&loaded]() { loaded = true; }}};
        // A row with 0 as its warning answer gets wxOK, which closes the fatal error box where one
        // comes.
        Answers answers({c.warningAnswer ? c.warningAnswer : wxOK});
        // The load writes its flag on another thread, so the flag is read only after the splash
        // has closed.
        EXPECT_TRUE(runSplash());
        EXPECT_EQ(answers.captions(), c.boxes);
        EXPECT_EQ(loaded, c.loads);
        if (c.dialogResult == wxID_OK)
        {
            // The dialog hook stored nothing but the name, so the mark as default is checked on
            // its own.
            EXPECT_TRUE(DatabaseOptions::isDefault(0));
        }
        if (c.dialogResult == wxID_CANCEL)
        {
            ASSERT_EQ(answers.boxes.size(), 1u);
            EXPECT_EQ(answers.boxes[0].message,
                      "Velvane cannot operate without a PostgreSQL database.<br><br>This might be a firewall issue. "
                      "PostgreSQL requires network access even with a localhost server.<br>");
        }
    }
}

// No account is configured, so the start asks about the installation and wxNO takes it to the
// form, which throws. The exception must be logged and the splash must still close instead of
// staying open.
TEST_F(GuiSplash, ExceptionInTheChecksEndsTheStart)
{
    // The return type has to be spelled out. The body never returns, so it would be deduced as
    // void and would not fit a hook that returns an int.
    WindowSplash::services().serverForm = [](WindowSplash::ServerForm&) -> int {
        throw std::runtime_error("form broke");
    };
    Answers answers({wxNO});
    EXPECT_TRUE(runSplash());
    EXPECT_EQ(m_user.logged("WindowSplash::begin"), (std::vector<wxString>{"Exception: form broke"}));
}

// A later start finds its local server's port held by another program: the user is told
// so and offered the next free port, as the first run takes it. Kept, the start goes on
// without a server and without asking to "proceed" with parameters that are not wrong;
// taken, the server is set up on the new port, which the settings then name.
TEST_F(GuiSplash, ALocalServerWhosePortIsTakenIsOfferedTheNextFreePort)
{
    // The helper gives the reason why a local server cannot be used here, or null when it can.
    if (const char* reason = localServerUnavailable())
        GTEST_SKIP() << reason;
    const wxString programs = LocalServerSetup::serverProgramsFolder();
    const wxString tool = VN_BINARY_DIR "/Velvane4Helper";
    // The server's user must be able to pass through the user folder; the root tool finds
    // the registry through the environment.
    chmod(m_user.path().utf8_str(), 0755);
    const wxString registry = m_user.path() + "/registry.ini";
    // Replaces the path that SetUp chose. The process and the tool it starts must use the same
    // file, so the path is given both ways.
    PostgresService::setRegistryPath(registry);
    wxSetEnv("VN_POSTGRES_REGISTRY", registry);
    vnxSystemHelper::setToolPath(tool);
    // Different test processes usually start their search at different ports between 20000 and
    // 39999. Process 45123, for example, begins at 20000 + 5123 = 25123.
    int port = LocalServerSetup::choosePort(20000 + static_cast<int>(getpid() % 20000));
    // Stays 0 until the server has been moved. The cleanup holds a pointer, so it reads the value
    // as it is at the end.
    int moved = 0;
    // Runs on every way out of the test, a failed ASSERT included, so no server or registration is
    // left behind. Both ports are declared before it and so outlive it.
    struct Cleanup
    {
        int* ports[2];
        ~Cleanup()
        {
            // The registry file may have changed since it was last read, so the list in memory is
            // refreshed before the lookups.
            PostgresService::load();
            for (int* port : ports)
            {
                wxString error;
                // The result is ignored, because having no server on a port is normal here.
                LocalServerSetup::stop(*port, error);
                const PostgresService service = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(*port));
                // A negative version means that no service is registered for this port, and then
                // there is nothing to uninstall.
                if (service.m_version >= 0)
                {
                    vnxAuthorize authorize;
                    authorize.request(vnxAuthorize::requestAdministrator, "test", nullptr);
                    PostgresService::uninstall(service, &authorize);
                    PostgresService::load();
                }
            }
            // Undone only after the uninstalling above, so that the tool and the registry path are
            // still in effect while it runs.
            vnxSystemHelper::setToolPath(wxString());
            wxUnsetEnv("VN_POSTGRES_REGISTRY");
        }
    } cleanup{{&port, &moved}};

    // Kept for the end of the test, where the moved server must still accept it.
    const wxString password = LocalServerSetup::newSetupPassword();
    wxString error;
    ASSERT_TRUE(LocalServerSetup::installCluster(programs, LocalServerSetup::proposedInstallFolder(), "postgres",
                                                 password, port, error))
        << error;
    // The port is stored twice, as the default and in the database entry. The move has to change
    // both, and both are checked below.
    DatabaseOptions::defaultPostgresServer("localhost");
    DatabaseOptions::defaultPostgresPort(port);
    DatabaseOptions::defaultPostgresUser("postgres");
    DatabaseOptions::defaultPostgresPassword(password);
    DatabaseOptions::name(0, "Velvane 4 Database");
    DatabaseOptions::postgresDatabase(0, "postgres");
    DatabaseOptions::postgresServer(0, "localhost");
    DatabaseOptions::postgresPort(0, port);
    bool loaded = false;
    WindowSplash::services().loads = {{"Probe", [&loaded]() { loaded = true; }}};

    // Occupies the port before the start looks at it. Without this the local server could simply
    // come up and no question would be asked.
    ForeignServer other(port);
    ASSERT_TRUE(other.ok());
    // Searched from the port after the occupied one, to know beforehand which port the question
    // should offer.
    const int next = LocalServerSetup::choosePort(port + 1);
    const wxString taken = wxString::Format("Port %d is used by another program", port);
    {
        SCOPED_TRACE("kept");
        Answers answers({wxNO});
        // Much longer than the default wait, since a real server is involved here and not a
        // replaced check.
        EXPECT_TRUE(runSplash(60000));
        // The single caption also proves that the warning about wrong parameters did not follow.
        ASSERT_EQ(answers.captions(), std::vector<wxString>{"Unable to Start PostgreSQL"});
        EXPECT_TRUE(answers.boxes[0].message.Contains(taken)) << answers.boxes[0].message;
        EXPECT_TRUE(answers.boxes[0].message.Contains(wxString::Format("on port %d, the next free port", next)))
            << answers.boxes[0].message;
        EXPECT_EQ(answers.boxes[0].style, wxYES_NO | wxICON_QUESTION);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), port);
        // The list is read anew before looking, so the check sees the stored registration and not
        // an old copy.
        PostgresService::load();
        EXPECT_GE(PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port)), 0);
    }
    {
        SCOPED_TRACE("moved");
        // Cleared, because both parts share the same load and it was set by the first.
        loaded = false;
        Answers answers({wxYES});
        EXPECT_TRUE(runSplash(90000));
        ASSERT_EQ(answers.captions(), std::vector<wxString>{"Unable to Start PostgreSQL"});
        // From here on the cleanup also stops and uninstalls the server on the new port.
        moved = next;
        EXPECT_TRUE(loaded);
        EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), next);
        EXPECT_EQ(DatabaseOptions::postgresPort(0), next);
        PostgresService::load();
        // The old registration must be gone, which tells a moved server from a second one set up
        // beside it.
        EXPECT_LT(PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port)), 0);
        const PostgresService server = PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(next));
        ASSERT_GE(server.m_version, 0);
        EXPECT_TRUE(server.isRunning());
        // Connecting with the original password shows that the account works on the new port too,
        // not only that some server is running.
        EXPECT_TRUE(PostgresConnection::testParams("localhost", next, "postgres", password, error)) << error;
        const std::vector<wxString> logged = m_user.logged("LocalServerSetup");
        EXPECT_NE(std::find(logged.begin(), logged.end(),
                            wxString::Format("Local server moved from port %d to port %d: %s", port, next,
                                             server.m_dataDirectory)),
                  logged.end());
    }
}
