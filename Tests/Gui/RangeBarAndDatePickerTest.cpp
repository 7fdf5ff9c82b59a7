// The statistic range bar's bands, marker and clicks, and the date range picker's modes
// against a fixed clock.
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnDatePicker.h"
#include "Gui/Controls/vnStatRangeBar.h"

namespace
{
// What the bar paints, as an image of its size.
wxImage painted(vnStatRangeBar* bar)
{
    wxBitmap bitmap(bar->GetSize());
    {
        // The inner block ends the memory DC before the bitmap is converted, since a bitmap should
        // not be read while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        bar->paint(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour at(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void mouse(wxWindow* window, wxEventType type, const wxPoint& where)
{
    // The event goes straight to the window's handlers without moving the real pointer, so a test
    // can report a position outside the window.
    wxMouseEvent event(type);
    event.SetPosition(where);
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

void choose(vnDatePicker* picker, int mode)
{
    // SetSelection changes the combo box without sending an event, so the event a user's choice
    // would cause is sent by hand afterwards.
    picker->getModeCombo()->SetSelection(mode);
    wxCommandEvent event(wxEVT_COMBOBOX, picker->getModeCombo()->GetId());
    event.SetInt(mode);
    event.SetEventObject(picker->getModeCombo());
    picker->getModeCombo()->GetEventHandler()->ProcessEvent(event);
}
}

class GuiRangeBarAndDatePicker : public ControlFrameFixture
{
protected:
    GuiRangeBarAndDatePicker()
        : ControlFrameFixture(
              {.title = "range bar", .at = {40, 40}, .size = {500, 200}, .appFromSource = false})
    {
    }
    // The clock is static and shared by all pickers, so the fixed one set by a test must not
    // outlast it.
    void beforeClose() override { vnDatePicker::setClock({}); }
};

TEST_F(GuiRangeBarAndDatePicker, RangeBarDrawsItsBandsAndMarkerWhereTheValuesLie)
{
    auto* bar = new vnStatRangeBar(m_panel, wxID_ANY);
    ASSERT_EQ(bar->GetSize(), wxSize(210, 17));
    EXPECT_STREQ(bar->GetClassInfo()->GetClassName(), L"vnStatRangeBar");
    // The dark shades are three quarters of the light ones, rounded down: 125 gives 93, 255 gives
    // 191 and 100 gives 75. The light shade is checked at y 4 and the dark one at y 12.
    const wxColour base(125, 125, 125), baseDark(93, 93, 93), ideal(100, 255, 100), idealDark(75, 191, 75),
        grey(225, 225, 225);

    // The defaults: background only, no marker.
    wxImage image = painted(bar);
    EXPECT_EQ(at(image, 100, 4), base);
    EXPECT_EQ(at(image, 100, 12), baseDark);

    // On a bar 210 pixels wide, 20 falls at 42 and 40 at 84. The band includes its left edge and
    // leaves out its right one, so 42 to 83 are coloured.
    bar->setIdealValueRange(20, 40);
    image = painted(bar);
    EXPECT_EQ(at(image, 41, 4), base);
    EXPECT_EQ(at(image, 42, 4), ideal);
    EXPECT_EQ(at(image, 83, 4), ideal);
    EXPECT_EQ(at(image, 84, 4), base);
    EXPECT_EQ(at(image, 60, 12), idealDark);

    struct Row
    {
        const char* story;
        double actual;
        bool marker;
    };
    // Zero and negative values show no marker. Fifty puts it at 105, half of 210 and clear of the
    // ideal band that is still set.
    for (const Row& row : std::vector<Row>{{"zero", 0, false}, {"running query", -1, false}, {"fifty", 50, true}})
    {
        SCOPED_TRACE(row.story);
        bar->setActualValue(row.actual);
        image = painted(bar);
        EXPECT_EQ(at(image, 105, 4) == wxColour(90, 90, 90), row.marker);
        EXPECT_EQ(at(image, 105, 12) == *wxBLACK, row.marker);
    }

    // Questionable ranges are clamped into the bar; a high of 0 draws nothing.
    bar->setIdealValueRange(0, 0);
    bar->setQuestionableValueRange(-50, 500);
    image = painted(bar);
    EXPECT_EQ(at(image, 1, 4), grey);
    EXPECT_EQ(at(image, 207, 4), grey);
    EXPECT_EQ(at(image, 208, 4), base);
    bar->setQuestionableValueRange(-50, 0);
    image = painted(bar);
    EXPECT_EQ(at(image, 1, 4), base);
    // An empty value range paints without failing.
    bar->setValueRange(5, 5);
    // With both ends at 5 the span is 0, and a position cannot be worked out as a share of it.
    image = painted(bar);
    EXPECT_EQ(at(image, 100, 4), base);
}

TEST_F(GuiRangeBarAndDatePicker, RangeBarCountsAPressReleasedAnywhere)
{
    auto* bar = new vnStatRangeBar(m_panel, wxID_ANY);
    struct Log
    {
        std::vector<wxString> seen;
        void clicked() { seen.push_back("clicked"); }
        void clickedBar(vnStatRangeBar* b) { seen.push_back(b ? "bar" : "null"); }
    } log;
    // Declared after the log, so it is destroyed before the object its slots point to.
    SlotContainer slots;
    slots.addSlot(bar->signalClicked.connect(new Slot_0_MemFunc<Log>(&bar->signalClicked, &log, &Log::clicked)));
    slots.addSlot(bar->signalClickedBar.connect(
        new Slot_1_MemFunc<Log, vnStatRangeBar*>(&bar->signalClickedBar, &log, &Log::clickedBar)));
    // A release with no press before it must not count as a click.
    mouse(bar, wxEVT_LEFT_UP, {5, 5});
    EXPECT_TRUE(log.seen.empty());
    mouse(bar, wxEVT_LEFT_DOWN, {5, 5});
    // The press captures the mouse, which is what lets the bar receive a release outside its own
    // area.
    EXPECT_TRUE(bar->HasCapture());
    // This point is far outside the 210 by 17 bar, yet the click counts.
    mouse(bar, wxEVT_LEFT_UP, {400, 90});
    // The order matters too: the plain signal comes first, then the one that passes the bar
    // itself.
    EXPECT_EQ(log.seen, (std::vector<wxString>{"clicked", "bar"}));
    EXPECT_FALSE(bar->HasCapture());
}

TEST_F(GuiRangeBarAndDatePicker, DatePickerModesFollowTheClock)
{
    // A date in the middle of February in a leap year, so the first of the month, today and the
    // last day, the 29th, are all different.
    vnDatePicker::setClock([] { return wxDateTime(15, wxDateTime::Feb, 2024, 13, 30); });
    // The flag decides what happens to date fields a mode does not use: they are hidden when it is
    // true, and stay visible but disabled when it is false.
    for (bool hide : {false, true})
    {
        SCOPED_TRACE(hide ? "hiding" : "disabling");
        auto* picker = new vnDatePicker(m_panel, wxID_ANY, hide);
        EXPECT_EQ(picker->getWhich(), 0);
        EXPECT_EQ(picker->getModeCombo()->GetValue(), "All Dates");
        EXPECT_FALSE(picker->getStartCtrl()->IsEnabled());
        EXPECT_FALSE(picker->getEndCtrl()->IsEnabled());
        EXPECT_EQ(picker->getStartCtrl()->IsShown(), !hide);

        // Mode 3 is a range with both fields in use; it starts out as the whole current month.
        choose(picker, 3);
        EXPECT_EQ(picker->getDate().FormatISODate(), "2024-02-01");
        EXPECT_EQ(picker->getDateEnd().FormatISODate(), "2024-02-29");
        EXPECT_TRUE(picker->getStartCtrl()->IsEnabled());
        EXPECT_TRUE(picker->getEndCtrl()->IsEnabled());
        EXPECT_TRUE(picker->getEndCtrl()->IsShown());

        // Mode 1 starts at today's date and leaves the end field unused.
        choose(picker, 1);
        EXPECT_EQ(picker->getDate().FormatISODate(), "2024-02-15");
        EXPECT_FALSE(picker->getEndCtrl()->IsEnabled());
        EXPECT_EQ(picker->getEndCtrl()->IsShown(), !hide);
        // Mode 2 goes back to the first day of the clock's month.
        choose(picker, 2);
        EXPECT_EQ(picker->getDate().FormatISODate(), "2024-02-01");

        // Back to all dates: the dates stay; setDate stores without enabling.
        choose(picker, 0);
        EXPECT_EQ(picker->getWhich(), 0);
        // The end date is still the one mode 3 set; modes 1, 2 and 0 have not touched it.
        EXPECT_EQ(picker->getDateEnd().FormatISODate(), "2024-02-29");
        picker->setDate(wxDateTime(3, wxDateTime::Mar, 2023));
        EXPECT_EQ(picker->getDate().FormatISODate(), "2023-03-03");
        EXPECT_FALSE(picker->getStartCtrl()->IsEnabled());
        // Removes this picker so that the second pass starts with a new one in the panel.
        picker->Destroy();
    }
}
