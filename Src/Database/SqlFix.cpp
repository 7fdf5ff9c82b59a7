#include "Database/SqlFix.h"

#include <cstdint>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Settings/GeneralOptions.h"
#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
using Text = std::wstring;
using View = std::wstring_view;

// A token: a piece of the statement being rewritten, or of a replacement text kept by
// the rewriting. Tokens are never copied out of the text until the result is joined.
struct Span
{
    const wchar_t* p;
    size_t n;
};

inline bool is(const Span& t, wchar_t c)
{
    return t.n == 1 && t.p[0] == c;
}

template <size_t N>
inline bool is(const Span& t, const wchar_t (&word)[N])
{
    return t.n == N - 1 && std::wmemcmp(t.p, word, N - 1) == 0;
}

template <size_t N>
inline bool startsWith(const Span& t, const wchar_t (&word)[N])
{
    return t.n >= N - 1 && std::wmemcmp(t.p, word, N - 1) == 0;
}

// Letters compared as the toolkit's case-blind comparison does (both sides lower-cased).
inline bool sameLetter(wchar_t c, wchar_t lowerAscii)
{
    if (static_cast<uint32_t>(c) < 128)
        return (c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c) == lowerAscii;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))) == lowerAscii;
}

// The whole token equals the lower-case word without regard to case.
bool isNoCase(const Span& t, const wchar_t* lowerWord, size_t length)
{
    if (t.n != length)
        return false;
    for (size_t k = 0; k < length; ++k)
    {
        if (!sameLetter(t.p[k], lowerWord[k]))
            return false;
    }
    return true;
}

template <size_t N>
inline bool isNoCase(const Span& t, const wchar_t (&word)[N])
{
    return isNoCase(t, word, N - 1);
}

// The words and marks that end an operand of a division, compared without regard to case.
bool isBoundaryWord(const Span& t)
{
    if (t.n == 1)
        return t.p[0] == L',' || t.p[0] == L'<' || t.p[0] == L'>' || t.p[0] == L'=';
    if (t.n == 0 || t.n > 7)
        return false;
    static const View words[] = {L"and", L"or", L"where", L"having", L"group",
                                 L"by",  L"select", L"from", L"as", L"between"};
    for (const View& word : words)
    {
        if (isNoCase(t, word.data(), word.size()))
            return true;
    }
    return false;
}

// The operators that bind as tightly as a division. A divisor ends before them, so that
// a / b * c keeps dividing by b alone, as the server reads it.
inline bool isMultiplicative(const Span& t)
{
    return is(t, L'*') || is(t, L'/') || is(t, L'%');
}

// Character classes of the split, for 7-bit characters; every other character is
// ordinary.
constexpr uint8_t kOrdinary = 0;
constexpr uint8_t kDelimiter = 1;
constexpr uint8_t kOpening = 2;
constexpr uint8_t kBackslash = 3;

struct ClassTable
{
    uint8_t c[128] = {};
    constexpr ClassTable()
    {
        for (const wchar_t d : View(L"(), +-*/=<>\r\n"))
            c[d] = kDelimiter;
        c[L'"'] = kOpening;
        c[L'\''] = kOpening;
        c[L'['] = kOpening;
        c[L'\\'] = kBackslash;
    }
};
constexpr ClassTable kClasses;

inline uint8_t classOf(wchar_t c)
{
    return static_cast<uint32_t>(c) < 128 ? kClasses.c[c] : kOrdinary;
}

