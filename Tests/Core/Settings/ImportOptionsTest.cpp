// The import settings on a real settings file in a temporary user folder: defaults, the
// stored Y/N form, the site registry's say in auto-start, the hidden-site signal, the
// scrambled passwords, the equity mode words, cloud syncing and the folder lists.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
// One remembered environment variable, put back when the object goes.
class ScopedEnv
{
public:
    // Remembers whether the variable existed and what it held, then overwrites it for the lifetime
    // of the object.
    ScopedEnv(const char* name, const wxString& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
        {
            m_had = true;
            // Copies the text at once, because the pointer from getenv may no longer be valid
            // after the setenv below.
            m_old = old;
        }
        setenv(name, value.utf8_string().c_str(), 1);
    }
    // A variable that did not exist before is removed again. Setting it to an empty text would not
    // be the same for code that asks whether it is set.
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, and possibly too early, so copying is ruled
    // out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the object. The uses here pass string
    // literals.
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

// One row of the pretended site registry: the answer that the lookup hook of the fixture gives for
// this id.
struct SiteAnswer
{
    int id;
    bool suggestion;
    bool supportsAutoImport;
};

// Receiver for the hidden-site signal. It keeps the calls in their order, so a test can check how
// often the signal came as well as what it carried.
struct HiddenRecorder
{
    void onHidden(int site, bool value) { calls.push_back({site, value}); }
    std::vector<std::pair<int, bool>> calls;
};
}

// Replaces the two things the import settings ask outside the settings file, the site registry and
// the cloud importer, with members a test can fill or count. Each test works in its own temporary
// folder.
class ImportOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        // Searches m_sites at every call, so a test may fill the list after SetUp. The result says
        // whether the id is known; for an unknown id the two output arguments are left untouched.
        m_oldLookup = ImportOptions::setSiteLookupHook([this](int id, bool& suggestion, bool& supports) {
            for (const SiteAnswer& site : m_sites)
                if (site.id == id)
                {
                    suggestion = site.suggestion;
                    supports = site.supportsAutoImport;
                    return true;
                }
            return false;
        });
        // Counts the requests instead of resetting a real importer.
        m_oldReset = ImportOptions::setCloudResetHook([this] { ++m_resets; });
    }
    void TearDown() override
    {
        // Both lambdas point to this fixture, so the earlier hooks must be back before the object
        // is destroyed.
        ImportOptions::setSiteLookupHook(m_oldLookup);
        ImportOptions::setCloudResetHook(m_oldReset);
        Options::setUserDirectory(wxString());
    }

    std::string settingsText() const { return TestSupport::readFile(Options::getDefaultConfigFile()); }
    // The marker is no value these tests store, so it proves that the key is missing, which a
    // getter hides by returning its default.
    wxString stored(const wxString& key) const { return Options::getString("Import", key, "<none>"); }

    TestSupport::TempDir m_dir;
    // Empty unless a test fills it, so by default no site is registered.
    std::vector<SiteAnswer> m_sites;
    int m_resets = 0;
    ImportOptions::SiteLookupFn m_oldLookup;
    ImportOptions::CloudResetFn m_oldReset;
};

