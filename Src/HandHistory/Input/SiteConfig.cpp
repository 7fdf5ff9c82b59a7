#include "HandHistory/Input/SiteConfig.h"

#include "HandHistory/Input/SiteInterface.h"

vnSiteConfigBoolean::vnSiteConfigBoolean(SiteInterface* site, const wxString& title, const wxString& question,
                                         bool value)
    : vnSiteConfigItem(site)
    , m_title(title)
    , m_question(question)
    , m_value(value)
{
}

void vnSiteConfigBoolean::setValue(bool value)
{
    m_value = value;
    changed.emit(value);
}

vnSiteConfigDirectories::vnSiteConfigDirectories(SiteInterface* site, const Array<wxString>& folders,
                                                 const wxString& message, DetectFn detect)
    : vnSiteConfigItem(site)
    , m_folders(folders)
    , m_message(message)
    , m_detect(detect)
{
}

void vnSiteConfigDirectories::setFolders(const Array<wxString>& folders)
{
    m_folders = folders;
    changed.emit(m_folders);
}

void vnSiteConfigDirectories::detect()
{
    if (m_detect)
        setFolders(m_detect());
}

vnSiteConfigPreferredSeat::vnSiteConfigPreferredSeat(SiteInterface* site, const Array<int>& sizes,
                                                     const Array<int>& seats, const Array<wxString>& pictures,
                                                     const Array<Array<wxPoint>>& points, const wxSize& markerSize,
                                                     const wxString& text)
    : vnSiteConfigItem(site)
    , m_sizes(sizes)
    , m_seats(seats)
    , m_pictures(pictures)
    , m_points(points)
    , m_markerSize(markerSize)
    , m_text(text)
{
}

void vnSiteConfigPreferredSeat::chooseSeat(int size, int seat)
{
    for (int i = 0; i < m_sizes.getCount(); ++i)
    {
        if (m_sizes[i] != size)
            continue;
        m_seats[i] = seat;
        seatChanged.emit(size, seat);
        siteSeatChanged.emit(site() ? site()->getSiteID() : 0, size, seat);
        return;
    }
}
