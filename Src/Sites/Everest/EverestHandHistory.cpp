/*
 * Turns Everest hand text, one line at a time, into the on...() events of HandHistory. nextLine()
 * sends each line to the handler for m_state: 1 waits for a game header, 2 reads seats and blinds,
 * 3 is preflop, 4 to 6 are flop, turn and river, and 7 is the summary. Section headers starting
 * with "***" move the state on, and a blank line in state 7 closes the hand through endHand(). Any
 * failure returns to state 1, where lines are skipped until the next header. The data of a hand is
 * cleared when its header is accepted, so handlers for later states rely on processGameInfo()
 * having run.
 */
#include "Sites/Everest/EverestHandHistory.h"

#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Everest/EverestOptions.h"

using namespace SiteText;

namespace
{
// Every bit set; passed unchanged with each street action, as this parser works out no flags of
// its own.
constexpr unsigned long long ALL_FLAGS = ~0ULL;

double money(const wxString& text)
{
    return markedMoney(text);
}
}

// One name per seat, at index seat number minus one. The size must agree with the limit of 10 that
// processPlayers() checks before it writes.
EverestHandHistory::EverestHandHistory()
    : HandHistory(SITE_ID, "Everest", "Everest")
    , m_seatNames(10)
{
}

EverestHandHistory::~EverestHandHistory() = default;

bool EverestHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (has(text, "EverestPoker Game #"))
        return true;
    // An XML session file is recognised here, but the line handlers start a hand only at
    // "EverestPoker Game #", so the XML has to be turned into hand text before it reaches
    // nextLine().
    return has(text, "<SESSION") && has(text, " tableName=") && (has(text, "<HAND ") || has(text, "<CHAT "));
}

// Setting the state is enough, since the next accepted header clears the rest. A hand in progress
// is dropped without onHandEnd().
void EverestHandHistory::reset()
{
    m_state = 1;
}

// Taking the last group is what isolates the new card of a later street: "[2h 3d 4c] [10s]" gives
// just "Ts". Without "[" the result is empty; without a closing "]" the rest of the text is used.
Array<wxString> EverestHandHistory::extractCards(const wxString& text)
{
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    return wxTokenize(replaced(inside, "10", "T"), " ", false);
}

bool EverestHandHistory::nextLine(wxString line)
{
    if (line.empty())
    {
        // A blank line ends a hand only once the summary was reached. In state 1 it is mere
        // spacing between hands; in any other state the hand was cut short and is given up.
        if (m_state == 7)
            endHand();
        else if (m_state != 1)
        {
            onError("Encountered unexpected end of hand history.");
            m_state = 1;
        }
        return true;
    }
    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processPlayers(line);
        break;
    case 3:
        processPreflop(line);
        break;
    case 4:
    case 5:
    case 6:
        // The state is passed by value, so the handler keeps the street it was called for even
        // when a section header changes m_state meanwhile.
        processStreet(line, m_state);
        break;
    case 7:
        processSummary(line);
        break;
    default:
        break;
    }
    // Runs for every non-blank line, also when the handler ignored it or reported an error.
    onLine(line);
    return true;
}

// Closes a hand that reached the summary. With no winner counted, the big blind's seat is reported
// as winner of 0; if that seat is unknown too, the hand is given up with an error and onHandEnd()
// is not called.
void EverestHandHistory::endHand()
{
    if (m_winnerCount <= 0)
    {
        if (m_bigBlindIndex == -1)
        {
            onError("Encountered unexpected end of hand history (no winner defined).");
            m_state = 1;
            return;
        }
        onWinner(m_seatNames[static_cast<size_t>(m_bigBlindIndex)], 0, false, false, -1);
    }
    // Applies when everyone seated in a tournament hand also got a finishing place: three players
    // and three places report 2. With fewer than three places nothing is reported.
    if (!m_tourneyId.empty() && m_placeCount >= 3 && m_playerCount == m_placeCount)
        onTnyEndAtXPlayers(m_placeCount - 1);
    onHandEnd(0, 0, true, 0);
    m_state = 1;
}

