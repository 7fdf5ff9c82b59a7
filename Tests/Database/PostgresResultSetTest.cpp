// Reading the rows of PostgreSQL statements: cursor, typed getters, type codes, and
// prepared statements executed with text parameters.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/datetime.h>

#include "Core/SmartPointer.h"
#include "Core/StringFunctions.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/PostgresPreparedStatement.h"
#include "Database/PostgresResultSet.h"
#include "Support/PgFixture.h"

// Checks how PostgreSQL results are turned into values, and how statements with placeholders are
// prepared and run. The type table and the placeholder numbering are tested without a server.
// PgResultSet passes raw libpq results straight to a PostgresResultSet, which keeps its getters
// apart from the connection class. PgPrepared follows the whole path instead: a PostgresConnection
// prepares the text, the statement is executed with text values, and the result is read with the
// same kind of getters. In both, next() has to make a row current before a getter can return its
// value.
TEST(PostgresResultSetTypes, OidTableGivesTheColumnTypeCodes)
{
    struct Case
    {
        Oid oid;
        // 0 is integer, 1 number, 2 anything else, 3 boolean, 4 date or time and 5 bigint. An
        // array type shares the code of its elements, as 1007 (integer[]) does with 23 (integer).
        // An OID outside the table, 0 included, falls back to 2.
        int code;
    };
    const Case cases[] = {
        {21, 0},   {23, 0},   {1005, 0}, {1007, 0},                                   // integers
        {700, 1},  {701, 1},  {1021, 1}, {1022, 1}, {1700, 1}, {1231, 1},             // numbers
        {16, 3},   {1000, 3},                                                         // booleans
        {1082, 4}, {1083, 4}, {1114, 4}, {1115, 4}, {1182, 4}, {1183, 4}, {1184, 4}, {1185, 4},
        {20, 5},   {1016, 5},                                                         // bigint
        {25, 2},   {1043, 2}, {17, 2},   {2950, 2}, {114, 2}, {0, 2},   {26, 2},      // the rest
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostgresResultSet::columnTypeFromOid(c.oid), c.code) << "OID " << c.oid;
}

class PgResultSet : public PgFixture
{
protected:
    // Accepts both statements that return rows and commands that do not. A failure is recorded
    // without stopping the test, because a fatal assertion cannot be used in a function that
    // returns a value. The PGresult is not cleared here, since the PostgresResultSet goes on
    // reading from it.
    SmartPointer<PostgresResultSet> query(const std::string& sql)
    {
        PGresult* r = PQexec(conn(), sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            << sql << ": " << PQresultErrorMessage(r);
        return SmartPointer<PostgresResultSet>(new PostgresResultSet(r));
    }
};

TEST_F(PgResultSet, ColumnTypesOfTheServersTypes)
{
    SmartPointer<PostgresResultSet> rs = query(
        "SELECT 1::smallint, 2::integer, 3::bigint, 1.5::numeric, 2.5::double precision, true, "
        "'x'::text, 'y'::varchar, DATE '2024-03-01', TIME '18:30', TIMESTAMP '2024-03-01 18:30', "
        "TIMESTAMPTZ '2024-03-01 18:30+00', ARRAY[1,2], ARRAY[1::bigint], ARRAY[true], "
        "ARRAY[1.5::numeric], '{}'::json, gen_random_uuid()");
    // One code for each selected column, in the same order. The count is asserted first so that
    // the loop cannot run past this array.
    const int expected[] = {0, 0, 5, 1, 1, 3, 2, 2, 4, 4, 4, 4, 0, 5, 3, 1, 2, 2};
    ASSERT_EQ(rs->getColumnCount(), int(std::size(expected)));
    for (int i = 0; i < rs->getColumnCount(); ++i)
        EXPECT_EQ(rs->getColumnType(i), expected[i]) << "column " << i;
}

TEST_F(PgResultSet, CursorStartsBeforeTheFirstRowAndRestarts)
{
    SmartPointer<PostgresResultSet> rs = query("SELECT g, 'row ' || g AS label FROM generate_series(1, 3) g");
    EXPECT_EQ(rs->getRowCount(), 3);
    EXPECT_EQ(rs->getColumnCount(), 2);
    EXPECT_EQ(rs->getColumnName(0), "g");
    EXPECT_EQ(rs->getColumnName(1), "label");
    // The second pass shows that restart() goes back to before the first row, so next() is needed
    // again to reach row 1.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int row = 1; row <= 3; ++row)
        {
            ASSERT_TRUE(rs->next());
            EXPECT_EQ(rs->getInt(0), row);
            EXPECT_EQ(rs->getString(1), wxString::Format("row %d", row));
        }
        EXPECT_FALSE(rs->next());
        // A second call past the end must also return false and not wrap round to the first row.
        EXPECT_FALSE(rs->next());
        rs->restart();
    }

