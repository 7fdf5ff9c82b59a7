/*
 * Runs small SELECT statements through Query against a PostgreSQL server and checks what the rows
 * deliver: token types, display texts, summaries, merged groups, row colours and add-on values.
 * The fixture tests build a definition, run it, step with next() and read columns by index;
 * QueryRunTestAccess opens the inner state that the public calls do not show. Summary folding is
 * also checked without a server, by feeding tokens straight to Query::calculateSummary. Order
 * matters: summary kinds and add-on functions are put in place before the run that uses them, and
 * summaries are read only after the last row has been delivered.
 */
#include <atomic>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Core/Time.h"
#include "PgQueryFixture.h"

namespace
{
// An add-on statistic: answers the text its test gives, and counts its calls.
class RemoteFunction : public QE_Function
{
public:
    explicit RemoteFunction(const wxString& name)
        : QE_Function(name, 1, "", "")
    {
    }
    // Puts an r before the first argument's text, so the row value 3 answers "r3" and a call
    // without arguments answers "r". The answer thus shows which row it was computed for.
    QE_Token execute(Array<QE_Token> arguments) override
    {
        ++calls;
        return QE_Token("r" + (arguments.getCount() > 0 ? arguments[0].text : wxString()), QE_Token::TYPE_STRING);
    }
    // Atomic because a background run calls execute on the query thread while the test reads the
    // count on its own.
    std::atomic<int> calls{0};
};

// The first display column's texts over all rows.
std::string walk(Query& query)
{
    // Starts at the query's present position and uses up the remaining rows, so a row already
    // taken with next() is missing from the text. Rows 2, 3 and 5 give "2,3,5"; an empty text in
    // the first row adds nothing, not even a comma.
    std::string out;
    while (query.next())
        out += (out.empty() ? "" : ",") + utf8(query.getString(0));
    return out;
}
} // namespace

class PgQueryRows : public PgQueryFixture
{
protected:
    void run(Query& query)
    {
        // A failed ASSERT_TRUE returns from this helper alone and the calling test carries on, so
        // a caller that needs a row still has to assert next() itself.
        wxString error;
        ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    }
};

