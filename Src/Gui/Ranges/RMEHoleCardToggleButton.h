#pragma once

#include <wx/control.h>
#include <wx/tglbtn.h>

class wxDC;

// One cell of the 13 x 13 hand grid: a toggle control painted by the program in the
// colour of the hand's cumulative percentage in the current range model, with a vertical
// gradient while selected and flat while not. A click flips the value and sends the
// toolkit's toggle-button event (wxEVT_TOGGLEBUTTON) with the cell's id, as a toggle button
// does. The label is the hand name, or two lines (hand name, newline, a number).
class RMEHoleCardToggleButton : public wxControl
{
    wxDECLARE_EVENT_TABLE();

public:
    RMEHoleCardToggleButton(wxWindow* parent, int id, const wxString& label);

    bool GetValue() const { return m_value; }
    // Sets the value without an event; repaints when it changed.
    void SetValue(bool value);

    // The hand's cumulative percentage in the owner's current model; the owner writes it
    // and repaints the cell.
    double handPct = 0;

    // Paints the cell into a device context of the given size (the paint handler and tests
    // use it).
    void paintTo(wxDC& dc, const wxSize& size);
    virtual void winPaint(wxPaintEvent& event);

    // Fills the rectangle line by line from start to end (top to bottom when vertical).
    static void paintStraightGradientBox(wxDC& dc, const wxRect& rect, const wxColour& start, const wxColour& end,
                                         bool vertical);

    bool AcceptsFocus() const override { return IsEnabled(); }

protected:
    wxSize DoGetBestSize() const override;

private:
    void winLeftDown(wxMouseEvent& event);
    void winLeftUp(wxMouseEvent& event);
    void winKey(wxKeyEvent& event);
    void toggle();

    bool m_value = false;
    bool m_pressed = false;
};
