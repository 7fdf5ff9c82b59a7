// RunItOnce and the converted sites imported into a fresh database through the sites the
// program registers: each fixture file's hands are stored with their money balanced, the
// tournament summary joins its tournament, and a second import of every file adds,
// removes or changes no row of any table. The BetOnline files of the corpus, written in
// the skins' own older layout, are not taken for Chico hands: each is reported by its file
// name and nothing is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dir.h>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/Converted/ChicoHandHistory.h"
#include "Sites/RunItOnce/RunItOnceHandHistory.h"
#include "Support/SiteImportRun.h"

namespace
{
using namespace SiteImportRun;

struct StoredFile
{
    int siteId;
    const char* fixture;
    const char* fileName;
    int hands;
    int summaries;
};

const StoredFile kFiles[] = {
    {3100, "RunItOnce/RIO-cash-NL10.txt", "RIO-cash-NL10.txt", 2, 0},
    {3100, "RunItOnce/RIO-tournament-5005.txt", "RIO-tournament-5005.txt", 1, 0},
    {3100, "RunItOnce/RIO-summary-5005.txt", "RIO-summary-5005.txt", 0, 1},
    {5400, "Converted/Adda52-cash.txt", "Adda52-cash.txt", 1, 0},
    {3400, "Converted/Chico-ChicoSkin-cash.txt", "Chico-ChicoSkin-cash.txt", 1, 0},
    {3400, "Converted/Chico-BetOnlineSkin-cash.txt", "Chico-BetOnlineSkin-cash.txt", 1, 0},
    {5100, "Converted/Spartan-run-twice.txt", "Spartan-run-twice.txt", 1, 0},
    {6100, "Converted/PokerBaazi-tournament.txt", "PokerBaazi-tournament.txt", 1, 0},
    {7600, "Converted/Vbet-cash.txt", "Vbet-cash.txt", 1, 0},
};

std::string firstOf(const std::vector<std::string>& texts)
{
    return texts.empty() ? std::string() : texts.front();
}

class PgRunItOnceStore : public ImportWriterFixture
{
protected:
    TestSupport::TempDir m_folder;
};

class CorpusChicoBetOnline : public ImportWriterFixture
{
};
}

TEST_F(PgRunItOnceStore, EverySiteFileIsStoredOnceAndASecondImportChangesNothing)
{
    CurrencyManager::m_inst.init();
    std::vector<wxString> paths;
    int hands = 0;
    for (const StoredFile& file : kFiles)
    {
        SCOPED_TRACE(file.fixture);
        const wxString path = m_folder.file(file.fileName);
        ASSERT_TRUE(TestSupport::writeFile(
            path, TestSupport::readFile(wxString(VN_SOURCE_DIR "/Tests/Sites/Fixtures/") + file.fixture)));
        paths.push_back(path);
        const Tally tally = importFile(file.siteId, path);
        EXPECT_EQ(tally.openError, "");
        EXPECT_EQ(tally.stored, file.hands);
        EXPECT_EQ(tally.summaries, file.summaries);
        EXPECT_EQ(tally.errors, 0) << firstOf(tally.errorTexts);
        EXPECT_EQ(tally.refused, 0) << firstOf(tally.refusals);
        EXPECT_TRUE(tally.moneyFaults.empty()) << firstOf(tally.moneyFaults);
        EXPECT_EQ(tally.judged, file.hands);
        hands += file.hands;
    }
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), hands);
    EXPECT_EQ(rows("SELECT DISTINCT id_site FROM player WHERE id_site <> 0 ORDER BY id_site"), "3100|3400|5100|5400|6100|7600");
    EXPECT_EQ(rows("SELECT tourney_no FROM tourney_summary ORDER BY tourney_no"), "5005|777");
    // The summary's places join the tournament for the players of its stored hand.
    EXPECT_EQ(rows("SELECT p.player_name, r.val_finish FROM tourney_results r JOIN player p ON p.id_player = "
                   "r.id_player JOIN tourney_summary s ON s.id_tourney = r.id_tourney WHERE s.tourney_no = '5005' "
                   "ORDER BY r.val_finish, p.player_name"),
              "Cid,1|Ann,2|Bob,3");

    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const auto dumped = dumpTables(scalarOf);
    for (size_t i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE(kFiles[i].fixture);
        const Tally again = importFile(kFiles[i].siteId, paths[i]);
        EXPECT_EQ(again.stored, 0);
        EXPECT_EQ(again.duplicates, kFiles[i].hands + kFiles[i].summaries);
        EXPECT_EQ(again.errors, 0) << firstOf(again.errorTexts);
    }
    EXPECT_EQ(changedTables(dumped, dumpTables(scalarOf)), "");
}

TEST_F(CorpusChicoBetOnline, OlderSkinLayoutIsReportedByFileAndNotStored)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    CurrencyManager::m_inst.init();
    ChicoHandHistory chico;
    int files = 0;
    for (const char* folder : {"/fpdb/cash/BetOnline/Flop", "/fpdb/tour/BetOnline/Flop"})
    {
        wxArrayString found;
        wxDir::GetAllFiles(TestSupport::corpusDir() + folder, &found, "*.txt", wxDIR_FILES);
        for (const wxString& path : found)
        {
            SCOPED_TRACE(path.utf8_string());
            ++files;
            const std::string text = TestSupport::readFile(path);
            // The skins' own "... Game #" headers, not the converter's "BetOnline Hand #": the
            // Chico parser does not claim them.
            ASSERT_NE(text.find(" Game #"), std::string::npos);
            EXPECT_FALSE(chico.supportsHistory(path, wxString::FromUTF8(text)));
            const Tally tally = importFile(ChicoHandHistory::SITE_ID, path);
            EXPECT_EQ(tally.stored, 0);
            EXPECT_EQ(tally.errors, 0) << firstOf(tally.errorTexts);
            ASSERT_FALSE(tally.refusals.empty() && tally.warnings.empty()) << "the file is not reported";
            const std::string report = firstOf(tally.refusals.empty() ? tally.warnings : tally.refusals);
            EXPECT_EQ(report.rfind(path.utf8_string() + ": ", 0), 0u) << report;
        }
    }
    EXPECT_GE(files, 2);
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), 0);
}
