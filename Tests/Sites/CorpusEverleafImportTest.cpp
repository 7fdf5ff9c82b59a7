// The Everleaf corpus through the site the program registers: euro and dollar cash games,
// ten-seat tables played heads-up, all-in lines and the "TID_" tournament files numbered
// from their names are stored; stud is refused as a game the parser does not read. The
// files of other sites in the same folders (Partouche, Grand Poker) are not claimed.
#include <gtest/gtest.h>

#include "Sites/Closed/EverleafHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
const std::vector<std::string> kEverleafFolders = {"fpdb/cash/Everleaf/Flop", "fpdb/cash/Everleaf/Stud",
                                                   "fpdb/tour/Everleaf"};
}

INSTANTIATE_TEST_SUITE_P(CorpusEverleaf, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Everleaf",
                                                    EverleafHandHistory::SITE_ID,
                                                    kEverleafFolders,
                                                    {"Everleaf Gaming Game #"},
                                                    {{"/Stud/", "Unrecognized game type: "}},
                                                    {}}),
                         SiteCorpus::testName);

// The registered site claims a file by its sample text: the Everleaf files, never the
// files of the other sites kept beside them, which are named here.
TEST(CorpusEverleafClaim, FilesOfOtherSitesAreNotClaimed)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    SiteInterface* site = SiteTestKit::registeredSite(EverleafHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr);
    SiteCorpus corpus;
    corpus.folders = kEverleafFolders;
    std::vector<std::string> unclaimed;
    int claimed = 0;
    for (const std::string& file : SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), corpus))
    {
        const wxString path = TestSupport::corpusDir() + "/" + wxString::FromUTF8(file);
        const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
        SmartPointer<HandHistory> parser = site->getHandHistory();
        if (parser->supportsHistory(path, text.Left(4096)))
            ++claimed;
        else
        {
            unclaimed.push_back(file);
            std::printf("not claimed: %s\n", file.c_str());
        }
    }
    EXPECT_EQ(claimed, 13);
    ASSERT_EQ(unclaimed.size(), 2u);
    EXPECT_NE(unclaimed[0].find("partouche"), std::string::npos);
    EXPECT_NE(unclaimed[1].find("Grand.Tour"), std::string::npos);
}
