// The statistic catalogue built in memory: lookups across the four sets, listing,
// editing, expansion with its cycles, colour-rule text, positional variants and the
// concurrency of readers with a writer that replaces the sets.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "Database/Stats/StatManager.h"

namespace
{
using Section = StatManager::st_section;

// Results become std::string so that GoogleTest can compare and print them. The UTF-8 buffer is a
// temporary that lives until the end of the return expression, long enough for std::string to copy
// it.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

Section section(const wxString& name)
{
    Section s;
    s.m_name = name;
    s.m_name2 = name;
    return s;
}

Array<Section> oneSection(const wxString& name)
{
    Array<Section> set;
    set.add(section(name));
    return set;
}

// Starts the tests from one small catalogue: the section Cash Player in each of the three
// installed sets, two built-in columns, and VPIP, whose value is a ratio of those columns. The
// expected texts below are built from these expressions, so a change here changes them too.
class StatCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stats.installSets(oneSection("Cash Player"), oneSection("Cash Player"), oneSection("Cash Player"));
        m_stats.addColumn("Cash Player", "cnt_hands", "sum(1)", false, "", "", 3, StatManager::FLAG_BUILTIN);
        m_stats.addColumn("Cash Player", "cnt_vpip", "sum(if[cash_hand_player_statistics.flg_vpip, 1, 0])", false,
                          "", "", 3, StatManager::FLAG_BUILTIN);
        m_stats.addStat("Cash Player", "VPIP", "", "", "VPIP", "(cnt_vpip / cnt_hands) * 100", "", "", 40, 0,
                        StatManager::FLAG_BUILTIN | StatManager::FLAG_TEMPORARY);
    }
    StatManager m_stats{"Test"};
};
} // namespace

TEST_F(StatCatalogue, LookupsFollowTheOrderOfTheSetsAndTheirComparisons)
{
    // Column names match regardless of case, whereas section names and statistic names must match
    // exactly.
    EXPECT_NE(m_stats.getColumn("Cash Player", "CNT_HANDS"), nullptr);
    EXPECT_EQ(m_stats.getColumn("cash player", "cnt_hands"), nullptr);
    EXPECT_EQ(m_stats.getStat("Cash Player", "vpip"), nullptr);
    ASSERT_NE(m_stats.getStat("Cash Player", "VPIP"), nullptr);

    // Three ways to be listed or not when the second argument of getColumns is false: a built-in
    // name with a leading underscore is left out, a customised one with an underscore stays, and a
    // temporary column is left out although getColumn still finds it.
    m_stats.addColumn("Cash Player", "_hidden", "sum(2)", false, "", "", 3, StatManager::FLAG_BUILTIN);
    m_stats.addColumn("Cash Player", "_mine", "sum(3)", false, "", "", 3, 0);
    m_stats.addColumn("Cash Player", "tmp", "sum(4)", false, "", "", 3, StatManager::FLAG_TEMPORARY);
    const Array<wxString> listed = m_stats.getColumns("Cash Player", false);
    ASSERT_EQ(listed.getCount(), 3);
    EXPECT_EQ(u(listed[0]), "cnt_hands");
    EXPECT_EQ(u(listed[1]), "cnt_vpip");
    EXPECT_EQ(u(listed[2]), "_mine");
    EXPECT_NE(m_stats.getColumn("Cash Player", "tmp"), nullptr);

    // A built-in add replaces the customised column of that name.
    m_stats.addColumn("Cash Player", "_mine", "sum(5)", false, "", "", 3, StatManager::FLAG_BUILTIN);
    EXPECT_EQ(u(m_stats.getColumnExpr("Cash Player", "_mine")), "sum(5)");
    // With true the built-in underscore names are listed as well: cnt_hands, cnt_vpip, _hidden and
    // _mine make four. The temporary tmp is still not counted.
    EXPECT_EQ(m_stats.getColumns("Cash Player", true).getCount(), 4);
}

