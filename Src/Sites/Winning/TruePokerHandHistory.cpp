/*
 * Reads hands that begin with a week day, and tournament summaries, one line at a time. nextLine
 * chooses the handler by m_sectionState: 1 date, 2 table line, 3 game line, 4 seats and posts, 5
 * to 8 the betting rounds, 9 the end of the hand, 10 to 12 a tournament summary. The handlers
 * report to the HandHistory base through its on... calls and move the state on. A refused line
 * sets state 1, which skips what follows up to the next date line. Seat lines fill m_seatNames,
 * and later lines find their player there, so seats must be read first.
 */
#include "Sites/Winning/TruePokerHandHistory.h"

#include <algorithm>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Winning/WinningText.h"

using namespace SiteText;
using namespace WinningText;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;
// Seat numbers run from 1 to this value; seat n is kept at index n - 1 of m_seatNames.
constexpr size_t SEATS = 10;

double dollars(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The text before the first marker; empty when it is missing.
wxString beforeOrEmpty(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(0, at);
}

// Every pair of blanks made one, in one pass from the left ("   " becomes "  ").
wxString singleBlanks(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i)
    {
        out += text[i];
        if (text[i] == ' ' && i + 1 < text.length() && text[i + 1] == ' ')
            ++i;
    }
    return out;
}

// A hand date: the written wall clock, taken as UTC. The client writes the week day, the
// month's English abbreviation, the day, the time and the year ("Sat Jan 05 12:00:00 2008");
// that form is put in year-month-day order first, whatever the user's language.
wxDateTime parseHandDate(const wxString& text)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const wxStringArray parts = wxTokenize(text, " ", false);
    if (parts.getCount() == 5 && parts[0].length() == 3 && has(parts[3], ":"))
    {
        for (int month = 0; month < 12; ++month)
        {
            if (parts[1] != months[month])
                continue;
            const int day = wxGetAsInt(parts[2], 10, 0);
            const int year = wxGetAsInt(parts[4], 10, 0);
            // Callers test the result with IsValid, so an impossible day or year is returned as an
            // invalid date instead of being guessed.
            if (day < 1 || day > 31 || year < 1970)
                return wxDateTime();
            // The sample date above is handed on as "2008-01-05 12:00:00 UTC"; the month index
            // counts from 0, hence the + 1.
            return Time::LegacyParseDate(wxString::Format("%04d-%02d-%02d ", year, month + 1, day) + parts[3] + " UTC",
                                         true);
        }
    }
    // Text of another shape, or with an unknown month name, is left to the general date parser.
    return Time::LegacyParseDate(text + " UTC", true);
}
}

TruePokerHandHistory::TruePokerHandHistory()
    : HandHistory(2400, "Yatahay Network", "Winning Poker Network")
    , m_seatNames(SEATS)
    , m_euroSymbol(CurrencyManager::sm_eur)
{
}

TruePokerHandHistory::~TruePokerHandHistory() = default;

// The test is not free of effects: dateLine notes in m_inSummary whether the text is a summary.
// That note is needed later, since the single lines of a summary hold the ID or the name but not
// both.
bool TruePokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return dateLine(text);
}

// m_inSummary is left alone on purpose of the flow: after a recognised summary, the next line
// passes through processDate and dateLine, which lead from state 1 back to state 10.
void TruePokerHandHistory::reset()
{
    HandHistory::reset();
    m_sectionState = 1;
}

// True for the start of a hand or for summary text. A week day ends summary mode; otherwise both
// tournament markers, or a summary already under way, set state 10. Because a set m_inSummary is
// enough, any further line counts as part of the summary.
bool TruePokerHandHistory::dateLine(const wxString& line)
{
    for (const char* day : {"Sun ", "Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat "})
    {
        if (starts(line, day))
        {
            m_inSummary = false;
            return true;
        }
    }
    if (!m_inSummary && !(has(line, "Tournament ID:") && has(line, "Tournament Name:")))
        return false;
    m_inSummary = true;
    m_sectionState = 10;
    return true;
}

