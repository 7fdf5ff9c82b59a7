#include "Core/Platform/FileWatcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Core/Log.h"

namespace
{
// Changes that make a folder's listing differ. Growth of a file that stays open is not
// among them: the importers follow known files themselves.
constexpr uint32_t kEventMask = IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_ONLYDIR;

struct Watch
{
    bool subFolders = false;
    vnxFileWatcher::Callback callback = nullptr;
    void* context = nullptr;
    // The kernel watches this watch uses.
    std::set<int> descriptors;
};

// One kernel watch (one folder). Watches of the same folder share it: the kernel gives
// one descriptor per folder and instance.
struct Folder
{
    std::string path;
    std::set<int> users;
};
}

struct vnxFileWatcher::State
{
    // Guards everything below but the thread object; held while callbacks run.
    mutable std::mutex lock;
    // Serialises start() and stop().
    std::mutex lifecycle;
    int inotifyFd = -1;
    int wakeFd = -1;
    std::thread reader;
    bool running = false;
    bool stopping = false;
    int lastHandle = 0;
    std::map<int, Watch> watches;
    std::unordered_map<int, Folder> folders;

    // Adds one folder to the watch and gives its descriptor; -1 when the kernel refuses.
    int addFolder(int handle, Watch& watch, const std::string& path);
    // Adds every folder below `path` (whose descriptor is in `visited`) to the watch.
    // A folder met twice (a link back up the tree) is not entered again.
    void addTree(int handle, Watch& watch, const std::string& path, std::set<int>& visited);
    void dropDescriptor(int handle, Watch& watch, int wd);
    void forgetFolder(int wd);
    void run();
    void process(const char* buffer, ssize_t length, std::set<int>& touched);
};

vnxFileWatcher& vnxFileWatcher::inst()
{
    static vnxFileWatcher watcher;
    return watcher;
}

vnxFileWatcher::vnxFileWatcher()
    : m_state(new State)
{
    m_state->inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_state->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_state->inotifyFd < 0)
        logMessage("FileWatcher", wxString::Format("Unable to start file notifications: %s", std::strerror(errno)));
}

vnxFileWatcher::~vnxFileWatcher()
{
    stop();
    if (m_state->inotifyFd >= 0)
        ::close(m_state->inotifyFd);
    if (m_state->wakeFd >= 0)
        ::close(m_state->wakeFd);
    delete m_state;
}

void vnxFileWatcher::start()
{
    std::lock_guard<std::mutex> life(m_state->lifecycle);
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (m_state->running || m_state->inotifyFd < 0 || m_state->wakeFd < 0)
            return;
        m_state->running = true;
        m_state->stopping = false;
    }
    m_state->reader = std::thread([state = m_state] { state->run(); });
}

void vnxFileWatcher::stop()
{
    std::lock_guard<std::mutex> life(m_state->lifecycle);
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (!m_state->running)
            return;
        m_state->stopping = true;
    }
    const uint64_t one = 1;
    while (::write(m_state->wakeFd, &one, sizeof one) < 0 && errno == EINTR)
    {
    }
    if (m_state->reader.joinable())
        m_state->reader.join();
    uint64_t drained = 0;
    while (::read(m_state->wakeFd, &drained, sizeof drained) < 0 && errno == EINTR)
    {
    }
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->running = false;
    m_state->stopping = false;
}

bool vnxFileWatcher::isRunning() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->running;
}

int vnxFileWatcher::add(const wxString& folder, bool subFolders, Callback callback, void* context)
{
    if (m_state->inotifyFd < 0 || folder.empty())
        return 0;
    const std::string path(folder.utf8_str());
    int handle = 0;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        handle = ++m_state->lastHandle;
        Watch& watch = m_state->watches[handle];
        watch.subFolders = subFolders;
        watch.callback = callback;
        watch.context = context;
        const int wd = m_state->addFolder(handle, watch, path);
        if (wd < 0)
        {
            m_state->watches.erase(handle);
            return 0;
        }
        if (subFolders)
        {
            std::set<int> visited{wd};
            m_state->addTree(handle, watch, path, visited);
        }
    }
    start();
    return handle;
}

void vnxFileWatcher::remove(int handle)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    auto it = m_state->watches.find(handle);
    if (it == m_state->watches.end())
        return;
    const std::set<int> descriptors = it->second.descriptors;
    for (int wd : descriptors)
        m_state->dropDescriptor(handle, it->second, wd);
    m_state->watches.erase(it);
}

