/*
 * Checks how NotesManager stores, merges, reads and announces the notes of players and hands,
 * looking both at the raw rows and at the text a user would read. A save wraps plain text in a
 * rich-text document and keeps one row for each player or hand; a read finds the player in any
 * letter case and joins several rows if there are more. Saving refuses an unknown player, while
 * appending creates it and puts the new text in front. Hand notes are kept apart by the tournament
 * flag besides the id.
 */
#include <atomic>

#include "PgNotesFixture.h"

class PgNotesManager : public PgNotesFixture
{
protected:
    NotesManager& notes() { return NotesManager::m_inst; }
};

TEST_F(PgNotesManager, OneLineNoteIsStoredAsDocumentAndReadBack)
{
    addPlayer(1, 2, "Alice");
    wxString error;
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "Alice", 3, "calls too much", error)) << text(error);
    const std::string stored = scalar("SELECT note FROM notes WHERE id_x=1 AND enum_type='P'");
    // Position 0 means that the document starts with the XML header, not merely that it contains
    // one.
    EXPECT_EQ(0u, stored.find("<?xml")) << stored;
    EXPECT_NE(std::string::npos, stored.find("<richtext")) << stored;
    EXPECT_EQ("t", scalar("SELECT flg_note FROM player WHERE id_player=1"));
    // The rating given to the save is kept in the id_color column, here 3.
    EXPECT_EQ("P,f,0,3", rows("SELECT enum_type, flg_tournament, id_source, id_color FROM notes"));

    // Starts at a value no save uses, so the 3 below has to come from the read. The name is asked
    // for in capitals to show that letter case does not matter.
    int rating = -5;
    wxString note;
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "ALICE", rating, note));
    EXPECT_EQ(3, rating);
    EXPECT_EQ("calls too much", plain(note));

    // A second save updates the one row, keeping its creation time.
    const std::string created = scalar("SELECT date_note FROM notes");
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "alice", 0, "folds", error));
    EXPECT_EQ("1", scalar("SELECT count(*) FROM notes"));
    // A delete and a new insert would also leave one row but change this time.
    EXPECT_EQ(created, scalar("SELECT date_note FROM notes"));
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "alice", rating, note));
    EXPECT_EQ(0, rating);
    EXPECT_EQ("folds", plain(note));
}

TEST_F(PgNotesManager, SeveralRowsOfOnePlayerAreMergedByTheirTexts)
{
    addPlayer(1, 2, "Bob");
    // validateRTF gives the same document form that a save stores. The rows are inserted directly,
    // because a save updates the existing row and would not leave two for one player.
    const wxString first = notes().validateRTF("first");
    const wxString second = notes().validateRTF("second");
    struct Case
    {
        const char* name;
        wxString texts[2];
        int colours[2];
        const char* expected;
        int rating;
    } cases[] = {
        {"equal texts stay one", {first, first}, {0, 4}, "first", 4},
        {"different texts merge in row order", {first, second}, {2, 4}, "first\nsecond", 2},
        {"an empty row adds nothing", {wxString(), second}, {0, 0}, "second", 0},
    };
    // In these cases the rating is the first colour in row order that is not 0: 0 and 4 give 4, 2
    // and 4 give 2, 0 and 0 give 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM notes");
        // There is no column list, so the values must follow the table's column order: row id,
        // player id, kind, tournament flag, source, time, colour, note and a last text. A change
        // of the table has to be followed here and in the inserts below. Row ids 1 and 2 set the
        // order of the merge.
        for (int i = 0; i < 2; ++i)
            exec("INSERT INTO notes VALUES (" + std::to_string(i + 1) + ", 1, 'P', false, 0, now(), " +
                 std::to_string(c.colours[i]) + ", " + literal(text(c.texts[i])) + ", '')");
        int rating = -1;
        wxString note;
        ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "bob", rating, note));
        EXPECT_EQ(c.rating, rating);
        EXPECT_EQ(c.expected, plain(note));
    }
    // Equal texts come back unmerged: the stored document itself.
    exec("DELETE FROM notes");
    exec("INSERT INTO notes VALUES (1, 1, 'P', false, 0, now(), 0, " + literal(text(first)) + ", '')");
    exec("INSERT INTO notes VALUES (2, 1, 'P', false, 0, now(), 0, " + literal(text(first)) + ", '')");
    int rating = 0;
    wxString note;
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "bob", rating, note));
    // Compares the documents themselves, since plain would give the same text for a document that
    // had been rebuilt.
    EXPECT_EQ(first, note);
}

