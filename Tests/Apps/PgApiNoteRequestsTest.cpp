// The notes and tags requests of the add-on apps ("query_notes", "get_hand_tags",
// "set_hand_tags") on imported PokerStars hands.
#include "ApiRequestFixture.h"

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Database/ConnectionManager.h"
#include "Notes/NotesManager.h"

using namespace ApiRequestTest;

namespace
{
// Picks the hands the tag tests work on, one stored cash hand and one stored tournament hand, so
// no test depends on a hand number written into it. Numbers are kept as text because they go
// straight into the JSON parameters.
class CorpusPgApiNoteRequests : public ApiRequestFixture
{
protected:
    void SetUp() override
    {
        ApiRequestFixture::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before the hand numbers are queried.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cash = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no LIMIT 1");
        m_tourney = scalar("SELECT hand_no FROM tourney_hand_summary ORDER BY hand_no LIMIT 1");
    }
    // Notes arrive as base64 text. The byte count is passed along, so the string does not end at a
    // zero byte.
    static std::string decode(const wxJSONValue& value)
    {
        const Buffer bytes = vnxBase64Decode(value.AsString());
        return std::string(reinterpret_cast<const char*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
    }
    // Reads the tags through the request itself and returns the whole list as JSON text, "[]" for
    // none, so one comparison covers every tag. EXPECT is used because ASSERT cannot return from a
    // function that gives a value.
    std::string tagsOf(const std::string& hand)
    {
        const Outcome out = run(ApiOps::getHandTags, "{\"site_id\": 100, \"hand_no\": \"" + hand + "\"}");
        EXPECT_TRUE(out.ok) << u8(out.error);
        return text(out.result);
    }
    std::string m_cash, m_tourney;
};
} // namespace

TEST_F(CorpusPgApiNoteRequests, QueryNotesGivesOneObjectPerPlayer)
{
    wxString error;
    SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "test", true);
    ASSERT_TRUE(connection) << u8(error);
    ASSERT_TRUE(NotesManager::m_inst.setPlayerNote(connection, 100, "Hero", 3, "plays every hand", error))
        << u8(error);
    // The test gives up its handle here, before the requests run, rather than holding it to the
    // end.
    connection.release();

    Outcome out = run(ApiOps::queryNotes, "{\"site_id\": 100, \"players\": [\"Hero\", \"Player22\"]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    ASSERT_EQ(out.result.Size(), 2);
    EXPECT_EQ(u8(out.result[0u]["player"].AsString()), "Hero");
    // The decoded note only has to contain the saved text, while the player without a note must
    // decode to exactly nothing.
    EXPECT_NE(decode(out.result[0u]["note"]).find("plays every hand"), std::string::npos);
    EXPECT_EQ(u8(out.result[1u]["player"].AsString()), "Player22");
    EXPECT_EQ(decode(out.result[1u]["note"]), "") << "a player without a note still has an object";
    EXPECT_TRUE(out.result[1u]["cash_auto_notes"].IsArray());
    EXPECT_TRUE(out.result[1u]["tournament_auto_notes"].IsArray());
    // Hero was saved with a 3 and Player22 has no note, so the two colours must differ; which
    // colours they are is left open.
    EXPECT_NE(u8(out.result[0u]["color"].AsString()), u8(out.result[1u]["color"].AsString()))
        << "the rating's colour";

    // One name as a text is a list of one; no names give an empty list.
    out = run(ApiOps::queryNotes, "{\"site_id\": 100, \"players\": \"Hero\"}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    ASSERT_EQ(out.result.Size(), 1);
    out = run(ApiOps::queryNotes, "{\"site_id\": 100, \"players\": []}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(text(out.result), "[]");

    // An empty player list was accepted just above, so the refusal here comes from the missing
    // site_id. The message lists both required names either way.
    out = run(ApiOps::queryNotes, "{\"players\": []}");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -32602);
    EXPECT_EQ(u8(out.error), "Missing required parameters: site_id, players");
}

TEST_F(CorpusPgApiNoteRequests, HandTagsAreReadAndReplaced)
{
    EXPECT_EQ(tagsOf(m_cash), "[]") << "an untagged hand";

    // A new name becomes a hand tag; tags of the tournament hand are its own.
    Outcome out = run(ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"" + m_cash +
                                               "\", \"tags\": [\"Bluff\", \"Fresh Tag\"]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(u8(out.result.AsString()), "OK");
    // Kept whole for the comparison after the failed write. The two tags are looked for one by
    // one, so their order is not fixed.
    const std::string both = tagsOf(m_cash);
    EXPECT_NE(both.find("\"Bluff\""), std::string::npos) << both;
    EXPECT_NE(both.find("\"Fresh Tag\""), std::string::npos) << both;
    EXPECT_EQ(scalar("SELECT enum_type FROM lookup_tags WHERE tag = 'Fresh Tag'"), "H");
    EXPECT_EQ(tagsOf(m_tourney), "[]");
    // A single tag may be given as plain text instead of a list.
    out = run(ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"" + m_tourney + "\", \"tags\": \"Bluff\"}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(tagsOf(m_tourney), "[\"Bluff\"]");

    // A write that fails leaves the tags as they were.
    exec("ALTER TABLE lookup_tags ADD CONSTRAINT no_refused CHECK (tag <> 'Refused')");
    // The parameters are valid and the constraint stops the write in the database, hence -32603
    // and not the -32602 of bad parameters.
    out = run(ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\", \"tags\": [\"Refused\"]}");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -32603);
    // Only the start is compared, since the reason after it comes from the failure itself.
    EXPECT_EQ(u8(out.error).rfind("Unable to set hand tags.  Reason: ", 0), 0u) << u8(out.error);
    EXPECT_EQ(tagsOf(m_cash), both);

    // [] clears them.
    out = run(ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "\", \"tags\": []}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(tagsOf(m_cash), "[]");
    EXPECT_EQ(tagsOf(m_tourney), "[\"Bluff\"]");
}

TEST_F(CorpusPgApiNoteRequests, HandsNotStoredAndMissingParameters)
{
    const struct
    {
        ApiOperationFn op;
        std::string params;
        int code;
        std::string error;
    } cases[] = {
        {ApiOps::getHandTags, "{\"site_id\": 100, \"hand_no\": \"1\"}", -32603,
         "Unable to grab id_hand from database.  Reason: "},
        // A quote is part of the number.
        {ApiOps::getHandTags, "{\"site_id\": 100, \"hand_no\": \"" + m_cash + "' OR 'a'='a\"}", -32603,
         "Unable to grab id_hand from database.  Reason: "},
        {ApiOps::getHandTags, "{\"site_id\": 3, \"hand_no\": \"" + m_cash + "\"}", -32603,
         "Unable to grab id_hand from database.  Reason: "},
        {ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"1\", \"tags\": [\"x\"]}", -32603,
         "Unable to grab id_hand from database.  Reason: "},
        {ApiOps::getHandTags, "{\"site_id\": 100}", -32602, "Missing required parameters: site_id, hand_no"},
        {ApiOps::setHandTags, "{\"site_id\": 100, \"hand_no\": \"1\"}", -32602,
         "Missing required parameters: site_id, hand_no, tags"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.params);
        const Outcome out = run(c.op, c.params);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, c.code);
        // The whole message is compared, so nothing may follow "Reason: " when the hand is simply
        // not found.
        EXPECT_EQ(u8(out.error), c.error);
    }
    // The refused "set_hand_tags" for hand 1 must not leave its new tag name behind in the lookup
    // table.
    EXPECT_EQ(scalar("SELECT count(*) FROM lookup_tags WHERE tag = 'x'"), "0");
}
