// Writing a detection result into a tournament stored by the PokerStars import: the table
// type and summary amounts, the player-id lookup, places and prizes, rebuy and add-on
// counts, bounties, costs and the net-adjusted step.
#include <gtest/gtest.h>

#include <string>

#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/LookupServices.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Tournaments/StarsTourneyText.h"
#include "Tournaments/TourneyDetectHands.h"
#include "Tournaments/TourneyDetectTestSupport.h"
#include "Tournaments/TourneyDetectThread.h"

namespace
{
// Stores a finished six-player tournament through the PokerStars import, puts a detection result
// together by hand and runs the steps that write it, then compares the database rows and the
// logged SQL. storeSitAndGo comes first, since it sets the m_id that prepared and result work
// with; prepared then delivers a detector that has read the hands but has written nothing. Most
// tests set finishes and winnings to 0 in between, so that what they read afterwards comes from
// the detector. The last fixture drives the same work through the queue of the detection thread,
// with a real rule instead of a result made by hand.
const char* const kNumber = "3500000900";

// The line is an opening tag followed by the prize text, as updateDB reads it. The score of 100
// lies above the limit of 90, and `chips` stands for the check that the final table's chips add
// up.
TourneyDetect::ProfileCandidate profile(const wxString& prizes, bool chips)
{
    TourneyDetect::ProfileCandidate c;
    c.line = "<tourney SEATS=\"6\" TABLES=\"1\">" + prizes;
    c.score = 100;
    c.chipsMatch = chips;
    return c;
}
} // namespace

class PgTourneyDetectWrite : public ImportWriterFixture
{
protected:
    // PgTourneyDetectThread builds on this SetUp, so what is installed here holds for its tests as
    // well.
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        LookupServices::install();
    }

    // A six-player sit-and-go: Dee wins, then Fay, Cy, Eve, Bob and Ann.
    void storeSitAndGo(const std::string& number = kNumber, int handBase = 1000)
    {
        // handBase keeps the hand numbers of two tournaments in one database apart: with 1000 the
        // fifth hand is 25000001005.
        StarsTourney t(number, handBase);
        const char* names[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"};
        for (int i = 0; i < 6; ++i)
            t.seat(i + 1, names[i], 1500);
        t.walk("09:00:00", 10, 20, "Ann", "Dee");
        // Ann and Bob bust in the same hand. Ann paid a small blind of 10 before and has 1490
        // against Bob's 1500, which makes Bob fifth and Ann sixth.
        t.shove("09:05:00", 10, 20, "Cy", "Dee", {"Ann", "Bob"});
        t.shove("09:12:00", 15, 30, "Eve", "Fay", {"Eve"});
        t.shove("09:20:00", 25, 50, "Cy", "Dee", {"Cy"});
        t.shove("09:31:00", 50, 100, "Fay", "Dee", {"Fay"});
        const wxString path = m_folder.file("HH20240305 T" + number + " No Limit Hold'em $10 + $1.txt");
        ASSERT_TRUE(TestSupport::writeFile(path, t.text()));
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(path);
        ASSERT_EQ(tally.errors, 0) << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
        // A second call overwrites m_id, so a test with two tournaments has to keep the first id
        // itself.
        m_id = std::atoi(scalar("SELECT id_tourney FROM tourney_summary WHERE tourney_no='" + number + "'").c_str());
        ASSERT_GT(m_id, 0);
    }

    // A detector after the hand pass, with a one-table six-seat sit-and-go result.
    std::unique_ptr<TourneyDetect> prepared()
    {
        // Does the steps of a run up to the hand pass and then fills in the result fields that
        // matching the profiles would give. They are set after loadVariablesFromHHs, so that they
        // have the last word. A test changes single fields on the returned detector before it
        // calls a write step.
        TourneyDetect::setRuleTexts("<site name=\"Generic\"></site>", wxString());
        auto d = std::make_unique<TourneyDetect>();
        wxString error;
        EXPECT_TRUE(d->setConn(manager().getConnectionWait("Main", error, "test", false))) << utf8(error);
        d->init(kNumber, m_id, "PokerStars", false, false, true, true);
        EXPECT_TRUE(d->initHH(PokerStarsHandHistory::SITE_ID, error));
        EXPECT_EQ(d->siteId, PokerStarsHandHistory::SITE_ID);
        EXPECT_EQ(u8(d->loadVariablesFromHHs()), "");
        d->tables = 1;
        d->tableSeats = 6;
        d->resultSpeed = "N";
        d->typeFlags = "S";
        d->resultFlags = "SNG";
        d->description = LookupManager::getTableTypeDesc(1, 6, "N", "S");
        // Both ways of paying players without a known finish start switched off; the tests that
        // need the refund turn it on.
        d->unknownFinishIcmAward = false;
        d->unknownFinishRefundBuyin = false;
        return d;
    }

    // Gives one column of the player's row in the last stored tournament, as the text the database
    // returns: "45.00" for an amount, "t" or "f" for a flag. The column goes into the SQL as it
    // is, so its name must not exist in both joined tables.
    std::string result(const std::string& player, const std::string& column)
    {
        return scalar("SELECT " + column + " FROM tourney_results r JOIN player p ON p.id_player=r.id_player WHERE "
                      "r.id_tourney=" + std::to_string(m_id) + " AND p.player_name='" + player + "'");
    }

    // Searches the log from its end for the latest SQL. An empty line stops the search too, so
    // that a write step that logged an empty batch is not mistaken for the one before it.
    std::string lastBatch()
    {
        const std::vector<wxString> lines = logged("TourneyDetect");
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        {
            if (it->StartsWith("UPDATE") || it->empty())
                return u8(*it);
        }
        return "<none>";
    }

    TestSupport::TempDir m_folder;
    // The id_tourney of the tournament stored last, 0 before that.
    int m_id = 0;
};

