/*
 * Turns the text of Everleaf hands, line by line, into the hand events of the base class through a
 * state machine. The state runs from 1 (header) through 2 (table), 3 (seats and blinds) and 4 to 7
 * (preflop, flop, turn, river) to 8 (summary), and nextLine hands a line to the method of the
 * current state. Street methods pass lines they do not know to a section check that moves the
 * state on. Seat names stored in state 3 are what action and summary lines are matched against, so
 * seats must be read before actions.
 */
#include "Sites/Closed/EverleafHandHistory.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
// Seat numbers run from 1 to this value, and the name of seat n is kept at index n - 1.
constexpr int SEATS = 10;
constexpr unsigned long long ALL_FLAGS = ~0ULL;
constexpr unsigned long long HAND_FLAGS = 2;
const char* const UNEXPECTED_END = "Encountered unexpected end of hand history.";
const char* const ALL_IN = " and is all-in";

// The text after the first marker up to the next end marker after it; empty when either
// is missing (an empty end marker: to the end of the text).
wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

// Strips the suffix from the caller's text as well as reporting it, so pass a copy when the full
// line is still needed.
bool endsWithAllIn(wxString& text)
{
    if (!text.EndsWith(ALL_IN))
        return false;
    text.Truncate(text.length() - wxStrlen(ALL_IN));
    return true;
}
}

EverleafHandHistory::EverleafHandHistory()
    : HandHistory(SITE_ID, L"Everleaf", L"Everleaf")
    , m_euroSign(CurrencyManager::sm_eur)
    , m_noBreakSpace(wxUniChar(0x00A0))
{
    // The array gets all its entries here because the other methods assign and read them by index
    // without checking the size.
    for (int i = 0; i < SEATS; ++i)
        m_seatNames.add(wxString());
}

EverleafHandHistory::~EverleafHandHistory() = default;

bool EverleafHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return has(text, "Everleaf Gaming");
}

void EverleafHandHistory::reset()
{
    m_state = 1;
    HandHistory::reset();
}

bool EverleafHandHistory::retryPass()
{
    return onRetry() > 0;
}

// Going back to state 1 drops the rest of the hand: m_headerSeen is already false once the game
// line was read, so processGameInfo skips lines until the next header.
void EverleafHandHistory::abandon(const wxString& message)
{
    m_state = 1;
    onError(message);
}

bool EverleafHandHistory::nextLine(wxString line)
{
    line.Replace("\r", "");
    if (line.empty())
    {
        // An empty line completes the hand only in the summary. In states 2 to 7 the hand was cut
        // short and is abandoned, and in state 1 the line means nothing.
        if (m_state == 8)
        {
            m_state = 1;
            onHandEnd(0, 0, retryPass(), 0);
        }
        else if (m_state >= 2 && m_state <= 7)
            abandon(UNEXPECTED_END);
        return true;
    }
    // A result line ends the betting from whichever street the hand has reached. The state changes
    // before the switch below, so this same line is also read as the first summary line.
    if (m_state >= 4 && m_state <= 7 && (has(line, " does not show") || has(line, " shows ") || has(line, " wins ")))
    {
        m_state = 8;
        onActionEnd();
    }
    if (m_state == 8)
    {
        // A header can be glued to the end of a summary line. "Bob wins $ 5.00Everleaf Gaming Game
        // #7" leaves "Bob wins $ 5.00" for the summary, while the header is pushed as a line of
        // its own. The empty line pushed ahead of it is what ends the current hand in state 8.
        const size_t at = line.find("Everleaf Gaming Game");
        if (at != wxString::npos)
        {
            pushLine(wxString(), false, false);
            pushLine(line.Mid(at), false, false);
            line.Truncate(at);
            if (line.empty())
                return true;
        }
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
        processPreflop(line);
        break;
    case 5:
        processFlop(line);
        break;
    case 6:
        processTurn(line);
        break;
    case 7:
        processRiver(line);
        break;
    case 8:
        processSummary(line);
        break;
    default:
        break;
    }
    // Runs after the switch because processGameInfo may have replaced the line with the whole held
    // header.
    onLine(line);
    return true;
}

