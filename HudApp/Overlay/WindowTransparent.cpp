/*
 * Puts the HUD's frames on screen in borderless X windows and turns X events into calls on the
 * owner's delegate. All windows share one private display connection, opened on first use, and a
 * map from X window id to native object through which processEvents hands out events; it has to be
 * called regularly, or clicks and repaints wait. A frame passes from setBackBuffer to present,
 * which brings it to window size, then shape cuts the window to its drawn pixels where needed and
 * put sends it. The last pixels are kept, so an exposed window repaints without its owner.
 */
#include "HudApp/Overlay/WindowTransparent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include <wx/display.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "Core/Log.h"
#include "Core/Platform/XOwnDisplay.h"
#include "HudApp/Overlay/FrameBuffer.h"
#include "HudApp/Overlay/WindowInputDelegate.h"

namespace
{
// A second press within this time and distance of the first makes a double click, as the
// toolkit's defaults have it.
constexpr Time doubleClickMs = 400;
// Measured on each axis separately, so a second press 4 right and 4 down of the first still
// counts.
constexpr int doubleClickDistance = 4;
// How long a left release is kept before the owner hears of it; a left press in that time drops
// it.
constexpr int releaseHoldMs = 200;
const char* const kWindowName = "Velvane HUD";
const char* const kComponent = "WindowTransparent";
// How often the drawing cycle asks whether a compositing manager came or went.
constexpr std::chrono::seconds formCheckInterval(1);

// How a HUD window lets its table show where it draws nothing. The ARGB visual's clear
// pixels are clear only to a compositing manager; without one the X server shows them as
// they are stored, black, and the window is given the shape of its drawn pixels instead.
enum class Form
{
    // The starting value, which formNow never returns, so the first updateForm always logs and
    // stores a form.
    unknown,
    composited,
    shaped,
    covering, // neither: the window hides its table
};

// What every window needs to know about the shared connection. The visual, depth and colormap are
// chosen once and used for each window created, while the form may change during the run.
struct Connection
{
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    bool argb = false;
    bool shapeExtension = false;
    Atom compositorSelection = None; // held by the screen's compositing manager
    Form form = Form::unknown;
    std::chrono::steady_clock::time_point formChecked;
};

// Set before the attempt to open, so a display that could not be opened is not tried again on
// every call.
bool g_opened = false;
Connection g_connection;
// The natives belong to their WindowTransparent. An entry is removed before its X window is
// destroyed, so late events for the id find nobody.
std::map<Window, WindowTransparent::Native*> g_windows;

void updateForm(Connection& c);

// A restack above a window that has just gone fails on this connection without ending the
// process; the next frame notices the window's end by itself.
Connection* connection()
{
    if (!g_opened)
    {
        g_opened = true;
        Display* display = vnxOpenOwnDisplay();
        if (!display)
            return nullptr;
        g_connection.display = display;
        XVisualInfo info;
        if (XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &info))
        {
            g_connection.visual = info.visual;
            g_connection.depth = 32;
            g_connection.argb = true;
        }
        else
        {
            g_connection.visual = DefaultVisual(display, DefaultScreen(display));
            g_connection.depth = DefaultDepth(display, DefaultScreen(display));
        }
        // X demands a colormap of the same visual as the window, and the 32 bit visual is usually
        // not the root's, so the default colormap would not do.
        g_connection.colormap =
            XCreateColormap(display, DefaultRootWindow(display), g_connection.visual, AllocNone);
        int eventBase = 0, errorBase = 0;
        g_connection.shapeExtension = XShapeQueryExtension(display, &eventBase, &errorBase);
        char selection[32];
        // By convention a compositing manager owns a selection named after the screen it serves,
        // _NET_WM_CM_S0 for screen 0.
        std::snprintf(selection, sizeof selection, "_NET_WM_CM_S%d", DefaultScreen(display));
        g_connection.compositorSelection = XInternAtom(display, selection, False);
        updateForm(g_connection);
    }
    return g_connection.display ? &g_connection : nullptr;
}

