/*
 * Turns the text of Betfair hands and tournament summaries, line by line, into the event calls of
 * the HandHistory base. nextLine takes each line and m_state picks the method that reads it; those
 * methods move m_state on from game line to table, seats, streets and summary, and an empty line
 * closes the hand through endHand. Where a hand lacks blinds, stakes or a seat, or prints its
 * actions backwards, a hold mode gathers lines and queues them again with pushLine once the gap is
 * filled. The game line must come before any amount is read, because it sets the brackets that
 * enclose amounts.
 */
#include "Sites/Betfair/BetfairHandHistory.h"

#include <cmath>

#include <wx/strconv.h>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;
// The closing space matters: the hand number follows it directly when tableGameLine builds the
// header line again from this text and m_hand.
const char* const kHeader = "***** Betfair Poker Hand History ";

bool hasNoCase(const wxString& text, const wxString& part)
{
    return text.Lower().find(part.Lower()) != wxString::npos;
}

// The text between the last opening and the last closing delimiter; empty when either is
// missing or they come the wrong way round.
wxString insideLast(const wxString& text, const wxString& open, const wxString& close)
{
    const size_t o = text.rfind(open);
    const size_t c = text.rfind(close);
    // The last test also keeps the length in the next step from wrapping below zero, as both
    // positions are unsigned. "raises (10) to (25)" yields "25".
    if (o == wxString::npos || c == wxString::npos || c < o + open.length())
        return wxString();
    return text.Mid(o + open.length(), c - o - open.length());
}

// Shortens limit texts to the form in which they are stored: "$10.00 NL" becomes "$10 NL", while
// "$0.50" keeps its cents.
wxString withoutZeroCents(const wxString& text)
{
    return replaced(text, wxS(".00"), wxS(""));
}

// The table line is decoded again as UTF-8 when its Windows-1252 bytes form UTF-8 text
// (a name the client wrote in UTF-8 and the feeder read as Windows-1252). Any other line
// is kept as read: a name those bytes cannot hold, or that is no UTF-8, is already right.
wxString redecodedTableLine(const wxString& line)
{
    // Characters below 0x80 have the same bytes in both encodings, so a line made only of them
    // needs no conversion.
    bool plain = true;
    for (wxUniChar c : line)
        if (c.GetValue() >= 0x80)
        {
            plain = false;
            break;
        }
    if (plain)
        return line;
    wxCSConv cp1252("CP1252");
    const wxCharBuffer bytes = line.mb_str(cp1252);
    if (!bytes.data() || bytes.length() == 0)
        return line;
    // FromUTF8 returns an empty string for bytes that are not valid UTF-8, and the line then stays
    // as it was read. The two characters "Ã©" have the Windows-1252 bytes C3 A9, which decode to
    // the single letter "é".
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.length());
    return decoded.empty() ? line : decoded;
}

// Cuts off the fraction, so that a stake can be compared as a whole number: 15.75 counts as 15 in
// the tests for special stakes.
int wholePart(double value)
{
    return static_cast<int>(value);
}
}

// Both seat tables have ten places from the start, and a player in seat n stands at index n - 1.
// The loops over 0 to 9 rely on that size, and an empty name marks a free seat.
BetfairHandHistory::BetfairHandHistory()
    : HandHistory(SITE_ID, "Betfair", "Betfair")
    , m_seatNames(10)
    , m_seatStacks(10, 0.0)
{
}

BetfairHandHistory::~BetfairHandHistory() = default;

bool BetfairHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return hasNoCase(text, wxS("***** Betfair Poker Hand History"));
}

// Seats, counters and pot totals keep their values here; processGameInfo clears them when it reads
// the next hand header.
void BetfairHandHistory::reset()
{
    m_hand.clear();
    m_state = GameInfo;
    m_transcript = false;
}

// Brings the client's ways of writing money to one form with a leading "$" and a decimal point.
// "1.000,50 $" first becomes "$1.000,50" and then "$1,000.50"; "12,50 USD" becomes "12,50" and
// then "12.50".
wxString BetfairHandHistory::fixMoney(wxString text)
{
    if (text.EndsWith(wxS(" USD")))
    {
        text = text.Mid(0, text.length() - 4);
        text.Trim(true).Trim(false);
    }
    if (text.EndsWith(wxS(" $")))
        text = "$" + text.Mid(0, text.length() - 2);
    text = replaced(text, wxS("$ "), wxS("$"));
    // Thousands points first: "1.000,50" is 1,000.50, not 1,000,50 once the decimal
    // comma has become a point.
    const size_t dot = text.find('.');
    // Three or more characters after the first point mean that it separates thousands. "1.000" has
    // three and is swapped to "1,000"; "12.50" has two and is left alone.
    if (dot != wxString::npos && text.length() - dot - 1 >= 3)
    {
        // The slash holds the place of the commas while the points are changed. Without it the
        // second replacement could not tell old commas from new ones.
        text = replaced(text, wxS(","), wxS("/"));
        text = replaced(text, wxS("."), wxS(","));
        text = replaced(text, wxS("/"), wxS("."));
    }
    if (text.find(',') != wxString::npos)
    {
        size_t p = text.find(' ');
        if (p == wxString::npos)
            p = text.length();
        // A comma followed by exactly two characters at the end of the first word is a decimal
        // comma: "12,50" has it at index 2 of 5. In "1,000" that index holds a digit, so the
        // thousands comma stays. The test for p keeps the index from going below zero.
        if (p >= 3 && text[p - 3] == ',')
            text[p - 3] = '.';
    }
    return text;
}

double BetfairHandHistory::amountOf(const wxString& text) const
{
    return convertCurrencyToDollars(fixMoney(text));
}

// The delimiters depend on the form of the hand: round brackets after tableGameLine, square ones
// after standardGameLine. The result has meaning only once one of those has run.
wxString BetfairHandHistory::amountText(const wxString& line) const
{
    return between(line, m_amountOpen, m_amountClose);
}

// Reads the last bracket of the line; without a closing bracket the rest of the line is taken. An
// empty array means that no usable cards were found, and callers test the count before they use an
// index.
Array<wxString> BetfairHandHistory::extractCards(const wxString& text)
{
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    Array<wxString> cards;
    for (const wxString& piece : wxTokenize(inside, " ,", false))
    {
        // One piece that is not two characters long, such as "10h", rejects the whole set, so a
        // caller gets no cards instead of a part of them.
        if (piece.length() != 2)
            return Array<wxString>();
        cards.add(piece);
    }
    return cards;
}

// Accepts a place as a lower-case word or as a number: "third" gives 3 from the position in the
// table plus one, and "12" falls through to the number conversion.
int BetfairHandHistory::tnyGetPlace(const wxString& word)
{
    static const char* const words[] = {"first", "second",  "third",  "fourth", "fifth",
                                        "sixth", "seventh", "eighth", "ninth",  "tenth"};
    for (int i = 0; i < 10; ++i)
        if (word == words[i])
            return i + 1;
    return wxGetAsInt(word, 10, 0);
}

// The result is a seat number from 1 to 10, one more than the index into the seat tables, or -1
// for a name that holds no seat. The comparison is exact, and free seats are skipped so that an
// empty name finds nothing.
int BetfairHandHistory::seatOf(const wxString& name) const
{
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && m_seatNames[i] == name)
            return i + 1;
    return -1;
}

// Counts the names still seated now. That differs from m_seatLines, which counts the seat lines
// read and is later used as a countdown in processTableGameSummary.
int BetfairHandHistory::occupiedSeats() const
{
    int n = 0;
    for (const wxString& name : m_seatNames)
        if (!name.empty())
            ++n;
    return n;
}

// An empty m_hand is the mark of a dropped hand. Back in GameInfo, otherGameInfoLine passes over
// ordinary lines while it is empty, so the rest of the hand runs out there until the next header
// sets a new number.
void BetfairHandHistory::dropHand()
{
    m_hand.clear();
    m_state = GameInfo;
}

// An empty line is what makes nextLine call endHand. Queuing one lets the current line finish its
// handling before the hand is closed.
void BetfairHandHistory::queueEmptyLine()
{
    pushLine("\n", false, false);
}

// The last kept line is left out because nextLine stored the current line there, and the caller
// passes that one in its rewritten form. Writing the bound as i + 1 also keeps it right for an
// empty list, where size() - 1 would wrap.
wxString BetfairHandHistory::headLinesBefore(const wxString& line) const
{
    wxString out;
    for (size_t i = 0; i + 1 < m_headLines.size(); ++i)
        out += m_headLines[i] + "\n";
    return out + line;
}

