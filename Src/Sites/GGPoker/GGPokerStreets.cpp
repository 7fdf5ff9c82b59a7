// The betting of a GGPoker hand: hole cards, the streets with their boards (several when a
// hand is dealt more than once), actions, cash-outs and uncalled bets.

#include <cmath>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/GGPoker/GGPokerHandHistory.h"
#include "Sites/GGPoker/GGPokerText.h"
#include "Sites/PokerStars/PokerStarsText.h"

using namespace GGText;
using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::startsWith;

namespace
{
constexpr unsigned long long ALL_BITS = ~0ull;
// checkNextSection tests this bit in handFlags to pass over a flop heading that has no cards.
constexpr unsigned long long ALL_IN_OR_FOLD = 1ull << 39;
}

// The street methods share one shape: uncalled bets first, then the cards the street deals, then
// actions. What is left goes to checkNextSection, which may move the hand to another street.
void GGPokerHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (startsWith(line, "Dealt to "))
    {
        const wxString rest = line.Mid(9);
        // Searching from the right finds the cards' bracket even when the name contains " ["
        // itself.
        const size_t bracket = rest.rfind(L" [");
        const wxString name = bracket == wxString::npos ? rest : rest.Left(bracket);
        onDownCards(name, extractCards(line), true);
        return;
    }
    if (isActionLine(line))
    {
        const action_line action = readAction(line);
        // The state is tested after the read, so an action whose reading took the hand out of
        // preflop is not reported.
        if (parseState == statePreflop)
            onPreflopAction(action.player, action.kind, action.amount, action.allIn, ALL_BITS);
        return;
    }
    checkNextSection(line);
}

// Called for lines within the street and also by checkNextSection with the heading itself, so that
// one heading both changes the state and deals the board.
void GGPokerHandHistory::processFlop(const wxString& line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (has(line, " FLOP ***"))
    {
        const Array<wxString> cards = extractCards(line);
        // Any other number of cards leaves flopSeen unset and deals nothing, without an error.
        // processTurn can then still recover the flop from its own heading.
        if (cards.getCount() == 3)
        {
            flopSeen = true;
            onFlop(cards[0], cards[1], cards[2], boardIndex(line));
        }
        return;
    }
    if (isActionLine(line))
    {
        const action_line action = readAction(line);
        onFlopAction(action.player, action.kind, action.amount, action.allIn, ALL_BITS);
        return;
    }
    checkNextSection(line);
}

void GGPokerHandHistory::processTurn(const wxString& line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (has(line, " TURN ***"))
    {
        // The flop must be reported before the turn, so a missing one is rebuilt from the turn
        // heading first.
        if (!flopSeen)
            processAbsentFlop(line);
        // The last bracket holds the new card: "*** TURN *** [2h 7c Kd] [9s]" gives just 9s. Any
        // count other than one is reported as an error and ends the street.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 1)
            onTurn(cards[0], boardIndex(line));
        else
        {
            onError(L"Invalid turn line encountered: " + line);
            parseState = stateGameInfo;
        }
        return;
    }
    if (isActionLine(line))
    {
        const action_line action = readAction(line);
        onTurnAction(action.player, action.kind, action.amount, action.allIn, ALL_BITS);
        return;
    }
    checkNextSection(line);
}

