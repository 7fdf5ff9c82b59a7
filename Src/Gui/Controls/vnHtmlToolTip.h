#pragma once

#include <wx/popupwin.h>
#include <wx/timer.h>

// A small popup showing an HTML text in the tooltip colours, with the line breaks of the
// text kept and its links clickable.
//
// A one-shot tooltip shows itself at once and is closed and destroyed by the first left
// or right click on it, unless its text holds a link. A persistent tooltip is made once
// by its owner, which then gives it text and a place whenever the pointer rests on a
// hot spot and asks it (`trigger`) to appear after 500 ms if the pointer is still there.
// GUI thread only.
class vnHtmlToolTip : public wxPopupTransientWindow
{
    wxDECLARE_CLASS(vnHtmlToolTip);
    wxDECLARE_EVENT_TABLE();

public:
    // `position` in screen coordinates (wxDefaultPosition: at the pointer); a width of
    // -1 is the parent's width. Shows the tooltip.
    vnHtmlToolTip(wxWindow* parent, const wxString& html, const wxPoint& position, int width, bool oneShot);
    ~vnHtmlToolTip() override;

    // Replaces the content (always wrapped into the tooltip page), keeping the width.
    void setHtml(const wxString& text);
    // Shows the tooltip after 500 ms if the pointer is then inside the rectangle (client
    // coordinates of the parent); nothing while it is shown or a delay runs.
    void trigger(const wxRect& rect);

    // Whether the name is one of the HTML tags a note text may use (any case).
    static bool validTag(const wxString& tag);

    // The tooltip page of a text: tooltip colours, "\n" as "<br>".
    static wxString makePage(const wxString& text);

    bool ProcessLeftDown(wxMouseEvent& event) override;

    // The delay of `trigger`; tests fire it themselves rather than wait for it.
    wxTimer* getDelayTimer() const { return m_timer; }

    static constexpr int HTML_ID = 9688;
    static constexpr int TIMER_ID = 9689;

private:
    // A click on the tooltip; true when it was consumed (the tooltip closed or went
    // inert).
    bool clicked();
    void mouseDown(wxMouseEvent& event);
    void timer(wxTimerEvent& event);

    bool m_oneShot = false;
    wxTimer* m_timer = nullptr;
    wxRect m_rect;
};
