// The automatic-notes engine, its purges and its thread against the test server, with
// real PokerStars hands imported from the corpus.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "Core/LoadBalancer.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Filters/FilterManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Notes/NotesManager.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/StoredHandsServices.h"
#include "Support/TestSupport.h"

namespace
{
// Path below the corpus directory. It starts with a slash because it is appended to corpusDir()
// without a separator.
const char* const kCashFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

// Gives each test one imported cash file, an empty rule list and settings under which old hands
// and the hero count. A test builds rules with rule(), puts them in force with install(), picks a
// hand with handOf(), runs the engine on it through process() or the thread, and compares noted()
// and flag() with what players() reads from the statistics.
class PgAutoNotes : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        // Checked before the base SetUp(), so a run without the corpus does no database work.
        // TearDown() runs even after a skip, which is why it tests how far the set-up came.
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        // A skip or a failed ASSERT in the base SetUp() returns from that function only, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        StoredHandsServices::installOffline();
        // Saved before the directory is switched below. TearDown() also takes a non-empty value as
        // the sign that there are global changes to undo.
        m_previousApp = Options::getAppDirectory();
        StoredHandsServices::linkShippedData(m_app.path());
        Options::setAppDirectory(m_app.path());
        FilterManager::inst()->loadFilters(false);
        CurrencyManager::m_inst.init();
        LoadBalancer::sm_inst.init();
        NotesManager::m_inst.initAutoNoteReports();
        // NotesManager is one object for the whole process, so rules set by an earlier test would
        // still apply here.
        NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + kCashFile);
        // Guards against a nearly empty import. With no hands, several of the later comparisons
        // would set one empty string against another and pass.
        ASSERT_GT(tally.stored, 20);
        // The corpus hands are old: note everything since 2000.
        ASSERT_TRUE(manager().setSetting("Main", "autonotes:sincedate_cash", "2000/01/01"));
        // With the hero noted like anybody else, a test can expect exactly the players that a
        // statistics query returns, without leaving one seat out.
        ASSERT_TRUE(manager().setSetting("Main", "autonotes:dontnotehero_cash", "false"));
    }
    void TearDown() override
    {
        if (!m_previousApp.empty())
        {
            // The thread goes first, so that it no longer works while the rules and the directory
            // are changed under it.
            NotesManager::m_inst.stopThread(false);
            NotesManager::m_inst.setAutoNotes(Array<AutoNoteRule>());
            Options::setAppDirectory(m_previousApp);
        }
        ImportWriterFixture::TearDown();
    }

    // A validated cash Holdem rule over the named player (and opponent) filter entries.
    static AutoNoteRule rule(const wxString& name, const wxString& text, const wxString& player,
                             const wxString& opponent = wxString(), bool active = true)
    {
        AutoNoteRule r;
        r.name = name;
        r.text = text;
        // The tournament bit is left out, which makes it a cash rule. An inactive rule gets 0 in
        // place of the active bit and can still be installed.
        r.flags = AutoNoteRule::holdem | (active ? static_cast<int>(AutoNoteRule::active) : 0);
        r.playerFilter = Filter("Cash");
        r.opponentFilter = Filter("Cash");
        r.playerFilter.appendFilter(player, Array<wxString>(), player);
        // With no opponent named, the opponent filter keeps no entries and the match depends on
        // the noted player alone.
        if (!opponent.IsEmpty())
            r.opponentFilter.appendFilter(opponent, Array<wxString>(), opponent);
        wxString error;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The id is not set by hand, so hand the returned rule both to install()
        // and to noted(), which searches by it.
        EXPECT_TRUE(NotesManager::m_inst.validateAutoNoteRule(r, error)) << utf8(error);
        return r;
    }
    // Replaces the whole list. A second call drops the rules of the first, so rules that must act
    // together belong in one call.
    static void install(std::initializer_list<AutoNoteRule> rules)
    {
        Array<AutoNoteRule> list;
        for (const AutoNoteRule& r : rules)
            list.add(r);
        NotesManager::m_inst.setAutoNotes(list);
    }
    // The two ways to address a hand: id is the table key that the queries here use, while site
    // and number are what the engine is called with.
    struct HandRef
    {
        int id = 0;
        int site = 0;
        wxString number;
    };
    // The condition may use the alias h for the summary row, also inside subqueries. Taking the
    // lowest matching id makes the choice repeatable. An empty result becomes 0 through atoi, so
    // an id of 0 means that no hand matched; a test whose condition may fail on the corpus should
    // check it.
    HandRef handOf(const std::string& where)
    {
        HandRef h;
        h.id = std::atoi(scalar("SELECT id_hand FROM cash_hand_summary h WHERE " + where + " ORDER BY id_hand LIMIT 1")
                             .c_str());
        h.site = std::atoi(scalar("SELECT id_site FROM cash_hand_summary WHERE id_hand=" + std::to_string(h.id)).c_str());
        h.number =
            wxString::FromUTF8(scalar("SELECT hand_no FROM cash_hand_summary WHERE id_hand=" + std::to_string(h.id)));
        return h;
    }
    // Runs the engine on one hand with game type 1 and a connection held for this call only. The
    // error text is dropped and just the result comes back, so a test that needs another game type
    // has to call the engine itself.
    bool process(const HandRef& h, const wxString& ruleId = wxString(), wxString* log = nullptr, int options = 0)
    {
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "PgAutoNotes", true);
        return NotesManager::m_inst.processAutoNotes(connection, h.site, h.number, 1, false, ruleId, log, options,
                                                     error);
    }
    // Returns the server's text for a boolean, "t" or "f".
    std::string flag(const HandRef& h)
    {
        return scalar("SELECT flg_autonote FROM cash_hand_summary WHERE id_hand=" + std::to_string(h.id));
    }
    // Lists the players of a hand as ids in ascending order, such as "3,8,12", the same form that
    // noted() returns, so the two compare as plain strings. The condition is raw SQL joined with
    // AND; an empty one lists every seat.
    std::string players(const HandRef& h, const std::string& condition)
    {
        return scalar("SELECT string_agg(id_player::text, ',' ORDER BY id_player) FROM cash_hand_player_statistics "
                      "WHERE id_hand=" +
                      std::to_string(h.id) + (condition.empty() ? "" : " AND " + condition));
    }
    // Collects the players with a note from this rule over all hands. Comparing it with players()
    // for one hand therefore holds only while no other hand has been processed.
    std::string noted(const AutoNoteRule& r)
    {
        return scalar("SELECT string_agg(id_player::text, ',' ORDER BY id_player) FROM notes_auto WHERE uuid_name='" +
                      utf8(r.id) + "'");
    }

    TestSupport::TempDir m_app;
    wxString m_previousApp;
};
} // namespace

