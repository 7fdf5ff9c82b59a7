// Reading a backup's table of contents and checking its file set: refused archives, the
// trimmed oversized TOC, every entry read through (missing and damaged dumps), and the
// salvage of a damaged archive with names that would leave its folder.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Backup/BackupArchive.h"
#include "Backup/BackupFileSet.h"
#include "Backup/BackupToc.h"
#include "Backup/BackupValidation.h"
#include "Backup/ZipTools.h"
#include "BackupTestSupport.h"

namespace
{
using TestSupport::readFile;
using TestSupport::writeFile;

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Points TMPDIR at a folder inside the test's own work folder, so that what the code under test
// puts in the temporary directory stays apart from other runs and can be found again: the salvage
// test expects its rebuilt archive below m_tmp.
class BackupValidationTest : public BackupFixture
{
protected:
    void SetUp() override
    {
        BackupFixture::SetUp();
        const char* old = getenv("TMPDIR");
        // An unset variable and an empty one are different states, so the flag is kept beside the
        // text; TearDown then removes the variable instead of leaving it set to an empty string.
        m_hadTmp = old != nullptr;
        // Copied at once, because the setenv below may make the pointer from getenv invalid.
        if (old)
            m_oldTmp = old;
        m_tmp = m_work.file("tmp");
        wxMkdir(m_tmp);
        setenv("TMPDIR", utf8(m_tmp).c_str(), 1);
    }

    void TearDown() override
    {
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        BackupFixture::TearDown();
    }

    // Adds one entry to the archive at part, by way of a scratch file. The stored name is
    // independent of that file's name, so a test can store a path with .. in it. A failed ASSERT
    // here ends put, not the calling test.
    void put(const wxString& part, const std::string& stored, const std::string& bytes)
    {
        const wxString path = m_work.file("put.tmp");
        ASSERT_TRUE(writeFile(path, bytes));
        char report[zipReportSize];
        ASSERT_EQ(zipAddFileRange(utf8(part), stored, utf8(path), 0, -1, report), 0) << report;
        wxRemoveFile(path);
    }

    // A set of two dumps (the first in pieces over two parts) and a user file.
    wxString backupSet()
    {
        const wxString target = m_work.file("Backup.zip");
        const wxString dump0 = m_work.file("dump0");
        const wxString dump1 = m_work.file("dump1");
        const wxString note = m_work.file("note");
        // EXPECT instead of ASSERT, since a fatal assertion returns without a value and this
        // function has to return a path. The 9000 bytes exceed both limits passed to the writer,
        // the 3000 bytes neither of them.
        EXPECT_TRUE(writeFile(dump0, noise(9000)));
        EXPECT_TRUE(writeFile(dump1, noise(3000, 11)));
        EXPECT_TRUE(writeFile(note, "note"));
        BackupFileSetWriter writer(target, BackupLimits{6000, 4000});
        wxString error;
        EXPECT_TRUE(writer.addFile(dump0, "Databases", backupDumpName(0), 0.8, error));
        EXPECT_TRUE(writer.addFile(dump1, "Databases", backupDumpName(1), 0.8, error));
        EXPECT_TRUE(writer.addFile(note, "Optional/Data", "note.txt", 1.0, error));
        BackupTocHeader header;
        header.postgresVersion = "15.4";
        // The table lists a split dump under its whole name: DB0.backup stands there once, while
        // the archive holds pieces such as DB0.backup.002. It goes in after the files and before
        // the commit.
        EXPECT_TRUE(writer.addToc(backupTocText(header,
                                                {{backupDumpEntry(0), "A", "a", "u", "h", 5432},
                                                 {backupDumpEntry(1), "B", "b", "u", "h", 5432}},
                                                {"Optional/Data/note.txt"}),
                                  m_work.path(), error));
        EXPECT_TRUE(writer.commit(error)) << error;
        EXPECT_GE(writer.partCount(), 2);
        return target;
    }