Form formNow(const Connection& c)
{
    // The owner is asked for each time, as it changes when a compositing manager starts or ends.
    // Its presence alone is not enough: without the ARGB visual there is no alpha for it to use.
    const bool compositor =
        c.compositorSelection != None && XGetSelectionOwner(c.display, c.compositorSelection) != None;
    if (compositor && c.argb)
        return Form::composited;
    return c.shapeExtension ? Form::shaped : Form::covering;
}

// Guards the provider slot below, which is both replaced and copied.
std::mutex g_scaleLock;
WindowTransparent::ScaleProvider& scaleProvider()
{
    static WindowTransparent::ScaleProvider provider;
    return provider;
}

// The display under the rectangle's centre decides, so a window across two displays takes the
// scale of the one holding its middle. A centre on no display uses the first one.
double systemScale(const wxRect& rect)
{
    if (wxDisplay::GetCount() == 0)
        return 1.0;
    const int index = wxDisplay::GetFromPoint(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    const double factor = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetScaleFactor();
    return factor > 0 ? factor : 1.0;
}

// The window's ancestor that is a child of the root: under a window manager the frame
// that holds the client window, which is what the HUD window is a sibling of.
Window topLevelOf(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    // The limit ends the walk even if the tree keeps changing under it. A window that is gone, or
    // an id of 0, gives 0, which orderAbove takes as no sibling.
    for (int depth = 0; depth < 64 && window; ++depth)
    {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
    return 0;
}

// The frame's pixels as the ARGB visual holds them: premultiplied, alpha in the top byte.
// Most pixels of a HUD frame are either clear or opaque, which need no arithmetic.
bool readPremultiplied(const wxBitmap& frame, bool alpha, std::vector<uint32_t>& out)
{
    const size_t width = static_cast<size_t>(frame.GetWidth());
    out.resize(width * static_cast<size_t>(frame.GetHeight()));
    if (frame.HasAlpha())
    {
        // Raw pixel access needs a non-const bitmap, hence the copied handle.
        wxBitmap source = frame;
        wxAlphaPixelData data(source);
        if (!data)
            return false;
        wxAlphaPixelData::Iterator row(data);
        for (int y = 0; y < frame.GetHeight(); ++y)
        {
            wxAlphaPixelData::Iterator p = row;
            uint32_t* target = out.data() + static_cast<size_t>(y) * width;
            for (size_t x = 0; x < width; ++x, ++p)
            {
                const uint32_t k = alpha ? p.Alpha() : 255;
                if (k == 0)
                    target[x] = 0;
                else if (k == 255)
                    target[x] = 0xFF000000u | (uint32_t(p.Red()) << 16) | (uint32_t(p.Green()) << 8) | p.Blue();
                else
                    target[x] = (k << 24) | ((p.Red() * k + 127) / 255 << 16) | ((p.Green() * k + 127) / 255 << 8) |
                                ((p.Blue() * k + 127) / 255);
            }
            // Advances by the bitmap's own row length, which may include padding, while the output
            // rows are packed without any.
            row.OffsetY(data, 1);
        }
        return true;
    }
    wxBitmap source = frame;
    wxNativePixelData data(source);
    if (!data)
        return false;
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        wxNativePixelData::Iterator p = row;
        uint32_t* target = out.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x, ++p)
            target[x] = 0xFF000000u | (uint32_t(p.Red()) << 16) | (uint32_t(p.Green()) << 8) | p.Blue();
        row.OffsetY(data, 1);
    }
    return true;
}

