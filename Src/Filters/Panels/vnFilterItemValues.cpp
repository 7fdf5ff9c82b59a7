/*
 * Wraps one or two native value controls in a filter item and turns their values into filter text.
 * Defaults and ranges arrive as delimited strings and are parsed into the controls. Dates, times
 * and numbers leave again through getFilterParms as text that applyFilterParms can read back,
 * while drop-down choices are written into the filter name by populateFilter. The second control
 * exists only in the "between" form, so a null m_second marks a single-value item throughout. Spin
 * items start with the range 0 to 100, so setMinMax has to come before any value outside it.
 */
#include "Filters/Panels/vnFilterItemValues.h"

#include <algorithm>

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/graphics.h>
#include <wx/spinctrl.h>
#include <wx/timectrl.h>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Gui/Controls/vnComboBox.h"

// Run-time creation by class name goes through the default constructors, which create no controls.
// m_first then stays null, and since the value methods use it unchecked, a usable item needs the
// constructor that takes a group and a label.
wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemDate, vnFilterItem);
wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemTime, vnFilterItem);
wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemSpinner, vnFilterItem);
wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemSpinnerDouble, vnFilterItem);
wxIMPLEMENT_DYNAMIC_CLASS(vnFilterItemDropDown, vnFilterItem);

// The pickers are children of the item and their change events travel up to it as command events.
// wxID_ANY therefore catches both controls with one entry.
wxBEGIN_EVENT_TABLE(vnFilterItemDate, vnFilterItem)
    EVT_SIZE(vnFilterItemDate::winSize)
    EVT_DATE_CHANGED(wxID_ANY, vnFilterItemDate::dateChanged)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(vnFilterItemTime, vnFilterItem)
    EVT_SIZE(vnFilterItemTime::winSize)
    EVT_TIME_CHANGED(wxID_ANY, vnFilterItemTime::timeChanged)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(vnFilterItemSpinner, vnFilterItem)
    EVT_SIZE(vnFilterItemSpinner::winSize)
    EVT_SPINCTRL(wxID_ANY, vnFilterItemSpinner::spinChanged)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(vnFilterItemSpinnerDouble, vnFilterItem)
    EVT_SIZE(vnFilterItemSpinnerDouble::winSize)
    EVT_SPINCTRLDOUBLE(wxID_ANY, vnFilterItemSpinnerDouble::spinChanged)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(vnFilterItemDropDown, vnFilterItem)
    EVT_SIZE(vnFilterItemDropDown::winSize)
wxEND_EVENT_TABLE()

namespace
{
// The defaults of a date or time item: the "2:" prefix sets the end-of-range flag.
wxStringArray defaultTokens(wxString text, bool& endOfRange)
{
    // "2:firstofmonth" sets the flag and leaves the single token "firstofmonth". Without the
    // prefix the flag keeps the value it had.
    if (text.StartsWith("2:"))
    {
        endOfRange = true;
        text = text.Mid(2);
    }
    return wxTokenize(text, ",", false);
}

// getFilterParms writes dates and times in single quotes; a bare value is read the same.
wxString unquoted(wxString text)
{
    text.Trim(true).Trim(false);
    // The length test matters for a lone quote, which both starts and ends with one. Only one
    // outer pair is removed.
    if (text.length() >= 2 && text.StartsWith("'") && text.EndsWith("'"))
        text = text.Mid(1, text.length() - 2);
    return text;
}

wxString quoted(const wxString& text)
{
    return "'" + text + "'";
}

wxString dateText(const wxDatePickerCtrl* picker)
{
    return wxFormatDate(picker->GetValue());
}

wxString timeText(const wxTimePickerCtrl* picker)
{
    return wxFormatDateTime(picker->GetValue(), "time ampm");
}

wxString decimalText(double value)
{
    // Two decimals are always printed, so ".00" can only match at the end: 5 gives "5", while 2.5
    // stays "2.50".
    return wxReplace(wxString::Format("%.2f", value), ".00", wxString());
}

// Tries the text as a full date first and then as a bare time, which is placed on today's date
// because a wxDateTime needs a day. If both fail the result is invalid, and the caller passes it
// on to the picker.
wxDateTime timeOf(const wxString& text)
{
    const wxString bare = unquoted(text);
    wxDateTime when = Time::LegacyParseDate(bare, false);
    if (!when.IsValid())
    {
        wxDateTime today = wxDateTime::Today();
        wxString::const_iterator end;
        if (today.ParseTime(bare, &end))
            when = today;
    }
    return when;
}
} // namespace

