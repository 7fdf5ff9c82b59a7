#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"
#include "Sites/iPoker/iPokerOptions.h"

class wxCheckBox;
class wxComboBox;
class wxCommandEvent;

// The iPoker page of the site configuration: the watched folders (detected from the
// installed skins on request), "Auto Center", "Enable Speed Poker HUD" and the skin whose
// time zone the hand dates are read in. Every change goes straight to the iPoker options.
// GUI thread.
class iPokerConfigPanel : public wxPanel
{
public:
    enum
    {
        ID_AUTO_CENTER = 5999,
        ID_FAST_HUD = 6000,
        ID_SKIN = 6001
    };

    // The folder list whose Auto-Detect finds the installed skins' folders and says what
    // is missing.
    class CtrlDirListCustom : public vnDirList
    {
    public:
        explicit CtrlDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool showMessages) override;
    };

    // The message of a detection that found `skins` skins and `folders` folders: title and
    // text, both empty when every skin has a folder.
    static std::pair<wxString, wxString> detectionMessage(int skins, int folders);
    // The combo box text of a time-zone record: "name (standard/daylight)".
    static wxString skinLabel(const ipoker_timezone_info& info);

    iPokerConfigPanel() = default;
    explicit iPokerConfigPanel(wxWindow* parent);
    ~iPokerConfigPanel() override;

    CtrlDirListCustom* dirList() const { return m_dirList; }
    wxCheckBox* autoCenterBox() const { return m_autoCenter; }
    wxCheckBox* fastHudBox() const { return m_fast; }
    wxComboBox* skinBox() const { return m_skin; }

    // Makes the page for the iPoker site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

    void chkAutoCtr(wxCommandEvent& event);
    void chkFast(wxCommandEvent& event);
    void cmbSkin(wxCommandEvent& event);

private:
    void dirListChange(vnDirList* list);

    CtrlDirListCustom* m_dirList = nullptr;
    wxCheckBox* m_autoCenter = nullptr;
    wxCheckBox* m_fast = nullptr;
    wxComboBox* m_skin = nullptr;
    Array<ipoker_timezone_info> m_timeZones;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(iPokerConfigPanel);
    wxDECLARE_EVENT_TABLE();
};
