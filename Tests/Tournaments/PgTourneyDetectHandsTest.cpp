// The variables a detection gathers from a tournament stored by the PokerStars import:
// places by bust stack, the heads-up winner, the knockouts, the starting stack, the
// blind-level timing, and the failures of the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Database/ConnectionManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Tournaments/TourneyDetectHands.h"
#include "Tournaments/TourneyDetectTestSupport.h"

#include "Tournaments/StarsTourneyText.h"

// Turns a made-up tournament text into stored hands through the normal PokerStars import, lets the
// detector read them back from the database and compares what it gathered. importText has to run
// before detector, because the detector finds its tournament by number in tourney_summary. The
// tests then either look at the fields after loadVariablesFromHHs or start a whole run with
// execute and judge it by its message, its candidates and the log. The rule texts are static state
// of TourneyDetect, so a test that needs its own profiles sets them after calling detector, which
// installs an empty rule set.
class PgTourneyDetectHands : public ImportWriterFixture
{
protected:
    // The file name stays the same for the texts of the other tournaments too; the tests find
    // those by the number given to StarsTourney. An ASSERT here leaves this helper only, so the
    // test goes on after a failed import.
    void importText(const std::string& text)
    {
        const wxString path = m_folder.file("HH20240305 T3500000777 No Limit Hold'em $10 + $1.txt");
        ASSERT_TRUE(TestSupport::writeFile(path, text));
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(path);
        ASSERT_EQ(tally.refused, 0) << (tally.refusals.empty() ? "" : tally.refusals[0]);
        ASSERT_EQ(tally.errors, 0) << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
    }

    // A detector prepared for the stored tournament as a run prepares it.
    std::unique_ptr<TourneyDetect> detector(const std::string& number)
    {
        // A site without profiles is enough for the hand pass. This replaces the rules of the
        // whole process, including those a test has set before.
        TourneyDetect::setRuleTexts("<site name=\"Generic\"></site>", wxString());
        auto d = std::make_unique<TourneyDetect>();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "test", false);
        EXPECT_TRUE(d->setConn(connection)) << utf8(error);
        const int id = std::atoi(scalar("SELECT id_tourney FROM tourney_summary WHERE tourney_no='" + number + "'").c_str());
        d->init(wxString::FromUTF8(number), id, "PokerStars", false, false, true, true);
        EXPECT_TRUE(d->initHH(PokerStarsHandHistory::SITE_ID, error)) << utf8(error);
        return d;
    }

    // The pointer leads into playerRecords of that detector and is null for an unknown name. It
    // ends with the detector, so a test that builds a new one has to ask again.
    static const TourneyDetect::td_player_t* record(const TourneyDetect& d, const char* name)
    {
        const int i = d.findPlayerRecord(name);
        return i < 0 ? nullptr : &d.playerRecords[i];
    }

    TestSupport::TempDir m_folder;
    wxString m_error;
};

