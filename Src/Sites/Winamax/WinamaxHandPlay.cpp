// The hand after its table line: seats, posts, the anonymous seats, the betting rounds,
// the summary and the rebuy lines of tournaments.
#include "Sites/Winamax/WinamaxHandHistory.h"

#include "HandHistory/Builder/HandFlags.h"
#include "Sites/Winamax/WinamaxText.h"

using namespace WinamaxText;

namespace
{
// Given as the flags argument with each street's action call, so every bit is set.
constexpr unsigned long long kEveryFlag = ~0ULL;
// processFlop adds this bit when some player's dead blinds come to more than the big blind.
constexpr unsigned long long kDeadBlindAboveBig = 0x4000000000ULL;

// Returns the seat number, or 0 for a line that is not a seat line, so callers can use the result
// as a test. The number must be 1 to 10 with no leading zero and be followed by a colon and a
// space.
int seatOfLine(const wxString& line)
{
    // "Seat 1: " to "Seat 10: ".
    if (line.length() < 8 || !line.StartsWith(L"Seat "))
        return 0;
    int seat = 0;
    size_t at = 5;
    // Stopping before index 7 reads at most two digits. "Seat 10: " gives 10 with the colon at
    // index 7, while "Seat 100: " stops on the last 0, fails the colon check and gives 0.
    while (at < line.length() && at < 7 && line[at] >= '0' && line[at] <= '9')
        seat = seat * 10 + static_cast<int>(line[at++].GetValue() - '0');
    if (at == 5 || seat < 1 || seat > 10 || line[5] == '0')
        return 0;
    return at + 1 < line.length() && line[at] == ':' && line[at + 1] == ' ' ? seat : 0;
}
}

// Finds a seat by its raw name or its display name, since lines may carry either. The result
// points into m_slots, or is null when no seat matches, so callers must test it.
WinamaxHandHistory::player_slot* WinamaxHandHistory::getPlayerInfo(const wxString& name)
{
    for (player_slot& slot : m_slots)
        if (slot.name == name || slot.displayName == name)
            return &slot;
    return nullptr;
}

// Unlike getPlayerInfo, this compares the reported name only: the raw name of an anonymous seat is
// not found. Callers must check for -1 before indexing the per-seat arrays.
int WinamaxHandHistory::getIdxFromPlayer(const wxString& name)
{
    for (int i = 0; i < 10; ++i)
        if (m_slots[i].reported() == name)
            return i;
    return -1;
}

// Takes the 1-based seat number of the text, while m_slots counts from 0. A seat outside 1 to 10
// gives an empty name.
wxString WinamaxHandHistory::playerAtSeat(int seat)
{
    return seat >= 1 && seat <= 10 ? m_slots[seat - 1].reported() : wxString();
}

unsigned long long WinamaxHandHistory::streetFlags()
{
    return 0x10 | (onRetry() <= 0 ? 0x200ULL : 0ULL);
}

// ---- Seats ------------------------------------------------------------------------------------

