/*
 * Checks which app is sent which event and with what parameters. Two peers complete the handshake
 * and answer whatever arrives; the tests raise events through the host, the app manager or the
 * program's own hooks and signals, and read the requests back with methods() and params(). Many
 * events go only to apps marked as having asked for them, so a test sets the marks first and then
 * also checks that the other app stayed silent. Further tests cover the parsing of answers, small
 * text formats, menus, note tabs and the replay of an app's note.
 */
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "Apps/ApiSend.h"
#include "Core/ApiAppManager.h"
#include "Hud/HandManager.h"
#include "Hud/HudRequests.h"
#include "Notes/TagManager.h"
#include "Players/Player.h"
#include "Hud/TableItem.h"

namespace
{
// Two verified apps on request connections that answer every request with "OK".
class Events : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        alpha = connectApp("Alpha", "ALPHA-1");
        beta = connectApp("Beta", "beta-7f");
    }
    void TearDown() override
    {
        // The table sources set by the tests refer to their local variables, which are gone by
        // now, so the source is replaced before the base tear-down runs.
        vnApiAppHost::setTableListSource(previousTables);
        HostFixture::TearDown();
    }

    // Returns a peer whose connection has finished the handshake and come to rest, ready for the
    // program's requests.
    TestChannel::Peer* connectApp(const wxString& app, const wxString& id)
    {
        TestChannel::Peer* peer = channel->connect();
        peer->answer = [](const wxString& request) -> std::optional<wxString> {
            // The id is copied from the request, because the sender notes an error when an answer
            // carries another one.
            return wxString::Format("{\"id\":%d,\"result\":\"OK\"}", ApiUtil::stringToJsonValue(request)["id"].AsInt());
        };
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(ApiUtil::stringToJsonValue(channel->handshake(peer, app, id, "1.2", true)).HasMember("result"));
        // The handshake's answer can be back before the connection reaches its idle state, so the
        // state is waited for and not read once.
        EXPECT_TRUE(TestSupport::eventually([&] { return peer->connection->m_state == vnApiConnection::StateIdleWait; }));
        return peer;
    }

    // The methods an app was sent, in order.
    static std::vector<wxString> methods(const TestChannel::Peer* peer)
    {
        std::vector<wxString> names;
        for (const wxString& text : peer->received)
            names.push_back(ApiUtil::stringToJsonValue(text)["method"].AsString());
        return names;
    }
    static wxJSONValue params(const TestChannel::Peer* peer, size_t index)
    {
        // at() throws when fewer requests arrived than the test expects, which ends the test
        // instead of reading past the end.
        return ApiUtil::stringToJsonValue(peer->received.at(index))["params"];
    }

    TestChannel::Peer* alpha = nullptr;
    TestChannel::Peer* beta = nullptr;
    vnApiAppHost::TableListFn previousTables;
};

TEST_F(Events, HandsGoToTheAppsThatAskedAndTablesAreFetchedOnce)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    host->setAppRequestHands("Alpha");
    host->setAppRequestHands("Beta");
    host->setAppRequestTables("Alpha");
    host->setAppRequestTables("Beta");
    int fetched = 0;
    vnApiAppHost::setTableListSource([&] {
        ++fetched;
        wxJSONValue tables(wxJSONTYPE_ARRAY);
        wxJSONValue table(wxJSONTYPE_OBJECT);
        table["site_id"] = 5;
        table["table"] = "Ring 1";
        tables.Append(table);
        return tables;
    });
    // Through the hand manager's hook, as the program installs it.
    HandManager::AppsFn installed = HandManager::setAppsHook({});
    // Setting a hook returns the one it replaces, so swapping in an empty hook and putting the old
    // one back is the way to get hold of what the program installed.
    HandManager::setAppsHook(installed);
    ASSERT_TRUE(installed);
    installed("Hand #1", false);
    installed("Hand #2", true);
    // Two hands and two apps make two fetches, not four: the table list is built once for each
    // hand and shared by the apps.
    EXPECT_EQ(fetched, 2);
    EXPECT_EQ(methods(alpha), (std::vector<wxString>{"hands", "tables", "hands", "tables"}));
    EXPECT_EQ(methods(beta), (std::vector<wxString>{"hands", "tables", "hands", "tables"}));
    // The hand's text travels as Base64; this is "Hand #1".
    EXPECT_EQ(params(alpha, 0)["hand"].AsString(), "SGFuZCAjMQ==");
    // The flag is turned round on the way: false in the hook gives observed_only as true, while
    // true leaves the member out altogether.
    EXPECT_TRUE(params(alpha, 0)["observed_only"].AsBool());
    EXPECT_FALSE(params(alpha, 2).HasMember("observed_only"));
    EXPECT_EQ(params(beta, 1)["tables"][0u]["table"].AsString(), "Ring 1");
}

