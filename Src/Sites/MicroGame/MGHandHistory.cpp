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

wxString after(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}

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
    text.Replace(".", "?");
    text.Replace(",", ".");
    text.Replace("?", ",");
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
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}
}

MGHandHistory::MGHandHistory()
    : HandHistory(SITE_ID, "MicroGame", "People's Poker"), m_rightQuote(wxUniChar(0x2019)),
      m_euroSign(CurrencyManager::sm_eur), m_noBreakSpace(wxUniChar(0x00A0)),
      m_misreadEuroMark(wxString(wxUniChar(0x00E2)) + wxUniChar(0x0082) + wxUniChar(0x00AC)),
      m_misreadNoBreakSpace(wxString(wxUniChar(0x00C2)) + wxUniChar(0x00A0))
{
}

MGHandHistory::~MGHandHistory() = default;

void MGHandHistory::reset()
{
    HandHistory::reset();
    m_pendingLines = Array<wxString>();
    m_section = 1;
    m_handOpen = false;
}

bool MGHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (!text.StartsWith("Game #"))
        return false;
    wxArrayString lines;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        wxString piece = line;
        piece.Replace("\r", "");
        if (!piece.empty())
            lines.Add(piece);
        if (lines.GetCount() >= 2)
            break;
    }
    return lines.GetCount() >= 2 && lines[1].StartsWith("AAMS - ");
}

// ---- Dispatch -------------------------------------------------------------------------------

bool MGHandHistory::nextLine(wxString line)
{
    if (line.empty())
    {
        if (m_section == 8 && m_summaryStarted)
        {
            onHandEnd(m_potReturned ? m_wonTotal : m_totalPot, m_rake, true, 0.0);
            m_section = 1;
            m_handOpen = false;
        }
        return true;
    }
    if (line.StartsWith("Hand:") && line.EndsWith("was canceled"))
    {
        onWarning("Hand Canceled", false);
        reset();
        return true;
    }
    // The next hand begins while this one is unfinished (its summary never came): the hand
    // is refused by name instead of swallowing every later line of the file.
    if (m_section >= 3 && m_section <= 8 && line.StartsWith("Game #"))
    {
        onError("Encountered unexpected end of hand history.");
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
    if (m_section == 1)
        m_pendingLines.add(line);
    else
    {
        for (const wxString& pending : m_pendingLines)
            onLine(pending);
        m_pendingLines = Array<wxString>();
        onLine(line);
    }
    m_previousLine = line;
    return true;
}

// ---- Header ---------------------------------------------------------------------------------

wxString MGHandHistory::fixHandNum(wxString text)
{
    if (text.empty() || text[0] < 'A' || text[0] > 'F')
        return text;
    const char* digits[] = {"10", "11", "12", "13", "14", "15"};
    for (int i = 0; i < 6; ++i)
        text.Replace(wxString(wxUniChar('A' + i)), digits[i]);
    return wxString::Format("%lld", leadingNumber(text) + 1000000000000LL);
}

wxString MGHandHistory::fixDate(wxString text)
{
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
        if (pieces.GetCount() == 6)
            text = pieces[5] + "-" + pieces[4] + "-" + pieces[3] + " " + pieces[0] + ":" + pieces[1] + ":" + pieces[2];
    }
    text.Replace("T", " ");
    if (text.empty())
    {
        onError("Invalid Date");
        reset();
    }
    return text;
}

