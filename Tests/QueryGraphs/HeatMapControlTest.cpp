// The heat map: cell layout, the palette of a colour scale, fills and text colours by value,
// hidden value texts, the empty text drawn instead of the cells, selection and clearing.

#include <wx/settings.h>

#include "CalendarControlsFixture.h"
#include "Gui/Controls/Charts/vnHeatMap.h"

namespace
{
// Drives a heat map in a real frame and compares its cell rectangles, palette and painted pixels
// with numbers worked out by hand. Tests take a map from make(), set labels and values, and paint
// it through draw(). The largest value sets the scale: a value is placed in a palette of 100
// entries relative to it, and the entry gives the cell's fill. Clicks are processed as events and
// recorded as row and column pairs. The helper here builds the colour scales for the palette test.
Array<wxColour> scale(std::initializer_list<wxColour> list)
{
    Array<wxColour> out;
    for (const wxColour& c : list)
        out.add(c);
    return out;
}
}

class GuiHeatMap : public CalendarControlsFixture
{
protected:
    vnHeatMap* make(wxSize size = wxSize(400, 300), int rows = 13, int cols = 13)
    {
        auto* map = new vnHeatMap(m_frame, wxID_ANY, rows, cols);
        resize(map, size);
        m_slots.addSlot(map->sigCellClicked.connect(
            new Slot_2_MemFunc<SignalRecorder, int, int>(&map->sigCellClicked, &m_seen, &SignalRecorder::cell)));
        return map;
    }
    wxImage draw(vnHeatMap* map)
    {
        return render(map->GetSize(), [&](wxDC& dc) { map->paint(dc, map->GetSize()); });
    }
    void TearDown() override
    {
        // The signal is a member of the map, which goes away with the frame in the base class, so
        // its slot is disconnected first.
        m_slots.disconnectAll();
        CalendarControlsFixture::TearDown();
    }
    // The neutral colour: the background beside the cells, palette entry 0 and the fill of cells
    // without a usable value.
    const wxColour m_face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    SignalRecorder m_seen;
    SlotContainer m_slots;
};

TEST_F(GuiHeatMap, CellsSplitTheWindowAndLeaveTheRestBackground)
{
    vnHeatMap* map = make();
    // 400 / 13 gives 30 and 300 / 13 gives 23. The remainders of 10 columns and 1 row stay outside
    // the cells.
    EXPECT_EQ(wxRect(0, 0, 30, 23), map->getCell(0, 0)->rect);
    EXPECT_EQ(wxRect(12 * 30, 12 * 23, 30, 23), map->getCell(12, 12)->rect);
    // Each cell is filled one pixel wider: columns 0..390 are cells, 391..399 background.
    map->setValue(0, 12, 10, "10.0");
    map->setValue(12, 12, 10, "10.0");
    const wxImage image = draw(map);
    // Both values equal the maximum, so they take the top palette entry. The point lies 2 pixels
    // inside cell (12, 12), which starts at (360, 276).
    EXPECT_EQ(wxColour(255, 10, 0), pixel(image, 362, 278));
    EXPECT_NE(m_face, pixel(image, 389, 5));
    for (int x = 391; x < 400; ++x)
        EXPECT_EQ(m_face, pixel(image, x, 5)) << x;

    // A size event narrower or lower than 31 pixels keeps the cells.
    resize(map, wxSize(30, 500));
    EXPECT_EQ(wxRect(0, 0, 30, 23), map->getCell(0, 0)->rect);
}

