// The tournament results editor on tournaments stored by the real PokerStars import: the
// controls of the two openings, the saved filter on its button, the fields filled from the
// active row of the tournament list, "&Save" for a changed buy-in and fee, for nothing
// changed, for two tournaments and for rebuy minutes out of range, and clearing places.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/hyperlink.h>
#include <wx/textctrl.h>

#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Tournaments/cbiTourneyResults.h"
#include "Gui/Tournaments/wdTourneyResults.h"
#include "Import/ImportAuto.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
// Opens the tournament results editor on two imported tournaments and works it through its button
// handlers, checking the outcome by SQL and by the recorded message boxes. A test fills the
// dialog's list by hand, makes one or both rows active, which loads the edit fields, then changes
// fields and saves. The tests write selectionSettled and pendingTourneyId themselves, so that the
// dialog's selection state is known before a save. The last test needs no dialog: it sets the
// automatic import's state to running and checks that both ways into the editor are refused.
const char* const kTourneyFiles[] = {
    "/fpdb/tour/Stars/Flop/NLHE-USD-HUSNG-20-201003.Hero.Wins.txt",
    "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt",
};

// The ids are kept in ascending order and fill adds rows in that order, so row 0 of the list is
// ids[0] and row 1 is ids[1].
class PgGuiTourneyResultsDialog : public PlayersFixture
{
protected:
    void SetUp() override
    {
        PlayersFixture::SetUp();
        // The base SetUp may have skipped or failed, and that alone does not stop this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "no corpus";
        CurrencyManager::m_inst.init();
        for (const char* file : kTourneyFiles)
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            ASSERT_GT(tally.stored, 0) << file;
        }
        // With one column selected, the helper's text is just the ids with "|" between them, such
        // as "1|2", so a single split is enough.
        for (const wxString& id : wxSplit(wxString::FromUTF8(rows("SELECT id_tourney FROM tourney_summary ORDER BY 1")), '|'))
            ids.add(wxAtoi(id));
        ASSERT_EQ(ids.getCount(), 2);
    }

    // The tournament list as its report gives it, one row per stored tournament.
    void fill(wdTourneyResults& dialog)
    {
        vnReportCtrl* grid = dialog.tourneyGrid->grid;
        // Cells up to index 15 are written below, so the list needs 16 columns; those it already
        // has are kept.
        while (grid->getColumnCount() < 16)
            grid->addColumn(wxString::Format("c%d", grid->getColumnCount()), wxString(), 40, vnReportCtrl::SORT_TEXT,
                            vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
        for (int i = 0; i < ids.getCount(); ++i)
        {
            const std::string id = std::to_string(ids[i]);
            // One query returns seven fields joined by ";". In SQL a NULL operand makes the whole
            // joined text NULL, so a missing end of the rebuy period is replaced by the start
            // date. The two dates are then equal, which gives the 0 rebuy minutes expected later.
            const wxArrayString cells = wxSplit(
                wxString::FromUTF8(scalar(
                    "SELECT tourney_no || ';' || to_char(date_start, 'YYYY-MM-DD HH24:MI:SS') || ';' || "
                    "to_char(coalesce(date_rebuy_period_over, date_start), 'YYYY-MM-DD HH24:MI:SS') || ';' || "
                    "'$' || amt_buyin || '+$' || amt_fee || ';' || cnt_players || ';' || amt_prize_pool || ';' || "
                    "currency FROM tourney_summary WHERE id_tourney=" + id)),
                ';');
            ASSERT_EQ(cells.size(), 7u);
            grid->addRow(i + 1);
            // The cells follow the query: 0 number, 1 start, 2 end of the rebuy period, 3 buy-in
            // with fee, 4 entrants, 5 prize pool, 6 currency. The start goes into both columns 3
            // and 9.
            grid->setDataIndex(i, 0, id, id);
            grid->setDataIndex(i, 2, cells[2], cells[2]);
            grid->setDataIndex(i, 3, cells[1], cells[1]);
            grid->setDataIndex(i, 5, "#" + cells[0], cells[0]);
            grid->setDataIndex(i, 6, cells[3], cells[3]);
            grid->setDataIndex(i, 9, cells[1], cells[1]);
            grid->setDataIndex(i, 10, cells[4], cells[4]);
            // The shown text carries colour markup on purpose: the dialog has to strip it and put
            // plain "0.00" into the rebuy cost field.
            grid->setDataIndex(i, 11, "{CLR:999999}0.00", "0");
            grid->setDataIndex(i, 12, "0.00", "0");
            grid->setDataIndex(i, 13, cells[5], cells[5]);
            grid->setDataIndex(i, 14, "0.00", "0");
            grid->setDataIndex(i, 15, cells[6], cells[6]);
        }
    }

    // Calls the handler directly, without an event loop; an id other than these three does
    // nothing.
    static void press(wdTourneyResults& dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        if (id == wdTourneyResults::ID_SAVE)
            dialog.btnTnySave(event);
        else if (id == wdTourneyResults::ID_CLEAR_PLACES)
            dialog.btnClearPlaces(event);
        else if (id == wdTourneyResults::ID_CLEAR_PRIZES)
            dialog.btnClearPrizes(event);
    }

    std::string summary(int id)
    {
        // Gives a text such as "10.00+1.00|7", so that buy-in, fee and entrants can be compared at
        // once.
        return scalar("SELECT amt_buyin || '+' || amt_fee || '|' || cnt_players FROM tourney_summary WHERE id_tourney=" +
                      std::to_string(id));
    }

    Array<int> ids;
};
} // namespace

