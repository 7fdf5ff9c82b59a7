// The "Statistics" window and its pages on the display, against the test server's
// database and the shipped catalogue: the item life cycle of the containers, the pages'
// validation with their exact messages, colour conditions, formats as stored, saving
// through Apply and the closing question, conversion, export and import.
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/stattext.h>
#include <wx/filename.h>

#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/StatEditor/vnStatEditPageColumns.h"
#include "Gui/StatEditor/vnStatEditPageStatColors.h"
#include "Gui/StatEditor/vnStatEditPageStats.h"
#include "Gui/StatEditor/vnStatEditPageVariables.h"
#include "Gui/StatEditor/vnStatExpression.h"
#include "PgGuiStatEditorFixture.h"

using namespace StatEditorTesting;

namespace
{
// Adds nothing to its base and exists to give these tests their own suite name. GoogleTest builds
// a new fixture object for each TEST_F, so what a test adds to a window's store has to be set up
// again in the next one.
class PgGuiStatEditor : public PgGuiStatEditorBase
{
};

// A valid aggregate over a cash table. The column tests use it wherever the expression must not be
// the thing at fault, so that a refusal can come only from the name under test.
const char* const kCountHands = "count(cash_hand_player_statistics.id_hand)";
} // namespace

// Walks one container through its states in order: stored built-in row, new row, edited new row,
// discarded row, duplicate, saved custom row, deleted row. Each block starts from the selection
// and row count the previous one left, so blocks cannot be reordered or removed on their own.
TEST_F(PgGuiStatEditor, ContainerLifeCycleNewSaveNoCancelAndDelete)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    vnCustomStatSectionItem* columns = item(window, "Cash", "Player", "Column");
    ASSERT_NE(columns, nullptr);
    auto* page = dynamic_cast<vnStatEditPageColumns*>(columns->getPage());
    ASSERT_NE(page, nullptr);
    vnReportCtrl* grid = columns->getGrid();
    // Kept as the baseline for the later row counts, so the test does not depend on the exact size
    // of the shipped catalogue. The lower bound also guarantees that the small row indexes used
    // further down exist.
    const int stored = grid->getRowCount();
    ASSERT_GT(stored, 10) << "the shipped columns are listed";
    // Built-in items keep the grid's colour; the first row is loaded.
    EXPECT_EQ(u(grid->getDataIndex(0, 1)), "true");
    // Calling rfind with position 0 is a "starts with" test. Only a custom row carries the colour
    // prefix in its display text, so a built-in row must not begin with one.
    EXPECT_FALSE(u(grid->getDataIndex(0, 0)).rfind("{CLR:", 0) == 0);
    EXPECT_EQ(activeName(grid), u(grid->getSortDataIndex(0, 0)));
    EXPECT_TRUE(columns->chkProtected->GetValue());
    // A protected item can be neither saved nor deleted, only duplicated. The three button states
    // together express that rule, and the duplicate made further down is the way to get an
    // editable version of such a column.
    EXPECT_FALSE(columns->btnSaveItem->IsEnabled());
    EXPECT_FALSE(columns->btnDeleteItem->IsEnabled());
    EXPECT_TRUE(columns->btnDuplicateItem->IsEnabled());
    EXPECT_FALSE(page->hasChangedCurrentItem());

    // Records each message box and supplies the scripted answers. Records pile up in asked until
    // they are cleared, which is why the list is emptied before a block that compares the complete
    // caption string.
    Boxes boxes;
    // New: a blue row at the active place, the name mirrored while typing.
    columns->btnNew(vnStatEditPageContainer::ID_NEW);
    // The row appears in the grid before anything is stored. From here until a save or a discard
    // the grid therefore holds one row more than the stored columns.
    EXPECT_EQ(grid->getRowCount(), stored + 1);
    EXPECT_TRUE(columns->isNew());
    EXPECT_FALSE(columns->btnDuplicateItem->IsEnabled());
    EXPECT_EQ(activeName(grid), "my_new_column");
    EXPECT_EQ(u(grid->getDataIndex(grid->getActiveRow(), 0)), "{CLR:0000FF}my_new_column");
    // Being new and being changed are separate states: isNew() is already true here, while
    // hasChangedCurrentItem() becomes true only after the name is edited. The save question raised
    // below depends on the second state.
    EXPECT_FALSE(page->hasChangedCurrentItem()) << "a new item without edits has no change";
    page->getNameCtrl()->SetValue("edited_name");
    EXPECT_EQ(u(grid->getDataIndex(grid->getActiveRow(), 0)), "{CLR:0000FF}edited_name");
    EXPECT_TRUE(page->hasChangedCurrentItem());

    // Cancel to the save question keeps the row, and New does nothing.
    boxes.answer({wxCANCEL});
    // The edited new item is still pending, so a second New must first settle what happens to it.
    // Cancel aborts the whole action, which leaves the row count at stored + 1 instead of stored +
    // 2.
    columns->btnNew(vnStatEditPageContainer::ID_NEW);
    EXPECT_EQ(grid->getRowCount(), stored + 1);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(u(boxes.asked[0].message), "This new column has not been saved! Would you like to save it now?");
    EXPECT_EQ(u(boxes.asked[0].caption), "Save Changes to Column?");
    EXPECT_EQ(boxes.asked[0].style, wxYES_NO | wxCANCEL | wxICON_QUESTION);

    // No removes the new row without a deletion question and moves on.
    boxes.asked.clear();
    boxes.answer({wxNO});
    // Picks a row that differs from the active one, since only a real move leaves the pending
    // item: active row 0 gives target 1, active row 5 gives target 0.
    const int target = grid->getActiveRow() == 0 ? 1 : 0;
    // Changing the row raises the same question as pressing New did. Answering No drops the
    // unsaved row, so the count falls from stored + 1 back to stored, and the single recorded
    // caption shows that no deletion question followed.
    grid->setActiveRow(target, true, false, false);
    EXPECT_EQ(grid->getRowCount(), stored);
    EXPECT_EQ(boxes.captions(), "Save Changes to Column?;");
    EXPECT_FALSE(columns->isNew());
    EXPECT_EQ(rowOf(grid, "edited_name"), -1);
    // Moving between stored columns (which store no summary) asks nothing.
    EXPECT_FALSE(page->hasChangedCurrentItem());
    // Target is 0 or 1, so target + 1 is at most 2 and within the more than ten rows asserted
    // above. The unchanged captions show that loading a stored column into the page does not
    // itself count as an edit.
    grid->setActiveRow(target + 1, true, false, false);
    grid->setActiveRow(target, true, false, false);
    EXPECT_EQ(boxes.captions(), "Save Changes to Column?;");

    // Duplicate of a built-in column: editable copy with the copied description.
    const wxString source = grid->getSortDataIndex(grid->getActiveRow(), 0);
    columns->btnDuplicate(vnStatEditPageContainer::ID_DUPLICATE);
    EXPECT_EQ(u(page->getNameCtrl()->GetValue()), u(source) + "_copy");
    EXPECT_TRUE(page->getNameCtrl()->IsEditable());
    EXPECT_TRUE(u(page->getDescriptionCtrl()->GetValue()).find("(Copied from " + u(source) + ")") !=
                std::string::npos);
    // Unlike an untouched new item, a duplicate counts as changed at once, so leaving it without
    // saving would raise the question even if nothing was typed.
    EXPECT_TRUE(page->hasChangedCurrentItem());

    // Save it under a new name: stored, blue, read-only name, page modified.
    page->getNameCtrl()->SetValue("my_hands");
    // Expression, Group By and Cache are all set explicitly so that the save does not depend on
    // which built-in column happened to be duplicated. With Cache off there is also no cache
    // update that could fail and show a box.
    page->getExpressionCtrl()->setExpression(kCountHands);
    page->getGroupByCtrl()->SetValue(false);
    page->getCacheCtrl()->SetValue(false);
    boxes.asked.clear();
    int modified = 0;
    // A minimal receiver for the signal, which is connected here through a member function. It
    // counts through a pointer to the local variable; both that variable and the receiver are
    // declared before the slot and so outlive it when the test ends.
    struct Counter
    {
        int* count;
        void hit(vnStatEditPage&) { ++*count; }
    } counter{&modified};
    // Connected only now, so the counter starts at the save and ignores whatever the earlier steps
    // signalled. One save is expected to bring it to 1, and the deletion below to 2.
    Slot slot = columns->sigPageModified.connect(
        new Slot_1_MemFunc<Counter, vnStatEditPage&>(&columns->sigPageModified, &counter, &Counter::hit));
    columns->btnSave(vnStatEditPageContainer::ID_SAVE);
    EXPECT_EQ(boxes.captions(), "") << boxes.last();
    EXPECT_EQ(modified, 1);
    EXPECT_FALSE(columns->isNew());
    EXPECT_EQ(u(window->getStatManager()->getColumnExpr("Cash Player", "my_hands")), kCountHands);
    // The row is looked up by name again because its position after saving is not assumed to be
    // the one it had while it was new.
    const int saved = rowOf(grid, "my_hands");
    ASSERT_GE(saved, 0);
    EXPECT_EQ(u(grid->getDataIndex(saved, 0)), "{CLR:0000FF}my_hands");
    EXPECT_FALSE(page->getNameCtrl()->IsEditable());
    // After a save the page must compare equal to what was stored; otherwise moving away from the
    // row would ask to save it again.
    EXPECT_FALSE(page->hasChangedCurrentItem());
    EXPECT_TRUE(columns->btnDeleteItem->IsEnabled());

    // Delete asks, removes the item and selects the row that took its place.
    boxes.answer({wxYES});
    const int count = grid->getRowCount();
    grid->setActiveRow(saved, true, false, false);
    // The one scripted Yes is for the deletion question. Success is checked in three places: the
    // grid loses one row, the store no longer returns an expression for the name, and the
    // modification counter rises to 2.
    columns->btnDelete(vnStatEditPageContainer::ID_DELETE);
    EXPECT_EQ(boxes.last(), "Deleting this column may affect other columns, variables or statistics.\n\nAre you "
                            "certain you want to delete it?");
    EXPECT_EQ(grid->getRowCount(), count - 1);
    EXPECT_TRUE(window->getStatManager()->getColumnExpr("Cash Player", "my_hands").empty());
    EXPECT_EQ(modified, 2);

    // A protected column cannot be deleted.
    grid->setActiveRow(0, true, false, false);
    // A precondition rather than a result: the refusal below means something only if row 0 is a
    // protected column.
    ASSERT_TRUE(columns->chkProtected->GetValue());
    // Called directly because the Delete button is disabled for a protected item, as checked at
    // the start of the test. The action therefore has to refuse by itself, and the unchanged row
    // count shows that it does so before removing anything.
    columns->actionDelete(false);
    EXPECT_EQ(boxes.last(), "You cannot delete a protected column");
    EXPECT_EQ(u(boxes.asked.back().caption), "Cannot Delete");
    EXPECT_EQ(grid->getRowCount(), count - 1);
}

