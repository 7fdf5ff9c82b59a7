/*
 * Reduces mouse input on a panel to a pressed and a hover flag, and calls clicked() when a press
 * is released inside. A press captures the mouse until the release. State changes go through
 * changed(), which repaints only if the constructor's repaint flag was set, and the hand cursor is
 * optional too.
 */
#include "Gui/Controls/vnClickableBase.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnClickableBase, wxPanel);

wxBEGIN_EVENT_TABLE(vnClickableBase, wxPanel)
    EVT_LEFT_DOWN(vnClickableBase::mouseLButtonDown)
    EVT_LEFT_UP(vnClickableBase::mouseLButtonUp)
    EVT_MOTION(vnClickableBase::mouseMove)
    EVT_LEAVE_WINDOW(vnClickableBase::mouseLeave)
    EVT_ENTER_WINDOW(vnClickableBase::mouseEnter)
    EVT_MOUSE_CAPTURE_LOST(vnClickableBase::mouseCaptureLost)
wxEND_EVENT_TABLE()

vnClickableBase::vnClickableBase() = default;

vnClickableBase::vnClickableBase(wxWindow* parent, wxWindowID id, bool handCursor, long style, bool repaint)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, style, "panel")
    , m_handCursor(handCursor)
    , m_repaint(repaint)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

vnClickableBase::~vnClickableBase()
{
    // The capture must not outlive the window that holds it.
    if (HasCapture())
        ReleaseMouse();
}

void vnClickableBase::clicked()
{
}

void vnClickableBase::changed()
{
    if (m_repaint)
        Refresh();
}

void vnClickableBase::mouseLButtonDown(wxMouseEvent&)
{
    m_pressed = true;
    if (!HasCapture())
        CaptureMouse();
    changed();
}

void vnClickableBase::mouseLButtonUp(wxMouseEvent& event)
{
    const wxSize size = GetSize();
    const bool inside = wxRect(0, 0, size.x, size.y).Contains(event.GetPosition());
    if (inside && m_pressed)
    {
        // Released before clicked(), so that the click's code does not run with the mouse held.
        // The later check covers a release outside the panel.
        if (HasCapture())
            ReleaseMouse();
        clicked();
    }
    m_pressed = false;
    m_hover = inside;
    if (HasCapture())
        ReleaseMouse();
    changed();
}

void vnClickableBase::mouseMove(wxMouseEvent&)
{
    if (!m_hover)
    {
        m_hover = true;
        changed();
    }
    // While the button is held, every move repaints, even when the hover flag stays the same.
    if (m_pressed && m_repaint)
        Refresh();
}

void vnClickableBase::mouseLeave(wxMouseEvent&)
{
    if (m_hover)
    {
        m_hover = false;
        changed();
    }
    if (m_handCursor)
        SetCursor(wxCursor(wxCURSOR_ARROW));
}

void vnClickableBase::mouseEnter(wxMouseEvent&)
{
    if (m_handCursor)
        SetCursor(wxCursor(wxCURSOR_HAND));
}

void vnClickableBase::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The release that follows then finds no press and does not call clicked().
    m_pressed = false;
}