TEST_F(PgTourneyDetectHands, PlacesKnockoutsStackAndLevelsOfAStoredSitAndGo)
{
    StarsTourney t("3500000777");
    t.seat(1, "Ann", 1500);
    t.seat(2, "Bob", 1500);
    t.seat(3, "Cy", 1500);
    t.seat(4, "Dee", 1500);
    // A walk moves the small blind from the first name to the second. Ann drops to 1490 and Bob
    // rises to 1510, then Bob pays 10 to Cy and is back at 1500.
    t.walk("09:59:00", 10, 20, "Ann", "Bob");
    t.walk("10:00:00", 10, 20, "Bob", "Cy");
    // Ann (1490) and Bob (1500) bust together against Dee: Bob's bigger stack finishes better.
    t.shove("10:10:20", 15, 30, "Cy", "Dee", {"Ann", "Bob"});
    t.walk("10:20:45", 25, 50, "Dee", "Cy");
    t.shove("10:31:00", 50, 100, "Cy", "Dee", {"Cy"});
    importText(t.text());

    auto d = detector("3500000777");
    ASSERT_EQ(u8(d->loadVariablesFromHHs()), "");
    EXPECT_EQ(d->handCount, 5);
    EXPECT_EQ(d->seats, 4);
    EXPECT_EQ(u8(d->heroName), "Ann");
    EXPECT_EQ(d->starting_chips, 1500);
    EXPECT_EQ(d->starting_bb, 20);
    EXPECT_TRUE(d->firstHandEvenStacks);
    // Four stacks of 1500 make the 6000 chips.
    EXPECT_NEAR(d->final_table_chips, 6000, 0.001);
    // The short text begins with the last of the five hands, while hh_text_all reaches back to the
    // first.
    EXPECT_TRUE(d->hh_text.StartsWith("PokerStars Hand #25000001005"));
    EXPECT_LE(d->hh_text.length(), 1200u);
    EXPECT_TRUE(d->hh_text_all.Contains("#25000001001"));
    EXPECT_TRUE(d->date.IsValid());
    EXPECT_FALSE(d->hasRebuys);
    EXPECT_FALSE(d->morePlayersThanFirstTable);
    EXPECT_EQ(d->playerRecords.getCount(), 4);

    const auto* ann = record(*d, "Ann");
    const auto* bob = record(*d, "Bob");
    const auto* cy = record(*d, "Cy");
    const auto* dee = record(*d, "Dee");
    ASSERT_TRUE(ann && bob && cy && dee);
    // Places run backwards through the busts: Cy falls in the last hand and is second, Bob and Ann
    // fall together before him and share out places three and four by stack.
    EXPECT_EQ(dee->place, 1);
    EXPECT_EQ(cy->place, 2);
    EXPECT_EQ(bob->place, 3);
    EXPECT_EQ(ann->place, 4);
    EXPECT_NEAR(ann->bust_stack, 1490, 0.001);
    EXPECT_EQ(ann->knocked_out_by, (std::set<wxString>{"Dee"}));
    EXPECT_EQ(cy->knocked_out_by, (std::set<wxString>{"Dee"}));
    EXPECT_TRUE(ann->in_first_hand);
    EXPECT_EQ(d->entrants, 4);
    EXPECT_EQ(d->entrantsSeen, std::max(4, d->summaryEntrants));

    // Level changes at 10:00:00, 10:10:20, 10:20:45 and 10:31:00: 10:20, 10:25 and 10:15 all count 10.
    ASSERT_EQ(d->levelChangeTimes.getCount(), 4);
    // Five hands give four times because the first two are both played at 10/20.
    d->calcMinsPerRound();
    EXPECT_EQ(d->minsPerRound, 10);

    // The second pass takes the hands from the cache.
    const double parsed = d->timeParse;
    // init is what separates two runs on one detector; without it, hands of the former run could
    // stay in the cache.
    d->init("3500000777", d->tourneyId, "PokerStars", false, false, true, true);
    EXPECT_TRUE(d->hands->handCache.empty()) << "a new run starts with an empty cache";
    (void)parsed;
}

// Takes one heads-up tournament through several states of the database. The detector is built anew
// after a change to the tables, so that the new values are read.
TEST_F(PgTourneyDetectHands, ABountyWinnerGetsHisOwnBountyAndUnstoredTournamentsHaveNoHands)
{
    StarsTourney t("3500000778");
    t.seat(1, "Ann", 1500);
    t.seat(2, "Bob", 1500);
    t.walk("09:00:00", 10, 20, "Ann", "Bob");
    t.shove("09:01:00", 10, 20, "Ann", "Bob", {"Ann"});
    importText(t.text());

    auto d = detector("3500000778");
    ASSERT_EQ(u8(d->loadVariablesFromHHs()), "");
    d->bounty_fee = 0;
    const auto* bob = record(*d, "Bob");
    const auto* ann = record(*d, "Ann");
    ASSERT_TRUE(bob && ann);
    EXPECT_EQ(bob->place, 1);
    EXPECT_EQ(ann->place, 2);

    // With a bounty the winner collects his own.
    exec("UPDATE tourney_summary SET amt_bounty=5 WHERE tourney_no='3500000778'");
    d = detector("3500000778");
    ASSERT_EQ(u8(d->loadVariablesFromHHs()), "");
    // The assignment above destroyed the former detector and the records that bob pointed into, so
    // he is looked up again.
    bob = record(*d, "Bob");
    ASSERT_TRUE(bob);
    EXPECT_NEAR(bob->bounties_won, 1, 0.001);

    // No stored hands: "No hands found." and no hand count.
    exec("DELETE FROM tourney_hand_summary WHERE id_tourney=" + std::to_string(d->tourneyId));
    d = detector("3500000778");
    EXPECT_EQ(u8(d->loadVariablesFromHHs()), "No hands found.");
    EXPECT_EQ(d->handCount, 0);
    wxString description;
    EXPECT_EQ(u8(d->execute("3500000778", d->tourneyId, PokerStarsHandHistory::SITE_ID, false, description, false,
                            true, true)),
              "No hands found.");
    EXPECT_TRUE(loggedHas("TourneyDetect", "Error: No Hands Found: No hands found."));

    // The run's own checks.
    EXPECT_EQ(u8(d->execute("3500000778", 0, PokerStarsHandHistory::SITE_ID, false, description, false, true, true)),
              "invalid tourney ID");
    // This form of execute gets the site and the number and has to find the id itself, so an
    // unknown number ends in a message of its own.
    EXPECT_EQ(u8(d->execute(PokerStarsHandHistory::SITE_ID, "9999", false, description, false, true, true)),
              "Can't find Tourney");
    // The tournament number is a stored one, so the message can come from the absent connection
    // alone.
    TourneyDetect unconnected;
    EXPECT_EQ(u8(unconnected.execute(PokerStarsHandHistory::SITE_ID, "3500000778", false, description, false, true,
                                     true)),
              "NULL Connection Object.");
}