void WinamaxHandHistory::processPlayers(wxString line)
{
    if (!verifyLine(line, true))
        return;
    wxString lower = line.Lower();
    if (has(lower, " posts "))
    {
        // Taken from the original line, as the lowered copy has lost the capital. Each post line
        // sets it again, so the last one before the action decides whether flag 4 is added below.
        m_capitalPosts = has(line, " Posts ");
        // The suffix is 14 characters long. It has to go before the amount is cut out, because the
        // amount is taken as the rest of the line.
        if (ends(lower, " and is all-in"))
            lower = lower.Left(lower.length() - 14);
        wxString poster = line.Left(lower.find(" posts "));
        // From here on the poster goes by the reported name, the one the base hears in the other
        // events.
        if (player_slot* slot = getPlayerInfo(poster))
            poster = slot->reported();
        // The poster is taken out of the line first, so that a name containing " ante " does not
        // turn a blind into an ante.
        const bool ante = has(replaced(line, poster, ""), " ante ");
        bool dead = false;
        wxString amountText;
        if (ante)
            amountText = after(lower, " ante ");
        else
        {
            amountText = after(lower, " blind ");
            if (has(amountText, "out of position"))
            {
                dead = true;
                amountText = between(line, "blind ", "out of position");
                // A name containing "blind " makes the first cut start too early. "blind joe posts
                // small blind 1 out of position" first leaves "joe posts small blind 1", and this
                // second cut leaves the 1.
                if (has(amountText, "blind"))
                    amountText = after(amountText, " blind ");
            }
        }
        wxString word = between(lower, " posts ", " blind");
        // Covers posts without the word blind: "Ann posts sb 0.50" gives the word "sb" and the
        // amount "0.50". Ante lines come through here too and end up with the same amount text.
        if (word.empty())
        {
            word = before(after(lower, " posts "), " ");
            amountText = after(lower, " " + word + " ");
        }
        const double amount = pvtConvertCurrencyToDollars(amountText);
        // Antes leave before the blind bookkeeping below. An ante stored in m_slotBlind would make
        // parseAction turn that player's first preflop bet into a raise.
        if (ante)
        {
            m_antesPosted = true;
            onAntePost(poster, amount);
            m_ante = amount;
            const int index = getIdxFromPlayer(poster);
            if (index >= 0)
                m_slotAnte[index] = amount;
            return;
        }
        if (dead)
        {
            onBlindPostDead(poster, amount);
            // Summed per player, because one player may post several dead amounts; processFlop
            // compares the total with the big blind.
            m_deadBlinds[poster] += amount;
        }
        else if (word == L"small" || word == L"sb")
            onBlindPostSmall(poster, amount, 0);
        else if (word == L"big" || word == L"bb")
        {
            onBlindPostBig(poster, amount, 0);
            m_bigBlind = amount;
        }
        else
            onBlindPostDead(poster, amount);
        // The line still carries the raw name, so the seat is looked up by that and not by the
        // reported one. The stored amount is what parseAction adds to a preflop "bets" of this
        // seat.
        for (int i = 0; i < 10; ++i)
            if (!m_slots[i].name.empty() && starts(line, m_slots[i].name))
            {
                m_slotBlind[i] = amount;
                break;
            }
        return;
    }
    if (const int seatLine = seatOfLine(line))
    {
        const int seat = static_cast<int>(toLong(between(line, " ", ":")));
        if (seat < 1 || seat > 10)
            return;
        // The name ends at the last " (". When the line also says the player moved from another
        // table, that note is the last bracket and the search steps back one more: "Seat 4: Ann
        // (1500) (moved from another table)" has its name from index 8 to 11, "Ann".
        size_t nameEnd = line.rfind(" (");
        if (has(line, "moved from another table") && nameEnd != wxString::npos && nameEnd > 0)
            nameEnd = line.rfind(" (", nameEnd - 1);
        const size_t colon = line.find(":");
        const size_t nameStart = colon + 2;
        const wxString name = nameEnd == wxString::npos || nameEnd < nameStart
                                  ? wxString()
                                  : line.Mid(nameStart, nameEnd - nameStart);
        wxString stackText = between(line, "(", ")");
        // In bounty tournaments the bracket holds the stack, a comma and the bounty; only the part
        // before the comma is chips.
        if (has(stackText, "bounty"))
            stackText = before(stackText, ",");
        player_slot& slot = m_slots[seat - 1];
        slot.name = name;
        slot.stack = pvtConvertCurrencyToDollars(stackText);
        // Whether the seat is anonymous is settled later, in reportSeatedPlayers, once all seats
        // are known.
        slot.anonymous = false;
        m_slotSeated[seat - 1] = true;
        // processSummary compares its own count of seat lines with this one to know when the hand
        // is complete.
        ++m_seated;
        (void)seatLine;
        return;
    }
    // Whichever of the two lines comes first opens the action and moves the state to preflop.
    if (starts(line, "Dealt to") || starts(line, "*** PRE-FLOP"))
    {
        unsigned long long flags = 0x10;
        if (onRetry() <= 0)
            flags |= 0x200;
        // Needs onRetry() to be exactly 0, while the 0x200 flag above is also set for negative
        // values.
        if (m_capitalPosts && onRetry() == 0)
            flags |= 4;
        onActionBegin(flags);
        if (starts(line, "Dealt to"))
        {
            const wxString player = before(line.Mid(9), " [");
            onDownCards(player, extractCards(line), true);
        }
        m_state = statePreflop;
        if (has(m_limitText, "FAST"))
        {
            ignoreInHud(true);
            ignoreSeatInSession(true);
        }
        // The list is copied and emptied first because processRebuys can add to it. A line whose
        // player already has a record in m_places is not deferred again, so it is counted this
        // time.
        const Array<wxString> deferred = m_deferredRebuys;
        m_deferredRebuys = Array<wxString>();
        for (const wxString& rebuy : deferred)
            processRebuys(rebuy);
        return;
    }
    if (starts(line, "Player Info:"))
    {
        processAnonymousMapping(line);
        return;
    }
    if (starts(line, "Hold-up to Pot: total") || starts(line, "Escape to Pot: total"))
    {
        onStartingPot(pvtConvertCurrencyToDollars(trimmed(after(line, "Pot: total"))));
        return;
    }
    // A line of no known kind is taken as the sign that the seat lines are over.
    reportSeatedPlayers();
}

