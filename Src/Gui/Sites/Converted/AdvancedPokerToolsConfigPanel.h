#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class vnButtonBar;
class wxHyperlinkCtrl;
class wxStaticText;

// The page of a site whose hands come through a hand converter (Adda52, PokerBaazi,
// Spartan, Vbet): a button bar ("BBar-<site>-Cfg") with the notice that the site needs the
// converter, linking to the converter's product page, and the watched folders; below it
// the preferred-seating group. Folder changes go straight to the site's options. GUI
// thread.
class AdvancedPokerToolsConfigPanel : public wxPanel
{
public:
    // The converted sites detect no folders: Auto-Detect says so and keeps the list.
    class vnDirListCustom : public vnDirList
    {
    public:
        vnDirListCustom(wxWindow* parent, const wxString& siteName);
        Array<wxString> autoDetect(bool interactive) override;

    private:
        wxString siteName;
    };

    // For the toolkit's run-time class information only.
    AdvancedPokerToolsConfigPanel() = default;
    AdvancedPokerToolsConfigPanel(wxWindow* parent, const wxString& siteName, int siteId, bool withoutPreferredSeating,
                                  wxString converterPageAddress);
    ~AdvancedPokerToolsConfigPanel() override;

    vnDirListCustom* dirList() const { return m_dirList; }
    vnButtonBar* buttonBar() const { return m_bar; }
    wxHyperlinkCtrl* converterLink() const { return m_link; }
    wxWindow* seatPanel() const { return m_seats; }

    // The makers of the four sites' pages (installed at start).
    static wxWindow* createAdda52(wxWindow* parent);
    static wxWindow* createPokerBaazi(wxWindow* parent);
    static wxWindow* createSpartan(wxWindow* parent);
    static wxWindow* createVbet(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    int m_siteId = 0;
    wxString m_siteName;
    vnButtonBar* m_bar = nullptr;
    vnDirListCustom* m_dirList = nullptr;
    wxHyperlinkCtrl* m_link = nullptr;
    wxWindow* m_seats = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(AdvancedPokerToolsConfigPanel);
};

// The Chico page: the watched folders (the stored ones and the converter's output
// folders), with a red line when the converter is not found; Auto-Detect offers the
// converter's folders. GUI thread.
class ChicoConfigPanel : public wxPanel
{
public:
    class vnDirListCustom : public vnDirList
    {
    public:
        explicit vnDirListCustom(wxWindow* parent);
        Array<wxString> autoDetect(bool interactive) override;
    };

    ChicoConfigPanel() = default;
    explicit ChicoConfigPanel(wxWindow* parent);
    ~ChicoConfigPanel() override;

    // "Chico does not appear to be installed." while the converter names no output folder.
    static wxString getAlert();

    vnDirListCustom* dirList() const { return m_dirList; }
    wxStaticText* alertText() const { return m_alert; }

    static wxWindow* create(wxWindow* parent);

private:
    void dirListChange(vnDirList* list);

    vnDirListCustom* m_dirList = nullptr;
    wxStaticText* m_alert = nullptr;
    SlotContainer m_slots;

    wxDECLARE_DYNAMIC_CLASS(ChicoConfigPanel);
};
