// The settings store on real files in a temporary user folder: value conventions, the
// exact bytes written, atomic replacement, section lines, scrambling and the folders.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/FileLogger.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

namespace fs = std::filesystem;

namespace
{
// When stat fails, for instance on a missing path, the caller gets the zeroed structure. Tests
// compare the inode of two such snapshots: a changed number means that the file was replaced, the
// same number that it was left alone.
struct stat statOf(const wxString& path)
{
    struct stat st = {};
    ::stat(path.utf8_string().c_str(), &st);
    return st;
}

// Gives bare names without the folder, in whatever order the directory yields them. Comparing with
// a fixed list is therefore exact only for a single entry. The iterator throws when the folder is
// missing.
std::vector<std::string> folderEntries(const wxString& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.utf8_string()))
        names.push_back(entry.path().filename().string());
    return names;
}

// Turns the store's array into a standard vector, so that one comparison covers count, order and
// text, and a failure prints the whole list.
std::vector<std::string> asStrings(const Array<wxString>& lines)
{
    std::vector<std::string> out;
    for (int i = 0; i < lines.getCount(); ++i)
        out.push_back(lines[i].utf8_string());
    return out;
}
}

// Gives each test its own user folder and replaces the message box and exit hooks with recorders.
// Failures that would open a dialog or end the process become entries in m_boxes and m_exits,
// which a test can count and read.
class OptionsTest : public ::testing::Test
{
protected:
    struct Box
    {
        wxString text;
        wxString caption;
        int style;
    };

    void SetUp() override
    {
        // The folder is only named here, not created. The store makes it on first use, which
        // several tests depend on.
        m_user = m_dir.path() + "/user";
        Options::setUserDirectory(m_user);
        // The call is recorded before m_onBox runs, and m_onBox runs while the store is still
        // waiting for the box to return. A test can thus act at the very moment the user would see
        // the box.
        m_previousBox = CoreHooks::setMessageBox([this](const wxString& text, const wxString& caption, int style) {
            m_boxes.push_back({text, caption, style});
            if (m_onBox)
                m_onBox();
            return wxOK;
        });
        // Unlike a real exit this one returns, so the code that called it carries on and the test
        // can look at what it left behind.
        m_previousExit = CoreHooks::setExit([this](int status) { m_exits.push_back(status); });
    }

    // Both hooks capture this fixture, so they must be put back before it is destroyed. The empty
    // user directory drops the temporary folder, so the next reader chooses one from the
    // environment again.
    void TearDown() override
    {
        CoreHooks::setMessageBox(m_previousBox);
        CoreHooks::setExit(m_previousExit);
        Options::setUserDirectory(wxString());
    }

    // Builds the path by hand instead of asking the store, because the store's folder getters
    // create what they name and would spoil checks that nothing exists yet.
    wxString cfg() const { return m_user + "/Config/Velvane.cfg"; }
    std::string cfgBytes() const { return TestSupport::readFile(cfg()); }
    void writeCfg(const std::string& bytes)
    {
        // Called for its side effect: it creates the Config folder, without which the write below
        // would fail.
        Options::getConfigDirectory();
        ASSERT_TRUE(TestSupport::writeFile(cfg(), bytes));
    }

    TestSupport::TempDir m_dir;
    wxString m_user;
    std::vector<Box> m_boxes;
    std::vector<int> m_exits;
    // Empty unless a test sets it. It runs inside the message box hook, on the thread that shows
    // the box.
    std::function<void()> m_onBox;
    CoreHooks::MessageBoxFn m_previousBox;
    CoreHooks::ExitFn m_previousExit;
};

TEST_F(OptionsTest, AbsentSettingsReadAsTheCallersDefault)
{
    EXPECT_FALSE(wxFileExists(cfg()));
    EXPECT_EQ(Options::getString("General", "Missing", "fallback"), "fallback");
    EXPECT_EQ(Options::getInteger("General", "Missing", 17), 17);
    EXPECT_TRUE(Options::getBoolean("General", "Missing", true));
    // A default in double quotes comes back without them.
    EXPECT_EQ(Options::getString("General", "Missing", "\"quoted\""), "quoted");
    // A lone quote is not a pair, so nothing is stripped from it.
    EXPECT_EQ(Options::getString("General", "Missing", "\""), "\"");
    // Reading never creates the file.
    EXPECT_FALSE(wxFileExists(cfg()));
}