bool TruePokerHandHistory::nextLine(wxString line)
{
    // Date and table line are gathered here and put in front of the game line later, once it is
    // known that a hand begins. processDate overwrites the text, so lines read while waiting for a
    // date drop out.
    if (m_sectionState == 1 || m_sectionState == 2)
        m_headerText += line + "\n";
    // What a blank line means depends on the section: it is harmless while waiting, among the seat
    // lines and in the first parts of a summary, it closes a hand in state 9 and a summary in
    // state 12, and elsewhere the hand was cut off.
    if (line.empty())
    {
        switch (m_sectionState)
        {
        case 1:
        case 4:
        case 10:
        case 11:
            break;
        case 9:
            onHandEnd(0, 0, false, 0);
            m_sectionState = 1;
            break;
        case 12:
            // The flag keeps a second blank line from ending the same summary twice.
            if (m_inSummary)
            {
                onTnySumEnd();
                m_inSummary = false;
            }
            break;
        default:
            m_sectionState = 1;
            onError("Encountered unexpected end of hand history.");
            break;
        }
        return true;
    }
    // Rebuy lines can turn up between the lines of any section, so they are taken out before the
    // state is looked at and do not change it.
    if (!processRebuys(line))
    {
        switch (m_sectionState)
        {
        case 1:
            processDate(line);
            break;
        case 2:
            processTableInfo(line);
            break;
        case 3:
            processGameInfo(line);
            break;
        case 4:
            processPlayers(line);
            break;
        case 5:
            processPreflop(line);
            break;
        case 6:
            processFlop(line);
            break;
        case 7:
            processTurn(line);
            break;
        case 8:
            processRiver(line);
            break;
        case 9:
            processSummary(line);
            break;
        case 10:
            processTnySumInfo(line);
            break;
        case 11:
            processTnySumBuyin(line);
            break;
        case 12:
            processTnySumPlace(line);
            break;
        default:
            break;
        }
    }
    // Comes after the handler because processGameInfo may have rewritten the line: the game line
    // then carries the gathered header in front of it.
    onLine(line);
    return true;
}

bool TruePokerHandHistory::seated(const wxString& player) const
{
    return std::find(m_seatNames.begin(), m_seatNames.end(), player) != m_seatNames.end();
}

// Returns true when the line was a rebuy and has been dealt with, whether it was reported or held
// back.
bool TruePokerHandHistory::processRebuys(const wxString& line)
{
    if (!has(line, " re-buys "))
        return false;
    const wxString player = before(line, " re-buys ");
    const wxString lastWord = afterLast(line, " ");
    const bool points = lastWord == "FPPs";
    // The price follows " for " ("re-buys for $10 and receives 1500 chips"); a line without
    // it ends with the price.
    wxString priceWord = has(line, " for ") ? before(after(line, " for "), " ") : lastWord;
    // Takes off one leading currency sign, so "$10" reads as 10; a price that starts with a digit
    // stays whole.
    if (!points && !priceWord.empty() && !wxIsdigit(priceWord[0]))
        priceWord = priceWord.Mid(1);
    const double amount = wxGetAsDouble(priceWord, 0);
    bool withheld = false;
    if (std::find(m_rebuyPlayers.begin(), m_rebuyPlayers.end(), player) == m_rebuyPlayers.end())
    {
        m_rebuyPlayers.push_back(player);
        // During the betting rounds, the first rebuy of a player without a seat in this hand is
        // kept in m_withheldRebuyLines instead of being reported. Later rebuys of that player in
        // the same hand are reported, as the name is then in m_rebuyPlayers.
        withheld = m_sectionState >= 5 && m_sectionState <= 8 && !seated(player);
    }
    // A rebuy paid in points is one rebuy: points are no multiple of the buy-in.
    int count = 1;
    // The limit keeps a free tournament out of the division; its rebuys count as one.
    if (!points && m_tournamentBuyIn >= 0.01)
    {
        // Worked in whole cents: $20 at a buy-in of $10 is 2000 / 1000, two rebuys.
        const long long cents = static_cast<long long>(amount * 100);
        const long long buyIn = static_cast<long long>(m_tournamentBuyIn * 100);
        count = buyIn > 0 ? static_cast<int>(cents / buyIn) : 1;
    }
    const double chips = wxGetAsDouble(between(line, " receives ", " chips"), 0);
    if (withheld)
        m_withheldRebuyLines.push_back(line);
    else
        onTnySumRebuys(player, count, points ? 0 : amount, chips, false);
    return true;
}

