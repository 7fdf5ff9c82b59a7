#include "Gui/Controls/vnReportCtrlData.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>
#include <vector>

#include "Core/StringFunctions.h"

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

wchar_t lowered(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Character by character on lowered codes; a proper prefix sorts first. Runs for every
// comparison of a text sort, so it reads the strings in place and allocates nothing.
int compareNoCase(const wxString& a, const wxString& b)
{
    const wxStringCharType* p = a.wx_str();
    const wxStringCharType* q = b.wx_str();
    const size_t n = a.length();
    const size_t m = b.length();
    const size_t common = std::min(n, m);
    for (size_t i = 0; i < common; ++i)
    {
        const wchar_t x = lowered(static_cast<wchar_t>(p[i]));
        const wchar_t y = lowered(static_cast<wchar_t>(q[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (n == m)
        return 0;
    return n < m ? -1 : 1;
}

// One key of one row as the sort compares it: the parsed number, or where the row's
// lowered sort text lies in the sort's buffer.
struct flat_key
{
    double value = 0;
    size_t offset = 0;
    size_t length = 0;
};

// compareNoCase on texts already lowered.
int compareLowered(const wchar_t* lowers, const flat_key& a, const flat_key& b)
{
    const wchar_t* p = lowers + a.offset;
    const wchar_t* q = lowers + b.offset;
    const size_t common = std::min(a.length, b.length);
    for (size_t i = 0; i < common; ++i)
    {
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
    }
    if (a.length == b.length)
        return 0;
    return a.length < b.length ? -1 : 1;
}

const wxString& textAt(const wxStringArray& texts, int column)
{
    static const wxString empty;
    return column >= 0 && column < texts.getCount() ? texts[column] : empty;
}
}

vnReportCtrlData::vnReportCtrlData(int columnCount)
    : m_columnCount(columnCount)
{
}

vnReportCtrlData::vnReportCtrlData(const vnReportCtrlData& other)
{
    *this = other;
}

vnReportCtrlData& vnReportCtrlData::operator=(const vnReportCtrlData& other)
{
    if (this == &other)
        return *this;
    vnReportCtrlData& source = const_cast<vnReportCtrlData&>(other);
    Lock sourceLock(source.m_lock);
    Lock lock(m_lock);
    m_columnCount = source.m_columnCount;
    // A list of its own, whose rows share their text lists with the source's rows.
    Array<row_info> rows;
    const int count = source.m_rows.getCount();
    if (count > 0)
    {
        rows.allocate(count, std::max(count, 10));
        for (int i = 0; i < count; ++i)
            rows[i] = source.m_rows[i];
    }
    m_rows = std::move(rows);
    Array<cell_background> backgrounds;
    for (const cell_background& entry : source.m_cellBackgrounds)
        backgrounds.add(entry);
    m_cellBackgrounds = std::move(backgrounds);
    m_hasSummary = source.m_hasSummary;
    wxStringArray summary;
    for (const wxString& text : source.m_summary)
        summary.add(text);
    m_summary = std::move(summary);
    return *this;
}

vnReportCtrlData::row_info vnReportCtrlData::makeRow(int id, int columns) const
{
    row_info row;
    row.id = id;
    const int n = std::max(columns, 0);
    row.texts.allocate(n, std::max(n, 10));
    row.sortTexts.allocate(n, std::max(n, 10));
    row.tooltips.allocate(n, std::max(n, 10));
    return row;
}

void vnReportCtrlData::setRowCount(int count, bool keep)
{
    Lock lock(m_lock);
    count = std::max(count, 0);
    if (!keep || !m_rows.hasStorage())
    {
        Array<row_info> rows;
        rows.allocate(0, std::max(count, 10));
        for (int i = 0; i < count; ++i)
            rows.add(makeRow(i, m_columnCount));
        m_rows = std::move(rows);
        return;
    }
    while (m_rows.getCount() > count)
        m_rows.removeAt(m_rows.getCount() - 1);
    for (int i = m_rows.getCount(); i < count; ++i)
        m_rows.add(makeRow(i, m_columnCount));
}

int vnReportCtrlData::addRow(int id, int columns, int position)
{
    Lock lock(m_lock);
    const int count = m_rows.getCount();
    if (position < 0 || position >= count)
    {
        m_rows.add(makeRow(id, columns));
        return count;
    }
    m_rows.insert(makeRow(id, columns), position);
    return position;
}

void vnReportCtrlData::delRow(int index)
{
    Lock lock(m_lock);
    if (index >= 0 && index < m_rows.getCount())
        m_rows.removeAt(index);
}

void vnReportCtrlData::setData(int id, int column, const wxString& text, const wxString& sort, const wxString& tooltip)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columnCount)
        return;
    for (row_info& row : m_rows)
    {
        if (row.id != id)
            continue;
        if (column < row.texts.getCount())
        {
            row.texts[column] = text;
            row.sortTexts[column] = sort.empty() ? text : sort;
            row.tooltips[column] = tooltip;
        }
        return;
    }
}

void vnReportCtrlData::setDataIndex(int rowIndex, int column, const wxString& text, const wxString& sort,
                                    const wxString& tooltip)
{
    Lock lock(m_lock);
    if (rowIndex < 0 || rowIndex >= m_rows.getCount() || column < 0 || column >= m_columnCount)
        return;
    row_info& row = m_rows[rowIndex];
    if (column >= row.texts.getCount())
        return;
    row.texts[column] = text;
    row.sortTexts[column] = sort.empty() ? text : sort;
    // Compared by hand: a comparison with a narrow literal converts the literal on every
    // call, and a worker fills millions of cells through here.
    if (tooltip.length() != 1 || tooltip[0] != wxS('.'))
        row.tooltips[column] = tooltip;
}

wxString vnReportCtrlData::getData(int row, int column)
{
    Lock lock(m_lock);
    if (row < 0 || row >= m_rows.getCount())
        return wxString();
    return textAt(m_rows[row].texts, column);
}

wxString vnReportCtrlData::getSortData(int row, int column)
{
    Lock lock(m_lock);
    if (row < 0 || row >= m_rows.getCount())
        return wxString();
    return textAt(m_rows[row].sortTexts, column);
}

wxString vnReportCtrlData::getTooltip(int row, int column)
{
    Lock lock(m_lock);
    if (row < 0 || row >= m_rows.getCount())
        return wxString();
    return textAt(m_rows[row].tooltips, column);
}

void vnReportCtrlData::setRowColor(int row, const wxColour& colour)
{
    Lock lock(m_lock);
    if (row >= 0 && row < m_rows.getCount())
        m_rows[row].rowColour = colour;
}

void vnReportCtrlData::setColRowBackground(int column, int rowId, const wxColour& colour)
{
    Lock lock(m_lock);
    for (cell_background& entry : m_cellBackgrounds)
    {
        if (entry.column == column && entry.rowId == rowId)
        {
            entry.colour = colour;
            return;
        }
    }
    m_cellBackgrounds.add(cell_background{column, rowId, colour});
}

void vnReportCtrlData::setSummary(bool on)
{
    Lock lock(m_lock);
    m_hasSummary = on;
    if (on && m_summary.isEmpty())
        m_summary.allocate(m_columnCount, std::max(m_columnCount, 10));
}

void vnReportCtrlData::setDataSummary(int column, const wxString& text)
{
    Lock lock(m_lock);
    if (column >= 0 && column < m_columnCount && column < m_summary.getCount())
        m_summary[column] = text;
}

wxString vnReportCtrlData::getDataSummary(int column)
{
    Lock lock(m_lock);
    if (column < 0 || column >= m_columnCount)
        return wxString();
    return textAt(m_summary, column);
}

bool vnReportCtrlData::hasSummary()
{
    Lock lock(m_lock);
    return m_hasSummary;
}

int vnReportCtrlData::getRowCount()
{
    Lock lock(m_lock);
    return m_rows.getCount();
}

int vnReportCtrlData::getColumnCount()
{
    Lock lock(m_lock);
    return m_columnCount;
}

bool vnReportCtrlData::isNumericSortText(const wxString& text)
{
    // Dots do not count, so "-3.5" and "1.234.5" pass; a comma, a unit or an exponent
    // makes the text no number.
    size_t i = 0;
    const size_t n = text.length();
    while (i < n && text[i] == '.')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    for (; i < n; ++i)
    {
        const wxUniChar c = text[i];
        if (c == '.')
            continue;
        if (c < '0' || c > '9')
            return text == " ";
    }
    return true;
}

void vnReportCtrlData::sort(const Array<int>& columns, const Array<bool_ref>& directions)
{
    Lock lock(m_lock);
    const int keys = std::min(columns.getCount(), directions.getCount());
    const int count = m_rows.getCount();
    if (count == 0)
        return;
    const size_t rows = static_cast<size_t>(count);
    const size_t width = static_cast<size_t>(keys);

    // The comparisons read a flat table of the keys and one buffer of the lowered text
    // keys, never the rows: a row's sort text lies four pointers away from the row list,
    // and on a large report nearly every one of those reads misses the cache. The rows'
    // own keys get the same values, so the order is the one compare() gives. Each row's
    // text is reached once per key; a number is parsed while its column still counts as
    // numeric.
    std::vector<flat_key> table(rows * width);
    std::vector<wchar_t> lowers;
    std::vector<char> numericKeys(width);
    std::vector<char> ascendingKeys(width);
    std::vector<const wxString*> texts(rows);
    for (int p = 0; p < keys; ++p)
    {
        const int column = columns[p];
        bool numeric = true;
        size_t length = 0;
        for (size_t i = 0; i < rows; ++i)
        {
            const wxString& text = textAt(m_rows[static_cast<int>(i)].sortTexts, column);
            texts[i] = &text;
            length += text.length();
            if (numeric && !isNumericSortText(text))
                numeric = false;
            if (numeric)
                table[i * width + p].value = wxGetAsDouble(text, 0);
        }
        numericKeys[static_cast<size_t>(p)] = numeric;
        ascendingKeys[static_cast<size_t>(p)] = directions[p];
        if (numeric)
            continue;
        lowers.reserve(lowers.size() + length);
        for (size_t i = 0; i < rows; ++i)
        {
            const wxString& text = *texts[i];
            flat_key& key = table[i * width + p];
            key.value = 0;
            key.offset = lowers.size();
            key.length = text.length();
            const wxStringCharType* chars = text.wx_str();
            for (size_t c = 0; c < key.length; ++c)
                lowers.push_back(lowered(static_cast<wchar_t>(chars[c])));
        }
    }
    for (size_t i = 0; i < rows; ++i)
    {
        Array<sort_key> fresh;
        fresh.allocate(keys, std::max(keys, 10));
        for (int p = 0; p < keys; ++p)
        {
            sort_key& key = fresh[p];
            key.column = columns[p];
            key.ascending = directions[p];
            key.numeric = numericKeys[static_cast<size_t>(p)];
            key.value = key.numeric ? table[i * width + p].value : 0;
        }
        m_rows[static_cast<int>(i)].sortKeys = std::move(fresh);
    }

    const wchar_t* buffer = lowers.data();
    auto compareKey = [&](int k, const flat_key& a, const flat_key& b) {
        const bool ascending = ascendingKeys[static_cast<size_t>(k)];
        if (numericKeys[static_cast<size_t>(k)])
        {
            const double x = a.value;
            const double y = b.value;
            if (x == y || std::isnan(x) || std::isnan(y))
                return 0;
            if (ascending)
                return x < y ? -1 : 1;
            return x > y ? -1 : 1;
        }
        return ascending ? compareLowered(buffer, a, b) : compareLowered(buffer, b, a);
    };
    // The first key travels with its entry, so a comparison decided by it reads nothing
    // else.
    struct sort_entry
    {
        flat_key first;
        int row = 0;
    };
    std::vector<sort_entry> order(rows);
    for (size_t i = 0; i < rows; ++i)
    {
        if (keys > 0)
            order[i].first = table[i * width];
        order[i].row = static_cast<int>(i);
    }
    std::sort(order.begin(), order.end(), [&](const sort_entry& a, const sort_entry& b) {
        if (keys == 0)
            return false;
        int result = compareKey(0, a.first, b.first);
        if (result != 0)
            return result < 0;
        const flat_key* x = table.data() + static_cast<size_t>(a.row) * width;
        const flat_key* y = table.data() + static_cast<size_t>(b.row) * width;
        for (int k = 1; k < keys; ++k)
        {
            result = compareKey(k, x[k], y[k]);
            if (result != 0)
                return result < 0;
        }
        return false;
    });
    // Whole records move into the new list; their text lists are not copied.
    Array<row_info> sorted;
    sorted.allocate(count, std::max(count, 10));
    for (size_t i = 0; i < rows; ++i)
        sorted[static_cast<int>(i)] = std::move(m_rows[order[i].row]);
    m_rows = std::move(sorted);
}

int vnReportCtrlData::compare(const void* first, const void* second)
{
    return compare(static_cast<const row_info*>(first), static_cast<const row_info*>(second), 0);
}

int vnReportCtrlData::compare(const row_info* first, const row_info* second, int firstKey)
{
    const int keys = std::min(first->sortKeys.getCount(), second->sortKeys.getCount());
    for (int k = std::max(firstKey, 0); k < keys; ++k)
    {
        const sort_key& a = first->sortKeys[k];
        const sort_key& b = second->sortKeys[k];
        if (a.numeric)
        {
            const double x = a.value;
            const double y = b.value;
            if (x == y || std::isnan(x) || std::isnan(y))
                continue;
            if (a.ascending)
                return x < y ? -1 : 1;
            return x > y ? -1 : 1;
        }
        const wxString& s = textAt(first->sortTexts, a.column);
        const wxString& t = textAt(second->sortTexts, a.column);
        const int result = a.ascending ? compareNoCase(s, t) : compareNoCase(t, s);
        if (result != 0)
            return result;
    }
    return 0;
}
