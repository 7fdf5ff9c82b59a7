// The wrapped combo boxes, the painted inner combo box and the check-mark combo box:
// sizes, the caller's id on events, selection by text, the summary of checked items and
// indexes that name no item.
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnComboCheckBox.h"

using ControlFrame::solid;

namespace
{
// What the user's pick in the open list sends: the inner combo box selects and reports.
void pick(vnComboBoxPaint* combo, int index)
{
    // Selecting from code sends no event in wxWidgets, so the event is built by hand below. The
    // selection is set first, so a handler that asks the control already finds the new index.
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetInt(index);
    event.SetEventObject(combo);
    // A command event climbs from the combo box through its parents until a handler takes it,
    // which is how handlers bound on m_panel get to see it.
    combo->GetEventHandler()->ProcessEvent(event);
}
}

// The spec's defaults supply the rest: m_panel covers the frame, and controls made on it are
// destroyed along with the frame, so the tests delete nothing.
class GuiComboBoxes : public ControlFrameFixture
{
protected:
    GuiComboBoxes() : ControlFrameFixture({.title = "combo boxes", .at = {40, 40}, .size = {400, 300}}) {}
};

TEST_F(GuiComboBoxes, OwnerIsFiftyWideAndTheInnerComboFollowsItsSize)
{
    auto* combo = new vnComboBox(m_panel, 9800);
    // The long text makes sure that a width of 50 cannot come from the content.
    combo->Append("a rather long item text that would widen a plain combo box");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 0 without wxEXPAND leaves the width to the control's own best size, so GetSize
    // below shows what the control asks for.
    sizer->Add(combo, 0, 0, 0);
    m_panel->SetSizer(sizer);
    m_panel->Layout();
    pumpEvents(50);
    EXPECT_EQ(combo->GetBestSize().x, 50);
    EXPECT_EQ(combo->GetSize().x, 50);
    EXPECT_GT(combo->GetBestSize().y, 10);

    combo->SetSize(wxSize(180, 30));
    pumpEvents(50);
    // The minimum has to follow as well as the size, both from the 180 x 30 given to the owner.
    EXPECT_EQ(combo->getCombo()->GetSize(), wxSize(180, 30));
    EXPECT_EQ(combo->getCombo()->GetMinSize(), wxSize(180, 30));

    auto* bitmaps = new vnBitmapComboBox(m_panel, 9801);
    EXPECT_EQ(bitmaps->GetBestSize().x, 50);
    bitmaps->SetSize(wxSize(120, 28));
    pumpEvents(50);
    EXPECT_EQ(bitmaps->getCombo()->GetSize(), wxSize(120, 28));
}

TEST_F(GuiComboBoxes, EventsCarryTheCallersIdAndTextsSelectIgnoringCase)
{
    auto* combo = new vnComboBox(m_panel, 9800);
    // Owner and inner combo box are two windows with different ids. The caller's 9800 goes to the
    // inner one, because that is the window the events come from.
    EXPECT_NE(combo->GetId(), 9800);
    EXPECT_EQ(combo->getCombo()->GetId(), 9800);
    combo->Append("Cash");
    combo->Append("Tournament", new wxStringClientData("t"));
    std::vector<int> ids;
    m_panel->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& event) { ids.push_back(event.GetId()); });
    pick(combo->getCombo(), 1);
    // Exactly one entry: the owner neither swallows the event nor sends a second one under its own
    // id.
    EXPECT_EQ(ids, std::vector<int>{9800});
    EXPECT_EQ(static_cast<wxStringClientData*>(combo->GetClientObject(1))->GetData(), "t");

    struct Row
    {
        const char* story;
        std::function<void()> act;
        int selection;
    };
    // The rows share one combo box and run in order, so each starts from the selection the row
    // before left. From 1, "cASH" gives 0, the unknown text leaves that 0 alone, index 2 (the
    // count) clears to -1, and 1 selects again.
    const std::vector<Row> rows = {
        {"other letter case", [&] { combo->SetValue("cASH"); }, 0},
        {"no such item", [&] { combo->SetValue("Sit and Go"); }, 0},
        {"index of the count", [&] { combo->SetSelection(2); }, -1},
        {"a valid index", [&] { combo->SetSelection(1); }, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        row.act();
        EXPECT_EQ(combo->GetSelection(), row.selection);
    }
    // Index 2 is one past the last item: reading it gives an empty text.
    EXPECT_EQ(combo->GetString(2), "");
    EXPECT_EQ(combo->FindString("tournament"), 1);
    // The second argument asks for an exact match of case, so "tournament" no longer finds
    // "Tournament".
    EXPECT_EQ(combo->FindString("tournament", true), -1);
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0u);
}

TEST_F(GuiComboBoxes, ItemsAreFourPixelsTallerAndKeepTheirBitmaps)
{
    auto* combo = new vnBitmapComboBox(m_panel, 9802);
    const int tall = combo->Append("tall", solid(16, 30, *wxRED), nullptr);
    const int plain = combo->Append("plain", wxNullBitmap, new wxStringClientData("5"));
    vnComboBoxPaint* inner = combo->getCombo();
    // Compared with the height the item would have had, not with a fixed number, since text height
    // depends on the font in use.
    EXPECT_EQ(inner->OnMeasureItem(static_cast<size_t>(tall)), inner->plainItemHeight(static_cast<size_t>(tall)) + 4);
    // The bitmap is 30 high and 4 are added, so at least 34.
    EXPECT_GE(inner->OnMeasureItem(static_cast<size_t>(tall)), 34);
    EXPECT_EQ(inner->OnMeasureItem(static_cast<size_t>(plain)), inner->plainItemHeight(static_cast<size_t>(plain)) + 4);
    EXPECT_TRUE(inner->GetItemBitmap(0).IsOk());
    EXPECT_FALSE(inner->GetItemBitmap(1).IsOk());
    // Bitmaps move with their items.
    combo->Delete(0);
    // "plain" has moved from index 1 to 0. Had the bitmaps stayed behind, the red one would show
    // up here.
    EXPECT_FALSE(inner->GetItemBitmap(0).IsOk());
    EXPECT_EQ(static_cast<wxStringClientData*>(combo->GetClientObject(0))->GetData(), "5");
}

