// The built Velvane4 program, run as a user would run it: with a user folder of its own on
// the test display and the test PostgreSQL server. It starts, opens its main window and,
// when that window is closed, shuts down in the logged order; a bad switch ends it before
// any window; a user who quits at the build-date question ends it there.

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresService.h"
#include "Core/Platform/Authorize.h"
#include "Database/SystemHelper.h"
#include "Gui/LocalServerSetup.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "LocalServerTestSupport.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/TestSupport.h"

namespace
{
const char* const program = VN_BINARY_DIR "/Velvane4";

// One run of the program in the background, its output in a file.
class ProgramRun
{
public:
    ProgramRun(const wxString& userFolder, const std::vector<std::string>& args)
        : m_output(userFolder + "/output.txt")
    {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string user = userFolder.ToStdString();
        const std::string registry = user + "/registry.ini";
        const std::string output = m_output.ToStdString();
        const std::string app = applicationFolder(userFolder).ToStdString();
        m_pid = fork();
        if (m_pid == 0)
        {
            setenv("VN_USER_DIR", user.c_str(), 1);
            setenv("VN_POSTGRES_REGISTRY", registry.c_str(), 1);
            setenv("GDK_BACKEND", "x11", 1);
            setenv("VN_APP_DIR", app.c_str(), 1);
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            std::vector<char*> raw;
            for (std::string& each : argv)
                raw.push_back(each.data());
            raw.push_back(nullptr);
            execv(program, raw.data());
            _exit(127);
        }
    }
    ~ProgramRun()
    {
        if (m_pid > 0 && !m_ended)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    // The exit status once the program ended within the time, else -1000.
    int wait(int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 50)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1000;
    }
    std::string output() const { return TestSupport::readFile(m_output); }

private:
    // The program writes into its data folder (the filter definitions made at the first
    // start): each run gets an application folder of its own, a copy of the data folder
    // beside links to the built programs.
    static wxString applicationFolder(const wxString& userFolder)
    {
        const wxString app = userFolder + "/app";
        if (!wxDirExists(app))
        {
            EXPECT_TRUE(wxFileName::Mkdir(app, 0755, wxPATH_MKDIR_FULL));
            EXPECT_TRUE(vnCopyFile(VN_BINARY_DIR "/Data", app + "/Data", false));
            for (const char* name : {"Velvane4", "Velvane4Helper", "VelvaneHud4"})
            {
                const wxString target = wxString(VN_BINARY_DIR "/") + name;
                if (wxFileExists(target))
                {
                    EXPECT_EQ(0, symlink(target.fn_str(), (app + "/" + name).fn_str()));
                }
            }
        }
        return app;
    }

    wxString m_output;
    pid_t m_pid = -1;
    bool m_ended = false;
};

// The program's top-level windows on the display, found by process id and title.
class ProgramScreen
{
public:
    ProgramScreen()
        : m_display(XOpenDisplay(nullptr))
    {
    }
    ~ProgramScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }

    // The first shown window of the process whose title begins with the text; 0 when none.
    Window find(pid_t pid, const std::string& titleStart)
    {
        return ProgramRoad::windowOf(m_display, pid, titleStart);
    }

    // The titles of every shown window of the process.
    std::vector<std::pair<Window, std::string>> shown(pid_t pid) { return ProgramRoad::shownWindows(m_display, pid); }

    Window waitFor(pid_t pid, const std::string& titleStart, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 100)
        {
            if (Window w = find(pid, titleStart))
                return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    // What the window manager sends when the user clicks the close box.
    void close(Window window) { ProgramRoad::closeBox(m_display, window); }

private:
    Display* m_display;
};

// A key pressed over the window, as the keyboard sends it (through the XTest tool).
bool pressKey(Window window, const char* key)
{
    const std::string id = std::to_string(window);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"/usr/bin/xdotool", "mousemove", "--window", id, "20", "20"},
          std::vector<std::string>{"/usr/bin/xdotool", "key", key}})
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            std::vector<char*> raw;
            for (const std::string& each : command)
                raw.push_back(const_cast<char*>(each.c_str()));
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
    }
    return true;
}

