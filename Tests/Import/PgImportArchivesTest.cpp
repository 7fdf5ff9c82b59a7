// Zip archives chosen for a manual import, made by the test with minizip: each archive is
// unpacked when its turn comes and its folder is gone before the next one is unpacked, the
// archives of a run share one unpack limit, and entries whose path leaves the folder are
// named in the run's error lines.

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/ZipExtractor.h"

using namespace ImportManualTests;
using Kind = ImportManual::StatusEvent;

namespace
{
std::string cashHands(int first, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += starsCashHand(770000 + first + i);
    return text;
}

// The archives' folders in the user's temporary folder.
std::vector<std::string> unpackedFolders()
{
    std::vector<std::string> found;
    wxDir dir(Options::getUserTempDirectory());
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
    {
        if (name.Contains(".zip-"))
            found.push_back(utf8(name));
    }
    std::sort(found.begin(), found.end());
    return found;
}

class PgImportArchivesTest : public ManualImportFixture
{
protected:
    void TearDown() override
    {
        ZipExtractor::setLimits(m_limits);
        ManualImportFixture::TearDown();
    }

    // The unpacked folders at each "Extract file: " and "Import file: " line of the run, as
    // the feeder posts it, keyed by the line.
    std::map<std::string, std::vector<std::string>> importWatchingTemp(const std::vector<wxString>& paths)
    {
        std::mutex lock;
        std::map<std::string, std::vector<std::string>> seen;
        ImportManual::StatusHook recorder;
        recorder = ImportManual::setStatusHook([&](const ImportManual::StatusEvent& event) {
            const std::string line = utf8(event.message);
            const bool turn = line.rfind("Extract file: ", 0) == 0 || line.rfind("Import file: ", 0) == 0;
            if (event.kind == Kind::INFO && turn)
            {
                std::lock_guard<std::mutex> guard(lock);
                seen[line] = unpackedFolders();
            }
            recorder(event);
        });
        importFiles(paths);
        ImportManual::setStatusHook(recorder);
        return seen;
    }

    const ZipExtractor::Limits m_limits = ZipExtractor::limits();
};

TEST_F(PgImportArchivesTest, ArchivesAreUnpackedInTurnRemovedWhenDoneAndShareOneLimit)
{
    const std::string b1 = cashHands(10, 3);
    const std::string b2 = cashHands(20, 3);
    const std::string a1 = cashHands(30, 3);
    const std::string a2 = cashHands(40, 3);
    const wxString plain = write("plain.txt", cashHands(50, 2));
    const wxString second = m_folder.file("second.zip");
    const wxString first = m_folder.file("first.zip");
    writeZip(second, {{"b1.txt", b1}, {"b2.txt", b2}});
    writeZip(first, {{"a1.txt", a1}, {"a2.txt", a2}});
    // Each archive alone is well within the limit; the run's last entry passes it.
    const uint64_t limit = b1.size() + b2.size() + a1.size() + a2.size() - 1;
    ZipExtractor::setLimits({limit, 0});

    const auto seen = importWatchingTemp({second, plain, first});

    // The plain file first, with nothing unpacked; then the archives in the order chosen,
    // each alone in the temporary folder while its files are imported.
    std::vector<std::string> order;
    for (const auto& line : m_recorder->messages(Kind::INFO))
    {
        if (line.rfind("Extract file: ", 0) == 0 || line.rfind("Import file: ", 0) == 0)
            order.push_back(line);
    }
    ASSERT_EQ(order.size(), 6u) << ::testing::PrintToString(order);
    const auto folderOf = [](const std::string& line) {
        return utf8(wxFileName(wxString::FromUTF8(line.substr(13))).GetPath());
    };
    EXPECT_EQ(order[0], "Import file: " + utf8(plain));
    EXPECT_EQ(order[1], "Extract file: " + utf8(second));
    EXPECT_EQ(order[4], "Extract file: " + utf8(first));
    const std::string secondFolder = folderOf(order[2]);
    const std::string firstFolder = folderOf(order[5]);
    EXPECT_EQ(order[2], "Import file: " + secondFolder + "/b1.txt");
    EXPECT_EQ(order[3], "Import file: " + secondFolder + "/b2.txt");
    EXPECT_EQ(order[5], "Import file: " + firstFolder + "/a1.txt");
    const std::vector<std::string> none;
    const std::vector<std::string> secondOnly{utf8(wxFileName(wxString::FromUTF8(secondFolder)).GetFullName())};
    const std::vector<std::string> firstOnly{utf8(wxFileName(wxString::FromUTF8(firstFolder)).GetFullName())};
    EXPECT_EQ(seen.at(order[0]), none);
    EXPECT_EQ(seen.at(order[1]), none);
    EXPECT_EQ(seen.at(order[2]), secondOnly);
    EXPECT_EQ(seen.at(order[3]), secondOnly);
    EXPECT_EQ(seen.at(order[4]), none) << "the archive before is removed once its files are done";
    EXPECT_EQ(seen.at(order[5]), firstOnly);
    EXPECT_EQ(unpackedFolders(), none);

    EXPECT_EQ(m_recorder->messages(Kind::ERROR_LINE),
              std::vector<std::string>{"The archives of this import unpack to more than " + std::to_string(limit) +
                                       " bytes: 'a2.txt' of " + utf8(first) +
                                       " and the entries after it were not imported."});
    EXPECT_EQ(count("cash_hand_summary"), 2 + 3 + 3 + 3);
}

TEST_F(PgImportArchivesTest, EntriesWhosePathLeavesTheFolderAreNamedInTheErrorLines)
{
    const std::vector<std::string> outside = {"../up.txt",          "a/../../up-two.txt", "/absolute.txt",
                                              "..\\backslash.txt",  "\\\\server\\share.txt", "C:\\drive.txt",
                                              "a\\..\\..\\mixed.txt"};
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < outside.size(); ++i)
        entries.emplace_back(outside[i], cashHands(100 + 10 * static_cast<int>(i), 1));
    entries.emplace_back("inside/good.txt", cashHands(1, 2));
    const wxString archive = m_folder.file("paths.zip");
    writeZip(archive, entries);

    importFiles({archive});

    const auto errors = m_recorder->messages(Kind::ERROR_LINE);
    ASSERT_EQ(errors.size(), outside.size()) << ::testing::PrintToString(errors);
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_EQ(errors[i], "Skipped '" + outside[i] + "' in " + utf8(archive) +
                                 ": its path leads outside the folder the archive is unpacked into.");
    // Only the entry inside was imported, and the run counts the skipped ones as errors.
    EXPECT_EQ(count("cash_hand_summary"), 2);
    EXPECT_EQ(m_recorder->summary(),
              utf8(ImportManual::ImportManualFeeder::summaryLine(false, 1, 1, 2, 0,
                                                                 static_cast<int>(outside.size()), 0)));
    const wxString above = wxFileName(Options::getUserTempDirectory()).GetPath();
    for (const char* name : {"up.txt", "up-two.txt", "backslash.txt", "mixed.txt"})
        EXPECT_FALSE(wxFileExists(above + "/" + name)) << name;
}
} // namespace
