/*
 * Builds the iPoker settings page and writes each change to iPokerOptions at once. The constructor
 * reads the options and the time-zone records into the controls; afterwards the event table and
 * the list's sigChanged bring user changes to small handlers that store them. The skin box and
 * m_timeZones share one order, which links a selection to its record. Folder detection counts
 * skins and folders, and detectionMessage() turns the two counts into the text to show.
 */
#include "Gui/Sites/iPoker/iPokerConfigPanel.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(iPokerConfigPanel, wxPanel);

wxBEGIN_EVENT_TABLE(iPokerConfigPanel, wxPanel)
    EVT_CHECKBOX(iPokerConfigPanel::ID_AUTO_CENTER, iPokerConfigPanel::chkAutoCtr)
    EVT_CHECKBOX(iPokerConfigPanel::ID_FAST_HUD, iPokerConfigPanel::chkFast)
    EVT_COMBOBOX(iPokerConfigPanel::ID_SKIN, iPokerConfigPanel::cmbSkin)
wxEND_EVENT_TABLE()

iPokerConfigPanel::CtrlDirListCustom::CtrlDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

// The order of the tests matters: (0, 0) reports no skins, not missing configuration. Then (1, 0)
// and (3, 0) give the singular and plural text for no folders, (3, 2) says that not all are
// configured, and (2, 2) returns two empty strings, so autoDetect() shows no box.
std::pair<wxString, wxString> iPokerConfigPanel::detectionMessage(int skins, int folders)
{
    if (skins == 0)
        return {"No iPoker Skins Detected", "No iPoker skins were detected on this computer."};
    if (folders == 0)
        return {"Configuration Needed",
                skins == 1 ? "An iPoker skin was found, but it's not configured to save hand histories to disk."
                           : "iPoker skins were found, but none are configured to save hand histories to disk."};
    if (folders != skins)
        return {"Configuration Needed", "iPoker skins were found, but not all are configured to save hand histories "
                                        "to disk."};
    return {wxString(), wxString()};
}

// The flag affects only the message box; the detected folders are returned either way, without
// merging in the stored ones here.
Array<wxString> iPokerConfigPanel::CtrlDirListCustom::autoDetect(bool showMessages)
{
    const int skins = iPokerCommon::detectInstalledSkins().getCount();
    const Array<wxString> folders = iPokerCommon::detectHandHistoryDirectories();
    if (showMessages)
    {
        const auto [title, text] = detectionMessage(skins, folders.getCount());
        if (!text.empty())
            wxMessageBoxVN3(text, title, wxOK | wxICON_INFORMATION, this, false, 0, 0, "&OK", "&Cancel", "&Yes",
                            "&No");
    }
    return folders;
}

wxString iPokerConfigPanel::skinLabel(const ipoker_timezone_info& info)
{
    // An empty daylight zone drops the slash too: skin "X" with zones "A" and "B" gives "X (A/B)",
    // with "A" alone "X (A)".
    return info.skin + " (" + info.standardZone + (info.daylightZone.empty() ? wxString() : "/" + info.daylightZone) +
           ")";
}

iPokerConfigPanel::iPokerConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr)
{
    // Kept for the life of the page: the combo entries are added in this order and not sorted, so
    // cmbSkin() can use the selection as an index.
    m_timeZones = iPokerOptions::timeZoneInfo();

    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new CtrlDirListCustom(directories->GetStaticBox());
    m_dirList->setDirectories(iPokerOptions::handHistoryDirectories(), false);
    // Connected after the fill above, so that showing the folders does not store them.
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<iPokerConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &iPokerConfigPanel::dirListChange)));
    directories->Add(m_dirList, 1, wxEXPAND, 0);

    wxStaticBoxSizer* client = new wxStaticBoxSizer(wxVERTICAL, this, "Client Options");
    m_autoCenter = new wxCheckBox(client->GetStaticBox(), ID_AUTO_CENTER, "Auto &Center");
    m_autoCenter->SetValue(iPokerOptions::autoCenterEnabled());
    m_fast = new wxCheckBox(client->GetStaticBox(), ID_FAST_HUD, "Enable Speed Poker HUD");
    m_fast->SetToolTip("Allows display of a hud on Speed poker.");
    m_fast->SetValue(iPokerOptions::fastHud());
    wxBoxSizer* skinRow = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* label = new wxStaticText(client->GetStaticBox(), wxID_ANY, "iPoker Skin/Time Zone:");
    wxArrayString items;
    for (const ipoker_timezone_info& info : m_timeZones)
        items.Add(skinLabel(info));
    m_skin = new wxComboBox(client->GetStaticBox(), ID_SKIN, wxString(), wxDefaultPosition, wxDefaultSize, items,
                            wxCB_READONLY | wxCB_DROPDOWN);
    const wxString chosen = iPokerOptions::skinName();
    // Starts at the first record and moves to the one whose name equals the stored skin; among
    // equal names the last wins, as the loop does not stop. With no records it stays -1 and
    // nothing is selected. SetSelection() sends no event, so the preselection is not stored.
    int selected = m_timeZones.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_timeZones.getCount(); ++i)
        if (m_timeZones[i].skin == chosen)
            selected = i;
    if (selected >= 0)
        m_skin->SetSelection(selected);
    skinRow->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    skinRow->Add(m_skin, 1, wxALL | wxEXPAND, 3);
    client->Add(m_autoCenter, 0, wxALL, 3);
    client->Add(m_fast, 0, wxALL, 3);
    client->Add(skinRow, 0, wxALL, 3);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(directories, 1, wxEXPAND | wxALL, 3);
    outer->Add(client, 0, wxEXPAND | wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

iPokerConfigPanel::~iPokerConfigPanel()
{
    // Cuts the list's slot while this object is still whole; the child windows themselves go
    // later, with the base class.
    m_slots.disconnectAll();
}

wxWindow* iPokerConfigPanel::create(wxWindow* parent)
{
    return new iPokerConfigPanel(parent);
}

void iPokerConfigPanel::chkAutoCtr(wxCommandEvent&)
{
    // Looked up by id among the child windows; if no check box is found, nothing is stored.
    if (wxCheckBox* box = wxDynamicCast(FindWindow(ID_AUTO_CENTER), wxCheckBox))
        iPokerOptions::autoCenterEnabled(box->GetValue());
}

void iPokerConfigPanel::chkFast(wxCommandEvent&)
{
    iPokerOptions::fastHud(m_fast->GetValue());
}

void iPokerConfigPanel::cmbSkin(wxCommandEvent&)
{
    const int index = m_skin->GetSelection();
    // Without a choice GetSelection() gives -1, which must not index the records.
    if (index < 0 || index >= m_timeZones.getCount())
        return;
    const ipoker_timezone_info& info = m_timeZones[index];
    // Name and zones are stored together because they belong to one record; the constructor later
    // finds that record by the name alone.
    iPokerOptions::skinName(info.skin);
    iPokerOptions::skinTimeZone(info.standardZone, info.daylightZone);
}

void iPokerConfigPanel::dirListChange(vnDirList* list)
{
    iPokerOptions::handHistoryDirectories(list->getDirectories());
}