void WinamaxHandHistory::reportSeatedPlayers()
{
    // Once per hand: a further line the seats state does not know (a stray action line
    // among the posts) would seat every player twice and lose the hand.
    if (m_playersReported)
        return;
    m_playersReported = true;
    int named = 0;
    for (int i = 0; i < 10; ++i)
    {
        player_slot& slot = m_slots[i];
        // Seats without a line in this hand are wiped, so that the name lookups cannot match
        // anything left in them.
        if (!m_slotSeated[i])
        {
            slot.anonymous = false;
            slot.stack = 0;
            slot.name.clear();
            slot.displayName.clear();
            continue;
        }
        // "Incognito 3" makes the seat anonymous. A number outside 1 to 9, as in "Incognito 12",
        // leaves it an ordinary named player.
        if (starts(slot.name, "Incognito"))
        {
            const long number = toLong(after(before(slot.name, "-"), "Incognito "));
            if (number >= 1 && number <= 9)
            {
                slot.anonymous = true;
                continue;
            }
        }
        ++named;
    }
    // Display names are generated only when at most one seat has an ordinary name. Names already
    // given by a "Player Info:" line are kept, so that line has to be read before the seats are
    // reported.
    if (named <= 1)
        for (int i = 0; i < 10; ++i)
            if (m_slots[i].anonymous && m_slots[i].displayName.empty())
                m_slots[i].displayName = generateAnonymousPlayerName(i + 1, m_handNumberText);
    for (int i = 0; i < 10; ++i)
        if (m_slotSeated[i])
            onPlayerInfo(i + 1, m_slots[i].reported(), m_slots[i].stack, 0, m_slots[i].anonymous, wxString(), 0);
    // With m_anonymousTable set, the mapping was read from the text itself and must not be written
    // a second time.
    if (!m_anonymousTable)
        addAnonymousMapping();
}

// Writes the display names as one line, such as "Player Info: Seat2: X, Seat5: Y", in the form
// processAnonymousMapping reads. Nothing is written when no seat has both names.
void WinamaxHandHistory::addAnonymousMapping()
{
    wxString text;
    for (int i = 0; i < 10; ++i)
        if (!m_slots[i].name.empty() && !m_slots[i].displayName.empty())
            text += wxString::Format("Seat%i: %s, ", i + 1, m_slots[i].displayName);
    if (text.empty())
        return;
    onLine("Player Info: " + text.Left(text.length() - 2));
}

void WinamaxHandHistory::processAnonymousMapping(const wxString& line)
{
    // Old display names go first, so that a seat missing from the line does not keep one from an
    // earlier mapping.
    for (player_slot& slot : m_slots)
        slot.displayName.clear();
    const wxString text = trimmed(after(line, "Player Info: "));
    // The '\0' turns off wxSplit's escape character, so each comma separates. A display name
    // therefore cannot contain a comma.
    for (const wxString& piece : wxSplit(text, ',', '\0'))
    {
        if (piece.empty())
            continue;
        const long seat = toLong(trimmed(between(piece, "Seat", ":")), 0);
        if (seat >= 1 && seat <= 10)
            m_slots[seat - 1].displayName = after(piece, ": ");
    }
    m_anonymousTable = true;
}

