// The editable list of rows: its buttons and double-click ask the edit signal's slots,
// and only an answer that says "changed" reaches the rows.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnReportCtrl.h"

namespace
{
Array<wxString> cells(std::initializer_list<const char*> texts)
{
    Array<wxString> row;
    for (const char* text : texts)
        row.add(text);
    return row;
}

std::vector<wxString> plain(const Array<wxString>& row)
{
    return std::vector<wxString>(row.begin(), row.end());
}

// One call of the edit signal as a slot saw it.
struct EditCall
{
    int row = 0;
    std::vector<wxString> cells;
};

// A slot of the edit signal that records what it is asked and answers through `answer`.
class Editor
{
public:
    explicit Editor(vnListItems* list)
        : m_list(list)
    {
        m_slots.addSlot(list->sigEdit.connect(new Slot_4_MemFunc<Editor, vnListItems*, int, Array<wxString>&, bool&>(
            &list->sigEdit, this, &Editor::edit)));
    }

    std::vector<EditCall> calls;
    // Changes the cells and says whether they changed; none: nothing changes.
    std::function<bool(Array<wxString>&)> answer;

private:
    void edit(vnListItems* list, int row, Array<wxString>& values, bool& changed)
    {
        EXPECT_EQ(list, m_list);
        calls.push_back({row, plain(values)});
        if (answer)
            changed = answer(values);
    }

    vnListItems* m_list;
    SlotContainer m_slots;
};
} // namespace

class GuiListItems : public ControlFrameFixture
{
protected:
    GuiListItems()
        : ControlFrameFixture({.title = "list items", .at = {40, 40}, .size = {320, 260}})
    {
    }
    void addControls() override
    {
        m_list = new vnListItems(m_panel, wxID_ANY, 0, wxString());
        Array<wxString> titles = cells({"Min", "Max"});
        Array<int> widths;
        widths.add(55);
        widths.add(55);
        m_list->setColumns(titles, widths);
        m_list->setItem(-1, cells({"2", "6"}), false);
        m_list->setItem(-1, cells({"7", "10"}), false);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_list, 1, wxEXPAND);
        m_panel->SetSizer(sizer);
    }

    void press(int id)
    {
        ASSERT_NE(m_list->FindWindow(id), nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(m_list->FindWindow(id));
        m_list->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    }
    std::vector<std::vector<wxString>> rows()
    {
        std::vector<std::vector<wxString>> all;
        for (int i = 0; i < m_list->getItemCount(); ++i)
            all.push_back(plain(m_list->getItem(i)));
        return all;
    }
    // What the grid shows, row by row.
    std::vector<std::vector<wxString>> shown()
    {
        vnReportCtrl* grid = m_list->getReport();
        std::vector<std::vector<wxString>> all;
        for (int i = 0; i < grid->getRowCount(); ++i)
            all.push_back({grid->getDataIndex(i, 0), grid->getDataIndex(i, 1)});
        return all;
    }

    vnListItems* m_list = nullptr;
};

TEST_F(GuiListItems, TheButtonsAndTheGridAreThereWithTheColumns)
{
    for (const auto& [id, label] : {std::pair{vnListItems::ID_ADD, "&Add"}, std::pair{vnListItems::ID_EDIT, "&Edit"},
                                    std::pair{vnListItems::ID_DELETE, "&Delete"}})
    {
        auto* button = dynamic_cast<wxButton*>(m_list->FindWindow(id));
        ASSERT_NE(button, nullptr) << label;
        EXPECT_EQ(button->GetLabel(), label);
    }
    vnReportCtrl* grid = m_list->getReport();
    ASSERT_EQ(grid->getColumnCount(), 2);
    EXPECT_EQ(grid->getColumnName(0), "Min");
    EXPECT_EQ(grid->getColumnInfo(1).width, 55);
    EXPECT_EQ(shown(), (std::vector<std::vector<wxString>>{{"2", "6"}, {"7", "10"}}));
}

TEST_F(GuiListItems, AddAsksWithOneEmptyCellPerColumnAndAppendsOnlyAChangedAnswer)
{
    Editor editor(m_list);
    press(vnListItems::ID_ADD);
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].row, 2) << "the row count";
    EXPECT_EQ(editor.calls[0].cells, (std::vector<wxString>{"", ""}));
    EXPECT_EQ(m_list->getItemCount(), 2) << "an unanswered Add adds nothing";

    editor.answer = [](Array<wxString>& values) {
        values = cells({"3", "6"});
        return true;
    };
    press(vnListItems::ID_ADD);
    EXPECT_EQ(rows(), (std::vector<std::vector<wxString>>{{"2", "6"}, {"7", "10"}, {"3", "6"}}));
    EXPECT_EQ(shown(), rows());
    EXPECT_EQ(m_list->getReport()->getActiveRowID(), 2) << "the new row is the active one";

    editor.answer = [](Array<wxString>& values) {
        values = cells({"9", "9"});
        return false;
    };
    press(vnListItems::ID_ADD);
    EXPECT_EQ(m_list->getItemCount(), 3) << "cells changed without the flag are not taken";
}

TEST_F(GuiListItems, EditAndDoubleClickAskForTheRowAndReplaceItWhenChanged)
{
    Editor editor(m_list);
    press(vnListItems::ID_EDIT);
    EXPECT_TRUE(editor.calls.empty()) << "no active row: Edit only beeps";

    m_list->getReport()->setActiveRow(1);
    editor.answer = [](Array<wxString>& values) {
        values[1] = "9";
        return true;
    };
    press(vnListItems::ID_EDIT);
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0].row, 1);
    EXPECT_EQ(editor.calls[0].cells, (std::vector<wxString>{"7", "10"}));
    EXPECT_EQ(rows(), (std::vector<std::vector<wxString>>{{"2", "6"}, {"7", "9"}}));
    EXPECT_EQ(shown(), rows());

    editor.answer = {};
    m_list->getReport()->simMouseDoubleClick(0);
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[1].row, 0);
    EXPECT_EQ(editor.calls[1].cells, (std::vector<wxString>{"2", "6"}));
    EXPECT_EQ(rows(), (std::vector<std::vector<wxString>>{{"2", "6"}, {"7", "9"}})) << "unchanged answer";
}

TEST_F(GuiListItems, DeleteRemovesTheActiveRowWithoutAskingAndNothingWithoutOne)
{
    Editor editor(m_list);
    press(vnListItems::ID_DELETE);
    EXPECT_EQ(m_list->getItemCount(), 2);

    m_list->getReport()->setActiveRow(0);
    press(vnListItems::ID_DELETE);
    EXPECT_EQ(rows(), (std::vector<std::vector<wxString>>{{"7", "10"}}));
    EXPECT_EQ(shown(), rows());
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(m_list->getReport()->getActiveRowID(), -1) << "a second Delete needs a new choice";
    press(vnListItems::ID_DELETE);
    EXPECT_EQ(m_list->getItemCount(), 1);
}

TEST_F(GuiListItems, RowsAreTheListsOwnCopies)
{
    // Arrays share their items when copied: a caller's later change must not reach the list.
    Array<wxString> given = cells({"1", "2"});
    m_list->setItem(0, given, false);
    given[0] = "changed";
    Array<wxString> taken = m_list->getItem(0);
    taken[1] = "changed";
    EXPECT_EQ(plain(m_list->getItem(0)), (std::vector<wxString>{"1", "2"}));
    EXPECT_TRUE(m_list->getItem(5).isEmpty());
}
