// Mail programs that wrap long lines break hand histories sent as message text: a hand's
// header line split after its date, an action line split after a word. This file puts
// such messages back together before they are split into their sections.

#include <algorithm>

#include "Core/Log.h"
#include "Import/ImportManual.h"

namespace
{
const char* const kRepairComponent = "ImportManual::RepairSplitEmail";

bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// A line that ends in a date followed by the line's "\r", such as "... 2009/03/14\r": the
// two digits after the first separator, both separators alike ("-" or "/").
bool endsInDate(const wxString& line)
{
    const size_t length = line.length();
    if (length <= 40)
        return false;
    const wxUniChar first = line[length - 7];
    const wxUniChar second = line[length - 4];
    return isDigit(line[length - 5]) && isDigit(line[length - 6]) && first == second && (first == '-' || first == '/');
}

// The text before the first "\n" (all of it without one), and the text after it.
wxString takeLine(wxString& rest)
{
    const int end = rest.Find('\n');
    if (end == wxNOT_FOUND)
    {
        wxString line = rest;
        rest.clear();
        return line;
    }
    wxString line = rest.Left(static_cast<size_t>(end));
    rest.erase(0, static_cast<size_t>(end) + 1);
    return line;
}
} // namespace

bool ImportManual::repairSplitEmail(wxString& text)
{
    const wxString lower = text.Lower();
    if (lower.Contains("quoted-printable"))
        return false;
    if (lower.Contains(" format=flowed"))
    {
        logMessage(kRepairComponent, "format=flowed repair");
        text.Replace(" \r\n", " ");
    }

    // Only the body after the subject line counts: a message whose longest line there would
    // fit a mail program's wrap width, or that holds no wrapped date line, is left as it is.
    bool afterSubject = false;
    bool candidate = false;
    size_t longest = 0;
    {
        wxString rest = text;
        while (!rest.empty())
        {
            const wxString line = takeLine(rest);
            if (!afterSubject)
            {
                afterSubject = line.Contains("ubject:");
                continue;
            }
            longest = std::max(longest, line.length());
            candidate = candidate || endsInDate(line);
        }
    }
    if (text.empty() || longest > 77 || !candidate)
        return false;

    logMessage(kRepairComponent, "attempting to repair splits");
    wxString rest = text;
    wxString out;
    wxString previous;
    bool joined = false;
    bool subject = false;
    while (!rest.empty())
    {
        wxString line = takeLine(rest);
        const size_t length = line.length();
        bool joinNext = false;
        if (!subject)
        {
            // The header block is not part of the rebuilt text; the subject line is.
            if (line.Contains("ubject:"))
            {
                subject = true;
                out += line + "\n";
            }
        }
        else if (length < 21)
        {
            out += line + "\n";
        }
        else if (!line.Contains(" ") && previous.length() + length >= 79)
        {
            // The tail of the line before: glued back with one space in place of its line end.
            if (out.EndsWith("\n"))
                out.RemoveLast();
            if (out.EndsWith("\r"))
                out.RemoveLast();
            out += " " + line + "\n";
            joined = true;
        }
        else if (length > 65 || (length > 40 && endsInDate(line)))
        {
            joinNext = true;
        }
        else
        {
            out += line + "\n";
        }

        if (joinNext)
        {
            const bool numbered = line.StartsWith("#");
            line += takeLine(rest);
            line.Replace("\r", numbered ? "" : " ");
            out += line + "\n";
            joined = true;
        }
        previous = line;
    }
    text = out;
    return joined;
}
