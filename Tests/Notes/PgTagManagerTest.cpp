/*
 * Runs the tag manager against a PostgreSQL database and compares three views after a call: the
 * rows in the tables, the names the manager holds in memory, and the changes it announces. The
 * fixture loads the tag list for Main and stores three hands, then the cases work on the shared
 * manager instance through the fixture's connection. Announcements stay off until a case calls
 * listen(), which routes them into a list of short texts. Several cases install a trigger that
 * makes a statement fail, to show that tables and memory go back together. The icon case adds a
 * swapped application folder and image files of its own.
 */
#include <wx/filename.h>
#include <wx/image.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Notes/TagManager.h"
#include "PgNotesFixture.h"

// The fixture object is new for every case, but the manager is one static instance that outlives
// it. SetUp therefore loads the list again, and both SetUp and TearDown switch announcing off.
class PgTagManager : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        PgNotesFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, and a skip does not stop the
        // caller either. Without this check the lines below would go on after the base fixture has
        // given up.
        if (IsSkipped() || HasFatalFailure())
            return;
        tags().m_notify = false;
        wxString error;
        // A null result means that loading failed, with the reason in error. The streamed text is
        // shown only on failure.
        ASSERT_NE(nullptr, tags().load("Main", error)) << text(error);
        // The arguments are the row id, the site, the hand number and the tournament flag. The
        // third hand repeats id 1 and number 100 of the first and differs only in the flag, so a
        // mix-up of the cash and tournament tables becomes visible.
        addHand(1, 2, "100", false);
        addHand(2, 2, "200", false);
        addHand(1, 2, "100", true);
    }
    void TearDown() override
    {
        // Announcing ends before the slots go, and the flag must not stay set for the next user of
        // the shared instance.
        tags().m_notify = false;
        // The slots point to this fixture, so they have to be gone before it is destroyed.
        m_slots.disconnectAll();
        PgNotesFixture::TearDown();
    }
    static TagManager& tags() { return TagManager::m_inst; }

    // Records the hand changes announced.
    void listen()
    {
        // Called after the groundwork of a case, so that the tags set up beforehand are not
        // recorded.
        tags().m_notify = true;
        // The slot keeps the bare this pointer. It is handed to m_slots so that TearDown can
        // disconnect it in time.
        m_slots.addSlot(tags().m_signal_changed.connect(
            new Slot_4_MemFunc<PgTagManager, int, wxString const&, bool, Array<wxString>>(
                &tags().m_signal_changed, this, &PgTagManager::changed)));
    }
    // Flattens one announcement into a text that can be compared: site 2, cash hand 100 with the
    // tags New and Other gives "2:100:f:New;Other;", and a hand left without tags gives
    // "2:100:f:".
    void changed(int site, wxString const& hand, bool tournament, Array<wxString> names)
    {
        std::string line = std::to_string(site) + ":" + text(hand) + (tournament ? ":t:" : ":f:");
        for (const wxString& n : names)
            line += text(n) + ";";
        m_announced.push_back(line);
    }
    // One entry per announcement, in order of arrival, so the size also shows how often a change
    // was announced.
    std::vector<std::string> m_announced;

    // Reads the names of one kind from the manager rather than from lookup_tags. Comparing both
    // shows whether memory and table still agree after a change or a rollback.
    std::vector<std::string> cachedNames(char kind)
    {
        std::vector<std::string> names;
        for (const TagManager::tag_info_t& t : tags().getTags("Main", kind))
            names.push_back(text(t.tag));
        return names;
    }

private:
    SlotContainer m_slots;
};

