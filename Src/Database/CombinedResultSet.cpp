#include "Database/CombinedResultSet.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <wx/wxcrt.h>

#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "Core/Time.h"

namespace
{
// An integer cell read as the lenient integer readers do (whole text, else a decimal
// number truncated, else the same without commas), but in 64 bits: grouped totals of
// bigint columns (amounts in cents, hand counts over many databases) pass 2^31 easily.
int64_t readInt64(const wxString& text)
{
    if (text.empty())
        return 0;
    wxLongLong_t whole;
    if (text.ToLongLong(&whole, 10))
        return static_cast<int64_t>(whole);
    double d;
    if (text.ToCDouble(&d) && std::isfinite(d) && d > -9.2e18 && d < 9.2e18)
        return static_cast<int64_t>(d);
    if (text.Find(',') != wxNOT_FOUND)
    {
        wxString plain(text);
        plain.Replace(",", "");
        return readInt64(plain);
    }
    return 0;
}

// Puts the ASCII characters into the text, reusing its buffer.
void assignAscii(wxString& text, const char* chars, size_t length)
{
    wchar_t wide[400];
    if (length > sizeof wide / sizeof wide[0])
    {
        text = wxString::FromAscii(chars, length);
        return;
    }
    for (size_t i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(chars[i]);
    text.assign(wide, length);
}

void assignInt64(wxString& text, int64_t value)
{
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    assignAscii(text, buffer, static_cast<size_t>(r.ptr - buffer));
}

// "%.4f" whatever the locale's decimal point.
void assignDecimal(wxString& text, double value)
{
    char buffer[400];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (r.ec != std::errc())
        text = wxString::FromCDouble(value, 4);
    else
        assignAscii(text, buffer, static_cast<size_t>(r.ptr - buffer));
}

// wxGetAsDouble with a quick path for the plain decimals servers send ("-12.50"): the
// same correctly rounded value and the same adjustment away from zero.
double readDouble(const wxString& text)
{
    const size_t length = text.length();
    char buffer[64];
    if (length == 0 || length >= sizeof buffer)
        return wxGetAsDouble(text, 0);
    const wxStringCharType* s = text.wx_str();
    for (size_t i = 0; i < length; ++i)
    {
        const wxStringCharType c = s[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return wxGetAsDouble(text, 0);
        buffer[i] = static_cast<char>(c);
    }
    double d;
    const std::from_chars_result r = std::from_chars(buffer, buffer + length, d);
    if (r.ec != std::errc() || r.ptr != buffer + length)
        return wxGetAsDouble(text, 0);
    if (vnIsHudNumberMode())
        return d;
    if (d > 0)
        return d + 1e-10;
    if (d < 0)
        return d - 1e-10;
    return d;
}

// The member's getString of the column, into the text. The PostgreSQL driver also hands
// out the bytes the server sent, which getString decodes from UTF-8: plain ASCII bytes
// are widened straight into the text's buffer, anything else goes through getString.
void readText(ResultSet& member, int column, wxString& text, std::wstring& wide)
{
    if (const char* raw = member.getRawString(column))
    {
        const char* p = raw;
        while (*p && !(static_cast<unsigned char>(*p) & 0x80))
            ++p;
        if (*p == 0)
        {
            wide.assign(raw, p);
            text.assign(wide.data(), wide.size());
            return;
        }
    }
    text = member.getString(column);
}

int64_t add64(int64_t a, int64_t b)
{
    // Wraps instead of overflowing (undefined) in the unreachable case of a sum past 2^63.
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

wxString stripped(const wxString& text)
{
    wxString s(text);
    s.Trim(true).Trim(false);
    return s;
}

using Cell = CombinedResultSet::Cell;

// The hash index of the combined rows by their key cells: open addressing over row
// numbers, the key texts read from the rows themselves, so a key is never copied and a
// lookup touches one flat table.
class RowIndex
{
public:
    RowIndex(const std::vector<Cell>& cells, int columns, const std::vector<int>& keys, size_t expectedRows)
        : m_cells(cells)
        , m_columns(static_cast<size_t>(columns))
        , m_keys(keys)
    {
        size_t capacity = 16;
        while (capacity < expectedRows * 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot());
    }

    size_t hashOf(const Cell* row) const
    {
        size_t h = 0;
        for (int k : m_keys)
            h = (h * 1000003u) ^ textHash(row[k].text);
        return h;
    }

    // The row whose key cells equal the probe's, or -1.
    int find(const Cell* probe, size_t hash) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask)
        {
            const Slot& slot = m_slots[i];
            if (slot.row < 0)
                return -1;
            if (slot.hash == hash && same(probe, rowCells(slot.row)))
                return slot.row;
        }
    }

    // Adds a row whose key is not in the index yet.
    void add(int row, size_t hash)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        place(row, hash);
        ++m_used;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        int row = -1;
    };

    static size_t textHash(const wxString& text)
    {
        return std::hash<std::wstring_view>()(std::wstring_view(text.wx_str(), text.length()));
    }

    const Cell* rowCells(int row) const { return m_cells.data() + static_cast<size_t>(row) * m_columns; }

    bool same(const Cell* a, const Cell* b) const
    {
        for (int k : m_keys)
        {
            if (a[k].text != b[k].text)
                return false;
        }
        return true;
    }

    void place(int row, size_t hash)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].row >= 0)
            i = (i + 1) & mask;
        m_slots[i].hash = hash;
        m_slots[i].row = row;
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, Slot());
        for (const Slot& slot : old)
        {
            if (slot.row >= 0)
                place(slot.row, slot.hash);
        }
    }

    const std::vector<Cell>& m_cells;
    size_t m_columns;
    const std::vector<int>& m_keys;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};
}

