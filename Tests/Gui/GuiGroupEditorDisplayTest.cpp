// The group preview: its layout in lines and in a grid, its size, and what it paints
// (the group's panel at its translucency, the warning when the HUD option is off).
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/HudOptions.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorDisplay.h"

namespace
{
// A statistic record; the span counts grid columns and matters in the grid tests.
LayoutManager::group_item_info stat(const wxString& name, int span = 1)
{
    LayoutManager::group_item_info info;
    info.name = name;
    info.type = LayoutManager::ITEM_STAT;
    info.gridSpan = span;
    return info;
}

LayoutManager::group_item_info special(const wxString& name)
{
    LayoutManager::group_item_info info;
    info.name = name;
    info.type = LayoutManager::ITEM_SPECIAL;
    return info;
}
} // namespace

class GuiGroupEditorDisplay : public ControlFrameFixture
{
protected:
    GuiGroupEditorDisplay()
        : ControlFrameFixture({.title = "preview", .at = {50, 50}, .size = {700, 500}, .panel = false,
                               .ownUserFolder = true})
    {
    }
    void addControls() override
    {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        // The preview takes the editor as its source, so the editor has to be created first.
        m_display = new vnGroupEditorDisplay(m_frame, wxID_ANY, m_editor);
        sizer->Add(m_editor, 1, wxEXPAND);
        sizer->Add(m_display, 0);
        m_frame->SetSizer(sizer);
    }
    // Type 1 lays the items out in lines and type 2 in a grid. The separator is fixed to "/",
    // which layout() measures for the expected widths.
    void load(const std::vector<LayoutManager::group_item_info>& items, int type = 1, int padding = 1)
    {
        LayoutManager::group_info group;
        group.separator = "/";
        group.padding = padding;
        group.type = static_cast<LayoutManager::group_type_e>(type);
        group.colorBack = wxColour(200, 0, 0);
        for (const auto& info : items)
            group.items.add(info);
        m_editor->loadFrom(group, false);
    }
    struct Layout
    {
        wxRect rect;
        Array<wxSize> sizes;
        Array<int> columns;
        Array<int> spans;
        int sw = 0;
        int sh = 0;
    };
    Layout layout()
    {
        Layout out;
        wxClientDC dc(m_display);
        // The rectangle and the three arrays are filled by the call. The arrays hold one entry per
        // item or per column; record breaks such as "New Line" get no entry.
        m_display->calculateSizes(dc, out.rect, out.sizes, out.columns, out.spans);
        dc.SetFont(m_display->GetFont());
        // The separator is measured in the display's own font, so the expected sizes follow the
        // fonts of the machine the test runs on.
        wxSize sep = dc.GetTextExtent("/");
        out.sw = sep.x;
        out.sh = sep.y;
        return out;
    }
    wxImage painted(const wxSize& size)
    {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The inner scope ends the memory DC, which lets go of the bitmap, before the bitmap
            // is converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetFont(m_display->GetFont());
            m_display->paintAll(dc, size);
        }
        return bitmap.ConvertToImage();
    }

    vnGroupEditor* m_editor = nullptr;
    vnGroupEditorDisplay* m_display = nullptr;
};

TEST_F(GuiGroupEditorDisplay, AnEmptyGroupIsThirtyWideAndTheSeparatorTall)
{
    load({});
    Layout l = layout();
    EXPECT_EQ(l.rect.width, 0);
    EXPECT_EQ(l.rect.height, l.sh);
    // The preview adds 30 to the layout in both directions, so an empty group, 0 wide and one
    // separator tall, asks for 30 by sh + 30.
    EXPECT_EQ(m_display->lastSize, wxSize(30, l.sh + 30));
    // An empty line between two others adds sh + P.
    load({stat("A"), special("New Line"), special("New Line"), stat("B")}, 1, 3);
    Layout three = layout();
    load({stat("A"), special("New Line"), stat("B")}, 1, 3);
    Layout two = layout();
    // Three lines against two, both with padding 3: the difference is the height of one empty line
    // plus one padding.
    EXPECT_EQ(three.rect.height - two.rect.height, two.sh + 3);
}

TEST_F(GuiGroupEditorDisplay, LinesAgainstGrid)
{
    const std::vector<LayoutManager::group_item_info> items = {stat("Alpha"), stat("B"), stat("Gamma Gamma"),
                                                               special("New Line"), stat("Delta Delta Delta"),
                                                               stat("E")};
    load(items, 1, 2);
    Layout lines = layout();
    // Six records give five sizes, because the "New Line" record is a break and not an item.
    ASSERT_EQ(lines.sizes.getCount(), 5);
    EXPECT_TRUE(lines.columns.isEmpty());
    // Between two items stands the separator with the padding on both sides. With padding 2 that
    // is sw + 4, and three items have two such gaps.
    const int row0 = lines.sizes[0].x + lines.sizes[1].x + lines.sizes[2].x + 2 * (lines.sw + 4);
    const int row1 = lines.sizes[3].x + lines.sizes[4].x + (lines.sw + 4);
    EXPECT_EQ(lines.rect.width, std::max(row0, row1));

    load(items, 2, 2);
    Layout grid = layout();
    ASSERT_EQ(grid.columns.getCount(), 3);
    // The sizes stay in one flat list: 0 to 2 are the first line, 3 and 4 the second. Column 0 is
    // therefore the wider of items 0 and 3, and column 2 has item 2 alone.
    EXPECT_EQ(grid.columns[0], std::max(grid.sizes[0].x, grid.sizes[3].x));
    EXPECT_EQ(grid.columns[1], std::max(grid.sizes[1].x, grid.sizes[4].x));
    EXPECT_EQ(grid.columns[2], grid.sizes[2].x);
    // The same gap of sw + 4 is used between columns, here twice for three columns.
    EXPECT_EQ(grid.rect.width, grid.columns[0] + grid.columns[1] + grid.columns[2] + 2 * (grid.sw + 4));
    EXPECT_EQ(m_display->lastSize, wxSize(grid.rect.width + 30, grid.rect.height + 30));
}