TEST_F(PgAutoNotes, RulesNoteTheMatchingPlayersAndMarkTheHand)
{
    const AutoNoteRule vpip = rule("Plays", "Plays {board-flop}", "VPIP");
    const AutoNoteRule inactive = rule("Off", "never", "VPIP", wxString(), false);
    install({vpip, inactive});
    // Asks for a hand with both kinds of player. If everybody had entered the pot, a rule that
    // noted every seat would pass as well.
    const HandRef h = handOf("EXISTS (SELECT 1 FROM cash_hand_player_statistics s WHERE s.id_hand=h.id_hand AND "
                             "s.flg_vpip) AND EXISTS (SELECT 1 FROM cash_hand_player_statistics s WHERE "
                             "s.id_hand=h.id_hand AND NOT s.flg_vpip)");
    ASSERT_GT(h.id, 0);
    // The mark has to be off at the start, or finding it on at the end would prove nothing.
    ASSERT_EQ("f", flag(h));
    ASSERT_TRUE(process(h));
    EXPECT_EQ(players(h, "flg_vpip"), noted(vpip)) << "every player who entered the pot, nobody else";
    EXPECT_EQ("", noted(inactive));
    EXPECT_EQ("t", flag(h));
    // Reads the whole player table, so it also catches a flag set on somebody who did not sit in
    // this hand.
    EXPECT_EQ(players(h, "flg_vpip"),
              scalar("SELECT string_agg(id_player::text, ',' ORDER BY id_player) FROM player WHERE flg_note"));
    EXPECT_EQ("1", scalar("SELECT DISTINCT cnt_times FROM notes_auto"));
    // The list ends each id with a semicolon: hand 17 alone gives "17;".
    EXPECT_EQ(std::to_string(h.id) + ";", scalar("SELECT DISTINCT id_hands FROM notes_auto"));
}

