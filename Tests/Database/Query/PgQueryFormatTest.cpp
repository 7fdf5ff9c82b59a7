/*
 * Checks how a query turns the cells of a fetched row into shown text, summary text and tooltips.
 * A test builds a small definition with rawDefinition, runs its SELECT of constants on the
 * fixture's database, moves to a row and compares the formatted strings. The row must be current
 * before a cell is formatted, so most tests go through runOne, while the summary test reads to the
 * last row first. The add-on test also changes the query's display column and predicate from
 * outside, between building the query and running it.
 */
#include <gtest/gtest.h>

#include "PgQueryFixture.h"

namespace
{
// An add-on statistic whose answer is fixed: the value and its two parts, tab-separated.
class FixedRemote : public QE_Function
{
public:
    // The argument count is 0 and the answer is handed in, so a test can fix every field of the
    // tab-separated text.
    FixedRemote(const wxString& name, const wxString& answer)
        : QE_Function(name, 0, "", "")
        , m_answer(answer)
    {
    }
    // Returned as a string token, so the tabs survive and the formatter has to split the fields
    // itself.
    QE_Token execute(Array<QE_Token>) override { return QE_Token(m_answer, QE_Token::TYPE_STRING); }

private:
    wxString m_answer;
};
} // namespace

class PgQueryFormat : public PgQueryFixture
{
protected:
    // One row of the statement, made current.
    void runOne(Query& query)
    {
        // The helper has to return void, because gtest's fatal assertions leave a function with a
        // plain return. The first next() moves onto the first row; execute alone does not.
        wxString error;
        ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
        ASSERT_TRUE(query.next());
    }
};

TEST_F(PgQueryFormat, APercentageWithoutABaseShowsTheInvalidValueText)
{
    // The value is 2 / base * 100. A base of 0.004 counts as no base although the division would
    // give 50000, while 0.5 is accepted and gives 400, so the cut lies somewhere between these
    // two.
    struct Case
    {
        const char* base;
        bool invalid;
    } cases[] = {{"0", true}, {"0.00", true}, {"0.004", true}, {"0.5", false}, {"40", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        // The casts make both columns float8; PostgreSQL would otherwise read 0.5 as numeric and
        // 40 as integer.
        Query query(rawDefinition(wxString("SELECT 2::float8 AS a, ") + c.base + "::float8 AS b WHERE 1=1",
                                  "a:float b:float", "<column title='P' value='a / b * 100' format='/%.1f'/>"));
        runOne(query);
        // Starts at 0, so the valid cases hold whether the call writes a 0 or leaves the flag
        // alone.
        int invalid = 0;
        const std::string shown = utf8(query.getFormatted(0, -1, &invalid));
        if (c.invalid)
        {
            EXPECT_EQ(shown, "{CLR:c0c0c0}-");
            EXPECT_EQ(invalid, 1);
        }
        else
        {
            EXPECT_NE(shown, "{CLR:c0c0c0}-");
            EXPECT_EQ(invalid, 0);
        }
    }
}

TEST_F(PgQueryFormat, NumberFormatsTakeTheColumnsDecimalsOrTheCallersAndRefuseWidths)
{
    // Decimals of -1 leave the choice to the column's format, and another number replaces it:
    // 12.3456 with /%.1f shows 12.3, but 12.346 when the caller asks for 3. Formats that name no
    // decimals, /%d and /%s, show two. Text around the placeholder is kept, %% becomes one percent
    // sign, and a second placeholder repeats the value, as in 12.3 (12).
    struct Case
    {
        const char* format;
        int decimals;
        const char* shown;
    } cases[] = {
        {"/%.1f", -1, "12.3"},       {"/%.1f", 3, "12.346"},   {"/%5.2f", -1, "12.35"},
        {"/%,.2f", -1, "12.35"},     {"/%.0f", -1, "12"},       {"/%d", -1, "12.35"},   {"/%.0d", -1, "12"},
        {"/%.1f%%", -1, "12.3%"},    {"/%.1f bb", -1, "12.3 bb"}, {"/%.1f (%.0d)", -1, "12.3 (12)"},
        {"/%s", -1, "12.35"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.decimals));
        Query query(rawDefinition("SELECT 12.3456::float8 AS v WHERE 1=1", "v:float",
                                  wxString("<column title='V' value='v' format='") + c.format + "'/>"));
        runOne(query);
        EXPECT_EQ(utf8(query.getFormatted(0, c.decimals)), c.shown);
    }

    // A number format on a text value shows the text.
    Query text(rawDefinition("SELECT 'n/a' AS v WHERE 1=1", "v:string", "<column title='V' value='v' format='/%.1f'/>"));
    runOne(text);
    EXPECT_EQ(utf8(text.getFormatted(0, -1)), "n/a");
}

