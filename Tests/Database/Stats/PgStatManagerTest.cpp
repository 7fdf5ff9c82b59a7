// The statistic manager's cache tables on a real server: creation with the key columns
// and settings, emptying, and the merge of one player's rows into another's (also as the
// data-maintenance operations reach it through their hook).
#include <string>

#include <gtest/gtest.h>

#include "Core/Settings/GeneralOptions.h"
#include "Database/DataMaintenance.h"
#include "Database/PostgresConnection.h"
#include "Database/ScriptFolder.h"
#include "Database/Stats/StatManager.h"
#include "Support/PgFixture.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}
}

// Each test gets an empty public schema with just a settings table, on which cacheCreate then
// builds the cache tables. The SQL scripts come from a script folder, so a test can replace one to
// make a step fail. Checks go through the base fixture's exec and scalar, while the manager works
// on a connection of its own.
class PgStatManager : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // DROP ... CASCADE reports what it removes as notices; this level keeps them out of the
        // output.
        exec("SET client_min_messages = warning");
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        // The table has no unique key, so a setting written twice would leave two rows. The row
        // counts in the tests rely on this.
        exec("CREATE TABLE settings (setting_name character varying(255) NOT NULL, setting_value text)");
        m_db = new PostgresConnection();
        // From here the smart pointer owns the connection. m_db is a plain view of the same
        // object, kept for connect(), and must not be used after m_connection is released.
        m_connection = SmartPointer<Connection>(m_db);
        wxString error;
        ASSERT_TRUE(m_db->connect(wxString::FromUTF8(databaseName()), wxString::FromUTF8(host()), port(),
                                  wxString::FromUTF8(user()), wxString::FromUTF8(password()), error));
        m_folder.copyShipped("index.cache.postgres.sql");
        // A single small function takes the place of the full script. Its {opt:...} placeholder
        // has to be filled in before the text is sent, because the braces are not valid SQL.
        m_folder.write("functions.schema.postgres.sql",
                       "CREATE OR REPLACE FUNCTION vn_day_offset() RETURNS integer AS $$ SELECT "
                       "{opt:day-start-offset} $$ LANGUAGE sql;");
        ASSERT_TRUE(StatManager::inst()->cacheCreate(m_connection, error, false, false)) << utf8(error);
    }
    void TearDown() override
    {
        m_connection = SmartPointer<Connection>();
        PgFixture::TearDown();
    }
    std::string setting(const std::string& key)
    {
        return scalar("SELECT setting_value FROM settings WHERE setting_name = '" + key + "'");
    }

    ScriptFolder m_folder;
    PostgresConnection* m_db = nullptr;
    SmartPointer<Connection> m_connection;
};

TEST_F(PgStatManager, CreateKeepsTablesThatAreFineUnlessForced)
{
    EXPECT_EQ(setting("dbversion-vn4-cachefuncs"), "400003");
    // The settings table started empty, so all six rows were written by cacheCreate.
    EXPECT_EQ(scalar("SELECT count(*) FROM settings"), "6");
    exec("INSERT INTO cash_cache (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
    exec("DROP TABLE tourney_cache");
    wxString error;
    // Not forced: only the missing table is made again, the rows of the others stay.
    ASSERT_TRUE(StatManager::inst()->cacheCreate(m_connection, error, false, false)) << utf8(error);
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_cache"), "1");
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_cache"), "0");
    // Still six: making a table again replaces its settings rows and does not add a second set.
    EXPECT_EQ(scalar("SELECT count(*) FROM settings"), "6");
    // Forced: every table again.
    ASSERT_TRUE(StatManager::inst()->cacheCreate(m_connection, error, true, false)) << utf8(error);
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_cache"), "0");

    SmartPointer<Connection> none;
    EXPECT_FALSE(StatManager::inst()->cacheCreate(none, error, false, false));
    EXPECT_EQ(error, "Unable to update cache for null connection");
    // The shared functions fail: nothing is created.
    m_folder.write("functions.schema.postgres.sql", "SELECT no_such_function();");
    EXPECT_FALSE(StatManager::inst()->cacheCreate(m_connection, error, true, false));
    EXPECT_TRUE(error.Contains("no_such_function")) << utf8(error);
}

TEST_F(PgStatManager, ClearEmptiesTheChosenTables)
{
    for (const char* table : {"cash_cache", "cash_custom_cache"})
        exec(std::string("INSERT INTO ") + table + " (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
    for (const char* table : {"tourney_cache", "tourney_custom_cache"})
        exec(std::string("INSERT INTO ") + table + " (id_player, id_gametype, id_blinds, cnt_players) VALUES (1, 1, 1, 6)");
    // The 9 is a marker: a row that reads 0 afterwards was reset by cacheClear, and one that still
    // reads 9 was not touched.
    exec("UPDATE settings SET setting_value = '9' WHERE setting_name LIKE 'cache_update:%'");
    wxString error;
    // The flags choose cash, tournament and custom tables only. With true, false, true just
    // cash_custom_cache is emptied; false, true, false below empties both tournament tables.
    ASSERT_TRUE(StatManager::inst()->cacheClear(m_connection, error, true, false, true)) << utf8(error);
    // The counts are joined as text in the order cash, cash custom, tourney, tourney custom, so
    // "1011" means that only the second table is empty. The cast on the first count is needed
    // because || does not join two integers.
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM cash_cache)::text || (SELECT count(*) FROM cash_custom_cache) || "
                     "(SELECT count(*) FROM tourney_cache) || (SELECT count(*) FROM tourney_custom_cache)"),
              "1011");
    EXPECT_EQ(setting("cache_update:cash_custom"), "0");
    EXPECT_EQ(setting("cache_update:cash"), "9");
    ASSERT_TRUE(StatManager::inst()->cacheClear(m_connection, error, false, true, false)) << utf8(error);
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM tourney_cache) + (SELECT count(*) FROM tourney_custom_cache)"),
              "0");
    EXPECT_EQ(setting("cache_update:tourney"), "0");
    EXPECT_EQ(setting("cache_update:tourney_custom"), "0");

    // Clearing both cash tables now meets a missing one, which is an error here, whereas the merge
    // of players passes over a missing table.
    exec("DROP TABLE cash_custom_cache");
    EXPECT_FALSE(StatManager::inst()->cacheClear(m_connection, error, true, false, false));
    EXPECT_TRUE(error.Contains("cash_custom_cache")) << utf8(error);
}

