// The group editor panel in a frame: a group loaded, edited and saved back, its label
// texts, its line menus and the posted line deletion, the signals of edits and of moves
// that change nothing, the canvas's clicks and keys, and the line icons' pixels.
#include <memory>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorList.h"

namespace
{
// Counts how often a signal without arguments fires; tests set count back to zero before the step
// they measure.
struct Counter
{
    int count = 0;
    void hit() { ++count; }
};

LayoutManager::group_item_info record(const wxString& name, LayoutManager::group_item_type_e type)
{
    LayoutManager::group_item_info info;
    info.name = name;
    info.type = type;
    return info;
}

// Lists the record names with commas, separators included, so that one string shows both the order
// and the lines, as in "A,New Line,C".
wxString names(const Array<LayoutManager::group_item_info>& list)
{
    wxString out;
    for (const auto& info : list)
        out += (out.empty() ? "" : ",") + info.name;
    return out;
}
} // namespace

// Drives the editor through synthetic events and reads the result from saveInto or from the model.
// One counter follows each change shown, the other the edits that need saving.
class GuiGroupEditor : public ControlFrameFixture
{
protected:
    GuiGroupEditor()
        : ControlFrameFixture({.title = "group editor", .at = {30, 30}, .size = {500, 400}, .panel = false,
                               .receiver = true})
    {
    }
    void addControls() override
    {
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_slots.addSlot(m_editor->sigChanged.connect(
            new Slot_0_MemFunc<Counter>(&m_editor->sigChanged, &m_changed, &Counter::hit)));
        m_slots.addSlot(m_editor->sigNeedsSave.connect(
            new Slot_0_MemFunc<Counter>(&m_editor->sigNeedsSave, &m_needsSave, &Counter::hit)));
    }
    void beforeClose() override { m_slots.disconnectAll(); }

    // Gives two lines, A and B on the first and C on the second. The "New Line" record only
    // divides them and does not become an item.
    void loadAB()
    {
        LayoutManager::group_info group;
        group.name = "G";
        group.items.add(record("A", LayoutManager::ITEM_STAT));
        group.items.add(record("B", LayoutManager::ITEM_STAT));
        group.items.add(record("New Line", LayoutManager::ITEM_SPECIAL));
        group.items.add(record("C", LayoutManager::ITEM_STAT));
        m_editor->loadFrom(group, false);
    }
    // A borrowed pointer, good only as long as the model keeps the item in a line.
    vnGroupEditorEntry* item(int line, int index) { return m_editor->model.lines[line].items[index].get(); }
    // Sends the event straight to the canvas and returns when it has been handled, so a test can
    // look at the result in the next statement.
    void mouse(wxEventType type, const wxPoint& at, bool ctrl = false, bool shift = false)
    {
        wxMouseEvent event(type);
        // Item rectangles are in the coordinates of the whole canvas, while a mouse event carries
        // window coordinates; the two differ once the canvas is scrolled.
        event.SetPosition(m_editor->canvas->CalcScrolledPosition(at));
        event.SetControlDown(ctrl);
        event.SetShiftDown(shift);
        // The button counts as held on a press and on a motion, which is what makes a motion part
        // of a drag.
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(m_editor->canvas);
        m_editor->canvas->HandleWindowEvent(event);
    }
    void click(const wxPoint& at, bool ctrl)
    {
        mouse(wxEVT_LEFT_DOWN, at, ctrl);
        mouse(wxEVT_LEFT_UP, at, ctrl);
    }
    // The centre of an item, shifted by a few pixels where a test needs a certain half of it.
    wxPoint mid(const vnGroupEditorEntry* entry, int dx = 0, int dy = 0)
    {
        wxRect r = m_editor->canvas->itemRect(entry);
        return wxPoint(r.x + r.width / 2 + dx, r.y + r.height / 2 + dy);
    }
    wxImage canvasImage()
    {
        wxSize size = m_editor->canvas->GetVirtualSize();
        // At least one pixel each way, because a bitmap of size zero is not valid.
        wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
        {
            // The inner block ends the DC before the conversion: a bitmap should not be read while
            // it is still selected into a DC.
            wxMemoryDC dc(bitmap);
            m_editor->canvas->paintAll(dc);
        }
        return bitmap.ConvertToImage();
    }
    void key(int code, bool ctrl)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(ctrl);
        event.SetEventObject(m_editor->canvas);
        m_editor->canvas->HandleWindowEvent(event);
    }

    vnGroupEditor* m_editor = nullptr;
    Counter m_changed;
    Counter m_needsSave;
    SlotContainer m_slots;
};

