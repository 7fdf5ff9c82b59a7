#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class FrameBuffer;
class WindowInputDelegate;

// One borderless window of the HUD over another program's window: the cover over a poker
// table, a popup or a tooltip. On X11 it is a top-level window with a 32-bit ARGB visual
// (the default visual when the server has none), override-redirect so that no window
// manager frames, moves or raises it, named "Velvane HUD". It is stacked directly above a
// given window by restacking it above that window's top-level ancestor, and shows a
// finished frame (the back buffer, drawn at the screen's backing scale) whole.
//
// Its clear pixels let the table show through only while a compositing manager runs (an
// owner of the screen's _NET_WM_CM_S selection) and the visual has alpha. Otherwise a
// window that is not opaque gets an X Shape of its drawn pixels (alpha above 0), from
// its creation on (empty until its first frame); the form is looked at again when a
// window is made and once a second in the drawing cycle, and logged when it changes.
//
// Coordinates are top-left screen coordinates in points, as the X server reports window
// bounds; X11 needs no conversion.
//
// Mouse events reach the delegate in window coordinates. The left button's release is
// held back 0.2 s, so that a double click never reports the first click's release: a
// press within that time drops it, and a release while one is held is reported at once
// with a click count of 2. Shift stands for the Command key (flags 1), Control gives 2.
//
// The windows share one connection to the display of their own; its events are read by
// processEvents, which the drawing cycle calls at the start of every frame, so a mouse
// event reaches its window's delegate within one frame. GUI thread only.
class WindowTransparent
{
public:
    WindowTransparent();
    ~WindowTransparent();
    WindowTransparent(const WindowTransparent&) = delete;
    WindowTransparent& operator=(const WindowTransparent&) = delete;

    // Creates and shows the window over the rectangle; false when it cannot be made (no
    // display), which leaves every other operation without effect.
    bool create(WindowInputDelegate* delegate, const wxRect& rect, bool opaque);
    void destroy();
    bool isCreated() const;

    // The X window id, 0 without a window.
    uint32_t getWindowID() const;
    // The backing scale factor of the screen that shows the window (or the first one).
    double getDPI() const;
    // The backing scale factor of the screen that holds the rectangle.
    static double scaleAt(const wxRect& rect);
    wxPoint coverToScreen(const wxPoint& point) const;
    wxPoint screenToCover(const wxPoint& point) const;

    // Maps the window (when unmapped) directly above the window with that id. The
    // window's place in the tree is looked up when it is new, when the window is mapped
    // again, or with `lookUp` (after the window moved: a window manager may have framed
    // it anew).
    void orderAbove(uint32_t windowId, bool lookUp = false);
    void orderOut();
    bool isOrderedIn() const;

    // Keeps the top-left corner.
    void setSize(const wxSize& size);
    // Keeps the size.
    void setPosition(const wxPoint& point);
    void setPosition(const wxRect& rect);
    wxRect getRect() const;

    void setBackBuffer(const wxBitmap& frame);
    // A frame drawn straight into the X server's pixel layout; kept until the next.
    void setBackBuffer(const std::shared_ptr<const FrameBuffer>& frame);
    // The last frame handed over, as a bitmap (tests), and the last pixel frame.
    wxBitmap getBackBuffer() const;
    std::shared_ptr<const FrameBuffer> getFrame() const;

    // One-shot timer calling the delegate's onTimer; a pending one is not stopped here.
    void startTimer(int milliseconds, WindowInputDelegate* delegate);
    void stopTimer();

    // Reads and dispatches every pending event of the HUD windows' connection.
    static void processEvents();

    // The backing scale factor of the screen holding a rectangle; the default asks the
    // toolkit's display of the rectangle's centre. Tests install their own; an empty
    // function restores the default. Returns the one it replaces.
    using ScaleProvider = std::function<double(const wxRect& rect)>;
    static ScaleProvider setScaleProvider(ScaleProvider provider);

    // One window of another program: whether it is on screen (mapped with all its
    // ancestors) and its bounds on the screen; false when it has gone. Two round trips on
    // the HUD windows' connection, so a frame asks no more of the server than it must.
    static bool lookUpWindow(uint32_t windowId, bool& onScreen, wxRect& bounds);

    // The pointer's position on the screen, through the HUD windows' connection.
    static wxPoint getMousePosition();

    struct Native;

private:
    // Puts premultiplied pixels (`stride` apart) on the window, halving or averaging them
    // down to the window's size when drawn at a backing scale.
    void present(const uint32_t* pixels, int width, int height, int stride);

    std::unique_ptr<Native> m_native;
};
