// A report written as query-file text: the document piece by piece, escaping that keeps
// it XML whatever the definitions hold, and the query model reading it back.
#include "Core/XPathExpression.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatSqlFixture.h"

using namespace StatSqlSupport;

namespace
{
using Override = StatManager::st_override;

// Fixture with Cash Hand statistics whose texts hold quotes, angle brackets and an ampersand. Each
// test builds a document with buildQueryXml and compares its text or loads it into
// XPathExpression. A changed definition here also changes the expected document in
// OneReportByteForByte.
class StatQueryXml : public StatSqlCatalogue
{
protected:
    void SetUp() override
    {
        // Must run first. This class adds only statistics, a variable and a report, so the columns
        // hand_no and amt_pot that they name have to be in the catalogue already.
        StatSqlCatalogue::SetUp();
        const int builtIn = StatManager::FLAG_BUILTIN;
        m_stats.addStat("Cash Hand", "Hand #", "The hand's number", "", "Hand", "hand_no", "hand_no", "", 80, 0,
                        builtIn | StatManager::FLAG_SHOW_WHEN_APPLICABLE);
        // The report below does not list this statistic, yet the expected document starts with its
        // column: no title, width 0, value hand_no.
        m_stats.addStat("Cash Hand", "_HandLaunch", "", "", "", "hand_no", "", "", 0, 0, builtIn);
        // The same quoted text is given for both formats because they are written differently: in
        // the format attribute the double quotes become single quotes, in summaryformat they
        // become &quot; and read back unchanged.
        m_stats.addStat("Cash Hand", "Pot", "Pot \"size\" <total>", "", "Pot & \"rake\"", "amt_pot",
                        "format(\"{1}\", amt_pot)", "format(\"{1}\", amt_pot)", 60, 512, builtIn);
        m_stats.addStat("Cash Hand", "Big", "", "", "Big", "BigPot", "/%.1f", "", 40, 2304, builtIn);
        // The summary text "Max " has a capital and a trailing blank on purpose. The document must
        // carry it as summary="max", so it is trimmed and put in lower case.
        m_stats.addVariable("Cash Hand", "BigPot", "amt_pot > 100", "Max ", "", builtIn);
        Array<Override> options;
        options.add(Override{"grouping", "hand_no"});
        // An empty value still switches this option on: the display line gets
        // averagesummary="true". Without the option the attribute is left out, as the next test
        // checks.
        options.add(Override{"averagesummary", ""});
        // The part before the colon names the column, the rest its attributes, split at
        // semicolons. The select element of amt_pot thus gets summary="avg" and
        // groupsummary="max", while hand_no keeps an empty summary.
        options.add(Override{"column", "amt_pot:summary=avg;groupsummary=max"});
        Array<StatManager::st_orderby> orderBy;
        // Becomes sortstats="2:desc ". Pot is second in the report's own list, and the number does
        // not count the launcher column that is put in front, although this makes Pot the third
        // display column.
        orderBy.add(StatManager::st_orderby{"Pot", "desc"});
        m_stats.addReport("Cash Hand", "Hands", "", list({"Hand #", "Pot", "Big"}), Array<wxString>(), false,
                          orderBy, options, false, "", true, false, 0, 0);
    }
};
} // namespace

