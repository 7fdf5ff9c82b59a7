/*
 * Turns the lines of a hand into events such as onHandBegin, onPlayerInfo and onWinner, one line
 * at a time. nextLine picks the reader by m_state: 1 looks for a header, 2 waits for the first
 * usable line after it, 3 takes seats and blinds, 4 to 7 are the betting rounds and 8 is the
 * result. A reader that meets a line of the next state changes m_state and either queues the line
 * again with pushLine or passes it on directly. Pot, rake, blind count and seat names belong to
 * one hand, so an accepted header clears them.
 */
#include "Sites/Closed/OldAPHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
constexpr unsigned long long ALL_FLAGS = ~0ULL;
const ClosedHandHistory::Settings kSettings{"Stage #", "holdem"};
const wxString kSeparator(56, '#');

wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// Amounts are read from the end of a line: "Ann - Raises $5 to $10" gives "$10", the total and not
// the step. Text without a blank comes back whole.
wxString lastWord(const wxString& text)
{
    const size_t at = text.rfind(' ');
    return at == wxString::npos ? text : text.Mid(at + 1);
}
}

OldAPHandHistory::OldAPHandHistory()
    : ClosedHandHistory(SITE_ID, L"Old Absolute Poker", kSettings)
{
}

OldAPHandHistory::~OldAPHandHistory() = default;

// All three tests must hold. " Pocket " is also the word that takes processPlayers on to the
// preflop state, so a text without it would have no betting to read.
bool OldAPHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "Stage #", 0) >= 0 && has(text, " Pocket ") && !has(text, "*** POCKET CARDS ***");
}

// processRebuys sees the line first, and a line it takes reaches no state reader. onLine gets the
// line in either case.
bool OldAPHandHistory::nextLine(wxString line)
{
    if (!processRebuys(line))
    {
        switch (m_state)
        {
        case 1:
            processGameInfo(line);
            break;
        case 2:
            if (verifyLine(line, true))
            {
                // Sent one line after the header, when onHandBegin has already run. The header
                // gives no table name here, so the limit text stands in for it. The line is queued
                // again because it may be the first seat line, which state 3 must read.
                onHandInfo(m_gameName, m_gameKind, m_limitText + " Table", m_limitText, m_tourneyNumber, 0);
                pushLine(line, false, false);
                m_state = 3;
            }
            break;
        case 3:
            processPlayers(line);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            processStreet(line, m_state);
            break;
        case 8:
            processSummary(line);
            break;
        default:
            break;
        }
    }
    onLine(line);
    return true;
}

