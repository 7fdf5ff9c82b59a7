/*
 * Parses Betclic hand histories one line at a time and reports what it reads through the on...
 * calls of HandHistory. The section number in m_section decides which method gets a line: 1
 * header, 2 seats, 3 hole cards, 5 blinds, 4 pre-flop, 6 flop, 7 turn, 8 river and 9 summary. Each
 * method moves the section on when it meets the marker of the next part. Header values and seats
 * are gathered in members that later sections read, and the next header line clears them. The
 * first summary line that is not recognised ends the hand and returns to section 1.
 */
#include "Sites/Betclic/BetclicHandHistory.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
constexpr unsigned long long kAllFlags = ~0ULL;

wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

wxString stripped(wxString text)
{
    return text.Trim(true).Trim(false);
}

double amountOf(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

Array<wxString> tokens(const wxString& text, const wxString& separators)
{
    Array<wxString> out;
    // In this mode a run of separators counts as one, so no empty tokens come out, and an empty
    // text gives an empty array.
    wxStringTokenizer tokenizer(text, separators, wxTOKEN_STRTOK);
    while (tokenizer.HasMoreTokens())
        out.add(tokenizer.GetNextToken());
    return out;
}
}

BetclicHandHistory::BetclicHandHistory() : HandHistory(SITE_ID, wxS("Betclic"), wxS("Betclic")), m_euroSign(CurrencyManager::sm_eur)
{
}

BetclicHandHistory::~BetclicHandHistory() = default;

bool BetclicHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The three marks may stand anywhere in the text and in any order, but all of them are needed.
    return text.Contains(wxS("*** HEADER ***")) && text.Contains(wxS("Hand ID:")) && text.Contains(wxS("Table ID:"));
}

// Only the section goes back here; the values of the last hand stay until the next "*** HEADER
// ***" line clears them.
void BetclicHandHistory::reset()
{
    HandHistory::reset();
    m_section = 1;
}

// The numbers do not follow the order of play: the blinds are section 5 and lead into pre-flop,
// which is section 4. onLine() comes after the section's method, so the line that starts a hand is
// passed on when the hand has already begun.
bool BetclicHandHistory::nextLine(wxString line)
{
    switch (m_section)
    {
    case 1: processGameInfo(line); break;
    case 2: processPlayers(line); break;
    case 3: processHoleCards(line); break;
    case 5: processBlinds(line); break;
    case 4:
    case 6:
    case 7:
    case 8: processStreet(line); break;
    case 9: processSummary(line); break;
    default: break;
    }
    onLine(line);
    return true;
}

// ---- Header ---------------------------------------------------------------------------------

