// The parts of writing a detection result that work on the detector's records alone: the
// satellite prize list, the starting stack of a rebuy tournament, bounties, rebuy and
// add-on costs, the summary bounty table and the expected-share statements.
#include <gtest/gtest.h>

#include "Tournaments/TourneyDetectHands.h"
#include "Tournaments/TourneyDetectTestSupport.h"

class TourneyDetectWrite : public DetectorFixture
{
protected:
    // The site has no profiles, so none plays a part in the results. The id 7 returns in the
    // expected statements as id_tourney=7, and T7 is the number under which summary bounties are
    // looked up.
    std::unique_ptr<TourneyDetect> detector()
    {
        auto d = detectorFor("<site name=\"Generic\"></site>", wxString(), "Generic");
        d->tourneyId = 7;
        d->tourneyNo = "T7";
        return d;
    }
    static void seat(TourneyDetect& d, double stack)
    {
        HandHistoryDatabase::player_info p;
        p.name = wxString::Format("s%d", d.hands->firstHand.players.getCount());
        p.stack = stack;
        d.hands->firstHand.players.add(p);
    }
    // Returns the element inside the array, not the local p, so a test can go on filling it in.
    static TourneyDetect::td_player_t& add(TourneyDetect& d, const wxString& name)
    {
        TourneyDetect::td_player_t p;
        p.name = name;
        d.playerRecords.add(p);
        return d.playerRecords[d.playerRecords.getCount() - 1];
    }
};

TEST_F(TourneyDetectWrite, SatellitePrizeLists)
{
    auto d = detector();
    // 1000 pays 215 four times, 860 in all, and the remaining 140 becomes a fifth place.
    d->prize_pool = 1000;
    EXPECT_EQ(u8(d->createPrizeLineForSatty(215)), "215.00t,215.00t,215.00t,215.00t,140.00");
    // So small a pool counts as none and is worked out as entrantsSeen * buyin = 100 * 10 = 1000,
    // which pays 250 four times with no rest. A value of 0 gives an empty list, and so does having
    // no entrants to work from.
    d->prize_pool = 0.0005;
    d->entrantsSeen = 100;
    d->buyin = 10;
    EXPECT_EQ(u8(d->createPrizeLineForSatty(250)), "250.00t,250.00t,250.00t,250.00t");
    EXPECT_EQ(u8(d->createPrizeLineForSatty(0)), "");
    d->entrantsSeen = 0;
    EXPECT_EQ(u8(d->createPrizeLineForSatty(250)), "");
}

// The stored chips give way only to a stack that is held more than once and is lower: three stacks
// of 1500 turn 3000 into 1500, while four different stacks leave 3000.
TEST_F(TourneyDetectWrite, TheMostCommonFirstStackIsTheStartingStack)
{
    struct Case
    {
        std::vector<double> stacks;
        int chips;
        int expected;
    } cases[] = {
        {{1500, 1500, 3000, 1500}, 3000, 1500},
        {{1500, 1600, 3000, 1700}, 3000, 3000},
        {{1500, 1500}, 1500, 1500}, // not below the stored chips
        {{1500, 1500}, 0, 0},
    };
    for (const Case& c : cases)
    {
        auto d = detector();
        for (double s : c.stacks)
            seat(*d, s);
        EXPECT_EQ(d->rebuyStartingChips(c.chips), c.expected) << c.chips;
    }
}

TEST_F(TourneyDetectWrite, BountiesFromKnockoutsSummariesAndSpecialBounties)
{
    auto d = detector();
    d->siteId = 4242;
    // Registered on the class, not on a detector, and found again by site and tournament number,
    // so siteId above must be the same 4242.
    TourneyDetect::registerBountyFromTourneySummary(4242, "T7", "Cat", 30, 3);
    TourneyDetect::registerBountyFromTourneySummary(4242, "T7", "Cat", 99, 9);
    ASSERT_EQ(TourneyDetect::summaryBounties(4242, "T7").size(), 1u) << "a second line of a player is ignored";
    // A knockout shared by two players is worth half to each: Bea gets 0.5, and so would Cat
    // without her summary line.
    add(*d, "Al").knocked_out_by = {"Bea", "Cat"};
    add(*d, "Bea");
    add(*d, "Cat");
    d->bounty_fee = 5;
    wxString batch;
    d->writeBounties(batch);
    EXPECT_NEAR(d->playerRecords[1].bounties_won, 0.5, 1e-9);
    EXPECT_NEAR(d->playerRecords[2].bounties_won, 3, 1e-9) << "the summary's value wins";
    EXPECT_TRUE(batch.empty());

    auto s = detector();
    add(*s, "Al");
    // With no bounty fee known, 10 becomes the value of one bounty, and Al has won (10 + 10 + 25)
    // / 10 = 4.5. The value found is also written to the batch, unlike above, where the fee was
    // already 5.
    s->bounty_fee = 0;
    s->specialBounties.add({"Al", 10});
    s->specialBounties.add({"Al", 10});
    s->specialBounties.add({"Al", 25});
    s->writeBounties(batch);
    EXPECT_NEAR(s->bounty_fee, 10, 1e-9);
    EXPECT_NEAR(s->playerRecords[0].bounties_won, 4.5, 1e-9);
    EXPECT_EQ(u8(batch), "UPDATE tourney_summary SET amt_bounty_val='10.00' WHERE id_tourney=7;");
}

