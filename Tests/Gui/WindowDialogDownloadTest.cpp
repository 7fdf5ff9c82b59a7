// The file download dialog against loopback HTTP and HTTPS servers: each file lands in its
// target only after a whole 2xx reply (error pages, cut bodies and redirects without a
// place replace nothing, and the other files are still fetched), redirects are followed
// but never from https to http, certificates are checked, and a confirmed cancel deletes
// the part file and ends the run as cancelled.
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <wx/filefn.h>
#include <wx/timer.h>

#include "Core/CoreHooks.h"
#include "Gui/WindowDialogDownload.h"
#include "MessageDialogDriver.h"
#include "Net/LoopbackServer.h"
#include "Net/NetOptions.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// Builds a whole reply whose Content-Length is taken from the body, so "abc" gives 3. `extra`
// holds complete header lines, each with its own \r\n, because the Connection header follows it
// directly. Replies that are meant to be cut, chunked or HTTP/1.0 are written out by hand instead.
std::string reply(const std::string& status, const std::string& body, const std::string& extra = "")
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
           "Connection: close\r\n\r\n" + body;
}

// Serves GETs from a table of path -> whole reply (or a handler for replies that take
// their time) and counts the requests per path.
class FileServer
{
public:
    // With a null context the server speaks plain HTTP, otherwise TLS. The callback captures
    // `this`, so the object has to stay where it was built.
    explicit FileServer(SSL_CTX* tls = nullptr)
        : m_server([this](NetTest::Connection& connection) { serve(connection); }, tls)
    {
    }
    // The scheme is only text and is not derived from the context: for a server built with TLS the
    // caller has to pass "https".
    wxString url(const std::string& path, const char* scheme = "http") const
    {
        return wxString::Format("%s://%s:%u%s", scheme, m_host, m_server.port(), path);
    }
    // Keeps the pointer and not a copy, so the string must outlive the server; the tests pass
    // literals.
    void setHost(const char* host) { m_host = host; }
    void put(const std::string& path, const std::string& whole)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[path] = whole;
    }
    void handle(const std::string& path, std::function<void(NetTest::Connection&)> handler)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handlers[path] = std::move(handler);
    }
    // Looking up an unknown path inserts it with a count of 0, so this too changes the map and
    // needs the lock.
    int asked(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked[path];
    }
    int accepted() const { return m_server.accepted(); }

private:
    // Answers one request per connection. A handler wins over a stored reply, and a path with
    // neither gets the 404.
    void serve(NetTest::Connection& connection)
    {
        const std::string head = connection.readUntil("\r\n\r\n");
        // A connection that ends without a request is not counted, so asked() stays 0 for it. The
        // check also keeps substr(4) within the text.
        if (head.size() < 5)
            return;
        // The path starts after "GET " and runs to the next space: in "GET /file HTTP/1.1" that
        // space is at 9, so 9 - 4 = 5 characters give "/file". A query would stay part of the
        // path.
        const std::string path = head.substr(4, head.find(' ', 4) - 4);
        std::function<void(NetTest::Connection&)> handler;
        std::string whole = reply("404 Not Found", "<html>Not Found</html>");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_asked[path];
            if (m_handlers.count(path))
                handler = m_handlers[path];
            else if (m_replies.count(path))
                whole = m_replies[path];
        }
        // Called after the lock is released, on a copy of the handler, so a reply that takes
        // seconds does not block asked() or put() on the test's side.
        if (handler)
            handler(connection);
        else
            connection.write(whole);
    }

    std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;
    std::map<std::string, std::function<void(NetTest::Connection&)>> m_handlers;
    std::map<std::string, int> m_asked;
    const char* m_host = "127.0.0.1";
    // Declared last so that the mutex and the tables exist before the first connection can call
    // serve(), and are still there while the server is being destroyed.
    NetTest::LoopbackServer m_server;
};

// Runs `act` on the GUI thread every few milliseconds while the dialog runs modally.
class WhileModal : public wxTimer
{
public:
    explicit WhileModal(std::function<void()> act)
        : m_act(std::move(act))
    {
        // The ticks are delivered by the event loop that ShowModal() runs, which lets a test act
        // although its own code is blocked in that call.
        Start(20);
    }
    void Notify() override { m_act(); }

private:
    std::function<void()> m_act;
};

