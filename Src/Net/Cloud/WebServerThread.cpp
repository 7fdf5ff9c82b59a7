#include "Net/Cloud/WebServerThread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <ctime>

#include "Core/DateFunctions.h"
#include "Core/Digests.h"
#include "Core/HttpRequestLine.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Net/FormPost.h"
#include "Net/Headers.h"
#include "Net/Sha256.h"
#include "Net/Url.h"

namespace
{
const char* const kAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const char* const kLogo = "<img src=\"https://www.velvane.com/images/velvane4-logo.png\"></img>";
const int kSliceMs = 100;

wxString providerHost()
{
    return Options::getString("OAuth", "TokenServer", "https://www.googleapis.com");
}

// Waits until the descriptor is readable, in slices that look at the task's stop flag;
// with a slice count, gives up after that many slices.
bool waitReadable(int fd, ThreadInterface& task, int slices = -1)
{
    for (int i = 0; slices < 0 || i < slices; ++i)
    {
        if (task.testDelete())
            return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, kSliceMs);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// The value of the query parameter `name` of the request line: the query is split at
// "&" and names are compared exactly; the value is kept raw. Empty when absent.
std::string queryValue(const std::string& line, const std::string& name)
{
    const size_t mark = line.find('?');
    if (mark == std::string::npos)
        return std::string();
    size_t end = line.find(' ', mark);
    if (end == std::string::npos)
        end = line.size();
    const std::string query = line.substr(mark + 1, end - mark - 1);
    size_t start = 0;
    while (start <= query.size())
    {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos)
            amp = query.size();
        const std::string pair = query.substr(start, amp - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos && pair.compare(0, eq, name) == 0 && eq == name.size())
            return pair.substr(eq + 1);
        start = amp + 1;
    }
    return std::string();
}

std::string cutAtLineEnd(const std::string& text)
{
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}
} // namespace

std::atomic<bool> WebServerThread::m_finished{false};
std::atomic<int> WebServerThread::m_listening{0};
unsigned int WebServerThread::m_port_to_listen = 0;
int WebServerThread::m_sockfd = -1;
wxString WebServerThread::m_redirectUrl;
wxString WebServerThread::m_client_id;
wxString WebServerThread::m_client_secret;
std::string WebServerThread::m_state;
wxString WebServerThread::m_code_verifier;
wxString WebServerThread::m_code_challenge;
wxString WebServerThread::m_access_token;
wxString WebServerThread::m_id_token;
wxString WebServerThread::m_error;

WebServerThread::WebServerThread(const wxString& redirectBase, unsigned int port, const wxString& clientId,
                                 const wxString& clientSecret)
{
    m_finished.store(false, std::memory_order_release);
    m_listening = 0;
    m_port_to_listen = port;
    m_redirectUrl = redirectBase;
    m_client_id = clientId;
    m_client_secret = clientSecret;
    m_access_token.clear();
    m_error.clear();
    m_state = randomDataBase64url(32).ToStdString();
    m_code_verifier = randomDataBase64url(32);
    Buffer digest;
    vnxSha256(m_code_verifier, digest);
    m_code_challenge = base64urlencodeNoPadding(digest);
}

WebServerThread::~WebServerThread() = default;

wxString WebServerThread::randomDataBase64url(int count)
{
    std::string letters;
    for (int i = 0; i < count; ++i)
        letters += static_cast<char>('a' + vnxRandom32UpTo(26));
    return base64urlencodeNoPadding(Buffer(static_cast<int>(letters.size()), letters.data()));
}

bool WebServerThread::vnxSha256(const wxString& text, Buffer& digest)
{
    digest = ::vnxSha256(text);
    return true;
}

wxString WebServerThread::base64urlencodeNoPadding(const Buffer& bytes)
{
    wxString text = vnxBase64Encode(bytes);
    text.Replace("+", "-");
    text.Replace("/", "_");
    text.Replace("=", "");
    return text;
}

