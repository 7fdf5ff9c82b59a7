/*
 * Builds the settings page for the Revolution network from a folder list and a preferred-seat
 * panel. The constructor loads the folders from CakeOptions and then connects sigChanged, after
 * which a change in the list goes through dirListChange back into CakeOptions. Auto-Detect asks
 * CakeOptions for folders and does not look at the ones already listed.
 */
#include "Gui/Sites/Revolution/CakeConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Sites/Revolution/CakeInterface.h"
#include "Sites/Revolution/CakeOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(CakeConfigPanel, wxPanel);

CakeConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

// Returns the detected folders alone, with no merge and no Replace question. When nothing is found
// the result is an empty list, whether or not the message is shown.
Array<wxString> CakeConfigPanel::vnDirListCustom::autoDetect(bool showMessage)
{
    const Array<wxString> found = CakeOptions::detectHandHistoryDirectories();
    if (found.getCount() == 0 && showMessage)
        wxMessageBoxVN3("No Revolution Gaming Network skins were detected on this computer.",
                        "No Revolution Gaming Network Skins Detected", wxOK | wxICON_INFORMATION, this, false, 0, 0,
                        "&OK", "&Cancel", "&Yes", "&No");
    return found;
}

CakeConfigPanel::CakeConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(this);
    // Loaded before the connection below, so the first fill does not come back as a change to
    // store.
    m_dirList->setDirectories(CakeOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<CakeConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &CakeConfigPanel::dirListChange)));
    directories->Add(m_dirList, 1, wxEXPAND);

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxHORIZONTAL, this, "Preferred Seating");
    // The combo panel stores a pick through the interface's preferred-seat item.
    m_seats = new vnConfigPanelPrefSeatCombo(this, CakeInterface::SITE_ID, nullptr, 0.5);
    seating->Add(m_seats, 0, wxEXPAND | wxALL, 3);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the folder list the spare height; the seating box keeps its own size.
    outer->Add(directories, 1, wxEXPAND | wxALL, 3);
    outer->Add(seating, 0, wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

CakeConfigPanel::~CakeConfigPanel()
{
    // Cut before the base class destroys the child windows, so the folder list cannot signal a
    // panel that is already partly gone.
    m_slots.disconnectAll();
}

wxWindow* CakeConfigPanel::create(wxWindow* parent)
{
    return new CakeConfigPanel(parent);
}

void CakeConfigPanel::dirListChange(vnDirList*)
{
    // The argument can be ignored because m_dirList is the only list connected to this handler.
    CakeOptions::handHistoryDirectories(m_dirList->getDirectories());
}
