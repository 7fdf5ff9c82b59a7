/*
 * Builds the HUD options dialog as a page bar inside a video panel, with a second bar nested in
 * the profile page, and carries the edits from the panels to where they are kept. The constructor
 * only creates and lays out controls; the edits wait in the three panels until applySettings
 * collects them. That method is reached from the Apply button and from postProcess, so both ways
 * of confirming store the same things in the same order.
 */
#include "Gui/Hud/wdHudConfig.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Hud/vnHudConfig.h"
#include "Gui/Hud/vnHudProfile.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/ProfileManager.h"

// ---- vnHudConfigHelpButton ----

wxBEGIN_EVENT_TABLE(vnHudConfigHelpButton, wxPanel)
    EVT_BUTTON(vnHudConfigHelpButton::ID_HELP, vnHudConfigHelpButton::btnPressed)
wxEND_EVENT_TABLE()

vnHudConfigHelpButton::vnHudConfigHelpButton(wxPanel* parent, wxString text)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , helpText(std::move(text))
{
    // Being a child of this panel, the button sends its click up to this panel's event table,
    // which is why both help icons can share ID_HELP.
    m_button = new vnImageButton(this, ID_HELP, BitmapManager::inst().getBitmap("Icons/help.png"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_button, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    SetSize(m_button->GetSize());
}

void vnHudConfigHelpButton::btnPressed(wxCommandEvent&)
{
    // The bar owns the message box, not this icon-sized panel.
    wxMessageBoxVN3(helpText, "Help", wxOK, GetParent(), false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// ---- wdHudConfig ----

wxBEGIN_EVENT_TABLE(wdHudConfig, WindowDialog)
    EVT_BUTTON(wdHudConfig::ID_APPLY, wdHudConfig::btnApply)
wxEND_EVENT_TABLE()

wdHudConfig::wdHudConfig(wxWindow* parent)
    : WindowDialog(parent, "Hud Options Configuration", true, false, false, true, false, false)
{
    auto* video = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    // The two arrays run in step: entry 0 pairs "228" with "General Settings", entry 1 pairs "229"
    // with "Profile Select". Add to both or to neither.
    Array<wxString> videos;
    videos.add("228");
    videos.add("229");
    Array<wxString> captions;
    captions.add("General Settings");
    captions.add("Profile Select");
    video->setVideoIDs(videos, captions);

    const wxString help = "<table border=0 cellspacing=2><tr><td><b>General Settings</b></td><td>"
                          "Adjust the HUD settings"
                          "</td></tr><tr><td><b>Profile Select</b></td><td>"
                          "Add and edit automatic profile selection definitions"
                          "</td></tr></table>";
    pageBar = new vnButtonBar(video, wxID_ANY, "BBAR-HudConfig", true, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL,
                              wxALIGN_CENTER_VERTICAL);
    pageHelp = new vnHudConfigHelpButton(pageBar, help);
    pageBar->addControlToEnd(pageHelp);

    hudConfig = new vnHudConfig(pageBar, wxID_ANY);
    pageBar->addPage("General Settings", hudConfig);
    hudConfig->init();

    // A plain panel serves as the page because the profile rules need a whole bar of their own
    // inside it, which initProfile builds.
    auto* profilePage = new wxPanel(pageBar, wxID_ANY);
    pageBar->addPage("Profile Select", profilePage);
    initProfile(profilePage);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(video, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(video, ID_APPLY, "&Apply"), 0, wxALL, 3);
    buttons->Add(new wxButton(video, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(pageBar, 1, wxEXPAND | wxALL, 10);
    content->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    video->SetSizer(content);
    video->makePrimaryPanelOf(this, false);

    // Runs after both addPage calls, since a remembered page can only be brought back once it is
    // on the bar.
    pageBar->show();
    pageBar->loadSettings();

    SetSize(810, 575);
    Centre(wxBOTH);
    Show();
    Raise();
}

wdHudConfig::~wdHudConfig() = default;

void wdHudConfig::initProfile(wxPanel* page)
{
    auto* bar = new vnButtonBar(page, wxID_ANY, "BBAR-HudConfig-Profile", false);
    profileHelp = new vnHudConfigHelpButton(bar, "$ - Cash\nT - Tournaments");
    bar->addControlToEnd(profileHelp);
    // The literal decides the panel's kind: isCash compares it with exactly "Cash", so another
    // spelling here would give a second tournament panel.
    cashProfilePanel = new vnHudProfile(bar, wxID_ANY, "Cash");
    bar->addPage("$", cashProfilePanel);
    tournamentProfilePanel = new vnHudProfile(bar, wxID_ANY, "Tournament");
    bar->addPage("T", tournamentProfilePanel);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 1, wxEXPAND);
    page->SetSizer(sizer);
}

void wdHudConfig::btnApply(wxCommandEvent&)
{
    applySettings();
}

void wdHudConfig::postProcess()
{
    // Stands before the return code test so that a cancelled dialog keeps its page too.
    pageBar->saveSettings();
    if (GetReturnCode() != wxID_OK)
        return;
    applySettings();
}

void wdHudConfig::applySettings()
{
    hudConfig->apply();
    cashProfilePanel->apply();
    tournamentProfilePanel->apply();
    // One save after both panels have handed over their rules; a save between the two calls would
    // write a file without the new tournament rules.
    ProfileManager::sm_inst.save();
    // Comes last, so the controller is told about options that are already in place. Outside the
    // running state it isn't asked for at all, and a null instance is skipped.
    if (TableManager::sm_runState.load() == TableManager::STATE_RUNNING)
    {
        if (HudTableManager* controller = HudTableManager::inst())
            controller->hudOptionsChanged();
    }
}