// Reduces one section to two rows so that two deletions reach both edge cases, the last row and
// the only row. The second half then adds statistics of different origin to check their colours,
// selection by name and the filters.
TEST_F(PgGuiStatEditor, DeletingTheLastAndTheOnlyRowAndAddOnRowsShowOrange)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    StatManager* stats = window->getStatManager();
    // A section of a statistic page with two custom variables only: Tournament Hand.
    vnCustomStatSectionItem* variables = item(window, "Tournament", "Hand", "Variable");
    ASSERT_NE(variables, nullptr);
    // Clears the custom variables so that the two added next are the only rows. The assertion of
    // exactly two rows also confirms that the section brings no built-in variables of its own.
    for (const wxString& name : stats->getVariables("Tournament Hand", true))
        stats->remVariable("Tournament Hand", name);
    stats->addVariable("Tournament Hand", "aa_first", "1", "Sum", "", 0);
    stats->addVariable("Tournament Hand", "bb_second", "2", "Sum", "", 0);
    // The variables were changed directly in the store, not through the page, so the grid has to
    // be rebuilt before its rows are read.
    variables->reload();
    vnReportCtrl* grid = variables->getGrid();
    ASSERT_EQ(grid->getRowCount(), 2);
    EXPECT_EQ(u(grid->getDataIndex(0, 0)), "{CLR:0000FF}aa_first");

    Boxes boxes({wxYES, wxYES});
    grid->setActiveRow(1, true, false, true);
    EXPECT_EQ(activeName(grid), "bb_second");
    // Row 1 of two rows has no successor that could take its place, so the selection goes up to
    // row 0. In the life cycle test the deleted row had a following row to fall back on.
    variables->btnDelete(vnStatEditPageContainer::ID_DELETE);
    EXPECT_EQ(activeName(grid), "aa_first") << "deleting the last row selects the row above";
    // Deletes the only row. Without an active item there is nothing to save, delete or duplicate,
    // so all three buttons must be off, and the page must not report a change left over from the
    // item it showed last.
    variables->btnDelete(vnStatEditPageContainer::ID_DELETE);
    EXPECT_EQ(grid->getRowCount(), 0);
    EXPECT_FALSE(variables->btnSaveItem->IsEnabled());
    EXPECT_FALSE(variables->btnDeleteItem->IsEnabled());
    EXPECT_FALSE(variables->btnDuplicateItem->IsEnabled());
    EXPECT_FALSE(variables->getPage()->hasChangedCurrentItem()) << "the emptied page reports no change";
    EXPECT_TRUE(stats->getVariables("Tournament Hand", true).getCount() == 0);

    // Add-on statistics show orange, custom ones blue, built-in ones plainly.
    vnCustomStatSectionItem* statsItem = item(window, "Cash", "Player", "Stat");
    // Apart from name and title, this statistic differs from the next one only in its value: it
    // calls _remote(1), where the other uses cnt_hands. That is what turns its row orange instead
    // of blue.
    stats->addStat("Cash Player", "Remote Thing", "", "", "R", "_remote(1)", "", "", 40, 512, 0);
    stats->addStat("Cash Player", "Mine Stat", "", "", "M", "cnt_hands", "", "", 40, 512, 0);
    statsItem->reload();
    vnReportCtrl* statGrid = statsItem->getGrid();
    EXPECT_EQ(u(statGrid->getDataIndex(rowOf(statGrid, "Remote Thing"), 0)), "{CLR:FF8000}Remote Thing");
    EXPECT_EQ(u(statGrid->getDataIndex(rowOf(statGrid, "Mine Stat"), 0)), "{CLR:0000FF}Mine Stat");
    // selectItem compares case-sensitively.
    statsItem->selectItem("mine stat");
    EXPECT_NE(activeName(statGrid), "Mine Stat");
    statsItem->selectItem("Mine Stat");
    EXPECT_EQ(activeName(statGrid), "Mine Stat");

    // The show filter: four entries for statistics, three for columns.
    EXPECT_EQ(statsItem->showCombo->GetCount(), 4u);
    EXPECT_EQ(item(window, "Cash", "Player", "Column")->showCombo->GetCount(), 3u);
    statsItem->showCombo->SetSelection(2);
    // An empty text filters by the combo selection alone. Filtered rows stay in the grid and are
    // only hidden, so the loop visits every row and converts its index to a row ID, which is what
    // isShownRowID expects.
    statsItem->filter(wxString());
    int shown = 0;
    for (int row = 0; row < statGrid->getRowCount(); ++row)
        shown += statGrid->isShownRowID(statGrid->getRowID(row)) ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the add-on statistic is 3rd party";
    // Back to the first entry, otherwise the text filter below would work on the add-on rows only
    // and a count of 0 would prove less.
    statsItem->showCombo->SetSelection(0);
    // Letters of the colour markup match only names holding them.
    statsItem->filter("clr");
    shown = 0;
    for (int row = 0; row < statGrid->getRowCount(); ++row)
        shown += statGrid->isShownRowID(statGrid->getRowID(row)) ? 1 : 0;
    EXPECT_EQ(shown, 0);
    statsItem->filter(wxString());
}