TEST_F(PgQueryFormat, ExpressionFormatsAndTheirFailures)
{
    // Without the leading slash a format is an expression to evaluate. The first one names 2
    // decimals itself, which hold for -1 and give way to the caller's 0; the second fails because
    // sqrt gets a text.
    Query query(rawDefinition("SELECT 3 AS v WHERE 1=1", "v:int",
                              "<column title='V' value='v' format=\"format_number(v, 2, false, false)\"/>"
                              "<column title='W' value='v' format=\"sqrt('abc')\"/>"));
    runOne(query);
    EXPECT_EQ(utf8(query.getFormatted(0, -1)), "3.00");
    EXPECT_EQ(utf8(query.getFormatted(0, 0)), "3") << "the caller's decimals reach format_number";
    const std::string failed = utf8(query.getFormatted(1, -1));
    // rfind with position 0 matches at the start only, so this tests the prefix and leaves the
    // wording of the error open.
    EXPECT_EQ(failed.rfind("{CLR:990000}Error: ", 0), 0u) << failed;
    EXPECT_EQ(utf8(QueryRunTestAccess(query).display()[1].formattedText), "") << "a failed format keeps its text";
    // The definition has columns 0 and 1; an index past them gives an empty text instead of an
    // error.
    EXPECT_EQ(query.getFormatted(5, -1), "");
}

TEST_F(PgQueryFormat, AddOnValuesShowTheirFirstFieldAndTheirPartsInTheTooltip)
{
    Query query(rawDefinition("SELECT 1 AS v WHERE 1=1", "v:int", "<column title='R' detail='Remote' value='v'/>"));
    QueryRunTestAccess access(query);
    // The predicate belongs to the query, so the function can be added only once the query exists.
    // It has to be there before parsePredicate meets its name below.
    access.predicate().addFunction(new FixedRemote("_remote_stat", "12.5\t5\t40"));
    // A reference into the query's own display columns. Format and tokens are set together, since
    // the tokens are the parsed form of the format text.
    Query::display_info& column = access.display()[0];
    column.format = "_remote_stat";
    column.formatTokens = access.predicate().parsePredicate(column.format, true);
    runOne(query);
    // The answer holds the fields 12.5, 5 and 40. The first is the shown value and takes the
    // caller's decimals, the other two form 5/40, and the tooltip carries the whole answer with
    // its tabs.
    EXPECT_EQ(utf8(query.getFormatted(0, -1)), "12.5");
    EXPECT_EQ(utf8(query.getFormatted(0, 2)), "12.50");
    EXPECT_EQ(utf8(query.getPercentDetails(0)), "5/40");
    EXPECT_EQ(utf8(query.getToolTip(0)), "Remote\nValue: 12.5\t5\t40");
}

TEST_F(PgQueryFormat, TooltipsNameTheStatisticTheValueAndAPercentagesParts)
{
    // The format is a fixed text on purpose: 13 / 25 * 100 is 52.0, so a tooltip saying 52.1
    // proves that it shows the formatted text, without its colour markup, and not the computed
    // value.
    Query query(rawDefinition(
        "SELECT 13 AS a, 25 AS b WHERE 1=1", "a:int b:int",
        "<column title='VPIP' detail='VPIP' value='a / b * 100' format=\"'{CLR:ff0000}52.1'\"/>"
        "<column title='Plain' detail='Plain' value='a' format='/%.0f'/>"));
    runOne(query);
    EXPECT_EQ(utf8(query.getToolTip(0)), "VPIP\nValue: 52.1 (13/25)");
    EXPECT_EQ(utf8(query.getPercentDetailsExp(0)), "13.00/25.00");
    wxString numerator;
    wxString denominator;
    ASSERT_TRUE(query.getPercentExpressions(0, numerator, denominator));
    // The value expression is cut at the division and before the * 100, and the blanks around the
    // names stay.
    EXPECT_EQ(utf8(numerator), "a ");
    EXPECT_EQ(utf8(denominator), " b ");
    EXPECT_FALSE(query.getPercentExpressions(2, numerator, denominator));
    EXPECT_EQ(utf8(query.getToolTip(1)), "Plain\nValue: 13");
    EXPECT_EQ(utf8(query.getPercentDetails(1)), "");
}

