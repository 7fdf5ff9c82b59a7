/*
 * Runs the HUD program's lifetime on a thread of its own and gives other threads a way to send it
 * commands. The thread creates the channel, has the program launched, then waits for requests and
 * dispatches them until shutdown clears m_run and wakes it. Senders go through withServer, which
 * takes m_serverLock and does nothing while there is no server. The manager also keeps counted
 * tables that turn objects into small ids, under a lock of their own.
 */
#include "Hud/HudManager.h"

#include <signal.h>

#include <cerrno>
#include <string>
#include <system_error>

#include <wx/defs.h>

#include "Core/CoreHooks.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Database/ConnectionManager.h"
#include "Hud/Channel/vnxPipe.h"
#include "Core/Platform/vnxProcess.h"
#include "Hud/HudIpcServer.h"
#include "Hud/HudLauncher.h"
#include "Hud/HudRequests.h"

namespace
{
const char* const kComponent = "HudManager";
constexpr int maxHudProcesses = 256;
// How often the wait for the launcher looks whether the manager is being stopped.
constexpr unsigned launchPollMs = 50;

std::mutex g_hookLock;
HudManager::HandTagsFn g_handTags;

// Copies the hook under the lock and calls it outside, so it may take its time. Without a hook the
// result is an empty list.
std::vector<HudManager::HandTag> handTags(const wxString& database)
{
    HudManager::HandTagsFn fn;
    {
        std::lock_guard<std::mutex> guard(g_hookLock);
        fn = g_handTags;
    }
    return fn ? fn(database) : std::vector<HudManager::HandTag>();
}
}

std::mutex HudManager::sm_lifecycle;
std::atomic<HudManager*> HudManager::m_inst{nullptr};
// Belongs to the process, not to one manager, so a restarted HUD does not repeat the version
// message.
std::atomic<bool> HudManager::sm_versionChecked{false};

HudManager::HandTagsFn HudManager::setHandTagsHook(HandTagsFn fn)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    std::swap(g_handTags, fn);
    return fn;
}

HudManager::HudManager()
{
    m_refs[WINDOW_UPDATER].reserve(20);
    m_refs[HUD_ITEM].reserve(500);
    try
    {
        m_thread = std::thread([this] { Entry(); });
    }
    catch (const std::system_error&)
    {
        // The manager then exists without a thread: no server is created, sends do nothing, and
        // the destructor skips the join.
        logMessage(kComponent, "Unable to launch thread.");
    }
}

HudManager::~HudManager()
{
    if (m_thread.joinable())
        m_thread.join();
}

HudManager* HudManager::inst()
{
    return m_inst.load();
}

void HudManager::startup()
{
    // Makes the check and the creation one step, so two simultaneous calls still create one
    // manager.
    std::lock_guard<std::mutex> guard(sm_lifecycle);
    if (!m_inst)
        m_inst = new HudManager();
}

void HudManager::shutdown(bool kill)
{
    {
        // Held through the join below, so startup cannot create a new manager before the old
        // thread has ended. The manager's own thread must not call startup or shutdown, or it
        // would wait for itself.
        std::lock_guard<std::mutex> guard(sm_lifecycle);
        if (HudManager* manager = m_inst)
        {
            // New callers see no manager from here on; the table controller, which calls
            // it most, has stopped before.
            m_inst = nullptr;
            // Cleared before the wake-up, so that the woken thread finds it false and leaves its
            // loop.
            manager->m_run = false;
            {
                // Released before the delete: the thread takes this lock in cleanup, and joining
                // it with the lock held would never return.
                std::lock_guard<std::mutex> server(manager->m_serverLock);
                if (manager->m_server)
                    manager->m_server->wake_up();
            }
            delete manager; // joins the thread
        }
    }
    if (kill)
        kill_hud_processes();
}

void HudManager::kill_hud_processes()
{
    int ids[maxHudProcesses];
    const int found = vnxProcess::getProcessIds(hudProcessName, ids, maxHudProcesses);
    // Only the HUD programs of this channel: a parallel run on another channel keeps its own.
    const std::string channel = vnxPipe::channelSuffix();
    for (int i = 0; i < found; ++i)
    {
        std::string theirs;
        // A process whose variable cannot be read is compared as if it were empty.
        if (!vnxProcess::getEnvironmentValue(ids[i], vnxPipe::channelVariable, theirs))
            theirs.clear();
        if (vnxPipe::reduceChannelSuffix(theirs.c_str()) != channel)
            continue;
        logMessage("HudIpcInterface", wxString::Format("Killing Hud Process: %d", ids[i]));
        // SIGKILL cannot be caught, so the program gets no chance to tidy up. A failure is logged
        // and the loop goes on; ESRCH can simply mean that it ended after the list was taken.
        if (::kill(ids[i], SIGKILL) != 0)
        {
            if (errno == EINVAL)
                logMessage("HudIpcInterface", "(Error) Kill: Bad Signal");
            else if (errno == EPERM)
                logMessage("HudIpcInterface", "(Error) Kill: Access Denied");
            else if (errno == ESRCH)
                logMessage("HudIpcInterface", "(Error) Kill: No Process");
        }
    }
}

