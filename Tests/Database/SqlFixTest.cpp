// The dialect rewriting of PostgreSQL statements, byte for byte: every blank of the
// expected texts matters. The local zone is pinned to New York and the day start and
// the clock are given to each rewriting.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringTokenizer.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/PostgresConnection.h"
#include "Database/SqlFix.h"
#include "Support/TestSupport.h"

namespace
{
// Pins TZ for the test and puts the previous value back afterwards.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        set(zone);
    }
    ~ZoneGuard()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void set(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// A local wall-clock moment of the pinned zone.
wxDateTime local(int year, wxDateTime::Month month, int day, int hour)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year,
                      static_cast<wxDateTime::wxDateTime_t>(hour), 0, 0);
}

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}
}

class SqlFixTest : public ::testing::Test
{
protected:
    // A winter noon: New York is five hours behind UTC.
    wxString rewrite(const wxString& sql, int offset = 0, bool beforeDayStart = false) const
    {
        return SqlFix(offset, local(2023, wxDateTime::Jan, 5, 12), nullptr).fixQuery(sql, beforeDayStart);
    }

    ZoneGuard m_zone{"America/New_York"};
};

struct FixCase
{
    const char* sql;
    const char* expected;
};

// The rewriting splits statements on its own hot path; the split must stay the one of the
// shared tokenizer set up with the dialect's containers and delimiters.
TEST_F(SqlFixTest, SplitsStatementsAsTheSharedTokenizer)
{
    StringTokenizer shared;
    shared.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    shared.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
    shared.addContainer("[", "]", StringTokenizer::CONTAINER_BRACKET);
    const char* const texts[] = {
        "SELECT a/b, sum( if[x, 'a]b', \"c[\" ] ), f(x)>=2 AND y<>3\r\nFROM t",
        "if[ a, if[b, [c, d]], 'x''y' ]-e+f*g/h",
        "E'it\\'s' \\( \\/ x[1] \\",
        "unclosed 'quote ( / ",
        "unclosed [bracket 'q' ( ",
        "stray ] and ' in \"a'b\" ",
        "  leading,,double  blanks  ",
        "",
        "substring(x from 2 for 1)::int",
    };
    for (const char* text : texts)
    {
        const wxString statement = wxString::FromUTF8(text);
        const Array<wxString> expected =
            shared.tokenize(statement, "(), +-*/=<>\r\n",
                            StringTokenizer::TOKENIZE_RETURN_DELIMITERS | StringTokenizer::TOKENIZE_BACKSLASH_ESCAPES);
        const Array<wxString> actual = SqlFix::tokenize(statement);
        ASSERT_EQ(actual.getCount(), expected.getCount()) << text;
        for (int k = 0; k < expected.getCount(); ++k)
            EXPECT_EQ(actual[k], expected[k]) << text << " token " << k;
    }
    // Random texts over the characters that matter.
    const wchar_t alphabet[] = L"ab([])\"'\\,/ *\r\n=<>+-x\u00e9";
    const size_t letters = sizeof(alphabet) / sizeof(alphabet[0]) - 1;
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round)
    {
        wxString statement;
        const int length = static_cast<int>(seed % 40);
        for (int k = 0; k < length; ++k)
        {
            seed = seed * 1103515245u + 12345u;
            statement += alphabet[(seed >> 16) % letters];
        }
        seed = seed * 1103515245u + 12345u;
        const Array<wxString> expected =
            shared.tokenize(statement, "(), +-*/=<>\r\n",
                            StringTokenizer::TOKENIZE_RETURN_DELIMITERS | StringTokenizer::TOKENIZE_BACKSLASH_ESCAPES);
        const Array<wxString> actual = SqlFix::tokenize(statement);
        ASSERT_EQ(actual.getCount(), expected.getCount()) << statement.utf8_string();
        for (int k = 0; k < expected.getCount(); ++k)
            ASSERT_EQ(actual[k], expected[k]) << statement.utf8_string() << " token " << k;
    }

    // Too deep a nesting fails as the shared tokenizer does.
    wxString deep;
    for (int k = 0; k < 101; ++k)
        deep += "[";
    EXPECT_THROW(SqlFix::tokenize(deep), Exception);
    EXPECT_THROW(rewrite(deep), Exception);
}

