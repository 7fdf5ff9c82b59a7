// The live statistics tables of the active database as the HUD table controller keeps
// them: one row per live table and per player, written hand by hand on the test server.
#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Hud/LiveStatsManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Equal to the id_site of the players inserted in SetUp; with another site the names of a hand
// would not belong to those rows.
constexpr int kSite = 100;

// The stack is the one before the hand and won is the gross amount collected. Bob with 50, 10 put
// in and 15 won ends at 50 - 10 + 15 = 55, a net result of 5.
HandHistoryDatabase::player_info player(const wxString& name, double stack, double putIn, double won)
{
    HandHistoryDatabase::player_info p;
    p.name = name;
    p.stack = stack;
    p.total_put_in = putIn;
    p.winnings = won;
    return p;
}

// Pot and rake are fixed at 20 and 1, so a test that needs to tell two hands apart sets its own
// pot. The limit text and the blinds are passed separately because the recorded blinds can follow
// either.
HandHistoryDatabase::hand_info cashHand(const wxString& limit, double smallBlind, double bigBlind)
{
    HandHistoryDatabase::hand_info h;
    h.site_id = kSite;
    h.table_type = "Cash";
    h.game = "Holdem";
    h.limit = limit;
    h.small_blind = smallBlind;
    h.big_blind = bigBlind;
    h.pot = 20;
    h.rake = 1;
    return h;
}

// Sets up a server database with the shipped and the live schema and four players, and makes it
// the active database under the name "Live". Tests start the LiveStatsManager through started(),
// feed it hands with update() and read the live tables back with SQL.
class PgLiveStats : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadShippedSchema();
        // Loading the schema can fail fatally too, which leaves just that function; without this
        // check the inserts would run against missing tables.
        if (HasFatalFailure())
            return;
        exec(TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/live.schema.postgres.sql"));
        // Bobby's id_player_alias 2 makes him an alias of Bob, while 0 stands for no alias. The
        // doubled quotes are SQL escapes, so the stored name is O'Neil.
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias) VALUES "
             "(1, 100, 'Alice', 'alice', 0), (2, 100, 'Bob', 'bob', 0), (3, 100, 'O''Neil', 'o''neil', 0), "
             "(4, 100, 'Bobby', 'bobby', 2)");
        // Slot 0 describes the fixture's own database. Its name must be the one made active below,
        // as the connection is looked up by that name.
        DatabaseOptions::name(0, "Live");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(host()));
        DatabaseOptions::postgresPort(0, port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(password()));
        ConnectionManager::inst()->setActiveDatabaseName("Live");
    }
    void TearDown() override
    {
        // Comes before the connections are cleared because stopping empties the live tables and
        // needs the database for it. It also runs when a test has shut the manager down itself or
        // was skipped.
        LiveStatsManager::shutdown();
        ConnectionManager::inst()->clearConnections(true);
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
        PgFixture::TearDown();
    }

    // An ASSERT cannot be used in a function that returns a value, so a missing connection is
    // reported and the test goes on.
    LiveStatsManager& started()
    {
        LiveStatsManager::startup();
        EXPECT_TRUE(LiveStatsManager::inst()->connection()) << "connected to the active database";
        return *LiveStatsManager::inst();
    }

    // Built before SetUp and destroyed after TearDown, so the log covers the start and the stop of
    // the manager.
    TestSupport::LoggedUserFolder m_user;
};
} // namespace