TEST_F(GuiGroupEditor, NewEditorHoldsOneEmptyLineAndTheNewGroupDefaults)
{
    ASSERT_EQ(m_editor->model.lines.size(), 1u);
    // Line ids count from 1 and are not indexes; menus and the current line refer to lines by id.
    EXPECT_EQ(m_editor->model.lines[0].id, 1);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    EXPECT_EQ(out.items.getCount(), 0);
    EXPECT_EQ(out.name, "Stat Group");
    EXPECT_EQ(out.separator, "/");
    EXPECT_EQ(out.padding, 1);
    EXPECT_EQ(out.translucency, 25);
    EXPECT_EQ(out.colorBack, wxColour(0, 35, 0));
    EXPECT_EQ(m_editor->getActiveText(), "");
}

TEST_F(GuiGroupEditor, LoadedGroupIsACopyAndSavesBackAsTheLinesStand)
{
    LayoutManager::group_info source;
    source.name = "Mine";
    source.items.add(record("A", LayoutManager::ITEM_STAT));
    source.items.add(record("Horizontal Line", LayoutManager::ITEM_SPECIAL));
    source.items[0].condFormat.add({1, 2, *wxRED});
    // Building the editor may already have signalled, so the count starts again just before the
    // load.
    m_needsSave.count = 0;
    m_editor->loadFrom(source, false);
    EXPECT_EQ(m_needsSave.count, 0);
    EXPECT_GT(m_changed.count, 0);
    EXPECT_EQ(m_editor->getActiveText(), "Active Item: Stat: A");
    // The loaded list is the editor's own.
    source.items[0].condFormat[0].min = 42;
    LayoutManager::group_info out;
    m_editor->saveItems();
    m_editor->saveInto(out);
    // A horizontal line stands on a line of its own, so the editor divides it from A even though
    // the source had no separator. The last "New Line" stands for the empty line after it.
    EXPECT_EQ(names(out.items), "A,New Line,Horizontal Line,New Line");
    EXPECT_EQ(out.name, "Mine");
    // Still 1 and not 42: the ranges were copied along with the records, so the source can change
    // freely.
    EXPECT_EQ(out.items[0].condFormat[0].min, 1);
    out.items[0].condFormat[0].min = 7;
    LayoutManager::group_info again;
    m_editor->saveInto(again);
    // The copy handed out is independent too, as the 7 written to it does not come back.
    EXPECT_EQ(again.items[0].condFormat[0].min, 1);
}

TEST_F(GuiGroupEditor, UpdateWithAListOfAnotherShapeLoadsItWhole)
{
    loadAB();
    LayoutManager::group_info shorter;
    shorter.items.add(record("X", LayoutManager::ITEM_STAT));
    // true asks for an update of the items already loaded. One record cannot be matched to the
    // three items in two lines, so the list is loaded afresh.
    m_editor->loadFrom(shorter, true);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    EXPECT_EQ(names(out.items), "X");
    ASSERT_EQ(m_editor->model.itemCount(), 1);
}

