/*
 * Reads and writes the OnGame settings in one options group and finds hand history folders below
 * the home directory. The folder list goes through a SiteFolderList that is built anew for each
 * call and is given the detection function; the other settings use the options store directly.
 * Nothing is cached here, so each getter asks the store again. Seat and layout keys contain the
 * table size, which keeps the sizes apart.
 */
#include "Sites/OnGame/OnGameOptions.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteFolderList.h"

const char* const OnGameOptions::GROUP = "Site.OnGame";

namespace
{
// Both lists hold ten "x,y" points separated by "|", the form a stored setting must also have.
const char* const kTablePoints = "46,72|226,17|369,16|547,18|721,54|724,397|552,429|400,428|226,431|51,397";
const char* const kMiniPoints = "47,53|147,42|251,40|350,39|451,48|450,244|353,257|249,257|150,258|47,245";

SiteFolderList folders()
{
    return SiteFolderList(OnGameOptions::GROUP, "HandHistoryDirectories", &OnGameOptions::detectHandHistoryDirectories,
                          SiteFolderList::Rules{});
}

void findNamed(const wxString& folder, const wxString& name, Array<wxString>& out, int depth)
{
    // The depth limit ends the recursion where a directory link leads back to one of its parents.
    if (depth > 32)
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString child;
    // Hidden folders are included, since names that begin with a dot count as hidden on Unix
    // systems.
    for (bool more = dir.GetFirst(&child, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&child))
    {
        const wxString path = folder + "/" + child;
        if (child == name)
            out.add(path);
        // A folder that matched is searched as well, so a match inside a match is also listed,
        // after its parent. The name comparison is case-sensitive.
        findNamed(path, name, out, depth + 1);
    }
}
}

Array<wxString> OnGameOptions::handHistoryDirectories()
{
    return folders().read();
}

void OnGameOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

Array<wxString> OnGameOptions::detectHandHistoryDirectories()
{
    Array<wxString> found;
    const wxString home = wxFileName::GetHomeDir();
    for (const char* root : {"/.P5", "/.P5JavaClientSettings", "/P5JavaClientSettings"})
    {
        // Each root that exists is searched, and results are added in the order of the roots.
        const wxString path = home + root;
        if (!wxDirExists(path))
            continue;
        logMessage("OnGameOptions", "Searching: " + path);
        Array<wxString> named;
        findNamed(path, "handhistory", named, 0);
        for (const wxString& folder : named)
            if (wxDirExists(folder))
                found.add(folder);
    }
    return found;
}

bool OnGameOptions::strobeHud()
{
    return Options::getBoolean(GROUP, "StrobeHud", true, wxString());
}

void OnGameOptions::strobeHud(bool enabled)
{
    Options::setBoolean(GROUP, "StrobeHud", enabled, wxString());
}

int OnGameOptions::preferredSeat(int tableSize)
{
    const wxString text = Options::getString(GROUP, wxString::Format("Preferred.%d", tableSize), wxString(), wxString());
    // 0 stands for no stored seat. The setter writes 0 as an empty text, which comes back as 0
    // here; seat 8 at size 10 is stored as "8" under "Preferred.10".
    return text.empty() ? 0 : wxGetAsInt(text, 10, 0);
}

void OnGameOptions::preferredSeat(int tableSize, int seat)
{
    Options::setString(GROUP, wxString::Format("Preferred.%d", tableSize),
                       seat == 0 ? wxString() : wxString::Format("%d", seat), wxString());
}

Array<wxPoint> OnGameOptions::centerPoints(int tableSize, bool mini)
{
    wxString text = Options::getString(GROUP, wxString::Format("CenterPoints.%d%s", tableSize, mini ? ".Mini" : ""),
                                       wxString(), wxString());
    wxStringArray pieces = wxTokenize(text, "|", false);
    // A stored list counts only when it has exactly one point per seat: nine points for size 10
    // are dropped as a whole and the built-in list is used.
    if (text.empty() || pieces.getCount() != tableSize)
        pieces = wxTokenize(mini ? kMiniPoints : kTablePoints, "|", false);
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        const wxStringArray xy = wxTokenize(piece, ",", false);
        // A piece without exactly two parts becomes (0,0) instead of being skipped, so the later
        // points keep their seat index.
        points.add(xy.getCount() == 2 ? wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0)) : wxPoint(0, 0));
    }
    return points;
}

bool OnGameOptions::alwaysOnTop()
{
    return Options::getBoolean(GROUP, "AlwaysOnTop", false, wxString());
}
