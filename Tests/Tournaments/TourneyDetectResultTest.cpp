// Choosing the best profile, applying a profile line and completing the detected type.
#include <gtest/gtest.h>

#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
// Fills only what the scoring tests vary. The seats keep their default, so a test that needs them
// sets profileSeats on the returned object.
TourneyDetect::ProfileCandidate candidate(const wxString& line, double score, int tests, int tables, bool chips)
{
    TourneyDetect::ProfileCandidate c;
    c.line = line;
    c.score = score;
    c.testCount = tests;
    c.profileTables = tables;
    c.chipsMatch = chips;
    return c;
}

// Adds records with distinct names, p0, p1 and so on. Nothing but the name is filled in, as the
// number of records is what the test needs.
void addPlayers(TourneyDetect& d, int count)
{
    for (int i = 0; i < count; ++i)
    {
        TourneyDetect::td_player_t p;
        p.name = wxString::Format("p%d", i);
        d.playerRecords.add(p);
    }
}
} // namespace

// These tests put candidates straight into the detector, so no rule matching runs first.
// findBestResult returns the index of the chosen one, writes the adjusted scores back into the
// list and updates structureUncertain, so the checks look at all three.
class TourneyBestProfile : public DetectorFixture
{
};

TEST_F(TourneyBestProfile, WeightHandRuleChipsAndTestCountAdjustPerfectProfiles)
{
    struct Row
    {
        const char* story;
        // The order matters, since a tie goes to the lower index.
        std::vector<TourneyDetect::ProfileCandidate> list;
        // Index into the list, or -1 when there is nothing to choose from.
        int best;
        // Scores expected after the call, in list order and not sorted by rank.
        std::vector<double> scores;
    };
    // How the scores come about: weight='5' turns 100 into 105. A profile without a hand rule
    // drops by 3 to 97 beside one that has it. One test against two costs 1, giving 99, and chips
    // that do not match cost 2, giving 98. Without a score of 100 nothing is adjusted, and 50 at
    // index 0 is taken although 80 follows.
    const std::vector<Row> rows = {
        {"weight lifts the later profile",
         {candidate("RULES=\"hh_text='x'\"", 100, 2, 1, true), candidate("RULES=\"hh_text='x';weight='5'\"", 100, 2, 1, true)},
         1,
         {100, 105}},
        {"the hand rule wins by three",
         {candidate("RULES=\"buyin='1'\"", 100, 2, 1, true), candidate("RULES=\"hh_text_all='y'\"", 100, 2, 1, true)},
         1,
         {97, 100}},
        {"chips and fewer tests",
         {candidate("RULES=\"hh_filename='a'\"", 100, 1, 1, true), candidate("RULES=\"hh_text='x'\"", 100, 2, 1, false)},
         0,
         {99, 98}},
        {"ties go to the earlier profile",
         {candidate("RULES=\"hh_text='a'\"", 100, 2, 1, true), candidate("RULES=\"hh_text='b'\"", 100, 2, 1, true)},
         0,
         {100, 100}},
        {"no perfect profile: the first one, unadjusted",
         {candidate("RULES=\"buyin='1'\"", 50, 2, 0, false), candidate("RULES=\"buyin='2'\"", 80, 2, 0, false)},
         0,
         {50, 80}},
        {"an empty list", {}, -1, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        // Each row needs a fresh detector because findBestResult changes the scores in place.
        auto d = detectorFor(wxString(), wxString(), "Stars");
        for (const auto& c : row.list)
            d->candidates.add(c);
        EXPECT_EQ(d->findBestResult(), row.best);
        for (size_t i = 0; i < row.scores.size(); ++i)
            EXPECT_NEAR(d->candidates[static_cast<int>(i)].score, row.scores[i], 1e-6);
    }
}

TEST_F(TourneyBestProfile, SingleTableDisqualificationAndStructureUncertain)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->morePlayersThanFirstTable = true;
    // A one-table profile, which contradicts having seen more players than the first table held.
    // That is what sends it to -1 despite its perfect score.
    d->candidates.add(candidate("RULES=\"hh_text='a'\"", 100, 1, 1, true));
    d->candidates.add(candidate("RULES=\"buyin='1'\"", 60, 1, 0, false));
    EXPECT_EQ(d->findBestResult(), 1) << "the only perfect profile fell to -1, so the first other one is chosen";
    EXPECT_NEAR(d->candidates[0].score, -1, 1e-6);

    d = detectorFor(wxString(), wxString(), "Stars");
    d->morePlayersThanFirstTable = true;
    // The evidence is the same as in the case above, but history quality 2 instead of the default
    // 1 lets the one-table profile keep its 100.
    d->historyQuality = 2;
    d->candidates.add(candidate("RULES=\"hh_text='a'\"", 100, 1, 1, true));
    EXPECT_EQ(d->findBestResult(), 0);
    EXPECT_NEAR(d->candidates[0].score, 100, 1e-6);

    d = detectorFor(wxString(), wxString(), "Stars");
    // A second kind of evidence against a single table. It brings the score to -1 by itself,
    // without morePlayersThanFirstTable being set.
    d->playerLeftWithoutGap = true;
    d->candidates.add(candidate("RULES=\"buyin='1'\"", 100, 1, 1, false));
    d->findBestResult();
    EXPECT_NEAR(d->candidates[0].score, -1, 1e-6);

    // Equal profiles with different table counts, fewer entrants than players seen.
    d = detectorFor(wxString(), wxString(), "Stars");
    d->entrantsSeen = 9;
    // Twelve records against nine entrants seen: the numbers contradict each other, so they cannot
    // settle whether one or two tables is right. The tie still goes to index 0, and only
    // structureUncertain tells the caller about the doubt.
    addPlayers(*d, 12);
    d->candidates.add(candidate("RULES=\"hh_text='a'\"", 100, 1, 1, true));
    d->candidates.add(candidate("RULES=\"hh_text='b'\"", 100, 1, 2, true));
    EXPECT_EQ(d->findBestResult(), 0);
    EXPECT_TRUE(d->structureUncertain);

    // One member in the top group clears it; an empty list leaves it.
    d->candidates = Array<TourneyDetect::ProfileCandidate>();
    // The detector is reused on purpose. Its flag is still true from the previous call, so the
    // test can tell "left alone" from "set to false".
    EXPECT_EQ(d->findBestResult(), -1);
    EXPECT_TRUE(d->structureUncertain);
    d->candidates.add(candidate("RULES=\"hh_text='a'\"", 100, 1, 1, false));
    d->findBestResult();
    EXPECT_FALSE(d->structureUncertain);

    // Several members, all matching, with no fixed table count: uncertain.
    d = detectorFor(wxString(), wxString(), "Stars");
    d->candidates.add(candidate("RULES=\"hh_text='a'\"", 100, 1, 0, true));
    d->candidates.add(candidate("RULES=\"hh_text='b'\"", 100, 1, 0, true));
    d->findBestResult();
    EXPECT_TRUE(d->structureUncertain);
}

