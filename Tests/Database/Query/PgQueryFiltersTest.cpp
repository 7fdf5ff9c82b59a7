/*
 * Checks how filter trees are worked into SQL templates, chiefly by comparing the finished
 * statement character for character and then executing it on a PostgreSQL server. A compact text
 * is parsed into a filter group, its filter names are resolved through an installed lookup
 * service, and Query::applyFilters merges the resulting conditions into the template's FROM and
 * WHERE parts. The table-driven tests pass rows to check(), which compares the text and the cache
 * flag before the server run. Services and hooks outlive a single test, so whatever a test
 * installs has to be put back. Two tests need no server: one calls prvProcess directly, the other
 * feeds in random marker sequences.
 */
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Database/Query/QueryFilterClauses.h"
#include "Database/Query/QueryHooks.h"
#include "PgQueryFixture.h"

namespace
{
// The filter definitions of the tests: (section, name) to template.
const std::map<std::string, std::string>& definitions()
{
    // Placeholders such as {dbl:1} or {int:1} take the filter's first parameter, and a bar outside
    // parentheses separates alternatives for different tables. Limit=3 on a statement with
    // cash_hand_summary gives cash_hand_summary.id_limit = 3; Table=3 on a statement without
    // cash_table_session_summary falls through to cash_limit.id_limit = 3. The expected texts
    // below depend on these templates letter for letter.
    static const std::map<std::string, std::string> table = {
        {"Cash|Stakes", "cash_limit.amt_bb <= {dbl:1}"},
        {"Cash|VPIP", "cash_hand_player_statistics.flg_vpip"},
        {"Cash|Won", "cash_hand_player_statistics.amt_won > {dbl:1}"},
        {"Cash|Limit", "cash_hand_summary.id_limit = {int:1}|cash_limit.id_limit = {int:1}"},
        {"Cash|Table", "cash_table_session_summary.id_limit = {int:1}|cash_limit.id_limit = {int:1}"},
        {"Cash|Name", "(player.player_name || 'x') = E'{str:1}x'|player.id_player = 0"},
        {"Cash|Plain name", "player.player_name = '{1}'"},
        {"Cash|Since", "cash_hand_summary.date_played >= {date:1}"},
        {"Cash|Hero", "cash_hand_player_statistics.id_player = {active player}"},
        {"Cash|Ignored", "cash_hand_summary.id_hand NOT IN (SELECTIGNORE id_hand FROM cash_hand_player_statistics "
                         "WHERE cash_hand_player_statistics.flg_vpip)"},
        {"Cash|Nested", "cash_hand_summary.id_hand IN (SELECT cash_hand_summary.id_hand FROM cash_hand_summary "
                        "WHERE cash_hand_player_statistics.flg_vpip)"},
        {"Cash|Raw", "{RAWSTART}cash_hand_summary.hand_no{RAWEND} <> 'AND x'"},
        {"Cash|Cached", "cash_hand_player_statistics.flg_vpip|cash_cache.cnt_hands > 0"},
        {"Cash|_RestrictLimitHoldem", "cash_limit.amt_bb <= {dbl:1}"},
        {"Tournament|Buy-in", "tourney_summary.amt_buyin >= {dbl:1}"},
        {"Tournament|Place", "tourney_results.val_finish <= {int:1}"},
        {"Tournament|VPIP", "tourney_hand_player_statistics.flg_vpip"},
        {"Tournament|Game Details - Dates - Last X Tournaments", "1=1"},
    };
    return table;
}

// The lookup handed to QueryFilter while a ScopedDefinitions object lives; it joins section and
// name with a bar to form the table key, so the same name can mean different things for cash and
// tournaments.
wxString definitionOf(const wxString& section, const wxString& name)
{
    const auto found = definitions().find(utf8(section + "|" + name));
    if (found != definitions().end())
        return wxString::FromUTF8(found->second);
    // A name such as @limit_results_to[100] has no row in the table and serves as its own
    // expression; any other unknown name yields an empty string.
    return name.StartsWith("@") ? name : wxString();
}

// Installs the definitions for the life of the object.
class ScopedDefinitions
{
public:
    ScopedDefinitions()
    {
        QueryFilter::Services services;
        services.getFilterExpr = definitionOf;
        // setServices hands back what was installed before. Keeping it lets the destructor undo
        // the change, so nested scopes unwind correctly as long as they end in reverse order.
        m_previous = QueryFilter::setServices(services);
    }
    ~ScopedDefinitions() { QueryFilter::setServices(m_previous); }

private:
    QueryFilter::Services m_previous;
};

// A filter tree written compactly: entries "name=param~param" joined by ","; a group
// "AND(...)", "OR(...)" or "NOT(...)"; the root is an AND group.
QueryFilter::group parseGroup(const std::string& text, size_t& pos, int32_t type)
{
    QueryFilter::group group;
    group.type = type;
    // Stops on a closing bracket without consuming it; the caller that opened the group steps over
    // it.
    while (pos < text.size() && text[pos] != ')')
    {
        if (text[pos] == ',')
        {
            ++pos;
            continue;
        }
        // The keyword counts only with its opening bracket, so a filter name may begin with the
        // letters AND or OR. The numbers are the group types. NOT(AND(Won=5)) recurses twice: a
        // type 2 group holding a type 0 group holding the filter Won with the parameter 5.
        for (const auto& kind : {std::make_pair("AND(", 0), std::make_pair("OR(", 1), std::make_pair("NOT(", 2)})
        {
            if (text.compare(pos, strlen(kind.first), kind.first) == 0)
            {
                pos += strlen(kind.first);
                group.groups.add(parseGroup(text, pos, kind.second));
                // The recursive call left pos on the group's closing bracket. Without this step
                // the enclosing loop would take that bracket for its own end and lose the entries
                // that follow.
                ++pos;
                // A plain continue would only advance the loop over the keywords; the jump also
                // skips the block that reads a single filter.
                goto next;
            }
        }
        {
            // A comma or closing bracket ends the entry wherever it stands, so a parameter written
            // in this notation can contain neither.
            const size_t end = text.find_first_of(",)", pos);
            const std::string entry = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? text.size() : end;
            QueryFilter::info info;
            // Only the first equals sign separates name and parameters: "Limit=1 OR 1=1" gives the
            // name Limit and the parameter "1 OR 1=1". Without one, substr(0, npos) takes the
            // whole entry as the name and no parameters are added.
            const size_t eq = entry.find('=');
            info.name = wxString::FromUTF8(entry.substr(0, eq));
            if (eq != std::string::npos)
                for (const wxString& param : wxTokenize(wxString::FromUTF8(entry.substr(eq + 1)), "~", true))
                    info.params.add(param);
            group.filters.add(info);
        }
    next:;
    }
    return group;
}

// The section goes on the root group only; nested groups are left without one.
QueryFilter filterOf(const std::string& text, const char* section = "Cash")
{
    size_t pos = 0;
    QueryFilter::group root = parseGroup(text, pos, QueryFilter::GROUP_AND);
    root.section = section;
    return QueryFilter(root);
}

// Each optional item sits between a pair of equal markers together with its comma, so dropping it
// leaves a valid list. With both dropped, the spaces outside the markers remain, which is why the
// expected texts read "cash_hand_summary,   player" with three spaces.
const char* const kCashFrom =
    "FROM cash_hand_summary, {FILTERREQ:cash_hand_player_statistics}cash_hand_player_statistics,"
    "{FILTERREQ:cash_hand_player_statistics} {FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit} player ";
// The join conditions carry the same marker names as their FROM items, so a table and its join
// condition stay or go together. A table kept without its condition would give a cross product,
// and a condition without its table an SQL error.
const char* const kCashWhere =
    "WHERE player.id_player >= 0 {FILTERREQ:cash_hand_player_statistics}AND cash_hand_player_statistics.id_hand = "
    "cash_hand_summary.id_hand {FILTERREQ:cash_hand_player_statistics}{FILTERREQ:cash_limit}AND cash_limit.id_limit "
    "= cash_hand_summary.id_limit {FILTERREQ:cash_limit}";

// The FROM part ends in a space, so the WHERE keyword can follow directly; extraWhere lands after
// the last marker and must bring its own AND.
wxString cashTemplate(const char* extraWhere = "")
{
    return wxString("SELECT count(*) AS n ") + kCashFrom + kCashWhere + extraWhere;
}

// One row of a table-driven test: a template, the filters to apply and the exact outcome. The
// filter text is in the notation of parseGroup.
struct Case
{
    const char* name;
    wxString sql;
    // Empty when the case offers no cache statement.
    wxString cacheSql;
    std::string filter;
    const char* section;
    // The value the cache flag has going in; expectCache is the value it must have after the call.
    bool allowCache;
    const char* expected;
    bool expectCache;
};
} // namespace