wxString WebServerThread::base64urlencodeNoPadding(const wxString& text)
{
    return base64urlencodeNoPadding(Buffer(text));
}

std::string WebServerThread::htmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

bool WebServerThread::osx_bind(int port)
{
    m_sockfd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_sockfd < 0)
    {
        logMessage("WebServerThread::osx_bind", "ERROR opening socket");
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // the loopback interface only
    if (bind(m_sockfd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        logMessage("WebServerThread::osx_bind", "ERROR on binding");
        close(m_sockfd);
        m_sockfd = -1;
        return false;
    }
    return true;
}

std::vector<std::string> WebServerThread::osx_ReceiveLines(int& fd)
{
    fd = -1;
    std::vector<std::string> lines;
    if (!waitReadable(m_sockfd, *this))
        return lines;
    fd = accept4(m_sockfd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
    {
        logMessage("WebServerThread::Request", "ERROR on accept");
        return lines;
    }
    char buffer[1024];
    std::memset(buffer, 0, sizeof buffer);
    // A connection opened ahead of time that never sends (a browser's pre-connect) must
    // not hold up the redirect queued behind it: after 5 s it counts as empty.
    // The request may arrive in more than one piece: the reading goes on until its empty
    // line, 1,023 bytes, or a pause of the sender.
    size_t n = 0;
    if (waitReadable(fd, *this, 50))
    {
        for (;;)
        {
            const ssize_t got = read(fd, buffer + n, 1023 - n);
            if (got < 0)
            {
                logMessage("WebServerThread::Request", "ERROR reading from socket");
                return lines;
            }
            n += static_cast<size_t>(got);
            const std::string_view sofar(buffer, n);
            if (got == 0 || n >= 1023 || sofar.find("\r\n\r\n") != std::string_view::npos ||
                sofar.find("\n\n") != std::string_view::npos || !waitReadable(fd, *this, 2))
                break;
        }
    }
    const std::string text(buffer, n);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void WebServerThread::osx_write(int fd, const std::string& text)
{
    const ssize_t n = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 || static_cast<size_t>(n) < text.size())
        logMessage("WebServerThread::osx_write", "write err:" + wxString::FromUTF8(text));
}

void WebServerThread::parseRequest(const std::vector<std::string>& lines, http_request& request)
{
    const std::string& line = lines.front();
    if (line.compare(0, 3, "GET") == 0)
        request.method = "GET";
    else if (line.compare(0, 4, "POST") == 0)
        request.method = "POST";
    if (request.method == "GET")
    {
        request.error = queryValue(line, "error");
        request.state = queryValue(line, "state");
        request.session_state = queryValue(line, "session_state");
        request.code = queryValue(line, "code");
    }
    const size_t target = line.find_first_not_of(' ', 3);
    SplitGetReq(target == std::string::npos ? std::string() : line.substr(target), request.path, request.query);
    request.status = "202 OK";

    for (size_t i = 1; i < lines.size(); ++i)
    {
        const std::string& raw = lines[i];
        if (raw.empty() || raw[0] == '\r' || raw[0] == '\n')
            break;
        const std::string header = cutAtLineEnd(raw);
        auto starts = [&](const char* prefix) { return header.compare(0, std::strlen(prefix), prefix) == 0; };
        auto rest = [&](const char* prefix) { return header.substr(std::strlen(prefix)); };
        if (starts("Authorization: Basic "))
        {
            request.has_credentials = true;
            const std::string decoded = base64_decode(rest("Authorization: Basic "));
            const size_t colon = decoded.find(':');
            request.user_name = decoded.substr(0, colon);
            request.password = colon == std::string::npos ? std::string() : decoded.substr(colon + 1);
        }
        else if (starts("Accept: "))
            request.accept = rest("Accept: ");
        else if (starts("Accept-Language: "))
            request.accept_language = rest("Accept-Language: ");
        else if (starts("Accept-Encoding: "))
            request.accept_encoding = rest("Accept-Encoding: ");
        else if (starts("User-Agent: "))
            request.user_agent = rest("User-Agent: ");
    }
}

std::string WebServerThread::formatResponse(const http_request& request)
{
    std::string out = "HTTP/1.1 ";
    if (!request.realm.empty())
        out += "401 Unauthorized\nWWW-Authenticate: Basic Realm=\"" + request.realm + "\"\n";
    else
        out += request.status + "\n";
    const time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    char stamp[64];
    asctime_r(&utc, stamp);
    std::string date(stamp);
    while (!date.empty() && (date.back() == '\n' || date.back() == '\r'))
        date.pop_back();
    out += "Date: " + date + " GMT\n";
    out += "Server: VN4 Web Server (Windows)\n";
    out += "Connection: close\n";
    out += "Content-Type: text/html; charset=ISO-8859-1\n";
    out += "Content-Length: " + std::to_string(request.page.size()) + "\n";
    out += "\n";
    out += request.page + "\n";
    return out;
}

bool WebServerThread::Request(void*)
{
    if (listen(m_sockfd, 5) != 0)
        return true;
    int fd = -1;
    std::vector<std::string> lines = osx_ReceiveLines(fd);
    if (lines.empty() || lines.front().empty() || lines.front() == "\r")
    {
        if (fd >= 0)
            close(fd);
        return true;
    }
    http_request request;
    parseRequest(lines, request);
    get(&request);
    // The pieces of the answer, one write each.
    std::string head = "HTTP/1.1 ";
    osx_write(fd, head);
    const std::string whole = formatResponse(request);
    size_t pos = head.size();
    while (pos < whole.size())
    {
        size_t end = whole.find('\n', pos);
        end = end == std::string::npos ? whole.size() : end + 1;
        osx_write(fd, whole.substr(pos, end - pos));
        pos = end;
    }
    // What the client sent past the part that was read is taken before the close: closing
    // with unread bytes resets the connection and the client may lose the answer.
    shutdown(fd, SHUT_WR);
    char rest[1024];
    for (int i = 0; i < 20; ++i)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0 || read(fd, rest, sizeof rest) <= 0)
            break;
    }
    close(fd);
    close(m_sockfd);
    m_sockfd = -1;
    return false;
}

