// The root tool run as a program, as the main program runs it: result lines, exit
// statuses, the order of its checks, the argument vectors and environment of the programs
// it starts (through recording stand-ins), the audit setting file, and a real cluster
// that it installs, starts, restarts, stops and removes.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/TestSupport.h"

// Handed to every spawned program, so a setenv() made by a test, such as the one in
// ScopedRegistry, reaches the tool.
extern char** environ;

namespace fs = std::filesystem;

namespace
{
// posix_spawn() does not search PATH, so this has to be a path and not a bare program name.
const std::string toolPath = VN_SERVER_TOOL;

// The status stays -1 when the program could not be started or was ended by a signal. Real exit
// statuses run from 0 to 255, so -1 cannot be mistaken for one.
struct Outcome
{
    std::string output;
    int status = -1;
};

// Runs a program with the argument vector (never through a shell), feeding it the input
// and collecting its standard output.
Outcome run(const std::vector<std::string>& argv, const std::string& input = std::string())
{
    // A tool that refuses its arguments ends without reading its input.
    signal(SIGPIPE, SIG_IGN);
    Outcome outcome;
    int in[2];
    int out[2];
    // Close-on-exec keeps the child from inheriting the parent's pipe ends. If it held the write
    // end of its own input, it would never see the end of that input. The copies made on
    // descriptors 0 and 1 do not carry the flag and survive.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        return outcome;
    // Only standard input and output are redirected. Standard error stays that of the tests, so it
    // never shows up in Outcome::output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The argument vector needs writable, NUL-terminated strings. The pointers in args point into
    // this copy, which must not change size until the program is spawned.
    std::vector<std::string> texts = argv;
    std::vector<char*> args;
    for (std::string& text : texts)
        args.push_back(text.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends at once. While it still held out[1], the read loop
    // below would never reach the end of the output.
    close(in[0]);
    close(out[1]);
    if (spawned == 0)
    {
        // The input is written whole before any output is read, so it has to be short, as the
        // passwords here are. EPIPE only means that the tool ended without reading, which a
        // refusal is allowed to do.
        if (!input.empty() && write(in[1], input.data(), input.size()) < 0 && errno != EPIPE)
            ADD_FAILURE() << "input not written";
    }
    // Closing the pipe gives the tool the end of its input, even when there was nothing to write.
    // A tool that reads a password up to the end would otherwise wait forever.
    close(in[1]);
    char buffer[4096];
    // End of file comes only when every copy of the write end is closed, including copies held by
    // programs the tool started. A server left running with the tool's standard output would keep
    // this loop waiting, so the tool must not pass that output on to it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        outcome.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return outcome;
    int status = 0;
    // A signal can interrupt the wait, and it is then simply repeated. The wait also collects the
    // child, so no zombie is left behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

Outcome runTool(std::vector<std::string> args, const std::string& input = std::string())
{
    args.insert(args.begin(), toolPath);
    return run(args, input);
}

// A copy of the tool that "nobody" can reach: the build folder may lie below a folder
// only its owner may enter (a checkout in a private temporary folder).
const std::string& toolForNobody()
{
    // Made once, on first use, and shared by all later calls. mkdtemp() replaces the X characters
    // in place and creates a folder only its owner may enter, hence the chmod to 0755. If any step
    // fails the original path is used instead.
    static const std::string path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "vn-helper-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return toolPath;
        ::chmod(folder.c_str(), 0755);
        const std::string copy = folder + "/Velvane4Helper";
        std::error_code ec;
        std::filesystem::copy_file(toolPath, copy, ec);
        if (ec || ::chmod(copy.c_str(), 0755) != 0)
            return toolPath;
        return copy;
    }();
    return path;
}

// The tool as an ordinary user: as "nobody" when the tests run as root.
Outcome runToolUnprivileged(std::vector<std::string> args)
{
    if (geteuid() == 0)
    {
        // Both inserts go to the front, so the second ends up first: runuser, -u, nobody, --, the
        // tool, then its arguments. The "--" keeps runuser from taking the tool's arguments for
        // its own options.
        args.insert(args.begin(), toolForNobody());
        args.insert(args.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    }
    else
        args.insert(args.begin(), toolPath);
    return run(args);
}

// There is no line break at the end. The tests compare the whole output with this text, so any
// stray output from a started program fails them as well.
std::string resultLine(int n)
{
    return "result: " + std::to_string(n);
}

// Being root is not enough: the tool starts the server programs as "postgres", so that account
// must exist too.
bool isRoot()
{
    return geteuid() == 0 && getpwnam("postgres") != nullptr;
}

std::string str(const wxString& text)
{
    return text.utf8_string();
}

bool exists(const std::string& path)
{
    struct stat info;
    // lstat() does not follow links, so a link whose target is gone still counts as existing. A
    // leftover link is therefore noticed after an uninstall.
    return lstat(path.c_str(), &info) == 0;
}

// The NUL-separated items a stand-in program recorded: "user=", "pgpassword=", "cwd=",
// "parent=" (its parent's command line) and one "arg=" per element of its argv.
struct Record
{
    std::vector<std::string> items;

    // Returns the first item with the key. The search at position 0 accepts the key only at the
    // start of an item, so "user" finds "user=postgres" but not "arg=user=x". "<missing>" tells an
    // item that was not recorded from one recorded as empty.
    std::string value(const std::string& key) const
    {
        for (const std::string& item : items)
        {
            if (item.rfind(key + "=", 0) == 0)
                return item.substr(key.size() + 1);
        }
        return "<missing>";
    }
    // Keeps the recorded order, with the program's own path first, so that the result can be
    // compared with a complete argument vector.
    std::vector<std::string> args() const
    {
        std::vector<std::string> out;
        for (const std::string& item : items)
        {
            if (item.rfind("arg=", 0) == 0)
                out.push_back(item.substr(4));
        }
        return out;
    }
};

Record readRecord(const std::string& path)
{
    Record record;
    const std::string bytes = TestSupport::readFile(wxString::FromUTF8(path));
    size_t start = 0;
    // Items are ended by NUL because arguments may hold blanks, quotes and line breaks. "user=a",
    // NUL, "arg=b", NUL gives two items, and bytes after the last NUL are dropped.
    for (size_t zero = bytes.find('\0'); zero != std::string::npos; zero = bytes.find('\0', start))
    {
        record.items.push_back(bytes.substr(start, zero - start));
        start = zero + 1;
    }
    return record;
}

// A stand-in for a PostgreSQL program: records who ran it, how, with which PGPASSWORD,
// prints to both of its outputs and fails.
std::string standInScript(const std::string& recordPath, const std::string& extra = std::string())
{
    // A "--version" query is answered before anything is recorded, so it neither leaves a record
    // nor overwrites one. The extra text runs before the recording and may end the script itself.
    // "${PGPASSWORD-<unset>}" tells an unset variable from an empty one. The record path stands in
    // single quotes, so it may hold blanks but no single quote.
    return "#!/bin/sh\n"
           "if [ \"$1\" = \"--version\" ]; then echo 'initdb (PostgreSQL) 15.99 (stand-in)'; exit 0; fi\n" +
           extra +
           "{ printf 'user=%s\\0' \"$(id -un)\"\n"
           "  printf 'pgpassword=%s\\0' \"${PGPASSWORD-<unset>}\"\n"
           "  printf 'cwd=%s\\0' \"$(pwd)\"\n"
           "  printf 'parent='; tr '\\0' ' ' < /proc/$PPID/cmdline; printf '\\0'\n"
           "  for a in \"$0\" \"$@\"; do printf 'arg=%s\\0' \"$a\"; done\n"
           "} > '" +
           recordPath +
           "'\n"
           "echo 'noise on standard output'\n"
           "echo 'noise on standard error' >&2\n"
           "exit 3\n";
}

// The ASSERT leaves only this function, so the caller goes on after a failed write. The mode is
// set explicitly so that "postgres" and "nobody" can run the script.
void writeScript(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(TestSupport::writeFile(wxString::FromUTF8(path), text));
    chmod(path.c_str(), 0755);
}

// A temporary folder that the user "postgres" can walk, with a folder "records" that
// it can write to.
class ToolFolder
{
public:
    ToolFolder()
    {
        chmod(root().c_str(), 0755);
        fs::create_directories(records());
        chmod(records().c_str(), 0777);
    }
    std::string root() const { return str(m_dir.path()); }
    std::string path(const std::string& name) const { return root() + "/" + name; }
    std::string records() const { return path("records"); }
    std::string record(const std::string& name) const { return records() + "/" + name; }

private:
    TestSupport::TempDir m_dir;
};

// Points the tool's registry at a file of the test, and back at the default afterwards.
class ScopedRegistry
{
public:
    // Works through the environment that run() hands on. The destructor removes the variable and
    // does not bring back an earlier value, so two of these must not be nested.
    explicit ScopedRegistry(const std::string& path) { setenv("VN_POSTGRES_REGISTRY", path.c_str(), 1); }
    ~ScopedRegistry() { unsetenv("VN_POSTGRES_REGISTRY"); }
};
}

// ---------------------------------------------------------------------------------------
// Result line, exit status and the order of the checks.

TEST(ServerToolProtocol, OrdinaryUserGetsOneWithoutCommandAndFiveWithAny)
{
    // The check for root comes before the command word and the argument count are looked at. An
    // unknown command gives 5 here where root gets 2, and "stars.config" without arguments gives 5
    // where root gets 3. Only a call without a command gives 1 to both.
    const struct
    {
        std::vector<std::string> args;
        int result;
    } cases[] = {
        {{}, 1},
        {{"postgres.ctl", "start", "/nowhere"}, 5},
        {{"no.such.command"}, 5},
        {{"stars.config"}, 5},
        {{"postgres.install", "a", "b"}, 5},
    };
    for (const auto& c : cases)
    {
        const Outcome outcome = runToolUnprivileged(c.args);
        EXPECT_EQ(outcome.output, resultLine(c.result)) << (c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(outcome.status, c.result);
    }
}

TEST(ServerToolProtocol, OrdinaryUserRunsNothing)
{
    ToolFolder folder;
    writeScript(folder.path("inst/bin/pg_ctl"), standInScript(folder.record("pg_ctl")));
    const Outcome ctl = runToolUnprivileged({"postgres.ctl", "start", folder.path("inst")});
    EXPECT_EQ(ctl.output, resultLine(5));
    const Outcome stars = runToolUnprivileged({"stars.config", folder.path("audit.ini"), "/x"});
    EXPECT_EQ(stars.output, resultLine(5));
    EXPECT_FALSE(exists(folder.record("pg_ctl")));
    EXPECT_FALSE(exists(folder.path("audit.ini")));
}

TEST(ServerToolProtocol, RootResultsForWordsAndArgumentCounts)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root and the user postgres";
    ToolFolder folder;
    ScopedRegistry registry(folder.path("reg.ini"));
    // All the programs the commands could need are in place, so a refusal cannot come from a
    // missing one, and a start by mistake would leave a record.
    writeScript(folder.path("inst/bin/pg_ctl"), standInScript(folder.record("pg_ctl")));
    writeScript(folder.path("inst/bin/pg_upgrade"), standInScript(folder.record("pg_upgrade")));
    writeScript(folder.path("inst/bin/vacuumdb"), standInScript(folder.record("vacuumdb")));
    writeScript(folder.path("initdb"), standInScript(folder.record("initdb")));
    const std::string inst = folder.path("inst");
    const std::string initdb = folder.path("initdb");
    const std::string prefix = folder.path("new/");

    // An unknown command word gives 2, and wrong words or arguments after a known one give 3.
    // Words are matched exactly: "Postgres.ctl" and "postgres.ctl " with a trailing blank give 2,
    // while "Start" after the right command gives 3. The port must be refused when it holds a line
    // break, because it is written as a line of postgresql.conf.
    const struct
    {
        std::vector<std::string> args;
        int result;
    } cases[] = {
        {{}, 1},
        {{"no.such.command"}, 2},
        {{"Postgres.ctl", "start", inst}, 2},
        {{"postgres.ctl "}, 2},
        {{"postgres.ctl", "Start", inst}, 3},
        {{"postgres.ctl", "START", inst}, 3},
        {{"postgres.ctl", " start", inst}, 3},
        {{"postgres.ctl", "start"}, 3},
        {{"postgres.ctl", "start", inst, "x"}, 3},
        {{"postgres.install", initdb, prefix, "su", "-"}, 3},
        {{"postgres.install", initdb, prefix, "su", "-", "5432", "x"}, 3},
        // The password never comes on the command line, and the port is a port.
        {{"postgres.install", initdb, prefix, "su", "secret", "5432"}, 3},
        {{"postgres.install", initdb, prefix, "su", "-", "54x32"}, 3},
        {{"postgres.install", initdb, prefix, "su", "-", "5432\nlisten_addresses='*'"}, 3},
        {{"postgres.install", initdb, prefix, "su", "-", "70000"}, 3},
        {{"postgres.uninstall"}, 3},
        {{"postgres.uninstall", inst, inst}, 3},
        {{"postgres.upgrade", inst, inst}, 3},
        {{"postgres.upgrade", inst, inst, "-", "x"}, 3},
        {{"postgres.upgrade", inst, inst, "secret"}, 3},
        {{"postgres.vacuum", inst}, 3},
        {{"postgres.vacuum", inst, "-", "x"}, 3},
        {{"postgres.vacuum", inst, "secret"}, 3},
        {{"stars.config", folder.path("a.ini")}, 3},
        {{"stars.config", folder.path("a.ini"), "/x", "/y"}, 3},
    };
    for (const auto& c : cases)
    {
        std::string label;
        for (const std::string& a : c.args)
            label += "[" + a + "]";
        // Every run gets a password on its input, so no refusal can be blamed on a missing one.
        const Outcome outcome = runTool(c.args, "pw");
        EXPECT_EQ(outcome.output, resultLine(c.result)) << label;
        EXPECT_EQ(outcome.status, c.result) << label;
    }
    // None of the refused runs started anything or wrote anything.
    for (const char* name : {"pg_ctl", "pg_upgrade", "vacuumdb", "initdb"})
        EXPECT_FALSE(exists(folder.record(name))) << name;
    // The prefix did not exist before the runs, so its absence shows that no refused installation
    // got as far as creating folders.
    EXPECT_FALSE(exists(prefix));
    EXPECT_FALSE(exists(folder.path("a.ini")));
    EXPECT_FALSE(exists(folder.path("reg.ini")));
}

// ---------------------------------------------------------------------------------------
// The audit setting file.

TEST(ServerToolStarsConfig, WritesExactBytesToUnquotedPath)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root";
    ToolFolder folder;
    const std::string target = folder.path("audit files.ini");
    ASSERT_TRUE(TestSupport::writeFile(wxString::FromUTF8(target), std::string(200, 'x')));

    // One pair of enclosing quotes is taken off each argument and everything inside is kept. The
    // second argument therefore loses its first and last character, while the quotes around the
    // inner word stay.
    const Outcome outcome =
        runTool({"stars.config", "\"" + target + "\"", "\"/home/a b/Audit \"quoted\" $HOME\\x\""});
    EXPECT_EQ(outcome.output, resultLine(0));
    EXPECT_EQ(outcome.status, 0);
    // The old, longer content is gone; inner quotes, dollars and backslashes stay.
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(target)),
              "[Audit]\nEnabled=1\nPath=/home/a b/Audit \"quoted\" $HOME\\x\n");

    // The same path without enclosing quotes names the same file, and the shorter text again
    // replaces everything.
    const Outcome plain = runTool({"stars.config", target, "/plain"});
    EXPECT_EQ(plain.output, resultLine(0));
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(target)), "[Audit]\nEnabled=1\nPath=/plain\n");
}

