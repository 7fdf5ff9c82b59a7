#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

// The 888 page of the site configuration: the watched folders, every change stored at once
// in the 888 options, with Auto-Detect looking into the installed clients, and a note on the
// Snap Poker HUD. GUI thread.
class PacificConfigPanel : public wxPanel
{
public:
    class CtrlDirListCustom : public vnDirList
    {
    public:
        explicit CtrlDirListCustom(wxWindow* parent);
        // The detected folders, replacing or joining the configured ones as the user answers.
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    PacificConfigPanel() = default;
    explicit PacificConfigPanel(wxWindow* parent);
    ~PacificConfigPanel() override;

    CtrlDirListCustom* dirList() const { return m_dirList; }

    // Makes the page for the 888 site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    CtrlDirListCustom* m_dirList = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(PacificConfigPanel);
};
