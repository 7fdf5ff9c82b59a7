/*
 * Keeps a transparent, click-through X11 window over the table's area of the client window.
 * create() makes and maps the window on the program's own connection and starts a timer. Each
 * tick, onTimer() asks the controller for the title, client window and area, and place() then
 * moves, maps or unmaps, and restacks the cover. An m_window of 0 means there is no cover, and
 * m_mapped holds the last map state so that map requests go out only on a change. destroy() undoes
 * it all and also runs from the destructor.
 */
#include "Gui/Sites/Winamax/WinamaxTableApiCoverX11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "Core/Log.h"
#include "Core/Platform/WindowList.h"
#include "Core/Platform/XOwnDisplay.h"

namespace
{
const char* const kComponent = "WinamaxTableApiCover";

// The connection of every cover; opened on the first cover, kept for the run. GUI thread.
Display* coverDisplay()
{
    // The static is set on the first call only, so a null result also stays for the run, and
    // callers have to test for it.
    static Display* display = vnxOpenOwnDisplay();
    return display;
}

// The child of the root that holds the window (the window itself without a frame).
Window topLevelOf(Display* display, Window window)
{
    Window current = window;
    // A window manager may put the client inside nested frames, so the walk climbs until the
    // parent is the root, for at most 32 steps. A failed query gives 0, which place() takes as no
    // sibling.
    for (int depth = 0; depth < 32 && current != 0; ++depth)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
    return current;
}

WinamaxTableApiCover* makeCover(std::shared_ptr<WinamaxTableApiCoverController> controller)
{
    return new WinamaxTableApiCoverX11(std::move(controller));
}
}

void WinamaxTableApiCoverX11::install()
{
    WinamaxTableApiCover::setFactory(&makeCover);
}

WinamaxTableApiCoverX11::WinamaxTableApiCoverX11(std::shared_ptr<WinamaxTableApiCoverController> controller)
    : WinamaxTableApiCover(std::move(controller))
{
}

WinamaxTableApiCoverX11::~WinamaxTableApiCoverX11()
{
    destroy();
}

void WinamaxTableApiCoverX11::setTitle(const wxString& title)
{
    Display* display = coverDisplay();
    if (!display || m_window == 0)
        return;
    // Format 8 counts bytes, so the length is that of the UTF-8 text, not its number of
    // characters.
    const std::string bytes = title.utf8_string();
    XChangeProperty(display, m_window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    XChangeProperty(display, m_window, XA_WM_NAME, XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    XFlush(display);
}

void WinamaxTableApiCoverX11::create()
{
    Display* display = coverDisplay();
    if (!display)
        return;
    const WinamaxTableApiCoverController::CoverCreateInfo info = controller()->getCreateInfo();
    // These values stand when the client window is not found; a later tick that finds it sets the
    // real place.
    int left = 0, top = 0, width = 16, height = 16;
    if (auto entry = vnxWindowGetDict(info.windowId))
    {
        const wxRect bounds = vnxWindowRect(entry.get());
        coverRect(bounds.x, bounds.y, info.x, info.y, info.width, info.height, left, top, width, height);
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XVisualInfo visual{};
    const bool argb = XMatchVisualInfo(display, screen, 32, TrueColor, &visual) != 0;
    // A window whose depth differs from its parent's needs its own border pixel and colormap, or
    // XCreateWindow fails with BadMatch. In the debug colour 0x33 is 51, and 51 / 255 is 0.2, so
    // full red and blue are scaled to 0x33 too.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.border_pixel = 0;
    // Premultiplied ARGB: magenta at alpha 0.2 for the debug setting, nothing otherwise.
    attributes.background_pixel = info.debug ? 0x33330033UL : 0;
    unsigned long mask = CWOverrideRedirect | CWBorderPixel | CWBackPixel;
    if (argb)
    {
        attributes.colormap = XCreateColormap(display, root, visual.visual, AllocNone);
        mask |= CWColormap;
    }
    m_window = XCreateWindow(display, root, left, top, static_cast<unsigned>(std::max(width, 1)),
                             static_cast<unsigned>(std::max(height, 1)), 0, argb ? 32 : CopyFromParent, InputOutput,
                             argb ? visual.visual : CopyFromParent, mask, &attributes);
    if (m_window == 0)
        return;
    // Clicks pass through: an input shape of no rectangle.
    XShapeCombineRectangles(display, m_window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    m_title = info.title;
    setTitle(m_title);
    // Mapped after the input shape is set, so the cover does not catch clicks even for a moment.
    XMapRaised(display, m_window);
    m_mapped = true;
    XFlush(display);
    m_timer = std::make_unique<Ticker>(this);
    m_timer->Start(TICK_MS);
    logMessage(kComponent, wxString::Format("[%08X]: create(): %s", static_cast<unsigned>(m_window), m_title));
}

void WinamaxTableApiCoverX11::place(uint32_t clientWindow, int x, int y, int width, int height, bool show)
{
    Display* display = coverDisplay();
    // X refuses a width or height of 0, hence the minimum of 1. Moving before mapping keeps the
    // cover from appearing at its old place.
    XMoveResizeWindow(display, m_window, x, y, static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
    if (!show)
    {
        if (m_mapped)
            XUnmapWindow(display, m_window);
        m_mapped = false;
        return;
    }
    if (!m_mapped)
        XMapWindow(display, m_window);
    m_mapped = true;
    // Stacking needs a sibling, a child of the root like the cover, so the client's frame is used.
    // It is repeated on each visible tick because the window manager does not stack
    // override-redirect windows along with the client.
    const Window sibling = topLevelOf(display, clientWindow);
    if (sibling != 0)
    {
        XWindowChanges changes{};
        changes.sibling = sibling;
        changes.stack_mode = Above;
        XConfigureWindow(display, m_window, CWSibling | CWStackMode, &changes);
    }
}

void WinamaxTableApiCoverX11::onTimer()
{
    Display* display = coverDisplay();
    if (!display || m_window == 0)
        return;
    const WinamaxTableApiCoverController::CoverUpdateInfo info = controller()->getUpdateInfo();
    if (info.title != m_title)
    {
        m_title = info.title;
        setTitle(m_title);
    }
    auto entry = vnxWindowGetDict(info.windowId);
    if (!entry)
    {
        // The cover is only hidden here; the timer runs on, so it comes back once the client
        // window is found again.
        if (m_mapped)
            XUnmapWindow(display, m_window);
        m_mapped = false;
        XFlush(display);
        return;
    }
    const wxRect bounds = vnxWindowRect(entry.get());
    int left = 0, top = 0, width = 0, height = 0;
    coverRect(bounds.x, bounds.y, info.x, info.y, info.width, info.height, left, top, width, height);
    place(info.windowId, left, top, width, height, info.visible && vnxWindowIsVisible(entry.get()));
    XFlush(display);
}

void WinamaxTableApiCoverX11::destroy()
{
    logMessage(kComponent, wxString::Format("[%08X]: destroy()", static_cast<unsigned>(m_window)));
    if (m_timer)
    {
        // The timer holds a plain pointer to this cover, so it has to end first. A repeated
        // destroy() finds no timer and no window and only logs.
        m_timer->Stop();
        m_timer.reset();
    }
    if (m_window != 0)
    {
        if (Display* display = coverDisplay())
        {
            XDestroyWindow(display, m_window);
            XFlush(display);
        }
        m_window = 0;
        m_mapped = false;
    }
}