TEST(ServerToolStarsConfig, FailuresAndSingleQuoteArguments)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root";
    ToolFolder folder;
    // A missing folder, an empty path, and a regular file where a folder must be.
    ASSERT_TRUE(TestSupport::writeFile(wxString::FromUTF8(folder.path("file")), "x"));
    // The lone quote mark is what becomes the empty path once quotes are stripped. It is spelled
    // as a std::string because all elements of the list need the same type.
    for (const std::string& path :
         {folder.path("missing/audit.ini"), std::string("\""), folder.path("file/audit.ini")})
    {
        const Outcome outcome = runTool({"stars.config", path, "/x"});
        EXPECT_EQ(outcome.output, resultLine(4)) << path;
        EXPECT_EQ(outcome.status, 4) << path;
    }
    const std::string target = folder.path("audit.ini");
    // The same lone quote is accepted as the second argument: an empty folder is written as an
    // empty "Path=" and is no failure.
    const Outcome emptyFolder = runTool({"stars.config", target, "\""});
    EXPECT_EQ(emptyFolder.output, resultLine(0));
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(target)), "[Audit]\nEnabled=1\nPath=\n");
}

// ---------------------------------------------------------------------------------------
// Programs started for the server commands, seen through recording stand-ins.

class ServerToolPrograms : public ::testing::Test
{
protected:
    // The postmaster.pid of a server running on the installation's data folder.
    static void writeRunningServer(const std::string& installation, const std::string& port, const std::string& socket)
    {
        // The port stands on the fourth line and the socket folder on the fifth. Those are the two
        // values that have to turn up in vacuumdb's arguments.
        fs::create_directories(installation + "/data");
        ASSERT_TRUE(TestSupport::writeFile(wxString::FromUTF8(installation + "/data/postmaster.pid"),
                                           "4242\n" + installation + "/data\n1700000000\n" + port + "\n" + socket +
                                               "\nlocalhost\n  5432001  12345\nready   \n"));
    }
    void SetUp() override
    {
        if (!isRoot())
            GTEST_SKIP() << "needs root and the user postgres";
        // Both installation folders have a blank in their name, so a path that was split on the
        // way would show in the recorded arguments. Programs of the old installation record under
        // "old-", which lets a test tell whose program ran.
        for (const char* name : {"pg_ctl", "pg_upgrade", "vacuumdb"})
        {
            writeScript(m_folder.path(std::string("old inst/bin/") + name),
                        standInScript(m_folder.record(std::string("old-") + name)));
            writeScript(m_folder.path(std::string("new inst/bin/") + name),
                        standInScript(m_folder.record(name)));
        }
    }
    std::string oldInst() const { return m_folder.path("old inst"); }
    std::string newInst() const { return m_folder.path("new inst"); }