TEST_F(GuiHeatMap, PaletteOfTheDefaultAndTwoColourScales)
{
    vnHeatMap* map = make();
    Array<wxColour> palette = map->buildPalette();
    ASSERT_EQ(100, palette.getCount());
    EXPECT_EQ(m_face, palette[0]);
    // Entry 10 is 10/25 of the way from blue to cyan: 255 * 10 / 25 = 102.
    EXPECT_EQ(wxColour(0, 102, 255), palette[10]);
    EXPECT_EQ(wxColour(0, 255, 255), palette[25]);
    EXPECT_EQ(wxColour(0, 255, 0), palette[50]);
    EXPECT_EQ(wxColour(255, 255, 0), palette[75]);
    // The top entry stops one step short of pure red: 24/25 of the way from yellow leaves 255 -
    // 244.8, cut to 10.
    EXPECT_EQ(wxColour(255, 10, 0), palette[99]);

    Array<wxColour> two = scale({wxColour(150, 200, 150), wxColour(0, 65, 0)});
    map->setColors(two);
    two[0] = wxColour(1, 2, 3); // the control keeps its own copy
    palette = map->buildPalette();
    ASSERT_EQ(100, palette.getCount());
    // With one segment each entry moves 1/100 further. Entry 1 has red 150 - 1.5, cut to 148, and
    // green 200 - 1.35, cut to 198; entry 99 has red 1.5, cut to 1.
    EXPECT_EQ(wxColour(148, 198, 148), palette[1]);
    EXPECT_EQ(wxColour(75, 132, 75), palette[50]);
    EXPECT_EQ(wxColour(1, 66, 1), palette[99]);

    // Three segments of 33: the top entry takes the last colour. One colour fills all,
    // none leaves the neutral colour everywhere.
    map->setColors(scale({wxColour(0, 0, 0), wxColour(99, 0, 0), wxColour(0, 99, 0), wxColour(0, 0, 99)}));
    palette = map->buildPalette();
    ASSERT_EQ(100, palette.getCount());
    // 100 / 3 gives segments of 33, so entry 98 is step 32 of the last one: 99 * 32 / 33 = 96. The
    // lower bound allows for rounding.
    EXPECT_GE(palette[98].Blue(), 95);
    EXPECT_EQ(wxColour(0, 0, 99), palette[99]);
    map->setColors(scale({wxColour(10, 20, 30)}));
    palette = map->buildPalette();
    EXPECT_EQ(wxColour(10, 20, 30), palette[1]);
    EXPECT_EQ(wxColour(10, 20, 30), palette[99]);
    map->setColors(Array<wxColour>());
    palette = map->buildPalette();
    EXPECT_EQ(m_face, palette[50]);
    map->setValue(0, 0, 5, "5.00");
    draw(map); // paints without a scale
}

TEST_F(GuiHeatMap, FillAndTextColourFollowTheValue)
{
    vnHeatMap* map = make(wxSize(650, 650));
    struct Case
    {
        int col;
        double value;
        const char* text;
        wxColour fill;
        bool valueShown;
        wxColour ink; // expected text colour (grey text: the system's)
    };
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    // The largest value is 100, so a value is also its palette index, except that 100 itself is
    // capped at 99. Tiny and negative values stay neutral and hide their text, and so does the
    // text "nan". An invalid colour means that this property is not checked.
    const Case cases[] = {
        {0, 100, "100.0", wxColour(255, 10, 0), true, wxColour(255, 255, 255)},
        {1, 25, "25.0", wxColour(0, 255, 255), true, wxColour(0, 0, 0)},
        {2, 10, "10.0", wxColour(0, 102, 255), true, wxColour(255, 255, 255)},
        {3, 0.0005, "0.00", m_face, false, grey},
        {4, -4, "-4.00", m_face, false, grey},
        {5, 0.002, "0.00", wxColour(), true, wxColour()},
        {6, 7, "nan", wxColour(), false, grey},
    };
    for (const Case& c : cases)
    {
        map->setLabel(0, c.col, "AA");
        map->setValue(0, c.col, c.value, c.text);
    }
    EXPECT_EQ(100, map->getMaxValue());
    // A value this small would round down to 0, but above the threshold it gets at least entry 1,
    // so it differs from an empty cell.
    EXPECT_EQ(1, map->paletteIndex(0.002));
    EXPECT_EQ(0, map->paletteIndex(0.0005));
    EXPECT_EQ(99, map->paletteIndex(100));
    const wxImage image = draw(map);
    for (const Case& c : cases)
    {
        const wxRect rect = map->getCell(0, c.col)->rect;
        const wxColour fill = pixel(image, rect.x + 2, rect.y + 2);
        if (c.fill.IsOk())
        {
            EXPECT_EQ(c.fill, fill) << c.text;
        }
        // The value line sits below the label: a second band of ink in the lower half.
        const wxRect lower(rect.x + 1, rect.y + rect.height / 2 + 1, rect.width - 1, rect.height / 2 - 2);
        // This box spans all ink of the cell, including the value line if there is one.
        const wxRect labelInk = inked(image, wxRect(rect.x + 1, rect.y + 1, rect.width - 1, rect.height - 2), fill);
        ASSERT_FALSE(labelInk.IsEmpty()) << c.text;
        const wxRect valueInk = inked(image, lower, fill);
        // A second line stretches the box down, so ink ends well below its middle. With a label
        // alone, any ink in the lower half ends within 8 pixels of the middle.
        EXPECT_EQ(c.valueShown, !valueInk.IsEmpty() && valueInk.GetBottom() > labelInk.y + labelInk.height / 2 + 8)
            << c.text;
        if (c.ink.IsOk())
        {
            EXPECT_TRUE(holds(image, rect, c.ink)) << c.text;
        }
    }
    // With the maximum at 0 every cell is neutral.
    map->clear();
    EXPECT_EQ(0, map->getMaxValue());
    // With a maximum of 0 there is nothing to scale against, so even a positive value gives the
    // neutral entry.
    EXPECT_EQ(0, map->paletteIndex(5));
}

