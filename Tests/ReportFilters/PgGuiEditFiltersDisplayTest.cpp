// The filter editor's "Display Settings" page: the layout tree of a section, the details box
// of a group, its filter list buttons, moving and removing groups, and what reaches the
// filter manager.
#include <deque>

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include "Core/CoreHooks.h"
#include "Filters/FilterManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/Filters/wdEditFilters.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
using Node = FilterManager::st_filter_display;

// Builds one level of a layout. The braces nest, so inner groups are finished before the group
// that takes them; leaving out the last two arguments gives a group with no filters and no
// subgroups.
Node node(const wxString& name, int kind, int columns, std::initializer_list<const char*> filters = {},
          std::initializer_list<Node> groups = {})
{
    Node out;
    out.name = name;
    out.kind = kind;
    out.columns = columns;
    for (const char* filter : filters)
        out.filters.add(filter);
    for (const Node& group : groups)
        out.groups.add(group);
    return out;
}

// "name(kind,columns)[filters]{groups}" for comparing whole layouts.
std::string describe(const Node& n)
{
    std::string out = utf8(n.name) + "(" + std::to_string(n.kind) + "," + std::to_string(n.columns) + ")[";
    for (int i = 0; i < n.filters.getCount(); ++i)
        out += (i ? "," : "") + utf8(n.filters[i]);
    out += "]";
    if (n.groups.getCount() > 0)
    {
        out += "{";
        for (int i = 0; i < n.groups.getCount(); ++i)
            out += (i ? " " : "") + describe(n.groups[i]);
        out += "}";
    }
    return out;
}

