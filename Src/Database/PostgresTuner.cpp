/*
 * Tuning and reverting share one shape: find the local service by port, stop it, replace its
 * configuration file, start it again. Tuning first copies the file to its backups, loads it into
 * m_lines, and edits those lines in memory through tuneConfig and modifyConfig; the disk is
 * written after the service has stopped. If the server then refuses to start, the copy at
 * m_backupPath goes back and starting is tried again for some minutes. Both runs work through the
 * members m_configPath, m_lines and m_error, so their steps depend on the order in which tune and
 * revert call them.
 */
#include "Database/PostgresTuner.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresService.h"

namespace
{
const char* const kComponent = "PostgresTuner";

// Guards g_sleep, which setSleep may replace while another thread is in tunerSleep.
std::mutex g_sleepLock;
PostgresTuner::SleepFn g_sleep;

void tunerSleep(int milliseconds)
{
    PostgresTuner::SleepFn fn;
    {
        // The function is copied under the lock and called after it is released, so a wait of many
        // seconds does not block setSleep.
        std::lock_guard<std::mutex> lock(g_sleepLock);
        fn = g_sleep;
    }
    if (fn)
        fn(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Repeats the write until every byte is taken, since one call may accept fewer than it was given:
// of 10000 bytes a first call may take 4096, and the next then asks for the remaining 5904. Empty
// input succeeds without a call.
bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that interrupts the call before anything was written is no failure; the same
        // range is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, because a loop that makes no progress would not end.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file's content through a temporary file beside it that is renamed over
// it, so a failed write never leaves the server a half-written configuration. The new
// file keeps the old one's owner and permissions: the server's account must still be
// able to read it.
bool replaceFile(const wxString& path, const std::string& bytes)
{
    const std::string target(path.utf8_str().data());
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    const std::string temporary = target + ".vntmp";
    // Mode 0600 keeps the content private until the old permissions are applied below, and O_TRUNC
    // discards what an interrupted earlier run may have left under this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    if (ok && hadOld)
    {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        {
            // Not ours to give away (not root): the file stays ours, as the old one was.
        }
        // Follows the change of owner, which can clear the set-id bits. The mask drops the file
        // type from st_mode: 0100640 becomes 0640.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    // The call stands before "&& ok" so that it runs after an earlier failure as well; the same
    // order below makes sure the descriptor is closed. Syncing before the rename puts the data on
    // disk before the name points to it.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

// Puts a backup back in place of the configuration file.
bool restoreFile(const wxString& backup, const wxString& path)
{
    if (!wxFileExists(backup))
        return false;
    // Read as raw bytes, so the backup returns unchanged, with its own encoding and line ends.
    wxMemoryBuffer bytes = wxReadFileMB(backup);
    return replaceFile(path, std::string(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen()));
}

wxString trimmed(const wxString& text)
{
    wxString out = text;
    out.Trim(true).Trim(false);
    return out;
}
} // namespace

PostgresTuner PostgresTuner::m_inst;
const char* const PostgresTuner::signature = "Velvane 4.18.14";

PostgresTuner::SleepFn PostgresTuner::setSleep(SleepFn fn)
{
    std::lock_guard<std::mutex> lock(g_sleepLock);
    std::swap(fn, g_sleep);
    return fn;
}

wxString PostgresTuner::originalPath(int port)
{
    return Options::getUserDirectory() + "/" + wxString::Format("postgresql.conf.%d.vnoriginal", port);
}

void PostgresTuner::setError(const wxString& text)
{
    m_error = text;
    logMessage(kComponent, "Error: " + text);
}

// Splits the file into m_lines. Empty text counts as failure, so an empty configuration is
// refused. A final line feed adds no empty item: "a\nb\n" gives two lines, because the loop ends
// when start reaches the length.
bool PostgresTuner::readConfig()
{
    m_lines.release();
    const wxString text = wxReadFile(m_configPath);
    if (text.empty())
        return false;
    size_t start = 0;
    while (start < text.length())
    {
        const size_t feed = text.find('\n', start);
        wxString line = text.substr(start, feed == wxString::npos ? wxString::npos : feed - start);
        line.Replace("\r", "");
        m_lines.add(line);
        if (feed == wxString::npos)
            break;
        start = feed + 1;
    }
    return true;
}

// Ends every line with a line feed, so a last line that had none gains one, and carriage returns
// dropped by readConfig do not come back.
bool PostgresTuner::writeConfig()
{
    std::string bytes;
    for (const wxString& line : m_lines)
    {
        bytes += line.utf8_str().data();
        bytes += '\n';
    }
    return replaceFile(m_configPath, bytes);
}

// Sets the key on every line that starts with it, active or commented out, and appends a line if
// none was usable. The space after the key is part of the match, so a longer key with the same
// beginning is left alone. With value 2GB, "#max_wal_size = 1GB # note" becomes "max_wal_size =
// 2GB # note" under a line telling of the change.
void PostgresTuner::modifyConfig(const wxString& key, const wxString& value)
{
    bool set = false;
    const wxString active = key + " ";
    const wxString commented = "#" + key + " ";
    for (int i = 0; i < m_lines.getCount(); ++i)
    {
        const wxString line = m_lines[i];
        if (!line.StartsWith(active) && !line.StartsWith(commented))
            continue;
        const bool isCommented = line.StartsWith("#");
        wxString working = isCommented ? line.Mid(1) : line;

        const int equals = working.Find('=');
        wxString old = equals == wxNOT_FOUND ? wxString() : working.Mid(equals + 1);
        const int hash = old.Find('#');
        if (hash != wxNOT_FOUND)
            old = old.Left(hash);
        old = trimmed(old);
        // Without an equals sign or a value there is nothing to replace, so prose comments that
        // begin with the key stay as they are.
        if (old.empty())
            continue;
        // An active line with the wanted value is left alone, so tuning twice does not pile up
        // notes. A commented one still goes on, since it has to be made active.
        if (!isCommented && old == value)
        {
            set = true;
            continue;
        }

        logMessage(kComponent, "Changing '" + key + "' from '" + old + "' to '" + value + "'");
        // The value is looked for after the equals sign, so a key that happens to contain
        // the old value keeps its name.
        const size_t at = working.find(old, static_cast<size_t>(equals + 1));
        working = working.Left(at) + value + working.Mid(at + old.length());
        m_lines[i] = working;
        // The note takes index i and pushes the changed line to i + 1; the extra increment below
        // keeps the loop from examining that line again.
        m_lines.insert("# Modified '" + key + "' from '" + old + "' to '" + value + "' by " + signature, i);
        ++i;
        set = true;
    }
    if (!set)
    {
        logMessage(kComponent, "Adding '" + key + "' = '" + value + "'");
        m_lines.add(key + " = " + value + " # Added by " + signature);
    }
}

bool PostgresTuner::tuneConfigLegacy(int, bool is64Bit)
{
    logMessage(kComponent, wxString::Format("Legacy: %.1fGB RAM / %s", 0.0, is64Bit ? "64bit" : "32bit"));
    setError(wxString::Format("Detected %.1fGB of memory.  Aborting.", 0.0));
    return false;
}

bool PostgresTuner::tuneConfig(int version, bool is64Bit)
{
    // The major version sits above bit 16 and the minor above bit 8: 9.6 is 591360 and falls below
    // 655360, which is 10. The legacy path ends in an error, so such a server is not stopped or
    // changed.
    if (version < (10 << 16))
        return tuneConfigLegacy(version, is64Bit);
    logMessage(kComponent, wxString::Format("%.1fGB RAM", 0.0));
    // wal_level "minimal" and max_wal_senders "0" belong together: PostgreSQL refuses to start
    // with minimal logging while senders are allowed.
    static const char* const settings[][2] = {
        {"max_connections", "20"},  {"checkpoint_completion_target", "0.9"},
        {"default_statistics_target", "100"}, {"random_page_cost", "1.1"},
        {"huge_pages", "off"},      {"min_wal_size", "100MB"},
        {"max_wal_size", "2GB"},    {"wal_level", "minimal"},
        {"max_wal_senders", "0"},
    };
    for (const auto& setting : settings)
        modifyConfig(setting[0], setting[1]);
    return true;
}

bool PostgresTuner::tune(int port)
{
    m_error.clear();
    const int index = PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port));
    if (index < 0 || index >= PostgresService::getPostgresServiceCount())
    {
        setError(wxString::Format("No local Postgres server found installed on port %d.", port));
        return false;
    }
    logMessage(kComponent, wxString::Format("Tuning local postgres server on port %d", port));
    const PostgresService service = PostgresService::getPostgresService(index);
    if (service.m_version < ((8 << 16) | (3 << 8)))
    {
        setError("Postgres version is too old.");
        return false;
    }

    m_configPath = service.m_dataDirectory + "/postgresql.conf";
    if (!wxFileExists(m_configPath))
    {
        setError("Unable to locate configuration file at " + m_configPath);
        return false;
    }
    const wxString original = originalPath(port);
    // Copied only while no original exists; otherwise a second tuning would store an already tuned
    // file as the one to revert to.
    if (!wxFileExists(original) && !vnCopyFile(m_configPath, original, true))
    {
        setError("Unable to backup the original configuration file.");
        return false;
    }
    m_backupPath = Options::getUserTempDirectory() + "/postgresql.conf.vnbackup";
    if (!vnCopyFile(m_configPath, m_backupPath, true))
    {
        setError("Unable to backup the current configuration file.");
        return false;
    }
    if (!readConfig())
    {
        setError("Unable to read the current configuration file.");
        return false;
    }
    // The error text is already set here. Up to this point the running server and its
    // configuration file are untouched.
    if (!tuneConfig(service.m_version, service.m_is64Bit))
        return false;

    logMessage(kComponent, "Stopping the postgres service");
    if (!service.stopService(nullptr))
    {
        setError("Failed to stop the postgres service.");
        return false;
    }
    const wxDateTime today = wxDateTime::Now();
    // wxDateTime counts months from 0, hence the + 1: January is written as 01.
    const wxString dated = service.m_dataDirectory + "/" +
                           wxString::Format("postgresql.conf.%04d%02d%02d.vnbackup", today.GetYear(),
                                            static_cast<int>(today.GetMonth()) + 1, today.GetDay());
    if (!vnCopyFile(m_configPath, dated, true))
    {
        setError("Unable to write the backup configuration file.");
        return false;
    }
    if (!writeConfig())
    {
        setError("Unable to write the new configuration file.");
        return false;
    }

    logMessage(kComponent, "Starting the postgres service");
    if (service.startService(nullptr))
    {
        logMessage(kComponent, "Tuning complete");
        return true;
    }

    logMessage(kComponent, "Reverting to the previous configuration");
    restoreFile(m_backupPath, m_configPath);
    logMessage(kComponent, "Attempting to start PostgreSQL service with old configuration...");
    // Eleven attempts with ten waits of 30 seconds between them give the server about five
    // minutes. The check for the last attempt comes before the wait, so giving up is not delayed.
    for (int attempt = 1; attempt <= 11; ++attempt)
    {
        if (service.startService(nullptr))
            break;
        if (attempt == 11)
        {
            logMessage(kComponent, "Startup failed.  Aborting.");
            break;
        }
        logMessage(kComponent, "Startup failed.  Waiting 30 seconds, then trying again...");
        tunerSleep(30000);
    }
    // Reached even when the old configuration starts, because the tuned one did not take effect.
    setError("Automatic tuning failed.");
    return false;
}

bool PostgresTuner::revert(int port)
{
    m_error.clear();
    const int index = PostgresService::getPostgresServiceIdxByPort(static_cast<uint16_t>(port));
    if (index < 0 || index >= PostgresService::getPostgresServiceCount())
    {
        setError(wxString::Format("No local Postgres server found installed on port %d.", port));
        return false;
    }
    logMessage(kComponent, wxString::Format("Reverting configuration of local postgres server on port %d", port));
    const PostgresService service = PostgresService::getPostgresService(index);

    m_configPath = service.m_dataDirectory + "/postgresql.conf";
    if (!wxFileExists(m_configPath))
    {
        setError("Unable to locate configuration file at " + m_configPath);
        return false;
    }
    const wxString original = originalPath(port);
    // Checked before the service is stopped, so a port that was never tuned does not lose its
    // running server.
    if (!wxFileExists(original))
    {
        setError("Original configuration file not found: " + original);
        return false;
    }
    logMessage(kComponent, "Stopping the postgres service");
    if (!service.stopService(nullptr))
    {
        setError("Failed to stop the postgres service.");
        return false;
    }
    logMessage(kComponent, "Reverting to the original configuration file");
    // The original is copied, not moved, so it stays available for another revert.
    if (!restoreFile(original, m_configPath))
    {
        setError("Unable to copy the original configuration file.");
        return false;
    }
    logMessage(kComponent, "Starting the postgres service");
    if (!service.startService(nullptr))
    {
        setError("Unable to start the postgres service.");
        return false;
    }
    logMessage(kComponent, "Reversion Complete");
    return true;
}
