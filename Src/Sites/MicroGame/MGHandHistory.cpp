/*
 * Turns hand-history text, fed one line at a time, into the hand events of the base class.
 * nextLine routes a line by m_section: 1 game header, 2 table line, 3 seats and posts, 4 preflop,
 * 5 to 7 flop, turn and river, 8 summary. The handlers move m_section on themselves, and one that
 * refuses a hand sets it back to 1. Seat names must be stored before action lines can be matched
 * to them, and the pot, rake and winnings gathered in the summary are handed over when an empty
 * line closes the hand.
 */
#include "Sites/MicroGame/MGHandHistory.h"

#include <wx/arrstr.h>
#include <wx/intl.h>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
// Every action event of this site keeps the hand's flags.
constexpr unsigned long long kAllFlags = ~0ULL;
// Bits 1 and 33 of the hand flags.
constexpr unsigned long long kHandFlags = (1ULL << 1) | (1ULL << 33);

wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

// The text behind the first occurrence of the marker. A missing marker gives an empty string,
// which callers use as the sign to try another wording.
wxString after(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}

// The text ahead of the first marker, and empty, not the whole text, when the marker is missing.
// Callers that want the whole text in that case test for the marker first.
wxString before(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Left(at);
}

wxString stripped(wxString text)
{
    return text.Trim(true).Trim(false);
}

// "." and "," change places.
wxString swapSeparators(wxString text)
{
    // The "?" holds the place of the old dots, which would otherwise be mixed up with the dots
    // made from commas: "1.500,25" becomes "1?500,25", then "1?500.25", then "1,500.25". A "?"
    // already in the text would come out as a comma.
    text.Replace(wxS("."), wxS("?"));
    text.Replace(wxS(","), wxS("."));
    text.Replace(wxS("?"), wxS(","));
    return text;
}

// A money amount written with a decimal comma and "." between thousands.
double parseMGAmount(const wxString& text)
{
    return convertCurrencyToDollars(swapSeparators(text));
}

// The leading decimal digits of the text as an integer; 0 without any.
long long leadingNumber(const wxString& text)
{
    long long value = 0;
    for (const wxUniChar c : text)
    {
        // Stops at the first character that is no digit, so "3rd" gives 3, while a sign or blank
        // in front gives 0.
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}
}

// The two misread marks are the UTF-8 bytes of the euro sign (E2 82 AC) and of the no-break space
// (C2 A0), each byte taken for a character of its own. processTableInfo turns them back into the
// real characters.
MGHandHistory::MGHandHistory()
    : HandHistory(SITE_ID, wxS("MicroGame"), wxS("People's Poker")), m_rightQuote(wxUniChar(0x2019)),
      m_euroSign(CurrencyManager::sm_eur), m_noBreakSpace(wxUniChar(0x00A0)),
      m_misreadEuroMark(wxString(wxUniChar(0x00E2)) + wxUniChar(0x0082) + wxUniChar(0x00AC)),
      m_misreadNoBreakSpace(wxString(wxUniChar(0x00C2)) + wxUniChar(0x00A0))
{
}

MGHandHistory::~MGHandHistory() = default;

// Leaves the seat names, blind count and summary totals alone: the next table line clears those in
// processGameInfo before they are used again.
void MGHandHistory::reset()
{
    HandHistory::reset();
    m_pendingLines = Array<wxString>();
    m_section = 1;
    m_handOpen = false;
}

// Decides by content alone: the text must begin with a game line and its second non-empty line
// must be the "AAMS - " line. Carriage returns are removed first, so a line holding only "\r"
// counts as empty.
bool MGHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (!text.StartsWith(wxS("Game #")))
        return false;
    wxArrayString lines;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        wxString piece = line;
        piece.Replace(wxS("\r"), wxS(""));
        if (!piece.empty())
            lines.Add(piece);
        if (lines.GetCount() >= 2)
            break;
    }
    return lines.GetCount() >= 2 && lines[1].StartsWith(wxS("AAMS - "));
}

// ---- Dispatch -------------------------------------------------------------------------------

