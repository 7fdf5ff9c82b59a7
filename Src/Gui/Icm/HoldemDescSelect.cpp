/*
 * Builds a modal picker for one starting-hand class: the constructor lays out a toggle for each
 * label in Hand::m_hands, setToggle preselects one, and getSelection reads the choice back once
 * the dialog has ended. Clicks arrive in onToggle, which releases the other toggles, so that at
 * most one stays pressed.
 */
#include "Gui/Icm/HoldemDescSelect.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "HandHistory/Evaluation/Hand.h"

wxBEGIN_EVENT_TABLE(HoleCardToggleButton, wxToggleButton)
    EVT_PAINT(HoleCardToggleButton::winPaint)
wxEND_EVENT_TABLE()

HoleCardToggleButton::HoleCardToggleButton(wxWindow* parent, int id, const wxString& label)
    : wxToggleButton(parent, id, label, wxDefaultPosition, wxSize(42, 20))
{
    SetMinSize(wxSize(21, 20));
}

void HoleCardToggleButton::winPaint(wxPaintEvent& event)
{
    // Passes the paint event on to the toolkit's own handler; without the Skip the button would
    // not be drawn.
    event.Skip();
}

wxBEGIN_EVENT_TABLE(wdHoldemDescSelect, wxDialog)
    EVT_TOGGLEBUTTON(wdHoldemDescSelect::kToggleId, wdHoldemDescSelect::onToggle)
wxEND_EVENT_TABLE()

wdHoldemDescSelect::wdHoldemDescSelect(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select Hand Description", wxDefaultPosition, wxSize(550, 350),
               wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(13, 13, 0, 0);
    // Hand::m_hands is the grid read row by row: pairs on the diagonal, suited classes to
    // its right, offsuit classes to its left.
    for (const wxString& label : Hand::m_hands)
    {
        // All toggles share one id, so a single event table entry serves the grid and onToggle
        // tells them apart by their event object.
        auto* toggle = new HoleCardToggleButton(this, kToggleId, label);
        m_toggles.add(toggle);
        grid->Add(toggle, 0, wxALL | wxALIGN_CENTER, 1);
    }
    top->Add(grid, 0, wxEXPAND | wxALL, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(top);
    Layout();
}

void wdHoldemDescSelect::setToggle(const wxString& text)
{
    bool found = false;
    for (int i = 0; i < m_toggles.getCount(); ++i)
    {
        // Once a match is found the remaining toggles are released, even one with the same label.
        // SetValue raises no toggle event, so onToggle does not run here.
        const bool press = !found && m_toggles[i]->GetLabel() == text;
        found = found || press;
        m_toggles[i]->SetValue(press);
    }
}

wxString wdHoldemDescSelect::getSelection() const
{
    for (int i = 0; i < m_toggles.getCount(); ++i)
        if (m_toggles[i]->GetValue())
            return m_toggles[i]->GetLabel();
    return wxString();
}

void wdHoldemDescSelect::onToggle(wxCommandEvent& event)
{
    // The clicked toggle keeps what the click gave it, so clicking the pressed class
    // leaves none pressed.
    for (int i = 0; i < m_toggles.getCount(); ++i)
        if (m_toggles[i] != event.GetEventObject())
            m_toggles[i]->SetValue(false);
}
