// The statistic and hand requests as an app sends them: over the test channel, through the
// program's receiver and its method table, inline for API 1.1 and by callback for 1.2.
#include "ApiRequestFixture.h"

#include <wx/init.h>

#include "Apps/ApiGuiSteps.h"
#include "Apps/ApiServer.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Digests.h"
#include "Core/ThreadPool.h"
#include "Database/ConnectionManager.h"
#include "Support/ExecutorPump.h"
#include "TestChannel.h"

using namespace ApiRequestTest;

namespace
{
// Sends app requests as JSON text over the test channel and checks what comes back, either in the
// direct reply or in a later result_callback message. SetUp registers two apps and starts the
// server; connect() completes the handshake as Beta, ask() sends one request and parses its reply,
// and callbackOf() waits for the callback that carries the same id. The app host, the updating
// hook and the GUI steps are shared by the whole process, so tests that replace a hook or the
// steps put the previous ones back at their end. Ids must be unique within a test, because
// callbacks are matched by id alone.
class CorpusPgApiDataChannel : public ApiRequestFixture
{
protected:
    void SetUp() override
    {
        ApiRequestFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here; otherwise the queries below would run without a prepared fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The channel is installed before the server starts and removed after it has stopped, so
        // the server runs only while the channel is there.
        m_installed = std::make_unique<TestChannel::Installed>();
        vnApiAppHost* host = vnApiAppHost::inst();
        // The host is a single object for the process. Clearing it first leaves just the two apps
        // added below, whatever an earlier test registered.
        host->clearApps();
        // Alpha never connects. It is there to show that Beta's requests leave another app's
        // record alone, while Beta's entry matches the name and second value that connect() uses
        // in the handshake.
        host->addApp("Alpha", "ALPHA-1", "1.0", "alpha");
        host->addApp("Beta", "beta-7f", "2.0", "beta");
        // The receiver is connected before the server starts, so it is in place before a request
        // can arrive.
        host->connectReceiver();
        ASSERT_TRUE(vnApiServer::startup());
        channel = TestChannel::current();
        ASSERT_NE(channel, nullptr);
        // ORDER BY makes the chosen hand the same on each run over the same data.
        m_cash = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no LIMIT 1");
        m_tourney = scalar("SELECT hand_no FROM tourney_hand_summary ORDER BY hand_no LIMIT 1");
    }
    void TearDown() override
    {
        // A null channel can mean that SetUp stopped before the server was up, and then there is
        // nothing to shut down. TearDown runs after a skipped or failed SetUp too.
        if (channel)
            vnApiServer::shutdown();
        // The raw pointer is dropped before the installation it was obtained from goes away.
        channel = nullptr;
        m_installed.reset();
        ApiRequestFixture::TearDown();
    }

