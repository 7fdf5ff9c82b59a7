// Purges on a tracker database of the test server: a cash session with the sessions that
// shared its table, a tournament, and the unused rows left behind, with the player lists
// they report, their rollbacks and the lookup refresh at the end.
#include <gtest/gtest.h>

#include "Database/DataMaintenanceFixture.h"

namespace
{
class PgPurge : public DataMaintenanceFixture
{
protected:
    // Notes on the cash hands and sessions, and on the tournament ones of the same ids.
    void cashNotes()
    {
        note(100, "H", false);
        note(100, "H", true);
        note(200, "H", false);
        note(10, "S", false);
        note(10, "S", true);
        note(11, "S", false);
        note(12, "S", false);
        note(1, "P", false);
    }

    std::string notes() { return rows("SELECT id_x, enum_type, flg_tournament FROM notes ORDER BY 1, 2, 3"); }
};

TEST_F(PgPurge, SessionPurgeRemovesTheWholeTableGroupAndReportsItsPlayers)
{
    cashTables();
    cashNotes();
    const std::vector<int> groupPlayers =
        ints("SELECT DISTINCT id_player FROM cash_hand_player_statistics WHERE id_hand IN (100,101,102);");

    Array<int> players = array({99});
    wxString error;
    ASSERT_TRUE(manager().purgeSession(m_connection, 10, players, error)) << utf8(error);

    // Session 11 shared hands 100 and 101, so all of its hands go, 102 included, and with
    // it player 3's row there; session 12 itself is not of the group and stays.
    EXPECT_EQ(rows("SELECT id_hand FROM cash_hand_summary ORDER BY 1"), "200");
    EXPECT_EQ(rows("SELECT DISTINCT id_hand FROM cash_hand_player_statistics ORDER BY 1"), "200");
    EXPECT_EQ(rows("SELECT DISTINCT id_hand FROM cash_hand_player_combinations ORDER BY 1"), "200");
    EXPECT_EQ(rows("SELECT id_hand FROM cash_hand_histories ORDER BY 1"), "200");
    EXPECT_EQ(rows("SELECT id_session FROM cash_table_session_summary ORDER BY 1"), "12|20|21");
    // Only cash hand and session notes of the group: tournament notes of the same ids, the
    // other table's and the player's stay.
    EXPECT_EQ(notes(), "1,P,f|10,S,t|12,S,f|100,H,t|200,H,f");

    // Appended after what the list held, in the order the server gives the players.
    std::vector<int> expected = {99};
    expected.insert(expected.end(), groupPlayers.begin(), groupPlayers.end());
    EXPECT_EQ(items(players), expected);
    EXPECT_EQ(groupPlayers.size(), 3u);
}

TEST_F(PgPurge, SessionPurgeFailingLateRollsEverythingBack)
{
    cashTables();
    cashNotes();
    // The fourth hand statement fails, after three tables have lost their rows.
    failOn("cash_hand_histories", "DELETE", "histories are locked");
    const std::string before = snapshot();

    Array<int> players;
    wxString error;
    EXPECT_FALSE(manager().purgeSession(m_connection, 10, players, error));
    EXPECT_NE(utf8(error).find("histories are locked"), std::string::npos) << utf8(error);
    EXPECT_EQ(snapshot(), before);
    // The players were collected before the failure and stay reported.
    EXPECT_EQ(players.getCount(), 3);

    // The connection is usable again: the transaction was closed.
    EXPECT_TRUE(m_connection->execute("SELECT 1", error, nullptr)) << utf8(error);
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in "
                     "transaction%'"),
              "0");
}

TEST_F(PgPurge, SessionWithoutHandsStillLosesItsSummaryAndNotes)
{
    cashTables();
    player(5);
    session(30, 5, 1);
    note(30, "S", false);
    note(30, "S", true);

    Array<int> players = array({7});
    wxString error;
    ASSERT_TRUE(manager().purgeSession(m_connection, 30, players, error)) << utf8(error);
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_table_session_summary WHERE id_session = 30"), "0");
    EXPECT_EQ(notes(), "30,S,t");
    EXPECT_EQ(items(players), std::vector<int>({7}));
    // Nothing else moved.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_player_statistics"), "8");
}

TEST_F(PgPurge, NullConnectionFailsWithItsMessage)
{
    SmartPointer<Connection> none(new EmptyConnection("Unable to connect to database: Gone"));
    Array<int> players;
    wxString error;
    EXPECT_FALSE(manager().purgeSession(none, 10, players, error));
    EXPECT_EQ(utf8(error), "Unable to connect to database: Gone");
    error.clear();
    EXPECT_FALSE(manager().purgeTournament(none, 1, players, error));
    EXPECT_EQ(utf8(error), "Unable to connect to database: Gone");
    error.clear();
    EXPECT_FALSE(manager().purgeUnusedData(none, error, false));
    EXPECT_EQ(utf8(error), "Unable to connect to database: Gone");
    EXPECT_TRUE(m_loads.empty());
}