void MGHandHistory::processGameInfo(const wxString& line)
{
    if (line.StartsWith("Game #"))
    {
        const wxString lower = line.Lower();
        if (!lower.Contains("hold'em") && !lower.Contains("omaha"))
        {
            onWarning("Unrecognized game: " + line, false);
            return;
        }
        m_handNumber = fixHandNum(between(line, "#", ":"));
        wxString game = between(line, ": ", " - ").Lower();
        const size_t dash = line.rfind(" - ");
        const wxString dateText = dash == wxString::npos ? wxString() : line.Mid(dash + 3);
        m_gameClass = "Cash";
        m_tourneyNumber.clear();
        wxString suffix;
        if (game.StartsWith("hold'em "))
        {
            m_gameName = "Holdem";
            game = game.Mid(8);
        }
        else if (game.StartsWith("omaha "))
        {
            game = stripped(game.Mid(6));
            if (game.StartsWith("hi/lo "))
            {
                m_gameName = "Omaha Hi/Lo";
                suffix = " Hi/Lo";
                game = game.Mid(6);
            }
            else
            {
                m_gameName = "Omaha Hi";
                suffix = " Hi";
            }
        }
        else
        {
            onWarning("Unrecognized game type: " + game, false);
            return;
        }
        game = stripped(game);
        wxString abbreviation;
        if (game.StartsWith("no limit "))
            abbreviation = "NL";
        else if (game.StartsWith("pot limit "))
            abbreviation = "PL";
        const wxString stakes = swapSeparators(between(game, "(", ")"));
        m_limitText = abbreviation.empty() ? stakes : after(stakes, "/") + " " + abbreviation;
        if (m_gameName != "Holdem")
            m_limitText += suffix;
        const wxString date = fixDate(dateText);
        if (date.empty())
            return;
        m_handStart = Time::LegacyParseDate(date, true);
        if (!m_handStart.IsValid())
        {
            onError("Invalid date specified in hand history");
            m_section = 1;
        }
        return;
    }
    if (line.StartsWith("Tournament ID"))
    {
        m_tourneyNumber = after(line, "ID ");
        return;
    }
    if (!line.StartsWith("Table"))
        return;

    const wxString remark = after(line, " - ");
    m_gameClass = m_tourneyNumber.empty() ? "Cash" : "Tournament";
    if (!m_tourneyNumber.empty())
    {
        if (remark.Contains("No Limit"))
            m_limitText += " NL";
        else if (remark.Contains("Pot Limit"))
            m_limitText += " PL";
        if (line.Contains("Buyin"))
        {
            m_buyinText = between(line, "Buyin ", " Seat");
            m_buyinText.Replace(",", ".");
            m_buyinText = stripped(m_buyinText);
        }
        if (line.Contains("VeloX 3") || line.Contains("VeloX da 3"))
        {
            wxString total = before(m_buyinText, "+");
            total.Replace(m_euroSign, "");
            double m = 0;
            if (!total.ToCDouble(&m))
                m = 0;
            double fee = 0;
            if (m <= 5)
                fee = 0.09 * m;
            else if (std::abs(m - 10) < 1e-9)
                fee = 0.8;
            else if (m >= 20 && m <= 50)
                fee = 0.07 * m;
            m_buyinText = m_euroSign + wxString::Format("%.2f", m - fee) + "+" + m_euroSign + wxString::Format("%.2f", fee);
        }
    }
    onHandBegin(m_handNumber, m_handStart, kHandFlags);
    m_blindCount = 0;
    m_maxAnte = 0;
    m_summaryStarted = false;
    m_totalPot = m_rake = m_wonTotal = 0;
    m_potReturned = false;
    m_collectedLines = Array<wxString>();
    for (wxString& name : m_seatNames)
        name.clear();
    m_handOpen = true;
    m_section = 2;
    processTableInfo(line);
}

void MGHandHistory::processTableInfo(const wxString& line)
{
    if (line.StartsWith("AAMS") || !line.StartsWith("Table"))
        return;
    m_tableName = between(line, "'", "'");
    m_tableName.Replace("Hold?em", "Hold" + m_rightQuote + "em");
    m_tableName.Replace(m_misreadEuroMark, m_euroSign);
    m_tableName.Replace(m_misreadNoBreakSpace, m_noBreakSpace);
    m_tableName = Unicode::fixControlChars(m_tableName);
    m_tableName.Replace(m_noBreakSpace, " ");
    if (vnIsSignedInteger(m_tableName) && !m_tourneyNumber.empty())
        m_tableName = m_tourneyNumber + "-" + m_tableName;
    if (m_tableName.Contains("VeloX"))
        m_veloxTable = true;
    if (line.Contains("For Fun"))
    {
        m_limitText.Replace("/", "/P");
        m_limitText = "P" + m_limitText;
    }
    int seats = 0;
    if (line.Contains("-max"))
    {
        seats = wxGetAsInt(between(line, "' ", "-max"), 10, 0);
        if (seats >= 2 && seats <= 8)
            m_limitText += wxString::Format(" (%d max)", seats);
    }
    const bool tournament = !m_tourneyNumber.empty() && !m_buyinText.empty();
    if (tournament)
        m_limitText = m_buyinText + "|" + m_limitText;
    onHandInfo(m_gameName, m_gameClass, m_tableName, m_limitText, m_tourneyNumber, seats);
    onSeatButton(wxGetAsInt(between(line, " Seat #", " is"), 10, 0));
    if (tournament)
    {
        wxString fee = after(m_buyinText, "+ ");
        if (fee.empty() && m_veloxTable)
            fee = after(m_buyinText, "+");
        wxString buyin = before(m_buyinText, " +");
        if (buyin.empty() && m_veloxTable)
            buyin = before(m_buyinText, "+");
        onTnySumBuyin(buyin, fee, false);
    }
    m_section = 3;
}