TEST_F(OptionsTest, StoresValuesInTheToolkitsFormat)
{
    Options::setString("General", "Name", "Hero");
    Options::setBoolean("General", "Flag", true);
    Options::setBoolean("General", "Other", false);
    Options::setInteger("Import", "IgnoreOlderThan", -24);
    // Comparing all bytes pins the whole layout: groups and keys in the order they were first
    // written, booleans as Y and N, no blank line between groups and a newline at the end.
    EXPECT_EQ(cfgBytes(), "[General]\nName=Hero\nFlag=Y\nOther=N\n[Import]\nIgnoreOlderThan=-24\n");
    EXPECT_EQ(Options::getString("General", "Name", ""), "Hero");
    EXPECT_EQ(Options::getInteger("Import", "IgnoreOlderThan", 0), -24);
}

// Two layers of quoting meet here. The store puts its own quotes round a value with a blank at
// either end. That text now starts with a quote, so the toolkit wraps it again and escapes the
// inner pair. Quotes in the middle of a value trigger neither layer.
TEST_F(OptionsTest, QuotesValuesWithBlanksAtEitherEnd)
{
    struct Case
    {
        const char* value;
        const char* line; // the line in the file
    };
    const Case cases[] = {
        {" a", R"(k="\" a\"")"},      // quote, backslash, quote, space, a, backslash, quote, quote
        {"a ", R"(k="\"a \"")"},
        {"\tx", R"(k="\"\tx\"")"},   // the tab escaped by the toolkit
        {"a b", "k=a b"},            // blanks inside need no quotes
        {"say \"hi\"", R"(k=say "hi")"},
    };
    for (const Case& c : cases)
    {
        // The same key is overwritten each time, so the file holds one group with one line and can
        // be compared as a whole.
        Options::setString("G", "k", c.value);
        EXPECT_EQ(cfgBytes(), "[G]\n" + std::string(c.line) + "\n") << c.value;
        EXPECT_EQ(Options::getString("G", "k", "").utf8_string(), c.value);
    }
}

// Reading undoes the two layers in turn: the toolkit removes its outer quotes and backslashes,
// then the store removes one enclosing pair. A single remaining quote is not a pair and stays.
TEST_F(OptionsTest, UnquotesWhatTheToolkitReadsBack)
{
    writeCfg("[G]\n"
             "twoQuotes=\"\\\"\\\"\"\n" // the toolkit gives "" : an empty text
             "oneQuote=\"\\\"\"\n"      // the toolkit gives " : returned unchanged
             "empty=\n");
    EXPECT_EQ(Options::getString("G", "twoQuotes", "dflt"), "");
    EXPECT_EQ(Options::getString("G", "oneQuote", "dflt"), "\"");
    EXPECT_EQ(Options::getString("G", "empty", "dflt"), "");
    // A key with an empty value counts as present for getString, which gives the empty text, but
    // the boolean and integer readers fall back to the default.
    EXPECT_TRUE(Options::getBoolean("G", "empty", true));
    EXPECT_EQ(Options::getInteger("G", "empty", 9), 9);
}

TEST_F(OptionsTest, AGroupInPlaceOfAValueReadsAsTheDefaultAndIsLogged)
{
    // The header makes k a group below G. The path G/k then names a group, and there is no value
    // to read under it.
    writeCfg("[G/k]\nx=1\n");
    ApplicationOptions::setLoggingOverride(true);
    // The log is restarted so that it is written to this test's user folder, where it is read back
    // below.
    logShutdownForTests();
    logInit(true);
    EXPECT_EQ(Options::getString("G", "k", "dflt"), "dflt");
    logShutdownForTests();
    ApplicationOptions::setLoggingOverride(false);
    const std::string log = TestSupport::readFile(m_user + "/Logs/Velvane4.log");
    EXPECT_NE(log.find("[Options] Error: Failed to Read: G/k\n"), std::string::npos) << log;
}

