#pragma once

// The corpus import of one site, as every site's corpus test runs it: each file of the
// site's corpus folders has its hands counted by a plain search for the hand header (no
// parser involved), is imported into the test database through the registered site, and
// must account for every hand counted: stored, a duplicate, marked not to be imported, or
// refused with a message naming the file and the hand. The money of every hand handed to
// the writer adds up; a second import stores nothing and a third changes no row of any
// table. A table of the files and their outcomes is printed.
//
// A site adds one instantiation (Tests/Sites/CorpusSitesImportTest.cpp):
//
//     INSTANTIATE_TEST_SUITE_P(CorpusMySite, CorpusSiteImport, testing::Values(SiteCorpus{...}),
//                              SiteCorpus::testName);
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Support/SiteImportRun.h"
#include "Support/TestSupport.h"

struct SiteCorpus
{
    // Files whose hands the site refuses, by a part of their path, with how each
    // refusal's message begins; all of them, or some (the others stored).
    struct Refused
    {
        std::string pathPart;
        std::string messageStart;
        bool all = true;
    };

    std::string name; // the site's name in the test's name ("GGPoker")
    int siteId = 0;
    std::vector<std::string> folders; // relative to the corpus folder, read with their subfolders
    std::vector<std::string> headers; // plain beginnings of a hand's first line
    std::vector<Refused> refused;
    // Files whose hands a plain search cannot count (a hand's header glued to the end of
    // the hand before it), by a part of their path, with the reason. Their refusals and
    // money are still checked.
    std::vector<Refused> uncounted;
    double rounding = 0.01;          // the site's rounding of money
    std::string extension = ".txt"; // the hand files' extension

    static std::string testName(const testing::TestParamInfo<SiteCorpus>& info) { return info.param.name; }
};

// A site's corpus shows as its name in the names of its tests.
inline void PrintTo(const SiteCorpus& site, std::ostream* out)
{
    *out << site.name;
}

namespace SiteCorpusImport
{
// The file's text: UTF-16 by its byte-order mark, UTF-8 (its mark dropped), else
// Windows-1252.
inline wxString decodeFile(const std::string& bytes)
{
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0))
    {
        const bool little = bytes[0] == '\xFF';
        wxMBConvUTF16LE le;
        wxMBConvUTF16BE be;
        // A stray last byte (a client ends its UTF-16 files so) holds no character.
        const std::size_t length = (bytes.size() - 2) & ~static_cast<std::size_t>(1);
        return wxString(bytes.data() + 2, little ? static_cast<wxMBConv&>(le) : static_cast<wxMBConv&>(be), length);
    }
    const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const wxString utf8 = wxString::FromUTF8(bytes.data() + start, bytes.size() - start);
    if (!utf8.empty() || bytes.size() == start)
        return utf8;
    return wxString(bytes.data(), wxCSConv("windows-1252"), bytes.size());
}

// The lines of the text that begin with one of the headers.
inline int countHands(const wxString& text, const std::vector<std::string>& headers)
{
    int count = 0;
    size_t at = 0;
    while (at <= text.length())
    {
        size_t end = text.find('\n', at);
        if (end == wxString::npos)
            end = text.length();
        const wxString line = text.Mid(at, end - at);
        for (const std::string& header : headers)
            if (line.StartsWith(wxString::FromUTF8(header)))
            {
                ++count;
                break;
            }
        at = end + 1;
    }
    return count;
}

// The hand whose header is the text's line (counted from 1): what follows the header up to
// the first colon or blank ("SD27208848" of "Poker Hand #SD27208848: ..."); empty when the
// line is no header.
inline std::string handAtLine(const wxString& text, long line, const std::vector<std::string>& headers)
{
    size_t at = 0;
    for (long n = 1; n < line && at != wxString::npos; ++n)
    {
        at = text.find('\n', at);
        if (at != wxString::npos)
            ++at;
    }
    if (at == wxString::npos || line < 1)
        return std::string();
    const size_t end = text.find('\n', at);
    const wxString found = text.Mid(at, end == wxString::npos ? wxString::npos : end - at);
    for (const std::string& header : headers)
    {
        const wxString start = wxString::FromUTF8(header);
        if (!found.StartsWith(start))
            continue;
        const wxString rest = found.Mid(start.length());
        const size_t stop = rest.find_first_of(": \t");
        return rest.Mid(0, stop == wxString::npos ? rest.length() : stop).utf8_string();
    }
    return std::string();
}

// The refusal named by its hand: "<file>: (Line #n): why" of a header refused before its
// hand began gains the hand of that header line ("<file>: #hand (Line #n): why").
inline std::string nameHand(const std::string& refusal, const std::string& file, const wxString& text,
                            const std::vector<std::string>& headers)
{
    const std::string prefix = file + ": (Line #";
    if (refusal.rfind(prefix, 0) != 0)
        return refusal;
    const long line = std::atol(refusal.c_str() + prefix.size());
    const std::string hand = handAtLine(text, line, headers);
    if (hand.empty())
        return refusal;
    return file + ": #" + hand + " " + refusal.substr(file.size() + 2);
}

