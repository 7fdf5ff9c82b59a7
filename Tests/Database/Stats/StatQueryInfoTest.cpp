// Report definitions turned into query information and query-file text: hidden
// statistics, variable order, colour rules, sort keys, invalid statistics, the cache
// pair, the override grammar, and the text the query model reads back.
#include "Core/XPathExpression.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatSqlFixture.h"

using namespace StatSqlSupport;

namespace
{
using Override = StatManager::st_override;
using OrderBy = StatManager::st_orderby;

// Keeps the pairs in the order given. That order matters, because several overrides are decided by
// which record comes first.
Array<Override> overrides(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Array<Override> out;
    for (const auto& pair : pairs)
        out.add(Override{pair.first, pair.second});
    return out;
}

// Adds statistics on top of the columns of StatSqlCatalogue, so the base SetUp runs first. The
// helpers below define a report, build its query information and flatten the displayed names,
// which lets a test state only what it varies. Tests can define the same report name again in a
// loop, and the next build uses the latest definition.
class StatQueryInfo : public StatSqlCatalogue
{
protected:
    void SetUp() override
    {
        StatSqlCatalogue::SetUp();
        const int builtIn = StatManager::FLAG_BUILTIN;
        m_stats.addStat("Cash Player", "Player", "Player name", "", "Player", "str_player_name", "str_player_name",
                        "", 120, 0, builtIn);
        m_stats.addStat("Cash Player", "_Hidden", "", "", "", "id_limit", "", "", 0, 0, builtIn);
        m_stats.addStat("Cash Player", "_PlayerInfo", "", "", "", "str_player_name", "", "", 0, 0, builtIn);
        // After the name come the detail text, a further text left empty here, the title, the
        // value, the format, the summary format, the width and the alignment. The later checks for
        // detail, width 60 and alignment 512 read these very arguments back.
        m_stats.addStat("Cash Player", "Hands", "Hands played", "", "Hands", "cnt_hands", "/%.0f", "", 60, 512,
                        builtIn);
        m_stats.addStat("Cash Player", "VPIP", "Voluntarily put $ in pot", "", "VPIP",
                        "(cnt_vpip / cnt_hands) * 100", "/%.1f", "/%.2f", 50, 2304, builtIn);
        // This format is an expression, unlike the /%.1f style used for VPIP. The two styles take
        // different paths when colour rules are applied.
        m_stats.addStat("Cash Player", "Won", "Won", "", "Won", "amt_won", "format('{1}', amt_won)", "", 70, 512,
                        builtIn);
        m_stats.addStat("Cash Hand", "Hand #", "", "", "Hand", "hand_no", "", "", 80, 0, builtIn);
        m_stats.addStat("Cash Hand", "_HandLaunch", "", "", "", "hand_no", "", "", 0, 0, builtIn);
        m_stats.addStat("Cash Hand", "Pot", "", "", "Pot", "amt_pot", "/%.2f", "", 60, 512, builtIn);
    }

    void report(const char* section, const char* name, std::initializer_list<const char*> stats,
                const Array<Override>& options = Array<Override>(), const Array<OrderBy>& orderBy = Array<OrderBy>(),
                std::initializer_list<const char*> filters = {}, bool activePlayer = false)
    {
        m_stats.addReport(section, name, "", list(stats), list(filters), activePlayer, orderBy, options, true, "",
                          true, false, 0, 0);
    }

    StatManager::query_info build(const char* section, const char* name, bool hud = false, int flags = 0)
    {
        StatManager::query_info info;
        m_stats.buildQuery(section, name, hud, info, flags);
        return info;
    }

    static std::string displayNames(const StatManager::query_info& info)
    {
        std::string out;
        for (const StatManager::display_info& display : info.display)
            out += (out.empty() ? "" : ",") + u(display.name);
        return out;
    }
};

StatManager::st_color colour(const char* condition, bool hud, bool tracker, wxColour value)
{
    StatManager::st_color rule;
    rule.m_condition = condition;
    rule.m_hud = hud;
    rule.m_tracker = tracker;
    rule.m_color = value;
    return rule;
}
} // namespace

