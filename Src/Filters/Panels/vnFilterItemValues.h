#pragma once

#include <wx/datetime.h>

#include "Filters/Panels/vnFilterItem.h"

class wxDateEvent;
class wxSpinDoubleEvent;
class wxDatePickerCtrl;
class wxTimePickerCtrl;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class vnComboBox;

// The value items: filter items with one value control, or two in the "-Between" form
// (dates, times, integers, decimals, drop-down lists). Dates, times and numbers become the
// entry's parameters; drop-down entries are put into the filter name itself.
//
// Defaults texts: values separated by ","; for dates and times "2:" in front makes the
// parameters carry the end of the chosen range after the first value. Minmax texts:
// "min,max" or "min1,max1,min2,max2" for the spinners; for drop-downs one tab-separated
// list, or two separated by the two characters backslash and "n".
//
// applyFilterParms takes what getFilterParms writes: the single quotes around dates and
// times are accepted as well as bare values.
//
// A value change activates a date, time or spin item; a drop-down choice leaves the active
// state alone. GUI thread only.

// The selection text of the date, time and spin items: the label with the values put in
// at its tabs (or after it).
wxString vnFilterItemSelectedString(const wxString& label, const wxString& first, const wxString& second);

class vnFilterItemDate : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemDate);
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItemDate();
    vnFilterItemDate(wxWindow* group, const wxString& label, bool between);

    wxString getSelectedString() override;
    void setDefaults(const wxString& defaults) override;
    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;
    Array<wxString> getFilterParms() override;
    void applyFilterParms(Array<wxString> params) override;

    wxDatePickerCtrl* getFirst() const { return m_first; }
    wxDatePickerCtrl* getSecond() const { return m_second; }

    // The date a defaults token stands for, seen from `now`.
    static wxDateTime parseDateDefault(const wxString& token, const wxDateTime& now);

private:
    void winSize(wxSizeEvent& event);
    void dateChanged(wxDateEvent& event);

    wxDatePickerCtrl* m_first = nullptr;
    wxDatePickerCtrl* m_second = nullptr;
    bool m_endOfRange = false;
};

class vnFilterItemTime : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemTime);
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItemTime();
    vnFilterItemTime(wxWindow* group, const wxString& label, bool between);

    wxString getSelectedString() override;
    void setDefaults(const wxString& defaults) override;
    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;
    Array<wxString> getFilterParms() override;
    void applyFilterParms(Array<wxString> params) override;

    wxTimePickerCtrl* getFirst() const { return m_first; }
    wxTimePickerCtrl* getSecond() const { return m_second; }

    static wxDateTime parseTimeDefault(const wxString& token, const wxDateTime& now);

private:
    void winSize(wxSizeEvent& event);
    void timeChanged(wxDateEvent& event);

    wxTimePickerCtrl* m_first = nullptr;
    wxTimePickerCtrl* m_second = nullptr;
    bool m_endOfRange = false;
};

class vnFilterItemSpinner : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemSpinner);
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItemSpinner();
    vnFilterItemSpinner(wxWindow* group, const wxString& label, bool between);

    wxString getSelectedString() override;
    void setDefaults(const wxString& defaults) override;
    void setMinMax(const wxString& minmax) override;
    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;
    Array<wxString> getFilterParms() override;
    void applyFilterParms(Array<wxString> params) override;

    wxSpinCtrl* getFirst() const { return m_first; }
    wxSpinCtrl* getSecond() const { return m_second; }

private:
    void winSize(wxSizeEvent& event);
    void spinChanged(wxSpinEvent& event);

    wxSpinCtrl* m_first = nullptr;
    wxSpinCtrl* m_second = nullptr;
    bool m_applying = false;
};

class vnFilterItemSpinnerDouble : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemSpinnerDouble);
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItemSpinnerDouble();
    vnFilterItemSpinnerDouble(wxWindow* group, const wxString& label, bool between);

    wxString getSelectedString() override;
    void setDefaults(const wxString& defaults) override;
    void setMinMax(const wxString& minmax) override;
    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;
    Array<wxString> getFilterParms() override;
    void applyFilterParms(Array<wxString> params) override;

    wxSpinCtrlDouble* getFirst() const { return m_first; }
    wxSpinCtrlDouble* getSecond() const { return m_second; }

private:
    void winSize(wxSizeEvent& event);
    void spinChanged(wxSpinDoubleEvent& event);

    wxSpinCtrlDouble* m_first = nullptr;
    wxSpinCtrlDouble* m_second = nullptr;
    bool m_applying = false;
};

class vnFilterItemDropDown : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemDropDown);
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItemDropDown();
    vnFilterItemDropDown(wxWindow* group, const wxString& label, bool between);

    void populateFilter(Filter::group& group) override;
    wxString getSelectedString() override;
    void setMinMax(const wxString& minmax) override;
    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;

    // The selected entries of the lists; a null target is skipped.
    void getValues(wxString* first, wxString* second);

    vnComboBox* getFirst() const { return m_first; }
    vnComboBox* getSecond() const { return m_second; }

private:
    void winSize(wxSizeEvent& event);

    vnComboBox* m_first = nullptr;
    vnComboBox* m_second = nullptr;
};