// ---- Line pipeline --------------------------------------------------------------------------

bool BetfairHandHistory::nextLine(wxString line)
{
    // The lines from the hand header on are kept so that they can be put in front of the line that
    // begins the hand. transcriptStart also takes the third of them for the table name.
    if (m_headLines.size() < 10)
        m_headLines.push_back(line);
    if (has(line, "Connection Lost "))
    {
        onError("Hand history missing due to a lost connection");
        return true;
    }
    // This test stands before the hold modes, so an empty line closes the hand even while lines
    // are being gathered; endHand then settles or discards what was held.
    if (line.empty())
    {
        endHand();
        return true;
    }
    // While one of the hold modes below is on, the line is stored and not parsed, and onLine does
    // not see it. Once the mode has what it needs it queues the lines again, and they come back
    // through this method to the state switch.
    if (m_deferStakes)
    {
        holdDeferred(line);
        return true;
    }
    if (m_unknownSeatMode)
    {
        holdUnknownSeat(line);
        return true;
    }
    if (m_reversedPreflop)
    {
        holdReversed(line);
        return true;
    }
    if (m_prescan)
    {
        holdPrescan(line);
        return true;
    }
    // The flag is copied because standardGameLine may set it during this same call to ask for the
    // next line. Testing the member after the switch would clear that fresh request at once.
    const bool joined = m_joinNextLine;
    if (joined)
        line = m_previousLine + "  " + line;
    // A dropped hand's remaining lines reach no summary: its winners and end would go to
    // the hand record as a hand of their own.
    if (m_state != Summary && !m_hand.empty() && (starts(line, "** Hand Conclusion") || has(line, " wins ")))
    {
        // A hand can end on any street, for example when all but one fold before the flop. The
        // state changes before the switch so that this same line is read as a summary line, and
        // the test for Summary above keeps onActionEnd to one call per hand.
        m_state = Summary;
        onActionEnd();
    }
    switch (m_state)
    {
    case GameInfo:
        if (joined)
            standardGameLine(line, true);
        else
            processGameInfo(line);
        break;
    case TableInfo:
        processTableInfo(line);
        break;
    case Players:
        processPlayers(line);
        break;
    case Preflop:
        processPreflop(line);
        break;
    case Flop:
    case Turn:
    case River:
        processStreet(line, m_state);
        break;
    case Summary:
        processSummary(line, false);
        break;
    case TourneySummaryInfo:
        processTnySumInfo(line);
        break;
    case TourneySummaryPlaces:
        processTnySumPlace(line);
        break;
    default:
        break;
    }
    if (joined)
        m_joinNextLine = false;
    // The handlers take the line by reference. Some put the hand's head lines in front of it, and
    // some empty it because they have queued it again, so that its text is not passed on twice.
    // The result is also kept as the previous line, which parseAction and gameLineWithoutHand look
    // at.
    onLine(line);
    m_previousLine = line;
    return true;
}

void BetfairHandHistory::endHand()
{
    if (m_prescan)
    {
        // An empty line during the prescan means that the hand has been gathered to its end. It is
        // queued for a second reading, so the hand must not be closed yet.
        resolvePrescan(wxString());
        return;
    }
    switch (m_state)
    {
    case GameInfo:
        break;
    case Summary:
        // The empty line is handed on before onHandEnd, so that it still belongs to the hand being
        // closed.
        onLine(wxString());
        onHandEnd(m_potTotal, m_rakeTotal, true, 0.0);
        m_hand.clear();
        // Finishing places gathered so far wait in the summary state; the next empty line then
        // sends them out through emitSummary.
        m_state = m_placeNames.empty() ? GameInfo : TourneySummaryPlaces;
        break;
    case TourneySummaryInfo:
    case TourneySummaryPlaces:
        if (!m_tourneyNumber.empty())
            emitSummary(true);
        else if (!m_placeNames.empty())
        {
            // Without a tournament number the places belong to no tournament; kept, they
            // would go out as places of the next one.
            onFileWarning(wxString::Format("Tournament summary without a tournament number in %s: "
                                           "%d finishing places ignored.",
                                           m_fileName, static_cast<int>(m_placeNames.size())));
            m_placeNames.clear();
            m_placeNumbers.clear();
            m_placeWinnings.clear();
            m_summaryBuyin = 0;
        }
        m_hand.clear();
        m_state = GameInfo;
        break;
    default:
        onError("Encountered unexpected end of hand history.");
        dropHand();
        break;
    }
    m_deferStakes = false;
    m_deferredLines.clear();
    m_unknownSeatMode = false;
    m_reversedPreflop = false;
    m_heldLines.clear();
    m_lastActor.clear();
}

// With withEnd false the places go out but the tournament stays open and its number is kept, since
// processTableInfo calls it just before the tournament's hands. With withEnd true the number is
// cleared and the summary closed.
void BetfairHandHistory::emitSummary(bool withEnd)
{
    onTnySumBegin(m_tourneyNumber, false, false, false, true, false);
    const wxDateTime when = Time::LegacyParseDate(m_summaryDate, true);
    onTnySumWhen(when, when);
    if (withEnd && m_sitAndGoKind != 0)
        onTnySumTableTypeInfo(1, 10, "N", "S");
    for (size_t i = 0; i < m_placeNames.size(); ++i)
        onTnySumPlace(m_placeNames[i], m_placeNumbers[i], m_placeWinnings[i], false, 0, false);
    m_placeNames.clear();
    m_placeNumbers.clear();
    m_placeWinnings.clear();
    // A buy-in above zero is what tells processTableInfo that a summary is waiting. Setting it to
    // zero keeps the following table lines from sending the summary again.
    m_summaryBuyin = 0;
    if (withEnd)
    {
        m_tourneyNumber.clear();
        onTnySumEnd();
    }
}

// Filters the lines that can stand anywhere in a hand. True means that the caller may go on to
// read the line as an action; false means that it was skipped or dealt with here. It can also drop
// the hand or queue its end, so some callers use it for these effects alone.
bool BetfairHandHistory::verifyLine(wxString& line)
{
    if (starts(line, ">"))
        return false;
    if (has(line, ": ") && !starts(line, "** "))
        return false;
    if (line == wxS("Table Closed"))
    {
        // A closed table ends the hand normally if a winner has been read, and then an empty line
        // is queued for endHand. Without a winner the hand is incomplete and is dropped.
        if (m_winnerLines <= 0)
        {
            dropHand();
            return false;
        }
        queueEmptyLine();
    }
    if (!m_tableGameForm && m_state != Summary &&
        (has(line, " does not show cards") ||
         (has(line, " [") && (has(line, " shows ") || has(line, " show ") || has(line, " mucks ")))))
    {
        // Players may show cards before the summary has begun. The second argument tells
        // processSummary not to hand an unknown line back to this method, which would otherwise
        // have the two call each other without end.
        processSummary(line, true);
        return false;
    }
    if (line == wxS("Hand cancelled"))
    {
        onWarning("Encountered cancelled hand history.", false);
        dropHand();
        return false;
    }
    if (starts(line, kHeader) || starts(line, "#Game No ") || starts(line, "Game #<"))
    {
        onError("Encountered unexpected end of hand history.");
        dropHand();
        // The kept lines belong to the hand just dropped and would otherwise be put in front of
        // the next one. The header is then queued again, to be read in the GameInfo state.
        m_headLines.clear();
        pushLine(line, false, false);
        return false;
    }
    return !line.EndsWith(wxS(" ends  ************"));
}

// The dealing line both opens the street and carries its cards, so after the state change the same
// line goes on to processStreet.
void BetfairHandHistory::checkNextSection(wxString& line)
{
    if (starts(line, "** Dealing down "))
        m_state = Preflop;
    else if (starts(line, "** Dealing Flop"))
    {
        m_state = Flop;
        processStreet(line, Flop);
    }
    else if (starts(line, "** Dealing Turn"))
    {
        m_state = Turn;
        processStreet(line, Turn);
    }
    else if (starts(line, "** Dealing River"))
    {
        m_state = River;
        processStreet(line, River);
    }
}

// ---- Game information -----------------------------------------------------------------------

