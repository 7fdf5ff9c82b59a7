// The players section of a GGPoker hand: seats, stacks, bounties, posts and straddles.

#include <cmath>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"
#include "Sites/GGPoker/GGPokerText.h"
#include "Sites/PokerStars/PokerStarsText.h"

using namespace GGText;
using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

// Each line is tried against the tests in order and leaves at the first match, so a "*** " heading
// that matched none of them reaches the bottom. That heading closes the section: the ante goes
// into the limit, the gathered straddles are reported and the state moves to preflop. Amounts are
// read from the currency-fixed copy, the all-in words from the text as received.
void GGPokerHandHistory::processPlayers(const wxString& received)
{
    if (!verifyLine(received, true))
        return;
    const wxString line = fixCurrency(received);
    if (has(line, ": posts "))
    {
        processPost(line, received);
        return;
    }
    if (has(line, ": straddle "))
    {
        const wxString name = trimmedLeft(before(line, L": straddle"));
        wxString rest = line;
        // " and is all-in" is 14 characters long. Without the cut, lastWord would return "all-in"
        // instead of the amount.
        if (endsWith(rest, " and is all-in"))
            rest = trimmedRight(rest.Left(rest.length() - 14));
        straddleSeen = true;
        addStraddle(name, convertCurrencyToDollars(lastWord(rest)), has(received, "is all-in"));
        return;
    }
    if (has(line, "takes the add-on and receives"))
    {
        const wxString name = trimmed(before(line, L"takes the add-on and receives"));
        onTnySumAddons(name, 1, convertCurrencyToDollars(after(line, L"chips for ")), 0);
        return;
    }
    if (has(line, ": unknown ") && !has(line, " in chips)"))
    {
        const wxString name = trimmedLeft(before(line, L": unknown "));
        const double amount = convertCurrencyToDollars(lastWord(line));
        if (amount > 0.001)
        {
            // An unnamed post of twice the big blind is taken as a straddle, any other as a dead
            // blind. With a big blind of 1.00, 2.00 is a straddle and 1.50 is dead. bigBlindPosted
            // is set by processPost, so the big blind's line has to come first.
            if (std::abs(amount - 2 * bigBlindPosted) < 0.001)
                addStraddle(name, amount, false);
            else
            {
                onBlindPostDead(name, amount);
                committedByPlayer[name] += amount;
                deadBlindPosted[name] = true;
            }
        }
        return;
    }
    if (isSeatLine(line))
    {
        processSeat(line);
        return;
    }
    if (startsWith(line, "Cash Drop to Pot : total "))
    {
        // 25 is the length of "Cash Drop to Pot : total ", so what is left is the amount.
        onStartingPot(convertCurrencyToDollars(trimmed(line.Mid(25))));
        return;
    }
    if (!startsWith(line, "*** "))
        return;

    if (!anteText.empty() && has(limitText, " "))
    {
        // The ante goes in after the first word: "$1/$2 NL" with an ante of "$0.25" becomes "$1/$2
        // Ante $0.25 NL". Double blanks are then reduced and commas removed before the new limit
        // is reported.
        wxString limit = limitText.BeforeFirst(' ') + L" Ante " + anteText + L" " + limitText.AfterFirst(' ');
        limit = wxReplace(limit, L"  ", L" ");
        limitText = wxReplace(limit, L",", L"");
        onHandLimit(limitText);
    }
    // Straddles are held back until here because a player may straddle more than once. Such a
    // player is reported once, with the amount read last.
    for (const wxString& name : straddlers)
        onStraddle(name, straddleByPlayer[name]);
    parseState = statePreflop;
    onActionBegin(handFlags);
    if (fastFold)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }
}

