#pragma once

#include <wx/string.h>

#include "Core/StringFunctions.h"
#include "Sites/Common/SiteText.h"

// The marker cuts of the network's parsers for literal markers: the marker is searched in
// place instead of being converted to a wide text for every line (each line meets dozens of
// them). A file that uses both this and SiteText gets these for literals, SiteText's for
// texts.
namespace WinningText
{
// The text between the first start marker and the next end marker after it.
template <size_t N, size_t M>
inline wxString between(const wxString& text, const char (&start)[N], const char (&end)[M])
{
    return wxGetBetween(text, start, end, 0, 0);
}

// The text after the first marker; empty when it is missing.
template <size_t N>
inline wxString after(const wxString& text, const char (&marker)[N])
{
    const size_t n = N - 1;
    if (!SiteText::detail::ascii(marker, n))
        return SiteText::after(text, wxString::FromUTF8(marker));
    const size_t at = SiteText::detail::findAscii(text, marker, n);
    return at == wxString::npos ? wxString() : text.Mid(at + n);
}

// The text before the first marker; the whole text when it is missing.
template <size_t N>
inline wxString before(const wxString& text, const char (&marker)[N])
{
    const size_t n = N - 1;
    if (!SiteText::detail::ascii(marker, n))
        return SiteText::before(text, wxString::FromUTF8(marker));
    const size_t at = SiteText::detail::findAscii(text, marker, n);
    return at == wxString::npos ? text : text.Mid(0, at);
}
}