TEST_F(PgTagManager, IdsRunFromOneAcrossKindsAndNamesClashOnlyWithinAKind)
{
    wxString error;
    // The three kinds draw their ids from one common count, so these calls yield 1, 2 and 3
    // although each is the first tag of its kind.
    ASSERT_TRUE(tags().addTag(connection(), 'H', "Bluff", "tag_red.png", error)) << text(error);
    ASSERT_TRUE(tags().addTag(connection(), 'P', "bluff", "", error)) << text(error);
    ASSERT_TRUE(tags().addTag(connection(), 'S', "Long", "", error)) << text(error);
    // Within a kind, names are compared without regard to letter case, so "BLUFF" meets the
    // "Bluff" of kind H. The "bluff" of kind P above was no obstacle.
    EXPECT_FALSE(tags().addTag(connection(), 'H', "BLUFF", "", error));
    EXPECT_EQ("Tag Already Exists", text(error));
    EXPECT_EQ("1,H,Bluff,tag_red.png|2,P,bluff,|3,S,Long,",
              rows("SELECT id_tag, enum_type, tag, icon FROM lookup_tags ORDER BY id_tag"));
    EXPECT_EQ(std::vector<std::string>{"Bluff"}, cachedNames('H'));
    // An existing name in another letter case returns its id. The rows compared further down show
    // that no fourth tag was made.
    EXPECT_EQ(2, tags().getTagId(connection(), 'P', "BLUFF", "", error));

    // The search stays within the given kind: "Bluff" exists under H, yet under T it is not found.
    EXPECT_FALSE(tags().renTag(connection(), 'T', "Bluff", "x", "", error));
    EXPECT_EQ("Tag Not Found", text(error));
    // The old name also matches in any letter case. The row keeps id 2 and takes the new name and
    // icon, while the H tag of the same name stays as it is.
    ASSERT_TRUE(tags().renTag(connection(), 'P', "Bluff", "Fish", "tag_blue.png", error));
    EXPECT_EQ("1,H,Bluff,tag_red.png|2,P,Fish,tag_blue.png|3,S,Long,",
              rows("SELECT id_tag, enum_type, tag, icon FROM lookup_tags ORDER BY id_tag"));
    EXPECT_EQ(std::vector<std::string>{"Fish"}, cachedNames('P'));
}

TEST_F(PgTagManager, TaggingAndUntaggingHandsKeepsOneRowAndTheFlag)
{
    wxString error;
    // The name is not defined yet, so the call first defines it, with id 1, and then links the
    // hand to it.
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Cooler", error)) << text(error);
    // Resolves to the same tag 1 and succeeds again without a second row in tags.
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "cooler", error));
    EXPECT_EQ("1,H,f,1", rows("SELECT id_x, enum_type, flg_tournament, id_tag FROM tags"));
    // The spelling of the first call stays, and a tag defined on the way by setHandTag gets
    // tag_yellow.png as its icon.
    EXPECT_EQ("1,H,Cooler,tag_yellow.png", rows("SELECT id_tag, enum_type, tag, icon FROM lookup_tags"));
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
    // The tournament hand has the same id 1, so this shows that the flag went to the cash table
    // alone.
    EXPECT_EQ("f", scalar("SELECT flg_tag FROM tourney_hand_summary WHERE id_hand=1"));

    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Hero call", error));
    // Hero call remains on the hand, so the flag must stay set. It follows the remaining links,
    // not the last action.
    ASSERT_TRUE(tags().clrHandTag(connection(), 2, "100", false, "Cooler", error));
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
    // Untagging a name not yet defined defines it and removes nothing.
    ASSERT_TRUE(tags().clrHandTag(connection(), 2, "100", false, "Unknown", error));
    // Cooler, Hero call and the Unknown just defined make three.
    EXPECT_EQ("3", scalar("SELECT count(*) FROM lookup_tags"));
    // The last link goes, and the flag goes with it. The definitions in lookup_tags are not
    // touched by untagging.
    ASSERT_TRUE(tags().clrHandTag(connection(), 2, "100", false, "Hero call", error));
    EXPECT_EQ("f", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM tags"));

    // No hand 999 is stored for site 2, so there is no row to link and the call fails.
    EXPECT_FALSE(tags().setHandTag(connection(), 2, "999", false, "Cooler", error));
    // setTag works on ids instead of names, and -1 is refused with a message of its own.
    EXPECT_FALSE(tags().setTag(connection(), 1, 'H', false, -1, error));
    EXPECT_EQ("Invalid Tag ID", text(error));
}

