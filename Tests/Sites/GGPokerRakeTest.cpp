// The GGPoker rake table: its rows, the rake of a hand from the pot, the jackpot of big
// pots, the listed stakes, and the repair of a limit whose stake is not a pair of blinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Time.h"
#include "GGPokerTestSupport.h"
#include "Support/ParseEventRecorder.h"

namespace
{
// Rake rows are chosen by date, so the hand dates are read as local time and no zone shift moves a
// hand across a boundary.
wxDateTime at(const char* when)
{
    return Time::ParseAsLocal(when);
}
}

TEST(GGPokerRake, TableHoldsItsRowsInOrder)
{
    const Array<GGPokerHandHistory::rake_info> rows = GGPokerHandHistory::ggPokerRakes();
    // An assertion, because the fixed indexes below reach up to 108, the last of the 109 rows; a
    // shorter table must stop the test before they are used.
    ASSERT_EQ(rows.getCount(), 109);
    EXPECT_EQ(rows[0].tableKey, "RushAndCash");
    EXPECT_EQ(rows[0].game, "Omaha Hi");
    EXPECT_DOUBLE_EQ(rows[0].bigBlind, 2);
    EXPECT_EQ(rows[7].tableKey, "AFORed5");
    EXPECT_EQ(rows[8].game, "Holdem");
    EXPECT_EQ(rows[108].tableKey, "PLOGold");
    EXPECT_DOUBLE_EQ(rows[108].cap, 7.5);
    EXPECT_TRUE(rows[108].validFrom.IsLaterThan(rows[0].validFrom));
}

TEST(GGPokerRake, RakeOfAHandFromThePot)
{
    CurrencyManager::m_inst.init();
    struct Row
    {
        const char* what;
        const char* table;
        const char* when;
        double bigBlind;
        double pot;
        int raises;
        bool flop;
        double rake;
        double jackpot;
    };
    // The rake is cut down to whole cents, not rounded: 5 % of 0.33 is 0.0165 and gives 0.01. The
    // cap comes on top: 5 % of 400 is 20, held at 7.5. Without a flop, one raise means no rake but
    // two do. The jackpot is one big blind once the pot exceeds 30 of them, so at 0.02 a pot of
    // 0.61 qualifies and 0.5 does not. It is independent of the rake, as the last row shows.
    const Row rows[] = {
        {"5 % of a fast-fold pot", "RushAndCash $0.02 NL", "2023/05/01 12:00:00", 0.02, 0.5, 1, true, 0.02, 0},
        {"5 % of 1.00, and a jackpot above 30 big blinds", "RushAndCash $0.02 NL", "2023/05/01 12:00:00", 0.02, 1, 1, true, 0.05, 0.02},
        {"the cap of 0.06", "RushAndCash $0.02 NL", "2023/05/01 12:00:00", 0.02, 3, 1, true, 0.06, 0.02},
        {"no flop and one raise: no rake", "RushAndCash $0.02 NL", "2023/05/01 12:00:00", 0.02, 0.5, 1, false, 0, 0},
        {"no flop and two raises: rake", "RushAndCash $0.02 NL", "2023/05/01 12:00:00", 0.02, 0.5, 2, false, 0.02, 0},
        {"0.33 at 5 % is 0.01", "RushAndCash $0.02 NL", "2023/05/01 12:00:00", 0.02, 0.33, 1, true, 0.01, 0},
        {"PLOGold before 12 August 2020: 3 % without cap", "PLOGold12", "2020/08/10 12:00:00", 5, 400, 1, true, 12, 5},
        {"PLOGold from 12 August 2020: 5 % capped", "PLOGold12", "2020/08/13 12:00:00", 5, 400, 1, true, 7.5, 5},
        {"PLOGold from 1 April 2021: the same rake", "PLOGold12", "2021/04/02 12:00:00", 5, 400, 1, true, 7.5, 5},
        {"PLOGold, a small pot", "PLOGold12", "2020/08/13 12:00:00", 5, 100, 1, true, 5, 0},
        {"AFHGold8 is never raked", "AFHGold8", "2023/05/01 12:00:00", 4, 100, 3, true, 0, 0},
        {"no key in the name", "Main Table", "2023/05/01 12:00:00", 0.02, 0.5, 1, true, 0, 0},
        {"a big blind the key does not list", "NLHGold7", "2023/05/01 12:00:00", 3, 60, 1, true, 0, 0},
        {"a big pot gets the big blind as jackpot even without rake", "Main Table", "2023/05/01 12:00:00", 0.02, 0.61, 1,
         false, 0, 0.02},
    };
    for (const Row& row : rows)
    {
        GGPokerHandHistory parser;
        // Sets the hand's values directly, without parsing. Holdem is passed even for the PLOGold
        // tables, which still expect their rake: table name, big blind and date select the row
        // here.
        parser.setRakeState(row.table, "Holdem", at(row.when), row.bigBlind, row.pot, row.raises, row.flop, "");
        // The calculation has to run first, since it also settles the jackpot read on the next
        // line.
        EXPECT_NEAR(parser.calculateGGPokerRake(), row.rake, 1e-9) << row.what;
        EXPECT_NEAR(parser.getJackpotTotal(), row.jackpot, 1e-9) << row.what;
    }

    GGPokerHandHistory tournament;
    // The pot of 5 is 250 big blinds, far above the limit of 30, so only the tournament number in
    // the last argument can keep the jackpot at 0.
    tournament.setRakeState("RushAndCash", "Holdem", at("2023/05/01 12:00:00"), 0.02, 5, 1, true, "555");
    tournament.calculateGGPokerRake();
    EXPECT_DOUBLE_EQ(tournament.getJackpotTotal(), 0) << "a tournament hand has no jackpot";
}

