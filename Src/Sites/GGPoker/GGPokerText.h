#pragma once

#include <wx/string.h>

// Small text helpers of the GGPoker reader.
namespace GGText
{
// The last blank-separated word (trailing blanks ignored); the whole text without blanks.
inline wxString lastWord(const wxString& text)
{
    wxString t = text;
    t.Trim(true);
    const size_t blank = t.find_last_of(' ');
    return blank == wxString::npos ? t : t.Mid(blank + 1);
}

// The text before the first occurrence of the marker; the whole text without it.
inline wxString before(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? text : text.Left(at);
}

// The text after the first occurrence of the marker; empty without it.
inline wxString after(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}

inline wxString trimmed(const wxString& text)
{
    wxString t = text;
    t.Trim(true).Trim(false);
    return t;
}

inline wxString trimmedRight(const wxString& text)
{
    wxString t = text;
    t.Trim(true);
    return t;
}

inline wxString trimmedLeft(const wxString& text)
{
    wxString t = text;
    t.Trim(false);
    return t;
}

inline bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// Whether the line begins "Seat 1: " to "Seat 10: ".
inline bool isSeatLine(const wxString& line)
{
    if (line.length() < 8 || !line.StartsWith(L"Seat "))
        return false;
    size_t at = 5;
    int seat = 0;
    while (at < line.length() && at < 7 && isDigit(line[at]))
        seat = seat * 10 + static_cast<int>(line[at++].GetValue() - '0');
    return at > 5 && seat >= 1 && seat <= 10 && line.Mid(at, 2) == L": ";
}

// Whether the line begins "poker hand" in any letter case.
inline bool isHandHeader(const wxString& line)
{
    return line.length() >= 10 && line.Left(10).IsSameAs(L"poker hand", false);
}

inline int countOf(const wxString& text, wxUniChar c)
{
    int n = 0;
    for (wxUniChar each : text)
        if (each == c)
            ++n;
    return n;
}
}