// Goes through the switches that decide which summary statements are written when no profile was
// accepted, which is what index -1 means. The expected SQL is compared as text, so order and
// number formats count as well.
TEST_F(PgTourneyDetectWrite, WithoutACandidateOnlyTheTypeAndTheSummaryAreWritten)
{
    storeSitAndGo();
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    auto d = prepared();
    // 0 stands for a tournament without a stored type, so the type is written together with the
    // player count.
    d->tableTypeId = 0;
    ASSERT_EQ(u8(d->updateDB(-1)), "");
    const int type = LookupManager::sm_inst.getTableType(d->description);
    ASSERT_GT(type, 0);
    EXPECT_EQ(lastBatch(),
              "UPDATE tourney_summary SET id_table_type='" + std::to_string(type) + "', cnt_players='6' WHERE "
              "id_tourney=" + std::to_string(m_id) + ";UPDATE tourney_summary SET cnt_hands='5', amt_buyin='10.00', "
              "amt_fee='1.00', amt_bounty='0.00' WHERE id_tourney=" + std::to_string(m_id) + ";");
    EXPECT_EQ(scalar("SELECT id_table_type FROM tourney_summary WHERE id_tourney=" + std::to_string(m_id)),
              std::to_string(type));
    EXPECT_EQ(result("Dee", "val_finish"), "0") << "no player row is written";

    // A stored type with replaceType clear: only the summary amounts.
    d->tableTypeId = type;
    // With a type already stored and no wish to replace it, the statement for type and player
    // count drops out and the amounts remain.
    d->replaceType = false;
    ASSERT_EQ(u8(d->updateDB(-1)), "");
    EXPECT_EQ(lastBatch(), "UPDATE tourney_summary SET cnt_hands='5', amt_buyin='10.00', amt_fee='1.00', "
                           "amt_bounty='0.00' WHERE id_tourney=" + std::to_string(m_id) + ";");
    // Kept type, replaced: the type alone.
    d->replaceType = true;
    // Now the type statement comes first and has no cnt_players: WHERE follows directly after the
    // type. The id differs from run to run, so just the beginning is compared.
    d->saveType = false;
    ASSERT_EQ(u8(d->updateDB(-1)), "");
    EXPECT_TRUE(lastBatch().rfind("UPDATE tourney_summary SET id_table_type='" + std::to_string(type) +
                                      "' WHERE id_tourney=",
                                  0) == 0)
        << lastBatch();
}

TEST_F(PgTourneyDetectWrite, ReEntryPlayerCountsAndTheSecondOfSeveralDescriptions)
{
    storeSitAndGo();
    auto d = prepared();
    // Without a stored type the type statement is written, and that is the one that carries
    // cnt_players.
    d->tableTypeId = 0;
    d->resultFlags = "SNG|RE-ENTRY";
    d->tableSeats = 9;
    d->entrants = 7;
    // The hands show seven entrants at a nine-seat table. A stored count of 12 is more than the
    // table holds and is kept, while 9 and 0 both give way to the 7.
    struct Case
    {
        int stored;
        int written;
    } cases[] = {{9, 7}, {12, 12}, {0, 7}};
    for (const Case& c : cases)
    {
        d->summaryEntrants = c.stored;
        ASSERT_EQ(u8(d->updateDB(-1)), "");
        EXPECT_NE(lastBatch().find("cnt_players='" + std::to_string(c.written) + "'"), std::string::npos)
            << c.stored << ": " << lastBatch();
    }

    // Three known types of one shape, the first the standard one: the second is meant.
    const wxString standard = LookupManager::getTableTypeDesc(1, 6, "T", "S");
    // The order of adding matters. The standard text comes first and is passed over, so "Special"
    // is taken and "Other" is not reached.
    LookupManager::sm_inst.addTableType(standard, 1, 6, "T", "S");
    LookupManager::sm_inst.addTableType("STT 9 Turbo Special", 1, 6, "T", "S");
    LookupManager::sm_inst.addTableType("STT 9 Turbo Other", 1, 6, "T", "S");
    d->tableSeats = 6;
    d->resultSpeed = "T";
    d->description = standard;
    ASSERT_EQ(u8(d->updateDB(-1)), "");
    // updateDB puts the chosen text back into the detector, which is where the choice shows.
    EXPECT_EQ(u8(d->description), "STT 9 Turbo Special");
}