// A header with "(ID" is a tournament hand, any other is a cash hand, and the two keep their game,
// date and limit between different marks. On an unknown game or a bad date m_state stays 1, so the
// following lines are skipped until the next "Stage #".
void OldAPHandHistory::processGameInfo(const wxString& line)
{
    if (!starts(line, "Stage #"))
        return;
    const wxString handNumber = cut(line, " #", ":");
    const bool tournament = wxFindIgnoreCase(line, "(ID", 0) >= 0;
    wxString gameText;
    wxString dateText;
    if (!tournament)
    {
        gameText = cut(line, ": ", " [");
        dateText = cut(line, "[ ", "]");
    }
    else
    {
        m_tourneyNumber = cut(line, "(ID", ")");
        gameText = cut(line, " - ", " - ");
        dateText = has(line, "[") ? cut(line, ") - ", "[") : cut(line, ") - ", "");
        // Only the part before the plus sign is kept: ", $5+$0.50" gives 5. If neither form is
        // found, m_buyIn is left as it was.
        wxString buyIn = cut(line, ", ", "+");
        if (buyIn.empty())
            buyIn = cut(line, ", ", "FPP ");
        if (!buyIn.empty())
            m_buyIn = money(buyIn);
    }
    gameText.Replace(" USD", "");
    gameText.Replace(" EUR", "");
    if (!tournament)
    {
        m_limitText = cut(line, ": ", " [");
        if (has(m_limitText, ", "))
            m_limitText = after(m_limitText, ", ");
        // The member outlives the hand, so a cash hand would otherwise carry the number of an
        // earlier tournament hand.
        m_tourneyNumber.clear();
    }
    else
        m_limitText = cut(gameText, "(", ")");

    const wxString lower = gameText.Lower();
    wxString suffix;
    if (!getGameType(lower, suffix))
    {
        // The hand is named before it is turned down, so that the message names it.
        onHandBegin(handNumber, wxDateTime(), 0);
        m_state = 1;
        onWarning("Unrecognized game type: " + lower, false);
        return;
    }
    // With a limit word only the big blind names the stakes: "Holdem No Limit $1/$2" is cut after
    // the slash to "$2" and becomes "$2 NL" plus the suffix. Without one both amounts stay, as
    // "$1/$2".
    const wxString limit = has(lower, " no limit ") ? " NL" : has(lower, " pot limit ") ? " PL" : "";
    if (!limit.empty())
    {
        if (!tournament)
        {
            m_limitText = has(m_limitText, "/") ? after(m_limitText, "/") : m_limitText;
            m_limitText.Replace(".00", "");
        }
        m_limitText += limit;
    }
    m_limitText += suffix;
    m_limitText.Replace(".00", "");
    m_limitText.Replace("$.", "$0.");
    for (const char* word : {"NORMAL ", "HOLDEM ", "NO LIMIT ", "POT LIMIT "})
        m_limitText.Replace(word, "");
    m_gameKind = tournament ? "Tournament" : "Cash";

    dateText.Trim(true).Trim(false);
    wxDateTime when = Time::LegacyParseDate(dateText, true);
    if (!when.IsValid())
    {
        m_state = 1;
        onError("Invalid date specified in hand history");
        return;
    }
    // The shift needs a valid date, so it comes after the check and before the date is sent out.
    adjustForDST(when, dateText);
    onHandBegin(handNumber, when, 0);
    m_totalPot = 0;
    m_rake = 0;
    m_blindCount = 0;
    m_colonInNames = false;
    for (int i = 0; i < SEATS; ++i)
        m_seatNames[i].clear();
    m_state = 2;
}

void OldAPHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "*** BLIND"))
    {
        // The button's seat stands in the heading of the blinds, between "dealer " and the closing
        // bracket.
        onSeatButton(wxGetAsInt(cut(line, "dealer ", "]"), 10, 0));
        return;
    }
    if (has(line, " Post "))
    {
        // The all-in tail, 14 characters long, is cut off first because the amount is read up to
        // the end of the text.
        wxString post = line;
        if (post.EndsWith(" and is all-in"))
            post.Truncate(post.length() - 14);
        const wxString name = before(post, " - Post ");
        double amount = 0;
        if (!has(post, " dead "))
        {
            const wxString afterBlind = after(post, "blind ");
            amount = money(afterBlind.empty() ? after(post, "Post ") : afterBlind);
        }
        else
            amount = money(cut(post, "Post dead ", " ")) + money(afterLast(post, " dead "));
        const wxString kind = cut(post, " Post ", " blind ");
        // Antes return before the counter below is raised, so they never use up the places of the
        // small and big blind.
        if (has(post, " ante "))
        {
            onAntePost(name, amount);
            return;
        }
        // Only the first two posts can be the small and the big blind. From the third on a post is
        // dead whatever it is called, as when a second player posts a "big blind" to enter the
        // game.
        const int before = m_blindCount++;
        if (before >= 2)
            onBlindPostDead(name, amount);
        else if (kind == "small")
            onBlindPostSmall(name, amount, 0);
        else if (kind == "big")
            onBlindPostBig(name, amount, 0);
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (has(line, " joins the table "))
    {
        const wxString name = before(line, " joins the table ");
        const int seat = wxGetAsInt(after(line, " at seat #"), 10, 0);
        // The seat is used as index seat - 1 into m_seatNames, so it must lie in 1 to 10 before it
        // is stored.
        if (seat < 1 || seat > SEATS)
        {
            onWarning(wxString::Format("Invalid seat number %d: ", seat) + line, false);
            return;
        }
        onPlayerInfo(seat, name, 0, 0, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        return;
    }
    for (int seat = 1; seat <= SEATS; ++seat)
    {
        // The " -" after the number keeps "Seat 1" from matching a line of seat 10.
        if (!starts(line, wxString::Format("Seat %d -", seat)))
            continue;
        wxString name = cut(line, "- ", " $");
        // The later files put the stack in brackets: "Seat 1 - Ann ($10 in chips)".
        if (name.empty())
            name = cut(line, "- ", " (");
        if (name.EndsWith(" sits out"))
            name.Truncate(name.length() - 9);
        const double stack = money(cut(line, "$", "in chips"));
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        if (has(name, ": "))
            m_colonInNames = true;
        return;
    }
    if (has(line, " Pocket "))
    {
        // The line holds the first player's cards, so it is queued again for processStreet once
        // the action has been opened.
        m_state = 4;
        onActionBegin(0);
        pushLine(line, false, false);
    }
}

// Without an opening bracket the result is empty, and without a closing one the cards run to the
// end of the text. "[Ah,10d]" gives "Ah" and "Td", so that each rank is one character.
Array<wxString> OldAPHandHistory::extractCards(const wxString& text)
{
    Array<wxString> cards;
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside.Truncate(close);
    inside += ",";
    inside.Replace("10", "T");
    for (const wxString& card : wxTokenize(inside, ",", false))
        cards.add(card);
    return cards;
}

// Returns e_none with an empty name when there is no action to send; shown cards go out from here
// through onShowdown. allIn is only ever set to true, so the caller must pass it in as false.
HandHistory::e_action OldAPHandHistory::parseAction(wxString line, wxString& name, double& amount, bool& allIn)
{
    name = has(line, " - ") ? before(line, " - ") : line;
    // Names are compared only when a seat line held a name with ": " in it. A line that starts
    // with a stored name and ": " then takes that name instead of the text before " - ".
    if (m_colonInNames)
        for (int i = 0; i < SEATS; ++i)
            if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + ": "))
            {
                name = m_seatNames[i];
                break;
            }
    wxString verb = cut(line, " - ", " ");
    if (verb.empty())
        verb = after(line, " - ");
    verb = verb.Lower();
    if (verb == "all-in(raise)")
    {
        verb = "raises";
        allIn = true;
    }
    else if (verb == "all-in")
    {
        // An all-in without "(raise)" counts as a call of the amount at the line's end.
        verb = "calls";
        allIn = true;
    }
    e_action kind = e_none;
    if (verb == "folds")
        kind = e_fold;
    else if (verb == "checks")
        kind = e_check;
    else if (verb == "calls")
        kind = e_call;
    else if (verb == "bets")
        kind = e_bet;
    else if (verb == "raises")
        kind = e_raise;
    else
    {
        if (verb == "show" || verb == "mucks")
        {
            const Array<wxString> cards = extractCards(line);
            if (cards.getCount() > 0)
                onShowdown(name, cards, false);
        }
        name.clear();
        return e_none;
    }
    if (line.EndsWith(" and is all-in"))
    {
        allIn = true;
        line.Truncate(line.length() - 14);
    }
    amount = kind == e_call || kind == e_bet || kind == e_raise ? money(lastWord(line)) : 0;
    return kind;
}

void OldAPHandHistory::emitAction(int street, const wxString& line)
{
    wxString name;
    double amount = 0;
    bool allIn = false;
    const e_action kind = parseAction(line, name, amount, allIn);
    // A line that names no action (a shown hand, an unknown verb) changes nothing.
    if (kind == e_none)
        return;
    switch (street)
    {
    case 4:
        onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case 5:
        onFlopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case 6:
        onTurnAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    default:
        onRiverAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    }
}