TEST_F(PgNotesManager, UnknownPlayerIsRefusedBySetAndCreatedByAppend)
{
    // Makes 7 the largest id, so the player created further down is expected to get 8.
    addPlayer(7, 2, "Someone");
    // Both variables start filled: reading an unknown player succeeds and must reset them to 0 and
    // empty, so a caller does not see the values of an earlier read.
    int rating = 9;
    wxString note = "x";
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "Nobody", rating, note));
    EXPECT_EQ(0, rating);
    EXPECT_TRUE(note.empty());

    wxString error;
    EXPECT_FALSE(notes().setPlayerNote(connection(), 2, "Nobody", 1, "text", error));
    // The refused save leaves an error in the log, and the count below shows that no note row was
    // written.
    EXPECT_TRUE(loggedHas("NotesManager", "(Error) setPlayerNote: No player 'Nobody' found"));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes"));

    ASSERT_TRUE(notes().appendPlayerNote(connection(), 2, "Nobody", 1, "text", error)) << text(error);
    // Creating the player also fills the lower-case search name and sets the note flag. Without
    // the search name the read of "nobody" below would find nothing.
    EXPECT_EQ("8,2,Nobody,nobody,t", rows("SELECT id_player, id_site, player_name, player_name_search, flg_note FROM "
                                          "player WHERE id_player<>7"));
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "nobody", rating, note));
    EXPECT_EQ(1, rating);
    EXPECT_EQ("text", plain(note));
}

TEST_F(PgNotesManager, AppendPlacesTheNewTextFirstAndKeepsTheRatingForMinusOne)
{
    addPlayer(1, 2, "Carol");
    wxString error;
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "Carol", 1, "old", error));
    // A rating of -1 leaves the stored 1 alone. The later append with 6 replaces it, so any other
    // rating a caller passes is not ignored.
    ASSERT_TRUE(notes().appendPlayerNote(connection(), 2, "Carol", -1, "new", error));
    int rating = 0;
    wxString note;
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "Carol", rating, note));
    EXPECT_EQ(1, rating);
    EXPECT_EQ("new\nold", plain(note));
    ASSERT_TRUE(notes().appendPlayerNote(connection(), 2, "Carol", 6, "newest", error));
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, "Carol", rating, note));
    EXPECT_EQ(6, rating);
    EXPECT_EQ("newest\nnew\nold", plain(note));
    // One save and two appends have all gone into the same row.
    EXPECT_EQ("1", scalar("SELECT count(*) FROM notes"));
}

// A player made for a note while the import writer of the database is alive takes the
// writer's next id, and the writer knows the player afterwards: the two never hand out
// one id twice.
TEST_F(PgNotesManager, PlayerMadeForANoteTakesItsIdFromTheLiveWriter)
{
    addPlayer(5, 2, "Known");
    // While this writer is held, new player ids have to come from its counter.
    DatabaseVariables* writer = acquire();
    ASSERT_NE(nullptr, writer);
    // The writer has drawn ids the table does not hold yet (rows still queued).
    writer->nextPlayerId.store(40);
    wxString error;
    ASSERT_TRUE(notes().appendPlayerNote(connection(), 2, "Fresh", 0, "seen once", error)) << text(error);
    // The table's largest id plus one would have been 6. A queued row could already own that id,
    // so the writer's 40 is taken.
    EXPECT_EQ("40", scalar("SELECT id_player FROM player WHERE player_name_search='fresh'"));
    // The counter moved on by one, so the writer's next player gets 41 and not 40 again.
    EXPECT_EQ(41, writer->nextPlayerId.load());
    // The writer answers with the id just given. If it did not know the name it could add Fresh a
    // second time; the count of two below is Known and Fresh.
    EXPECT_EQ(40, writer->getPlayerID("Fresh", 2, false, false, false));
    EXPECT_EQ("2", scalar("SELECT count(*) FROM player"));
    // Released before the next append, which has to work without a live writer.
    releaseHeld(writer);

    // Without a writer the id is the table's largest plus one.
    ASSERT_TRUE(notes().appendPlayerNote(connection(), 2, "Later", 0, "x", error)) << text(error);
    // The largest stored id is now 40, which gives 41.
    EXPECT_EQ("41", scalar("SELECT id_player FROM player WHERE player_name_search='later'"));
}

TEST_F(PgNotesManager, EmptyNotesStillWriteRowsWithTheirFlags)
{
    addPlayer(1, 2, "Dan");
    addHand(10, 2, "1001", false);
    // The flag is switched on by hand first, so the false below shows that the empty note cleared
    // it.
    exec("UPDATE cash_hand_summary SET flg_note=true");
    wxString error;
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, "Dan", 0, "", error));
    // The kinds differ: an empty text still sets the flag of a player, but clears that of a hand.
    EXPECT_EQ("t", scalar("SELECT flg_note FROM player"));
    ASSERT_TRUE(notes().setHandNote(connection(), 2, "1001", false, "", error));
    EXPECT_EQ("f", scalar("SELECT flg_note FROM cash_hand_summary"));
    EXPECT_EQ("P,1|H,10", rows("SELECT enum_type, id_x FROM notes ORDER BY id_note"));
    // The answer is true while the hand's flag is false, because the row with the empty text
    // counts as a note.
    EXPECT_TRUE(notes().hasHandNote("Main", 2, "1001", false));
    ASSERT_TRUE(notes().setHandNote(connection(), 2, "1001", false, "now a note", error));
    EXPECT_EQ("t", scalar("SELECT flg_note FROM cash_hand_summary"));
    // The hand's second save reused its row: one row for the player, one for the hand.
    EXPECT_EQ("2", scalar("SELECT count(*) FROM notes"));
}