// Gives every test a loaded schema and the filter definitions, and ties the text comparison to a
// real execution, so an expected text that PostgreSQL would reject cannot pass.
class PgQueryFilters : public PgQueryFixture
{
protected:
    void SetUp() override
    {
        PgQueryFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the schema is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadShippedSchema();
        // The cache tables are made by the statistics cache; these stand for them here.
        exec("CREATE TABLE cash_cache (id_player integer, cnt_hands integer)");
        exec("CREATE TABLE tourney_cache (id_player integer, cnt_hands integer)");
    }

    // Runs the filtered statement on the server, with the run's own placeholders filled.
    void runs(const wxString& statement)
    {
        // Statements may still hold {1} and {2} for the player's name and site, which would not
        // work as a site number on the server. The values only have to be well formed; no such
        // player needs to exist.
        wxString sql = wxReplace(statement, "{1}", "hero");
        sql = wxReplace(sql, "{2}", "1");
        wxString error;
        SmartPointer<Connection> c = connection();
        // Leaves runs() only. The calling test carries on with its next case and its clean-up.
        ASSERT_TRUE(c);
        // Success is the whole check: tables, columns and syntax must be accepted, while the rows
        // returned are not looked at.
        EXPECT_TRUE(c->execute(sql, error, nullptr)) << utf8(error) << "\n" << utf8(sql);
    }

