/*
 * Keeps the site's folder list and seat points in the Options store and reads them anew at each
 * call. Stored seat points win over the built-in table when there is one for each seat.
 */
#include "Sites/RunItOnce/RunItOnceOptions.h"

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

const char* const RunItOnceOptions::GROUP = "Site.RunItOnce";

namespace
{
// An empty result means that there are no built-in points for this table size; centerPoints then
// keeps whatever the store holds.
wxString builtInPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "280,803|280,87";
    case 6:
        return "280,803|41,619|41,299|280,87|519,299|519,623";
    case 7:
        return "280,803|41,603|41,299|179,111|383,111|521,301|521,607";
    case 8:
        return "280,803|41,623|41,437|41,253|280,87|519,253|519,435|519,623";
    default:
        return wxString();
    }
}
}

Array<wxString> RunItOnceOptions::handHistoryDirectories()
{
    const wxString text = Options::getString(GROUP, "HandHistoryDirectory", wxString());
    Array<wxString> folders;
    // A list whose only entry is "-" is written as "-;", so both forms read back as empty.
    if (text.empty() || text == "-" || text == "-;")
        return folders;
    for (const wxString& piece : wxTokenize(text, ";", false))
        folders.add(piece);
    return folders;
}

void RunItOnceOptions::handHistoryDirectories(Array<wxString> folders)
{
    wxString text;
    for (const wxString& folder : folders)
        text += folder + ";";
    Options::setString(GROUP, "HandHistoryDirectory", text.empty() ? wxString("-") : text);
}

void RunItOnceOptions::handHistoryDirectoriesReset()
{
    Options::setString(GROUP, "HandHistoryDirectory", wxString());
}

Array<wxString> RunItOnceOptions::detectHandHistoryDirectories(bool)
{
    return Array<wxString>();
}

Array<wxString> RunItOnceOptions::detectHandHistoryDirectories()
{
    return detectHandHistoryDirectories(false);
}

Array<wxPoint> RunItOnceOptions::centerPoints(int seats)
{
    wxStringArray pieces =
        wxTokenize(Options::getString(GROUP, wxString::Format("CenterPoints.%d", seats), wxString()), "|", false);
    const wxString builtIn = builtInPoints(seats);
    // Stored points with the wrong count are replaced only if built-in ones exist: three stored
    // points for 6 seats give way, while those for 9 seats stay.
    if ((pieces.isEmpty() || static_cast<int>(pieces.getCount()) != seats) && !builtIn.empty())
        pieces = wxTokenize(builtIn, "|", false);
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        const wxStringArray parts = wxTokenize(piece, ",", false);
        // "280,803" becomes 751, 884. A malformed piece becomes 0, 0 instead of being dropped, so
        // that the points after it keep their seat index.
        points.add(parts.getCount() == 2 ? wxPoint(wxGetAsInt(parts[0], 10, 0) + 471, wxGetAsInt(parts[1], 10, 0) + 81)
                                     : wxPoint(0, 0));
    }
    return points;
}

int RunItOnceOptions::preferredSeat(int)
{
    return 0;
}
