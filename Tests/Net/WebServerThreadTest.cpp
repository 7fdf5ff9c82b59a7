// The sign-in's loopback web server with real sockets on 127.0.0.1: the request lines
// and headers it reads, the answer it writes, and the sign-in against a fake token and
// userinfo endpoint of the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "Core/Digests.h"
#include "Core/Settings/Options.h"
#include "Core/ThreadPool.h"
#include "Net/Cloud/WebServerThread.h"
#include "Net/NetFixture.h"

using namespace NetTest;

namespace
{
// The reply is spaced unevenly on purpose of the test: a blank stands before the first colon and
// none before the others, and line feeds separate the fields, so the reader of the reply has to
// accept whitespace around its tokens.
const char* const kTokenReply = "{\n  \"access_token\" : \"ya29.tok-1\",\n  \"expires_in\": 3599,\n"
                                "  \"id_token\": \"idt-9\"\n}";

std::string httpReply(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// The token and userinfo endpoints: every request is recorded and answered with the
// token reply.
class FakeProvider
{
public:
    explicit FakeProvider(SSL_CTX* tls)
        : m_server(
              [this](Connection& c) {
                  // Headers are read up to the blank line first. Then exactly as many bytes as
                  // Content-Length states are read, so the recorded request holds the whole body.
                  // The 16 is the length of "Content-Length: ", and std::stoul stops at the
                  // carriage return after the digits. A request without that header, such as the
                  // userinfo GET, is recorded without a body.
                  std::string request = c.readUntil("\r\n\r\n");
                  const size_t at = request.find("Content-Length: ");
                  if (at != std::string::npos)
                      request += c.readBytes(std::stoul(request.substr(at + 16)));
                  {
                      std::lock_guard<std::mutex> lock(m_mutex);
                      m_requests.push_back(request);
                  }
                  // The reply goes out after the request is recorded, so a client that has its
                  // reply can rely on requests() containing the request.
                  c.write(httpReply(kTokenReply));
              },
              tls)
    {
    }
    wxString url() const { return wxString::Format("https://localhost:%u", m_server.port()); }
    // Returns a copy taken under the lock, so a test can look through it while the server goes on
    // recording.
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    // Declared last, so it is built after the mutex and the list that its handler uses, and
    // destroyed before them. Moving it up would let a late connection touch members that are gone.
    LoopbackServer m_server;
};

// Returns a descriptor that the caller must close, or -1 if the connection fails. Tests also use
// the -1 as proof that nobody listens on the port any more.
int connectTo(unsigned port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the bytes and reads the answer until the server closes.
std::string talk(unsigned port, const std::string& bytes)
{
    const int fd = connectTo(port);
    if (fd < 0)
        return "(no connection)";
    // Without MSG_NOSIGNAL, writing to a connection the server has already closed would raise
    // SIGPIPE and end the whole test program.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closes only the sending half. The server sees the end of the input, which is what makes an
    // empty request visible to it, while the answer can still arrive.
    shutdown(fd, SHUT_WR);
    std::string answer;
    char buf[4096];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0)
        answer.append(buf, static_cast<size_t>(n));
    close(fd);
    return answer;
}

// The server ends its header lines with a bare line feed, so the body starts after "\n\n" and not
// after "\r\n\r\n". An answer without that separator gives an empty string.
std::string bodyOf(const std::string& answer)
{
    const size_t at = answer.find("\n\n");
    return at == std::string::npos ? std::string() : answer.substr(at + 2);
}
} // namespace

class WebServerThreadTest : public NetFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The thread pool runs on the toolkit's threads.
        if (!wxTheApp)
            wxInitialize();
    }
    void SetUp() override
    {
        NetFixture::SetUp();
        m_provider = std::make_unique<FakeProvider>(m_localhost);
        // Sends the exchange to the fake provider. It has to exist by now, because its port is
        // part of the address.
        Options::setString("OAuth", "TokenServer", m_provider->url());
    }
    void TearDown() override
    {
        // The task is ended before the provider goes away, because it may still be talking to it.
        finish();
        m_provider.reset();
        NetFixture::TearDown();
    }

    // A sign-in task on a free port whose state is "AB", listening.
    void begin()
    {
        m_port = closedPort();
        m_task = SmartPointer<ThreadInterface>(
            new WebServerThread("http://127.0.0.1", m_port, "client-7.apps", "s3cr3t-value"));
        // The constructor fills in a random state, so the fixed one must be set after it, and
        // before the start so that the thread compares against it.
        WebServerThread::m_state = "AB";
        ThreadPool::sm_inst.start(m_task);
        // m_listening leaves 0 when the thread has bound its port (1) or failed to (-1).
        // Connecting earlier could be refused.
        while (WebServerThread::m_listening == 0)
            usleep(1000);
        // A failed ASSERT in a helper leaves only the helper, so the calling test still goes on.
        ASSERT_EQ(WebServerThread::m_listening.load(), 1);
    }
    // Clearing the pointer at the end makes a second call do nothing, so TearDown can call this
    // whether or not the test has already done so.
    void finish()
    {
        if (m_task)
        {
            m_task->stop(); // the lingering after the answer
            m_task->wait();
            m_task = SmartPointer<ThreadInterface>();
        }
    }
    // One request line (and headers) through a new sign-in task.
    std::string serve(const std::string& request)
    {
        begin();
        const std::string answer = talk(m_port, request);
        finish();
        return answer;
    }

    std::unique_ptr<FakeProvider> m_provider;
    SmartPointer<ThreadInterface> m_task;
    unsigned m_port = 0;
};

