// The cache of hands handed over by add-on apps: waiting files per site, their reading
// back, and the archive below the processed-files folder, with real files in a user
// folder of the test's own.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/Settings/ImportOptions.h"
#include "Import/ImportAutoCache.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A minimal Open Hand History hand naming its site.
wxString ohhHand(const wxString& siteName)
{
    return "{\"ohh\": {\"spec_version\": \"1.4.6\", \"site_name\": \"" + siteName +
           "\", \"game_type\": \"Holdem\", \"start_date_utc\": \"2024-03-05T12:00:00Z\"}}";
}

class ImportAutoCacheTest : public ::testing::Test
{
protected:
    // Filing by site but not by date gives the base layout, one folder per site below ApiImport;
    // tests of other layouts switch the options themselves.
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        ImportOptions::moveProcessedFilesDirectory(m_processed.path());
        ImportOptions::moveProcessedFilesBySite(true);
        ImportOptions::moveProcessedFilesByDate(false);
    }
    void TearDown() override { m_user.reset(); }

    static ImportCache& cache() { return *ImportCache::inst(); }

    // Every file below the folder, relative to it, sorted.
    static std::vector<std::string> filesBelow(const wxString& folder)
    {
        std::vector<std::string> out;
        wxArrayString files;
        // A folder that was never made gives an empty list. Hidden files are listed too, so a
        // stray one would upset the counts the tests check.
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        // Cuts the folder and one separator: below "/tmp/x", the file "/tmp/x/PokerStars/a.txt"
        // becomes "PokerStars/a.txt". The folder must therefore come without a trailing separator.
        for (const wxString& f : files)
            out.push_back(utf8(f.Mid(folder.Length() + 1)));
        // Directory order is not fixed, and the tests address entries by index.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Collects the site's waiting hands in the order they are handed over. The list is returned
    // right after the call, so the callback has to run before processWaitingFiles returns.
    std::vector<std::string> drain(int siteId)
    {
        std::vector<std::string> got;
        cache().processWaitingFiles(siteId, [&](const wxString& hand) { got.push_back(utf8(hand)); });
        return got;
    }

    TestSupport::TempDir m_processed;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
} // namespace

TEST_F(ImportAutoCacheTest, WaitingHandsComeBackOnceInOrderAndTheFileGoes)
{
    const wxString first = wxString::FromUTF8("PokerStars Hand #1: Zoë and Jürgen");
    const wxString second = "PokerStars Hand #2";
    cache().saveHandToFileWaitingImport(100, first);
    cache().saveHandToFileWaitingImport(100, second);
    // An empty hand leaves no trace: site 100's file is expected to hold two hands and two
    // separators, not three.
    cache().saveHandToFileWaitingImport(100, wxString());
    cache().saveHandToFileWaitingImport(10, "a hand of site 10");

    const Array<wxString> waiting = cache().getWaitingFiles();
    ASSERT_EQ(waiting.getCount(), 2);
    wxString site100;
    for (const wxString& name : waiting)
    {
        // The underscore after the id matters: without it, "ApiImport_10" would also match site
        // 100's file.
        if (name.StartsWith("ApiImport_100_"))
            site100 = name;
    }
    // When no name matched, site100 is empty and the test stops here instead of reading the folder
    // as a file.
    ASSERT_TRUE(site100.EndsWith(".hhdat")) << utf8(site100);
    EXPECT_EQ(TestSupport::readFile(ImportCache::cacheFolder() + "/" + site100),
              utf8(first + ImportCache::kSeparator + second + ImportCache::kSeparator));

    // Site 10's prefix does not take site 100's file, nor the other way round.
    EXPECT_EQ(drain(10), std::vector<std::string>{"a hand of site 10"});
    EXPECT_EQ(drain(100), (std::vector<std::string>{utf8(first), utf8(second)}));
    EXPECT_EQ(cache().getWaitingFiles().getCount(), 0);
    EXPECT_TRUE(drain(100).empty());

    // Every hand read back was archived under its site's name.
    const std::vector<std::string> archived = filesBelow(m_processed.file("ApiImport"));
    ASSERT_EQ(archived.size(), 2u);
    EXPECT_EQ(archived[0].rfind("PokerStars/ApiImport_100_", 0), 0u) << archived[0];
    EXPECT_EQ(archived[0].substr(archived[0].size() - 4), ".txt");
    // Both hands share one archive file, each followed by two carriage returns.
    EXPECT_EQ(TestSupport::readFile(m_processed.file("ApiImport/" + wxString::FromUTF8(archived[0]))),
              utf8(first) + "\r\r" + utf8(second) + "\r\r");
}

