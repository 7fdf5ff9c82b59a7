#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include <wx/string.h>

#include "Core/Events.h"
#include "Core/Signals.h"

// One connection of one app. The channel creates it in mode "server" (the app asks, the
// program answers); once the app has verified itself with "mode": "server" it becomes a
// "server(request)" connection, which carries the program's requests to that app.
class vnApiConnection
{
public:
    enum
    {
        ModeInvalid = -1,
        ModeServer = 0,
        ModeServerRequest = 1,
        ModeClient = 2,
        ModeClientListen = 3,
    };
    enum
    {
        StateIdle = 0,
        StateIdleWait = 1,
        StateConnect = 2,
        StateConnectWait = 3,
        StateInRequestWait = 4,
        StateInResponseWait = 6,
        StateOutRequest = 7,
        StateOutRequestWait = 8,
        StateOutResponseWait = 9,
        StateDisconnect = 10,
    };
    enum
    {
        SignalNone = 0,
        SignalRequest = 1,
    };

    vnApiConnection();
    vnApiConnection(const vnApiConnection&) = delete;
    vnApiConnection& operator=(const vnApiConnection&) = delete;

    // Makes a "server" connection the app's request channel (mode "server(request)").
    bool setServerMode(const wxString& app);
    // Whether a request to the app may go over this connection now.
    bool canHandleRequest(const wxString& app, bool idleOnly) const;
    wxString status() const;
    // Hands one request text to the channel and waits up to ms milliseconds for the answer.
    // False on a time-out, with the canned time-out answer.
    bool remoteRequest(const wxString& request, wxString& answer, unsigned ms);

    // The low 32 bits of the address, as the logs name the connection.
    wxString ident() const;

    std::atomic<int> m_mode{ModeServer};
    std::atomic<int> m_state{StateIdle};
    std::atomic<int> m_signal{SignalNone};
    wxString m_app;
    wxString m_request;
    wxString m_response;
    VnxEvent m_event{true};
};

// The object of a running app channel: its own thread with a running flag and the list of
// its connections. The program ships none (startup makes none); a channel that plugs in
// adds and removes connections only under vnApiServer::m_remoteRequest_cs, raises
// sm_sigDispatch for every request text and sm_sigDisconnect before a connection goes,
// and serves "server(request)" connections as vnApiConnection describes.
class vnApiChannel
{
public:
    virtual ~vnApiChannel();
    // Starts the channel's thread.
    virtual bool start() = 0;
    // Clears the running flag and returns once the thread has ended.
    virtual void stop() = 0;

    // The search for a free connection of the app and the exchange over it.
    bool processRemoteRequest(const wxString& app, const wxString& request, wxString& answer, int ms, bool longWait);
    void logConnectionStatus();

    std::atomic<bool> m_running{false};
    // Guarded by vnApiServer::m_remoteRequest_cs.
    std::vector<vnApiConnection*> m_connections;
};

// The static entry points of the app channel.
class vnApiServer
{
public:
    vnApiServer() = delete;

    // Opens the channel that the factory makes; without a factory (as shipped) none.
    static bool startup();
    static void shutdown();
    // Sends a request text to the named app and returns its answer text.
    static bool remoteRequest(const wxString& app, const wxString& request, wxString& answer, int ms, bool longWait);
    static void log();
    static void logConnectionStatus();
    static bool isAppValid(const wxString& app);

    // What makes the channel object at startup; empty as shipped.
    using ChannelFactory = std::function<vnApiChannel*()>;
    static void setChannelFactory(ChannelFactory factory);
    // The pause between two attempts to find a free connection (25 ms as shipped).
    using AttemptSleep = std::function<void(int ms)>;
    static void setAttemptSleep(AttemptSleep sleep);
    // The wait for an answer on one connection (the connection's event, as shipped).
    using AnswerWait = std::function<bool(VnxEvent& event, unsigned ms)>;
    static void setAnswerWait(AnswerWait wait);
    static bool waitForAnswer(VnxEvent& event, unsigned ms);
    static void attemptSleep(int ms);

    static vnApiChannel* sm_server;
    static Signal_3<vnApiConnection*, const wxString&, wxString&> sm_sigDispatch;
    static Signal_1<vnApiConnection*> sm_sigDisconnect;
    static std::recursive_mutex m_remoteRequest_cs;

    // The answer of an exchange that timed out.
    static const wxString TimeoutAnswer;
};
