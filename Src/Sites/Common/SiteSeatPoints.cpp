/*
 * Reads seat points and preferred seats from the settings, putting built-in points in place of
 * stored ones where the fallback rule asks for it. The choice is made on the text, before parsing,
 * so both sources go through the same parser.
 */
#include "Sites/Common/SiteSeatPoints.h"

#include <utility>

#include <wx/tokenzr.h>

#include "Core/Settings/Options.h"

namespace
{
Array<wxString> pieces(const wxString& text, const wxString& delimiter, bool keepEmpty)
{
    // Keeping empty pieces lets "5," count as two, while dropping them ignores a trailing "|".
    Array<wxString> out;
    wxStringTokenizer tokens(text, delimiter, keepEmpty ? wxTOKEN_RET_EMPTY_ALL : wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        out.add(tokens.GetNextToken());
    return out;
}

int decimal(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value, 10) ? static_cast<int>(value) : 0;
}
}

SiteSeatPoints::SiteSeatPoints(wxString group, BuiltInFn builtIn, Fallback fallback)
    : m_group(std::move(group))
    , m_builtIn(std::move(builtIn))
    , m_fallback(fallback)
{
}

Array<wxPoint> SiteSeatPoints::parse(const wxString& text)
{
    Array<wxPoint> points;
    for (const wxString& part : pieces(text, "|", false))
    {
        const Array<wxString> xy = pieces(part, ",", true);
        // A malformed piece still adds a point, so the seats after it keep their index:
        // "1,2|x|3,4" gives (1, 2), (0, 0), (3, 4).
        if (xy.getCount() == 2)
            points.add(wxPoint(decimal(xy[0]), decimal(xy[1])));
        else
            points.add(wxPoint(0, 0));
    }
    return points;
}

int SiteSeatPoints::count(const wxString& text)
{
    return pieces(text, "|", false).getCount();
}

Array<wxPoint> SiteSeatPoints::centerPoints(int seats) const
{
    wxString text = Options::getString(m_group, wxString::Format("CenterPoints.%d", seats), wxString());
    // Five points stored for six seats are wrong under two of the rules but accepted under
    // storedWhateverLength.
    const bool wrong = text.empty() || (m_fallback != Fallback::storedWhateverLength && count(text) != seats);
    if (wrong)
    {
        const wxString builtIn = m_builtIn ? m_builtIn(seats) : wxString();
        if (!builtIn.empty())
            text = builtIn;
    }
    Array<wxPoint> points = parse(text);
    // Built-in text may also have another length, so the count is settled after parsing: three
    // points for four seats gain a (0, 0). A negative seat count skips this step.
    if (m_fallback == Fallback::exactSeatCount && seats >= 0)
    {
        Array<wxPoint> exact;
        for (int i = 0; i < seats; ++i)
            exact.add(i < points.getCount() ? points[i] : wxPoint(0, 0));
        return exact;
    }
    return points;
}

int SiteSeatPoints::preferredSeat(int seats) const
{
    const wxString stored = Options::getString(m_group, wxString::Format("Preferred.%d", seats), wxString());
    if (stored.empty())
        return 0;
    return Options::getInteger(m_group, wxString::Format("Preferred.%d", seats), 0);
}

void SiteSeatPoints::preferredSeat(int seats, int seat) const
{
    const wxString key = wxString::Format("Preferred.%d", seats);
    // Clearing writes empty text, which the getter answers with 0 before it tries to read a
    // number.
    if (seat == 0)
        Options::setString(m_group, key, wxString());
    else
        Options::setInteger(m_group, key, seat);
}
