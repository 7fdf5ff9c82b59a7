// Velvane4Helper: the one program of the product that runs with root rights. The main
// program starts it once per operation with a command word and that command's arguments;
// it carries the command out, prints "result: N" and exits with N. It keeps no state,
// reads no settings and writes no log.
//
// Passwords never travel on a command line, where every user could read them in the
// process list: the caller puts "-" in the password's place and writes the password to
// the tool's standard input; the tool hands it on as PGPASSWORD or, to initdb, as the
// password file /dev/stdin.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "ServerRegistry.h"

namespace
{
enum Result
{
    resultDone = 0,
    resultNoCommand = 1,
    resultUnknownCommand = 2,
    resultBadParameters = 3,
    resultAccessDenied = 4,
    resultRootDenied = 5,
    resultExecDenied = 6,
    // The program the command ran (or would have run) did not do its work.
    resultProgramFailed = 8,
};

using Arguments = std::vector<std::string>;

// What the caller sends in the place of a password.
const char* const passwordFromInput = "-";
// Longest password read from standard input.
const size_t passwordLimit = 4096;
// The socket folder the main program looks in for a running server.
const char* const socketFolder = "/tmp";
// The database superuser that the program's set-up installs; the vacuum has no account
// argument of its own.
const char* const superuserRole = "postgres";

// One double quote removed at the front, then one at the end.
std::string withoutQuotes(std::string value)
{
    if (!value.empty() && value.front() == '"')
        value.erase(0, 1);
    if (!value.empty() && value.back() == '"')
        value.pop_back();
    return value;
}

// Every backslash that is followed by a space dropped.
std::string withPlainSpaces(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ' ')
            continue;
        out += value[i];
    }
    return out;
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The password as the caller wrote it to standard input, byte for byte. False when the
// input cannot be read or is longer than any password.
bool readPassword(std::string& password)
{
    password.clear();
    char buffer[512];
    for (;;)
    {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        password.append(buffer, static_cast<size_t>(n));
        if (password.size() > passwordLimit)
            return false;
    }
}

int started(int status)
{
    return status < 0 ? resultExecDenied : resultDone;
}

bool exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool isDecimalPort(const std::string& text)
{
    if (text.empty() || text.size() > 5)
        return false;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    const long port = strtol(text.c_str(), nullptr, 10);
    return port >= 1 && port <= 65535;
}