// The second argument says whether an alias is followed to the main player. The steps change the
// player table behind the detector's back, so an old answer shows that it came from the cache and
// a new one that the table was asked.
TEST_F(PgTourneyDetectWrite, PlayerIdsAreCachedPerRunButFailedQueriesAreNot)
{
    storeSitAndGo();
    auto d = prepared();
    const int bob = std::atoi(scalar("SELECT id_player FROM player WHERE player_name='Bob'").c_str());
    const int cy = std::atoi(scalar("SELECT id_player FROM player WHERE player_name='Cy'").c_str());
    ASSERT_GT(bob, 0);
    EXPECT_EQ(d->getPlayerIDByName("Bob", true), bob) << "alias 0 gives id_player";
    // Bob becomes an alias of Cy after his id was looked up once.
    exec("UPDATE player SET id_player_alias=" + std::to_string(cy) + " WHERE id_player=" + std::to_string(bob));
    EXPECT_EQ(d->getPlayerIDByName("Bob", true), bob) << "cached for the run";
    EXPECT_EQ(d->getPlayerIDByName("Bob", false), bob);
    d->init(kNumber, m_id, "PokerStars", false, false, true, true);
    EXPECT_EQ(d->getPlayerIDByName("Bob", true), cy) << "a new run asks again and resolves the alias";
    EXPECT_EQ(d->getPlayerIDByName("Bob", false), bob);

    EXPECT_EQ(d->getPlayerIDByName("Nobody", true), -1);
    // The name now exists with a valid id, so another -1 can only be the remembered answer.
    exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) SELECT max(id_player)+1, 100, "
         "'Nobody', 'nobody' FROM player");
    EXPECT_EQ(d->getPlayerIDByName("Nobody", true), -1) << "an unknown player is cached as -1";

    // Renaming the table makes the query itself fail. Dee has not been asked for since init,
    // otherwise a cached id would hide the failure.
    exec("ALTER TABLE player RENAME TO player_away");
    EXPECT_EQ(d->getPlayerIDByName("Dee", true), -1);
    exec("ALTER TABLE player_away RENAME TO player");
    EXPECT_GT(d->getPlayerIDByName("Dee", true), 0) << "a failed query is asked again";
}

// Two prize forms on the same finish: shares of the pool in percent, and tickets of a fixed value.
TEST_F(PgTourneyDetectWrite, PercentPrizesAndTiedTicketsGivePlacesPrizesAndSeats)
{
    storeSitAndGo();
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    {
        auto d = prepared();
        // With both flags off, the write replaces stored places and amounts without conditions.
        d->resultsHaveFinishes = d->resultsHaveWinnings = false;
        // The pool of 90 splits into 45, 27 and 18 for the first three places; the others get 0.
        d->prize_pool = 90;
        d->candidates.add(profile("50%,30%,20%", true));
        ASSERT_EQ(u8(d->updateDB(0)), "");
        const char* order[] = {"Dee", "Fay", "Cy", "Eve", "Bob", "Ann"};
        const char* won[] = {"45.00", "27.00", "18.00", "0.00", "0.00", "0.00"};
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(result(order[i], "val_finish"), std::to_string(i + 1)) << order[i];
            EXPECT_EQ(result(order[i], "amt_won"), won[i]) << order[i];
            EXPECT_EQ(result(order[i], "flg_sat_seat"), "f") << order[i];
        }
        EXPECT_NE(lastBatch().find("UPDATE tourney_results SET val_finish='1', amt_won='45.00', "
                                   "val_bounty='0.00000000', flg_sat_seat='false' WHERE id_player="),
                  std::string::npos)
            << lastBatch();
        // updateDB takes the chip check over from the candidate it was given.
        EXPECT_TRUE(d->chipsMatch);
    }
    // The first block has written its prizes, so the rows are cleared before the second form is
    // tried.
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    {
        auto d = prepared();
        d->resultsHaveFinishes = d->resultsHaveWinnings = false;
        // 1000 holds four tickets of 215, which is 860, and 140 is left. The four ticket winners
        // share place 1, so the next place is 5: Bob gets the 140 as money without a seat, and Ann
        // gets nothing.
        d->prize_pool = 1000;
        d->candidates.add(profile("215T", true));
        ASSERT_EQ(u8(d->updateDB(0)), "");
        EXPECT_TRUE(d->winnerKnown);
        for (const char* name : {"Dee", "Fay", "Cy", "Eve"})
        {
            EXPECT_EQ(result(name, "val_finish"), "1") << name;
            EXPECT_EQ(result(name, "amt_won"), "215.00") << name;
            EXPECT_EQ(result(name, "flg_sat_seat"), "t") << name;
        }
        EXPECT_EQ(result("Bob", "val_finish"), "5");
        EXPECT_EQ(result("Bob", "amt_won"), "140.00");
        EXPECT_EQ(result("Bob", "flg_sat_seat"), "f");
        EXPECT_EQ(result("Ann", "amt_won"), "0.00");
    }
}

