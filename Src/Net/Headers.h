#pragma once

#include <wx/string.h>

#include "Core/Array.h"

class TcpSocket;

// The ordered header fields of one HTTP message or multipart part. A name may occur
// several times; names compare without regard to case, values are kept as given.
// Copies are independent of each other.
class Headers
{
public:
    Headers();
    Headers(const Headers& other);
    Headers& operator=(const Headers& other);

    bool hasField(const wxString& name, int index = 0) const;
    wxString getField(const wxString& name, int index = 0) const;
    int getFieldCount(const wxString& name) const;
    Array<wxString> getFields() const;
    // Characters of the block as written: name + value + 4 per field, plus the blank line.
    int getSize() const;

    void addField(const wxString& name, const wxString& value);
    void setField(const wxString& name, const wxString& value);
    // Fields of that name with empty values are added until the index-th exists.
    void setField(const wxString& name, int index, const wxString& value);
    void removeField(const wxString& name, int index = 0);
    void removeAllFields();

    // Reads lines up to the blank line; each byte waits at most the read time-out, and a
    // wait that runs out ends the line (and a silent server the block).
    void readFrom(TcpSocket* socket);
    // "name: value\r\n" for every field, no blank line.
    wxString write() const;
    // The same as UTF-8 to the socket.
    void writeTo(TcpSocket* socket) const;

    int readTimeoutMs = 5000;

private:
    struct Field
    {
        wxString name;
        wxString value;
    };
    int indexOf(const wxString& name, int index) const;

    Array<Field> m_fields;
};

// The HTTP version texts.
class HttpVersion
{
public:
    HttpVersion() = delete;
    static wxString getVersionString(int major, int minor);
    // "HTTP/1.1"
    static const wxString& getVersionString();
};

// Reads one header or status line from the socket, a byte at a time with a wait of ms
// before each byte; the LF ends it and is dropped, a wait that runs out ends it early.
// Bytes are read as UTF-8, or one character per byte when they are not.
wxString httpReadLine(TcpSocket* socket, unsigned ms);
// Writes every byte, waiting up to ms for room before each write; throws Exception
// "Error writing to socket" when the peer takes nothing for that long.
void httpWriteAll(TcpSocket* socket, const void* data, int size, unsigned ms);

// The standard header-field names.
extern const wxString FIELD_ACCEPT;
extern const wxString FIELD_ACCEPT_CHARSET;
extern const wxString FIELD_ACCEPT_ENCODING;
extern const wxString FIELD_ACCEPT_LANGUAGE;
extern const wxString FIELD_ACCEPT_RANGES;
extern const wxString FIELD_AGE;
extern const wxString FIELD_ALLOW;
extern const wxString FIELD_AUTHORIZATION;
extern const wxString FIELD_CACHE_CONTROL;
extern const wxString FIELD_COOKIE;
extern const wxString FIELD_CONNECTION;
extern const wxString FIELD_CONTENT_ENCODING;
extern const wxString FIELD_CONTENT_DISPOSITION;
extern const wxString FIELD_CONTENT_LANGUAGE;
extern const wxString FIELD_CONTENT_LENGTH;
extern const wxString FIELD_CONTENT_LOCATION;
extern const wxString FIELD_CONTENT_MD5;
extern const wxString FIELD_CONTENT_RANGE;
extern const wxString FIELD_CONTENT_TYPE;
extern const wxString FIELD_CONTENT_TRANSFER_ENCODING;
extern const wxString FIELD_DATE;
extern const wxString FIELD_ETAG;
extern const wxString FIELD_EXPECT;
extern const wxString FIELD_EXPIRES;
extern const wxString FIELD_FROM;
extern const wxString FIELD_HOST;
extern const wxString FIELD_IF_MATCH;
extern const wxString FIELD_IF_MODIFIED_SINCE;
extern const wxString FIELD_IF_NONE_MATCH;
extern const wxString FIELD_IF_RANGE;
extern const wxString FIELD_IF_UNMODIFIED_SINCE;
extern const wxString FIELD_LAST_MODIFIED;
extern const wxString FIELD_LOCATION;
extern const wxString FIELD_MAX_FORWARDS;
extern const wxString FIELD_PRAGMA;
extern const wxString FIELD_PROXY_AUTHENTICATE;
extern const wxString FIELD_PROXY_AUTHORIZATION;
extern const wxString FIELD_RANGE;
extern const wxString FIELD_REFERER;
extern const wxString FIELD_RETRY_AFTER;
extern const wxString FIELD_SERVER;
extern const wxString FIELD_SET_COOKIE;
extern const wxString FIELD_TE;
extern const wxString FIELD_TRAILER;
extern const wxString FIELD_TRANSFER_ENCODING;
extern const wxString FIELD_UPGRADE;
extern const wxString FIELD_USER_AGENT;
extern const wxString FIELD_VARY;
extern const wxString FIELD_VIA;
extern const wxString FIELD_WARNING;
extern const wxString FIELD_WWW_AUTHENTICATE;