// Statements that need no rewriting come back identical.
TEST_F(SqlFixTest, LeavesPlainAndQuotedTextAlone)
{
    const char* const same[] = {
        // None of "[", "/", "substring": not even tokenized, upper-case SUBSTRING included.
        "SELECT SUBSTRING(player_name FROM 2 FOR 1)::int, a * b FROM player WHERE x = 1",
        "  odd   spacing,\r\n\tand (unbalanced ( parentheses  ",
        "",
        // The only slash, bracket or keyword stands inside a literal or a quoted name.
        "SELECT 'a/b', \"c/d\" FROM t WHERE n = 'x[1]'",
        "SELECT 'it\\'s a/b' FROM t",
        "SELECT \"col[1]\", 'substring(x from 2 for 1)' FROM t",
        // Subscripts and array constructors pass through; so do names that differ in case
        // from a prefix row and unknown date parts.
        "SELECT x[1], ARRAY[1,2], IF[a, b, c], DATEFIX_TOUTC[d], DATEEXTRACT_YEAR[d], dateextract_foo[d] FROM t",
        // The arguments of a construct that is passed through are not rewritten either.
        "SELECT x[a/b] FROM t",
        // A comma form of substring is not guarded.
        "SELECT substring(name, 2, 1) FROM t",
        // Without a length, guarding would put the CASE's end inside the call.
        "SELECT substring(name from 2) FROM t",
    };
    for (const char* sql : same)
        EXPECT_EQ(utf8(rewrite(wxString::FromUTF8(sql))), sql);
}

TEST_F(SqlFixTest, GuardsDivisionsAndKeepsTheBlanks)
{
    const FixCase cases[] = {
        // A nonzero integer divisor written bare gives the plain form.
        {"SELECT a/2", "SELECT( a)/(2)"},
        {"SELECT a/2,b", "SELECT( a)/(2),b"},
        {"(a/2)", "((a)/(2))"},
        // " 2 " is no whole integer text, 0 is no divisor: the CASE form, with a blank
        // before and after it.
        {"SELECT a / 2 FROM t", "SELECT (CASE WHEN ( 2 ) <> 0 THEN (( a )/( 2 )) ELSE 0 END) FROM t"},
        {"SELECT a/0", "SELECT (CASE WHEN (0) <> 0 THEN (( a)/(0)) ELSE 0 END) "},
        {"SELECT a/b", "SELECT (CASE WHEN (b) <> 0 THEN (( a)/(b)) ELSE 0 END) "},
        // Sums are taken whole on both sides up to the boundary words.
        {"SELECT x + a / b + c FROM t",
         "SELECT (CASE WHEN ( b + c ) <> 0 THEN (( x + a )/( b + c )) ELSE 0 END) FROM t"},
        // Boundary words in any case; the parenthesised divisor is one operand.
        {"select sum(a) / (b - 1) as r from t",
         "select (CASE WHEN ( (b - 1) ) <> 0 THEN (( sum(a) )/( (b - 1) )) ELSE 0 END) as r from t"},
        {"WHERE x > a/b AND y = 1", "WHERE x > (CASE WHEN (b ) <> 0 THEN (( a)/(b )) ELSE 0 END) AND y = 1"},
        // A comma ends an operand inside a construct's arguments too.
        {"sum( if[{1}.flg_showdown, {1}.amt_won / {2}.amt_bb, 0] )",
         "sum( (case when({1}.flg_showdown) then  (CASE WHEN ( {2}.amt_bb) <> 0 THEN (( {1}.amt_won )/( "
         "{2}.amt_bb)) ELSE 0 END)  else  0 end) )"},
        // A division at the very start or with nothing after it.
        {"/2", "()/(2)"},
        {"(a/)", "( (CASE WHEN () <> 0 THEN ((a)/()) ELSE 0 END) )"},
    };
    for (const FixCase& c : cases)
        EXPECT_EQ(utf8(rewrite(c.sql)), c.expected) << c.sql;
}