void GGPokerHandHistory::processRiver(const wxString& line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (has(line, " RIVER ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 1)
            onRiver(cards[0], boardIndex(line));
        else
        {
            onError(L"Invalid river line encountered: " + line);
            parseState = stateGameInfo;
        }
        return;
    }
    // A shown hand on the river is not betting. It is left to checkNextSection, which opens the
    // summary with it.
    if (isActionLine(line) && !has(line, ": shows"))
    {
        const action_line action = readAction(line);
        onRiverAction(action.player, action.kind, action.amount, action.allIn, ALL_BITS);
        return;
    }
    checkNextSection(line);
}

// More than a test: in a power-up hand, a line with one of these words is also sent as a replayer
// message. Calling this twice for the same line would send the message twice.
bool GGPokerHandHistory::isActionLine(const wxString& line)
{
    if (tournamentFlags.Contains(TourneyDetect::TFLAG_POWERUP))
        for (const wchar_t* word : {L" plays ", L" discards ", L" receives ", L" destroys ", L"NEW BOARD", L" peeks "})
            if (line.Contains(word))
            {
                onReplayerMessage(line);
                return true;
            }
    return has(line, ": ");
}

// The four results are cleared first and filled in at the very end, so every early return leaves
// e_none and an empty player. Along the way the method checks the first preflop call and raise
// against the stake and keeps committedByPlayer up to date.
void GGPokerHandHistory::parseAction(const wxString& input, wxString& player, e_action& kind, double& amount,
                                     bool& allIn)
{
    player.clear();
    kind = e_none;
    amount = 0;
    allIn = false;
    if (has(input, "Receives Cashout"))
    {
        const wxString name = before(input, L":");
        const double paid = convertCurrencyToDollars(wxGetBetween(input, L"Receives Cashout (", L")", 0, 0));
        // Remembered so that processSummary can compare it with a later EV cashout.
        cashoutByPlayer[name] = paid;
        onPayout(name, paid, 0);
        return;
    }
    if (has(input, "Pays Cashout Risk"))
    {
        // processSummarySeat subtracts this risk from the player's winnings to get the payout.
        cashoutRiskByPlayer[before(input, L":")] =
            convertCurrencyToDollars(wxGetBetween(input, L"Cashout Risk (", L")", 0, 0));
        return;
    }
    wxString line = fixCurrency(input);
    // The fold has to be handled first: the general replacement would turn "Bet & Muck folds" into
    // "bets folds", which would be read as a bet.
    if (has(line, "Bet & Muck folds"))
        line = wxReplace(line, L"Bet & Muck folds", L"folds");
    else
        line = wxReplace(line, L"Bet & Muck", L"bets");

    wxString name = trimmedLeft(before(line, L": "));
    bool capReached = false;
    if (has(line, " and has reached the "))
    {
        // The remark is cut so that the amount is the last word again. Reaching the cap is later
        // treated as all-in.
        line = before(line, L" and has reached the ");
        capReached = true;
    }
    size_t verbFrom = line.find(L": ");
    // For a player "A: B", the line "A: B: calls 2" split at the first ": " would give the verb
    // "B:". Matching the seated names first moves the split behind the whole name and gives
    // "calls".
    if (seatNameHasColon)
        for (const wxString& seated : seatNames)
            if (!seated.empty() && line.StartsWith(seated + L": "))
            {
                name = seated;
                verbFrom = line.find(L": ", seated.length());
                break;
            }
    if (verbFrom == wxString::npos)
        return;
    const wxString verb = line.Mid(verbFrom + 2).BeforeFirst(' ');
    bool raises = false;
    e_action found = e_none;
    if (verb == L"folds")
    {
        found = e_fold;
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
            onShowdown(name, cards, true);
    }
    else if (verb == L"checks")
        found = e_check;
    else if (verb == L"calls")
        found = e_call;
    else if (verb == L"bets")
        found = e_bet;
    else if (verb == L"raises")
    {
        found = e_raise;
        raises = true;
    }
    else if (verb == L"shows")
    {
        // With cards the showdown is reported and nothing is returned as an action. Without cards
        // the line goes on as e_none with the player's name set.
        if (showCards(line, name, false))
            return;
    }
    else if (has(line, " to ") && !endsWith(line, "EV Cashout"))
    {
        // An unlisted verb followed by " to " is read as a raise; cashout wording at the end of
        // the line is kept out.
        found = e_raise;
        raises = true;
    }
    else
        return;

    if (parseState == statePreflop)
    {
        wxString check = line;
        if (endsWith(check, " and is all-in"))
            check = wxReplace(check, L" and is all-in", L"");
        if (found == e_call && preflopCallCount == 0)
        {
            double called = convertCurrencyToDollars(after(check, L": calls "));
            // The small blind has half a big blind in already, so the call is doubled before the
            // comparison. At a stake of 1.00, a small blind calling 0.50 counts as 1.00 and
            // passes.
            if (name == smallBlindPlayer)
                called *= 2;
            if (stakeBigBlind > called + 0.001)
            {
                onError(wxString::Format(L"Invalid blind amounts (stake:%.2f vs called:%.2f) - Hand#%s", stakeBigBlind,
                                         called, handNumber));
                reset();
                return;
            }
        }
        if (raises && preflopRaiseCount == 0)
        {
            const double to = convertCurrencyToDollars(after(check, L" to "));
            const double by = convertCurrencyToDollars(wxGetBetween(check, L": raises ", L" to ", 0, 0));
            // For the first raise, the total minus the increase is the bet being raised, which
            // should reach the big blind. "raises 2 to 3" gives 1: this passes at a stake of 1.00
            // and is refused at 2.00. A difference of about zero or below is not checked.
            const double difference = to - by;
            if (difference > 0.001 && stakeBigBlind > difference + 0.001)
            {
                onError(wxString::Format(L"Invalid blind amounts (stake:%.2f vs raised:%.2f) - Hand#%s", stakeBigBlind,
                                         difference, handNumber));
                reset();
                return;
            }
        }
        // Counted after the checks, so that these see the first call and the first raise and skip
        // later ones, which may face other amounts.
        if (found == e_call)
            ++preflopCallCount;
        if (raises)
            ++preflopRaiseCount;
    }

    bool isAllIn = has(line, " and is all-in");
    if (isAllIn && tournamentFlags.Contains(TourneyDetect::TFLAG_POWERUP))
    {
        // The freeze remark must go first so that the all-in words are the last 14 characters. For
        // power-up hands the suffix is cut here, which is why the amount step below leaves them
        // out.
        line = wxReplace(line, L" (and freezes the current board cards)", L"");
        if (line.length() >= 14)
            line = line.Left(line.length() - 14);
    }
    if (capReached)
        isAllIn = true;
    double value = 0;
    if (found == e_call || found == e_bet || found == e_raise)
    {
        wxString words = line;
        if (!tournamentFlags.Contains(TourneyDetect::TFLAG_POWERUP) && endsWith(words, " and is all-in"))
            words = words.Left(words.length() - 14);
        // For a raise the last word is the total, not the increase: "raises 2 to 6" gives 6.
        value = convertCurrencyToDollars(lastWord(words));
    }
    player = name;
    kind = found;
    amount = value;
    allIn = isAllIn;
    if (!isAllIn)
        committedByPlayer[name] += value;
    else
    {
        const auto stack = stackByPlayer.find(name);
        // All-in means the whole starting stack is in, so the sum is set rather than added to. An
        // unknown stack counts as 0.
        committedByPlayer[name] = stack == stackByPlayer.end() ? 0 : stack->second;
        // An all-in by a player who posted a dead blind matters to processUncalled when a bet
        // comes back to that player.
        if (deadBlindPosted.count(name))
            deadBlindAllIn = true;
    }
}

// Reads the last bracket pair, which on a board heading holds the newest cards. No bracket gives
// an empty list, and a missing closing bracket reads to the end of the line.
Array<wxString> GGPokerHandHistory::extractCards(const wxString& input)
{
    wxString line = input;
    if (seatNameHasBracket)
        for (const wxString& seated : seatNames)
            if (!seated.empty() && line.StartsWith(seated))
            {
                // Without this, a line without cards from a player "a[b]" would yield "b" as a
                // card. One more character is dropped for the separator after the name.
                line = line.Mid(seated.length() + 1);
                break;
            }
    Array<wxString> cards;
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t shut = line.find(']', open);
    const wxString inside = line.Mid(open + 1, shut == wxString::npos ? wxString::npos : shut - open - 1);
    for (const wxString& card : wxTokenize(inside, L" ", false))
        cards.add(card);
    return cards;
}

bool GGPokerHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() == 0)
        return false;
    onShowdown(player, cards, mucked);
    return true;
}

