#include "Net/Mail.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <wx/wxcrt.h>

#include <wx/strconv.h>

#include "Core/Digests.h"
#include "Core/Exception.h"
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"

const wxString EMAIL_HEADER_FROM = "From";
const wxString EMAIL_HEADER_SENDER = "Sender";
const wxString EMAIL_HEADER_REPLY_TO = "Reply-To";
const wxString EMAIL_HEADER_TO = "To";
const wxString EMAIL_HEADER_CC = "Cc";
const wxString EMAIL_HEADER_BCC = "Bcc";
const wxString EMAIL_HEADER_MESSAGE_ID = "Message-ID";
const wxString EMAIL_HEADER_IN_REPLY_TO = "In-Reply-To";
const wxString EMAIL_HEADER_REFERENCES = "References";
const wxString EMAIL_HEADER_DATE = "Date";
const wxString EMAIL_HEADER_RECEIVED = "Received";
const wxString EMAIL_HEADER_RETURN_PATH = "Return-Path";
const wxString EMAIL_HEADER_SUBJECT = "Subject";
const wxString EMAIL_HEADER_COMMENTS = "Comments";
const wxString EMAIL_HEADER_KEYWORDS = "Keywords";
const wxString EMAIL_HEADER_ENCRYPTED = "Encrypted";
const wxString EMAIL_HEADER_MIME_VERSION = "Mime-Version";
const wxString EMAIL_HEADER_CONTENT_TYPE = "Content-Type";
const wxString EMAIL_HEADER_CONTENT_TRANSFER_ENC = "Content-Transfer-Encoding";
const wxString EMAIL_HEADER_CONTENT_ID = "Content-Id";
const wxString EMAIL_HEADER_CONTENT_DESCRIPTION = "Content-Description";
const wxString EMAIL_HEADER_CONTENT_DISPOSITION = "Content-Disposition";
const wxString EMAIL_HEADER_CONTENT_MD5 = "Content-MD5";
const wxString EMAIL_HEADER_CONTENT_LANGUAGE = "Content-Language";

