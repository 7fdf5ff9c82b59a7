/*
 * Runs one popup item in a window of its own, from layout and painting to dragging, clicks and a
 * delayed tooltip. draw lays the item out, fits the window to it and hands over a finished bitmap.
 * Mouse events and timer expiries from the window both end in tooltipUpdate, which keeps the wait
 * and the spot being watched, while button events first clear that state through reset. Once
 * destroy has run the window pointer is null, and the methods that use it check for that.
 */
#include "HudApp/Overlay/WindowPopup.h"

#include <algorithm>
#include <climits>

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "Core/DateFunctions.h"
#include "Core/MessageBox.h"
#include "HudApp/Items/TableItemHudPopup.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowTooltip.h"
#include "HudApp/Overlay/WindowTransparent.h"

namespace
{
const char* const kComponent = "WindowPopup";
constexpr int tooltipWaitMs = 750;
const wxPoint nowhere(INT_MAX, INT_MAX);

wxPoint truncated(const wxPoint2DDouble& point)
{
    return wxPoint(static_cast<int>(point.m_x), static_cast<int>(point.m_y));
}
}

// With a client area of x 0 and width 1920, a 300 wide window at x 1700 would end at 1999, so x
// becomes 1920 - 300 - 2 = 1618. Without any display the position stays as it is.
void vnAdjustPosition(wxPoint& p, const wxSize& s)
{
    const std::vector<vnDisplayInfo> displays = vnDisplays();
    if (displays.empty())
        return;
    const vnDisplayInfo* holder = nullptr;
    for (const vnDisplayInfo& display : displays)
    {
        if (display.bounds.Contains(p))
        {
            holder = &display;
            break;
        }
    }
    if (!holder)
    {
        const wxRect& a = displays.front().clientArea;
        p.x = a.x + (a.width - s.x) / 2;
        p.y = a.y + (a.height - s.y) / 2;
        return;
    }
    const wxRect& a = holder->clientArea;
    if (a.Contains(wxRect(p, s)))
        return;
    if (p.x < a.x)
        p.x = a.x;
    else if (p.x + s.x - 1 > a.x + a.width - 1)
        p.x = a.x + a.width - s.x - 2;
    if (p.y < a.y)
        p.y = a.y;
    else if (p.y + s.y - 1 > a.y + a.height - 1)
        p.y = a.y + a.height - s.y - 2;
}

WindowPopup::WindowPopup(const SmartPointer<TableItemHudPopup>& popup)
    : m_size(0, 0), m_popup(popup)
{
    logMessage(kComponent, "Creating new popup: " + (m_popup ? m_popup->getName() : wxString()));
    const wxRealPoint at = m_popup ? m_popup->getPosition() : wxRealPoint();
    m_position = wxPoint(static_cast<int>(at.x), static_cast<int>(at.y));
    m_window = new WindowTransparent;
    if (!m_window->create(this, wxRect(m_position, wxSize(0, 0)), true))
    {
        delete m_window;
        m_window = nullptr;
    }
    logMessage(kComponent, wxString::Format("Create: Position: %d, %d", m_position.x, m_position.y));
    draw();
}

WindowPopup::~WindowPopup()
{
    destroy();
}

// May run more than once: the destructor calls it again after a click has closed the window, and
// the nulled pointers make that a no-op.
void WindowPopup::destroy()
{
    if (m_tooltip)
    {
        m_tooltip->destroy();
        delete m_tooltip;
        m_tooltip = nullptr;
    }
    if (!m_window)
        return;
    m_window->stopTimer();
    m_window->destroy();
    delete m_window;
    m_window = nullptr;
}

void WindowPopup::refresh()
{
    draw();
}

void WindowPopup::orderAbove(uint32_t windowId)
{
    if (m_window)
        m_window->orderAbove(windowId);
}

