#pragma once

#include <wx/control.h>

#include "Core/Signals.h"

// One statistic value of a player against three ranges on one horizontal scale: the
// full range (grey, darker lower half), the ideal range (green) over the questionable
// range (light grey), and a two-pixel marker at the value. Setters only store: owners
// Refresh after setting. A press on the bar released anywhere is a click.
// GUI thread only.
class vnStatRangeBar : public wxControl
{
    wxDECLARE_DYNAMIC_CLASS(vnStatRangeBar);
    wxDECLARE_EVENT_TABLE();

public:
    vnStatRangeBar();
    vnStatRangeBar(wxWindow* parent, int id);
    ~vnStatRangeBar() override;

    void setValueRange(double minimum, double maximum);
    void setIdealValueRange(double low, double high);
    void setQuestionableValueRange(double low, double high);
    void setActualValue(double value);

    void paint(wxDC& dc);

    Signal_0 signalClicked;
    Signal_1<vnStatRangeBar*> signalClickedBar;

private:
    void winPaint(wxPaintEvent& event);
    void winErase(wxEraseEvent& event);
    void mouseLButtonDown(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
    void band(wxDC& dc, double low, double high, const wxColour& colour, int w, int h);
    double position(double value, int w) const;

    double m_minimum = 0;
    double m_maximum = 100;
    double m_idealLow = 0;
    double m_idealHigh = 0;
    double m_questionableLow = 0;
    double m_questionableHigh = 0;
    double m_actual = 0;
    wxColour m_base = wxColour(125, 125, 125);
    wxColour m_ideal = wxColour(100, 255, 100);
    wxColour m_questionable = wxColour(225, 225, 225);
    bool m_pressed = false;
};