bool MGHandHistory::nextLine(wxString line)
{
    if (line.empty())
    {
        // An empty line ends the hand only after a "*** SUMMARY" line was seen. Empty lines
        // elsewhere, for instance between the showdown and the summary, are passed over and not
        // handed to onLine.
        if (m_section == 8 && m_summaryStarted)
        {
            // When a returned bet was found among the collected amounts, the pot is the sum of the
            // booked winnings, since the printed total is then not used.
            onHandEnd(m_potReturned ? m_wonTotal : m_totalPot, m_rake, true, 0.0);
            m_section = 1;
            m_handOpen = false;
        }
        return true;
    }
    if (line.StartsWith(wxS("Hand:")) && line.EndsWith(wxS("was canceled")))
    {
        // A canceled hand is only a warning. The reset also drops the lines still waiting in
        // m_pendingLines, and this line itself is not kept.
        onWarning(wxS("Hand Canceled"), false);
        reset();
        return true;
    }
    // The next hand begins while this one is unfinished (its summary never came): the hand
    // is refused by name instead of swallowing every later line of the file.
    if (m_section >= 3 && m_section <= 8 && line.StartsWith(wxS("Game #")))
    {
        onError(wxS("Encountered unexpected end of hand history."));
        // The reset puts m_section back to 1, so the switch below reads this same line as the game
        // line of the new hand.
        reset();
    }
    switch (m_section)
    {
    case 1: processGameInfo(line); break;
    case 2: processTableInfo(line); break;
    case 3: processPlayers(line); break;
    case 4: processPreflop(line); break;
    case 5:
    case 6:
    case 7: processStreet(line, m_section); break;
    case 8: processSummary(line); break;
    default: break;
    }
    // Tested after the handler ran, because the table line moves the section on from 1. By then
    // onHandBegin has been called, so the waiting game and "AAMS" lines reach onLine inside their
    // hand and in their old order.
    if (m_section == 1)
        m_pendingLines.add(line);
    else
    {
        for (const wxString& pending : m_pendingLines)
            onLine(pending);
        m_pendingLines = Array<wxString>();
        // processPlayers takes the line by reference and may have reworded a post, so onLine and
        // m_previousLine get the reworded text.
        onLine(line);
    }
    m_previousLine = line;
    return true;
}

// ---- Header ---------------------------------------------------------------------------------

wxString MGHandHistory::fixHandNum(wxString text)
{
    // A number that begins with a digit is returned as it stands, even if letters follow.
    if (text.empty() || text[0] < 'A' || text[0] > 'F')
        return text;
    // Each letter becomes two decimal digits wherever it stands; this is a text replacement, not a
    // base-16 conversion. "AB7" becomes "10117", and the result is "1000000010117".
    const wchar_t* digits[] = {wxS("10"), wxS("11"), wxS("12"), wxS("13"), wxS("14"), wxS("15")};
    for (int i = 0; i < 6; ++i)
        text.Replace(wxString(wxUniChar('A' + i)), digits[i]);
    return wxString::Format(wxS("%lld"), leadingNumber(text) + 1000000000000LL);
}

wxString MGHandHistory::fixDate(wxString text)
{
    // Two dots mark the form with the time first and a day.month.year date behind it. Text without
    // exactly two dots skips the reordering.
    if (text.Freq('.') == 2)
    {
        wxArrayString pieces;
        wxString piece;
        for (const wxUniChar c : text)
        {
            if (c == '.' || c == ':' || c == ' ')
            {
                if (!piece.empty())
                    pieces.Add(piece);
                piece.clear();
            }
            else
                piece += c;
        }
        if (!piece.empty())
            pieces.Add(piece);
        // The pieces are hour, minute, second, day, month and year, in that order. With any other
        // number of pieces the text goes on unchanged, and the date parser in processGameInfo
        // decides whether it is valid.
        if (pieces.GetCount() == 6)
            text = pieces[5] + wxS("-") + pieces[4] + wxS("-") + pieces[3] + wxS(" ") + pieces[0] + wxS(":") + pieces[1] + wxS(":") + pieces[2];
    }
    text.Replace(wxS("T"), wxS(" "));
    if (text.empty())
    {
        onError(wxS("Invalid Date"));
        reset();
    }
    return text;
}