// The divisor ends before the next multiplication, division or modulo at its level, so
// the guarded expression is grouped as the server groups the original one.
TEST_F(SqlFixTest, KeepsThePrecedenceOfMultiplicationAfterADivision)
{
    const FixCase cases[] = {
        {"SELECT a / b * c FROM t", "SELECT (CASE WHEN ( b ) <> 0 THEN (( a )/( b )) ELSE 0 END) * c FROM t"},
        {"SELECT a/2*c", "SELECT( a)/(2)*c"},
        {"SELECT a / b / c FROM t",
         "SELECT (CASE WHEN ( c ) <> 0 THEN (( (CASE WHEN ( b ) <> 0 THEN (( a )/( b )) ELSE 0 END) )/( c )) ELSE "
         "0 END) FROM t"},
        {"SELECT a / b % c", "SELECT (CASE WHEN ( b ) <> 0 THEN (( a )/( b )) ELSE 0 END) % c"},
        // A product before the slash is the dividend, as in SQL.
        {"SELECT a * b / c", "SELECT (CASE WHEN ( c) <> 0 THEN (( a * b )/( c)) ELSE 0 END) "},
        // Inside parentheses the product stays whole.
        {"SELECT a / (b * c)", "SELECT (CASE WHEN ( (b * c)) <> 0 THEN (( a )/( (b * c))) ELSE 0 END) "},
        {"SELECT a / count(*) FROM t", "SELECT (CASE WHEN ( count(*) ) <> 0 THEN (( a )/( count(*) )) ELSE 0 END) FROM t"},
    };
    for (const FixCase& c : cases)
        EXPECT_EQ(utf8(rewrite(c.sql)), c.expected) << c.sql;
}

