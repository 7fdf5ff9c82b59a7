// Statements from a section's columns: golden texts over the small catalogue, one for
// each way the statement builder shapes its text.
#include <functional>

#include "Database/LogCapture.h"
#include "Database/Stats/StatSqlFixture.h"

using namespace StatSqlSupport;

namespace
{
using Override = StatManager::st_override;

// Keeps the pairs in the order given and doesn't merge duplicates, which one golden row needs
// because it passes "minhands" twice. The first text of a pair is the override's name and the
// second its value. Store the result in a named variable before handing it to sql(): the long form
// of sql() takes its overrides by non-const reference, and a temporary can't bind to that.
Array<Override> overrides(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Array<Override> out;
    for (const auto& pair : pairs)
        out.add(Override{pair.first, pair.second});
    return out;
}

// Tabs and line ends shown, so a failing golden text reads line by line.
std::string shown(const wxString& text)
{
    // The result only appears in failure messages and is never compared, so its form can change
    // without touching a golden text.
    std::string out;
    // The string that u() returns is a temporary, but the range-based for keeps it alive until the
    // loop ends. A line end becomes the two visible characters \n followed by a real line break,
    // so "FROM\tplayer\n" prints as one line reading FROM\tplayer\n. Other bytes pass through one
    // at a time, which leaves multi-byte UTF-8 characters intact.
    for (const char c : u(text))
        out += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
    return out;
}
} // namespace