TEST_F(PgQueryRows, EveryValueTypeReadsIntoItsToken)
{
    Query query(rawDefinition("SELECT -5 AS i, true AS b, 0.5::float8 AS f, 'txt' AS s, 12345678901234::bigint AS big, "
                              "'2026-03-01 10:30:00'::timestamp AS d WHERE 1=1",
                              "i:int b:bool f:float s:string big:bigint d:date",
                              "<column title='I' value='i'/><column title='B' value='b'/><column title='F' value='f'/>"
                              "<column title='S' value='s'/><column title='Big' value='big'/><column title='D' value='d'/>"));
    run(query);
    ASSERT_TRUE(query.next());
    const Array<Query::column_info>& columns = QueryRunTestAccess(query).columns();
    // The bigint 12345678901234 is beyond the 32-bit maximum of 2147483647 and is expected as a
    // string token, which keeps its digits exact. The date column is not in the table; its parts
    // are checked further down.
    struct Case
    {
        // One index serves both the column list and the display columns, which works only because
        // the definition names both in the same order.
        int column;
        const char* text;
        QE_Token::type_e type;
        int32_t displayType;
        const char* shown;
    } cases[] = {
        {0, "-5", QE_Token::TYPE_INT, Query::VALTYPE_INT, "-5"},
        {1, "true", QE_Token::TYPE_BOOL, Query::VALTYPE_BOOL, "true"},
        {2, "0.500000", QE_Token::TYPE_DOUBLE, Query::VALTYPE_FLOAT, "0.500000"},
        {3, "txt", QE_Token::TYPE_STRING, Query::VALTYPE_STRING, "txt"},
        {4, "12345678901234", QE_Token::TYPE_STRING, Query::VALTYPE_STRING, "12345678901234"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        // Numbers are compared at the six decimals they are shown with: the core reader
        // moves every number it reads 1e-10 away from zero.
        EXPECT_EQ(utf8(trimValuePrecision(columns[c.column].value)), c.text);
        EXPECT_EQ(columns[c.column].value.type, c.type);
        EXPECT_EQ(query.getDisplayColType(c.column), c.displayType);
        EXPECT_EQ(utf8(query.getString(c.column)), c.shown);
    }
    EXPECT_EQ(query.getInt(0), -5);
    // The tolerance takes in the reader's shift: 0.5 may arrive as 0.5000000001, which is well
    // within 1e-9.
    EXPECT_NEAR(query.getDouble(2), 0.5, 1e-9);
    const wxDateTime date = query.getDateTime(5);
    // Has to be an ASSERT: the hour and minute of an invalid wxDateTime mean nothing.
    ASSERT_TRUE(date.IsValid()) << utf8(query.getString(5));
    EXPECT_EQ(date.GetHour(), 10);
    EXPECT_EQ(date.GetMinute(), 30);

    // Indexes outside the columns answer the defaults.
    EXPECT_EQ(query.getDisplayColWidth(-1), -1);
    // With six display columns 5 is the last valid index, so -1 and 6 are the nearest ones
    // outside.
    EXPECT_EQ(query.getDisplayColWidth(6), -1);
    EXPECT_EQ(query.getDisplayColType(6), Query::VALTYPE_OTHER);
    EXPECT_EQ(query.getString(6), "");
    EXPECT_FALSE(query.getDisplayColVisible(6));

    EXPECT_FALSE(query.next());
    EXPECT_FALSE(query.next()) << "the end stays the end";
    EXPECT_EQ(utf8(query.getString(0)), "-5") << "the last row's tokens stay readable";
}

TEST_F(PgQueryRows, TheSummaryRowFoldsEveryRowByItsKind)
{
    // The rows give each fold something to catch: 'a|b' comes twice and contains the character
    // that separates stored members, one date is NULL, and the earliest date stands in the last
    // row instead of the first.
    Query query(rawDefinition(
        "SELECT n, t, d FROM (VALUES (2, 'a|b', '2026-01-02 08:00'::timestamp), (3, 'c', NULL), (5, 'a|b', "
        "'2026-01-01 09:00'::timestamp)) v(n, t, d) WHERE 1=1",
        "n:int t:string d:date",
        "<column title='N' value='n'/><column title='T' value='t'/><column title='D' value='d'/>",
        "hassummary='true'"));
    // Summaries as a report would write them.
    QueryRunTestAccess access(query);
    // Column 0 is left as the definition made it and folds as a sum: 2 + 3 + 5 = 10.
    access.columns()[1].summary = "countunique";
    access.columns()[2].summary = "min";
    run(query);
    EXPECT_EQ(walk(query), "2,3,5");
    EXPECT_EQ(utf8(trimValuePrecision(access.columns()[0].summaryValue)), "10.000000");
    EXPECT_EQ(utf8(access.columns()[1].summaryValue.text), "2");
    // The members seen so far are kept between bars. The bar inside 'a|b' is stored as ~!~, so it
    // cannot be taken for the end of a member, and the repeated 'a|b' of the third row adds
    // nothing.
    EXPECT_EQ(utf8(access.columns()[1].summaryText), "|a~!~b|c|");
    EXPECT_EQ(utf8(query.getFormattedSummary(0, -1)), "10.000000") << "the column's expression sees the summary";
    // Both dates lie in 2026, so this shows only that a date was kept and that the NULL did not
    // leave the summary empty. Which date wins is checked in the date test below.
    EXPECT_TRUE(utf8(access.columns()[2].summaryValue.text).find("2026") != std::string::npos)
        << utf8(access.columns()[2].summaryValue.text);
}

TEST(QuerySummary, EveryKindFoldsItsValues)
{
    // The values of a case are folded in order into one accumulator. Some orders matter: the
    // maximum of -4 and -9 must be -4, which fails if the empty start counts as 0, and 12.25 must
    // beat 3.0, which fails if numbers are compared as text.
    struct Case
    {
        const char* kind;
        int32_t type;
        std::vector<QE_Token> values;
        // "average" expects 3.000000 for 1.0 and 2.0 because this step keeps the running sum and
        // does not divide. "min" on a bool answers its own kind and type as text, and an unknown
        // kind leaves the accumulator empty.
        const char* result;
        QE_Token::type_e resultType;
    } cases[] = {
        {"count", Query::VALTYPE_INT, {QE_Token::fromInt(1), QE_Token::fromInt(1), QE_Token::fromInt(9)}, "3",
         QE_Token::TYPE_INT},
        {"sum", Query::VALTYPE_FLOAT, {QE_Token::fromInt(1), QE_Token::fromInt(2), QE_Token(3.5)}, "6.500000",
         QE_Token::TYPE_DOUBLE},
        {"average", Query::VALTYPE_FLOAT, {QE_Token(1.0), QE_Token(2.0)}, "3.000000", QE_Token::TYPE_DOUBLE},
        {"countunique",
         Query::VALTYPE_STRING,
         {QE_Token("a", QE_Token::TYPE_STRING), QE_Token("b", QE_Token::TYPE_STRING),
          QE_Token("a", QE_Token::TYPE_STRING), QE_Token("c", QE_Token::TYPE_STRING)},
         "3",
         QE_Token::TYPE_INT},
        {"min", Query::VALTYPE_INT, {QE_Token::fromInt(5), QE_Token::fromInt(3), QE_Token::fromInt(8)}, "3",
         QE_Token::TYPE_INT},
        {"max", Query::VALTYPE_INT, {QE_Token::fromInt(-4), QE_Token::fromInt(-9)}, "-4", QE_Token::TYPE_INT},
        {"max", Query::VALTYPE_FLOAT, {QE_Token(1.5), QE_Token(12.25), QE_Token(3.0)}, "12.250000",
         QE_Token::TYPE_DOUBLE},
        {"min",
         Query::VALTYPE_STRING,
         {QE_Token("b", QE_Token::TYPE_STRING), QE_Token("a", QE_Token::TYPE_STRING),
          QE_Token("c", QE_Token::TYPE_STRING)},
         "a",
         QE_Token::TYPE_STRING},
        {"min", Query::VALTYPE_BOOL, {QE_Token::fromBool(true)}, "min:BOOL", QE_Token::TYPE_STRING},
        {"copy", Query::VALTYPE_INT, {QE_Token::fromInt(1), QE_Token::fromInt(7)}, "7", QE_Token::TYPE_INT},
        {"append",
         Query::VALTYPE_STRING,
         {QE_Token("x", QE_Token::TYPE_STRING), QE_Token("y", QE_Token::TYPE_STRING),
          QE_Token("z", QE_Token::TYPE_STRING)},
         "x, y, z",
         QE_Token::TYPE_STRING},
        {"unknown", Query::VALTYPE_INT, {QE_Token::fromInt(4)}, "", QE_Token::TYPE_STRING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.type));
        // Accumulator and state start empty for each case, so the first value has to be taken
        // over, not compared. The state carries what the accumulator cannot hold between calls,
        // such as the members already counted by "countunique".
        QE_Token accumulator(wxString(), QE_Token::TYPE_STRING);
        wxString state;
        for (QE_Token value : c.values)
            Query::calculateSummary(c.kind, c.type, accumulator, value, state);
        EXPECT_EQ(utf8(trimValuePrecision(accumulator)), c.result);
        EXPECT_EQ(accumulator.type, c.resultType);
    }
}

