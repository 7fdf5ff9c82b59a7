#pragma once

#include <cstdint>

#include <wx/string.h>

// Helpers of the live fast-fold hand grabbers: whether a table window still exists,
// finding a window by its title, the window list written to the log when a table's
// window cannot be found, and the boxes shown when a fast-fold HUD cannot start.
//
// No state; called on the grabbers' threads (the box waits for the GUI thread's answer).
class Grabber
{
public:
    Grabber() = delete;

    enum err_msg_e
    {
        ERR_LAUNCH_FAILED = 1,
        ERR_MISSING_FILE = 2,
        ERR_OUT_OF_DATE = 3,
        ERR_NO_CLIENT = 4,
    };

    static bool isValidWindow(unsigned int windowId);
    static unsigned int findWindow(const wxString& owner, const wxString& title, unsigned int flags);
    // "Current Window List", then one line per window: its owner and quoted title, and
    // the character codes of a title that holds characters above code 255.
    static void logActiveWindows(const wxString& component);
    static void showGrabberErrorMessage(err_msg_e code, const wxString& pokerSite, const wxString& fastFold);

    // The caption and HTML text of a code's box, with the site and the fast-fold name
    // filled in (links not yet replaced); both empty for an unknown code.
    static void grabberErrorMessage(err_msg_e code, const wxString& pokerSite, const wxString& fastFold,
                                    wxString& caption, wxString& text);
    // The log line of one window.
    static wxString windowLogLine(const wxString& owner, const wxString& title);
};
