/*
 * Turns the lines of a hand text into calls of the HandHistory base class, one line at a time.
 * nextLine picks the handler by m_state: 1 waits for a header and game line, 2 for the table, 3
 * reads seats and posts, 4 to 7 are preflop to river, and 8 is the summary. A handler moves the
 * state on, or puts it back to 1 after an error so that the rest of that hand is passed over. Seat
 * names, bet level and held show lines are shared by the handlers and cleared when a game line is
 * accepted.
 */
#include "Sites/Bodog/BodogHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

int number(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}
}

BodogHandHistory::BodogHandHistory()
    : HandHistory(SITE_ID, "Bodog", "Bodog")
    , m_seatNames(10)
{
}

BodogHandHistory::~BodogHandHistory() = default;

bool BodogHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return has(text, "Bodog History");
}

void BodogHandHistory::reset()
{
    m_state = 1;
}

Array<wxString> BodogHandHistory::extractCards(const wxString& line)
{
    // The last group counts, so a turn line ending in "[Ah Kd 2c] [5s]" gives the 5s alone.
    // Without a closing bracket the text to the end of the line is split.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = line.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    return wxTokenize(inside, wxS(", "), false);
}

bool BodogHandHistory::isShowCardsLine(const wxString& line)
{
    return has(line, ": mucks") || has(line, ": shows");
}

bool BodogHandHistory::nextLine(wxString line)
{
    // A blank line is the end mark of a hand: it completes the hand in state 8, is an error in
    // states 2 to 7, and is ignored in state 1. It is not passed to onLine.
    if (line.empty())
    {
        if (m_state == 8)
            onHandEnd(0, 0, true, 0);
        else if (m_state >= 2 && m_state <= 7)
            onError(wxS("Encountered unexpected end of hand history."));
        if (m_state >= 2 && m_state <= 8)
            m_state = 1;
        return true;
    }
    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processTableInfo(line);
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
    onLine(line);
    return true;
}

void BodogHandHistory::processGameInfo(wxString& line)
{
    // The hyphen line starts the held header afresh and the history line is added to it. Both are
    // put in front of the game line once that is accepted, and as the line is taken by reference,
    // nextLine passes the joined text to onLine.
    if (starts(line, "------------------------------"))
    {
        m_heldHeader = line + "\n";
        return;
    }
    if (starts(line, "Bodog History"))
    {
        m_hand = between(line, wxS("Hand #"), wxString());
        m_heldHeader += line + "\n";
        m_shouldImport = !has(line, "OBSERVED");
        m_headerSeen = true;
        return;
    }
    if (starts(line, "Hold'em"))
        m_game = wxS("Holdem");
    else if (starts(line, "Omaha"))
        m_game = wxS("Omaha");
    else
    {
        // The warning is for a line that follows a history line; stray text between hands is
        // skipped without one. Clearing m_headerSeen keeps the later lines of an unsupported hand
        // from warning again.
        if (m_headerSeen)
            onWarning(wxS("Unrecognized game type: ") + before(line, wxS(" ")), false);
        m_state = 1;
        m_headerSeen = false;
        return;
    }
    m_headerSeen = false;
    const wxString suffix = has(line, "No Limit") ? wxS(" NL") : (has(line, "Pot Limit") ? wxS(" PL") : wxString());
    if (!has(line, "Tournament"))
    {
        m_gameKind = wxS("Cash");
        // No-limit and pot-limit cash stakes keep the upper figure: "$1.00/$2.00" becomes "$2.00
        // NL" and then "$2 NL". Without a suffix both figures stay, as "$1/$2".
        m_stakes = between(line, wxS(" ("), wxS(") "));
        if (!suffix.empty())
            m_stakes = after(m_stakes, wxS("/")) + suffix;
        m_stakes = replaced(m_stakes, wxS(".00"), wxString());
    }
    else
    {
        m_gameKind = wxS("Tournament");
        m_tourneyNumber = between(line, wxS("Tournament "), wxS(" "));
        if (starts(m_tourneyNumber, "#"))
            m_tourneyNumber = replaced(m_tourneyNumber.Mid(1), wxS("-"), wxString());
        m_stakes = between(line, wxS(" ("), wxS(") ")) + wxS("|<>") + suffix;
    }
    if (m_game == wxS("Omaha"))
    {
        if (has(line, "Hi/Lo"))
        {
            m_stakes += wxS(" Hi/Lo");
            m_game = wxS("Omaha Hi/Lo");
        }
        else
        {
            m_stakes += wxS(" Hi");
            m_game = wxS("Omaha Hi");
        }
    }
    const wxDateTime start = Time::LegacyParseDate(between(line, wxS(" - "), wxString()), true);
    // onHandBegin has not been called yet, so a bad date can drop the hand by going back to state
    // 1. The fields below are cleared after this check; names left from an earlier hand would let
    // parseAction accept players who are not seated.
    if (!start.IsValid())
    {
        onError(wxS("Invalid date specified in hand history"));
        m_state = 1;
        return;
    }
    m_bigBlindPosted = false;
    m_betLevel = 0;
    m_showLines.clear();
    for (wxString& name : m_seatNames)
        name.clear();
    onHandBegin(m_hand, start, 0);
    line = m_heldHeader + line;
    m_state = 2;
}

