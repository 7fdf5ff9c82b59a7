/*
 * Loads app lists into the host against a fake downloader and inspects what is left behind:
 * folders, settings, messages and log lines. entry() ties the two sides together, since it fills
 * in a list entry and publishes the matching archive under its URL in one step. A test then spoils
 * one side to provoke a given failure. The last tests turn to launch texts and to reading the XML
 * list.
 */
#include <gtest/gtest.h>

#include <map>

#include <wx/dir.h>
#include <wx/filename.h>

#include "HostFixture.h"
#include "Core/Settings/Options.h"
#include "Net/Sha256.h"
#include "Support/ZipArchive.h"

namespace
{
// The host with no apps, an app list in the user folder, and a download that serves
// archives by URL from the test's own table (and counts what was asked for).
class AppList : public HostFixture
{
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // The host is reached through a single shared instance, so apps left in it would count in
        // hasApp() and getApps().
        vnApiAppHost::inst()->clearApps();
        // The request is recorded before the lookup, so a URL that is not served still shows up in
        // the list of what was asked for.
        vnApiAppHost::setDownloader([this](const wxString& url, const wxString& target, const wxString& title) {
            asked.push_back(url);
            titles.push_back(title);
            auto found = served.find(url);
            // An unknown URL is a failed download: false comes back and no target file is written.
            if (found == served.end())
                return false;
            return TestSupport::writeFile(target, found->second);
        });
    }
    void TearDown() override
    {
        // The downloader captured this object, so it has to go while the fixture's members still
        // exist.
        vnApiAppHost::setDownloader({});
        HostFixture::TearDown();
    }

    // A zip archive's bytes.
    std::string archive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // The counter gives each archive its own name (a1.zip, a2.zip), so a test can build
        // several without one overwriting another.
        const wxString path = folder.file("a" + std::to_string(++archives) + ".zip");
        TestSupport::writeZip(path, entries);
        return TestSupport::readFile(path);
    }
    static wxString sha(const std::string& bytes) { return vnxSha256Hex(bytes.data(), bytes.size()); }

    vnApiAppHost::app_list_entry_t entry(const wxString& name, const wxString& id, const std::string& bytes,
                                         const wxString& postInstall = wxString())
    {
        vnApiAppHost::app_list_entry_t e;
        e.id = id;
        e.name = name;
        e.version = "2.1";
        e.launch = "{dir}/bin/run";
        // The list holds the URL escaped, while the table below is keyed by the plain form: for id
        // P-1 the entry says "P-1%20v2.zip" and the table "P-1 v2.zip". The lookup succeeds only
        // if the host decodes the URL before it calls the downloader.
        e.install = "https://apps.example/" + id + "%20v2.zip";
        e.postInstall = postInstall;
        // Taken from the bytes that are served, so the entry is valid as returned; a test that
        // wants a mismatch changes it afterwards.
        e.sha256 = sha(bytes);
        served["https://apps.example/" + id + " v2.zip"] = bytes;
        return e;
    }

    TestSupport::TempDir folder;
    int archives = 0;
    // Looked up at the time of the call, so a test may add or erase archives until it loads the
    // list.
    std::map<wxString, std::string> served;
    std::vector<wxString> asked;
    std::vector<wxString> titles;
};