// Splits the text as StringTokenizer does with the containers "\"" and "'" (nothing is
// recognised inside them) and "[" "]" (nesting, quotes honoured inside), the delimiters
// "(), +-*/=<>\r\n" returned as tokens of their own, and a backslash making the character
// after it ordinary. The rewriting splits every construct's arguments again, so it works
// on spans of the text instead of making a string of every token.
void lex(View text, std::vector<Span>& tokens)
{
    const wchar_t* s = text.data();
    const size_t length = text.size();
    constexpr int maxOpen = StringTokenizer::MAX_OPEN_CONTAINERS;
    wchar_t closers[maxOpen];
    int depth = 0;
    size_t start = 0;
    // Written through a cursor: the list grows only when a text holds unusually many
    // delimiters.
    tokens.resize(length / 3 + 8);
    size_t count = 0;
    auto push = [&](const wchar_t* p, size_t n) {
        if (count == tokens.size())
            tokens.resize(tokens.size() * 2);
        tokens[count++] = {p, n};
    };

    auto open = [&](wchar_t c) {
        if (depth == maxOpen)
            throw Exception("Too many containers for StringTokenizer to parse");
        closers[depth++] = c == L'[' ? L']' : c;
    };

    size_t j = 0;
    while (j < length)
    {
        wchar_t c;
        if (depth == 0)
        {
            while (j < length && classOf(s[j]) == kOrdinary)
                ++j;
            if (j >= length)
                break;
            c = s[j];
            switch (classOf(c))
            {
            case kBackslash:
                j += 2;
                continue;
            case kDelimiter:
                if (start < j)
                    push(s + start, j - start);
                push(s + j, 1);
                start = j + 1;
                break;
            default:
                open(c);
            }
            ++j;
            continue;
        }

        // Inside a container only its closing mark, a backslash and, inside brackets, the
        // opening marks count.
        const wchar_t closer = closers[depth - 1];
        const bool bracket = closer == L']';
        while (j < length)
        {
            c = s[j];
            if (c == closer || c == L'\\' || (bracket && (c == L'"' || c == L'\'' || c == L'[')))
                break;
            ++j;
        }
        if (j >= length)
            break;
        if (c == L'\\')
        {
            j += 2;
            continue;
        }
        if (c == closer)
            --depth;
        else
            open(c);
        ++j;
    }
    if (start < length)
        push(s + start, length - start);
    tokens.resize(count);
}

// Whether the text holds "[", "/" or "substring" anywhere, quoted text included.
bool needsRewriting(View text)
{
    const wchar_t* s = text.data();
    const size_t n = text.size();
    if (n == 0)
        return false;
    if (std::wmemchr(s, L'[', n) || std::wmemchr(s, L'/', n))
        return true;
    // "substring" by Horspool's skips: the last character is compared first.
    constexpr size_t m = 9;
    for (size_t i = 0; i + m <= n;)
    {
        const wchar_t last = s[i + m - 1];
        if (last == L'g' && std::wmemcmp(s + i, L"substrin", m - 1) == 0)
            return true;
        switch (last)
        {
        case L'n':
            i += 1;
            break;
        case L'i':
            i += 2;
            break;
        case L'r':
            i += 3;
            break;
        case L't':
            i += 4;
            break;
        case L's':
            i += 5;
            break;
        case L'b':
            i += 6;
            break;
        case L'u':
            i += 7;
            break;
        default:
            i += m;
        }
    }
    return false;
}

size_t countOf(View text, wchar_t c)
{
    size_t count = 0;
    const wchar_t* p = text.data();
    const wchar_t* const end = p + text.size();
    while (p < end && (p = std::wmemchr(p, c, static_cast<size_t>(end - p))) != nullptr)
    {
        ++count;
        ++p;
    }
    return count;
}

// Every character counts, quoted ones included.
bool parenthesesBalance(View text)
{
    return countOf(text, L'(') == countOf(text, L')');
}

Text concat(std::initializer_list<View> parts)
{
    size_t length = 0;
    for (const View& part : parts)
        length += part.size();
    Text out;
    out.reserve(length);
    for (const View& part : parts)
        out.append(part);
    return out;
}

inline wxString toWx(View text)
{
    return wxString(text.data(), text.size());
}

inline Text fromWx(const wxString& text)
{
    return Text(text.wc_str(), text.length());
}

// The pieces of a construct's argument text cut at its first two commas; a missing comma
// counts as position -1, so the piece it would end reaches to the end of the text and the
// piece it would start begins at 0.
struct CommaSplit
{
    View first;  // before the first comma
    View second; // between the first and the second
    View third;  // after the second
    View rest;   // after the first, to the end
};

CommaSplit splitAtCommas(View f)
{
    CommaSplit split;
    const size_t c1 = f.find(L',');
    const size_t c2 = c1 == View::npos ? View::npos : f.find(L',', c1 + 1);
    if (c1 == View::npos)
    {
        split.first = f;
        split.second = f;
        split.rest = f;
    }
    else
    {
        split.first = f.substr(0, c1);
        split.rest = f.substr(c1 + 1);
        split.second = c2 == View::npos ? split.rest : f.substr(c1 + 1, c2 - c1 - 1);
    }
    split.third = c2 == View::npos ? f : f.substr(c2 + 1);
    return split;
}

std::mutex g_sourceLock;
SqlFix::DayStartOffsetFn g_dayStartOffset;
SqlFix::ClockFn g_clock;

