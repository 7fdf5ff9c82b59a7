// The player-statistics cache tables of a real database: their creation from the
// catalogue's cached columns, the up-to-date test, the generated update statements, the
// rebuild's batches and progress, emptying, the catch-up test, column validation and the
// merge of two players' rows.
#include <filesystem>

#include "Core/StringFunctions.h"
#include "Database/Stats/CacheCatalogue.h"
#include "Database/Stats/PgStatFixture.h"
#include "Database/Stats/StatSqlFixture.h"
#include "Support/TestSupport.h"

namespace
{
using StatSqlSupport::list;

// Receives the progress signal and keeps the percentages in order of arrival, so a test can
// compare the whole sequence and not just the last value.
struct ProgressRecorder
{
    void progress(double percent) { values.push_back(percent); }
    std::vector<double> values;
};

// Gives each test a filled catalogue and one open connection to the database. The tables
// themselves are not made here: a test that needs them calls create() first, which leaves the
// others free to examine creation itself.
class PgStatCache : public PgStatFixture
{
protected:
    void SetUp() override
    {
        PgStatFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CacheCatalogue::fill(m_stats);
        m_stats.disconnectSignals();
        wxString error;
        m_connection = connections().getConnectionWait("Main", error, "PgStatCache", true);
        ASSERT_TRUE(m_connection) << utf8(error);
    }
    void TearDown() override
    {
        // Teardown mirrors set-up: the connection was taken after the base SetUp, so it is let go
        // before the base TearDown.
        m_connection.release();
        PgStatFixture::TearDown();
    }

    // Unforced creation of standard and custom tables alike. The assertion inside ends only this
    // helper on failure, and the calling test continues.
    void create()
    {
        wxString error;
        ASSERT_TRUE(m_stats.cacheCreate(m_connection, error, false, false)) << utf8(error);
    }
    // Sorting by ordinal_position makes the expected strings check the order of the columns too,
    // which matters because rows are written without a column list.
    std::string columnsOf(const char* table)
    {
        return rows(std::string("SELECT column_name || ' ' || data_type FROM information_schema.columns WHERE "
                                "table_name = '") +
                    table + "' ORDER BY ordinal_position");
    }
    // Counts by name prefix, so any function whose name merely begins with update_ and the table
    // name is included. The custom tables do not mix in: update_cash_custom_cache does not match
    // update_cash_cache%.
    std::string functionCount(const char* table)
    {
        return scalar(std::string("SELECT count(*) FROM pg_proc WHERE proname LIKE 'update_") + table + "%'");
    }
    // Creates ids 1 to count without gaps, which gives the batch test a known number of players to
    // divide.
    void addPlayers(int count)
    {
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) SELECT n, 100, 'P' || n, "
             "'p' || n FROM generate_series(1, " +
             std::to_string(count) + ") n");
    }

    SmartPointer<Connection> m_connection;
};

// The nine leading columns of a cash table: four ids and counts, then the five grouping columns.
// Tournament tables differ only in having id_blinds in place of id_limit.
const char* const kKeys = "id_player integer|id_gametype integer|id_limit integer|cnt_players integer|"
                          "position_type integer|flg_has_position_f boolean|flg_has_position_t boolean|"
                          "flg_has_position_r boolean|date_played_year_week integer";
} // namespace

// Letters become lower case, characters outside the plain identifier set become underscores, and a
// leading digit gets an underscore in front, as in 3Bet to _3bet. The accented letter takes two
// bytes in UTF-8 but yields one underscore, so the conversion works on characters. Different names
// may meet in one identifier: VPIP% and vpip_ do.
TEST(StatCacheNames, ColumnIdentifiers)
{
    const struct
    {
        const char* name;
        const char* id;
    } cases[] = {
        {"VPIP%", "vpip_"}, {"vpip_", "vpip_"},     {"3Bet", "_3bet"},          {"Pct Won", "pct_won"},
        {"Caf\xC3\xA9", "caf_"}, {"cnt_hands", "cnt_hands"}, {"VPIP Count", "vpip_count"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.id, utf8(cacheColumnName(wxString::FromUTF8(row.name))));
        EXPECT_EQ(row.id, utf8(cacheColumnName(wxString::FromUTF8(row.name)))) << "the remembered identifier";
    }
}

