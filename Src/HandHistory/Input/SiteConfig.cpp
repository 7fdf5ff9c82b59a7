/*
 * Fills the configuration items with what a site passes in and gathers them into a page. The
 * constructors only store their arguments, with the site and any notice going to the base class.
 * setSeat is the one operation that changes an item later, and it tells its listeners through two
 * signals.
 */
#include "HandHistory/Input/SiteConfig.h"

#include "HandHistory/Input/SiteInterface.h"

// Each line must name the direct base class from the header: IsKindOf follows this chain, and a
// presenter picks its panel by it.
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigBase, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigBoolean, vnSiteConfigBase);
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigDirectory, vnSiteConfigBase);
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigDirectories, vnSiteConfigBase);
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigDatabases, vnSiteConfigBase);
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigPreferredSeat, vnSiteConfigBase);
wxIMPLEMENT_DYNAMIC_CLASS(vnSiteConfigText, vnSiteConfigBase);

vnSiteConfigBoolean::vnSiteConfigBoolean(SiteInterface* site, const wxString& title, const wxString& question,
                                         bool value)
    : vnSiteConfigBase(site)
    , title(title)
    , question(question)
    , value(value)
{
}

vnSiteConfigDirectory::vnSiteConfigDirectory(SiteInterface* site, const wxString& directory,
                                             const wxString& message, AutoDetect autoDetect)
    : vnSiteConfigBase(site, message)
    , directory(directory)
    , autoDetect(autoDetect)
{
}

vnSiteConfigDirectories::vnSiteConfigDirectories(SiteInterface* site, Array<wxString> directories,
                                                 const wxString& message, AutoDetect autoDetect)
    : vnSiteConfigBase(site, message)
    , directories(directories)
    , autoDetect(autoDetect)
{
}

vnSiteConfigDatabases::vnSiteConfigDatabases(SiteInterface* site, Array<wxString> databases, const wxString& message,
                                             AutoDetect autoDetect)
    : vnSiteConfigBase(site, message)
    , databases(databases)
    , autoDetect(autoDetect)
{
}

vnSiteConfigPreferredSeat::vnSiteConfigPreferredSeat(SiteInterface* site, Array<int> tableSizes, Array<int> seats,
                                                     Array<wxString> images, Array<Array<wxPoint>> seatPoints,
                                                     wxSize seatSize, wxString text)
    : vnSiteConfigBase(site)
    , tableSizes(tableSizes)
    , seats(seats)
    , images(images)
    , seatPoints(seatPoints)
    , seatSize(seatSize)
    , text(text)
{
}

void vnSiteConfigPreferredSeat::setSeat(int index, int seat)
{
    if (index < 0 || index >= seats.getCount())
        return;
    // Stored before the signals go out, so a listener that reads seats finds the new value. With
    // sizes 10, 9, 6 and three seats, setSeat(1, 4) emits (9, 4) and then (site id, 9, 4).
    seats[index] = seat;
    // A site may list fewer sizes than seats; the seat is still stored.
    const int size = index < tableSizes.getCount() ? tableSizes[index] : 0;
    sigChanged.emit(size, seat);
    // An item made without a site reports id 0, the same id the generic site returns.
    sigSiteChanged.emit(site ? site->getSiteID() : 0, size, seat);
}

vnSiteConfigText::vnSiteConfigText(SiteInterface* site, const wxString& text, bool bold, bool centred)
    : vnSiteConfigBase(site)
    , text(text)
    , bold(bold)
    , centred(centred)
{
}

Array<SmartPointer<vnSiteConfigBase>> vnSiteConfigItems(std::initializer_list<vnSiteConfigBase*> items)
{
    Array<SmartPointer<vnSiteConfigBase>> result;
    // The smart pointers take ownership, so callers pass objects made with new and must not delete
    // them. An empty list gives an empty page.
    for (vnSiteConfigBase* item : items)
        result.add(SmartPointer<vnSiteConfigBase>(item));
    return result;
}