// The log lines of the run: "[thread][component] text" without the time stamp.
std::vector<std::string> logLines(const wxString& userFolder)
{
    return ProgramRoad::logLines(userFolder + "/Logs/Velvane4.log");
}

using ProgramRoad::lineOf;

class GuiVelvane4Program : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (!wxFileExists(program))
            GTEST_SKIP() << "Velvane4 is not built";
        chmod(m_user.path().utf8_str(), 0755);
    }
    void TearDown() override { Options::setUserDirectory(wxString()); }

    // The settings of a user who has used the program before (or not), written before
    // the program runs.
    void useFolder() { Options::setUserDirectory(m_user.path()); }

    // The new-features page of this version counts as seen in the folder's settings, so
    // that the start of a test that is not about it opens no page nobody would close.
    static void newFeaturesSeen(const wxString& folder)
    {
        Options::setUserDirectory(folder);
        GuiOptions::setBoolean("NewFeaturesShown",
                               wxString::Format("%d", WindowDialogNewFeatures::description().version), true);
        Options::setUserDirectory(wxString());
    }

    // A database of the test server of the test's own, dropped after the test.
    struct ServerDatabase
    {
        wxString name = wxString::Format("vn_program_%d", static_cast<int>(getpid()));
        wxString host = PgFixture::host();
        int port = PgFixture::port();
        wxString user = PgFixture::user();
        wxString password = PgFixture::password();
        bool created = false;
        ServerDatabase()
        {
            wxString error;
            const wxString previousApp = Options::getAppDirectory();
            Options::setAppDirectory(VN_BINARY_DIR);
            created = PostgresConnection::createDatabase(name, host, port, user, password, error);
            Options::setAppDirectory(previousApp);
            EXPECT_TRUE(created) << error;
        }
        ~ServerDatabase()
        {
            wxString error;
            if (created)
                PostgresConnection::destroyDatabase(name, host, port, user, password, error);
        }
    };

    // The settings of a user who has run the program before, with that database as
    // the default one.
    void useDatabase(const ServerDatabase& database)
    {
        useFolder();
        DatabaseOptions::defaultPostgresServer(database.host);
        DatabaseOptions::defaultPostgresPort(database.port);
        DatabaseOptions::defaultPostgresUser(database.user);
        DatabaseOptions::defaultPostgresPassword(database.password);
        DatabaseOptions::name(0, "Program Test");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, database.name);
        DatabaseOptions::postgresServer(0, database.host);
        DatabaseOptions::postgresPort(0, database.port);
        DatabaseOptions::postgresUser(0, database.user);
        DatabaseOptions::postgresPassword(0, database.password);
        DatabaseOptions::isDefault(0, true);
        Options::setBoolean("General", "FirstRun", false);
        Options::setInteger("General", "RunCount", 41);
    }

    TestSupport::TempDir m_user;
};
}