    SmartPointer<PostgresResultSet> none = query("SELECT 1 WHERE false");
    EXPECT_EQ(none->getRowCount(), 0);
    EXPECT_FALSE(none->next());
    none->restart();
    EXPECT_FALSE(none->next());
    // Reading without a current row gives the defaults instead of touching libpq's rows.
    EXPECT_EQ(none->getInt(0), 0);
    EXPECT_EQ(none->getString(0), "");
    // A null pointer means that there is no current row. A NULL column of a current row gives an
    // empty string instead, as the next test shows.
    EXPECT_EQ(none->getRawString(0), nullptr);
}

TEST_F(PgResultSet, GettersReadTheServersTexts)
{
    SmartPointer<PostgresResultSet> rs = query(
        "SELECT 42, -7::smallint, 2.25::numeric, 9007199254740993::bigint, '-9223372036854775808'::bigint, "
        "'Grüße'::text AS \"größe\", NULL::integer, NULL::text, NULL::numeric, ''::text, 'x''y\\z'::text");
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 42);
    EXPECT_EQ(rs->getInt(1), -7);
    EXPECT_NEAR(rs->getDouble(2), 2.25, 1e-9);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would end in
    // 992. The next value is the smallest 64-bit integer, whose digits without the sign would not
    // fit the signed type.
    EXPECT_EQ(rs->getBigInt(3), "9007199254740993");
    EXPECT_EQ(rs->getBigInt(4), "-9223372036854775808");
    EXPECT_EQ(rs->getString(5), wxString::FromUTF8("Grüße"));
    EXPECT_STREQ(rs->getRawString(5), "Grüße");
    EXPECT_EQ(rs->getColumnName(5), wxString::FromUTF8("größe"));
    // NULL reads as 0 or as empty text, so these getters cannot tell a NULL text from the empty
    // one in column 9.
    EXPECT_EQ(rs->getInt(6), 0);
    EXPECT_EQ(rs->getString(7), "");
    EXPECT_STREQ(rs->getRawString(7), "");
    EXPECT_EQ(rs->getDouble(8), 0);
    EXPECT_EQ(rs->getString(9), "");
    EXPECT_EQ(rs->getString(10), "x'y\\z");
}

// Plain decimals take a quicker path than other texts: both must read every server text
// as the core readers read it, bit for bit.
TEST_F(PgResultSet, NumberGettersReadAsTheCoreReaders)
{
    // Covers both sides of the 32-bit limits, signs, missing digits around the point, exponents,
    // special values, more digits than a double holds, stray spaces and texts that are no number.
    const char* const texts[] = {"0",     "-0",        "7",           "-12",       "007",        "2147483647",
                                 "-2147483648", "2147483648", "99999999999", "1.5",  "-2.25",      "0.1",
                                 ".5",    "5.",        "-.5",         "1e3",       "1.5e-7",     "Infinity",
                                 "-Infinity", "NaN",   "",            "-",         ".",          "1.2.3",
                                 "12345678901234567890.123456789", "0.000000000000000000001", "3.141592653589793",
                                 "  4",   "4 ",        "+4",          "1,000",     "abc"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        // The cast to text makes the server return the characters unchanged; a numeric cast would
        // turn 007 into 7 and reject abc. The text is pasted between apostrophes, so it must not
        // contain one.
        SmartPointer<PostgresResultSet> rs = query(std::string("SELECT '") + text + "'::text");
        ASSERT_TRUE(rs->next());
        const wxString t = wxString::FromUTF8(text);
        EXPECT_EQ(wxGetAsInt(t, 10, 0), rs->getInt(0));
        const double expected = wxGetAsDouble(t, 0);
        const double read = rs->getDouble(0);
        // Comparing the bytes tells -0 from 0, which == treats as equal, and lets a NaN match the
        // same NaN, which == never does.
        EXPECT_EQ(0, std::memcmp(&expected, &read, sizeof read)) << expected << " vs " << read;
    }
}

