#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

// The page of an EvenBet skin in the site configuration: its hand-history folders (with
// the detection of the client's folder behind "Auto Detect") and its preferred seat per
// table size, every change stored at once in the skin's EvenBet options. GUI thread.
class EvenBetConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        vnDirListCustom(wxWindow* parent, int siteId, const wxString& siteName);
        Array<wxString> autoDetect(bool showMessage) override;

    private:
        int m_siteId;
        wxString m_siteName;
    };

    // For the toolkit's run-time class information only.
    EvenBetConfigPanel() = default;
    EvenBetConfigPanel(wxWindow* parent, const wxString& siteName, int siteId);
    ~EvenBetConfigPanel() override;

    vnDirListCustom* dirList() const { return m_dirList; }
    wxWindow* seatPanel() const { return m_seats; }

    // Installs the page maker of every EvenBet skin (at start).
    static void installAll();
    // The page of the skin with that id, named as its interface names the site.
    static wxWindow* createFor(int siteId, wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    int m_siteId = 0;
    wxString m_siteName;
    vnDirListCustom* m_dirList = nullptr;
    wxWindow* m_seats = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(EvenBetConfigPanel);
    wxDECLARE_EVENT_TABLE();
};
