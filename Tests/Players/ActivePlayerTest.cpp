// The active player and the previous players on a settings file of the test's own, and
// the prompt for a missing player with a clock the test drives.
#include <thread>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "Core/CoreHooks.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Settings/Options.h"
#include "Players/Player.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// A receiver without parameters, as the two signals need it, that does nothing but count.
struct Counter
{
    int calls = 0;
    void on() { ++calls; }
};

class ActivePlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player = Player::inst();
        // Player is one shared instance. The settings folder is a member and so exists before
        // SetUp runs, and loading from it replaces what an earlier case left in memory.
        player->load();
        // Connected after load(), so both counters start at zero whatever loading may signal.
        m_slots.addSlot(player->m_sigChange.connect(
            new Slot_0_MemFunc<Counter>(&player->m_sigChange, &changes, &Counter::on)));
        m_slots.addSlot(player->m_sigPreviousChange.connect(
            new Slot_0_MemFunc<Counter>(&player->m_sigPreviousChange, &previousChanges, &Counter::on)));
    }
    // The shared player outlives the counters, so its signals must let go of them.
    void TearDown() override { m_slots.disconnectAll(); }

    // The previous players as "name/site" texts, in order.
    std::vector<std::string> previous()
    {
        std::vector<std::string> out;
        for (const Player::player_site& p : player->getPreviousPlayers())
            out.push_back((p.name + "/" + wxString::Format("%d", p.id_site)).ToStdString());
        return out;
    }
    // Writes the slots straight into the settings, numbered from 1 and past the Player object.
    // They take effect only with the next load().
    static void fillSlots(int count)
    {
        for (int n = 1; n <= count; ++n)
        {
            Options::setString("Players", wxString::Format("Previous.%d.Name", n), wxString::Format("p%d", n));
            Options::setInteger("Players", wxString::Format("Previous.%d.SiteID", n), 100);
        }
    }
    static wxString slotName(int n)
    {
        // The default tells a key that is absent from one that holds an empty name.
        return Options::getString("Players", wxString::Format("Previous.%d.Name", n), "<none>");
    }

    TestSupport::LoggedUserFolder m_user;
    Player* player = nullptr;
    Counter changes;
    Counter previousChanges;
    SlotContainer m_slots;
};

TEST_F(ActivePlayer, SettingThePairItHasWritesNothingAndSignalsNothing)
{
    player->setActivePlayer("Ann", 100);
    EXPECT_EQ(changes.calls, 1);
    EXPECT_EQ(Options::getString("Players", "ActiveName", ""), "Ann");
    EXPECT_EQ(Options::getInteger("Players", "ActiveSiteID", 0), 100);
    // The counter shows writes even when the value written equals the stored one, which reading
    // the values back could not.
    const unsigned long writes = Options::changeCount();
    player->setActivePlayer("Ann", 100);
    EXPECT_EQ(changes.calls, 1);
    EXPECT_EQ(Options::changeCount(), writes) << "no settings write";
    EXPECT_TRUE(previous().empty()) << "with no player before, nothing joins the list";
}

TEST_F(ActivePlayer, AChangedSiteOrLetterCaseIsAnotherPlayerAndTheOldPairGoesFirst)
{
    player->setActivePlayer("Ann", 100);
    player->setActivePlayer("Ann", 200);
    // The name is the same but the site differs, so the old pair counts as another player and is
    // kept.
    EXPECT_EQ(previous(), (std::vector<std::string>{"Ann/100"}));
    player->setActivePlayer("ann", 200);
    EXPECT_EQ(previous(), (std::vector<std::string>{"Ann/200", "Ann/100"}));
    EXPECT_EQ(changes.calls, 3);

    // A player taken from the list leaves it; the one he replaces goes to position 0.
    player->setActivePlayer("Ann", 100);
    // Before this call the list was Ann/200, Ann/100 with ann/200 active. The chosen Ann/100
    // leaves the list and ann/200 enters at the front.
    EXPECT_EQ(previous(), (std::vector<std::string>{"ann/200", "Ann/200"}));
    wxString name;
    int site = 0;
    // The third argument allows a prompt for a missing player, the fourth an explanation before
    // it. With the third false the call only reads.
    EXPECT_TRUE(player->getActivePlayer(&name, &site, false, true));
    EXPECT_EQ(name, "Ann");
    EXPECT_EQ(site, 100);
    // Without a place for the name the call reports failure even though a player is set.
    EXPECT_FALSE(player->getActivePlayer(nullptr, &site, false, true));

    // The list reads back from the settings as it was left.
    player->load();
    EXPECT_EQ(previous(), (std::vector<std::string>{"ann/200", "Ann/200"}));
    EXPECT_EQ(slotName(3), "<none>");
}