TEST_F(PgTagManager, ReplacingAHandsTagsAnnouncesItOnce)
{
    wxString error;
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Old", error));
    listen();
    Array<wxString> names;
    names.add("New");
    names.add("Other");
    // Replaces the whole set in one call: the link to Old goes, New and Other are defined and
    // linked, and one announcement carries the full list instead of one for each tag.
    ASSERT_TRUE(tags().setHandTags(connection(), 2, "100", false, names, error)) << text(error);
    EXPECT_EQ(std::vector<std::string>{"2:100:f:New;Other;"}, m_announced);
    // The condition leaves Old, id 1, out of the comparison. Tags defined by setHandTags have an
    // empty icon, unlike those defined by setHandTag.
    EXPECT_EQ("2,H,New,|3,H,Other,", rows("SELECT id_tag, enum_type, tag, icon FROM lookup_tags WHERE id_tag>1 ORDER "
                                          "BY id_tag"));
    EXPECT_EQ("2|3", rows("SELECT id_tag FROM tags ORDER BY id_tag"));
    m_announced.clear();
    // An empty list is valid input: it removes the hand's tags, clears the flag and is still
    // announced, with nothing after the last colon.
    ASSERT_TRUE(tags().setHandTags(connection(), 2, "100", false, Array<wxString>(), error));
    EXPECT_EQ(std::vector<std::string>{"2:100:f:"}, m_announced);
    EXPECT_EQ("f", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
}

// A failure in the middle of replacing a hand's tags leaves the hand as it was, and no tag
// made inside the undone transaction stays behind in the cache.
TEST_F(PgTagManager, AFailedReplacementUndoesEveryStepAndForgetsItsNewTags)
{
    wxString error;
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Kept", error));
    // The trigger finds the name through lookup_tags, so it can refuse only once Boom has been
    // defined in the same transaction. The failure thus comes late, when there is already work to
    // undo.
    exec("CREATE FUNCTION refuse_boom() RETURNS trigger AS $$ BEGIN IF NEW.id_tag IN (SELECT id_tag FROM lookup_tags "
         "WHERE tag='Boom') THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    exec("CREATE TRIGGER refuse_boom BEFORE INSERT ON tags FOR EACH ROW EXECUTE FUNCTION refuse_boom()");
    listen();
    Array<wxString> names;
    names.add("Fresh");
    names.add("Boom");
    EXPECT_FALSE(tags().setHandTags(connection(), 2, "100", false, names, error));
    // The text raised inside the database reaches the caller in error.
    EXPECT_NE(std::string::npos, text(error).find("refused")) << text(error);
    EXPECT_EQ("1,H,f,1", rows("SELECT id_x, enum_type, flg_tournament, id_tag FROM tags"));
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
    EXPECT_EQ("1,Kept", rows("SELECT id_tag, tag FROM lookup_tags"));
    // If Fresh or Boom stayed in memory, a later call would use an id that has no row in
    // lookup_tags.
    EXPECT_EQ(std::vector<std::string>{"Kept"}, cachedNames('H'));
    // A replacement that was rolled back must not be announced, as the listeners would show tags
    // the hand does not have.
    EXPECT_TRUE(m_announced.empty());

    // The cache agrees with the table again: the next tag takes the next free id, and
    // single changes are announced again.
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "200", false, "Fresh", error)) << text(error);
    // Fresh gets id 2. An id from a database sequence would not be given back by the rollback, so
    // this also shows that the count follows the existing tags.
    EXPECT_EQ("1,Kept|2,Fresh", rows("SELECT id_tag, tag FROM lookup_tags ORDER BY id_tag"));
    EXPECT_FALSE(m_announced.empty());
    EXPECT_EQ("2:200:f:Fresh;", m_announced.back());
}

