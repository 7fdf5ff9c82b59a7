/*
 * Turns folder change signals into lists of file paths for import. A notification only raises the
 * watch's changed flag and calls the listener; the folder is listed later, on the thread that
 * calls getNewFiles, which reports the paths missing from the watch's known set.
 * getAutoImportFiles fills that set from the folder's present content, so calling it before the
 * first getNewFiles keeps old files from being reported as new. Watches are heap objects whose
 * addresses the file watcher holds, so each is removed there before it is deleted.
 */
#include "Core/DirectoryMonitor.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string_view>
#include <cstdint>
#include <utility>
#include <vector>

#include <wx/time.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/FileWatcher.h"

// The same value as the option's default, so a reader that comes before the constructor sees 24 as
// well.
int DirectoryMonitor::sm_ignoreOlderThan = 24;
int DirectoryMonitor::sm_lastId = 0;

namespace
{
// The most files a watch start imports, and the most it sorts; above that nothing is
// imported at the start (a folder that large is an archive, not a session).
constexpr int kAutoImportKeep = 100;
constexpr int kAutoImportLimit = 10000;

// The modification time in milliseconds since the epoch; the current time when the file
// cannot be examined.
int64_t modificationMs(const wxString& path)
{
    // Seconds and nanoseconds are joined into milliseconds: 5 s and 250000000 ns give 5250. The
    // fallback to the current time gives a file that vanished after the listing an age of 0, so it
    // passes the age limit.
    struct stat st;
    if (::stat(path.fn_str(), &st) == 0)
        return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return wxGetUTCTimeMillis().GetValue();
}

int hoursSince(int64_t timeMs, int64_t nowMs)
{
    // Both divisions drop the remainder: 119 minutes count as 1 hour. With a limit of 24 a file
    // aged 24 h 59 min is therefore still taken, and one aged 25 h is not.
    const int64_t minutes = (nowMs - timeMs) / 60000;
    return static_cast<int>(minutes / 60);
}

// The text after the last slash or backslash.
wxString fileName(const wxString& path)
{
    const size_t at = path.find_last_of("/\\");
    return at == wxString::npos ? path : path.Mid(at + 1);
}
}

size_t DirectoryMonitor::PathHash::operator()(const wxString& path) const
{
#if wxUSE_UNICODE_WCHAR
    // The view borrows the path's own characters and lives only for this call, so nothing is
    // allocated for a lookup.
    return std::hash<std::wstring_view>()(std::wstring_view(path.wx_str(), path.length()));
#else
    return std::hash<wxString>()(path);
#endif
}

DirectoryMonitor* DirectoryMonitor::inst()
{
    static DirectoryMonitor monitor;
    return &monitor;
}

DirectoryMonitor::DirectoryMonitor()
{
    // Made first, so that it outlives the monitor at exit.
    vnxFileWatcher::inst();
    sm_ignoreOlderThan = Options::getInteger("Import", "IgnoreOlderThan", 24);
    if (sm_ignoreOlderThan != 24)
        logMessage("DirectoryMonitor", wxString::Format("Ignore Older Than: %d", sm_ignoreOlderThan));
}

DirectoryMonitor::~DirectoryMonitor()
{
    wxMutexLocker lock(m_mutex);
    for (dir_info* watch : m_watches)
    {
        // The file watcher calls back with the watch's address, so it has to let go of the watch
        // before the delete.
        vnxFileWatcher::inst().remove(watch->stream);
        delete watch;
    }
    m_watches.release();
}

void DirectoryMonitor::init()
{
    vnxFileWatcher::inst().start();
}

void DirectoryMonitor::shutdown()
{
    vnxFileWatcher::inst().stop();
}

DirectoryMonitor::dir_info* DirectoryMonitor::find(int id) const
{
    for (dir_info* watch : m_watches)
        if (watch->id == id)
            return watch;
    return nullptr;
}

int DirectoryMonitor::monitorDirectory(const wxString& directory, bool subDirectories)
{
    wxMutexLocker lock(m_mutex);
    dir_info* watch = new dir_info;
    // Counts up before use, so ids start at 1 and a stopped watch's id is not handed out again.
    watch->id = ++sm_lastId;
    watch->directory = directory;
    watch->subDirectories = subDirectories;

    // The watch itself is the callback's context. The list holds pointers, so the address stays
    // the same when the list grows or shrinks.
    watch->stream = vnxFileWatcher::inst().add(directory, subDirectories, &event_stream_callback, watch);
    if (!watch->stream)
    {
        logMessage("DirectoryMonitor", "Unable to monitor directory: " + directory);
        delete watch;
        return -1;
    }
    // The first getNewFiles lists the folder.
    watch->changed.exchange(1);
    m_watches.add(watch);

    logMessage("DirectoryMonitor", "Monitoring directory: \"" + directory + "\" " +
                                       (subDirectories ? "with" : "without") + " sub directories");
    return watch->id;
}