// ---- Rebuys -----------------------------------------------------------------------------------

bool WinamaxHandHistory::processRebuys(wxString line)
{
    // False tells the caller that this is no rebuy line; true means the line is used up, even when
    // its counting is put off.
    if (!has(line, " re-buys "))
        return false;
    wxString player = before(line, " re-buys ");
    const wxString last = afterLast(line, " ");
    const bool fpp = last == L"FPPs";
    // A money amount is the last word without its first character, so "€5" gives 5. A text that is
    // not a plain number counts as 0.
    const wxString valueText = fpp ? between(line, " for ", " FPPs") : last.Mid(1);
    double value = 0;
    if (!valueText.ToCDouble(&value))
        value = 0;

    int found = -1;
    for (int i = 0; i < m_places.getCount(); ++i)
        if (m_places[i].name == player)
        {
            found = i;
            break;
        }
    if (player_slot* slot = getPlayerInfo(player))
        player = slot->reported();
    bool defer = false;
    if (found < 0)
    {
        tourney_place_info record;
        record.name = player;
        m_places.add(record);
        m_firstEntry = record;
        found = m_places.getCount() - 1;
        // A first rebuy during the betting by a player who has no seat in this hand is put off.
        // The range test relies on the order of the State values from preflop to river.
        defer = m_state >= statePreflop && m_state <= stateRiver && getIdxFromPlayer(player) < 0;
    }
    if (defer)
    {
        // Counted when the line is read again at the next hand's start of action.
        m_deferredRebuys.add(line);
        return true;
    }
    const double rebuyCost = pvtConvertCurrencyToDollars(m_buyinText);
    int count = 1;
    if (rebuyCost >= 0.01)
    {
        const int cost = static_cast<int>(rebuyCost * 100);
        // Worked out in cents with the remainder dropped: 10 paid on a buy-in of 5 is 1000 / 500,
        // or 2 rebuys. Without a buy-in of at least 0.01 the line counts as one.
        count = cost != 0 ? static_cast<int>(value * 100) / cost : 1;
    }
    m_places[found].rebuyCount += count;
    // Rebuys paid in FPPs raise the count but add no money.
    m_places[found].rebuyAmount += fpp ? 0 : value;
    const double chips = static_cast<double>(toLong(between(line, " receives ", " chips")));
    onTnySumRebuys(player, count, fpp ? 0 : value, chips, false);
    return true;
}

// ---- Betting rounds ---------------------------------------------------------------------------

bool WinamaxHandHistory::isActionLine(const wxString& line)
{
    // "shows" and "collected" count as well, which keeps such lines away from checkNextSection in
    // the street handlers.
    const wxString lower = line.Lower();
    for (const wchar_t* verb : {L" bets ", L" folds", L" calls", L" checks", L" raises ", L" folds ", L" shows ", L" collected "})
        if (lower.find(verb) != wxString::npos)
            return true;
    return false;
}

Array<wxString> WinamaxHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    // The last bracket is the one wanted: "*** TURN *** [2c 7d Jh][Qs]" gives only Qs. That is why
    // the turn and river handlers insist on exactly one card.
    const size_t open = line.rfind("[");
    if (open == wxString::npos)
        return cards;
    wxString inside = line.Mid(open + 1);
    inside = before(inside, "]");
    for (const wxString& card : wxSplit(inside, ' ', '\0'))
        if (!card.empty())
            cards.add(card);
    return cards;
}

