// The app-club files of the corpus (kept among the PokerStars files of the fpdb folders)
// through the sites the program registers: claimed by their club, read by the text feeder
// and the club parser into the test database, money balanced, a second import adding no
// row; the five-card Omaha hand refused naming its file and hand.
#include <gtest/gtest.h>

#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/AppClubs/AppClubSkins.h"
#include "Sites/ProgramSites.h"
#include "Support/SiteCorpusImport.h"
#include "Support/TestSupport.h"

INSTANTIATE_TEST_SUITE_P(
    CorpusAppClubs, CorpusSiteImport,
    testing::Values(SiteCorpus{"PokerMaster",
                               PokerMasterInterface::SITE_ID,
                               {"fpdb/cash/Stars/Flop"},
                               {"PokerMaster Hand #"},
                               {{"5-Card-PLO", "Too many hole cards (5) "}},
                               {},
                               0.01,
                               ".PokerMaster*.txt"},
                    SiteCorpus{"PokerBros",
                               PokerBrosInterface::SITE_ID,
                               {"fpdb/cash/Stars/Flop"},
                               {"PokerBros Hand #"},
                               {},
                               {},
                               0.01,
                               ".PokerBros.txt"}),
    SiteCorpus::testName);

// The first registered site whose new parser takes the file is the club, as import from
// disk asks them in turn.
TEST(CorpusAppClubClaims, TheClubsNotPokerStarsClaimTheirFiles)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    ProgramSites::registerAll();
    const struct
    {
        const char* file;
        int siteId;
    } files[] = {
        {"fpdb/cash/Stars/Flop/5-Card-PLO-6max-USD-15-30-201905.PokerMaster.txt", PokerMasterInterface::SITE_ID},
        {"fpdb/cash/Stars/Flop/NLHE-9-max-USD-2.00-4.00-201901.PokerMaster.w.Straddle.txt",
         PokerMasterInterface::SITE_ID},
        {"fpdb/cash/Stars/Flop/NLHE-6max-USD-0.50-1.00-202103.PokerBros.txt", PokerBrosInterface::SITE_ID},
    };
    for (const auto& f : files)
    {
        const wxString path = TestSupport::corpusDir() + "/" + f.file;
        const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
        ASSERT_FALSE(text.empty()) << f.file;
        int claimed = 0;
        for (int i = 0; i < SiteInterfaceManager::sm_inst.getInterfaceCount(true) && claimed == 0; ++i)
        {
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
            SmartPointer<HandHistory> parser = site ? site->getHandHistory() : SmartPointer<HandHistory>();
            if (parser && parser->supportsHistory(path, text))
                claimed = site->getSiteID();
        }
        EXPECT_EQ(claimed, f.siteId) << f.file;
    }
}