// Collects lines until the game line arrives, then begins the hand. The line is taken by
// reference: on success it leaves holding all the collected text, which nextLine then hands on.
void EverleafHandHistory::processGameInfo(wxString& line)
{
    if (starts(line, "Everleaf Gaming"))
    {
        m_dashHeader = starts(line, "Everleaf Gaming - ");
        m_heldHeader = line;
        m_tourneyLineSeen = false;
        m_awaitingGame = false;
        m_headerSeen = true;
        const size_t hash = line.find(" #");
        m_handNumber = hash == wxString::npos ? wxString() : line.Mid(hash + 2);
        const wxString& file = getFileName();
        // A file name holding "TID_55-" gives tournament number 55. Without that part the number
        // is cleared, so the hand counts as a cash game unless a "Tournament #" line follows.
        m_tourneyNumber = has(file, "TID_") ? cut(file, "TID_", "-") : wxString();
        return;
    }
    // Lines before any header (another site's file, the rest of an abandoned hand) begin
    // no hand.
    if (!m_headerSeen)
        return;
    const bool handHistoryLine = starts(line, "***** Hand history ");
    // A number known only from the file name is written into the held text as a line of its own,
    // above the hand's title, as if the file had carried it.
    if (handHistoryLine && !m_tourneyLineSeen && !m_tourneyNumber.empty())
        m_heldHeader += "\nTournament #" + m_tourneyNumber;
    m_heldHeader += "\n" + line;
    if (handHistoryLine)
    {
        m_awaitingGame = true;
        return;
    }
    if (starts(line, "Tournament #"))
    {
        const wxString rest = line.Mid(wxStrlen("Tournament #"));
        m_tourneyNumber = m_dashHeader ? cut(rest, "", " ") : rest;
        m_tourneyLineSeen = true;
        return;
    }
    // A game line names Hold'em or Omaha; any other line right after the hand's title that
    // carries a date is the game line of a game this parser does not read.
    const bool known = has(line, " Hold'em ") || has(line, " Omaha ");
    // This lets an unknown game through to getGameType, which turns it down with a warning instead
    // of passing over it silently. Only the first line after the title qualifies, since
    // m_awaitingGame is cleared next.
    const bool other = !known && m_awaitingGame && has(line, " - ");
    m_awaitingGame = false;
    if (!known && !other)
        return;

    // The header is used up, so a hand rejected below cannot be begun again by a later line that
    // also names a known game.
    m_headerSeen = false;
    const bool tournament = !m_tourneyNumber.empty();
    // The stakes and game name are tried after "Blinds ", then after "Bui ", then from the start
    // of the line, in each case up to " -".
    wxString blinds = cut(line, "Blinds ", " -");
    if (blinds.empty())
        blinds = cut(line, "Bui ", " -");
    if (blinds.empty())
        blinds = cut(line, "", " -");

    wxString dateText;
    wxString sizeText;
    if (has(line, " - "))
    {
        dateText = after(line, " - ");
        // With a dash header the table size stands between the game and the date: "... - 6 max -
        // 2008/01/02" gives size "6 max" and the date after it. If the second separator is
        // missing, the date is cleared and the hand is abandoned below as undated.
        if (m_dashHeader)
        {
            if (has(dateText, " - "))
            {
                sizeText = before(dateText, " - ");
                dateText = after(dateText, " - ");
            }
            else
                dateText.clear();
        }
    }
    dateText.Trim(true).Trim(false);
    dateText.Replace("-", "");

    const wxString lowered = blinds.Lower();
    wxString suffix;
    if (!getGameType(lowered, suffix))
    {
        // The hand is named before it is turned down, so that the message names it.
        onHandBegin(m_handNumber, wxDateTime(), HAND_FLAGS);
        m_state = 1;
        onWarning("Unrecognized game type: " + lowered, false);
        return;
    }

    // An empty date gives an invalid time, so missing and unreadable dates take the same way out.
    wxDateTime start = dateText.empty() ? wxDateTime() : Time::LegacyParseDate(dateText, true);
    if (!start.IsValid())
    {
        onHandBegin(m_handNumber, wxDateTime(), HAND_FLAGS);
        abandon("Invalid date specified in hand history");
        return;
    }
    adjustForDST(start);

    // Keeps the text up to the first blank. In a cash game "$0.50/$1.00 NL Hold'em" becomes
    // "$0.50/$1.00", then "$1.00", "$1" and at last "$1 NL". A tournament keeps both blinds, as in
    // "10/20 NL", and so does a cash game with neither NL nor PL.
    m_limitText = cut(blinds, "", " ");
    const wxString kind = has(lowered, " nl ") ? " NL" : has(lowered, " pl ") ? " PL" : "";
    if (!kind.empty())
    {
        if (tournament)
            m_limitText += kind;
        else
        {
            m_limitText = has(m_limitText, "/") ? after(m_limitText, "/") : m_limitText;
            m_limitText.Replace(".00", "");
            m_limitText += kind;
        }
    }
    m_limitText += suffix;
    m_limitText.Replace(".00", "");
    // Amounts written without a leading zero get one, so "$.50" becomes "$0.50". The next line
    // does the same for the euro sign.
    m_limitText.Replace("$.", "$0.");
    m_limitText.Replace(m_euroSign + ".", m_euroSign + "0.");

    m_maxSeats = 0;
    if (!sizeText.empty())
    {
        const int seats = wxGetAsInt(cut(sizeText, "", " "), 10, 0);
        if (seats > 0)
        {
            m_limitText += wxString::Format(" (%d max)", seats);
            m_maxSeats = seats;
        }
    }
    m_gameKind = tournament ? "Tournament" : "Cash";

    // From here on the hand is open, so the names, blind count and all-in marks of the previous
    // hand are cleared before any seat line is read.
    onHandBegin(m_handNumber, start, HAND_FLAGS);
    for (int i = 0; i < SEATS; ++i)
        m_seatNames[i].clear();
    m_blindCount = 0;
    m_anteSeen = false;
    m_blindAllIn = false;
    line = m_heldHeader;
    m_state = 2;
}

