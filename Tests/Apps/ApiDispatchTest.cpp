#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "Apps/ApiSend.h"
#include "Core/ApiAppManager.h"
#include "Core/Digests.h"

#include <wx/init.h>

namespace
{
using Dispatch = AppsFixture;

wxJSONValue registerParams(const wxString& name, const wxString& apiVersion, bool withVersion = true)
{
    wxJSONValue params(wxJSONTYPE_OBJECT);
    params["name"] = name;
    if (withVersion)
        params["version"] = "3.1";
    if (!apiVersion.empty())
        params["requested_api_version"] = apiVersion;
    return params;
}

wxJSONValue hashParams(const wxString& hash)
{
    wxJSONValue params(wxJSONTYPE_OBJECT);
    params["hash"] = hash;
    return params;
}

TEST_F(Dispatch, HandshakeRefusalsAndVersions)
{
    TestChannel::Peer* peer = channel->connect();

    // Before registering, only "register" is heard.
    for (const char* method : {"verify", "noop", "get_hands"})
        EXPECT_EQ(errorOf(call(peer, method)), std::make_pair(-32601, "Invalid method: " + wxString(method)));
    EXPECT_EQ(errorOf(call(peer, "register", registerParams("Gamma", "1.2"))),
              std::make_pair(-1, wxString("Registration Failed.  Unknown app.")));
    EXPECT_EQ(errorOf(call(peer, "register", registerParams("Alpha", "1.2", false))),
              std::make_pair(-1, wxString("Registration Failed")));

    // "2.0" is taken for the newest version, with a warning.
    const wxJSONValue registered = call(peer, "register", registerParams("Alpha", "2.0"));
    ASSERT_TRUE(registered.HasMember("result")) << ApiUtil::jsonValueToString(registered);
    EXPECT_EQ(registered["result"]["api_version"].AsString(), "1.2");
    EXPECT_EQ(registered["result"]["tracker_version"].AsString(), "4.18.14");
    const wxString salt = registered["result"]["salt"].AsString();
    EXPECT_EQ(salt.length(), 32u);
    EXPECT_EQ(salt, salt.Upper());
    EXPECT_EQ(user.logged("VelvaneApiRecv (WARNING)"),
              std::vector<wxString>{"Unrecognized API version sent to 'register'.  Assuming version 1.2"});
    EXPECT_EQ(vnApiAppHost::inst()->getAppRequestedApiVersion("Alpha"), "1.2");

    // Registered but not verified: a second "register" is an unknown method.
    EXPECT_EQ(errorOf(call(peer, "register", registerParams("Alpha", "1.2"))),
              std::make_pair(-32601, wxString("Invalid method: register")));
    // A wrong hash, then the right one with the same salt.
    EXPECT_EQ(errorOf(call(peer, "verify", hashParams("ALPHA-1:WRONG"))), std::make_pair(120, wxString("Verification Failed")));
    EXPECT_EQ(user.logged("ApiRequest"), std::vector<wxString>{"Error: Hash not valid"});
    EXPECT_EQ(errorOf(call(peer, "verify", wxJSONValue())), std::make_pair(120, wxString("Verification Failed")));
    const wxJSONValue verified = call(peer, "verify", hashParams("alpha-1:" + salt.Lower()));
    ASSERT_TRUE(verified.HasMember("result")) << ApiUtil::jsonValueToString(verified);
    vnApiAppHost* host = vnApiAppHost::inst();
    EXPECT_EQ(verified["result"]["root_directory"].AsString(), host->getAppDirectory("Alpha"));
    EXPECT_EQ(verified["result"]["data_directory"].AsString(), host->getAppDataDirectory("Alpha"));
    EXPECT_EQ(verified["result"]["log_directory"].AsString(), host->getAppLogsDirectory("Alpha"));
    EXPECT_EQ(host->getAppDirectory("Alpha"), user.path() + "/Apps/QWxwaGE=");

    EXPECT_EQ(errorOf(call(peer, "register", registerParams("Alpha", "1.2"))), std::make_pair(120, wxString("Already registered")));
    EXPECT_EQ(errorOf(call(peer, "verify", hashParams("x"))), std::make_pair(120, wxString("Already verified")));
    EXPECT_EQ(errorOf(call(peer, "Get_hands")), std::make_pair(-32601, wxString("Invalid method: Get_hands")));
    // Not asked for server mode: no request connection.
    EXPECT_FALSE(vnApiServer::isAppValid("Alpha"));
}

TEST_F(Dispatch, OlderVersionsVerifyWithTheDigest)
{
    struct Case
    {
        const char* sent;    // requested_api_version, empty for none
        const char* granted; // what the program answers
        bool lowerCaseHash;
    };
    const Case cases[] = {{"", "1.0", false}, {"1.0", "1.0", false}, {"1.1", "1.1", true}};
    for (const Case& c : cases)
    {
        TestChannel::Peer* peer = channel->connect();
        const wxJSONValue registered = call(peer, "register", registerParams("Alpha", c.sent));
        EXPECT_EQ(registered["result"]["api_version"].AsString(), c.granted) << c.sent;
        wxString hash = Md5::generateChecksum("ALPHA-1:" + registered["result"]["salt"].AsString()).Upper();
        if (c.lowerCaseHash)
            hash = hash.Lower();
        EXPECT_TRUE(call(peer, "verify", hashParams(hash)).HasMember("result")) << c.sent;
        channel->disconnect(peer);
    }
    EXPECT_EQ(user.logged("VelvaneApiRecv (WARNING)"),
              std::vector<wxString>{"No requested API version sent to 'register'.  Assuming version 1.0"});
    // The same app registered with different versions over time.
    EXPECT_FALSE(user.logged("ApiAppManager (WARNING)").empty());
}

TEST_F(Dispatch, PlainProofOfAnIdWithLowerCaseLettersVerifies)
{
    TestChannel::Peer* peer = channel->connect();
    const wxJSONValue verified = ApiUtil::stringToJsonValue(channel->handshake(peer, "Beta", "beta-7f", "1.2", true));
    EXPECT_TRUE(verified.HasMember("result")) << ApiUtil::jsonValueToString(verified);
    EXPECT_EQ(user.logged("vnApiConnection"), std::vector<wxString>{"Setting server mode for app: Beta"});
    EXPECT_TRUE(vnApiServer::isAppValid("Beta"));
    EXPECT_EQ(peer->connection->m_mode.load(), vnApiConnection::ModeServerRequest);
}

TEST_F(Dispatch, MalformedRequests)
{
    TestChannel::Peer* peer = channel->connect();
    struct Case
    {
        const char* text;
        int id;
        int code;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {"this is not json", 0, -32700, "Invalid JSON: "},
        {"{\"method\":\"register\"}", 0, -32602, "id member required"},
        {"{\"id\":7}", 7, -32602, "method member required"},
    };
    for (const Case& c : cases)
    {
        const wxJSONValue answer = ask(peer, c.text);
        EXPECT_EQ(answer["id"].AsInt(), c.id) << c.text;
        EXPECT_EQ(answer["error"]["code"].AsInt(), c.code) << c.text;
        EXPECT_TRUE(answer["error"]["message"].AsString().StartsWith(c.message)) << c.text;
    }
    const std::vector<wxString> errors = user.logged("VelvaneApiRecv");
    bool jsonError = false;
    for (const wxString& line : errors)
        jsonError = jsonError || line.StartsWith("JSON Error[0] ");
    EXPECT_TRUE(jsonError);
}

TEST_F(Dispatch, SleepRefusesEveryMethodOfVerifiedApps)
{
    TestChannel::Peer* verified = channel->connect();
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(verified, "Alpha", "ALPHA-1", "1.2", false)).HasMember("result"));
    vnApiAppManager::inst()->sleepBegin();
    std::vector<wxString> methods = vnApiAppHost::inst()->receiver().methodNames();
    EXPECT_EQ(methods.size(), 36u);
    methods.push_back("register");
    methods.push_back("no_such_method");
    for (const wxString& method : methods)
        EXPECT_EQ(errorOf(call(verified, method)),
                  std::make_pair(120, wxString("Tracker is sleeping and cannot accept API commands right now")))
            << method;
    // The handshake of another connection goes on meanwhile.
    TestChannel::Peer* other = channel->connect();
    EXPECT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(other, "Beta", "beta-7f", "1.2", false)).HasMember("result"));
    vnApiAppManager::inst()->sleepEnd();
    EXPECT_EQ(errorOf(call(verified, "register")), std::make_pair(120, wxString("Already registered")));
}

