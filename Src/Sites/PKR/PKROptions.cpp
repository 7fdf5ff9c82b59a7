/*
 * Turns the stored texts and numbers of the PKR group into folders, seats and points, with
 * built-in values where a setting is missing. Keys of seats and points carry the table size, so
 * the sizes are stored apart.
 */
#include "Sites/PKR/PKROptions.h"

#include <wx/filefn.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteClientRoots.h"

namespace
{
const char* const kApplication = "PKR Poker.app";

// Points are "x,y" pairs parted by "|", one per seat; locate passes them on beside the reference
// size of 1024 by 768.
const char* builtInPoints(int size)
{
    switch (size)
    {
    case 2:
        return "169,301|846,297";
    case 3:
        return "179,304|512,164|845,304";
    case 6:
        return "238,484|152,286|394,162|630,160|869,288|786,484";
    case 8:
        return "287,474|146,382|170,220|404,154|622,154|854,220|884,382|739,474";
    case 9:
        return "288,505|135,417|132,246|334,166|512,166|693,166|890,246|890,420|737,505";
    case 10:
        return "312,506|146,458|116,298|228,186|418,164|604,164|794,186|909,298|880,458|717,504";
    default:
        return nullptr;
    }
}
}

bool PKROptions::isSavingHands()
{
    return SiteClientRoots(GROUP).hasApplication(kApplication);
}

wxString PKROptions::getExecutable()
{
    return isSavingHands() ? SiteClientRoots(GROUP).application(kApplication) : wxString();
}

wxString PKROptions::prvHandHistoryDirectory()
{
    return wxReplace(Options::getUserDocumentsDirectory(), "Documents", "pkr/handhistory");
}

wxString PKROptions::handHistoryDirectory()
{
    wxString folders = Options::getString(GROUP, "HandHistoryDirectory", wxString());
    // Empty and "-" differ: an empty setting brings the default folder, while "-" stands for no
    // folder.
    if (folders.empty())
        folders = prvHandHistoryDirectory();
    if (folders == "-" || folders == "-;")
        return wxString();
    return folders;
}

void PKROptions::preferredSeat(int size, int seat)
{
    const wxString key = wxString::Format("Preferred.%d", size);
    if (seat != 0)
        Options::setInteger(GROUP, key, seat);
    else
        Options::setString(GROUP, key, wxString());
}

int PKROptions::preferredSeat(int size)
{
    return Options::getInteger(GROUP, wxString::Format("Preferred.%d", size), 0);
}

Array<wxPoint> PKROptions::centerPoints(int size, const wxString& theme)
{
    wxString text = Options::getString(GROUP, wxString::Format("CenterPoints.%s.%d", theme, size), wxString());
    wxStringArray pieces = wxTokenize(text, "|", false);
    // Stored points count only when there is one per seat. A size without built-in points, such as
    // 4, keeps what was stored, whatever its count.
    if ((text.empty() || static_cast<int>(pieces.getCount()) != size) && builtInPoints(size))
        pieces = wxTokenize(builtInPoints(size), "|", false);
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        // A piece that is not a pair becomes (0,0) instead of being dropped, so that the seats
        // after it keep their index.
        const wxStringArray xy = wxTokenize(piece, ",", false);
        if (xy.getCount() == 2)
            points.add(wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0)));
        else
            points.add(wxPoint(0, 0));
    }
    return points;
}
