/*
 * Runs ZipExtractor on real archives and compares what it returns with what it leaves on disk, in
 * its error lines and in its log. ArchiveWriter builds each archive in the test's own folder and
 * must be closed before extraction, which is why it mostly lives in an inner block. The extractor
 * unpacks into a new folder below the user's temporary folder, and getLastFolder tells the tests
 * which one that was. Bad input comes from raw entries that misstate their data, from bytes
 * changed or cut after closing, and from limits lowered for a single extraction and then put back.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Import/ZipExtractor.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// Writes a real zip archive entry by entry through minizip's writer. Raw entries carry
// bytes, sizes and checksum exactly as given, so an archive can say what its data is not.
class ArchiveWriter
{
public:
    // Creates the archive, replacing a file already there. zipOpen64 gives null on failure, which
    // ok() reports.
    explicit ArchiveWriter(const wxString& path)
        : m_zip(zipOpen64(static_cast<const char*>(path.fn_str()), APPEND_STATUS_CREATE))
    {
    }
    // The end of the writer's scope finishes the archive, so a test can extract it right after the
    // block.
    ~ArchiveWriter() { close(); }

    bool ok() const { return m_zip != nullptr; }

    // A file entry, compressed as usual.
    void file(const std::string& name, const std::string& data)
    {
        // All zero: the entry gets no date and no attributes.
        zip_fileinfo info{};
        // A failed ASSERT leaves only this method, not the test that called it; the test is marked
        // as failed but goes on.
        ASSERT_EQ(zipOpenNewFileInZip(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(m_zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(m_zip), ZIP_OK);
    }

    // A folder entry ("name/").
    void folder(const std::string& name) { file(name, ""); }

    // An entry whose stored bytes, stated size and checksum are given as they are.
    void raw(const std::string& name, int method, const std::string& bytes, uint64_t statedSize, unsigned long crc)
    {
        zip_fileinfo info{};
        // The last argument, 1, selects raw mode: minizip stores the bytes as they come, so the
        // method is merely what the entry claims about them.
        ASSERT_EQ(zipOpenNewFileInZip2(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                       Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(m_zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        // In raw mode the unpacked size and the checksum are taken from the caller, while the
        // packed size is still counted from the bytes written.
        ASSERT_EQ(zipCloseFileInZipRaw64(m_zip, statedSize, crc), ZIP_OK);
    }

    // zipClose writes the archive's directory at the end of the file; without it the archive
    // cannot be opened. Setting the handle to null lets the destructor call this again after an
    // explicit close.
    void close()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
        m_zip = nullptr;
    }

private:
    // Null if the archive could not be created, and again once it is closed.
    zipFile m_zip;
};

// The zip format's CRC-32 (reflected, polynomial 0xEDB88320).
unsigned long crcOf(const std::string& data)
{
    // The register starts with all bits set and is inverted at the end, so empty data gives
    // 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    uint32_t crc = 0xFFFFFFFFu;
    // The bytes are read as unsigned: a negative char such as '\xFF' would be widened to 32 set
    // bits and disturb the upper part of the register.
    for (unsigned char byte : data)
    {
        crc ^= byte;
        // 0u - (crc & 1u) is a mask: all ones if the lowest bit is set, otherwise zero. The
        // polynomial is thus applied only when a 1 is shifted out, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Keeps the order of the list, so the comparisons also check the order in which entries were
// extracted.
std::vector<wxString> toVector(const Array<wxString>& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

// Every file below the folder, as paths relative to it, sorted.
std::vector<wxString> tree(const wxString& root)
{
    std::vector<wxString> found;
    wxArrayString all;
    // wxDIR_DIRS makes the search go down into subfolders, but only files are put in the list. An
    // empty folder therefore does not show in the result and needs a check of its own.
    wxDir::GetAllFiles(root, &all, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // The extra 1 drops the separator: below "/t/x", which has 4 characters, "/t/x/b/h.txt" is cut
    // from position 5 and gives "b/h.txt". The root must come without a slash at its end.
    for (const wxString& path : all)
        found.push_back(path.Mid(root.length() + 1));
    // The order in which a folder lists its files is not defined, so the result is sorted for
    // comparison with fixed lists.
    std::sort(found.begin(), found.end());
    return found;
}

// GoogleTest makes a new fixture object for each test, so the folders and the log reader are not
// shared between tests.
class ImportZipTest : public ::testing::Test
{
protected:
    // The folder below which the extractor makes one folder per archive.
    wxString tempRoot() const { return Options::getUserTempDirectory(); }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_dir;
};
}

TEST_F(ImportZipTest, FoldersInsideTheArchiveAreKept)
{
    const wxString archive = m_dir.file("hands.zip");
    {
        ArchiveWriter zip(archive);
        ASSERT_TRUE(zip.ok());
        zip.folder("a/");
        zip.file("a/h1.txt", "Hand #1\n");
        // No entry announces "b/" or "b/c/", so the extractor has to make these folders itself.
        zip.file("b/c/h2.txt", "Hand #2\n");
        zip.folder("empty/");
    }
    ZipExtractor extractor;
    const Array<wxString> files = extractor.extract(archive);
    const wxString folder = extractor.getLastFolder();

    // The archive's own folder lies in the user's temporary folder and is named after it.
    EXPECT_EQ(wxFileName(folder).GetPath(), tempRoot());
    EXPECT_TRUE(wxFileName(folder).GetFullName().StartsWith("hands.zip")) << folder;
    // The list names files only, in the order of the archive; "a/" and "empty/" do not appear in
    // it.
    EXPECT_EQ(toVector(files), (std::vector<wxString>{folder + "/a/h1.txt", folder + "/b/c/h2.txt"}));
    EXPECT_EQ(TestSupport::readFile(files[0]), "Hand #1\n");
    EXPECT_EQ(TestSupport::readFile(files[1]), "Hand #2\n");
    EXPECT_TRUE(wxFileName::DirExists(folder + "/empty"));
    EXPECT_TRUE(extractor.getErrors().isEmpty());
    // The count in the log line takes in folders: a/, a/h1.txt, b/c/h2.txt and empty/ make 4.
    EXPECT_EQ(m_user.logged("ZipExtractor"),
              std::vector<wxString>{"Extracting '" + archive + "' to '" + folder + "' (~4 files)"});

    extractor.clear();
    EXPECT_FALSE(wxFileName::DirExists(folder));
    extractor.clear(); // nothing left to do
    EXPECT_FALSE(wxFileName::DirExists(folder));
}

TEST_F(ImportZipTest, EntriesClimbingOutOfTheFolderAreSkipped)
{
    const wxString archive = m_dir.file("evil.zip");
    {
        ArchiveWriter zip(archive);
        zip.file("../evil.txt", "outside");
        // This name goes down one folder and up two, so it ends outside although it does not begin
        // with dots. A look at the start of the name alone would miss it.
        zip.file("a/../../evil2.txt", "outside too");
        zip.file("..\\evil3.txt", "outside on other systems");
        zip.file("/abs.txt", "an absolute name");
        zip.file("\\\\server\\abs.txt", "a network name");
        zip.file("C:\\abs.txt", "a drive");
        // It stands last on purpose: it is extracted only if the skipped entries before it do not
        // end the run.
        zip.file("good.txt", "inside");
    }
    ZipExtractor extractor;
    const Array<wxString> files = extractor.extract(archive);
    const wxString folder = extractor.getLastFolder();

    EXPECT_EQ(toVector(files), std::vector<wxString>{folder + "/good.txt"});
    // Each skipped entry is named for the import's error lines, as well as in the log.
    const std::vector<wxString> skipped = {"../evil.txt", "a/../../evil2.txt", "..\\evil3.txt",
                                           "/abs.txt",    "\\\\server\\abs.txt", "C:\\abs.txt"};
    ASSERT_EQ(extractor.getErrors().getCount(), static_cast<int>(skipped.size()));
    for (size_t i = 0; i < skipped.size(); ++i)
    {
        EXPECT_EQ(extractor.getErrors()[static_cast<int>(i)],
                  "Skipped '" + skipped[i] + "' in " + archive +
                      ": its path leads outside the folder the archive is unpacked into.");
        EXPECT_EQ(m_user.logged("ZipExtractor").at(i + 1),
                  "Warning: Skipping entry outside the temp folder: " + skipped[i]);
    }
    EXPECT_EQ(tree(folder), std::vector<wxString>{"good.txt"});
    // Nothing beside the archive's folder, nor beside the temporary folder.
    EXPECT_EQ(tree(tempRoot()), std::vector<wxString>{wxFileName(folder).GetFullName() + "/good.txt"});
    // GetPath() drops the last part of the temporary folder's path, which leaves its parent.
    EXPECT_FALSE(wxFileExists(wxFileName(tempRoot()).GetPath() + "/evil.txt"));
    EXPECT_FALSE(wxFileExists(wxFileName(tempRoot()).GetPath() + "/evil2.txt"));
}

TEST_F(ImportZipTest, TooLargeAndTooLongEntriesAreSkippedAndTheRestExtracted)
{
    const wxString archive = m_dir.file("big.zip");
    std::string longName;
    // Ten folder names of 100 letters, each with its slash, make 1010 characters, and "h.txt"
    // brings the name to 1015. Each part is short enough for a usual file system; it is the whole
    // path that is too long.
    for (int i = 0; i < 10; ++i)
        longName += std::string(100, static_cast<char>('a' + i)) + "/";
    longName += "h.txt";
    {
        ArchiveWriter zip(archive);
        zip.file("first.txt", "1");
        // The archive says 600 MB: such an entry is not even started.
        zip.raw("big.txt", 0, "tiny", 629145600ull, crcOf("tiny"));
        zip.file(longName, "long");
        zip.file("last.txt", "2");
    }
    ZipExtractor extractor;
    const Array<wxString> files = extractor.extract(archive);
    const wxString folder = extractor.getLastFolder();

    EXPECT_EQ(toVector(files), (std::vector<wxString>{folder + "/first.txt", folder + "/last.txt"}));
    EXPECT_EQ(tree(folder), (std::vector<wxString>{"first.txt", "last.txt"}));
    const std::vector<wxString> log = m_user.logged("ZipExtractor");
    // The "Extracting" line and one line for each of the two skipped entries; the two files
    // extracted add none.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "Warning: Skpping Large File: big.txt (size: 629145600)");
    EXPECT_EQ(log[2], "Error: Tempfile name exceededs MAX_PATH: " + folder + "/" + wxString(longName));
}

// An archive's entries together may put no more than the total into the temporary
// folder, nor bring its disk below the free-space margin: extraction stops at the entry
// that would pass either, that entry leaves nothing behind, the entries before it stay,
// and the user is told which entries were not imported. An archive that states small
// sizes cannot slip past: the copy counts too.
TEST_F(ImportZipTest, ArchiveTotalAndFreeSpaceMarginStopTheExtraction)
{
    const std::string kilobyte(1024, 'x');
    struct Case
    {
        const char* name;
        // The first number is the most bytes one archive may unpack to, the second the free space
        // that must remain on the disk.
        ZipExtractor::Limits limits;
        std::vector<wxString> extracted;
        const char* error; // the user line after the archive's path
    };
    const ZipExtractor::Limits defaults;
    // Each archive holds four files of 1024 bytes. A total of 4096 is just reached and still
    // allowed. With 2048 + 1023 = 3071 two files fit, and the third would need 3072, one byte too
    // many. In the last case the total is the default and the margin is larger than any disk.
    const Case cases[] = {
        {"within the total", {4096, 0}, {"a.txt", "b.txt", "c.txt"}, nullptr},
        {"the third passes the total", {2048 + 1023, 0}, {"a.txt", "b.txt"},
         " unpacks to more than 3071 bytes: 'c.txt' and the entries after it were not imported."},
        {"the first passes the total", {1000, 0}, {}, " unpacks to more than 1000 bytes: 'a.txt' and the entries after it were not imported."},
        {"no disk has that margin", {defaults.archiveTotal, UINT64_MAX / 2}, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString archive = m_dir.file("bomb.zip");
        wxRemoveFile(archive);
        {
            ArchiveWriter zip(archive);
            zip.file("a.txt", kilobyte);
            zip.file("b.txt", kilobyte);
            zip.file("c.txt", kilobyte);
            zip.file("d.txt", kilobyte);
        }
        // setLimits is static, so the limits belong to no single extractor. They are put back
        // right after the extraction, before any check that could leave the test early.
        const ZipExtractor::Limits previous = ZipExtractor::setLimits(c.limits);
        ZipExtractor extractor;
        const Array<wxString> files = extractor.extract(archive);
        ZipExtractor::setLimits(previous);
        const wxString folder = extractor.getLastFolder();

        std::vector<wxString> expected;
        for (const wxString& name : c.extracted)
            expected.push_back(folder + "/" + name);
        // Three names in the table stand for an archive extracted in full, so the fourth file is
        // added here.
        if (c.extracted.size() == 3)
            expected.push_back(folder + "/d.txt");
        EXPECT_EQ(toVector(files), expected);
        std::vector<wxString> onDisk;
        for (const wxString& path : expected)
            onDisk.push_back(path.Mid(folder.length() + 1));
        EXPECT_EQ(tree(folder), onDisk) << "an entry stopped leaves nothing behind";
        if (c.extracted.size() == 3)
        {
            EXPECT_TRUE(extractor.getErrors().isEmpty());
            continue;
        }
        // There is one error line for the whole stop, not one for each entry left out.
        ASSERT_EQ(extractor.getErrors().getCount(), 1);
        // Only the case of the free-space margin gets this far without a text; its line names the
        // temporary folder and is put together below.
        if (c.error)
            EXPECT_EQ(extractor.getErrors()[0], "The archive " + archive + c.error);
        else
            EXPECT_EQ(extractor.getErrors()[0], "Too little free disk space in " + tempRoot() + " to extract 'a.txt' from " +
                                                    archive + ": it and the entries after it were not imported.");
    }

    // Sizes stated far below the data's: the copy stops at the total all the same.
    const wxString liar = m_dir.file("liar.zip");
    {
        ArchiveWriter zip(liar);
        zip.file("a.txt", kilobyte);
        // By the stated sizes both entries come to 1024 + 10 = 1034 bytes, within the 1536 set
        // below. Their data comes to 1024 + 2048 = 3072.
        zip.raw("b.txt", 0, kilobyte + kilobyte, 10, crcOf(kilobyte + kilobyte));
    }
    const ZipExtractor::Limits previous = ZipExtractor::setLimits({1536, 0});
    ZipExtractor extractor;
    const Array<wxString> files = extractor.extract(liar);
    ZipExtractor::setLimits(previous);
    EXPECT_EQ(toVector(files), std::vector<wxString>{extractor.getLastFolder() + "/a.txt"});
    EXPECT_EQ(tree(extractor.getLastFolder()), std::vector<wxString>{"a.txt"});
    EXPECT_FALSE(extractor.getErrors().isEmpty());
}

TEST_F(ImportZipTest, ArchivesOfTheSameNameAreKeptApart)
{
    const wxString first = m_dir.file("one/hands.zip");
    const wxString second = m_dir.file("two/hands.zip");
    // Both folders must exist first, since creating an archive does not create the folder it lies
    // in.
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.file("one")) && wxFileName::Mkdir(m_dir.file("two")));
    {
        ArchiveWriter zip(first);
        zip.file("h.txt", "from one");
        zip.file("only-one.txt", "1");
    }
    {
        ArchiveWriter zip(second);
        zip.file("h.txt", "from two");
    }
    ZipExtractor extractor;
    const Array<wxString> a = extractor.extract(first);
    const wxString folderA = extractor.getLastFolder();
    const Array<wxString> b = extractor.extract(second);
    const wxString folderB = extractor.getLastFolder();

    EXPECT_NE(folderA, folderB);
    ASSERT_EQ(a.getCount(), 2);
    ASSERT_EQ(b.getCount(), 1);
    // The first archive's file is read only after the second was unpacked, so this also shows that
    // the second did not overwrite it.
    EXPECT_EQ(TestSupport::readFile(a[0]), "from one");
    EXPECT_EQ(TestSupport::readFile(b[0]), "from two");
    // The second archive's list holds its own entries only.
    EXPECT_EQ(tree(folderB), std::vector<wxString>{"h.txt"});

    // The same archive twice is unpacked twice, each time afresh.
    const Array<wxString> again = extractor.extract(first);
    EXPECT_NE(extractor.getLastFolder(), folderA);
    EXPECT_EQ(again.getCount(), 2);

    // One call removes the folders of all three extractions, not just the last one.
    extractor.clear();
    EXPECT_TRUE(tree(tempRoot()).empty());
}

TEST_F(ImportZipTest, ABrokenEntryIsReportedAndNothingOfItImported)
{
    struct Case
    {
        const char* what;
        // 0 means stored without compression, Z_DEFLATED means compressed.
        int method;
        std::string bytes;
        uint64_t statedSize;
        unsigned long crc;
    };
    const std::string text = "Hand #7: a text long enough to matter\n";
    // Each case breaks one thing. In the first, the byte 0xFF announces block type 3, which
    // deflate reserves, so inflating fails at the start. In the second, XOR with a constant other
    // than zero gives a checksum that cannot match. In the third, the checksum fits the stored
    // bytes, but 100 more are promised than exist.
    const std::vector<Case> cases = {
        {"data that does not inflate", Z_DEFLATED, std::string(64, '\xFF'), text.size(), crcOf(text)},
        {"a wrong checksum", 0, text, text.size(), crcOf(text) ^ 0x5A5A5A5Au},
        {"data shorter than stated", 0, text, text.size() + 100, crcOf(text)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString archive = m_dir.file("broken.zip");
        {
            ArchiveWriter zip(archive);
            zip.file("before.txt", "ok 1");
            zip.raw("broken.txt", c.method, c.bytes, c.statedSize, c.crc);
            zip.file("after.txt", "ok 2");
        }
        ZipExtractor extractor;
        const Array<wxString> files = extractor.extract(archive);
        const wxString folder = extractor.getLastFolder();

        // Unlike a passed total, a broken entry costs only itself: the entry after it is still
        // extracted.
        EXPECT_EQ(toVector(files), (std::vector<wxString>{folder + "/before.txt", folder + "/after.txt"}));
        EXPECT_FALSE(wxFileExists(folder + "/broken.txt")); // no partial file left to import
        ASSERT_EQ(extractor.getErrors().getCount(), 1);
        EXPECT_TRUE(extractor.getErrors()[0].Contains("'broken.txt'")) << extractor.getErrors()[0];
        EXPECT_TRUE(extractor.getErrors()[0].Contains(archive)) << extractor.getErrors()[0];
        // It is the last line of the log, since extracting after.txt writes none.
        EXPECT_EQ(m_user.logged("ZipExtractor").back(), "Error: Failed reading: " + folder + "/broken.txt");
    }
}

TEST_F(ImportZipTest, WhatIsNoArchiveGivesNothing)
{
    ZipExtractor extractor;
    EXPECT_TRUE(extractor.extract(m_dir.file("missing.zip")).isEmpty());

    const wxString text = m_dir.file("notes.zip");
    ASSERT_TRUE(TestSupport::writeFile(text, "Hand #1: not an archive at all\n"));
    EXPECT_TRUE(extractor.extract(text).isEmpty());
    EXPECT_TRUE(m_user.logged("ZipExtractor").empty()); // no "Extracting" line
    // ... but the caller learns why nothing came of it.
    ASSERT_EQ(extractor.getErrors().getCount(), 1);
    EXPECT_TRUE(extractor.getErrors()[0].Contains(text));

    // A cut-off archive: its directory at the end is gone, so minizip cannot open it.
    const wxString cut = m_dir.file("cut.zip");
    {
        ArchiveWriter zip(m_dir.file("whole.zip"));
        zip.file("h.txt", std::string(5000, 'h'));
    }
    // The record by which a reader finds the directory takes up the last bytes of the file, so
    // half of the file is sure to lack it.
    const std::string whole = TestSupport::readFile(m_dir.file("whole.zip"));
    ASSERT_TRUE(TestSupport::writeFile(cut, whole.substr(0, whole.size() / 2)));
    EXPECT_TRUE(extractor.extract(cut).isEmpty());

    // Neither text nor cut-off archive may leave files behind.
    extractor.clear();
    EXPECT_TRUE(tree(tempRoot()).empty());
}

TEST_F(ImportZipTest, ADamagedDirectoryEndsTheExtractionAndSaysSo)
{
    const wxString archive = m_dir.file("damaged.zip");
    {
        ArchiveWriter zip(archive);
        zip.file("one.txt", "1");
        zip.file("two.txt", "2");
        zip.file("three.txt", "3");
    }
    // Break the directory record of the second entry.
    std::string bytes = TestSupport::readFile(archive);
    // In the zip format these bytes begin a record of the directory at the end of the archive. The
    // headers in front of the files' data begin differently, so the search passes over them.
    const std::string record("PK\x01\x02", 4);
    const size_t first = bytes.find(record);
    ASSERT_NE(first, std::string::npos);
    // Starts behind the first signature, which would otherwise be found again.
    const size_t second = bytes.find(record, first + 4);
    ASSERT_NE(second, std::string::npos);
    // Changes the third byte of the signature. The entry's own header and data stay whole; only
    // the way to it through the directory is broken.
    bytes[second + 2] = 'X';
    ASSERT_TRUE(TestSupport::writeFile(archive, bytes));

    ZipExtractor extractor;
    const Array<wxString> files = extractor.extract(archive);
    // three.txt is missing too, though its record is intact: the directory is read record by
    // record and ends at the broken one.
    EXPECT_EQ(toVector(files), std::vector<wxString>{extractor.getLastFolder() + "/one.txt"});
    ASSERT_EQ(extractor.getErrors().getCount(), 1);
    EXPECT_TRUE(extractor.getErrors()[0].Contains("damaged")) << extractor.getErrors()[0];
    // The message names the last entry that was reached before the damage.
    EXPECT_TRUE(extractor.getErrors()[0].Contains("'one.txt'")) << extractor.getErrors()[0];
}

TEST_F(ImportZipTest, AFileThatCannotBeWrittenInFullIsReportedAndRemoved)
{
    const wxString archive = m_dir.file("full.zip");
    {
        ArchiveWriter zip(archive);
        zip.file("small.txt", "fits");
        zip.file("large.txt", std::string(300000, 'h'));
        zip.file("after.txt", "fits too");
    }
    // The disk "fills up" at 100,000 bytes a file: the write fails instead of the process.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default, writing past the file size limit ends the process with SIGXFSZ. With the signal
    // ignored, the write returns an error instead, so this has to be set before the limit is.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered. The hard limit stays, because a process without special
    // rights could not raise it again afterwards.
    limited.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ZipExtractor extractor;
    const Array<wxString> files = extractor.extract(archive);
    // The limit holds for every file the process writes, so it is lifted before the checks. The
    // signal's handler comes back after that, so it is never in force together with the low limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    const wxString folder = extractor.getLastFolder();
    // small.txt and after.txt stay below 100,000 bytes and are written as usual, so the failure in
    // between does not end the extraction.
    EXPECT_EQ(toVector(files), (std::vector<wxString>{folder + "/small.txt", folder + "/after.txt"}));
    EXPECT_FALSE(wxFileExists(folder + "/large.txt"));
    ASSERT_EQ(extractor.getErrors().getCount(), 1);
    EXPECT_TRUE(extractor.getErrors()[0].Contains("'large.txt'")) << extractor.getErrors()[0];
    EXPECT_EQ(m_user.logged("ZipExtractor").back(), "Error: Failed writing: " + folder + "/large.txt");
}
