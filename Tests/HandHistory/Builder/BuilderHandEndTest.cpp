// The end of a hand: hero marks, the ante in the limit, players who sat out, street,
// dealer and positions, made hands, tournament end and the complete mark.

#include <gtest/gtest.h>

#include "HandEndTestSupport.h"

using HD = HandHistoryDatabase;

namespace
{
// Ends complete hands and looks at what the builder derives from them. A helper builds the hand
// but does not end it, so a test can still change the builder's fields in between; changes made
// after the end would come too late. The cash hands go through the fixture's own end, the
// tournament hands mostly through endTourneyHand.
class HandEndTest : public BuilderTest::HandEndFixture
{
protected:
    // Six players at seats 1-6, the button at seat 4; seat 5 posts the small blind and
    // calls, seat 6 the big blind and takes the pot, the others fold.
    void sixHanded()
    {
        beginHand();
        cashInfo("$0.50/$1 NL", 6);
        for (int i = 1; i <= 6; ++i)
            seat(i, wxString::Format("P%d", i));
        parser.signalSeatButton.emit(4);
        actionBegin();
        parser.signalBlindPostSmall.emit("P5", 0.5, 0.5);
        parser.signalBlindPostBig.emit("P6", 1, 1);
        // Putting in 0 stands for the folds of seats 1 to 4. The small blind then adds 0.5 to
        // reach 1, which makes the pot of 2 that seat 6 wins.
        for (int i = 1; i <= 4; ++i)
            putIn(wxString::Format("P%d", i), 0);
        putIn("P5", 0.5);
        builder.uncalled_amount = 0;
        fullBoard();
        win("P6", 2);
    }

    // Three tournament players with 1000 chips each; the named ones go all-in and lose.
    void tourneyHand(std::initializer_list<const char*> busted, unsigned long long flags = 0)
    {
        // These hands go all-in without any blind being posted, so the missing big blind has to be
        // allowed or no hand would complete.
        flags |= HandFlags::ALLOW_NO_BIG_BLIND;
        beginHand("1001", flags);
        tourneyInfo("T100/T200 NL");
        seat(1, "Ann", 1000);
        seat(2, "Bob", 1000);
        seat(3, "Cat", 1000);
        parser.signalSeatButton.emit(1);
        actionBegin(flags);
        // Collects the chips of the busted players only; Ann's own 1000 is added when she wins.
        // With Bob and Cat busted she takes 3000.
        double pot = 0;
        for (const char* name : busted)
        {
            putIn(name, 1000);
            pot += 1000;
        }
        putIn("Ann", 1000);
        putIn("Bob", 0); // stays in the hand at least until he folds
        builder.uncalled_amount = 0;
        fullBoard();
        win("Ann", pot + 1000);
        builder.summary.places = Array<HD::place_entry>(); // the summary outlives a hand
        for (const char* name : {"Ann", "Bob", "Cat"})
        {
            HD::place_entry entry;
            entry.player = name;
            builder.summary.places.add(entry);
        }
    }

    HD::place_entry& place(const wxString& name)
    {
        for (HD::place_entry& entry : builder.summary.places)
            if (entry.player == name)
                return entry;
        ADD_FAILURE() << "no place of " << name;
        // ADD_FAILURE marks the test as failed but lets it run on, so the returned reference needs
        // an object that outlives the call. Being static, it is shared by all failed lookups.
        static HD::place_entry none;
        return none;
    }

    void endTourneyHand()
    {
        // Reports exactly the counted chips and no rake, which keeps pot differences out of the
        // tournament tests.
        end(builder.pot_running, 0);
    }
};
} // namespace

TEST_F(HandEndTest, CompleteHandTakesTheCountedMoneyAndTheCap)
{
    headsUp();
    win("Bob", 9.5);
    player("Bob").jackpot_contrib = 0.1;
    builder.cap_amount = 4;
    builder.cap_reached = true;
    builder.history_escaped = "escaped";
    end(10, 0.5);
    ASSERT_TRUE(completed()) << builder.getError();
    // The pot stored is the counted 10, that is the 9.5 won plus the 0.5 rake.
    EXPECT_NEAR(10, builder.hand.pot, 1e-9);
    EXPECT_NEAR(9.4, player("Bob").winnings, 1e-9) << "the jackpot contribution comes off";
    EXPECT_EQ(4, builder.hand.cap);
    EXPECT_TRUE(builder.hand.betting_capped);
    EXPECT_EQ("escaped", builder.hand.history_text);
    EXPECT_EQ(4, builder.hand.street) << "two players still in on the river reach the showdown";
    // Positions count up from the button at 0, with 9 kept for the small blind and 8 for the big
    // blind. With two players the button is also the small blind and gets 9, so nobody holds 0.
    EXPECT_EQ(9, player("Ann").position) << "the button who posted the small blind";
    EXPECT_EQ(8, player("Bob").position);
}

