#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Hud/Channel/HudCommand.h"

class HudIpcServer;

// Runs the HUD program and owns the channel to it: a process-wide singleton with a thread
// of its own. The thread ends HUD processes left over from earlier runs, creates the
// channel (when that fails, for instance because another account took its names, no HUD
// program is started and the launcher tells the user why), has VelvaneHud4 started on
// the GUI thread, sends it the options, a ping
// labelled "Launch:" and the tag list, checks once per run of the program that it speaks
// protocol version 8, and then sleeps until the HUD program sends requests, which it
// decodes and dispatches in order. At the end it sends the shutdown command and destroys
// the channel.
//
// It is also the hub through which the rest of the program talks to the HUD: execute and
// signal forward to the server (and do nothing while there is none), and two reference
// tables give window updaters and HUD items the small ids under which the HUD program
// knows them; a freed id is reused by the next registration.
//
// The HUD program is VelvaneHud4 in the application folder (Options::getAppDirectory),
// started with an argument vector; it reads the channel suffix of the environment as
// this program does.
//
// Threads: startup and shutdown come from the thread that runs the table controller or
// from the GUI thread at exit; the channel operations, ids and Table Select from any
// thread. The reference tables have one recursive lock; the server pointer has a lock of
// its own that is never held while waiting for the HUD program.
class HudManager
{
public:
    enum type_e
    {
        WINDOW_UPDATER = 0,
        HUD_ITEM = 1,
    };

    static constexpr unsigned protocolVersion = 8;
    static constexpr const char* hudProcessName = "VelvaneHud4";

    // One hand tag as the HUD program shows it: its name and its image file name (in the
    // HUD program's "Tags/" folder).
    struct HandTag
    {
        wxString name;
        wxString image;
    };
    // The hand tags of a database. The tag manager installs it at start; until then there
    // are no tags. Returns the hook it replaces.
    using HandTagsFn = std::function<std::vector<HandTag>(const wxString& database)>;
    static HandTagsFn setHandTagsHook(HandTagsFn fn);

    // Creates the instance (and its thread) when none runs.
    static void startup();
    // Stops the thread, which sends the shutdown command and destroys the channel, and
    // deletes the instance; with `kill` the HUD processes are killed afterwards.
    static void shutdown(bool kill);
    // Kills the running HUD processes of this user and channel.
    static void kill_hud_processes();
    // The running instance, or null.
    static HudManager* inst();

    void execute(const HudCommand& command);
    void signal();
    // Whether the thread has created the command channel's server.
    bool hasServer();
    void process();
    void ping(const wxString& label);

    void profile_reset();
    void profile_log();

    unsigned refInc(type_e type, void* object);
    void refDec(type_e type, unsigned id);
    // The object registered under the id, or null for an id outside the table or free.
    void* lookup(type_e type, unsigned id);
    // Whether the id lies inside the table (an id beyond its end was never handed out).
    bool inBounds(type_e type, unsigned id);

    unsigned addTableSelect();
    void updateTableSelectHand(unsigned id, const Array<wxString>& texts);
    void deleteTableSelectHand(unsigned id);

    void sendOptionsToHud(bool signal);
    void sendDynamicOptionsToHud(bool signal);

    // For tests: forgets that the version check was made, as at program start.
    static void resetVersionCheckForTests();

    ~HudManager();
    HudManager(const HudManager&) = delete;
    HudManager& operator=(const HudManager&) = delete;

private:
    HudManager();

    void Entry();
    void launch();
    void cleanup();
    void thread_dispatch_request(const HudCommand& command);
    void checkVersion();
    // Sends through the server under the server lock; nothing while there is none.
    template <typename Fn>
    void withServer(Fn&& fn);

    struct RefEntry
    {
        void* object = nullptr;
        int32_t count = 0;
    };

    static std::mutex sm_lifecycle;
    static std::atomic<HudManager*> m_inst;
    static std::atomic<bool> sm_versionChecked;

    std::atomic<bool> m_run{true};
    std::mutex m_serverLock;
    std::unique_ptr<HudIpcServer> m_server;
    std::atomic<uint32_t> m_tableSelect{0};
    std::recursive_mutex m_refLock;
    std::vector<RefEntry> m_refs[2];
    std::thread m_thread;
};
