#include "Gui/Sites/MicroGame/MGConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/MicroGame/MGOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(MGConfigPanel, wxPanel);

MGConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> MGConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    const Array<wxString> current = MGOptions::handHistoryDirectories();
    MGOptions::handHistoryDirectoriesReset();
    const Array<wxString> detected = MGOptions::handHistoryDirectories();
    return SiteConfigPanels::mergeDetected(
        current, detected, interactive,
        [this] {
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate People's Poker directories", "Not Found", wxOK | wxICON_EXCLAMATION, this,
                            false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

MGConfigPanel::MGConfigPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    wxStaticBoxSizer* group = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(group->GetStaticBox());
    m_dirList->setDirectories(MGOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<MGConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &MGConfigPanel::dirListChange)));
    group->Add(m_dirList, 1, wxEXPAND);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(group, 1, wxEXPAND | wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

MGConfigPanel::~MGConfigPanel()
{
    m_slots.disconnectAll();
}

wxWindow* MGConfigPanel::create(wxWindow* parent)
{
    return new MGConfigPanel(parent);
}

void MGConfigPanel::dirListChange(vnDirList*)
{
    MGOptions::handHistoryDirectories(m_dirList->getDirectories());
}
