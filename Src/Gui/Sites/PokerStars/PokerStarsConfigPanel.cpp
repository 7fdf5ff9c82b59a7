/*
 * Builds the settings page for the PokerStars client and writes the user's changes straight
 * through to PokerStarsOptions, so the panel holds controls but no copy of the settings. The
 * constructor first loads the current values into the controls and only then connects the
 * handlers. A changed folder list comes back through sigChanged to dirListChange, a ticked box
 * through a wx command event. Auto-Detect resets the stored folders, reads them again as the
 * detected list and lets mergeDetected, which has no GUI of its own, decide which list results.
 */
#include "Gui/Sites/PokerStars/PokerStarsConfigPanel.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

namespace
{
// Folders compare without regard to case (equal length first, as the client's file system
// does not tell "/a/HH" from "/A/hh").
bool sameFolder(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && a.IsSameAs(b, false);
}

// Linear search with sameFolder. Paths are not normalised: "/a/HH" and "/a/HH/" have lengths 5 and
// 6 and so count as two folders.
bool contains(const Array<wxString>& folders, const wxString& folder)
{
    for (const wxString& known : folders)
        if (sameFolder(known, folder))
            return true;
    return false;
}
}

// The run-time class information creates objects through the default constructor, which builds no
// controls and leaves the control pointers null.
wxIMPLEMENT_DYNAMIC_CLASS(PokerStarsConfigPanel, wxPanel);

PokerStarsConfigPanel::vnDirListCustom::vnDirListCustom(wxWindow* parent)
    : vnDirList(parent, wxID_ANY, true, false, wxString(), wxString())
{
}

