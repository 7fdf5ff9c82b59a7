/*
 * Builds the settings page for the Winamax client: the folder list, the preferred seats, a HUD
 * switch and the hero name. Values are read from WinamaxOptions while the controls are made, and
 * each handler writes its one setting back at once, so there is no separate save step. The check
 * box and the text field are wired through the static event table, the folder list through a
 * signal slot that the destructor cuts.
 */
#include "Gui/Sites/Winamax/WinamaxConfigPanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Sites/Winamax/WinamaxInterface.h"
#include "Sites/Winamax/WinamaxOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(WinamaxConfigPanel, wxPanel);

// Static entries are in force while the constructor is still running, so the controls must be
// filled in ways that raise no event. Events of the nested controls travel up to the panel and are
// matched by id.
wxBEGIN_EVENT_TABLE(WinamaxConfigPanel, wxPanel)
    EVT_CHECKBOX(WinamaxConfigPanel::ID_GOFAST, WinamaxConfigPanel::chkGoFast)
    EVT_TEXT(WinamaxConfigPanel::ID_HERO, WinamaxConfigPanel::txtHero)
wxEND_EVENT_TABLE()

WinamaxConfigPanel::WinamaxDirList::WinamaxDirList(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

// The flag is ignored: no message appears when nothing is found, and the detected folders are
// returned without merging them with the listed ones.
Array<wxString> WinamaxConfigPanel::WinamaxDirList::autoDetect(bool)
{
    return WinamaxOptions::detectHandHistoryDirectories();
}

wxString WinamaxConfigPanel::getAlert()
{
    return WinamaxOptions::isInstalled() ? wxString() : wxString("Winamax does not appear to be installed.");
}

WinamaxConfigPanel::WinamaxConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    const wxString alert = getAlert();
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    // m_alert is set only when there is a warning to show, so code using it must allow for its
    // absence.
    if (!alert.empty())
    {
        m_alert = new wxStaticText(directories->GetStaticBox(), wxID_ANY, alert);
        m_alert->SetForegroundColour(wxColour(150, 0, 0, 255));
        directories->Add(m_alert, 0, wxALL, 3);
    }
    m_dirList = new WinamaxDirList(directories->GetStaticBox());
    // Loaded before the slot is connected, so this fill is not stored again as a change.
    m_dirList->setDirectories(WinamaxOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<WinamaxConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &WinamaxConfigPanel::dirListChange)));
    directories->Add(m_dirList, 1, wxEXPAND | wxALL, 0);

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxHORIZONTAL, this, "Preferred Seating");
    vnConfigPanelPrefSeatCombo* seats =
        new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), WinamaxInterface::SITE_ID, nullptr, 0.5);
    seating->Add(seats, 0, wxALL, 3);

    wxStaticBoxSizer* client = new wxStaticBoxSizer(wxVERTICAL, this, "Client Options");
    m_hud = new wxCheckBox(client->GetStaticBox(), ID_GOFAST, "ESCAPE HUD");
    m_hud->SetToolTip("Allows display of a hud on ESCAPE poker.");
    // Setting a check box from code raises no wxEVT_CHECKBOX, so chkGoFast does not run here.
    m_hud->SetValue(WinamaxOptions::gofastHud());
    wxStaticText* heroLabel = new wxStaticText(client->GetStaticBox(), wxID_ANY, "Hero Name:       ");
    m_hero = new wxTextCtrl(client->GetStaticBox(), ID_HERO, wxString());
    // ChangeValue instead of SetValue, because SetValue would send a text event and make txtHero
    // store the name that was just read.
    m_hero->ChangeValue(WinamaxOptions::getHeroName());
    client->Add(m_hud, 0, wxALL, 1);
    client->Add(heroLabel, 0, wxALL, 1);
    client->Add(m_hero, 0, wxALL, 1);

    wxBoxSizer* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(seating, 0, wxEXPAND | wxALL, 2);
    options->Add(client, 0, wxEXPAND | wxALL, 2);

    wxBoxSizer* page = new wxBoxSizer(wxVERTICAL);
    page->Add(directories, 0, wxEXPAND | wxALL, 3);
    page->Add(options, 0, wxEXPAND | wxALL, 0);
    SetSizer(page);
    page->Fit(this);
}

WinamaxConfigPanel::~WinamaxConfigPanel()
{
    // Needed before the base class destroys the child windows: the list must not call back into a
    // panel whose own part is already gone.
    m_slots.disconnectAll();
}

wxWindow* WinamaxConfigPanel::create(wxWindow* parent)
{
    return new WinamaxConfigPanel(parent);
}

void WinamaxConfigPanel::chkGoFast(wxCommandEvent&)
{
    WinamaxOptions::gofastHud(m_hud->GetValue());
}

void WinamaxConfigPanel::txtHero(wxCommandEvent&)
{
    // Runs on each edit, not on leaving the field: typing "abc" stores "a", "ab" and then "abc",
    // and clearing the field stores an empty name.
    WinamaxOptions::setHeroName(m_hero->GetValue());
}

void WinamaxConfigPanel::dirListChange(vnDirList* list)
{
    // Passes on the complete current list, so a removed folder disappears from the options as
    // well.
    WinamaxOptions::handHistoryDirectories(list->getDirectories());
}
