/*
 * Lays out the 888 page and ties its folder list to PacificOptions. The constructor loads the
 * stored folders, then connects the change signal to dirListChange, which writes the full list
 * back. Auto-Detect saves the current folders, resets the options, reads the detected ones and
 * leaves the combination to SiteConfigPanels::mergeDetected, supplying the question and the
 * failure message as callbacks. The HUD group only displays text and stores nothing.
 */
#include "Gui/Sites/Pacific/PacificConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/Pacific/PacificOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(PacificConfigPanel, wxPanel);

namespace
{
const wxColour kNoteColour(150, 0, 0);
}

PacificConfigPanel::CtrlDirListCustom::CtrlDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> PacificConfigPanel::CtrlDirListCustom::autoDetect(bool interactive)
{
    // The order matters: after the reset the getter no longer gives the earlier folders, and this
    // copy is needed for appending to them.
    const Array<wxString> current = PacificOptions::handHistoryDirectories();
    PacificOptions::handHistoryDirectoriesReset();
    const Array<wxString> detected = PacificOptions::handHistoryDirectories();
    return SiteConfigPanels::mergeDetected(
        current, detected, interactive,
        [this] {
            // Yes alone returns true, for replacing; closing the box in another way is treated
            // like No.
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate 888poker directories", "Not Found", wxOK | wxICON_EXCLAMATION, this,
                            false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

PacificConfigPanel::PacificConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    wxStaticBoxSizer* folders = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    // Tested once, while the page is built, so an installation made later shows only on a newly
    // created page. The note is added before the list and therefore stands above it.
    if (!PacificOptions::isInstalled())
    {
        wxStaticText* note = new wxStaticText(folders->GetStaticBox(), wxID_ANY, "888 Poker does not appear to be installed.");
        note->SetForegroundColour(kNoteColour);
        folders->Add(note, 0, wxALL, 3);
    }
    m_dirList = new CtrlDirListCustom(folders->GetStaticBox());
    // Filled before the signal is connected, so loading the stored folders cannot run
    // dirListChange and write them back.
    m_dirList->setDirectories(PacificOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<PacificConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &PacificConfigPanel::dirListChange)));
    folders->Add(m_dirList, 1, wxEXPAND);

    wxStaticBoxSizer* hud = new wxStaticBoxSizer(wxVERTICAL, this, "Hud Options");
    wxStaticText* snap = new wxStaticText(hud->GetStaticBox(), wxID_ANY, "Snap HUD is not supported on Linux.");
    snap->SetForegroundColour(kNoteColour);
    hud->Add(snap, 0, wxEXPAND | wxALL, 3);
    // The row holds just this one group; proportion 1 stretches it over the full width.
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(hud, 1, wxEXPAND | wxALL, 2);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(folders, 1, wxEXPAND | wxALL, 2);
    outer->Add(row, 0, wxEXPAND | wxALL, 2);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

PacificConfigPanel::~PacificConfigPanel()
{
    // Must happen in the destructor body: the list whose signal the slot points at is a child
    // window and is destroyed only afterwards, by the base class.
    m_slots.disconnectAll();
}

wxWindow* PacificConfigPanel::create(wxWindow* parent)
{
    return new PacificConfigPanel(parent);
}

void PacificConfigPanel::dirListChange(vnDirList*)
{
    PacificOptions::handHistoryDirectories(m_dirList->getDirectories());
}
