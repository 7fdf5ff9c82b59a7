// The rewriters of the HUD's statistic statements, as golden strings on statements of
// the statistic generator's shape; every edited statement also runs on the test server.
#include <gtest/gtest.h>

#include "Hud/HudSqlEditors.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

namespace
{
// A player statement as the statistic generator writes it.
const char* const kCash =
    "SELECT (player.player_name) as \"str_player_name\", (player.id_site) as \"id_site\", "
    "(sum((case when(cash_hand_player_statistics.id_hand > 0) then  1 else  0 end))) as \"cnt_hands\" "
    "FROM  cash_hand_player_statistics , player WHERE  (player.id_player = cash_hand_player_statistics.id_player) "
    "GROUP BY (player.player_name), (player.id_site)";
// The inner select groups by tournament and the outer one adds the groups up. Both have a WHERE,
// and only the inner one can see the statistics table, so a condition has to go there and not into
// the outer "1 = 1".
const char* const kTourney =
    "SELECT str_player_name, id_site, sum(cnt_hands) FROM (SELECT (player.player_name) as \"str_player_name\", "
    "(player.id_site) as \"id_site\", (count(tourney_hand_player_statistics.id_hand)) as \"cnt_hands\" FROM "
    "tourney_hand_player_statistics , player WHERE (player.id_player = tourney_hand_player_statistics.id_player) "
    "GROUP BY (player.player_name), (player.id_site), tourney_hand_player_statistics.id_tourney) AS tnySumGroup "
    "WHERE 1 = 1 GROUP BY str_player_name, id_site";
// The braces hold a placeholder, so the server cannot run this text before the live rewriter has
// put a table id in. The hand count has the same form as in the plain cash statement, which is the
// expression the rewriter looks for.
const char* const kLive =
    "SELECT (player.player_name) as \"str_player_name\", max(live_cash_table.amt_bb) as \"amt_live_bb\", "
    "(sum((case when(cash_hand_player_statistics.id_hand > 0) then  1 else  0 end))) as \"cnt_hands\" FROM "
    "live_cash_table, live_cash_player, player, cash_hand_player_statistics WHERE (player.id_player = "
    "live_cash_player.id_player AND live_cash_player.id_live_table = {live_table_id}) AND "
    "(live_cash_table.id_live_table = live_cash_player.id_live_table) AND (cash_hand_player_statistics.id_player = "
    "player.id_player) GROUP BY (player.player_name)";
// The first half counts hands row by row and the second reads ready sums from the cache; the outer
// select adds both. Only the first half has a session to filter on, because the cache table made
// in this fixture holds just a player id and a count.
const char* const kCombined =
    "SELECT str_player_name, sum(cnt_hands) FROM (SELECT (player.player_name) as \"str_player_name\", "
    "count(cash_hand_player_statistics.id_hand) as \"cnt_hands\" FROM cash_hand_player_statistics, player WHERE "
    "(player.id_player = cash_hand_player_statistics.id_player) GROUP BY (player.player_name) UNION ALL SELECT "
    "(player.player_name) as \"str_player_name\", sum(cash_cache.cnt_hands) as \"cnt_hands\" FROM cash_cache, player "
    "WHERE (player.id_player = cash_cache.id_player) GROUP BY (player.player_name)) AS CacheTable GROUP BY "
    "str_player_name";

// Builds the project's array type from plain literals, so that the player lists can stand directly
// in the table of cases.
Array<wxString> names(std::initializer_list<const char*> list)
{
    Array<wxString> out;
    for (const char* name : list)
        out.add(name);
    return out;
}

// Gives the tests a database with the tables the sample statements name, so that an edited
// statement is checked by the server's parser as well as by text comparison. A mistake copied into
// an expected string, such as an unknown column, would still come to light there.
class PgHudSqlEditors : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or a fatal failure in a called function only leaves that function. It is
        // therefore asked for after the base setup and again after the schema is loaded, before
        // anything builds on them.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadShippedSchema();
        if (HasFatalFailure())
            return;
        // The live tables come from a script of their own and are needed for the live statement
        // only. The path is put together from string literals when the test is compiled.
        exec(TestSupport::readFile(VN_SOURCE_DIR "/Data/Schemas/live.schema.postgres.sql"));
        // The player cache is made by the cache build; its two columns read here suffice.
        exec("CREATE TABLE cash_cache (id_player integer, cnt_hands integer)");
    }
    // The statement runs on the server as edited.
    void runs(const wxString& sql)
    {
        // Puts the full statement into the message of a failure inside exec, which otherwise would
        // not show which of the edited texts was refused. The rows that come back are not looked
        // at.
        SCOPED_TRACE(std::string(sql.utf8_str()));
        exec(std::string(sql.utf8_str()));
    }
};
} // namespace

