/*
 * Keeps the network's settings and finds its client folders on disk. Every stored value sits in
 * one settings group and is read afresh at each call, so nothing is cached here. Detection looks
 * below the home folder's "Downloads" and feeds both the folder list and the question whether a
 * client is installed. Missing values fall back to built-in defaults, except the hero name, which
 * can be taken from the active player and is then stored.
 */
#include "Sites/Winning/TruePokerOptions.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Query/QueryHooks.h"
#include "Sites/Common/SiteClientRoots.h"
#include "Sites/Common/SiteFolderList.h"

// Part of the key of each setting below; with another text, values already stored would no longer
// be found.
const char* const TruePokerOptions::GROUP = "Site.YatahayNetwork";

namespace
{
// Must stay equal to TruePokerInterface::SITE_ID, since getHeroName compares it with the active
// player's site.
constexpr int SITE_ID = 2400;

// Reading, storing and resetting all build their list here, so they agree on the key and on the
// detection used.
SiteFolderList folders()
{
    return SiteFolderList(TruePokerOptions::GROUP, "HandHistoryDirectory",
                          [] { return TruePokerOptions::detectHandHistoryDirectories(); }, SiteFolderList::Rules());
}

// The "<client>/<sub>" folders below the home folder's "Downloads", in listing order.
void findClientFolders(const wxString& sub, Array<wxString>& out)
{
    const wxString downloads = SiteClientRoots(TruePokerOptions::GROUP).home("Downloads");
    if (!wxDir::Exists(downloads))
        return;
    for (const wxString& root : wxDirDirectories(downloads, "*"))
    {
        const wxString folder = root + wxFileName::GetPathSeparator() + sub;
        if (!wxDir::Exists(folder))
            continue;
        // The caller may pass a list that already has entries, so each folder is compared with
        // everything kept so far, not just with this search's finds.
        bool seen = false;
        for (const wxString& kept : out)
            seen = seen || kept == folder;
        if (!seen)
            out.add(folder);
    }
}
}

Array<wxString> TruePokerOptions::handHistoryDirectories()
{
    return folders().read();
}

void TruePokerOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

void TruePokerOptions::handHistoryDirectoriesReset()
{
    folders().reset();
}

Array<wxString> TruePokerOptions::detectHandHistoryDirectories()
{
    Array<wxString> out;
    // Both searches append to one list: all hand folders come first, then the summary folders. A
    // client with both contributes two entries.
    findClientFolders("handHistory", out);
    findClientFolders("TournamentSummary", out);
    return out;
}

// Kept apart from the import folders, so a client that has just this folder does not count as
// installed.
Array<wxString> TruePokerOptions::detectFastFoldDirectories()
{
    Array<wxString> out;
    findClientFolders("seatingFiles", out);
    return out;
}

bool TruePokerOptions::isInstalled()
{
    return detectHandHistoryDirectories().getCount() > 0;
}

bool TruePokerOptions::isSavingHands()
{
    return isInstalled();
}

// One "x,y" pair per seat, joined by "|", beginning near the bottom of the table and going
// clockwise. Sizes without a case give an empty string.
wxString TruePokerOptions::builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "467,520|466,116";
    case 3:
        return "487,518|115,211|833,205";
    case 4:
        return "481,598|77,402|458,170|838,402";
    case 6:
        return "481,524|130,436|145,211|473,114|790,214|779,437";
    case 8:
        return "380,567|215,560|100,417|121,229|584,105|840,230|840,416|833,504";
    case 9:
        return "483,518|247,491|128,342|124,206|341,119|567,118|810,204|808,345|682,489";
    default:
        return wxString();
    }
}

Array<wxPoint> TruePokerOptions::centerPoints(int seats)
{
    // A stored text replaces the built-in one as a whole; the two are not merged seat by seat.
    wxString text = Options::getString(GROUP, wxString::Format("CenterPoints.%d", seats), wxString());
    if (text.empty())
        text = builtInCenterPoints(seats);
    Array<wxPoint> points;
    for (const wxString& piece : wxTokenize(text, "|", false))
    {
        const wxStringArray xy = wxTokenize(piece, ",", true);
        // A piece that does not split into exactly two parts still adds a point, (0, 0), so the
        // seats after it keep their index: "467,520|x|466,116" gives three points, with the last
        // still at index 2.
        wxPoint point(0, 0);
        if (xy.getCount() == 2)
            point = wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0));
        points.add(point);
    }
    return points;
}

// Gives 0 when no seat is stored for this table size.
int TruePokerOptions::preferredSeat(int seats)
{
    return Options::getInteger(GROUP, wxString::Format("Preferred.%d", seats), 0);
}

void TruePokerOptions::preferredSeat(int seats, int seat)
{
    Options::setInteger(GROUP, wxString::Format("Preferred.%d", seats), seat);
}

bool TruePokerOptions::blitzHud()
{
    return Options::getBoolean(GROUP, "BlitzHud", true);
}

void TruePokerOptions::blitzHud(bool on)
{
    Options::setBoolean(GROUP, "BlitzHud", on);
}

wxString TruePokerOptions::getHeroName()
{
    const wxString stored = Options::getString(GROUP, "HeroName", wxString());
    if (!stored.empty())
        return stored;
    wxString name;
    int site = 0;
    // The call fills name and site, so it has to stand before the tests of them. A player of
    // another site is ignored.
    if (QueryHooks::getActivePlayer(name, site) && !name.empty() && site == SITE_ID)
    {
        // This getter writes: once a player is adopted, later calls return that name even if the
        // active player changes.
        setHeroName(name);
        return name;
    }
    return wxString();
}

void TruePokerOptions::setHeroName(const wxString& name)
{
    Options::setString(GROUP, "HeroName", name);
}

wxString TruePokerOptions::backOfficeDomain()
{
    return Options::getString(GROUP, "BackOfficeDomain", wxString());
}
