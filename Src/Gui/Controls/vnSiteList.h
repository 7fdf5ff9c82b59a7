#pragma once

#include <functional>

#include <wx/panel.h>

#include "Core/Signals.h"

class SiteInterface;
class vnReportCtrl;
class wxListEvent;

// The registered poker sites and networks in a report grid, one row per site with its
// icon and display name; the user's choice of a row is reported as the site's id. A list
// built without the sites hidden in the import options rebuilds itself whenever a site
// is hidden or shown again (the first shown row then becomes active again).
// GUI thread only; the hidden-changed signal may come from any thread and the rebuild is
// handed to the GUI thread.
class vnSiteList : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnSiteList(wxWindow* parent, wxWindowID id, bool includeHidden, bool autoImportOnly);
    // Lists only the sites for which `listed` answers true (every site when it is empty).
    vnSiteList(wxWindow* parent, wxWindowID id, bool includeHidden, std::function<bool(SiteInterface*)> listed);
    ~vnSiteList() override;

    // 0 while no row is active.
    int getActiveSiteId();
    // The first row whose site's abbreviation, or else its site name, equals the text
    // exactly; nothing changes when none does.
    void selectSite(const wxString& text);
    // Rebuilds the rows; the arguments are not used.
    void siteHiddenChanged(int siteId, bool hidden);

    vnReportCtrl* getGrid() const { return m_grid; }

    Signal_1<int> sigSelected;
    Signal_1<int> sigActivated;
    Signal_1<int> sigRightClicked;

private:
    void fill();
    int siteIdOfRow(int row);
    void lstSelected(wxListEvent& event);
    void lstActivated(wxListEvent& event);
    void lstRightClick(wxListEvent& event);

    vnReportCtrl* m_grid = nullptr;
    bool m_includeHidden = false;
    std::function<bool(SiteInterface*)> m_listed;
    SlotContainer m_slots;
};