// Expects lower-case text. Hold'em is tested first and leaves the suffix empty, while Omaha adds "
// Hi" or " Hi/Lo" to the limit text. False means the game is not supported.
bool EverleafHandHistory::getGameType(const wxString& blinds, wxString& suffix)
{
    suffix.clear();
    if (has(blinds, "hold'em"))
    {
        m_gameName = "Holdem";
        return true;
    }
    if (has(blinds, "omaha"))
    {
        const bool hiLo = has(blinds, "hi/lo");
        m_gameName = hiLo ? "Omaha Hi/Lo" : "Omaha Hi";
        suffix = hiLo ? " Hi/Lo" : " Hi";
        return true;
    }
    return false;
}

// Changes the time in place: 14:00 on a day in July becomes 13:00. The season's limits are taken
// for the year of the start time, and a time exactly on either limit is left alone.
void EverleafHandHistory::adjustForDST(wxDateTime& start)
{
    if (!start.IsValid())
        return;
    const int year = start.GetYear(wxDateTime::Local);
    const wxDateTime begin = wxDateTime::GetBeginDST(year, wxDateTime::USA);
    const wxDateTime end = wxDateTime::GetEndDST(year, wxDateTime::USA);
    if (begin.IsValid() && end.IsValid() && start > begin && start < end)
        start.Subtract(wxTimeSpan::Hour());
}

double EverleafHandHistory::fixAmount(const wxString& text)
{
    wxString amount = text;
    amount.Replace("EURO", "");
    amount.Replace("USD", "");
    amount.Replace("Chips", "");
    amount.Replace(" ", "");
    // Some files carry the euro sign as a stray byte the currency table does not know: the
    // number is then read from its first digit.
    return markedMoney(amount);
}

