#pragma once

#include <functional>
#include <vector>

#include "Core/Signals.h"
#include "Gui/Controls/vnControlBar.h"

class SiteInterface;
class vnSiteList;
class wxButton;

// The "Poker Sites & Networks" item of the import page's control bar: the sites from
// which hands can be got while playing, with "Configure" (the import configuration dialog
// at the selected site) and "Launch" (the selected site's poker client). Hidden sites are
// left out, and the list rebuilds when one is hidden or shown again. GUI thread only.
class cbiImportSites : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_LAUNCH = 9285;
    static constexpr int ID_CONFIGURE = 9286;
    static constexpr int ID_MENU_CONFIGURE = 9287;
    static constexpr int ID_MENU_LAUNCH = 9288;

    // Starts a client without waiting, from its argument vector (no shell sees it);
    // returns the process id, 0 when it could not be started. Tests install their own;
    // returns the one it replaces (empty: the toolkit's asynchronous execution).
    using Runner = std::function<long(const std::vector<wxString>& argv)>;
    static Runner setRunner(Runner runner);
    // Opens the import configuration dialog at a site (parent, site name), modally.
    // Tests install their own; returns the one it replaces (empty: the dialog).
    using Configurer = std::function<void(wxWindow* parent, const wxString& siteName)>;
    static Configurer setConfigurer(Configurer configurer);

    // The argument vector of a launch command: a command naming a folder (an application
    // folder, as the sites find their clients) runs the folder's "AppRun".
    static std::vector<wxString> launchArguments(const wxString& command);

    cbiImportSites(wxWindow* parent, wxWindowID id);
    ~cbiImportSites() override;

    void lstSelected(int siteId);
    void lstActivated(int siteId);
    void lstRightClicked(int siteId);
    void btnConfig(wxCommandEvent& event);
    void btnLaunch(wxCommandEvent& event);
    void menuConfig(wxCommandEvent& event);
    void menuLaunch(wxCommandEvent& event);

    // The context menu as a right click pops it up; the caller owns it.
    wxMenu* createMenu() const;

    vnSiteList* getSiteList() const { return m_list; }
    wxButton* getConfigureButton() const { return m_configure; }
    wxButton* getLaunchButton() const { return m_launch; }

private:
    // The site of the list's active row, or null.
    SiteInterface* selectedSite();
    void configure(SiteInterface* site);

    vnSiteList* m_list = nullptr;
    wxButton* m_configure = nullptr;
    wxButton* m_launch = nullptr;
    SlotContainer m_slots;
};