// Compares the three statements that write one playerdata record: adding to an existing row,
// overwriting it, and inserting a new one. The two flags choose the table: false, false gives
// cash_cache and true, true gives tourney_custom_cache.
TEST(StatCacheNames, WriteStatementsOfOneRow)
{
    // Names and types are parallel lists, so entry i of one describes entry i of the other. The
    // five grouping columns come first and end up in the WHERE clause; only what follows them is
    // assigned.
    const Array<wxString> names = list({"position_type", "flg_has_position_f", "flg_has_position_t",
                                        "flg_has_position_r", "date_played_year_week", "cnt_hands",
                                        "limit_currency"});
    const Array<wxString> types = list({"integer", "boolean", "boolean", "boolean", "integer", "bigint", "text"});
    // A row is identified by all nine key columns together; leaving one out would let an update
    // reach rows of another group.
    const std::string where =
        " WHERE id_player = playerdata.id_player AND id_gametype = playerdata.id_gametype AND id_limit = "
        "playerdata.id_limit AND cnt_players = playerdata.cnt_players AND position_type = playerdata.position_type "
        "AND flg_has_position_f = playerdata.flg_has_position_f AND flg_has_position_t = "
        "playerdata.flg_has_position_t AND flg_has_position_r = playerdata.flg_has_position_r AND "
        "date_played_year_week = playerdata.date_played_year_week;";
    // Numeric columns accumulate, while the text column is replaced because a currency cannot be
    // added up.
    EXPECT_EQ("UPDATE cash_cache SET cnt_hands=cnt_hands+playerdata.cnt_hands::bigint,"
              "limit_currency=playerdata.limit_currency" +
                  where,
              utf8(StatManager::cacheUpdateUpdateQuery(false, false, names, types)));
    EXPECT_EQ("UPDATE cash_cache SET cnt_hands=playerdata.cnt_hands::bigint,limit_currency=playerdata.limit_currency" +
                  where,
              utf8(StatManager::cacheUpdateAssignQuery(false, false, names, types)));
    // The INSERT names no columns, so its values must follow the physical order of the table: the
    // four ids, the grouping columns, then the cached ones, each of the latter two cast to its
    // type.
    EXPECT_EQ("INSERT INTO tourney_custom_cache VALUES(playerdata.id_player, playerdata.id_gametype, "
              "playerdata.id_blinds, playerdata.cnt_players,playerdata.position_type::integer,"
              "playerdata.flg_has_position_f::boolean,playerdata.flg_has_position_t::boolean,"
              "playerdata.flg_has_position_r::boolean,playerdata.date_played_year_week::integer,"
              "playerdata.cnt_hands::bigint,playerdata.limit_currency::text);",
              utf8(StatManager::cacheUpdateInsertQuery(true, true, names, types)));
}

