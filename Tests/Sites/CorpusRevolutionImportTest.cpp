// The Revolution corpus through the site the program registers: every cash and tournament
// file, hands counted by their "Hand#" lines (some files begin with two byte-order marks,
// the second one written as text), the play-money file refused by name.
#include <gtest/gtest.h>

#include "Sites/Revolution/CakeHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusRevolution, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Revolution",
                                                    CakeHandHistory::SITE_ID,
                                                    {"fpdb/cash/Cake/Flop", "fpdb/tour/Cake/Flop"},
                                                    {"Hand#", "\xEF\xBB\xBFHand#", "\xC3\xAF\xC2\xBB\xC2\xBFHand#"},
                                                    {{"NLHE-play-", "{FILE}Play money hands are not supported."}},
                                                    {}}),
                         SiteCorpus::testName);

// The older layout of another network ("Hand #...", "Site: Seals With Clubs") is no
// Revolution file: no registered site claims it, so the import names it as unrecognised.
TEST(CorpusRevolutionOtherLayout, SealsWithClubsFilesAreClaimedByNoSite)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    ProgramSites::registerAll();
    SiteCorpus other{"SealsWithClubs", 0, {"fpdb/cash/SealsWithClubs/Flop"}, {"Hand #"}, {}, {}};
    const std::vector<std::string> files = SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), other);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        const wxString text =
            SiteCorpusImport::decodeFile(TestSupport::readFile(TestSupport::corpusDir() + "/" + wxString::FromUTF8(file)));
        for (int i = 0; i < SiteInterfaceManager::sm_inst.getInterfaceCount(true); ++i)
        {
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterface(i);
            SmartPointer<HandHistory> parser = site ? site->getHandHistory() : SmartPointer<HandHistory>();
            if (parser)
            {
                EXPECT_FALSE(parser->supportsHistory(wxString::FromUTF8(file), text))
                    << file << " claimed by " << site->getSiteName().utf8_string();
            }
        }
    }
}
