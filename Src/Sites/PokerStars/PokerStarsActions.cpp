// The lines between the hole cards and the summary: player actions, uncalled bets, cards
// shown, street markers (with the boards of a hand run more than once) and the lines that
// start the summary.
#include <wx/arrstr.h>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsText.h"

using PokerStarsText::equals;
using PokerStarsText::has;
using PokerStarsText::removeAll;
using PokerStarsText::startsWith;

namespace
{
// Power Up tournaments.
constexpr char kFlagPowerUp[] = "p";

constexpr char kAllIn[] = " and is all-in";
const size_t kAllInLength = sizeof(kAllIn) - 1;

// Made once: a literal would be converted to a text on every call.
const wxString kBlank = " ";
}

bool PokerStarsHandHistory::isActionLine(const wxString& line)
{
    if (has(tourney_flags, kFlagPowerUp) &&
        (has(line, " plays ") || has(line, " discards ") || has(line, " receives ") ||
         has(line, " destroys ") || has(line, "NEW BOARD") || has(line, " peeks ")))
    {
        onReplayerMessage(line);
        return true;
    }
    if (!has(line, ": "))
        return false;
    if (startsWith(line, "***"))
        return !has(line, "{Rake:");
    return true;
}

void PokerStarsHandHistory::parseAction(const wxString& line, wxString& player, HandHistory::e_action& kind,
                                        double& amount, bool& allIn)
{
    wxString repaired;
    const wxString& fixedLine = currencyFixed(line, repaired);
    const int colon = PokerStarsText::find(fixedLine, ": ", 0);
    // Lines without a player's colon (power-up announcements) carry no verb of ours.
    if (colon < 0)
        return;
    wxString name = fixedLine.substr(0, static_cast<size_t>(colon));
    name.Trim(false);

    // The text read from here on; a copy is made only where it is cut.
    wxString cut;
    const wxString* f = &fixedLine;

    // "... and has reached the $x cap": the player is all-in for the cap; the rest of the
    // phrase is no part of the amount.
    bool capped = false;
    const int cap = PokerStarsText::find(fixedLine, " and has reached the ", 0);
    if (cap >= 0)
    {
        cut = fixedLine.substr(0, static_cast<size_t>(cap));
        f = &cut;
        capped = true;
    }

    // A name that itself contains ": " is found among the seated names.
    size_t verbStart = static_cast<size_t>(colon) + 2;
    if (name_has_colon)
        for (const wxString& seated : seat_names)
            if (!seated.empty() && f->StartsWith(seated + ": "))
            {
                name = seated;
                verbStart = seated.length() + 2;
                break;
            }

    // The verb: the word after the name's colon.
    size_t verbEnd = verbStart;
    if (verbStart < f->length())
    {
        verbEnd = f->find(' ', verbStart);
        if (verbEnd == wxString::npos)
            verbEnd = f->length();
    }
    const auto verbIs = [&](const char* word, size_t length) {
        if (verbEnd - verbStart != length)
            return false;
        const wxStringCharType* v = f->wx_str() + verbStart;
        for (size_t i = 0; i < length; ++i)
            if (v[i] != static_cast<wxStringCharType>(word[i]))
                return false;
        return true;
    };

    if (verbIs("folds", 5))
    {
        kind = HandHistory::e_fold;
        const Array<wxString> cards = extractCards(*f);
        if (cards.getCount() > 0)
            onShowdown(name, cards, true);
    }
    else if (verbIs("checks", 6))
        kind = HandHistory::e_check;
    else if (verbIs("calls", 5))
        kind = HandHistory::e_call;
    else if (verbIs("bets", 4))
        kind = HandHistory::e_bet;
    else if (verbIs("raises", 6))
        kind = HandHistory::e_raise;
    else if (verbIs("shows", 5))
    {
        kind = HandHistory::e_none;
        if (showCards(*f, name, false))
            return;
    }
    else
        return;

    allIn = has(*f, kAllIn);
    if (allIn)
    {
        if (f != &cut)
        {
            cut = *f;
            f = &cut;
        }
        if (has(tourney_flags, kFlagPowerUp))
            removeAll(cut, " (and freezes the current board cards)");
        cut.RemoveLast(kAllInLength);
    }
    if (capped)
        allIn = true;

    double value = 0.0;
    if (kind == HandHistory::e_call || kind == HandHistory::e_bet || kind == HandHistory::e_raise)
        value = convertCurrencyToDollars(f->AfterLast(' '));

    player = name;
    amount = value;

    if (allIn)
    {
        // A dead-blind poster all-in: the uncalled part of the bet is taken back.
        if (dead_blind_posters[name])
            dead_blind_allin = true;
    }
}

