// Tournament summaries built from the summary events: places, rebuys, add-ons,
// bounties and the summary's own values.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

using HD = HandHistoryDatabase;
using BuilderTest::BuilderFixture;

namespace
{
// Each test emits the parser's signals and then reads the builder's public state directly, so
// nothing has to be completed or stored before it can be checked.
class TourneySummaryBuildTest : public BuilderFixture
{
protected:
    // The defaults start a summary that belongs to no hand: tournament number 555, hand number
    // cleared, and earlier texts dropped through the fifth argument. Calling it again empties the
    // place list, which lets a loop reuse the same player name for each case.
    void beginSummary(const wxString& number = "555", bool clearHandNumber = true)
    {
        parser.signalTnySumBegin.emit(number, clearHandNumber, false, false, true, false);
    }
    void place(const wxString& player, int place, double winnings, bool placeFlag = false, double bounty = 0,
               bool extraFlag = false)
    {
        parser.signalTnySumPlace.emit(player, place, winnings, placeFlag, bounty, extraFlag);
    }
    // Looks the player up by name on every call, so a check sees the list as it is after the
    // latest event. A miss records a failure without stopping the test.
    const HD::place_entry& entry(const wxString& player)
    {
        for (const HD::place_entry& e : builder.summary.places)
            if (e.player == player)
                return e;
        ADD_FAILURE() << "no place entry for " << player;
        // Static, because the function returns a reference that must still be valid after it has
        // returned.
        static HD::place_entry none;
        return none;
    }
};
} // namespace

// Two events for one player merge into a single entry, and the smaller positive place wins. Zero
// and negative places count as unknown: 4 then 0 stays 4, and -2 then 6 becomes 6.
TEST_F(TourneySummaryBuildTest, TheBestKnownPlaceIsKept)
{
    struct Case
    {
        int first, second, kept;
    };
    for (const Case c : {Case{5, 3, 3}, Case{3, 5, 3}, Case{0, 4, 4}, Case{4, 0, 4}, Case{0, 0, 0}, Case{-2, 6, 6}})
    {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        beginSummary();
        place("Ann", c.first, 0);
        place("Ann", c.second, 0);
        ASSERT_EQ(1, builder.summary.places.getCount());
        EXPECT_EQ(c.kept, entry("Ann").place);
    }
}

TEST_F(TourneySummaryBuildTest, WinningsAndBountiesNeverDrop)
{
    struct Case
    {
        double first, second, kept;
    };
    // The larger value stays, with zero as the floor: 3 then 7.5 gives 7.5, while -5 then -1 gives
    // 0 and not -1.
    for (const Case c : {Case{10, 0, 10}, Case{0, 10, 10}, Case{-5, -1, 0}, Case{3, 7.5, 7.5}})
    {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        beginSummary();
        // The same number goes in as winnings and as bounty, so one expected value checks both
        // fields.
        place("Ann", 2, c.first, false, c.first);
        place("Ann", 2, c.second, false, c.second);
        EXPECT_DOUBLE_EQ(c.kept, entry("Ann").winnings);
        EXPECT_DOUBLE_EQ(c.kept, entry("Ann").bounty_won);
    }
}

TEST_F(TourneySummaryBuildTest, PlaceFlagsOfANewAndAKnownEntry)
{
    beginSummary();
    place("Ann", 3, 0, true, 0, true);
    EXPECT_TRUE(entry("Ann").place_flag);
    EXPECT_TRUE(entry("Ann").extra_flag);
    place("Ann", 3, 0, false, 0, false);
    EXPECT_FALSE(entry("Ann").place_flag) << "the last place event decides";
    EXPECT_TRUE(entry("Ann").extra_flag) << "kept from the entry's creation";
    EXPECT_TRUE(builder.isTourneySummary());
}

