#pragma once

#include <wx/font.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"

// Hands out shared fonts: a font with a given size, family, style, weight, underline and
// face name is created once per process and every later caller gets a copy that shares
// its data. Fonts are never dropped. Any thread may ask.
class FontManager
{
public:
    static FontManager& inst();

    // A font sharing its data with the cached one for these values. The unknown family
    // counts as the default family. Face names are compared case-sensitively; an empty
    // face lets the toolkit choose by family. A font the toolkit failed to create is
    // cached all the same, so the failure is not repeated.
    wxFont getFont(int size, int family, int style, int weight, bool underline, const wxString& face);

    // Number of cached fonts (for tests and diagnostics).
    int getCount();

    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

private:
    FontManager();

    struct Entry
    {
        int size = 0;
        int family = 0;
        int style = 0;
        int weight = 0;
        bool underline = false;
        wxString face;
        wxFont font;
    };

    wxMutex m_lock;
    Array<Entry> m_cache;
};
