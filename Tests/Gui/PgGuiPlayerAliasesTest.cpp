// The aliases dialog over the hands of a real PokerStars file: adding and removing aliases
// through the pool task and its progress window, what that does to the previous players and
// the change signal, the refusal for two players of one hand, and the progress window that
// cannot be closed while its task runs.
#include <thread>

#include <gtest/gtest.h>

#include "Core/ThreadPool.h"
#include "Gui/Players/wdAliases.h"
#include "Gui/Players/wdPlayerFinder.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
class PgGuiPlayerAliases : public PlayersFixture
{
protected:
    void SetUp() override
    {
        PlayersFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        hero = importStars();
        ASSERT_FALSE(hero.empty());
        heroId = playerId(hero);
        addPlayer(900001, kStars, "Zed");
        addPlayer(900002, kStars, "Yul");
        Player::inst()->setActivePlayer(wxString::FromUTF8(hero), kStars);
        Player::inst()->setPreviousPlayers(Array<wxString>(), Array<int>(), false);
        Player::inst()->addPreviousPlayer("Zed", kStars, true, false, 0);
        Player::inst()->addPreviousPlayer("Yul", kStars, true, false, 1);
    }
    void TearDown() override
    {
        wdPlayerFinder::setModalHook(nullptr);
        PlayersFixture::TearDown();
    }

    // The finder chooses this player.
    static void finderChooses(const wxString& name)
    {
        wdPlayerFinder::setModalHook([name](wdPlayerFinder& finder) {
            finder.choose(kStars, name);
            return static_cast<int>(wxID_OK);
        });
    }

    static void press(wdAliases& dialog, void (wdAliases::*handler)(wxCommandEvent&))
    {
        wxCommandEvent event(wxEVT_BUTTON);
        (dialog.*handler)(event);
    }

    // Makes the row of that name the active one.
    static void select(wdAliases& dialog, const std::string& name)
    {
        for (int row = 0; row < dialog.grid()->getRowCount(); ++row)
            if (dialog.grid()->getDataIndex(row, 1).utf8_string() == name)
                dialog.grid()->setActiveRow(row);
    }

    std::string aliasesOfHero()
    {
        return rows("SELECT player_name FROM player WHERE id_player_alias = " + std::to_string(heroId) +
                    " ORDER BY player_name");
    }

    std::string hero;
    int heroId = 0;
};

TEST_F(PgGuiPlayerAliases, AddingAndRemovingAliasesKeepsThePreviousPlayersInStep)
{
    SignalCounter changes(Player::inst()->m_sigChange);
    wdAliases dialog(heroId);
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("Aliases for " + hero + " (") +
                                     LookupManager::sm_inst.getSiteDisplayName(kStars) + ")");
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_EQ(dialog.grid()->getRowCount(), 0);

    // The first alias: asked, set by the pool task, gone from the previous players, one
    // change signal, the list read again.
    finderChooses("Zed");
    answers = {wxYES};
    press(dialog, &wdAliases::btnAdd);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')),
              "Confirm Alias: Are you sure you want to have 'Zed' (" +
                  LookupManager::sm_inst.getSiteDisplayName(kStars).utf8_string() + ") aliased to this screen name?");
    EXPECT_EQ(aliasesOfHero(), "Zed");
    EXPECT_EQ(column(dialog.grid(), 1), "Zed");
    EXPECT_EQ(column(dialog.grid(), 0), "900001");
    EXPECT_EQ(previous(), "Yul@100");
    EXPECT_EQ(changes.count, 1);

    // A second one: no signal.
    finderChooses("Yul");
    answers = {wxYES};
    press(dialog, &wdAliases::btnAdd);
    EXPECT_EQ(aliasesOfHero(), "Yul|Zed");
    EXPECT_EQ(column(dialog.grid(), 1), "Yul|Zed");
    EXPECT_EQ(previous(), "");
    EXPECT_EQ(changes.count, 1);

    // No answers but Yes go ahead.
    finderChooses("Yul");
    answers = {wxNO};
    press(dialog, &wdAliases::btnRem);
    EXPECT_EQ(aliasesOfHero(), "Yul|Zed");

    // Removing one of two: back at the front of the previous players, no signal.
    select(dialog, "Yul");
    answers = {wxYES};
    press(dialog, &wdAliases::btnRem);
    EXPECT_EQ(aliasesOfHero(), "Zed");
    EXPECT_EQ(column(dialog.grid(), 1), "Zed");
    EXPECT_EQ(previous(), "Yul@100");
    EXPECT_EQ(changes.count, 1);

    // Removing the last one: first in the previous players, and the signal.
    select(dialog, "Zed");
    answers = {wxYES};
    press(dialog, &wdAliases::btnRem);
    EXPECT_EQ(aliasesOfHero(), "");
    EXPECT_EQ(dialog.grid()->getRowCount(), 0);
    EXPECT_EQ(previous(), "Zed@100|Yul@100");
    EXPECT_EQ(changes.count, 2);

    // Remove with no rows does nothing.
    const size_t asked = boxes.size();
    press(dialog, &wdAliases::btnRem);
    EXPECT_EQ(boxes.size(), asked);
}

