#include "Gui/Controls/vnReportCtrlData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
        // Made in place: a row appended by value would be copied, and every copy of its
        // three lists counts a reference up and down again. The rows' cells are made by
        // their first write (cellsOf), so a worker that announces many rows pays for
        // them row by row, where it can stop.
        Array<row_info> rows;
        rows.allocate(count, std::max(count, 10));
        for (int i = 0; i < count; ++i)
            rows[i].id = i;
        m_rows = std::move(rows);
        return;
    }
    while (m_rows.getCount() > count)
        m_rows.removeAt(m_rows.getCount() - 1);
    for (int i = m_rows.getCount(); i < count; ++i)
    {
        row_info row;
        row.id = i;
        m_rows.add(row);
    }
}

bool vnReportCtrlData::cellsOf(row_info& row, int column) const
{
    if (!row.texts.hasStorage() && m_columnCount > 0)
    {
        const int n = m_columnCount;
        row.texts.allocate(n, std::max(n, 10));
        row.sortTexts.allocate(n, std::max(n, 10));
        row.tooltips.allocate(n, std::max(n, 10));
    }
    return column < row.texts.getCount();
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
        if (cellsOf(row, column))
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
    if (!cellsOf(row, column))
        return;
    row.texts[column] = text;
    row.sortTexts[column] = sort.empty() ? text : sort;
    // Compared by hand: a comparison with a narrow literal converts the literal on every
    // call, and a worker fills millions of cells through here.
    if (tooltip.length() != 1 || tooltip[0] != wxS('.'))
        row.tooltips[column] = tooltip;
}

void vnReportCtrlData::setDataIndex(int rowIndex, int column, wxString&& text, wxString&& sort, wxString&& tooltip)
{
    Lock lock(m_lock);
    if (rowIndex < 0 || rowIndex >= m_rows.getCount() || column < 0 || column >= m_columnCount)
        return;
    row_info& row = m_rows[rowIndex];
    if (!cellsOf(row, column))
        return;
    if (sort.empty())
        row.sortTexts[column] = text;
    else
        row.sortTexts[column].swap(sort);
    row.texts[column].swap(text);
    if (tooltip.length() != 1 || tooltip[0] != wxS('.'))
        row.tooltips[column].swap(tooltip);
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
    return isNumericSortChars(text.wx_str(), text.length());
}

bool vnReportCtrlData::isNumericSortChars(const wxStringCharType* chars, size_t n)
{
    // Dots do not count, so "-3.5" and "1.234.5" pass; a comma, a unit or an exponent
    // makes the text no number.
    size_t i = 0;
    while (i < n && chars[i] == '.')
        ++i;
    if (i < n && (chars[i] == '+' || chars[i] == '-'))
        ++i;
    for (; i < n; ++i)
    {
        const wxStringCharType c = chars[i];
        if (c == '.')
            continue;
        if (c < '0' || c > '9')
            return n == 1 && chars[0] == ' ';
    }
    return true;
}

namespace
{
// wxGetAsDouble (default 0) of a sort text that passed the numeric test. A sign, at most
// fifteen digits and at most one dot are converted here: the digits and the power of ten
// are both exact doubles, so their quotient is the correctly rounded value the C library
// gives. Anything else goes to the library.
double sortNumber(const wxStringCharType* chars, size_t n, const wxString& text, bool hudNumbers)
{
    size_t i = 0;
    bool negative = false;
    if (i < n && (chars[i] == '+' || chars[i] == '-'))
        negative = chars[i++] == '-';
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool dot = false;
    for (; i < n; ++i)
    {
        const wxStringCharType c = chars[i];
        if (c == '.')
        {
            if (dot)
                return wxGetAsDouble(text, 0);
            dot = true;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15)
            return wxGetAsDouble(text, 0);
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (dot)
            ++decimals;
    }
    if (count == 0)
        return wxGetAsDouble(text, 0);
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double d = static_cast<double>(digits) / powers[decimals];
    if (negative)
        d = -d;
    if (hudNumbers)
        return d;
    if (d > 0)
        return d + 1e-10;
    if (d < 0)
        return d - 1e-10;
    return d;
}

// A number as an unsigned word in the same order; both zeros give one word, as they
// compare equal.
std::uint64_t orderedWord(double value)
{
    if (value == 0)
        value = 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
}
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
    const bool hudNumbers = vnIsHudNumberMode();

