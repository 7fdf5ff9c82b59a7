// The SQLite form of three constructs of the program's SQL dialect: if[a, b, c],
// datefix_...[x] and dateextract_...[x]. Plain text search and replacement over the whole
// statement: quotes are not looked at, and the arguments must not hold the separators the
// searches look for (commas in the first two arguments of if[], "]" anywhere).
#include "Database/SQLiteConnection.h"

#include <cstring>
#include <ctime>

#include <wx/datetime.h>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/Time.h"

namespace
{
// The position of `lowerNeedle` (ASCII, lower case) in the text at or after `from`,
// letter case ignored; npos when none.
size_t findNoCase(const wxString& text, const char* lowerNeedle, size_t from)
{
    const size_t n = std::strlen(lowerNeedle);
    const size_t length = text.length();
    if (n == 0 || length < n)
        return wxString::npos;
    for (size_t i = from; i + n <= length; ++i)
    {
        size_t k = 0;
        for (; k < n; ++k)
        {
            const wxUniChar c = text[i + k];
            wchar_t w = static_cast<wchar_t>(c.GetValue());
            if (w >= L'A' && w <= L'Z')
                w = static_cast<wchar_t>(w - L'A' + L'a');
            if (w != static_cast<wchar_t>(static_cast<unsigned char>(lowerNeedle[k])))
                break;
        }
        if (k == n)
            return i;
    }
    return wxString::npos;
}

// The hours between local time and UTC now: UTC minus local for datefix_toutc, local
// minus UTC for the other names (daylight-saving time of the moment included), written
// as SQLite's date() modifier. The offset is asked of the C library each time, since the
// toolkit keeps the zone it saw first.
wxString hourModifier(bool toUtc)
{
    const time_t now = time(nullptr);
    struct tm parts;
    const long localMinusUtc = localtime_r(&now, &parts) ? parts.tm_gmtoff : 0;
    const long long seconds = toUtc ? -static_cast<long long>(localMinusUtc) : localMinusUtc;
    const long long minutes = seconds / 60;
    const long long hours = minutes / 60;
    if (minutes < 60)
        return wxString::Format("'%lld hours'", hours);
    return wxString::Format("'+%lld hours'", hours);
}

// Pass 1: if[a, b, c] -> (case when(a) then  b else  c end).
void rewriteIf(wxString& w)
{
    size_t skip = 0;
    for (;;)
    {
        const size_t h = findNoCase(w, "if[", skip);
        if (h == wxString::npos)
            return;
        const size_t c1 = w.find(',', h);
        const size_t c2 = c1 == wxString::npos ? wxString::npos : w.find(',', c1 + 1);
        const size_t e = c2 == wxString::npos ? wxString::npos : w.find(']', c2 + 1);
        if (e == wxString::npos)
        {
            // Incomplete construct: left as it is, the search goes on after it.
            skip = h + 3;
            continue;
        }
        const wxString rewritten = "(case when(" + w.substr(h + 3, c1 - (h + 3)) + ") then " +
                                   w.substr(c1 + 1, c2 - c1 - 1) + " else " + w.substr(c2 + 1, e - c2 - 1) + " end)";
        w = w.substr(0, h) + rewritten + w.substr(e + 1);
    }
}

// Finds name[argument] starting with the prefix; false when there is none left after
// `skip` (incomplete ones are stepped over).
bool findConstruct(const wxString& w, const char* prefix, size_t& skip, size_t& start, size_t& open, size_t& close)
{
    for (;;)
    {
        start = findNoCase(w, prefix, skip);
        if (start == wxString::npos)
            return false;
        open = w.find('[', start + 1);
        close = open == wxString::npos ? wxString::npos : w.find(']', open + 1);
        if (close != wxString::npos)
            return true;
        skip = start + std::strlen(prefix);
    }
}

// Pass 2: datefix_...[x] -> date(x, 'N hours'); a quoted literal becomes the literal
// taken from local time to UTC.
void rewriteDatefix(wxString& w)
{
    size_t skip = 0;
    size_t u, l, r;
    while (findConstruct(w, "datefix_", skip, u, l, r))
    {
        const wxString name = w.substr(u, l - u);
        wxString argument = w.substr(l + 1, r - l - 1);
        wxString replacement;
        if (!argument.empty() && (argument[0] == '"' || argument[0] == '\''))
        {
            const wxString quote(argument[0]);
            argument.Replace(quote, "");
            const wxDateTime value = Time::LegacyParseDate(argument, true);
            if (!value.IsValid())
            {
                const wxString message = "Invalid date in SQL statement: " + argument;
                logMessage("SQLiteConnection (Error)", message);
                throw Exception(message);
            }
            replacement = quote + wxFormatDateTime(value, wxString()) + quote;
        }
        else
        {
            replacement = "date(" + argument + ", " + hourModifier(name.IsSameAs("datefix_toutc", false)) + ")";
        }
        w = w.substr(0, u) + replacement + w.substr(r + 1);
    }
}

// Pass 3: dateextract_year/month/day/date[x] -> strftime(...); other names vanish.
void rewriteDateextract(wxString& w)
{
    size_t skip = 0;
    size_t s, l, r;
    while (findConstruct(w, "dateextract_", skip, s, l, r))
    {
        const wxString name = w.substr(s, l - s).Lower();
        const wxString argument = w.substr(l + 1, r - l - 1);
        wxString replacement;
        if (name == "dateextract_year")
            replacement = "strftime('%Y', " + argument + ")";
        else if (name == "dateextract_month")
            replacement = "strftime('%m', " + argument + ")";
        else if (name == "dateextract_day")
            replacement = "strftime('%d', " + argument + ")";
        else if (name == "dateextract_date")
            replacement = "strftime('%Y-%m-%d', " + argument + ")";
        w = w.substr(0, s) + replacement + w.substr(r + 1);
    }
}
}

wxString SQLiteConnection::fix(const wxString& sql)
{
    wxString w(sql);
    rewriteIf(w);
    rewriteDatefix(w);
    rewriteDateextract(w);
    w.Trim(true);
    return w;
}