TEST_F(Dispatch, ResetConnectionStartsAgainAtRegister)
{
    TestChannel::Peer* peer = channel->connect();
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", false)).HasMember("result"));
    // What the channel raises when the connection closes, on the same connection object.
    vnApiServer::sm_sigDisconnect.emit(peer->connection);
    EXPECT_EQ(user.logged("VelvaneApiRecv").back(), "[" + peer->connection->ident() + "] Resetting connection");
    EXPECT_EQ(errorOf(call(peer, "verify", hashParams("x"))), std::make_pair(-32601, wxString("Invalid method: verify")));
    EXPECT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", false)).HasMember("result"));
}

// ---- requests to apps over the channel ----

using Channel = AppsFixture;

// An app that answers every request with the request's id and "OK".
std::optional<wxString> answerOk(const wxString& request)
{
    const wxJSONValue value = ApiUtil::stringToJsonValue(request);
    return wxString::Format("{\"id\":%d,\"result\":\"OK\"}", value["id"].AsInt());
}

TEST_F(Channel, AnswerOfAFreeRequestConnectionComesBack)
{
    TestChannel::Peer* peer = channel->connect();
    peer->answer = answerOk;
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", true)).HasMember("result"));
    ASSERT_TRUE(TestSupport::eventually([&] { return peer->connection->m_state == vnApiConnection::StateIdleWait; }));
    VelvaneApiSend send("Alpha");
    EXPECT_TRUE(send.sendNoop()) << send.m_error;
    EXPECT_EQ(send.m_result.AsString(), "OK");
    ASSERT_EQ(peer->received.size(), 1u);
    const wxJSONValue request = ApiUtil::stringToJsonValue(peer->received[0]);
    EXPECT_EQ(request["method"].AsString(), "noop");
    EXPECT_EQ(request["params"]["wait"].AsInt(), 0);
    EXPECT_FALSE(request["params"]["should_fail"].AsBool());
    EXPECT_TRUE(peer->received[0].EndsWith("\n"));
}

