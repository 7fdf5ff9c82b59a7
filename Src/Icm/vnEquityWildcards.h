#pragma once

#include <wx/string.h>

#include "Core/Array.h"

// Wildcard cards of the equity calculator: "**" any card, "*h" any heart, "A*" any ace.
// These turn the tokens into concrete cards: every matching card (the hands a Hold'em entry
// stands for) or one drawn at random (board and dead cards, Omaha hands). Cards already in
// the same hand, on the board or among the dead cards are never produced; other players'
// cards are not looked at. Pure functions of their arguments and the process-wide random
// generator, safe on any thread.
class vnEquityWildcards
{
public:
    vnEquityWildcards() = delete;

    // The cards a token stands for, less the cards of `known` (a hand text) and of the board
    // and dead lists: with `all` every survivor as `known` + card, joined by ","; otherwise
    // one survivor drawn at random. Empty when none is left.
    static wxString getWildCard(const wxString& known, const wxString& wildcard, const Array<wxString>& board,
                                const Array<wxString>& dead, bool all);
    // Replaces the first occurrence of the token in `text` by one random matching card (the
    // rest of the text counting as known); the position it stood at, -1 when the token is
    // empty or not in the text.
    static int insertWildcard(wxString& text, const wxString& wildcard, const Array<wxString>& board,
                              const Array<wxString>& dead);
    // Replaces entry `entry` of player `player`'s hand list by every concrete hand it stands
    // for, resolving the first token of the player's wildcard list `list` and, recursively,
    // any wildcard still left in the hand. The entry's index, -1 for an empty token.
    static int insertWildcardExpanded(int player, int list, int entry, Array<Array<Array<wxString>>>& wildcards,
                                      Array<Array<wxString>>& players, const Array<wxString>& board,
                                      const Array<wxString>& dead);
};
