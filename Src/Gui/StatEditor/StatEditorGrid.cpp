/*
 * Writes saved items into a report grid and shows stored summaries in a combo box, working only on
 * the controls passed in and keeping no state between calls.
 */
#include "Gui/StatEditor/StatEditorGrid.h"

#include "Gui/Controls/vnReportCtrl.h"

namespace StatEditorGrid
{
const char* const kSummaryTypes[8] = {"Count", "Count Unique", "Sum", "Average", "Min", "Max", "Copy", "Append"};

void showSummary(wxComboBox* list, wxString& stored)
{
    for (unsigned int i = 0; i < list->GetCount(); ++i)
    {
        // An empty text matches nothing. In a list ordered like kSummaryTypes, a stored "sum"
        // selects index 2 and becomes "Sum".
        if (!stored.empty() && list->GetString(i).CmpNoCase(stored) == 0)
        {
            list->SetSelection(static_cast<int>(i));
            stored = list->GetString(i);
            return;
        }
    }
    list->SetSelection(wxNOT_FOUND);
}

void writeSavedRow(vnReportCtrl* grid, const wxString& name, const wxString& tooltip, bool isProtected,
                   bool overwrite)
{
    // Stays -1 while no row is chosen. If no row of that name is found or overwrite is off, the
    // active row is taken; a new row is added only when there is none.
    int target = -1;
    if (overwrite)
    {
        for (int row = grid->getRowCount() - 1; row >= 0; --row)
        {
            if (grid->getSortDataIndex(row, 0) == name)
            {
                target = row;
                break;
            }
        }
    }
    if (target < 0 && grid->getRowCount() > 0)
        target = grid->getActiveRow();
    const wxString protectedText = isProtected ? "true" : "false";
    if (target >= 0)
    {
        // Sorting can move the row, so it is found again by its id and not by its index.
        const int id = grid->getRowID(target);
        grid->setDataIndex(target, 0, name, name, tooltip);
        grid->setDataIndex(target, 1, protectedText, wxString(), wxString());
        grid->sort();
        grid->showRowID(id, true, true);
        if (grid->getActiveRowID() != id)
            grid->setActiveRowID(id, true, false, false);
        if (grid->getActiveRow() >= 0)
            grid->makeRowVisible(grid->getActiveRow());
        return;
    }
    // The row count serves as the new id: with 3 rows, the added one gets id 3.
    const int id = grid->getRowCount();
    grid->addRow(id, -1);
    const int row = grid->getRowCount() - 1;
    grid->setDataIndex(row, 0, name, name, tooltip);
    grid->setDataIndex(row, 1, protectedText, wxString(), wxString());
    grid->setActiveRow(row, true, false, false);
    grid->sort();
    grid->showRowID(id, true, true);
    if (grid->getActiveRow() >= 0)
        grid->makeRowVisible(grid->getActiveRow());
}
} // namespace StatEditorGrid