// Every file of the folders (and their subfolders) with the extension, by path relative
// to the corpus folder, sorted.
inline std::vector<std::string> corpusFiles(const wxString& corpus, const SiteCorpus& site)
{
    std::vector<std::string> files;
    for (const std::string& folder : site.folders)
    {
        wxArrayString found;
        const wxString root = corpus + "/" + wxString::FromUTF8(folder);
        if (!wxDir::Exists(root))
            continue;
        wxDir::GetAllFiles(root, &found, "*" + wxString::FromUTF8(site.extension), wxDIR_FILES | wxDIR_DIRS);
        for (const wxString& path : found)
            files.push_back(path.Mid(corpus.length() + 1).utf8_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The rule of the list that names the file, or null.
inline const SiteCorpus::Refused* ruleOf(const std::vector<SiteCorpus::Refused>& rules, const std::string& file)
{
    for (const SiteCorpus::Refused& r : rules)
        if (file.find(r.pathPart) != std::string::npos)
            return &r;
    return nullptr;
}
} // namespace SiteCorpusImport

class CorpusSiteImport : public ImportWriterFixture, public testing::WithParamInterface<SiteCorpus>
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

    int storedHands() { return count("cash_hand_summary") + count("tourney_hand_summary"); }

    // Imports every file once; with check, checks each file's outcome against its count and
    // prints the table of files and outcomes.
    SiteImportRun::Tally importAll(const std::vector<std::string>& files, bool check)
    {
        using namespace SiteImportRun;
        const SiteCorpus& site = GetParam();
        const wxString corpus = TestSupport::corpusDir();
        Tally total;
        if (check)
            std::printf("%-72s %5s %6s %5s %6s %5s %5s\n", "file", "count", "stored", "dup", "refuse", "skip",
                        "error");
        for (const std::string& file : files)
        {
            SCOPED_TRACE(file);
            const wxString path = corpus + "/" + wxString::FromUTF8(file);
            const Tally t = importFile(site.siteId, path, site.rounding);
            total.completed += t.completed;
            total.notImported += t.notImported;
            total.refused += t.refused;
            total.stored += t.stored;
            total.duplicates += t.duplicates;
            total.errors += t.errors;
            total.summaries += t.summaries;
            total.judged += t.judged;
            total.moneyFaults.insert(total.moneyFaults.end(), t.moneyFaults.begin(), t.moneyFaults.end());
            if (!check)
                continue;

            const wxString text = SiteCorpusImport::decodeFile(TestSupport::readFile(path));
            const int hands = SiteCorpusImport::countHands(text, site.headers);
            std::vector<std::string> refusals;
            for (const std::string& refusal : t.refusals)
                refusals.push_back(SiteCorpusImport::nameHand(refusal, path.utf8_string(), text, site.headers));
            std::printf("%-72s %5d %6d %5d %6d %5d %5d\n", file.substr(0, 72).c_str(), hands, t.stored, t.duplicates,
                        t.refused, t.notImported, t.errors);
            if (hands == 0)
                std::printf("      no hand in the file%s%s\n", t.openError.empty() ? "" : ": ", t.openError.c_str());
            for (const std::string& refusal : refusals)
                std::printf("      refused %s\n", refusal.substr(0, 240).c_str());
            for (const std::string& line : t.errorTexts)
                std::printf("      error %s\n", line.substr(0, 240).c_str());
            for (const std::string& line : t.warnings)
                std::printf("      warning %s\n", line.substr(0, 240).c_str());
            for (const std::string& line : t.moneyFaults)
                std::printf("      money %s\n", line.substr(0, 240).c_str());

            // Every hand counted is accounted for; nothing is read that was not counted.
            const SiteCorpus::Refused* uncounted = SiteCorpusImport::ruleOf(site.uncounted, file);
            if (uncounted)
                std::printf("      not counted: %s\n", uncounted->messageStart.c_str());
            else
                EXPECT_EQ(t.stored + t.duplicates + t.refused + t.notImported + t.errors, hands);
            EXPECT_EQ(t.errors, 0) << "the writer turned hands down";
            // Each refusal names the file and the hand (the number the parser began, or the
            // one of the header line it refused) and says why.
            for (const std::string& refusal : refusals)
            {
                EXPECT_EQ(refusal.rfind(path.utf8_string() + ": #", 0), 0u) << refusal;
                EXPECT_NE(refusal.find(": ", path.utf8_string().size() + 2), std::string::npos) << refusal;
            }
            if (const SiteCorpus::Refused* rule = SiteCorpusImport::ruleOf(site.refused, file))
            {
                if (rule->all)
                    EXPECT_EQ(t.refused, hands) << "every hand of the file is refused";
                else
                    EXPECT_GT(t.refused, 0) << "a hand of the file is refused";
                for (const std::string& refusal : refusals)
                    EXPECT_NE(refusal.find(": " + rule->messageStart), std::string::npos) << refusal;
            }
            else if (!uncounted)
            {
                // Every hand of any other file is stored (or a duplicate).
                EXPECT_EQ(t.stored + t.duplicates, hands) << "every hand of the file is stored";
                EXPECT_EQ(t.refused, 0) << "no hand of the file is refused";
            }
            EXPECT_TRUE(t.moneyFaults.empty()) << "hands whose money does not add up";
        }
        return total;
    }
};