TEST_F(PgHudSqlEditors, TheLiveRewriterFillsTheTableAndCountsRowsAsHands)
{
    // Two edits are expected: the placeholder becomes 7, and the whole sum over the hand ids
    // becomes the constant 1, still under the name "cnt_hands". The column keeps its place, so
    // whoever reads the result by name or position finds it as before.
    const wxString counted = SqlEditLiveStats(7, true).edit(kLive);
    EXPECT_EQ("SELECT (player.player_name) as \"str_player_name\", max(live_cash_table.amt_bb) as \"amt_live_bb\", 1 as"
              " \"cnt_hands\" FROM live_cash_table, live_cash_player, player, cash_hand_player_statistics WHERE (play"
              "er.id_player = live_cash_player.id_player AND live_cash_player.id_live_table = 7) AND (live_cash_tab"
              "le.id_live_table = live_cash_player.id_live_table) AND (cash_hand_player_statistics.id_player = play"
              "er.id_player) GROUP BY (player.player_name)",
              counted);
    runs(counted);
    // With the flag off only the placeholder is replaced, so the two results differ in the hand
    // count alone.
    const wxString uncounted = SqlEditLiveStats(7, false).edit(kLive);
    EXPECT_EQ("SELECT (player.player_name) as \"str_player_name\", max(live_cash_table.amt_bb) as \"amt_live_bb\", (sum"
              "((case when(cash_hand_player_statistics.id_hand > 0) then  1 else  0 end))) as \"cnt_hands\" FROM live"
              "_cash_table, live_cash_player, player, cash_hand_player_statistics WHERE (player.id_player = live_ca"
              "sh_player.id_player AND live_cash_player.id_live_table = 7) AND (live_cash_table.id_live_table = liv"
              "e_cash_player.id_live_table) AND (cash_hand_player_statistics.id_player = player.id_player) GROUP BY"
              " (player.player_name)",
              uncounted)
        << "without the flag the hand count stays";
    runs(uncounted);
    EXPECT_FALSE(SqlEditLiveStats(7, true).needsRefix());
}