TEST_F(PgTagManager, ASelectionCarriesATagOnlyWhenEveryHandDoes)
{
    wxString error;
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Both", error));
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "200", false, "Both", error));
    // From here hand 100 carries Both, and hand 200 carries Both and One.
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "200", false, "One", error));
    // Builds a selection of hands that all belong to site 2.
    auto hands = [](std::initializer_list<const char*> numbers) {
        Array<tag_hand_info> list;
        for (const char* n : numbers)
            list.add(tag_hand_info{2, n});
        return list;
    };
    // Two rows are easy to misjudge. An empty selection gives false, not true for want of a
    // counterexample. Hand 200 listed twice gives false although it carries One, so a selection
    // has to name each hand once to get true.
    const struct
    {
        const char* name;
        Array<tag_hand_info> hands;
        const char* tag;
        bool expected;
    } cases[] = {
        {"no hands", hands({}), "Both", false},
        {"every hand tagged, any case", hands({"100", "200"}), "BOTH", true},
        {"one hand without", hands({"100", "200"}), "One", false},
        {"a hand listed twice", hands({"200", "200"}), "One", false},
        {"a hand not stored", hands({"200", "999"}), "One", false},
        {"a tag not defined", hands({"100"}), "Nothing", false},
    };
    for (const auto& c : cases)
    {
        // Adds the row's name to a failure message, since the line number is the same for all
        // rows.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, tags().chkHandsTag(connection(), c.hands, false, c.tag, error));
    }
    // The tournament hand of the same number is another hand.
    EXPECT_FALSE(tags().chkHandsTag(connection(), hands({"100"}), true, "Both", error));
}

TEST_F(PgTagManager, QuotesAndBackslashesReachTheDatabaseUnchanged)
{
    addHand(3, 2, "7'7\\", false);
    wxString error;
    ASSERT_TRUE(tags().addTag(connection(), 'H', "it's \\ odd", "o'dd\\.png", error)) << text(error);
    // The name must survive both the escaping and the comparison without letter case. If either
    // failed, a second tag would be defined and the single row expected below would not hold.
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "7'7\\", false, "IT'S \\ ODD", error)) << text(error);
    EXPECT_EQ("3,1", rows("SELECT id_x, id_tag FROM tags"));
    EXPECT_EQ("it's \\ odd,o'dd\\.png", rows("SELECT tag, icon FROM lookup_tags"));
    Array<tag_hand_info> one;
    one.add(tag_hand_info{2, "7'7\\"});
    EXPECT_TRUE(tags().chkHandsTag(connection(), one, false, "it's \\ odd", error));
    // The icons are asked for by the row id 3, not by site and hand number as in the calls above.
    const Array<wxString> icons = tags().getHandTagIcons(connection(), 3, false, error);
    ASSERT_EQ(1, icons.getCount());
    EXPECT_EQ("o'dd\\.png", text(icons[0]));
}

TEST_F(PgTagManager, AnUnreachableDatabaseListsNoTags)
{
    // This call has no error parameter, so an empty list is all that the caller gets.
    EXPECT_EQ(0, tags().getTags("Down", 'H').getCount());
    // The connection manager may hand out a connection that then fails: either way the
    // reason is logged.
    bool logged = false;
    // The local variable hides the fixture's method of the same name, hence this->. Either message
    // counts, but it must also name the database.
    for (const wxString& line : this->logged("TagManager"))
        logged = logged || ((line.StartsWith("Unable to connect to database. Reason: ") ||
                             line.StartsWith("Unable to load tags. Reason: ")) &&
                            line.Contains("Down"));
    EXPECT_TRUE(logged);
}

// ---- Deletions --------------------------------------------------------------------------------

TEST_F(PgTagManager, DeletingAHandTagClearsOnlyHandsLeftWithoutTags)
{
    // This hand never gets a tag; its flag has to be f before and after the deletion.
    addHand(3, 2, "300", false);
    wxString error;
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Gone", error));
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "200", false, "Gone", error));
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "200", false, "Stays", error));
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", true, "Gone", error));
    ASSERT_TRUE(tags().addTag(connection(), 'H', "Unused", "", error));
    // A player tag with the same name as the hand tag to be deleted. It has to survive, since the
    // deletion is limited to kind H.
    ASSERT_TRUE(tags().addTag(connection(), 'P', "Gone", "", error));

    // Hand 100 loses its only tag in both tables and its flags drop. Hand 200 still has Stays, so
    // its flag remains.
    ASSERT_TRUE(tags().delHandTag(connection(), "gone", error)) << text(error);
    EXPECT_EQ("1,f|2,t|3,f", rows("SELECT id_hand, flg_tag FROM cash_hand_summary ORDER BY id_hand"));
    EXPECT_EQ("f", scalar("SELECT flg_tag FROM tourney_hand_summary"));
    // What is left is hand 2 with tag 2: Gone was defined first and Stays second.
    EXPECT_EQ("2,f,2", rows("SELECT id_x, flg_tournament, id_tag FROM tags"));
    EXPECT_EQ("H,Stays|H,Unused|P,Gone", rows("SELECT enum_type, tag FROM lookup_tags ORDER BY enum_type, tag"));
    EXPECT_EQ((std::vector<std::string>{"Stays", "Unused"}), cachedNames('H'));

    ASSERT_TRUE(tags().delHandTag(connection(), "Unused", error));
    // Deleting a name that does not exist counts as success, so callers need not look first.
    ASSERT_TRUE(tags().delHandTag(connection(), "Never defined", error));
    EXPECT_EQ((std::vector<std::string>{"Stays"}), cachedNames('H'));
}

