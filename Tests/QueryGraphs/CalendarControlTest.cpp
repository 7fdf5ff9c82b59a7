// The month calendar: the days of a month in the grid, selection, day texts, inline
// markup, the weekday header's width rule, hit testing on shared edges and the signals.

#include <wx/settings.h>

#include "CalendarControlsFixture.h"
#include "Gui/Controls/Charts/vnCalendar.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"

// Drives a month calendar inside a real frame and compares its getters, its painted pixels and its
// signals with dates worked out by hand. Tests get their control from make(), which also routes
// the signals into one shared recorder. They then set state by code, or process hand-made mouse,
// combo box and link events, and read the result straight afterwards. The recorder is not cleared
// within a test, so an expected vector lists everything emitted since make(). Pixel tests paint
// into a bitmap through render() and search it for exact colours.
class GuiCalendar : public CalendarControlsFixture
{
protected:
    // The control gets its size before the slots are connected, so nothing emitted while it is
    // built or sized reaches the recorder. The frame is its parent and destroys it. A second call
    // in one test adds another calendar that feeds the same recorder.
    vnCalendar* make(wxSize size = wxSize(700, 500), bool link = true)
    {
        auto* calendar = new vnCalendar(m_frame, wxID_ANY, link);
        resize(calendar, size);
        m_slots.addSlot(calendar->sigDaySelected.connect(
            new Slot_1_MemFunc<SignalRecorder, int>(&calendar->sigDaySelected, &m_seen, &SignalRecorder::day)));
        m_slots.addSlot(calendar->sigMonthChanged.connect(new Slot_2_MemFunc<SignalRecorder, wxDateTime::Month, int>(
            &calendar->sigMonthChanged, &m_seen, &SignalRecorder::month)));
        m_slots.addSlot(calendar->sigConfigure.connect(
            new Slot_0_MemFunc<SignalRecorder>(&calendar->sigConfigure, &m_seen, &SignalRecorder::configure)));
        return calendar;
    }
    void TearDown() override
    {
        // The slots were made with pointers to signals that are members of the calendar. They have
        // to be disconnected before the base class destroys the frame and the calendar with it.
        m_slots.disconnectAll();
        CalendarControlsFixture::TearDown();
    }

    SignalRecorder m_seen;
    SlotContainer m_slots;
};

// Day d sits in cell first weekday + d - 1, with Sunday as weekday 0 and cells counted row by row
// from 0 to 41. Cells without a day report 0.
TEST_F(GuiCalendar, MonthsPlaceTheirDaysInTheSixWeekGrid)
{
    vnCalendar* calendar = make();
    // February 2024 starts on a Thursday and has 29 days.
    calendar->setMonth(wxDateTime::Feb, 2024);
    EXPECT_EQ(4, calendar->getFirstWeekday());
    EXPECT_EQ(29, calendar->getDaysInMonth());
    for (int cell = 0; cell < 42; ++cell)
    {
        // With first weekday 4, day 1 is in cell 4 and day 29 in cell 4 + 29 - 1 = 32, so cells 0
        // to 3 and 33 to 41 are blank.
        const bool blank = cell <= 3 || cell >= 33;
        EXPECT_EQ(blank, calendar->getCellDay(cell) == 0) << "cell " << cell;
    }
    EXPECT_EQ(1, calendar->getCellDay(4));
    EXPECT_EQ(29, calendar->getCellDay(32));

    // June 2024 starts on a Saturday but has 30 days; March 2025 starts on a Saturday and
    // has 31 days: every row is used, day 31 in cell 36.
    calendar->setMonth(wxDateTime::Mar, 2025);
    // 6 + 31 - 1 = 36 is past cell 34, the last of the fifth row, so this month needs the sixth.
    EXPECT_EQ(6, calendar->getFirstWeekday());
    EXPECT_EQ(31, calendar->getDaysInMonth());
    EXPECT_EQ(0, calendar->getCellDay(5));
    EXPECT_EQ(1, calendar->getCellDay(6));
    EXPECT_EQ(31, calendar->getCellDay(36));
    EXPECT_EQ(0, calendar->getCellDay(37));
    // The list shows what code set, and setting by code emits nothing.
    EXPECT_EQ("March", calendar->getMonthList()->GetStringSelection());
    EXPECT_EQ("2025", calendar->getYearList()->GetStringSelection());
    EXPECT_TRUE(m_seen.pairs.empty());
    EXPECT_TRUE(m_seen.days.empty());
}

