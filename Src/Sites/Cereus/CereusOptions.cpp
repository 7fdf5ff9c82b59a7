/*
 * Connects the Cereus skins with the options store, the installed clients and the open table
 * windows. Folder lists go through a SiteFolderList that is built afresh for each call and falls
 * back on the detection function handed to it, while home folders and applications are looked up
 * through SiteClientRoots. Seat points and preferred seats live under keys formatted from skin,
 * table size and, for the points, layout, so a value is found again only with the same numbers.
 */
#include "Sites/Cereus/CereusOptions.h"

#include <wx/filefn.h>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"
#include "Sites/Common/SiteSeatPoints.h"

const char* const CereusOptions::GROUP = "Site.Cereus";

namespace
{
const char* const kSkinFolders[] = {"UBCom", "AbsolutePoker", "UltimateBet"};

// Reading and storing both build their list here, so they use the same key and the same detection.
SiteFolderList folders()
{
    return SiteFolderList(CereusOptions::GROUP, "HandHistoryDirectories", &CereusOptions::detectHandHistoryDirectories,
                          SiteFolderList::Rules{});
}
}

Array<wxString> CereusOptions::handHistoryDirectories()
{
    return folders().read();
}

void CereusOptions::handHistoryDirectories(Array<wxString> list)
{
    folders().store(list);
}

Array<wxString> CereusOptions::detectHandHistoryDirectories()
{
    const SiteClientRoots roots(GROUP);
    Array<wxString> found;
    for (const char* folder : kSkinFolders)
    {
        const wxString path = roots.home(wxString::Format("%s/HandHistory", folder));
        if (wxDirExists(path))
            found.add(path);
    }
    return found;
}

wxString CereusOptions::getExecutable(int skin)
{
    const SiteClientRoots roots(GROUP);
    // A skin other than these two leaves the name null and gives an empty path. The application
    // name has a blank, "Absolute Poker", unlike the window owner "AbsolutePoker" in
    // currentTableType.
    const char* name = skin == ttUltimateBet ? "UB" : (skin == ttAbsolute ? "Absolute Poker" : nullptr);
    if (!name || !roots.hasApplication(name))
        return wxString();
    return roots.application(name);
}

int CereusOptions::currentTableType(const WindowManager::window_detail& window)
{
    const wxString owner = WindowManager::getApplicationFile(window);
    if (owner == "UB")
        return ttUltimateBet;
    if (owner == "AbsolutePoker")
        return ttAbsolute;
    return ttUnknown;
}

wxString CereusOptions::skinName(int skin)
{
    if (skin == ttUltimateBet)
        return "UltimateBet";
    if (skin == ttAbsolute)
        return "Absolute";
    return "Unknown";
}

wxString CereusOptions::builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "397,94|387,451";
    case 6:
        return "397,94|706,172|706,388|397,451|89,388|89,173";
    case 9:
        return "516,94|707,158|737,327|599,442|396,451|201,442|63,327|91,158|285,94";
    default:
        return wxString();
    }
}

Array<wxPoint> CereusOptions::centerPoints(int seats, int skin, int layout)
{
    logMessage("CereusOptions", wxString::Format("CenterPoints: %d, %d, %d", seats, skin, layout));
    wxString value = Options::getString(GROUP, wxString::Format("CenterPoints.%d.%d.%d", skin, layout, seats), wxString());
    // A wrong count is replaced only where built-in points exist: eight stored points for 9 seats
    // give way to the built-in nine, but for 10 seats the eight are parsed as stored.
    if ((value.empty() || SiteSeatPoints::count(value) != seats) && (seats == 2 || seats == 6 || seats == 9))
        value = builtInCenterPoints(seats);
    return SiteSeatPoints::parse(value);
}

int CereusOptions::preferredSeat(int skin, int seats)
{
    const wxString key = wxString::Format("Preferred.%d.%d", skin, seats);
    // Clearing a seat stores empty text, so the text is tested before a number is read from it.
    if (Options::getString(GROUP, key, wxString()).empty())
        return 0;
    return Options::getInteger(GROUP, key, 0);
}

void CereusOptions::preferredSeat(int skin, int seats, int seat)
{
    if (seat == 0)
    {
        Options::setString(GROUP, wxString::Format("Preferred.%d.%d", skin, seats), wxString());
        return;
    }
    Options::setInteger(GROUP, wxString::Format("Preferred.%d.%d", skin, seats), seat);
    // Skin 0 keeps the seat last stored for this table size by either skin: seat 5 for skin 2 at 9
    // seats goes to "Preferred.2.9" and "Preferred.0.9".
    Options::setInteger(GROUP, wxString::Format("Preferred.0.%d", seats), seat);
}

void CereusOptions::preferredSeatAbsolute(int seats, int seat)
{
    preferredSeat(ttAbsolute, seats, seat);
}

void CereusOptions::preferredSeatUltimateBet(int seats, int seat)
{
    preferredSeat(ttUltimateBet, seats, seat);
}