TEST_F(PgStatCache, CreationMakesTheTablesOfTheCachedColumns)
{
    create();
    // The cached columns follow the keys in order of their identifiers, not in catalogue order,
    // where cnt_hands precedes amt_won. str_player_name is missing because it lacks the cached
    // flag, and VPIP% and vpip_ share a single column.
    EXPECT_EQ(std::string(kKeys) + "|amt_won numeric|cnt_hands bigint|limit_currency text|vpip_ bigint",
              columnsOf("cash_cache"));
    // cnt_pfr is cached but not built in, which is what sends it to the custom table.
    EXPECT_EQ(std::string(kKeys) + "|cnt_pfr bigint", columnsOf("cash_custom_cache"));
    // There is no limit_currency here, since the catalogue adds that column to the cash section
    // alone.
    EXPECT_EQ(wxReplace(kKeys, "id_limit", "id_blinds").utf8_str().data() +
                  std::string("|amt_won numeric|cnt_hands bigint|vpip_ bigint"),
              columnsOf("tourney_cache"));
    for (const char* table : {"cash_cache", "cash_custom_cache", "tourney_cache", "tourney_custom_cache"})
    {
        SCOPED_TRACE(table);
        EXPECT_EQ("4", functionCount(table));
    }
    // Of two columns with the same identifier only one can own the cache column; the log names the
    // one turned away and the one that holds it.
    EXPECT_TRUE(logged("[StatManager] Cannot Cache: vpip_ (Same cache column as VPIP%: vpip_)"));
    EXPECT_EQ("cache_update:cash,0|cache_update:cash_custom,0|cache_update:tourney,0|cache_update:tourney_custom,"
              "0|dbversion-vn4-cachefuncs,400003|general-options:day-start-offset,0",
              rows("SELECT setting_name, setting_value FROM settings WHERE setting_name LIKE 'cache_update:%' OR "
                   "setting_name IN ('dbversion-vn4-cachefuncs', 'general-options:day-start-offset') ORDER BY 1"));

    // Everything current: nothing is re-created.
    for (int t = 0; t < 4; ++t)
        EXPECT_FALSE(m_stats.cacheNeedsUpdate(m_connection, t >= 2, t % 2 == 1)) << t;
    // This row is a marker: had the second create() dropped and remade the table, the count would
    // be 0.
    exec("INSERT INTO cash_cache (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
    create();
    EXPECT_EQ("1", scalar("SELECT count(*) FROM cash_cache"));
}

TEST_F(PgStatCache, TheUpToDateTestCountsFunctionsAndColumns)
{
    create();
    // Its name begins like the real ones, so the count rises to five. The test wants exactly four,
    // and too many is as much a reason to update as too few.
    exec("CREATE FUNCTION update_cash_cache_extra() RETURNS boolean AS 'SELECT true' LANGUAGE sql");
    EXPECT_TRUE(m_stats.cacheNeedsUpdate(m_connection, false, false)) << "five functions";
    exec("DROP FUNCTION update_cash_cache_extra()");
    exec("DROP FUNCTION update_cash_cache_player(integer)");
    EXPECT_TRUE(m_stats.cacheNeedsUpdate(m_connection, false, false)) << "three functions";
    EXPECT_FALSE(m_stats.cacheNeedsUpdate(m_connection, false, true));

    // Cached without the built-in flag, so it is expected in the custom table, which was created
    // before the column existed. The comparison of catalogue and table then fails even though the
    // function count is right.
    m_stats.addColumn("Cash Player", "VPIP Count", "sum(if[cash_hand_player_statistics.flg_vpip, 1, 0])", false, "",
                      "", 4, StatManager::FLAG_CACHED);
    EXPECT_TRUE(m_stats.cacheNeedsUpdate(m_connection, false, true));
    EXPECT_TRUE(logged("[StatManager] Section 'Cash Player' Column 'VPIP Count' is not present in the "
                       "cash_custom_cache."));
    m_stats.remColumn("Cash Player", "VPIP Count");
    m_stats.addColumn("Cash Player", "cnt_vpip_custom", "sum(if[cash_hand_player_statistics.flg_vpip, 1, 0])",
                      false, "", "", 4, StatManager::FLAG_CACHED);

    // Forced custom-only creation re-creates (and refills) the custom tables alone.
    exec("INSERT INTO cash_cache (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
    // One marker row in each table shows which of them is re-created.
    exec("INSERT INTO cash_custom_cache (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
    wxString error;
    ASSERT_TRUE(m_stats.cacheCreate(m_connection, error, true, true)) << utf8(error);
    // rows() separates fields with a comma; the character at index 1 is swapped for a bar, turning
    // 1,0 into 1|0. The standard marker survives and the custom one is gone.
    EXPECT_EQ("1|0", rows("SELECT (SELECT count(*) FROM cash_cache), (SELECT count(*) FROM cash_custom_cache)")
                         .replace(1, 1, "|"));
    EXPECT_NE(std::string::npos, columnsOf("cash_custom_cache").find("cnt_vpip_custom bigint"));
    // Still three, because the player function dropped above belongs to the standard table and a
    // custom-only creation does not restore it.
    EXPECT_EQ("3", functionCount("cash_cache")) << "the standard table was left alone";
}

// A catalogue with sections but no columns must still produce usable tables and callable
// functions, so that updates need no special case for it.
TEST_F(PgStatCache, TablesWithoutCachedColumnsGetTheNoOpFunctions)
{
    StatManager empty("CacheEmpty");
    empty.disconnectSignals();
    empty.installSets(CacheCatalogue::sections(), CacheCatalogue::sections(), CacheCatalogue::sections());
    wxString error;
    ASSERT_TRUE(empty.cacheCreate(m_connection, error, false, false)) << utf8(error);
    // Without statistic columns of their names the grouping columns are texts.
    EXPECT_EQ("id_player integer|id_gametype integer|id_limit integer|cnt_players integer|position_type text|"
              "flg_has_position_f text|flg_has_position_t text|flg_has_position_r text|date_played_year_week text",
              columnsOf("cash_cache"));
    // The functions keep their usual names and arguments: none, a date pair, one player, and a
    // range of players.
    EXPECT_EQ("update_cash_custom_cache,|update_cash_custom_cache_date,integer, text|"
              "update_cash_custom_cache_player,integer|update_cash_custom_cache_playerrange,integer, integer",
              rows("SELECT proname, pg_get_function_arguments(oid) FROM pg_proc WHERE proname LIKE "
                   "'update_cash_custom_cache%' ORDER BY 1"));
    // The real functions write from a record called playerdata, so its absence from every body
    // shows that these write nothing.
    EXPECT_EQ("0", scalar("SELECT count(*) FROM pg_proc WHERE proname LIKE 'update_%cache%' AND prosrc LIKE "
                          "'%playerdata%'"));
    SmartPointer<Connection> connection = m_connection;
    EXPECT_TRUE(empty.cacheUpdate(connection, true, error)) << utf8(error);
}

// Builds an application directory that holds every schema file but one, then points the options at
// it, so creation fails partway through and not at the start.
TEST_F(PgStatCache, AMissingTemplateIsAnError)
{
    TestSupport::TempDir app;
    const std::filesystem::path schemas = std::filesystem::path(app.path().utf8_str().data()) / "Data" / "Schemas";
    std::filesystem::create_directories(schemas);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VN_SOURCE_DIR) / "Data" / "Schemas"))
        if (entry.is_regular_file() && entry.path().filename() != "update.cache.date.postgres.sql")
            std::filesystem::copy_file(entry.path(), schemas / entry.path().filename());
    // From here on the templates are looked up in the temporary directory, so the copying above
    // has to be finished first.
    Options::setAppDirectory(app.path());
    wxString error;
    EXPECT_FALSE(m_stats.cacheCreate(m_connection, error, false, false));
    EXPECT_NE(wxNOT_FOUND, error.Find("update.cache.date.postgres.sql")) << utf8(error);
    // A failed creation is not rolled back as a whole. With only three of four functions, the
    // table counts as needing an update, so a later attempt will not mistake it for complete.
    EXPECT_EQ("3", functionCount("cash_cache")) << "the functions before it stay";
    // The fallback passed here is N, so a Y can only come from a stored setting.
    EXPECT_EQ("Y", utf8(connections().getSetting("Main", "validate_stats", "N")));
}

