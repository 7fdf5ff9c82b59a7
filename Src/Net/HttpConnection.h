#pragma once

#include <wx/string.h>

#include "Core/Buffer.h"
#include "Core/SmartPointer.h"

class Headers;
class Request;
class TcpSocket;

// The program's HTTP and HTTPS client. One object serves one server: connect opens a
// TCP or TLS connection to the server of a base URL, or to the proxy of the settings
// General/ProxyServer and General/ProxyPort, and every request is for the base URL
// followed by a path. An https address through a proxy is tunnelled with CONNECT and
// keeps TLS, with the certificate checked, from this program to the server itself.
//
// get and post send one request each; the streamed POST (postRequestHeader, then
// postRequestBlock until finished, postRequestFooter, postRequestResponse) sends a
// multipart request in pieces of at most 64 KiB straight from the parts' buffers, so the
// caller can show progress and stop between pieces.
//
// Logs under "HttpConnection". Used by one thread at a time; destroyed after its
// exchange, which closes the connection.
class HttpConnection
{
public:
    HttpConnection();
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool connect(const wxString& url);
    Buffer get(const wxString& path, Headers* headers);
    bool post(const wxString& path, const wxString& contentType, const wxString& body, Buffer& reply,
              Headers* headers);
    int write(Buffer& data);

    int postRequestHeader(const wxString& path, Request& request);
    int postRequestBlock(Request& request);
    int postRequestFooter(Request& request);
    Buffer postRequestResponse(Request& request);

    // The status code of the last get's or streamed POST's reply; 0 when none was read.
    int responseCode = 0;
    // The reason of the last failed post.
    wxString errorText;
    // Milliseconds for every wait on the socket; 0xFFFFFFFF: no limit.
    unsigned timeout = 0xFFFFFFFFu;
    // True once the streamed POST has nothing more to send, or a write failed.
    bool finished = false;

    static const char* const userAgent;

private:
    bool openTunnel(const wxString& host, unsigned port);
    bool waitWritable();

    wxString m_baseUrl;
    unsigned m_port = 0;
    bool m_viaProxy = false;
    int m_blockOffset = 0;
    Buffer m_pendingBlock;
    SmartPointer<TcpSocket> m_socket;
};