void EverestHandHistory::processGameInfo(wxString& line)
{
    if (starts(line, "Error: "))
    {
        onError(line.Mid(7));
        return;
    }
    // Anything else is passed over silently, which is how the remaining lines of an abandoned hand
    // are skipped.
    if (!starts(line, "EverestPoker Game #"))
        return;

    // The fields are split off from the right, so a " - " inside the table name does no harm. In
    // "EverestPoker Game #7: Table Rome - $1/$2 - No Limit Hold'em - 12:30:00 - 2009/01/02", p1
    // precedes the date, p2 the time, p3 the game and p4 the stakes.
    const size_t p1 = line.rfind(" - ");
    // The test for 0 matters because p1 - 1 would wrap round to npos and start the search at the
    // end of the line again.
    const size_t p2 = p1 == wxString::npos || p1 == 0 ? wxString::npos : line.rfind(" - ", p1 - 1);
    const size_t p3 = p2 == wxString::npos || p2 == 0 ? wxString::npos : line.rfind(" - ", p2 - 1);
    const size_t p4 = p3 == wxString::npos || p3 == 0 ? wxString::npos : line.rfind(" - ", p3 - 1);
    const size_t c = line.find(": ");
    // The last condition keeps the length of the table field, p4 - (c + 2), from going below zero
    // and wrapping.
    if (p1 == wxString::npos || p2 == wxString::npos || p3 == wxString::npos || p4 == wxString::npos ||
        c == wxString::npos || c + 2 > p4)
    {
        m_state = 1;
        onError("Invalid hand history line: " + line);
        return;
    }
    m_handNumber = after(line.Mid(0, c), "Game #");
    wxString table = trimmed(line.Mid(c + 2, p4 - (c + 2)));
    wxString stakes = replaced(trimmed(line.Mid(p4 + 3, p3 - (p4 + 3))), ",", "");
    const wxString gameField = line.Mid(p3 + 3, p2 - (p3 + 3));
    const wxString g = trimmed(gameField).Lower();
    const wxString time = trimmed(line.Mid(p2 + 3, p1 - (p2 + 3)));
    const wxString date = trimmed(line.Mid(p1 + 3));

    const bool tournament = starts(table, "Tourney");
    if (tournament)
    {
        // "Tourney ID: 55, Table 3" gives the id "55" and leaves "Table 3", which loses its prefix
        // below. Tournament blinds are chips, so the dollar signs go.
        m_tourneyId = between(table, "ID: ", ",");
        table = after(table, ", ");
        stakes = replaced(replaced(stakes, "$", ""), ".00", "");
    }
    else
        m_tourneyId.clear();
    // Later lookups in EverestOptions use the table name without this prefix.
    if (starts(table, "Table "))
        table = table.Mid(6);

    if (has(g, "hold'em"))
        m_game = "Holdem";
    else if (has(g, "omaha"))
        m_game = "Omaha";
    else
    {
        // This and the other rejections in this method come before onHandBegin(), so no
        // half-described hand is left open.
        onWarning("Unrecognized game type: " + gameField, false);
        m_state = 1;
        return;
    }

    wxString bigBlind;
    if (!tournament && has(stakes, "/"))
    {
        wxString smallBlind = before(stakes, "/");
        bigBlind = after(stakes, "/");
        // The mark moves from the end to the front of both blinds: "5/10 SP" becomes "SP5/SP10".
        // The big blind is kept apart because it alone names a no limit or pot limit cash game
        // below.
        for (const char* mark : {" SP", " PS"})
            if (has(stakes, mark))
            {
                smallBlind = "SP" + replaced(smallBlind, mark, "");
                bigBlind = "SP" + replaced(bigBlind, mark, "");
                stakes = smallBlind + "/" + bigBlind;
                break;
            }
    }

    wxString mark;
    if (has(g, "no limit"))
        mark = " NL";
    else if (has(g, "pot limit"))
        mark = " PL";
    // Cash "$1/$2.00" at no limit becomes "$2 NL", while a tournament keeps both blinds, as in
    // "10/20 NL". With neither limit named, the stakes stay as they are.
    if (!mark.empty())
    {
        if (tournament)
            stakes += mark;
        else
            stakes = replaced(bigBlind, ".00", "") + mark;
    }
    stakes = replaced(stakes, ".00", "");
    // The leading zero must come first for the next test to work: "$.05/$.1" becomes "$0.05/$0.1"
    // and then "$0.05/$0.10".
    stakes = replaced(stakes, "$.", "$0.");
    if (stakes.EndsWith("$0.1"))
        stakes = replaced(stakes, "$0.1", "$0.10");

    if (m_game == "Omaha")
    {
        // Looks at the original line, where " Omaha - " means the game field ends with that word.
        // Anything following it, as in "Omaha Hi/Lo", selects the split game.
        if (has(line, " Omaha - "))
        {
            stakes += " Hi";
            m_game = "Omaha Hi";
        }
        else
        {
            stakes += " Hi/Lo";
            m_game = "Omaha Hi/Lo";
        }
    }

    if (tournament)
    {
        double buyIn = 0;
        double fee = 0;
        int number = 0;
        EverestOptions::tourneyTables(table, buyIn, fee, number);
        // The buy-in and fee are put in front of the blinds with "|" between; both are 0 unless
        // the lookup sets them.
        stakes = wxFormatMoney(buyIn, 2, false, "$") + "+" + wxFormatMoney(fee, 2, false, "$") + "|" + stakes;
    }
    const int seats = EverestOptions::tablePlayers(table);
    if (seats == 2)
        stakes += " (2 max)";
    else if (seats == 6)
        stakes += " (6 max)";
    m_gameType = tournament ? "Tournament" : "Cash";

    // Hand times are kept as UTC wall-clock values; a time without a zone is local.
    const wxDateTime when = Time::LegacyParseDate(date + " " + time, true);
    if (!when.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_state = 1;
        return;
    }
    m_limitText = stakes;
    m_handDate = when;
    onHandBegin(m_handNumber, m_handDate, 0);
    onHandInfo(m_game, m_gameType, table, m_limitText, m_tourneyId, seats);
    // endHand() decides by these counters, the blind index and the seat names, so a value left
    // from the previous hand could credit the wrong player.
    m_playerCount = 0;
    m_winnerCount = 0;
    m_placeCount = 0;
    m_blindsPosted = 0;
    m_bigBlindIndex = -1;
    m_smallBlindIndex = -1;
    m_pendingDeadBlinds.clear();
    for (wxString& name : m_seatNames)
        name.clear();
    m_state = 2;
}

