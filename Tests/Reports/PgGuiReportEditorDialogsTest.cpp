// The report editor's dialogs, their modal loops bypassed: the column configuration
// dialog behind every grid's "Configure Report", the filter type choice and the
// expression filter dialog (checked against the test server), the sorting dialog and
// the advanced options dialog, and what the settings item takes back from them.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/checkbox.h>

#include "Gui/Controls/vnStatConfig.h"
#include "Gui/Reports/vnQueryReportConfig.h"
#include "Gui/Reports/wdRepEditAdvanced.h"
#include "Gui/Reports/wdRepEditFilters.h"
#include "Gui/Reports/wdRepEditSorting.h"
#include "Gui/StatEditor/vnStatExpression.h"
#include "ReportEditorFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Works the dialogs without a user. A test either makes a dialog, hands it to keep() and calls its
// handlers directly, or starts it from a grid or the settings item, where onDialog stands in for
// the modal loop and returns the closing code. Message boxes take their replies from answers and
// are recorded in asked, which tests clear between steps so that a check sees only its own
// questions. Dialogs given to keep() live until TearDown, which destroys them before the base
// class cleans up.
class PgGuiReportEditorDialogs : public ReportEditorFixture
{
protected:
    void TearDown() override
    {
        for (wxWindow* dialog : m_made)
            dialog->Destroy();
        // Destroy() on a top-level window only queues the deletion, so events have to run before
        // the base class takes its turn.
        GuiFixture::pumpEvents(20);
        ReportEditorFixture::TearDown();
    }
    template <typename D>
    D* keep(D* dialog)
    {
        // Returns the pointer with its own type, so a dialog can be created and registered in one
        // expression.
        m_made.push_back(dialog);
        return dialog;
    }
    // Reads the rows from 0 upwards, so comparing the result with a vector checks the order as
    // well as the content.
    static std::vector<std::string> column(vnReportCtrl* grid, int col)
    {
        std::vector<std::string> out;
        for (int row = 0; row < grid->getRowCount(); ++row)
            out.push_back(utf8(grid->getDataIndex(row, col)));
        return out;
    }
    static std::vector<std::string> names(const Array<wxString>& list) { return strings(list); }

private:
    std::vector<wxWindow*> m_made;
};

