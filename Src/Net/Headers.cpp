#include "Net/Headers.h"

#include <string>
#include <wx/wxcrt.h>

#include "Core/Exception.h"
#include "Net/SslSocket.h"

const wxString FIELD_ACCEPT = "Accept";
const wxString FIELD_ACCEPT_CHARSET = "Accept-Charset";
const wxString FIELD_ACCEPT_ENCODING = "Accept-Encoding";
const wxString FIELD_ACCEPT_LANGUAGE = "Accept-Language";
const wxString FIELD_ACCEPT_RANGES = "Accept-Ranges";
const wxString FIELD_AGE = "Age";
const wxString FIELD_ALLOW = "Allow";
const wxString FIELD_AUTHORIZATION = "Authorization";
const wxString FIELD_CACHE_CONTROL = "Cache-Control";
const wxString FIELD_COOKIE = "Cookie";
const wxString FIELD_CONNECTION = "Connection";
const wxString FIELD_CONTENT_ENCODING = "Content-Encoding";
const wxString FIELD_CONTENT_DISPOSITION = "Content-Disposition";
const wxString FIELD_CONTENT_LANGUAGE = "Content-Language";
const wxString FIELD_CONTENT_LENGTH = "Content-Length";
const wxString FIELD_CONTENT_LOCATION = "Content-Location";
const wxString FIELD_CONTENT_MD5 = "Content-MD5";
const wxString FIELD_CONTENT_RANGE = "Content-Range";
const wxString FIELD_CONTENT_TYPE = "Content-Type";
const wxString FIELD_CONTENT_TRANSFER_ENCODING = "Content-Transfer-Encoding";
const wxString FIELD_DATE = "Date";
const wxString FIELD_ETAG = "ETag";
const wxString FIELD_EXPECT = "Expect";
const wxString FIELD_EXPIRES = "Expires";
const wxString FIELD_FROM = "From";
const wxString FIELD_HOST = "Host";
const wxString FIELD_IF_MATCH = "If-Match";
const wxString FIELD_IF_MODIFIED_SINCE = "If-Modified-Since";
const wxString FIELD_IF_NONE_MATCH = "If-None-Match";
const wxString FIELD_IF_RANGE = "If-Range";
const wxString FIELD_IF_UNMODIFIED_SINCE = "If-Unmodified-Since";
const wxString FIELD_LAST_MODIFIED = "Last-Modified";
const wxString FIELD_LOCATION = "Location";
const wxString FIELD_MAX_FORWARDS = "Max-Forwards";
const wxString FIELD_PRAGMA = "Pragma";
const wxString FIELD_PROXY_AUTHENTICATE = "Proxy-Authenticate";
const wxString FIELD_PROXY_AUTHORIZATION = "Proxy-Authorization";
const wxString FIELD_RANGE = "Range";
const wxString FIELD_REFERER = "Referer";
const wxString FIELD_RETRY_AFTER = "Retry-After";
const wxString FIELD_SERVER = "Server";
const wxString FIELD_SET_COOKIE = "Set-Cookie";
const wxString FIELD_TE = "TE";
const wxString FIELD_TRAILER = "Trailer";
const wxString FIELD_TRANSFER_ENCODING = "Transfer-Encoding";
const wxString FIELD_UPGRADE = "Upgrade";
const wxString FIELD_USER_AGENT = "User-Agent";
const wxString FIELD_VARY = "Vary";
const wxString FIELD_VIA = "Via";
const wxString FIELD_WARNING = "Warning";
const wxString FIELD_WWW_AUTHENTICATE = "WWW-Authenticate";

namespace
{
bool sameName(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && a.IsSameAs(b, false);
}

wxString decodeBytes(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString::From8BitData(bytes.data(), bytes.size());
    return text;
}
}

wxString httpReadLine(TcpSocket* socket, unsigned ms)
{
    std::string bytes;
    for (;;)
    {
        if (!socketCanRead(socket, ms))
            break;
        char c;
        const int n = socket->read(&c, 1);
        if (n <= 0)
        {
            // The TLS layer may need another record before it has a byte; a closed
            // descriptor fails the next wait.
            if (socket->getSocket() == -1)
                break;
            continue;
        }
        if (c == '\n')
            break;
        bytes.push_back(c);
    }
    return decodeBytes(bytes);
}