TEST_F(PgResultSet, GetBoolIsTrueForValuesBeginningWithT)
{
    SmartPointer<PostgresResultSet> rs =
        query("SELECT true, false, NULL::boolean, 'T'::text, 'tomato'::text, '1'::text, 'yes'::text, ''::text");
    ASSERT_TRUE(rs->next());
    // Only the first letter counts, in either case: "tomato" is true, while "1" and "yes" are
    // false although PostgreSQL accepts them as true booleans. NULL and empty text are false.
    const bool expected[] = {true, false, false, true, true, false, false, false};
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(rs->getBool(i), expected[i]) << "column " << i;
}

TEST_F(PgResultSet, GetDateTimeReadsDatesTimesAndStamps)
{
    // A zone with a whole-hour offset makes the server write "+01": 22 characters.
    exec("SET TIME ZONE 'Europe/Paris'");
    SmartPointer<PostgresResultSet> rs = query(
        "SELECT TIMESTAMPTZ '2024-03-01 18:30:00+01', TIMESTAMP '2024-03-01 18:30:00', "
        "'2024-03-01 18:30:00+01'::text, NULL::timestamp, 'not a date'::text, "
        "TIMESTAMP '2024-03-01 18:30:00.25', DATE '2024-03-01', TIME '18:30:05'");
    ASSERT_TRUE(rs->next());
    // Confirms that the zone set above applies to this session. Paris is one hour ahead of UTC on
    // this date, so the stamp keeps its clock time.
    EXPECT_EQ(rs->getString(0), "2024-03-01 18:30:00+01");
    // A stamp with a zone, one without, the same characters as plain text, and one with a fraction
    // of a second. Each must keep the clock time as written: converting the +01 to the zone of the
    // machine would make the result depend on where the test runs.
    for (int column : {0, 1, 2, 5})
    {
        const wxDateTime dt = rs->getDateTime(column);
        ASSERT_TRUE(dt.IsValid()) << "column " << column;
        EXPECT_EQ(dt.Format("%Y-%m-%d %H:%M:%S"), "2024-03-01 18:30:00") << "column " << column;
    }
    // A NULL and a text that is no date both give an invalid wxDateTime, so callers have to test
    // IsValid() before using the value.
    EXPECT_FALSE(rs->getDateTime(3).IsValid());
    EXPECT_FALSE(rs->getDateTime(4).IsValid());

    // Values of the date and the time types hold only one half.
    const wxDateTime date = rs->getDateTime(6);
    ASSERT_TRUE(date.IsValid());
    // A date alone is read as midnight. For a time alone, the check below looks at the clock part
    // and leaves the day open.
    EXPECT_EQ(date.Format("%Y-%m-%d %H:%M:%S"), "2024-03-01 00:00:00");
    const wxDateTime time = rs->getDateTime(7);
    ASSERT_TRUE(time.IsValid());
    EXPECT_EQ(time.Format("%H:%M:%S"), "18:30:05");
}

TEST_F(PgResultSet, TextThatIsNotUtf8IsStillReturned)
{
    // With a single-byte client encoding the server sends "é" as the byte 0xE9.
    exec("SET client_encoding TO 'LATIN1'");
    SmartPointer<PostgresResultSet> rs = query("SELECT 'caf' || chr(233)");
    ASSERT_TRUE(rs->next());
    // The raw text is the server's bytes without conversion. A lone 0xE9 at the end is not valid
    // UTF-8, so getString has to decode it in another way to arrive at the same é.
    EXPECT_STREQ(rs->getRawString(0), "caf\xe9");
    EXPECT_EQ(rs->getString(0), wxString::FromUTF8("café"));
}

