// The query requests of the add-on apps ("create_report", "query_report", "query_vnsql",
// "query_players") on imported PokerStars hands, and the statement of "query_players".
#include "ApiRequestFixture.h"

#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Import/LookupServices.h"
#include "Players/Player.h"

using namespace ApiRequestTest;

namespace
{
// Builds the statement from JSON parameters without running it. With limitFirst false it asks for
// the plain form, which groups the whole union before cutting it; the tests use that form as the
// reference for the one that picks its page first.
std::string playersSql(const std::string& params, bool limitFirst = true)
{
    wxString sql;
    wxString error;
    int code = 0;
    EXPECT_TRUE(ApiOps::queryPlayersSql(json(params), sql, error, code, limitFirst)) << u8(error);
    return u8(sql);
}

// Whether the statement picks its page of players before it sums.
bool limitsFirst(const std::string& sql)
{
    // The OFFSET 0 that closes the inner subquery is the mark of the page-first form. PostgreSQL
    // does not merge a subquery with an OFFSET into the query around it.
    return sql.find(" OFFSET 0) AS UnionTable") != std::string::npos;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Adds the site lookups to the imported hands, because reports are asked for by site name and not
// only by id.
class CorpusPgApiQueryRequests : public ApiRequestFixture
{
protected:
    void SetUp() override
    {
        ApiRequestFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "test", true);
        ASSERT_TRUE(connection) << u8(error);
        // The site names come from the sites the program registers at start.
        LookupServices::install();
        // The load has to follow install(), which registers the sites it takes the names from.
        LookupManager::sm_inst.load(connection);
    }
    // The players of a "query_players" answer: "name c_hands t_hands" each.
    static std::vector<std::string> players(const wxJSONValue& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.Size(); ++i)
        {
            const wxJSONValue& p = list[static_cast<unsigned>(i)];
            out.push_back(u8(p["name"].AsString()) + " " + std::to_string(p["c_hands"].AsInt()) + " " +
                          std::to_string(p["t_hands"].AsInt()));
        }
        return out;
    }
    // Compares the complete entry, so the name and both counts have to match together.
    static bool has(const std::vector<std::string>& list, const std::string& entry)
    {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }
};
} // namespace