int vnxFileWatcher::folderCount(int handle) const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    auto it = m_state->watches.find(handle);
    return it == m_state->watches.end() ? 0 : static_cast<int>(it->second.descriptors.size());
}

int vnxFileWatcher::State::addFolder(int handle, Watch& watch, const std::string& path)
{
    const int wd = ::inotify_add_watch(inotifyFd, path.c_str(), kEventMask);
    if (wd < 0)
        return -1;
    Folder& folder = folders[wd];
    // A folder moved within the tree keeps its descriptor; remember where it is now.
    folder.path = path;
    folder.users.insert(handle);
    watch.descriptors.insert(wd);
    return wd;
}

void vnxFileWatcher::State::addTree(int handle, Watch& watch, const std::string& path, std::set<int>& visited)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return;
    std::vector<std::string> children;
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        std::string child = path;
        if (child.empty() || child.back() != '/')
            child += '/';
        child += name;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            struct stat st;
            isFolder = ::stat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder)
            children.push_back(std::move(child));
    }
    ::closedir(dir);
    for (const std::string& child : children)
    {
        const int wd = addFolder(handle, watch, child);
        if (wd < 0)
        {
            // Vanished in the meantime, or the kernel's watch limit is reached: the folder
            // is still listed, only its changes go unnoticed until the watch's next change.
            if (errno != ENOENT && errno != ENOTDIR)
                logMessage("FileWatcher", wxString::Format("Unable to watch folder: %s (%s)",
                                                           wxString::FromUTF8(child.c_str()), std::strerror(errno)));
            continue;
        }
        if (visited.insert(wd).second)
            addTree(handle, watch, child, visited);
    }
}

void vnxFileWatcher::State::dropDescriptor(int handle, Watch& watch, int wd)
{
    watch.descriptors.erase(wd);
    auto it = folders.find(wd);
    if (it == folders.end())
        return;
    it->second.users.erase(handle);
    if (it->second.users.empty())
    {
        ::inotify_rm_watch(inotifyFd, wd);
        folders.erase(it);
    }
}

void vnxFileWatcher::State::forgetFolder(int wd)
{
    auto it = folders.find(wd);
    if (it == folders.end())
        return;
    for (int handle : it->second.users)
    {
        auto w = watches.find(handle);
        if (w != watches.end())
            w->second.descriptors.erase(wd);
    }
    folders.erase(it);
}

void vnxFileWatcher::State::process(const char* buffer, ssize_t length, std::set<int>& touched)
{
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;)
    {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        const char* name = buffer + at + sizeof(inotify_event);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);

        if (event.mask & IN_Q_OVERFLOW)
        {
            // Events were lost: every watch may have changed.
            for (const auto& entry : watches)
                touched.insert(entry.first);
            continue;
        }
        auto it = folders.find(event.wd);
        if (it == folders.end())
            continue;
        for (int handle : it->second.users)
            touched.insert(handle);
        if (event.mask & IN_IGNORED)
        {
            // The folder was deleted (or its file system unmounted): the kernel dropped
            // the watch.
            forgetFolder(event.wd);
            continue;
        }
        if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO)) && event.len > 0)
        {
            std::string child = it->second.path;
            if (child.empty() || child.back() != '/')
                child += '/';
            child += name;
            // Copy: adding folders may rehash the folder table.
            const std::set<int> users = it->second.users;
            for (int handle : users)
            {
                auto w = watches.find(handle);
                if (w == watches.end() || !w->second.subFolders)
                    continue;
                // A folder moved in may bring folders of its own, or come from elsewhere
                // in the tree: its descendants are entered again for their new paths.
                const int wd = addFolder(handle, w->second, child);
                if (wd < 0)
                    continue;
                std::set<int> visited{wd};
                addTree(handle, w->second, child, visited);
            }
        }
    }
}

void vnxFileWatcher::State::run()
{
    _vnThreadInitialize("FileWatcher");
    // Large enough for many events at once; aligned for the event records.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;)
    {
        pollfd fds[2] = {{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            logMessage("FileWatcher", wxString::Format("Error: poll failed: %s", std::strerror(errno)));
            break;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopping)
                break;
        }
        if (!(fds[0].revents & POLLIN))
            continue;

        std::set<int> touched;
        std::lock_guard<std::mutex> guard(lock);
        for (;;)
        {
            const ssize_t length = ::read(inotifyFd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            process(buffer, length, touched);
        }
        for (int handle : touched)
        {
            auto w = watches.find(handle);
            if (w != watches.end() && w->second.callback)
                w->second.callback(w->second.context);
        }
    }
    _vnThreadShutdown("FileWatcher");
}