// Builds a text with the markers {1} and {2} and then fills them in that order. An empty second
// value selects the single form: "Over\thands" with 5 becomes "Over 5 hands". With two values the
// number of tabs decides the places: none gives "label {1} and {2}", one puts the second value at
// the end, and two, as in "From\tto\tonly", give "From {1} to {2} only".
wxString vnFilterItemSelectedString(const wxString& label, const wxString& first, const wxString& second)
{
    wxString text;
    const size_t tabs = static_cast<size_t>(std::count(label.begin(), label.end(), '\t'));
    if (second.IsEmpty())
        text = tabs == 0 ? label + " {1}" : wxReplace(label, "\t", " {1} ");
    else if (tabs == 0)
        text = label + " {1} and {2}";
    else if (tabs == 1)
        text = wxReplace(label, "\t", " {1} ") + " {2}";
    else
    {
        text = label.BeforeFirst('\t') + " {1} " + label.AfterFirst('\t').BeforeFirst('\t') + " {2} " +
               label.AfterLast('\t');
    }
    return wxArg(wxArg(text, first), second);
}

// ---- Date ------------------------------------------------------------------------------

vnFilterItemDate::vnFilterItemDate() = default;

vnFilterItemDate::vnFilterItemDate(wxWindow* group, const wxString& label, bool between)
    : vnFilterItem(group, label, false)
{
    auto make = [this] {
        // With no date given the picker starts at today. The item is the parent window, so
        // wxWidgets destroys the picker together with it.
        return new wxDatePickerCtrl(this, wxID_ANY, wxInvalidDateTime, wxDefaultPosition, wxDefaultSize,
                                    wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    };
    m_first = make();
    if (between)
        m_second = make();
}

// Every result is at midnight, and a token other than the two month names gives the current day.
wxDateTime vnFilterItemDate::parseDateDefault(const wxString& token, const wxDateTime& now)
{
    wxDateTime day = now;
    day.ResetTime();
    if (token == "firstofmonth")
        return day.SetDay(1);
    if (token == "lastofmonth")
    {
        // Going to day 1 first keeps the month step exact. From 31 January the steps are 1
        // January, 1 February, 31 January; adding a month straight to the 31st would be cut to the
        // end of February and give a wrong day.
        day.SetDay(1);
        day += wxDateSpan::Month();
        day -= wxDateSpan::Day();
        return day;
    }
    return day;
}

void vnFilterItemDate::setDefaults(const wxString& defaults)
{
    const wxStringArray tokens = defaultTokens(defaults, m_endOfRange);
    // Two tokens need two pickers, so a pair given to a single item is refused as a whole and the
    // picker keeps its date.
    if (tokens.isEmpty() || (tokens.getCount() >= 2 && !m_second))
        return;
    // The time is read once so that both tokens are resolved against the same day, even around
    // midnight.
    const wxDateTime now = wxDateTime::Now();
    m_first->SetValue(parseDateDefault(tokens[0], now));
    // A single token serves both pickers, so the range starts out as one day.
    if (m_second)
        m_second->SetValue(parseDateDefault(tokens[tokens.getCount() >= 2 ? 1 : 0], now));
}

wxString vnFilterItemDate::getSelectedString()
{
    return vnFilterItemSelectedString(m_label, dateText(m_first), m_second ? dateText(m_second) : wxString());
}

// Widens whole days to a range of moments. A between item runs from 00:00:00 of the first day to
// 23:59:59 of the second; a single item with the end-of-range flag writes both ends of its one
// day, and without the flag only the start.
Array<wxString> vnFilterItemDate::getFilterParms()
{
    auto at = [](wxDateTime day, int h, int m, int s) {
        // The wxDateTime setters assert on an invalid date, so such a value goes to the formatter
        // untouched.
        if (day.IsValid())
            day.SetHour(h).SetMinute(m).SetSecond(s).SetMillisecond(0);
        return quoted(wxFormatDateTime(day, "datetimes"));
    };
    Array<wxString> params;
    params.add(at(m_first->GetValue(), 0, 0, 0));
    if (m_endOfRange)
        params.add(at(m_first->GetValue(), 23, 59, 59));
    if (m_second)
        params.add(at(m_second->GetValue(), 23, 59, 59));
    return params;
}

// A single item ignores a second parameter: with the flag set, getFilterParms works the end of the
// day out again from the first date. The time of day in the text has no effect either, since it is
// set anew on output.
void vnFilterItemDate::applyFilterParms(Array<wxString> params)
{
    if (params.getCount() >= 1)
        m_first->SetValue(Time::LegacyParseDate(unquoted(params[0]), false));
    if (params.getCount() >= 2 && m_second)
        m_second->SetValue(Time::LegacyParseDate(unquoted(params[1]), false));
}

void vnFilterItemDate::doPaint(wxGraphicsContext* ctx)
{
    vnFilterItem::doPaint(ctx);
    drawLabelBetweenControls(ctx, m_first, m_second);
}

void vnFilterItemDate::doMouseLeft(const wxPoint& at)
{
    vnFilterItem::doMouseLeft(at);
}

void vnFilterItemDate::winSize(wxSizeEvent& event)
{
    positionControls(m_first, m_second, false);
    // Skipping lets the remaining size handling run after the controls have been placed.
    event.Skip();
}

void vnFilterItemDate::dateChanged(wxDateEvent&)
{
    setActive(true);
}

// ---- Time ------------------------------------------------------------------------------

vnFilterItemTime::vnFilterItemTime() = default;

vnFilterItemTime::vnFilterItemTime(wxWindow* group, const wxString& label, bool between)
    : vnFilterItem(group, label, false)
{
    m_first = new wxTimePickerCtrl(this, wxID_ANY, wxInvalidDateTime);
    if (between)
        m_second = new wxTimePickerCtrl(this, wxID_ANY, wxInvalidDateTime);
}

// Unlike the date version, an unknown token keeps the current time of day. "firstofday" gives
// 00:00:00 and "lastofday" 23:59:59.999.
wxDateTime vnFilterItemTime::parseTimeDefault(const wxString& token, const wxDateTime& now)
{
    wxDateTime day = now;
    if (token == "firstofday")
        return day.ResetTime();
    if (token == "lastofday")
        return day.SetHour(23).SetMinute(59).SetSecond(59).SetMillisecond(999);
    return day;
}

void vnFilterItemTime::setDefaults(const wxString& defaults)
{
    const wxStringArray tokens = defaultTokens(defaults, m_endOfRange);
    // As with dates, a pair of tokens for an item with one picker changes no value.
    if (tokens.isEmpty() || (tokens.getCount() >= 2 && !m_second))
        return;
    const wxDateTime now = wxDateTime::Now();
    m_first->SetValue(parseTimeDefault(tokens[0], now));
    if (m_second)
        m_second->SetValue(parseTimeDefault(tokens[tokens.getCount() >= 2 ? 1 : 0], now));
}

wxString vnFilterItemTime::getSelectedString()
{
    return vnFilterItemSelectedString(m_label, timeText(m_first), m_second ? timeText(m_second) : wxString());
}

// A single item with the end-of-range flag runs from the chosen time to the end of the day. That
// end is fixed and doesn't depend on the picker.
Array<wxString> vnFilterItemTime::getFilterParms()
{
    Array<wxString> params;
    params.add(quoted(wxFormatDateTime(m_first->GetValue(), "time")));
    if (m_endOfRange)
    {
        // Today's date only carries the time here; the hour, minute and second are all
        // overwritten.
        wxDateTime last = wxDateTime::Now();
        last.SetHour(23).SetMinute(59).SetSecond(59).SetMillisecond(999);
        params.add(quoted(wxFormatDateTime(last, "time")));
    }
    if (m_second)
    {
        // The upper time is exclusive for the user ("until 17:00"): the last minute before it.
        wxDateTime upper = m_second->GetValue();
        // One second is taken off, so 17:00:00 becomes 16:59:59, and midnight becomes 23:59:59 of
        // the day before. Date arithmetic asserts on an invalid value, hence the check.
        if (upper.IsValid())
            upper -= wxTimeSpan::Milliseconds(1000);
        params.add(quoted(wxFormatDateTime(upper, "time")));
    }
    return params;
}

// The parameters may hold a bare time or a full date with time, and timeOf accepts both. A second
// parameter is dropped when there is no second picker.
void vnFilterItemTime::applyFilterParms(Array<wxString> params)
{
    if (params.getCount() >= 1)
        m_first->SetValue(timeOf(params[0]));
    if (params.getCount() >= 2 && m_second)
        m_second->SetValue(timeOf(params[1]));
}

void vnFilterItemTime::doPaint(wxGraphicsContext* ctx)
{
    vnFilterItem::doPaint(ctx);
    drawLabelBetweenControls(ctx, m_first, m_second);
}

void vnFilterItemTime::doMouseLeft(const wxPoint& at)
{
    vnFilterItem::doMouseLeft(at);
}

void vnFilterItemTime::winSize(wxSizeEvent& event)
{
    positionControls(m_first, m_second, false);
    event.Skip();
}

void vnFilterItemTime::timeChanged(wxDateEvent&)
{
    setActive(true);
}

// ---- Integer spinner -------------------------------------------------------------------

vnFilterItemSpinner::vnFilterItemSpinner() = default;

vnFilterItemSpinner::vnFilterItemSpinner(wxWindow* group, const wxString& label, bool between)
    : vnFilterItem(group, label, false)
{
    auto make = [this] {
        // The range 0 to 100 holds until setMinMax replaces it. With wxSP_WRAP, stepping past one
        // end continues at the other.
        auto* spin = new wxSpinCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(65, 20),
                                    wxSP_ARROW_KEYS | wxSP_WRAP, 0, 100, 0);
        spin->SetIncrement(1);
        return spin;
    };
    m_first = make();
    if (between)
        m_second = make();
}

