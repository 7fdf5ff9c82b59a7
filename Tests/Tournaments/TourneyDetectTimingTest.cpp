// Rebuys and add-ons seen between two hands, the gap test, and the blind-level timing.
#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "Tournaments/TourneyDetectHands.h"
#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
using HandRecord = HandHistoryDatabase::hand_info;

// Each tuple reads name, stack, chips put in, chips won, so a player leaves the hand with stack -
// putIn + won. is_hero is not set here; a test that needs a hero sets it afterwards.
HandRecord hand(const char* number, const wxDateTime& when, double bigBlind,
          const std::vector<std::tuple<const char*, double, double, double>>& players, const char* limit = "10/20 NL")
{
    HandRecord h;
    h.hand_number = number;
    h.start_time = when;
    h.big_blind = bigBlind;
    h.limit = limit;
    for (const auto& [name, stack, putIn, won] : players)
    {
        HandHistoryDatabase::player_info p;
        p.name = name;
        p.stack = stack;
        p.total_put_in = putIn;
        p.winnings = won;
        h.players.add(p);
    }
    return h;
}

wxDateTime at(int hour, int minute, int second = 0)
{
    return wxDateTime(5, wxDateTime::Mar, 2024, static_cast<wxDateTime::wxDateTime_t>(hour),
                      static_cast<wxDateTime::wxDateTime_t>(minute), static_cast<wxDateTime::wxDateTime_t>(second));
}

// A record for each player of the later hand, as the pass leaves them before the earlier hand.
void recordLater(TourneyDetect& d, const HandRecord& later)
{
    // Records are added in seat order, so playerRecords[i] belongs to players[i] of the later
    // hand; the tests read them by that index.
    for (int i = 0; i < later.players.getCount(); ++i)
    {
        TourneyDetect::td_player_t r;
        r.name = later.players[i].name;
        r.last_stack = later.players[i].stack;
        r.last_hand_no = later.hand_number;
        d.playerRecords.add(r);
    }
}
} // namespace

class TourneyRebuys : public DetectorFixture
{
};