TEST_F(PgResultSet, RowsAffectedAndCommandStatus)
{
    exec("CREATE TABLE counted (id integer PRIMARY KEY, v integer)");
    exec("INSERT INTO counted SELECT g, 0 FROM generate_series(1, 5) g");

    SmartPointer<PostgresResultSet> update = query("UPDATE counted SET v = 1 WHERE id <= 3");
    // Three of the five rows match. They are counted as affected, but an UPDATE without RETURNING
    // sends no rows back, so the row count stays 0.
    EXPECT_EQ(update->getRowsAffected(), 3);
    EXPECT_EQ(update->getCommandStatus(), "UPDATE 3");
    EXPECT_EQ(update->getRowCount(), 0);

    SmartPointer<PostgresResultSet> select = query("SELECT * FROM counted");
    // For a SELECT the server reports the number of rows returned, and that is what counts as
    // affected.
    EXPECT_EQ(select->getRowsAffected(), 5);
    EXPECT_EQ(select->getCommandStatus(), "SELECT 5");

    SmartPointer<PostgresResultSet> create = query("CREATE TEMP TABLE t2 (a int)");
    // The status of this command carries no number, which reads as 0.
    EXPECT_EQ(create->getRowsAffected(), 0);
    EXPECT_EQ(create->getCommandStatus(), "CREATE TABLE");
    EXPECT_NE(create->accessResult(), nullptr);
}

// ---- Prepared statements ---------------------------------------------------------------

TEST(PostgresPlaceholders, QuestionMarksAreNumberedOutsideQuotesAndComments)
{
    struct Case
    {
        const char* sql;
        const char* numbered;
    };
    // In the case with E strings, the first string holds an escaped backslash and ends there, so
    // the next mark becomes $1. In the second, \' is an escaped quote, the string goes on, and its
    // mark stays; the last mark becomes $2. A $1 already in the text is not counted, so numbering
    // still starts at 1. After an unclosed quote, the rest of the text counts as quoted.
    const Case cases[] = {
        {"SELECT ? + ?", "SELECT $1 + $2"},
        {"SELECT 1", "SELECT 1"},
        {"?", "$1"},
        {"INSERT INTO t VALUES (?,?,?)", "INSERT INTO t VALUES ($1,$2,$3)"},
        {"SELECT '?', ?", "SELECT '?', $1"},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1"},
        {R"(SELECT E'\\' || ?, E'\' ?', ?)", R"(SELECT E'\\' || $1, E'\' ?', $2)"},
        {"SELECT \"odd?name\" FROM t WHERE a = ?", "SELECT \"odd?name\" FROM t WHERE a = $1"},
        {"SELECT ? -- why?\n, ?", "SELECT $1 -- why?\n, $2"},
        {"SELECT /* ? */ ?", "SELECT /* ? */ $1"},
        {"SELECT $$?$$, $tag$ ? $tag$, ?", "SELECT $$?$$, $tag$ ? $tag$, $1"},
        {"SELECT $1::int, ?", "SELECT $1::int, $1"},
        {"SELECT 'unterminated ?", "SELECT 'unterminated ?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostgresPreparedStatement::numberPlaceholders(c.sql), c.numbered) << c.sql;
}

class PgPrepared : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // Without this check a skipped or failed base SetUp would still go on to open a
        // connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        wxString error;
        ASSERT_TRUE(m_db.connect(databaseName(), host(), port(), user(), password(), error)) << error;
    }

    // The text under which the server holds a prepared statement of m_db.
    wxString serverStatement(const wxString& name)
    {
        // pg_prepared_statements lists the statements of the asking session alone, so the query
        // has to go through m_db and not through the fixture's connection.
        SmartPointer<ResultSet> rs =
            m_db.execute("SELECT statement FROM pg_prepared_statements WHERE name = '" + name + "'");
        return rs && rs->next() ? rs->getString(0) : wxString("(none)");
    }

    // Gives the number at the end of a generated name. The prefix is 19 characters long, so
    // "prepared_statement_7" yields 7. The name comes from the PostgreSQL class, hence the cast.
    static int nameNumber(const SmartPointer<PreparedStatement>& statement)
    {
        const wxString name = statement.cast<PostgresPreparedStatement>()->getStatementName();
        EXPECT_TRUE(name.StartsWith("prepared_statement_")) << name;
        long number = 0;
        EXPECT_TRUE(name.Mid(19).ToLong(&number)) << name;
        return int(number);
    }

    PostgresConnection m_db;
    // Stays empty in these tests: parameter types come from the casts in the SQL or from what the
    // server infers.
    Array<PreparedStatement::datatype_e> m_types;
};