void BodogHandHistory::processTableInfo(wxString& line)
{
    if (!starts(line, "Table"))
        return;
    const wxString table = between(line, wxS("Table '"), wxS("' "));
    const int seats = number(between(line, wxS("' "), wxS("-max")));
    // Sizes of 1 to 8 are written into the stakes, as in "$2 NL (6 max)"; larger tables, and a
    // size that number() turns into 0, add nothing.
    if (seats >= 1 && seats <= 8)
        m_stakes += wxString::Format(" (%d max)", seats);
    if (starts(table, "Play "))
    {
        onFileWarning(wxS("Play money hands are not supported."));
        m_state = 1;
        return;
    }
    onHandInfo(m_game, m_gameKind, table, m_stakes, m_tourneyNumber, seats);
    shouldImport(m_shouldImport);
    onSeatButton(number(between(line, wxS("Seat #"), wxS(" is the button"))));
    m_state = 3;
}

// Runs first in the player and street handlers and answers false when the line has been used up. A
// line that opens another hand too early is handed back by pushLine after the state is set to 1,
// so that it is not taken as part of the broken hand.
bool BodogHandHistory::verifyLine(wxString& line)
{
    if (starts(line.Lower(), "hand#"))
    {
        onError(wxS("Encountered unexpected end of hand history."));
        m_state = 1;
        pushLine(line, false, false);
        return false;
    }
    // parseAction needs a name, a colon, a word and a closing amount, so the sentence is turned
    // round: "$5 is not called, return back to Bob:" becomes "Bob: uncalled return $5".
    if (has(line, "is not called"))
    {
        const wxString amountText = before(line, wxS(" is not called"));
        const wxString player = before(afterLast(line, wxS("return back to ")), wxS(":"));
        line = player + wxS(": uncalled return ") + amountText;
    }
    return true;
}

void BodogHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Seat "))
    {
        const int seat = number(between(line, wxS("Seat "), wxS(":")));
        const wxString name = between(line, wxS(": "), wxS(" ("));
        if (seat < 1 || seat > 10)
        {
            // Ten seats at most: a seat outside them is refused like an invalid seat.
            onError(wxS("Invalid seat number: ") + line);
            m_state = 1;
            return;
        }
        onPlayerInfo(seat, name, money(between(line, wxS(" ("), wxS(")"))), 0.0, false, wxString(), 0.0);
        m_seatNames[seat - 1] = name;
        return;
    }
    // Among the branches below, the post with a dead small blind is tested first because it also
    // contains " small blind ", which the next branch would take.
    if (has(line, " posts "))
    {
        const wxString player = before(line, wxS(": posts "));
        const double amount = money(afterLast(line, wxS(" blind ")));
        if (has(line, " + dead small blind "))
            onBlindPostDead(player, money(between(line, wxS("big blind "), wxS(" + dead small blind"))));
        else if (has(line, " small blind "))
        {
            m_betLevel = amount;
            onBlindPostSmall(player, amount, 0.0);
        }
        else if (has(line, " big blind "))
        {
            // The first big blind of the hand is the live one and sets the level that raises must
            // beat; further ones go out as dead posts.
            if (m_bigBlindPosted)
                onBlindPostDead(player, amount);
            else
            {
                m_bigBlindPosted = true;
                m_betLevel = amount;
                onBlindPostBig(player, amount, 0.0);
            }
        }
        else if (has(line, " ante "))
            onAntePost(player, money(after(line, wxS(" ante "))));
        else
        {
            onError(wxS("Error reading post: ") + line);
            m_state = 1;
        }
        return;
    }
    if (line == wxS("--- DEALING POCKETS"))
    {
        m_state = 4;
        onActionBegin(0x80000ULL | (onRetry() == 0 ? 0x200ULL : 0ULL));
    }
}