void MGHandHistory::processGameInfo(const wxString& line)
{
    if (line.StartsWith(wxS("Game #")))
    {
        const wxString lower = line.Lower();
        // Other games are refused before any hand is opened, so m_section stays 1 and the parser
        // goes on looking for a header.
        if (!lower.Contains(wxS("hold'em")) && !lower.Contains(wxS("omaha")))
        {
            onWarning(wxS("Unrecognized game: ") + line, false);
            return;
        }
        m_handNumber = fixHandNum(between(line, wxS("#"), wxS(":")));
        wxString game = between(line, wxS(": "), wxS(" - ")).Lower();
        // The date follows the last " - " of the line, while the game text ends at the first one
        // after the colon, so further parts between them do no harm.
        const size_t dash = line.rfind(wxS(" - "));
        const wxString dateText = dash == wxString::npos ? wxString() : line.Mid(dash + 3);
        m_gameClass = wxS("Cash");
        m_tourneyNumber.clear();
        wxString suffix;
        if (game.StartsWith(wxS("hold'em ")))
        {
            m_gameName = wxS("Holdem");
            game = game.Mid(8);
        }
        else if (game.StartsWith(wxS("omaha ")))
        {
            game = stripped(game.Mid(6));
            // "hi/lo " has to be cut off here, because the limit words are looked for at the very
            // start of what remains of the game text.
            if (game.StartsWith(wxS("hi/lo ")))
            {
                m_gameName = wxS("Omaha Hi/Lo");
                suffix = wxS(" Hi/Lo");
                game = game.Mid(6);
            }
            else
            {
                m_gameName = wxS("Omaha Hi");
                suffix = wxS(" Hi");
            }
        }
        else
        {
            onWarning(wxS("Unrecognized game type: ") + game, false);
            return;
        }
        game = stripped(game);
        wxString abbreviation;
        if (game.StartsWith(wxS("no limit ")))
            abbreviation = wxS("NL");
        else if (game.StartsWith(wxS("pot limit ")))
            abbreviation = wxS("PL");
        const wxString stakes = swapSeparators(between(game, wxS("("), wxS(")")));
        // No limit and pot limit games are named by the big blind alone, other games by both
        // stakes. "no limit (0,05/0,10)" gives "0.10 NL", and the same stakes without a limit word
        // give "0.05/0.10".
        m_limitText = abbreviation.empty() ? stakes : after(stakes, wxS("/")) + wxS(" ") + abbreviation;
        if (m_gameName != wxS("Holdem"))
            m_limitText += suffix;
        const wxString date = fixDate(dateText);
        if (date.empty())
            return;
        m_handStart = Time::LegacyParseDate(date, true);
        if (!m_handStart.IsValid())
        {
            onError(wxS("Invalid date specified in hand history"));
            m_section = 1;
        }
        return;
    }
    // The number is kept for the table line that follows. Its being non-empty is what marks the
    // hand as a tournament from here on, and the next game line clears it.
    if (line.StartsWith(wxS("Tournament ID")))
    {
        m_tourneyNumber = after(line, wxS("ID "));
        return;
    }
    if (!line.StartsWith(wxS("Table")))
        return;

    const wxString remark = after(line, wxS(" - "));
    m_gameClass = m_tourneyNumber.empty() ? wxS("Cash") : wxS("Tournament");
    if (!m_tourneyNumber.empty())
    {
        // In a tournament the limit may be named on the table line instead of the game line, so
        // the abbreviation is added behind the stakes here.
        if (remark.Contains(wxS("No Limit")))
            m_limitText += wxS(" NL");
        else if (remark.Contains(wxS("Pot Limit")))
            m_limitText += wxS(" PL");
        if (line.Contains(wxS("Buyin")))
        {
            m_buyinText = between(line, wxS("Buyin "), wxS(" Seat"));
            m_buyinText.Replace(wxS(","), wxS("."));
            m_buyinText = stripped(m_buyinText);
        }
        // For these tables the amount before the "+" is taken as the full price and split anew
        // into buy-in and fee.
        if (line.Contains(wxS("VeloX 3")) || line.Contains(wxS("VeloX da 3")))
        {
            wxString total = before(m_buyinText, wxS("+"));
            total.Replace(m_euroSign, wxS(""));
            double m = 0;
            // Text that is not a plain number counts as 0, which gives a fee of 0 as well.
            if (!total.ToCDouble(&m))
                m = 0;
            double fee = 0;
            // The fee depends on the price: 9 percent up to 5, a fixed 0.80 at 10, 7 percent from
            // 20 to 50, and 0 for other prices. A price of 20 gives a fee of 1.40 and the text
            // "€18.60+€1.40", with no blanks around the "+".
            if (m <= 5)
                fee = 0.09 * m;
            else if (std::abs(m - 10) < 1e-9)
                fee = 0.8;
            else if (m >= 20 && m <= 50)
                fee = 0.07 * m;
            m_buyinText = m_euroSign + wxString::Format(wxS("%.2f"), m - fee) + wxS("+") + m_euroSign + wxString::Format(wxS("%.2f"), fee);
        }
    }
    // The hand has to be opened before processTableInfo below reports its table, button and
    // buy-in.
    onHandBegin(m_handNumber, m_handStart, kHandFlags);
    m_blindCount = 0;
    m_maxAnte = 0;
    m_summaryStarted = false;
    m_totalPot = m_rake = m_wonTotal = 0;
    m_potReturned = false;
    m_collectedLines = Array<wxString>();
    // Empty entries are skipped when lines are matched to players, so a name left from the last
    // hand would make a line of an absent player look like one of this hand.
    for (wxString& name : m_seatNames)
        name.clear();
    m_handOpen = true;
    m_section = 2;
    // The same line also carries the table data, so it is passed on at once. Section 2 therefore
    // lasts only within this call, and the next line finds section 3.
    processTableInfo(line);
}

