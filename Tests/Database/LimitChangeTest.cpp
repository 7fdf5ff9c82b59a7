// Moving a cash session to another limit on a tracker database of the test server: the
// whole table group moves, the players and local weeks are reported, and a failure
// rolls everything back.
#include <algorithm>

#include <gtest/gtest.h>

#include "Database/DataMaintenanceFixture.h"

namespace
{
class PgLimitChange : public DataMaintenanceFixture
{
protected:
    std::string limits()
    {
        return rows("SELECT 's' || id_session, id_limit FROM cash_table_session_summary "
                    "UNION ALL SELECT 'p' || id_hand || '.' || id_player, id_limit FROM cash_hand_player_statistics "
                    "UNION ALL SELECT 'h' || id_hand, id_limit FROM cash_hand_summary ORDER BY 1");
    }
};

TEST_F(PgLimitChange, MovesTheSessionGroupAndReportsPlayersAndWeeks)
{
    cashTables();
    Array<int> players = array({99});
    Array<int> weeks = array({190001});
    wxString error;
    // Limit 7 does not exist: it is written as given.
    ASSERT_TRUE(manager().changeLimit(m_connection, 10, 7, players, weeks, error)) << utf8(error);

    // Sessions 10 and 11 with their player rows, and every hand of the two; session 12
    // (player 3's row in hand 102) and the other table stay.
    EXPECT_EQ(limits(), "h100,7|h101,7|h102,7|h200,2|"
                        "p100.1,7|p100.2,7|p101.1,7|p101.2,7|p102.2,7|p102.3,1|p200.1,2|p200.4,2|"
                        "s10,7|s11,7|s12,1|s20,2|s21,2");

    std::vector<int> reported = items(players);
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0], 99);
    std::sort(reported.begin() + 1, reported.end());
    EXPECT_EQ(reported, std::vector<int>({99, 1, 2, 3}));

    // One key per local week of the group's hands (10 January: week 2; 20 and 21 March:
    // week 12), after what the list held.
    std::vector<int> keys = items(weeks);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], 190001);
    std::sort(keys.begin() + 1, keys.end());
    EXPECT_EQ(keys, std::vector<int>({190001, 202402, 202412}));
    EXPECT_TRUE(error.empty()) << utf8(error);
}

TEST_F(PgLimitChange, FailureOnTheLastHandRollsBackEverything)
{
    cashTables();
    failOn("cash_hand_summary", "UPDATE", "hand 102 is locked", "NEW.id_hand = 102");
    const std::string before = snapshot();
    Array<int> players;
    Array<int> weeks;
    wxString error;
    EXPECT_FALSE(manager().changeLimit(m_connection, 10, 2, players, weeks, error));
    EXPECT_NE(utf8(error).find("hand 102 is locked"), std::string::npos) << utf8(error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(players.getCount(), 3);
    EXPECT_EQ(weeks.getCount(), 0);
}

TEST_F(PgLimitChange, SessionWithoutHandsStillMoves)
{
    cashTables();
    player(5);
    session(30, 5, 1);
    Array<int> players;
    Array<int> weeks;
    wxString error;
    ASSERT_TRUE(manager().changeLimit(m_connection, 30, 2, players, weeks, error)) << utf8(error);
    EXPECT_EQ(scalar("SELECT id_limit FROM cash_table_session_summary WHERE id_session = 30"), "2");
    EXPECT_EQ(players.getCount(), 0);
    EXPECT_EQ(weeks.getCount(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_summary WHERE id_limit = 2"), "1");
}
} // namespace