void BetclicHandHistory::processGameInfo(const wxString& line)
{
    if (line.StartsWith(wxS("*** HEADER ***")))
    {
        // Everything gathered from the previous hand is cleared here, seats included. Many header
        // lines are optional, so a value left over would otherwise pass into a hand that does not
        // name it.
        m_totalPot = m_rake = m_prizePool = m_buyin = m_fee = 0;
        m_maxSeats = 0;
        m_hasBounty = false;
        m_handStart = wxDateTime();
        for (wxString* text : {&m_gameClass, &m_gameType, &m_gameName, &m_gameTitle, &m_gameId, &m_handId, &m_tableId,
                               &m_anteText, &m_blinds, &m_limitText})
            text->clear();
        m_headerLines = Array<wxString>();
        for (BetclicSeat& seat : m_seats)
            seat = BetclicSeat();
    }
    else if (line.StartsWith(wxS("Game Mode:")))
    {
        const wxString value = between(line, wxS("Game Mode: "), wxS(""));
        if (value.StartsWith(wxS("Cash")))
            m_gameClass = wxS("Cash");
        else if (value.StartsWith(wxS("Tournament")) || value.StartsWith(wxS("Spin")))
            m_gameClass = wxS("Tournament");
        else
        {
            onError(wxS("Unknown Game Mode: ") + value);
            return;
        }
    }
    else if (line.StartsWith(wxS("Game Type:")))
    {
        m_gameType = between(line, wxS("Game Type: "), wxS(""));
        if (m_gameType.empty())
        {
            onError(wxS("Invalid Game Type: ") + line);
            return;
        }
        if (m_gameType.Contains(wxS("Hold'em")))
            m_gameName = wxS("Holdem");
        else if (m_gameType.Contains(wxS("Omaha")))
            m_gameName = wxS("Omaha Hi");
        else
        {
            onError(wxS("Unknown Game Type: ") + m_gameType);
            return;
        }
    }
    else if (line.StartsWith(wxS("Game Name:")))
    {
        m_gameTitle = between(line, wxS("Game Name: "), wxS(""));
        if (m_gameTitle.empty())
        {
            onError(wxS("Invalid Game Name: ") + line);
            return;
        }
        // The seat count is the word before " max". In "holdem 6 max" the " max" is at 8 and the
        // blank before the number at 6, so Mid(7, 1) gives "6". If no blank stands before the
        // number, the count stays 0, meaning unknown.
        const wxString lower = m_gameTitle.Lower();
        const size_t max = lower.find(wxS(" max"));
        if (max != wxString::npos)
        {
            // A match at position 0 has nothing before it, and max - 1 would wrap round to a
            // search of the whole title.
            const size_t blank = max == 0 ? wxString::npos : lower.rfind(' ', max - 1);
            if (blank != wxString::npos)
                m_maxSeats = wxGetAsInt(lower.Mid(blank + 1, max - blank - 1), 10, 0);
        }
        else if (m_gameTitle.Contains(wxS("Spin & Rush")))
            m_maxSeats = 3;
        else if (m_gameTitle.Contains(wxS(" HU ")))
            m_maxSeats = 2;
        // The price follows the 12 characters of the prefix and is split into 93 % buy-in and 7 %
        // fee: a price of 10 gives 9.30 and 0.70. A later "Buy In:" line overwrites both.
        if (m_gameTitle.StartsWith(wxS("Spin & Rush ")))
        {
            const double a = amountOf(m_gameTitle.Mid(12));
            m_buyin = a * (1 - 0.07);
            m_fee = a * 0.07;
        }
    }
    else if (line.StartsWith(wxS("Game ID:")))
        m_gameId = between(line, wxS("Game ID: "), wxS(""));
    else if (line.StartsWith(wxS("Buy In:")))
    {
        // The line gives the full price, of which a tenth is taken as the fee: 10 becomes a buy-in
        // of 9 and a fee of 1.
        const double a = amountOf(between(line, wxS("Buy In: "), wxS("")));
        m_buyin = a * 0.9;
        m_fee = a * 0.1;
    }
    else if (line.StartsWith(wxS("Prize pool:")))
    {
        m_prizePool = amountOf(between(line, wxS("Prize pool: "), wxS("")));
        onTnySumPrizePool(m_prizePool);
    }
    else if (line.StartsWith(wxS("Multiplier:")))
    {
    }
    else if (line.StartsWith(wxS("Hand ID:")))
    {
        m_handId = between(line, wxS("Hand ID: "), wxS(""));
        if (m_handId.empty())
        {
            onError(wxS("Invalid ") + line);
            return;
        }
    }
    else if (line.StartsWith(wxS("Date & Time:")))
    {
        // The first attempt expects the " (UTC)" ending; the second takes the whole rest of a line
        // without it.
        wxString text = stripped(between(line, wxS("Date & Time: "), wxS(" (UTC)")));
        if (text.empty())
            text = between(line, wxS("Date & Time: "), wxS(""));
        if (text.empty())
        {
            onError(wxS("Invalid Time:") + line);
            return;
        }
        // Hand times are UTC wall-clock values, as the client writes them.
        m_handStart.ParseDateTime(text);
    }
    else if (line.StartsWith(wxS("Table ID:")))
    {
        m_tableId = between(line, wxS("Table ID: "), wxS(""));
        if (m_tableId.empty())
        {
            onError(wxS("Invalid ") + line);
            return;
        }
    }
    else if (line.StartsWith(wxS("Ante: ")))
        m_anteText = between(line, wxS("Ante: "), wxS(""));
    else if (line.StartsWith(wxS("Blinds:")))
    {
        // The limit text is put together at this line from game mode, game type, seat count, ante
        // and buy-in. Those lines must come earlier in the header, since one that follows no
        // longer changes the text.
        m_blinds = between(line, wxS("Blinds: "), wxS(""));
        if (m_blinds.empty())
        {
            onError(wxS("Invalid ") + line);
            return;
        }
        const wxString kind = m_gameType.Contains(wxS("NL")) ? wxS(" NL") : m_gameType.Contains(wxS("PL")) ? wxS(" PL") : wxS("");
        // Just sizes from 2 to 8 are named. An unknown size of 0 and the larger tables add nothing
        // to the limit.
        const wxString size =
            m_maxSeats >= 2 && m_maxSeats <= 8 ? wxString::Format(wxS(" (%i max)"), m_maxSeats) : wxString();
        const wxString ante = m_anteText.empty() ? wxString() : wxString::Format(wxS(" Ante %s"), m_anteText);
        if (m_gameClass == wxS("Tournament"))
        {
            // With a buy-in of 9, a fee of 1, blinds "50/100", an ante of "10", no-limit and six
            // seats, the result is "9.00+1.00|50/100 Ante 10 NL (6 max)", with m_euroSign before
            // each of the first two amounts.
            const wxString entry = wxString::Format(wxS("%s%.2f"), m_euroSign, m_buyin) + wxString::Format(wxS("+%s%.2f"), m_euroSign, m_fee);
            m_limitText = wxString::Format(wxS("%s|%s%s%s%s"), entry, m_blinds, ante, kind, size);
        }
        else
        {
            // Cash limits are named by the big blind alone, and the ante is left out. Blinds of
            // "0.50/1.00" at a six-seat no-limit table give "1 NL (6 max)", while a big blind of
            // "2.50" keeps its decimals.
            wxString big = between(m_blinds, wxS("/"), wxS(""));
            big.Replace(wxS(".00"), wxS(""));
            m_limitText = wxString::Format(wxS("%s%s%s"), big, kind, size);
        }
        if (m_limitText.empty())
        {
            onError(wxS("Invalid limit: ") + line);
            return;
        }
    }
    else if (line.StartsWith(wxS("Total Pot: ")))
        m_totalPot = amountOf(between(line, wxS("Total Pot: "), wxS("")));
    else if (line.StartsWith(wxS("Rake: ")))
        m_rake = amountOf(between(line, wxS("Rake: "), wxS("")));
    else if (line.Contains(wxS("*** PLAYERS ***")))
    {
        // The hand is reported as begun only now, because id, time, limit and size are spread over
        // the header lines above and have to be complete.
        m_handFlags = (1ULL << 33) | (1ULL << 42);
        onHandBegin(m_handId, m_handStart, m_handFlags);
        onHandInfo(m_gameName, m_gameClass, m_tableId, m_limitText, m_gameId, m_maxSeats);
        // The header lines came before onHandBegin(), so they are handed over again as part of the
        // hand. The players line is not among them: nextLine() passes it on after this method
        // returns.
        for (const wxString& kept : m_headerLines)
            onLine(kept);
        m_section = 2;
        return;
    }
    // Lines that no branch knows are kept as well; a line refused with an error has returned
    // earlier and is not.
    m_headerLines.add(line);
}