TEST_F(StatQueryXml, OneReportByteForByte)
{
    // Kept apart because it is used twice: spliced into the expected document and compared with
    // the raw element read back. The two blanks after GROUP BY and the one at the end belong to
    // the expected text.
    const std::string sql = "SELECT (cash_hand_summary.hand_no) as \"hand_no\",\n"
                            "(cash_hand_summary.amt_pot) as \"amt_pot\"\n"
                            "{FILTERBEG}FROM\tcash_hand_summary\n"
                            "WHERE 1=1{FILTEREND} GROUP BY  (cash_hand_summary.hand_no) ";
    // Tabs, line ends and doubled blanks are all compared, so any change to the writer's layout
    // has to be repeated here. The variable's ">" is escaped as &gt;, while the statement needs no
    // escaping inside its CDATA section.
    const std::string expected =
        "<query id=\"Cash Hand/Hands\">\n\t<sql>\n\t\t<raw>\n\t\t\t<![CDATA[\n\t\t\t\t" + sql +
        "\n\t\t\t]]>\n\t\t</raw>\n\n"
        "\t\t<select type=\"string\" name=\"hand_no\" summary=\"\"/>\n"
        "\t\t<select type=\"float\" name=\"amt_pot\" summary=\"avg\" groupsummary=\"max\" />\n"
        "\n"
        "\t\t<variable type=\"\" name=\"BigPot\" value=\"amt_pot &gt; 100\" summary=\"max\"/>\n"
        "\n"
        "\t\t<grouping value=\"hand_no\"/>\n"
        "\t</sql>\n\n\t<display hassummary=\"false\" sortstats=\"2:desc \"  averagesummary=\"true\"  hud=\"false\">\n"
        "\t\t<column title=\"\"\n\t\t\t\tdetail=\"\"\n\t\t\t\twidth=\"0\"\n\t\t\t\tvalue=\"hand_no\"\n"
        "\t\t\t\tformat=\"\"\n\t\t\t\tsummaryformat=\"\"\n\t\t\t\talign=\"left\"\n"
        "\t\t\t\tshowwhenapplicable=\"false\"\n\t\t\t\t/>\n\n"
        "\t\t<column title=\"Hand\"\n\t\t\t\tdetail=\"The hand's number\"\n\t\t\t\twidth=\"80\"\n"
        "\t\t\t\tvalue=\"hand_no\"\n\t\t\t\tformat=\"hand_no\"\n\t\t\t\tsummaryformat=\"\"\n\t\t\t\talign=\"left\"\n"
        "\t\t\t\tshowwhenapplicable=\"true\"\n\t\t\t\t/>\n\n"
        "\t\t<column title=\"Pot &amp; &quot;rake&quot;\"\n\t\t\t\tdetail=\"Pot &quot;size&quot; &lt;total&gt;\"\n"
        "\t\t\t\twidth=\"60\"\n\t\t\t\tvalue=\"amt_pot\"\n\t\t\t\tformat=\"format('{1}', amt_pot)\"\n"
        "\t\t\t\tsummaryformat=\"format(&quot;{1}&quot;, amt_pot)\"\n\t\t\t\talign=\"right\"\n"
        "\t\t\t\tshowwhenapplicable=\"false\"\n\t\t\t\t/>\n\n"
        "\t\t<column title=\"Big\"\n\t\t\t\tdetail=\"\"\n\t\t\t\twidth=\"40\"\n\t\t\t\tvalue=\"BigPot\"\n"
        "\t\t\t\tformat=\"/%.1f\"\n\t\t\t\tsummaryformat=\"\"\n\t\t\t\talign=\"center\"\n"
        "\t\t\t\tshowwhenapplicable=\"false\"\n\t\t\t\t/>\n\n"
        "\t</display>\n</query>";
    const wxString xml = m_stats.buildQueryXml("Cash Hand", "Hands", false, 0);
    EXPECT_EQ(expected, u(xml));

    // The query model reads the same columns and display back.
    XPathExpression read;
    wxString error;
    // An assertion rather than an expectation, as the look-ups below mean nothing on a document
    // that did not load.
    ASSERT_TRUE(read.load(xml, error)) << u(error);
    EXPECT_EQ("hand_no,amt_pot", joined(read.findValues("/query/sql/select/@name")));
    // The leading comma stands for the launcher's empty title, so this checks four columns and not
    // three.
    EXPECT_EQ(",Hand,Pot & \"rake\",Big", joined(read.findValues("/query/display/column/@title")));
    EXPECT_EQ("Pot \"size\" <total>", u(read.findValue("/query/display/column[3]/@detail")));
    EXPECT_EQ("format(\"{1}\", amt_pot)", u(read.findValue("/query/display/column[3]/@summaryformat")));
    EXPECT_EQ("amt_pot > 100", u(read.findValue("/query/sql/variable/@value")));
    // CDATA keeps white space, so the line ends and tabs the writer puts around the statement are
    // part of the value: four tabs before it and three after it.
    EXPECT_EQ("\n\t\t\t\t" + sql + "\n\t\t\t", u(read.findValue("/query/sql/raw")));
    std::unique_ptr<Query> query;
    // The pointer is used right below, so a constructor that throws has to end the test here.
    ASSERT_NO_THROW(query = std::make_unique<Query>(xml));
    EXPECT_EQ("Cash Hand/Hands", u(query->getName()));
    EXPECT_FALSE(query->hasSummary());
    ASSERT_EQ(4, query->getDisplayColCount());
    // Expected values by display position, with the launcher at index 0. The texts are unescaped:
    // what was written as &amp; and &quot; must come back as the characters of the definitions.
    const struct
    {
        const char* title;
        const char* detail;
        int width;
        const char* align;
        const char* value;
        bool applicable;
    } columns[] = {
        {"", "", 0, "left", "hand_no", false},
        {"Hand", "The hand's number", 80, "left", "hand_no", true},
        {"Pot & \"rake\"", "Pot \"size\" <total>", 60, "right", "amt_pot", false},
        {"Big", "", 40, "center", "BigPot", false},
    };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(columns[i].value);
        EXPECT_EQ(columns[i].title, u(query->getDisplayColTitle(i)));
        EXPECT_EQ(columns[i].detail, u(query->getDisplayColDetail(i)));
        EXPECT_EQ(columns[i].width, query->getDisplayColWidth(i));
        EXPECT_EQ(columns[i].align, u(query->getDisplayColAlign(i)));
        EXPECT_EQ(columns[i].value, u(query->getDisplayColValue(i)));
        EXPECT_EQ(columns[i].applicable, query->getDisplayColShowWhenApplicable(i));
    }
    // Index 2 is Pot. The single quotes are already in the document, so unlike the summary format
    // this text does not come back as it was defined.
    EXPECT_EQ("format('{1}', amt_pot)", u(query->getDisplayColFormat(2)));
}

