// Unpacking zip archives: folder structure, the failures and their log lines, entries
// that would leave the target folder, and archives damaged after some entries.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/ZipExtract.h"
#include "Support/TestSupport.h"

namespace
{
// One entry of a test archive: a name ending in "/" is a folder.
struct Item
{
    std::string name;
    std::string data;
};

// The archive's bytes, stored without compression so that tests can damage them at
// known places.
std::string zipBytes(const std::vector<Item>& items)
{
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory, 0, wxConvUTF8);
        for (const Item& item : items)
        {
            const wxString name = wxString::FromUTF8(item.name);
            if (name.EndsWith("/"))
                zip.PutNextDirEntry(name.Left(name.length() - 1));
            else
            {
                zip.PutNextEntry(name);
                zip.Write(item.data.data(), item.data.size());
            }
        }
        zip.Close();
    }
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Replaces every occurrence (the local header and the central directory both hold the
// name).
std::string patched(std::string bytes, const std::string& from, const std::string& to)
{
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

class ZipExtractTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_user.path());
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
        m_target = m_work.file("target");
        ASSERT_TRUE(wxMkdir(m_target));
    }

    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    wxString archive(const std::string& bytes)
    {
        const wxString path = m_work.file("archive.zip");
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        return path;
    }

    bool extract(const std::string& bytes) { return vnxExtractZipTo(archive(bytes), m_target); }

    std::vector<wxString> errors() const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "vnExtractZipTo (ERROR)");
    }

    std::string unpacked(const wxString& relative) const { return TestSupport::readFile(m_target + "/" + relative); }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_work;
    wxString m_target;
};
}

TEST_F(ZipExtractTest, FoldersAndFilesAreRecreatedWithTheirContent)
{
    const std::string big(200000, 'x');
    ASSERT_TRUE(TestSupport::writeFile(m_target + "/top.txt", "old content that is longer"));
    EXPECT_TRUE(extract(zipBytes({{"app/", ""},
                                  {"app/lib/", ""},
                                  {"app/lib/code.js", "print(1)"},
                                  {"app/empty.txt", ""},
                                  {"app/big.bin", big},
                                  {"top.txt", "new"}})));
    EXPECT_TRUE(wxDirExists(m_target + "/app/lib"));
    EXPECT_EQ(unpacked("app/lib/code.js"), "print(1)");
    EXPECT_TRUE(wxFileExists(m_target + "/app/empty.txt"));
    EXPECT_EQ(unpacked("app/empty.txt"), "");
    EXPECT_EQ(unpacked("app/big.bin"), big);
    EXPECT_EQ(unpacked("top.txt"), "new"); // an existing file is replaced
    EXPECT_TRUE(errors().empty());
}

TEST_F(ZipExtractTest, AnEmptyArchiveWritesNothing)
{
    EXPECT_TRUE(extract(zipBytes({})));
    wxArrayString found;
    EXPECT_EQ(wxDir::GetAllFiles(m_target, &found), 0u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ZipExtractTest, WhatIsNoArchiveFileCannotBeOpened)
{
    for (const wxString& path : {m_work.file("missing.zip"), m_work.path()})
    {
        EXPECT_FALSE(vnxExtractZipTo(path, m_target)) << path;
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back(), "Unable to open zip file:" + path);
    }
}

