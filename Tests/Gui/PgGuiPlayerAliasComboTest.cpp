// The player alias combo button over Player and the test database: its list and when it is
// rebuilt, choosing players (one who became an alias included), the alias button's five
// states, and the signals of other threads reaching it only as queued events.
#include <thread>

#include <gtest/gtest.h>
#include <wx/stattext.h>

#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Players/vnPlayerAliasComboButton.h"
#include "Gui/Players/wdAliases.h"
#include "Gui/Players/wdEditPlayerList.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Import/ImportStatus.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
// Checks a control made of a combo box, listing the active player, the previous players and two
// commands, and a button that tells the alias state of the active player. The tests change Player
// or the database, pump the event loop so that queued signals reach the control, and compare item
// texts, tooltips and the state of Player. Changes made by plain SQL send no signal, so those
// tests refresh the button themselves. Dialogs are replaced by hooks that count or record calls;
// these are static, so they must be reset before the next test.
class PgGuiPlayerAliasCombo : public PlayersFixture
{
protected:
    void SetUp() override
    {
        PlayersFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        vnPlayerAliasComboButton::setAliasesOpener([this](int id) { opened.push_back(id); });
    }
    void TearDown() override
    {
        // The opener captured this fixture, so it must not outlive it.
        vnPlayerAliasComboButton::setAliasesOpener(nullptr);
        wdEditPlayerList::setModalHook(nullptr);
        PlayersFixture::TearDown();
    }

    vnPlayerAliasComboButton* make()
    {
        // The id 8620 and the name "panel" are the same values the report options are expected to
        // give their own chooser.
        auto* control = new vnPlayerAliasComboButton(frame, 8620, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                                     "panel");
        frame->GetSizer()->Add(control, 0, wxEXPAND);
        frame->Layout();
        // Handles whatever is already queued, so that it cannot disturb a rebuild count taken
        // later.
        GuiFixture::pumpEvents(20);
        return control;
    }

    // Joins the item texts with a bar, so one comparison covers number, order and wording.
    static std::string items(vnPlayerAliasComboButton* control)
    {
        std::string out;
        vnBitmapComboBox* combo = control->getCombo();
        for (unsigned int i = 0; i < combo->GetCount(); ++i)
            out += (i ? "|" : "") + combo->GetString(i).utf8_string();
        return out;
    }

    // Chooses an item as the user does: the selection, then the list's selection event.
    static void pick(vnPlayerAliasComboButton* control, int n)
    {
        vnBitmapComboBox* combo = control->getCombo();
        combo->SetSelection(n);
        // The event bears the id of the inner combo box and starts at its handler. As a command
        // event it climbs to the parent windows when it is not handled there.
        wxCommandEvent event(wxEVT_COMBOBOX, combo->getCombo()->GetId());
        event.SetEventObject(combo->getCombo());
        event.SetInt(n);
        combo->getCombo()->GetEventHandler()->ProcessEvent(event);
    }

    static std::string tooltip(vnPlayerAliasComboButton* control)
    {
        return control->getButton()->GetToolTipText().utf8_string();
    }

    // The player ids the alias button passed to the opener, in order of the clicks.
    std::vector<int> opened;
};

TEST_F(PgGuiPlayerAliasCombo, ListsThePlayersThenTheTwoCommandsAndRebuildsOnlyOnChange)
{
    players("Ann", {"Bob", "Eve"});
    vnPlayerAliasComboButton* control = make();
    EXPECT_EQ(items(control), "Ann|Bob|Eve|<Choose New Player...>|<Edit Player List...>");
    EXPECT_EQ(control->getCombo()->GetSelection(), 0);
    // With three players the commands sit at 3 and 4. Their client data are negative, -1 and -3,
    // while a player's entry carries its site id, which tells the two kinds apart.
    auto* data = dynamic_cast<vnIntClientData*>(control->getCombo()->GetClientObject(3));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_value, -1);
    EXPECT_EQ(dynamic_cast<vnIntClientData*>(control->getCombo()->GetClientObject(4))->m_value, -3);
    EXPECT_EQ(dynamic_cast<vnIntClientData*>(control->getCombo()->GetClientObject(1))->m_value, kStars);

    // The same texts again: nothing is rebuilt and the selection stays.
    const int rebuilds = control->rebuilds();
    // Moves the selection away from 0. A rebuild puts it back to 0, as the next step shows, so
    // finding 2 afterwards proves that the list was left alone.
    control->getCombo()->SetSelection(2);
    control->populatePlayers();
    EXPECT_EQ(control->rebuilds(), rebuilds);
    EXPECT_EQ(control->getCombo()->GetSelection(), 2);

    // A previous-players change arrives as a queued event and rebuilds the list.
    players("Ann", {"Eve"});
    Player::inst()->m_sigPreviousChange.emit();
    EXPECT_EQ(control->rebuilds(), rebuilds) << "nothing before the event is handled";
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(items(control), "Ann|Eve|<Choose New Player...>|<Edit Player List...>");
    EXPECT_EQ(control->rebuilds(), rebuilds + 1);
    EXPECT_EQ(control->getCombo()->GetSelection(), 0);

    // With no active player the list starts with the first previous player.
    players("", {"Bob", "Eve"});
    // No signal is emitted by hand here: the change made by players() is enough to get the list
    // rebuilt.
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(items(control), "Bob|Eve|<Choose New Player...>|<Edit Player List...>");
}

