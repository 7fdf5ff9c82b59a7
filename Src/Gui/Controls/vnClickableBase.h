#pragma once

#include <wx/panel.h>

// A panel that reacts to clicks as a whole, like one large button: a press captures the
// mouse, and a release inside the panel after a press on it calls clicked(). It paints
// nothing; derived panels paint their whole area, using the pressed and hover flags.
// GUI thread only.
class vnClickableBase : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnClickableBase);
    wxDECLARE_EVENT_TABLE();

public:
    vnClickableBase();
    vnClickableBase(wxWindow* parent, wxWindowID id, bool handCursor, long style, bool repaint = true);
    ~vnClickableBase() override;

    // Once per completed click, after the capture has been released.
    virtual void clicked();

    bool isPressed() const { return m_pressed; }
    bool isHover() const { return m_hover; }

protected:
    bool m_pressed = false;
    bool m_hover = false;
    bool m_handCursor = false;
    bool m_repaint = true;

private:
    void changed();

    void mouseLButtonDown(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void mouseLeave(wxMouseEvent& event);
    void mouseEnter(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
};