TEST_F(PgAutoNotes, OpponentFilterNeedsAnotherPlayer)
{
    // A hand with exactly one 3-bettor.
    const HandRef h = handOf("(SELECT count(*) FROM cash_hand_player_statistics s WHERE s.id_hand=h.id_hand AND "
                             "s.flg_p_3bet) = 1");
    // Whether such a hand exists depends on the corpus file, so its absence is a skip and not a
    // failure.
    if (h.id == 0)
        GTEST_SKIP() << "no hand with one 3-bet in the file";
    // Both filters ask for a 3-bet. With a single 3-bettor, the noted player would have to serve
    // as his own opponent for this to match.
    const AutoNoteRule self = rule("3bet vs 3bet", "x", "Preflop - 3Bet", "Preflop - 3Bet");
    const AutoNoteRule others = rule("vpip vs 3bet", "y", "VPIP", "Preflop - 3Bet");
    const AutoNoteRule nobody = rule("vpip vs check-raise", "z", "VPIP", "Flop - Check-Raised");
    install({self, others, nobody});
    ASSERT_TRUE(process(h));
    EXPECT_EQ("", noted(self)) << "the only 3-bettor is the noted player himself";
    // The 3-bettor is left out because none of his opponents made a 3-bet. If players 4, 7 and 9
    // entered the pot and 7 made the 3-bet, the rule notes 4 and 9.
    EXPECT_EQ(players(h, "flg_vpip AND NOT flg_p_3bet"), noted(others));
    // The hand was chosen for its 3-bet only, so it may contain a check-raise too. The rule could
    // then rightly match, and there is nothing to expect.
    if (players(h, "flg_f_check_raise").empty())
    {
        EXPECT_EQ("", noted(nobody));
    }
}

TEST_F(PgAutoNotes, ASecondMatchUpdatesTheNote)
{
    // A player who entered the pot in two hands; the first is moved back in time.
    const std::string player = scalar("SELECT id_player FROM cash_hand_player_statistics WHERE flg_vpip GROUP BY "
                                      "id_player HAVING count(*) >= 2 ORDER BY id_player LIMIT 1");
    // The queries below paste the id into their SQL text, and an empty one would leave them
    // malformed.
    ASSERT_FALSE(player.empty());
    const HandRef first =
        handOf("id_hand = (SELECT min(id_hand) FROM cash_hand_player_statistics WHERE flg_vpip AND id_player=" + player +
               ")");
    // The next higher hand id of the same player, so the two hands are distinct and share at least
    // one player to be noted.
    const HandRef second = handOf("id_hand = (SELECT min(id_hand) FROM cash_hand_player_statistics WHERE flg_vpip AND "
                                  "id_player=" +
                                  player + " AND id_hand > " + std::to_string(first.id) + ")");
    // Gives the first hand a day of its own, so that the date a note was added can be told from
    // the date it was updated. It stays after the since date of 2000, so the hand still counts.
    exec("UPDATE cash_hand_summary SET date_played = '2020-02-03 10:00' WHERE id_hand=" + std::to_string(first.id));
    const AutoNoteRule vpip = rule("Plays", "Flops {board-flop}", "VPIP");
    install({vpip});
    ASSERT_TRUE(process(first));
    ASSERT_TRUE(process(second));
    const std::string row = scalar("SELECT cnt_times || '|' || id_hands || '|' || to_char(date_added, 'YYYY-MM-DD') || "
                                   "'|' || to_char(date_updated, 'YYYY-MM-DD') FROM notes_auto WHERE id_player=" +
                                   player);
    const std::string secondDay =
        scalar("SELECT to_char(date_played, 'YYYY-MM-DD') FROM cash_hand_summary WHERE id_hand=" +
               std::to_string(second.id));
    // The count goes up to 2 and the update date follows the second hand, while the added date
    // stays with the first. The hand list holds the second id alone: it is replaced by each match,
    // not extended.
    EXPECT_EQ("2|" + std::to_string(second.id) + ";|2020-02-03|" + secondDay, row);
    // One row per player and rule: the second match has to change the row and not insert another.
    EXPECT_EQ("1", scalar("SELECT count(*) FROM notes_auto WHERE id_player=" + player));
}