bool makeFolders(const std::string& path)
{
    std::string partial;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        partial = path.substr(0, slash);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        start = slash + 1;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool appendText(const std::string& path, const std::string& text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

std::string readSmallFile(const std::string& path)
{
    std::string out;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        out.assign(buffer, static_cast<size_t>(n));
    close(fd);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The release that "initdb --version" names ("initdb (PostgreSQL) 15.14 (Debian ...)"),
// else the major version of the new cluster.
std::string installedVersion(const std::string& installer, const std::string& dataFolder)
{
    std::string output;
    ProgramRun query;
    query.argv = asPostgres({installer, "--version"});
    query.output = &output;
    if (runProgram(query) == 0)
    {
        const std::string mark = "(PostgreSQL) ";
        const size_t at = output.find(mark);
        if (at != std::string::npos)
        {
            const size_t begin = at + mark.size();
            const size_t end = output.find_first_of(" \t\r\n", begin);
            const std::string version = output.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            if (!version.empty())
                return version;
        }
    }
    return readSmallFile(dataFolder + "/PG_VERSION");
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path) == 0 ? 0 : -1;
}

// postgres.install: installer (initdb), prefix ending with "/", account, "-", port.
// Creates the installation the main program expects: the prefix with "bin" linking to
// the installer's program folder and a new cluster in "data" that belongs to the user
// "postgres", listening on the port with its socket in the socket folder; then registers
// it.
int installPostgres(const Arguments& args)
{
    if (args.size() != 5)
        return resultBadParameters;
    const std::string installer = withPlainSpaces(args[0]);
    const std::string prefix = withPlainSpaces(args[1]);
    const std::string& account = args[2];
    const std::string& port = args[4];
    // The port ends up in the server's configuration file, so it must be a port and
    // nothing else.
    if (args[3] != passwordFromInput || !isDecimalPort(port))
        return resultBadParameters;
    std::string password;
    if (!readPassword(password))
        return resultBadParameters;

    const passwd* postgres = getpwnam("postgres");
    if (!postgres || installer.empty() || installer.front() != '/')
        return resultExecDenied;
    const uid_t uid = postgres->pw_uid;
    const gid_t gid = postgres->pw_gid;

    const std::string installation = withoutTrailingSlashes(prefix);
    const std::string dataFolder = prefix + "data/";
    const std::string binLink = prefix + "bin";
    const std::string programFolder = installer.substr(0, installer.rfind('/'));
    if (!makeFolders(installation))
        return resultExecDenied;
    if (!exists(binLink) && symlink(programFolder.c_str(), binLink.c_str()) != 0)
        return resultExecDenied;
    if (mkdir(dataFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return resultExecDenied;
    // Only a real folder is handed to "postgres", never what a link points at.
    const std::string dataPath = withoutTrailingSlashes(dataFolder);
    struct stat data;
    if (lstat(dataPath.c_str(), &data) != 0 || !S_ISDIR(data.st_mode) || lchown(dataPath.c_str(), uid, gid) != 0)
        return resultExecDenied;

    ProgramRun init;
    init.argv = asPostgres({installer, "-D", dataFolder, "-U", account, "--pwfile=/dev/stdin",
                            "--auth=scram-sha-256", "-E", "UTF8", "--locale=C.UTF-8"});
    init.input = &password;
    const int status = runProgram(init);
    std::fill(password.begin(), password.end(), '\0');
    if (status < 0)
        return resultExecDenied;
    if (status != 0)
        return resultDone; // the caller sees that nothing was installed

    appendText(dataFolder + "postgresql.conf",
               "\n# Velvane\nport = " + port + "\nunix_socket_directories = '" + socketFolder + "'\n");
    RegistryEntry entry;
    entry.version = installedVersion(installer, dataFolder);
    const std::string major = entry.version.substr(0, entry.version.find('.'));
    entry.serviceId = "postgresql-" + major;
    entry.name = entry.serviceId + "-" + port;
    entry.installationDirectory = installation;
    entry.dataDirectory = withoutTrailingSlashes(dataFolder);
    entry.port = port;
    updateRegistry(registryPath(), installation, &entry);
    return resultDone;
}

// postgres.uninstall: installation folder. Stops its server and removes what install
// made: the cluster, the "bin" link, the server's log, the folder when it is empty then,
// and the registry entry. Only a folder that holds a cluster loses its "data" folder, and only once its
// server has stopped.
int uninstallPostgres(const Arguments& args)
{
    if (args.size() != 1)
        return resultBadParameters;
    const std::string installation = withoutTrailingSlashes(withPlainSpaces(args[0]));
    const std::string dataFolder = installation + "/data";
    struct stat info;
    const bool cluster = lstat(dataFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                         exists(dataFolder + "/PG_VERSION");
    if (cluster && exists(dataFolder + "/postmaster.pid"))
    {
        ProgramRun stop;
        stop.argv = asPostgres({installation + "/bin/pg_ctl", "-D", dataFolder, "stop", "-w"});
        if (runProgram(stop) < 0)
            return resultExecDenied;
        if (exists(dataFolder + "/postmaster.pid"))
            return resultDone; // still running: leave everything in place
    }
    if (cluster)
        nftw(dataFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    if (!exists(dataFolder))
    {
        const std::string binLink = installation + "/bin";
        if (lstat(binLink.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            unlink(binLink.c_str());
        const std::string log = installation + "/server.log";
        if (lstat(log.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(log.c_str());
        rmdir(installation.c_str());
        updateRegistry(registryPath(), installation, nullptr);
    }
    return resultDone;
}

// The server log, a file of the user "postgres" that only that user reads. A link in its
// place is not followed: root would otherwise hand another file to that user.
bool prepareServerLog(const std::string& path)
{
    const passwd* postgres = getpwnam("postgres");
    if (!postgres)
        return false;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info;
    const bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                    fchown(fd, postgres->pw_uid, postgres->pw_gid) == 0 && fchmod(fd, 0600) == 0;
    close(fd);
    return ok;
}

// postgres.ctl: action, installation folder (in double quotes or not).
int controlPostgres(const Arguments& args)
{
    if (args.size() != 2)
        return resultBadParameters;
    const std::string& action = args[0];
    if (action != "start" && action != "stop" && action != "restart")
        return resultBadParameters;
    const std::string folder = withoutQuotes(args[1]);
    ProgramRun run;
    std::vector<std::string> argv = {folder + "/bin/pg_ctl", "-D", folder + "/data"};
    // The server's own output is the only account of why it did not start: it goes to
    // the installation's "server.log", as for a server run by its user.
    const std::string log = folder + "/server.log";
    if (action != "stop" && prepareServerLog(log))
        argv.insert(argv.end(), {"-l", log});
    argv.insert(argv.end(), {action, "-w"});
    run.argv = asPostgres(argv);
    return started(runProgram(run));
}

// postgres.upgrade: old installation folder, new installation folder, "-".
int upgradePostgres(const Arguments& args)
{
    if (args.size() != 3)
        return resultBadParameters;
    const std::string& oldFolder = args[0];
    const std::string& newFolder = args[1];
    std::string password;
    if (args[2] != passwordFromInput || !readPassword(password))
        return resultBadParameters;
    ProgramRun run;
    run.argv = asPostgres({newFolder + "/bin/pg_upgrade", "-b", oldFolder + "/bin", "-B", newFolder + "/bin", "-d",
                           oldFolder + "/data", "-D", newFolder + "/data"});
    run.password = &password;
    const int status = runProgram(run);
    std::fill(password.begin(), password.end(), '\0');
    return started(status);
}

// The port and socket folder that the server running on the data folder announced in its
// postmaster.pid (its fourth and fifth lines). False when no server runs there or the
// file does not read as one of a server listening on a local socket.
bool runningServer(const std::string& dataFolder, std::string& port, std::string& socket)
{
    const int fd = open((dataFolder + "/postmaster.pid").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string text;
    char buffer[1024];
    for (ssize_t n; text.size() < 8192 && (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size() && lines.size() < 5;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    if (lines.size() < 5)
        return false;
    port = lines[3];
    socket = lines[4];
    return isDecimalPort(port) && !socket.empty() && socket.front() == '/';
}

// postgres.vacuum: installation folder, "-". Vacuums every database of the installation's
// own running server: vacuumdb is told its port and socket folder, since without them it
// reaches whatever server the defaults name (or none). A vacuum that could not run or did
// not succeed is the program's failure, not a done command.
int vacuumPostgres(const Arguments& args)
{
    if (args.size() != 2)
        return resultBadParameters;
    const std::string folder = withoutTrailingSlashes(args[0]);
    std::string password;
    if (args[1] != passwordFromInput || !readPassword(password))
        return resultBadParameters;
    std::string port;
    std::string socket;
    if (!runningServer(folder + "/data", port, socket))
    {
        std::fill(password.begin(), password.end(), '\0');
        return resultProgramFailed;
    }
    ProgramRun run;
    // The role is named: without it vacuumdb takes the name of whatever account runs it,
    // and the set-up makes the superuser "postgres".
    run.argv = asPostgres(
        {folder + "/bin/vacuumdb", "-h", socket, "-p", port, "-U", superuserRole, "--all", "--analyze-in-stages"});
    run.password = &password;
    const int status = runProgram(run);
    std::fill(password.begin(), password.end(), '\0');
    if (status < 0)
        return resultExecDenied;
    return status == 0 ? resultDone : resultProgramFailed;
}

// stars.config: path of the file, audit folder (each in double quotes or not).
int writeStarsConfig(const Arguments& args)
{
    if (args.size() != 2)
        return resultBadParameters;
    const std::string path = withoutQuotes(args[0]);
    const std::string content = "[Audit]\nEnabled=1\nPath=" + withoutQuotes(args[1]) + "\n";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return resultAccessDenied;
    const bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    const bool closed = close(fd) == 0;
    return written && closed ? resultDone : resultAccessDenied;
}

int dispatch(const Arguments& args)
{
    if (args.empty())
        return resultNoCommand;
    if (setreuid(0, 0) != 0 || getuid() != 0 || geteuid() != 0)
        return resultRootDenied;
    if (chdir("/tmp") != 0)
    {
        // Programs then start in whatever folder we were started in.
    }

    const std::string& word = args[0];
    const Arguments rest(args.begin() + 1, args.end());
    if (word == "postgres.install")
        return installPostgres(rest);
    if (word == "postgres.uninstall")
        return uninstallPostgres(rest);
    if (word == "postgres.ctl")
        return controlPostgres(rest);
    if (word == "postgres.upgrade")
        return upgradePostgres(rest);
    if (word == "postgres.vacuum")
        return vacuumPostgres(rest);
    if (word == "stars.config")
        return writeStarsConfig(rest);
    return resultUnknownCommand;
}
}

int main(int argc, char** argv)
{
    // A reader that goes away must not end the tool before its programs are awaited.
    signal(SIGPIPE, SIG_IGN);

    const Arguments args(argv + 1, argv + argc);
    const int result = dispatch(args);

    const std::string line = "result: " + std::to_string(result);
    const ssize_t written = write(STDOUT_FILENO, line.data(), line.size());
    (void)written;
    return result;
}
