// Content files: the first start's copies, version checks against a loopback content
// server (a changed version downloads, an error page or a wrong digest replaces nothing),
// the automatic-update list (up to date by its MD5; ".cfg", ".." and absolute paths and
// files without size and SHA-256 never queued), the start's check with the offer,
// download and installation of the queued application files, and all of it in the built
// Velvane4's start.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <wx/app.h>
#include <wx/filefn.h>

#include "Core/Digests.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/XPathExpression.h"
#include "Gui/DynamicContent.h"
#include "Gui/WindowDialogDownload.h"
#include "MessageDialogDriver.h"
#include "Net/LoopbackServer.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
std::string sha256(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned i = 0; i < size; ++i)
    {
        snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

std::string md5(const std::string& bytes)
{
    return Md5::generateChecksum(wxString::FromUTF8(bytes)).ToStdString();
}

// Answers GETs from a table of path -> (status, body) and records the paths asked for.
class ContentServer
{
public:
    ContentServer()
        : m_server([this](NetTest::Connection& connection) {
            const std::string head = connection.readUntil("\r\n\r\n");
            const std::string path = head.substr(4, head.find(' ', 4) - 4);
            std::pair<int, std::string> reply {404, "<html>Not Found</html>"};
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_asked.push_back(path);
                if (m_replies.count(path))
                    reply = m_replies[path];
            }
            connection.write("HTTP/1.1 " + std::to_string(reply.first) + " X\r\nContent-Length: " +
                             std::to_string(reply.second.size()) + "\r\nConnection: close\r\n\r\n" + reply.second);
        })
    {
    }
    wxString url() const { return wxString::Format("http://127.0.0.1:%u", m_server.port()); }
    void reply(const std::string& path, int status, const std::string& body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[path] = {status, body};
    }
    std::vector<std::string> asked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::pair<int, std::string>> m_replies;
    std::vector<std::string> m_asked;
    NetTest::LoopbackServer m_server;
};

class DynamicContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
        ASSERT_TRUE(vnMkPath(m_app.path() + "/Data/Config"));
        Options::setString("Network", "ContentServer", m_server.url());
    }
    void TearDown() override { Options::setAppDirectory(m_oldApp); }

    wxString config(const wxString& name) const { return Options::getConfigDirectory() + "/" + name; }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_app;
    ContentServer m_server;
    wxString m_oldApp;
};
}