void BetfairHandHistory::processGameInfo(wxString& line)
{
    if (line == wxS("Summary"))
    {
        m_sitAndGoKind = 0;
        m_state = TourneySummaryInfo;
        processTnySumInfo(line);
        return;
    }
    if ((has(line, " Texas Hold'em ") || has(line, " Omaha ")) && has(line, " Game Table "))
    {
        // The kind is 0 while unknown, 1 for an STT table and 2 for a Double or Nothing table. It
        // is raised to 1 only from 0, so that a 2 set by processTableInfo is not lost.
        if (m_sitAndGoKind == 0 && !m_tourneyNumber.empty() && has(line, "STT Tournament"))
            m_sitAndGoKind = 1;
    }
    // In a transcript the game line does not begin the hand, so the lines after it are offered to
    // transcriptStart before the general tests can take them for something else.
    if (m_transcript && transcriptStart(line))
        return;
    if (starts(line, "You requested a transcript of Tournament"))
    {
        m_tourneyNumber = trimmed(between(line, wxS("# "), wxS(".")));
        return;
    }
    if (has(line, " finished in "))
    {
        processTnySumPlace(line);
        return;
    }
    if (starts(line, kHeader))
    {
        m_hand = between(line, wxS("Game "), wxS(" *****"));
        // Some headers have the number directly after "History", without the word "Game": "*****
        // Betfair Poker Hand History 123 *****" yields "123" here.
        if (m_hand.empty())
            m_hand = between(line, wxS("History "), wxS(" ****"));
        m_tableGameForm = false;
        m_transcript = false;
        // Counters, totals and seats of the previous hand live until this point. The tournament
        // number is left alone because it holds for many hands.
        m_blindPosts = m_seatLines = m_winnerLines = m_preflopActions = m_smallBlindPosts = m_bigBlindPosts = 0;
        m_potTotal = m_rakeTotal = 0;
        m_bigBlindSeat = -1;
        m_seatsDropped = 0;
        m_headLines.assign(1, line);
        for (int i = 0; i < 10; ++i)
        {
            m_seatNames[i].clear();
            m_seatStacks[i] = 0;
        }
        // The header is withheld from onLine for now, because the hand has not begun yet. The
        // method that calls onHandBegin puts the header back in front of its own line.
        line.clear();
        return;
    }
    // This test comes before the one for "Hold'em" and "Omaha", since a table game line can
    // contain those words too and would then be read in the wrong form.
    if (hasNoCase(line, wxS("TexasHTGameTable")) || has(line, " (TOURNAMENT ") || hasNoCase(line, wxS(" (STT  Tournament ")) ||
        hasNoCase(line, wxS(" (STT Tournament ")) || hasNoCase(line, wxS(" Game Table ")))
    {
        tableGameLine(line);
        return;
    }
    if (has(line, "Hold'em") || has(line, "Omaha"))
    {
        standardGameLine(line, false);
        return;
    }
    otherGameInfoLine(line);
}

// A game line came without a hand number. If the header stands inside the previous line, it is cut
// out from where it starts and queued with the game line, so that both are read again in the right
// order.
void BetfairHandHistory::gameLineWithoutHand(wxString& line)
{
    const size_t at = m_previousLine.find(kHeader);
    if (at != wxString::npos)
    {
        pushLine(m_previousLine.Mid(at), false, false);
        pushLine(line, false, false);
        line.clear();
    }
    else
        onError("Unexpected beginning of hand history.");
}

void BetfairHandHistory::tableGameLine(wxString& line)
{
    if (m_hand.empty())
    {
        gameLineWithoutHand(line);
        return;
    }
    m_tableGameForm = true;
    m_amountOpen = "(";
    m_amountClose = ")";
    const bool tournament = has(line, " (TOURNAMENT ") || has(line, " Tourney ") || hasNoCase(line, wxS(" Tournament"));
    m_gameName = hasNoCase(line, wxS("Omaha")) ? "Omaha" : "Holdem";
    m_gameKind = tournament ? "Tournament" : "Cash";
    m_limitText = before(line, wxS(" "));
    const wxString stakeWord = m_limitText;
    if (tournament)
    {
        // The line is put in capitals because the word comes in several spellings. "(TOURNAMENT
        // #55)" leaves "#55", and the number sign is then taken off.
        m_tourneyNumber = trimmed(between(line.Upper(), wxS("TOURNAMENT"), wxS(")")));
        if (starts(m_tourneyNumber, "#"))
        {
            m_tourneyNumber = after(m_tourneyNumber, wxS("#"));
            onHandInfo(m_gameName, m_gameKind, m_tableName, m_limitText, m_tourneyNumber, 0);
        }
        const wxString s = before(stakeWord, wxS("-"));
        const double first = convertCurrencyToDollars(before(s, wxS("/")));
        const double second = convertCurrencyToDollars(after(s, wxS("/")));
        m_stakeSmallBlind = first;
        m_stakeBigBlind = second;
        // Stakes printed as 0/0 say nothing. The game line is put aside and the following lines
        // are gathered by holdDeferred, which works the stakes out from the posted blinds and
        // queues the game line again.
        if (first <= 0.001 && second <= 0.001)
        {
            m_deferStakes = true;
            m_deferredGameLine = line;
            m_deferredLines.clear();
            line.clear();
            return;
        }
        if (has(line, "Stakes"))
        {
            // A "Stakes" line names the bets, not the blinds: the first number is the big blind
            // and half of it the small one. 30/60 gives blinds of 15 and 30. For 15 the small
            // blind is 10, not 7.5.
            m_stakeBigBlind = first;
            m_stakeSmallBlind = wholePart(first) == 15 ? 10.0 : first / 2;
        }
        m_limitText = "$0+$0|" + withoutZeroCents(s);
        const wxString bracket = between(line, wxS("("), wxS(")"));
        if (bracket == wxS("NL"))
            m_limitText = "$" + after(s, wxS("/")) + " NL";
        else if (bracket == wxS("PL"))
            m_limitText = "$" + after(s, wxS("/")) + " PL";
    }
    else
    {
        const wxString a = before(m_limitText, wxS("/"));
        wxString b = after(m_limitText, wxS("/"));
        // Both sides should show cents when the first does: "0.50/1" becomes "$0.50/$1.00". With
        // "(NL)" only the big blind is kept, and without its zero cents the result is "$1 NL".
        if (has(a, ".") && !has(b, "."))
            b += ".00";
        m_limitText = "$" + a + "/$" + b;
        if (m_limitText == wxS("$0/$0"))
        {
            m_deferStakes = true;
            m_deferredGameLine = line;
            m_deferredLines.clear();
            line.clear();
            return;
        }
        const wxString bracket = between(line, wxS("("), wxS(")"));
        if (bracket == wxS("NL"))
            m_limitText = "$" + b + " NL";
        else if (bracket == wxS("PL"))
            m_limitText = "$" + b + " PL";
        if (m_gameName == wxS("Omaha"))
        {
            if (has(line, "Hi/Lo"))
            {
                m_gameName = "Omaha Hi/Lo";
                m_limitText += " Hi/Lo";
            }
            else
            {
                m_gameName = "Omaha Hi";
                m_limitText += " Hi";
            }
        }
    }
    // A stake written without its leading zero gets one: "$.50 NL" becomes "$0.50 NL".
    m_limitText = replaced(withoutZeroCents(m_limitText), wxS("$."), wxS("$0."));
    const size_t dash = line.rfind(" - ");
    // Seven characters are skipped: the three of the dash with its spaces, a three-letter weekday
    // and a space.
    wxString d = dash == wxString::npos ? wxString() : line.Mid(dash + 7);
    const size_t n = d.length();
    // The search starts at index 5 to pass the space after the month, so it finds the one after
    // the day, whether that has one digit or two.
    size_t p = n >= 6 ? d.find(' ', 5) : wxString::npos;
    // The year is moved from the end to behind the day: "Mar 12 12:34:56 GMT 2008" becomes "Mar 12
    // 2008 12:34:56 GMT". The length tests keep the unsigned subtraction from wrapping on a short
    // date.
    if (p != wxString::npos && n >= 8 && p + 1 <= n - 8)
        d = d.Mid(0, p + 1) + d.Right(4) + " " + d.Mid(p + 1, n - 8 - (p + 1)) + d.Mid(n - 8, 3);
    m_handStart = Time::LegacyParseDate(d, true);
    if (!m_handStart.IsValid())
    {
        onError("Invalid date specified in hand history");
        dropHand();
        return;
    }
    if (m_summaryDate.Right(4) != d.Right(4))
        m_summaryDate += d.Right(4);
    onHandBegin(m_hand, m_handStart, 0);
    line = kHeader + m_hand + " *****\n" + line;
    m_state = TableInfo;
}

