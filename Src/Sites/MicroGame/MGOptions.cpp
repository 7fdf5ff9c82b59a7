#include "Sites/MicroGame/MGOptions.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>

#include <algorithm>
#include <string>
#include <vector>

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
    const wxString key = wxString::Format("Preferred.%d", seats);
    if (Options::getString(GROUP, key, wxString()).empty())
        return -1;
    return Options::getInteger(GROUP, key, 0);
}

void MGOptions::preferredSeat(int seats, int seat)
{
    Options::setString(GROUP, wxString::Format("Preferred.%d", seats), wxString::Format("%d", seat));
}

bool MGOptions::preferredSeatDetect()
{
    return Options::getBoolean(GROUP, "PrefSeatDetect", true);
}

void MGOptions::preferredSeatDetect(bool detect)
{
    Options::setBoolean(GROUP, "PrefSeatDetect", detect);
    preferredSeatDetectRead();
}

void MGOptions::preferredSeatDetectRead()
{
    if (!preferredSeatDetect())
        return;
    const Array<wxString> folders = handHistoryDirectories();
    if (folders.isEmpty())
        return;
    // The "Settings" folder beside the last component of the first folder ("History").
    const wxString first = folders[0];
    const int slash = first.Find('/', true);
    const wxString last = slash == wxNOT_FOUND ? wxString() : first.Mid(static_cast<size_t>(slash) + 1);
    wxString settings = first;
    if (!last.empty())
    {
        const size_t at = first.find(last);
        settings = first.Left(at);
    }
    settings += "Settings";
    if (!wxDirExists(settings))
        return;

    struct SeatFile
    {
        wxString path;
        time_t modified;
    };
    std::vector<SeatFile> files;
    wxDir dir(settings);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    {
        const wxString path = settings + "/" + name + "/seats.txt";
        if (!wxFileExists(path))
            continue;
        // A file whose time cannot be read ranks as the oldest.
        const time_t modified = wxFileModificationTime(path);
        files.push_back({path, modified == static_cast<time_t>(-1) ? 0 : modified});
    }
    if (files.empty())
        return;
    std::stable_sort(files.begin(), files.end(),
                     [](const SeatFile& a, const SeatFile& b) { return a.modified > b.modified; });

    wxFile file(files.front().path);
    if (!file.IsOpened())
        return;
    const wxFileOffset length = file.Length();
    if (length <= 0)
        return;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return;
    const wxString text(bytes.data(), wxConvISO8859_1, bytes.size());
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        if (line.empty())
            continue;
        const int size = wxGetAsInt(wxGetBetween(line, "Table ", ":", 0, 0), 10, 0);
        const wxString trimmed = wxString(line).Trim(true).Trim(false);
        wxString seat;
        const int at = trimmed.Find("Seat ");
        if (at != wxNOT_FOUND)
            seat = trimmed.Mid(static_cast<size_t>(at) + 5);
        preferredSeat(size, wxGetAsInt(seat, 10, 0));
    }
}
