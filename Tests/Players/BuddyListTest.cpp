// The buddy list and its file "Buddies.cfg", byte by byte, and the coach-mode names.
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Players/Player.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// Drives the buddy list from both ends: a test puts bytes into the buddies file and has Player
// load them, or marks names through Player, then compares the list in memory with the file. Player
// is a singleton that outlives each test, so every test of the fixture starts with a load that
// replaces whatever the previous one left. A slot connected to the buddy signal records its calls
// as text, which lets order and arguments be checked together. The coach-mode test uses no fixture
// and relies on numbers that Player hands out in order of first use.
struct BuddyCalls
{
    std::vector<std::string> calls;
    void on(wxString name, int site, bool mark)
    {
        calls.push_back(wxString::Format("%s/%d/%s", name, site, mark ? "true" : "false").ToStdString());
    }
};

class BuddyList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player = Player::inst();
        m_slots.addSlot(player->m_sigBuddy.connect(new Slot_3_MemFunc<BuddyCalls, wxString, int, bool>(
            &player->m_sigBuddy, &signalled, &BuddyCalls::on)));
    }
    // Player and its signal live on after the test, while the slot points at this fixture's
    // recorder, so the connection must be cut before the members are destroyed.
    void TearDown() override { m_slots.disconnectAll(); }

    // A failed ASSERT here returns from this helper only, and the calling test goes on with
    // whatever list was loaded before.
    void loadFrom(const std::string& bytes)
    {
        ASSERT_TRUE(TestSupport::writeFile(Player::buddiesFile(), bytes));
        player->loadBuddies();
    }
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        for (const Player::buddy_info& b : player->getBuddies())
            out.push_back(wxString::Format("%d/%s/%s", b.id_site, b.name, b.buddy ? "true" : "false").ToStdString());
        return out;
    }
    std::string file() { return TestSupport::readFile(Player::buddiesFile()); }

    TestSupport::LoggedUserFolder m_user;
    Player* player = nullptr;
    BuddyCalls signalled;
    SlotContainer m_slots;
};

TEST_F(BuddyList, EntriesAreReadInFileOrderAndLookedUpWithoutLetterCasePerSite)
{
    loadFrom("12:true:\"Bob\";7:false:\"Ann\";");
    EXPECT_EQ(entries(), (std::vector<std::string>{"12/Bob/true", "7/Ann/false"}));
    // Ann is in the list, but her flag is false, so being listed is not enough to count as a
    // buddy.
    EXPECT_FALSE(player->isBuddy("Ann", 7));
    EXPECT_TRUE(player->isBuddy("bOB", 12));
    EXPECT_FALSE(player->isBuddy("Bob", 7));
    EXPECT_EQ(m_user.logged("Player").back(), "2 buddies found");
}

TEST_F(BuddyList, ReadingRules)
{
    // The frame 1:true:"" takes 9 bytes, so 245 letters make an entry of exactly 254 bytes, its
    // semicolon not counted.
    const std::string name254(254 - std::string("1:true:\"\"").size(), 'x');
    const std::string name255(name254 + "x");
    const struct
    {
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"1:true:\"A\";2:true:\"B\"", {"1/A/true"}},                   // trailing entry without its semicolon
        {"1:true:\"" + name254 + "\";", {"1/" + name254 + "/true"}},     // 254 bytes
        {"1:true:\"" + name255 + "\";", {}},                             // 255 bytes
        {"3:true:\"a;b\";", {"3/a;b/true"}},                             // semicolon inside the quotes
        {"3:TRUE:\"a\";4::\"b\";:true:\"c\";5:true:;", {"3/a/false"}},   // empty fields are skipped
        {"x:true:\"a\";", {"0/a/true"}},                                 // no number
        {"3:true:\"a:b\";", {"3/a:b/true"}},                             // a colon in the name
        {"3:true:\"say \"\"hi\"\"\";", {"3/say \"hi\"/true"}},           // a doubled quote
        {"", {}},
    };
    // All cases share one Player, so each load has to drop the list of the case before it. The
    // flag is read with letter case: TRUE gives a false entry, not a skipped one.
    for (const auto& c : cases)
    {
        loadFrom(c.bytes);
        EXPECT_EQ(entries(), c.expected) << c.bytes;
    }
}

TEST_F(BuddyList, AFalseEntryAheadOfATrueOneDecides)
{
    // Both entries match Cy on site 5 once letter case is ignored, so the answer comes from the
    // first match and the later true is not reached.
    loadFrom("5:false:\"Cy\";5:true:\"cy\";");
    EXPECT_FALSE(player->isBuddy("Cy", 5));
}

TEST_F(BuddyList, AMissingFileGivesNoBuddies)
{
    player->loadBuddies();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(m_user.logged("Player").back(), "0 buddies found");
}

