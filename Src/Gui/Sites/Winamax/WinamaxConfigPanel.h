#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class wxCheckBox;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

// The Winamax page of the site configuration: the hand-history folders (with a dark-red
// notice when the client is not installed), the preferred seat, the ESCAPE HUD switch and
// the hero name. Every change goes straight to the Winamax options; detected folders are
// shown but stored only when the user changes the list. GUI thread.
class WinamaxConfigPanel : public wxPanel
{
public:
    enum
    {
        ID_HERO = 6001,
        ID_GOFAST = 6002,
    };

    // The folder list whose Auto-Detect gives the folders detected from the client.
    class WinamaxDirList : public vnDirList
    {
    public:
        explicit WinamaxDirList(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    WinamaxConfigPanel() = default;
    explicit WinamaxConfigPanel(wxWindow* parent);
    ~WinamaxConfigPanel() override;

    // "Winamax does not appear to be installed." when no client application is found.
    static wxString getAlert();
    // Makes the page for the Winamax site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

    WinamaxDirList* dirList() const { return m_dirList; }
    wxTextCtrl* heroField() const { return m_hero; }
    wxCheckBox* hudSwitch() const { return m_hud; }
    wxStaticText* alertText() const { return m_alert; }

    void chkGoFast(wxCommandEvent& event);
    void txtHero(wxCommandEvent& event);
    void dirListChange(vnDirList* list);

private:
    WinamaxDirList* m_dirList = nullptr;
    wxTextCtrl* m_hero = nullptr;
    wxCheckBox* m_hud = nullptr;
    wxStaticText* m_alert = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(WinamaxConfigPanel);
    wxDECLARE_EVENT_TABLE();
};