TEST_F(GuiGroupEditor, AddMenuOfARuleLineAndOfAnOrdinaryLine)
{
    LayoutManager::group_info group;
    group.items.add(record("A", LayoutManager::ITEM_STAT));
    group.items.add(record("Horizontal Line", LayoutManager::ITEM_SPECIAL));
    m_editor->loadFrom(group, false);
    std::unique_ptr<wxMenu> rule(m_editor->makeAddMenu(m_editor->model.lines[1].id));
    // The caller owns the menu, hence the unique_ptr. The line is named by its id.
    ASSERT_TRUE(rule);
    // A horizontal line shares its line with nothing, so its menu offers no statistic, text or
    // note editor.
    ASSERT_EQ(rule->GetMenuItemCount(), 3u);
    EXPECT_EQ(rule->FindItemByPosition(0)->GetItemLabelText(), "Add Horizontal Separator Line");
    EXPECT_TRUE(rule->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(rule->FindItemByPosition(2)->GetItemLabelText(), "Add New Line");
    std::unique_ptr<wxMenu> plain(m_editor->makeAddMenu(m_editor->model.lines[0].id));
    ASSERT_EQ(plain->GetMenuItemCount(), 6u);
    EXPECT_EQ(plain->FindItemByPosition(0)->GetId(), vnGroupEditor::ID_ADD_STAT);
    EXPECT_EQ(plain->FindItemByPosition(1)->GetItemLabelText(), "Add Text");
    EXPECT_EQ(plain->FindItemByPosition(2)->GetItemLabelText(), "Add Note Editor");
    // An id that belongs to no line gives no menu.
    EXPECT_FALSE(m_editor->makeAddMenu(999));
}

TEST_F(GuiGroupEditor, TwoAddNewLineCommandsInsertDirectlyBelowTheLine)
{
    loadAB();
    int first = m_editor->model.lines[0].id;
    // Making the menu also records the line for the command that follows; the menu itself can be
    // thrown away at once.
    std::unique_ptr<wxMenu>(m_editor->makeAddMenu(first));
    wxCommandEvent add(wxEVT_MENU, vnGroupEditor::ID_ADD_LINE);
    m_editor->ProcessWindowEvent(add);
    m_editor->ProcessWindowEvent(add);
    ASSERT_EQ(m_editor->model.lines.size(), 4u);
    // The newest line has the highest id and stands at index 1, so the second command inserted
    // above the result of the first, both directly below the original line.
    EXPECT_EQ(m_editor->model.lines[1].id, m_editor->model.lineCounter);
    EXPECT_EQ(m_needsSave.count, 2);
}

TEST_F(GuiGroupEditor, DeleteLineSignalsFirstAndRemovesTheLineWhenThePostedWorkRuns)
{
    loadAB();
    std::unique_ptr<wxMenu>(m_editor->makeDelMenu(m_editor->model.lines[0].id));
    wxCommandEvent del(wxEVT_MENU, vnGroupEditor::ID_DEL_LINE);
    m_editor->ProcessWindowEvent(del);
    EXPECT_EQ(m_needsSave.count, 1);
    // The line is still there: the command only posts its removal, after the signal has gone out.
    EXPECT_EQ(m_editor->model.lines.size(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return m_editor->model.lines.size() == 1; }));
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    EXPECT_EQ(names(out.items), "C");
    // The removal itself does not signal again, so one deletion is one edit.
    EXPECT_EQ(m_needsSave.count, 1);
}

TEST_F(GuiGroupEditor, ALineDeletionPostedBeforeTheEditorWentDoesNothing)
{
    loadAB();
    std::unique_ptr<wxMenu>(m_editor->makeDelMenu(m_editor->model.lines[0].id));
    wxCommandEvent del(wxEVT_MENU, vnGroupEditor::ID_DEL_LINE);
    m_editor->ProcessWindowEvent(del);
    // The connections refer to the editor's signals and must be dropped before it is deleted.
    m_slots.disconnectAll();
    delete m_editor;
    m_editor = nullptr;
    // The deletion was posted but has not run. Pumping now gives it the chance to reach the freed
    // editor, which it must not do.
    pumpEvents(100);
    SUCCEED();
}

TEST_F(GuiGroupEditor, MovesSignalExceptWhenNothingChanges)
{
    LayoutManager::group_info group;
    group.items.add(record("Horizontal Line", LayoutManager::ITEM_SPECIAL));
    group.items.add(record("New Line", LayoutManager::ITEM_SPECIAL));
    group.items.add(record("A", LayoutManager::ITEM_STAT));
    group.items.add(record("B", LayoutManager::ITEM_STAT));
    m_editor->loadFrom(group, false);
    vnGroupEditorEntry* rule = item(0, 0);
    m_needsSave.count = 0;
    // The horizontal line is alone on the first line, so it can go neither up nor left and no edit
    // is announced.
    m_editor->moveItemUp(rule);
    m_editor->moveItemLeft(rule);
    EXPECT_EQ(m_needsSave.count, 0);
    // A and B change places, which is a real change and gives one signal.
    m_editor->moveItemRight(item(1, 0));
    EXPECT_EQ(m_needsSave.count, 1);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    EXPECT_EQ(names(out.items), "Horizontal Line,New Line,B,A");
    // A swap with an item in no line neither changes nor signals.
    vnGroupEditorEntry stray(vnGroupEditorEntry::KIND_STAT, "Z");
    m_editor->draggingSwapItems(item(1, 0), &stray);
    EXPECT_EQ(m_needsSave.count, 1);
    // B is put on A with the whole item as target, which swaps the two back into A, B.
    m_editor->draggingMoveItem(item(1, 0), item(1, 1), vnGroupEditorLines::SIDE_ALL);
    EXPECT_EQ(m_needsSave.count, 2);
    m_editor->saveInto(out);
    EXPECT_EQ(names(out.items), "Horizontal Line,New Line,A,B");
}