TEST_F(OptionsTest, CutsLongValuesAfterTheBoxShownOutsideTheLock)
{
    // While the box is up, another thread must be able to use the store.
    std::future<wxString> other;
    m_onBox = [&] {
        // A future from std::async blocks in its destructor until its task ends. It is kept in a
        // variable of the test, since a local one would make this lambda wait without limit if the
        // store were locked.
        other = std::async(std::launch::async, [] { return Options::getString("G", "k", "free"); });
        // The wait is bounded so that a blocked reader cannot hang the test.
        other.wait_for(std::chrono::seconds(5));
    };
    Options::setString("G", "long", wxString('x', 5000));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Options");
    EXPECT_EQ(m_boxes[0].text, "G:long - String too long. Truncated to 4095 characters.");
    EXPECT_EQ(m_boxes[0].style, wxOK | wxICON_ERROR);
    // A valid future shows that the hook really ran and started the reader.
    ASSERT_TRUE(other.valid());
    EXPECT_EQ(other.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the settings lock was held while the box was shown";
    // The value is cut and stored, not refused: of 5000 characters the first 4095 remain.
    EXPECT_EQ(Options::getString("G", "long", ""), wxString('x', 4095));

    // A value stored in quotes keeps its closing quote when cut, so it reads back
    // without a stray quote character.
    m_onBox = nullptr;
    Options::setString("G", "blank", " " + wxString('y', 5000));
    EXPECT_EQ(m_boxes.size(), 2u);
    // The limit counts the stored form. A blank and 5000 letters make 5001 characters, or 5003
    // with quotes. Cut to 4095 including both quotes, 4093 are left for the text: the blank and
    // 4092 letters.
    EXPECT_EQ(Options::getString("G", "blank", ""), " " + wxString('y', 4092)); // 4095 stored with both quotes

    // 4095 characters exactly: no box, nothing cut.
    Options::setString("G", "fits", wxString('z', 4095));
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(Options::getString("G", "fits", "").length(), 4095u);
}

// A value is true when the whole word matches, not just its first letter: Yes is true, Yess is
// false. Other non-empty texts are false, even when the default is true.
TEST_F(OptionsTest, ReadsBooleansByTheirWords)
{
    const char* trueWords[] = {"Y", "y", "T", "t", "1", "Yes", "yes", "YES", "True", "TRUE", "true"};
    const char* falseWords[] = {"N", "No", "0", "x", "F", "Yess", "2"};
    // The default passed is the opposite of the expected answer in both loops, so a word that was
    // not recognised and fell back to the default would fail.
    for (const char* word : trueWords)
    {
        Options::setString("B", "v", word);
        EXPECT_TRUE(Options::getBoolean("B", "v", false)) << word;
    }
    for (const char* word : falseWords)
    {
        Options::setString("B", "v", word);
        EXPECT_FALSE(Options::getBoolean("B", "v", true)) << word;
    }
    // Setting the empty text removes the key, so each default comes back.
    Options::setString("B", "v", "");
    EXPECT_TRUE(Options::getBoolean("B", "v", true));
    EXPECT_FALSE(Options::getBoolean("B", "v", false));
}

// The whole text must be an optional sign followed by digits. A leading blank, a separator, a
// decimal point or trailing letters make the reader return the default instead of the part it
// could parse.
TEST_F(OptionsTest, ReadsIntegersOnlyFromSignedDigits)
{
    struct Case
    {
        const char* stored;
        int expected; // with the default -1
    };
    // The default -1 differs from the results of the accepted texts, so the 0 for a lone minus
    // sign is seen to come from parsing and not from the fallback.
    const Case cases[] = {
        {"42", 42}, {"+7", 7}, {"-12", -12}, {"-", 0}, // a lone minus sign reads as 0
        {" 5", -1}, {"12abc", -1}, {"1.5", -1}, {"1,234", -1}, {"abc", -1},
    };
    for (const Case& c : cases)
    {
        Options::setString("I", "v", c.stored);
        EXPECT_EQ(Options::getInteger("I", "v", -1), c.expected) << c.stored;
    }
}

TEST_F(OptionsTest, DeletingTheLastKeyOfAGroupRemovesTheGroup)
{
    writeCfg("# written by hand\n[A]\nx=1\n; kept\n[G]\nk=v\n[Z]\nz=2\n");
    // Writing the empty text is how a key is deleted. G loses its only key, so its header goes
    // too, while the comment lines and the other groups stay where they were.
    Options::setString("G", "k", "");
    EXPECT_EQ(cfgBytes(), "# written by hand\n[A]\nx=1\n; kept\n[Z]\nz=2\n");
    // Deleting a key that is not there leaves the file as it is.
    const struct stat before = statOf(cfg());
    Options::setString("G", "k", "");
    // A rewrite puts a new file in place, so an unchanged inode shows that no write took place.
    EXPECT_EQ(statOf(cfg()).st_ino, before.st_ino);
    // A new group goes to the end, the others keep their places.
    Options::setString("New", "n", "3");
    EXPECT_EQ(cfgBytes(), "# written by hand\n[A]\nx=1\n; kept\n[Z]\nz=2\n[New]\nn=3\n");
}

TEST_F(OptionsTest, UnchangedValuesLeaveTheFileUntouched)
{
    Options::setString("General", "Logging", "Y");
    Options::setString("General", "Padded", " a ");
    const struct stat before = statOf(cfg());
    // Lets the clock move on, so that a rewrite would show in the modification time even where
    // file times advance in coarse steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Options::setString("General", "Logging", "Y");
    // True is stored as Y, the text already there, so this must also count as no change.
    Options::setBoolean("General", "Logging", true);
    // The stored form carries quotes. The comparison has to allow for them, or a padded value
    // would be rewritten on each call.
    Options::setString("General", "Padded", " a ");
    const struct stat after = statOf(cfg());
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(OptionsTest, ReplacesTheFileAtomicallyAndKeepsItsPermissions)
{
    Options::setString("Database", "Password", "first");
    // Set by hand so that the test knows the mode. The replacement is a different file and does
    // not inherit this mode by itself; the store has to give it.
    ASSERT_EQ(::chmod(cfg().utf8_string().c_str(), 0600), 0);
    const struct stat before = statOf(cfg());

    Options::setString("Database", "Password", "second");
    const struct stat after = statOf(cfg());
    // A new file took the old one's place: a crash while writing leaves the old whole.
    EXPECT_NE(after.st_ino, before.st_ino);
    // The mask drops the file type bits that st_mode also holds and keeps the permissions.
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(Options::getString("Database", "Password", ""), "second");
    // Nothing is left beside it.
    EXPECT_EQ(folderEntries(m_user + "/Config"), std::vector<std::string>{"Velvane.cfg"});
}

// The toolkit's configuration class expands environment variables on reading by default. With that
// left on, a password or path holding a dollar sign would come back altered.
TEST_F(OptionsTest, ReadsDollarSignsLiterally)
{
    const wxString values[] = {"$HOME", "${HOME}/hands", "pa$$word", "C:\\$Recycle", "%PATH%"};
    for (const wxString& value : values)
    {
        Options::setString("Paths", "v", value);
        EXPECT_EQ(Options::getString("Paths", "v", ""), value);
    }
    // Written without the store, so the result cannot depend on escaping done while saving.
    writeCfg("[Paths]\nhome=$HOME/x\n");
    EXPECT_EQ(Options::getString("Paths", "home", ""), "$HOME/x");
}

TEST_F(OptionsTest, KeepsNonAsciiTextAsUtf8)
{
    const wxString name = wxString::FromUTF8("Zürich – 東京");
    Options::setString("General", "Name", name);
    EXPECT_EQ(cfgBytes(), "[General]\nName=Zürich – 東京\n");
    EXPECT_EQ(Options::getString("General", "Name", ""), name);
    // A file that is not UTF-8 reads as Latin-1.
    writeCfg("[General]\nName=Z\xFCrich\n");
    // The byte FC followed by the letter r is no valid UTF-8 sequence, while in Latin-1 it is the
    // letter ü. The fallback keeps such files readable instead of losing the name.
    EXPECT_EQ(Options::getString("General", "Name", ""), wxString::FromUTF8("Zürich"));
}

TEST_F(OptionsTest, ScramblesSecretsWithTheKeySetting)
{
    EXPECT_EQ(Options::encryptSetting(""), "^E:");
    EXPECT_EQ(Options::decryptSetting("^E:"), "");
    // The mark at the front decides. A text without the complete mark comes back unchanged, so a
    // password stored as plain text still works.
    EXPECT_EQ(Options::decryptSetting("plain text"), "plain text");
    EXPECT_EQ(Options::decryptSetting("E:abc"), "E:abc");

    // Files written by every version hold exactly these texts for the built-in key.
    EXPECT_EQ(wxString(Options::defaultSettingsKey).length(), 20u);
    EXPECT_EQ(Options::encryptSetting("Secret$1"), "^E:BQtXAzFDVn0=");
    // Longer than the key: its 29 characters include two umlauts and take 31 bytes as UTF-8,
    // against a key of 20 characters. This covers the part of a text that lies past the key's
    // length.
    const wxString longer = wxString::FromUTF8("pässwört with a long tail 123");
    EXPECT_EQ(Options::encryptSetting(longer), "^E:Jq2QAidAsfoKRnAaUD8felJTJAs4CRQFNV4ebEkAYw==");
    EXPECT_EQ(Options::decryptSetting("^E:Jq2QAidAsfoKRnAaUD8felJTJAs4CRQFNV4ebEkAYw=="), longer);

    // Through the store, as the option classes with passwords use it.
    Options::setString("Database", "Password", Options::encryptSetting("Secret$1"));
    EXPECT_EQ(Options::decryptSetting(Options::getString("Database", "Password", "")), "Secret$1");

    // Another key from the setting Security/SettingsKey.
    Options::setString("Security", "SettingsKey", "another key");
    const wxString other = Options::encryptSetting("Secret$1");
    EXPECT_NE(other, "^E:BQtXAzFDVn0=");
    EXPECT_EQ(Options::decryptSetting(other), "Secret$1");
    // The key in force when reading must be the one used when writing. After a change of the
    // setting, a text made with the earlier key no longer gives its secret back.
    EXPECT_NE(Options::decryptSetting("^E:BQtXAzFDVn0="), "Secret$1");
}

// The lines come back raw and in file order, without parsing names or values. The section name
// must match completely, so Hud does not find SomeHud and Some finds nothing. Blank lines and
// carriage returns are dropped, and a bracket inside a value does not start a new section.
TEST_F(OptionsTest, ListsTheLinesOfExactlyOneSection)
{
    const wxString file = m_dir.file("Merge.cfg");
    ASSERT_TRUE(TestSupport::writeFile(file, "[SomeHud]\n"
                                             "a=1\n"
                                             "[Hud]\r\n"
                                             "b=2\r\n"
                                             "\r\n"
                                             "c=[x]\n"
                                             "d=3\n"
                                             "[Other]\n"
                                             "e=4\n"
                                             "f=5"));
    using Lines = std::vector<std::string>;
    EXPECT_EQ(asStrings(Options::getKeys("Hud", file)), (Lines{"b=2", "c=[x]", "d=3"}));
    EXPECT_EQ(asStrings(Options::getKeys("SomeHud", file)), (Lines{"a=1"}));
    // The last section of the file has lines too.
    EXPECT_EQ(asStrings(Options::getKeys("Other", file)), (Lines{"e=4", "f=5"}));
    EXPECT_EQ(asStrings(Options::getKeys("Some", file)), Lines{});
    EXPECT_EQ(asStrings(Options::getKeys("Missing", file)), Lines{});
    // A missing file gives an empty list, the same as a missing section.
    EXPECT_EQ(asStrings(Options::getKeys("Hud", m_dir.file("none.cfg"))), Lines{});

    // A group the store wrote itself: the toolkit puts backslashes before its blanks.
    const wxString merge = m_dir.file("Written.cfg");
    Options::setBoolean("(2 max) Table Names", "Edinburgh Castle", true, merge);
    Options::setBoolean("(2 max) Table Names", "Kookaburra Room", true, merge);
    // Because the lines are raw, the backslashes are still in them. A caller that wants the table
    // names has to remove these itself.
    EXPECT_EQ(asStrings(Options::getKeys("(2 max) Table Names", merge)),
              (Lines{"Edinburgh\\ Castle=Y", "Kookaburra\\ Room=Y"}));
}

// Saving one value rewrites the whole file. Two writers that both started from the same old
// content would each drop the other's key, so reading, changing and replacing must be one step
// under the lock.
TEST_F(OptionsTest, ConcurrentWritersNeverLoseAValue)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
    {
        writers.emplace_back([t] {
            for (int i = 0; i < 20; ++i)
                Options::setInteger("Concurrent", wxString::Format("k%d_%d", t, i), i);
        });
    }
    for (std::thread& w : writers)
        w.join();
    for (int t = 0; t < 4; ++t)
    {
        // Stored values run from 0 to 19, so a lost key shows up as the default -1.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(Options::getInteger("Concurrent", wxString::Format("k%d_%d", t, i), -1), i);
    }
}

TEST_F(OptionsTest, CreatesTheUserFolders)
{
    const wxString user = m_dir.path() + "/deep/new user";
    // The trailing slash must be removed, or the paths built from this folder would hold two in a
    // row. The parent folder deep does not exist either and has to be made as well.
    Options::setUserDirectory(user + "/");
    EXPECT_EQ(Options::getUserDirectory(), user);
    EXPECT_EQ(Options::getUserDataDirectory(), user + "/Data");
    EXPECT_EQ(Options::getUserTempDirectory(), user + "/Temp");
    EXPECT_EQ(Options::getConfigDirectory(), user + "/Config");
    EXPECT_EQ(Options::getLogDirectory(), user + "/Logs");
    EXPECT_EQ(Options::getDefaultConfigFile(), user + "/Config/Velvane.cfg");
    // The empty name stands for the user folder itself. The getters called above created all five
    // folders; nothing else in this test does.
    for (const char* name : {"", "/Data", "/Temp", "/Config", "/Logs"})
        EXPECT_TRUE(wxDirExists(user + name)) << name;
    EXPECT_TRUE(m_boxes.empty());

    Options::setAppDirectory("/opt/velvane");
    EXPECT_EQ(Options::getAppDirectory(), "/opt/velvane");
    EXPECT_EQ(Options::getDataDirectory(), "/opt/velvane/Data");
    // The program folder is static state that TearDown does not reset, so it is put back here for
    // the tests that follow.
    Options::setAppDirectory(wxString());
}

TEST_F(OptionsTest, TheEnvironmentChoosesTheDefaultUserFolder)
{
    struct SavedEnv
    {
        const char* name;
        std::string value;
        // Tells a variable that was not set from one that was set but empty, so that each is
        // restored as it was.
        bool set;
    };
    std::vector<SavedEnv> saved;
    for (const char* name : {"VN_USER_DIR", "XDG_DATA_HOME", "HOME"})
    {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    const std::string base = m_dir.path().utf8_string();

    // Drops the folder that SetUp chose. This is repeated before each new combination of
    // variables, so that the next getter makes its choice afresh.
    Options::setUserDirectory(wxString());
    ::setenv("VN_USER_DIR", (base + "/fromEnv").c_str(), 1);
    EXPECT_EQ(Options::getUserDirectory(), m_dir.path() + "/fromEnv");

    ::unsetenv("VN_USER_DIR");
    ::setenv("XDG_DATA_HOME", (base + "/xdg").c_str(), 1);
    Options::setUserDirectory(wxString());
    // The XDG folder is shared between programs, so a subfolder is added to it. The folder from
    // VN_USER_DIR above is used exactly as given.
    EXPECT_EQ(Options::getUserDirectory(), m_dir.path() + "/xdg/Velvane 4");

    // A relative XDG_DATA_HOME is ignored: the home folder's .local/share instead.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("HOME", (base + "/home").c_str(), 1);
    Options::setUserDirectory(wxString());
    EXPECT_EQ(Options::getUserDirectory(), m_dir.path() + "/home/.local/share/Velvane 4");
    EXPECT_TRUE(wxDirExists(m_dir.path() + "/home/.local/share/Velvane 4"));

    // The explicit folder wins over the environment.
    ::setenv("VN_USER_DIR", (base + "/fromEnv").c_str(), 1);
    Options::setUserDirectory(m_user);
    EXPECT_EQ(Options::getUserDirectory(), m_user);

    // Environment variables belong to the whole process and would reach later tests. The checks
    // above use EXPECT, which carries on after a failure, so this loop still runs.
    for (const SavedEnv& e : saved)
    {
        if (e.set)
            ::setenv(e.name, e.value.c_str(), 1);
        else
            ::unsetenv(e.name);
    }
}

TEST_F(OptionsTest, AFolderThatCannotBeMadeShowsTheBoxAndEnds)
{
    // A regular file where the Config folder must go (permissions would not stop root).
    ASSERT_TRUE(wxDirExists(Options::getUserDirectory()));
    ASSERT_TRUE(TestSupport::writeFile(m_user + "/Config", "not a folder"));
    Options::getConfigDirectory();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Unable to Create User Directory");
    EXPECT_EQ(m_boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_TRUE(m_boxes[0].text.StartsWith("Velvane cannot create a required directory:\n\n" + m_user + "/Config\n\n"))
        << m_boxes[0].text;
    EXPECT_TRUE(m_boxes[0].text.Contains("<a href=\"https://www.velvane.com/support\">contact support</a>"))
        << m_boxes[0].text;
    // Exactly one exit with a failure status is asked for, although the recorder returns and the
    // getter runs on to its end.
    EXPECT_EQ(m_exits, std::vector<int>{EXIT_FAILURE});

    // The user folder itself under a regular file.
    Options::setUserDirectory(m_dir.file("plain") + "/user");
    // With a regular file as its parent, the user folder cannot be created by anyone, root
    // included.
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("plain"), "x"));
    m_boxes.clear();
    m_exits.clear();
    Options::getUserDirectory();
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_exits, std::vector<int>{EXIT_FAILURE});
}

