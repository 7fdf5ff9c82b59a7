#pragma once

#include <functional>
#include <mutex>

#include <wx/string.h>

class StatManager;

// The host of the add-on apps as the rest of the program sees it. Long database work
// (the schema update) asks the running apps to pause: busy periods nest, the first one
// sends "sleep_begin" to every app and the end of the last one "sleep_end".
//
// The apps themselves live in the add-on host above this layer; it installs the send
// hook when it starts. Until then a message is only logged.
class vnApiAppManager
{
public:
    // Delivers one message to every running app.
    using SendFn = std::function<void(const wxString& message)>;

    // The single manager, made on first use.
    static vnApiAppManager* inst();

    vnApiAppManager(const vnApiAppManager&) = delete;
    vnApiAppManager& operator=(const vnApiAppManager&) = delete;

    // One more busy period; the first sends "sleep_begin".
    void sleepBegin();
    // One busy period less; when none is left, sends "sleep_end". An end without a
    // begin is ignored.
    void sleepEnd();
    // The number of busy periods open now.
    int sleepCount();
    // Whether a busy period is open (apps' requests are refused meanwhile).
    bool isSleeping() { return sleepCount() > 0; }

    // A restore replaces databases under the apps: "database_restore_begin" and a busy
    // period when it starts; the end of that period and "database_restore_complete"
    // when it ends or is abandoned.
    void databaseRestoreBegin();
    void databaseRestoreComplete();

    // Tells every running app that the statistic definitions were saved changed
    // ("stats_changed"), so that each reloads the definitions it shows.
    void statsChanged();

    // Installs the delivery to the apps and returns the one it replaces (empty for the
    // default, which logs).
    SendFn setSendHook(SendFn fn);

    // Whether an app of exactly this name is installed ("Ignition Hand Grabber"). The
    // add-on host installs its answer when it starts; until then no app is installed.
    using HasAppFn = std::function<bool(const wxString& name)>;
    bool hasApp(const wxString& name);
    // Installs the answer and returns the one it replaces (empty for the default).
    HasAppFn setHasAppHook(HasAppFn fn);

    // The catalogue of the statistics that installed apps define; null until the add-on
    // host installs it (no app is installed then).
    StatManager* statManager();
    void setStatManager(StatManager* catalogue);
    // The recursive lock that every use of that catalogue holds (reloads, registrations,
    // lookups and queries of the apps).
    std::recursive_mutex* statManagerCriticalSection() { return &m_statManagerLock; }

private:
    vnApiAppManager() = default;

    void send(const wxString& message);

    std::mutex m_lock;
    int m_sleepCount = 0;
    SendFn m_send;
    HasAppFn m_hasApp;
    StatManager* m_statManager = nullptr;
    std::recursive_mutex m_statManagerLock;
};
