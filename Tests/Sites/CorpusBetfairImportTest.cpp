// The Betfair corpus through the site the program registers: hands counted by their
// "***** Betfair Poker Hand History" lines, stored with their money balanced.
#include <gtest/gtest.h>

#include "Sites/Betfair/BetfairHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusBetfair, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Betfair",
                                                    BetfairHandHistory::SITE_ID,
                                                    {"fpdb/cash/Betfair/Flop"},
                                                    {"***** Betfair Poker Hand History", "***** betfair poker hand history"},
                                                    {},
                                                    {}}),
                         SiteCorpus::testName);

#include "Database/Lookups/CurrencyManager.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

// The pot-limit Omaha split pot: the second big blind is dead, "goes all-in" marks the
// raise after it, and the hand reaches its end with both winners.
TEST(CorpusBetfairHand, DeadSecondBigBlindAndAllInRaise)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    CurrencyManager::m_inst.init();
    SiteInterface* site = SiteTestKit::registeredSite(BetfairHandHistory::SITE_ID);
    ASSERT_TRUE(site);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    ParseEventRecorder recorder(*parser);
    wxString error;
    ASSERT_TRUE(SiteTestKit::feedThroughSite(
        *site, *parser,
        TestSupport::corpusDir() + "/fpdb/cash/Betfair/Flop/PLO-6max-USD-0.05-0.10-200909.All.in.river.splitpot.txt",
        error))
        << error;
    const wxString all = recorder.text();
    EXPECT_EQ(recorder.eventsNamed("onBlindPostBig").size(), 1u) << all.utf8_string();
    const std::vector<wxString> dead = recorder.eventsNamed("onBlindPostDead");
    ASSERT_EQ(dead.size(), 1u) << all.utf8_string();
    EXPECT_EQ(dead[0].utf8_string(), "onBlindPostDead('Hero', 0.1)");
    const std::vector<wxString> info = recorder.eventsNamed("onHandInfo");
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info[0].Find("'Omaha Hi', 'Cash', 'Death 1', '$0.10 PL Hi (6 max)'"), wxNOT_FOUND) << info[0].utf8_string();
    bool allInRaise = false;
    for (const wxString& action : recorder.eventsNamed("onPreflopAction"))
        if (action.StartsWith("onPreflopAction('Hero', raise, 1, true"))
            allInRaise = true;
    EXPECT_TRUE(allInRaise) << all.utf8_string();
    EXPECT_EQ(recorder.eventsNamed("onWinner").size(), 2u);
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);
    EXPECT_TRUE(recorder.eventsNamed("onError").empty()) << all.utf8_string();
}
