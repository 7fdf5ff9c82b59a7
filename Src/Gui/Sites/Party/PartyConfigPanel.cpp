/*
 * Assembles the partypoker page from a button bar with two pages, the seating and client boxes and
 * a trademark line. Stored folders flow from PartyOptions into the list, and later changes return
 * through the list's signal and dirListChange. Auto-Detect asks PartyOptions for the skins'
 * folders and lets SiteConfigPanels::mergeDetected combine them with the stored ones. The bar's
 * settings are loaded after both its pages are added and before the page is fitted to its
 * contents.
 */
#include "Gui/Sites/Party/PartyConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/Party/PartyInterface.h"
#include "Sites/Party/PartyOptions.h"

namespace
{
const wxColour kDarkRed(150, 0, 0);
}

wxIMPLEMENT_DYNAMIC_CLASS(PartyConfigPanel, wxPanel);

PartyConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> PartyConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    const Array<wxString> old = PartyOptions::handHistoryDirectories();
    // Detection has its own call here, so the stored folders need no reset; they are read only as
    // the other half of the merge.
    const Array<wxString> found = PartyOptions::detectHandHistoryDirectories();
    return SiteConfigPanels::mergeDetected(
        old, found, interactive,
        [this] {
            // True, meaning replace, comes from Yes alone; every other answer leads to appending.
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate Party directories", "Not Found", wxOK | wxICON_EXCLAMATION, this, false,
                            0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

wxString PartyConfigPanel::getAlert()
{
    // The order picks the more basic cause: with no skin installed, the question of saving hands
    // is not reached. At most one text is returned, and an empty string means neither applies.
    if (!PartyOptions::isInstalled())
        return "No partypoker skins appear to be installed.";
    if (!PartyOptions::isSavingHands())
        return "No partypoker skin is configured to save hand histories to disk.";
    return wxString();
}

PartyConfigPanel::PartyConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    wxPanel* inner = new wxPanel(this, wxID_ANY);
    // The minimum keeps the bar's area at 200 by 130 or more when Fit shrinks the page to what its
    // sizers ask for.
    inner->SetMinSize(wxSize(200, 130));
    inner->SetSize(wxSize(200, 130));
    m_bar = new vnButtonBar(inner, wxID_ANY, "BBar-Party-Cfg", true, wxEXPAND, wxALIGN_CENTER_VERTICAL, false, false);
    wxBoxSizer* innerSizer = new wxBoxSizer(wxVERTICAL);
    innerSizer->Add(m_bar, 1, wxEXPAND);
    inner->SetSizer(innerSizer);

    // The notice that the client keeps no hand histories of its own.
    wxPanel* important = new wxPanel(inner, wxID_ANY);
    {
        wxStaticText* label = new wxStaticText(important, wxID_ANY, "IMPORTANT!");
        label->SetForegroundColour(kDarkRed);
        // A copy of the label's font: making it smaller leaves the label itself at its normal
        // size, and only the two text lines receive it.
        wxFont smaller = label->GetFont();
        // One point below the default, for example 9 becomes 8, but never under 1: a size of 1
        // would give 0 and is raised back to 1.
        smaller.SetPointSize(std::max(1, smaller.GetPointSize() - 1));
        // The sentence is split over two controls because its first half shares a line with the
        // red label, while the second half is centred below them.
        wxStaticText* first = new wxStaticText(
            important, wxID_ANY, "partypoker no longer writes hand histories to disk, which");
        wxStaticText* second = new wxStaticText(important, wxID_ANY, "are required to import hands and display a HUD.");
        first->SetFont(smaller);
        second->SetFont(smaller);
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(label, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
        line->Add(first, 0, wxALIGN_CENTER_VERTICAL);
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        column->Add(line, 0, wxALIGN_CENTER_HORIZONTAL);
        column->Add(second, 0, wxALIGN_CENTER_HORIZONTAL);
        wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(column, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 15);
        important->SetSizer(outer);
    }
    m_bar->addPage("IMPORTANT!", important);

    // The watched folders.
    wxPanel* directories = new wxPanel(inner, wxID_ANY);
    {
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        // Evaluated once per page. When it is empty no control is made, m_alert stays null and the
        // list moves to the top, so users of alertText have to expect null.
        const wxString alert = getAlert();
        if (!alert.empty())
        {
            m_alert = new wxStaticText(directories, wxID_ANY, alert);
            m_alert->SetForegroundColour(kDarkRed);
            column->Add(m_alert, 0, wxALL, 3);
        }
        m_dirList = new vnDirListCustom(directories);
        m_dirList->setDirectories(PartyOptions::handHistoryDirectories(), false);
        // Connected after the list is filled, so the initial load is not written back as if it
        // were a change. m_slots keeps the slot for the destructor.
        m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<PartyConfigPanel, vnDirList*>(
            &m_dirList->sigChanged, this, &PartyConfigPanel::dirListChange)));
        column->Add(m_dirList, 1, wxEXPAND | wxALL, 3);
        directories->SetSizer(column);
    }
    m_bar->addPage("Directories Configuration", directories);

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxVERTICAL, this, "Preferred Seating");
    // The null argument means that no detection check box is tied to the combos.
    vnConfigPanelPrefSeatCombo* seats =
        new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), PartyInterface::SITE_ID, nullptr, 0.5);
    seating->Add(seats, 0, wxALL, 3);

    wxStaticBoxSizer* client = new wxStaticBoxSizer(wxVERTICAL, this, "Client Options");
    wxStaticText* fastHud = new wxStaticText(client->GetStaticBox(), wxID_ANY, "FastForward HUD is not supported on Linux.");
    fastHud->SetForegroundColour(kDarkRed);
    client->Add(fastHud, 0, wxALL, 3);

    wxBoxSizer* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(seating, 0, wxEXPAND | wxALL, 2);
    boxes->Add(client, 0, wxEXPAND | wxALL, 2);

    wxStaticText* trademark = new wxStaticText(
        this, wxID_ANY,
        "partypoker is a registered trademark of Electraworks and PartyGaming IA Limited.\nUse of the mark does not "
        "suggest sponsorship or endorsement by the trademark owner.");
    // GetFont returns a copy, so the size and style take effect only through the SetFont call that
    // follows.
    wxFont small = trademark->GetFont();
    small.SetPointSize(7);
    small.SetStyle(wxFONTSTYLE_ITALIC);
    trademark->SetFont(small);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, 3);
    outer->Add(boxes, 0, wxEXPAND);
    outer->Add(trademark, 0, wxALL, 3);
    SetSizer(outer);
    // Comes after both addPage calls, so the pages exist, and before Fit, so that whatever it
    // changes in the bar is counted in the measured size.
    m_bar->loadSettings();
    outer->Fit(this);
    Layout();
}

PartyConfigPanel::~PartyConfigPanel()
{
    // The slot refers to the signal inside m_dirList, which is still alive here; the base class
    // destroys the child windows after this body.
    m_slots.disconnectAll();
}

wxWindow* PartyConfigPanel::create(wxWindow* parent)
{
    return new PartyConfigPanel(parent);
}

void PartyConfigPanel::dirListChange(vnDirList* list)
{
    // The argument is the list that sent the signal, and only m_dirList is connected; its full
    // contents are passed on.
    PartyOptions::handHistoryDirectories(list->getDirectories());
}