// Antes are settled first and do not count as blinds. The first two other posts are read by their
// kind word as small blind, big blind, straddle or dead; from the third on, a post is either a
// straddle or dead. Stacks must already be known from processSeat for the comparison with the
// stack to work.
void GGPokerHandHistory::processPost(const wxString& postLine, const wxString& received)
{
    wxString line = postLine;
    if (endsWith(line, " and is all-in"))
    {
        line = line.Left(line.length() - 14);
        postAllIn = true;
    }
    const wxString name = trimmedLeft(before(line, L": posts"));
    const wxString amountText = lastWord(line);
    double amount = convertCurrencyToDollars(amountText);
    const auto stack = stackByPlayer.find(name);
    // A post that takes the whole stack is noted even when the line does not say all-in.
    // processUncalled uses this for tournament hands. The tolerance of 0.001 absorbs rounding in
    // the doubles.
    if (stack != stackByPlayer.end() && std::abs(stack->second - amount) < 0.001)
        postEqualsStack = true;
    const wxString kindWord = after(line, L": posts ").BeforeFirst(' ');
    const bool allIn = has(received, "is all-in");

    if (has(line, " ante "))
    {
        // The largest ante sets the text, so a short one from a nearly empty stack does not lower
        // it: after 25, an ante of 10 leaves 25 in place.
        if (convertCurrencyToDollars(anteText) < amount)
            anteText = amountText;
        onAntePost(name, amount);
        committedByPlayer[name] = amount;
        return;
    }
    // From here on, before is the number of earlier blind posts and hides the text function of the
    // same name, so the player's name has to be cut out above.
    const int before = blindPostCount++;
    // With posts small, big, big, the third arrives with before at 2 and is booked as dead,
    // although its kind word is "big".
    if (before >= 2)
    {
        if (kindWord == L"straddle" || kindWord == L"third")
        {
            straddleSeen = true;
            addStraddle(name, amount, allIn);
            committedByPlayer[name] += amount;
        }
        else
        {
            onBlindPostDead(name, amount);
            deadBlindPosted[name] = true;
            committedByPlayer[name] += amount;
            deadBlindPlayer = name;
            ++deadBlindCount;
        }
        return;
    }
    if (kindWord == L"small")
    {
        // In a cash game the post must match the stake to within 0.001. On a mismatch the hand is
        // reset and the method returns before any blind is reported.
        if (gameKind == L"Cash" && std::abs(stakeSmallBlind - amount) > 0.001)
        {
            onError(wxString::Format(L"Invalid blind amounts (stake:%.2f vs small:%.2f) - Hand#%s", stakeSmallBlind,
                                     amount, handNumber));
            reset();
            return;
        }
        if (tournamentNumber.empty() && onRetry(handNumber) == 3)
            amount = stakeSmallBlind;
        smallBlindPosted = amount;
        onBlindPostSmall(name, amount, 0);
        committedByPlayer[name] += amount;
        smallBlindPlayer = name;
    }
    else if (kindWord == L"big")
    {
        if (gameKind == L"Cash" && std::abs(stakeBigBlind - amount) > 0.001)
        {
            onError(wxString::Format(L"Invalid blind amounts (stake:%.2f vs big:%.2f) - Hand#%s", stakeBigBlind, amount,
                                     handNumber));
            reset();
            return;
        }
        if (onRetry(handNumber) == 3)
            amount = stakeBigBlind;
        // Kept for later steps: processPlayers compares unnamed posts with twice this amount, and
        // processSummarySeat checks whether a big blind was posted at all.
        bigBlindPosted = amount;
        if (tournamentNumber.empty())
        {
            if (startsWith(limitText, "P"))
            {
                // The currency of the post names the play-money mark's real currency.
                const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(amountText));
                // Just the first character, the "P", is exchanged; if the post's currency has no
                // symbol, the limit stays as it was.
                if (!symbol.empty())
                    limitText = symbol + limitText.Mid(1);
            }
            // Has to follow the symbol exchange, so that the check sees the limit with its final
            // currency.
            checkLimitAfterBb();
        }
        onBlindPostBig(name, amount, 0);
        committedByPlayer[name] += amount;
        bigBlindPlayer = name;
    }
    else if (kindWord == L"straddle")
    {
        straddleSeen = true;
        addStraddle(name, amount, allIn);
        committedByPlayer[name] += amount;
    }
    else
    {
        onBlindPostDead(name, amount);
        committedByPlayer[name] += amount;
        deadBlindPosted[name] = true;
        ++deadBlindCount;
    }
}