// Boards count from 0, so a heading without a number word and one marked FIRST both belong to the
// first board.
int GGPokerHandHistory::boardIndex(const wxString& line)
{
    if (startsWith(line, "*** SECOND "))
        return 1;
    if (startsWith(line, "*** THIRD "))
        return 2;
    if (startsWith(line, "*** FOURTH "))
        return 3;
    return 0;
}

// Rebuilds the flop from a turn heading that carries both groups: "*** TURN *** [2h 7c Kd] [9s]"
// reports 2h, 7c and Kd and passes on a flop line made from them. A heading with one group, or a
// first group that is not three cards, changes nothing.
void GGPokerHandHistory::processAbsentFlop(const wxString& line)
{
    if (flopSeen || !startsWith(line, "*** TURN *** [") || countOf(line, '[') <= 1)
        return;
    const wxStringArray words = wxTokenize(wxGetBetween(line, L"[", L"]", 0, 0), L" ", false);
    if (words.getCount() != 3)
        return;
    flopSeen = true;
    onFlop(words[0], words[1], words[2], 0);
    onLine(wxString::Format(L"*** FLOP *** [%s %s %s]", words[0], words[1], words[2]));
}

// Changes the state first and then hands the same heading to the street's method. The order
// matters because processTurn and processRiver put the state back to stateGameInfo on a bad
// heading, and a later assignment would undo that.
void GGPokerHandHistory::checkNextSection(const wxString& line)
{
    // Chat is skipped because a player could type words such as " collected " that are tested
    // below.
    if (has(line, "said, \""))
        return;
    if (startsWith(line, "*** "))
    {
        if (startsWith(line, "*** HOLE "))
        {
            // The preflop checks in parseAction apply to the first call and raise, so the raise
            // count starts anew with the hole cards.
            preflopRaiseCount = 0;
            flopSeen = false;
            parseState = statePreflop;
        }
        else if (has(line, " FLOP ***"))
        {
            if (endsWith(line, " FLOP ***") && (handFlags & ALL_IN_OR_FOLD))
                return;
            // A SECOND heading deals another board rather than opening a new betting round, so the
            // state stays. The street's method is still called to read its cards.
            if (!startsWith(line, "*** SECOND "))
                parseState = stateFlop;
            processFlop(line);
        }
        else if (has(line, " TURN ***"))
        {
            if (!startsWith(line, "*** SECOND "))
                parseState = stateTurn;
            processTurn(line);
        }
        else if (has(line, " RIVER ***"))
        {
            if (!startsWith(line, "*** SECOND "))
                parseState = stateRiver;
            processRiver(line);
        }
        else if (has(line, " FIRST SHOW DOWN ***") || has(line, " SECOND SHOW DOWN ***") ||
                 has(line, " FIRST SHOWDOWN ***") || has(line, " SECOND SHOWDOWN ***"))
            multipleShowdowns = true;
        else if (parseState != stateSummary && startsWith(line, "*** SUMMARY"))
        {
            // The state test above keeps onActionEnd from being sent again when a shown or
            // collected line has already opened the summary.
            parseState = stateSummary;
            onActionEnd();
        }
    }
    if (has(line, ": shows") || has(line, ": mucks") || has(line, " collected "))
    {
        // These lines can come before the summary heading. They end the betting themselves and are
        // passed on at once, since they carry cards or winnings.
        parseState = stateSummary;
        onActionEnd();
        processSummary(line);
    }
}

