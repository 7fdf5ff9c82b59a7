#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class RMEHoleCardToggleButton;
class wxButton;

// The "&Group Select" and "&Clear" bar under a hand grid: selects groups of hands (pairs,
// suited, connectors, gappers, broadway, any ace, invert) on the owner's 169 cells, or
// deselects them all, and emits changeSignal after every change. The bar neither owns nor
// copies the cells and must not outlive them.
class vnRangeSelectPanel : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(vnRangeSelectPanel);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_BROADWAY = 10076,
        ID_PAIRS = 10077,
        ID_SUITED = 10078,
        ID_NON_SUITED = 10079,
        ID_ANY_ACE = 10080,
        ID_INVERT = 10082,
        ID_SUITED_CONNECTORS = 10083,
        ID_NON_SUITED_CONNECTORS = 10084,
        ID_SUITED_ONE_GAPPERS = 10085,
        ID_NON_SUITED_ONE_GAPPERS = 10086,
        ID_SUITED_TWO_GAPPERS = 10087,
        ID_NON_SUITED_TWO_GAPPERS = 10088,
        ID_GROUP_SELECT = 10089,
        ID_CLEAR = 10090
    };

    vnRangeSelectPanel(wxWindow* parent, int id, Array<RMEHoleCardToggleButton*>& cells);

    // Selects every cell named in the list (exact names); others stay as they are.
    void setMatchGroup(const wxString* names, int count);
    void setMatchGroup(const Array<wxString>& names);

    // Runs the group command of a menu id (what the menu entries do).
    void runGroup(int menuId);
    // Deselects every cell ("&Clear").
    void clearAll();

    Signal_0 changeSignal;

    // The popup menu's entries, in menu order: text and id.
    static const std::vector<std::pair<const char*, int>>& menuEntries();

private:
    vnRangeSelectPanel() : m_cells(nullptr) {}
    void btnSelect(wxCommandEvent& event);
    void btnClear(wxCommandEvent& event);
    void menuGroup(wxCommandEvent& event);
    // Sets each matching cell (or flips every cell), repaints it, then emits.
    void apply(bool (*matches)(const wxString& hand), bool invert);
    void setCell(RMEHoleCardToggleButton* cell, bool value);

    Array<RMEHoleCardToggleButton*>* m_cells;
    wxButton* m_select = nullptr;
};