// Guards states 2 to 6 against a new header arriving in mid-hand. The unfinished hand is given up
// and the header handed to pushLine(), to be read again in state 1. On false the caller must
// return at once, since the line and the state are no longer its own.
bool EverestHandHistory::verifyLine(wxString& line)
{
    if (!starts(line, "EverestPoker Game #"))
        return true;
    onError("Encountered unexpected end of hand history.");
    m_state = 1;
    pushLine(line, false, false);
    return false;
}

void EverestHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Seat "))
    {
        const int seat = wxGetAsInt(between(line, " ", ":"), 10, 0);
        if (seat < 1 || seat > 10)
        {
            // Ten seats at most: a seat the hand cannot hold makes the hand unreadable.
            onError("Invalid seat number: " + line);
            m_state = 1;
            return;
        }
        const wxString name = between(line, ": ", " (");
        double stack = money(between(line, " (", ")"));
        if (stack > 900000)
            stack = 0;
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        ++m_playerCount;
        m_seatNames[static_cast<size_t>(seat - 1)] = name;
        return;
    }
    if (has(line, " posts "))
    {
        const wxString name = before(line, " posts ");
        const wxString rest = line.Mid(name.length() + 1);
        // "Bob posts the small blind of $1" gives "small blind"; a post not worded this way counts
        // as dead.
        wxString kind = between(rest, "posts the ", " of ");
        if (kind.empty())
            kind = "dead blind";
        const double amount = money(afterLast(line, " "));
        // Just the first two counted posts can be the regular blinds. After a small and a big
        // blind, a third post is dead even if it is worded "big blind".
        const int n = m_blindsPosted++;
        auto indexOf = [this](const wxString& who) {
            for (size_t i = 0; i < m_seatNames.size(); ++i)
                if (m_seatNames[i] == who)
                    return static_cast<int>(i);
            return -1;
        };
        if (n < 2 && kind == "small blind")
        {
            onBlindPostSmall(name, amount, 0);
            const int index = indexOf(name);
            if (index != -1)
                m_smallBlindIndex = index;
        }
        else if (n < 2 && kind == "big blind")
        {
            onBlindPostBig(name, amount, 0);
            const int index = indexOf(name);
            if (index != -1)
                m_bigBlindIndex = index;
        }
        else if (n < 2 && kind == "ante")
        {
            // An ante gives its count back, so blinds that follow the antes are still among the
            // first two.
            --m_blindsPosted;
            onAntePost(name, amount);
        }
        else if (m_bigBlindIndex == -1)
            m_pendingDeadBlinds.emplace_back(name, amount);
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (starts(line, "The button is"))
    {
        onSeatButton(wxGetAsInt(after(line, " in seat #"), 10, 0));
        return;
    }
    if (starts(line, "***"))
    {
        if (m_playerCount == 0)
        {
            // With nobody seated the hand is unusable. The blank line makes nextLine() report the
            // unexpected end and return to state 1.
            pushLine(wxString(), false, false);
            return;
        }
        // Dead blinds held for want of a big blind are posted money all the same: they go
        // to the hand before the betting starts.
        for (const pending_blind& blind : m_pendingDeadBlinds)
            onBlindPostDead(blind.name, blind.amount);
        m_pendingDeadBlinds.clear();
        // The header is used up here; preflop lines begin with the next one.
        m_state = 3;
        onActionBegin(0);
    }
}