TEST_F(GuiGroupEditorDisplay, ASpanTwoItemWidensItsSecondColumn)
{
    // Unknown statistics show "XYZ": a large font makes the spanning one the widest.
    LayoutManager::group_item_info wide = stat("Wide", 2);
    // The big font makes this item wider than the two columns it covers, which is the case the
    // test needs.
    wide.font.pointSize = 40;
    load({stat("A"), stat("B"), special("New Line"), wide}, 2, 1);
    Layout l = layout();
    ASSERT_EQ(l.columns.getCount(), 2);
    EXPECT_EQ(l.spans[2], 2);
    // The first column keeps the width of "A"; the whole shortage is added to the second one.
    EXPECT_EQ(l.columns[0], l.sizes[0].x);
    // Without this the columns would already be wide enough, nothing would be widened, and the
    // next check would not hold.
    ASSERT_GT(l.sizes[2].x, l.sizes[0].x + l.sizes[1].x);
    // The covered columns add up to exactly the item's width; the separator gap between them is
    // not taken off.
    EXPECT_EQ(l.columns[0] + l.columns[1], l.sizes[2].x);
    // A horizontal line adds nothing to the width.
    load({stat("A"), special("Horizontal Line")}, 1, 1);
    Layout withLine = layout();
    ASSERT_EQ(withLine.sizes.getCount(), 2);
    // A horizontal line reports -1 as its width, so it can be told from a measured item and leaves
    // the width to "A".
    EXPECT_EQ(withLine.sizes[1].x, -1);
    EXPECT_EQ(withLine.rect.width, withLine.sizes[0].x) << withLine.sizes[0].x << " " << withLine.sizes[1].x << " " << m_editor->group.type;
}

TEST_F(GuiGroupEditorDisplay, TranslucencyAndTheDisabledWarning)
{
    HudOptions::useTranslucency(true);
    // A lone line break leaves no item to draw, so the centre pixel shows the panel's colour and
    // no text.
    load({special("New Line")});
    // The fields are set straight in the editor's group. Painting reads them from there each time,
    // so no new load is needed between the images.
    m_editor->group.padding = 20;
    m_editor->group.translucency = 0;
    // A line of an empty group is as tall as the separator: the panel sits in the middle.
    wxSize size(200, 120);
    wxImage solid = painted(size);
    wxPoint centre(size.x / 2, size.y / 2);
    EXPECT_EQ(wxColour(solid.GetRed(centre.x, centre.y), solid.GetGreen(centre.x, centre.y), solid.GetBlue(centre.x, centre.y)),
              wxColour(200, 0, 0));
    m_editor->group.translucency = 100;
    wxImage clear = painted(size);
    // At translucency 100 nothing of the (200, 0, 0) panel is left at the centre, and the backdrop
    // showing through has more green than red.
    EXPECT_LT(clear.GetRed(centre.x, centre.y), 100);
    EXPECT_GT(clear.GetGreen(centre.x, centre.y), clear.GetRed(centre.x, centre.y));
    m_editor->group.translucency = 50;
    wxImage half = painted(size);
    // At 50 the centre lies between the two: clearly redder than the backdrop, but below the
    // panel's full 200.
    EXPECT_GT(half.GetRed(centre.x, centre.y), clear.GetRed(centre.x, centre.y) + 50);
    EXPECT_LT(half.GetRed(centre.x, centre.y), 200);

    // No red text near the bottom while translucency is on; red text once it is off.
    auto redPixels = [&](const wxImage& image) {
        // Counts strongly red pixels in the strip from 40 to 5 pixels above the bottom edge, which
        // is y 80 to 114 for this height of 120. The panel's own colour would count as well if it
        // reached into the strip.
        int count = 0;
        for (int y = size.y - 40; y < size.y - 5; ++y)
            for (int x = 0; x < size.x; ++x)
                if (image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60)
                    ++count;
        return count;
    };
    EXPECT_EQ(redPixels(half), 0);
    HudOptions::useTranslucency(false);
    wxImage warned = painted(size);
    // The option is switched back on before the check, as it is not part of the fixture and would
    // otherwise stay off.
    HudOptions::useTranslucency(true);
    EXPECT_GT(redPixels(warned), 10);
}