// Only the text of the statements is checked here, so no imported hands are needed. The tests on
// the database further down check that both forms give the same rows.
TEST(ApiQueryPlayersStatement, ConditionsGameSortAndLimit)
{
    const std::string params = "{\"table_type\": \"CASH\", \"game_type\": \"Omaha Hi/Lo\", \"limit\": 10}";
    // The limit of 10 would allow the page-first form; false forces the grouped one.
    const std::string sql = playersSql(params, false);
    EXPECT_NE(sql.find(") AS UnionTable  WHERE UnionTable.is_cash = true GROUP BY UnionTable.id_player, "
                       "UnionTable.id_site, UnionTable.player_name, UnionTable.anonymous  ORDER BY "
                       "UnionTable.id_site, UnionTable.player_name LIMIT 10"),
              std::string::npos)
        << sql;
    // The game is a condition inside both halves of the union, before their grouping, whereas the
    // table type is put on the union's rows outside.
    EXPECT_EQ(count(sql, "WHERE player.id_player = hps.id_player AND hps.id_gametype = 3 GROUP BY"), 2u) << sql;
    EXPECT_EQ(sql.rfind("SELECT UnionTable.player_name, UnionTable.id_site, UnionTable.anonymous, "
                        "sum(UnionTable.hand_count), sum(UnionTable.cash_hand_count) AS cash_hand_count",
                        0),
              0u);
    // The same page picked first: only players with cash rows of that game, only their
    // cash rows summed, the tournament count 0.
    const std::string page = playersSql(params);
    EXPECT_TRUE(limitsFirst(page)) << page;
    // Two matches: one chooses the players and one sums their rows. If the choice lacked the game
    // condition, players without such hands would take up places in the page.
    EXPECT_EQ(count(page, "FROM cash_cache hps WHERE hps.id_player = "), 2u) << page;
    EXPECT_EQ(count(page, "AND hps.id_gametype = 3)"), 2u) << page;
    EXPECT_EQ(page.find("tourney_cache"), std::string::npos) << page;
    // The limit has to close inside the Page subquery, before anything is summed for the chosen
    // players.
    EXPECT_NE(page.find(" ORDER BY UnionTable.id_site, UnionTable.player_name LIMIT 10) AS Page"), std::string::npos)
        << page;
    EXPECT_NE(page.find(", 0 AS tourney_hand_count FROM"), std::string::npos) << page;
    // The order is stated again at the very end because SQL does not promise that a subquery's
    // order survives the join around it.
    const std::string pageOrder = ") AS c ORDER BY Page.id_site, Page.player_name";
    EXPECT_EQ(page.substr(page.size() - pageOrder.size()), pageOrder) << page;

    // Each case gives the end of the statement. The direction follows the last field only: "name"
    // and "c_hands" with "up" become player_name, then the cash sum DESC, since anything given
    // other than "asc" means descending. Without "order" no direction is written, and an
    // "order_by" without fields drops the sort altogether, even the default one.
    const struct
    {
        const char* params;
        const char* tail;
    } sorts[] = {
        {"{\"order_by\": {\"fields\": [\"hands\"], \"order\": \"asc\"}}", " ORDER BY sum(UnionTable.hand_count) ASC"},
        {"{\"order_by\": {\"fields\": [\"name\", \"c_hands\"], \"order\": \"up\"}}",
         " ORDER BY UnionTable.player_name, sum(cash_hand_count) DESC"},
        {"{\"order_by\": {\"fields\": [\"t_hands\"]}, \"offset\": 5}", " ORDER BY sum(tourney_hand_count) OFFSET 5"},
        {"{\"order_by\": {\"order\": \"asc\"}}", "UnionTable.anonymous "},
        {"{}", "UnionTable.anonymous  ORDER BY UnionTable.id_site, UnionTable.player_name"},
    };
    for (const auto& c : sorts)
    {
        const std::string text = playersSql(c.params);
        // Compares the last characters only, as many as the expected tail has.
        EXPECT_EQ(text.substr(text.size() - std::string(c.tail).size()), c.tail) << c.params;
        EXPECT_EQ(text.find(" WHERE UnionTable"), std::string::npos) << "no conditions: " << c.params;
        EXPECT_FALSE(limitsFirst(text)) << "no limit: " << c.params;
    }

    // A limit under a sort by the sums, bounds on the sums or no sort at all: every player
    // is summed before the sort and the cut.
    for (const char* summed :
         {"{\"limit\": 5, \"order_by\": {\"fields\": [\"name\", \"hands\"]}}", "{\"limit\": 5, \"hands\": {\"min\": 1}}",
          "{\"limit\": 5, \"t_hands\": {\"max\": 9}}", "{\"limit\": 5, \"order_by\": {\"order\": \"asc\"}}"})
    {
        const std::string text = playersSql(summed);
        EXPECT_FALSE(limitsFirst(text)) << summed;
        // Equality with the forced grouped form shows that these parameters fall back to that very
        // statement.
        EXPECT_EQ(text, playersSql(summed, false)) << summed;
    }

    // The hand-count bounds apply to a player's sums, after the grouping; the site and the
    // anonymity stay conditions of the union's rows.
    const std::string bounded = playersSql("{\"site_id\": 100, \"anonymous\": false, \"hands\": {\"min\": 100}, "
                                           "\"c_hands\": {\"min\": 10, \"max\": 20}, \"cash_hands\": {\"max\": 50}, "
                                           "\"t_hands\": {\"max\": 7}}");
    EXPECT_NE(bounded.find(" WHERE UnionTable.id_site = 100 AND UnionTable.anonymous = false GROUP BY"),
              std::string::npos)
        << bounded;
    // "cash_hands" replaces "c_hands" as a whole: the minimum of 10 is gone as well, and only the
    // maximum of 50 remains.
    EXPECT_NE(bounded.find("UnionTable.anonymous  HAVING sum(UnionTable.hand_count) >= 100 AND "
                           "sum(UnionTable.cash_hand_count) <= 50 AND sum(UnionTable.tourney_hand_count) <= 7 ORDER BY"),
              std::string::npos)
        << "\"cash_hands\" wins over \"c_hands\": " << bounded;

    // One bad value refuses the whole request. A site id given as text is refused even when it
    // holds a number, and "vpip" is refused although "hands" before it is a valid field.
    const struct
    {
        const char* params;
        const char* error;
    } refused[] = {
        {"{\"site_id\": \"100\"}", "site_id must be an integer ID value"},
        {"{\"site_id\": -1}", "Unknown Site: -1"},
        {"{\"game_type\": \"stud\"}", "Unrecognized 'game_type' parameter: stud"},
        {"{\"order_by\": {\"fields\": [\"hands\", \"vpip\"]}}", "Bad order by field: vpip"},
    };
    for (const auto& c : refused)
    {
        wxString sql;
        wxString error;
        int code = 0;
        EXPECT_FALSE(ApiOps::queryPlayersSql(json(c.params), sql, error, code)) << c.params;
        // The code starts at 0, so this value was set by the refusing call.
        EXPECT_EQ(code, -32602);
        EXPECT_EQ(u8(error), c.error);
    }
}