TEST_F(GuiGroupEditor, ClicksAndKeysOnTheCanvas)
{
    loadAB();
    // Lets the canvas lay itself out first, since the clicks below are aimed at item rectangles.
    pumpEvents(50);
    vnGroupEditorEntry* a = item(0, 0);
    vnGroupEditorEntry* b = item(0, 1);
    vnGroupEditorEntry* c = item(1, 0);
    wxRect ra = m_editor->canvas->itemRect(a);
    wxRect rb = m_editor->canvas->itemRect(b);
    // The clicks land three pixels inside the corner, so the item has to be wider than that.
    ASSERT_GT(ra.width, 8);
    EXPECT_LT(ra.GetRight(), rb.x);
    EXPECT_GT(m_editor->canvas->itemRect(c).y, ra.GetBottom());

    click(rb.GetPosition() + wxPoint(3, 3), false);
    EXPECT_TRUE(b->selected);
    EXPECT_FALSE(a->selected);
    EXPECT_EQ(m_editor->getActiveText(), "Active Item: Stat: B");
    click(ra.GetPosition() + wxPoint(3, 3), true);
    EXPECT_TRUE(a->selected);
    EXPECT_TRUE(b->selected);
    EXPECT_EQ(m_editor->getActiveText(), "<Multiple Items Selected>");
    // Ctrl on an item already selected takes it out again and leaves A as the single active item.
    click(rb.GetPosition() + wxPoint(3, 3), true);
    EXPECT_FALSE(b->selected);
    EXPECT_EQ(m_editor->getActiveText(), "Active Item: Stat: A");

    // A alone does nothing; Ctrl+A selects every item.
    key('A', false);
    EXPECT_FALSE(c->selected);
    key('A', true);
    EXPECT_TRUE(a->selected && b->selected && c->selected);

    // The arrow keys move the single selection; Ctrl with an arrow moves the item.
    click(ra.GetPosition() + wxPoint(3, 3), false);
    // From A the selection goes to its right neighbour B; the items themselves stay where they
    // are.
    key(WXK_RIGHT, false);
    EXPECT_TRUE(b->selected);
    // B leaves the first line and comes to stand after C on the line below.
    key(WXK_DOWN, true);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    EXPECT_EQ(names(out.items), "A,New Line,C,B");
    key(WXK_DELETE, false);
    m_editor->saveInto(out);
    EXPECT_EQ(names(out.items), "A,New Line,C");
    // Deleting the selected item selects no neighbour in its place.
    EXPECT_EQ(m_editor->getActiveText(), "<No Selection>");
}

TEST_F(GuiGroupEditor, LineIconsAreDrawnToTheirPixels)
{
    // The icon's frame reaches pixel 15 across and 16 down, so 17 by 17 holds it with nothing to
    // spare.
    wxBitmap bitmap(17, 17, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        vnGroupEditorScrollWindow::drawLineIcon(dc, wxPoint(0, 0), true);
    }
    wxImage add = bitmap.ConvertToImage();
    // Dark enough counts as black, so the checks do not depend on an exact shade.
    auto black = [](const wxImage& image, int x, int y) { return image.GetRed(x, y) < 64; };
    // The frame runs from (1, 2) to (15, 16); the two points checked as not black lie just outside
    // it.
    EXPECT_TRUE(black(add, 1, 2));
    EXPECT_TRUE(black(add, 15, 16));
    EXPECT_TRUE(black(add, 15, 2));
    EXPECT_FALSE(black(add, 0, 1));
    EXPECT_FALSE(black(add, 16, 16));
    // The horizontal stroke of the plus covers x 4 to 12 on row 9, and the vertical one y 5 to 13
    // in column 8; pixels 13 and 14 are the first ones past their ends.
    EXPECT_TRUE(black(add, 4, 9));
    EXPECT_TRUE(black(add, 12, 9));
    EXPECT_FALSE(black(add, 13, 9));
    EXPECT_TRUE(black(add, 8, 5));
    EXPECT_TRUE(black(add, 8, 13));
    EXPECT_FALSE(black(add, 8, 14));
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        vnGroupEditorScrollWindow::drawLineIcon(dc, wxPoint(0, 0), false);
    }
    wxImage del = bitmap.ConvertToImage();
    EXPECT_TRUE(black(del, 8, 9));
    // The same pixel was black in the plus. The minus has only the horizontal stroke.
    EXPECT_FALSE(black(del, 8, 5));
}

