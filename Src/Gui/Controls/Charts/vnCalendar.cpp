/*
 * Lets the user pick a month, a year and a day, and paints the texts an owner supplies for the
 * days. A month choice goes through setMonth, which runs calcDaysInMonth to derive the first
 * weekday and the month length; getCellDay turns those two numbers into the day a cell shows, for
 * painting and for clicks alike. winSize lays out the cell rectangles that paint and mouseLeftDown
 * read, so a size event has to come before either is useful. The day texts are kept by day index,
 * not by date, so they stay when the month changes until the owner replaces or clears them.
 */
#include "Gui/Controls/Charts/vnCalendar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "Gui/Controls/vnHyperlinkCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnCalendar, wxPanel);

wxBEGIN_EVENT_TABLE(vnCalendar, wxPanel)
    EVT_SIZE(vnCalendar::winSize)
    EVT_PAINT(vnCalendar::winPaint)
    EVT_ERASE_BACKGROUND(vnCalendar::winErase)
    EVT_COMBOBOX(wxID_ANY, vnCalendar::cmbMonthOrYear)
    EVT_LEFT_DOWN(vnCalendar::mouseLeftDown)
    EVT_HYPERLINK(wxID_ANY, vnCalendar::hlConfig)
wxEND_EVENT_TABLE()

namespace
{
// The order has to match wxDateTime::Month, where January is 0, because the index in the month
// list is cast straight to that type and back.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Both day tables start with Sunday, like wxDateTime::WeekDay, so a grid column can index them
// directly.
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// One colour channel of a "CLR:" tag; anything that is not two hexadecimal digits is 0.
unsigned char hexChannel(const wxString& digits)
{
    unsigned long value = 0;
    if (digits.length() != 2 || !digits.ToULong(&value, 16))
        return 0;
    return static_cast<unsigned char>(value);
}
}

// Each pass of the loop strips one leading tag, so several can follow one another. For
// "{CLR:FF0000}12" the closing brace is at 11, the tag is "CLR:FF0000", the colour becomes 255, 0,
// 0 and "12" is left to draw.
void processText(wxDC& dc, const wxRect& rect, const wxString& text)
{
    const wxColour saved = dc.GetTextForeground();
    int x = rect.x;
    wxString rest = text;
    while (rest.StartsWith("{"))
    {
        // Without a closing brace the remainder is not treated as markup and is drawn as it
        // stands, brace included.
        const int close = rest.Find('}');
        if (close == wxNOT_FOUND)
            break;
        const wxString tag = rest.Mid(1, close - 1);
        if (tag.StartsWith("IGNORE"))
        {
            rest = rest.Mid(close + 1);
            break;
        }
        if (tag.StartsWith("CLR:"))
        {
            const wxString hex = tag.Mid(4, 6);
            dc.SetTextForeground(
                wxColour(hexChannel(hex.Mid(0, 2)), hexChannel(hex.Mid(2, 2)), hexChannel(hex.Mid(4, 2))));
        }
        else if (tag.StartsWith("SYM:"))
        {
            // The width of a "W" is used as the symbol's width: with a 100 pixel rectangle and a
            // 10 pixel "W", x moves by 45. The shift stays in x, so it also applies to text after
            // the tag.
            const int w = dc.GetTextExtent("W").GetWidth();
            x += (rect.width - w) / 2;
            if (tag.EndsWith("infinite"))
                dc.DrawText(wxString(wxUniChar(0x221E)), x, rect.y);
        }
        // "IMG:" tags name pictures this control does not draw; unknown tags go silently.
        rest = rest.Mid(close + 1);
    }
    if (!rest.empty())
    {
        const wxSize extent = dc.GetTextExtent(rest);
        dc.DrawText(rest, x + (rect.width - extent.GetWidth()) / 2, rect.y + (rect.height - extent.GetHeight()) / 2);
    }
    dc.SetTextForeground(saved);
}

// wxIMPLEMENT_DYNAMIC_CLASS needs a default constructor to create objects by class name.
vnCalendar::vnCalendar()
{
    create(nullptr, -1, false);
}

vnCalendar::vnCalendar(wxWindow* parent, int id, bool showConfigLink)
{
    create(parent, id, showConfigLink);
}

vnCalendar::~vnCalendar() = default;

void vnCalendar::create(wxWindow* parent, int id, bool showConfigLink)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // wxAutoBufferedPaintDC, used in winPaint, requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxDateTime now = wxDateTime::Now();
    m_month = now.GetMonth();
    m_year = now.GetYear();

    wxArrayString months;
    for (const char* name : kMonthNames)
        months.Add(name);
    m_cmbMonth = new wxComboBox(this, wxID_ANY, wxString(), wxPoint(0, 3), wxDefaultSize, months, wxCB_READONLY);
    m_cmbMonth->SetSelection(static_cast<int>(m_month));

    wxArrayString years;
    // Newest year first, so entry 0 is the current year and matches m_year.
    for (int y = m_year; y >= 1995; --y)
        years.Add(wxString::Format("%d", y));
    m_cmbYear = new wxComboBox(this, wxID_ANY, wxString(), wxPoint(0, 3), wxDefaultSize, years, wxCB_READONLY);
    m_cmbYear->SetSelection(0);
    m_cmbYear->SetSize(wxSize(80, m_cmbYear->GetSize().GetHeight()));

    if (showConfigLink)
        m_lnkConfig = new vnHyperlinkCtrl(this, wxID_ANY, "Configure", wxString());
    calcDaysInMonth();
}

