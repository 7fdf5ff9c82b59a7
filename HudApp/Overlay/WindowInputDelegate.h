#pragma once

#include <cstdint>

#include <wx/geometry.h>

// One mouse message of a cover, as the overlay handles it at the next frame.
//   1 moved (also with a button held)     2 left down of a single click
//   3 left up ending a single click       4 left down of a double (or further) click
//   5 right down, or left down with Control
//   6 any other up: right up, the up of a Control-click, the up after a double click
// x and y are cover coordinates (points from the cover's top-left corner); modifiers bit 0
// is the Command key (Shift on this platform), 0 for moves.
struct window_msg_t
{
    int32_t type = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t modifiers = 0;
};

// What the HUD's own windows report to their owners (cover, popup and tooltip windows):
// mouse events in window coordinates (points, top-left origin, doubles) and the expiry of
// the window's one-shot timer. Flags: 2 with Control held, else 1 with the Command key
// (Shift) held, else 0. Every operation does nothing by default.
class WindowInputDelegate
{
public:
    virtual void onMouseMove(const wxPoint2DDouble& point);
    virtual void onMouseLButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount);
    virtual void onMouseLButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount);
    virtual void onMouseRButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount);
    virtual void onMouseRButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount);
    virtual void onTimer();

protected:
    // Owners delete the concrete classes; nobody deletes through the interface.
    ~WindowInputDelegate() = default;
};

inline void WindowInputDelegate::onMouseMove(const wxPoint2DDouble&)
{
}
inline void WindowInputDelegate::onMouseLButtonDown(const wxPoint2DDouble&, unsigned, unsigned)
{
}
inline void WindowInputDelegate::onMouseLButtonUp(const wxPoint2DDouble&, unsigned, unsigned)
{
}
inline void WindowInputDelegate::onMouseRButtonDown(const wxPoint2DDouble&, unsigned, unsigned)
{
}
inline void WindowInputDelegate::onMouseRButtonUp(const wxPoint2DDouble&, unsigned, unsigned)
{
}
inline void WindowInputDelegate::onTimer()
{
}
