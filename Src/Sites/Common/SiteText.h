#pragma once

#include <wx/string.h>

#include "Core/StringFunctions.h"

// Text cuts the site parsers share: "between" is the text after the first start marker up
// to the next end marker (to the end for an empty end marker), empty when either is
// missing; "before" is the whole text when the marker is missing, "after" empty then.
namespace SiteText
{
inline bool has(const wxString& text, const wxString& what)
{
    return text.find(what) != wxString::npos;
}
inline bool starts(const wxString& text, const wxString& what)
{
    return text.StartsWith(what);
}
inline bool ends(const wxString& text, const wxString& what)
{
    return text.EndsWith(what);
}
inline wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}
inline wxString before(const wxString& text, const wxString& marker)
{
    const size_t pos = text.find(marker);
    return pos == wxString::npos ? text : text.substr(0, pos);
}
inline wxString after(const wxString& text, const wxString& marker)
{
    const size_t pos = text.find(marker);
    return pos == wxString::npos ? wxString() : text.substr(pos + marker.length());
}
inline wxString afterLast(const wxString& text, const wxString& marker)
{
    const size_t pos = text.rfind(marker);
    return pos == wxString::npos ? wxString() : text.substr(pos + marker.length());
}
inline wxString trimmed(const wxString& text)
{
    wxString copy = text;
    copy.Trim(true).Trim(false);
    return copy;
}
inline wxString replaced(const wxString& text, const wxString& from, const wxString& to)
{
    wxString copy = text;
    copy.Replace(from, to, true);
    return copy;
}
} // namespace SiteText