TEST_F(TourneyBestProfile, ApplyingAProfileLine)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->flags = "SNG PROGBOUNT";
    // Higher than the ENTRANTS of the line below, so that the line cannot lower it.
    d->entrants = 200;
    d->setGlobalsFromXML(" FLAGS=\"BOUNTY\" EXCLUDE_FLAGS=\"DEEP|SNG\" SPEED=\"T\" BUYIN=\"10\" FEE=\"1\" BOUNTY_FEE=\"5\" "
                         "REBUY_COST=\"10\" REBUY_COST_CHIPS=\"1500\" REBUY_PERIOD=\"60\" ADDON_COST=\"10\" "
                         "ENTRANTS=\"180\" TABLES=\"2\" SEATS=\"9\" PRIZE_POOL=\"1800\" STARTING_STACK=\"1500.7\" "
                         "SITE_DEFAULTS=\"speed_turbo='6'\"");
    // BOUNTY from the line gives way to the stored PROGBOUNT, and the stored SNG is not carried
    // over.
    EXPECT_EQ(u8(d->resultFlags), "PROGBOUNT");
    EXPECT_EQ(d->excludeFlags.getCount(), 2);
    EXPECT_EQ(u8(d->resultSpeed), "T");
    EXPECT_NEAR(d->buyin, 10, 1e-6);
    EXPECT_NEAR(d->fee, 1, 1e-6);
    EXPECT_NEAR(d->bounty_fee, 5, 1e-6);
    EXPECT_NEAR(d->rebuyCost, 10, 1e-6);
    EXPECT_NEAR(d->rebuyChips, 1500, 1e-6);
    EXPECT_TRUE(d->rebuyChipsGiven);
    EXPECT_EQ(d->rebuyPeriod, 60);
    EXPECT_NEAR(d->addonCost, 10, 1e-6);
    // ENTRANTS works as a lower limit: 200 stays above 180, while the 150 set further down is
    // raised to 180.
    EXPECT_EQ(d->entrants, 200);
    EXPECT_EQ(d->tables, 2);
    EXPECT_EQ(d->tableSeats, 9);
    EXPECT_NEAR(d->prize_pool, 1800, 1e-6);
    // 1500.7 is cut to 1500, not rounded up to 1501.
    EXPECT_EQ(d->starting_chips, 1500);
    EXPECT_TRUE(d->startingStackGiven);
    // SITE_DEFAULTS inside a profile line changes the site settings as well, here speed_turbo from
    // its default 5 to 6.
    EXPECT_EQ(d->speedTurbo, 6);

    d->entrants = 150;
    d->setGlobalsFromXML(" ENTRANTS=\"180\"");
    EXPECT_EQ(d->entrants, 180);
    EXPECT_EQ(d->excludeFlags.getCount(), 0) << "every call replaces the excluded flags";

    // FEE as the first key of a line has no blank before it and is not read.
    d->fee = 3;
    // The blank is what keeps FEE apart from the end of BOUNTY_FEE. A line whose first key matters
    // should therefore begin with a blank, as the ones above do.
    d->setGlobalsFromXML("FEE=\"9\"");
    EXPECT_NEAR(d->fee, 3, 1e-6);

    // Retained flags.
    d = detectorFor(wxString(), wxString(), "Stars");
    d->retainFlags = "DEEP";
    d->flags = "MTT DEEP";
    // Even an empty line brings retained flags over: DEEP is in both retainFlags and the stored
    // flags, while MTT is only stored and stays out.
    d->setGlobalsFromXML(wxString());
    EXPECT_EQ(u8(d->resultFlags), "DEEP");
    d->resultFlags = "SNG";
    // Excluding DEEP overrules retainFlags. The line has no FLAGS key, so the SNG set just before
    // also stays as it is.
    d->setGlobalsFromXML(" EXCLUDE_FLAGS=\"DEEP\"");
    EXPECT_EQ(u8(d->resultFlags), "SNG");
}