TEST_F(HandEndTest, AFailedHandIsLeftAlone)
{
    headsUp();
    win("Bob", 9.5);
    // A hand already marked as failed is not processed at its end: the pot keeps the 9.5 it had
    // before instead of taking the counted 10.
    builder.failed = true;
    end(10, 0.5);
    EXPECT_FALSE(completed());
    EXPECT_NEAR(9.5, builder.hand.pot, 1e-9);
}

TEST_F(HandEndTest, TwoHeroesMakeAnObservedHand)
{
    headsUp();
    // A hand can have only one hero. Two marks contradict each other, so both are removed and the
    // hand counts as observed.
    player("Ann").is_hero = player("Bob").is_hero = true;
    win("Bob", 9.5);
    end(10, 0.5);
    EXPECT_TRUE(builder.hand.observed);
    EXPECT_FALSE(player("Ann").is_hero);
    EXPECT_FALSE(player("Bob").is_hero);
    EXPECT_FALSE(builder.heroExists());
    // The search for a hero also covers players_other, so a hero who was moved out of the hand is
    // still found.
    HD::player_info watcher;
    watcher.is_hero = true;
    builder.hand.players_other.add(watcher);
    EXPECT_TRUE(builder.heroExists());
}

TEST_F(HandEndTest, AnteGoesIntoTheLimitText)
{
    struct Case
    {
        const char* limit;
        double ante;
        const char* expected;
    };
    // The ante goes in after the blinds and before the game type. A limit that already names an
    // ante keeps it, 25 and not 30, and one without a game type stays as it is. Amounts are
    // written as whole numbers: 1.6 becomes 2, while 0.1 would round to 0 and adds nothing.
    const Case cases[] = {
        {"100/200 NL", 25, "100/200 Ante 25 NL"},
        {"100/200 Ante 25 NL", 30, "100/200 Ante 25 NL"},
        {"100/200", 25, "100/200"},
        {"100/200 NL", 0.1, "100/200 NL"},
        {"$1/$2 PL Omaha", 1.6, "$1/$2 Ante 2 PL Omaha"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        headsUp();
        builder.hand.limit = c.limit;
        // The ante is read from the list of preflop actions. Adding only the action leaves the
        // counted chips alone, so the pot of 10 still balances.
        HD::round_action ante;
        ante.player = "Ann";
        ante.action = "Post Ante";
        ante.amount = c.ante;
        builder.hand.actions_preflop.add(ante);
        win("Bob", 9.5);
        end(10, 0.5);
        EXPECT_EQ(c.expected, builder.hand.limit);
    }
}

TEST_F(HandEndTest, PlayersWhoSatOutMoveAndTakeTheButtonAlong)
{
    struct Case
    {
        int idleSeat;
        int otherSeats[2];
        int dealerAfter;
    };
    // The button moves back to the nearest lower seat still in the hand, from 3 to 2. From seat 1
    // there is no lower one, so it wraps round to the highest, 7.
    const Case cases[] = {{3, {1, 2}, 2}, {1, {5, 7}, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.idleSeat);
        beginHand();
        cashInfo("$0.50/$1 NL", 10);
        seat(c.idleSeat, "Idle");
        seat(c.otherSeats[0], "Ann");
        seat(c.otherSeats[1], "Bob");
        parser.signalSeatButton.emit(c.idleSeat);
        actionBegin();
        parser.signalBlindPostSmall.emit("Ann", 0.5, 0.5);
        parser.signalBlindPostBig.emit("Bob", 1, 1);
        // With the blinds of 0.5 and 1 both players reach 5, which makes the pot of 10. Idle puts
        // in nothing and is therefore moved to players_other.
        putIn("Ann", 4.5);
        putIn("Bob", 4);
        builder.uncalled_amount = 0;
        fullBoard();
        win("Bob", 10);
        end(10, 0);
        ASSERT_TRUE(completed()) << builder.getError();
        EXPECT_EQ(2, builder.hand.players.getCount());
        ASSERT_EQ(1, builder.hand.players_other.getCount());
        EXPECT_EQ("Idle", builder.hand.players_other[0].name);
        EXPECT_EQ(c.dealerAfter, builder.hand.dealer_seat);
    }
}

TEST_F(HandEndTest, PositionsForSixPlayers)
{
    sixHanded();
    end(2, 0);
    ASSERT_TRUE(completed()) << builder.getError();
    // In seat order: seat 4 has the button and 0, and the seats before it count up to 3 at seat 1.
    // Seats 5 and 6 hold the blinds, 9 and 8.
    const int expected[] = {3, 2, 1, 0, 9, 8};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], builder.hand.players[i].position) << i;
    // The next number unused is 4: the player at 2 is marked.
    EXPECT_TRUE(builder.hand.players[1].bb_by_position);
    EXPECT_FALSE(builder.hand.players[2].bb_by_position);
}