TEST_F(DynamicContentTest, AFirstStartCopiesTheNineShippedFilesAndKeepsExistingOnes)
{
    Options::setAppDirectory(VN_SOURCE_DIR);
    ASSERT_TRUE(TestSupport::writeFile(config("Party.cfg"), "[Version]\nNumber=0.5\n"));
    DynamicContent::inst().initDynamicContent();
    for (const auto& content : DynamicContent::contentFiles)
    {
        SCOPED_TRACE(content.file);
        if (wxString(content.file) == "Party.cfg")
            EXPECT_EQ(TestSupport::readFile(config(content.file)), "[Version]\nNumber=0.5\n");
        else
            EXPECT_EQ(TestSupport::readFile(config(content.file)),
                      TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Data/Config/" + content.file));
    }
}

TEST_F(DynamicContentTest, AChangedVersionDownloadsOnlyAfterASuccessWithTheRightDigest)
{
    const struct
    {
        const char* name;
        const char* file;
        std::string local;
        const char* listed;
        int status;
        std::string body;
        bool rightDigest;
        bool ok;
        bool replaced;
        bool asked;
    } rows[] = {
        {"text versions differ", "PokerStars.cfg", "[Version]\nNumber=1.1\n", "1.10", 200, "[Version]\nNumber=1.10\n",
         true, true, true, true},
        {"equal versions", "PokerStars.cfg", "[Version]\nNumber=1.10\n", "1.10", 200, "new", true, true, false, false},
        {"no listed version", "PokerStars.cfg", "[Version]\nNumber=1.1\n", "", 200, "new", true, true, false, false},
        {"Pacific is 888.cfg", "888.cfg", "[Version]\nNumber=1.0\n", "2.0", 200, "[Version]\nNumber=2.0\n", true,
         true, true, true},
        {"an error page", "PokerStars.cfg", "[Version]\nNumber=1.1\n", "1.2", 500, "<html>Error</html>", true, false,
         false, true},
        {"a wrong digest", "PokerStars.cfg", "[Version]\nNumber=1.1\n", "1.2", 200, "tampered", false, true, false,
         true},
        {"no section means 0.00", "Currencies.cfg", "; nothing\n", "0.00", 200, "new", true, true, false, false},
        {"xml without number", "TournamentDetect.cfg", "<version/>", "1.0", 200, "<version number=\"1.0\"/>", true,
         true, true, true},
    };
    const std::map<std::string, std::string> entryOf {{"PokerStars.cfg", "PokerStars"},
                                                      {"888.cfg", "Pacific"},
                                                      {"Currencies.cfg", "Currencies"},
                                                      {"TournamentDetect.cfg", "TournamentDetect"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(TestSupport::writeFile(config(row.file), row.local));
        const std::string entry = entryOf.at(row.file);
        const std::string path = "/content/update.php?idv=4&f=" + entry;
        m_server.reply(path, row.status, row.body);
        const std::string digest = row.rightDigest ? sha256(row.body) : sha256("the real one");
        const std::string xml = "<Content><DynamicContent><" + entry + " version=\"" + row.listed + "\" sha256=\"" +
                                digest + "\"><file>" + row.file + "</file></" + entry +
                                "></DynamicContent></Content>";
        XPathExpression document(wxString::FromUTF8(xml));
        const size_t before = m_server.asked().size();
        wxString error;

        EXPECT_EQ(DynamicContent::inst().checkDynamicContent(document, error), row.ok) << error;

        EXPECT_EQ(TestSupport::readFile(config(row.file)), row.replaced ? row.body : row.local);
        EXPECT_EQ(m_server.asked().size() > before, row.asked);
        if (row.asked)
        {
            EXPECT_EQ(m_server.asked().back(), path);
        }
        if (!row.ok)
        {
            EXPECT_EQ(error, "Unable to connect to get file: " + wxString(entry));
        }
        EXPECT_FALSE(wxFileExists(config(row.file) + ".download")) << "no temporary file is left";
    }
}

TEST_F(DynamicContentTest, TheFileListQueuesOnlySafeCheckedFiles)
{
    ASSERT_TRUE(TestSupport::writeFile(m_app.path() + "/same.bin", "same"));
    const std::string sha = std::string(64, 'a');
    const std::string list = "a.file=/lib/new.bin\na.md5=0123\na.overwritechange=YES\na.size=4\na.sha256=" + sha +
                             "\n"
                             "b.file=/same.bin\nb.md5=" +
                             Md5::generateChecksum(wxString("same")).ToStdString() +
                             "\nb.overwritechange=NO\nb.size=4\nb.sha256=" + sha +
                             "\n"
                             "c.file=/Velvane.cfg\nc.md5=1\nc.overwritechange=YES\nc.size=1\nc.sha256=" + sha +
                             "\n"
                             "d.file=/../outside.bin\nd.md5=1\nd.overwritechange=YES\nd.size=1\nd.sha256=" + sha +
                             "\n"
                             "e.file=//etc/passwd\ne.md5=1\ne.overwritechange=YES\ne.size=1\ne.sha256=" + sha +
                             "\n"
                             "f.file=/nosha.bin\nf.md5=1\nf.overwritechange=YES\n\r\n";
    m_server.reply("/files.com/list.ini", 200, list);
    const std::string address = m_server.url().ToStdString() + "/files.com/list.ini";
    const std::string xml = "<Content><AutoUpdate><downloadUrl>" + m_server.url().ToStdString() +
                            "/dl</downloadUrl><fileList>" + address + "</fileList><hash>" +
                            Md5::generateChecksum(wxString::FromUTF8(list)).ToStdString() +
                            "</hash></AutoUpdate></Content>";
    XPathExpression document(wxString::FromUTF8(xml));

    DynamicContent::inst().handleAutoFiles(document);

    const auto& queue = DynamicContent::inst().queue();
    EXPECT_EQ(m_user.logged("System (Error)"),
              (std::vector<wxString> {"AutoFile: Refused path: /../outside.bin", "AutoFile: Refused path: //etc/passwd",
                                      "AutoFile: No size and SHA-256 for: /nosha.bin"}));
    ASSERT_EQ(queue.getCount(), 1);
    EXPECT_EQ(queue[0].localPath, m_app.path() + "/lib/new.bin");
    EXPECT_EQ(queue[0].size, 4);
    EXPECT_TRUE(queue[0].overwriteChange);

    // The list stored under its name with the same MD5: nothing to fetch.
    const wxString stored = m_app.path() + "/Data/Config/AutoFiles/list.ini";
    ASSERT_TRUE(TestSupport::writeFile(stored, list));
    const size_t asked = m_server.asked().size();
    DynamicContent::inst().handleAutoFiles(document);
    EXPECT_EQ(m_server.asked().size(), asked);
    const std::vector<wxString> log = m_user.logged("System");
    EXPECT_EQ(log.back(), "Files up to date");
}

TEST_F(DynamicContentTest, TheSiteListVersionCountsOnlyWithinItsFirst512BytesAndAnEmptyOfferFetchesNothing)
{
    const struct
    {
        const char* name;
        std::string json;
        bool current;
    } rows[] = {
        {"near the start", "{\"version\":{\"number\":\"4.0.0\"}}", true},
        {"beyond 512 bytes", "{\"pad\":\"" + std::string(520, 'x') + "\",\"version\":{\"number\":\"4.0.0\"}}", false},
        {"closing quote beyond 512 bytes", "{\"" + std::string(495, 'x') + "\":1,\"number\":\"4.0.0\"}", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(TestSupport::writeFile(config("Sites.json"), row.json));
        XPathExpression document(
            "<Content><DynamicContent><Sites version=\"4.0.0\"><file></file></Sites></DynamicContent></Content>");
        wxString error;
        auto upToDate = [this] {
            const std::vector<wxString> log = m_user.logged("System");
            return std::count(log.begin(), log.end(), wxString("Sites v4.0.0 is up to date."));
        };
        const auto before = upToDate();
        EXPECT_TRUE(DynamicContent::inst().checkDynamicContent(document, error));
        EXPECT_EQ(upToDate() > before, row.current);
        EXPECT_TRUE(m_server.asked().empty());
        EXPECT_EQ(TestSupport::readFile(config("Sites.json")), row.json);
    }
}

namespace
{
// The start's content check as the program runs it: the content list from the content
// server, a content file and the automatic-update list it names, then the offer and the
// download of the queued application files.
class GuiContentUpdate : public DynamicContentTest
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUpTestSuite();
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        DynamicContentTest::SetUp();
        m_interval = WindowDialogDownload::refreshInterval;
        WindowDialogDownload::refreshInterval = 50;
        Options::setString("Network", "ContentList", "/list.xml");
        DynamicContent::setNewerVersionAvailable(false);
        ASSERT_TRUE(vnMkPath(app("/bin")) && vnMkPath(app("/lib")));
    }
    void TearDown() override
    {
        DynamicContent::inst().stopContentCheck();
        WindowDialogDownload::refreshInterval = m_interval;
        ApplicationOptions::downloadUpdatesAuto(false);
        DynamicContentTest::TearDown();
    }

    // The list names Party.cfg v2.0 and two application files; `served` is what the
    // download address gives for the second.
    void serveContent(const std::string& tool, const std::string& library, const std::string& served,
                      int libraryStatus)
    {
        const std::string party = "[Version]\nNumber=2.0\n";
        m_server.reply("/content/update.php?idv=4&f=Party", 200, party);
        m_list = "t.file=/bin/tool\nt.md5=" + md5(tool) + "\nt.overwritechange=YES\nt.size=" +
                 std::to_string(tool.size()) + "\nt.sha256=" + sha256(tool) +
                 "\n"
                 "l.file=/lib/library.so\nl.md5=" +
                 md5(library) + "\nl.overwritechange=YES\nl.size=" + std::to_string(library.size()) +
                 "\nl.sha256=" + sha256(library) + "\n";
        m_server.reply("/files.com/list.ini", 200, m_list);
        m_server.reply("/dl/bin/tool", 200, tool);
        m_server.reply("/dl/lib/library.so", libraryStatus, served);
        const std::string base = m_server.url().ToStdString();
        m_server.reply("/list.xml", 200,
                       "<Content><Program version=\"4.19.0\"/><DynamicContent><Party version=\"2.0\" sha256=\"" +
                           sha256(party) + "\"><file>Party.cfg</file></Party></DynamicContent><AutoUpdate>"
                           "<downloadUrl>" + base + "/dl/</downloadUrl><fileList>" + base +
                           "/files.com/list.ini</fileList><hash>" + md5(m_list) + "</hash></AutoUpdate></Content>");
    }

    wxString app(const wxString& relative) const { return m_app.path() + relative; }

    std::string m_list;
    int m_interval = 500;
};
}

TEST_F(GuiContentUpdate, QueuedFilesAreInstalledOnlyWhenOfferedAcceptedAndWhatTheirEntrySays)
{
    const std::string tool = "#!/bin/sh\necho new\n";
    const std::string library = "library v2";
    const struct
    {
        const char* name;
        bool automatic;
        std::deque<int> answers;
        std::string served; // the library's bytes at the download address
        int status;
        bool toolInstalled;
        bool libraryInstalled;
        std::vector<wxString> captions;
    } rows[] = {
        {"Download", false, {wxYES}, library, 200, true, true, {"Download Updates?"}},
        {"automatic download asks nothing", true, {}, library, 200, true, true, {}},
        {"Remind Me Later", false, {wxNO}, library, 200, false, false, {"Download Updates?"}},
        {"a file that is not what its entry says", true, {}, "library v3", 200, true, false, {}},
        {"an error page", true, {}, "<html>Not Found</html>", 404, false, false,
         {"Errors During Download", "Problem With Update"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(TestSupport::writeFile(config("Party.cfg"), "[Version]\nNumber=1.0\n"));
        ASSERT_TRUE(TestSupport::writeFile(app("/bin/tool"), "old tool"));
        ASSERT_EQ(::chmod(app("/bin/tool").fn_str(), 0755), 0);
        ASSERT_TRUE(TestSupport::writeFile(app("/lib/library.so"), "old library"));
        const wxString storedList = app("/Data/Config/AutoFiles/list.ini");
        if (wxFileExists(storedList))
            wxRemoveFile(storedList);
        DynamicContent::setNewerVersionAvailable(false);
        ApplicationOptions::downloadUpdatesAuto(row.automatic);
        serveContent(tool, library, row.served, row.status);
        MessageDialogDriver::Answers answers(row.answers);

        DynamicContent::inst().startContentCheck();
        ASSERT_TRUE(DynamicContent::inst().waitForContentCheck(20000));
        DynamicContent::inst().downloadFiles();

        EXPECT_EQ(TestSupport::readFile(config("Party.cfg")), "[Version]\nNumber=2.0\n");
        EXPECT_TRUE(DynamicContent::isNewerVersionAvailable());
        EXPECT_EQ(TestSupport::readFile(app("/bin/tool")), row.toolInstalled ? tool : std::string("old tool"));
        EXPECT_EQ(TestSupport::readFile(app("/lib/library.so")),
                  row.libraryInstalled ? library : std::string("old library"));
        struct stat mode {};
        ASSERT_EQ(::stat(app("/bin/tool").fn_str(), &mode), 0);
        EXPECT_EQ(mode.st_mode & 0777, 0755u) << "an installed file keeps the permissions of the one it replaces";
        EXPECT_FALSE(wxFileExists(app("/bin/tool.new")));
        EXPECT_FALSE(wxFileExists(app("/lib/library.so.new")));
        const bool allInstalled = row.toolInstalled && row.libraryInstalled;
        EXPECT_EQ(wxFileExists(storedList), allInstalled);
        if (allInstalled)
        {
            EXPECT_EQ(TestSupport::readFile(storedList), m_list);
        }
        std::vector<wxString> captions;
        for (const auto& box : answers.boxes)
            captions.push_back(box.caption);
        EXPECT_EQ(captions, row.captions);
        if (!answers.boxes.empty() && answers.boxes[0].caption == "Download Updates?")
        {
            EXPECT_EQ(answers.boxes[0].message,
                      "There are updates to Velvane available for download.\n\nWould you like to download them now?");
            EXPECT_EQ(answers.boxes[0].yesCaption, "Download");
            EXPECT_EQ(answers.boxes[0].noCaption, "Remind Me Later");
        }
    }
}

TEST_F(GuiContentUpdate, TheStartWaitsForASlowContentServerOnlyAsLongAsItsSettingWithEventsFlowing)
{
    std::atomic<bool> release {false};
    NetTest::LoopbackServer slow([&release](NetTest::Connection& connection) {
        connection.readUntil("\r\n\r\n");
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        connection.write("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    Options::setString("Network", "ContentServer", wxString::Format("http://127.0.0.1:%u", slow.port()));
    Options::setInteger("Network", "ContentWait", 300);
    bool handled = false;
    wxTheApp->CallAfter([&handled] { handled = true; });
    MessageDialogDriver::Answers answers;

    DynamicContent::inst().startContentCheck();
    EXPECT_FALSE(DynamicContent::inst().waitForContentCheck(DynamicContent::contentWaitMs()));
    EXPECT_TRUE(handled) << "the GUI thread handles its events while it waits";
    DynamicContent::inst().downloadFiles();

    EXPECT_TRUE(answers.boxes.empty());
    const std::vector<wxString> log = m_user.logged("System");
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "The content check has not ended: application file updates wait for the next start"),
              log.end());
    release = true;
    DynamicContent::inst().stopContentCheck();
    EXPECT_FALSE(DynamicContent::isNewerVersionAvailable());
}

namespace
{
// The built Velvane4 brings its content up to date at start: with the content server of its
// settings on loopback, the list it fetches replaces a content file and gets an application
// file downloaded and installed, all before the main window exists.
class GuiVelvane4ContentUpdate : public GuiFixture
{
protected:
    void TearDown() override { Options::setUserDirectory(wxString()); }
};
}

TEST_F(GuiVelvane4ContentUpdate, TheStartReplacesAListedContentFileAndInstallsAQueuedApplicationFile)
{
    const char* const program = VN_BINARY_DIR "/Velvane4";
    if (!wxFileExists(program))
        GTEST_SKIP() << "Velvane4 is not built";

    ContentServer server;
    const std::string base = server.url().ToStdString();
    const std::string party = "[Version]\nNumber=9.9-test\n";
    const std::string tool = "the new tool\n";
    const std::string list = "t.file=/bin/tool\nt.md5=" + md5(tool) + "\nt.overwritechange=YES\nt.size=" +
                             std::to_string(tool.size()) + "\nt.sha256=" + sha256(tool) + "\n";
    server.reply("/list.xml", 200,
                 "<Content><DynamicContent><Party version=\"9.9-test\" sha256=\"" + sha256(party) +
                     "\"><file>Party.cfg</file></Party></DynamicContent><AutoUpdate><downloadUrl>" + base +
                     "/dl/</downloadUrl><fileList>" + base + "/files.com/list.ini</fileList><hash>" + md5(list) +
                     "</hash></AutoUpdate></Content>");
    server.reply("/content/update.php?idv=4&f=Party", 200, party);
    server.reply("/files.com/list.ini", 200, list);
    server.reply("/dl/bin/tool", 200, tool);

    TestSupport::TempDir user;
    const wxString app = user.file("app");
    ASSERT_TRUE(vnMkPath(app + "/bin"));
    ASSERT_TRUE(vnCopyFile(VN_BINARY_DIR "/Data", app + "/Data", false));
    ASSERT_TRUE(TestSupport::writeFile(app + "/bin/tool", "the old tool\n"));
    Options::setUserDirectory(user.path());
    Options::setBoolean("General", "FirstRun", false);
    Options::setString("Network", "ContentServer", wxString::FromUTF8(base));
    Options::setString("Network", "ContentList", "/list.xml");
    ApplicationOptions::downloadUpdatesAuto(true);
    const wxString partyFile = Options::getConfigDirectory() + "/Party.cfg";
    Options::setUserDirectory(wxString());

    const std::string userPath = user.path().ToStdString();
    const std::string appPath = app.ToStdString();
    const std::string output = userPath + "/output.txt";
    const pid_t pid = fork();
    if (pid == 0)
    {
        setenv("VN_USER_DIR", userPath.c_str(), 1);
        setenv("VN_APP_DIR", appPath.c_str(), 1);
        setenv("VN_POSTGRES_REGISTRY", (userPath + "/registry.ini").c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const bool updated = TestSupport::eventually(
        [&] {
            return TestSupport::readFile(partyFile) == party && TestSupport::readFile(app + "/bin/tool") == tool &&
                   wxFileExists(app + "/Data/Config/AutoFiles/list.ini");
        },
        std::chrono::milliseconds(30000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    ASSERT_TRUE(updated) << TestSupport::readFile(output);
    EXPECT_EQ(TestSupport::readFile(app + "/Data/Config/AutoFiles/list.ini"), list);
    EXPECT_FALSE(wxFileExists(app + "/bin/tool.new"));
}