TEST_F(PgTourneyDetectWrite, FiftyFiftyPercentagesAndUnconfirmedFinalTables)
{
    storeSitAndGo();
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    {
        auto d = prepared();
        d->resultsHaveFinishes = d->resultsHaveWinnings = false;
        d->tableSeats = 10;
        d->prize_pool = 100;
        TourneyDetect::ProfileCandidate c = profile("a,b,c,d,e", true);
        // The letters carry no amounts; the FIFTY50 flag decides the split. Half of the 100 is
        // shared evenly by five places, 10 each, and the other 50 goes to Dee, who ends with all
        // the chips: 60 for her. Ann is sixth and gets nothing.
        c.line = "<tourney FLAGS=\"FIFTY50\">a,b,c,d,e";
        d->candidates.add(c);
        ASSERT_EQ(u8(d->updateDB(0)), "");
        EXPECT_EQ(result("Dee", "amt_won"), "60.00");
        for (const char* name : {"Fay", "Cy", "Eve", "Bob"})
            EXPECT_EQ(result(name, "amt_won"), "10.00") << name;
        EXPECT_EQ(result("Ann", "amt_won"), "0.00");
    }
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    for (bool save : {true, false})
    {
        auto d = prepared();
        d->savePosPrize = save;
        // Two tables and a candidate whose chips do not add up leave the final table unconfirmed,
        // so no place is written. The warning about it appears just when places and prizes were to
        // be saved.
        d->tables = 2;
        d->unknownFinishRefundBuyin = true;
        d->candidates.add(profile("50%,30%,20%", false));
        ASSERT_EQ(u8(d->updateDB(0)), "");
        const bool warned = d->warnings.Contains("Final table elimination not confirmed. Positions will not be set.");
        EXPECT_EQ(warned, save);
        EXPECT_EQ(result("Dee", "val_finish"), "0") << "no places are set";
        EXPECT_EQ(result("Dee", "amt_won"), "0.00") << "a placed player gets no refund";
    }
}

TEST_F(PgTourneyDetectWrite, UnknownPlacesAndStoredWinningsKeptByTheGuards)
{
    storeSitAndGo();
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    for (bool refund : {false, true})
    {
        // The two rounds differ in the refund switch alone. Dee has no place, so she gets 0.00
        // without it and buy-in plus fee, 10.00 + 1.00, with it.
        auto d = prepared();
        d->resultsHaveFinishes = d->resultsHaveWinnings = false;
        d->unknownFinishRefundBuyin = refund;
        // The last hand did not end the tournament: Dee and Fay are still in.
        d->playerRecords[d->findPlayerRecord("Dee")].place = 0;
        d->playerRecords[d->findPlayerRecord("Fay")].place = 0;
        // The loaded records say that the last hand decided the tournament. This count has to
        // agree with the two places cleared above.
        d->lastHandEliminations = 0;
        d->candidates.add(profile("50%,30%,20%", true));
        ASSERT_EQ(u8(d->updateDB(0)), "");
        EXPECT_EQ(result("Dee", "val_finish"), "0");
        EXPECT_EQ(result("Dee", "amt_won"), refund ? "11.00" : "0.00");
    }

    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    // Fay gets values that the detector would not compute: by the profile her prize is 30% of 90,
    // so 27.00, without a seat.
    exec("UPDATE tourney_results SET amt_won=50, flg_sat_seat=true, val_bounty=2 WHERE id_tourney=" +
         std::to_string(m_id) + " AND id_player=(SELECT id_player FROM player WHERE player_name='Fay')");
    auto d = prepared();
    // This flag splits the update into single statements that carry conditions on the stored
    // value. Fay's 50.00 fails the condition amt_won=0.0 and stays, while Dee's 0 meets it and
    // becomes 45.00.
    d->resultsHaveWinnings = true;
    d->resultsHaveFinishes = false;
    d->prize_pool = 90;
    d->candidates.add(profile("50%,30%,20%", true));
    ASSERT_EQ(u8(d->updateDB(0)), "");
    EXPECT_EQ(result("Fay", "val_finish"), "2") << "the place has no guard";
    EXPECT_EQ(result("Fay", "amt_won"), "50.00");
    EXPECT_EQ(result("Fay", "flg_sat_seat"), "t");
    EXPECT_EQ(result("Fay", "val_bounty"), "2.00000000");
    EXPECT_EQ(result("Dee", "amt_won"), "45.00");
    // The amount's condition is followed directly by a statement of its own for the seat flag,
    // which shows that one kept column does not hold back the next.
    EXPECT_NE(lastBatch().find(" AND amt_won=0.0;UPDATE tourney_results SET flg_sat_seat='false' WHERE id_player="),
              std::string::npos);
    EXPECT_NE(lastBatch().find(" AND val_bounty=0;"), std::string::npos);
}

