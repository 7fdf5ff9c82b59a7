#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Buffer.h"
#include "Net/Headers.h"

class TcpSocket;

// One HTTP/1.1 reply read from a socket: the status line, the headers and a body sized by
// Content-Length, sent in chunks, or running to the end of the connection. A body can go
// to a sink instead of memory, so that a download of any size holds one block at a time.
//
// Every wait is bounded by the read time-out: a body that stalls or ends before its
// announced size throws Exception rather than waiting for ever or passing as complete.
// Each object serves one read.
class Response
{
public:
    enum response_code_e
    {
        CONTINUE = 100,
        SWITCHING_PROTOCOLS = 101,
        ANY_1XX = 199,
        OK = 200,
        CREATED = 201,
        ACCEPTED = 202,
        NON_AUTHORITATIVE_INFORMATION = 203,
        NO_CONTENT = 204,
        RESET_CONTENT = 205,
        PARTIAL_CONTENT = 206,
        ANY_2XX = 299,
        MULTIPLE_CHOICES = 300,
        MOVED_PERMANENTLY = 301,
        FOUND = 302,
        SEE_OTHER = 303,
        NOT_MODIFIED = 304,
        USE_PROXY = 305,
        TEMPORARY_REDIRECT = 307,
        ANY_3XX = 399,
        BAD_REQUEST = 400,
        UNAUTHORIZED = 401,
        PAYMENT_REQUIRED = 402,
        FORBIDDEN = 403,
        NOT_FOUND = 404,
        METHOD_NOT_ALLOWED = 405,
        NOT_ACCEPTABLE = 406,
        PROXY_AUTHENTICATION_REQUIRED = 407,
        REQUEST_TIMEOUT = 408,
        CONFLICT = 409,
        GONE = 410,
        LENGTH_REQUIRED = 411,
        PRECONDITION_FAILED = 412,
        REQUEST_ENTITY_TOO_LARGE = 413,
        REQUEST_URI_TOO_LARGE = 414,
        UNSUPPORTED_MEDIA_TYPE = 415,
        REQUESTED_RANGE_NOT_SATISFIABLE = 416,
        EXPECTATION_FAILED = 417,
        ANY_4XX = 499,
        INTERNAL_SERVER_ERROR = 500,
        NOT_IMPLEMENTED = 501,
        BAD_GATEWAY = 502,
        SERVICE_UNAVAILABLE = 503,
        GATEWAY_TIMEOUT = 504,
        HTTP_VERSION_NOT_SUPPORTED = 505,
        ANY_5XX = 599,
    };

    // Receives the body block by block in place of the content buffer.
    using ContentSink = std::function<void(const unsigned char* data, int size)>;

    Response();

    void reset();
    void read(TcpSocket* socket);
    // The status line and the header block only; the body is left on the socket.
    void readHead(TcpSocket* socket);

    int getResponseCode() const { return m_responseCode; }
    const wxString& getResponseMessage() const { return m_responseMessage; }
    const wxString& getVersion() const { return m_version; }
    Buffer getContent() const { return m_content; }
    Headers& accessHeaders() { return m_headers; }
    bool responseCodeMatches(response_code_e code) const;
    static wxString getResponseMessage(int code);

    void setContentSink(ContentSink sink) { m_sink = std::move(sink); }

    int readTimeoutMs = 5000;

private:
    void readSized(TcpSocket* socket, long long count);
    void readToEnd(TcpSocket* socket);
    void deliver(const unsigned char* data, int size);

    wxString m_version;
    int m_responseCode = 0;
    wxString m_responseMessage;
    Headers m_headers;
    Buffer m_content;
    ContentSink m_sink;
    // The body gathered before it becomes m_content: growing a Buffer reallocates at
    // every append.
    std::string m_body;
    long long m_delivered = 0;
};
