#include "HandHistory/Input/TableFinderOptions.h"

#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/SiteOptions.h"

namespace
{
Array<wxPoint> sitePoints(int site, int seats, const wxString& skin)
{
    const Array<wxPoint> points = SiteOptions::centerPoints(site, seats, skin);
    return points.getCount() > 0 ? points : SiteOptions::parsePoints(SiteOptions::defaultCenterPoints(seats));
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