// Observed hands are refused by the service here, and the refusal applies only while a hand number
// is set. The same place event is therefore dropped inside hand 1001 and accepted once a summary
// has cleared the number.
TEST_F(TourneySummaryBuildTest, PlacesOfObservedHandsCanBeLeftOut)
{
    HD::Services services;
    services.importObservedHands = [] { return false; };
    BuilderTest::ServicesGuard guard(services);
    beginHand("1001");
    ASSERT_TRUE(builder.hand.observed);
    place("Ann", 2, 50);
    EXPECT_EQ(0, builder.summary.places.getCount());
    // A dropped place must not mark the summary as ready either, or an empty summary would look as
    // if it had data.
    EXPECT_FALSE(builder.summary_ready);

    beginSummary(); // no hand number: a summary file
    place("Ann", 2, 50);
    EXPECT_EQ(1, builder.summary.places.getCount());
}

TEST_F(TourneySummaryBuildTest, ThePlaceListIsCapped)
{
    beginSummary();
    // Sets the count to one below the limit without sending a million events, so the next new
    // player lands at index 999999 and fills the list.
    builder.summary.places.allocate(999999, 1000000);
    place("Last", 7, 1);
    ASSERT_EQ(1000000, builder.summary.places.getCount());
    EXPECT_EQ("Last", builder.summary.places[999999].player);
    // A new name is dropped once the list is full. The later event for a player already listed
    // still goes through, and its place improves from 7 to 6.
    place("Overflow", 8, 1);
    EXPECT_EQ(1000000, builder.summary.places.getCount());
    place("Last", 6, 2);
    EXPECT_EQ(6, builder.summary.places[999999].place) << "known entries still change";
}

TEST_F(TourneySummaryBuildTest, Rebuys)
{
    beginHand("1001");
    // The last argument selects the kind: false is stored as 0 and true as 2, while add-ons use 1.
    // The fraction of the chips is cut off, so 3000.9 becomes 3000.
    parser.signalTnySumRebuys.emit("Ann", 2, 20, 3000.9, false);
    parser.signalTnySumRebuys.emit("Bob", 1, 10, 1500, true);
    ASSERT_EQ(2, builder.hand.rebuys.getCount());
    const HD::rebuy_entry& ann = builder.hand.rebuys[0];
    EXPECT_EQ("Ann", ann.player);
    EXPECT_EQ(0, ann.kind);
    EXPECT_DOUBLE_EQ(20, ann.amount);
    EXPECT_EQ(3000, ann.chips);
    EXPECT_EQ(2, ann.count);
    EXPECT_EQ(2, builder.hand.rebuys[1].kind);
    // The summary holds the price of a single rebuy, not the total paid: 20 / 2 = 10 for Ann, then
    // 10 / 1 = 10 for Bob.
    EXPECT_DOUBLE_EQ(10, builder.summary.rebuy_amount);
    // No place event was sent for Ann. The rebuy itself creates her place entry, with extra_flag
    // set.
    EXPECT_EQ(2, entry("Ann").rebuy_count);
    EXPECT_TRUE(entry("Ann").extra_flag);

    parser.signalTnySumRebuys.emit("Ann", 1, 10, 1500, false);
    EXPECT_EQ(3, entry("Ann").rebuy_count) << "counts add up";

    // With a count of zero there is nothing to divide by: the price becomes 0 and no rebuy is
    // listed, yet the player still gets a place entry.
    parser.signalTnySumRebuys.emit("Cid", 0, 10, 0, false);
    EXPECT_EQ(3, builder.hand.rebuys.getCount()) << "no rebuy without a count";
    EXPECT_DOUBLE_EQ(0, builder.summary.rebuy_amount);
    EXPECT_EQ(0, entry("Cid").rebuy_count);
    EXPECT_TRUE(entry("Cid").extra_flag);
}

TEST_F(TourneySummaryBuildTest, AddOns)
{
    beginHand("1001");
    parser.signalTnySumAddons.emit("Ann", 0, 15, 5000);
    ASSERT_EQ(1, builder.hand.rebuys.getCount());
    EXPECT_EQ(1, builder.hand.rebuys[0].kind);
    EXPECT_EQ(5000, builder.hand.rebuys[0].chips);
    EXPECT_DOUBLE_EQ(15, builder.summary.addon_amount) << "no count: the whole amount is one add-on";

    // 30 for two add-ons is 15 each, the same price as before.
    parser.signalTnySumAddons.emit("Ann", 2, 30, 10000);
    EXPECT_DOUBLE_EQ(15, builder.summary.addon_amount);
    parser.signalTnySumAddons.emit("Ann", 1, 0, 0);
    EXPECT_EQ(2, builder.hand.rebuys.getCount()) << "nothing paid, nothing recorded";
    // The three events carried the counts 0, 2 and 1. The last one wins, even though it paid
    // nothing and added no entry to the list. Rebuy counts, in contrast, are summed.
    EXPECT_EQ(1, entry("Ann").addon_count) << "set, not added";
    EXPECT_TRUE(entry("Ann").extra_flag);
}