wxString vnFilterItemSpinner::getSelectedString()
{
    return vnFilterItemSelectedString(m_label, wxString::Format("%d", m_first->GetValue()),
                                      m_second ? wxString::Format("%d", m_second->GetValue()) : wxString());
}

// "5" puts 5 into both controls and "5,10" one value into each. A pair for a single item is
// ignored.
void vnFilterItemSpinner::setDefaults(const wxString& defaults)
{
    const wxStringArray tokens = wxTokenize(defaults, ",", false);
    if (tokens.isEmpty() || (tokens.getCount() >= 2 && !m_second))
        return;
    const int x = wxGetAsInt(tokens[0], 10, 0);
    const int y = tokens.getCount() >= 2 ? wxGetAsInt(tokens[1], 10, 0) : x;
    // While m_applying is set, spinChanged disregards change events, so filling in values from
    // code can't activate the item. The early returns stand before this point, so the flag can't
    // be left on.
    m_applying = true;
    m_first->SetValue(x);
    if (m_second)
        m_second->SetValue(y);
    m_applying = false;
}

void vnFilterItemSpinner::setMinMax(const wxString& minmax)
{
    const wxStringArray tokens = wxTokenize(minmax, ",", false);
    // Only two or four numbers are accepted; any other count leaves the ranges as they are. "0,50"
    // applies to both controls, while "0,50,10,90" gives the second its own range of 10 to 90.
    if (tokens.getCount() != 2 && tokens.getCount() != 4)
        return;
    const int min1 = wxGetAsInt(tokens[0], 10, 0), max1 = wxGetAsInt(tokens[1], 10, 0);
    const bool four = tokens.getCount() == 4;
    const int min2 = four ? wxGetAsInt(tokens[2], 10, 0) : min1, max2 = four ? wxGetAsInt(tokens[3], 10, 0) : max1;
    m_applying = true;
    m_first->SetRange(min1, max1);
    if (m_second)
        m_second->SetRange(min2, max2);
    m_applying = false;
}

