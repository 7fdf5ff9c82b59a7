/*
 * Holds two settings pages. The first serves several converted sites: its constructor takes the
 * site name, id and converter address, and the small create functions supply them, each offering a
 * factory that needs only a parent window. The second is for Chico and has no notice or seat box,
 * but shows an alert when no converter output directories are found. Both fill their folder list
 * from the stored settings, then connect its change signal to a dirListChange that stores the list
 * again. They differ in auto-detection: the first returns the stored folders, the second resets
 * the setting and merges old and detected folders.
 */
#include "Gui/Sites/Converted/AdvancedPokerToolsConfigPanel.h"

#include <algorithm>

#include <wx/hyperlink.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/TableFinderOptions.h"
#include "Sites/Converted/AdvancedPokerToolsInterface.h"

namespace
{
const wxColour kDarkRed(150, 0, 0);

// Fills in the arguments that stay the same for the boxes on both pages and returns the code of
// the chosen button, which the Chico question compares with wxYES.
int message(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
}
}

// The class information creates objects through the default constructors, which build no controls
// and connect no signal.
wxIMPLEMENT_DYNAMIC_CLASS(AdvancedPokerToolsConfigPanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(ChicoConfigPanel, wxPanel);

// ---- The converted sites' page ------------------------------------------------------------

AdvancedPokerToolsConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent, const wxString& siteName)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
    , siteName(siteName)
{
}

// Returns the stored folders unchanged, so running it does not cost the user the configured list.
// The flag only decides whether the message is shown first.
Array<wxString> AdvancedPokerToolsConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    if (interactive)
        message(wxString::Format("No %s skins were detected on this computer.", siteName),
                wxString::Format("No %s Skins Detected", siteName), wxOK | wxICON_INFORMATION, this);
    return AdvancedPokerToolsOptions::handHistoryDirectories(siteName);
}

// siteName does several jobs: it is the text of the notice and the link, part of the button bar's
// name and the key of the stored folders. Changing it for a site therefore also changes which
// stored list the page reads and writes.
AdvancedPokerToolsConfigPanel::AdvancedPokerToolsConfigPanel(wxWindow* parent, const wxString& siteName, int siteId,
                                                             bool withoutPreferredSeating,
                                                             wxString converterPageAddress)
    : wxPanel(parent, wxID_ANY)
    , m_siteId(siteId)
    , m_siteName(siteName)
{
    wxPanel* inner = new wxPanel(this, wxID_ANY);
    m_bar = new vnButtonBar(inner, wxID_ANY, wxString::Format("BBar-%s-Cfg", siteName), true, wxEXPAND,
                            wxALIGN_CENTER_VERTICAL, false, false);

    // The notice: the site needs a hand converter.
    wxPanel* notice = new wxPanel(inner, wxID_ANY);
    {
        wxStaticText* name = new wxStaticText(notice, wxID_ANY, siteName);
        name->SetForegroundColour(kDarkRed);
        wxFont smaller = name->GetFont();
        // Works on a copy of the name label's font, so the name keeps its size and the other texts
        // become one point smaller, though not below 1: 9 gives 8, 1 stays 1.
        smaller.SetPointSize(std::max(1, smaller.GetPointSize() - 1));
        wxStaticText* needs = new wxStaticText(notice, wxID_ANY, " requires the use of a hand converter to work with");
        wxStaticText* visit = new wxStaticText(notice, wxID_ANY, "Velvane.  Please visit the ");
        m_link = new wxHyperlinkCtrl(notice, wxID_ANY, wxString::Format("%s Hand Converter", siteName),
                                     converterPageAddress, wxDefaultPosition, wxDefaultSize,
                                     wxHL_ALIGN_LEFT | wxHL_CONTEXTMENU | wxNO_BORDER);
        wxStaticText* learn = new wxStaticText(notice, wxID_ANY, "page to learn more and get started.");
        for (wxWindow* control : {static_cast<wxWindow*>(needs), static_cast<wxWindow*>(visit),
                                  static_cast<wxWindow*>(m_link), static_cast<wxWindow*>(learn)})
            control->SetFont(smaller);
        wxBoxSizer* first = new wxBoxSizer(wxHORIZONTAL);
        first->Add(name, 0, wxALIGN_CENTER_VERTICAL);
        first->Add(needs, 0, wxALIGN_CENTER_VERTICAL);
        wxBoxSizer* second = new wxBoxSizer(wxHORIZONTAL);
        second->Add(visit, 0, wxALIGN_CENTER_VERTICAL);
        second->Add(m_link, 0, wxALIGN_CENTER_VERTICAL);
        wxBoxSizer* rows = new wxBoxSizer(wxVERTICAL);
        rows->Add(first, 0);
        rows->Add(second, 0);
        rows->Add(learn, 0);
        wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(rows, 0, wxALL, 3);
        notice->SetSizerAndFit(outer);
    }
    m_bar->addPage("IMPORTANT!", notice);

    // The watched folders.
    wxPanel* folders = new wxPanel(inner, wxID_ANY);
    {
        m_dirList = new vnDirListCustom(folders, siteName);
        // Loaded before the signal is connected, so that showing the stored folders does not count
        // as a change and save them again.
        m_dirList->setDirectories(AdvancedPokerToolsOptions::handHistoryDirectories(siteName), false);
        m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<AdvancedPokerToolsConfigPanel, vnDirList*>(
            &m_dirList->sigChanged, this, &AdvancedPokerToolsConfigPanel::dirListChange)));
        wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
        column->Add(m_dirList, 1, wxEXPAND | wxALL, 3);
        folders->SetSizer(column);
    }
    m_bar->addPage("Directories Configuration", folders);

    wxBoxSizer* innerSizer = new wxBoxSizer(wxVERTICAL);
    innerSizer->Add(m_bar, 1, wxEXPAND | wxALL, 3);
    inner->SetSizer(innerSizer);
    // This fixed minimum, not the size of the bar's content, is what the Fit at the end uses for
    // the inner panel. It can still grow, because it is added with proportion 1 and wxEXPAND.
    inner->SetMinSize(wxSize(200, 135));
    inner->SetSize(wxSize(200, 135));

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND);
    // The flag is negative: true leaves the seat box out and m_seats null. The create functions
    // below pass false, so their pages have the box.
    if (!withoutPreferredSeating)
    {
        wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxVERTICAL, this, "Preferred Seating");
        m_seats = new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), siteId, nullptr, 0.5);
        seating->Add(m_seats, 0, wxALL, 3);
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(seating, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        outer->Add(row, 0);
    }
    // Both pages have to be in the bar by now, as it is shown and its settings are loaded here.
    m_bar->show();
    m_bar->loadSettings();
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

