#pragma once

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include <wx/string.h>

#include "Core/StringFunctions.h"

// Containment and prefix tests of a line against a fixed marker, for the PokerStars
// readers that run dozens of them on every line. The markers are ASCII literals compared
// as they stand, without first making a wxString of them (which would run the locale's
// conversion for each test).
namespace PokerStarsText
{
namespace detail
{
// How often a character stands in a line of hand text, roughly: blanks between all
// words, then the common lower-case letters; capitals, digits and signs seldom.
struct Commonness
{
    unsigned char rank[128] = {};
    constexpr Commonness()
    {
        for (int c = 0; c < 128; ++c)
            rank[c] = 1;
        const char byFrequency[] = "etaoinsrhldcumfpgwybvkxjqz";
        for (int i = 0; i < 26; ++i)
            rank[static_cast<unsigned char>(byFrequency[i])] = static_cast<unsigned char>(40 - i);
        rank[static_cast<unsigned char>(' ')] = 100;
    }
};
inline constexpr Commonness kCommonness{};

// The first position at or after `from` where the ASCII marker w[0..m) stands, else -1.
// The candidates are found by the marker's least common character (`anchor`), so a
// marker that begins with a blank does not stop at every blank of the line.
inline int findAscii(const wxString& text, const char* w, size_t m, size_t anchor, size_t from)
{
    const size_t n = text.length();
    if (m > n || from > n - m)
        return -1;
    const wchar_t* const t = text.wx_str();
    const wchar_t a = static_cast<unsigned char>(w[anchor]);
    const wchar_t* p = t + from + anchor;
    const wchar_t* const last = t + (n - m) + anchor;
    while (p <= last)
    {
        const wchar_t* hit = std::wmemchr(p, a, static_cast<size_t>(last - p) + 1);
        if (!hit)
            return -1;
        const wchar_t* s = hit - anchor;
        size_t i = 0;
        while (i < m && s[i] == static_cast<wchar_t>(static_cast<unsigned char>(w[i])))
            ++i;
        if (i == m)
            return static_cast<int>(s - t);
        p = hit + 1;
    }
    return -1;
}
}

// A literal marker, measured when compiling: its length, whether it is ASCII, and its
// least common character, by which its search finds the candidates. Only literals and
// constexpr character arrays make markers.
class Marker
{
public:
    template <size_t N>
    consteval Marker(const char (&text)[N])
        : m_text(text)
    {
        int best = 1000;
        while (m_length < N && text[m_length] != '\0')
        {
            const unsigned char c = static_cast<unsigned char>(text[m_length]);
            if (c >= 0x80)
                m_ascii = false;
            else if (detail::kCommonness.rank[c] < best)
            {
                best = detail::kCommonness.rank[c];
                m_anchor = m_length;
            }
            ++m_length;
        }
    }

