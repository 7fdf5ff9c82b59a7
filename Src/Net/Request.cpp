/*
 * Builds an HTTP request and either sends it whole or hands it out in pieces. write() sends the
 * request line, the fields and the content given to setContent(). Multipart content is instead
 * collected between beginContent() and endContent(), then fetched by looping over nextContent(),
 * writeContentHeader() and getContentData(), with writeContentFooter() last. m_currentPart serves
 * both phases: it is the part being filled first and the part being read afterwards.
 */
#include "Net/Request.h"

#include <ctime>
#include <thread>

#include "Net/Socket.h"
#include "Net/Url.h"

namespace
{
constexpr unsigned kWriteWaitMs = 30000;

// Reserves one byte per character, so the text is expected to be ASCII.
Buffer asciiBuffer(const wxString& text)
{
    Buffer out(static_cast<int>(text.length()));
    out.writeString(text, 0);
    return out;
}

void writeUtf8(TcpSocket* socket, const wxString& text)
{
    const std::string utf8 = text.utf8_string();
    httpWriteAll(socket, utf8.data(), static_cast<int>(utf8.size()), kWriteWaitMs);
}
}

Request::Request()
{
    reset();
}

void Request::reset()
{
    m_version = HttpVersion::getVersionString();
    m_method = "GET";
    m_content = Buffer();
    m_headers.removeAllFields();
}

// Leaves out the request line and a Host line made by requestLine().
int Request::getSize() const
{
    return m_headers.getSize() + m_contentLength;
}

void Request::setContent(const wxString& type, const Buffer& data)
{
    m_content = data;
    if (data.getSize() <= 0)
    {
        m_headers.removeField(FIELD_CONTENT_LENGTH, 0);
        m_headers.removeField(FIELD_CONTENT_TYPE, 0);
        return;
    }
    m_contentLength = data.getSize();
    m_headers.setField(FIELD_CONTENT_LENGTH, wxString::Format("%d", data.getSize()));
    m_headers.setField(FIELD_CONTENT_TYPE, type);
}

void Request::beginContent(const wxString& type)
{
    m_currentPart = 0;
    const time_t now = std::time(nullptr);
    // The boundary is the time in hexadecimal: 1700000000 gives "6553f100".
    m_boundary = (now <= 0 || now > 0x7FFFFFFF) ? wxString("ffffffff")
                                                : wxString::Format("%x", static_cast<unsigned>(now));
    m_headers.setField(FIELD_CONTENT_TYPE, type + "; boundary=" + m_boundary);
}

void Request::addContentHeader(const wxString& name, const wxString& value)
{
    while (m_partHeaders.getCount() <= m_currentPart)
        m_partHeaders.add(Headers());
    m_partHeaders[m_currentPart].addField(name, value);
}

// Closes the current part, so its headers must be added before its data. A part without headers
// still gets an empty entry, which keeps both lists in step for endContent().
void Request::addContentData(const Buffer& data)
{
    while (m_partHeaders.getCount() <= m_currentPart)
        m_partHeaders.add(Headers());
    while (m_partData.getCount() <= m_currentPart)
        m_partData.add(Buffer());
    m_partData[m_currentPart] = data;
    ++m_currentPart;
}

void Request::endContent()
{
    // Puts the cursor before the first part, as nextContent() steps forward before it tests.
    m_currentPart = -1;
    const int b = static_cast<int>(m_boundary.length());
    int length = 0;
    // Six bytes per part are the CRLF before the delimiter, its two dashes and the CRLF after it.
    // The blank line after the part's headers is not among them, so the size of the headers has to
    // cover it.
    for (int i = 0; i < m_partData.getCount(); ++i)
        length += b + m_partHeaders[i].getSize() + m_partData[i].getSize() + 6;
    // The footer takes b + 8 bytes, less the 2 of the leading CRLF that the first part does not
    // have.
    length += b + 6;
    m_contentLength = length;
    m_headers.setField(FIELD_CONTENT_LENGTH, wxString::Format("%d", length));
}

// Fills madeHost only when no Host field was set, so the callers do not send two. A port other
// than 80 is appended, as in "host:8080".
wxString Request::requestLine(const Url& url, bool proxy, wxString& madeHost) const
{
    madeHost.clear();
    if (!m_headers.hasField(FIELD_HOST))
    {
        madeHost = url.getHostName();
        if (url.getPort() != 80)
            madeHost += wxString::Format(":%u", url.getPort());
    }
    const wxString target = proxy ? url.getCompleteUrl() : url.getResourceWithQuery();
    return m_method + " " + target + " " + m_version + "\r\n";
}

Buffer Request::writeHeader(const Url& url, bool proxy)
{
    wxString host;
    wxString text = requestLine(url, proxy, host);
    if (!host.empty())
        text += FIELD_HOST + ": " + host + "\r\n";
    text += m_headers.write() + "\r\n";
    return asciiBuffer(text);
}

bool Request::nextContent()
{
    ++m_currentPart;
    if (m_currentPart >= m_partData.getCount())
    {
        // Rewinds, so the parts can be walked again from the first.
        m_currentPart = -1;
        return false;
    }
    return true;
}

Buffer Request::writeContentHeader()
{
    wxString text;
    // This CRLF ends the data of the previous part; the first part has none before it.
    if (m_currentPart > 0)
        text += "\r\n";
    text += "--" + m_boundary + "\r\n" + m_partHeaders[m_currentPart].write() + "\r\n";
    return asciiBuffer(text);
}

Buffer Request::getContentData() const
{
    if (m_currentPart < 0 || m_currentPart >= m_partData.getCount())
        return Buffer();
    return m_partData[m_currentPart];
}

Buffer Request::writeContentFooter()
{
    return asciiBuffer("\r\n--" + m_boundary + "--\r\n");
}

void Request::write(TcpSocket* socket, const Url& url, bool proxy)
{
    wxString host;
    writeUtf8(socket, requestLine(url, proxy, host));
    if (!host.empty())
        writeUtf8(socket, FIELD_HOST + ": " + host + "\r\n");
    m_headers.writeTo(socket);
    writeUtf8(socket, "\r\n");
    int offset = 0;
    int left = m_content.getSize();
    while (left > 0)
    {
        // The wait applies to each piece, not to the whole content, since one write() may take
        // only part of what is left.
        if (!socket->canWrite(nullptr, kWriteWaitMs))
            throw Exception("Error writing to socket");
        const int n = socket->write(m_content.getData(offset), left);
        offset += n;
        left -= n;
        std::this_thread::yield();
    }
}
