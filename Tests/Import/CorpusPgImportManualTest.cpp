// The whole visible corpus imported from disk in one manual run, against a real tracker
// database: what the run reports is what the database holds, and files of sites this
// program does not read yet are reported as unrecognised, never as errors of ours.

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "Core/FileFunctions.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
class CorpusPgImportManualTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::corpusDir().IsEmpty() || !getenv("VN_TEST_PGHOST"))
            GTEST_SKIP() << "needs VN_CORPUS_DIR and the test PostgreSQL server";
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerSites();
        ImportManual::m_inst.setImportDatabases(wxString(), wxString());
    }
};

// The computed values and notes that lie beside the hand histories are not input.
bool isHandHistory(const wxString& path)
{
    for (const char* end : {".hp", ".hands", ".gt", ".tsv", ".md"})
    {
        if (path.EndsWith(end))
            return false;
    }
    return true;
}

TEST_F(CorpusPgImportManualTest, WholeCorpusInOneRun)
{
    Array<wxString> all = wxDirFilesRecursive(TestSupport::corpusDir(), wxString());
    Array<wxString> list;
    std::set<std::string> starsFiles;
    std::set<std::string> otherFiles;
    for (int i = 0; i < all.getCount(); ++i)
    {
        if (!isHandHistory(all[i]))
            continue;
        list.add(all[i]);
        // The files of the sites this build reads besides PokerStars count with its own.
        bool read = false;
        for (const char* folder : {"/Stars/", "/PartyPoker/", "/GGPoker/", "/iPoker/", "/Winamax/", "/Merge/",
                                   "/Entraction/", "/Everest/", "/Cake/", "/Boss/", "/Winning/", "/Betfair/",
                                   "/Absolute/", "/Everleaf/", "/PKR/", "/PacificPoker/", "/Bovada/", "/FTP/", "/Microgaming/",
                                   "/OnGame/"})
            read = read || all[i].Contains(folder);
        if (read)
            starsFiles.insert(utf8(all[i]));
        else
            otherFiles.insert(utf8(all[i]));
    }
    ASSERT_GT(starsFiles.size(), 10u);
    ASSERT_GT(otherFiles.size(), 10u);

    RunRecorder recorder;
    ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
    ASSERT_TRUE(waitIdle(1200));

    const std::string line = recorder.summary();
    std::smatch m;
    const std::regex shape(R"(Import complete\. (No hands or summaries|([0-9,]+) hands?(?: and ([0-9,]+) summar(?:y|ies))?|([0-9,]+) summar(?:y|ies)) in ([0-9,]+) files? (?:was|were) imported\. \(([0-9,]+) errors?, ([0-9,]+) duplicates?(?:, ([0-9,]+) unrecognized files?)?\))");
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    auto number = [](const std::string& text) {
        std::string digits;
        for (char c : text)
        {
            if (c != ',')
                digits += c;
        }
        return digits.empty() ? 0 : std::atoi(digits.c_str());
    };
    const int hands = number(m[2].str());
    const int files = number(m[5].str());
    const int errors = number(m[6].str());
    const int unrecognisedCount = number(m[8].str());
    // Mail files and RAR archives are never read: they are named and counted, not taken.
    int leftOut = 0;
    for (int i = 0; i < list.getCount(); ++i)
    {
        for (const char* end : {".rar", ".eml", ".dhh", ".xb"})
            leftOut += list[i].EndsWith(end) ? 1 : 0;
    }
    EXPECT_EQ(files, list.getCount() - leftOut);
    // Every hand the run counted is in the database, and no other.
    EXPECT_EQ(hands, count("cash_hand_summary") + count("tourney_hand_summary"));
    EXPECT_GT(hands, 500);

    // Files the program cannot read are reported as unrecognised, with their path; none
    // of them is the subject of an error of ours.
    std::set<std::string> unrecognised;
    int errorLines = 0;
    for (const auto& e : recorder.events())
    {
        if (e.kind != Kind::ERROR_LINE)
            continue;
        if (e.message.StartsWith("\tUnrecognized file format: "))
            unrecognised.insert(utf8(e.hand));
        else
        {
            ++errorLines;
        }
    }
    int otherUnrecognised = 0;
    for (const auto& path : otherFiles)
        otherUnrecognised += unrecognised.count(path) ? 1 : 0;
    // Sites without a parser here: nearly every one of their files (some sites write
    // Open Hand History or a format another site's parser reads).
    EXPECT_GE(otherUnrecognised * 10, static_cast<int>(otherFiles.size()) * 9)
        << otherUnrecognised << " of " << otherFiles.size();
    for (const auto& path : unrecognised)
        EXPECT_EQ(otherFiles.count(path) + starsFiles.count(path), 1u) << path;
    // The error count is the errors reported, not the unrecognised files; those the
    // summary counts apart, so a run of unreadable files never reads as clean.
    EXPECT_LE(errors, errorLines);
    EXPECT_EQ(unrecognisedCount, static_cast<int>(unrecognised.size()));
    std::printf("corpus run: %s; %zu unrecognised\n", line.c_str(), unrecognised.size());
}
} // namespace