TEST_F(PgGuiPlayerAliasCombo, ChoosingAPlayerMakesHimActive)
{
    addPlayer(10, kStars, "Ann");
    addPlayer(11, kStars, "Bob");
    addPlayer(12, kStars, "Eve");
    addPlayer(13, kStars, "Max");
    players("Ann", {"Bob", "Eve"});
    vnPlayerAliasComboButton* control = make();

    pick(control, 1);
    // Player changes at once, within the event; the list follows only when the queued events are
    // handled. The form is name@site id.
    EXPECT_EQ(active(), "Bob@100");
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(items(control), "Bob|Ann|Eve|<Choose New Player...>|<Edit Player List...>");
    EXPECT_EQ(control->getCombo()->GetSelection(), 0);
    EXPECT_TRUE(boxes.empty());

    // Eve has become an alias of Max meanwhile: she leaves the list and Max is chosen.
    exec("UPDATE player SET id_player_alias = 13 WHERE id_player = 12;");
    // The list now reads Bob, Ann, Eve, so 2 is Eve. The SQL update sent no signal, which is why
    // she can still be chosen.
    pick(control, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Aliased Player: This player is aliased under the name 'Max'.\n\nSelecting that player "
                        "instead.");
    EXPECT_EQ(active(), "Max@100");
    // Bob, active until now, goes to the front, and Eve is gone from the previous players although
    // she was never active.
    EXPECT_EQ(previous(), "Bob@100|Ann@100");
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(items(control), "Max|Bob|Ann|<Choose New Player...>|<Edit Player List...>");
}

TEST_F(PgGuiPlayerAliasCombo, EditPlayerListOpensTheListDialogOverTheControl)
{
    players("Ann", {"Bob"});
    vnPlayerAliasComboButton* control = make();
    int shown = 0;
    wdEditPlayerList::setModalHook([&](wdEditPlayerList& dialog) {
        ++shown;
        EXPECT_EQ(dialog.GetParent(), frame);
        EXPECT_EQ(column(dialog.grid(), 2), "Ann|Bob");
        return static_cast<int>(wxID_CANCEL);
    });
    // With two players the commands sit at 2 and 3, so 3 is the player list.
    pick(control, 3);
    EXPECT_EQ(shown, 1);
    // A command is no player, so the selection goes back to the active one.
    EXPECT_EQ(control->getCombo()->GetSelection(), 0);
    EXPECT_EQ(active(), "Ann@100");
}

TEST_F(PgGuiPlayerAliasCombo, TheAliasButtonShowsWhatTheActivePlayerIs)
{
    const std::string abbr = LookupManager::sm_inst.getSiteAbbr(kStars).utf8_string();
    // An empty abbreviation would make the expected tooltips below meaningless.
    ASSERT_FALSE(abbr.empty());
    players("Ann", {});
    vnPlayerAliasComboButton* control = make();
    EXPECT_EQ(tooltip(control), "Player not found in this database.");
    EXPECT_FALSE(control->getButton()->IsEnabled());
    // A negative id stands for a player without a row in the database.
    EXPECT_LT(control->getPlayerId(), 0);

    addPlayer(10, kStars, "Ann");
    addPlayer(20, kStars, "Zed");
    addPlayer(21, kStars, "Yul");
    addPlayer(22, kStars, "Xia");
    // The steps build on each other: the first changes nothing after the inserts, the second makes
    // Zed an alias, and the third adds Yul and Xia, which makes 1 + 2 = 3 aliases. One alias is
    // named in the tooltip, several are only counted.
    const struct
    {
        const char* change;
        std::string tooltip;
    } states[] = {
        {"SELECT 1;", "Alias"},
        {"UPDATE player SET id_player_alias = 10 WHERE id_player = 20;", "Zed (" + abbr + ") is aliased to this player."},
        {"UPDATE player SET id_player_alias = 10 WHERE id_player IN (21, 22);", "This player has 3 aliases attached."},
    };
    for (const auto& state : states)
    {
        SCOPED_TRACE(state.change);
        exec(state.change);
        control->setButton();
        EXPECT_EQ(tooltip(control), state.tooltip);
        EXPECT_TRUE(control->getButton()->IsEnabled());
        EXPECT_EQ(control->getPlayerId(), 10);
    }
    wxCommandEvent click(wxEVT_BUTTON);
    control->btnAlias(click);
    EXPECT_EQ(opened, std::vector<int>{10});

    // Zed himself: an alias; the click explains instead of opening the dialog.
    Player::inst()->setActivePlayer("Zed", kStars);
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(tooltip(control), "This player is aliased to Ann (" + abbr + ")");
    EXPECT_TRUE(control->getButton()->IsEnabled());
    control->btnAlias(click);
    // Still the one call from Ann's click.
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Alias: This player is aliased to Ann (" + abbr + ")\n\nNested aliases are not supported.");
}

