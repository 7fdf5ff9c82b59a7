/*
 * Shows the Merge folders and seats and keeps the folder list in step with MergeOptions. The
 * constructor loads the list before connecting its change signal to dirListChange, which writes
 * the whole list back. Auto-Detect works on the options themselves: it resets them and returns
 * what they then report.
 */
#include "Gui/Sites/Merge/MergeConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Sites/Merge/MergeInterface.h"
#include "Sites/Merge/MergeOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(MergeConfigPanel, wxPanel);

MergeConfigPanel::CtrlDirListCustom::CtrlDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> MergeConfigPanel::CtrlDirListCustom::autoDetect(bool showMessage)
{
    // The reset has to come first, as the getter would otherwise still give the stored folders.
    // They are dropped before the outcome is known, so an empty result does not bring them back.
    MergeOptions::handHistoryDirectoriesReset();
    const Array<wxString> found = MergeOptions::handHistoryDirectories();
    if (showMessage && found.getCount() == 0)
        wxMessageBoxVN3("No Merge skins were detected on this computer.", "No Merge Skins Detected",
                        wxOK | wxICON_INFORMATION, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
    return found;
}

MergeConfigPanel::MergeConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new CtrlDirListCustom(this);
    m_dirList->setDirectories(MergeOptions::handHistoryDirectories(), false);
    // The slot holds both the list's signal and this page; m_slots keeps it so that the destructor
    // can disconnect it while the child list is still alive.
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<MergeConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &MergeConfigPanel::dirListChange)));
    directories->Add(m_dirList, 1, wxEXPAND);

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxHORIZONTAL, this, "Preferred Seating");
    // The combo panel stores a pick through the interface's preferred-seat item.
    vnConfigPanelPrefSeatCombo* seats = new vnConfigPanelPrefSeatCombo(this, MergeInterface::SITE_ID, nullptr, 0.5);
    seating->Add(seats, 0, wxALL, 3);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the folders all spare height, while the seating box keeps its minimum
    // height.
    outer->Add(directories, 1, wxEXPAND | wxALL, 3);
    outer->Add(seating, 0, wxEXPAND | wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
}

MergeConfigPanel::~MergeConfigPanel()
{
    m_slots.disconnectAll();
}

wxWindow* MergeConfigPanel::create(wxWindow* parent)
{
    return new MergeConfigPanel(parent);
}

void MergeConfigPanel::dirListChange(vnDirList* list)
{
    MergeOptions::handHistoryDirectories(list->getDirectories());
}