// Compares whole statements, so a changed space, table order or marker fails a row. In the golden
// texts a part between two equal {FILTERREQ:name} markers is an optional table or condition. Such
// a table carries its comma inside the markers and such a condition its leading AND, so the part
// can be taken out whole without leaving a stray comma or AND. A table that the columns themselves
// read stands without markers: cnt_f_bet_actions reads lookup_actions_f, so that one is plain
// while the r, t and p tables stay optional.
TEST_F(StatSqlCatalogue, GoldenStatements)
{
    // One case of the table: a name for the failure message, the call that builds the statement
    // and the exact text it must give. A new case needs no other code, as the loop at the end
    // handles the rows alike.
    struct Row
    {
        const char* label;
        // Held as a function so that the statement is built inside the loop, when the row's label
        // is already on the trace, and not while the table is being filled. It also lets one-line
        // calls and longer bodies with local lists sit in the same array. The lambdas capture by
        // reference, which is fine because they run before the test body returns.
        std::function<wxString()> build;
        // Adjacent literals are joined with nothing between them, so a line end of the statement
        // has to be written as \n inside the literal. Placeholders such as {live_table_id} and
        // {safeFROM} stay in the text, because sql() returns what buildQuerySQL() gives and these
        // tests don't pass it through runnable().
        const char* expected;
    };
    // The last argument of the short sql() calls is cacheable, and it changes the expected text.
    // The rows that pass false have no {FILTERBEG}...{FILTEREND} pair and no names after their
    // select items. The rows that pass true name the items, as in as "cnt_hands", and have the
    // pair unless the statement is sorted or has a HAVING part. The per-tournament row is sorted
    // and still has the pair, because there the pair sits in the inner query and the sort comes
    // after the outer one.
    const Row rows[] = {
        {"an empty column list",
         [&] { return sql("Cash Hand", {}, {}, "", false, true); },
         "SELECT {FILTERBEG}\n"
         "WHERE 1=1{FILTEREND}"},
        {"no join and no filter",
         [&] { return sql("Cash Hand", {"amt_pot"}); },
         "SELECT (cash_hand_summary.amt_pot)\n"
         "FROM\tcash_hand_summary\n"
         "WHERE 1=1"},
        {"live_cash_player. does not reference player",
         [&] { return sql("Cash Player", {"count(live_cash_player.id_player) + count(distinct player.id_player)"}); },
         "SELECT (count(live_cash_player.id_player) + count(distinct player.id_player))\n"
         "FROM\tlive_cash_player\n"
         "WHERE live_cash_player.id_live_table = {live_table_id}"},
        {"lookup_actions_f brings in the statistics table and the other action tables' optional items",
         [&] { return sql("Cash Player", {"cnt_f_bet_actions"}); },
         "SELECT (sum(if[lookup_actions_f.action LIKE 'B%', 1, 0]))\n"
         "FROM\t{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:cash_hand_summary}cash_hand_summary,{FILTERREQ:cash_hand_summary}\n"
         "cash_hand_player_statistics {FILTERREQ:cash_hand_player_combinations}LEFT OUTER JOIN cash_hand_player_combinations ON cash_hand_player_statistics.id_hand = cash_hand_player_combinations.id_hand AND cash_hand_player_statistics.id_player = cash_hand_player_combinations.id_player{FILTERREQ:cash_hand_player_combinations},\n"
         "lookup_actions lookup_actions_f\n"
         "WHERE (lookup_actions_f.id_action=cash_hand_player_statistics.id_action_f)\n"
         " {FILTERREQ:cash_hand_summary} AND (cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand){FILTERREQ:cash_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = cash_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = cash_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = cash_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:cash_limit} AND (cash_limit.id_limit = cash_hand_player_statistics.id_limit){FILTERREQ:cash_limit} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = cash_hand_player_statistics.\"position\" AND cash_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = cash_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand}"},
        {"a live table brings in its players and the live table placeholder",
         [&] { return sql("Cash Player", {"cnt_live_seen"}); },
         "SELECT (count(live_cash_table.id_live_table))\n"
         "FROM\tlive_cash_table,\n"
         "live_cash_player\n"
         "WHERE (live_cash_table.id_live_table = live_cash_player.id_live_table)\n"
         " AND live_cash_player.id_live_table = {live_table_id}"},
        {"tourney_table with the statistics table makes the hand summary plain",
         [&] { return sql("Tournament Player", {"cnt_tables", "cnt_hands"}); },
         "SELECT (count(tourney_table.id_table)),\n"
         "(count(tourney_hand_player_statistics.id_hand))\n"
         "FROM\t {FILTERREQ:tourney_blinds_hu}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thshu LEFT JOIN tourney_blinds tbhu USING (id_blinds) {safeWHERE} tbhu.flg_hu = true) as tourney_blinds_hu,{FILTERREQ:tourney_blinds_hu}\n"
         " {FILTERREQ:tourney_blinds_sh}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thssh LEFT JOIN tourney_blinds tbsh USING (id_blinds) {safeWHERE} tbsh.flg_sh = true) as tourney_blinds_sh,{FILTERREQ:tourney_blinds_sh}\n"
         " {FILTERREQ:tourney_blinds_fr}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsfr LEFT JOIN tourney_blinds tbfr USING (id_blinds) {safeWHERE} tbfr.flg_fr = true) as tourney_blinds_fr,{FILTERREQ:tourney_blinds_fr}\n"
         " {FILTERREQ:tourney_blinds_np}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsnp LEFT JOIN tourney_blinds tbnp USING (id_blinds) {safeWHERE} tbnp.flg_nlpl = true) as tourney_blinds_np,{FILTERREQ:tourney_blinds_np}\n"
         " {FILTERREQ:tourney_blinds_fl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsfl LEFT JOIN tourney_blinds tbfl USING (id_blinds) {safeWHERE} tbfl.flg_nlpl = false) as tourney_blinds_fl,{FILTERREQ:tourney_blinds_fl}\n"
         " {FILTERREQ:tourney_blinds_pl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thspl LEFT JOIN tourney_blinds tbpl USING (id_blinds) {safeWHERE} tbpl.flg_pl = true) as tourney_blinds_pl,{FILTERREQ:tourney_blinds_pl}\n"
         " {FILTERREQ:tourney_blinds_nl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsnl LEFT JOIN tourney_blinds tbnl USING (id_blinds) {safeWHERE} tbnl.flg_nl = true) as tourney_blinds_nl,{FILTERREQ:tourney_blinds_nl}\n"
         "{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:tourney_blinds}tourney_blinds,{FILTERREQ:tourney_blinds}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:tourney_table_type}tourney_table_type,{FILTERREQ:tourney_table_type}\n"
         "{FILTERREQ:tourney_summary}tourney_summary,{FILTERREQ:tourney_summary}\n"
         "tourney_hand_summary,\n"
         "tourney_hand_player_statistics {FILTERREQ:tourney_hand_player_combinations}LEFT OUTER JOIN tourney_hand_player_combinations ON tourney_hand_player_statistics.id_hand = tourney_hand_player_combinations.id_hand AND tourney_hand_player_statistics.id_player = tourney_hand_player_combinations.id_player{FILTERREQ:tourney_hand_player_combinations},\n"
         "tourney_table\n"
         "WHERE (tourney_table.id_table = tourney_hand_summary.id_table AND tourney_hand_player_statistics.id_hand = tourney_hand_summary.id_hand)\n"
         " AND (tourney_hand_summary.id_hand = tourney_hand_player_statistics.id_hand AND tourney_hand_summary.id_blinds = tourney_hand_player_statistics.id_blinds)\n"
         " {FILTERREQ:tourney_hand_summary} AND (tourney_hand_summary.id_hand = tourney_hand_player_statistics.id_hand){FILTERREQ:tourney_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = tourney_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = tourney_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = tourney_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = tourney_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:tourney_blinds} AND (tourney_blinds.id_blinds = tourney_hand_player_statistics.id_blinds){FILTERREQ:tourney_blinds} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = tourney_hand_player_statistics.\"position\" AND tourney_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = tourney_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand} {FILTERREQ:tourney_summary} AND (tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney){FILTERREQ:tourney_summary} {FILTERREQ:tourney_table_type}AND (tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney AND tourney_summary.id_table_type = tourney_table_type.id_table_type){FILTERREQ:tourney_table_type}"},
        {"a filter on a non-grouping column is a HAVING condition of a grouped statement",
         [&] {
             // Empty, yet it needs a name, since the last parameter of the long sql() is a
             // non-const reference.
             Array<Override> none;
             // The two filters take different ways. cnt_hands isn't a grouping column and expands
             // to count(...), which SQL doesn't allow in WHERE, so "cnt_hands > 10" ends up after
             // HAVING. str_player_name is a grouping column, so its filter goes into WHERE as
             // player.player_name = 'Ann', inside a {FILTERDEF:player,} section that names the
             // table it reads.
             Array<wxString> filters = list({"cnt_hands > 10", "str_player_name = 'Ann'"});
             // An explicit Array picks the long overload, which is needed here because the test
             // looks at the filter list afterwards. The result is stored first, so the list is
             // read only after the build has finished; in a single expression the order of the two
             // would not be fixed. Passing cacheable as true also brings in the optional
             // cash_cache condition, which keeps hands above the id stored under
             // cache_update:cash, or above 0 if there is no such setting. With 5000 stored, hand
             // 5001 passes and hand 5000 doesn't.
             const wxString text = sql("Cash Player", list({"str_player_name", "cnt_hands"}), filters,
                                       Array<wxString>(), "", false, true, none);
             // Adds the remaining filters to the text so that one comparison covers both results.
             // The builder takes out the filter it moved to HAVING and leaves the one it put into
             // WHERE, hence the single entry in the expected last line. sql() takes the list by
             // value, so this expectation also depends on a copy of Array sharing its elements
             // with the list it was copied from.
             return text + "\n-- filters left: " + joined(filters, "; ");
         },
         "SELECT (player.player_name) as \"str_player_name\",\n"
         "(count(cash_hand_player_statistics.id_hand)) as \"cnt_hands\"\n"
         "FROM\t{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:cash_hand_summary}cash_hand_summary,{FILTERREQ:cash_hand_summary}\n"
         "cash_hand_player_statistics {FILTERREQ:cash_hand_player_combinations}LEFT OUTER JOIN cash_hand_player_combinations ON cash_hand_player_statistics.id_hand = cash_hand_player_combinations.id_hand AND cash_hand_player_statistics.id_player = cash_hand_player_combinations.id_player{FILTERREQ:cash_hand_player_combinations},\n"
         "player\n"
         "WHERE (player.id_player = cash_hand_player_statistics.id_player)\n"
         " {FILTERREQ:cash_cache} AND (cash_hand_player_statistics.id_hand > COALESCE(CAST( (SELECT setting_value FROM settings WHERE setting_name='cache_update:cash') AS integer ),0) ){FILTERREQ:cash_cache}\n"
         " {FILTERREQ:cash_hand_summary} AND (cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand){FILTERREQ:cash_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = cash_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = cash_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = cash_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = cash_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:cash_limit} AND (cash_limit.id_limit = cash_hand_player_statistics.id_limit){FILTERREQ:cash_limit} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = cash_hand_player_statistics.\"position\" AND cash_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = cash_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand}{FILTERDEF:player,} AND (((player.player_name) = 'Ann')) {FILTERDEF} GROUP BY  (player.player_name)  HAVING (((count(cash_hand_player_statistics.id_hand)) > 10))\n"
         "-- filters left: str_player_name = 'Ann'"},
        {"the same filter in a statement without grouping stays a WHERE filter",
         [&] { return sql("Cash Player", {"cnt_hands"}, {"cnt_hands > 10"}, "", false, true); },
         "SELECT (count(cash_hand_player_statistics.id_hand)) as \"cnt_hands\"\n"
         "{FILTERBEG}FROM\t{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:cash_hand_summary}cash_hand_summary,{FILTERREQ:cash_hand_summary}\n"
         "cash_hand_player_statistics {FILTERREQ:cash_hand_player_combinations}LEFT OUTER JOIN cash_hand_player_combinations ON cash_hand_player_statistics.id_hand = cash_hand_player_combinations.id_hand AND cash_hand_player_statistics.id_player = cash_hand_player_combinations.id_player{FILTERREQ:cash_hand_player_combinations}\n"
         "WHERE  {FILTERREQ:cash_cache} AND (cash_hand_player_statistics.id_hand > COALESCE(CAST( (SELECT setting_value FROM settings WHERE setting_name='cache_update:cash') AS integer ),0) ){FILTERREQ:cash_cache}\n"
         " {FILTERREQ:cash_hand_summary} AND (cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand){FILTERREQ:cash_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = cash_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = cash_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = cash_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = cash_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:cash_limit} AND (cash_limit.id_limit = cash_hand_player_statistics.id_limit){FILTERREQ:cash_limit} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = cash_hand_player_statistics.\"position\" AND cash_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = cash_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand}{FILTERDEF:cash_hand_player_statistics,} AND (((count(cash_hand_player_statistics.id_hand)) > 10)) {FILTERDEF}{FILTEREND}"},
        {"an order by drops the brackets",
         [&] { return sql("Cash Player", {"cnt_hands"}, {}, "cnt_hands desc", false, true); },
         "SELECT (count(cash_hand_player_statistics.id_hand)) as \"cnt_hands\"\n"
         "FROM\t{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:cash_hand_summary}cash_hand_summary,{FILTERREQ:cash_hand_summary}\n"
         "cash_hand_player_statistics {FILTERREQ:cash_hand_player_combinations}LEFT OUTER JOIN cash_hand_player_combinations ON cash_hand_player_statistics.id_hand = cash_hand_player_combinations.id_hand AND cash_hand_player_statistics.id_player = cash_hand_player_combinations.id_player{FILTERREQ:cash_hand_player_combinations}\n"
         "WHERE  {FILTERREQ:cash_cache} AND (cash_hand_player_statistics.id_hand > COALESCE(CAST( (SELECT setting_value FROM settings WHERE setting_name='cache_update:cash') AS integer ),0) ){FILTERREQ:cash_cache}\n"
         " {FILTERREQ:cash_hand_summary} AND (cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand){FILTERREQ:cash_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = cash_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = cash_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = cash_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = cash_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:cash_limit} AND (cash_limit.id_limit = cash_hand_player_statistics.id_limit){FILTERREQ:cash_limit} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = cash_hand_player_statistics.\"position\" AND cash_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = cash_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand} ORDER BY cnt_hands desc"},
        {"minimum hands in a cash statement",
         [&] {
             // The same option twice with different values: the first one wins. The expected
             // subquery asks for hand_cnt >= 100, and the 5 doesn't show up anywhere in the
             // statement.
             Array<Override> options = overrides({{"minhands", "100"}, {"minhands", "5"}});
             // The option adds two parts that belong together. A subquery named minhands counts
             // the rows of cash_hand_player_statistics for each player and keeps the players who
             // reach the limit; it comes first in FROM. The condition minhands.id_player =
             // cash_hand_player_statistics.id_player comes first in WHERE and restricts the
             // statement to those players. With a limit of 100, a player with 99 hands drops out
             // and one with 100 stays.
             return sql("Cash Player", list({"cnt_hands"}), Array<wxString>(), Array<wxString>(), "", false, false,
                        options);
         },
         "SELECT (count(cash_hand_player_statistics.id_hand))\n"
         "FROM\t (SELECT minh2.id_player {safeFROM} (SELECT count(hps.id_player) as hand_cnt, hps.id_player {safeFROM} cash_hand_player_statistics hps {safeGROUPBY} hps.id_player) as minh2 {safeWHERE} minh2.hand_cnt >= 100) as minhands,\n"
         "{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:cash_hand_summary}cash_hand_summary,{FILTERREQ:cash_hand_summary}\n"
         "cash_hand_player_statistics {FILTERREQ:cash_hand_player_combinations}LEFT OUTER JOIN cash_hand_player_combinations ON cash_hand_player_statistics.id_hand = cash_hand_player_combinations.id_hand AND cash_hand_player_statistics.id_player = cash_hand_player_combinations.id_player{FILTERREQ:cash_hand_player_combinations}\n"
         "WHERE (minhands.id_player = cash_hand_player_statistics.id_player)\n"
         " {FILTERREQ:cash_hand_summary} AND (cash_hand_summary.id_hand = cash_hand_player_statistics.id_hand){FILTERREQ:cash_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = cash_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = cash_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = cash_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = cash_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:cash_limit} AND (cash_limit.id_limit = cash_hand_player_statistics.id_limit){FILTERREQ:cash_limit} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = cash_hand_player_statistics.\"position\" AND cash_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = cash_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand}"},
        {"minimum hands of a tournament statement count tournament hands",
         [&] {
             // The blanks around the number are deliberate input: they are accepted and trimmed,
             // and the expected text reads hand_cnt >= 25.
             Array<Override> options = overrides({{"minhands", " 25 "}});
             // The section decides which table the hands are counted in. Here the subquery reads
             // tourney_hand_player_statistics, where the cash row above reads
             // cash_hand_player_statistics, so cash hands don't help a player over the limit of a
             // tournament statement. In FROM the subquery follows the optional tourney_blinds_*
             // subqueries and precedes the lookup tables.
             return sql("Tournament Player", list({"cnt_hands"}), Array<wxString>(), Array<wxString>(), "", false,
                        false, options);
         },
         "SELECT (count(tourney_hand_player_statistics.id_hand))\n"
         "FROM\t {FILTERREQ:tourney_blinds_hu}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thshu LEFT JOIN tourney_blinds tbhu USING (id_blinds) {safeWHERE} tbhu.flg_hu = true) as tourney_blinds_hu,{FILTERREQ:tourney_blinds_hu}\n"
         " {FILTERREQ:tourney_blinds_sh}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thssh LEFT JOIN tourney_blinds tbsh USING (id_blinds) {safeWHERE} tbsh.flg_sh = true) as tourney_blinds_sh,{FILTERREQ:tourney_blinds_sh}\n"
         " {FILTERREQ:tourney_blinds_fr}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsfr LEFT JOIN tourney_blinds tbfr USING (id_blinds) {safeWHERE} tbfr.flg_fr = true) as tourney_blinds_fr,{FILTERREQ:tourney_blinds_fr}\n"
         " {FILTERREQ:tourney_blinds_np}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsnp LEFT JOIN tourney_blinds tbnp USING (id_blinds) {safeWHERE} tbnp.flg_nlpl = true) as tourney_blinds_np,{FILTERREQ:tourney_blinds_np}\n"
         " {FILTERREQ:tourney_blinds_fl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsfl LEFT JOIN tourney_blinds tbfl USING (id_blinds) {safeWHERE} tbfl.flg_nlpl = false) as tourney_blinds_fl,{FILTERREQ:tourney_blinds_fl}\n"
         " {FILTERREQ:tourney_blinds_pl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thspl LEFT JOIN tourney_blinds tbpl USING (id_blinds) {safeWHERE} tbpl.flg_pl = true) as tourney_blinds_pl,{FILTERREQ:tourney_blinds_pl}\n"
         " {FILTERREQ:tourney_blinds_nl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsnl LEFT JOIN tourney_blinds tbnl USING (id_blinds) {safeWHERE} tbnl.flg_nl = true) as tourney_blinds_nl,{FILTERREQ:tourney_blinds_nl}\n"
         " (SELECT minh2.id_player {safeFROM} (SELECT count(hps.id_player) as hand_cnt, hps.id_player {safeFROM} tourney_hand_player_statistics hps {safeGROUPBY} hps.id_player) as minh2 {safeWHERE} minh2.hand_cnt >= 25) as minhands,\n"
         "{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:tourney_blinds}tourney_blinds,{FILTERREQ:tourney_blinds}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:tourney_table_type}tourney_table_type,{FILTERREQ:tourney_table_type}\n"
         "{FILTERREQ:tourney_summary}tourney_summary,{FILTERREQ:tourney_summary}\n"
         "{FILTERREQ:tourney_hand_summary}tourney_hand_summary,{FILTERREQ:tourney_hand_summary}\n"
         "tourney_hand_player_statistics {FILTERREQ:tourney_hand_player_combinations}LEFT OUTER JOIN tourney_hand_player_combinations ON tourney_hand_player_statistics.id_hand = tourney_hand_player_combinations.id_hand AND tourney_hand_player_statistics.id_player = tourney_hand_player_combinations.id_player{FILTERREQ:tourney_hand_player_combinations}\n"
         "WHERE (minhands.id_player = tourney_hand_player_statistics.id_player)\n"
         " {FILTERREQ:tourney_hand_summary} AND (tourney_hand_summary.id_hand = tourney_hand_player_statistics.id_hand){FILTERREQ:tourney_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = tourney_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = tourney_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = tourney_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = tourney_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:tourney_blinds} AND (tourney_blinds.id_blinds = tourney_hand_player_statistics.id_blinds){FILTERREQ:tourney_blinds} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = tourney_hand_player_statistics.\"position\" AND tourney_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = tourney_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand} {FILTERREQ:tourney_summary} AND (tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney){FILTERREQ:tourney_summary} {FILTERREQ:tourney_table_type}AND (tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney AND tourney_summary.id_table_type = tourney_table_type.id_table_type){FILTERREQ:tourney_table_type}"},
        {"per-tournament sums in an outer query that adds up the hand counts, sorted after it",
         [&] {
             // Joining hands to tourney_summary repeats a buy-in once per hand, so the inner query
             // groups by tournament and reads the bare amt_buyin, and the outer query adds up.
             // Take a player with 50 hands in a tournament costing 10 and 30 hands in one costing
             // 20. The inner rows are (50, 10) and (30, 20), and the outer sums give 80 hands and
             // 30 in buy-ins, where a flat sum would give 50*10 + 30*20 = 1100. The hand count
             // stays a count inside and becomes a sum outside, while the tournament count becomes
             // a count of distinct ids outside.
             return sql("Tournament Player", {"str_player_name", "cnt_hands", "amt_buyin", "cnt_tourneys"}, {},
                        "cnt_hands desc", false, true);
         },
         "SELECT str_player_name, sum(cnt_hands), sum(amt_buyin), count(distinct cnt_tourneys) FROM ( SELECT (player.player_name) as \"str_player_name\",\n"
         "(count(tourney_hand_player_statistics.id_hand)) as \"cnt_hands\",\n"
         "((tourney_summary.amt_buyin)) as \"amt_buyin\",\n"
         "((tourney_summary.id_tourney)) as \"cnt_tourneys\"\n"
         "{FILTERBEG}FROM\t {FILTERREQ:tourney_blinds_hu}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thshu LEFT JOIN tourney_blinds tbhu USING (id_blinds) {safeWHERE} tbhu.flg_hu = true) as tourney_blinds_hu,{FILTERREQ:tourney_blinds_hu}\n"
         " {FILTERREQ:tourney_blinds_sh}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thssh LEFT JOIN tourney_blinds tbsh USING (id_blinds) {safeWHERE} tbsh.flg_sh = true) as tourney_blinds_sh,{FILTERREQ:tourney_blinds_sh}\n"
         " {FILTERREQ:tourney_blinds_fr}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsfr LEFT JOIN tourney_blinds tbfr USING (id_blinds) {safeWHERE} tbfr.flg_fr = true) as tourney_blinds_fr,{FILTERREQ:tourney_blinds_fr}\n"
         " {FILTERREQ:tourney_blinds_np}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsnp LEFT JOIN tourney_blinds tbnp USING (id_blinds) {safeWHERE} tbnp.flg_nlpl = true) as tourney_blinds_np,{FILTERREQ:tourney_blinds_np}\n"
         " {FILTERREQ:tourney_blinds_fl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsfl LEFT JOIN tourney_blinds tbfl USING (id_blinds) {safeWHERE} tbfl.flg_nlpl = false) as tourney_blinds_fl,{FILTERREQ:tourney_blinds_fl}\n"
         " {FILTERREQ:tourney_blinds_pl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thspl LEFT JOIN tourney_blinds tbpl USING (id_blinds) {safeWHERE} tbpl.flg_pl = true) as tourney_blinds_pl,{FILTERREQ:tourney_blinds_pl}\n"
         " {FILTERREQ:tourney_blinds_nl}{IGNOREJOIN}(SELECT DISTINCT(id_tourney) as id_tourney {safeFROM} tourney_hand_summary thsnl LEFT JOIN tourney_blinds tbnl USING (id_blinds) {safeWHERE} tbnl.flg_nl = true) as tourney_blinds_nl,{FILTERREQ:tourney_blinds_nl}\n"
         "{FILTERREQ:lookup_positions}lookup_positions,{FILTERREQ:lookup_positions}\n"
         "{FILTERREQ:tourney_blinds}tourney_blinds,{FILTERREQ:tourney_blinds}\n"
         "{FILTERREQ:tags_hand} tags tags_hand,{FILTERREQ:tags_hand}\n"
         "{FILTERREQ:lookup_actions_r}lookup_actions lookup_actions_r,{FILTERREQ:lookup_actions_r}\n"
         "{FILTERREQ:lookup_actions_t}lookup_actions lookup_actions_t,{FILTERREQ:lookup_actions_t}\n"
         "{FILTERREQ:lookup_actions_f}lookup_actions lookup_actions_f,{FILTERREQ:lookup_actions_f}\n"
         "{FILTERREQ:lookup_actions_p}lookup_actions lookup_actions_p,{FILTERREQ:lookup_actions_p}\n"
         "{FILTERREQ:tourney_table_type}tourney_table_type,{FILTERREQ:tourney_table_type}\n"
         "{FILTERREQ:tourney_hand_summary}tourney_hand_summary,{FILTERREQ:tourney_hand_summary}\n"
         "tourney_hand_player_statistics {FILTERREQ:tourney_hand_player_combinations}LEFT OUTER JOIN tourney_hand_player_combinations ON tourney_hand_player_statistics.id_hand = tourney_hand_player_combinations.id_hand AND tourney_hand_player_statistics.id_player = tourney_hand_player_combinations.id_player{FILTERREQ:tourney_hand_player_combinations},\n"
         "player,\n"
         "tourney_summary\n"
         "WHERE (player.id_player = tourney_hand_player_statistics.id_player)\n"
         " AND (tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney)\n"
         " {FILTERREQ:tourney_cache} AND (tourney_hand_player_statistics.id_hand > COALESCE(CAST( (SELECT setting_value FROM settings WHERE setting_name='cache_update:tourney') AS integer ),0) ){FILTERREQ:tourney_cache}\n"
         " {FILTERREQ:tourney_hand_summary} AND (tourney_hand_summary.id_hand = tourney_hand_player_statistics.id_hand){FILTERREQ:tourney_hand_summary}\n"
         " {FILTERREQ:lookup_actions_p} AND lookup_actions_p.id_action = tourney_hand_player_statistics.id_action_p{FILTERREQ:lookup_actions_p}\n"
         " {FILTERREQ:lookup_actions_f} AND lookup_actions_f.id_action = tourney_hand_player_statistics.id_action_f{FILTERREQ:lookup_actions_f}\n"
         " {FILTERREQ:lookup_actions_t} AND lookup_actions_t.id_action = tourney_hand_player_statistics.id_action_t{FILTERREQ:lookup_actions_t}\n"
         " {FILTERREQ:lookup_actions_r} AND lookup_actions_r.id_action = tourney_hand_player_statistics.id_action_r{FILTERREQ:lookup_actions_r}\n"
         " {FILTERREQ:tourney_blinds} AND (tourney_blinds.id_blinds = tourney_hand_player_statistics.id_blinds){FILTERREQ:tourney_blinds} {FILTERREQ:lookup_positions} AND (lookup_positions.\"position\" = tourney_hand_player_statistics.\"position\" AND tourney_hand_player_statistics.cnt_players_lookup_position=lookup_positions.cnt_players){FILTERREQ:lookup_positions} {FILTERREQ:tags_hand} AND tags_hand.id_x = tourney_hand_player_statistics.id_hand AND tags_hand.enum_type='H'{FILTERREQ:tags_hand} {FILTERREQ:tourney_table_type}AND (tourney_summary.id_tourney = tourney_hand_player_statistics.id_tourney AND tourney_summary.id_table_type = tourney_table_type.id_table_type){FILTERREQ:tourney_table_type}{FILTEREND} GROUP BY tourney_summary.id_tourney, tourney_summary.amt_buyin,  (player.player_name)  ) AS tnySumGroup  GROUP BY str_player_name ORDER BY cnt_hands desc"},
    };
    // The rows share the fixture's one m_stats, so a build that left something behind in the
    // catalogue would show up as a difference in a later row. If a row fails only when the whole
    // table runs, look at the rows before it.
    for (const Row& row : rows)
    {
        // Adds the label to failures reported until the end of this pass, which is how a mismatch
        // is traced to its row, since the assertion line is the same for all of them.
        SCOPED_TRACE(row.label);
        // Built once and kept, so the text that is compared is also the text that gets printed.
        const wxString actual = row.build();
        // Compares contents, not pointers, because u() returns a std::string. EXPECT lets the
        // remaining rows run after a mismatch, so a change in the builder shows all the golden
        // texts it touches in one run.
        EXPECT_EQ(row.expected, u(actual)) << shown(actual);
    }
}