TEST_F(GuiCalendar, StartsOnTheCurrentMonthWithYearsDownTo1995)
{
    vnCalendar* calendar = make();
    const wxDateTime now = wxDateTime::Now();
    EXPECT_EQ(now.GetMonth(), calendar->getMonth());
    EXPECT_EQ(now.GetYear(), calendar->getYear());
    wxComboBox* years = calendar->getYearList();
    EXPECT_EQ(80, years->GetSize().GetWidth());
    // The list counts down from the current year and includes both ends: 2024 would give 2024 -
    // 1995 + 1 = 30 entries.
    ASSERT_EQ(now.GetYear() - 1995 + 1, static_cast<int>(years->GetCount()));
    EXPECT_EQ(wxString::Format("%d", now.GetYear()), years->GetString(0));
    EXPECT_EQ("1995", years->GetString(years->GetCount() - 1));
    EXPECT_EQ(12u, calendar->getMonthList()->GetCount());
    // -1 stands for a calendar in which nothing has been selected yet. It differs from the 0 that
    // an invalid or dropped selection leaves.
    EXPECT_EQ(-1, calendar->getSelectedDay());
    ASSERT_NE(nullptr, calendar->getConfigLink());
    EXPECT_EQ("Configure", calendar->getConfigLink()->GetLabel());
    EXPECT_EQ(nullptr, make(wxSize(600, 400), false)->getConfigLink());
}

// A selection survives a month change as long as the new month has that day; otherwise it becomes
// 0. The second argument of selectDay() decides whether the selection is emitted.
TEST_F(GuiCalendar, SelectionFollowsTheMonthsLength)
{
    vnCalendar* calendar = make();
    calendar->setMonth(wxDateTime::Jan, 2024);
    calendar->selectDay(31, false);
    EXPECT_EQ(31, calendar->getSelectedDay());
    calendar->setMonth(wxDateTime::Mar, 2024); // a longer or equal month keeps it
    EXPECT_EQ(31, calendar->getSelectedDay());
    calendar->setMonth(wxDateTime::Feb, 2024);
    // Day 31 does not exist in a month of 29 days, so the selection falls to 0 instead of moving
    // to day 29.
    EXPECT_EQ(0, calendar->getSelectedDay());

    calendar->selectDay(40, true);
    EXPECT_EQ(0, calendar->getSelectedDay());
    calendar->selectDay(-3, true);
    calendar->selectDay(5, false);
    EXPECT_EQ(5, calendar->getSelectedDay());
    // The two zeros come from selectDay(40, true) and selectDay(-3, true): an invalid day is
    // emitted as 0. The silent selections and the one dropped by setMonth() leave no entry.
    EXPECT_EQ((std::vector<int>{0, 0}), m_seen.days);
}

// Text indices are zero-based, so index 0 is day 1 and index 30 is day 31; -1 and 31 lie just
// outside. Upper values are stripped of leading tags when stored, while day values keep their
// markup for painting.
TEST_F(GuiCalendar, DayTextsKeepTheirBoundsAndUpperValuesLoseLeadingMarkup)
{
    vnCalendar* calendar = make();
    calendar->setDayUpperValue(0, "{CLR:00AA00}$1,000");
    // Only tags at the very front are removed. These braces follow other text and must stay.
    calendar->setDayUpperValue(1, "$20 {x}");
    // Stripping repeats until no tag leads the text, so both tags go and "7" remains.
    calendar->setDayUpperValue(2, "{CLR:FF0000}{SYM:x}7");
    calendar->setDayUpperValue(31, "out");
    calendar->setDayUpperValue(-1, "out");
    calendar->setDayValue(30, "{CLR:00AA00}$5");
    calendar->setDayValue(31, "out");
    EXPECT_EQ("$1,000", calendar->getDayUpperValue(0));
    EXPECT_EQ("$20 {x}", calendar->getDayUpperValue(1));
    EXPECT_EQ("7", calendar->getDayUpperValue(2));
    EXPECT_EQ("{CLR:00AA00}$5", calendar->getDayValue(30));
    // These entries were never set, so a text found here would have come from a write to the wrong
    // index.
    for (int i = 3; i < 30; ++i)
        EXPECT_TRUE(calendar->getDayUpperValue(i).empty());
    calendar->clear();
    EXPECT_TRUE(calendar->getDayUpperValue(0).empty());
    EXPECT_TRUE(calendar->getDayValue(30).empty());
}

