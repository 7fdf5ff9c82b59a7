#include "Sites/MicroGame/MGOptions.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"

namespace
{
SiteFolderList folderList()
{
    SiteFolderList::Rules rules;
    rules.dashDetects = true;
    return SiteFolderList(MGOptions::GROUP, "HandHistoryDirectories", [] { return MGOptions::detectHandHistoryDirectories(); },
                          rules);
}

void searchApplications(const wxString& folder, Array<wxString>& found)
{
    if (folder.empty() || !wxDirExists(folder))
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    {
        const wxString path = folder + "/" + name;
        if (!path.Contains("/mg") || !path.EndsWith(".it.app"))
            continue;
        const wxString history = path + "/Contents/MacOS/History";
        if (wxDirExists(history))
            found.add(history);
    }
}

wxString builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2: return "910,400|75,400";
    case 3: return "915,228|453,546|70,228";
    case 4: return "710,123|748,525|236,525|275,123";
    case 5: return "682,132|870,412|474,535|79,412|275,132";
    case 6: return "897,233|903,403|747,524|239,524|78,403|84,233";
    case 8: return "713,118|903,236|910,408|748,520|244,520|85,408|93,236|283,118";
    case 9: return "713,118|903,236|910,408|748,520|492,538|244,520|85,408|93,236|283,118";
    default: return wxString();
    }
}

wxArrayString pieces(const wxString& text, char separator)
{
    wxArrayString out;
    for (const wxString& piece : wxSplit(text, separator, '\0'))
        if (!piece.empty())
            out.Add(piece);
    return out;
}
}

Array<wxString> MGOptions::detectHandHistoryDirectories()
{
    const SiteClientRoots roots(GROUP);
    Array<wxString> found;
    searchApplications(roots.applicationsFolder(), found);
    searchApplications(roots.home("Applications"), found);
    return found;
}

Array<wxString> MGOptions::handHistoryDirectories()
{
    return folderList().read();
}

void MGOptions::handHistoryDirectories(const Array<wxString>& folders)
{
    folderList().store(folders);
}

void MGOptions::handHistoryDirectoriesReset()
{
    folderList().reset();
}

wxString MGOptions::getExecutable()
{
    return wxString();
}

bool MGOptions::isInstalled()
{
    return !getExecutable().empty();
}

Array<wxPoint> MGOptions::centerPoints(int seats)
{
    logMessage("MGOptions", wxString::Format("CenterPoints: %d", seats));
    wxArrayString parts = pieces(Options::getString(GROUP, wxString::Format("CenterPoints.%d", seats), wxString()), '|');
    const wxString builtIn = builtInCenterPoints(seats);
    if ((parts.IsEmpty() || static_cast<int>(parts.GetCount()) != seats) && !builtIn.empty())
        parts = pieces(builtIn, '|');
    Array<wxPoint> points;
    for (const wxString& part : parts)
    {
        const wxArrayString xy = pieces(part, ',');
        points.add(xy.GetCount() == 2 ? wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0)) : wxPoint(0, 0));
    }
    return points;
}

int MGOptions::preferredSeat(int seats)
{
    return Options::getInteger(GROUP, wxString::Format("Preferred.%d", seats), -1);
}

void MGOptions::preferredSeat(int seats, int seat)
{
    Options::setString(GROUP, wxString::Format("Preferred.%d", seats), wxString::Format("%d", seat));
}