    // The comparisons read a flat table of the keys and one buffer of the lowered text
    // keys, never the rows: a row's sort text lies four pointers away from the row list,
    // and on a large report nearly every one of those reads misses the cache. The rows'
    // own keys get the same values, so the order is the one compare() gives. Each row's
    // text is reached once per key, in passes that each follow one pointer for all rows
    // so that the misses of many rows overlap; a number is parsed while its column still
    // counts as numeric.
    std::vector<flat_key> table(rows * width);
    std::vector<wchar_t> lowers;
    std::vector<char> numericKeys(width);
    std::vector<char> ascendingKeys(width);
    std::vector<const wxString*> texts(rows);
    struct span
    {
        const wxStringCharType* chars;
        size_t length;
    };
    std::vector<span> spans(rows);
    // The first two keys travel with the sorted entries as two ordered words each: a
    // number's value, or the lowered characters a text key has after the prefix that
    // every text of its column shares. Most comparisons end on those words.
    constexpr int kCarried = 2;
    const int carried = std::min(keys, kCarried);
    struct carried_key
    {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
    };
    std::vector<carried_key> carriedKeys(rows * static_cast<size_t>(carried));
    // Per carried text key: the longest text whose words hold all of it, so that equal
    // words of two such texts decide by length alone.
    size_t packedLength[kCarried] = {0, 0};
    constexpr size_t kAhead = 8;
    for (int p = 0; p < keys; ++p)
    {
        const int column = columns[p];
        for (size_t i = 0; i < rows; ++i)
            texts[i] = &textAt(m_rows[static_cast<int>(i)].sortTexts, column);
        size_t length = 0;
        for (size_t i = 0; i < rows; ++i)
        {
            if (i + kAhead < rows)
                __builtin_prefetch(texts[i + kAhead]);
            spans[i] = span{texts[i]->wx_str(), texts[i]->length()};
            length += spans[i].length;
        }
        bool numeric = true;
        for (size_t i = 0; i < rows && numeric; ++i)
        {
            if (i + kAhead < rows)
                __builtin_prefetch(spans[i + kAhead].chars);
            if (!isNumericSortChars(spans[i].chars, spans[i].length))
                numeric = false;
            else
                table[i * width + p].value = sortNumber(spans[i].chars, spans[i].length, *texts[i], hudNumbers);
        }
        numericKeys[static_cast<size_t>(p)] = numeric;
        ascendingKeys[static_cast<size_t>(p)] = directions[p];
        if (numeric)
        {
            if (p < carried)
                for (size_t i = 0; i < rows; ++i)
                    carriedKeys[i * carried + p].high = orderedWord(table[i * width + p].value);
            continue;
        }
        const size_t base = lowers.size();
        lowers.resize(base + length);
        wchar_t* out = lowers.data() + base;
        wchar_t widest = 0;
        for (size_t i = 0; i < rows; ++i)
        {
            if (i + kAhead < rows)
                __builtin_prefetch(spans[i + kAhead].chars);
            flat_key& key = table[i * width + p];
            key.value = 0;
            key.offset = static_cast<size_t>(out - lowers.data());
            key.length = spans[i].length;
            for (size_t c = 0; c < key.length; ++c)
            {
                const wchar_t l = lowered(static_cast<wchar_t>(spans[i].chars[c]));
                widest = std::max(widest, l);
                *out++ = l;
            }
        }
        if (p >= carried)
            continue;
        const wchar_t* buffer = lowers.data();
        size_t shared = table[p].length;
        for (size_t i = 1; i < rows && shared > 0; ++i)
        {
            const flat_key& key = table[i * width + p];
            const wchar_t* a = buffer + table[p].offset;
            const wchar_t* b = buffer + key.offset;
            size_t same = 0;
            const size_t limit = std::min(shared, key.length);
            while (same < limit && a[same] == b[same])
                ++same;
            shared = same;
        }
        // As many characters as fit in the two words at the column's widest code; a
        // shorter text is padded with 0, below every character, as a proper prefix sorts
        // first. Equal words leave the decision to the whole texts.
        const int bits = widest < 0x100 ? 8 : widest < 0x10000 ? 16 : 32;
        const size_t perWord = static_cast<size_t>(64 / bits);
        packedLength[p] = shared + 2 * perWord;
        for (size_t i = 0; i < rows; ++i)
        {
            const flat_key& key = table[i * width + p];
            const wchar_t* chars = buffer + key.offset;
            carried_key& packed = carriedKeys[i * carried + p];
            for (size_t c = 0; c < 2 * perWord; ++c)
            {
                const size_t at = shared + c;
                const std::uint64_t code = at < key.length ? static_cast<std::uint64_t>(chars[at]) : 0;
                std::uint64_t& word = c < perWord ? packed.high : packed.low;
                word = (word << bits) | code;
            }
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
    struct sort_entry
    {
        carried_key key[kCarried];
        int row = 0;
        // A carried text key's length, or kLong when its words do not hold it all.
        std::uint16_t length[kCarried] = {0, 0};
    };
    constexpr std::uint16_t kLong = 0xFFFF;
    std::vector<sort_entry> order(rows);
    for (size_t i = 0; i < rows; ++i)
    {
        for (int k = 0; k < carried; ++k)
        {
            order[i].key[k] = carriedKeys[i * carried + k];
            if (!numericKeys[static_cast<size_t>(k)])
            {
                const size_t length = table[i * width + k].length;
                order[i].length[k] = length <= packedLength[k] && length < kLong ? static_cast<std::uint16_t>(length) : kLong;
            }
        }
        order[i].row = static_cast<int>(i);
    }
    bool carriedAscending[kCarried] = {true, true};
    bool carriedNumeric[kCarried] = {true, true};
    for (int k = 0; k < carried; ++k)
    {
        carriedAscending[k] = ascendingKeys[static_cast<size_t>(k)];
        carriedNumeric[k] = numericKeys[static_cast<size_t>(k)];
    }
    std::sort(order.begin(), order.end(), [&](const sort_entry& a, const sort_entry& b) {
        const flat_key* x = table.data() + static_cast<size_t>(a.row) * width;
        const flat_key* y = table.data() + static_cast<size_t>(b.row) * width;
        for (int k = 0; k < carried; ++k)
        {
            const carried_key& s = a.key[k];
            const carried_key& t = b.key[k];
            if (s.high != t.high)
                return (s.high < t.high) == carriedAscending[k];
            if (s.low != t.low)
                return (s.low < t.low) == carriedAscending[k];
            if (carriedNumeric[k])
                continue;
            // Equal words of two texts they hold completely: the texts are equal, or
            // the shorter is the longer's beginning followed by null characters.
            if (a.length[k] != kLong && b.length[k] != kLong)
            {
                if (a.length[k] == b.length[k])
                    continue;
                return (a.length[k] < b.length[k]) == carriedAscending[k];
            }
            const int result = compareKey(k, x[k], y[k]);
            if (result != 0)
                return result < 0;
        }
        for (int k = carried; k < keys; ++k)
        {
            const int result = compareKey(k, x[k], y[k]);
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