TEST_F(AppList, InstallsCheckedArchivesAndRecordsTheVersion)
{
    // The name with a trailing slash and no content is a folder entry, so the extraction has to
    // cope with folders as well as files.
    const std::string bytes = archive({{"bin/", ""}, {"bin/run", "#!/bin/sh\n"}, {"README", "hello"}});
    // The argument after the script of "sh -c" is $0 inside it, so the command writes setup.txt
    // into whatever folder {dir} was replaced by.
    std::vector<vnApiAppHost::app_list_entry_t> entries = {
        entry("Pilot App", "P-1", bytes, "/bin/sh -c 'echo done > \"$0/setup.txt\"' {dir}")};
    vnApiAppHost* host = vnApiAppHost::inst();
    ASSERT_TRUE(host->loadApps(entries));
    EXPECT_TRUE(user.logged("System (ERROR)").empty());
    ASSERT_TRUE(host->hasApp("Pilot App"));
    const vnApiAppHost::app_info_t app = host->appInfo("Pilot App");
    EXPECT_EQ(asked, std::vector<wxString>{"https://apps.example/P-1 v2.zip"});
    EXPECT_EQ(titles, std::vector<wxString>{"Downloading Pilot App installation files..."});
    EXPECT_EQ(TestSupport::readFile(app.appDirectory + "/README"), "hello");
    EXPECT_EQ(TestSupport::readFile(app.appDirectory + "/setup.txt"), "done\n");
    // The downloaded archive does not stay behind in the app's folder.
    EXPECT_FALSE(wxFileExists(app.appDirectory + "/Install.zip"));
    EXPECT_EQ(app.launchCommand, app.appDirectory + "/bin/run");
    // Name and version are recorded on disk in the app's own configuration file, not just in the
    // host's list.
    EXPECT_EQ(Options::getString("General", "AppName", "", app.configFile), "Pilot App");
    EXPECT_EQ(Options::getString("General", "Version", "", app.configFile), "2.1");
    EXPECT_FALSE(Options::getString("General", "Installed", "", app.configFile).empty());
    EXPECT_TRUE(messages().empty());

    // Listed again at the next start with the installed version: nothing is fetched.
    host->clearApps();
    // Emptied so that the check below sees only the requests of the second load.
    asked.clear();
    ASSERT_TRUE(host->loadApps(entries));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(host->hasApp("Pilot App"));
}

TEST_F(AppList, PostInstallRunsInAFolderWithBlanks)
{
    // The user folder itself holds a blank here.
    TestSupport::TempDir spaced;
    // The blank sits in a parent of the app's folder, so {dir} becomes a path that would break
    // into two arguments if it were put into the command line without protection.
    const wxString user = spaced.path() + "/my user";
    ASSERT_TRUE(wxFileName::Mkdir(user, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    Options::setUserDirectory(user);
    const std::string bytes = archive({{"x", "1"}});
    std::vector<vnApiAppHost::app_list_entry_t> entries = {
        entry("Spaced", "S-1", bytes, "/bin/sh -c 'touch \"$0/ok\"' {dir}")};
    vnApiAppHost* host = vnApiAppHost::inst();
    ASSERT_TRUE(host->loadApps(entries));
    const vnApiAppHost::app_info_t app = host->appInfo("Spaced");
    EXPECT_TRUE(app.appDirectory.Contains("my user"));
    EXPECT_TRUE(wxFileExists(app.appDirectory + "/ok"));
    // The local variable hides the fixture's member of the same name, hence "this->". The folder
    // is put back because the temporary one ends with this test.
    Options::setUserDirectory(this->user.path());
}

TEST_F(AppList, BadDownloadsAreDroppedWithTheirFolder)
{
    const std::string good = archive({{"x", "1"}});
    const std::string escaping = archive({{"../x", "1"}});
    // Each entry fails at a different step: the digest, the unzipping, a member path that leaves
    // the folder, the post-install command, the download and the URL scheme. The digest of
    // "Corrupt" does match its bytes, so that entry fails for not being a zip.
    std::vector<vnApiAppHost::app_list_entry_t> entries = {
        entry("Wrong Digest", "W-1", good),
        entry("Corrupt", "C-1", "not a zip at all"),
        entry("Escaping", "E-1", escaping),
        entry("Failing Setup", "F-1", good, "/bin/false"),
        entry("Missing", "M-1", good),
        entry("Plain", "H-1", good),
    };
    // The archive served stays good, so only the comparison of digests can fail.
    entries[0].sha256 = sha("something else");
    // entry() had published the archive; without it the downloader returns false, which gives the
    // "Unable to download" text instead of the "invalid or corrupt" one.
    served.erase("https://apps.example/M-1 v2.zip");
    entries[5].install = "http://apps.example/H-1.zip";
    vnApiAppHost* host = vnApiAppHost::inst();
    // Failing entries do not fail the load as a whole: it still returns true and the host ends up
    // with no apps.
    ASSERT_TRUE(host->loadApps(entries));
    EXPECT_EQ(host->getApps().getCount(), 0);
    for (const auto& e : entries)
        EXPECT_FALSE(wxDirExists(Options::getUserDirectory() + "/Apps/" + vnApiAppHost::folderKey(e.name))) << e.name;
    // Nothing was fetched from the plain address.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "http://apps.example/H-1.zip"), 0);
    // Six entries give five messages, in list order. The failing setup command is missing here
    // because it is reported in the error log instead.
    const std::vector<wxString> shown = messages();
    const auto invalid = [](const wxString& name) {
        return "Unable to Download App|The download for " + name + " was invalid or corrupt.\n\nPlease contact support for assistance.";
    };
    EXPECT_EQ(shown, (std::vector<wxString>{invalid("Wrong Digest"), invalid("Corrupt"), invalid("Escaping"),
                                            "Unable to Download App|Unable to download Missing.\n\nPlease contact support "
                                            "for assistance.",
                                            invalid("Plain")}));
    const std::vector<wxString> errors = user.logged("System (ERROR)");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Unable to install app Failing Setup"), errors.end());

    // Failed this run: listed again under a new id, still skipped.
    entries = {entry("Corrupt", "C-2", good)};
    // The archive is good this time and the id is new, so the skip can rest only on the name that
    // failed before.
    asked.clear();
    ASSERT_TRUE(host->loadApps(entries));
    EXPECT_TRUE(asked.empty());
    const std::vector<wxString> logged = user.logged("AppManager");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "App previously failed download or install, skipping: Corrupt"),
              logged.end());
}

