#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxSizer;
class wxSizerItem;
class wxWindow;

// The root of controls that have no window of their own: a host window lays them out,
// paints them, finds the one under the pointer and hands input to it. Many such controls
// share one host, so the host's window carries the mouse capture and the keyboard focus
// for all of them, and each control keeps flags that say which one of them holds it.
class vnWindowlessBase
{
public:
    virtual ~vnWindowlessBase() = default;

    // Paints the control into the host's device context, inside GetRect().
    virtual void draw(wxDC& dc) = 0;
    // Back to the state of a new control.
    virtual void reset() = 0;
};

// Position, size, colours, font, tooltip, focus and capture of one windowless control.
// Once the host has placed the control (a spacer in the host's sizer), the spacer's
// sizer item is where the control is; until then its own position and size are. The
// host, its sizer, the sizer item and the font are never owned. GUI thread only.
class vnWindowlessCtrl : public vnWindowlessBase
{
public:
    explicit vnWindowlessCtrl(wxWindow* host);
    ~vnWindowlessCtrl() override;

    void reset() override;

    wxPoint GetPosition() const;
    wxSize GetSize() const;
    wxRect GetRect() const;
    void SetPosition(const wxPoint& position) { m_position = position; }
    void SetSize(const wxSize& size) { m_size = size; }

    wxColour GetBackgroundColour() const { return m_background; }
    void SetBackgroundColour(const wxColour& colour);
    // The control's own font when it has one, else the host's, else the null font.
    wxFont GetFont() const;
    void SetFont(wxFont* font) { m_font = font; }
    wxString GetToolTip() const { return m_tooltip; }
    void SetToolTip(const wxString& tooltip) { m_tooltip = tooltip; }

    // Only the control that captured the mouse answers true, and only while its host
    // still holds the capture.
    bool HasCapture() const;
    void CaptureMouse();
    void ReleaseMouse();
    void SetFocus();
    bool HasFocusFlag() const { return m_focused; }
    // The host repaints after it has passed input on; a control never asks on its own.
    void Refresh() {}

    wxWindow* getHost() const { return m_host; }
    // Set by the host's layout.
    void setLayout(wxSizer* sizer, wxSizerItem* item)
    {
        m_sizer = sizer;
        m_sizerItem = item;
    }
    wxSizer* getSizer() const { return m_sizer; }
    wxSizerItem* getSizerItem() const { return m_sizerItem; }

protected:
    wxSize m_naturalSize;

private:
    void resetBase();

    wxWindow* m_host = nullptr;
    wxSizer* m_sizer = nullptr;
    wxSizerItem* m_sizerItem = nullptr;
    wxPoint m_position;
    wxSize m_size;
    wxColour m_background;
    wxFont* m_font = nullptr;
    wxString m_tooltip;
    bool m_captured = false;
    bool m_focused = false;
};
