#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

// The RunItOnce page of the site configuration: the watched folders, every change stored
// at once in the RunItOnce options. RunItOnce has no folder detection: Auto-Detect says so
// and keeps the list. GUI thread.
class RunItOnceConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    RunItOnceConfigPanel() = default;
    explicit RunItOnceConfigPanel(wxWindow* parent);
    ~RunItOnceConfigPanel() override;

    vnDirListCustom* dirList() const { return m_dirList; }

    // Makes the page for the RunItOnce site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnDirListCustom* m_dirList = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(RunItOnceConfigPanel);
};