TEST_F(GuiVelvane4Program, StartsOpensTheMainWindowAndShutsDownInOrder)
{
    if (!PgFixture::serverConfigured())
        GTEST_SKIP() << "no test PostgreSQL server";
    ServerDatabase database;
    ASSERT_TRUE(database.created);
    useDatabase(database);
    newFeaturesSeen(m_user.path());

    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());
    ProgramRun run(m_user.path(), {"-l"});
    const Window main = screen.waitFor(run.pid(), "Velvane v4.18.14", 60000);
    ASSERT_NE(main, 0u) << run.output();
    // The splash window has handed over and gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(screen.find(run.pid(), "Velvane\0"), main);
    screen.close(main);
    ASSERT_EQ(run.wait(30000), 0) << run.output();

    const std::vector<std::string> lines = logLines(m_user.path());
    ASSERT_FALSE(lines.empty());
    // The start.
    const int seed = lineOf(lines, "[- Main -][System] vnxRandomSeed: ");
    const int splash = lineOf(lines, "[WindowSplash] Initializing Main Window", seed);
    EXPECT_GE(seed, 0);
    EXPECT_GT(splash, seed);
    EXPECT_GT(lineOf(lines, "[WindowSplash::Worker] Thread: Begin", seed), seed);
    // The splash's worker loads the statistic definitions before the main window comes.
    const int stats = lineOf(lines, "[StatManager] Loading stats and reports...", seed);
    EXPECT_GT(stats, seed);
    EXPECT_GT(lineOf(lines, "[StatManager] Stats and reports loaded. Load: ", stats), stats);
    EXPECT_LT(stats, splash);
    // The query row limits come from the installed memory before the thread pool starts.
    EXPECT_GT(lineOf(lines, "[Query] Memory: ", seed), seed);
    // The exit, in order, after the start.
    const std::vector<std::string> exitOrder = {"[App] Shutting down subsystems...",
                                                "[QueryManager] Stopping All Queries",
                                                "Stopping 4 thread(s).",
                                                "[System] Application exiting",
                                                "[System] Exit: Velvane v4.18.14"};
    int at = splash;
    for (const std::string& step : exitOrder)
    {
        const int next = lineOf(lines, step, at + 1);
        EXPECT_GT(next, at) << step;
        if (next > at)
            at = next;
    }
    EXPECT_EQ(lineOf(lines, "Restarting after exit"), -1);
    EXPECT_NE(lines.back().find("[System] Exit: Velvane v4.18.14"), std::string::npos) << lines.back();

    useFolder();
    // The currency manager started with the program and saved its rates at the exit.
    EXPECT_TRUE(wxFileExists(Options::getConfigDirectory() + "/RateInfo.dat"));
    EXPECT_EQ(Options::getInteger("General", "RunCount", 0), 42);
    EXPECT_EQ(Options::getString("General", "BuildDate", wxString()), "2025/09/19");
}

TEST_F(GuiVelvane4Program, BadSwitchEndsBeforeAnyWindow)
{
    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());
    ProgramRun run(m_user.path(), {"-x"});
    EXPECT_NE(run.wait(30000), 0);
    EXPECT_NE(run.output().find("Unknown option 'x'"), std::string::npos) << run.output();
    EXPECT_EQ(screen.find(run.pid(), ""), 0u);
    // Nothing was set up: the user's folders come later in the start.
    EXPECT_FALSE(wxDirExists(m_user.path() + "/Logs"));
}

TEST_F(GuiVelvane4Program, QuittingAtTheBuildDateQuestionOnAFirstRun)
{
    useFolder();
    Options::setString("General", "BuildDate", "2030/01/01");
    Options::setUserDirectory(wxString());

    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());
    // No "-l": the first run alone turns logging on.
    ProgramRun run(m_user.path(), {});
    const Window question = screen.waitFor(run.pid(), "Older Version Installed", 30000);
    ASSERT_NE(question, 0u) << run.output();
    if (!pressKey(question, "Escape"))
        GTEST_SKIP() << "xdotool could not press a key";
    EXPECT_EQ(run.wait(30000), 255) << run.output();

    const std::vector<std::string> lines = logLines(m_user.path());
    const int asked = lineOf(lines, "Opening Dialog: Older Version Installed");
    const int quit = lineOf(lines, "[System] Exiting: Build dates");
    EXPECT_GE(asked, 0);
    EXPECT_GT(quit, asked);
    // The start ended there: no main window, no exit sequence.
    EXPECT_EQ(lineOf(lines, "Initializing Main Window"), -1);
    EXPECT_EQ(lineOf(lines, "Shutting down subsystems..."), -1);

    useFolder();
    EXPECT_EQ(Options::getString("General", "BuildDate", wxString()), "2030/01/01");
    EXPECT_EQ(Options::getInteger("General", "RunCount", 0), 1);
}

