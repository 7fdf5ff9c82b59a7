#include "Gui/Controls/vnConfigPanelPrefSeatCombo.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

vnConfigPanelPrefSeatCombo::vnConfigPanelPrefSeatCombo(wxWindow* parent, int siteId, wxCheckBox* checkBox, double,
                                                       SeatGetter get, SeatSetter set)
    : wxPanel(parent, wxID_ANY)
    , m_siteId(siteId)
    , m_set(std::move(set))
{
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 3, 6);
    for (const int size : {10, 9, 8, 7, 6, 4, 2})
    {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("%d seats", size)), 0, wxALIGN_CENTER_VERTICAL);
        wxChoice* choice = new wxChoice(this, wxID_ANY);
        choice->Append("None");
        for (int seat = 1; seat <= size; ++seat)
            choice->Append(wxString::Format("Seat %d", seat));
        const int current = get ? get(size) : 0;
        choice->SetSelection(current >= 0 && current <= size ? current : 0);
        choice->Bind(wxEVT_CHOICE, [this, size](wxCommandEvent& event) {
            if (m_set)
                m_set(size, event.GetSelection());
        });
        grid->Add(choice, 0);
    }
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0);
    if (checkBox)
    {
        checkBox->Reparent(this);
        column->AddSpacer(6);
        column->Add(checkBox, 0);
    }
    SetSizer(column);
}
