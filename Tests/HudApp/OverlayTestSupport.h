#pragma once

// What the overlay tests share, in the HUD program's own test program and in the one
// that drives the real VelvaneHud4: the table-overlay and item commands as the main
// program writes them, and a poker table played by an X client of the test's own (a
// titled window it moves, resizes, unmaps and destroys), with the looks at the X server
// the tests make: the HUD's windows, the root's stacking order, pixels of the screen, and
// synthesised mouse events.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Hud/Channel/HudCommand.h"

namespace OverlayTest
{
inline HudCommand overlayCommand(uint8_t sub, uint32_t overlay)
{
    HudCommand command(HUD_CMD_WINDOW_UPDATER);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(overlay));
    return command;
}

// Sub-command 0 with 9 parameters, or 10 with the scale.
inline HudCommand createOverlay(uint32_t overlay, uint32_t table, const wxString& profiles = "Default|Other",
                                int referenceWidth = 800, int referenceHeight = 600, uint32_t menuFlags = 0,
                                double scale = 0)
{
    HudCommand command = overlayCommand(0, overlay);
    command.push(static_cast<unsigned int>(table));
    command.push(wxString("Default"));
    command.push(profiles);
    command.push(referenceWidth);
    command.push(referenceHeight);
    command.push(0u);
    command.push(static_cast<unsigned int>(menuFlags));
    if (scale > 0)
        command.push(scale);
    return command;
}

inline HudCommand overlayItem(uint8_t sub, uint32_t overlay, uint32_t item)
{
    HudCommand command = overlayCommand(sub, overlay);
    command.push(static_cast<unsigned int>(item));
    return command;
}

inline HudCommand itemCommand(uint8_t sub, uint32_t id)
{
    HudCommand command(HUD_CMD_ITEM);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(id));
    return command;
}

// A text item (create code 4) drawing its own background in `background`.
inline HudCommand createText(uint32_t id, const wxString& text, uint32_t background = 0xFF0000FFu,
                             const wxString& name = "stat")
{
    HudCommand command = itemCommand(44, id);
    command.push(static_cast<unsigned char>(4));
    command.push(name);
    command.push(text);
    command.push(0xFFFFFFFFu);
    command.push(background);
    command.push(false); // not transparent: the background is drawn
    command.push(10);
    command.push(static_cast<int>(70));
    command.push(static_cast<int>(90));
    command.push(static_cast<int>(400));
    command.push(false);
    command.push(wxString("Geneva"));
    command.push(wxString());
    command.push(true);
    command.push(0u);
    command.push(wxString());
    command.push(true);
    command.push(0u);
    command.push(0);
    command.push(0);
    return command;
}

// A group (create code 10) in the normal layout over its children.
inline HudCommand createGroup(uint32_t id, const std::vector<uint32_t>& children, uint32_t background = 0xFF00FF00u,
                              const wxString& name = "Seat 1", int layout = 1, uint32_t displayFlags = 0)
{
    HudCommand command = itemCommand(44, id);
    command.push(static_cast<unsigned char>(10));
    command.push(1);
    command.push(name);
    command.push(layout);
    command.push(2);
    command.push(1.0);
    command.push(static_cast<unsigned int>(background));
    command.push(wxString());
    command.push(0xFFFFFFFFu);
    command.push(static_cast<unsigned int>(displayFlags));
    command.push(static_cast<int>(children.size()));
    for (const uint32_t child : children)
        command.push(static_cast<unsigned int>(child));
    return command;
}

inline HudCommand setPosition(uint32_t id, double x, double y)
{
    HudCommand command = itemCommand(46, id);
    command.push(x);
    command.push(y);
    return command;
}

inline HudCommand setPlayer(uint32_t id, const wxString& player)
{
    HudCommand command = itemCommand(51, id);
    command.push(player);
    command.push(0u);
    return command;
}

inline HudCommand addPopup(uint32_t id, uint32_t popup)
{
    HudCommand command = itemCommand(48, id);
    command.push(static_cast<unsigned int>(popup));
    return command;
}

// The poker table: a plain X window of the test's own connection, titled, mapped and
// waited for.
class XTable
{
public:
    // The table's own colour, which shows wherever the HUD draws nothing.
    static constexpr uint32_t colour = 0x303030;