bool PokerStarsHandHistory::processUncalled(const wxString& line)
{
    if (!startsWith(line, "Uncalled bet "))
        return false;
    const double amount = convertCurrencyToDollars(wxGetBetween(fixCurrency(line), "(", ")", 0, 0));
    const wxString player = wxGetBetween(line, " returned to ", "", 0, 0);
    bool deduct = false;
    if (!max_ante.empty() && forced_post_allin)
        deduct = true;
    else if (dead_blind_allin)
    {
        dead_blind_posters[player];
        deduct = true;
    }
    onUncalledBet(player, amount, deduct);
    return true;
}

Array<wxString> PokerStarsHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    // A seated name with "[" in it would be taken for the cards: the text read starts
    // after it.
    size_t from = 0;
    if (name_has_bracket)
        for (const wxString& seated : seat_names)
            if (!seated.empty() && line.StartsWith(seated))
            {
                if (line.length() <= seated.length() + 1)
                    return cards;
                from = seated.length() + 1;
                break;
            }

    const size_t open = line.find_last_of('[');
    if (open == wxString::npos || open < from)
        return cards;
    const size_t close = line.find(']', open + 1);
    const wxString inside = line.substr(open + 1, close == wxString::npos ? wxString::npos : close - open - 1);
    const wxStringArray items = wxTokenize(inside, kBlank, false);
    for (const wxString& item : items)
        cards.add(item);
    return cards;
}

bool PokerStarsHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() == 0)
        return false;
    onShowdown(player, cards, mucked);
    return true;
}

void PokerStarsHandHistory::checkNextSection(const wxString& line)
{
    // Chat that may quote anything.
    if (has(line, "said, \""))
        return;

    if (startsWith(line, "*** "))
    {
        // Markers of a further board keep the section and are reported for their board.
        const bool second = startsWith(line, "*** SECOND ");
        if (startsWith(line, "*** HOLE "))
            section = 4;
        else if (has(line, " FLOP ***"))
        {
            if (!second)
                section = 5;
            processFlop(line);
        }
        else if (has(line, " TURN ***"))
        {
            if (!second)
                section = 6;
            processTurn(line);
        }
        else if (has(line, " RIVER ***"))
        {
            if (!second)
                section = 7;
            processRiver(line);
        }
        else if (has(line, " FIRST SHOW DOWN ***") || has(line, " SECOND SHOW DOWN ***") ||
                 has(line, " FIRST SHOWDOWN ***") || has(line, " SECOND SHOWDOWN ***"))
            run_it_twice_showdown = true;
        else if (section != 8 && startsWith(line, "*** SUMMARY"))
        {
            section = 8;
            onActionEnd();
        }
    }

    if (has(line, ": shows") || has(line, ": mucks") || has(line, " collected "))
    {
        section = 8;
        onActionEnd();
        processSummary(line);
    }
}

int PokerStarsHandHistory::boardIndex(const wxString& line)
{
    if (startsWith(line, "*** SECOND "))
        return 1;
    if (startsWith(line, "*** THIRD "))
        return 2;
    if (startsWith(line, "*** FOURTH "))
        return 3;
    return 0;
}

wxString getDelimitedTokens(const wxString& text, const wxString& key, wxChar delimiter)
{
    const wxArrayString parts = wxSplit(text, delimiter, '\\');
    for (const wxString& part : parts)
    {
        const int at = wxFind(part, key, 0);
        if (at >= 0)
        {
            wxString value = part.substr(static_cast<size_t>(at) + key.length());
            value.Trim(true);
            return value;
        }
    }
    return wxString();
}