Array<wxString> vnFilterItemSpinner::getFilterParms()
{
    Array<wxString> params;
    params.add(wxString::Format("%d", m_first->GetValue()));
    if (m_second)
        params.add(wxString::Format("%d", m_second->GetValue()));
    return params;
}

// Numbers are written without quotes, but quoted ones are read too. The flag keeps loading a
// stored filter from activating the item by itself.
void vnFilterItemSpinner::applyFilterParms(Array<wxString> params)
{
    m_applying = true;
    if (params.getCount() >= 1)
        m_first->SetValue(wxGetAsInt(unquoted(params[0]), 10, 0));
    if (params.getCount() >= 2 && m_second)
        m_second->SetValue(wxGetAsInt(unquoted(params[1]), 10, 0));
    m_applying = false;
}

void vnFilterItemSpinner::doPaint(wxGraphicsContext* ctx)
{
    vnFilterItem::doPaint(ctx);
    drawLabelBetweenControls(ctx, m_first, m_second);
}

void vnFilterItemSpinner::doMouseLeft(const wxPoint& at)
{
    vnFilterItem::doMouseLeft(at);
}

void vnFilterItemSpinner::winSize(wxSizeEvent& event)
{
    positionControls(m_first, m_second, false);
    event.Skip();
}

void vnFilterItemSpinner::spinChanged(wxSpinEvent&)
{
    // Only a change made outside the m_applying sections counts as the user's choice.
    if (!m_applying)
        setActive(true);
}

