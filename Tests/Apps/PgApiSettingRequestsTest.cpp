// The settings and small program requests of the add-on apps: "get_setting", "noop",
// "cancel_callback", the HUD profile requests, "popup_image" and "import_hand".
#include "ApiRequestFixture.h"

#include "Core/Digests.h"
#include "Database/ConnectionManager.h"
#include "Notes/TagManager.h"

using namespace ApiRequestTest;

namespace
{
using CorpusPgApiSettingRequests = ApiRequestFixture;

// Calls getSetting directly with a hand-made connection, so a test can choose the API version the
// answer is shaped for. A null name leaves the parameter object without "name", which is a
// different request from one with an empty name.
Outcome setting(const char* name, const char* version = "1.1")
{
    Outcome out;
    ApiConnectionValues connection{"Test App", version};
    wxJSONValue params(wxJSONTYPE_OBJECT);
    if (name)
        params["name"] = name;
    out.ok = ApiOps::getSetting(params, out.result, out.error, out.code, connection);
    return out;
}
} // namespace

TEST_F(CorpusPgApiSettingRequests, SettingsThePlatformAnswers)
{
    const struct
    {
        const char* name;
        std::string value; // empty: not found
    } cases[] = {
        {"system_dpi", ""},
        {nullptr, ""},
        {"no such setting", ""},
        {"dark_mode", "false"},
        {"theme", "default"},
        {"database_updating", "false"},
        {"import_started", "none"},
        {"is_auto_import_running_for_100", "false"},
        {"is_auto_import_enabled_for_x", "false"},
        {"active_database_alias", "Main"},
        {"active_database", databaseName()},
    };
    // An empty expected value marks a refusal, so a setting whose proper answer is an empty text
    // could not be listed in this table.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(no name)");
        const Outcome out = setting(c.name);
        if (c.value.empty())
        {
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(out.code, 120);
            // A request without a name is reported with the word null in the quotes: "setting not
            // found: 'null'".
            EXPECT_EQ(u8(out.error), std::string("setting not found: '") + (c.name ? c.name : "null") + "'");
        }
        else
        {
            // Fatal on purpose: after a refusal there is no result to read, and the message shows
            // the error instead.
            ASSERT_TRUE(out.ok) << u8(out.error);
            EXPECT_EQ(u8(out.result.AsString()), c.value);
            // Flags come back as text too: "dark_mode" answers the string "false", not a JSON
            // boolean.
            EXPECT_TRUE(out.result.IsString());
        }
    }
    // This setting answers an object and not a text, so it cannot be a row of the table above.
    Outcome player = setting("active_player");
    ASSERT_TRUE(player.ok);
    EXPECT_TRUE(player.result.HasMember("player_name"));
    EXPECT_TRUE(player.result["site_id"].IsInt());

    // With no active database the alias counts as not found. The name is put back straight after
    // the one call and before the checks, so a failing check cannot leave the manager without its
    // database.
    manager().setActiveDatabaseName(wxString());
    const Outcome none = setting("active_database_alias");
    manager().setActiveDatabaseName("Main");
    EXPECT_EQ(none.code, 120);
    EXPECT_EQ(u8(none.error), "setting not found: 'active_database_alias'");
}

TEST_F(CorpusPgApiSettingRequests, HandTagsByApiVersion)
{
    // The hand number is read from the imported hands and not written here; the ORDER BY makes it
    // the same hand on each run.
    const std::string hand = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no LIMIT 1");
    // The tag has to be set on a hand first, so that the list holds at least one name known to
    // this test.
    ASSERT_TRUE(run(ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"" + hand + "\", \"tags\": [\"Apps Tag\"]}")
                    .ok);
    Outcome names = setting("hand_tags", "1.1");
    ASSERT_TRUE(names.ok) << u8(names.error);
    bool seen = false;
    // The list may hold other tags too, so the tag is searched for and no position or total is
    // assumed.
    for (int i = 0; i < names.result.Size(); ++i)
        seen = seen || names.result[static_cast<unsigned>(i)].AsString() == "Apps Tag";
    EXPECT_TRUE(seen) << text(names.result);
    // Version 1.2 answers objects with a name and two images where 1.1 answers plain names. Both
    // lists are expected in the same order, which is why entry 0 of one can be compared with entry
    // 0 of the other.
    Outcome objects = setting("hand_tags", "1.2");
    ASSERT_TRUE(objects.ok);
    ASSERT_EQ(objects.result.Size(), names.result.Size());
    EXPECT_EQ(u8(objects.result[0u]["name"].AsString()), u8(names.result[0u].AsString()));
    EXPECT_EQ(u8(objects.result[0u]["img_checked"].AsString()), "");
    EXPECT_TRUE(objects.result[0u].HasMember("img_unchecked"));
}

TEST(ApiNoop, WaitsAsAskedAndFailsOnRequest)
{
    std::vector<int> waits;
    // The replacement records the milliseconds and returns at once, so the 5000 ms case costs no
    // time. It holds a reference to the local list, so the previous function must be put back
    // before this test ends.
    ApiOps::SleepFn previous = ApiOps::setNoopSleep([&](int ms) { waits.push_back(ms); });
    // The wait may be a number or a numeric text: "250" gives 250. Without the key it is 5000; 0
    // and the unreadable "soon" both end at 10.
    const struct
    {
        const char* params;
        int wait;
        bool ok;
    } cases[] = {
        {"{\"wait\": 0}", 10, true},
        {"{\"wait\": \"250\"}", 250, true},
        {"{}", 5000, true},
        {"{\"wait\": \"soon\"}", 10, true},
        {"{\"wait\": 20, \"should_fail\": false}", 20, true},
        {"{\"wait\": 20, \"should_fail\": true}", 20, false},
    };
    for (const auto& c : cases)
    {
        waits.clear();
        Outcome out;
        ApiConnectionValues connection{"Demo", "1.1"};
        out.ok = ApiOps::noop(json(c.params), out.result, out.error, out.code, connection);
        EXPECT_EQ(out.ok, c.ok) << c.params;
        // Exactly one sleep is expected, in the failing case as well: with "should_fail" the
        // request still waits its 20 ms and fails afterwards.
        EXPECT_EQ(waits, std::vector<int>{c.wait}) << c.params;
        if (!c.ok)
        {
            EXPECT_EQ(out.code, -1);
            EXPECT_EQ(u8(out.error), "Noop returning failure");
        }
        else
            EXPECT_EQ(u8(out.result.AsString()), "OK");
    }
    // The checks in the loop are non-fatal, so this line is reached even when one of them fails.
    ApiOps::setNoopSleep(previous);
}

