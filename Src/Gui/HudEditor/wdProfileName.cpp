/*
 * Asks for a profile name and type, checks the answer and lets a replacement function stand in for
 * the modal run. The constructor splits a proposed full name into the text field and the radio
 * buttons, and permitOkay copies them back into m_name and m_type before judging them. m_name
 * stays as typed, so a caller needs fullName to get the name the profile is stored under.
 */
#include "Gui/HudEditor/wdProfileName.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/MessageBox.h"
#include "Hud/LayoutManager.h"

namespace
{
wdProfileName::Runner& runner()
{
    // The function-local static is built on first use, so setRunner works at any point of static
    // initialisation.
    static wdProfileName::Runner instance;
    return instance;
}
} // namespace

wdProfileName::wdProfileName(wxWindow* parent, const wxString& proposed, LayoutManager* workingCopy)
    : WindowDialog(parent, "New Profile Name", true, false, false, true, false, false)
    , m_workingCopy(workingCopy)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Enter new profile name:"), 0, wxBOTTOM, 5);
    m_nameText = new wxTextCtrl(this, wxID_ANY);
    sizer->Add(m_nameText, 0, wxEXPAND | wxBOTTOM, 5);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens the group and the next button joins it, so choosing one clears the other.
    m_cashRadio = new wxRadioButton(this, wxID_ANY, "Cash", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_tournamentRadio = new wxRadioButton(this, wxID_ANY, "Tournament");
    radios->Add(m_cashRadio, 0, wxRIGHT, 10);
    radios->Add(m_tournamentRadio, 0);
    sizer->Add(radios, 0, wxBOTTOM, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(sizer, 1, wxEXPAND | wxALL, 10);
    SetSizerAndFit(outer);
    Centre(wxBOTH);

    const int dash = proposed.Find(" - ");
    // The cut is at the first " - ": "Tournament - 6max - Turbo" leaves "6max - Turbo" in the
    // field.
    m_nameText->ChangeValue(dash == wxNOT_FOUND ? proposed : proposed.Mid(dash + 3));
    if (proposed.StartsWith("Tournament - "))
        m_tournamentRadio->SetValue(true);
    else
        m_cashRadio->SetValue(true);
}

wxString wdProfileName::fullName(const wxString& type, const wxString& name)
{
    // With type "Cash", "Cash - Deep" is kept as it is and "Deep" becomes "Cash - Deep".
    if (name.StartsWith(type + " - "))
        return name;
    return type + " - " + name;
}

bool wdProfileName::permitOkay()
{
    m_name = m_nameText->GetValue();
    m_type = m_cashRadio->GetValue() ? "Cash" : "Tournament";
    auto refuse = [this](const wxString& message) {
        wxMessageBoxVN3(message, "Invalid Name", wxOK | wxICON_ERROR, this, false, 0, 0, wxString(), wxString(),
                        wxString(), wxString());
        return false;
    };
    if (m_name == "Default")
        return refuse("You cannot name your new profile 'Default'.\n\nPlease choose another name");
    if (m_name.empty())
        return refuse("You must enter a valid profile name.");
    const wxString full = fullName(m_type, m_name);
    // The check uses the full name, so "Deep" may exist once as Cash and once as Tournament.
    if (LayoutManager::inst()->hasProfile(full) || (m_workingCopy && m_workingCopy->hasProfile(full)))
        return refuse("A profile with this name already exists.\n\nPlease choose another name");
    return true;
}

wdProfileName::Runner wdProfileName::setRunner(Runner next)
{
    // The old runner is moved out before being overwritten, so the caller can put it back later.
    Runner previous = std::move(runner());
    runner() = std::move(next);
    return previous;
}

int wdProfileName::run()
{
    if (runner())
        return runner()(*this);
    return ShowModal();
}