// ---- Seats, hole cards, blinds --------------------------------------------------------------

BetclicHandHistory::BetclicSeat* BetclicHandHistory::getPlayerByName(const wxString& name)
{
    for (BetclicSeat& seat : m_seats)
        if (!seat.name.empty() && seat.name == name)
            return &seat;
    return nullptr;
}

void BetclicHandHistory::processPlayers(const wxString& line)
{
    if (line.StartsWith(wxS("Seat ")))
    {
        const int number = wxGetAsInt(between(line, wxS("Seat "), wxS(": ")), 10, 0);
        // The client seats ten at most; a number outside the table is refused.
        if (number < 1 || number > 10)
        {
            onError(wxS("Invalid Seat: ") + line);
            return;
        }
        const wxString name = between(line, wxS(": "), wxS(" ("));
        if (name.empty())
        {
            onError(wxS("Invalid Player name: ") + line);
            return;
        }
        double stack = 0, bounty = 0;
        // The brackets hold the stack and, in bounty games, a second part: "(10, 2 bounty)" gives
        // a stack of 10 and a bounty of 2. One such part is enough to mark the whole hand as a
        // bounty game.
        for (const wxString& token : tokens(between(line, wxS("("), wxS(")")), wxS(",")))
        {
            if (token.EndsWith(wxS("bounty")))
            {
                m_hasBounty = true;
                bounty = amountOf(between(token, wxS(""), wxS(" bounty")));
            }
            else
                stack = amountOf(token);
        }
        // Seats count from 1 and the array from 0; the range check above keeps the index within 0
        // to 9.
        BetclicSeat& seat = m_seats[number - 1];
        seat.seat = number;
        seat.name = name;
        seat.stack = stack;
        seat.bounty = bounty;
        // One player can carry several marks, such as button and small blind when two play, so
        // each mark is tested on its own. The small blind mark later tells a regular post from a
        // dead one, and the hero mark goes along with the hole cards.
        const wxString markers = between(line, wxS("["), wxS("]"));
        if (markers.Contains(wxS("BTN")))
        {
            onSeatButton(number);
            seat.isButton = true;
        }
        if (markers.Contains(wxS("SB")))
            seat.isSmallBlind = true;
        if (markers.Contains(wxS("BB")))
            seat.isBigBlind = true;
        if (markers.Contains(wxS("Hero")))
            seat.isHero = true;
        onPlayerInfo(number, name, stack, 0.0, false, wxString(), bounty);
        return;
    }
    if (line.StartsWith(wxS("*** HOLE CARDS ***")))
    {
        m_section = 3;
        // Whether there are bounties is known only after all seats are read, so the buy-in is
        // reported here and not in the header. With 9 + 1 the bounty part is 4, leaving a buy-in
        // of 5 and a fee of 1, which still add up to 10. The limit text was built earlier and
        // keeps the undivided buy-in.
        if (m_hasBounty)
        {
            const double part = (m_buyin + m_fee) * 0.4;
            m_buyin -= part;
            onTnySumBounty(part);
        }
        onTnySumBuyin(wxString::Format(wxS("%s%.2f"), m_euroSign, m_buyin), wxString::Format(wxS("%s%.2f"), m_euroSign, m_fee),
                      false);
    }
}