Array<wxString> PokerStarsConfigPanel::vnDirListCustom::autoDetect(bool interactive)
{
    // The raw setting and the parsed list must both be read before the reset. After it the same
    // getter is read again and its result is taken as the detected list, so a later read would
    // lose the user's own folders.
    const wxString stored = Options::getString("Site.PokerStars", "HandHistoryDirectory", wxString(), wxString());
    const Array<wxString> old = PokerStarsOptions::handHistoryDirectories();
    PokerStarsOptions::handHistoryDirectoriesReset();
    const Array<wxString> found = PokerStarsOptions::handHistoryDirectories();
    if (!interactive)
    {
        // The Add button only wants a folder to start its chooser in: the stored setting
        // stays exactly as it was and nothing is asked.
        Options::setString("Site.PokerStars", "HandHistoryDirectory", stored, wxString());
        return found;
    }
    // Both callbacks run inside this call, so capturing `this` as the parent of the message boxes
    // is sound.
    return mergeDetected(
        old, found, interactive,
        [this] {
            // Any result other than wxYES counts as No, which appends the new folders and so drops
            // nothing the user had.
            return wxMessageBoxVN3("Would you like to replace the existing settings?\n\nSelecting no will append the "
                                   "new settings to the existing.",
                                   "Replace Settings?", wxYES_NO | wxICON_QUESTION, this, false, 0, 0, "&OK",
                                   "&Cancel", "&Yes", "&No") == wxYES;
        },
        [this] {
            wxMessageBoxVN3("Unable to locate PokerStars directories", "Not Found", wxOK | wxICON_EXCLAMATION, this,
                            false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
        });
}

Array<wxString> PokerStarsConfigPanel::mergeDetected(const Array<wxString>& old, const Array<wxString>& found,
                                                     bool interactive, const std::function<bool()>& ask,
                                                     const std::function<void()>& notFound)
{
    if (found.getCount() == 0)
    {
        if (interactive)
            notFound();
        return old;
    }
    // Stays true only while each detected folder is already in the old list. With old {"/a/HH",
    // "/b"} and found {"/A/hh"} the old list comes back unchanged, in its stored spelling and
    // without a question.
    bool allKnown = true;
    for (const wxString& folder : found)
        allKnown = allKnown && contains(old, folder);
    if (allKnown)
        return old;
    // With nothing stored there is nothing to lose, so the detected folders are taken without
    // asking.
    if (old.getCount() == 0)
        return found;
    // `ask` must hold a callable here, since calling an empty std::function throws.
    if (ask())
        return found;
    // The old folders keep their order and come first: old {"/a"} and found {"/A", "/b"} give
    // {"/a", "/b"}.
    Array<wxString> merged;
    for (const wxString& folder : old)
        merged.add(folder);
    for (const wxString& folder : found)
        if (!contains(old, folder))
            merged.add(folder);
    return merged;
}

wxString PokerStarsConfigPanel::getAlert()
{
    // The order matters: a missing client hides the question of saved hands, so at most one
    // warning is given.
    if (!PokerStarsOptions::isInstalled())
        return "PokerStars does not appear to be installed.";
    if (!PokerStarsOptions::isSavingHands())
        return "PokerStars is not configured to save hand histories to disk.";
    return wxString();
}

PokerStarsConfigPanel::PokerStarsConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
{
    wxStaticBoxSizer* directories = new wxStaticBoxSizer(wxVERTICAL, this, "Directories Configuration");
    m_dirList = new vnDirListCustom(directories->GetStaticBox());
    // Filled before the slot is connected, so that loading the page cannot reach dirListChange and
    // store the list again.
    m_dirList->setDirectories(PokerStarsOptions::handHistoryDirectories(), false);
    m_slots.addSlot(m_dirList->sigChanged.connect(new Slot_1_MemFunc<PokerStarsConfigPanel, vnDirList*>(
        &m_dirList->sigChanged, this, &PokerStarsConfigPanel::dirListChange)));

    wxStaticBoxSizer* seating = new wxStaticBoxSizer(wxVERTICAL, this, "Preferred Seating");
    // Made before the seat combos, which are handed this check box.
    m_autoCenter = new wxCheckBox(seating->GetStaticBox(), ID_AUTO_CENTER, "Auto-Center");
    m_autoCenter->SetValue(PokerStarsOptions::autoCenter());
    vnConfigPanelPrefSeatCombo* seats = new vnConfigPanelPrefSeatCombo(seating->GetStaticBox(), 100, m_autoCenter, 0.5);

    wxStaticBoxSizer* client = new wxStaticBoxSizer(wxVERTICAL, this, "Client Options");
    m_zoom = new wxCheckBox(client->GetStaticBox(), ID_ZOOM, "Zoom HUD");
    m_zoom->SetToolTip("Allows display of a hud on Zoom poker.");
    m_zoom->SetValue(PokerStarsOptions::zoomHud());

    const wxString alert = getAlert();
    if (!alert.empty())
    {
        // Created after the folder list but added to the sizer before it, which is what puts the
        // warning on top.
        wxStaticText* text = new wxStaticText(directories->GetStaticBox(), wxID_ANY, alert);
        text->SetForegroundColour(wxColour(150, 0, 0));
        directories->Add(text, 0, wxALL, 3);
    }
    directories->Add(new wxBoxSizer(wxHORIZONTAL));
    wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_dirList, 1, wxALIGN_CENTER_VERTICAL);
    directories->Add(listRow, 0, wxEXPAND | wxBOTTOM, 3);

    seating->Add(seats, 0, wxALL, 3);
    client->Add(m_zoom, 0, wxALL, 3);
    wxBoxSizer* lower = new wxBoxSizer(wxHORIZONTAL);
    lower->Add(seating, 0, wxEXPAND | wxALL, 2);
    lower->Add(client, 0, wxEXPAND | wxALL, 2);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(directories, 0, wxEXPAND | wxALL, 3);
    outer->Add(lower, 0, wxEXPAND);
    SetSizer(outer);
    outer->Fit(this);

    // The check boxes are children of the static boxes; their command events travel up the parent
    // chain to the panel, where the id picks the handler.
    Bind(wxEVT_CHECKBOX, &PokerStarsConfigPanel::chkAutoCenter, this, ID_AUTO_CENTER);
    Bind(wxEVT_CHECKBOX, &PokerStarsConfigPanel::chkZoom, this, ID_ZOOM);
}

wxWindow* PokerStarsConfigPanel::create(wxWindow* parent)
{
    return new PokerStarsConfigPanel(parent);
}

void PokerStarsConfigPanel::chkAutoCenter(wxCommandEvent& event)
{
    PokerStarsOptions::autoCenter(event.IsChecked());
}

void PokerStarsConfigPanel::chkZoom(wxCommandEvent& event)
{
    // Stored first, so that the configuration check that follows runs with the new value. The
    // check runs on unticking too.
    PokerStarsOptions::zoomHud(event.IsChecked());
    PokerStarsOptions::checkZoomHudConfiguration();
}

void PokerStarsConfigPanel::dirListChange(vnDirList* list)
{
    // Hands over the complete list as it now stands, not just the folder that changed.
    PokerStarsOptions::handHistoryDirectories(list->getDirectories());
}
