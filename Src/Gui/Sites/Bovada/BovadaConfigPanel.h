#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class wxHyperlinkCtrl;
class wxStaticText;

// The Ignition page of the import configuration: a notice that the site's hands need a
// hand converter (with a link to the converter page), a warning when the hand grabber or
// its folder is missing, the watched folders and the preferred seats. Every change goes
// straight to the site settings. GUI thread.
class BovadaConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        // Forgets the configured folders and gives the detected ones (the hand grabber's
        // folder, or none); the list stores what it shows at once.
        Array<wxString> autoDetect(bool interactive) override;
    };

    BovadaConfigPanel() = default;
    explicit BovadaConfigPanel(wxWindow* parent);
    ~BovadaConfigPanel() override;

    // The red line above the folders: grabber not installed, not saving hands, or empty.
    static wxString getAlert();
    // The converter page of the site, with its site id.
    static wxString converterPageAddress();
    // Makes the page for the site interface (installed at start).
    static wxWindow* create(wxWindow* parent);

    vnDirListCustom* dirList() const { return m_dirList; }
    wxHyperlinkCtrl* converterLink() const { return m_link; }
    wxStaticText* alertText() const { return m_alert; }

    void dirListChange(vnDirList* list);

private:
    vnDirListCustom* m_dirList = nullptr;
    wxHyperlinkCtrl* m_link = nullptr;
    wxStaticText* m_alert = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(BovadaConfigPanel);
};