// Runs the editor without a modal loop: events are handed to its handlers directly, questions are
// answered from a queue and the bell is counted. A test normally calls show() to load a layout,
// then select(), press() or drag(), and compares three views of the result: texts() for the tree,
// readItem() for the data held by a tree item, stored() for what the filter manager has.
class PgGuiEditFiltersDisplay : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // A base that skipped or failed leaves dialog, tree and m_alive null; googletest still
        // calls TearDown() then, which is why that method tests what it releases.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Stands in for the message boxes. Each question uses up one queued answer; with the queue
        // empty the reply is wxOK, which equals none of wxYES, wxNO and wxCANCEL. Assigning a new
        // queue also drops answers left over from an earlier step.
        CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            asked.push_back(utf8(request.caption) + ": " + utf8(request.message));
            if (answers.empty())
                return wxOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        m_previousBell = wdEditFilters::bell();
        wdEditFilters::bell() = [this] { ++rings; };
        FilterManager* manager = FilterManager::inst();
        // Added before the dialog is made, so that its lists can hold them, and in reverse order
        // of name, so that a sorted list is the dialog's work and not the order of insertion.
        manager->addFilter("Cash", "zeta_filter", "", "cash_hand_player_statistics.flg_vpip", 0, "", false);
        manager->addFilter("Cash", "alpha_filter", "", "cash_hand_player_statistics.flg_pfr", 0, "", false);
        dialog = new wdEditFilters(frame);
        // The weak reference turns null when the window is deleted, whoever closes it, so
        // TearDown() can tell a live dialog from the plain pointer, which would dangle.
        m_alive = dialog;
        dialog->Show();
        dialog->getPages()->selectPageByTitle("Display Settings", false);
        GuiFixture::pumpEvents(30);
        // The tree belongs to the dialog and must not be used after the dialog is gone.
        tree = dialog->getTree();
    }
    void TearDown() override
    {
        if (m_alive)
            m_alive->Destroy();
        // Destroy() on a top-level window only queues the deletion; the events pumped here let it
        // happen while the fixture and the parent frame still exist.
        GuiFixture::pumpEvents(20);
        // Empty when SetUp() returned early; the bell was not replaced in that case. Otherwise the
        // lambda holding this fixture must go before the fixture does.
        if (m_previousBell)
            wdEditFilters::bell() = m_previousBell;
        ReportsFixture::TearDown();
    }
    // Delivers the click synchronously, so asked, rings and the tree are up to date on return. The
    // event goes to the dialog itself and needs no mouse or focus.
    void press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(event);
        GuiFixture::pumpEvents(5);
    }
    // Stores the layout and shows it as the page does for a chosen section.
    void show(const wxString& section, const Node& layout)
    {
        FilterManager::inst()->setFilterDisplay(section, layout);
        dialog->getDisplaySection()->SetStringSelection(section);
        // SetStringSelection() sends no event, so the choice event is sent by hand. This also
        // reloads a section that was already the chosen one, as with "Cash" at the start.
        wxCommandEvent event(wxEVT_CHOICE, wdEditFilters::ID_DISP_SECTION);
        dialog->GetEventHandler()->ProcessEvent(event);
        GuiFixture::pumpEvents(5);
    }
    // The first item below the anchor, which is the top group of the layout. Both can read "Root":
    // the anchor is the control's own root item, and a layout without a name, such as kLayout,
    // shows its top group under that text as well.
    wxTreeItemId top()
    {
        wxTreeItemIdValue cookie;
        return tree->GetFirstChild(tree->GetRootItem(), cookie);
    }
    // Depth first, parents before children, first match wins; an invalid id means not found. The
    // search starts below the given item, so the anchor itself is never returned. Tests look an
    // item up again after each step, because a moved group may have a new id.
    wxTreeItemId find(const wxString& name, wxTreeItemId from = wxTreeItemId())
    {
        if (!from.IsOk())
            from = tree->GetRootItem();
        // Each level of the recursion needs its own cookie, since it holds the position among that
        // parent's children.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
             child = tree->GetNextChild(from, cookie))
        {
            if (tree->GetItemText(child) == name)
                return child;
            const wxTreeItemId inner = find(name, child);
            if (inner.IsOk())
                return inner;
        }
        return wxTreeItemId();
    }
    // The shown tree below the anchor, as item texts.
    std::string texts(wxTreeItemId from = wxTreeItemId())
    {
        if (!from.IsOk())
            from = tree->GetRootItem();
        std::string out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
             child = tree->GetNextChild(from, cookie))
        {
            out += (out.empty() ? "" : " ") + utf8(tree->GetItemText(child));
            // Only direct children are counted; the recursion handles the deeper ones. Siblings
            // are parted by a blank, giving "Root{Group A{Inner} Group B}" for kLayout.
            if (tree->GetChildrenCount(child, false) > 0)
                out += "{" + texts(child) + "}";
        }
        return out;
    }
    // The control sends its selection events from inside SelectItem(), so a question about the
    // group being left is asked and answered before this returns. After wxCANCEL the old item is
    // still selected.
    void select(const wxTreeItemId& item)
    {
        tree->SelectItem(item);
        GuiFixture::pumpEvents(5);
    }
    // Reads the list as shown, which may be ahead of the group's own data until the edit is
    // applied; readItem() gives the latter.
    std::vector<std::string> groupRows()
    {
        std::vector<std::string> out;
        vnReportCtrl* list = dialog->getGroupFilters();
        for (int row = 0; row < list->getRowCount(); ++row)
            out.push_back(utf8(list->getDataIndex(row, 0)));
        return out;
    }
    std::string stored(const wxString& section)
    {
        Node sentinel = node("<none>", 0, 0);
        FilterManager::inst()->getFilterDisplay(section, sentinel);
        return describe(sentinel);
    }
    // The end event names only the drop target, so the dialog has to take the dragged item from
    // the begin event; the two must come in this order. An invalid target stands for a drop beside
    // all items.
    void drag(const wxTreeItemId& from, const wxTreeItemId& onto)
    {
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, from);
        tree->GetEventHandler()->ProcessEvent(begin);
        wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, onto);
        tree->GetEventHandler()->ProcessEvent(end);
        GuiFixture::pumpEvents(5);
    }

    // Owned by wxWidgets, not by the fixture; m_alive tells whether it still exists.
    wdEditFilters* dialog = nullptr;
    wxTreeCtrl* tree = nullptr;
    std::deque<int> answers;
    // Every box shown so far as "caption: message". Tests clear it before a step to count that
    // step's questions alone.
    std::vector<std::string> asked;
    // Counts up over the whole test unless the test sets it back to 0.
    int rings = 0;

