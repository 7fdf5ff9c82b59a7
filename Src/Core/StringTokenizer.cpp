#include "Core/StringTokenizer.h"

#include <cstring>
#include <vector>

#include "Core/Exception.h"

namespace
{
// The white space wxString::Strip removes: 7-bit characters only, so that accented
// letters are never taken for spaces.
inline bool isStripSpace(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// A set of characters that answers "is it one of them" in one step for 7-bit characters
// and by a short scan for the others.
class CharSet
{
public:
    void add(wchar_t c)
    {
        if (static_cast<uint32_t>(c) < 128)
            m_ascii[static_cast<uint32_t>(c) >> 6] |= uint64_t(1) << (static_cast<uint32_t>(c) & 63);
        else
            m_other.push_back(c);
    }
    bool contains(wchar_t c) const
    {
        if (static_cast<uint32_t>(c) < 128)
            return (m_ascii[static_cast<uint32_t>(c) >> 6] >> (static_cast<uint32_t>(c) & 63)) & 1;
        for (wchar_t o : m_other)
            if (o == c)
                return true;
        return false;
    }

private:
    uint64_t m_ascii[2] = {0, 0};
    std::vector<wchar_t> m_other;
};

// Whether `what` stands in the text at `pos` (wholly before the end).
inline bool standsAt(const wchar_t* text, size_t length, size_t pos, const std::wstring& what)
{
    const size_t n = what.size();
    if (n == 0 || n > length - pos)
        return false;
    return std::wmemcmp(text + pos, what.data(), n) == 0;
}
}

StringTokenizer::StringTokenizer() = default;

StringTokenizer::~StringTokenizer()
{
    m_containers.release();
}

void StringTokenizer::addContainer(const wxString& open, const wxString& close, container_type_e kind)
{
    Container c;
    c.open.assign(open.wc_str(), open.length());
    c.close.assign(close.wc_str(), close.length());
    c.kind = kind;
    m_containers.add(c);
}

Array<wxString> StringTokenizer::tokenize(const wxString& text, const wxString& delimiters, int64_t flags) const
{
    const wchar_t* s = text.wc_str();
    const size_t length = text.length();

    const bool returnDelimiters = (flags & TOKENIZE_RETURN_DELIMITERS) != 0;
    const bool trim = (flags & TOKENIZE_TRIM) != 0;
    const bool skipBlank = (flags & TOKENIZE_SKIP_BLANK) != 0;
    const bool returnEmpty = (flags & TOKENIZE_RETURN_EMPTY) != 0;
    const bool backslashEscapes = (flags & TOKENIZE_BACKSLASH_ESCAPES) != 0;

    CharSet delimiterSet;
    {
        const wchar_t* d = delimiters.wc_str();
        for (size_t i = 0, n = delimiters.length(); i < n; ++i)
            delimiterSet.add(d[i]);
    }

    // The first characters of the open texts let most positions skip the container
    // search entirely.
    const int containerCount = m_containers.getCount();
    const Container* containers = m_containers.begin();
    CharSet openStarts;
    for (int i = 0; i < containerCount; ++i)
        if (!containers[i].open.empty())
            openStarts.add(containers[i].open[0]);

    // Tokens are gathered as spans of the text and made into strings once their number is
    // known, straight in the result's storage (a string is built once, never moved).
    struct Span
    {
        size_t from;
        size_t length;
    };
    std::vector<Span> tokens;
    tokens.reserve(length / 8 + 4);
    const Container* stack[MAX_OPEN_CONTAINERS];
    int depth = 0;
    size_t start = 0;

    // Adds text[from, to) under the blank and trim rules.
    auto addToken = [&](size_t from, size_t to) {
        size_t a = from;
        size_t b = to;
        while (a < b && isStripSpace(s[a]))
            ++a;
        while (b > a && isStripSpace(s[b - 1]))
            --b;
        if (a == b && skipBlank && !returnEmpty)
            return;
        if (trim)
            tokens.push_back({a, b - a});
        else
            tokens.push_back({from, to - from});
    };

    auto delimiterStep = [&](size_t j) {
        if (!delimiterSet.contains(s[j]))
            return;
        if (start < j)
            addToken(start, j);
        else if (returnEmpty)
            tokens.push_back({j, 0});
        if (returnDelimiters)
            tokens.push_back({j, 1});
        start = j + 1;
    };

    auto openingStep = [&](size_t j) {
        if (!openStarts.contains(s[j]))
            return;
        for (int i = 0; i < containerCount; ++i)
        {
            if (standsAt(s, length, j, containers[i].open))
            {
                if (depth == MAX_OPEN_CONTAINERS)
                    throw Exception("Too many containers for StringTokenizer to parse");
                stack[depth++] = &containers[i];
                return;
            }
        }
    };

    size_t j = 0;
    while (j < length)
    {
        if (backslashEscapes && s[j] == L'\\')
        {
            j += 2;
            continue;
        }
        if (depth == 0)
        {
            delimiterStep(j);
            openingStep(j);
        }
        else if (standsAt(s, length, j, stack[depth - 1]->close))
        {
            --depth;
            if (depth == 0)
                delimiterStep(j);
        }
        else if (stack[depth - 1]->kind == CONTAINER_BRACKET)
        {
            openingStep(j);
        }
        ++j;
    }
    if (start < length)
        addToken(start, length);

    Array<wxString> result;
    const int count = static_cast<int>(tokens.size());
    result.allocate(count, count > 10 ? count : 10);
    for (int i = 0; i < count; ++i)
    {
        const Span& span = tokens[static_cast<size_t>(i)];
        if (span.length > 0)
            result[i].assign(s + span.from, span.length);
    }
    return result;
}