void vnCalendar::setMonth(wxDateTime::Month month, int year)
{
    // SetSelection sends no event, so the calls below cannot lead back into cmbMonthOrYear. Month
    // and year both have to be stored before calcDaysInMonth reads them.
    m_month = month;
    m_cmbMonth->SetSelection(static_cast<int>(month));
    const int entry = m_cmbYear->FindString(wxString::Format("%d", year));
    if (entry != wxNOT_FOUND)
        m_cmbYear->SetSelection(entry);
    m_year = year;
    calcDaysInMonth();
    Refresh();
}

void vnCalendar::setDayValue(int index, const wxString& text)
{
    if (index >= 0 && index < 31)
        m_dayValues[index] = text;
}

void vnCalendar::setDayUpperValue(int index, const wxString& text)
{
    if (index < 0 || index >= 31)
        return;
    // "{CLR:FF0000}12" is kept as "12": paint draws the upper value with plain DrawText, where a
    // tag would show up as text.
    if (text.StartsWith("{"))
        m_dayUpperValues[index] = text.AfterLast('}');
    else
        m_dayUpperValues[index] = text;
}

void vnCalendar::selectDay(int day, bool notify)
{
    m_selectedDay = (day <= 0 || day > m_daysInMonth) ? 0 : day;
    if (notify)
        sigDaySelected.emit(m_selectedDay);
}

void vnCalendar::setEmptyText(const wxString& text)
{
    m_emptyText = text;
    Refresh();
}

void vnCalendar::clear()
{
    for (int i = 0; i < 31; ++i)
    {
        m_dayValues[i].clear();
        m_dayUpperValues[i].clear();
    }
}

void vnCalendar::calcDaysInMonth()
{
    wxDateTime first(1, m_month, m_year, 0, 0, 0);
    m_firstWeekday = static_cast<int>(first.GetWeekDay());
    wxDateTime last = first;
    // One month on and one day back gives the last day without a table of lengths: 1 February 2024
    // becomes 1 March, then 29 February, so the length is 29.
    last.Add(wxDateSpan::Month());
    last.Subtract(wxDateSpan::Day());
    m_daysInMonth = last.GetDay();
    // A selected 31st does not carry over into a shorter month. The selection is dropped without
    // emitting sigDaySelected.
    if (m_daysInMonth < m_selectedDay)
        m_selectedDay = 0;
}

wxString vnCalendar::getDayValue(int index) const
{
    return index >= 0 && index < 31 ? m_dayValues[index] : wxString();
}

wxString vnCalendar::getDayUpperValue(int index) const
{
    return index >= 0 && index < 31 ? m_dayUpperValues[index] : wxString();
}

wxRect vnCalendar::getCellRect(int cell) const
{
    return cell >= 0 && cell < 42 ? m_cellRects[cell] : wxRect();
}

int vnCalendar::getCellDay(int cell) const
{
    // February 2024 starts on a Thursday, so m_firstWeekday is 4: cell 3 is blank, cell 4 shows
    // day 1 and cell 32 shows day 29.
    const int offset = cell - m_firstWeekday;
    return offset >= 0 && offset < m_daysInMonth ? offset + 1 : 0;
}

wxString vnCalendar::getWeekdayName(int column) const
{
    if (column < 0 || column > 6)
        return wxString();
    return GetSize().GetWidth() < 510 ? kShortDays[column] : kLongDays[column];
}

void vnCalendar::winSize(wxSizeEvent& event)
{
    const int W = event.GetSize().GetWidth();
    const int wM = m_cmbMonth->GetSize().GetWidth();
    const int wY = m_cmbYear->GetSize().GetWidth();
    const int monthX = (W - wM - wY - 10) / 2;
    m_cmbMonth->Move(monthX, 3);
    m_cmbYear->Move(monthX + wM + 10, 3);

    const wxSize panel = GetSize();
    const int y0 = m_cmbMonth->GetPosition().y;
    const int h = m_cmbMonth->GetSize().GetHeight();
    // Integer division leaves spare pixels at the right and bottom. For a 700 by 400 panel with
    // lists 25 high at y 3, cells are 99 by 56 and the grid starts at y 58, ending at 394.
    const int cw = (panel.GetWidth() - 6) / 7;
    const int ch = (panel.GetHeight() - 2 * h - y0 - 8) / 6;
    const int gridTop = y0 + 2 * h + 5;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            m_cellRects[r * 7 + c] = wxRect(3 + c * cw, gridTop + r * ch, cw, ch);

    if (m_lnkConfig)
        m_lnkConfig->Move(W - m_lnkConfig->GetSize().GetWidth() - 10, 3);
    Refresh();
}