// Calls the counting step directly with made-up chip entries, without the checks that writeRebuys
// makes before it.
TEST_F(PgTourneyDetectWrite, RebuyCountsFromChipEntries)
{
    storeSitAndGo();
    auto d = prepared();
    d->starting_chips = 1500;
    d->rebuyChips = 1500;
    // A text that differs from the numbers "1" to "3" of the entries below, so none of them is the
    // add-on hand.
    d->addonHandNumber = "none";
    TourneyDetect::td_player_t& bob = d->playerRecords[d->findPlayerRecord("Bob")];
    // With a rebuy worth 1500, Bob's entries of 1500 and 3000 count 1 and 2, together 3. Cy's
    // single entry of 4500 counts 2, not the 3 that a plain division would give.
    bob.entries.add({"1", 0, 1500, false});
    bob.entries.add({"2", 0, 3000, false});
    TourneyDetect::td_player_t& cy = d->playerRecords[d->findPlayerRecord("Cy")];
    cy.entries.add({"3", 0, 4500, false});
    bool halved = false;
    bool addon = false;
    int c = 1500;
    EXPECT_TRUE(d->processRebuyAddon(halved, addon, c, false));
    EXPECT_EQ(result("Bob", "cnt_rebuy"), "3");
    EXPECT_EQ(result("Cy", "cnt_rebuy"), "2");
    EXPECT_EQ(result("Dee", "cnt_rebuy"), "0");

    // Re-entry: every entry is one rebuy; the guards only raise the stored counts.
    d->flags = "RE-ENTRY";
    // By entries Bob would now have 2 and Cy 1, but the rows hold 3 and 2, so they stay.
    EXPECT_TRUE(d->processRebuyAddon(halved, addon, c, false));
    EXPECT_EQ(result("Bob", "cnt_rebuy"), "3");
    EXPECT_EQ(result("Cy", "cnt_rebuy"), "2");
    // From 0 the guard lets the new counts through, and the plain number of entries shows.
    exec("UPDATE tourney_results SET cnt_rebuy=0 WHERE id_tourney=" + std::to_string(m_id));
    EXPECT_TRUE(d->processRebuyAddon(halved, addon, c, false));
    EXPECT_EQ(result("Bob", "cnt_rebuy"), "2");
    EXPECT_EQ(result("Cy", "cnt_rebuy"), "1");
}

TEST_F(PgTourneyDetectWrite, RebuyStepWarningsAndTheHeroAddon)
{
    storeSitAndGo();
    {
        auto d = prepared();
        d->hasRebuys = true;
        // With the calculation switched off, the step stays silent although the starting stack is
        // 0. Switched on, the same stack leads to the warning.
        d->calcRebuys = false;
        d->starting_chips = 0;
        d->writeRebuys();
        EXPECT_TRUE(d->warnings.empty());
        d->calcRebuys = true;
        d->startingStackGiven = true;
        d->writeRebuys();
        EXPECT_TRUE(d->warnings.Contains("Rebuy detected but starting chips unconfirmed. Rebuy/Addons not calculated."));
    }
    // Everyone started with 3000, one rebuy is worth 1500 and no add-on hand was seen: the
    // hero's entry is his add-on, the others' +1500 one rebuy.
    auto d = prepared();
    d->hasRebuys = true;
    d->startingStackGiven = true;
    // 3000 is taken as a starting stack of 1500 plus one purchase of 1500, which is why
    // starting_chips comes back as 1500 below.
    d->starting_chips = 3000;
    d->rebuyChips = 1500;
    d->addonHandNumber.clear();
    d->heroName = "Ann";
    // Bob goes from 3000 to 4500 in one hand, and the 1500 he gains is one rebuy.
    d->playerRecords[d->findPlayerRecord("Bob")].entries.add({"7", 3000, 4500, false});
    d->writeRebuys();
    EXPECT_EQ(d->starting_chips, 1500);
    EXPECT_EQ(result("Ann", "cnt_addon"), "1");
    EXPECT_EQ(result("Bob", "cnt_rebuy"), "1");
    EXPECT_EQ(result("Bob", "cnt_addon"), "0");
}