void WebServerThread::get(http_request* request)
{
    std::string title;
    std::string body;
    const std::string background = "#ffffff";
    const std::string failure = std::string("<center><h1></h1>Authentication failed. Please return to<br>") + kLogo;
    const std::string complete = std::string("<center><h1></h1>Authentication Complete. Please return to<br>") + kLogo;
    if (request->state != m_state)
    {
        body = failure;
    }
    else if (!request->error.empty())
    {
        title = "Velvane Authentication";
        body = "<h1>Authentication Error:" + htmlEscape(request->error) + ". Please return to</h1>" + kLogo;
        m_error = wxString::FromUTF8(request->error);
    }
    else
    {
        const wxString redirect = wxString::Format("%s:%u/", m_redirectUrl, m_port_to_listen);
        const wxMemoryBuffer reply =
            performCodeExchange(wxString::FromUTF8(request->code), m_code_verifier, redirect);
        wxString text = wxString::FromUTF8(static_cast<const char*>(reply.GetData()), reply.GetDataLen());
        text.Replace(" ", "");
        text.Replace("\n", "");
        text.Replace("\r", "");
        m_access_token = wxGetBetween(text, "access_token\":\"", "\"", 0, 0);
        m_id_token = wxGetBetween(text, "id_token\":\"", "\"", 0, 0);
        userinfoCall(m_access_token);

        if (request->path == "/")
        {
            title = "Velvane Authentication";
            body = complete;
        }
        else if (request->path == "/auth")
        {
            const wxString user = Options::getString("OAuth", "SamplePageUser", wxString());
            const wxString password = Options::decryptSetting(Options::getString("OAuth", "SamplePagePassword", wxString()));
            if (request->has_credentials && !user.empty() && !password.empty() &&
                request->user_name == user.utf8_string() && request->password == password.utf8_string())
                body = "<h1>Successfully authenticated</h1>";
            else if (request->has_credentials)
            {
                body = "<h1>Wrong username or password</h1>";
                request->realm = "Private Stuff";
            }
            else
                request->realm = "Private Stuff";
        }
        else if (request->path == "/header")
        {
            title = "some HTTP header details";
            auto row = [](const char* name, const std::string& value) {
                return std::string("<tr><td>") + name + ":</td><td>" + htmlEscape(value) + "</td></tr>";
            };
            body = "<table>" + row("Accept", request->accept) + row("Accept-Encoding", request->accept_encoding) +
                   row("Accept-Language", request->accept_language) + row("User-Agent", request->user_agent) +
                   "</table>";
        }
        else
        {
            title = "Wrong URL";
            request->status = "404 Not Found";
            body = "<h1>Wrong URL</h1>Path is : &gt;" + htmlEscape(request->path) + "&lt;";
        }
    }
    request->page = "<html><head><title>" + title + "</title></head><body bgcolor='" + background + "'>" + body +
                    "</body></html>";
    m_finished.store(true, std::memory_order_release);
}

