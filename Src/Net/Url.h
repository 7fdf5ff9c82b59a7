#pragma once

#include <wx/string.h>

// An HTTP or HTTPS address split into its parts, with the forms a request needs: the
// target sent to a server (getResourceWithQuery), the absolute form sent to a proxy
// (getCompleteUrl) and the address for logs and messages (getUrl, without user
// information or query). The resource is held percent-encoded; the query as given.
//
// Invalid parts throw Exception with a text that names them. A plain value; copy freely.
class Url
{
public:
    explicit Url(const wxString& address);

    void setUrl(wxString address);

    const wxString& getScheme() const { return m_scheme; }
    const wxString& getHostName() const { return m_hostName; }
    unsigned getPort() const { return m_port; }
    const wxString& getResource() const { return m_resource; }
    const wxString& getUser() const { return m_user; }
    const wxString& getPassword() const { return m_password; }
    const wxString& getQuery() const { return m_query; }

    void setScheme(wxString scheme);
    // A ":port" after the host sets the port when it reads as a number.
    void setHostName(wxString host);
    void setPort(unsigned port) { m_port = port; }
    // Takes the path unencoded and stores it encoded.
    void setResource(wxString resource);

    wxString getUrl() const;
    wxString getCompleteUrl() const;
    wxString getResourceWithQuery() const;

    static unsigned getDefaultPort(wxString scheme);
    static bool isValidScheme(wxString scheme);
    static bool isValidHostName(wxString host);
    static bool isValidResource(wxString resource);

    // Percent-escapes the 16 characters that may not stand in a path (space, quotes,
    // brackets, "%", "~" ...); slashes and colons stay.
    static wxString encodeResource(const wxString& text);
    // The same and also ":" and "/", for values placed inside a path or a query.
    static wxString encodeResourceExt(const wxString& text);
    // %XX escapes back to the characters of those codes (no UTF-8 decoding).
    static wxString decodeResource(const wxString& text);

private:
    wxString m_scheme = "http";
    wxString m_hostName;
    unsigned m_port = 80;
    wxString m_resource;
    wxString m_user;
    wxString m_password;
    wxString m_query;
};
