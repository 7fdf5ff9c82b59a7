#include "Core/StringFunctions.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <string>
#include <vector>

#include <locale.h>

// Everything below works on the string's own wide buffer: one wchar_t per character.
static_assert(!wxUSE_UNICODE_UTF8, "wxString must store wchar_t");
static_assert(sizeof(wchar_t) == 4, "one code unit per character");

namespace
{
std::atomic<bool> g_hudNumberMode{false};

inline const wchar_t* chars(const wxString& s)
{
    return s.wx_str();
}

inline int length(const wxString& s)
{
    return static_cast<int>(s.length());
}

// First occurrence of w[0..m) in t[from..n), or -1. m is at least 1 and from at least 0.
// wmemchr finds candidates for the first character (vectorised by the C library), so
// scanning long texts costs little more than a memory pass.
int findRaw(const wchar_t* t, int n, const wchar_t* w, int m, int from)
{
    if (m > n - from)
        return -1;
    const wchar_t first = w[0];
    const wchar_t* p = t + from;
    const wchar_t* const lastStart = t + (n - m);
    if (m == 1)
    {
        const wchar_t* hit = std::wmemchr(p, first, static_cast<size_t>(lastStart - p + 1));
        return hit ? static_cast<int>(hit - t) : -1;
    }
    while (p <= lastStart)
    {
        const wchar_t* hit = std::wmemchr(p, first, static_cast<size_t>(lastStart - p + 1));
        if (!hit)
            return -1;
        if (hit[1] == w[1] && std::wmemcmp(hit + 2, w + 2, static_cast<size_t>(m - 2)) == 0)
            return static_cast<int>(hit - t);
        p = hit + 1;
    }
    return -1;
}

// A character in lower case. ASCII letters are lowered directly: that is faster than the C
// library's call, and it keeps the hand-history markers (all ASCII) matching in every
// locale (in a Turkish one the library lowers "I" to a dotless i). Anything else goes
// through the C library.
inline wchar_t lowerChar(wchar_t c)
{
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// The lower-cased form of a short pattern without touching the heap in the common case.
class LowerPattern
{
public:
    LowerPattern(const wchar_t* w, int m)
    {
        wchar_t* out = m <= kInline ? m_inline : (m_heap.resize(static_cast<size_t>(m)), m_heap.data());
        for (int i = 0; i < m; ++i)
            out[i] = lowerChar(w[i]);
        m_chars = out;
    }
    LowerPattern(const LowerPattern&) = delete;
    LowerPattern& operator=(const LowerPattern&) = delete;
    const wchar_t* chars() const { return m_chars; }

private:
    static constexpr int kInline = 64;
    wchar_t m_inline[kInline];
    std::vector<wchar_t> m_heap;
    const wchar_t* m_chars = nullptr;
};

// A narrow literal as wide characters. ASCII is widened on the stack; anything else goes
// through the toolkit's conversion, exactly as passing the literal as a wxString would.
class Literal
{
public:
    Literal(const char* s, size_t maxLength)
    {
        const size_t n = strnlen(s, maxLength);
        bool ascii = n <= kInline;
        for (size_t i = 0; ascii && i < n; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            ascii = c < 0x80;
            m_inline[i] = static_cast<wchar_t>(c);
        }
        if (ascii)
        {
            m_chars = m_inline;
            m_length = static_cast<int>(n);
        }
        else
        {
            m_converted = wxString(s, n);
            m_chars = m_converted.wx_str();
            m_length = static_cast<int>(m_converted.length());
        }
    }
    Literal(const Literal&) = delete;
    Literal& operator=(const Literal&) = delete;
    const wchar_t* chars() const { return m_chars; }
    int length() const { return m_length; }

private:
    static constexpr size_t kInline = 128;
    wchar_t m_inline[kInline];
    wxString m_converted;
    const wchar_t* m_chars = nullptr;
    int m_length = 0;
};

// Case-insensitive comparison of m characters (each lower-cased, as wcsncasecmp does, but
// without stopping at a NUL character inside the text).
inline bool equalsLower(const wchar_t* t, const wchar_t* lowerW, int m)
{
    for (int i = 0; i < m; ++i)
    {
        if (lowerChar(t[i]) != lowerW[i])
            return false;
    }
    return true;
}

// The limit of the reverse searches: no occurrence may reach past it.
inline int reverseLimit(int start, int n)
{
    if (start == -1)
        return n;
    if (start < -1)
        return 0;
    return start < n ? start : n;
}

inline wxString cut(const wxString& text, int begin, int end)
{
    // A negative length (offsets that cross) or a beginning outside the text gives nothing:
    // handing a negative count to Mid would silently mean "to the end of the text".
    const int n = length(text);
    if (begin < 0 || begin > n || end < begin)
        return wxString();
    if (end > n)
        end = n;
    return wxString(chars(text) + begin, static_cast<size_t>(end - begin));
}

wxString withoutCommas(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    const wchar_t* t = chars(text);
    const int n = length(text);
    int from = 0;
    for (int i = 0; i < n; ++i)
    {
        if (t[i] == L',')
        {
            out.append(t + from, static_cast<size_t>(i - from));
            from = i + 1;
        }
    }
    out.append(t + from, static_cast<size_t>(n - from));
    return out;
}

inline bool hasComma(const wxString& text)
{
    return std::wmemchr(chars(text), L',', text.length()) != nullptr;
}

inline bool validBase(int base)
{
    return base == 0 || (base >= 2 && base <= 36);
}

// Whether the number starts with a minus sign after leading white space: strtoul would
// accept it and negate the value, which no unsigned reading should do.
bool startsNegative(const wxString& text)
{
    const wchar_t* t = chars(text);
    while (*t && std::iswspace(static_cast<wint_t>(*t)))
        ++t;
    return *t == L'-';
}

// Reads the text as a number whose whole part must fit [lo, hi], in the order the
// integer readers share: whole text in `base`, whole text as a decimal number truncated
// toward zero, then the same without commas.
template <typename Result, typename Read>
Result readInteger(const wxString& text, int base, Result defaultValue, double lo, double hi, Read readWhole)
{
    if (text.empty())
        return defaultValue;
    Result value;
    if (validBase(base) && readWhole(text, base, value))
        return value;
    double d;
    if (text.ToCDouble(&d))
    {
        const double t = std::trunc(d);
        if (t >= lo && t <= hi)
            return static_cast<Result>(t);
    }
    if (hasComma(text))
        return readInteger(withoutCommas(text), base, defaultValue, lo, hi, readWhole);
    return defaultValue;
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Placeholders are "{n}" with one or two digits; returns the number or -1, and the
// position of the closing brace.
inline int placeholderAt(const wchar_t* f, int n, int i, int& closeAt)
{
    auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    if (i + 2 < n && digit(f[i + 1]) && f[i + 2] == L'}')
    {
        closeAt = i + 2;
        return f[i + 1] - L'0';
    }
    if (i + 3 < n && digit(f[i + 1]) && digit(f[i + 2]) && f[i + 3] == L'}')
    {
        closeAt = i + 3;
        return (f[i + 1] - L'0') * 10 + (f[i + 2] - L'0');
    }
    return -1;
}

// Walks the tokens of wxStringTokenizer's wxTOKEN_STRTOK (keepEmpty false) or
// wxTOKEN_RET_EMPTY (keepEmpty true) mode, calling emit(begin, length) for each.
template <typename Emit>
void forEachToken(const wxString& text, const wxString& delimiters, bool keepEmpty, Emit emit)
{
    const wchar_t* t = chars(text);
    const int n = length(text);
    const wchar_t* d = chars(delimiters);
    const size_t nd = delimiters.length();
    auto isDelim = [&](wchar_t c) { return nd != 0 && std::wmemchr(d, c, nd) != nullptr; };
    auto nextDelim = [&](int from) {
        if (nd == 1)
        {
            const wchar_t* hit = std::wmemchr(t + from, d[0], static_cast<size_t>(n - from));
            return hit ? static_cast<int>(hit - t) : n;
        }
        int i = from;
        while (i < n && !isDelim(t[i]))
            ++i;
        return i;
    };
    auto nextNonDelim = [&](int from) {
        int i = from;
        while (i < n && isDelim(t[i]))
            ++i;
        return i;
    };

    if (!keepEmpty)
    {
        int i = 0;
        while (true)
        {
            i = nextNonDelim(i);
            if (i >= n)
                return;
            const int j = nextDelim(i);
            emit(i, j - i);
            i = j;
        }
    }

    // The tokenizer goes on while any non-delimiter is left, and always gives at least
    // the first token of a non-empty text (so "::" gives one empty token). The position of
    // the next non-delimiter is remembered, which keeps long runs of delimiters linear.
    int i = 0;
    int pendingNonDelim = -1;
    while (true)
    {
        if (pendingNonDelim < i)
            pendingNonDelim = nextNonDelim(i);
        const bool more = (i == 0 && n > 0) || pendingNonDelim < n;
        if (!more)
            return;
        const int j = nextDelim(i);
        emit(i, j - i);
        i = j == n ? n : j + 1;
    }
}

// Fixed-point text of the value, always with "." (the C library's printf would follow
// LC_NUMERIC). Rounds exactly as printf's "%.*f" does.
std::string fixedText(double value, int decimals)
{
    std::string out(static_cast<size_t>(330 + decimals), '\0');
    const auto r = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
    out.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - out.data()) : 0);
    return out;
}
} // namespace

