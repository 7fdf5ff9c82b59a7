// The texts a manual import run ends with: the counts with their nouns, the summary
// line's parts and verb, and the line of each finished file.

#include <gtest/gtest.h>

#include "Import/ImportManual.h"

namespace
{
using Feeder = ImportManual::ImportManualFeeder;

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// One row of the table below, filled in field order. The count of unrecognized files stands last
// with a default, so rows without any can leave it out.
struct SummaryCase
{
    bool interrupted;
    int fileCount;
    int taken;
    int hands;
    int summaries;
    int errors;
    int duplicates;
    const char* expected;
    int unrecognised = 0;
};

TEST(ImportManualReportTest, SummaryLineWording)
{
    // The verb follows hands plus summaries, not files: 0 hands and 1 summary in 2 files "was", 1
    // and 1 in 1 file "were", and none at all "were". The file count is that of the files taken, 2
    // of 3 in the interrupted run, but no files still reads "1 file". Unrecognized files are
    // mentioned only when there are some.
    const SummaryCase cases[] = {
        {false, 1, 1, 1, 0, 0, 0, "Import complete. 1 hand in 1 file was imported. (0 errors, 0 duplicates)"},
        {false, 3, 3, 1234, 0, 1, 1,
         "Import complete. 1,234 hands in 3 files were imported. (1 error, 1 duplicate)"},
        {false, 2, 2, 0, 1, 2, 0, "Import complete. 1 summary in 2 files was imported. (2 errors, 0 duplicates)"},
        {false, 2, 2, 5, 2, 0, 3,
         "Import complete. 5 hands and 2 summaries in 2 files were imported. (0 errors, 3 duplicates)"},
        {false, 0, 0, 0, 0, 0, 0, "Import complete. No hands or summaries in 1 file were imported. (0 errors, 0 duplicates)"},
        // Stopped in the second of three files: the files taken are counted.
        {true, 3, 2, 40, 0, 0, 0, "Import interrupted. 40 hands in 2 files were imported. (0 errors, 0 duplicates)"},
        // One chosen file (or an e-mail run) always says "in 1 file".
        {true, 1, 1, 1, 1, 0, 0,
         "Import interrupted. 1 hand and 1 summary in 1 file were imported. (0 errors, 0 duplicates)"},
        {false, 1500, 1500, 2000000, 0, 0, 0,
         "Import complete. 2,000,000 hands in 1,500 files were imported. (0 errors, 0 duplicates)"},
        // A folder of files no site reads says so instead of reading as a clean run.
        {false, 3, 3, 0, 0, 0, 0,
         "Import complete. No hands or summaries in 3 files were imported. (0 errors, 0 duplicates, 3 unrecognized "
         "files)",
         3},
        {false, 2, 2, 4, 0, 0, 0,
         "Import complete. 4 hands in 2 files were imported. (0 errors, 0 duplicates, 1 unrecognized file)", 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(utf8(Feeder::summaryLine(c.interrupted, c.fileCount, c.taken, c.hands, c.summaries, c.errors,
                                           c.duplicates, c.unrecognised)),
                  c.expected);
    }
}

TEST(ImportManualReportTest, FileLineCountsTheFile)
{
    Array<wxString> none;
    // No run is needed: fileLine() builds its text from the counters set here. Zero takes the
    // plural, "0 summaries", and 1002 is grouped as "1,002".
    Feeder feeder(nullptr, none, false);
    feeder.handsFile = 1;
    feeder.summariesFile = 0;
    feeder.errorsFile = 1002;
    feeder.duplicatesFile = 2;
    EXPECT_EQ(utf8(feeder.fileLine()), "\t\t+ Complete (1 hand, 0 summaries, 1,002 errors, 2 duplicates)");
}

TEST(ImportManualReportTest, ListIsSortedByTheEndOfEachName)
{
    Array<wxString> list;
    // Nine names: one is expected among the archives, four among the files, and the .rar, .eml,
    // .dhh and .xb names in neither list.
    for (const char* name : {"/a/h.zip", "/a/H.ZIP", "/a/h.zip.txt", "/a/x.rar", "/a/m.eml", "/a/d.dhh", "/a/b.xb",
                             "/a/s.XLS", "/a/plain.txt"})
        list.add(name);
    Feeder feeder(nullptr, list, true);
    // Endings are matched with their case: "h.zip" is an archive, while "H.ZIP" stays with the
    // files. Only the very end counts, so "h.zip.txt" is a plain file too. The ASSERT protects the
    // index on the next line.
    ASSERT_EQ(feeder.archives.getCount(), 1);
    EXPECT_EQ(utf8(feeder.archives[0]), "/a/h.zip");
    std::vector<std::string> files;
    for (int i = 0; i < feeder.files.getCount(); ++i)
        files.push_back(utf8(feeder.files[i]));
    // The files keep the order in which they were given.
    EXPECT_EQ(files, (std::vector<std::string>{"/a/H.ZIP", "/a/h.zip.txt", "/a/s.XLS", "/a/plain.txt"}));
}
} // namespace

#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Import/ImportManualTestSupport.h"

namespace
{
TEST(ImportManualReportTest, FileWarningsAreReportedOncePerFile)
{
    ImportManualTests::RunRecorder recorder;
    Array<wxString> none;
    Feeder feeder(nullptr, none, false);
    SmartPointer<HandHistoryDatabase> builder(new HandHistoryDatabase());
    // Stands for opening the next file: a fresh memory feeder replaces the current one and loads
    // one line. The reports below need a current feeder, so this comes before the first of them.
    auto load = [&feeder]() {
        feeder.currentFeeder = SmartPointer<HandHistoryFeeder>(new HandHistoryFeederMemory(false));
        wxString error;
        feeder.currentFeeder->loadFile("line\n", true, error);
    };
    load();
    // Three rounds with the same texts: those marked {FILE} or {FILENONCRIT} come through once,
    // the unmarked ones three times.
    for (int hand = 0; hand < 3; ++hand)
    {
        feeder.warn("{FILE}Unsupported table", builder);
        feeder.warn("{FILENONCRIT}Odd time zone", builder);
        feeder.warn("Odd seat", builder);
        // The marker is cut at both ends of the text, leaving "Bad file".
        feeder.err("{FILE}Bad file{FILE}", builder);
        feeder.err("Hand refused", builder);
    }
    // A new file reports its file-wide warnings again.
    load();
    feeder.warn("{FILE}Unsupported table", builder);

    std::vector<std::string> warnings, errors;
    for (const auto& e : recorder.events())
    {
        const std::string text = ImportManualTests::utf8(e.message);
        // For a text of nothing but spaces, find_last_not_of gives npos, and adding one wraps to
        // 0, so the result is empty.
        if (e.kind == ImportManual::StatusEvent::WARNING)
            warnings.push_back(text.substr(0, text.find_last_not_of(' ') + 1)); // less the feeder's position
        else if (e.kind == ImportManual::StatusEvent::ERROR_LINE)
            errors.push_back(text);
    }
    // Six warnings: one of each marked text and three "Odd seat" from the first file, then
    // "Unsupported table" again from the second.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Unsupported table", "Odd time zone", "Odd seat", "Odd seat",
                                                  "Odd seat", "Unsupported table"}));
    // Four errors: the marked one once and "Hand refused" in each of the three rounds.
    EXPECT_EQ(errors, (std::vector<std::string>{"Bad file", "Hand refused", "Hand refused", "Hand refused"}));
}
} // namespace
