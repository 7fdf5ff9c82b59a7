/*
 * Serves a fetched result from memory. A cursor starts before the first row, next() moves it on,
 * and the getters read the value under it through value(), which stands in a shared null value
 * when the cursor or the column is out of range. A getter therefore needs no check of its own, but
 * next() has to be called before the first row can be read. The conversions go by the type stored
 * with each value, not by the column.
 */
#include "Database/SQLiteResultSet.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <sqlite3.h>
#include <wx/strconv.h>

#include "Core/Time.h"

namespace
{
// Doubles outside the target range convert to its nearest end rather than to an
// undefined value.
int32_t toInt32(double d)
{
    // NaN fails both range comparisons below and would reach the cast, where the result is
    // undefined.
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

int64_t toInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // As a double this limit rounds up to 2^63, the first value that no longer fits, so ">=" is
    // needed; the next lower double still converts.
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

bool isNumber(int32_t type)
{
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Has static storage because value() returns a reference, which has to outlive the call.
const SQLiteConnection::sl3_var kNull;
}

SQLiteResultSet::SQLiteResultSet(const Array<wxString>& columnNames, const Array<Row>& rows)
    : m_columnNames(columnNames)
    , m_rows(rows)
{
}

SQLiteResultSet::~SQLiteResultSet()
{
    // Must come first: the column count is read from m_columnNames, and the rows hold the only
    // pointers used to free the buffers.
    freeBuffers(m_rows, m_columnNames.getCount());
    m_rows.release();
    m_columnNames.release();
}

void SQLiteResultSet::freeBuffers(Array<Row>& rows, int columns)
{
    for (Row& row : rows)
    {
        // A row may be shorter than the column list, so the smaller count bounds the loop.
        const int n = columns < row.getCount() ? columns : row.getCount();
        for (int i = 0; i < n; ++i)
        {
            SQLiteConnection::sl3_var& v = row[i];
            // Other types own no buffer, so their value must not be passed to delete[].
            if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
            {
                delete[] v.value.bytes;
                v.value.bytes = nullptr;
                v.length = 0;
            }
        }
    }
}

const SQLiteConnection::sl3_var& SQLiteResultSet::value(int column) const
{
    if (m_cursor < 0 || m_cursor >= m_rows.getCount())
        return kNull;
    const Row& row = m_rows[m_cursor];
    if (column < 0 || column >= row.getCount())
        return kNull;
    return row[column];
}

int SQLiteResultSet::getRowCount() { return m_rows.getCount(); }

int SQLiteResultSet::getColumnCount()
{
    return m_rows.getCount() > 0 ? m_rows[0].getCount() : 0;
}

int SQLiteResultSet::getRowsAffected() { return -1; }

bool SQLiteResultSet::next()
{
    // Stops at the largest int, so that repeated calls past the end cannot overflow the cursor.
    if (m_cursor < INT32_MAX)
        ++m_cursor;
    return m_cursor < m_rows.getCount();
}

void SQLiteResultSet::restart() { m_cursor = -1; }

int SQLiteResultSet::getInt(int column)
{
    const SQLiteConnection::sl3_var& v = value(column);
    // Text is not parsed: a stored text "12" gives 0 here, while 12.9 gives 12.
    return isNumber(v.type) ? toInt32(v.value.number) : 0;
}

double SQLiteResultSet::getDouble(int column)
{
    const SQLiteConnection::sl3_var& v = value(column);
    return isNumber(v.type) ? v.value.number : 0;
}

wxString SQLiteResultSet::getString(int column)
{
    const SQLiteConnection::sl3_var& v = value(column);
    switch (v.type)
    {
    case SQLITE_INTEGER:
    {
        // Within 32 bits the integer; beyond, the whole value rather than a cut one.
        const int64_t whole = toInt64(v.value.number);
        if (whole >= INT32_MIN && whole <= INT32_MAX)
            return wxString::Format("%d", static_cast<int>(whole));
        return wxString::Format("%lld", static_cast<long long>(whole));
    }
    case SQLITE_FLOAT:
        // Six decimals with a point in every locale: 0.5 becomes "0.500000".
        return wxString::FromCDouble(v.value.number, 6);
    case SQLITE_TEXT:
    {
        const char* bytes = reinterpret_cast<const char*>(v.value.bytes);
        const size_t length = static_cast<size_t>(v.length);
        if (length == 0)
            return wxString();
        // Most values are plain ASCII, which reads the same in every encoding: widened
        // directly, without the converters.
        wchar_t wide[256];
        if (length <= sizeof wide / sizeof wide[0])
        {
            size_t i = 0;
            for (; i < length && !(v.value.bytes[i] & 0x80); ++i)
                wide[i] = v.value.bytes[i];
            // A byte above 127 stopped the loop early; the converters below then start again from
            // the first byte.
            if (i == length)
                return wxString(wide, length);
        }
        // Bytes that are not valid UTF-8 give an empty string, which is what leads to the next
        // attempt.
        wxString text = wxString::FromUTF8(bytes, length);
        if (text.empty())
            text = wxString(bytes, wxConvLibc, length);
        // A file in a single-byte code page read under a locale that cannot decode it:
        // every byte as its Latin-1 character rather than nothing.
        if (text.empty())
            text = wxString(bytes, wxConvISO8859_1, length);
        return text;
    }
    case SQLITE_BLOB:
    {
        // Text the client stored as 32-bit characters: up to the first zero character.
        wxString text;
        // One to three left-over bytes are ignored: a length of 10 gives 2 characters.
        const size_t count = static_cast<size_t>(v.length) / 4;
        text.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            uint32_t c;
            // Copied rather than read through a cast pointer, which would break the aliasing
            // rules.
            std::memcpy(&c, v.value.bytes + i * 4, 4);
            if (c == 0)
                break;
            text += static_cast<wxUniChar>(c);
        }
        return text;
    }
    default:
        return wxString();
    }
}

bool SQLiteResultSet::getBool(int column)
{
    // Just 1 counts as true after truncation: 1.5 is true, 2 and the text "1" are false.
    return getInt(column) == 1;
}

wxDateTime SQLiteResultSet::getDateTime(int column)
{
    return Time::LegacyParseDate(getString(column), false);
}

wxString SQLiteResultSet::getBigInt(int column)
{
    const SQLiteConnection::sl3_var& v = value(column);
    // Null and text give "0" here, where getString() gives an empty string for null.
    if (!isNumber(v.type))
        return "0";
    return wxString::Format("%llu", static_cast<unsigned long long>(toInt64(v.value.number)));
}

wxString SQLiteResultSet::getColumnName(int column)
{
    if (column < 0 || column >= m_columnNames.getCount())
        return wxString();
    return m_columnNames[column];
}

int SQLiteResultSet::getColumnType(int) { return typeString; }
