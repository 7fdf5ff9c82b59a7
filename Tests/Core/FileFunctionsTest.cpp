#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;

std::string native(const wxString& path)
{
    return std::string(path.fn_str());
}

bool makeDir(const wxString& path)
{
    return ::mkdir(native(path).c_str(), 0755) == 0;
}

bool exists(const wxString& path)
{
    struct stat st;
    return ::lstat(native(path).c_str(), &st) == 0;
}

mode_t modeOf(const wxString& path)
{
    struct stat st;
    return ::stat(native(path).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::string bytesOf(const Buffer& b)
{
    return b.getSize() ? std::string(reinterpret_cast<const char*>(b.getData(0)), static_cast<size_t>(b.getSize()))
                       : std::string();
}

std::string bytesOf(const wxMemoryBuffer& b)
{
    return std::string(static_cast<const char*>(b.GetData()), b.GetDataLen());
}

Buffer bufferOf(const std::string& s)
{
    return Buffer(static_cast<int>(s.size()), s.data());
}

std::set<wxString> setOf(const Array<wxString>& a)
{
    std::set<wxString> s;
    for (int i = 0; i < a.getCount(); ++i)
        s.insert(a[i]);
    return s;
}

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// An enciphered data file as the program ships them: a 3-byte header, then each plain
// byte plus the key byte (five values used in turn), modulo 256.
std::string encipher(const std::string& plain, const unsigned char key[5])
{
    std::string out = "VN1";
    for (size_t k = 0; k < plain.size(); ++k)
        out += static_cast<char>(static_cast<unsigned char>(plain[k]) + key[k % 5]);
    return out;
}

constexpr unsigned char kShippedKey[5] = {0x5A, 0x13, 0xC7, 0x2E, 0x91};

// Each test works in a temporary folder that also serves as the user folder, so settings
// and the log stay inside it.
class FileFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedApp = Options::getAppDirectory();
        Options::setUserDirectory(m_dir.file("user"));
    }
    void TearDown() override
    {
        logShutdownForTests();
        Options::setUserDirectory(wxString());
        Options::setAppDirectory(m_savedApp);
    }

    wxString path(const wxString& name) const { return m_dir.file(name); }

    void startLog() { logInit(true); }
    std::string logText() const { return TestSupport::readFile(Options::getLogDirectory() + "/Velvane4.log"); }

    TestSupport::TempDir m_dir;
    wxString m_savedApp;
};
}

// ---------------------------------------------------------------------------------------
// Whole-file reading and writing

TEST_F(FileFunctions, WritesUtf8WithoutByteOrderMarkAndReadsBytesAsLatin1)
{
    ASSERT_TRUE(wxWriteFile(path("e.txt"), wxString(wxUniChar(0xE9))));
    EXPECT_EQ(TestSupport::readFile(path("e.txt")), "\xC3\xA9");
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(modeOf(path("e.txt")), 0666u & ~mask); // a new file gets the usual mode

    ASSERT_TRUE(TestSupport::writeFile(path("raw.txt"), "\xE9\x41"));
    const wxString text = wxReadFile(path("raw.txt"));
    ASSERT_EQ(text.length(), 2u);
    EXPECT_EQ(text[0], wxUniChar(0xE9));
    EXPECT_EQ(text[1], wxUniChar('A'));

    // Bytes are written as they are, NUL included.
    const char bytes[] = {'a', '\0', 'b'};
    ASSERT_TRUE(wxWriteFile(path("bytes.bin"), bytes, 3));
    EXPECT_EQ(TestSupport::readFile(path("bytes.bin")), std::string("a\0b", 3));
    ASSERT_TRUE(wxWriteFile(path("bytes.bin"), bytes, 0));
    EXPECT_EQ(TestSupport::readFile(path("bytes.bin")), "");
}