TEST_F(PgAutoNotes, HeroIgnoredGameTypeAndTestRuns)
{
    const AutoNoteRule vpip = rule("Plays", "Plays", "VPIP");
    install({vpip});
    const HandRef h = handOf("EXISTS (SELECT 1 FROM cash_hand_player_statistics s WHERE s.id_hand=h.id_hand AND "
                             "s.flg_vpip)");
    // A test run writes nothing and reports each note.
    wxString log;
    ASSERT_TRUE(process(h, wxString(), &log, NotesManager::autoNoteTestRun | NotesManager::autoNoteTestHero));
    EXPECT_TRUE(log.StartsWith("AutoNote: Hand #" + h.number + ": Player: ")) << utf8(log);
    // All three traces of a real run must be absent: the note, the mark on the hand and the flag
    // on the player. The real run on the same hand further down relies on this clean start.
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto"));
    EXPECT_EQ("f", flag(h));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM player WHERE flg_note"));
    // A test run for another rule's id notes nothing.
    wxString none;
    ASSERT_TRUE(process(h, "0123456789abcdef0123456789abcdef", &none, NotesManager::autoNoteTestRun));
    EXPECT_EQ("", utf8(none));

    // Every seat the hero's: marked processed, nobody noted.
    manager().setSetting("Main", "autonotes:dontnotehero_cash", "true");
    // SetUp() had switched the hero option off. With it on and each seat of the hand flagged as
    // hero, no player is left to note, yet the hand must be marked or the status would go on
    // counting it as open.
    exec("UPDATE cash_hand_player_statistics SET flg_hero = true WHERE id_hand=" + std::to_string(h.id));
    ASSERT_TRUE(process(h));
    EXPECT_EQ("t", flag(h));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto"));

    // Game type 4 matches no rule but is marked.
    const HandRef other = handOf("id_hand > " + std::to_string(h.id) + " AND EXISTS (SELECT 1 FROM "
                                 "cash_hand_player_statistics s WHERE s.id_hand=h.id_hand AND s.flg_vpip)");
    // process() fixes the game type at 1, so the engine is called directly here. A later hand is
    // used because the first one already carries its mark.
    wxString error;
    SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "PgAutoNotes", true);
    ASSERT_TRUE(NotesManager::m_inst.processAutoNotes(connection, other.site, other.number, 4, false, wxString(),
                                                      nullptr, 0, error));
    EXPECT_EQ("t", flag(other));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto"));

    // An unknown hand is reported.
    EXPECT_FALSE(NotesManager::m_inst.processAutoNotes(connection, other.site, "no such hand", 1, false, wxString(),
                                                       nullptr, 0, error));
}

TEST_F(PgAutoNotes, TheMarkNamesTheSite)
{
    // One active rule, so the engine has a reason to look at the hand and mark it.
    install({rule("Plays", "Plays", "VPIP")});
    const HandRef h = handOf("true");
    // Only the row's number and site change below, not its id. Afterwards two rows share a hand
    // number and differ in site, so an update that searched by number alone would mark both.
    const HandRef twin = handOf("id_hand > " + std::to_string(h.id));
    // Another site's hand with the same number.
    exec("UPDATE cash_hand_summary SET hand_no = '" + utf8(h.number) + "', id_site = id_site + 50 WHERE id_hand=" +
         std::to_string(twin.id));
    ASSERT_TRUE(process(h));
    EXPECT_EQ("t", flag(h));
    EXPECT_EQ("f", flag(twin)) << "not looked at, so not processed";
}

