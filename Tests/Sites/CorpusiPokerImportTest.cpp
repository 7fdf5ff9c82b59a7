// The iPoker corpus through the site the program registers: every XML session file (as
// ".xml", ".txt" with and without the XML declaration, UTF-8 and undeclared 8-bit), its
// games counted by a plain search for "<game gamecode=", each stored, refused with a
// message naming file and hand, or a duplicate; money balanced; a second import adds no
// row; the tournament files give their summaries.
#include <gtest/gtest.h>

#include <cstdio>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerInterface.h"
#include "Support/SiteCorpusImport.h"
#include "Support/SiteImportRun.h"
#include "Support/TestSupport.h"

namespace
{
const std::vector<std::string> kFolders = {"fpdb/cash/iPoker/Flop", "fpdb/cash/iPoker/Stud", "fpdb/tour/iPoker/Flop"};

// Games the site refuses, by a part of the path, with how the refusal begins.
struct Refusal
{
    std::string pathPart;
    std::string message;
};
const std::vector<Refusal> kRefused = {{"/Stud/", "Unknown gametype. Please Contact Support. ("},
                                       {"5CPLO-", "Unknown gametype. Please Contact Support. ("},
                                       {"6+Holdem-", "Unsupported game type: 6+ Hold'em."},
                                       // Files cut off inside their only game.
                                       {"LHE-USD-10-20-201204.new.date", "No iPoker hand was found in the file."},
                                       {"player.antes.then.sits.out", "No iPoker hand was found in the file."},
                                       {"MTT-30-201302.slight.format", "No iPoker hand was found in the file."}};

int countGames(const std::string& bytes)
{
    int n = 0;
    for (size_t at = bytes.find("<game gamecode="); at != std::string::npos;
         at = bytes.find("<game gamecode=", at + 1))
        ++n;
    return n;
}

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const char* ext : {".xml", ".txt"})
    {
        SiteCorpus site;
        site.folders = kFolders;
        site.extension = ext;
        for (const std::string& f : SiteCorpusImport::corpusFiles(TestSupport::corpusDir(), site))
            files.push_back(f);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusiPoker : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CurrencyManager::m_inst.init();
    }

    int storedHands() { return count("cash_hand_summary") + count("tourney_hand_summary"); }

    SiteImportRun::Tally importAll(const std::vector<std::string>& files, bool check)
    {
        using namespace SiteImportRun;
        Tally total;
        for (const std::string& file : files)
        {
            SCOPED_TRACE(file);
            const wxString path = TestSupport::corpusDir() + "/" + wxString::FromUTF8(file);
            const Tally t = importFile(iPokerInterface::SITE_ID, path, 0.01);
            total.stored += t.stored;
            total.duplicates += t.duplicates;
            total.refused += t.refused;
            total.summaries += t.summaries;
            total.judged += t.judged;
            total.errors += t.errors;
            if (!check)
                continue;
            const int games = countGames(TestSupport::readFile(path));
            std::printf("%-72s %5d %6d %5d %6d %5d %4d\n", file.substr(0, 72).c_str(), games, t.stored,
                        t.duplicates, t.refused, t.errors, t.summaries);
            for (const std::string& r : t.refusals)
                std::printf("      refused %s\n", r.substr(0, 240).c_str());
            for (const std::string& r : t.errorTexts)
                std::printf("      error %s\n", r.substr(0, 240).c_str());
            for (const std::string& r : t.moneyFaults)
                std::printf("      money %s\n", r.substr(0, 240).c_str());
            EXPECT_EQ(t.stored + t.duplicates + t.refused + t.notImported, games);
            EXPECT_EQ(t.errors, 0);
            EXPECT_TRUE(t.moneyFaults.empty());
            const Refusal* rule = nullptr;
            for (const Refusal& r : kRefused)
                if (file.find(r.pathPart) != std::string::npos)
                    rule = &r;
            if (rule)
            {
                EXPECT_EQ(t.refused, games);
                for (const std::string& r : t.refusals)
                {
                    if (rule->message.rfind("No iPoker hand", 0) != 0)
                        EXPECT_EQ(r.rfind(path.utf8_string() + ": #", 0), 0u) << r;
                    EXPECT_NE(r.find(rule->message), std::string::npos) << r;
                }
            }
            else
            {
                EXPECT_EQ(t.stored + t.duplicates, games) << "every game of the file is stored";
                EXPECT_EQ(t.refused, 0);
            }
            if (file.find("/tour/") != std::string::npos)
                EXPECT_GT(t.summaries, 0) << "the tournament file gives its summary";
        }
        return total;
    }
};
}

TEST_F(CorpusiPoker, EveryGameIsAccountedForAndASecondImportAddsNoRow)
{
    const std::vector<std::string> files = corpusFiles();
    ASSERT_GE(files.size(), 30u);
    const SiteImportRun::Tally total = importAll(files, true);
    std::printf("total: %d stored, %d duplicates, %d refused, %d summaries, %d judged\n", total.stored,
                total.duplicates, total.refused, total.summaries, total.judged);
    EXPECT_GT(total.stored, 400);
    EXPECT_EQ(storedHands(), total.stored);

    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const auto before = SiteImportRun::dumpTables(scalarOf);
    const SiteImportRun::Tally again = importAll(files, false);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(storedHands(), total.stored);
    EXPECT_EQ(SiteImportRun::changedTables(before, SiteImportRun::dumpTables(scalarOf)), "");
}
