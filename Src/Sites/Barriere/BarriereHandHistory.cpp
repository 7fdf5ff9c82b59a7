/*
 * Turns the text of one poker client's hands, fed line by line, into the event calls of
 * HandHistory. nextLine picks a handler by m_state: a header line opens a hand, seat and post
 * lines fill the seat table, street lines become actions, and the summary yields winners, pot and
 * rake. Handlers move m_state on themselves, and a blank line in the summary closes the hand. The
 * seat names gathered first are what later lines are matched against, so seats must come before
 * actions. A failed check reports an error and returns to the header state, where other lines are
 * skipped until the next header.
 */
#include "Sites/Barriere/BarriereHandHistory.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

const char* const BarriereHandHistory::BRAND = "BarrierePoker.fr";

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

int number(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}
}

// Both vectors keep ten entries for the object's life, with seat number minus one as index. The
// loops up to 10 and the seat check in processPlayers rely on that size.
BarriereHandHistory::BarriereHandHistory()
    : HandHistory(SITE_ID, "Barriere", "Barriere")
    , m_seatNames(10)
    , m_seatStacks(10, 0.0)
{
}

BarriereHandHistory::~BarriereHandHistory() = default;

wxString BarriereHandHistory::headerMarker()
{
    // Every line is tested against it: decoded once.
    static const wxString marker = wxString(BRAND) + " Game #";
    return marker;
}

bool BarriereHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return has(text, headerMarker());
}

// Puts back the state alone. Seat names, stacks and totals stay until processGameInfo accepts the
// next header and clears them.
void BarriereHandHistory::reset()
{
    m_state = StateHeader;
}

Array<wxString> BarriereHandHistory::extractCards(const wxString& text)
{
    // Searching from the right picks the newest cards on a board line: "[Ah Kd 2c] [9s]" gives
    // just "9s", so a turn or river line yields one card.
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    // Without a closing bracket the rest of the text counts as the group.
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    // After this each card is a rank and a suit of one character each: "10h" becomes "Th".
    inside = replaced(inside, wxS("10"), wxS("T"));
    if (has(inside, "xx"))
        return Array<wxString>();
    return wxTokenize(inside, " ", false);
}

// Shifts a seat round the table by the distance from the hero's seat to the preferred one. With
// hero 2, preferred 5 and six seats the shift is 3: seat 2 becomes 5, and seat 6 wraps to 3.
int BarriereHandHistory::rotated(int seat) const
{
    // The client shows the hero in the preferred seat; a table without a size is shown as
    // read.
    if (m_preferredSeat == m_heroSeat || m_tableSize <= 0)
        return seat;
    // The size is above zero here, so the modulo is defined. Adding it before the first modulo
    // keeps the shift from going negative: preferred 1 and hero 5 at six seats give 2, not -4.
    const int t = m_tableSize;
    return ((seat - 1 + ((m_preferredSeat - m_heroSeat + t) % t)) % t) + 1;
}

// Returns the index of the player a line opens with, or -1. Comparing with known names finds a
// name that contains blanks whole, and the added blank keeps "Bob" from matching "Bobby folds".
// Empty seats are skipped, as they would match a line that opens with a blank.
int BarriereHandHistory::seatStarting(const wxString& line) const
{
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + " "))
            return i;
    return -1;
}

bool BarriereHandHistory::nextLine(wxString line)
{
    // A blank line is the end mark of a hand. It is proper in the summary, harmless between hands,
    // and an error in the other states, where the hand was cut short.
    if (line.empty())
    {
        if (m_state == StateHeader)
            onLine(line);
        else if (m_state == StateSummary)
        {
            // A count of zero or less falls back on m_defaultWinner, the last player to post a
            // small or big blind. This covers a hand folded round to the blind, reported with
            // amount 0. parseAction sets the index to -1 at a call, bet or raise, and then no
            // winner can be presumed and the hand ends in an error, without onHandEnd.
            if (m_winners <= 0)
            {
                if (m_defaultWinner < 0)
                {
                    onError("Encountered unexpected end of hand history (no winner defined).");
                    m_state = StateHeader;
                    return true;
                }
                onWinner(m_seatNames[m_defaultWinner], 0.0, false, false, -1);
            }
            onHandEnd(m_totalPot, m_rake, true, 0.0);
            // The state goes back before anything is pushed, so what follows meets the header
            // state.
            m_state = StateHeader;
            pushLine(wxString(), false, false);
            pushLine("\n", false, false);
        }
        else
        {
            onError("Encountered unexpected end of hand history.");
            m_state = StateHeader;
        }
        return true;
    }
    switch (m_state)
    {
    case StateHeader:
        processGameInfo(line);
        break;
    case StateSeats:
        processPlayers(line);
        break;
    case StatePreflop:
    case StateFlop:
    case StateTurn:
    case StateRiver:
        processStreet(line, m_state);
        break;
    case StateSummary:
        processSummary(line);
        break;
    default:
        break;
    }
    // Runs after the handler, also for lines that the handler ignored or rejected.
    onLine(line);
    return true;
}