// What every part of one fixQuery call shares: its inputs, and the replacement texts
// that tokens point at, kept until the call ends.
struct Settings
{
    int offset;
    const wxDateTime& now;
    const std::atomic<bool>* cancel;
    bool beforeDayStart;
    std::deque<Text>* store;
};

View rewriteText(const Settings& settings, View text, Text& holder);

// One rewriting of one text: the token list and the LIMIT suffix live only as long as it.
class Rewrite
{
public:
    explicit Rewrite(const Settings& settings)
        : m_settings(settings)
    {
    }

    // Splits and rewrites the tokens; false when the cancel flag stopped it.
    bool walk(View text);
    // Appends the tokens and the LIMIT suffix; false when the cancel flag stopped it.
    template <typename Out>
    bool joinTo(Out& out) const;

private:
    bool cancelled() const { return m_settings.cancel && m_settings.cancel->load(std::memory_order_relaxed); }

    // Keeps a replacement text for as long as the call runs; its token points at it.
    Span keep(Text text)
    {
        m_settings.store->push_back(std::move(text));
        return {m_settings.store->back().data(), m_settings.store->back().size()};
    }
    Text join(size_t from, size_t to) const
    {
        Text out;
        appendTokens(out, from, to);
        return out;
    }
    // Tokens that lie next to each other in one text are appended in one piece.
    template <typename Out>
    void appendTokens(Out& out, size_t from, size_t to) const
    {
        size_t length = 0;
        for (size_t k = from; k < to; ++k)
            length += m_tokens[k].n;
        out.reserve(out.length() + length);
        const wchar_t* runStart = nullptr;
        size_t runLength = 0;
        for (size_t k = from; k < to; ++k)
        {
            const Span& t = m_tokens[k];
            if (t.n == 0)
                continue;
            if (runStart && runStart + runLength == t.p)
            {
                runLength += t.n;
                continue;
            }
            if (runLength)
                out.append(runStart, runLength);
            runStart = t.p;
            runLength = t.n;
        }
        if (runLength)
            out.append(runStart, runLength);
    }

    // False when the cancel flag stopped it.
    bool divisionGuard(size_t i, size_t& next);
    void substringGuard(size_t i);
    Text bracketConstruct(const Span& token);
    Text dateShift(const Span& name, View arguments, bool fromUtcForm) const;
    int hourShift(const Span& name, const wxDateTime& when) const;

    const Settings& m_settings;
    std::vector<Span> m_tokens;
    Text m_limit;
};

// The rewritten text: the text itself when it holds nothing to rewrite, otherwise the
// result kept in `holder`; empty when the cancel flag stopped it.
View rewriteText(const Settings& settings, View text, Text& holder)
{
    if (!needsRewriting(text))
        return text;
    Rewrite rewrite(settings);
    holder.clear();
    if (!rewrite.walk(text) || !rewrite.joinTo(holder))
        holder.clear();
    return holder;
}

bool Rewrite::walk(View text)
{
    lex(text, m_tokens);

    size_t i = 0;
    while (i < m_tokens.size())
    {
        if (cancelled())
            return false;
        const Span token = m_tokens[i];
        if (is(token, L' ') || is(token, L'(') || is(token, L')'))
        {
        }
        else if (is(token, L'/'))
        {
            size_t next = i + 1;
            if (!divisionGuard(i, next))
                return false;
            i = next;
            continue;
        }
        else if (is(token, L"substring"))
        {
            substringGuard(i);
        }
        else if (token.n > 0 && token.p[0] != L'\'' && token.p[0] != L'"' && std::wmemchr(token.p, L'[', token.n))
        {
            m_tokens[i] = keep(bracketConstruct(token));
        }
        ++i;
    }
    return true;
}

template <typename Out>
bool Rewrite::joinTo(Out& out) const
{
    if (cancelled())
        return false;
    size_t total = m_limit.size();
    for (const Span& token : m_tokens)
        total += token.n;
    out.reserve(total);
    appendTokens(out, 0, m_tokens.size());
    out.append(m_limit.data(), m_limit.size());
    return true;
}

