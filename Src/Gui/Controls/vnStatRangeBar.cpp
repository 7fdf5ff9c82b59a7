#include "Gui/Controls/vnStatRangeBar.h"

#include <wx/dcbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(vnStatRangeBar, wxControl);

wxBEGIN_EVENT_TABLE(vnStatRangeBar, wxControl)
    EVT_PAINT(vnStatRangeBar::winPaint)
    EVT_ERASE_BACKGROUND(vnStatRangeBar::winErase)
    EVT_LEFT_DOWN(vnStatRangeBar::mouseLButtonDown)
    EVT_LEFT_UP(vnStatRangeBar::mouseLButtonUp)
    EVT_MOUSE_CAPTURE_LOST(vnStatRangeBar::mouseCaptureLost)
wxEND_EVENT_TABLE()

namespace
{
wxColour darker(const wxColour& c)
{
    return wxColour(static_cast<unsigned char>(c.Red() * 0.75), static_cast<unsigned char>(c.Green() * 0.75),
                    static_cast<unsigned char>(c.Blue() * 0.75));
}
}

vnStatRangeBar::vnStatRangeBar() = default;

vnStatRangeBar::vnStatRangeBar(wxWindow* parent, int id)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, wxDefaultValidator, "control");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetSize(wxSize(210, 17));
    SetMinSize(wxSize(210, 17));
}

vnStatRangeBar::~vnStatRangeBar()
{
    if (HasCapture())
        ReleaseMouse();
}

void vnStatRangeBar::setValueRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void vnStatRangeBar::setIdealValueRange(double low, double high)
{
    m_idealLow = low;
    m_idealHigh = high;
}

void vnStatRangeBar::setQuestionableValueRange(double low, double high)
{
    m_questionableLow = low;
    m_questionableHigh = high;
}

void vnStatRangeBar::setActualValue(double value)
{
    m_actual = value;
}

double vnStatRangeBar::position(double value, int w) const
{
    // An empty value range has no scale to place anything on.
    const double span = m_maximum - m_minimum;
    return span != 0 ? w * value / span : 0;
}

void vnStatRangeBar::winErase(wxEraseEvent&)
{
}

void vnStatRangeBar::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paint(dc);
}

void vnStatRangeBar::band(wxDC& dc, double low, double high, const wxColour& colour, int w, int h)
{
    const double x0 = std::max(position(low, w), 1.0);
    const double x1 = std::min(position(high, w), static_cast<double>(w - 2));
    if (x1 <= x0)
        return;
    const int left = static_cast<int>(x0), width = static_cast<int>(x1 - x0), half = h / 2;
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(left, 1, width, h - 2);
    dc.SetBrush(wxBrush(darker(colour), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(left, half, width, half);
    dc.SetBrush(wxNullBrush);
}

void vnStatRangeBar::paint(wxDC& dc)
{
    const wxSize size = GetSize();
    const int w = size.x, h = size.y, half = h / 2;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(m_base, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, w, h);
    dc.SetBrush(wxNullBrush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(darker(m_base), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(1, half, w - 2, half);
    dc.SetBrush(wxNullBrush);
    if (m_questionableHigh > 0)
        band(dc, m_questionableLow, m_questionableHigh, m_questionable, w, h);
    if (m_idealHigh > 0)
        band(dc, m_idealLow, m_idealHigh, m_ideal, w, h);
    dc.SetPen(wxNullPen);
    if (m_actual > 0 && m_maximum != m_minimum)
    {
        const double t = position(m_actual, w);
        const int xa = static_cast<int>(t), xb = static_cast<int>(t + 1);
        dc.SetPen(wxPen(wxColour(90, 90, 90), 1, wxPENSTYLE_SOLID));
        dc.DrawLine(xa, 0, xa, h);
        dc.DrawLine(xb, 0, xb, h);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
        dc.DrawLine(xa, half, xa, h - 1);
        dc.DrawLine(xb, half, xb, h - 1);
    }
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
}

void vnStatRangeBar::mouseLButtonDown(wxMouseEvent&)
{
    m_pressed = true;
    if (!HasCapture())
        CaptureMouse();
}

void vnStatRangeBar::mouseLButtonUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
    if (m_pressed)
    {
        m_pressed = false;
        signalClicked.emit();
        signalClickedBar.emit(this);
    }
    m_pressed = false;
}

void vnStatRangeBar::mouseCaptureLost(wxMouseCaptureLostEvent&)
{
}
