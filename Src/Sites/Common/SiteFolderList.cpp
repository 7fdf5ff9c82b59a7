/*
 * Keeps a folder list as one text setting and turns it into an array and back. Reading first sorts
 * out the special texts, which lead to detection or to an empty list, and splits only what
 * remains.
 */
#include "Sites/Common/SiteFolderList.h"

#include <utility>

#include "Core/Settings/Options.h"

SiteFolderList::SiteFolderList(wxString group, wxString key, DetectFn detect, Rules rules)
    : m_group(std::move(group))
    , m_key(std::move(key))
    , m_detect(std::move(detect))
    , m_rules(rules)
{
}

Array<wxString> SiteFolderList::read() const
{
    const wxString stored = Options::getString(m_group, m_key, wxString());
    // Caught before the split, which would otherwise return a folder named "-".
    const bool dash = stored == "-" || stored == "-;";
    if (stored.empty() || (dash && m_rules.dashDetects))
    {
        Array<wxString> found = m_detect ? m_detect() : Array<wxString>();
        // An empty result is not stored: it would be written as "-" and then read as a list the
        // user had emptied.
        if (m_rules.storeDetected && found.getCount() > 0)
            store(found);
        return found;
    }
    if (dash)
        return Array<wxString>();
    return split(stored);
}

void SiteFolderList::store(const Array<wxString>& folders) const
{
    Options::setString(m_group, m_key, join(folders));
}

void SiteFolderList::reset() const
{
    Options::setString(m_group, m_key, wxString());
}

wxString SiteFolderList::join(const Array<wxString>& folders)
{
    wxString value;
    for (const wxString& folder : folders)
        value += folder + ";";
    return value.empty() ? wxString("-") : value;
}

Array<wxString> SiteFolderList::split(const wxString& text)
{
    Array<wxString> parts;
    wxString piece;
    for (const wxUniChar c : text)
    {
        if (c == ';')
        {
            if (!piece.empty())
                parts.add(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    // The last piece counts even without a closing ";", so "a;b" and "a;b;" both give two folders.
    if (!piece.empty())
        parts.add(piece);
    return parts;
}
