#pragma once

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnReportCtrl;
class vnStatExpression;
class wxCheckBox;
class wxListEvent;

// "Choose Filter Type": whether the user edits the report's simple filters (5103) or
// its expression filters (5104); 5101 for Cancel and the close box. GUI thread only.
class wdRepEditFiltersChoose : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdRepEditFiltersChoose(wxWindow* parent, bool hasSimpleFilters, bool hasExpressionFilters);

    void btnYes(wxCommandEvent& event);
    void btnNo(wxCommandEvent& event);
};

// "Edit Report Filter": the report's expression filters (conditions on the section's
// columns and statistics, each checked against the active database before it is kept)
// and whether the report filters on the active player. Works on a copy of the list;
// after OK the caller reads it back with getFilters. GUI thread only.
class wdRepEditFilters : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_NEW = 11209;
    static constexpr int ID_SAVE = 11210;
    static constexpr int ID_REMOVE = 11211;

    wdRepEditFilters(wxWindow* parent, const wxString& section, bool filterOnActivePlayer,
                     const Array<wxString>& filters);

    Array<wxString> getFilters() const { return m_filters; }
    bool getActivePlayer() const;

    bool validateFilter(bool show);
    static bool validateFilter(void* dialog);
    // Stores the editor's expression into the list (a new entry when none is current).
    bool save();
    // Asks about unsaved changes of the editor; false when the user cancelled.
    bool checkSave();
    bool canClose(wxString& message, wxString& caption) override;
    void refresh();

    // The user selected that row of the grid.
    void selectRow(int row);

    void btnOK(wxCommandEvent& event);
    void btnNew(wxCommandEvent& event);
    void btnSave(wxCommandEvent& event);
    void btnRemove(wxCommandEvent& event);
    void lstChanged(wxListEvent& event);

    int getCurrentIndex() const { return m_current; }
    vnReportCtrl* getGrid() const { return m_grid; }
    vnStatExpression* getExpression() const { return m_expression; }
    wxCheckBox* getActivePlayerBox() const { return m_activePlayer; }

private:
    // Selects a row without treating it as the user's choice.
    void selectQuietly(int row);

    wxString m_section;
    Array<wxString> m_filters;
    int m_current = -1;
    bool m_quiet = false;
    vnReportCtrl* m_grid = nullptr;
    vnStatExpression* m_expression = nullptr;
    wxCheckBox* m_activePlayer = nullptr;
};
