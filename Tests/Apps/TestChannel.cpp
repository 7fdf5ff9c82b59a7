/*
 * Plays an app towards the program's server, so tests can exchange request texts without a real
 * app. send and disconnect queue a pointer to a Job on the caller's stack and block until the
 * thread in run has handled it. That thread raises the server's dispatch and disconnect signals,
 * and between jobs it polls the connections for requests the program wants answered. m_lock guards
 * the job queue, the peers and the received texts; where the server's request lock is needed too,
 * it is taken first. TestAppSession builds on this with one app that is listed, connected and
 * verified.
 */
#include "TestChannel.h"

#include <atomic>
#include <chrono>

#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Digests.h"
#include "Core/Json.h"

namespace
{
std::atomic<TestChannel*> s_current{nullptr};
}

TestChannel::TestChannel() = default;

// Stopping first joins the thread, so nothing else walks m_peers while the connections are
// announced and deleted. Closed peers have already left m_peers, so no connection is deleted
// twice.
TestChannel::~TestChannel()
{
    stop();
    TestChannel* self = this;
    // Clears the pointer only if it still names this channel; a newer channel made by the factory
    // stays current.
    s_current.compare_exchange_strong(self, nullptr);
    // Every connection still open closes with the channel.
    for (auto& peer : m_peers)
        vnApiServer::sm_sigDisconnect.emit(peer->connection);
    std::lock_guard<std::recursive_mutex> lock(vnApiServer::m_remoteRequest_cs);
    for (auto& peer : m_peers)
        delete peer->connection;
    m_connections.clear();
}

TestChannel* TestChannel::current()
{
    return s_current.load();
}

TestChannel::Installed::Installed()
{
    vnApiServer::setChannelFactory([] {
        auto* channel = new TestChannel();
        s_current = channel;
        return channel;
    });
}

TestChannel::Installed::~Installed()
{
    // The factory is still set while the server shuts down; clearing it afterwards keeps a later
    // startup from making another TestChannel.
    vnApiServer::shutdown();
    vnApiServer::setChannelFactory({});
}

bool TestChannel::start()
{
    m_thread = std::thread([this] { run(); });
    return true;
}

void TestChannel::stop()
{
    m_running = false;
    m_changed.notify_all();
    // Not joinable when start never ran or an earlier stop has joined, which lets the destructor
    // call stop again.
    if (m_thread.joinable())
        m_thread.join();
}

TestChannel::Peer* TestChannel::connect()
{
    auto peer = std::make_unique<Peer>();
    peer->connection = new vnApiConnection();
    Peer* raw = peer.get();
    {
        // Same lock order as the close branch in run: request lock, then m_lock. Taking them the
        // other way round could deadlock the two threads.
        std::lock_guard<std::recursive_mutex> requests(vnApiServer::m_remoteRequest_cs);
        std::lock_guard<std::mutex> lock(m_lock);
        m_peers.push_back(std::move(peer));
        m_connections.push_back(raw->connection);
    }
    return raw;
}

wxString TestChannel::send(Peer* peer, const wxString& request)
{
    // The queue holds just the address of this local, so the function has to wait for the thread.
    // If the channel stops first, the answer is empty.
    Job job{peer, request, wxString()};
    std::unique_lock<std::mutex> lock(m_lock);
    m_jobs.push_back(&job);
    // Callers and the thread wait on the same condition variable; notify_one could wake another
    // caller instead of the thread.
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return job.done || !m_running; });
    return job.answer;
}

// The thread frees the Peer while handling this job, so the caller's pointer is dead once the
// close is done.
void TestChannel::disconnect(Peer* peer)
{
    Job job{peer, wxString(), wxString()};
    job.close = true;
    std::unique_lock<std::mutex> lock(m_lock);
    m_jobs.push_back(&job);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return job.done || !m_running; });
}

std::vector<wxString> TestChannel::allReceived()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_allReceived;
}

void TestChannel::run()
{
    while (m_running)
    {
        Job* job = nullptr;
        std::vector<Peer*> peers;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // The program changes a connection's state without notifying m_changed, so the wait
            // lasts at most a millisecond before the connections are looked at again.
            m_changed.wait_for(lock, std::chrono::milliseconds(1), [&] { return !m_jobs.empty() || !m_running; });
            if (!m_jobs.empty())
            {
                job = m_jobs.front();
                m_jobs.pop_front();
            }
            // Pointers are copied out because serve takes m_lock itself and the mutex is not
            // recursive. They stay valid through the pass, as peers are freed on this thread or
            // after it was joined.
            for (auto& peer : m_peers)
                peers.push_back(peer.get());
        }
        if (job && job->close)
        {
            // Handlers get the connection while it is still alive, before it leaves the list and
            // is deleted.
            vnApiServer::sm_sigDisconnect.emit(job->peer->connection);
            std::lock_guard<std::recursive_mutex> requests(vnApiServer::m_remoteRequest_cs);
            std::lock_guard<std::mutex> lock(m_lock);
            std::erase(m_connections, job->peer->connection);
            delete job->peer->connection;
            job->peer->connection = nullptr;
            std::erase_if(m_peers, [&](const std::unique_ptr<Peer>& p) { return p.get() == job->peer; });
            job->done = true;
            m_changed.notify_all();
            // Skips serving in this pass: the copied list still contains the peer just freed.
            continue;
        }
        if (job)
        {
            wxString answer;
            // Dispatched without m_lock, so other callers can queue jobs while the handler runs.
            vnApiServer::sm_sigDispatch.emit(job->peer->connection, job->request, answer);
            std::lock_guard<std::mutex> lock(m_lock);
            job->answer = answer;
            job->done = true;
            m_changed.notify_all();
        }
        for (Peer* peer : peers)
            serve(*peer);
    }
    // A waiter checks its condition under m_lock, so notifying under it cannot fall between that
    // check and its sleep.
    std::lock_guard<std::mutex> lock(m_lock);
    m_changed.notify_all();
}