TEST_F(WebServerThreadTest, RequestLinesGiveTheirQueryValuesRaw)
{
    // What reaches the token endpoint shows the code read; the page shows the state check.
    const struct
    {
        const char* line;
        bool stateMatches;
        const char* code; // as sent on to the exchange; null: no exchange
    } cases[] = {
        {"GET /?state=AB&code=XY HTTP/1.1", true, "XY"},
        {"GET /?code=XY&state=AB HTTP/1.1", true, "XY"},                     // the state last
        {"GET /?session_state=ZZ&state=AB&code=XY HTTP/1.1", true, "XY"},    // not inside session_state
        {"GET /?session_state=AB&code=XY HTTP/1.1", false, nullptr},          // no state at all
        {"GET /?state=AB&code=4%2FQ HTTP/1.1", true, "4%2FQ"},               // escapes kept
        {"GET /?xstate=AB&code=XY HTTP/1.1", false, nullptr},                 // exact names
        {"GET /?state=AB HTTP/1.1", true, ""},                                // no code
        {"POST /?state=AB&code=XY HTTP/1.1", false, nullptr},                 // POST: no query values
    };
    for (const auto& c : cases)
    {
        // The provider lives for the whole test and its list grows with each row, so every row is
        // measured against the count before it.
        const size_t before = m_provider->requests().size();
        const std::string answer = serve(std::string(c.line) + "\r\nHost: 127.0.0.1\r\n\r\n");
        const std::string body = bodyOf(answer);
        SCOPED_TRACE(c.line);
        if (c.stateMatches)
            EXPECT_NE(body.find("Authentication Complete"), std::string::npos) << answer;
        else
            EXPECT_NE(body.find("Authentication failed"), std::string::npos) << answer;
        const std::vector<std::string> requests = m_provider->requests();
        if (!c.code)
        {
            EXPECT_EQ(requests.size(), before);
            continue;
        }
        // A completed sign-in makes two requests: the POST for the token, then the GET for the
        // user information. A missing code still makes both, with an empty value, whereas a failed
        // state check makes none.
        ASSERT_EQ(requests.size(), before + 2);
        const std::string& post = requests[before];
        // Starting the search at the blank line requires code to be the first field of the body,
        // and the following "&redirect_uri=" fixes where its value ends. For the row without a
        // code this looks for "code=&redirect_uri=".
        EXPECT_NE(post.find("\r\n\r\ncode=" + std::string(c.code) + "&redirect_uri="), std::string::npos) << post;
    }
}

