#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

#include "Core/SmartPointer.h"
#include "HudApp/Overlay/WindowInputDelegate.h"

class TableItemHudPopup;
class WindowTooltip;
class WindowTransparent;

// The window of a popup opened by a click on a HUD item: it shows one popup item, never
// scaled with the table, fitted to the page shown and kept inside the client area of its
// display. A Command (Shift) or Control drag, or a right drag, moves it; a click goes to
// the popup item, and one the item does not take closes the window. Resting the mouse
// 750 ms on one spot shows the tooltip of what lies under it; any move closes it.
//
// destroy closes the window early; the object stays, windowless, until its owner (the
// cover) deletes it. GUI thread only.
class WindowPopup final : public WindowInputDelegate
{
public:
    explicit WindowPopup(const SmartPointer<TableItemHudPopup>& popup);
    ~WindowPopup();
    WindowPopup(const WindowPopup&) = delete;
    WindowPopup& operator=(const WindowPopup&) = delete;

    void destroy();
    void refresh();
    void draw();
    void orderAbove(uint32_t windowId);
    void tooltipUpdate();

    void onMouseMove(const wxPoint2DDouble& point) override;
    void onMouseLButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onMouseLButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onMouseRButtonDown(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onMouseRButtonUp(const wxPoint2DDouble& point, unsigned flags, unsigned clickCount) override;
    void onTimer() override;

    // Null once destroyed.
    WindowTransparent* getWindow() const { return m_window; }
    const wxSize& getSize() const { return m_size; }
    const wxPoint& getPosition() const { return m_position; }
    WindowTooltip* getTooltipWindow() const { return m_tooltip; }

private:
    void reset();

    WindowTransparent* m_window = nullptr;
    wxSize m_size;
    wxPoint m_position;
    bool m_moving = false;
    wxPoint m_grabOffset;
    SmartPointer<TableItemHudPopup> m_popup;
    WindowTooltip* m_tooltip = nullptr;
    int m_tooltipDue = 0;
    wxPoint m_tooltipMouse;
};

// Moves a top-left position so that a window of the size lies inside the client area of
// the display holding the position, ending 2 points inside its right or bottom edge when
// it would reach beyond; on no display, centred in the first display's client area.
void vnAdjustPosition(wxPoint& position, const wxSize& size);