TEST_F(PgStatCache, TheRebuildWorksInBatchesOfPlayers)
{
    create();
    addPlayers(25);
    ProgressRecorder recorder;
    Slot slot = m_stats.m_sigCacheProgress.connect(
        new Slot_1_MemFunc<ProgressRecorder, double>(&m_stats.m_sigCacheProgress, &recorder,
                                                     &ProgressRecorder::progress));
    exec("UPDATE settings SET setting_value = '77' WHERE setting_name LIKE 'cache_update:%'");
    wxString error;
    ASSERT_TRUE(m_stats.cacheRebuild(m_connection, error, false)) << utf8(error);
    // With 25 players, 40 and 80 percent are 10 and 20 players, so the batches hold ten; the last
    // five bring 100, and a closing report repeats it.
    EXPECT_EQ((std::vector<double>{40, 80, 100, 100}), recorder.values);
    // All four watermarks started at 77, so the zeros show that the rebuild rewrote each of them.
    EXPECT_EQ("0,0,0,0", rows("SELECT string_agg(setting_value, ',') FROM settings WHERE setting_name LIKE "
                              "'cache_update:%'"));

    // The ranged update of no player only reports that it is done and keeps the
    // watermark at or below the highest hand.
    recorder.values.clear();
    exec("UPDATE settings SET setting_value = '5000' WHERE setting_name = 'cache_update:cash'");
    // Both player lists are empty, so there is no batch to report, only the closing 100. The
    // watermark set to 5000 above comes back as 0.
    ASSERT_TRUE(m_stats.cacheUpdate(m_connection, false, false, error, Array<int>(), Array<int>())) << utf8(error);
    EXPECT_EQ((std::vector<double>{100}), recorder.values);
    EXPECT_EQ("0", scalar("SELECT setting_value FROM settings WHERE setting_name = 'cache_update:cash'"));
    // The slot points at the local recorder while m_stats belongs to the fixture, so the link is
    // cut before the recorder goes out of scope.
    slot.disconnect();
}

