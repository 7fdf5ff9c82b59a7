#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "Core/SmartPointer.h"
#include "HudApp/Overlay/WindowInputDelegate.h"

class FrameBuffer;
class TableItemHudPopup;
class WindowPopup;
class WindowTooltip;
class WindowTransparent;
class WindowUpdaterHud;

// Ties one table overlay to one poker-table window of another program, known by its X
// window id. The cover owns the transparent window over the table, grown by the
// "CoverOverlap" setting on every side; each frame it follows the table's position and
// size, unmaps and maps itself with the table, and restacks itself directly above the
// table (with its popup and tooltip windows above itself). It converts cover and screen
// points, hands finished frames to its window, and turns the window's mouse events into
// messages the overlay takes at its next frame.
//
// Items are placed with the half table size and the table offset: the position p (from
// -1 at the table's left or top edge to +1 at its right or bottom edge) is the cover point
// ((p.x + 1) * half width + offset.x, (p.y + 1) * half height + offset.y).
//
// The table scale is the table's height times the create command's scale over the
// reference height; a reference height of 0 (a damaged command) counts as scale 1.
//
// Threads: made on the reader thread with its overlay; everything else on the GUI thread
// under the overlay's lock. The mouse operations take only the message queue's lock.
class WindowCover final : public WindowInputDelegate
{
public:
    WindowCover(WindowUpdaterHud* owner, uint32_t tableWindowId, const wxSize& referenceSize, uint32_t menuFlags,
                float layoutScale);
    ~WindowCover();
    WindowCover(const WindowCover&) = delete;
    WindowCover& operator=(const WindowCover&) = delete;

    static void startup();
    static void shutdown();
    static void gui_monitor_pre();
    static void gui_monitor_post();

    void gui_create();
    void gui_destroy();
    // True when the table moved or changed size and the cover followed.
    bool gui_monitor();
    void calculateCoverRect();
    void calculateCoverRect(const wxRect& tableBounds);
    void gui_swap_buffer(const wxBitmap& frame);
    void gui_swap_buffer(const std::shared_ptr<const FrameBuffer>& frame);
    void gui_messages(std::vector<window_msg_t>& messages);
    wxPoint coverToScreen(const wxPoint& point) const;
    wxPoint screenToCover(const wxPoint& point) const;
    void gui_popup_create(const SmartPointer<TableItemHudPopup>& popup);
    void gui_popup_refresh();
    void gui_popup_destroy();
    void gui_tooltip_create(const wxPoint& screenPoint, const wxString& text);
    void gui_tooltip_destroy();

    void onMouseMove(const wxPoint2DDouble& point) override;
    void onMouseLButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onMouseLButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onMouseRButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onMouseRButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;

    const wxRect& getCoverRect() const { return m_coverRect; }
    double getDPI() const { return m_dpi; }
    double getScale() const { return m_scale; }
    wxRealPoint getHalfTableSize() const { return m_halfTableSize; }
    wxPoint getTableOffset() const { return m_tableOffset; }
    bool isVisible() const { return m_visible; }
    // Null before gui_create and after gui_destroy.
    WindowTransparent* getWindow() const { return m_window; }
    WindowPopup* getPopupWindow() const { return m_popup; }
    WindowTooltip* getTooltipWindow() const { return m_tooltip; }

private:
    void queue(int type, const wxPoint2DDouble& point, uint32_t modifiers);

    WindowUpdaterHud* m_owner;
    uint32_t m_tableWindowId;
    WindowTransparent* m_window = nullptr;
    wxSize m_referenceSize;
    wxRect m_lastTableBounds;
    wxPoint m_overlap;
    wxRect m_coverRect;
    bool m_visible = false;
    uint32_t m_menuFlags;
    double m_layoutScale;
    double m_dpi = 1.0;
    double m_scale = 1.0;
    wxRealPoint m_halfTableSize;
    wxPoint m_tableOffset;
    uint32_t m_clickState = 0;
    std::vector<window_msg_t> m_messages;
    std::mutex m_messagesLock;
    WindowPopup* m_popup = nullptr;
    WindowTooltip* m_tooltip = nullptr;
};
