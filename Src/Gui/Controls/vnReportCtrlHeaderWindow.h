#pragma once

#include <wx/panel.h>

class vnReportCtrl;
class wxDC;

// The strip of column titles of the report grid: draws each title with its image and sort
// state, sorts on a click (Ctrl adds a key), resizes a column when the right edge of its
// title is dragged and shows the column's tooltip. Titles, widths and sort keys are the
// grid's; the header keeps only its press and drag state. GUI thread only, under the
// grid's lock.
class vnReportCtrlHeaderWindow : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit vnReportCtrlHeaderWindow(vnReportCtrl* owner);

    // The keys belong to the body, which forwards them to the grid.
    bool AcceptsFocus() const override { return false; }

    int m_offsetX = 0;
    int m_pressedColumn = -1;
    int m_dragX = -1;
    bool m_pressed = false;
    bool m_resizing = false;
    wxString m_tooltip;

    // Whether the native header look is in use (one-line titles); taller headers are flat.
    bool usesNativeLook();

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnErase(wxEraseEvent& event);
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseUp(wxMouseEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    virtual void OnChar(wxKeyEvent& event);

    void paintStraightGradientBox(wxDC& dc, const wxRect& rect, const wxColour& from, const wxColour& to,
                                  bool vertical);

private:
    // The column whose title rectangle holds the point, or -1; its left edge in `left`.
    int columnAt(const wxPoint& point, int& left);
    void drawTitle(wxDC& dc, int column, const wxRect& rect, int pressedShift);

    vnReportCtrl* m_owner;
};
