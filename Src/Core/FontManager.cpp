/*
 * Looks a font up in a list by the six requested values and creates it on a miss, holding one lock
 * from the search to the insertion so that two threads cannot create the same font twice.
 */
#include "Core/FontManager.h"

FontManager& FontManager::inst()
{
    static FontManager instance;
    return instance;
}

FontManager::FontManager()
    : m_lock(wxMUTEX_RECURSIVE)
{
}

wxFont FontManager::getFont(int size, int family, int style, int weight, bool underline, const wxString& face)
{
    wxMutexLocker lock(m_lock);

    // Done before the search, so that unknown and default requests meet in one entry.
    if (family == wxFONTFAMILY_UNKNOWN)
        family = wxFONTFAMILY_DEFAULT;

    for (const Entry& e : m_cache)
    {
        if (e.size == size && e.family == family && e.style == style && e.weight == weight &&
            e.underline == underline && e.face == face)
            return e.font;
    }

    Entry entry;
    entry.size = size;
    entry.family = family;
    entry.style = style;
    entry.weight = weight;
    entry.underline = underline;
    entry.face = face;

    // The toolkit wants GUI work from other threads bracketed by its GUI mutex; the main thread
    // must not enter it.
    const bool worker = !wxThread::IsMain();
    if (worker)
        wxMutexGuiEnter();
    entry.font.Create(size, static_cast<wxFontFamily>(family), static_cast<wxFontStyle>(style),
                      static_cast<wxFontWeight>(weight), underline, face, wxFONTENCODING_DEFAULT);
    if (worker)
        wxMutexGuiLeave();

    m_cache.add(entry);
    return entry.font;
}

int FontManager::getCount()
{
    wxMutexLocker lock(m_lock);
    return m_cache.getCount();
}
