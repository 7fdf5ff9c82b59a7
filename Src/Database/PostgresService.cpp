/*
 * Keeps a process-wide list of local PostgreSQL installations read from a registry file, tells
 * whether each one's server is up, and passes changes to a privileged helper tool. The list is
 * filled only by load, so the lookups find nothing before the first call; they hand out copies
 * that a later load does not alter. Server state is not stored: each query looks afresh at the
 * socket file, the data folder's lock file or a loopback connection. Start, stop, install and the
 * like create a helper for the one call and report its failure as false.
 */
#include "Database/PostgresService.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/stat.h>

#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Database/SystemHelper.h"

// Shared by all threads. The mutex is recursive because load and the port lookup call other
// members that may lock it again.
Array<PostgresService> PostgresService::m_services;
std::recursive_mutex PostgresService::m_services_cs;

namespace
{
// Guards the two path overrides below. It is a plain mutex, apart from the list's lock: load asks
// for the registry path while holding m_services_cs, so nothing that locks the list may be called
// under this one.
std::mutex s_pathsLock;
wxString s_registryPath;
wxString s_socketFolder;

wxString withoutTrailingSeparator(wxString path)
{
    // At most one separator goes: "/opt/pg/" becomes "/opt/pg". Later code appends "/server.log"
    // or "/postmaster.pid" to the result.
    if (!path.empty() && (path.Last() == '/' || path.Last() == '\\'))
        path.RemoveLast();
    return path;
}

// The front part of the text up to the separator rule of setVersion; the rest stays.
long cutVersionPart(wxString& rest)
{
    wxString part;
    // A "." anywhere in the rest wins over a "-". For "9.6.24-1" the calls cut "9", then "6"; the
    // rest "24-1" has no "." left, so the third call cuts "24" and leaves "1" unused.
    if (rest.Find('.') != wxNOT_FOUND)
    {
        part = rest.BeforeFirst('.');
        rest = rest.AfterFirst('.');
    }
    else if (rest.Find('-') != wxNOT_FOUND)
    {
        part = rest.BeforeFirst('-');
        rest = rest.AfterFirst('-');
    }
    else
    {
        part = rest;
        rest.clear();
    }
    long value = 0;
    // A part that is not wholly a number counts as 0, and so does the empty part once the text is
    // used up: "12.5" gives 12, 5, 0.
    if (!part.ToLong(&value, 10))
        value = 0;
    return value;
}

// The names of the installation groups ("[PostgreSQL/<name>]") in the order the file
// lists them: the toolkit's reader hands its groups out sorted by name.
Array<wxString> groupsInFileOrder(const wxString& text)
{
    Array<wxString> names;
    wxArrayString seen;
    // The '\0' turns off the splitter's escape character, so a backslash in a folder name stays an
    // ordinary character.
    for (wxString line : wxSplit(text, '\n', '\0'))
    {
        line.Trim(true).Trim(false);
        if (!line.StartsWith("[PostgreSQL/") || !line.EndsWith("]"))
            continue;
        // The prefix "[PostgreSQL/" is 12 characters and the closing bracket one more:
        // "[PostgreSQL/main]" has 17, so 4 are taken from position 12, "main". Empty names, deeper
        // groups and repeats are dropped.
        const wxString name = line.Mid(12, line.length() - 13);
        if (!name.empty() && !name.Contains("/") && seen.Index(name) == wxNOT_FOUND)
        {
            seen.Add(name);
            names.add(name);
        }
    }
    return names;
}

// The tool's account of an upgrade or a vacuum becomes the caller's log file. No fixed
// file of a shared folder is read (any account could have put one there): the account is
// written to a temporary file made for this run alone beside the log file (0600, a name
// no one else can have taken) and renamed over it.
void writeToolLog(const wxString& output, const wxString& logFile)
{
    if (logFile.empty())
        return;
    // mkostemp replaces the six X in place, so this string afterwards holds the real name for
    // rename and unlink. Being in the log file's own folder keeps the rename within one file
    // system, where it replaces the old file in one step.
    std::string temporary = logFile.utf8_string() + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        logMessage("PostgresService", "Unable to write " + logFile + ": " + wxString::FromUTF8(strerror(errno)));
        return;
    }
    const wxScopedCharBuffer bytes = output.utf8_str();
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.length())
    {
        // write may take only part of the bytes, so the loop goes on from what is done. An
        // interrupted call is repeated with ok still true; any other error, or no progress, ends
        // the loop.
        const ssize_t n = write(fd, bytes.data() + done, bytes.length() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    // close stands first in the condition so that the descriptor is released even after a failed
    // write. Its own failure counts too, since a late write error can show up there.
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(temporary.c_str(), logFile.utf8_str()) == 0;
    if (!ok)
    {
        unlink(temporary.c_str());
        logMessage("PostgresService", "Unable to write " + logFile);
    }
}
}

