#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

// The window queries that table finders and live hand grabbers put to the window list:
// the on-screen windows with their owner and title, a window found by its title, and
// whether a window still exists.
//
// The owner name is the class part of the window's WM_CLASS, the nearest this platform
// has to the owning application's name. The queries ask the X server each time (no
// state is kept) and may be called from any thread.
class WindowManager
{
public:
    WindowManager() = delete;

    // Match flags of findWindow; several may be combined.
    enum
    {
        MATCH_EQUALS = 1,
        MATCH_STARTS_WITH = 2,
        MATCH_CONTAINS = 4,
        // Logs the search and its result.
        MATCH_LOG = 0x10000000,
    };

    // One on-screen window.
    struct window_detail
    {
        uint32_t window_number = 0;
        wxString owner_name;
        wxString window_title;
        // Set by a table finder when the window was given to a table.
        bool assigned = false;
        // Set by a finder that wants the window followed while its title changes.
        bool keep_on_retitle = false;
    };

    // The managed top-level windows in the window manager's order, each with its number,
    // owner and title (trimmed); windows without a name are listed with an empty title.
    static Array<window_detail> getWindowList();
    // The number of the first listed window with a title whose title equals (flag 1),
    // starts with (flag 2) or contains (flag 4) `title`; 0 when none. The class name is
    // only written to the log of a logged search.
    static uint32_t findWindow(const wxString& className, const wxString& title, uint32_t flags);
    static bool isValidWindow(uint32_t windowNumber);

    // The rule of findWindow on one title.
    static bool titleMatches(const wxString& windowTitle, const wxString& title, uint32_t flags);
};
