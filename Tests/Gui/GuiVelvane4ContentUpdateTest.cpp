// The built Velvane4 brings its content up to date at start: with the content server of
// its settings on loopback, the content list it fetches replaces a content file and its
// automatic-update list gets an application file downloaded and installed, all before the
// main window exists.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Net/LoopbackServer.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
// Returns the digest as lowercase hex, two digits a byte, so 32 bytes give 64 characters. The %02x
// keeps leading zeros: a byte of 10 becomes "0a". The third char of the buffer holds the
// terminating null.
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

// The bytes pass through a wxString, so they must be valid UTF-8: FromUTF8 gives an empty string
// for anything else.
std::string md5(const std::string& bytes)
{
    return Md5::generateChecksum(wxString::FromUTF8(bytes)).ToStdString();
}

class GuiVelvane4ContentUpdate : public GuiFixture
{
protected:
    // Runs even when a fatal assertion leaves the test early, so the user folder never stays set
    // for the next test.
    void TearDown() override { Options::setUserDirectory(wxString()); }
};
}

TEST_F(GuiVelvane4ContentUpdate, TheStartReplacesAListedContentFileAndInstallsAQueuedApplicationFile)
{
    const char* const program = VN_BINARY_DIR "/Velvane4";
    if (!wxFileExists(program))
        GTEST_SKIP() << "Velvane4 is not built";

    // The replies contain the server's own port, so they can be filled in only once it is running.
    // The handler and the test therefore both take this lock around the map.
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    NetTest::LoopbackServer server([&](NetTest::Connection& connection) {
        const std::string head = connection.readUntil("\r\n\r\n");
        // Takes what stands between "GET " and the next space: "GET /list.xml HTTP/1.1" has that
        // space at 13, so 9 characters from 4 give "/list.xml". A query string stays part of the
        // path, and so part of the key in replies.
        const std::string path = head.size() > 4 ? head.substr(4, head.find(' ', 4) - 4) : std::string();
        std::string body;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            found = replies.count(path) > 0;
            if (found)
                body = replies[path];
        }
        connection.write(std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                         body);
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    const std::string party = "[Version]\nNumber=9.9-test\n";
    const std::string tool = "the new tool\n";
    // Size and digests are computed from the bytes served, so the tool's text can change without
    // breaking the entry; the size is 13 here.
    const std::string list = "t.file=/bin/tool\nt.md5=" + md5(tool) + "\nt.overwritechange=YES\nt.size=" +
                             std::to_string(tool.size()) + "\nt.sha256=" + sha256(tool) + "\n";
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The Party entry carries the digest of the content file, and the AutoUpdate part that of
        // the list itself. The download address ends in /dl/, which is why the tool is served as
        // /dl/bin/tool.
        replies["/list.xml"] = "<Content><DynamicContent><Party version=\"9.9-test\" sha256=\"" + sha256(party) +
                               "\"><file>Party.cfg</file></Party></DynamicContent><AutoUpdate><downloadUrl>" + base +
                               "/dl/</downloadUrl><fileList>" + base + "/files.com/list.ini</fileList><hash>" +
                               md5(list) + "</hash></AutoUpdate></Content>";
        replies["/content/update.php?idv=4&f=Party"] = party;
        replies["/files.com/list.ini"] = list;
        replies["/dl/bin/tool"] = tool;
    }

    TestSupport::TempDir user;
    // The program gets an application folder of its own, so the update replaces this old tool and
    // leaves the build folder alone.
    const wxString app = user.file("app");
    ASSERT_TRUE(vnMkPath(app + "/bin"));
    ASSERT_TRUE(vnCopyFile(VN_BINARY_DIR "/Data", app + "/Data", false));
    ASSERT_TRUE(TestSupport::writeFile(app + "/bin/tool", "the old tool\n"));
    Options::setUserDirectory(user.path());
    Options::setBoolean("General", "FirstRun", false);
    Options::setString("Network", "ContentServer", wxString::FromUTF8(base));
    Options::setString("Network", "ContentList", "/list.xml");
    ApplicationOptions::downloadUpdatesAuto(true);
    // Has to be worked out while the user folder is still set, since the next line clears it.
    const wxString partyFile = Options::getConfigDirectory() + "/Party.cfg";
    Options::setUserDirectory(wxString());

    const std::string userPath = user.path().ToStdString();
    const std::string appPath = app.ToStdString();
    const std::string output = userPath + "/output.txt";
    const pid_t pid = fork();
    if (pid == 0)
    {
        // Set after the fork, these variables reach the started program but leave the test's own
        // environment unchanged.
        setenv("VN_USER_DIR", userPath.c_str(), 1);
        setenv("VN_APP_DIR", appPath.c_str(), 1);
        setenv("VN_POSTGRES_REGISTRY", (userPath + "/registry.ini").c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running the exit handlers it
        // copied from the test process.
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // The result is kept rather than asserted at once, because a fatal assertion here would return
    // before the program is killed and reaped.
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
    // No tool.new may remain beside the installed tool.
    EXPECT_FALSE(wxFileExists(app + "/bin/tool.new"));
}
