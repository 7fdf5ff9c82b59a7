/*
 * Keeps two panes and a sash bar laid out inside one panel. A set position, a percentage, a drag
 * step or a size event first updates m_sashPos, and layout() then places both panes and the sash
 * from it. The sash window converts mouse positions to the resizer's coordinates and hands them to
 * dragTo. Deliberate placements also go through placed(), which records the reference that
 * proportional scaling starts from. While lastSize is still (0, 0), a percentage is only
 * remembered.
 */
#include "Gui/Controls/vnResizer.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace
{
// Queued by the size handler when the resizer lays out later (DEFERRED_LAYOUT).
wxDEFINE_EVENT(vnEVT_RESIZER_LAYOUT, wxCommandEvent);

wxCursor sizingCursor(int orientation)
{
    return wxCursor(orientation == wxHORIZONTAL ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS);
}
}

wxIMPLEMENT_CLASS(vnResizer, wxPanel);

wxBEGIN_EVENT_TABLE(vnResizer, wxPanel)
    EVT_SIZE(vnResizer::winSize)
    EVT_COMMAND(wxID_ANY, vnEVT_RESIZER_LAYOUT, vnResizer::onLayout)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(vnResizerSash, wxPanel)
    EVT_LEFT_DOWN(vnResizerSash::mouseLButtonDown)
    EVT_LEFT_UP(vnResizerSash::mouseLButtonUp)
    EVT_MOTION(vnResizerSash::mouseMove)
    EVT_MOUSE_CAPTURE_LOST(vnResizerSash::mouseCaptureLost)
    EVT_PAINT(vnResizerSash::winPaint)
wxEND_EVENT_TABLE()

vnResizerSash::vnResizerSash(vnResizer* parent, int orientation, int dragMargin)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
    , m_resizer(parent)
    , m_orientation(orientation)
    , m_dragMargin(dragMargin)
{
}

void vnResizerSash::mouseLButtonDown(wxMouseEvent&)
{
    if (!m_resizer->isAdjustable())
        return;
    m_dragging = true;
    // The capture keeps motion events coming once the pointer leaves the narrow bar. wxWidgets
    // asserts when a window captures twice, hence the test.
    if (!HasCapture())
        CaptureMouse();
}

void vnResizerSash::mouseLButtonUp(wxMouseEvent&)
{
    m_dragging = false;
    // A release can arrive without a capture, after a press that was ignored or a capture already
    // lost, and ReleaseMouse would assert then.
    if (HasCapture())
        ReleaseMouse();
}

void vnResizerSash::mouseMove(wxMouseEvent& event)
{
    if (!m_dragging)
        return;
    // The sash moves during the drag, so its own coordinates shift under the pointer; the
    // resizer's do not.
    const wxPoint point = m_resizer->ScreenToClient(ClientToScreen(event.GetPosition()));
    m_resizer->dragTo(m_orientation == wxHORIZONTAL ? point.x : point.y);
}

void vnResizerSash::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so only the drag state is reset and ReleaseMouse must not
    // be called.
    m_dragging = false;
}

void vnResizerSash::winPaint(wxPaintEvent&)
{
    // Created before the early return because a paint handler must make a wxPaintDC even when it
    // draws nothing; otherwise the area stays invalid and is painted again and again.
    wxPaintDC dc(this);
    if (!m_resizer->isAdjustable())
        return;
    const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID);
    const wxPen highlight(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT), 1, wxPENSTYLE_SOLID);
    const wxSize size = GetClientSize();
    // Six grips, 5 pixels apart, around the middle: in a sash 100 high they start at 36, 41, 46,
    // 51, 56 and 61.
    static const int offsets[] = {-14, -9, -4, 1, 6, 11};
    for (int offset : offsets)
    {
        if (m_orientation == wxHORIZONTAL)
        {
            const int y = size.y / 2 + offset;
            dc.SetPen(shadow);
            // DrawLine leaves out its end point, so 1 to 4 fills pixels 1, 2 and 3 and keeps a
            // free pixel on either side of the 5-pixel sash.
            dc.DrawLine(1, y, 4, y);
            dc.DrawLine(1, y + 1, 4, y + 1);
            dc.SetPen(highlight);
            dc.DrawLine(1, y + 2, 4, y + 2);
            dc.DrawLine(3, y, 3, y + 2);
        }
        else
        {
            const int x = size.x / 2 + offset;
            dc.SetPen(shadow);
            dc.DrawLine(x, 1, x + 3, 1);
            dc.DrawLine(x, 2, x + 3, 2);
            dc.SetPen(highlight);
            dc.DrawLine(x, 3, x + 3, 3);
            dc.DrawLine(x + 2, 1, x + 2, 3);
        }
        dc.SetPen(*wxTRANSPARENT_PEN);
    }
}

vnResizer::vnResizer(wxWindow* parent, wxWindowID id, int orientation, unsigned flags, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(20, 20), wxTAB_TRAVERSAL | wxBORDER_NONE, name)
    , m_orientation(orientation)
    , m_flags(flags)
{
    // The 200 is the drag margin: dragTo uses it as the distance to keep from both edges. As a
    // child window the sash is destroyed with the resizer.
    m_sash = new vnResizerSash(this, orientation, 200);
    m_sash->SetCursor(sizingCursor(orientation));
}

// Only remembers the window; the next layout() places it. Positions are relative to the resizer,
// so the window has to be its child.
void vnResizer::setWindow1(wxWindow* window, bool firstWindowFlexible)
{
    m_window1 = window;
    m_firstFlexible = firstWindowFlexible;
}

void vnResizer::setWindow2(wxWindow* window)
{
    m_window2 = window;
}