TEST_F(ActivePlayer, ThreeHundredOf350SlotsLoadAndTheNextSaveEmptiesTheRest)
{
    fillSlots(350);
    player->load();
    // Loading stops at 300 entries, and the settings still hold the other 50 at this point.
    ASSERT_EQ(previous().size(), 300u);
    EXPECT_EQ(previous().back(), "p300/100");
    // Saving also has to remove the slots behind the last entry. Otherwise, when the list is read
    // slot by slot, old ones could join it again.
    player->savePreviousPlayers();
    EXPECT_EQ(slotName(300), "p300");
    EXPECT_EQ(slotName(301), "<none>");
    EXPECT_EQ(slotName(350), "<none>");
    player->load();
    EXPECT_EQ(previous().size(), 300u);
}

TEST_F(ActivePlayer, ASiteIdOfZeroOrAnEmptyNameEndsTheLoadedList)
{
    fillSlots(4);
    // Slot 4 is still valid, but reading ends at the first unusable slot, so p4 is not loaded.
    Options::setInteger("Players", "Previous.3.SiteID", 0);
    player->load();
    EXPECT_EQ(previous(), (std::vector<std::string>{"p1/100", "p2/100"}));
    // Writes slot 3 afresh, so that the empty name in slot 2 is the only reason for the list to
    // end.
    fillSlots(4);
    Options::setString("Players", "Previous.2.Name", "");
    player->load();
    EXPECT_EQ(previous(), (std::vector<std::string>{"p1/100"}));
}

TEST_F(ActivePlayer, AddPreviousPlayerPositionsAndAnExistingPair)
{
    // The last argument is the position, counted from 0, with -1 for the end. The list grows as a;
    // b a; b a c; b a c d; and finally b e a c d.
    player->addPreviousPlayer("a", 1, true, true, 0);
    player->addPreviousPlayer("b", 1, true, true, 0);
    player->addPreviousPlayer("c", 1, true, true, 2);
    player->addPreviousPlayer("d", 1, true, true, -1);
    player->addPreviousPlayer("e", 1, false, false, 1);
    EXPECT_EQ(previous(), (std::vector<std::string>{"b/1", "e/1", "a/1", "c/1", "d/1"}));
    // Five were added but four signalled, as e came with both switches off.
    EXPECT_EQ(previousChanges.calls, 4);
    player->addPreviousPlayer("a", 1, true, true, 0);
    EXPECT_EQ(previous(), (std::vector<std::string>{"b/1", "e/1", "a/1", "c/1", "d/1"}));
    EXPECT_EQ(previousChanges.calls, 4) << "an existing pair is neither moved nor signalled";
    // The result is the position from 0, or -1 for no match. Letter case counts, as it does for
    // the active player.
    EXPECT_EQ(player->findPlayer("c", 1), 3);
    EXPECT_EQ(player->findPlayer("C", 1), -1);
    EXPECT_EQ(slotName(5), "<none>") << "e was added without a save";
    // The settings still hold b, a, c, d. Had the refused second call for a/1 saved the list, d
    // would now be in slot 5.
    EXPECT_EQ(slotName(4), "d");
}