// ---- The completed type -----------------------------------------------------------------

class TourneyCompletedType : public DetectorFixture
{
protected:
    // Gives a detector with one perfect candidate at index 0. The tests pass that index to
    // touchupResult directly, so findBestResult does not run and its score adjustments play no
    // part. Where the line carries TABLES, keep it equal to the tables argument, as the callers
    // here do.
    std::unique_ptr<TourneyDetect> withProfile(const wxString& line, int tables, int seats)
    {
        auto d = detectorFor(wxString(), wxString(), "Stars");
        TourneyDetect::ProfileCandidate c = candidate(line, 100, 1, tables, true);
        c.profileSeats = seats;
        d->candidates.add(c);
        return d;
    }
};

TEST_F(TourneyCompletedType, SpeedFromTheMinutesPerLevelAndTheStartingStack)
{
    struct Row
    {
        int minutes;
        int chips;
        const char* speed;
    };
    // With the default limits of 5, 3 and 1 minutes, each limit belongs to the faster speed: 5
    // gives T, 3 gives S and 1 gives H. A stack of 10000 moves the result one step slower, so 2
    // minutes give T instead of S and 1 minute gives S instead of H.
    const Row rows[] = {{10, 1500, "N"}, {4, 1500, "T"}, {2, 1500, "S"}, {2, 10000, "T"},
                        {1, 1500, "H"},  {1, 10000, "S"}, {5, 1500, "T"}, {3, 1500, "S"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.minutes) + " minutes, " + std::to_string(row.chips) + " chips");
        auto d = withProfile("RULES=\"hh_text='a'\" TABLES=\"1\"", 1, 9);
        d->minsPerRound = row.minutes;
        d->starting_chips = row.chips;
        ASSERT_TRUE(d->touchupResult(0));
        EXPECT_EQ(u8(d->resultSpeed), row.speed);
    }
    // One minute would give H by the table above, but a SPEED in the profile line takes
    // precedence.
    auto d = withProfile("RULES=\"hh_text='a'\" SPEED=\"E\" TABLES=\"1\"", 1, 9);
    d->minsPerRound = 1;
    d->touchupResult(0);
    EXPECT_EQ(u8(d->resultSpeed), "E");
}