TEST_F(PgLiveStats, AHandRecordsTheTableAndItsKnownPlayers)
{
    LiveStatsManager& live = started();
    const uint32_t table = live.getNextTableId();
    EXPECT_EQ(1u, table) << "live tables count from 1";
    EXPECT_EQ(2u, live.getNextTableId());

    HandHistoryDatabase::hand_info h = cashHand("$0.50/$1 NL", 0.5, 1);
    h.players.add(player("Alice", 100, 10, 0));
    h.players.add(player("Bob", 50, 10, 15));
    h.players.add(player("O'Neil", 80, 5, 5));
    h.players.add(player("Stranger", 0, 0, 0));
    // The ante appears in the table row and in Alice's own row; the other players keep 0.00.
    h.players[0].antes_posted = 0.25;
    // One flop round, even an empty one, is what counts a player as having seen the flop, hence
    // cnt_saw_flop 1.
    h.players[1].rounds_flop.add(HandHistoryDatabase::round_info());
    live.update(table, false, h);

    // The stacks after the hand are 90, 55, 80 and 0: the average is 225 / 4 = 56.25 and the
    // minimum 55, since the 0 is passed over. Bob and O'Neil both have winnings, which gives
    // [Split]. cnt_hands is still 0 after the first hand.
    EXPECT_EQ("1,0.25,0.50,1.00,56.25,55.00,20.00,1.00,4,1,[Split],0",
              rows("SELECT id_live_table, amt_ante, amt_sb, amt_bb, amt_avg_stack, amt_min_stack, amt_pot, amt_rake, "
                   "cnt_players, cnt_saw_flop, winner, cnt_hands FROM live_cash_table"))
        << "two players who collect split; the stranger counts for the averages, a stack of 0 for no minimum";
    // amt_stack is amt_before minus the amount put in plus the winnings, and amt_won is the
    // difference: Alice 100 - 10 = 90 and -10, O'Neil 80 - 5 + 5 = 80 and 0.
    EXPECT_EQ("1,1,1,0.25,100.00,90.00,-10.00|2,2,1,0.00,50.00,55.00,5.00|3,3,1,0.00,80.00,80.00,0.00",
              rows("SELECT id_player, id_player_real, id_live_table, amt_ante, amt_before, amt_stack, amt_won FROM "
                   "live_cash_player ORDER BY id_player"))
        << "a player unknown to the database has no row";
    EXPECT_EQ("0", scalar("SELECT count(*) FROM live_tourney_table"));
}

TEST_F(PgLiveStats, TheSecondHandRotatesTheRowsOfTheFirst)
{
    LiveStatsManager& live = started();
    const uint32_t table = live.getNextTableId();
    HandHistoryDatabase::hand_info first = cashHand("$0.50/$1 NL", 0.5, 1);
    first.players.add(player("Alice", 100, 10, 20));
    first.players.add(player("Bob", 100, 10, 0));
    live.update(table, false, first);
    HandHistoryDatabase::hand_info second = cashHand("$0.50/$1 NL", 0.5, 1);
    // Differs from the 20 of the first hand, so the current and the rotated pot cannot be
    // confused.
    second.pot = 30;
    second.players.add(player("Alice", 110, 5, 0));
    second.players.add(player("Bob", 90, 0, 0));
    second.players.add(player("O'Neil", 60, 5, 10));
    live.update(table, false, second);

    // The second update moves the values of the first hand to the _1 columns: pot 20, two players,
    // winner Alice. cnt_hands goes from 0 to 1.
    EXPECT_EQ("1,30.00,20.00,3,2,O'Neil,Alice",
              rows("SELECT cnt_hands, amt_pot, amt_pot_1, cnt_players, cnt_players_1, winner, winner_1 FROM "
                   "live_cash_table"))
        << "a name with a quote is stored as it is";
    // Alice won 20 - 10 = 10 in the first hand and lost 5 in the second; Bob lost 10 and then put
    // nothing in. O'Neil has no earlier hand, so his rotated value is 0.00.
    EXPECT_EQ("1,-5.00,10.00|2,0.00,-10.00|3,5.00,0.00",
              rows("SELECT id_player, amt_won, amt_won_1 FROM live_cash_player ORDER BY id_player"))
        << "a player new at the table gets his row";

    HandHistoryDatabase::hand_info alias = cashHand("$0.50/$1 NL", 0.5, 1);
    alias.players.add(player("Bobby", 90, 0, 0));
    live.update(live.getNextTableId(), false, alias);
    // The alias hand got the second number handed out in this test, hence live table 2.
    EXPECT_EQ("2,4", rows("SELECT id_player, id_player_real FROM live_cash_player WHERE id_live_table = 2"))
        << "an alias plays under the player he is an alias of";
}