// Averages blocks of the drawn pixels down to the window's size (premultiplied colours
// average without fringes).
bool downsample(const uint32_t* from, int fromStride, const wxSize& drawn, const wxSize& size,
                std::vector<uint32_t>& out)
{
    if (size.x <= 0 || size.y <= 0 || drawn.x <= 0 || drawn.y <= 0)
        return false;
    out.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    if (drawn.x == 2 * size.x && drawn.y == 2 * size.y)
    {
        // The common backing scale of 2: each point is the mean of 2 by 2 pixels, two
        // channels at a time.
        const size_t stride = static_cast<size_t>(fromStride);
        for (int y = 0; y < size.y; ++y)
        {
            const uint32_t* a = from + static_cast<size_t>(2 * y) * stride;
            const uint32_t* b = a + stride;
            uint32_t* target = out.data() + static_cast<size_t>(y) * static_cast<size_t>(size.x);
            for (int x = 0; x < size.x; ++x, a += 2, b += 2)
            {
                // Each channel sits in its own 16 bit lane: even holds red and blue, odd holds
                // alpha and green. A sum of four is at most 1020, so lanes never run into each
                // other. Values 10, 20, 30 and 41 add up to 101 and give 25 after the shift; the
                // mask then removes bits that came down from the lane above.
                const uint64_t p[4] = {a[0], a[1], b[0], b[1]};
                uint64_t even = 0, odd = 0;
                for (const uint64_t v : p)
                {
                    even += v & 0x00FF00FFu;
                    odd += (v >> 8) & 0x00FF00FFu;
                }
                target[x] = static_cast<uint32_t>(((even >> 2) & 0x00FF00FFu) | (((odd >> 2) & 0x00FF00FFu) << 8));
            }
        }
        return true;
    }
    for (int y = 0; y < size.y; ++y)
    {
        // Block edges are rounded down, so neighbours share an edge and leave no gap. From 150 to
        // 100 pixels the first blocks are 0 to 1, 1 to 3 and 3 to 4, with the end excluded. The
        // product is taken in 64 bits, so large sizes cannot overflow it.
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * drawn.y / size.y);
        // A block has at least one row even when the frame is smaller than the window; source
        // pixels are then repeated.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * drawn.y / size.y));
        for (int x = 0; x < size.x; ++x)
        {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * drawn.x / size.x);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * drawn.x / size.x));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1 && sy < drawn.y; ++sy)
            {
                const uint32_t* line = from + static_cast<size_t>(sy) * static_cast<size_t>(fromStride);
                for (int sx = x0; sx < x1 && sx < drawn.x; ++sx)
                {
                    const uint32_t v = line[sx];
                    sum[0] += v >> 24;
                    sum[1] += (v >> 16) & 0xFF;
                    sum[2] += (v >> 8) & 0xFF;
                    sum[3] += v & 0xFF;
                }
            }
            // Never 0: the block starts inside the frame and covers at least one pixel in each
            // direction.
            const uint32_t n = static_cast<uint32_t>((std::min(y1, drawn.y) - y0) * (std::min(x1, drawn.x) - x0));
            out[static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)] =
                (sum[0] / n << 24) | (sum[1] / n << 16) | (sum[2] / n << 8) | (sum[3] / n);
        }
    }
    return true;
}

// Control wins when both keys are held, so the result is 0, 1 or 2 and never 3.
unsigned flagsOf(unsigned state)
{
    if (state & ControlMask)
        return 2;
    return (state & ShiftMask) ? 1 : 0;
}
}

// The native side: the X window, its frame, and the timers of the held-back release and
// of the owner's one-shot timer.
struct WindowTransparent::Native : public wxEvtHandler
{
    Window window = 0;
    GC gc = nullptr;
    // The last rectangle asked for, in root coordinates and at least 1 by 1. Coordinate
    // conversions and the scale use this copy and save a question to the server.
    wxRect rect;
    bool mapped = false;
    bool opaque = false;
    // Not owned. destroy clears it, because this object can outlive the window's owner.
    WindowInputDelegate* delegate = nullptr;
    WindowInputDelegate* timerDelegate = nullptr;
    wxBitmap backBuffer;
    // At most one of this and backBuffer holds a frame, depending on which setBackBuffer ran last.
    std::shared_ptr<const FrameBuffer> frame;
    // The frame as last sent, premultiplied and packed at pixelWidth by pixelHeight; put sends it
    // again on exposure.
    std::vector<uint32_t> pixels;
    // Holds a bitmap frame at its full drawn size before it is brought to the window's size.
    std::vector<uint32_t> scratch;
    int pixelWidth = 0;
    int pixelHeight = 0;