TEST_F(PgGuiTourneyResultsDialog, TheTwoOpeningsAndTheSavedFilter)
{
    EXPECT_FALSE(wdTourneyResults::importRunning());
    // Both settings are stored before the dialog is created, because it takes them over when it
    // opens.
    ConnectionManager::inst()->setSetting(wxString(), "tourney_result_filter", "saved");
    ConnectionManager::inst()->setSetting(wxString(), "tourney_result_only", "True");
    {
        // The opening without given tournaments has the filter button, the two boxes and the link;
        // the one for a list of ids, further down, has none of them.
        wdTourneyResults all(Array<int>(), true);
        ASSERT_TRUE(all.activePlayerBox && all.onlyNeedingBox && all.selectAllLink);
        EXPECT_FALSE(all.onlyNeedingBox->GetValue()) << "only exactly \"true\" checks the box";
        auto* filters = dynamic_cast<wxButton*>(all.FindWindow(wdTourneyResults::ID_FILTER));
        ASSERT_TRUE(filters);
        EXPECT_EQ(filters->GetLabel(), "&Filters ON");
        EXPECT_EQ(filters->GetForegroundColour(), wxColour(0, 0, 255));
        EXPECT_EQ(all.filterText, "saved");
        EXPECT_TRUE(all.pendingTourneyId.empty());
        EXPECT_EQ(all.navTab.tabOrder.getCount(), 27);
        // The tab order runs from the tournament fields to the list's controls and from the
        // first field back to the player's "Sa&ve".
        EXPECT_EQ(all.navTab.targetFrom(all.bountyPrizeText, true), all.activePlayerBox);
        EXPECT_EQ(all.navTab.targetFrom(all.buyinText, false), all.playerSaveButton);

        // No player row: the player fields read "N/A" and are disabled.
        all.plyLoad();
        for (wxTextCtrl* field : {all.playerText, all.finishText, all.prizeWonText, all.rebuysText, all.addonsText,
                                  all.bountiesWonText})
        {
            EXPECT_EQ(field->GetValue(), "N/A");
            EXPECT_FALSE(field->IsEnabled());
        }
        EXPECT_FALSE(all.satelliteSeatBox->GetValue());
        // With the player fields disabled, the order passes over them.
        EXPECT_EQ(all.navTab.targetFrom(all.clearPrizesButton, true), all.playerSaveButton);
    }
    {
        wdTourneyResults listed(ids, false);
        EXPECT_FALSE(listed.activePlayerBox || listed.onlyNeedingBox || listed.selectAllLink);
        EXPECT_FALSE(listed.FindWindow(wdTourneyResults::ID_FILTER));
        EXPECT_TRUE(listed.filterText.empty());
        EXPECT_EQ(listed.pendingTourneyId, wxString::Format("%d", ids[0]));
        EXPECT_EQ(listed.GetTitle(), "Tournament Results");
        EXPECT_EQ(listed.navTab.tabOrder.getCount(), 23) << "without the boxes, the link and \"&Filters\"";
    }
    // Emptied again, so that a dialog opened later on this database does not start with the filter
    // on.
    ConnectionManager::inst()->setSetting(wxString(), "tourney_result_filter", wxString());
    ConnectionManager::inst()->setSetting(wxString(), "tourney_result_only", wxString());
}