void OldAPHandHistory::processStreet(const wxString& line, int street)
{
    if (!verifyLine(line, true))
        return;
    // Indexed by street - 4. The first entry is a filler, since street 4 has no board and returns
    // earlier.
    static const char* const boards[] = {"", "*** FLOP", "*** TURN", "*** RIVER"};
    static const char* const names[] = {"", "flop", "turn", "river"};
    if (street == 4)
    {
        if (has(line, "Pocket "))
            onDownCards(before(line, " - "), extractCards(after(line, "Pocket ")), true);
        else if (!has(line, " - "))
            checkNextSection(line);
        else
            emitAction(4, line);
        return;
    }
    const int index = street - 4;
    if (starts(line, boards[index]))
    {
        const Array<wxString> cards = extractCards(line);
        // A board line must show the whole board in its last brackets: 3 cards on the flop, 4 on
        // the turn, 5 on the river. Only the newest card is sent for the last two. A wrong count
        // drops the rest of the hand.
        const int wanted = index + 2;
        if (cards.getCount() != wanted)
        {
            m_state = 1;
            onError(wxString("Invalid ") + names[index] + " line encountered: " + line);
        }
        else if (street == 5)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == 6)
            onTurn(cards[3], 0);
        else
            onRiver(cards[4], 0);
        return;
    }
    if (street == 7)
    {
        if (has(line, " - ") && !has(line, ": shows"))
            emitAction(7, line);
        else
            checkNextSection(line);
        return;
    }
    if (!has(line, " - "))
        checkNextSection(line);
    else
        emitAction(street, line);
}

// Chat is passed over first, since a typed " collected " would otherwise end the betting. A new
// street's line goes straight to processStreet, which finds its own heading there and does not
// come back here with it.
void OldAPHandHistory::checkNextSection(const wxString& line)
{
    if (has(line, "said, \""))
        return;
    if (starts(line, "*** "))
    {
        if (starts(line, "*** FLOP"))
        {
            m_state = 5;
            processStreet(line, 5);
        }
        else if (starts(line, "*** TURN"))
        {
            m_state = 6;
            processStreet(line, 6);
        }
        else if (starts(line, "*** RIVER"))
        {
            m_state = 7;
            processStreet(line, 7);
        }
        else if (m_state != 8 && (starts(line, "*** RESULT") || starts(line, "*** SHOW DOWN")))
        {
            m_state = 8;
            onActionEnd();
        }
    }
    if (has(line, ": shows") || has(line, ": mucks") || has(line, " collected "))
    {
        m_state = 8;
        onActionEnd();
        processSummary(line);
    }
}

// The separator goes out while the hand is still open, and m_state returns to 1 so that the next
// line is looked at as a header.
void OldAPHandHistory::endHand()
{
    onLine(kSeparator);
    onHandEnd(m_totalPot, m_rake, false, 0);
    m_state = 1;
}

void OldAPHandHistory::processSummary(const wxString& line)
{
    if (starts(line, "Total Pot("))
    {
        m_totalPot = money(cut(line, "Pot(", ")"));
        m_rake = money(cut(line, "Rake (", ")"));
        return;
    }
    if (has(line, " Total "))
    {
        onWinner(before(line, " - "), money(cut(line, " Total (", ")")), false, false, -1);
        return;
    }
    if (line == kSeparator)
    {
        endHand();
        return;
    }
    // A hand without a closing separator ends at the next header. endHand must come first: it sets
    // the state in which the queued header is read.
    if (starts(line, "Stage #"))
    {
        endHand();
        pushLine(line, false, false);
        return;
    }
    if (has(line, " Show ") || has(line, " mucks "))
    {
        wxString name;
        double amount = 0;
        bool allIn = false;
        // Called only for the onShowdown it sends; the results are dropped.
        parseAction(line, name, amount, allIn);
    }
}
