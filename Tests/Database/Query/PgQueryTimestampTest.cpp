#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "Core/DateFunctions.h"
#include "Database/Connection.h"
#include "PgQueryFixture.h"

namespace
{
// Local time of the zone for the test's duration, the previous zone back afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        const char* before = std::getenv("TZ");
        m_had = before != nullptr;
        if (m_had)
            m_before = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            setenv("TZ", m_before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_before;
};

// Time stamps around the clock changes of New York, the ends of months and years, a leap
// day, the ends of the accepted years and texts of other shapes.
const char* const kStamps[] = {
    "2026-03-08 01:59:59", "2026-03-08 02:00:00", "2026-03-08 02:30:00", "2026-03-08 03:00:00",
    "2026-11-01 00:59:59", "2026-11-01 01:00:00", "2026-11-01 01:30:00", "2026-11-01 02:00:00",
    "2026-11-01 02:30:00", "2024-02-29 23:59:59", "2025-12-31 23:59:59", "2026-01-01 00:00:00",
    "1971-01-01 00:00:00", "2036-12-31 23:59:59", "1969-07-20 20:17:40", "2040-01-01 12:00:00",
    "2026-06-15 12:34:56.5", "2026-05-01",         "",                    "not a time stamp",
    "2026-02-30 10:00:00", "2026-06-15 12:34:56+01"};
} // namespace

class PgQueryTimestamp : public PgQueryFixture
{
};

// Every time stamp a query reads shows as the server result set's own reading of it
// formatted in the "datetimes" style: the direct reading of the server's text changes
// nothing, around clock changes and for texts it leaves to the long way.
TEST_F(PgQueryTimestamp, ReadTimeStampsShowAsTheResultSetsOwnReading)
{
    ZoneScope zone("America/New_York");
    wxString values;
    for (size_t i = 0; i < sizeof kStamps / sizeof kStamps[0]; ++i)
        values += wxString::Format("%s(%d, '%s')", i ? "," : "", static_cast<int>(i), kStamps[i]);
    const wxString sql = "SELECT v.t AS d, v.n AS n FROM (VALUES " + values + ") v(n, t) WHERE 1=1 ORDER BY v.n";
    Query query(rawDefinition(sql, "d:date n:int", "<column title='D' value='d'/><column title='N' value='n'/>"));
    wxString error;
    ASSERT_TRUE(query.execute("Main", Array<wxString>(), QueryFilter(), error)) << utf8(error);

    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait("Main", error, "test", true);
    ASSERT_TRUE(connection) << utf8(error);
    SmartPointer<ResultSet> expected = connection->execute(sql, error, nullptr);
    ASSERT_TRUE(expected) << utf8(error);

    int rows = 0;
    while (query.next())
    {
        ASSERT_TRUE(expected->next());
        SCOPED_TRACE(kStamps[rows]);
        EXPECT_EQ(utf8(query.getString(0)), utf8(wxFormatDateTime(expected->getDateTime(0), "datetimes")));
        ++rows;
    }
    EXPECT_EQ(rows, static_cast<int>(sizeof kStamps / sizeof kStamps[0]));
    EXPECT_FALSE(expected->next());
}

// The direct reading takes plain times of hours without a clock change and refuses
// everything else, which then goes the long way.
TEST(QueryTimestamp, OnlyPlainTimesOfPlainHoursAreReadDirectly)
{
    ZoneScope zone("America/New_York");
    struct Case
    {
        const char* raw;
        const char* shown; // null: refused
    } cases[] = {
        {"2026-03-01 10:30:00", "2026/03/01 10:30:00"},
        {"2026-06-15 12:34:56+01", "2026/06/15 12:34:56"},
        {"2026-06-15 12:34:56-05", "2026/06/15 12:34:56"},
        {"2024-02-29 23:59:59", "2024/02/29 23:59:59"},
        {"2026-03-08 01:59:59", "2026/03/08 01:59:59"},
        {"2026-03-08 03:00:00", "2026/03/08 03:00:00"},
        {"2026-11-01 02:00:00", "2026/11/01 02:00:00"},
        {"2026-11-01 00:30:00", "2026/11/01 00:30:00"},
        // The hour the clock skips and the hour it repeats go the long way.
        {"2026-03-08 02:30:00", nullptr},
        {"2026-11-01 01:30:00", nullptr},
        {"2026-11-01 01:00:00", nullptr},
        {"2026-02-30 10:00:00", nullptr},
        {"2026-04-31 10:00:00", nullptr},
        {"1970-06-01 10:00:00", nullptr},
        {"2037-06-01 10:00:00", nullptr},
        {"2026-06-15 12:34:56.5", nullptr},
        {"2026-06-15 12:34:56+0100", nullptr},
        {"2026-06-15T12:34:56", nullptr},
        {"2026/06/15 12:34:56", nullptr},
        {"2026-06-15 24:00:00", nullptr},
        {"2026-06-15 12:60:00", nullptr},
        {"2026-13-01 12:00:00", nullptr},
        {"2026-06-15", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.raw ? c.raw : "(null)");
        // A fresh hour each time, and one kept from the case before: the kept hour must
        // not let a refused time through.
        for (bool fresh : {true, false})
        {
            static Query::timestamp_hour kept;
            Query::timestamp_hour own;
            wxString text = "untouched";
            const bool read = Query::formatServerTimestamp(c.raw, fresh ? own : kept, text);
            EXPECT_EQ(read, c.shown != nullptr);
            if (c.shown)
            {
                EXPECT_EQ(utf8(text), c.shown);
            }
        }
    }
}
