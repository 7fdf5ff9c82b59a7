/*
 * Turns the stored popup text into rows of names and back, and reads the padding field; going
 * through rows drops each title, which is then rewritten from the name.
 */
#include "Gui/HudEditor/vnGroupPopupAssignment.h"

#include <wx/tokenzr.h>

#include "Core/StringFunctions.h"

Array<wxString> vnPopupAssignmentRows(const wxString& text)
{
    Array<wxString> rows;
    wxString value = text;
    if (value == "TTL:Default\tPOP:\n" || value == "TTL:\tPOP:\n")
        value.clear();
    // A bare "Main" becomes "TTL:Default\tPOP:Main\n", so one parser serves both forms.
    if (!value.empty() && !value.StartsWith("TTL:"))
        value = "TTL:Default\tPOP:" + value + "\n";
    // wxTOKEN_STRTOK skips empty lines, so the closing newline adds no row.
    wxStringTokenizer lines(value, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        wxString line = lines.GetNextToken();
        int pop = line.Find("POP:");
        rows.add(pop == wxNOT_FOUND ? wxString() : line.Mid(static_cast<size_t>(pop) + 4));
    }
    return rows;
}

wxString vnPopupAssignmentText(const Array<wxString>& rows)
{
    wxString text;
    for (const wxString& name : rows)
        text += "TTL:" + name + "\tPOP:" + name + "\n";
    return text;
}

int vnGroupPaddingFromText(const wxString& text)
{
    return wxGetAsInt(text, 10, 1);
}