TEST_F(TourneySummaryBuildTest, Bounties)
{
    beginSummary();
    // Bounties of one player add up, and the flag adds the amount to bounty_extra as well. For Ann
    // that is 5 + 2.5 = 7.5 won, of which 2.5 is extra. Negative amounts change neither sum.
    parser.signalTnySumBounties.emit("Ann", 5, false);
    parser.signalTnySumBounties.emit("Ann", 2.5, true);
    parser.signalTnySumBounties.emit("Ann", -4, true);
    parser.signalTnySumBounties.emit("Bob", 3, true);
    parser.signalTnySumBounties.emit("Cid", -1, false);
    EXPECT_DOUBLE_EQ(7.5, entry("Ann").bounty_won);
    EXPECT_DOUBLE_EQ(2.5, entry("Ann").bounty_extra);
    EXPECT_DOUBLE_EQ(3, entry("Bob").bounty_won);
    EXPECT_DOUBLE_EQ(3, entry("Bob").bounty_extra);
    EXPECT_DOUBLE_EQ(0, entry("Cid").bounty_won);
}

TEST_F(TourneySummaryBuildTest, SummaryBeginInsideAHandKeepsTheHand)
{
    beginHand("1001");
    parser.signalHandInfo.emit("Holdem", "Tournament", "T", "$1+$0.10|10/20 NL", "$1+$0.10|10/20 NL", "777", 9);
    seat(1, "Ann");
    seat(2, "Bob");
    builder.hand.actions_preflop.add(HD::round_action());
    // Placed before the summary begins, so that the empty list at the end proves it was cleared.
    place("Ann", 4, 0);

    // The second argument is false, so the hand number stays, and with it the players and actions
    // of the hand. Only the summary part starts anew.
    parser.signalTnySumBegin.emit("777", false, true, true, true, true);
    EXPECT_EQ("1001", builder.hand.hand_number);
    EXPECT_EQ(2, builder.hand.players.getCount());
    EXPECT_EQ(1, builder.hand.actions_preflop.getCount());
    EXPECT_TRUE(builder.isTourneySummary());
    EXPECT_EQ("777", builder.summary.tourney_number);
    EXPECT_TRUE(builder.summary.force_update);
    EXPECT_TRUE(builder.summary.tny_flag_b);
    EXPECT_TRUE(builder.summary.tny_flag_c);
    EXPECT_EQ(0, builder.summary.places.getCount()) << "a summary starts its own place list";
}

TEST_F(TourneySummaryBuildTest, SummaryBeginWithoutAHandStartsAFreshRecord)
{
    beginHand("1001");
    parser.signalHandInfo.emit("Omaha Hi", "Tournament", "T", "$1+$0.10|10/20 NL", "$1+$0.10|10/20 NL", "777", 9);
    seat(1, "Ann");
    // This value and the line below are leftovers that the next summary must not inherit.
    builder.summary.prize_pool = 99;
    parser.signalLine.emit("old line");

    // The fifth argument decides about the texts: true empties history_escaped here, false in the
    // second begin below leaves it alone.
    parser.signalTnySumBegin.emit("888", true, false, false, true, false);
    EXPECT_TRUE(builder.hand.hand_number.IsEmpty());
    EXPECT_EQ(0, builder.hand.players.getCount());
    EXPECT_TRUE(builder.history_escaped.IsEmpty());
    EXPECT_EQ("888", builder.summary.tourney_number);
    EXPECT_DOUBLE_EQ(0, builder.summary.prize_pool);
    EXPECT_EQ(100, builder.summary.site_id);
    // The game outlives the reset: it was set by the hand info above, not by the summary event.
    EXPECT_EQ("Omaha Hi", builder.summary.game);
    EXPECT_FALSE(builder.summary.tny_flag_b);
    EXPECT_TRUE(builder.isTourneySummary());

    // Keeping the texts: the lines read so far stay.
    parser.signalLine.emit("summary line");
    parser.signalTnySumBegin.emit("999", true, false, false, false, false);
    EXPECT_FALSE(builder.history_escaped.IsEmpty());
}