TEST(QuerySummary, DatesKeepTheEarliestParsableOneAndUniqueMembersAreStoredSafely)
{
    QE_Token accumulator(wxString(), QE_Token::TYPE_STRING);
    wxString state;
    // The accumulator goes from 3 February to 5 January at the fourth text, and 1 April leaves it
    // there. The two texts that are no dates must be passed over without replacing or clearing the
    // earliest one.
    for (const char* text : {"2026-02-03 10:00:00", "not a date", "", "2026-01-05 09:30:00", "2026-04-01 00:00:00"})
    {
        QE_Token value(text, QE_Token::TYPE_STRING);
        Query::calculateSummary("min", Query::VALTYPE_DATE, accumulator, value, state);
    }
    // Parsing the result back keeps the check independent of the format in which the accumulator
    // stores its date.
    const wxDateTime earliest = Time::LegacyParseDate(accumulator.text, false);
    ASSERT_TRUE(earliest.IsValid()) << utf8(accumulator.text);
    EXPECT_EQ(earliest.GetMonth(), wxDateTime::Jan);
    EXPECT_EQ(earliest.GetDay(), 5);

    QE_Token unique(wxString(), QE_Token::TYPE_STRING);
    wxString members;
    // 'a' is also the front part of 'a|b'. Stored without the replacement, the first text would
    // read |a|b|, a search for |a| would find it, and 'a' would wrongly pass as already counted.
    for (const char* text : {"a|b", "a", "a|b"})
    {
        QE_Token value(text, QE_Token::TYPE_STRING);
        Query::calculateSummary("countunique", Query::VALTYPE_STRING, unique, value, members);
    }
    EXPECT_EQ(utf8(members), "|a~!~b|a|");
    EXPECT_EQ(utf8(unique.text), "2");
}