// ---- Filter and switcher --------------------------------------------------------------------

bool MGHandHistory::startsWithSeated(const wxString& line, bool withColon) const
{
    for (int i = 9; i >= 0; --i)
        if (!m_seatNames[i].empty() && line.StartsWith(m_seatNames[i] + (withColon ? ":" : "")))
            return true;
    return false;
}

bool MGHandHistory::verifyLine(const wxString& line) const
{
    if (startsWithSeated(line, false))
        return true;
    return !line.Contains(": ") || line.StartsWith("Seat ") || line.Contains(" - returned (") ||
           line.Contains(" blind ");
}

void MGHandHistory::startSummary(wxString& line)
{
    m_section = 8;
    onActionEnd();
    processSummary(line);
}

void MGHandHistory::checkNextSection(wxString& line)
{
    if (line.Contains(": "))
        return;
    if (line.StartsWith("***"))
    {
        if (line.StartsWith("*** POCKET "))
            m_section = 4;
        else if (line.StartsWith("*** FLOP"))
        {
            m_section = 5;
            if (line.EndsWith("]"))
                processStreet(line, 5);
        }
        else if (line.StartsWith("*** TURN"))
        {
            m_section = 6;
            if (line.EndsWith("]"))
                processStreet(line, 6);
        }
        else if (line.StartsWith("*** RIVER"))
        {
            m_section = 7;
            if (line.EndsWith("]"))
                processStreet(line, 7);
        }
        else if (m_section != 8 && (line.StartsWith("*** SHOWDOWN") || line.StartsWith("*** SUMMARY ")))
            startSummary(line);
        return;
    }
    if (!line.StartsWith("Total Pot ") && !line.Contains(" collected "))
        return;
    if (line.Contains(" collected (0)") || line.Contains(" collected (" + m_euroSign + "0)"))
        return;
    if (m_section == 8)
    {
        m_collectedLines.add(line);
        startSummary(line);
        return;
    }
    if (m_previousLine.StartsWith("Uncalled bet (") && line.Contains(" collected ") && startsWithSeated(line, false))
        return;
    m_collectedLines.add(line);
    startSummary(line);
}

// ---- Seats and streets ----------------------------------------------------------------------

void MGHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("Seat "))
    {
        const int seat = wxGetAsInt(between(line, " ", ":"), 10, 0);
        if (seat < 1 || seat > 10)
        {
            onError("Invalid seat number.");
            m_section = 1;
            m_handOpen = false;
            return;
        }
        const wxString name = between(line, ": ", " (");
        onPlayerInfo(seat, name, parseMGAmount(between(line, " (", " in")), 0.0, false, wxString(), 0.0);
        m_seatNames[seat - 1] = name;
        return;
    }
    // Blinds and antes posted with the client's other wording become posts of the grammar
    // below: "Ann: - All-In 10" is the hand's next blind, "Ann: - Ante 5" an ante.
    if (line.Contains("- All-In "))
        line.Replace(" All-In", m_blindCount == 0 ? " posts small blind" : " posts big blind");
    if (line.Contains("- Ante "))
        line.Replace("- Ante ", "- posts ante blind ");
    if (line.Contains(" posts") || line.Contains(" punta"))
    {
        const wxString verb = line.Contains(" posts") ? " posts " : " punta ";
        const size_t colon = line.find(':');
        const wxString player = colon == wxString::npos ? wxString() : line.Left(colon);
        const wxString rest = line.Mid(player.length() + 1);
        wxString kind = between(rest, verb, " blind");
        if (kind.empty())
            kind = between(rest, verb, " ");
        wxString amountText = after(rest, " blind ");
        if (amountText.empty())
            amountText = rest.AfterLast(' ');
        double extra = 0;
        if (kind.empty() && rest.Contains(verb + "dead"))
        {
            kind = "dead";
            amountText = between(rest, " dead ", " ");
            if (amountText.empty())
                amountText = after(rest, " dead ");
        }
        else if (kind.empty() && rest.Contains(" dead "))
        {
            amountText = between(rest, verb, " dead");
            extra = parseMGAmount(after(rest, "dead "));
            kind = "dead";
        }
        const double amount = parseMGAmount(amountText) + extra;
        if (kind == "ante")
        {
            if (amount > m_maxAnte)
                m_maxAnte = amount;
            onAntePost(player, amount);
            return;
        }
        if (m_blindCount >= 2)
            onBlindPostDead(player, amount);
        else if (kind == "small")
            onBlindPostSmall(player, amount, 0.0);
        else if (kind == "big")
            onBlindPostBig(player, amount, 0.0);
        else
            onBlindPostDead(player, amount);
        ++m_blindCount;
        return;
    }
    if (line.StartsWith("***"))
    {
        m_section = 4;
        if (m_maxAnte > 0.001 && !m_tourneyNumber.empty())
        {
            const wxArrayString parts = wxSplit(m_limitText, '|', '\0');
            if (parts.GetCount() == 2)
            {
                const wxString limit = parts[1];
                const wxString head = limit.Contains(" ") ? before(limit, " ") : limit;
                wxString combined = head + wxString::Format(" Ante %.2f", m_maxAnte);
                combined.Replace(".00", "");
                m_limitText = parts[0] + "|" + combined + " " + after(limit, " ");
                onHandLimit(m_limitText);
            }
        }
        onActionBegin(kHandFlags);
        return;
    }
    if (line.Contains(" Folds") || line.Contains(" Calls") || line.Contains(" rRaises"))
    {
        onError("Invalid action line encountered.");
        m_section = 1;
        m_handOpen = false;
    }
}

void MGHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith("Dealt to ") || line.StartsWith("Distribuite a "))
    {
        const size_t start = line.StartsWith("Dealt to ") ? 9 : 14;
        const size_t open = line.find(" [", start);
        const wxString name = line.Mid(start, open == wxString::npos ? wxString::npos : open - start);
        onDownCards(name, extractCards(line), true);
        return;
    }
    if (line.StartsWith("*** ") || line.Contains(" collected "))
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
    const bool nextHeader = street == 5 ? line.StartsWith("*** TURN ***")
                            : street == 6 ? line.StartsWith("*** RIVER ***")
                                          : line == "*** SHOWDOWN ***";
    bool cardLine = false;
    if (!nextHeader)
    {
        if (street == 5)
            // A flop header closed by "]" without "[" holds no cards: passed over.
            cardLine = line.Contains("[") || (line.StartsWith("*** FLOP") && line.EndsWith("]"));
        else
            cardLine = line.StartsWith("[") || line.StartsWith(street == 6 ? "*** TURN" : "*** RIVER");
    }
    if (cardLine)
    {
        if (street == 5 && !line.Contains("["))
            return;
        const Array<wxString> cards = extractCards(line);
        const int needed = street == 5 ? 3 : 1;
        if (cards.getCount() != needed)
        {
            const char* error = street == 5   ? "Invalid flop line encountered: "
                                : street == 6 ? "Invalid turn line encountered: "
                                              : "Invalid river line encountered: ";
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
    if (line.StartsWith("*** ") || line.Contains(" collected "))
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

bool MGHandHistory::parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn)
{
    line.Replace(" : ", ": ");
    int seat = -1;
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && line.StartsWith(m_seatNames[i] + ":"))
        {
            seat = i;
            break;
        }
    if (seat < 0)
        return false;
    name = m_seatNames[seat];
    wxString rest = line.Mid(name.length() + 2);
    const wxString verb = rest.Contains(" ") ? before(rest, " ") : rest;
    amount = 0;
    if (verb == "folds")
    {
        kind = e_fold;
        if (line.Contains("fold & show"))
            onShowdown(name, extractCards(line), true);
        return true;
    }
    if (verb == "checks")
    {
        kind = e_check;
        return true;
    }
    if (verb == "all-in(Raise)")
    {
        kind = e_allin;
        return true;
    }
    if (verb == "all-in" || verb == "goes")
    {
        if (line.Contains("Timeout"))
        {
            kind = e_check;
            return true;
        }
        kind = e_allin;
        amount = parseMGAmount(rest.AfterLast(' '));
        return true;
    }
    if (verb == "calls")
        kind = e_call;
    else if (verb == "bets")
        kind = e_bet;
    else if (verb == "raises")
        kind = e_raise;
    else
        return false;
    if (rest.EndsWith("all-in"))
    {
        rest.Replace(" and is all-in", "");
        allIn = true;
        kind = e_allin;
    }
    wxString amountText = rest.Contains(" ") ? rest.AfterLast(' ') : rest;
    if (amountText.Contains("("))
        amountText = before(amountText, "(");
    amount = parseMGAmount(amountText);
    return true;
}