namespace
{
// Runs the program until its main window is up, answering the questions on the way:
// Yes to installing the server, Escape (the way out) to any other box. False when the
// main window did not come.
// The key a user presses on a window of the first run to go on as proposed.
const char* firstRunKey(const std::string& title)
{
    if (title == "Configure PostgreSQL Server")
        return "alt+o"; // C&onnect
    if (title == "Install PostgreSQL?" || title == "Confirm Cancel" || title == "Configure PostgreSQL Installation" ||
        title == "Configure PostgreSQL Database" || title == "PostgreSQL Database Success")
        return "Return";
    return "Escape";
}

// A key pressed over a window of the run. A window may close between the look that found
// it and the key (the "Busy" notice of the database set-up): that is no failure, the next look goes on.
// A window still shown that takes no key is.
bool keyToShown(ProgramScreen& screen, pid_t pid, Window window, const char* key)
{
    if (pressKey(window, key))
        return true;
    for (const auto& [each, title] : screen.shown(pid))
        if (each == window)
            return false;
    return true;
}

bool untilMainWindow(ProgramScreen& screen, ProgramRun& run, Window& main)
{
    for (int waited = 0; waited < 90000; waited += 200)
    {
        main = 0;
        Window other = 0;
        std::string otherTitle;
        for (const auto& [window, title] : screen.shown(run.pid()))
        {
            if (title.rfind("Velvane v4.18.14", 0) == 0)
                main = window;
            else if (title != "Velvane")
            {
                other = window;
                otherTitle = title;
            }
        }
        if (other)
        {
            // The server and database forms of the first run are accepted as proposed
            // (their default buttons), and so are their questions and notes. The setup
            // assistant is cancelled: Escape, then Yes (Return) to "Confirm Cancel", then
            // Escape closes the assistant.
            if (!keyToShown(screen, run.pid(), other, firstRunKey(otherTitle)))
                return false;
        }
        else if (main)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}
}

namespace
{
// Every command line seen on the computer while it watches (every 10 ms), to show what
// never appears on one.
class CommandLines
{
public:
    CommandLines()
        : m_thread([this]() {
            while (!m_stop.load())
            {
                scan();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~CommandLines() { stop(); }
    const std::set<std::string>& stop()
    {
        if (m_thread.joinable())
        {
            m_stop = true;
            m_thread.join();
        }
        return m_seen;
    }

private:
    void scan()
    {
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        while (const dirent* entry = readdir(proc))
        {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            std::string line = TestSupport::readFile(std::string("/proc/") + entry->d_name + "/cmdline");
            std::replace(line.begin(), line.end(), '\0', ' ');
            if (!line.empty())
                m_seen.insert(line);
        }
        closedir(proc);
    }

    std::atomic<bool> m_stop{false};
    std::set<std::string> m_seen;
    std::thread m_thread;
};

using ProgramRoad::ServersOf;

int fileMode(const wxString& path)
{
    struct stat info;
    return stat(path.utf8_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}
}

TEST_F(GuiVelvane4Program, FirstRunSetsUpTheLocalServerAndSecondRunStartsIt)
{
    if (LocalServerSetup::serverProgramsFolder().empty())
        GTEST_SKIP() << "the PostgreSQL server programs are not installed";
    if (geteuid() == 0 && !getpwnam("postgres"))
        GTEST_SKIP() << "as root the server runs as the user postgres";
    const wxString registry = m_user.path() + "/registry.ini";
    // Whatever happens, the server made here is stopped and removed.
    ServersOf cleanup{registry, VN_BINARY_DIR "/Velvane4Helper"};

    newFeaturesSeen(m_user.path());
    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());
    int port = 0;
    {
        // First run: an empty user folder, no server, no account, no database.
        ProgramRun run(m_user.path(), {});
        Window main = 0;
        ASSERT_TRUE(untilMainWindow(screen, run, main)) << run.output();
        screen.close(main);
        ASSERT_EQ(run.wait(30000), 0) << run.output();
        const std::vector<std::string> lines = logLines(m_user.path());
        const int created = lineOf(lines, "[LocalServerSetup] Local server created: ");
        const int running = lineOf(lines, "[LocalServerSetup] Local server running on port ", created);
        const int database = lineOf(lines, "Opening Dialog: Configure PostgreSQL Database", running);
        EXPECT_GE(created, 0);
        EXPECT_GT(running, created);
        EXPECT_GT(database, running);
        EXPECT_GT(lineOf(lines, "[WindowSplash] Initializing Main Window", database), database);
        EXPECT_NE(lines[created].find(m_user.path().ToStdString() + "/Data/PostgreSQL/data"), std::string::npos)
            << lines[created];

        useFolder();
        EXPECT_EQ(DatabaseOptions::defaultPostgresUser(), "postgres");
        EXPECT_EQ(DatabaseOptions::defaultPostgresServer(), "localhost");
        EXPECT_EQ(DatabaseOptions::name(0), "Velvane 4 Database");
        EXPECT_EQ(DatabaseOptions::postgresDatabase(0), "VN4 DB");
        EXPECT_TRUE(DatabaseOptions::isDefault(0));
        port = DatabaseOptions::defaultPostgresPort();
        // The creation dialog made the database with the program's schema.
        wxString schemaError;
        EXPECT_TRUE(PostgresConnection::isVN4Database("VN4 DB", "localhost", port, "postgres",
                                                      DatabaseOptions::defaultPostgresPassword(), schemaError))
            << schemaError;
        Options::setUserDirectory(wxString());
    }
    // The server keeps running after the program; the computer restarts.
    PostgresService::setRegistryPath(registry);
    vnxSystemHelper::setToolPath(VN_BINARY_DIR "/Velvane4Helper");
    PostgresService::load();
    ASSERT_EQ(PostgresService::getPostgresServiceCount(), 1);
    const PostgresService server = PostgresService::getPostgresService(0);
    EXPECT_EQ(server.m_port, port);
    EXPECT_TRUE(server.isRunning());
    wxString error;
    ASSERT_TRUE(LocalServerSetup::stop(port, error)) << error;

    {
        // Second run: the same server is found and started; nothing is asked.
        wxRemoveFile(m_user.path() + "/Logs/Velvane4.log");
        ProgramRun run(m_user.path(), {"-l"});
        const Window main = screen.waitFor(run.pid(), "Velvane v4.18.14", 60000);
        ASSERT_NE(main, 0u) << run.output();
        screen.close(main);
        ASSERT_EQ(run.wait(30000), 0) << run.output();
        const std::vector<std::string> lines = logLines(m_user.path());
        const int starting = lineOf(lines, "[LocalServerSetup] Starting local server on port " + std::to_string(port) +
                                               ": " + server.m_dataDirectory.ToStdString());
        EXPECT_GE(starting, 0);
        EXPECT_GT(lineOf(lines, "[LocalServerSetup] Local server running on port", starting), starting);
        EXPECT_EQ(lineOf(lines, "Install PostgreSQL?"), -1);
        EXPECT_EQ(lineOf(lines, "Opening Dialog: Configure PostgreSQL"), -1);
    }
    PostgresService::load();
    EXPECT_EQ(PostgresService::getPostgresServiceCount(), 1);

    // Another server took the port while the program's was stopped: the third run says
    // so, by number, and logs in nowhere. The user keeps the port: the main window opens
    // without a database and its title says so.
    ASSERT_TRUE(LocalServerSetup::stop(port, error)) << error;
    {
        ForeignServer foreign(port);
        ASSERT_TRUE(foreign.ok());
        wxRemoveFile(m_user.path() + "/Logs/Velvane4.log");
        ProgramRun run(m_user.path(), {"-l"});
        std::vector<std::string> titles;
        Window told = 0;
        std::string mainTitle;
        for (int waited = 0; waited < 60000 && run.wait(1) == -1000; waited += 100)
        {
            for (const auto& [window, title] : screen.shown(run.pid()))
            {
                if (title == "Velvane")
                    continue;
                if (title == "Unable to Start PostgreSQL" && window != told)
                    told = window;
                if (titles.empty() || titles.back() != title)
                    titles.push_back(title);
                if (title.rfind("Velvane v4.18.14", 0) == 0)
                {
                    mainTitle = title;
                    screen.close(window);
                }
                else
                    // No to moving the server.
                    pressKey(window, "Escape");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_NE(told, 0u) << run.output();
        EXPECT_EQ(mainTitle, "Velvane v4.18.14 - No Database Active") << run.output();
        const std::vector<std::string> lines = logLines(m_user.path());
        const int reported = lineOf(lines, "[LocalServerSetup] (Error) Port " + std::to_string(port) +
                                               " is used by another program");
        EXPECT_GE(reported, 0);
        EXPECT_EQ(lineOf(lines, "Local server running on port"), -1);
        EXPECT_EQ(lineOf(lines, "Starting local server"), -1);
        // No second, vaguer box about a socket follows the report, and no question about
        // parameters that are not what is wrong.
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "Connection Failed"), titles.end());
        EXPECT_EQ(std::find(titles.begin(), titles.end(), "Warning"), titles.end());
    }
}

TEST_F(GuiVelvane4Program, AForeignServerOnTheChosenPortSendsTheSetUpToTheNextPortWithAPrivatePassword)
{
    if (LocalServerSetup::serverProgramsFolder().empty())
        GTEST_SKIP() << "the PostgreSQL server programs are not installed";
    if (geteuid() == 0 && !getpwnam("postgres"))
        GTEST_SKIP() << "as root the server runs as the user postgres";
    TestSupport::TempDir second;
    chmod(second.path().utf8_str(), 0755);
    ServersOf cleanup{m_user.path() + "/registry.ini", VN_BINARY_DIR "/Velvane4Helper"};
    ServersOf cleanupSecond{second.path() + "/registry.ini", VN_BINARY_DIR "/Velvane4Helper"};
    newFeaturesSeen(m_user.path());
    newFeaturesSeen(second.path());
    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());

    // A folder left from an earlier server makes the program ask before it sets up: the
    // port is chosen by then, and another server takes it while the question is up.
    ASSERT_TRUE(wxFileName::Mkdir(m_user.path() + "/Data/PostgreSQL", 0755, wxPATH_MKDIR_FULL));
    std::unique_ptr<ForeignServer> foreign;
    int taken = 0;
    CommandLines commandLines;
    {
        ProgramRun run(m_user.path(), {});
        Window main = 0;
        for (int waited = 0; waited < 120000 && !main; waited += 200)
        {
            // One key a look, to the newest window: a key may take the others away (the
            // first run's setup assistant, its wrapper and the wrapper's question).
            Window window = 0;
            std::string title;
            Window shownMain = 0;
            for (const auto& [each, name] : screen.shown(run.pid()))
            {
                if (name.rfind("Velvane v4.18.14", 0) == 0)
                    shownMain = each;
                else if (name != "Velvane")
                {
                    window = each;
                    title = name;
                }
            }
            if (!window)
                main = shownMain;
            else if (title == "Existing Install" && !foreign)
            {
                PostgresService::setRegistryPath(m_user.path() + "/registry.ini");
                taken = LocalServerSetup::choosePort(5432);
                PostgresService::setRegistryPath(wxString());
                foreign = std::make_unique<ForeignServer>(taken);
                ASSERT_TRUE(foreign->ok());
                ASSERT_TRUE(keyToShown(screen, run.pid(), window, "Return"));
            }
            else if (title == "Existing Install")
            {
                ASSERT_TRUE(keyToShown(screen, run.pid(), window, "Return"));
            }
            else
            {
                ASSERT_TRUE(keyToShown(screen, run.pid(), window, firstRunKey(title))) << title;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_NE(main, 0u) << run.output();
        ASSERT_TRUE(foreign);
        screen.close(main);
        ASSERT_EQ(run.wait(30000), 0) << run.output();
    }
    // A second set-up, in a user folder of its own.
    {
        ProgramRun run(second.path(), {});
        Window main = 0;
        ASSERT_TRUE(untilMainWindow(screen, run, main)) << run.output();
        screen.close(main);
        ASSERT_EQ(run.wait(30000), 0) << run.output();
    }
    const std::set<std::string>& seen = commandLines.stop();

    const std::vector<std::string> lines = logLines(m_user.path());
    useFolder();
    const int port = DatabaseOptions::defaultPostgresPort();
    const wxString password = DatabaseOptions::defaultPostgresPassword();
    const wxString config = Options::getDefaultConfigFile();
    EXPECT_GT(port, taken);
    const int moved = lineOf(lines, wxString::Format("[LocalServerSetup] Port %d is used by another program: the local "
                                                     "server is set up on port %d",
                                                     taken, port)
                                        .ToStdString());
    EXPECT_GE(moved, 0);
    EXPECT_GT(lineOf(lines, "[LocalServerSetup] Local server running on port " + std::to_string(port), moved), moved);
    EXPECT_GT(lineOf(lines, "Opening Dialog: Configure PostgreSQL Database", moved), moved);
    EXPECT_EQ(lineOf(lines, "Local server running on port " + std::to_string(taken)), -1);
    EXPECT_EQ(DatabaseOptions::postgresPort(0), port);
    // The server made here answers with the password stored for it.
    wxString error;
    EXPECT_TRUE(PostgresConnection::testParams("localhost", port, "postgres", password, error)) << error;

    Options::setUserDirectory(second.path());
    const wxString secondPassword = DatabaseOptions::defaultPostgresPassword();
    Options::setUserDirectory(wxString());
    EXPECT_EQ(password.length(), 24u);
    EXPECT_NE(password, LocalServerSetup::defaultSetupPassword);
    EXPECT_NE(secondPassword, password);
    EXPECT_NE(secondPassword, LocalServerSetup::defaultSetupPassword);

    // The password is on no command line, in no log and not in the clear in the settings,
    // which only the user may read.
    ASSERT_FALSE(seen.empty());
    for (const std::string& line : seen)
    {
        EXPECT_EQ(line.find(password.ToStdString()), std::string::npos) << line;
        EXPECT_EQ(line.find(secondPassword.ToStdString()), std::string::npos) << line;
    }
    EXPECT_EQ(TestSupport::readFile(m_user.path() + "/Logs/Velvane4.log").find(password.ToStdString()),
              std::string::npos);
    EXPECT_EQ(TestSupport::readFile(config).find(password.ToStdString()), std::string::npos);
    EXPECT_EQ(fileMode(config), 0600);
    EXPECT_EQ(fileMode(m_user.path() + "/Config"), 0700);
    EXPECT_EQ(fileMode(m_user.path() + "/Data") & 07, 0);
}

TEST_F(GuiVelvane4Program, ASettingsFolderThatCannotBeWrittenIsNamedOnce)
{
    newFeaturesSeen(m_user.path());
    // Root writes into any folder: a folder in the settings file's place stops it too.
    ASSERT_TRUE(wxFileName::Mkdir(m_user.path() + "/Config", 0755, wxPATH_MKDIR_FULL));
    if (geteuid() == 0)
        ASSERT_TRUE(wxMkdir(m_user.path() + "/Config/Velvane.cfg"));
    else
        ASSERT_EQ(chmod((m_user.path() + "/Config").utf8_str(), 0500), 0);

    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());
    int told = 0;
    {
        ProgramRun run(m_user.path(), {"-l"});
        Window told1 = 0;
        for (int waited = 0; waited < 60000; waited += 100)
        {
            if (run.wait(1) != -1000)
                break;
            for (const auto& [window, title] : screen.shown(run.pid()))
            {
                if (title == "Unable to Save Settings")
                {
                    if (window != told1)
                        ++told;
                    told1 = window;
                    pressKey(window, "Return");
                }
                else if (title.rfind("Velvane v4.18.14", 0) == 0)
                    screen.close(window);
                else if (title != "Velvane")
                    pressKey(window, "Escape");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    chmod((m_user.path() + "/Config").utf8_str(), 0700);
    EXPECT_EQ(told, 1);
    const std::vector<std::string> lines = logLines(m_user.path());
    const std::string folder = (m_user.path() + "/Config").ToStdString();
    const int reported = lineOf(lines, "[Options] Error: Settings folder cannot be written: " + folder);
    EXPECT_GE(reported, 0);
    EXPECT_EQ(lineOf(lines, "Settings folder cannot be written", reported + 1), -1);
}

TEST_F(GuiVelvane4Program, TheNewFeaturesPageShowsOnceAfterAStartAndNotAtTheNext)
{
    if (!PgFixture::serverConfigured())
        GTEST_SKIP() << "no test PostgreSQL server";
    ServerDatabase database;
    ASSERT_TRUE(database.created);
    useDatabase(database);
    // The page comes from the test's folder, never from the network.
    const wxString page = m_user.path() + "/new-features.html";
    ASSERT_TRUE(TestSupport::writeFile(page, "<html><body><h1>What is new</h1></body></html>"));
    Options::setString("General", "NewFeaturesUrl", "file://" + page);
    const wxString version = wxString::Format("%d", WindowDialogNewFeatures::description().version);
    Options::setUserDirectory(wxString());

    ProgramScreen screen;
    ASSERT_TRUE(screen.ok());
    {
        ProgramRun run(m_user.path(), {"-l"});
        const Window page = screen.waitFor(run.pid(), "New Features", 60000);
        ASSERT_NE(page, 0u) << run.output();
        // It comes over the main window, after the start.
        const Window main = screen.find(run.pid(), "Velvane v4.18.14");
        EXPECT_NE(main, 0u);
        // The user closes it with its title bar's close box.
        screen.close(page);
        for (int waited = 0; waited < 10000 && screen.find(run.pid(), "New Features"); waited += 100)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(screen.find(run.pid(), "New Features"), 0u);
        ASSERT_NE(main, 0u);
        screen.close(main);
        ASSERT_EQ(run.wait(30000), 0) << run.output();
    }
    std::vector<std::string> lines = logLines(m_user.path());
    const int opened = lineOf(lines, "Opening Dialog: New Features");
    EXPECT_GT(opened, lineOf(lines, "[WindowSplash] Initializing Main Window"));
    EXPECT_EQ(lineOf(lines, "Opening Dialog: New Features", opened + 1), -1);
    useFolder();
    EXPECT_TRUE(GuiOptions::getBoolean("NewFeaturesShown", version, false));
    Options::setUserDirectory(wxString());

    {
        wxRemoveFile(m_user.path() + "/Logs/Velvane4.log");
        ProgramRun run(m_user.path(), {"-l"});
        const Window main = screen.waitFor(run.pid(), "Velvane v4.18.14", 60000);
        ASSERT_NE(main, 0u) << run.output();
        // Time for a page that would come after the start.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        EXPECT_EQ(screen.find(run.pid(), "New Features"), 0u);
        screen.close(main);
        ASSERT_EQ(run.wait(30000), 0) << run.output();
    }
    lines = logLines(m_user.path());
    EXPECT_GE(lineOf(lines, "[System] Exit: Velvane v4.18.14"), 0);
    EXPECT_EQ(lineOf(lines, "Opening Dialog: New Features"), -1);
}