TEST_F(Events, NoAppAskedForTablesFetchesNothing)
{
    vnApiAppHost::inst()->setAppRequestHands("Beta");
    int fetched = 0;
    vnApiAppHost::setTableListSource([&] {
        ++fetched;
        return wxJSONValue(wxJSONTYPE_ARRAY);
    });
    vnApiAppHost::inst()->handImported("Hand", true);
    // The table source is called only if some app has asked for tables. The hand itself still goes
    // out to Beta.
    EXPECT_EQ(fetched, 0);
    EXPECT_TRUE(alpha->received.empty());
    EXPECT_EQ(methods(beta), std::vector<wxString>{"hands"});
}

TEST_F(Events, CallbacksReachTheAppTheyName)
{
    HudAppCallbackHook installed = setHudAppCallbackHook({});
    setHudAppCallbackHook(installed);
    ASSERT_TRUE(installed);
    // The id has the form app, "$$", callback. The first three have no separator, no app name and
    // an unknown app, and are dropped; only the last arrives, with the prefix cut off.
    for (const char* id : {"refresh", "$$refresh", "Gamma$$refresh", "Alpha$$refresh"})
        installed(42, id, wxPoint(10, 20));
    EXPECT_TRUE(beta->received.empty());
    ASSERT_EQ(methods(alpha), std::vector<wxString>{"callback"});
    const wxJSONValue sent = params(alpha, 0);
    EXPECT_EQ(sent["callback"].AsString(), "refresh");
    // Window number and position are both sent as text, the point as "x,y".
    EXPECT_EQ(sent["window_id"].AsString(), "42");
    EXPECT_EQ(sent["position"].AsString(), "10,20");
}

TEST_F(Events, BusyPeriodsNestAndRestoresAreAnnounced)
{
    vnApiAppManager* manager = vnApiAppManager::inst();
    // Busy periods are counted: two begins and two ends give one sleep_begin and one sleep_end, so
    // a caller must match each begin with an end or the apps stay in the sleeping state.
    manager->sleepBegin();
    manager->sleepBegin();
    EXPECT_TRUE(manager->isSleeping());
    manager->sleepEnd();
    manager->sleepEnd();
    EXPECT_FALSE(manager->isSleeping());
    // A restore is a busy period too. Its sleep pair lies inside the restore pair: sleep_begin
    // follows the begin, and sleep_end comes before the complete.
    manager->databaseRestoreBegin();
    manager->databaseRestoreComplete();
    manager->statsChanged();
    const std::vector<wxString> expected = {"sleep_begin",       "sleep_end",
                                            "database_restore_begin", "sleep_begin",
                                            "sleep_end",         "database_restore_complete",
                                            "stats_changed"};
    EXPECT_EQ(methods(alpha), expected);
    EXPECT_EQ(methods(beta), expected);
    // An event without parameters leaves the member out and does not send an empty one.
    EXPECT_FALSE(ApiUtil::stringToJsonValue(alpha->received[0]).HasMember("params"));
}