void MGHandHistory::processTableInfo(const wxString& line)
{
    if (line.StartsWith(wxS("AAMS")) || !line.StartsWith(wxS("Table")))
        return;
    m_tableName = between(line, wxS("'"), wxS("'"));
    m_tableName.Replace(wxS("Hold?em"), wxS("Hold") + m_rightQuote + wxS("em"));
    m_tableName.Replace(m_misreadEuroMark, m_euroSign);
    // The two-character form must be repaired before the no-break spaces are made blanks below;
    // otherwise its first character would stay behind in the table name.
    m_tableName.Replace(m_misreadNoBreakSpace, m_noBreakSpace);
    m_tableName = Unicode::fixControlChars(m_tableName);
    m_tableName.Replace(m_noBreakSpace, wxS(" "));
    // A bare number is not a distinct name among tournaments, so the tournament number goes in
    // front: table "12" of tournament "777" becomes "777-12".
    if (vnIsSignedInteger(m_tableName) && !m_tourneyNumber.empty())
        m_tableName = m_tourneyNumber + wxS("-") + m_tableName;
    if (m_tableName.Contains(wxS("VeloX")))
        m_veloxTable = true;
    if (line.Contains(wxS("For Fun")))
    {
        // Play-money stakes get a "P" before each amount: "0.05/0.10" becomes "P0.05/P0.10", and
        // "0.10 NL" becomes "P0.10 NL".
        m_limitText.Replace(wxS("/"), wxS("/P"));
        m_limitText = wxS("P") + m_limitText;
    }
    int seats = 0;
    if (line.Contains(wxS("-max")))
    {
        seats = wxGetAsInt(between(line, wxS("' "), wxS("-max")), 10, 0);
        // Only sizes from 2 to 8 are written into the limit text, as in " (6 max)". Other sizes
        // are still passed to onHandInfo as the seat count.
        if (seats >= 2 && seats <= 8)
            m_limitText += wxString::Format(wxS(" (%d max)"), seats);
    }
    const bool tournament = !m_tourneyNumber.empty() && !m_buyinText.empty();
    // The "|" separates buy-in and limit. processPlayers splits the text at it again when an ante
    // has to be added.
    if (tournament)
        m_limitText = m_buyinText + wxS("|") + m_limitText;
    onHandInfo(m_gameName, m_gameClass, m_tableName, m_limitText, m_tourneyNumber, seats);
    onSeatButton(wxGetAsInt(between(line, wxS(" Seat #"), wxS(" is")), 10, 0));
    if (tournament)
    {
        wxString fee = after(m_buyinText, wxS("+ "));
        // A buy-in written "€5 + €0.50" splits at the blanks around the "+". The one rebuilt for
        // VeloX tables has none, so the split falls back to the bare "+".
        if (fee.empty() && m_veloxTable)
            fee = after(m_buyinText, wxS("+"));
        wxString buyin = before(m_buyinText, wxS(" +"));
        if (buyin.empty() && m_veloxTable)
            buyin = before(m_buyinText, wxS("+"));
        onTnySumBuyin(buyin, fee, false);
    }
    m_section = 3;
}

// ---- Filter and switcher --------------------------------------------------------------------

bool MGHandHistory::startsWithSeated(const wxString& line, bool withColon) const
{
    for (int i = 9; i >= 0; --i)
        if (!m_seatNames[i].empty() && line.StartsWith(m_seatNames[i] + (withColon ? wxS(":") : wxS(""))))
            return true;
    return false;
}

// Filters out lines with ": " that do not begin with the name of a seated player, so that foreign
// text is not read as an action. Seat lines must pass by their own wording, since no names are
// known when the first of them arrives.
bool MGHandHistory::verifyLine(const wxString& line) const
{
    if (startsWithSeated(line, false))
        return true;
    return !line.Contains(wxS(": ")) || line.StartsWith(wxS("Seat ")) || line.Contains(wxS(" - returned (")) ||
           line.Contains(wxS(" blind "));
}

// Closes the betting and hands the line that ended it to the summary handler, so its content is
// not lost. The section changes first, so the following lines go to the summary too.
void MGHandHistory::startSummary(wxString& line)
{
    m_section = 8;
    onActionEnd();
    processSummary(line);
}