// Detects a new header inside an unfinished hand. The old hand is given up with an error, while
// the header is pushed again with the state already reset, so the new hand is not lost with it. On
// false the caller must stop at once, because m_state has changed.
bool BarriereHandHistory::verifyLine(const wxString& line)
{
    if (!starts(line, headerMarker()))
        return true;
    onError("Encountered unexpected end of hand history.");
    m_state = StateHeader;
    pushLine(line, false, false);
    return false;
}

// Handles finishing lines, error lines and headers, and ignores the rest. A header is checked for
// field count, game and date before onHandBegin is called, so a rejected one opens no hand.
void BarriereHandHistory::processGameInfo(wxString& line)
{
    // A finishing line carries neither tournament number nor limit. Both come from the last
    // accepted header, which is why these members outlive the hand.
    if (m_gameClass == wxS("Tournament") && has(line, " finished the tournament "))
    {
        const wxString player = before(line, wxS(" finished "));
        wxString place = between(line, wxS(" in "), wxS(" place"));
        // Leaves the bare number: "3rd" becomes "3".
        for (const char* suffix : {"st", "nd", "rd", "th"})
            place = replaced(place, suffix, wxS(""));
        wxString prize = after(line, wxS(" won "));
        const bool ticket = has(prize, "a ticket");
        // With the ticket wording removed, money() gets just the value of the ticket.
        if (ticket)
            prize = replaced(prize, wxS("a ticket of "), wxS(""));
        onTnySumBegin(m_tourneyNumber, false, true, true, true, false);
        onHandLimit(m_limitText);
        onTnySumPlace(player, number(place), money(prize), ticket, 0, false);
        onTnySumEnd();
        return;
    }
    if (starts(line, "Error: "))
    {
        onError(line.Mid(7));
        return;
    }
    if (!starts(line, headerMarker()))
        return;
    // The field count alone tells the two kinds of hand apart: four for cash, seven for a
    // tournament. Checking it here also keeps the fixed indexes below within range.
    const wxStringArray fields = wxTokenize(line, "\t", false);
    if (fields.getCount() != 4 && fields.getCount() != 7)
    {
        onFileWarning("Old hands are not supported");
        reset();
        return;
    }
    const bool tournament = fields.getCount() == 7;
    const wxString handNumber = between(fields[0], wxS("Game #"), wxS(":"));
    wxString limit;
    wxString table;
    wxString sizeField;
    wxString dateField;
    if (!tournament)
    {
        limit = fields[1];
        table = trimmed(after(fields[0], wxS(":")));
        if (starts(table, "Table "))
            table = table.Mid(6);
        sizeField = fields[2];
        dateField = fields[3];
    }
    else
    {
        // The first field holds both the hand number and the tournament number. The limit is
        // joined from fields 1 and 4, and the table name is prefixed with the tournament number.
        m_tourneyNumber = after(fields[0], wxS("Tournament #"));
        table = m_tourneyNumber + " - " + fields[3];
        limit = fields[1] + "|" + trimmed(after(fields[4], wxS(":")));
        sizeField = fields[5];
        dateField = fields[6];
    }
    // A field such as "6 Handed No Limit Hold'em" gives size 6 and "no limit hold'em". Lower case
    // makes the searches below independent of the client's capitals.
    const int size = number(before(sizeField, wxS(" Handed")));
    const wxString description = after(sizeField, wxS(" Handed ")).Lower();
    wxString game;
    if (has(description, "hold'em"))
        game = "Holdem";
    else if (has(description, "omaha"))
        game = "Omaha";
    else
    {
        onWarning("Unrecognized game type: " + description, false);
        m_state = StateHeader;
        return;
    }
    wxString small;
    wxString big;
    if (!tournament && has(limit, "/"))
    {
        small = before(limit, wxS("/"));
        big = after(limit, wxS("/"));
        // Moves the marker from behind each amount to the front, as SP for both spellings: "$1
        // SP/$2 SP" becomes "SP$1/SP$2". It must run before the next step, which builds the cash
        // limit from big.
        const char* marker = has(limit, " SP") ? " SP" : (has(limit, " PS") ? " PS" : nullptr);
        if (marker)
        {
            small = "SP" + replaced(small, marker, wxS(""));
            big = "SP" + replaced(big, marker, wxS(""));
            limit = small + "/" + big;
        }
    }
    const char* word = has(description, "no limit") ? " NL" : (has(description, "pot limit") ? " PL" : nullptr);
    if (word)
    {
        // A tournament keeps its limit and gains the word. A cash game without fixed limit is
        // named by its big blind alone: "$1.00/$2.00" becomes "$2 NL".
        if (tournament)
            limit += word;
        else
            limit = replaced(big, wxS(".00"), wxS("")) + word;
    }
    // Brings amounts to one spelling, so "$.50 NL" becomes "$0.50 NL" and "$1,000.00" becomes
    // "$1000".
    limit = replaced(replaced(replaced(limit, wxS(".00"), wxS("")), wxS("$."), wxS("$0.")), wxS(","), wxS(""));
    // A limit that opens with a digit from 1 to 9, so without a currency sign, gets a leading P:
    // "2 NL" becomes "P2 NL".
    if (!limit.empty() && limit[0] >= '1' && limit[0] <= '9')
        limit = "P" + limit;
    if (game == wxS("Omaha"))
    {
        // Searches the raw line, because description is in lower case and would not match " Lo ".
        if (has(line, " Lo "))
        {
            game = "Omaha Hi/Lo";
            limit += " Hi/Lo";
        }
        else
        {
            game = "Omaha Hi";
            limit += " Hi";
        }
    }
    // Comes after the game suffix, giving for example "$2 PL Hi (6 max)". Other table sizes add
    // nothing.
    if (size == 2 || size == 8 || size == 6)
        limit += wxString::Format(" (%d max)", size);
    limit = replaced(limit, wxS("Antes"), wxS("Ante"));

    const wxString dateWord = before(dateField, wxS(" "));
    const wxString rest = after(dateField, wxS(" "));
    const wxString timeWord = before(rest, wxS(" "));
    wxString zone = trimmed(after(rest, wxS(" ")));
    wxDateTime wall;
    wxString::const_iterator end;
    if (dateWord.empty() || !wall.ParseDateTime(dateWord + " " + timeWord, &end))
    {
        onError("Invalid date specified in hand history");
        m_state = StateHeader;
        return;
    }
    // The RFC 822 form wants the offset without a colon, "+0200" for "+02:00". The date is read
    // once without zone to get its parts, then written in that form and read again with the
    // offset.
    zone = replaced(zone, wxS(":"), wxS(""));
    wxDateTime when;
    if (!when.ParseRfc822Date(wall.Format("%a, %d %b %Y %H:%M:%S ") + zone, &end))
    {
        // A zone the reader refuses leaves the time unknown: the hand is not read.
        onError("Invalid date specified in hand history");
        m_state = StateHeader;
        return;
    }
    // Shifts the value so that its fields read as GMT: 20:00 at +0200 becomes 18:00.
    when.MakeTimezone(wxDateTime::GMT0);

    // From here on the header is accepted, and the data of the previous hand may be overwritten.
    m_hand = handNumber;
    m_handDate = when;
    m_game = game;
    m_gameClass = tournament ? "Tournament" : "Cash";
    m_limitText = limit;
    m_tableSize = size;
    onHandBegin(m_hand, m_handDate, 0);
    onHandInfo(m_game, m_gameClass, table, m_limitText, tournament ? m_tourneyNumber : wxString(), m_tableSize);
    m_seated = m_winners = m_blindPosts = 0;
    m_totalPot = m_rake = 0;
    for (int i = 0; i < 10; ++i)
    {
        m_seatNames[i].clear();
        m_seatStacks[i] = 0;
    }
    m_playersReported = false;
    m_state = StateSeats;
}

