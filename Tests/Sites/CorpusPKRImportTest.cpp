// The PKR corpus through the site the program registers: the partial hand, posts of both
// blinds, hi/lo ties, side pots, the disconnected winner, play-money tables, bounties,
// all-in antes and antes-only tournaments, and the tournament whose last hand ends twice.
#include <gtest/gtest.h>

#include "Sites/PKR/PKRHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
const std::vector<std::string> kPKRFolders = {"fpdb/cash/PKR/Flop", "fpdb/tour/PKR/Flop"};
}

INSTANTIATE_TEST_SUITE_P(CorpusPKR, CorpusSiteImport,
                         testing::Values(SiteCorpus{"PKR",
                                                    PKRHandHistory::SITE_ID,
                                                    kPKRFolders,
                                                    {"Starting Hand #", "STARTING HAND #", "starting hand #"},
                                                    {},
                                                    {}}),
                         SiteCorpus::testName);

// Every file's hands counted by lines holding the header in any letter case.
TEST(CorpusPKRCount, HeaderLinesInAnyCase)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    SiteCorpus site;
    site.folders = kPKRFolders;
    int total = 0;
    for (const std::string& file : SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), site))
    {
        const wxString text = SiteCorpusImport::decodeFile(
            TestSupport::readFile(TestSupport::corpusDir() + "/" + wxString::FromUTF8(file)));
        int hands = 0;
        for (const wxString& line : wxSplit(text, '\n', '\0'))
            if (line.Lower().Contains("starting hand #"))
                ++hands;
        EXPECT_GE(hands, 1) << file;
        total += hands;
    }
    EXPECT_EQ(total, 35);
}
