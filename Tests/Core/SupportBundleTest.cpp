// The support bundle: its name, comment and entries, the files it leaves out, and the
// settings files it carries with their secrets blanked.
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "Core/Settings/SettingsSecrets.h"
#include "Core/SupportBundle.h"
#include "Support/TestSupport.h"

namespace
{
// One archive member copied out of the stream, so that tests can look at entries in any order
// after the zip has been closed.
struct Entry
{
    wxString name;
    std::string data;
    int flags = 0;
    int method = 0;
};

struct Bundle
{
    // Stays false when the file cannot be opened or when reading stops before the proper end of
    // the archive, so tests assert it before they look at the entries.
    bool ok = false;
    wxString comment;
    std::vector<Entry> entries;
};

// Opens the written archive with the toolkit's own zip reader and copies out everything the tests
// compare. Entries keep the archive's order, which some tests rely on.
Bundle readBundle(const wxString& path)
{
    Bundle bundle;
    wxFFileInputStream file(path, "rb");
    if (!file.IsOk())
        return bundle;
    wxZipInputStream zip(file);
    // GetNextEntry hands over a new object that the caller owns. The unique_ptr frees each one as
    // the next arrives, and a null pointer ends the loop.
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry()))
    {
        Entry read;
        read.name = entry->GetName();
        read.flags = entry->GetFlags();
        read.method = entry->GetMethod();
        char buffer[4096];
        // LastRead gives the bytes of the latest round and is zero at the end of the entry. An
        // entry of 300000 bytes takes many rounds of at most 4096, so the data is appended, not
        // assigned.
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            read.data.append(buffer, zip.LastRead());
        bundle.entries.push_back(read);
    }
    // A damaged archive ends the loop with a null entry too. Only the end-of-file state tells a
    // complete read from a broken one.
    bundle.ok = zip.GetLastError() == wxSTREAM_EOF;
    // A zip stores its comment behind the last entry, so it is fetched once all entries have been
    // passed.
    bundle.comment = zip.GetComment();
    return bundle;
}

std::vector<wxString> names(const Bundle& bundle)
{
    std::vector<wxString> out;
    for (const Entry& entry : bundle.entries)
        out.push_back(entry.name);
    return out;
}

// Builds the file name expected for a bundle written today. wxDateTime counts months from 0, so
// March has the value 2 and needs the added 1 to give "03".
wxString todaysName(const wxString& prefix)
{
    const wxDateTime now = wxDateTime::Now();
    return wxString::Format("%s-SupportBundle-%04i%02i%02i.zip", prefix, now.GetYear(),
                            static_cast<int>(now.GetMonth()) + 1, static_cast<int>(now.GetDay()));
}

class SupportBundleTest : public ::testing::Test
{
protected:
    // Writes a source file below m_files and returns its full path, ready for addFile. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    wxString make(const wxString& relative, const std::string& bytes)
    {
        const wxString path = m_files.file(relative);
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
        return path;
    }

    // Source files and finished bundles live in separate folders, so a bundle never turns up among
    // the files being collected.
    TestSupport::TempDir m_files;
    TestSupport::TempDir m_out;
};
}

