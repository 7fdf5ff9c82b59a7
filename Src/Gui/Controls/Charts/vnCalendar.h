#pragma once

#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnHyperlinkCtrl;

// Draws `text` into `rect`, reading inline markup at its very start: "{CLR:RRGGBB}" sets
// the text colour, "{SYM:...}" moves the text right by half the free width (and draws the
// infinity sign for a tag ending in "infinite"), "{IMG:...}" and unknown tags are dropped,
// "{IGNORE}" ends the markup so that the rest is drawn literally. What remains is drawn
// centred. The DC's text colour is the same afterwards.
void processText(wxDC& dc, const wxRect& rect, const wxString& text);

// A month calendar drawn by hand: month and year lists (and an optional "Configure" link)
// above a header of weekday names and six weeks of seven day cells, Sunday first. Each day
// shows its number, a small plain value in the upper right corner and a main value with
// inline markup. The owner fills the 31 day texts; the control reports a month or year
// picked by the user, a clicked day and the link through its public signals.
// GUI thread only.
class vnCalendar : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnCalendar);
    wxDECLARE_EVENT_TABLE();

public:
    vnCalendar();
    vnCalendar(wxWindow* parent, int id, bool showConfigLink);
    ~vnCalendar() override;

    // Shows a month (0 = January) of a year; emits nothing.
    void setMonth(wxDateTime::Month month, int year);
    // Day texts by index (day number - 1, 0..30); no repaint. The upper value keeps only
    // what follows the last "}" of a text starting with "{".
    void setDayValue(int index, const wxString& text);
    void setDayUpperValue(int index, const wxString& text);
    // Selects a day (0 when it lies outside the month); emits sigDaySelected when asked.
    void selectDay(int day, bool notify);
    // A message with markup in the free area left of the month list; repaints.
    void setEmptyText(const wxString& text);
    wxString getEmptyText() const { return m_emptyText; }
    // Empties every day text; no repaint.
    void clear();
    void calcDaysInMonth();

    wxDateTime::Month getMonth() const { return m_month; }
    int getYear() const { return m_year; }
    int getFirstWeekday() const { return m_firstWeekday; }
    int getDaysInMonth() const { return m_daysInMonth; }
    int getSelectedDay() const { return m_selectedDay; }
    wxString getDayValue(int index) const;
    wxString getDayUpperValue(int index) const;
    // The rectangle of cell 0..41 and the day it shows (0: outside the month).
    wxRect getCellRect(int cell) const;
    int getCellDay(int cell) const;
    // The weekday name column 0..6 shows at the panel's current width.
    wxString getWeekdayName(int column) const;
    wxComboBox* getMonthList() const { return m_cmbMonth; }
    wxComboBox* getYearList() const { return m_cmbYear; }
    vnHyperlinkCtrl* getConfigLink() const { return m_lnkConfig; }

    // Draws the whole control into a DC of the panel's size.
    void paint(wxDC& dc);

    Signal_2<wxDateTime::Month, int> sigMonthChanged;
    Signal_1<int> sigDaySelected;
    Signal_0 sigConfigure;

private:
    void create(wxWindow* parent, int id, bool showConfigLink);
    void winSize(wxSizeEvent& event);
    void winPaint(wxPaintEvent& event);
    void winErase(wxEraseEvent& event);
    void cmbMonthOrYear(wxCommandEvent& event);
    void mouseLeftDown(wxMouseEvent& event);
    void hlConfig(wxHyperlinkEvent& event);

    wxDateTime::Month m_month = wxDateTime::Jan;
    int m_year = 2000;
    wxString m_emptyText;
    wxComboBox* m_cmbMonth = nullptr;
    wxComboBox* m_cmbYear = nullptr;
    vnHyperlinkCtrl* m_lnkConfig = nullptr;
    wxString m_dayValues[31];
    wxString m_dayUpperValues[31];
    wxRect m_cellRects[42];
    int m_firstWeekday = 0;
    int m_daysInMonth = 31;
    int m_selectedDay = -1;
};