// Columns are replaced by their expression in parentheses, and a division gets * 1.0 so that two
// integers do not divide as integers. With statsOnly set, #VPIP# is replaced but its column names
// stay. An unknown statistic empties the whole result, which wrapping turns into (). Quoted text
// and unknown words pass through unchanged.
TEST_F(StatCatalogue, ExpansionRules)
{
    struct Row
    {
        const char* expression;
        bool statsOnly;
        bool wrap;
        const char* expected;
    } rows[] = {
        {"cnt_vpip / cnt_hands", false, true,
         "(sum(if[cash_hand_player_statistics.flg_vpip, 1, 0])) * 1.0 / (sum(1))"},
        {"#VPIP#", true, false, "((cnt_vpip * 1.0 / cnt_hands) * 100)"},
        {"#Missing# + cnt_hands", false, true, "()"},
        {"#Missing# + cnt_hands", false, false, ""},
        {"'cnt_hands' + x", false, false, "'cnt_hands' + x"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.expression);
        EXPECT_EQ(u(m_stats.expandColumnExpr("Cash Player", row.expression, row.statsOnly, row.wrap)), row.expected);
    }

    Array<StatManager::st_invalid> invalid;
    // One invalid column turns the whole expansion into 0, not just its own term. The ratio
    // therefore becomes 0 instead of keeping a divisor of 0.
    invalid.add(StatManager::st_invalid{"Cash Player", "cnt_hands", "sum(1)"});
    m_stats.setInvalidLists(invalid, Array<StatManager::st_invalid>());
    EXPECT_EQ(u(m_stats.expandColumnExpr("Cash Player", "cnt_hands", false, true)), "0");
    EXPECT_EQ(u(m_stats.expandColumnExpr("Cash Player", "cnt_vpip / cnt_hands", false, true)), "0");
}

// Both cycles have two members: loop_a and loop_b as columns, Self and Other as statistics.
// Expansion must give up with an empty result, seen here as () because of the wrapping, while the
// calls that collect names must still return what they found. A missing cycle check would show as
// endless recursion rather than a failed comparison.
TEST_F(StatCatalogue, DefinitionsThatReachThemselvesStop)
{
    m_stats.addColumn("Cash Player", "loop_a", "sum(loop_b)", false, "", "", 3, StatManager::FLAG_BUILTIN);
    m_stats.addColumn("Cash Player", "loop_b", "loop_a + 1", false, "", "", 3, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "Self", "", "", "", "#Other# + 1", "", "", 0, 0, 3);
    m_stats.addStat("Cash Player", "Other", "", "", "", "#Self# * 2", "", "", 0, 0, 3);
    EXPECT_EQ(u(m_stats.expandColumnExpr("Cash Player", "loop_a", false, true)), "()");
    EXPECT_EQ(u(m_stats.expandColumnExpr("Cash Player", "#Self#", false, true)), "()");
    EXPECT_FALSE(m_stats.extractColumns("Cash Player", "loop_a").isEmpty());
    EXPECT_EQ(m_stats.getStatStats("Cash Player", "Self").getCount(), 2);
    wxString error;
    EXPECT_FALSE(m_stats.validVariableExpr("Cash Player", "#Self#", &error, false));
}

TEST_F(StatCatalogue, ColourRulesRoundTripThroughTheirText)
{
    Array<StatManager::st_color> rules;
    rules.add(StatManager::st_color{"#VPIP# > 20", true, false, wxColour(255, 0, 0, 255)});
    rules.add(StatManager::st_color{"#VPIP# < 5", false, true, wxColour(1, 2, 3, 4)});
    const wxString text = StatManager::colorsToText(rules);
    // The colour is written as a signed 32-bit number with alpha in the top byte, then red, green
    // and blue. Opaque red is 0xFFFF0000, which reads as -65536, and (1, 2, 3, 4) is 0x04010203,
    // or 67174915. A tab ends each rule, including the last.
    EXPECT_EQ(u(text), "\"#VPIP# > 20\":-65536:true:false\t\"#VPIP# < 5\":67174915:false:true\t");
    const Array<StatManager::st_color> back = StatManager::colorsFromText(text);
    ASSERT_EQ(back.getCount(), 2);
    EXPECT_EQ(u(back[1].m_condition), "#VPIP# < 5");
    EXPECT_EQ(back[1].m_color, wxColour(1, 2, 3, 4));
    EXPECT_TRUE(back[0].m_hud);
    EXPECT_TRUE(StatManager::colorsFromText("").isEmpty());
}

