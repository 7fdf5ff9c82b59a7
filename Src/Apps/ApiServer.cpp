#include "Apps/ApiServer.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Log.h"

namespace
{
const char* modeName(int mode)
{
    switch (mode)
    {
    case vnApiConnection::ModeInvalid: return "invalid";
    case vnApiConnection::ModeServer: return "server";
    case vnApiConnection::ModeServerRequest: return "server(request)";
    case vnApiConnection::ModeClient: return "client";
    case vnApiConnection::ModeClientListen: return "client(listen)";
    default: return "";
    }
}

const char* stateName(int state)
{
    static const char* const names[] = {"idle",
                                        "idle (wait)",
                                        "connect",
                                        "connect (wait)",
                                        "in request (wait)",
                                        "",
                                        "in response (wait)",
                                        "out request",
                                        "out request (wait)",
                                        "out response (wait)",
                                        "disconnect"};
    return state >= 0 && state <= 10 ? names[state] : "";
}

const char* signalName(int signal)
{
    return signal == 0 ? "none" : signal == 1 ? "request" : "";
}

vnApiServer::ChannelFactory& channelFactory()
{
    static vnApiServer::ChannelFactory factory;
    return factory;
}

vnApiServer::AttemptSleep& attemptSleepFn()
{
    static vnApiServer::AttemptSleep sleep;
    return sleep;
}

vnApiServer::AnswerWait& answerWaitFn()
{
    static vnApiServer::AnswerWait wait;
    return wait;
}

std::mutex s_hooksLock;
}

vnApiChannel* vnApiServer::sm_server = nullptr;
Signal_3<vnApiConnection*, const wxString&, wxString&> vnApiServer::sm_sigDispatch;
Signal_1<vnApiConnection*> vnApiServer::sm_sigDisconnect;
std::recursive_mutex vnApiServer::m_remoteRequest_cs;
const wxString vnApiServer::TimeoutAnswer = "{\"id\":-1,\"error\":{\"code\":-110,\"message\":\"timeout (abort)\"}}";

// ---- vnApiConnection ----

vnApiConnection::vnApiConnection() = default;

wxString vnApiConnection::ident() const
{
    return wxString::Format("%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu));
}

bool vnApiConnection::setServerMode(const wxString& app)
{
    if (m_mode == ModeServer)
    {
        m_app = app;
        m_mode = ModeServerRequest;
        logMessage("vnApiConnection", "Setting server mode for app: " + app);
        return true;
    }
    if (m_mode == ModeClient)
    {
        m_state = StateInRequestWait;
        return true;
    }
    return false;
}

bool vnApiConnection::canHandleRequest(const wxString& app, bool idleOnly) const
{
    if (m_app != app || m_mode != ModeServerRequest)
        return false;
    return !idleOnly || m_state == StateIdleWait;
}

wxString vnApiConnection::status() const
{
    return wxString::Format("app: %s, mode: %s, state: %s, signal: %s, request: %s", m_app.empty() ? wxString("(none)") : m_app,
                            modeName(m_mode), stateName(m_state), signalName(m_signal), m_request);
}

bool vnApiConnection::remoteRequest(const wxString& request, wxString& answer, unsigned ms)
{
    logMessage("vnApiConnection", "[" + ident() + "] remoteRequest: Request: " + ApiUtil::pretty(request));
    m_event.ResetEvent();
    m_request = request;
    m_signal = SignalRequest;
    if (vnApiServer::waitForAnswer(m_event, ms))
    {
        answer = m_response;
        logMessage("vnApiConnection", "[" + ident() + "] remoteRequest: Response: " + ApiUtil::pretty(answer));
        return true;
    }
    answer = vnApiServer::TimeoutAnswer;
    logMessage("vnApiConnection", "[" + ident() + "] Error: remoteRequest: " + ApiUtil::pretty(answer) + " (Abort Timeout)");
    return false;
}

// ---- vnApiChannel ----

vnApiChannel::~vnApiChannel() = default;

bool vnApiChannel::processRemoteRequest(const wxString& app, const wxString& request, wxString& answer, int ms, bool longWait)
{
    const int attempts = longWait ? 4800 : 5;
    bool stopped = false;
    for (int i = 0; i < attempts && !stopped; ++i)
    {
        for (vnApiConnection* connection : m_connections)
        {
            if (!connection->canHandleRequest(app, true))
                continue;
            const unsigned wait = ms == -1 ? 60000u : static_cast<unsigned>(ms);
            if (!connection->remoteRequest(request, answer, wait))
                vnApiAppHost::inst()->terminateApp(app);
            return true;
        }
        if (i >= 100 && i % 100 == 0)
        {
            bool any = false;
            for (vnApiConnection* connection : m_connections)
                any = any || connection->canHandleRequest(app, false);
            if (!any)
            {
                stopped = true;
                break;
            }
        }
        vnApiServer::attemptSleep(25);
    }
    for (size_t i = 0; i < m_connections.size(); ++i)
        logMessage("vnApiServer", wxString::Format("[%i] Status: %s", static_cast<int>(i), m_connections[i]->status()));
    answer = "Error: " + app + " not connected, or all connections are in use";
    return false;
}

void vnApiChannel::logConnectionStatus()
{
    logMessage("vnApiServer", "Dumping API Server Connection Status");
    for (size_t i = 0; i < m_connections.size(); ++i)
        logMessage("vnApiServer", wxString::Format("[%2d] %s", static_cast<int>(i), m_connections[i]->status()));
}

// ---- vnApiServer ----

bool vnApiServer::startup()
{
    ChannelFactory factory;
    {
        std::lock_guard<std::mutex> lock(s_hooksLock);
        factory = channelFactory();
    }
    if (!factory)
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_remoteRequest_cs);
    if (sm_server)
        return true;
    vnApiChannel* channel = factory();
    if (!channel)
        return true;
    channel->m_running = true;
    sm_server = channel;
    return channel->start();
}