TEST_F(PgGuiTourneyResultsDialog, FieldsFromTheRowAndSavingThem)
{
    wdTourneyResults dialog(ids, false);
    fill(dialog);
    vnReportCtrl* grid = dialog.tourneyGrid->grid;
    dialog.selectionSettled = true;
    dialog.pendingTourneyId.clear();
    grid->setActiveRow(0);
    const std::string before = summary(ids[0]);
    // The second tournament's values are kept as well, to show that a save for row 0 leaves it
    // alone.
    const std::string other = summary(ids[1]);
    const wxString buyin = dialog.buyinText->GetValue();
    EXPECT_TRUE(buyin.StartsWith("$")) << utf8(buyin);
    EXPECT_EQ(dialog.rebuyCostText->GetValue(), "0.00") << "markup removed";
    EXPECT_EQ(dialog.rebuyMinutesText->GetValue(), "0");
    // The field takes the bare number, not the "#" form shown in the list.
    EXPECT_EQ(dialog.tourneyNumberText->GetValue(), grid->getSortDataIndex(0, 5));

    // Nothing changed: nothing written, nothing said.
    press(dialog, wdTourneyResults::ID_SAVE);
    // The save ran with the loaded values untouched, so unchanged fields must not count as edits
    // or bring up a message.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(summary(ids[0]), before);

    // ChangeValue sends no text event, so the save has to find the edit from the field's content.
    dialog.buyinText->ChangeValue("$10");
    dialog.feeText->ChangeValue("$1");
    press(dialog, wdTourneyResults::ID_SAVE);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The first ten characters are exactly "10.00+1.00"; the entrants after them are left out of
    // the comparison.
    EXPECT_EQ(summary(ids[0]).substr(0, 10), "10.00+1.00");
    EXPECT_EQ(summary(ids[1]), other) << "only the highlighted tournament";
}

