// The MicroGaming corpus through the site the program registers: every file of the cash
// folder, hands counted by their "<Game " elements. The files that begin with the
// "----PRIMA.DAT----" line are the client's game records, converted to the site's text by
// its feeder; the two that begin straight with a "<Game " element are no MicroGaming files
// (the import turns them down as an unrecognised format, which the second test shows).
#include <gtest/gtest.h>

#include <wx/ffile.h>

#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusMicroGaming, CorpusSiteImport,
                         testing::Values(SiteCorpus{"MicroGaming",
                                                    MicroGamingHandHistory::SITE_ID,
                                                    {"fpdb/cash/Microgaming/Flop"},
                                                    {"<Game "},
                                                    {},
                                                    {{"Walk.in.second.bb", "not a MicroGaming file: no marker line"},
                                                     {"201208.new.format", "not a MicroGaming file: no marker line"}}}),
                         SiteCorpus::testName);

TEST(CorpusMicroGamingRecognition, OnlyMarkedGameRecordFilesAreTaken)
{
    const wxString corpus = TestSupport::corpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    SiteInterface* site = SiteTestKit::registeredSite(MicroGamingHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr);
    SiteCorpus files{"MicroGaming", MicroGamingHandHistory::SITE_ID, {"fpdb/cash/Microgaming/Flop"}, {}, {}, {}};
    int taken = 0;
    for (const std::string& file : SiteCorpusImport::corpusFiles(corpus, files))
    {
        wxString text;
        wxFFile in(corpus + "/" + wxString::FromUTF8(file), "rb");
        ASSERT_TRUE(in.IsOpened()) << file;
        ASSERT_TRUE(in.ReadAll(&text, wxConvISO8859_1)) << file;
        const bool marked = text.StartsWith("----PRIMA.DAT----");
        SmartPointer<HandHistory> parser = site->getHandHistory();
        EXPECT_EQ(parser->supportsHistory(wxString::FromUTF8(file), text), marked) << file;
        taken += marked ? 1 : 0;
    }
    EXPECT_EQ(taken, 7);
}
