// Player aliases on a tracker database of the test server: a screen name counted as
// another player and back again, the refusals, the statistics cache calls and the rule
// that a safety check which cannot run refuses.
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Database/DataMaintenanceFixture.h"

namespace
{
constexpr int M = 1; // the player
constexpr int A = 2; // the screen name that becomes its alias
constexpr int X = 3; // someone both met

class PgAlias : public DataMaintenanceFixture
{
protected:
    // A and M never met; each played X at cash and in a tournament. A won cash hand 100,
    // tournament hand 500 and tournament 1; M won hand 101, hand 501 and tournament 2.
    void aliasData()
    {
        for (int id : {M, A, X})
            player(id);
        limit(1, "USD");
        cashHand(100, 1, A);
        cashHand(101, 1, M);
        cashHand(102, 1, X);
        cashRow(100, A, 10, 1, "2024-01-10 12:00:00");
        cashRow(100, X, 12, 1, "2024-01-10 12:00:00");
        cashRow(101, M, 11, 1, "2024-01-11 12:00:00");
        cashRow(101, X, 12, 1, "2024-01-11 12:00:00");
        cashRow(102, A, 10, 1, "2024-01-10 12:05:00");
        cashRow(102, X, 12, 1, "2024-01-10 12:05:00");
        session(10, A, 1);
        session(11, M, 1);
        session(12, X, 1);
        tourney(1, 1, A);
        tourney(2, 1, M);
        tourneyHand(500, 1, 1, A);
        tourneyHand(501, 2, 1, M);
        tourneyRow(500, A);
        tourneyRow(500, X);
        tourneyRow(501, M);
        tourneyRow(501, X);
        result(1, A);
        result(1, X);
        result(2, M);
        result(2, X);
    }

    std::vector<std::string> lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& text : m_log->texts("ConnectionManager"))
        {
            if (text.rfind(prefix, 0) == 0)
                out.push_back(text.substr(prefix.size()));
        }
        return out;
    }
};

TEST_F(PgAlias, SetAliasCountsTheScreenNameForThePlayer)
{
    aliasData();
    // The cache merge runs inside the alias change's own transaction: it sees the moved
    // rows, which nobody else sees yet.
    std::string seenInside;
    std::string seenOutside;
    m_merge = [&](SmartPointer<Connection> connection, int, int, wxString& error) {
        SmartPointer<ResultSet> result = connection->execute(
            "SELECT count(*) FROM cash_hand_player_statistics WHERE id_player_real = 2 AND id_player = 1", error,
            nullptr);
        if (result && result->next())
            seenInside = utf8(result->getString(0));
        seenOutside =
            scalar("SELECT count(*) FROM cash_hand_player_statistics WHERE id_player_real = 2 AND id_player = 1");
        return true;
    };

    wxString error;
    ASSERT_TRUE(manager().setAlias("Main", A, M, error)) << utf8(error);

    EXPECT_EQ(
        rows("SELECT id_hand, id_player, id_player_real FROM cash_hand_player_statistics WHERE id_player_real = 2 "
             "ORDER BY 1"),
        "100,1,2|102,1,2");
    EXPECT_EQ(rows("SELECT id_hand, id_player FROM cash_hand_player_combinations ORDER BY 1, 2"),
              "100,1|100,3|101,1|101,3|102,1|102,3");
    EXPECT_EQ(rows("SELECT id_hand, id_winner FROM cash_hand_summary ORDER BY 1"), "100,1|101,1|102,3");
    EXPECT_EQ(rows("SELECT id_hand, id_winner FROM tourney_hand_summary ORDER BY 1"), "500,1|501,1");
    EXPECT_EQ(rows("SELECT id_hand, id_player, id_player_real FROM tourney_hand_player_statistics "
                   "WHERE id_player_real = 2"),
              "500,1,2");
    EXPECT_EQ(rows("SELECT id_hand, id_player FROM tourney_hand_player_combinations ORDER BY 1, 2"),
              "500,1|500,3|501,1|501,3");
    EXPECT_EQ(rows("SELECT id_tourney, id_winner FROM tourney_summary ORDER BY 1"), "1,1|2,1");
    EXPECT_EQ(rows("SELECT id_tourney, id_player FROM tourney_results WHERE id_player_real = 2"), "1,1");
    EXPECT_EQ(rows("SELECT id_session, id_player, id_player_real FROM cash_table_session_summary ORDER BY 1"),
              "10,1,2|11,1,1|12,3,3");
    EXPECT_EQ(rows("SELECT id_player, id_player_alias FROM player ORDER BY 1"), "1,0|2,1|3,0");

    ASSERT_EQ(m_merges.size(), 1u);
    EXPECT_EQ(m_merges[0], std::make_pair(M, A));
    EXPECT_EQ(seenInside, "2");
    EXPECT_EQ(seenOutside, "0");

    // The four checks, then the ten statements, each announced.
    const std::vector<std::string> executed = lines("Executing: ");
    ASSERT_EQ(executed.size(), 14u);
    EXPECT_EQ(executed[0], "SELECT count(*) FROM player p WHERE p.id_player_alias = 2");
    EXPECT_EQ(executed[4], "UPDATE cash_hand_summary SET id_winner = 1 WHERE id_winner = 2;");
    EXPECT_EQ(executed[13], "UPDATE player SET id_player_alias = 1 WHERE id_player = 2;");
}

