#pragma once

#include <wx/panel.h>

#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnHudConfig;
class vnHudProfile;
class vnImageButton;

// The help icon of the HUD options dialog's page bars: a click shows its text (HTML) in
// the message box.
class vnHudConfigHelpButton : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_HELP = 10742;

    vnHudConfigHelpButton(wxPanel* parent, wxString helpText);

    void btnPressed(wxCommandEvent& event);

    vnImageButton* getButton() const { return m_button; }
    const wxString& getHelpText() const { return helpText; }

private:
    wxString helpText;
    vnImageButton* m_button = nullptr;
};

// "Hud Options Configuration": the HUD's general options ("General Settings", the HUD
// options panel) and the automatic choice of HUD profiles ("Profile Select", one rule
// panel for cash and one for tournament tables).
//
// Nothing is stored until the dialog applies: "&OK" applies and closes, "&Apply" applies
// and stays open, "&Cancel" and the close box close without applying (what an earlier
// Apply stored stays). Applying stores the HUD options and saves the layout file, hands
// both rule lists to the selection rules and saves the rules file, and tells a running
// HUD table controller that the options changed. Whatever the end, the page shown last
// is kept for the next opening. Modal; the opener destroys it. GUI thread only.
class wdHudConfig : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_APPLY = 10743;

    explicit wdHudConfig(wxWindow* parent);
    ~wdHudConfig() override;

    void initProfile(wxPanel* page);
    void btnApply(wxCommandEvent& event);
    void postProcess() override;

    vnButtonBar* pageBar = nullptr;
    vnHudConfig* hudConfig = nullptr;
    vnHudProfile* cashProfilePanel = nullptr;
    vnHudProfile* tournamentProfilePanel = nullptr;
    // The help icons of the two bars (owned by the bars' rows).
    vnHudConfigHelpButton* pageHelp = nullptr;
    vnHudConfigHelpButton* profileHelp = nullptr;

private:
    void applySettings();
};