void DirectoryMonitor::stopMonitoring(int id)
{
    wxMutexLocker lock(m_mutex);
    for (int i = 0; i < m_watches.getCount(); ++i)
    {
        dir_info* watch = m_watches[i];
        if (watch->id != id)
            continue;
        // No callback runs for the watch once this returns.
        vnxFileWatcher::inst().remove(watch->stream);
        delete watch;
        // Removing inside the loop is sound because the method returns at once and the shifted
        // positions are not visited.
        m_watches.removeAt(i);
        return;
    }
}

void DirectoryMonitor::addInclusion(int id, const wxString& pattern)
{
    wxMutexLocker lock(m_mutex);
    if (dir_info* watch = find(id))
        watch->inclusions.add(pattern);
}

void DirectoryMonitor::addExclusion(int id, const wxString& pattern)
{
    wxMutexLocker lock(m_mutex);
    if (dir_info* watch = find(id))
        watch->exclusions.add(pattern);
}

void DirectoryMonitor::setDebug(int id, bool debug)
{
    wxMutexLocker lock(m_mutex);
    if (dir_info* watch = find(id))
        watch->debug.store(debug);
}

Array<wxString> DirectoryMonitor::listFiles(const dir_info* watch)
{
    return watch->subDirectories ? wxDirFilesRecursive(watch->directory, wxString())
                                 : wxDirFiles(watch->directory, wxString());
}

Array<wxString> DirectoryMonitor::getAllFiles(int id, bool filter)
{
    wxMutexLocker lock(m_mutex);
    const dir_info* watch = find(id);
    if (!watch)
        return Array<wxString>();
    Array<wxString> files = listFiles(watch);
    if (!filter)
        return files;
    Array<wxString> accepted;
    for (const wxString& path : files)
        if (includeFile(path, watch))
            accepted.add(path);
    return accepted;
}

Array<wxString> DirectoryMonitor::getAutoImportFiles(int id, int* skipped)
{
    wxMutexLocker lock(m_mutex);
    dir_info* watch = find(id);
    if (!watch)
        return Array<wxString>();
    int dropped = 0;

    Array<wxString> accepted;
    for (const wxString& path : listFiles(watch))
        if (includeFile(path, watch))
            accepted.add(path);

    // Everything in the folder now is known: only files that appear later are new.
    watch->knownFiles = accepted;
    // The known list grows in getNewFiles, while accepted is still read below by position.
    watch->knownFiles.makePrivate();
    watch->knownSet.clear();
    watch->knownSet.reserve(static_cast<size_t>(accepted.getCount()));
    for (const wxString& path : accepted)
        watch->knownSet.insert(path);

    // Taken once, so that all files are measured against the same moment.
    const int64_t now = wxGetUTCTimeMillis().GetValue();
    // Modification time and position in accepted. Each time is read once, before sorting, so a
    // file written meanwhile cannot upset the order.
    std::vector<std::pair<int64_t, int>> recent;
    recent.reserve(static_cast<size_t>(accepted.getCount()));
    for (int i = 0; i < accepted.getCount(); ++i)
    {
        const int64_t modified = modificationMs(accepted[i]);
        if (hoursSince(modified, now) > sm_ignoreOlderThan)
            ++dropped;
        else
            recent.emplace_back(modified, i);
    }

    const int count = static_cast<int>(recent.size());
    Array<wxString> result;
    if (count > kAutoImportLimit)
    {
        logMessage("DirectoryMonitor", wxString::Format("Warning: getAutoImportFiles found %i files for import", count));
        // Adds to the caller's count, which must hold a value beforehand. With 10001 recent files
        // and 5 old ones it grows by 10006.
        if (skipped)
            *skipped += dropped + count;
        return result;
    }
    // With 250 recent files and 30 old ones, the 100 newest are returned, newest first, and 180
    // count as skipped. Up to 100 files skip the sort and keep the listing order.
    if (count > kAutoImportKeep)
    {
        std::sort(recent.begin(), recent.end(),
                  [](const std::pair<int64_t, int>& a, const std::pair<int64_t, int>& b) { return a.first > b.first; });
        dropped += count - kAutoImportKeep;
        recent.resize(kAutoImportKeep);
    }
    if (!recent.empty())
        result.allocate(0, static_cast<int>(recent.size()));
    for (const auto& entry : recent)
        result.add(accepted[entry.second]);
    if (skipped)
        *skipped += dropped;
    return result;
}