// Ann stakes her whole stack of 1000 and wins nothing, so she is bust and whatever she holds in
// the later hand is new. Bob ends with 2000 - 1000 + 2000 = 3000, just what he shows later, so
// only Ann's chips need explaining.
TEST_F(TourneyRebuys, ChipRulesBetweenTwoHands)
{
    struct Row
    {
        const char* story;
        double laterStack;
        bool gap;
        const char* flags;
        const char* limit;
        int entries;
        bool rebuy;
        // 0 stands for a bust that is counted without a chip amount; chips_before is then not
        // checked.
        double chipsAfter;
    };
    // 1500 is 30 times 50 and gives an entry with its chips; 1525 is 30.5 times 50 and gives the
    // bare entry. The RE-ENTRY row also has a gap, so neither the chips nor the bust counts and
    // hasRebuys stays false.
    const Row rows[] = {
        {"1500 more is a rebuy", 1500, false, "", "10/20 NL", 1, true, 1500},
        {"1525 is not a multiple of 50", 1525, false, "", "10/20 NL", 1, true, 0},
        {"missing hands between: only the bust counts", 1500, true, "", "10/20 NL", 1, true, 0},
        {"re-entry tournaments count no bust", 1500, true, "RE-ENTRY", "10/20 NL", 0, false, 0},
        {"fast tables need the hero", 1500, false, "", "10/20 NL FAST", 1, true, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        auto d = detectorFor(wxString(), wxString(), "Stars");
        d->flags = row.flags;
        d->rebuyChips = std::numeric_limits<double>::max();
        const HandRecord earlier = hand("1", at(10, 0), 20, {{"Ann", 1000, 1000, 0}, {"Bob", 2000, 1000, 2000}}, row.limit);
        const HandRecord later = hand("2", at(10, 1), 20, {{"Ann", row.laterStack, 0, 0}, {"Bob", 3000, 0, 0}}, row.limit);
        recordLater(*d, later);
        int64_t gapMs = 60000;
        d->calcRebuyAddon(earlier, later, 0, gapMs, row.gap, d->lastRebuyChips, d->addonSuspected, d->addonRepeated,
                          true);
        const auto& entries = d->playerRecords[0].entries;
        // Stops the test on a wrong count, because entries[0] is read below.
        ASSERT_EQ(entries.getCount(), row.entries);
        EXPECT_EQ(d->hasRebuys, row.rebuy);
        if (row.entries)
        {
            EXPECT_EQ(u8(entries[0].hand_no), "2");
            EXPECT_NEAR(entries[0].chips_after, row.chipsAfter, 0.001);
            if (row.chipsAfter > 0)
            {
                // The bust stack of 0 is recorded a hair below zero, and the tolerance is tight
                // enough to tell -0.0001 from a plain 0.
                EXPECT_NEAR(entries[0].chips_before, -0.0001, 1e-9);
            }
        }
    }
}

// Nobody puts chips in, so play explains no gain: Ann goes from 2000 to 3500 and Bob from 2500 to
// 4000, each by the known 1500, while Cy stays at 3000. The hands lie 2 minutes 10 seconds apart,
// the 130000 ms in gapMs.
TEST_F(TourneyRebuys, TwoPlayersToppingUpAfterABreakAreAnAddon)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->rebuyChips = 1500; // a rebuy of 1500 chips seen earlier in the pass
    const HandRecord earlier = hand("10", at(11, 0), 100, {{"Ann", 2000, 0, 0}, {"Bob", 2500, 0, 0}, {"Cy", 3000, 0, 0}});
    const HandRecord later = hand("11", at(11, 2, 10), 100, {{"Ann", 3500, 0, 0}, {"Bob", 4000, 0, 0}, {"Cy", 3000, 0, 0}});
    recordLater(*d, later);
    int64_t gapMs = 130000;
    // The calls share the detector's lastRebuyChips, addonSuspected and addonRepeated, so Bob's
    // top-up is judged with what Ann's left behind.
    for (int p = 0; p < 3; ++p)
        d->calcRebuyAddon(earlier, later, p, gapMs, false, d->lastRebuyChips, d->addonSuspected, d->addonRepeated,
                          false);
    EXPECT_EQ(d->playerRecords[0].entries.getCount(), 1);
    EXPECT_EQ(d->playerRecords[1].entries.getCount(), 1);
    EXPECT_EQ(d->playerRecords[2].entries.getCount(), 0);
    EXPECT_EQ(u8(d->addonHandNumber), "11");
    // Before concludeAddons the time is that of the later hand; afterwards it is the time handed
    // in, while the hand number stays.
    EXPECT_EQ(d->addonTime, at(11, 2, 10));
    EXPECT_TRUE(d->addonRepeated);
    d->concludeAddons(at(9, 0));
    EXPECT_TRUE(d->hasAddons);
    EXPECT_EQ(d->addonTime, at(9, 0));
    EXPECT_EQ(u8(d->addonHandNumber), "11");

    // One player alone is no add-on: the hand number goes again.
    d = detectorFor(wxString(), wxString(), "Stars");
    // The new detector starts without the suspicion raised above, so the known rebuy size has to
    // be set again.
    d->rebuyChips = 1500;
    recordLater(*d, later);
    d->calcRebuyAddon(earlier, later, 0, gapMs, false, d->lastRebuyChips, d->addonSuspected, d->addonRepeated, false);
    d->concludeAddons(at(9, 0));
    EXPECT_FALSE(d->hasAddons);
    EXPECT_TRUE(d->addonHandNumber.empty());
}

