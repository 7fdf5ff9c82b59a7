// Between the Table line and the summary: seats with stacks and bounties, blinds, antes,
// straddles and other posts (section 3), then hole cards, boards and actions of the four
// streets (sections 4 to 7); and the re-buy lines of tournament hands, in any section.
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsText.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Builder/HandFlags.h"

using PokerStarsText::endsWith;
using PokerStarsText::equals;
using PokerStarsText::has;
using PokerStarsText::isSeatLine;
using PokerStarsText::replaceAll;
using PokerStarsText::startsWith;

namespace
{
// The leading blank is part of the mark, so cutting its length off "posts big blind $2 and is
// all-in" leaves no blank at the end and lastWord finds the amount.
const wxString kAllIn = " and is all-in";

// The last word of a line: its text from the last blank on, the blank included (the
// whole line when it has no blank).
wxString lastWord(const wxString& line)
{
    const size_t blank = line.rfind(' ');
    return blank == wxString::npos ? line : line.substr(blank);
}

wxString leftTrimmed(wxString text)
{
    text.Trim(false);
    return text;
}

// Each letter stands in the flags at most once. The added mark is only ever set to true, so the
// caller must start it at false.
void appendFlag(wxString& flags, char letter, bool* added)
{
    if (flags.find(letter) == wxString::npos)
    {
        flags += letter;
        if (added)
            *added = true;
    }
}
}

// ---- Section 3: seats and posts -------------------------------------------------------------