TEST_F(SqlFixTest, LeavesADivisionWithUnbalancedOperandsAndLogsIt)
{
    TestSupport::TempDir dir;
    Options::setUserDirectory(dir.path());
    ApplicationOptions::setLoggingOverride(false);
    logShutdownForTests();
    logInit(true);

    // The parenthesis of a literal counts, on either side.
    const char* const unbalanced[] = {
        "SELECT ')' || a / b FROM t",
        "SELECT a / b || '(' FROM t",
    };
    for (const char* sql : unbalanced)
        EXPECT_EQ(utf8(rewrite(sql)), sql);
    // The other division of the statement is still guarded.
    EXPECT_EQ(utf8(rewrite("SELECT ')' || a / b, c/2,d FROM t")), "SELECT ')' || a / b,( c)/(2),d FROM t");

    logShutdownForTests();
    Options::setUserDirectory(wxString());
    const std::string log = TestSupport::readFile(dir.path() + "/Logs/Velvane4.log");
    size_t count = 0;
    for (size_t at = log.find("[fix] paren sanity error\n"); at != std::string::npos;
         at = log.find("[fix] paren sanity error\n", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << log;
}

TEST_F(SqlFixTest, RewritesIfConstructs)
{
    const FixCase cases[] = {
        // The parts after the commas keep their leading blank.
        {"(SELECT if[p.id_player_alias <> 0, p.id_player_alias, p.id_player] FROM player p WHERE id_site=%d AND "
         "player_name_search in (%s))",
         "(SELECT (case when(p.id_player_alias <> 0) then  p.id_player_alias else  p.id_player end) FROM player p "
         "WHERE id_site=%d AND player_name_search in (%s))"},
        // Nested from the inside out.
        {"if[ a=0, 'SB', if[ a=1, 'BB', 'CO']]",
         "(case when( a=0) then  'SB' else  (case when( a=1) then  'BB' else  'CO' end) end)"},
        // " COMMA " stands for a comma that must not split.
        {"if[a > 0, coalesce(b COMMA 0), c]", "(case when(a > 0) then  coalesce(b,0) else  c end)"},
        // Any name starting with "if"; too few commas reuse the whole text.
        {"ifnull[a, b, c]", "(case when(a) then  b else  c end)"},
        {"if[a]", "(case when(a) then a else a end)"},
        {"if[a, b]", "(case when(a) then  b else a, b end)"},
        // Commas in parentheses or quotes split as well: the dialect says COMMA for them.
        {"if[f(a, b), 'x,y', z]", "(case when(f(a) then  b) else  'x,y', z end)"},
    };
    for (const FixCase& c : cases)
        EXPECT_EQ(utf8(rewrite(c.sql)), c.expected) << c.sql;
}

TEST_F(SqlFixTest, RewritesTheOtherConstructs)
{
    const FixCase cases[] = {
        {"dateextract_year[ datefix_fromutc[ date_played ]]",
         "date_part('year',  timezone('UTC',  date_played  + INTERVAL '0 HOURS'))"},
        {"dateextract_month[d]", "date_part('month', d)"},
        {"dateextract_day[d]", "date_part('day', d)"},
        {"dateextract_date[d]", "date_trunc('day', d)"},
        {"dateextract_hour[d]", "date_part('hour', d)"},
        {"dateextract_minute[d]", "date_part('minute', d)"},
        {"dateextract_second[d]", "date_part('second', d)"},
        {"dateextract_DOW[d]", "(EXTRACT (DOW FROM d))"},
        {"dateextract_week[d]", "(EXTRACT (WEEK FROM d))"},
        {"date_subtract_sec[a, b]", "EXTRACT (EPOCH FROM a- b)::int"},
        {"DATE_SUBTRACT_MIN[a,b]", "(EXTRACT (EPOCH FROM a-b)::int/60)"},
        {"date_subtract_sec[a]", "EXTRACT (EPOCH FROM a-a)::int"},
        {"DIV_PROTECT[a, b]", "CASE WHEN ( b) <> 0 THEN ((a)/( b)) ELSE 0 END"},
        {"div_protect[a]", "CASE WHEN (a) <> 0 THEN ((a)/(a)) ELSE 0 END"},
        {"SELECT currency_rate[x] FROM t", "SELECT 0.0 FROM t"},
        // The first comma splits; the rest is the amount.
        {"blind_to_usd[limit_currency,amt_bb]",
         "(CASE WHEN limit_currency='SEK' THEN (amt_bb * 0.08) ELSE (CASE WHEN limit_currency='INR' THEN (amt_bb * "
         "0.0125) ELSE (CASE WHEN limit_currency='CNY' THEN (amt_bb * 0.14) ELSE (CASE WHEN limit_currency='COP' "
         "THEN (amt_bb * 0.000225) ELSE (CASE WHEN limit_currency='XSC' THEN 0.0 ELSE (CASE WHEN "
         "limit_currency='PLY' THEN 0.0 ELSE amt_bb END) END) END) END) END) END)"},
    };
    for (const FixCase& c : cases)
        EXPECT_EQ(utf8(rewrite(c.sql)), c.expected) << c.sql;
    EXPECT_EQ(rewrite("blind_to_usd[c, a * 2]"), CurrencyManager::convertBlindToUsdSql("c", " a * 2"));
}

TEST_F(SqlFixTest, MovesTheLimitToTheEnd)
{
    EXPECT_EQ(utf8(rewrite("SELECT a FROM t WHERE x = 1 AND limit_results_to[50]")),
              "SELECT a FROM t WHERE x = 1 AND 1=1 LIMIT 50");
    // A second one replaces the first one's suffix.
    EXPECT_EQ(utf8(rewrite("SELECT a FROM t WHERE limit_results_to[50] AND limit_results_to[10] ORDER BY a")),
              "SELECT a FROM t WHERE 1=1 AND 1=1 ORDER BY a LIMIT 10");
    // Inside a construct the suffix ends that construct's part.
    EXPECT_EQ(utf8(rewrite("SELECT if[limit_results_to[5], a, b] FROM t")),
              "SELECT (case when(1=1) then  a else  b LIMIT 5 end) FROM t");
}

TEST_F(SqlFixTest, GuardsSubstringAgainstShortTexts)
{
    const FixCase cases[] = {
        {"SELECT substring(player_name from 2 for 1) FROM player",
         "SELECT (case when(char_length(player_name) < 2) then '' else (substring(player_name from 2 for 1)) end) "
         "FROM player"},
        // A cast to int within nine tokens after the call: '-1' keeps the cast valid.
        {"SELECT substring(h.card from 3 for 2)::int AS c",
         "SELECT (case when(char_length(h.card) < 3) then '-1' else (substring(h.card from 3 for 2)) end)::int AS c"},
        // The start position is the first token after the text's first token: with an
        // operator in the text that is no number, and the call stays as written.
        {"substring(a || b from 2 for 1)", "substring(a || b from 2 for 1)"},
        // A length in parentheses: the guard closes behind the call, not inside it.
        {"substring(a from 2 for (n - 1))",
         "(case when(char_length(a) < 2) then '' else (substring(a from 2 for (n - 1))) end)"},
        // The start position must be one integer token.
        {"substring(a from b for 1)", "substring(a from b for 1)"},
    };
    for (const FixCase& c : cases)
        EXPECT_EQ(utf8(rewrite(c.sql)), c.expected) << c.sql;
}

TEST_F(SqlFixTest, ShiftsDateLiteralsByTheZoneAndTheDayStart)
{
    const FixCase winter[] = {
        {"datefix_toutc['2023/01/05 00:00:00']", "'2023/01/05 11:00:00'"},
        {"datefix_toutc_noadjust['2023/01/05 00:00:00']", "'2023/01/05 05:00:00'"},
        {"datefix_fromutc['2023/01/05 12:00:00']", "'2023/01/05 06:00:00'"},
        {"datefix_fromutc_noadjust[\"2023/01/05 12:00:00\"]", "\"2023/01/05 12:00:00\""},
        {"datefix_adjust['2023/01/05 12:00:00']", "'2023/01/05 06:00:00'"},
        {"datefix_mdsa['2023/01/05 12:00:00']", "'2023/01/05 18:00:00'"},
        {"datefix_other['2023/01/05 12:00:00']", "'2023/01/05 12:00:00'"},
        // Summer time in New York: four hours behind UTC.
        {"datefix_toutc['2023/07/05 00:00:00']", "'2023/07/05 10:00:00'"},
        {"WHERE d >= datefix_toutc['2023/01/05 00:00:00'] AND x", "WHERE d >= '2023/01/05 11:00:00' AND x"},
    };
    for (const FixCase& c : winter)
        EXPECT_EQ(utf8(rewrite(c.sql, 6)), c.expected) << c.sql;

    ZoneGuard::set("Europe/Berlin");
    EXPECT_EQ(utf8(rewrite("datefix_toutc_noadjust['2023/01/05 00:00:00']", 6)), "'2023/01/04 23:00:00'");
    EXPECT_EQ(utf8(rewrite("datefix_toutc_noadjust['2023/07/05 00:00:00']", 6)), "'2023/07/04 22:00:00'");

    // A literal the date reader cannot read ends the rewriting with an exception.
    EXPECT_THROW(rewrite("datefix_toutc['not a date']", 6), Exception);
}

TEST_F(SqlFixTest, ShiftsDateExpressionsThroughAnInterval)
{
    const FixCase cases[] = {
        {"datefix_fromutc[cash_hand_player_statistics.date_played]",
         "timezone('UTC', cash_hand_player_statistics.date_played + INTERVAL '-6 HOURS')"},
        // The hour shift of the zone is taken at "now" (a winter noon).
        {"datefix_toutc[d]", "(d + INTERVAL '11 HOURS')"},
        {"datefix_toutc_noadjust[d]", "(d + INTERVAL '5 HOURS')"},
        {"datefix_mdsa[d]", "(d + INTERVAL '6 HOURS')"},
        {"datefix_fromutc_noadjust[d]", "timezone('UTC', d + INTERVAL '0 HOURS')"},
        // A quote that is not the first character makes no literal.
        {"datefix_toutc[ '2023/01/05' ]", "( '2023/01/05'  + INTERVAL '11 HOURS')"},
        // From the day-start hour on "current_timestamp" stays.
        {"datefix_adjust[current_timestamp]", "(current_timestamp + INTERVAL '-6 HOURS')"},
    };
    for (const FixCase& c : cases)
        EXPECT_EQ(utf8(rewrite(c.sql, 6)), c.expected) << c.sql;

    // Before it, today is still yesterday's poker day.
    EXPECT_EQ(utf8(rewrite("datefix_adjust[current_timestamp]", 6, true)),
              "(current_timestamp - interval '24 hours' + INTERVAL '-6 HOURS')");
    EXPECT_EQ(utf8(rewrite("SELECT current_timestamp, dateextract_date[current_timestamp]", 6, true)),
              "SELECT current_timestamp, date_trunc('day', current_timestamp)");

    // Now in summer.
    EXPECT_EQ(utf8(SqlFix(6, local(2023, wxDateTime::Jul, 5, 12), nullptr).fixQuery("datefix_toutc[d]", false)),
              "(d + INTERVAL '10 HOURS')");
}

TEST_F(SqlFixTest, MeasuresTheZoneInWholeHoursWestOfUtc)
{
    struct ZoneCase
    {
        const char* zone;
        int winter;
        int summer;
    };
    const ZoneCase zones[] = {
        {"America/New_York", 5, 4},
        {"Europe/Berlin", -1, -2},
        {"Asia/Kolkata", -5, -5}, // 5:30 east, truncated toward zero
        {"UTC", 0, 0},
    };
    for (const ZoneCase& z : zones)
    {
        ZoneGuard::set(z.zone);
        EXPECT_EQ(SqlFix::utcDistanceHours(local(2023, wxDateTime::Jan, 5, 12)), z.winter) << z.zone;
        EXPECT_EQ(SqlFix::utcDistanceHours(local(2023, wxDateTime::Jul, 5, 12)), z.summer) << z.zone;
    }
}

TEST_F(SqlFixTest, ComparesTheLocalHourWithTheDayStart)
{
    EXPECT_TRUE(SqlFix::isBeforeDayStart(local(2023, wxDateTime::Jan, 5, 5), 6));
    EXPECT_FALSE(SqlFix::isBeforeDayStart(local(2023, wxDateTime::Jan, 5, 6), 6));
    EXPECT_FALSE(SqlFix::isBeforeDayStart(local(2023, wxDateTime::Jan, 5, 0), 0));
}

// What PostgresConnection::fix adds: the flag, the clock and the day-start source.
class SqlFixSourcesTest : public SqlFixTest
{
protected:
    void SetUp() override
    {
        m_oldClock = SqlFix::setClock([this] { return m_now; });
        m_oldOffset = SqlFix::setDayStartOffsetSource([this] {
            if (m_cancelDuring)
                m_cancelDuring->exchange(true);
            return m_offset;
        });
    }
    void TearDown() override
    {
        SqlFix::setClock(m_oldClock);
        SqlFix::setDayStartOffsetSource(m_oldOffset);
    }

    wxDateTime m_now = local(2023, wxDateTime::Jan, 5, 3);
    int m_offset = 6;
    std::atomic<bool>* m_cancelDuring = nullptr;
    SqlFix::ClockFn m_oldClock;
    SqlFix::DayStartOffsetFn m_oldOffset;
};

TEST_F(SqlFixSourcesTest, TakesTheDayStateFromTheClockAndTheSetting)
{
    std::atomic<bool> cancel{false};
    EXPECT_EQ(utf8(SqlFix::fix("datefix_adjust[current_timestamp]", cancel)),
              "(current_timestamp - interval '24 hours' + INTERVAL '-6 HOURS')");
    m_now = local(2023, wxDateTime::Jul, 5, 6);
    EXPECT_EQ(utf8(SqlFix::fix("datefix_toutc[current_timestamp]", cancel)),
              "(current_timestamp + INTERVAL '10 HOURS')");
}

TEST_F(SqlFixSourcesTest, CancellingGivesAnEmptyStatement)
{
    const wxString sql = "SELECT if[a, b / c, d] FROM t";
    std::atomic<bool> cancel{true};
    // A flag set while rewriting: the result is empty.
    EXPECT_TRUE(SqlFix(0, m_now, &cancel).fixQuery(sql, false).empty());
    // The plain path does not look at the flag.
    EXPECT_EQ(SqlFix(0, m_now, &cancel).fixQuery("SELECT 1", false), "SELECT 1");

    // fix clears a flag left from before...
    EXPECT_EQ(utf8(SqlFix::fix(sql, cancel)),
              "SELECT (case when(a) then  (CASE WHEN ( c) <> 0 THEN (( b )/( c)) ELSE 0 END)  else  d end) FROM t");
    EXPECT_FALSE(cancel.load());
    // ...but a cancel that comes after it has begun stops it.
    m_cancelDuring = &cancel;
    EXPECT_TRUE(SqlFix::fix(sql, cancel).empty());
    m_cancelDuring = nullptr;

    // From another thread, in the middle of a long rewriting.
    wxString big;
    for (int k = 0; k < 4000; ++k)
        big += "if[a, b / c, d], ";
    cancel.exchange(false);
    std::atomic<bool> started{false};
    wxString result = "not run";
    std::thread worker([&] {
        started = true;
        result = SqlFix(0, m_now, &cancel).fixQuery(big, false);
    });
    while (!started)
        std::this_thread::yield();
    cancel.exchange(true);
    worker.join();
    // The rewriting may have finished before the flag was set; then it is whole.
    if (!result.empty())
    {
        EXPECT_TRUE(result.EndsWith(" (CASE WHEN ( c) <> 0 THEN (( b )/( c)) ELSE 0 END)  else  d end), "));
    }
}

TEST_F(SqlFixSourcesTest, PostgresConnectionForwardsWithItsOwnFlag)
{
    PostgresConnection connection;
    EXPECT_EQ(utf8(connection.fix("SELECT a/2, datefix_adjust[current_timestamp]")),
              "SELECT( a)/(2), (current_timestamp - interval '24 hours' + INTERVAL '-6 HOURS')");
    EXPECT_EQ(utf8(connection.fixQuery("datefix_adjust[current_timestamp]", false)),
              "(current_timestamp + INTERVAL '-6 HOURS')");
    EXPECT_FALSE(connection.isCancelled());
}
