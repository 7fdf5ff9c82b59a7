/*
 * Runs one browser sign-in from a listening socket to an access token. The constructor resets the
 * shared state and draws a fresh state text and verifier, so it has to run before the accessors
 * are used to build the sign-in address. entry then polls the socket and hands each connection to
 * answer, which recognises the redirect and has exchangeCode trade the code for a token. Results
 * travel through static texts guarded by sm_lock, and the atomic m_finished both stops the loop
 * and tells readers that the outcome is in place.
 */
#include "Net/WebServerThread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

#include <wx/arrstr.h>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "Core/Buffer.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Net/HttpConnection.h"
#include "Net/Url.h"

namespace {
const char* const kComponent = "WebServerThread";

// Three bytes become four characters; one byte left over gives two and two bytes give three, with
// no padding. For 32 bytes that is ten full groups and two bytes over, so 40 + 3 = 43 characters.
wxString base64Url(const unsigned char* bytes, size_t n)
{
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < n because n - 2 would wrap around for an unsigned n below 2.
    for (; i + 2 < n; i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (n - i == 1) {
        const unsigned v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
    } else if (n - i == 2) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
    }
    return wxString::FromAscii(out.c_str());
}

// A field without an equals sign gets an empty value, and a name that comes twice keeps its last
// value. Names are taken as they stand; only values are decoded.
std::map<wxString, wxString> queryOf(const wxString& target)
{
    std::map<wxString, wxString> fields;
    const int mark = target.Find('?');
    if (mark == wxNOT_FOUND)
        return fields;
    // The final 0 switches off wxSplit's escape character, so a backslash in the query stays an
    // ordinary character.
    for (const wxString& pair : wxSplit(target.Mid(mark + 1), '&', 0)) {
        const int eq = pair.Find('=');
        wxString value = eq == wxNOT_FOUND ? wxString() : pair.Mid(eq + 1);
        // Plus signs turn into spaces before the decoding; the other way round, a real plus sent
        // as %2B would be lost too.
        value.Replace("+", " ");
        fields[eq == wxNOT_FOUND ? pair : pair.Left(eq)] = Url::decodeResource(value);
    }
    return fields;
}

// Works on UTF-8 bytes, so one character can give several escapes: é becomes %C3%A9. A space
// becomes %20, not a plus.
wxString formEncode(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    std::string out;
    char buf[4];
    // The bytes are read as unsigned because isalnum does not accept negative values and %02X
    // would print a sign-extended byte with too many digits.
    for (unsigned char c : bytes) {
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return wxString::FromAscii(out.c_str());
}
}  // namespace

std::atomic<bool> WebServerThread::m_finished{false};
std::atomic<int> WebServerThread::m_listening{0};
wxString WebServerThread::m_access_token;
wxString WebServerThread::m_error;
wxString WebServerThread::m_state;
wxString WebServerThread::m_code_challenge;
wxString WebServerThread::m_code_verifier;
wxMutex WebServerThread::sm_lock;

wxString WebServerThread::makeRandomText()
{
    unsigned char random[32];
    // RAND_bytes returns 1 on success only; with any other result the array must not be used, so
    // the sign-in stops with an exception.
    if (RAND_bytes(random, sizeof random) != 1)
        throw std::runtime_error("no random bytes");
    unsigned char letters[32];
    // The remainder maps each byte to a letter: 200 % 26 is 18, which gives 's'.
    for (size_t i = 0; i < sizeof letters; ++i)
        letters[i] = static_cast<unsigned char>('a' + random[i] % 26);
    return base64Url(letters, sizeof letters);
}

wxString WebServerThread::makeChallenge(const wxString& verifier)
{
    // The digest covers the verifier's text as it is later sent, not the letters it was made from,
    // because the token server hashes that text to compare.
    const std::string bytes = verifier.utf8_string();
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return base64Url(digest, sizeof digest);
}

WebServerThread::WebServerThread(const wxString& redirectBase, int port, const wxString& clientId,
                                 const wxString& clientSecret)
    : m_redirectBase(redirectBase), m_port(port), m_clientId(clientId), m_clientSecret(clientSecret)
{
    // The lock is not recursive, so nothing called while it is held may take it again; the two
    // helpers used below do not.
    wxMutexLocker lock(sm_lock);
    m_finished = false;
    m_listening = 0;
    m_access_token.clear();
    m_error.clear();
    m_state = makeRandomText();
    m_code_verifier = makeRandomText();
    // Derived from the verifier, so it must be computed after it and again whenever the verifier
    // changes.
    m_code_challenge = makeChallenge(m_code_verifier);
}

WebServerThread::~WebServerThread() = default;

wxString WebServerThread::accessToken()
{
    wxMutexLocker lock(sm_lock);
    return m_access_token;
}

wxString WebServerThread::errorText()
{
    wxMutexLocker lock(sm_lock);
    return m_error;
}

wxString WebServerThread::state()
{
    wxMutexLocker lock(sm_lock);
    return m_state;
}

wxString WebServerThread::codeChallenge()
{
    wxMutexLocker lock(sm_lock);
    return m_code_challenge;
}

wxString WebServerThread::redirectUri() const
{
    return wxString::Format("%s:%d/", m_redirectBase, m_port);
}

void WebServerThread::entry()
{
    _vnThreadInitialize(kComponent);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // the loopback interface only
    const int yes = 1;
    // Set before bind so that a new sign-in can take the port while connections of an earlier one
    // are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // A failed socket call is caught here as well: setsockopt on -1 merely returns an error.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        logMessage(kComponent, "ERROR on binding");
        if (fd >= 0)
            close(fd);
        // Nobody could ever answer this sign-in: end it rather than leave it waiting.
        {
            wxMutexLocker lock(sm_lock);
            m_error = "ERROR on binding";
        }
        // The error text is stored before the flags, so a reader who sees m_finished finds it
        // there.
        m_listening = -1;
        m_finished = true;
        _vnThreadShutdown(kComponent);
        return;
    }
    m_listening = 1;
    while (!m_finished && !testDelete()) {
        pollfd p{fd, POLLIN, 0};
        // Waiting at most 100 ms lets the loop notice m_finished or a deletion request soon, even
        // when no browser connects.
        if (poll(&p, 1, 100) > 0) {
            const int client = accept(fd, nullptr, nullptr);
            if (client >= 0) {
                answer(client);
                close(client);
            }
        }
    }
    close(fd);
    // The browser may still fetch what the page asks for; the task lingers, then ends.
    sleep(100, 100);
    _vnThreadShutdown(kComponent);
}