// Covers a select item that mixes a per-tournament sum with a per-hand count. The inner query
// strips the sum from amt_buyin and keeps the count, and the outer query wraps the whole item in
// one aggregate, the sum that comes first in the expression. With 50 hands at a buy-in of 10 and
// 30 hands at 20, the inner values are 10 + 50 = 60 and 20 + 30 = 50, and the outer sum is 110.
TEST_F(StatSqlCatalogue, TwoAggregatesInOneItemTheOuterQueryUsesTheFirst)
{
    // No order is given, so the statement has to end with the outer GROUP BY, and the check of its
    // end below can be exact. cacheable is true, which is why the items carry the names that the
    // outer query refers to.
    const wxString text = sql("Tournament Player", {"str_player_name", "amt_mixed"}, {}, "", false, true);
    // Only the two ends of the statement are checked. The long list of optional tables between
    // them is already pinned by the per-tournament golden row, so a change there doesn't have to
    // be repeated here. The start shows both levels: sum(amt_mixed) outside, and inside the bare
    // amt_buyin next to the untouched count.
    EXPECT_TRUE(text.StartsWith("SELECT str_player_name, sum(amt_mixed) FROM ( SELECT (player.player_name) as "
                                "\"str_player_name\",\n((tourney_summary.amt_buyin) + "
                                "count(tourney_hand_player_statistics.id_hand)) as \"amt_mixed\"\n{FILTERBEG}"))
        << shown(text);
    // amt_buyin has to be in the inner GROUP BY because it is no longer inside an aggregate there;
    // id_tourney keeps two tournaments with the same buy-in apart. The doubled blanks are part of
    // the builder's text and must match.
    EXPECT_TRUE(text.EndsWith("{FILTEREND} GROUP BY tourney_summary.id_tourney, tourney_summary.amt_buyin,  "
                              "(player.player_name)  ) AS tnySumGroup  GROUP BY str_player_name"))
        << shown(text);
}