    void check(const Case& c)
    {
        SCOPED_TRACE(c.name);
        // A copy, because applyFilters takes the flag by reference and clears it when the main
        // statement is used instead of the cache one.
        bool useCache = c.allowCache;
        // The section is compared as a std::string, since comparing two char pointers would
        // compare addresses. Any section other than "Cash" is run as a tournament player
        // statement.
        const wxString statement = Query::applyFilters(c.sql, c.cacheSql, useCache, filterOf(c.filter, c.section),
                                                       false, true, Array<wxString>(), c.section == std::string("Cash")
                                                                                         ? "Cash Player"
                                                                                         : "Tournament Player",
                                                       wxString());
        // Spacing counts too. A change that only moves blanks in the assembled statement fails
        // here even though the SQL means the same.
        EXPECT_EQ(utf8(statement), c.expected);
        EXPECT_EQ(useCache, c.expectCache);
        runs(statement);
    }

    // Constructed with the fixture, hence before SetUp, and destroyed after TearDown, so the
    // definitions are in place for the whole test.
    ScopedDefinitions m_definitions;
};

// Covers the choice of optional tables, the quoting of parameters and the refusal of malformed
// ones.
TEST_F(PgQueryFilters, TemplatesAndFiltersGiveTheStatementsThatRun)
{
    // Stakes=2.5 names cash_limit, so that item and its join condition survive, while the
    // statistics item goes. SELECTIGNORE keeps the statistics table out of this decision, whereas
    // the Nested filter names it in a sub-select's WHERE and so pulls it into the outer FROM. A
    // parameter of the wrong type removes its filter altogether: the statement then equals the one
    // built with no filter.
    const Case cases[] = {
        {"no filter: optional sections go, the terms are joined again", cashTemplate(), "", "", "Cash", false,
         "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0 ", false},
        {"an empty WHERE clause becomes 1=1", "SELECT count(*) AS n FROM player WHERE ", "", "", "Cash", false, "SELECT count(*) AS n FROM player WHERE  1=1 ", false},
        {"a filter on an optional item keeps the item", cashTemplate(), "", "Stakes=2.5", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,  cash_limit, player WHERE  player.id_player >= 0  AND cash_limit.id_limit = cash_hand_summary.id_limit  AND ((cash_limit.amt_bb <= 2.5)) ", false},
        {"a filter on another optional item", cashTemplate(), "", "VPIP", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, cash_hand_player_statistics,  player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand  AND ((cash_hand_player_statistics.flg_vpip)) ", false},
        {"the strict pass takes a table that is always there", cashTemplate(), "", "Limit=3", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0  AND ((cash_hand_summary.id_limit = 3)) ", false},
        {"the relaxed pass takes an optional item", cashTemplate(), "", "Table=3", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,  cash_limit, player WHERE  player.id_player >= 0  AND cash_limit.id_limit = cash_hand_summary.id_limit  AND ((cash_limit.id_limit = 3)) ", false},
        {"a bar inside parentheses does not split", cashTemplate(), "", "Name=it's", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0  AND (((player.player_name || 'x') = E'it\\'sx')) ", false},
        {"a plain literal doubles the quote", cashTemplate(), "", "Plain name=o'neil", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0  AND ((player.player_name = 'o''neil')) ", false},
        {"an OR group and a NOT group", cashTemplate(), "", "OR(VPIP,Stakes=2),NOT(AND(Won=5))", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, cash_hand_player_statistics, cash_limit, player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand  AND cash_limit.id_limit = cash_hand_summary.id_limit  AND (((cash_hand_player_statistics.flg_vpip)OR (cash_limit.amt_bb <= 2))AND ((NOT ((cash_hand_player_statistics.amt_won > 5))))) ", false},
        {"SELECTIGNORE hides its tables", cashTemplate(), "", "Ignored", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0  AND ((cash_hand_summary.id_hand NOT IN (SELECT id_hand FROM cash_hand_player_statistics WHERE cash_hand_player_statistics.flg_vpip))) ", false},
        {"a sub-select's tables count after its WHERE", cashTemplate(), "", "Nested", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, cash_hand_player_statistics,  player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand  AND ((cash_hand_summary.id_hand IN (SELECT cash_hand_summary.id_hand FROM cash_hand_summary WHERE cash_hand_player_statistics.flg_vpip))) ", false},
        {"raw text is set aside", cashTemplate(), "", "Raw", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0  AND ((cash_hand_summary.hand_no <> 'AND x')) ", false},
        {"a date literal", cashTemplate(), "", "Since='2026-01-01 00:00'", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0  AND ((cash_hand_summary.date_played >= '2026-01-01 00:00')) ", false},
        {"an integer that is not one is refused", cashTemplate(), "", "Limit=1 OR 1=1", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0 ", false},
        {"a number that is not one is refused", cashTemplate(), "", "Stakes=1; DROP TABLE player", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0 ", false},
        {"a date that is not one is refused", cashTemplate(), "", "Since=now()", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,   player WHERE  player.id_player >= 0 ", false},
    };
    // The checks in check() do not end the test, so one run reports every failing case.
    for (const Case& c : cases)
        check(c);
}

TEST_F(PgQueryFilters, MarkersSectionsAndTheCacheStatement)
{
    // Filters go only into the part between {FILTERBEG} and {FILTEREND}; the outer count stays as
    // written.
    const wxString section = "SELECT count(*) AS n FROM ({FILTERBEG}SELECT cash_hand_summary.id_hand FROM cash_hand_summary, "
                             "cash_hand_player_statistics, player WHERE player.id_player >= 0 AND "
                             "cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand{FILTEREND}) s";
    // Reads only cash_cache, so it can serve only filters that have an alternative on that table.
    // The marked id_player term is absent from the expected text although the filter uses
    // cash_cache, which is a plain FROM item here.
    const wxString cache = "SELECT count(*) AS n FROM ({FILTERBEG}SELECT cash_cache.id_player FROM cash_cache WHERE "
                           "cash_cache.cnt_hands >= 0 {FILTERREQ:cash_cache}AND cash_cache.id_player > 0 "
                           "{FILTERREQ:cash_cache}{FILTEREND}) s";
    // The cache statement needs both the caller's permission and filters that fit it. Cached has a
    // second alternative on cash_cache and qualifies; VPIP has none, so the flag comes back false.
    // The lower-case case is told by its spacing: terms split at AND are rejoined with an extra
    // blank, and "and" keeps its single one. Placeholders such as {COMMA} and {safeFROM} shield a
    // comma or keyword from the splitting and turn into plain text at the end.
    const Case cases[] = {
        {"{COMMA} is no item separator", "SELECT count(*) AS n FROM cash_hand_summary, generate_series(1{COMMA}2) g, player WHERE player.id_player >= 0", "", "Limit=3", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, generate_series(1,2) g, player WHERE  player.id_player >= 0 AND ((cash_hand_summary.id_limit = 3)) ", false},
        {"a sub-select item is not taken apart", "SELECT count(*) AS n FROM cash_hand_summary, {IGNOREJOIN}(SELECT id_hand {safeFROM} cash_hand_player_statistics {safeWHERE} flg_vpip) sub, player WHERE sub.id_hand = cash_hand_summary.id_hand", "", "Limit=3", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, (SELECT id_hand FROM cash_hand_player_statistics WHERE flg_vpip) sub, player WHERE  sub.id_hand = cash_hand_summary.id_hand AND ((cash_hand_summary.id_limit = 3)) ", false},
        {"a grouped sub-select keeps its keywords", "SELECT n FROM (SELECT count(*) AS n {safeFROM} player {safeGROUPBY} id_site) s WHERE n >= 0", "", "", "Cash", false, "SELECT n FROM (SELECT count(*) AS n FROM player GROUP BY id_site) s WHERE  n >= 0 ", false},
        {"FILTERDEF markers go", "SELECT count(*) AS n FROM cash_hand_summary, player WHERE player.id_player >= 0 AND {FILTERDEF:cash_hand_summary}cash_hand_summary.id_site > 0{FILTERDEF}", "", "", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, player WHERE  player.id_player >= 0  AND cash_hand_summary.id_site > 0 ", false},
        {"a lower-case and stays one term", "SELECT count(*) AS n FROM player WHERE player.id_player >= 0 and player.id_site >= 0", "", "", "Cash", false, "SELECT count(*) AS n FROM player WHERE  player.id_player >= 0 and player.id_site >= 0 ", false},
        {"a section with a cache-compatible filter gives the cache statement", section, cache, "Cached", "Cash", true, "SELECT count(*) AS n FROM (SELECT cash_cache.id_player FROM cash_cache WHERE  cash_cache.cnt_hands >= 0  AND ((cash_cache.cnt_hands > 0)) ) s", true},
        {"an incompatible filter keeps the main statement", section, cache, "VPIP", "Cash", true, "SELECT count(*) AS n FROM (SELECT cash_hand_summary.id_hand FROM cash_hand_summary, cash_hand_player_statistics, player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand AND ((cash_hand_player_statistics.flg_vpip)) ) s", false},
        {"without the permission the main statement", section, cache, "Cached", "Cash", false, "SELECT count(*) AS n FROM (SELECT cash_hand_summary.id_hand FROM cash_hand_summary, cash_hand_player_statistics, player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand AND ((cash_hand_player_statistics.flg_vpip)) ) s", false},
        {"labelled sections take only their filters",
         "SELECT ({FILTERBEG{NAME:Stakes*}}SELECT count(*) FROM cash_limit WHERE cash_limit.id_limit >= 0{FILTEREND{NAME:Stakes*}}) AS a, "
         "({FILTERBEG{NAME:VPIP*}}SELECT count(*) FROM cash_hand_player_statistics WHERE cash_hand_player_statistics.id_hand >= 0{FILTEREND{NAME:VPIP*}}) AS n",
         "", "Stakes=2,VPIP", "Cash", false, "SELECT (SELECT count(*) FROM cash_limit WHERE  cash_limit.id_limit >= 0 AND ((cash_limit.amt_bb <= 2)) ) AS a, (SELECT count(*) FROM cash_hand_player_statistics WHERE  cash_hand_player_statistics.id_hand >= 0 AND ((cash_hand_player_statistics.flg_vpip)) ) AS n", false},
    };
    for (const Case& c : cases)
        check(c);
}

// A labelled section opened inside another must be named in the log, and the outer marker must
// still be there. The result keeps markers, so it is compared as text and not sent to the server.
TEST_F(PgQueryFilters, ANestedLabelledSectionIsReportedAndLeftAlone)
{
    bool useCache = false;
    const wxString nested = "SELECT 1 {FILTERBEG{NAME:A}} x {FILTERBEG{NAME:B}} y {FILTEREND{NAME:B}} z {FILTEREND{NAME:A}}";
    const wxString out = Query::applyFilters(nested, wxString(), useCache, filterOf("Stakes=2"), false, false,
                                             Array<wxString>(), "Cash Player", wxString());
    EXPECT_TRUE(logged("Query - Error", "Labeled Filter mismatch {B}"));
    EXPECT_TRUE(out.Contains("{FILTERBEG{NAME:A}}")) << utf8(out);
}

TEST_F(PgQueryFilters, TheImportOptionsStakeCapsRestrictCashStatementsOnly)
{
    // Caps differ by betting type so the expected text shows which was used: 2.00 is the value for
    // noLimit false, and 4.0 appears nowhere. Other games answer -1.0, and no term results from
    // them.
    const QueryHooks::StakeCapFn previous = QueryHooks::setStakeCap(
        [](const wxString& game, bool noLimit) { return game == "Holdem" ? (noLimit ? 4.0 : 2.0) : -1.0; });
    // Both rows have an empty filter, so any condition added comes from the hook. It also keeps
    // the optional cash_limit item, just as a user's Stakes filter would.
    const Case cases[] = {
        {"a cash statement gains the restriction", cashTemplate(), "", "", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary,  cash_limit, player WHERE  player.id_player >= 0  AND cash_limit.id_limit = cash_hand_summary.id_limit  AND ((cash_limit.amt_bb <= 2.00)) ", false},
        {"a tournament statement never does", "SELECT count(*) AS n FROM tourney_summary WHERE tourney_summary.id_site >= 0", "", "", "Tournament", false, "SELECT count(*) AS n FROM tourney_summary WHERE  tourney_summary.id_site >= 0 ", false},
    };
    for (const Case& c : cases)
        check(c);
    // Reached even after a failed case, since check() does not leave the test; otherwise later
    // tests would inherit the caps.
    QueryHooks::setStakeCap(previous);
}

TEST_F(PgQueryFilters, TheActivePlayerIsPutInEscapedOrReportedMissing)
{
    // The name has a capital and an apostrophe on purpose. It must arrive lower-cased and escaped,
    // as o\'brien inside an E'' literal, because the search column is compared with exactly that
    // text.
    const QueryHooks::ActivePlayerFn previous = QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
        name = "O'Brien";
        siteId = 3;
        return true;
    });
    const Case withPlayer[] = {
        {"the active player's id", cashTemplate(), "", "Hero", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, cash_hand_player_statistics,  player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand  AND ((cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'o\\'brien' AND id_site='3'))) ", false},
    };
    check(withPlayer[0]);
    // A default-constructed function takes the hook away. The statement then keeps {1} and {2},
    // which runs() fills before executing, and the lack of a player must be logged.
    QueryHooks::setActivePlayer(QueryHooks::ActivePlayerFn());
    const Case withoutPlayer[] = {
        {"no active player", cashTemplate(), "", "Hero", "Cash", false, "SELECT count(*) AS n FROM cash_hand_summary, cash_hand_player_statistics,  player WHERE  player.id_player >= 0  AND cash_hand_player_statistics.id_hand = cash_hand_summary.id_hand  AND ((cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}' AND id_site='{2}'))) ", false},
    };
    check(withoutPlayer[0]);
    EXPECT_TRUE(logged("Query (ERROR)", "There is no active player"));
    QueryHooks::setActivePlayer(previous);
}

TEST_F(PgQueryFilters, TheLastHandsAndTheLastTournamentsShapeTheStatement)
{
    // The sub-select on player_name_search is what ties this statement to one player; the limited
    // hand list in the first case repeats it, so the hands counted are that player's own.
    const wxString hands =
        "SELECT count(*) AS n FROM cash_hand_player_statistics, cash_limit, player WHERE "
        "(cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}' AND "
        "id_site={2})) AND player.id_player = cash_hand_player_statistics.id_player AND cash_limit.id_limit = "
        "cash_hand_player_statistics.id_limit";
    // The tournament counterpart, with the player condition written as IN and the site number
    // quoted.
    const wxString tournaments =
        "SELECT count(*) AS n FROM tourney_hand_player_statistics, tourney_summary WHERE "
        "tourney_hand_player_statistics.id_player IN ((SELECT id_player FROM player WHERE player_name_search=E'{1}' "
        "AND id_site='{2}')) AND tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney";
    // A limit must count only hands that pass the filters, so VPIP moves inside the id_hand IN
    // (... LIMIT 100) sub-select; outside it, the result would be those among the last 100 hands.
    // Stakes=2 is on cash_limit, which that sub-select does not read, so the limit is dropped and
    // the filter stays. For tournaments Buy-in moves inside and is rewritten from tourney_summary
    // to the alias ts. The count "5 desc" is refused, and Buy-in then stays outside under its full
    // table name.
    const Case cases[] = {
        {"the last 100 hands that pass the hand filters", hands, "", "@limit_results_to[100],VPIP", "Cash", false, "SELECT count(*) AS n FROM cash_hand_player_statistics, cash_limit, player WHERE  (cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}'  AND id_site={2}))  AND player.id_player = cash_hand_player_statistics.id_player  AND cash_limit.id_limit = cash_hand_player_statistics.id_limit AND ((cash_hand_player_statistics.id_hand IN (SELECT id_hand FROM cash_hand_player_statistics WHERE (cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}'  AND id_site={2})) AND (cash_hand_player_statistics.flg_vpip)  ORDER BY (timezone('UTC',  cash_hand_player_statistics.date_played  + INTERVAL '0 HOURS')) desc LIMIT 100))) ", false},
        {"with another filter the limit gives way", hands, "", "@limit_results_to[100],Stakes=2", "Cash", false, "SELECT count(*) AS n FROM cash_hand_player_statistics, cash_limit, player WHERE  (cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}'  AND id_site={2}))  AND player.id_player = cash_hand_player_statistics.id_player  AND cash_limit.id_limit = cash_hand_player_statistics.id_limit AND ((cash_limit.amt_bb <= 2)) ", false},
        {"without the player's sub-select the hand conditions move into a clause of their own",
         "SELECT count(*) AS n FROM cash_hand_player_statistics WHERE cash_hand_player_statistics.id_hand >= 0 AND "
         "{FILTERDEF:cash_hand_player_statistics}AND cash_hand_player_statistics.flg_vpip{FILTERDEF}",
         "", "@limit_results_to[10],VPIP", "Cash", false, "SELECT count(*) AS n FROM cash_hand_player_statistics WHERE  cash_hand_player_statistics.id_hand >= 0  AND (cash_hand_player_statistics.flg_vpip) AND ((cash_hand_player_statistics.flg_vpip)) ", false},
        {"a count that is not a whole number never reaches the statement", hands, "", "@limit_results_to[1) OR (1=1],VPIP", "Cash", false, "SELECT count(*) AS n FROM cash_hand_player_statistics, cash_limit, player WHERE  (cash_hand_player_statistics.id_player = (SELECT id_player FROM player WHERE player_name_search=E'{1}'  AND id_site={2}))  AND player.id_player = cash_hand_player_statistics.id_player  AND cash_limit.id_limit = cash_hand_player_statistics.id_limit ", false},
        {"the last 5 tournaments that pass the filters", tournaments, "",
         "Game Details - Dates - Last X Tournaments=5,Buy-in=1,VPIP", "Tournament", false, "SELECT count(*) AS n FROM tourney_hand_player_statistics, tourney_summary WHERE  tourney_hand_player_statistics.id_player IN ((SELECT id_player FROM player WHERE player_name_search=E'{1}' AND id_site='{2}'))  AND tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney AND ((tourney_hand_player_statistics.id_tourney IN (SELECT ts.id_tourney FROM tourney_summary ts, tourney_results tr WHERE ts.id_tourney = tr.id_tourney AND tr.id_player IN ((SELECT id_player FROM player WHERE player_name_search=E'{1}' AND id_site='{2}'))  AND (ts.amt_buyin >= 1) AND (tourney_hand_player_statistics.flg_vpip) ORDER BY (timezone('UTC',  ts.date_start  + INTERVAL '0 HOURS')) desc LIMIT 5))) ", false},
        {"a tournament count that is not a whole number", tournaments, "",
         "Game Details - Dates - Last X Tournaments=5 desc,Buy-in=1", "Tournament", false, "SELECT count(*) AS n FROM tourney_hand_player_statistics, tourney_summary WHERE  tourney_hand_player_statistics.id_player IN ((SELECT id_player FROM player WHERE player_name_search=E'{1}' AND id_site='{2}'))  AND tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney AND ((tourney_summary.amt_buyin >= 1)) ", false},
    };
    for (const Case& c : cases)
        check(c);
    // Belongs to the case that pairs the limit with Stakes=2: giving up a limit changes the
    // result, so it has to leave a trace.
    EXPECT_TRUE(logged("Query", "Hand limit gives way to the filters on other tables: @limit_results_to[100]"));
}

TEST(QueryFilterClauses, TablesReadAndTheirFromItems)
{
    Array<wxString> items;
    for (const char* item : {"cash_hand_summary", "{FILTERREQ:lookup_actions_p}lookup_actions_p{FILTERREQ:lookup_actions_p}",
                             "cash_table_session_summary ctss"})
        items.add(item);
    // Tables and columns are parallel arrays: entry 0 of each makes the pair lookup_actions_p and
    // action, which comes back joined by a dot.
    Array<wxString> tables;
    Array<wxString> columns;
    tables.add("lookup_actions_p");
    columns.add("action");
    Array<wxString> markers;
    const Array<wxString> fitted = prvProcess(items, tables, columns, markers);
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(fitted.getCount(), 1);
    EXPECT_EQ(utf8(fitted[0]), "lookup_actions_p.action");
    ASSERT_EQ(markers.getCount(), 3) << "the action lookup also needs both hand-statistics tables";
    EXPECT_EQ(utf8(markers[0]), "{FILTERREQ:lookup_actions_p}");
    EXPECT_EQ(utf8(markers[1]), "{FILTERREQ:cash_hand_player_statistics}");
    EXPECT_EQ(utf8(markers[2]), "{FILTERREQ:tourney_hand_player_statistics}");

    // An item with an alias is known by its alias.
    tables[0] = "cash_table_session_summary";
    // In PostgreSQL an alias hides the table's own name for the rest of the query, so a condition
    // written with the full name would be an error. A count of zero means no fit.
    EXPECT_EQ(prvProcess(items, tables, columns, markers).getCount(), 0);
    tables[0] = "ctss";
    EXPECT_EQ(prvProcess(items, tables, columns, markers).getCount(), 1);
}

// Passes when every call returns. Unclosed markers are the danger for code that loops until no
// marker is left, so the pieces include openings without ends.
TEST(QueryFilterApplication, UnclosedMarkersInRandomTemplatesStillEnd)
{
    // No fixture here, so the definitions have to be installed by the test itself.
    ScopedDefinitions definitions;
    const wxString previousApp = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    const char* const pieces[] = {"{FILTERBEG}", "{FILTEREND}", "{FILTERBEG{NAME:A}}", "{FILTEREND{NAME:A}}",
                                  "{FILTERBEG{NAME:", "{FILTEREND{NAME:", "{FILTERREQ:", "{FILTERREQ:cash_limit}",
                                  "}", "}}", "{FILTERDEF:", "{FILTERDEF}", "{IGNOREJOIN}", "{COMMA}", "{safe",
                                  "{safeFROM}", "{RAWKEY:0}", " JOIN ", " LEFT ", " ON ", " USING ", ",{FILTERREQ",
                                  " FROM ", "from ", " WHERE ", "where ", " AND ", "group by", "order by", ",", "(",
                                  ")", "cash_limit.amt_bb", "x"};
    // The fixed seed repeats the same templates on every run with a given standard library; the
    // distributions may map the numbers differently in another one.
    std::mt19937 random(1234);
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, sizeof(pieces) / sizeof(pieces[0]) - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int round = 0; round < 300; ++round)
    {
        wxString sql;
        const int n = length(random);
        for (int i = 0; i < n; ++i)
            sql += pieces[pick(random)];
        bool useCache = round % 2 == 0;
        // The cache statement is offered every third round and the flag is set every second, so
        // each combination of the two occurs; both hold in rounds 0, 6, 12 and so on.
        const wxString cacheSql = round % 3 == 0 ? sql : wxString();
        SCOPED_TRACE(utf8(sql));
        // The result is dropped on purpose. The filter mixes a plain entry, a limit and nested
        // groups so that these paths all meet the broken markers.
        Query::applyFilters(sql, cacheSql, useCache, filterOf("Stakes=2,@limit_results_to[5],OR(Limit=1,NOT(VPIP))"),
                            round % 5 == 0, false, Array<wxString>(), "Cash Player", wxString());
    }
    Options::setAppDirectory(previousApp);
}

// Pins where the WHERE clause is taken to end when the template has no section markers.
TEST_F(PgQueryFilters, AssembledStatementsEndTheirWhereClauseAtTheFirstClosingBracket)
{
    const wxString sql = "SELECT count(*) AS n FROM cash_limit WHERE cash_limit.id_limit IN (SELECT id_limit FROM "
                         "cash_hand_summary WHERE cash_hand_summary.id_site >= 0) AND cash_limit.id_limit >= 0";
    const wxString out = Query::applyFiltersToQuery(sql, filterOf("Stakes=2"), "Cash Player");
    // The condition lands inside the sub-select, whose own FROM has no cash_limit. PostgreSQL
    // resolves the name to the outer query's row, so the statement still runs.
    EXPECT_EQ(utf8(out), "SELECT count(*) AS n FROM cash_limit WHERE  cash_limit.id_limit IN (SELECT id_limit FROM "
                         "cash_hand_summary WHERE cash_hand_summary.id_site >= 0 AND ((cash_limit.amt_bb <= 2)) ) AND "
                         "cash_limit.id_limit >= 0");
    runs(out);
}

// The hand lists' FROM item: a plain join followed by an optional one. Every joined table
// and the table they hang on stay known, so a filter on the base table fits; a filter on
// a table the statement lacks is left out and said in the log.
TEST_F(PgQueryFilters, JoinedItemsKeepTheirTablesAndADroppedFilterIsLogged)
{
    const wxString sql =
        "SELECT count(*) AS n FROM cash_hand_player_statistics LEFT OUTER JOIN lookup_hole_cards ON "
        "cash_hand_player_statistics.id_holecard=lookup_hole_cards.id_holecard AND "
        "cash_hand_player_statistics.id_gametype=lookup_hole_cards.id_gametype "
        "{FILTERREQ:cash_hand_player_combinations}LEFT OUTER JOIN cash_hand_player_combinations ON "
        "cash_hand_player_statistics.id_hand = cash_hand_player_combinations.id_hand AND "
        "cash_hand_player_statistics.id_player = cash_hand_player_combinations.id_player"
        "{FILTERREQ:cash_hand_player_combinations}, cash_hand_summary WHERE cash_hand_summary.id_hand = "
        "cash_hand_player_statistics.id_hand";
    // An empty contains means there is no condition to look for; dropped says whether the log must
    // report the filter.
    struct JoinCase
    {
        const char* filter;
        const char* contains;
        bool dropped;
    } cases[] = {
        {"VPIP", "AND ((cash_hand_player_statistics.flg_vpip))", false},
        {"Won=3", "AND ((cash_hand_player_statistics.amt_won > 3))", false},
        {"Limit=4", "AND ((cash_hand_summary.id_limit = 4))", false},
        {"Stakes=2", "", true},
    };
    for (const JoinCase& c : cases)
    {
        SCOPED_TRACE(c.filter);
        bool useCache = false;
        const wxString out = Query::applyFilters(sql, wxString(), useCache, filterOf(c.filter), false, false,
                                                 Array<wxString>(), "Cash Player", wxString());
        EXPECT_TRUE(out.Contains(" LEFT OUTER JOIN lookup_hole_cards ON ")) << utf8(out);
        // No filter here names the combinations table, so the optional join goes together with its
        // markers, while the unmarked join before it stays.
        EXPECT_FALSE(out.Contains("cash_hand_player_combinations")) << utf8(out);
        if (*c.contains)
        {
            EXPECT_TRUE(out.Contains(c.contains)) << utf8(out);
        }
        // The log gives the name without parameters: "Stakes=2" becomes "Stakes". For "VPIP" find
        // returns npos and the whole text is kept.
        const std::string name = std::string(c.filter).substr(0, std::string(c.filter).find('='));
        // Compares in both directions, so a filter that was applied must not be reported as
        // dropped. The table is fixed in the message because only Stakes needs cash_limit.
        EXPECT_EQ(logged("Query", "Filter dropped, the statement has no cash_limit: " + name), c.dropped);
        runs(out);
    }
}