TEST_F(PgTagManager, AFailureInTheTournamentPassUndoesTheCashPass)
{
    wxString error;
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", false, "Gone", error));
    ASSERT_TRUE(tags().setHandTag(connection(), 2, "100", true, "Gone", error));
    exec("CREATE FUNCTION refuse_update() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no tourney update'; END $$ "
         "LANGUAGE plpgsql");
    // Created only after both hands are tagged, because setting the tournament hand's flag is
    // itself an update of this table and would be refused too.
    exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON tourney_hand_summary FOR EACH ROW EXECUTE FUNCTION "
         "refuse_update()");
    EXPECT_FALSE(tags().delHandTag(connection(), "Gone", error));
    EXPECT_NE(std::string::npos, text(error).find("no tourney update")) << text(error);
    // PostgreSQL sorts false before true, so the cash link comes first. Both links are still
    // there.
    EXPECT_EQ("1,f|1,t", rows("SELECT id_x, flg_tournament FROM tags ORDER BY flg_tournament"));
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand=1"));
    EXPECT_EQ("1", scalar("SELECT count(*) FROM lookup_tags"));
    // The name may leave memory only when the deletion holds, otherwise the tag would vanish from
    // the list while its row is still in the table.
    EXPECT_EQ(std::vector<std::string>{"Gone"}, cachedNames('H'));
}

TEST_F(PgTagManager, DeletingAPlayerTagClearsPlayersWithoutAnotherOne)
{
    for (int id = 1; id <= 3; ++id)
        addPlayer(id, 2, "p" + std::to_string(id));
    // The flags and the links below are written directly, so this case depends on the deletion
    // alone and not on how players are tagged.
    exec("UPDATE player SET flg_tag=true");
    wxString error;
    ASSERT_TRUE(tags().addTag(connection(), 'P', "Fish", "", error));
    ASSERT_TRUE(tags().addTag(connection(), 'P', "Reg", "", error));
    // Player 1 has Fish, player 2 has Fish and Reg, player 3 has Reg. Only player 1 is without a
    // tag once Fish is gone.
    exec("INSERT INTO tags VALUES (1,'P','f',1), (2,'P','f',1), (2,'P','f',2), (3,'P','f',2)");
    ASSERT_TRUE(tags().delPlayerTag(connection(), "Fish", error)) << text(error);
    EXPECT_EQ("1,f|2,t|3,t", rows("SELECT id_player, flg_tag FROM player ORDER BY id_player"));
    EXPECT_EQ("2,2|3,2", rows("SELECT id_x, id_tag FROM tags ORDER BY id_x"));
    EXPECT_EQ(std::vector<std::string>{"Reg"}, cachedNames('P'));
    // Every affected player still tagged otherwise: no flag changes.
    ASSERT_TRUE(tags().addTag(connection(), 'P', "Extra", "", error));
    // The literal 3 counts on Extra getting the id after Reg's 2, not the 1 that Fish left free.
    exec("INSERT INTO tags VALUES (3,'P','f',3)");
    ASSERT_TRUE(tags().delPlayerTag(connection(), "Extra", error));
    EXPECT_EQ("1,f|2,t|3,t", rows("SELECT id_player, flg_tag FROM player ORDER BY id_player"));
    // A name not defined matches nothing.
    ASSERT_TRUE(tags().delSessionTag(connection(), "Nothing", error)) << text(error);
    ASSERT_TRUE(tags().delTournamentTag(connection(), "Nothing", error)) << text(error);
}

