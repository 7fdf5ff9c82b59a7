#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// The windows on the screen, as the X server knows them: one window's entry by its id
// (name, visibility, bounds, owner), the ids of the windows the window manager manages,
// the id of one of the program's own windows, bringing the program to the front, and the
// App Nap switch, which this platform does not need.
//
// The window functions keep no state of their own (they share one private connection to
// the display, opened on first use) and may be called from any thread. A window that
// does not exist, or no display at all, gives null, false, an empty title or a zero
// rectangle; no error is ever reported.

// The X window id. X ids fit in 29 bits.
using vnxWindowId = uint32_t;

// One window's entry.
struct vnxWindowDescription
{
    vnxWindowId id = 0;
    // The window's name: _NET_WM_NAME (UTF-8) when set, else WM_NAME, as stored.
    bool hasName = false;
    wxString name;
    // Mapped and all its ancestors mapped.
    bool onScreen = false;
    // Position in root-window (screen) coordinates and size, without the window
    // manager's frame.
    wxRect bounds;
    // The owning process (_NET_WM_PID, 0 when not set) and its class name (the class part
    // of WM_CLASS, empty when not set).
    long ownerPid = 0;
    wxString ownerName;
};

// The window's entry, owned by the caller; null when the window does not exist.
std::unique_ptr<vnxWindowDescription> vnxWindowGetDict(vnxWindowId id);
// Whether the window still exists.
bool vnxWindowIsValid(vnxWindowId id);
// Whether the entry (not null) says the window is on screen.
bool vnxWindowIsVisible(const vnxWindowDescription* description);
// The window's name trimmed of white space at both ends; empty when the window is
// unknown or has no name.
wxString vnxWindowTitle(vnxWindowId id);
// The entry's bounds; all zero for a null entry.
wxRect vnxWindowRect(const vnxWindowDescription* description);

// The ids of the top-level windows: the window manager's client list (_NET_CLIENT_LIST),
// else, without a window manager, the root window's children in stacking order.
std::vector<vnxWindowId> vnxWindowListIds();

// One top-level window of a listing: its size (pixels, without the frame), name (empty
// when it has none) and owner class.
struct vnxWindowTableEntry
{
    vnxWindowId id = 0;
    int width = 0;
    int height = 0;
    wxString name;
    wxString ownerName;
};
// The top-level windows (in vnxWindowListIds's order) whose size `keep` accepts, read in
// one pass under one lock: the name and owner are asked only of the windows kept.
std::vector<vnxWindowTableEntry> vnxWindowListEntries(bool (*keep)(int width, int height));

// The X window id of one of the program's own top-level windows; 0 while it has no
// window on the display yet, or when the toolkit does not run on X11. GUI thread.
vnxWindowId NSWindowGetCGWindowID(const wxWindow* window);

// Brings the program's top window to the front; the window manager decides whether it
// takes the focus from another program, so the flag changes nothing here. GUI thread.
void vnNSApplicationAllowActivate(bool flag);

// Nothing on this platform naps the program; the switch only keeps its state. Disabling
// while disabled changes nothing, also when the reason differs.
void vnxAppNapDisable(const char* reason);
void vnxAppNapEnable();
bool vnxAppNapIsDisabled();