TEST_F(ActivePlayer, SetRemoveAndClearPreviousPlayers)
{
    Array<wxString> names;
    Array<int> sites;
    names.add("x");
    names.add("y");
    sites.add(5);
    // Two names with one site cannot be paired, so the list stays empty, but the signal asked for
    // by the last argument is still sent.
    player->setPreviousPlayers(names, sites, true);
    EXPECT_TRUE(previous().empty()) << "unequal lists change nothing";
    EXPECT_EQ(previousChanges.calls, 1) << "yet notify";
    sites.add(6);
    player->setPreviousPlayers(names, sites, false);
    EXPECT_EQ(previous(), (std::vector<std::string>{"x/5", "y/6"}));
    EXPECT_EQ(previousChanges.calls, 1);

    const unsigned long writes = Options::changeCount();
    // Name and site must both match. The pair x/6 is not in the list, so nothing is written or
    // signalled.
    player->removePreviousPlayer("x", 6, true);
    EXPECT_EQ(Options::changeCount(), writes);
    EXPECT_EQ(previousChanges.calls, 1);
    player->removePreviousPlayer("x", 5, true);
    EXPECT_EQ(previous(), (std::vector<std::string>{"y/6"}));
    EXPECT_EQ(previousChanges.calls, 2);
    // y has moved up to slot 1, and the slot it left is removed from the settings.
    EXPECT_EQ(slotName(2), "<none>");

    Array<wxString> outNames;
    Array<int> outSites;
    EXPECT_TRUE(player->getPreviousPlayers(outNames, outSites));
    ASSERT_EQ(outNames.getCount(), 1);
    EXPECT_EQ(outSites[0], 6);

    player->clearPreviousPlayers();
    EXPECT_TRUE(previous().empty());
    EXPECT_EQ(slotName(1), "<none>");
    // Clearing empties memory and settings but sends no signal, so the count stays at 2.
    EXPECT_EQ(previousChanges.calls, 2);
}

// ---- The prompt ------------------------------------------------------------------------

class ActivePlayerPrompt : public ActivePlayer
{
protected:
    void SetUp() override
    {
        ActivePlayer::SetUp();
        // The clock reads this fixture's now, so the earlier clock is kept and put back before the
        // fixture is gone.
        m_clockBefore = Player::setClock([this] { return now; });
        // The slot takes the place of the GUI thread: it receives what is queued and decides
        // whether it runs.
        m_execSlots.addSlot(GuiThreadExecutor::s_signal_exec.connect(
            new Slot_1_MemFunc<ActivePlayerPrompt, GuiThreadExecutor*>(&GuiThreadExecutor::s_signal_exec, this,
                                                                       &ActivePlayerPrompt::queued)));
    }
    void TearDown() override
    {
        m_execSlots.disconnectAll();
        Player::setClock(m_clockBefore);
        ActivePlayer::TearDown();
    }
    // Owns the executor it receives. It is either kept in held until runHeld() deletes it, or
    // deleted at once without being run. Executors of other types are handled alike but not
    // counted as prompts.
    void queued(GuiThreadExecutor* executor)
    {
        if (dynamic_cast<ActivePlayerGuiExecutor*>(executor))
            ++prompts;
        if (runQueued)
        {
            held.push_back(executor);
            return;
        }
        delete executor;
    }
    // Asks with prompt and explanation both allowed. True means that a player is set, not that a
    // prompt was shown.
    bool ask()
    {
        wxString name;
        int site = 0;
        return player->getActivePlayer(&name, &site, true, true);
    }

    // Keeps wxWidgets initialised for the life of the fixture, since it is constructed before
    // SetUp and destroyed after TearDown.
    wxInitializer m_toolkit;
    // In milliseconds, so 30 seconds are 30000.
    int now = 1000;
    int prompts = 0;
    bool runQueued = false;
    std::vector<GuiThreadExecutor*> held;
    // Runs the prompts queued so far, as the GUI thread does.
    void runHeld()
    {
        std::vector<GuiThreadExecutor*> batch;
        // The batch is taken out first, so a prompt queued during execute() lands in held and does
        // not change the vector being walked.
        batch.swap(held);
        for (GuiThreadExecutor* e : batch)
        {
            e->execute();
            delete e;
        }
    }
    Player::Clock m_clockBefore;
    SlotContainer m_execSlots;
};

