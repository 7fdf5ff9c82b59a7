#pragma once

#include <unordered_map>

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

// A grid of cells drawn by hand, each with a label and a value text centred on a fill
// chosen from a colour scale by the cell's value relative to the largest value set since
// the last clear. A non-empty empty text replaces the cells by a grey centred message
// (leading markup up to its first "}" is not shown). A left click selects a cell and
// reports (row, column) through sigCellClicked. GUI thread only.
class vnHeatMap : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnHeatMap);
    wxDECLARE_EVENT_TABLE();

public:
    struct heat_cell
    {
        wxString label;
        double value = 0;
        wxString valueText;
        wxRect rect;
    };

    vnHeatMap();
    vnHeatMap(wxWindow* parent, int id, int rows, int cols);
    ~vnHeatMap() override;

    // Replaces the colour scale (lowest value first) by a copy of the list; no repaint.
    void setColors(const Array<wxColour>& colors);
    void setLabel(int row, int col, const wxString& text);
    // Sets a cell's value and text and raises the maximum; no repaint.
    void setValue(int row, int col, double value, const wxString& text);
    wxString getLabel(int row, int col) const;
    void getSelectedCell(int* row, int* col) const;
    void setEmptyText(const wxString& text);
    wxString getEmptyText() const { return m_emptyText; }
    // The size at which every cell holds its two lines.
    wxSize getRecommendedSize();
    // Empties every value (labels stay) and the maximum; no repaint.
    void clear();

    int getRows() const { return m_rows; }
    int getCols() const { return m_cols; }
    double getMaxValue() const { return m_maxValue; }
    const heat_cell* getCell(int row, int col) const;
    // The palette the current colour scale gives: 100 entries, entry 0 the neutral colour.
    Array<wxColour> buildPalette() const;
    // The palette index a value takes against the current maximum.
    int paletteIndex(double value) const;

    // Draws the whole control into a DC of the given size.
    void paint(wxDC& dc, const wxSize& size);

    Signal_2<int, int> sigCellClicked;

private:
    wxFont cellFont() const;
    // Text extents in the cell font, kept between paints (labels never change and value
    // texts repeat); emptied when the font changes.
    wxSize cellTextExtent(wxDC& dc, const wxString& text);
    int cellIndex(int row, int col) const;
    void winSize(wxSizeEvent& event);
    void winPaint(wxPaintEvent& event);
    void winErase(wxEraseEvent& event);
    void mouseLeftDown(wxMouseEvent& event);

    int m_rows = 0;
    int m_cols = 0;
    Array<heat_cell> m_cells;
    Array<wxColour> m_colors;
    double m_maxValue = 0;
    int m_selectedIndex = 0;
    wxString m_emptyText;
    std::unordered_map<wxString, wxSize> m_extents;
    wxString m_extentFont;
};