// A cacheable player statement comes back as two statements in one string: CACHE|, the normal
// statement, |CACHE BEGIN|, and a second one that reads the cache table. The test builds one
// statement that gets this form and three that differ from it by a sort order, by the cacheable
// flag or by the section. The cache table's fields are set first and stay set for all four, so a
// missing cache form can't be put down to an unknown table.
TEST_F(StatSqlCatalogue, CachePairForCacheablePlayerStatementsOnly)
{
    // The cache table as a database would have it: the nine key columns and one sum.
    m_stats.setDatabaseTableFields("cash_cache", list({"id_player", "id_gametype", "id_limit", "cnt_players",
                                                       "position_type", "flg_has_position_f", "flg_has_position_t",
                                                       "flg_has_position_r", "date_played_year_week", "cnt_hands"}));
    Array<StatManager::st_override> none;
    // flg_has_position_f is one of the key columns of the cache table set above and isn't a column
    // of the test catalogue. It is there to be taken out of the list while the pair is built. The
    // list needs a name because it is looked at again afterwards.
    Array<wxString> columns = list({"cnt_hands", "flg_has_position_f"});
    // Uses the long sql() so that the test's own column list goes in. The short form makes its
    // lists internally, and their state after the build would be out of reach. Of the two flags,
    // activePlayer is false and cacheable is true.
    const wxString pair =
        sql("Cash Player", columns, Array<wxString>(), Array<wxString>(), "", false, true, none);
    // Differs from the pair in having a sort order, with cacheable still true, so the sort is what
    // costs it both the cache form and the filter brackets.
    const wxString sorted = sql("Cash Player", {"cnt_hands"}, {}, "cnt_hands", false, true);
    // Same section and column, unsorted, but with cacheable false: the flag alone has to be enough
    // to keep the cache form away.
    const wxString plain = sql("Cash Player", {"cnt_hands"}, {}, "", false, false);
    // Cacheable and unsorted like the pair, but from a section that isn't a player section.
    const wxString hands = sql("Cash Hand", {"amt_pot"}, {}, "", false, true);

    // Checks the first half of the pair: it still counts rows of the statistics table, just as an
    // uncached statement does, behind the CACHE| mark.
    EXPECT_TRUE(pair.StartsWith("CACHE|SELECT (count(cash_hand_player_statistics.id_hand)) as \"cnt_hands\""))
        << shown(pair);
    // Checks the seam between the halves and the start of the second. The first half closes its
    // filter brackets before the separator, and the second opens its own. In the cache table the
    // hands are already counted, so the count turns into a sum of the stored numbers: two cache
    // rows holding 120 and 30 hands must give 150, where counting rows would give 2. The inner
    // query sums per player and the outer one, over ic, adds those sums up.
    EXPECT_TRUE(pair.Contains("{FILTEREND}|CACHE BEGIN|SELECT sum(ic.cnt_hands) FROM (SELECT "
                              "cash_cache.id_player,sum(cnt_hands) AS cnt_hands {FILTERBEG} FROM "))
        << shown(pair);
    // Changing the caller's list is part of the expected behaviour: after the build it holds
    // cnt_hands alone. Code that uses its column list after such a call has to expect fewer
    // entries than it passed in. As with the filters in the golden rows, this is visible here
    // although sql() takes the list by value.
    EXPECT_EQ("cnt_hands", joined(columns)) << "the caller's column list lost what the cache form took out";
    EXPECT_FALSE(sorted.Contains("CACHE")) << shown(sorted);
    // Agrees with the golden row for a sorted statement, this time with the cache table's fields
    // known.
    EXPECT_FALSE(sorted.Contains("{FILTERBEG}"));
    EXPECT_FALSE(plain.Contains("CACHE"));
    EXPECT_FALSE(hands.Contains("CACHE")) << "only the two player sections have a cache form";
    // Shows that brackets and cache form are decided separately: this statement is cacheable
    // enough to get the brackets although its section has no cache form.
    EXPECT_TRUE(hands.Contains("{FILTERBEG}"));
}