void PokerStarsHandHistory::processPlayers(const wxString& line)
{
    // The order of the tests below matters: each form of line returns once handled, and the "*** "
    // line that ends the section is tried last.
    if (!verifyLine(line, true))
        return;
    wxString repaired;
    const wxString& L = currencyFixed(line, repaired);

    if (has(L, ": posts "))
    {
        // The post without its all-in mark.
        wxString cut;
        // The amount is read as the last word, so the all-in mark has to go first. From "Bob:
        // posts small blind $0.50 and is all-in" come the player "Bob", the kind "small" and the
        // amount text " $0.50", instead of " all-in".
        const bool postAllIn = L.EndsWith(kAllIn);
        if (postAllIn)
        {
            cut = L;
            cut.RemoveLast(kAllIn.length());
            m_blindAllIn = true;
        }
        const wxString& P = postAllIn ? cut : L;
        const wxString player = leftTrimmed(wxGetBetween(P, "", ": posts", 0, 0));
        const wxString amountText = lastWord(P);
        const double amount = convertCurrencyToDollars(amountText);
        const wxString kind = wxGetBetween(P, ": posts ", " ", 0, 0);

        if (has(P, " ante "))
        {
            // An ante returns before m_blindPosts is raised, so antes never use up one of the two
            // places kept for the regular blinds.
            onAntePost(player, amount);
            // The largest ante so far, its amount read once for the hand's later posts.
            if (m_anteAmountText != m_anteText)
            {
                // The number follows its text one ante post later. After antes of $1 and $2 the
                // text is $2 while the number is still 1; the next ante finds the texts different
                // and reads 2 before it compares.
                m_anteAmount = convertCurrencyToDollars(m_anteText);
                m_anteAmountText = m_anteText;
            }
            // Keeping the largest means that a player who is all-in for less does not lower the
            // ante written into the limit text.
            if (amount > m_anteAmount)
                m_anteText = amountText;
            return;
        }

        // Only the first two posts can be the regular blinds. A later "posts small & big blinds
        // $3" also has the kind "small", but before is then 2 or more, so it counts as a dead
        // blind.
        const int before = m_blindPosts++;
        if (before < 2 && equals(kind, "small"))
        {
            onBlindPostSmall(player, amount, 0);
            m_smallBlindPosted = amount;
        }
        else if (before < 2 && equals(kind, "big"))
        {
            onBlindPostBig(player, amount, 0);
            // The unknown posts further down are measured against this amount, and the summary
            // reads it to tell whether a big blind was posted at all.
            m_bigBlindPosted = amount;
        }
        else if (equals(kind, "straddle"))
            onStraddle(player, amount);
        else
        {
            onBlindPostDead(player, amount);
            m_deadBlinds[player] = true;
        }
        return;
    }

    // A straddle written without the word "posts". Unlike the form above it does not raise
    // m_blindPosts.
    if (has(L, ": straddle "))
    {
        const wxString player = leftTrimmed(wxGetBetween(L, "", ": straddle", 0, 0));
        if (L.EndsWith(kAllIn))
        {
            wxString cut = L;
            cut.RemoveLast(kAllIn.length());
            cut.Trim(true);
            onStraddle(player, convertCurrencyToDollars(lastWord(cut)));
        }
        else
            onStraddle(player, convertCurrencyToDollars(lastWord(L)));
        return;
    }

    if (has(L, "takes the add-on and receives"))
    {
        // In "Bob takes the add-on and receives 2000 chips for $5" the cost is all that follows
        // "chips for " and the chips are the number before " chips", here $5 and 2000.
        wxString player = wxGetBetween(L, "", "takes the add-on and receives", 0, 0);
        player.Trim(true).Trim(false);
        const double cost = convertCurrencyToDollars(wxGetBetween(L, "chips for ", "", 0, 0));
        const int chips = has(L, " chips ") ? wxGetAsInt(wxGetBetween(L, "and receives ", " chips", 0, 0), 10, 0) : 0;
        onTnySumAddons(player, 1, cost, chips);
        return;
    }

    // A seat line of a player named "unknown" also holds ": unknown "; its " in chips)" keeps it
    // out of here.
    if (has(L, ": unknown ") && !has(L, " in chips)"))
    {
        const wxString player = leftTrimmed(wxGetBetween(L, "", ": unknown ", 0, 0));
        const double amount = convertCurrencyToDollars(lastWord(L));
        if (amount <= 0.001)
            return;
        // Exactly two big blinds make a straddle: with a big blind of 2 an amount of 4 is a
        // straddle and 2 is a dead blind. While no big blind is posted the test can't hold, since
        // the amount is above 0.001 here.
        if (std::fabs(amount - 2.0 * m_bigBlindPosted) < 0.001)
            onStraddle(player, amount);
        else
        {
            onBlindPostDead(player, amount);
            m_deadBlinds[player] = true;
        }
        return;
    }

    if (isSeatLine(L))
    {
        double bounty = 0.0;
        if (has(L, " bounty)"))
        {
            if (startsWith(m_limit, "P|"))
            {
                // A tournament whose header showed no buy-in: the bounty tells the currency.
                const int end = PokerStarsText::find(L, " bounty)", 0);
                const int start = PokerStarsText::findReverse(L, " ", static_cast<size_t>(end));
                const wxString word = L.substr(static_cast<size_t>(start + 1), static_cast<size_t>(end - start - 1));
                // The symbol is taken from the bounty word itself: with "$5 bounty)" the "P|" in
                // the limit becomes "$0+$5|", and the limit is reported again.
                const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(word));
                m_limit.Replace("P|", wxString::Format("%s0+%s|", symbol, word));
                onHandLimit(m_limit);
            }
            // The bounty follows the last comma, as in "(1500 in chips, $5 bounty)". Searching
            // from the end passes over a comma in the player's name.
            const int comma = PokerStarsText::findReverse(L, ", ");
            wxString bountyText = comma >= 0 ? wxGetBetween(L.substr(static_cast<size_t>(comma + 2)), "", " bounty)", 0, 0)
                                             : wxString();
            bountyText.Trim(true).Trim(false);
            bounty = convertCurrencyToDollars(bountyText);
        }

        const int colon = PokerStarsText::find(L, ":", 5);
        const int seat = wxGetAsInt(L.substr(5, static_cast<size_t>(colon - 5)), 10, 0);

        // Searched from the end, because a name may hold " (" too. A player moved from another
        // table has a second pair of parentheses after the stack, so the search then goes one pair
        // further back.
        int paren = PokerStarsText::findReverse(L, " (");
        const int moved = PokerStarsText::find(L, "moved from another table", 0);
        if (moved >= 0 && paren >= 0)
            paren = PokerStarsText::findReverse(L, " (", static_cast<size_t>(paren));

        if (!has(L, "out of hand ") && paren > colon)
        {
            // For "Seat 3: Bob (1500 in chips)" the colon is at 6 and the parenthesis blank at 11,
            // so the name is the 3 letters from 8 and the stack runs from 13 to the next blank,
            // "1500".
            wxString name = L.substr(static_cast<size_t>(colon + 2), static_cast<size_t>(paren - colon - 2));
            bool anonymous = m_stealth;
            if (m_stealth && name.Freq(' ') > 1 && endsWith(L, ")"))
            {
                // A real name can stand in parentheses inside the name, as in "Player 3 (Bob)". It
                // replaces the whole name and the player is no longer anonymous.
                const int open = PokerStarsText::findReverse(name, "(");
                const wxString real = open >= 0 ? wxGetBetween(name.substr(static_cast<size_t>(open)), "(", ")", 0, 0)
                                                : wxString();
                name = real;
                anonymous = false;
            }
            if (has(name, "]") || has(name, "["))
                m_nameHasBracket = true;

            const int stackStart = paren + 2;
            const int stackEnd = PokerStarsText::find(L, " ", stackStart);
            const wxString stack = stackEnd < 0 ? L.substr(static_cast<size_t>(stackStart))
                                                : L.substr(static_cast<size_t>(stackStart),
                                                           static_cast<size_t>(stackEnd - stackStart));
            // The words after the stack.
            if (PokerStarsText::find(L, "energy", stackStart) >= 0 ||
                PokerStarsText::find(L, "Reload", stackStart) >= 0 || PokerStarsText::find(L, "X-Ray", stackStart) >= 0)
            {
                // A Power Up tournament.
                appendFlag(m_tourneyFlags, 'p', nullptr);
                bool added = false;
                // Every seat line can carry these words, but only the one that brings in the
                // letter S reports the table type.
                appendFlag(m_tourneyFlags, 'S', &added);
                if (added)
                    setTableTypeInfo();
            }

            onPlayerInfo(seat, name, convertCurrencyToDollars(stack), 0, anonymous, wxString(), bounty);
            // Seats count from 1 and the list from 0. The summary finds its players here by seat
            // number, and ends the hand once it has read m_seatedCount seat lines; players out of
            // hand are therefore neither stored nor counted.
            m_seatNames[seat - 1] = name;
            ++m_seatedCount;
            if (has(name, ": "))
                m_nameHasColon = true;
        }

        // Tested outside the block above, so the seat of a player who is out of hand also marks a
        // bounty tournament.
        if (has(L, "bounty)"))
        {
            bool added = false;
            appendFlag(m_tourneyFlags, 'b', &added);
            if (added)
                setTableTypeInfo();
        }
        return;
    }

    if (startsWith(L, "Cash Drop to Pot : total "))
    {
        wxString rest = L.substr(wxStrlen("Cash Drop to Pot : total "));
        rest.Trim(true).Trim(false);
        onStartingPot(convertCurrencyToDollars(rest));
        return;
    }

    if (startsWith(L, "*** "))
    {
        // Only now are all antes known. The ante goes in after the first word of the limit, so a
        // limit without a blank stays as it is.
        if (!m_anteText.empty() && has(m_limit, " "))
        {
            m_limit = m_limit.BeforeFirst(' ') + " Ante " + m_anteText + " " + m_limit.AfterFirst(' ');
            // The ante text still has the blank from lastWord: "$1/$2 NL" with " $0.25" first
            // gives two blanks after "Ante", then "$1/$2 Ante $0.25 NL".
            replaceAll(m_limit, "  ", " ");
            onHandLimit(m_limit);
        }
        // The lines that follow belong to the preflop section. The action begins after the seats,
        // posts and final limit have been reported.
        m_state = 4;
        onActionBegin(handFlags(m_handNumber));
        if (m_fastFold)
        {
            ignoreInHud(true);
            ignoreSeatInSession(true);
        }
    }
    // Any other line (sitting out, table messages) is only reported as a line.
}

