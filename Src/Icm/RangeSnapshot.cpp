/*
 * Turns the calculator's lines into a small XML text and back. Saving goes from build to write;
 * loading goes from read, which cuts a file into numbered elements, to apply, which puts them into
 * the lines. Reading looks for literal markers rather than parsing XML, so the header attribute
 * and the "<C player=" and "</C>" tags that build writes must stay in step with what read searches
 * for.
 */
#include "Icm/RangeSnapshot.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Locale.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"

namespace
{
// Works one character at a time, so the "&" of a reference just written is not escaped again:
// "a<b" becomes "a&#60;b".
wxString escaped(const wxString& text)
{
    wxString out;
    for (const wxUniChar c : text)
    {
        if (c == '&')
            out += "&#38;";
        else if (c == '<')
            out += "&#60;";
        else if (c == '>')
            out += "&#62;";
        else
            out += c;
    }
    return out;
}
} // namespace

wxString RangeSnapshot::getPath()
{
    return Options::getDataDirectory() + vnxPathSeparator + "HandRange" + vnxPathSeparator + "Holdem" +
           vnxPathSeparator + "Snapshots";
}

wxString RangeSnapshot::build(bool omaha, const wxString* lines, bool all, int current)
{
    wxString text = "<?xml version=\"1.0\"?>\r\n";
    text += wxString::Format("<Velvane version=\"4.18.14\" filetype=\"rangesnapshot\" rversion=\"1.0\" game=\"%s\">\r\n",
                             omaha ? "Omaha" : "Holdem");
    for (int i = 0; i < kLines; ++i)
        if (all || i == current)
            text += wxString::Format("\t<C player=\"%d\">%s</C>\r\n", i, escaped(lines[i]));
    text += "</Velvane>\r\n";
    return text;
}

bool RangeSnapshot::write(const wxString& path, const wxString& text)
{
    return wxWriteFile(path, text);
}

bool RangeSnapshot::read(const wxString& path, std::vector<element>& elements)
{
    elements.clear();
    // Elements are cut from the text as written, and only then are their references turned
    // back, so that a line's text holding "</C>" stays whole.
    wxString raw;
    wxFFile file;
    if (wxFileExists(path) && file.Open(path, "rb"))
        file.ReadAll(&raw, wxConvUTF8);
    const wxString text = processXML(raw);
    const int type = text.Find("filetype=\"");
    // 10 is the length of the marker filetype=" including its opening quote, so rest begins at the
    // value itself.
    const wxString rest = type == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(type) + 10);
    // BeforeFirst gives the whole string when there is no quote, so the last test is what rejects
    // a header cut off right after the value.
    if (type == wxNOT_FOUND || rest.BeforeFirst('"') != "rangesnapshot" || rest.Find('"') == wxNOT_FOUND)
    {
        logMessage("RangeModel::load", "Invalid File:" + path);
        return false;
    }
    const wxStringArray pieces = vnTokenizeByString(raw, "<C player=");
    // The piece before the first element is the header.
    for (int i = raw.StartsWith("<C player=") ? 0 : 1; i < pieces.getCount(); ++i)
    {
        const wxString& piece = pieces[i];
        element e;
        e.player = wxGetAsInt(piece.AfterFirst('"').BeforeFirst('"'), 10, 0);
        const wxString body = piece.AfterFirst('>');
        // An element without its closing tag keeps the rest of its piece as its text.
        const int end = body.Find("</C>");
        e.text = processXML(end == wxNOT_FOUND ? body : body.Left(static_cast<size_t>(end)));
        elements.push_back(e);
    }
    return true;
}

std::vector<int> RangeSnapshot::apply(const std::vector<element>& elements, bool all, int current, wxString* lines)
{
    std::vector<int> changed;
    if (all)
    {
        for (int i = 0; i < kLines; ++i)
        {
            lines[i] = i < static_cast<int>(elements.size()) ? elements[static_cast<size_t>(i)].text : wxString();
            changed.push_back(i);
        }
        return changed;
    }
    // A lone element is taken whatever its number; among several, the last one whose number
    // matches wins.
    if (elements.size() == 1)
        lines[current] = elements[0].text;
    else
        for (const element& e : elements)
            if (e.player == current)
                lines[current] = e.text;
    changed.push_back(current);
    return changed;
}