TEST_F(PgGuiPlayerAliasCombo, SignalsOfOtherThreadsArriveAsQueuedEvents)
{
    vnImportStatus status(frame, wxID_ANY);
    players("Ann", {});
    vnPlayerAliasComboButton* control = make();
    ASSERT_EQ(tooltip(control), "Player not found in this database.");

    // The import stores Ann and ends on its own thread: nothing in the control runs there.
    addPlayer(10, kStars, "Ann");
    // Both signals are emitted on the worker thread, while wx windows may be touched only on the
    // main thread. Joining before the checks makes sure that the signals have been sent and that
    // only their queued events are outstanding.
    std::thread importer([] {
        Player::inst()->sigNotifyChange();
        ConnectionManager::inst()->databaseChanged().emit("Main", "Main");
    });
    importer.join();
    EXPECT_EQ(tooltip(control), "Player not found in this database.");
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(tooltip(control), "Alias");

    // The end of an import refreshes the button as well.
    exec("DELETE FROM player WHERE id_player = 10;");
    // The delete sent no signal, so the button is refreshed by hand to get back to the not-found
    // state.
    control->setButton();
    ASSERT_EQ(tooltip(control), "Player not found in this database.");
    // Ann returns under another id, so the 11 expected below shows that the player was looked up
    // again and not remembered as 10.
    addPlayer(11, kStars, "Ann");
    status.notifyEnd();
    GuiFixture::pumpEvents(30);
    EXPECT_EQ(tooltip(control), "Alias");
    EXPECT_EQ(control->getPlayerId(), 11);
    control->Destroy();
}

TEST_F(PgGuiPlayerAliasCombo, TheReportPagesOptionsPlaceItBesideThePlayerLabel)
{
    addPlayer(10, kStars, "Ann");
    players("Ann", {"Bob"});
    auto* options = new cbiReportOptions(frame);
    frame->GetSizer()->Add(options, 0, wxEXPAND);
    frame->Layout();
    GuiFixture::pumpEvents(20);
    vnPlayerAliasComboButton* chooser = options->getPlayerChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->GetId(), 8620);
    EXPECT_EQ(chooser->GetName(), "panel");
    EXPECT_EQ(options->getPlayerLabel()->GetLabel(), "Player: ");
    EXPECT_EQ(items(chooser), "Ann|Bob|<Choose New Player...>|<Edit Player List...>");

    // From the report page: the player list, and the alias button for Ann.
    int lists = 0;
    wdEditPlayerList::setModalHook([&](wdEditPlayerList&) {
        ++lists;
        return static_cast<int>(wxID_CANCEL);
    });
    // Two players are listed, so 3 is again the player list.
    pick(chooser, 3);
    EXPECT_EQ(lists, 1);
    wxCommandEvent click(wxEVT_BUTTON);
    chooser->btnAlias(click);
    EXPECT_EQ(opened, std::vector<int>{10});
}

TEST_F(PgGuiPlayerAliasCombo, TheAliasesDialogIsRefusedWhileAnImportRuns)
{
    // Each setter returns the hook it replaces. TearDown of this fixture does not reset these two,
    // so the test keeps the old ones and puts them back.
    wdAliases::ImportTest previous = wdAliases::setImportTest([] { return true; });
    int shown = 0;
    wdAliases::ModalHook hook = wdAliases::setModalHook([&](wdAliases&) {
        ++shown;
        return static_cast<int>(wxID_OK);
    });
    wdAliases::open(10);
    // Restored before the checks, because a failing ASSERT leaves the test at once and would carry
    // the hooks into later tests.
    wdAliases::setImportTest(previous);
    wdAliases::setModalHook(hook);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to Change Aliases: You cannot set aliases when an import is running");
}
} // namespace
