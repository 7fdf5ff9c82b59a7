/*
 * Keeps a list of privately opened displays and one process-wide Xlib error handler, which
 * swallows errors from those displays and passes others to the handler it replaced. One lock
 * guards the list and the handler's setup.
 */
#include "Core/Platform/XOwnDisplay.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::mutex g_lock;
std::vector<Display*> g_own;
XErrorHandler g_previousHandler = nullptr;
bool g_installed = false;

int onXError(Display* display, XErrorEvent* event)
{
    XErrorHandler previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (std::find(g_own.begin(), g_own.end(), display) != g_own.end())
            return 0;
        // Copied out so that the earlier handler runs without the lock held.
        previous = g_previousHandler;
    }
    return previous ? previous(display, event) : 0;
}
}

Display* vnxOpenOwnDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_lock);
    g_own.push_back(display);
    if (!g_installed)
    {
        g_installed = true;
        g_previousHandler = XSetErrorHandler(onXError);
    }
    return display;
}

void vnxCloseOwnDisplay(Display* display)
{
    if (!display)
        return;
    // Still listed while closing, so that late errors delivered by the close are swallowed.
    XCloseDisplay(display);
    std::lock_guard<std::mutex> guard(g_lock);
    g_own.erase(std::remove(g_own.begin(), g_own.end(), display), g_own.end());
}
