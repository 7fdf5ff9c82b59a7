#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "Core/Json.h"

#include "Apps/ApiServer.h"

// An app channel for the tests, plugged in through vnApiServer's factory: connections are
// made in mode "server", every request text an app sends is dispatched on the channel's
// own thread, a closing connection is announced before it goes, and "server(request)"
// connections carry the program's requests to the test's stand-in for the app.
class TestChannel : public vnApiChannel
{
public:
    // The app's side of one connection. The answer function plays the app for the
    // program's requests; without an answer (nullopt) the app stays silent.
    struct Peer
    {
        vnApiConnection* connection = nullptr;
        std::function<std::optional<wxString>(const wxString& request)> answer;
        // Every request text the program sent to the app over this connection.
        std::vector<wxString> received;
    };

    TestChannel();
    ~TestChannel() override;

    bool start() override;
    void stop() override;

    // A new connection of an app.
    Peer* connect();
    // Sends one request text from the app and returns the program's answer.
    wxString send(Peer* peer, const wxString& request);
    // Closes the connection.
    void disconnect(Peer* peer);

    // Every request the program sent to any peer, in order.
    std::vector<wxString> allReceived();

    // The channel made by the last startup (null when none).
    static TestChannel* current();
    // Makes vnApiServer::startup open a TestChannel; the destructor takes it away again.
    struct Installed
    {
        Installed();
        ~Installed();
    };

    // register and verify for an app; the id is the app list's, "mode": "server" is sent
    // when asked. Returns the verify answer.
    wxString handshake(Peer* peer, const wxString& app, const wxString& id, const wxString& apiVersion, bool serverMode);

private:
    void run();
    void serve(Peer& peer);

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Peer>> m_peers;
    struct Job
    {
        Peer* peer;
        wxString request;
        wxString answer;
        bool close = false;
        bool done = false;
    };
    std::deque<Job*> m_jobs;
    std::vector<wxString> m_allReceived;
};

// One app on a TestChannel that the program's server started: the app listed by the app
// host (under `id`, version "1.0"), the receiver connected, the connection verified for
// the API version in server mode. The app answers every program request with "OK"
// unless the test's `answer` gives another answer (nullopt: the default).
class TestAppSession
{
public:
    TestAppSession(const wxString& app, const wxString& id, const wxString& apiVersion);
    ~TestAppSession();

    // Whether the channel started and the app was verified.
    bool ready() const { return m_ready; }
    // Sends the request (params a JSON text) and returns the program's answer.
    wxJSONValue ask(int id, const wxString& method, const std::string& params);
    // The result_callback for the request id among what the program sent, once `wait`
    // (a pump of the test's) has seen it; invalid when it never came.
    wxJSONValue callbackOf(int id, const std::function<bool(const std::function<bool()>&)>& wait);
    // The program's requests of this method, in order.
    std::vector<wxJSONValue> requestsOf(const wxString& method);

    std::function<std::optional<wxString>(const wxJSONValue& request)> answer;
    TestChannel* channel = nullptr;
    TestChannel::Peer* peer = nullptr;

private:
    std::unique_ptr<TestChannel::Installed> m_installed;
    bool m_ready = false;
};
