// Every site's corpus imported into one fresh database through the sites the program
// registers: each file accounts for every hand its headers count, the money of each hand
// adds up, a second import stores nothing and a third changes no row of any table. Each
// site is one instantiation below.
#include <gtest/gtest.h>

#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteCorpusImport.h"

TEST_P(CorpusSiteImport, EveryHandIsAccountedForAndImportsAgainChangeNothing)
{
    using namespace SiteImportRun;
    const std::vector<std::string> files = SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), GetParam());
    ASSERT_FALSE(files.empty()) << "no corpus files for " << GetParam().name;

    const Tally total = importAll(files, true);
    std::printf("total: %d hands read, %d stored, %d duplicates, %d refused, %d not imported, %d errors, "
                "%d summaries, %d judged\n",
                total.completed, total.stored, total.duplicates, total.refused, total.notImported, total.errors,
                total.summaries, total.judged);
    EXPECT_GT(total.stored, 0);
    EXPECT_EQ(storedHands(), total.stored);
    EXPECT_GE(total.judged, total.stored);

    // Again: every hand stored is a duplicate now.
    const int stored = storedHands();
    const Tally again = importAll(files, false);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(storedHands(), stored);

    // A third time: a summary may write its tournament again, but no row of any table is
    // added, removed or changed.
    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const auto before = dumpTables(scalarOf);
    const Tally third = importAll(files, false);
    EXPECT_EQ(third.stored, 0);
    EXPECT_EQ(changedTables(before, dumpTables(scalarOf)), "");
}

// PokerStars tournament hands (Full Tilt's among them, which the PokerStars parser reads):
// the five-card Omaha and Courchevel hands are turned down, every other hand is stored.
INSTANTIATE_TEST_SUITE_P(
    CorpusPokerStars, CorpusSiteImport,
    testing::Values(SiteCorpus{"PokerStars",
                               PokerStarsHandHistory::SITE_ID,
                               {"fpdb/tour/Stars/Flop"},
                               {"PokerStars Hand #", "PokerStars Game #", "Full Tilt Hand #"},
                               {{"PL-Courcheval-HL-", "Unrecognized game type: "},
                                {"MPLO-6max-MTT-", "5 Card Omaha hands are not supported.", false}},
                               {{"concatenated.partial", "two cut-off hands have the next hand's header glued on"}}}),
    SiteCorpus::testName);

// GGPoker cash and tournament hands: hold'em and Omaha stored, short-deck and five-card
// Omaha refused as games the site's parser does not know; the empty file reads nothing.
INSTANTIATE_TEST_SUITE_P(CorpusGGPoker, CorpusSiteImport,
                         testing::Values(SiteCorpus{"GGPoker",
                                                    GGPokerInterface::SITE_ID,
                                                    {"fpdb/cash/GGPoker/Flop", "fpdb/tour/GGPoker/Flop"},
                                                    {"Poker Hand #"},
                                                    {{"NL-ShortDeck-", "Unrecognized game type: "},
                                                     {"/PLO5-", "Unrecognized game type: "}},
                                                    {}}),
                         SiteCorpus::testName);