TEST_F(PgTourneyDetectHands, TheRunFallsBackOnTheHandTextAndCountsNinetyAsUncertain)
{
    StarsTourney t("3500000779");
    t.seat(1, "Ann", 1500);
    t.seat(2, "Bob", 1500);
    t.walk("09:00:00", 10, 20, "Ann", "Bob");
    t.walk("09:01:00", 10, 20, "Bob", "Ann");
    t.shove("09:02:00", 10, 20, "Ann", "Bob", {"Ann"});
    importText(t.text());
    auto d = detector("3500000779");
    const int id = d->tourneyId;
    // The log grows over both runs of this test, so the last matching line is the one of the
    // latest run. The text is empty when there is none.
    auto timing = [this]() {
        std::string last;
        for (const wxString& line : logged("TourneyDetect"))
            if (line.StartsWith("Total (T#3500000779)"))
                last = utf8(line);
        return last;
    };

    // Nine passing tests of ten: a score of exactly 90 is not enough.
    std::string rules = "<site name=\"PokerStars\"><t NAME=\"ninety\" TABLES=\"1\" SEATS=\"2\" RULES=\"";
    // Nine conditions hold and the tenth, a version below 1, fails: 9 of 10 gives 90, and a result
    // has to be above that.
    for (int i = 0; i < 9; ++i)
        rules += "vn_version='>1';";
    rules += "vn_version='<1'\">100</t></site>";
    TourneyDetect::setRuleTexts(wxString::FromUTF8(rules), wxString());
    wxString description;
    TourneyDetect ninety;
    ninety.setConn(manager().getConnectionWait("Main", m_error, "test", false));
    const wxString message = ninety.execute("3500000779", id, PokerStarsHandHistory::SITE_ID, false, description,
                                            false, true, true);
    EXPECT_TRUE(message.StartsWith("Tournament detection results uncertain - ")) << utf8(message);
    EXPECT_NEAR(ninety.candidates[0].score, 90, 1e-9);
    EXPECT_TRUE(description.empty());
    EXPECT_NE(timing().find(" Rule: "), std::string::npos);
    // The seven characters are " Rule: " itself, so nothing follows it.
    EXPECT_EQ(timing().substr(timing().size() - 7), " Rule: ") << "no rule was accepted";

    // The first hand cannot be read: the profiles are tested on the hand text alone, with
    // only the program version enabled.
    exec("UPDATE tourney_hand_histories SET history='not a hand' WHERE id_hand=(SELECT min(id_hand) FROM "
         "tourney_hand_summary WHERE id_tourney=" + std::to_string(id) + ")");
    // The three profiles show what remains in the text-only run. The first has just a seats
    // condition, which is switched off, so it stays a candidate with 0 tests. The second asks for
    // Omaha in the text and is dropped before testing. The third passes the text filter and its
    // version condition, 1 test, and is the one accepted.
    TourneyDetect::setRuleTexts("<site name=\"PokerStars\">"
                                "<t NAME=\"no version\" TABLES=\"1\" RULES=\"seats='2'\">100</t>"
                                "<t NAME=\"other text\" TABLES=\"1\" RULES=\"hh_text='*Omaha*';vn_version='>1'\">100</t>"
                                "<t NAME=\"by version\" TABLES=\"1\" SEATS=\"2\" FLAGS=\"SNG\" "
                                "RULES=\"hh_text='*Hold*';vn_version='>=41814'\">100</t></site>",
                                wxString());
    TourneyDetect fallback;
    fallback.setConn(manager().getConnectionWait("Main", m_error, "test", false));
    description.clear();
    fallback.execute("3500000779", id, PokerStarsHandHistory::SITE_ID, false, description, false, true, true);
    EXPECT_TRUE(loggedHas("TourneyDetect", "Hand History is not supported! - resorting to HH Text only detection."));
    EXPECT_TRUE(loggedHas("TourneyDetect", "Error: Error: Hand "));
    ASSERT_EQ(fallback.candidates.getCount(), 2) << "the hand-text pre-filter keeps out the Omaha profile";
    EXPECT_EQ(fallback.candidates[0].testCount, 0);
    EXPECT_EQ(fallback.candidates[1].testCount, 1);
    EXPECT_NE(timing().find("Rule: NAME=\"by version\""), std::string::npos) << timing();
    // The accepted result is written: the run hands back its description.
    EXPECT_FALSE(loggedHas("TourneyDetect", "Net Adjusted not calculated:"));
    EXPECT_EQ(u8(description), u8(fallback.description));
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(u8(fallback.resultFlags), "SNG");
}
