/*
 * Builds the Boss page from a folder list and a preferred-seating box. The list starts with the
 * folders in BossOptions, and each change signal makes dirListChange write the whole list back
 * there. Auto-detection gathers the stored and the detected folders and leaves combining them to
 * SiteConfigPanels::mergeDetected, which gets the two dialogs as callbacks.
 */
#include "Gui/Sites/Boss/BossConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/Boss/BossInterface.h"
#include "Sites/Boss/BossOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(BossConfigPanel, wxPanel);

BossConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> BossConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    // The dialogs are passed as functions so that they can use this list as their parent while the
    // merge decides if they are needed. The first one gives true for Yes alone; any other result
    // counts as false.
    return SiteConfigPanels::mergeDetected(
        BossOptions::handHistoryDirectories(), BossOptions::detectHandHistoryDirectories(), interactive,
        [this] {
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate GTECH G2 (Boss) directories", "Not Found", wxOK | wxICON_EXCLAMATION,
                            this, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

BossConfigPanel::BossConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    wxStaticBoxSizer* folders = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(folders->GetStaticBox());
    // Filled before the signal is connected, so that loading the stored folders does not save them
    // again.
    m_dirList->setDirectories(BossOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<BossConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &BossConfigPanel::dirListChange)));
    folders->Add(m_dirList, 1, wxEXPAND);
    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxVERTICAL, this, "Preferred Seating");
    m_seats = new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), BossInterface::SITE_ID, nullptr, 0.5);
    seating->Add(m_seats, 1, wxEXPAND);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(folders, 1, wxEXPAND | wxALL, 3);
    outer->Add(seating, 0, wxEXPAND | wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

BossConfigPanel::~BossConfigPanel()
{
    // Runs before the base class deletes the child list, so the signal is still there to
    // disconnect from.
    m_slots.disconnectAll();
}

wxWindow* BossConfigPanel::create(wxWindow* parent)
{
    return new BossConfigPanel(parent);
}

void BossConfigPanel::dirListChange(vnDirList*)
{
    // The overload with an argument stores the folders, and the one without reads them. The
    // signal's own argument is not needed, as m_dirList is the only list connected.
    BossOptions::handHistoryDirectories(m_dirList->getDirectories());
}
