#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class vnConfigPanelPrefSeatCombo;

// The Boss Media (GTECH G2) page of the site configuration: the watched folders, found on
// request in the client's skins, and the preferred seats. Every change goes straight to the
// Boss options. GUI thread.
class BossConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    BossConfigPanel() = default;
    explicit BossConfigPanel(wxWindow* parent);
    ~BossConfigPanel() override;

    vnDirListCustom* dirList() const { return m_dirList; }
    vnConfigPanelPrefSeatCombo* seats() const { return m_seats; }

    // Makes the page for the Boss site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnDirListCustom* m_dirList = nullptr;
    vnConfigPanelPrefSeatCombo* m_seats = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(BossConfigPanel);
};