TEST_F(PgPrepared, PlaceholdersBecomeParametersUnderNumberedNames)
{
    wxString error;
    // The server infers the second parameter's type from the first.
    SmartPointer<PreparedStatement> sum = m_db.prepare("SELECT ?::integer + ?", m_types, error);
    ASSERT_TRUE(sum) << error;
    SmartPointer<PreparedStatement> plain = m_db.prepare("SELECT 'x'::text", m_types, error);
    ASSERT_TRUE(plain) << error;
    // Each preparation takes the next number, which keeps the names on one session distinct.
    EXPECT_EQ(nameNumber(plain), nameNumber(sum) + 1);

    const wxString sumName = sum.cast<PostgresPreparedStatement>()->getStatementName();
    // The server sees the numbered text, so the question marks were replaced before it was sent.
    EXPECT_EQ(serverStatement(sumName), "SELECT $1::integer + $2");
    // Protocol-level statements are not among the names of SQL PREPARE.
    EXPECT_FALSE(m_db.isPrepared(sumName));

    // Values are bound by position and passed as text: "2" goes to $1 and "40" to $2, and the
    // server converts them.
    Array<wxString> values;
    values.add("2");
    values.add("40");
    SmartPointer<ResultSet> rs = sum->execute(values, error);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 42);
    // Executed again with other values.
    Array<wxString> more;
    more.add("-1");
    more.add("1");
    rs = sum->execute(more);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 0);

    // A statement without placeholders is executed with an empty array.
    rs = plain->execute(Array<wxString>(), error);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(0), "x");
}

TEST_F(PgPrepared, ResultsComeBackAsTextForTheGetters)
{
    wxString error;
    SmartPointer<PreparedStatement> statement = m_db.prepare(
        "SELECT ?::bigint, ?::boolean, ?::numeric, ?::text, ?::timestamp, ?::integer", m_types, error);
    ASSERT_TRUE(statement) << error;
    Array<wxString> values;
    // The question mark inside a value must arrive as it is, since numbering applies to the text
    // of the statement and not to the values bound to it.
    for (const char* v : {"9007199254740993", "t", "2.5", "Grüße ?", "2024-03-01 18:30:00", "12"})
        values.add(wxString::FromUTF8(v));
    SmartPointer<ResultSet> rs = statement->execute(values, error);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getBigInt(0), "9007199254740993");
    EXPECT_TRUE(rs->getBool(1));
    EXPECT_NEAR(rs->getDouble(2), 2.5, 1e-9);
    EXPECT_EQ(rs->getString(3), wxString::FromUTF8("Grüße ?"));
    EXPECT_EQ(rs->getDateTime(4).Format("%Y-%m-%d %H:%M:%S"), "2024-03-01 18:30:00");
    EXPECT_EQ(rs->getInt(5), 12);
}

