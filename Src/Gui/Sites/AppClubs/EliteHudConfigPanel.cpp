/*
 * Builds the settings page for app-club sites: a notice linking to the hand converter, the folder
 * list and, where the site has preferred seating, a seat box. installAll registers one plain
 * function per site id with SitePanels; when such a function runs, create looks the site up and
 * makes the panel only if it is an EliteHudInterface. The constructor fills the folder list from
 * EliteHudOptions and then connects its change signal, so each later change goes through
 * dirListChange back to the options under the same site name. A refused save turns on the red
 * alert above the list.
 */
#include "Gui/Sites/AppClubs/EliteHudConfigPanel.h"

#include <algorithm>

#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/HelpLinks.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/Common/SitePanels.h"

namespace
{
const wxColour kDarkRed(150, 0, 0);

// The factory type carries no site id, only the parent window, so the id is baked in at compile
// time: makePage<4500> is a separate function that calls create(4500, parent).
template <int Id>
wxWindow* makePage(wxWindow* parent)
{
    return EliteHudConfigPanel::create(Id, parent);
}

using Factory = wxWindow* (*)(wxWindow*);
// Both numbers in a row must agree. A row such as {4500, &makePage<4300>} would compile, yet open
// the page of site 4300 for site 4500.
const struct
{
    int id;
    Factory make;
} kPages[] = {
    {4500, &makePage<4500>}, {4300, &makePage<4300>}, {6400, &makePage<6400>}, {4200, &makePage<4200>},
    {4600, &makePage<4600>}, {4700, &makePage<4700>}, {4100, &makePage<4100>}, {3700, &makePage<3700>},
    {2900, &makePage<2900>}, {4000, &makePage<4000>}, {6500, &makePage<6500>}, {3500, &makePage<3500>},
    {4400, &makePage<4400>}, {3600, &makePage<3600>}, {7200, &makePage<7200>}, {3900, &makePage<3900>},
    {3800, &makePage<3800>}, {7300, &makePage<7300>}, {6600, &makePage<6600>},
    // CoinPoker and the three small sites of the app-club layout.
    {5600, &makePage<5600>}, {7800, &makePage<7800>}, {7900, &makePage<7900>}, {8000, &makePage<8000>},
};
}

// The run-time class information makes objects through the default constructor, which leaves
// m_site, m_dirList and m_alert null. dirListChange relies on all three, so it must not run on
// such an object.
wxIMPLEMENT_DYNAMIC_CLASS(EliteHudConfigPanel, wxPanel);

EliteHudConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent, const wxString& siteName)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
    , m_siteName(siteName)
{
}

EliteHudConfigPanel::vnDirListCustom::~vnDirListCustom() = default;

// The result is empty either way; report only decides whether the message box comes first. For the
// site name "Foo" its title reads "No Foo Skins Detected".
Array<wxString> EliteHudConfigPanel::vnDirListCustom::autoDetect(bool report)
{
    if (report)
        wxMessageBoxVN3(wxString::Format("No %s skins were detected on this computer.", m_siteName),
                        wxString::Format("No %s Skins Detected", m_siteName), wxOK | wxICON_INFORMATION, this, false,
                        0, 0, "&OK", "&Cancel", "&Yes", "&No");
    return Array<wxString>();
}

// Stores function pointers only. No window is made and no site is looked up until a factory is
// called.
void EliteHudConfigPanel::installAll()
{
    for (const auto& page : kPages)
        SitePanels::setFactory(page.id, page.make);
}

wxWindow* EliteHudConfigPanel::create(int siteId, wxWindow* parent)
{
    // A null from the lookup stays null through the cast, and a site of another class becomes null
    // too, so both cases end in a null page that the caller has to handle.
    auto* site = dynamic_cast<EliteHudInterface*>(SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId));
    return site ? new EliteHudConfigPanel(parent, site) : nullptr;
}