TEST_F(PgAutoNotes, AFailedNoteLeavesTheHandAsItWas)
{
    // Two matching players at least: one note is refused, and another is there whose writing has
    // to be taken back.
    const HandRef h = handOf("(SELECT count(*) FROM cash_hand_player_statistics s WHERE s.id_hand=h.id_hand AND "
                             "s.flg_vpip) >= 2");
    ASSERT_GT(h.id, 0);
    const std::string last = scalar("SELECT max(id_player) FROM cash_hand_player_statistics WHERE flg_vpip AND id_hand=" +
                                    std::to_string(h.id));
    // Raises an error for the one chosen player and returns NEW for the others, so their inserts
    // go through as usual.
    exec("CREATE FUNCTION vn_refuse_note() RETURNS trigger AS $$ BEGIN IF NEW.id_player = " + last +
         " THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    exec("CREATE TRIGGER vn_refuse BEFORE INSERT ON notes_auto FOR EACH ROW EXECUTE FUNCTION vn_refuse_note()");
    install({rule("Plays", "Plays", "VPIP")});
    // A failure in one note fails the whole hand. Notes, mark and player flags must then all be as
    // they were, which the three checks below confirm.
    EXPECT_FALSE(process(h));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto")) << "the earlier matches' notes went with it";
    EXPECT_EQ("f", flag(h));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM player WHERE flg_note"));
    // Only the trigger has to go for the retry to succeed; the function does nothing once no
    // trigger calls it.
    exec("DROP TRIGGER vn_refuse ON notes_auto");
    ASSERT_TRUE(process(h));
    // Had a note survived the failed run, the retry would have raised its count to 2.
    EXPECT_EQ("1", scalar("SELECT max(cnt_times) FROM notes_auto")) << "the retry counts each match once";
}

TEST_F(PgAutoNotes, PurgeAllOfOneKind)
{
    // The second column holds a rank from 1 to 3, not yet a player id. Notes a and c are for
    // tournaments, b and d for cash; the first player gets a and d, the second b and the third c.
    exec("INSERT INTO notes_auto VALUES (1, 1, 'a', 0, true, 1, 'tourney', 1, '5;', now(), now()), "
         "(2, 2, 'b', 0, false, 1, 'cash', 1, '6;', now(), now()), (3, 3, 'c', 0, true, 1, 'tourney', 1, '7;', now(), "
         "now()), (4, 1, 'd', 0, false, 1, 'cash', 1, '8;', now(), now())");
    const std::string ids = "(SELECT id_player FROM player ORDER BY id_player LIMIT 3)";
    // Turns rank r into the r-th lowest player id. One UPDATE changes each row at most once, so an
    // id that happens to look like a rank is not mapped again.
    exec("UPDATE notes_auto SET id_player = p.n FROM (SELECT id_player AS n, row_number() OVER (ORDER BY id_player) "
         "AS r FROM player) p WHERE p.r = notes_auto.id_player");
    exec("UPDATE player SET flg_note = true WHERE id_player IN " + ids);
    const std::string third = scalar("SELECT max(id_player) FROM " + ids + " x");
    // Gives the third player a note of his own beside the automatic one. It is the reason he must
    // keep his flag when note c is purged.
    exec("INSERT INTO notes (id_note, id_x, enum_type, note) VALUES (1, " + third + ", 'P', 'own')");
    // Marks all cash hands, so that a tournament purge which reached the cash marks would show up
    // below.
    exec("UPDATE cash_hand_summary SET flg_autonote = 't'");
    NotesManager::m_inst.purgeAutoNotesAll(true);
    EXPECT_EQ("b,d", scalar("SELECT string_agg(uuid_name, ',' ORDER BY uuid_name) FROM notes_auto"));
    // Of the three flagged players the first loses the flag with note a, the second had no
    // tournament note, and the third still has his own note: 3 - 1 = 2.
    EXPECT_EQ("2", scalar("SELECT count(*) FROM player WHERE flg_note")) << "the owner of his own note keeps it";
    EXPECT_EQ("f", scalar("SELECT flg_note FROM player WHERE id_player IN " + ids + " ORDER BY id_player LIMIT 1"))
        << "tournament notes purged, even with cash notes left";
    EXPECT_EQ("0", scalar("SELECT count(*) FROM cash_hand_summary WHERE flg_autonote = 'f'"));
    EXPECT_EQ("1", scalar("SELECT count(*) FROM notes"));

    // A failing statement changes nothing.
    exec("CREATE FUNCTION vn_refuse_delete() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; END $$ LANGUAGE plpgsql");
    // Makes any delete on the table fail, so the cash purge that follows breaks while notes b and
    // d are still there.
    exec("CREATE TRIGGER vn_refuse BEFORE DELETE ON notes_auto FOR EACH ROW EXECUTE FUNCTION vn_refuse_delete()");
    NotesManager::m_inst.purgeAutoNotesAll(false);
    // The notes, the flags and the marks of the hands are checked separately, because each could
    // be changed by a statement of its own. All must be as the first purge left them.
    EXPECT_EQ("2", scalar("SELECT count(*) FROM notes_auto"));
    EXPECT_EQ("2", scalar("SELECT count(*) FROM player WHERE flg_note")) << "flags kept with the notes";
    EXPECT_EQ("0", scalar("SELECT count(*) FROM cash_hand_summary WHERE flg_autonote = 'f'"));
    EXPECT_TRUE(loggedHas("NotesManager", "Error: Purge Error ("));
}

TEST_F(PgAutoNotes, DatedPurgeRebuildsFromNewerHandsEvenWhenDisabled)
{
    // Three hands of one player are needed: two from before the purge date and one from after it.
    const std::string player = scalar("SELECT id_player FROM cash_hand_player_statistics WHERE flg_vpip GROUP BY "
                                      "id_player HAVING count(*) >= 3 ORDER BY id_player LIMIT 1");
    ASSERT_FALSE(player.empty());
    // A query without ORDER BY or LIMIT, so that each use can add its own and pick the first,
    // second or third hand as a scalar subquery.
    const std::string handsOf = "SELECT id_hand FROM cash_hand_player_statistics WHERE flg_vpip AND id_player=" + player;
    const HandRef a = handOf("id_hand = (" + handsOf + " ORDER BY id_hand LIMIT 1)");
    const HandRef b = handOf("id_hand = (" + handsOf + " ORDER BY id_hand LIMIT 1 OFFSET 1)");
    const HandRef old = handOf("id_hand = (" + handsOf + " ORDER BY id_hand LIMIT 1 OFFSET 2)");
    // The dates are set against the order of the ids: the lowest id is from 2019, the next from
    // 2021 and the highest from 2018. Choosing hands by id in place of date would give a wrong
    // result.
    exec("UPDATE cash_hand_summary SET date_played = '2019-05-01 12:00' WHERE id_hand=" + std::to_string(a.id));
    exec("UPDATE cash_hand_summary SET date_played = '2021-05-01 12:00' WHERE id_hand=" + std::to_string(b.id));
    exec("UPDATE cash_hand_summary SET date_played = '2018-05-01 12:00' WHERE id_hand=" + std::to_string(old.id));
    const AutoNoteRule vpip = rule("Plays", "Plays", "VPIP");
    install({vpip});
    ASSERT_TRUE(process(a));
    ASSERT_TRUE(process(b));
    // The starting point for the purge: two matches counted, with the newest one in the list.
    ASSERT_EQ("2|" + std::to_string(b.id) + ";",
              scalar("SELECT cnt_times || '|' || id_hands FROM notes_auto WHERE id_player=" + player));
    // A note wholly before the date, of another player.
    exec("INSERT INTO notes_auto VALUES (900, " + player + " + 0, 'gone', 0, false, 1, 'old', 1, '" +
         std::to_string(old.id) + ";', '2018-05-01', '2018-05-01')");
    // Processed last, so the oldest hand is also marked, and the purge has two marks to take away.
    ASSERT_TRUE(process(old));

    Options::setBoolean("Jotwell", "Enable", false);
    // The cut lies between the hand of 2019 and that of 2021, so just one of the three hands is
    // left to rebuild from.
    NotesManager::m_inst.purgeAutoNotesDate(false, wxDateTime(1, wxDateTime::Jan, 2020));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM notes_auto WHERE uuid_name='gone'"));
    // The note had counted three matches. Only the hand of 2021 lies after the cut, so the rebuilt
    // note counts 1, lists that hand alone and takes its day as the added date.
    EXPECT_EQ("1|" + std::to_string(b.id) + ";|2021-05-01",
              scalar("SELECT cnt_times || '|' || id_hands || '|' || to_char(date_added, 'YYYY-MM-DD') FROM notes_auto "
                     "WHERE uuid_name='" +
                     utf8(vpip.id) + "' AND id_player=" + player))
        << "made again from the hand after the date only";
    // Hands before the cut lose their mark, while the newer one ends marked because the rebuild
    // processed it.
    EXPECT_EQ("f", flag(a));
    EXPECT_EQ("f", flag(old));
    EXPECT_EQ("t", flag(b));
    EXPECT_TRUE(loggedHas("NotesManager", "Rebuilding "));
}

TEST_F(PgAutoNotes, StatusCounts)
{
    // Starts at -1, a value no count can have, so the expected 0 cannot come from a variable that
    // was never written.
    int processed = -1;
    int total = -1;
    // A default wxDateTime is invalid and stands for no date limit, so all hands count.
    ASSERT_TRUE(NotesManager::m_inst.getAutoNotesStatus(false, wxDateTime(), processed, total));
    const int all = count("cash_hand_summary");
    EXPECT_EQ(0, processed);
    EXPECT_EQ(all, total);
    // The three lowest ids are marked and, of these, the two lowest are then moved to 2001. The
    // two groups overlap on purpose.
    exec("UPDATE cash_hand_summary SET flg_autonote = 't' WHERE id_hand IN (SELECT id_hand FROM cash_hand_summary "
         "ORDER BY id_hand LIMIT 3)");
    exec("UPDATE cash_hand_summary SET date_played = '2001-01-01' WHERE id_hand IN (SELECT id_hand FROM "
         "cash_hand_summary ORDER BY id_hand LIMIT 2)");
    ASSERT_TRUE(NotesManager::m_inst.getAutoNotesStatus(false, wxDateTime(1, wxDateTime::Jan, 2005), processed, total));
    // From 2005 on, the two moved hands drop out of both numbers: 3 marked - 2 = 1 processed, and
    // the total falls by 2.
    EXPECT_EQ(1, processed);
    EXPECT_EQ(all - 2, total);
    // The tournament section counts its own hands. Only a cash file was imported, so both numbers
    // are 0.
    ASSERT_TRUE(NotesManager::m_inst.getAutoNotesStatus(true, wxDateTime(), processed, total));
    EXPECT_EQ(0, processed);
    EXPECT_EQ(0, total);
}

TEST_F(PgAutoNotes, TheThreadNotesImportedHandsAndStops)
{
    NotesManager& notes = NotesManager::m_inst;
    // Without an active rule it ends at once.
    install({rule("Off", "x", "VPIP", wxString(), false)});
    notes.startThread(false);
    ASSERT_TRUE(notes.threadIsRunning());
    notes.stopThread(false);
    EXPECT_TRUE(loggedHas("AutoNoteThread", "Ending thread. (No Active AutoNote Rules)"));

    install({rule("Plays", "Plays", "VPIP")});
    notes.startThread(false);
    const int all = count("cash_hand_summary");
    int processed = 0;
    int total = 0;
    // Waits at most 600 times 100 ms, about a minute, and stops early once all hands are marked.
    // Progress is read from the marks in the database, not from the thread.
    for (int i = 0; i < 600 && processed < all; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        notes.getAutoNotesStatus(false, wxDateTime(), processed, total);
    }
    EXPECT_EQ(all, processed);
    EXPECT_GT(count("notes_auto"), 0);
    // Asleep now: import-started, so a possible stop stops it.
    notes.possiblyStartThread();
    // The thread was started with false, which makes it one that a possible stop may end. The same
    // call leaves the thread below running because that one is started with true.
    notes.possiblyStopThread();
    EXPECT_FALSE(notes.threadIsRunning());
    EXPECT_TRUE(loggedHas("AutoNoteThread", "Ending thread."));

    // Started by the user, it outlives a possible stop and comes back after a stop.
    notes.startThread(true);
    notes.possiblyStopThread();
    EXPECT_TRUE(notes.threadIsRunning());
    // An explicit stop ends the thread however it was started. The start by the user is still
    // remembered, so possiblyStartThread() brings it back.
    notes.stopThread(false);
    EXPECT_FALSE(notes.threadIsRunning());
    notes.possiblyStartThread();
    EXPECT_TRUE(notes.threadIsRunning());
    notes.stopThread(false);

    // Waiting at the limiter behind another job, it ends once that job has ended (the
    // limiter lets a cancelled waiter go when the running count falls).
    SmartPointer<LoadBalancer::Job> other = LoadBalancer::sm_inst.start(1);
    // The job taken above occupies the limiter. The pause gives the new thread time to get as far
    // as waiting there, which is the state to be tested.
    notes.startThread(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The release has to come from another thread: stopThread() below is called while the job
    // still runs, and the waiting thread ends only when that job does. Releasing it here first
    // would never test the wait.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.release();
    });
    notes.stopThread(false);
    // Joined before the test goes on, because the helper thread uses the local variable by
    // reference.
    release.join();
    EXPECT_FALSE(notes.threadIsRunning());
    // The limiter is free again.
    SmartPointer<LoadBalancer::Job> next = LoadBalancer::sm_inst.queue(3);
    EXPECT_TRUE(next);
}

