/*
 * Reads one HTTP reply from a TcpSocket and keeps its status, headers and body. The head comes
 * first, because its fields decide how the body is measured: by length, by chunks, or up to the
 * end of the connection. Each route hands its blocks to one delivery step, which counts them and
 * feeds the sink or gathers them in m_body, from which m_content is filled at the end. The count
 * is cleared only by reset, so a second read on the same object needs a reset first.
 */
#include "Net/Response.h"

#include <algorithm>

#include "Core/Exception.h"
#include "Core/StringFunctions.h"
#include "Net/Socket.h"
#include "Net/SslSocket.h"

namespace
{
wxString trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

constexpr int kBlock = 65536;
}

Response::Response()
{
    reset();
}

// The sink stays installed, while a time-out changed by the caller goes back to 5000 ms and has to
// be set again afterwards.
void Response::reset()
{
    readTimeoutMs = 5000;
    m_version = "HTTP/1.1";
    m_responseCode = 0;
    m_responseMessage = "";
    m_content = Buffer();
    m_body.clear();
    m_delivered = 0;
    m_headers.removeAllFields();
}

// The count goes up on both routes, so it gives the body size with a sink too. In memory the total
// may not pass 2147483647 bytes, because read casts it to int for the Buffer.
void Response::deliver(const unsigned char* data, int size)
{
    m_delivered += size;
    if (m_sink)
        m_sink(data, size);
    else if (m_body.size() + static_cast<size_t>(size) > 0x7FFFFFFFu)
        throw Exception("The response is too large to hold in memory");
    else
        m_body.append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
}

// A silent spell of readTimeoutMs ends this body just as a closed connection does; neither is an
// error.
void Response::readToEnd(TcpSocket* socket)
{
    unsigned char block[32767];
    try
    {
        while (socketCanRead(socket, static_cast<unsigned>(readTimeoutMs)))
        {
            const int n = socket->read(block, sizeof block);
            // Zero bytes with the socket still open can mean an incomplete TLS record, so the loop
            // waits again.
            if (n > 0)
                deliver(block, n);
            else if (socket->getSocket() == -1)
                break;
        }
    }
    catch (const SocketCloseException&)
    {
        // The end of the connection is the end of this body, not a failure.
    }
}

void Response::readSized(TcpSocket* socket, long long count)
{
    unsigned char block[kBlock];
    while (count > 0)
    {
        // A close seen by read leaves the descriptor at -1, so the next wait fails at once and the
        // descriptor tells a lost connection from a time-out.
        if (!socketCanRead(socket, static_cast<unsigned>(readTimeoutMs)))
            throw Exception(socket->getSocket() == -1 ? "The connection ended before the whole response arrived"
                                                      : "Timeout reading the response from the server");
        // The cap keeps the last read from reaching past the body: of 70000 bytes the first read
        // asks for 65536 and, if it gets them all, the next for 4464.
        const int n = socket->read(block, static_cast<int>(std::min<long long>(count, kBlock)));
        if (n > 0)
        {
            deliver(block, n);
            count -= n;
        }
    }
}

void Response::readHead(TcpSocket* socket)
{
    const wxString line = trimmed(httpReadLine(socket, static_cast<unsigned>(readTimeoutMs)));
    if (!line.StartsWith("HTTP"))
    {
        readToEnd(socket);
        m_content.set(static_cast<int>(m_body.size()), m_body.data());
        m_body.clear();
    }
    // HTTP/1.1 404 Not Found is cut at index 8 into version and rest, then the rest at index 3
    // into the code 404 and the message Not Found. A line without a code gives 0 and an empty
    // message.
    const int space = line.Find(' ');
    m_version = space == wxNOT_FOUND ? line : line.Left(static_cast<size_t>(space));
    const wxString rest = space == wxNOT_FOUND ? wxString() : trimmed(line.Mid(static_cast<size_t>(space) + 1));
    const int codeEnd = rest.Find(' ');
    const wxString code = trimmed(codeEnd == wxNOT_FOUND ? rest : rest.Left(static_cast<size_t>(codeEnd)));
    if (!code.empty() && !vnIsSignedInteger(code))
        throw Exception("Invalid response code given by server '" + code + "'");
    long value = 0;
    code.ToLong(&value);
    m_responseCode = static_cast<int>(value);
    m_responseMessage = codeEnd == wxNOT_FOUND ? wxString() : trimmed(rest.Mid(static_cast<size_t>(codeEnd) + 1));
    m_headers.readTimeoutMs = readTimeoutMs;
    m_headers.readFrom(socket);
}