// Every field carries the same direction in its own "#name#=direction;" entry. Here only "desc"
// turns the order round: "DESCENDING" gives asc, unlike the player query, where an unknown word
// sorts descending. No fields give an empty text.
TEST(ApiQueryVNSQLSort, OneRecordNamingEveryField)
{
    EXPECT_EQ(u8(ApiOps::sortText(json("{\"fields\": [\"a\", \"b\"], \"order\": \"desc\"}"))), "#a#=desc;#b#=desc;");
    EXPECT_EQ(u8(ApiOps::sortText(json("{\"fields\": [\"a\"], \"order\": \"DESCENDING\"}"))), "#a#=asc;");
    EXPECT_EQ(u8(ApiOps::sortText(json("{\"order\": \"desc\"}"))), "");
}

TEST_F(CorpusPgApiQueryRequests, QueryPlayersCountsAreThePlayersSums)
{
    Outcome out = run(ApiOps::queryPlayers, "{}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    const std::vector<std::string> everyone = players(out.result);
    // UNION drops duplicates, so a player with rows in both caches counts once, as in the answer.
    // A player with rows in neither is not counted.
    EXPECT_EQ(std::to_string(everyone.size()),
              scalar("SELECT count(DISTINCT id_player) FROM (SELECT id_player FROM cash_cache UNION SELECT id_player "
                     "FROM tourney_cache) p"));
    EXPECT_TRUE(has(everyone, "Hero 96 1")) << "cash and tournament hands of one player in one row";
    EXPECT_TRUE(has(everyone, "Villain 0 1"));
    EXPECT_EQ(scalar("SELECT sum(cnt_hands) FROM cash_cache c JOIN player p ON p.id_player = c.id_player WHERE "
                     "p.player_name = 'Player22'"),
              "93");
    EXPECT_TRUE(has(everyone, "Player22 93 0"));
    std::vector<std::string> sorted = everyone;
    // Each entry begins with the name, so sorting the texts gives name order. This matches the
    // request's order by site and name as long as the players share one site.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(everyone, sorted) << "by site and name";

    // 96 cash and 1 tournament hands reach 97 together; a cash bound leaves the
    // tournament count alone.
    out = run(ApiOps::queryPlayers, "{\"hands\": {\"min\": 97}}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(players(out.result), std::vector<std::string>{"Hero 96 1"});
    // 94 lies just above Player22's 93 cash hands, which leaves Hero alone with 96.
    out = run(ApiOps::queryPlayers, "{\"c_hands\": {\"min\": 94}}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(players(out.result), std::vector<std::string>{"Hero 96 1"});

    out = run(ApiOps::queryPlayers, "{\"table_type\": \"tournament\", \"order_by\": {\"fields\": [\"hands\"], "
                                    "\"order\": \"asc\"}, \"limit\": 1}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    ASSERT_EQ(out.result.Size(), 1);
    EXPECT_EQ(out.result[0u]["t_hands"].AsInt(), 1);
    EXPECT_EQ(out.result[0u]["site_id"].AsInt(), 100);
    EXPECT_TRUE(out.result[0u]["anon"].IsBool());

    // Site 3 is known but has no players here, so the answer is an empty list and not the error
    // that site -1 gets.
    out = run(ApiOps::queryPlayers, "{\"site_id\": 3}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(text(out.result), "[]");
}

// Runs both forms of the statement on the same data and expects equal rows, over limits, offsets,
// game and table types, anonymity and both sort directions. A change to either form has to keep
// them equal.
TEST_F(CorpusPgApiQueryRequests, APageOfPlayersPickedFirstIsThePageOfTheGroupedUnion)
{
    // A player without cache rows sorts first but is in no answer; an anonymous player
    // with tournament hands alone, and one with hands of both kinds.
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES (990001, 100, "
         "'AAA no hands', 'aaa no hands')");
    exec("UPDATE player SET flg_anonymous = true WHERE player_name IN ('Villain', 'Hero')");
    // Without tournament rows the tournament pages would be empty and their comparison would prove
    // nothing.
    ASSERT_NE(scalar("SELECT count(*) FROM tourney_cache"), "0");

    const char* const pages[] = {
        "{\"limit\": 5}",
        "{\"limit\": 3, \"offset\": 2}",
        "{\"limit\": 1000}",
        "{\"limit\": 0}",
        "{\"limit\": 4, \"table_type\": \"cash\"}",
        "{\"limit\": 4, \"table_type\": \"Tournament\"}",
        "{\"limit\": 40, \"game_type\": \"holdem\", \"site_id\": 100}",
        "{\"limit\": 40, \"game_type\": \"omaha\"}",
        "{\"limit\": 40, \"site_id\": 3}",
        "{\"limit\": 3, \"anonymous\": true}",
        "{\"limit\": 3, \"anonymous\": false, \"offset\": 1}",
        "{\"limit\": 6, \"order_by\": {\"fields\": [\"site_id\", \"name\"], \"order\": \"desc\"}}",
        "{\"limit\": 6, \"order_by\": {\"fields\": [\"site_id\", \"player_name\"], \"order\": \"ASC\"}, "
        "\"table_type\": \"tournament\", \"anonymous\": true}",
    };
    for (const char* params : pages)
    {
        const std::string page = playersSql(params);
        // Needed before the comparison: if the builder fell back to the grouped form, the
        // statement would only be compared with itself.
        EXPECT_TRUE(limitsFirst(page)) << params;
        const std::string expected = rows(playersSql(params, false));
        EXPECT_EQ(rows(page), expected) << params;
        // Sorting first, this player would take a place in the page and leave it one row short if
        // the choice ignored the cache tables.
        EXPECT_EQ(expected.find("AAA no hands"), std::string::npos) << params;
    }
    // The columns are name, site, anonymity, all hands, cash hands and tournament hands: 97 = 96 +
    // 1. In the tournament page below, the cash count is 0 and the total is the 1 tournament hand.
    EXPECT_NE(rows(playersSql("{\"limit\": 3, \"anonymous\": true}")).find("Hero,100,t,97,96,1"), std::string::npos);
    EXPECT_NE(rows(playersSql("{\"limit\": 4, \"table_type\": \"Tournament\"}")).find(",t,1,0,1"),
              std::string::npos);

    // The request answers the first page of the full list.
    Outcome all = run(ApiOps::queryPlayers, "{}");
    Outcome some = run(ApiOps::queryPlayers, "{\"limit\": 5, \"offset\": 1}");
    ASSERT_TRUE(all.ok && some.ok) << u8(all.error) << u8(some.error);
    const std::vector<std::string> everyone = players(all.result);
    // The slice below runs up to begin() + 6, so a shorter list must stop the test first.
    ASSERT_GT(everyone.size(), 6u);
    // Offset 1 skips the first player and limit 5 takes the next five, entries 1 to 5 of the full
    // list.
    EXPECT_EQ(players(some.result), std::vector<std::string>(everyone.begin() + 1, everyone.begin() + 6));
    ASSERT_EQ(some.result.Size(), 5);
    EXPECT_EQ(text(some.result[0u]["site_id"]), "100");
    EXPECT_TRUE(some.result[0u]["anon"].IsBool());
}

TEST_F(CorpusPgApiQueryRequests, ReportsOfAnAppAreItsOwn)
{
    // The test owns the report map and passes it to each call, so both apps work on the same map
    // and only the key keeps their reports apart.
    std::map<wxString, SmartPointer<Query>> reports;
    ApiConnectionValues alpha{"Alpha", "1.1"};
    ApiConnectionValues beta{"Beta", "1.1"};
    wxString error;
    int code = 0;
    EXPECT_FALSE(ApiOps::createReport(json("{\"name\": \"r\", \"stats\": [\"VPIP\"]}"), alpha, reports, error, code));
    EXPECT_EQ(u8(error), "Missing required parameters: name, table_type, stats");
    ASSERT_TRUE(ApiOps::createReport(json("{\"name\": \"Mine\", \"table_type\": \"Cash\", \"stats\": [\"Player\", "
                                          "\"Hands\", \"VPIP\"]}"),
                                     alpha, reports, error, code))
        << u8(error);
    // The key joins the app's name and the report's name. This is why Beta, asking for "Mine"
    // below, finds nothing in the same map.
    EXPECT_EQ(reports.count("_VN4API_Alpha_Mine"), 1u);

    wxJSONValue result;
    // The player is found whatever the case of the name: "HERO" gives Hero's row.
    ASSERT_TRUE(ApiOps::queryReport(json("{\"name\": \"Mine\", \"site\": \"PokerStars\", \"player\": \"HERO\"}"), alpha,
                                    reports, result, error, code))
        << u8(error);
    ASSERT_EQ(result.Size(), 1) << text(result);
    // The report form leads with the column that opens the player.
    ASSERT_EQ(result[0u].Size(), 4) << text(result);
    // Three statistics and the leading column make four cells, so the statistics start at index 1.
    EXPECT_EQ(u8(result[0u][1u].AsString()), "Hero");
    EXPECT_EQ(u8(result[0u][2u].AsString()), "96") << "no details, no tab";
    const std::string vpip = u8(result[0u][3u].AsString());
    // Where a statistic has details, they follow the value after a tab in the same text, here 52
    // out of 96.
    EXPECT_NE(vpip.find("\t52/96"), std::string::npos) << vpip;

    // This request takes the site by name, so "100" is unknown here although other requests use
    // 100 as the id. The first case differs from the successful call in the app that asks.
    const struct
    {
        const char* params;
        ApiConnectionValues* app;
        const char* error;
    } refused[] = {
        {"{\"name\": \"Mine\", \"site\": \"PokerStars\", \"player\": \"Hero\"}", &beta, "Unknown Report: Mine"},
        {"{\"name\": \"Mine\", \"site\": \"100\", \"player\": \"Hero\"}", &alpha, "Unknown Site: 100"},
        {"{\"name\": \"Mine\", \"player\": \"Hero\"}", &alpha, "Missing required paramteres: name, site, player"},
    };
    for (const auto& c : refused)
    {
        EXPECT_FALSE(ApiOps::queryReport(json(c.params), *c.app, reports, result, error, code)) << c.params;
        EXPECT_EQ(code, -32602);
        EXPECT_EQ(u8(error), c.error);
    }

    // A player without hands: no rows, null.
    ASSERT_TRUE(ApiOps::queryReport(json("{\"name\": \"Mine\", \"site\": \"PokerStars\", \"player\": \"nobody\"}"),
                                    alpha, reports, result, error, code))
        << u8(error);
    // The result still held Hero's row from the call above, so null also shows that an empty
    // report clears it.
    EXPECT_TRUE(result.IsNull()) << text(result);
}

TEST_F(CorpusPgApiQueryRequests, OneOffReportsOfPlayersAndHands)
{
    // The request below names no player and falls back on the active one, so this has to be set
    // first.
    Player::inst()->setActivePlayer("Hero", 100);
    Outcome out = run(ApiOps::queryVNSQL, "{\"table_type\": \"cash\", \"stats\": [\"Player\", \"Hands\"]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    ASSERT_EQ(out.result.Size(), 1) << "the active player: " << text(out.result);
    // Cells are objects here with the value under "v", and "Hands" is at index 1 because no
    // leading column is added, unlike in a saved report.
    EXPECT_EQ(u8(out.result[0u][1u]["v"].AsString()), "96");

    out = run(ApiOps::queryVNSQL, "{\"table_type\": \"cash\", \"hand_query\": true, \"stats\": [\"Hand #\", \"Hole "
                                  "Cards\"], \"order_by\": {\"fields\": [\"Hand #\"], \"order\": \"desc\"}}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    // A hand query gives one row per hand, so the count equals the 96 hands that the player query
    // summed into one row.
    ASSERT_EQ(out.result.Size(), 96) << "Hero's cash hands";
    ASSERT_EQ(out.result[0u].Size(), 2) << "without the column that opens the hand: " << text(out.result[0u]);
    const std::string first = u8(out.result[0u][0u]["v"].AsString());
    // The cell has to hold the bare hand number, since it is looked up as hand_no as it stands.
    EXPECT_NE(scalar("SELECT count(*) FROM cash_hand_summary WHERE hand_no = '" + first + "'"), "0") << first;

    out = run(ApiOps::queryVNSQL, "{\"table_type\": \"cash\"}");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(u8(out.error), "Missing required parameters: table_type, stats");
}
