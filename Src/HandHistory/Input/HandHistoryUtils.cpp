// The shared rules of the parser base: the treat-as cache, amount clean-up, made-hand
// descriptions and anonymous player names.

#include <map>
#include <mutex>

#include "Core/Digests.h"
#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Input/HandHistory.h"

namespace
{
// One table's stretch of play.
struct TreatAsEntry
{
    int maxPlayers = 0;
    wxString tableName;
    wxString suffix;
    wxDateTime first;
    wxDateTime last;
};

// Shared by every parser of the process; import threads, the HUD and the GUI parse at
// the same time, so every access holds the lock.
std::mutex g_treatAsLock;
std::map<int, std::map<wxString, TreatAsEntry>> g_treatAs;

constexpr long long kStretchGapMs = 60LL * 60000LL;

wxString treatAsClass(int players, int maxSeat, bool allowHeadsUp, bool allow5Max, bool allow6Max)
{
    if (players <= 2 && maxSeat <= 2 && allowHeadsUp)
        return " (2 max)";
    if (players <= 5 && maxSeat <= 5 && allow5Max)
        return " (5 max)";
    if (players <= 6 && maxSeat <= 6 && allow6Max)
        return " (6 max)";
    return wxString();
}

// Whether the stretch covers the time: inside it, or less than 60 whole minutes before
// or after it. A time that is not valid belongs to no stretch.
bool covers(const TreatAsEntry& entry, const wxDateTime& when)
{
    if (!when.IsValid() || !entry.first.IsValid() || !entry.last.IsValid())
        return false;
    const long long t = when.GetValue().GetValue();
    const long long first = entry.first.GetValue().GetValue();
    const long long last = entry.last.GetValue().GetValue();
    if (t >= first && t <= last)
        return true;
    if (t < first)
        return first - t < kStretchGapMs;
    return t - last < kStretchGapMs;
}

bool isDigit(wxUniChar c)
{
    return c.GetValue() >= '0' && c.GetValue() <= '9';
}
}

wxString HandHistory::getTreatAs(int siteId, const wxString& tableName, int players, int maxSeat,
                                 const wxDateTime& handTime, bool allowHeadsUp, bool allow5Max, bool allow6Max)
{
    std::lock_guard<std::mutex> lock(g_treatAsLock);
    std::map<wxString, TreatAsEntry>& tables = g_treatAs[siteId];
    auto found = tables.find(tableName);
    if (found != tables.end() && covers(found->second, handTime))
    {
        TreatAsEntry& entry = found->second;
        const long long t = handTime.GetValue().GetValue();
        if (t < entry.first.GetValue().GetValue())
            entry.first = handTime;
        else if (t > entry.last.GetValue().GetValue())
            entry.last = handTime;
        if (players > entry.maxPlayers)
        {
            entry.maxPlayers = players;
            entry.suffix = treatAsClass(players, maxSeat, allowHeadsUp, allow5Max, allow6Max);
        }
        return entry.suffix;
    }
    TreatAsEntry entry;
    entry.maxPlayers = players;
    entry.tableName = tableName;
    entry.suffix = treatAsClass(players, maxSeat, allowHeadsUp, allow5Max, allow6Max);
    entry.first = handTime;
    entry.last = handTime;
    tables[tableName] = entry;
    return entry.suffix;
}

void HandHistory::databaseChange()
{
    std::lock_guard<std::mutex> lock(g_treatAsLock);
    g_treatAs.clear();
}

wxString HandHistory::fixChips(const wxString& amount, unsigned int flags)
{
    wxString text = amount;
    text.Trim(true).Trim(false);
    if (text.empty())
        return text;

    // A currency sign written after the number goes to the front.
    if ((flags & 8) && !isDigit(text.Last()))
        text = text.Last() + text.Left(text.length() - 1);

    // Blanks and no-break spaces between digit groups.
    if (flags & 2)
    {
        text.Replace(" ", "");
        text.Replace(wxString(wxUniChar(0x00A0)), "");
    }

    if (flags & 4)
    {
        const int comma = text.Find(',');
        if (comma == wxNOT_FOUND)
        {
            const int dot = text.Find('.');
            if (dot == wxNOT_FOUND)
                return text;
            // One dot followed by exactly three characters, or several dots, separate
            // thousands; any other single dot is the decimal point.
            const bool severalDots = text.find('.', static_cast<size_t>(dot) + 1) != wxString::npos;
            if (severalDots || text.Mid(static_cast<size_t>(dot) + 1).length() == 3)
                text.Replace(".", "");
            return text;
        }
        if (text.Mid(static_cast<size_t>(comma) + 1).length() < 3)
        {
            // A decimal comma: dots before it can only be thousands separators.
            text.Replace(".", "");
            text.Replace(",", ".");
        }
        text.Replace(",", "");
    }
    return text;
}

wxString HandHistory::getHandDesc(const wxString& player)
{
    if (m_board.getCount() != 5)
        return wxString();
    Array<wxString> hole;
    auto found = m_downCards.find(player);
    if (found != m_downCards.end())
        hole = found->second;

    wxString description;
    if (m_game == "Holdem")
    {
        if (hole.getCount() == 2)
            Hand::handTypeHoldem(hole, m_board, &description);
        return description;
    }
    // Every other game reads as Omaha. The eight-or-better low of "Omaha Hi/Lo"
    // (", low: ...") needs the Omaha hand analysis and is added once that exists.
    if (hole.getCount() == 4)
        Hand::handTypeOmaha(hole, m_board, &description);
    return description;
}

wxString HandHistory::generateAnonymousPlayerName(int seat, const wxString& name)
{
    const wxString key = wxString::Format("%s-%i", name, seat);
    return wxString::Format("P%i-%s", seat, Md5::generateChecksumUTF(key));
}