void BetfairHandHistory::standardGameLine(wxString& line, bool joined)
{
    if (m_hand.empty())
    {
        gameLineWithoutHand(line);
        return;
    }
    m_amountOpen = "[";
    m_amountClose = "]";
    m_transcript = has(line, " Buy-in ");
    const bool tournament = m_transcript;
    m_gameName = has(line, "Omaha") ? "Omaha" : "Holdem";
    m_gameKind = tournament ? "Tournament" : "Cash";
    const wxString w = tournament ? before(line, wxS(" - ")) : between(line, wxS(" "), wxS(" - "));
    wxString dt = after(line, wxS(", "));
    if (tournament)
        dt = after(dt, wxS(", "));
    const wxString y = dt.Right(4);
    const wxString m = y.empty() ? wxString() : between(dt, wxS(","), y);
    if (m.empty() || dt.empty() || y.empty())
    {
        // A date with a part missing means that the line was broken in two. nextLine is asked to
        // join the next line to this one and try again; if the joined line fails as well, the hand
        // is dropped.
        if (!joined)
            m_joinNextLine = true;
        else
        {
            onError("Invalid line encountered: " + line);
            dropHand();
        }
        return;
    }
    // The text between the first comma and the year moves to the end: "March 12, 12:34:56 GMT
    // 2008" becomes "March 12,2008 12:34:56 GMT".
    dt = trimmed(replaced(dt, m, wxS("")) + m);
    m_handStart = Time::LegacyParseDate(dt, true);
    if (!m_handStart.IsValid())
    {
        onError("Invalid date specified in hand history");
        dropHand();
        return;
    }
    if (!tournament)
    {
        if (starts(line, "$ "))
            line = "$" + line.Mid(2);
        line = replaced(line, wxS("/$ "), wxS("/$"));
        // The limit is the first word when the line starts with an amount, and the second when a
        // word such as "NL" comes first.
        m_limitText = starts(line, "$") ? before(line, wxS(" ")) : before(after(line, wxS(" ")), wxS(" "));
        if (!has(m_limitText, "/"))
        {
            double v = convertCurrencyToDollars(m_limitText);
            // A single amount instead of a pair is a hundred times the figure stored: "$25"
            // becomes "$0.25". The amount 5 is a special case and becomes "$0.04".
            v = wholePart(v) == 5 ? 0.04 : v * 0.01;
            m_limitText = withoutZeroCents(wxString::Format("$%.2f", v));
        }
        else
        {
            wxString a = before(m_limitText, wxS("/"));
            wxString b = after(m_limitText, wxS("/"));
            if (has(a, "."))
            {
                // Both sides are brought to two decimals: "$0.5/$1" becomes "$0.50/$1.00", and the
                // zero cents are taken off again further down.
                if (!has(b, "."))
                    b += ".00";
                else if (after(b, wxS(".")).length() != 2)
                    b += "0";
                if (after(a, wxS(".")).length() != 2)
                    a += "0";
            }
            if (starts(line, "NL "))
                m_limitText = b + " NL";
            else if (starts(line, "PL "))
                m_limitText = b + " PL";
            else
                m_limitText = a + "/" + b;
        }
        if (m_limitText == wxS("$0") || m_limitText == wxS("$0/$0"))
        {
            onError("Invalid limit/blind information in hand");
            dropHand();
            return;
        }
        m_limitText = replaced(withoutZeroCents(m_limitText), wxS("$."), wxS("$0."));
    }
    else
    {
        m_tourneyNumber.clear();
        const wxString buy = between(line, wxS(" $"), wxS(" Buy"));
        const wxString fee = between(line, wxS(" + "), wxS(" "));
        wxString s = between(line, wxS("Blinds("), wxS(")"));
        const size_t lastDash = s.rfind('-');
        s = lastDash == wxString::npos ? wxString() : s.Mid(0, lastDash);
        if (s.empty())
            s = between(line, wxS("Stakes("), wxS(")"));
        if (s.empty())
            s = between(line, wxS("Blinds ("), wxS(")"));
        if (s.empty())
            s = between(line, wxS("Stakes ("), wxS(")"));
        if (s.empty())
            s = between(line, wxS("-Antes("), wxS("-"));
        m_stakeSmallBlind = amountOf(before(s, wxS("/")));
        m_stakeBigBlind = amountOf(after(s, wxS("/")));
        s = wxFormatNumber(m_stakeSmallBlind, 0, true) + "/" + wxFormatNumber(m_stakeBigBlind, 0, true);
        if (has(line, "Stakes"))
        {
            m_stakeBigBlind = m_stakeSmallBlind;
            m_stakeSmallBlind = wholePart(m_stakeSmallBlind) == 15 ? 10.0 : m_stakeSmallBlind / 2;
        }
        double total = amountOf(fee) + amountOf(buy);
        double buyin = 0;
        if (total >= 10)
        {
            // From 10 upwards the buy-in is the total with every digit after the first set to
            // zero, and the rest is the fee. A total of 22 splits into 20 and 2, and 55 into 50
            // and 5. The smaller totals 6, 3 and 1 have fixed splits: 5 and 1, 2 and 1, 0.80 and
            // 0.20.
            wxString digits = wxString::Format("%.0f", total);
            for (size_t i = 1; i < digits.length(); ++i)
                digits[i] = '0';
            buyin = convertCurrencyToDollars(digits);
        }
        else if (std::fabs(total - 6) < 0.001)
            buyin = 5;
        else if (std::fabs(total - 3) < 0.001)
            buyin = 2;
        else if (std::fabs(total - 1) < 0.001)
            buyin = 0.8;
        else if (!buy.empty())
            buyin = amountOf(buy);
        else
            total = 0;
        m_limitText = withoutZeroCents(wxString::Format("$%.2f+$%.2f|", buyin, std::max(0.0, total - buyin)) +
                                       replaced(s, wxS(","), wxS("")));
        m_tourneyBuyin = buyin;
    }
    // For a cash line w starts after the first word, so a leading "NL " that has already gone into
    // the limit text is not found here and added twice.
    if (has(w, "NL "))
        m_limitText += " NL";
    else if (has(w, "PL "))
        m_limitText += " PL";
    else if (tournament && !has(line, "Stakes"))
    {
        // A tournament line with neither NL nor PL prints bets twice the size of the blinds, so
        // they are halved: 15/30 gives blinds of 10 and 15, with the same special case for 15.
        m_stakeBigBlind /= 2;
        m_stakeSmallBlind = wholePart(m_stakeSmallBlind) == 15 ? 10.0 : m_stakeSmallBlind / 2;
    }
    m_limitText = replaced(m_limitText, wxS("$."), wxS("$0."));
    if (m_gameName == wxS("Omaha"))
    {
        if (has(w, "Hi-Lo"))
        {
            m_gameName = "Omaha Hi/Lo";
            m_limitText += " Hi/Lo";
        }
        else
        {
            m_gameName = "Omaha Hi";
            m_limitText += " Hi";
        }
    }
    m_joinNextLine = false;
    // A tournament line leaves the state at GameInfo. Its hand begins later, when transcriptStart
    // meets the line with "(Real Money)".
    if (!tournament)
    {
        line = headLinesBefore(line);
        onHandBegin(m_hand, m_handStart, 0);
        m_state = TableInfo;
    }
}

// Works in two steps over separate lines: the first line with a number sign supplies the
// tournament number, and a later one with "(Real Money)" begins the hand. True means that the line
// has been used. The state then goes straight to Players, because this line also does the work of
// the table line.
bool BetfairHandHistory::transcriptStart(wxString& line)
{
    if (m_tourneyNumber.empty())
    {
        if (has(line, " #") || has(line, " NLH#") || has(line, "Freeroll#") || has(line, " *#"))
        {
            m_tourneyNumber = afterLast(line, wxS("#"));
            return true;
        }
        return false;
    }
    if (!has(line, "(Real Money)"))
        return false;
    onHandBegin(m_hand, m_handStart, 0);
    const wxString t = after(between(line, wxS(" "), wxS(" (Real Money)")), wxS(" "));
    const wxString third = m_headLines.size() > 2 ? m_headLines[2] : wxString();
    const wxString table = third + " (" + t + ")";
    line = headLinesBefore(line);
    onHandInfo(m_gameName, m_gameKind, table, m_limitText, m_tourneyNumber, 0);
    m_noSmallBlind = m_noBigBlind = false;
    m_state = Players;
    return true;
}

