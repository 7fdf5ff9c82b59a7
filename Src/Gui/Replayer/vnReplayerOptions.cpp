/*
 * Builds the preferred-seat panel and its dialog, and moves the choices into ReplayerOptions. A
 * picked seat arrives through the static prefSeatChanged and is stored immediately, while the box
 * waits for OK. Cancelling therefore has to restore stored options instead of merely dropping the
 * dialog's state.
 */
#include "Gui/Replayer/vnReplayerOptions.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "Gui/Setup/vnConfigPanelPrefSeatCombo.h"
#include "Gui/Replayer/ReplayerInterface.h"
#include "Gui/Replayer/ReplayerOptions.h"

vnReplayerOptions::vnReplayerOptions(wxWindow* parent, int tableSize, double scale)
    : wxPanel(parent, wxID_ANY)
{
    // Created before the seat panel, which receives the box as an argument.
    m_enabled = new wxCheckBox(this, ID_ENABLED, "Enabled");
    m_enabled->SetValue(ReplayerOptions::prefSeatEnabled());
    m_seats = new vnConfigPanelPrefSeatCombo(this, ReplayerInterface::SITE_ID, m_enabled, scale);
    m_seats->setCombo(tableSize);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_seats, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    SetSizerAndFit(sizer);
}

void vnReplayerOptions::applyPrefSeatButton()
{
    ReplayerOptions::prefSeatEnabled(m_enabled->GetValue());
}

void vnReplayerOptions::prefSeatChanged(int tableSize, int seat)
{
    // Without a change of seat the function stops here, so a box the user set by hand keeps its
    // state.
    if (seat == ReplayerOptions::prefSeat(tableSize))
        return;
    ReplayerOptions::prefSeat(tableSize, seat);
    // The function is static, so it finds the box by window id and does nothing if there is none.
    // Seat 0 clears the box.
    if (wxCheckBox* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(ID_ENABLED)))
        box->SetValue(seat != 0);
}

wdReplayerOptions::wdReplayerOptions(wxWindow* parent, int tableSize)
    : WindowDialog(parent, "Configure Replayer Preferred Seat", false, false, false, true, false, false)
{
    m_panel = new vnReplayerOptions(this, tableSize, 1.0);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND | wxALL, 3);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 3);
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

void wdReplayerOptions::processOkay()
{
    m_panel->applyPrefSeatButton();
}

void wdReplayerOptions::processCancel()
{
    ReplayerInterface::restoreOptions();
}