// Reports the seated players once. Waiting for the first post or section lets the seat lines and
// the preferred seat line come in either order, as rotated() needs both seats.
void BarriereHandHistory::reportPlayers()
{
    if (m_playersReported)
        return;
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty())
            onPlayerInfo(rotated(i + 1), m_seatNames[i], m_seatStacks[i], 0.0, false, wxString(), 0.0);
    m_playersReported = true;
}

void BarriereHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Seat "))
    {
        const int seat = number(between(line, wxS("#"), wxS(":")));
        if (seat < 1 || seat > 10)
        {
            onError("Invalid seat number: " + line);
            m_state = StateHeader;
            return;
        }
        if (line.EndsWith(wxS(" HERO")))
            m_heroSeat = seat;
        // A further seat line makes the list incomplete, so the next call of reportPlayers sends
        // it again.
        m_playersReported = false;
        ++m_seated;
        // "Seat #4: Ann ($50)" stores "Ann" and 50 at index 3.
        m_seatNames[seat - 1] = between(line, wxS(": "), wxS(" ("));
        m_seatStacks[seat - 1] = money(between(line, wxS(" ("), wxS(")")));
        return;
    }
    if (!has(line, " posts "))
    {
        if (starts(line, "The button is"))
            onSeatButton(rotated(number(after(line, wxS(" in seat #")))));
        else if (starts(line, "Preferred seat is #"))
            m_preferredSeat = number(after(line, wxS(" seat is #")));
        else if (starts(line, "***"))
        {
            if (m_seated > 0)
            {
                // Players of a hand without posts are still reported.
                reportPlayers();
                m_state = StatePreflop;
                onActionBegin(0);
            }
            else
                pushLine("\n", false, false);
        }
        return;
    }
    reportPlayers();
    const wxString player = before(line, wxS(" posts "));
    // The all-in note must go first, since the amount is read from the last word: "posts the small
    // blind of $1 and is all-in" has to end in "$1".
    wxString rest = replaced(line.Mid(std::min(line.length(), player.length() + 1)), wxS(" and is all-in"), wxS(""));
    rest.Trim(true);
    wxString kind = between(rest, wxS("posts the "), wxS(" of "));
    if (kind.empty())
        kind = "dead blind";
    const double amount = money(afterLast(rest, wxS(" ")).empty() ? rest : afterLast(rest, wxS(" ")));
    // Counts posts so that just the first two can be live blinds. After a small and a big blind,
    // another "big blind" post finds 2 here and is reported as dead.
    const int counted = m_blindPosts++;
    bool blind = false;
    if (counted >= 2)
        onBlindPostDead(player, amount);
    else if (kind == wxS("small blind"))
    {
        onBlindPostSmall(player, amount, 0.0);
        blind = true;
    }
    else if (kind == wxS("big blind"))
    {
        onBlindPostBig(player, amount, 0.0);
        blind = true;
    }
    else if (kind == wxS("ante"))
    {
        onAntePost(player, amount);
        // Gives the count back, so antes posted ahead of the blinds do not use up the two live
        // posts.
        --m_blindPosts;
    }
    else
        onBlindPostDead(player, amount);
    if (blind)
        for (int i = 0; i < 10; ++i)
            if (m_seatNames[i] == player)
            {
                // The later blind replaces the earlier one, so with the usual order the big blind
                // is left as the presumed winner.
                m_defaultWinner = i;
                break;
            }
}

