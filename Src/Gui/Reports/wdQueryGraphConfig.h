#pragma once

// "Configure Graph": one row per series of a query graph's visible axes, each with the
// series' title, a colour box and, for line graphs, a line width from 0 to 5. "Reset to
// Default" ends the dialog as OK with the reset flag set. GUI thread only.

#include <wx/colour.h>

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnColorBox;
class wxSpinCtrl;
class wxBoxSizer;
class wxFlexGridSizer;

class wdQueryGraphConfig : public WindowDialog
{
    wxDECLARE_CLASS(wdQueryGraphConfig);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_RESET = 11617;

    wdQueryGraphConfig(wxWindow* parent, const wxString& name);
    ~wdQueryGraphConfig() override;

    // A width of -1 gives the row no width control.
    void setDatapoints(Array<wxString> titles, Array<wxColour> colours, Array<int> widths);
    // Appends, per row, the colour and the width (-1 for a row without one).
    void getDatapoints(Array<wxColour>* colours, Array<int>* widths);
    bool wasReset() const { return m_reset; }
    const wxString& getControlName() const { return m_name; }

    // For tests: the rows' controls (the spin control is null for a row without one).
    int getRowCount() const { return m_colours.getCount(); }
    vnColorBox* getColourBox(int row) const { return m_colours[row]; }
    wxSpinCtrl* getWidthCtrl(int row) const { return m_widths[row]; }
    wxFlexGridSizer* getGrid() const { return m_grid; }

    void btnReset(wxCommandEvent& event);

private:
    wxString m_name;
    Array<vnColorBox*> m_colours;
    Array<wxSpinCtrl*> m_widths;
    Array<wxWindow*> m_rowWindows;
    wxBoxSizer* m_sizer = nullptr;
    wxFlexGridSizer* m_grid = nullptr;
    bool m_reset = false;
};