TEST_F(PgNotesManager, CashAndTournamentHandsOfOneNumberKeepTheirOwnNotes)
{
    // Both hands have id 10 and number 555, so a note row can be told apart only by its tournament
    // flag.
    addHand(10, 2, "555", false);
    addHand(10, 2, "555", true);
    wxString error;
    EXPECT_FALSE(notes().hasHandNote("Main", 2, "555", true));
    ASSERT_TRUE(notes().setHandNote(connection(), 2, "555", false, "cash line", error));
    // Asked again after the cash note was saved: a lookup by id or number alone would now wrongly
    // find it.
    EXPECT_FALSE(notes().hasHandNote("Main", 2, "555", true));
    ASSERT_TRUE(notes().setHandNote(connection(), 2, "555", true, "tourney line", error));
    ASSERT_TRUE(notes().appendHandNote(connection(), 2, "555", true, "first", error));
    wxString cash, tourney;
    ASSERT_TRUE(notes().getHandNote(connection(), 2, "555", false, cash));
    ASSERT_TRUE(notes().getHandNote(connection(), 2, "555", true, tourney));
    EXPECT_EQ("cash line", plain(cash));
    EXPECT_EQ("first\ntourney line", plain(tourney));
    // The append went into the tournament row, so there are two rows and not three.
    EXPECT_EQ("H,f,0|H,t,0", rows("SELECT enum_type, flg_tournament, id_color FROM notes ORDER BY id_note"));
    // A hand that is not stored: false without a word, nothing written.
    error.clear();
    EXPECT_FALSE(notes().setHandNote(connection(), 2, "556", false, "x", error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ("2", scalar("SELECT count(*) FROM notes"));
}

TEST_F(PgNotesManager, StreetMarkersSplitAStoredHandNote)
{
    addHand(3, 2, "77", false);
    wxString error;
    // A marker counts at the start of a line, in the short form [P] or the long form [Flop]. The
    // text behind it is kept as it is, so the space before x stays. [pf] is not a marker and goes
    // with the unmarked lines, and the blank line is dropped.
    ASSERT_TRUE(notes().setHandNote(connection(), 2, "77", false, "[P] x\n[Flop]y\nno marker\n\n[pf] odd", error));
    Array<wxString> preflop, flop, turn, river, other;
    ASSERT_TRUE(notes().getHandStreetNote(connection(), 2, "77", false, preflop, flop, turn, river, &other));
    ASSERT_EQ(1, preflop.getCount());
    EXPECT_EQ(" x", preflop[0]);
    ASSERT_EQ(1, flop.getCount());
    EXPECT_EQ("y", flop[0]);
    // Counts cannot be negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(0, turn.getCount() + river.getCount());
    ASSERT_EQ(2, other.getCount());
    EXPECT_EQ("no marker", other[0]);
    EXPECT_EQ("[pf] odd", other[1]);
    Array<wxString> p2, f2, t2, r2;
    // The list for unmarked lines may be left out. They then do not slip into another street:
    // preflop, turn and river together still hold the one preflop line.
    ASSERT_TRUE(notes().getHandStreetNote(connection(), 2, "77", false, p2, f2, t2, r2));
    EXPECT_EQ(1, p2.getCount() + t2.getCount() + r2.getCount());
}

TEST_F(PgNotesManager, QuotesAndBackslashesInNamesAndHandNumbersAreKept)
{
    // A single quote and a backslash are the characters that end or change an SQL literal, so each
    // value and note text below carries both.
    const std::string name = "O'Brien\\x";
    const std::string hand = "12'3\\4";
    addPlayer(1, 2, name);
    addHand(4, 2, hand, false);
    wxString error;
    const wxString wname = wxString::FromUTF8(name);
    const wxString whand = wxString::FromUTF8(hand);
    ASSERT_TRUE(notes().setPlayerNote(connection(), 2, wname, 2, "it's a \\ note", error)) << text(error);
    ASSERT_TRUE(notes().setHandNote(connection(), 2, whand, false, "hand's \\ note", error)) << text(error);
    int rating = 0;
    wxString note;
    ASSERT_TRUE(notes().getPlayerNote(connection(), 2, wname, rating, note));
    EXPECT_EQ("it's a \\ note", plain(note));
    ASSERT_TRUE(notes().getHandNote(connection(), 2, whand, false, note));
    EXPECT_EQ("hand's \\ note", plain(note));
    // Appending to an unknown player writes the name through a different insert, which has to keep
    // both characters too. The new id is 1 plus one.
    ASSERT_TRUE(notes().appendPlayerNote(connection(), 2, "Mc'Name\\", 1, "n", error)) << text(error);
    EXPECT_EQ("Mc'Name\\", scalar("SELECT player_name FROM player WHERE id_player=2"));
}

TEST_F(PgNotesManager, ACommittedPlayerNoteIsAnnouncedOnce)
{
    addPlayer(1, 4, "Eve");
    // Counts the calls and keeps the site and name of the last one.
    struct Listener
    {
        std::atomic<int> calls{0};
        int site = 0;
        wxString name;
        void changed(int s, wxString n)
        {
            ++calls;
            site = s;
            name = n;
        }
    } listener;
    SlotContainer slots;
    slots.addSlot(notes().sigNoteChanged.connect(
        new Slot_2_MemFunc<Listener, int, wxString>(&notes().sigNoteChanged, &listener, &Listener::changed)));
    wxString error;
    // The signal must have been sent by the time the save returns, since the count is read on the
    // next line.
    ASSERT_TRUE(notes().setPlayerNote(connection(), 4, "Eve", 0, "hi", error));
    EXPECT_EQ(1, listener.calls.load());
    EXPECT_EQ(4, listener.site);
    EXPECT_EQ("Eve", listener.name);
    // A refused save announces nothing.
    EXPECT_FALSE(notes().setPlayerNote(connection(), 4, "Nobody", 0, "hi", error));
    // The count is carried over from the first save, so 1 means that nothing was added.
    EXPECT_EQ(1, listener.calls.load());
    slots.disconnectAll();
}

TEST_F(PgNotesManager, SessionAndTournamentNotesAreNotStored)
{
    // The text is set beforehand to show that both calls return false without touching the error,
    // so a caller gets no message to display.
    wxString error = "kept";
    EXPECT_FALSE(notes().setSessionNote(connection(), 2, "1", "p", "n", error));
    EXPECT_FALSE(notes().setTourneyNote(connection(), 2, "1", "n", error));
    EXPECT_EQ("kept", text(error));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes"));
}

TEST_F(PgNotesManager, AutomaticNotesOfAPlayerAreReadByKindAndGameType)
{
    addPlayer(1, 2, "Auto");
    // Two cash notes with game types 1 and 2 and one tournament note. The category falls from 2 to
    // 0 as the row id rises, so an order by id and an order by category give different results.
    exec("INSERT INTO notes_auto (id_autonote, id_player, uuid_name, id_category, flg_tournament, id_gametype, note, "
         "cnt_times, id_hands) VALUES (1, 1, 'r1', 2, false, 1, 'b board-flop:AhKd', 3, '5;'), (2, 1, 'r2', 1, "
         "false, 2, 'a', 1, '6;'), (3, 1, 'r3', 0, true, 1, 't', 2, '7;')");
    Array<AutoNote> cash;
    // The number after the site picks the kind, 1 for cash and 2 for tournament. The next one is
    // the game type, where 0 takes all of them; the later call with 1 finds only the note with
    // hands "5;".
    ASSERT_TRUE(NotesManager::m_inst.getPlayerAutoNotes(connection(), 2, 1, 0, "auto", cash));
    ASSERT_EQ(2, cash.getCount());
    // Sorted by category, so the second row comes first.
    EXPECT_EQ(1, cash[0].category);
    // Category 1 is shown as [P] and 2 as [F], with the number of times in brackets at the end.
    // The words "board-flop:" are cut from the text and the cards stay.
    EXPECT_EQ("[P] a (1)\n[F] b AhKd (3)\n", text(Notes::autoNotesToText(cash)));
    // Gives one string for each note, and each keeps its line break, so joined together they equal
    // the text above.
    Array<wxString> lines = NotesManager::m_inst.convertAutoNotesToString(cash);
    ASSERT_EQ(2, lines.getCount());
    EXPECT_EQ("[P] a (1)\n", text(lines[0]));
    Array<AutoNote> typed;
    ASSERT_TRUE(NotesManager::m_inst.getPlayerAutoNotes(connection(), 2, 1, 1, "auto", typed));
    ASSERT_EQ(1, typed.getCount());
    EXPECT_EQ("5;", text(typed[0].hands));
    Array<AutoNote> tourney;
    ASSERT_TRUE(NotesManager::m_inst.getPlayerAutoNotes(connection(), 2, 2, 0, "auto", tourney));
    ASSERT_EQ(1, tourney.getCount());
    EXPECT_TRUE(tourney[0].tournament);
}
