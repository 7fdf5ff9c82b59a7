// The video upload client against loopback fakes of the identity provider's token
// endpoint and of the upload endpoint (no outside network): the text rules, the JSON
// metadata, the PKCE sign-in through the loopback redirect server, the streamed upload
// and its failures, cancel during the sign-in wait and the 2 GiB limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include <wx/arrstr.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/wxcrt.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/CoreHooks.h"
#include "Core/Settings/Options.h"
#include "Gui/Replayer/Video/YouTube.h"
#include "Net/Url.h"
#include "Net/Cloud/WebServerThread.h"
#include "Support/TestSupport.h"

namespace
{
// Runs the YouTube client through sign-in and upload against servers inside the test process. The
// VideoUpload fixture points the client's settings at two FakeHttpServer objects and replaces the
// hook that opens the browser. When authenticate opens the sign-in address, the hook picks out the
// redirect port and browse() plays the user's answer back to it. The client then trades the code
// for a token at one fake and sends the video to the other, and the tests read the recorded
// requests. The settings and the hook are global, so they are put back after each test.
wxString challenge(const wxString& verifier)
{
    Buffer digest;
    WebServerThread::vnxSha256(verifier, digest);
    return WebServerThread::base64urlencodeNoPadding(digest);
}

// Gives failure messages text that GoogleTest can print.
std::string utf8(const wxString& s) { return s.utf8_string(); }

// A one-request-at-a-time HTTP server on a free loopback port that records each request
// and answers with a fixed reply body.
class FakeHttpServer
{
public:
    // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads back
    // which one. The socket listens before the constructor returns, so a client that connects
    // early waits in the queue instead of being refused.
    explicit FakeHttpServer(std::string replyBody) : m_reply(std::move(replyBody))
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        listen(m_fd, 4);
        // Started last, when the socket is ready; the members declared below the thread are also
        // constructed by the time the constructor's body runs.
        m_thread = std::thread([this] { run(); });
    }
    // The thread is joined before the socket is closed, since it still polls that socket. An idle
    // server notices the stop within about 50 ms; one in the middle of a request finishes that
    // first.
    ~FakeHttpServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    int port() const { return m_port; }
    wxString base() const { return wxString::Format("http://127.0.0.1:%d", m_port); }
    // Returns a copy made under the lock, so a test can inspect it while the server goes on
    // recording.
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    // Handles one connection at a time: reads until the request is complete, records it, answers
    // and closes. The reply is the same whatever was asked, so one fake can serve both the token
    // and the userinfo call.
    void run()
    {
        while (!m_stop)
        {
            pollfd p{m_fd, POLLIN, 0};
            // The short timeout exists only so that m_stop is looked at again.
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int c = accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            std::string request;
            char buf[65536];
            size_t headerEnd = std::string::npos;
            size_t wanted = 0;
            for (;;)
            {
                // The end of the headers may arrive in any read, so the search is repeated until
                // it succeeds, and then its result is kept.
                if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos)
                {
                    headerEnd += 4;
                    // Header names may be in any case, so the search runs on a lower-case copy;
                    // the recorded request keeps its original spelling.
                    std::string lower = request.substr(0, headerEnd);
                    for (char& ch : lower)
                        ch = static_cast<char>(tolower(ch));
                    const size_t at = lower.find("content-length:");
                    // 15 is the length of the searched name with its colon. stoul skips the space
                    // after it and stops at the line end. A request without the header, such as a
                    // GET, is taken to have no body.
                    wanted = at == std::string::npos ? 0 : std::stoul(lower.substr(at + 15));
                }
                if (headerEnd != std::string::npos && request.size() >= headerEnd + wanted)
                    break;
                pollfd q{c, POLLIN, 0};
                // Five seconds of silence end the reading, and what has arrived by then is
                // recorded and answered, so a stalled client cannot hold the server for good.
                if (poll(&q, 1, 5000) <= 0)
                    break;
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<size_t>(n));
            }
            {
                // Recorded before the reply goes out, so a client that has its answer can rely on
                // requests() containing its request.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(request);
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(m_reply.size()) + "\r\nConnection: close\r\n\r\n" + m_reply;
            // MSG_NOSIGNAL turns a connection already closed by the client into an error result
            // instead of a SIGPIPE that would end the test program.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    std::string m_reply;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards m_requests, which the server thread fills and the test reads.
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// What the fake browser does with the sign-in page's address.
enum class Browser
{
    Grant,      // the provider redirects with the state and a code
    Refuse,     // the provider redirects with an error
    WrongState, // a redirect of another sign-in
    Nothing,    // the user never answers
};

// Values stay percent-encoded, and callers decode those they need. Text without a question mark
// gives no fields, which is why a form body is passed with one put in front. If a name occurs
// twice, the last value wins.
std::map<wxString, wxString> query(const wxString& url)
{
    std::map<wxString, wxString> out;
    const wxString q = url.AfterFirst('?');
    // The zero switches off wxSplit's escape character, so a backslash in a value is kept as it
    // is.
    for (const wxString& pair : wxSplit(q, '&', 0))
        out[pair.BeforeFirst('=')] = pair.AfterFirst('=');
    return out;
}

// Plays the browser that follows the provider's redirect: one GET to the client's loopback server,
// with up to 500 tries 10 ms apart, about five seconds in all. If no connection succeeds it
// returns quietly, and the test sees the failure through the client.
void browse(int port, const std::string& target)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The server task may not listen yet: a new socket for every try.
    int fd = -1;
    for (int i = 0; i < 500; ++i)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            break;
        close(fd);
        fd = -1;
        usleep(10000);
    }
    if (fd < 0)
        return;
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buf[4096];
    // Reads until the server closes the connection; the page itself is not looked at.
    while (recv(fd, buf, sizeof buf, 0) > 0)
    {
    }
    close(fd);
}