void httpWriteAll(TcpSocket* socket, const void* data, int size, unsigned ms)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        if (!socket->canWrite(nullptr, ms))
            throw Exception("Error writing to socket");
        const int n = socket->write(p, size);
        p += n;
        size -= n;
    }
}

Headers::Headers() = default;

Headers::Headers(const Headers& other)
{
    *this = other;
}

Headers& Headers::operator=(const Headers& other)
{
    if (this == &other)
        return *this;
    Array<Field> copy;
    for (int i = 0; i < other.m_fields.getCount(); ++i)
        copy.add(other.m_fields[i]);
    m_fields = copy;
    readTimeoutMs = other.readTimeoutMs;
    return *this;
}

int Headers::indexOf(const wxString& name, int index) const
{
    int seen = 0;
    for (int i = 0; i < m_fields.getCount(); ++i)
        if (sameName(m_fields[i].name, name) && seen++ == index)
            return i;
    return -1;
}

bool Headers::hasField(const wxString& name, int index) const
{
    return indexOf(name, index) >= 0;
}

wxString Headers::getField(const wxString& name, int index) const
{
    const int i = indexOf(name, index);
    return i < 0 ? wxString() : m_fields[i].value;
}

int Headers::getFieldCount(const wxString& name) const
{
    int count = 0;
    for (int i = 0; i < m_fields.getCount(); ++i)
        if (sameName(m_fields[i].name, name))
            ++count;
    return count;
}

Array<wxString> Headers::getFields() const
{
    Array<wxString> names;
    for (int i = 0; i < m_fields.getCount(); ++i)
        names.add(m_fields[i].name);
    return names;
}

int Headers::getSize() const
{
    int size = 2;
    for (int i = 0; i < m_fields.getCount(); ++i)
        size += static_cast<int>(m_fields[i].name.length() + m_fields[i].value.length()) + 4;
    return size;
}

void Headers::addField(const wxString& name, const wxString& value)
{
    m_fields.add(Field{name, value});
}

void Headers::setField(const wxString& name, const wxString& value)
{
    setField(name, 0, value);
}

void Headers::setField(const wxString& name, int index, const wxString& value)
{
    while (getFieldCount(name) <= index)
        addField(name, wxString());
    m_fields[indexOf(name, index)].value = value;
}

void Headers::removeField(const wxString& name, int index)
{
    const int i = indexOf(name, index);
    if (i >= 0)
        m_fields.removeAt(i);
}

void Headers::removeAllFields()
{
    m_fields = Array<Field>();
}

void Headers::readFrom(TcpSocket* socket)
{
    for (;;)
    {
        wxString line = httpReadLine(socket, static_cast<unsigned>(readTimeoutMs));
        line.Trim(true);
        if (line.empty())
            return;
        if (wxIsspace(line[0]))
        {
            // A continuation before any field has nothing to continue: it is dropped.
            if (m_fields.getCount() > 0)
                m_fields[m_fields.getCount() - 1].value += " " + line.Trim(false);
            continue;
        }
        const int colon = line.Find(':');
        wxString name = colon == wxNOT_FOUND ? line : line.Left(static_cast<size_t>(colon));
        wxString value = colon == wxNOT_FOUND ? wxString() : line.Mid(static_cast<size_t>(colon) + 1);
        addField(name.Trim(true).Trim(false), value.Trim(true).Trim(false));
    }
}

wxString Headers::write() const
{
    wxString text;
    for (int i = 0; i < m_fields.getCount(); ++i)
        text += m_fields[i].name + ": " + m_fields[i].value + "\r\n";
    return text;
}

void Headers::writeTo(TcpSocket* socket) const
{
    for (int i = 0; i < m_fields.getCount(); ++i)
    {
        const std::string utf8 = (m_fields[i].name + ": " + m_fields[i].value + "\r\n").utf8_string();
        httpWriteAll(socket, utf8.data(), static_cast<int>(utf8.size()), 30000);
    }
}

wxString HttpVersion::getVersionString(int major, int minor)
{
    return wxString::Format("HTTP/%d.%d", major, minor);
}

const wxString& HttpVersion::getVersionString()
{
    static const wxString version = getVersionString(1, 1);
    return version;
}
