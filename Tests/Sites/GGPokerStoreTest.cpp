// A GGPoker tournament imported from its files into a fresh database, through the GGPoker
// site the program registers: a hand of the tournament, then its summary, whose places
// join the tournament; importing both again adds, removes or changes no row of any table.
#include <gtest/gtest.h>

#include <string>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Support/SiteImportRun.h"

namespace
{
using namespace SiteImportRun;

// A hand of the tournament: its players are those the summary places.
const char* const kHand = R"(Poker Hand #TM900001: Tournament #20003, Chip Race 10+1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:05:00
Table '1' 2-max Seat #1 is the button
Seat 1: Hero (500 in chips)
Seat 2: Bob (500 in chips)
Hero: posts small blind 10
Bob: posts big blind 20
*** HOLE CARDS ***
Dealt to Hero [Ah Ad]
Dealt to Bob
Hero: raises 480 to 500 and is all-in
Bob: calls 480 and is all-in
Hero: shows [Ah Ad]
Bob: shows [Kh Kd]
*** FLOP *** [2c 7d Ts]
*** TURN *** [2c 7d Ts] [Jh]
*** RIVER *** [2c 7d Ts Jh] [3s]
*** SHOWDOWN ***
Hero collected 1,000 from pot
*** SUMMARY ***
Total pot 1,000 | Rake 0 | Jackpot 0 | Bingo 0
Board [2c 7d Ts Jh 3s]
Seat 1: Hero (small blind) showed [Ah Ad] and won (1,000) with a pair of Aces
Seat 2: Bob (big blind) showed [Kh Kd] and lost with a pair of Kings

)";

class PgGGPokerStore : public ImportWriterFixture
{
protected:
    // The files are written once and imported twice, so they have to live as long as the test
    // itself. As a member, the folder outlasts both rounds of imports.
    TestSupport::TempDir m_folder;
};
}

TEST_F(PgGGPokerStore, HandAndSummaryAreStoredOnceAndASecondImportAddsNothing)
{
    // The checked-in fixture is only read. The import works on a copy in the temporary folder, so
    // nothing is written into the source tree.
    const std::string fixture =
        TestSupport::readFile(wxString(VN_SOURCE_DIR "/Tests/Sites/Fixtures/GGPoker/GG20230501-Tournament-20003-Points.txt"));
    // The client's own name for a summary file.
    const wxString path = m_folder.file("GG20230501 - Tournament #20003 - Chip Race.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, fixture));

    const wxString handPath = m_folder.file("GG20230501-1205 - Chip Race.txt");
    ASSERT_TRUE(TestSupport::writeFile(handPath, kHand));
    // The hand goes in first, so the tournament already has its row in tourney_hand_summary when
    // the summary with the places arrives.
    const Tally hands = importFile(GGPokerInterface::SITE_ID, handPath);
    EXPECT_EQ(hands.stored, 1);
    EXPECT_EQ(hands.errors, 0) << (hands.errorTexts.empty() ? "" : hands.errorTexts[0]);
    // A message is evaluated only when its check fails, so front() runs only on a list that holds
    // something. The error count has no such tie to its texts, hence the empty() test on the line
    // above.
    EXPECT_TRUE(hands.moneyFaults.empty()) << hands.moneyFaults.front();
    EXPECT_EQ(count("tourney_hand_summary"), 1);

    const Tally first = importFile(GGPokerInterface::SITE_ID, path);
    EXPECT_EQ(first.openError, "");
    EXPECT_EQ(first.summaries, 1);
    EXPECT_EQ(first.errors, 0) << (first.errorTexts.empty() ? "" : first.errorTexts[0]);
    EXPECT_EQ(rows("SELECT tourney_no FROM tourney_summary"), "20003");
    // The helper joins columns with a comma and rows with a bar. Sorting by place fixes the row
    // order, so the text compare cannot depend on the order of storage.
    EXPECT_EQ(rows("SELECT p.player_name, r.val_finish FROM tourney_results r JOIN player p ON p.id_player = "
                   "r.id_player ORDER BY r.val_finish"),
              "Hero,1|Bob,2");
    // DISTINCT folds both players into one row, so a player stored under another site would show
    // up as a second value here.
    EXPECT_EQ(rows("SELECT DISTINCT p.id_site FROM tourney_results r JOIN player p ON p.id_player = r.id_player"),
              "3200");

    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    // The snapshot belongs exactly here, after both first imports and before either repeat. Taken
    // earlier, it would count the summary's own rows as changes.
    const auto dumped = dumpTables(scalarOf);
    const Tally handsAgain = importFile(GGPokerInterface::SITE_ID, handPath);
    EXPECT_EQ(handsAgain.stored, 0);
    EXPECT_EQ(handsAgain.duplicates, 1);
    const Tally again = importFile(GGPokerInterface::SITE_ID, path);
    EXPECT_EQ(again.summaries, 0);
    EXPECT_EQ(again.duplicates, 1);
    EXPECT_EQ(again.errors, 0) << (again.errorTexts.empty() ? "" : again.errorTexts[0]);
    // The tallies above count hands and summaries only. Comparing the dumps also catches a row
    // that a repeat import rewrote in place; an empty string means no table differs.
    EXPECT_EQ(changedTables(dumped, dumpTables(scalarOf)), "");
}