void TruePokerHandHistory::processDate(const wxString& line)
{
    if (!dateLine(line))
        return;
    // dateLine has found a summary, and this line already belongs to it, so it is handled at once.
    if (m_sectionState == 10)
    {
        processTnySumInfo(line);
        return;
    }
    // Taking out "@" leaves two blanks side by side, which would upset the split into date parts;
    // they are joined after it.
    const wxString cleaned = singleBlanks(replaced(line, "@", ""));
    m_startTime = parseHandDate(cleaned);
    m_sectionState = 2;
    m_headerText = cleaned + "\n";
    // Cleared per hand so that processGameInfo can tell whether a "Tournament#" line came with
    // this hand or a number has to be made.
    m_tournamentNumber.clear();
    // Stays true until a "Dealer deals" line is read; processPreflop uses it to spot hands without
    // hole cards.
    m_awaitingHoleCards = true;
}

void TruePokerHandHistory::processTableInfo(const wxString& line)
{
    if (has(line, "Play Money"))
    {
        onFileWarning("Play money hands not supported");
        m_sectionState = 1;
        return;
    }
    // Kept whole: the game line decides from it between cash and tournament and takes buy-in, fee
    // and table size out of it.
    m_tableLine = line;
    m_sectionState = 3;
}

// Sets m_gameType and gives the ending for the limit text, which is empty for Holdem. An unknown
// game gives up the hand by setting state 1, so the caller just returns.
bool TruePokerHandHistory::getGameType(const wxString& field, wxString& suffix)
{
    const wxString lower = field.Lower();
    if (has(lower, "holdem"))
    {
        m_gameType = "Holdem";
        suffix.clear();
        return true;
    }
    if (has(lower, "omaha"))
    {
        const bool hiLo = has(lower, "h-l");
        m_gameType = hiLo ? "Omaha Hi/Lo" : "Omaha Hi";
        suffix = hiLo ? " Hi/Lo" : " Hi";
        return true;
    }
    onWarning("Unrecognized game type: " + field, false);
    m_sectionState = 1;
    return false;
}

// Makes a number from the date that follows the table name in the file name. A date reading 5
// January 2008, 12:00, and a table line ending in "77" give "20080105-1200-77". Hands in the same
// file thus share one number.
bool TruePokerHandHistory::madeTournamentNumber()
{
    wxString text = between(getFileName(), m_tableLine, ".txt");
    // The file name has ";" where the time needs ":"; parseHandDate looks for the colon.
    text = replaced(replaced(text, ";", ":"), "@", "");
    const wxDateTime when = parseHandDate(text);
    if (!when.IsValid())
        return false;
    m_tournamentNumber = wxString::Format("%4d%02d%02d-%02d%02d-%s", when.GetYear(), int(when.GetMonth()) + 1,
                                          int(when.GetDay()), int(when.GetHour()), int(when.GetMinute()),
                                          afterLast(m_tableLine, " "));
    // Added in the form processGameInfo recognises, so the hand text passed on carries the made
    // number too.
    m_headerText += wxString::Format("Tournament#%s\n", m_tournamentNumber);
    return true;
}