// Looks for lines that end the hand early. On false the state is already 1, so a caller must
// return at once without reading the line any further.
bool EverleafHandHistory::verifyLine(const wxString& line)
{
    if (line == "Hand cancelled")
    {
        m_state = 1;
        onWarning("Encountered cancelled hand history.", false);
        return false;
    }
    const wxString lower = line.Lower();
    if (starts(lower, "everleaf tournament #"))
    {
        // The state is reset before the line is pushed back, so that it is read again as a line
        // outside any hand.
        abandon("Encountered unexpected tournament summary.");
        pushLine(line, false, false);
        return false;
    }
    // The next hand's header ("Everleaf Gaming Game #...") ends this one as well.
    if (starts(lower, "everleaf game") || starts(line, "Everleaf Gaming"))
    {
        abandon(UNEXPECTED_END);
        pushLine(line, false, false);
        return false;
    }
    return true;
}

void EverleafHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyLine(line))
        return;
    const bool tournament = !m_tourneyNumber.empty();
    if (starts(line, "Table"))
    {
        if (has(line, " FUN "))
        {
            m_state = 1;
            onFileWarning("Play money hands are not supported.");
            return;
        }
        m_tableName = after(line, "Table ");
        // A tournament table carries the tournament number in front, so "Table 3" of tournament 55
        // is named "55-3".
        if (tournament)
            m_tableName = m_tourneyNumber + "-" + m_tableName;
        else if (has(line, "CAP"))
            onSetCap(wxGetAsDouble(cut(line, "(CAP ", ")"), 0));
        return;
    }
    // This line closes the table section. The table name and button seat reported here come from
    // lines read before it.
    if (starts(line, "Total number"))
    {
        onHandInfo(m_gameName, m_gameKind, m_tableName, m_limitText, m_tourneyNumber, m_maxSeats);
        onSeatButton(m_buttonSeat);
        m_state = 3;
        return;
    }
    if (has(line, "is the button"))
    {
        m_buttonSeat = wxGetAsInt(cut(line, "Seat ", " is the button"), 10, 0);
        // Seats 0 to 10 are accepted, and any other value abandons the hand.
        if (m_buttonSeat >= 11 || m_buttonSeat < 0)
            abandon("Invalid button value: " + line);
    }
}

void EverleafHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (has(line, ": posts"))
    {
        // The all-in suffix is cut from a copy. The mark it sets matters later, when an uncalled
        // bet is returned.
        wxString post = line;
        if (endsWithAllIn(post))
            m_blindAllIn = true;
        const size_t at = post.find(": posts");
        const wxString player = post.Mid(0, at);
        double amount = fixAmount(cut(post, "[", "]"));
        // The offset 8 skips ": posts" and the blank after it, so "Bob: posts small blind [$
        // 0.50]" gives "small".
        const wxString word = cut(post.Mid(at + 8), "", " ");
        // A player posting both blinds may be listed with the big blind alone. With a big blind of
        // 1.00 the amount is raised to 1.50; an amount that already differs from the big blind is
        // kept.
        if (word == "both" && std::abs(amount - m_bigBlindAmount) < 0.001)
            amount *= 1.5;
        // Antes return before the counter below, so they do not use up the places of the two
        // regular blinds.
        if (has(post, " ante "))
        {
            m_anteSeen = true;
            onAntePost(player, amount);
            return;
        }
        // Only the first two posts can be the regular small and big blind. From the third on a
        // post is dead, even when its text says "big", as with a player who has just sat down.
        const int counted = m_blindCount++;
        if (counted > 1)
            onBlindPostDead(player, amount);
        else if (word == "small")
            onBlindPostSmall(player, amount, 0);
        else if (word == "big")
        {
            onBlindPostBig(player, amount, 0);
            m_bigBlindAmount = amount;
        }
        else
            onBlindPostDead(player, amount);
        return;
    }
    for (int seat = 1; seat <= SEATS; ++seat)
    {
        if (!starts(line, wxString::Format("Seat %d: ", seat)))
            continue;
        const int number = wxGetAsInt(cut(line, " ", ":"), 10, 0);
        if (number < 1 || number > SEATS)
            return;
        // The name ends at the last " (", so "Seat 3: A (B) ( $ 20.00 )" gives "A (B)". A "moved
        // from another table" note adds one more bracket at the end, so the search then steps back
        // by one.
        size_t end = line.rfind(" (");
        if (has(line, "moved from another table") && end != wxString::npos && end > 0)
            end = line.rfind(" (", end - 1);
        const size_t colon = line.find(':');
        // The lengths are unsigned, so a bracket before the start of the name would make the
        // subtraction below wrap round.
        if (end == wxString::npos || end < colon + 2)
            return;
        wxString name = line.Mid(colon + 2, end - colon - 2);
        if (starts(name, m_noBreakSpace))
            name.Replace(m_noBreakSpace, " ");
        const double stack = fixAmount(cut(line, "( ", " )"));
        onPlayerInfo(number, name, stack, 0, false, wxString(), 0);
        m_seatNames[number - 1] = name;
        return;
    }
    // The first "** " line ends the seat list and opens the betting. It is used up here and does
    // not reach processPreflop.
    if (starts(line, "** "))
    {
        m_state = 4;
        unsigned long long flags = 2ULL | 16777216ULL;
        if (!retryPass())
            flags |= 512ULL;
        onActionBegin(flags);
    }
}