TEST_F(GuiGroupEditor, APressAndReleaseSelectsButTheFirstMotionStartsADrag)
{
    loadAB();
    pumpEvents(50);
    vnGroupEditorEntry* a = item(0, 0);
    vnGroupEditorEntry* c = item(1, 0);
    mouse(wxEVT_LEFT_DOWN, mid(c));
    // One pixel of movement with the button held is enough to begin the drag.
    mouse(wxEVT_MOTION, mid(c, 1, 0));
    ASSERT_TRUE(m_editor->canvas->draggedItem());
    // Over the left half of A: the left marker; the release drops C before A.
    mouse(wxEVT_MOTION, mid(a, -2, 0));
    EXPECT_TRUE(a->dropHighlight);
    EXPECT_EQ(a->dropSide, vnGroupEditorLines::SIDE_LEFT);
    m_needsSave.count = 0;
    mouse(wxEVT_LEFT_UP, mid(a, -2, 0));
    EXPECT_FALSE(m_editor->canvas->draggedItem());
    EXPECT_FALSE(a->dropHighlight);
    // The whole drag, from press to release, is announced as one edit.
    EXPECT_EQ(m_needsSave.count, 1);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    // C was alone on its line. The line stays behind empty, which the final "New Line" records.
    EXPECT_EQ(names(out.items), "C,A,B,New Line");
    EXPECT_FALSE(c->selected && a->selected);
}

TEST_F(GuiGroupEditor, ShiftDragMarksWithTheHalfBlackBoxAndSwaps)
{
    loadAB();
    pumpEvents(50);
    vnGroupEditorEntry* a = item(0, 0);
    vnGroupEditorEntry* c = item(1, 0);
    wxRect ra = m_editor->canvas->itemRect(a);
    // Taken before the drag as the reference for the pixel compared below.
    wxImage before = canvasImage();
    // A point near the right edge at half height, so that it is less likely to fall on the item's
    // text.
    wxPoint probe(ra.GetRight() - 3, ra.y + ra.height / 2);
    mouse(wxEVT_LEFT_DOWN, mid(c));
    mouse(wxEVT_MOTION, mid(c, 1, 0));
    // With Shift the whole of A becomes the target, wherever the pointer is on it, and the release
    // swaps instead of inserting.
    mouse(wxEVT_MOTION, mid(a), false, true);
    EXPECT_EQ(a->dropSide, vnGroupEditorLines::SIDE_ALL);
    EXPECT_TRUE(a->dropHighlight);
    wxImage marked = canvasImage();
    int was = before.GetRed(probe.x, probe.y);
    int now = marked.GetRed(probe.x, probe.y);
    // Half-transparent black halves the red value, 200 becoming about 100; the tolerance of 3
    // covers rounding.
    EXPECT_NEAR(now, was / 2, 3) << was;
    mouse(wxEVT_LEFT_UP, mid(a), false, true);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    // A and C have changed places and the lines keep their lengths, while a plain drop would have
    // moved C alone.
    EXPECT_EQ(names(out.items), "C,B,New Line,A");
}

TEST_F(GuiGroupEditor, TheLowerThirdOfAnItemOnTheLastLineMakesANewLine)
{
    loadAB();
    pumpEvents(50);
    vnGroupEditorEntry* a = item(0, 0);
    vnGroupEditorEntry* c = item(1, 0);
    wxRect rc = m_editor->canvas->itemRect(c);
    // A is dragged onto the bottom of C, on the last line.
    mouse(wxEVT_LEFT_DOWN, mid(a));
    mouse(wxEVT_MOTION, mid(a, 1, 0));
    // One pixel above the bottom edge is well inside the lower third, where the marker points
    // down.
    wxPoint low(rc.x + rc.width / 4, rc.GetBottom() - 1);
    mouse(wxEVT_MOTION, low);
    EXPECT_EQ(c->dropSide, vnGroupEditorLines::SIDE_DOWN);
    mouse(wxEVT_LEFT_UP, low);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    // The drop below the last line makes a third line for A, leaving B alone on the first.
    EXPECT_EQ(names(out.items), "B,New Line,C,New Line,A");
}

