/*
 * Replaces wildcard tokens in hand texts by real cards. Both insert methods cut the token out of
 * the hand and pass what remains to getWildCard, which lists the token's cards, strikes those
 * already in use, and returns one card or every completed hand. Hand texts are plain runs of
 * two-character cards without separators, and the steps through them rely on that.
 */
#include "Icm/vnEquityWildcards.h"

#include <vector>

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"

namespace
{
const char kRanks[] = "23456789TJQKA";

// The order here is the order of the expanded hands: "A*" gives Ah, Ad, Ac, As, and "*h" gives 2h
// up to Ah.
std::vector<wxString> candidates(const wxString& wildcard)
{
    std::vector<wxString> list;
    if (wildcard == "**")
    {
        // Card-index order: clubs, diamonds, hearts, spades, each from the deuce up.
        for (const char suit : {'c', 'd', 'h', 's'})
            for (int r = 0; r < 13; ++r)
                list.push_back(wxString::Format("%c%c", kRanks[r], suit));
    }
    else if (wildcard.StartsWith("*"))
    {
        const wxChar suit = wildcard.length() > 1 ? wxChar(wildcard[1].GetValue()) : wxChar('*');
        for (int r = 0; r < 13; ++r)
            list.push_back(wxString::Format("%c%c", kRanks[r], suit));
    }
    else
    {
        const wxChar rank = wildcard.empty() ? wxChar(L'*') : wxChar(wildcard[0].GetValue());
        for (const char suit : {'h', 'd', 'c', 's'})
            list.push_back(wxString::Format("%c%c", rank, suit));
    }
    return list;
}

bool listed(const Array<wxString>& list, const wxString& card)
{
    for (const wxString& entry : list)
        if (entry == card)
            return true;
    return false;
}
} // namespace

wxString vnEquityWildcards::getWildCard(const wxString& known, const wxString& wildcard,
                                        const Array<wxString>& board, const Array<wxString>& dead, bool all)
{
    std::vector<wxString> list = candidates(wildcard);
    // Runs from the end because erasing shifts the later entries down; the indexes still to be
    // visited stay valid.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
    {
        bool drop = listed(board, list[i]) || listed(dead, list[i]);
        for (size_t at = 0; !drop && at < known.length(); at += 2)
            drop = known.Mid(at, 2) == list[i];
        if (drop)
            list.erase(list.begin() + i);
    }
    if (list.empty())
        return wxString();
    // The single draw returns the bare card, while the full list below puts known in front of each
    // card.
    if (!all)
        return list[static_cast<size_t>(vnxRandom32UpTo(static_cast<int>(list.size())))];
    wxString result;
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (i)
            result += ",";
        result += known + list[i];
    }
    return result;
}

int vnEquityWildcards::insertWildcard(wxString& text, const wxString& wildcard, const Array<wxString>& board,
                                      const Array<wxString>& dead)
{
    if (wildcard.empty())
        return -1;
    const int at = text.Find(wildcard);
    if (at == wxNOT_FOUND)
        return -1;
    // The token goes first so that only the other cards count as known. The new card is appended,
    // not put back in place: "A*Kd" may become "KdAs" while 0 is returned.
    text.Remove(static_cast<size_t>(at), 2);
    text += getWildCard(text, wildcard, board, dead, false);
    return at;
}

int vnEquityWildcards::insertWildcardExpanded(int player, int list, int entry,
                                              Array<Array<Array<wxString>>>& wildcards,
                                              Array<Array<wxString>>& players, const Array<wxString>& board,
                                              const Array<wxString>& dead)
{
    // Copies of an Array share their elements, and the recursive call depends on it: it finds the
    // added hand and token list through players and wildcards.
    Array<Array<wxString>> playerWilds = wildcards[player];
    Array<wxString> hands = players[player];
    const Array<wxString> tokens = playerWilds[list];
    const wxString token = tokens.isEmpty() ? wxString() : tokens[0];
    if (token.empty())
        return -1;
    wxString hand = hands[entry];
    const int at = hand.Find(token);
    if (at == wxNOT_FOUND)
        return entry;
    hand.Remove(static_cast<size_t>(at), 2);
    const wxString expanded = getWildCard(hand, token, board, dead, true);
    // No comma means at most one card was left, so the entry is overwritten in place, with an
    // empty text if there was none.
    if (expanded.Find(',') == wxNOT_FOUND)
    {
        hands[entry] = expanded;
        return entry;
    }
    const wxStringArray items = vnTokenizeByString(expanded, ",");
    for (const wxString& item : items)
    {
        hands.add(item);
        if (item.Find('*') != wxNOT_FOUND)
        {
            // Cards are appended behind what remained, so a wildcard still open stands first:
            // "***h" yields items such as "*h2c", and "*h" is resolved next.
            Array<wxString> more;
            more.add(item.Mid(0, 2));
            more.add(item.Mid(2, 2));
            playerWilds.add(more);
            insertWildcardExpanded(player, playerWilds.getCount() - 1, hands.getCount() - 1, wildcards, players,
                                   board, dead);
            playerWilds.removeAt(playerWilds.getCount() - 1);
        }
    }
    // Removed last, so entry keeps its meaning during the loop. "AhA*" is thus replaced by AhAd,
    // AhAc and AhAs at the end of the list.
    hands.removeAt(entry);
    return entry;
}