TEST_F(StatQueryXml, HiddenStatisticsCacheTextAndTheBareDisplayLine)
{
    // Lists the launcher itself, ahead of Hand #, to see whether the automatic one is still added.
    // There is no sort order and no option, and the summary flag is true, so the display line is
    // at its shortest.
    m_stats.addReport("Cash Hand", "Launch", "", list({"_HandLaunch", "Hand #"}), Array<wxString>(), false,
                      Array<StatManager::st_orderby>(), Array<Override>(), true, "", true, false, 0, 0);
    const wxString xml = m_stats.buildQueryXml("Cash Hand", "Launch", true, 0);
    XPathExpression read;
    wxString error;
    ASSERT_TRUE(read.load(xml, error)) << u(error);
    EXPECT_EQ(",,Hand", joined(read.findValues("/query/display/column/@title")))
        << "a second launcher goes in front, also in a HUD document";
    // With neither sort order nor averagesummary, both attributes vanish together with the extra
    // blanks around them. The third argument of buildQueryXml comes out as the hud attribute.
    EXPECT_TRUE(xml.Contains("\t</sql>\n\n\t<display hassummary=\"true\" hud=\"true\">\n"));
    EXPECT_TRUE(xml.Contains("\n\t\t</raw>\n\n\t\t<select ")) << "no cache element without cache text";

    // The player document below must have a cache element. Its statistic reads cnt_hands and its
    // cache statement joins on id_player, and both are among the fields registered here.
    m_stats.setDatabaseTableFields("cash_cache", list({"id_player", "id_gametype", "id_limit", "cnt_players",
                                                       "position_type", "flg_has_position_f", "flg_has_position_t",
                                                       "flg_has_position_r", "date_played_year_week", "cnt_hands"}));
    m_stats.addStat("Cash Player", "Hands", "", "", "Hands", "cnt_hands", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    m_stats.addStat("Cash Player", "Player", "", "", "Player", "str_player_name", "", "", 0, 0,
                    StatManager::FLAG_BUILTIN);
    m_stats.addReport("Cash Player", "P", "", list({"Hands", "Player"}), Array<wxString>(), false,
                      Array<StatManager::st_orderby>(), Array<Override>(), true, "", true, false, 0, 0);
    const wxString player = m_stats.buildQueryXml("Cash Player", "P", true, 0);
    // Pins the place of the cache element: straight after raw and before the first select.
    EXPECT_TRUE(player.Contains("\n\t\t</raw>\n\n\t\t<cache>\n\t\t\t<![CDATA[\n\t\t\t\tSELECT "))
        << u(player);
    // The player's name is not a field of cash_cache, so the cache statement joins the player
    // table through id_player and groups by the name.
    EXPECT_TRUE(player.Contains(") ic,player WHERE player.id_player=ic.id_player  GROUP BY player.player_name\n\t\t\t]]>\n\t\t</cache>\n\n\t\t<select "))
        << u(player);
    XPathExpression readPlayer;
    ASSERT_TRUE(readPlayer.load(player, error)) << u(error);
    EXPECT_EQ("", u(readPlayer.findValue("/query/display/column[1]/@title")))
        << "_PlayerInfo in front of the first statistic, also in a HUD document";
    EXPECT_EQ("Hands", u(readPlayer.findValue("/query/display/column[2]/@title")));
}

TEST_F(StatQueryXml, DefinitionTextCannotBreakTheDocument)
{
    // The expression goes into the statement, which stands in a CDATA section. A "]]>" ends such a
    // section wherever it occurs, even within an SQL string.
    m_stats.addColumn("Cash Hand", "odd", "cash_hand_summary.hand_no || ']]>'", false, "", "", 5,
                      StatManager::FLAG_BUILTIN);
    // Each text would change the document's structure if written as it is: the description would
    // close its column and open another, and the title would end its attribute and start an
    // element named evil.
    m_stats.addStat("Cash Hand", "Odd", "</column><column title=\"x", "", "\"/><evil a=\"", "odd",
                    "'a' + \"]]>\"", "", 10, 0, StatManager::FLAG_BUILTIN);
    m_stats.addReport("Cash Hand", "Odd", "", list({"Odd"}), Array<wxString>(), false,
                      Array<StatManager::st_orderby>(),
                      [] {
                          Array<Override> options;
                          // The option row_color becomes the rowcolor attribute. An XML parser
                          // turns a plain line end in an attribute into a blank, so it has to be
                          // written as a character reference to be read back.
                          options.add(Override{"row_color", "if(odd < 0, \"<red>\", '')\nnext"});
                          return options;
                      }(),
                      true, "", true, false, 0, 0);
    const wxString xml = m_stats.buildQueryXml("Cash Hand", "Odd", false, 0);
    XPathExpression read;
    wxString error;
    ASSERT_TRUE(read.load(xml, error)) << u(error) << "\n" << u(xml);
    // Exactly one column, the report's only statistic. A second one would mean that the
    // description had been read as markup.
    EXPECT_EQ(1, read.findValues("/query/display/column").getCount());
    EXPECT_EQ(0, read.findValues("//evil").getCount());
    EXPECT_EQ("\"/><evil a=\"", u(read.findValue("/query/display/column/@title")));
    EXPECT_EQ("</column><column title=\"x", u(read.findValue("/query/display/column/@detail")));
    EXPECT_EQ("if(odd < 0, \"<red>\", '')\nnext", u(read.findValue("/query/display/@rowcolor")))
        << "the line end survives attribute normalisation";
    // The statement's "]]>" is split over two sections, which together hold it whole.
    std::string raw;
    // node() gives the sections one by one, so their texts are joined before the search. The value
    // of a single piece would hold only a part of the statement.
    for (const wxString& piece : read.findValues("/query/sql/raw/node()"))
        raw += u(piece);
    EXPECT_NE(std::string::npos, raw.find("cash_hand_summary.hand_no || ']]>'")) << raw;
}

// Variables are written so that one comes before those that mention its name. The comparison is by
// plain text, and a limit on the swaps ends the ordering where no valid order exists.
TEST_F(StatQueryXml, VariablesOrderedByAnyOccurrenceWithinTwentyFiveSwaps)
{
    const int builtIn = StatManager::FLAG_BUILTIN;
    m_stats.addVariable("Cash Hand", "S", "amt_pot", "", "", builtIn);
    m_stats.addVariable("Cash Hand", "SS", "amt_pot * 2", "", "", builtIn);
    // W mentions only SS, but the text "SS" also contains "S", so the ordering treats W as
    // depending on S too.
    m_stats.addVariable("Cash Hand", "W", "SS + 1", "", "", builtIn);
    // X and Y name each other, so no order can satisfy both and only the limit on swaps ends the
    // work.
    m_stats.addVariable("Cash Hand", "X", "Y + 1", "", "", builtIn);
    m_stats.addVariable("Cash Hand", "Y", "X + 1", "", "", builtIn);
    const struct
    {
        const char* label;
        const char* value;
        const char* order;
    } rows[] = {
        // The report query keeps S after W (SS is another name); the query text moves it.
        {"a name inside a longer word counts", "W + S", "S,SS,W"},
        // Every swap turns the pair round; the twenty-fifth leaves them turned.
        {"a cycle stops after the twenty-fifth swap", "X + Y", "Y,X"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Both rows reuse the names V and Vars. The second row can pass only if the new value
        // replaces the first one.
        m_stats.addStat("Cash Hand", "V", "", "", "V", row.value, "", "", 0, 0, builtIn);
        m_stats.addReport("Cash Hand", "Vars", "", list({"V"}), Array<wxString>(), false,
                          Array<StatManager::st_orderby>(), Array<Override>(), true, "", true, false, 0, 0);
        XPathExpression read;
        wxString error;
        ASSERT_TRUE(read.load(m_stats.buildQueryXml("Cash Hand", "Vars", false, 0), error)) << u(error);
        // For the cycle the result depends on whether the limit is odd or even: from X,Y one swap
        // gives Y,X and two give X,Y again, so twenty-five end at Y,X. An even limit would turn
        // this expectation round.
        EXPECT_EQ(row.order, joined(read.findValues("/query/sql/variable/@name")));
    }
}