    ToolFolder m_folder;
};

TEST_F(ServerToolPrograms, ControlRunsPgCtlAsPostgres)
{
    for (const char* action : {"start", "stop", "restart"})
    {
        // The record of the previous action is removed, so a program that was not started cannot
        // pass on an old record.
        unlink(m_folder.record("pg_ctl").c_str());
        const Outcome outcome = runTool({"postgres.ctl", action, "\"" + newInst() + "\""}, "");
        // The stand-in printed and failed: neither reaches the result.
        EXPECT_EQ(outcome.output, resultLine(0)) << action;
        EXPECT_EQ(outcome.status, 0);
        const Record record = readRecord(m_folder.record("pg_ctl"));
        // A starting server writes its output to the installation's log, which belongs
        // to "postgres" alone.
        std::vector<std::string> expected = {newInst() + "/bin/pg_ctl", "-D", newInst() + "/data"};
        // Only an action that starts a server gets a log: "stop" gives pg_ctl -D data stop -w,
        // while "start" has -l and the log path before the action.
        if (std::string(action) != "stop")
            expected.insert(expected.end(), {"-l", newInst() + "/server.log"});
        // With -w pg_ctl waits until the action is complete. The cluster test depends on this when
        // it looks for the socket file right after the tool returns.
        expected.insert(expected.end(), {action, "-w"});
        EXPECT_EQ(record.args(), expected);
        EXPECT_EQ(record.value("user"), "postgres");
        EXPECT_EQ(record.value("cwd"), "/tmp");
        EXPECT_EQ(record.value("pgpassword"), "<unset>");
    }
    struct stat log;
    ASSERT_EQ(stat((newInst() + "/server.log").c_str(), &log), 0);
    EXPECT_EQ(log.st_uid, getpwnam("postgres")->pw_uid);
    EXPECT_EQ(log.st_mode & 07777, 0600u);
}