void BetclicHandHistory::processHoleCards(const wxString& line)
{
    if (line.Contains(wxS(": [")) && line.Contains(wxS("]")))
    {
        const wxString name = between(line, wxS(""), wxS(": ["));
        const Array<wxString> cards = extractCards(line);
        // Cards are passed on for seated players alone; a line with another name is skipped
        // without an error.
        if (BetclicSeat* seat = getPlayerByName(name))
            onDownCards(name, cards, seat->isHero);
    }
    else if (line.StartsWith(wxS("*** PRE-FLOP ***")))
        m_section = 5;
}

void BetclicHandHistory::processBlinds(const wxString& line)
{
    // The first line that is not a post ends the blinds and may already be the first action. It is
    // therefore handled again as a street line, or that action would be lost. The section must be
    // 4 before that call, since processStreet() chooses the street by it.
    if (!line.Contains(wxS(": Posts ")))
    {
        m_section = 4;
        onActionBegin(m_handFlags);
        processStreet(line);
        return;
    }
    const wxString name = between(line, wxS(" - "), wxS(": Posts "));
    if (name.empty())
    {
        onError(wxS("Invalid player on the Blind: ") + line);
        return;
    }
    // The amount is read as the last word, so the all-in note has to go first: "Posts BB 5 and is
    // all-in" becomes "Posts BB 5" and gives 5.
    wxString copy = line;
    copy.Replace(wxS(" and is all-in"), wxS(""));
    if (!copy.Contains(wxS(" ")))
    {
        onError(wxString::Format(wxS("Invalid blinds in hand %s: %s"), m_handId, line));
        return;
    }
    const double amount = amountOf(copy.AfterLast(' '));
    BetclicSeat* seat = getPlayerByName(name);
    if (!seat)
    {
        onError(wxS("Could not locate player ") + name + wxS(" in hand ") + m_handId);
        return;
    }
    const wxString kind = between(line, wxS(": Posts "), wxS(" "));
    if (kind.StartsWith(wxS("Ante")))
        onAntePost(name, amount);
    else if (kind.StartsWith(wxS("SB")))
    {
        // A small blind from a player without the small blind mark is a dead post, not the regular
        // blind of the hand. Kinds other than ante, SB and BB are passed over.
        if (seat->isSmallBlind)
            onBlindPostSmall(name, amount, 0.0);
        else
            onBlindPostDead(name, amount);
    }
    else if (kind.StartsWith(wxS("BB")))
        onBlindPostBig(name, amount, 0.0);
}

