// The Auto Rate rule text: reading, writing, the older forms, and the hands filter the
// rating adds to its statistics query.
#include <gtest/gtest.h>

#include "Players/AutoRate.h"
#include "Players/AutoRateOptions.h"

namespace
{
// The second value is empty by default, as only an operator such as "between" needs two.
AutoRate::rule_info rule(const char* stat, const char* oper, const char* v1, const char* v2 = "")
{
    AutoRate::rule_info r;
    r.stat = stat;
    r.oper = oper;
    r.value1 = v1;
    r.value2 = v2;
    return r;
}

AutoRate::icon_info icon(int number, const char* description, int priority,
                         std::initializer_list<AutoRate::rule_info> rules = {})
{
    AutoRate::icon_info i;
    i.icon = number;
    i.description = description;
    i.priority = priority;
    for (const auto& r : rules)
        i.rules.add(r);
    return i;
}

// "icon/description/priority[stat oper v1 v2;...]" per icon, joined by " | ".
std::string describe(const Array<AutoRate::icon_info>& set)
{
    std::string out;
    for (const AutoRate::icon_info& i : set)
    {
        if (!out.empty())
            out += " | ";
        out += wxString::Format("%d/%s/%d[", i.icon, i.description, i.priority).ToStdString();
        for (const AutoRate::rule_info& r : i.rules)
            out += (r.stat + " " + r.oper + " " + r.value1 + " " + r.value2 + ";").ToStdString();
        out += "]";
    }
    return out;
}

std::string read(const wxString& text)
{
    Array<AutoRate::icon_info> set;
    // An entry put in beforehand shows that loading replaces the set. If it added to it, "left
    // over" would appear in every result.
    set.add(icon(99, "left over", 1));
    AutoRate::inst()->loadData(text, set);
    return describe(set);
}

TEST(AutoRateRules, EmptyTextsAndTheEmptySet)
{
    EXPECT_EQ(read(""), "");
    EXPECT_EQ(read("VN4 Auto Rate\tv1.0\n"), "");
    wxString text = "anything";
    AutoRate::inst()->saveData(text, Array<AutoRate::icon_info>());
    // The old text is overwritten, and even an empty set is written with its header line.
    EXPECT_EQ(text, "VN4 Auto Rate\tv1.0\n");
}

TEST(AutoRateRules, AWrittenSetReadsBackTheSame)
{
    Array<AutoRate::icon_info> set;
    // Each rule becomes four quoted fields closed by a bar, with an empty fourth field where there
    // is no second value. The lines keep the order of the set, here 1, 10, 3, and are sorted
    // neither by icon nor by priority.
    set.add(icon(1, "Loose-Passive/Passive", 1,
                 {rule("VPIP", ">=", "30"), rule("PFR", "<", "5"), rule("Total AF", "between", "0", "1.5")}));
    set.add(icon(10, "Not Sure Yet", 14));
    set.add(icon(3, "Rock", 2, {rule("VPIP", "<=", "12")}));
    wxString text;
    AutoRate::inst()->saveData(text, set);
    EXPECT_EQ(text, "VN4 Auto Rate\tv1.0\n"
                    "1\tLoose-Passive/Passive\t1\t\"VPIP\",\">=\",\"30\",\"\"|\"PFR\",\"<\",\"5\",\"\"|"
                    "\"Total AF\",\"between\",\"0\",\"1.5\"|\n"
                    "10\tNot Sure Yet\t14\t\n"
                    "3\tRock\t2\t\"VPIP\",\"<=\",\"12\",\"\"|\n");
    EXPECT_EQ(read(text), describe(set));
    // Import and export use the same text form, so a round trip through them must give back the
    // same characters.
    Array<AutoRate::icon_info> imported;
    AutoRate::inst()->importRules(imported, text);
    wxString exported;
    AutoRate::inst()->exportRules(imported, exported);
    EXPECT_EQ(exported, text);
}

TEST(AutoRateRules, TheHeaderCountsForTheLinesAfterIt)
{
    // Without a header the icon number is read as counted from 1 and lowered by one, so 1 becomes
    // 0. With a header before it, as in the next check, it stays 1.
    EXPECT_EQ(read("1\tFishy\t3\t\n"), "0/Fishy/3[]");
    EXPECT_EQ(read("VN4 Auto Rate\tv1.0\n1\tFishy\t3\t\n"), "1/Fishy/3[]");
    // The same number 5 gives 4 above the header and 5 below it, so the header acts line by line
    // and not on the whole text.
    EXPECT_EQ(read("5\tA\t1\t\nVN4 Auto Rate\tv1.0\n5\tB\t1\t\n"), "4/A/1[] | 5/B/1[]");
    // Text that is no number counts as 0: the icon becomes 0 - 1 = -1 and the priority 0.
    EXPECT_EQ(read("x\tNo number\ty\t\n"), "-1/No number/0[]");
    EXPECT_EQ(read("two\tfields\n\n1\t2\t3\t4\t5\n"), "") << "two fields (no header) and five fields are skipped";
}

TEST(AutoRateRules, RulePieces)
{
    // A shortened header is enough for the number 2 to be kept. The blank after the 5 in the
    // result comes from the empty second value.
    EXPECT_EQ(read("VN4\tv\n2\tTag\t1\t\"VPIP\",\"between\",\"20\",\"30\"|\"PFR\",\">=\",\"5\",\"\"|\n"),
              "2/Tag/1[VPIP between 20 30;PFR >= 5 ;]");
    EXPECT_EQ(read("VN4\tv\n2\tTag\t1\t\"\",\">=\",\"5\",\"\"|\"VPIP\",\">=\",\"\",\"\"|\n"), "2/Tag/1[]")
        << "an empty statistic, or both values empty, leaves two parts";
}

TEST(AutoRateRules, CarriageReturnsFormNoRule)
{
    // Behind the last tab or bar there is still the carriage return, which must not be taken for
    // the start of another rule.
    EXPECT_EQ(read("VN4 Auto Rate\tv1.0\r\n1\tFishy\t3\t\r\n2\tRock\t1\t\"VPIP\",\"<\",\"10\",\"\"|\r\n"),
              "1/Fishy/3[] | 2/Rock/1[VPIP < 10 ;]");
}

TEST(AutoRateRules, TheOldestForm)
{
    // ARI_3 becomes icon 2, followed by priority and description. The rule lines hold numbers for
    // statistic and operator: 1 and 5 give VPIP between, 2 and 2 give PFR >=. The x is no number
    // and leaves the second value empty.
    EXPECT_EQ(read("Autorate data Begin\r\nARI_3\t2\tRock\r\n1\t5\t20\t30\r\n2\t2\t10\tx\r\n"),
              "2/Rock/2[VPIP between 20 30;PFR >= 10 ;]");
    // These statistic numbers give no rule, but the icon they belong to is kept.
    for (const char* stat : {"7", "19", "20"})
        EXPECT_EQ(read(wxString("Autorate data Begin\nARI_3\t2\tRock\n") + stat + "\t1\t5\t6\n"), "2/Rock/2[]")
            << stat;
    EXPECT_EQ(read("Autorate data Begin\nARI_3\t2\tRock\n1\t6\t5\t6\n26\t1\t5\t6\n1\t1\n"), "2/Rock/2[]")
        << "operator 6, statistic 26 and a short line give no rule";
    // A rule belongs to the icon line above it, so the second icon has none. A second value of 0
    // is kept as 0, even for an operator that needs one value.
    EXPECT_EQ(read("Autorate data Begin\nARI_1\t1\tA\n15\t1\t2\t0\nARI_2\t4\tB\n"), "0/A/1[Total AF > 2 0;] | 1/B/4[]");
}

TEST(AutoRateRules, TheHandsFilterOfTheStatisticsQuery)
{
    // The least number of hands, which appears in the added condition.
    SqlEditAddHandsFilter edit(50);
    // The condition goes right behind the CacheTable alias, with a WHERE of its own, or in front
    // of the existing condition joined by AND. Where the alias occurs twice, the later one is
    // edited. A query without it comes back unchanged.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT a FROM (SELECT x) AS CacheTable ORDER BY a", "SELECT a FROM (SELECT x) AS CacheTable WHERE cnt_hands >=50 ORDER BY a"},
        {"SELECT a FROM t AS CacheTable WHERE (id_player IN (1)) ORDER BY a",
         "SELECT a FROM t AS CacheTable WHERE cnt_hands >=50 AND (id_player IN (1)) ORDER BY a"},
        {"SELECT a FROM t AS CacheTable, (SELECT 1 AS CacheTable WHERE b) q WHERE c",
         "SELECT a FROM t AS CacheTable, (SELECT 1 AS CacheTable WHERE cnt_hands >=50 AND b) q WHERE c"},
        {"SELECT a FROM t WHERE b", "SELECT a FROM t WHERE b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edit.edit(c.in), c.out) << c.in;
}

TEST(AutoRateRules, ThePlayersSelectLeavesOutTheOwnPlayer)
{
    // Names and sites are parallel lists: the first name belongs to the first site, and so on.
    Array<wxString> players;
    players.add("O'Neil");
    players.add("Bob");
    Array<int> sites;
    sites.add(100);
    sites.add(7);
    // Names are put in lower case for the search column, and the quote is escaped with a
    // backslash, which needs the E'' form. A player with an alias is returned by the alias id.
    EXPECT_EQ(AutoRate::playersSelect(players, sites, 1234),
              "SELECT CASE WHEN p.id_player_alias <> 0 THEN p.id_player_alias ELSE p.id_player END FROM player p "
              "WHERE ((p.id_site=100 AND p.player_name_search=E'o\\'neil') OR (p.id_site=7 AND "
              "p.player_name_search=E'bob')) AND p.id_player <> 1234");
    // With -1 there is no own player to leave out, so the text ends after the name conditions.
    EXPECT_FALSE(AutoRate::playersSelect(players, sites, -1).Contains("<>  "));
    EXPECT_TRUE(AutoRate::playersSelect(players, sites, -1).EndsWith("E'bob'))"));
}

TEST(AutoRateRules, OptionTextsAndDefaults)
{
    EXPECT_EQ(AutoRateOptions::playersAtTableEnum("Between"), AutoRate::PAT_BETWEEN);
    // The texts are matched with their exact letter case, and one that is not known falls back to
    // PAT_GTE.
    EXPECT_EQ(AutoRateOptions::playersAtTableEnum("between"), AutoRate::PAT_GTE);
    EXPECT_EQ(AutoRateOptions::playersAtTableEnum("Less Than or Equal To"), AutoRate::PAT_LTE);
    EXPECT_EQ(AutoRateOptions::playersAtTableString(AutoRate::PAT_GTE), "Greater Than or Equal To");
    // Number 16 is the first user-defined description and 15 the last with a fixed name. A number
    // below the range gives "Default".
    EXPECT_EQ(AutoRateOptions::defaultIconDescription(16), "User Defined 1");
    EXPECT_EQ(AutoRateOptions::defaultIconDescription(15), "Inebriated");
    EXPECT_EQ(AutoRateOptions::defaultIconDescription(-3), "Default");
    // The flag picks the ending, so one setting is stored separately for cash and tournament play.
    EXPECT_EQ(AutoRateOptions::key("ar_crit_minhands", false), "ar_crit_minhands_cash");
    EXPECT_EQ(AutoRateOptions::key("ar_crit_minhands", true), "ar_crit_minhands_tourney");
    EXPECT_EQ(AutoRate::iconTable(false), "cash__icon");
    EXPECT_EQ(AutoRate::iconTable(true), "tourney__icon");
}
} // namespace
