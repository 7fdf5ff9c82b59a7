#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

// The People's Poker page of the site configuration: the watched folders, every change stored
// at once in the MicroGame options; Auto-Detect looks into the installed client applications
// and replaces or joins the list as the user answers. GUI thread.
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

    vnDirListCustom* dirList() const { return m_dirList; }

    // Makes the page for the MicroGame site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnDirListCustom* m_dirList = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(MGConfigPanel);
};