// ---- Searching ----------------------------------------------------------------------

namespace
{
int find(const wxString& text, const wchar_t* what, int m, int start)
{
    const int n = length(text);
    if (start < 0 || start > n)
        return -1;
    if (m == 0)
        return start;
    return findRaw(chars(text), n, what, m, start);
}
} // namespace

int wxFind(const wxString& text, const wxString& what, int start)
{
    return find(text, chars(what), length(what), start);
}

int vnFindLiteral(const wxString& text, const char* what, size_t maxLength, int start)
{
    const Literal w(what, maxLength);
    return find(text, w.chars(), w.length(), start);
}

int wxFindIgnoreCase(const wxString& text, const wxString& what, int start)
{
    const int n = length(text);
    const int m = length(what);
    if (n == 0 || m == 0 || m > n)
        return -1;
    if (start < 0)
        start = 0;
    const wchar_t* t = chars(text);
    const LowerPattern lw(chars(what), m);
    const wchar_t* w = lw.chars();
    for (int i = start; i <= n - m; ++i)
    {
        if (lowerChar(t[i]) == w[0] && equalsLower(t + i + 1, w + 1, m - 1))
            return i;
    }
    return -1;
}

int wxFindReverse(const wxString& text, const wxString& what, int start)
{
    const int n = length(text);
    const int m = length(what);
    if (n == 0 || m == 0 || m > n)
        return -1;
    const wchar_t* t = chars(text);
    const wchar_t* w = chars(what);
    for (int i = reverseLimit(start, n) - m; i >= 0; --i)
    {
        if (t[i] == w[0] && std::wmemcmp(t + i + 1, w + 1, static_cast<size_t>(m - 1)) == 0)
            return i;
    }
    return -1;
}

