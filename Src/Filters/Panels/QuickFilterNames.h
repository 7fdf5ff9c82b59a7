#pragma once

#include <wx/string.h>

#include "Core/Array.h"

class wxWindow;
class vnReportCtrl;

// What the two quick-filter dialogs share: their one-column list of a section's quick
// filters, sorted by code point, and the question before a quick filter is replaced.
// GUI thread only.
namespace QuickFilterNames
{
// The list: one column "Quick Filters", 150 pixels wide, rows highlighted, no grid lines.
vnReportCtrl* createList(wxWindow* parent);
// Clears the list and adds the section's names in ascending code-point order; returns
// them in that order.
Array<wxString> fill(vnReportCtrl* list, const wxString& section);
// The name in the active row, or empty without one.
wxString selected(vnReportCtrl* list);
// Makes the row holding the name active (none when no row holds it).
void select(vnReportCtrl* list, const wxString& name);
// Whether the name can be stored: not empty, and without the TAB and line breaks that
// separate the parts of the quick-filter file (a name holding one would come back split
// into a wrong name and filter). Otherwise a box says why and the answer is false.
bool acceptable(const wxString& name, wxWindow* parent);
// "Overwrite Existing?" with Yes and No; true for Yes.
bool confirmOverwrite(const wxString& name, wxWindow* parent);
} // namespace QuickFilterNames
