#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

// The Merge network page of the site configuration: the watched hand-history folders (with
// their detection from the Merge skins) and the preferred seat per table size. Every
// change goes straight to the Merge options. GUI thread.
class MergeConfigPanel : public wxPanel
{
public:
    // The folder list whose Auto-Detect forgets the stored folders and detects them anew.
    class CtrlDirListCustom : public vnDirList
    {
    public:
        explicit CtrlDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool showMessage) override;
    };

    // For the toolkit's run-time class information only.
    MergeConfigPanel() = default;
    explicit MergeConfigPanel(wxWindow* parent);
    ~MergeConfigPanel() override;

    CtrlDirListCustom* dirList() const { return m_dirList; }

    // Makes the page for the Merge site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    CtrlDirListCustom* m_dirList = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(MergeConfigPanel);
};