// ---- Streets --------------------------------------------------------------------------------

bool BetclicHandHistory::isActionLine(const wxString& line)
{
    const wxString lower = line.Lower();
    if (!lower.Contains(wxS(" - ")) || !lower.Contains(wxS(": ")))
        return false;
    for (const wchar_t* verb : {wxS(" folds"), wxS(" checks"), wxS(" bets "), wxS(" calls "), wxS(" raises "), wxS(" all-in"), wxS(" sits out")})
        if (lower.Contains(verb))
            return true;
    return false;
}

// Writes only what it recognises, so the caller must set action, amount and allIn beforehand. An
// unknown verb leaves action as it was.
void BetclicHandHistory::parseAction(const wxString& line, wxString& player, e_action& action, double& amount,
                                     bool& allIn)
{
    // The name is taken from the line as written and only the action text is put in lower case, so
    // the name still agrees with the seat list.
    player = between(line, wxS(" - "), wxS(": "));
    wxString text = stripped(between(line, wxS(": "), wxS(""))).Lower();
    if (text.EndsWith(wxS(" and is all-in")))
    {
        allIn = true;
        text.Replace(wxS(" and is all-in"), wxS(""));
    }
    if (text.StartsWith(wxS("folds")))
        action = e_fold;
    else if (text.StartsWith(wxS("checks")))
        action = e_check;
    else if (text.StartsWith(wxS("calls ")))
    {
        action = e_call;
        amount = amountOf(text.Mid(6));
    }
    else if (text.StartsWith(wxS("raises to ")))
    {
        // The amount is the total the player raises to, not the increase over the last bet.
        action = e_raise;
        amount = amountOf(text.Mid(10));
    }
    else if (text.StartsWith(wxS("bets ")))
    {
        action = e_bet;
        amount = amountOf(text.Mid(5));
    }
}

void BetclicHandHistory::boardError(const wxString& line)
{
    // A board line short of its cards: the hand cannot be told and is dropped.
    onError(wxS("Invalid board line encountered: ") + line);
    // Back in the header section, the remaining lines of this hand start nothing, and parsing
    // resumes with the next header.
    m_section = 1;
}

void BetclicHandHistory::processStreet(const wxString& line)
{
    if (isActionLine(line))
    {
        wxString player;
        e_action action = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, action, amount, allIn);
        // Lines such as "sits out" pass isActionLine() but have no action to report, so they end
        // here and are not tried as street markers.
        if (action == e_none)
            return;
        switch (m_section)
        {
        case 4: onPreflopAction(player, action, amount, allIn, kAllFlags); break;
        case 6: onFlopAction(player, action, amount, allIn, kAllFlags); break;
        case 7: onTurnAction(player, action, amount, allIn, kAllFlags); break;
        default: onRiverAction(player, action, amount, allIn, kAllFlags); break;
        }
        return;
    }
    // Each street needs the whole board in the line's last brackets and adds just its newest card:
    // "[Ah Kd 2c 7s]" on the turn line reports cards[3], "7s". The section test keeps the streets
    // in order.
    const Array<wxString> cards = extractCards(line);
    if (m_section == 4 && line.StartsWith(wxS("*** FLOP ***")))
    {
        if (cards.getCount() < 3)
            return boardError(line);
        onFlop(cards[0], cards[1], cards[2], 0);
        m_section = 6;
    }
    else if (m_section == 6 && line.StartsWith(wxS("*** TURN ***")))
    {
        if (cards.getCount() < 4)
            return boardError(line);
        onTurn(cards[3], 0);
        m_section = 7;
    }
    else if (m_section == 7 && line.StartsWith(wxS("*** RIVER ***")))
    {
        if (cards.getCount() < 5)
            return boardError(line);
        onRiver(cards[4], 0);
        m_section = 8;
    }
    else if (line.StartsWith(wxS("*** SUMMARY ***")) || (m_section == 8 && line.StartsWith(wxS("*** SHOWDOWN ***"))))
    {
        m_section = 9;
        processSummary(line);
    }
}