TEST_F(OptionsTest, TheSupportAddressIsASetting)
{
    // Must be saved before the failure is provoked. Only the Logs folder is blocked below, so the
    // settings file stays readable when the box text is put together.
    Options::setString("General", "SupportUrl", "https://support.example.org/velvane?from=\"app\"&x=1");
    ASSERT_TRUE(TestSupport::writeFile(m_user + "/Logs", "not a folder"));
    Options::getLogDirectory();
    ASSERT_EQ(m_boxes.size(), 1u);
    // Escaped so that it stays one attribute of the HTML text.
    EXPECT_TRUE(m_boxes[0].text.Contains(
        "<a href=\"https://support.example.org/velvane?from=&quot;app&quot;&amp;x=1\">contact support</a>"))
        << m_boxes[0].text;
}

TEST_F(OptionsTest, SettingsThatCannotBeSavedAreReportedOncePerFolder)
{
    // Nothing but a folder in the settings file's place stops root from writing it.
    const wxString config = Options::getConfigDirectory();
    // A file cannot be renamed over a folder, so each save below fails at its last step.
    ASSERT_TRUE(wxMkdir(Options::getDefaultConfigFile()));
    Options::setString("General", "A", "1");
    Options::setString("General", "B", "2");
    Options::setInteger("General", "RunCount", 3);
    // Three failed saves, one box: without this limit the user would have to dismiss one for each
    // setting.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Unable to Save Settings");
    EXPECT_NE(m_boxes[0].text.Find(config), wxNOT_FOUND) << m_boxes[0].text;
    // Unlike a folder that cannot be created, a failed save does not end the program.
    EXPECT_TRUE(m_exits.empty());
    // The value is not kept in memory either, so a reader sees the default.
    EXPECT_EQ(Options::getString("General", "A", "none"), "none");
}