void WindowPopup::draw()
{
    if (!m_window || !m_popup)
        return;
    const scale_info scale;
    // The bitmap's size depends on the layout, so the item is measured on a context without a
    // surface before there is a bitmap to draw on.
    if (wxGraphicsContext* measuring = wxGraphicsRenderer::GetDefaultRenderer()->CreateMeasuringContext())
    {
        m_popup->calculate(measuring, scale);
        delete measuring;
    }
    const wxSize size = m_popup->getPopupSize();
    // The position is corrected only when the size changes, so a redraw at the same size leaves a
    // dragged popup where the user put it.
    if (size != m_size)
    {
        m_size = size;
        vnAdjustPosition(m_position, m_size);
        m_window->setSize(m_size);
        m_window->setPosition(m_position);
        logMessage(kComponent,
                   wxString::Format("pos: %d, %d size: %d, %d", m_position.x, m_position.y, m_size.x, m_size.y));
    }
    // Asked after the move, because the scale depends on the window's rectangle. At a scale of 1.5
    // a popup 300 points wide gets a bitmap of 450 pixels.
    const double dpi = m_window->getDPI();
    const int width = wxRound(m_size.x * dpi);
    const int height = wxRound(m_size.y * dpi);
    if (width <= 0 || height <= 0)
        return;
    wxBitmap bitmap(width, height, 32);
    if (!bitmap.IsOk())
        return;
    bitmap.UseAlpha();
    {
        wxMemoryDC dc(bitmap);
        if (wxGraphicsContext* gc = dc.IsOk() ? wxGraphicsContext::Create(dc) : nullptr)
        {
            gc->Scale(dpi, dpi);
            m_popup->draw(gc, scale, 0);
            delete gc;
        }
        dc.SelectObject(wxNullBitmap);
    }
    m_window->setBackBuffer(bitmap);
}

void WindowPopup::reset()
{
    if (m_tooltip)
    {
        m_tooltip->destroy();
        delete m_tooltip;
        m_tooltip = nullptr;
    }
    m_tooltipDue = 0;
    m_tooltipMouse = nowhere;
    if (m_window)
        m_window->stopTimer();
}

// The first call on a spot at time 1000 sets the due time to 1750 and starts the timer. An expiry
// at 1745 waits 5 ms more; one at 1750 or later asks the item for its text. A due time of 0 means
// that no wait is running.
void WindowPopup::tooltipUpdate()
{
    if (!m_window)
        return;
    const wxPoint mouse = WindowTransparent::getMousePosition();
    if (mouse != m_tooltipMouse)
        reset();
    if (m_tooltip)
        return;
    int wait = tooltipWaitMs;
    if (m_tooltipDue != 0)
    {
        m_window->stopTimer();
        const int now = vnxGetTime();
        if (now >= m_tooltipDue)
        {
            wxRect rect;
            const wxString text = m_popup ? m_popup->getToolTip(m_window->screenToCover(mouse), &rect) : wxString();
            if (!text.empty())
            {
                m_tooltip = new WindowTooltip(mouse, text);
                m_tooltip->orderAbove(m_window->getWindowID());
            }
            m_tooltipMouse = mouse;
            m_tooltipDue = 0;
            return;
        }
        wait = std::max(0, m_tooltipDue - now);
    }
    else
    {
        m_tooltipMouse = mouse;
        m_tooltipDue = vnxGetTime() + tooltipWaitMs;
    }
    m_window->startTimer(wait, this);
}

void WindowPopup::onMouseMove(const wxPoint2DDouble&)
{
    if (m_moving)
    {
        // Taken from the pointer's screen position, since the event's point is relative to the
        // window that is being moved. Grabbed at (10, 5) with the pointer at (500, 300), the
        // window goes to (490, 295).
        m_position = WindowTransparent::getMousePosition() - m_grabOffset;
        if (m_window)
            m_window->setPosition(m_position);
        return;
    }
    tooltipUpdate();
}

void WindowPopup::onMouseLButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned)
{
    reset();
    if (flags & 3)
    {
        m_moving = true;
        m_grabOffset = truncated(point);
    }
}

void WindowPopup::onMouseLButtonUp(const wxPoint2DDouble& point, unsigned, unsigned)
{
    reset();
    if (m_moving)
    {
        // The release that ends a drag is not a click, so it neither reaches the item nor closes
        // the popup.
        m_moving = false;
        return;
    }
    if (m_popup && m_popup->onClick(nullptr, truncated(point), false))
        draw();
    else
        destroy();
}

void WindowPopup::onMouseRButtonDown(const wxPoint2DDouble& point, unsigned, unsigned)
{
    reset();
    m_moving = true;
    m_grabOffset = truncated(point);
}

void WindowPopup::onMouseRButtonUp(const wxPoint2DDouble&, unsigned, unsigned)
{
    reset();
    m_moving = false;
}

void WindowPopup::onTimer()
{
    tooltipUpdate();
}