// Calls validation directly, without saving, so one new column can be reused for every case. The
// first part checks name and expression rules from a table, the second the name clashes that are
// looked up in the store.
TEST_F(PgGuiStatEditor, ColumnValidationTableAndTheOverwriteQuestion)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    StatManager* stats = window->getStatManager();
    // Needed by the table row that gives a column the name of an existing variable.
    stats->addVariable("Cash Player", "shared_name", "1", "Sum", "", 0);
    vnCustomStatSectionItem* columns = item(window, "Cash", "Player", "Column");
    auto* page = dynamic_cast<vnStatEditPageColumns*>(columns->getPage());
    columns->btnNew(vnStatEditPageContainer::ID_NEW);

    // The two names sit on either side of the length limit: 54 characters are accepted and 55 are
    // refused.
    const wxString name54(54, 'a');
    const wxString name55(55, 'a');
    // One row for each rule, with the other field kept valid so that only one message can apply.
    // The order of checks matters for "a b": it gets the message about spaces, not the one about
    // invalid characters. The tournament expression is refused because the page belongs to a Cash
    // section.
    const struct
    {
        wxString name;
        const char* expression;
        const char* message; // empty: valid
        const char* caption;
    } cases[] = {
        {"", kCountHands, "You must enter a valid name.", "Invalid Column"},
        {"a b", kCountHands, "You must enter a valid name.\n\nNames cannot contain spaces.", "Invalid Column"},
        {"2abc", kCountHands,
         "You must enter a valid name.\n\nThe chosen name contains invalid characters. Valid characters for columns "
         "are letters, numbers, and underscores. Column names cannot start with a number and must start with a "
         "letter or underscore.",
         "Invalid Column"},
        {name55, kCountHands,
         "You must enter a valid name.\n\nThe chosen name may not contain more than 54 characters.", "Invalid Column"},
        {"shared_name", kCountHands,
         "You cannot have a column with the same name as a variable.  Please choose another name.", "Invalid Column"},
        {"ok_name", "", "You must enter an expression", "Invalid Expression"},
        {"ok_name", "sum(tourney_hand_player_statistics.amt_won)",
         "You can only use tournament database tables in tournament sections", "Invalid Expression"},
        {name54, kCountHands, "", ""},
        {"_under9", kCountHands, "", ""},
    };
    for (const auto& c : cases)
    {
        // Created inside the loop so that every case starts with an empty record. That makes the
        // exact count of one box meaningful, and a case with two messages would fail.
        Boxes boxes;
        page->getNameCtrl()->SetValue(c.name);
        page->getExpressionCtrl()->setExpression(c.expression);
        // Starts as true on purpose: finding it false afterwards proves that validation resets the
        // flag, whether the item was accepted or refused.
        bool overwrite = true;
        const bool valid = page->validateCurrentItem(false, overwrite);
        // The first character of an empty string is its terminator, so *c.message == 0 is true
        // exactly for the rows that are expected to be valid.
        EXPECT_EQ(valid, *c.message == 0) << u(c.name) << " " << boxes.last();
        EXPECT_FALSE(overwrite);
        if (*c.message)
        {
            ASSERT_EQ(boxes.asked.size(), 1u) << u(c.name);
            EXPECT_EQ(boxes.last(), c.message) << u(c.name);
            EXPECT_EQ(u(boxes.asked[0].caption), c.caption);
            EXPECT_EQ(boxes.asked[0].style, wxOK | wxICON_ERROR);
        }
    }

    // Validate from the editor confirms and never asks about overwriting.
    {
        Boxes boxes;
        page->getNameCtrl()->SetValue("cnt_hands");
        page->getExpressionCtrl()->setExpression(kCountHands);
        // The name is one that other expressions in these tests already refer to, yet the only box
        // is the confirmation. Checking from the editor concerns the expression and leaves the
        // name clash to saving.
        EXPECT_TRUE(vnStatEditPageColumns::validate(page));
        EXPECT_EQ(boxes.captions(), "Valid Expression;");
        EXPECT_EQ(boxes.last(), "Expression is valid.");
    }
    // A new column named like a protected one is refused; like a custom one it asks.
    const wxString builtIn = stats->getColumns("Cash Player", false)[0];
    // Guards the assumption that the first listed column is a built-in one. With a custom column
    // here the overwrite question would come instead of the refusal.
    ASSERT_TRUE(stats->getColumnProtected("Cash Player", builtIn));
    {
        Boxes boxes;
        page->getNameCtrl()->SetValue(builtIn);
        bool overwrite = false;
        EXPECT_FALSE(page->validateCurrentItem(false, overwrite));
        EXPECT_EQ(boxes.last(), "A protected column with the same name already exists.\n\nPlease choose another "
                                "name.");
        EXPECT_EQ(u(boxes.asked.back().caption), "Column Already Exists");
    }
    // Added to the store without reloading the grid. The question still appears below, so the
    // clash is found by looking in the store and not among the displayed rows.
    stats->addColumn("Cash Player", "custom_one", "count(*)", false, "Sum", "", 3, 0);
    {
        // The answers serve the two calls in turn. No makes the validation fail, so the item
        // remains unsaved; Yes makes it succeed and sets the overwrite flag, which tells the
        // caller that replacing the stored column was agreed to.
        Boxes boxes({wxNO, wxYES});
        page->getNameCtrl()->SetValue("custom_one");
        bool overwrite = false;
        EXPECT_FALSE(page->validateCurrentItem(false, overwrite));
        EXPECT_EQ(boxes.last(),
                  "A column with the same name already exists.\n\nWould you like to overwrite that column with this "
                  "one?");
        EXPECT_EQ(u(boxes.asked.back().caption), "Overwrite Existing Column?");
        EXPECT_EQ(boxes.asked.back().style, wxYES_NO | wxICON_EXCLAMATION);
        EXPECT_TRUE(page->validateCurrentItem(false, overwrite));
        EXPECT_TRUE(overwrite);
    }

    // The variable page refuses the reverse: a variable named like a column.
    vnCustomStatSectionItem* variables = item(window, "Cash", "Player", "Variable");
    auto* variablePage = dynamic_cast<vnStatEditPageVariables*>(variables->getPage());
    variables->btnNew(vnStatEditPageContainer::ID_NEW);
    {
        Boxes boxes;
        // Reuses the column added above, now as the clashing name for a variable. The expression
        // "1" is valid, so the name is the only reason to refuse.
        variablePage->getNameCtrl()->SetValue("custom_one");
        variablePage->getExpressionCtrl()->setExpression("1");
        bool overwrite = false;
        EXPECT_FALSE(variablePage->validateCurrentItem(false, overwrite));
        EXPECT_EQ(boxes.last(), "You cannot have a variable with the same name as a column.  Please choose another "
                                "name.");
        variablePage->getNameCtrl()->SetValue("a.b");
        EXPECT_FALSE(variablePage->validateCurrentItem(false, overwrite));
        EXPECT_EQ(boxes.last(), "You must enter a valid name.  The chosen name contains invalid characters.");
        variablePage->getNameCtrl()->SetValue("var_ok");
        // The name is valid from here on, so only the expression decides. An unknown name is
        // refused, while the same form with cnt_hands passes, which shows that names are resolved
        // within the section and not just parsed.
        variablePage->getExpressionCtrl()->setExpression("no_such_name * 2");
        EXPECT_FALSE(variablePage->validateCurrentItem(false, overwrite));
        EXPECT_EQ(u(boxes.asked.back().caption), "Invalid Expression");
        variablePage->getExpressionCtrl()->setExpression("cnt_hands * 2");
        EXPECT_TRUE(variablePage->validateCurrentItem(false, overwrite)) << boxes.last();
    }
}