    wxTimer releaseTimer;
    wxTimer ownerTimer;
    bool releaseHeld = false;
    wxPoint2DDouble heldPoint;
    unsigned heldFlags = 0;

    // The top-level ancestor of the window this one is kept above, looked up again only
    // when asked to: the lookup walks the tree with a round trip per level.
    uint32_t aboveId = 0;
    Window aboveSibling = 0;

    Time lastPressTime = 0;
    wxPoint lastPressPoint;
    unsigned clickCount = 0;

    // While the window is shaped: the drawn pixels of the shape it was given, a bit each
    // (rows of whole bytes, lowest bit first), so that an unchanged frame sends none.
    bool shaped = false;
    std::vector<uint8_t> mask;
    std::vector<uint8_t> nextMask;
    wxSize maskSize;

    Native()
        : releaseTimer(this), ownerTimer(this)
    {
        // Both timers send the same event type to this object; the id tells them apart.
        Bind(wxEVT_TIMER, &Native::onReleaseTimer, this, releaseTimer.GetId());
        Bind(wxEVT_TIMER, &Native::onOwnerTimer, this, ownerTimer.GetId());
    }

    void onReleaseTimer(wxTimerEvent&)
    {
        if (!releaseHeld)
            return;
        // Cleared before the call, as the owner may close this window from within it.
        releaseHeld = false;
        if (delegate)
            delegate->onMouseLButtonUp(heldPoint, heldFlags, 1);
    }

    void onOwnerTimer(wxTimerEvent&)
    {
        WindowInputDelegate* target = timerDelegate;
        // Taken out first so that the owner can start the timer again from onTimer, as the popup
        // does while its wait is not over. Clearing it after the call would wipe out that new
        // request.
        timerDelegate = nullptr;
        if (target)
            target->onTimer();
    }

    // Gives the window the shape of its drawn pixels when the form asks for one, or takes
    // the shape away. Without a frame yet the shape is empty, so that a new window shows
    // nothing rather than a black box.
    void shape()
    {
        Connection* c = &g_connection;
        if (!c->display || !window)
            return;
        // Opaque windows are never shaped, not even without a compositing manager, since every
        // pixel of them is meant to be seen.
        if (c->form != Form::shaped || opaque)
        {
            if (shaped)
                XShapeCombineMask(c->display, window, ShapeBounding, 0, 0, None, ShapeSet);
            shaped = false;
            mask.clear();
            return;
        }
        if (pixels.empty())
        {
            // A bounding shape of no rectangles leaves nothing of the window visible.
            if (!shaped)
                XShapeCombineRectangles(c->display, window, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
            shaped = true;
            mask.clear();
            maskSize = wxSize();
            return;
        }
        // Rounds up to whole bytes: a row of 10 pixels takes 2. This is the layout
        // XCreateBitmapFromData reads.
        const size_t rowBytes = (static_cast<size_t>(pixelWidth) + 7) / 8;
        nextMask.assign(rowBytes * static_cast<size_t>(pixelHeight), 0);
        const uint32_t* from = pixels.data();
        for (int y = 0; y < pixelHeight; ++y)
        {
            uint8_t* row = nextMask.data() + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < pixelWidth; ++x, ++from)
            {
                // Any alpha above 0 counts as drawn. Pixel 10 is bit 2 of byte 1.
                if (*from >> 24)
                    row[x >> 3] |= static_cast<uint8_t>(1u << (x & 7));
            }
        }
        const wxSize size(pixelWidth, pixelHeight);
        // Creating a pixmap and reshaping on every frame would be wasted when only colours
        // changed, so equal masks end here.
        if (shaped && size == maskSize && nextMask == mask)
            return;
        const Pixmap bitmap =
            XCreateBitmapFromData(c->display, window, reinterpret_cast<const char*>(nextMask.data()),
                                  static_cast<unsigned>(pixelWidth), static_cast<unsigned>(pixelHeight));
        if (!bitmap)
            return;
        XShapeCombineMask(c->display, window, ShapeBounding, 0, 0, bitmap, ShapeSet);
        XFreePixmap(c->display, bitmap);
        // Swapping keeps the memory of both buffers for the next frame.
        mask.swap(nextMask);
        maskSize = size;
        shaped = true;
    }