TEST_F(PgPrepared, FailuresNameTheStatementAndTheServersReason)
{
    LogCapture log;
    wxString error;
    EXPECT_FALSE(m_db.prepare("SELEC ?", m_types, error));
    // The message quotes the statement as it was sent, with $1 in place of the question mark.
    EXPECT_TRUE(error.StartsWith("Unable to prepare query: SELEC $1; Reason: Fatal Error (ERROR:  syntax error"))
        << error;
    EXPECT_TRUE(error.EndsWith(")"));
    // A libpq error usually ends with a newline and can add lines that point at the faulty spot.
    // The message must be a single line all the same, and the log must hold exactly that text.
    EXPECT_EQ(error.Find('\n'), wxNOT_FOUND);
    EXPECT_TRUE(log.has("PostgresConnection (Error)", error.utf8_string()));

    SmartPointer<PreparedStatement> statement = m_db.prepare("SELECT ?::integer", m_types, error);
    ASSERT_TRUE(statement) << error;
    const wxString name = statement.cast<PostgresPreparedStatement>()->getStatementName();
    Array<wxString> values;
    values.add("abc");
    // Preparing succeeded because the value is not known until execution, where the server fails
    // to read "abc" as an integer. This error is logged under the name of the statement class, the
    // earlier one under that of the connection.
    EXPECT_FALSE(statement->execute(values, error));
    EXPECT_TRUE(error.StartsWith("Unable to execute prepared query: " + name +
                                 "; Reason: Fatal Error (ERROR:  invalid input syntax for type integer"))
        << error;
    EXPECT_TRUE(log.has("PostgresPreparedStatement (Error)", error.utf8_string()));

    // Too few values.
    EXPECT_FALSE(statement->execute(Array<wxString>(), error));
    EXPECT_TRUE(error.StartsWith("Unable to execute prepared query: " + name + "; Reason: Fatal Error (")) << error;
}

TEST_F(PgPrepared, PreparationWaitsForAPendingAsynchronousStatement)
{
    // Returns while the statement is still running; the sleep keeps the session busy long enough
    // for prepare to arrive in the middle. A libpq connection handles one such command at a time,
    // so prepare has to finish the pending one first, and isAsync() is then false.
    m_db.executeNoResults("SELECT pg_sleep(0.2)");
    wxString error;
    SmartPointer<PreparedStatement> statement = m_db.prepare("SELECT ?::integer * 2", m_types, error);
    ASSERT_TRUE(statement) << error;
    EXPECT_FALSE(m_db.isAsync());
    Array<wxString> values;
    values.add("21");
    SmartPointer<ResultSet> rs = statement->execute(values, error);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 42);
}

TEST_F(PgPrepared, SqlPrepareRemembersTheNameUntilTheConnectionIsReopened)
{
    LogCapture log;
    wxString error;
    const wxString prepare = "PREPARE doubled (integer) AS SELECT $1 * 2";
    EXPECT_FALSE(m_db.isPrepared("doubled"));
    // The first argument is the name the connection records, while the server takes the name from
    // the SQL. The two have to agree for isPrepared to tell whether EXECUTE will work.
    ASSERT_TRUE(m_db.prepare("doubled", prepare, error)) << error;
    EXPECT_TRUE(log.has("PostgresConnection", ("Prepared Statment: " + prepare).utf8_string()));
    EXPECT_TRUE(m_db.isPrepared("doubled"));
    SmartPointer<ResultSet> rs = m_db.execute("EXECUTE doubled(21)", error, nullptr);
    ASSERT_TRUE(rs) << error;
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(0), 42);

    // A PREPARE the server refuses records nothing.
    EXPECT_FALSE(m_db.prepare("broken", "PREPARE broken AS SELEC 1", error));
    // An SQL PREPARE is run like any other statement, so its failure has the wording of execute
    // and not that of a protocol-level preparation.
    EXPECT_TRUE(error.StartsWith("Error: Unable to execute query: PREPARE broken AS SELEC 1; Reason: ")) << error;
    EXPECT_FALSE(m_db.isPrepared("broken"));

    // The server forgets its statements with the session, and so does the connection.
    ASSERT_TRUE(m_db.reconnect(error)) << error;
    // If the name were still recorded, a caller relying on isPrepared would skip the PREPARE, and
    // its EXECUTE would fail on the new session.
    EXPECT_FALSE(m_db.isPrepared("doubled"));
}