// ---- Decimal spinner -------------------------------------------------------------------

vnFilterItemSpinnerDouble::vnFilterItemSpinnerDouble() = default;

vnFilterItemSpinnerDouble::vnFilterItemSpinnerDouble(wxWindow* group, const wxString& label, bool between)
    : vnFilterItem(group, label, false)
{
    auto make = [this] {
        return new wxSpinCtrlDouble(this, wxID_ANY, "0", wxDefaultPosition, wxSize(65, 20),
                                    wxSP_ARROW_KEYS | wxSP_WRAP, 0, 100, 0, 0.1);
    };
    m_first = make();
    if (between)
        m_second = make();
}

wxString vnFilterItemSpinnerDouble::getSelectedString()
{
    return vnFilterItemSelectedString(m_label, decimalText(m_first->GetValue()),
                                      m_second ? decimalText(m_second->GetValue()) : wxString());
}

// More lenient than the integer version: a single item given two values takes the first and drops
// the second.
void vnFilterItemSpinnerDouble::setDefaults(const wxString& defaults)
{
    const wxStringArray tokens = wxTokenize(defaults, ",", false);
    if (tokens.isEmpty())
        return;
    const double x = zqGetAsDouble(tokens[0], 0);
    const double y = tokens.getCount() >= 2 ? zqGetAsDouble(tokens[1], 0) : x;
    m_applying = true;
    m_first->SetValue(x);
    if (m_second)
        m_second->SetValue(y);
    m_applying = false;
}

void vnFilterItemSpinnerDouble::setMinMax(const wxString& minmax)
{
    const wxStringArray tokens = wxTokenize(minmax, ",", false);
    if (tokens.isEmpty())
        return;
    double min1 = 0, max1 = 0;
    if (tokens.getCount() >= 2)
    {
        min1 = zqGetAsDouble(tokens[0], 0);
        max1 = zqGetAsDouble(tokens[1], 0);
    }
    // With fewer than four numbers the second control shares the first one's bounds.
    const bool four = tokens.getCount() >= 4;
    const double min2 = four ? zqGetAsDouble(tokens[2], 0) : min1;
    const double max2 = four ? zqGetAsDouble(tokens[3], 0) : max1;
    m_applying = true;
    m_first->SetRange(min1, max1);
    if (m_second)
        m_second->SetRange(min2, max2);
    // Both controls are judged together, so one small bound refines the step of each. "0.01,0.05"
    // switches to two digits and steps of 0.01; "0,5" keeps steps of 0.1, because zero is left out
    // of the test. A later call with wider bounds doesn't restore the coarser step.
    const double low = std::min(min1, min2), high = std::max(max1, max2);
    // Bounds below a tenth need cents to be reachable at all.
    if ((low > 0 && low < 0.1) || (high > 0 && high < 0.1))
    {
        // m_second is null in the single form, so each pointer is tested.
        for (wxSpinCtrlDouble* spin : {m_first, m_second})
            if (spin)
            {
                spin->SetDigits(2);
                spin->SetIncrement(0.01);
            }
    }
    m_applying = false;
}

Array<wxString> vnFilterItemSpinnerDouble::getFilterParms()
{
    Array<wxString> params;
    // Parameters keep both decimals, so 5 is written "5.00", whereas the selection text shows "5".
    params.add(wxString::Format("%.2f", m_first->GetValue()));
    if (m_second)
        params.add(wxString::Format("%.2f", m_second->GetValue()));
    return params;
}

void vnFilterItemSpinnerDouble::applyFilterParms(Array<wxString> params)
{
    m_applying = true;
    if (params.getCount() >= 1)
        m_first->SetValue(zqGetAsDouble(unquoted(params[0]), 0));
    if (params.getCount() >= 2 && m_second)
        m_second->SetValue(zqGetAsDouble(unquoted(params[1]), 0));
    m_applying = false;
}

void vnFilterItemSpinnerDouble::doPaint(wxGraphicsContext* ctx)
{
    vnFilterItem::doPaint(ctx);
    drawLabelBetweenControls(ctx, m_first, m_second);
}