TEST_F(Events, SettingsGoOnlyToTheAppsThatReadThem)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    // No app has read this setting yet, so the change is sent to nobody.
    host->settingsChanged("active_database", "poker");
    EXPECT_TRUE(alpha->received.empty());
    EXPECT_TRUE(beta->received.empty());
    // The mark belongs to one app and one setting name, so from here on the same change reaches
    // Beta alone.
    host->setAppRequestedSetting("Beta", "active_database");
    host->settingsChanged("active_database", "poker");
    EXPECT_TRUE(alpha->received.empty());
    ASSERT_EQ(methods(beta), std::vector<wxString>{"settings_changed"});
    EXPECT_EQ(params(beta, 0)["new_value"].AsString(), "poker");
    EXPECT_EQ(host->getAppsUsingSetting("active_database").getCount(), 1);
}

// The launch subscribes the "active_player" setting to the players' change signal; a
// change before the launch reaches nobody.
TEST_F(Events, ActivePlayerChangesReachTheAppsThatReadThemAfterTheLaunch)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    // The connections made in SetUp outlast this change of the list: Beta, added again under the
    // same name and id, still gets its event on the same peer.
    host->clearApps();
    host->addApp("Alpha", "ALPHA-1", "1.0", "");
    host->addApp("Beta", "beta-7f", "2.0", "");
    host->setAppRequestedSetting("Beta", "active_player");
    Player::inst()->setActivePlayer("Early Bird", 2);
    EXPECT_TRUE(beta->received.empty());

    host->launchApps();
    Player::inst()->setActivePlayer("Hero Name", 7);
    EXPECT_TRUE(alpha->received.empty());
    // Exactly one request, so the change made before the launch is not delivered late either.
    ASSERT_EQ(methods(beta), std::vector<wxString>{"settings_changed"});
    EXPECT_EQ(params(beta, 0)["setting"].AsString(), "active_player");
    // The value is an object with name and site here, where active_database sent plain text.
    const wxJSONValue player = params(beta, 0)["new_value"];
    EXPECT_EQ(player["player_name"].AsString(), "Hero Name");
    EXPECT_EQ(player["site_id"].AsInt(), 7);
    // The same player again is no change.
    Player::inst()->setActivePlayer("Hero Name", 7);
    EXPECT_EQ(beta->received.size(), 1u);
}

TEST_F(Events, MenuChoiceAndTagChangesReachTheirApps)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    // A menu choice goes to the app it names without any mark set beforehand; an unknown name is
    // ignored.
    host->menuItem("Beta", "Open");
    host->menuItem("Nobody", "Open");
    ASSERT_EQ(methods(beta), std::vector<wxString>{"menu_selected"});
    EXPECT_EQ(params(beta, 0)["menu_item"].AsString(), "Open");

    host->setAppRequestTags("Alpha");
    // Asking a second time must not double the event: Alpha gets a single "tags" request below.
    host->setAppRequestTags("Alpha");
    host->setAppRequestTags("Beta");
    Array<wxString> tags;
    tags.add("bluff");
    // Raised on the tag manager's own signal, so the test also covers the subscription that leads
    // from there to the apps.
    TagManager::m_inst.m_signal_changed.emit(3, "H-9", false, tags);
    EXPECT_EQ(methods(alpha), std::vector<wxString>{"tags"});
    EXPECT_EQ(methods(beta), (std::vector<wxString>{"menu_selected", "tags"}));
    EXPECT_EQ(params(alpha, 0)["hand_no"].AsString(), "H-9");
    EXPECT_EQ(params(alpha, 0)["tags"][0u].AsString(), "bluff");
    EXPECT_EQ(user.logged("vnApiAppManager").size(), 3u);
}