TEST_F(TourneyCompletedType, SeatsFlagsAndDescriptions)
{
    // Seats from the hands when the profile gives none; a description built from the result.
    auto d = withProfile(" FLAGS=\"SNG\" RULES=\"hh_text='a'\" TABLES=\"1\"", 1, 0);
    // The candidate's own seat count is 0 here, so this value has to become tableSeats.
    d->seats = 9;
    d->entrants = 9;
    d->minsPerRound = 10;
    d->touchupResult(0);
    EXPECT_EQ(d->tableSeats, 9);
    EXPECT_EQ(d->tables, 1);
    // typeFlags is the short form of the result: S for SNG here, R for REBUY further down.
    EXPECT_EQ(u8(d->typeFlags), "S");
    EXPECT_FALSE(d->description.empty());

    // Re-entry: rebuys at buy-in plus fee become the site's re-entry words.
    d = withProfile(" FLAGS=\"SNG\" RULES=\"hh_text='a'\" TABLES=\"0\"", 0, 9);
    d->hasRebuys = true;
    d->maxRebuys = 2;
    // 11 equals the buy-in of 10 plus the fee of 1, so paying it again counts as another entry.
    // The site's word is appended to the flags and hasRebuys is cleared, which keeps REBUY out.
    d->rebuyAmount = 11;
    d->buyin = 10;
    d->fee = 1;
    d->rebuyIncludesFee = {"RE-ENTRY"};
    d->touchupResult(0);
    EXPECT_EQ(u8(d->resultFlags), "SNG|RE-ENTRY");
    EXPECT_FALSE(d->hasRebuys);

    // Free entries: a rebuy costing the nothing an entry costs is still a rebuy.
    d = withProfile(" FLAGS=\"SNG\" RULES=\"hh_text='a'\"", 0, 9);
    d->hasRebuys = true;
    d->maxRebuys = 3;
    // The re-entry word is configured, yet it must not be used: with no amounts set, 0 equals 0
    // plus 0 and the comparison alone would match.
    d->rebuyIncludesFee = {"RE-ENTRY"};
    d->touchupResult(0);
    EXPECT_EQ(u8(d->resultFlags), "SNG|REBUY");

    // Without words the rebuys just stop counting; REBUY excluded never comes back.
    d = withProfile(" FLAGS=\"SNG\" RULES=\"hh_text='a'\"", 0, 9);
    d->hasRebuys = true;
    d->maxRebuys = 1;
    d->rebuyAmount = 11;
    d->buyin = 10;
    d->fee = 1;
    d->touchupResult(0);
    EXPECT_EQ(u8(d->resultFlags), "SNG");
    d = withProfile(" FLAGS=\"SNG\" EXCLUDE_FLAGS=\"REBUY\" RULES=\"hh_text='a'\"", 0, 9);
    d->hasRebuys = true;
    d->touchupResult(0);
    EXPECT_FALSE(d->resultFlags.Contains("REBUY"));
    d = withProfile(" RULES=\"hh_text='a'\"", 0, 9);
    d->hasRebuys = true;
    d->touchupResult(0);
    // A completed flag is appended with its separator even to an empty list, hence the leading
    // bar. Code that compares resultFlags as a whole has to allow for it.
    EXPECT_EQ(u8(d->resultFlags), "|REBUY");
    EXPECT_EQ(u8(d->typeFlags), "R");

    // Bounty and satellite flags; PROGBOUNT from the stored flags replaces BOUNTY.
    d = withProfile(" RULES=\"hh_text='a'\"", 0, 9);
    d->bounty_fee = 5;
    d->resultsHaveSatelliteSeat = true;
    d->touchupResult(0);
    // The order is part of the expected text: BOUNTY is appended before SATELLITE.
    EXPECT_EQ(u8(d->resultFlags), "|BOUNTY|SATELLITE");
    d = withProfile(" RULES=\"hh_text='a'\"", 0, 9);
    d->bounty_fee = 5;
    // Only PROGBOUNT is taken from the stored flags. MTT does not reach the result.
    d->flags = "MTT PROGBOUNT";
    d->touchupResult(0);
    EXPECT_EQ(u8(d->resultFlags), "|PROGBOUNT");
    // The line itself names both bounty flags. PROGBOUNT rules out the plain one here too,
    // although no bounty fee is set.
    d = withProfile(" FLAGS=\"SNG|BOUNTY|PROGBOUNT\" RULES=\"hh_text='a'\"", 0, 9);
    d->touchupResult(0);
    EXPECT_EQ(u8(d->resultFlags), "SNG|PROGBOUNT");

    // A profile's description stands while the structure is certain.
    d = withProfile(" FLAGS=\"SNG\" DESC=\"My Type\" RULES=\"hh_text='a'\" TABLES=\"1\"", 1, 9);
    // Without a description in the profile this fee would add BOUNTY, as in the cases above.
    d->bounty_fee = 5;
    d->touchupResult(0);
    EXPECT_EQ(u8(d->description), "My Type");
    EXPECT_EQ(u8(d->resultFlags), "SNG") << "flags are not completed under a profile's description";
}