TEST_F(Channel, SilentAppGetsTheCannedTimeOut)
{
    TestChannel::Peer* peer = channel->connect();
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", true)).HasMember("result"));
    ASSERT_TRUE(TestSupport::eventually([&] { return peer->connection->m_state == vnApiConnection::StateIdleWait; }));
    std::vector<unsigned> waits;
    vnApiServer::setAnswerWait([&](VnxEvent&, unsigned ms) {
        waits.push_back(ms);
        return false;
    });
    wxString answer;
    EXPECT_TRUE(vnApiServer::remoteRequest("Alpha", ApiUtil::jsonRequest("noop", wxJSONValue()), answer, -1, false));
    EXPECT_EQ(answer, "{\"id\":-1,\"error\":{\"code\":-110,\"message\":\"timeout (abort)\"}}");
    EXPECT_EQ(waits, std::vector<unsigned>{60000u});
    VelvaneApiSend send("Alpha");
    EXPECT_FALSE(send.jsonResponseString(answer, 1));
    EXPECT_EQ(send.m_error, "Error: timeout (abort) (-110)");
}

TEST_F(Channel, LongWaitWithoutRequestConnectionGivesUpAtAttempt100)
{
    TestChannel::Peer* peer = channel->connect();
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", false)).HasMember("result"));
    int sleeps = 0;
    vnApiServer::setAttemptSleep([&](int ms) {
        EXPECT_EQ(ms, 25);
        ++sleeps;
    });
    for (bool longWait : {true, false})
    {
        sleeps = 0;
        wxString answer;
        EXPECT_FALSE(vnApiServer::remoteRequest("Alpha", "{}\n", answer, 1000, longWait));
        EXPECT_EQ(answer, "Error: Alpha not connected, or all connections are in use");
        EXPECT_EQ(sleeps, longWait ? 100 : 5);
    }
}
}