wxString PostgresService::registryPath()
{
    std::lock_guard<std::mutex> lock(s_pathsLock);
    if (!s_registryPath.empty())
        return s_registryPath;
    // The environment is asked on each call without an override, and an empty variable counts as
    // unset. Passing an empty path to setRegistryPath brings this fallback back.
    const char* fromEnvironment = getenv("VN_POSTGRES_REGISTRY");
    return fromEnvironment && *fromEnvironment ? wxString::FromUTF8(fromEnvironment) : wxString("/etc/postgres-reg.ini");
}

void PostgresService::setRegistryPath(const wxString& path)
{
    std::lock_guard<std::mutex> lock(s_pathsLock);
    s_registryPath = path;
}

wxString PostgresService::socketFolder()
{
    std::lock_guard<std::mutex> lock(s_pathsLock);
    return s_socketFolder.empty() ? wxString("/tmp") : s_socketFolder;
}

void PostgresService::setSocketFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> lock(s_pathsLock);
    s_socketFolder = folder;
}

void PostgresService::load()
{
    // Held over both emptying and refilling, so that the locked lookups never see a half-built
    // list. A missing or unreadable registry leaves the list empty.
    std::lock_guard<std::recursive_mutex> lock(m_services_cs);
    m_services.release();
    loadPostgresReg();
}

void PostgresService::loadPostgresReg()
{
    const wxString path = registryPath();
    if (!wxFileExists(path))
        return;
    // The file is read once into memory because it is parsed twice, by the toolkit for the values
    // and by groupsInFileOrder for the order. Both then see the same contents even if the file
    // changes meanwhile.
    wxMemoryBuffer bytes;
    {
        wxFFileInputStream stream(path, "rb");
        if (!stream.IsOk())
            return;
        char chunk[4096];
        while (stream.Read(chunk, sizeof chunk).LastRead() > 0)
            bytes.AppendData(chunk, stream.LastRead());
    }
    wxMemoryInputStream stream(bytes.GetData(), bytes.GetDataLen());
    wxConvAuto encoding;
    wxFileConfig registry(stream, encoding);
    // Folder names are taken as written: "$" in a path is no variable.
    registry.SetExpandEnvVars(false);
    registry.SetPath("/PostgreSQL");
    const Array<wxString> groups =
        groupsInFileOrder(wxString(static_cast<const char*>(bytes.GetData()), wxConvAuto(), bytes.GetDataLen()));
    for (const wxString& group : groups)
    {
        if (!registry.HasGroup(group))
            continue;
        // The version is what makes a group an installation; a group without one is passed over,
        // while the other keys may be missing and then read as empty or 0.
        const wxString versionText = registry.Read(group + "/Version", wxString());
        if (versionText.empty())
            continue;
        PostgresService service;
        service.m_version = -1;
        service.setVersion(versionText);
        service.m_is64Bit = true;
        service.m_installationDirectory =
            withoutTrailingSeparator(registry.Read(group + "/InstallationDirectory", wxString()));
        service.m_dataDirectory = withoutTrailingSeparator(registry.Read(group + "/DataDirectory", wxString()));
        service.m_serviceId = registry.Read(group + "/ServiceID", wxString());
        long port = 0;
        if (!registry.Read(group + "/Port", wxString("0")).ToLong(&port))
            port = 0;
        service.m_port = static_cast<uint16_t>(port);
        m_services.add(service);
        logMessage("PostgresService", "Postgres " + versionText + " installed at " + service.m_installationDirectory);
    }
}

int PostgresService::getPostgresServiceCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_services_cs);
    return m_services.getCount();
}

PostgresService PostgresService::getPostgresService(int index)
{
    // The index is not checked here. A caller that walks the list and must not meet a load halfway
    // has to hold m_services_cs over the whole walk.
    std::lock_guard<std::recursive_mutex> lock(m_services_cs);
    return m_services[index];
}

int PostgresService::getPostgresServiceIdxByPort(uint16_t port)
{
    std::lock_guard<std::recursive_mutex> lock(m_services_cs);
    // When several installations share a port, the one listed first in the registry file wins.
    for (int i = 0; i < m_services.getCount(); ++i)
    {
        if (m_services[i].m_port == port)
            return i;
    }
    return -1;
}