// Begins the hand. Everything that can refuse it is checked before onHandBegin, so a refused hand
// is never opened. The line is taken by reference because the gathered header is put in front of
// it at the end.
void TruePokerHandHistory::processGameInfo(wxString& line)
{
    if (starts(line, "Tournament#"))
    {
        m_tournamentNumber = after(line, "Tournament#");
        return;
    }
    if (starts(line, "** Game"))
    {
        m_sectionState = 4;
        return;
    }
    if (!starts(line, "Holdem ") && !starts(line, "Omaha "))
        return;
    // The fields are game, stakes, table kind and hand number, as in "Holdem NL - $0.05/$0.10 -
    // Real - Game #123".
    const wxStringArray fields = vnTokenizeByString(line, " - ");
    if (fields.getCount() < 4)
    {
        // Stakes, table kind and hand number are all needed to read the hand.
        m_sectionState = 1;
        onError("Invalid game line encountered: " + line);
        return;
    }
    const wxString handNumber = after(fields[3], " #");
    wxString suffix;
    if (!getGameType(fields[0], suffix))
        return;

    const wxString lowerTable = m_tableLine.Lower();
    // One marker is enough, either "Play" in the table kind or any of these words in the table
    // line.
    const bool tournament = has(fields[2], "Play") || has(m_tableLine, "Sitn&Go") || has(m_tableLine, "Sit and Go") ||
                            has(m_tableLine, " + $") || has(m_tableLine, "MTT ") || starts(m_tableLine, "$") ||
                            has(lowerTable, "freeroll") || has(lowerTable, " guarantee") || has(lowerTable, " guar ") ||
                            has(lowerTable, " buy-in ") || has(lowerTable, " buyin ");
    wxString buyIn;
    wxString fee;
    if (tournament)
    {
        if (m_tournamentNumber.empty() && !madeTournamentNumber())
        {
            // Without a number the hands of different tournaments would be stored as one.
            m_sectionState = 1;
            onError("Invalid date specified in hand history: no tournament date after the table name in the file "
                    "name " +
                    getFileName());
            return;
        }
        // The first word of the table line is taken as the buy-in: "$10 + $1 Sitn&Go" gives "$10",
        // and the fee below becomes "$1".
        buyIn = replaced(beforeOrEmpty(m_tableLine, " "), "~", "");
        // Here the first word is the prize, as in "$500 Guaranteed", and not a price to pay.
        if (has(m_tableLine, buyIn + " Guaranteed") || has(lowerTable, buyIn.Lower() + " seats") ||
            has(lowerTable, buyIn.Lower() + " seat") || has(m_tableLine, "FreeRoll"))
            buyIn = "$0";
        fee = between(m_tableLine, buyIn + " + ", " ");
        // Kept after this hand line is done, as processRebuys divides by it.
        m_tournamentBuyIn = dollars(buyIn);
    }
    else
        m_tournamentNumber.clear();

    // The limit text.
    const wxString stakes = fields[1];
    wxString limit = stakes;
    // Bare stakes get their signs: "5/10" becomes "$5/$10".
    if (!tournament && !has(stakes, "$"))
        limit = "$" + before(stakes, "/") + "/$" + after(stakes, "/");
    // No-limit and pot-limit games are named by the big blind: "$0.05/$0.10" with "Holdem NL"
    // becomes "$0.10 NL". Right(3) brings the blank along.
    if (ends(fields[0], " NL") || ends(fields[0], " PL"))
        limit = after(limit, "/") + fields[0].Right(3);
    // Replaces the text built so far: buy-in "$10", fee "$1" and stakes "15/30" give
    // "$10+$1|15/30".
    if (tournament)
        limit = buyIn + "+" + fee + "|" + stakes;
    limit += suffix;
    limit = replaced(limit, ".00", "");
    // Amounts written without a leading zero are filled up, "$.50" to "$0.50".
    limit = replaced(limit, "$.", "$0.");
    // With an empty symbol the search text would be a bare ".", and every decimal point would gain
    // a zero.
    if (!m_euroSymbol.empty())
        limit = replaced(limit, m_euroSymbol + ".", m_euroSymbol + "0.");
    int tableSize = 0;
    const size_t maxAt = m_tableLine.find(" max ");
    // Takes the one character before " max " with the word: "6 max" is added as " (6 max)". The
    // lower bound on maxAt keeps the unsigned subtraction from wrapping.
    if (maxAt != wxString::npos && maxAt >= 1)
        limit += wxString::Format(" (%s)", m_tableLine.Mid(maxAt - 1, 5));
    else if (has(m_tableLine, " HU "))
    {
        limit += " (2 max)";
        tableSize = 2;
    }
    m_limitText = limit;
    m_tableKind = tournament ? "Tournament" : "Cash";

    if (!m_startTime.IsValid())
    {
        m_sectionState = 1;
        onError("Invalid date specified in hand history");
        return;
    }
    // Keeps start times rising when the clock repeats or runs back. If the last hand began at
    // 12:00:00 and lasted 45 seconds, another hand marked 12:00:00 is moved to 12:00:45.
    if (m_previousStartTime.IsValid() && !m_startTime.IsLaterThan(m_previousStartTime))
        m_startTime = m_previousStartTime + wxTimeSpan::Milliseconds(m_lastHandDuration);
    // Stored before the daylight saving step, so that the next comparison is between two unshifted
    // times.
    m_previousStartTime = m_startTime;
    adjustForDST(m_startTime);

    onHandBegin(handNumber, m_startTime, 2);
    // Names of the last hand must go, or their seats would still match lines of this one.
    std::fill(m_seatNames.begin(), m_seatNames.end(), wxString());
    m_blindsPosted = 0;
    m_rebuyPlayers.clear();
    onHandInfo(m_gameType, m_tableKind, m_tableLine, m_limitText, m_tournamentNumber, tableSize);
    m_sectionState = 4;
    // Changes the caller's line, so that onLine receives the date, the table line and the game
    // line as one text.
    line = m_headerText + line;
}