CombinedResultSet::CombinedResultSet(const wxString& query, const Array<SmartPointer<ResultSet>>& members)
{
    for (const SmartPointer<ResultSet>& member : members)
        m_members.add(member);
    build(query);
}

CombinedResultSet::~CombinedResultSet() = default;

void CombinedResultSet::parseQuery(const wxString& query, Array<wxString>& selectList, Array<wxString>& groupBy)
{
    wxString text(query);
    text.Replace("[", "(");
    text.Replace("]", ")");

    StringTokenizer tokenizer;
    tokenizer.addContainer("'", "'", StringTokenizer::CONTAINER_QUOTE);
    const Array<wxString> tokens =
        tokenizer.tokenize(text, "(), \t",
                           StringTokenizer::TOKENIZE_RETURN_DELIMITERS | StringTokenizer::TOKENIZE_BACKSLASH_ESCAPES);

    wxString current;
    int depth = 0;
    int selectCount = 0;
    bool inSelect = false;
    bool inClause = false;

    for (const wxString& token : tokens)
    {
        if (token == " ")
        {
            current += token;
            continue;
        }
        if (token == "(")
            ++depth;
        else if (token == ")")
            --depth;

        if (token == "," && depth == 0)
        {
            if (inClause)
                groupBy.add(stripped(current));
            else if (inSelect && selectCount == 1)
            {
                // A quoted alias ends the expression: 'p as "Player"' groups as 'p'.
                wxString expression(current);
                const int alias = expression.Find(" as \"");
                if (alias != wxNOT_FOUND)
                    expression.Truncate(static_cast<size_t>(alias));
                selectList.add(stripped(expression));
            }
            current.clear();
            continue;
        }
        if (depth != 0)
        {
            current += token;
            continue;
        }

        if (!inClause && token.IsSameAs("SELECT", false))
        {
            ++selectCount;
            inSelect = true;
        }
        else if (token.IsSameAs("GROUP", false))
        {
            current.clear();
            inClause = true;
        }
        else if (inClause && (token.IsSameAs("ORDER", false) || token.IsSameAs("HAVING", false)))
        {
            if (!current.empty())
                groupBy.add(stripped(current));
            inClause = false;
        }
        else if (inSelect && (token.IsSameAs("FROM", false) || token.IsSameAs("JOIN", false)))
        {
            if (selectCount == 1)
                selectList.add(stripped(current));
            current.clear();
            inSelect = false;
        }
        else if (token.IsSameAs("BY", false))
        {
        }
        else if (inClause && token.IsSameAs("SELECT", false))
        {
        }
        else
            current += token;
    }

    if (inSelect)
    {
        if (selectCount == 1)
            selectList.add(stripped(current));
        current.clear();
    }
    if (!current.empty() && inClause)
        groupBy.add(stripped(current));
}

