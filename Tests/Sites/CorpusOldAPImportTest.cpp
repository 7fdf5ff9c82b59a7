// The old Absolute Poker files of the corpus through the site the program registers: the
// stud file (" Pocket " lines, no "*** POCKET CARDS ***") is claimed and refused as a game
// the parser does not read; the later client's files stay with the parser that reads them.
#include <gtest/gtest.h>

#include "Sites/Closed/OldAPHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
class CorpusOldAPImport : public ImportWriterFixture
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
}

// The one hand of the stud file is refused by name as a game the parser does not read;
// nothing is stored.
TEST_F(CorpusOldAPImport, TheStudFileIsClaimedAndRefusedByName)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::string file = "fpdb/cash/Absolute/Stud/7-StudHL-USD-0.02-0.04-200903.River.with.mucked.txt";
    const wxString path = TestSupport::corpusDir() + "/" + wxString::FromUTF8(file);
    const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
    ASSERT_EQ(SiteCorpusImport::countHands(text, {"Stage #"}), 1);
    const SiteImportRun::Tally tally = SiteImportRun::importFile(OldAPHandHistory::SITE_ID, path);
    EXPECT_EQ(tally.stored, 0);
    EXPECT_EQ(tally.errors, 0);
    ASSERT_EQ(tally.refused, 1);
    const std::string named = SiteCorpusImport::nameHand(tally.refusals[0], path.utf8_string(), text, {"Stage #"});
    EXPECT_EQ(named.rfind(path.utf8_string() + ": #1300000000", 0), 0u) << named;
    EXPECT_NE(named.find(": Unrecognized game type: "), std::string::npos) << named;
    EXPECT_EQ(count("cash_hand_summary"), 0);
}

TEST(CorpusOldAPClaim, OnlyTheOldClientsFilesAreClaimed)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    SiteInterface* site = SiteTestKit::registeredSite(OldAPHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr);
    SiteCorpus corpus;
    corpus.folders = {"fpdb/cash/Absolute"};
    int claimed = 0;
    int files = 0;
    for (const std::string& file : SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), corpus))
    {
        const wxString path = TestSupport::corpusDir() + "/" + wxString::FromUTF8(file);
        const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
        const bool claims = site->getHandHistory()->supportsHistory(path, text.Left(4096));
        ++files;
        if (claims)
        {
            ++claimed;
            EXPECT_NE(file.find("/Stud/"), std::string::npos) << file;
        }
    }
    EXPECT_GE(files, 10);
    EXPECT_EQ(claimed, 1);
}