// Takes an hour off times strictly inside the US daylight saving period of their year, which puts
// summer and winter hands on the same standard time: 15:00 in July becomes 14:00.
void TruePokerHandHistory::adjustForDST(wxDateTime& time)
{
    if (!time.IsValid())
        return;
    const int year = time.GetYear();
    const wxDateTime begin = wxDateTime::GetBeginDST(year, wxDateTime::USA);
    const wxDateTime end = wxDateTime::GetEndDST(year, wxDateTime::USA);
    if (begin.IsValid() && end.IsValid() && time.IsLaterThan(begin) && time.IsEarlierThan(end))
        time -= wxTimeSpan::Hour();
}

void TruePokerHandHistory::processPlayers(const wxString& line)
{
    if (has(line, " posts "))
    {
        const wxString player = before(line, " posts ");
        // The amount follows the word "blind"; a post that names no blind has it straight after
        // "posts".
        wxString amountText = after(line, " blind ");
        if (amountText.empty())
            amountText = after(line, "posts ");
        const double amount = dollars(amountText);
        const wxString word = between(line, " the ", " blind ");
        // Counts the posts of the hand, which onwards from the third are dead money whatever blind
        // the line names. The first two go by their word.
        const int earlier = m_blindsPosted++;
        if (earlier >= 2)
            onBlindPostDead(player, amount);
        else if (word == "small")
            onBlindPostSmall(player, amount, 0);
        else if (word == "big")
            onBlindPostBig(player, amount, 0);
        else
            onBlindPostDead(player, amount);
        return;
    }
    if (has(line, " dealer button"))
    {
        const wxString name = before(line, " has ");
        // The button line names a player, not a seat, so it can be resolved only after that
        // player's seat line.
        for (size_t seat = 0; seat < m_seatNames.size(); ++seat)
        {
            if (!m_seatNames[seat].empty() && m_seatNames[seat] == name)
            {
                onSeatButton(static_cast<int>(seat) + 1);
                return;
            }
        }
        m_sectionState = 1;
        onError("Invalid button value: " + line);
        return;
    }
    if (has(line, "is in seat"))
    {
        // An unreadable number becomes 0 and fails the range check, which also protects the index
        // seat - 1 below.
        const int seat = wxGetAsInt(between(line, "seat #", " "), 10, 0);
        const wxString name = beforeOrEmpty(line, " (");
        if (seat < 1 || seat > static_cast<int>(SEATS) || name.empty())
        {
            // A player who cannot be placed would be credited to another seat.
            m_sectionState = 1;
            onError("Invalid seat line encountered: " + line);
            return;
        }
        const double stack = dollars(between(line, "[", "]"));
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        return;
    }
    // Ends the seat section; other lines that match nothing above are passed over.
    if (line == "Dealing Pockets")
    {
        m_sectionState = 5;
        onActionBegin(2);
    }
}

