/*
 * Drives the tag menu without showing it: a test builds the menu for a kind and a selection, sends
 * it a menu command and then compares the tag rows, the flags of the hand tables and the change
 * reported by the signal. A selected hand is a tab-separated string of site, hand number and kind.
 * TagManager is one shared instance, so each test loads it from the database before a menu is
 * built. To see the check marks after a change, the tests build a new menu.
 */
#include <memory>

#include "Gui/Notes/NotesServices.h"
#include "Gui/Notes/vnTagMenu.h"
#include "PgNotesFixture.h"

class PgGuiTagMenu : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base only ends the base's own SetUp, so it is asked for
        // again before the connection is used.
        PgNotesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        wxString error;
        TagManager::m_inst.load("Main", error);
        // The first and last hand share id 1 and number 100, so only the tournament flag tells
        // them apart. A lookup that ignored it would tag or untag the wrong hand.
        addHand(1, 2, "100", false);
        addHand(2, 2, "200", false);
        addHand(1, 2, "100", true);
    }
    static Array<wxString> items(std::initializer_list<const char*> list)
    {
        Array<wxString> out;
        for (const char* item : list)
            out.add(item);
        return out;
    }
    // A failed assertion in a void helper leaves only the helper: the test is marked as failed,
    // but its next lines still run.
    void tag(const char* hand, bool tournament, const char* name)
    {
        wxString error;
        ASSERT_TRUE(TagManager::m_inst.setHandTag(connection(), 2, hand, tournament, name, error)) << text(error);
    }
    static void choose(vnTagMenu& menu, int id)
    {
        // ProcessEvent runs the handler before it returns, so the database and the recorder can be
        // checked on the next line.
        wxCommandEvent event(wxEVT_MENU, id);
        menu.ProcessEvent(event);
    }
    // Keeps the reported changes in order, as the tag name followed by its flag. Remove All Tags
    // has no single name and is recorded as ":unset".
    struct Changes
    {
        std::vector<std::string> seen;
        void changed(wxString const& tag, bool wasSet) { seen.push_back(utf8(tag) + (wasSet ? ":set" : ":unset")); }
    };
    // The slot keeps the addresses of the menu's signal and of the recorder, so both must outlive
    // the connection. The tests call disconnectAll before their block ends.
    static void listen(vnTagMenu& menu, Changes& changes, SlotContainer& slots)
    {
        slots.addSlot(menu.sigTagChanged.connect(new Slot_2_MemFunc<Changes, wxString const&, bool>(
            &menu.sigTagChanged, &changes, &Changes::changed)));
    }
};

