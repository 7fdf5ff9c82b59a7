// What the start-up loads install for the HUD side: a note saved in the HUD program is
// stored, the HUD gets the database's hand tags at launch, and its tag menu tags hands.
#include "Core/Settings/HudOptions.h"
#include "Gui/Notes/NotesServices.h"
#include "Hud/HudManager.h"
#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"
#include "Notes/TagManager.h"
#include "PgNotesFixture.h"

class PgNotesHudServices : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        PgNotesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        wxString error;
        // The tags are read from this test's database before the hooks are installed, as the
        // shared TagManager may still hold those of an earlier test.
        TagManager::m_inst.load("Main", error);
        NotesServices::installNoteStore();
        NotesServices::installHudTags();
    }
    void TearDown() override
    {
        // The hooks are static and outlast the test object. Empty functions replace them before
        // the base releases the connection, so a later test does not start with them installed.
        TableItemNoteEditor::setNoteStore({});
        HudManager::setHandTagsHook({});
        setHudHandTagHook({});
        PgNotesFixture::TearDown();
    }
};

TEST_F(PgNotesHudServices, ANoteSavedInTheHudIsStoredAndAnnounced)
{
    addPlayer(1, 2, "Seated");
    Array<wxString> databases;
    databases.add("Main");
    // The save call below carries a site, a name, a rating and a text but no database, so the HUD
    // options have to name Main first.
    HudOptions::databases(databases);
    int announced = 0;
    // Holds only a pointer to the local count, so it must be disconnected before that variable
    // goes out of scope.
    struct Counter
    {
        int* count;
        void changed(int, wxString) { ++*count; }
    } counter{&announced};
    SlotContainer slots;
    slots.addSlot(NotesManager::m_inst.sigNoteChanged.connect(new Slot_2_MemFunc<Counter, int, wxString>(
        &NotesManager::m_inst.sigNoteChanged, &counter, &Counter::changed)));
    TableItemNoteEditor::ipcSaveNotes(2, "Seated", 5, "typed in the HUD");
    // Disconnected before anything is checked, so the one announcement must have arrived by the
    // time ipcSaveNotes returned.
    slots.disconnectAll();
    int rating = 0;
    wxString note;
    ASSERT_TRUE(NotesManager::m_inst.getPlayerNote(connection(), 2, "Seated", rating, note));
    EXPECT_EQ(5, rating);
    EXPECT_EQ("typed in the HUD", plain(note));
    EXPECT_EQ(1, announced);
}

TEST_F(PgNotesHudServices, TheHudGetsTheHandTagsAndTagsHands)
{
    wxString error;
    ASSERT_TRUE(TagManager::m_inst.addTag(connection(), 'H', "Bluff", "tag_red.png", error));
    ASSERT_TRUE(TagManager::m_inst.addTag(connection(), 'P', "Fish", "", error));
    // The installed hooks, taken out and put back.
    const HudManager::HandTagsFn tags = HudManager::setHandTagsHook({});
    HudManager::setHandTagsHook(tags);
    ASSERT_TRUE(tags);
    const std::vector<HudManager::HandTag> list = tags("Main");
    // Fish is a player tag and must not reach the HUD's list of hand tags.
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("Bluff", list[0].name);
    EXPECT_EQ("tag_red.png", list[0].image);

    addHand(8, 2, "4242", true);
    const HudHandTagHook tagHand = setHudHandTagHook({});
    setHudHandTagHook(tagHand);
    ASSERT_TRUE(tagHand);
    // The first flag says tournament hand, the second whether the tag is put on or taken off. The
    // same call with false at the end removes the row again.
    ASSERT_TRUE(tagHand(2, "4242", true, "Bluff", true, error)) << text(error);
    // Hand id 8, kind H, tournament, tag id 1, which is Bluff.
    EXPECT_EQ("8,H,t,1", rows("SELECT id_x, enum_type, flg_tournament, id_tag FROM tags"));
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM tourney_hand_summary"));
    ASSERT_TRUE(tagHand(2, "4242", true, "Bluff", false, error)) << text(error);
    EXPECT_EQ("0", scalar("SELECT count(*) FROM tags"));
    // Number 4242 is stored only as a tournament hand, so asking for the cash hand must fail
    // rather than fall back to the other table.
    EXPECT_FALSE(tagHand(2, "4242", false, "Bluff", true, error)) << "no cash hand of that number";
}
