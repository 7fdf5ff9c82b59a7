#include "HandHistory/Input/TableFinderOptions.h"

#include <wx/arrstr.h>

#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/SiteOptions.h"

namespace
{
Array<wxPoint> sitePoints(int site, int seats, const wxString& skin)
{
    Array<wxPoint> points = SiteOptions::centerPoints(site, seats, skin);
    if (points.getCount() > 0)
        return points;
    for (const wxString& pair : wxSplit(SiteOptions::defaultCenterPoints(seats), '|', '\0'))
    {
        long x = 0;
        long y = 0;
        pair.BeforeFirst(',').ToLong(&x);
        pair.AfterFirst(',').ToLong(&y);
        points.add(wxPoint(static_cast<int>(x), static_cast<int>(y)));
    }
    return points;
}
}

wxString EliteHudOptions::siteName(int site)
{
    return LookupManager::sm_inst.getSiteName(site);
}

Array<wxPoint> EliteHudOptions::centerPoints(int site, int seats, const wxString& skin)
{
    return sitePoints(site, seats, skin);
}

int EliteHudOptions::preferredSeat(int, int)
{
    return 0;
}

wxString EvenBetOptions::siteName(int site)
{
    return LookupManager::sm_inst.getSiteName(site);
}

Array<wxPoint> EvenBetOptions::centerPoints(int site, int seats, const wxString& skin)
{
    return sitePoints(site, seats, skin);
}

int EvenBetOptions::preferredSeat(int, int)
{
    return 0;
}

Array<wxPoint> AdvancedPokerToolsOptions::centerPoints(int seats, const wxString&)
{
    return sitePoints(0, seats, wxString());
}

int AdvancedPokerToolsOptions::preferredSeat(int)
{
    return 0;
}