TEST_F(PgGuiReportEditorDialogs, ConfigureReportStoresTheChoiceOnOkAndPutsTheOpeningListBackOtherwise)
{
    store("Cash Player", "Columns", list({"Player", "Hands", "VPIP"}));
    StatManager* stats = StatManager::inst();
    auto* grid = place(new vnQueryReport(frame, wxID_ANY, "RPT-Columns"));
    wxString error;
    ASSERT_TRUE(grid->setQuery("Cash Player/Columns", error, false)) << utf8(error);
    ASSERT_TRUE(grid->load(Array<wxString>(), error, false, false)) << utf8(error);
    fill(grid);

    // The hook the program installs opens the dialog.
    wxSize size;
    Array<wxString> opening;
    onDialog = [&](WindowDialog& dialog) {
        auto* config = dynamic_cast<vnQueryReportConfig*>(&dialog);
        if (!config)
            return static_cast<int>(wxID_CANCEL);
        // Size and list are copied out here because the dialog belongs to configure() and is only
        // used inside the hook.
        size = config->GetSize();
        opening = config->getStatsAtOpening();
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_FALSE(grid->configure()) << "Cancel";
    EXPECT_EQ(dialogs, std::vector<std::string>{"Configure Report"});
    EXPECT_EQ(size, wxSize(900, 400));
    EXPECT_EQ(names(opening), (std::vector<std::string>{"Player", "Hands", "VPIP"}));
    // Cancel leaves an override behind that holds the opening list, so the presence of an override
    // does not mean that the user changed anything.
    ASSERT_NE(stats->getReportOver("Cash Player", "Columns"), nullptr) << "an override equal to the opening";
    EXPECT_EQ(names(stats->getReportStats("Cash Player", "Columns", true, false)),
              (std::vector<std::string>{"Player", "Hands", "VPIP"}));

    // Restore and Cancel puts back the list of the opening.
    stats->setReportOverrideStats("Cash Player", "Columns", list({"Player", "VPIP"}));
    onDialog = [&](WindowDialog& dialog) {
        auto* config = dynamic_cast<vnQueryReportConfig*>(&dialog);
        wxCommandEvent event(wxEVT_BUTTON, vnStatConfig::ID_RESTORE);
        config->getConfigPanel()->btnRestore(event);
        // The restore takes effect before the dialog ends, so Cancel has to write the opening list
        // back and cannot simply do nothing.
        EXPECT_EQ(stats->getReportOver("Cash Player", "Columns"), nullptr) << "the restore removes it at once";
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_FALSE(grid->configure());
    EXPECT_EQ(names(stats->getReportStats("Cash Player", "Columns", true, false)),
              (std::vector<std::string>{"Player", "VPIP"}));

    // Restore and OK stores the defaults as the override; the menu entry reloads the grid.
    onDialog = [&](WindowDialog& dialog) {
        auto* config = dynamic_cast<vnQueryReportConfig*>(&dialog);
        wxCommandEvent event(wxEVT_BUTTON, vnStatConfig::ID_RESTORE);
        config->getConfigPanel()->btnRestore(event);
        return static_cast<int>(wxID_OK);
    };
    wxCommandEvent menu(wxEVT_MENU, vnQueryReport::ID_MENU_CONFIGURE);
    // Enters through the menu handler instead of configure(), because reloading the grid after OK
    // is part of what is checked.
    grid->menuConfigure(menu);
    // After OK the defaults are held as an override of their own, although the restore had just
    // removed the override.
    ASSERT_NE(stats->getReportOver("Cash Player", "Columns"), nullptr);
    EXPECT_EQ(names(stats->getReportStats("Cash Player", "Columns", true, false)),
              (std::vector<std::string>{"Player", "Hands", "VPIP"}));
    fill(grid);
    // "Hands" was missing from the previous override, so finding its header shows that the new
    // list reached the grid.
    EXPECT_GE(grid->grid->findHeader("Hands"), 0) << "the grid was built again from the stored list";
}

TEST_F(PgGuiReportEditorDialogs, RemovingAStatisticOnAGroupingColumnIsAskedAbout)
{
    store("Cash Player", "Grouped", list({"Player", "Hands"}));
    auto* dialog = keep(new vnQueryReportConfig(frame, "Mine", "Cash Player", "Grouped"));
    EXPECT_EQ(dialog->GetTitle(), "Configure Report - Mine");
    // Precondition of the test: the question depends on "Player" being a grouping column.
    ASSERT_TRUE(StatManager::inst()->hasGroupByColumn("Cash Player", "Player"));
    // The flag is passed by reference and starts as true, so the refusal has to come from the
    // dialog clearing it.
    bool allow = true;
    answers = {wxNO};
    dialog->allowStatRemoval("Player", allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(captions(), "Confirm Remove;");
    allow = true;
    asked.clear();
    answers = {wxYES};
    dialog->allowStatRemoval("Player", allow);
    EXPECT_TRUE(allow);
    asked.clear();
    // Whether VPIP groups depends on the loaded statistic definitions, so the case without a
    // question is checked only when it applies.
    if (!StatManager::inst()->hasGroupByColumn("Cash Player", "VPIP"))
    {
        dialog->allowStatRemoval("VPIP", allow);
        EXPECT_TRUE(asked.empty());
        EXPECT_TRUE(allow);
    }
}

TEST_F(PgGuiReportEditorDialogs, TheFilterTypeChoiceNamesItsButtonsAndEndsWithItsCodes)
{
    auto* fresh = keep(new wdRepEditFiltersChoose(frame, false, false));
    EXPECT_EQ(fresh->GetTitle(), "Choose Filter Type");
    EXPECT_EQ(fresh->FindWindow(wxID_YES)->GetLabel(), "Add New Simple Filters");
    EXPECT_EQ(fresh->FindWindow(wxID_NO)->GetLabel(), "Add New Expression Filters");
    // The flags tell whether filters of the two kinds exist already; with both set, both labels
    // change from "Add New" to "Edit Existing".
    auto* existing = keep(new wdRepEditFiltersChoose(frame, true, true));
    EXPECT_EQ(existing->FindWindow(wxID_YES)->GetLabel(), "Edit Existing Simple Filters");
    EXPECT_EQ(existing->FindWindow(wxID_NO)->GetLabel(), "Edit Existing Expression Filters");

    // 0 stands for closing the window without pressing a button.
    for (const int how : {0, static_cast<int>(wxID_YES), static_cast<int>(wxID_NO)})
    {
        auto* dialog = new wdRepEditFiltersChoose(frame, false, false);
        // ShowModal() blocks, so the action is queued first and the modal loop then runs it. This
        // test uses the real loop because the returned code is what it checks.
        wxTheApp->CallAfter([dialog, how] {
            if (how == 0)
            {
                dialog->Close();
                return;
            }
            wxCommandEvent event(wxEVT_BUTTON, how);
            event.SetEventObject(dialog->FindWindow(how));
            // Sent through the dialog's event handler so that its own button binding is exercised,
            // as with a real press.
            dialog->GetEventHandler()->ProcessEvent(event);
        });
        const int code = dialog->ShowModal();
        // In wxWidgets 5101 is wxID_CANCEL, 5103 wxID_YES and 5104 wxID_NO, so closing the window
        // counts as Cancel.
        EXPECT_EQ(code, how == 0 ? 5101 : how == wxID_YES ? 5103 : 5104);
        dialog->Destroy();
        GuiFixture::pumpEvents(20);
    }
}

TEST_F(PgGuiReportEditorDialogs, ExpressionFiltersAreCheckedByTheServerAndChangesAskedAboutOnce)
{
    const Array<wxString> given = list({"cash_hand_summary.amt_pot > 0", "cash_hand_summary.cnt_players > 2"});
    auto* dialog = keep(new wdRepEditFilters(frame, "Cash Player", false, given));
    EXPECT_EQ(dialog->GetTitle(), "Edit Report Filter");
    EXPECT_FALSE(dialog->getActivePlayer());
    EXPECT_EQ(column(dialog->getGrid(), 0), names(given));
    EXPECT_EQ(dialog->getGrid()->getActiveRow(), -1);
    EXPECT_EQ(names(dialog->getFilters()), names(given)) << "OK at once gives the list back";
    // Arrays can share their storage, so equal content alone would not show that the caller's list
    // is out of reach of the edits.
    EXPECT_FALSE(dialog->getFilters().sharesWith(given)) << "the dialog works on a copy";
    auto* empty = keep(new wdRepEditFilters(frame, "Cash Player", true, Array<wxString>()));
    EXPECT_TRUE(empty->getFilters().isEmpty());
    EXPECT_TRUE(empty->getActivePlayer());

    vnStatExpression* editor = dialog->getExpression();
    // New with an empty editor asks nothing.
    wxCommandEvent button(wxEVT_BUTTON);
    dialog->btnNew(button);
    EXPECT_TRUE(asked.empty());

    // Nothing typed: Save refuses.
    EXPECT_FALSE(dialog->save());
    EXPECT_EQ(captions(), "Invalid Expression;");
    EXPECT_EQ(asked[0].message, "You must enter an expression");

    // The server refuses a field it does not know.
    asked.clear();
    // The text is well formed and only the column is unknown, so it takes the server to refuse it.
    editor->setExpression("cash_hand_summary.no_such_field > 0");
    EXPECT_FALSE(dialog->save());
    EXPECT_EQ(captions(), "Invalid Expression;");
    EXPECT_EQ(asked[0].message, "Expression is NOT valid!");
    // A refused expression leaves the list as it was.
    EXPECT_EQ(dialog->getFilters().getCount(), 2);

    // A valid new expression is appended, selected, without a question.
    asked.clear();
    // No row is selected, so this save appends: the two given filters stay at 0 and 1 and the new
    // one gets index 2.
    editor->setExpression("cash_hand_summary.amt_rake > 0");
    EXPECT_TRUE(dialog->save());
    EXPECT_TRUE(asked.empty()) << captions();
    EXPECT_EQ(dialog->getFilters().getCount(), 3);
    EXPECT_EQ(utf8(dialog->getFilters()[2]), "cash_hand_summary.amt_rake > 0");
    EXPECT_EQ(dialog->getGrid()->getActiveRow(), 2);
    EXPECT_EQ(dialog->getCurrentIndex(), 2);
    // Called with true, the check also reports success in a message, while save() stays silent
    // about a valid expression.
    EXPECT_TRUE(dialog->validateFilter(true));
    EXPECT_EQ(captions(), "Valid Expression;");

    // Another row with unsaved text asks once; Cancel keeps the row and the text.
    asked.clear();
    // Leaves row 2 for row 0, which loads that entry's text into the editor.
    dialog->getGrid()->setActiveRow(0, true, false, true);
    EXPECT_TRUE(asked.empty()) << "the text equals the current entry";
    EXPECT_EQ(utf8(editor->getExpression()), "cash_hand_summary.amt_pot > 0");
    // Only a trailing space is added, the smallest possible difference from the stored entry.
    editor->setExpression("cash_hand_summary.amt_pot > 0 ");
    answers = {wxCANCEL};
    dialog->getGrid()->setActiveRow(1, true, false, true);
    EXPECT_EQ(captions(), "Save Changes?;") << "white space counts as a change";
    EXPECT_EQ(asked[0].message, "Would you like to save the changes to the current filter?");
    // The grid has already been told to go to row 1, so Cancel must bring its active row back to 0
    // to match the dialog's index.
    EXPECT_EQ(dialog->getCurrentIndex(), 0);
    EXPECT_EQ(dialog->getGrid()->getActiveRow(), 0);
    EXPECT_EQ(utf8(editor->getExpression()), "cash_hand_summary.amt_pot > 0 ");
    // No drops it and moves on.
    asked.clear();
    answers = {wxNO};
    dialog->getGrid()->setActiveRow(1, true, false, true);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(dialog->getCurrentIndex(), 1);
    // The stored entry is still without the trailing space: the edit lived only in the editor.
    EXPECT_EQ(utf8(dialog->getFilters()[0]), "cash_hand_summary.amt_pot > 0");

    // Removing one of three, then saving a new one appends it as the third.
    answers = {wxYES};
    // Row 1 is current, so the cnt_players filter goes and the rake filter moves up from index 2
    // to 1.
    dialog->btnRemove(button);
    EXPECT_EQ(names(dialog->getFilters()),
              (std::vector<std::string>{"cash_hand_summary.amt_pot > 0", "cash_hand_summary.amt_rake > 0"}));
    // Without a current index the next save appends; a stale index would make it overwrite a
    // remaining filter.
    EXPECT_EQ(dialog->getCurrentIndex(), -1);
    EXPECT_EQ(utf8(editor->getExpression()), "");
    editor->setExpression("cash_hand_summary.cnt_players > 3");
    EXPECT_TRUE(dialog->save());
    EXPECT_EQ(dialog->getFilters().getCount(), 3);
    EXPECT_EQ(utf8(dialog->getFilters()[2]), "cash_hand_summary.cnt_players > 3");
    // Typed but not saved: not part of the result.
    dialog->btnNew(button);
    editor->setExpression("cash_hand_summary.cnt_players > 4");
    // The result is the list of saved entries, so the text still in the editor does not count.
    EXPECT_EQ(dialog->getFilters().getCount(), 3);
    // Remove with nothing selected only rings the bell.
    asked.clear();
    // btnNew() cleared the selection and no save followed, so there is nothing to remove and
    // nothing to confirm.
    dialog->btnRemove(button);
    EXPECT_TRUE(asked.empty());
}

TEST_F(PgGuiReportEditorDialogs, SortingShowsEveryEntryAndKeepsTheSelectionThroughMoves)
{
    Array<StatManager::st_orderby> order;
    // The direction is compared with regard to case: "ASC" in capitals is shown as Descending.
    order.add(StatManager::st_orderby{"Hands", "ASC"});
    order.add(StatManager::st_orderby{"Not Shown", "asc"});
    // VPIP is listed twice to see how duplicates are treated, and the order names a statistic that
    // the report does not have.
    auto* dialog = keep(new wdRepEditSorting(frame, list({"Player", "Hands", "VPIP", "VPIP"}), order));
    EXPECT_EQ(dialog->GetTitle(), "Edit Report Sorting");
    vnReportCtrl* sort = dialog->getSortGrid();
    vnReportCtrl* available = dialog->getAvailableGrid();
    // "Not Shown" is kept although it is no column of the report, so opening the dialog does not
    // drop it.
    EXPECT_EQ(column(sort, 0), (std::vector<std::string>{"Hands", "Not Shown"}));
    EXPECT_EQ(column(sort, 1), (std::vector<std::string>{"Descending", "Ascending"})) << "only \"asc\" is ascending";
    // Statistics already used for sorting are taken out of the available list, and each occurrence
    // of a duplicate has a row of its own.
    EXPECT_EQ(column(available, 0), (std::vector<std::string>{"Player", "VPIP", "VPIP"}));

    // Moves keep the moved statistic selected.
    sort->setActiveRow(1, true, false, true);
    dialog->btnMvUp(wdRepEditSorting::ID_UP);
    EXPECT_EQ(column(sort, 0), (std::vector<std::string>{"Not Shown", "Hands"}));
    EXPECT_EQ(sort->getActiveRow(), 0);
    dialog->btnMvUp(wdRepEditSorting::ID_UP);
    EXPECT_EQ(column(sort, 0), (std::vector<std::string>{"Not Shown", "Hands"})) << "the first row stays";
    dialog->btnMvDn(wdRepEditSorting::ID_DOWN);
    // The selection follows the statistic and not the row number, so repeated presses keep moving
    // the same entry.
    EXPECT_EQ(sort->getActiveRow(), 1);
    EXPECT_EQ(column(sort, 0), (std::vector<std::string>{"Hands", "Not Shown"}));
    // A statistic outside the report gives nothing back to the available list.
    dialog->btnRem(wdRepEditSorting::ID_REMOVE);
    // After the moves "Not Shown" is the selected row 1, so that is the entry removed.
    EXPECT_EQ(column(sort, 0), std::vector<std::string>{"Hands"});
    EXPECT_EQ(column(available, 0), (std::vector<std::string>{"Player", "VPIP", "VPIP"}));
    // Adding moves it over; flipping changes its direction.
    available->setActiveRow(1, true, false, true);
    dialog->btnAdd(wdRepEditSorting::ID_ADD);
    EXPECT_EQ(column(sort, 0), (std::vector<std::string>{"Hands", "VPIP"}));
    // Adding takes one of the two VPIP rows away and leaves the other available.
    EXPECT_EQ(column(available, 0), (std::vector<std::string>{"Player", "VPIP"}));
    sort->setActiveRow(1, true, false, true);
    dialog->flipSelected();
    // The added VPIP was ascending, so one flip makes it Descending; "Hands" was not selected and
    // keeps its direction.
    EXPECT_EQ(column(sort, 1), (std::vector<std::string>{"Descending", "Descending"}));

    Array<wxString> namesOut;
    Array<bool_ref> ascending;
    // Fills two parallel lists: the flag at an index belongs to the name at the same index, and
    // false means descending.
    dialog->getSorting(namesOut, ascending);
    EXPECT_EQ(names(namesOut), (std::vector<std::string>{"Hands", "VPIP"}));
    ASSERT_EQ(ascending.getCount(), 2);
    EXPECT_FALSE(ascending[0]);

    // Through the settings item: an emptied list stores an empty order.
    store("Cash Player", "Sorted", list({"Player", "Hands"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    page->loadReport("Cash Player", "Sorted", false);
    cbiReportSettings* settings = page->getSettings();
    // Put into the settings item directly, so the dialog opens with one entry to remove.
    settings->orderBy.add(StatManager::st_orderby{"Hands", "desc"});
    onDialog = [&](WindowDialog& shown) {
        auto* sorting = dynamic_cast<wdRepEditSorting*>(&shown);
        sorting->getSortGrid()->setActiveRow(0, true, false, true);
        sorting->btnRem(wdRepEditSorting::ID_REMOVE);
        // The hook only returns the code; taking the emptied list over from the dialog is left to
        // hlSorting().
        return static_cast<int>(wxID_OK);
    };
    wxHyperlinkEvent link;
    settings->hlSorting(link);
    EXPECT_EQ(dialogs.back(), "Edit Report Sorting");
    EXPECT_TRUE(settings->orderBy.isEmpty());
    EXPECT_TRUE(settings->changedFlag);
}

TEST_F(PgGuiReportEditorDialogs, TheRowColourMustBeAStringExpressionAndOnlyItsEntryChanges)
{
    Array<StatManager::st_override> given;
    // The colour entry stands between two others, so a change of its position or of its neighbours
    // would show.
    given.add(StatManager::st_override{"orderby", "date_played=desc"});
    given.add(StatManager::st_override{"row_color", "rgb(1,2,3)"});
    given.add(StatManager::st_override{"stat", "x"});
    const std::string section = "Cash Hand";

    // Empty passes and adds nothing; a report without the entry keeps having none.
    auto* none = keep(new wdRepEditAdvanced(frame, section, true, Array<StatManager::st_override>()));
    EXPECT_EQ(none->GetTitle(), "Edit Report Advanced Options");
    EXPECT_TRUE(none->hasSummary());
    // okay() is the check behind the OK button and is called directly, as no modal loop runs.
    EXPECT_TRUE(none->okay());
    EXPECT_TRUE(none->getOvers().isEmpty());
    EXPECT_TRUE(asked.empty());

    // Cleared: the entry stays in its place, empty.
    auto* cleared = keep(new wdRepEditAdvanced(frame, section, false, given));
    EXPECT_FALSE(cleared->hasSummary());
    EXPECT_EQ(utf8(cleared->getExpression()->getExpression()), "rgb(1,2,3)");
    // Clearing the text empties the value but keeps the entry, so the count stays 3 and the other
    // two keep their places.
    cleared->getExpression()->setExpression(wxString());
    ASSERT_TRUE(cleared->okay());
    Array<StatManager::st_override> out = cleared->getOvers();
    ASSERT_EQ(out.getCount(), 3);
    EXPECT_EQ(out[1].m_type, "row_color");
    EXPECT_EQ(out[1].m_value, "");
    EXPECT_EQ(out[0].m_value, "date_played=desc");
    EXPECT_EQ(out[2].m_value, "x");
    EXPECT_EQ(given[1].m_value, "rgb(1,2,3)") << "the caller's list is not touched";

    // An rgb expression passes, a number does not, and one that does not parse gets its
    // own message alone.
    const struct
    {
        const char* expression;
        bool ok;
        const char* message;
    } rows[] = {
        {"if(amt_won>=0,rgb(225,255,255), rgb(255,225,225))", true, ""},
        {"amt_won", false, "Color Condition expression must evaluate to a string!"},
        {"if(amt_won>=0,rgb(225,255", false, "Row Color expression is NOT valid!"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        asked.clear();
        // A new dialog for each row starts from the same given list, so an accepted expression
        // cannot leak into the next case.
        auto* dialog = keep(new wdRepEditAdvanced(frame, section, true, given));
        dialog->getExpression()->setExpression(row.expression);
        EXPECT_EQ(dialog->okay(), row.ok);
        if (row.ok)
        {
            EXPECT_TRUE(asked.empty()) << captions();
            out = dialog->getOvers();
            ASSERT_EQ(out.getCount(), 3);
            // The accepted text is stored exactly as typed, including its spaces.
            EXPECT_EQ(out[1].m_value, row.expression);
            EXPECT_EQ(out[2].m_value, "x");
        }
        else
        {
            // Exactly one message is wanted: an expression that does not parse must not also be
            // reported as not being a string.
            ASSERT_EQ(asked.size(), 1u) << captions();
            EXPECT_EQ(asked[0].caption, "Invalid Expression");
            EXPECT_EQ(asked[0].message, row.message);
            EXPECT_EQ(utf8(dialog->getOvers()[1].m_value), "rgb(1,2,3)") << "a failed OK changes nothing";
        }
    }
    // A new entry is appended when there was none.
    auto* added = keep(new wdRepEditAdvanced(frame, section, true, Array<StatManager::st_override>()));
    added->getExpression()->setExpression("rgb(0,0,0)");
    ASSERT_TRUE(added->okay());
    ASSERT_EQ(added->getOvers().getCount(), 1);
    EXPECT_EQ(added->getOvers()[0].m_type, "row_color");

    // Cancel from the settings item keeps the report's flag and overrides.
    store("Cash Hand", "Coloured", list({"Hand #"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    page->loadReport("Cash Hand", "Coloured", false);
    cbiReportSettings* settings = page->getSettings();
    onDialog = [&](WindowDialog& shown) {
        auto* advanced = dynamic_cast<wdRepEditAdvanced*>(&shown);
        advanced->getSummaryBox()->SetValue(false);
        advanced->getExpression()->setExpression("rgb(9,9,9)");
        // Both the check box and the expression were changed before this Cancel, so the checks
        // below show that neither reaches the settings item.
        return static_cast<int>(wxID_CANCEL);
    };
    wxHyperlinkEvent link;
    settings->hlAdvanced(link);
    EXPECT_TRUE(settings->summary);
    EXPECT_TRUE(settings->overrides.isEmpty());
    EXPECT_FALSE(settings->changedFlag);
    // The same edits again, this time confirmed. The hook replaces the OK button, so it has to
    // call okay() itself and may return wxID_OK only when that succeeds.
    onDialog = [&](WindowDialog& shown) {
        auto* advanced = dynamic_cast<wdRepEditAdvanced*>(&shown);
        advanced->getSummaryBox()->SetValue(false);
        advanced->getExpression()->setExpression("rgb(9,9,9)");
        return advanced->okay() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    };
    settings->hlAdvanced(link);
    EXPECT_FALSE(settings->summary);
    // The report had no overrides before, so the colour entry is the only one stored.
    ASSERT_EQ(settings->overrides.getCount(), 1);
    EXPECT_EQ(settings->overrides[0].m_value, "rgb(9,9,9)");
    EXPECT_TRUE(settings->changedFlag);
}
} // namespace