// Reads the last bracket group, so a bracket earlier in the line, as in a player name, does no
// harm. "Dealer deals Al [Ah, Kd]" gives "Ah" and "Kd". Without an opening bracket the result is
// empty; without a closing one the rest of the line is used. The pieces are not checked to be
// cards.
Array<wxString> TruePokerHandHistory::extractCards(const wxString& line)
{
    const wxString text = replaced(line, ",", "");
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    Array<wxString> cards;
    for (const wxString& piece : wxTokenize(inside, " ", false))
        cards.add(piece);
    return cards;
}

// Lines with "shows", "wins" or "mucks" alone are not actions; they fall through to
// checkNextSection, which starts the summary with them.
bool TruePokerHandHistory::isActionLine(const wxString& line)
{
    for (const char* word : {" bets ", " folds", " calls", " checks", " raises ", " folds ", " collected "})
        if (has(line, word))
            return true;
    return false;
}

wxString TruePokerHandHistory::findPlayerAtStart(const wxString& line) const
{
    // The longest seated name that begins the line: "Al Bundy folds" is Al Bundy's line
    // even when Al sits at a lower seat.
    wxString found;
    // The blank or "'s " after the name keeps "Al" from matching a line of "Alan".
    for (const wxString& name : m_seatNames)
        if (!name.empty() && name.length() > found.length() && (starts(line, name + " ") || starts(line, name + "'s ")))
            found = name;
    return found;
}

// Cuts off the player's name and goes by the first word after it. For an unknown verb the results
// stay as the caller set them, which is why callers start with e_none and 0.
void TruePokerHandHistory::parseAction(const wxString& line, wxString& player, e_action& kind, double& amount,
                                       bool& allIn)
{
    const wxString found = findPlayerAtStart(line);
    wxString working = line.Mid(std::min(line.length(), found.length() + 1));
    wxString verb = before(working, " ");
    allIn = has(line, " goes all in");
    if (allIn)
    {
        // In "Al goes all in, raises to $50" the real verb stands after the comma. An all-in
        // "bets" is passed on as a raise.
        working = after(line, "all in, ");
        verb = beforeOrEmpty(working, " ");
        if (verb == "bets")
            verb = "raises";
    }
    if (verb == "folds" || verb == "checks")
    {
        kind = verb == "folds" ? e_fold : e_check;
        amount = 0;
        player = found;
    }
    else if (verb == "calls" || verb == "bets" || verb == "raises")
    {
        kind = verb == "calls" ? e_call : verb == "bets" ? e_bet : e_raise;
        // The amount is the last word, so "raises to $50" gives 50 whatever stands between.
        const size_t blank = working.rfind(' ');
        amount = dollars(blank == wxString::npos ? working : working.Mid(blank));
        player = found;
    }
    else if (verb == "shows")
    {
        kind = e_none;
        const Array<wxString> cards = extractCards(working);
        // Shown cards are reported right here, and the player is left empty so that the caller's
        // action names no one.
        if (cards.getCount() > 0)
            onShowdown(found, cards, false);
        else
        {
            player = found;
            amount = 0;
        }
    }
}