void CombinedResultSet::build(const wxString& query)
{
    static const char* const noRows[] = {"INSERT", "UPDATE", "BEGIN", "COMMIT", "ROLLBACK"};
    for (const char* statement : noRows)
    {
        if (query.StartsWith(statement))
            return;
    }

    Array<wxString> selectList;
    Array<wxString> groupBy;
    parseQuery(query, selectList, groupBy);
    const int columns = selectList.getCount();
    m_columns = columns;
    if (columns == 0)
    {
        // Nothing to hold, but the members are still read to their end.
        for (SmartPointer<ResultSet>& member : m_members)
        {
            while (member && member->next())
            {
            }
        }
        return;
    }

    std::vector<int> keyColumns;
    for (const wxString& expression : groupBy)
    {
        for (int j = 0; j < columns; ++j)
        {
            if (selectList[j] == expression)
            {
                keyColumns.push_back(j);
                break;
            }
        }
    }
    std::vector<bool> isKey(static_cast<size_t>(columns), false);
    for (int column : keyColumns)
        isKey[static_cast<size_t>(column)] = true;

    size_t expectedRows = 0;
    for (SmartPointer<ResultSet>& member : m_members)
    {
        if (member)
            expectedRows += static_cast<size_t>(member->getRowCount() > 0 ? member->getRowCount() : 0);
    }
    m_cells.reserve(expectedRows * static_cast<size_t>(columns));

    // The row that first carried each key. Rows are only appended when their key is new,
    // so the index always names the first match, as a scan from the top would.
    RowIndex index(m_cells, columns, keyColumns, keyColumns.empty() ? 0 : expectedRows);

    std::vector<Cell> incoming(static_cast<size_t>(columns));
    std::vector<int> types(static_cast<size_t>(columns));
    std::wstring wide;
    for (SmartPointer<ResultSet>& member : m_members)
    {
        if (!member)
            continue;
        // A statement may count more select expressions than the member has columns
        // (a list the reading above splits differently): those cells stay empty text.
        const int memberColumns = member->getColumnCount();
        const int readable = memberColumns < columns ? memberColumns : columns;
        for (int j = 0; j < columns; ++j)
            types[static_cast<size_t>(j)] = j < readable ? member->getColumnType(j) : typeString;

        while (member->next())
        {
            bool allEmpty = true;
            for (int j = 0; j < columns; ++j)
            {
                Cell& c = incoming[static_cast<size_t>(j)];
                c.type = types[static_cast<size_t>(j)];
                if (j < readable)
                    readText(*member, j, c.text, wide);
                else
                    c.text.clear();
                if (!c.text.empty())
                    allEmpty = false;
            }
            if (allEmpty)
                continue;

            size_t hash = 0;
            if (!keyColumns.empty())
            {
                hash = index.hashOf(incoming.data());
                const int found = index.find(incoming.data(), hash);
                if (found >= 0)
                {
                    Cell* into = m_cells.data() + static_cast<size_t>(found) * static_cast<size_t>(columns);
                    for (int j = 0; j < columns; ++j)
                    {
                        if (isKey[static_cast<size_t>(j)])
                            continue;
                        Cell& target = into[j];
                        Cell& source = incoming[static_cast<size_t>(j)];
                        switch (target.type)
                        {
                        case typeInteger:
                        case typeBigInt:
                            assignInt64(target.text, add64(readInt64(target.text), readInt64(source.text)));
                            break;
                        case typeDouble:
                            assignDecimal(target.text, readDouble(target.text) + readDouble(source.text));
                            break;
                        case typeString:
                        case typeBool:
                        case typeDateTime:
                            target.text.swap(source.text);
                            break;
                        default:
                            break;
                        }
                    }
                    continue;
                }
            }

            for (Cell& c : incoming)
                m_cells.push_back(std::move(c));
            if (!keyColumns.empty())
                index.add(m_rowCount, hash);
            ++m_rowCount;
        }
    }
}

const CombinedResultSet::Cell* CombinedResultSet::cell(int column) const
{
    if (m_row < 0 || m_row >= m_rowCount || column < 0 || column >= m_columns)
        return nullptr;
    return &m_cells[static_cast<size_t>(m_row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

int CombinedResultSet::getRowCount() { return m_rowCount; }

int CombinedResultSet::getColumnCount()
{
    if (m_members.getCount() == 0 || !m_members[0])
        return 0;
    return m_members[0]->getColumnCount();
}

int CombinedResultSet::getRowsAffected() { return -1; }

bool CombinedResultSet::next()
{
    // The cursor stops one past the end, so that repeated calls cannot overflow it.
    if (m_row < m_rowCount)
        ++m_row;
    return m_row < m_rowCount;
}

void CombinedResultSet::restart() { m_row = -1; }

int CombinedResultSet::getInt(int column)
{
    const Cell* c = cell(column);
    return c ? wxGetAsInt(c->text, 10, 0) : 0;
}

double CombinedResultSet::getDouble(int column)
{
    const Cell* c = cell(column);
    return c ? wxGetAsDouble(c->text, 0) : 0;
}

wxString CombinedResultSet::getString(int column)
{
    const Cell* c = cell(column);
    return c ? c->text : wxString();
}

bool CombinedResultSet::getBool(int column)
{
    const Cell* c = cell(column);
    return c && !c->text.empty() && wxTolower(c->text[0]) == 't';
}

wxDateTime CombinedResultSet::getDateTime(int column)
{
    const Cell* c = cell(column);
    if (!c)
        return wxDateTime();
    // A time stamp with a two-digit zone ("2024-03-05 09:07:03+01") is read without it.
    const wxString text = c->text.length() == 22 ? c->text.Left(19) : c->text;
    return Time::LegacyParseDate(text, false);
}

wxString CombinedResultSet::getBigInt(int column) { return getString(column); }

wxString CombinedResultSet::getColumnName(int column)
{
    if (m_members.getCount() == 0 || !m_members[0])
        return wxString();
    return m_members[0]->getColumnName(column);
}

int CombinedResultSet::getColumnType(int column)
{
    if (m_members.getCount() == 0 || !m_members[0])
        return typeString;
    return m_members[0]->getColumnType(column);
}
