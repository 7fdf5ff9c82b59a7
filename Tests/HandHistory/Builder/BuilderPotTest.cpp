// Pot, rake and winnings: how the reported pot, rake and jackpot are brought into
// agreement with the counted chips, and what is reported when they cannot be.

#include <gtest/gtest.h>

#include "HandEndTestSupport.h"

using HD = HandHistoryDatabase;

namespace
{
class PotTest : public BuilderTest::HandEndFixture
{
};
} // namespace

TEST_F(PotTest, ReportedPotRakeAndWinnersTable)
{
    struct Case
    {
        const char* what;
        unsigned long long flags;
        double counted, pot, rake, won;
        bool complete;
        double storedRake;
        const char* error; // start of the error text, empty when none
    };
    const Case cases[] = {
        {"pot with rake", 0, 10, 10, 0.5, 9.5, true, 0.5, ""},
        {"pot without rake", 0, 10, 9.5, 0.5, 9.5, true, 0.5, ""},
        {"pot includes rake, winners short", 0, 10, 10.5, 0.5, 9.5, false, 0,
         "Invalid pot size (9.50 vs pot: 10.00 rake: 0.00 jpt: 0.00) for hand #1001"},
        {"no pot reported: rake derived", 0, 10, 0, 0, 9.7, true, 0.3, ""},
        {"no pot reported: winners over", 0, 10, 0, 0, 10.2, false, 0,
         "Invalid pot size/winnings for hand #1001 (calculated pot: $10.00; reported winnings: $10.20)"},
        {"derived rake above 20", 0, 100, 0, 0, 75, false, 0, "Invalid pot size/winnings for hand #1001"},
        {"derived rake above 20 accepted", HandFlags::ACCEPT_HIGH_RAKE, 100, 0, 0, 75, true, 25, ""},
        {"derived rake of 20", 0, 100, 0, 0, 80, true, 20, ""},
        {"reported surplus was uncalled", 0, 10, 12, 0.5, 9.5, true, 0.5, ""},
        {"rake beyond the cash pot", 0, 10, 10, 6, 4, false, 0,
         "Invalid pot size[3] (10.00 vs pot:10.00 rake:6.00 jpt:0.00) for hand #1001"},
        {"small difference only warns", HandFlags::SMALL_DIFFERENCE_WARNS, 10, 10, 0.5, 9, true, 0.5, ""},
        {"large difference under the warning flag", HandFlags::SMALL_DIFFERENCE_WARNS, 100, 100, 0.2, 80, false, 0,
         "Invalid pot size/winnings for hand #1001 (pot: $100.00; total winnings: $80.00)"},
        {"difference becomes the rake", HandFlags::WINNINGS_BEFORE_RAKE | HandFlags::POT_DIFFERENCE_IS_RAKE, 10, 10,
         0.2, 9, true, 0.8, ""},
        {"winnings before rake: no total error", HandFlags::WINNINGS_BEFORE_RAKE, 10, 10, 0.2, 9, true, 0.2, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        headsUp(c.flags, c.counted);
        win("Bob", c.won);
        end(c.pot, c.rake);
        EXPECT_EQ(c.complete, completed());
        if (c.complete)
        {
            EXPECT_NEAR(c.counted, builder.hand.pot, 1e-9);
            EXPECT_NEAR(c.storedRake, builder.hand.rake, 1e-9);
            EXPECT_FALSE(builder.hasError()) << builder.getError();
        }
        EXPECT_TRUE(builder.getError().StartsWith(c.error)) << builder.getError();
        EXPECT_EQ(*c.error != 0, builder.hasError());
    }
}

// Some exports write a "Total pot" that is already net of the rake, so the reported pot
// looks short of the counted chips by the rake although the winners' amounts add up:
// they must keep what they collected, not be credited the rake a second time.
TEST_F(PotTest, PotReportedNetOfRakeLeavesTheWinnersAsCollected)
{
    headsUp(0, 10);
    win("Bob", 9.5);
    end(9.0, 0.5);
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_NEAR(9.5, player("Bob").winnings, 1e-9);
    EXPECT_NEAR(0.5, builder.hand.rake, 1e-9);
    EXPECT_NEAR(10, builder.hand.pot, 1e-9);
}

TEST_F(PotTest, SurplusTakenAsUncalledOnlyWithoutKnownUncalled)
{
    headsUp();
    win("Bob", 9.5);
    end(12, 0.5);
    EXPECT_TRUE(completed());
    EXPECT_NEAR(2, builder.uncalled_amount, 1e-9);

    headsUp();
    win("Bob", 9.5);
    builder.uncalled_amount = 1;
    end(12, 0.5);
    EXPECT_FALSE(completed());
    EXPECT_EQ("[2] Invalid pot size for hand #1001 (12.00 vs 10.00)", builder.getError());
}

// All fold to the big blind: the builder returns his blind's excess over the small blind
// as uncalled. Texts written by converter programs have no "Uncalled bet" line and count
// those chips in the pot and in what he collected; the text balances, and he gets them
// back as uncalled. Where the amounts do not balance so, the hand is still refused.
TEST_F(PotTest, BigBlindCollectingHisOwnUncalledBlindInAWalk)
{
    struct Case
    {
        const char* what;
        double pot, collected;
        const char* error; // start of the error text, empty when none
    };
    const Case cases[] = {
        {"uncalled blind returned before the pot", 1, 1, ""},
        {"uncalled blind left in the pot and collected", 1.5, 1.5, ""},
        {"pot with the blind, collected without it", 1.5, 1, ""},
        {"collected more than pot and blind", 1.75, 1.75, "Invalid pot size (1.75 vs pot: 1.00"},
        {"collected with the blind, pot without it", 1, 1.5, "Invalid pot size (1.50 vs pot: 1.00"},
        {"collected part of the blind", 1.25, 1.25, "Invalid pot size (1.25 vs pot: 1.00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        beginHand("1001", 0);
        cashInfo("$0.50/$1 NL", 6);
        seat(1, "Ann");
        seat(2, "Bob");
        parser.signalSeatButton.emit(1);
        actionBegin(0);
        parser.signalBlindPostSmall.emit("Ann", 0.5, 0.5);
        parser.signalBlindPostBig.emit("Bob", 1, 1);
        putIn("Ann", 0);
        // As the end of the action leaves a walk: the big blind's excess came back.
        HD::player_info& bob = player("Bob");
        bob.total_put_in -= 0.5;
        bob.returned_uncalled = 0.5;
        builder.pot_running -= 0.5;
        builder.uncalled_amount = 0.5;
        win("Bob", c.collected);
        end(c.pot, 0);
        EXPECT_TRUE(builder.getError().StartsWith(c.error)) << builder.getError();
        EXPECT_EQ(*c.error != 0, builder.hasError());
        if (*c.error)
            continue;
        ASSERT_TRUE(completed());
        EXPECT_NEAR(1, player("Bob").winnings, 1e-9);
        EXPECT_NEAR(0.5, player("Bob").total_put_in, 1e-9);
        EXPECT_NEAR(1, builder.hand.pot, 1e-9);
        EXPECT_NEAR(0, builder.hand.rake, 1e-9);
    }
}

TEST_F(PotTest, JackpotIsStoredAndCoversWhatTheWinnersDidNotGet)
{
    headsUp();
    win("Bob", 9.7);
    end(0, 0, false, 0.3);
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_NEAR(0.3, builder.hand.jackpot, 1e-9);
    EXPECT_NEAR(0, builder.hand.rake, 1e-9);
}

TEST_F(PotTest, ReturnedForcedBetsRemovedThenLaterChecksStillApply)
{
    headsUp(HandFlags::FORCED_BETS_MAY_RETURN, 10, 100, 0.2);
    win("Bob", 10.2);
    end(0, 0);
    EXPECT_NEAR(9.8, builder.pot_running, 1e-9);
    EXPECT_EQ(0, player("Ann").blinds_posted);
    EXPECT_EQ(0, player("Ann").total_put_in);
    EXPECT_TRUE(player("Ann").rounds_preflop.isEmpty());
    EXPECT_FALSE(completed());
    EXPECT_TRUE(builder.getError().StartsWith("Invalid pot size (10.20 vs pot: 9.80 rake: 0.00")) << builder.getError();

    // Without the flag the negative rake is reported as it is.
    headsUp(0, 10, 100, 0.2);
    win("Bob", 10.2);
    end(0, 0);
    EXPECT_NEAR(10, builder.pot_running, 1e-9);
    EXPECT_TRUE(builder.getError().StartsWith("Invalid pot size/winnings for hand #1001 (calculated pot:"));
}

TEST_F(PotTest, SplitPotListingOneWinner)
{
    struct Case
    {
        double listed;
        double other;
        double pot;
    };
    // A share of exactly half is not filled: the comparison is strict.
    const Case cases[] = {{49, 49, 98}, {50, 0, 50}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.listed);
        headsUp(HandFlags::SPLIT_POT_ONE_WINNER, 100);
        player("Ann").showdown_seen = player("Bob").showdown_seen = true;
        win("Ann", c.listed);
        end(0, 0);
        EXPECT_NEAR(c.other, player("Bob").winnings, 1e-9);
    }
    headsUp(HandFlags::SPLIT_POT_ONE_WINNER, 100);
    player("Ann").showdown_seen = player("Bob").showdown_seen = true;
    win("Ann", 49);
    end(0, 0);
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_NEAR(2, builder.hand.rake, 1e-9);
}

TEST_F(PotTest, NoChipsCountedButAPotWon)
{
    beginHand("1001", HandFlags::ALLOW_NO_BIG_BLIND);
    cashInfo();
    seat(1, "Ann");
    seat(2, "Bob");
    actionBegin(HandFlags::ALLOW_NO_BIG_BLIND);
    fullBoard();
    win("Ann", 5);
    end(5, 0);
    EXPECT_FALSE(completed());
    EXPECT_EQ("Invalid pot size/winnings for hand #1001 (pot: 0.00, hand pot: 5.00)", builder.getError());
}

namespace
{
class MissingAntesTest : public BuilderTest::HandEndFixture
{
protected:
    // Eight players at a tournament table: blinds 100/200, everyone else folds.
    void tourneyHand()
    {
        const unsigned long long flags = HandFlags::ANTE_NOT_CAPPED;
        beginHand("1001", flags);
        tourneyInfo("T100/T200 NL");
        const char* names[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
        for (int i = 0; i < 8; ++i)
            seat(i + 1, names[i], 10000);
        parser.signalSeatButton.emit(8);
        actionBegin(flags);
        parser.signalBlindPostSmall.emit("P1", 100, 100);
        parser.signalBlindPostBig.emit("P2", 200, 200);
        for (int i = 2; i < 8; ++i)
            putIn(names[i], 0);
        putIn("P1", 0);
        fullBoard();
    }
};
} // namespace

TEST_F(MissingAntesTest, EvenSurplusBecomesAntesAndTheHandEndsAgain)
{
    tourneyHand();
    win("P2", 539);
    end(540, 1);
    ASSERT_TRUE(completed()) << builder.getError();
    for (const HD::player_info& p : builder.hand.players)
        EXPECT_NEAR(30, p.antes_posted, 1e-9) << p.name;
    EXPECT_NEAR(540, builder.hand.pot, 1e-9);
    EXPECT_NEAR(1, builder.hand.rake, 1e-9);
}

TEST_F(MissingAntesTest, UnevenSurplusOrNoRakeIsNotReconstructed)
{
    tourneyHand();
    win("P2", 535);
    end(536, 1);
    EXPECT_FALSE(completed());
    EXPECT_EQ("[1] Invalid pot size for hand #1001 (536.00 vs 300.00)", builder.getError());
    for (const HD::player_info& p : builder.hand.players)
        EXPECT_EQ(0, p.antes_posted);

    tourneyHand();
    win("P2", 540);
    end(540, 0);
    EXPECT_FALSE(completed());
    for (const HD::player_info& p : builder.hand.players)
        EXPECT_EQ(0, p.antes_posted);
}

TEST_F(PotTest, CheckRakeTakesRakeOffTheWinners)
{
    headsUp();
    player("Ann").winnings = 30;
    player("Bob").winnings = 10;
    builder.hand.rake = 1;
    int count = 0;
    builder.checkRake(count, 0);
    EXPECT_EQ(2, count);
    EXPECT_NEAR(29.5, player("Ann").winnings, 1e-9);
    EXPECT_NEAR(9.5, player("Bob").winnings, 1e-9);

    // Run twice: in proportion to what each won.
    player("Ann").winnings = 30;
    player("Bob").winnings = 10;
    builder.hand.extra_board_results.add(HD::board_result());
    count = 0;
    builder.checkRake(count, 0);
    EXPECT_NEAR(29.25, player("Ann").winnings, 1e-9);
    EXPECT_NEAR(9.75, player("Bob").winnings, 1e-9);
}

TEST_F(PotTest, WinningsBeforeRakeAreReducedAtHandEnd)
{
    headsUp(HandFlags::WINNINGS_BEFORE_RAKE | HandFlags::RAKE_OFF_WINNERS);
    win("Ann", 10);
    end(10, 0.5);
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_NEAR(9.5, player("Ann").winnings, 1e-9);
    EXPECT_NEAR(0.5, builder.hand.rake, 1e-9);
}

TEST_F(PotTest, DeadBlindCountedShortByTheBigBlindIsCredited)
{
    headsUp();
    seat(3, "Cat");
    player("Cat").blind_type = 3;
    win("Bob", 9.5);
    end(11, 0.5);
    ASSERT_TRUE(completed()) << builder.getError();
    EXPECT_NEAR(1, player("Cat").blinds_posted, 1e-9);
    EXPECT_NEAR(1, player("Cat").total_put_in, 1e-9);
    EXPECT_NEAR(1, player("Cat").street_put_in_preflop, 1e-9);
    EXPECT_NEAR(10, builder.pot_running, 1e-9) << "the counted chips stay as they were";
}