class GuiDownloadDialog : public GuiFixture
{
protected:
    // The interval is static and would carry over into later tests, so the old value is kept and
    // put back. At 50 ms the status text follows the download closely enough for the cancel test
    // to catch it midway.
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_interval = WindowDialogDownload::refreshInterval;
        WindowDialogDownload::refreshInterval = 50;
    }
    void TearDown() override { WindowDialogDownload::refreshInterval = m_interval; }

    // Runs the dialog modally to its end; the modal result.
    int run(const Array<wxString>& urls, const Array<wxString>& targets, bool& successful,
            const std::function<void(WindowDialogDownload*)>& during = {}, bool autoClose = true)
    {
        // On the heap because a wxWidgets window is deleted through Destroy(), not by leaving a
        // scope.
        auto* dialog = new WindowDialogDownload(nullptr, urls, targets, autoClose);
        // An empty `during` is passed over, and so are ticks that come while the dialog is not
        // modal, when there is nothing to drive.
        WhileModal driver([&] {
            if (during && dialog->IsModal())
                during(dialog);
        });
        const int result = dialog->ShowModal();
        // Stopped before the dialog goes: the callback holds a pointer to it, and pumping the
        // events below could otherwise fire one more tick.
        driver.Stop();
        // The results are copied out before Destroy(), since the dialog no longer exists when the
        // caller looks at them.
        successful = dialog->successful();
        m_errors = dialog->getErrors();
        m_status = dialog->getStatusText();
        dialog->Destroy();
        pumpEvents(50);
        return result;
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_folder;
    wxString m_errors;
    wxString m_status;
    int m_interval = 500;
};
}

// All the cases go through one run of the dialog, so every failure in the middle also shows that
// the files after it are still fetched.
TEST_F(GuiDownloadDialog, EachFileReachesItsTargetOnlyAfterAWholeSuccessAndTheOthersStillCome)
{
    FileServer server;
    const std::string file(2000, 'f');
    server.put("/file", reply("200 OK", file));
    server.put("/found", reply("302 Found", "<html>moved</html>", "Location: /file\r\n"));
    // Written by hand because reply() always says HTTP/1.1. The body has to be passed over and
    // must not end up in the target.
    server.put("/old-found", "HTTP/1.0 302 Found\r\nLocation: /file\r\nContent-Length: 5\r\n\r\nmoved");
    server.put("/no-place", reply("301 Moved Permanently", "gone"));
    server.put("/error", reply("500 Internal Server Error", "<html>Error</html>"));
    // Two chunks of 5 and 3 bytes and the closing 0: the target must hold "chunked!" without the
    // sizes between them.
    server.put("/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                           "5\r\nchunk\r\n3\r\ned!\r\n0\r\n\r\n");
    // Promises 100 bytes, sends 40 and returns, so the end of the connection is the only sign that
    // the body is incomplete.
    server.handle("/cut", [](NetTest::Connection& connection) {
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + std::string(40, 'c'));
    });
    server.handle("/loop", [&server](NetTest::Connection& connection) {
        connection.write(reply("302 Found", "", "Location: " + server.url("/loop").ToStdString() + "\r\n"));
    });

    // `replaced` tells whether the target must receive `content` or keep its old text; a null
    // `error` means that the worker adds no line of its own. The order of the rows is also the
    // order of the expected error lines.
    const struct
    {
        const char* name;
        std::string path;
        const char* target; // below the test folder
        bool replaced;
        std::string content;
        const char* error; // the worker's own line, if any
    } rows[] = {
        {"a plain file into a folder that does not exist yet", "/file", "new/dir/plain.bin", true, file, nullptr},
        {"a redirect with a place", "/found", "found.bin", true, file, nullptr},
        {"an HTTP/1.0 redirect is a redirect too", "/old-found", "old-found.bin", true, file, nullptr},
        {"a redirect without a place", "/no-place", "no-place.bin", false, "", "Invalid Redirect"},
        {"an error page", "/error", "error.bin", false, "", "Server responded with: 500 Internal Server Error"},
        {"a missing file", "/missing", "missing.bin", false, "", "Server responded with: 404 Not Found"},
        {"a chunked reply", "/chunked", "chunked.bin", true, "chunked!", nullptr},
        {"a body cut short", "/cut", "cut.bin", false, "",
         "The connection ended before the whole response arrived"},
        {"endless redirects", "/loop", "loop.bin", false, "", "Too many redirects"},
    };
    Array<wxString> urls;
    Array<wxString> targets;
    for (const auto& row : rows)
    {
        urls.add(server.url(row.path));
        targets.add(m_folder.file(row.target));
        // Only the targets of failing rows exist beforehand, so that a failure can be seen to
        // leave the file alone; the others have to be created by the download.
        if (!row.replaced)
        {
            ASSERT_TRUE(TestSupport::writeFile(m_folder.file(row.target), "old"));
        }
    }
    MessageDialogDriver::Answers answers;
    bool successful = true;

    // wxID_OK only says that the run reached its end; whether the files arrived is told by
    // successful().
    EXPECT_EQ(run(urls, targets, successful), wxID_OK);

    EXPECT_FALSE(successful);
    EXPECT_TRUE(m_status.StartsWith("Download complete, ran for ")) << m_status;
    wxString expectedErrors;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const wxString target = m_folder.file(row.target);
        EXPECT_EQ(TestSupport::readFile(target), row.replaced ? row.content : std::string("old"));
        EXPECT_FALSE(wxFileExists(target + ".part"));
        // A failed file gives two lines, the worker's reason and then the dialog's line with the
        // target; a fetched one gives none.
        if (row.error)
            expectedErrors += wxString(row.error) + "\n";
        if (!row.replaced)
            expectedErrors += "Unable to download file to " + target + "\n";
    }
    EXPECT_EQ(m_errors, expectedErrors);
    // The first request plus one for each redirect allowed; the redirect in the last reply is no
    // longer followed.
    EXPECT_EQ(server.asked("/loop"), WindowDialogDownload::Worker::maxRedirects + 1);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Errors During Download");
    EXPECT_EQ(answers.boxes[0].message, "There were errors during the download process:\n\n" + expectedErrors);
    EXPECT_EQ(answers.boxes[0].style, wxOK | wxICON_ERROR);
}