    // A verified connection of Beta for the API version.
    TestChannel::Peer* connect(const wxString& apiVersion)
    {
        TestChannel::Peer* peer = channel->connect();
        // Plays the app's side when the program sends it a request: the reply repeats the id, so a
        // request with id 5 gets {"id":5,"result":"OK"} and a newline.
        peer->answer = [](const wxString& request) -> std::optional<wxString> {
            const wxJSONValue r = ApiUtil::stringToJsonValue(request);
            return wxString::Format("{\"id\":%d,\"result\":\"OK\"}\n", r["id"].AsInt());
        };
        const wxJSONValue verified =
            ApiUtil::stringToJsonValue(channel->handshake(peer, "Beta", "beta-7f", apiVersion, true));
        // EXPECT rather than ASSERT, since a fatal assertion needs a void function and this one
        // returns the peer.
        EXPECT_TRUE(verified.HasMember("result")) << text(verified);
        return peer;
    }
    wxJSONValue ask(TestChannel::Peer* peer, int id, const wxString& method, const std::string& params)
    {
        // params goes in unquoted as ready JSON, so callers must pass a complete object text. Any
        // quotes or backslashes inside its strings must already be escaped.
        const wxString request = wxString::Format("{\"id\":%d,\"method\":\"%s\",\"params\":", id, method) +
                                 wxString::FromUTF8(params) + "}";
        const wxString answer = channel->send(peer, request);
        // A newline closes each message in both directions, so a reply without one counts as
        // incomplete.
        EXPECT_TRUE(answer.EndsWith("\n"));
        return ApiUtil::stringToJsonValue(answer);
    }
    // The callback the app received for the request id (waits for it).
    wxJSONValue callbackOf(TestChannel::Peer* peer, int id)
    {
        // Stays empty if the wait times out; the expectation then fails, and the caller's own
        // checks run on an empty value.
        wxJSONValue found;
        EXPECT_TRUE(TestSupport::eventually([&] {
            // Each poll searches everything received so far from the start, so a callback that
            // arrived before the wait began is still found. The peer does not narrow the search,
            // and the first match wins.
            for (const wxString& sent : channel->allReceived())
            {
                const wxJSONValue request = ApiUtil::stringToJsonValue(sent);
                if (request["method"].AsString() == "result_callback" && request["params"]["caller_id"].AsInt() == id)
                {
                    // Only the params are kept. They hold caller_id and caller_method, and the
                    // outcome as either result or error.
                    found = request["params"];
                    return true;
                }
            }
            return false;
        })) << "no callback for " << id;
        (void)peer;
        return found;
    }

    std::unique_ptr<TestChannel::Installed> m_installed;
    TestChannel* channel = nullptr;
    std::string m_cash, m_tourney;
};
} // namespace

// With API 1.1 the whole outcome is in the direct reply. The last check confirms that nothing was
// sent to the app besides.
TEST_F(CorpusPgApiDataChannel, InlineForApi11)
{
    // The expression refers to Beta through _remote, which is why get_stats is expected to report
    // Beta's session id as the stat's app_id.
    m_catalogue->addApiStat("Cash Player", "Beta Stat", "", "", "Beta Stat", 40, "_remote('Beta', 'x')", "");
    TestChannel::Peer* peer = connect("1.1");
    wxJSONValue answer = ask(peer, 7, "get_stats", "{\"table_type\": \"cash\", \"full_details\": false}");
    ASSERT_TRUE(answer["result"].IsArray()) << text(answer);
    // The stat is looked up by name because its position in the list is not fixed here. The flag
    // catches the case where it is missing and the checks in the loop never run.
    bool seen = false;
    for (int i = 0; i < answer["result"].Size(); ++i)
        if (answer["result"][static_cast<unsigned>(i)]["stat"].AsString() == "Beta Stat")
        {
            seen = true;
            EXPECT_EQ(answer["result"][static_cast<unsigned>(i)]["app_id"].AsInt(),
                      vnApiAppHost::inst()->getAppSessionID("Beta"));
            // The comparison above would also pass if both sides were 0, so a real session id is
            // demanded separately.
            EXPECT_NE(answer["result"][static_cast<unsigned>(i)]["app_id"].AsInt(), 0);
        }
    EXPECT_TRUE(seen);

    answer = ask(peer, 8, "query_stats",
                 "{\"table_type\": \"cash\", \"site_id\": 100, \"players\": [\"Hero\"], \"stats\": [\"Player\", "
                 "\"Hands\"]}");
    ASSERT_TRUE(answer["result"].IsArray()) << text(answer);
    // Row 0 is Hero, and column 1 is the second stat asked for, Hands. Values follow the order of
    // the request's stats array.
    EXPECT_EQ(u8(answer["result"][0u][1u]["v"].AsString()), "96");

    answer = ask(peer, 9, "get_hands", "{\"hands\": [{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\"}]}");
    ASSERT_EQ(answer["result"].Size(), 1) << text(answer);

    // No rows answer null inline.
    answer = ask(peer, 10, "query_stats",
                 "{\"table_type\": \"cash\", \"site_id\": 100, \"players\": [\"nobody\"], \"stats\": [\"Player\", \"Hands\"]}");
    // The member must be present as well as null, so a reply that has no result at all does not
    // pass.
    EXPECT_TRUE(answer.HasMember("result"));
    EXPECT_TRUE(answer["result"].IsNull()) << text(answer);

    // -32602 is the JSON-RPC code for invalid params. Each of these requests lacks exactly one
    // required parameter, which the message has to name.
    answer = ask(peer, 11, "get_hands_to_file", "{\"hands\": []}");
    EXPECT_EQ(answer["error"]["code"].AsInt(), -32602);
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "Parameter 'file_name' required");
    answer = ask(peer, 12, "get_hands_to_shared_memory", "{\"hands\": [], \"memory_name\": \"m\"}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "Parameter 'memory_size' required");
    // With all parameters present the request gets past the parameter checks and fails with -1
    // instead, the code for an operation that could not be carried out.
    answer = ask(peer, 13, "get_hands_to_shared_memory", "{\"hands\": [], \"memory_name\": \"m\", \"memory_size\": 1}");
    EXPECT_EQ(answer["error"]["code"].AsInt(), -1);
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "Not supported on this platform");
    EXPECT_TRUE(channel->allReceived().empty()) << "no callbacks for inline answers";
}

