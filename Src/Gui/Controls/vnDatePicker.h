#pragma once

#include <functional>

#include <wx/datetime.h>
#include <wx/panel.h>

class wxComboBox;
class wxDatePickerCtrl;

// A choice of date range: "All Dates", "Specific Date" (the start date), "Since Date"
// (from the start date on) or "Between Dates" (start to end date), both bounds
// inclusive. The panel only offers the choice; callers turn it into a condition. Date
// controls not in use are disabled, and with the hide flag hidden as well.
class vnDatePicker : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnDatePicker(wxWindow* parent, wxWindowID id, bool hide);

    int getWhich() const;
    wxDateTime getDate() const;
    wxDateTime getDateEnd() const;
    void setDate(const wxDateTime& date);
    void setDateEnd(const wxDateTime& date);

    wxComboBox* getModeCombo() const { return m_mode; }
    wxDatePickerCtrl* getStartCtrl() const { return m_start; }
    wxDatePickerCtrl* getEndCtrl() const { return m_end; }

    // The local date and time a mode change starts from. Default: the system clock;
    // tests install a fixed one. Returns the clock it replaces.
    using ClockFn = std::function<wxDateTime()>;
    static ClockFn setClock(ClockFn clock);

private:
    void cmbDateType(wxCommandEvent& event);
    void applyVisibility();

    bool m_hide = false;
    wxComboBox* m_mode = nullptr;
    wxDatePickerCtrl* m_start = nullptr;
    wxDatePickerCtrl* m_end = nullptr;
};
