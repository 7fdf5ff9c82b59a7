// The Winning Poker Network corpus through the site the program registers: the native
// client text (UTF-8 and UTF-16), the newer "Hand #" text and the back-office downloads of
// cash and tournament folders, hands counted by their first lines. Stud and six-plus
// hands are refused with the parser's message naming file and hand.
#include <gtest/gtest.h>

#include "Sites/Winning/YatahayHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusWinning, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Winning",
                                                    YatahayHandHistory::SITE_ID,
                                                    {"fpdb/cash/Winning", "fpdb/tour/Winning"},
                                                    {"Game started at:", "Hand #", "Game Hand #"},
                                                    {{"7-Stud-", "Unsupported game type"},
                                                     {"7Stud-", "Unrecognized game type: "},
                                                     {"6+Holdem-", "Unsupported game type"},
                                                     // Its betting names other players than its summary.
                                                     {"no.flop.", "Uncalled bet is greater than total bet"}},
                                                    {}}),
                         SiteCorpus::testName);

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Winning/TruePokerOptions.h"
#include "Support/SiteImportRun.h"

// A saved back-office tournament list is the network's (its calendar control marks it): it
// holds no hand, and its five tournament rows (the totals row is no tournament) become five
// summaries of the hero of the site settings.
class CorpusWinningPages : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        CurrencyManager::m_inst.init();
    }
};

TEST_F(CorpusWinningPages, TheTournamentListGivesItsSummariesAndNoHands)
{
    const wxString path = TestSupport::corpusDir() + "/fpdb/summaries/Winning/PlayerTransactionHistory.html";
    SiteInterface* site = SiteTestKit::registeredSite(YatahayHandHistory::SITE_ID);
    ASSERT_TRUE(site);
    const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
    EXPECT_TRUE(site->getHandHistory()->supportsHistory("PlayerTransactionHistory.html", text.Mid(0, 8192)));

    // Without a hero name the file is reported, and nothing is stored.
    TruePokerOptions::setHeroName(wxString());
    SiteImportRun::Tally tally = SiteImportRun::importFile(YatahayHandHistory::SITE_ID, path);
    EXPECT_EQ(tally.stored, 0);
    EXPECT_EQ(tally.summaries, 0);
    ASSERT_EQ(tally.warnings.size(), 1u);
    EXPECT_NE(tally.warnings[0].find("Html files require a valid hero name. Please check your site configuration."),
              std::string::npos);
    EXPECT_EQ(count("tourney_summary"), 0);

    // With the hero named the page is read.
    TruePokerOptions::setHeroName("Hero");
    tally = SiteImportRun::importFile(YatahayHandHistory::SITE_ID, path);
    EXPECT_EQ(tally.stored, 0);
    EXPECT_EQ(tally.summaries, 5);
    EXPECT_EQ(tally.errors, 0);
    for (const std::string& refusal : tally.refusals)
        ADD_FAILURE() << refusal;
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), 0);
    EXPECT_EQ(scalar("SELECT string_agg(tourney_no || ' ' || amt_buyin || '+' || amt_fee, ', ' ORDER BY tourney_no) "
                     "FROM tourney_summary"),
              "5731520 5.00+0.37, 5732408 2.20+0.16, 5732483 2.20+0.16, 5732551 2.40+0.10, 5777561 0.50+0.05");

    // A second import adds no row.
    SiteImportRun::importFile(YatahayHandHistory::SITE_ID, path);
    EXPECT_EQ(count("tourney_summary"), 5);
}
