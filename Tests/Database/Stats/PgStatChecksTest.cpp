// The catalogue's expression checks against a real database made from the shipped schema:
// the column check's reasons, value types read through pg_type, the filter check, the
// table list from the database and from the schema script, and check statements that
// cannot run text of their own or end the caller's transaction.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/TestSupport.h"
#include "Database/Stats/PgStatFixture.h"

class PgStatChecks : public PgStatFixture
{
};

TEST_F(PgStatChecks, ColumnCheckGivesItsReasons)
{
    const char* const notSql = "The statement is not valid SQL";
    const struct
    {
        const char* section;
        const char* expression;
        const char* error; // nullptr: valid
    } rows[] = {
        {"Cash Player", "sum(cash_hand_summary.cnt_players) / count(cash_hand_summary.id_hand)", nullptr},
        {"Cash Player", "sum(cash_hand_summary.cnt_players) / sum(cash_hand_summary.cnt_players_f)",
         "You cannot use multiple aggregate functions in a single column."},
        {"Cash Player", "SUM (cash_hand_summary.cnt_players) + SUM (cash_hand_summary.cnt_players_f)",
         "You cannot use multiple aggregate functions in a single column."},
        {"Cash Player", "cash_hand_summary.amt_pot + tourney_hand_summary.amt_pot",
         "Cash and Tournament tables cannot be used together"},
        {"Tournament Player", "sum(cash_hand_summary.amt_pot)", "You can only use cash database tables in cash sections"},
        {"Cash Player", "sum(tourney_hand_summary.amt_pot)",
         "You can only use tournament database tables in tournament sections"},
        // A column that names another column is checked in its expansion.
        {"Cash Player", "cnt_hands * 2", nullptr},
        {"Cash Player", "1 + 1", notSql}, // no table: an empty FROM clause
        {"Cash Player", "cash_hand_summary.no_such_field", notSql},
        // A comment would hide the rest of the statement: it is refused however valid.
        {"Cash Player", "sum(cash_hand_summary.amt_pot) --", notSql},
        {"Cash Player", "sum(cash_hand_summary.amt_pot) -- 1", notSql},
        {"Cash Player", "count(CASE WHEN cash_hand_summary.hand_no LIKE 'ab%' THEN 1 END)", nullptr},
        {"Cash Player", "count(CASE WHEN cash_hand_summary.hand_no = 'a(b' THEN 1 END)", nullptr},
        {"Cash Player", "count(CASE WHEN cash_hand_summary.hand_no LIKE 'a(b' THEN 1 END)",
         "The statement contains an invalid pattern match expression: a(b"},
        // With no row the server never compiles the pattern: the pattern test does.
        {"Cash Player", "count(CASE WHEN cash_hand_summary.hand_no SIMILAR TO 'x)' THEN 1 END)",
         "The statement contains an invalid pattern match expression: x)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        wxString error;
        const bool valid = m_stats.validColumnExpr(row.section, row.expression, error);
        EXPECT_EQ(valid, row.error == nullptr) << utf8(error);
        if (row.error)
        {
            EXPECT_EQ(utf8(error), row.error);
        }
    }
}

TEST_F(PgStatChecks, ExpressionTypesComeFromTheFirstResultColumn)
{
    const struct
    {
        const char* expression;
        int type;
    } rows[] = {
        {"cash_hand_summary.amt_pot > 0", 6},
        {"cash_hand_summary.cnt_players", 3},                 // int2
        {"cash_hand_summary.id_hand", 3},                     // int4
        {"cnt_hands", 3},                                     // int8, through the column
        {"sqrt(cash_hand_summary.cnt_players)", 5},           // float8
        {"cash_hand_summary.amt_pot", 5},                     // numeric
        {"cash_hand_summary.cnt_players / cash_hand_summary.cnt_players_f", 5}, // "* 1.0 /"
        {"cash_hand_summary.hand_no", 2},                     // varchar
        {"player.player_name", 2},                            // text
        {"date(cash_hand_summary.date_played)", 7},
        {"cash_hand_summary.date_played", 7},                 // timestamp
        {"cash_hand_summary.date_played::timestamptz", 7},
        {"to_json(cash_hand_summary.hand_no)", 1},            // json
        {"1 + 1", 1},                                         // no table
        {"cash_hand_summary.no_such_field", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(m_stats.calculateExpressionType("Cash Player", row.expression), row.type);
    }
    EXPECT_TRUE(logged("[StatManager] Unknown type: json"));

    m_stats.addColumnCaculateValueType("Cash Player", "amt_pot", "cash_hand_summary.amt_pot", false, "", "", 0);
    m_stats.addColumnCaculateValueType("Cash Player", "broken", "cash_hand_summary.no_such_field", false, "", "", 0);
    ASSERT_NE(m_stats.getColumn("Cash Player", "amt_pot"), nullptr);
    EXPECT_EQ(m_stats.getColumn("Cash Player", "amt_pot")->m_valueType, 5);
    EXPECT_EQ(m_stats.getColumn("Cash Player", "broken"), nullptr);
}

TEST_F(PgStatChecks, FilterMustBeABooleanCondition)
{
    const struct
    {
        const char* expression;
        bool valid;
    } rows[] = {
        {"cash_hand_summary.amt_pot > 0", true},
        {"cash_hand_summary.cnt_players", false},
        {"cash_hand_summary.no_such_field > 0", false},
        // The grouping column goes into GROUP BY, which the aggregate needs beside it.
        {"cnt_hands > 10 AND id_limit > 0", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(m_stats.validFilter("Cash Player", row.expression), row.valid);
    }
}

TEST_F(PgStatChecks, TablesFromTheDatabaseAndFromTheSchemaScript)
{
    const std::vector<std::string> extras = {"cash_cache",          "cash_custom_cache",  "tourney_cache",
                                             "tourney_custom_cache", "live_cash_table",    "live_cash_player",
                                             "live_tourney_table",   "live_tourney_player"};
    // The script's list: its tables in file order without "settings", then the eight.
    const std::vector<std::string> script =
        names(StatManager::getDatabaseTables("", true, SmartPointer<Connection>(), false));
    ASSERT_EQ(script.size(), 31u + extras.size());
    EXPECT_EQ(script.front(), "cash_hand_summary");
    EXPECT_EQ(std::vector<std::string>(script.end() - 8, script.end()), extras);
    EXPECT_EQ(std::count(script.begin(), script.end(), "settings"), 0);
    EXPECT_EQ(names(StatManager::getDatabaseTables("", false, SmartPointer<Connection>(), false)),
              std::vector<std::string>(script.begin(), script.end() - 8));

    // The database's own tables (the schema's and whatever else it holds), in the
    // catalogue's order. The suite's database has had its public schema made again,
    // under a new oid: the list is read from a database made as the program makes them.
    const std::string other = databaseName() + "_tables";
    exec("DROP DATABASE IF EXISTS " + other);
    exec("CREATE DATABASE " + other + " TEMPLATE template0");
    struct AtEnd
    {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } dropAfter{[&] { exec("DROP DATABASE IF EXISTS " + other + " WITH (FORCE)"); }};
    {
        PGconn* raw = PQconnectdb(conninfo(other).c_str());
        std::string script = TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/schema.postgres.sql");
        for (size_t at = script.find("{postgresuser}"); at != std::string::npos; at = script.find("{postgresuser}"))
            script.replace(at, 14, user());
        script += ";DROP TABLE IF EXISTS cash_cache; CREATE TABLE cash_cache (id_player integer);"
                  "CREATE TABLE vn_extra (id integer);";
        PGresult* result = PQexec(raw, script.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(raw);
        PQclear(result);
        PQfinish(raw);
    }
    auto* db = new PostgresConnection();
    SmartPointer<Connection> connection(db);
    wxString error;
    ASSERT_TRUE(db->connect(wxString::FromUTF8(other), wxString::FromUTF8(host()), port(),
                            wxString::FromUTF8(user()), wxString::FromUTF8(password()), error))
        << utf8(error);
    const std::vector<std::string> fromDb = names(StatManager::getDatabaseTables("", true, connection, false));
    std::set<std::string> expected(script.begin(), script.end() - 8);
    expected.insert("cash_cache");
    expected.insert("vn_extra");
    EXPECT_EQ(std::set<std::string>(fromDb.begin(), fromDb.end()), expected);
    EXPECT_EQ(fromDb.size(), expected.size());
    const std::vector<std::string> noCache = names(StatManager::getDatabaseTables("", false, connection, false));
    EXPECT_EQ(std::count(noCache.begin(), noCache.end(), "cash_cache"), 0);

    // Aliases stand at the place of their table.
    const std::vector<std::string> aliased = names(StatManager::getDatabaseTables("", true, connection, true));
    const auto player = std::find(aliased.begin(), aliased.end(), "player");
    ASSERT_NE(player, aliased.end());
    EXPECT_EQ(std::vector<std::string>(player, player + 4),
              (std::vector<std::string>{"player", "player_winner", "player_lo_winner", "player_real"}));
    EXPECT_EQ(std::count(aliased.begin(), aliased.end(), "lookup_actions"), 0);
    EXPECT_EQ(std::count(aliased.begin(), aliased.end(), "lookup_actions_r"), 1);
    EXPECT_EQ(std::count(aliased.begin(), aliased.end(), "tags"), 0);
    EXPECT_EQ(std::count(aliased.begin(), aliased.end(), "tags_hand"), 1);
    const auto blinds = std::find(aliased.begin(), aliased.end(), "tourney_blinds");
    ASSERT_NE(blinds, aliased.end());
    EXPECT_EQ(*(blinds + 4), "tourney_blinds_np");

    // A closed connection gives the script's list.
    SmartPointer<Connection> closed(new PostgresConnection());
    EXPECT_EQ(names(StatManager::getDatabaseTables("", true, closed, false)), script);

    // The FROM items of aliased tables.
    EXPECT_EQ(names(m_stats.getExprTables("Cash Player", "lookup_actions_p.action + player_winner.player_name + "
                                                          "cash_hand_summary.id_hand + player_winner.id_player")),
              (std::vector<std::string>{"lookup_actions lookup_actions_p", "player player_winner",
                                        "cash_hand_summary"}));
}

TEST_F(PgStatChecks, ChecksRunOneStatementAndNothingOfTheirOwn)
{
    // Text that would make a second and third statement of the check: the first
    // statement is valid, the second drops a table.
    const char* const injected = "0) FROM player; DROP TABLE player; SELECT (cash_hand_summary.id_hand";
    wxString error;
    EXPECT_FALSE(m_stats.validColumnExpr("Cash Player", injected, error));
    EXPECT_EQ(utf8(error), "The statement is not valid SQL");
    EXPECT_EQ(m_stats.calculateExpressionType("Cash Player", injected), 1);
    EXPECT_FALSE(m_stats.validFilter("Cash Player", "true) FROM player; DROP TABLE player; SELECT (true"));
    EXPECT_FALSE(m_stats.validColumnExpr("Cash Player", "1; DROP TABLE player", error));
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'player'"), "1");

    // A check on the connection the calling thread holds leaves its open transaction
    // alone: the caller's change is still there after its own commit.
    SmartPointer<Connection> held = connections().getConnectionWait("Main", error, "test", true);
    ASSERT_TRUE(static_cast<bool>(held)) << utf8(error);
    ASSERT_TRUE(ok(held->execute("BEGIN", error, nullptr))) << utf8(error);
    ASSERT_TRUE(ok(held->execute("INSERT INTO settings VALUES ('probe', 'kept')", error, nullptr))) << utf8(error);
    EXPECT_TRUE(m_stats.validColumnExpr("Cash Player", "cnt_hands", error)) << utf8(error);
    EXPECT_FALSE(m_stats.validColumnExpr("Cash Player", "cash_hand_summary.no_such_field", error));
    EXPECT_EQ(m_stats.calculateExpressionType("Cash Player", "cash_hand_summary.hand_no"), 2);
    EXPECT_TRUE(m_stats.validFilter("Cash Player", "cash_hand_summary.amt_pot > 0"));
    auto* postgres = dynamic_cast<PostgresConnection*>(held.get());
    ASSERT_NE(postgres, nullptr);
    EXPECT_EQ(PQtransactionStatus(postgres->handle()), PQTRANS_INTRANS);
    // And the caller may still write in it.
    ASSERT_TRUE(ok(held->execute("INSERT INTO settings VALUES ('probe2', 'kept')", error, nullptr))) << utf8(error);
    ASSERT_TRUE(ok(held->execute("COMMIT", error, nullptr))) << utf8(error);
    EXPECT_EQ(scalar("SELECT count(*) FROM settings WHERE setting_value = 'kept'"), "2");
}
