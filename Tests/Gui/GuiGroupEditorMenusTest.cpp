// The canvas's right-click menus of one and of several selected items, their commands
// acting on the item they were made for, and the tooltip that shows the label of the item
// under the pointer.
#include <gtest/gtest.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Gui/HudEditor/vnGroupEditor.h"

namespace
{
// Sets just the name and type of an item; the other fields keep whatever the default constructor
// gives them.
LayoutManager::group_item_info record(const wxString& name, LayoutManager::group_item_type_e type)
{
    LayoutManager::group_item_info info;
    info.name = name;
    info.type = type;
    return info;
}

// Joins the names in list order, so one string checks both content and order: the group loaded
// below reads "A,B,New Line,C".
wxString names(const Array<LayoutManager::group_item_info>& list)
{
    wxString out;
    for (const auto& info : list)
        out += (out.empty() ? "" : ",") + info.name;
    return out;
}

// The entries of a menu, a separator as "-".
wxString entries(wxMenu& menu)
{
    wxString out;
    // GetItemLabelText gives the label without mnemonic marks and accelerators, so the expected
    // strings hold the plain words.
    for (wxMenuItem* item : menu.GetMenuItems())
        out += (out.empty() ? "" : "|") + (item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    return out;
}
} // namespace

// Drives the canvas with made-up mouse events and replaces its popup function, so a test needs no
// real pointer and no open menu. A right click runs the canvas's handlers, which call the
// replacement; that records the entries and may send a command back at once. Tests then read the
// result from the model or through saved().
class GuiGroupEditorMenus : public ControlFrameFixture
{
protected:
    GuiGroupEditorMenus()
        : ControlFrameFixture({.title = "group editor menus", .at = {70, 70}, .size = {500, 400}, .panel = false,
                               .receiver = true})
    {
    }
    void addControls() override
    {
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        LayoutManager::group_info group;
        group.name = "G";
        group.items.add(record("A", LayoutManager::ITEM_STAT));
        group.items.add(record("B", LayoutManager::ITEM_STAT));
        group.items.add(record("New Line", LayoutManager::ITEM_SPECIAL));
        group.items.add(record("C", LayoutManager::ITEM_STAT));
        m_editor->loadFrom(group, false);
        // The menus are recorded, and answered with the command the test chose.
        m_editor->canvas->popupMenu = [this](wxMenu& menu, const wxPoint&) {
            m_menus.push_back(entries(menu));
            // Zero means that the menu is only recorded, as if the user had closed it without a
            // choice.
            if (m_command)
            {
                wxCommandEvent event(wxEVT_MENU, m_command);
                event.SetEventObject(&menu);
                // ProcessEvent runs the handler before it returns, so the command acts while the
                // menu still exists and the model has changed by the time rightClick returns.
                m_editor->canvas->GetEventHandler()->ProcessEvent(event);
            }
        };
    }
    // The model keeps ownership of the entry. Look it up again by position after each command,
    // since a move shifts the indexes and a delete may leave an old pointer dangling.
    vnGroupEditorEntry* item(int line, int index) { return m_editor->model.lines[line].items[index].get(); }
    wxPoint centre(vnGroupEditorEntry* entry)
    {
        wxRect r = m_editor->canvas->itemRect(entry);
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    void mouse(wxEventType type, const wxPoint& at, bool ctrl = false)
    {
        wxMouseEvent event(type);
        // Item rectangles are in the canvas's unscrolled coordinates, while a mouse event carries
        // window coordinates, so the scroll offset is applied here.
        event.SetPosition(m_editor->canvas->CalcScrolledPosition(at));
        event.SetControlDown(ctrl);
        event.SetEventObject(m_editor->canvas);
        m_editor->canvas->GetEventHandler()->ProcessEvent(event);
    }
    void rightClick(vnGroupEditorEntry* entry, bool ctrl = false)
    {
        // The menu comes with the release, and only if the press was on the same item, so both
        // events are needed.
        mouse(wxEVT_RIGHT_DOWN, centre(entry), ctrl);
        mouse(wxEVT_RIGHT_UP, centre(entry), ctrl);
    }
    wxString saved()
    {
        LayoutManager::group_info group;
        m_editor->saveInto(group);
        return names(group.items);
    }

    // The frame is the parent window and destroys the editor, so the fixture must not delete it.
    vnGroupEditor* m_editor = nullptr;
    std::vector<wxString> m_menus;
    int m_command = 0;
};

TEST_F(GuiGroupEditorMenus, OneSelectedItemGetsSixEntriesAndSeveralOnlyDelete)
{
    rightClick(item(0, 1));
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_EQ(m_menus[0], "Delete Item|Add Item|-|Move Item Left|Move Item Right|Move Item Up|Move Item Down");
    // The click selected B alone.
    ASSERT_EQ(m_editor->getSelection().size(), 1u);
    EXPECT_EQ(m_editor->getSelection()[0]->getRecord().name, "B");

    // With Ctrl, C joins the selection; deleting removes both.
    m_command = vnGroupEditorScrollWindow::ID_MENU_DELETE;
    rightClick(item(1, 0), true);
    ASSERT_EQ(m_menus.size(), 2u);
    EXPECT_EQ(m_menus[1], "Delete Selected Items");
    // The line break stays although the line after it is now empty.
    EXPECT_EQ(saved(), "A,New Line");
}

TEST_F(GuiGroupEditorMenus, MoveCommandsActOnTheClickedItem)
{
    m_command = vnGroupEditorScrollWindow::ID_MENU_MOVE_RIGHT;
    rightClick(item(0, 0));
    EXPECT_EQ(saved(), "B,A,New Line,C");
    m_command = vnGroupEditorScrollWindow::ID_MENU_MOVE_UP;
    rightClick(item(1, 0));
    // C has joined B and A. The count is 3, not 4, because "New Line" is the break between lines
    // and not an entry in one.
    EXPECT_EQ(m_editor->model.lines[0].items.size(), 3u);
    m_command = vnGroupEditorScrollWindow::ID_MENU_DELETE;
    rightClick(item(0, 0));
    // Of B, A and C, the first is deleted, which leaves two.
    EXPECT_EQ(m_editor->model.itemCount(), 2);
}

TEST_F(GuiGroupEditorMenus, ARightReleaseElsewhereOrOffItemsDoesNothing)
{
    mouse(wxEVT_RIGHT_DOWN, centre(item(0, 0)));
    mouse(wxEVT_RIGHT_UP, centre(item(1, 0)));
    // This point lies clear of the short item boxes.
    mouse(wxEVT_RIGHT_DOWN, wxPoint(480, 300));
    mouse(wxEVT_RIGHT_UP, wxPoint(480, 300));
    EXPECT_TRUE(m_menus.empty());
    // Menu commands with no menu made do nothing.
    wxCommandEvent event(wxEVT_MENU, vnGroupEditorScrollWindow::ID_MENU_DELETE);
    m_editor->canvas->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(saved(), "A,B,New Line,C");
}

TEST_F(GuiGroupEditorMenus, TheTooltipFollowsTheItemUnderThePointer)
{
    mouse(wxEVT_MOTION, centre(item(0, 1)));
    ASSERT_NE(m_editor->canvas->toolTipItem(), nullptr);
    EXPECT_EQ(m_editor->canvas->toolTipItem().get(), item(0, 1));
    EXPECT_EQ(m_editor->canvas->GetToolTipText(), "Stat: B");
    mouse(wxEVT_MOTION, centre(item(1, 0)));
    EXPECT_EQ(m_editor->canvas->GetToolTipText(), "Stat: C");
    mouse(wxEVT_MOTION, wxPoint(480, 300));
    // Leaving the items must clear both the remembered item and the text, or the label of C would
    // stay.
    EXPECT_EQ(m_editor->canvas->toolTipItem(), nullptr);
    EXPECT_EQ(m_editor->canvas->GetToolTipText(), "");
}
