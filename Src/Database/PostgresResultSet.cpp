#include "Database/PostgresResultSet.h"

#include <charconv>
#include <cstring>

#include <wx/datetime.h>
#include <wx/strconv.h>

#include "Core/StringFunctions.h"

namespace
{
// Decodes bytes from libpq. The preferred encoding comes first, the other one second;
// a value that neither reads is taken byte for byte (ISO 8859-1), so that a non-empty
// value never comes back as an empty text.
wxString decode(const char* bytes, bool utf8First)
{
    if (!bytes || !*bytes)
        return wxString();
    wxString text = utf8First ? wxString::FromUTF8(bytes) : wxString(bytes, wxConvLibc);
    if (text.empty())
        text = utf8First ? wxString(bytes, wxConvLibc) : wxString::FromUTF8(bytes);
    if (text.empty())
        text = wxString(bytes, wxConvISO8859_1);
    return text;
}

// A whole text read by one of the toolkit's parsers: true only when nothing is left over.
bool parsedWhole(const wxString& text, bool ok, wxString::const_iterator end)
{
    return ok && end == text.end();
}
}

PostgresResultSet::PostgresResultSet(PGresult* result)
    : m_result(result)
    , m_row(-1)
    , m_rowCount(PQntuples(result))
{
}

PostgresResultSet::~PostgresResultSet()
{
    if (m_result)
        PQclear(m_result);
}

int PostgresResultSet::getRowCount()
{
    return PQntuples(m_result);
}

int PostgresResultSet::getColumnCount()
{
    return PQnfields(m_result);
}

int PostgresResultSet::getRowsAffected()
{
    const char* tuples = m_result ? PQcmdTuples(m_result) : "";
    return wxGetAsInt(wxString(tuples, wxConvLibc), 10, 0);
}

wxString PostgresResultSet::getCommandStatus()
{
    return m_result ? decode(PQcmdStatus(m_result), false) : wxString();
}

bool PostgresResultSet::next()
{
    // Stop counting once past the end, so that repeated calls cannot overflow.
    if (m_row < m_rowCount)
        ++m_row;
    return m_row < m_rowCount;
}

void PostgresResultSet::restart()
{
    m_row = -1;
}

const char* PostgresResultSet::value(int column) const
{
    if (!m_result || m_row < 0 || m_row >= m_rowCount || column < 0 || column >= PQnfields(m_result))
        return "";
    const char* v = PQgetvalue(m_result, m_row, column);
    return v ? v : "";
}

namespace
{
// Whether the server's text is a plain decimal ("-12", "3.25"), which every reader takes
// the same way: report rows read thousands of them, without a text made of each.
bool plainDecimal(const char* v, size_t length, bool allowPoint)
{
    size_t i = v[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < length; ++i)
    {
        if (v[i] >= '0' && v[i] <= '9')
            digit = true;
        else if (v[i] == '.' && allowPoint && !point)
            point = true;
        else
            return false;
    }
    return digit;
}
}

int PostgresResultSet::getInt(int column)
{
    const char* v = value(column);
    const size_t length = std::strlen(v);
    int n = 0;
    if (length <= 10 && plainDecimal(v, length, false))
    {
        const std::from_chars_result read = std::from_chars(v, v + length, n);
        if (read.ec == std::errc() && read.ptr == v + length)
            return n;
    }
    return wxGetAsInt(wxString::FromUTF8(v), 10, 0);
}

double PostgresResultSet::getDouble(int column)
{
    const char* v = value(column);
    const size_t length = std::strlen(v);
    double d = 0;
    if (length <= 40 && plainDecimal(v, length, true))
    {
        // from_chars rounds exactly, as the core reader does, which then moves the value
        // 1e-10 away from zero outside the HUD's number mode.
        const std::from_chars_result read = std::from_chars(v, v + length, d);
        if (read.ec == std::errc() && read.ptr == v + length)
            return vnIsHudNumberMode() ? d : (d > 0 ? d + 1e-10 : (d < 0 ? d - 1e-10 : d));
    }
    return wxGetAsDouble(wxString::FromUTF8(v), 0);
}

wxString PostgresResultSet::getString(int column)
{
    return decode(value(column), true);
}

bool PostgresResultSet::getBool(int column)
{
    const char* v = value(column);
    return v[0] == 't' || v[0] == 'T';
}

wxDateTime PostgresResultSet::getDateTime(int column)
{
    wxDateTime result;
    const wxString v = wxString::FromUTF8(value(column));
    if (v.empty())
        return result;

    // A time stamp with a two-digit zone offset ("2024-03-01 18:30:00+01") is read
    // without the offset.
    const wxString text = v.length() == 22 ? v.Left(19) : v;
    wxString::const_iterator end;
    if (result.ParseDateTime(text, &end))
        return result;

    // The toolkit's free-format parser wants both a date and a time; values of the date
    // and time types hold only one of them.
    result = wxDateTime();
    if (parsedWhole(text, result.ParseDate(text, &end), end))
        return result;
    result = wxDateTime();
    if (parsedWhole(text, result.ParseTime(text, &end), end))
        return result;
    return wxDateTime();
}

wxString PostgresResultSet::getBigInt(int column)
{
    return getString(column);
}

const char* PostgresResultSet::getRawString(int column)
{
    if (!m_result || m_row < 0 || m_row >= m_rowCount || column < 0 || column >= PQnfields(m_result))
        return nullptr;
    return PQgetvalue(m_result, m_row, column);
}

wxString PostgresResultSet::getColumnName(int column)
{
    if (!m_result || column < 0 || column >= PQnfields(m_result))
        return wxString();
    return decode(PQfname(m_result, column), false);
}

int PostgresResultSet::getColumnType(int column)
{
    if (!m_result || column < 0 || column >= PQnfields(m_result))
        return 2;
    return columnTypeFromOid(PQftype(m_result, column));
}

int PostgresResultSet::columnTypeFromOid(Oid oid)
{
    switch (oid)
    {
    case 21:   // smallint
    case 23:   // integer
    case 1005: // smallint[]
    case 1007: // integer[]
        return 0;
    case 700:  // real
    case 701:  // double precision
    case 1021: // real[]
    case 1022: // double precision[]
    case 1700: // numeric
    case 1231: // numeric[]
        return 1;
    case 16:   // boolean
    case 1000: // boolean[]
        return 3;
    case 1082: // date
    case 1083: // time
    case 1114: // timestamp
    case 1115: // timestamp[]
    case 1182: // date[]
    case 1183: // time[]
    case 1184: // timestamp with time zone
    case 1185: // timestamp with time zone[]
        return 4;
    case 20:   // bigint
    case 1016: // bigint[]
        return 5;
    default:
        return 2;
    }
}
