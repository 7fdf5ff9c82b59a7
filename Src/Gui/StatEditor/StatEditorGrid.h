#pragma once

#include <wx/combobox.h>
#include <wx/string.h>

class vnReportCtrl;

// How the column and variable pages write a saved item into the container's grid: the
// row of that name (searched from the bottom) when overwriting, else the active row, else
// a new row; then sorted, shown, made active and scrolled into view.
namespace StatEditorGrid
{
void writeSavedRow(vnReportCtrl* grid, const wxString& name, const wxString& tooltip, bool isProtected,
                   bool overwrite);

// The summary types of columns and variables, in the order of their lists.
extern const char* const kSummaryTypes[8];

// Shows a stored summary in its list. Stored summaries are read without regard to case
// ("sum" and "Sum" are one summary), so the list's entry of any case is chosen and
// `stored` becomes that entry's text, against which later changes are told. A summary
// that is not in the list (or none) shows no choice and `stored` is kept.
void showSummary(wxComboBox* list, wxString& stored);
} // namespace StatEditorGrid