TEST_F(GuiHeatMap, EmptyTextHidesTheCellsAndIsCentredInGrey)
{
    vnHeatMap* map = make();
    map->setLabel(0, 0, "AA");
    map->setValue(0, 0, 10, "10.0");
    map->setEmptyText("{CLR:FF0000}Query does not have a result set.");
    const wxImage image = draw(map);
    const wxRect all(0, 0, 400, 300);
    // The cell's value is the maximum, so its fill would be this colour if cells were drawn under
    // the text.
    EXPECT_FALSE(holds(image, all, wxColour(255, 10, 0)));
    // The colour tag is dropped and not applied: the text is drawn in grey whatever the tag says.
    EXPECT_FALSE(holds(image, all, wxColour(255, 0, 0)));
    const wxRect ink = inked(image, all, m_face);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_TRUE(holds(image, all, wxColour(180, 180, 180)));
    EXPECT_NEAR(ink.x + ink.width / 2, 200, 8);
    EXPECT_NEAR(ink.y + ink.height / 2, 150, 8);

    // "Loading" followed by dots starts where "Loading" alone would.
    map->setEmptyText("{CLR:999999}Loading...");
    const wxRect dots = inked(draw(map), all, m_face);
    map->setEmptyText("{CLR:999999}Loading");
    const wxRect plain = inked(draw(map), all, m_face);
    // The dots do not take part in centring, so the word stays in place while their number
    // changes.
    EXPECT_EQ(plain.x, dots.x);
    EXPECT_GT(dots.width, plain.width);

    map->setEmptyText(wxString());
    // The values were kept while the text was shown, so removing it brings the cells back.
    EXPECT_TRUE(holds(draw(map), all, wxColour(255, 10, 0)));
}

TEST_F(GuiHeatMap, ClicksSelectCellsAndClearKeepsLabels)
{
    vnHeatMap* map = make();
    int row = -1, col = -1;
    map->getSelectedCell(&row, &col);
    // A new map starts with cell (0, 0) selected; it has no state without a selection.
    EXPECT_EQ(0, row);
    EXPECT_EQ(0, col);
    leftDown(map, wxPoint(2 * 30 + 1, 4 * 23)); // row 4, column 2 (top edge belongs to it)
    leftDown(map, wxPoint(395, 10)); // background strip: nothing
    map->getSelectedCell(&row, &col);
    EXPECT_EQ(4, row);
    EXPECT_EQ(2, col);
    // x = 61 lies in column 2 (60 to 89) and y = 92 is the first pixel of row 4. x = 395 is past
    // the last cell, so that click emits nothing.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 2}}), m_seen.pairs);

    map->setLabel(4, 2, "QTo");
    // Row 13 is one past the end and -1 is before the start. Both are ignored, and reading such a
    // cell gives an empty label.
    map->setLabel(13, 0, "out");
    map->setLabel(-1, 0, "out");
    map->setValue(4, 2, 3, "3.00");
    // Clearing removes values and their texts, but keeps the labels and the selected cell.
    map->clear();
    EXPECT_EQ("QTo", map->getLabel(4, 2));
    EXPECT_EQ("", map->getLabel(13, 0));
    EXPECT_TRUE(map->getCell(4, 2)->valueText.empty());
    EXPECT_EQ(0, map->getCell(4, 2)->value);
    map->getSelectedCell(&row, &col);
    EXPECT_EQ(4, row);
    const wxSize recommended = map->getRecommendedSize();
    // Only lower bounds are checked, more than 2 pixels a column and 4 a row.
    EXPECT_GT(recommended.GetWidth(), 13 * 2);
    EXPECT_GT(recommended.GetHeight(), 13 * 4);
}