TEST_F(PgStatManager, MergeAddsRowsWithTheSameKeyAndMovesTheOthers)
{
    // The new columns stand at the end of the table. The INSERT below has no column list and
    // depends on that order: its last three values are cnt_hands, amt_won and limit_currency.
    exec("ALTER TABLE cash_cache ADD COLUMN cnt_hands integer, ADD COLUMN amt_won numeric(14,2), "
         "ADD COLUMN limit_currency character varying(3)");
    // Player 1 takes the rows of player 2: one key both have (with a null grouping value),
    // one only 2 has; player 3 is not touched.
    exec("INSERT INTO cash_cache VALUES "
         "(1, 1, 5, 6, NULL, true, false, false, 202501, 10, 1.50, 'USD'),"
         "(2, 1, 5, 6, NULL, true, false, false, 202501, 4, -0.25, 'EUR'),"
         "(2, 1, 5, 6, 3, true, false, false, 202502, 7, 2.00, 'USD'),"
         "(3, 1, 5, 6, 3, true, false, false, 202502, 1, 1.00, 'USD')");
    exec("INSERT INTO tourney_cache (id_player, id_gametype, id_blinds, cnt_players) VALUES (2, 1, 1, 9)");
    exec("DROP TABLE tourney_custom_cache"); // a missing table is left out
    wxString error;
    ASSERT_TRUE(StatManager::inst()->cacheMergePlayers(m_connection, 1, 2, error)) << utf8(error);
    // For week 202501 both players have the same key, so the rows become one: 10 + 4 = 14 hands
    // and 1.50 - 0.25 = 1.25 won, with USD as the currency. The null position_type, shown as "-",
    // has to count as equal for this, which a plain SQL = would not do. The row for 202502 has no
    // partner and only changes its player to 1.
    EXPECT_EQ(scalar("SELECT string_agg(id_player || ':' || coalesce(position_type::text, '-') || ':' || "
                     "date_played_year_week || ':' || cnt_hands || ':' || amt_won || ':' || limit_currency, ' ' "
                     "ORDER BY id_player, date_played_year_week) FROM cash_cache"),
              "1:-:202501:14:1.25:USD 1:3:202502:7:2.00:USD 3:3:202502:1:1.00:USD");
    // Player 1 had no row in this table, so player 2's row moves over whole.
    EXPECT_EQ(scalar("SELECT string_agg(id_player::text, ',') FROM tourney_cache"), "1");

    // Through the data-maintenance hook, which the manager installed.
    SmartPointer<Connection> none;
    EXPECT_FALSE(DataMaintenanceHooks::cacheMergePlayers(none, 1, 2, error));
    EXPECT_EQ(error, "Connection object is null");

    // A failing sum gives the driver's message.
    exec("ALTER TABLE cash_cache ALTER COLUMN cnt_hands TYPE smallint");
    // Players 1 and 3 now share the key for week 202502, so their rows are added: 30000 + 30000 =
    // 60000, above the smallint limit of 32767.
    exec("UPDATE cash_cache SET cnt_hands = 30000");
    EXPECT_FALSE(StatManager::inst()->cacheMergePlayers(m_connection, 1, 3, error));
    EXPECT_TRUE(error.Contains("out of range")) << utf8(error);
}