// Four files in one run: a plain https download, a redirect up from http to https, a server with a
// certificate that must be refused, and a redirect down from https to http. The first two must
// arrive, the last two must leave no target.
TEST_F(GuiDownloadDialog, HttpsChecksTheCertificateAndNeverFallsBackToPlainHttp)
{
    NetTest::TestAuthority authority;
    ASSERT_TRUE(authority.writeCertificate(m_folder.file("ca.pem")));
    // This setting is global, so it is cleared again at the end. Without it the client would not
    // know the test authority, and even the good server would be refused.
    NetOptions::caFile(m_folder.file("ca.pem"));
    SSL_CTX* trusted = NetTest::LoopbackServer::serverContext(authority.issue("localhost"));
    SSL_CTX* untrusted = NetTest::LoopbackServer::serverContext(authority.issue("localhost", true));
    {
        // The inner block ends the servers before the contexts they were built with are freed. All
        // of them go by "localhost", the name the certificates are issued for.
        FileServer secure(trusted);
        secure.setHost("localhost");
        FileServer forged(untrusted);
        forged.setHost("localhost");
        FileServer plain;
        plain.setHost("localhost");
        secure.put("/file", reply("200 OK", "secret"));
        secure.put("/down", reply("302 Found", "", "Location: " + plain.url("/file").ToStdString() + "\r\n"));
        plain.put("/file", reply("200 OK", "plain"));
        plain.put("/up", reply("302 Found", "", "Location: " + secure.url("/file", "https").ToStdString() + "\r\n"));
        forged.put("/file", reply("200 OK", "forged"));

        Array<wxString> urls;
        urls.add(secure.url("/file", "https"));
        urls.add(plain.url("/up"));
        urls.add(forged.url("/file", "https"));
        urls.add(secure.url("/down", "https"));
        Array<wxString> targets;
        for (const char* name : {"secure.bin", "upgraded.bin", "forged.bin", "downgraded.bin"})
            targets.add(m_folder.file(name));
        MessageDialogDriver::Answers answers;
        bool successful = true;

        EXPECT_EQ(run(urls, targets, successful), wxID_OK);

        EXPECT_EQ(TestSupport::readFile(targets[0]), "secret");
        EXPECT_EQ(TestSupport::readFile(targets[1]), "secret");
        EXPECT_FALSE(wxFileExists(targets[2]));
        EXPECT_FALSE(wxFileExists(targets[3]));
        EXPECT_EQ(plain.asked("/file"), 0) << "the downgrade was refused before any request";
        EXPECT_EQ(forged.asked("/file"), 0) << "nothing is sent to a server whose certificate failed";
        // The refused certificate adds no reason of its own here, only the line with the target;
        // the reason is looked for in the worker's log below. The refused downgrade does name its
        // address.
        EXPECT_EQ(m_errors, "Unable to download file to " + targets[2] + "\n" +
                                "Refused redirect from https to: " + plain.url("/file") + "\n" +
                                "Unable to download file to " + targets[3] + "\n");
        const std::vector<wxString> log = m_user.logged("WindowDialogDownload::Worker");
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const wxString& line) {
            return line.StartsWith("(Error) Connect Failed: TLS/SSL handshake");
        }));
    }
    NetOptions::caFile(wxString());
    SSL_CTX_free(trusted);
    SSL_CTX_free(untrusted);
}

