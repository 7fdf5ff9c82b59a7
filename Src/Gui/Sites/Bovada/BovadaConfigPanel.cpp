/*
 * Builds the Ignition page: the hand converter notice with its link, an optional red alert, the
 * folder list and the preferred seats. The alert text and the link address come from static
 * methods that need no page. The folders are read from BovadaOptions when the page is built, and
 * dirListChange stores them again on each change signal. Auto-detection works on the same stored
 * setting, resetting it before reading it.
 */
#include "Gui/Sites/Bovada/BovadaConfigPanel.h"

#include <algorithm>

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/Settings/Options.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Sites/Bovada/BovadaInterface.h"
#include "Sites/Bovada/BovadaOptions.h"

// Objects made through this class information use the default constructor and have no child
// controls; the pointers behind the getters are then null.
wxIMPLEMENT_DYNAMIC_CLASS(BovadaConfigPanel, wxPanel);

namespace
{
const wxColour kDarkRed(150, 0, 0);
const char* const kConverterPages = "https://www.velvane.com/hand-converters";
}

BovadaConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

// Gives the same result with or without interaction and asks nothing. The reset has to come before
// the read, or the folders configured so far would simply be handed back.
Array<wxString> BovadaConfigPanel::vnDirListCustom::autoDetect(bool /*interactive*/)
{
    BovadaOptions::handHistoryDirectoriesReset();
    return BovadaOptions::handHistoryDirectories();
}

// The order sets the priority: when the grabber is not installed, that message is given and the
// saving of hands is not checked. An empty string means there is nothing to report.
wxString BovadaConfigPanel::getAlert()
{
    if (!BovadaOptions::isInstalled())
        return "Ignition Grabber does not appear to be installed.";
    if (!BovadaOptions::isSavingHands())
        return "Ignition is not configured to save hand histories to disk.";
    return wxString();
}

// The site id is appended as "?site_id=" and the number, so the ConverterPages setting must hold
// an address without a query part of its own. The built-in address is the default for that
// setting.
wxString BovadaConfigPanel::converterPageAddress()
{
    return Options::getString("General", "ConverterPages", kConverterPages) +
           wxString::Format("?site_id=%d", BovadaInterface::SITE_ID);
}

BovadaConfigPanel::BovadaConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr)
{
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    wxWindow* box = directories->GetStaticBox();
    m_dirList = new vnDirListCustom(box);
    m_dirList->setDirectories(BovadaOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<BovadaConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &BovadaConfigPanel::dirListChange)));

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxVERTICAL, this, "Preferred Seating");
    vnConfigPanelPrefSeatCombo* seats =
        new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), BovadaInterface::SITE_ID, nullptr, 0.5);
    seating->Add(seats, 0, wxALL, 3);

    // Checked once, while the page is built. With an empty text no label is made and m_alert stays
    // null, so users of alertText() must expect null.
    const wxString alert = getAlert();
    if (!alert.empty())
    {
        m_alert = new wxStaticText(box, wxID_ANY, alert);
        m_alert->SetForegroundColour(kDarkRed);
    }

    // The notice: the site needs a hand converter.
    wxStaticText* name = new wxStaticText(box, wxID_ANY, "Ignition");
    name->SetForegroundColour(kDarkRed);
    wxFont smaller = name->GetFont();
    // Never below 1 point: 8 gives 7, and 1 stays 1.
    smaller.SetPointSize(std::max(1, smaller.GetPointSize() - 1));
    wxStaticText* needs = new wxStaticText(box, wxID_ANY, " requires the use of a hand converter to work with");
    wxStaticText* visit = new wxStaticText(box, wxID_ANY, "Velvane.  Please visit the ");
    m_link = new wxHyperlinkCtrl(box, wxID_ANY, wxString::Format("%s Hand Converter", "Ignition"),
                                 converterPageAddress());
    wxStaticText* learn = new wxStaticText(box, wxID_ANY, "page to learn more and get started.");
    for (wxWindow* control : {static_cast<wxWindow*>(needs), static_cast<wxWindow*>(visit),
                              static_cast<wxWindow*>(m_link), static_cast<wxWindow*>(learn)})
        control->SetFont(smaller);
    wxBoxSizer* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(name, 0, wxALIGN_CENTER_VERTICAL);
    first->Add(needs, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(visit, 0, wxALIGN_CENTER_VERTICAL);
    second->Add(m_link, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* third = new wxBoxSizer(wxHORIZONTAL);
    third->Add(learn, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* notice = new wxBoxSizer(wxVERTICAL);
    notice->Add(first, 0);
    notice->Add(second, 0);
    notice->Add(third, 0);

    // The order of these Add calls, not the order in which the controls were made, puts the notice
    // on top, then the alert if there is one, then the list.
    directories->Add(notice, 1, wxEXPAND | wxALL, 3);
    if (m_alert)
        directories->Add(m_alert, 0, wxALL, 3);
    directories->Add(m_dirList, 1, wxEXPAND | wxBOTTOM, 3);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(directories, 1, wxEXPAND | wxALL, 3);
    outer->Add(seating, 1, wxEXPAND);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

BovadaConfigPanel::~BovadaConfigPanel()
{
    // Done while the child list still exists, since the base class destructor deletes it only
    // after this body.
    m_slots.disconnectAll();
}

wxWindow* BovadaConfigPanel::create(wxWindow* parent)
{
    return new BovadaConfigPanel(parent);
}

// Reads the folders from the argument and not from m_dirList. The method is public, so a direct
// caller must pass a list that is not null.
void BovadaConfigPanel::dirListChange(vnDirList* list)
{
    BovadaOptions::handHistoryDirectories(list->getDirectories());
}