bool Rewrite::divisionGuard(size_t i, size_t& next)
{
    const size_t count = m_tokens.size();

    // The left operand reaches back to the enclosing "(" or the nearest boundary word.
    size_t start = 0;
    int depth = 0;
    for (size_t j = i; j-- > 0;)
    {
        if (cancelled())
            return false;
        const Span& t = m_tokens[j];
        if (is(t, L')'))
            ++depth;
        else if (is(t, L'('))
        {
            if (depth == 0)
            {
                start = j + 1;
                break;
            }
            --depth;
        }
        else if (depth == 0 && isBoundaryWord(t))
        {
            start = j + 1;
            break;
        }
    }

    // The right operand reaches forward to the enclosing ")", the nearest boundary word or
    // the next operator of the same precedence (end is the first index not in it).
    size_t end = count;
    depth = 0;
    for (size_t j = i + 1; j < count; ++j)
    {
        if (cancelled())
            return false;
        const Span& t = m_tokens[j];
        if (is(t, L'('))
            ++depth;
        else if (is(t, L')'))
        {
            if (depth == 0)
            {
                end = j;
                break;
            }
            --depth;
        }
        else if (depth == 0 && (isBoundaryWord(t) || isMultiplicative(t)))
        {
            end = j;
            break;
        }
    }

    const Text left = join(start, i);
    const Text rightSource = join(i + 1, end);
    Text rightHolder;
    const View right = rewriteText(m_settings, rightSource, rightHolder);

    if (!parenthesesBalance(left) || !parenthesesBalance(right))
    {
        logMessage("fix", "paren sanity error");
        next = i + 1;
        return true;
    }

    const int divisor = wxGetAsInt(toWx(right), 10, -12345);
    Text guarded;
    if (divisor != -12345 && divisor != 0)
        guarded = concat({L"(", left, L")/(", right, L")"});
    else
        guarded = concat({L" (CASE WHEN (", right, L") <> 0 THEN ((", left, L")/(", right, L")) ELSE 0 END) "});

    // The operands' tokens are removed by emptying them rather than by closing the gap,
    // which would move the whole rest of a long statement once per division. Only tokens
    // behind the walk are ever empty, and the backward scan above and the join pass over
    // them as if they were gone; the forward scans never meet one.
    for (size_t k = start + 1; k < end; ++k)
    {
        if (cancelled())
            return false;
        m_tokens[k].n = 0;
    }
    m_tokens[start] = keep(std::move(guarded));
    next = end;
    return true;
}

void Rewrite::substringGuard(size_t i)
{
    const size_t count = m_tokens.size();
    constexpr size_t none = static_cast<size_t>(-1);

    size_t x = i;
    for (size_t j = i + 1; j < count; ++j)
    {
        if (!is(m_tokens[j], L'(') && !is(m_tokens[j], L' '))
        {
            x = j;
            break;
        }
    }
    size_t n = x;
    for (size_t j = x + 1; j < count; ++j)
    {
        if (!is(m_tokens[j], L' ') && !is(m_tokens[j], L"from"))
        {
            n = j;
            break;
        }
    }
    size_t forAt = none;
    for (size_t j = n + 1; j < count; ++j)
    {
        if (is(m_tokens[j], L"for"))
        {
            forAt = j;
            break;
        }
    }
    // The ")" that closes the call: parentheses opened in the length are skipped, so the
    // guard's end never lands inside the length expression.
    size_t close = none;
    if (forAt != none)
    {
        int depth = 0;
        for (size_t j = forAt + 1; j < count; ++j)
        {
            if (is(m_tokens[j], L'('))
                ++depth;
            else if (is(m_tokens[j], L')'))
            {
                if (depth == 0)
                {
                    close = j;
                    break;
                }
                --depth;
            }
        }
    }
    // Without a length there is no ")" to close the guard behind; guarding anyway would
    // put the CASE's end inside the call's parentheses and make the statement
    // unparsable, so such a call is left as written.
    if (close == none)
        return;
    const Span& position = m_tokens[n];
    if (wxGetAsInt(wxString(position.p, position.n), 10, -1) == -1)
        return;

    // A text too short for the start position gives '' instead of an error; when the
    // result is cast to int right after the call, '-1' keeps the cast valid.
    View shortValue;
    for (size_t j = close + 1; j < count && j <= close + 9; ++j)
    {
        if (is(m_tokens[j], L"::int"))
        {
            shortValue = L"-1";
            break;
        }
    }
    const Span& measured = m_tokens[x];
    const Span& call = m_tokens[i];
    const Span& closing = m_tokens[close];
    m_tokens[i] = keep(concat({L"(case when(char_length(", View(measured.p, measured.n), L") < ",
                               View(position.p, position.n), L") then '", shortValue, L"' else (",
                               View(call.p, call.n)}));
    m_tokens[close] = keep(concat({View(closing.p, closing.n), L") end)"}));
}