// Handling the event without Skip suppresses the default erase, which would only cause flicker
// because paint fills the whole panel.
void vnCalendar::winErase(wxEraseEvent&)
{
}

void vnCalendar::winPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paint(dc);
}

void vnCalendar::paint(wxDC& dc)
{
    dc.SetFont(GetFont());
    const wxDateTime today = wxDateTime::Now();
    const bool currentMonth = today.GetMonth() == m_month && today.GetYear() == m_year;

    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxSize panel = GetSize();
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    dc.SetPen(wxPen(face));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, panel.GetWidth(), panel.GetHeight());

    // Has to agree with winSize: headerTop plus one list height is the gridTop computed there, so
    // the weekday row ends exactly where the first cells begin.
    const int headerTop = m_cmbMonth->GetPosition().y + m_cmbMonth->GetSize().GetHeight() + 5;
    const int h = m_cmbMonth->GetSize().GetHeight();
    const int cw = (panel.GetWidth() - 6) / 7;
    const wxPen shadowPen(shadow, 1, wxPENSTYLE_SOLID);
    for (int c = 0; c < 7; ++c)
    {
        const wxString name = getWeekdayName(c);
        const wxSize extent = dc.GetTextExtent(name);
        dc.DrawText(name, 3 + c * cw + (cw - extent.GetWidth()) / 2, headerTop + (h - extent.GetHeight()) / 2);
        dc.SetPen(shadowPen);
        dc.DrawLine(3 + c * cw, headerTop, 3 + c * cw, headerTop + 6 * h - 1);
        dc.DrawLine(3 + (c + 1) * cw, headerTop, 3 + (c + 1) * cw, headerTop + 6 * h - 1);
    }
    dc.SetPen(shadowPen);
    dc.DrawLine(3, headerTop, 3 + 7 * cw, headerTop);
    dc.DrawLine(3, headerTop + h, 3 + 7 * cw, headerTop + h);

    const wxColour selected(static_cast<unsigned char>(face.Red() * 0.9), static_cast<unsigned char>(face.Green() * 0.9),
                            static_cast<unsigned char>(face.Blue() * 0.9));
    wxFont small = GetFont();
    small.SetPointSize(small.GetPointSize() - 1);
    for (int i = 0; i < 42; ++i)
    {
        const wxRect& cell = m_cellRects[i];
        const int day = getCellDay(i);
        dc.SetPen(shadowPen);
        // Day 0 is tested first, so a blank cell is not shown as selected when m_selectedDay is 0.
        dc.SetBrush(wxBrush(day == 0 ? face : (day == m_selectedDay ? selected : window)));
        // The extra pixel makes neighbouring cells share one border line instead of drawing two
        // side by side.
        dc.DrawRectangle(cell.x, cell.y, cell.width + 1, cell.height + 1);
        if (day == 0)
            continue;
        // Starting 10 pixels lower leaves room for the day number and upper value; height - 9
        // keeps the bottom edge on the cell's border.
        processText(dc, wxRect(cell.x, cell.y + 10, cell.width + 1, cell.height - 9), m_dayValues[day - 1]);

        const wxColour text = dc.GetTextForeground();
        dc.SetFont(small);
        dc.SetTextForeground(shadow);
        const wxString& upper = m_dayUpperValues[day - 1];
        dc.DrawText(upper, cell.x + (cell.width + 1) - dc.GetTextExtent(upper).GetWidth() - 5, cell.y + 2);
        // Colour and font are put back because processText in the next cell measures and draws
        // with whatever the DC holds.
        dc.SetTextForeground(text);

        wxFont number = GetFont();
        if (currentMonth && day == today.GetDay())
            number.SetUnderlined(true);
        dc.SetFont(number);
        dc.DrawText(wxString::Format("%d", day), cell.x + 5, cell.y + 2);
        dc.SetFont(GetFont());
    }

    if (!m_emptyText.empty())
        processText(dc, wxRect(0, 0, m_cmbMonth->GetPosition().x, headerTop), m_emptyText);
}

void vnCalendar::cmbMonthOrYear(wxCommandEvent&)
{
    const auto month = static_cast<wxDateTime::Month>(m_cmbMonth->GetSelection());
    long year = 0;
    if (!m_cmbYear->GetStringSelection().ToLong(&year, 10))
        year = 0;
    // The new month is in place before the signal goes out, so a handler that fills in day texts
    // can already use getDaysInMonth and getMonth.
    setMonth(month, static_cast<int>(year));
    sigMonthChanged.emit(month, static_cast<int>(year));
}

void vnCalendar::mouseLeftDown(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    for (int i = 0; i < 42; ++i)
    {
        if (!m_cellRects[i].Contains(at))
            continue;
        const int day = getCellDay(i);
        if (day != 0)
        {
            // Stored before the signal, so getSelectedDay gives the new day inside a handler. A
            // click on a blank cell leaves the selection alone.
            m_selectedDay = day;
            sigDaySelected.emit(day);
            Refresh();
        }
        return;
    }
}

void vnCalendar::hlConfig(wxHyperlinkEvent&)
{
    sigConfigure.emit();
}