// Of the six files below "logs", three may enter: notes.txt misses the pattern, .hidden.log is
// hidden and archived.log lies one level deeper. With plain.txt that makes four entries, and
// missing.cfg adds none.
TEST_F(SupportBundleTest, TheBundleIsNamedByDayAndHoldsTheFilesInOrder)
{
    const wxString accented = wxString::FromUTF8("R\xC3\xA9sum\xC3\xA9.log");
    ASSERT_TRUE(wxMkdir(m_files.file("logs")));
    ASSERT_TRUE(wxMkdir(m_files.file("logs/old")));
    make("logs/Velvane4.log", "main log line\r");
    make("logs/" + accented, "second log\r");
    make("logs/notes.txt", "not a log");
    make("logs/.hidden.log", "hidden");
    make("logs/old/archived.log", "in a sub-folder");
    // Long and uniform, so it is worth compressing, and larger than one read buffer.
    const std::string big(300000, 'L');
    make("logs/big.log", big);
    const wxString settings = make("plain.txt", "x");

    LogZip zip;
    zip.addDirectory(m_files.file("logs"), "*.log");
    zip.addFile(settings);
    zip.addFile(m_files.file("missing.cfg"));
    const wxString path = zip.write("Velvane4", m_out.path());

    EXPECT_EQ(path, m_out.path() + "/" + todaysName("Velvane4"));
    const Bundle bundle = readBundle(path);
    ASSERT_TRUE(bundle.ok);
    EXPECT_EQ(bundle.comment, "ZQW Support Bundle");
    std::vector<wxString> logs;
    for (const wxString& name : names(bundle))
        if (name.EndsWith(".log"))
            logs.push_back(name);
    std::sort(logs.begin(), logs.end()); // the folder lists in file-system order
    // The sort goes by character value, so the capitals "R" and "V" come before the small "b".
    EXPECT_EQ(logs, (std::vector<wxString> {accented, "Velvane4.log", "big.log"}));
    ASSERT_EQ(bundle.entries.size(), 4u);
    EXPECT_EQ(bundle.entries.back().name, "plain.txt"); // added after the folder
    for (const Entry& entry : bundle.entries)
    {
        if (entry.name == accented)
        {
            // Without this flag a reader need not take the stored name as UTF-8, and the accented
            // letters could come out wrong.
            EXPECT_NE(entry.flags & wxZIP_LANG_ENC_UTF8, 0);
            EXPECT_EQ(entry.data, "second log\r");
        }
        if (entry.name == "big.log")
        {
            EXPECT_EQ(entry.method, wxZIP_METHOD_DEFLATE); // tiny files may be stored as they are
            EXPECT_EQ(entry.data, big);
        }
    }
}

// Entries carry the bare file name, so the two logs from different folders share one. Both must be
// kept, in the order they were added, since only their position tells them apart.
TEST_F(SupportBundleTest, FilesOfTheSameNameAndVanishedFiles)
{
    ASSERT_TRUE(wxMkdir(m_files.file("a")));
    ASSERT_TRUE(wxMkdir(m_files.file("b")));
    LogZip zip;
    zip.addFile(make("a/Velvane4.log", "from a"));
    zip.addFile(make("b/Velvane4.log", "from b"));
    const wxString gone = make("gone.log", "soon gone");
    zip.addFile(gone);
    // The file existed when it was added and is gone when write runs. It must be left out without
    // spoiling the rest of the bundle.
    ASSERT_TRUE(wxRemoveFile(gone));
    const Bundle bundle = readBundle(zip.write("Velvane4", m_out.path()));
    ASSERT_TRUE(bundle.ok);
    ASSERT_EQ(bundle.entries.size(), 2u);
    EXPECT_EQ(bundle.entries[0].name, "Velvane4.log");
    EXPECT_EQ(bundle.entries[0].data, "from a");
    EXPECT_EQ(bundle.entries[1].name, "Velvane4.log");
    EXPECT_EQ(bundle.entries[1].data, "from b");
}

// The empty string is how write reports failure, both for a folder that does not exist and for a
// path that is a file. The last check shows that no bundle appeared under the missing folder
// either.
TEST_F(SupportBundleTest, AFolderThatCannotTakeTheBundleGivesAnEmptyResult)
{
    LogZip zip;
    zip.addFile(make("Velvane4.log", "line"));
    EXPECT_EQ(zip.write("Velvane4", m_out.file("missing")), "");
    // A regular file where the folder must be (tests run as root, for whom permissions
    // do not stop a write).
    const wxString notAFolder = make("file-not-folder", "x");
    EXPECT_EQ(zip.write("Velvane4", notAFolder), "");
    EXPECT_FALSE(wxFileExists(m_out.file("missing/" + todaysName("Velvane4"))));
}

// The name depends only on prefix and day, so both calls give the same path. The first bundle
// holds two entries; finding just one afterwards proves that the old archive was replaced and not
// extended.
TEST_F(SupportBundleTest, WritingAgainTheSameDayReplacesTheBundle)
{
    const wxString log = make("Velvane4.log", "first");
    LogZip first;
    first.addFile(log);
    first.addFile(make("Extra.log", "extra"));
    const wxString path = first.write("Velvane4", m_out.path());
    LogZip second;
    make("Velvane4.log", "second");
    second.addFile(log);
    EXPECT_EQ(second.write("Velvane4", m_out.path()), path);
    const Bundle bundle = readBundle(path);
    ASSERT_TRUE(bundle.ok);
    ASSERT_EQ(bundle.entries.size(), 1u);
    EXPECT_EQ(bundle.entries[0].data, "second");
}