TEST_F(ActivePlayerPrompt, AtMostOnePromptIn30Seconds)
{
    EXPECT_FALSE(ask()) << "the prompt runs later";
    EXPECT_EQ(prompts, 1);
    // Ten seconds after the first prompt at 1000, so this one is held back.
    now = 11000;
    EXPECT_FALSE(ask());
    EXPECT_EQ(prompts, 1);
    // Exactly 30000 later, which is already enough for a new prompt.
    now = 31000;
    EXPECT_FALSE(ask());
    EXPECT_EQ(prompts, 2);
    // Checking the player falls under the same limit, and the last prompt was at this very time.
    EXPECT_FALSE(player->verifyActivePlayer(true));
    EXPECT_EQ(prompts, 2);
}

TEST_F(ActivePlayerPrompt, TheQueuedPromptExplainsThenRunsTheFinder)
{
    std::vector<wxString> boxes;
    // The replacement refers to local variables, so the earlier function is put back at the end of
    // the case.
    CoreHooks::MessageDialogFn boxesBefore =
        CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request.caption + ": " + request.message);
            EXPECT_EQ(request.style, wxOK | wxICON_INFORMATION);
            return wxOK;
        });
    int chosen = 0;
    // Takes the part of the finder window and sets a player as a successful search would.
    Player::Chooser chooserBefore = Player::setChooser([&] {
        ++chosen;
        player->setActivePlayer("Picked", 100);
        return true;
    });
    // Executors are now kept for runHeld() instead of being dropped.
    runQueued = true;
    EXPECT_FALSE(ask());
    EXPECT_EQ(chosen, 0) << "the prompt waits for the GUI thread";
    runHeld();
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Player Needed: In order to run this report, you will need to select a player to run it "
                        "against.<br><br>In the following window, please search for your player name on the poker "
                        "network you play on.");
    EXPECT_EQ(m_user.logged("Player").back(), "Prompted user for new player name...");
    EXPECT_EQ(changes.calls, 1);

    // Without the explanation the finder comes at once.
    player->setActivePlayer(wxString(), 0);
    // The first prompt was at 1000, so 39 seconds have passed and the limit no longer holds this
    // one back.
    now = 40000;
    wxString name;
    int site = 0;
    EXPECT_FALSE(player->getActivePlayer(&name, &site, true, false));
    runHeld();
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(player->getActivePlayer(&name, &site, false, false));
    // Still the one box from before: the second prompt went straight to the finder.
    EXPECT_EQ(boxes.size(), 1u);
    Player::setChooser(chooserBefore);
    CoreHooks::setMessageDialog(boxesBefore);
}

TEST_F(ActivePlayerPrompt, ANameMissingWithASiteSetOrAPromptOffQueuesNothing)
{
    wxString name;
    int site = 0;
    EXPECT_FALSE(player->getActivePlayer(&name, &site, false, true));
    EXPECT_EQ(prompts, 0);
    // A site without a name is written directly and then loaded. In this state no prompt is queued
    // even where prompting is allowed.
    Options::setInteger("Players", "ActiveSiteID", 7);
    player->load();
    EXPECT_FALSE(ask());
    EXPECT_EQ(prompts, 0);
    player->setActivePlayer("Ann", 7);
    EXPECT_TRUE(ask());
    EXPECT_EQ(prompts, 0);
}

TEST_F(ActivePlayerPrompt, APromptAskedOnAWorkerThreadIsRefused)
{
    // Starts as true, so a false afterwards can come only from the call on the worker thread.
    bool result = true;
    std::thread worker([&] { result = ask(); });
    // The result is read only after the join, so the two threads never touch it at the same time.
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(prompts, 0);
    const std::vector<wxString> lines = m_user.logged("Player (Error)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Can only prompt for player name in GUI thread!");
}
} // namespace