TEST(ApiHudProfileName, TableTypesAndNames)
{
    // The text before the first " - " is read as the table type. Without "table_type" a bare
    // "Deep" becomes "Cash - Deep", while "Fast - Deep" is refused because Fast is no table type.
    // A given "table_type" replaces that first part: "Deep - Stack - Six" for a tournament gives
    // "Tournament - Stack - Six". Its lower-case form is accepted, "CASH" is not.
    const struct
    {
        const char* params;
        const char* profile; // null: refused
    } cases[] = {
        {"{\"profile_name\": \"Tournament - Deep\"}", "Tournament - Deep"},
        {"{\"profile_name\": \"Deep\"}", "Cash - Deep"},
        {"{\"profile_name\": \"Fast - Deep\"}", nullptr},
        {"{\"profile_name\": \"Fast - Deep\", \"table_type\": \"cash\"}", "Cash - Deep"},
        {"{\"profile_name\": \"Deep - Stack - Six\", \"table_type\": \"tournament\"}", "Tournament - Stack - Six"},
        {"{\"profile_name\": \"Deep\", \"table_type\": \"CASH\"}", nullptr},
    };
    for (const auto& c : cases)
    {
        wxString profile;
        wxString error;
        const bool ok = ApiOps::hudProfileName(json(c.params), profile, error);
        EXPECT_EQ(ok, c.profile != nullptr) << c.params;
        if (c.profile)
            EXPECT_EQ(u8(profile), c.profile) << c.params;
        else
            EXPECT_EQ(u8(error), "'table_type' must either be 'Cash' or 'Tournament'");
    }
}

TEST(ApiProgramRequests, RefusalsOfMissingParametersAndStates)
{
    // Parameters are checked one after another, and the first one missing is named. The
    // change_hud_profile row with just a table lacks both the site and the profile name, yet
    // complains about the site. The import_hand row of 1.0 has both its parameters, gets as far as
    // the state of the auto import and answers 120, not -32602.
    const struct
    {
        ApiOperationFn op;
        const char* version;
        const char* params;
        int code;
        const char* error;
    } cases[] = {
        {ApiOps::cancelCallback, "1.1", "{}", -32602, "cancel_callback requires 'caller_id'"},
        {ApiOps::importHudProfile, "1.1", "{}", -32602, "Unable to import hud profile.  No file specified"},
        {ApiOps::importHudProfile, "1.1", "{\"file_name\": \"/no/such\\\\dir/p.vnp\", \"profile_name\": \"Deep\"}",
         -32602, "Unable to import hud profile.  File does not exist: /no/such\\\\dir/p.vnp"},
        {ApiOps::changeHudProfile, "1.1", "{\"table\": \"t\"}", -32602,
         "Unable to change hud profile.  Missing site_id parameter"},
        {ApiOps::changeHudProfile, "1.1", "{\"site_id\": 100, \"profile_name\": \"Mine\"}", -32602,
         "Unable to change hud profile.  Missing table parameter"},
        {ApiOps::changeHudProfile, "1.1", "{\"site_id\": 100, \"table\": \"t\"}", -32602,
         "Unable to change hud profile.  Missing profile_name parameter"},
        // No table controller runs here: no table to change.
        {ApiOps::changeHudProfile, "1.1", "{\"site_id\": 100, \"table\": \"t\", \"profile_name\": \"Mine\"}", -32603,
         "Unable to change table profile"},
        {ApiOps::popupImage, "1.1", "{\"window_id\": \"abc\", \"image\": \"x\"}", -32602,
         "Missing required parameters: window_id, position, image"},
        {ApiOps::importHand, "1.0", "{\"hand_history\": \"eA==\", \"site_id\": 100}", 120,
         "Auto Import is not running"},
        {ApiOps::importHand, "1.1", "{\"hand_history\": \"eA==\"}", -32602, "import_hand missing 'site_id' parameter"},
        {ApiOps::importHand, "1.1", "{\"site_id\": 100}", -32602, "import_hand missing 'hand_history' parameter"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.params);
        Outcome out;
        ApiConnectionValues connection{"Test App", c.version};
        // The operations share one signature, so a row can name its function and this single call
        // serves them all.
        out.ok = c.op(json(c.params), out.result, out.error, out.code, connection);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(u8(out.error), c.error);
    }
    // The counterpart of the refused popup row: the same window and image, now with a position, is
    // accepted.
    Outcome popup;
    ApiConnectionValues connection{"Test App", "1.1"};
    popup.ok = ApiOps::popupImage(json("{\"window_id\": \"abc\", \"position\": \"0.5,0.5\", \"image\": \"x\"}"),
                                  popup.result, popup.error, popup.code, connection);
    EXPECT_TRUE(popup.ok);
    EXPECT_EQ(u8(popup.result.AsString()), "OK");
}