int EverestHandHistory::actingSeat(const wxString& line) const
{
    // Empty seats are skipped because an empty name plus a blank would match any line that begins
    // with a blank. The blank after the name keeps "Bob" from matching "Bobby folds".
    for (size_t i = 0; i < m_seatNames.size(); ++i)
        if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + " "))
            return static_cast<int>(i);
    return -1;
}

// Returns true when the caller has an action to report for its own street. False means either that
// the line was no action or that it was dealt with here, as an uncalled bet or shown cards.
bool EverestHandHistory::parseAction(const wxString& line, wxString& name, e_action& action, double& amount,
                                     bool& allIn)
{
    // Tested before the seat lookup, since this line does not begin with a player's name.
    if (starts(line, "Uncalled bet"))
    {
        onUncalledBet(after(line, " returned to "), money(between(line, " of ", " returned")), false);
        return false;
    }
    const int seat = actingSeat(line);
    if (seat == -1)
        return false;
    name = m_seatNames[static_cast<size_t>(seat)];
    wxString rest = line.Mid(name.length() + 1);
    if (rest.empty())
        return false;
    const wxString word = before(rest, " ");
    action = e_none;
    allIn = false;
    amount = 0;
    if (word == "folds")
        action = e_fold;
    else if (word == "checks")
        action = e_check;
    else if (word == "calls")
        action = e_call;
    else if (word == "bets")
        action = e_bet;
    else if (word == "raises")
        action = e_raise;
    else if (word == "has" && has(rest, " disconnected"))
        action = e_call;
    else if (word == "shows")
    {
        const Array<wxString> cards = extractCards(rest);
        if (cards.getCount() > 0)
        {
            onShowdown(name, cards, false);
            return false;
        }
    }
    else
        return false;
    if (rest.EndsWith(" and is all-in"))
    {
        allIn = true;
        // 14 is the length of " and is all-in". It has to go before the amount is read, because
        // the amount is taken from the last word.
        rest = rest.Mid(0, rest.length() - 14);
    }
    if (action == e_call || action == e_bet || action == e_raise)
    {
        // Taking the last word gives the total of a raise: "raises $10 to $20" yields 20, not 10.
        const size_t space = rest.rfind(' ');
        amount = space == wxString::npos ? 0 : money(rest.Mid(space));
    }
    return true;
}