// Values disappear for three reasons: the key ends in a secret word, the value starts with "^E:",
// or the group is Security, which covers VneKey. Keys, blanks around "=", line endings and
// ordinary values such as LastUser must come through byte for byte.
TEST_F(SupportBundleTest, SettingsFilesTravelWithTheirSecretsBlanked)
{
    const std::string velvane = "[General]\r\n"
                                "SupportUrl=https://example.org/help\r\n"
                                "LastUser=alice\r\n"
                                "[Database/Entry1]\r\n"
                                "Postgres.User=postgres\r\n"
                                "Postgres.Password=^E:MTIzNDU2\r\n"
                                "[Database]\r\n"
                                "Default.Postgres.Password = hunter2\r\n"
                                "[Security]\r\n"
                                "SettingsKey=MyOwnKey\r\n"
                                "VneKey=0102030405\r\n";
    const std::string gui = "[Window]\nWidth=800\n[Site/Acme]\nApiToken=tok-123\nAccount=^E:c2VjcmV0\n";
    const wxString velvanePath = make("Velvane.cfg", velvane);
    const wxString guiPath = make("GuiSettings.cfg", gui);
    // The text looks like a secret setting but stands in a log, so it must arrive unchanged.
    const std::string log = "Postgres.Password=this stays: logs carry no settings\r";
    LogZip zip;
    zip.addFile(velvanePath);
    zip.addFile(guiPath);
    zip.addFile(make("Velvane4.log", log));
    const Bundle bundle = readBundle(zip.write("Velvane4", m_out.path()));
    ASSERT_TRUE(bundle.ok);
    ASSERT_EQ(bundle.entries.size(), 3u);
    EXPECT_EQ(bundle.entries[0].data, "[General]\r\n"
                                      "SupportUrl=https://example.org/help\r\n"
                                      "LastUser=alice\r\n"
                                      "[Database/Entry1]\r\n"
                                      "Postgres.User=postgres\r\n"
                                      "Postgres.Password=\r\n"
                                      "[Database]\r\n"
                                      "Default.Postgres.Password = \r\n"
                                      "[Security]\r\n"
                                      "SettingsKey=\r\n"
                                      "VneKey=\r\n");
    EXPECT_EQ(bundle.entries[1].data, "[Window]\nWidth=800\n[Site/Acme]\nApiToken=\nAccount=\n");
    EXPECT_EQ(bundle.entries[2].data, log);
    // The files themselves are left as they were.
    EXPECT_EQ(TestSupport::readFile(velvanePath), velvane);
    EXPECT_EQ(TestSupport::readFile(guiPath), gui);
}

// Each pair holds an input and the text expected with "#" as the replacement. A visible mark shows
// where a value was taken out, and that an empty value, as in Empty.Password, gets no mark.
TEST(SettingsSecrets, SecretValuesAreHiddenAndEverythingElseKept)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[Database/Entry2]\nPostgres.Password=abc\n", "[Database/Entry2]\nPostgres.Password=#\n"},
        {"ProxyPASSWORD=abc\nUser=bob", "ProxyPASSWORD=#\nUser=bob"},              // before any group, no last newline
        {"[A]\nlegacyPasswd=\"  spaced  \"\r\n", "[A]\nlegacyPasswd=#\r\n"},        // quoted value, CRLF kept
        {"[A]\nEmpty.Password=\nOther=1\n", "[A]\nEmpty.Password=\nOther=1\n"},    // nothing to hide
        {"[A]\nName=^E:AAAA\n", "[A]\nName=#\n"},                                  // scrambled values
        {"[security]\nAnything=1\n[General]\nAnything=1\n", "[security]\nAnything=#\n[General]\nAnything=1\n"},
        {"[Security/Sub]\nX=1\n", "[Security/Sub]\nX=#\n"},
        {"; Password=in a comment\n# Token=too\n", "; Password=in a comment\n# Token=too\n"},
        {"[A]\nkey\\=Password=v\n", "[A]\nkey\\=Password=#\n"},                   // escaped "=" in the key
        {"[A]\nPasswordHint=remember\n", "[A]\nPasswordHint=remember\n"},          // only the ending counts
        {"[A]\n  Db.Password\t=\tx y\n", "[A]\n  Db.Password\t=\t#\n"},
        {"[A]\nClientSecret=s\nAuthToken=t\nMapApiKey=k\n", "[A]\nClientSecret=#\nAuthToken=#\nMapApiKey=#\n"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(vnxHideSecretSettings(wxString::FromUTF8(input), "#"), wxString::FromUTF8(expected)) << input;
}