TEST_F(ServerToolPrograms, PasswordReachesPgUpgradeAndVacuumdbOnlyThroughTheEnvironment)
{
    // Holds the characters a shell would split, expand or strip. Finding it unchanged in the
    // records shows that no shell handled it on the way.
    const std::string password = "a b \"c\" $HOME `d` \\e ' f";
    // An inherited PGPASSWORD is not what the programs get.
    setenv("PGPASSWORD", "inherited", 1);
    // The vacuum needs a server to connect to and takes port 5499 and folder /tmp from this file.
    // The upgrade and the control command do not depend on it.
    writeRunningServer(newInst(), "5499", "/tmp");
    const Outcome upgrade = runTool({"postgres.upgrade", oldInst(), newInst(), "-"}, password);
    const Outcome vacuum = runTool({"postgres.vacuum", newInst(), "-"}, password);
    // Runs while PGPASSWORD is still set for the tests. The "<unset>" checked below therefore
    // shows that the tool takes the inherited value away, and does not merely add none of its own.
    const Outcome control = runTool({"postgres.ctl", "start", newInst()});
    unsetenv("PGPASSWORD");
    EXPECT_EQ(upgrade.output, resultLine(0));
    // The stand-in failed: a vacuum that did not succeed says so.
    EXPECT_EQ(vacuum.output, resultLine(8));
    EXPECT_EQ(control.output, resultLine(0));

    const Record up = readRecord(m_folder.record("pg_upgrade"));
    // The new installation's pg_upgrade does the work, with the small letters naming the old
    // folders and the capitals the new ones. The old installation's copy must leave no record.
    EXPECT_EQ(up.args(), (std::vector<std::string>{newInst() + "/bin/pg_upgrade", "-b", oldInst() + "/bin", "-B",
                                                     newInst() + "/bin", "-d", oldInst() + "/data", "-D",
                                                     newInst() + "/data"}));
    EXPECT_EQ(up.value("user"), "postgres");
    EXPECT_EQ(up.value("pgpassword"), password);
    // Neither the user switch's command line nor the program's holds the password.
    EXPECT_EQ(up.value("parent").find("a b"), std::string::npos) << up.value("parent");
    // Confirms that the recorded parent really is the user switch. Without this, the absence of
    // the password in its command line would prove little.
    EXPECT_NE(up.value("parent").find("runuser"), std::string::npos) << up.value("parent");

    const Record vac = readRecord(m_folder.record("vacuumdb"));
    EXPECT_EQ(vac.args(), (std::vector<std::string>{newInst() + "/bin/vacuumdb", "-h", "/tmp", "-p", "5499", "-U",
                                                     "postgres", "--all", "--analyze-in-stages"}));
    EXPECT_EQ(vac.value("pgpassword"), password);
    EXPECT_EQ(vac.value("user"), "postgres");

    // The password is set for its own run alone.
    EXPECT_EQ(readRecord(m_folder.record("pg_ctl")).value("pgpassword"), "<unset>");
    EXPECT_FALSE(exists(m_folder.record("old-pg_upgrade")));
}