TEST_F(TourneySummaryBuildTest, BuyIn)
{
    beginSummary();
    // The euro sign is given as UTF-8 bytes. The literal is split before the digits because a hex
    // escape takes in every hex digit that follows it.
    parser.signalTnySumBuyin.emit(wxString::FromUTF8("\xE2\x82\xAC" "10"), wxString::FromUTF8("\xE2\x82\xAC" "1"),
                                  false);
    EXPECT_NEAR(10, builder.summary.buyin, 1e-9);
    EXPECT_NEAR(1, builder.summary.fee, 1e-9);
    EXPECT_EQ("EUR", builder.summary.currency);
    EXPECT_FALSE(builder.summary.force_update);

    // The comma groups thousands, so this reads as 5000 and not as 5.
    parser.signalTnySumBuyin.emit("5,000", "0", true);
    EXPECT_NEAR(5000, builder.summary.buyin, 1e-6);
    EXPECT_EQ("EUR", builder.summary.currency) << "a buy-in without currency keeps the known one";
    EXPECT_TRUE(builder.summary.force_update);
    parser.signalTnySumBuyin.emit("$1", "$0.10", false);
    EXPECT_TRUE(builder.summary.force_update) << "the flag only sets";
    EXPECT_EQ("USD", builder.summary.currency);
}

TEST_F(TourneySummaryBuildTest, TourneyTypeAcceptsTheFourGames)
{
    beginSummary();
    for (const char* game : {"Holdem", "Holdem 6+", "Omaha Hi", "Omaha Hi/Lo"})
    {
        parser.signalTnySumTourneyType.emit(3, game);
        EXPECT_EQ(game, builder.summary.game);
    }
    // An unknown game name discards the whole event: the game stays at the last one accepted, and
    // the type id stays 3 instead of becoming 9.
    parser.signalTnySumTourneyType.emit(9, "Omaha");
    EXPECT_EQ("Omaha Hi/Lo", builder.summary.game);
    EXPECT_EQ(3, builder.summary.game_type_id);
}

TEST_F(TourneySummaryBuildTest, TableTypeInfoFindsOrAddsTheTableType)
{
    static int added = 0;
    HD::Services services;
    services.tableTypeDescFor = [](int tables, int seats, const wxString& speed, const wxString& flags) {
        return wxString::Format("%d/%d/%s/%s", tables, seats, speed, flags);
    };
    // Only this description is known. The -1 for anything else makes the builder call addTableType
    // and use the id it returns, so 20/6/H/B ends up as 77.
    services.tableTypeId = [](const wxString& description) { return description == "1/9/T/" ? 41 : -1; };
    services.addTableType = [](const wxString&, int, int, const wxString&, const wxString&) {
        ++added;
        return 77;
    };
    BuilderTest::ServicesGuard guard(services);

    beginSummary();
    parser.signalTnySumTableTypeInfo.emit(1, 9, "T", "");
    EXPECT_EQ(41, builder.summary.table_type_id);
    EXPECT_EQ("1/9/T/", builder.summary.table_type_desc);
    EXPECT_EQ(0, added);
    parser.signalTnySumTableTypeInfo.emit(20, 6, "H", "B");
    EXPECT_EQ(77, builder.summary.table_type_id);
    EXPECT_EQ("20/6/H/B", builder.summary.table_type_desc);
    EXPECT_EQ(1, added);
}