TEST_F(PgAlias, RefusalsChangeNothing)
{
    aliasData();
    struct Case
    {
        const char* add;
        const char* undo;
        const char* message;
    };
    const std::string aliasOfA =
        "INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias) "
        "VALUES (5, 100, 'P5', 'p5', 2)";
    const std::string cashHandOfA = cashRowSql(101, 2, 2, 1, 13, "2024-01-11 12:00:00");
    const std::string tourneyHandOfA = tourneyRowSql(501, 2, 2);
    const std::string tourneyOfA = resultSql(2, 2, 2);
    const Case cases[] = {
        {aliasOfA.c_str(), "DELETE FROM player WHERE id_player = 5",
         "You cannot alias a screen name that has aliases."},
        {cashHandOfA.c_str(),
         "DELETE FROM cash_hand_player_statistics WHERE id_session = 13",
         "You cannot alias a screen name that has played hands against the player."},
        {tourneyHandOfA.c_str(),
         "DELETE FROM tourney_hand_player_statistics WHERE id_hand = 501 AND id_player = 2",
         "You cannot alias a screen name that has played hands against the player."},
        {tourneyOfA.c_str(),
         "DELETE FROM tourney_results WHERE id_tourney = 2 AND id_player = 2",
         "You cannot alias a screen name that has played tournaments against the player."},
    };
    for (const Case& c : cases)
    {
        exec(c.add);
        const std::string before = snapshot();
        wxString error;
        EXPECT_FALSE(manager().setAlias("Main", A, M, error)) << c.add;
        EXPECT_EQ(utf8(error), c.message) << c.add;
        EXPECT_EQ(snapshot(), before) << c.add;
        exec(c.undo);
    }
    EXPECT_TRUE(m_merges.empty());
    EXPECT_TRUE(lines("Executing: UPDATE").empty());
}

TEST_F(PgAlias, FailedCacheMergeRollsTheAliasBack)
{
    aliasData();
    const std::string before = snapshot();
    m_merge = [](SmartPointer<Connection>, int, int, wxString& error) {
        error = "merge failed";
        return false;
    };
    wxString error;
    EXPECT_FALSE(manager().setAlias("Main", A, M, error));
    EXPECT_EQ(utf8(error), "merge failed");
    EXPECT_EQ(snapshot(), before);
}

// Drops the role and its grants when the test ends, however it ends.
struct RoleGuard
{
    std::string role;
    std::function<void(const std::string&)> exec;
    ~RoleGuard()
    {
        ConnectionManager::inst()->clearConnections(true);
        exec("DROP OWNED BY " + role);
        exec("DROP ROLE " + role);
    }
};