TEST_F(PgQueryFormat, ATooltipAroundTheShownTextEqualsTheOneThatFormatsTheCellItself)
{
    // Every kind of cell: a percentage with a number format, one without a base, a
    // coloured expression, a failing expression, a text, an empty value, counts in the
    // thousands with a sign.
    Query query(rawDefinition(
        "SELECT 1234567 AS a, -2500 AS b, 0 AS z, 'txt' AS t WHERE 1=1", "a:int b:int z:int t:string",
        "<column title='P' detail='Pct' value='a / b * 100' format='/%.1f'/>"
        "<column title='I' detail='Invalid' value='a / z * 100' format='/%.1f'/>"
        "<column title='C' detail='Coloured' value='a' format=\"'{CLR:ff0000}x'\"/>"
        "<column title='F' detail='Failing' value='a' format=\"sqrt('abc')\"/>"
        "<column title='T' detail='Text' value='t' format='/%.1f'/>"
        "<column title='M' detail='Markup only' value='t' format=\"'{B}'\"/>"));
    runOne(query);
    // Column 3 is left out because the wording of its error is not fixed; it is checked after the
    // loop. In column 0, 1234567 / -2500 * 100 is -49382.68, shown as -49382.7, and only the parts
    // get thousands separators. In column 5 nothing is left once the markup is removed, so the
    // tooltip falls back to the value txt.
    const struct
    {
        int column;
        const char* tooltip;
    } cases[] = {
        {0, "Pct\nValue: -49382.7 (1,234,567/-2,500)"},
        {1, "Invalid\nValue: - (1,234,567/0)"},
        {2, "Coloured\nValue: x"},
        {4, "Text\nValue: txt"},
        {5, "Markup only\nValue: txt"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.column);
        const wxString shown = query.getFormatted(c.column, -1);
        EXPECT_EQ(utf8(query.getToolTip(c.column, shown)), c.tooltip);
        EXPECT_EQ(utf8(query.getToolTip(c.column)), c.tooltip);
    }
    const wxString failed = query.getFormatted(3, -1);
    EXPECT_EQ(query.getToolTip(3, failed), query.getToolTip(3));
    EXPECT_EQ(utf8(query.getToolTip(3, failed)).rfind("Failing\nValue: Error: ", 0), 0u) << utf8(failed);
    EXPECT_EQ(utf8(query.getPercentDetails(0)), "1,234,567/-2,500");
    // A column that does not exist has no tooltip, even when a shown text is passed in.
    EXPECT_EQ(query.getToolTip(9, "x"), "");
}

TEST_F(PgQueryFormat, AnAveragedSummaryDividesTheRunningTotalByTheRows)
{
    // The four rows add up to 30, and 30 / 4 gives the average 7.5. The column titled Skip is
    // named in averagesummaryignore and so keeps the total.
    Query query(rawDefinition("SELECT n FROM (VALUES (3), (6), (9), (12)) v(n) WHERE 1=1", "n:int",
                              "<column title='N' value='n' summaryformat='/%.1f'/>"
                              "<column title='F' value='n' summaryformat='format_number(n, 2, false, false)'/>"
                              "<column title='Skip' value='n' summaryformat='/%.1f'/>",
                              "hassummary='true' averagesummary='true' averagesummaryignore='Skip'"));
    wxString error;
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    // The summary covers the rows that were read, so all four are fetched before it is asked for.
    while (query.next())
    {
    }
    EXPECT_EQ(utf8(query.getFormattedSummary(0, -1)), "7.5");
    EXPECT_EQ(utf8(query.getFormattedSummary(1, -1)), "7.50") << "the average stands in the call's first argument";
    // An ignored column shows its own summary: the column's expression over the totals.
    EXPECT_EQ(utf8(query.getFormattedSummary(2, -1)), "30.0");

    // This definition lacks hassummary, so its summary text is empty even after all rows were
    // read.
    Query without(rawDefinition("SELECT 1 AS n WHERE 1=1", "n:int", "<column title='N' value='n'/>"));
    ASSERT_TRUE(without.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    while (without.next())
    {
    }
    EXPECT_EQ(without.getFormattedSummary(0, -1), "");
}