TEST_F(GuiDownloadDialog, ACancelAsksFirstAndAConfirmedOneDeletesThePartFile)
{
    FileServer server;
    // Shared with the server's handler, which runs while the GUI thread is inside the modal
    // dialog, hence atomic.
    std::atomic<bool> stop {false};
    server.handle("/big", [&stop](NetTest::Connection& connection) {
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\nConnection: close\r\n\r\n");
        const std::string block(2048, 'b');
        // At most 3000 blocks of 2048 bytes are sent, 6,144,000 of the 10,000,000 promised, over
        // at least 15 seconds. The download therefore cannot finish before the cancel.
        for (int i = 0; i < 3000 && !stop.load(); ++i)
        {
            connection.write(block);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    Array<wxString> urls;
    urls.add(server.url("/big"));
    // The same address again for the second target, so a single count of requests shows whether
    // another file was started.
    urls.add(server.url("/big"));
    Array<wxString> targets;
    targets.add(m_folder.file("big.bin"));
    targets.add(m_folder.file("second.bin"));
    ASSERT_TRUE(TestSupport::writeFile(targets[0], "old"));
    // The close box answered No, then Cancel answered Yes.
    MessageDialogDriver::Answers answers({wxNO, wxYES});
    bool successful = true;
    int step = 0;
    wxString progress;

    const int result = run(urls, targets, successful, [&](WindowDialogDownload* dialog) {
        // 10,000,000 bytes are 9.54 MB of 1,048,576 bytes each; waiting for this text makes sure
        // that the size is known and the download is under way.
        if (step == 0 && dialog->getStatusText().Contains(" MB of 9.54 MB ("))
        {
            // The step moves on before the close box is pressed, because the question opens inside
            // that call and further ticks could otherwise press it again.
            step = 1;
            progress = dialog->getStatusText();
            MessageDialogDriver::pressCloseBox(dialog);
        }
        else if (step == 1 && wxFileExists(targets[0] + ".part"))
        {
            step = 2;
            EXPECT_TRUE(dialog->IsModal()) << "a No keeps the download going";
            MessageDialogDriver::click(dialog, WindowDialogDownload::cancelId);
        }
    });
    // Lets the handler leave its loop early, so that the server does not have to sit out the
    // remaining blocks when it is destroyed.
    stop = true;

    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(successful);
    EXPECT_TRUE(progress.StartsWith("Downloading file 1 of 2... ")) << progress;
    EXPECT_TRUE(m_status.StartsWith("Download canceled, ran for ")) << m_status;
    // A cancel is not an error: no line is collected, and the two boxes counted below are both
    // questions.
    EXPECT_EQ(m_errors, "");
    EXPECT_EQ(TestSupport::readFile(targets[0]), "old");
    EXPECT_FALSE(wxFileExists(targets[0] + ".part"));
    EXPECT_FALSE(wxFileExists(targets[1]));
    EXPECT_EQ(server.asked("/big"), 1) << "no file starts after a cancel";
    ASSERT_EQ(answers.boxes.size(), 2u);
    for (const auto& box : answers.boxes)
    {
        EXPECT_EQ(box.caption, "Confirm Cancel");
        EXPECT_EQ(box.message, "Are you sure you want to cancel the download?");
        EXPECT_EQ(box.style, wxYES_NO | wxICON_QUESTION);
    }
}

// The counterpart of the automatic close: with false as the last argument of run(), the dialog
// stays modal after the download until its button is pressed.
TEST_F(GuiDownloadDialog, WithoutAutoCloseTheFinishedDialogWaitsForClose)
{
    FileServer server;
    server.put("/file", reply("200 OK", "content"));
    Array<wxString> urls;
    urls.add(server.url("/file"));
    Array<wxString> targets;
    targets.add(m_folder.file("file.bin"));
    MessageDialogDriver::Answers answers;
    bool successful = false;
    // Counts only the ticks seen after the end. The click comes at exactly the fifth, about 100 ms
    // later, and the final count of 5 shows that the dialog was gone before another one.
    int ticksFinished = 0;

    const int result = run(
        urls, targets, successful,
        [&](WindowDialogDownload* dialog) {
            // A few ticks after the end: the dialog stays until Close is pressed.
            if (dialog->isFinished() && ++ticksFinished == 5)
            {
                // The button keeps its cancel id after the end and only its label changes, so the
                // same click now closes the dialog without a question.
                EXPECT_EQ(dialog->FindWindow(WindowDialogDownload::cancelId)->GetLabel(), "Close");
                MessageDialogDriver::click(dialog, WindowDialogDownload::cancelId);
            }
        },
        false);

    // The result comes from the button and is wxID_CANCEL even after a full success, so callers
    // have to ask successful() instead.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(successful);
    EXPECT_EQ(ticksFinished, 5);
    EXPECT_EQ(TestSupport::readFile(targets[0]), "content");
    EXPECT_TRUE(answers.boxes.empty()) << "neither a question nor an error box";
}