PostgresService PostgresService::getPostgresServiceByPort(uint16_t port)
{
    // Locked here as well as in the index lookup, so that the index still fits the list when the
    // copy is made.
    std::lock_guard<std::recursive_mutex> lock(m_services_cs);
    const int index = getPostgresServiceIdxByPort(port);
    return index < 0 ? PostgresService() : m_services[index];
}

bool PostgresService::install(const wxString& installer, const wxString& prefix, const wxString& account,
                              const wxString& password, int port, vnxAuthorize* authorize)
{
    vnxSystemHelper helper(authorize);
    return helper.postgresInstall(installer, prefix, account, password, port);
}

bool PostgresService::uninstall(const PostgresService& installation, vnxAuthorize* authorize)
{
    vnxSystemHelper helper(authorize);
    return helper.postgresUninstall(installation.m_installationDirectory);
}

bool PostgresService::upgrade(const PostgresService& oldInstallation, const PostgresService& newInstallation,
                              const wxString& password, const wxString& logFile, vnxAuthorize* authorize)
{
    vnxSystemHelper helper(authorize);
    if (!helper.postgresUpgrade(oldInstallation.m_installationDirectory, newInstallation.m_installationDirectory,
                                password))
        return false;
    // The log is written only after a successful upgrade. Failing to write it is logged but leaves
    // the result true, because the upgrade itself is done.
    writeToolLog(helper.m_output, logFile);
    return true;
}

bool PostgresService::vacuum(const PostgresService& installation, const wxString& password, const wxString& logFile,
                             vnxAuthorize* authorize)
{
    vnxSystemHelper helper(authorize);
    if (!helper.postgresVacuum(installation.m_installationDirectory, password))
    {
        // A vacuum that did not run (its server not running, vacuumdb failing) must not
        // pass for a done one.
        logMessage("PostgresService", "Vacuum of " + installation.m_installationDirectory + " failed: " + helper.m_error);
        return false;
    }
    writeToolLog(helper.m_output, logFile);
    return true;
}

void PostgresService::setVersion(const wxString& text)
{
    wxString rest = text;
    const long major = cutVersionPart(rest);
    const long minor = cutVersionPart(rest);
    const long patch = cutVersionPart(rest);
    // Packed this way, versions compare as plain integers: "12.5" gives 12 * 65536 + 5 * 256 =
    // 787712, above 591384 for "9.6.24".
    m_version = static_cast<int>((major << 16) | (minor << 8) | patch);
}

wxString PostgresService::getVersionString() const
{
    return wxString::Format("%d.%d.%d", (m_version >> 16) & 0xFF, (m_version >> 8) & 0xFF, m_version & 0xFF);
}

wxString PostgresService::getVersionStringShort() const
{
    return wxString::Format("%d.%d", (m_version >> 16) & 0xFF, (m_version >> 8) & 0xFF);
}

namespace
{
bool socketFileExists(int port)
{
    // Port 5432 gives "/tmp/.s.PGSQL.5432" in the default folder. Only the file's presence is
    // tested, and a server that crashed can leave its file behind, so isRunning also consults the
    // lock file.
    const wxString socket = wxString::Format("%s/.s.PGSQL.%d", PostgresService::socketFolder(), port);
    struct stat info;
    return lstat(socket.utf8_str(), &info) == 0;
}

// What the server's lock file says: the first lines are the process id, the data folder
// and, fourth, the port.
enum class PidFile
{
    // The three answers keep "may not look" apart from "is not there": unreadable is returned only
    // when opening the file is refused for lack of permission.
    ours,
    notOurs,
    unreadable
};

PidFile readPidFile(const wxString& dataDirectory, int port)
{
    if (dataDirectory.empty())
        return PidFile::notOurs;
    std::string text;
    {
        FILE* file = fopen((dataDirectory + "/postmaster.pid").utf8_str(), "re");
        if (!file)
            return errno == EACCES ? PidFile::unreadable : PidFile::notOurs;
        char buffer[1024];
        const size_t n = fread(buffer, 1, sizeof buffer, file);
        fclose(file);
        text.assign(buffer, n);
    }
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin <= text.size() && lines.size() < 4)
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    if (lines.size() < 4)
        return PidFile::notOurs;
    char* rest = nullptr;
    const long pid = strtol(lines[0].c_str(), &rest, 10);
    // The first line must be a number to its end. Zero and negative values are turned away before
    // the kill below, where they would address process groups instead of one process.
    if (pid <= 0 || *rest != '\0')
        return PidFile::notOurs;
    // A lock file left behind by a server that died names a process that is gone.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return PidFile::notOurs;
    if (strtol(lines[3].c_str(), nullptr, 10) != port)
        return PidFile::notOurs;
    // The server writes the folder it was started on; a folder named through a link
    // still names the same place.
    const wxString named = wxString::FromUTF8(lines[1].c_str());
    // Different spellings are settled by device and inode, which are equal when both paths lead to
    // the same folder. If either folder cannot be examined, the file does not count as ours.
    struct stat mine;
    struct stat its;
    if (named != dataDirectory &&
        (stat(dataDirectory.utf8_str(), &mine) != 0 || stat(named.utf8_str(), &its) != 0 ||
         mine.st_dev != its.st_dev || mine.st_ino != its.st_ino))
        return PidFile::notOurs;
    return PidFile::ours;
}
}