// ---- Sections 4 to 7: the streets ---------------------------------------------------------------

namespace
{
// What parseAction wrote; an action whose verb it did not know has no player and is not
// reported.
struct ParsedAction
{
    // An instance is made anew for each line, so a player left empty means this line's verb was
    // unknown, not that an older value was kept.
    wxString player;
    HandHistory::e_action kind = HandHistory::e_none;
    double amount = 0.0;
    bool allIn = false;
};
}

void PokerStarsHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (processUncalled(line))
        return;
    if (startsWith(line, "Dealt to "))
    {
        // The last " [" is taken because a name may hold a bracket. "Dealt to " is 9 characters
        // long, so "Dealt to Bob [Ah Kd]" gives "Bob"; without a bracket the player is empty.
        const int bracket = PokerStarsText::findReverse(line, " [");
        const wxString player = bracket > 9 ? line.substr(9, static_cast<size_t>(bracket - 9)) : wxString();
        onDownCards(player, extractCards(line), true);
        return;
    }
    if (isActionLine(line))
    {
        ParsedAction a;
        parseAction(line, a.player, a.kind, a.amount, a.allIn);
        if (!a.player.empty())
            onPreflopAction(a.player, a.kind, a.amount, a.allIn, HandFlags::NO_CHANGE);
        return;
    }
    // Neither cards nor an action, so the line may open the next street or the summary.
    checkNextSection(line);
}

void PokerStarsHandHistory::processFlop(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (processUncalled(line))
        return;
    if (has(line, " FLOP ***"))
    {
        // The test above leaves out the start of the line, so "*** FIRST FLOP ***" and "*** SECOND
        // FLOP ***" match too; boardIndex tells the boards apart.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 3)
        {
            onError("Invalid flop line encountered: " + line);
            // The state leaves the streets at once, so the remaining lines are not read as flop
            // actions on a board that was never reported.
            m_state = 1;
            return;
        }
        onFlop(cards[0], cards[1], cards[2], boardIndex(line));
        return;
    }
    if (isActionLine(line))
    {
        ParsedAction a;
        parseAction(line, a.player, a.kind, a.amount, a.allIn);
        if (!a.player.empty())
            onFlopAction(a.player, a.kind, a.amount, a.allIn, HandFlags::NO_CHANGE);
        return;
    }
    checkNextSection(line);
}

