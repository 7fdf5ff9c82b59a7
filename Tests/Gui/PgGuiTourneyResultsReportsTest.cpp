// The results editor over its shipped report definitions, on tournaments stored by the real
// PokerStars import and given rebuys, add-ons and a bounty: every cell the editor reads
// says what its column is named for, the fields come from the lists themselves, and the
// editor opened from the results page's "Results" item saves a tournament and a player's
// result into tourney_summary and tourney_results.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/Time.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/QueryHooks.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Gui/Tournaments/cbiTourneyResults.h"
#include "Gui/Tournaments/wdTourneyResults.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
// One tournament is given known values and edited, the other stays as imported to show that edits
// do not spread.
const char* const kTourneyFiles[] = {
    "/fpdb/tour/Stars/Flop/NLHE-USD-HUSNG-20-201003.Hero.Wins.txt",
    "/fpdb/tour/Stars/Flop/NLHE-2max-USD-STT-20-201209.txt",
};

// Pumps until the list has been populated and no load is running or waiting.
bool settled(vnQueryCtrlBase* control)
{
    // Events are pumped once before the first look, so that a load requested just before the call
    // can get under way and the list's earlier state is not taken for the finished one.
    GuiFixture::pumpEvents(20);
    return GuiFixture::pumpUntil(
        [&] {
            return control->hasData() && control->isLoaded() && !control->isLoadPending() &&
                   !control->isRetrievePending();
        },
        30000);
}

// Finds a row by the value behind the cell instead of the formatted text, so the tests need not
// assume a sort order. Gives the first match, or -1 if there is none.
int rowOf(vnReportCtrl* grid, int column, const std::string& sortValue)
{
    for (int row = 0; row < grid->getRowCount(); ++row)
        if (grid->getSortDataIndex(row, column).utf8_string() == sortValue)
            return row;
    return -1;
}

// Sets up what the dialog needs to run its reports: loaded statistics and their cache, two
// imported tournaments, loaded lookups, and an active player. One tournament then gets round,
// distinct values, so that a cell filled from the wrong column shows.
class PgGuiTourneyResultsReports : public PlayersFixture
{
protected:
    void SetUp() override
    {
        PlayersFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "no corpus";
        StatManager::inst()->loadStats();
        wxString error;
        {
            // The inner block lets go of this connection before the imports start.
            SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "Reports", true);
            ASSERT_TRUE(connection) << utf8(error);
            ASSERT_TRUE(StatManager::inst()->cacheCreate(connection, error, true, false)) << utf8(error);
        }
        CurrencyManager::m_inst.init();
        for (const char* file : kTourneyFiles)
        {
            const ImportStarsRun::Tally tally = ImportStarsRun::importFile(TestSupport::corpusDir() + file);
            ASSERT_GT(tally.stored, 0) << file;
        }
        {
            SmartPointer<Connection> again = manager().getConnectionWait("Main", error, "Reports", true);
            ASSERT_TRUE(again) << utf8(error);
            // Loaded after the imports, so the lookups reflect the database as the importer left
            // it. The expected type descriptions below are taken from them.
            LookupManager::sm_inst.load(again);
        }
        tourney = scalar("SELECT min(id_tourney) FROM tourney_summary");
        other = scalar("SELECT max(id_tourney) FROM tourney_summary");
        // The smallest and largest id differ only if at least two tournaments were stored.
        ASSERT_NE(tourney, other);
        // False sorts before true, so DESC puts a player called Hero first. If there is none, the
        // first name in the alphabet is taken.
        hero = scalar("SELECT p.player_name FROM tourney_results r JOIN player p ON p.id_player = r.id_player "
                      "WHERE r.id_tourney = " + tourney + " ORDER BY p.player_name = 'Hero' DESC, 1 LIMIT 1");
        heroId = scalar("SELECT id_player FROM player WHERE player_name = '" + hero + "'");
        ASSERT_FALSE(heroId.empty());
        // A rebuy tournament with add-ons and a bounty, and a result with all of its parts.
        exec("UPDATE tourney_summary SET amt_buyin = 20.00, amt_fee = 2.00, amt_bounty = 5.00, amt_rebuy = 20.00, "
             "amt_addon = 10.00, amt_bounty_val = 4.50, amt_prize_pool = 1234.50, cnt_players = 18, "
             "date_rebuy_period_over = date_start + interval '65 minutes', currency = 'USD' WHERE id_tourney = " +
             tourney);
        // The counts are chosen to make the report's amounts easy to check: 2 rebuys of 20.00 give
        // 40.00, and 1.5 bounties of 4.50 give 6.75.
        exec("UPDATE tourney_results SET val_finish = 3, amt_won = 75.25, cnt_rebuy = 2, cnt_addon = 1, "
             "val_bounty = 1.5, flg_sat_seat = true WHERE id_tourney = " + tourney + " AND id_player = " + heroId);
        Player::inst()->setActivePlayer(wxString::FromUTF8(hero), kStars);
        // The queries' active player, as the program's start installs it.
        previousActive = QueryHooks::setActivePlayer(
            [](wxString& name, int& siteId) { return Player::inst()->getActivePlayer(&name, &siteId, false, true); });
        // Makes the dialog open with its active player box checked, which the tests below rely on.
        GuiOptions::setBoolean("TourneyResults", "ActivePlayer", true);
        // These two settings are given fixed values so that nothing stored earlier can narrow the
        // lists.
        ConnectionManager::inst()->setSetting(wxString(), "tourney_result_only", "false");
        ConnectionManager::inst()->setSetting(wxString(), "tourney_result_filter", wxString());
    }

    void TearDown() override
    {
        QueryHooks::setActivePlayer(previousActive);
        PlayersFixture::TearDown();
    }

    // Kept as text because they are pasted into SQL and compared with cell texts.
    std::string tourney, other, hero, heroId;
    // The hook that was installed before SetUp put in its own, for TearDown to put back.
    QueryHooks::ActivePlayerFn previousActive;
};

} // namespace