TEST_F(FileFunctions, RewritingReplacesTheFileWholeAndKeepsItsMode)
{
    ASSERT_TRUE(wxWriteFile(path("f.txt"), "a long first version of the file"));
    ASSERT_EQ(::chmod(native(path("f.txt")).c_str(), 0640), 0);
    ASSERT_TRUE(wxWriteFile(path("f.txt"), "short"));
    EXPECT_EQ(TestSupport::readFile(path("f.txt")), "short");
    EXPECT_EQ(modeOf(path("f.txt")), 0640u);

    // No temporary file is left beside it.
    wxArrayString names;
    wxDir::GetAllFiles(m_dir.path(), &names, wxEmptyString, wxDIR_FILES);
    EXPECT_EQ(names.size(), 1u);

    // A folder that does not exist, or a folder standing at the path, is a failure.
    EXPECT_FALSE(wxWriteFile(path("missing/f.txt"), "x"));
    ASSERT_TRUE(makeDir(path("adir")));
    EXPECT_FALSE(wxWriteFile(path("adir"), "x"));
}

TEST_F(FileFunctions, WritingThroughALinkChangesTheLinkedFile)
{
    ASSERT_TRUE(TestSupport::writeFile(path("real.txt"), "old"));
    ASSERT_EQ(::symlink(native(path("real.txt")).c_str(), native(path("link.txt")).c_str()), 0);
    ASSERT_TRUE(wxWriteFile(path("link.txt"), "new"));
    EXPECT_EQ(TestSupport::readFile(path("real.txt")), "new");
    struct stat st;
    ASSERT_EQ(::lstat(native(path("link.txt")).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileFunctions, ReadsHonourTheMaximumLengthAndTheCurrentPosition)
{
    ASSERT_TRUE(TestSupport::writeFile(path("d.txt"), "0123456789"));
    EXPECT_EQ(wxReadFile(path("d.txt"), 0), "0123456789");
    EXPECT_EQ(wxReadFile(path("d.txt"), -1), "0123456789");
    EXPECT_EQ(wxReadFile(path("d.txt"), 4), "0123");
    EXPECT_EQ(wxReadFile(path("d.txt"), 100), "0123456789");
    EXPECT_EQ(wxReadFile(path("missing.txt")), "");
    EXPECT_EQ(wxReadFile(m_dir.path()), ""); // a folder is not a file

    wxFFile file(path("d.txt"), "rb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_TRUE(file.Seek(6));
    EXPECT_EQ(wxReadFile(file, 0), "6789");
    ASSERT_TRUE(file.Seek(2));
    EXPECT_EQ(wxReadFile(file, 3), "234");
    EXPECT_EQ(bytesOf(wxReadFileToBuffer(file, 0)), "56789");
    EXPECT_TRUE(wxReadFileToBuffer(file, 0) == Buffer::null); // at the end

    EXPECT_EQ(bytesOf(wxReadFileToBuffer(path("d.txt"), 3)), "012");
    EXPECT_TRUE(wxReadFileToBuffer(path("missing.txt")) == Buffer::null);
    EXPECT_EQ(bytesOf(wxReadFileMB(path("d.txt"), 5)), "01234");
    EXPECT_EQ(wxReadFileMB(path("missing.txt")).GetDataLen(), 0u);
}

TEST_F(FileFunctions, EncipheredFilesAreNeverReadWholeAsText)
{
    ASSERT_TRUE(TestSupport::writeFile(path("a.vne"), "0123456789abcdef"));
    EXPECT_EQ(wxReadFile(path("a.vne"), 0), "");
    EXPECT_EQ(wxReadFileRetry(path("a.vne"), 0), "");
    EXPECT_EQ(wxReadFile(path("a.vne"), 10), "0123456789");
    // The suffix is compared case-sensitively.
    ASSERT_TRUE(TestSupport::writeFile(path("b.VNE"), "plain"));
    EXPECT_EQ(wxReadFile(path("b.VNE"), 0), "plain");
}

// ---------------------------------------------------------------------------------------
// Enciphered data files

TEST_F(FileFunctions, DeciphersWithTheShippedKey)
{
    const std::string plain = "<Layout name=\"Table\">\xE9\x00\xFF</Layout>";
    ASSERT_TRUE(TestSupport::writeFile(path("data.vne"), encipher(plain, kShippedKey)));
    EXPECT_EQ(bytesOf(wxReadFileMB(path("data.vne"), 0)), plain);
    // With a maximum length the bytes come as stored.
    EXPECT_EQ(bytesOf(wxReadFileMB(path("data.vne"), 5)), encipher(plain, kShippedKey).substr(0, 5));

    wxMemoryBuffer raw;
    raw.AppendData("VN1\x5B\x15", 5);
    EXPECT_EQ(bytesOf(wxDecrypt(raw)), "\x01\x02");
}

TEST_F(FileFunctions, AnXmlPathReadsTheEncipheredFileBesideIt)
{
    const std::string plain = "<Profiles><Profile id=\"1\"/></Profiles>";
    ASSERT_TRUE(TestSupport::writeFile(path("x.xml"), "<plain/>"));
    ASSERT_TRUE(TestSupport::writeFile(path("x.xml.vne"), encipher(plain, kShippedKey)));
    EXPECT_EQ(bytesOf(wxReadFileMB(path("x.xml"), 0)), plain);
    // Deciphered also with a positive maximum length (which includes the header).
    EXPECT_EQ(bytesOf(wxReadFileMB(path("x.xml"), 8)), plain.substr(0, 5));

    ASSERT_TRUE(TestSupport::writeFile(path("y.xml"), "<plain/>"));
    EXPECT_EQ(bytesOf(wxReadFileMB(path("y.xml"), 0)), "<plain/>");
}

TEST_F(FileFunctions, InputShorterThanTheHeaderDeciphersToNothing)
{
    for (const std::string& s : {std::string(), std::string("V"), std::string("VN1")})
    {
        wxMemoryBuffer b;
        b.AppendData(s.data(), s.size());
        EXPECT_EQ(wxDecrypt(b).GetDataLen(), 0u) << s.size();
    }
    ASSERT_TRUE(TestSupport::writeFile(path("empty.vne"), ""));
    EXPECT_EQ(wxReadFileMB(path("empty.vne")).GetDataLen(), 0u);
}

TEST_F(FileFunctions, TheKeyIsASettingWithTheShippedKeyAsDefault)
{
    const std::string plain = "secret table layout";
    const unsigned char other[5] = {0x01, 0x02, 0x03, 0xA0, 0xFF};
    ASSERT_TRUE(TestSupport::writeFile(path("k.vne"), encipher(plain, other)));

    Options::setString("Security", "VneKey", "010203A0FF");
    EXPECT_EQ(bytesOf(wxReadFileMB(path("k.vne"))), plain);

    // Malformed values fall back to the shipped key.
    ASSERT_TRUE(TestSupport::writeFile(path("s.vne"), encipher(plain, kShippedKey)));
    for (const char* bad : {"010203A0F", "010203A0FF00", "01020ZA0FF", "0x0203A0FF"})
    {
        Options::setString("Security", "VneKey", bad);
        EXPECT_EQ(bytesOf(wxReadFileMB(path("s.vne"))), plain) << bad;
    }
    Options::setString("Security", "VneKey", "");
    EXPECT_EQ(bytesOf(wxReadFileMB(path("s.vne"))), plain);
}

// ---------------------------------------------------------------------------------------
// Retries

TEST_F(FileFunctions, OpenRetriesFourTimes250msApartAndLogsEachFailure)
{
    startLog();
    wxFFile file;
    wxString error = "untouched";
    const auto start = Clock::now();
    EXPECT_FALSE(vnxReadRetry(file, path("never.txt"), error));
    const long elapsed = msSince(start);
    EXPECT_GE(elapsed, 900);
    EXPECT_LT(elapsed, 3000);
    EXPECT_EQ(error, "Unable to open file: " + path("never.txt"));
    EXPECT_FALSE(file.IsOpened());

    const std::string log = logText();
    for (int i = 1; i <= 4; ++i)
    {
        const std::string line = "[System] Warning: Open Failed, Try " + std::to_string(i) + ": " +
                                 native(path("never.txt")) + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(log.find("Try 5"), std::string::npos);
}

TEST_F(FileFunctions, OpenRetrySucceedsWhenTheFileAppearsMeanwhile)
{
    const wxString target = path("late.txt");
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        TestSupport::writeFile(path("late.tmp"), "hand #1");
        ::rename(native(path("late.tmp")).c_str(), native(target).c_str());
    });
    wxFFile file;
    wxString error = "untouched";
    const auto start = Clock::now();
    const bool opened = vnxReadRetry(file, target, error);
    const long elapsed = msSince(start);
    writer.join();

    ASSERT_TRUE(opened);
    EXPECT_GE(elapsed, 400);
    EXPECT_LT(elapsed, 1000); // found by the third attempt, at about 500 ms
    EXPECT_EQ(error, "untouched");
    ASSERT_TRUE(file.IsOpened());
    EXPECT_EQ(wxReadFile(file), "hand #1");
}

TEST_F(FileFunctions, ReadRetryGivesEmptyFilesAtOnceAndReadsOthersWhole)
{
    ASSERT_TRUE(TestSupport::writeFile(path("empty.txt"), ""));
    const auto start = Clock::now();
    EXPECT_EQ(wxReadFileRetry(path("empty.txt")), "");
    EXPECT_LT(msSince(start), 200);

    ASSERT_TRUE(TestSupport::writeFile(path("h.txt"), "PokerStars Hand #1"));
    EXPECT_EQ(wxReadFileRetry(path("h.txt")), "PokerStars Hand #1");
    EXPECT_EQ(wxReadFileRetry(path("h.txt"), 10), "PokerStars");
    EXPECT_EQ(wxReadFileRetry(path("missing.txt")), "");

    wxFFile file(path("h.txt"), "rb");
    ASSERT_TRUE(file.Seek(11));
    EXPECT_EQ(wxReadFileRetry(file, 0), "Hand #1");
}

// ---------------------------------------------------------------------------------------
// Scrambling

TEST(FileFunctionsXor, ScramblesWithARepeatingKeyAndUndoesItself)
{
    const std::string plain = "postgres-password";
    const Buffer data = bufferOf(plain);
    const Buffer scrambled = wxEncryptXOR(data, "key");
    ASSERT_EQ(scrambled.getSize(), static_cast<int>(plain.size()));
    const std::string s = bytesOf(scrambled);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(s[i]), static_cast<unsigned char>(plain[i] ^ "key"[i % 3])) << i;
    EXPECT_FALSE(scrambled == data);
    EXPECT_EQ(bytesOf(data), plain); // the input is untouched
    EXPECT_EQ(bytesOf(wxDecryptXOR(scrambled, "key")), plain);

    // A key longer than the data, and a key character beyond ASCII (its Latin-1 byte).
    const std::string expected = {char('a' ^ 'x'), char('b' ^ 'y')};
    EXPECT_EQ(bytesOf(wxEncryptXOR(bufferOf("ab"), "xyz123")), expected);
    EXPECT_EQ(bytesOf(wxEncryptXOR(bufferOf("a"), wxString(wxUniChar(0xE9)))), std::string(1, char('a' ^ 0xE9)));

    EXPECT_EQ(wxEncryptXOR(data, "").getSize(), 0);
    EXPECT_EQ(wxEncryptXOR(Buffer::null, "key").getSize(), 0);
    EXPECT_EQ(wxDecryptXOR(data, "").getSize(), 0);
}

// ---------------------------------------------------------------------------------------
// Copying and permissions

TEST_F(FileFunctions, CopiesAFileWithItsModeAndRefusesAnExistingDestination)
{
    ASSERT_TRUE(TestSupport::writeFile(path("src.txt"), "source"));
    ASSERT_EQ(::chmod(native(path("src.txt")).c_str(), 0604), 0);
    ASSERT_TRUE(vnCopyFile(path("src.txt"), path("dst.txt"), false));
    EXPECT_EQ(TestSupport::readFile(path("dst.txt")), "source");
    EXPECT_EQ(modeOf(path("dst.txt")), 0604u);

    ASSERT_TRUE(TestSupport::writeFile(path("dst.txt"), "destination"));
    startLog();
    EXPECT_FALSE(vnCopyFile(path("src.txt"), path("dst.txt"), false));
    EXPECT_EQ(TestSupport::readFile(path("src.txt")), "source");
    EXPECT_EQ(TestSupport::readFile(path("dst.txt")), "destination");
    EXPECT_EQ(logText().find("vnxCopyFile"), std::string::npos); // a silent refusal

    EXPECT_TRUE(vnCopyFile(path("src.txt"), path("dst.txt"), true));
    EXPECT_EQ(TestSupport::readFile(path("dst.txt")), "source");
}

TEST_F(FileFunctions, CopiesAFolderWithItsContents)
{
    ASSERT_TRUE(makeDir(path("tree")));
    ASSERT_TRUE(makeDir(path("tree/sub")));
    ASSERT_TRUE(TestSupport::writeFile(path("tree/a.txt"), "a"));
    ASSERT_TRUE(TestSupport::writeFile(path("tree/sub/b.txt"), "b"));
    ASSERT_TRUE(makeDir(path("old")));
    ASSERT_TRUE(TestSupport::writeFile(path("old/stale.txt"), "stale"));

    ASSERT_TRUE(vnCopyFile(path("tree"), path("copy"), false));
    EXPECT_EQ(TestSupport::readFile(path("copy/a.txt")), "a");
    EXPECT_EQ(TestSupport::readFile(path("copy/sub/b.txt")), "b");

    // Overwriting replaces the whole folder.
    ASSERT_TRUE(vnCopyFile(path("tree"), path("old"), true));
    EXPECT_FALSE(exists(path("old/stale.txt")));
    EXPECT_EQ(TestSupport::readFile(path("old/sub/b.txt")), "b");
}

TEST_F(FileFunctions, FailedCopiesAreLoggedAndNeverLoseTheSource)
{
    startLog();
    EXPECT_FALSE(vnCopyFile(path("missing.txt"), path("out.txt"), false));
    EXPECT_FALSE(exists(path("out.txt")));
    EXPECT_NE(logText().find("[System] Error: vnxCopyFile: "), std::string::npos);

    // Overwriting a file with itself would remove the only copy first.
    ASSERT_TRUE(TestSupport::writeFile(path("self.txt"), "only copy"));
    EXPECT_FALSE(vnCopyFile(path("self.txt"), path("self.txt"), true));
    EXPECT_EQ(TestSupport::readFile(path("self.txt")), "only copy");

    // A folder copied into itself would never end.
    ASSERT_TRUE(makeDir(path("loop")));
    ASSERT_TRUE(TestSupport::writeFile(path("loop/f.txt"), "f"));
    EXPECT_FALSE(vnCopyFile(path("loop"), path("loop/inner"), false));
    EXPECT_FALSE(exists(path("loop/inner")));
    EXPECT_EQ(TestSupport::readFile(path("loop/f.txt")), "f");
}

TEST_F(FileFunctions, MakeFileWriteableAddsTheOwnersWriteBit)
{
    ASSERT_TRUE(TestSupport::writeFile(path("ro.txt"), "x"));
    ASSERT_EQ(::chmod(native(path("ro.txt")).c_str(), 0444), 0);
    EXPECT_TRUE(Vnx::makeFileWriteable(path("ro.txt")));
    EXPECT_EQ(modeOf(path("ro.txt")), 0644u);
    EXPECT_FALSE(Vnx::makeFileWriteable(path("missing.txt")));
}

// ---------------------------------------------------------------------------------------
// Tests of files, names and space

TEST_F(FileFunctions, FileInUseByThisOrAnotherProcess)
{
    ASSERT_TRUE(TestSupport::writeFile(path("hh.txt"), "hand"));
    EXPECT_FALSE(vnxIsFileInUse(path("hh.txt")));
    EXPECT_FALSE(vnxIsFileInUse(path("missing.txt")));
    {
        wxFFile open(path("hh.txt"), "rb");
        ASSERT_TRUE(open.IsOpened());
        EXPECT_TRUE(vnxIsFileInUse(path("hh.txt")));
    }
    EXPECT_FALSE(vnxIsFileInUse(path("hh.txt")));

    // A child process holding the file on descriptor 3.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string file = native(path("hh.txt"));
    posix_spawn_file_actions_addopen(&actions, 3, file.c_str(), O_RDONLY, 0);
    char sleepProgram[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleepProgram, seconds, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawnp(&child, "sleep", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_TRUE(vnxIsFileInUse(path("hh.txt")));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(vnxIsFileInUse(path("hh.txt")));
}

TEST(FileFunctionsNames, ValidFileNames)
{
    for (const char* bad : {"a\\b", "a/b", "C:drive", "*.txt", "why?", "say \"hi\"", "<tag", "tag>", "a|b"})
        EXPECT_FALSE(vnxValidFileName(bad)) << bad;
    for (const char* good : {"", "My Hand History.txt", "..", "a.b.c", "Zo\xC3\xAB (1) - copy"})
        EXPECT_TRUE(vnxValidFileName(wxString::FromUTF8(good))) << good;
}

TEST_F(FileFunctions, ApplicationExistsMeansAFolderExists)
{
    ASSERT_TRUE(makeDir(path("Velvane 4.app")));
    ASSERT_TRUE(TestSupport::writeFile(path("file.app"), ""));
    EXPECT_TRUE(Vnx::ApplicationExists(path("Velvane 4.app")));
    EXPECT_FALSE(Vnx::ApplicationExists(path("file.app")));
    EXPECT_FALSE(Vnx::ApplicationExists(path("none.app")));
}

TEST_F(FileFunctions, DiskSpaceCheck)
{
    startLog();
    EXPECT_TRUE(vnxCheckDiskSpace(m_dir.path(), 0));
    EXPECT_FALSE(vnxCheckDiskSpace(m_dir.path(), UINT64_MAX));
    const std::string log = logText();
    const std::string line = "[System] Path: " + native(m_dir.path()) + ", Free: ";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(log.find("mb, Required: 17592186044415mb\n", at), std::string::npos);

    // Requiring exactly the free space is not enough. The volume's free space can move
    // between the two questions, so the equality is tried a few times.
    bool refused = false;
    for (int attempt = 0; attempt < 5 && !refused; ++attempt)
    {
        struct statvfs vfs;
        ASSERT_EQ(::statvfs(native(m_dir.path()).c_str(), &vfs), 0);
        refused = !vnxCheckDiskSpace(m_dir.path(), static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize);
    }
    EXPECT_TRUE(refused);

    // When the space cannot be found out, the check lets the caller go on.
    EXPECT_TRUE(vnxCheckDiskSpace(path("missing/deeper"), UINT64_MAX));
    EXPECT_NE(logText().find("[System] Error: wxGetDiskSpace failed\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Folders

TEST_F(FileFunctions, MkPathCreatesEveryMissingLevel)
{
    EXPECT_TRUE(vnMkPath(m_dir.path()));

    ASSERT_TRUE(makeDir(path("one")));
    EXPECT_TRUE(vnMkPath(path("one/two/three")));
    EXPECT_TRUE(wxDirExists(path("one/two")));
    EXPECT_TRUE(wxDirExists(path("one/two/three")));
    EXPECT_TRUE(vnMkPath(path("one/two/three"))); // already there
    EXPECT_TRUE(vnMkPath(path("trailing/slash/")));
    EXPECT_TRUE(wxDirExists(path("trailing/slash")));

    // A file standing where a folder must go.
    ASSERT_TRUE(TestSupport::writeFile(path("blocker"), ""));
    EXPECT_FALSE(vnMkPath(path("blocker")));
    EXPECT_FALSE(vnMkPath(path("blocker/inner")));
    EXPECT_FALSE(vnMkPath(""));
}

TEST_F(FileFunctions, ListsFilesAndFoldersWithTheirFilters)
{
    const wxString d = path("list");
    ASSERT_TRUE(makeDir(d));
    for (const char* name : {"a.txt", "b.log", ".hidden", ".FRconfig", ".fr_settings", "thumbs.db", "Thumbs.DB", "c.TXT"})
        ASSERT_TRUE(TestSupport::writeFile(d + "/" + name, "x"));
    for (const char* name : {"sub", ".git", "logs.txt"})
        ASSERT_TRUE(makeDir(d + "/" + name));
    ASSERT_EQ(::symlink("a.txt", native(d + "/link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("sub", native(d + "/linkdir").c_str()), 0);

    const std::set<wxString> files = {d + "/a.txt", d + "/b.log", d + "/.FRconfig", d + "/.fr_settings",
                                      d + "/c.TXT", d + "/link.txt"};
    EXPECT_EQ(setOf(wxDirFiles(d, "")), files);
    EXPECT_EQ(setOf(wxDirFiles(d + "/", "")), files); // the separator is not doubled
    EXPECT_EQ(setOf(wxDirFiles(d, "*.txt")), (std::set<wxString>{d + "/a.txt", d + "/link.txt"}));
    EXPECT_EQ(setOf(wxDirFiles(d, "?.log")), (std::set<wxString>{d + "/b.log"}));

    EXPECT_EQ(setOf(wxDirDirectories(d, "")),
              (std::set<wxString>{d + "/sub", d + "/.git", d + "/logs.txt", d + "/linkdir"}));
    EXPECT_EQ(setOf(wxDirDirectories(d, "*.txt")), (std::set<wxString>{d + "/logs.txt"}));

    EXPECT_EQ(wxDirFiles(path("missing"), "").getCount(), 0);
    EXPECT_EQ(wxDirDirectories(path("list/a.txt"), "").getCount(), 0);
}

TEST_F(FileFunctions, RecursiveListingsDescendEverywhereAndFilterOnlyResults)
{
    const wxString d = path("rec");
    for (const char* dir : {"", "/hands", "/hands/2024", "/hands/2024/keep-jan", "/other", "/.hidden"})
        ASSERT_TRUE(makeDir(d + dir));
    for (const char* file : {"/top.txt", "/hands/h1.txt", "/hands/2024/h2.txt", "/hands/2024/keep-jan/h3.txt",
                             "/hands/2024/notes.log", "/.hidden/h4.txt"})
        ASSERT_TRUE(TestSupport::writeFile(d + file, "x"));

    const Array<wxString> files = wxDirFilesRecursive(d, "*.txt");
    EXPECT_EQ(setOf(files), (std::set<wxString>{d + "/top.txt", d + "/hands/h1.txt", d + "/hands/2024/h2.txt",
                                                d + "/hands/2024/keep-jan/h3.txt", d + "/.hidden/h4.txt"}));
    // The folder's own files come before those of its sub-folders.
    ASSERT_GT(files.getCount(), 0);
    EXPECT_EQ(files[0], d + "/top.txt");

    const Array<wxString> dirs = wxDirDirectoriesRecursive(d, "keep*");
    ASSERT_EQ(dirs.getCount(), 1);
    EXPECT_EQ(dirs[0], d + "/hands/2024/keep-jan");
    EXPECT_EQ(wxDirDirectoriesRecursive(d, "").getCount(), 5);
}

TEST_F(FileFunctions, RecursiveListingsEndOnLinksBackIntoTheTree)
{
    const wxString d = path("cycle");
    ASSERT_TRUE(makeDir(d));
    ASSERT_TRUE(makeDir(d + "/a"));
    ASSERT_TRUE(TestSupport::writeFile(d + "/a/f.txt", "x"));
    ASSERT_EQ(::symlink("..", native(d + "/a/up").c_str()), 0);
    ASSERT_EQ(::symlink(native(d).c_str(), native(d + "/a/root").c_str()), 0);

    EXPECT_EQ(setOf(wxDirFilesRecursive(d, "")), (std::set<wxString>{d + "/a/f.txt"}));
    EXPECT_EQ(setOf(wxDirDirectoriesRecursive(d, "")),
              (std::set<wxString>{d + "/a", d + "/a/up", d + "/a/root"}));
}

// ---------------------------------------------------------------------------------------
// Themes

TEST_F(FileFunctions, ThemeFilesComeFromTheChosenThemeOrTheDefault)
{
    Options::setAppDirectory(path("app"));
    const wxString data = Options::getDataDirectory();
    const wxString user = Options::getUserDirectory();
    const wxString gui = Options::getConfigDirectory() + "/GuiSettings.cfg";
    for (const wxString& dir : {data + "/Themes/Default/Deck", data + "/Themes/Default/Replayer", data + "/Themes/Shipped",
                                user + "/Themes/Blue/Deck"})
        ASSERT_TRUE(vnMkPath(dir));
    ASSERT_TRUE(TestSupport::writeFile(data + "/Themes/Default/Deck/cards-4.png", "png"));
    ASSERT_TRUE(TestSupport::writeFile(data + "/Themes/Default/Deck/back.png", "png"));
    ASSERT_TRUE(TestSupport::writeFile(user + "/Themes/Blue/Deck/cards-4.png", "png"));
    ASSERT_TRUE(TestSupport::writeFile(data + "/Themes/Shipped/table.xml", "xml"));
    const wxString defaults = data + "/Themes/Default";

    // Nothing chosen: the default theme.
    EXPECT_EQ(wxThemeFile("Deck/cards-4.png", 1), defaults + "/Deck/cards-4.png");

    Options::setString("Theme", "Deck", "Blue", gui);
    EXPECT_EQ(wxThemeFile("Deck/cards-4.png", 1), user + "/Themes/Blue/Deck/cards-4.png");
    EXPECT_EQ(wxThemeFile("Deck", 1), user + "/Themes/Blue/Deck"); // a folder counts too
    // The chosen theme lacks the file: the default folder's path, existing or not.
    EXPECT_EQ(wxThemeFile("Deck/back.png", 1), defaults + "/Deck/back.png");
    EXPECT_EQ(wxThemeFile("Deck/none.png", 1), defaults + "/Deck/none.png");

    // A theme shipped with the program, and one that is nowhere.
    Options::setString("Theme", "Replayer", "Shipped", gui);
    EXPECT_EQ(wxThemeFile("table.xml", 2), data + "/Themes/Shipped/table.xml");
    Options::setString("Theme", "Icm", "Gone", gui);
    EXPECT_EQ(wxThemeFile("Replayer", 3), defaults + "/Replayer");

    // Any other kind uses the default theme.
    EXPECT_EQ(wxThemeFile("Deck/cards-4.png", 0), defaults + "/Deck/cards-4.png");
    EXPECT_EQ(wxThemeFile("Deck/cards-4.png", 7), defaults + "/Deck/cards-4.png");
}

// ---------------------------------------------------------------------------------------
// Programs

TEST_F(FileFunctions, ExecuteSplitsTheArgumentsWithoutAShell)
{
    const wxString d = m_dir.path();
    // Words a shell would have run as commands creating "evil" and "evil2".
    const wxString args = "\"" + d + "/two words\" '" + d + "/single q' " + d + "/plain " + d + "/x;touch\\ " + d +
                          "/evil " + d + "/$(touch\\ " + d + "/evil2)";
    const long pid = vnExecute("/usr/bin/touch", args, 0);
    ASSERT_GT(pid, 0);

    // The program is collected when it ends, so its id goes away.
    const auto start = Clock::now();
    while (::kill(static_cast<pid_t>(pid), 0) == 0 && msSince(start) < 5000)
        wxMilliSleep(10);
    EXPECT_TRUE(exists(path("two words")));
    EXPECT_TRUE(exists(path("single q")));
    EXPECT_TRUE(exists(path("plain")));
    EXPECT_FALSE(exists(path("evil")));
    EXPECT_FALSE(exists(path("evil2")));

    EXPECT_EQ(vnExecute(path("no-such-program"), "", 0), 0);
    EXPECT_EQ(vnExecute("", "", 0), 0);
}