// The cash and tournament flags select the families, and customOnly narrows the choice to their
// custom tables. With neither family chosen nothing is emptied, although customOnly is false.
TEST_F(PgStatCache, ClearingEmptiesTheChosenTables)
{
    create();
    const struct
    {
        bool cash;
        bool tournament;
        bool customOnly;
        const char* remaining; // rows left in the four tables, in their order
    } cases[] = {
        {true, false, true, "1,0,1,1"},
        {true, true, false, "0,0,0,0"},
        {false, true, true, "1,1,1,0"},
        {false, false, false, "1,1,1,1"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.cash ? "cash " : "") + (row.tournament ? "tournament " : "") +
                     (row.customOnly ? "custom only" : ""));
        // Truncating first leaves exactly one row per table whatever the previous case did, so
        // each remaining count is either 1 or 0.
        for (const char* table : {"cash_cache", "cash_custom_cache"})
            exec(std::string("TRUNCATE ") + table + "; INSERT INTO " + table +
                 " (id_player, id_gametype, id_limit, cnt_players) VALUES (1, 1, 1, 6)");
        // Needs its own loop because the tournament tables have id_blinds where the cash tables
        // have id_limit.
        for (const char* table : {"tourney_cache", "tourney_custom_cache"})
            exec(std::string("TRUNCATE ") + table + "; INSERT INTO " + table +
                 " (id_player, id_gametype, id_blinds, cnt_players) VALUES (1, 1, 1, 6)");
        exec("UPDATE settings SET setting_value = '9' WHERE setting_name LIKE 'cache_update:%'");
        wxString error;
        ASSERT_TRUE(m_stats.cacheClear(m_connection, error, row.cash, row.tournament, row.customOnly))
            << utf8(error);
        EXPECT_EQ(row.remaining,
                  rows("SELECT (SELECT count(*) FROM cash_cache) || ',' || (SELECT count(*) FROM cash_custom_cache) "
                       "|| ',' || (SELECT count(*) FROM tourney_cache) || ',' || (SELECT count(*) FROM "
                       "tourney_custom_cache)"));
    }
}

// A missing watermark counts as caught up, just like 0; a watermark of 12 means that work is left.
TEST_F(PgStatCache, TheCatchUpTestComparesTheWatermark)
{
    const struct
    {
        const char* watermark; // nullptr: no row
        bool complete;
    } cases[] = {{nullptr, true}, {"0", true}, {"12", false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.watermark ? row.watermark : "no row");
        // Removing the row first produces the no-row case and also keeps the following inserts
        // from meeting an old entry.
        exec("DELETE FROM settings WHERE setting_name = 'cache_update:cash'");
        if (row.watermark)
            exec(std::string("INSERT INTO settings VALUES ('cache_update:cash', '") + row.watermark + "')");
        EXPECT_EQ(row.complete, m_stats.cacheComplete(m_connection, false));
    }
}

