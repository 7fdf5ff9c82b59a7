#pragma once

#include <cstring>
#include <string_view>

#include <wx/string.h>

#include "Core/StringFunctions.h"

// Small text helpers of the site parsers that read their lines by markers. The overloads
// for literal markers compare in place (the parsers test every line against dozens of
// them); a literal that is not plain ASCII goes the general way.
namespace SiteText
{
namespace detail
{
inline bool ascii(const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// The position of the ASCII literal in the text, or npos.
inline size_t findAscii(const wxString& text, const char* part, size_t n)
{
    const std::wstring_view haystack(text.wc_str(), text.length());
    if (n == 0)
        return 0;
    if (n > haystack.size())
        return wxString::npos;
    const wchar_t first = static_cast<wchar_t>(part[0]);
    for (size_t at = haystack.find(first); at != std::wstring_view::npos && at + n <= haystack.size();
         at = haystack.find(first, at + 1))
    {
        size_t i = 1;
        while (i < n && haystack[at + i] == static_cast<wchar_t>(static_cast<unsigned char>(part[i])))
            ++i;
        if (i == n)
            return at;
    }
    return wxString::npos;
}
}

inline bool starts(const wxString& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (!detail::ascii(prefix, n))
        return text.StartsWith(wxString::FromUTF8(prefix));
    if (text.length() < n)
        return false;
    const wchar_t* t = text.wc_str();
    for (size_t i = 0; i < n; ++i)
        if (t[i] != static_cast<wchar_t>(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

inline bool has(const wxString& text, const char* part)
{
    const size_t n = std::strlen(part);
    if (!detail::ascii(part, n))
        return text.find(wxString::FromUTF8(part)) != wxString::npos;
    return detail::findAscii(text, part, n) != wxString::npos;
}

inline bool starts(const wxString& text, const wxString& prefix)
{
    return text.StartsWith(prefix);
}

inline bool has(const wxString& text, const wxString& part)
{
    return text.find(part) != wxString::npos;
}

inline bool ends(const wxString& text, const wxString& suffix)
{
    return text.EndsWith(suffix);
}

// The text after the first marker; empty when it is missing.
inline wxString after(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}

// The text before the first marker; the whole text when it is missing.
inline wxString before(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? text : text.Mid(0, at);
}

// The text after the last marker; empty when it is missing.
inline wxString afterLast(const wxString& text, const wxString& marker)
{
    const size_t at = text.rfind(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}

inline wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

inline wxString betweenLast(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetweenReverse(text, start, end, 0, 0);
}

inline wxString replaced(const wxString& text, const wxString& from, const wxString& to)
{
    return wxReplace(text, from, to);
}

inline wxString trimmed(const wxString& text)
{
    wxString copy = text;
    copy.Trim(true).Trim(false);
    return copy;
}

inline wxString trimmedRight(const wxString& text)
{
    wxString copy = text;
    copy.Trim(true);
    return copy;
}
}

#include "Database/Lookups/CurrencyConversions.h"

namespace SiteText
{
// The number of a money text that the feeders of the sites wrote with a currency mark in
// front ("€1,000.00", "kr0.50", "SP20"): read as the currency reading reads it, and when
// that finds nothing, from its first digit on (a mark the currency table does not know).
inline double markedMoney(const wxString& text)
{
    const double value = convertCurrencyToDollars(text);
    if (value != 0)
        return value;
    wxString rest = text;
    rest.Trim(true).Trim(false);
    const bool negative = rest.StartsWith("-");
    const size_t digit = rest.find_first_of("0123456789.");
    if (digit == wxString::npos || digit == 0)
        return value;
    rest = replaced(rest.Mid(digit), ",", "");
    const double number = wxGetAsDouble(rest, 0);
    return negative ? -number : number;
}
}