// Contrasts two failures that come up during a save. If the value type cannot be determined the
// save is refused as a whole; if only the cache update fails, the column is saved with caching
// switched off.
TEST_F(PgGuiStatEditor, AColumnWithoutValueTypeStaysUnsavedAndAnUncacheableOneIsStoredUncached)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    StatManager* stats = window->getStatManager();
    vnCustomStatSectionItem* columns = item(window, "Cash", "Player", "Column");
    auto* page = dynamic_cast<vnStatEditPageColumns*>(columns->getPage());
    vnReportCtrl* grid = columns->getGrid();
    columns->btnNew(vnStatEditPageContainer::ID_NEW);
    // Counted after New, so the unsaved row is included. The refused save must leave this number
    // unchanged.
    const int rows = grid->getRowCount();

    // SQL the database refuses: nothing is stored, and the page says why and stays new.
    page->getNameCtrl()->SetValue("broken_col");
    // The text is well formed and uses a cash table in a Cash section, so the page's own checks
    // let it pass. Only the database can tell that the field does not exist.
    page->getExpressionCtrl()->setExpression("sum(cash_hand_player_statistics.no_such_field)");
    {
        Boxes boxes;
        EXPECT_FALSE(page->saveCurrentItem(grid, false, false));
        ASSERT_EQ(boxes.asked.size(), 1u);
        // Only the fixed beginning is compared, because the rest is the database's own wording.
        // The field name is then searched for separately to make sure that the reason was passed
        // on.
        EXPECT_EQ(boxes.last().rfind("Unable to determine the column's value type.\n\nError: ", 0), 0u)
            << boxes.last();
        EXPECT_NE(boxes.last().find("no_such_field"), std::string::npos) << "the database's reason";
        EXPECT_TRUE(stats->getColumnExpr("Cash Player", "broken_col").empty());
        EXPECT_TRUE(page->getNameCtrl()->IsEditable());
        // The page must stay in its unsaved state: name editable, item new and changed, row still
        // active. The user can then correct the expression and save again, which is what the next
        // block does with the same item.
        EXPECT_TRUE(page->hasChangedCurrentItem());
        EXPECT_TRUE(columns->isNew());
        EXPECT_EQ(grid->getRowCount(), rows);
        EXPECT_EQ(activeName(grid), "broken_col");
    }

    // A cached column whose cache update cannot run is stored uncached.
    page->getNameCtrl()->SetValue("grouped_col");
    // A plain field with Group By has a type the database can determine, so this save gets past
    // the point where the previous one stopped and fails only at the cache update.
    page->getExpressionCtrl()->setExpression("cash_hand_player_statistics.id_hand");
    page->getGroupByCtrl()->SetValue(true);
    page->getCacheCtrl()->SetValue(true);
    page->getSummaryCtrl()->SetStringSelection("Copy");
    {
        Boxes boxes;
        // Returns true although a box was shown: the box is a notice about caching, not a refusal.
        // The Cache control is cleared along with the stored flag, so page and store agree and the
        // item no longer counts as changed.
        EXPECT_TRUE(page->saveCurrentItem(grid, false, false)) << boxes.last();
        ASSERT_EQ(boxes.asked.size(), 1u);
        EXPECT_EQ(u(boxes.asked[0].caption), "Unable to cache column");
        EXPECT_EQ(boxes.last().rfind("This column cannot be cached.\n\nError: ", 0), 0u);
        EXPECT_EQ(boxes.asked[0].style, wxOK | wxICON_EXCLAMATION);
        EXPECT_FALSE(page->getCacheCtrl()->GetValue());
        EXPECT_FALSE(stats->getColumnCached("Cash Player", "grouped_col"));
        EXPECT_EQ(u(stats->getColumnExpr("Cash Player", "grouped_col")), "cash_hand_player_statistics.id_hand");
        EXPECT_FALSE(page->hasChangedCurrentItem());
    }
    // Saved again without Cache nothing is shown.
    {
        Boxes boxes;
        // An edit gives the save something to store. Cache is off since the previous block, so the
        // failing cache update is not tried again and no notice appears.
        page->getDescriptionCtrl()->SetValue("again");
        EXPECT_TRUE(page->saveCurrentItem(grid, false, false));
        EXPECT_TRUE(boxes.asked.empty()) << boxes.last();
    }
}