// Returns true when the output parameters hold an action that the caller must report. Uncalled
// bets and shown cards are reported from here and return false, as do lines that are no action.
bool BarriereHandHistory::parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn)
{
    // Drops a closing remark in parentheses, which would otherwise be taken for the amount or hide
    // the all-in ending.
    if (line.EndsWith(wxS(")")))
    {
        const size_t blank = line.rfind(' ');
        if (blank != wxString::npos)
            line = line.Mid(0, blank);
    }
    if (starts(line, "Uncalled bet"))
    {
        onUncalledBet(after(line, wxS(" returned to ")), money(between(line, wxS(" of "), wxS(" returned"))), false);
        return false;
    }
    const int seat = seatStarting(line);
    if (seat < 0)
        return false;
    name = m_seatNames[seat];
    wxString rest = line.Mid(name.length() + 1);
    if (rest.empty())
        return false;
    const wxString verb = before(rest, wxS(" "));
    allIn = rest.EndsWith(wxS(" and is all-in"));
    // 14 is the length of " and is all-in". Cutting it leaves the amount as the last word.
    if (allIn)
        rest = rest.Mid(0, rest.length() - 14);
    if (verb == wxS("folds"))
        kind = e_fold;
    else if (verb == wxS("checks"))
        kind = e_check;
    else if (verb == wxS("calls"))
        kind = e_call;
    else if (verb == wxS("bets"))
        kind = e_bet;
    else if (verb == wxS("raises"))
        kind = e_raise;
    else if (verb == wxS("shows"))
    {
        const Array<wxString> cards = extractCards(rest);
        if (cards.getCount() > 0)
        {
            onShowdown(name, cards, false);
            return false;
        }
        // Shown without readable cards, the line still goes out, as an action of kind e_none.
        kind = e_none;
    }
    else if (verb == wxS("has") && has(rest, " disconnected"))
        kind = e_call;
    else
        return false;
    amount = 0;
    if (kind == e_call || kind == e_bet || kind == e_raise)
    {
        // A disconnection says no amount.
        const wxString last = afterLast(rest, wxS(" "));
        amount = verb == wxS("has") ? 0.0 : money(last);
        // Someone has put money in beyond the blinds, so the hand now needs a "collects" line to
        // name its winner.
        m_defaultWinner = -1;
    }
    return true;
}