TEST_F(TourneyCompletedType, UncertainStructureShootoutsAndLottery)
{
    Options::setInteger("TournamentDetect", "DefaultTables", 1);
    auto d = withProfile(" DESC=\"Ignored\" RULES=\"hh_text='a'\"", 0, 9);
    d->structureUncertain = true;
    // Nine entrants fit on the one default table of nine seats, so the result becomes a one-table
    // SNG. The description of the profile is passed over because the structure is uncertain.
    d->entrants = 9;
    d->touchupResult(0);
    EXPECT_EQ(d->tables, 1);
    EXPECT_TRUE(d->resultFlags.Contains("SNG"));
    EXPECT_NE(u8(d->description), "Ignored");
    // Options are reached through static calls and outlive the detector, so the value goes back to
    // 0 before the next cases.
    Options::setInteger("TournamentDetect", "DefaultTables", 0);

    d = withProfile(" FLAGS=\"SHOOTOUT\" RULES=\"hh_text='a'\" TABLES=\"1\"", 1, 6);
    d->entrants = 6;
    // With 36 entrants seen, a shootout cannot be the one table of six that the profile states.
    // The table count falls back to 0 and the entrants take the number seen.
    d->entrantsSeen = 36;
    d->touchupResult(0);
    EXPECT_EQ(d->tables, 0);
    EXPECT_EQ(d->entrants, 36);

    struct Row
    {
        int chips;
        const char* speed;
        bool flash;
    };
    // Both rows start as H. With 300 chips the speed becomes U and the wording of the description
    // changes with it, while 500 chips leave both as the profile has them.
    for (const Row& row : {Row{300, "U", true}, Row{500, "H", false}})
    {
        SCOPED_TRACE(row.chips);
        d = withProfile(" FLAGS=\"SNG|LOTTERY\" SPEED=\"H\" DESC=\"STT (3 max) Hyper-Turbo SNG LOTTERY\" "
                        "RULES=\"hh_text='a'\" TABLES=\"1\"", 1, 3);
        d->starting_chips = row.chips;
        d->entrants = 3;
        d->touchupResult(0);
        EXPECT_EQ(u8(d->resultSpeed), row.speed);
        EXPECT_EQ(d->description.Contains("Ultra-Turbo FLASH"), row.flash) << u8(d->description);
        // The old wording has to be replaced. Appending the new words would leave both in the
        // description.
        EXPECT_FALSE(d->description.Contains("Hyper-Turbo") && row.flash);
    }

    // Without a candidate the type still comes from the gathered data.
    d = detectorFor(wxString(), wxString(), "Stars");
    d->seats = 6;
    d->entrants = 6;
    d->minsPerRound = 4;
    d->starting_chips = 1500;
    // -1 is what findBestResult returns for an empty list. Six entrants at six seats give one
    // table, and 4 minutes per level with 1500 chips give T.
    d->touchupResult(-1);
    EXPECT_EQ(d->tables, 1);
    EXPECT_EQ(d->tableSeats, 6);
    EXPECT_EQ(u8(d->resultSpeed), "T");
    EXPECT_FALSE(d->description.empty());
}
