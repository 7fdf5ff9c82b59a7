#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class vnButtonBar;
class wxStaticText;

// The partypoker page of the site configuration: a notice that the client no longer
// writes hand histories, the watched folders (with a notice when no skin is installed or
// none saves hands, and their detection from the skins), the preferred seat per table
// size, the FastForward HUD notice and the trademark notice. Every change goes straight to
// the Party options. GUI thread.
class PartyConfigPanel : public wxPanel
{
public:
    // The folder list whose Auto-Detect merges the folders detected from the skins with the
    // stored ones.
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    PartyConfigPanel() = default;
    explicit PartyConfigPanel(wxWindow* parent);
    ~PartyConfigPanel() override;

    // The notice above the folders; empty when there is none.
    static wxString getAlert();

    vnDirListCustom* dirList() const { return m_dirList; }
    vnButtonBar* buttonBar() const { return m_bar; }
    // The notice above the folders (null when there is none).
    wxStaticText* alertText() const { return m_alert; }

    // Makes the page for the Party site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnButtonBar* m_bar = nullptr;
    vnDirListCustom* m_dirList = nullptr;
    wxStaticText* m_alert = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(PartyConfigPanel);
};