void vnFilterItemSpinnerDouble::doMouseLeft(const wxPoint& at)
{
    vnFilterItem::doMouseLeft(at);
}

void vnFilterItemSpinnerDouble::winSize(wxSizeEvent& event)
{
    positionControls(m_first, m_second, false);
    event.Skip();
}

void vnFilterItemSpinnerDouble::spinChanged(wxSpinDoubleEvent&)
{
    if (!m_applying)
        setActive(true);
}

// ---- Drop-down -------------------------------------------------------------------------

vnFilterItemDropDown::vnFilterItemDropDown() = default;

// Both lists are read-only, so a selection can only be one of the entries filled in by setMinMax.
// Two lists side by side get 80 pixels each instead of 120.
vnFilterItemDropDown::vnFilterItemDropDown(wxWindow* group, const wxString& label, bool between)
    : vnFilterItem(group, label, false)
{
    const int width = between ? 80 : 120;
    m_first = new vnComboBox(this, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    m_first->SetSize(width, 24);
    if (between)
    {
        m_second = new vnComboBox(this, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
        m_second->SetSize(width, 24);
    }
}

// Entries are split at real tabs, but the two lists at a backslash followed by the letter n, not
// at a line break. Entries are appended to what a list already holds, so a second call extends the
// lists.
void vnFilterItemDropDown::setMinMax(const wxString& minmax)
{
    const wxStringArray lists = vnTokenizeByString(minmax, "\\n");
    // Checked before anything is filled, so a bad text leaves both lists unchanged and lists[1]
    // exists when it is read below.
    if (m_second && lists.getCount() != 2)
    {
        logMessage("vnFilterItemDropDown (Error)", "Invalid dropdown value: " + minmax);
        return;
    }
    auto fill = [](vnComboBox* combo, const wxString& list) {
        for (const wxString& entry : wxTokenize(list, "\t", false))
            combo->Append(entry);
        // Preselecting the first entry means a filled list has a value even if the user never
        // opens it.
        if (combo->GetCount() > 0)
            combo->SetSelection(0);
        combo->fixSize();
    };
    if (lists.getCount() >= 1)
        fill(m_first, lists[0]);
    if (m_second)
        fill(m_second, lists[1]);
}

// A list without a selection gives an empty string. If there is no second list, *second isn't
// written, so callers pass in an empty string and take a still empty result as "no second value".
void vnFilterItemDropDown::getValues(wxString* first, wxString* second)
{
    auto selected = [](vnComboBox* combo) {
        const int at = combo->GetSelection();
        return at == wxNOT_FOUND ? wxString() : combo->GetString(static_cast<unsigned>(at));
    };
    if (first)
        *first = selected(m_first);
    if (second && m_second)
        *second = selected(m_second);
}

wxString vnFilterItemDropDown::getSelectedString()
{
    wxString x, y;
    getValues(&x, &y);
    // The tab takes the first value and the second is appended: "Raise\tfrom" with "BB" and "BTN"
    // reads "Raise BB from BTN". Without a tab both values follow the label.
    wxString text = m_label.Contains("\t") ? wxReplace(m_label, "\t", " " + x + " ") : m_label + " " + x;
    if (!y.IsEmpty())
        text += " " + y;
    return text;
}

// Puts the chosen entries straight into the filter name, one after the other, so the entry gets no
// parameters here. An item without filter text adds nothing to the group.
void vnFilterItemDropDown::populateFilter(Filter::group& group)
{
    if (m_filter.IsEmpty())
        return;
    wxString x, y;
    getValues(&x, &y);
    wxString name = wxArg(m_filter, x);
    // The second value is filled in only when there is one; otherwise the name keeps just the
    // first.
    if (!y.IsEmpty())
        name = wxArg(name, y);
    Filter::info entry;
    entry.name = name;
    entry.description = getSelectedString();
    entry.enabled = true;
    group.filters.add(entry);
}

void vnFilterItemDropDown::doPaint(wxGraphicsContext* ctx)
{
    vnFilterItem::doPaint(ctx);
    drawLabelBetweenControls(ctx, m_first, m_second);
}

void vnFilterItemDropDown::doMouseLeft(const wxPoint& at)
{
    vnFilterItem::doMouseLeft(at);
}

void vnFilterItemDropDown::winSize(wxSizeEvent& event)
{
    positionControls(m_first, m_second, true);
    event.Skip();
}