// Returns true when the line was an uncalled bet and needs no further reading. "Uncalled bet
// ($2.00) returned to Bob" reports 2.00 for Bob; the last argument is true only if the hand had an
// ante and someone was all-in from a post.
bool EverleafHandHistory::processUncalled(const wxString& line)
{
    if (!starts(line, "Uncalled bet "))
        return false;
    const double amount = convertCurrencyToDollars(cut(line, "(", ")"));
    const wxString player = after(line, " returned to ");
    onUncalledBet(player, amount, m_anteSeen && m_blindAllIn);
    return true;
}

Array<wxString> EverleafHandHistory::extractCards(const wxString& line)
{
    // The last bracket is used because player names and earlier board cards can hold brackets too.
    // Without one the result is empty, which callers detect by the count.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = cut(line.Mid(open), "[", "]");
    inside.Replace(" ", "");
    Array<wxString> cards;
    for (const wxString& card : wxTokenize(inside, ",", false))
        cards.add(card);
    return cards;
}

// A coarse filter that looks for the words anywhere in the line. The player and the verb are
// checked in parseAction.
bool EverleafHandHistory::isActionLine(const wxString& line) const
{
    return has(line, " bets ") || has(line, " folds") || has(line, " calls") || has(line, " checks") ||
           has(line, " raises ") || has(line, " folds ") || has(line, " shows ") || has(line, " collected ");
}

// Splits a line into player, verb and amount by trying the stored names in seat order. In "Bob:
// raises [$ 4.00]" the name ends at 3, the verb starts at 5 and the amount is 4.00. On false there
// is no action for the caller to report.
bool EverleafHandHistory::parseAction(const wxString& line, wxString& player, e_action& kind, double& amount,
                                      bool& allIn)
{
    size_t verbAt = wxString::npos;
    player.clear();
    for (int i = 0; i < SEATS && verbAt == wxString::npos; ++i)
    {
        const wxString& name = m_seatNames[i];
        if (name.empty())
            continue;
        if (starts(line, name + " "))
        {
            player = name;
            verbAt = name.length() + 1;
        }
        else if (starts(line, name + ": "))
        {
            player = name;
            verbAt = name.length() + 2;
        }
    }
    if (verbAt == wxString::npos)
    {
        onError("Player not found");
        return false;
    }
    wxString rest = line.Mid(verbAt);
    // A verb at the end of the line, as in "Bob folds", has no blank after it, so the whole rest
    // is taken.
    const wxString verb = cut(rest, "", " ").empty() ? rest : cut(rest, "", " ");
    kind = e_none;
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
    else if (verb == "shows")
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
            onShowdown(player, cards, false);
        return false;
    }
    else
        return false;
    wxString text = line;
    allIn = endsWithAllIn(text);
    // Folds and checks keep the amount 0, since a bracket is read only for calls, bets and raises.
    amount = 0;
    if (kind == e_call || kind == e_bet || kind == e_raise)
        amount = fixAmount(cut(text, "[", "]"));
    return true;
}