// Finds the section a header or collected line leads to. Lines with ": " are left out at the
// start, so a player's own line cannot switch sections.
void MGHandHistory::checkNextSection(wxString& line)
{
    if (line.Contains(wxS(": ")))
        return;
    if (line.StartsWith(wxS("***")))
    {
        if (line.StartsWith(wxS("*** POCKET ")))
            m_section = 4;
        else if (line.StartsWith(wxS("*** FLOP")))
        {
            m_section = 5;
            // A header that ends in "]" carries its cards, so it is read again as a line of the
            // new street. Without them only the section changes, and the cards are expected on a
            // later line.
            if (line.EndsWith(wxS("]")))
                processStreet(line, 5);
        }
        else if (line.StartsWith(wxS("*** TURN")))
        {
            m_section = 6;
            if (line.EndsWith(wxS("]")))
                processStreet(line, 6);
        }
        else if (line.StartsWith(wxS("*** RIVER")))
        {
            m_section = 7;
            if (line.EndsWith(wxS("]")))
                processStreet(line, 7);
        }
        else if (m_section != 8 && (line.StartsWith(wxS("*** SHOWDOWN")) || line.StartsWith(wxS("*** SUMMARY "))))
            startSummary(line);
        return;
    }
    if (!line.StartsWith(wxS("Total Pot ")) && !line.Contains(wxS(" collected ")))
        return;
    // A collected amount of zero is no win and must not end the betting early.
    if (line.Contains(wxS(" collected (0)")) || line.Contains(wxS(" collected (") + m_euroSign + wxS("0)")))
        return;
    if (m_section == 8)
    {
        m_collectedLines.add(line);
        startSummary(line);
        return;
    }
    // A collected line of a seated player directly after an uncalled bet does not open the
    // summary, so the street section stays in force until a later line ends it.
    if (m_previousLine.StartsWith(wxS("Uncalled bet (")) && line.Contains(wxS(" collected ")) && startsWithSeated(line, false))
        return;
    // The line is remembered so that processSummary does not book the very same text as a win.
    m_collectedLines.add(line);
    startSummary(line);
}

// ---- Seats and streets ----------------------------------------------------------------------

void MGHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith(wxS("Seat ")))
    {
        const int seat = wxGetAsInt(between(line, wxS(" "), wxS(":")), 10, 0);
        if (seat < 1 || seat > 10)
        {
            onError(wxS("Invalid seat number."));
            m_section = 1;
            m_handOpen = false;
            return;
        }
        const wxString name = between(line, wxS(": "), wxS(" ("));
        // "Seat 3: Ann (1.500,00 in chips)" gives seat 3, name "Ann" and a stack of 1500. Seats
        // count from 1, the name array from 0.
        onPlayerInfo(seat, name, parseMGAmount(between(line, wxS(" ("), wxS(" in"))), 0.0, false, wxString(), 0.0);
        m_seatNames[seat - 1] = name;
        return;
    }
    // Blinds and antes posted with the client's other wording become posts of the grammar
    // below: "Ann: - All-In 10" is the hand's next blind, "Ann: - Ante 5" an ante.
    if (line.Contains(wxS("- All-In ")))
        line.Replace(wxS(" All-In"), m_blindCount == 0 ? wxS(" posts small blind") : wxS(" posts big blind"));
    if (line.Contains(wxS("- Ante ")))
        line.Replace(wxS("- Ante "), wxS("- posts ante blind "));
    if (line.Contains(wxS(" posts")) || line.Contains(wxS(" punta")))
    {
        const wxString verb = line.Contains(wxS(" posts")) ? wxS(" posts ") : wxS(" punta ");
        const size_t colon = line.find(':');
        const wxString player = colon == wxString::npos ? wxString() : line.Left(colon);
        // The player name is cut off first, so words such as "posts" or "blind" inside a name
        // cannot disturb the search for the kind and amount.
        const wxString rest = line.Mid(player.length() + 1);
        // "posts small blind 0,05" gives the kind "small" and the amount 0.05. Without the word
        // "blind", the kind is the word after the verb and the amount the last word of the line.
        wxString kind = between(rest, verb, wxS(" blind"));
        if (kind.empty())
            kind = between(rest, verb, wxS(" "));
        wxString amountText = after(rest, wxS(" blind "));
        if (amountText.empty())
            amountText = rest.AfterLast(' ');
        double extra = 0;
        if (kind.empty() && rest.Contains(verb + wxS("dead")))
        {
            kind = wxS("dead");
            amountText = between(rest, wxS(" dead "), wxS(" "));
            if (amountText.empty())
                amountText = after(rest, wxS(" dead "));
        }
        else if (kind.empty() && rest.Contains(wxS(" dead ")))
        {
            amountText = between(rest, verb, wxS(" dead"));
            extra = parseMGAmount(after(rest, wxS("dead ")));
            kind = wxS("dead");
        }
        const double amount = parseMGAmount(amountText) + extra;
        // Antes return before the blind count is raised, so they never take the place of a small
        // or big blind.
        if (kind == wxS("ante"))
        {
            if (amount > m_maxAnte)
                m_maxAnte = amount;
            onAntePost(player, amount);
            return;
        }
        // After two counted posts, a further one is reported as dead, even if the line calls it
        // small or big.
        if (m_blindCount >= 2)
            onBlindPostDead(player, amount);
        else if (kind == wxS("small"))
            onBlindPostSmall(player, amount, 0.0);
        else if (kind == wxS("big"))
            onBlindPostBig(player, amount, 0.0);
        else
            onBlindPostDead(player, amount);
        ++m_blindCount;
        return;
    }
    if (line.StartsWith(wxS("***")))
    {
        m_section = 4;
        // The highest ante is known only now, when the posts are over, so the tournament limit is
        // completed and reported again before the action begins. With an ante of 5, "€5 +
        // €0.50|10/20 NL" becomes "€5 + €0.50|10/20 Ante 5 NL".
        if (m_maxAnte > 0.001 && !m_tourneyNumber.empty())
        {
            const wxArrayString parts = wxSplit(m_limitText, '|', '\0');
            if (parts.GetCount() == 2)
            {
                const wxString limit = parts[1];
                const wxString head = limit.Contains(wxS(" ")) ? before(limit, wxS(" ")) : limit;
                wxString combined = head + wxString::Format(wxS(" Ante %.2f"), m_maxAnte);
                combined.Replace(wxS(".00"), wxS(""));
                m_limitText = parts[0] + wxS("|") + combined + wxS(" ") + after(limit, wxS(" "));
                onHandLimit(m_limitText);
            }
        }
        onActionBegin(kHandFlags);
        return;
    }
    if (line.Contains(wxS(" Folds")) || line.Contains(wxS(" Calls")) || line.Contains(wxS(" rRaises")))
    {
        onError(wxS("Invalid action line encountered."));
        m_section = 1;
        m_handOpen = false;
    }
}

void MGHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith(wxS("Dealt to ")) || line.StartsWith(wxS("Distribuite a ")))
    {
        // The numbers are the lengths of the two openings, with their last blank. The name runs up
        // to " [", so names containing blanks stay whole.
        const size_t start = line.StartsWith(wxS("Dealt to ")) ? 9 : 14;
        const size_t open = line.find(wxS(" ["), start);
        const wxString name = line.Mid(start, open == wxString::npos ? wxString::npos : open - start);
        onDownCards(name, extractCards(line), true);
        return;
    }
    if (line.StartsWith(wxS("*** ")) || line.Contains(wxS(" collected ")))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    if (parseAction(line, name, kind, amount, allIn))
        onPreflopAction(name, kind, amount, kind == e_allin, kAllFlags);
}

void MGHandHistory::processStreet(wxString& line, int street)
{
    if (!verifyLine(line))
        return;
    // The header of the next street can hold cards too, so it is told apart first; otherwise a
    // turn header would be read as a flop line.
    const bool nextHeader = street == 5 ? line.StartsWith(wxS("*** TURN ***"))
                            : street == 6 ? line.StartsWith(wxS("*** RIVER ***"))
                                          : line == wxS("*** SHOWDOWN ***");
    bool cardLine = false;
    if (!nextHeader)
    {
        if (street == 5)
            // A flop header closed by "]" without "[" holds no cards: passed over.
            cardLine = line.Contains(wxS("[")) || (line.StartsWith(wxS("*** FLOP")) && line.EndsWith(wxS("]")));
        else
            cardLine = line.StartsWith(wxS("[")) || line.StartsWith(street == 6 ? wxS("*** TURN") : wxS("*** RIVER"));
    }
    if (cardLine)
    {
        if (street == 5 && !line.Contains(wxS("[")))
            return;
        const Array<wxString> cards = extractCards(line);
        const int needed = street == 5 ? 3 : 1;
        // A wrong number of cards ends the hand with an error. The flop needs three, while turn
        // and river need one, to which extractCards has already cut a full board.
        if (cards.getCount() != needed)
        {
            const wchar_t* error = street == 5   ? wxS("Invalid flop line encountered: ")
                                : street == 6 ? wxS("Invalid turn line encountered: ")
                                              : wxS("Invalid river line encountered: ");
            onError(error + line);
            m_section = 1;
            m_handOpen = false;
            return;
        }
        if (street == 5)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == 6)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (line.StartsWith(wxS("*** ")) || line.Contains(wxS(" collected ")))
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
    if (street == 5)
        onFlopAction(name, kind, amount, allIn, kAllFlags);
    else if (street == 6)
        onTurnAction(name, kind, amount, allIn, kAllFlags);
    else
        onRiverAction(name, kind, amount, allIn, kAllFlags);
}