Array<wxString> BetclicHandHistory::extractCards(const wxString& text) const
{
    // The last opening bracket is used, so brackets earlier in the line, for instance in a player
    // name, do not matter. No bracket gives an empty list, and without a closing one the rest of
    // the text is taken.
    const int open = wxFindReverse(text, wxS("["), -1);
    if (open < 0)
        return Array<wxString>();
    wxString inner = text.Mid(open + 1);
    const size_t close = inner.find(']');
    if (close != wxString::npos)
        inner = inner.Left(close);
    return tokens(inner, wxS(" "));
}

// ---- Summary --------------------------------------------------------------------------------

void BetclicHandHistory::processSummary(const wxString& line)
{
    if (line.StartsWith(wxS("*** SHOWDOWN ***")))
        return;
    // The cards are cut out before " (", so a hand description that follows in round brackets
    // cannot be taken for cards.
    if (line.Contains(wxS(" shows [")))
    {
        onShowdown(between(line, wxS(""), wxS(" shows [")), extractCards(between(line, wxS(" shows "), wxS(" ("))), false);
        return;
    }
    if (line.StartsWith(wxS("*** SUMMARY ***")))
    {
        onActionEnd();
        return;
    }
    // Each pot has a line of its own, so a player who wins the main pot and a side pot is reported
    // twice, once per amount.
    if (line.Contains(wxS(" wins main pot of ")) || line.Contains(wxS(" side pot of ")))
    {
        const wxString name = between(line, wxS(""), wxS(" wins "));
        if (name.empty())
        {
            onError(wxS("Failed to read Player Name in Hand #") + m_handId + wxS(": ") + line);
            return;
        }
        // An amount that cannot be read and one below a tenth of a cent are both reported as
        // errors, not as a win of nothing.
        const double amount = amountOf(between(line, wxS(" pot of "), wxS("")));
        if (amount >= 0.001)
            onWinner(name, amount, false, false, -1);
        else
            onError(wxS("Failed to read Winnings for player ") + name + wxS(" in Hand #") + m_handId + wxS(": ") + line);
        return;
    }
    if (line.Contains(wxS(" finished ")))
    {
        const wxString name = between(line, wxS(""), wxS(" finished "));
        if (name.empty())
        {
            onError(wxS("Failed to read Player Name in Hand #") + m_handId + wxS(": ") + line);
            return;
        }
        const bool wins = line.Contains(wxS(" and wins "));
        wxString place = wins ? between(line, wxS(" finished "), wxS(" and wins ")) : between(line, wxS(" finished "), wxS(""));
        // Drops the two letters of the ordinal: "1st" becomes "1" and "12th" becomes "12". A
        // shorter text becomes empty and is refused by the check on position.
        place = place.length() >= 2 ? place.Left(place.length() - 2) : wxString();
        const int position = wxGetAsInt(place, 10, 0);
        if (position < 1)
        {
            onError(wxS("Invalid finish position by player ") + name + wxS(" on Hand #") + m_handId + wxS(": ") + line);
            return;
        }
        const double winnings = wins ? amountOf(between(line, wxS(" and wins "), wxS(" "))) : 0;
        onTnySumPlace(name, position, winnings, false, 0, false);
        return;
    }
    if (line.Contains(wxS(" for eliminating ")) && line.Contains(wxS(" and its own bounty increases")))
    {
        const wxString winner = between(line, wxS(""), wxS(" wins "));
        const wxString eliminated = between(line, wxS(" for eliminating "), wxS(" and its own bounty increases"));
        const double amount = amountOf(between(line, wxS(" wins "), wxS(" for eliminating ")));
        Array<wxString> players;
        // A seated name that itself contains " and " stays whole; only a text that matches no seat
        // is split into several players.
        if (getPlayerByName(eliminated) || !eliminated.Contains(wxS(" and ")))
            players.add(eliminated);
        else
            for (const wxString& part : vnTokenizeByString(eliminated, wxS(" and ")))
                if (!part.empty())
                    players.add(part);
        // The bounty is shared equally: 4 for two eliminated players is reported as 2 for each.
        for (const wxString& player : players)
            onBountySpecial(winner, player, amount / players.getCount());
        return;
    }
    // Reached by the first line that fits none of the forms above, an empty one included, so that
    // line closes the hand. It may already be the header of the next hand, so it is passed to
    // processGameInfo(), or the values of the last hand would not be cleared.
    onHandEnd(m_totalPot, m_rake, false, 0.0);
    m_section = 1;
    if (!line.empty())
        processGameInfo(line);
    m_section = 1;
}