int wxFindReverseIgnoreCase(const wxString& text, const wxString& what, int start)
{
    const int n = length(text);
    const int m = length(what);
    if (n == 0 || m == 0 || m > n)
        return -1;
    const wchar_t* t = chars(text);
    const LowerPattern lw(chars(what), m);
    for (int i = reverseLimit(start, n) - m; i >= 0; --i)
    {
        if (equalsLower(t + i, lw.chars(), m))
            return i;
    }
    return -1;
}

// ---- Replacing ----------------------------------------------------------------------

wxString wxReplace(const wxString& text, const wxString& oldText, const wxString& newText)
{
    return wxReplace(text, oldText, newText, 0, INT_MAX);
}

wxString wxReplace(const wxString& text, const wxString& oldText, const wxString& newText, int from, int to)
{
    const int n = length(text);
    const int m = length(oldText);
    if (n == 0 || m == 0 || from >= to)
        return text;
    const wchar_t* t = chars(text);
    const wchar_t* o = chars(oldText);
    // The text before `from` is copied as it is; a negative `from` means the beginning.
    if (from < 0)
        from = 0;
    int hit = findRaw(t, n, o, m, from);
    if (hit < 0 || hit >= to)
        return text;

    wxString out;
    out.reserve(static_cast<size_t>(n) + (newText.length() > static_cast<size_t>(m) ? newText.length() - m : 0));
    int copied = 0;
    while (hit >= 0 && hit < to)
    {
        out.append(t + copied, static_cast<size_t>(hit - copied));
        out.append(newText);
        copied = hit + m;
        hit = findRaw(t, n, o, m, copied);
    }
    out.append(t + copied, static_cast<size_t>(n - copied));
    return out;
}