EliteHudConfigPanel::EliteHudConfigPanel(wxWindow* parent, EliteHudInterface* site)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_site(site)
{
    // The site name is the key for the button bar and the stored folders, while the display name
    // is only shown to the user. Swapping them would read and write another folder list.
    const wxString siteName = site->getSiteName();
    const wxString display = site->getSiteDisplayName();
    wxPanel* inner = new wxPanel(this, wxID_ANY);
    m_bar = new vnButtonBar(inner, wxID_ANY, wxString::Format("BBar-%s-Cfg", siteName), true, wxEXPAND,
                            wxALIGN_CENTER_VERTICAL, false, false);

    // The notice: the site needs the hand converter.
    wxPanel* notice = new wxPanel(inner, wxID_ANY);
    {
        m_name = new wxStaticText(notice, wxID_ANY, display);
        m_name->SetForegroundColour(kDarkRed);
        wxFont smaller = m_name->GetFont();
        // One point smaller than the site name, but at least 1: a size of 9 gives 8, and 1 stays 1
        // instead of becoming 0. The change is made on a copy of the font, so the name label keeps
        // its own size.
        smaller.SetPointSize(std::max(1, smaller.GetPointSize() - 1));
        wxStaticText* needs = new wxStaticText(notice, wxID_ANY, " requires the use of a hand converter to work with");
        wxStaticText* visit = new wxStaticText(notice, wxID_ANY, "Velvane.  Please visit the ");
        m_link = new wxHyperlinkCtrl(notice, wxID_ANY, wxString::Format("%s Hand Converter", display),
                                     LinkManager::getConverterLink(site->getSiteID()), wxDefaultPosition,
                                     wxDefaultSize, wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxNO_BORDER);
        wxStaticText* learn = new wxStaticText(notice, wxID_ANY, "page to learn more and get started.");
        for (wxWindow* control : {static_cast<wxWindow*>(needs), static_cast<wxWindow*>(visit),
                                  static_cast<wxWindow*>(m_link), static_cast<wxWindow*>(learn)})
            control->SetFont(smaller);
        wxBoxSizer* first = new wxBoxSizer(wxHORIZONTAL);
        first->Add(m_name, 0, wxALIGN_CENTER_VERTICAL);
        first->Add(needs, 0, wxALIGN_CENTER_VERTICAL);
        wxBoxSizer* second = new wxBoxSizer(wxHORIZONTAL);
        second->Add(visit, 0, wxALIGN_CENTER_VERTICAL);
        second->Add(m_link, 0, wxALIGN_CENTER_VERTICAL);
        wxBoxSizer* rows = new wxBoxSizer(wxVERTICAL);
        rows->Add(first, 0);
        rows->Add(second, 0);
        rows->Add(learn, 0);
        wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(rows, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 15);
        notice->SetSizerAndFit(outer);
    }
    m_bar->addPage("IMPORTANT!", notice);

    // The folders.
    wxPanel* folders = new wxPanel(inner, wxID_ANY);
    {
        m_dirList = new vnDirListCustom(folders, siteName);
        // The list is filled before its signal is connected, so filling it cannot reach
        // dirListChange, which would write the folders back and use m_alert while that is still
        // null.
        m_dirList->setDirectories(EliteHudOptions::handHistoryDirectories(siteName), false);
        m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<EliteHudConfigPanel, vnDirList*>(
            &m_dirList->sigChanged, this, &EliteHudConfigPanel::dirListChange)));
        m_alert = new wxStaticText(folders, wxID_ANY, wxString());
        m_alert->SetForegroundColour(kDarkRed);
        m_alert->Hide();
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        column->Add(m_alert, 0, wxALL, 3);
        column->Add(m_dirList, 1, wxEXPAND | wxALL, 3);
        folders->SetSizer(column);
    }
    m_bar->addPage("Directories Configuration", folders);

    wxBoxSizer* innerSizer = new wxBoxSizer(wxVERTICAL);
    innerSizer->Add(m_bar, 1, wxEXPAND | wxALL, 3);
    inner->SetSizer(innerSizer);
    // An explicit minimum size takes precedence over the size of the content, so the Fit below
    // starts from 200 by 130 for this part. The sizer proportion of 1 lets it grow from there.
    inner->SetMinSize(wxSize(200, 130));
    inner->SetSize(wxSize(200, 130));

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND);
    // Without preferred seating m_seats stays null, and so does the result of seatPanel().
    if (site->hasPreferredSeating())
    {
        wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxVERTICAL, this, "Preferred Seating");
        m_seats = new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), site->getSiteID(), nullptr, 0.5);
        seating->Add(m_seats, 0, wxALL, 3);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(seating, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        outer->Add(row, 0, wxALL, 3);
    }
    m_bar->show();
    m_bar->loadSettings();
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

EliteHudConfigPanel::~EliteHudConfigPanel()
{
    // The list is a child window and is deleted by the base class destructor, after this body. Its
    // signal therefore still exists here, and no change can reach a half-destroyed panel
    // afterwards.
    m_slots.disconnectAll();
}

void EliteHudConfigPanel::dirListChange(vnDirList*)
{
    // A list too long for the settings store is refused whole; the stored list stays.
    const bool stored = EliteHudOptions::handHistoryDirectories(m_dirList->getDirectories(), m_site->getSiteName());
    m_alert->SetLabel(stored ? wxString()
                             : wxString("The folder list is too long to be saved. Remove a folder to save the list."));
    // Sizers skip hidden windows, so showing or hiding the alert changes the space left for the
    // list. The parent has to be laid out again to give that space or take it back.
    m_alert->Show(!stored);
    if (m_alert->GetParent())
        m_alert->GetParent()->Layout();
}