// The seat number is read from before the first colon, and the name runs from there to the bracket
// that opens the stack. Searching for that bracket from the right keeps names that contain
// brackets whole. The method also sets up the per-player maps, so seat lines must be read before
// posts and actions.
void GGPokerHandHistory::processSeat(const wxString& line)
{
    const int colon = wxFind(line, L":", 0);
    const int seat = wxGetAsInt(wxGetBetween(line, L" ", L":", 0, 0), 10, 0);
    double bounty = 0;
    if (has(line, " bounty)"))
    {
        if (startsWith(limitText, "P|"))
        {
            const int end = wxFind(line, L" bounty)", 0);
            const int blank = wxFindReverse(line, L" ", end);
            const wxString word = blank >= 0 ? line.Mid(blank + 1, end - blank - 1) : wxString();
            const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(word));
            // With a bounty of "$5", "P|" becomes "$0+$5|". The text then no longer starts with
            // "P|", so later seats skip this step.
            limitText = wxReplace(limitText, L"P|", wxString::Format(L"%s0+%s|", symbol, word));
            onHandLimit(limitText);
        }
        bounty = convertCurrencyToDollars(trimmedRight(wxGetBetweenReverse(line, L", ", L" bounty)", 0, 0)));
    }
    int end = line.rfind(L" (") == wxString::npos ? -1 : static_cast<int>(line.rfind(L" ("));
    // The remark about the move can bring a bracket of its own after the stack, so the search goes
    // on to the left from the last one.
    if (has(line, "moved from another table") && end > 0)
        end = wxFindReverse(line, L" (", end);
    // The name starts two characters after the colon, past ": ". The last condition makes sure it
    // has at least one character.
    if (!has(line, "out of hand ") && colon >= 0 && end > colon + 2)
    {
        wxString name = line.Mid(colon + 2, end - colon - 2);
        bool replaced = false;
        // On such a table the real name can stand in brackets after a label: "Big Blind (Bob)" has
        // two blanks and becomes "Bob".
        if (stealthTable && countOf(name, ' ') >= 2 && endsWith(line, ")"))
        {
            const size_t open = name.rfind('(');
            if (open != wxString::npos)
            {
                const size_t shut = name.find(')', open);
                name = name.Mid(open + 1, shut == wxString::npos ? wxString::npos : shut - open - 1);
                replaced = true;
            }
        }
        // Makes extractCards strip the seat name before it looks for cards, since the name's own
        // brackets could be taken for them.
        if (has(name, "]") || has(name, "["))
            seatNameHasBracket = true;
        // Two characters skip " (", so "(1500 in chips)" gives "1500". The full tail is kept for
        // the power-up words tested below.
        wxString stackText = line.Mid(static_cast<size_t>(end + 2));
        const wxString tail = stackText;
        stackText = stackText.BeforeFirst(' ');
        if (has(tail, "energy") || has(tail, "Reload") || has(tail, "X-Ray"))
        {
            addTournamentFlag(TourneyDetect::TFLAG_POWERUP);
            if (!tournamentFlags.Contains(TourneyDetect::TFLAG_SNG))
            {
                tournamentFlags += TourneyDetect::TFLAG_SNG;
                setTableTypeInfo();
            }
        }
        const double stack = convertCurrencyToDollars(stackText);
        bool flag = true;
        // For a player called "hero" in any letter case, the flag is true just on a stealth table
        // where the name was not taken from brackets. Other names keep true.
        if (name.Lower() == L"hero")
            flag = stealthTable && !replaced;
        onPlayerInfo(seat, name, stack, 0, flag, wxString(), bounty);
        // seatNames has its first seat at index 0. A seat outside 1 to 10 still counts as a player
        // but gets no entry, so processSummarySeat cannot find its name.
        if (seat >= 1 && seat <= 10)
            seatNames[seat - 1] = name;
        committedByPlayer[name] = 0;
        stackByPlayer[name] = stack;
        ++playerCount;
        // Tells parseAction that the first ": " in a line may belong to the name rather than end
        // it.
        if (has(name, ": "))
            seatNameHasColon = true;
    }
    if (has(line, "bounty)") && !tournamentFlags.Contains(TourneyDetect::TFLAG_PROGBOUNT))
    {
        tournamentFlags += TourneyDetect::TFLAG_PROGBOUNT;
        setTableTypeInfo();
    }
}

// The flags form a set held in a string; the test keeps a flag from being added twice.
void GGPokerHandHistory::addTournamentFlag(const char* letter)
{
    if (!tournamentFlags.Contains(letter))
        tournamentFlags += letter;
}

// A player is listed once in straddlers but counted on each call. A count above 1 is what
// processUncalled treats as several straddles. The amount is overwritten, so the latest one
// stands.
void GGPokerHandHistory::addStraddle(const wxString& player, double amount, bool allIn)
{
    const auto found = straddleCountByPlayer.find(player);
    if (found != straddleCountByPlayer.end())
        ++found->second;
    else
    {
        straddleCountByPlayer[player] = 1;
        straddlers.add(player);
    }
    if (allIn)
        allInStraddlers.add(player);
    straddleByPlayer[player] = amount;
}

// Compares what each named seat has put in with its starting stack and stops at the first excess.
// With a stack of 10, 10.01 sets the flag and 10.0005 does not. A player missing from either map
// counts as 0 there.
void GGPokerHandHistory::checkBetsDontExceedChips()
{
    for (const wxString& name : seatNames)
    {
        if (name.empty())
            continue;
        const auto committed = committedByPlayer.find(name);
        const auto stack = stackByPlayer.find(name);
        const double put = committed == committedByPlayer.end() ? 0 : committed->second;
        const double had = stack == stackByPlayer.end() ? 0 : stack->second;
        if (put > had + 0.001)
        {
            betsExceededChips = true;
            return;
        }
    }
}