Text Rewrite::bracketConstruct(const Span& token)
{
    const size_t p = static_cast<size_t>(static_cast<const wchar_t*>(std::wmemchr(token.p, L'[', token.n)) - token.p);
    const Span name{token.p, p};
    const size_t argumentEnd = token.n - 1;
    const size_t argumentLength = argumentEnd > p + 1 ? argumentEnd - (p + 1) : 0;

    // Arguments first, so that constructs nest from the inside out.
    Text holder;
    const View f = rewriteText(m_settings, View(token.p + p + 1, argumentLength), holder);

    if (startsWith(name, L"if"))
    {
        const CommaSplit parts = splitAtCommas(f);
        Text r = concat({L"(case when(", parts.first, L") then ", parts.second, L" else ", parts.third, L" end)"});
        if (f.find(L" COMMA ") != View::npos)
            r = fromWx(wxReplace(toWx(r), wxS(" COMMA "), wxS(",")));
        return r;
    }
    if (startsWith(name, L"datefix_fromutc"))
        return dateShift(name, f, true);
    if (startsWith(name, L"datefix_"))
        return dateShift(name, f, false);
    if (startsWith(name, L"dateextract_"))
    {
        struct Part
        {
            View name;
            View before;
            View after;
        };
        static const Part parts[] = {
            {L"dateextract_year", L"date_part('year', ", L")"},
            {L"dateextract_month", L"date_part('month', ", L")"},
            {L"dateextract_day", L"date_part('day', ", L")"},
            {L"dateextract_date", L"date_trunc('day', ", L")"},
            {L"dateextract_hour", L"date_part('hour', ", L")"},
            {L"dateextract_minute", L"date_part('minute', ", L")"},
            {L"dateextract_second", L"date_part('second', ", L")"},
            {L"dateextract_dow", L"(EXTRACT (DOW FROM ", L"))"},
            {L"dateextract_week", L"(EXTRACT (WEEK FROM ", L"))"},
        };
        for (const Part& part : parts)
        {
            if (isNoCase(name, part.name.data(), part.name.size()))
                return concat({part.before, f, part.after});
        }
        return Text(token.p, token.n);
    }
    if (isNoCase(name, L"date_subtract_sec"))
    {
        const CommaSplit parts = splitAtCommas(f);
        return concat({L"EXTRACT (EPOCH FROM ", parts.first, L"-", parts.rest, L")::int"});
    }
    if (isNoCase(name, L"date_subtract_min"))
    {
        const CommaSplit parts = splitAtCommas(f);
        return concat({L"(EXTRACT (EPOCH FROM ", parts.first, L"-", parts.rest, L")::int/60)"});
    }
    if (isNoCase(name, L"div_protect"))
    {
        const CommaSplit parts = splitAtCommas(f);
        return concat({L"CASE WHEN (", parts.rest, L") <> 0 THEN ((", parts.first, L")/(", parts.rest,
                       L")) ELSE 0 END"});
    }
    if (isNoCase(name, L"limit_results_to"))
    {
        m_limit = concat({L" LIMIT ", f});
        return L"1=1";
    }
    if (startsWith(name, L"currency_"))
        return L"0.0";
    if (isNoCase(name, L"blind_to_usd"))
    {
        const CommaSplit parts = splitAtCommas(f);
        return fromWx(CurrencyManager::convertBlindToUsdSql(toWx(parts.first), toWx(parts.rest)));
    }
    // Array constructors, subscripts and unknown names pass through.
    return Text(token.p, token.n);
}

int Rewrite::hourShift(const Span& name, const wxDateTime& when) const
{
    const int offset = m_settings.offset;
    if (isNoCase(name, L"datefix_toutc"))
        return offset + SqlFix::utcDistanceHours(when);
    if (isNoCase(name, L"datefix_toutc_noadjust"))
        return SqlFix::utcDistanceHours(when);
    if (isNoCase(name, L"datefix_fromutc_noadjust"))
        return 0;
    if (isNoCase(name, L"datefix_fromutc") || isNoCase(name, L"datefix_adjust"))
        return -offset;
    if (isNoCase(name, L"datefix_mdsa"))
        return offset;
    return 0;
}