TEST_F(WebServerThreadTest, AnswersCarryTheirLengthAndConnectionClose)
{
    // A plain page: status 202, the length of the page, one line feed after it.
    const std::string answer = serve("GET /?state=AB&code=XY HTTP/1.1\r\n\r\n");
    // rfind with position 0 can only match at the start, so this is a prefix test that does not
    // scan the rest.
    EXPECT_EQ(answer.rfind("HTTP/1.1 202 OK\n", 0), 0u) << answer;
    // The day of the month may be padded with a blank, as in "Mar  5", and the year follows the
    // time.
    EXPECT_TRUE(std::regex_search(answer, std::regex("\nDate: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4} GMT\n")))
        << answer;
    EXPECT_NE(answer.find("\nServer: VN4 Web Server (Windows)\n"), std::string::npos);
    EXPECT_NE(answer.find("\nConnection: close\n"), std::string::npos);
    EXPECT_NE(answer.find("\nContent-Type: text/html; charset=ISO-8859-1\n"), std::string::npos);
    std::smatch length;
    ASSERT_TRUE(std::regex_search(answer, length, std::regex("\nContent-Length: (\\d+)\n")));
    const std::string body = bodyOf(answer);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), '\n');
    // The line feed after the page is sent but not counted in Content-Length, hence the 1 taken
    // off.
    EXPECT_EQ(std::stoul(length[1]), body.size() - 1);
    EXPECT_EQ(body.rfind("<html><head><title>Velvane Authentication</title></head><body bgcolor='#ffffff'>", 0), 0u);

    // The sample page asks for Basic credentials with a realm, whatever the status.
    const std::string challenge = serve("GET /auth?state=AB&code=XY HTTP/1.1\r\n\r\n");
    EXPECT_EQ(challenge.rfind("HTTP/1.1 401 Unauthorized\nWWW-Authenticate: Basic Realm=\"Private Stuff\"\nDate: ", 0), 0u)
        << challenge;
    EXPECT_NE(challenge.find("\nConnection: close\n"), std::string::npos);
    // Wrong credentials: the same challenge with its text; no pair is built in.
    const std::string wrong = serve("GET /auth?state=AB&code=XY HTTP/1.1\r\nAuthorization: Basic " +
                                    vnxBase64Encode(Buffer(wxString("user:pw"))).ToStdString() + "\r\n\r\n");
    EXPECT_EQ(wrong.rfind("HTTP/1.1 401 Unauthorized\n", 0), 0u);
    EXPECT_NE(wrong.find("<h1>Wrong username or password</h1>"), std::string::npos);
    // The configured pair passes.
    Options::setString("OAuth", "SamplePageUser", "user");
    // The password option is stored in its encrypted form, whereas the user name is stored as
    // plain text. The browser's header carries both in Base64 as "user:pw".
    Options::setString("OAuth", "SamplePagePassword", Options::encryptSetting("pw"));
    const std::string right = serve("GET /auth?state=AB&code=XY HTTP/1.1\r\nAuthorization: Basic " +
                                    vnxBase64Encode(Buffer(wxString("user:pw"))).ToStdString() + "\r\n\r\n");
    EXPECT_EQ(right.rfind("HTTP/1.1 202 OK\n", 0), 0u) << right;
    EXPECT_NE(right.find("<h1>Successfully authenticated</h1>"), std::string::npos);
}

