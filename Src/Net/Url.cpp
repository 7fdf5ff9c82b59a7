/*
 * Splits an HTTP or HTTPS address by plain searches for its separators and joins the parts again
 * in the forms a request needs. setUrl parses into local values first and then stores them,
 * sending scheme, host and path through setters that throw on a part they refuse. The path is
 * stored percent-encoded and the query untouched, so the getters join stored text without encoding
 * it. Escaping goes through one helper with two character sets, and decodeResource turns escapes
 * back into characters.
 */
#include "Net/Url.h"

#include "Core/Exception.h"
#include "Core/StringFunctions.h"
#include <wx/wxcrt.h>

namespace
{
// Text that does not convert yields 0, the value set before the conversion.
long decimalValue(const wxString& text)
{
    long value = 0;
    text.ToLong(&value, 10);
    return value;
}

// The escape is built from the character's code: a space, code 32, becomes %20. The sets passed in
// here are 7-bit, so two hex digits suffice; other characters, non-ASCII included, are copied as
// they are.
wxString encodeWith(const wxString& text, const wxString& escaped)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
    {
        if (escaped.Find(c) != wxNOT_FOUND)
            out += wxString::Format("%%%02X", static_cast<unsigned>(c.GetValue()));
        else
            out += c;
    }
    return out;
}

// The percent sign is in the set, so encoding twice changes the text: a space gives %20, then
// %2520.
const wxString kPathEscapes = " \"#%'<>[\\]^`{|}~";
}

Url::Url(const wxString& address)
{
    setUrl(address);
}

void Url::setUrl(wxString address)
{
    wxString scheme = "http";
    unsigned port = 80;
    wxString user, password, query;

    const int sep = address.Find("://");
    if (sep != wxNOT_FOUND)
    {
        scheme = address.Left(static_cast<size_t>(sep));
        // The scheme's default stands until an explicit port replaces it; an unknown scheme gives
        // 0 here and is refused by setScheme below.
        port = getDefaultPort(scheme);
        address = address.Mid(static_cast<size_t>(sep) + 3);
    }
    const int slash = address.Find('/');
    wxString hostPart = slash == wxNOT_FOUND ? address : address.Left(static_cast<size_t>(slash));
    wxString rest = slash == wxNOT_FOUND ? wxString() : address.Mid(static_cast<size_t>(slash));

    const int at = hostPart.Find('@');
    if (at != wxNOT_FOUND)
    {
        const wxString info = hostPart.Left(static_cast<size_t>(at));
        const int colon = info.Find(':');
        if (colon != wxNOT_FOUND)
        {
            user = info.Left(static_cast<size_t>(colon));
            password = info.Mid(static_cast<size_t>(colon) + 1);
        }
        hostPart = hostPart.Mid(static_cast<size_t>(at) + 1);
    }
    const int colon = hostPart.Find(':');
    if (colon != wxNOT_FOUND)
    {
        const wxString portText = hostPart.Mid(static_cast<size_t>(colon) + 1);
        if (!portText.empty() && !vnIsSignedInteger(portText))
            throw Exception("Port '" + portText + "' is not a valid port");
        port = static_cast<unsigned>(portText.empty() ? 0 : decimalValue(portText));
        hostPart = hostPart.Left(static_cast<size_t>(colon));
    }
    const int q = rest.Find('?');
    if (q != wxNOT_FOUND)
    {
        query = rest.Mid(static_cast<size_t>(q) + 1);
        rest = rest.Left(static_cast<size_t>(q));
    }
    if (rest.empty())
        rest = "/";

    // No member has changed up to here, so a bad port leaves the object as it was, and so does a
    // refused scheme.
    setScheme(scheme);
    m_user = user;
    m_password = password;
    setHostName(hostPart);
    m_port = port;
    m_query = query;
    setResource(rest);
}

void Url::setScheme(wxString scheme)
{
    if (!isValidScheme(scheme))
        throw Exception("Scheme '" + scheme + "' is not a valid Http Scheme");
    m_scheme = scheme;
}