wxMemoryBuffer WebServerThread::performCodeExchange(const wxString& code, const wxString& codeVerifier,
                                                    const wxString& redirectUri)
{
    const wxString host = providerHost();
    Headers headers;
    headers.addField(FIELD_ACCEPT, kAccept);
    wxString scope = host + "/auth/youtube.upload";
    scope.Replace(":", "%3A");
    scope.Replace("/", "%2F");
    const wxString body = wxString::Format(
        "code=%s&redirect_uri=%s&client_id=%s&code_verifier=%s&client_secret=%s&scope=%s&grant_type=authorization_code",
        code, Url::encodeResourceExt(redirectUri), m_client_id, codeVerifier, m_client_secret, scope);
    wxMemoryBuffer reply(1024);
    if (!vnxPostFormData(host, "/oauth2/v4/token", "application/x-www-form-urlencoded", body, 30000, reply, true,
                         &headers))
        reply.SetDataLen(0);
    return reply;
}

wxMemoryBuffer WebServerThread::userinfoCall(const wxString& accessToken)
{
    Headers headers;
    headers.addField(FIELD_ACCEPT, kAccept);
    headers.addField(FIELD_AUTHORIZATION, wxString::Format("Bearer %s", accessToken));
    wxMemoryBuffer reply(1024);
    if (!vnxPostFormData(providerHost(), "/oauth2/v3/userinfo", wxString(), wxString(), 30000, reply, true,
                         &headers))
        reply.SetDataLen(0);
    return reply;
}

void WebServerThread::entry()
{
    _vnThreadInitialize("WebServerThread");
    if (!osx_bind(static_cast<int>(m_port_to_listen)))
    {
        // Nobody could ever answer this sign-in: end it rather than leave it waiting.
        m_error = wxString::Format("Unable to listen on port %d", static_cast<int>(m_port_to_listen));
        m_listening = -1;
        m_finished.store(true, std::memory_order_release);
        _vnThreadShutdown("WebServerThread");
        return;
    }
    listen(m_sockfd, 5);
    m_listening = 1;
    while (!testDelete())
    {
        Request(nullptr);
        if (m_finished.load(std::memory_order_acquire))
            break;
        if (!sleep(kSliceMs, 1))
            break;
    }
    if (m_sockfd >= 0)
    {
        close(m_sockfd);
        m_sockfd = -1;
    }
    // The browser may still fetch what the page asks for; the task lingers, then ends.
    if (m_finished.load(std::memory_order_acquire))
        sleep(kSliceMs, 100);
    stop();
    _vnThreadShutdown("WebServerThread");
}
