// The item list: its buttons ask the owner through the edit and extra signals and only an
// accepted answer reaches the rows; every written row and every removal is reported. And
// the signal check box, whose toggles name the panel.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalCheckBox.h"

namespace
{
Array<wxString> cells(std::initializer_list<const char*> texts)
{
    Array<wxString> row;
    for (const char* text : texts)
        row.add(text);
    return row;
}

// A vector compares with == and prints in failure messages. It is also a copy of its own, which
// matters because Arrays share their storage: a record made here does not change when the source
// array is written later.
std::vector<wxString> plain(const Array<wxString>& row)
{
    return std::vector<wxString>(row.begin(), row.end());
}

using Rows = std::vector<std::vector<wxString>>;

// One call of the edit or extra signal as a slot saw it.
struct EditCall
{
    int row = 0;
    std::vector<wxString> cells;
};

// The owner of a list: records every signal and answers the edit and extra requests
// through `answer` (none: the flag stays false).
class Owner
{
public:
    // The slots keep this object's address, so an Owner must stay where it was built while they
    // are connected.
    explicit Owner(vnListItems* list)
        : m_list(list)
    {
        using Edit = Slot_4_MemFunc<Owner, vnListItems*, int, Array<wxString>&, bool&>;
        using Row = Slot_2_MemFunc<Owner, vnListItems*, int>;
        m_slots.addSlot(list->sigEdit.connect(new Edit(&list->sigEdit, this, &Owner::edit)));
        m_slots.addSlot(list->sigExtra.connect(new Edit(&list->sigExtra, this, &Owner::extra)));
        m_slots.addSlot(list->sigChanged.connect(new Row(&list->sigChanged, this, &Owner::changed)));
        m_slots.addSlot(list->sigDelete.connect(new Row(&list->sigDelete, this, &Owner::deleted)));
    }

    std::vector<EditCall> edits;
    std::vector<EditCall> extras;
    std::vector<int> changes;
    std::vector<int> deletes;
    std::function<bool(Array<wxString>&)> answer;

private:
    void edit(vnListItems* list, int row, Array<wxString>& values, bool& accepted)
    {
        EXPECT_EQ(list, m_list);
        EXPECT_FALSE(accepted) << "the flag starts false";
        // Recorded before the answer runs, because the answer may overwrite the values in place.
        edits.push_back({row, plain(values)});
        if (answer)
            accepted = answer(values);
    }
    void extra(vnListItems* list, int row, Array<wxString>& values, bool& accepted)
    {
        EXPECT_EQ(list, m_list);
        extras.push_back({row, plain(values)});
        if (answer)
            accepted = answer(values);
    }
    void changed(vnListItems* list, int row)
    {
        EXPECT_EQ(list, m_list);
        changes.push_back(row);
    }
    void deleted(vnListItems* list, int row)
    {
        EXPECT_EQ(list, m_list);
        deletes.push_back(row);
    }

    vnListItems* m_list;
    // Declared last and so destroyed first, while the vectors its handlers write to still exist.
    SlotContainer m_slots;
};

// Makes an answer that replaces the whole item and accepts. The texts go into an Array captured by
// value, since the array behind an initializer list does not outlive the call that made it.
std::function<bool(Array<wxString>&)> accept(std::initializer_list<const char*> texts)
{
    Array<wxString> item = cells(texts);
    return [item](Array<wxString>& values) {
        values = item;
        return true;
    };
}
} // namespace

class GuiListItems : public ControlFrameFixture
{
protected:
    GuiListItems()
        : ControlFrameFixture({.title = "list items", .at = {40, 40}, .size = {360, 260}})
    {
    }

