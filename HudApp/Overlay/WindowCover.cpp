/*
 * Keeps a transparent window over a table window and buffers its mouse input for the overlay.
 * gui_create opens the window; gui_monitor then looks up the table on each call, shows, hides,
 * moves and restacks the cover to match, and tears it down when the lookup fails. Mouse callbacks
 * add messages to a queue under a mutex, and gui_messages takes them out in one go. Popup and
 * tooltip windows are made only while the cover window is created, and are destroyed before it.
 */
#include "HudApp/Overlay/WindowCover.h"

#include "Core/Platform/WindowList.h"
#include "HudApp/Items/TableItemHudPopup.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowPopup.h"
#include "HudApp/Overlay/WindowTooltip.h"
#include "HudApp/Overlay/WindowTransparent.h"
#include "HudApp/Settings/Options.h"

namespace
{
const char* const kComponent = "WindowCover";
constexpr size_t queueRoom = 256;
}

WindowCover::WindowCover(WindowUpdaterHud* owner, uint32_t tableWindowId, const wxSize& referenceSize,
                         uint32_t menuFlags, float layoutScale)
    : m_owner(owner),
      m_tableWindowId(tableWindowId),
      m_referenceSize(referenceSize),
      m_lastTableBounds(0, 0, 0, 0),
      m_overlap(Options::coverOverlap(), Options::coverOverlap()),
      m_menuFlags(menuFlags),
      m_layoutScale(layoutScale)
{
    // Clearing the vector in gui_messages keeps this room, so queueing allocates only when more
    // than 256 messages wait.
    m_messages.reserve(queueRoom);
}

WindowCover::~WindowCover() = default;

void WindowCover::startup()
{
}

void WindowCover::shutdown()
{
}

void WindowCover::gui_monitor_pre()
{
    // Mouse events of every HUD window reach their delegates before the overlays take
    // their messages.
    WindowTransparent::processEvents();
}

void WindowCover::gui_monitor_post()
{
}

void WindowCover::calculateCoverRect()
{
    bool onScreen = false;
    wxRect bounds;
    // When the lookup fails, the rectangle and table scale keep their former values and only the
    // DPI is renewed.
    if (WindowTransparent::lookUpWindow(m_tableWindowId, onScreen, bounds))
        calculateCoverRect(bounds);
    else
        m_dpi = m_window ? m_window->getDPI() : 1.0;
}

void WindowCover::calculateCoverRect(const wxRect& bounds)
{
    const int w = bounds.width;
    const int h = bounds.height;
    // With a reference height of 600 and a layout scale of 1, a table 900 high gives 1.5. The
    // width has no influence.
    m_scale = m_referenceSize.y != 0 ? h * m_layoutScale / m_referenceSize.y : 1.0;
    m_halfTableSize = wxRealPoint(w * 0.5, h * 0.5);
    m_tableOffset = m_overlap;
    // With an overlap of 20, a table at (100, 50) of 800 by 600 gets a cover at (80, 30) of 840 by
    // 640. The table's corner then lies at (20, 20) in the cover, which is why the table offset
    // equals the overlap.
    m_coverRect = wxRect(bounds.x - m_overlap.x, bounds.y - m_overlap.y, w + 2 * m_overlap.x, h + 2 * m_overlap.y);
    // The backing scale of the screen the cover is about to cover.
    m_dpi = m_window ? WindowTransparent::scaleAt(m_coverRect) : 1.0;
}

void WindowCover::gui_create()
{
    const wxString title = vnxWindowTitle(m_tableWindowId);
    calculateCoverRect();
    if (!m_window)
        m_window = new WindowTransparent;
    if (m_window->create(this, m_coverRect, false))
    {
        m_visible = true;
        logMessage(kComponent, wxString::Format("Cover object created for table '%s'.", title));
    }
    else
        logMessage(kComponent, wxString::Format("Error: Failed to create cover (table:%s)", title));
}

// Each step tests its pointer, so a second call finds nothing left to destroy.
void WindowCover::gui_destroy()
{
    gui_popup_destroy();
    gui_tooltip_destroy();
    if (m_window)
    {
        m_window->destroy();
        delete m_window;
        m_window = nullptr;
    }
    m_visible = false;
}