TEST_F(PgGuiTourneyResultsReports, EveryCellTheEditorReadsSaysWhatItsColumnIsNamedFor)
{
    Array<int> ids;
    ids.add(std::atoi(tourney.c_str()));
    ids.add(std::atoi(other.c_str()));
    wdTourneyResults dialog(ids, false);
    // The lists load once they are shown, as in the modal dialog.
    dialog.Show();
    vnQueryReport* list = dialog.tourneyGrid;
    ASSERT_TRUE(settled(list));
    vnReportCtrl* grid = list->grid;
    ASSERT_EQ(grid->getRowCount(), 2) << "one row per tournament, whatever its players and hands";
    // The highest column read below is 15.
    ASSERT_GE(grid->getColumnCount(), 16);
    const int row = rowOf(grid, 0, tourney);
    ASSERT_GE(row, 0);
    // The two lambdas read the same cell in two ways: text gives what the user sees, sort gives
    // the value behind it. Columns whose display format is not the point of the test are checked
    // through sort.
    auto text = [&](int column) { return grid->getDataIndex(row, column).utf8_string(); };
    auto sort = [&](int column) { return grid->getSortDataIndex(row, column).utf8_string(); };
    const std::string start = scalar("SELECT to_char(date_start, 'YYYY-MM-DD HH24:MI') FROM tourney_summary "
                                     "WHERE id_tourney = " + tourney);
    const std::string rebuyEnd = scalar("SELECT to_char(date_rebuy_period_over, 'YYYY-MM-DD HH24:MI') FROM "
                                        "tourney_summary WHERE id_tourney = " + tourney);
    // Parses a shown date and writes it again to the minute, so the check does not depend on the
    // display format. A cell that cannot be parsed comes back with its text, and the failed
    // comparison then shows it.
    auto minutes = [](const std::string& cell) {
        wxDateTime when;
        wxString::const_iterator end;
        return when.ParseDateTime(wxString::FromUTF8(cell), &end) ? when.Format("%Y-%m-%d %H:%M").utf8_string()
                                                                   : "not a date: " + cell;
    };
    EXPECT_EQ(minutes(text(2)), rebuyEnd);
    EXPECT_EQ(minutes(text(3)), start);
    EXPECT_EQ(text(4), "PokerStars");
    EXPECT_EQ(sort(5), scalar("SELECT tourney_no FROM tourney_summary WHERE id_tourney = " + tourney));
    // The parts are in the order buy-in, bounty, fee: 20.00, 5.00 and 2.00.
    EXPECT_EQ(text(6), "$20.00+$5.00+$2.00");
    // The expected description is looked up from the stored type id, so the test holds whatever
    // type the importer chose.
    EXPECT_EQ(text(7), LookupManager::sm_inst
                           .getTourneyTypeDesc(std::atoi(
                               scalar("SELECT id_tourney_type FROM tourney_summary WHERE id_tourney = " + tourney)
                                   .c_str()))
                           .utf8_string());
    EXPECT_EQ(text(8), LookupManager::sm_inst
                           .getTableTypeDesc(std::atoi(
                               scalar("SELECT id_table_type FROM tourney_summary WHERE id_tourney = " + tourney)
                                   .c_str()))
                           .utf8_string());
    // The sort value is a date in text form and needs the program's own parser. Comparing to the
    // minute leaves the seconds out.
    EXPECT_EQ(Time::LegacyParseDate(grid->getSortDataIndex(row, 9), true).Format("%Y-%m-%d %H:%M").utf8_string(),
              start);
    EXPECT_EQ(sort(10), "18");
    EXPECT_EQ(text(11), "20.00");
    EXPECT_EQ(text(12), "10.00");
    EXPECT_EQ(text(13), "1234.50");
    EXPECT_EQ(text(14), "4.50");
    EXPECT_EQ(text(15), "USD");
    // The other tournament has no bounty: two parts.
    const int plain = rowOf(grid, 0, other);
    ASSERT_GE(plain, 0);
    const std::string plainBuyin = grid->getDataIndex(plain, 6).utf8_string();
    EXPECT_EQ(std::count(plainBuyin.begin(), plainBuyin.end(), '+'), 1) << plainBuyin;

    // The first listed tournament is the active row, and its fields come from the list.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return grid->getActiveRow() == row; }, 10000));
    // The active row can change before the fields have been filled from it, so the events that
    // follow are given time to run.
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(dialog.tourneyNumberText->GetValue().utf8_string(), sort(5));
    // The next three fields are the parts of the joined cell in column 6, each with its dollar
    // sign. The rebuy, add-on and bounty prize costs further down have columns of their own and
    // come without one.
    EXPECT_EQ(dialog.buyinText->GetValue(), "$20.00");
    EXPECT_EQ(dialog.feeText->GetValue(), "$2.00");
    EXPECT_EQ(dialog.bountyFeeText->GetValue(), "$5.00");
    // No column holds the minutes: they are the time from the start to the end of the rebuy
    // period, set to 65 in SetUp.
    EXPECT_EQ(dialog.rebuyMinutesText->GetValue(), "65");
    EXPECT_EQ(dialog.rebuyCostText->GetValue(), "20.00");
    EXPECT_EQ(dialog.addonCostText->GetValue(), "10.00");
    EXPECT_EQ(dialog.bountyPrizeText->GetValue(), "4.50");
    EXPECT_EQ(dialog.entrantsText->GetValue(), "18");
    EXPECT_EQ(dialog.prizePoolText->GetValue(), "1234.50");
    EXPECT_EQ(dialog.currencyCombo->GetValue(), "USD");
    EXPECT_EQ(dialog.typeCombo->GetValue().utf8_string(), text(7));
    EXPECT_EQ(dialog.descCombo->GetValue().utf8_string(), text(8));

    // The results list of that tournament: one row per player, the hero's row active.
    vnReportCtrl* results = dialog.resultsGrid->grid;
    // This list depends on the active tournament, so it is waited for separately.
    ASSERT_TRUE(settled(dialog.resultsGrid));
    EXPECT_EQ(std::to_string(results->getRowCount()),
              scalar("SELECT count(*) FROM tourney_results WHERE id_tourney = " + tourney));
    const int mine = rowOf(results, 1, heroId);
    ASSERT_GE(mine, 0);
    EXPECT_EQ(results->getSortDataIndex(mine, 0).utf8_string(), tourney);
    // The key is id, site and name joined with '|'.
    EXPECT_EQ(results->getSortDataIndex(mine, 2).utf8_string(),
              heroId + "|" + std::to_string(kStars) + "|" + hero)
        << "the player key the report adds";
    EXPECT_EQ(results->getSortDataIndex(mine, 3), "3");
    EXPECT_EQ(results->getDataIndex(mine, 4).utf8_string(), hero);
    EXPECT_EQ(results->getDataIndex(mine, 5), "75.25");
    EXPECT_EQ(results->getSortDataIndex(mine, 6), "2");
    EXPECT_EQ(results->getDataIndex(mine, 7), "40.00") << "two rebuys of 20.00";
    EXPECT_EQ(results->getSortDataIndex(mine, 8), "1");
    EXPECT_EQ(results->getDataIndex(mine, 9), "10.00");
    // Compared as a number, since 1.5 and 1.50 would both be right.
    EXPECT_DOUBLE_EQ(wxAtof(results->getSortDataIndex(mine, 10)), 1.5);
    EXPECT_EQ(results->getDataIndex(mine, 11), "6.75") << "one and a half bounties of 4.50";
    // Lowercased so that the spelling of the boolean does not matter.
    EXPECT_EQ(results->getSortDataIndex(mine, 12).Lower(), "true");
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return results->getActiveRow() == mine; }, 10000));
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(dialog.playerText->GetValue().utf8_string(), hero);
    EXPECT_EQ(dialog.finishText->GetValue(), "3");
    EXPECT_EQ(dialog.prizeWonText->GetValue(), "75.25");
    EXPECT_EQ(dialog.rebuysText->GetValue(), "2");
    EXPECT_EQ(dialog.addonsText->GetValue(), "1");
    EXPECT_DOUBLE_EQ(wxAtof(dialog.bountiesWonText->GetValue()), 1.5);
    EXPECT_TRUE(dialog.satelliteSeatBox->GetValue());
    // A player without a seat reads unchecked.
    for (int r = 0; r < results->getRowCount(); ++r)
        if (r != mine)
        {
            // SetUp gave a seat to the hero alone, so every other row must read false.
            EXPECT_EQ(results->getSortDataIndex(r, 12).Lower(), "false") << r;
        }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Drives the real modal dialog from a timer. The click blocks until the dialog closes, so each