    // Sends the whole kept frame to the window. Does nothing until a first frame has arrived.
    void put()
    {
        Connection* c = connection();
        if (!c || !window || pixels.empty())
            return;
        XImage* image = XCreateImage(c->display, c->visual, static_cast<unsigned>(c->depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(pixelWidth),
                                     static_cast<unsigned>(pixelHeight), 32, 0);
        if (!image)
            return;
        XPutImage(c->display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(pixelWidth),
                  static_cast<unsigned>(pixelHeight));
        // XDestroyImage frees the data it finds, but these pixels belong to the vector, so they
        // are detached first.
        image->data = nullptr;
        XDestroyImage(image);
        XFlush(c->display);
    }

    void handle(const XEvent& event)
    {
        switch (event.type)
        {
        case Expose:
            // Exposures come in series that count down to 0. As put repaints everything, once at
            // the last of them is enough.
            if (event.xexpose.count == 0)
                put();
            break;
        case MotionNotify:
            if (delegate)
                delegate->onMouseMove(wxPoint2DDouble(event.xmotion.x, event.xmotion.y));
            break;
        case ButtonPress:
            press(event.xbutton);
            break;
        case ButtonRelease:
            release(event.xbutton);
            break;
        default:
            break;
        }
    }

    void press(const XButtonEvent& e)
    {
        const wxPoint2DDouble point(e.x, e.y);
        const unsigned flags = flagsOf(e.state);
        if (e.button == Button1)
        {
            const wxPoint at(e.x, e.y);
            const bool near = std::abs(at.x - lastPressPoint.x) <= doubleClickDistance &&
                              std::abs(at.y - lastPressPoint.y) <= doubleClickDistance;
            // Presses at 1000 and 1300 ms, 3 pixels apart, count 1 and 2, and a third soon after
            // counts 3. Each press is compared with the one before it, not with the first. The
            // count of 0 before any press keeps the initial time and point from matching.
            clickCount = clickCount > 0 && near && e.time - lastPressTime <= doubleClickMs ? clickCount + 1 : 1;
            lastPressTime = e.time;
            lastPressPoint = at;
            if (releaseHeld)
            {
                releaseTimer.Stop();
                releaseHeld = false;
            }
            if (delegate)
                delegate->onMouseLButtonDown(point, flags, clickCount);
        }
        else if (e.button == Button3 && delegate)
            delegate->onMouseRButtonDown(point, flags, 1);
    }

    void release(const XButtonEvent& e)
    {
        const wxPoint2DDouble point(e.x, e.y);
        const unsigned flags = flagsOf(e.state);
        if (e.button == Button1)
        {
            if (releaseHeld)
            {
                releaseTimer.Stop();
                releaseHeld = false;
                if (delegate)
                    delegate->onMouseLButtonUp(point, flags, 2);
                return;
            }
            // The release is not passed on yet. Its point and flags are stored, and onReleaseTimer
            // reports them if no press comes first.
            releaseHeld = true;
            heldPoint = point;
            heldFlags = flags;
            releaseTimer.StartOnce(releaseHoldMs);
        }
        else if (e.button == Button3 && delegate)
            delegate->onMouseRButtonUp(point, flags, 1);
    }
};

namespace
{
// Decides the form (again), logs it when it is new and reshapes the windows that exist.
void updateForm(Connection& c)
{
    // Noted even when nothing changed, which starts the next check interval.
    c.formChecked = std::chrono::steady_clock::now();
    const Form form = formNow(c);
    if (form == c.form)
        return;
    // Stored before the loop below, because shape reads the form from the connection.
    c.form = form;
    switch (form)
    {
    case Form::composited:
        logMessage(kComponent, "Compositing manager running: overlays are drawn with per-pixel transparency");
        break;
    case Form::shaped:
        logMessage(kComponent, "No compositing manager: overlays are shaped to their drawn items (X Shape)");
        break;
    default:
        logMessage(kComponent, "No compositing manager and no X Shape extension: overlays hide their tables");
        break;
    }
    for (const auto& each : g_windows)
        each.second->shape();
    XFlush(c.display);
}
}

WindowTransparent::WindowTransparent() = default;

WindowTransparent::~WindowTransparent()
{
    destroy();
}

// Replaces any window this object already had. On failure it returns false and the object has no
// window. The delegate is not owned and must stay valid until destroy.
bool WindowTransparent::create(WindowInputDelegate* delegate, const wxRect& rect, bool opaque)
{
    destroy();
    Connection* c = connection();
    if (!c)
        return false;
    auto native = std::make_unique<Native>();
    native->delegate = delegate;
    native->opaque = opaque;
    // X rejects windows without width or height, so an empty rectangle, such as the popup's first,
    // becomes 1 by 1.
    native->rect = wxRect(rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1));
    XSetWindowAttributes attributes{};
    attributes.colormap = c->colormap;
    // Must be given although the border is 0 wide: for a window whose depth differs from its
    // parent's, X would otherwise fail to take the border from the parent.
    attributes.border_pixel = 0;
    // On the ARGB visual 0 is fully clear, so a composited window shows nothing before its first
    // frame.
    attributes.background_pixel = 0;
    // Keeps the window manager from framing, placing or stacking the window; orderAbove does the
    // stacking.
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    native->window = XCreateWindow(c->display, DefaultRootWindow(c->display), native->rect.x, native->rect.y,
                                   static_cast<unsigned>(native->rect.width), static_cast<unsigned>(native->rect.height),
                                   0, c->depth, InputOutput, c->visual,
                                   CWColormap | CWBorderPixel | CWBackPixel | CWOverrideRedirect | CWEventMask,
                                   &attributes);
    if (!native->window)
        return false;
    XStoreName(c->display, native->window, kWindowName);
    native->gc = XCreateGC(c->display, native->window, 0, nullptr);
    // A compositing manager may have come or gone since the last window.
    updateForm(*c);
    // The new window is not in g_windows yet, so updateForm cannot have shaped it. Done before
    // mapping, so that it never appears unshaped.
    native->shape();
    XMapRaised(c->display, native->window);
    XFlush(c->display);
    native->mapped = true;
    g_windows[native->window] = native.get();
    m_native = std::move(native);
    return true;
}