TEST_F(GuiComboBoxes, CheckComboSummarisesTheCheckedItems)
{
    // IsSameAs compares the shared bitmap data, not pixels, so the checks need these very objects;
    // another solid() of the same colour would not match.
    const wxBitmap grey = solid(16, 16, *wxLIGHT_GREY), yellow = solid(16, 16, *wxYELLOW);
    // The control starts with one item of its own, the summary at index 0. Appended items
    // therefore count from 1.
    auto* tags = new vnComboCheckBox(m_panel, 9810, grey, "Tags Selected");
    tags->SetSize(200, 30);
    vnComboBoxPaint* inner = tags->getCombo();
    EXPECT_EQ(tags->GetString(0), "No Tags Selected");
    EXPECT_TRUE(inner->GetItemBitmap(0).IsSameAs(grey));
    EXPECT_EQ(tags->GetBestSize().x, 150);
    // The first bitmap is for the summary with something checked, the second for nothing checked.
    tags->setStatusBitmaps(yellow, grey);
    EXPECT_EQ(tags->Append("Bluff"), 1);
    EXPECT_EQ(tags->Append("Cooler"), 2);
    std::vector<int> seen;
    m_panel->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& event) { seen.push_back(event.GetInt()); });

    // A pick toggles the item's mark, and the selection then goes back to 0 so that the closed box
    // shows the summary.
    pick(inner, 1);
    pick(inner, 2);
    EXPECT_EQ(tags->GetString(0), "2 Tags Selected");
    EXPECT_TRUE(inner->GetItemBitmap(0).IsSameAs(yellow));
    EXPECT_EQ(tags->GetSelection(), 0);
    EXPECT_EQ(tags->getSelections().getCount(), 2);
    // The standard marks show where the items have no icons of their own.
    const wxBitmap on = inner->GetItemBitmap(1);
    // Picking the summary toggles nothing, but the event is still passed on, hence the 0 in
    // `seen`.
    pick(inner, 0);
    EXPECT_EQ(tags->GetString(0), "2 Tags Selected");
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    pick(inner, 1);
    pick(inner, 2);
    EXPECT_EQ(tags->GetString(0), "No Tags Selected");
    EXPECT_TRUE(inner->GetItemBitmap(0).IsSameAs(grey));
    EXPECT_FALSE(inner->GetItemBitmap(1).IsSameAs(on));
    tags->setChecked(1, true);
    EXPECT_TRUE(inner->GetItemBitmap(1).IsSameAs(on));

    // setChecked with the state an item has changes nothing, nor the count.
    tags->setChecked(1, true);
    EXPECT_EQ(tags->GetString(0), "1 Tags Selected");
    // Own icons.
    const wxBitmap mine = solid(16, 16, *wxBLUE);
    // The same icon is given for both states, so the check holds whether or not item 2 is checked.
    tags->setBitmaps(2, mine, mine);
    EXPECT_TRUE(inner->GetItemBitmap(2).IsSameAs(mine));
}

TEST_F(GuiComboBoxes, CheckComboIgnoresIndexesBeyondItsItemsAlsoAfterClear)
{
    auto* tags = new vnComboCheckBox(m_panel, 9811, solid(16, 16, *wxLIGHT_GREY), "Tags Selected");
    for (const char* tag : {"a", "b", "c", "d"})
        tags->Append(tag);
    // Leaves a checked item behind for Clear, which must reset the count and keep the summary
    // item.
    tags->setChecked(3, true);
    tags->Clear();
    EXPECT_EQ(tags->GetString(0), "No Tags Selected");
    EXPECT_TRUE(tags->getSelections().isEmpty());
    // The icon lists still have five entries; the items are one.
    struct Row
    {
        int index;
    };
    // 1, 3 and 4 still fall inside the old icon lists, 5 is the first index past them, and 99 and
    // -1 lie outside any list.
    for (int index : {1, 3, 4, 5, 99, -1})
    {
        SCOPED_TRACE(index);
        tags->setChecked(index, true);
        tags->setBitmaps(index, solid(16, 16, *wxRED), solid(16, 16, *wxRED));
        EXPECT_EQ(tags->GetCount(), 1u);
        EXPECT_EQ(tags->GetString(0), "No Tags Selected");
        EXPECT_TRUE(tags->getSelections().isEmpty());
    }
    tags->Append("e");
    // The new item takes index 1, which the loop tried to check while it did not exist. A count of
    // exactly 1 shows that nothing from then, or from before Clear, was kept.
    tags->setChecked(1, true);
    EXPECT_EQ(tags->GetString(0), "1 Tags Selected");
    // Stops the test here if the list is empty, before element 0 is read.
    ASSERT_EQ(tags->getSelections().getCount(), 1);
    EXPECT_EQ(tags->getSelections()[0], "e");
}