Array<wxString> MGHandHistory::extractCards(const wxString& line) const
{
    Array<wxString> cards;
    wxString scope = line;
    if (line.Contains(" LO:"))
        scope = before(line, " LO:");
    const size_t open = scope.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString text = line.Mid(open + 1);
    const size_t close = text.find(']');
    if (close != wxString::npos)
        text = text.Left(close);
    if (text.Contains(" - "))
        text = before(text, " - ");
    if (text.Contains(","))
    {
        for (wxString piece : wxSplit(text, ' ', '\0'))
        {
            piece.Replace(",", "");
            if (!piece.empty())
                cards.add(piece);
        }
    }
    else
        for (size_t i = 0; i + 1 < text.length(); i += 2)
            cards.add(text.Mid(i, 2));
    if (line.Contains("TURN") && cards.getCount() == 4)
    {
        Array<wxString> last;
        last.add(cards[3]);
        return last;
    }
    if (line.Contains("RIVER") && cards.getCount() == 5)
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
    if (line.StartsWith("*** SUMMARY"))
    {
        m_summaryStarted = true;
        return;
    }
    if (line.StartsWith("Total "))
    {
        m_totalPot = parseMGAmount(between(line, "pot ", "|"));
        m_rake = parseMGAmount(after(line, "Rake "));
        if (m_rake > m_totalPot)
            m_rake *= 0.0001;
        return;
    }
    if (m_veloxTable && (line.Contains("finished the tournament") || line.Contains("wins the tournament")))
    {
        processTnySumPlace(line);
        return;
    }
    wxString text = line;
    if (text.Contains("(Participation ID"))
        text.Replace(wxGetTranslation(" (") + between(text, " (", ")") + ")", "");
    if (!text.StartsWith("Seat"))
        return;
    wxString player = between(text, ": ", " (");
    if (player.empty())
        player = between(text, ": ", " showed");
    if (player.Contains(" showed"))
        player = before(player, " showed");
    player.Trim(true);
    if (player.empty())
        return;
    while (player.Replace("  ", " ") > 0)
    {
    }
    player.Replace(" collected", "");

    if (text.Contains(" collected (") && !m_tourneyNumber.empty() && m_previousLine.Contains("returned to " + player) &&
        between(m_previousLine, "(", ")") == between(text, "(", ")"))
    {
        m_potReturned = true;
        return;
    }
    wxString phrase;
    for (const char* candidate : {" collected (", " won Total (", "and won ("})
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
        const wxString from = text.Mid(text.find(phrase));
        const double amount = parseMGAmount(between(from, "(", ")"));
        onWinner(player, amount, false, false, -1);
        m_wonTotal += amount;
    }
    if (text.Contains(" ["))
        onShowdown(player, extractCards(text), text.Contains("mucked ["));
}

void MGHandHistory::processTnySumPlace(const wxString& line)
{
    const wxString lower = line.Lower();
    if (lower.StartsWith("stage") || lower.StartsWith("tourney_summary_start") || lower.StartsWith("select dealer"))
    {
        m_section = 1;
        m_handOpen = false;
        return;
    }
    wxString player = between(line, ": ", ", payout ");
    wxString payout = between(line, ", payout ", ", ");
    const wxString rebuys = between(line, " rebuys (", "),");
    const wxString addons = between(line, " addons(", ")");
    const wxString bounty = between(line, " Bounty Prize : ", ",");
    if (player.empty())
        player = line.Contains(" ") ? before(line, " ") : line;
    int place = 1;
    if (!line.Contains("wins"))
    {
        wxString text = between(line, "in ", " ");
        text.Replace("nd", "");
        text.Replace("rd", "");
        text.Replace("th", "");
        place = static_cast<int>(leadingNumber(text));
    }
    if (line.Contains("receives"))
        payout = between(line, "receives ", " ");
    if (line.Contains(", Still Playing"))
        place = 0;
    const int rebuyCount = wxGetAsInt(before(rebuys, "-"), 10, 0);
    if (rebuyCount > 0)
        onTnySumRebuys(player, rebuyCount, convertCurrencyToDollars(after(rebuys, "-")), 0.0, false);
    const int addonCount = wxGetAsInt(before(addons, "-"), 10, 0);
    if (addonCount > 0)
        onTnySumAddons(player, addonCount, parseMGAmount(after(addons, "-")), 0);
    onTnySumPlace(player, place, parseMGAmount(payout) + parseMGAmount(bounty), false, 0, false);
}