void Response::read(TcpSocket* socket)
{
    readHead(socket);
    if (m_content.getSize() > 0)
        return;

    // A length field wins over the other two routes. When its text is empty, count stays 0 and no
    // body is read.
    if (m_headers.hasField(FIELD_CONTENT_LENGTH))
    {
        const wxString text = m_headers.getField(FIELD_CONTENT_LENGTH);
        if (!text.empty() && !vnIsSignedInteger(text))
            throw Exception("Invalid content-length given by server '" + text + "'");
        long long count = 0;
        text.ToLongLong(&count);
        if (count < 0)
            throw Exception("Invalid content-length given by server '" + text + "'");
        if (!m_sink)
            m_body.reserve(static_cast<size_t>(count));
        readSized(socket, count);
    }
    else if (m_headers.getField(FIELD_TRANSFER_ENCODING).IsSameAs("chunked", false))
    {
        for (;;)
        {
            wxString size = trimmed(httpReadLine(socket, static_cast<unsigned>(readTimeoutMs)));
            const int semi = size.Find(';');
            if (semi != wxNOT_FOUND)
                size = trimmed(size.Left(static_cast<size_t>(semi)));
            unsigned long long n = 0;
            if (size.empty() || !size.ToULongLong(&n, 16))
                throw Exception("Invalid chunk size given by server '" + size + "'");
            if (n == 0)
                break;
            readSized(socket, static_cast<long long>(n));
            char crlf[2];
            int got = 0;
            // The two bytes may arrive in separate reads, so got moves the target on. Left unread,
            // they would be taken for an empty size line and refused.
            while (got < 2)
            {
                if (!socketCanRead(socket, static_cast<unsigned>(readTimeoutMs)))
                    throw Exception("Timeout reading the response from the server");
                const int r = socket->read(crlf + got, 2 - got);
                if (r <= 0 && socket->getSocket() == -1)
                    throw Exception("The connection ended before the whole response arrived");
                got += std::max(r, 0);
            }
        }
        // The body was delivered without its chunk framing, so the headers are made to fit: chunks
        // of 5 and 3 bytes leave a Content-Length of 8.
        m_headers.removeField(FIELD_TRANSFER_ENCODING, 0);
        m_headers.setField(FIELD_CONTENT_LENGTH, wxString::Format("%lld", m_delivered));
    }
    else if ((!m_headers.hasField(FIELD_CONNECTION) || m_headers.getField(FIELD_CONNECTION).IsSameAs("close", false)) &&
             m_headers.hasField(FIELD_CONTENT_TYPE))
    {
        readToEnd(socket);
        if (m_delivered > 0)
            m_headers.setField(FIELD_CONTENT_LENGTH, wxString::Format("%lld", m_delivered));
    }
    if (!m_body.empty())
    {
        // The swap gives the memory back, which clear would leave reserved.
        m_content.set(static_cast<int>(m_body.size()), m_body.data());
        std::string().swap(m_body);
    }
}

// Each ANY_ value stands for its whole range, so 204 matches both NO_CONTENT and ANY_2XX, and
// ANY_2XX cannot ask for exactly 299.
bool Response::responseCodeMatches(response_code_e code) const
{
    switch (code)
    {
    case ANY_1XX:
        return m_responseCode >= 100 && m_responseCode <= 199;
    case ANY_2XX:
        return m_responseCode >= 200 && m_responseCode <= 299;
    case ANY_3XX:
        return m_responseCode >= 300 && m_responseCode <= 399;
    case ANY_4XX:
        return m_responseCode >= 400 && m_responseCode <= 499;
    case ANY_5XX:
        return m_responseCode >= 500 && m_responseCode <= 599;
    default:
        return m_responseCode == static_cast<int>(code);
    }
}

// Fixed texts, independent of the message the server sent; an unlisted code such as 306 gives an
// empty string.
wxString Response::getResponseMessage(int code)
{
    switch (code)
    {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 199: return "Response Code in the 1xx Range";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 299: return "Response Code in the 2xx Range";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 399: return "Response Code in the 3xx Range";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Request Entity too Large";
    case 414: return "Request-URI too Large";
    case 415: return "Unsupported Media Type";
    case 416: return "Requested Range not Satisfiable";
    case 417: return "Expectation Failed";
    case 499: return "Response Code in the 4xx Range";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version not Supported";
    case 599: return "Response Code in the 5xx Range";
    default: return "";
    }
}
