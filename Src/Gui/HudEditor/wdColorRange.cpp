/*
 * Builds two small dialogs that take a row of strings, edit it through controls and hand the
 * answer back through their members. The constructors fill the controls and accept rows with
 * missing columns. On the way back the controls are copied into members first: wdColorRange does
 * so in permitOkay, wdPopupEditor in btnOk. getResult formats those members and does not look at
 * the controls.
 */
#include "Gui/HudEditor/wdColorRange.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "Core/StringFunctions.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/HudEditor/vnColorRangePresets.h"

namespace
{
wxSizer* buttonRow(wxWindow* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, "&OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 5);
    row->Add(new wxButton(parent, wxID_CANCEL, "&Cancel"), 0, wxALL, 5);
    return row;
}

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
}
} // namespace

wdColorRange::wdColorRange(wxWindow* parent, const Array<wxString>& row)
    : WindowDialog(parent, "Color Range", false, false, false, true, false, false)
{
    SetSize(200, 300);
    // Each column is checked on its own, so a row may have fewer than three strings; a missing
    // limit starts as empty text.
    minText = row.getCount() > 0 ? row[0] : wxString();
    maxText = row.getCount() > 1 ? row[1] : wxString();
    // The signed form read by its low 32 bits; the alpha is dropped, the colour opaque.
    wxColour stored = vnColorRangeFromSigned(row.getCount() > 2 ? row[2] : wxString());
    // A stored colour that is not valid starts as opaque black.
    colour = stored.IsOk() ? wxColour(stored.Red(), stored.Green(), stored.Blue(), 255) : wxColour(0, 0, 0, 255);

    auto* grid = new wxFlexGridSizer(3, 2, 5, 5);
    grid->AddGrowableCol(1);
    minField = new wxTextCtrl(this, wxID_ANY, minText);
    // The validator limits typing to numeric characters and holds a pointer to minText, through
    // which the toolkit's data transfer reads and writes the member.
    minField->SetValidator(wxTextValidator(wxFILTER_NUMERIC, &minText));
    maxField = new wxTextCtrl(this, wxID_ANY, maxText);
    maxField->SetValidator(wxTextValidator(wxFILTER_NUMERIC, &maxText));
    colorBox = new vnColorBox(this, wxID_ANY, colour);
    grid->Add(label(this, "Min:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(minField, 1, wxEXPAND);
    grid->Add(label(this, "Max:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(maxField, 1, wxEXPAND);
    grid->Add(label(this, "Color:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(colorBox, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttonRow(this), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

bool wdColorRange::permitOkay()
{
    minText = minField->GetValue();
    maxText = maxField->GetValue();
    colour = colorBox->getColor();
    if (minText.empty() || maxText.empty())
        return false;
    // The limits are compared as numbers, so "2" and "10" pass although they would fail as text;
    // equal limits are refused.
    return wxGetAsDouble(minText, 0) < wxGetAsDouble(maxText, 0);
}

void wdColorRange::btnOk(wxCommandEvent& event)
{
    btnOkay(event);
}

Array<wxString> wdColorRange::getResult() const
{
    // The columns leave in the order the constructor reads them, so the result can serve as the
    // row of a later dialog.
    Array<wxString> row;
    row.add(minText);
    row.add(maxText);
    row.add(wxString::Format("%d", vnColorRangeSigned(colour)));
    return row;
}

wdPopupEditor::wdPopupEditor(wxWindow* parent, const Array<wxString>& row, const Array<wxString>& names)
    : WindowDialog(parent, "Popups", false, false, false, true, false, false)
{
    SetSize(200, 300);
    popup = row.getCount() > 0 ? row[0] : wxString();
    wxArrayString choices;
    for (const wxString& name : names)
        choices.Add(name);
    combo = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, choices, wxCB_READONLY);
    if (!choices.empty())
    {
        // The first choice is the fallback: a stored name that is not among those offered opens on
        // it. With no names at all nothing is selected, and OK then gives an empty popup.
        combo->SetSelection(0);
        int found = choices.Index(popup);
        if (found != wxNOT_FOUND)
            combo->SetSelection(found);
    }
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(label(this, "Popup:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    grid->Add(combo, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttonRow(this), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

void wdPopupEditor::btnOk(wxCommandEvent& event)
{
    popup = combo->GetSelection() == wxNOT_FOUND ? wxString() : combo->GetStringSelection();
    // The call must name the base class: this class's own btnOkay calls btnOk, so an unqualified
    // call would recurse without end.
    WindowDialog::btnOkay(event);
}