// The fakes are members, so they are already running and know their ports when SetUp writes their
// addresses into the settings. Each test gets new fakes and folders, and so starts with empty
// request lists.
class VideoUpload : public ::testing::Test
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
        // The addresses of this test's fakes go into a settings file of its own.
        m_oldUser = Options::getUserDirectory();
        // Has to come before the settings below, otherwise they would be written into the settings
        // of whoever runs the tests.
        Options::setUserDirectory(m_user.path());
        Options::setString("Video", "AuthServer", "https://accounts.invalid");
        Options::setString("Video", "UploadScope", "https://scopes.invalid/auth/youtube.upload");
        Options::setString("Video", "ClientId", "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.invalid");
        // The client secret is stored in encrypted form; the sign-in test later expects the plain
        // text in the token request.
        Options::setString("Video", "ClientSecret", Options::encryptSetting("abcdefghijklmnopqrstuv_1"));
        Options::setString("Video", "WatchHost", "watch.invalid");
        Options::setString("OAuth", "TokenServer", m_token.base());
        Options::setString("Video", "UploadServer", m_upload.base());
        // The hook only reads the address it is given, and no real browser starts. It captures the
        // fixture, so it must be removed before the fixture is destroyed.
        m_oldOpen = CoreHooks::setOpenUrl([this](const wxString& url) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_urls.push_back(url);
            auto fields = query(url);
            // The address is percent-encoded inside the query, so its colons show only after
            // decoding. The port is what stands between the last colon and the next slash: from
            // ":57200/" comes 57200.
            const wxString redirect = Url::decodeResource(fields["redirect_uri"]);
            const int port = wxAtoi(redirect.AfterLast(':').BeforeFirst('/'));
            std::string target;
            if (m_browser == Browser::Grant)
                target = "/?state=" + fields["state"].utf8_string() + "&code=4%2Fcode-one";
            else if (m_browser == Browser::Refuse)
                target = "/?state=" + fields["state"].utf8_string() + "&error=access_denied";
            else if (m_browser == Browser::WrongState)
                target = "/?state=someone-else&code=4%2Fcode-two";
            else
            {
                // Tells the cancelling thread that the sign-in page has been opened; no redirect
                // will follow.
                m_waiting = true;
                return true;
            }
            // The visit runs on a thread of its own, so the hook returns at once while browse()
            // may still be retrying. Port and target are captured by value because they are gone
            // when the hook returns.
            m_browsers.emplace_back([port, target] { browse(port, target); });
            return true;
        });
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file("video.webm"), m_video));
    }
    void TearDown() override
    {
        // The browser threads must be joined before the vector holding them is destroyed, since
        // destroying a running std::thread ends the program.
        for (std::thread& t : m_browsers)
            t.join();
        CoreHooks::setOpenUrl(m_oldOpen);
        Options::setUserDirectory(m_oldUser);
    }

    // Does the two steps in the order the client needs: the token from the sign-in is what the
    // upload is sent with. A failed sign-in returns false before any upload is tried.
    bool run(YouTube& client, const wxString& title = "My hand", bool isPrivate = false)
    {
        wxString token;
        if (!client.authenticate(token))
            return false;
        return client.uploadVideo(m_dir.file("video.webm"), title, "About the hand", "poker, river", isPrivate,
                                  token);
    }

    // The length 18 takes in the literal's closing zero byte, so the 200018 bytes include a NUL
    // and values above 127. Code that treated the video as a C string or as text would cut or
    // change it. The size also forces the fake to read in several pieces.
    const std::string m_video = std::string("\x1a\x45\xdf\xa3 video bytes ", 18) + std::string(200000, 'v');
    FakeHttpServer m_token{"{\"access_token\": \"tok-1\", \"token_type\": \"Bearer\"}"};
    FakeHttpServer m_upload{"{\n \"kind\": \"video\",\n \"etag\": \"e\",\n \"id\": \"vid42\",\n \"status\": {}\n}"};
    TestSupport::TempDir m_dir;
    TestSupport::TempDir m_user;
    wxString m_oldUser;
    // The hook that was set before, put back in TearDown.
    CoreHooks::OpenUrlFn m_oldOpen;
    std::mutex m_mutex;
    std::vector<wxString> m_urls;
    std::vector<std::thread> m_browsers;
    Browser m_browser = Browser::Grant;
    // Atomic because the cancelling thread polls it while the hook sets it on another.
    std::atomic<bool> m_waiting{false};
};
} // namespace