void BetfairHandHistory::otherGameInfoLine(wxString& line)
{
    if (hasNoCase(line, wxS(" stud ")))
    {
        onWarning("Unrecognized game type: " + line, false);
        dropHand();
        return;
    }
    // Without an open hand unknown lines are passed over, as are a few known kinds. Anything else
    // inside a hand means that its form is not understood, and the hand is dropped.
    if (m_hand.empty() || has(line, "the table") || has(line, ": ") || has(line, " to re-buy in "))
        return;
    onError("Unexpected line encountered in hand history: " + line);
    dropHand();
}

void BetfairHandHistory::holdDeferred(const wxString& line)
{
    m_deferredLines += line + "\n";
    if (hasNoCase(line, wxS("posts small blind")) && !hasNoCase(line, wxS(" dead ")))
        m_postedSmallBlind = amountOf(amountText(line));
    else if (hasNoCase(line, wxS("posts big blind")) && !hasNoCase(line, wxS(" dead ")))
        m_postedBigBlind = amountOf(amountText(line));
    else if (starts(line, "** "))
    {
        // When someone is all-in, one of the blinds may have been posted short, so it is worked
        // out from the other. If the big blind's amount stands before the first "all-in", the big
        // blind is corrected: posts of 10 and 15 become 10/20. Otherwise the small blind is set to
        // half the big one.
        const size_t p = m_deferredLines.Lower().find("all-in");
        if (p != wxString::npos)
        {
            size_t q = m_deferredLines.find(wxString::Format("%.2f", m_postedBigBlind));
            if (q == wxString::npos)
                q = m_deferredLines.find(wxString::Format("%.0f", m_postedBigBlind));
            if (q != wxString::npos)
            {
                if (q < p)
                    m_postedBigBlind = 2 * m_postedSmallBlind;
                else
                    m_postedSmallBlind = m_postedBigBlind / 2;
            }
        }
        wxString stakes = wxString::Format("%.2f/%.2f", m_postedSmallBlind, m_postedBigBlind);
        stakes = withoutZeroCents(stakes);
        m_deferStakes = false;
        pushLine(replaced(m_deferredGameLine, wxS("0/0"), stakes), false, false);
        // The final line break is cut off, because it would read as an empty line and end the hand
        // in the middle.
        pushLine(m_deferredLines.Mid(0, m_deferredLines.length() - 1), false, false);
        m_deferredLines.clear();
    }
}

// ---- Table line -------------------------------------------------------------------------------

void BetfairHandHistory::processTableInfo(wxString& line)
{
    if (has(line, " Game Table "))
    {
        if (m_sitAndGoKind == 0 && !m_tourneyNumber.empty() && has(line, "STT Tournament"))
            m_sitAndGoKind = 1;
        return;
    }
    if (!starts(line, "Table "))
    {
        verifyLine(line);
        return;
    }
    line = redecodedTableLine(line);
    if (!m_tourneyNumber.empty() && m_summaryBuyin >= 0.001)
        emitSummary(false);
    if (!has(line, "(Real Money)"))
    {
        onFileWarning("Play money hands are not supported.");
        dropHand();
        return;
    }
    wxString t = between(line, wxS("Table "), wxS(" (Real"));
    if (m_tableGameForm)
        onSeatButton(wxGetAsInt(between(line, wxS("-- Seat "), wxS(" is")), 10, 0));
    const size_t i = t.find("-max");
    if (i != wxString::npos && i >= 1)
    {
        // "Foo 6-max" has its size cut out one character before the dash: the limit text gains "
        // (6 max)" and the table name becomes "Foo". Nine seats count as the usual size, so that
        // text is removed again.
        const wxString size = t.Mid(i - 1, 5);
        m_limitText += " (" + size + ")";
        m_limitText = replaced(replaced(m_limitText, wxS("-max"), wxS(" max")), wxS("(9 max)"), wxS(""));
        t = trimmedRight(t.Mid(0, i - 1) + t.Mid(i + 4));
    }
    if (starts(t, "Jackpot ") && !starts(t, "Jackpot #"))
        t = replaced(t, wxS("Jackpot "), wxS("Jackpot #"));
    if (starts(t, "Speed ") && !starts(t, "Speed #"))
        t = replaced(t, wxS("Speed "), wxS("Speed #"));
    if (starts(t, "Double or Nothing") || starts(t, "Table Double or Nothing"))
        m_sitAndGoKind = 2;
    m_limitText = replaced(m_limitText, wxS(" (No DP)"), wxS(""));
    onHandInfo(m_gameName, m_gameKind, t, m_limitText, m_tourneyNumber, 0);
    m_state = Players;
    m_noSmallBlind = m_noBigBlind = false;
}

// ---- Seats and forced bets --------------------------------------------------------------------