// Reads "name: verb ..." into the outputs and returns false when no seated name or known verb is
// found. The caller must start allIn at false, since it is set only for a call, bet or raise that
// ends in "all-in".
bool MGHandHistory::parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn)
{
    // Some lines have a blank before the colon. With it removed, the name match works and the verb
    // begins exactly two characters behind the name.
    line.Replace(wxS(" : "), wxS(": "));
    int seat = -1;
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && line.StartsWith(m_seatNames[i] + wxS(":")))
        {
            seat = i;
            break;
        }
    if (seat < 0)
        return false;
    name = m_seatNames[seat];
    wxString rest = line.Mid(name.length() + 2);
    const wxString verb = rest.Contains(wxS(" ")) ? before(rest, wxS(" ")) : rest;
    amount = 0;
    if (verb == wxS("folds"))
    {
        kind = e_fold;
        // Cards shown with a fold are reported before the caller reports the fold itself.
        if (line.Contains(wxS("fold & show")))
            onShowdown(name, extractCards(line), true);
        return true;
    }
    if (verb == wxS("checks"))
    {
        kind = e_check;
        return true;
    }
    if (verb == wxS("all-in(Raise)"))
    {
        kind = e_allin;
        return true;
    }
    if (verb == wxS("all-in") || verb == wxS("goes"))
    {
        // An all-in line marked with a timeout is taken as a check and carries no amount.
        if (line.Contains(wxS("Timeout")))
        {
            kind = e_check;
            return true;
        }
        kind = e_allin;
        amount = parseMGAmount(rest.AfterLast(' '));
        return true;
    }
    if (verb == wxS("calls"))
        kind = e_call;
    else if (verb == wxS("bets"))
        kind = e_bet;
    else if (verb == wxS("raises"))
        kind = e_raise;
    else
        return false;
    if (rest.EndsWith(wxS("all-in")))
    {
        // The closing words are removed so that the amount is again the last word: "raises 1,00 to
        // 3,00 and is all-in" gives 3.00, the total after "to", not the raise of 1.00.
        rest.Replace(wxS(" and is all-in"), wxS(""));
        allIn = true;
        kind = e_allin;
    }
    wxString amountText = rest.Contains(wxS(" ")) ? rest.AfterLast(' ') : rest;
    if (amountText.Contains(wxS("(")))
        amountText = before(amountText, wxS("("));
    amount = parseMGAmount(amountText);
    return true;
}

// Takes the cards from the last bracket, so "[Ah, Kd, 2c] [9s]" on a turn header gives just "9s".
// Text from " LO:" on is left out of that search, and a line without a bracket gives an empty
// list.
Array<wxString> MGHandHistory::extractCards(const wxString& line) const
{
    Array<wxString> cards;
    wxString scope = line;
    if (line.Contains(wxS(" LO:")))
        scope = before(line, wxS(" LO:"));
    const size_t open = scope.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString text = line.Mid(open + 1);
    const size_t close = text.find(']');
    if (close != wxString::npos)
        text = text.Left(close);
    // A description after the cards, as in "Ah, Kd - pair", is cut off before the text is split.
    if (text.Contains(wxS(" - ")))
        text = before(text, wxS(" - "));
    // With commas, the cards are the words between blanks and may have any length. Without commas,
    // each two characters make one card, as in "AhKd", and a single character left at the end is
    // dropped.
    if (text.Contains(wxS(",")))
    {
        for (wxString piece : wxSplit(text, ' ', '\0'))
        {
            piece.Replace(wxS(","), wxS(""));
            if (!piece.empty())
                cards.add(piece);
        }
    }
    else
        for (size_t i = 0; i + 1 < text.length(); i += 2)
            cards.add(text.Mid(i, 2));
    // A bracket holding the whole board is reduced to its newest card, the fourth on the turn and
    // the fifth on the river, as processStreet expects one card there.
    if (line.Contains(wxS("TURN")) && cards.getCount() == 4)
    {
        Array<wxString> last;
        last.add(cards[3]);
        return last;
    }
    if (line.Contains(wxS("RIVER")) && cards.getCount() == 5)
    {
        Array<wxString> last;
        last.add(cards[4]);
        return last;
    }
    return cards;
}

// ---- Summary --------------------------------------------------------------------------------