// The vacuum reaches the installation's own server, at the port and socket folder that
// its postmaster.pid announces, and its result is the program's: done only when vacuumdb
// succeeded; without a running server nothing is started and the command fails.
TEST_F(ServerToolPrograms, VacuumReachesTheInstallationsOwnServerAndReportsItsFailure)
{
    std::string succeeding = standInScript(m_folder.record("vacuumdb"));
    // The search runs from the end and replaces six characters with six, so only the script's
    // final status changes. The early exit after "--version" stays as it is.
    succeeding.replace(succeeding.rfind("exit 3"), 6, "exit 0");
    struct Case
    {
        const char* name;
        const char* pidFile; // the data folder's postmaster.pid (nullptr: none)
        bool succeeds;
        int result;
        std::vector<std::string> args; // after the program path; empty: not started
    };
    // In the last three cases vacuumdb would succeed if it were started, so the 8 can only come
    // from the tool. "5433 -c x" must be refused as a whole and not read as 5433, and an empty
    // fifth line is no socket folder. The blank in "/run/vn sockets" must stay inside one
    // argument.
    const Case cases[] = {
        {"running, vacuumdb succeeds", "4242\n/x/data\n1700000000\n5433\n/run/vn sockets\n*\n", true, 0,
         {"-h", "/run/vn sockets", "-p", "5433", "-U", "postgres", "--all", "--analyze-in-stages"}},
        {"running, vacuumdb fails", "4242\n/x/data\n1700000000\n5433\n/tmp\nlocalhost\n", false, 8,
         {"-h", "/tmp", "-p", "5433", "-U", "postgres", "--all", "--analyze-in-stages"}},
        {"not running", nullptr, true, 8, {}},
        {"a port that is none", "4242\n/x/data\n1700000000\n5433 -c x\n/tmp\n", true, 8, {}},
        {"no socket folder", "4242\n/x/data\n1700000000\n5433\n\n*\n", true, 8, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The script is written anew for each case because its final status differs. The record
        // and the postmaster.pid of the case before are removed, or "not running" would find a
        // server.
        writeScript(newInst() + "/bin/vacuumdb", c.succeeds ? succeeding : standInScript(m_folder.record("vacuumdb")));
        unlink(m_folder.record("vacuumdb").c_str());
        unlink((newInst() + "/data/postmaster.pid").c_str());
        if (c.pidFile)
        {
            fs::create_directories(newInst() + "/data");
            ASSERT_TRUE(TestSupport::writeFile(wxString::FromUTF8(newInst() + "/data/postmaster.pid"), c.pidFile));
        }
        // The slash at the end of the installation path must not show in the program path, which
        // is expected without a double slash.
        const Outcome outcome = runTool({"postgres.vacuum", newInst() + "/", "-"}, "pw");
        EXPECT_EQ(outcome.output, resultLine(c.result));
        EXPECT_EQ(outcome.status, c.result);
        if (c.args.empty())
        {
            EXPECT_FALSE(exists(m_folder.record("vacuumdb")));
            continue;
        }
        std::vector<std::string> expected = {newInst() + "/bin/vacuumdb"};
        expected.insert(expected.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(readRecord(m_folder.record("vacuumdb")).args(), expected);
    }
}

TEST_F(ServerToolPrograms, MissingProgramStillGivesZero)
{
    // As with a pg_ctl that fails, the result is 0. A caller cannot learn from this command
    // whether the server is up and has to look for itself.
    const Outcome outcome = runTool({"postgres.ctl", "start", m_folder.path("no such installation")});
    EXPECT_EQ(outcome.output, resultLine(0));
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(ServerToolPrograms, InstallWithEscapedSpacesThenUninstall)
{
    const std::string registry = m_folder.path("reg.ini");
    ScopedRegistry scoped(registry);
    // An installation registered earlier stays as it is.
    const std::string other = "; the registry\n[PostgreSQL/other]\nVersion=9.6.24-1\nInstallationDirectory=/opt/pg "
                              "9.6/\nPort=5433\n";
    // The comment line and the foreign section are compared byte for byte after the installation
    // and again after the uninstallation, so the tool may not reformat what it did not write.
    ASSERT_TRUE(TestSupport::writeFile(wxString::FromUTF8(registry), other));
    // A registry of the user's own (one in the user's Data folder) that an older set-up
    // left readable by everyone.
    const passwd* nobodyEntry = getpwnam("nobody");
    ASSERT_NE(nobodyEntry, nullptr);
    const uid_t nobody = nobodyEntry->pw_uid;
    // Given to "nobody" so that the owner check below means something: a file simply created anew
    // by root would belong to root.
    ASSERT_EQ(chown(registry.c_str(), nobody, nobodyEntry->pw_gid), 0);
    ASSERT_EQ(chmod(registry.c_str(), 0644), 0);
    // The stand-in installer records its password file and makes the files a cluster has.
    const std::string installer = m_folder.path("pg programs/initdb");
    // The extra part does the whole job and ends with status 0, so the common part with its status
    // 3 is not reached. "$2" is the data folder, since the arguments begin with -D and that path.
    // The password is whatever arrives on standard input.
    writeScript(installer, standInScript(m_folder.record("initdb"),
                                         "cat /dev/stdin > '" + m_folder.record("initdb.password") +
                                             "'\n"
                                             "echo 15 > \"$2/PG_VERSION\"; echo '#conf' > \"$2/postgresql.conf\"\n"
                                             "{ printf 'arg=%s\\0' \"$0\"; for a in \"$@\"; do printf 'arg=%s\\0' "
                                             "\"$a\"; done; printf 'user=%s\\0' \"$(id -un)\"; } > '" +
                                             m_folder.record("initdb") + "'\nexit 0\n"));
    const std::string prefix = m_folder.path("my server/");
    auto escaped = [](std::string path) {
        std::string out;
        for (const char c : path)
            out += c == ' ' ? std::string("\\ ") : std::string(1, c);
        return out;
    };
    const std::string password = "pw with spaces \"q\" $x \\y";
    const Outcome install =
        runTool({"postgres.install", escaped(installer), escaped(prefix), "vn super", "-", "45432"}, password);
    EXPECT_EQ(install.output, resultLine(0));

    const Record init = readRecord(m_folder.record("initdb"));
    EXPECT_EQ(init.args(), (std::vector<std::string>{installer, "-D", prefix + "data/", "-U", "vn super",
                                                       "--pwfile=/dev/stdin", "--auth=scram-sha-256", "-E", "UTF8",
                                                       "--locale=C.UTF-8"}));
    EXPECT_EQ(init.value("user"), "postgres");
    // The installer must get exactly the password's bytes, with no line break added at the end.
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(m_folder.record("initdb.password"))), password);
    // The programs are not copied: "bin" is a link to the folder of the installer. That is why the
    // uninstallation must remove the link without touching what it points to.
    EXPECT_EQ(fs::read_symlink(prefix + "bin"), fs::path(m_folder.path("pg programs")));
    struct stat data;
    ASSERT_EQ(stat((prefix + "data").c_str(), &data), 0);
    EXPECT_EQ(data.st_uid, getpwnam("postgres")->pw_uid);
    // The settings are added after what initdb wrote. The socket folder /tmp is where the cluster
    // test later looks for its socket file.
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(prefix + "data/postgresql.conf")),
              "#conf\n\n# Velvane\nport = 45432\nunix_socket_directories = '/tmp'\n");
    const std::string installation = m_folder.path("my server");
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(registry)),
              other + "[PostgreSQL/postgresql-15-45432]\nVersion=15.99\nInstallationDirectory=" + installation +
                  "\nDataDirectory=" + installation + "/data\nServiceID=postgresql-15\nPort=45432\n");
    // Rewritten by root, it stays its owner's, and no one else may read it.
    struct stat written;
    ASSERT_EQ(stat(registry.c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0600u);
    EXPECT_EQ(written.st_uid, nobody);

    const Outcome uninstall = runTool({"postgres.uninstall", escaped(installation)});
    EXPECT_EQ(uninstall.output, resultLine(0));
    EXPECT_FALSE(exists(installation));
    // The installer lies behind the "bin" link, so it would be gone if the removal had followed
    // the link.
    EXPECT_TRUE(exists(installer));
    // Only the section of this installation is taken out, which leaves the registry exactly as it
    // was before.
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(registry)), other);
}