Array<wxString> DirectoryMonitor::getNewFiles(int id)
{
    wxMutexLocker lock(m_mutex);
    dir_info* watch = find(id);
    if (!watch)
        return Array<wxString>();
    // Repeated polling of a quiet folder costs one flag test instead of a listing.
    if (watch->changed.load() == 0)
        return Array<wxString>();
    // Cleared before the listing: a change during the listing is seen by the next call.
    watch->changed.exchange(0);

    Array<wxString> result;
    for (const wxString& path : listFiles(watch))
    {
        // The insert both tests and records: second is false for a path already known. Paths are
        // not dropped when files disappear, so a file deleted and created again under the same
        // name is not reported again.
        if (!watch->knownSet.insert(path).second)
            continue;
        // Remembered whether or not the watch takes it.
        watch->knownFiles.add(path);
        // The same rule as at the start of a watch: a file the start would take is taken
        // here too ("Table.TXT" with the inclusion "*.txt").
        if (!includeFile(path, watch))
            continue;
        result.add(path);
    }
    if (watch->debug.load())
        logMessage("DirectoryMontior", wxString::Format("getNewFiles: [%i] Returned %i files: %s", watch->id,
                                                         result.getCount(), watch->directory));
    return result;
}

bool DirectoryMonitor::includeFile(const wxString& path, const dir_info* watch)
{
    // Name and patterns are both lowered, and the folder part is cut off, so a pattern containing
    // a slash matches nothing.
    const wxString name = fileName(path).Lower();
    // Exclusions are tried first and win: with the inclusion "*.txt" and the exclusion
    // "*summary*", "Summary1.TXT" is refused.
    for (const wxString& pattern : watch->exclusions)
        if (name.Matches(pattern.Lower()))
            return false;
    if (watch->inclusions.isEmpty())
        return true;
    for (const wxString& pattern : watch->inclusions)
        if (name.Matches(pattern.Lower()))
            return true;
    return false;
}

int DirectoryMonitor::getHoursOld(const wxString& path)
{
    return hoursSince(modificationMs(path), wxGetUTCTimeMillis().GetValue());
}

// Compares each pair once and stops at the first conflict, returning the later duplicate or the
// nested folder. Pairs are taken by their first member, so the result need not be the lowest bad
// position: in A, B, B/x, A/y it is 3. A caller that wants all conflicts has to remove the entry
// and ask again.
int DirectoryMonitor::findInvalidDirs(Array<wxString>& dirs)
{
    const wxString& separator = vnxPathSeparator;
    const int count = dirs.getCount();
    for (int i = 0; i < count; ++i)
    {
        for (int j = i + 1; j < count; ++j)
        {
            wxString a = dirs[i];
            wxString b = dirs[j];
            // The closing separator makes the prefix test work on whole folder names: "/hh/a" and
            // "/hh/ab" become "/hh/a/" and "/hh/ab/", and neither starts with the other.
            if (!a.EndsWith(separator))
                a += separator;
            if (!b.EndsWith(separator))
                b += separator;
            if (a == b)
            {
                logMessage("vnDirList::validate", wxString::Format("Duplicate dir:%s", dirs[j]));
                return j;
            }
            if (b.StartsWith(a))
            {
                logMessage("vnDirList::validate",
                           wxString::Format("Invalid dir:%s conflicts with %s", dirs[i], dirs[j]));
                return j;
            }
            // The earlier entry is the nested one here: "/hh/sub" followed by "/hh" gives 0.
            if (a.StartsWith(b))
            {
                logMessage("vnDirList::validate",
                           wxString::Format("Invalid dir:%s conflicts with %s", dirs[j], dirs[i]));
                return i;
            }
        }
    }
    return -1;
}

namespace
{
// Held while the listener runs, so once setChangeListener returns, the replaced listener is no
// longer running. A listener must not call setChangeListener itself, as this mutex is not
// recursive.
std::mutex g_listenerLock;
DirectoryMonitor::ChangeListener g_listener;
}

DirectoryMonitor::ChangeListener DirectoryMonitor::setChangeListener(ChangeListener listener)
{
    std::lock_guard<std::mutex> guard(g_listenerLock);
    std::swap(g_listener, listener);
    return listener;
}

// Works without m_mutex, which stopMonitoring holds while it waits for the file watcher to let go
// of the watch. The fields read here are atomic or set before the watch is registered.
void DirectoryMonitor::event_stream_callback(void* context)
{
    dir_info* watch = static_cast<dir_info*>(context);
    // Set before the listener is told, so a worker it wakes finds the flag raised when it calls
    // getNewFiles.
    watch->changed.exchange(1);
    {
        std::lock_guard<std::mutex> guard(g_listenerLock);
        if (g_listener)
            g_listener();
    }
    if (watch->debug.load())
        logMessage("DirectoryMontior", wxString::Format("eventStreamCallback: changed: %s", watch->directory));
}