void EverestHandHistory::checkNextSection(wxString& line)
{
    if (has(line, ": ") || !starts(line, "***"))
        return;
    if (starts(line, "*** HOLE "))
    {
        for (const pending_blind& blind : m_pendingDeadBlinds)
            onBlindPostDead(blind.name, blind.amount);
        m_pendingDeadBlinds.clear();
        if (m_smallBlindIndex != -1 && m_bigBlindIndex == -1)
            m_bigBlindIndex = m_smallBlindIndex;
        m_state = 3;
    }
    else if (starts(line, "*** FLOP"))
    {
        // The state has to be set before processStreet() is called. That method reads the board
        // only when m_state equals the street; otherwise it would send the header back here and
        // the two would call each other without end. The same holds for the turn and the river.
        m_state = 4;
        processStreet(line, 4);
    }
    else if (starts(line, "*** TURN"))
    {
        m_state = 5;
        processStreet(line, 5);
    }
    else if (starts(line, "*** RIVER"))
    {
        m_state = 6;
        processStreet(line, 6);
    }
    else if (m_state != 7 && (starts(line, "*** SUMMARY") || starts(line, "*** SHOW DOWN")))
    {
        // processSummary() passes a "*** SHOW DOWN" line back to this method; the state, already 7
        // by then, fails the test above and ends the exchange.
        m_state = 7;
        processSummary(line);
    }
}

void EverestHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Dealt to "))
    {
        // 9 is the length of "Dealt to ": from "Dealt to Bob [Ah Kd]" the name is "Bob" and the
        // cards are Ah and Kd.
        const wxString name = trimmedRight(before(line.Mid(9), "["));
        onDownCards(name, extractCards(line), true);
        return;
    }
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (parseAction(line, name, action, amount, allIn))
        onPreflopAction(name, action, amount, allIn, ALL_FLAGS);
}

void EverestHandHistory::processStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    static const char* const headers[3] = {"*** FLOP", "*** TURN", "*** RIVER"};
    static const char* const names[3] = {"flop", "turn", "river"};
    // Maps states 4, 5 and 6 to 0, 1 and 2 for the two tables above; no other street may be
    // passed.
    const int index = street - 4;
    if (m_state == street && starts(line, headers[index]))
    {
        const Array<wxString> cards = extractCards(line);
        const int wanted = index == 0 ? 3 : 1;
        // The turn and river also expect a single card because extractCards() ignores the earlier
        // board group. A wrong count abandons the hand.
        if (cards.getCount() != wanted)
        {
            onError(wxString("Invalid ") + names[index] + " line encountered: " + line);
            m_state = 1;
            return;
        }
        if (index == 0)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (index == 1)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, name, action, amount, allIn))
        return;
    if (street == 4)
        onFlopAction(name, action, amount, allIn, ALL_FLAGS);
    else if (street == 5)
        onTurnAction(name, action, amount, allIn, ALL_FLAGS);
    else
        onRiverAction(name, action, amount, allIn, ALL_FLAGS);
}

void EverestHandHistory::processSummary(wxString& line)
{
    if (starts(line, "*** SUMMARY"))
    {
        if (m_winnerCount > 0)
            m_winnerCount = -1;
        onActionEnd();
        return;
    }
    if (starts(line, "EverestPoker Game #"))
    {
        // The next hand began without a blank line between. The blank must be read first, so that
        // endHand() closes this hand, and the header after it, in state 1. verifyLine() is not
        // used here because it would discard the finished hand.
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        return;
    }
    if (has(line, " finished in "))
    {
        // "Bob finished in place 3 and won $20" gives Bob, 3 and 20. The count is what endHand()
        // compares with the number of players.
        const wxString name = before(line, " finished ");
        const int place = wxGetAsInt(between(line, " place ", " and"), 10, 0);
        const double winnings = money(after(line, " won "));
        ++m_placeCount;
        onTnySumPlace(name, place, winnings, false, 0, false);
        return;
    }
    if (starts(line, "***"))
    {
        checkNextSection(line);
        return;
    }
    const int seat = actingSeat(line);
    if (seat == -1)
        return;
    const wxString name = m_seatNames[static_cast<size_t>(seat)];
    // Empty when the player collected nothing. Each collecting line counts, so a split pot makes
    // two winners.
    const wxString won = after(line, " collects ");
    if (!won.empty())
    {
        onWinner(name, money(won), false, false, -1);
        ++m_winnerCount;
    }
    // Checked apart from the winnings, so one line can report both a win and the cards; the last
    // argument tells mucked cards from shown ones.
    if (has(line, "["))
        onShowdown(name, extractCards(line), has(line, "mucked ["));
}