TEST_F(ServerToolPrograms, InstallRefusesADataFolderThatIsALink)
{
    ScopedRegistry scoped(m_folder.path("reg.ini"));
    const std::string installer = m_folder.path("programs/initdb");
    writeScript(installer, standInScript(m_folder.record("initdb")));
    const std::string elsewhere = m_folder.path("elsewhere");
    fs::create_directories(elsewhere);
    fs::create_directories(m_folder.path("server"));
    fs::create_symlink(elsewhere, m_folder.path("server/data"));
    // The real folder belongs to root. Had the tool followed the link and handed the data folder
    // to "postgres", the owner read below would no longer be 0.
    const Outcome outcome =
        runTool({"postgres.install", installer, m_folder.path("server/"), "su", "-", "5432"}, "pw");
    EXPECT_EQ(outcome.output, resultLine(6));
    struct stat info;
    ASSERT_EQ(stat(elsewhere.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_FALSE(exists(m_folder.record("initdb")));
}

TEST_F(ServerToolPrograms, UninstallLeavesAFolderWithoutClusterAlone)
{
    // A folder whose "data" is no cluster is not the tool's to remove.
    const std::string folder = m_folder.path("precious");
    writeScript(folder + "/data/keep.txt", "keep");
    const Outcome outcome = runTool({"postgres.uninstall", folder});
    // Leaving the folder alone still counts as success, so the result does not tell whether
    // anything was removed.
    EXPECT_EQ(outcome.output, resultLine(0));
    EXPECT_TRUE(exists(folder + "/data/keep.txt"));
}

// ---------------------------------------------------------------------------------------
// A real cluster in a temporary folder.

namespace
{
// Asks pg_config first and accepts its folder only if initdb is in it, because pg_config can be
// installed without the server programs. After that one fixed folder is tried. An empty result
// makes the cluster test skip.
std::string postgresPrograms()
{
    const Outcome outcome = run({"/bin/sh", "-c", "pg_config --bindir 2>/dev/null"});
    std::string folder = outcome.output;
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' '))
        folder.pop_back();
    if (!folder.empty() && exists(folder + "/initdb"))
        return folder;
    return exists("/usr/lib/postgresql/15/bin/initdb") ? "/usr/lib/postgresql/15/bin" : std::string();
}

// Binding to port 0 lets the system choose a free port, which getsockname() then reads back. The
// socket is closed again so that the server can take the port. A port whose socket file already
// lies in /tmp is passed over, since the tests read that file as a sign of a running server. After
// 20 failed attempts the result is 0.
int freePort()
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(fd);
        if (port > 0 && !exists("/tmp/.s.PGSQL." + std::to_string(port)))
            return port;
    }
    return 0;
}
}

