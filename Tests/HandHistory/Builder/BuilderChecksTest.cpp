// The consistency checks of a finished hand and the retry rule that they consult.

#include <gtest/gtest.h>

#include <vector>

#include "HandEndTestSupport.h"

using HD = HandHistoryDatabase;

namespace
{
// Gives the check tests a parser and a builder in which a hand is set up, bent in one respect and
// then ended. The chips of a hand are otherwise kept in balance, so that the check under test
// decides the outcome. Three results are told apart: an error or warning that stops the hand, a
// report that still lets it complete, and a retry that hands the text back to the parser's queue.
class ChecksTest : public BuilderTest::HandEndFixture
{
protected:
    // Empties the parser's queue while reading it, so a second call on the same parser finds
    // nothing.
    std::vector<wxString> queuedLines()
    {
        std::vector<wxString> lines;
        while (parser.hasLine())
            lines.push_back(parser.popLine());
        return lines;
    }
};

// A parser whose site allows at most 5 % rake.
class RakeLimitParser : public BuilderTest::StubParser
{
public:
    float maxRakeRatio() override { return 0.05f; }
};
} // namespace

TEST_F(ChecksTest, RetryRequeuesTheHandTextWithWidenedBlankLines)
{
    // The flag turns a failed check into a second attempt: no error is left, the hand is not
    // completed, and its text waits in the parser to be read again.
    headsUp(HandFlags::RETRY_ON_FAILED_CHECK);
    builder.history_raw = "Line A\\nLine B\n\nLine C";
    win("Bob", 10.2); // winners over the counted pot: a failing check
    end(0, 0);
    EXPECT_FALSE(builder.hasError()) << builder.getError();
    EXPECT_FALSE(completed());
    EXPECT_TRUE(builder.hand.hand_number.IsEmpty()) << "the builder is reset";
    EXPECT_TRUE(builder.history_raw.IsEmpty());
    // Both the two-character sequence backslash-n and a real line break end a line. The one blank
    // line between B and C comes back as two "\n" entries.
    const std::vector<wxString> expected = {"Line A", "Line B", "\n", "\n", "Line C"};
    EXPECT_EQ(expected, queuedLines());
}

TEST_F(ChecksTest, RetryNeedsItsFlagAndAParser)
{
    headsUp();
    builder.history_raw = "Line A";
    EXPECT_FALSE(builder.checkRetry());
    EXPECT_FALSE(parser.hasLine());

    // This builder has the flag but was never connected with listenTo, so there is no parser whose
    // queue could take the text.
    HD alone;
    alone.hand_flags = HandFlags::RETRY_ON_FAILED_CHECK;
    alone.history_raw = "Line A";
    EXPECT_FALSE(alone.checkRetry());
}

TEST_F(ChecksTest, ZeroStacks)
{
    struct Case
    {
        double stack;
        double putIn;
        bool acted;
        const char* error;
    };
    // The first row both bet and acted, and the bet message takes precedence. The second put in
    // nothing, so the recorded round alone is the evidence; the third did neither and passes.
    const Case cases[] = {
        {0, 2, true, "Player Ann bet 2.00 with zero stack"},
        {0, 0, true, "Player Ann acted with zero stack"},
        {0, 0, false, ""},
        {0.0001, 2, true, ""}, // only an exact 0 counts
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        beginHand();
        cashInfo();
        seat(1, "Ann", c.stack);
        seat(2, "Bob");
        HD::player_info& ann = player("Ann");
        ann.total_put_in = c.putIn;
        // An empty round is enough to count as having acted; it needs no action or amount.
        if (c.acted)
            ann.rounds_flop.add(HD::round_info());
        // The return value decides the passing rows, because an empty prefix matches whatever
        // error text there is.
        EXPECT_EQ(*c.error == 0, builder.checkZeroStacks());
        EXPECT_TRUE(builder.getError().StartsWith(c.error)) << builder.getError();
    }
}