// Runs the net-adjusted step three times on one detector: for all players, for the hero alone, and
// with the conditions for it taken away.
TEST_F(PgTourneyDetectWrite, TheNetAdjustedStepWritesTheFinalTable)
{
    storeSitAndGo();
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0 WHERE id_tourney=" + std::to_string(m_id));
    auto d = prepared();
    d->resultsHaveFinishes = d->resultsHaveWinnings = false;
    d->prize_pool = 90;
    d->candidates.add(profile("50%,30%,20%", true));
    // Places and prizes are written first, as the net-adjusted step follows on the same detector
    // and tournament.
    ASSERT_EQ(u8(d->updateDB(0)), "");
    d->updateDBAmtNetAdjusted();
    // The walk covers every hand of the one table, the last first.
    ASSERT_EQ(d->icmHands.getCount(), 5);
    EXPECT_EQ(u8(d->icmHands[0].hand_no), "25000001005");
    EXPECT_EQ(scalar("SELECT amt_prize_pool FROM tourney_summary WHERE id_tourney=" + std::to_string(m_id)), "90.00");
    EXPECT_NE(result("Dee", "amt_won_adj"), "");
    EXPECT_GT(std::atoi(scalar("SELECT count(*) FROM tourney_hand_player_statistics s JOIN tourney_hand_summary h ON "
                               "h.id_hand=s.id_hand WHERE h.id_tourney=" +
                               std::to_string(m_id) + " AND s.amt_expected_won_icm_pct IS NOT NULL")
                            .c_str()),
              0);

    // Only the hero's entries with the first setting off.
    d->netAdjAllPlayers = false;
    d->updateDBAmtNetAdjusted();
    for (int h = 0; h < d->icmHands.getCount(); ++h)
        for (int p = 0; p < d->icmHands[h].players.getCount(); ++p)
            EXPECT_EQ(u8(d->icmHands[h].players[p].player_name), "Ann");
    const std::vector<wxString> notSet = logged("TourneyDetect::NA");
    EXPECT_TRUE(std::find(notSet.begin(), notSet.end(), "AmtWonAdjusted NOT SET for strPlayer:Dee") != notSet.end());

    // No tables and no confirmed winner: nothing.
    d->tables = 0;
    d->chipsMatch = false;
    // The earlier runs filled the list, so it is emptied first; otherwise it could not show that
    // this run added nothing.
    d->icmHands = Array<TourneyDetect::td_icm_hand_t>();
    d->updateDBAmtNetAdjusted();
    EXPECT_TRUE(d->icmHands.isEmpty());
}

// For several level names and seat counts, checks whether the stored hands move to another blind
// level. A size in the name that does not fit the table is replaced: six seats give "(6 max)", two
// give "(2 max)", and nine or ten give the bare name. A name that already fits is left alone.
TEST_F(PgTourneyDetectWrite, HandsMoveToTheBlindLevelOfTheirTableSize)
{
    storeSitAndGo();
    // The import writer stays open, as while import runs beside detection.
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    const std::string tourney = std::to_string(m_id);
    const int gameType = std::atoi(
        scalar("SELECT min(id_gametype) FROM tourney_hand_summary WHERE id_tourney=" + tourney).c_str());
    struct Case
    {
        const char* level;
        int seats;
        const char* moved; // null: unchanged
        const char* flags; // nlpl nl pl lo fr sh hu of a created level, null: not looked at
    } cases[] = {
        {"10/20 (9 max)", 6, "10/20 (6 max)", "fffffTf"},
        {"10/20 (6 max)", 9, "10/20", nullptr},
        {"15/30 (10 max)", 10, "15/30", nullptr},
        {"20/40 (6 max)", 6, nullptr, nullptr},
        {"25/50", 9, nullptr, nullptr},
        {"NL 5/10", 2, "NL 5/10 (2 max)", "TTfffft"},
    };
    int id = 700;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        ++id;
        // The values carry no column list, so they have to follow the column order of the table.
        // The one flag that varies is true for names that begin with "NL".
        exec("INSERT INTO tourney_blinds VALUES (" + std::to_string(id) + ", '" + c.level + "', " +
             std::to_string(gameType) + ", 10, 20, false, " + (std::string(c.level).rfind("NL", 0) == 0 ? "true" : "false") +
             ", false, false, false, false, false, 0)");
        // The INSERT goes past the lookup cache, so the level is made known there too.
        LookupManager::sm_inst.setBlind(id, c.level, gameType, 10, 20, false, false, false, false, false, 0, false);
        // Hands and player statistics both store the level, so both are pointed at it and both
        // have to move.
        exec("UPDATE tourney_hand_summary SET id_blinds=" + std::to_string(id) + " WHERE id_tourney=" + tourney);
        exec("UPDATE tourney_hand_player_statistics SET id_blinds=" + std::to_string(id) + " WHERE id_tourney=" + tourney);
        const int nextBefore = writer->nextBlindsId.load();
        // Counted before prepared, so an unchanged case also requires that the hand pass logs
        // nothing under this name.
        const size_t loggedBefore = logged("TourneyDetect").size();

        auto d = prepared();
        d->tableSeats = c.seats;
        d->adjustHands();

        // The distinct names are joined by commas. If part of the hands stayed behind, two names
        // would appear and the comparison would fail.
        const std::string names = scalar(
            "SELECT string_agg(DISTINCT b.blinds_name, ',') FROM tourney_hand_summary h JOIN tourney_blinds b ON "
            "b.id_blinds=h.id_blinds WHERE h.id_tourney=" + tourney);
        const std::string playerNames = scalar(
            "SELECT string_agg(DISTINCT b.blinds_name, ',') FROM tourney_hand_player_statistics s JOIN tourney_blinds "
            "b ON b.id_blinds=s.id_blinds WHERE s.id_tourney=" + tourney);
        EXPECT_EQ(names, c.moved ? c.moved : c.level);
        EXPECT_EQ(playerNames, names);
        if (!c.moved)
        {
            EXPECT_EQ(logged("TourneyDetect").size(), loggedBefore) << "nothing is written";
            continue;
        }
        const int movedId = LookupManager::sm_inst.getBlindId(c.moved);
        EXPECT_GT(movedId, 0) << "the cache knows the stored level";
        if (c.flags)
        {
            // A created level takes its number from the counter the import uses, so the two cannot
            // give one id to different levels.
            EXPECT_EQ(movedId, nextBefore) << "the id comes from the writer's counter";
            EXPECT_EQ(writer->nextBlindsId.load(), nextBefore + 1);
            // The seven letters follow the order in the table of cases. Set flags show as "T"
            // except the last, which shows as "t": "TTfffft" is a level with flg_nlpl, flg_nl and
            // flg_hu.
            const std::string flags = scalar(
                "SELECT (CASE WHEN flg_nlpl THEN 'T' ELSE 'f' END) || (CASE WHEN flg_nl THEN 'T' ELSE 'f' END) || "
                "(CASE WHEN flg_pl THEN 'T' ELSE 'f' END) || (CASE WHEN flg_lo THEN 'T' ELSE 'f' END) || (CASE WHEN "
                "flg_fr THEN 'T' ELSE 'f' END) || (CASE WHEN flg_sh THEN 'T' ELSE 'f' END) || (CASE WHEN flg_hu THEN "
                "'t' ELSE 'f' END) FROM tourney_blinds WHERE id_blinds=" + std::to_string(movedId));
            EXPECT_EQ(flags, c.flags);
        }
    }
}

