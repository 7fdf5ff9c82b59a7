#include "Gui/Controls/vnWindowlessCtrl.h"

#include <wx/sizer.h>
#include <wx/window.h>

vnWindowlessCtrl::vnWindowlessCtrl(wxWindow* host)
    : m_host(host)
{
    // The base's own reset: a subclass's is not callable while its part is unbuilt.
    resetBase();
}

vnWindowlessCtrl::~vnWindowlessCtrl() = default;

void vnWindowlessCtrl::reset()
{
    resetBase();
}

void vnWindowlessCtrl::resetBase()
{
    if (m_host)
        m_background = m_host->GetBackgroundColour();
    m_font = nullptr;
    m_sizer = nullptr;
    m_sizerItem = nullptr;
    m_position = wxPoint(0, 0);
    m_size = wxSize(0, 0);
    m_tooltip.clear();
    m_naturalSize = wxSize(0, 0);
    m_captured = false;
    m_focused = false;
}

wxPoint vnWindowlessCtrl::GetPosition() const
{
    return m_sizerItem ? m_sizerItem->GetPosition() : m_position;
}

wxSize vnWindowlessCtrl::GetSize() const
{
    return m_sizerItem ? m_sizerItem->GetSize() : m_size;
}

wxRect vnWindowlessCtrl::GetRect() const
{
    return m_sizerItem ? m_sizerItem->GetRect() : wxRect(m_position, m_size);
}

void vnWindowlessCtrl::SetBackgroundColour(const wxColour& colour)
{
    if (colour != m_background)
        m_background = colour;
}

wxFont vnWindowlessCtrl::GetFont() const
{
    if (m_font)
        return *m_font;
    if (m_host)
        return m_host->GetFont();
    return wxNullFont;
}

bool vnWindowlessCtrl::HasCapture() const
{
    return m_host && m_host->HasCapture() && m_captured;
}

void vnWindowlessCtrl::CaptureMouse()
{
    m_captured = true;
    if (m_host && !m_host->HasCapture())
        m_host->CaptureMouse();
}

void vnWindowlessCtrl::ReleaseMouse()
{
    m_captured = false;
    if (m_host && m_host->HasCapture())
        m_host->ReleaseMouse();
}

void vnWindowlessCtrl::SetFocus()
{
    m_focused = true;
    if (m_host && !m_host->HasFocus())
        m_host->SetFocus();
}