class PgPurgeTournament : public DataMaintenanceFixture
{
protected:
    // Tournament 1 with hands 500 and 501 (players 1 and 2), tournament 2 without hands
    // (player 4), tournament 3 with hand 600 (player 1).
    void tournaments()
    {
        for (int id : {1, 2, 4})
            player(id);
        tourney(1, 1, 1);
        tourney(2, 1, 4);
        tourney(3, 1, 1);
        tourneyHand(500, 1, 1, 1);
        tourneyHand(501, 1, 1, 2);
        tourneyHand(600, 3, 1, 1);
        tourneyRow(500, 1);
        tourneyRow(500, 2);
        tourneyRow(501, 2);
        tourneyRow(600, 1);
        result(1, 1);
        result(1, 2);
        result(2, 4);
        result(3, 1);
        note(500, "H", true);
        note(500, "H", false);
        note(1, "S", true);
        note(1, "S", false);
        note(2, "S", true);
    }
};

TEST_F(PgPurgeTournament, TournamentGoesWithItsHandsResultsAndNotes)
{
    tournaments();
    Array<int> players = array({9});
    wxString error;
    ASSERT_TRUE(manager().purgeTournament(m_connection, 1, players, error)) << utf8(error);

    EXPECT_EQ(rows("SELECT id_hand FROM tourney_hand_summary ORDER BY 1"), "600");
    EXPECT_EQ(rows("SELECT DISTINCT id_hand FROM tourney_hand_player_statistics ORDER BY 1"), "600");
    EXPECT_EQ(rows("SELECT DISTINCT id_hand FROM tourney_hand_player_combinations ORDER BY 1"), "600");
    EXPECT_EQ(rows("SELECT id_hand FROM tourney_hand_histories ORDER BY 1"), "600");
    EXPECT_EQ(rows("SELECT id_tourney FROM tourney_summary ORDER BY 1"), "2|3");
    EXPECT_EQ(rows("SELECT DISTINCT id_tourney FROM tourney_results ORDER BY 1"), "2|3");
    EXPECT_EQ(rows("SELECT id_x, enum_type, flg_tournament FROM notes ORDER BY 1, 2, 3"), "1,S,f|2,S,t|500,H,f");
    ASSERT_EQ(players.getCount(), 3);
    EXPECT_EQ(players[0], 9);
    EXPECT_EQ(std::min(players[1], players[2]), 1);
    EXPECT_EQ(std::max(players[1], players[2]), 2);

    // Without hands: the summary, the results and the session notes go; no players.
    Array<int> none;
    ASSERT_TRUE(manager().purgeTournament(m_connection, 2, none, error)) << utf8(error);
    EXPECT_EQ(rows("SELECT id_tourney FROM tourney_summary ORDER BY 1"), "3");
    EXPECT_EQ(rows("SELECT DISTINCT id_tourney FROM tourney_results ORDER BY 1"), "3");
    EXPECT_EQ(rows("SELECT id_x, enum_type, flg_tournament FROM notes ORDER BY 1, 2, 3"), "1,S,f|500,H,f");
    EXPECT_EQ(none.getCount(), 0);
}

TEST_F(PgPurgeTournament, FailingTournamentStatementRollsBackTheHandsToo)
{
    tournaments();
    failOn("tourney_results", "DELETE", "results are locked");
    const std::string before = snapshot();
    Array<int> players;
    wxString error;
    EXPECT_FALSE(manager().purgeTournament(m_connection, 1, players, error));
    EXPECT_NE(utf8(error).find("results are locked"), std::string::npos) << utf8(error);
    EXPECT_EQ(snapshot(), before);
}

class PgPurgeUnused : public DataMaintenanceFixture
{
protected:
    // After the purges: something unused of every kind, next to rows that stay.
    void leftovers()
    {
        // Players: 1 plays cash, 4 has only a tournament result, 5 has a session summary
        // but no hand left, 6 has nothing, 7 has nothing of its own but 8 is its alias.
        for (int id : {0, 1, 4, 5, 6, 7})
            player(id);
        player(8, 7);
        limit(1, "USD");
        limit(3, "USD");
        cashHand(100, 1, 1);
        cashRow(100, 1, 10, 1, "2024-01-10 12:00:00");
        cashRow(100, 8, 11, 1, "2024-01-10 12:00:00", 7);
        session(10, 1, 1);
        session(11, 8, 1, "2024-01-10 11:00:00", 7);
        session(40, 5, 1);
        note(5, "P", false);
        note(6, "P", false);
        note(1, "P", false);
        note(5, "H", false);
        for (int id : {1, 5, 6})
            autoNote(id);

        blinds(1);
        blinds(2);
        for (int id : {0, 1, 2})
            tableType(id);
        tourney(1, 1, 4);
        tourneyHand(500, 1, 1, 4);
        tourneyRow(500, 4);
        result(1, 4);
    }
};