TEST_F(Events, ImportEventsGoToTheAppsThatAskedForHands)
{
    vnApiAppHost::inst()->setAppRequestHands("Alpha");
    vnApiAppHost::inst()->autoImportStarted();
    vnApiAppHost::inst()->manualImportStarted();
    vnApiAppHost::inst()->importStopped();
    // Both kinds of start share one event name and differ only in import_type. The mark for hands
    // decides who gets these events, so Beta, which has none, gets nothing.
    EXPECT_EQ(methods(alpha), (std::vector<wxString>{"import_started", "import_started", "import_stopped"}));
    EXPECT_EQ(params(alpha, 0)["import_type"].AsString(), "auto");
    EXPECT_EQ(params(alpha, 1)["import_type"].AsString(), "manual");
    EXPECT_TRUE(beta->received.empty());
}

TEST(EventTexts, AnswersPointsAndColours)
{
    TestSupport::LoggedUserFolder user;
    struct Case
    {
        const char* answer;
        bool ok;
        const char* error;
    };
    // Each answer is checked against the expected id 7. The row with id 8 stands apart: the call
    // returns true and still leaves a text in m_error, so a filled m_error alone does not mean
    // failure.
    const Case cases[] = {
        {"{\"id\":7,\"error\":{\"message\":\"boom\",\"code\":3}}", false, "Error: boom (3)"},
        {"{\"id\":7,\"error\":{\"message\":\"boom\",\"code\":3,\"data\":\"x\"}}", false, "Error: boom (3), Data: x"},
        {"{\"id\":7,\"error\":\"bad\"}", false, "Error: bad"},
        {"{\"id\":7,\"error\":{}}", false, "Error: Unspecific Error"},
        {"{\"id\":8,\"result\":1}", true, "Error: returned id (8) does not match expected id (7)"},
        {"{\"result\":1}", false, "Expecting 'id' in API JSON response: {\"result\":1}"},
        {"{\"id\":7}", false, "Error: result is required"},
    };
    for (const Case& c : cases)
    {
        // A new object for each row, so that the error text of one answer cannot carry over to the
        // next.
        VelvaneApiSend send("Alpha");
        EXPECT_EQ(send.jsonResponseString(c.answer, 7), c.ok) << c.answer;
        EXPECT_EQ(send.m_error, c.error) << c.answer;
    }
    // The point as a share of the size, with four decimals: 400 / 800 is 0.5000 and 150 / 600 is
    // 0.2500.
    EXPECT_EQ(VelvaneApiSend::centrePoint(wxSize(800, 600), wxPoint(400, 150)), "0.5000,0.2500");
    // Eight hex digits with the alpha value first: opaque red is ff, then ff, 00, 00.
    EXPECT_EQ(VelvaneApiSend::colourText(wxColour(255, 0, 0)), "ffff0000");
    EXPECT_EQ(vnApiAppHost::autoNoteLine("Limps", wxDateTime(5, wxDateTime::Mar, 2024, 12)), "[2024/03/05] Limps");
    // An invalid date leaves the line without its stamp.
    EXPECT_EQ(vnApiAppHost::autoNoteLine("Limps", wxDateTime()), "Limps");
}