// A tag that every selected hand carries shows checked even when the selection mixes cash
// and tournament hands, and a click then takes it off all of them.
TEST_F(PgGuiTagMenu, AMixedSelectionIsCheckedByEachKindsOwnHands)
{
    // Tagging with a new name also creates the tag: Both gets id 1 and TourneyOnly id 2, which
    // puts them at menu positions 0 and 1.
    tag("100", false, "Both");
    tag("100", true, "Both");
    tag("100", true, "TourneyOnly");
    const Array<wxString> mixed = items({"2\t100\tCash", "2\t100\tTournament"});
    {
        vnTagMenu menu('H', mixed);
        ASSERT_EQ(4u, menu.GetMenuItemCount()) << "two tags, a separator and Remove All Tags";
        EXPECT_EQ("Both", menu.FindItemByPosition(0)->GetItemLabelText());
        EXPECT_TRUE(menu.isTagChecked(0));
        EXPECT_TRUE(menu.IsChecked(vnTagMenu::ID_TAG_FIRST));
        EXPECT_FALSE(menu.isTagChecked(1)) << "the cash hand does not carry it";
        EXPECT_EQ("Remove All Tags", menu.FindItemByPosition(3)->GetItemLabelText());
        Changes changes;
        SlotContainer slots;
        listen(menu, changes, slots);
        choose(menu, vnTagMenu::ID_TAG_FIRST);
        // The flag is the state before the click. Both was checked, so it reads "set" although the
        // click has just removed the tag.
        EXPECT_EQ(std::vector<std::string>{"Both:set"}, changes.seen);
        slots.disconnectAll();
    }
    // Only TourneyOnly on the tournament hand is left. The cash hand lost its last tag, so its
    // flag has to go back to false as well.
    EXPECT_EQ("1,t", rows("SELECT id_x, flg_tournament FROM tags"));
    EXPECT_EQ("f", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
    // An unchecked tag goes onto every hand, also those that had it.
    {
        vnTagMenu menu('H', mixed);
        ASSERT_FALSE(menu.isTagChecked(0));
        EXPECT_EQ("Both", menu.FindItemByPosition(0)->GetItemLabelText());
        choose(menu, vnTagMenu::ID_TAG_FIRST);
    }
    // The rows read hand id, tournament flag, tag id: Both on the cash hand, then Both and
    // TourneyOnly on the tournament hand.
    EXPECT_EQ("1,f,1|1,t,1|1,t,2", rows("SELECT id_x, flg_tournament, id_tag FROM tags ORDER BY flg_tournament, id_tag"));
}

TEST_F(PgGuiTagMenu, RemoveAllAndMalformedItems)
{
    tag("100", false, "A");
    tag("200", false, "A");
    tag("200", false, "B");
    {
        // The last two strings have one and four fields instead of three and are left out of the
        // count. A is on both real hands and is checked, B is only on hand 200 and is not. If a
        // malformed item counted as an untagged hand, A would be unchecked too.
        vnTagMenu menu('H', items({"2\t100\tCash", "2\t200\tCash", "bad item", "2\t1\t2\t3"}));
        EXPECT_TRUE(menu.isTagChecked(0));
        EXPECT_FALSE(menu.isTagChecked(1));
        Changes changes;
        SlotContainer slots;
        listen(menu, changes, slots);
        choose(menu, vnTagMenu::ID_UNTAG);
        EXPECT_EQ(std::vector<std::string>{":unset"}, changes.seen);
        slots.disconnectAll();
    }
    EXPECT_EQ("0", scalar("SELECT count(*) FROM tags"));
    EXPECT_EQ("f|f", rows("SELECT flg_tag FROM cash_hand_summary"));
    // Only malformed items: nothing checked, a click writes nothing and still tells.
    {
        // Removing the rows leaves the tags themselves defined, so A and B are still listed and
        // the id after ID_TAG_FIRST means B. With no usable hand a tag counts as unchecked, not as
        // carried by all hands.
        vnTagMenu menu('H', items({"2\t100", ""}));
        EXPECT_FALSE(menu.isTagChecked(0));
        Changes changes;
        SlotContainer slots;
        listen(menu, changes, slots);
        choose(menu, vnTagMenu::ID_TAG_FIRST + 1);
        EXPECT_EQ(std::vector<std::string>{"B:unset"}, changes.seen);
        slots.disconnectAll();
    }
    EXPECT_EQ("0", scalar("SELECT count(*) FROM tags"));
}

TEST_F(PgGuiTagMenu, OtherKindsOnlyReportTheChoice)
{
    wxString error;
    ASSERT_TRUE(TagManager::m_inst.addTag(connection(), 'P', "Fish", "", error));
    vnTagMenu menu('P', items({"1"}));
    // Fish, the separator and Remove All Tags. Both choices below report "unset", because for this
    // kind no tag is shown as checked.
    ASSERT_EQ(3u, menu.GetMenuItemCount());
    Changes changes;
    SlotContainer slots;
    listen(menu, changes, slots);
    choose(menu, vnTagMenu::ID_TAG_FIRST);
    choose(menu, vnTagMenu::ID_UNTAG);
    EXPECT_EQ((std::vector<std::string>{"Fish:unset", ":unset"}), changes.seen);
    slots.disconnectAll();
    // No tags of the kind: only the separator and Remove All Tags.
    vnTagMenu empty('S', items({}));
    EXPECT_EQ(2u, empty.GetMenuItemCount());
}

// The hand lists' tag submenu, as the program installs it: a choice tags or untags the
// selected hands and tells the list the tag and whether it is now set.
TEST_F(PgGuiTagMenu, TheHandListsMenuTagsAndTellsTheList)
{
    // Creates tag A on a hand outside the selection, so the menu has an entry while hand 100
    // starts untagged.
    tag("200", false, "A");
    std::vector<std::string> told;
    wxMenu popup;
    // The callback gets the new state, the opposite of the menu signal's flag: a click on the
    // unchecked A gives "on". The unique_ptr owns the returned menu, so it must not be appended to
    // the popup too, as wxMenu deletes its submenus.
    std::unique_ptr<wxMenu> menu(NotesServices::handTagMenu(
        items({"2\t100\tCash"}), &popup,
        [&](const wxString& name, bool on) { told.push_back(utf8(name) + (on ? ":on" : ":off")); }));
    ASSERT_NE(nullptr, menu);
    wxCommandEvent event(wxEVT_MENU, vnTagMenu::ID_TAG_FIRST);
    menu->ProcessEvent(event);
    EXPECT_EQ(std::vector<std::string>{"A:on"}, told);
    EXPECT_EQ("1", scalar("SELECT count(*) FROM tags WHERE id_x=1 AND flg_tournament='f'"));
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));

    // The new menu finds A on hand 100, so the same command id now removes it. The tag of hand 200
    // is outside the counted rows.
    std::unique_ptr<wxMenu> again(NotesServices::handTagMenu(
        items({"2\t100\tCash"}), &popup,
        [&](const wxString& name, bool on) { told.push_back(utf8(name) + (on ? ":on" : ":off")); }));
    wxCommandEvent untag(wxEVT_MENU, vnTagMenu::ID_TAG_FIRST);
    again->ProcessEvent(untag);
    EXPECT_EQ((std::vector<std::string>{"A:on", "A:off"}), told);
    EXPECT_EQ("0", scalar("SELECT count(*) FROM tags WHERE id_x=1 AND flg_tournament='f'"));
}