void TestChannel::serve(Peer& peer)
{
    vnApiConnection* connection = peer.connection;
    if (!connection || connection->m_mode != vnApiConnection::ModeServerRequest)
        return;
    if (connection->m_state == vnApiConnection::StateIdle)
        connection->m_state = vnApiConnection::StateIdleWait;
    if (connection->m_state != vnApiConnection::StateIdleWait || connection->m_signal != vnApiConnection::SignalRequest)
        return;
    // Leaving StateIdleWait before asking for the answer keeps the next pass from taking the same
    // request again.
    connection->m_state = vnApiConnection::StateOutResponseWait;
    const wxString request = connection->m_request;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        peer.received.push_back(request);
        m_allReceived.push_back(request);
    }
    const std::optional<wxString> answer = peer.answer ? peer.answer(request) : std::optional<wxString>();
    if (!answer)
        return; // a silent app: the connection stays busy
    connection->m_response = *answer;
    connection->m_signal = vnApiConnection::SignalNone;
    connection->m_state = vnApiConnection::StateIdleWait;
    // Set last, so whoever waits on the event finds the response, signal and state already in
    // place.
    connection->m_event.SetEvent();
}

wxString TestChannel::handshake(Peer* peer, const wxString& app, const wxString& id, const wxString& apiVersion,
                                bool serverMode)
{
    wxJSONValue params(wxJSONTYPE_OBJECT);
    params["name"] = app;
    params["version"] = "1.0.0";
    if (!apiVersion.empty())
        params["requested_api_version"] = apiVersion;
    const wxString registered = send(peer, ApiUtil::jsonRequest("register", params));
    const wxJSONValue answer = ApiUtil::stringToJsonValue(registered);
    const wxString salt = answer["result"]["salt"].AsString();
    const wxString version = answer["result"]["api_version"].AsString();
    wxString hash = id + ":" + salt;
    // The version in the server's answer decides, not the requested one. For id "A-1" and salt
    // "77", version 1.2 sends "A-1:77" as it is; other versions send its MD5 checksum.
    if (version != "1.2")
        hash = Md5::generateChecksum(hash);
    wxJSONValue verify(wxJSONTYPE_OBJECT);
    verify["hash"] = hash;
    if (serverMode)
        verify["mode"] = "server";
    return send(peer, ApiUtil::jsonRequest("verify", verify));
}

TestAppSession::TestAppSession(const wxString& app, const wxString& id, const wxString& apiVersion)
    : m_installed(std::make_unique<TestChannel::Installed>())
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->clearApps();
    host->addApp(app, id, "1.0", wxString());
    host->connectReceiver();
    if (!vnApiServer::startup() || !(channel = TestChannel::current()))
        return;
    peer = channel->connect();
    // Runs on the channel's thread and reads the session's answer at each request, so a test may
    // set it after construction. A nullopt falls through to the "OK" reply, so the app is never
    // silent here.
    peer->answer = [this](const wxString& request) -> std::optional<wxString> {
        const wxJSONValue parsed = ApiUtil::stringToJsonValue(request);
        if (answer)
            if (std::optional<wxString> given = answer(parsed))
                return given;
        return wxString::Format("{\"id\":%d,\"result\":\"OK\"}\n", parsed["id"].AsInt());
    };
    m_ready = ApiUtil::stringToJsonValue(channel->handshake(peer, app, id, apiVersion, true)).HasMember("result");
}

TestAppSession::~TestAppSession()
{
    // Shut down while the members still exist, because the peer's answer function reads them
    // through this.
    vnApiServer::shutdown();
    channel = nullptr;
    peer = nullptr;
    m_installed.reset();
}

wxJSONValue TestAppSession::ask(int id, const wxString& method, const std::string& params)
{
    // params is pasted in unescaped and must be valid JSON: id 3, method "m" and "{}" give
    // {"id":3,"method":"m","params":{}}.
    const wxString request =
        wxString::Format("{\"id\":%d,\"method\":\"%s\",\"params\":", id, method) + wxString::FromUTF8(params) + "}";
    return ApiUtil::stringToJsonValue(channel->send(peer, request));
}

std::vector<wxJSONValue> TestAppSession::requestsOf(const wxString& method)
{
    std::vector<wxJSONValue> out;
    for (const wxString& sent : channel->allReceived())
    {
        const wxJSONValue request = ApiUtil::stringToJsonValue(sent);
        if (request["method"].AsString() == method)
            out.push_back(request);
    }
    return out;
}

wxJSONValue TestAppSession::callbackOf(int id, const std::function<bool(const std::function<bool()>&)>& wait)
{
    wxJSONValue found;
    // The condition parses the received texts anew at each call and keeps the first match, so it
    // can be polled while requests still arrive.
    wait([&] {
        for (const wxJSONValue& request : requestsOf("result_callback"))
            if (request["params"]["caller_id"].AsInt() == id)
            {
                found = request["params"];
                return true;
            }
        return false;
    });
    return found;
}