TEST_F(ImportAutoCacheTest, OpenHandHistoryHandsAreFiledUnderTheStandardizedSite)
{
    // Saved with id 5, but the text is Open Hand History, so it waits under 3000 and a reading for
    // site 5 must not find it.
    cache().saveHandToFileWaitingImport(5, ohhHand("PokerStars"));
    EXPECT_TRUE(drain(5).empty());
    EXPECT_EQ(drain(3000).size(), 1u);

    // Archived by the name the document gives, with the extension of its format.
    const std::vector<std::string> archived = filesBelow(m_processed.file("ApiImport"));
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].rfind("PokerStars/ApiImport_3000_", 0), 0u) << archived[0];
    EXPECT_EQ(archived[0].substr(archived[0].size() - 4), ".ohh");
}

TEST_F(ImportAutoCacheTest, ArchiveFoldersFollowTheSettingsAndUnknownSitesHaveTheirOwn)
{
    // No registered site has ids of the 9800s (a network's skins share its hundred).
    cache().saveHandToArchive(9877, "a hand of no registered site");
    // Writes nothing: the two files counted below come from the other two saves.
    cache().saveHandToArchive(9877, wxString());
    // From here on only the date decides the folder, while the first hand keeps its place by site,
    // so one listing shows both layouts.
    ImportOptions::moveProcessedFilesBySite(false);
    ImportOptions::moveProcessedFilesByDate(true);
    cache().saveHandToArchive(100, "PokerStars Hand #3");

    const wxDateTime today = wxDateTime::Now();
    // wxDateTime counts months from zero, hence the one added: 5 March 2024 gives "2024/03-05/".
    // Digits sort before letters, so the dated file is the first entry.
    const std::string dated = utf8(wxString::Format("%4d/%02d-%02d/", today.GetYear(),
                                                    static_cast<int>(today.GetMonth()) + 1, today.GetDay()));
    const std::vector<std::string> archived = filesBelow(m_processed.file("ApiImport"));
    ASSERT_EQ(archived.size(), 2u);
    EXPECT_EQ(archived[0].rfind(dated + "ApiImport_100_", 0), 0u) << archived[0];
    EXPECT_EQ(archived[1].rfind("UnknownSite/ApiImport_9877_", 0), 0u) << archived[1];
    EXPECT_EQ(archived[1].substr(archived[1].size() - 4), ".txt");
}

TEST_F(ImportAutoCacheTest, ASiteNameFromTheHandNeverLeavesTheArchiveFolder)
{
    // Separators, the empty name and the names "." and ".." give UnknownSite; a dot inside a name,
    // as in "Poker.Stars", is kept.
    struct Row
    {
        const char* name;
        const char* folder;
    };
    const Row rows[] = {
        {"../../escaped", "UnknownSite"}, {"..", "UnknownSite"},    {".", "UnknownSite"},
        {"a/b", "UnknownSite"},           {"a\\b", "UnknownSite"},  {"", "UnknownSite"},
        {"Poker.Stars", "Poker.Stars"},   {"Winamax", "Winamax"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(utf8(ImportCache::safeFolderName(wxString::FromUTF8(row.name))), row.folder);
    }

    // Dated folders too: nothing is made from the unsafe name before it is replaced.
    ImportOptions::moveProcessedFilesByDate(true);
    // Used as a path, the name would climb two levels: from ApiImport to beside the
    // processed-files folder, from one folder deeper to inside it. The next two checks cover both
    // places.
    cache().saveHandToArchive(3000, ohhHand("../../escaped"));
    EXPECT_FALSE(wxDirExists(m_processed.file("escaped")));
    EXPECT_FALSE(wxDirExists(m_processed.path() + "/../escaped"));
    const std::vector<std::string> archived = filesBelow(m_processed.path());
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].rfind("ApiImport/UnknownSite/", 0), 0u) << archived[0];
}