TEST_F(GuiCalendar, InlineMarkupColoursAndCentresTheRest)
{
    const wxSize size(240, 40);
    const wxRect rect(0, 0, 240, 40);
    const wxColour white(255, 255, 255), black(0, 0, 0), green(0, 170, 0);
    // Paints the text in black on white and passes out the text colour the DC has afterwards,
    // which shows whether processText() put the caller's colour back.
    auto draw = [&](const wxString& text, wxColour* after) {
        return render(size, [&](wxDC& dc) {
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(m_frame->GetFont());
            dc.SetTextForeground(black);
            processText(dc, rect, text);
            *after = dc.GetTextForeground();
        });
    };
    wxColour after;
    const wxImage coloured = draw("{CLR:00AA00}$1,000", &after);
    EXPECT_EQ(black, after);
    EXPECT_TRUE(holds(coloured, rect, green));
    EXPECT_FALSE(holds(coloured, rect, black));
    const wxRect ink = inked(coloured, rect, white);
    ASSERT_FALSE(ink.IsEmpty());
    // Centred: the ink's left and right margins differ by the rounding of the glyphs only.
    EXPECT_NEAR(ink.x, 240 - ink.GetRight() - 1, 4);

    // After "{IGNORE}" the colour tag is text: drawn in the current colour, and wider.
    const wxImage literal = draw("{IGNORE}{CLR:00AA00}$1,000", &after);
    EXPECT_FALSE(holds(literal, rect, green));
    EXPECT_TRUE(holds(literal, rect, black));
    EXPECT_GT(inked(literal, rect, white).width, ink.width);
    // An open brace without its close is drawn whole.
    const wxImage open = draw("{CLR:00AA00 $1,000", &after);
    EXPECT_FALSE(holds(open, rect, green));
    EXPECT_GT(inked(open, rect, white).width, ink.width);
    // Unknown and picture tags vanish without a trace.
    const wxImage dropped = draw("{IMG:a\tb}{XYZ}$1,000", &after);
    // inked() looks at the difference from white and not at the colour itself, so black text can
    // be compared with the green one. Equal boxes mean that the dropped tags took no width and did
    // not shift the centring.
    EXPECT_EQ(ink, inked(dropped, rect, white));
}

// The limit is tested on both sides, 509 and 510 pixels, on the same control, so the names have to
// follow a resize and not just the width at creation.
TEST_F(GuiCalendar, WeekdayNamesAreShortBelow510Pixels)
{
    vnCalendar* calendar = make(wxSize(509, 400));
    EXPECT_EQ("Sun", calendar->getWeekdayName(0));
    EXPECT_EQ("Sat", calendar->getWeekdayName(6));
    resize(calendar, wxSize(510, 400));
    EXPECT_EQ("Sunday", calendar->getWeekdayName(0));
    EXPECT_EQ("Wednesday", calendar->getWeekdayName(3));
}

TEST_F(GuiCalendar, LayoutCentresTheListsAndSplitsTheGrid)
{
    vnCalendar* calendar = make(wxSize(703, 500));
    wxComboBox* month = calendar->getMonthList();
    wxComboBox* year = calendar->getYearList();
    const int wM = month->GetSize().GetWidth(), h = month->GetSize().GetHeight();
    // The two lists are centred as one block: the month list, a gap of 10 and the year list of 80
    // pixels.
    EXPECT_EQ(wxPoint((703 - wM - 80 - 10) / 2, 3), month->GetPosition());
    EXPECT_EQ(wxPoint(month->GetPosition().x + wM + 10, 3), year->GetPosition());
    // Integer division leaves a remainder outside the grid: (703 - 6) / 7 gives 99, so seven
    // columns cover 693 of 697 pixels. For a list 24 pixels high the rows would be (500 - 48 - 11)
    // / 6 = 73 pixels.
    const int cw = (703 - 6) / 7, ch = (500 - 2 * h - 3 - 8) / 6;
    EXPECT_EQ(wxRect(3, 3 + 2 * h + 5, cw, ch), calendar->getCellRect(0));
    EXPECT_EQ(wxRect(3 + 6 * cw, 3 + 2 * h + 5 + 5 * ch, cw, ch), calendar->getCellRect(41));
    vnHyperlinkCtrl* link = calendar->getConfigLink();
    EXPECT_EQ(wxPoint(703 - link->GetSize().GetWidth() - 10, 3), link->GetPosition());
}

TEST_F(GuiCalendar, ClicksSelectTheRightOrLowerCellOnSharedEdges)
{
    vnCalendar* calendar = make();
    calendar->setMonth(wxDateTime::Feb, 2024);
    // Cells 10 and 11 are days 7 and 8; cell 17 (below 10) is day 14.
    const wxRect ten = calendar->getCellRect(10);
    // GetRight() is the last column inside a wxRect, so one more is the first column of the
    // neighbour. GetBottom() works the same way for rows.
    leftDown(calendar, wxPoint(ten.GetRight() + 1, ten.y + 5)); // left edge of cell 11
    EXPECT_EQ(8, calendar->getSelectedDay());
    leftDown(calendar, wxPoint(ten.x + 5, ten.GetBottom() + 1)); // top edge of cell 17
    EXPECT_EQ(14, calendar->getSelectedDay());
    leftDown(calendar, ten.GetTopLeft());
    EXPECT_EQ(7, calendar->getSelectedDay());
    // A blank cell and the header change nothing.
    leftDown(calendar, calendar->getCellRect(0).GetTopLeft() + wxPoint(2, 2));
    leftDown(calendar, wxPoint(5, 5));
    EXPECT_EQ(7, calendar->getSelectedDay());
    // The list also proves that the clicks on the blank cell and on the header emitted nothing,
    // which the unchanged selection alone would not show.
    EXPECT_EQ((std::vector<int>{8, 14, 7}), m_seen.days);
}