void vnApiServer::shutdown()
{
    vnApiChannel* channel = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_remoteRequest_cs);
        channel = sm_server;
    }
    if (!channel)
        return;
    // The channel's thread takes the request lock to change its list, so it is stopped
    // outside the lock.
    channel->m_running = false;
    channel->stop();
    std::lock_guard<std::recursive_mutex> lock(m_remoteRequest_cs);
    sm_server = nullptr;
    delete channel;
}

bool vnApiServer::remoteRequest(const wxString& app, const wxString& request, wxString& answer, int ms, bool longWait)
{
    std::lock_guard<std::recursive_mutex> lock(m_remoteRequest_cs);
    if (!sm_server)
    {
        answer = "Error: Server Not Running";
        logMessage("vnApiServer", "remoteRequest: " + answer);
        return false;
    }
    if (sm_server->processRemoteRequest(app, request, answer, ms, longWait))
        return true;
    logMessage("vnApiServer", "remoteRequest: " + answer);
    return false;
}

void vnApiServer::log()
{
    std::lock_guard<std::recursive_mutex> lock(m_remoteRequest_cs);
    if (sm_server)
        sm_server->logConnectionStatus();
}

void vnApiServer::logConnectionStatus()
{
    log();
}

bool vnApiServer::isAppValid(const wxString& app)
{
    std::lock_guard<std::recursive_mutex> lock(m_remoteRequest_cs);
    if (!sm_server)
        return false;
    for (vnApiConnection* connection : sm_server->m_connections)
        if (connection->canHandleRequest(app, false))
            return true;
    return false;
}

void vnApiServer::setChannelFactory(ChannelFactory factory)
{
    std::lock_guard<std::mutex> lock(s_hooksLock);
    channelFactory() = std::move(factory);
}

void vnApiServer::setAttemptSleep(AttemptSleep sleep)
{
    std::lock_guard<std::mutex> lock(s_hooksLock);
    attemptSleepFn() = std::move(sleep);
}

void vnApiServer::setAnswerWait(AnswerWait wait)
{
    std::lock_guard<std::mutex> lock(s_hooksLock);
    answerWaitFn() = std::move(wait);
}

bool vnApiServer::waitForAnswer(VnxEvent& event, unsigned ms)
{
    AnswerWait wait;
    {
        std::lock_guard<std::mutex> lock(s_hooksLock);
        wait = answerWaitFn();
    }
    return wait ? wait(event, ms) : event.WaitForEvent(ms);
}

void vnApiServer::attemptSleep(int ms)
{
    AttemptSleep sleep;
    {
        std::lock_guard<std::mutex> lock(s_hooksLock);
        sleep = attemptSleepFn();
    }
    if (sleep)
        sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