// Stops both timers and forgets the window before destroying it, so neither a timer nor a queued
// event can reach the owner afterwards. Without a window it does nothing.
void WindowTransparent::destroy()
{
    if (!m_native)
        return;
    stopTimer();
    m_native->releaseTimer.Stop();
    Connection* c = connection();
    if (c && m_native->window)
    {
        g_windows.erase(m_native->window);
        if (m_native->gc)
            XFreeGC(c->display, m_native->gc);
        XDestroyWindow(c->display, m_native->window);
        XFlush(c->display);
    }
    m_native->delegate = nullptr;
    m_native->timerDelegate = nullptr;
    m_native->releaseHeld = false;
    // A window is often closed from its own event (a click the popup does not take): the
    // handler object goes once that event is done.
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(m_native.release());
    else
        m_native.reset();
}

bool WindowTransparent::isCreated() const
{
    return m_native != nullptr;
}

// X ids fit in 32 bits; 0 stands for no window.
uint32_t WindowTransparent::getWindowID() const
{
    return m_native ? static_cast<uint32_t>(m_native->window) : 0;
}

// Returns the provider that was set before, so a caller can put it back. An empty one brings back
// the system's scale.
WindowTransparent::ScaleProvider WindowTransparent::setScaleProvider(ScaleProvider provider)
{
    std::lock_guard<std::mutex> guard(g_scaleLock);
    std::swap(provider, scaleProvider());
    return provider;
}

// A factor of pixels per point, such as 1.0 or 2.0, not dots per inch.
double WindowTransparent::getDPI() const
{
    return scaleAt(m_native ? m_native->rect : wxRect());
}

