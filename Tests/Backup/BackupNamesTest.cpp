// Names inside backup archives: the Base64 forms of names that are not plain ASCII, their
// decoding, and the names a restore or an unpack refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Backup/BackupNames.h"

namespace
{
// One character but two UTF-8 bytes, and Base64 works on the bytes. With ".txt" behind it the name
// is 6 bytes, which make exactly 8 Base64 characters without padding.
const wxString eAcute = wxString::FromUTF8("\xC3\xA9");

TEST(BackupNames, PlainAsciiNamesPassUnchanged)
{
    for (const char* name : {"TOC.xml", "Databases/DB0.backup", "Optional/Data/notes.txt", "Optional\\Config\\a.cfg"})
    {
        EXPECT_EQ(filenameEncode(name, false), name) << name;
        EXPECT_EQ(base64Adjust(name, false), name) << name;
        EXPECT_EQ(base64Adjust(name, true), name) << name;
    }
}

TEST(BackupNames, EncodeTakesTheWholeName)
{
    EXPECT_EQ(filenameEncode(eAcute + ".txt", false), "w6kudHh0");
    // Folders are part of the encoded text.
    EXPECT_EQ(filenameEncode("Data/sub/" + eAcute + ".txt", false), "RGF0YS9zdWIvw6kudHh0");
}

TEST(BackupNames, DecodeTurnsTheLastComponentBack)
{
    EXPECT_EQ(filenameDecode("Optional/w6kudHh0"), "Optional/" + eAcute + ".txt");
    EXPECT_EQ(filenameDecode("w6kudHh0"), eAcute + ".txt");
    // Not Base64: the prefix alone.
    EXPECT_EQ(filenameDecode("Optional/notes.txt"), "Optional/");
    // The accented letter is outside the Base64 alphabet, so this counts as a name that was never
    // encoded.
    EXPECT_EQ(filenameDecode("Optional/" + eAcute + "abc"), "Optional/");
    // 499 decoded bytes are a name, 500 are not.
    const wxString long499 = filenameEncode(eAcute + wxString('a', 497), false);
    EXPECT_EQ(filenameDecode("Optional/" + long499), "Optional/" + eAcute + wxString('a', 497));
    const wxString long500 = filenameEncode(eAcute + wxString('a', 498), false);
    // Past the limit even the "Optional/" prefix is gone, while a component that is not Base64
    // still returns its prefix.
    EXPECT_EQ(filenameDecode("Optional/" + long500), "");
}

TEST(BackupNames, AdjustEncodesAfterTheFirstOrTheLastFolder)
{
    const wxString name = "Optional/Data/sub/" + eAcute + ".txt";
    // With true only the part up to the first slash stays readable, and the subfolders are encoded
    // together with the name. The 9 bytes of "Data/sub/" fill whole Base64 groups, so both forms
    // end in the same "w6kudHh0".
    EXPECT_EQ(base64Adjust(name, true), "Optional/RGF0YS9zdWIvw6kudHh0");
    EXPECT_EQ(base64Adjust(name, false), "Optional/Data/sub/w6kudHh0");
    // Backslash folders: the longer prefix is kept as it is.
    EXPECT_EQ(base64Adjust("Optional\\Data\\" + eAcute + ".txt", false), "Optional\\Data\\w6kudHh0");
    // No folder at all: unchanged.
    EXPECT_EQ(base64Adjust(eAcute + ".txt", false), eAcute + ".txt");
}

TEST(BackupNames, NamesLeavingTheFolderAreUnsafe)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // Two dots count only as a whole path component: "a..b/c" passes, "a/.." does not. Both slash
    // styles, a leading slash, a drive letter and the empty name are covered.
    for (const Case& c : {Case{"Optional/Data/a.txt", true}, Case{"TOC.xml", true}, Case{"a..b/c", true},
                          Case{"Optional/Data/../../x", false}, Case{"../x", false}, Case{"/etc/passwd", false},
                          Case{"\\etc\\passwd", false}, Case{"Optional\\..\\..\\x", false}, Case{"C:/x", false},
                          Case{"", false}, Case{"a/..", false}})
        EXPECT_EQ(backupNameIsSafe(c.name), c.safe) << c.name;
}
} // namespace

#include "Backup/BackupToc.h"

namespace
{
TEST(BackupSizes, TextsByUnit)
{
    EXPECT_EQ(backupSizeText(0), "0 KB");
    EXPECT_EQ(backupSizeText(1047552), "1023 KB");
    EXPECT_EQ(backupSizeText(1048576), "1.00 MB");
    // One byte below 1 GB still takes the MB form, and 1023.999999 rounds up to 1024.00.
    EXPECT_EQ(backupSizeText(1073741823), "1024.00 MB");
    EXPECT_EQ(backupSizeText(1073741824), "1.00 GB");
}
} // namespace

namespace
{
TEST(BackupServerVersions, OlderInstalledServersWarn)
{
    int major = 0, minor = 0, patch = 0;
    backupSplitVersion("15.4", major, minor, patch);
    // Without a third part the patch comes out as 4, the same number as the minor, and not as 0.
    // The extra parentheses keep the commas in the braces from splitting the macro arguments.
    EXPECT_EQ((std::vector<int>{major, minor, patch}), (std::vector<int>{15, 4, 4}));
    backupSplitVersion("9.6.24", major, minor, patch);
    EXPECT_EQ((std::vector<int>{major, minor, patch}), (std::vector<int>{9, 6, 24}));
    // The installed version comes first, the archived one second.
    EXPECT_TRUE(backupServerIsOlder("15.4", "16.1"));
    EXPECT_FALSE(backupServerIsOlder("16.1", "15.4"));
    EXPECT_FALSE(backupServerIsOlder("15.4", "15.4"));
    // An archive without a recorded version gives no warning.
    EXPECT_FALSE(backupServerIsOlder("15.4", ""));
    EXPECT_EQ(backupTocPostgresVersion("<VN4Backup Version=\"4.06\" VNVersion=\"4,0,0,0\" Platform=\"MAC\" "
                                       "PostgresVersion=\"16.1\">\n</VN4Backup>"),
              "16.1");
    // Here the archived version comes first and the installed one last, the reverse of
    // backupServerIsOlder.
    EXPECT_TRUE(backupVersionWarning("16.1", "MAC", "15.4")
                    .StartsWith("Databases were archived in PostgreSQL version 16.1 (MAC). PostgreSQL version 15.4 "
                                "currently installed is an older version"));
}
} // namespace
