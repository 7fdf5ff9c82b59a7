#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Database/Query/QueryFilter.h"

// Filter clauses: one filter group turned into one SQL condition. Each entry's template
// (from the filter definitions) has its typed placeholders filled with the entry's
// parameters, the active player resolved and raw text set aside; of its alternatives
// (written "a|b" at the top level) the first whose tables the statement's FROM list
// holds is used, or, failing that, the first that an optional FROM item can serve, whose
// marker then becomes required.
//
// Parameters never change what a statement does beyond their value: "{int:n}" takes an
// optional minus and digits, "{dbl:n}" also one point, "{date:n}" and "{time:n}" a single
// quoted literal of digits and date punctuation, and "{str:n}" or "{n}" text that is
// escaped for the quotes the template writes around it (an unquoted "{n}" takes numbers
// and commas only). An alternative with a parameter that fails its check is not used.
//
// Runs on the thread that starts a run; it writes only the lists and the flag it is given.

// Appends the group's condition to `out` (empty on entry): "(a) AND (b)" or the like, with
// no leading connector. `onlyTable` keeps only alternatives that read exactly that table;
// `exceptTable` drops those. Fills requiredMarkers and rawSections; may clear useCache.
void prvBuildFilter(const Array<wxString>& ignored, const QueryFilter::group& group, wxString& out,
                    const Array<wxString>& tables, const Array<wxString>& fromItems, Array<wxString>& requiredMarkers,
                    bool cacheCheck, bool& useCache, bool logCacheMisses, const wxString& section,
                    Array<wxString>& rawSections, const wxString& label, const wxString& onlyTable,
                    const wxString& exceptTable);

// The FROM fitting of one alternative: per table read, the fitting FROM item's name, "."
// and the column read; an empty list when a table has no item. Appends the markers of the
// optional items used (and of the items those need) to `markers`.
Array<wxString> prvProcess(const Array<wxString>& fromItems, const Array<wxString>& tables,
                           const Array<wxString>& columns, Array<wxString>& markers);

// The first entry, depth first, whose name matches the wildcard pattern; its name goes to
// `found` when given.
bool prvFindFilter(const QueryFilter::group& group, const wxString& pattern, wxString* found);
