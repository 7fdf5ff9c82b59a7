#pragma once
// The loopback server that completes an OAuth 2.0 sign-in in the user's browser
// (authorisation code with PKCE, method S256): it listens on one port of 127.0.0.1 for
// the identity provider's redirect, checks its state, exchanges the code for an access
// token at the token endpoint and shows the browser a short page.
//
// The sign-in state is shared by the class (one sign-in at a time); a new server resets
// it. The token endpoint's base URL is the setting OAuth/TokenServer.

#include <atomic>

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/ThreadPool.h"

class WebServerThread : public ThreadInterface
{
public:
    WebServerThread(const wxString& redirectBase, int port, const wxString& clientId, const wxString& clientSecret);
    ~WebServerThread() override;
    void entry() override;

    // The shared sign-in state.
    static std::atomic<bool> m_finished;
    // 0 until the server listens, 1 once it does, -1 when its port could not be bound
    // (the sign-in then ends at once, with m_error set).
    static std::atomic<int> m_listening;
    static wxString m_access_token;
    static wxString m_error;
    static wxString m_state;
    static wxString m_code_challenge;
    static wxString m_code_verifier;
    // Guards the texts above between the server's thread and their readers.
    static wxMutex sm_lock;

    static wxString accessToken();
    static wxString errorText();
    static wxString state();
    static wxString codeChallenge();

    // base64url without padding of 32 random lower-case letters (43 characters).
    static wxString makeRandomText();
    // base64url without padding of the SHA-256 digest of the text (43 characters).
    static wxString makeChallenge(const wxString& verifier);
    // The redirect URI: the base, the port and "/".
    wxString redirectUri() const;

private:
    void answer(int fd);
    wxString exchangeCode(const wxString& code);

    wxString m_redirectBase;
    int m_port;
    wxString m_clientId;
    wxString m_clientSecret;
};