wxString wxReplaceIgnoreCase(const wxString& text, const wxString& oldText, const wxString& newText)
{
    if (text.empty() || oldText.empty())
        return text;
    // Lower-casing maps each character to one character, so positions in the lower-cased
    // copy are positions in the text.
    wxString lowerText(text);
    lowerText.MakeLower();
    wxString lowerOld(oldText);
    lowerOld.MakeLower();

    const int n = length(text);
    const int m = length(oldText);
    const wchar_t* lt = chars(lowerText);
    const wchar_t* lo = chars(lowerOld);
    int hit = findRaw(lt, n, lo, m, 0);
    if (hit < 0)
        return text;

    const wchar_t* t = chars(text);
    wxString out;
    out.reserve(text.length());
    int copied = 0;
    while (hit >= 0)
    {
        out.append(t + copied, static_cast<size_t>(hit - copied));
        out.append(newText);
        copied = hit + m;
        hit = findRaw(lt, n, lo, m, copied);
    }
    out.append(t + copied, static_cast<size_t>(n - copied));
    return out;
}

// ---- Cutting out between markers ----------------------------------------------------

namespace
{
// Where the end marker is, searched from `from`: its position, or the end of the text for
// an empty marker, or -1.
inline int endMarkerAt(const wxString& text, const wchar_t* endMarker, int endLength, int from)
{
    if (endLength == 0)
        return length(text);
    return find(text, endMarker, endLength, from);
}

wxString between(const wxString& text, int startAt, int startLength, const wchar_t* endMarker, int endLength,
                 int startOffset, int endOffset)
{
    if (startAt < 0)
        return wxString();
    const int begin = startAt + startLength + startOffset;
    const int endAt = endMarkerAt(text, endMarker, endLength, begin);
    if (endAt < 0)
        return wxString();
    return cut(text, begin, endAt + endOffset);
}

wxString getBetween(const wxString& text, const wchar_t* startMarker, int startLength, const wchar_t* endMarker,
                    int endLength, int startOffset, int endOffset)
{
    const int startAt = startLength == 0 ? 0 : find(text, startMarker, startLength, 0);
    return between(text, startAt, startLength, endMarker, endLength, startOffset, endOffset);
}
} // namespace

wxString wxGetBetween(const wxString& text, const wxString& startMarker, const wxString& endMarker, int startOffset,
                      int endOffset)
{
    return getBetween(text, chars(startMarker), length(startMarker), chars(endMarker), length(endMarker),
                      startOffset, endOffset);
}

wxString vnGetBetweenLiterals(const wxString& text, const char* startMarker, size_t startMaxLength,
                              const char* endMarker, size_t endMaxLength, int startOffset, int endOffset)
{
    const Literal sm(startMarker, startMaxLength);
    const Literal em(endMarker, endMaxLength);
    return getBetween(text, sm.chars(), sm.length(), em.chars(), em.length(), startOffset, endOffset);
}

