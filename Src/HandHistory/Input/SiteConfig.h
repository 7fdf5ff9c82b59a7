#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class SiteInterface;

// The configuration items a site lists for its pages of the setup assistant: an on/off
// question, a folder list with its detection, and a preferred-seat picker per table size.
// An item holds its values and announces the user's changes through its signals; the
// setup assistant draws it. GUI thread.
class vnSiteConfigItem
{
public:
    explicit vnSiteConfigItem(SiteInterface* site) : m_site(site) {}
    virtual ~vnSiteConfigItem() = default;
    SiteInterface* site() const { return m_site; }

private:
    SiteInterface* m_site;
};

class vnSiteConfigBoolean : public vnSiteConfigItem
{
public:
    vnSiteConfigBoolean(SiteInterface* site, const wxString& title, const wxString& question, bool value);
    void setValue(bool value);

    wxString m_title;
    wxString m_question;
    bool m_value;
    Signal_1<bool> changed;
};

class vnSiteConfigDirectories : public vnSiteConfigItem
{
public:
    using DetectFn = Array<wxString> (*)();
    vnSiteConfigDirectories(SiteInterface* site, const Array<wxString>& folders, const wxString& message,
                            DetectFn detect);
    void setFolders(const Array<wxString>& folders);
    // The detection's folders, which replace the list.
    void detect();

    Array<wxString> m_folders;
    // Shown above the list when not empty.
    wxString m_message;
    DetectFn m_detect;
    Signal_1<const Array<wxString>&> changed;
};

class vnSiteConfigPreferredSeat : public vnSiteConfigItem
{
public:
    vnSiteConfigPreferredSeat(SiteInterface* site, const Array<int>& sizes, const Array<int>& seats,
                              const Array<wxString>& pictures, const Array<Array<wxPoint>>& points,
                              const wxSize& markerSize, const wxString& text);
    // Stores the seat for the table size and announces it twice: (size, seat) and (site
    // identifier, size, seat). Unknown sizes are ignored.
    void chooseSeat(int size, int seat);

    Array<int> m_sizes;
    Array<int> m_seats;
    Array<wxString> m_pictures;
    Array<Array<wxPoint>> m_points;
    wxSize m_markerSize;
    wxString m_text;
    Signal_2<int, int> seatChanged;
    Signal_3<int, int, int> siteSeatChanged;
};

// One page: its items in order.
class vnSiteConfigContainer
{
public:
    explicit vnSiteConfigContainer(const Array<SmartPointer<vnSiteConfigItem>>& items) : m_items(items) {}
    Array<SmartPointer<vnSiteConfigItem>> m_items;
};