// user step has to run inside the modal loop, and the database is checked after it has ended.
TEST_F(PgGuiTourneyResultsReports, TheResultsItemOpensTheEditorThatSavesATournamentAndAResult)
{
    auto* item = new cbiTourneyResults(frame);
    auto* button = dynamic_cast<wxButton*>(item->FindWindow(cbiTourneyResults::ID_RESULTS));
    ASSERT_TRUE(button);
    const std::string otherBefore =
        scalar("SELECT amt_buyin || '+' || amt_fee || '|' || cnt_players FROM tourney_summary WHERE id_tourney = " +
               other);
    // Failures are gathered inside the timer handler and reported once the click has returned. The
    // list of finished steps shows how far the run got.
    std::vector<std::string> failures;
    std::vector<std::string> done;
    // The user's steps inside the editor's modal loop, each taken on a tick once what it
    // waits for is on the screen; a step that waits too long ends the dialog.
    int step = 0;
    int waited = 0;
    wxTimer ticks;
    // The same conditions as in settled(), but without pumping: the modal loop already handles
    // events, and the next tick simply asks again.
    auto idle = [](vnQueryCtrlBase* c) {
        return c->hasData() && c->isLoaded() && !c->isLoadPending() && !c->isRetrievePending();
    };
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wdTourneyResults* dialog = nullptr;
        // The dialog is created inside the click handler, so the test has no pointer to it and
        // searches the open windows on each tick.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wdTourneyResults*>(w))
                dialog = d;
        // Ticks before the dialog is modal do nothing and are not counted as waiting.
        if (!dialog || !dialog->IsModal())
            return;
        // Ends the run with a failure text, or with an empty one for success. The timer stops
        // before the dialog is closed, so no later tick acts on a dialog that is going away.
        auto finish = [&](const std::string& failure) {
            if (!failure.empty())
                failures.push_back(failure);
            ticks.Stop();
            dialog->EndModal(wxID_CANCEL);
        };
        // At 50 ms a tick, 600 ticks give each step about 30 seconds, as the counter starts again
        // after every step.
        if (++waited > 600)
            return finish("step " + std::to_string(step) + " waited too long: " +
                          utf8(dialog->tourneyGrid->getEmptyText()));
        vnReportCtrl* grid = dialog->tourneyGrid->grid;
        vnReportCtrl* results = dialog->resultsGrid->grid;
        // Looked up afresh on every tick, because a reload may move the rows or leave the list
        // empty for a while. The result is then -1.
        const int row = rowOf(grid, 0, tourney);
        const int mine = rowOf(results, 1, heroId);
        switch (step)
        {
        case 0:
            // Opened for all tournaments: the active player's two, with the box checked.
            if (!idle(dialog->tourneyGrid))
                return;
            if (!dialog->activePlayerBox || !dialog->activePlayerBox->GetValue())
                return finish("the active player box is not checked");
            if (grid->getRowCount() != 2 || row < 0)
                return finish("listed: " + std::to_string(grid->getRowCount()));
            // Making the row active is what brings its values into the fields. The next step waits
            // for that.
            grid->setActiveRow(row);
            done.push_back("listed");
            break;
        case 1:
        {
            // Typing before the fields are filled would let the incoming values overwrite the
            // edit.
            if (dialog->buyinText->GetValue() != "$20.00")
                return;
            // ChangeValue sets the text without sending a text event, unlike SetValue.
            dialog->feeText->ChangeValue("$2.50");
            dialog->entrantsText->ChangeValue("27");
            // The handler is called directly with the event a click would send, so the save has
            // run by the time the call returns.
            wxCommandEvent save(wxEVT_BUTTON, wdTourneyResults::ID_SAVE);
            dialog->btnTnySave(save);
            done.push_back("tournament saved");
            break;
        }
        case 2:
            // After the save's reload the tournament is active again and its players listed
            // with the active player's row brought up.
            if (!idle(dialog->tourneyGrid) || !idle(dialog->resultsGrid) || mine < 0 ||
                results->getActiveRow() != mine || dialog->finishText->GetValue() != "3")
                return;
            if (grid->getActiveRow() != row)
                return finish("the saved tournament is not the active row");
            if (dialog->entrantsText->GetValue() != "27")
                return finish("entrants after the reload: " + utf8(dialog->entrantsText->GetValue()));
            // Place, prize, rebuys and seat are changed and the add-ons are left alone, so the
            // final query can tell edited columns from kept ones.
            dialog->finishText->ChangeValue("1");
            dialog->prizeWonText->ChangeValue("$120.00");
            dialog->rebuysText->ChangeValue("4");
            dialog->satelliteSeatBox->SetValue(false);
            {
                wxCommandEvent save(wxEVT_BUTTON, wdTourneyResults::ID_PLAYER_SAVE);
                dialog->btnPlySave(save);
            }
            done.push_back("result saved");
            break;
        case 3:
            // The new place shows up in the list only after the results have been loaded again, so
            // it marks the end of the reload.
            if (!idle(dialog->resultsGrid) || mine < 0 || results->getSortDataIndex(mine, 3) != "1")
                return;
            if (results->getDataIndex(mine, 5) != "120.00")
                return finish("the prize shown: " + utf8(results->getDataIndex(mine, 5)));
            done.push_back("result listed");
            return finish(std::string());
        }
        // Reached only by a break, when a step is done. A return leaves the step as it is, to be
        // tried again on the next tick.
        ++step;
        waited = 0;
    });
    // Has to start before the click, since ProcessEvent does not return while the dialog is open.
    ticks.Start(50);
    wxCommandEvent click(wxEVT_BUTTON, cbiTourneyResults::ID_RESULTS);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    // Needed if the dialog never opened, because finish() then never ran.
    ticks.Stop();
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
    // The four are listed, tournament saved, result saved and result listed. If the dialog never
    // opens, no failure is recorded and this count is what shows it.
    EXPECT_EQ(done.size(), 4u) << "steps done: " << done.size();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The fee and entrants are the new ones. The buy-in and bounty must come through the save as
    // they were.
    EXPECT_EQ(scalar("SELECT amt_buyin || '+' || amt_fee || '+' || amt_bounty || '|' || cnt_players FROM "
                     "tourney_summary WHERE id_tourney = " + tourney),
              "20.00+2.50+5.00|27");
    EXPECT_EQ(scalar("SELECT val_finish || '|' || amt_won || '|' || cnt_rebuy || '|' || cnt_addon || '|' || "
                     "flg_sat_seat FROM tourney_results WHERE id_tourney = " + tourney + " AND id_player = " + heroId),
              "1|120.00|4|1|false");
    EXPECT_EQ(scalar("SELECT amt_buyin || '+' || amt_fee || '|' || cnt_players FROM tourney_summary WHERE "
                     "id_tourney = " + other),
              otherBefore)
        << "only the highlighted tournament";
    // The prize must not reach a player of the other tournament.
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_results WHERE id_tourney = " + other + " AND amt_won = 120"), "0");
}

// With nobody to restrict the list to, a checked box must neither empty the list nor break its
// query.
TEST_F(PgGuiTourneyResultsReports, WithoutAnActivePlayerTheActivePlayerBoxListsEveryTournament)
{
    // An empty name and site -1 replace the player chosen in SetUp.
    Player::inst()->setActivePlayer(wxString(), -1);
    wdTourneyResults dialog(Array<int>(), true);
    dialog.Show();
    // The pointer is tested first, so a dialog without the box fails the check instead of
    // crashing.
    ASSERT_TRUE(dialog.activePlayerBox && dialog.activePlayerBox->GetValue());
    ASSERT_TRUE(settled(dialog.tourneyGrid)) << utf8(dialog.tourneyGrid->getEmptyText());
    EXPECT_EQ(dialog.tourneyGrid->grid->getRowCount(), 2) << utf8(dialog.tourneyGrid->getEmptyText());
    // A failed load puts its message into the list's empty text, so that text is searched for an
    // error.
    EXPECT_FALSE(dialog.tourneyGrid->getEmptyText().Contains("Error")) << utf8(dialog.tourneyGrid->getEmptyText());
}
