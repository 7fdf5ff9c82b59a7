/*
 * Turns OnGame hand histories and tournament summaries, fed one line at a time, into event calls
 * such as onHandBegin, onFlop and onWinner. nextLine sends each line to the handler for m_state,
 * and most handlers first let verifyLine look for a heading that moves the state on. Blind posts
 * are collected in m_blindBuffer and reported only when the preflop round starts, because a later
 * post can change what an earlier one was. Seat names must be read before posts and actions, since
 * those are matched against m_seatNames. A blank line closes a hand in the summary state or steps
 * a tournament summary onward.
 */
#include "Sites/OnGame/OnGameHandHistorySqlite.h"

#include <cmath>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
// All bits set stands for "no flags given". It has to differ from 0, because parseAction gives 0
// as a real value for a raise "to" an amount.
constexpr unsigned long long NO_FLAGS = ~0ULL;

double amountOf(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// Amounts are doubles read from text or halved, so they are compared with a tolerance well below
// one cent instead of exactly.
bool same(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

// Joins the half-open range from..to, so an empty range gives an empty text and the item at "to"
// is left out.
wxString joined(const wxStringArray& items, size_t from, size_t to, const wxString& separator)
{
    wxString text;
    for (size_t i = from; i < to; ++i)
    {
        if (i > from)
            text += separator;
        text += items[i];
    }
    return text;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

OnGameHandHistorySqlite::OnGameHandHistorySqlite()
    : HandHistory(SITE_ID, "OnGame", "OnGame Network")
    , m_seatNames(10)
    , m_winnerSeats(10, false)
{
    m_blindBuffer.reserve(10);
}

OnGameHandHistorySqlite::~OnGameHandHistorySqlite() = default;

// A tournament summary is known by its title. A hand needs both a stakes range such as "$1-$2", of
// which "-$" is the tell-tale part, and a hand or round number after a comma.
bool OnGameHandHistorySqlite::supportsHistory(const wxString&, const wxString& text)
{
    if (has(text, "OnGame Tournament Summary"))
        return true;
    return has(text, "-$") && (has(text, ", hand #") || has(text, ", round #"));
}

// Goes back to waiting for a game header. The fields of the hand itself are cleared in
// processGameInfo once a header is accepted, and m_lastFinishedHandNumber stays as it is, so
// isRetry still works across a reset.
void OnGameHandHistorySqlite::reset()
{
    m_state = 1;
    HandHistory::reset();
}

// A hand counts as a retry when its header number equals that of the hand finished just before it.
// processGameInfo then reads the stakes differently and startPreflop passes other flags, so a
// second pass over the same text can give another result.
bool OnGameHandHistorySqlite::isRetry() const
{
    return !m_currentHandNumber.empty() && m_lastFinishedHandNumber == m_currentHandNumber;
}

// Returns the seated name that starts the text and is directly followed by the separator, or an
// empty string when none fits. Names may contain blanks, so cutting at the first blank would not
// do.
wxString OnGameHandHistorySqlite::seatedPrefix(const wxString& text, const wxString& separator) const
{
    // The longest fitting name, so that "Bob" never takes the lines of "Bob Smith".
    wxString best;
    for (const wxString& name : m_seatNames)
    {
        if (name.empty() || name.length() <= best.length())
            continue;
        if (text.StartsWith(name) && text.Mid(name.length()).StartsWith(separator))
            best = name;
    }
    return best;
}

// Gives the index into m_seatNames, which is the seat number minus one, or -1 for an unknown name.
// The match is exact, unlike the prefix search in seatedPrefix.
int OnGameHandHistorySqlite::seatOf(const wxString& name) const
{
    for (size_t i = 0; i < m_seatNames.size(); ++i)
        if (!m_seatNames[i].empty() && m_seatNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

// Reads the last bracket group, so brackets earlier in the line do not matter. "[board cards: 10H,
// Ac]" loses its label, "10" becomes "T" to make every card two characters long, and the result is
// "Th" and "Ac". One piece of another length empties the whole result, which callers notice by the
// card count.
Array<wxString> OnGameHandHistorySqlite::extractCards(const wxString& text)
{
    Array<wxString> cards;
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    if (inside.StartsWith("board cards: "))
        inside = inside.Mid(13);
    else if (inside.StartsWith("board cards "))
        inside = inside.Mid(12);
    const wxStringArray pieces = wxTokenize(replaced(inside, "10", "T"), " ,", false);
    for (const wxString& piece : pieces)
    {
        if (piece.length() != 2)
            return Array<wxString>();
        cards.add(wxString(piece[0]) + wxString(piece[1]).Lower());
    }
    return cards;
}

// Handlers take the line by reference and may rewrite it, and onLine receives what they leave. A
// handler that sets m_suppressLine keeps its line from onLine once.
bool OnGameHandHistorySqlite::nextLine(wxString line)
{
    m_recordFinished = false;
    // The preflop heading came before the button was known, so lines are held back until "Dealer:"
    // turns up. That line is put in front of the held text, which already starts with PRE-FLOP,
    // and the whole is handed to pushLine without its last line break.
    if (m_bufferingForDealer)
    {
        m_dealerBuffer += (line.empty() ? wxString("\n") : line) + "\n";
        if (line.StartsWith("Dealer:"))
        {
            m_dealerBuffer = line + "\n" + m_dealerBuffer;
            pushLine(m_dealerBuffer.Mid(0, m_dealerBuffer.length() - 1), false, false);
            m_bufferingForDealer = false;
            m_dealerBuffer.clear();
            // Any value but -1 will do here: it keeps startPreflop from buffering again when it
            // meets the held PRE-FLOP, even if the dealer's name matches no seat.
            m_buttonIndex = 0;
        }
        return true;
    }
    if (line.empty())
    {
        // A blank line ends the hand only in the summary state. The test is for non-zero, not
        // positive, because processSummary may set the count to -1 for winners already reported.
        // The hand number is remembered after an error too, so the same hand coming next is
        // treated as a retry.
        if (m_state == 9)
        {
            if (m_winnerCount != 0)
                onHandEnd(m_potTotal, m_rakeTotal, true, 0);
            else
                onError("No winners found.  Hand #" + m_handNumber);
            m_state = 1;
            m_lastFinishedHandNumber = m_currentHandNumber;
            m_bufferingForDealer = false;
            m_recordFinished = true;
            return true;
        }
        // The first blank line of a tournament summary separates the "key: value" part from the
        // list of places, and the next one ends the summary.
        if (m_state == 10)
        {
            m_state = 12;
            processTnySumPlace(line);
            onLine("..");
            return true;
        }
        if (m_state == 12)
        {
            onTnySumEnd();
            m_state = 1;
            m_bufferingForDealer = false;
            return true;
        }
    }
    // States: 1 game header, 2 table line, 3 seats and posts, 4 to 7 preflop to river, 8 showdown,
    // 9 summary, 10 tournament facts, 12 tournament places. processStreet depends on 4 to 7 being
    // consecutive.
    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        processTables(line);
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
        processShowdown(line);
        break;
    case 9:
        processSummary(line);
        break;
    case 10:
        processTnySumInfo(line);
        break;
    case 12:
        processTnySumPlace(line);
        break;
    default:
        break;
    }
    if (m_suppressLine)
        m_suppressLine = false;
    else
        onLine(line.empty() ? wxString("..") : line);
    return true;
}

// Looks for headings that change the state. False means that the line has been dealt with here and
// the calling handler must leave it alone; true means that it is an ordinary line for that
// handler.
bool OnGameHandHistorySqlite::verifyLine(wxString& line)
{
    if (m_state != 5 && starts(line, "FLOP "))
    {
        m_flopLine = line;
        // With late street lines, a heading stands ahead of the previous street's actions. FLOP
        // therefore only starts the preflop round and is kept; the flop itself is dealt from
        // m_flopLine when TURN arrives, and the turn from m_turnLine when RIVER arrives.
        if (m_lateStreetLines)
        {
            flushBlindBuffer();
            pushLine("PRE-FLOP", false, false);
            wxString preflop = "PRE-FLOP";
            processPlayers(preflop);
        }
        else
        {
            // The state must change before processStreet is called, because that calls verifyLine
            // again with the same line. With the old state the heading would match once more and
            // the two would call each other without end.
            m_state = 5;
            processStreet(line, 5);
        }
        m_betsThisStreet = 0;
        return false;
    }
    if (m_state != 6 && starts(line, "TURN "))
    {
        m_turnLine = line;
        if (m_lateStreetLines)
        {
            m_state = 5;
            flushBlindBuffer();
            wxString kept = m_flopLine;
            processStreet(kept, 5);
        }
        else
        {
            m_state = 6;
            processStreet(line, 6);
        }
        m_betsThisStreet = 0;
        return false;
    }
    if (m_state != 7 && starts(line, "RIVER "))
    {
        m_riverLine = line;
        if (m_lateStreetLines)
        {
            m_state = 6;
            wxString kept = m_turnLine;
            processStreet(kept, 6);
        }
        else
        {
            m_state = 7;
            processStreet(line, 7);
        }
        m_betsThisStreet = 0;
        return false;
    }
    if (starts(line, "SHOWDOWN"))
    {
        onActionEnd();
        m_state = 8;
        return false;
    }
    // From the showdown state this heading leads to the summary. From an earlier state there was
    // no SHOWDOWN heading to end the action, so that is done here and the state becomes 8, from
    // which another SUMMARY heading leads on to 9.
    if (m_state != 9 && starts(line, "SUMMARY"))
    {
        if (m_state == 8)
            m_state = 9;
        else
        {
            onActionEnd();
            m_state = 8;
        }
        return false;
    }
    // A new header in the middle of a record means that the current one was cut off. The state
    // goes back to 1 before the line is handed to pushLine, so that it can be read as the start of
    // the next record.
    if (starts(line, "Texas Hold'em ") || starts(line, "Tournament Results for"))
    {
        onError("Encountered unexpected end of hand history.");
        m_state = 1;
        m_recordFinished = true;
        pushLine(line, false, false);
        return false;
    }
    return true;
}

void OnGameHandHistorySqlite::processGameInfo(wxString& line)
{
    if (line.empty())
        return;
    if (starts(line, "***** History for hand"))
        reset();
    if (starts(line, "OnGame Tournament Summary"))
    {
        m_state = 10;
        return;
    }
    // While waiting for a header, other lines are passed over. One that contains "-$" looks like
    // the stakes of a game not handled here, so it raises a warning and finishes the record.
    if (!starts(line, "Texas Hold'em ") && !starts(line, "Omaha "))
    {
        if (has(line, "-$"))
        {
            onWarning("Unrecognized game type: " + line, false);
            m_recordFinished = true;
        }
        return;
    }
    const bool tournament = has(line, " Tournament");
    wxString number = tournament ? betweenLast(line, "hand #", " Tournament ") : afterLast(line, "hand #");
    // The number follows "hand #" or, failing that, "round #". In a tournament header it is
    // followed by " Tournament ", which has to be cut off.
    if (number.empty())
        number = tournament ? betweenLast(line, "round #", " Tournament ") : afterLast(line, "round #");
    m_currentHandNumber = number;

    wxString stakes;
    const size_t dollar = line.find('$');
    if (dollar != wxString::npos)
    {
        const size_t bracket = line.find(" (", dollar);
        stakes = bracket == wxString::npos ? line.Mid(dollar) : line.Mid(dollar, bracket - dollar);
        stakes = replaced(stakes, "-", "/");
    }

    wxString gameSuffix;
    const wxString lower = line.Lower();
    if (has(lower, "hold'em"))
        m_gameName = "Holdem";
    else if (has(lower, "omaha"))
    {
        // Runs of blanks are reduced to one first, so that "Hi" and the stakes match as "Hi $"
        // however far apart they stand. Omaha without that text is taken as Hi/Lo.
        wxString single = line;
        while (has(single, "  "))
            single = replaced(single, "  ", " ");
        if (has(single, "Hi $"))
        {
            m_gameName = "Omaha Hi";
            gameSuffix = " Hi";
        }
        else
        {
            m_gameName = "Omaha Hi/Lo";
            gameSuffix = " Hi/Lo";
        }
    }
    else
    {
        onWarning("Unrecognized game type: " + line, false);
        m_state = 1;
        m_recordFinished = true;
        return;
    }

    // For "$0.50/$1 NL" the first reading takes the lower figure as the big blind, giving
    // 0.25/0.50; a retry takes the upper one, giving 0.50/1. If the first choice is too low,
    // readPosts raises it from the amounts posted.
    const bool retry = isRetry();
    if (has(stakes, "/"))
    {
        m_smallBlind = amountOf(before(stakes, "/"));
        const wxString upper = after(stakes, "/");
        if (retry)
            m_bigBlind = amountOf(before(upper, " "));
        else if (upper.EndsWith(" NL") || upper.EndsWith(" PL"))
        {
            m_bigBlind = m_smallBlind;
            m_smallBlind = m_bigBlind / 2;
        }
        else
            m_bigBlind = amountOf(before(upper, " "));
    }
    const size_t blank = stakes.find(' ');
    m_limitSuffix = blank == wxString::npos ? wxString() : stakes.Mid(blank);
    if (blank != wxString::npos)
        stakes = stakes.Mid(0, blank);
    // Stakes without a suffix are fixed-limit bet sizes, where the big blind equals the smaller
    // bet: "$1/$2" gives blinds of 0.50 and 1, and the text keeps both figures.
    if (m_limitSuffix.empty())
    {
        m_bigBlind = m_smallBlind;
        m_smallBlind = m_bigBlind / 2;
    }
    else if (tournament)
        stakes += m_limitSuffix;
    else
    {
        // A no-limit or pot-limit cash game is named by its big blind alone. "$0.50/$1 NL" becomes
        // "$0.50 NL" on the first reading and "$1 NL" on a retry, in step with the blinds chosen
        // above.
        stakes = replaced(retry ? after(stakes, "/") : before(stakes, "/"), ".00", "");
        m_bigBlind = amountOf(stakes);
        stakes += m_limitSuffix;
    }
    stakes = replaced(replaced(stakes, ".00", ""), "$.", "$0.");
    stakes += gameSuffix;
    // The table size is copied with its brackets. The 5 is the length of " max)", so "(6 max)" is
    // taken whole from its opening bracket.
    const size_t maxAt = line.find(" max)");
    if (maxAt != wxString::npos)
    {
        const size_t open = line.rfind('(', maxAt);
        if (open != wxString::npos)
            stakes += " " + line.Mid(open, maxAt + 5 - open);
    }

    // The limit text holds buy-in, fee and blinds. "Buy-In: $10+$1" with blinds of 50 and 100 and
    // the suffix " NL" gives "$10+$1|50/100 NL". The fee runs from the last dollar sign to the end
    // of the line, and blinds are cut to whole numbers, so 12.5/25 is written as "12/25".
    if (tournament)
    {
        m_tourneyNumber = between(line, " Tournament ", " Buy-In:");
        const wxString buyin = between(line, "Buy-In: ", "+");
        const size_t lastDollar = line.rfind('$');
        const wxString fee = lastDollar == wxString::npos ? wxString() : line.Mid(lastDollar);
        wxString blinds = stakes;
        if (!m_limitSuffix.empty())
            blinds = wxString::Format("%d/%d", static_cast<int>(m_smallBlind), static_cast<int>(m_bigBlind)) +
                     m_limitSuffix;
        m_limitText = buyin + "+" + fee + "|" + blinds;
        m_gameType = "Tournament";
    }
    else
    {
        m_tourneyNumber.clear();
        m_limitText = stakes;
        m_gameType = "Cash";
    }

    // Everything that belongs to one hand starts afresh here. A button index of -1 means "not
    // known yet", which startPreflop relies on, and the cleared names keep players of the last
    // hand from matching.
    m_handNumber = m_currentHandNumber;
    m_repeatedPostAmount = m_potTotal = m_rakeTotal = 0;
    m_blindPostIndex = m_seatCount = m_postCount = m_winnerCount = 0;
    m_currentBet = 0;
    m_buttonIndex = -1;
    m_blindBuffer.clear();
    m_blindsFlushed = m_spacedHoleCards = m_lateStreetLines = m_startMoneyForm = false;
    m_pendingActions.clear();
    m_flopLine.clear();
    m_turnLine.clear();
    m_riverLine.clear();
    m_lastActionText.clear();
    for (wxString& name : m_seatNames)
        name.clear();
    std::fill(m_winnerSeats.begin(), m_winnerSeats.end(), false);
    m_gameLine = line;
    m_state = 2;
}

void OnGameHandHistorySqlite::processTables(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (!starts(line, "Table "))
        return;
    wxString tableName = between(line, "Table ", ", ");
    wxString rest = after(line, ", ");
    // A third part of the line may name the betting structure. A limit of "$1/$2" then becomes "$2
    // NL" or "$2 PL", and only the text between the first two commas is left to be read as the
    // date.
    if (has(rest, ","))
    {
        const wxString kind = after(rest, ",");
        if (has(kind, "no limit") || has(kind, "pot limit"))
            m_limitText = after(m_limitText, "/") + " " + (has(kind, "pot") ? "PL" : "NL");
        rest = before(rest, ",");
    }
    wxStringArray pieces = wxTokenize(rest, " ", false);
    if (static_cast<size_t>(pieces.getCount()) >= 3)
    {
        const int month = wxGetAsInt(pieces[1], 10, 0);
        // The month is swapped for its English short name only when it is written as a plain
        // number without a leading zero, so a date that already has a month name passes unchanged.
        if (month >= 1 && month <= 12 && pieces[1] == wxString::Format("%d", month))
        {
            pieces[1] = kMonths[month - 1];
            if (static_cast<size_t>(pieces.getCount()) >= 5)
            {
                const int hour = wxGetAsInt(before(pieces[3], ":"), 10, 0);
                if (hour > 12)
                    pieces[3] = wxString::Format("%d:", hour - 12) + after(pieces[3], ":");
            }
            rest.clear();
            for (const wxString& piece : pieces)
                rest += piece + " ";
            rest.Trim(true);
        }
    }
    m_startTime = Time::LegacyParseDate(rest, false);
    tableName += ", " + between(m_handNumber, "-", "-");

    // A number in three parts is packed into digits: "R5-123456-78" gives "5", "123456" and
    // "0078", hence "51234560078". Padding the last part to four digits keeps the parts from
    // running into each other. The table name takes the middle part, so it has to be built before
    // this. m_currentHandNumber keeps the header's form for isRetry.
    const wxStringArray parts = vnTokenizeByString(m_handNumber, "-");
    if (static_cast<size_t>(parts.getCount()) == 1)
        m_handNumber = replaced(m_handNumber, ",", "");
    else if (static_cast<size_t>(parts.getCount()) == 3)
    {
        const size_t digit = parts[0].find_first_of("0123456789");
        const wxString first = digit == wxString::npos ? wxString() : parts[0].Mid(digit);
        m_handNumber = first + parts[1] + wxString::Format("%04d", wxGetAsInt(parts[2], 10, 0));
    }
    onHandBegin(m_handNumber, m_startTime, 0);
    onHandInfo(m_gameName, m_gameType, tableName, m_limitText, m_tourneyNumber, 0);
    m_state = 3;
    // The hand has only now begun, so the header is put in front of the table line for nextLine to
    // pass both to onLine.
    line = m_gameLine + "\n" + line;
}

void OnGameHandHistorySqlite::processPlayers(wxString& line)
{
    // A line with a lone dot marks the text form in which street headings come ahead of the
    // previous street's actions; verifyLine acts on it.
    if (line == ".")
        m_lateStreetLines = true;
    if (!verifyLine(line))
        return;
    if (starts(line, "Seat "))
    {
        m_startMoneyForm = has(line, "start money:");
        const wxString seatText = between(line, " ", ":");
        // Two forms are read: "Seat 3: Bob ($20 in chips)" and "Seat 3: Bob start money: $20,
        // ...". When the expected mark after the name is missing, the rest of the line is the name
        // and the stack stays 0.
        wxString namePart = between(line, ": ", m_startMoneyForm ? " start money:" : " (");
        double stack = 0;
        if (!namePart.empty())
            stack = amountOf(m_startMoneyForm ? between(line, "start money: ", ",") : between(line, " (", " in chips)"));
        else
            namePart = after(line, ": ");
        int seat = wxGetAsInt(seatText, 10, -1);
        // Seat 0 is the tenth seat, so that seat minus one is a valid index into the ten names.
        if (seat == 0)
            seat = 10;
        if (seat < 1 || seat > 10)
            return; // outside the table's ten seats: not read
        wxString name = namePart;
        // Hole cards may stand behind the name, as in "Bob [ Ah Kd ]". The name has to be cut
        // before the bracket, or later lines for "Bob" would not match it. Whether a blank follows
        // the bracket is remembered, since parseAction treats all-in calls differently then.
        if (has(namePart, " ["))
        {
            m_spacedHoleCards = has(namePart, " [ ");
            name = before(namePart, " [");
            onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
            onDownCards(name, extractCards(line), true);
        }
        else
            onPlayerInfo(seat, namePart, stack, 0, false, wxString(), 0);
        ++m_seatCount;
        m_seatNames[static_cast<size_t>(seat - 1)] = name;
        return;
    }
    if (starts(line, "Dealer: "))
    {
        const int index = seatOf(after(line, ": "));
        if (index >= 0)
        {
            onSeatButton(index + 1);
            m_buttonIndex = index;
        }
        line.clear();
        m_suppressLine = true;
        return;
    }
    if (line == "PRE-FLOP")
    {
        startPreflop(line);
        return;
    }
    if (has(line, " posts "))
        readPosts(line);
}

// Starts the betting once there is at least one seat and one post; otherwise the heading is
// ignored and the state stays at 3. It can run twice for one hand, when the button was unknown the
// first time.
void OnGameHandHistorySqlite::startPreflop(wxString& line)
{
    if (m_seatCount <= 0 || m_postCount <= 0)
        return;
    flushBlindBuffer();
    if (m_buttonIndex == -1)
    {
        m_bufferingForDealer = true;
        m_dealerBuffer = "PRE-FLOP\n";
        line.clear();
        m_suppressLine = true;
        return;
    }
    // The count starts at 1 because the big blind is already a bet, so parseAction reads "bets" as
    // a raise.
    m_betsThisStreet = 1;
    m_state = 4;
    treatAsAllowSH(true, false);
    unsigned long long flags = 0x1002202;
    if (isRetry())
    {
        flags = 0x1002002;
        logMessage("OnGameHandHistorySqlite", "Retrying hand #" + m_handNumber);
    }
    if (m_startMoneyForm)
        flags += 4;
    onActionBegin(flags);
    // Actions that stood between the posts are read now that the state is 4. The member is cleared
    // before nextLine is entered again, so they cannot be played twice.
    if (!m_pendingActions.empty())
    {
        const wxString pending = m_pendingActions;
        m_pendingActions.clear();
        nextLine(pending);
    }
}

// Reads a comma-separated line of posts that may also hold the first actions. Posts go to
// m_blindBuffer; a poster who is not seated ends the hand with an error.
void OnGameHandHistorySqlite::readPosts(wxString& line)
{
    wxString text = line;
    if (text.EndsWith("."))
        text.RemoveLast();
    const wxStringArray items = vnTokenizeByString(text, ", ");
    for (size_t i = 0; i < static_cast<size_t>(items.getCount()); ++i)
    {
        const wxString& item = items[i];
        const wxString poster = trimmed(before(item, " posts "));
        if (has(item, " posts ") && !poster.empty())
        {
            if (seatOf(poster) < 0)
            {
                onError("Invalid player encountered: " + poster + " (hand #" + m_handNumber + ")");
                m_state = 1;
                m_recordFinished = true;
                return;
            }
            const wxString rest = item.Mid(poster.length() + 1);
            const double amount = amountOf(betweenLast(rest, "(", ")"));
            // A post above the assumed big blind shows that the header was read too low. With an
            // assumed 0.50, posts of $0.50 and $1 first give a big blind of 0.50; then the $1
            // becomes the big blind, the earlier record turns into the small blind, and a limit
            // with a suffix becomes "$1 NL".
            if (amount > m_bigBlind + 0.001)
            {
                m_bigBlind = amount;
                for (blind_record& record : m_blindBuffer)
                    if (record.kind == "BB")
                    {
                        record.kind = "SB";
                        m_smallBlind = record.amount;
                    }
                if (!m_limitSuffix.empty())
                {
                    m_limitText = between(rest, "(", ")") + m_limitSuffix;
                    onHandLimit(m_limitText);
                }
            }
            wxString kind = same(amount, m_bigBlind) ? "BB" : "SB";
            const int previous = m_blindPostIndex++;
            // From the third post on, the amount no longer decides. If a big blind is on record
            // the post is dead money. If not, the same player posting the same amount again is a
            // repeat: the last record becomes the big blind, and the amount is kept for
            // showdownLine to take off the first win. Otherwise this post is the big blind.
            if (previous >= 2)
            {
                bool haveBig = false;
                for (const blind_record& record : m_blindBuffer)
                    haveBig = haveBig || record.kind == "BB";
                if (haveBig)
                    kind = "DB";
                else if (!m_blindBuffer.empty() && m_blindBuffer.back().name == poster &&
                         same(m_blindBuffer.back().amount, amount))
                {
                    m_blindBuffer.back().kind = "BB";
                    --m_blindPostIndex;
                    m_repeatedPostAmount = m_blindBuffer.back().amount;
                    return;
                }
                else
                    kind = "BB";
            }
            m_blindBuffer.push_back(blind_record{poster, amount, kind});
            ++m_postCount;
            continue;
        }
        wxString name;
        e_action action = e_none;
        double amount = 0;
        bool allIn = false;
        unsigned long long flags = NO_FLAGS;
        // Here parseAction mainly tests whether the item is an action. The bet count and current
        // bet it changes are set again when startPreflop runs and flushes the posts.
        if (!parseAction(item, name, action, amount, allIn, flags))
            continue;
        bool laterPost = false;
        for (size_t j = i + 1; j < static_cast<size_t>(items.getCount()); ++j)
            laterPost = laterPost || has(items[j], "posts");
        // An action with more posts behind it cannot start the round yet, so it waits in
        // m_pendingActions until startPreflop.
        if (laterPost)
        {
            if (!m_pendingActions.empty())
                m_pendingActions += ", ";
            m_pendingActions += item;
            continue;
        }
        // The line is cut at the first action with no post after it. "Bob posts blind ($1), Al
        // folds, Cy calls" keeps the post, and "Al folds, Cy calls" is handed back together with a
        // PRE-FLOP heading that the text itself lacks there.
        line = joined(items, 0, i, ",");
        pushLine(joined(items, i, static_cast<size_t>(items.getCount()), ", "), true, false);
        pushLine("PRE-FLOP", true, false);
        return;
    }
}

// Reports the collected posts, once per hand: m_blindsFlushed guards against the second call that
// comes when the round start was put off for the dealer line. A single post is the big blind, and
// when none is marked as big the second one is. The big blind also sets m_currentBet, which a call
// without an amount uses.
void OnGameHandHistorySqlite::flushBlindBuffer()
{
    if (m_blindBuffer.empty() || m_blindsFlushed)
        return;
    if (m_blindBuffer.size() == 1)
    {
        onBlindPostBig(m_blindBuffer[0].name, m_blindBuffer[0].amount, 0);
        m_currentBet = m_blindBuffer[0].amount;
    }
    else
    {
        bool haveBig = false;
        for (const blind_record& record : m_blindBuffer)
            haveBig = haveBig || record.kind == "BB";
        if (!haveBig)
            m_blindBuffer[1].kind = "BB";
        for (const blind_record& record : m_blindBuffer)
        {
            if (record.kind == "DB")
                onBlindPostDead(record.name, record.amount);
            else if (record.kind == "BB")
            {
                onBlindPostBig(record.name, record.amount, 0);
                m_currentBet = record.amount;
            }
            else
                onBlindPostSmall(record.name, record.amount, 0);
        }
    }
    m_blindsFlushed = true;
}

// Splits "name verb amount" and reports whether it is an action for the caller to pass on. It also
// keeps the bet count, the current bet and the last action text up to date, so items must come in
// playing order. flags is left alone unless the wording calls for a value.
bool OnGameHandHistorySqlite::parseAction(const wxString& itemText, wxString& name, e_action& action, double& amount,
                                          bool& allIn, unsigned long long& flags)
{
    wxString item = trimmed(itemText);
    if (item.EndsWith("."))
        item.RemoveLast();
    name = seatedPrefix(item, " ");
    if (name.empty())
        return false;
    wxString rest = item.Mid(name.length() + 1);
    if (has(rest, " and is all-in"))
    {
        allIn = true;
        // The 14 characters of " and is all-in" are cut from the end, so that the last word is the
        // amount again. "raises $4 to $6 and is all-in" thus gives 6, the total after "to".
        rest = rest.Mid(0, rest.length() >= 14 ? rest.length() - 14 : 0);
    }
    const wxString verb = before(rest, " ");
    const size_t blank = rest.rfind(' ');
    const wxString amountText = blank == wxString::npos ? wxString() : rest.Mid(blank);
    amount = 0;
    if (verb == "folds")
        action = e_fold;
    else if (verb == "checks")
        action = e_check;
    else if (verb == "calls")
    {
        action = e_call;
        if (allIn && !m_spacedHoleCards && !m_limitSuffix.empty())
            flags = 4;
        if (amountText.empty())
        {
            // A call without a figure is taken as a call of the current bet, that is, the last
            // amount above zero seen in a post or action.
            amount = m_currentBet;
            flags = 4;
        }
        else
            amount = amountOf(amountText);
    }
    else if (verb == "bets")
    {
        action = m_betsThisStreet == 0 ? e_bet : e_raise;
        ++m_betsThisStreet;
        amount = amountOf(amountText);
    }
    else if (verb == "raises")
    {
        action = e_raise;
        if (has(rest, " to "))
            flags = 0;
        amount = amountOf(amountText);
    }
    else if (verb == "gets")
    {
        // Returned money is reported here and not as an action, hence false. The text is still
        // remembered, because processStreet checks it when a board is incomplete.
        onUncalledBet(name, amountOf(amountText), true);
        m_lastActionText = rest;
        return false;
    }
    else
        return false;
    // Folds and checks have an amount of 0 and must not wipe out the bet that a later call refers
    // to.
    if (amount > 0.001)
        m_currentBet = amount;
    m_lastActionText = rest;
    return true;
}

// Serves all four streets, with index 0 for preflop up to 3 for the river. A street heading deals
// the board, and any other line is split into actions.
void OnGameHandHistorySqlite::processStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    static const char* const headers[] = {"", "FLOP ", "TURN ", "RIVER "};
    static const char* const invalid[] = {"", "Invalid flop line encountered: ", "Invalid turn line encountered: ",
                                          "Invalid river line encountered: "};
    const int index = street - 4;
    if (index >= 1 && starts(line, headers[index]))
    {
        const Array<wxString> cards = extractCards(line);
        // The bracket shows the whole board so far, so flop, turn and river need 3, 4 and 5 cards,
        // and the new card is the last one. A wrong count is accepted with late street lines or
        // after an uncalled bet went back, when the hand moves on to the summary; otherwise it is
        // an error.
        const size_t need = static_cast<size_t>(index + 2);
        if (static_cast<size_t>(cards.getCount()) == need)
        {
            if (index == 1)
                onFlop(cards[0], cards[1], cards[2], 0);
            else if (index == 2)
                onTurn(cards[3], 0);
            else
                onRiver(cards[4], 0);
        }
        else if (m_lateStreetLines || has(m_lastActionText, "gets back uncalled"))
            m_state = 9;
        else
        {
            onError(invalid[index] + line);
            m_state = 1;
            m_recordFinished = true;
        }
        return;
    }
    const wxStringArray items = vnTokenizeByString(line, ", ");
    for (const wxString& item : items)
    {
        wxString name;
        e_action action = e_none;
        double amount = 0;
        bool allIn = false;
        unsigned long long flags = NO_FLAGS;
        if (!parseAction(item, name, action, amount, allIn, flags))
            continue;
        switch (index)
        {
        case 0:
            onPreflopAction(name, action, amount, allIn, flags);
            break;
        case 1:
            onFlopAction(name, action, amount, allIn, flags);
            break;
        case 2:
            onTurnAction(name, action, amount, allIn, flags);
            break;
        default:
            onRiverAction(name, action, amount, allIn, flags);
            break;
        }
    }
}

// A line without a bracket reports wins, possibly several separated by commas, and one with a
// bracket shows a hand. A winner's seat is marked so that processSummary does not report the same
// win again.
void OnGameHandHistorySqlite::showdownLine(const wxString& line)
{
    if (!has(line, "["))
    {
        const wxString marker = has(line, " wins ") ? " wins " : has(line, " won ") ? " won " : "";
        if (marker.empty())
            return;
        const wxStringArray pieces = vnTokenizeByString(line, ", ");
        for (const wxString& piece : pieces)
        {
            if (!has(piece, marker))
                continue;
            const wxString name = before(piece, marker);
            wxString amountText = between(piece, marker, " ");
            if (amountText.empty())
            {
                amountText = after(piece, marker);
                if (amountText.EndsWith("."))
                    amountText.RemoveLast();
            }
            // The repeated blind found by readPosts is taken off the first win only, so it is set
            // to zero straight away.
            const double amount = amountOf(amountText) - m_repeatedPostAmount;
            m_repeatedPostAmount = 0;
            onWinner(name, amount, true, false, -1);
            ++m_winnerCount;
            const int seat = seatOf(name);
            if (seat >= 0)
                m_winnerSeats[static_cast<size_t>(seat)] = true;
        }
        return;
    }
    onShowdown(seatedPrefix(line, " "), extractCards(line), false);
}

void OnGameHandHistorySqlite::processShowdown(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (has(line, ","))
    {
        wxString copy = line;
        // The comma between two cards would be cut by the split at ", ". "shows [" is 7 characters
        // and a card 2, so that comma is at offset 9; it becomes "~" for the split and is put back
        // afterwards. "Bob shows [Ah, Kd], Al shows [Qs, Qd]" thus gives two pieces.
        for (size_t p = 0; p + 10 < copy.length(); ++p)
            if (copy.compare(p, 7, "shows [") == 0 && copy[p + 9] == ',')
                copy[p + 9] = '~';
        const wxStringArray pieces = vnTokenizeByString(copy, ", ");
        if (static_cast<size_t>(pieces.getCount()) > 1)
        {
            for (const wxString& piece : pieces)
                showdownLine(trimmed(replaced(piece, "~", ",")));
            return;
        }
    }
    showdownLine(line);
}

void OnGameHandHistorySqlite::processSummary(wxString& line)
{
    if (starts(line, "Supervisor session"))
        return;
    if (starts(line, "SUMMARY"))
    {
        // A further SUMMARY heading after reported wins sets the count to -1. That is still
        // non-zero, so the closing blank line accepts the hand even if no "collects" line adds a
        // winner.
        if (m_winnerCount > 0)
            m_winnerCount = -1;
        return;
    }
    if (starts(line, "Pot: "))
    {
        const wxString rest = line.Mid(5);
        // The pot ends at the first comma, if there is one. The rake is written either with or
        // without a colon and ends at the closing bracket.
        m_potTotal = amountOf(has(rest, ", ") ? before(rest, ", ") : rest);
        m_rakeTotal = amountOf(has(line, " rake: ") ? between(line, " rake: ", ")") : between(line, " rake ", ")"));
        return;
    }
    if (has(line, " collects "))
    {
        // The name may be followed by a blank or by a comma. Both are tried and the longer match
        // wins, for the same reason as in seatedPrefix.
        wxString player = seatedPrefix(line, " ");
        const wxString comma = seatedPrefix(line, ", ");
        if (comma.length() > player.length())
            player = comma;
        if (player.empty())
            return;
        const wxString amountText = between(line, "collects $", ", ");
        if (amountText.empty())
            return;
        const int seat = seatOf(player);
        // This win was already reported at the showdown, and a second onWinner would count it
        // twice.
        if (seat >= 0 && m_winnerSeats[static_cast<size_t>(seat)])
            return;
        onWinner(player, amountOf(amountText), true, false, -1);
        ++m_winnerCount;
        return;
    }
    if (has(line, " finishes in "))
        onTnySumPlace(before(line, " finishes "), wxGetAsInt(between(line, " place ", " "), 10, 0),
                      amountOf(after(line, " and wins ")), false, 0, false);
}

// Reads the "key: value" lines of a tournament summary. Some calls need two values, so the first
// is kept until the second comes: Started has to precede Finished, Buyin has to precede Fee, and
// Game has to precede Tourney Type, where an empty game counts as Holdem.
void OnGameHandHistorySqlite::processTnySumInfo(wxString& line)
{
    if (!verifyLine(line))
        return;
    const size_t colon = line.find(": ");
    if (colon == wxString::npos)
        return;
    const wxString key = line.Mid(0, colon);
    const wxString value = line.Mid(colon + 2);
    if (key == "Tournament #")
        onTnySumBegin(value, false, false, false, true, false);
    else if (key == "Started")
        m_summaryStarted = value;
    else if (key == "Finished")
        onTnySumWhen(Time::LegacyParseDate(m_summaryStarted, true), Time::LegacyParseDate(value, true));
    else if (key == "Buyin")
        m_summaryBuyin = value;
    else if (key == "Fee")
        onTnySumBuyin(m_summaryBuyin, value, false);
    else if (key == "Table Type")
        onTnySumTableType(LookupManager::sm_inst.getTableType(value));
    else if (key == "Game")
        m_summaryGame = value;
    else if (key == "Tourney Type")
    {
        if (m_summaryGame.empty())
            m_summaryGame = "Holdem";
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(value), m_summaryGame);
    }
    else if (key == "Players")
        onTnySumPlayerCount(wxGetAsInt(value, 10, 0));
}

void OnGameHandHistorySqlite::processTnySumPlace(wxString& line)
{
    if (line.empty())
        return;
    if (!verifyLine(line))
        return;
    if (!starts(line, "Place: "))
        return;
    // The added blank lets a comma at the very end of the line match the ", " that closes a field,
    // as in "Won: $50,". Lines without a player name are not reported.
    line += " ";
    const wxString place = trimmed(between(line, "Place: ", ", "));
    const wxString player = trimmed(between(line, "Player: ", ", "));
    const wxString won = trimmed(between(line, "Won: ", ", "));
    if (!player.empty())
        onTnySumPlace(player, wxGetAsInt(place, 10, 0), convertCurrencyToDollars(won), false, 0, false);
}