TEST_F(GuiGroupEditor, ReleaseInTheWidenedZoneOfALastItemSwaps)
{
    loadAB();
    pumpEvents(50);
    vnGroupEditorEntry* a = item(0, 0);
    vnGroupEditorEntry* c = item(1, 0);
    wxRect rc = m_editor->canvas->itemRect(c);
    mouse(wxEVT_LEFT_DOWN, mid(a));
    mouse(wxEVT_MOTION, mid(a, 1, 0));
    // Right of C, the last item of the last line: outside its rectangle but in its zone.
    wxPoint beside(rc.GetRight() + rc.width / 2, rc.y + rc.height / 2);
    mouse(wxEVT_MOTION, beside);
    // The pointer is outside the rectangle, so nothing is marked, yet the release still finds C as
    // its target.
    EXPECT_FALSE(c->dropHighlight);
    mouse(wxEVT_LEFT_UP, beside);
    LayoutManager::group_info out;
    m_editor->saveInto(out);
    // The zone beside the item acts on the item as a whole: A and C swap instead of A being added
    // after C.
    EXPECT_EQ(names(out.items), "C,B,New Line,A");
}

TEST_F(GuiGroupEditor, NoMarkerOverAHorizontalLineForAnOrdinaryItem)
{
    LayoutManager::group_info group;
    group.items.add(record("A", LayoutManager::ITEM_STAT));
    group.items.add(record("Horizontal Line", LayoutManager::ITEM_SPECIAL));
    group.items.add(record("New Line", LayoutManager::ITEM_SPECIAL));
    group.items.add(record("B", LayoutManager::ITEM_STAT));
    m_editor->loadFrom(group, false);
    pumpEvents(50);
    vnGroupEditorEntry* a = item(0, 0);
    vnGroupEditorEntry* rule = item(1, 0);
    // Makes sure the pointer really goes to a horizontal line, or the missing marker would prove
    // nothing.
    ASSERT_TRUE(rule->isHorzLine());
    m_needsSave.count = 0;
    mouse(wxEVT_LEFT_DOWN, mid(a));
    mouse(wxEVT_MOTION, mid(a, 1, 0));
    mouse(wxEVT_MOTION, mid(rule));
    EXPECT_FALSE(rule->dropHighlight);
    mouse(wxEVT_LEFT_UP, mid(rule));
    // Nothing was dropped: the lines stand as loaded and no edit was announced.
    EXPECT_EQ(m_needsSave.count, 0);
    // A, the horizontal line and B still have one line each.
    ASSERT_EQ(m_editor->model.lines.size(), 3u);
    // Compared by address: the same entries are in place, not equal ones built anew.
    EXPECT_EQ(item(0, 0), a);
    EXPECT_EQ(item(1, 0), rule);
}