// Makes the batch fail after its INSERT and checks that neither the table nor the lookup cache
// keeps the new level.
TEST_F(PgTourneyDetectWrite, AFailedBlindLevelBatchLeavesNoLevelInTheCache)
{
    storeSitAndGo();
    const std::string tourney = std::to_string(m_id);
    exec("UPDATE tourney_blinds SET blinds_name='30/60 (9 max)' WHERE id_blinds=(SELECT min(id_blinds) FROM "
         "tourney_hand_summary WHERE id_tourney=" + tourney + ")");
    const int level = std::atoi(scalar("SELECT min(id_blinds) FROM tourney_hand_summary WHERE id_tourney=" + tourney).c_str());
    LookupManager::sm_inst.setBlind(level, "30/60 (9 max)", 1, 30, 60, false, false, false, false, false, 0, false);
    // The step still builds its INSERT while the hand table is away, and these rows stay readable
    // with the level to be moved.
    exec("UPDATE tourney_hand_player_statistics SET id_blinds=" + std::to_string(level) + " WHERE id_tourney=" + tourney);
    auto d = prepared();
    d->tableSeats = 6;
    // Renamed after prepared, which needs the table for the hand pass, and before adjustHands,
    // whose batch then fails on it.
    exec("ALTER TABLE tourney_hand_summary RENAME TO tourney_hand_summary_away");
    d->adjustHands();
    exec("ALTER TABLE tourney_hand_summary_away RENAME TO tourney_hand_summary");
    EXPECT_EQ(LookupManager::sm_inst.getBlindId("30/60 (6 max)"), -1);
    // The INSERT stood first in the batch, so its row is gone just because the whole batch was
    // undone.
    EXPECT_EQ(scalar("SELECT count(*) FROM tourney_blinds WHERE blinds_name='30/60 (6 max)'"), "0");
    const std::vector<wxString> lines = logged("TourneyDetect");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().StartsWith("updateHands: sql:INSERT INTO tourney_blinds VALUES ("));
    // A line ending in " Err:" would have an empty error text.
    EXPECT_FALSE(lines.back().EndsWith(" Err:")) << "the error is in the line";
}