// ---- Icons ------------------------------------------------------------------------------------

class PgTagIcons : public PgTagManager
{
protected:
    void TearDown() override
    {
        // The application folder is a process-wide setting, so it has to be put back. An empty
        // text means that the case never got as far as changing it.
        if (!m_previousApp.empty())
            Options::setAppDirectory(m_previousApp);
        PgTagManager::TearDown();
    }
    // Writes a square image of one colour. The red value serves as a mark that tells later which
    // of two files with the same name was loaded.
    static void writePng(const wxString& path, int size, unsigned char red)
    {
        wxImage image(size, size);
        image.SetRGB(wxRect(0, 0, size, size), red, 10, 10);
        ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    }
    wxString m_previousApp;
    TestSupport::TempDir m_app;
};

TEST_F(PgTagIcons, IconsComeFromBothFoldersWithTheUsersWinning)
{
    // Saving a PNG needs its handler. wxWidgets takes ownership of the added one, so it is not
    // deleted here, and the check avoids registering it twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    m_previousApp = Options::getAppDirectory();
    Options::setAppDirectory(m_app.path());
    const wxString user = Options::getUserDataDirectory() + "/Images/Tags";
    const wxString shipped = m_app.path() + "/Data/Images/Tags";
    // With wxPATH_MKDIR_FULL missing parent folders are created as well, and an existing folder is
    // no error.
    ASSERT_TRUE(wxFileName::Mkdir(user, 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(shipped, 0700, wxPATH_MKDIR_FULL));
    // The same name in both folders, red 200 for the user's file and 50 for the shipped one.
    writePng(user + "/tag_same.png", 16, 200);
    writePng(shipped + "/tag_same.png", 16, 50);
    writePng(shipped + "/tag_other.png", 16, 90);
    // Twice the width and height of the accepted icons, to be refused for its size although the
    // image itself is valid.
    writePng(shipped + "/tag_big.png", 32, 90);
    ASSERT_TRUE(wxWriteFile(shipped + "/tag_bad.png", "not an image"));

    // The folders have to be filled before this call, as it loads the icons from them.
    tags().init();
    const Array<TagManager::icon_info_t> icons = tags().getTagIcons();
    // Five files leave two icons: tag_same.png counts once, tag_other.png is accepted, and the big
    // and the unreadable file drop out.
    ASSERT_EQ(2, icons.getCount());
    wxBitmap icon, checked;
    ASSERT_TRUE(tags().getTagIcons("tag_same.png", icon, checked));
    // PNG is lossless, so the red value comes back exactly. A 50 here would mean that the shipped
    // file had replaced the user's.
    EXPECT_EQ(200, icon.ConvertToImage().GetRed(3, 3)) << "the user's file wins";
    EXPECT_TRUE(checked.IsOk());
    // The bitmap still holds the icon from the call above. A failed search has to reset it, or the
    // caller would draw the wrong icon.
    EXPECT_FALSE(tags().getTagIcons("", icon, checked));
    EXPECT_FALSE(icon.IsOk());
    EXPECT_TRUE(loggedHas("TagManager", "Unable to Load: Tags/tag_big.png (Invalid Size: 32, 32)"));
    EXPECT_TRUE(loggedHas("TagManager", "Unable to Load: Tags/tag_bad.png (Invalid Image)"));
    // Only the beginning is given, because the time that follows differs from run to run.
    EXPECT_TRUE(loggedHas("TagManager", "Loaded 2 tag icons in "));

    // A tag whose icon is not in the list keeps null bitmaps.
    wxString error;
    ASSERT_TRUE(tags().addTag(connection(), 'H', "Known", "tag_other.png", error));
    ASSERT_TRUE(tags().addTag(connection(), 'H', "Missing", "tag_none.png", error));
    const Array<TagManager::tag_info_t> list = tags().getHandTags("Main");
    ASSERT_EQ(2, list.getCount());
    EXPECT_TRUE(list[0].icon.IsOk());
    EXPECT_FALSE(list[1].icon.IsOk());
    tags().shutdown();
}