    const char* text() const { return m_text; }
    size_t length() const { return m_length; }
    size_t anchor() const { return m_anchor; }
    bool ascii() const { return m_ascii; }

private:
    const char* m_text;
    size_t m_length = 0;
    size_t m_anchor = 0;
    bool m_ascii = true;
};

// wxFind(text, marker, start) for a literal marker, with the same answers: -1 for a start
// outside the text, the start itself for an empty marker. ASCII markers are compared as
// they stand; any other goes the general way.
inline int find(const wxString& text, Marker marker, int start)
{
    if (start < 0 || static_cast<size_t>(start) > text.length())
        return -1;
    if (!marker.ascii())
        return vnFindLiteral(text, marker.text(), marker.length(), start);
    if (marker.length() == 0)
        return start;
    return detail::findAscii(text, marker.text(), marker.length(), marker.anchor(), static_cast<size_t>(start));
}

// wxFindReverse(text.substr(0, end), marker, -1) for a literal marker, without the copy:
// the last position where the marker stands wholly before `end` (the whole text by
// default), else -1; an empty marker or text gives -1.
inline int findReverse(const wxString& text, Marker marker, size_t end = wxString::npos)
{
    if (!marker.ascii())
        return wxFindReverse(text.substr(0, end), wxString(marker.text(), marker.length()), -1);
    const size_t m = marker.length();
    const char* const w = marker.text();
    const size_t n = end < text.length() ? end : text.length();
    if (n == 0 || m == 0 || m > n)
        return -1;
    const wchar_t* const t = text.wx_str();
    for (size_t i = n - m + 1; i-- > 0;)
    {
        size_t k = 0;
        while (k < m && t[i + k] == static_cast<wchar_t>(static_cast<unsigned char>(w[k])))
            ++k;
        if (k == m)
            return static_cast<int>(i);
    }
    return -1;
}

inline bool has(const wxString& text, Marker marker)
{
    return find(text, marker, 0) >= 0;
}

template <size_t N>
inline bool startsWith(const wxString& text, const char (&marker)[N])
{
    const size_t m = N - 1;
    if (text.length() < m)
        return false;
    wxString::const_iterator it = text.begin();
    for (size_t i = 0; i < m; ++i, ++it)
        if (*it != static_cast<wxUniChar>(static_cast<unsigned char>(marker[i])))
            return false;
    return true;
}

template <size_t N>
inline bool endsWith(const wxString& text, const char (&marker)[N])
{
    const size_t m = N - 1;
    const size_t n = text.length();
    if (n < m)
        return false;
    for (size_t i = 0; i < m; ++i)
        if (text[n - m + i] != static_cast<wxUniChar>(static_cast<unsigned char>(marker[i])))
            return false;
    return true;
}

template <size_t N>
inline bool equals(const wxString& text, const char (&marker)[N])
{
    return text.length() == N - 1 && startsWith(text, marker);
}

// Every occurrence of a marker replaced; the texts of the literals are made only when
// the marker occurs.
inline void replaceAll(wxString& text, Marker from, Marker to)
{
    if (has(text, from))
        text.Replace(wxString(from.text()), wxString(to.text()));
}

inline void removeAll(wxString& text, Marker from)
{
    if (has(text, from))
        text.Replace(wxString(from.text()), wxString());
}

// ---- Ignoring letter case -------------------------------------------------------------
//
// The markers are written in lower case. Each character of the text is folded as
// wxString::Lower folds it, so the answers are those a search in a lower-cased copy
// gives, without the copy.

inline wxUniChar::value_type folded(wxUniChar::value_type c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return static_cast<wxUniChar::value_type>(std::towlower(static_cast<wint_t>(c)));
}

// The text with each character folded so: has(foldedCopy(t), marker) answers as
// hasIgnoreCase(t, marker), for a line tested against many markers.
inline wxString foldedCopy(const wxString& text)
{
    wxString out(text);
    const size_t n = text.length();
    const wxStringCharType* t = text.wx_str();
    for (size_t i = 0; i < n; ++i)
    {
        const wxUniChar::value_type c = static_cast<wxUniChar::value_type>(t[i]);
        const wxUniChar::value_type f = folded(c);
        if (f != c)
            out.SetChar(i, wxUniChar(f));
    }
    return out;
}

// Whether the marker stands at `at`.
inline bool matchesIgnoreCase(const wxString& text, size_t at, const char* marker, size_t length)
{
    if (at > text.length() || text.length() - at < length)
        return false;
    const wxStringCharType* t = text.wx_str() + at;
    for (size_t i = 0; i < length; ++i)
        if (folded(static_cast<wxUniChar::value_type>(t[i])) != static_cast<unsigned char>(marker[i]))
            return false;
    return true;
}

// The first position of the marker at or after `from`, else wxNOT_FOUND.
inline int findIgnoreCase(const wxString& text, const char* marker, size_t length, size_t from = 0)
{
    const size_t n = text.length();
    if (length > n)
        return wxNOT_FOUND;
    const wxStringCharType* t = text.wx_str();
    const wxUniChar::value_type first = static_cast<unsigned char>(marker[0]);
    for (size_t i = from; i + length <= n; ++i)
        if (folded(static_cast<wxUniChar::value_type>(t[i])) == first && matchesIgnoreCase(text, i, marker, length))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

template <size_t N>
inline bool hasIgnoreCase(const wxString& text, const char (&marker)[N])
{
    return findIgnoreCase(text, marker, N - 1) != wxNOT_FOUND;
}

template <size_t N>
inline bool startsWithIgnoreCase(const wxString& text, const char (&marker)[N])
{
    return matchesIgnoreCase(text, 0, marker, N - 1);
}

// The seat line prefixes "Seat 1: " to "Seat 10: ".
inline bool isSeatLine(const wxString& line)
{
    if (!startsWith(line, "Seat "))
        return false;
    size_t i = 5;
    int seat = 0;
    while (i < line.length() && i < 7 && line[i] >= '0' && line[i] <= '9')
    {
        seat = seat * 10 + static_cast<int>(line[i].GetValue() - '0');
        ++i;
    }
    return i > 5 && seat >= 1 && seat <= 10 && line.length() > i + 1 && line[i] == ':' && line[i + 1] == ' ';
}
}
