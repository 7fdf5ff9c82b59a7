/*
 * Copies a SQLite database that another program may be writing into a second file through SQLite's
 * backup interface. The caller runs waitQuiet first and take afterwards; take neither waits for
 * quiet nor looks at the earlier result. Time, sleeping and file times all come through m_clock,
 * so the wait can run on a simulated clock. A false from take comes with an error text, while
 * waitQuiet logs its own message.
 */
#include "Sites/Common/StoreSnapshot.h"

#include <chrono>
#include <thread>

#include <sqlite3.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Log.h"

// waitQuiet subtracts modified from now, so both must count wall-clock milliseconds since the
// epoch; a steady clock would not compare with file times.
StoreSnapshot::Clock StoreSnapshot::Clock::real()
{
    Clock clock;
    clock.now = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    clock.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    clock.modified = [](const wxString& path) -> int64_t {
        if (!wxFileName::FileExists(path))
            return -1;
        const wxDateTime when = wxFileName(path).GetModificationTime();
        return when.IsValid() ? static_cast<int64_t>(when.GetValue().GetValue()) : -1;
    };
    return clock;
}

StoreSnapshot::StoreSnapshot(const wxString& storePath, const wxString& copyPath, const wxString& component,
                             int giveUpMs, const wxString& waitMessage, Clock clock)
    : m_storePath(storePath)
    , m_copyPath(copyPath)
    , m_component(component)
    , m_giveUpMs(giveUpMs)
    , m_waitMessage(waitMessage)
    , m_clock(std::move(clock))
{
}

StoreSnapshot::~StoreSnapshot() = default;

int64_t StoreSnapshot::storeTime() const
{
    return m_clock.modified(m_storePath);
}

bool StoreSnapshot::waitQuiet()
{
    // A file written 300 ms before the check gives age 300 and another sleep; left alone it gives
    // about 800 next time, and the wait ends. A file time in the future gives a negative age and
    // keeps the loop going until the limit.
    const int64_t start = m_clock.now();
    int64_t age = 0;
    for (;;)
    {
        if (age >= 500)
            return true;
        m_clock.sleep(500);
        const int64_t now = m_clock.now();
        const int64_t modified = storeTime();
        // A store whose time cannot be read is not waited for.
        age = modified < 0 ? 500 : now - modified;
        // The limit is tested before the new age: with a limit of 2000 and exact sleeps, the
        // fourth round returns false even if the age has just reached 500.
        if (now - start >= m_giveUpMs)
        {
            logMessage(m_component, m_waitMessage);
            return false;
        }
    }
}

bool StoreSnapshot::removeCopy()
{
    if (!wxFileName::FileExists(m_copyPath))
        return true;
    return wxRemoveFile(m_copyPath);
}

bool StoreSnapshot::take(wxString& error)
{
    if (!removeCopy())
    {
        error = "Unable to remove " + m_copyPath;
        return false;
    }
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(m_storePath.utf8_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        error = "Unable to open " + m_storePath + ": " + wxString::FromUTF8(source ? sqlite3_errmsg(source) : "");
        // SQLite can hand back a connection even when opening fails, so it is closed here, after
        // its message has been read.
        sqlite3_close(source);
        return false;
    }
    // Calls on the source that meet a lock retry for up to 2000 ms before reporting busy.
    sqlite3_busy_timeout(source, 2000);
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(m_copyPath.utf8_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
    {
        error = "Unable to create " + m_copyPath;
        sqlite3_close(target);
        sqlite3_close(source);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    // -1 copies all remaining pages in one step, so SQLITE_DONE is the one result that means a
    // complete copy.
    int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    if (backup)
        sqlite3_backup_finish(backup);
    const wxString message = wxString::FromUTF8(sqlite3_errmsg(target));
    // The copy is a plain file of its own, whatever journal the client's store uses.
    if (rc == SQLITE_DONE)
        sqlite3_exec(target, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    sqlite3_close(target);
    sqlite3_close(source);
    if (rc != SQLITE_DONE)
    {
        error = "Unable to copy " + m_storePath + ": " + message;
        removeCopy();
        return false;
    }
    return true;
}
