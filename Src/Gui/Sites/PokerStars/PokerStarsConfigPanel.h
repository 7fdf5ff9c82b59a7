#pragma once

#include <functional>

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class wxCheckBox;

// The PokerStars page of the site configuration: the client's hand-history folders (with
// their detection from the installed client), the preferred seat per table size with the
// client's auto-centre option, and the Zoom HUD option. Every change is stored at once;
// above the folders it warns when the client is missing or does not save hand histories.
// GUI thread.
class PokerStarsConfigPanel : public wxPanel
{
public:
    enum
    {
        ID_AUTO_CENTER = 11611,
        ID_ZOOM = 11613,
    };

    // The folder list whose Auto-Detect merges the detected folders with the stored ones.
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    // For the toolkit's run-time class information only.
    PokerStarsConfigPanel() = default;
    explicit PokerStarsConfigPanel(wxWindow* parent);

    // The warning above the folders; empty when there is none.
    static wxString getAlert();

    // Auto-Detect's rule on the stored and the detected folders. `ask` puts the Replace
    // question (true: Yes) and `notFound` reports an empty detection; neither is called
    // when the answer is plain.
    static Array<wxString> mergeDetected(const Array<wxString>& old, const Array<wxString>& found, bool interactive,
                                         const std::function<bool()>& ask, const std::function<void()>& notFound);

    vnDirListCustom* dirList() const { return m_dirList; }
    wxCheckBox* autoCenterBox() const { return m_autoCenter; }
    wxCheckBox* zoomBox() const { return m_zoom; }

    // Makes the page for the PokerStars site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

private:
    void chkAutoCenter(wxCommandEvent& event);
    void chkZoom(wxCommandEvent& event);
    void dirListChange(vnDirList* list);

    wxCheckBox* m_autoCenter = nullptr;
    wxCheckBox* m_zoom = nullptr;
    vnDirListCustom* m_dirList = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(PokerStarsConfigPanel);
};
