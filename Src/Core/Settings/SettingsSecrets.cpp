#include "Core/Settings/SettingsSecrets.h"

namespace
{
bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

wxString trimmed(const wxString& text)
{
    size_t begin = 0;
    size_t end = text.length();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.Mid(begin, end - begin);
}

// The settings files escape special characters of group and key names with a backslash.
wxString unescaped(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.length())
            ++i;
        out += text[i];
    }
    return out;
}

// Position of the first "=" that no backslash escapes, or npos.
size_t assignment(const wxString& line)
{
    for (size_t i = 0; i < line.length(); ++i)
    {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return wxString::npos;
}

// The group path of a header line "[Group/Sub]", without a leading "/".
wxString groupOf(const wxString& header)
{
    size_t close = header.length();
    while (close > 1 && header[close - 1] != ']')
        --close;
    wxString group = unescaped(header.Mid(1, close > 1 ? close - 2 : header.length() - 1));
    while (group.StartsWith("/"))
        group.erase(0, 1);
    return group;
}

// One line without its line end, with its secret value replaced when it has one.
wxString hiddenLine(const wxString& line, wxString& group, const wxString& replacement)
{
    const wxString text = trimmed(line);
    if (text.empty() || text[0] == ';' || text[0] == '#')
        return line;
    if (text[0] == '[')
    {
        group = groupOf(text);
        return line;
    }
    const size_t eq = assignment(line);
    if (eq == wxString::npos)
        return line;
    const wxString key = unescaped(trimmed(line.Left(eq)));
    const wxString value = trimmed(line.Mid(eq + 1));
    if (value.empty() || !vnxIsSecretSetting(group, key, value))
        return line;
    // Keep the blanks that followed "=" so that the line keeps its shape.
    size_t valueStart = eq + 1;
    while (valueStart < line.length() && isBlank(line[valueStart]))
        ++valueStart;
    return line.Left(valueStart) + replacement;
}
}

bool vnxIsSecretSetting(const wxString& group, const wxString& key, const wxString& value)
{
    static const char* const secretEndings[] = {"password", "passwd", "secret", "token", "apikey"};
    const wxString lowerKey = key.Lower();
    for (const char* ending : secretEndings)
    {
        if (lowerKey.EndsWith(ending))
            return true;
    }
    const wxString topGroup = group.BeforeFirst('/');
    if (topGroup.IsSameAs("Security", false))
        return true;
    wxString stored = value;
    if (stored.length() >= 2 && stored[0] == '"' && stored.Last() == '"')
        stored = stored.Mid(1, stored.length() - 2);
    return stored.StartsWith("^E:");
}

wxString vnxHideSecretSettings(const wxString& iniText, const wxString& replacement)
{
    wxString out;
    out.reserve(iniText.length());
    wxString group;
    size_t start = 0;
    while (start < iniText.length())
    {
        size_t end = iniText.find('\n', start);
        const bool hasNewline = end != wxString::npos;
        if (!hasNewline)
            end = iniText.length();
        size_t contentEnd = end;
        if (contentEnd > start && iniText[contentEnd - 1] == '\r')
            --contentEnd;
        out += hiddenLine(iniText.Mid(start, contentEnd - start), group, replacement);
        out += iniText.Mid(contentEnd, end - contentEnd); // a carriage return, if any
        if (hasNewline)
            out += '\n';
        start = end + 1;
    }
    return out;
}