class ServerToolCluster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!isRoot())
            GTEST_SKIP() << "needs root and the user postgres";
        m_programs = postgresPrograms();
        if (m_programs.empty())
            GTEST_SKIP() << "PostgreSQL server programs not found";
        m_port = freePort();
        ASSERT_GT(m_port, 0);
    }
    // Also runs after a skip, when m_installation is still empty. It calls pg_ctl directly because
    // the tool may be the very thing that failed, and as "postgres" because pg_ctl refuses to run
    // as root.
    void TearDown() override
    {
        // A server left running by a failed test is stopped at once.
        if (!m_installation.empty() && exists(m_installation + "/data/postmaster.pid"))
            run({"/usr/sbin/runuser", "-u", "postgres", "--", m_programs + "/pg_ctl", "-D", m_installation + "/data",
                 "-m", "immediate", "-w", "stop"});
    }
    // PostgreSQL names the file after its port, creates it on starting and removes it on an
    // orderly stop. The test uses it to see whether the server is up.
    std::string socketFile() const { return "/tmp/.s.PGSQL." + std::to_string(m_port); }
    // The process number is the first line of postmaster.pid, so the text is cut at the first line
    // break.
    std::string serverPid() const
    {
        const std::string text = TestSupport::readFile(wxString::FromUTF8(m_installation + "/data/postmaster.pid"));
        return text.substr(0, text.find('\n'));
    }

    ToolFolder m_folder;
    std::string m_programs;
    std::string m_installation;
    int m_port = 0;
};