// Feeds three conditions into the container, reads them back, moves them with the arrows and then
// validates and saves on the colour page. The conditions differ in one number, so each can be
// recognised by its text after a move.
TEST_F(PgGuiStatEditor, ColourConditionsRoundTripMoveAndValidate)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    vnCustomStatSectionItem* statsItem = item(window, "Cash", "Player", "Stat");
    auto* statsPage = dynamic_cast<vnStatEditPageStats*>(statsItem->getPage());
    vnStatEditPageStatColorContainer* colors = statsPage->getColorContainer();
    auto* colorPage = dynamic_cast<vnStatEditPageStatColors*>(colors->getPage());
    vnReportCtrl* grid = colors->getGrid();

    Array<StatManager::st_color> list;
    // The entries cover different flag combinations and three kinds of alpha: opaque, fully
    // transparent and half transparent. A round trip that dropped alpha or swapped the two flags
    // would show up in at least one of them.
    const struct
    {
        const char* condition;
        bool hud;
        bool tracker;
        wxColour colour;
    } entries[] = {{"cnt_hands > 10", true, false, wxColour(255, 0, 0)},
                   {"cnt_hands > 100", false, true, wxColour(0, 0, 0, 0)},
                   {"cnt_hands > 1000", true, true, wxColour(1, 2, 3, 128)}};
    for (const auto& entry : entries)
    {
        StatManager::st_color color;
        color.m_condition = entry.condition;
        color.m_hud = entry.hud;
        color.m_tracker = entry.tracker;
        color.m_color = entry.colour;
        list.add(color);
    }
    colors->setColors(list);
    // Filling the list selects nothing, so there is no item to save until a row is chosen.
    EXPECT_EQ(grid->getActiveRow(), -1);
    EXPECT_FALSE(colors->btnSaveItem->IsEnabled());
    EXPECT_EQ(u(grid->getDataIndex(0, 3)), "{CLR:ff0000}Sample");
    // The sort value is the colour with its alpha as a signed 32-bit number. Opaque red is
    // 0xFFFF0000, which reads as 4294901760 - 4294967296 = -65536; fully transparent black is 0.
    EXPECT_EQ(u(grid->getSortDataIndex(0, 3)), "-65536");
    EXPECT_EQ(u(grid->getSortDataIndex(1, 3)), "0");
    // Column 4 holds the HUD flag: entry 0 has it set and shows the check image, entry 1 has it
    // clear and shows nothing. The sort value still spells out "false", so rows with an empty cell
    // can be sorted.
    EXPECT_EQ(u(grid->getDataIndex(1, 4)), "");
    EXPECT_EQ(u(grid->getSortDataIndex(1, 4)), "false");
    EXPECT_EQ(u(grid->getDataIndex(0, 4)), "{IMG:Icons/check_nb_on.png}");
    Array<StatManager::st_color> back = colors->getColors();
    ASSERT_EQ(back.getCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(u(back[i].m_condition), entries[i].condition);
        EXPECT_EQ(back[i].m_hud, entries[i].hud);
        EXPECT_EQ(back[i].m_tracker, entries[i].tracker);
        // Compared through GetRGBA so that alpha is included; the third colour, with alpha 128,
        // depends on it.
        EXPECT_EQ(back[i].m_color.GetRGBA(), entries[i].colour.GetRGBA());
    }

    // Arrows: nothing without a row, at the first row Up, at the last Down.
    colors->btnUpOrDown(vnStatEditPageStatColorContainer::ID_UP);
    EXPECT_EQ(u(colors->getColors()[0].m_condition), "cnt_hands > 10");
    grid->setActiveRow(0, true, false, true);
    colors->btnUpOrDown(vnStatEditPageStatColorContainer::ID_UP);
    EXPECT_EQ(u(colors->getColors()[0].m_condition), "cnt_hands > 10");
    // Down carries colour and flags; unsaved edits are dropped without a question.
    Boxes boxes;
    // Unsaved text that the move is expected to discard. Had it been kept, or stored before the
    // move, the condition read from the page below would be this text instead of "cnt_hands > 10".
    colorPage->getConditionCtrl()->setExpression("edited but not saved");
    colors->btnUpOrDown(vnStatEditPageStatColorContainer::ID_DOWN);
    EXPECT_TRUE(boxes.asked.empty());
    // The order is now > 100, > 10, > 1000. The moved condition brings its flags and its red
    // colour along, and the active row follows it from 0 to 1, so repeated presses keep moving the
    // same entry.
    back = colors->getColors();
    EXPECT_EQ(u(back[1].m_condition), "cnt_hands > 10");
    EXPECT_TRUE(back[1].m_hud);
    EXPECT_FALSE(back[1].m_tracker);
    EXPECT_EQ(back[1].m_color.GetRGBA(), wxColour(255, 0, 0).GetRGBA());
    EXPECT_EQ(u(back[0].m_condition), "cnt_hands > 100");
    EXPECT_EQ(grid->getActiveRow(), 1);
    EXPECT_EQ(u(colorPage->getConditionCtrl()->getExpression()), "cnt_hands > 10");
    grid->setActiveRow(2, true, false, true);
    colors->btnUpOrDown(vnStatEditPageStatColorContainer::ID_DOWN);
    EXPECT_EQ(u(colors->getColors()[2].m_condition), "cnt_hands > 1000");

    // Validation of conditions.
    const struct
    {
        const char* condition;
        const char* message; // empty: valid
    } checks[] = {
        {"cnt_hands > 5", ""},
        {"cnt_hands", "Color condition expression must evaluate to a boolean!"},
        {"(cnt_hands > 2", "Color condition expression is NOT valid!"},
        {"no_such_name > 2", "Color condition expression is NOT valid!"},
        {"", ""},
    };
    for (const auto& check : checks)
    {
        Boxes answers;
        colorPage->getConditionCtrl()->setExpression(check.condition);
        bool overwrite = false;
        EXPECT_EQ(colorPage->validateCurrentItem(false, overwrite), *check.message == 0) << check.condition;
        if (*check.message)
        {
            EXPECT_EQ(answers.last(), check.message);
            EXPECT_EQ(u(answers.asked.back().caption), "Invalid Expression");
        }
        else
            EXPECT_TRUE(answers.asked.empty()) << answers.last();
    }

    // New inserts a row that reads as changed; saving it empty is refused.
    colors->btnNew(vnStatEditPageContainer::ID_NEW);
    EXPECT_EQ(grid->getRowCount(), 4);
    EXPECT_TRUE(colorPage->hasChangedCurrentItem()) << "an empty colour cell differs from opaque black";
    {
        Boxes answers;
        EXPECT_FALSE(colorPage->saveCurrentItem(grid, false, false));
        EXPECT_EQ(answers.last(), "Please specify an expression for this color condition before saving.");
        EXPECT_EQ(u(answers.asked.back().caption), "Empty expression");
    }
}