namespace
{
// Drives the limiter's clock for the life of the object.
struct DrivenClock
{
    // Atomic because the test moves the time while the notes thread may be reading it through the
    // limiter.
    std::atomic<std::chrono::steady_clock::rep> ticks{std::chrono::hours(1).count()};
    DrivenClock()
    {
        // The limiter keeps a function that points to this object, so the object has to stay in
        // place until its destructor has replaced the function.
        LoadBalancer::sm_inst.setClock(
            [this] { return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks.load())); });
    }
    ~DrivenClock() { LoadBalancer::sm_inst.setClock(LoadBalancer::Clock()); }
    // The parameter type converts any longer unit to the clock's own ticks before they are added.
    void advance(std::chrono::steady_clock::duration by) { ticks += by.count(); }
};
} // namespace

// The import's writer marks its work: an import leaves the limiter busy until the settle
// time has passed.
TEST_F(PgAutoNotes, AnImportCountsAsBusyUntilItHasSettled)
{
    // SetUp() initialised the limiter before its import, and that import left it busy. It is reset
    // here so that the first check starts from an idle state.
    LoadBalancer::sm_inst.init();
    DrivenClock clock;
    EXPECT_FALSE(LoadBalancer::sm_inst.importBusy());
    // The same file again: every hand is read and looked up, none is new.
    ImportStarsRun::importFile(TestSupport::corpusDir() + kCashFile);
    // The driven clock stands still unless moved, so a slow import cannot use up the settle time
    // before this check.
    EXPECT_TRUE(LoadBalancer::sm_inst.importBusy());
    // Moves the clock by exactly the settle time: reaching it is enough, it need not be exceeded.
    clock.advance(LoadBalancer::kImportSettle);
    EXPECT_FALSE(LoadBalancer::sm_inst.importBusy());
}