Text Rewrite::dateShift(const Span& name, View arguments, bool fromUtcForm) const
{
    Text f(arguments);
    // Before the day-start hour "today" is still the poker day that began yesterday.
    if (m_settings.beforeDayStart && f.find(L"current_timestamp") != Text::npos)
        f = fromWx(wxReplace(toWx(f), wxS("current_timestamp"), wxS("current_timestamp - interval '24 hours'")));

    if (!f.empty() && (f[0] == L'\'' || f[0] == L'"'))
    {
        // A date literal is shifted here and written back as a literal in local time.
        const wxString quote(f[0]);
        const wxString text = wxReplace(toWx(f), quote, wxString());
        wxDateTime when = Time::LegacyParseDate(text, false);
        if (!when.IsValid())
            throw Exception("invalid wxDateTime");
        when += wxTimeSpan::Hours(hourShift(name, when));
        return fromWx(quote + wxFormatDateTime(when, wxS("datetimes")) + quote);
    }

    // An expression is shifted by the server through an interval.
    const Text hours = std::to_wstring(hourShift(name, m_settings.now));
    if (fromUtcForm)
        return concat({L"timezone('UTC', ", f, L" + INTERVAL '", hours, L" HOURS')"});
    return concat({L"(", f, L" + INTERVAL '", hours, L" HOURS')"});
}
}

SqlFix::SqlFix(int dayStartOffset, const wxDateTime& now, const std::atomic<bool>* cancel)
    : m_dayStartOffset(dayStartOffset)
    , m_now(now)
    , m_cancel(cancel)
{
}

wxString SqlFix::fixQuery(const wxString& statement, bool beforeDayStart) const
{
    const View text(statement.wc_str(), statement.length());
    // Most statements carry no dialect at all; they come back as they are.
    if (!needsRewriting(text))
        return statement;
    std::deque<Text> store;
    const Settings settings{m_dayStartOffset, m_now, m_cancel, beforeDayStart, &store};
    Rewrite rewrite(settings);
    wxString out;
    if (!rewrite.walk(text) || !rewrite.joinTo(out))
        return wxString();
    return out;
}

Array<wxString> SqlFix::tokenize(const wxString& statement)
{
    std::vector<Span> spans;
    lex(View(statement.wc_str(), statement.length()), spans);
    Array<wxString> tokens;
    for (const Span& span : spans)
        tokens.add(wxString(span.p, span.n));
    return tokens;
}

bool SqlFix::isBeforeDayStart(const wxDateTime& now, int dayStartOffset)
{
    return static_cast<int>(now.GetHour(wxDateTime::Local)) < dayStartOffset;
}

int SqlFix::utcDistanceHours(const wxDateTime& when)
{
    // The toolkit's own local-to-UTC conversion keeps the zone it saw first for the whole
    // process; the C library's answer for the moment itself follows TZ changes and is the
    // same otherwise (standard offset, less an hour while daylight saving is in force).
    const long long ms = when.GetValue().GetValue();
    const time_t ticks = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    struct tm local;
    if (!localtime_r(&ticks, &local))
        return 0;
    const long long addedMs = -static_cast<long long>(local.tm_gmtoff) * 1000;
    return static_cast<int>(addedMs / 60000 / 60);
}

wxString SqlFix::fix(const wxString& statement, std::atomic<bool>& cancel)
{
    cancel.exchange(false);
    const wxDateTime moment = now();
    const int offset = dayStartOffset();
    return SqlFix(offset, moment, &cancel).fixQuery(statement, isBeforeDayStart(moment, offset));
}

SqlFix::DayStartOffsetFn SqlFix::setDayStartOffsetSource(DayStartOffsetFn fn)
{
    std::lock_guard<std::mutex> lock(g_sourceLock);
    return std::exchange(g_dayStartOffset, std::move(fn));
}

int SqlFix::dayStartOffset()
{
    DayStartOffsetFn fn;
    {
        std::lock_guard<std::mutex> lock(g_sourceLock);
        fn = g_dayStartOffset;
    }
    return fn ? fn() : GeneralOptions::dayStartOffset();
}

SqlFix::ClockFn SqlFix::setClock(ClockFn fn)
{
    std::lock_guard<std::mutex> lock(g_sourceLock);
    return std::exchange(g_clock, std::move(fn));
}

wxDateTime SqlFix::now()
{
    ClockFn fn;
    {
        std::lock_guard<std::mutex> lock(g_sourceLock);
        fn = g_clock;
    }
    return fn ? fn() : wxDateTime::Now();
}