TEST_F(PgLiveStats, StacksAndBlindsFollowTheTableKind)
{
    LiveStatsManager& live = started();
    struct
    {
        const char* what;
        bool replayer;
        // The text decides how the blinds are recorded: "$1/$2" names neither NL nor PL and counts
        // as fixed limit, so blinds of 1 and 2 become 2.00 and 4.00.
        const char* limit;
        double small;
        double big;
        const char* expected;
    } cases[] = {
        {"a finished hand leaves the stack after it", false, "$0.50/$1 NL", 0.5, 1, "0.50,1.00,90.00"},
        {"a replayed hand keeps the stack before it", true, "$0.50/$1 NL", 0.5, 1, "0.50,1.00,100.00"},
        {"an unknown no-limit takes the hand's blinds", false, "$7/$14 PL Omaha", 7, 14, "7.00,14.00,90.00"},
        {"fixed limit takes the big blind and twice it", false, "$1/$2", 1, 2, "2.00,4.00,90.00"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new number per case gives each its own rows. The query below selects by it, as the
        // rows of earlier cases are still there.
        const uint32_t table = live.getNextTableId();
        HandHistoryDatabase::hand_info h = cashHand(c.limit, c.small, c.big);
        h.players.add(player("Alice", 100, 10, 0));
        live.update(table, c.replayer, h);
        EXPECT_EQ(c.expected, rows("SELECT t.amt_sb, t.amt_bb, p.amt_stack FROM live_cash_table t JOIN "
                                   "live_cash_player p USING (id_live_table) WHERE id_live_table = " +
                                   std::to_string(table)));
    }
}

TEST_F(PgLiveStats, TheTablesAreEmptiedAtStartAndStopAndAFailedHandLeavesNothing)
{
    // Planted before the manager starts, so that the start has something to empty.
    exec("INSERT INTO live_cash_table (id_live_table) VALUES (77)");
    LiveStatsManager& live = started();
    EXPECT_EQ("0", scalar("SELECT count(*) FROM live_cash_table")) << "the start empties the tables";

    const uint32_t table = live.getNextTableId();
    HandHistoryDatabase::hand_info h = cashHand("$0.50/$1 NL", 0.5, 1);
    // The table type sends the hand to the tournament tables; the constraint added to the cash
    // player table afterwards does not touch this row.
    h.table_type = "Tournament";
    h.tourney_number = "123";
    h.players.add(player("Alice", 1500, 100, 0));
    live.update(table, false, h);
    EXPECT_EQ("1", scalar("SELECT count(*) FROM live_tourney_player")) << "a tournament hand fills the other pair";

    // A player row the table cannot take: the hand is recorded completely or not at all.
    exec("ALTER TABLE live_cash_player ADD CONSTRAINT small_stacks CHECK (amt_before < 1000)");
    HandHistoryDatabase::hand_info refused = cashHand("$0.50/$1 NL", 0.5, 1);
    refused.players.add(player("Alice", 100, 0, 0));
    // Bob's 5000 breaks the constraint while Alice's 100 would pass, so her missing row shows that
    // the whole hand was undone.
    refused.players.add(player("Bob", 5000, 0, 0));
    live.update(live.getNextTableId(), false, refused);
    EXPECT_EQ("0", scalar("SELECT count(*) FROM live_cash_player"));
    EXPECT_EQ("0", scalar("SELECT count(*) FROM live_cash_table"));
    bool logged = false;
    // The refused hand throws nothing at the caller; the log line is where the failure shows.
    for (const wxString& line : m_user.logged("LiveStatsManager"))
        logged = logged || line.StartsWith("Error: ");
    EXPECT_TRUE(logged);
    // The next hand is tried normally.
    HandHistoryDatabase::hand_info next = cashHand("$0.50/$1 NL", 0.5, 1);
    next.players.add(player("Alice", 100, 0, 0));
    live.update(live.getNextTableId(), false, next);
    EXPECT_EQ("1", scalar("SELECT count(*) FROM live_cash_player"));

    LiveStatsManager::shutdown();
    EXPECT_EQ(nullptr, LiveStatsManager::inst());
    // Before the stop one cash player and one tournament player were stored, so a sum of 0 proves
    // both pairs were emptied.
    EXPECT_EQ("0", scalar("SELECT (SELECT count(*) FROM live_cash_player) + (SELECT count(*) FROM live_tourney_player)"))
        << "the stop empties the tables";
}

TEST_F(PgLiveStats, WithoutAnActiveDatabaseNothingIsRecorded)
{
    // Must come before startup(), which connects to the database active at that moment.
    ConnectionManager::inst()->setActiveDatabaseName(wxString());
    LiveStatsManager::startup();
    // The instance exists even without a connection, so callers may go on calling update(), which
    // then records nothing.
    ASSERT_NE(nullptr, LiveStatsManager::inst());
    EXPECT_FALSE(LiveStatsManager::inst()->connection());
    bool fatal = false;
    for (const wxString& line : m_user.logged("LiveStatsManager"))
        fatal = fatal || line.StartsWith("(Error) Fatal: ");
    EXPECT_TRUE(fatal);
    HandHistoryDatabase::hand_info h = cashHand("$0.50/$1 NL", 0.5, 1);
    h.players.add(player("Alice", 100, 0, 0));
    LiveStatsManager::inst()->update(1, false, h);
    EXPECT_EQ("0", scalar("SELECT count(*) FROM live_cash_player"));
}