TEST(VideoUploadTexts, TitleDescriptionAndKeywords)
{
    // Titles are cut at 100 characters and descriptions at 5000. Angle brackets become square
    // ones, which leaves the length unchanged.
    EXPECT_EQ(YouTube::safeTitle(wxString(150, 'x')), wxString(100, 'x'));
    EXPECT_EQ(YouTube::safeTitle("<b>Aces</b>"), "[b]Aces[/b]");
    EXPECT_EQ(YouTube::safeDescription(wxString(6000, 'd')).length(), 5000u);
    EXPECT_EQ(YouTube::safeDescription("a < b > c"), "a [ b ] c");
    // Keywords are split at commas, trimmed and quoted, and those shorter than two characters are
    // dropped. In the last row the cut at 30 characters keeps 29 digits and a space, and that
    // space is then trimmed as well.
    const struct { const char* in; const char* out; } cases[] = {
        {"poker, NL, a, x, ,river", "\"poker\",\"NL\",\"river\""},
        {"a,  bb  ,ccc", "\"bb\",\"ccc\""},
        {"", ""},
        {"<tag>", "\"[tag]\""},
        {"12345678901234567890123456789 abcd", "\"12345678901234567890123456789\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YouTube::safeKeywords(c.in), c.out) << c.in;
    EXPECT_EQ(YouTube::safeKeywords(wxString(40, 'k')), "\"" + wxString(30, 'k') + "\"");
    // The tags text stops growing before it reaches 500 characters.
    wxString many;
    // Each keyword has 17 characters, 19 with its quotes and 20 with a comma, so 40 of them would
    // need 799. The bounds below accept 23 to 25 whole keywords, that is 459 to 499 characters.
    for (int i = 0; i < 40; ++i)
        many += wxString::Format("keyword-number-%02d,", i);
    const wxString kept = YouTube::safeKeywords(many);
    EXPECT_LT(kept.length(), 500u);
    EXPECT_GT(kept.length(), 450u);
    EXPECT_TRUE(kept.StartsWith("\"keyword-number-00\",\"keyword-number-01\""));
}

TEST(VideoUploadTexts, MetadataEscapesEveryText)
{
    const std::string plain = YouTube::metadata("Title", "Text", "poker, NL", false);
    EXPECT_EQ(plain, "{\"snippet\": {\"title\": \"Title\",\"description\": \"Text\",\"tags\": [\"poker\",\"NL\"],"
                     "\"categoryId\": 20},\"status\": {\"privacyStatus\": \"public\",\"embeddable\": true,"
                     "\"license\": \"youtube\"}}");
    // A quote cannot end the text and make the video public.
    const wxString sneaky = "x\",\"privacyStatus\": \"public";
    // The result is parsed instead of compared as text: it must be valid JSON, and every value
    // must come back exactly as it was given.
    const std::string text = YouTube::metadata(sneaky, "line one\nline \"two\" \\", "a\"b, \"c", true);
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["snippet"]["title"], sneaky.utf8_string());
    EXPECT_EQ(json["snippet"]["description"], "line one\nline \"two\" \\");
    EXPECT_EQ(json["snippet"]["tags"], nlohmann::json::array({"a\"b", "\"c"}));
    EXPECT_EQ(json["status"]["privacyStatus"], "private");
    // Exactly the three expected keys, so nothing from the title has slipped into the status
    // object.
    EXPECT_EQ(json["status"].size(), 3u);
    // The heart and the euro sign must both arrive as UTF-8, and the empty description and
    // keywords must still leave valid JSON.
    const nlohmann::json unicode = nlohmann::json::parse(YouTube::metadata(wxString::FromUTF8("K\xe2\x99\xa0 €"), "", "", false));
    EXPECT_EQ(unicode["snippet"]["title"], "K\xe2\x99\xa0 \xe2\x82\xac");
}

TEST(VideoUploadTexts, PkceTexts)
{
    const wxString verifier = WebServerThread::randomDataBase64url(32);
    // 32 random bytes are 256 bits. At 6 bits a character that makes 43 characters without
    // padding, the shortest verifier PKCE allows.
    EXPECT_EQ(verifier.length(), 43u);
    EXPECT_NE(verifier, WebServerThread::randomDataBase64url(32));
    // The example of RFC 7636, appendix B.
    EXPECT_EQ(challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // The URL form of base64 uses a dash and an underscore, so the text can stand in an address
    // without escaping.
    for (wxUniChar c : verifier)
        EXPECT_TRUE(wxIsalnum(c) || c == '-' || c == '_');
}

TEST_F(VideoUpload, SignInAndUploadThroughTheLoopbackFakes)
{
    YouTube client;
    std::vector<std::pair<double, wxString>> reports;
    ASSERT_TRUE(run(client, "My <hand>", true)) << utf8(client.errorText);
    EXPECT_EQ(client.getVideoLink(), "http://watch.invalid/watch?v=vid42");
    EXPECT_TRUE(client.errorText.empty());

    // The authorisation request.
    ASSERT_EQ(m_urls.size(), 1u);
    const wxString url = m_urls[0];
    EXPECT_TRUE(url.StartsWith("https://accounts.invalid/o/oauth2/v2/auth?response_type=code&scope="
                               "https%3A%2F%2Fscopes.invalid%2Fauth%2Fyoutube.upload&redirect_uri=http%3A%2F%2F127.0.0.1%3A"))
        << utf8(url);
    auto fields = query(url);
    const int port = wxAtoi(Url::decodeResource(fields["redirect_uri"]).AfterLast(':').BeforeFirst('/'));
    // The redirect server picks its port from a range of 1000, so a test must read the port from
    // the request and not assume one.
    EXPECT_GE(port, 57179);
    EXPECT_LE(port, 58178);
    EXPECT_EQ(fields["client_id"], "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.invalid");
    EXPECT_EQ(fields["state"].length(), 43u);
    // A SHA-256 digest has 32 bytes, which again gives 43 characters.
    EXPECT_EQ(fields["code_challenge"].length(), 43u);
    EXPECT_EQ(fields["code_challenge_method"], "S256");

    // The code exchange: the verifier whose challenge the browser carried.
    const std::vector<std::string> tokens = m_token.requests();
    // The exchange, then the userinfo call with the token it gave.
    ASSERT_EQ(tokens.size(), 2u);
    // rfind with position 0 can only match at the very start, so a result of 0 means the request
    // begins with this text.
    EXPECT_EQ(tokens[0].rfind("POST /oauth2/v4/token ", 0), 0u) << tokens[0];
    EXPECT_EQ(tokens[1].rfind("GET /oauth2/v3/userinfo ", 0), 0u) << tokens[1];
    EXPECT_NE(tokens[1].find("Bearer tok-1\r\n"), std::string::npos) << tokens[1];
    const std::string form = tokens[0].substr(tokens[0].find("\r\n\r\n") + 4);
    auto formFields = query("?" + wxString::FromUTF8(form));
    // The browser delivered the code as 4%2Fcode-one. The client has to decode it once and encode
    // it once for the form; encoding it twice would leave %2F here.
    EXPECT_EQ(Url::decodeResource(formFields["code"]), "4/code-one");
    EXPECT_EQ(formFields["grant_type"], "authorization_code");
    EXPECT_EQ(formFields["client_secret"], "abcdefghijklmnopqrstuv_1");
    // OAuth requires the same redirect address in both requests, down to the port and the final
    // slash.
    EXPECT_EQ(Url::decodeResource(formFields["redirect_uri"]), wxString::Format("http://127.0.0.1:%d/", port));
    // The link PKCE rests on: hashing the verifier sent here must give the challenge sent earlier
    // through the browser.
    EXPECT_EQ(challenge(formFields["code_verifier"]), fields["code_challenge"]);

    // The upload.
    const std::vector<std::string> uploads = m_upload.requests();
    ASSERT_EQ(uploads.size(), 1u);
    const std::string& up = uploads[0];
    EXPECT_EQ(up.rfind("POST /upload/youtube/v3/videos?access_token=tok-1&part=snippet,status HTTP/1.1\r\n", 0), 0u)
        << up.substr(0, 200);
    // The token goes both into the address and into a header of its own.
    EXPECT_NE(up.find("access_token: tok-1\r\n"), std::string::npos);
    EXPECT_NE(up.find("Slug: " + m_dir.file("video.webm").utf8_string() + "\r\n"), std::string::npos);
    EXPECT_NE(up.find("multipart/related; boundary="), std::string::npos);
    // The title has been through the same bracket replacement as in safeTitle.
    EXPECT_NE(up.find("\"title\": \"My [hand]\""), std::string::npos);
    EXPECT_NE(up.find("\"privacyStatus\": \"private\""), std::string::npos);
    EXPECT_NE(up.find("Content-Type: video/webm"), std::string::npos);
    EXPECT_NE(up.find(m_video), std::string::npos) << "the whole file, byte for byte";
    // Both counters take in more than the video, because the metadata and the multipart framing
    // are sent along with it.
    EXPECT_GT(client.totalBytes, static_cast<int>(m_video.size()));
    EXPECT_GT(client.sentBytes, static_cast<int>(m_video.size()));
}

TEST_F(VideoUpload, RefusalWrongStateAndCancelGiveNoUpload)
{
    for (const Browser browser : {Browser::Refuse, Browser::WrongState})
    {
        m_browser = browser;
        YouTube client;
        EXPECT_FALSE(run(client));
        // The spelling is the client's own, and the comparison needs it letter for letter.
        EXPECT_EQ(client.errorText, "Authenication Error");
        EXPECT_TRUE(client.getVideoLink().empty());
    }
    // Neither a refusal nor a foreign state may lead to a code exchange, even though the foreign
    // redirect carried a code.
    EXPECT_TRUE(m_token.requests().empty());

    // Cancel while the sign-in waits for the browser, which never answers.
    m_browser = Browser::Nothing;
    YouTube client;
    // Waits until the sign-in page has been opened, so that the cancel arrives during the sign-in
    // and not before it.
    std::thread canceller([&] {
        while (!m_waiting)
            usleep(1000);
        client.cancelRequested = true;
    });
    wxString token;
    EXPECT_FALSE(client.authenticate(token));
    canceller.join();
    EXPECT_EQ(client.errorText, "Authenication Error");
    EXPECT_TRUE(m_upload.requests().empty());

    // A second upload of the same client starts clean and succeeds.
    m_browser = Browser::Grant;
    // The same client object is used again: its cancel flag and error text are still set from the
    // cancelled try, and a new run has to clear both.
    EXPECT_TRUE(run(client)) << utf8(client.errorText);
    EXPECT_TRUE(client.errorText.empty());
    EXPECT_EQ(client.getVideoLink(), "http://watch.invalid/watch?v=vid42");
}

TEST_F(VideoUpload, ServerFailuresAndTooLargeFiles)
{
    {
        // A reply without the id.
        FakeHttpServer broken("{\"error\": \"quota\"}");
        // Replaces the address set in SetUp for this block only; each later block that uploads
        // sets its own.
        Options::setString("Video", "UploadServer", broken.base());
        YouTube client;
        EXPECT_FALSE(run(client));
        EXPECT_EQ(client.errorText, "Invalid Server Response");
        // The request did arrive, so the error comes from the reply and not from the connection.
        EXPECT_EQ(broken.requests().size(), 1u);
    }
    {
        // Nobody listens on the upload port: a socket bound to it without listening keeps
        // the port from every other program while it refuses connections.
        const int held = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        getsockname(held, reinterpret_cast<sockaddr*>(&a), &len);
        Options::setString("Video", "UploadServer", wxString::Format("http://127.0.0.1:%d", ntohs(a.sin_port)));
        YouTube client;
        EXPECT_FALSE(run(client));
        EXPECT_EQ(client.errorText, "Unable to Connect");
        close(held);
    }
    {
        // 2 GiB (a sparse file): refused before anything is read or sent.
        Options::setString("Video", "UploadServer", m_upload.base());
        const wxString huge = m_dir.file("huge.webm");
        ASSERT_TRUE(TestSupport::writeFile(huge, ""));
        // Growing the file this way writes no data. 2^31 bytes is 2147483648, one more than a
        // signed 32-bit integer can hold and the smallest size that must be refused.
        std::filesystem::resize_file(huge.utf8_string(), uint64_t{1} << 31);
        YouTube client;
        // Calls uploadVideo directly with an invented token, since the file is checked before any
        // server is needed.
        EXPECT_FALSE(client.uploadVideo(huge, "t", "d", "k", false, "tok"));
        EXPECT_EQ(client.errorText, "The video file is too large to upload (2 GiB or more)");
        EXPECT_FALSE(client.uploadVideo(m_dir.file("missing.webm"), "t", "d", "k", false, "tok"));
        EXPECT_EQ(client.errorText, "Unable to Read Video File");
        // The good upload server was set again for this block, so an empty list shows that neither
        // call sent it a request.
        EXPECT_TRUE(m_upload.requests().empty());
    }
}
