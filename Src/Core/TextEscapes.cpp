#include "Core/TextEscapes.h"

#include <climits>

#include "Core/StringFunctions.h"

namespace
{
// A result with room for the usual growth of an escape (a few replaced characters).
wxString reserved(const wxString& text)
{
    wxString result;
    result.reserve(static_cast<size_t>(static_cast<double>(text.length()) * 1.15));
    return result;
}

// The character code of the (up to) two characters after an escape sign, or -1 when they
// hold none. Signs, points and commas would let the lenient number reader take a negative
// or truncated decimal number for a code; such a sequence is no escape.
int escapeCode(const wxString& digits)
{
    for (wxUniChar c : digits)
        if (c == '+' || c == '-' || c == '.' || c == ',')
            return -1;
    const int code = wxGetAsInt(digits, 16, INT_MIN);
    if (code == INT_MIN || code < 0)
        return -1;
    return code;
}

// Replaces each escape sign with the code after it by the character of that code, in one
// pass from left to right. Decoded characters are never read again, so an escaped sign
// ("%25") followed by hexadecimal digits stays a sign followed by those digits, wherever
// it stands in the text.
wxString decodeEscapes(const wxString& text, wxUniChar sign)
{
    const size_t length = text.length();
    wxString result;
    result.reserve(length);
    size_t i = 0;
    while (i < length)
    {
        const wxUniChar c = text[i];
        if (c == sign)
        {
            const wxString digits = text.Mid(i + 1, 2);
            const int code = escapeCode(digits);
            if (code >= 0)
            {
                result += wxUniChar(static_cast<unsigned>(code));
                i += 1 + digits.length();
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}
}

wxString vnxSqlSafe(const wxString& text)
{
    wxString result = reserved(text);
    for (wxUniChar c : text)
    {
        if (c == '\'')
            result += "\\'";
        else if (c == '\\')
            result += "\\\\";
        else
            result += c;
    }
    return result;
}

wxString vnxSqlLikeSafe(const wxString& text)
{
    wxString result = reserved(text);
    for (wxUniChar c : text)
    {
        if (c == '%')
            result += "\\\\%";
        else if (c == '\'')
            result += "''";
        else if (c == '\\')
            result += "\\\\\\\\";
        else if (c == '_')
            result += "\\\\_";
        else
            result += c;
    }
    return result;
}

wxString vnxFormatSafe(const wxString& text)
{
    return wxReplace(vnxSqlSafe(text), "%", "%%");
}

wxString vnSafeStaticText(const wxString& text)
{
    return wxReplace(text, "&", "&&");
}

wxString Xml::encode(const wxString& text)
{
    wxString result = wxReplace(text, "%", "%25");
    result = wxReplace(result, "&", "&amp;");
    result = wxReplace(result, "\"", "&quot;");
    result = wxReplace(result, "'", "&apos;");
    result = wxReplace(result, "<", "&lt;");
    return wxReplace(result, ">", "&gt;");
}

wxString Xml::decode(const wxString& text)
{
    return decodeAmpersand(decodePercent(text));
}

wxString Xml::decodeAmpersand(const wxString& text)
{
    wxString result = wxReplace(text, "&quot;", "\"");
    result = wxReplace(result, "&apos;", "'");
    result = wxReplace(result, "&lt;", "<");
    result = wxReplace(result, "&gt;", ">");
    return wxReplace(result, "&amp;", "&");
}

wxString Xml::decodePercent(const wxString& text)
{
    return decodeEscapes(text, '%');
}

wxString Xml::decodeEqual(const wxString& text)
{
    return decodeEscapes(text, '=');
}
