#pragma once

#include <cstddef>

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