TEST_F(TourneyDetectWrite, RebuyAndAddonCosts)
{
    {
        // A re-entry tournament on PokerStars: the add-on price is 0.
        auto d = detector();
        d->siteId = 100;
        d->typeFlags = "SE";
        wxString batch;
        d->updateRebuyAddonCosts(batch);
        EXPECT_EQ(u8(batch), "UPDATE tourney_summary SET amt_addon='0.00' WHERE id_tourney=7;");
    }
    {
        // A stored add-on and no profile period: from the first hand to the add-on.
        auto d = detector();
        d->buyin = 10;
        d->fee = 1;
        d->addonAmount = 10;
        d->hands->firstHand.start_time = wxDateTime(5, wxDateTime::Mar, 2024, 9, 0, 0);
        // 67 minutes 40 seconds after the first hand, cut to 67 and not rounded up. The rebuy
        // price is the buy-in without the fee.
        d->addonTime = wxDateTime(5, wxDateTime::Mar, 2024, 10, 7, 40);
        wxString batch;
        d->updateRebuyAddonCosts(batch);
        EXPECT_EQ(u8(batch), "UPDATE tourney_summary SET amt_rebuy='10.00' WHERE id_tourney=7;UPDATE tourney_summary "
                             "SET amt_addon='10.00', date_rebuy_period_over=date_start+ 67 * interval '1 minute' WHERE "
                             "id_tourney=7;");
        // An add-on with an amount but no time falls back to a period of 60 minutes, without a
        // warning.
        d->addonTime = wxDateTime();
        batch.clear();
        d->updateRebuyAddonCosts(batch);
        EXPECT_NE(batch.Find("+ 60 * interval"), wxNOT_FOUND);
        EXPECT_TRUE(d->warnings.empty());
    }
    {
        // Rebuys without an add-on: the default period with its warning; the fee is part of
        // the price where the site says so.
        Options::setInteger("TournamentDetect", "DefaultRebuyMinutes", 45);
        auto d = detector();
        d->buyin = 10;
        d->fee = 1;
        d->hasRebuys = true;
        d->resultFlags = "REBUY";
        // The entry matches resultFlags, so the price is 10 + 1 = 11, for the add-on as well,
        // though none was seen.
        d->rebuyIncludesFee = {"REBUY"};
        wxString batch;
        d->updateRebuyAddonCosts(batch);
        EXPECT_EQ(u8(batch), "UPDATE tourney_summary SET amt_rebuy='11.00' WHERE id_tourney=7;UPDATE tourney_summary "
                             "SET amt_addon='11.00', date_rebuy_period_over=date_start+ 45 * interval '1 minute' WHERE "
                             "id_tourney=7;");
        EXPECT_TRUE(d->warnings.Contains("Addon not detected - default to 45 minute rebuy period."));
    }
}

TEST_F(TourneyDetectWrite, ExpectedSharesFollowThePrizePoolRules)
{
    auto d = detector();
    d->siteId = 100;
    TourneyDetect::td_icm_hand_t hand;
    hand.hand_no = "H'1";
    // With the pool of 90 set below, Al's share is (1 + 44) / 90 = 0.5, while Bea's 0 - 5 is
    // negative and gives no statement. The quote in the hand number checks the escaping in the SQL
    // text.
    hand.players.add({"H'1", "Al", 1, 44});
    hand.players.add({"H'1", "Bea", 0, -5});
    d->icmHands.add(hand);
    double amount = 0;
    EXPECT_TRUE(d->setAmtWonAdjusted("Al", amount));
    EXPECT_NEAR(amount, 1, 1e-9);
    EXPECT_FALSE(d->setAmtWonAdjusted("Cy", amount));

    d->prize_pool = 90;
    EXPECT_EQ(u8(d->setExpectedIcmPctSQL()),
              "UPDATE tourney_hand_player_statistics SET amt_expected_won_icm_pct=0.50000 WHERE id_player=-1 AND "
              "id_hand=(SELECT id_hand FROM tourney_hand_summary WHERE hand_no=E'H\\'1' AND id_site=100);\n"
              "UPDATE tourney_summary SET amt_prize_pool=90.00 WHERE id_tourney=7");
    d->prize_pool = 0;
    d->winnerKnown = true;
    // Limits the stored results that make up the pool to the first two places: 60 + 30 = 90,
    // without Cy's 10.
    d->tableSeats = 2;
    EXPECT_EQ(u8(d->setExpectedIcmPctSQL()), "") << "a known winner without rows";
    d->storedResults.add({"Al", 1, 60, false});
    d->storedResults.add({"Bea", 2, 30, false});
    d->storedResults.add({"Cy", 3, 10, false});
    EXPECT_TRUE(d->setExpectedIcmPctSQL().EndsWith("amt_prize_pool=90.00 WHERE id_tourney=7"));
    d->winnerKnown = false;
    // The pool is now 1 * 0.01. The empty result also shows that the 90 from the call before was
    // not kept in prize_pool.
    d->entrantsSeen = 1;
    d->buyin = 0.01;
    EXPECT_EQ(u8(d->setExpectedIcmPctSQL()), "") << "a pool of 0.01 is none";
}