// All stacks are 100 in both hands, so the chips give no hint and the entries come from the text
// alone.
TEST_F(TourneyRebuys, TextRulesCreditEachLineToTheFirstPlayerItNames)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    // The bar separates the rebuy pattern from the add-on pattern. This comes after detectorFor,
    // which loads the site's variables.
    d->setSiteDefaults("rebuy_parse='re-buys|takes the add-on'");
    d->buyin = 10;
    const HandRecord earlier = hand("20", at(12, 0), 20, {{"Ann", 100, 0, 0}, {"Bob", 100, 0, 0}});
    const HandRecord later = hand("21", at(12, 1), 20, {{"Ann", 100, 0, 0}, {"Bob", 100, 0, 0}});
    recordLater(*d, later);
    // The separator is a backslash and the letter n, two characters, not a line break. "Seat 1:
    // Ann" names her without a pattern and must not add to her count.
    wxStringArray lines = vnTokenizeByString("Seat 1: Ann\\nAnn re-buys and re-buys\\nBob takes the add-on\\nfolds\\n",
                                             "\\n");
    int64_t gapMs = 0;
    d->parseRebuyAddon(lines, earlier, later, 0, gapMs, false, d->lastRebuyChips, d->addonSuspected, d->addonRepeated,
                       false);
    // Each occurrence of the pattern counts, so one line gives two entries. The text names no
    // price, and the buy-in of 10 is taken as the rebuy amount.
    EXPECT_EQ(d->playerRecords[0].entries.getCount(), 2);
    EXPECT_TRUE(d->hasRebuys);
    EXPECT_NEAR(d->rebuyAmount, 10, 0.001);
    // The call takes lines out of the array: of the four, Ann's and those without a pattern are
    // gone.
    ASSERT_EQ(lines.getCount(), 1) << "Bob's line stays for his turn";
    d->parseRebuyAddon(lines, earlier, later, 1, gapMs, false, d->lastRebuyChips, d->addonSuspected, d->addonRepeated,
                       false);
    ASSERT_EQ(d->playerRecords[1].entries.getCount(), 1);
    EXPECT_TRUE(d->playerRecords[1].entries[0].is_addon);
    EXPECT_TRUE(d->hasAddons);
    EXPECT_EQ(u8(d->addonHandNumber), "21");
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(TourneyRebuys, GapTest)
{
    // After this hand Ann should hold 1000 - 100 = 900 and Bob 1000 + 100 = 1100. The second case
    // is off by -100 and +100, a loss and a gain together; the third is off by +1500 for Ann
    // alone.
    const HandRecord earlier = hand("1", at(10, 0), 20, {{"Ann", 1000, 100, 0}, {"Bob", 1000, 0, 100}});
    // Stacks carried over: no gap.
    EXPECT_FALSE(TourneyDetect::handGapTest(
        earlier, hand("2", at(10, 1), 20, {{"Ann", 900, 0, 0}, {"Bob", 1100, 0, 0}})));
    // One lost chips and one won them in between: hands are missing.
    EXPECT_TRUE(TourneyDetect::handGapTest(
        earlier, hand("2", at(10, 1), 20, {{"Ann", 800, 0, 0}, {"Bob", 1200, 0, 0}})));
    // Only gains (a rebuy) are no gap.
    EXPECT_FALSE(TourneyDetect::handGapTest(
        earlier, hand("2", at(10, 1), 20, {{"Ann", 2400, 0, 0}, {"Bob", 1100, 0, 0}})));
}

class TourneyLevelTiming : public DetectorFixture
{
};

TEST_F(TourneyLevelTiming, MinutesPerLevel)
{
    struct Row
    {
        const char* story;
        std::vector<wxDateTime> changes; // oldest first
        int minutes;
        bool warning;
    };
    // Lengths are rounded to the nearest minute, so 10:25 becomes 10 and 10:31 becomes 11. Where
    // no length repeats, the mean is used: (5 + 6 + 8) / 3 = 6.33 gives 6. The tie row has the
    // lengths 4, 4, 6 and 6. A single change gives no length at all, so the fallback of 10 comes
    // with the warning.
    const std::vector<Row> rows = {
        {"10:20, 10:25 and 10:15 count 10", {at(12, 0), at(12, 10, 20), at(12, 20, 45), at(12, 31)}, 10, false},
        {"10:31 counts 11 and then 10", {at(12, 0), at(12, 10, 31), at(12, 20, 31)}, 10, false},
        {"5, 6 and 8 once each: the average", {at(12, 0), at(12, 5), at(12, 11), at(12, 19)}, 6, false},
        {"a tie goes to the shorter level", {at(12, 0), at(12, 4), at(12, 8), at(12, 14), at(12, 20)}, 4, false},
        {"one change is not enough", {at(12, 0)}, 10, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        auto d = detectorFor(wxString(), wxString(), "Stars");
        // levelChangeTimes runs newest first, so the rows are added from the back.
        for (auto it = row.changes.rbegin(); it != row.changes.rend(); ++it)
            d->levelChangeTimes.add(*it);
        d->calcMinsPerRound();
        EXPECT_EQ(d->minsPerRound, row.minutes);
        EXPECT_EQ(d->warnings.Contains(TourneyDetect::STR_WARNING_UNKNOWN_SPEED), row.warning);
    }
}

TEST_F(TourneyLevelTiming, SynchronisedBreaksAndHandsMode)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->setSiteDefaults("synchro_break='55:5'");
    for (const wxDateTime& t : {at(14, 29), at(14, 12), at(13, 50)})
        d->levelChangeTimes.add(t);
    // The break runs from 13:55 to 14:00. The hands at 13:54 and 14:12 leave that span empty, so
    // the break is believed and its 5 minutes are taken out.
    for (const wxDateTime& t : {at(14, 30), at(14, 12), at(13, 54), at(13, 50)})
        d->handTimes.add(t);
    d->calcMinsPerRound();
    // 13:50 to 14:12 holds the 5-minute break: 17 minutes; the later times move back, so
    // the next level counts 17 too (without the move: 22 and 17, averaging 19).
    EXPECT_EQ(d->levelChangeTimes[1], at(14, 7));
    EXPECT_EQ(d->levelChangeTimes[0], at(14, 24));
    EXPECT_EQ(d->minsPerRound, 17);

    // A hand played during the break turns the break handling off.
    d = detectorFor(wxString(), wxString(), "Stars");
    d->setSiteDefaults("synchro_break='55:5'");
    for (const wxDateTime& t : {at(14, 34), at(14, 12), at(13, 50)})
        d->levelChangeTimes.add(t);
    // 13:57 lies inside 13:55 to 14:00; this one hand is enough to set the break length to 0 and
    // leave 14:12 unmoved.
    d->handTimes.add(at(13, 57));
    d->calcMinsPerRound();
    EXPECT_EQ(d->synchroBreakLength, 0);
    EXPECT_EQ(d->levelChangeTimes[1], at(14, 12));

    // Hands mode: a change every 10 hands of 50 counts 10, 10 and 9.
    d = detectorFor(wxString(), wxString(), "Stars");
    d->setSiteDefaults("clock='hands'");
    // Newest first, like the times. The times are all 12:00, so the result of 10 can only come
    // from the differences between the indexes.
    for (int index : {39, 29, 19, 9, 0})
    {
        d->levelChangeIndexes.add(index);
        d->levelChangeTimes.add(at(12, 0));
    }
    d->calcMinsPerRound();
    EXPECT_EQ(d->minsPerRound, 10);
}

