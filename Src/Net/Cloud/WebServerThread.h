#pragma once
// The loopback web server that completes the video service's OAuth 2.0 sign-in in the
// user's browser (authorisation code with PKCE, challenge method S256). The task binds
// one port of 127.0.0.1, serves the provider's redirect once, checks its state, exchanges
// the code for tokens at the provider's token endpoint, calls the userinfo endpoint and
// shows the browser a short page.
//
// The sign-in state is class-wide (one sign-in at a time); constructing a task resets it.
// The creator reads m_state and m_code_challenge right after construction, starts the
// task on the thread pool, and polls m_finished; once it is true m_access_token and
// m_error hold the results. The provider's API host is the setting OAuth/TokenServer.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <wx/buffer.h>
#include <wx/string.h>

#include "Core/Buffer.h"
#include "Core/ThreadPool.h"

class WebServerThread : public ThreadInterface
{
public:
    // One request as the server read it. Texts are 8-bit, as received.
    struct http_request
    {
        std::string method;                       // "GET", "POST" or empty
        std::string path;                         // target path
        std::map<std::string, std::string> query; // decoded query of the target
        std::string accept;
        std::string accept_language;
        std::string accept_encoding;
        std::string user_agent;
        std::string status;                       // written after "HTTP/1.1 "
        std::string realm;                        // non-empty: a Basic challenge
        std::string page;                         // the HTML body
        bool has_credentials = false;
        std::string user_name;
        std::string password;
        std::string code;          // raw query values (escapes kept), GET only
        std::string state;
        std::string session_state;
        std::string error;
    };

    WebServerThread(const wxString& redirectBase, unsigned int port, const wxString& clientId,
                    const wxString& clientSecret);
    ~WebServerThread() override;
    void entry() override;

    // Makes the listening socket (close-on-exec) on 127.0.0.1 and the port.
    static bool osx_bind(int port);
    // Waits for one connection (in slices that look at the stop flag) and reads its
    // request once, at most 1023 bytes; the non-empty lines, empty on failure or stop.
    std::vector<std::string> osx_ReceiveLines(int& fd);
    static void osx_write(int fd, const std::string& text);
    // Serves one connection: true when it brought no request line, false once a request
    // was answered (the listening socket is then closed).
    bool Request(void* unused);
    // The page handler: fills the page and may set status and realm; sets m_finished.
    void get(http_request* request);

    // Parses the request's text lines into a record (the request line first).
    static void parseRequest(const std::vector<std::string>& lines, http_request& request);
    // The whole response as written to the browser.
    static std::string formatResponse(const http_request& request);

    static wxMemoryBuffer performCodeExchange(const wxString& code, const wxString& codeVerifier,
                                              const wxString& redirectUri);
    static wxMemoryBuffer userinfoCall(const wxString& accessToken);
    static wxString randomDataBase64url(int count);
    static bool vnxSha256(const wxString& text, Buffer& digest);
    static wxString base64urlencodeNoPadding(const Buffer& bytes);
    static wxString base64urlencodeNoPadding(const wxString& text);
    // HTML text with "&", "<", ">" and quotes written as entities.
    static std::string htmlEscape(const std::string& text);

    // The class-wide sign-in state.
    static std::atomic<bool> m_finished;
    // 0 until the task listens, 1 once it does, -1 when its port could not be bound (the
    // task then ends at once with m_error set and m_finished true).
    static std::atomic<int> m_listening;
    static unsigned int m_port_to_listen;
    static int m_sockfd;
    static wxString m_redirectUrl;
    static wxString m_client_id;
    static wxString m_client_secret;
    static std::string m_state;
    static wxString m_code_verifier;
    static wxString m_code_challenge;
    static wxString m_access_token;
    static wxString m_id_token;
    static wxString m_error;

    // Read by the creator after m_finished.
    static wxString accessToken() { return m_access_token; }
    static wxString errorText() { return m_error; }
    static wxString state() { return wxString::FromUTF8(m_state); }
    static wxString codeChallenge() { return m_code_challenge; }
};
