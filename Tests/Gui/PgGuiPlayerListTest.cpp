// The player list dialog over Player and the test database: the list it opens with, the
// delete, add and make-active buttons with their refusals, and what OK and Cancel leave in
// Player.
#include <gtest/gtest.h>
#include <wx/button.h>

#include "Gui/Players/wdEditPlayerList.h"
#include "Gui/Players/wdPlayerFinder.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
class PgGuiPlayerList : public PlayersFixture
{
protected:
    void TearDown() override
    {
        wdPlayerFinder::setModalHook(nullptr);
        wdEditPlayerList::setModalHook(nullptr);
        PlayersFixture::TearDown();
    }

    static std::string checks(wdEditPlayerList& dialog) { return column(dialog.grid(), 0); }
    static std::string names(wdEditPlayerList& dialog) { return column(dialog.grid(), 2); }

    // Highlights the rows as a user does with the modifier key.
    static void highlight(wdEditPlayerList& dialog, std::initializer_list<int> rows)
    {
        dialog.grid()->setActiveRow(-1);
        for (int row : rows)
            dialog.grid()->setActiveRow(row, true, true);
    }

    static void press(wdEditPlayerList& dialog, void (wdEditPlayerList::*handler)(wxCommandEvent&))
    {
        wxCommandEvent event(wxEVT_BUTTON);
        (dialog.*handler)(event);
    }
};

const std::string kCheck = "{IMG:Icons/check_nb_on.png}";

TEST_F(PgGuiPlayerList, OpensWithTheActivePlayerFirstAndChecked)
{
    players("Ann", {"Bob", "Eve"});
    {
        wdEditPlayerList dialog(frame);
        EXPECT_EQ(names(dialog), "Ann|Bob|Eve");
        EXPECT_EQ(checks(dialog), kCheck + "||");
        EXPECT_EQ(column(dialog.grid(), 1), "{IMG:Icons/site_100.png}|{IMG:Icons/site_100.png}|{IMG:Icons/site_100.png}");
        EXPECT_EQ(dialog.GetTitle(), "Edit Player List");
    }

    // Without an active player the first previous player is the checked one, and OK makes
    // him active.
    players("", {"Bob", "Eve"});
    wdEditPlayerList dialog(frame);
    EXPECT_EQ(names(dialog), "Bob|Eve");
    EXPECT_EQ(checks(dialog), kCheck + "|");
    EXPECT_TRUE(dialog.permitOkay());
    EXPECT_EQ(active(), "Bob@100");
    EXPECT_EQ(previous(), "Eve@100");
}

TEST_F(PgGuiPlayerList, DeleteKeepsTheActiveEntryAndSaysSoOnce)
{
    players("Ann", {"Bob", "Eve", "Max"});
    wdEditPlayerList dialog(frame);
    highlight(dialog, {1, 0, 3});
    press(dialog, &wdEditPlayerList::btnDelete);
    EXPECT_EQ(names(dialog), "Ann|Eve");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to Delete Player: You cannot delete the active player from the list.\n\nMake "
                        "another player the active player, then try again.");

    // Delete All keeps exactly the active entry; nothing is asked.
    players("Ann", {"Bob", "Eve", "Max"});
    wdEditPlayerList again(frame);
    press(again, &wdEditPlayerList::btnDeleteAll);
    EXPECT_EQ(names(again), "Ann");
    EXPECT_EQ(boxes.size(), 1u);
    // Nothing reached Player before OK.
    EXPECT_EQ(previous(), "Bob@100|Eve@100|Max@100");
}