TEST_F(PgQueryRows, RangeGroupingMergesRowsWithinHalfAnHourAndNumbersGroupsAsDelivered)
{
    // The first row ends at 10:40 and the second starts at 11:05, a gap of 25 minutes, so they
    // merge into one group from 10:00 to 11:30 with n = 1 + 2. The third starts at 12:30, an hour
    // after that end, and forms its own group.
    Query query(
        "<query id='sessions' section='Cash Sessions'><sql><raw><![CDATA["
        "SELECT date_start, date_end, n FROM (VALUES ('2026-05-01 10:00'::timestamp, '2026-05-01 10:40'::timestamp, 1), "
        "('2026-05-01 11:05'::timestamp, '2026-05-01 11:30'::timestamp, 2), "
        "('2026-05-01 12:30'::timestamp, '2026-05-01 12:50'::timestamp, 4)) v(date_start, date_end, n) WHERE 1=1]]></raw>"
        "<select name='date_start' type='date'/><select name='date_end' type='date'/><select name='n' type='int'/>"
        "<grouping value='date_start,date_end'/></sql>"
        "<display hassummary='true'><column title='Start' value='date_start'/><column title='End' value='date_end'/>"
        "<column title='N' value='n'/><column title='Row' value='row_count'/></display></query>");
    wxString error;
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);

    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.getDateTime(0).GetHour(), 10);
    EXPECT_EQ(query.getDateTime(1).GetHour(), 11);
    EXPECT_EQ(query.getDateTime(1).GetMinute(), 30);
    EXPECT_EQ(query.getInt(2), 3) << "the group sums its rows";
    // Column 3 shows row_count, which is not among the selected fields: the query supplies it by
    // counting delivered groups, so it reads 1 and then 2 although three rows were fetched.
    EXPECT_EQ(query.getInt(3), 1) << "the first group delivered is row 1";

    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.getDateTime(0).GetHour(), 12);
    EXPECT_EQ(query.getInt(2), 4);
    EXPECT_EQ(query.getInt(3), 2);
    EXPECT_EQ(QueryRunTestAccess(query).currentRow(), 2);

    EXPECT_FALSE(query.next());
    // The rows 1 + 2 + 4 and the groups 3 + 4 both come to 7, so merging neither loses a row from
    // the summary nor counts one twice.
    EXPECT_EQ(utf8(trimValuePrecision(QueryRunTestAccess(query).columns()[2].summaryValue)), "7.000000");

    // A grouped query without rows delivers none.
    Query empty("<query id='none'><sql><raw>SELECT now() AS date_start, now() AS date_end WHERE 1=2</raw>"
                "<select name='date_start' type='date'/><select name='date_end' type='date'/>"
                "<grouping value='date_start,date_end'/></sql><display/></query>");
    ASSERT_TRUE(empty.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    EXPECT_FALSE(empty.next());
}

