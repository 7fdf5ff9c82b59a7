// The HTTP client against loopback servers of the test: requests and replies, the
// streamed POST, proxies by host name and the CONNECT tunnel for https, and the form post.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <mutex>
#include <string>
#include <vector>

#include <wx/buffer.h>

#include "Core/Settings/Options.h"
#include "Net/FormPost.h"
#include "Net/Headers.h"
#include "Net/HttpConnection.h"
#include "Net/NetFixture.h"
#include "Net/Request.h"
#include "Net/Socket.h"

using namespace NetTest;

namespace
{
// An empty Buffer is answered before getData() is used, so its pointer and a zero length never
// reach the string constructor.
std::string text(const Buffer& b)
{
    return b.getSize() ? std::string(reinterpret_cast<const char*>(b.getData()), static_cast<size_t>(b.getSize()))
                       : std::string();
}

// Content-Length is computed from the body, so the client can tell where the reply ends without
// waiting for the connection to close. For example, reply(404, "missing") announces 7 bytes.
std::string reply(int code, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

// Reads one request (head and a sized body) from a connection.
std::string readRequest(Connection& c)
{
    std::string head = c.readUntil("\r\n\r\n");
    // The lookup is case-sensitive and expects exactly this spelling. The 16 skipped below is the
    // length of "Content-Length: ", and stoul stops at the carriage return after the digits. A
    // request without the field is taken to be a head alone.
    const size_t at = head.find("Content-Length: ");
    if (at != std::string::npos)
        head += c.readBytes(std::stoul(head.substr(at + 16)));
    return head;
}

// A server that records every request and answers each with the same reply.
class RecordingServer
{
public:
    // The handler runs on the server's thread and serves one request per connection; the
    // connection closes when the handler returns. It captures this, so the object must stay where
    // it was constructed.
    explicit RecordingServer(std::string answer, SSL_CTX* tls = nullptr)
        : m_server(
              [this, answer](Connection& c) {
                  const std::string request = readRequest(c);
                  {
                      // The request is stored before the answer is written. A test that has
                      // received its reply can therefore read requests().at(0) without waiting.
                      std::lock_guard<std::mutex> lock(m_mutex);
                      m_requests.push_back(request);
                  }
                  c.write(answer);
              },
              tls)
    {
    }
    unsigned port() const { return m_server.port(); }
    // Returns a copy made under the lock, so the caller can keep using it while the server thread
    // goes on recording.
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    wxString url(const char* scheme = "http") const { return wxString::Format("%s://localhost:%u", scheme, port()); }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    // Declared last on purpose: the server starts after the mutex and the list exist, and its
    // destructor joins the thread before they are destroyed. Moving it up would let the handler
    // touch dead members.
    LoopbackServer m_server;
};

// Matches a fragment anywhere in a line, so callers need not know what else the log puts around
// the message.
bool contains(const std::vector<wxString>& lines, const wxString& text)
{
    for (const wxString& l : lines)
        if (l.Contains(text))
            return true;
    return false;
}
}

class HttpConnectionTest : public NetFixture
{
};

TEST_F(HttpConnectionTest, GetSendsTheDefaultHeadersThenTheCallersAndReturnsAnyBody)
{
    // A 404 with a body shows that get() hands over the content whatever the status; the status
    // itself is checked in the log at the end.
    RecordingServer server(reply(404, "missing"));
    HttpConnection c;
    c.timeout = 5000;
    ASSERT_TRUE(c.connect(server.url()));
    Headers extra;
    extra.addField(FIELD_USER_AGENT, "Caller");
    EXPECT_EQ(text(c.get("/a?b=1", &extra)), "missing");
    const std::string request = server.requests().at(0);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The same
    // idiom is used throughout these tests.
    EXPECT_EQ(request.rfind("GET /a?b=1 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Host: localhost:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
    // Both User-Agent lines are expected in the request: the caller's field is added after the
    // default one and does not replace it. The order is checked by comparing the two offsets.
    const size_t ours = request.find("User-Agent: Velvane 4.18.14\r\n");
    const size_t theirs = request.find("User-Agent: Caller\r\n");
    ASSERT_NE(ours, std::string::npos);
    ASSERT_NE(theirs, std::string::npos);
    EXPECT_LT(ours, theirs);
    EXPECT_NE(request.find("Referer: Velvane Application\r\n"), std::string::npos);
    EXPECT_TRUE(contains(m_folder.logged("HttpConnection"), "Server responded with: 404"));
}

TEST_F(HttpConnectionTest, PostReportsItsOutcome)
{
    // One row is one post() call: what the server answers, what the caller passes, and then the
    // expected result, request line and errorText.
    struct Case
    {
        const char* name;
        int code;
        const char* contentType;
        const char* body;
        bool withHeaders;
        bool ok;
        const char* requestStart;
        const char* error;
    };
    // The rows show that post() succeeds on 200 and fails on 404 and 302, and that an empty body
    // or an empty content type turns the request into a GET. The row with the type left out passes
    // "x=1", which is enough to tell the two conditions apart.
    const Case cases[] = {
        {"posted", 200, "text/xml", "<a/>", false, true, "POST /p HTTP/1.1\r\n", ""},
        {"error status keeps the body", 404, "text/xml", "<a/>", false, false, "POST /p HTTP/1.1\r\n",
         "Server responded with: 404"},
        {"redirects are not followed", 302, "text/xml", "<a/>", false, false, "POST /p HTTP/1.1\r\n",
         "Server responded with: 302"},
        {"empty body sends a GET", 200, "text/xml", "", false, true, "GET /p HTTP/1.1\r\n", ""},
        {"empty type sends a GET", 200, "", "x=1", false, true, "GET /p HTTP/1.1\r\n", ""},
        {"callers' headers replace the defaults", 200, "text/xml", "<a/>", true, true, "POST /p HTTP/1.1\r\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets the same four-byte body and a Location header, whatever the code. If the
        // client followed the 302, it would go to port 1 instead of returning "body" with the 302
        // error.
        RecordingServer server("HTTP/1.1 " + std::to_string(c.code) +
                               " X\r\nLocation: http://localhost:1/elsewhere\r\nContent-Length: 4\r\n\r\nbody");
        HttpConnection http;
        http.timeout = 5000;
        ASSERT_TRUE(http.connect(server.url()));
        Buffer got;
        Headers own;
        own.addField("X-Own", "1");
        EXPECT_EQ(http.post("/p", c.contentType, c.body, got, c.withHeaders ? &own : nullptr), c.ok);
        // Checked for the failing rows too: the output buffer is filled even when post() returns
        // false.
        EXPECT_EQ(text(got), "body");
        EXPECT_EQ(http.errorText, c.error);
        const std::string request = server.requests().at(0);
        EXPECT_EQ(request.rfind(c.requestStart, 0), 0u) << request;
        // Both sides are booleans, so this checks two things at once: the default User-Agent is
        // missing when the caller passes headers and present when it passes none.
        EXPECT_EQ(request.find("User-Agent") == std::string::npos, c.withHeaders);
        // Rows that turn into a GET carry no body to compare. The POST rows all send "<a/>", which
        // is four bytes, hence the substring taken from the end.
        if (std::string(c.requestStart).rfind("POST", 0) == 0)
        {
            EXPECT_EQ(request.substr(request.size() - 4), "<a/>");
        }
    }
}

TEST_F(HttpConnectionTest, PostAgainstASilentServerTimesOut)
{
    // The word never occurs in the request, so the handler keeps reading without answering until
    // the client closes. That end of input is also what lets the server's thread be joined.
    LoopbackServer silent([](Connection& c) { c.readUntil("never"); });
    HttpConnection http;
    // Kept short because the test has to sit through the whole timeout.
    http.timeout = 200;
    ASSERT_TRUE(http.connect(wxString::Format("http://localhost:%u", silent.port())));
    Buffer got;
    EXPECT_FALSE(http.post("/p", "text/plain", "x", got, nullptr));
    EXPECT_EQ(http.errorText, wxString::Format("Timeout waiting for server response for post: http://localhost:%u/p",
                                               silent.port()));
}

TEST_F(HttpConnectionTest, StreamedPostSendsAPartInPiecesOf64KiB)
{
    // Both are captured by reference in the handler, so they are declared before the server and
    // outlive its thread.
    std::string received;
    std::mutex m;
    LoopbackServer server([&](Connection& c) {
        std::string r = readRequest(c);
        std::lock_guard<std::mutex> lock(m);
        received = r;
        c.write(reply(200, "stored"));
    });
    HttpConnection http;
    http.timeout = 5000;
    ASSERT_TRUE(http.connect(wxString::Format("http://localhost:%u", server.port())));
    // 150000 bytes is two full blocks of 65536 plus 18928, which gives two whole pieces and a
    // short last one.
    std::string payload(150000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values, zero included. A payload
    // treated as a C string anywhere on the way would be cut at its first byte.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    Request request;
    request.setMethod("POST");
    request.beginContent("multipart/form-data");
    request.addContentHeader(FIELD_CONTENT_DISPOSITION, "form-data; name=\"file\"; filename=\"h.zip\"");
    request.addContentData(Buffer(static_cast<int>(payload.size()), payload.data()));
    request.endContent();

    // The streamed calls go in a fixed order: the header, blocks until finished is set, the
    // footer, then the response.
    const int head = http.postRequestHeader("/upload", request);
    EXPECT_GT(head, 0);
    std::vector<int> steps;
    while (!http.finished)
    {
        const int n = http.postRequestBlock(request);
        ASSERT_GE(n, 0);
        // A zero from a call that does not finish the stream is skipped, so the list holds the
        // sends that moved bytes and the final call.
        if (n > 0 || http.finished)
            steps.push_back(n);
    }
    // The five steps are the part's own header, the pieces of 65536, 65536 and 18928 bytes, and a
    // last call that returns 0 and sets finished.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_GT(steps[0], 0);
    EXPECT_EQ(steps[1], 65536);
    EXPECT_EQ(steps[2], 65536);
    EXPECT_EQ(steps[3], 18928);
    EXPECT_EQ(steps[4], 0);
    EXPECT_GT(http.postRequestFooter(request), 0);
    EXPECT_EQ(text(http.postRequestResponse(request)), "stored");
    // This lock is held to the end of the test, and the handler needs the same mutex before it
    // replies. The second connection below must therefore not wait for an answer. The lock is
    // released before the server is destroyed, since locals go in reverse order, so the join can
    // complete.
    std::lock_guard<std::mutex> lock(m);
    EXPECT_NE(received.find(payload), std::string::npos);
    // The first blank line ends the head, and 4 is the length of that separator. What remains is
    // the multipart body, which must be as long as the request announced.
    EXPECT_EQ(received.size() - received.find("\r\n\r\n") - 4, static_cast<size_t>(request.getContentLength()));

    // A request without content has nothing to stream: the first block call returns 0 and sets
    // finished at once, so a loop like the one above ends after one pass.
    Request empty;
    empty.setMethod("POST");
    HttpConnection again;
    again.timeout = 5000;
    ASSERT_TRUE(again.connect(wxString::Format("http://localhost:%u", server.port())));
    ASSERT_GT(again.postRequestHeader("/check", empty), 0);
    EXPECT_EQ(again.postRequestBlock(empty), 0);
    EXPECT_TRUE(again.finished);
}

TEST_F(HttpConnectionTest, ConnectsOverTlsAndRefusesAnotherHostsCertificate)
{
    RecordingServer trusted(reply(200, "secure"), m_localhost);
    HttpConnection http;
    http.timeout = 5000;
    ASSERT_TRUE(http.connect(trusted.url("https")));
    EXPECT_EQ(text(http.get("/x", nullptr)), "secure");

    // The same kind of server with the other host's certificate. The refusal must come from
    // connect() itself, before a request could be sent.
    RecordingServer other(reply(200, "no"), m_otherHost);
    HttpConnection refused;
    refused.timeout = 5000;
    EXPECT_FALSE(refused.connect(other.url("https")));
    EXPECT_TRUE(contains(m_folder.logged("HttpConnection"), "Connect Failed: TLS/SSL handshake rval:"));
}

TEST_F(HttpConnectionTest, AProxyGivenAsAHostNameGetsTheWholeAddress)
{
    // The recording server plays the proxy and answers by itself, so nothing is forwarded and
    // origin.example is never contacted.
    RecordingServer proxy(reply(200, "via proxy"));
    Options::setString("General", "ProxyServer", "localhost");
    Options::setInteger("General", "ProxyPort", static_cast<int>(proxy.port()));
    HttpConnection http;
    http.timeout = 5000;
    ASSERT_TRUE(http.connect("http://origin.example"));
    EXPECT_EQ(text(http.get("/rates?d=1", nullptr)), "via proxy");
    const std::string request = proxy.requests().at(0);
    // A proxy needs the absolute address in the request line to know where to go, while Host still
    // names the origin and not the proxy.
    EXPECT_EQ(request.rfind("GET http://origin.example/rates?d=1 HTTP/1.1\r\nHost: origin.example\r\n", 0), 0u)
        << request;
    EXPECT_TRUE(contains(m_folder.logged("HttpConnection"),
                         wxString::Format("Using proxy server: localhost:%u", proxy.port())));
}

TEST_F(HttpConnectionTest, HttpsThroughAProxyIsTunnelledAndStaysEncrypted)
{
    // The proxy answers CONNECT and then relays to a TLS server of the test, keeping a
    // copy of every byte it relays.
    RecordingServer origin(reply(200, "tunnelled"), m_localhost);
    std::string connectLine;
    std::string relayed;
    std::mutex m;
    LoopbackServer proxy([&](Connection& client) {
        const std::string head = client.readUntil("\r\n\r\n");
        {
            // The line is stored before the upstream connection is tried, so it is available even
            // if that attempt fails. The lock covers just the assignment, not the relaying that
            // follows.
            std::lock_guard<std::mutex> lock(m);
            connectLine = head.substr(0, head.find("\r\n"));
        }
        TcpSocket upstream;
        if (!upstream.connect("localhost", origin.port(), 5000))
            return;
        // The client starts its TLS handshake after this reply. The loop below reads the raw
        // descriptor and bypasses the Connection's own buffer, so it relies on the client sending
        // nothing between its CONNECT head and this answer.
        client.write("HTTP/1.1 200 Connection established\r\n\r\n");
        // Bytes of both directions are gathered in a local without locking and published once,
        // after the loop.
        std::string seen;
        // Relay both ways until the client has its answer and closes.
        for (;;)
        {
            bool moved = false;
            char block[16384];
            pollfd fds[2] = {{client.fd(), POLLIN, 0}, {upstream.getSocket(), POLLIN, 0}};
            // Two seconds without traffic end the relay, so a stuck peer cannot hold the server's
            // thread forever.
            if (::poll(fds, 2, 2000) <= 0)
                break;
            // Tests for any event, not just POLLIN: a hang-up or an error also leads to recv,
            // whose result of 0 or less ends the loop.
            if (fds[0].revents)
            {
                const ssize_t n = ::recv(client.fd(), block, sizeof block, 0);
                if (n <= 0)
                    break;
                seen.append(block, static_cast<size_t>(n));
                upstream.write(block, static_cast<int>(n));
                moved = true;
            }
            if (fds[1].revents)
            {
                const int n = upstream.read(block, sizeof block);
                if (n <= 0)
                    break;
                seen.append(block, static_cast<size_t>(n));
                client.write(block, static_cast<size_t>(n));
                moved = true;
            }
            if (!moved)
                break;
        }
        std::lock_guard<std::mutex> lock(m);
        relayed = seen;
    });
    Options::setString("General", "ProxyServer", "localhost");
    Options::setInteger("General", "ProxyPort", static_cast<int>(proxy.port()));

    {
        // The client has a block of its own so that it is gone before the wait below. The proxy
        // publishes its copy when the relay loop ends, not while the connection is in use.
        HttpConnection http;
        http.timeout = 5000;
        ASSERT_TRUE(http.connect(wxString::Format("https://localhost:%u", origin.port())));
        Buffer got;
        Headers secret;
        secret.addField("x-session", "session-digest-secret");
        EXPECT_TRUE(http.post("/upload", "application/x-www-form-urlencoded", "password=hunter2", got, &secret));
        EXPECT_EQ(text(got), "tunnelled");
        // The origin holds the TLS end, so it sees the request decrypted. Finding the password
        // here proves it was really sent, which gives the searches in the relayed bytes their
        // meaning.
        const std::string request = origin.requests().at(0);
        EXPECT_EQ(request.rfind("POST /upload HTTP/1.1\r\n", 0), 0u) << request;
        EXPECT_NE(request.find("password=hunter2"), std::string::npos);
    }

    // The proxy's thread may still be leaving its loop at this point, so the copy is polled for
    // under the lock.
    ASSERT_TRUE(TestSupport::eventually([&] {
        std::lock_guard<std::mutex> lock(m);
        return !relayed.empty();
    }));
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(connectLine, wxString::Format("CONNECT localhost:%u HTTP/1.1", origin.port()).ToStdString());
    EXPECT_EQ(relayed.find("hunter2"), std::string::npos);
    EXPECT_EQ(relayed.find("session-digest-secret"), std::string::npos);
}

TEST_F(HttpConnectionTest, FormPostGetsPostsAndCopiesTheBody)
{
    // A 500 reply still counts as success for vnxPostFormData: both calls below return true
    // because an answer arrived.
    RecordingServer server(reply(500, std::string(3000, 'e')));
    wxMemoryBuffer response(1024);
    ASSERT_EQ(response.GetBufSize(), 1024u);
    // The empty content type makes this a GET, so the text "ignored" must not show up in the
    // request.
    EXPECT_TRUE(vnxPostFormData(server.url(), "/rates", "", "ignored", 5000, response, true, nullptr));
    EXPECT_EQ(response.GetDataLen(), 3000u);
    // The buffer started at 1024 bytes and had to grow for the body: 3000 received bytes plus 1024
    // gives 4024.
    EXPECT_EQ(response.GetBufSize(), 4024u);
    EXPECT_EQ(std::string(static_cast<const char*>(response.GetData()), 3000), std::string(3000, 'e'));
    const std::string get = server.requests().at(0);
    EXPECT_EQ(get.rfind("GET /rates HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(get.find("ignored"), std::string::npos);

    EXPECT_TRUE(vnxPostFormData(server.url(), "/vn_feed", "text/xml", "<x/>", 5000, response, true, nullptr));
    EXPECT_EQ(server.requests().at(1).rfind("POST /vn_feed HTTP/1.1\r\n", 0), 0u);

    const std::vector<wxString> attempts = m_folder.logged("System");
    EXPECT_TRUE(contains(attempts, "Attempting to connect to: " + server.url() + "/rates"));
    // The second call reached the server but leaves no attempt line, unlike /rates. Its success
    // line is still written, which is why two are counted below.
    EXPECT_FALSE(contains(attempts, "vn_feed"));
    int successes = 0;
    // Each line adds 1 when it has both the prefix and the " ms" ending, and 0 otherwise.
    for (const wxString& line : m_folder.logged("vnxPostFormData"))
        successes += line.StartsWith("Success: ") && line.EndsWith(" ms");
    EXPECT_EQ(successes, 2);
}

TEST_F(HttpConnectionTest, FormPostToAnUnreachableServerLeavesTheBufferAlone)
{
    // Starts with content so that a failed call which cleared or appended to the buffer would be
    // noticed.
    wxMemoryBuffer response;
    response.AppendData("kept", 4);
    EXPECT_FALSE(vnxPostFormData(wxString::Format("http://localhost:%u", closedPort()), "/x", "", "", 2000, response,
                                 false, nullptr));
    EXPECT_EQ(response.GetDataLen(), 4u);
    EXPECT_EQ(std::string(static_cast<const char*>(response.GetData()), 4), "kept");
    EXPECT_TRUE(contains(m_folder.logged("HttpConnection"), "Connect Failed: Connect failed"));
    // A failed connection leaves no line at all under this log name, where the successful calls
    // put their "Success" lines.
    EXPECT_TRUE(m_folder.logged("vnxPostFormData").empty());
}
