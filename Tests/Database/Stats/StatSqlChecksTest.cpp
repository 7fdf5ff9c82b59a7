// The small analyses of the statistic SQL code: positional cache columns, the cache
// form's filter check, per-tournament sums and their column references, referenced
// statistics, the cacheability tests of a column expression and list de-duplication.
#include <algorithm>

#include "Database/LogCapture.h"
#include "Database/Stats/StatSqlFixture.h"

using namespace StatSqlSupport;

TEST(StatSqlPositional, CodesBecomeConditionsOverTheCachePositionColumns)
{
    // The code has four letters. The first two choose position_type, the third is i for true or o
    // for false, and the fourth names the flag column. With bbif that gives type 1 and
    // flg_has_position_f=true; "na" leaves the flag condition out and "al" the position type.
    const struct
    {
        const char* name;
        const char* expression;
        const char* column;
    } rows[] = {
        {"_pos_bbif_cnt_vpip", "(if[((position_type=1) AND (flg_has_position_f=true)), cnt_vpip, 0])", "cnt_vpip"},
        {"_pos_sbna_cnt_vpip", "(if[(position_type=0), cnt_vpip, 0])", "cnt_vpip"},
        {"_pos_alot_cnt_vpip", "(if[(flg_has_position_t=false), cnt_vpip, 0])", "cnt_vpip"},
        {"_pos_btor_amt_won", "(if[((position_type=5) AND (flg_has_position_r=false)), amt_won, 0])", "amt_won"},
        {"_pos_coir_x", "(if[((position_type=4) AND (flg_has_position_r=true)), x, 0])", "x"},
        {"_pos_epit_x", "(if[((position_type=2) AND (flg_has_position_t=true)), x, 0])", "x"},
        {"_pos_mpof_x", "(if[((position_type=3) AND (flg_has_position_f=false)), x, 0])", "x"},
        // Not positional: the name stays.
        {"cnt_vpip", "", "cnt_vpip"},
        {"_POS_bbif_cnt_vpip", "", "_POS_bbif_cnt_vpip"},
        {"_pos:cnt", "", "_pos:cnt"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Passed by reference and cut down to the plain column name, so every row needs a variable
        // of its own. The returned expression uses the cut name.
        wxString name = row.name;
        EXPECT_EQ(row.expression, u(StatManager::buildQuerySQLCheckPositional(name)));
        EXPECT_EQ(row.column, u(name));
    }
}

TEST(StatSqlPositional, ShortPositionInformationIsLoggedAndTheNameCut)
{
    // Has to exist before the call whose message it is to catch.
    LogCapture log;
    // Only three letters stand between the prefix and the next underscore, one short of a full
    // code. No expression comes back, yet the name loses its prefix as it would with a valid code.
    wxString name = "_pos_bbi_cnt_vpip";
    EXPECT_EQ("", u(StatManager::buildQuerySQLCheckPositional(name)));
    EXPECT_EQ("cnt_vpip", u(name));
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[StatManager] Invalid Position Information: bbi"), lines.end());
}

// The answer is true only if every column of every filter is known. In the last row cnt_hands is
// accepted, but id_limit, which is in neither list, makes the whole answer false.
TEST_F(StatSqlCatalogue, FilterCheckAcceptsCacheCustomAndDerivedPlayerFields)
{
    const Array<wxString> cache = list({"id_player", "cnt_hands", "amt_won"});
    const Array<wxString> custom = list({"cnt_vpip"});
    const struct
    {
        const char* label;
        std::initializer_list<const char*> filters;
        bool answer;
    } rows[] = {
        {"no filters", {}, true},
        {"a filter without columns", {"1 = 1"}, true},
        {"cache fields", {"cnt_hands > 10", "amt_won > 0"}, true},
        {"a custom field", {"cnt_vpip > 2"}, true},
        {"a derived player field absent from both tables", {"str_player_name = 'Ann'"}, true},
        {"a column in neither list", {"cnt_hands > 1", "id_limit = 3"}, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        // The two lists are the fields of the cache table and the custom fields. A column needs to
        // be in only one of them.
        EXPECT_EQ(row.answer, m_stats.buildQuerySQLCheckFilters("Cash Player", list(row.filters), cache, custom));
    }
}

// Reads the names that follow "table." in a piece of SQL. A character that cannot start a name
// ends the whole search, not just that one reference.
TEST(StatSqlTourneySums, ColumnReferencesOfOneTable)
{
    // Compare 9x with amt_buyin9. In the first the digit comes right after the dot, so the search
    // stops and even the later amt_fee is missed. In the second it comes after letters, so the
    // name is taken as far as amt_buyin.
    const struct
    {
        const char* label;
        const char* text;
        std::initializer_list<const char*> groupBy;
        const char* found;
    } rows[] = {
        {"in order, each once", "sum(tourney_summary.amt_buyin) + tourney_summary.amt_fee - tourney_summary.amt_buyin",
         {}, "tourney_summary.amt_buyin,tourney_summary.amt_fee"},
        {"grouped ones left out", "tourney_summary.id_tourney, tourney_summary.amt_fee", {"tourney_summary.id_tourney"},
         "tourney_summary.amt_fee"},
        {"a digit ends the extraction", "tourney_summary.9x, tourney_summary.amt_fee", {}, ""},
        {"an upper-case letter ends it", "tourney_summary.Amt, tourney_summary.amt_fee", {}, ""},
        {"so does a star", "tourney_summary.*", {}, ""},
        {"the column name stops at other characters", "tourney_summary.amt_buyin9 + 1", {},
         "tourney_summary.amt_buyin"},
        {"other tables are not read", "tourney_results.amt_won", {}, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.found,
                  joined(StatManager::extractColumnsFromSQL(list(row.groupBy), row.text, "tourney_summary")));
    }
}

// The aggregate is taken off in the inner select, and a note of the form name, tab, function
// records what the outer query has to apply. A count of hands is noted as sum, because partial
// counts must be added up.
TEST_F(StatSqlCatalogue, PerTournamentAggregatesLoseTheirFunctionAndLeaveNotes)
{
    // In the first row sum( and its closing bracket go while the outer brackets stay. Only
    // tourney_summary.amt_buyin is returned as found, since amt_won belongs to another table than
    // the one asked for.
    const struct
    {
        const char* label;
        const char* table;
        const char* select;
        const char* rewritten;
        const char* found;
        const char* notes;
    } rows[] = {
        {"a difference of per-tournament values", "tourney_summary",
         "(sum(tourney_results.amt_won - tourney_summary.amt_buyin)) as \"amt_net\"\n",
         "((tourney_results.amt_won - tourney_summary.amt_buyin)) as \"amt_net\"\n", "tourney_summary.amt_buyin",
         "amt_net\tsum"},
        {"only tourney_results: function dropped, nothing found in this pass", "tourney_summary",
         "(sum(tourney_results.amt_won)) as \"amt_prize\"\n", "((tourney_results.amt_won)) as \"amt_prize\"\n", "",
         "amt_prize\tsum"},
        {"a distinct count", "tourney_summary", "(count(distinct tourney_summary.id_tourney)) as \"cnt_tourneys\"\n",
         "((tourney_summary.id_tourney)) as \"cnt_tourneys\"\n", "tourney_summary.id_tourney",
         "cnt_tourneys\tcount distinct"},
        {"per-hand aggregates keep their function and get notes too; the outer query adds hand counts up",
         "tourney_hand_player_statistics",
         "(count(tourney_hand_player_statistics.id_hand)) as \"cnt_hands\",\n(avg(tourney_hand_player_statistics.x)) "
         "as \"avg_x\"\n",
         "(count(tourney_hand_player_statistics.id_hand)) as \"cnt_hands\",\n(avg(tourney_hand_player_statistics.x)) "
         "as \"avg_x\"\n",
         "", "cnt_hands\tsum,avg_x\tavg"},
        {"an unclosed call ends the rewriting", "tourney_summary", "(sum(tourney_summary.amt_buyin as \"a\"",
         "(sum(tourney_summary.amt_buyin as \"a\"", "", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        // The select text is rewritten in place and the notes are added to the list passed in, so
        // both start afresh for each row.
        wxString select = row.select;
        Array<wxString> notes;
        const Array<wxString> found = m_stats.fixTourneySums(Array<wxString>(), select, row.table, true, notes);
        EXPECT_EQ(row.rewritten, u(select));
        EXPECT_EQ(row.found, joined(found));
        EXPECT_EQ(row.notes, joined(notes));
    }
    wxString select = "(sum(tourney_summary.amt_buyin)) as \"a\"";
    Array<wxString> notes;
    // The fourth argument switches the rewriting off. Nothing is found and the text keeps its
    // aggregate.
    EXPECT_TRUE(m_stats.fixTourneySums(Array<wxString>(), select, "tourney_summary", false, notes).isEmpty());
    EXPECT_EQ("(sum(tourney_summary.amt_buyin)) as \"a\"", u(select)) << "disabled, nothing changes";
}

TEST_F(StatSqlCatalogue, ReferencedStatisticsFollowValuesFormatsAndColourRulesOnce)
{
    // one and two refer to each other, so the walk can end only because a name already listed is
    // not followed again.
    m_stats.addStat("Cash Player", "one", "", "", "", "#two# + 1", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "two", "", "", "", "#one# * 2", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "three", "", "", "", "cnt_hands", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    // The value names no statistic; three is reached only through the format. The unknown name
    // nobody must be passed over and not listed.
    m_stats.addStat("Cash Player", "four", "", "", "", "cnt_hands", "#three# + #nobody#", "", 0, 0,
                    StatManager::FLAG_BUILTIN);
    Array<StatManager::st_color> rules;
    StatManager::st_color rule;
    rule.m_condition = "#three# > 1";
    rules.add(rule);
    // This rule is the only way from one to three, so three in a result shows that colour rules
    // are followed too.
    m_stats.setStatColors("Cash Player", "one", rules);

    // The order is depth first, with a value read before the colour rules. From #two# comes two,
    // then one through its value, whose own reference to two is already listed, and then three
    // through the rule of one.
    const struct
    {
        const char* expression;
        const char* listed;
    } rows[] = {
        {"#one#", "one,two,three"},
        {"#two#", "two,one,three"},
        {"#four#", "four,three"},
        {"#nobody# + cnt_hands", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        Array<wxString> found;
        // The results go into the list passed in, in the order in which they are reached, so each
        // row needs an empty one.
        collectReferencedStats(m_stats, "Cash Player", row.expression, found);
        EXPECT_EQ(row.listed, joined(found));
    }
    // Starting from statistic one's value: two, then one through two, then three
    // through one's colour rule.
    Array<wxString> found;
    // Starts from the text "#two# + 1" and not from the name one, so one is listed only once two
    // leads back to it.
    collectReferencedStats(m_stats, "Cash Player", m_stats.getStatValue("Cash Player", "one"), found);
    EXPECT_EQ("two,one,three", joined(found));
}

// An aggregate needs its function name followed by a bracket, in either case and with blanks
// allowed between them. So "sum (" counts and "summary" does not.
TEST(StatSqlCacheability, AggregatesAndExclusions)
{
    // Several rows differ from a neighbour only in a blank, a dot or a line end and still expect
    // another answer: live_cash_player excludes an expression only when a dot follows it. Keep the
    // spelling of each row exactly as it is.
    const struct
    {
        const char* expression;
        bool aggregate;
        bool excluded;
    } rows[] = {
        {"sum(cash_hand_player_statistics.amt_won)", true, false},
        {"SUM(cash_hand_player_statistics.amt_won)", true, false},
        {"sum (cash_hand_player_statistics.amt_won)", true, false},
        {"bool_or (x)", true, false},
        {"summary", false, false},
        {"cash_hand_player_statistics.amt_won", false, false},
        {"count(distinct cash_hand_summary.id_hand)", true, false},
        {"count( DISTINCT cash_hand_summary.id_hand)", true, true},
        {"sum(cash_hand_summary.amt_f_effective_stack)", true, true},
        {"sum(tourney_hand_summary.amt_r_effective_stack)", true, true},
        {"count(live_cash_player)", true, false},
        {"count(live_cash_player.id_player)", true, true},
        {"sum(if[lookup_positions.flg_sb, 1, 0])", true, true},
        {"sum((select 1 from player))", true, true},
        {"sum(x)\nFROM y", true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(row.aggregate, hasAggregateFunction(row.expression));
        EXPECT_EQ(row.excluded, isColumnExprUncacheable(row.expression));
    }
}

// Equality is exact: case, trailing blanks and the empty string all count. Of several equal names
// the first one keeps its place.
TEST(StatSqlStrings, DuplicatesLeaveAndFirstOccurrencesKeepTheirOrder)
{
    const struct
    {
        const char* label;
        std::initializer_list<const char*> in;
        const char* out;
    } rows[] = {
        {"empty", {}, ""},
        {"one", {"x"}, "x"},
        {"repeats", {"x", "y", "x", "x", "z", "y"}, "x|y|z"},
        {"case counts", {"Name", "name"}, "Name|name"},
        {"blanks count", {"a ", "a"}, "a |a"},
        {"empty strings are values", {"", "", "b"}, "|b"},
        {"all equal", {"q", "q", "q", "q"}, "q"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        Array<wxString> names = list(row.in);
        removeDuplicateStrings(names);
        // The bar as separator makes empty names visible: {"", "", "b"} gives "|b", one empty name
        // and then b.
        EXPECT_EQ(row.out, joined(names, "|"));
    }
    // A list that never held anything must stay without storage, so the function may not allocate
    // before it has looked at the length.
    Array<wxString> none;
    removeDuplicateStrings(none);
    EXPECT_FALSE(none.hasStorage());
}

TEST(StatSqlStrings, LongListsAndSharedBodies)
{
    // Long enough for the hashed pass; every name three times, in a scrambled order.
    Array<wxString> names;
    // 7 and 500 have no common factor, so each round yields every number from 0 to 499 once, in
    // steps of 7 that wrap round: i = 72 gives 504 % 500 = 4. All first occurrences thus lie in
    // round 0, which fixes the expected order.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 500; ++i)
            names.add(wxString::Format("column_%d", (i * 7 + round) % 500));
    // Assigning an Array shares its body, whereas the loop below fills a separate one. The two
    // lists show how far the shortening reaches.
    Array<wxString> shared = names;
    Array<wxString> own;
    for (const wxString& name : names)
        own.add(name);
    removeDuplicateStrings(names);
    // Ends the test on a wrong length, as the loop below indexes 500 entries.
    ASSERT_EQ(500, names.getCount());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(wxString::Format("column_%d", (i * 7) % 500), names[i]) << i;
    EXPECT_EQ(500, shared.getCount()) << "a holder of the same body sees the shorter list";
    EXPECT_EQ(1500, own.getCount()) << "a list copied into a body of its own does not change";
}