TEST_F(PgStatCache, ValidatingAColumnForTheCache)
{
    create();
    m_stats.addColumn("Cash Player", "bad_sum", "sum(cash_hand_player_statistics.no_such_column)", false, "", "",
                      4, 0);
    // The expression is a valid count, so only the 55-character name can be the reason for the
    // refusal.
    m_stats.addColumn("Cash Player", std::string(55, 'x'), "count(cash_hand_player_statistics.id_hand)", false, "",
                      "", 4, 0);
    const struct
    {
        std::string column;
        bool cacheable;
        const char* error; // the start of the error text
    } cases[] = {
        {"cnt_hands", true, ""},
        {"str_player_name", false, "Column is not cacheable"},
        {std::string(55, 'x'), false, "Column is not cacheable"},
        {"bad_sum", false, "ERROR:"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.column);
        wxString error;
        EXPECT_EQ(row.cacheable, m_stats.cacheValidateColumn("Cash Player", row.column, error));
        EXPECT_NE(wxNOT_FOUND, error.Find(row.error)) << utf8(error);
    }
}

TEST_F(PgStatCache, MergingAddsTheSourcePlayersRowsIntoTheTargets)
{
    create();
    // Player 2 has a row matching player 1's and one of its own; a NULL adds as 0.
    exec("INSERT INTO cash_cache VALUES (1, 1, 3, 6, 2, false, true, false, 202410, 1.50, 10, 'USD', 4),"
         "(2, 1, 3, 6, 2, false, true, false, 202410, NULL, 5, 'EUR', 2),"
         "(2, 1, 3, 6, 4, true, false, false, 202410, 2.25, 7, 'USD', 1),"
         "(3, 1, 3, 6, 2, false, true, false, 202410, 9.00, 1, 'USD', 1)");
    // A catalogue that never read this database's field lists merges all the same.
    StatManager fresh("CacheMerge");
    fresh.disconnectSignals();
    wxString error;
    // The target comes first and the source second: player 2's rows go into player 1's.
    ASSERT_TRUE(fresh.cacheMergePlayers(m_connection, 1, 2, error)) << utf8(error);
    // Matching rows add up: 1.50 plus NULL stays 1.50, 10 + 5 is 15 and 4 + 2 is 6, while the
    // currency is taken from the source, EUR. The source's unmatched row only changes its player
    // id. Nothing remains under player 2, and player 3 is untouched.
    EXPECT_EQ("1,2,f,1.50,15,EUR,6|1,4,t,2.25,7,USD,1|3,2,f,9.00,1,USD,1",
              rows("SELECT id_player, position_type, flg_has_position_f, amt_won, cnt_hands, limit_currency, vpip_ "
                   "FROM cash_cache ORDER BY 1, 2"));

    // A currency text cannot change the statement.
    exec("INSERT INTO cash_cache VALUES (4, 1, 3, 6, 2, false, true, false, 202410, 1, 1, 'x''); DROP TABLE "
         "player; --', 1)");
    // Player 5 has no rows yet, so the source row is carried over whole, including its text.
    ASSERT_TRUE(fresh.cacheMergePlayers(m_connection, 5, 4, error)) << utf8(error);
    // The doubled quote in the insert is SQL's way of writing one quote, so the stored text
    // contains a single one and must arrive unchanged.
    EXPECT_EQ("x'); DROP TABLE player; --", scalar("SELECT limit_currency FROM cash_cache WHERE id_player = 5"));
    // The count is 0 because this test adds no players; the query succeeding at all shows that the
    // table still exists.
    EXPECT_EQ("0", scalar("SELECT count(*) FROM player"));
}