double WindowTransparent::scaleAt(const wxRect& rect)
{
    ScaleProvider provider;
    {
        std::lock_guard<std::mutex> guard(g_scaleLock);
        // Copied under the lock and called outside it, so a provider that sets another one does
        // not block itself.
        provider = scaleProvider();
    }
    return provider ? provider(rect) : systemScale(rect);
}

wxPoint WindowTransparent::coverToScreen(const wxPoint& point) const
{
    return m_native ? point + m_native->rect.GetTopLeft() : wxPoint(0, 0);
}

// With the window at (450, 280), the screen point (500, 300) becomes (50, 20). Without a window
// the result is (0, 0), not the point passed in.
wxPoint WindowTransparent::screenToCover(const wxPoint& point) const
{
    return m_native ? point - m_native->rect.GetTopLeft() : wxPoint(0, 0);
}

// Also shows a window again that orderOut has hidden. Pass lookUp when the other window may have
// got a new frame under the same id; otherwise the ancestor found earlier is used.
void WindowTransparent::orderAbove(uint32_t windowId, bool lookUp)
{
    Connection* c = connection();
    if (!m_native || !c)
        return;
    if (!m_native->mapped)
    {
        XMapWindow(c->display, m_native->window);
        m_native->mapped = true;
        // The cached ancestor may be out of date after a time off screen.
        lookUp = true;
    }
    if (lookUp || windowId != m_native->aboveId)
    {
        m_native->aboveId = windowId;
        m_native->aboveSibling = topLevelOf(c->display, windowId);
    }
    const Window sibling = m_native->aboveSibling;
    // Without a usable sibling the window keeps its place in the stack; a window cannot be its own
    // sibling.
    if (sibling && sibling != m_native->window)
    {
        XWindowChanges changes{};
        changes.sibling = sibling;
        changes.stack_mode = Above;
        XConfigureWindow(c->display, m_native->window, CWSibling | CWStackMode, &changes);
    }
    XFlush(c->display);
}

// Only unmaps: the X window, its rectangle and its last pixels stay, and the exposure after the
// next mapping repaints them.
void WindowTransparent::orderOut()
{
    Connection* c = connection();
    if (!m_native || !c || !m_native->mapped)
        return;
    XUnmapWindow(c->display, m_native->window);
    XFlush(c->display);
    m_native->mapped = false;
}

bool WindowTransparent::isOrderedIn() const
{
    return m_native && m_native->mapped;
}

void WindowTransparent::setSize(const wxSize& size)
{
    if (!m_native)
        return;
    setPosition(wxRect(m_native->rect.GetTopLeft(), size));
}

void WindowTransparent::setPosition(const wxPoint& point)
{
    if (!m_native)
        return;
    setPosition(wxRect(point, m_native->rect.GetSize()));
}

void WindowTransparent::setPosition(const wxRect& rect)
{
    Connection* c = connection();
    if (!m_native || !c)
        return;
    const wxRect target(rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1));
    // Compared after the clamp to 1 by 1, so setting an unchanged rectangle repeatedly sends
    // nothing to the server.
    if (target == m_native->rect)
        return;
    m_native->rect = target;
    XMoveResizeWindow(c->display, m_native->window, target.x, target.y, static_cast<unsigned>(target.width),
                      static_cast<unsigned>(target.height));
    XFlush(c->display);
}

wxRect WindowTransparent::getRect() const
{
    return m_native ? m_native->rect : wxRect();
}

void WindowTransparent::setBackBuffer(const wxBitmap& frame)
{
    if (!m_native)
        return;
    m_native->backBuffer = frame;
    m_native->frame.reset();
    // An invalid bitmap is still remembered, but the window goes on showing its previous pixels.
    if (!frame.IsOk())
        return;
    // A shaped window keeps the alpha too: it tells the drawn pixels from the clear ones.
    const bool alpha =
        frame.HasAlpha() && !m_native->opaque && (g_connection.argb || g_connection.form == Form::shaped);
    // Both buffers keep their memory from frame to frame: a frame is megabytes, and fresh
    // pages cost more than the copy.
    std::vector<uint32_t>& full = m_native->scratch;
    if (!readPremultiplied(frame, alpha, full))
        return;
    present(full.data(), frame.GetWidth(), frame.GetHeight(), frame.GetWidth());
}

