#pragma once

#include <cstddef>
#include <cstring>
#include <cwctype>

#include <wx/string.h>

#include "Core/StringFunctions.h"

// Containment and prefix tests of a line against a fixed marker, for the PokerStars
// readers that run dozens of them on every line. The markers are ASCII literals compared
// as they stand, without first making a wxString of them (which would run the locale's
// conversion for each test).
namespace PokerStarsText
{
template <size_t N>
inline bool has(const wxString& text, const char (&marker)[N])
{
    return wxFind(text, marker, 0) >= 0;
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
template <size_t N, size_t M>
inline void replaceAll(wxString& text, const char (&from)[N], const char (&to)[M])
{
    if (has(text, from))
        text.Replace(wxString(from), wxString(to));
}

template <size_t N>
inline void removeAll(wxString& text, const char (&from)[N])
{
    if (has(text, from))
        text.Replace(wxString(from), wxString());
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
