#include "Net/Mail.h"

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

int hexValue(wxUniChar c)
{
    const unsigned v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    return -1;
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

void Section::read(const wxString& text, bool parseHeaders)
{
    // Bodies run to tens of megabytes: the text is copied once, body only.
    const size_t end = parseHeaders ? text.find("\r\n\r\n") : wxString::npos;
    if (end == wxString::npos)
    {
        m_text = text;
        return;
    }
    m_headers.readFrom(text.Left(end));
    m_text = text.Mid(end + 4);
}

Buffer Section::getDecodedData() const
{
    const wxString encoding = m_headers.getField(EMAIL_HEADER_CONTENT_TRANSFER_ENC).Lower();
    if (encoding == "base64")
        return vnxBase64Decode(m_text);
    if (encoding == "quote-printable" || encoding == "quoted-printable")
        return decodeQuotedPrintable();
    return Buffer(m_text);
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

    wxString text = m_text;
    text.Replace("=\r\n", "", true);

    std::string bytes;
    bytes.reserve(text.length());
    const size_t n = text.length();
    for (size_t i = 0; i < n; ++i)
    {
        const wxUniChar c = text[i];
        if (c != '=')
        {
            if (c.GetValue() < 128)
                bytes.push_back(static_cast<char>(c.GetValue()));
            else
            {
                char hi = '?';
                if (!c.GetAsChar(&hi))
                    hi = '?';
                bytes.push_back(hi);
            }
            continue;
        }
        if (i + 1 < n && text[i + 1] == '=')
        {
            bytes.push_back('=');
            ++i;
            continue;
        }
        // The valid leading part of the two digits counts; none gives the byte 0. A
        // trailing "=" without two characters after it yields nothing.
        if (i + 2 >= n)
            break;
        int value = 0;
        const int d1 = hexValue(text[i + 1]);
        if (d1 >= 0)
        {
            value = d1;
            const int d2 = hexValue(text[i + 2]);
            if (d2 >= 0)
                value = value * 16 + d2;
        }
        bytes.push_back(static_cast<char>(value & 0xFF));
        i += 2;
    }

    wxString decoded;
    if (charset == "utf-8")
        decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    else if (charset == "windows-1252")
        decoded = wxString(bytes.data(), wxCSConv(wxFONTENCODING_CP1252), bytes.size());
    else
        decoded = wxString(bytes.data(), *wxConvCurrent, bytes.size());
    return Buffer(decoded);
}

Mail::~Mail()
{
    unload();
}

void Mail::load(const wxString& text)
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
