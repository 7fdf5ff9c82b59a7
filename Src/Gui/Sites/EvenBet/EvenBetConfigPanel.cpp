/*
 * Builds one kind of settings page for every EvenBet skin, told apart by the site id that both the
 * page and its folder list keep. installAll registers a page maker per skin; a maker calls
 * createFor, which looks up the site's name and constructs the page. The constructor fills the
 * list from EvenBetOptions and then connects its change signal, so a later change runs
 * dirListChange, which writes the folders back under the same id. The destructor cuts that
 * connection.
 */
#include "Gui/Sites/EvenBet/EvenBetConfigPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Common/SitePanels.h"
#include "Sites/EvenBet/EvenBetOptions.h"
#include "Sites/EvenBet/EvenBetSkins.h"

wxIMPLEMENT_DYNAMIC_CLASS(EvenBetConfigPanel, wxPanel);

wxBEGIN_EVENT_TABLE(EvenBetConfigPanel, wxPanel)
wxEND_EVENT_TABLE()

namespace
{
// Carries the site id as a template argument, since a maker receives only the parent window: each
// id yields its own plain function whose address can be registered.
template <int SiteId>
wxWindow* makePage(wxWindow* parent)
{
    return EvenBetConfigPanel::createFor(SiteId, parent);
}
}

EvenBetConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent, int siteId, const wxString& siteName)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
    , m_siteId(siteId)
    , m_siteName(siteName)
{
}

Array<wxString> EvenBetConfigPanel::vnDirListCustom::autoDetect(bool showMessage)
{
    // The detected folders are only handed back, not stored here. An empty result is returned as
    // it is, with a message only when showMessage is set.
    const Array<wxString> found = EvenBetOptions::detectHandHistoryDirectories(false, m_siteId);
    if (found.getCount() == 0 && showMessage)
        wxMessageBoxVN3(wxString::Format("No %s skins were detected on this computer.", m_siteName),
                        wxString::Format("No %s Skins Detected", m_siteName), wxOK | wxICON_INFORMATION, this, false, 0,
                        0, "&OK", "&Cancel", "&Yes", "&No");
    return found;
}

EvenBetConfigPanel::EvenBetConfigPanel(wxWindow* parent, const wxString& siteName, int siteId)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_siteId(siteId)
    , m_siteName(siteName)
{
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(this, siteId, siteName);
    m_dirList->setDirectories(EvenBetOptions::handHistoryDirectories(siteId), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<EvenBetConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &EvenBetConfigPanel::dirListChange)));
    directories->Add(m_dirList, 1, wxEXPAND);

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxHORIZONTAL, this, "Preferred Seating");
    // The combo panel stores a pick through the interface's preferred-seat item.
    m_seats = new vnConfigPanelPrefSeatCombo(this, siteId, nullptr, 0.5);
    seating->Add(m_seats, 0, wxEXPAND | wxALL, 3);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(directories, 1, wxEXPAND | wxALL, 3);
    outer->Add(seating, 0, wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

EvenBetConfigPanel::~EvenBetConfigPanel()
{
    // Runs while m_dirList still exists, because child windows are destroyed later, by the base
    // class destructor; the slot points at that list's signal.
    m_slots.disconnectAll();
}

wxWindow* EvenBetConfigPanel::createFor(int siteId, wxWindow* parent)
{
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
    // Covers both a null result and an interface with another id: the name then stays empty, but
    // the page is still made and bound to siteId.
    const wxString name = site && site->getSiteID() == siteId ? site->getSiteName() : wxString();
    return new EvenBetConfigPanel(parent, name, siteId);
}

void EvenBetConfigPanel::installAll()
{
    SitePanels::setFactory(LatAmPokerInterface::SITE_ID, &makePage<LatAmPokerInterface::SITE_ID>);
    SitePanels::setFactory(NineStacksInterface::SITE_ID, &makePage<NineStacksInterface::SITE_ID>);
    SitePanels::setFactory(PokerHighPokerInterface::SITE_ID, &makePage<PokerHighPokerInterface::SITE_ID>);
    SitePanels::setFactory(PokerSaintPokerInterface::SITE_ID, &makePage<PokerSaintPokerInterface::SITE_ID>);
    SitePanels::setFactory(RAPokerInterface::SITE_ID, &makePage<RAPokerInterface::SITE_ID>);
    SitePanels::setFactory(SwCPokerInterface::SITE_ID, &makePage<SwCPokerInterface::SITE_ID>);
}

void EvenBetConfigPanel::dirListChange(vnDirList*)
{
    // Passes the complete current list, not just the entry that changed.
    EvenBetOptions::handHistoryDirectories(m_dirList->getDirectories(), m_siteId);
}
