/*
 * Offers a choice of four date modes with two date controls and hands out the chosen mode and
 * dates without interpreting them. The index of the mode (0 to 3) drives the panel: when the user
 * changes it, the controls are first enabled or shown to match, then the dates in use are preset
 * from the current time, which comes from a replaceable clock.
 */
#include "Gui/Controls/vnDatePicker.h"

#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/sizer.h>

namespace
{
vnDatePicker::ClockFn& pickerClock()
{
    static vnDatePicker::ClockFn fn;
    return fn;
}

wxDateTime now()
{
    const vnDatePicker::ClockFn fn = pickerClock();
    return fn ? fn() : wxDateTime::Now();
}
}

wxBEGIN_EVENT_TABLE(vnDatePicker, wxPanel)
    EVT_COMBOBOX(wxID_ANY, vnDatePicker::cmbDateType)
wxEND_EVENT_TABLE()

vnDatePicker::ClockFn vnDatePicker::setClock(ClockFn fn)
{
    // After the swap the parameter holds the previous clock, which is returned so that a caller
    // can put it back.
    std::swap(pickerClock(), fn);
    return fn;
}

vnDatePicker::vnDatePicker(wxWindow* parent, wxWindowID id, bool hide)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)
    , m_hide(hide)
{
    m_mode = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                            wxCB_DROPDOWN | wxCB_READONLY);
    for (const char* text : {"All Dates", "Specific Date", "Since Date", "Between Dates"})
        m_mode->Append(text);
    m_mode->SetSelection(0);
    m_start = new wxDatePickerCtrl(this, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize, wxDP_DROPDOWN);
    m_end = new wxDatePickerCtrl(this, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize, wxDP_DROPDOWN);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_mode, 0, wxEXPAND | wxALL, 2);
    sizer->Add(m_start, 0, wxEXPAND | wxALL, 2);
    sizer->Add(m_end, 0, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    // The size hints are taken while both date controls are still shown, so the minimum size has
    // room for them. applyVisibility comes last because it needs the sizer and may hide them.
    sizer->SetSizeHints(this);
    applyVisibility();
}

int vnDatePicker::getWhich() const
{
    return m_mode->GetSelection();
}

wxDateTime vnDatePicker::getDate() const
{
    return m_start->GetValue();
}

wxDateTime vnDatePicker::getDateEnd() const
{
    return m_end->GetValue();
}

void vnDatePicker::setDate(const wxDateTime& date)
{
    m_start->SetValue(date);
    applyVisibility();
}

void vnDatePicker::setDateEnd(const wxDateTime& date)
{
    m_end->SetValue(date);
    applyVisibility();
}

void vnDatePicker::applyVisibility()
{
    const int mode = getWhich();
    const bool start = mode != 0, end = mode == 3;
    m_start->Enable(start);
    m_end->Enable(end);
    if (m_hide)
    {
        GetSizer()->Show(m_start, start);
        GetSizer()->Show(m_end, end);
        Layout();
    }
}

void vnDatePicker::cmbDateType(wxCommandEvent&)
{
    applyVisibility();
    wxDateTime date = now();
    switch (getWhich())
    {
    case 3:
        date.SetDay(1);
        m_start->SetValue(date);
        // Gives the last day of the current month: on 15 February 2023 the start is 1 February, a
        // month on is 1 March, and a day back is 28 February.
        date.Add(wxDateSpan::Month()).Subtract(wxDateSpan::Day());
        m_end->SetValue(date);
        break;
    case 2:
        date.SetDay(1);
        m_start->SetValue(date);
        break;
    case 1:
        m_start->SetValue(date);
        break;
    default:
        break;
    }
}
