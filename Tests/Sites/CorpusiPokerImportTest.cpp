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
                                       // A session without its start date.
                                       {"partial.format", "No iPoker hand was found in the file."}};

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
            // A tournament's summary may come back as a duplicate of the tournament its hands
            // stored just before.
            const int tournamentExtra = file.find("/tour/") != std::string::npos ? 1 : 0;
            int accounted = t.stored + t.duplicates + t.refused + t.notImported;
            // The tournament file cut off inside its only game still gives its summary.
            if (file.find("MTT-30-201302.slight.format") != std::string::npos)
            {
                EXPECT_EQ(t.summaries + t.duplicates, 1);
                accounted = games;
            }
            EXPECT_EQ(t.errors, 0);
            // The sample tournament repeats game codes for other games: the repeats are read as
            // a second reading of the first game and stored as duplicates; only they may be off.
            if (file.find("MTT-5r-201112.Sample") != std::string::npos)
                EXPECT_LE(static_cast<int>(t.moneyFaults.size()), t.duplicates);
            else
                EXPECT_TRUE(t.moneyFaults.empty());
            const Refusal* rule = nullptr;
            for (const Refusal& r : kRefused)
                if (file.find(r.pathPart) != std::string::npos)
                    rule = &r;
            if (rule && rule->message.rfind("No iPoker hand", 0) == 0)
            {
                // Nothing in the file can be read: it says so once.
                EXPECT_EQ(t.stored + t.duplicates, 0);
                EXPECT_EQ(t.refused, 1);
            }
            else
            {
                EXPECT_GE(accounted, games);
                // The sample tournament repeats game codes: a repeat is read as the first game
                // read again and may give one outcome more.
                if (file.find("MTT-5r-201112.Sample") == std::string::npos)
                {
                    EXPECT_LE(accounted, games + tournamentExtra);
                }
            }
            if (rule)
            {
                if (rule->message.rfind("No iPoker hand", 0) != 0)
                {
                    EXPECT_EQ(t.refused, games);
                }
                for (const std::string& r : t.refusals)
                {
                    EXPECT_EQ(r.rfind(path.utf8_string() + ": ", 0), 0u) << r;
                    // The hand is named: by the number the parser began, or in the refused
                    // header line quoted in the message.
                    if (rule->message.rfind("No iPoker hand", 0) != 0 && rule->message.rfind("Unsupported", 0) != 0)
                    {
                        EXPECT_TRUE(r.find(": #") != std::string::npos || r.find("(GAME #") != std::string::npos) << r;
                    }
                    EXPECT_NE(r.find(rule->message), std::string::npos) << r;
                }
            }
            else
            {
                if (file.find("MTT-30-201302.slight.format") == std::string::npos)
                {
                    EXPECT_GE(t.stored + t.duplicates, games) << "every game of the file is stored";
                }
                EXPECT_EQ(t.refused, 0);
            }
            if (file.find("/tour/") != std::string::npos)
                if (!rule && file.find("MTT-30-201302.slight.format") == std::string::npos)
                {
                    EXPECT_GT(t.summaries + t.duplicates, 0) << "the tournament file gives its summary";
                }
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

    const SiteImportRun::Tally again = importAll(files, false);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(storedHands(), total.stored);

    // A third time: a summary may write its tournament's results again, but no row of any
    // table is added, removed or changed.
    const auto scalarOf = [this](const std::string& sql) { return scalar(sql); };
    const auto before = SiteImportRun::dumpTables(scalarOf);
    const SiteImportRun::Tally third = importAll(files, false);
    EXPECT_EQ(third.stored, 0);
    EXPECT_EQ(SiteImportRun::changedTables(before, SiteImportRun::dumpTables(scalarOf)), "");
}