// With API 1.2 the direct reply "OK" only says that the request was accepted; the outcome follows
// in a callback with the same id. Each step therefore checks the reply first and then waits.
TEST_F(CorpusPgApiDataChannel, CallbacksForApi12)
{
    // Declared first so that it outlives everything else in the test, including the thread pool,
    // which is shut down on the last line.
    wxInitializer toolkit;
    ThreadPool::sm_inst.startup();
    TestChannel::Peer* peer = connect("1.2");

    // get_stats stays inline.
    wxJSONValue answer = ask(peer, 20, "get_stats", "{\"table_type\": \"tournament\"}");
    EXPECT_TRUE(answer["result"].IsArray()) << text(answer);

    // The tournament hand is asked for first on purpose, so that finding the cash hand at index 0
    // shows the result is reordered.
    answer = ask(peer, 21, "get_hands",
                 "{\"hands\": [{\"site_id\": 100, \"hand_no\": \"" + m_tourney + "\"}, {\"site_id\": 100, "
                 "\"hand_no\": \"" + m_cash + "\"}]}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    wxJSONValue callback = callbackOf(peer, 21);
    EXPECT_EQ(u8(callback["caller_method"].AsString()), "get_hands");
    ASSERT_EQ(callback["result"].Size(), 2) << text(callback);
    // Each entry is a base64 text. The string is built with an explicit size, so it does not
    // depend on a terminating zero in the buffer.
    const Buffer first = vnxBase64Decode(callback["result"][0u].AsString());
    EXPECT_NE(std::string(reinterpret_cast<const char*>(first.getData()), first.getSize()).find(m_cash),
              std::string::npos)
        << "cash first";

    // No rows: the success form, whose result is "OK".
    answer = ask(peer, 22, "query_stats",
                 "{\"table_type\": \"cash\", \"site_id\": 100, \"players\": [\"nobody\"], \"stats\": [\"Player\", \"Hands\"]}");
    // The same query answers null inline for API 1.1; here the callback carries "OK" in place of
    // rows.
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    callback = callbackOf(peer, 22);
    EXPECT_EQ(u8(callback["result"].AsString()), "OK") << text(callback);

    // A file in a missing folder fails by callback, naming the file.
    TestSupport::TempDir dir;
    // The folder "missing" is never created inside the temporary one, so opening the file has to
    // fail.
    const std::string missing = u8(dir.file("missing/hands.txt"));
    answer = ask(peer, 23, "get_hands_to_file", "{\"hands\": [], \"file_name\": \"" + missing + "\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    callback = callbackOf(peer, 23);
    EXPECT_EQ(callback["error"]["code"].AsInt(), -1);
    EXPECT_EQ(u8(callback["error"]["message"].AsString()), "Unable to write to file: '" + missing + "'");

    // While the database is being updated: "OK", then the refusal with 120; query_stats
    // is refused at once.
    ConnectionManager::IsUpdatingFn previous = ConnectionManager::setIsUpdatingHook([] { return true; });
    // The hook makes the program believe an update is running. The previous one is kept, because
    // leaving this one in place would get later tests refused as well.
    answer = ask(peer, 24, "get_hands", "{\"hands\": []}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    callback = callbackOf(peer, 24);
    EXPECT_EQ(callback["error"]["code"].AsInt(), 120);
    EXPECT_EQ(u8(callback["error"]["message"].AsString()), "The database is currently being updated");
    // No callbackOf() here: the refusal is in the direct reply, unlike the one for get_hands
    // above.
    answer = ask(peer, 25, "query_stats", "{\"table_type\": \"cash\", \"site_id\": 100, \"stats\": [\"Hands\"]}");
    EXPECT_EQ(answer["error"]["code"].AsInt(), 120);
    ConnectionManager::setIsUpdatingHook(previous);

    ThreadPool::sm_inst.shutdown();
}

// These requests use callbacks whatever the version, so a 1.1 connection also needs the running
// pool and the waits.
TEST_F(CorpusPgApiDataChannel, TagsAndNotesCallBackEvenForApi11)
{
    wxInitializer toolkit;
    ThreadPool::sm_inst.startup();
    TestChannel::Peer* peer = connect("1.1");

    // set_hand_tags answers at once; get_hand_tags and query_notes by callback.
    wxJSONValue answer = ask(peer, 30, "set_hand_tags",
                             "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\", \"tags\": [\"Bluff\"]}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK") << text(answer);
    answer = ask(peer, 31, "get_hand_tags", "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    wxJSONValue callback = callbackOf(peer, 31);
    EXPECT_EQ(text(callback["result"]), "[\"Bluff\"]") << text(callback);

    // Hand number 1 is not stored. The request is still accepted with "OK", and the failure comes
    // by callback as -32603, JSON-RPC's internal error, with no text after "Reason: ".
    answer = ask(peer, 32, "get_hand_tags", "{\"site_id\": 100, \"hand_no\": \"1\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    callback = callbackOf(peer, 32);
    EXPECT_EQ(callback["error"]["code"].AsInt(), -32603);
    EXPECT_EQ(u8(callback["error"]["message"].AsString()), "Unable to grab id_hand from database.  Reason: ");

    // No players gives an empty array, not the "OK" that an empty query_stats result turns into.
    answer = ask(peer, 33, "query_notes", "{\"site_id\": 100, \"players\": []}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    callback = callbackOf(peer, 33);
    EXPECT_EQ(text(callback["result"]), "[]") << text(callback);

    // While the database is being updated the reads are refused at once, the write is not.
    ConnectionManager::IsUpdatingFn previous = ConnectionManager::setIsUpdatingHook([] { return true; });
    // The same request as number 31, but now the error is already in the direct reply.
    answer = ask(peer, 34, "get_hand_tags", "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\"}");
    EXPECT_EQ(answer["error"]["code"].AsInt(), 120);
    answer = ask(peer, 35, "query_notes", "{\"site_id\": 100, \"players\": []}");
    EXPECT_EQ(answer["error"]["code"].AsInt(), 120);
    // An empty tag list is still a write, so it goes through while both reads are refused.
    answer = ask(peer, 36, "set_hand_tags", "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\", \"tags\": []}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK") << text(answer);
    ConnectionManager::setIsUpdatingHook(previous);
    ThreadPool::sm_inst.shutdown();
}

// Each request here should change or read only the record of the app that sent it. The test sends
// as Beta and then looks at the host directly.
TEST_F(CorpusPgApiDataChannel, SubscriptionsMenusAndSettingsAreTheAppsOwn)
{
    TestChannel::Peer* peer = connect("1.1");
    vnApiAppHost* host = vnApiAppHost::inst();

    // The HUD is off: no tables, but the app is recorded for them.
    wxJSONValue answer = ask(peer, 40, "request_tables", "{}");
    EXPECT_EQ(text(answer["result"]), "{\"tables\":null}");
    EXPECT_TRUE(host->appInfo("Beta").askedForTables);
    answer = ask(peer, 41, "request_hands", "{}");
    EXPECT_EQ(text(answer["result"]), "{\"import_started\":\"none\"}");
    EXPECT_TRUE(host->appInfo("Beta").askedForHands);
    EXPECT_EQ(u8(ask(peer, 42, "request_tags", "{}")["result"].AsString()), "OK");
    EXPECT_EQ(u8(ask(peer, 43, "request_notes", "{}")["result"].AsString()), "OK");
    EXPECT_TRUE(host->appInfo("Beta").askedForTags);
    EXPECT_TRUE(host->appInfo("Beta").askedForNotes);
    EXPECT_FALSE(host->appInfo("Alpha").askedForHands) << "another app's record is left alone";

    // An empty menu list is stored as the single entry "-", not as an empty array.
    answer = ask(peer, 44, "register_hands_menu", "{\"menu_items\": []}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    // A snapshot taken now. The later format checks call appInfo() again, because this copy does
    // not follow the changes.
    const vnApiAppHost::app_info_t beta = host->appInfo("Beta");
    ASSERT_EQ(beta.handMenus.getCount(), 1);
    EXPECT_EQ(u8(beta.handMenus[0]), "-");
    EXPECT_EQ(beta.handFormat, vnApiAppHost::HandFormatXml) << "XML without a format";
    answer = ask(peer, 144, "register_hands_menu", "{\"menu_items\": [\"Send\"], \"format\": \"text\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    EXPECT_EQ(host->appInfo("Beta").handFormat, vnApiAppHost::HandFormatText) << "another format is the text form";
    // Asked for after the text form, so this shows that "xml" is really applied and is not just
    // the default left standing.
    answer = ask(peer, 145, "register_hands_menu", "{\"menu_items\": [\"Send\"], \"format\": \"xml\"}");
    EXPECT_EQ(host->appInfo("Beta").handFormat, vnApiAppHost::HandFormatXml);
    // A plain string is accepted in place of an array and becomes one menu item.
    answer = ask(peer, 45, "register_menu", "{\"menu_items\": \"Open\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    ASSERT_EQ(host->getAppMenus("Beta").getCount(), 1);
    answer = ask(peer, 46, "register_menu", "{}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "Missing required parameters: menu_items");
    // Only the icon is missing, yet the message names both required parameters.
    answer = ask(peer, 47, "register_note_tab", "{\"tab_name\": \"Mine\"}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "register_note_tab requires 'tab_name' and 'tab_icon'");

    // Settings: not found, and recorded all the same.
    answer = ask(peer, 48, "get_setting", "{\"name\": \"system_dpi\"}");
    // 120 is also the code of the refusal during a database update, so the message is needed to
    // tell the two apart.
    EXPECT_EQ(answer["error"]["code"].AsInt(), 120);
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "setting not found: 'system_dpi'");
    const Array<wxString> users = host->getAppsUsingSetting("system_dpi");
    ASSERT_EQ(users.getCount(), 1);
    EXPECT_EQ(u8(users[0]), "Beta");
    // The site number is part of the setting's name: the trailing 100 asks about site 100.
    answer = ask(peer, 49, "get_setting", "{\"name\": \"is_auto_import_running_for_100\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "false");
    answer = ask(peer, 50, "get_tracker_hwnd", "{}");
    EXPECT_EQ(u8(answer["result"].AsString()), "");
    EXPECT_TRUE(answer["result"].IsString());

    // A cancelled callback: the next callback for that id is dropped.
    answer = ask(peer, 51, "cancel_callback", "{\"caller_id\": 77}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
}

TEST_F(CorpusPgApiDataChannel, WindowStepsGoToTheGuiThread)
{
    TestSupport::ExecutorPump pump;
    // The steps below capture this list by reference, so they must be replaced again before the
    // test returns.
    std::vector<std::string> calls;
    ApiGuiSteps steps;
    steps.busyBegin = [&] { calls.push_back("busy begin"); };
    steps.busyEnd = [&] { calls.push_back("busy end"); };
    steps.messageBox = [&](const wxString& message, const wxString& caption) {
        calls.push_back("box " + u8(caption) + ": " + u8(message));
    };
    // The arrays run in parallel: index i of sites, hands, kinds and starts describes one hand. A
    // start is a street and action pair, so a cash hand at street 2, action 3 is written as
    // 100:number:Cash:2/3.
    steps.replay = [&](const wxString& app, const Array<int>& sites, const Array<wxString>& hands,
                       const Array<wxString>& kinds, bool tournament, const std::vector<std::pair<int, int>>& starts) {
        std::string line = "replay " + u8(app) + (tournament ? " tournament" : " cash");
        for (int i = 0; i < hands.getCount(); ++i)
            line += " " + std::to_string(sites[i]) + ":" + u8(hands[i]) + ":" + u8(kinds[i]) + ":" +
                    std::to_string(starts[i].first) + "/" + std::to_string(starts[i].second);
        calls.push_back(line);
    };
    const ApiGuiSteps previous = setApiGuiSteps(steps);
    TestChannel::Peer* peer = connect("1.1");

    // The second of three is not stored: it is named and nothing opens.
    wxJSONValue answer = ask(peer, 60, "replay_hands",
                             "{\"hand_selectors\": [{\"site_id\": 100, \"hand_no\": \"" + m_cash +
                                 "\"}, {\"site_id\": 100, \"hand_no\": \"1\"}, {\"site_id\": 100, \"hand_no\": \"" +
                                 m_tourney + "\"}]}");
    EXPECT_EQ(answer["error"]["code"].AsInt(), -32602);
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "Unable to find hand in the database: 100 - 1");
    // A selector without a site is refused as malformed, before the question of whether the hand
    // exists.
    answer = ask(peer, 61, "replay_hands", "{\"hand_selectors\": [{\"hand_no\": \"1\"}]}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "Hand selector must contain both a site_id and a hand_no");
    // An empty list and a missing list are told apart by their messages.
    answer = ask(peer, 62, "replay_hands", "{\"hand_selectors\": []}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "There are no hands to replay");
    answer = ask(peer, 63, "replay_hands", "{}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "No hand selectors sent to replay_hands");

    // Cash first, then tournament: one flag for all, from the first hand.
    answer = ask(peer, 64, "replay_hands",
                 "{\"hand_selectors\": [{\"site_id\": 100, \"hand_no\": \"" + m_cash +
                     "\", \"street\": 2, \"action\": 3}, {\"site_id\": 100, \"hand_no\": \"" + m_tourney + "\"}]}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    // Without a title the caption is made from the app's name, giving "Beta Message".
    answer = ask(peer, 65, "message_box", "{\"message\": \"Hello\"}");
    EXPECT_EQ(u8(answer["result"].AsString()), "OK");
    answer = ask(peer, 66, "message_box", "{\"title\": \"T\"}");
    EXPECT_EQ(u8(answer["error"]["message"].AsString()), "No message sent to message_box");
    EXPECT_EQ(u8(ask(peer, 67, "busy_state_begin", "{}")["result"].AsString()), "OK");
    EXPECT_EQ(u8(ask(peer, 68, "busy_state_end", "{}")["result"].AsString()), "OK");
    // The pump has not run yet, so an entry here would mean that a step ran directly while the
    // request was being handled.
    EXPECT_TRUE(calls.empty()) << "nothing runs on the channel's thread";

    // Four requests were accepted: the replay, one box, and busy begin and end. The refused ones
    // must add nothing, which the exact comparison below checks along with the order.
    ASSERT_TRUE(pump.until([&] { return calls.size() >= 4; }));
    const std::vector<std::string> expected = {
        "replay Beta cash 100:" + m_cash + ":Cash:2/3 100:" + m_tourney + ":Tournament:0/0",
        "box Beta Message: Hello",
        "busy begin",
        "busy end",
    };
    EXPECT_EQ(calls, expected);
    setApiGuiSteps(previous);
}