void BetfairHandHistory::processPlayers(wxString& line)
{
    // This test must come before the one for seat lines, as both kinds start with "Seat ".
    if (starts(line, "Seat ") && line.EndsWith(wxS(" is the button")))
    {
        m_buttonSeat = wxGetAsInt(between(line, wxS("Seat "), wxS(" is")), 10, 0);
        onSeatButton(m_buttonSeat);
        return;
    }
    if (starts(line, "Seat "))
    {
        if (m_seatLines > 9)
        {
            onError("Too many players in hand.");
            dropHand();
            return;
        }
        const int seat = wxGetAsInt(between(line, wxS("Seat "), wxS(":")), 10, 0);
        // The seat number is used as an index into the ten-place tables below, so anything outside
        // 1 to 10 has to stop here.
        if (seat < 1 || seat > 10)
        {
            onError("Invalid seat number: " + line);
            dropHand();
            return;
        }
        // A name may itself contain brackets, so the stack is taken from the last one: "Seat 3: Al
        // (x) ($50)" gives the name "Al (x)" and the stack "$50".
        wxString stackText = afterLast(line, wxS("("));
        stackText = trimmed(before(stackText, wxS(")")));
        const size_t colon = line.find(':');
        const size_t open = line.rfind(" (");
        wxString name;
        if (colon != wxString::npos && open != wxString::npos && open > colon + 2)
            name = line.Mid(colon + 2, open - colon - 2);
        const double stack = amountOf(stackText);
        onPlayerInfo(seat, name, stack, 0.0, false, wxString(), 0.0);
        m_seatNames[seat - 1] = name;
        m_seatStacks[seat - 1] = stack;
        ++m_seatLines;
        return;
    }
    if (line.EndsWith(wxS(" has left the table.")))
    {
        const int seat = seatOf(before(line, wxS(" has left")));
        // An empty name frees the seat, so that the searches for the blinds and for a player's
        // seat pass over it.
        if (seat > 0)
            m_seatNames[seat - 1].clear();
        return;
    }
    if (starts(line, "There is no "))
    {
        const wxString which = between(line, wxS("is no "), wxS(" in this"));
        if (which == wxS("Small Blind"))
            m_noSmallBlind = true;
        else if (which == wxS("Big Blind"))
            m_noBigBlind = true;
        return;
    }
    if (has(line, " posts "))
    {
        const wxString kind = before(after(line, wxS("posts ")), wxS(" ")).Lower();
        const double amount = amountOf(amountText(line));
        const wxString name = before(line, wxS(" posts"));
        const int seat = seatOf(name);
        if (seat < 0)
        {
            // A player without a seat line posts a blind. His post is queued again and gathered
            // with the lines after it, until holdUnknownSeat can tell from the order of play where
            // he sits.
            m_unknownSeatMode = true;
            m_unknownPlayer = name;
            m_lastActor.clear();
            pushLine(line, true, false);
            line.clear();
            return;
        }
        if (kind == wxS("ante"))
        {
            onAntePost(name, amount);
            // Antes come off the stack because a blind posted by startActions is limited to what
            // is left. They do not count as blind posts, so a hand that prints only antes still
            // gets its blinds there.
            m_seatStacks[seat - 1] -= amount;
            return;
        }
        ++m_blindPosts;
        if (kind == wxS("big") && m_bigBlindPosts > 0)
        {
            onBlindPostDead(name, amount);
            ++m_bigBlindPosts;
        }
        else if (kind == wxS("small") && m_smallBlindPosts > 0)
            onBlindPostDead(name, amount);
        else if (kind == wxS("small"))
        {
            m_postedSmallBlind = amount;
            onBlindPostSmall(name, amount, 0.0);
            ++m_smallBlindPosts;
        }
        else if (kind == wxS("big"))
        {
            m_postedBigBlind = amount;
            onBlindPostBig(name, amount, 0.0);
            ++m_bigBlindPosts;
            m_bigBlindSeat = seat;
        }
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (has(line, " Blinds(") || starts(line, " Blinds-Antes(") || starts(line, "Blinds(") ||
        starts(line, "Blinds-Antes("))
    {
        wxString b = between(line, wxS("("), wxS(")"));
        if (has(b, " -"))
            b = before(b, wxS(" -"));
        else
            b = before(b, wxS("-("));
        const double small = amountOf(before(b, wxS("/")));
        const double big = amountOf(after(b, wxS("/")));
        // An amount of zero or one that cannot be read leaves the stake from the game line in
        // place.
        if (small > 0.001)
            m_stakeSmallBlind = small;
        if (big > 0.001)
            m_stakeBigBlind = big;
        return;
    }
    if (starts(line, " Stakes(") || starts(line, " Stakes-Antes(") || starts(line, "Stakes(") ||
        starts(line, "Stakes-Antes("))
    {
        const wxString b = before(between(line, wxS("("), wxS(")")), wxS(" -"));
        const double x = amountOf(before(b, wxS("/")));
        if (x / 2 > 0.001)
            m_stakeSmallBlind = x / 2;
        if (x > 0.001)
            m_stakeBigBlind = x;
        return;
    }
    // This stands before the action test, so that a line with a colon that happens to contain a
    // word such as "folds" does not start the play.
    if (has(line, ": "))
    {
        verifyLine(line);
        return;
    }
    if (starts(line, "** ") || has(line, " folds") || has(line, " calls ") || has(line, " raises ") ||
        has(line, " checks ") || has(line, " Dealt to "))
    {
        startActions(line);
        return;
    }
    verifyLine(line);
}

// Opens the preflop round. If blinds were posted nothing else is needed. If not, the first pass
// gathers the rest of the hand to learn who takes part; on the second pass, with m_seatsDropped no
// longer zero, the blinds are placed from the button and the stakes.
void BetfairHandHistory::startActions(wxString& line)
{
    if (m_blindPosts != 0)
    {
        m_state = Preflop;
        onActionBegin(0x1800);
        m_streetBets = 0;
        return;
    }
    if (m_seatsDropped == 0)
    {
        m_prescan = true;
        m_heldLines = line + "\n";
        line.clear();
        return;
    }
    m_seatsDropped = 0;
    // Two players sit in seats 1 and 2 of a tournament while the button is given for an empty
    // seat. Button 7 is then moved to seat 2 and button 4 to seat 1, so that the search below
    // starts at a real player.
    if (m_seatLines == 2 && m_buttonSeat >= 1 && m_buttonSeat <= 10 && m_seatNames[m_buttonSeat - 1].empty() &&
        !m_tourneyNumber.empty() && !m_seatNames[0].empty() && !m_seatNames[1].empty())
    {
        if (m_buttonSeat == 7)
        {
            m_buttonSeat = 2;
            onSeatButton(m_buttonSeat);
        }
        else if (m_buttonSeat == 4)
        {
            m_buttonSeat = 1;
            onSeatButton(m_buttonSeat);
        }
    }
    // s0 is an index, one less than a seat number, so the button's seat number is already the
    // index of the seat after it: button 3 starts at index 3, which is seat 4. With two players
    // the button posts the small blind himself, hence the - 1. Button 10 wraps to index 0.
    int s0 = m_seatLines == 2 ? m_buttonSeat - 1 : m_buttonSeat;
    s0 = s0 < 0 ? 0 : s0 % 10;
    int small = -1;
    if (!m_noSmallBlind)
    {
        for (int k = 0; k <= 10 && small < 0; ++k)
            if (!m_seatNames[(s0 + k) % 10].empty())
                small = (s0 + k) % 10;
        if (small < 0)
        {
            onError("Unable to locate small blind for hand #" + m_hand);
            m_state = GameInfo;
            return;
        }
        // A player with less than the blind posts what he has: a stack of 30 against a small blind
        // of 50 posts 30.
        onBlindPostSmall(m_seatNames[small], std::min(m_seatStacks[small], m_stakeSmallBlind), 0.0);
    }
    if (!m_noBigBlind)
    {
        // The search for the big blind starts one seat after the small blind, or at the small
        // blind's own starting point when the hand has none.
        const int t0 = m_noSmallBlind ? s0 : (small + 1) % 10;
        int big = -1;
        for (int k = 0; k <= 10 && big < 0; ++k)
            if (!m_seatNames[(t0 + k) % 10].empty())
                big = (t0 + k) % 10;
        if (big < 0)
        {
            onError("Unable to locate big blind for hand #" + m_hand);
            m_state = GameInfo;
            return;
        }
        m_bigBlindSeat = big + 1;
        onBlindPostBig(m_seatNames[big], std::min(m_seatStacks[big], m_stakeBigBlind), 0.0);
    }
    m_state = Preflop;
    onActionBegin(0x1800);
    m_streetBets = 0;
}

void BetfairHandHistory::holdPrescan(const wxString& line)
{
    if (starts(line, "***** "))
    {
        // The next hand's header ends the gathering: the gathered hand is read again in
        // full, ended by an empty line, before the header starts the next one.
        resolvePrescan(line);
        return;
    }
    m_heldLines += line + "\n";
}

void BetfairHandHistory::resolvePrescan(const wxString& header)
{
    m_prescan = false;
    int dropped = 0;
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && !has(m_heldLines, m_seatNames[i]))
        {
            m_seatNames[i].clear();
            ++dropped;
        }
    // Zero means that the prescan has not run yet, so a scan that dropped nobody is stored as -1.
    // With 0 startActions would gather the same hand again without end.
    m_seatsDropped = dropped == 0 ? -1 : dropped;
    const wxString held = m_heldLines;
    m_heldLines.clear();
    if (dropped == m_seatLines)
    {
        onError("Encountered unexpected end of hand history");
        m_state = GameInfo;
        if (!header.empty())
            pushLine(header, true, false);
        return;
    }
    // The header is queued first and the gathered hand after it, yet the hand is read first.
    // Swapping the two calls would start the next hand before this one is finished.
    if (!header.empty())
        pushLine(header, true, false);
    pushLine(held, !header.empty(), false);
}

// Finds a seat for a player who has none. It remembers the last seated player who acted; when the
// unknown player makes his first move other than a post, he must sit after that one. If nobody has
// acted before him, the big blind counts as the last actor.
void BetfairHandHistory::holdUnknownSeat(const wxString& line)
{
    m_heldLines += line + "\n";
    // The space after the name keeps "Al" from matching a line that begins with "Alan".
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + " "))
        {
            m_lastActor = m_seatNames[i];
            return;
        }
    if (!starts(line, m_unknownPlayer) || has(line, " posts "))
        return;
    if (m_lastActor.empty() && m_bigBlindSeat >= 1 && m_bigBlindSeat <= 10)
        m_lastActor = m_seatNames[m_bigBlindSeat - 1];
    // Without a big blind the search starts at seat 1.
    const int from = m_lastActor.empty() ? 0 : seatOf(m_lastActor);
    if (from < 0)
        return;
    int found = -1;
    for (int k = 0; k < 12 && found < 0; ++k)
    {
        // A seat number used as an index points at the following seat, so after an actor in seat 4
        // the search begins with seat 5. The first free place is taken, and the count wraps past
        // seat 10.
        const int index = (from + k) % 10;
        if (m_seatNames[index].empty())
            found = index;
    }
    m_unknownSeatMode = false;
    const wxString held = m_heldLines;
    m_heldLines.clear();
    m_lastActor.clear();
    if (found < 0)
    {
        onError("Unable to determine seat for player: " + m_unknownPlayer);
        dropHand();
        return;
    }
    m_seatNames[found] = m_unknownPlayer;
    m_seatStacks[found] = 0;
    onPlayerInfo(found + 1, m_unknownPlayer, 0.0, 0.0, false, wxString(), 0.0);
    // With the player now seated, his post and all later lines are read again. The last line break
    // is cut off so that it does not end the hand.
    pushLine(held.Mid(0, held.length() - 1), false, false);
}

