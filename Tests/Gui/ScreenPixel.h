#pragma once

// What the X server shows on screen, for tests that check what a control painted.

#include <string>

#include <wx/string.h>
#include <wx/window.h>

#include "Support/GuiFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ScreenPixel
{
inline std::string rgb(int r, int g, int b)
{
    return wxString::Format("rgb(%d, %d, %d)", r, g, b).ToStdString();
}

inline std::string rgb(const wxColour& colour)
{
    return rgb(colour.Red(), colour.Green(), colour.Blue());
}

// The colour at a point of the window's client area, as "rgb(r, g, b)", once pending
// paints are done. Read on a connection of its own, so nothing the toolkit caches
// stands between the test and the screen.
inline std::string shownAt(wxWindow* window, const wxPoint& at)
{
    window->Update();
    GuiFixture::pumpEvents(100);
    const wxPoint screen = window->ClientToScreen(at);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "no display";
    XImage* image = XGetImage(display, DefaultRootWindow(display), screen.x, screen.y, 1, 1, AllPlanes, ZPixmap);
    std::string shown = "unreadable";
    if (image)
    {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        auto channel = [pixel](unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1))
            {
                mask >>= 1;
                ++shift;
            }
            return static_cast<int>((pixel >> shift) & mask);
        };
        shown = rgb(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shown;
}
}
