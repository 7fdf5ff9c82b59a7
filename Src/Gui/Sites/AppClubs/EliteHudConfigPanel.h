#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class EliteHudInterface;
class vnButtonBar;
class wxHyperlinkCtrl;
class wxStaticText;

// The page of a site whose hands the EliteHud tool writes (the app clubs): a button bar
// ("BBar-<site>-Cfg") with the notice that the site needs the hand converter, linking to
// the converter page of the site, and the site's folder list, every change stored at once;
// below it the preferred-seating box when the site offers one. GUI thread.
class EliteHudConfigPanel : public wxPanel
{
public:
    // The clubs' folders are not detected: Auto-Detect says so and empties the list.
    class vnDirListCustom : public vnDirList
    {
    public:
        vnDirListCustom(wxWindow* parent, const wxString& siteName);
        ~vnDirListCustom() override;
        Array<wxString> autoDetect(bool report) override;

    private:
        wxString m_siteName;
    };

    // For the toolkit's run-time class information only.
    EliteHudConfigPanel() = default;
    EliteHudConfigPanel(wxWindow* parent, EliteHudInterface* site);
    ~EliteHudConfigPanel() override;

    vnDirListCustom* dirList() const { return m_dirList; }
    vnButtonBar* buttonBar() const { return m_bar; }
    wxHyperlinkCtrl* converterLink() const { return m_link; }
    wxStaticText* displayName() const { return m_name; }
    wxStaticText* alertText() const { return m_alert; }
    wxWindow* seatPanel() const { return m_seats; }

    // Installs the page of every registered site built on the app-club interface whose id
    // is one of the nineteen clubs'.
    static void installAll();
    // The page of the registered site with the id (null when it is no app-club site).
    static wxWindow* create(int siteId, wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    EliteHudInterface* m_site = nullptr;
    vnButtonBar* m_bar = nullptr;
    vnDirListCustom* m_dirList = nullptr;
    wxHyperlinkCtrl* m_link = nullptr;
    wxStaticText* m_name = nullptr;
    wxStaticText* m_alert = nullptr;
    wxWindow* m_seats = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(EliteHudConfigPanel);
};
