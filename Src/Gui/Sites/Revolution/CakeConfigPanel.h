#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

// The Revolution page of the site configuration: the folders the user names and the
// preferred seat per table size, every change stored at once in the Revolution options.
// The site detects no client: Auto-Detect says so and empties the list. GUI thread.
class CakeConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool showMessage) override;
    };

    // For the toolkit's run-time class information only.
    CakeConfigPanel() = default;
    explicit CakeConfigPanel(wxWindow* parent);
    ~CakeConfigPanel() override;

    vnDirListCustom* dirList() const { return m_dirList; }
    wxWindow* seatPanel() const { return m_seats; }

    // Makes the page for the Revolution site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnDirListCustom* m_dirList = nullptr;
    wxWindow* m_seats = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(CakeConfigPanel);
};