private:
    std::function<void()> m_previousBell;
    wxWeakRef<wdEditFilters> m_alive;
};

// Covers the cases the tests need: a group with filters and a subgroup, and one whose kind, 5, has
// no entry in the type box. The top group has no name, so it is shown and later stored as "Root".
const Node kLayout = node("", 0, 0, {},
                          {node("Group A", 1, 2, {"alpha_filter", "zeta_filter"}, {node("Inner", 2, 1)}),
                           node("Group B", 5, 3)});

TEST_F(PgGuiEditFiltersDisplay, ASectionWithoutLayoutShowsRootAndStoresOnlyAfterAChange)
{
    EXPECT_EQ(dialog->getDisplaySection()->GetStringSelection(), "Cash");
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Root");
    EXPECT_EQ(texts(), "Root");
    EXPECT_EQ(tree->GetSelection(), tree->GetRootItem());
    EXPECT_FALSE(dialog->layoutChanged());
    EXPECT_EQ(dialog->getGroupType()->GetSelection(), wxNOT_FOUND);
    // The available filters are the section's, sorted by name.
    vnReportCtrl* available = dialog->getAvailableFilters();
    ASSERT_GE(available->getRowCount(), 2);
    EXPECT_LT(available->getSortData(available->getRowID(0), 0).CmpNoCase(available->getSortData(
                  available->getRowID(available->getRowCount() - 1), 0)),
              0);

    // Nothing changed: saving stores nothing, though the empty box differs from the anchor;
    // closing asks nothing.
    answers = {wxNO};
    EXPECT_TRUE(dialog->saveDisplay());
    EXPECT_EQ(asked.size(), 1u);
    asked.clear();
    EXPECT_TRUE(dialog->checkSaveDisplay());
    EXPECT_EQ(stored("Cash"), "<none>(0,0)[]");
    EXPECT_TRUE(asked.empty());

    // The first pick is checked against the anchor, which the empty box does not show.
    answers = {wxNO};
    select(top());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Save Changes?: Save changes to this group item?");
    EXPECT_EQ(dialog->getGroupName()->GetValue(), "Root");
    EXPECT_EQ(dialog->getGroupColumns()->GetValue(), "0");
    EXPECT_EQ(dialog->getGroupType()->GetSelection(), 0);

    // The top group is selected now, so the new group becomes its child. With the anchor selected
    // it would land beside the top group instead.
    press(wdEditFilters::ID_NEW_GRP);
    EXPECT_TRUE(dialog->layoutChanged());
    EXPECT_EQ(texts(), "Root{New Group}");
    EXPECT_EQ(dialog->getGroupName()->GetValue(), "New Group");
    press(wdEditFilters::ID_SAV_GRP);
    EXPECT_FALSE(dialog->layoutChanged());
    // A new group starts with kind 0 and one column.
    EXPECT_EQ(stored("Cash"), "Root(0,0)[]{New Group(0,1)[]}");
}