namespace
{
bool sameName(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && a.IsSameAs(b, false);
}

wxString stripped(wxString text)
{
    return text.Trim(true).Trim(false);
}

// Address and free-text fields may hold ";" that is not a parameter separator.
bool takesParameters(const wxString& name)
{
    static const char* const plain[] = {"Received", "Subject", "Date", "From", "To", "Cc", "Bcc"};
    for (const char* p : plain)
        if (sameName(name, p))
            return false;
    return true;
}

// Bodies are handled as UTF-8 bytes. The encoding below is what wxString::utf8_str
// produces for every text it can encode (lone surrogates included), so a section's bytes
// are exactly the "UTF-8 bytes of the text" that undecoded bodies come out as, and the
// decoder is its exact inverse.
constexpr wxUint32 kMaxEncodable = 0x10FFFF;

size_t utf8Length(wxUint32 c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

unsigned char* putUtf8(unsigned char* o, wxUint32 c)
{
    if (c < 0x80)
        *o++ = static_cast<unsigned char>(c);
    else if (c < 0x800)
    {
        *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
        *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    else
    {
        *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
        *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return o;
}

// False (and nothing made) when the text holds a character UTF-8 cannot carry, or is too
// large for one Buffer.
bool encodeUtf8(const wxString& text, Buffer& out)
{
    const wxChar* chars = text.wx_str();
    const size_t count = text.length();
    // Both passes are written without early exits so that they run on vectors: a mail is
    // read twice at memory speed rather than once a character at a time.
    size_t size = 0;
    bool beyond = false;
    for (size_t i = 0; i < count; ++i)
    {
        const wxUint32 c = static_cast<wxUint32>(chars[i]);
        size += 1 + (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
        beyond |= c > kMaxEncodable;
    }
    if (beyond || size > static_cast<size_t>(INT32_MAX))
        return false;
    out = Buffer();
    if (size == 0)
        return true;
    out = Buffer(static_cast<int>(size));
    unsigned char* o = out.getData();
    if (size == count)
    {
        for (size_t i = 0; i < count; ++i)
            o[i] = static_cast<unsigned char>(chars[i]);
        return true;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const wxUint32 c = static_cast<wxUint32>(chars[i]);
        if (c < 0x80)
            *o++ = static_cast<unsigned char>(c);
        else
            o = putUtf8(o, c);
    }
    return true;
}

// The code point at p of bytes made by encodeUtf8 (or checked by isStrictUtf8); its
// length goes to width.
wxUint32 codePointAt(const unsigned char* s, size_t p, size_t& width)
{
    const unsigned b = s[p];
    if (b < 0x80)
    {
        width = 1;
        return b;
    }
    if (b < 0xE0)
    {
        width = 2;
        return ((b & 0x1F) << 6) | (s[p + 1] & 0x3F);
    }
    if (b < 0xF0)
    {
        width = 3;
        return ((b & 0x0F) << 12) | ((s[p + 1] & 0x3F) << 6) | (s[p + 2] & 0x3F);
    }
    width = 4;
    return ((b & 0x07) << 18) | ((s[p + 1] & 0x3F) << 12) | ((s[p + 2] & 0x3F) << 6) | (s[p + 3] & 0x3F);
}

wxString decodeUtf8(const unsigned char* s, size_t size)
{
    size_t count = 0;
    for (size_t i = 0; i < size; ++i)
        count += (s[i] & 0xC0) != 0x80;
    wxString text;
    if (count == 0)
        return text;
    {
        wxStringBufferLength buffer(text, count);
        wxChar* o = buffer;
        for (size_t i = 0; i < size;)
        {
            size_t width = 1;
            *o++ = static_cast<wxChar>(codePointAt(s, i, width));
            i += width;
        }
        buffer.SetLength(count);
    }
    return text;
}

// Well-formed UTF-8 in the strict sense (shortest forms, no surrogates, nothing past
// U+10FFFF). Such bytes survive the trip through wxString unchanged, so they need not
// make it; anything else takes the trip to get wxWidgets' own verdict.
bool isStrictUtf8(const unsigned char* s, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        // Plain ASCII runs dominate mailed text: eight bytes at a time.
        while (i + 8 <= size)
        {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned b = s[i];
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        size_t need;
        unsigned lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            need = 1;
        else if (b >= 0xE0 && b <= 0xEF)
        {
            need = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            need = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        }
        else
            return false;
        if (i + need >= size)
            return false;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (size_t k = 2; k <= need; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += need + 1;
    }
    return true;
}

const unsigned char* findBytes(const unsigned char* s, size_t size, const void* pattern, size_t length)
{
    return static_cast<const unsigned char*>(memmem(s, size, pattern, length));
}


// Windows-1252 as wxWidgets converts it, one byte at a time (the code page has no byte
// sequences): the code point of each byte, or -1 for the five bytes it leaves undefined.
const std::array<int, 256>& cp1252Table()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        const wxCSConv conv(wxFONTENCODING_CP1252);
        for (int b = 0; b < 256; ++b)
        {
            const char c = static_cast<char>(b);
            const wxString one(&c, conv, 1);
            t[static_cast<size_t>(b)] = one.length() == 1 ? static_cast<int>(one[0].GetValue()) : -1;
        }
        return t;
    }();
    return table;
}

Buffer cp1252ToUtf8(const unsigned char* s, size_t size)
{
    const std::array<int, 256>& table = cp1252Table();
    size_t length = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const int c = table[s[i]];
        if (c < 0)
            return Buffer();
        length += utf8Length(static_cast<wxUint32>(c));
    }
    if (length == 0 || length > static_cast<size_t>(INT32_MAX))
        return Buffer();
    Buffer out(static_cast<int>(length));
    unsigned char* o = out.getData();
    for (size_t i = 0; i < size; ++i)
        o = putUtf8(o, static_cast<wxUint32>(table[s[i]]));
    return out;
}

// The quoted-printable bytes of a text given as UTF-8 bytes (width of each character from
// its lead byte) or as wide characters (one each). Soft line breaks are those that a
// left-to-right removal of "=\r\n" over the text would remove, so characters they join
// read as one escape.
template <typename Char>
size_t quotedPrintableBytes(const Char* s, size_t n, unsigned char* out)
{
    auto at = [&](size_t p, size_t& width) -> wxUint32 {
        if constexpr (sizeof(Char) == 1)
            return codePointAt(reinterpret_cast<const unsigned char*>(s), p, width);
        else
        {
            width = 1;
            return static_cast<wxUint32>(s[p]);
        }
    };
    auto softBreak = [&](size_t p) { return p + 2 < n && s[p] == '=' && s[p + 1] == '\r' && s[p + 2] == '\n'; };
    auto skipBreaks = [&](size_t p) {
        while (softBreak(p))
            p += 3;
        return p;
    };
    auto hex = [](wxUint32 v) -> int {
        if (v >= '0' && v <= '9')
            return static_cast<int>(v - '0');
        if (v >= 'a' && v <= 'f')
            return static_cast<int>(v - 'a' + 10);
        if (v >= 'A' && v <= 'F')
            return static_cast<int>(v - 'A' + 10);
        return -1;
    };

    unsigned char* o = out;
    size_t p = 0;
    while (p < n)
    {
        const wxUint32 first = static_cast<wxUint32>(s[p]);
        if (first != '=')
        {
            if (first < 0x80)
            {
                *o++ = static_cast<unsigned char>(first);
                ++p;
                continue;
            }
            size_t width = 1;
            const wxUint32 c = at(p, width);
            char hi = '?';
            if (!wxUniChar(c).GetAsChar(&hi))
                hi = '?';
            *o++ = static_cast<unsigned char>(hi);
            p += width;
            continue;
        }
        if (softBreak(p))
        {
            p += 3;
            continue;
        }
        const size_t d1 = skipBreaks(p + 1);
        if (d1 < n && s[d1] == '=')
        {
            *o++ = '=';
            p = d1 + 1;
            continue;
        }
        // The valid leading part of the two digits counts; none gives the byte 0. A
        // trailing "=" without two characters after it yields nothing.
        if (d1 >= n)
            break;
        size_t w1 = 1;
        const wxUint32 c1 = at(d1, w1);
        const size_t d2 = skipBreaks(d1 + w1);
        if (d2 >= n)
            break;
        size_t w2 = 1;
        const wxUint32 c2 = at(d2, w2);
        int value = 0;
        const int h1 = hex(c1);
        if (h1 >= 0)
        {
            value = h1;
            const int h2 = hex(c2);
            if (h2 >= 0)
                value = value * 16 + h2;
        }
        *o++ = static_cast<unsigned char>(value & 0xFF);
        p = d2 + w2;
    }
    return static_cast<size_t>(o - out);
}
}

void EmailHeaders::readFrom(const wxString& block)
{
    const Array<wxString> lines = wxTokenize(block, "\r\n", false);
    const int firstNew = m_fields.getCount();
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString& line = lines[i];
        if (!wxIsspace(line[0]))
        {
            const int colon = line.Find(':');
            if (colon == wxNOT_FOUND)
                m_fields.add(Field{stripped(line), wxString(), Array<Param>()});
            else
                m_fields.add(Field{stripped(line.Left(static_cast<size_t>(colon))),
                                   stripped(line.Mid(static_cast<size_t>(colon) + 1)), Array<Param>()});
        }
        else if (m_fields.getCount() > firstNew)
        {
            // A continuation before any field of the block has nothing to continue.
            wxString rest = line;
            m_fields[m_fields.getCount() - 1].value += " " + rest.Trim(false);
        }
    }

    StringTokenizer tokenizer;
    tokenizer.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    for (int i = firstNew; i < m_fields.getCount(); ++i)
    {
        Field& field = m_fields[i];
        const int semi = field.value.Find(';');
        if (semi == wxNOT_FOUND || !takesParameters(field.name))
            continue;
        const wxString rest = stripped(field.value.Mid(static_cast<size_t>(semi) + 1));
        field.value = field.value.Left(static_cast<size_t>(semi));
        const Array<wxString> pieces = tokenizer.tokenize(rest, ";", 0);
        for (int k = 0; k < pieces.getCount(); ++k)
        {
            const wxString& piece = pieces[k];
            const int eq = piece.Find('=');
            Param p;
            if (eq == wxNOT_FOUND)
                p.name = stripped(piece);
            else
            {
                p.name = stripped(piece.Left(static_cast<size_t>(eq)));
                p.value = stripped(piece.Mid(static_cast<size_t>(eq) + 1));
                if (p.value.length() >= 2 && p.value.StartsWith("\"") && p.value.EndsWith("\""))
                    p.value = p.value.Mid(1, p.value.length() - 2);
            }
            field.params.add(p);
        }
    }
}

void EmailHeaders::addField(const wxString& name, const wxString& value)
{
    m_fields.add(Field{name, value, Array<Param>()});
}

const EmailHeaders::Field* EmailHeaders::find(const wxString& name, int n) const
{
    int seen = 0;
    for (int i = 0; i < m_fields.getCount(); ++i)
        if (sameName(m_fields[i].name, name) && seen++ == n)
            return &m_fields[i];
    return nullptr;
}

wxString EmailHeaders::getField(const wxString& name, int n) const
{
    const Field* f = find(name, n);
    return f ? f->value : wxString();
}

wxString EmailHeaders::getFieldParam(const wxString& name, int n, const wxString& param) const
{
    const Field* f = find(name, n);
    if (!f)
        return wxString();
    for (int i = 0; i < f->params.getCount(); ++i)
        if (sameName(f->params[i].name, param))
            return f->params[i].value;
    return wxString();
}

wxString EmailHeaders::getFieldParam(const wxString& name, const wxString& param) const
{
    return getFieldParam(name, 0, param);
}

Section::Section(const wxString& text)
{
    read(text, true);
}

Section::Section(const Buffer& bytes, size_t begin, size_t size)
{
    readBytes(bytes, begin, size, true);
}

void Section::read(const wxString& text, bool parseHeaders)
{
    Buffer bytes;
    if (encodeUtf8(text, bytes))
    {
        readBytes(bytes, 0, static_cast<size_t>(bytes.getSize()), parseHeaders);
        return;
    }
    m_bytes = Buffer();
    m_begin = m_size = 0;
    m_wide = true;
    const size_t end = parseHeaders ? text.find("\r\n\r\n") : wxString::npos;
    if (end == wxString::npos)
    {
        m_wideText = text;
        return;
    }
    m_headers.readFrom(text.Left(end));
    m_wideText = text.Mid(end + 4);
}

void Section::readBytes(const Buffer& bytes, size_t begin, size_t size, bool parseHeaders)
{
    m_wide = false;
    m_wideText.clear();
    m_bytes = bytes;
    m_begin = begin;
    m_size = size;
    if (!parseHeaders || size == 0)
        return;
    const unsigned char* start = bytes.getData(static_cast<int>(begin));
    const unsigned char* end = findBytes(start, size, "\r\n\r\n", 4);
    if (!end)
        return;
    const size_t headerSize = static_cast<size_t>(end - start);
    m_headers.readFrom(decodeUtf8(start, headerSize));
    m_begin = begin + headerSize + 4;
    m_size = size - headerSize - 4;
}

const char* Section::body() const
{
    return m_size ? reinterpret_cast<const char*>(m_bytes.getData(static_cast<int>(m_begin))) : "";
}

wxString Section::getText() const
{
    if (m_wide)
        return m_wideText;
    return decodeUtf8(reinterpret_cast<const unsigned char*>(body()), m_size);
}

Buffer Section::getDecodedData() const
{
    const wxString encoding = m_headers.getField(EMAIL_HEADER_CONTENT_TRANSFER_ENC).Lower();
    if (encoding == "base64")
        return m_wide ? vnxBase64Decode(m_wideText) : vnxBase64Decode(reinterpret_cast<const unsigned char*>(body()), m_size);
    if (encoding == "quote-printable" || encoding == "quoted-printable")
        return decodeQuotedPrintable();
    if (m_wide)
        return Buffer(m_wideText);
    return m_size ? Buffer(static_cast<int>(m_size), body()) : Buffer();
}

Buffer Section::decodeQuotedPrintable() const
{
    wxString charset = m_headers.getFieldParam(EMAIL_HEADER_CONTENT_TYPE, "charset").Lower();
    if (charset.empty())
    {
        const wxString type = m_headers.getField(EMAIL_HEADER_CONTENT_TYPE);
        const int at = type.Lower().Find("charset=\"");
        if (at != wxNOT_FOUND)
        {
            const wxString rest = type.Mid(static_cast<size_t>(at) + 9);
            const int quote = rest.Find('"');
            charset = (quote == wxNOT_FOUND ? rest : rest.Left(static_cast<size_t>(quote))).Lower();
        }
    }

    // Every character gives at most one byte, so the body's size bounds the result; it
    // is written in place and cut to length.
    const size_t chars = m_wide ? m_wideText.length() : m_size;
    if (chars == 0 || chars > static_cast<size_t>(INT32_MAX))
        return Buffer();
    Buffer bytes(static_cast<int>(chars));
    unsigned char* const out = bytes.getData();
    const size_t size = m_wide ? quotedPrintableBytes(m_wideText.wx_str(), chars, out)
                               : quotedPrintableBytes(body(), chars, out);
    if (size == 0)
        return Buffer();
    bytes.truncate(static_cast<int>(size));

    const char* data = reinterpret_cast<const char*>(out);
    if (charset == "utf-8")
    {
        if (isStrictUtf8(out, size))
            return bytes;
        return Buffer(wxString::FromUTF8(data, size));
    }
    if (charset == "windows-1252")
        return cp1252ToUtf8(out, size);
    return Buffer(wxString(data, *wxConvCurrent, size));
}

Mail::~Mail()
{
    unload();
}

void Mail::load(const wxString& text)
{
    // One UTF-8 copy of the whole mail, shared by all its sections.
    Buffer bytes;
    if (!encodeUtf8(text, bytes))
    {
        loadWide(text);
        return;
    }
    const size_t size = static_cast<size_t>(bytes.getSize());
    const unsigned char* start = size ? bytes.getData() : reinterpret_cast<const unsigned char*>("");
    const unsigned char* headerEnd = findBytes(start, size, "\r\n\r\n", 4);

    EmailHeaders headers;
    headers.readFrom(decodeUtf8(start, headerEnd ? static_cast<size_t>(headerEnd - start) : size));
    if (!headers.getField(EMAIL_HEADER_CONTENT_TYPE).Lower().StartsWith("multipart/"))
    {
        m_sections.add(new Section(bytes, 0, size));
        return;
    }
    const wxString boundary = headers.getFieldParam(EMAIL_HEADER_CONTENT_TYPE, "boundary");
    if (boundary.empty())
        throw Exception("Email specifies multipart but does not contain a boundary string");
    Buffer delimiter;
    if (!encodeUtf8("--" + boundary, delimiter))
    {
        loadWide(text);
        return;
    }
    const size_t length = static_cast<size_t>(delimiter.getSize());

    auto addPiece = [&](size_t from, size_t to) {
        const size_t n = to - from;
        if (n == 0)
            return;
        const unsigned char* piece = start + from;
        if ((n == 2 && std::memcmp(piece, "--", 2) == 0) || (n == 4 && std::memcmp(piece, "--\r\n", 4) == 0))
            return;
        m_sections.add(new Section(bytes, from, n));
    };
    size_t from = 0;
    while (from <= size)
    {
        const unsigned char* hit = findBytes(start + from, size - from, delimiter.getData(), length);
        if (!hit)
        {
            addPiece(from, size);
            break;
        }
        const size_t at = static_cast<size_t>(hit - start);
        addPiece(from, at);
        from = at + length;
    }
}

void Mail::loadWide(const wxString& text)
{
    EmailHeaders headers;
    const int end = text.Find("\r\n\r\n");
    headers.readFrom(end == wxNOT_FOUND ? text : text.Left(static_cast<size_t>(end)));
    if (headers.getField(EMAIL_HEADER_CONTENT_TYPE).Lower().StartsWith("multipart/"))
    {
        const wxString boundary = headers.getFieldParam(EMAIL_HEADER_CONTENT_TYPE, "boundary");
        if (boundary.empty())
            throw Exception("Email specifies multipart but does not contain a boundary string");
        const Array<wxString> pieces = vnTokenizeByString(text, "--" + boundary);
        for (int i = 0; i < pieces.getCount(); ++i)
            if (pieces[i] != "--" && pieces[i] != "--\r\n")
                m_sections.add(new Section(pieces[i]));
        return;
    }
    m_sections.add(new Section(text));
}

void Mail::unload()
{
    for (int i = 0; i < m_sections.getCount(); ++i)
        delete m_sections[i];
    m_sections = Array<Section*>();
}

Section* Mail::getSection(int index) const
{
    if (index < 0 || index >= m_sections.getCount())
        throw Exception("Specified Section index is out of range");
    return m_sections[index];
}