TEST_F(TourneySummaryBuildTest, SimpleValues)
{
    beginSummary();
    // Reset by hand to show that a plain value event is enough to mark the summary as ready.
    builder.summary_ready = false;
    // Sets both bounty and bounty_value. The separate value event that follows changes only the
    // second, so their order matters.
    parser.signalTnySumBounty.emit(5);
    EXPECT_TRUE(builder.summary_ready);
    EXPECT_DOUBLE_EQ(5, builder.summary.bounty);
    EXPECT_DOUBLE_EQ(5, builder.summary.bounty_value);
    parser.signalTnySumBountyValue.emit(2.5);
    EXPECT_DOUBLE_EQ(5, builder.summary.bounty);
    EXPECT_DOUBLE_EQ(2.5, builder.summary.bounty_value);
    parser.signalTnySumRebuy.emit(3);
    parser.signalTnySumAddon.emit(4);
    parser.signalTnySumTableType.emit(12);
    parser.signalTnySumPrizePool.emit(1000);
    parser.signalTnyEndAtXPlayers.emit(3);
    parser.signalTnySumForceUpdate.emit(true);
    const wxDateTime start = BuilderTest::handTime();
    const wxDateTime end = start + wxTimeSpan::Hours(2);
    parser.signalTnySumWhen.emit(start, end);
    EXPECT_DOUBLE_EQ(3, builder.summary.rebuy_amount);
    EXPECT_DOUBLE_EQ(4, builder.summary.addon_amount);
    EXPECT_EQ(12, builder.summary.table_type_id);
    EXPECT_DOUBLE_EQ(1000, builder.summary.prize_pool);
    EXPECT_EQ(3, builder.summary.ends_at_players);
    EXPECT_TRUE(builder.summary.force_update);
    EXPECT_EQ(start, builder.summary.start_time);
    EXPECT_EQ(end, builder.summary.end_time);
    // Unlike the flag of a buy-in event, this signal can also clear force_update.
    parser.signalTnySumForceUpdate.emit(false);
    EXPECT_FALSE(builder.summary.force_update);
}

TEST_F(TourneySummaryBuildTest, PlayerCountPreparesThePlaceList)
{
    beginSummary();
    // Reserves room for the expected players but adds no entries, so the count stays 0 until
    // places arrive.
    parser.signalTnySumPlayerCount.emit(180);
    EXPECT_EQ(180, builder.summary.player_count);
    EXPECT_TRUE(builder.summary.places.hasStorage());
    EXPECT_EQ(0, builder.summary.places.getCount());
    EXPECT_GE(builder.summary.places.getCapacity(), 180);

    // A count read from a damaged summary reserves no more than a real field needs.
    beginSummary();
    // The number still fits a 32-bit int and is stored unchanged; only the reservation is limited.
    parser.signalTnySumPlayerCount.emit(2000000000);
    EXPECT_EQ(2000000000, builder.summary.player_count);
    EXPECT_LE(builder.summary.places.getCapacity(), 65536);

    beginSummary();
    place("Ann", 1, 100);
    parser.signalTnySumPlayerCount.emit(9);
    EXPECT_EQ(1, builder.summary.places.getCount()) << "a filled list is kept";
}

TEST_F(TourneySummaryBuildTest, SummaryEndCompletesIt)
{
    beginSummary();
    place("Ann", 1, 100);
    EXPECT_FALSE(builder.isHandComplete());
    parser.signalTnySumEnd.emit();
    EXPECT_TRUE(builder.isHandComplete());
    EXPECT_TRUE(builder.isTourneySummary());
    HD::tourney_summary_info taken;
    // Taking the summary also ends the completed state, so one end signal delivers one summary.
    builder.copyTourneySummaryInfo(taken);
    EXPECT_EQ("555", taken.tourney_number);
    ASSERT_EQ(1, taken.places.getCount());
    EXPECT_EQ(1, taken.places[0].place);
    EXPECT_FALSE(builder.isHandComplete());
}

TEST_F(TourneySummaryBuildTest, TheNextHandKeepsTheSummary)
{
    beginSummary();
    place("Ann", 2, 10);
    // A new hand ends summary mode but leaves the summary's data in place, so it can still be read
    // while the hand is being built.
    beginHand("2002");
    EXPECT_EQ("555", builder.summary.tourney_number);
    EXPECT_EQ(1, builder.summary.places.getCount());
    EXPECT_FALSE(builder.isTourneySummary());
}