TEST_F(PgGuiEditFiltersDisplay, DetailsAreReadAppliedAndStoredWithTheTree)
{
    show("Cash", kLayout);
    EXPECT_EQ(texts(), "Root{Group A{Inner} Group B}");
    // Leaving the anchor for the first group asks once, because the empty box differs from it.
    // Tests that begin with a pick queue this answer first.
    answers = {wxNO};
    select(find("Group A"));
    EXPECT_EQ(dialog->getGroupType()->GetSelection(), 1);
    EXPECT_EQ(dialog->getGroupColumns()->GetValue(), "2");
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"alpha_filter", "zeta_filter"}));
    EXPECT_FALSE(dialog->groupListChanged());

    struct Case
    {
        const char* text;
        int columns;
    };
    // Shows how the columns text becomes a number: a sign is kept, a fraction is cut off (3.7
    // gives 3), a thousands comma is skipped, and text without a number gives 0. The last case
    // leaves Group A at 0 columns, which the stored layout below repeats.
    for (const Case& c : {Case{"-4", -4}, Case{"3.7", 3}, Case{"1,000", 1000}, Case{"abc", 0}, Case{"", 0}})
    {
        dialog->getGroupColumns()->SetValue(c.text);
        // This button writes the box into the tree item and marks the layout; nothing reaches the
        // filter manager until ID_SAV_GRP is pressed.
        press(wdEditFilters::ID_SAV_GRP_EDIT);
        EXPECT_EQ(dialog->readItem(find("Group A")).columns, c.columns) << c.text;
    }
    EXPECT_TRUE(dialog->layoutChanged());

    // A type without an entry leaves the box as it was; applying no type stores -1.
    asked.clear();
    select(find("Group B"));
    EXPECT_TRUE(asked.empty());
    // Group B has kind 5, so the 1 seen here is still Group A's type.
    EXPECT_EQ(dialog->getGroupType()->GetSelection(), 1);
    dialog->getGroupType()->SetSelection(wxNOT_FOUND);
    dialog->getGroupName()->SetValue("Renamed");
    press(wdEditFilters::ID_SAV_GRP_EDIT);
    EXPECT_EQ(tree->GetItemText(find("Renamed")), "Renamed");
    // Moves the box off 1, so that the 1 expected below can only come from passing through Group A
    // and not from an earlier state.
    dialog->getGroupType()->SetSelection(2);
    answers = {wxNO};
    select(find("Group A"));
    select(find("Renamed"));
    EXPECT_EQ(dialog->getGroupType()->GetSelection(), 1);

    answers = {wxNO};
    press(wdEditFilters::ID_SAV_GRP);
    // The No keeps the box's leftover type out of the item, so the stored kind is the -1 applied
    // before.
    EXPECT_EQ(stored("Cash"),
              "Root(0,0)[]{Group A(1,0)[alpha_filter,zeta_filter]{Inner(2,1)[]} Renamed(-1,3)[]}");
    // Another section is shown without a question and keeps its own layout.
    asked.clear();
    show("Tournament", node("T", 2, 4));
    EXPECT_EQ(texts(), "T");
    EXPECT_TRUE(asked.empty());
}