TEST_F(GuiGroupEditor, TheBuiltInProfilesGroupsSurviveALoadAnEditAndASave)
{
    LayoutManager manager;
    const wxString name = "Cash - Editor Round Trip";
    manager.createDefault(name);
    LayoutManager::profile_info* profile = manager.findProfileInfo(name);
    ASSERT_TRUE(profile);
    ASSERT_GT(profile->groups.getCount(), 0);
    // Drops the separators, because the editor writes its own and their number may differ from the
    // stored one.
    auto itemsOnly = [](const Array<LayoutManager::group_item_info>& list) {
        std::vector<LayoutManager::group_item_info> out;
        for (const auto& info : list)
            if (!(info.type == LayoutManager::ITEM_SPECIAL && info.name == "New Line"))
                out.push_back(info);
        return out;
    };
    int checked = 0;
    for (const LayoutManager::group_info& group : profile->groups)
    {
        m_editor->loadFrom(group, false);
        vnGroupEditorEntry* first = nullptr;
        // Looks for an item that has a neighbour, since the move to the right needs one to change
        // places with; horizontal lines stand alone and are passed over.
        for (const auto& line : m_editor->model.lines)
            if (!first && !line.items.empty() && !line.items[0]->isHorzLine() && line.items.size() > 1)
                first = line.items[0].get();
        if (first)
        {
            // Moved right and back: the same items as stored.
            m_editor->moveItemRight(first);
            // Undoes the move before it, so the group goes through two edits and must still match
            // the stored order.
            m_editor->moveItemLeft(first);
        }
        m_editor->saveItems();
        LayoutManager::group_info out;
        m_editor->saveInto(out);
        EXPECT_EQ(out.name, group.name);
        EXPECT_EQ(out.showType, group.showType);
        EXPECT_EQ(out.popupGroup, group.popupGroup);
        auto before = itemsOnly(group.items);
        auto after = itemsOnly(out.items);
        // Fatal on a mismatch, because the loop below indexes both lists by the length of the
        // first.
        ASSERT_EQ(after.size(), before.size()) << group.name;
        for (size_t i = 0; i < before.size(); ++i)
        {
            EXPECT_EQ(after[i].name, before[i].name);
            EXPECT_EQ(after[i].type, before[i].type);
            EXPECT_EQ(after[i].decimals, before[i].decimals);
            EXPECT_EQ(after[i].colorFore, before[i].colorFore);
            EXPECT_EQ(after[i].prefix, before[i].prefix);
            EXPECT_EQ(after[i].percent, before[i].percent);
            EXPECT_EQ(after[i].font.pointSize, before[i].font.pointSize);
            EXPECT_EQ(after[i].font.faceName, before[i].font.faceName);
            EXPECT_EQ(after[i].condFormat.getCount(), before[i].condFormat.getCount());
            // The column span is compared for the other items only and left open for a horizontal
            // line.
            if (before[i].name != "Horizontal Line")
            {
                EXPECT_EQ(after[i].gridSpan, before[i].gridSpan);
            }
        }
        // Saved again, the editor's form loads back into the same lines.
        Array<LayoutManager::group_item_info> again = m_editor->model.save();
        vnGroupEditorLines reload;
        // A bare model is given one line before loading, which puts it in the state of a new
        // editor.
        reload.addLine();
        reload.load(out.items);
        EXPECT_EQ(reload.save().getCount(), again.getCount()) << group.name;
        ++checked;
    }
    // Makes sure that no group was skipped.
    EXPECT_EQ(checked, profile->groups.getCount());
}

TEST_F(GuiGroupEditor, AddStatisticAddsEveryStatisticPickedWhileTheChooserStaysOpen)
{
    // One way of closing the chooser after A and B were already delivered from it.
    struct Case
    {
        int end;
        wxString last; // what the chooser still answers once it ended
        const char* expected;
    };
    const Case cases[] = {
        // B still selected when OK was pressed: nothing more.
        {wxID_OK, "", "A,B"},
        // C chosen after B with a single click, then OK.
        {wxID_OK, "C", "A,B,C"},
        // Cancel keeps what was delivered.
        {wxID_CANCEL, "C", "A,B"},
    };
    for (const Case& c : cases)
    {
        // Empties the group, so that a case does not begin with the items of the one before.
        m_editor->makeNewGroup("G");
        wxString section;
        // Replaces the chooser's modal loop. The function plays the user, delivering A and B while
        // the dialog is open and then returning the button that ends it; the earlier runner comes
        // back so that it can be restored.
        auto previous = wdHudStatSelector::setRunner([&](wdHudStatSelector& dialog) {
            section = dialog.m_statList->getSection();
            dialog.statSelected(dialog.m_statList, section, "A");
            dialog.statSelected(dialog.m_statList, section, "B");
            dialog.m_stat = c.last;
            return c.end;
        });
        std::unique_ptr<wxMenu>(m_editor->makeAddMenu(m_editor->model.lines[0].id));
        m_needsSave.count = 0;
        wxCommandEvent add(wxEVT_MENU, vnGroupEditor::ID_ADD_STAT);
        m_editor->ProcessWindowEvent(add);
        // Restored before the checks: the function refers to local variables of this test, and a
        // fatal check could leave the test early.
        wdHudStatSelector::setRunner(previous);
        EXPECT_EQ(section, "Cash Player");
        LayoutManager::group_info out;
        m_editor->saveInto(out);
        EXPECT_EQ(names(out.items), c.expected) << c.expected;
        // One command is one edit, however many statistics were picked.
        EXPECT_EQ(m_needsSave.count, 1);
        ASSERT_EQ(m_editor->getSelection().size(), 1u);
        // The item added last is the one left selected.
        EXPECT_EQ(m_editor->getSelection()[0]->getRecord().name, wxString(c.expected).AfterLast(','));
    }
}

