/*
 * Shows one colour in a bordered box and lets a click replace it. Both mouse handlers lead to
 * launchColorPicker, which runs the installed hook or, without one, the system dialog. A result of
 * wxID_OK stores the colour, tells the listeners and repaints; other results leave the box as it
 * was.
 */
#include "Gui/Controls/vnColorBox.h"

#include <wx/colordlg.h>
#include <wx/dcbuffer.h>

namespace
{
vnColorBox::ColourDialogFn& colourDialogHook()
{
    static vnColorBox::ColourDialogFn hook;
    return hook;
}

int systemColourDialog(wxWindow* parent, wxColourData& data)
{
    wxColourDialog dialog(parent, &data);
    const int result = dialog.ShowModal();
    if (result == wxID_OK)
        data = dialog.GetColourData();
    return result;
}
}

wxIMPLEMENT_DYNAMIC_CLASS(vnColorBox, wxControl);

wxBEGIN_EVENT_TABLE(vnColorBox, wxControl)
    EVT_PAINT(vnColorBox::onPaint)
    EVT_LEFT_UP(vnColorBox::onMouseLeftUp)
    EVT_LEFT_DCLICK(vnColorBox::onMouseDblClick)
wxEND_EVENT_TABLE()

vnColorBox::vnColorBox(wxWindow* parent, int id, const wxColour& colour)
    : m_colour(colour)
{
    // wxAutoBufferedPaintDC needs this style, and the toolkit then leaves the background alone, so
    // both branches of onPaint have to cover the whole box.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxTAB_TRAVERSAL, wxDefaultValidator,
           "control");
    SetSizeHints(wxSize(60, 20));
}

vnColorBox::~vnColorBox() = default;

vnColorBox::ColourDialogFn vnColorBox::setColourDialogHook(ColourDialogFn fn)
{
    // After the swap fn holds the former hook, which a caller can install again later; an empty
    // function brings back the system dialog.
    std::swap(colourDialogHook(), fn);
    return fn;
}

void vnColorBox::setColor(const wxColour& colour)
{
    m_colour = colour;
    Refresh();
}

void vnColorBox::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetSize();
    if (m_colour.IsOk() && IsEnabled())
    {
        dc.SetPen(wxPen(m_colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(m_colour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    else
    {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
        const wxSize client = GetClientSize();
        dc.DrawLine(0, 0, client.x, client.y);
        dc.DrawLine(0, client.y, client.x, 0);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void vnColorBox::onMouseLeftUp(wxMouseEvent&)
{
    if (m_colour.IsOk())
        launchColorPicker();
}

void vnColorBox::onMouseDblClick(wxMouseEvent&)
{
    if (m_colour.IsOk())
        launchColorPicker();
}

void vnColorBox::launchColorPicker()
{
    wxColourData data;
    data.SetColour(m_colour);
    data.SetChooseFull(true);
    // A copy, so a hook that installs another one while it runs does not destroy itself.
    const ColourDialogFn hook = colourDialogHook();
    const int result = hook ? hook(this, data) : systemColourDialog(this, data);
    if (result != wxID_OK)
        return;
    m_colour = data.GetColour();
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    // The handlers run inside this call and already get the new colour from getColor; if one of
    // them calls setColor, signalColor emits that later colour.
    Command(event);
    signalColor.emit(m_colour);
    Refresh();
}
