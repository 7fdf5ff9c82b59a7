/*
 * Builds the settings page for RunItOnce, which consists of the folder list alone. The list is
 * loaded from RunItOnceOptions, and later changes return there through sigChanged and
 * dirListChange. Auto-Detect resets the stored folders, reads what the options then give and
 * passes both lists to the shared rule in SiteConfigPanels::mergeDetected, supplying only the
 * message boxes itself.
 */
#include "Gui/Sites/RunItOnce/RunItOnceConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/RunItOnce/RunItOnceOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(RunItOnceConfigPanel, wxPanel);

RunItOnceConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> RunItOnceConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    // Must come before the reset: this copy is the only record here of the folders the user had,
    // and the merge needs it to keep or extend them.
    const Array<wxString> current = RunItOnceOptions::handHistoryDirectories();
    RunItOnceOptions::handHistoryDirectoriesReset();
    const Array<wxString> detected = RunItOnceOptions::handHistoryDirectories();
    // The flag is passed on, so the shared rule decides whether the callbacks are used; when it is
    // false neither message box appears.
    return SiteConfigPanels::mergeDetected(
        current, detected, interactive,
        [this] {
            // Only wxYES replaces the list; any other result leads to appending.
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate RunItOnce directories", "Not Found", wxOK | wxICON_EXCLAMATION, this,
                            false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

RunItOnceConfigPanel::RunItOnceConfigPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    wxStaticBoxSizer* group = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(group->GetStaticBox());
    // Loaded before the slot is connected, so opening the page stores nothing through
    // dirListChange.
    m_dirList->setDirectories(RunItOnceOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<RunItOnceConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &RunItOnceConfigPanel::dirListChange)));
    group->Add(m_dirList, 1, wxEXPAND);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(group, 1, wxEXPAND | wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

RunItOnceConfigPanel::~RunItOnceConfigPanel()
{
    // Done while the list still exists, since the base class destroys the child windows after this
    // body.
    m_slots.disconnectAll();
}

wxWindow* RunItOnceConfigPanel::create(wxWindow* parent)
{
    return new RunItOnceConfigPanel(parent);
}

void RunItOnceConfigPanel::dirListChange(vnDirList*)
{
    RunItOnceOptions::handHistoryDirectories(m_dirList->getDirectories());
}
