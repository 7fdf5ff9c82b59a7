/*
 * Turns calls into short text messages for one replaceable send hook, and counts nested busy
 * periods so that only the outermost begin and end are announced. One mutex guards the count, both
 * hooks and the catalogue pointer; it is released before a hook is called.
 */
#include "Core/ApiAppManager.h"

#include "Core/Log.h"

vnApiAppManager* vnApiAppManager::inst()
{
    static vnApiAppManager instance;
    return &instance;
}

void vnApiAppManager::sleepBegin()
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        first = m_sleepCount++ == 0;
    }
    if (first)
        send("sleep_begin");
}

void vnApiAppManager::sleepEnd()
{
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Without this return an unmatched end would leave the count at -1, and the next begin
        // would raise it to 0 without sending its message.
        if (m_sleepCount == 0)
            return;
        last = --m_sleepCount == 0;
    }
    if (last)
        send("sleep_end");
}

void vnApiAppManager::databaseRestoreBegin()
{
    // Sent before the busy period opens, as its counterpart is sent after it closes, so the
    // restore messages enclose the sleep messages.
    send("database_restore_begin");
    sleepBegin();
}

void vnApiAppManager::databaseRestoreComplete()
{
    sleepEnd();
    send("database_restore_complete");
}

int vnApiAppManager::sleepCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sleepCount;
}

void vnApiAppManager::statsChanged()
{
    send("stats_changed");
}

vnApiAppManager::SendFn vnApiAppManager::setSendHook(SendFn fn)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // After the swap the parameter holds the previous hook, ready to be returned.
    std::swap(fn, m_send);
    return fn;
}

StatManager* vnApiAppManager::statManager()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_statManager;
}

void vnApiAppManager::setStatManager(StatManager* catalogue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_statManager = catalogue;
}

void vnApiAppManager::send(const wxString& message)
{
    SendFn fn;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        fn = m_send;
    }
    // Sent outside the lock: an app host that answers by starting or ending a busy
    // period of its own must not deadlock.
    if (fn)
        fn(message);
    else
        logMessage("vnApiAppManager", "No add-on app host installed; \"" + message + "\" not sent");
}

bool vnApiAppManager::hasApp(const wxString& name)
{
    HasAppFn answer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Copied so that the answer runs unlocked and may call this manager again; the mutex is
        // not recursive.
        answer = m_hasApp;
    }
    return answer ? answer(name) : false;
}

vnApiAppManager::HasAppFn vnApiAppManager::setHasAppHook(HasAppFn fn)
{
    std::lock_guard<std::mutex> lock(m_lock);
    HasAppFn previous = std::move(m_hasApp);
    m_hasApp = std::move(fn);
    return previous;
}