    explicit XTable(const wxRect& rect, const char* title = "Table 'Velvane Test' 1/2 - No Limit Hold'em")
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        // The HUD's windows come and go while the test looks at them: an error about a
        // window that has just gone is the look's answer, not the end of the test.
        static const bool installed = (previousHandler() = XSetErrorHandler(&XTable::onError), true);
        (void)installed;
        displays().push_back(m_display);
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                                       static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), 0, 0,
                                       colour);
        XStoreName(m_display, m_window, title);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True; // no window manager under Xvfb; placed exactly
        XChangeWindowAttributes(m_display, m_window, CWOverrideRedirect, &attributes);
        map();
    }
    ~XTable()
    {
        if (!m_display)
            return;
        destroy();
        XCloseDisplay(m_display);
        displays().erase(std::find(displays().begin(), displays().end(), m_display));
    }
    XTable(const XTable&) = delete;
    XTable& operator=(const XTable&) = delete;

    bool ok() const { return m_display && m_window; }
    uint32_t id() const { return static_cast<uint32_t>(m_window); }
    Display* display() const { return m_display; }

    void move(const wxRect& rect)
    {
        XMoveResizeWindow(m_display, m_window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                          static_cast<unsigned>(rect.height));
        XSync(m_display, False);
    }
    void map()
    {
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    void unmap()
    {
        XUnmapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    void destroy()
    {
        if (!m_window)
            return;
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
        m_window = 0;
    }

    // The root's children, bottom to top.
    std::vector<Window> stacking() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        {
            result.assign(children, children + count);
            XFree(children);
        }
        return result;
    }

    // The mapped HUD windows ("Velvane HUD"), bottom to top.
    std::vector<Window> hudWindows() const
    {
        std::vector<Window> found;
        for (const Window window : stacking())
        {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
                continue;
            if (XFetchName(m_display, window, &name) && name)
            {
                if (wxString(name) == "Velvane HUD")
                    found.push_back(window);
                XFree(name);
            }
        }
        return found;
    }

    wxRect geometry(Window window) const
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return wxRect();
        return wxRect(attributes.x, attributes.y, attributes.width, attributes.height);
    }

    // The screen's colour at a root point, as 0xRRGGBB.
    uint32_t pixel(int x, int y) const
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xFFFFFFFFu;
        const uint32_t value = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return value;
    }

    void warpPointer(int x, int y)
    {
        XWarpPointer(m_display, None, DefaultRootWindow(m_display), 0, 0, 0, 0, x, y);
        XSync(m_display, False);
    }

    // A button press or release at a root point, sent to the window there, with the
    // pointer moved onto the point first; `state` carries ShiftMask or ControlMask.
    void button(Window window, int x, int y, unsigned button, bool press, unsigned state = 0, Time time = CurrentTime)
    {
        warpPointer(x, y);
        const wxRect at = geometry(window);
        XEvent event{};
        event.xbutton.type = press ? ButtonPress : ButtonRelease;
        event.xbutton.display = m_display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(m_display);
        event.xbutton.x = x - at.x;
        event.xbutton.y = y - at.y;
        event.xbutton.x_root = x;
        event.xbutton.y_root = y;
        event.xbutton.button = button;
        event.xbutton.state = state;
        event.xbutton.time = time == CurrentTime ? nextTime() : time;
        event.xbutton.same_screen = True;
        XSendEvent(m_display, window, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
        XSync(m_display, False);
    }

    void motion(Window window, int x, int y)
    {
        warpPointer(x, y);
        const wxRect at = geometry(window);
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.display = m_display;
        event.xmotion.window = window;
        event.xmotion.root = DefaultRootWindow(m_display);
        event.xmotion.x = x - at.x;
        event.xmotion.y = y - at.y;
        event.xmotion.x_root = x;
        event.xmotion.y_root = y;
        event.xmotion.time = nextTime();
        event.xmotion.same_screen = True;
        XSendEvent(m_display, window, True, PointerMotionMask, &event);
        XSync(m_display, False);
    }

    // Event times of the test's own clock: far apart unless the caller says otherwise.
    Time nextTime(Time step = 1000)
    {
        m_time += step;
        return m_time;
    }

private:
    static XErrorHandler& previousHandler()
    {
        static XErrorHandler handler = nullptr;
        return handler;
    }
    static std::vector<Display*>& displays()
    {
        static std::vector<Display*> open;
        return open;
    }
    // Errors of the other connections (the toolkit's, the HUD's) go where they went before.
    static int onError(Display* display, XErrorEvent* event)
    {
        if (std::find(displays().begin(), displays().end(), display) != displays().end())
            return 0;
        return previousHandler() ? previousHandler()(display, event) : 0;
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Time m_time = 100000;
};

// Waits until `done` holds, calling `pump` between looks; done(). The default bound is
// generous: on a machine busy with other tests a HUD program can take seconds to answer,
// and a wait that holds returns at once.
inline bool waitFor(const std::function<bool()>& done, const std::function<void()>& pump = nullptr,
                    int timeoutMs = 30000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (pump)
            pump();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
}