TEST_F(BuddyList, MarkingTwiceKeepsOneEntryAndUnmarkingRemovesEveryEntry)
{
    loadFrom("9:false:\"Dee\";4:true:\"Eve\";9:true:\"DEE\";");
    // Both Dee entries match. The first one keeps its place and takes the new spelling and flag,
    // and the later one is dropped.
    player->isBuddy("dee", 9, true);
    EXPECT_EQ(entries(), (std::vector<std::string>{"9/dee/true", "4/Eve/true"}));
    player->isBuddy("Dee", 9, true);
    EXPECT_EQ(entries(), (std::vector<std::string>{"9/Dee/true", "4/Eve/true"}));
    EXPECT_EQ(file(), "9:true:\"Dee\";4:true:\"Eve\";");
    EXPECT_TRUE(player->isBuddy("DEE", 9));

    player->isBuddy("Dee", 9, false);
    EXPECT_FALSE(player->isBuddy("Dee", 9));
    EXPECT_EQ(file(), "4:true:\"Eve\";");
    // Unmarking somebody who is not listed leaves the file alone but still raises the signal, as
    // the last recorded call shows.
    player->isBuddy("Nobody", 9, false);
    EXPECT_EQ(file(), "4:true:\"Eve\";");
    EXPECT_EQ(signalled.calls,
              (std::vector<std::string>{"dee/9/true", "Dee/9/true", "Dee/9/false", "Nobody/9/false"}));
}

TEST_F(BuddyList, NamesWithQuotesColonsAndSemicolonsRoundTrip)
{
    player->loadBuddies();
    // Each marking is saved at once, so the file can be compared without a call to saveBuddies. A
    // quote in a name is doubled, which turns the name of a single quote into four quotes in a
    // row.
    for (const char* name : {"a:b", "say \"hi\"", "x;y", "\"", "Zoë"})
        player->isBuddy(wxString::FromUTF8(name), 3, true);
    EXPECT_EQ(file(), "3:true:\"a:b\";3:true:\"say \"\"hi\"\"\";3:true:\"x;y\";3:true:\"\"\"\";3:true:\"Zoë\";");
    const std::vector<std::string> before = entries();
    player->loadBuddies();
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(entries().size(), 5u);
}

TEST_F(BuddyList, AFailedRewriteLeavesTheFileAsItWas)
{
    loadFrom("1:true:\"A\";");
    // A folder in the temporary file's place: the rewrite cannot even begin.
    ASSERT_TRUE(wxMkdir(Player::buddiesFile() + ".tmp"));
    // The change is made in memory although it cannot be written. The explicit save that follows
    // reports the failure through its return value.
    player->isBuddy("B", 1, true);
    EXPECT_FALSE(player->saveBuddies());
    EXPECT_EQ(file(), "1:true:\"A\";");
    EXPECT_TRUE(player->isBuddy("B", 1)) << "the list in memory keeps the change";
}

TEST(CoachModeNames, VillainsAreNumberedInOrderForTheWholeRun)
{
    EXPECT_EQ(Player::getCoachModeName("Ann", false), "Villain 1");
    EXPECT_EQ(Player::getCoachModeName("Bob", false), "Villain 2");
    EXPECT_EQ(Player::getCoachModeName("Ann", false), "Villain 1");
    EXPECT_EQ(Player::getCoachModeName("ann", false), "Villain 3") << "letter case counts";
    EXPECT_EQ(Player::getCoachModeName("Cy", true), "Hero");
    EXPECT_EQ(Player::getCoachModeName("Cy", false), "Villain 4") << "a hero takes no number";

    // The second Bob case shows the short form, Vil, for a name with a suffix in brackets. These
    // cases build on the numbers given above: Bob is 2 there.
    const struct
    {
        const char* value;
        const char* name;
        bool hero;
        const char* outValue;
        const char* outName;
    } cases[] = {
        {"{IGNORE}Bob", "Bob", false, "{IGNORE}Villain 2", "Villain 2"},
        {"{IGNORE}Bob (3)", "Bob", false, "{IGNORE}Vil 2", "Vil 2"},
        {"{IGNORE}Dan", "Dan", false, "{IGNORE}Dan", "Dan"}, // never numbered
        {"whatever", "Eve", true, "{IGNORE}Hero", "Hero"},
    };
    for (const auto& c : cases)
    {
        // Both strings are changed in place, so every case works on fresh copies.
        wxString value = c.value;
        wxString name = c.name;
        Player::fixCoachModeValues(value, name, c.hero);
        EXPECT_EQ(value, c.outValue) << c.value;
        EXPECT_EQ(name, c.outName) << c.value;
    }
}
} // namespace