// Checks both directions of the format handling: what the type controls write into the store, and
// which type the page picks when it loads a stored format. The boxes object covers the whole test,
// so the record is cleared where earlier messages would get in the way.
TEST_F(PgGuiStatEditor, StatisticFormatsAreStoredWithTheValueAndLoadedBackAsTypes)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    StatManager* stats = window->getStatManager();
    vnCustomStatSectionItem* statsItem = item(window, "Cash", "Player", "Stat");
    auto* page = dynamic_cast<vnStatEditPageStats*>(statsItem->getPage());
    vnReportCtrl* grid = statsItem->getGrid();

    statsItem->btnNew(vnStatEditPageContainer::ID_NEW);
    EXPECT_EQ(u(page->getNameCtrl()->GetValue()), "My Custom Stat");
    EXPECT_EQ(u(page->getWidthCtrl()->GetValue()), "75");
    EXPECT_EQ(u(page->getAlertCtrl()->GetLabel()), "This stat needs a detailed description and categories");

    Boxes boxes;
    // Validation: empty name, empty value, invalid value.
    page->getNameCtrl()->SetValue("");
    bool overwrite = false;
    EXPECT_FALSE(page->validateCurrentItem(false, overwrite));
    EXPECT_EQ(boxes.last(), "You must enter a valid name.");
    EXPECT_EQ(u(boxes.asked.back().caption), "Invalid Statistic");
    page->getNameCtrl()->SetValue("Ratio Stat");
    EXPECT_FALSE(page->validateCurrentItem(false, overwrite));
    EXPECT_EQ(boxes.last(), "Invalid Value Expression.  You must enter an expression");
    page->getValueCtrl()->setExpression("(cnt_hands");
    EXPECT_FALSE(page->validateCurrentItem(false, overwrite));
    EXPECT_EQ(boxes.last(), "Invalid Value Expression.\n\n");

    // A value of several tokens, a Number format and an expression summary over "this".
    page->getValueCtrl()->setExpression("cnt_hands + cnt_hands");
    page->getFormatType()->SetStringSelection("Number");
    page->getFormatDecimals()->SetValue(true);
    page->getFormatCommas()->SetValue(true);
    page->getSummaryType()->SetStringSelection("Expression");
    page->getSummaryCtrl()->setExpression("this * 100");
    // The thousands separator is accepted on input and removed before storing, so the store holds
    // the number 1200.
    page->getWidthCtrl()->SetValue("1,200");
    page->getAlignCtrl()->SetStringSelection("Center");
    page->getEssentialCtrl()->SetValue(true);
    boxes.asked.clear();
    EXPECT_TRUE(page->validateCurrentItem(false, overwrite)) << boxes.last();
    statsItem->btnSave(vnStatEditPageContainer::ID_SAVE);
    // The last three arguments come from the format controls: 2 for decimals switched on, true for
    // commas and false for the colour option, which was not set.
    EXPECT_EQ(u(stats->getStatFormat("Cash Player", "Ratio Stat")),
              "format_number((cnt_hands + cnt_hands), 2, true, false)");
    EXPECT_EQ(u(stats->getStatFormatSummary("Cash Player", "Ratio Stat")), "(cnt_hands + cnt_hands) * 100");
    EXPECT_EQ(stats->getStatWidth("Cash Player", "Ratio Stat"), 1200);
    EXPECT_EQ(stats->getStatAlign("Cash Player", "Ratio Stat"), 2304);
    EXPECT_TRUE(stats->getStatEssential("Cash Player", "Ratio Stat"));
    // The summary was entered with "this" but is stored with the value written out. Both forms
    // have to compare as equal, or the item would look changed directly after saving.
    EXPECT_FALSE(page->hasChangedCurrentItem());

    // A single-column value: the stored format holds the column name and reads as Number.
    stats->addStat("Cash Player", "Single Stat", "", "", "S", "cnt_hands", "format_number(cnt_hands, 2, true, false)",
                   "", 12, 0, 0);
    stats->addStat("Cash Player", "Same Stat", "", "", "S", "cnt_hands", "/%.2f", "/%.2f", 12, 512, 0);
    stats->addStat("Cash Player", "Odd Stat", "", "", "S", "cnt_hands", "format_number(this, 3, true, false)",
                   "this * 2", 12, 7, 0);
    statsItem->reload();
    statsItem->selectItem("Single Stat");
    EXPECT_EQ(u(page->getFormatType()->GetStringSelection()), "Number");
    EXPECT_TRUE(page->getFormatDecimals()->GetValue());
    EXPECT_TRUE(page->getFormatCommas()->GetValue());
    EXPECT_FALSE(page->getFormatColor()->GetValue());
    EXPECT_EQ(u(page->getSummaryType()->GetStringSelection()), "None");
    EXPECT_EQ(u(page->getAlignCtrl()->GetStringSelection()), "Left");
    EXPECT_FALSE(page->hasChangedCurrentItem());
    // Essential is switched on to check that it alone counts as a change, then off again so that
    // the save below stores the original state.
    page->getEssentialCtrl()->SetValue(true);
    EXPECT_TRUE(page->hasChangedCurrentItem()) << "toggling only Essential is a change";
    page->getEssentialCtrl()->SetValue(false);
    statsItem->btnSave(vnStatEditPageContainer::ID_SAVE);
    // A single name is stored without the brackets that a longer value gets, so loading and saving
    // leaves the text exactly as it was.
    EXPECT_EQ(u(stats->getStatFormat("Cash Player", "Single Stat")), "format_number(cnt_hands, 2, true, false)");

    statsItem->selectItem("Same Stat");
    EXPECT_EQ(u(page->getFormatType()->GetStringSelection()), "Percent");
    // Format and summary hold the same text, and the page recognises this as its own summary type
    // instead of showing Percent a second time.
    EXPECT_EQ(u(page->getSummaryType()->GetStringSelection()), "Same as Format");
    EXPECT_EQ(u(page->getAlignCtrl()->GetStringSelection()), "Right");
    statsItem->selectItem("Odd Stat");
    // The Number type writes 2 decimals, so a format with 3 cannot be expressed through its check
    // boxes. The page falls back to Expression and shows the stored text unaltered.
    EXPECT_EQ(u(page->getFormatType()->GetStringSelection()), "Expression");
    EXPECT_EQ(u(page->getFormatCtrl()->getExpression()), "format_number(this, 3, true, false)");
    EXPECT_EQ(u(page->getSummaryType()->GetStringSelection()), "Expression");
    EXPECT_EQ(u(page->getAlignCtrl()->GetStringSelection()), "Center");

    // Duplicate: " (Copy)" and the copied note in the detailed description.
    statsItem->btnDuplicate(vnStatEditPageContainer::ID_DUPLICATE);
    // A statistic's name may contain spaces, so the suffix can be " (Copy)", while a column gets
    // "_copy" because its validation refuses spaces.
    EXPECT_EQ(u(page->getNameCtrl()->GetValue()), "Odd Stat (Copy)");
    EXPECT_EQ(u(page->getDetailsCtrl()->GetValue()), "(Copied from Odd Stat)");
    // Named like a protected statistic of the section: refused.
    const wxString builtIn = stats->getStats("Cash Player", false)[0];
    ASSERT_TRUE(stats->getStatProtected("Cash Player", builtIn));
    page->getNameCtrl()->SetValue(builtIn);
    boxes.asked.clear();
    EXPECT_FALSE(page->validateCurrentItem(false, overwrite));
    EXPECT_EQ(boxes.last(), "A protected statistic with the same name already exists.\n\nPlease choose another name.");
    EXPECT_EQ(u(boxes.asked.back().caption), "Statistic Already Exists");
    // Named like a custom one: the overwrite question.
    page->getNameCtrl()->SetValue("Same Stat");
    boxes.answer({wxYES});
    // Agreeing to overwrite only sets the flag. Nothing is written by validation, which is why
    // "Same Stat" can still be expected intact at the end.
    EXPECT_TRUE(page->validateCurrentItem(false, overwrite));
    EXPECT_TRUE(overwrite);
    EXPECT_EQ(u(boxes.asked.back().caption), "Overwrite Existing Statistic?");
    // Discarding the copy leaves the stored statistic.
    boxes.answer({wxNO});
    // Moving away asks about the pending copy, and No discards it. The copy carries the name "Same
    // Stat" at this point, so the checks make sure that neither its source nor its namesake is
    // removed along with it.
    grid->setActiveRow(0, true, false, false);
    EXPECT_FALSE(stats->getStatValue("Cash Player", "Odd Stat").empty());
    EXPECT_FALSE(stats->getStatValue("Cash Player", "Same Stat").empty());
}

TEST_F(PgGuiStatEditor, TheWindowIsOneAndSwitchesKindsEverywhere)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(u(window->GetTitle()), "Statistics");
    // Cash and Tournament with Player and Hand make 2 * 2 = 4 sections, each with its own bar.
    // Every section has Stats, Columns and Variables, which gives 4 * 3 = 12 items.
    EXPECT_EQ(window->getSectionItems().getCount(), 12);
    EXPECT_EQ(window->getSectionBars().getCount(), 4);
    window->Iconize(true);
    // Minimising and restoring take effect through window events, so the event loop has to run
    // before the state is checked.
    pumpEvents(100);
    StatEditorCommands::hooks().showWindow();
    pumpEvents(100);
    EXPECT_EQ(wfCustomStats::instance(), window) << "a second open raises the same window";
    EXPECT_FALSE(window->IsIconized());

    // Picking Variables in one section bar switches them all.
    window->getSectionBars()[0]->pageSelected(window->getSectionBars()[0]->getPage(2).page, true);
    pumpEvents(100);
    for (vnButtonBar* bar : window->getSectionBars())
        EXPECT_EQ(u(bar->getActivePageTitle()), "Variables");
}

