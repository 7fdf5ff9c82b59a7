// The group editor's shipped pictures as the program loads them (item icons, the left
// drop arrow, the preview's felt), the canvas's light grey texture made from the felt, and
// the item boxes that make room for their kind's icon.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Core/BitmapManager.h"
#include "Gui/HudEditor/vnGroupEditor.h"

class GuiGroupEditorPictures : public ControlFrameFixture
{
protected:
    GuiGroupEditorPictures()
        : ControlFrameFixture({.title = "group editor pictures", .at = {60, 60}, .size = {400, 300}, .panel = false})
    {
    }
    void addControls() override
    {
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
    }
    vnGroupEditor* m_editor = nullptr;
};

TEST_F(GuiGroupEditorPictures, ThePicturesLoadAtTheirSizesWithAlpha)
{
    struct Case
    {
        const char* name;
        int size;
    };
    for (const Case& c : {Case{"Icons/hi_stat.png", 16}, Case{"Icons/hi_text.png", 16}, Case{"Icons/hi_hline.png", 16},
                          Case{"Icons/hi_notes.png", 16}, Case{"Icons/arrow_left.png", 16},
                          Case{"Icons/arrow_right.png", 16}, Case{"Hud/felt.png", 128}})
    {
        wxBitmap bitmap = BitmapManager::inst().getBitmap(c.name);
        ASSERT_TRUE(bitmap.IsOk()) << c.name;
        EXPECT_EQ(bitmap.GetWidth(), c.size) << c.name;
        EXPECT_EQ(bitmap.GetHeight(), c.size) << c.name;
        wxImage image = bitmap.ConvertToImage();
        if (c.size == 16)
        {
            // Icons stand on a transparent ground.
            ASSERT_TRUE(image.HasAlpha()) << c.name;
            EXPECT_EQ(image.GetAlpha(0, 0), 0) << c.name;
        }
    }
    // The left arrow is the right one mirrored.
    wxImage left = BitmapManager::inst().getBitmap("Icons/arrow_left.png").ConvertToImage();
    wxImage right = BitmapManager::inst().getBitmap("Icons/arrow_right.png").ConvertToImage().Mirror(true);
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += (left.GetAlpha(x, y) > 127) != (right.GetAlpha(x, y) > 127);
    EXPECT_LE(differing, 4);
    // The felt is dark green.
    wxImage felt = BitmapManager::inst().getBitmap("Hud/felt.png").ConvertToImage();
    long red = 0, green = 0, blue = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            red += felt.GetRed(x, y);
            green += felt.GetGreen(x, y);
            blue += felt.GetBlue(x, y);
        }
    EXPECT_GT(green, red * 2);
    EXPECT_GT(green, blue * 2);
    EXPECT_LT(green / (128 * 128), 128);
}

TEST_F(GuiGroupEditorPictures, TheCanvasIsLightGreyTextureAndBoxesHoldTheirIcon)
{
    ASSERT_TRUE(m_editor->canvas->backgroundTile.IsOk());
    EXPECT_EQ(m_editor->canvas->backgroundTile.GetWidth(), 128);
    LayoutManager::group_info group;
    group.name = "G";
    LayoutManager::group_item_info stat;
    stat.name = "VPIP";
    group.items.add(stat);
    m_editor->loadFrom(group, false);
    pumpEvents(50);

    wxSize size = m_editor->canvas->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        m_editor->canvas->paintAll(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    const wxRect box = m_editor->canvas->itemRect(m_editor->model.lines[0].items[0].get());
    ASSERT_FALSE(box.IsEmpty());
    // Below the box the ground is a light grey: equal channels, bright.
    const int x = box.x + 2;
    const int y = std::min(box.GetBottom() + 30, size.y - 1);
    EXPECT_EQ(image.GetRed(x, y), image.GetGreen(x, y));
    EXPECT_EQ(image.GetGreen(x, y), image.GetBlue(x, y));
    EXPECT_GT(image.GetRed(x, y), 150);
    // The box is wider than its caption by the icon and its gap.
    wxMemoryDC measure;
    measure.SetFont(m_editor->canvas->GetFont());
    const int textWidth = measure.GetTextExtent("VPIP").x;
    EXPECT_EQ(box.width, textWidth + 20 + 8);
    // The icon's blue bars are painted inside the box.
    bool blue = false;
    for (int py = box.y + 4; py < box.y + 20; ++py)
        for (int px = box.x + 4; px < box.x + 20; ++px)
            blue |= image.GetBlue(px, py) > image.GetRed(px, py) + 60;
    EXPECT_TRUE(blue);
}
