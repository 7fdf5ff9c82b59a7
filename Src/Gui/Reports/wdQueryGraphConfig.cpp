/*
 * Builds the dialog's rows from three parallel arrays and hands the edited values back in the same
 * order. The constructor adds no controls, so setDatapoints has to run before the dialog is shown;
 * getDatapoints then reads the live controls by row index. Reset to Default raises a flag and
 * leaves the controls as they are, so after OK the caller has to ask wasReset before it uses the
 * values.
 */
#include "Gui/Reports/wdQueryGraphConfig.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "Gui/Controls/vnColorBox.h"

wxIMPLEMENT_CLASS(wdQueryGraphConfig, WindowDialog);

wxBEGIN_EVENT_TABLE(wdQueryGraphConfig, WindowDialog)
    EVT_BUTTON(wdQueryGraphConfig::ID_RESET, wdQueryGraphConfig::btnReset)
wxEND_EVENT_TABLE()

wdQueryGraphConfig::wdQueryGraphConfig(wxWindow* parent, const wxString& name)
    : WindowDialog(parent, "Configure Graph", false, false, false, true, false, false)
    , m_name(name)
{
}

wdQueryGraphConfig::~wdQueryGraphConfig() = default;

void wdQueryGraphConfig::setDatapoints(Array<wxString> titles, Array<wxColour> colours, Array<int> widths)
{
    // A repeated call starts over. The three buttons are in m_rowWindows as well, so they go with
    // the rows and don't appear twice. After this loop the old pointers in all three arrays are
    // dead, which is why the arrays are replaced at once.
    for (wxWindow* window : m_rowWindows)
        window->Destroy();
    m_rowWindows = Array<wxWindow*>();
    m_colours = Array<vnColorBox*>();
    m_widths = Array<wxSpinCtrl*>();
    if (GetSizer())
        SetSizer(nullptr, true);

    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->AddSpacer(10);
    m_grid = new wxFlexGridSizer(4, 0, 0);
    // The shortest array decides: 3 titles, 2 colours and 3 widths give 2 rows.
    const int rows = std::min(titles.getCount(), std::min(colours.getCount(), widths.getCount()));
    for (int i = 0; i < rows; ++i)
    {
        auto* title = new wxStaticText(this, wxID_ANY, titles[i]);
        m_grid->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        auto* box = new vnColorBox(this, wxID_ANY, colours[i]);
        // Fixed at 40 x 15: the cell of a row with a width control is taller than that.
        box->SetMinSize(wxSize(40, 15));
        box->SetMaxSize(wxSize(40, 15));
        m_grid->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        m_rowWindows.add(title);
        m_rowWindows.add(box);
        m_colours.add(box);
        wxSpinCtrl* spin = nullptr;
        if (widths[i] != -1)
        {
            auto* caption = new wxStaticText(this, wxID_ANY, "Thickness:");
            m_grid->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
            spin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(50, -1),
                                  wxSP_ARROW_KEYS, 0, 5, widths[i]);
            m_grid->Add(spin, 1, wxEXPAND | wxALL, 3);
            m_rowWindows.add(caption);
            m_rowWindows.add(spin);
        }
        // Added even when null, so that m_widths has one entry per row and shares its index with
        // m_colours.
        m_widths.add(spin);
    }
    m_sizer->Add(m_grid, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* reset = new wxButton(this, ID_RESET, "Reset to Default");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    buttons->Add(reset, 0, wxEXPAND | wxALL, 3);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxEXPAND | wxALL, 3);
    buttons->Add(cancel, 0, wxEXPAND | wxALL, 3);
    m_rowWindows.add(reset);
    m_rowWindows.add(ok);
    m_rowWindows.add(cancel);
    m_sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(m_sizer);
    Centre(wxBOTH);
}

// Either pointer may be null when the caller doesn't want that half. Existing entries of the
// arrays are kept, so pass empty ones to have index i mean row i.
void wdQueryGraphConfig::getDatapoints(Array<wxColour>* colours, Array<int>* widths)
{
    for (int i = 0; i < m_colours.getCount(); ++i)
    {
        if (colours)
            colours->add(m_colours[i]->getColor());
        if (widths)
            widths->add(m_widths[i] ? m_widths[i]->GetValue() : -1);
    }
}

void wdQueryGraphConfig::btnReset(wxCommandEvent&)
{
    m_reset = true;
    EndModal(wxID_OK);
}
