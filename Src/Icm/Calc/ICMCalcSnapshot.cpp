/*
 * Turns the rows' stack texts into a small tagged text and reads them back by plain string search,
 * without an XML parser. build produces the text, write stores it, and parse checks the filetype
 * value before it collects any stack.
 */
#include "Icm/Calc/ICMCalcSnapshot.h"

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

#include <wx/filename.h>

namespace
{
const char* const kProgramVersion = "4.18.14";
}

wxString ICMCalcSnapshot::getPath()
{
    const wxString sep = wxFileName::GetPathSeparator();
    return Options::getDataDirectory() + sep + "ICM" + sep + "Calculator";
}

wxString ICMCalcSnapshot::build(const std::vector<row>& rows)
{
    wxString text = "<?xml version=\"1.0\"?>\r\n";
    text += wxString::Format("<Velvane version=\"%s\" filetype=\"ICM-Calc\" rversion=\"1.0\" >\r\n", kProgramVersion);
    for (const row& r : rows)
        text += wxString::Format("\t<C player=\"%d\">%s</C>\r\n", r.player, r.stack);
    text += "</Velvane>\r\n";
    return text;
}

bool ICMCalcSnapshot::write(const wxString& path, const wxString& text) { return wxWriteFile(path, text); }

// Rows come back by position and the player number is not read, so a file whose first row is
// player 3 still fills index 0.
bool ICMCalcSnapshot::parse(const wxString& text, const wxString& path, std::vector<wxString>& stacks)
{
    stacks.clear();
    wxString type;
    const int at = text.Find("filetype=\"");
    if (at != wxNOT_FOUND)
    {
        // 10 is the length of the searched text with its opening quote, so `rest` begins at the
        // value.
        const wxString rest = text.Mid(at + 10);
        const int end = rest.Find('"');
        if (end != wxNOT_FOUND)
            type = rest.Left(end);
    }
    if (type != "ICM-Calc")
    {
        logMessage("ICM Calculator::load", "Invalid File:" + path);
        return false;
    }
    wxStringArray pieces = vnTokenizeByString(text, "<C player=");
    for (size_t k = 1; k < static_cast<size_t>(pieces.getCount()) && stacks.size() < static_cast<size_t>(kRows); ++k)
    {
        const wxString& piece = pieces[static_cast<int>(k)];
        wxString value;
        const int open = piece.Find('>');
        if (open != wxNOT_FOUND)
        {
            const wxString rest = piece.Mid(open + 1);
            const int close = rest.Find("</C>");
            if (close != wxNOT_FOUND)
                value = rest.Left(close);
        }
        // A row lacking its closing tag adds an empty text, which keeps later rows at their index.
        stacks.push_back(value);
    }
    return true;
}
