// Templates checked against a real database made from the shipped schema: the statement
// the check builds, which templates pass, templates that try to run statements of their
// own, and the shipped definitions.
#include <string>

#include <gtest/gtest.h>

#include "Database/Stats/PgStatFixture.h"
#include "Filters/FilterManager.h"

namespace
{
// Each test gets a fresh fixture object and so its own FilterManager, while exec and scalar from
// the base look at the database directly.
class PgFilterExpr : public PgStatFixture
{
protected:
    FilterManager m_store;
};
} // namespace

// Compares the built text alone; whether the database accepts such statements is left to the tests
// below.
TEST_F(PgFilterExpr, TestQueryTable)
{
    struct Case
    {
        const char* what;
        const char* piece;
        const char* sql;
    };
    // Placeholders become constants of a fitting type: {int:1} gives 0, {dbl:1} gives 0.0 and
    // {date:1} a quoted timestamp. {str:1} becomes nothing because the template brings its own
    // quotes, so E'{str:1}' ends as E''. WHERE 1=2 keeps rows out while PostgreSQL still resolves
    // the columns and the result type. The double space before WHERE is part of the expected text.
    const Case cases[] = {
        {"a double placeholder", "player.id_site > {dbl:1}", "SELECT player.id_site > 0.0 FROM player  WHERE 1=2;"},
        {"an integer", "cash_hand_summary.cnt_players = {int:1}",
         "SELECT cash_hand_summary.cnt_players = 0 FROM cash_hand_summary  WHERE 1=2;"},
        {"a date and a time", "cash_hand_summary.date_played > {date:1} OR cash_hand_summary.date_played::time < {time:2}",
         "SELECT cash_hand_summary.date_played > '1999/01/01 00:00:00' OR cash_hand_summary.date_played::time < "
         "'00:00:00' FROM cash_hand_summary  WHERE 1=2;"},
        {"a text and the active player are removed", "tourney_summary.tourney_no = E'{str:1}{active player}'",
         "SELECT tourney_summary.tourney_no = E'' FROM tourney_summary  WHERE 1=2;"},
        {"an opening brace without its close stays", "player.id_site > {dbl",
         "SELECT player.id_site > {dbl FROM player  WHERE 1=2;"},
        {"two tables in the order of the list", "cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand",
         "SELECT cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand FROM cash_hand_summary, "
         "cash_hand_player_statistics  WHERE 1=2;"},
        {"a table named by the tail of another is not taken", "lookup_tags.id_tag > 0",
         "SELECT lookup_tags.id_tag > 0 FROM lookup_tags  WHERE 1=2;"},
        {"an action lookup alias", "lookup_actions_p.action = 'R'",
         "SELECT lookup_actions_p.action = 'R' FROM lookup_actions lookup_actions_p  WHERE 1=2;"},
        {"no table at all", "1 = 1", "SELECT 1 = 1 FROM  WHERE 1=2;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.sql, utf8(FilterManager::buildTestQuery(c.piece)));
    }
}

TEST_F(PgFilterExpr, OnlyBooleanConditionsOnKnownTablesPass)
{
    struct Case
    {
        const char* piece;
        bool valid;
    };
    // A bar parts a template into pieces that are checked one by one, so a good first piece does
    // not save a bad second. Empty pieces are passed over, which is why a lone bar is valid.
    // {active player} has text until its placeholder is removed, and then leaves a SELECT with
    // neither condition nor table.
    const Case cases[] = {
        {"player.id_site > {dbl:1}", true},
        {"cash_hand_summary.date_played BETWEEN {date:1} AND {date:2}", true},
        {"tourney_summary.tourney_no = E'{str:1}'", true},
        {"cash_hand_player_statistics.flg_vpip", true},
        {"cash_hand_summary.amt_pot", false},    // a number, not a condition
        {"cash_hand_summary.hand_no", false},    // a text
        {"1 = 1", false},                        // no table: an empty FROM list
        {"cash_hand_summary.no_such_column > 1", false},
        {"cash_hand_summary.cnt_players > 1|player.id_site = {int:1}", true},
        {"cash_hand_summary.cnt_players > 1|cash_hand_summary.amt_pot", false},
        {"|", true},
        {"{active player}", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(c.valid, m_store.validFilterExpr("Cash", c.piece));
    }
}

TEST_F(PgFilterExpr, TemplatesCannotRunStatementsOfTheirOwn)
{
    // PostgreSQL does not undo setval on rollback, so the sequence would betray a template that
    // ran even if its transaction was rolled back. A new sequence has last_value 1; a run of the
    // second case would leave 99.
    exec("CREATE SEQUENCE filter_probe");
    struct Case
    {
        const char* what;
        const char* piece;
    };
    // The first and third pieces end in SELECT true, so the statement still parses once the check
    // has added its own ending. The -- of the second comments out the added WHERE 1=2, which would
    // otherwise keep setval from being called. COMMIT in the third would make the drop outlast a
    // rollback around the check.
    const Case cases[] = {
        {"a second statement after a semicolon",
         "player.id_site > 0 FROM player; DROP TABLE player; SELECT true"},
        {"a change hidden behind a comment",
         "true FROM (SELECT 1) AS one WHERE setval('filter_probe', 99) > 0 --"},
        {"a transaction of its own", "true FROM player; COMMIT; DROP TABLE player; SELECT true"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_store.validFilterExpr("Cash", c.piece));
        EXPECT_EQ("1", scalar("SELECT count(*) FROM pg_catalog.pg_tables WHERE tablename='player'"));
        EXPECT_EQ("1", scalar("SELECT last_value FROM filter_probe"));
    }
    // The connection the check used is left without a transaction of its own.
    EXPECT_TRUE(m_store.validFilterExpr("Cash", "player.id_site > 0"));
}

TEST_F(PgFilterExpr, ShippedTemplatesAreConditionsOnTheSchema)
{
    Array<FilterManager::st_filter> shipped;
    m_store.serializeFilters(VN_SOURCE_DIR "/Data/Filters/FilterDefinitions.xml", shipped);
    // An empty list would let the loop below pass without testing anything.
    ASSERT_GE(shipped.getCount(), 10);
    for (const FilterManager::st_filter& filter : shipped)
    {
        SCOPED_TRACE(utf8(filter.game + " - " + filter.name + ": " + filter.filter));
        EXPECT_TRUE(m_store.validFilterExpr(filter.game, filter.filter));
    }
}
