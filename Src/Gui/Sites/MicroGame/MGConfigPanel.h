#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class vnConfigPanelPrefSeatCombo;
class wxCheckBox;
class wxCommandEvent;

// The People's Poker page of the site configuration: the watched folders, every change stored
// at once in the MicroGame options; Auto-Detect looks into the installed client applications
// and replaces or joins the list as the user answers; the preferred seats, taken from the
// client's seat file while "Auto Detect (Recommended)" is set and chosen by hand otherwise.
// GUI thread.
class MGConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    MGConfigPanel() = default;
    explicit MGConfigPanel(wxWindow* parent);
    ~MGConfigPanel() override;

    static constexpr int ID_PREF_SEAT_DETECT = 6002;

    vnDirListCustom* dirList() const { return m_dirList; }
    wxCheckBox* detectCheckBox() const { return m_detect; }
    vnConfigPanelPrefSeatCombo* seats() const { return m_seats; }

    // The check box toggled: stores the switch, reads the seat file when set, and lets the
    // seats be chosen by hand only while it is clear.
    void chkPrefSeatDetect(wxCommandEvent& event);

    // Makes the page for the MicroGame site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnDirListCustom* m_dirList = nullptr;
    wxCheckBox* m_detect = nullptr;
    vnConfigPanelPrefSeatCombo* m_seats = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(MGConfigPanel);
    wxDECLARE_EVENT_TABLE();
};