void Url::setHostName(wxString host)
{
    if (!isValidHostName(host))
        throw Exception("Host name '" + host + "' is not a valid Http host name");
    // With host:8080 the port becomes 8080 and the name host; with nothing after the colon the
    // port keeps its value.
    const int colon = host.Find(':');
    if (colon != wxNOT_FOUND)
    {
        const wxString portText = host.Mid(static_cast<size_t>(colon) + 1);
        unsigned long hex = 0;
        if (!portText.empty() && portText.ToULong(&hex, 16))
        {
            long dec = 0;
            m_port = portText.ToLong(&dec, 10) ? static_cast<unsigned>(dec) : 0;
        }
        host = host.Left(static_cast<size_t>(colon));
    }
    m_hostName = host;
}

void Url::setResource(wxString resource)
{
    // The check runs on the encoded text, and the member changes only once it has passed.
    const wxString encoded = encodeResource(resource);
    if (!isValidResource(encoded))
        throw Exception("Resource '" + encoded + "' is not a valid Http resource");
    m_resource = encoded;
}

wxString Url::getUrl() const
{
    wxString url = m_scheme + "://" + m_hostName;
    // The scheme's own port is left out: https with 443 shows no port, with 8443 it shows :8443.
    if (m_port != getDefaultPort(m_scheme))
        url += wxString::Format(":%u", m_port);
    return url + m_resource;
}

wxString Url::getCompleteUrl() const
{
    wxString url = m_scheme + "://";
    if (!m_user.empty() || !m_password.empty())
        url += m_user + ":" + m_password + "@";
    url += m_hostName;
    if (m_port != getDefaultPort(m_scheme))
        url += wxString::Format(":%u", m_port);
    url += m_resource;
    if (!m_query.empty())
        url += "?" + m_query;
    return url;
}

wxString Url::getResourceWithQuery() const
{
    return m_query.empty() ? m_resource : m_resource + "?" + m_query;
}

unsigned Url::getDefaultPort(wxString scheme)
{
    if (scheme.IsSameAs("http", false))
        return 80;
    if (scheme.IsSameAs("https", false))
        return 443;
    return 0;
}

bool Url::isValidScheme(wxString scheme)
{
    return scheme.IsSameAs("http", false) || scheme.IsSameAs("https", false);
}

bool Url::isValidHostName(wxString host)
{
    if (host.Find('@') != wxNOT_FOUND)
        return false;
    // Only the part before the last colon is checked; for host:80 that is the four letters of the
    // name.
    const int lastColon = host.Find(':', true);
    const size_t end = lastColon == wxNOT_FOUND ? host.length() : static_cast<size_t>(lastColon);
    for (size_t i = 0; i < end; ++i)
    {
        const wxUniChar c = host[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

// The text is encoded first, so a space or a brace passes as its escape. What fails is a control
// character, code 127 or anything above it.
bool Url::isValidResource(wxString resource)
{
    // Characters outside 7-bit ASCII are refused outright: no single-byte form of the
    // locale decides it, so an unusual character can never abort the check.
    for (wxUniChar c : encodeResource(resource))
    {
        const unsigned v = c.GetValue();
        if (!((v >= 33 && v <= 122) || v == 126))
            return false;
    }
    return true;
}

wxString Url::encodeResource(const wxString& text)
{
    return encodeWith(text, kPathEscapes);
}

wxString Url::encodeResourceExt(const wxString& text)
{
    // A value such as a/b:c becomes a%2Fb%3Ac and so cannot add a path segment of its own.
    return encodeWith(text, kPathEscapes + ":/");
}

wxString Url::decodeResource(const wxString& text)
{
    wxString out = text;
    size_t from = 0;
    for (;;)
    {
        const size_t pos = out.find('%', from);
        if (pos == wxString::npos)
            break;
        const wxString digits = out.Mid(pos + 1, 2);
        unsigned long code = 0;
        // The length test comes first because a percent sign near the end leaves fewer than two
        // characters to index. Both digits are tested because ToULong alone would also take a
        // sign, as in %+5. An escape that fails stays in the text.
        if (digits.length() == 2 && wxIsxdigit(digits[0]) && wxIsxdigit(digits[1]) && digits.ToULong(&code, 16))
        {
            const wxString escape = "%" + digits;
            const wxString ch(static_cast<wxChar>(code));
            // Every occurrence ahead of the search point; those behind were examined
            // already and came from an earlier decoding.
            wxString head = out.Left(pos);
            wxString tail = out.Mid(pos);
            tail.Replace(escape, ch, true);
            out = head + tail;
        }
        from = pos + 1;
    }
    return out;
}
