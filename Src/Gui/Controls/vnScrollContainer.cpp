/*
 * Scrolls one wrapped control. setControl records the control's current size as its natural size
 * and queues a size event, and winSize then fits the control to the visible area.
 */
#include "Gui/Controls/vnScrollContainer.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnScrollContainer, wxPanel);

wxBEGIN_EVENT_TABLE(vnScrollContainer, wxScrolledWindow)
    EVT_SIZE(vnScrollContainer::winSize)
wxEND_EVENT_TABLE()

vnScrollContainer::vnScrollContainer(wxWindow* parent, int fixed, bool fill, const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN, name)
    , m_fixed(fixed)
    , m_fill(fill)
{
}

wxSize vnScrollContainer::DoGetBestSize() const
{
    return wxSize(5, 5);
}

void vnScrollContainer::setControl(wxWindow* control)
{
    if (control->GetParent() != this)
        control->Reparent(this);
    // Child positions count from the visible corner, so the view must be at its origin before the
    // control is moved to (0, 0).
    Scroll(0, 0);
    const bool horizontal = !(m_fixed & wxHORIZONTAL);
    const bool vertical = !(m_fixed & wxVERTICAL);
    EnableScrolling(horizontal, vertical);
    SetScrollRate(horizontal ? 10 : 0, vertical ? 10 : 0);
    m_control = control;
    control->Move(0, 0);
    m_natural = control->GetSize();
    SetVirtualSize(m_natural);
    wxSizeEvent* event = new wxSizeEvent(GetSize(), GetId());
    event->SetEventObject(this);
    QueueEvent(event);
}

void vnScrollContainer::winSize(wxSizeEvent&)
{
    if (!m_control)
        return;
    const wxSize client = GetClientSize();
    // With fill, a natural 300 x 200 in a visible 400 x 150 becomes 400 x 200 and scrolls
    // vertically.
    wxSize target = m_fill ? wxSize(std::max(m_natural.x, client.x), std::max(m_natural.y, client.y))
                           : m_control->GetSize();
    if (m_fixed & wxHORIZONTAL)
        target.x = client.x;
    if (m_fixed & wxVERTICAL)
        target.y = client.y;
    // Resizing can toggle scroll bars and raise another size event; an unchanged target ends that
    // cycle.
    if (target != m_control->GetSize())
    {
        m_control->SetSize(target);
        SetVirtualSize(target);
        m_control->Layout();
        Refresh();
    }
}
