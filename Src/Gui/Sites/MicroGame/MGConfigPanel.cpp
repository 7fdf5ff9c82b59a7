/*
 * Connects the People's Poker page to MGOptions along two paths. Folder changes travel from the
 * list's signal to dirListChange and into the options, while Auto-Detect resets the options, reads
 * them again and merges the outcome with the earlier list. The check box goes through the event
 * table to chkPrefSeatDetect, which stores the switch, locks or frees the seat combos and reloads
 * them from the options.
 */
#include "Gui/Sites/MicroGame/MGConfigPanel.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/MicroGame/MGOptions.h"

wxIMPLEMENT_DYNAMIC_CLASS(MGConfigPanel, wxPanel);

// The check box sits inside the static box, not directly on the page; its command event climbs the
// parent chain until this table handles it.
wxBEGIN_EVENT_TABLE(MGConfigPanel, wxPanel)
    EVT_CHECKBOX(MGConfigPanel::ID_PREF_SEAT_DETECT, MGConfigPanel::chkPrefSeatDetect)
wxEND_EVENT_TABLE()

MGConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> MGConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    // Taken before the reset, because the same getter afterwards gives the newly detected folders
    // and this copy is what they are merged with.
    const Array<wxString> current = MGOptions::handHistoryDirectories();
    MGOptions::handHistoryDirectoriesReset();
    const Array<wxString> detected = MGOptions::handHistoryDirectories();
    return SiteConfigPanels::mergeDetected(
        current, detected, interactive,
        [this] {
            // Only Yes gives true and so means replace; any other way of closing the box counts as
            // append.
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate People's Poker directories. Install People's Poker on Desktop for best results.", "Not Found", wxOK | wxICON_EXCLAMATION, this,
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
    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxHORIZONTAL, this, "Preferred Seating");
    m_detect = new wxCheckBox(seating->GetStaticBox(), ID_PREF_SEAT_DETECT, "Auto Detect (Recommended)");
    // SetValue sends no check box event, so chkPrefSeatDetect does not run here, where m_seats is
    // still null.
    m_detect->SetValue(MGOptions::preferredSeatDetect());
    // Needs m_detect, so the check box is created first and handed over.
    m_seats = new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), MGInterface::SITE_ID, m_detect, 0.5);
    // Detection and manual choice exclude each other: with the switch on, the combos start
    // disabled.
    m_seats->enableTables(!MGOptions::preferredSeatDetect());
    seating->Add(m_seats, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(group, 1, wxEXPAND | wxALL, 3);
    outer->Add(seating, 0, wxEXPAND | wxALL, 3);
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

void MGConfigPanel::chkPrefSeatDetect(wxCommandEvent&)
{
    const bool detect = m_detect->GetValue();
    // Storing the switch on reads the seat file.
    MGOptions::preferredSeatDetect(detect);
    m_seats->enableTables(!detect);
    // Without an item there are no table sizes to reload; the switch and the enabled state have
    // already been updated by then.
    vnSiteConfigPreferredSeat* item = m_seats->getItem();
    if (!item)
        return;
    // Filled in the order of tableSizes, so positions match: with sizes 6 and 9, the first entry
    // is the seat for 6 and the second the seat for 9.
    Array<int> seats;
    for (const int size : item->tableSizes)
        seats.add(MGOptions::preferredSeat(size));
    m_seats->refresh(seats);
}