// Reports gain helper statistics that the definition does not list. A hand report gets _HandLaunch
// in front, and a player report that shows Player gets _PlayerInfo after any leading hidden
// statistics. Neither is added if it is already there in front, and a HUD query gets neither, so
// display positions can differ between a report and the HUD for the same definition.
TEST_F(StatQueryInfo, HiddenStatisticsGoInForReportsOnly)
{
    const struct
    {
        const char* label;
        const char* section;
        std::initializer_list<const char*> stats;
        bool hud;
        const char* display;
    } rows[] = {
        {"a hand report gets the launcher first", "Cash Hand", {"Hand #", "Pot"}, false, "_HandLaunch,Hand #,Pot"},
        {"a hand report that has it first keeps one", "Cash Hand", {"_HandLaunch", "Pot"}, false, "_HandLaunch,Pot"},
        {"player info after leading hidden statistics", "Cash Player", {"_Hidden", "Player", "Hands"}, false,
         "_Hidden,_PlayerInfo,Player,Hands"},
        {"player info listed before Player stays as it is", "Cash Player", {"_PlayerInfo", "Player", "Hands"}, false,
         "_PlayerInfo,Player,Hands"},
        {"no Player, no player info", "Cash Player", {"Hands"}, false, "Hands"},
        {"never in the HUD", "Cash Player", {"_Hidden", "Player", "Hands"}, true, "_Hidden,Player,Hands"},
        {"never in the HUD for hands either", "Cash Hand", {"Hand #"}, true, "Hand #"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        report(row.section, "R", row.stats);
        const StatManager::query_info info = build(row.section, "R", row.hud);
        EXPECT_EQ(row.display, displayNames(info));
        EXPECT_EQ(row.hud, info.hud);
        // The query is named after its section and report, joined by a slash.
        EXPECT_EQ(std::string(row.section) + "/R", u(info.name));
    }
}

TEST_F(StatQueryInfo, ColumnsSelectsAndTheStatement)
{
    report("Cash Player", "Cash Player", {"Player", "Hands", "VPIP"}, overrides({{"column", "cnt_hands:summary=max;groupsummary=sum"}}));
    const StatManager::query_info info = build("Cash Player", "Cash Player");
    // Flattens each selected column to name:type:summary:groupsummary, so one comparison covers
    // order and content together.
    std::string selects;
    for (const StatManager::select_info& select : info.selects)
        selects += u(select.name) + ":" + std::to_string(select.type) + ":" + u(select.summary) + ":" +
                   u(select.group_summary) + " ";
    // Hands and VPIP both use cnt_hands, yet it is selected once, at its first use. The column
    // override fills the two summary fields of cnt_hands only, so the other columns end in empty
    // ones.
    EXPECT_EQ("str_player_name:2:: cnt_hands:3:max:sum cnt_vpip:3:: ", selects);
    EXPECT_TRUE(u(info.sql).find("(player.player_name) as \"str_player_name\"") != std::string::npos) << u(info.sql);
    EXPECT_TRUE(info.sql.StartsWith("SELECT "));
    EXPECT_EQ("", u(info.cache_sql)) << "no cache builder is installed";
    EXPECT_TRUE(info.has_summary);
}

// The query information lists a variable after those its expression uses. P needs Q and Q needs R,
// so a value that mentions P, Q and R gives R, Q, P. The use test works on whole words: W is SS +
// 1, which contains the letter S but does not use the variable S, so S need not move ahead of W.
TEST_F(StatQueryInfo, VariablesComeAfterTheVariablesTheyUse)
{
    m_stats.addVariable("Cash Player", "P", "Q + 1", "", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "Q", "R * 2", "", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "R", "cnt_hands", "Max", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "S", "cnt_hands", "", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "SS", "cnt_vpip", "", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "W", "SS + 1", "", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "X", "Y + 1", "", "", StatManager::FLAG_BUILTIN);
    m_stats.addVariable("Cash Player", "Y", "X + 1", "", "", StatManager::FLAG_BUILTIN);
    const struct
    {
        const char* label;
        const char* value;
        const char* order;
    } rows[] = {
        {"a chain", "P + Q + R", "R,Q,P"},
        {"a longer word is no use", "W + S", "SS,W,S"},
        // Every scan swaps the two back; after the hundredth they stand as listed.
        {"a cycle ends after the scan limit", "X + Y", "X,Y"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        m_stats.addStat("Cash Player", "V", "", "", "", row.value, "", "", 0, 0, StatManager::FLAG_BUILTIN);
        report("Cash Player", "R", {"V"});
        std::string order;
        // The loop binds to a data member of the returned object, which keeps the whole query_info
        // alive until the loop ends. Going through an accessor that returns a reference would not
        // extend its life.
        for (const StatManager::variable_info& variable : build("Cash Player", "R").variables)
            order += (order.empty() ? "" : ",") + u(variable.name);
        EXPECT_EQ(row.order, order);
    }
    m_stats.addStat("Cash Player", "V", "", "", "", "R", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    // The override names Q, which this report does not use, so R keeps its own summary. That
    // summary was defined as Max and comes out in lower case. Only the variables that a listed
    // statistic needs are included, hence the count of one.
    report("Cash Player", "R", {"V"}, overrides({{"column", "Q:summary=min"}}));
    const StatManager::query_info info = build("Cash Player", "R");
    ASSERT_EQ(1, info.variables.getCount());
    EXPECT_EQ("max", u(info.variables[0].summary));
    EXPECT_EQ("cnt_hands", u(info.variables[0].expression));
}

// Rules turn into nested if calls placed in front of the formatted value, with the first rule
// outermost so that it wins. With 150 hands both VPIP rules hold and the result is ff0000, with 50
// hands only the second holds and gives 00ff00, and with 5 hands the prefix is an empty string.
TEST_F(StatQueryInfo, ColourRulesBecomeConditionalFormats)
{
    Array<StatManager::st_color> rules;
    rules.add(colour("cnt_hands > 100", true, true, wxColour(255, 0, 0)));
    rules.add(colour("cnt_hands > 10", false, true, wxColour(0, 255, 0)));
    m_stats.setStatColors("Cash Player", "VPIP", rules);
    Array<StatManager::st_color> markup;
    // The components are chosen to show that the markup uses two lower-case hex digits each, in
    // the order red, green, blue: 12abcd.
    markup.add(colour("amt_won < 0", true, true, wxColour(0x12, 0xab, 0xcd)));
    m_stats.setStatColors("Cash Player", "Won", markup);
    // The format carries its own colour markup. When a rule applies, that markup is cut out and
    // leaves the empty string literal seen in the expected text, so it cannot override the colour
    // of the rule.
    m_stats.addStat("Cash Player", "Tinted", "", "", "", "amt_won", "'{CLR:112233}' + format('{1}', amt_won)", "",
                    0, 0, StatManager::FLAG_BUILTIN);
    m_stats.setStatColors("Cash Player", "Tinted", markup);
    report("Cash Player", "R", {"VPIP", "Hands", "Tinted"});
    // The override works by being present, as its value is empty. VPIP then keeps its plain
    // formats although it has rules.
    report("Cash Player", "Ignored", {"VPIP"}, overrides({{"ignore_color_conditions", ""}}));

    const wxString value = "(cnt_vpip / cnt_hands) * 100";
    // The display field is an index into the report's statistics: 0 for VPIP, 1 for Hands and 2
    // for Tinted. Neither report lists Player, so no helper statistic is inserted to shift these
    // positions. For number formats the digits carry over, so /%.1f becomes format_number with 1
    // and the summary format /%.2f becomes one with 2. An empty summary format stays empty.
    const struct
    {
        const char* label;
        const char* report;
        bool hud;
        int flags;
        int display;
        std::string format;
        std::string summaryFormat;
    } rows[] = {
        {"reports: both rules, the first outermost", "R", false, 0, 0,
         "if(cnt_hands > 100, '{CLR:ff0000}', if(cnt_hands > 10, '{CLR:00ff00}', '')) + format('{1}', "
         "format_number(" + u(value) + ", 1, false, false))",
         "if(cnt_hands > 100, '{CLR:ff0000}', if(cnt_hands > 10, '{CLR:00ff00}', '')) + format('{1}', "
         "format_number(" + u(value) + ", 2, false, false))"},
        {"the HUD: only the rule enabled for it", "R", true, 0, 0,
         "if(cnt_hands > 100, '{CLR:ff0000}', '') + format('{1}', format_number(" + u(value) + ", 1, false, false))",
         "if(cnt_hands > 100, '{CLR:ff0000}', '') + format('{1}', format_number(" + u(value) + ", 2, false, false))"},
        {"flag bit 0 keeps the statistic's own format", "R", false, 1, 0, "/%.1f", "/%.2f"},
        {"no rules, no change", "R", false, 0, 1, "/%.0f", ""},
        {"own colour markup gives way to a rule", "R", false, 0, 2,
         "if(amt_won < 0, '{CLR:12abcd}', '') + format('{1}', '' + format('{1}', amt_won))", ""},
        {"colour conditions ignored by the report", "Ignored", false, 0, 0, "/%.1f", "/%.2f"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        const StatManager::query_info info = build("Cash Player", row.report, row.hud, row.flags);
        const StatManager::display_info& display = info.display[row.display];
        EXPECT_EQ(row.format, u(display.format));
        EXPECT_EQ(row.summaryFormat, u(display.summary_format));
    }

    // A number format is put in format_number form even when no rule takes part.
    Array<StatManager::st_color> hudOnly;
    // This rule is for the HUD only, while the build below is for a report. Merely having a rule
    // is enough to convert /%.0f to format_number with 0 digits, but no colour prefix is added.
    hudOnly.add(colour("cnt_hands > 1", true, false, wxColour(1, 2, 3)));
    m_stats.setStatColors("Cash Player", "Hands", hudOnly);
    EXPECT_EQ("format_number(cnt_hands, 0, false, false)", u(build("Cash Player", "R").display[1].format));
}

TEST_F(StatQueryInfo, SortKeysTitlesOverridesAndInvalidStatistics)
{
    Array<OrderBy> orderBy;
    // Sort keys are turned into display positions in the order given. Won stands at 3 and Hands at
    // 0, and Nowhere is dropped because the report does not show it.
    orderBy.add(OrderBy{"Won", "desc"});
    orderBy.add(OrderBy{"Hands", "asc"});
    orderBy.add(OrderBy{"Nowhere", "asc"});
    // The order of these overrides is part of the test. For VPIP the format override comes before
    // the value override, and the value 7 has no effect, while Won has only a value override,
    // which does apply.
    report("Cash Player", "R", {"Hands", "VPIP", "Player", "Won"},
           overrides({{"stat", "Hands:width=3;title=Hnds"},
                      {"averagesummary", "VPIP,Won"},
                      {"grouping", "id_limit"},
                      {"row_color", "#Hands# > 1"},
                      {"stat:format:VPIP", "format('{1}', 2)"},
                      {"stat:value:VPIP", "7"},
                      {"stat:value:Won", "amt_won * 2"}}),
           orderBy);
    // The first list holds invalid columns and the second invalid statistics, so this marks the
    // statistic Player and no column.
    m_stats.setInvalidLists(Array<StatManager::st_invalid>(),
                            [] {
                                Array<StatManager::st_invalid> bad;
                                bad.add(StatManager::st_invalid{"Cash Player", "Player", "x"});
                                return bad;
                            }());
    // Built for the HUD so that no _PlayerInfo is inserted. The indexes below then equal the
    // positions in the report: Hands 0, VPIP 1, Player 2, Won 3.
    const StatManager::query_info info = build("Cash Player", "R", true);
    EXPECT_EQ("3:desc 0:asc ", u(info.sort_stats)) << "hidden statistics do not enter a HUD query";
    EXPECT_TRUE(info.average_summary);
    // The names are split at the comma and joined again with a comma and a space.
    EXPECT_EQ("VPIP, Won", u(info.average_summary_ignore));
    EXPECT_EQ("id_limit", u(info.grouping));
    EXPECT_EQ("cnt_hands > 1", u(info.row_color)) << "variables expanded";
    EXPECT_EQ("Hnds", u(info.display[0].title));
    EXPECT_EQ("VPIP", u(info.display[1].title));
    EXPECT_EQ("format('{1}', 2)", u(info.display[1].format));
    EXPECT_EQ("(cnt_vpip / cnt_hands) * 100", u(info.display[1].value))
        << "a value override after the format override is not seen";
    EXPECT_EQ("amt_won * 2", u(info.display[3].value));
    EXPECT_EQ(512, info.display[0].align);
    // The stat override also carried width=3, yet the width stays at the 60 of the definition.
    // Only its title is taken over.
    EXPECT_EQ(60, info.display[0].width);
    EXPECT_EQ("Hands played", u(info.display[0].detail));

    // An invalid statistic keeps its place and title, so the positions of the others do not move,
    // but its value becomes a fixed coloured text and both formats are emptied.
    const StatManager::display_info& bad = info.display[2];
    EXPECT_EQ("format('{CLR:990000}Bad Stat Value')", u(bad.value));
    EXPECT_EQ("", u(bad.format));
    EXPECT_EQ("", u(bad.summary_format));
    EXPECT_EQ("Player", u(bad.title));
    for (const StatManager::select_info& select : info.selects)
        EXPECT_NE("str_player_name", u(select.name)) << "an invalid statistic contributes no column";
}

// Columns named in row_color join the select list, so amt_won is fetched although no listed
// statistic uses it. The format override names cnt_vpip, which does not appear among the selects.
TEST_F(StatQueryInfo, OfRowColourAndALaterFormatOverrideOnlyTheFirstCollectsColumns)
{
    report("Cash Player", "R", {"Hands"}, overrides({{"row_color", "amt_won > 0"}, {"stat:format:Hands", "cnt_vpip"}}));
    std::string names;
    for (const StatManager::select_info& select : build("Cash Player", "R").selects)
        names += u(select.name) + " ";
    EXPECT_EQ("cnt_hands amt_won ", names);
}

// A report that does not exist still produces a statement, with nothing between SELECT and FROM
// but the filter marker, and has_summary stays true. A known report with an undefined statistic
// keeps a display entry for it, with zero sizes, empty texts and the flag off, so the positions
// still match the definition.
TEST_F(StatQueryInfo, UnknownReportAndUndefinedStatistics)
{
    const StatManager::query_info none = build("Cash Player", "Nothing");
    EXPECT_EQ(0, none.display.getCount());
    EXPECT_EQ(0, none.selects.getCount());
    EXPECT_TRUE(none.has_summary);
    EXPECT_TRUE(none.sql.StartsWith("SELECT {FILTERBEG}FROM")) << u(none.sql)
        << " (the active player of a missing report brings in the player's hands)";

    report("Cash Player", "R", {"Ghost"});
    const StatManager::query_info info = build("Cash Player", "R");
    ASSERT_EQ(1, info.display.getCount());
    EXPECT_EQ(0, info.display[0].align);
    EXPECT_EQ(0, info.display[0].width);
    EXPECT_EQ("", u(info.display[0].value));
    EXPECT_FALSE(info.display[0].show_when_applicable);
}

// A cacheable report yields two statements. The one in cache_sql sums the stored cnt_hands of
// cash_cache through a subquery, while the one in sql counts hands from the statistics table and
// keeps the {FILTERBEG} marker. Both must come out split, with no CACHE marker left in sql.
TEST_F(StatQueryInfo, TheCachePairIsSplit)
{
    // Tells the catalogue which fields cash_cache has. The cached statement can sum cnt_hands
    // because it is among them.
    m_stats.setDatabaseTableFields("cash_cache", list({"id_player", "id_gametype", "id_limit", "cnt_players",
                                                       "position_type", "flg_has_position_f", "flg_has_position_t",
                                                       "flg_has_position_r", "date_played_year_week", "cnt_hands"}));
    report("Cash Player", "R", {"Hands"});
    const StatManager::query_info info = build("Cash Player", "R");
    EXPECT_TRUE(info.cache_sql.StartsWith("SELECT sum(ic.cnt_hands) FROM (SELECT cash_cache.id_player,"))
        << u(info.cache_sql);
    EXPECT_TRUE(info.sql.StartsWith("SELECT (count(cash_hand_player_statistics.id_hand)) as \"cnt_hands\"\n{FILTERBEG}"))
        << u(info.sql);
    EXPECT_FALSE(info.sql.Contains("CACHE"));

    // A sorted report is no longer cacheable: no pair.
    report("Cash Player", "Sorted", {"Hands"}, overrides({{"orderby", "cnt_hands=desc"}}));
    // The sort term is the expanded column expression and not the selected name, and the marker
    // for the filter disappears together with the cached statement.
    const StatManager::query_info sorted = build("Cash Player", "Sorted");
    EXPECT_EQ("", u(sorted.cache_sql));
    EXPECT_FALSE(sorted.sql.Contains("{FILTERBEG}"));
    EXPECT_TRUE(sorted.sql.EndsWith(" ORDER BY (count(cash_hand_player_statistics.id_hand)) desc")) << u(sorted.sql);
}

// Runs one report through all the override lookups per row, so each row also shows that an
// override does not leak into the other answers. Order terms are split at semicolons, a trailing
// =desc or =asc sets the direction, and a term without one sorts ascending. The marker is matched
// by case, so x=DESC stays whole and becomes x=DESC asc. An orderby holding only a semicolon has
// no terms, and the search moves on to orderby_unexpanded.
TEST_F(StatQueryInfo, OverrideGrammar)
{
    const struct
    {
        const char* label;
        Array<Override> options;
        const char* orderBy;
        const char* summary;
        const char* groupSummary;
        const char* title;
        const char* grouping;
        const char* average;
    } rows[] = {
        {"orderby terms expanded, directions", overrides({{"orderby", "cnt_hands=desc;amt_won"}}),
         "(count(cash_hand_player_statistics.id_hand)) desc, (sum(cash_hand_player_statistics.amt_won)) asc", "", "",
         "", "", "-"},
        {"=asc is dropped", overrides({{"orderby", "amt_won=asc"}}), "(sum(cash_hand_player_statistics.amt_won)) asc",
         "", "", "", "", "-"},
        {"upper-case marker stays in the term and sorts ascending", overrides({{"orderby_unexpanded", "x=DESC"}}),
         "x=DESC asc", "", "", "", "", "-"},
        {"unexpanded terms as written", overrides({{"orderby_unexpanded", "cnt_hands=desc"}}), "cnt_hands desc", "",
         "", "", "", "-"},
        {"an empty orderby gives way to the next", overrides({{"orderby", ";"}, {"orderby_unexpanded", "a;b=desc"}}),
         "a asc, b desc", "", "", "", "", "-"},
        {"column summaries from the first override that has each",
         overrides({{"column", "cnt_hands:groupsummary=max"}, {"column", "cnt_hands:summary=avg;groupsummary=min"},
                    {"column", "cnt_hands:summary=sum"}}),
         "", "avg", "max", "", "", "-"},
        {"another column's name is not a prefix match", overrides({{"column", "cnt_handsx:summary=max"}}), "", "", "",
         "", "", "-"},
        {"titles", overrides({{"stat", "Hands:title=H"}, {"stat", "Hands:title=Other"}}), "", "", "", "H", "", "-"},
        {"grouping and average summary",
         overrides({{"grouping", "g"}, {"grouping", "h"}, {"averagesummary", "a,b"}}), "", "", "", "", "g", "a|b"},
        {"an empty average summary list", overrides({{"averagesummary", ""}}), "", "", "", "", "", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        report("Cash Player", "O", {"Hands"}, row.options);
        EXPECT_EQ(row.orderBy, u(m_stats.checkOrderByOverride("Cash Player", "O")));
        EXPECT_EQ(row.summary, u(m_stats.checkColumnSummaryOverride("Cash Player", "O", "cnt_hands")));
        // Summary and group summary are searched for separately. In the row with three column
        // overrides the group summary max comes from the first record, and the summary avg from
        // the second, since the first has none.
        EXPECT_EQ(row.groupSummary, u(m_stats.checkColumnGroupSummaryOverride("Cash Player", "O", "cnt_hands")));
        EXPECT_EQ(row.title, u(m_stats.checkStatHeaderTitleOverride("Cash Player", "O", "Hands")));
        EXPECT_EQ(row.grouping, u(m_stats.checkGroupingOverride("Cash Player", "O")));
        // Filled beforehand to show that a lookup without a match leaves the caller's list alone.
        Array<wxString> average = list({"untouched"});
        const bool found = m_stats.checkAverageSummaryOverride("Cash Player", "O", average);
        // A dash stands for no override found, which keeps it apart from an override with an empty
        // list: that one is found and gives an empty text.
        EXPECT_EQ(row.average, found ? joined(average, "|") : std::string("-"));
        if (!found)
        {
            EXPECT_EQ("untouched", joined(average));
        }
    }
    EXPECT_EQ("", u(m_stats.checkOrderByOverride("Cash Player", "No such report")));
}

// Setting a key again replaces its value, a different key of the same statistic is kept apart, and
// an unknown section is refused with false.
TEST_F(StatQueryInfo, StatisticOverridesAreStoredOncePerKey)
{
    EXPECT_TRUE(m_stats.setStatOver("Cash Player", "VPIP", "color", "true"));
    EXPECT_TRUE(m_stats.setStatOver("Cash Player", "VPIP", "color", "false"));
    EXPECT_TRUE(m_stats.setStatOver("Cash Player", "VPIP", "other", "x"));
    EXPECT_FALSE(m_stats.setStatOver("Nowhere", "VPIP", "color", "true"));
    // Counts the stored records directly. A lookup alone could return false from the newer of two
    // records and hide that the second call had appended instead of replaced.
    int records = 0;
    for (const StatManager::st_section& section : m_stats.getBaseSet())
        if (section.m_name == "Cash Player")
            for (const StatManager::st_statover& over : section.m_statOvers)
                if (over.m_stat == "VPIP" && over.m_key == "color")
                    ++records;
    EXPECT_EQ(1, records);
    StatManager::st_statover found;
    ASSERT_TRUE(m_stats.getStatOver("Cash Player", "VPIP", "color", found));
    EXPECT_EQ("false", u(found.m_value));
}