TEST_F(PgGuiStatEditor, ApplyWritesOnlyChangesAndTheProcessWideDefinitionsFollow)
{
    const wxString custom = userFile("StatDefinitionsCustomized.vn4");
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Removed after the window is open, so that a file found later can only have been written by
    // the step under test.
    if (wxFileExists(custom))
        wxRemoveFile(custom);
    // Nothing changed: Apply writes nothing.
    window->processOkay();
    EXPECT_FALSE(wxFileExists(custom));

    vnCustomStatSectionItem* variables = item(window, "Cash", "Player", "Variable");
    auto* page = dynamic_cast<vnStatEditPageVariables*>(variables->getPage());
    variables->btnNew(vnStatEditPageContainer::ID_NEW);
    page->getNameCtrl()->SetValue("applied_variable");
    page->getExpressionCtrl()->setExpression("cnt_hands * 3");
    // The edit exists only on the page so far. The process-wide definitions must not show it
    // before Apply.
    EXPECT_TRUE(StatManager::inst()->getVariableExpr("Cash Player", "applied_variable").empty());
    Boxes boxes;
    wxCommandEvent apply;
    // The item's own Save was not used: Apply collects the pending edit itself, without a
    // question, stores it, writes the file and passes the result on to the process-wide
    // definitions.
    window->btnApply(apply);
    EXPECT_TRUE(boxes.asked.empty()) << boxes.last();
    EXPECT_TRUE(wxFileExists(custom));
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(u(StatManager::inst()->getVariableExpr("Cash Player", "applied_variable")), "cnt_hands * 3");
    EXPECT_TRUE(window->IsShown()) << "Apply keeps the window open";

    // An item that does not validate is reported and skipped; the others are saved.
    vnCustomStatSectionItem* cashHand = item(window, "Cash", "Hand", "Variable");
    vnCustomStatSectionItem* tourney = item(window, "Tournament", "Player", "Variable");
    // Two items in different sections are left pending, one that cannot be parsed and one that is
    // fine. The recorded captions were empty up to here, so the single "Invalid Expression;"
    // belongs to this pair.
    cashHand->btnNew(vnStatEditPageContainer::ID_NEW);
    auto* cashHandPage = dynamic_cast<vnStatEditPageVariables*>(cashHand->getPage());
    cashHandPage->getNameCtrl()->SetValue("broken_variable");
    cashHandPage->getExpressionCtrl()->setExpression("(1");
    tourney->btnNew(vnStatEditPageContainer::ID_NEW);
    auto* tourneyPage = dynamic_cast<vnStatEditPageVariables*>(tourney->getPage());
    tourneyPage->getNameCtrl()->SetValue("fine_variable");
    tourneyPage->getExpressionCtrl()->setExpression("2");
    window->processOkay();
    EXPECT_EQ(boxes.captions(), "Invalid Expression;");
    EXPECT_TRUE(StatManager::inst()->getVariableExpr("Cash Hand", "broken_variable").empty());
    EXPECT_EQ(u(StatManager::inst()->getVariableExpr("Tournament Player", "fine_variable")), "2");
    // The failed item stays changed instead of being reset, so the user can correct it and apply
    // again.
    EXPECT_TRUE(cashHand->hasChanged()) << "the refused item keeps its edits";
}

// Works through the answers to the closing question. permitCancel() returns whether the window may
// close; the test only evaluates that result, so the same window and page remain usable after a
// true.
TEST_F(PgGuiStatEditor, ClosingWithAChangeSelectsTheItemAndAsks)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    vnCustomStatSectionItem* variables = item(window, "Tournament", "Hand", "Variable");
    auto* page = dynamic_cast<vnStatEditPageVariables*>(variables->getPage());
    variables->btnNew(vnStatEditPageContainer::ID_NEW);
    page->getNameCtrl()->SetValue("closing_variable");
    // Deliberately incomplete, because the second block needs an item whose save fails on
    // validation.
    page->getExpressionCtrl()->setExpression("(1 +");
    ASSERT_TRUE(variables->hasChanged());

    // Cancel keeps the window open; the item's pages are shown.
    {
        Boxes boxes({wxCANCEL});
        EXPECT_FALSE(window->permitCancel());
        EXPECT_EQ(boxes.captions(), "Save Changes to Variable?;");
        EXPECT_EQ(u(window->getTypeBar()->getActivePageTitle()), "Variables");
    }
    // Yes with an item that does not validate: the window stays open on it.
    {
        Boxes boxes({wxYES});
        // Yes leads to a save attempt, the validation refuses it, and the refusal becomes a false
        // result. Both captions in this order show that the error follows the question and that
        // the edits are kept.
        EXPECT_FALSE(window->permitCancel());
        EXPECT_EQ(boxes.captions(), "Save Changes to Variable?;Invalid Expression;");
        EXPECT_EQ(u(page->getNameCtrl()->GetValue()), "closing_variable");
        EXPECT_TRUE(page->hasChangedCurrentItem());
    }
    // With something saved before, the window's own question comes.
    item(window, "Cash", "Player", "Variable")->btnNew(vnStatEditPageContainer::ID_NEW);
    auto* cashPage = dynamic_cast<vnStatEditPageVariables*>(item(window, "Cash", "Player", "Variable")->getPage());
    cashPage->getNameCtrl()->SetValue("cash_saved");
    cashPage->getExpressionCtrl()->setExpression("2");
    {
        Boxes boxes;
        // This save reaches the window's own store and marks the window as modified. With that,
        // closing concerns more than a single pending item, so the next question is the general
        // one.
        item(window, "Cash", "Player", "Variable")->btnSave(vnStatEditPageContainer::ID_SAVE);
        EXPECT_TRUE(boxes.asked.empty()) << boxes.last();
        EXPECT_TRUE(window->isModified());
    }
    // Valid now: Yes saves and closes.
    page->getExpressionCtrl()->setExpression("1 + 2");
    {
        Boxes boxes({wxYES});
        // One Yes covers both kinds of change: the variable that is still only typed on the page
        // and the one already saved in the window's store. Both must arrive in the process-wide
        // definitions.
        EXPECT_TRUE(window->permitCancel());
        ASSERT_FALSE(boxes.asked.empty());
        EXPECT_EQ(u(boxes.asked[0].caption), "Save Changes?");
        EXPECT_EQ(u(boxes.asked[0].message), "You have made changes to one or more statistics, columns, or "
                                             "variables.\n\nWould you like to save your changes?");
    }
    EXPECT_EQ(u(StatManager::inst()->getVariableExpr("Tournament Hand", "closing_variable")), "1 + 2");
    EXPECT_EQ(u(StatManager::inst()->getVariableExpr("Cash Player", "cash_saved")), "2");

    // No closes without saving.
    variables->btnNew(vnStatEditPageContainer::ID_NEW);
    page->getNameCtrl()->SetValue("dropped_variable");
    {
        Boxes boxes({wxNO});
        EXPECT_TRUE(window->permitCancel());
    }
    EXPECT_TRUE(StatManager::inst()->getVariableExpr("Tournament Hand", "dropped_variable").empty());
}