TEST_F(WebServerThreadTest, HeadersAreMatchedExactlyAndEscapedOnThePage)
{
    // One request covers several rules. The lower-case "accept" is not taken as Accept, the line
    // after the blank line is no longer a header, and the markup characters in the values must
    // come out escaped.
    const std::string answer = serve("GET /header?state=AB&code=XY HTTP/1.1\r\n"
                                     "accept: text/lower\r\n"
                                     "Accept-Language: en<b>\r\n"
                                     "User-Agent: Agent \"7\" & co\r\n"
                                     "Accept-Encoding: gzip\r\n"
                                     "\r\n"
                                     "Accept: after-the-blank-line\r\n");
    EXPECT_NE(answer.find("<title>some HTTP header details</title>"), std::string::npos) << answer;
    // The rows have the page's own order, not the order of the request, and a header that was not
    // matched still gets its row with an empty cell.
    EXPECT_NE(answer.find("<table><tr><td>Accept:</td><td></td></tr>"
                          "<tr><td>Accept-Encoding:</td><td>gzip</td></tr>"
                          "<tr><td>Accept-Language:</td><td>en&lt;b&gt;</td></tr>"
                          "<tr><td>User-Agent:</td><td>Agent &quot;7&quot; &amp; co</td></tr></table>"),
              std::string::npos)
        << answer;

    // Any other path: 404 with the path escaped, after the exchange was made.
    const size_t before = m_provider->requests().size();
    const std::string favicon = serve("GET /favicon.ico?state=AB&code=XY HTTP/1.1\r\n\r\n");
    EXPECT_EQ(favicon.rfind("HTTP/1.1 404 Not Found\n", 0), 0u) << favicon;
    EXPECT_NE(favicon.find("<title>Wrong URL</title>"), std::string::npos);
    EXPECT_NE(favicon.find("<h1>Wrong URL</h1>Path is : &gt;/favicon.ico&lt;"), std::string::npos);
    // The exchange does not depend on the path, so even an answer of 404 is preceded by the token
    // and userinfo requests.
    EXPECT_EQ(m_provider->requests().size(), before + 2);
    const std::string script = serve("GET /<script>?state=AB&code=XY HTTP/1.1\r\n\r\n");
    EXPECT_EQ(script.find("<script>"), std::string::npos) << script;
    EXPECT_NE(script.find("&gt;/&lt;script&gt;&lt;"), std::string::npos);
}

TEST_F(WebServerThreadTest, EmptyConnectionsAreClosedAndLongRequestsCut)
{
    // begin() is used instead of serve() because two connections have to reach the same task.
    begin();
    // A connection that sends nothing gets no answer; the server waits for the next one.
    EXPECT_EQ(talk(m_port, ""), "");
    EXPECT_FALSE(WebServerThread::m_finished.load());
    // Past byte 1023 nothing is read: the Accept line after the padding is not seen.
    const std::string line = "GET /header?state=AB&code=XY HTTP/1.1\r\n";
    // The 9 is "X-Pad: " plus the line end. The request line has 39 bytes, so the padding holds
    // 975 letters and takes 984 bytes; 39 + 984 = 1023, which puts the Accept line exactly behind
    // the last byte that is read.
    const std::string padding = "X-Pad: " + std::string(1023 - line.size() - 9, 'p') + "\r\n";
    ASSERT_EQ(line.size() + padding.size(), 1023u);
    const std::string answer = talk(m_port, line + padding + "Accept: too-late\r\n\r\n");
    // There is no wait between the end of the answer and this check, so the server has to set
    // m_finished before it closes the connection.
    EXPECT_TRUE(WebServerThread::m_finished.load());
    EXPECT_NE(answer.find("<tr><td>Accept:</td><td></td></tr>"), std::string::npos) << answer;
    // The listener is closed after the answer.
    finish();
    EXPECT_EQ(connectTo(m_port), -1);

    // The same header inside the first 1023 bytes is read.
    const std::string shortPad = "X-Pad: " + std::string(900 - line.size(), 'p') + "\r\n";
    const std::string seen = serve(line + shortPad + "Accept: in-time\r\n\r\n");
    EXPECT_NE(seen.find("<tr><td>Accept:</td><td>in-time</td></tr>"), std::string::npos);
}

