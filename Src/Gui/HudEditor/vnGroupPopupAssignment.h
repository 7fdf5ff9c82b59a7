#pragma once

#include <wx/string.h>

#include "Core/Array.h"

// A group's popup assignment: lines "TTL:" title "\tPOP:" popup name "\n". The group
// properties panel shows one row a line holding the popup name and writes the title equal
// to the name.

// The popup names of the text, one a line. An empty text, "TTL:Default\tPOP:\n" and
// "TTL:\tPOP:\n" attach nothing; a bare name of the older form is one row.
Array<wxString> vnPopupAssignmentRows(const wxString& text);
// The text of the rows in order; no rows give an empty text.
wxString vnPopupAssignmentText(const Array<wxString>& rows);
// The padding typed in its field: a whole number, the decimal part cut; an empty or
// unreadable text gives 1.
int vnGroupPaddingFromText(const wxString& text);