// The detection thread of automatic import, with the rule of a six-seat sit-and-go paying
// three places.
class PgTourneyDetectThread : public PgTourneyDetectWrite
{
protected:
    void SetUp() override
    {
        PgTourneyDetectWrite::SetUp();
        // The rule must be in place before a request is handled. Tests of this fixture do not call
        // prepared, which would replace it with the empty rule set.
        TourneyDetect::setRuleTexts("<site name=\"PokerStars\"><t NAME=\"six\" TABLES=\"1\" SEATS=\"6\" FLAGS=\"SNG\" "
                                    "RULES=\"hh_text='*Hold*'\">50%,30%,20%</t></site>",
                                    wxString());
        // The sink is called from the detection thread while the test reads the lines, hence the
        // lock. It holds a pointer to this fixture and therefore has to be taken out again before
        // the fixture goes.
        m_previous = TourneyDetectThread::setMessageSink([this](const wxString& line) {
            std::lock_guard<std::mutex> lock(m_linesLock);
            m_lines.push_back(u8(line));
        });
    }
    void TearDown() override
    {
        // The thread stops first, so that nothing is still calling the sink or using the rules and
        // the database when they are taken away in the steps below. A test may have stopped it
        // already; stopping twice does no harm.
        TourneyDetect::threadStop();
        TourneyDetectThread::setMessageSink(m_previous);
        TourneyDetect::setRuleTexts(wxString(), wxString());
        PgTourneyDetectWrite::TearDown();
    }
    // Returns a copy, so the caller can look through it without holding the lock.
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(m_linesLock);
        return m_lines;
    }
    std::string processed(const std::string& number)
    {
        return "PokerStars: Processed Tournament #" + number + ": ";
    }

    TourneyDetectThread::MessageSink m_previous;
    std::mutex m_linesLock;
    std::vector<std::string> m_lines;
};

TEST_F(PgTourneyDetectThread, QueuedTournamentsAreDetectedInOrderBeforeTheStopReturns)
{
    storeSitAndGo("3500000901");
    const int first = m_id;
    // Hand base 2000 keeps these hands apart from those of the first tournament.
    storeSitAndGo("3500000902", 2000);
    exec("UPDATE tourney_results SET val_finish=0, amt_won=0");

    // No thread runs yet, so this request is dropped. If it were kept, four lines would arrive
    // below instead of three.
    TourneyDetect::threadQueue(100, "3500000901", "lost.txt");
    EXPECT_TRUE(lines().empty());
    TourneyDetect::threadStart();
    TourneyDetect::threadStart(); // a second start keeps the one thread
    TourneyDetect::threadQueue(100, "3500000901", "a.txt");
    TourneyDetect::threadQueue(100, "3500000902", "b.txt");
    // A repeated request is not merged with the one still queued: it gives a line of its own.
    TourneyDetect::threadQueue(100, "3500000901", "a.txt");
    // The stop waits for the queued work, so the lines can be counted right after it without
    // waiting.
    TourneyDetect::threadStop();
    const std::vector<std::string> seen = lines();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].rfind(processed("3500000901"), 0), 0u) << seen[0];
    EXPECT_EQ(seen[1].rfind(processed("3500000902"), 0), 0u) << seen[1];
    EXPECT_EQ(seen[2].rfind(processed("3500000901"), 0), 0u) << seen[2];
    EXPECT_GT(seen[0].size(), processed("3500000901").size()) << "the detected description follows";

    // The results are written: places and prizes of both tournaments.
    for (int id : {first, m_id})
    {

        // Six seats of 10.00 make a pool of 60.00, and half of it goes to the winner.
        EXPECT_EQ(scalar("SELECT r.amt_won FROM tourney_results r JOIN player p ON p.id_player=r.id_player WHERE "
                         "p.player_name='Dee' AND r.id_tourney=" + std::to_string(id)),
                  "30.00") << "without a stored prize pool: six seats of 10.00";
        EXPECT_EQ(scalar("SELECT r.val_finish FROM tourney_results r JOIN player p ON p.id_player=r.id_player WHERE "
                         "p.player_name='Fay' AND r.id_tourney=" + std::to_string(id)),
                  "2");
    }
    const std::vector<wxString> log = logged("TourneyDetectThread");
    EXPECT_NE(std::find(log.begin(), log.end(), "Processing Tournament #3500000902."), log.end());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Ending thread.");
    EXPECT_EQ(log.back(), "Thread: End") << "the thread's end is logged as every thread's";

    // Neither the late request nor the second stop starts the thread again.
    TourneyDetect::threadQueue(100, "3500000902", "after.txt");
    TourneyDetect::threadStop();
    EXPECT_EQ(lines().size(), 3u) << "requests after the stop are lost";
}

TEST_F(PgTourneyDetectThread, ASiteWithoutInterfaceGivesAnEmptyPrefixAndDescription)
{
    TourneyDetect::threadStart();
    // The unknown site does not end the request silently: the line still comes, with nothing
    // before the colon and nothing after the number.
    TourneyDetect::threadQueue(9999, "77", "x.txt");
    TourneyDetect::threadStop();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], ": Processed Tournament #77: ");
}