TEST_F(PgHudSqlEditors, TheSessionRewriterLimitsOnePlayerByHisSessionAndSeveralThroughTheSessionTable)
{
    // Each row holds a statement, the players, the hand number that identifies the session, the
    // hand number of the reset point, and the complete text expected. The first field names the
    // row in failure messages.
    struct
    {
        const char* what;
        const char* sql;
        Array<wxString> players;
        const char* hand;
        const char* reset;
        const char* expected;
    } cases[] = {
        {"one cash player keeps the FROM list; quotes stay inside their literals", kCash, names({"o'neil"}), "H'1", "",
         "SELECT (player.player_name) as \"str_player_name\", (player.id_site) as \"id_site\", (sum((case when(cas"
         "h_hand_player_statistics.id_hand > 0) then  1 else  0 end))) as \"cnt_hands\"  FROM  cash_hand_player_"
         "statistics, player WHERE cash_hand_player_statistics.id_session = (SELECT hps.id_session FROM cash_h"
         "and_player_statistics hps, cash_hand_summary hs WHERE hps.id_hand = hs.id_hand AND hs.hand_no = E'H\\"
         "'1' AND hps.id_player = (SELECT (CASE WHEN p.id_player_alias <> 0 THEN p.id_player_alias ELSE p.id_p"
         "layer END) FROM player p WHERE p.id_site = 100 AND (p.player_name_search=E'o\\'neil')) LIMIT 1) AND  "
         "(player.id_player = cash_hand_player_statistics.id_player) GROUP BY (player.player_name), (player.id"
         "_site)"},
        {"two players read the session table", kCash, names({"alice", "bob"}), "H1", "",
         "SELECT (session.str_player_name) as \"str_player_name\", (session.id_site) as \"id_site\", (sum((case wh"
         "en(cash_hand_player_statistics.id_hand > 0) then  1 else  0 end))) as \"cnt_hands\"  FROM  cash_hand_p"
         "layer_statistics, (SELECT hhps.id_session AS id_session, (CASE WHEN p.id_player_alias <> 0 THEN p.id"
         "_player_alias ELSE p.id_player END) AS id_player, p.id_site AS id_site, p.player_name AS str_player_"
         "name, p.player_name_search AS str_player_name_search, p.flg_tag AS flg_tag FROM player p, cash_hand_"
         "summary hhs, cash_hand_player_statistics hhps WHERE p.id_player = hhps.id_player_real AND hhps.id_ha"
         "nd = hhs.id_hand AND (p.id_site = 100 AND (p.player_name_search=E'alice' OR p.player_name_search=E'b"
         "ob')) AND hhs.hand_no = E'H1') as session WHERE (cash_hand_player_statistics.id_session = session.id"
         "_session) AND  (session.id_player = cash_hand_player_statistics.id_player) GROUP BY (session.str_pla"
         "yer_name), (session.id_site)"},
        {"a tournament's condition lands in the summary's sub-select, after the reset point", kTourney,
         names({"alice"}), "H1", "R9",
         "SELECT str_player_name, id_site, sum(cnt_hands) FROM (SELECT (session.str_player_name) as \"str_playe"
         "r_name\", (session.id_site) as \"id_site\", (count(tourney_hand_player_statistics.id_hand)) as \"cnt_han"
         "ds\"  FROM tourney_hand_player_statistics, (SELECT hhps.id_tourney AS id_tourney, (CASE WHEN p.id_pla"
         "yer_alias <> 0 THEN p.id_player_alias ELSE p.id_player END) AS id_player, p.id_site AS id_site, p.pl"
         "ayer_name AS str_player_name, p.player_name_search AS str_player_name_search, p.flg_tag AS flg_tag F"
         "ROM player p, tourney_hand_summary hhs, tourney_hand_player_statistics hhps WHERE p.id_player = hhps"
         ".id_player_real AND hhps.id_hand = hhs.id_hand AND (p.id_site = 100 AND (p.player_name_search=E'alic"
         "e')) AND hhs.hand_no = E'H1') as session WHERE tourney_hand_player_statistics.id_hand > (SELECT id_h"
         "and FROM tourney_hand_summary WHERE hand_no = E'R9' AND id_site = 100 LIMIT 1) AND (tourney_hand_pla"
         "yer_statistics.id_tourney = session.id_tourney) AND (session.id_player = tourney_hand_player_statist"
         "ics.id_player) GROUP BY (session.str_player_name), (session.id_site), tourney_hand_player_statistics"
         ".id_tourney) AS tnySumGroup WHERE 1 = 1 GROUP BY str_player_name, id_site"},
        {"the reset point comes first", kCash, names({"alice"}), "H1", "R9",
         "SELECT (player.player_name) as \"str_player_name\", (player.id_site) as \"id_site\", (sum((case when(cas"
         "h_hand_player_statistics.id_hand > 0) then  1 else  0 end))) as \"cnt_hands\"  FROM  cash_hand_player_"
         "statistics, player WHERE cash_hand_player_statistics.id_hand > (SELECT id_hand FROM cash_hand_summar"
         "y WHERE hand_no = E'R9' AND id_site = 100 LIMIT 1) AND cash_hand_player_statistics.id_session = (SEL"
         "ECT hps.id_session FROM cash_hand_player_statistics hps, cash_hand_summary hs WHERE hps.id_hand = hs"
         ".id_hand AND hs.hand_no = E'H1' AND hps.id_player = (SELECT (CASE WHEN p.id_player_alias <> 0 THEN p"
         ".id_player_alias ELSE p.id_player END) FROM player p WHERE p.id_site = 100 AND (p.player_name_search"
         "=E'alice')) LIMIT 1) AND  (player.id_player = cash_hand_player_statistics.id_player) GROUP BY (playe"
         "r.player_name), (player.id_site)"},
        {"the part after UNION gets the players' condition", kCombined, names({"alice", "bob"}), "H1", "",
         "SELECT str_player_name, sum(cnt_hands)  FROM (SELECT (session.str_player_name) as \"str_player_name\","
         " count(cash_hand_player_statistics.id_hand) as \"cnt_hands\" FROM cash_hand_player_statistics, (SELECT"
         " hhps.id_session AS id_session, (CASE WHEN p.id_player_alias <> 0 THEN p.id_player_alias ELSE p.id_p"
         "layer END) AS id_player, p.id_site AS id_site, p.player_name AS str_player_name, p.player_name_searc"
         "h AS str_player_name_search, p.flg_tag AS flg_tag FROM player p, cash_hand_summary hhs, cash_hand_pl"
         "ayer_statistics hhps WHERE p.id_player = hhps.id_player_real AND hhps.id_hand = hhs.id_hand AND (p.i"
         "d_site = 100 AND (p.player_name_search=E'alice' OR p.player_name_search=E'bob')) AND hhs.hand_no = E"
         "'H1') as session WHERE (cash_hand_player_statistics.id_session = session.id_session) AND (session.id"
         "_player = cash_hand_player_statistics.id_player) GROUP BY (session.str_player_name) UNION ALL SELECT"
         " (player.player_name) as \"str_player_name\", sum(cash_cache.cnt_hands) as \"cnt_hands\" FROM cash_cache"
         ", player WHERE player.id_site = 100 AND (player.player_name_search=E'alice' OR player.player_name_se"
         "arch=E'bob') AND (player.id_player = cash_cache.id_player) GROUP BY (player.player_name)) AS CacheTa"
         "ble GROUP BY str_player_name"},
    };
    // For one cash player the session is found by a sub-select compared with id_session. With
    // several players, or for a tournament even with one, the player table in the FROM list gives
    // way to a sub-select called session, and the player columns are read from that instead. The
    // wrong form would either leave out players or name a table that is no longer in the list.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // 100 is the site and turns up as id_site = 100 in the conditions. Names and hand numbers
        // are written as escaped literals: o'neil becomes E'o\'neil' and H'1 becomes E'H\'1'. With
        // R9 as the reset point, the condition asks for hand ids greater than that hand's, so R9
        // itself is not counted.
        SqlEditSession editor(100, c.players, c.hand, c.reset);
        EXPECT_FALSE(editor.needsRefix());
        const wxString edited = editor.edit(c.sql);
        // The comparison covers every blank, including the doubled ones that the edit leaves
        // around FROM and AND. A change in how the pieces are joined shows up here even if the
        // statement means the same.
        EXPECT_EQ(c.expected, edited);
        runs(edited);
    }
    // The conditions are put in behind WHERE, so a statement without one offers no place for them.
    // It comes back unlimited although a player and a hand were given.
    EXPECT_EQ("SELECT 1 FROM player", SqlEditSession(100, names({"a"}), "1", "").edit("SELECT 1 FROM player"))
        << "a statement without WHERE stays as it is";
}

TEST_F(PgHudSqlEditors, TheCacheRewriterKeepsTheCachePartOnly)
{
    // What remains is the select between UNION ALL and the bracket that closes the combined part.
    // The outer sum, the first half and the final grouping are dropped, and the blank that
    // followed UNION ALL stays at the front.
    const wxString edited = SqlEditCache().edit(kCombined);
    EXPECT_EQ(" SELECT (player.player_name) as \"str_player_name\", sum(cash_cache.cnt_hands) as \"cnt_hands\" FROM cas"
              "h_cache, player WHERE (player.id_player = cash_cache.id_player) GROUP BY (player.player_name)",
              edited);
    runs(edited);
    EXPECT_EQ(wxString(kCash), SqlEditCache().edit(kCash)) << "a statement without UNION is unchanged";
    // Here the answer is true, while the live and session rewriters answer false in the tests
    // above. Code that handles the editors alike has to ask each one.
    EXPECT_TRUE(SqlEditCache().needsRefix());
}