// Serves one connection, which entry closes afterwards. A return before the end leaves m_finished
// unset, so the server goes on waiting for the redirect.
void WebServerThread::answer(int fd)
{
    std::string request;
    char buf[2048];
    // Reads until the blank line that ends the headers, or until 65536 bytes have come in, which
    // bounds the memory a client can use.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0)
            return;
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        request.append(buf, static_cast<size_t>(n));
    }
    const wxString text = wxString::FromUTF8(request.substr(0, request.find("\r\n")));
    // GET /?state=s&code=c HTTP/1.1 splits into three parts, of which the second is the target.
    const wxArrayString parts = wxSplit(text, ' ', 0);
    if (parts.size() < 2 || parts[0] != "GET")
        return;
    const std::map<wxString, wxString> fields = queryOf(parts[1]);
    wxString page;
    if (fields.count("state") && fields.at("state") == state()) {
        if (fields.count("error")) {
            wxMutexLocker lock(sm_lock);
            m_error = fields.at("error");
            page = "Sign-in failed. You can close this page.";
        } else if (fields.count("code")) {
            // Called before the lock is taken: exchangeCode locks sm_lock itself, and holding it
            // during the network call would block the readers.
            const wxString token = exchangeCode(fields.at("code"));
            wxMutexLocker lock(sm_lock);
            // A failed exchange stores an empty token, which also selects the failure page.
            m_access_token = token;
            page = token.empty() ? "Sign-in failed. You can close this page."
                                 : "Signed in to Velvane 4. You can close this page.";
        } else {
            // Another request of the browser (an icon): not the redirect.
            const std::string reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            return;
        }
    } else if (fields.count("state") || fields.count("code") || fields.count("error")) {
        // A redirect of another sign-in: this one ends without token.
        page = "Sign-in failed. You can close this page.";
    } else {
        // An icon request, for example, has none of the three fields; it gets a 404 and the wait
        // goes on.
        const std::string reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        return;
    }
    // Converted to bytes first because Content-Length counts bytes, not characters.
    const std::string body = ("<html><body><p>" + page + "</p></body></html>").utf8_string();
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // Without MSG_NOSIGNAL a browser that has already closed the connection would raise SIGPIPE,
    // which by default ends the process.
    send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    // Set last, after the token or error is stored and the page sent.
    m_finished = true;
}

// An empty result stands for each failure: no server configured, no connection, a failed post or a
// reply without a token text.
wxString WebServerThread::exchangeCode(const wxString& code)
{
    const wxString server = Options::getString("OAuth", "TokenServer", wxString());
    if (server.empty()) {
        logMessage(kComponent, "No token server is configured");
        return wxString();
    }
    HttpConnection connection;
    connection.timeout = 15000;
    if (!connection.connect(server))
        return wxString();
    wxString verifier;
    {
        // The verifier is copied under the lock, which is released again before the request goes
        // out.
        wxMutexLocker lock(sm_lock);
        verifier = m_code_verifier;
    }
    // The variable values are form-encoded, since an ampersand or equals sign inside one would
    // otherwise split the body in the wrong place.
    const wxString body = "code=" + formEncode(code) + "&redirect_uri=" + formEncode(redirectUri()) +
                          "&client_id=" + formEncode(m_clientId) + "&code_verifier=" + formEncode(verifier) +
                          "&client_secret=" + formEncode(m_clientSecret) + "&scope=" +
                          "&grant_type=authorization_code";
    Buffer reply;
    if (!connection.post("/oauth2/v4/token", "application/x-www-form-urlencoded", body, reply, nullptr))
        return wxString();
    const std::string text(reinterpret_cast<const char*>(reply.getData()), static_cast<size_t>(reply.getSize()));
    // With exceptions switched off, a malformed reply gives a discarded value that is no object,
    // so the next test catches it. That test also requires a string, as get would throw on another
    // type.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("access_token") || !json["access_token"].is_string())
        return wxString();
    return wxString::FromUTF8(json["access_token"].get<std::string>());
}