TEST_F(PgGuiPlayerList, AddNewAppendsTheFoundPlayer)
{
    wxString chosen = "Zed";
    wdPlayerFinder::setModalHook([&chosen](wdPlayerFinder& finder) {
        EXPECT_FALSE(finder.IsShown());
        if (!chosen.IsEmpty())
            finder.choose(kStars, chosen);
        return static_cast<int>(wxID_OK);
    });

    // An empty list: the new entry is the active one.
    {
        wdEditPlayerList dialog(frame);
        EXPECT_EQ(names(dialog), "");
        press(dialog, &wdEditPlayerList::btnAddNew);
        EXPECT_EQ(names(dialog), "Zed");
        EXPECT_EQ(checks(dialog), kCheck);
    }

    // Otherwise it goes inactive to the end, also when already listed.
    players("Ann", {"Zed"});
    wdEditPlayerList dialog(frame);
    press(dialog, &wdEditPlayerList::btnAddNew);
    EXPECT_EQ(names(dialog), "Ann|Zed|Zed");
    EXPECT_EQ(checks(dialog), kCheck + "||");

    // A finder closed with OK before anything was chosen adds nothing: an entry without a
    // name would cut the stored list short at its place.
    chosen.clear();
    press(dialog, &wdEditPlayerList::btnAddNew);
    EXPECT_EQ(names(dialog), "Ann|Zed|Zed");
    ASSERT_TRUE(dialog.permitOkay());
    Player::inst()->load();
    EXPECT_EQ(previous(), "Zed@100|Zed@100");

    // A cancelled finder changes nothing either.
    chosen = "Max";
    wdPlayerFinder::setModalHook([](wdPlayerFinder& finder) {
        finder.choose(kStars, "Max");
        return static_cast<int>(wxID_CANCEL);
    });
    press(dialog, &wdEditPlayerList::btnAddNew);
    EXPECT_EQ(names(dialog), "Ann|Zed|Zed");
}

TEST_F(PgGuiPlayerList, MakeActiveTakesOneRowThatIsNoAlias)
{
    addPlayer(10, kStars, "Ann");
    addPlayer(11, kStars, "Bob", 10);
    addPlayer(12, kStars, "Eve");
    players("Ann", {"Bob", "Eve"});
    wdEditPlayerList dialog(frame);

    // Nothing highlighted: nothing happens.
    dialog.grid()->setActiveRow(-1);
    press(dialog, &wdEditPlayerList::btnMakeActive);
    EXPECT_EQ(checks(dialog), kCheck + "||");
    EXPECT_TRUE(boxes.empty());

    highlight(dialog, {1, 2});
    press(dialog, &wdEditPlayerList::btnMakeActive);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to Make Active: You can only make one player active at a time.\n\nPlease select a "
                        "single player and try again.");

    highlight(dialog, {1});
    press(dialog, &wdEditPlayerList::btnMakeActive);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Aliased Player: This player has been set as an alias.\n\nThis player cannot be made the "
                        "active player.");
    EXPECT_EQ(checks(dialog), kCheck + "||");

    highlight(dialog, {2});
    press(dialog, &wdEditPlayerList::btnMakeActive);
    EXPECT_EQ(checks(dialog), "||" + kCheck);
    EXPECT_EQ(boxes.size(), 2u);

    // OK: Eve active, the other entries in their order as the previous players.
    EXPECT_TRUE(dialog.permitOkay());
    EXPECT_EQ(active(), "Eve@100");
    EXPECT_EQ(previous(), "Ann@100|Bob@100");
}

TEST_F(PgGuiPlayerList, CancelLeavesPlayerAsItWas)
{
    players("Ann", {"Bob", "Eve"});
    wdPlayerFinder::setModalHook([](wdPlayerFinder& finder) {
        finder.choose(kStars, "Zed");
        return static_cast<int>(wxID_OK);
    });
    wdEditPlayerList::setModalHook([this](wdEditPlayerList& dialog) {
        press(dialog, &wdEditPlayerList::btnAddNew);
        highlight(dialog, {1});
        press(dialog, &wdEditPlayerList::btnDelete);
        highlight(dialog, {2});
        press(dialog, &wdEditPlayerList::btnMakeActive);
        EXPECT_EQ(names(dialog), "Ann|Eve|Zed");
        return static_cast<int>(wxID_CANCEL);
    });
    wdEditPlayerList dialog(frame);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(active(), "Ann@100");
    EXPECT_EQ(previous(), "Bob@100|Eve@100");
}
} // namespace