TEST_F(PgQueryRows, TheRowColourComesFromTheColourMarkupOfItsExpression)
{
    // The six digits are read in pairs as red, green and blue: ff8000 gives 255, 128, 0. All zeros
    // answers an invalid colour, so black cannot be asked for this way. A pair that is not
    // hexadecimal counts as 0 while the others still apply, so zz8000 gives 0, 128, 0.
    struct Case
    {
        const char* markup;
        bool valid;
        int red, green, blue;
    } cases[] = {
        {"{CLR:ff8000}", true, 255, 128, 0},
        {"{CLR:000000}", false, 0, 0, 0},
        {"{CLR:zz8000}", true, 0, 128, 0},
        {"plain", false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.markup);
        // The attribute holds an expression, so the markup stands in single quotes as a string
        // literal inside the double quotes of the XML.
        Query query(rawDefinition("SELECT 1 AS n WHERE 1=1", "n:int", "<column title='N' value='n'/>",
                                  wxString("rowcolor=\"'") + c.markup + "'\""));
        run(query);
        ASSERT_TRUE(query.next());
        const wxColour colour = query.getDisplayRowColor();
        EXPECT_EQ(colour.IsOk(), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(colour.Red(), c.red);
            EXPECT_EQ(colour.Green(), c.green);
            EXPECT_EQ(colour.Blue(), c.blue);
            EXPECT_EQ(colour.Alpha(), 255);
        }
    }
    // Neither a row colour nor a run: asking before execute must still answer an invalid colour.
    Query plain(rawDefinition("SELECT 1 AS n WHERE 1=1", "n:int", "<column title='N' value='n'/>"));
    EXPECT_FALSE(plain.getDisplayRowColor().IsOk());
}

TEST_F(PgQueryRows, AddOnValuesAreComputedOncePerRunAndAMissingOneIsNamed)
{
    Query query(rawDefinition("SELECT g AS n FROM generate_series(1, 4) g WHERE 1=1", "n:int",
                              "<column title='N' value='n'/>"));
    QueryRunTestAccess access(query);
    // The app call of the program stands aside for one whose answers the test knows.
    SmartPointer<RemoteFunction> remote = new RemoteFunction("_remote");
    access.predicate().removeFunction("_remote");
    access.predicate().addFunction(remote);
    // Parsed only after the exchange, so that _remote resolves to the test's function. The tokens
    // take the place of the column's own expression, plain n.
    access.display()[0].valueTokens = access.predicate().parsePredicate("_remote(n)", true);
    access.display()[0].statName = "AppStat";
    query.setLogPrefix("P");

    QueryFilter::group root;
    QueryFilter::info entry;
    // One entry makes the saved filter differ from an empty one, so the check of _remote_filters
    // below shows that it is this run's filter that was passed on.
    entry.name = "Stakes";
    root.filters.add(entry);
    const QueryFilter filter(root);
    query.executeBackground("Main", Array<wxString>(), filter, false);
    wxString error;
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    EXPECT_EQ(remote->calls.load(), 4) << "the query thread computed every row";
    EXPECT_EQ(walk(query), "r1,r2,r3,r4");
    EXPECT_EQ(remote->calls.load(), 4) << "the walk read the stored values";
    // The background run leaves this function in the predicate; its text ends with the saved
    // filter after a tab. A run without add-on columns does not have it, as the last test checks.
    QE_Function* filters = access.predicate().getFunction("_remote_filters");
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(utf8(filters->execute(Array<QE_Token>()).text), "PP\t" + utf8(filter.save()));

    // Three stored values for four rows: the fourth row names what is missing.
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);
    // Put in place after the run and before the first next(), so rows one to three find their
    // value and the fourth reaches past the end.
    access.display()[0].remoteValues = new Array<QE_Token>();
    for (int i = 0; i < 3; ++i)
        access.display()[0].remoteValues->add(QE_Token("v", QE_Token::TYPE_STRING));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(query.next());
    try
    {
        query.next();
        FAIL() << "the fourth row has no value";
    }
    catch (const Exception& e)
    {
        // The message takes the name from statName, counts display columns from 1 and quotes the
        // column's value n, not its title N.
        EXPECT_EQ(utf8(e.getMessage()),
                  "Remote value for stat 'AppStat' was not calculated (3/4) (Display column 1: \"n\")");
    }
}

TEST_F(PgQueryRows, AQueryWithoutAddOnColumnsIsNotWalkedOnItsThread)
{
    Query query(rawDefinition("SELECT g AS n FROM generate_series(1, 3) g WHERE 1=1", "n:int",
                              "<column title='N' value='n'/>"));
    query.executeBackground("Main", Array<wxString>(), false);
    wxString error;
    ASSERT_TRUE(collect(query, error)) << utf8(error);
    // This function is the trace of a run with add-on columns, so its absence shows that the
    // thread had no such values to prepare.
    EXPECT_FALSE(QueryRunTestAccess(query).predicate().getFunction("_remote_filters"));
    EXPECT_EQ(walk(query), "1,2,3");
}