void BarriereHandHistory::processStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    if (street == StatePreflop)
    {
        // Dead blinds can also be posted once the preflop section has begun. They share the post
        // counter, so processPlayers handles them.
        if (has(line, " dead blind "))
        {
            processPlayers(line);
            return;
        }
        if (starts(line, "Dealt to "))
        {
            wxString player = line.Mid(9);
            // Cutting at the bracket rather than at a blank keeps names with blanks whole.
            player = before(player, wxS("["));
            player.Trim(true);
            onDownCards(player, extractCards(line), true);
            return;
        }
    }
    static const char* const markers[] = {"*** FLOP", "*** TURN", "*** RIVER"};
    static const char* const names[] = {"flop", "turn", "river"};
    // The index works because flop, turn and river follow each other in State and in both arrays.
    // Just the marker of the current street is read as a board here. A later one goes through
    // checkNextSection, which sets the new state and calls back with the same line.
    if (street >= StateFlop && starts(line, markers[street - StateFlop]))
    {
        const Array<wxString> cards = extractCards(line);
        // Guards the indexes below: three cards on the flop, one on the turn or river. Hidden or
        // missing cards give a count of 0 and end the hand with an error.
        if (cards.getCount() != (street == StateFlop ? 3 : 1))
        {
            onError(wxString::Format("Invalid %s line encountered: ", names[street - StateFlop]) + line);
            m_state = StateHeader;
            return;
        }
        if (street == StateFlop)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == StateTurn)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (starts(line, "***"))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, name, kind, amount, allIn))
        return;
    switch (street)
    {
    case StatePreflop:
        onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case StateFlop:
        onFlopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case StateTurn:
        onTurnAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    default:
        onRiverAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    }
}

// Moves to the section a marker names. Board markers are passed on to processStreet at once,
// because the same line also carries the cards.
void BarriereHandHistory::checkNextSection(wxString& line)
{
    if (has(line, ": "))
        return;
    if (starts(line, "*** HOLE "))
        m_state = StatePreflop;
    else if (starts(line, "*** FLOP"))
    {
        m_state = StateFlop;
        processStreet(line, StateFlop);
    }
    else if (starts(line, "*** TURN"))
    {
        m_state = StateTurn;
        processStreet(line, StateTurn);
    }
    else if (starts(line, "*** RIVER"))
    {
        m_state = StateRiver;
        processStreet(line, StateRiver);
    }
    else if (m_state != StateSummary && (starts(line, "*** SUMMARY") || starts(line, "*** SHOWDOWN")))
    {
        // Showdown and summary share one state. The test for that state stops an endless loop:
        // processSummary sends a showdown marker back here, and without the test it would be
        // passed to and fro.
        m_state = StateSummary;
        processSummary(line);
    }
}

void BarriereHandHistory::processSummary(wxString& line)
{
    if (starts(line, "*** SUMMARY"))
    {
        if (m_winners > 0)
            m_winners = -1;
        onActionEnd();
        return;
    }
    if (starts(line, headerMarker()))
    {
        // The previous hand has no blank line behind it. The line break is pushed ahead of the
        // header so that the finished hand is closed before the new one opens, with no error as in
        // verifyLine.
        pushLine("\n", false, false);
        pushLine(line, false, false);
        return;
    }
    if (starts(line, "***"))
    {
        checkNextSection(line);
        return;
    }
    if (starts(line, "Total pots"))
    {
        // "Total pots $10 | Rake $0.50" gives 10 and 0.5. Both wait in members until the blank
        // line passes them to onHandEnd.
        m_totalPot = money(between(line, wxS(" pots "), wxS(" | ")));
        m_rake = money(after(line, wxS(" Rake ")));
        return;
    }
    const int seat = seatStarting(line);
    if (seat < 0)
        return;
    const wxString& name = m_seatNames[seat];
    const wxString collected = after(line, wxS(" collects "));
    if (!collected.empty())
    {
        // Runs for each "collects" line, so a player who takes several pots is reported once for
        // each of them.
        onWinner(name, money(collected), false, false, -1);
        ++m_winners;
    }
    // Not an alternative to the branch above: one line can both collect a pot and show cards.
    if (has(line, "["))
    {
        const size_t close = line.find(']');
        // extractCards takes the last group, so the line is cut after the first "]" to make it
        // read the first one.
        onShowdown(name, extractCards(close == wxString::npos ? line : line.Mid(0, close + 1)), has(line, "mucked ["));
    }
}
