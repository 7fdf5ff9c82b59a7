// Backup file sets on real zip files: the tools' reports and listing line, the table of
// contents, parts and pieces under the size rule, the replacement of an old set, the
// retry of an add, and restoring single entries (whole, joined, non-ASCII, refused).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupFileSet.h"
#include "Backup/BackupNames.h"
#include "Backup/BackupToc.h"
#include "Backup/ZipTools.h"
#include "BackupTestSupport.h"

namespace
{
using TestSupport::readFile;
using TestSupport::writeFile;

// Returns an owned string, so the c_str pointers placed in the tools' argument arrays stay valid
// as long as the caller keeps it.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Names come in the order the part lists them; the tests compare that order to see where the
// writer put each entry.
std::vector<std::string> entriesOf(const wxString& part)
{
    std::vector<ZipListedEntry> listed;
    zipListEntries(utf8(part), listed);
    std::vector<std::string> names;
    for (const ZipListedEntry& entry : listed)
        names.push_back(entry.name);
    return names;
}

std::vector<wxString> filesIn(const wxString& folder)
{
    wxArrayString found;
    // Descends into subfolders and includes hidden files and folders, so a temporary file left
    // behind anywhere shows up in the counts and lists.
    wxDir::GetAllFiles(folder, &found, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // Directory order is not defined, so the paths are sorted before they are compared.
    found.Sort();
    return std::vector<wxString>(found.begin(), found.end());
}

class BackupArchiveTest : public BackupFixture
{
protected:
    wxString source(const wxString& name, const std::string& bytes)
    {
        const wxString path = m_work.file(name);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // this helper returns the path.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // Adds one stored name to a part directly.
    void put(const wxString& part, const std::string& stored, const std::string& bytes)
    {
        // Goes around BackupFileSetWriter, so a test can store names such as "../" paths as given.
        // The temporary source is removed again to keep it out of the file counts.
        const wxString path = source("put.tmp", bytes);
        char report[zipReportSize];
        // Offset 0 with length -1 stores the whole file.
        ASSERT_EQ(zipAddFileRange(utf8(part), stored, utf8(path), 0, -1, report), 0) << report;
        wxRemoveFile(path);
    }

    // Flips one byte of an entry's data (incompressible data keeps its offset known).
    static void damage(const wxString& part, const std::string& name)
    {
        std::string bytes = readFile(part);
        // The first match is the name in the entry's local header, which comes before its data;
        // the central directory repeats the name at the end of the zip.
        const size_t header = bytes.find(name);
        ASSERT_NE(header, std::string::npos);
        // Hits a byte 200 places after the end of the name, so the entry needs more data than
        // that. For "Databases/DB0.backup.002", 24 characters, it is byte 224 from the start of
        // the name. The file keeps its length, so the entry can still be found and the damage
        // shows when its data is read.
        bytes[header + name.size() + 200] ^= 0x5A;
        ASSERT_TRUE(writeFile(part, bytes));
    }
};

// Compares the text byte for byte, tabs and line ends included, then reads it back with the
// functions a restore uses.
TEST_F(BackupArchiveTest, TocTextIsExact)
{
    BackupTocHeader header;
    header.version[0] = 4;
    header.version[1] = 18;
    header.version[2] = 14;
    header.version[3] = 0;
    header.postgresVersion = "15.4";
    // The second database has number 2 though it is at index 1, which shows that the dump's name
    // follows the number and not the position. Its local name holds the characters that XML needs
    // escaped.
    std::vector<BackupTocDatabase> databases = {
        {backupDumpEntry(0), "Main", "vn4_main", "postgres", "localhost", 5432},
        {backupDumpEntry(2), "Old & <new>", "vn4_old", "tracker", "db.lan", 5433},
    };
    // The middle path uses backslashes and has to come out with forward slashes.
    const wxString toc = backupTocText(header, databases,
                                       {"Optional/Data/notes.txt", "Optional\\Config\\a.cfg", "ProcessedHands/h.txt"});
    const wxString expected =
        "<VN4Backup Version=\"4.06\" VNVersion=\"4,18,14,0\" Platform=\"MAC\" PostgresVersion=\"15.4\">\n"
        "\t<Database>\n\t\t<FileName>Databases/DB0.backup</FileName>\n\t\t<LocalName>Main</LocalName>\n"
        "\t\t<Name>vn4_main</Name>\n\t\t<User>postgres</User>\n\t\t<Password></Password>\n"
        "\t\t<Server>localhost</Server>\n\t\t<Port>5432</Port>\n\t</Database>\n"
        "\t<Database>\n\t\t<FileName>Databases/DB2.backup</FileName>\n\t\t<LocalName>Old &amp; &lt;new&gt;</LocalName>\n"
        "\t\t<Name>vn4_old</Name>\n\t\t<User>tracker</User>\n\t\t<Password></Password>\n"
        "\t\t<Server>db.lan</Server>\n\t\t<Port>5433</Port>\n\t</Database>\n"
        "<File><Name>Optional/Data/notes.txt</Name></File><File><Name>Optional/Config/a.cfg</Name></File>"
        "<File><Name>ProcessedHands/h.txt</Name></File></VN4Backup>";
    EXPECT_EQ(toc, expected);

    // The readers find the header by text search and turn the entities back.
    EXPECT_DOUBLE_EQ(backupTocVersion(toc), 4.06);
    EXPECT_EQ(backupTocPlatform(toc), "MAC");
    const wxStringArray names = backupTocValues(toc, "//VN4Backup/Database/LocalName/text()");
    ASSERT_EQ(names.getCount(), 2);
    // The values are in document order, so index 1 is the second database, with &amp;, &lt; and
    // &gt; turned back into characters.
    EXPECT_EQ(names[1], "Old & <new>");
    const wxStringArray files = backupTocValues(toc, "//VN4Backup/File/Name/text()");
    ASSERT_EQ(files.getCount(), 3);
    EXPECT_EQ(files[1], "Optional/Config/a.cfg");

    // No database: the root line and the closing tag.
    EXPECT_EQ(backupTocText(header, {}, {}),
              "<VN4Backup Version=\"4.06\" VNVersion=\"4,18,14,0\" Platform=\"MAC\" PostgresVersion=\"15.4\">\n"
              "</VN4Backup>");
}

TEST_F(BackupArchiveTest, ToolsListExtractAndReport)
{
    const wxString part = m_work.file("Backup.zip");
    // The folder argument goes in front of the stored name, giving "Databases/x.bin".
    ASSERT_TRUE(BackupArchive::minizip(part, source("x.bin", std::string(1234, 'a')), "x.bin", "Databases"));
    const std::string path = utf8(part);
    char report[zipReportSize];

    // Asks with a backslash although the entry is stored with a slash; the tool has to match both
    // spellings.
    const char* list[] = {"miniunzip", "-l", path.c_str(), "Databases\\x.bin"};
    ASSERT_EQ(miniunzip_main(4, list, report), 0);
    const std::string line = report;
    // The size is right-aligned in eight columns, then two spaces, the method and two spaces: 8 +
    // 2 + 6 + 2 = 18 characters.
    EXPECT_EQ(line.substr(0, 18), "    1234  Defl:N  ") << line;
    // Three spaces, the 15 characters of the name and the line end make 19. The columns in between
    // are not compared.
    EXPECT_EQ(line.substr(line.size() - 19), "   Databases/x.bin\n") << line;

    const char* absent[] = {"miniunzip", "-l", path.c_str(), "Databases/y.bin"};
    EXPECT_NE(miniunzip_main(4, absent, report), 0);

    const std::string out = utf8(m_work.file("out"));
    const char* missing[] = {"miniunzip", "-e", "-o", path.c_str(), "Databases/y.bin", "-d", out.c_str()};
    EXPECT_NE(miniunzip_main(7, missing, report), 0);
    // The exact text matters here, as the report is the tool's only explanation besides its return
    // value.
    EXPECT_STREQ(report, "file Databases/y.bin not found in the zipfile\n");

    // With -e the entry lands directly in the target folder without its "Databases" path, whereas
    // -x in the tests below keeps the folders.
    const char* one[] = {"miniunzip", "-e", "-o", path.c_str(), "Databases/x.bin", "-d", out.c_str()};
    EXPECT_EQ(miniunzip_main(7, one, report), 0) << report;
    EXPECT_EQ(readFile(m_work.file("out/x.bin")), std::string(1234, 'a'));

    BackupArchive archive(part, m_user.path());
    // No findParts call is needed for an entry in the first part. A missing entry gives size 0
    // rather than an error value.
    EXPECT_EQ(archive.fileSizeFromBackup("Databases/x.bin"), 1234);
    EXPECT_EQ(archive.fileSizeFromBackup("Databases/y.bin"), 0);

    const char* noPart[] = {"miniunzip", "-l", "/nonexistent/a.zip", "x"};
    EXPECT_NE(miniunzip_main(4, noPart, report), 0);
    // The tool tries the name as given and then with ".zip" added, and the report names both.
    EXPECT_STREQ(report, "Cannot open /nonexistent/a.zip or /nonexistent/a.zip.zip\n");
}

TEST_F(BackupArchiveTest, LongReportBecomesOverflowText)
{
    const wxString part = m_work.file("many.zip");
    // Each stored name is 59 to 61 characters long, so the names alone come to 12,090 characters,
    // more than the report can hold.
    for (int i = 0; i < 200; ++i)
        put(part, "Optional/Data/" + std::string(40, 'n') + std::to_string(i) + ".txt", "x");
    const std::string path = utf8(part);
    const std::string folder = utf8(m_work.file("all"));
    char report[zipReportSize];
    const char* all[] = {"miniunzip", path.c_str(), "-x", "-d", folder.c_str()};
    // The overflow replaces the report's text but does not fail the run: the result is 0 and all
    // 200 files are written.
    EXPECT_EQ(miniunzip_main(5, all, report), 0);
    EXPECT_STREQ(report, "error: output overflow");
    EXPECT_EQ(filesIn(m_work.file("all")).size(), 200u);
}

TEST_F(BackupArchiveTest, ExtractAllRefusesNamesOutsideTheFolder)
{
    const wxString part = m_work.file("crafted.zip");
    put(part, "Optional/Data/ok.txt", "ok");
    put(part, "Optional/Data/../../../escape.txt", "bad");
    // Cutting the leading slash and putting one in front yields an absolute path into the work
    // folder, where the test can look for the file afterwards.
    put(part, "/" + utf8(m_work.file("absolute.txt")).substr(1), "bad");
    ASSERT_TRUE(wxMkdir(m_work.file("a")));
    ASSERT_TRUE(wxMkdir(m_work.file("a/b")));
    const std::string path = utf8(part);
    const std::string folder = utf8(m_work.file("a/b/c"));
    char report[zipReportSize];
    const char* all[] = {"miniunzip", path.c_str(), "-x", "-d", folder.c_str()};
    // Refused entries are skipped and do not fail the run, so the harmless entry is still
    // extracted.
    EXPECT_EQ(miniunzip_main(5, all, report), 0);
    EXPECT_EQ(readFile(m_work.file("a/b/c/Optional/Data/ok.txt")), "ok");
    EXPECT_FALSE(wxFileExists(m_work.file("escape.txt")));
    EXPECT_FALSE(wxFileExists(m_work.file("a/escape.txt")));
    EXPECT_FALSE(wxFileExists(m_work.file("absolute.txt")));
    // The report quotes the name as it is stored in the zip, not a resolved path.
    EXPECT_NE(std::string(report).find("refused entry outside the folder: Optional/Data/../../../escape.txt\n"),
              std::string::npos)
        << report;
}

TEST_F(BackupArchiveTest, AddRetriesWhileThePartCannotBeOpened)
{
    // retryPause is a static hook, so the original is kept and put back at the end; otherwise
    // later tests would call a lambda whose captured locals are gone.
    const auto pause = BackupArchive::retryPause;
    int pauses = 0;
    const wxString later = m_work.file("later");
    BackupArchive::retryPause = [&](int milliseconds) {
        EXPECT_EQ(milliseconds, 1000);
        // The folder is missing for the first try and for the one after pause 1. Pause 2 creates
        // it, so the next try succeeds and the count ends at 2. The replaced hook also saves the
        // real one-second waits.
        if (++pauses == 2)
            wxMkdir(later);
    };
    EXPECT_TRUE(BackupArchive::minizip(later + "/a.zip", source("f.txt", "data"), "f.txt", ""));
    EXPECT_EQ(pauses, 2);
    const std::vector<wxString> retry = logged("retry");
    // One line on entering, one for the retry that failed and one for the retry that worked.
    ASSERT_EQ(retry.size(), 3u);
    EXPECT_EQ(retry[0], "Entering retry mode");
    EXPECT_TRUE(retry[1].StartsWith("rc=F ")) << retry[1];
    EXPECT_EQ(retry[2], "retry sucess");
    EXPECT_EQ(entriesOf(later + "/a.zip"), std::vector<std::string>{"f.txt"});

    // A failure of another kind is not retried.
    pauses = 0;
    // Here the part could be created but the source file is missing, which waiting would not cure.
    // No pause and no new log line may follow.
    EXPECT_FALSE(BackupArchive::minizip(m_work.file("b.zip"), m_work.file("absent.txt"), "absent.txt", ""));
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(logged("retry").size(), 3u);
    BackupArchive::retryPause = pause;
}

TEST_F(BackupArchiveTest, PartNamesAndPartsUpToTheFirstGap)
{
    // Numbers 0 and 1 both stand for the first part, which carries the plain name; from 2 on the
    // suffix goes in front of ".zip".
    EXPECT_EQ(BackupArchive::fileSetName("/b/Backup.zip", 1), "/b/Backup.zip");
    EXPECT_EQ(BackupArchive::fileSetName("/b/Backup.zip", 0), "/b/Backup.zip");
    EXPECT_EQ(BackupArchive::fileSetName("/b/Backup.zip", 2), "/b/Backup Part 2.zip");
    EXPECT_EQ(BackupArchive::fileSetName("/b/Backup.zip", 999), "/b/Backup Part 999.zip");
    // The base name needs its ".zip" ending: without it, none of the path is kept in the result.
    EXPECT_EQ(BackupArchive::fileSetName("/b/Backup", 3), " Part 3.zip");

    const wxString first = m_work.file("Backup.zip");
    put(first, "TOC.xml", "x");
    put(BackupArchive::fileSetName(first, 2), "a", "x");
    // Part 3 is left out on purpose, so part 4 lies behind a gap.
    put(BackupArchive::fileSetName(first, 4), "b", "x");
    BackupArchive archive(first, m_user.path());
    archive.findParts();
    // The search counts upwards and ends at the first missing number, so part 4 is not in the set
    // and its entry "b" cannot be found.
    ASSERT_EQ(archive.parts().size(), 2u);
    EXPECT_EQ(archive.parts()[1], m_work.file("Backup Part 2.zip"));
    EXPECT_TRUE(archive.getArchEntry("a"));
    EXPECT_FALSE(archive.getArchEntry("b"));
}

TEST_F(BackupArchiveTest, SizeRuleKeepsAnEntryThatReachesTheLimitExactly)
{
    // The size of part 1 after one entry, measured on a first set.
    const wxString dump = source("dump.sql", noise(3000));
    const wxString small = source("small.txt", noise(500, 3));
    // The zipped size depends on compression and headers, so it is measured on a trial set instead
    // of being written down as a number.
    uint64_t first = 0;
    {
        BackupFileSetWriter probe(m_work.file("probe.zip"));
        wxString error;
        ASSERT_TRUE(probe.addFile(dump, "Databases", "DB0.backup", 1.0, error)) << error;
        // Nothing has been committed, so the part still lies under its temporary name.
        first = backupFileSize(probe.temporaryTarget());
    }
    struct Case
    {
        uint64_t limit;
        int parts;
    };
    // The small file is estimated at 500 bytes times 1.0. With a limit of first + 500 the sum just
    // fits and one part is enough; one byte less opens a second part.
    for (const Case& c : {Case{first + 500, 1}, Case{first + 499, 2}})
    {
        // The piece size of 1,048,576 bytes is far above both files, so neither is split and the
        // part limit alone decides.
        BackupFileSetWriter writer(m_work.file("set.zip"), BackupLimits{c.limit, 1u << 20});
        wxString error;
        ASSERT_TRUE(writer.addFile(dump, "Databases", "DB0.backup", 1.0, error)) << error;
        ASSERT_TRUE(writer.addFile(small, "Optional/Data", "small.txt", 1.0, error)) << error;
        EXPECT_EQ(writer.partCount(), c.parts) << c.limit;
    }
}

TEST_F(BackupArchiveTest, LargeFilesGoInPiecesAcrossPartsAndJoinAgain)
{
    const std::string dumpBytes = noise(10000);
    const wxString dump = source("dump.sql", dumpBytes);
    const wxString note = source("note.txt", "small note");
    const wxString target = m_work.file("Backup.zip");
    {
        // Pieces of 4,000 bytes; a part takes an entry while its size and the estimate stay
        // within 7,000 bytes.
        BackupFileSetWriter writer(target, BackupLimits{7000, 4000});
        wxString error;
        ASSERT_TRUE(writer.addFile(dump, "Databases", "DB0.backup", 0.8, error)) << error;
        ASSERT_TRUE(writer.addFile(note, "Optional/Data", "note.txt", 1.0, error)) << error;
        ASSERT_TRUE(writer.addToc(backupTocText(BackupTocHeader(), {{backupDumpEntry(0), "Main", "vn", "u", "h", 5432}},
                                                {"Optional/Data/note.txt"}),
                                  m_work.path(), error))
            << error;
        // Until commit, the new parts exist only under temporary names.
        EXPECT_FALSE(wxFileExists(target));
        ASSERT_TRUE(writer.commit(error)) << error;
        EXPECT_EQ(writer.partCount(), 2);
    }
    // Piece 1 in part 1; pieces 2 and 3 in part 2 and the note after them, never back in
    // part 1; the TOC last in part 1.
    EXPECT_EQ(entriesOf(target), (std::vector<std::string>{"Databases/DB0.backup.001", "TOC.xml"}));
    EXPECT_EQ(entriesOf(m_work.file("Backup Part 2.zip")),
              (std::vector<std::string>{"Databases/DB0.backup.002", "Databases/DB0.backup.003",
                                        "Optional/Data/note.txt"}));

    BackupArchive archive(target, m_user.path());
    archive.findParts();
    // The size asked for under the joined name is the sum of the pieces: 4,000 + 4,000 + 2,000.
    EXPECT_EQ(archive.fileSizeFromBackup("Databases/DB0.backup"), 10000);
    // This lookup takes the name literally, and no entry is called "Databases/DB0.backup" without
    // a piece number.
    EXPECT_EQ(archive.miniunzipFileSize("Databases/DB0.backup", false, false), 0);
    ASSERT_TRUE(wxMkdir(m_work.file("restore")));
    const wxString joined = m_work.file("restore/DB0.backup");
    ASSERT_TRUE(archive.restoreFileFromBackup("Databases/DB0.backup", joined, true, false));
    EXPECT_EQ(readFile(joined), dumpBytes);
    // The folder holds the joined file alone, so no single piece was left beside it.
    EXPECT_EQ(filesIn(m_work.file("restore")), std::vector<wxString>{joined});
    wxString error;
    EXPECT_TRUE(archive.verifyEntry("Databases/DB0.backup", error)) << error;

    // A damaged piece fails the join and leaves the file that was there.
    damage(m_work.file("Backup Part 2.zip"), "Databases/DB0.backup.002");
    // The archive object has already worked with this part, so it is refreshed after the file
    // changed underneath it.
    archive.refresh();
    // Content that differs from the dump makes it visible whether the failed join touched the
    // existing file.
    ASSERT_TRUE(writeFile(joined, "previous"));
    EXPECT_FALSE(archive.restoreFileFromBackup("Databases/DB0.backup", joined, true, false));
    EXPECT_EQ(readFile(joined), "previous");
    EXPECT_EQ(filesIn(m_work.file("restore")), std::vector<wxString>{joined});
    EXPECT_FALSE(archive.verifyEntry("Databases/DB0.backup", error));
    // The error names the damaged piece rather than the joined file, which tells the user which
    // entry is bad.
    EXPECT_TRUE(error.StartsWith("\nInvalid File: Databases/DB0.backup.002")) << error;
}

TEST_F(BackupArchiveTest, NewSetReplacesEveryOldPartOnlyOnCommit)
{
    const wxString target = m_work.file("Backup.zip");
    // Each old part holds an entry with its own number, so a part that was replaced too early can
    // be told apart.
    for (int n = 1; n <= 3; ++n)
        put(BackupArchive::fileSetName(target, n), "old" + std::to_string(n), "old");
    const wxString dump = source("dump.sql", "new dump");
    {
        // A run that ends without commit leaves the old set whole and no temporary part.
        BackupFileSetWriter writer(target);
        wxString error;
        ASSERT_TRUE(writer.addFile(dump, "Databases", "DB0.backup", 0.8, error));
    }
    EXPECT_EQ(entriesOf(target), std::vector<std::string>{"old1"});
    EXPECT_EQ(entriesOf(m_work.file("Backup Part 3.zip")), std::vector<std::string>{"old3"});
    EXPECT_EQ(filesIn(m_work.path()).size(), 4u); // three parts and the dump

    BackupFileSetWriter writer(target);
    wxString error;
    ASSERT_TRUE(writer.addFile(dump, "Databases", "DB0.backup", 0.8, error));
    ASSERT_TRUE(writer.addToc("<VN4Backup Version=\"4.06\" Platform=\"MAC\" PostgresVersion=\"15\"></VN4Backup>",
                              m_work.path(), error));
    // Even with the TOC added, the old set is still in place; the exchange happens in commit.
    EXPECT_EQ(entriesOf(target), std::vector<std::string>{"old1"});
    ASSERT_TRUE(writer.commit(error)) << error;
    EXPECT_EQ(entriesOf(target), (std::vector<std::string>{"Databases/DB0.backup", "TOC.xml"}));
    // The new set has just one part. Old parts 2 and 3 must go, since findParts would otherwise
    // count them as belonging to it.
    EXPECT_FALSE(wxFileExists(m_work.file("Backup Part 2.zip")));
    EXPECT_FALSE(wxFileExists(m_work.file("Backup Part 3.zip")));
    // Also shows that addToc left no working file behind in the folder it was given.
    EXPECT_EQ(filesIn(m_work.path()), (std::vector<wxString>{target, dump}));
}

TEST_F(BackupArchiveTest, RestoreOfOneEntry)
{
    const wxString target = m_work.file("Backup.zip");
    const wxString eAcute = wxString::FromUTF8("\xC3\xA9");
    {
        BackupFileSetWriter writer(target);
        wxString error;
        ASSERT_TRUE(writer.addFile(source("cfg", "config"), "Optional/Config", "a.cfg", 1.0, error));
        ASSERT_TRUE(writer.addFile(source("accent", "accented"), "Optional/Data", eAcute + ".txt", 1.0, error));
        ASSERT_TRUE(writer.addToc("<VN4Backup Version=\"4.06\" Platform=\"MAC\" PostgresVersion=\"15\"></VN4Backup>",
                                  m_work.path(), error));
        ASSERT_TRUE(writer.commit(error));
    }
    // Added straight to the finished part, because these entries stand for an archive with an
    // unwanted name and one with bad data.
    put(target, "Optional/Data/../../escape.txt", "bad");
    // 5,000 bytes of noise leave enough data for the changed byte to fall inside the entry.
    put(target, "Optional/Data/broken.txt", noise(5000));
    damage(target, "Optional/Data/broken.txt");
    // The non-ASCII name is stored in Base64 within its folder.
    EXPECT_EQ(entriesOf(target)[1], "Optional/Data/w6kudHh0");

    BackupArchive archive(target, m_user.path());
    archive.findParts();

    // A presence test touches nothing.
    EXPECT_TRUE(archive.restoreFileFromBackup("Optional/Config/a.cfg", "Optional/Config/a.cfg", false, false));
    // With the third argument false, the call answers whether the entry is there and does not
    // create the target's folder.
    EXPECT_FALSE(wxDirExists(m_user.file("Config")));

    // "Optional" stands for the user folder; missing folders are made.
    EXPECT_TRUE(archive.restoreFileFromBackup("Optional/Config/a.cfg", "Optional/Config/a.cfg", true, false));
    EXPECT_EQ(readFile(m_user.file("Config/a.cfg")), "config");
    // The caller passes the readable name; the archive has to find the Base64 form by itself.
    EXPECT_TRUE(archive.restoreFileFromBackup("Optional/Data/" + eAcute + ".txt", "Optional/Data/" + eAcute + ".txt",
                                              true, false));
    EXPECT_EQ(readFile(m_user.file("Data/" + eAcute + ".txt")), "accented");

    // Absent or damaged: false, and the file in place keeps its content.
    ASSERT_TRUE(writeFile(m_user.file("Data/broken.txt"), "mine"));
    // The target is a full path here, so it is used as it stands instead of going through
    // "Optional".
    EXPECT_FALSE(archive.restoreFileFromBackup("Optional/Data/absent.txt", m_user.file("Data/broken.txt"), true, false));
    EXPECT_FALSE(archive.restoreFileFromBackup("Optional/Data/broken.txt", "Optional/Data/broken.txt", true, false));
    // Damage shows up only while the entry is being read, so the existing file must not be
    // overwritten before the whole entry has proved good.
    EXPECT_EQ(readFile(m_user.file("Data/broken.txt")), "mine");
    // The working copy beside the target has to be gone after the failure as well.
    EXPECT_FALSE(wxFileExists(m_user.file("Data/broken.txt.vnrestore")));

    // A name that climbs out of the user folder is refused even though the archive holds it.
    EXPECT_FALSE(archive.restoreFileFromBackup("Optional/Data/../../escape.txt", "Optional/*.*", true, false));
    // The presence test refuses the name too, so a caller who asks first is not told that the
    // entry can be restored.
    EXPECT_FALSE(archive.restoreFileFromBackup("Optional/Data/../../escape.txt", "Optional/*.*", false, false));
    // "Optional/Data/../.." leads one level above the user folder, which is where the file would
    // have landed.
    EXPECT_FALSE(wxFileExists(m_user.file("../escape.txt")));
    EXPECT_FALSE(wxFileExists(m_user.file("escape.txt")));
    EXPECT_TRUE(wasLogged("wdBackupRestore::restoreFileFromBackup (ERROR)",
                          "Refused entry outside the user folder: Optional/Data/../../escape.txt"));

    // "*.*" targets: the user folder and the entry's path after "Optional".
    EXPECT_TRUE(archive.restoreFileFromBackup("Optional/Config/a.cfg", "Optional/Themes/*.*", true, false));
    // The logged flags mirror the last two arguments: ext is 1 for true and comb is 0 for false.
    EXPECT_TRUE(wasLogged("wdBackupRestore::restoreFileFromBackup",
                          "strFileC:Optional/Config/a.cfg strKeyParam:Optional/Themes/*.* ext:1 comb:0"));
}
} // namespace