TEST_F(PgAlias, CheckThatCannotRunRefuses)
{
    aliasData();
    player(5, A); // A has an alias: forbidden
    // A user that may make every change of the alias but cannot read the column that the
    // first check counts.
    const std::string role = "vn_alias_" + std::to_string(::getpid());
    exec("CREATE ROLE " + role + " LOGIN PASSWORD 'alias-check'");
    RoleGuard guard{role, [this](const std::string& sql) { exec(sql); }};
    exec("GRANT USAGE ON SCHEMA public TO " + role);
    exec("GRANT ALL ON ALL TABLES IN SCHEMA public TO " + role);
    exec("REVOKE ALL ON player FROM " + role);
    exec("GRANT SELECT (id_player), UPDATE (id_player_alias) ON player TO " + role);
    writeEntry(3, "Limited", wxString::FromUTF8(host()), port(), role, "alias-check");

    const std::string before = snapshot();
    wxString error;
    EXPECT_FALSE(manager().setAlias("Limited", A, M, error));
    EXPECT_NE(utf8(error).find("permission denied"), std::string::npos) << utf8(error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(m_merges.empty());
    EXPECT_TRUE(lines("Executing: UPDATE").empty());
}

TEST_F(PgAlias, NoConnectionFails)
{
    aliasData();
    const std::string before = snapshot();
    wxString error;
    // A database that cannot be reached: its null connection's message.
    EXPECT_FALSE(manager().setAlias("Down", A, M, error));
    EXPECT_EQ(utf8(error), "Unable to connect to database: Down");
    error.clear();
    EXPECT_FALSE(manager().removeAlias("Down", A, M, error));
    EXPECT_EQ(utf8(error), "Unable to connect to database: Down");

    // Every connection held by another thread: false with no text.
    m_connection.release();
    std::promise<void> taken;
    std::promise<void> done;
    std::thread holder([&] {
        std::vector<SmartPointer<Connection>> held;
        wxString ignored;
        for (int i = 0; i < ConnectionManager::busyLimit; ++i)
            held.push_back(manager().getConnection("Main", ignored, false));
        taken.set_value();
        done.get_future().wait();
    });
    taken.get_future().wait();
    error = "untouched";
    EXPECT_FALSE(manager().setAlias("Main", A, M, error));
    EXPECT_EQ(utf8(error), "");
    EXPECT_FALSE(manager().removeAlias("Main", A, M, error));
    done.set_value();
    holder.join();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(m_merges.empty());
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(PgAlias, RemoveAliasRestoresEverythingTheAliasChanged)
{
    aliasData();
    const std::string original = snapshot();
    wxString error;
    ASSERT_TRUE(manager().setAlias("Main", A, M, error)) << utf8(error);
    ASSERT_NE(snapshot(), original);
    const size_t executedBefore = lines("Executing: ").size();

    ASSERT_TRUE(manager().removeAlias("Main", A, M, error)) << utf8(error);
    // Every row as before the alias, the winner of tournament 1 (A's) included, while
    // tournament 2 still names M, who won it.
    EXPECT_EQ(snapshot(), original);
    EXPECT_EQ(rows("SELECT id_tourney, id_winner FROM tourney_summary ORDER BY 1"), "1,2|2,1");

    // Both caches of both players, for all weeks.
    ASSERT_EQ(m_updates.size(), 2u);
    EXPECT_FALSE(m_updates[0].tournament);
    EXPECT_TRUE(m_updates[1].tournament);
    for (const Update& update : m_updates)
    {
        EXPECT_EQ(update.players, std::vector<int>({A, M}));
        EXPECT_TRUE(update.weeks.empty());
    }
    // Only the two selects are logged.
    EXPECT_EQ(lines("Executing query: "),
              std::vector<std::string>(
                  {"SELECT id_hand, id_player FROM cash_hand_player_statistics WHERE id_player_real=2",
                   "SELECT id_hand, id_player FROM tourney_hand_player_statistics WHERE id_player_real=2"}));
    EXPECT_EQ(lines("Executing: ").size(), executedBefore);
}

TEST_F(PgAlias, RemoveAliasWhoseCacheUpdateFailsStillRemovesIt)
{
    aliasData();
    const std::string original = snapshot();
    wxString error;
    ASSERT_TRUE(manager().setAlias("Main", A, M, error)) << utf8(error);
    m_failCashUpdate = true;
    // The alias is gone once committed: the failed rebuild is a warning, not a failure.
    wxString warning;
    error.clear();
    EXPECT_TRUE(manager().removeAlias("Main", A, M, error, &warning));
    EXPECT_EQ(utf8(error), "");
    EXPECT_NE(utf8(warning).find("statistics cache"), std::string::npos) << utf8(warning);
    EXPECT_NE(utf8(warning).find("cache update failed"), std::string::npos) << utf8(warning);
    EXPECT_EQ(snapshot(), original);
    // The tournament cache is not attempted after the cash cache failed.
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_FALSE(m_updates[0].tournament);
}

TEST_F(PgAlias, RemoveAliasFailingStatementRollsBack)
{
    aliasData();
    wxString error;
    ASSERT_TRUE(manager().setAlias("Main", A, M, error)) << utf8(error);
    const std::string aliased = snapshot();
    failOn("cash_table_session_summary", "UPDATE", "sessions are locked");
    EXPECT_FALSE(manager().removeAlias("Main", A, M, error));
    EXPECT_NE(utf8(error).find("sessions are locked"), std::string::npos) << utf8(error);
    EXPECT_EQ(snapshot(), aliased);
    EXPECT_TRUE(m_updates.empty());
}
} // namespace