TEST_F(PgGuiTourneyResultsDialog, SeveralTournamentsRebuyMinutesAndClearing)
{
    // Each step on a dialog of its own, as a save reloads the list.
    auto both = [this](wdTourneyResults& dialog) {
        fill(dialog);
        vnReportCtrl* grid = dialog.tourneyGrid->grid;
        dialog.pendingTourneyId.clear();
        grid->setActiveRow(0);
        // The last argument adds row 1 to the selection instead of replacing row 0, and the count
        // of 2 below confirms it.
        grid->setActiveRow(1, true, true);
        ASSERT_EQ(grid->getActiveRows().getCount(), 2);
        dialog.selectionSettled = true;
    };
    {
        wdTourneyResults dialog(ids, false);
        both(dialog);
        EXPECT_EQ(dialog.tourneyNumberText->GetValue(), "[Multiple]");
        EXPECT_FALSE(dialog.playerSaveButton->IsEnabled());
        // "Changed Settings" with nothing changed.
        answers.push_back(wxNO);
        // The answer No stands for "Changed Settings" in this question, so the save goes on and
        // then finds nothing to apply. One answer is enough, as the second box is a plain notice.
        press(dialog, wdTourneyResults::ID_SAVE);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[0].rfind("Apply to All?: ", 0) == 0) << boxes[0];
        EXPECT_EQ(boxes[1], "No Changes: There are no changes to apply.");
    }
    {
        // Rebuy minutes out of range: said once per tournament, the entrants still written.
        boxes.clear();
        wdTourneyResults dialog(ids, false);
        both(dialog);
        dialog.rebuyMinutesText->ChangeValue("301");
        dialog.entrantsText->ChangeValue("7");
        answers.push_back(wxNO);
        press(dialog, wdTourneyResults::ID_SAVE);
        // One question and two errors, one for each tournament. The bad minutes do not hold back
        // the entrants, which become 7 in both rows.
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1], "Error: Invalid value for Rebuy Minutes");
        EXPECT_EQ(boxes[2], "Error: Invalid value for Rebuy Minutes");
        EXPECT_EQ(scalar("SELECT string_agg(cnt_players::text, ',') FROM tourney_summary"), "7,7");
    }
    {
        // "&Cancel" stops.
        boxes.clear();
        wdTourneyResults dialog(ids, false);
        both(dialog);
        // The value differs from the 7 left by the previous step, so a write in spite of "&Cancel"
        // would show up as 8.
        dialog.entrantsText->ChangeValue("8");
        answers.push_back(wxCANCEL);
        press(dialog, wdTourneyResults::ID_SAVE);
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(scalar("SELECT string_agg(cnt_players::text, ',') FROM tourney_summary"), "7,7");
    }
    {
        // Clearing places: one question, both tournaments; No leaves them.
        exec("UPDATE tourney_results SET val_finish = 1");
        boxes.clear();
        wdTourneyResults dialog(ids, false);
        both(dialog);
        answers.push_back(wxNO);
        press(dialog, wdTourneyResults::ID_CLEAR_PLACES);
        // All results were given place 1 above, so a count other than 0 shows that No kept them.
        EXPECT_NE(scalar("SELECT count(*) FROM tourney_results WHERE val_finish <> 0"), "0");
        answers.push_back(wxYES);
        press(dialog, wdTourneyResults::ID_CLEAR_PLACES);
        EXPECT_EQ(scalar("SELECT count(*) FROM tourney_results WHERE val_finish <> 0"), "0");
        // Two presses brought two boxes: the question comes once per press, not once per
        // tournament.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[1].rfind("Confirm Clear Places: Are you sure", 0) == 0) << boxes[1];
    }
}

TEST_F(PgGuiTourneyResultsDialog, RefusedWhileAnImportRunsFromTheItemAndTheGridCommand)
{
    // The frame is the parent and deletes its child windows, so the test does not delete the item.
    auto* item = new cbiTourneyResults(frame);
    EXPECT_EQ(item->getName(), "Results");
    auto* button = dynamic_cast<wxButton*>(item->FindWindow(cbiTourneyResults::ID_RESULTS));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetLabel(), "Edit Tournament Results");

    wdTourneyResults::install();
    // The hooks can be read only by replacing them: an empty set goes in, the installed one comes
    // back and is put in place again at once.
    const vnQueryReport::Hooks hooks = vnQueryReport::setHooks(vnQueryReport::Hooks());
    vnQueryReport::setHooks(hooks);
    ASSERT_TRUE(hooks.editTourneys);

    // Only the state is set and no import is started. The object is shared by the whole process,
    // so the state goes back to STOPPED before the checks.
    ImportAuto::inst()->state.store(ImportAuto::RUNNING);
    EXPECT_TRUE(wdTourneyResults::importRunning());
    wxCommandEvent click(wxEVT_BUTTON, cbiTourneyResults::ID_RESULTS);
    click.SetEventObject(button);
    // The event is handled before ProcessEvent returns, so the first refusal is recorded before
    // the grid command is called.
    button->GetEventHandler()->ProcessEvent(click);
    hooks.editTourneys(ids);
    ImportAuto::inst()->state.store(ImportAuto::STOPPED);
    // One box from the button and one from the grid command, both with the same text.
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& box : boxes)
        EXPECT_EQ(box, "Unable to Open: You cannot change tournament results while an import is running.");
    EXPECT_TRUE(item->IsEnabled()) << "the item stays usable";
}