// ---- Streets ------------------------------------------------------------------------------------

bool BetfairHandHistory::parseAction(const wxString& line, wxString& name, e_action& kind, double& amount,
                                     bool& allIn)
{
    if (starts(line, "Returning uncalled bet "))
    {
        onUncalledBet(after(line, wxS(" to ")), amountOf(between(line, wxS("["), wxS("]"))), true);
        return false;
    }
    name.clear();
    for (const wxString& seated : m_seatNames)
        if (!seated.empty() && starts(line, seated))
        {
            name = seated;
            break;
        }
    if (name.empty())
        return false;
    const wxString rest = line.Mid(name.length() + 1);
    if (rest.empty())
        return false;
    wxString verb;
    if (has(rest, " "))
        verb = before(rest, wxS(" "));
    else
        verb = rest.EndsWith(wxS(".")) ? rest.Mid(0, rest.length() - 1) : rest;
    // An all-in is announced on a line of its own before the action, so it is found by comparing
    // the whole previous line. This relies on nextLine storing each line after it has been
    // handled.
    allIn = m_previousLine == name + " goes all-in";
    auto betAmount = [&]() {
        double value = amountOf(insideLast(rest, m_amountOpen, m_amountClose));
        // Hands with square brackets sometimes give an amount in round ones, so those are tried
        // when the first attempt finds nothing.
        if (value < 0.001 && m_amountOpen == wxS("["))
            value = amountOf(insideLast(rest, "(", ")"));
        return value;
    };
    if (verb == wxS("folds"))
    {
        kind = e_fold;
        amount = 0;
    }
    else if (verb == wxS("checks"))
    {
        kind = e_check;
        amount = 0;
    }
    else if (verb == wxS("calls") || verb == wxS("Disconnect"))
    {
        kind = e_call;
        amount = betAmount();
        // With no bet counted on the street, a call can at most match the big blind. A larger one
        // is reported as a raise: with a big blind of 2, a first call of 5 counts as a raise.
        if (m_streetBets == 0 && amount > m_postedBigBlind + 0.001)
            kind = e_raise;
        ++m_streetBets;
    }
    else if (verb == wxS("bets") && m_streetBets == 0)
    {
        kind = e_bet;
        amount = betAmount();
        ++m_streetBets;
    }
    else if (verb == wxS("raises") || verb == wxS("bets"))
    {
        kind = e_raise;
        // Without brackets the amount between "raises" and "to" is taken: "raises $10 to $30"
        // gives 10.
        if (!has(rest, m_amountClose))
        {
            const size_t at = rest.rfind("raises ");
            const size_t to = rest.rfind(" to ");
            amount = at != wxString::npos && to != wxString::npos && to > at + 7
                         ? amountOf(rest.Mid(at + 7, to - at - 7))
                         : 0.0;
        }
        else
            amount = betAmount();
        ++m_streetBets;
    }
    else
        return false;
    return true;
}

void BetfairHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Dealt to "))
    {
        const wxString name = before(line.Mid(9), wxS(" ["));
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 0)
        {
            onError("Unable to locate player cards");
            dropHand();
            return;
        }
        onDownCards(name, cards, true);
        // The tournament summary gave the hero's place without his name. The name is known only
        // now, from the line that deals his cards, so the place is reported here.
        if (m_heroPlacePending)
        {
            onTnySumPlace(name, m_heroPlace, 0.0, false, 0, false);
            m_heroPlacePending = false;
        }
        return;
    }
    if (starts(line, "** "))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    // parseAction counts bets as it reads. The old count is kept because this line may be queued
    // and read a second time, when it would be counted again.
    const int streetBets = m_streetBets;
    if (!parseAction(line, name, kind, amount, allIn))
        return;
    ++m_preflopActions;
    // The big blind acts last before the flop, so finding him first means that the client printed
    // the round backwards. The count of actions is already above zero when the lines come back, so
    // this test cannot succeed twice in one hand.
    if (m_preflopActions == 1 && m_bigBlindSeat >= 1 && m_bigBlindSeat <= 10 &&
        name == m_seatNames[m_bigBlindSeat - 1])
    {
        m_streetBets = streetBets;
        m_reversedPreflop = true;
        pushLine(line, true, false);
        line.clear();
        return;
    }
    onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
}

void BetfairHandHistory::holdReversed(const wxString& line)
{
    if (!starts(line, "**") && !has(line, " does not show ") && !has(line, " shows "))
    {
        // Each line goes in front of those already held, which turns the order round: C, B, A
        // becomes A, B, C. The line that ends the round is added at the end, where it belongs.
        m_heldLines = line + "\n" + m_heldLines;
        return;
    }
    m_heldLines += line;
    m_reversedPreflop = false;
    pushLine(m_heldLines, false, false);
    m_heldLines.clear();
}

void BetfairHandHistory::processStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    static const char* const sections[] = {"** Dealing Flop", "** Dealing Turn", "** Dealing River"};
    static const char* const names[] = {"flop", "turn", "river"};
    // Flop, Turn and River must be consecutive values in this order, because their distance from
    // Flop is the index into both tables.
    const int index = street - Flop;
    if (starts(line, sections[index]))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != (street == Flop ? 3 : 1))
        {
            onError(wxString::Format("Invalid %s line encountered: ", names[index]) + line);
            dropHand();
            return;
        }
        if (street == Flop)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == Turn)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        // The count starts again with each street, so that the first bet on it is reported as a
        // bet and later ones as raises.
        m_streetBets = 0;
        return;
    }
    if (starts(line, "** ") && (street != River || m_tableGameForm))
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
    if (street == Flop)
        onFlopAction(name, kind, amount, allIn, ALL_FLAGS);
    else if (street == Turn)
        onTurnAction(name, kind, amount, allIn, ALL_FLAGS);
    else
        onRiverAction(name, kind, amount, allIn, ALL_FLAGS);
}

// ---- Summary --------------------------------------------------------------------------------------

void BetfairHandHistory::processSummary(wxString& line, bool fromCheck)
{
    if (m_tableGameForm)
    {
        processTableGameSummary(line);
        return;
    }
    auto showdown = [&](const wxString& marker, bool mucked) {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 0)
        {
            onError("Unable to locate player cards");
            dropHand();
            return;
        }
        onShowdown(before(line, marker), cards, mucked);
    };
    if (has(line, " wins "))
    {
        const wxString name = before(line, wxS(" wins "));
        wxString amountWord;
        if (has(line, " wins Lo "))
            amountWord = between(line, wxS(" wins Lo ("), wxS(")"));
        else
        {
            // The amount is the first word after "wins". When a space separates the sign from the
            // number, as in "wins $ 12 USD", that word is only "$", and the word after it is taken
            // instead.
            amountWord = before(after(line, wxS(" wins ")), wxS(" "));
            if (amountWord.empty())
                amountWord = after(line, wxS(" wins "));
            if (amountWord == wxS("$"))
                amountWord = before(after(line, wxS(" wins $ ")), wxS(" "));
        }
        ++m_winnerLines;
        onWinner(name, amountOf(amountWord), false, false, -1);
        return;
    }
    if (has(line, " shows ") && has(line, " ["))
        showdown(" shows ", false);
    else if (has(line, " mucks ") && has(line, " ["))
        showdown(" mucks ", false);
    else if (has(line, " doesn't show ["))
        showdown(" doesn't show ", true);
    else if (has(line, " finished in "))
        finishingPlace(line);
    else if (has(line, " does not show "))
        return;
    else if (!fromCheck)
        verifyLine(line);
}