bool PostgresService::isRunning() const
{
    if (!socketFileExists(m_port))
        return false;
    // Both ours and unreadable count as running here; for unreadable, the socket file found above
    // is the only evidence.
    return readPidFile(m_dataDirectory, m_port) != PidFile::notOurs;
}

bool PostgresService::isPortTakenByOther() const
{
    // A port with a TCP listener but no socket file also counts as taken by another, since
    // isRunning requires the socket file.
    return portInUse(m_port) && !isRunning();
}

bool PostgresService::portInUse(int port)
{
    if (socketFileExists(port))
        return true;
    // Without a socket file, a real connection to the loopback address is tried and closed at
    // once. If no descriptor can be had, the port is reported as free.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

wxString PostgresService::lastServerLogError() const
{
    FILE* file = fopen((m_installationDirectory + "/server.log").utf8_str(), "re");
    if (!file)
        return wxString();
    // The reason is at the end: read the last 64 KiB at most.
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    // A log of 100000 bytes is read from offset 34464. The first line read may then be the tail of
    // a longer one, which does no harm to the search for the last message.
    const long from = size > 65536 ? size - 65536 : 0;
    fseek(file, from, SEEK_SET);
    std::string text(static_cast<size_t>(size - from), '\0');
    // Shrinks the text to what was really read, so that no zero bytes are left at its end.
    text.resize(fread(text.data(), 1, text.size(), file));
    fclose(file);
    // A PANIC is what stopped the server: the failures that follow it (a checkpoint that
    // could not be made, a restart refused) are its consequences, not the reason.
    wxString found;
    wxString panic;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        // At most one mark is taken per line, tried in this order, and the text is kept from the
        // mark on, without the prefix before it. Later lines overwrite earlier ones, so the last
        // match remains.
        for (const char* mark : {"FATAL:", "PANIC:", "ERROR:"})
        {
            const size_t at = line.find(mark);
            if (at != std::string::npos)
            {
                found = wxString::FromUTF8(line.substr(at).c_str());
                if (mark[0] == 'P')
                    panic = found;
                break;
            }
        }
        begin = end + 1;
    }
    return (panic.IsEmpty() ? found : panic).Trim();
}

wxString PostgresService::stoppedServerReason(int port)
{
    // Checked before the cast to 16 bits, which would otherwise turn 70000 into 4464 and look up
    // another port.
    if (port <= 0 || port >= 65536)
        return wxString();
    // Reads the registry again so that the answer fits the installations registered now; this
    // replaces the shared list for every user of it.
    load();
    const PostgresService service = getPostgresServiceByPort(static_cast<uint16_t>(port));
    if (service.m_version < 0 || service.isRunning())
        return wxString();
    return service.lastServerLogError();
}

bool PostgresService::control(const char* action, const char* failure, vnxAuthorize* authorize) const
{
    vnxSystemHelper helper(authorize);
    // The action goes to the tool with the installation folder. True means only that the tool
    // succeeded, so callers that need the server's state must ask isRunning afterwards. The wait
    // below blocks the calling thread, for a stop as well as a start.
    if (!helper.postgresCtl(action, m_installationDirectory))
    {
        logMessage("PostgresService", wxString(failure) + helper.m_error);
        return false;
    }
    // The tool reports that pg_ctl ran, not that the server is up: give it a moment
    // before callers look at isRunning.
    wxMilliSleep(1000);
    return true;
}

bool PostgresService::startService(vnxAuthorize* authorize) const
{
    // The message ends in a blank because control appends the tool's error text directly to it.
    return control("start", "Error: Start failed ", authorize);
}

bool PostgresService::stopService(vnxAuthorize* authorize) const
{
    return control("stop", "Error: Stop failed ", authorize);
}

bool PostgresService::restartService(vnxAuthorize* authorize) const
{
    return control("restart", "Error: Restart failed ", authorize);
}