void EverleafHandHistory::checkNextSection(const wxString& line)
{
    // Chat is filtered out first, so that a player's words cannot start a new street.
    if (has(line, "said, \""))
        return;
    if (!starts(line, "** "))
        return;
    if (starts(line, "** HOLE "))
        m_state = 4;
    else if (starts(line, "** Dealing Flop"))
    {
        // The state is set before the call because processFlop may abandon the hand and put it
        // back to 1; the other order would undo that. The same holds for turn and river. The call
        // on the same line reads the board cards at once.
        m_state = 5;
        processFlop(line);
    }
    else if (starts(line, "** Dealing Turn"))
    {
        m_state = 6;
        processTurn(line);
    }
    else if (starts(line, "** Dealing River"))
    {
        m_state = 7;
        processRiver(line);
    }
}

void EverleafHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line) || processUncalled(line))
        return;
    if (starts(line, "Dealt to "))
    {
        // The 9 is the length of "Dealt to ", and the name runs up to the " [" before the cards.
        onDownCards(cut(line.Mid(9), "", " ["), extractCards(line), true);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, player, kind, amount, allIn))
            onPreflopAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

void EverleafHandHistory::processFlop(const wxString& line)
{
    if (!verifyLine(line) || processUncalled(line))
        return;
    if (starts(line, "** Dealing Flop"))
    {
        const Array<wxString> cards = extractCards(line);
        // The flop needs exactly three cards, and any other count gives up the whole hand rather
        // than reporting a partial board.
        if (cards.getCount() != 3)
            abandon("Invalid flop line encountered: " + line);
        else
            onFlop(cards[0], cards[1], cards[2], 0);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, player, kind, amount, allIn))
            onFlopAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

void EverleafHandHistory::processTurn(const wxString& line)
{
    if (!verifyLine(line) || processUncalled(line))
        return;
    if (starts(line, "** Dealing Turn"))
    {
        // Only the last bracket pair counts, so a line that repeats the flop in front still yields
        // the single turn card.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
            abandon("Invalid turn line encountered: " + line);
        else
            onTurn(cards[0], 0);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, player, kind, amount, allIn))
            onTurnAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

void EverleafHandHistory::processRiver(const wxString& line)
{
    if (!verifyLine(line) || processUncalled(line))
        return;
    if (starts(line, "** Dealing River"))
    {
        // As on the turn, just the last bracket pair is read and must hold one card.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
            abandon("Invalid river line encountered: " + line);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (isActionLine(line) && !has(line, ": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, player, kind, amount, allIn))
            onRiverAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

// The blank after the name keeps "Bob" from matching "Bobby wins". The first match in seat order
// is returned, or an empty string if no stored name fits.
wxString EverleafHandHistory::startsWithPlayer(const wxString& line) const
{
    for (int i = 0; i < SEATS; ++i)
        if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + " "))
            return m_seatNames[i];
    return wxString();
}

void EverleafHandHistory::processSummary(const wxString& line)
{
    const wxString player = startsWithPlayer(line);
    if (has(line, "wins"))
    {
        wxString amount;
        if (m_tourneyNumber.empty())
        {
            // In cash games only digits and points are kept, so "Bob wins $ 12.50 USD from main
            // pot" gives "12.50" whatever currency signs surround it. Without " from " the text
            // runs to the end of the line.
            wxString text = cut(line, " wins ", " from ");
            if (text.empty())
                text = after(line, " wins ");
            for (const wxUniChar c : text)
                if (c == '.' || (c >= '0' && c <= '9'))
                    amount += c;
        }
        else
        {
            // Tournament wins are cut before " chips " when it is there, so "Bob wins 1500 chips
            // from main pot" gives "1500".
            amount = has(line, " chips ") ? cut(line, " wins ", " chips ") : cut(line, " wins ", " from ");
            if (amount.empty())
                amount = after(line, " wins ");
        }
        if (!amount.empty())
            onWinner(player, convertCurrencyToDollars(amount), retryPass(), false, -1);
    }
    // Cards are looked for whether or not the line named a win. The last argument of onShowdown
    // tells hands that were not shown from those that were.
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() == 0)
        return;
    if (has(line, " does not show cards"))
        onShowdown(player, cards, true);
    else if (has(line, " shows "))
        onShowdown(player, cards, false);
}