TEST_F(PgGuiPlayerAliases, APlayerOfTheSameHandIsRefused)
{
    const std::string opponent = scalar(
        "SELECT p.player_name FROM cash_hand_player_statistics a JOIN cash_hand_player_statistics b ON b.id_hand = "
        "a.id_hand AND b.id_player <> a.id_player JOIN player p ON p.id_player = b.id_player WHERE a.id_player = " +
        std::to_string(heroId) + " ORDER BY p.player_name LIMIT 1");
    ASSERT_FALSE(opponent.empty());
    Player::inst()->addPreviousPlayer(wxString::FromUTF8(opponent), kStars, true, false, 0);
    const std::string before = previous();
    SignalCounter changes(Player::inst()->m_sigChange);
    wdAliases dialog(heroId);
    finderChooses(wxString::FromUTF8(opponent));
    answers = {wxYES};
    press(dialog, &wdAliases::btnAdd);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Unable to Create Alias: You cannot alias a screen name that has played hands against the "
                        "player.");
    EXPECT_EQ(aliasesOfHero(), "");
    EXPECT_EQ(dialog.grid()->getRowCount(), 0);
    EXPECT_EQ(previous(), before);
    EXPECT_EQ(changes.count, 0);

    // Nothing chosen, or no active player: nothing is asked.
    wdPlayerFinder::setModalHook([](wdPlayerFinder&) { return static_cast<int>(wxID_OK); });
    press(dialog, &wdAliases::btnAdd);
    Player::inst()->setActivePlayer(wxString(), -1);
    finderChooses("Zed");
    press(dialog, &wdAliases::btnAdd);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(aliasesOfHero(), "");
}

TEST_F(PgGuiPlayerAliases, TheProgressWindowWaitsForItsTask)
{
    // A task that the test finishes itself (mode 0 changes nothing).
    SmartPointer<vnAliasThread> task(new vnAliasThread(0, heroId, 900001));
    // Shown without its modal loop, the window closes itself when it ends: it lives on the heap.
    auto* shown = new wdAliasProgress(frame, task, "Adding Alias", "Adding alias, please wait...");
    wdAliasProgress& progress = *shown;
    wxString message;
    wxString caption;
    EXPECT_TRUE(progress.isWaiting());
    EXPECT_FALSE(progress.canClose(message, caption));
    EXPECT_TRUE(message.IsEmpty()) << "a refusal with the bell alone";
    wxTimer timer;
    wxTimerEvent tick(timer);
    progress.winTimer(tick);
    EXPECT_TRUE(progress.isWaiting()) << "the task has not finished";

    std::thread worker([&task] { task->entry(); });
    worker.join();
    ASSERT_TRUE(task->finished());
    // The next tick (at most 500 ms later) ends the window with the outcome.
    progress.winTimer(tick);
    EXPECT_FALSE(progress.isWaiting());
    EXPECT_TRUE(progress.canClose(message, caption));
    EXPECT_EQ(progress.GetReturnCode(), wxID_OK);

    // Run modally on the pool, it ends by itself.
    SmartPointer<vnAliasThread> pooled(new vnAliasThread(0, heroId, 900001));
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(pooled));
    wdAliasProgress modal(frame, pooled, "Adding Alias", "Adding alias, please wait...");
    EXPECT_EQ(modal.ShowModal(), wxID_OK);
}
} // namespace