TEST_F(WebServerThreadTest, PreparedStateVerifierAndChallenge)
{
    // These objects are never started: the constructor alone prepares the state, the verifier and
    // the challenge. The values are static, so they are copied here before the second object
    // replaces them.
    WebServerThread first("http://127.0.0.1", 57179, "id", "secret");
    const std::string state = WebServerThread::m_state;
    const wxString verifier = WebServerThread::m_code_verifier;
    // 43 characters are what 32 bytes give in unpadded Base64: 256 bits at 6 bits per character,
    // rounded up. The alphabet is the URL-safe one, so the values need no escaping in an address.
    const std::regex alphabet("[A-Za-z0-9_-]{43}");
    EXPECT_TRUE(std::regex_match(state, alphabet)) << state;
    EXPECT_TRUE(std::regex_match(verifier.ToStdString(), alphabet));
    EXPECT_NE(wxString(state), verifier);
    Buffer digest;
    EXPECT_TRUE(WebServerThread::vnxSha256(verifier, digest));
    // The challenge is the hash of the verifier's text, not of the bytes behind it. The provider
    // can compare the two only if both sides hash the same characters.
    EXPECT_EQ(WebServerThread::m_code_challenge, WebServerThread::base64urlencodeNoPadding(digest));
    EXPECT_FALSE(WebServerThread::m_finished.load());

    WebServerThread second("http://127.0.0.1", 57180, "id", "secret");
    // Constructing another task replaces the static values, so only one sign-in can be under way
    // at a time.
    EXPECT_NE(WebServerThread::m_state, state);
    EXPECT_NE(WebServerThread::m_code_verifier, verifier);

    // The example of RFC 7636, appendix B.
    ASSERT_TRUE(WebServerThread::vnxSha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", digest));
    EXPECT_EQ(digest.getSize(), 32);
    EXPECT_EQ(WebServerThread::base64urlencodeNoPadding(digest), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST_F(WebServerThreadTest, SignInExchangesTheCodeAndCallsUserinfo)
{
    const std::string answer = serve("GET /?state=AB&code=4%2F0Ab-c HTTP/1.1\r\n\r\n");
    EXPECT_NE(answer.find("Authentication Complete. Please return to<br><img src=\""), std::string::npos) << answer;
    EXPECT_TRUE(WebServerThread::m_finished.load());
    EXPECT_EQ(WebServerThread::m_access_token, "ya29.tok-1"); // from a pretty-printed reply
    EXPECT_EQ(WebServerThread::m_id_token, "idt-9");
    EXPECT_TRUE(WebServerThread::m_error.empty());

    const std::vector<std::string> requests = m_provider->requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string& post = requests[0];
    EXPECT_EQ(post.rfind("POST /oauth2/v4/token HTTP/1.1\r\n", 0), 0u) << post;
    EXPECT_NE(post.find("application/x-www-form-urlencoded"), std::string::npos);
    EXPECT_NE(post.find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
              std::string::npos);
    // The expected scope is built from the token server's address, so it contains the fake
    // provider's port. Only ":" and "/" need escaping in it.
    wxString scope = m_provider->url() + "/auth/youtube.upload";
    scope.Replace(":", "%3A");
    scope.Replace("/", "%2F");
    // The doubled percent signs are for Format, and the three arguments fill the port, the
    // verifier and the scope in that order. The code must appear as "4%2F0Ab-c", just as the
    // browser delivered it; escaping it again would give "4%252F0Ab-c", a different code. No other
    // task has been constructed since, so m_code_verifier is still the one that was sent.
    const std::string expected = wxString::Format("code=4%%2F0Ab-c&redirect_uri=http%%3A%%2F%%2F127.0.0.1%%3A%u%%2F"
                                                  "&client_id=client-7.apps&code_verifier=%s&client_secret=s3cr3t-value"
                                                  "&scope=%s&grant_type=authorization_code",
                                                  m_port, WebServerThread::m_code_verifier, scope)
                                     .ToStdString();
    // The comparison takes the whole body after the blank line, so an added, missing or reordered
    // field fails it too.
    EXPECT_EQ(post.substr(post.find("\r\n\r\n") + 4), expected);

    const std::string& userinfo = requests[1];
    EXPECT_EQ(userinfo.rfind("GET /oauth2/v3/userinfo HTTP/1.1\r\n", 0), 0u) << userinfo;
    // The bearer token comes from the reply to the first request, which ties the order of the two
    // together.
    EXPECT_NE(userinfo.find("Authorization: Bearer ya29.tok-1\r\n"), std::string::npos);

    // Neither the client secret nor the token reaches the log.
    for (const char* component : {"System", "vnxPostFormData", "HttpConnection", "WebServerThread"})
        for (const wxString& line : m_folder.logged(component))
        {
            // Only the beginnings of the values are searched for, so a shortened secret or token
            // in the log is found as well.
            EXPECT_FALSE(line.Contains("s3cr3t")) << line;
            EXPECT_FALSE(line.Contains("ya29")) << line;
        }
}

TEST_F(WebServerThreadTest, RefusalAndWrongStateMakeNoExchange)
{
    // The state matches here, so it is the error value alone that prevents the exchange. It is
    // kept in m_error for the caller.
    const std::string refused = serve("GET /?state=AB&error=access_denied HTTP/1.1\r\n\r\n");
    EXPECT_NE(refused.find("<h1>Authentication Error:access_denied. Please return to</h1>"), std::string::npos)
        << refused;
    EXPECT_EQ(WebServerThread::m_error, "access_denied");
    EXPECT_TRUE(WebServerThread::m_access_token.empty());
    EXPECT_TRUE(WebServerThread::m_finished.load());

    // The error value is escaped on the page.
    const std::string sneaky = serve("GET /?error=<b>x&state=AB HTTP/1.1\r\n\r\n");
    EXPECT_NE(sneaky.find("Authentication Error:&lt;b&gt;x."), std::string::npos) << sneaky;

    const std::string wrong = serve("GET /?state=BA&code=XY HTTP/1.1\r\n\r\n");
    EXPECT_NE(wrong.find("<title></title></head><body bgcolor='#ffffff'><center><h1></h1>Authentication failed."),
              std::string::npos)
        << wrong;
    EXPECT_TRUE(WebServerThread::m_access_token.empty());
    // m_error is static and was filled by the runs before, so an empty value here shows that a new
    // task clears it and that a wrong state does not set it.
    EXPECT_TRUE(WebServerThread::m_error.empty());
    EXPECT_TRUE(WebServerThread::m_finished.load());
    // Covers all three runs of this test, since the provider's list is not emptied in between.
    EXPECT_TRUE(m_provider->requests().empty());
}

TEST_F(WebServerThreadTest, ATakenPortOrAStopEndsTheTask)
{
    // Another program holds the port.
    const int held = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 in the zeroed address, so the system picks a free one, and getsockname
    // reads back which. Being bound is enough to block the task; the socket need not listen.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(held, reinterpret_cast<sockaddr*>(&a), &len);
    const unsigned port = ntohs(a.sin_port);
    SmartPointer<ThreadInterface> task(new WebServerThread("http://127.0.0.1", port, "id", "secret"));
    ThreadPool::sm_inst.start(task);
    // No stop is needed: a task that cannot bind its port ends by itself.
    task->wait();
    // A failed bind also counts as finished, with the reason in m_error, so code that polls
    // m_finished does not wait for a sign-in that cannot come.
    EXPECT_TRUE(WebServerThread::m_finished.load());
    EXPECT_EQ(WebServerThread::m_listening.load(), -1);
    EXPECT_EQ(WebServerThread::m_error, wxString::Format("Unable to listen on port %u", port));
    EXPECT_TRUE(WebServerThread::m_access_token.empty());
    bool logged = false;
    for (const wxString& line : m_folder.logged("WebServerThread::osx_bind"))
        logged = logged || line.Contains("ERROR on binding");
    EXPECT_TRUE(logged);
    close(held);

    // A stop while it waits for the browser ends it, and frees the port.
    begin();
    m_task->stop();
    m_task->wait();
    // A stopped task leaves m_finished false, unlike the failed bind above, because no sign-in
    // reached a result.
    EXPECT_FALSE(WebServerThread::m_finished.load());
    EXPECT_EQ(connectTo(m_port), -1);
    // The task has already been stopped and waited for, so the pointer is cleared to keep TearDown
    // from doing it again.
    m_task = SmartPointer<ThreadInterface>();
}