// The option is written into the statement as text, so the value has to be a whole number from end
// to end, and there must be a table with players to join to. If either is missing the statement is
// still built, just without the limit. A golden row shows that blanks around the number are
// accepted.
TEST_F(StatSqlCatalogue, MinimumHandsOnlyAsAWholeNumberAndOnlyWithAMainTable)
{
    // Declared ahead of the loop, so it is in place before the first statement is built and lives
    // until the test ends. The assertions look at the statement text alone.
    LogCapture log;
    // The second row begins with a digit, so reading just the leading number would accept it as 0;
    // it is refused because of what follows. The rows with -3, 2.5 and an empty value mark the
    // other limits of what counts as a number. The last row has a valid 10 but reads only
    // cash_hand_summary, which leaves no player statistics table for the limit to join to.
    const struct
    {
        const char* label;
        const char* section;
        const char* column;
        const char* value;
        // Whether the limit must appear in the statement. One flag serves for the subquery and its
        // join condition, since they have to come and go together.
        bool written;
    } rows[] = {
        {"a number", "Cash Player", "cnt_hands", "10", true},
        {"SQL in place of a number", "Cash Player", "cnt_hands", "0) as x, pg_sleep(5) as y, (SELECT 1", false},
        {"a negative number", "Cash Player", "cnt_hands", "-3", false},
        {"a fraction", "Cash Player", "cnt_hands", "2.5", false},
        {"empty", "Cash Player", "cnt_hands", "", false},
        {"no main table", "Cash Hand", "amt_pot", "10", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        // A fresh list for each row is needed because the first "minhands" entry wins. With one
        // list shared by all rows, the 10 of the first row would stay in front, and the later
        // values would never be tried.
        Array<StatManager::st_override> options;
        options.add(StatManager::st_override{"minhands", row.value});
        // The single column decides which tables the statement reads, and so whether there is
        // anything to join the limit to. cacheable is false, which keeps the cache form out of the
        // text being searched.
        const wxString text = sql(row.section, list({row.column}), Array<wxString>(), Array<wxString>(), "", false,
                                  false, options);
        // Looks for the subquery in FROM. The inner subquery is named minh2, so it can't be
        // mistaken for this one.
        EXPECT_EQ(row.written, text.Contains("as minhands"));
        // Looks for the join condition in WHERE. A subquery without it would pair each hand with
        // every player over the limit, so 40 such players would multiply a count by 40. A
        // condition without the subquery would name a table that isn't in FROM.
        EXPECT_EQ(row.written, text.Contains("minhands.id_player"));
        // Checked for all rows, though only the second has this text in its value. It rules out
        // that a refused value still reaches the statement in some other place than the two
        // checked above.
        EXPECT_FALSE(text.Contains("pg_sleep"));
    }
}