TEST(GGPokerRake, ListedStakes)
{
    GGPokerHandHistory parser;
    // Named variables rather than literals, so that the last check can tell whether the calls
    // changed the game's text.
    wxString holdem = "Holdem";
    wxString omahaHi = "Omaha Hi";
    wxString omaha = "Omaha";
    EXPECT_TRUE(parser.isValidGGPokerBlinds(holdem, 0.02, 0.05));
    EXPECT_TRUE(parser.isValidGGPokerBlinds(omahaHi, 0.5, 1));
    EXPECT_FALSE(parser.isValidGGPokerBlinds(omahaHi, 10, 20)) << "the PLODiamond rows are Omaha, not Omaha Hi";
    EXPECT_TRUE(parser.isValidGGPokerBlinds(omaha, 10, 20));
    EXPECT_FALSE(parser.isValidGGPokerBlinds(holdem, 0.02, 0.04));
    EXPECT_EQ(holdem, "Holdem");
}

TEST(GGPokerRake, StakeCheckFillsTheSmallBlindAndRepairsALimit)
{
    CurrencyManager::m_inst.init();
    struct Row
    {
        const char* what;
        const char* game;
        const char* limit;
        double stakeSmall, stakeBig, postedSmall, postedBig;
        const char* limitAfter; // "" when no limit is sent
        double smallAfter;
    };
    // A pair means a big blind of 2 or 2.5 times the small one: 0.05/0.1 and 0.1/0.25 pass, 1/3
    // does not. For a pair, a small blind not yet posted is taken from the stake and no event is
    // sent. Otherwise the small blind stays 0 and the limit goes out once more; a small blind of 0
    // takes this path too.
    const Row rows[] = {
        {"a missing small blind is filled in", "Holdem", "$0.10 NL", 0.05, 0.1, 0, 0.1, "", 0.05},
        {"a posted small blind stays", "Holdem", "$0.10 NL", 0.05, 0.1, 0.05, 0.1, "", 0.05},
        {"2.5 times the small blind is a pair", "Holdem", "$0.25 NL", 0.1, 0.25, 0, 0.25, "", 0.1},
        {"stake 1/3 is not a pair: the limit is sent again", "Holdem", "$3 NL", 1, 3, 0, 3, "$3 NL", 0},
        {"a zero small blind", "Holdem", "$2 NL", 0, 2, 0, 2, "$2 NL", 0},
    };
    for (const Row& row : rows)
    {
        GGPokerHandHistory parser;
        // Attached before the check runs, so that an onHandInfo sent by it is caught.
        ParseEventRecorder recorder(parser);
        parser.setStakeState(row.game, row.limit, row.stakeSmall, row.stakeBig, row.postedSmall, row.postedBig);
        parser.checkLimitAfterBb();
        EXPECT_NEAR(parser.getSmallBlindPosted(), row.smallAfter, 1e-9) << row.what;
        const std::vector<wxString> sent = recorder.eventsNamed("onHandInfo");
        if (*row.limitAfter)
        {
            ASSERT_EQ(sent.size(), 1u) << row.what;
            // The surrounding quotes make the limit match as a whole argument, so "$3 NL" would
            // not be found inside "$3 NL (6 max)".
            EXPECT_NE(sent[0].Find("'" + wxString::FromUTF8(row.limitAfter) + "'"), wxNOT_FOUND) << sent[0];
        }
        else
            EXPECT_TRUE(sent.empty()) << row.what;
    }
}

TEST(GGPokerRake, ForcedBlindsRewriteTheBigBlindOfTheLimit)
{
    CurrencyManager::m_inst.init();
    struct Row
    {
        const char* limit;
        double stake;
        double posted;
        const char* after;
    };
    // Only the big blind is replaced, by the posted amount: the $0.01 before the slash and the
    // table size after the limit stay. In the last row both amounts are 3, so the text is
    // unchanged, yet one onHandInfo is still expected.
    const Row rows[] = {
        {"$0.01/$0.02", 0.02, 0.05, "$0.01/$0.05"},
        {"$2 NL (6 max)", 2, 3, "$3 NL (6 max)"},
        {"$3 NL", 3, 3, "$3 NL"},
    };
    for (const Row& row : rows)
    {
        GGPokerHandHistory parser;
        ParseEventRecorder recorder(parser);
        parser.setStakeState("Holdem", row.limit, 0, row.stake, 0, row.posted);
        parser.forceUsingBlinds(row.stake, row.posted);
        EXPECT_EQ(parser.getLimitText(), row.after) << row.limit;
        EXPECT_EQ(recorder.eventsNamed("onHandInfo").size(), 1u) << row.limit;
    }
}