// ---- The first hand ---------------------------------------------------------------------

class TourneyFirstHand : public DetectorFixture
{
};

TEST_F(TourneyFirstHand, EvenStacksDoubleStacksAndApproximations)
{
    // Nine at 1500 and one at 3000: still even, the starting stack is 1500.
    auto d = detectorFor(wxString(), wxString(), "Stars");
    std::vector<std::tuple<const char*, double, double, double>> seated;
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int i = 0; i < 10; ++i)
        seated.emplace_back(names[i], i == 4 ? 3000 : 1500, 0, 0);
    HandRecord first = hand("1", at(10, 0), 20, seated);
    // The records must exist before firstHandRules runs, since the rebuy of E, who holds 3000, is
    // entered in playerRecords[4].
    recordLater(*d, first);
    d->firstHandRules(first);
    EXPECT_TRUE(d->firstHandEvenStacks);
    EXPECT_FALSE(d->firstHandNoDoubleStack);
    EXPECT_EQ(d->starting_chips, 1500);
    EXPECT_EQ(d->starting_bb, 20);
    EXPECT_EQ(d->playerRecords[4].entries.getCount(), 1) << "the double stack is a rebuy";
    EXPECT_TRUE(d->hasRebuys);

    // A bad first hand of nine: the smallest and the first seat's stacks are each held once,
    // the hero and two others hold 1600, and 16000 chips are in play at the end.
    d = detectorFor(wxString(), wxString(), "Stars");
    // 16000 / 1600 = 10, so the hero's stack fits ten entrants although only nine are seated, with
    // 15200 chips between them.
    const double stacks[] = {2100, 1600, 1600, 900, 1700, 1800, 1900, 1600, 2000};
    seated.clear();
    for (int i = 0; i < 9; ++i)
        seated.emplace_back(names[i], stacks[i], 0, 0);
    first = hand("1", at(10, 0), 30, seated);
    first.players[1].is_hero = true;
    recordLater(*d, first);
    d->final_table_chips = 16000;
    d->firstHandRules(first);
    EXPECT_TRUE(d->firstHandEvenStacks);
    EXPECT_EQ(d->entrants, 10);
    EXPECT_EQ(d->starting_chips, 1600);
    EXPECT_EQ(d->starting_bb, 30);
    // The log is searched too, because the values alone do not tell which rule set them.
    bool logged = false;
    for (const wxString& line : m_user.logged("TournamentDetect"))
        logged = logged || line.Contains("10 seat STT - bad 1st hand");
    EXPECT_TRUE(logged);

    // Nothing matches: no starting stack beyond the hero's, no big blind.
    d = detectorFor(wxString(), wxString(), "Stars");
    // 99999 / 1600 is about 62.5, not a whole number of starting stacks, so the same hand now
    // fails where 16000 passed.
    d->final_table_chips = 99999;
    d->firstHandRules(first);
    EXPECT_FALSE(d->firstHandEvenStacks);
    EXPECT_EQ(d->starting_chips, 1600);
    EXPECT_EQ(d->starting_bb, 0);
}
