// Every PokerStars hand file of the corpus imported into one fresh database as an import
// reads it: each hand the builder completes comes back stored, as a duplicate or as a
// reported error, and importing the files again stores nothing new.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteImportRun.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteImportRun;

Tally importFile(const wxString& path)
{
    return SiteImportRun::importFile(PokerStarsHandHistory::SITE_ID, path);
}

// The hand files, then the summary files.
std::vector<std::string> handFiles(const wxString& folder)
{
    std::vector<std::string> files;
    std::vector<std::string> summaries;
    std::ifstream in((folder + "/fpdb-stars-counts.tsv").utf8_string());
    std::string line;
    bool header = true;
    while (std::getline(in, line))
    {
        if (header)
        {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string path;
        // Tournament-summary files come after the hands, as a user imports them.
        if (std::getline(fields, path, '\t'))
            (path.find("summaries/") == std::string::npos ? files : summaries).push_back(path);
    }
    files.insert(files.end(), summaries.begin(), summaries.end());
    return files;
}

class CorpusPgImport : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The signs as the program's start-up fills them.
        CurrencyManager::m_inst.init();
    }
};

TEST_F(CorpusPgImport, EveryHandIsStoredDuplicateOrReportedAndASecondImportAddsNothing)
{
    const wxString folder = TestSupport::corpusDir();
    const std::vector<std::string> files = handFiles(folder);
    ASSERT_FALSE(files.empty()) << "no fpdb-stars-counts.tsv in " << folder;

    Tally total;
    std::printf("%-80s %5s %6s %5s %5s %5s\n", "file", "read", "stored", "dup", "error", "skip");
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const Tally t = importFile(folder + "/" + wxString::FromUTF8(file));
        std::printf("%-80s %5d %6d %5d %5d %5d\n", file.substr(0, 80).c_str(), t.completed, t.stored, t.duplicates,
                    t.errors, t.notImported);
        for (const std::string& text : t.errorTexts)
            std::printf("      %s\n", text.substr(0, 200).c_str());
        EXPECT_EQ(t.stored + t.duplicates + t.errors, t.completed - t.notImported);
        total.completed += t.completed;
        total.notImported += t.notImported;
        total.stored += t.stored;
        total.duplicates += t.duplicates;
        total.errors += t.errors;
        total.summaries += t.summaries;
    }
    std::printf("total: %d hands read, %d stored, %d duplicates, %d errors, %d not imported\n", total.completed,
                total.stored, total.duplicates, total.errors, total.notImported);
    EXPECT_GT(total.stored, 0);
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), total.stored);

    // Everything again: every hand that was stored is a duplicate now. A summary may still
    // add the result of a player whom a later file made known, so the files are imported
    // a third time: then every hand and summary is a duplicate and no row of any table is
    // added, removed or changed.
    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const int storedHands = count("cash_hand_summary") + count("tourney_hand_summary");
    int again = 0;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        again += importFile(folder + "/" + wxString::FromUTF8(file)).stored;
    }
    EXPECT_EQ(again, 0);
    EXPECT_EQ(count("cash_hand_summary") + count("tourney_hand_summary"), storedHands);

    const auto before = dumpTables(scalarOf);
    Tally third;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const Tally t = importFile(folder + "/" + wxString::FromUTF8(file));
        third.stored += t.stored;
        third.summaries += t.summaries;
        third.duplicates += t.duplicates;
    }
    // Files that tell different things about one tournament (a summary taken while it ran
    // and its final one; hands and a summary with other start times) each write their own
    // version again, and the last one read wins as it did before: those summaries are
    // written, never counted twice, and leave every table as it was.
    EXPECT_EQ(third.stored, 0);
    EXPECT_EQ(third.summaries + third.duplicates, total.stored + total.summaries);
    std::printf("third pass: %d summaries written again, %d duplicates\n", third.summaries, third.duplicates);
    EXPECT_EQ(changedTables(before, dumpTables(scalarOf)), "");
}
}