// While an import works the thread notes nothing; once the import has settled it goes on
// through every hand; stopping it while it rests ends it.
TEST_F(PgAutoNotes, TheThreadRestsWhileAnImportWorksAndCatchesUpAfter)
{
    NotesManager& notes = NotesManager::m_inst;
    LoadBalancer::sm_inst.init();
    DrivenClock clock;
    install({rule("Plays", "Plays", "VPIP")});
    const int all = count("cash_hand_summary");
    // Counts the marked hands in the database, so it can be asked whether the thread is resting,
    // working or stopped.
    auto processed = [&notes] {
        int done = 0;
        int total = 0;
        notes.getAutoNotesStatus(false, wxDateTime(), done, total);
        return done;
    };

    // Hands coming in, then a COPY running past the settle time: the thread keeps resting.
    LoadBalancer::sm_inst.noteImportWork();
    notes.startThread(false);
    ASSERT_TRUE(notes.threadIsRunning());
    // The sleeps are real time, in which the thread could note hands if it did not rest. The
    // limiter's own clock does not move meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(0, processed());
    {
        // A running job keeps the import busy by itself: even ten settle times on the clock must
        // not let the thread begin. The inner block ends the job at its closing brace.
        SmartPointer<LoadBalancer::Job> copy = LoadBalancer::sm_inst.start(1);
        clock.advance(10 * LoadBalancer::kImportSettle);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(0, processed());
    }
    // The job's end starts the settle time afresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The clock has not moved since the job ended, so none of the new settle time has passed.
    EXPECT_EQ(0, processed());

    // Stopped while it rests, it ends.
    notes.stopThread(false);
    EXPECT_FALSE(notes.threadIsRunning());
    EXPECT_EQ(0, processed());

    // Started again and the import settled: it notes every hand.
    notes.startThread(false);
    // Moved after the start, so the thread has to notice the end of the rest by itself while it is
    // already running.
    clock.advance(LoadBalancer::kImportSettle);
    // The wait is in real time, unlike the settle time above, and the minute is only an upper
    // limit.
    EXPECT_TRUE(TestSupport::eventually([&] { return processed() == all; }, std::chrono::seconds(60)));
    EXPECT_GT(count("notes_auto"), 0);
    notes.stopThread(false);
}
