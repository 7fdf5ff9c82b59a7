#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class wxCheckBox;
class wxCommandEvent;
class wxTextCtrl;

// The Winning Poker Network page of the import configuration: the watched folders (with
// Auto-Detect of the clients' folders), the preferred seats, "Blitz HUD" and the hero
// name. Every change goes straight to the site settings. GUI thread.
class TruePokerConfigPanel : public wxPanel
{
public:
    enum
    {
        ID_BLITZ_HUD = 6001,
        ID_HERO_NAME = 6002
    };

    class CtrlDirListCustom : public vnDirList
    {
    public:
        explicit CtrlDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    TruePokerConfigPanel() = default;
    explicit TruePokerConfigPanel(wxWindow* parent);
    ~TruePokerConfigPanel() override;

    // The red line above the folders: not installed, not saving hands, or empty.
    static wxString getAlert();
    // Makes the page for the site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

    CtrlDirListCustom* dirList() const { return m_dirList; }
    wxCheckBox* blitzBox() const { return m_blitz; }
    wxTextCtrl* heroField() const { return m_hero; }

    void chkBlitzHud(wxCommandEvent& event);
    void txtHeroName(wxCommandEvent& event);

private:
    void dirListChange(vnDirList* list);

    CtrlDirListCustom* m_dirList = nullptr;
    wxCheckBox* m_blitz = nullptr;
    wxTextCtrl* m_hero = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(TruePokerConfigPanel);
    wxDECLARE_EVENT_TABLE();
};
