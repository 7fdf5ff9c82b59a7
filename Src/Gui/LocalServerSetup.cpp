/*
 * Sets up, starts, stops and moves a PostgreSQL server on this computer, and holds the splash
 * window's dialogs about it. A server is known by its port: functions look it up in the registry
 * file that PostgresService loads, so configuration, registry and stored connection settings must
 * agree on that number. installCluster creates and registers a server, and ensureRunning then
 * starts it if needed and waits for it. As root the work goes through vnxAuthorize and
 * PostgresService; otherwise initdb and pg_ctl are run directly. WindowSplash::installPostgres
 * joins these steps and stores the login details only after both have succeeded.
 */
#include "Gui/LocalServerSetup.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "Core/Array.h"
#include "Core/CoreHooks.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "Gui/App.h"

const char* const LocalServerSetup::defaultSetupPassword = "wilmox";

namespace
{
const char* const component = "LocalServerSetup";

// Runs the program (argument vector, no shell) with `input` on its standard input and,
// when `output` is given, collects what it prints on standard output and error; without
// it both go to /dev/null, so a server that the program leaves running holds no pipe of
// ours. Returns the exit status, or -1 when it could not be run.
int runProgram(const std::vector<std::string>& argv, const std::string& input, std::string* output)
{
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // With O_CLOEXEC the original pipe ends close at execv, while the copies made by dup2 stay
    // open. Otherwise the program would hold the write end of its own input and never see it end.
    if (pipe2(in, O_CLOEXEC) != 0)
        return -1;
    if (output && pipe2(out, O_CLOEXEC) != 0)
    {
        close(in[0]);
        close(in[1]);
        return -1;
    }
    // Built before the fork, because the child of a process with several threads should not
    // allocate memory: another thread may have held the allocator's lock. The pointers refer to
    // the strings in argv, which outlive the call, and the list must end with a null pointer for
    // execv.
    std::vector<char*> args;
    for (const std::string& each : argv)
        args.push_back(const_cast<char*>(each.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        dup2(in[0], 0);
        if (output)
        {
            dup2(out[1], 1);
            dup2(out[1], 2);
        }
        else
        {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent. The caller sees an ordinary exit status of 127 here, not -1.
        _exit(127);
    }
    close(in[0]);
    size_t done = 0;
    // A write may take only part of the data, so the loop goes on from where it stopped. All input
    // is written before any output is read, which suits the inputs used here: nothing, or one
    // password line.
    while (done < input.size())
    {
        const ssize_t n = write(in[1], input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // Gives the program its end of input; one that reads to the end would otherwise wait forever.
    close(in[1]);
    if (output)
    {
        // The parent's own copy of the write end has to go first, or read would never report the
        // end of the output after the program has exited.
        close(out[1]);
        char buffer[4096];
        // The output is drained before waitpid, since a program blocked on a full pipe could not
        // exit.
        for (;;)
        {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            output->append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    // A program ended by a signal has no exit status and counts as -1, like one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

bool isProgram(const wxString& path)
{
    return !path.empty() && access(path.utf8_str(), X_OK) == 0;
}

// The registered installation on the port, or one with version -1.
PostgresService registeredOn(int port)
{
    // Reloaded at each lookup, so that an entry written a moment ago, as by installCluster, is
    // found.
    PostgresService::load();
    return PostgresService::getPostgresServiceByPort(static_cast<uint16_t>(port));
}

// Polls every 100 ms and checks once more after the last pause. With waitMs 250 it checks at about
// 0, 100, 200 and 300 ms. Only the pauses are counted, so slow checks lengthen the wait.
bool waitForSocket(const PostgresService& service, int waitMs)
{
    for (int waited = 0; waited <= waitMs; waited += 100)
    {
        if (service.isRunning())
            return true;
        wxMilliSleep(100);
    }
    return service.isRunning();
}
}

namespace
{
// A joinable thread that runs one function. Being joinable, it does not delete itself, so it can
// live on the stack of runWhileResponsive.
class WorkThread : public wxThread
{
public:
    explicit WorkThread(const std::function<void()>& work)
        : wxThread(wxTHREAD_JOINABLE), m_work(work)
    {
    }
    ExitCode Entry() override
    {
        m_work();
        return nullptr;
    }

private:
    // Only a reference, so the caller's function must outlive the thread.
    const std::function<void()>& m_work;
};
}

// Runs the work on a second thread while the calling thread waits and handles events. The work
// must keep away from the windows, and it may write to the caller's variables because the caller
// reads them only after this returns.
void LocalServerSetup::runWhileResponsive(const std::function<void()>& work)
{
    WorkThread thread(work);
    if (thread.Create() != wxTHREAD_NO_ERROR || thread.Run() != wxTHREAD_NO_ERROR)
    {
        // If no thread can be made, the work still gets done, but in the calling thread, where
        // events wait until it ends.
        work();
        return;
    }
    App::WaitAndProcessEvents(&thread);
}

// The effective user decides which of the two ways of installing, starting and stopping is taken.
bool LocalServerSetup::runAsRoot()
{
    return geteuid() == 0;
}

wxString LocalServerSetup::setupPassword()
{
    return Options::decryptSetting(
        Options::getString("Database", "Default.Postgres.SetupPassword", defaultSetupPassword));
}

wxString LocalServerSetup::newSetupPassword()
{
    // 18 bytes of the system's random source as 24 characters of the URL-safe Base64
    // alphabet: nothing a shell, a connection string or the password file would treat
    // specially.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // 18 is a multiple of three, so the encoding needs no padding: 144 bits make exactly 24
    // characters of 6 bits.
    unsigned char bytes[18];
    size_t done = 0;
    // getrandom may be interrupted or return fewer bytes than asked for, so the loop fills the
    // rest. A real failure throws, and no password is made from a partly filled buffer.
    while (done < sizeof bytes)
    {
        const ssize_t n = getrandom(bytes + done, sizeof bytes - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("The system's random source cannot be read");
        done += static_cast<size_t>(n);
    }
    wxString password;
    for (size_t i = 0; i < sizeof bytes; i += 3)
    {
        // Three bytes form one 24-bit number, cut into four groups of 6 bits from the top. Bytes
        // 1, 2, 3 give 0x010203, the indexes 0, 16, 8, 3 and so the characters "AQID".
        const unsigned value = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            password += alphabet[(value >> shift) & 63];
    }
    std::fill(std::begin(bytes), std::end(bytes), 0);
    return password;
}

// Stores the password encrypted; an empty password is stored as empty text and skips the
// encryption.
void LocalServerSetup::setupPassword(const wxString& password)
{
    Options::setString("Database", "Default.Postgres.SetupPassword",
                       password.empty() ? wxString() : Options::encryptSetting(password));
}

// Tries the VN_PG_BINDIR variable, then pg_config, then the highest version under
// /usr/lib/postgresql, and accepts a folder only if initdb in it can be run. When the variable is
// set but its folder has no initdb, the result is empty and no other place is tried.
wxString LocalServerSetup::serverProgramsFolder()
{
    wxString fromEnvironment;
    if (wxGetEnv("VN_PG_BINDIR", &fromEnvironment) && !fromEnvironment.empty())
        return isProgram(fromEnvironment + "/initdb") ? fromEnvironment : wxString();
    for (const char* config : {"/usr/bin/pg_config", "/usr/local/bin/pg_config"})
    {
        if (!isProgram(config))
            continue;
        std::string output;
        if (runProgram({config, "--bindir"}, std::string(), &output) == 0)
        {
            // pg_config ends its line with a newline, which would otherwise become part of the
            // path.
            wxString folder = wxString::FromUTF8(output.c_str()).Trim(true).Trim(false);
            if (isProgram(folder + "/initdb"))
                return folder;
        }
    }
    int best = -1;
    wxDir versions("/usr/lib/postgresql");
    wxString name;
    if (versions.IsOpened())
    {
        for (bool more = versions.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = versions.GetNext(&name))
        {
            // The versions are compared as numbers, so 15 beats 9, which a text comparison would
            // get wrong. A folder name that is not a whole number, such as "9.6", is passed over.
            long major = 0;
            if (name.ToLong(&major) && major > best && isProgram("/usr/lib/postgresql/" + name + "/bin/initdb"))
                best = static_cast<int>(major);
        }
    }
    return best < 0 ? wxString() : wxString::Format("/usr/lib/postgresql/%d/bin", best);
}

// PostgreSQL names a major version by one number from 10 on and by two before that: "15.14" gives
// "15" and "9.6.24" gives "9.6". Text without a dot gives "9.0", so callers have to add a minor
// part to a bare number first.
wxString LocalServerSetup::versionForForm(const wxString& number)
{
    const wxArrayString parts = wxSplit(number, '.', '\0');
    if (parts.size() < 2)
        return "9.0";
    long major = 0;
    if (!parts[0].ToLong(&major))
        major = 0;
    return major < 10 ? parts[0] + "." + parts[1] : parts[0];
}

// Asks initdb for its version and shortens it with versionForForm. The result is empty when the
// program fails or its output lacks the expected mark; installPostgres treats that as missing
// server programs.
wxString LocalServerSetup::serverVersionText(const wxString& programsFolder)
{
    std::string output;
    if (runProgram({utf8(programsFolder + "/initdb"), "--version"}, std::string(), &output) != 0)
        return wxString();
    // "initdb (PostgreSQL) 15.14 (Debian 15.14-0+deb12u1)"
    const std::string mark = "(PostgreSQL) ";
    const size_t at = output.find(mark);
    if (at == std::string::npos)
        return wxString();
    const size_t begin = at + mark.size();
    // The number ends at the first blank or line end: the sample above yields "15.14" and then
    // "15". Output that stops right after the number is taken to its end.
    const size_t end = output.find_first_of(" \t\r\n", begin);
    const wxString number = wxString::FromUTF8(output.substr(begin, end == std::string::npos ? end : end - begin));
    // A release without a minor part ("16") still names its major version.
    return versionForForm(number.Contains(".") ? number : number + ".0");
}

bool LocalServerSetup::portInUse(int port)
{
    return PostgresService::portInUse(port);
}

// Goes upwards from the first port and passes over registered ports as well as busy ones, because
// a registered server may merely be stopped and its port look free. With 5432 registered and 5433
// in use, the answer is 5434. If nothing up to 65535 qualifies, the first port is returned.
int LocalServerSetup::choosePort(int first)
{
    PostgresService::load();
    for (int port = first; port < 65536; ++port)
    {
        if (PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port)) >= 0)
            continue;
        if (portInUse(port))
            continue;
        return port;
    }
    return first;
}

// Checks the right to pass through each folder from the root down to the path itself. For
// /srv/data/pg these are "/", "/srv", "/srv/data" and "/srv/data/pg", hence one round more than
// there are folder names. Only the one group given is considered.
bool LocalServerSetup::reachableBy(const wxString& path, unsigned int uid, unsigned int gid)
{
    wxFileName name = wxFileName::DirName(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxArrayString folders = name.GetDirs();
    wxString current = "/";
    for (size_t i = 0; i <= folders.size(); ++i)
    {
        struct stat info;
        if (lstat(current.utf8_str(), &info) != 0)
            return true; // made later by the installation, with passable rights
        // Only one class of rights applies, as in the system's own check: owner, else group, else
        // others. A folder of mode 0701 therefore stops a member of its group although others may
        // pass.
        const mode_t bit = info.st_uid == uid ? S_IXUSR : info.st_gid == gid ? S_IXGRP : S_IXOTH;
        if (!(info.st_mode & bit))
            return false;
        if (i < folders.size())
            current = (current == "/" ? current : current + "/") + folders[i];
    }
    return true;
}

// An ordinary user gets a folder inside the Data folder. As root the server runs under the
// "postgres" account, so the Data folder is proposed only if that account can get to it. Below a
// /root of mode 0700 it cannot, and the proposal moves to that account's home folder.
wxString LocalServerSetup::proposedInstallFolder()
{
    const wxString data = Options::getUserDataDirectory();
    const wxString folder = data + "/PostgreSQL";
    if (!runAsRoot())
        return folder;
    const passwd* postgres = getpwnam("postgres");
    // The private Data folder itself is opened to that user's group at set-up
    // (openDataFolderTo): what counts is the way to it.
    if (!postgres || reachableBy(data.BeforeLast('/'), postgres->pw_uid, postgres->pw_gid))
        return folder;
    return wxString::FromUTF8(postgres->pw_dir) + "/Velvane 4";
}

namespace
{
// The port was free when it was proposed, but the set-up may come much later: another
// program that took it meanwhile keeps it, and the new server takes the next free one.
void takeFreePort(int& port)
{
    if (!LocalServerSetup::portInUse(port))
        return;
    // The search starts one above the port just found busy.
    const int next = LocalServerSetup::choosePort(port + 1);
    logMessage(component, wxString::Format("Port %d is used by another program: the local server is set up on port %d",
                                           port, next));
    // Changed through the reference, because the configuration, the registry and the stored
    // settings written later must all name the port really used.
    port = next;
}

// Why the server of the installation is not running, for the user.
wxString notStartedReason(const PostgresService& service, const wxString& what)
{
    const wxString reason = service.lastServerLogError();
    return reason.empty() ? what : what + ": " + reason;
}
}

// Creates the database folder and the registry entry; starting the server is left to
// ensureRunning. The port goes in as a wish and comes out as the one used, so callers must read it
// again afterwards. On failure it returns false with a text in error, and what was already made on
// disk stays there.
bool LocalServerSetup::installCluster(const wxString& programsFolder, const wxString& folder, const wxString& user,
                                      const wxString& password, int& port, wxString& error)
{
    const wxString initdb = programsFolder + "/initdb";
    if (!isProgram(initdb))
    {
        error = "PostgreSQL server programs not found";
        return false;
    }
    // Trailing slashes are dropped so that the paths joined below contain single ones; the length
    // test keeps "/" itself intact.
    wxString prefix = folder;
    while (prefix.length() > 1 && prefix.EndsWith("/"))
        prefix.RemoveLast();
    logMessage(component, wxString::Format("Creating local server: %s, port %d", prefix, port));

    if (runAsRoot())
    {
        vnxAuthorize authorize;
        if (!authorize.request(vnxAuthorize::requestAdministrator, "Velvane needs to install PostgreSQL.", nullptr))
        {
            // installPostgres compares this exact text to tell a refusal from a failure, so the
            // two places must change together.
            error = "Authorization FAILED or DENIED";
            return false;
        }
        takeFreePort(port);
        const wxString data = Options::getUserDataDirectory();
        // The slash matters: without it a neighbouring folder such as "Data2" would pass for one
        // inside "Data".
        if (prefix.StartsWith(data + "/"))
        {
            // The server runs as "postgres", which must pass through the private Data
            // folder to reach its cluster; no one else may.
            const passwd* postgres = getpwnam("postgres");
            // The owner id -1 leaves the owner as it is and changes only the group. Mode 0710 then
            // lets that group pass through without listing the folder. The group is changed first,
            // so that the previous group never gains the right to pass.
            if (!postgres || chown(data.utf8_str(), static_cast<uid_t>(-1), postgres->pw_gid) != 0 ||
                chmod(data.utf8_str(), 0710) != 0)
            {
                error = "Unable to open " + data + " to the server's account";
                return false;
            }
        }
        if (!PostgresService::install(initdb, prefix + "/", user, password, port, &authorize))
        {
            error = "The root tool could not create the server";
            return false;
        }
    }
    else
    {
        if (!vnMkPath(prefix))
        {
            error = "Unable to create " + prefix;
            return false;
        }
        // ensureRunning and stop look for pg_ctl under the installation folder's bin, so a link
        // there leads to the distribution's programs. lstat looks at the link itself, and whatever
        // already has that name is kept.
        const wxString bin = prefix + "/bin";
        struct stat info;
        if (lstat(bin.utf8_str(), &info) != 0 && symlink(programsFolder.utf8_str(), bin.utf8_str()) != 0)
        {
            error = "Unable to link " + bin;
            return false;
        }
        const wxString data = prefix + "/data";
        // PostgreSQL refuses a data folder that is open to other users. A folder that already
        // exists is left for initdb to judge, which declines one that is not empty.
        if (mkdir(data.utf8_str(), 0700) != 0 && errno != EEXIST)
        {
            error = "Unable to create " + data;
            return false;
        }
        std::string output;
        // The password travels through standard input, since an argument would show in the process
        // list; initdb takes the first line as the password. scram-sha-256 makes both local and
        // network logins ask for it.
        const int status =
            runProgram({utf8(initdb), "-D", utf8(data), "-U", utf8(user), "--pwfile=/dev/stdin",
                        "--auth=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8"},
                       utf8(password) + "\n", &output);
        if (status != 0)
        {
            error = "initdb failed: " + wxString::FromUTF8(output.c_str()).Trim();
            return false;
        }
        // Checked after initdb, which can take a while, and before the port is written anywhere.
        takeFreePort(port);
        // PostgreSQL takes the last of several equal settings, so lines added at the end override
        // those initdb wrote. The socket folder has to be the one PostgresService names, not the
        // server's built-in default.
        wxString config = wxReadFile(data + "/postgresql.conf");
        config += wxString::Format("\n# Velvane\nport = %d\nunix_socket_directories = '%s'\n", port,
                                   PostgresService::socketFolder());
        if (!wxWriteFile(data + "/postgresql.conf", config))
        {
            error = "Unable to write " + data + "/postgresql.conf";
            return false;
        }
        std::string fullVersion;
        runProgram({utf8(initdb), "--version"}, std::string(), &fullVersion);
        // From "initdb (PostgreSQL) 15.14 (Debian ...)" the part after the first bracket is "
        // 15.14 (Debian ...)", which leaves "15.14", and "15" as major. When nothing follows the
        // number, the Trim below removes the line end.
        wxString number = wxString::FromUTF8(fullVersion.c_str()).AfterFirst(')').Trim(false).BeforeFirst(' ');
        number.Trim();
        const wxString major = number.BeforeFirst('.');
        registerInstallation(number.empty() ? serverVersionText(programsFolder) : number,
                             major.empty() ? serverVersionText(programsFolder) : major, prefix, port);
    }
    // Read back from the registry for both ways of installing, because the later start finds the
    // server only through its entry there.
    const PostgresService made = registeredOn(port);
    if (made.m_version < 0)
    {
        error = "The new server is not in the local server registry";
        return false;
    }
    logMessage(component, "Local server created: " + made.m_dataDirectory);
    return true;
}

// The group name joins major version and port, as in "PostgreSQL/postgresql-15-5432", so servers
// of one version can stand side by side. moveToPort rebuilds this name from ServiceID and port;
// the two formats must stay alike.
void LocalServerSetup::registerInstallation(const wxString& version, const wxString& major, const wxString& folder,
                                            int port)
{
    const wxString registry = PostgresService::registryPath();
    const wxString group = wxString::Format("PostgreSQL/postgresql-%s-%d", major, port);
    Options::setString(group, "Version", version, registry);
    Options::setString(group, "InstallationDirectory", folder, registry);
    Options::setString(group, "DataDirectory", folder + "/data", registry);
    Options::setString(group, "ServiceID", "postgresql-" + major, registry);
    Options::setInteger(group, "Port", port, registry);
}

// An empty name or one beginning with "/" means a Unix socket to the PostgreSQL client library, so
// both count as local beside the loopback names.
bool LocalServerSetup::isLocalServer(const wxString& server)
{
    return server.empty() || server == "localhost" || server == "127.0.0.1" || server == "::1" ||
           server.StartsWith("/");
}

// Returns true once the server runs, whether it was started here or before. When no server is
// registered on the port, it returns false with an empty error, which lets a caller tell that case
// from a failed start.
bool LocalServerSetup::ensureRunning(int port, wxString& error, int waitMs)
{
    error.clear();
    const PostgresService service = registeredOn(port);
    if (service.m_version < 0)
        return false;
    if (service.isRunning())
    {
        logMessage(component, wxString::Format("Local server running on port %d", port));
        return true;
    }
    if (service.isPortTakenByOther())
    {
        // Logging in there would reach another server with this server's password, and
        // make the first database on it.
        error = wxString::Format("Port %d is used by another program, so the local server in %s cannot start on "
                                 "it.",
                                 port, service.m_dataDirectory);
        logMessage(component, "(Error) " + error);
        return false;
    }
    logMessage(component, wxString::Format("Starting local server on port %d: %s", port, service.m_dataDirectory));
    if (runAsRoot())
    {
        vnxAuthorize authorize;
        if (!authorize.request(vnxAuthorize::requestAdministrator, "Velvane needs to start PostgreSQL.", nullptr) ||
            !service.startService(&authorize))
        {
            error = notStartedReason(service, "The local server could not be started");
            return false;
        }
    }
    else
    {
        const wxString data = service.m_installationDirectory + "/data";
        // No output is collected: the server that pg_ctl leaves behind would hold the pipe open,
        // and reading it would not end while the server lives. Its messages go to server.log
        // instead.
        const int status = runProgram({utf8(service.m_installationDirectory + "/bin/pg_ctl"), "-D", utf8(data), "-l",
                                       utf8(service.m_installationDirectory + "/server.log"), "-w", "start"},
                                      std::string(), nullptr);
        if (status != 0)
        {
            error = notStartedReason(service, wxString::Format("pg_ctl start ended with %d", status));
            return false;
        }
    }
    // Both ways of starting end here, so success is reported only after PostgresService sees the
    // server running.
    if (!waitForSocket(service, waitMs))
    {
        error = notStartedReason(service, "The local server did not start");
        return false;
    }
    logMessage(component, wxString::Format("Local server running on port %d", port));
    return true;
}

// False as well when no server is registered on the port, since then there is nothing to be
// displaced.
bool LocalServerSetup::portTakenByOther(int port)
{
    const PostgresService service = registeredOn(port);
    return service.m_version >= 0 && service.isPortTakenByOther();
}

namespace
{
// Whether the configuration line sets the port ("port = 5432", "port 5432").
bool isPortSetting(wxString line)
{
    // Leading blanks are allowed, but a line that starts with "#" does not match and stays a
    // comment.
    line.Trim(false);
    if (!line.StartsWith("port") || line.length() < 5)
        return false;
    // The fifth character separates the setting from longer names that begin with "port"; the
    // length test above guarantees that it exists.
    const wxUniChar next = line[4];
    return next == '=' || next == ' ' || next == '\t';
}

// The configuration with every setting of the port (the server takes the last one)
// naming the new port; one is added when there is none.
wxString withPort(const wxString& config, int port)
{
    const wxString setting = wxString::Format("port = %d", port);
    // The '\0' switches off the escape character, so backslashes in the file survive splitting and
    // joining. A matching line is replaced whole, together with any remark behind the value.
    wxArrayString lines = wxSplit(config, '\n', '\0');
    bool replaced = false;
    for (wxString& line : lines)
    {
        if (isPortSetting(line))
        {
            line = setting;
            replaced = true;
        }
    }
    wxString out = wxJoin(lines, '\n', '\0');
    // If the text does not end with a newline, one is put in first, or the setting would run on
    // from the last line.
    if (!replaced)
        out += (out.empty() || out.EndsWith("\n") ? "" : "\n") + setting + "\n";
    return out;
}
}

// Moves a stopped server to another port. The configuration file comes first, so that a failed
// write leaves the registry and the connection settings untouched; these follow in that order.
// Whether the new port is free is not checked here, so that is up to the caller.
bool LocalServerSetup::moveToPort(int from, int to, wxString& error)
{
    error.clear();
    const PostgresService service = registeredOn(from);
    if (service.m_version < 0)
    {
        error = wxString::Format("No local server is registered on port %d", from);
        return false;
    }
    if (service.isRunning())
    {
        error = wxString::Format("The local server on port %d is running", from);
        return false;
    }
    // The file keeps its owner and mode when it is replaced (the server's account owns it
    // in a set-up made as root).
    const wxString config = service.m_dataDirectory + "/postgresql.conf";
    if (!wxFileExists(config) || !wxWriteFile(config, withPort(wxReadFile(config), to)))
    {
        error = "Unable to write " + config;
        return false;
    }
    const wxString registry = PostgresService::registryPath();
    const wxString group = wxString::Format("PostgreSQL/%s-%d", service.m_serviceId, from);
    // Has to be read before the loop below empties the old group.
    const wxString version = Options::getString(group, "Version", service.getVersionStringShort(), registry);
    for (const char* key : {"Version", "InstallationDirectory", "DataDirectory", "ServiceID", "Port"})
        Options::setString(group, key, wxString(), registry);
    // The service id "postgresql-15" is cut to "15", because registerInstallation puts the prefix
    // in front again.
    registerInstallation(version, service.m_serviceId.AfterFirst('-'), service.m_installationDirectory, to);
    PostgresService::load();

    // Only connections to this computer follow the move; the same port on another machine belongs
    // to a different server.
    if (DatabaseOptions::defaultPostgresPort() == from && isLocalServer(DatabaseOptions::defaultPostgresServer()))
        DatabaseOptions::defaultPostgresPort(to);
    for (int i = 0; i < DatabaseOptions::indexMax(); ++i)
    {
        if (DatabaseOptions::postgresPort(i) == from && isLocalServer(DatabaseOptions::postgresServer(i)))
            DatabaseOptions::postgresPort(i, to);
    }
    logMessage(component, wxString::Format("Local server moved from port %d to port %d: %s", from, to,
                                           service.m_dataDirectory));
    return true;
}

// A server that is already stopped counts as success. An unregistered port gives false with an
// empty error, as in ensureRunning.
bool LocalServerSetup::stop(int port, wxString& error)
{
    error.clear();
    const PostgresService service = registeredOn(port);
    if (service.m_version < 0)
        return false;
    if (!service.isRunning())
        return true;
    if (runAsRoot())
    {
        vnxAuthorize authorize;
        if (!authorize.request(vnxAuthorize::requestAdministrator, "Velvane needs to stop PostgreSQL.", nullptr) ||
            !service.stopService(&authorize))
        {
            error = "The local server could not be stopped";
            return false;
        }
    }
    else if (runProgram({utf8(service.m_installationDirectory + "/bin/pg_ctl"), "-D",
                         utf8(service.m_installationDirectory + "/data"), "-w", "stop"},
                        std::string(), nullptr) != 0)
    {
        error = "pg_ctl stop failed";
        return false;
    }
    // Allows up to about ten seconds of pauses for the server to go, and then reports what is
    // really the case rather than what the stop command said.
    for (int waited = 0; waited < 10000 && service.isRunning(); waited += 100)
        wxMilliSleep(100);
    return !service.isRunning();
}

// ---------------------------------------------------------------------------------------
// The splash window's part: is a server there, is it too old, and the set-up of a new one.

#include <wx/utils.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/MessageBox.h"
#include "Gui/WindowDialogMessage.h"
#include "Gui/WindowSplash.h"

namespace
{
const char* const splashComponent = "WindowSplash";

int splashBox(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// The maker's guide to upgrading a server (General/GuideUrl overrides the host).
wxString guideUrl()
{
    return Options::getString("General", "GuideUrl", "https://www.velvane.com") +
           "/guides/VN4/databases/how-to-manually-update-major-postgresql-versions-mac";
}
}

// One registered server that is new enough suffices. The lock is held over the count and the
// reads, so that the indexes stay valid against other code taking the same lock.
bool WindowSplash::isPostgresInstalled()
{
    std::lock_guard<std::recursive_mutex> lock(PostgresService::m_services_cs);
    const int count = PostgresService::getPostgresServiceCount();
    for (int i = 0; i < count; ++i)
    {
        if (PostgresService::getPostgresService(i).m_version >= 0x080300)
            return true;
    }
    return false;
}

bool WindowSplash::isPostgresOutdated()
{
    std::lock_guard<std::recursive_mutex> lock(PostgresService::m_services_cs);
    const int count = PostgresService::getPostgresServiceCount();
    for (int i = 0; i < count; ++i)
    {
        const int version = PostgresService::getPostgresService(i).m_version;
        // A negative version marks an entry without a server, not an old one, and must not raise
        // the warning. 0x090000 is the 9.0 that the message in checkPostgresVersion asks for.
        if (version >= 0 && version < 0x090000)
            return true;
    }
    return false;
}

// True means that start-up may go on: nothing is outdated, or the user chose to skip. Exit and
// Upgrade both give false, and Upgrade opens the guide first.
bool WindowSplash::checkPostgresVersion()
{
    if (!isPostgresOutdated())
        return true;
    const wxString text = "<b>macOS 10.15 Catalina will cause your existing PostgreSQL database installation to stop "
                          "working.<b>\nPlease upgrade your PostgreSQL installation to at least version 9.0.\n\n"
                          "<a href=\"" +
                          guideUrl() + "\">How to Upgrade PostgreSQL</a>";
    int result = 0;
    {
        WindowDialogMessage dialog(nullptr, text, "Detected Outdated PostgreSQL",
                                   wxICON_QUESTION | wxNO | wxCANCEL, false, 0, "&OK", "&Cancel", "&Yes", "&No");
        dialog.setCaptionYes("Upgrade");
        dialog.setCaptionNo("Skip");
        dialog.setCaptionCancel("Exit Velvane");
        result = dialog.ShowModal();
    }
    switch (result)
    {
    case wxCANCEL:
        logMessage(splashComponent, "Outdated PostgreSQL Warning: Exit");
        return false;
    case wxNO:
        logMessage(splashComponent, "Outdated PostgreSQL Warning: Skip");
        return true;
    case wxYES:
        logMessage(splashComponent, "Outdated PostgreSQL Warning: Upgrade");
        CoreHooks::openUrl(guideUrl());
        return false;
    default:
        return true;
    }
}

// Mounts nothing and ignores its argument: it returns the path of initdb, or an empty text when no
// server programs are found.
wxString WindowSplash::attachVolume(const wxString&)
{
    const wxString programs = LocalServerSetup::serverProgramsFolder();
    if (programs.empty())
    {
        logMessage(splashComponent, "(Error) Unable to find the PostgreSQL server programs");
        return wxString();
    }
    return programs + "/initdb";
}

void WindowSplash::detachVolume()
{
    // Nothing was mounted.
}

// Leads the user through setting up a local server. True does not prove that one exists: it is
// also returned when the user declines the offer or stops at the question about an existing
// folder. False stands for a failure, a refused authorization or a cancelled form.
bool WindowSplash::installPostgres()
{
    const int answer = splashBox(
        "In order to efficiently store and access your information, Velvane needs PostgreSQL installed on your "
        "computer.\n\nPostgreSQL is a free database engine that will run in the background unnoticed.\n\nWould you "
        "like for Velvane to set up a PostgreSQL server for you?",
        "Install PostgreSQL?", wxICON_QUESTION | wxYES_NO, nullptr);
    if (answer == wxNO)
    {
        logMessage(splashComponent, "User REFUSED PostgreSQL installation");
        return true;
    }

    // The server comes from the distribution's PostgreSQL programs: nothing is
    // downloaded, so no downloaded file is ever run or deleted.
    const wxString initdb = attachVolume(wxString());
    const wxString programs = initdb.BeforeLast('/');
    const wxString version = initdb.empty() ? wxString() : LocalServerSetup::serverVersionText(programs);
    if (initdb.empty() || version.empty())
    {
        splashBox("Velvane was not able to find the PostgreSQL server programs.\n\nPlease install the PostgreSQL "
                  "server package (postgresql-15) and try again.",
                  "Unable to Install PostgreSQL", wxOK | wxICON_ERROR, this);
        logMessage(splashComponent, "PostgreSQL server programs not found");
        return false;
    }
    logMessage(splashComponent, "Local PostgreSQL " + version + " programs: " + programs);

    ServerForm form;
    form.parent = this;
    form.installMode = true;
    form.storeAsDefaults = false;
    form.version = version;
    form.server = "localhost";
    // 5432 is PostgreSQL's usual port; the form offers the next one that is neither registered nor
    // busy.
    form.port = LocalServerSetup::choosePort(5432);
    form.user = "postgres";
    try
    {
        // Every new server gets a superuser password of its own: the server listens on
        // the loopback address, where every account of the computer may try to log in.
        form.password = LocalServerSetup::newSetupPassword();
    }
    catch (const std::exception& failure)
    {
        logMessage(splashComponent, "(Error) " + wxString::FromUTF8(failure.what()));
        splashBox("Velvane was not able to make a password for the local PostgreSQL server.\n\n" +
                      wxString::FromUTF8(failure.what()),
                  "Unable to Install PostgreSQL", wxOK | wxICON_ERROR, this);
        return false;
    }
    form.installDir = LocalServerSetup::proposedInstallFolder();
    // The form is edited in place, so a copy keeps the proposed folder for the case that the user
    // empties the field.
    ServerForm proposal = form;
    const int result = services().serverForm ? services().serverForm(form) : showServerForm(form);
    // Only the result 4 goes on; every other one, closing the form included, ends the set-up
    // before anything is created.
    if (result != 4)
    {
        logMessage(splashComponent, "User CANCELED or ABORTED the setup dialog");
        return false;
    }
    if (form.installDir.empty())
        form.installDir = proposal.installDir;

    if (wxDirExists(form.installDir))
    {
        const int existing = splashBox("The directory PostgreSQL is to be installed to already exists.  If you "
                                       "proceed PostgreSQL will be reinstalled and upgraded.",
                                       "Existing Install", wxOK | wxCANCEL | wxICON_EXCLAMATION, this);
        if (existing == wxCANCEL)
            return true;
    }

    wxString error;
    bool ok = false;
    // The worker thread gets its own copies and leaves the form alone. The port is captured by
    // reference as well, but there on purpose, because installCluster may change it.
    const wxString folder = form.installDir;
    const wxString user = form.user;
    const wxString password = form.password;
    int port = form.port;
    wxBeginBusyCursor();
    LocalServerSetup::runWhileResponsive([&]() {
        // The start uses the port as installCluster left it, and is tried only if the cluster was
        // made.
        ok = LocalServerSetup::installCluster(programs, folder, user, password, port, error);
        if (ok)
            ok = LocalServerSetup::ensureRunning(port, error);
    });
    wxEndBusyCursor();
    PostgresService::load();
    // Takes over the port finally used, which may differ from the one confirmed in the form; the
    // settings saved below depend on it.
    form.port = port;
    if (!ok)
    {
        // After a refusal the user knows the reason, so it is only logged and no error box
        // appears.
        if (error == "Authorization FAILED or DENIED")
        {
            logMessage("Installer", error);
            return false;
        }
        logMessage(splashComponent, "(Error) PostgreSQL installation FAILED: " + error);
        splashBox("Velvane was not able to set up the local PostgreSQL server.\n\n" + error,
                  "Unable to Install PostgreSQL", wxOK | wxICON_ERROR, this);
        return false;
    }

    // Saved only now that the server runs, so a failed attempt leaves the previous connection
    // settings as they were.
    DatabaseOptions::defaultPostgresServer(form.server);
    DatabaseOptions::defaultPostgresPort(form.port);
    DatabaseOptions::defaultPostgresUser(form.user);
    DatabaseOptions::defaultPostgresPassword(form.password);
    // Kept separately from the default connection's password, so changing that one later does not
    // lose the password the server was created with.
    LocalServerSetup::setupPassword(form.password);
    return true;
}