TEST_F(GuiGroupEditor, TheItemListShowsTheGroupsOrderAndSelectsInTheEditor)
{
    auto* itemList = new vnGroupEditorList(m_frame, wxID_ANY);
    m_frame->GetSizer()->Add(itemList, 1, wxEXPAND);
    m_frame->Layout();
    // Attached before loading, so that the load fills the rows.
    m_editor->setList(itemList);
    LayoutManager::group_info group;
    for (const char* name : {"A", "B", "C", "New Line", "D", "New Line", "E", "F"})
        group.items.add(record(name, wxString(name) == "New Line" ? LayoutManager::ITEM_SPECIAL
                                                                   : LayoutManager::ITEM_STAT));
    m_editor->loadFrom(group, false);
    vnReportCtrl* grid = itemList->grid;
    // Eight records give six rows, because the two separators have none.
    ASSERT_EQ(grid->getRowCount(), 6);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(grid->getSortData(p, 0), wxString::Format("%d", p));
    // Rows number the items across the lines: D is the first item of the second line and has row
    // 3.
    EXPECT_EQ(grid->getData(3, 1), "Stat: D");
    EXPECT_EQ(grid->getData(4, 1), "Stat: E");
    // Loading selected A: its row is the active one.
    ASSERT_EQ(grid->getActiveRows().getCount(), 1);
    EXPECT_EQ(grid->getRowID(grid->getActiveRows()[0]), 0);

    // Two rows with the multiple-selection gesture select both items.
    grid->setActiveRowID(1, false, false);
    // The last argument adds the row to the active ones; without it, as in the call before, the
    // row replaces them.
    grid->setActiveRowID(4, false, true);
    ASSERT_EQ(m_editor->getSelection().size(), 2u);
    EXPECT_EQ(m_editor->getSelection()[0]->getRecord().name, "B");
    EXPECT_EQ(m_editor->getSelection()[1]->getRecord().name, "E");
    // One of them alone afterwards leaves only that one.
    grid->setActiveRowID(4, false, false);
    ASSERT_EQ(m_editor->getSelection().size(), 1u);
    EXPECT_EQ(m_editor->getSelection()[0]->getRecord().name, "E");

    // Three rows, one deselected: the two others are selected again in the editor.
    grid->setActiveRowID(0, false, true);
    // E is still selected from before, so rows 0 and 2 make three.
    grid->setActiveRowID(2, false, true);
    ASSERT_EQ(m_editor->getSelection().size(), 3u);
    // On a row already active the same gesture takes it out again.
    grid->setActiveRowID(0, false, true);
    ASSERT_EQ(m_editor->getSelection().size(), 2u);

    // A selection on the canvas shows in the list.
    m_editor->itemSelected(item(1, 0), true, false);
    // The selected item was D, the first of the second line, and the list follows with row 3
    // alone.
    ASSERT_EQ(grid->getActiveRows().getCount(), 1);
    EXPECT_EQ(grid->getRowID(grid->getActiveRows()[0]), 3);

    // An added item adds a row; the group's order survives beyond ten items.
    for (int i = 0; i < 8; ++i)
    {
        // New items go to the current line, so each one is added to the end of the first line, in
        // the middle of the group's order.
        m_editor->model.currentLine = m_editor->model.lines[0].id;
        m_editor->itemAddStat(wxString::Format("X%d", i));
    }
    ASSERT_EQ(grid->getRowCount(), 14);
    // Sorted as text, "10" would come before "2"; with fourteen rows the order holds only if the
    // column sorts by number.
    grid->sort(0, true, false);
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(grid->getRowID(row), row);
}

TEST_F(GuiGroupEditor, TheEditorAndItsItemListMayGoInEitherOrder)
{
    auto* first = new vnGroupEditorList(m_frame, wxID_ANY);
    m_editor->setList(first);
    loadAB();
    delete first;
    // The list takes itself out of the editor when it is deleted, so the edit that follows has no
    // list to update.
    EXPECT_EQ(m_editor->list, nullptr);
    // Saving after the list went reaches no freed list.
    m_editor->moveItemRight(item(0, 0));

    auto* second = new vnGroupEditorList(m_frame, wxID_ANY);
    m_editor->setList(second);
    // Dropped by hand because the editor goes before the frame is closed.
    m_slots.disconnectAll();
    delete m_editor;
    m_editor = nullptr;
    // The list's rows stay; selecting one reaches no freed editor.
    second->grid->setActiveRow(0, false);
    // Called with the editor gone, so the list must have let go of it and has to manage without a
    // group.
    second->groupChanged();
    delete second;
}