// Returns true when the line was an uncalled bet, which tells the street methods to stop there.
bool GGPokerHandHistory::processUncalled(const wxString& line)
{
    if (!startsWith(line, "Uncalled bet "))
        return false;
    const double amount = convertCurrencyToDollars(fixCurrency(wxGetBetween(line, L"(", L")", 0, 0)));
    const wxString name = after(line, L" returned to ");
    bool flag = false;
    const auto straddles = straddleCountByPlayer.find(name);
    const bool manyStraddles = straddles != straddleCountByPlayer.end() && straddles->second > 1;
    bool allInStraddler = false;
    // Two entries are needed before an all-in straddle counts, and this player must be among them.
    if (allInStraddlers.getCount() >= 2)
        for (const wxString& each : allInStraddlers)
            if (each == name)
                allInStraddler = true;
    // The first matching case decides. An all-in post in an ante hand is enough for any player; a
    // dead blind counts for the player who posted it. Otherwise several straddles or the all-in
    // straddle set the flag, and in tournaments a post equal to the stack does too.
    if (!anteText.empty() && postAllIn)
        flag = true;
    else if (deadBlindAllIn && deadBlindPosted.count(name))
        flag = true;
    else if (!tournamentNumber.empty())
        flag = postEqualsStack || manyStraddles || allInStraddler;
    else
        flag = manyStraddles || allInStraddler;
    onUncalledBet(name, amount, flag);
    // Takes the returned part back out: all-in with 100 and 40 returned leaves 60 committed.
    committedByPlayer[name] -= amount;
    return true;
}
