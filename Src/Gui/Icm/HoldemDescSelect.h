#pragma once

#include <wx/dialog.h>
#include <wx/tglbtn.h>

#include "Core/Array.h"

// One class of the starting-hand grid: a plain toggle button painted by the toolkit.
class HoleCardToggleButton : public wxToggleButton
{
    wxDECLARE_EVENT_TABLE();

public:
    HoleCardToggleButton(wxWindow* parent, int id, const wxString& label);

private:
    void winPaint(wxPaintEvent& event);
};

// "Select Hand Description": the 13 x 13 grid of Hold'em starting-hand classes ("AA",
// "AKs", "AKo", ...) in which at most one class is pressed. Shown modally by its caller;
// OK and Cancel end it with their ids.
class wdHoldemDescSelect : public wxDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kToggleId = 9954;
    static constexpr int kClasses = 169;

    explicit wdHoldemDescSelect(wxWindow* parent);

    // Presses the first toggle labelled exactly `text` (and releases the others); a text
    // that is no class presses nothing.
    void setToggle(const wxString& text);
    // The label of the first pressed toggle in grid order; empty when none is pressed.
    wxString getSelection() const;

    // The toggles in grid order: row r, column c at 13 x r + c.
    const Array<HoleCardToggleButton*>& toggles() const { return m_toggles; }

private:
    void onToggle(wxCommandEvent& event);

    Array<HoleCardToggleButton*> m_toggles;
};
