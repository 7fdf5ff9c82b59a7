#pragma once

#include "Core/Array.h"
#include "Database/Stats/StatManager.h"
#include "Gui/WindowDialog.h"

class vnStatExpression;
class wxCheckBox;

// "Edit Report Advanced Options": whether a report has a summary row and its row colour
// expression (the override "row_color"). Works on a copy of the overrides; after OK the
// caller reads them back with getOvers. GUI thread only.
class wdRepEditAdvanced : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdRepEditAdvanced(wxWindow* parent, const wxString& section, bool hasSummary,
                      const Array<StatManager::st_override>& overrides);

    bool hasSummary() const;
    Array<StatManager::st_override> getOvers() const;

    // Tests the row colour expression: an empty one passes; the failures are always
    // shown, the success only with `show`.
    bool validateRowColorExpr(bool show);
    static bool validateRowColorExpr(void* dialog);

    // What OK does: false (the dialog stays open) when the expression fails.
    bool okay();
    void btnOK(wxCommandEvent& event);

    wxCheckBox* getSummaryBox() const { return m_summary; }
    vnStatExpression* getExpression() const { return m_expression; }

private:
    wxString m_section;
    Array<StatManager::st_override> m_overrides;
    wxCheckBox* m_summary = nullptr;
    vnStatExpression* m_expression = nullptr;
};