AdvancedPokerToolsConfigPanel::~AdvancedPokerToolsConfigPanel()
{
    // The list and its signal still exist at this point; the base class deletes the child windows
    // after this body. Disconnecting first keeps a late signal from calling into a panel that is
    // going away.
    m_slots.disconnectAll();
}

void AdvancedPokerToolsConfigPanel::dirListChange(vnDirList*)
{
    // Must use the same name as the read in the constructor, or the page would save to one list
    // and show another the next time.
    AdvancedPokerToolsOptions::handHistoryDirectories(m_dirList->getDirectories(), m_siteName);
}

// Like the three functions after it, this binds the name, site id and converter page of one site,
// leaving a function that takes only the parent. Name, id and address must belong to the same
// site, since the name selects the folders and the id the seats.
wxWindow* AdvancedPokerToolsConfigPanel::createAdda52(wxWindow* parent)
{
    return new AdvancedPokerToolsConfigPanel(parent, "Adda52", Adda52Interface::SITE_ID, false,
                                             Adda52Interface::productPage());
}

wxWindow* AdvancedPokerToolsConfigPanel::createPokerBaazi(wxWindow* parent)
{
    return new AdvancedPokerToolsConfigPanel(parent, "PokerBaazi", PokerBaaziInterface::SITE_ID, false,
                                             PokerBaaziInterface::productPage());
}

wxWindow* AdvancedPokerToolsConfigPanel::createSpartan(wxWindow* parent)
{
    return new AdvancedPokerToolsConfigPanel(parent, "Spartan", SpartanInterface::SITE_ID, false,
                                             SpartanInterface::productPage());
}

wxWindow* AdvancedPokerToolsConfigPanel::createVbet(wxWindow* parent)
{
    return new AdvancedPokerToolsConfigPanel(parent, "Vbet", VbetInterface::SITE_ID, false,
                                             VbetInterface::productPage());
}

// ---- The Chico page ------------------------------------------------------------------------

ChicoConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

// The order matters: the current folders are read before the reset, the detected ones after it. If
// A was stored and the reset setting reads as B, the merge gets A and B; reading both after the
// reset would give B twice and lose A. Nothing here writes the merged list back; that is left to
// dirListChange.
Array<wxString> ChicoConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    const Array<wxString> current = chicoHandHistoryDirectories();
    AdvancedPokerToolsOptions::handHistoryDirectoriesReset("Chico");
    const Array<wxString> detected = chicoHandHistoryDirectories();
    return SiteConfigPanels::mergeDetected(
        current, detected, interactive,
        [this] {
            // True for Yes alone. Any other answer is passed on as false, which the question
            // describes as appending.
            return message("Would you like to replace the existing settings?\n\nSelecting no will append the new "
                           "settings to the existing.",
                           "Replace Settings?", wxYES_NO | wxICON_QUESTION, this) == wxYES;
        },
        [this] { message("Unable to locate Chico directories", "Not Found", wxOK | wxICON_EXCLAMATION, this); });
}

// Looks at the converter's output directories and not at the folders in the list. One entry is
// enough for an empty result, which means no alert.
wxString ChicoConfigPanel::getAlert()
{
    return AdvancedPokerToolsOptions::converterOutputDirectories().isEmpty()
               ? wxString("Chico does not appear to be installed.")
               : wxString();
}

ChicoConfigPanel::ChicoConfigPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    wxStaticBoxSizer* group = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(group->GetStaticBox());
    // As on the other page, the list is filled first and connected afterwards.
    m_dirList->setDirectories(chicoHandHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<ChicoConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &ChicoConfigPanel::dirListChange)));
    const wxString alert = getAlert();
    // The label is added to the sizer before the list and so stands above it. Without an alert
    // text it is not created and m_alert stays null.
    if (!alert.empty())
    {
        m_alert = new wxStaticText(group->GetStaticBox(), wxID_ANY, alert);
        m_alert->SetForegroundColour(kDarkRed);
        group->Add(m_alert, 0, wxALL, 3);
    }
    group->Add(m_dirList, 1, wxEXPAND);
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(group, 1, wxEXPAND | wxALL, 3);
    SetSizer(outer);
    outer->Fit(this);
    Layout();
}

ChicoConfigPanel::~ChicoConfigPanel()
{
    // Cuts the connection before the base class deletes the list that owns the signal.
    m_slots.disconnectAll();
}

wxWindow* ChicoConfigPanel::create(wxWindow* parent)
{
    return new ChicoConfigPanel(parent);
}

void ChicoConfigPanel::dirListChange(vnDirList*)
{
    // Called with a list this function stores it; called without one, as in the constructor, it
    // returns the stored folders.
    chicoHandHistoryDirectories(m_dirList->getDirectories());
}
