#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

// The owner-drawn toggle button of the page button bar. The buttons of one bar sit edge
// to edge and look like one segmented control: the first and last have rounded outer
// ends, the face is a gradient from the window colour to a darker shade, and a selected
// or pressed button is drawn flat in the darker shade. Colours come from the system
// settings at every paint. A click flips the selected flag and sends the toolkit's
// button event (wxEVT_BUTTON) with the button as event object. GUI thread only.
class vnButtonBarButton : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnButtonBarButton);
    wxDECLARE_EVENT_TABLE();

public:
    vnButtonBarButton();
    vnButtonBarButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxBitmap& icon);
    ~vnButtonBarButton() override;

    // Minimum and current size from the label in the window's font and the icon: at
    // least 40 pixels wide, the text height plus 8 high.
    void recalcSize();

    // Repaints when the enabled look changed since the last paint.
    void OnInternalIdle() override;

    // The enabled look: the top-level window and the parent are enabled, and the button
    // is enabled or selected.
    bool enabledLook() const;

    // Written directly by the bar, which repaints the button afterwards.
    bool m_first = true;
    bool m_last = true;
    bool m_selected = false;

    bool isPressed() const { return m_pressed; }
    bool paintedEnabled() const { return m_paintedEnabled; }
    const wxBitmap& getIcon() const { return m_icon; }

private:
    void winPaint(wxPaintEvent& event);
    void winEraseBackground(wxEraseEvent& event);
    void mouseLButtonDown(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);

    bool m_hover = false;
    bool m_pressed = false;
    bool m_paintedEnabled = true;
    wxBitmap m_icon;
};
