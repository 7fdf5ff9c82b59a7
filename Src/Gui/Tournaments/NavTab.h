#pragma once

#include <functional>

#include <wx/event.h>

#include "Core/Array.h"

class wxWindow;

// A fixed tab order over windows that sit on different pages of button bars. The Tab key
// moves the focus along `tabOrder`, wrapping at both ends, and brings up a hidden page of a
// button bar before its window takes the focus. Disabled windows are passed over. The
// text part of a choice box counts as the choice box.
class NavTab : public wxEvtHandler
{
public:
    NavTab();

    // Appends the window and routes the navigation keys of its parent here.
    void append(wxWindow* window);

    // The handler of the navigation-key event of each listed window's parent. It always
    // consumes the event, so the toolkit's own navigation never runs for these windows.
    void navEvent(wxNavigationKeyEvent& event);

    // The window that would get the focus from `focus` in that direction, or null.
    wxWindow* targetFrom(wxWindow* focus, bool forward) const;

    // Whether the Tab key is down now; the toolkit's key state unless replaced.
    std::function<bool()> tabDown;
    // The window with the keyboard focus; the toolkit's unless replaced.
    std::function<wxWindow*()> focused;

    Array<wxWindow*> tabOrder;
};
