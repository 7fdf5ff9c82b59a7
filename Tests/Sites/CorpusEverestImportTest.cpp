// The Everest corpus through the site the program registers: the session files of the
// cash and tournament folders (named ".txt"), hands counted by their "<HAND " elements.
#include <gtest/gtest.h>

#include "Sites/Everest/EverestHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusEverest, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Everest",
                                                    EverestHandHistory::SITE_ID,
                                                    {"fpdb/cash/Everest/Flop", "fpdb/tour/Everest"},
                                                    {"<HAND "},
                                                    {},
                                                    {}}),
                         SiteCorpus::testName);

#include "Database/Lookups/CurrencyManager.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

// The prize after the last hand of a tournament session reaches the hand's tournament.
TEST(CorpusEverestPlaces, ThePrizeAfterTheLastHandIsAPlace)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    CurrencyManager::m_inst.init();
    SiteInterface* site = SiteTestKit::registeredSite(EverestHandHistory::SITE_ID);
    ASSERT_TRUE(site);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    ParseEventRecorder recorder(*parser);
    wxString error;
    ASSERT_TRUE(SiteTestKit::feedThroughSite(
        *site, *parser, TestSupport::corpusDir() + "/fpdb/tour/Everest/NLHE-EUR-MTT-201207.space.delimiter.txt", error))
        << error;
    const std::vector<wxString> places = recorder.eventsNamed("onTnySumPlace");
    ASSERT_EQ(places.size(), 1u) << recorder.text().utf8_string();
    EXPECT_EQ(places[0].utf8_string(), "onTnySumPlace('NIKKKEI', 8, 90, false, 0, false)");
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 1u);
}