// One layer goes per call, so (((a))) keeps two pairs. In (a) + (b) the first and last parentheses
// do not belong together, and stripping them would leave a) + (b. Unbalanced text comes back as it
// was.
TEST(StatParens, RemovesOnlyRedundantPairs)
{
    struct Row
    {
        const char* in;
        const char* out;
    } rows[] = {
        {"((a))", "(a)"}, {"(((a)))", "((a))"}, {"x + ((a))", "x + (a)"}, {"((a) + (b))", "(a) + (b)"},
        {"(a) + (b)", "(a) + (b)"}, {"(a", "(a"}, {"a)", "a)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(u(prvRemoveRedundantParens(row.in)), row.out);
    }
}

// Creating the variant also creates a positional copy of each column that VPIP uses. An existing
// if condition is joined to the position test with AND, and a plain sum(1) gets an if around its
// argument. Hands outside the position yield null, which sum skips.
TEST_F(StatCatalogue, PositionalVariantRewritesColumnsOnce)
{
    const wxString name = m_stats.makeStatPositional("Cash Player", "VPIP", StatManager::POSITION_BB,
                                                     StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY);
    EXPECT_EQ(u(name), "_POS:VPIP:BBNA");
    EXPECT_EQ(u(m_stats.getColumnExpr("Cash Player", "_pos_bbna_cnt_vpip")),
              "sum(if[(lookup_positions.flg_bb=true) AND (cash_hand_player_statistics.flg_vpip), 1, null])");
    EXPECT_EQ(u(m_stats.getColumnExpr("Cash Player", "_pos_bbna_cnt_hands")),
              "sum(if[(lookup_positions.flg_bb=true), (1), null])");
    // Asking again gives the same name.
    EXPECT_EQ(u(m_stats.makeStatPositional("Cash Player", "VPIP", StatManager::POSITION_BB,
                                           StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY)),
              "_POS:VPIP:BBNA");
    // A position value outside the enumeration yields the name of the original statistic, so the
    // caller still has something usable.
    EXPECT_EQ(u(m_stats.makeStatPositional("Cash Player", "VPIP", static_cast<StatManager::position_type_e>(7),
                                           StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY)),
              "VPIP");
}

TEST_F(StatCatalogue, ReadersSeeWholeSetsWhileAWriterReplacesThem)
{
    std::atomic<bool> stop{false};
    // Readers only count mismatches, and the main thread checks the total once after joining them.
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop)
            {
                const wxString sql = m_stats.expandColumnExpr("Cash Player", "cnt_hands", false, true);
                // These are the only two definitions the writer installs, so an empty or mixed
                // text means that a reader looked at a set while it was being replaced.
                if (sql != "(sum(1))" && sql != "(sum(2))")
                    ++bad;
                m_stats.getStatType("Cash Player", "VPIP");
                m_stats.getColumns("Cash Player", true);
                const wxString expr = m_stats.getColumnExpr("Cash Player", "cnt_hands");
                if (expr != "sum(1)" && expr != "sum(2)")
                    ++bad;
                // The temporary column is in the sets or not, never half there.
                const wxString temporary = m_stats.getColumnExpr("Cash Player", "tmp_col");
                if (!temporary.empty() && temporary != "sum(3)")
                    ++bad;
            }
        });
    for (int round = 0; round < 100; ++round)
    {
        // The column goes into the new set before installSets publishes it. Installing an empty
        // section and adding cnt_hands afterwards would let readers find no definition in between.
        Array<Section> base = oneSection("Cash Player");
        StatManager::st_column column;
        column.m_section = "Cash Player";
        column.m_name = "cnt_hands";
        // Round 0 installs sum(2), which differs from the sum(1) of the fixture, and each later
        // round flips the value, so every replacement is a visible change.
        column.m_expr = round % 2 ? "sum(1)" : "sum(2)";
        base[0].m_columns.add(column);
        m_stats.installSets(base, oneSection("Cash Player"), oneSection("Cash Player"));
        // What report code does while queries run: a temporary definition, copy on write.
        m_stats.addColumn("Cash Player", "tmp_col", "sum(3)", false, "", "", 3, StatManager::FLAG_TEMPORARY);
        m_stats.remColumn("Cash Player", "tmp_col");
    }
    // Must come before the joins, since the readers loop until they see it. The joins in turn must
    // finish before the locals that the readers captured by reference go away.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(bad.load(), 0);
}