void BetfairHandHistory::finishingPlace(const wxString& line)
{
    wxString name = between(line, wxS("Player "), wxS(" finished"));
    if (name.empty())
        name = before(line, wxS(" finished"));
    wxString placeText = between(line, wxS(" in "), wxS(" place"));
    if (placeText.empty())
        placeText = between(line, wxS(" in "), wxS("."));
    wxString won = after(line, wxS(" received "));
    if (won.empty())
        won = after(line, wxS(" and won "));
    if (won.EndsWith(wxS(".")))
        won.RemoveLast();
    double winnings = amountOf(won);
    const int place = tnyGetPlace(placeText);
    if (m_sitAndGoKind == 2)
    {
        // In a Double or Nothing game all paid places are equal: each is reported as place 1, and
        // a prize that is not printed counts as twice the buy-in. The number of paid places comes
        // from the table name, as 5 does from "(pays 5)".
        const int paid = wxGetAsInt(between(m_tableName, wxS("pays"), wxS(")")), 10, 0);
        if (place > paid)
        {
            onTnySumPlace(name, place, winnings, false, 0, false);
            if (place == 6)
                processTnyDONWinners(name);
        }
        else
        {
            if (winnings < 0.001)
                winnings = 2 * m_tourneyBuyin;
            onTnySumPlace(name, 1, winnings, false, 0, false);
        }
    }
    else
        onTnySumPlace(name, place, winnings, false, 0, false);
    // The player's seat is freed before the search below, so that after second place the one name
    // still seated is the winner.
    const int seat = seatOf(name);
    if (seat > 0)
        m_seatNames[seat - 1].clear();
    if (place == 2)
        for (const wxString& seated : m_seatNames)
            if (!seated.empty())
            {
                // The winner's prize is not printed and is worked out from the second prize. If
                // that was three buy-ins, the first is five: with a buy-in of 10, a second prize
                // of 30 means a first of 50. For any other second prize it is given as 0.
                const double prize = std::fabs(winnings - 3 * m_tourneyBuyin) < 0.001 ? 5 * m_tourneyBuyin : 0.0;
                onTnySumPlace(seated, 1, prize, false, 0, false);
                break;
            }
}

// Each seated player has a balance line here, and m_seatLines counts them down. Once it reaches
// zero endCheck queues the empty line that ends the hand and sets -1, so that it does so only
// once. Each branch calls it last, after its own line has been reported.
void BetfairHandHistory::processTableGameSummary(wxString& line)
{
    auto endCheck = [&]() {
        if (m_seatLines == 0)
        {
            queueEmptyLine();
            m_seatLines = -1;
        }
    };
    if (has(line, " balance "))
    {
        const wxString name = before(line, wxS(" bal"));
        if (seatOf(name) > 0)
            --m_seatLines;
        if (m_sitAndGoKind == 2 && occupiedSeats() == 6 && between(line, wxS("balance "), wxS(",")) == wxS("0"))
        {
            processTnySumPlace(name + " finished in 6 place.");
            processTnyDONWinners(name);
        }
    }
    if (has(line, "collected "))
    {
        const wxString name = before(line, wxS(" bal"));
        ++m_winnerLines;
        onWinner(name, amountOf(between(line, wxS("collected "), wxS(","))), true, false, -1);
        const size_t open = line.rfind('[');
        if (open != wxString::npos)
        {
            // The last bracket does not hold the cards. Cutting the line there makes extractCards,
            // which looks for the last bracket, take the one before it.
            const Array<wxString> cards = extractCards(line.Mid(0, open));
            if (cards.getCount() > 0)
                onShowdown(name, cards, false);
        }
        endCheck();
        return;
    }
    if (has(line, " [ ") && !starts(line, "Board:"))
    {
        const wxString name = before(line, wxS(" bal"));
        const size_t open = line.rfind('[');
        const Array<wxString> cards = extractCards(line.Mid(0, open));
        if (cards.getCount() == 0)
        {
            onError("Unable to locate player cards");
            dropHand();
            return;
        }
        onShowdown(name, cards, true);
        endCheck();
        return;
    }
    if (starts(line, "Main Pot"))
    {
        wxString pot = between(line, wxS(": $"), wxS(" |"));
        if (pot.empty())
            pot = between(line, wxS(": $"), wxS(" "));
        wxString rake = after(line, wxS("Rake: "));
        const size_t bar = rake.find(" |");
        if (bar != wxString::npos && bar != 0)
            rake = rake.Mid(0, bar);
        m_potTotal = amountOf(pot);
        m_rakeTotal = amountOf(rake);
        if (has(line, "Side Pot"))
            for (int i = 1;; ++i)
            {
                const wxString side = between(line, wxString::Format(wxS("| Side Pot %d: $"), i), wxS(" |"));
                if (side.empty())
                    break;
                m_potTotal += amountOf(side);
            }
        if (has(line, " Contribution: "))
        {
            wxString contribution = between(line, wxS(" Contribution: "), wxS(" |"));
            if (contribution.empty())
                contribution = after(line, wxS("Contribution: "));
            m_rakeTotal += convertCurrencyToDollars(contribution);
        }
        // The printed pots do not include the rake, so it is added once all its parts are known: a
        // main pot of 20, a side pot of 10 and a rake of 1 make a total of 31.
        m_potTotal += m_rakeTotal;
        endCheck();
        return;
    }
    if (starts(line, "**") || starts(line, "#Game No ") || starts(line, "Game #<"))
    {
        // The conclusion line is the one that opened the summary: queued again it would
        // open the summary of an ended hand, over and over.
        if (starts(line, "*** HAPPY") || starts(line, "** Hand Conclusion"))
            return;
        queueEmptyLine();
        pushLine(line, false, false);
        line.clear();
        if (m_winnerLines == 0)
            m_winnerLines = -1;
        return;
    }
    verifyLine(line);
    endCheck();
}

// ---- Tournament summaries -------------------------------------------------------------------------

void BetfairHandHistory::processTnySumInfo(wxString& line)
{
    // The line with the hero's result may contain a colon too, so it is kept out of the key and
    // value reading and reaches the test for " position " below.
    if (has(line, ":") && !has(line, "You finished"))
    {
        const wxString key = trimmed(before(line, wxS(":")));
        const wxString value = trimmed(after(line, wxS(":")));
        if (key == wxS("Played on"))
            m_summaryDate = value;
        else if (key == wxS("Buy-In"))
            m_summaryBuyin = m_tourneyBuyin = amountOf(value);
        return;
    }
    if (has(line, " place - "))
    {
        m_state = TourneySummaryPlaces;
        processTnySumPlace(line);
        return;
    }
    if (has(line, " position "))
    {
        m_heroPlacePending = true;
        wxString t = after(line, wxS(" position "));
        if (has(t, ":"))
            t = after(line, wxS(":"));
        m_heroPlace = wxGetAsInt(t, 10, 0);
    }
}

void BetfairHandHistory::processTnySumPlace(const wxString& line)
{
    wxString name;
    wxString placeText;
    wxString prize;
    if (has(line, kHeader))
    {
        // A hand header ends the list of places. The empty line queued first makes endHand settle
        // the places, and the header is then read in the GameInfo state.
        queueEmptyLine();
        pushLine(line, false, false);
        return;
    }
    if (has(line, " place - "))
    {
        placeText = before(line, wxS(" place"));
        // Cuts the two letters of the ordinal: "1st" becomes "1" and "12th" becomes "12".
        if (placeText.length() >= 2)
            placeText = placeText.Mid(0, placeText.length() - 2);
        const wxString afterName = after(line, wxS(" - "));
        name = has(afterName, " - ") ? before(afterName, wxS(" - ")) : wxString();
        prize = afterLast(line, wxS("-"));
    }
    else if (has(line, " finished in "))
    {
        placeText = between(line, wxS(" in "), wxS(" place"));
        name = before(line, wxS(" "));
        prize = after(line, wxS(" and won "));
        if (!prize.empty() && prize.EndsWith(wxS(".")))
            prize.RemoveLast();
    }
    else
        return;
    const int place = wxGetAsInt(replaced(placeText, wxS(","), wxS("")), 10, 0);
    // The three lists grow together, so one index stands for the same player in each of them;
    // emitSummary relies on this.
    m_placeNames.push_back(name);
    m_placeNumbers.push_back(place);
    m_placeWinnings.push_back(amountOf(prize));
    // The hero's place is in the list with his name, so it no longer has to be reported when his
    // cards are dealt.
    if (m_heroPlacePending && m_heroPlace == place)
        m_heroPlacePending = false;
}

// Everyone still seated has won, and each gets a line in the form that processTnySumPlace reads,
// with twice the buy-in as prize: 10 gives "won 20.00". The player who just went out must be
// excluded by name, because finishingPlace frees his seat only after this call.
void BetfairHandHistory::processTnyDONWinners(const wxString& excluded)
{
    for (const wxString& seated : m_seatNames)
    {
        if (seated.empty() || seated == excluded)
            continue;
        processTnySumPlace(wxString::Format("%s finished in 1 place and won %.2f.", seated, 2 * m_tourneyBuyin));
    }
}