// The output arguments are written only for a fold, check, call, bet or raise. For other lines
// they keep the caller's values, so callers must set them beforehand.
void WinamaxHandHistory::parseAction(wxString line, wxString& player, e_action& kind, double& amount, bool& allIn)
{
    int slotIndex = -1;
    // The space after the name keeps "Bob" from matching a line of "Bobby".
    for (int i = 0; i < 10; ++i)
        if (!m_slots[i].name.empty() && starts(line, m_slots[i].name + " "))
        {
            slotIndex = i;
            break;
        }
    const wxString name = slotIndex >= 0 ? m_slots[slotIndex].name : wxString();
    wxString verb = between(line, name + " ", " ").Lower();
    // "Ann folds" has no space after the verb, so nothing lies between two spaces and the rest of
    // the line is the verb.
    if (verb.empty())
        verb = after(line, name + " ").Lower();
    const wxString who = slotIndex >= 0 ? m_slots[slotIndex].reported() : name;

    e_action found = e_none;
    double extra = 0;
    if (verb == L"folds")
        found = e_fold;
    else if (verb == L"checks")
        found = e_check;
    else if (verb == L"calls")
        found = e_call;
    else if (verb == L"bets")
    {
        found = e_bet;
        // A player with a posted blind cannot open the preflop betting, so the bet becomes a raise
        // and the blind is added to it: a blind of 1 and "bets 3" give a raise to 4.
        if (m_state == statePreflop && slotIndex >= 0 && m_slotBlind[slotIndex] > 0.001)
        {
            found = e_raise;
            extra = m_slotBlind[slotIndex];
        }
    }
    else if (verb == L"raises")
        found = e_raise;
    else if (verb == L"shows")
    {
        // A show is reported from here at once, and the caller gets no action back.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
            onShowdown(who, cards, false);
        return;
    }
    else
        return;

    bool all = false;
    if (ends(line, " and is all-in"))
    {
        all = true;
        line = line.Left(line.length() - 14);
    }
    // Joins a currency sign to its number, since the amount is read as the last word: "raises 2 €
    // to 6 €" then ends in "6€". For a raise this is the total, not the increase.
    line.Replace(L" " + m_currency, m_currency);
    double value = 0;
    if (found == e_call || found == e_bet || found == e_raise)
        value = pvtConvertCurrencyToDollars(trimmed(afterLast(line, " "))) + extra;
    player = who;
    kind = found;
    amount = value;
    allIn = all;
}

bool WinamaxHandHistory::processUncalled(const wxString& line)
{
    if (!starts(line, "Uncalled bet "))
        return false;
    wxString amountText = between(line, " of ", " returned to ");
    // Spaces inside the amount are removed before it is converted.
    amountText.Replace(L" ", "");
    const wxString player = after(line, " returned to ");
    onUncalledBet(player, pvtConvertCurrencyToDollars(amountText), false);
    const int index = getIdxFromPlayer(player);
    // processSummary reads this entry: when it is 0, the seat's win goes to onWinner with false as
    // its third argument.
    if (index >= 0)
        m_slotUncalled[index] = 0;
    return true;
}

void WinamaxHandHistory::processPreflop(wxString line)
{
    // Every street tests in this order. A returned bet is taken out before the action test, as a
    // verb inside a player's name could make it look like an action; what is left goes to
    // checkNextSection.
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onPreflopAction(player, kind, amount, allIn, kEveryFlag);
        const int index = getIdxFromPlayer(player);
        if (index >= 0)
            m_slotActedPreflop[index] = true;
        return;
    }
    checkNextSection(line);
}

void WinamaxHandHistory::processFlop(wxString line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (starts(line, "*** FLOP"))
    {
        const Array<wxString> cards = extractCards(line);
        // A board line with the wrong number of cards reports an error and drops back to waiting,
        // so no later line is read as part of this street.
        if (cards.getCount() != 3)
        {
            onError("Invalid flop line encountered: " + line);
            m_state = stateWaiting;
            return;
        }
        unsigned long long flags = streetFlags();
        // One player over the big blind is enough. With a big blind of 2, dead posts of 1 and 2
        // total 3 and set the flag; the 0.001 absorbs rounding in the sums.
        for (const auto& [name, total] : m_deadBlinds)
            if (total - m_bigBlind > 0.001)
                flags |= kDeadBlindAboveBig;
        // The flags go out before the flop event they belong to.
        onSetFlags(flags);
        onFlop(cards[0], cards[1], cards[2], 0);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onFlopAction(player, kind, amount, allIn, kEveryFlag);
        return;
    }
    checkNextSection(line);
}