TEST_F(ChecksTest, DeckCheckComparesExactTextsBoardByBoard)
{
    struct Case
    {
        const char* what;
        const char* ann[2];
        const char* bob[2];
        HD::board_cards board;
        HD::board_cards extra; // flop1 empty: no extra board
        bool passes;
    };
    // Hole cards are compared with each other and with each board, but the boards are not compared
    // with one another, since a hand run twice shares its first cards. Undealt cards are empty
    // strings and do not count as duplicates of each other: the row with differing letter case has
    // two of them and passes.
    const Case cases[] = {
        {"distinct cards", {"As", "Ks"}, {"Qd", "Jd"}, {"2c", "3c", "4c", "5c", "6c"}, {}, true},
        {"same card in two hands", {"As", "Ks"}, {"As", "Jd"}, {"2c", "3c", "4c", "", ""}, {}, false},
        {"letter case differs", {"As", "Ks"}, {"as", "Jd"}, {"2c", "3c", "4c", "", ""}, {}, true},
        {"hole card on the board", {"As", "Ks"}, {"Qd", "Jd"}, {"2c", "As", "4c", "", ""}, {}, false},
        {"card on both boards", {"As", "Ks"}, {"Qd", "Jd"}, {"2c", "3c", "4c", "5c", "6c"},
         {"2c", "3c", "4c", "7h", "8h"}, true},
        {"hole card on the extra board", {"As", "Ks"}, {"Qd", "Jd"}, {"2c", "3c", "4c", "5c", "6c"},
         {"2c", "3c", "4c", "7h", "Ks"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        beginHand();
        cashInfo();
        seat(1, "Ann");
        seat(2, "Bob");
        for (int i = 0; i < 2; ++i)
        {
            player("Ann").pocket_cards[i] = c.ann[i];
            player("Bob").pocket_cards[i] = c.bob[i];
        }
        builder.hand.board = c.board;
        if (!c.extra.flop1.IsEmpty())
            builder.hand.extra_boards.add(c.extra);
        EXPECT_EQ(c.passes, builder.deckCheck());
    }
}

TEST_F(ChecksTest, InvalidDeckEndsTheHandUnlessTheSiteSkipsTheCheck)
{
    for (unsigned long long flags : {0ULL, HandFlags::NO_DUPLICATE_CARD_CHECK})
    {
        headsUp(flags);
        player("Ann").pocket_cards[0] = "Ah"; // also on the board
        win("Bob", 9.5);
        end(10, 0.5);
        // The same duplicate gives opposite results: with flags 0 the hand ends in an error, with
        // the skip flag it completes.
        EXPECT_EQ(flags != 0, completed());
        EXPECT_EQ(flags == 0, builder.getError().StartsWith("Invalid deck"));
    }
}

TEST_F(ChecksTest, BigBlindMissing)
{
    // Both players put in 5 without posting a blind. The 10 chips match the reported pot and the
    // winnings, which leaves the missing big blind as the only objection.
    auto noBlinds = [this](unsigned long long flags) {
        beginHand("1001", flags);
        cashInfo();
        seat(1, "Ann");
        seat(2, "Bob");
        actionBegin(flags);
        putIn("Ann", 5);
        putIn("Bob", 5);
        fullBoard();
        win("Bob", 10);
    };
    noBlinds(0);
    end(10, 0);
    EXPECT_FALSE(completed());
    EXPECT_FALSE(builder.hasError());
    EXPECT_EQ("Big Blind not posted in hand#1001", builder.getWarning());

    // Not repeated over an earlier warning, and the hand still ends.
    noBlinds(0);
    // Set after the hand is built and right before its end, so the check meets a warning that is
    // already there and must keep it.
    builder.warning_text = "earlier";
    end(10, 0);
    EXPECT_FALSE(completed());
    EXPECT_EQ("earlier", builder.getWarning());

    noBlinds(HandFlags::ALLOW_NO_BIG_BLIND);
    end(10, 0);
    EXPECT_TRUE(completed()) << builder.getError();
}

TEST_F(ChecksTest, ReportsThatLetTheHandGoOn)
{
    struct Case
    {
        const char* what;
        unsigned long long flags;
        const char* limit;
        double bigBlind;
        double bobBlinds;
        const char* error;
    };
    // In the first row the limit names a big blind of 1 against 0.5 in the hand. The fixed limit
    // row has the same kind of gap, 4 against 2, but passes because its limit type is left out of
    // the comparison.
    const Case cases[] = {
        {"limit twice the big blind", HandFlags::CHECK_LIMIT_BIG_BLIND, "0.50/1 NL", 0.5, 1,
         "Limit doesn't match big blind in hand #1001"},
        {"limit matches", HandFlags::CHECK_LIMIT_BIG_BLIND, "0.50/1 NL", 1, 1, ""},
        {"fixed limit not examined", HandFlags::CHECK_LIMIT_BIG_BLIND, "2/4 FL", 2, 1, ""},
        {"posted blind too high", HandFlags::CHECK_POSTED_BLINDS, "0.50/1 NL", 1, 2,
         "Posted blind is higher than the game blinds1001"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        headsUp(c.flags);
        builder.hand.limit = c.limit;
        builder.hand.big_blind = c.bigBlind;
        // Only the blind record changes, not the chips put in, so the pot of 10 still equals 9.5
        // won plus 0.5 rake.
        player("Bob").blinds_posted = c.bobBlinds;
        win("Bob", 9.5);
        end(10, 0.5);
        // An error text does not imply an incomplete hand: these reports are stored and the hand
        // completes all the same.
        EXPECT_TRUE(completed());
        EXPECT_EQ(c.error, builder.getError());
    }
}

TEST_F(ChecksTest, MultipleAntesReportedAndTheHandGoesOn)
{
    // Three antes of 1 raise the counted pot from 10 to 13, and 13 less 0.5 rake leaves the 12.5
    // that Bob wins. Ann's second ante is what gets reported.
    headsUp(0, 10);
    parser.signalAntePost.emit("Ann", 1);
    parser.signalAntePost.emit("Ann", 1);
    parser.signalAntePost.emit("Bob", 1);
    win("Bob", 12.5);
    end(13, 0.5);
    EXPECT_TRUE(completed());
    EXPECT_EQ("Player contributed multiple antes in hand #1001", builder.getError());
}

TEST_F(ChecksTest, WinnerSums)
{
    headsUp(HandFlags::WINNER_SUM_CHECK);
    // The pot of 10 less 0.5 rake leaves 9.50 to be won, so 9 is short by 0.50.
    win("Bob", 9);
    end(10, 0.5);
    EXPECT_FALSE(completed());
    EXPECT_EQ("Winner sums:9.00 vs calculated pot:9.50 error (Hand #1001)", builder.getError());

    // A hand run twice is not checked.
    headsUp(HandFlags::WINNER_SUM_CHECK | HandFlags::SMALL_DIFFERENCE_WARNS);
    builder.hand.extra_boards.add(HD::board_cards{"2c", "3c", "4c", "5d", "6d"});
    win("Bob", 9);
    end(10, 0.5);
    EXPECT_FALSE(builder.getError().StartsWith("Winner sums")) << builder.getError();
}

TEST_F(ChecksTest, StackAndChipChecksum)
{
    struct Case
    {
        unsigned long long flags;
        double after;
        const char* error;
    };
    // Ann starts with 100, puts in 30 of the pot of 60 and wins nothing, so 70 must remain. With
    // 69 the sum is off by 1.00, which matters only under the flag.
    const Case cases[] = {
        {HandFlags::CHIP_CHECKSUM, 70, ""},
        {HandFlags::CHIP_CHECKSUM, 69,
         "Player chip checksum Ann off (1.00); bef:100.00 - bet:30.00 + won:0.00 != after:69.00"},
        {0, 69, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        headsUp(c.flags, 60);
        player("Ann").stack_2 = c.after;
        win("Bob", 60);
        end(60, 0);
        EXPECT_EQ(*c.error == 0, completed());
        EXPECT_TRUE(builder.getError().StartsWith(c.error)) << builder.getError();
    }

    // Half of 240 is 120 for each player, more than the stack of 100. Only SKIP_STACK_CHECK lets
    // such a hand complete.
    headsUp(0, 240);
    win("Bob", 240);
    end(240, 0);
    EXPECT_FALSE(completed());
    EXPECT_EQ("Invalid stack: Ann (Hand #1001)", builder.getError());
    headsUp(HandFlags::SKIP_STACK_CHECK, 240);
    win("Bob", 240);
    end(240, 0);
    EXPECT_TRUE(completed()) << builder.getError();
}

TEST_F(ChecksTest, RoundWithoutActionsWarnsUnlessAllIn)
{
    for (bool allin : {false, true})
    {
        headsUp(HandFlags::CHECK_CALL_AMOUNTS);
        builder.hand.has_allin = allin;
        player("Ann").showdown_seen = true;
        // A river round without any action is suspicious while players can still bet. With an
        // all-in in the hand it is expected, and the hand completes without a warning.
        player("Ann").rounds_river.add(HD::round_info());
        win("Bob", 9.5);
        end(10, 0.5);
        EXPECT_EQ(allin, completed());
        EXPECT_EQ(allin ? "" : "Round with no actions without allin detected#1001", builder.getWarning());
    }
}

TEST_F(ChecksTest, PreflopRakeIsAnErrorUnderItsFlag)
{
    headsUp(HandFlags::RAKE_NEEDS_FLOP);
    // Clearing the board leaves a hand that saw no flop. The amounts still balance, so the rake of
    // 0.50 is refused for that reason alone.
    builder.hand.board = HD::board_cards();
    win("Bob", 9.5);
    end(10, 0.5);
    EXPECT_FALSE(completed());
    EXPECT_EQ("Preflop Rake: 0.50 (Hand #1001)", builder.getError());
}

TEST(HandChecksRakeLimit, RakeAboveTheSiteLimitIsNotCompleted)
{
    // The test wires its own parser and builder because the limit comes from an override of
    // maxRakeRatio.
    RakeLimitParser parser;
    HD builder;
    builder.listenTo(&parser, false, false);
    struct Case
    {
        double rake;
        bool complete;
    };
    // On a pot of 10, a rake of 0.5 is exactly 5 % and is already refused, while 0.4 is 4 % and
    // passes. One builder serves both hands, so the second also shows that the first one's error
    // does not carry over.
    for (const Case& c : {Case{0.5, false}, Case{0.4, true}})
    {
        parser.onHandBegin("1001", BuilderTest::handTime(), 0);
        parser.signalHandInfo.emit("Holdem", "Cash", "Alpha", "$0.50/$1 NL", "$0.50/$1 NL", "", 6);
        parser.signalPlayerInfo.emit(1, "Ann", 100, 0, false, "", 0);
        parser.signalPlayerInfo.emit(2, "Bob", 100, 0, false, "", 0);
        parser.signalSeatButton.emit(1);
        parser.signalActionBegin.emit(0);
        parser.signalBlindPostSmall.emit("Ann", 0.5, 0.5);
        parser.signalBlindPostBig.emit("Bob", 1, 1);
        // The signals above bring in only the blinds, 1.5 in all. The counted pot is therefore set
        // directly, along with a flop card, in place of the betting that would have led there.
        builder.pot_running = 10;
        builder.uncalled_amount = 0;
        builder.hand.board.flop1 = "2c";
        // Pot and winnings are both set to the pot less the rake, 9.5 or 9.6, so the sums agree
        // and the rake's share is the only thing to object to.
        builder.hand.players[1].winnings = builder.hand.pot = 10 - c.rake;
        builder.onHandEnd(10, c.rake, false, 0);
        EXPECT_EQ(c.complete, builder.isHandComplete()) << c.rake;
        if (!c.complete)
        {
            EXPECT_EQ("Rake amount exceeds allowable size (rake: 0.50, pot: 10.00) (Hand #1001)", builder.getError());
        }
    }
}