    // Columns are named C0, C1 and so on, one for each width. The sizer and the layout give the
    // list a real size at once. SetSizer replaces the panel's sizer, so a test makes one list this
    // way.
    vnListItems* makeList(unsigned flags, std::initializer_list<int> widths, const wxString& extra = wxString())
    {
        auto* list = new vnListItems(m_panel, wxID_ANY, flags, extra);
        Array<wxString> names;
        Array<int> columnWidths;
        int n = 0;
        for (int width : widths)
        {
            names.add(wxString::Format("C%d", n++));
            columnWidths.add(width);
        }
        list->setColumns(names, columnWidths);
        m_panel->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_panel->GetSizer()->Add(list, 1, wxEXPAND);
        m_panel->Layout();
        return list;
    }
    void fill(vnListItems* list, const Rows& rows)
    {
        for (const std::vector<wxString>& row : rows)
        {
            Array<wxString> item;
            for (const wxString& text : row)
                item.add(text);
            // Row -1 appends, and without notification, so an Owner connected earlier would not
            // see the filling.
            list->setItem(-1, item, false);
        }
    }
    // Sends the event straight to the button, from where a command event travels up to its
    // parents. A disabled button is served too. ASSERT leaves only this function, so after a
    // missing button the test itself goes on.
    static void press(vnListItems* list, int id)
    {
        wxWindow* button = list->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static Rows rows(vnListItems* list)
    {
        Rows all;
        for (int i = 0; i < list->getItemCount(); ++i)
            all.push_back(plain(list->getItem(i)));
        return all;
    }
    static bool enabled(vnListItems* list, int id) { return list->FindWindow(id)->IsEnabled(); }
};

TEST_F(GuiListItems, TheFlagsChooseTheArrowsTheExtraButtonAndWhereTheButtonsGo)
{
    struct Case
    {
        unsigned flags;
        bool arrows;
        bool extra;
        bool below;
    };
    // Each bit alone, then all three: 0x1 brings the arrows, 0x10 moves the buttons below the
    // grid, 0x100 adds the extra button, and 0x111 is their sum.
    for (const Case& c : {Case{0, false, false, false}, Case{0x1, true, false, false}, Case{0x10, false, false, true},
                          Case{0x100, false, true, false}, Case{0x111, true, true, true}})
    {
        SCOPED_TRACE(c.flags);
        // The extra label is passed in every case, so that the flag alone decides about the
        // button.
        auto* list = new vnListItems(m_panel, wxID_ANY, c.flags, "&Copy");
        // This list is not in a sizer, so it gets a size and a layout by hand before the
        // rectangles are compared.
        list->SetSize(300, 200);
        list->Layout();
        for (const auto& [id, label] : {std::pair{vnListItems::ID_ADD, "&Add"}, std::pair{vnListItems::ID_EDIT, "&Edit"},
                                        std::pair{vnListItems::ID_DELETE, "&Delete"}})
        {
            auto* button = dynamic_cast<wxButton*>(list->FindWindow(id));
            ASSERT_NE(button, nullptr) << label;
            EXPECT_EQ(button->GetLabel(), label);
            EXPECT_TRUE(button->IsEnabled()) << "all buttons start enabled";
        }
        EXPECT_EQ(dynamic_cast<vnImageButton*>(list->FindWindow(vnListItems::ID_UP)) != nullptr, c.arrows);
        EXPECT_EQ(dynamic_cast<vnImageButton*>(list->FindWindow(vnListItems::ID_DOWN)) != nullptr, c.arrows);
        auto* extra = dynamic_cast<wxButton*>(list->FindWindow(vnListItems::ID_EXTRA));
        EXPECT_EQ(extra != nullptr, c.extra);
        if (extra)
        {
            EXPECT_EQ(extra->GetLabel(), "&Copy");
        }
        const wxRect grid = list->getReport()->GetRect();
        const wxRect add = list->FindWindow(vnListItems::ID_ADD)->GetRect();
        // GetBottom and GetRight name the last pixel inside the rectangle: a grid at y 0 with
        // height 160 ends at 159, so a button at 160 passes.
        if (c.below)
            EXPECT_GE(add.y, grid.GetBottom()) << "a row below the grid";
        else
            EXPECT_GE(add.x, grid.GetRight()) << "a column right of the grid";
        // Removed before the next case so that the panel does not collect lists whose buttons
        // share ids.
        list->Destroy();
    }
}

TEST_F(GuiListItems, ColumnsWhoseWidthEndsInOneStretchAndNoneSorts)
{
    vnListItems* list = makeList(0, {40, 41, 55, 201});
    vnReportCtrl* grid = list->getReport();
    ASSERT_EQ(grid->getColumnCount(), 4);
    // The last decimal digit decides: 41 and 201 stretch, 40 and 55 do not. 55 is odd, so a test
    // of the lowest bit would fail here.
    const bool stretches[] = {false, true, false, true};
    const int widths[] = {40, 41, 55, 201};
    for (int column = 0; column < 4; ++column)
    {
        const vnReportCtrl::column_info info = grid->getColumnInfo(column);
        EXPECT_EQ(info.stretch, stretches[column]) << column;
        // The width is kept as given; the marking digit is not taken off, so 41 stays 41.
        EXPECT_EQ(info.width, widths[column]) << column;
        EXPECT_EQ(info.sortType, vnReportCtrl::SORT_NONE);
        EXPECT_EQ(info.headerAlign, vnReportCtrl::ALIGN_CENTER);
        EXPECT_EQ(info.name, wxString::Format("C%d", column));
    }
}

TEST_F(GuiListItems, AddAsksWithEmptyTextsAndAddsOnlyAnAcceptedItem)
{
    vnListItems* list = makeList(0, {55, 55});
    Owner owner(list);
    press(list, vnListItems::ID_ADD);
    ASSERT_EQ(owner.edits.size(), 1u);
    EXPECT_EQ(owner.edits[0].row, 0) << "the row count";
    // One empty text for each column, so the owner gets an item of the right length to fill.
    EXPECT_EQ(owner.edits[0].cells, (std::vector<wxString>{"", ""}));
    EXPECT_EQ(list->getItemCount(), 0) << "a refused Add adds nothing";
    EXPECT_TRUE(owner.changes.empty());

    owner.answer = accept({"2", "6"});
    press(list, vnListItems::ID_ADD);
    EXPECT_EQ(rows(list), (Rows{{"2", "6"}}));
    EXPECT_EQ(list->getReport()->getActiveRow(), 0);
    EXPECT_EQ(owner.changes, std::vector<int>{0});
    EXPECT_TRUE(enabled(list, vnListItems::ID_EDIT));

    owner.answer = accept({"7", "10"});
    press(list, vnListItems::ID_ADD);
    // The row passed is the index the new item will get: 0 for the empty list, 1 now.
    EXPECT_EQ(owner.edits.back().row, 1);
    EXPECT_EQ(rows(list), (Rows{{"2", "6"}, {"7", "10"}}));
    EXPECT_EQ(list->getReport()->getActiveRow(), 1);
    EXPECT_EQ(owner.changes, (std::vector<int>{0, 1}));
}

TEST_F(GuiListItems, EditAndActivationAskForTheActiveRow)
{
    vnListItems* list = makeList(0, {55, 55});
    fill(list, {{"2", "6"}, {"7", "10"}});
    list->getReport()->setActiveRow(-1);
    Owner owner(list);
    press(list, vnListItems::ID_EDIT);
    EXPECT_TRUE(owner.edits.empty()) << "no active row: Edit only beeps";

    list->getReport()->setActiveRow(1);
    // Changes one entry only; the other arrives filled from the row and is written back unchanged,
    // so {"7", "10"} becomes {"7", "9"}.
    owner.answer = [](Array<wxString>& values) {
        values[1] = "9";
        return true;
    };
    press(list, vnListItems::ID_EDIT);
    ASSERT_EQ(owner.edits.size(), 1u);
    EXPECT_EQ(owner.edits[0].row, 1);
    EXPECT_EQ(owner.edits[0].cells, (std::vector<wxString>{"7", "10"}));
    EXPECT_EQ(rows(list), (Rows{{"2", "6"}, {"7", "9"}}));
    EXPECT_EQ(owner.changes, std::vector<int>{1});

    owner.answer = {};
    // Row 1 was the active one until here, so the request for row 0 shows that it follows the
    // double-clicked row.
    list->getReport()->simMouseDoubleClick(0);
    ASSERT_EQ(owner.edits.size(), 2u);
    EXPECT_EQ(owner.edits[1].row, 0);
    EXPECT_EQ(owner.edits[1].cells, (std::vector<wxString>{"2", "6"}));
    EXPECT_EQ(rows(list), (Rows{{"2", "6"}, {"7", "9"}})) << "refused";
    EXPECT_EQ(owner.changes.size(), 1u);
}

TEST_F(GuiListItems, DeleteRemovesTheActiveRowAndActivatesTheNext)
{
    vnListItems* list = makeList(0, {55, 55});
    fill(list, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    Owner owner(list);
    list->getReport()->setActiveRow(-1);
    press(list, vnListItems::ID_DELETE);
    EXPECT_EQ(list->getItemCount(), 3) << "no active row: nothing";
    EXPECT_TRUE(owner.deletes.empty());

    // Deleting index 1 of a, b, c leaves a, c with index 1 active, which is now c. Deleting that
    // leaves a, and the index falls back to 0. Deleting 0 empties the list. The signal carries the
    // index as it was before the removal, hence 1, 1, 0.
    list->getReport()->setActiveRow(1);
    press(list, vnListItems::ID_DELETE);
    EXPECT_EQ(rows(list), (Rows{{"a", "1"}, {"c", "3"}}));
    EXPECT_EQ(owner.deletes, std::vector<int>{1});
    EXPECT_EQ(list->getReport()->getActiveRow(), 1) << "the row that followed";
    EXPECT_TRUE(owner.changes.empty()) << "the rows written back do not notify";
    EXPECT_TRUE(owner.edits.empty()) << "no confirmation";

    press(list, vnListItems::ID_DELETE);
    EXPECT_EQ(rows(list), (Rows{{"a", "1"}}));
    EXPECT_EQ(list->getReport()->getActiveRow(), 0) << "the new last row";

    press(list, vnListItems::ID_DELETE);
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_EQ(owner.deletes, (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(enabled(list, vnListItems::ID_EDIT));
    EXPECT_FALSE(enabled(list, vnListItems::ID_DELETE));
    EXPECT_TRUE(enabled(list, vnListItems::ID_ADD));
}

TEST_F(GuiListItems, TheArrowsSwapWithTheNeighbourAndNotifyBothRows)
{
    vnListItems* list = makeList(0x1, {55, 55});
    fill(list, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    Owner owner(list);
    list->getReport()->setActiveRow(2);
    press(list, vnListItems::ID_UP);
    EXPECT_EQ(rows(list), (Rows{{"a", "1"}, {"c", "3"}, {"b", "2"}}));
    // The row the item leaves is reported first, then the row it moves to: 2, 1 for Up from row 2,
    // and 1, 2 for Down from row 1. The active row moves along, so a second press moves the same
    // item on.
    EXPECT_EQ(owner.changes, (std::vector<int>{2, 1}));
    EXPECT_EQ(list->getReport()->getActiveRow(), 1);

    press(list, vnListItems::ID_DOWN);
    EXPECT_EQ(rows(list), (Rows{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_EQ(owner.changes, (std::vector<int>{2, 1, 1, 2}));
    EXPECT_EQ(list->getReport()->getActiveRow(), 2);

    owner.changes.clear();
    press(list, vnListItems::ID_DOWN);
    list->getReport()->setActiveRow(0);
    press(list, vnListItems::ID_UP);
    list->getReport()->setActiveRow(-1);
    press(list, vnListItems::ID_UP);
    press(list, vnListItems::ID_DOWN);
    EXPECT_EQ(rows(list), (Rows{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_TRUE(owner.changes.empty()) << "last row down, first row up and no row do nothing";
}

TEST_F(GuiListItems, TheExtraButtonPassesTheActiveRowOrMinusOne)
{
    vnListItems* list = makeList(0x100, {55, 55}, "E&xtra");
    fill(list, {{"a", "1"}});
    Owner owner(list);
    list->getReport()->setActiveRow(-1);
    owner.answer = accept({"x", "9"});
    press(list, vnListItems::ID_EXTRA);
    ASSERT_EQ(owner.extras.size(), 1u);
    // Unlike Add, which passes the row count, a request without an active row passes -1; the item
    // is still one empty text per column.
    EXPECT_EQ(owner.extras[0].row, -1);
    EXPECT_EQ(owner.extras[0].cells, (std::vector<wxString>{"", ""}));
    EXPECT_EQ(rows(list), (Rows{{"a", "1"}, {"x", "9"}})) << "accepted without a row: a new last row";
    EXPECT_EQ(owner.changes, std::vector<int>{1});

    // With an active row the accepted item overwrites that row instead of being appended.
    list->getReport()->setActiveRow(0);
    owner.answer = accept({"y", "8"});
    press(list, vnListItems::ID_EXTRA);
    EXPECT_EQ(owner.extras[1].row, 0);
    EXPECT_EQ(owner.extras[1].cells, (std::vector<wxString>{"a", "1"}));
    EXPECT_EQ(rows(list), (Rows{{"y", "8"}, {"x", "9"}}));
    EXPECT_TRUE(owner.edits.empty());
}

TEST_F(GuiListItems, SetItemWritesAsManyCellsAsBothHaveAndIgnoresRowsOutside)
{
    vnListItems* list = makeList(0, {50, 50, 85});
    fill(list, {{"1", "2", "3"}});
    Owner owner(list);
    // The shorter of the two lengths counts: one entry on three columns writes one cell, and four
    // entries write three.
    list->setItem(0, cells({"9"}), true);
    EXPECT_EQ(rows(list), (Rows{{"9", "2", "3"}})) << "the cells beyond the item keep their texts";
    list->setItem(0, cells({"4", "5", "6", "7"}), false);
    EXPECT_EQ(rows(list), (Rows{{"4", "5", "6"}})) << "extra entries are ignored";
    EXPECT_EQ(owner.changes, std::vector<int>{0}) << "only with notify";

    // Only -1 means append; other negative numbers and indexes past the end are dropped without a
    // signal.
    list->setItem(5, cells({"x"}), true);
    list->setItem(-2, cells({"x"}), true);
    EXPECT_EQ(list->getItemCount(), 1);
    EXPECT_EQ(owner.changes.size(), 1u) << "rows outside the grid: nothing";
    // Reading outside the grid also gives a full-length item of empty texts, not an empty array.
    EXPECT_EQ(plain(list->getItem(7)), (std::vector<wxString>{"", "", ""}));

    // The cells hold the item's text as their sort value; markup on screen would not reach
    // getItem.
    EXPECT_EQ(list->getReport()->getSortDataIndex(0, 1), "5");

    // Arrays share their storage when copied: the list keeps texts, not the caller's array.
    Array<wxString> given = cells({"1", "2", "3"});
    list->setItem(0, given, false);
    given[0] = "changed";
    EXPECT_EQ(plain(list->getItem(0)), (std::vector<wxString>{"1", "2", "3"}));
}

TEST_F(GuiListItems, EnableAndClear)
{
    vnListItems* list = makeList(0x101, {201}, "X");
    list->enable(false);
    for (int id : {vnListItems::ID_ADD, vnListItems::ID_EDIT, vnListItems::ID_DELETE})
        EXPECT_FALSE(enabled(list, id)) << id;
    for (int id : {vnListItems::ID_UP, vnListItems::ID_DOWN, vnListItems::ID_EXTRA})
        EXPECT_TRUE(enabled(list, id)) << "left as they were: " << id;

    // Enabling looks at the row count: Add comes back, but Edit and Delete only when there is a
    // row to act on.
    list->enable(true);
    EXPECT_TRUE(enabled(list, vnListItems::ID_ADD));
    EXPECT_FALSE(enabled(list, vnListItems::ID_EDIT)) << "an empty list";
    EXPECT_FALSE(enabled(list, vnListItems::ID_DELETE));

    fill(list, {{"a"}, {"b"}});
    list->enable(true);
    EXPECT_TRUE(enabled(list, vnListItems::ID_EDIT));
    Owner owner(list);
    // Clearing is silent: unlike Delete it reports no removals, and it leaves no active row.
    list->clear();
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_EQ(list->getReport()->getActiveRow(), -1);
    EXPECT_FALSE(enabled(list, vnListItems::ID_EDIT));
    EXPECT_FALSE(enabled(list, vnListItems::ID_DELETE));
    EXPECT_TRUE(owner.changes.empty() && owner.deletes.empty());
}

// The box ids count down from the process's first panel; each test runs in a process of
// its own.
TEST_F(GuiListItems, CheckBoxesTakeIdsDownFrom32766AndNameTheirPanel)
{
    vnSignalCheckBox* boxes[3];
    for (int i = 0; i < 3; ++i)
        boxes[i] = new vnSignalCheckBox(m_panel, 500 + i, wxString::Format("box %d", i), 0);
    // The panel has the id passed in, 500 to 502, while the box inside takes the next number down:
    // 32766, then 32766 - 1, then 32766 - 2.
    EXPECT_EQ(boxes[0]->getCheckBox()->GetId(), 32766);
    EXPECT_EQ(boxes[1]->getCheckBox()->GetId(), 32765);
    EXPECT_EQ(boxes[2]->getCheckBox()->GetId(), 32764);
    EXPECT_EQ(boxes[1]->getCheckBox()->GetLabel(), "box 1");

    std::vector<int> checked;
    SlotContainer slots;
    struct Receiver
    {
        std::vector<int>* ids;
        void on(int id) { ids->push_back(id); }
    } receiver{&checked};
    // All three boxes report to one receiver, so the result also shows that boxes 0 and 2 stay
    // silent.
    for (vnSignalCheckBox* box : boxes)
        slots.addSlot(box->sigChecked.connect(
            new Slot_1_MemFunc<Receiver, int>(&box->sigChecked, &receiver, &Receiver::on)));

    for (bool state : {true, false})
    {
        // Sets the state without a signal; the report comes from the event sent below. Two passes
        // and two entries show that setChecked adds none.
        boxes[1]->setChecked(state);
        wxCommandEvent event(wxEVT_CHECKBOX, boxes[1]->getCheckBox()->GetId());
        event.SetInt(state);
        event.SetEventObject(boxes[1]->getCheckBox());
        boxes[1]->getCheckBox()->ProcessWindowEvent(event);
    }
    EXPECT_EQ(checked, (std::vector<int>{501, 501})) << "the panel's id whatever the state";

    // Another id reaching the panel is not the box's toggle.
    wxCommandEvent foreign(wxEVT_CHECKBOX, 12345);
    // Called directly, past the event routing, so the handler itself has to compare the id.
    boxes[0]->chkChecked(foreign);
    EXPECT_EQ(checked.size(), 2u);

    wxObject* made = wxCreateDynamicObject("vnSignalCheckBox");
    EXPECT_NE(dynamic_cast<vnSignalCheckBox*>(made), nullptr) << "creatable by class name";
    // Made by its default constructor and never given a parent, so no window owns it and it is
    // deleted here.
    delete made;
}