void HudManager::resetVersionCheckForTests()
{
    sm_versionChecked = false;
}

// Runs `fn` with m_serverLock held, so cleanup cannot destroy the server halfway through. The
// mutex is not recursive: `fn` must not call execute, signal or another method that locks it
// again. Before launch creates the server and after cleanup, the call is silently skipped.
template <typename Fn>
void HudManager::withServer(Fn&& fn)
{
    std::lock_guard<std::mutex> guard(m_serverLock);
    if (m_server)
        fn(*m_server);
}

void HudManager::Entry()
{
    _vnThreadInitialize(kComponent);
    launch();
    std::vector<HudCommand> commands(HudIpcServer::receiveBatch);
    // The server lives until cleanup, which this thread runs, so it is used here without
    // the server lock; only shutdown's wake-up comes from another thread.
    HudIpcServer* server = m_server.get();
    // When the channel could not be created `server` is null, and the thread goes straight to
    // cleanup.
    while (m_run && server)
    {
        server->wait();
        // A wake-up from shutdown is no request.
        if (!m_run)
            break;
        int count = 0;
        // Only a HUD program that attached has a version to check: a channel that could
        // not be created, or that nobody opened yet, is no out-of-date program.
        if (!server->receive(commands.data(), count))
            continue;
        checkVersion();
        for (int i = 0; i < count; ++i)
            thread_dispatch_request(commands[static_cast<size_t>(i)]);
    }
    cleanup();
    _vnThreadShutdown(kComponent);
}

void HudManager::checkVersion()
{
    // exchange returns the old value, so only the first caller in the process goes on to the
    // check.
    if (sm_versionChecked.exchange(true))
        return;
    unsigned version = 0;
    // The number is copied out under the lock and the box shown after its release; otherwise each
    // sender would block until the user closed it.
    withServer([&](HudIpcServer& server) { version = server.version(); });
    if (version != protocolVersion)
        CoreHooks::messageBox("Hud executable is out of date.\n\nPlease reinstall Velvane 4.", "Hud Version Error",
                              wxOK | wxICON_ERROR);
}

// Clears the way, creates the channel, hands the start to the GUI thread and sends the first
// commands without waiting for it. The hand tags follow only once the launcher is done, and are
// skipped when the manager is stopping or has no server.
void HudManager::launch()
{
    const double start = Profiler::tick();
    // Ends leftover HUD programs of this channel before the pipes are created, so that none of
    // them stays beside the new one.
    kill_hud_processes();
    auto state = std::make_shared<HudLauncher::State>();
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        if (!m_server)
        {
            m_server = std::make_unique<HudIpcServer>();
            if (!m_server->create())
            {
                // No HUD program on a channel it cannot trust: the launcher tells the user.
                state->channelError = wxString::FromUTF8(m_server->error());
                // Without a server the sends below do nothing, and hasServer ends this method
                // after the launcher has told the user.
                m_server.reset();
            }
        }
    }
    (new HudLauncher::HudLauncherInternal(state))->ready();

    // These wait in the send pipe until the HUD program attaches.
    sendOptionsToHud(false);
    HudCommand ping(HUD_CMD_PING);
    // The time taken before the old programs were killed, so the answer to this ping shows the
    // duration of the whole launch and not just of the round trip.
    ping.push(start);
    ping.push("Launch:");
    execute(ping);
    signal();

    // The GUI thread may be the one that stops this manager at exit: give up waiting
    // then, so that neither waits for the other.
    while (!state->done.WaitForEvent(launchPollMs))
    {
        if (!m_run)
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            // The launcher checks this flag under the same mutex. Either it has already finished
            // its start attempt, or it sees the flag and starts nothing.
            state->abandoned = true;
            break;
        }
    }
    if (!m_run || !hasServer())
        return;

    const std::vector<HandTag> tags = handTags(ConnectionManager::inst()->getActiveDatabase());
    HudCommand command(HUD_CMD_TAGS);
    command.push(static_cast<unsigned char>(';'));
    // The count goes ahead of the name and image pairs, so two tags make six parameters: the
    // separator, 2 and four values. With no tags the command is still sent, with 0.
    command.push(static_cast<int>(tags.size()));
    for (const HandTag& tag : tags)
    {
        command.push(tag.name);
        command.push(tag.image);
    }
    execute(command);
    signal();
}

// Calls the server directly because it already holds m_serverLock, which HudManager::execute would
// try to take again. The lock stays held to the end, so no sender can slip in between the last
// command and the reset.
void HudManager::cleanup()
{
    std::lock_guard<std::mutex> guard(m_serverLock);
    if (!m_server)
        return;
    m_server->execute(HudCommand(HUD_CMD_GUI_SIGNAL));
    // Must come before destroy, which discards whatever is still held back.
    m_server->signal();
    m_server->destroy();
    m_server.reset();
}