void PokerStarsHandHistory::processTurn(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (processUncalled(line))
        return;
    if (has(line, " TURN ***"))
    {
        // Just the new card is expected: "*** TURN *** [2h 7d Jc] [9s]" has to give one card,
        // without the flop before it.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid turn line encountered: " + line);
            m_state = 1;
            return;
        }
        onTurn(cards[0], boardIndex(line));
        return;
    }
    if (isActionLine(line))
    {
        ParsedAction a;
        parseAction(line, a.player, a.kind, a.amount, a.allIn);
        if (!a.player.empty())
            onTurnAction(a.player, a.kind, a.amount, a.allIn, HandFlags::NO_CHANGE);
        return;
    }
    checkNextSection(line);
}

void PokerStarsHandHistory::processRiver(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (processUncalled(line))
        return;
    if (has(line, " RIVER ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid river line encountered: " + line);
            m_state = 1;
            return;
        }
        onRiver(cards[0], boardIndex(line));
        return;
    }
    // After the river a shown hand starts the summary.
    if (isActionLine(line) && !has(line, ": shows"))
    {
        ParsedAction a;
        parseAction(line, a.player, a.kind, a.amount, a.allIn);
        if (!a.player.empty())
            onRiverAction(a.player, a.kind, a.amount, a.allIn, HandFlags::NO_CHANGE);
        return;
    }
    // Lines with ": shows" arrive here too, although they look like actions.
    checkNextSection(line);
}

// ---- Re-buys, in any section -----------------------------------------------------------------

bool PokerStarsHandHistory::processRebuys(const wxString& line)
{
    if (line.empty())
        return false;

    if (has(line, " re-buys "))
    {
        const wxString player = wxGetBetween(line, "", " re-buys ", 0, 0);
        // In "Bob re-buys and receives 1500 chips for $5.00" the last word is "$5.00" once its
        // blank is trimmed, and dropping the first character, the currency sign, leaves 5.00. A
        // price in points ends in "FPPs" and is read from the words before it.
        wxString costWord = lastWord(line);
        costWord.Trim(false);
        double cost = 0.0;
        const bool points = equals(costWord, "FPPs");
        if (points)
            cost = wxGetAsDouble(wxGetBetween(line, " for ", " FPPs", 0, 0), 0.0);
        else if (!costWord.empty())
            cost = wxGetAsDouble(costWord.substr(1), 0.0);
        const int chips =
            has(line, " chips ") ? wxGetAsInt(wxGetBetween(line, "receives ", " chips", 0, 0), 10, 0) : 0;

        // One record per player gathers all of the player's re-buys. An index is kept rather than
        // a reference, because adding a record may move the others in memory.
        int index = -1;
        for (int i = 0; i < m_places.getCount(); ++i)
            if (m_places[i].player == player)
            {
                index = i;
                break;
            }
        if (index >= 0)
            m_places[index].place_text = line;
        else
        {
            buffered_place place;
            place.player = player;
            m_places.add(place);
            index = m_places.getCount() - 1;
        }

        // The date decides whether the fee is part of the price, so without a valid one no re-buy
        // is counted.
        if (!m_handTime.IsValid())
        {
            onError("Date error - possible invalid file.");
            return false;
        }

        // From March 2016 a re-buy costs the buy-in and the fee.
        double price = convertCurrencyToDollars(m_buyin);
        if (m_handTime.IsLaterThan(m_rebuyFeeFrom))
            price += convertCurrencyToDollars(m_fee);
        int count = 1;
        if (price >= 0.01)
        {
            // One line can stand for several re-buys. With a buy-in of $5 and a fee of $0.50 a
            // cost of $11 gives 1100 / 550 = 2; the division drops any remainder.
            const long long priceCents = static_cast<long long>(price * 100);
            count = priceCents > 0 ? static_cast<int>(static_cast<long long>(cost * 100) / priceCents) : 1;
        }

        buffered_place& place = m_places[index];
        place.rebuy_count += count;
        // Points are no money, so they add nothing to the cost, while the count and the chips
        // still grow.
        place.rebuy_cost += points ? 0.0 : cost;
        place.rebuy_chips += chips;
        return true;
    }

    if (has(line, " adds ") && endsWith(line, "stack(s) remaining."))
    {
        // Marks the tournament as one with re-buys and add-ons.
        onTnySumRebuy(0.00001);
        onTnySumAddon(0.00001);
    }
    // Also reached after the add-on mark above: such a line is not taken, only noted.
    return false;
}