bool WindowCover::gui_monitor()
{
    if (!m_window)
        return false;
    bool onScreen = false;
    wxRect bounds;
    if (!WindowTransparent::lookUpWindow(m_tableWindowId, onScreen, bounds))
    {
        // This clears m_window, so later calls return false at once until gui_create runs again.
        gui_destroy();
        return false;
    }
    if (onScreen)
    {
        if (!m_visible)
        {
            m_visible = true;
            m_window->orderAbove(m_tableWindowId);
        }
    }
    else if (m_visible)
    {
        m_visible = false;
        m_window->orderOut();
    }
    // Bounds are not recorded while the table is hidden, so a move made meanwhile is noticed on
    // the first visible call.
    if (!m_visible)
        return false;
    bool moved = false;
    // The remembered bounds start out empty, so the first visible call for a table with a real
    // size positions the cover and reports a move.
    if (bounds != m_lastTableBounds)
    {
        m_lastTableBounds = bounds;
        calculateCoverRect(bounds);
        m_window->setPosition(m_coverRect);
        moved = true;
    }
    // Restacking happens on each visible call, not just after a move. The cover goes first because
    // the popup and tooltip are then placed relative to it.
    m_window->orderAbove(m_tableWindowId, moved);
    const uint32_t cover = m_window->getWindowID();
    if (m_popup)
        m_popup->orderAbove(cover);
    if (m_tooltip)
        m_tooltip->orderAbove(cover);
    return moved;
}

void WindowCover::gui_swap_buffer(const wxBitmap& frame)
{
    if (m_window)
        m_window->setBackBuffer(frame);
}

void WindowCover::gui_swap_buffer(const std::shared_ptr<const FrameBuffer>& frame)
{
    if (m_window)
        m_window->setBackBuffer(frame);
}

void WindowCover::gui_messages(std::vector<window_msg_t>& messages)
{
    // Copying and clearing under one lock means a message queued meanwhile waits for the next call
    // instead of being lost. Whatever the caller's vector held is replaced.
    std::lock_guard<std::mutex> guard(m_messagesLock);
    messages.assign(m_messages.begin(), m_messages.end());
    m_messages.clear();
}

wxPoint WindowCover::coverToScreen(const wxPoint& point) const
{
    return m_window ? m_window->coverToScreen(point) : wxPoint(0, 0);
}

wxPoint WindowCover::screenToCover(const wxPoint& point) const
{
    return m_window ? m_window->screenToCover(point) : wxPoint(0, 0);
}

void WindowCover::gui_popup_create(const SmartPointer<TableItemHudPopup>& popup)
{
    if (!m_window || !m_window->isCreated())
        return;
    gui_popup_destroy();
    m_popup = new WindowPopup(popup);
    m_popup->orderAbove(m_window->getWindowID());
}

void WindowCover::gui_popup_refresh()
{
    if (m_popup)
        m_popup->refresh();
}

void WindowCover::gui_popup_destroy()
{
    if (!m_popup)
        return;
    m_popup->destroy();
    delete m_popup;
    m_popup = nullptr;
}

void WindowCover::gui_tooltip_create(const wxPoint& screenPoint, const wxString& text)
{
    // The old tooltip goes even if no new one can be made; gui_popup_create, by contrast, returns
    // before touching an existing popup.
    gui_tooltip_destroy();
    if (!m_window || !m_window->isCreated())
        return;
    m_tooltip = new WindowTooltip(screenPoint, text);
    m_tooltip->orderAbove(m_window->getWindowID());
}

void WindowCover::gui_tooltip_destroy()
{
    if (!m_tooltip)
        return;
    m_tooltip->destroy();
    delete m_tooltip;
    m_tooltip = nullptr;
}

void WindowCover::queue(int type, const wxPoint2DDouble& point, uint32_t modifiers)
{
    window_msg_t message;
    message.type = type;
    // The casts cut toward zero, so 12.9 becomes 12.
    message.x = static_cast<int32_t>(point.m_x);
    message.y = static_cast<int32_t>(point.m_y);
    message.modifiers = modifiers;
    std::lock_guard<std::mutex> guard(m_messagesLock);
    m_messages.push_back(message);
}

void WindowCover::onMouseMove(const wxPoint2DDouble& point)
{
    queue(1, point, 0);
}

// Flag bit 2 turns a left press into type 5, the same as a right press. Otherwise a first click is
// type 2 and a repeated one type 4. m_clickState keeps the choice so that onMouseLButtonUp can
// pick the matching release.
void WindowCover::onMouseLButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount)
{
    int type = 0;
    if (flags & 2)
    {
        type = 5;
        m_clickState = 2;
    }
    else if (clickCount < 2)
    {
        type = 2;
        m_clickState = 1;
    }
    else
    {
        type = 4;
        m_clickState = 0;
    }
    queue(type, point, flags & 1);
}

// Only a release with click count 1 is queued, as type 3 after a type 2 press and as type 6
// otherwise. A double click with counts 1, 1, 2, 2 therefore gives 2, 3, 4 and no message for the
// second release.
void WindowCover::onMouseLButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount)
{
    if (clickCount != 1)
        return;
    queue(m_clickState == 1 ? 3 : 6, point, flags & 1);
}

void WindowCover::onMouseRButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned)
{
    queue(5, point, flags & 1);
    m_clickState = 2;
}

void WindowCover::onMouseRButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned)
{
    // Unlike the left button, a right release is queued whatever its click count.
    queue(6, point, flags & 1);
}