TEST_F(AppList, KnownIdsAreSkippedAndLaunchTextsNormalised)
{
    const std::string good = archive({{"x", "1"}});
    std::vector<vnApiAppHost::app_list_entry_t> entries = {entry("One", "O-1", good)};
    vnApiAppHost* host = vnApiAppHost::inst();
    ASSERT_TRUE(host->loadApps(entries));
    // The id stays O-1, so the entry counts as a duplicate whatever its name: it is passed over
    // with a log line and the load still succeeds.
    entries[0].name = "One Again";
    ASSERT_TRUE(host->loadApps(entries));
    EXPECT_FALSE(host->hasApp("One Again"));
    const std::vector<wxString> logged = user.logged("AppManager");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "App already loaded: One Again"), logged.end());

    struct Case
    {
        const char* launch;
        const char* command;
    };
    // A quoted path loses its quotes and keeps what follows it, blanks in the path included. With
    // a second quoted part, the text between the path and the last quote is dropped as well, so
    // "/opt/a" x "y" tail becomes /opt/a tail.
    const Case cases[] = {
        {"\"/opt/app/run\"", "/opt/app/run"},
        {"/opt/app/run", "/opt/app/run"},
        {"\"/opt/my app/run\" --fast", "/opt/my app/run --fast"},
        {"\"/opt/a\" x \"y\" tail", "/opt/a tail"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vnApiAppHost::normaliseLaunchCommand(c.launch), c.command) << c.launch;
}

TEST_F(AppList, TheListFile)
{
    const wxString path = user.path() + "/Apps.xml";
    std::vector<vnApiAppHost::app_list_entry_t> entries;
    wxString error;
    // The file has not been written yet. A missing list counts as an empty one, for the reader and
    // for a load by path alike.
    EXPECT_TRUE(vnApiAppHost::readAppList(path, entries, error));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(vnApiAppHost::inst()->loadApps(path));

    ASSERT_TRUE(TestSupport::writeFile(path, "<Apps><App id=\"A-1\" name=\"Ärger\" version=\"1\" launch=\"{dir}/run\" "
                                             "install=\"https://x/a%20b.zip\" postinstall=\"\" sha256=\"ab\"/></Apps>"));
    ASSERT_TRUE(vnApiAppHost::readAppList(path, entries, error));
    ASSERT_EQ(entries.size(), 1u);
    // C3 84 is the UTF-8 form of the first letter; a reader that took the file for single-byte
    // text would give two characters in its place.
    EXPECT_EQ(entries[0].name, wxString::FromUTF8("\xC3\x84rger"));
    // The reader leaves the URL escaped; decoding belongs to the download step.
    EXPECT_EQ(entries[0].install, "https://x/a%20b.zip");
    EXPECT_EQ(entries[0].sha256, "ab");

    // Cut off inside an attribute, so it cannot be parsed. Unlike a missing file, this makes the
    // load return false and logs the reason.
    ASSERT_TRUE(TestSupport::writeFile(path, "<Apps><App id="));
    EXPECT_FALSE(vnApiAppHost::inst()->loadApps(path));
    const std::vector<wxString> logged = user.logged("AppManager (Error)");
    // Has to stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(logged.empty());
    EXPECT_TRUE(logged.back().StartsWith("Unable to read app list: ")) << logged.back();
}
}