void WinamaxHandHistory::processTurn(wxString line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (starts(line, "*** TURN"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid turn line encountered: " + line);
            m_state = stateWaiting;
            return;
        }
        onTurn(cards[0], 0);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onTurnAction(player, kind, amount, allIn, kEveryFlag);
        return;
    }
    checkNextSection(line);
}

void WinamaxHandHistory::processRiver(wxString line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (starts(line, "*** RIVER"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid river line encountered: " + line);
            m_state = stateWaiting;
            return;
        }
        onRiver(cards[0], 0);
        return;
    }
    // Lines with ": shows" are left for checkNextSection instead of being taken as river actions.
    if (isActionLine(line) && !has(line, ": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onRiverAction(player, kind, amount, allIn, kEveryFlag);
        return;
    }
    checkNextSection(line);
}

// ---- Summary ----------------------------------------------------------------------------------

void WinamaxHandHistory::processSummary(wxString line)
{
    if (const int seatLine = seatOfLine(line))
    {
        const int seat = static_cast<int>(toLong(before(line.Mid(5), ":")));
        (void)seatLine;
        if (has(line, " collected ") || has(line, " won "))
        {
            // Cut at the last " won ", then before " with": "Seat 2: Ann won 12€ with a pair"
            // gives "12€". Without " with" the whole rest is the amount.
            const wxString won = afterLast(line, " won ");
            wxString amountText = before(won, " with");
            if (!has(won, " with") || amountText.empty())
                amountText = won;
            const bool uncalled = seat >= 1 && seat <= 10 && m_slotUncalled[seat - 1] == 0;
            onWinner(playerAtSeat(seat), pvtConvertCurrencyToDollars(amountText), !uncalled, false, -1);
        }
        if (has(line, " ["))
            onShowdown(playerAtSeat(seat), extractCards(line), has(line, "mucked ["));
        // The empty line pushed below closes the hand. With six seated players the sixth seat line
        // does it, but Omaha Hi/Lo waits for a seventh, so the count before this line is tested
        // there.
        const int before = m_summarySeats;
        ++m_summarySeats;
        const bool hiLo = m_gameName == L"Omaha Hi/Lo";
        if ((!hiLo && m_summarySeats >= m_seated) || (hiLo && before >= m_seated))
            pushLine(wxString(), false, false);
        return;
    }
    if (starts(line, "Total "))
        return;
    const wxString lower = line.Lower();
    // The next hand's header can arrive before enough seat lines have been counted. An empty line
    // is pushed to close this hand, then the header itself, so that it is read again as a start.
    if (starts(lower, "winamax poker cashgame") || starts(lower, "winamax poker tournament"))
    {
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        return;
    }
    if (has(line, " shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        // Called for its effect only: parseAction reports the shown cards itself, and the values
        // it returns are not used.
        parseAction(line, player, kind, amount, allIn);
        return;
    }
    if (!m_tourneyNumber.empty() && has(line, " the tournament "))
    {
        int place = 0;
        double winnings = 0;
        wxString player;
        if (has(line, " finished the tournament in "))
        {
            wxString placeText = between(line, " in ", " place");
            // Drops the two letters of the ordinal, so "3rd" gives 3 and "12th" gives 12. The
            // length test keeps the unsigned subtraction from wrapping on a shorter text.
            placeText = placeText.Left(placeText.length() >= 2 ? placeText.length() - 2 : 0);
            place = static_cast<int>(toLong(placeText));
            winnings = pvtConvertCurrencyToDollars(after(line, "and received "));
            player = before(line, " finished");
        }
        else if (has(line, " wins the tournament"))
        {
            // The winner's line names no place, so it is set here, and the prize is the text
            // between "and receives " and " - ".
            place = 1;
            winnings = pvtConvertCurrencyToDollars(between(line, "and receives ", " - "));
            player = before(line, " wins");
        }
        onTnySumPlace(player, place, winnings, false, 0, false);
        ++m_placesInHand;
    }
}