namespace
{
bool countingOperation(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                       const ApiConnectionValues& connection)
{
    if (params["fail"].IsBool() && params["fail"].AsBool())
    {
        error = "no luck";
        code = -1;
        return false;
    }
    result["app"] = connection.name;
    result["version"] = connection.apiVersion;
    return true;
}

wxString pooledHandler(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params)
{
    return recv.runOperation(info, app, id, "query_notes", params, countingOperation, true);
}

// Puts a handler into the program's method table for one test.
struct ScopedHandler
{
    explicit ScopedHandler(const wxString& method)
        : m_method(method)
    {
        EXPECT_TRUE(vnApiAppHost::inst()->receiver().registerMethod(method, pooledHandler));
    }
    ~ScopedHandler() { vnApiAppHost::inst()->receiver().registerMethod(m_method, nullptr); }
    wxString m_method;
};

TEST_F(Channel, PooledOperationAnswersOkAndCallsBack)
{
    wxInitializer toolkit;
    ThreadPool::sm_inst.startup();
    ScopedHandler handler("query_notes");
    EXPECT_FALSE(vnApiAppHost::inst()->receiver().registerMethod("no_such_method", pooledHandler));
    TestChannel::Peer* peer = channel->connect();
    peer->answer = answerOk;
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.2", true)).HasMember("result"));

    // Cancelled before it answers: the first notification is dropped, the second goes out.
    VelvaneApiSend::cancelCallback("Alpha", 41);
    wxJSONValue params(wxJSONTYPE_OBJECT);
    const wxJSONValue first = ask(peer, "{\"id\":41,\"method\":\"query_notes\",\"params\":{}}");
    EXPECT_EQ(first["result"].AsString(), "OK");
    const wxJSONValue second = ask(peer, "{\"id\":42,\"method\":\"query_notes\",\"params\":{\"fail\":true}}");
    EXPECT_EQ(second["result"].AsString(), "OK");
    const wxJSONValue third = ask(peer, "{\"id\":41,\"method\":\"query_notes\"}");
    ASSERT_TRUE(TestSupport::eventually([&] { return channel->allReceived().size() >= 2; }));
    ASSERT_TRUE(TestSupport::eventually([&] {
        return user.logged("VelvaneApiSend") == std::vector<wxString>{"Alpha cancelled callback: query_notes (41)"};
    }));
    std::map<int, wxJSONValue> callbacks;
    for (const wxString& text : channel->allReceived())
    {
        const wxJSONValue request = ApiUtil::stringToJsonValue(text);
        EXPECT_EQ(request["method"].AsString(), "result_callback");
        callbacks[request["params"]["caller_id"].AsInt()] = request["params"];
    }
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[41]["caller_method"].AsString(), "query_notes");
    EXPECT_EQ(callbacks[41]["result"]["app"].AsString(), "Alpha");
    EXPECT_EQ(callbacks[41]["result"]["version"].AsString(), "1.2");
    EXPECT_EQ(callbacks[42]["error"]["message"].AsString(), "no luck");
    EXPECT_EQ(callbacks[42]["error"]["code"].AsInt(), -1);
    ThreadPool::sm_inst.shutdown();
}

TEST_F(Channel, PoolIn12MethodsRunInlineForOlderVersions)
{
    ScopedHandler handler("query_stats");
    TestChannel::Peer* peer = channel->connect();
    ASSERT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, "Alpha", "ALPHA-1", "1.1", false)).HasMember("result"));
    const wxJSONValue ok = call(peer, "query_stats", wxJSONValue(wxJSONTYPE_OBJECT));
    EXPECT_EQ(ok["result"]["version"].AsString(), "1.1");
    wxJSONValue fail(wxJSONTYPE_OBJECT);
    fail["fail"] = true;
    EXPECT_EQ(errorOf(call(peer, "query_stats", fail)), std::make_pair(-1, wxString("no luck")));
    EXPECT_EQ(prvTableTypeLabel("1.0"), "game_type");
    EXPECT_EQ(prvTableTypeLabel("1.1"), "table_type");
}
}
