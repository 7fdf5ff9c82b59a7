/*
 * Builds the Winning Poker Network settings page and writes each change to TruePokerOptions at
 * once, with no apply step. The constructor fills the controls from the options; user input then
 * comes back through the event table for the check box and hero field, and through sigChanged for
 * the folder list. autoDetect() reads the folders again with the setting cleared and has
 * SiteConfigPanels merge them with the former ones.
 */
#include "Gui/Sites/Winning/TruePokerConfigPanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/Winning/TruePokerInterface.h"
#include "Sites/Winning/TruePokerOptions.h"

// Creation by run-time class uses the default constructor, which leaves the control pointers null
// and builds no controls.
wxIMPLEMENT_DYNAMIC_CLASS(TruePokerConfigPanel, wxPanel);

// Command events climb from a control to its parents, so these ids need to be unique only within
// this page; the Winamax page uses 6001 and 6002 as well.
wxBEGIN_EVENT_TABLE(TruePokerConfigPanel, wxPanel)
    EVT_CHECKBOX(TruePokerConfigPanel::ID_BLITZ_HUD, TruePokerConfigPanel::chkBlitzHud)
    EVT_TEXT(TruePokerConfigPanel::ID_HERO_NAME, TruePokerConfigPanel::txtHeroName)
wxEND_EVENT_TABLE()

TruePokerConfigPanel::CtrlDirListCustom::CtrlDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> TruePokerConfigPanel::CtrlDirListCustom::autoDetect(bool interactive)
{
    // Read before the reset, which would otherwise lose the former folders for the merge.
    const Array<wxString> old = TruePokerOptions::handHistoryDirectories();
    // Cleared, the setting reads as the detected folders.
    TruePokerOptions::handHistoryDirectoriesReset();
    const Array<wxString> found = TruePokerOptions::handHistoryDirectories();
    // The callbacks keep the dialogs in the GUI class: the first returns true when the user
    // answers Yes to replacing, the second reports that no folders were found.
    return SiteConfigPanels::mergeDetected(
        old, found, interactive,
        [this] {
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate Winning Poker Network directories", "Not Found",
                            wxOK | wxICON_EXCLAMATION, this, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

wxString TruePokerConfigPanel::getAlert()
{
    // Only the first reason is given: without an installed client, the saving of hands is not
    // looked at.
    if (!TruePokerOptions::isInstalled())
        return "Winning Poker Network does not appear to be installed.";
    if (!TruePokerOptions::isSavingHands())
        return "Winning Poker Network is not configured to save hand histories to disk.";
    return wxString();
}

TruePokerConfigPanel::TruePokerConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr)
{
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new CtrlDirListCustom(directories->GetStaticBox());
    m_dirList->setDirectories(TruePokerOptions::handHistoryDirectories(), false);
    // Connected after the list is filled, so that the first fill does not reach dirListChange() as
    // if the user had made it.
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<TruePokerConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &TruePokerConfigPanel::dirListChange)));

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxHORIZONTAL, this, "Preferred Seating");
    vnConfigPanelPrefSeatCombo* seats =
        new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), TruePokerInterface::SITE_ID, nullptr, 0.5);
    seating->Add(seats, 0, wxALL, 3);

    wxStaticBoxSizer* client = new wxStaticBoxSizer(wxVERTICAL, this, "Client Options");
    m_blitz = new wxCheckBox(client->GetStaticBox(), ID_BLITZ_HUD, "Blitz HUD");
    m_blitz->SetToolTip("Allows display of a hud on Go Fast poker.");
    m_blitz->SetValue(TruePokerOptions::blitzHud());
    wxStaticText* label = new wxStaticText(client->GetStaticBox(), wxID_ANY, "Hero Name:       ");
    m_hero = new wxTextCtrl(client->GetStaticBox(), ID_HERO_NAME, wxString());
    // Filled without a change event: only the user's typing stores the name.
    m_hero->ChangeValue(TruePokerOptions::getHeroName());
    client->Add(m_blitz, 0, wxALL, 1);
    client->Add(label, 0, wxALL, 1);
    client->Add(m_hero, 0, wxALL, 1);

    // Worked out once, when the page is built. The text joins the sizer before the list and so
    // stands above it.
    const wxString alert = getAlert();
    if (!alert.empty())
    {
        wxStaticText* text = new wxStaticText(directories->GetStaticBox(), wxID_ANY, alert);
        text->SetForegroundColour(wxColour(150, 0, 0));
        directories->Add(text, 0, wxALL, 3);
    }
    wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_dirList, 1, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    directories->Add(listRow, 0, wxEXPAND | wxBOTTOM, 3);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(seating, 0, wxEXPAND | wxALL, 3);
    row->Add(client, 0, wxEXPAND | wxALL, 3);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(directories, 0, wxEXPAND | wxALL, 3);
    outer->Add(row, 0, wxEXPAND | wxALL, 0);
    // The panel takes ownership of the outer sizer and, through it, of the nested ones.
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

TruePokerConfigPanel::~TruePokerConfigPanel()
{
    // The base class destroys the child list later, when this object's own members are gone, so
    // its signal must no longer lead here.
    m_slots.disconnectAll();
}

wxWindow* TruePokerConfigPanel::create(wxWindow* parent)
{
    return new TruePokerConfigPanel(parent);
}

void TruePokerConfigPanel::chkBlitzHud(wxCommandEvent&)
{
    TruePokerOptions::blitzHud(m_blitz->GetValue());
}

void TruePokerConfigPanel::txtHeroName(wxCommandEvent&)
{
    // The event comes with each edit, so partly typed names are stored on the way.
    TruePokerOptions::setHeroName(m_hero->GetValue());
}

void TruePokerConfigPanel::dirListChange(vnDirList* list)
{
    TruePokerOptions::handHistoryDirectories(list->getDirectories());
}