TEST_F(HandEndTest, InvalidButtonIsReportedAndTheHandStillCompletes)
{
    sixHanded();
    // Changed only after the hand is built, so the end meets a button seat outside the table.
    builder.hand.dealer_seat = 11;
    for (HD::player_info& p : builder.hand.players)
        p.position = 7;
    end(2, 0);
    EXPECT_TRUE(completed());
    EXPECT_EQ("Invalid button specified: 11 (Hand #1001)", builder.getError());
    for (const HD::player_info& p : builder.hand.players)
        EXPECT_EQ(7, p.position);
}

TEST_F(HandEndTest, EveryoneAllInByTheAnteAtSite400CountsFromTheFirstPlayer)
{
    for (int site : {400, 100})
    {
        SCOPED_TRACE(site);
        beginHand();
        cashInfo();
        seat(1, "Ann", 5);
        seat(2, "Bob", 5);
        builder.hand.site_id = site;
        // No button is signalled, and the antes of 5 take both stacks whole, so nobody has chips
        // left for a blind. The dealer seat stays 0 at either site, but only site 400 accepts that
        // and numbers the players from 0 in their order; elsewhere the button is reported and the
        // hand still completes.
        actionBegin();
        parser.signalAntePost.emit("Ann", 5);
        parser.signalAntePost.emit("Bob", 5);
        fullBoard();
        win("Bob", 10);
        end(10, 0);
        EXPECT_TRUE(completed());
        EXPECT_EQ(0, builder.hand.dealer_seat);
        if (site == 400)
        {
            EXPECT_FALSE(builder.hasError()) << builder.getError();
            EXPECT_EQ(0, player("Ann").position);
            EXPECT_EQ(1, player("Bob").position);
        }
        else
            EXPECT_EQ("Invalid button specified: 0 (Hand #1001)", builder.getError());
    }
}

TEST_F(HandEndTest, MadeHandsAndWinningTexts)
{
    headsUp();
    player("Ann").pocket_cards[0] = "As";
    player("Ann").pocket_cards[1] = "Ad";
    player("Bob").pocket_cards[0] = "Ks";
    player("Bob").pocket_cards[1] = "Kc";
    player("Ann").showdown_seen = player("Bob").showdown_seen = true;
    win("Ann", 9.5);
    end(10, 0.5);
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_TRUE(player("Ann").final_hand.text.Contains("Aces")) << player("Ann").final_hand.text;
    // The expected code is computed from the same cards, so this board has to match the one that
    // headsUp deals. The stored code is one higher than what handTypeHoldem returns.
    wxStringArray hole, board;
    for (const char* card : {"As", "Ad"})
        hole.add(card);
    for (const char* card : {"Ah", "Kd", "7c", "2s", "9h"})
        board.add(card);
    EXPECT_EQ(Hand::handTypeHoldem(hole, board, nullptr) + 1, player("Ann").final_hand.code);
    EXPECT_EQ(player("Ann").final_hand.text, builder.hand.winning_hand_text);
}