    wxString m_tmp;
    wxString m_status;
    bool m_hadTmp = false;
    std::string m_oldTmp;
};

TEST_F(BackupValidationTest, WholeSetIsReadThroughWithProgress)
{
    BackupArchive archive(backupSet(), m_user.path());
    BackupValidator validator(archive, m_tmp + "/work", [&](const wxString& text) { m_status += text; });
    wxString error;
    ASSERT_TRUE(validator.validateArchive(error, true, true, false)) << error;
    // The six dots after Files fit three fixed ones, as after TOC, plus one for each of the three
    // listed files. The short set in the next test lists two files and shows five.
    EXPECT_EQ(m_status, "Validation Started\nValidating TOC...Success\nValidating Files......Success\n");
    EXPECT_GE(archive.parts().size(), 2u);
    EXPECT_DOUBLE_EQ(validator.version(), 4.06);
    EXPECT_EQ(validator.platform(), "MAC");
    EXPECT_TRUE(wasLogged("Restore", "Archive Version:4.06 created with VN4 MAC"));
    EXPECT_TRUE(wasLogged("restore", "supplemental zip found:" + m_work.file("Backup Part 2.zip")));
}

TEST_F(BackupValidationTest, MissingOrDamagedEntriesFailTheSet)
{
    // A dump missing from the set.
    {
        const wxString target = m_work.file("Short.zip");
        put(target, "Databases/DB0.backup", "dump");
        put(target, "TOC.xml",
            utf8(backupTocText(BackupTocHeader(),
                               {{backupDumpEntry(0), "A", "a", "u", "h", 1}, {backupDumpEntry(1), "B", "b", "u", "h", 1}},
                               {})));
        BackupArchive archive(target, m_user.path());
        BackupValidator validator(archive, m_tmp + "/work", [&](const wxString& text) { m_status += text; });
        wxString error;
        EXPECT_FALSE(validator.validateArchive(error, true, true, false));
        EXPECT_EQ(error, "\nInvalid File: Databases/DB1.backup\n");
        EXPECT_EQ(validator.status(), 2);
        EXPECT_TRUE(m_status.EndsWith("Validating Files.....Failed.\n")) << m_status;
    }
    // A piece whose data was damaged in the second part.
    {
        const wxString target = backupSet();
        const wxString part2 = m_work.file("Backup Part 2.zip");
        std::string bytes = readFile(part2);
        // A ZIP file stores an entry's name in front of its data and again in the directory at the
        // end, so the first match is the one beside the data.
        const size_t at = bytes.find("Databases/DB0.backup.002");
        ASSERT_NE(at, std::string::npos);
        // The name takes 24 bytes, so this byte lies 276 past its end. XOR with a value other than
        // zero is certain to change it, whatever it was.
        bytes[at + 300] ^= 0x33;
        ASSERT_TRUE(writeFile(part2, bytes));
        BackupArchive archive(target, m_user.path());
        BackupValidator validator(archive, m_tmp + "/work");
        wxString error;
        EXPECT_FALSE(validator.validateArchive(error, true, false, false));
        EXPECT_TRUE(error.StartsWith("\nInvalid File: Databases/DB0.backup.002")) << error;
    }
    // A whole part missing: its pieces are not found.
    {
        backupSet();
        ASSERT_TRUE(wxRemoveFile(m_work.file("Backup Part 2.zip")));
        BackupArchive archive(m_work.file("Backup.zip"), m_user.path());
        BackupValidator validator(archive, m_tmp + "/work");
        wxString error;
        EXPECT_FALSE(validator.validateArchive(error, true, false, false));
    }
}

TEST_F(BackupValidationTest, RefusedTables)
{
    struct Case
    {
        const char* toc; // null: no TOC at all
        const char* error;
    };
    // An empty table and an absent one are told apart: the empty string is stored as an entry and
    // gives Invalid Archive, null stores nothing and gives invalid TOC. The second table has the
    // right root element but lacks attributes that the accepted tables in these tests carry, such
    // as Platform.
    const Case cases[] = {
        {"<VN3Backup Version=\"3.10\" Platform=\"WIN\" >\n</VN3Backup>",
         "Velvane3 Archives can not be restored into Velvane4"},
        {"<VN4Backup Version=\"4.06\">\n</VN4Backup>", "Invalid Archive"},
        {"", "Invalid Archive"},
        {"<Other/>", "Invalid Archive"},
        {nullptr, "invalid TOC"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A new archive for each case, because put adds to one that exists.
        const wxString target = m_work.file(wxString::Format("case%d.zip", n++));
        put(target, "Databases/DB0.backup", "x");
        if (c.toc)
            put(target, "TOC.xml", c.toc);
        BackupArchive archive(target, m_user.path());
        BackupValidator validator(archive, m_tmp + "/work");
        wxString error;
        EXPECT_FALSE(validator.validateArchive(error, true, false, false)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(BackupValidationTest, OversizedTocLosesItsOptionalFiles)
{
    const wxString head = "<VN4Backup Version=\"4.06\" VNVersion=\"4,0,0,0\" Platform=\"MAC\" PostgresVersion=\"15\">\n";
    const wxString files = "<File><Name>Optional/Data/a.txt</Name></File><File><Name>ProcessedHands/h.txt</Name></File>";
    const wxString tail = "</VN4Backup>";
    // Both sides of the limit: a text of exactly backupTocMaxLength is kept as it is, one
    // character more gets it trimmed.
    for (size_t length : {backupTocMaxLength, backupTocMaxLength + 1})
    {
        // Padding inside a processed-hands name brings the text to the length.
        const wxString padName = "<File><Name>ProcessedHands/";
        // The 4 is the length of .txt and the 14 that of the two closing tags, 7 each. What is
        // left to reach the length is filled with p characters.
        const size_t fixed = head.length() + files.length() + tail.length() + padName.length() + 4 + 14;
        const wxString pad = padName + wxString('p', length - fixed) + ".txt</Name></File>";
        const wxString toc = head + files + pad + tail;
        ASSERT_EQ(toc.length(), length);
        const wxString target = m_work.file(wxString::Format("big%zu.zip", length));
        put(target, "TOC.xml", utf8(toc));
        BackupArchive archive(target, m_user.path());
        BackupValidator validator(archive, m_tmp + "/work");
        wxString error;
        ASSERT_TRUE(validator.restoreTOC(error)) << error;
        if (length == backupTocMaxLength)
            EXPECT_EQ(validator.toc(), toc);
        else
        {
            // Just the Optional entry goes, the processed hands stay. Its 45 characters bring a
            // text of one over the limit to 44 below it.
            EXPECT_EQ(validator.toc(), head + "<File><Name>ProcessedHands/h.txt</Name></File>" + pad + tail);
            EXPECT_TRUE(wasLogged("Restore (ERROR)", "The TOC is too big.  Removing all optional files from the XML"));
        }
    }
}

TEST_F(BackupValidationTest, SalvageDropsMissingFilesAndRefusesEscapingNames)
{
    const wxString target = m_work.file("Broken.zip");
    put(target, "Optional/Data/a.txt", "a");
    // Four steps up from Optional/Data: two reach the scratch folder, the third m_tmp and the
    // fourth m_work, which is why escape.txt is looked for in the last two places.
    put(target, "Optional/Data/../../../../escape.txt", "bad");
    put(target, "TOC.xml",
        "<VN4Backup Version=\"3.00\" VNVersion=\"4,0,0,0\" Platform=\"MAC\" PostgresVersion=\"15\">\n"
        "<File><Name>Optional/Data/a.txt</Name></File><File><Name>Optional/Data/gone.txt</Name></File>"
        "<File><Name>Optional/Data/../../../../escape.txt</Name></File></VN4Backup>");
    BackupArchive archive(target, m_user.path());
    BackupValidator validator(archive, m_tmp + "/work");
    wxString error;
    ASSERT_TRUE(validator.restoreTOC(error));
    wxString message;
    ASSERT_TRUE(validator.nonAsciiFilenameRecovery(message)) << message;
    EXPECT_EQ(validator.status(), 0);
    // The salvage writes a new archive and switches the archive object over to it, so later reads
    // through archive use the rebuilt one.
    EXPECT_NE(archive.archivePath(), target);
    EXPECT_TRUE(archive.archivePath().StartsWith(m_tmp + "/__vn4archive__-")) << archive.archivePath();
    // The rebuilt table drops both the missing and the refused file, and its Version goes from
    // 3.00 to 4.06.
    EXPECT_EQ(validator.toc(), "<VN4Backup Version=\"4.06\" VNVersion=\"4,0,0,0\" Platform=\"MAC\" PostgresVersion=\"15\">\n"
                               "<File><Name>Optional/Data/a.txt</Name></File></VN4Backup>");
    EXPECT_TRUE(message.Contains("Refused file outside the user folder: Optional/Data/../../../../escape.txt"))
        << message;
    EXPECT_TRUE(wasLogged("wdBackupRestore::nonAsciiFilenameRecovery",
                          "Can't find file: <Name>Optional/Data/gone.txt</Name> - repairing TOC"));
    EXPECT_TRUE(wasLogged("Restore", "archive salvage success"));
    // Nothing was written outside the scratch folder, and the scratch folder is gone.
    EXPECT_FALSE(wxFileExists(m_tmp + "/escape.txt"));
    EXPECT_FALSE(wxFileExists(m_work.file("escape.txt")));
    // The scratch folder has the path of the rebuilt archive without its extension.
    EXPECT_FALSE(wxDirExists(archive.archivePath().BeforeLast('.')));
    // The rebuilt archive reads and holds the kept file.
    EXPECT_TRUE(archive.restoreFileFromBackup("Optional/Data/a.txt", "Optional/Data/a.txt", true, false));
    // Optional is not part of the path in the user folder: Optional/Data/a.txt arrives as
    // Data/a.txt.
    EXPECT_EQ(readFile(m_user.file("Data/a.txt")), "a");
}

TEST_F(BackupValidationTest, SalvageWithoutTocFails)
{
    const wxString target = m_work.file("NoToc.zip");
    put(target, "Optional/Data/a.txt", "a");
    BackupArchive archive(target, m_user.path());
    BackupValidator validator(archive, m_tmp + "/work");
    // Text passed in comes back in the log entry below, so the caller's reason for trying a
    // salvage is kept when it fails.
    wxString message = "why";
    EXPECT_FALSE(validator.nonAsciiFilenameRecovery(message));
    EXPECT_EQ(validator.status(), 1);
    EXPECT_TRUE(wasLogged("archive salvage error", "why"));
    EXPECT_EQ(archive.archivePath(), target);
}
} // namespace
