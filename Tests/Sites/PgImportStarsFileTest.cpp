// A PokerStars file of our own imported end to end into a fresh database: the text feeder
// reads it, the PokerStars parser and the builder make hand records, the writer stores
// them; the stored rows read back, and importing the same file again stores nothing new.
#include <gtest/gtest.h>

#include <string>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportRowsStarsSupport.h"
#include "Sites/ImportStarsRunSupport.h"

namespace
{
using namespace ImportStarsRun;

// The summary of the file's tournament, as the client writes it.
const char* const kSummary = R"(PokerStars Tournament #3500000001, No Limit Hold'em
Buy-In: $10.00/$1.00 USD
3 players
Total Prize Pool: $30.00 USD
Tournament started 2024/03/05 18:50:00 ET
Tournament finished 2024/03/05 19:30:00 ET
  1: Ann (Germany), $30.00 (100%)
  2: Cy (France),
  3: Bob (Spain),

You finished in 1st place.
)";

class PgImportStarsFile : public ImportWriterFixture
{
protected:
    // Cash and tournament, Hold'em and Omaha, showdowns and split pots.
    static std::string fileText()
    {
        std::string text;
        for (const char* hand : {ImportRowsTest::kCashSteal, ImportRowsTest::kSqueeze, ImportRowsTest::kFloat,
                                 ImportRowsTest::kDonk, ImportRowsTest::kOmaha, ImportRowsTest::kTourney,
                                 ImportRowsTest::kAllin, ImportRowsTest::kSplit, ImportRowsTest::kHiLo})
        {
            text += hand;
            text += "\n\n\n";
        }
        return text;
    }

    std::string tableCounts()
    {
        std::string out;
        for (const char* table : {"cash_hand_summary", "cash_hand_player_statistics", "cash_hand_player_combinations",
                                  "cash_hand_histories", "tourney_hand_summary", "tourney_hand_player_statistics",
                                  "tourney_hand_histories", "player", "cash_limit", "tourney_summary"})
            out += std::string(table) + "=" + std::to_string(count(table)) + " ";
        return out;
    }

    TestSupport::TempDir m_folder;
};

TEST_F(PgImportStarsFile, WholeFileIsStoredAndReadsBackAndASecondImportAddsNothing)
{
    const wxString path = m_folder.file("HH20240305 Alcor IV - $0.50-$1 - USD No Limit Hold'em.txt");
    ASSERT_TRUE(TestSupport::writeFile(path, fileText()));

    const Tally first = importFile(path);
    EXPECT_EQ(first.refused, 0);
    EXPECT_EQ(first.completed, 9);
    EXPECT_EQ(first.stored, 9);
    EXPECT_EQ(first.duplicates, 0);
    EXPECT_EQ(first.errors, 0) << (first.errorTexts.empty() ? "" : first.errorTexts[0]);

    EXPECT_EQ(count("cash_hand_summary"), 8);
    EXPECT_EQ(count("tourney_hand_summary"), 1);
    EXPECT_EQ(count("cash_hand_histories"), 8);
    EXPECT_EQ(count("tourney_hand_histories"), 1);
    // One statistics row per player of each hand, all of them pointing at stored hands.
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_player_statistics s LEFT JOIN cash_hand_summary h "
                     "ON h.id_hand = s.id_hand WHERE h.id_hand IS NULL"),
              "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_hand_summary h WHERE cnt_players <> (SELECT count(*) FROM "
                     "cash_hand_player_statistics s WHERE s.id_hand = h.id_hand)"),
              "0");
    EXPECT_EQ(rows("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no"),
              "240000000001|240000000002|240000000003|240000000004|240000000005|240000000007|240000000008|"
              "240000000009");
    EXPECT_EQ(rows("SELECT h.hand_no, h.amt_pot, h.amt_rake, t.table_name FROM cash_hand_summary h JOIN "
                   "cash_table t ON t.id_table = h.id_table WHERE h.hand_no = '240000000001'"),
              "240000000001,30.50,1.00,Alcor IV");
    // The tournament hand belongs to its tournament.
    EXPECT_EQ(rows("SELECT t.tourney_no FROM tourney_hand_summary h JOIN tourney_summary t ON t.id_tourney = "
                   "h.id_tourney"),
              "3500000001");
    // The hero's result as the hand ended, and the hand's own text kept with it.
    EXPECT_EQ(rows("SELECT s.amt_won FROM cash_hand_player_statistics s JOIN player p ON p.id_player = "
                   "s.id_player JOIN cash_hand_summary h ON h.id_hand = s.id_hand WHERE h.hand_no = "
                   "'240000000001' AND p.player_name = 'Ann'"),
              "-15.00");
    const std::string history = scalar("SELECT x.history FROM cash_hand_histories x JOIN cash_hand_summary h ON "
                                       "h.id_hand = x.id_hand WHERE h.hand_no = '240000000001'");
    EXPECT_NE(history.find("Cy: raises $16 to $24"), std::string::npos) << history;
    EXPECT_NE(history.find('\n'), std::string::npos) << "the lines keep their ends";

    // The tournament's summary after its hands: the places join the tournament.
    const wxString summaryPath = m_folder.file("TS20240305 T3500000001 No Limit Hold'em $10 + $1.txt");
    ASSERT_TRUE(TestSupport::writeFile(summaryPath, kSummary));
    const Tally summary = importFile(summaryPath);
    EXPECT_EQ(summary.summaries, 1);
    EXPECT_EQ(summary.errors, 0) << (summary.errorTexts.empty() ? "" : summary.errorTexts[0]);
    EXPECT_EQ(rows("SELECT p.player_name, r.val_finish FROM tourney_results r JOIN player p ON p.id_player = "
                   "r.id_player ORDER BY r.val_finish"),
              "Ann,1|Cy,2|Bob,3");

    // Both files again: every hand and the summary are duplicates, and no row of any table
    // is added, removed or changed.
    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const std::string before = tableCounts();
    const auto dumped = dumpTables(scalarOf);
    const Tally second = importFile(path);
    EXPECT_EQ(second.completed, 9);
    EXPECT_EQ(second.stored, 0);
    EXPECT_EQ(second.duplicates, 9);
    EXPECT_EQ(second.errors, 0) << (second.errorTexts.empty() ? "" : second.errorTexts[0]);
    const Tally summaryAgain = importFile(summaryPath);
    EXPECT_EQ(summaryAgain.summaries, 0);
    EXPECT_EQ(summaryAgain.duplicates, 1);
    EXPECT_EQ(summaryAgain.errors, 0) << (summaryAgain.errorTexts.empty() ? "" : summaryAgain.errorTexts[0]);
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(changedTables(dumped, dumpTables(scalarOf)), "");
}
}