TEST_F(ServerToolCluster, InstallStartRestartStopUninstall)
{
    ScopedRegistry registry(m_folder.path("reg.ini"));
    // Set before the installation, so that TearDown can find and stop a server even if the test
    // ends early.
    m_installation = m_folder.path("pg");
    const std::string password = "s3cret \"with\" $pecial \\ chars";
    const std::string port = std::to_string(m_port);
    const Outcome install =
        runTool({"postgres.install", m_programs + "/initdb", m_installation + "/", "vn_admin", "-", port}, password);
    // An ASSERT, because all later steps need the cluster.
    ASSERT_EQ(install.output, resultLine(0));
    ASSERT_TRUE(exists(m_installation + "/data/PG_VERSION"));
    EXPECT_NE(TestSupport::readFile(wxString::FromUTF8(m_folder.path("reg.ini"))).find("Port=" + port + "\n"),
              std::string::npos);

    // Installing must not start the server, so there is no socket file yet.
    EXPECT_FALSE(exists(socketFile()));
    const Outcome start = runTool({"postgres.ctl", "start", "\"" + m_installation + "\""});
    EXPECT_EQ(start.output, resultLine(0));
    EXPECT_TRUE(exists(socketFile()));

    // The superuser's password is the one that went through standard input.
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    // The parameters go in as separate strings, so the password's quotes and backslashes need no
    // escaping. The null entries end both lists. A host that begins with a slash makes libpq use
    // the socket in that folder.
    const char* values[] = {"/tmp", port.c_str(), "vn_admin", password.c_str(), "postgres", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PQfinish(conn);
    // Index 3 is the password. A wrong one must be refused, otherwise the first connection would
    // only show that the server lets everyone in.
    values[3] = "wrong";
    conn = PQconnectdbParams(keys, values, 0);
    EXPECT_NE(PQstatus(conn), CONNECTION_OK);
    // libpq requires PQfinish() even for a connection that failed.
    PQfinish(conn);

    const std::string before = serverPid();
    const Outcome restart = runTool({"postgres.ctl", "restart", m_installation});
    EXPECT_EQ(restart.output, resultLine(0));
    EXPECT_TRUE(exists(socketFile()));
    // A restart brings up a new server process. The same number would mean that the old one had
    // just gone on running.
    EXPECT_NE(serverPid(), before);

    const Outcome stop = runTool({"postgres.ctl", "stop", m_installation});
    EXPECT_EQ(stop.output, resultLine(0));
    EXPECT_FALSE(exists(socketFile()));

    // Uninstalling stops a running server first.
    ASSERT_EQ(runTool({"postgres.ctl", "start", m_installation}).output, resultLine(0));
    // The control command reports 0 even when pg_ctl fails, so the socket file has to confirm that
    // a server is running before the uninstallation is tried on it.
    ASSERT_TRUE(exists(socketFile()));
    const Outcome uninstall = runTool({"postgres.uninstall", m_installation});
    EXPECT_EQ(uninstall.output, resultLine(0));
    // The missing socket file shows that the server shut down in order and did not merely lose its
    // files.
    EXPECT_FALSE(exists(socketFile()));
    EXPECT_FALSE(exists(m_installation));
    // This installation was the registry's only entry, so no text may remain.
    EXPECT_EQ(TestSupport::readFile(wxString::FromUTF8(m_folder.path("reg.ini"))), "");
}