// Takes a share in the buffer instead of a copy and drops any earlier bitmap. A null frame leaves
// the pixels on screen alone.
void WindowTransparent::setBackBuffer(const std::shared_ptr<const FrameBuffer>& frame)
{
    if (!m_native)
        return;
    m_native->backBuffer = wxBitmap();
    m_native->frame = frame;
    if (frame && frame->pixels())
        present(frame->pixels(), frame->width(), frame->height(), frame->stride());
}

void WindowTransparent::present(const uint32_t* pixels, int width, int height, int stride)
{
    // The frame is drawn at the screen's backing scale; the X window counts in points.
    const wxSize size = m_native->rect.GetSize();
    // At equal sizes the rows are only copied, one by one, because the source may be padded while
    // put expects packed rows.
    if (wxSize(width, height) == size)
    {
        m_native->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride), width,
                        m_native->pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    else if (!downsample(pixels, stride, wxSize(width, height), size, m_native->pixels))
        return;
    m_native->pixelWidth = size.x;
    m_native->pixelHeight = size.y;
    // The shape goes first, since X discards drawing outside it and newly covered pixels would be
    // lost. The flush in put sends both together.
    m_native->shape();
    m_native->put();
}

std::shared_ptr<const FrameBuffer> WindowTransparent::getFrame() const
{
    return m_native ? m_native->frame : nullptr;
}

// A shared frame is converted on every call, whereas a bitmap is returned as it was set.
wxBitmap WindowTransparent::getBackBuffer() const
{
    if (!m_native)
        return wxBitmap();
    return m_native->frame ? m_native->frame->toBitmap() : m_native->backBuffer;
}

// There is one timer per window, so a new start replaces a pending one along with its delegate.
// Waits below 1 ms become 1, which covers the 0 the popup can ask for.
void WindowTransparent::startTimer(int milliseconds, WindowInputDelegate* delegate)
{
    if (!m_native)
        return;
    m_native->timerDelegate = delegate;
    m_native->ownerTimer.StartOnce(std::max(milliseconds, 1));
}

void WindowTransparent::stopTimer()
{
    if (!m_native)
        return;
    m_native->ownerTimer.Stop();
    m_native->timerDelegate = nullptr;
}

void WindowTransparent::processEvents()
{
    if (!g_opened || !g_connection.display)
        return;
    // Asking for the selection's owner takes a round trip to the server, so it is done at most
    // once per interval rather than on every call.
    if (std::chrono::steady_clock::now() - g_connection.formChecked >= formCheckInterval)
        updateForm(g_connection);
    Display* display = g_connection.display;
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        // Looked up afresh for each event, as handling one may close this window or open others
        // and change the map.
        const auto found = g_windows.find(event.xany.window);
        if (found != g_windows.end())
            found->second->handle(event);
    }
}

// Returns false for an id of 0 or a window that is gone, leaving both outputs untouched.
bool WindowTransparent::lookUpWindow(uint32_t windowId, bool& onScreen, wxRect& bounds)
{
    Connection* c = connection();
    if (!c || windowId == 0)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(c->display, windowId, &attributes))
        return false;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which is often a window manager's
    // frame; this turns the window's origin into root coordinates.
    if (!XTranslateCoordinates(c->display, windowId, attributes.root, 0, 0, &x, &y, &child))
        return false;
    // Viewable means that all its ancestors are mapped too, so a window inside a hidden frame
    // counts as off screen.
    onScreen = attributes.map_state == IsViewable;
    bounds = wxRect(x, y, attributes.width, attributes.height);
    return true;
}

// Asks the server for the pointer's place at this moment, in root coordinates, which may be ahead
// of the events still queued.
wxPoint WindowTransparent::getMousePosition()
{
    Connection* c = connection();
    if (!c)
        return wxPoint(0, 0);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(c->display, DefaultRootWindow(c->display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return wxPoint(rootX, rootY);
}