wxString wxGetBetweenReverse(const wxString& text, const wxString& startMarker, const wxString& endMarker,
                             int startOffset, int endOffset)
{
    const int startAt = startMarker.empty() ? 0 : wxFindReverse(text, startMarker, -1);
    return between(text, startAt, length(startMarker), chars(endMarker), length(endMarker), startOffset, endOffset);
}

wxString vnGetBetweenInclusive(const wxString& text, const wxString& startMarker, const wxString& endMarker,
                               int startOffset, int endOffset)
{
    const int startAt = startMarker.empty() ? 0 : wxFind(text, startMarker, 0);
    if (startAt < 0)
        return wxString();
    const int begin = startAt + startOffset;
    const int endAt = endMarkerAt(text, chars(endMarker), length(endMarker), begin);
    if (endAt < 0)
        return wxString();
    return cut(text, begin, endAt + length(endMarker) + endOffset);
}

// ---- Strict number shapes ------------------------------------------------------------

bool vnIsSignedInteger(const wxString& text)
{
    size_t i = 0;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == text.length())
        return false;
    for (; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// ---- Lenient number reading ---------------------------------------------------------

int wxGetAsInt(const wxString& text, int base, int defaultValue)
{
    return readInteger<int>(text, base, defaultValue, INT_MIN, INT_MAX, [](const wxString& s, int b, int& out) {
        long v;
        if (!s.ToLong(&v, b) || v < INT_MIN || v > INT_MAX)
            return false;
        out = static_cast<int>(v);
        return true;
    });
}

uint32_t wxGetAsUInt(const wxString& text, int base, uint32_t defaultValue)
{
    return readInteger<uint32_t>(text, base, defaultValue, 0, UINT32_MAX, [](const wxString& s, int b, uint32_t& out) {
        unsigned long v;
        if (startsNegative(s) || !s.ToULong(&v, b) || v > UINT32_MAX)
            return false;
        out = static_cast<uint32_t>(v);
        return true;
    });
}

int64_t wxGetAsInt64(const wxString& text, int64_t defaultValue)
{
    wxLongLong_t v;
    if (text.empty() || !text.ToLongLong(&v, 10))
        return defaultValue;
    return static_cast<int64_t>(v);
}

double wxGetAsDouble(const wxString& text, double defaultValue)
{
    if (text.empty())
        return defaultValue;
    double d;
    if (text.ToCDouble(&d))
    {
        if (g_hudNumberMode.load(std::memory_order_relaxed))
            return d;
        if (d > 0)
            return d + 1e-10;
        if (d < 0)
            return d - 1e-10;
        return d;
    }
    if (hasComma(text))
        return wxGetAsDouble(withoutCommas(text), defaultValue);
    return defaultValue;
}

double zqGetAsDouble(const wxString& text, double defaultValue)
{
    if (text.empty())
        return defaultValue;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* start = utf8.data();
    char* end = nullptr;
    errno = 0;
    const double d = strtod_l(start, &end, cLocale());
    if (end == start || errno == ERANGE)
        return defaultValue;
    return d;
}

void vnSetHudNumberMode(bool hud)
{
    g_hudNumberMode.store(hud, std::memory_order_relaxed);
}

bool vnIsHudNumberMode()
{
    return g_hudNumberMode.load(std::memory_order_relaxed);
}

// ---- Placeholders -------------------------------------------------------------------

wxString wxArg(const wxString& format, const wxString& argument)
{
    const wchar_t* f = chars(format);
    const int n = length(format);
    const wchar_t* brace = std::wmemchr(f, L'{', format.length());
    if (!brace)
        return format + argument;

    int lowest = INT_MAX;
    int i = static_cast<int>(brace - f);
    while (i < n)
    {
        if (f[i] != L'{')
        {
            const wchar_t* next = std::wmemchr(f + i, L'{', static_cast<size_t>(n - i));
            if (!next)
                break;
            i = static_cast<int>(next - f);
        }
        if (i + 1 < n && f[i + 1] == L'{')
        {
            i += 2;
            continue;
        }
        int closeAt = 0;
        const int number = placeholderAt(f, n, i, closeAt);
        if (number >= 0)
        {
            if (number > 0 && number < lowest)
                lowest = number;
            i = closeAt;
        }
        else
            ++i;
    }
    if (lowest == INT_MAX)
        return format;
    return wxReplace(format, wxString::Format("{%d}", lowest), argument);
}

// ---- Splitting ----------------------------------------------------------------------

wxStringArray wxTokenize(const wxString& text, const wxString& delimiters, bool keepEmpty)
{
    int count = 0;
    forEachToken(text, delimiters, keepEmpty, [&](int, int) { ++count; });
    wxStringArray tokens;
    tokens.allocate(count, count);
    const wchar_t* t = chars(text);
    int index = 0;
    forEachToken(text, delimiters, keepEmpty, [&](int begin, int len) {
        tokens[index++].assign(t + begin, static_cast<size_t>(len));
    });
    return tokens;
}

wxStringArray vnTokenizeByString(const wxString& text, const wxString& delimiter)
{
    wxStringArray pieces;
    const wchar_t* t = chars(text);
    const int n = length(text);
    const int m = length(delimiter);
    if (m == 0)
    {
        if (n > 0)
            pieces.add(text);
        return pieces;
    }
    int from = 0;
    while (from <= n)
    {
        int hit = findRaw(t, n, chars(delimiter), m, from);
        const int end = hit < 0 ? n : hit;
        if (end > from)
            pieces.add(wxString(t + from, static_cast<size_t>(end - from)));
        if (hit < 0)
            break;
        from = hit + m;
    }
    return pieces;
}

wxStringArray vnTokenizeBetween(const wxString& text, const wxString& startMarker, const wxString& endMarker,
                                bool inclusive)
{
    // Walks the text with positions instead of cutting off the part after each pair: the
    // rest after (start marker + found text + end marker) begins right after that end
    // marker, since the pair's start marker is the first one in the rest.
    wxStringArray found;
    const int n = length(text);
    const int sl = length(startMarker);
    const int el = length(endMarker);
    int from = 0;
    while (true)
    {
        const int startAt = sl == 0 ? from : wxFind(text, startMarker, from);
        if (startAt < 0)
            break;
        const int begin = startAt + sl;
        const int endAt = el == 0 ? n : wxFind(text, endMarker, begin);
        if (endAt <= begin)
            break;
        const int cutFrom = inclusive ? startAt : begin;
        const int cutTo = inclusive ? endAt + el : endAt;
        found.add(wxString(chars(text) + cutFrom, static_cast<size_t>(cutTo - cutFrom)));
        from = endAt + el;
    }
    return found;
}

int wxFindStringInArray(const wxString& text, const wxStringArray& array)
{
    const int count = array.getCount();
    for (int i = 0; i < count; ++i)
    {
        if (array[i] == text)
            return i;
    }
    return -1;
}

// ---- Formatting ---------------------------------------------------------------------

wxString wxFormatNumber(double value, int decimals, bool thousands)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals <= 2 && value > -0.001 && value < 0.001)
        value = 0;
    std::string digits = fixedText(value, decimals);
    const bool negative = value < 0;
    if (negative && !digits.empty() && digits[0] == '-')
        digits.erase(0, 1);
    if (thousands)
    {
        const size_t fraction = decimals > 0 ? static_cast<size_t>(decimals) + 1 : 0;
        for (size_t group : {9u, 6u, 3u})
        {
            if (digits.size() > fraction + group)
                digits.insert(digits.size() - (fraction + group), 1, ',');
        }
    }
    if (negative)
        digits.insert(0, 1, '-');
    return wxString::FromAscii(digits.data(), digits.size());
}

wxString wxFormatMoney(double value, int decimals, bool thousands, const wxString& currency)
{
    const wxString number = wxFormatNumber(value, decimals, thousands);
    if (number.StartsWith("-"))
        return "-" + currency + number.Mid(1);
    return currency + number;
}