void HudManager::thread_dispatch_request(const HudCommand& command)
{
    switch (command.type())
    {
    case HUD_CMD_PONG:
        // Parameter 0 is read as a tick on this program's clock, so the difference is the elapsed
        // time; parameter 2 is logged as text.
        logMessage("HudIpcClient", "PONG: " + command.param_string(2) + " " +
                                       Profiler::format(Profiler::tick() - command.param_double(0)));
        break;
    default:
        if (!dispatchHudRequest(command))
            logMessage(kComponent,
                       wxString::Format("Unexpected command received: %d", static_cast<int>(command.type())));
        break;
    }
}

void HudManager::execute(const HudCommand& command)
{
    // Takes m_serverLock first and the server's own lock inside it; keep that order in new code.
    withServer([&](HudIpcServer& server) { server.execute(command); });
}

bool HudManager::hasServer()
{
    std::lock_guard<std::mutex> guard(m_serverLock);
    return m_server != nullptr;
}

void HudManager::signal()
{
    withServer([](HudIpcServer& server) { server.signal(); });
}

void HudManager::process()
{
    withServer([](HudIpcServer& server) { server.process(); });
}

void HudManager::ping(const wxString& label)
{
    HudCommand command(HUD_CMD_PING);
    command.push(Profiler::tick());
    command.push(label);
    // Only hands the command over. The HUD program is woken by a later signal, or by a process
    // call that finds something held back.
    execute(command);
}

void HudManager::profile_reset()
{
    withServer([](HudIpcServer& server) { server.resetCounters(); });
}

void HudManager::profile_log()
{
    uint32_t commands = 0;
    uint32_t bytes = 0;
    // Both values stay 0 when there is no server. They are read under two separate locks of the
    // server, so a command sent in between can show up in the bytes alone.
    withServer([&](HudIpcServer& server) {
        commands = server.commandCount();
        bytes = server.byteCount();
    });
    logMessage(kComponent, wxString::Format("Profile: Commands: %d, Bytes: %d", static_cast<int>(commands),
                                            static_cast<int>(bytes)));
}

// Returns the object's slot number as its id, adding a reference if it is already listed. With
// slots A, free, B, a call for B returns 2 and raises its count, while a call for C returns 1.
// Each call needs its own refDec.
unsigned HudManager::refInc(type_e type, void* object)
{
    std::lock_guard<std::recursive_mutex> guard(m_refLock);
    std::vector<RefEntry>& table = m_refs[type];
    size_t firstFree = table.size();
    for (size_t i = 0; i < table.size(); ++i)
    {
        // The search goes on past a free slot, since the object may sit further back and must not
        // get a second id. A null object matches nothing.
        if (table[i].object == object && object)
        {
            ++table[i].count;
            return static_cast<unsigned>(i);
        }
        if (!table[i].object && firstFree == table.size())
            firstFree = i;
    }
    if (firstFree == table.size())
        table.push_back({object, 1});
    else
        table[firstFree] = {object, 1};
    return static_cast<unsigned>(firstFree);
}

void HudManager::refDec(type_e type, unsigned id)
{
    std::lock_guard<std::recursive_mutex> guard(m_refLock);
    std::vector<RefEntry>& table = m_refs[type];
    if (id >= table.size() || !table[id].object)
        return;
    if (--table[id].count <= 0)
    {
        // The slot is emptied but not erased, so the ids of later objects stay valid. The freed id
        // may be given to another object by the next refInc.
        table[id].object = nullptr;
        table[id].count = 0;
    }
}

// Gives null for an id out of range or a freed slot. It adds no reference, so the pointer is only
// as good as the references others hold.
void* HudManager::lookup(type_e type, unsigned id)
{
    std::lock_guard<std::recursive_mutex> guard(m_refLock);
    const std::vector<RefEntry>& table = m_refs[type];
    return id < table.size() ? table[id].object : nullptr;
}

// True for a freed slot as well, where lookup returns null; it tells whether the id was ever
// handed out, not whether it is in use.
bool HudManager::inBounds(type_e type, unsigned id)
{
    std::lock_guard<std::recursive_mutex> guard(m_refLock);
    return id < m_refs[type].size();
}

unsigned HudManager::addTableSelect()
{
    // Ids come from a running counter. Unlike refInc's slots, they are not given back when the
    // hand is deleted.
    return ++m_tableSelect;
}

void HudManager::updateTableSelectHand(unsigned id, const Array<wxString>& texts)
{
    HudCommand command(HUD_CMD_UPDATE_HAND);
    command.push(id);
    // The count precedes the texts, so an empty array sends just the id and 0.
    command.push(texts.getCount());
    for (const wxString& text : texts)
        command.push(text);
    execute(command);
}

void HudManager::deleteTableSelectHand(unsigned id)
{
    HudCommand command(HUD_CMD_DELETE_HAND);
    command.push(id);
    // Like the update, this does not wake the HUD program; the caller signals when its group of
    // commands is complete.
    execute(command);
}