TEST_F(ZipExtractTest, AFileNeedsItsFolderFromTheArchiveOrTheTarget)
{
    const std::string bytes = zipBytes({{"first.txt", "1"}, {"sub/inner.txt", "2"}, {"last.txt", "3"}});
    EXPECT_FALSE(extract(bytes));
    EXPECT_EQ(unpacked("first.txt"), "1"); // entries before the failure stay
    EXPECT_FALSE(wxFileExists(m_target + "/last.txt"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Unable to extract to: " + m_target + "/sub/inner.txt (from zip file: " +
                               m_work.file("archive.zip") + ")");

    ASSERT_TRUE(wxMkdir(m_target + "/sub"));
    EXPECT_TRUE(extract(bytes));
    EXPECT_EQ(unpacked("sub/inner.txt"), "2");
    EXPECT_EQ(unpacked("last.txt"), "3");
}

TEST_F(ZipExtractTest, EntriesThatWouldLeaveTheTargetAreNeverWritten)
{
    // Names the archive tool would not make: written under a placeholder of the same
    // length, then patched in.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"../escaped.txt", "../escaped.txt"},
        {"a/../../escaped.txt", "a/../../escaped.txt"},
        {"a\\..\\..\\escaped.txt", "a\\..\\..\\escaped.txt"},
    };
    for (const auto& [name, label] : names)
    {
        SCOPED_TRACE(label);
        std::string placeholder(name.size(), 'Q');
        if (name.back() == '/')
            placeholder.back() = '/';
        const std::string bytes =
            patched(zipBytes({{"a/", ""}, {"safe.txt", "ok"}, {placeholder, "evil"}, {"after.txt", "later"}}),
                    placeholder, name);
        const size_t before = errors().size();
        EXPECT_FALSE(extract(bytes));
        EXPECT_EQ(unpacked("safe.txt"), "ok");
        EXPECT_FALSE(wxFileExists(m_work.file("escaped.txt")));
        EXPECT_FALSE(wxFileExists(m_target + "/after.txt"));
        ASSERT_EQ(errors().size(), before + 1);
        EXPECT_TRUE(errors().back().StartsWith("Unable to extract to: " + m_target + "/"));
    }
}

TEST_F(ZipExtractTest, AnAbsoluteNameStaysInsideTheTarget)
{
    const wxString outside = m_work.file("absolute.txt");
    const std::string name = outside.utf8_string();
    const std::string placeholder(name.size(), 'Q');
    const std::string bytes = patched(zipBytes({{placeholder, "evil"}}), placeholder, name);
    vnxExtractZipTo(archive(bytes), m_target);
    EXPECT_FALSE(wxFileExists(outside));
}

TEST_F(ZipExtractTest, AnArchiveDamagedAfterSomeEntriesFails)
{
    const std::string good = zipBytes({{"one.txt", "first entry"}, {"two.txt", "second entry"}, {"three.txt", "3"}});
    const size_t second = good.find("second entry");
    ASSERT_NE(second, std::string::npos);

    struct Damage
    {
        const char* label;
        std::string bytes;
        const char* logPrefix;
        bool firstUnpacked; // a cut-off archive has lost its directory: nothing is unpacked
    };
    std::string badHeader = good;
    // The local header of the third entry sits right after the second entry's data.
    const size_t third = good.find("PK\x03\x04", second);
    ASSERT_NE(third, std::string::npos);
    badHeader[third + 2] = 'X';
    // The central directory's record of the third entry: the archive ends early there.
    std::string badDirectory = good;
    size_t record = good.find("PK\x01\x02");
    for (int i = 0; i < 2 && record != std::string::npos; ++i)
        record = good.find("PK\x01\x02", record + 4);
    ASSERT_NE(record, std::string::npos);
    badDirectory[record + 2] = 'X';
    std::string badData = good;
    badData[second] = 'S'; // the stored checksum no longer matches
    const std::vector<Damage> cases = {
        {"cut off inside the second entry", good.substr(0, second + 4), "", false},
        {"cut off after the second entry", good.substr(0, third + 10), "", false},
        {"broken header of the third entry", badHeader, "Unable to read zip entry: three.txt", true},
        {"broken directory record of the third entry", badDirectory, "", true},
        {"wrong checksum of the second entry", badData, "Unable to read zip entry: two.txt", true},
    };
    for (const Damage& damage : cases)
    {
        SCOPED_TRACE(damage.label);
        if (wxFileExists(m_target + "/one.txt"))
            wxRemoveFile(m_target + "/one.txt");
        const size_t before = errors().size();
        EXPECT_FALSE(extract(damage.bytes));
        EXPECT_EQ(wxFileExists(m_target + "/one.txt"), damage.firstUnpacked);
        if (damage.firstUnpacked)
        {
            EXPECT_EQ(unpacked("one.txt"), "first entry");
        }
        ASSERT_GT(errors().size(), before);
        const wxString expected =
            *damage.logPrefix ? wxString(damage.logPrefix) : "Damaged zip file:" + m_work.file("archive.zip");
        EXPECT_TRUE(errors().back().StartsWith(expected)) << errors().back();
    }
}