TEST_F(PgPurgeUnused, RemovesWhatNothingRefersToAndRefreshesTheLookups)
{
    leftovers();
    wxString error;
    ASSERT_TRUE(manager().purgeUnusedData(m_connection, error, false)) << utf8(error);

    EXPECT_EQ(rows("SELECT id_session FROM cash_table_session_summary ORDER BY 1"), "10|11");
    EXPECT_EQ(rows("SELECT id_player FROM player ORDER BY 1"), "0|1|4|7|8");
    EXPECT_EQ(rows("SELECT id_x, enum_type FROM notes ORDER BY 1, 2"), "1,P|5,H");
    EXPECT_EQ(rows("SELECT id_player FROM notes_auto ORDER BY 1"), "1");
    EXPECT_EQ(rows("SELECT id_limit FROM cash_limit ORDER BY 1"), "1");
    EXPECT_EQ(rows("SELECT id_blinds FROM tourney_blinds ORDER BY 1"), "1");
    EXPECT_EQ(rows("SELECT id_table_type FROM tourney_table_type ORDER BY 1"), "0|1");

    // The active database: its lookups reloaded on this connection, then one signal for
    // each kind that lost rows.
    EXPECT_EQ(m_loads, std::vector<std::string>({"Main"}));
    ASSERT_EQ(m_changes.size(), 3u);
    EXPECT_EQ(m_changes[0].change, DataMaintenanceHooks::LookupChange::limit);
    EXPECT_EQ(m_changes[1].change, DataMaintenanceHooks::LookupChange::blindLevel);
    EXPECT_EQ(m_changes[2].change, DataMaintenanceHooks::LookupChange::tableType);
    for (const Change& change : m_changes)
        EXPECT_EQ(change.id, -1);

    // A second run finds nothing: the lookups are still reloaded, no signal is sent.
    const std::string before = snapshot();
    ASSERT_TRUE(manager().purgeUnusedData(m_connection, error, false)) << utf8(error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_loads.size(), 2u);
    EXPECT_EQ(m_changes.size(), 3u);
}

TEST_F(PgPurgeUnused, RefreshOfAnotherDatabaseClosesIdleConnectionsUnlessSuppressed)
{
    leftovers();
    // "Side" is active; the purge runs on "Main" while an idle pooled connection to
    // "Side" and one to a third name wait.
    writeEntry(3, "Third", wxString::FromUTF8(host()), port(), user(), password());
    wxString error;
    {
        SmartPointer<Connection> side = manager().getConnection("Side", error, false);
        SmartPointer<Connection> third = manager().getConnection("Third", error, false);
        ASSERT_TRUE(third && !dynamic_cast<EmptyConnection*>(third.get())) << utf8(error);
    }
    manager().setActiveDatabaseName("Side");

    struct Case
    {
        bool noRefresh;
        const char* thirdAfter;
    };
    for (const Case& c : {Case{true, "1 / 1"}, Case{false, "0 / 0"}})
    {
        ASSERT_TRUE(manager().purgeUnusedData(m_connection, error, c.noRefresh)) << utf8(error);
        EXPECT_EQ(utf8(manager().numConnectionsDisplay("Third")), c.thirdAfter) << c.noRefresh;
        // The active database's idle connection stays either way.
        EXPECT_EQ(utf8(manager().numConnectionsDisplay("Side")), "1 / 1") << c.noRefresh;
        EXPECT_TRUE(m_loads.empty());
        EXPECT_TRUE(m_changes.empty());
    }

    // Suppressed on the active database too: no reload.
    manager().setActiveDatabaseName("Main");
    ASSERT_TRUE(manager().purgeUnusedData(m_connection, error, true)) << utf8(error);
    EXPECT_TRUE(m_loads.empty());
}

TEST_F(PgPurgeUnused, FailureKeepsEarlierDeletionsAndSkipsTheRefresh)
{
    leftovers();
    failOn("notes_auto", "DELETE", "auto notes are locked");
    wxString error;
    EXPECT_FALSE(manager().purgeUnusedData(m_connection, error, false));
    EXPECT_NE(utf8(error).find("auto notes are locked"), std::string::npos) << utf8(error);
    // No transaction of its own: the players and their notes are gone already; the
    // limits, after the failing step, are not.
    EXPECT_EQ(rows("SELECT id_player FROM player ORDER BY 1"), "0|1|4|7|8");
    EXPECT_EQ(rows("SELECT id_x, enum_type FROM notes ORDER BY 1, 2"), "1,P|5,H");
    EXPECT_EQ(rows("SELECT id_limit FROM cash_limit ORDER BY 1"), "1|3");
    EXPECT_TRUE(m_loads.empty());
}

TEST_F(PgPurgeUnused, InsideTheCallersTransactionTheCallerDecides)
{
    leftovers();
    const std::string before = snapshot();
    wxString error;
    m_connection->execute(m_connection->begin());
    ASSERT_TRUE(manager().purgeUnusedData(m_connection, error, true)) << utf8(error);
    m_connection->execute(m_connection->rollback());
    EXPECT_EQ(snapshot(), before);
}
} // namespace
