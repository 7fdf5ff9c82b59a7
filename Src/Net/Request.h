#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Buffer.h"
#include "Net/Headers.h"

class TcpSocket;
class Url;

// One HTTP/1.1 request: a method, headers, and either one body (setContent) or a
// multipart body built part by part and streamed the same way, so that an upload of any
// size is never gathered into one buffer. The content length of a multipart body is
// known from the part sizes before the first byte is sent.
//
// Threading: one thread at a time.
class Request
{
public:
    Request();

    void reset();
    void setMethod(const wxString& method) { m_method = method; }
    const wxString& getMethod() const { return m_method; }
    Headers& accessHeaders() { return m_headers; }
    // The header block's size plus the content length: the total for progress.
    int getSize() const;
    int getContentLength() const { return m_contentLength; }
    const wxString& getBoundary() const { return m_boundary; }

    void setContent(const wxString& type, const Buffer& data);

    void beginContent(const wxString& type);
    void addContentHeader(const wxString& name, const wxString& value);
    void addContentData(const Buffer& data);
    void endContent();

    // Request line, headers and the blank line, one byte per character ("_" beyond
    // 7-bit ASCII). With proxy the target is the absolute address.
    Buffer writeHeader(const Url& url, bool proxy);
    bool nextContent();
    Buffer writeContentHeader();
    Buffer getContentData() const;
    Buffer writeContentFooter();

    // The whole request with its single body, as UTF-8; every byte is delivered.
    void write(TcpSocket* socket, const Url& url, bool proxy);

private:
    wxString requestLine(const Url& url, bool proxy, wxString& madeHost) const;

    wxString m_version;
    wxString m_method;
    Headers m_headers;
    Buffer m_content;
    int m_contentLength = 0;
    wxString m_boundary;
    int m_currentPart = -1;
    Array<Headers> m_partHeaders;
    Array<Buffer> m_partData;
};