TEST_F(HandEndTest, MadeHandsOnEachBoardOfAHandRunTwice)
{
    headsUp(HandFlags::SMALL_DIFFERENCE_WARNS);
    player("Ann").pocket_cards[0] = "As";
    player("Ann").pocket_cards[1] = "Ad";
    player("Bob").pocket_cards[0] = "Ks";
    player("Bob").pocket_cards[1] = "Kc";
    player("Ann").showdown_seen = player("Bob").showdown_seen = true;
    // The king on this board gives Bob three kings against Ann's pair of aces, while the first
    // board gives her three aces. Each wins one run, hence 5 and 5.
    builder.hand.extra_boards.add(HD::board_cards{"Kh", "8d", "3c", "4s", "Jd"});
    win("Ann", 5);
    win("Bob", 5);
    end(10, 0);
    ASSERT_TRUE(completed()) << builder.getError();
    // The first board's result stays in final_hand and winning_hand_text. Each further board adds
    // one entry to the player's final_hands_extra and one to the hand's extra_board_results.
    ASSERT_EQ(1, player("Bob").final_hands_extra.getCount());
    ASSERT_EQ(1, builder.hand.extra_board_results.getCount());
    EXPECT_TRUE(player("Bob").final_hands_extra[0].text.Contains("Kings"));
    EXPECT_EQ(player("Bob").final_hands_extra[0].text, builder.hand.extra_board_results[0].text);
    EXPECT_EQ(player("Ann").final_hand.text, builder.hand.winning_hand_text);

    // A further board without its river cannot be compared.
    headsUp(HandFlags::SMALL_DIFFERENCE_WARNS);
    player("Ann").pocket_cards[0] = "As";
    player("Ann").pocket_cards[1] = "Ad";
    builder.hand.extra_boards.add(HD::board_cards{"Kh", "8d", "3c", "4s", ""});
    win("Ann", 10);
    end(10, 0);
    EXPECT_FALSE(completed());
    EXPECT_EQ("Hand analysis mismatch with subsequent board runs (Hand #1001)", builder.getError());
}

TEST_F(HandEndTest, TournamentWonInThisHandCreditsBountiesAndPlaces)
{
    tourneyHand({"Bob", "Cat"});
    // The bounty is set after the hand is built and before it ends, because crediting happens at
    // the end.
    builder.summary.bounty = 10;
    endTourneyHand();
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_EQ(1, place("Ann").place);
    EXPECT_TRUE(place("Ann").extra_flag);
    // Bob and Cat go out in the same hand with equal stacks, so they share place 2 and no place 3
    // is given.
    EXPECT_EQ(2, place("Bob").place);
    EXPECT_EQ(2, place("Cat").place);
    // The value counts bounties and not money: 3 for three bounties, although each is worth 10.
    EXPECT_NEAR(3, place("Ann").bounty_won, 1e-9) << "two knocked out and his own";
    EXPECT_TRUE(builder.tourneyEnded());

    // Per knocked-out player: one bounty entry for each name.
    tourneyHand({"Bob", "Cat"}, HandFlags::BOUNTY_PER_KNOCKOUT);
    builder.summary.bounty = 10;
    // Bob's own bounty of 15 takes precedence over the general 10, which applies to Cat, who has
    // none set.
    player("Bob").bounty = 15;
    endTourneyHand();
    ASSERT_TRUE(completed()) << builder.getError();
    // One entry each for Bob and Cat, in seat order after the winner, and a last one for Ann
    // herself.
    ASSERT_EQ(3, builder.hand.bounties.getCount());
    EXPECT_EQ("Bob", builder.hand.bounties[0].text);
    EXPECT_NEAR(15, builder.hand.bounties[0].amount, 1e-9);
    EXPECT_NEAR(10, builder.hand.bounties[1].amount, 1e-9);
    EXPECT_EQ("Ann", builder.hand.bounties[2].player);
    EXPECT_EQ("Ann", builder.hand.bounties[2].text) << "his own entry did not hold place 1 yet";
}

TEST_F(HandEndTest, TournamentGoesOnUntilItsEndingPlayerCount)
{
    struct Case
    {
        int endsAt;
        bool heroBusts;
        bool ended;
    };
    // Cat's exit leaves two players. That ends a tournament set to stop at two, but not one that
    // stops at one, unless Cat is the hero: his exit ends it as well.
    const Case cases[] = {{2, false, true}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.endsAt);
        tourneyHand({"Cat"});
        builder.summary.ends_at_players = c.endsAt;
        player("Cat").is_hero = c.heroBusts;
        endTourneyHand();
        ASSERT_TRUE(completed()) << builder.getError();
        EXPECT_EQ(c.ended, builder.tourneyEnded());
        EXPECT_EQ(0, place("Cat").place) << "places are given only when the tournament ends here";
    }

    // An earlier hand ended it: this one continues it.
    tourneyHand({"Cat"});
    // The mark is set before the end, as if left by an earlier hand. With two players remaining
    // and an ending count of 1 this hand does not finish the tournament, so the ended state is
    // withdrawn and the continuation is noted.
    builder.summary.tourney_ended = true;
    builder.summary.ends_at_players = 1;
    endTourneyHand();
    EXPECT_TRUE(builder.tourneyContinued());
    EXPECT_FALSE(builder.tourneyEnded());
}