// Answers true when the caller still has an action to report. False also covers lines dealt with
// here: an unknown word is skipped, an uncalled bet is reported directly, and an unknown player or
// a low raise is an error that ends the reading of the hand.
bool BodogHandHistory::parseAction(const wxString& line, wxString& player, e_action& action, double& amount,
                                   bool& allIn, unsigned long long& flags)
{
    player = before(line, wxS(": "));
    const wxString word = before(after(line, wxS(": ")), wxS(" "));
    bool uncalled = false;
    if (word == wxS("folds"))
        action = e_fold;
    else if (word == wxS("checks"))
        action = e_check;
    else if (word == wxS("calls"))
        action = e_call;
    else if (word == wxS("bets"))
        action = e_bet;
    else if (word == wxS("raises"))
        action = e_raise;
    else if (word == wxS("goes"))
        action = e_allin;
    else if (word == wxS("uncalled"))
        uncalled = true;
    else
        return false;
    // The name must equal a seated one. Empty entries are passed over so that an empty player does
    // not match a free seat.
    bool seated = false;
    for (const wxString& name : m_seatNames)
        seated = seated || (!name.empty() && name == player);
    if (!seated)
    {
        onError(wxS("Invalid player: ") + player);
        m_state = 1;
        return false;
    }
    // The amount is the last word, so "raises $4 to $12" gives 12, the total raised to. That is
    // why a raise is compared with m_betLevel: after a big blind of 2, a raise to 2 fails, while a
    // raise to 6 passes and becomes the new level.
    amount = money(line.Mid(line.rfind(' ') == wxString::npos ? line.length() : line.rfind(' ')));
    if (uncalled)
    {
        onUncalledBet(player, amount, true);
        return false;
    }
    if (action == e_bet)
        m_betLevel = amount;
    else if (action == e_raise)
    {
        if (amount < m_betLevel + 0.001)
        {
            onError(wxS("Invalid raise amount."));
            m_state = 1;
            return false;
        }
        m_betLevel = amount;
    }
    else if (action == e_allin)
    {
        allIn = true;
        // All in without an amount is reported as a call with its own flag; otherwise flags keeps
        // the caller's value.
        if (amount <= 0.001)
        {
            action = e_call;
            flags = 0x4000;
        }
    }
    return true;
}

void BodogHandHistory::processStreet(wxString& line, int state)
{
    if (!verifyLine(line))
        return;
    static const char* const markers[] = {"--- DEALING FLOP", "--- DEALING TURN", "--- DEALING RIVER"};
    static const char* const names[] = {"flop", "turn", "river"};
    if (state == 4 && has(line, " is dealt "))
    {
        onDownCards(before(line, wxS(" is dealt")), extractCards(line), true);
        return;
    }
    if (state >= 5 && starts(line, markers[state - 5]))
    {
        m_betLevel = 0;
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != (state == 5 ? 3 : 1))
        {
            onError(wxString::Format("Invalid %s line encountered: ", names[state - 5]) + line);
            m_state = 1;
            return;
        }
        if (state == 5)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (state == 6)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    // Held back before the action test, since these lines contain ": " as well and parseAction
    // would drop them for their unknown word.
    if (isShowCardsLine(line))
    {
        m_showLines.push_back(line);
        return;
    }
    if (has(line, ": "))
    {
        wxString player;
        e_action action = e_none;
        double amount = 0;
        bool allIn = false;
        unsigned long long flags = ~0ULL;
        if (!parseAction(line, player, action, amount, allIn, flags))
            return;
        switch (state)
        {
        case 4:
            onPreflopAction(player, action, amount, allIn, flags);
            break;
        case 5:
            onFlopAction(player, action, amount, allIn, flags);
            break;
        case 6:
            onTurnAction(player, action, amount, allIn, flags);
            break;
        default:
            onRiverAction(player, action, amount, allIn, flags);
            break;
        }
        return;
    }
    checkNextSection(line);
}

void BodogHandHistory::checkNextSection(wxString& line)
{
    if (starts(line, "---"))
    {
        if (starts(line, "--- DEALING POCKETS"))
            m_state = 4;
        else if (starts(line, "--- DEALING FLOP"))
        {
            m_state = 5;
            processStreet(line, 5);
        }
        else if (starts(line, "--- DEALING TURN"))
        {
            m_state = 6;
            processStreet(line, 6);
        }
        else if (starts(line, "--- DEALING RIVER"))
        {
            m_state = 7;
            processStreet(line, 7);
        }
        return;
    }
    // The same line both ends the action and releases the held cards, so it is passed straight on
    // to processSummary.
    if (starts(line, "Hand"))
    {
        onActionEnd();
        m_state = 8;
        processSummary(line);
    }
}

void BodogHandHistory::processSummary(wxString& line)
{
    if (has(line, ": wins"))
    {
        onWinner(before(line, wxS(": wins")), money(between(line, wxS("("), wxS(")"))), onRetry() > 0, false, -1);
        return;
    }
    if (!starts(line, "Hand "))
        return;
    for (const wxString& shown : m_showLines)
    {
        if (has(shown, ": shows"))
            onShowdown(before(shown, wxS(": shows")), extractCards(shown), false);
        else if (has(shown, ": mucks"))
            onShowdown(before(shown, wxS(": mucks")), extractCards(shown), true);
    }
}
