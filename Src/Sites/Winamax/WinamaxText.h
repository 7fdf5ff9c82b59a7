#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "Core/StringFunctions.h"
#include "Sites/Common/SiteText.h"

// Text cuts of the Winamax module: the sites' shared cuts, and the same for plain ASCII
// literals widened on the stack.
namespace WinamaxText
{
// The title every cover window begins with; the HUD and the grabber find a table's cover
// by it.
extern const wchar_t* const kCoverTitlePrefix;

using SiteText::after;
using SiteText::afterLast;
using SiteText::before;
using SiteText::between;
using SiteText::ends;
using SiteText::has;
using SiteText::replaced;
using SiteText::starts;
using SiteText::trimmed;
inline long toLong(const wxString& text, long fallback = 0)
{
    long value = 0;
    return text.ToLong(&value) ? value : fallback;
}

// The same cuts for a plain ASCII literal: the literal is widened on the stack, so no
// locale conversion runs on the parser's every line.
template <size_t N>
struct Wide
{
    explicit Wide(const char (&text)[N])
    {
        for (size_t i = 0; i < N; ++i)
            chars[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    }
    wchar_t chars[N];
    static constexpr size_t length = N - 1;
};
template <size_t N>
inline bool has(const wxString& text, const char (&what)[N])
{
    return text.find(Wide<N>(what).chars) != wxString::npos;
}
template <size_t N>
inline bool starts(const wxString& text, const char (&what)[N])
{
    const Wide<N> wide(what);
    return text.length() >= wide.length && text.compare(0, wide.length, wide.chars) == 0;
}
template <size_t N>
inline bool ends(const wxString& text, const char (&what)[N])
{
    const Wide<N> wide(what);
    return text.length() >= wide.length && text.compare(text.length() - wide.length, wide.length, wide.chars) == 0;
}
template <size_t N>
inline wxString before(const wxString& text, const char (&marker)[N])
{
    const size_t pos = text.find(Wide<N>(marker).chars);
    return pos == wxString::npos ? text : text.substr(0, pos);
}
template <size_t N>
inline wxString after(const wxString& text, const char (&marker)[N])
{
    const size_t pos = text.find(Wide<N>(marker).chars);
    return pos == wxString::npos ? wxString() : text.substr(pos + Wide<N>::length);
}
template <size_t N>
inline wxString afterLast(const wxString& text, const char (&marker)[N])
{
    const size_t pos = text.rfind(Wide<N>(marker).chars);
    return pos == wxString::npos ? wxString() : text.substr(pos + Wide<N>::length);
}
template <size_t N, size_t M>
inline wxString between(const wxString& text, const char (&from)[N], const char (&to)[M])
{
    const size_t start = text.find(Wide<N>(from).chars);
    if (start == wxString::npos)
        return wxString();
    const size_t begin = start + Wide<N>::length;
    if (M == 1)
        return text.substr(begin);
    const size_t end = text.find(Wide<M>(to).chars, begin);
    return end == wxString::npos ? wxString() : text.substr(begin, end - begin);
}
}