void vnResizer::placed()
{
    m_placedPos = m_sashPos;
    m_placedDimension = lastSize == wxSize(0, 0) ? 0 : (m_orientation == wxHORIZONTAL ? lastSize.x : lastSize.y);
}

void vnResizer::setSashPos(int pixels)
{
    m_sashPos = pixels;
    placed();
    layout();
}

void vnResizer::setSashPosPercent(int percent)
{
    if (lastSize == wxSize(0, 0))
    {
        m_pendingPercent = percent;
        return;
    }
    // Cleared before layout(), which would otherwise see a pending percentage and call back here
    // without end.
    m_pendingPercent = 0;
    const wxSize size = GetSize();
    const int dimension = std::max(20, m_orientation == wxHORIZONTAL ? size.x : size.y);
    // For example, 25 percent of a width of 400 puts the sash at 100.
    m_sashPos = static_cast<int>(percent * 0.01 * dimension);
    placed();
    layout();
}

void vnResizer::allowAdjust(bool allow)
{
    m_adjustable = allow;
    m_sash->SetCursor(allow ? sizingCursor(m_orientation) : wxNullCursor);
}

void vnResizer::placePane(wxWindow* window, int x, int y, int width, int height)
{
    if (!window)
        return;
    // The sash itself is never clamped, but a pane cannot be narrower than nothing (the
    // resizer may still be smaller than the sash position while a page is being built).
    width = std::max(width, 0);
    height = std::max(height, 0);
    window->SetSize(x, y, width, height);
    if (m_flags & FIX_MIN_SIZE)
        window->SetSizeHints(width, height);
    // Sent directly, and handled before this returns, so the pane's size handler runs even when
    // SetSize changed nothing.
    wxSizeEvent event(window->GetSize(), window->GetId());
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    window->Layout();
}

void vnResizer::layout()
{
    if (m_pendingPercent != 0)
    {
        // Applies the percentage and comes back through layout() if the size is known; if not, the
        // value stays pending and no pane is placed. Returning before Freeze keeps Freeze and Thaw
        // paired.
        setSashPosPercent(m_pendingPercent);
        return;
    }
    Freeze();
    const wxSize size = GetSize();
    const int w = size.x;
    const int h = size.y;
    if (m_orientation == wxHORIZONTAL)
    {
        placePane(m_window1, 0, 0, m_sashPos, h);
        // With a width of 605 and the sash at 200, the second pane starts at 205 and is 400 wide.
        placePane(m_window2, m_sashPos + SASH_SIZE, 0, w - m_sashPos - SASH_SIZE, h);
        m_sash->SetSize(m_sashPos, 0, SASH_SIZE, h);
    }
    else
    {
        placePane(m_window1, 0, 0, w, m_sashPos);
        placePane(m_window2, 0, m_sashPos + SASH_SIZE, w, h - m_sashPos - SASH_SIZE);
        m_sash->SetSize(0, m_sashPos, w, SASH_SIZE);
    }
    Thaw();
}

void vnResizer::winSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    // Tiny sizes come while a page is being built; the split keeps its place through them.
    if (size.x < 50 || size.y < 50)
        return;
    if (trackSize && IsShown())
    {
        const bool across = m_orientation == wxHORIZONTAL;
        const int now = across ? size.x : size.y;
        const int before = across ? lastSize.x : lastSize.y;
        // Only a resizer already seen on screen is being resized by its user: the sizes
        // it passes through while its window is built and first shown leave the sash
        // where it was put (a position restored from the settings stays as stored).
        if (!m_seenOnScreen || before == 0)
        {
            m_placedPos = m_sashPos;
            m_placedDimension = now;
        }
        else if (m_firstFlexible)
        {
            // Growing from 600 to 700 moves a sash at 400 to 500, so the second pane stays 195
            // wide. The sash stops at 10 when shrinking.
            m_sashPos = std::max(10, m_sashPos + now - before);
            // Drops the scaling reference, since the sash has moved away from it; a later
            // proportional step takes a new one.
            m_placedDimension = 0;
        }
        else
        {
            if (m_placedDimension == 0)
            {
                m_placedPos = m_sashPos;
                m_placedDimension = before;
            }
            // Scaled from the placement, not from the previous result, so rounding does not add
            // up: placed at 200 of 500, the sash goes to 300 at 750 and back to 200 at 500.
            m_sashPos = static_cast<int>(static_cast<double>(now) * m_placedPos / m_placedDimension);
        }
        lastSize = size;
        // Set after the branches above, so the first size that arrives on screen still leaves the
        // sash in place.
        m_seenOnScreen = m_seenOnScreen || IsShownOnScreen();
    }
    event.Skip();
    if (m_flags & DEFERRED_LAYOUT)
    {
        wxCommandEvent* queued = new wxCommandEvent(vnEVT_RESIZER_LAYOUT, wxID_ANY);
        queued->SetEventObject(this);
        // QueueEvent takes ownership of the event. The sash position is already updated; only
        // placing the panes waits.
        QueueEvent(queued);
    }
    else
    {
        layout();
    }
}

void vnResizer::onLayout(wxCommandEvent&)
{
    layout();
}

void vnResizer::dragTo(int p)
{
    const wxSize size = GetSize();
    const int dimension = m_orientation == wxHORIZONTAL ? size.x : size.y;
    const int margin = m_sash->getDragMargin();
    // In a width of 800 the sash stays between 200 and 600: a pointer at 100 gives 200, one at 700
    // gives 600.
    m_sashPos = p < margin ? margin : std::min(p, dimension - margin);
    placed();
    layout();
    // Emitted after layout(), so listeners find the panes already moved. setSashPos and
    // setSashPosPercent do not emit.
    sashMoved.emit(m_sashPos);
}