TEST_F(Events, MenusAndNoteTabs)
{
    vnApiAppHost* host = vnApiAppHost::inst();
    Array<wxString> menus;
    menus.add("Open");
    // The dash counts as an entry like any other, which makes two.
    menus.add("-");
    host->setAppMenus("Alpha", menus);
    EXPECT_EQ(host->getAppMenus("Alpha").getCount(), 2);
    // A new list replaces the old one, so an empty list removes an app's menus. An unknown app
    // gives an empty list as well.
    host->setAppMenus("Alpha", Array<wxString>());
    EXPECT_EQ(host->getAppMenus("Alpha").getCount(), 0);
    EXPECT_EQ(host->getAppMenus("Nobody").getCount(), 0);

    EXPECT_FALSE(host->hasAnyNoteTabs());
    host->setAppNoteTab("Beta", "Reads", "note_icon");
    // The same tab again is not merged with the first: both are kept, which makes three below
    // together with the entry already in the array.
    host->setAppNoteTab("Beta", "Reads", "note_icon");
    EXPECT_TRUE(host->hasAnyNoteTabs());
    Array<wxString> apps;
    Array<wxString> tabs;
    Array<wxString> icons;
    // The three arrays run in step, one index for each tab, and are appended to without being
    // cleared, so what they held before stays in front.
    apps.add("kept");
    tabs.add("kept");
    icons.add("kept");
    host->getAllAppNoteTabs(&apps, &tabs, &icons);
    ASSERT_EQ(apps.getCount(), 3);
    EXPECT_EQ(apps[0], "kept");
    EXPECT_EQ(apps[2], "Beta");
    EXPECT_EQ(tabs[1], "Reads");
    EXPECT_EQ(icons[2], "note_icon");
    EXPECT_EQ(user.logged("vnApiAppManager"),
              (std::vector<wxString>{"Adding note tab: Beta / Reads", "Adding note tab: Beta / Reads"}));
    // No app asked for notes: a note change does nothing.
    host->noteChanged(1, "Villain");
    EXPECT_TRUE(alpha->received.empty());
    EXPECT_TRUE(beta->received.empty());
}
}

namespace
{
TEST_F(Events, ReplayOfAnAppsNoteChecksTheHandsItGets)
{
    // One answer for each call below: no hands at all, a list whose second hand has no site_id,
    // and a complete hand whose number contains a quote and SQL text.
    std::vector<std::string> answers = {"[]", "[{\"site_id\":1,\"hand_no\":\"7\"},{\"hand_no\":\"8\"}]",
                                        "[{\"site_id\":1,\"hand_no\":\"7'; drop table x; --\"}]"};
    size_t next = 0;
    alpha->answer = [&](const wxString& request) -> std::optional<wxString> {
        const int id = ApiUtil::stringToJsonValue(request)["id"].AsInt();
        // Once the three answers are used up, any further request gets "OK", so the index never
        // runs past the end.
        const std::string result = next < answers.size() ? answers[next++] : std::string("\"OK\"");
        return wxString::Format("{\"id\":%d,\"result\":%s}", id, result.c_str());
    };
    std::vector<wxString> opened;
    // The previous opener is kept to be put back below, because this one refers to the test's
    // local variables.
    TableItemNoteEditor::ReplayOpener previous = TableItemNoteEditor::setReplayOpener(
        [&](const Array<int>& siteIds, const Array<wxString>& handNumbers, const Array<wxString>& kinds, bool tournament) {
            EXPECT_EQ(siteIds.getCount(), 1);
            EXPECT_FALSE(tournament);
            for (int i = 0; i < handNumbers.getCount(); ++i)
                opened.push_back(handNumbers[i] + "|" + kinds[i]);
        });
    for (size_t i = 0; i < answers.size(); ++i)
        TableItemNoteEditor::ipcReplayApiNote("Alpha", "N-1");
    // Queued work has to run while the recording opener is still in place, or its hands would go
    // to the previous one.
    runQueued();
    TableItemNoteEditor::setReplayOpener(previous);
    // The app's stand-in outlives the test's locals: the shutdown still sends "quit".
    alpha->answer = beta->answer;
    // All three answers were used, so each call did send its request.
    EXPECT_EQ(next, answers.size());
    ASSERT_EQ(methods(alpha), (std::vector<wxString>{"note_hands", "note_hands", "note_hands"}));
    EXPECT_EQ(params(alpha, 0)["note_id"].AsString(), "N-1");
    // One incomplete hand rejects the whole list: hand 7 of the second answer is complete but is
    // not opened either.
    EXPECT_EQ(user.logged("TableItemNoteEditor (ERROR)"),
              (std::vector<wxString>{"Result from Alpha does not contain any hands",
                                     "Result from Alpha does not contain valid information"}));
    // No hand is stored here: the hand still reaches the replayer, with no kind, and its
    // number was only ever a bound value.
    EXPECT_EQ(opened, std::vector<wxString>{"7'; drop table x; --|"});
}
}