void TruePokerHandHistory::processPreflop(const wxString& line)
{
    if (starts(line, "Dealer deals"))
    {
        onDownCards(between(line, " deals ", " ["), extractCards(line), true);
        m_awaitingHoleCards = false;
        return;
    }
    if (isActionLine(line))
    {
        // Betting began without hole cards having been dealt to anyone in the text, so the hand is
        // marked as not to be imported.
        if (m_awaitingHoleCards)
            shouldImport(false);
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onPreflopAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

void TruePokerHandHistory::processFlop(const wxString& line)
{
    processStreet(line, 6);
}

void TruePokerHandHistory::processTurn(const wxString& line)
{
    processStreet(line, 7);
}

void TruePokerHandHistory::processRiver(const wxString& line)
{
    processStreet(line, 8);
}

// Shared body of the three rounds after the preflop, with street equal to the section state.
// Returned bets are tried first; what is neither a deal nor an action may open the next section.
void TruePokerHandHistory::processStreet(const wxString& line, int street)
{
    if (processUncalled(line))
        return;
    const char* dealing = street == 6 ? "Dealing Flop" : street == 7 ? "Dealing Turn" : "Dealing River";
    if (starts(line, dealing))
    {
        const Array<wxString> cards = extractCards(line);
        // A turn or river line may repeat the board, but its last bracket group, which is what
        // extractCards reads, must hold just the new card.
        const size_t wanted = street == 6 ? 3 : 1;
        if (static_cast<size_t>(cards.getCount()) != wanted)
        {
            // The hand's later lines must not be read as the next hand's header: every
            // refused board ends the hand.
            m_sectionState = 1;
            const char* what = street == 6 ? "flop" : street == 7 ? "turn" : "river";
            onError(wxString::Format("Invalid %s line encountered: ", what) + line);
            return;
        }
        if (street == 6)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == 7)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        if (street == 6)
            onFlopAction(player, kind, amount, allIn, ALL_FLAGS);
        else if (street == 7)
            onTurnAction(player, kind, amount, allIn, ALL_FLAGS);
        else
            onRiverAction(player, kind, amount, allIn, ALL_FLAGS);
        return;
    }
    checkNextSection(line);
}

bool TruePokerHandHistory::processUncalled(const wxString& line)
{
    if (!has(line, " was returned "))
        return false;
    onUncalledBet(findPlayerAtStart(line), dollars(between(line, "returned ", " chips")), true);
    return true;
}

// Moves from one betting round to the next, or to the summary. The line that opens a section also
// holds data, so the new state is set and the line is then given to its handler at once.
void TruePokerHandHistory::checkNextSection(const wxString& line)
{
    // Chat is dropped first, since a typed " wins " or " shows " would otherwise end the betting.
    if (has(line, "said, \""))
        return;
    if (starts(line, "Dealing"))
    {
        if (starts(line, "Dealing Pockets"))
            m_sectionState = 5;
        else if (starts(line, "Dealing Flop"))
        {
            m_sectionState = 6;
            processFlop(line);
        }
        else if (starts(line, "Dealing Turn"))
        {
            m_sectionState = 7;
            processTurn(line);
        }
        else if (starts(line, "Dealing River"))
        {
            m_sectionState = 8;
            processRiver(line);
        }
        return;
    }
    // The first result line closes the action and is read as a summary line too, because it may
    // already name a winner.
    if (m_sectionState != 9 && (has(line, " wins ") || has(line, " shows ") || has(line, " mucks ")))
    {
        m_sectionState = 9;
        onActionEnd();
        processSummary(line);
    }
}

// Collects winners, shown cards and the hand's length. It does not end the hand: the blank line
// after it does, in nextLine.
void TruePokerHandHistory::processSummary(const wxString& line)
{
    if (starts(line, "Game Lasted"))
    {
        const int minutes = wxGetAsInt(between(line, "Lasted: ", ":"), 10, 0);
        const int seconds = wxGetAsInt(line.Right(2), 10, 0);
        // "Game Lasted: 1:25" becomes (1 * 60 + 25) * 1000 = 85000 ms. processGameInfo uses it to
        // place a following hand whose clock did not move on.
        m_lastHandDuration = (static_cast<long long>(minutes) * 60 + seconds) * 1000;
    }
    if (starts(line, "Community Cards") || starts(line, "** The game ends"))
        return;
    if (has(line, " wins "))
    {
        if (has(line, "Play money"))
        {
            onFileWarning("Play money hands not supported");
            m_sectionState = 1;
            return;
        }
        // In split pots the amount stands after "High" or "Low" rather than after "wins": "Al wins
        // High $12 with" gives $12. Each half is reported as a win of its own.
        const char* marker = has(line, " wins High ") ? " High " : has(line, " wins Low ") ? " Low " : " wins ";
        onWinner(findPlayerAtStart(line), dollars(between(line, marker, " ")), false, false, -1);
    }
    if (has(line, " pocket cards were "))
        onShowdown(findPlayerAtStart(line), extractCards(line), false);
}

void TruePokerHandHistory::processTnySumInfo(const wxString& line)
{
    if (starts(line, "Tournament ID:"))
    {
        m_tournamentNumber = after(line, "Tournament ID: ");
        // Keeps the part before "@": "123@456" gives "123".
        if (has(m_tournamentNumber, "@"))
            m_tournamentNumber = before(m_tournamentNumber, "@");
        onTnySumBegin(m_tournamentNumber, false, false, false, true, false);
    }
    else if (starts(line, "Tournament Name:"))
    {
        if (has(line, "Jackpot"))
            onTnySumTableTypeInfo(1, 3, "N",
                                  wxString::Format("%c%c", TourneyDetect::TFLAG_LOTTERY[0], TourneyDetect::TFLAG_SNG[0]));
    }
    else if (starts(line, "Total Prize Pool"))
        onTnySumPrizePool(dollars(after(line, "Total Prize Pool: ")));
    else if (starts(line, "Total Players:"))
    {
    }
    else if (starts(line, "Tournament Completed"))
    {
        // One time is all the summary gives here, so it is passed for both arguments.
        const wxDateTime when = Time::LegacyParseDate(after(line, "Completed: "), false);
        onTnySumWhen(when, when);
    }
    else if (starts(line, "Tournament Cost:"))
    {
        // The cost line both opens the next section and holds its data, so it is handed on right
        // away.
        m_sectionState = 11;
        processTnySumBuyin(line);
    }
}

// Stays in state 11 until the results heading, after which the lines are read as places.
void TruePokerHandHistory::processTnySumBuyin(const wxString& line)
{
    if (starts(line, "Tournament Cost:"))
    {
        // "Tournament Cost: $10 / $1" becomes "$10/$1" and is split into "$10" and "$1". Without a
        // slash both parts are passed on empty.
        const wxString cost = replaced(after(line, "Cost:"), " ", "");
        const bool split = has(cost, "/");
        onTnySumBuyin(split ? before(cost, "/") : wxString(), split ? after(cost, "/") : wxString(), false);
    }
    else if (starts(line, "Tournament Results:"))
        m_sectionState = 12;
}

// "Place 1: Al - Award: $50" gives place 1, player "Al" and 50. Without an award the whole text
// after ": " is the name and the award text stays empty. The blank line after the list ends the
// summary in nextLine.
void TruePokerHandHistory::processTnySumPlace(const wxString& line)
{
    if (!starts(line, "Place"))
        return;
    wxString award;
    wxString player;
    if (has(line, "Award"))
    {
        award = after(line, "Award:");
        player = between(line, ": ", " - Award");
    }
    else
        player = after(line, ": ");
    const int place = wxGetAsInt(between(line, "Place ", ":"), 10, 0);
    onTnySumPlace(player, place, dollars(award), false, 0, false);
}
