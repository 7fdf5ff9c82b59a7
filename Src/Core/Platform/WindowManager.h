#pragma once

#include <cstdint>

#include <wx/string.h>

#include "Core/Array.h"

// The program's view of the windows on the screen: the windows that may be poker tables
// (for the HUD table controller and the sites' table locators), a window found by its
// title, whether a window still exists and still carries its title, and the owner of a
// window.
//
// The owner name is the class part of the window's WM_CLASS, the nearest this platform
// has to the owning application's name; ids are X window ids and sizes are pixels. The
// queries ask the X server each time (no state is kept) and may be called from any
// thread. The site layer and the HUD both include this header, which is why it lives
// with the platform layer.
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

    // Values of window_detail::status.
    enum status_e
    {
        STATUS_VALID = 0,
        STATUS_INVALID_HANDLE = 1,
        STATUS_NOT_A_WINDOW = 2,
        STATUS_NOT_VISIBLE = 3,
        STATUS_WRONG_TEXT = 4,
    };

    // One on-screen window. A new record is "no window" (number 0).
    struct window_detail
    {
        uint32_t window_number = 0;
        wxString owner_name;
        wxString window_title;
        int32_t width = 0;
        int32_t height = 0;
        // Set by a finder that wants the window followed while its title changes: isValid
        // then checks only that the window exists.
        bool keep_on_retitle = false;
        // Set by a table finder when the window was given to a table.
        bool assigned = false;
        int32_t status = STATUS_VALID;
        // Shown after the status when not empty.
        wxString status_detail;

        // Whether the window still exists and (unless keep_on_retitle) still has its
        // title; number 0 sets the status to STATUS_INVALID_HANDLE.
        bool isValid();
        // "Invalid Window Handle", "Not a Window", "Not Visible", "Wrong Window Text" or
        // "Valid", with " (detail)" when there is a detail.
        wxString getWindowStatus() const;
    };

    // The windows that may be poker tables, in the window manager's order: titled, and
    // either wider than 324 and at least 140 high, or 100 to 324 wide and at least 225
    // high, with a height / width ratio from 0.4 to 1.1.
    static Array<window_detail> getWindowList();
    // The size rule of getWindowList.
    static bool isTableSize(int width, int height);
    // The name of the application that owns the window now (logged); empty when none.
    static wxString getApplicationFile(const window_detail& window);
    // Tells the user how to grant the screen-recording permission when it is missing;
    // this platform has no such permission, so it never asks.
    static void checkHudSecurityPermission();
    // The number of the first listed window with a title whose title equals (flag 1),
    // starts with (flag 2) or contains (flag 4) `title`; 0 when none. The class name is
    // only written to the log of a logged search.
    static uint32_t findWindow(const wxString& className, const wxString& title, uint32_t flags);
    static bool isValidWindow(uint32_t windowNumber);

    // The rule of findWindow on one title.
    static bool titleMatches(const wxString& windowTitle, const wxString& title, uint32_t flags);
};