TEST_F(GuiCalendar, PickingAYearOrMonthEmitsTheNewMonth)
{
    vnCalendar* calendar = make();
    calendar->setMonth(wxDateTime::May, 2023);
    wxComboBox* years = calendar->getYearList();
    // SetSelection() sends no event in wxWidgets, so the pick is completed by a hand-made combo
    // box event. It carries the list's id and object, as a real one would.
    years->SetSelection(years->FindString("2020"));
    wxCommandEvent pick(wxEVT_COMBOBOX, years->GetId());
    pick.SetEventObject(years);
    years->GetEventHandler()->ProcessEvent(pick);
    ASSERT_EQ(1u, m_seen.pairs.size());
    // wxDateTime months count from 0, so May is 4. The signal carries the picked year with the
    // month left as it was.
    EXPECT_EQ(std::make_pair(static_cast<int>(wxDateTime::May), 2020), m_seen.pairs[0]);
    EXPECT_EQ(2020, calendar->getYear());

    wxComboBox* months = calendar->getMonthList();
    months->SetSelection(1);
    wxCommandEvent monthPick(wxEVT_COMBOBOX, months->GetId());
    monthPick.SetEventObject(months);
    months->GetEventHandler()->ProcessEvent(monthPick);
    ASSERT_EQ(2u, m_seen.pairs.size());
    EXPECT_EQ(std::make_pair(1, 2020), m_seen.pairs[1]);
    // Index 1 is February, and 2020 is a leap year. The year picked earlier must still apply when
    // only the month changes.
    EXPECT_EQ(29, calendar->getDaysInMonth());

    wxHyperlinkEvent link(calendar->getConfigLink(), calendar->getConfigLink()->GetId(), wxString());
    calendar->getConfigLink()->GetEventHandler()->ProcessEvent(link);
    EXPECT_EQ(1, m_seen.configures);
}

TEST_F(GuiCalendar, PaintShowsTheSelectionTextsAndEmptyText)
{
    vnCalendar* calendar = make(wxSize(700, 500));
    calendar->setMonth(wxDateTime::Feb, 2024);
    calendar->setDayValue(0, "{CLR:00AA00}$1,000");
    calendar->selectDay(2, false);
    calendar->setEmptyText("{CLR:FF0000}Error");
    // The bitmap has the control's own size, so rectangles from getCellRect() can be used on the
    // picture directly.
    const wxImage image = render(calendar->GetSize(), [&](wxDC& dc) { calendar->paint(dc); });
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // A selected day is filled with 90 percent of the button face colour, each channel cut to a
    // whole number: 240 becomes 216.
    const wxColour selected(static_cast<unsigned char>(face.Red() * 0.9),
                            static_cast<unsigned char>(face.Green() * 0.9),
                            static_cast<unsigned char>(face.Blue() * 0.9));
    // Samples a point 3 pixels in from the right and bottom ends of the cell, to read its fill.
    auto inside = [&](int cell) {
        const wxRect r = calendar->getCellRect(cell);
        return pixel(image, r.x + r.width - 3, r.y + r.height - 3);
    };
    // February 2024 starts in cell 4, so cells 0 and 40 are blank, cell 4 is the unselected day 1
    // and cell 5 the selected day 2.
    EXPECT_EQ(face, inside(0));
    EXPECT_EQ(window, inside(4));
    EXPECT_EQ(selected, inside(5));
    EXPECT_EQ(face, inside(40));
    const wxRect day1 = calendar->getCellRect(4);
    // The search starts 10 pixels down, so the green has to come from the day value below the top
    // of the cell.
    EXPECT_TRUE(holds(image, wxRect(day1.x, day1.y + 10, day1.width, day1.height - 9), wxColour(0, 170, 0)));
    const int headerTop = calendar->getMonthList()->GetPosition().y + calendar->getMonthList()->GetSize().GetHeight() + 5;
    // The empty text goes to the left of the month list, in the colour of its tag. The day value
    // found above shows that it does not replace the grid.
    EXPECT_TRUE(holds(image, wxRect(0, 0, calendar->getMonthList()->GetPosition().x, headerTop), wxColour(255, 0, 0)));
}