TEST_F(OptionsTest, ConfigAndDataFoldersAndTheSettingsFilesArePrivate)
{
    // An older folder made readable by everyone is closed on first use.
    const wxString older = m_dir.path() + "/older";
    ASSERT_TRUE(wxMkdir(older) && wxMkdir(older + "/Config"));
    ASSERT_TRUE(TestSupport::writeFile(older + "/Config/Velvane.cfg", "[General]\nA=1\n"));
    ASSERT_EQ(::chmod((older + "/Config").utf8_str(), 0755), 0);
    ASSERT_EQ(::chmod((older + "/Config/Velvane.cfg").utf8_str(), 0644), 0);
    Options::setUserDirectory(older);
    // Gives -1 when the path cannot be read, which equals no permission value, so a missing file
    // cannot pass as a private one.
    const auto mode = [](const wxString& path) {
        struct stat info;
        return ::stat(path.utf8_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    };
    const wxString config = Options::getConfigDirectory();
    const wxString data = Options::getUserDataDirectory();
    // The owner has full access, while the group may pass through the folder but not list it. The
    // data folder below gives the group nothing.
    EXPECT_EQ(mode(config), 0710);
    // Checked before anything is saved, so it is opening the folder that closes the existing file
    // and not a rewrite.
    EXPECT_EQ(mode(config + "/Velvane.cfg"), 0600);
    EXPECT_EQ(mode(data), 0700);
    Options::setString("Database", "Default.Postgres.Password", "scrambled or not");
    // A second settings file, newly created in the same folder, must start out private too.
    Options::setString("General", "X", "1", config + "/Gui.cfg");
    EXPECT_EQ(mode(config + "/Velvane.cfg"), 0600);
    EXPECT_EQ(mode(config + "/Gui.cfg"), 0600);
}

TEST_F(OptionsTest, LogsAndTempFoldersAndWhatTheyHoldArePrivate)
{
    // Uses lstat, so a symbolic link would be measured itself and not the file it points to.
    const auto mode = [](const wxString& path) {
        struct stat info;
        return ::lstat(path.utf8_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    };
    // A new user folder: the folders are made closed, and a new log file is the user's
    // alone.
    const wxString fresh = m_dir.path() + "/fresh";
    Options::setUserDirectory(fresh);
    EXPECT_EQ(mode(Options::getLogDirectory()), 0700);
    EXPECT_EQ(mode(Options::getUserTempDirectory()), 0700);
    {
        FileLogger log(Options::getLogDirectory() + "/Velvane4.log", true);
        ASSERT_TRUE(log.isOpen());
        log.log("Test", "player names, SQL and paths");
    }
    // Read after the block has ended, when the logger is destroyed.
    EXPECT_EQ(mode(fresh + "/Logs/Velvane4.log"), 0600);

    // Folders of an older version, readable by everyone, are closed on first use with
    // everything below them; a link is not followed out of the folder.
    const wxString older = m_dir.path() + "/older";
    const wxString outside = m_dir.path() + "/outside.txt";
    ASSERT_TRUE(TestSupport::writeFile(outside, "not ours to change"));
    ASSERT_EQ(::chmod(outside.utf8_str(), 0644), 0);
    // The full flag creates the missing parents too, so Logs and Temp themselves also exist before
    // the store first sees them.
    for (const char* folder : {"/Logs/Archive", "/Temp/ImportCache"})
        ASSERT_TRUE(wxFileName::Mkdir(older + folder, 0755, wxPATH_MKDIR_FULL));
    const char* const files[] = {"/Logs/Velvane4.log", "/Logs/Archive/Velvane4-1.log", "/Temp/ImportCache/hand.txt"};
    for (const char* file : files)
    {
        ASSERT_TRUE(TestSupport::writeFile(older + file, "x"));
        // The mode is set explicitly, because the process's file mask may already have narrowed it
        // at creation.
        ASSERT_EQ(::chmod((older + file).utf8_str(), 0644), 0);
    }
    // Changing the mode through a link changes its target, so a walk that treated the link like a
    // plain file would reach the file outside.
    ASSERT_EQ(::symlink(outside.utf8_str(), (older + "/Logs/link.txt").utf8_str()), 0);
    Options::setUserDirectory(older);
    Options::getLogDirectory();
    Options::getUserTempDirectory();
    for (const char* folder : {"/Logs", "/Logs/Archive", "/Temp", "/Temp/ImportCache"})
        EXPECT_EQ(mode(older + folder), 0700) << folder;
    for (const char* file : files)
        EXPECT_EQ(mode(older + file), 0600) << file;
    EXPECT_EQ(mode(outside), 0644);
}