TEST_F(PgGuiStatEditor, ConversionExportAndImportOfStatisticFiles)
{
    wfCustomStats* window = openWindow();
    ASSERT_NE(window, nullptr);
    StatManager* stats = window->getStatManager();
    vnCustomStatSectionItem* statsItem = item(window, "Cash", "Player", "Stat");
    auto* page = dynamic_cast<vnStatEditPageStats*>(statsItem->getPage());
    stats->addStat("Cash Player", "Conv Stat", "", "", "C", "cnt_hands * 2", "", "", 40, 512, 0);
    // The name contains characters that file names cannot hold on some platforms, which the export
    // below has to replace.
    stats->addStat("Cash Player", "Export? *Me*", "", "", "E", "cnt_hands * 4", "", "", 40, 512, 0);
    statsItem->reload();
    statsItem->selectItem("Conv Stat");
    ASSERT_EQ(activeName(statsItem->getGrid()), "Conv Stat");

    // Convert, answered Yes twice: converted, shown in the tournament player section.
    {
        // The first Yes agrees to the conversion, the second to viewing the result. The second is
        // what switches the bar to Stats and selects the new statistic in the tournament section.
        Boxes boxes({wxYES, wxYES});
        wxCommandEvent event;
        page->menuConvert(event);
        ASSERT_GE(boxes.asked.size(), 2u);
        EXPECT_EQ(u(boxes.asked[0].message), "Would you like to convert 'Conv Stat' from Cash to Tournament?");
        EXPECT_EQ(u(boxes.asked[1].caption), "View Converted Stat?");
        EXPECT_EQ(u(stats->getStatValue("Tournament Player", "Conv Stat")), "cnt_hands * 2");
        EXPECT_EQ(activeName(item(window, "Tournament", "Player", "Stat")->getGrid()), "Conv Stat");
        EXPECT_EQ(u(window->getTypeBar()->getActivePageTitle()), "Stats");
        EXPECT_TRUE(window->isModified());
    }

    // A statistic never saved cannot be converted.
    statsItem->btnNew(vnStatEditPageContainer::ID_NEW);
    page->getNameCtrl()->SetValue("Never Saved");
    {
        Boxes boxes({wxYES, wxNO});
        wxCommandEvent event;
        page->menuConvert(event);
        EXPECT_EQ(boxes.last(), "This stat needs to be saved before conversion.");
        EXPECT_EQ(u(boxes.asked.back().caption), "Unable to Convert");
        EXPECT_TRUE(stats->getStatValue("Tournament Player", "Never Saved").empty());
        // Done while the scripted answers are still in scope, because leaving an edited new item
        // raises the save question.
        statsItem->selectItem("Conv Stat");
    }

    // Export: the forbidden characters of the name proposed as "_", the extension added.
    TestSupport::TempDir folder;
    FileDialogs dialogs;
    statsItem->selectItem("Export? *Me*");
    // The path is given without an extension to show that the export adds it. In the proposed name
    // "?" and both "*" become "_" while the space stays, which turns "Export? *Me*" into "Export_
    // _Me_".
    dialogs.answer({folder.path() + "/exported"});
    {
        Boxes boxes;
        wxCommandEvent event;
        page->menuExport(event);
        EXPECT_TRUE(boxes.asked.empty()) << boxes.last();
    }
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(u(dialogs.requests[0].defaultFile), "Export_ _Me_.vn4stat");
    EXPECT_EQ(u(dialogs.requests[0].title), "Choose File to Save");
    EXPECT_TRUE(wxFileExists(folder.path() + "/exported.vn4stat"));

    // A file adding three statistics: one signal without a name, the summary, no question.
    stats->addStat("Cash Player", "Three A", "", "", "A", "cnt_hands", "", "", 40, 512, 0);
    // The references between # signs form a chain: C uses B and A, and B uses A. Exporting C alone
    // therefore has to put all three into the file, as the import summary confirms.
    stats->addStat("Cash Player", "Three B", "", "", "B", "#Three A# + 1", "", "", 40, 512, 0);
    stats->addStat("Cash Player", "Three C", "", "", "C", "#Three B# + #Three A#", "", "", 40, 512, 0);
    wxString error;
    ASSERT_TRUE(stats->exportStat("Cash Player", "Three C", folder.path() + "/three.vn4stat", error)) << u(error);
    // The three must be gone for the import to count them as added. The fourth is removed for the
    // later step with two files, where it is the one statistic that is still missing.
    for (const char* name : {"Three A", "Three B", "Three C", "Export? *Me*"})
        stats->remStat("Cash Player", name);
    statsItem->reload();
    // A filter left standing could hide statistics that were just imported, so the import is
    // expected to clear it.
    statsItem->filterText->SetValue("Three");
    {
        Boxes boxes;
        dialogs.answer({folder.path() + "/three.vn4stat"});
        wxCommandEvent event;
        page->menuImport(event);
        ASSERT_EQ(boxes.asked.size(), 1u) << boxes.captions();
        EXPECT_EQ(u(boxes.asked[0].caption), "Statistics Imported");
        EXPECT_EQ(boxes.last(), "3 Statistics Imported:\n\n[Cash Player] Three C\n[Cash Player] Three B\n[Cash "
                                "Player] Three A\n");
        EXPECT_EQ(u(statsItem->filterText->GetValue()), "") << "the filter is cleared";
        EXPECT_GE(rowOf(statsItem->getGrid(), "Three B"), 0);
        EXPECT_EQ(u(dialogs.requests.back().title), "Choose Files to Import");
    }
    // Two files, one of which adds nothing: no "Statistic Exists".
    {
        Boxes boxes({wxYES});
        // The first file brings nothing new by now, the second restores the removed statistic. As
        // long as one file adds something, the other is not reported as already existing.
        dialogs.answer({folder.path() + "/three.vn4stat", folder.path() + "/exported.vn4stat"});
        wxCommandEvent event;
        page->menuImport(event);
        EXPECT_EQ(boxes.captions().find("Statistic Exists"), std::string::npos) << boxes.captions();
        EXPECT_FALSE(stats->getStatValue("Cash Player", "Export? *Me*").empty());
    }
    // One file that adds nothing says so.
    {
        Boxes boxes;
        dialogs.answer({folder.path() + "/three.vn4stat"});
        wxCommandEvent event;
        page->menuImport(event);
        // With a single file that adds nothing there is no success to report, so here the user
        // does get a message.
        EXPECT_NE(boxes.captions().find("Unable to import statistic"), std::string::npos) << boxes.captions();
    }
    // Importing never wrote the definition files: that waits for Apply or OK.
    EXPECT_TRUE(StatManager::inst()->getStatValue("Cash Player", "Three A").empty());
}

// Unlike the import on the window's page, this command has no later Apply to rely on, so it must
// write the customised definitions itself. No window is opened at any point in the test.
TEST_F(PgGuiStatEditor, TheMainMenuImportSavesAtOnceWithoutAWindow)
{
    // A file made from a store of the test's own.
    StatManager source("Source");
    source.loadStats();
    source.addStat("Cash Player", "Menu Imported", "", "", "M", "cnt_hands * 5", "", "", 40, 512, 0);
    TestSupport::TempDir folder;
    wxString error;
    ASSERT_TRUE(source.exportStat("Cash Player", "Menu Imported", folder.path() + "/menu.vn4stat", error))
        << u(error);
    const wxString custom = userFile("StatDefinitionsCustomized.vn4");
    if (wxFileExists(custom))
        wxRemoveFile(custom);

    FileDialogs dialogs;
    Boxes boxes;
    dialogs.answer({folder.path() + "/menu.vn4stat"});
    // Checks that the hook has been set before the next line calls it.
    ASSERT_TRUE(static_cast<bool>(StatEditorCommands::hooks().importStat));
    StatEditorCommands::hooks().importStat();
    EXPECT_EQ(wfCustomStats::instance(), nullptr) << "the window is not opened";
    EXPECT_EQ(boxes.last(), "Statistic imported: [Cash Player] Menu Imported");
    EXPECT_EQ(u(boxes.asked.back().caption), "Statistic Imported");
    EXPECT_TRUE(wxFileExists(custom));
    // A separate store that loads the definitions anew, so a value found here must have been
    // written to disk and not merely kept in memory.
    StatManager reread("Reread");
    reread.loadStats();
    EXPECT_EQ(u(reread.getStatValue("Cash Player", "Menu Imported")), "cnt_hands * 5");

    // Every file failing still saves.
    if (wxFileExists(custom))
        wxRemoveFile(custom);
    // The temporary file object closes at the end of this statement, so the text is on disk before
    // the import opens the file.
    wxFFile(folder.path() + "/bad.vn4stat", "w").Write("not a statistic");
    dialogs.answer({folder.path() + "/bad.vn4stat"});
    StatEditorCommands::hooks().importStat();
    EXPECT_EQ(u(boxes.asked.back().caption), "Unable to import statistic");
    EXPECT_TRUE(wxFileExists(custom));
}