void MGHandHistory::processSummary(wxString& line)
{
    if (line.StartsWith(wxS("*** SUMMARY")))
    {
        // This flag is what lets the next empty line close the hand in nextLine.
        m_summaryStarted = true;
        return;
    }
    if (line.StartsWith(wxS("Total ")))
    {
        m_totalPot = parseMGAmount(between(line, wxS("pot "), wxS("|")));
        m_rake = parseMGAmount(after(line, wxS("Rake ")));
        // A rake above the pot cannot be right as read and is scaled down: 500 against a pot of 10
        // becomes 0.05.
        if (m_rake > m_totalPot)
            m_rake *= 0.0001;
        return;
    }
    if (m_veloxTable && (line.Contains(wxS("finished the tournament")) || line.Contains(wxS("wins the tournament"))))
    {
        processTnySumPlace(line);
        return;
    }
    wxString text = line;
    if (text.Contains(wxS("(Participation ID")))
        text.Replace(wxGetTranslation(wxS(" (")) + between(text, wxS(" ("), wxS(")")) + wxS(")"), wxS(""));
    if (!text.StartsWith(wxS("Seat")))
        return;
    // The name ends at the first " (" or at " showed". From "Seat 1: Ann collected (5,00)" this
    // first gives "Ann collected", and the steps below strip the extra word.
    wxString player = between(text, wxS(": "), wxS(" ("));
    if (player.empty())
        player = between(text, wxS(": "), wxS(" showed"));
    if (player.Contains(wxS(" showed")))
        player = before(player, wxS(" showed"));
    player.Trim(true);
    if (player.empty())
        return;
    // One pass leaves two of three blanks in a row, so the replacement repeats until nothing
    // changes.
    while (player.Replace(wxS("  "), wxS(" ")) > 0)
    {
    }
    player.Replace(wxS(" collected"), wxS(""));

    // In a tournament, a player who "collected" exactly the amount the previous line returned to
    // him only got his own bet back. No win is booked, and m_potReturned makes the booked winnings
    // count as the pot at the hand's end.
    if (text.Contains(wxS(" collected (")) && !m_tourneyNumber.empty() && m_previousLine.Contains(wxS("returned to ") + player) &&
        between(m_previousLine, wxS("("), wxS(")")) == between(text, wxS("("), wxS(")")))
    {
        m_potReturned = true;
        return;
    }
    wxString phrase;
    for (const wchar_t* candidate : {wxS(" collected ("), wxS(" won Total ("), wxS("and won (")})
        if (text.Contains(candidate))
        {
            phrase = candidate;
            break;
        }
    if (!phrase.empty())
    {
        bool known = false;
        for (int i = m_collectedLines.getCount() - 1; i >= 0 && !known; --i)
            known = m_collectedLines[i] == line;
        if (known)
            return;
        // The amount is looked for from the phrase on, since an earlier bracket may hold something
        // else: "Seat 3: Ann (button) collected (12,50)" gives 12.50.
        const wxString from = text.Mid(text.find(phrase));
        const double amount = parseMGAmount(between(from, wxS("("), wxS(")")));
        onWinner(player, amount, false, false, -1);
        m_wonTotal += amount;
    }
    if (text.Contains(wxS(" [")))
        onShowdown(player, extractCards(text), text.Contains(wxS("mucked [")));
}

// Reports one player's tournament result from a single line. The labelled wording with ", payout "
// is tried first; without it, the first word of the line is the name.
void MGHandHistory::processTnySumPlace(const wxString& line)
{
    const wxString lower = line.Lower();
    if (lower.StartsWith(wxS("stage")) || lower.StartsWith(wxS("tourney_summary_start")) || lower.StartsWith(wxS("select dealer")))
    {
        m_section = 1;
        m_handOpen = false;
        return;
    }
    wxString player = between(line, wxS(": "), wxS(", payout "));
    wxString payout = between(line, wxS(", payout "), wxS(", "));
    const wxString rebuys = between(line, wxS(" rebuys ("), wxS("),"));
    const wxString addons = between(line, wxS(" addons("), wxS(")"));
    const wxString bounty = between(line, wxS(" Bounty Prize : "), wxS(","));
    if (player.empty())
        player = line.Contains(wxS(" ")) ? before(line, wxS(" ")) : line;
    // A winner's line states no place, so 1 stands unless the line lacks "wins". Otherwise the
    // word after "in " is read, and "in 3rd place" gives 3.
    int place = 1;
    if (!line.Contains(wxS("wins")))
    {
        wxString text = between(line, wxS("in "), wxS(" "));
        text.Replace(wxS("nd"), wxS(""));
        text.Replace(wxS("rd"), wxS(""));
        text.Replace(wxS("th"), wxS(""));
        place = static_cast<int>(leadingNumber(text));
    }
    if (line.Contains(wxS("receives")))
        payout = between(line, wxS("receives "), wxS(" "));
    // Place 0 stands for a player who is still in the tournament and overrides a place read above.
    if (line.Contains(wxS(", Still Playing")))
        place = 0;
    // Rebuys and add-ons are written as count, "-" and amount. They are reported only for a count
    // above 0, before the place.
    const int rebuyCount = wxGetAsInt(before(rebuys, wxS("-")), 10, 0);
    if (rebuyCount > 0)
        onTnySumRebuys(player, rebuyCount, convertCurrencyToDollars(after(rebuys, wxS("-"))), 0.0, false);
    const int addonCount = wxGetAsInt(before(addons, wxS("-")), 10, 0);
    if (addonCount > 0)
        onTnySumAddons(player, addonCount, parseMGAmount(after(addons, wxS("-"))), 0);
    // The bounty is added to the payout, so both arrive as one prize.
    onTnySumPlace(player, place, parseMGAmount(payout) + parseMGAmount(bounty), false, 0, false);
}