TEST_F(ImportOptionsTest, BooleansReadTheirDefaultsAndStoreYesOrNo)
{
    // The accessors are wrapped in std::function because some of them need a site number, which
    // the lambdas below supply. The key is the name expected in the file.
    struct Case
    {
        const char* key;
        bool defaultValue;
        std::function<bool()> read;
        std::function<void(bool)> write;
    };
    // The rows use different keys, so one case does not disturb the next. AutoStart.100 can expect
    // false because no site is registered here and so none suggests auto-start.
    const std::vector<Case> cases = {
        {"PromptOnCloseDuringAutoImport", true, [] { return ImportOptions::promptOnCloseDuringAutoImport(); },
         [](bool v) { ImportOptions::promptOnCloseDuringAutoImport(v); }},
        {"Hidden.100", false, [] { return ImportOptions::hidden(100); }, [](bool v) { ImportOptions::hidden(100, v); }},
        {"ImportObservedHands", true, [] { return ImportOptions::importObservedHands(); },
         [](bool v) { ImportOptions::importObservedHands(v); }},
        {"MoveProcessedFilesBySite", true, [] { return ImportOptions::moveProcessedFilesBySite(); },
         [](bool v) { ImportOptions::moveProcessedFilesBySite(v); }},
        {"MoveProcessedFilesByDate", true, [] { return ImportOptions::moveProcessedFilesByDate(); },
         [](bool v) { ImportOptions::moveProcessedFilesByDate(v); }},
        {"AutoTreatAs", true, [] { return ImportOptions::autoTreatAs(); }, [](bool v) { ImportOptions::autoTreatAs(v); }},
        {"OverwriteTournamentSummary", false, [] { return ImportOptions::overwriteTournamentSummary(); },
         [](bool v) { ImportOptions::overwriteTournamentSummary(v); }},
        {"TournamentDetectPostSummary", false, [] { return ImportOptions::tournamentDetectPostSummary(); },
         [](bool v) { ImportOptions::tournamentDetectPostSummary(v); }},
        {"AutoTourneyDetect", true, [] { return ImportOptions::autoTourneyDetect(); },
         [](bool v) { ImportOptions::autoTourneyDetect(v); }},
        {"Email:Pop:UseSSL", true, [] { return ImportOptions::emailPopUseSSL(); },
         [](bool v) { ImportOptions::emailPopUseSSL(v); }},
        {"Equity:HeroDeadCards", true, [] { return ImportOptions::equityHeroDeadCards(); },
         [](bool v) { ImportOptions::equityHeroDeadCards(v); }},
        {"Cloud:SyncHands", false, [] { return ImportOptions::cloudSyncHands(); },
         [](bool v) { ImportOptions::cloudSyncHands(v); }},
        {"AutoStart.100", false, [] { return ImportOptions::autoStart(100); },
         [](bool v) { ImportOptions::autoStart(100, v); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.defaultValue);
        // The opposite of the default is written first, since writing the default first could not
        // be told from a setter that does nothing.
        c.write(!c.defaultValue);
        EXPECT_EQ(stored(c.key), c.defaultValue ? "N" : "Y");
        EXPECT_EQ(c.read(), !c.defaultValue);
        c.write(c.defaultValue);
        // Going back to the default is stored as an explicit Y or N; the key is not removed.
        EXPECT_EQ(stored(c.key), c.defaultValue ? "Y" : "N");
        EXPECT_EQ(c.read(), c.defaultValue);
    }
    // Written nowhere but in the file, and read from it at every call.
    const std::vector<std::pair<const char*, std::function<bool()>>> readOnly = {
        {"ImportObservedHandsText", [] { return ImportOptions::importObservedHandsText(); }},
        {"PlayedHands.200", [] { return ImportOptions::playedHandsSite(200); }},
        {"ObservedHands.200", [] { return ImportOptions::observedHandsSite(200); }},
    };
    for (const auto& [key, read] : readOnly)
    {
        SCOPED_TRACE(key);
        // No default is stated for these three settings. The loop takes whatever is read first and
        // writes the opposite, so it proves that the file is read again without fixing the
        // default.
        const bool before = read();
        Options::setString("Import", key, before ? "N" : "Yes");
        EXPECT_EQ(read(), !before);
    }
}

TEST_F(ImportOptionsTest, TextsDefaultEmptyAndPerSiteDatabasesComeFromTheFile)
{
    EXPECT_EQ(ImportOptions::playedHandsDatabase(), "");
    EXPECT_EQ(ImportOptions::observedHandsDatabase(), "");
    EXPECT_EQ(ImportOptions::emailPopServer(), "");
    EXPECT_EQ(ImportOptions::emailPopUser(), "");
    EXPECT_EQ(ImportOptions::cloudUserName(), "");
    EXPECT_EQ(ImportOptions::emailPopPassword(), "");
    EXPECT_EQ(ImportOptions::cloudPassword(), "");

    ImportOptions::playedHandsDatabase("Played DB");
    ImportOptions::observedHandsDatabase("Watched");
    ImportOptions::emailPopServer("pop.example.test");
    ImportOptions::emailPopUser("me@example.test");
    ImportOptions::cloudUserName("cloud user");
    EXPECT_EQ(ImportOptions::playedHandsDatabase(), "Played DB");
    EXPECT_EQ(ImportOptions::observedHandsDatabase(), "Watched");
    EXPECT_EQ(ImportOptions::emailPopServer(), "pop.example.test");
    EXPECT_EQ(ImportOptions::emailPopUser(), "me@example.test");
    EXPECT_EQ(ImportOptions::cloudUserName(), "cloud user");
    // An empty name removes the key, so the default (the active database) applies again.
    ImportOptions::playedHandsDatabase("");
    EXPECT_EQ(stored("PlayedHandsDatabase"), "<none>");

    // A database for one site has the general key plus a dot and the site number. The values are
    // written through Options directly, and the getters then take them from the file.
    Options::setString("Import", "PlayedHandsDatabase.300", "Site Played");
    Options::setString("Import", "ObservedHandsDatabase.300", "Site Watched");
    EXPECT_EQ(ImportOptions::playedHandsSiteDatabase(300), "Site Played");
    EXPECT_EQ(ImportOptions::observedHandsSiteDatabase(300), "Site Watched");
    // Site 301 has no key of its own and gives an empty text; the entry of site 300 does not leak
    // into it.
    EXPECT_EQ(ImportOptions::playedHandsSiteDatabase(301), "");
}

TEST_F(ImportOptionsTest, PopPortDefaultsTo110AndTlsIsOnUntilTurnedOff)
{
    EXPECT_EQ(ImportOptions::emailPopPort(), 110);
    EXPECT_TRUE(ImportOptions::emailPopUseSSL());
    // Text that is no number counts as if nothing were stored, so the default 110 comes back and
    // not 0.
    Options::setString("Import", "Email:Pop:Port", "pop3");
    EXPECT_EQ(ImportOptions::emailPopPort(), 110);
    ImportOptions::emailPopPort(995);
    EXPECT_EQ(stored("Email:Pop:Port"), "995");
    EXPECT_EQ(ImportOptions::emailPopPort(), 995);
    ImportOptions::emailPopUseSSL(false);
    EXPECT_FALSE(ImportOptions::emailPopUseSSL());
}

TEST_F(ImportOptionsTest, AutoStartAsksTheSiteOnlyUntilAValueIsStored)
{
    // The columns are id, suggestion and support for automatic import. Site 300 is the odd one: it
    // suggests auto-start but cannot import automatically.
    m_sites = {{100, true, true}, {200, false, true}, {300, true, false}};
    // Never configured: the site's own suggestion.
    EXPECT_TRUE(ImportOptions::autoStart(100));
    EXPECT_FALSE(ImportOptions::autoStart(200));
    // As long as nothing is stored the suggestion decides alone, and the missing support of site
    // 300 is not considered.
    EXPECT_TRUE(ImportOptions::autoStart(300));
    // No registered site has the id and nothing is stored.
    EXPECT_FALSE(ImportOptions::autoStart(999));

    // The next two writes go against the suggestion of each site, so reading them back shows that
    // a stored value wins.
    ImportOptions::autoStart(100, false);
    EXPECT_FALSE(ImportOptions::autoStart(100));
    ImportOptions::autoStart(200, true);
    EXPECT_TRUE(ImportOptions::autoStart(200));
    // A stored "Y" for a site that cannot import automatically reads as false.
    ImportOptions::autoStart(300, true);
    // The setter stores the wish as given. The support is checked on reading, so the Y stays in
    // the file although the answer is false.
    EXPECT_EQ(stored("AutoStart.300"), "Y");
    EXPECT_FALSE(ImportOptions::autoStart(300));
    // A stored value for an unregistered site is read as it is.
    ImportOptions::autoStart(999, true);
    EXPECT_TRUE(ImportOptions::autoStart(999));
}

TEST_F(ImportOptionsTest, HiddenEmitsOnEveryWriteEvenWhenUnchanged)
{
    // The recorder is declared before the slot container and so outlives it. The signal is static,
    // so a connection left open after the test would call a recorder that is gone.
    HiddenRecorder recorder;
    SlotContainer slots;
    // The slot is tied to the signal, the receiving object and its method; the container keeps the
    // connection so that disconnectAll() can end it.
    slots.addSlot(ImportOptions::m_sigHiddenChanged.connect(new Slot_2_MemFunc<HiddenRecorder, int, bool>(
        &ImportOptions::m_sigHiddenChanged, &recorder, &HiddenRecorder::onHidden)));
    ImportOptions::hidden(100, true);
    // The same value once more. Receivers must therefore expect calls that bring no change.
    ImportOptions::hidden(100, true);
    // false is already the default of an unstored site, and the write is still announced.
    ImportOptions::hidden(200, false);
    const std::vector<std::pair<int, bool>> expected = {{100, true}, {100, true}, {200, false}};
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_TRUE(ImportOptions::hidden(100));
    // After this a write still changes the setting but no longer reaches the recorder, so the
    // count stays at three.
    slots.disconnectAll();
    ImportOptions::hidden(100, false);
    EXPECT_EQ(recorder.calls.size(), 3u);
}

TEST_F(ImportOptionsTest, PasswordsAreStoredOnlyScrambled)
{
    // Mixes a letter outside ASCII, a space and the characters ; = and ", which could upset a text
    // file of keys and values. The escape \xa4 ends before the s because s is no hexadecimal
    // digit; a letter from a to f there would be drawn into it.
    const wxString pop = wxString::FromUTF8("p\xc3\xa4ss wörd;=\"1");
    const wxString cloud = "cloud-Secret-42";
    ImportOptions::emailPopPassword(pop);
    ImportOptions::cloudPassword(cloud);
    EXPECT_EQ(ImportOptions::emailPopPassword(), pop);
    EXPECT_EQ(ImportOptions::cloudPassword(), cloud);

    const std::string file = settingsText();
    // The file is searched as a whole, so the clear text would be found under any key. For the
    // other password a plain ASCII piece, "ss w", is enough and avoids questions of encoding.
    EXPECT_EQ(file.find("cloud-Secret-42"), std::string::npos) << file;
    EXPECT_EQ(file.find("ss w"), std::string::npos) << file;
    // The mark ^E: at the start tells scrambled text from clear text. The value "plain" below
    // lacks it and is handed back as it stands.
    EXPECT_TRUE(stored("Email:Pop:Password").StartsWith("^E:"));
    EXPECT_TRUE(stored("Cloud:Password").StartsWith("^E:"));

    // A value someone stored in clear reads back unchanged.
    Options::setString("Import", "Cloud:Password", "plain");
    EXPECT_EQ(ImportOptions::cloudPassword(), "plain");
    // An empty password reads back empty.
    ImportOptions::emailPopPassword("");
    EXPECT_EQ(ImportOptions::emailPopPassword(), "");
}

TEST_F(ImportOptionsTest, PreflopEnumerationWordsAreExact)
{
    // Nothing is stored yet, and a missing key means Hero.
    EXPECT_EQ(ImportOptions::equityPreflopEnumeration(), eEnumHero);
    // Letter case matters. A word that is present but not known, such as "never" or "0", gives
    // Always, which is not the default for a missing key. A misspelt Never in the file thus turns
    // into its opposite.
    const std::vector<std::pair<const char*, E_ENUM_MODE>> words = {
        {"Never", eEnumNever}, {"Hero", eEnumHero}, {"Always", eEnumAlways}, {"never", eEnumAlways},
        {"HERO", eEnumAlways}, {"0", eEnumAlways}};
    for (const auto& [word, mode] : words)
    {
        SCOPED_TRACE(word);
        Options::setString("Import", "Equity:PreflopEnumeration", word);
        EXPECT_EQ(ImportOptions::equityPreflopEnumeration(), mode);
    }
    const std::vector<std::pair<E_ENUM_MODE, const char*>> writes = {
        {eEnumNever, "Never"}, {eEnumHero, "Hero"}, {eEnumAlways, "Always"}};
    for (const auto& [mode, word] : writes)
    {
        // Writing and reading are checked against the same word, so the two directions cannot
        // drift apart.
        ImportOptions::equityPreflopEnumeration(mode);
        EXPECT_EQ(stored("Equity:PreflopEnumeration"), word);
        EXPECT_EQ(ImportOptions::equityPreflopEnumeration(), mode);
    }
    // A value outside the three removes the key, so the default applies again.
    ImportOptions::equityPreflopEnumeration(static_cast<E_ENUM_MODE>(7));
    EXPECT_EQ(stored("Equity:PreflopEnumeration"), "<none>");
    EXPECT_EQ(ImportOptions::equityPreflopEnumeration(), eEnumHero);
}

TEST_F(ImportOptionsTest, CloudSyncResetsTheImporterOnlyOnAChange)
{
    // false is what an unstored setting reads as, so this is no change: nothing is written and no
    // reset is asked for.
    ImportOptions::cloudSyncHands(false);
    EXPECT_EQ(m_resets, 0);
    EXPECT_EQ(stored("Cloud:SyncHands"), "<none>");
    ImportOptions::cloudSyncHands(true);
    EXPECT_EQ(m_resets, 1);
    // The text of the file is kept to show that repeating the same value leaves it alone, besides
    // causing no second reset.
    const std::string before = settingsText();
    ImportOptions::cloudSyncHands(true);
    EXPECT_EQ(m_resets, 1);
    EXPECT_EQ(settingsText(), before);
    // Switching off is a change like switching on, so the count goes from 1 to 2.
    ImportOptions::cloudSyncHands(false);
    EXPECT_EQ(m_resets, 2);
    EXPECT_FALSE(ImportOptions::cloudSyncHands());
}

TEST_F(ImportOptionsTest, CloudEndpointsJoinASettableOriginToFixedPaths)
{
    // Both are output arguments. Each call below overwrites them, so the variables can be used
    // again and again.
    wxString origin, path;
    ImportOptions::cloudUrlTestCredentials(origin, path);
    EXPECT_EQ(origin, ImportOptions::defaultCloudUploadOrigin);
    EXPECT_EQ(path, "/api/private/testCredentials");
    ImportOptions::cloudUrlHandHistoryUpload(origin, path);
    EXPECT_EQ(origin, ImportOptions::defaultCloudUploadOrigin);
    EXPECT_EQ(path, "/api/private/handHistoryUpload");
    // The profile upload uses the public origin, while the credentials test and the hand history
    // share the upload origin.
    ImportOptions::cloudUrlHudProfileUpload(origin, path);
    EXPECT_EQ(origin, ImportOptions::defaultCloudPublicOrigin);
    EXPECT_EQ(path, "/api/public/vnhudimport");
    EXPECT_TRUE(wxString(ImportOptions::defaultCloudUploadOrigin).StartsWith("https://"));
    EXPECT_TRUE(wxString(ImportOptions::defaultCloudPublicOrigin).StartsWith("https://"));

    // The two origins have separate keys, and the different ports show that each address follows
    // its own key. The paths have no setting.
    Options::setString("Import", "Cloud:UploadOrigin", "https://127.0.0.1:4443");
    Options::setString("Import", "Cloud:PublicOrigin", "https://127.0.0.1:4444");
    ImportOptions::cloudUrlHandHistoryUpload(origin, path);
    EXPECT_EQ(origin, "https://127.0.0.1:4443");
    ImportOptions::cloudUrlHudProfileUpload(origin, path);
    EXPECT_EQ(origin, "https://127.0.0.1:4444");
}

TEST_F(ImportOptionsTest, ProcessedFolderIsCreatedAndDecidesTheMoveDefault)
{
    // Declared before the two ScopedEnv objects and so destroyed after them: the variables are
    // back at their old values before this folder object goes.
    TestSupport::TempDir home;
    ScopedEnv homeEnv("HOME", home.path());
    ScopedEnv configEnv("XDG_CONFIG_HOME", home.file(".config"));
    wxMkdir(home.file(".config"));
    // $HOME is written as text here. Whoever reads the file expands it, which should give the
    // folder Docs in the temporary home.
    TestSupport::writeFile(home.file(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    wxMkdir(home.file("Docs"));
    Options::setUserDirectory(m_dir.path()); // forgets the cached documents folder
    const wxString documents = Options::getUserDocumentsDirectory();
    // Guards the real documents folder as well: without this skip, the getter below would create a
    // folder in it wherever HOME is not followed.
    if (!documents.StartsWith(home.path()))
        GTEST_SKIP() << "the toolkit's documents folder does not follow HOME here: " << documents;

    const wxString expected = documents + "/Velvane 4/Processed";
    // The folder must be missing now, or its existence later would not prove that the getter made
    // it.
    ASSERT_FALSE(wxDirExists(expected));
    // Reading this setting has a side effect: the getter creates the folder it returns.
    EXPECT_EQ(ImportOptions::moveProcessedFilesDirectory(), expected);
    EXPECT_TRUE(wxDirExists(expected));
    // No value is stored for moving, so the answer rests on the processed folder being there.
    EXPECT_TRUE(ImportOptions::moveProcessedFiles());

    // A folder that cannot be made is returned all the same; moving then defaults to off.
    TestSupport::writeFile(home.file("plain-file"), "x");
    const wxString impossible = home.file("plain-file/Processed");
    ImportOptions::moveProcessedFilesDirectory(impossible);
    EXPECT_EQ(ImportOptions::moveProcessedFilesDirectory(), impossible);
    EXPECT_FALSE(ImportOptions::moveProcessedFiles());
    // A stored choice goes before the default, even though the folder still cannot be made.
    ImportOptions::moveProcessedFiles(true);
    EXPECT_TRUE(ImportOptions::moveProcessedFiles());

    // A stored folder that is missing is created with its parents.
    const wxString nested = home.file("a/b/c");
    ImportOptions::moveProcessedFilesDirectory(nested);
    EXPECT_EQ(ImportOptions::moveProcessedFilesDirectory(), nested);
    EXPECT_TRUE(wxDirExists(nested));
    // Drops the documents folder remembered from the temporary home, so that no later code in the
    // process is given a path that is gone.
    Options::setUserDirectory(wxString());
}

// Does not use the fixture: LoggedUserFolder brings its own user folder together with the log that
// is checked at the end.
TEST(ImportOptionsFolders, RemoveHandHistoryDirectoryEditsOnlyAWholeEntry)
{
    TestSupport::LoggedUserFolder user;
    struct Case
    {
        const char* key;
        const char* list;
        const char* folder;
        bool removed;
        const char* after;
    };
    // In the first row "/a/HH;" also occurs inside "/x/a/HH;", so a plain text search would cut
    // the wrong entry. The fourth row holds a subfolder of the wanted folder and must stay whole.
    // The fifth uses the singular key, which is tried when the plural one is missing. In the last
    // row nothing remains and the key itself is deleted.
    const std::vector<Case> cases = {
        {"HandHistoryDirectories", "/x/a/HH;/a/HH;", "/a/HH", true, "/x/a/HH;"},
        {"HandHistoryDirectories", "/a/HH;/b;", "/a/HH", true, "/b;"},
        {"HandHistoryDirectories", "/b;", "/a/HH", false, "/b;"},
        {"HandHistoryDirectories", "/a/HH/sub;", "/a/HH", false, "/a/HH/sub;"},
        {"HandHistoryDirectory", "/c;/a/HH;/d;", "/a/HH", true, "/c;/d;"},
        {"HandHistoryDirectories", "/a/HH;", "/a/HH", true, "<none>"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        // Each case gets a site of its own, Site1 to Site6, so no list from one case is found by
        // the next. The number also shows up in the messages expected below.
        const wxString site = wxString::Format("Site%d", ++n);
        Options::setString("Site." + site, c.key, c.list);
        wxString folder = c.folder;
        EXPECT_EQ(ImportOptions::removeHandHistoryDirectory(site, folder), c.removed);
        EXPECT_EQ(Options::getString("Site." + site, c.key, "<none>"), c.after);
    }
    // This site has neither of the two keys, so both lookups fail and nothing is removed.
    EXPECT_FALSE(ImportOptions::removeHandHistoryDirectory("Nowhere", "/a"));
    // The messages are about missing keys, not missing folders. Site5 has just the singular key
    // and logs one line, and Nowhere logs both. Site3 and Site4 have a list without the folder and
    // log nothing.
    const std::vector<wxString> expected = {
        "Site.Site5 HandHistoryDirectories not found - might be incorrectly defined as Directory",
        "Site.Nowhere HandHistoryDirectories not found - might be incorrectly defined as Directory",
        "Site.Nowhere HandHistoryDirectory not found"};
    EXPECT_EQ(user.logged("ImportOptions::removeHandHistoryDirectory"), expected);
}