TEST_F(PgGuiEditFiltersDisplay, FilterListButtonsRingAtTheEndsAndMarkTheGroup)
{
    show("Cash", kLayout);
    answers = {wxNO};
    select(find("Inner"));
    vnReportCtrl* available = dialog->getAvailableFilters();
    vnReportCtrl* group = dialog->getGroupFilters();

    // Nothing active: every button rings and changes nothing.
    for (int id : {wdEditFilters::ID_FILTER_ADD, wdEditFilters::ID_FILTER_REM, wdEditFilters::ID_FILTER_UP,
                   wdEditFilters::ID_FILTER_DN})
        press(id);
    // One ring for each of the four buttons: neither list has an active row, and Inner has no
    // filters.
    EXPECT_EQ(rings, 4);
    EXPECT_FALSE(dialog->groupListChanged());

    // The row is searched for, as the section may list other filters too. The -1 is stopped by the
    // assertion before it is used as a row.
    const int alpha = [&] {
        for (int row = 0; row < available->getRowCount(); ++row)
            if (available->getDataIndex(row, 0) == "alpha_filter")
                return row;
        return -1;
    }();
    ASSERT_GE(alpha, 0);
    available->setActiveRow(alpha, false);
    press(wdEditFilters::ID_FILTER_ADD);
    // The same filter may be in a group twice. The added row becomes the active one, so the active
    // row is 1 after the second press.
    press(wdEditFilters::ID_FILTER_ADD);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"alpha_filter", "alpha_filter"}));
    EXPECT_EQ(group->getActiveRow(), 1);
    EXPECT_TRUE(dialog->groupListChanged());
    available->setActiveRow(alpha + 1 < available->getRowCount() ? alpha + 1 : alpha - 1, false);
    const std::string other = utf8(available->getDataIndex(available->getActiveRow(), 0));
    press(wdEditFilters::ID_FILTER_ADD);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"alpha_filter", "alpha_filter", other}));

    rings = 0;
    // The third filter is active in the last row, 2, so Down can only ring. The Up presses then
    // carry it to rows 1 and 0 and the third one rings; Down brings it back to 1, where Remove
    // takes it out and leaves no row active.
    press(wdEditFilters::ID_FILTER_DN);
    EXPECT_EQ(rings, 1);
    press(wdEditFilters::ID_FILTER_UP);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"alpha_filter", other, "alpha_filter"}));
    EXPECT_EQ(group->getActiveRow(), 1);
    press(wdEditFilters::ID_FILTER_UP);
    EXPECT_EQ(group->getActiveRow(), 0);
    press(wdEditFilters::ID_FILTER_UP);
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{other, "alpha_filter", "alpha_filter"}));
    press(wdEditFilters::ID_FILTER_DN);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"alpha_filter", other, "alpha_filter"}));
    press(wdEditFilters::ID_FILTER_REM);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"alpha_filter", "alpha_filter"}));
    EXPECT_EQ(group->getActiveRow(), -1);

    // The list only: the group's data waits for Save, and leaving asks; Cancel stays.
    EXPECT_EQ(dialog->readItem(find("Inner")).filters.getCount(), 0);
    asked.clear();
    answers = {wxCANCEL};
    // Cancel refuses the change of selection, so Inner stays selected and its edited list stays on
    // screen for the Yes that follows.
    select(find("Group B"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Save Changes?: Save changes to this group item?");
    EXPECT_EQ(tree->GetSelection(), find("Inner"));
    answers = {wxYES};
    select(find("Group B"));
    EXPECT_EQ(tree->GetSelection(), find("Group B"));
    EXPECT_EQ(describe(dialog->readItem(find("Inner"))), "Inner(2,1)[alpha_filter,alpha_filter]");

    // Adding and removing again still counts as a change until applied.
    available->setActiveRow(alpha, false);
    press(wdEditFilters::ID_FILTER_ADD);
    press(wdEditFilters::ID_FILTER_REM);
    asked.clear();
    answers = {wxNO};
    select(find("Group A"));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PgGuiEditFiltersDisplay, DraggingMovesAGroupWithItsSubtreeUnlessItWouldEnterItself)
{
    show("Cash", kLayout);
    answers = {wxNO};
    select(find("Group B"));

    // Four drops that must do nothing: onto itself, beside all items, into its own subtree, and
    // onto the anchor, which is no part of the layout.
    drag(find("Group A"), find("Group A"));
    drag(find("Group A"), wxTreeItemId());
    drag(find("Group A"), find("Inner"));
    drag(find("Group A"), tree->GetRootItem());
    EXPECT_EQ(texts(), "Root{Group A{Inner} Group B}");
    EXPECT_FALSE(dialog->layoutChanged());

    // The dropped group becomes a child of the target with its subtree, and is selected, so the
    // box shows it.
    drag(find("Group A"), find("Group B"));
    EXPECT_EQ(texts(), "Root{Group B{Group A{Inner}}}");
    EXPECT_TRUE(tree->IsExpanded(find("Group A")));
    EXPECT_EQ(tree->GetSelection(), find("Group A"));
    EXPECT_EQ(dialog->getGroupName()->GetValue(), "Group A");
    EXPECT_TRUE(dialog->layoutChanged());

    // The selection went with a dragged subtree: nothing is asked about it.
    dialog->getGroupName()->SetValue("unapplied");
    asked.clear();
    // Dropping onto the top group appends at the end, so Group A now comes after Group B. The
    // typed name is lost, as the stored layout below shows.
    drag(find("Group A"), top());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(texts(), "Root{Group B Group A{Inner}}");
    press(wdEditFilters::ID_SAV_GRP);
    EXPECT_EQ(stored("Cash"),
              "Root(0,0)[]{Group B(5,3)[] Group A(1,2)[alpha_filter,zeta_filter]{Inner(2,1)[]}}");
}

TEST_F(PgGuiEditFiltersDisplay, RemovingConfirmsAndKeepsTheAnchorAndTheTopGroup)
{
    show("Cash", kLayout);
    // Right after the tree is built the anchor is selected: it stays, as does the top group.
    press(wdEditFilters::ID_REM_GRP);
    EXPECT_EQ(rings, 1);
    answers = {wxNO};
    select(top());
    press(wdEditFilters::ID_REM_GRP);
    EXPECT_EQ(rings, 2);
    EXPECT_EQ(texts(), "Root{Group A{Inner} Group B}");

    select(find("Group A"));
    dialog->getGroupName()->SetValue("unapplied");
    asked.clear();
    answers = {wxNO};
    press(wdEditFilters::ID_REM_GRP);
    ASSERT_EQ(asked.size(), 1u);
    // The question names the group by its applied name, not by the text typed into the box, and no
    // group check comes before it.
    EXPECT_EQ(asked[0], "Confirm Removal: Are you certain you want to remove the group 'Group A'?");
    EXPECT_EQ(texts(), "Root{Group A{Inner} Group B}");
    EXPECT_FALSE(dialog->layoutChanged());

    asked.clear();
    answers = {wxYES};
    press(wdEditFilters::ID_REM_GRP);
    // Only the confirmation is asked: the edits in the box vanish with the group. Inner goes too,
    // and the parent is selected next.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(texts(), "Root{Group B}");
    EXPECT_EQ(tree->GetSelection(), top());
    EXPECT_EQ(dialog->getGroupName()->GetValue(), "Root");
    EXPECT_TRUE(dialog->layoutChanged());
    EXPECT_TRUE(dialog->saveDisplay());
    EXPECT_EQ(stored("Cash"), "Root(0,0)[]{Group B(5,3)[]}");
}

TEST_F(PgGuiEditFiltersDisplay, NewGroupsAndTheCloseCheckAskAndCancelStops)
{
    // With the anchor selected a new group lands beside the top group and is not stored.
    answers = {wxNO, wxNO};
    press(wdEditFilters::ID_NEW_GRP);
    // A single press uses both queued answers.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(texts(), "Root New Group");
    EXPECT_TRUE(dialog->layoutChanged());
    EXPECT_TRUE(dialog->saveDisplay());
    // Only the first item below the anchor is stored with its subtree, so a group beside it does
    // not reach the manager.
    EXPECT_EQ(stored("Cash"), "Root(0,0)[]");

    // Cancel in the group check stops a new group and saving.
    select(top());
    dialog->getGroupName()->SetValue("Changed");
    asked.clear();
    answers = {wxCANCEL};
    press(wdEditFilters::ID_NEW_GRP);
    EXPECT_EQ(texts(), "Root New Group");
    answers = {wxCANCEL};
    // Cancel in the group check ends the save before anything is stored, and the result tells the
    // caller to stop.
    EXPECT_FALSE(dialog->saveDisplay());
    EXPECT_EQ(asked.size(), 2u);

    // Nothing marked: closing drops the unapplied box without a question.
    wxString message;
    wxString caption;
    asked.clear();
    EXPECT_TRUE(dialog->canClose(message, caption));
    EXPECT_TRUE(asked.empty());

    // Marked: the group check, then the section; Cancel keeps the dialog and OK stays open.
    press(wdEditFilters::ID_SAV_GRP_EDIT);
    EXPECT_TRUE(dialog->layoutChanged());
    asked.clear();
    answers = {wxCANCEL};
    EXPECT_FALSE(dialog->canClose(message, caption));
    EXPECT_EQ(asked, (std::vector<std::string>{"Save Changes?: Save changes to this section?"}));
    EXPECT_EQ(dialog->getPages()->getActivePageTitle(), "Display Settings");
    answers = {wxCANCEL};
    press(wxID_OK);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(stored("Cash"), "Root(0,0)[]");
    // No allows the close but keeps the change mark, which is why the next call asks again and its
    // Yes can still store the layout.
    answers = {wxNO};
    EXPECT_TRUE(dialog->canClose(message, caption));
    EXPECT_EQ(stored("Cash"), "Root(0,0)[]");
    answers = {wxYES};
    EXPECT_TRUE(dialog->canClose(message, caption));
    EXPECT_EQ(stored("Cash"), "Changed(0,0)[]");
    EXPECT_FALSE(dialog->layoutChanged());
}
} // namespace
