/*
 * Turns 888 text, line by line, into events of the HandHistory base, for hands, tournament
 * summaries and audit tables. nextLine hands a line to the method of the current section; these
 * methods move m_section on, and a blank line closes what is open. supportsHistory runs before the
 * lines, since it selects the audit section and takes a tournament number from the file name.
 * Arrays and bit masks indexed by seat number less one carry stacks, folds and all-ins from the
 * seat lines to the summary. Lines to be read again go back through pushLine.
 */
#include "Sites/Pacific/PacificHandHistory.h"

#include <algorithm>
#include <cmath>

#include <wx/arrstr.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Query/QueryHooks.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Sites/PokerStars/PokerStarsServices.h"

// Serves twice: supportsHistory knows an audit file by it, and audit() takes the column names from
// a line that begins with it.
const wxString PacificHandHistory::STR_AUDIT_HEADER = wxS("Date^Poker Tour Type^Registration Type^Tournament ID^");

namespace
{
// Stacks are sums of doubles and may miss zero by a hair, so one below a tenth of a cent counts as
// spent.
constexpr double kTolerance = 0.001;
// Every action event of this site carries all flag bits.
constexpr unsigned long long kAllFlags = ~0ULL;

// The money characters fixMoney keeps.
const wxString& moneyChars()
{
    static const wxString chars = wxString(wxS("0123456789,.$")) + wxUniChar(0x20AC);
    return chars;
}

// The character that stands where the euro sign belongs in some stakes. processGameLine replaces
// it before the currency is looked for, since fixMoney would drop it.
const wxString& circumflexEuro()
{
    static const wxString text(wxUniChar(0x02C6));
    return text;
}

wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

wxString betweenReverse(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetweenReverse(text, from, to, 0, 0);
}

wxString stripped(wxString text)
{
    return text.Trim(true).Trim(false);
}

// The text before the first `marker`; empty when it is missing.
wxString before(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Left(at);
}

// The text after the first `marker`; empty when it is missing.
wxString after(const wxString& text, const wxString& marker)
{
    const size_t at = text.find(marker);
    return at == wxString::npos ? wxString() : text.Mid(at + marker.length());
}

bool containsIgnoreCase(const wxString& text, const wxString& part)
{
    return text.Lower().Contains(part.Lower());
}

bool startsWithBrandHeader(const wxString& line, const wxString& brand, const wchar_t* rest)
{
    return line.StartsWith(wxS("***** ") + brand + rest);
}
}

PacificHandHistory::PacificHandHistory()
    : HandHistory(SITE_ID, wxS("Pacific Poker"), wxS("888 Poker")), m_euro(CurrencyManager::sm_eur)
{
}

PacificHandHistory::~PacificHandHistory() = default;

// Clears part of the state of a hand. Counters, seat names, stacks and held lines are cleared by
// the header line in processGameInfo, the one place that sets a hand number.
void PacificHandHistory::reset()
{
    HandHistory::reset();
    m_section = SECTION_GAME_INFO;
    // The builder resets a hand it refused: the rest of that hand is passed over quietly
    // instead of drawing an "Unexpected line" error of its own.
    m_handNo.clear();
    m_bigBlindPosted = false;
    m_smallBlindPosted = false;
    m_actionStarted = false;
    m_blast = false;
    m_rebuyAmount = 0;
    m_addonAmount = 0;
}

// ---- Dispatch -------------------------------------------------------------------------

bool PacificHandHistory::nextLine(wxString line)
{
    // A line with text goes to the method of the current section. A blank line is the end mark,
    // and what it ends depends on the section and on the number of winners counted so far.
    if (!line.empty())
    {
        m_blankRun = 0;
        // This form of the header has neither stars nor brand. With both put in front,
        // processGameInfo can read it like the others: the brand part "888poker Snap Poker" loses
        // "Snap Poker" and leaves "888poker".
        if (line.StartsWith(wxS("Snap Poker Hand History for Game")))
            line.Replace(wxS("Snap Poker Hand History for Game"), wxS("***** 888poker Snap Poker Hand History for Game"));
        // These lines carry nothing for the parser. They return before m_prevLine is set, so the
        // line before them stays there for processGameLine.
        if (line.StartsWith(wxS("#Game No : ")) || line == wxS("***** 888poker"))
            return true;
        // The methods that take the line by reference may rewrite or empty it, and onLine gets the
        // result. So processGameInfo empties the header, and processGameLine puts it in front of
        // the game line once the hand has begun.
        switch (m_section)
        {
        case SECTION_GAME_INFO: processGameInfo(line); break;
        case SECTION_TABLE_INFO: processTableInfo(line); break;
        case SECTION_PLAYERS: processPlayers(line); break;
        case SECTION_PREFLOP: processPreflop(line); break;
        case SECTION_FLOP:
        case SECTION_TURN:
        case SECTION_RIVER: processStreet(line, m_section); break;
        case SECTION_SUMMARY: processSummary(line); break;
        case SECTION_TNYSUM_INFO: processTnySumInfo(line); break;
        case SECTION_TNYSUM_PLACE: processTnySumPlace(line); break;
        case SECTION_AUDIT: audit(line); break;
        default: break;
        }
        if (m_section != SECTION_AUDIT)
            onLine(line);
        m_prevLine = line;
        return true;
    }

    // In a tournament summary the first blank line is the regular end, in the fields as well as in
    // the places.
    if (m_section == SECTION_TNYSUM_INFO || m_section == SECTION_TNYSUM_PLACE)
    {
        onTnySumEnd();
        m_handNo.clear();
        m_section = SECTION_GAME_INFO;
        return true;
    }
    ++m_blankRun;
    if (m_section == SECTION_AUDIT)
        return true;
    if (m_collectedCount == 0)
    {
        // Blank lines inside a hand end nothing, but a summary that is followed by two of
        // them (the end of the file) without a collect line would otherwise vanish unheard.
        if (m_section == SECTION_SUMMARY && m_blankRun >= 2 && !m_handNo.empty())
        {
            onError(wxS("Encountered unexpected end of hand history."));
            abandon();
        }
        return true;
    }
    // processSummary sets the count to -1 when a new part begins before a winner was named, and
    // pushes a blank line that arrives here.
    if (m_collectedCount < 0)
    {
        onError(wxS("Encountered unexpected end of hand history."));
        abandon();
        return true;
    }
    // The hand has been closed already, so further blank lines after it do nothing.
    if (m_section == SECTION_GAME_INFO)
        return true;
    if (m_section == SECTION_SUMMARY)
    {
        // The bits of onRetry() each switch a reading. Bit 1 sets this flag and the one of
        // onWinner, bit 2 takes half a dollar off one stack in readSeatLine, and bit 4 adds action
        // flags in actionBegins. A value of 5 thus switches the first and the third.
        const bool flag = m_timeBeforeYear || (onRetry() & 1) != 0 || m_allInOnAntes;
        onHandEnd(0, 0, flag, m_jackpotTotal);
        m_section = SECTION_GAME_INFO;
        return true;
    }
    onError(wxS("Encountered unexpected end of hand history."));
    abandon();
    return true;
}

// Without a hand number, processGameInfo passes over the remaining lines of the hand until the
// next header, save those that name a game. Callers have to return afterwards, as the hand they
// were reading is gone.
void PacificHandHistory::abandon()
{
    m_handNo.clear();
    m_section = SECTION_GAME_INFO;
}

// ---- Recognition ----------------------------------------------------------------------

bool PacificHandHistory::detectHandHistory(const wxString& text)
{
    // The brand names come from PacificOptions, so an empty list recognises nothing. A header with
    // no brand between the stars and "Hand" is refused before the names are tried.
    const Array<PacificOptions::site_info>& sites = PacificOptions::getSiteInfos();
    if (sites.getCount() == 0 || text.Contains(wxS("***** Hand")))
        return false;
    if (text.Contains(wxS("Snap Poker Hand History for Game")))
        return true;
    for (int i = 0; i < sites.getCount(); ++i)
    {
        const wxString& name = sites[i].name;
        if (text.Contains(wxS("***** ") + name + wxS(" Hand History for Game")))
            return true;
        // Looser than the test above: the three parts may have other words between them, as in a
        // header with " BLAST " after the brand.
        if (text.Contains(wxS("***** ")) && text.Contains(name) && text.Contains(wxS("Hand History for Game")))
            return true;
    }
    return false;
}

bool PacificHandHistory::detectTourneySummary(const wxString& text)
{
    if (text.Contains(wxS("***** Tournament Summary *****")))
        return true;
    const Array<PacificOptions::site_info>& sites = PacificOptions::getSiteInfos();
    for (int i = 0; i < sites.getCount(); ++i)
        if (text.Contains(wxS("***** ") + sites[i].name + wxS(" Tournament Summary")))
            return true;
    return false;
}

bool PacificHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    // Has to come first, because the table line and the summaries read the game or the tournament
    // number from this name later on.
    setFileName(fileName);
    if (detectHandHistory(text))
        return true;
    if (detectTourneySummary(text))
    {
        // Stands in until a "Tournament ID" line of the summary replaces it, and remains in use
        // when there is no such line.
        m_tourneyNo = betweenReverse(fileName, wxS("("), wxS(")"));
        return true;
    }
    if (text.StartsWith(STR_AUDIT_HEADER))
    {
        // An audit table does not name its player, and its results are stored for the active one.
        // So that player must exist and belong to this site before the section is entered.
        wxString name;
        int siteId = 0;
        const bool found = QueryHooks::getActivePlayer(name, siteId);
        if (found && !name.empty() && siteId == SITE_ID)
        {
            m_auditHero = name;
            m_section = SECTION_AUDIT;
            return true;
        }
        // The import-status log import control installs for the site parsers at start; 3 shows
        // as a warning.
        PokerStarsServices::statusMessage(3, wxS("888 audit file imports require that an 888 hero is the active player. "
                                             L"Please import hands first."));
        return false;
    }
    return false;
}

// ---- Header, game line and table line ---------------------------------------------------

void PacificHandHistory::processGameInfo(wxString& line)
{
    if (line == wxS("Summary") || (line.StartsWith(wxS("***** ")) && line.Contains(wxS("Tournament Summary"))))
    {
        m_tourneyIdSeen = false;
        m_section = SECTION_TNYSUM_INFO;
        // Kept back until onTnySumBegin has opened the summary; processTnySumInfo then hands it to
        // onLine.
        m_summaryFirstLine = line;
        return;
    }
    if (line.StartsWith(wxS("***** ")) && line.Contains(wxS("Hand History for Game")))
    {
        // For "***** 888poker Hand History for Game 123 *****" this gives "888poker". The text is
        // kept as it stands in m_headerBrand, because later tests for a repeated header compare
        // with it; m_brand is the shortened form for the lookup.
        m_headerBrand = between(line, wxS("***** "), wxS(" Hand"));
        m_brand = m_headerBrand;
        m_brand.Replace(wxS("Snap Poker"), wxS(""));
        m_brand = stripped(m_brand);
        // Stays 0 for a brand that is not in the list. processTableInfo asks for number 3 when it
        // reads the table size from the file name.
        m_siteNumber = 0;
        const Array<PacificOptions::site_info>& sites = PacificOptions::getSiteInfos();
        for (int i = 0; i < sites.getCount(); ++i)
            if (sites[i].name == m_brand)
            {
                m_siteNumber = sites[i].number;
                break;
            }
        m_handNo = between(line, wxS("Game "), wxS(" *****"));
        m_snap = line.Contains(wxS("Snap Poker"));
        m_blast = line.Contains(wxS(" BLAST "));
        // From here to the end of the block the state of the last hand is wiped. What is added per
        // hand has to be cleared here too, or a finished hand leaks into the next one.
        m_blindPostCount = m_playerCount = m_collectedCount = m_streetBetCount = m_dealingDownCount = 0;
        m_anteAllInCount = 0;
        m_jackpotTotal = m_anteAmount = m_cap = m_rebuyAmount = m_addonAmount = 0;
        m_playerNameError = m_bigBlindPosted = m_smallBlindPosted = m_actionStarted = false;
        m_preflopAllIn = m_allInOnAntes = m_allInBlindCaller = false;
        // Seat lines are held until the posts are known, because a player who folds before posting
        // is taken out of the hand again.
        m_holdSeatLines = true;
        m_heldSeatLines = Array<wxString>();
        m_anteText.clear();
        m_foldedSeats = m_actedSeats = m_allInSeats = 0;
        for (int i = 0; i < 10; ++i)
        {
            m_playerNames[i].clear();
            m_seatStacks[i] = 0;
            m_seatCommitted[i] = 0;
        }
        // The hand has not begun yet, so there is nothing to attach the header to.
        line.clear();
        return;
    }
    if (line.Contains(wxS("Holdem")) || line.Contains(wxS("Hold'em")) || line.Contains(wxS("Omaha")))
    {
        processGameLine(line);
        return;
    }
    // Stud is not read: the hand is dropped with a warning, not an error.
    if (containsIgnoreCase(line, wxS(" stud ")))
    {
        onWarning(wxS("Unrecognized game type: ") + line, false);
        abandon();
        return;
    }
    // An empty number means that the hand was refused or has not started, so its lines pass
    // quietly.
    if (line.Contains(wxS(" finished in ")) || m_handNo.empty())
        return;
    if (line.Contains(wxS("the table")) || line.Contains(wxS(": ")) || line.Contains(wxS(" to re-buy in ")))
        return;
    // parseAction has reported an unknown player already and leaves the number set, so a second
    // error is held back. Clearing the number below limits the hand to one error.
    if (!m_playerNameError)
        onError(wxS("Unexpected line encountered in hand history: ") + line);
    m_handNo.clear();
}

void PacificHandHistory::processGameLine(wxString& line)
{
    // A header glued to the end of another line does not begin with stars and is missed at first.
    // It is found here inside the previous line and pushed back, followed by this game line. The
    // header must go first, so that the game line finds a hand number the second time.
    if (m_handNo.empty())
    {
        const size_t at = m_prevLine.find(wxS("***** ") + m_headerBrand + wxS(" Hand History"));
        if (at != wxString::npos && !m_headerBrand.empty())
        {
            pushLine(m_prevLine.Mid(at), false, false);
            pushLine(line, false, false);
            line.clear();
        }
        else
            onError(wxS("Unexpected beginning of hand history."));
        return;
    }
    m_game = line.Contains(wxS("Omaha")) ? wxS("Omaha") : wxS("Holdem");
    const wxString gameText = between(line, wxS(" "), wxS(" - "));

    wxString dateText = after(line, wxS("- *** "));
    if (dateText.empty())
    {
        // A capped game has the cap between the hyphen and the stars: "- $60 CAP *** " followed by
        // the date. The marker above does not fit it, so this one is tried when the first gave no
        // date.
        dateText = after(line, wxS(" CAP *** "));
        if (!dateText.empty())
            m_cap = convertCurrencyToDollars(between(line, wxS(" - "), wxS(" CAP ***")));
    }
    wxString first, second, year, time;
    // The place of the last colon tells the two date forms apart. "05 11 2020 10:11:12" ends in
    // the time, "11 05 10:11:12 2020" ends in the year. The first two numbers are swapped for the
    // former, so both reach the date parser as "11/05/2020 10:11:12".
    const int lastColon = dateText.Find(':', true);
    const int lastSpace = dateText.Find(' ', true);
    if (lastColon != wxNOT_FOUND && lastSpace != wxNOT_FOUND && lastColon > lastSpace)
    {
        m_timeBeforeYear = false;
        time = dateText.Mid(lastSpace + 1);
        const wxString rest = dateText.Left(lastSpace);
        first = before(rest, wxS(" "));
        second = between(rest, first + wxS(" "), wxS(" "));
        year = rest.AfterLast(' ');
        if (!rest.Contains(wxS(" ")))
            year.clear();
    }
    else
    {
        m_timeBeforeYear = true;
        wxString rest;
        if (lastSpace != wxNOT_FOUND)
        {
            year = dateText.Mid(lastSpace + 1);
            rest = dateText.Left(lastSpace);
        }
        const int space = rest.Find(' ', true);
        if (space != wxNOT_FOUND)
        {
            time = rest.Mid(space + 1);
            rest = rest.Left(space);
        }
        first = before(rest, wxS(" "));
        second = after(rest, wxS(" "));
    }
    const wxString parsed = m_timeBeforeYear ? first + wxS("/") + second + wxS("/") + year + wxS(" ") + time
                                             : second + wxS("/") + first + wxS("/") + year + wxS(" ") + time;
    // Without a date text the time stays invalid and the hand is refused below.
    m_handTime = dateText.empty() ? wxDateTime() : Time::LegacyParseDate(parsed, true);
    if (!m_handTime.IsValid())
    {
        // The hand begins (without a time) only so that its refusal names it.
        onHandBegin(m_handNo, wxDateTime(), 0);
        onError(wxS("Invalid date specified in hand history"));
        abandon();
        return;
    }

    m_limit = line.Contains(wxS(" ")) ? before(line, wxS(" ")) : line;
    m_limit.Replace(circumflexEuro(), m_euro);
    // The first word holds the stakes unless blanks part the thousands. "500/1 000 Blinds" gives
    // "500/1": the slash at 3 lies past half the length of 5 and there is no point. So the text
    // before " Blinds" is taken and its blanks removed, which gives "500/1000". In "$0.01/$0.02"
    // the slash at 5 is within half of 11, and the first word stands.
    int slash = m_limit.Find('/');
    wxString stakes = m_limit;
    if (!(slash != wxNOT_FOUND && (slash <= static_cast<int>(m_limit.length()) / 2 || m_limit.Contains(wxS(".")))))
    {
        stakes = line.Contains(wxS(" Blinds")) ? before(line, wxS(" Blinds")) : wxString();
        stakes.Replace(wxS(" "), wxS(""));
        stakes.Replace(circumflexEuro(), m_euro);
        slash = stakes.Find('/');
    }
    wxString low = fixMoney(slash == wxNOT_FOUND ? stakes : stakes.Left(slash));
    wxString high = slash == wxNOT_FOUND ? wxString() : fixMoney(stakes.Mid(slash + 1));
    // Pads a single decimal, so "$0.5" becomes "$0.50".
    auto twoDecimals = [](wxString& stake) {
        if (stake.length() >= 2 && stake[stake.length() - 2] == '.')
            stake += wxS("0");
    };
    twoDecimals(low);
    twoDecimals(high);
    // The line names the blinds, but a fixed limit is named by its bets, which are the big blind
    // and twice the big blind: blinds of $1/$2 become $2/$4. A big blind of $0.12 would give
    // $0.24, and that is written as $0.25.
    if (gameText.Contains(wxS("Blinds Fix Limit")))
    {
        const wxString currency = detectCurrency(m_limit);
        const double v = convertCurrencyToDollars(high);
        low = wxFormatMoney(v, 2, false, currency);
        high = wxFormatMoney(2 * v, 2, false, currency);
        high.Replace(wxS("0.24"), wxS("0.25"));
    }
    // "$.50" and "$1.00" become "$0.50/$1". The whole amounts lose their zeros first, then a bare
    // point gets its zero.
    m_limit = low + wxS("/") + high;
    m_limit.Replace(wxS(".00"), wxS(""));
    m_limit.Replace(wxS("$."), wxS("$0."));
    m_limit.Replace(m_euro + wxS("."), m_euro + wxS("0."));
    const int length = static_cast<int>(m_limit.length());
    if (length >= 4)
    {
        // Decides whether a point or a comma parts thousands. The scan goes from the end towards
        // the start, to the first place followed by three to five digits. A point there parts
        // thousands and all points become commas. With no such place, commas count as decimal
        // marks and become points. In "$500/$1000" the zeros after the 1 decide, and with neither
        // sign present the text stays as it is.
        bool decided = false;
        if (length >= 5)
            for (int pos = length - 4; pos >= 1 && !decided; --pos)
            {
                const int count = std::min(5, length - pos - 1);
                if (count < 3)
                    continue;
                bool digits = true;
                for (int k = 1; k <= count; ++k)
                    if (!wxIsdigit(m_limit[pos + k]))
                        digits = false;
                if (!digits)
                    continue;
                decided = true;
                if (m_limit[pos] == '.')
                    m_limit.Replace(wxS("."), wxS(","));
            }
        if (!decided)
            m_limit.Replace(wxS(","), wxS("."));
    }
    if (containsIgnoreCase(gameText, wxS("No Limit ")))
        m_limit += wxS(" NL");
    else if (containsIgnoreCase(gameText, wxS("Pot Limit ")))
        m_limit += wxS(" PL");
    if (m_game == wxS("Omaha"))
    {
        // In the high game the hyphen follows "Omaha" directly. Words in between, as in "Omaha
        // Hi/Lo - ", make it the split game.
        if (line.Contains(wxS("Omaha -")))
        {
            m_limit += wxS(" Hi");
            m_game = wxS("Omaha Hi");
        }
        else
        {
            m_limit += wxS(" Hi/Lo");
            m_game = wxS("Omaha Hi/Lo");
        }
    }
    onHandBegin(m_handNo, m_handTime, 0);
    if (m_cap > kTolerance)
        onSetCap(m_cap);
    // Restores the header that processGameInfo took out, so that the text of the hand begins with
    // it.
    line = wxS("***** ") + m_headerBrand + wxS(" Hand History for Game ") + m_handNo + wxS(" *****\n") + line;
    m_section = SECTION_TABLE_INFO;
    // replaySeatLines compares the two numbers to tell the first hand read of a tournament from
    // the ones after it.
    m_prevTourneyNo = m_tourneyNo;
    m_tourneyNo.clear();
}

void PacificHandHistory::processTableInfo(wxString& line)
{
    const bool realMoney = line.Contains(wxS("(Real Money)"));
    // Takes the limit built from the game line apart again: "$0.50/$1 NL" gives the low stake
    // "$0.50", the high stake "$1" and the suffix " NL", which keeps its leading blank.
    const int slash = m_limit.Find('/');
    const wxString low = slash == wxNOT_FOUND ? m_limit : m_limit.Left(slash);
    wxString high = slash == wxNOT_FOUND ? wxString() : m_limit.Mid(slash + 1);
    wxString suffix;
    if (high.Contains(wxS(" ")))
    {
        suffix = high.Mid(high.find(' '));
        high = high.Left(high.find(' '));
    }
    m_smallBlindValue = convertCurrencyToDollars(fixMoney(low));
    m_bigBlindValue = convertCurrencyToDollars(fixMoney(high));
    // "Tournament #123456 $10 + $1 - Table" gives the number 123456, the buy-in $10 and the fee
    // $1. With blinds of 10/20 and no limit the limit becomes "$10+$1|10/20 NL". Buy-in text
    // without a plus sign leaves the fee at 0.
    if (line.StartsWith(wxS("Tournament #")))
    {
        if (!m_tourneyNo.empty())
            m_prevTourneyNo = m_tourneyNo;
        m_tourneyNo = between(line, wxS(" #"), wxS(" "));
        m_gameType = wxS("Tournament");
        const wxString buyinText = stripped(between(line, m_tourneyNo, wxS(" - ")));
        wxString buyin, fee;
        if (buyinText == wxS("Free"))
        {
            buyin = fee = (high.empty() ? wxString() : wxString(high[0])) + wxS("0");
        }
        else
        {
            if (buyinText.Contains(wxS("+")))
            {
                buyin = stripped(before(buyinText, wxS("+")));
                fee = stripped(after(buyinText, wxS("+")));
            }
            else
            {
                buyin = buyinText;
                fee = wxS("0");
            }
            buyin = fixMoney(buyin);
            fee = fixMoney(fee);
        }
        if (!realMoney)
        {
            buyin = wxS("P") + buyin;
            fee = wxS("P") + fee;
        }
        wxString stakesPart =
            wxFormatNumber(m_smallBlindValue, 0, true) + wxS("/") + wxFormatNumber(m_bigBlindValue, 0, true) + suffix;
        stakesPart.Replace(wxS(","), wxS(""));
        m_limit = buyin + wxS("+") + fee + wxS("|") + stakesPart;
        m_limit.Replace(wxS(".00"), wxS(""));
    }
    else
    {
        m_gameType = wxS("Cash");
        // A cash game with a suffix is named by its high stake, so "$0.50/$1 NL" becomes "$1 NL".
        // Without one, as for a fixed limit, both stakes stay.
        if (!suffix.empty())
            m_limit = (realMoney ? wxString() : wxString(wxS("P"))) + high + suffix;
    }

    wxString tableName;
    if (line.Contains(wxS("(Real Money)")))
        tableName = between(line, wxS("Table "), wxS(" (Real"));
    else if (line.Contains(wxS("(Practice")))
        tableName = between(line, wxS("Table "), wxS(" (Practice"));
    else if (line.Contains(wxS("(Play")))
        tableName = between(line, wxS("Table "), wxS(" (Play"));
    else
        tableName = after(line, wxS("Table "));

    m_maxSeats = 0;
    const wxString lower = tableName.Lower();
    if (lower.Contains(wxS("max")))
    {
        // In "Oslo 6 Max" the blank before "max" is at 6 and the one before it at 4, so the number
        // between them is 6. A tournament table loses that part: six characters for " 6 Max",
        // seven for " 10 Max". A cash table keeps it and gets its limit added in brackets. A name
        // with nothing before the number finds no second blank and leaves the size at 0.
        const size_t p = lower.find(wxS(" max"));
        const size_t q = p == wxString::npos || p == 0 ? wxString::npos : lower.rfind(' ', p - 1);
        if (p != wxString::npos && q != wxString::npos)
        {
            m_maxSeats = wxGetAsInt(stripped(tableName.Mid(q, p - q)), 10, 0);
            if (!m_tourneyNo.empty())
                tableName.Replace(tableName.Mid(q, m_maxSeats == 10 ? 7 : 6), wxS(""));
            else
                tableName += wxS(" (") + m_limit + wxS(")");
        }
    }
    else if (!m_tourneyNo.empty())
    {
        // The table line of a tournament may not tell the size. The file name then does, and
        // otherwise 0 stands for unknown.
        const wxString& file = getFileName();
        if (file.Contains(wxS("Heads Up")))
            m_maxSeats = 2;
        else if (m_siteNumber == 3 && (file.Contains(wxS("6 Handed")) || file.Contains(wxS("6-Handed")) ||
                                       file.Contains(wxS("6-max")) || file.Contains(wxS("6 max"))))
            m_maxSeats = 6;
    }
    // Comes before the size is added, so the order in the limit is "$1 NL FAST (6 max)".
    if (m_snap)
    {
        m_limit += wxS(" FAST");
        ignoreInHud(true);
        ignoreSeatInSession(true);
        if (m_gameType == wxS("Tournament"))
            tableName = m_tourneyNo + wxS(" ") + tableName;
    }
    if (m_maxSeats >= 2 && m_maxSeats <= 8)
        m_limit += wxString::Format(wxS(" (%d max)"), m_maxSeats);
    onHandInfo(m_game, m_gameType, tableName, m_limit, m_tourneyNo, m_maxSeats);
    m_section = SECTION_PLAYERS;
}

// ---- Moves between sections and the line filter ----------------------------------------------

void PacificHandHistory::checkNextSection(wxString& line)
{
    // Moves to the next section at a "** " line. The line has been dispatched already, so a board
    // line is handed straight to processStreet to have its cards read.
    if (line.StartsWith(wxS("** ")))
    {
        const wxString lower = line.Lower();
        if (lower.Contains(wxS("** dealing down ")))
        {
            // Only the first of these lines may begin the action; the count keeps a repeated one
            // from doing so.
            if (m_dealingDownCount++ == 0)
                actionBegins();
        }
        else if (lower.Contains(wxS("** dealing flop")))
        {
            // Has to run before the section changes: the folds it makes up go through nextLine and
            // must reach the street that is ending.
            foldMissingPlayers();
            m_section = SECTION_FLOP;
            processStreet(line, SECTION_FLOP);
        }
        else if (lower.Contains(wxS("** dealing turn")))
        {
            foldMissingPlayers();
            m_section = SECTION_TURN;
            processStreet(line, SECTION_TURN);
        }
        else if (lower.Contains(wxS("** dealing river")))
        {
            foldMissingPlayers();
            m_section = SECTION_RIVER;
            processStreet(line, SECTION_RIVER);
        }
        else if (lower.Contains(wxS("** summary")) && m_section != SECTION_SUMMARY)
        {
            // The folds come first here too, since onActionEnd closes the action they belong to.
            foldMissingPlayers();
            m_section = SECTION_SUMMARY;
            onActionEnd();
        }
    }
    if (!m_headerBrand.empty() && startsWithBrandHeader(line, m_headerBrand, wxS(" Hand History ")))
    {
        // A new hand starts inside this one. The pushed blank line closes or reports the open
        // hand, and the header is then read as the start of the next.
        pushLine(wxS(""), false, false);
        pushLine(line, false, false);
        line.clear();
    }
}

bool PacificHandHistory::verifyLine(wxString& line)
{
    // Filters lines that can turn up on any street. False tells the caller to stop, either because
    // the line carries no action or because the hand was ended, dropped or moved to the summary
    // here.
    if (line.StartsWith(wxS(">")))
        return false;
    // Chat has the form "name: text". Lines with stars are let through, as they may hold a colon
    // of their own.
    if (line.Contains(wxS(": ")) && !line.StartsWith(wxS("** ")))
        return false;
    if (line == wxS("Connection Lost due to some reason"))
    {
        onError(wxS("Connection Lost. Game #") + m_handNo + wxS(". Request this hand manually."));
        abandon();
        return false;
    }
    // With a winner on record the hand is complete, and a pushed blank line closes it. Without one
    // it is dropped without an error.
    if (line == wxS("Table Closed"))
    {
        if (m_collectedCount <= 0)
        {
            abandon();
            return false;
        }
        pushLine(wxS(""), false, false);
    }
    // Shown cards can come before a summary line. The action is ended first, then the line is read
    // as part of the summary; false keeps the caller from reading it again.
    if (m_section != SECTION_SUMMARY &&
        (line.Contains(wxS(" does not show cards")) ||
         ((line.Contains(wxS(" shows ")) || line.Contains(wxS(" show "))) && line.Contains(wxS(" [")))))
    {
        onActionEnd();
        m_section = SECTION_SUMMARY;
        processSummary(line);
        return false;
    }
    if (line == wxS("Hand cancelled"))
    {
        onWarning(wxS("Encountered cancelled hand history."), false);
        abandon();
        return false;
    }
    // A header before the end of a hand costs that hand, but the header is pushed back so that the
    // next one is read in full.
    if ((!m_headerBrand.empty() && startsWithBrandHeader(line, m_headerBrand, wxS(" Hand History for Game "))) ||
        line.StartsWith(wxS("#Game No ")) || line.StartsWith(wxS("Game #<")))
    {
        onError(wxS("Encountered unexpected end of hand history."));
        m_section = SECTION_GAME_INFO;
        pushLine(line, false, false);
        return false;
    }
    return true;
}

// ---- Money --------------------------------------------------------------------------------

wxString PacificHandHistory::fixMoney(const wxString& text) const
{
    // Brings amounts of both number styles to plain digits with a point and the currency sign in
    // front. "1.234,50" with a euro sign at the end becomes 1234.50 with the sign before it,
    // "$1,234.50" becomes "$1234.50" and the chip count "1.500" becomes "1500".
    wxString out;
    for (const wxUniChar c : text)
        if (moneyChars().Find(c) != wxNOT_FOUND)
            out += c;
    // The sign goes to the front because the tests below count places from the end, where digits
    // have to stand.
    if (out.EndsWith(wxS("$")))
        out = wxS("$") + out.Left(out.length() - 1);
    else if (!m_euro.empty() && out.EndsWith(m_euro))
        out = m_euro + out.Left(out.length() - m_euro.length());
    auto thirdFromEnd = [&out]() -> int { return static_cast<int>(out.length()) - 3; };
    if (thirdFromEnd() >= 0 && out[thirdFromEnd()] == ',')
        out[thirdFromEnd()] = '.';
    // Three or more characters after the first point mean that it parts thousands, so points and
    // commas trade places. The decimals may have become a comma by that and are set right again
    // after the loop. "1.234.50" turns into "1,234,50" and then into "1,234.50".
    const size_t point = out.find('.');
    if (point != wxString::npos && out.length() - point - 1 >= 3)
    {
        for (size_t i = 0; i < out.length(); ++i)
        {
            if (out[i] == '.')
                out[i] = ',';
            else if (out[i] == ',')
                out[i] = '.';
        }
    }
    if (out.length() >= 4 && out[thirdFromEnd()] == ',')
        out[thirdFromEnd()] = '.';
    if (out.Contains(wxS(",")) && !out.EndsWith(wxS(",00")))
        out.Replace(wxS(","), wxS(""));
    return out;
}

wxString PacificHandHistory::detectCurrency(const wxString& text) const
{
    if (text.Contains(wxS("$")))
        return wxS("$");
    if (!m_euro.empty() && text.Contains(m_euro))
        return m_euro;
    if (text.Contains(wxS("P")))
        return wxS("P");
    return wxString();
}

double PacificHandHistory::money(const wxString& text) const
{
    return convertCurrencyToDollars(fixMoney(text));
}

// A comma before "000" parts thousands and is dropped, another one becomes a point: "1,000" gives
// "1000" and "2,50" gives "2.50". "1,500" gives "1.500", which fixMoney later reads as 1500.
wxString PacificHandHistory::fixTournamentBuyin(wxString text)
{
    wxString out;
    for (size_t i = 0; i < text.length(); ++i)
    {
        if (text[i] == ',')
        {
            if (text.Mid(i + 1, 3) == wxS("000"))
                continue;
            out += '.';
        }
        else
            out += text[i];
    }
    return out;
}

// ---- Seats ----------------------------------------------------------------------------------

int PacificHandHistory::seatOf(const wxString& name) const
{
    // Free seats have an empty name, so an empty one would match the first of them. The result is
    // an index from 0 to 9, one below the seat number in the file.
    if (name.empty())
        return -1;
    for (int i = 0; i < 10; ++i)
        if (m_playerNames[i] == name)
            return i;
    return -1;
}

int PacificHandHistory::seatedCount() const
{
    int count = 0;
    for (const wxString& name : m_playerNames)
        if (!name.empty())
            ++count;
    return count;
}

void PacificHandHistory::processPlayers(wxString& line)
{
    const bool actionLine =
        line.Contains(wxS(" checks")) || line.Contains(wxS(" folds")) || line.Contains(wxS(" raises")) || line.Contains(wxS(" calls"));
    const bool lastHeldIsPost =
        m_heldSeatLines.getCount() > 0 && m_heldSeatLines[m_heldSeatLines.getCount() - 1].Contains(wxS("posts"));
    // Works in two passes. Lines are held at first, until an action follows a post or a "** " line
    // comes; replaySeatLines then sends them through here again with holding switched off, and
    // they take the branches below.
    if (!((actionLine && lastHeldIsPost) || !m_holdSeatLines || line.StartsWith(wxS("** "))))
    {
        if (!line.EndsWith(wxS("folds")))
        {
            if (line.StartsWith(wxS("Seat")) && line.EndsWith(wxS(")")))
                ++m_playerCount;
            // The posts are noted while their lines are still held, because replaySeatLines tests
            // these flags before it reads them.
            if (line.Contains(wxS("big blind")))
                m_bigBlindPosted = true;
            else if (line.Contains(wxS("small blind")))
                m_smallBlindPosted = true;
            m_heldSeatLines.add(line);
            return;
        }
        // A fold before the posts: the player takes no part in the hand.
        const wxString name = before(line, wxS(" folds"));
        int posts = 0;
        for (int i = 0; i < m_heldSeatLines.getCount(); ++i)
            if (m_heldSeatLines[i].Contains(wxS(" posts ")))
                ++posts;
        // With at most one post held, the seat line of the folder is taken out, and the count with
        // it. A count of one leaves nobody to play against, and the hand is dropped as cancelled.
        if (posts <= 1)
        {
            for (int i = 0; i < m_heldSeatLines.getCount(); ++i)
                if (m_heldSeatLines[i].StartsWith(wxS("Seat")) && m_heldSeatLines[i].Contains(name))
                {
                    m_heldSeatLines.removeAt(i);
                    --m_playerCount;
                    if (m_playerCount == 1)
                    {
                        onWarning(wxS("Hand #") + m_handNo + wxS(" Cancelled"), false);
                        abandon();
                    }
                    break;
                }
        }
        line.clear();
        return;
    }

    if (line.StartsWith(wxS("Seat ")) && line.EndsWith(wxS(" is the button")))
    {
        m_buttonSeat = wxGetAsInt(between(line, wxS("Seat "), wxS(" is")), 10, 0);
        onSeatButton(m_buttonSeat);
    }
    else if (line.StartsWith(wxS("Seat ")))
    {
        const int seat = wxGetAsInt(between(line, wxS("Seat "), wxS(":")), 10, 0);
        // A seat outside the ten of the client has no place in the tables: refused like
        // an eleventh player.
        if (m_playerCount > 9 || seat < 1 || seat > 10)
        {
            onError(wxS("Too many players in hand."));
            abandon();
        }
        else
            readSeatLine(line);
    }
    else if (line.EndsWith(wxS(" has left the table.")))
    {
        // Without a name the seat is passed over later, so foldMissingPlayers makes up no fold for
        // a player who left.
        const int seat = seatOf(before(line, wxS(" has left")));
        if (seat >= 0)
            m_playerNames[seat].clear();
    }
    else if (line.Contains(wxS(" posts ")))
        processPost(line);
    else if (m_holdSeatLines || line.StartsWith(wxS("** ")) ||
             (actionLine && (m_bigBlindPosted || m_smallBlindPosted)))
        replaySeatLines(line, actionLine);
    else
    {
        if (m_section == SECTION_PLAYERS)
            verifyLine(line);
        if (!m_bigBlindPosted && m_smallBlindPosted && line.StartsWith(wxS("** Summary")))
            m_section = SECTION_SUMMARY;
    }
}

// The last " (" parts name and stack, so a name may hold brackets itself: "Seat 3: Ace (x) (
// $12.50 )" gives "Ace (x)" and 12.50. A line without a colon or a bracket is ignored.
void PacificHandHistory::readSeatLine(const wxString& line)
{
    const int seat = wxGetAsInt(between(line, wxS("Seat "), wxS(":")), 10, 0);
    const size_t colon = line.find(':');
    const size_t open = line.rfind(wxS(" ("));
    if (colon == wxString::npos || open == wxString::npos || open < colon + 2)
        return;
    const wxString name = line.Mid(colon + 2, open - colon - 2);
    wxString stackText = stripped(between(line.Mid(line.rfind('(')), wxS("("), wxS(")")));
    if (stackText.Contains(wxS("+")))
        stackText = wxString::Format(wxS("$%.2f"), wxGetAsDouble(after(stackText, wxS("$")), 0));
    double stack = money(stackText);
    // The winner's seat is left over from an earlier attempt at this cash hand. It is an index,
    // hence the 1 added; with no winner known it is -1 and matches no seat. A stack of 20 is then
    // read as 19.50.
    if (m_tourneyNo.empty() && (onRetry() & 2) != 0 && seat == m_firstWinnerSeat + 1)
        stack -= 0.5;
    onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
    m_playerNames[seat - 1] = name;
    m_seatStacks[seat - 1] = stack;
    m_seatCommitted[seat - 1] = 0;
    // Later stacks are measured against the first one. Equal stacks are one of the signs
    // replaySeatLines needs for a double-or-nothing table.
    if (m_playerCount == 0)
    {
        m_firstStack = stack;
        m_equalStacks = true;
    }
    else if (std::fabs(stack - m_firstStack) > kTolerance)
        m_equalStacks = false;
    ++m_playerCount;
}

// Reads the held lines for good, then the line that ended the holding. That line is a "** " line
// or the first action.
void PacificHandHistory::replaySeatLines(wxString& line, bool actionLine)
{
    bool removed = false;
    if (actionLine && line.EndsWith(wxS("folds")) && (m_bigBlindPosted || m_smallBlindPosted))
    {
        const wxString name = before(line, wxS(" folds"));
        // Looks for the last line that mentions the folder. If it is the seat line, the player
        // posted nothing and is taken out of the hand; if it is a post, the seat stays and the
        // fold is played as an action.
        for (int i = m_heldSeatLines.getCount() - 1; i >= 0; --i)
        {
            if (!m_heldSeatLines[i].Contains(name))
                continue;
            if (!m_heldSeatLines[i].StartsWith(wxS("Seat")))
                break;
            m_heldSeatLines.removeAt(i);
            removed = true;
        }
    }
    // Has to be off before the replay, or processPlayers would hold the lines once more. The count
    // restarts because readSeatLine counts the seats anew.
    m_holdSeatLines = false;
    m_playerCount = 0;
    const Array<wxString> held = m_heldSeatLines;
    m_heldSeatLines = Array<wxString>();
    // The big blind starts the action on the way; the posts after it are still replayed.
    for (int i = 0; i < held.getCount() && m_section != SECTION_GAME_INFO; ++i)
    {
        wxString heldLine = held[i];
        processPlayers(heldLine);
    }
    if (m_section == SECTION_GAME_INFO)
        return;
    if (!actionLine)
        checkNextSection(line);
    else if (removed)
    {
        // The fold has been dealt with by removing the seat, so its line is emptied and only the
        // action is started.
        actionBegins();
        line.clear();
    }
    else
    {
        // There was no dealing line between the posts and this action. One is made up to begin the
        // action, after which the line is read as preflop.
        wxString dealing = wxS("** Dealing down cards **");
        checkNextSection(dealing);
        m_section = SECTION_PREFLOP;
        processPreflop(line);
    }
    // Half the field is paid in such a tournament, so ten equal stacks mean that it ends at five
    // players. The number test limits this to the first hand read of the tournament.
    if (!m_tourneyNo.empty() && m_tourneyNo != m_prevTourneyNo && m_equalStacks && m_playerCount >= 6 &&
        (getFileName().Contains(wxS("Double or Nothing")) || getFileName().Contains(wxS("DoN"))))
        onTnyEndAtXPlayers(m_playerCount / 2);
}

// "X posts small blind [$0.50]" gives the kind "small" and the amount 0.50. The poster has to be a
// seated player, otherwise the hand is refused, since no stack could be charged.
void PacificHandHistory::processPost(wxString& line)
{
    const wxString kind = between(line, wxS("posts "), wxS(" ")).Lower();
    const wxString amountText = between(line, wxS("["), wxS("]"));
    const wxString name = before(line, wxS(" posts"));
    const int seat = seatOf(name);
    if (seat < 0)
    {
        onError(wxS("Unable to locate player in hand: ") + name + wxS(" (hand #") + m_handNo + wxS(")"));
        abandon();
        return;
    }
    double amount = money(amountText);
    if (kind == wxS("ante"))
    {
        m_facingBigBlind = false;
        m_anteAmount = amount;
        onAntePost(name, amount);
        if (adjustStack(name, amount))
        {
            // When the antes take the stack of everyone seated, no blind needs to follow. The big
            // blind then counts as posted, because actionBegins would refuse to start without it.
            ++m_anteAllInCount;
            if (m_anteAllInCount == seatedCount())
            {
                m_allInOnAntes = true;
                m_bigBlindPosted = true;
            }
        }
        // The highest ante names the limit, since a short stack may post less: after 5 and 25 it
        // is 25.
        if (amount > convertCurrencyToDollars(fixMoney(m_anteText)))
            m_anteText = m_tourneyNo.empty() ? amountText : wxString::Format(wxS("%.0f"), amount);
        return;
    }
    // This payment leaves the stack before play, so the player is reported again with what
    // remains: 20.00 less 0.50 is 19.50. onHandEnd gets the total.
    if (kind == wxS("jackpot"))
    {
        m_jackpotTotal += amount;
        adjustStack(name, amount);
        onPlayerInfo(seat + 1, name, m_seatStacks[seat], 0, false, wxString(), 0);
        return;
    }
    // The first two posts are taken by their word, while a third or later one is dead whatever it
    // says.
    ++m_blindPostCount;
    bool dead = m_blindPostCount >= 3 || kind == wxS("dead");
    if (!dead)
    {
        if (kind == wxS("small"))
        {
            m_facingBigBlind = false;
            onBlindPostSmall(name, amount, 0);
            adjustStack(name, amount);
            m_smallBlindPosted = true;
        }
        else if (kind == wxS("big"))
        {
            onBlindPostBig(name, amount, 0);
            m_postedBigBlind = amount;
            adjustStack(name, amount);
            m_bigBlindPosted = true;
            if (amount > kTolerance)
                m_facingBigBlind = true;
            // Read after adjustStack, which sets the bit when the blind takes the whole stack.
            // parseAction needs it to correct the calls of such a blind.
            m_bigBlindAllIn = (m_allInSeats & (1u << seat)) != 0;
            if (!m_actionStarted)
                actionBegins();
        }
        return;
    }
    // A post in two parts, as "$0.50 + $1", is added up to 1.50. fixMoney alone would run the
    // digits of both together.
    if (amountText.Contains(wxS(" + ")))
        amount = money(before(amountText, wxS(" +"))) + money(after(amountText, wxS("+ ")));
    onBlindPostDead(name, amount);
    adjustStack(name, amount);
}

// Takes the amount from the stack and adds it to what the player has put in during the hand. True
// means that the stack is spent, also when the amount was larger than the stack. The all-in bit
// set here lasts until the next header. An unknown name changes nothing.
bool PacificHandHistory::adjustStack(const wxString& name, double amount)
{
    for (int i = 9; i >= 0; --i)
        if (!name.empty() && m_playerNames[i] == name)
        {
            m_seatStacks[i] -= amount;
            m_seatCommitted[i] += amount;
            if (m_seatStacks[i] < kTolerance)
            {
                m_allInSeats |= 1u << i;
                return true;
            }
            return false;
        }
    return false;
}

void PacificHandHistory::actionBegins()
{
    // Runs once per hand and not before the big blind. It is reached from the big blind itself,
    // from the dealing line and from replaySeatLines.
    if (m_actionStarted || !m_bigBlindPosted)
        return;
    m_actionStarted = true;
    const int retry = onRetry();
    // The ante goes after the first word of the limit: "$10+$1|100/200 NL" with an ante of 25
    // becomes "$10+$1|100/200 Ante 25 NL". onHandInfo has reported the limit without it, so the
    // new text is sent on its own.
    if (!m_anteText.empty() && m_limit.Contains(wxS(" ")))
    {
        m_limit = before(m_limit, wxS(" ")) + wxS(" Ante ") + m_anteText + wxS(" ") + after(m_limit, wxS(" "));
        while (m_limit.Replace(wxS("  "), wxS(" ")) > 0)
        {
        }
        onHandLimit(m_limit);
    }
    unsigned long long flags = 0x2ULL | 0x1000000ULL;
    if (retry < 7)
        flags |= 0x200ULL;
    if ((retry & 2) == 0)
        flags |= 0x4000000ULL;
    // This value contains 0x4000000 as well. With a retry value of 6, bit 2 leaves that flag out
    // above and bit 4 puts it back here.
    if ((retry & 4) != 0)
        flags |= 0x44000000ULL;
    if (m_limit.Contains(wxS("$200 ")) || m_limit.Contains(wxS("$500 ")) || m_limit.Contains(wxS("$1,000 ")))
        flags |= 0x10000ULL;
    if (m_blast)
        flags |= 0x800000000ULL;
    m_section = SECTION_PREFLOP;
    onActionBegin(flags);
    // On a retry the seat found before is kept, because readSeatLine needs it to choose the stack
    // it lowers.
    if (retry == 0)
        m_firstWinnerSeat = -1;
}

// ---- Streets ----------------------------------------------------------------------------------

void PacificHandHistory::processPreflop(wxString& line)
{
    // The big blind opens this section, so later posts such as dead blinds arrive here and not in
    // processPlayers.
    if (line.Contains(wxS(" posts ")))
    {
        processPost(line);
        return;
    }
    if (!verifyLine(line))
        return;
    if (line.StartsWith(wxS("Dealt to ")))
    {
        // The search starts at 9, the length of "Dealt to ", and ends at the bracket, so a name
        // may hold blanks.
        const size_t open = line.find(wxS(" ["), 9);
        const wxString name = open == wxString::npos ? wxString() : line.Mid(9, open - 9);
        if (name.empty())
            return;
        // Cards that cannot be read refuse the hand. The exception is "[ s, s", which has suits
        // but no ranks and is passed over.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
            onDownCards(name, cards, true);
        else if (!line.Contains(wxS("[ s, s")))
        {
            onError(wxS("Unable to locate player cards"));
            abandon();
        }
        return;
    }
    if (line.StartsWith(wxS("** ")))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (parseAction(line, name, action, amount, allIn))
    {
        // Remembered beyond this street, since parseAction asks for it when it corrects a call.
        if (allIn)
            m_preflopAllIn = true;
        onPreflopAction(name, action, amount, allIn, kAllFlags);
    }
}

// Reads the board line of its street first, then the actions. checkNextSection sends the board
// line here right after the section change, and the next "** " line goes back to it.
void PacificHandHistory::processStreet(wxString& line, int section)
{
    if (!verifyLine(line))
        return;
    const wchar_t* board = section == SECTION_FLOP ? wxS("** dealing flop") : section == SECTION_TURN ? wxS("** dealing turn") : wxS("** dealing river");
    if (line.Lower().Contains(board))
    {
        const Array<wxString> cards = extractCards(line);
        const int needed = section == SECTION_FLOP ? 3 : 1;
        // Three cards are needed for the flop and one for the turn or river. extractCards returns
        // an empty list when one card is malformed, so that case is refused here as well.
        if (cards.getCount() != needed)
        {
            const wchar_t* error = section == SECTION_FLOP   ? wxS("Invalid flop line encountered: ")
                                : section == SECTION_TURN ? wxS("Invalid turn line encountered: ")
                                                          : wxS("Invalid river line encountered: ");
            onError(error + line);
            abandon();
            return;
        }
        if (section == SECTION_FLOP)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (section == SECTION_TURN)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        // A new street starts without a bet, so the first "bets" on it is reported as a bet again.
        m_streetBetCount = 0;
        return;
    }
    if (line.StartsWith(wxS("** ")))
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
    if (section == SECTION_FLOP)
        onFlopAction(name, action, amount, allIn, kAllFlags);
    else if (section == SECTION_TURN)
        onTurnAction(name, action, amount, allIn, kAllFlags);
    else
        onRiverAction(name, action, amount, allIn, kAllFlags);
}

// Finds the player by the name at the start of the line, then reads the verb and the amount. It
// also updates the seat masks and stacks, so it must see a line just once. False means that there
// is no action to report.
bool PacificHandHistory::parseAction(const wxString& line, wxString& name, e_action& action, double& amount,
                                     bool& allIn)
{
    int seat = -1;
    for (int i = 0; i < 10; ++i)
        if (!m_playerNames[i].empty() && line.StartsWith(m_playerNames[i]))
        {
            seat = i;
            break;
        }
    // An action by someone not seated makes the hand unusable. Other lines without a player are
    // simply ignored. The hand number stays set, and the flag keeps processGameInfo from reporting
    // the next line too.
    if (seat < 0)
    {
        if (line.Contains(wxS("folds")) || line.Contains(wxS("checks")) || line.Contains(wxS("calls")) || line.Contains(wxS("bets")) ||
            line.Contains(wxS("raises")))
        {
            onError(wxS("Player name error"));
            m_section = SECTION_GAME_INFO;
            m_playerNameError = true;
        }
        return false;
    }
    name = m_playerNames[seat];
    wxString rest = line.Mid(name.length() + 1);
    rest.Trim(false);
    if (rest.empty())
        return false;
    // A verb that ends the line may carry a full stop, as in "folds.", which is taken off before
    // the comparison.
    wxString verb = rest.Contains(wxS(" ")) ? before(rest, wxS(" ")) : rest;
    if (!rest.Contains(wxS(" ")) && verb.EndsWith(wxS(".")))
        verb.RemoveLast();
    const unsigned int bit = 1u << seat;
    allIn = false;
    amount = 0;
    bool bracketed = false;
    if (verb == wxS("folds"))
    {
        action = e_fold;
        m_foldedSeats |= bit;
    }
    else if (verb == wxS("checks"))
    {
        action = e_check;
        m_actedSeats |= bit;
    }
    else if (verb == wxS("calls") || verb == wxS("Disconnect"))
    {
        action = e_call;
        m_actedSeats |= bit;
        bracketed = true;
    }
    else if (verb == wxS("bets"))
    {
        // A second "bets" on the same street is a raise. The count goes up with calls as well,
        // since they too carry an amount.
        action = m_streetBetCount != 0 ? e_raise : e_bet;
        m_actedSeats |= bit;
        bracketed = true;
    }
    else if (verb == wxS("raises"))
    {
        action = e_raise;
        m_actedSeats |= bit;
        bracketed = true;
    }
    else if (verb == wxS("is") && containsIgnoreCase(rest, wxS(" all-In")))
    {
        action = e_allin;
        allIn = true;
        m_actedSeats |= bit;
        m_allInSeats |= bit;
    }
    else
        return false;
    if (bracketed)
    {
        amount = money(betweenReverse(rest, wxS("["), wxS("]")));
        if (action == e_raise || action == e_bet)
            m_facingBigBlind = false;
        ++m_streetBetCount;
        // The stack is charged before the all-in test and before the correction below, so the
        // committed sum there includes this amount.
        adjustStack(name, amount);
        if (m_seatStacks[seat] < kTolerance)
            allIn = true;
        // Corrects a call when the big blind is all-in. The seat arrays keep the written amount;
        // only the reported one changes.
        if (action == e_call && m_bigBlindAllIn)
        {
            const double committed = m_seatCommitted[seat];
            if (m_facingBigBlind)
            {
                // Without a raise so far, a caller behind an all-in caller is brought to the ante
                // plus the blind as posted. With no ante, a posted blind of 6 and 5 already in, a
                // written call of 5 makes 10 committed, and 5 - 10 + 0 + 6 leaves a call of 1.
                if ((m_allInSeats & bit) != 0)
                    m_allInBlindCaller = true;
                else if (m_allInBlindCaller)
                    amount = amount - committed + m_anteAmount + m_postedBigBlind;
            }
            else if (std::fabs(m_postedBigBlind) < kTolerance && !allIn && m_preflopAllIn)
            {
                // Here the big blind had nothing left to post. A call that goes past the highest
                // sum put in by another player is cut to it: with 30 committed including a call of
                // 20, and 25 as the highest other sum, 25 - 30 + 20 gives 15. A result of zero or
                // less leaves the amount alone.
                double most = 0;
                for (int i = 0; i < 10; ++i)
                    if (i != seat)
                        most = std::max(most, m_seatCommitted[i]);
                if (committed - most > kTolerance && most - committed + amount > kTolerance)
                    amount = most - committed + amount;
            }
        }
    }
    return true;
}

// Reads the last bracket of the line, so earlier brackets do no harm. One malformed card empties
// the whole list, and callers take an empty list as unreadable. "10h" becomes "Th".
Array<wxString> PacificHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t close = line.find(']', open);
    if (close == wxString::npos)
        return cards;
    wxString list = line.Mid(open + 1, close - open - 1);
    list.Replace(wxS(","), wxS(" "));
    const wxString danish = PacificOptions::danishBrand();
    for (wxString piece : wxSplit(list, ' ', '\0'))
    {
        if (piece.empty())
            continue;
        if (piece.StartsWith(wxS("10")) && piece.length() == 3)
            piece = wxS("T") + piece.Right(1);
        else if (piece.length() != 2)
            return Array<wxString>();
        else if (!danish.empty() && m_brand == danish)
        {
            // Files of this brand use other letters for the jack and the queen, so they are turned
            // into J and Q.
            if (piece[0] == 'B')
                piece[0] = 'J';
            else if (piece[0] == 'D')
                piece[0] = 'Q';
        }
        else if (m_brand == wxS("TowerTorneosPoker") && !m_spanishSuitsChecked)
        {
            // This brand has files with other suit letters: c, p and t stand for h, s and c, so
            // "Dp" becomes "Ts". An h or s as the suit shows that the file uses the usual letters,
            // and the conversion is off from then on.
            const wxUniChar suit = piece[1];
            if (suit == 'h' || suit == 's')
                m_spanishSuitsChecked = true;
            else
            {
                if (suit == 'c')
                    piece[1] = 'h';
                else if (suit == 'p')
                    piece[1] = 's';
                else if (suit == 't')
                    piece[1] = 'c';
                if (piece[0] == 'D')
                    piece[0] = 'T';
            }
        }
        cards.add(piece);
    }
    return cards;
}

// Makes up a fold for a seated player who neither acted nor folded nor is all-in by the end of the
// street. On a street where nobody acted nothing is missing, so it returns at once.
void PacificHandHistory::foldMissingPlayers()
{
    if (m_actedSeats == 0)
        return;
    for (int i = 0; i < 10; ++i)
    {
        const unsigned int bit = 1u << i;
        if (m_playerNames[i].empty() || ((m_allInSeats | m_actedSeats | m_foldedSeats) & bit) != 0)
            continue;
        // Collects the other players still in the hand. If they are exactly the ones all-in, this
        // player had nothing to decide and gets no fold. With two players left and the second
        // all-in, both masks hold that one bit.
        unsigned int others = 0;
        for (int k = 0; k < 10; ++k)
            if (k != i && !m_playerNames[k].empty() && (m_foldedSeats & (1u << k)) == 0)
                others |= 1u << k;
        if (others != m_allInSeats)
        {
            logMessage(wxS("Import"), wxString::Format(wxS("fold missing player:%s"), m_playerNames[i]));
            // Goes through nextLine, so the fold is recorded like one from the file. It also sets
            // the folded bit, which the masks of the following seats then take into account.
            nextLine(wxString::Format(wxS("%s folds"), m_playerNames[i]));
        }
    }
    // The next street counts its own actors.
    m_actedSeats = 0;
}

// ---- Summary --------------------------------------------------------------------------------

void PacificHandHistory::processSummary(wxString& line)
{
    // Reads winners, shown cards and tournament exits after the action. The hand is closed by the
    // blank line that follows, and for that nextLine needs a winner counted here.
    auto refuseCards = [this]() {
        onError(wxS("Unable to locate player cards"));
        abandon();
    };
    auto folded = [this](const wxString& name) {
        const int seat = seatOf(name);
        return seat >= 0 && (m_foldedSeats & (1u << seat)) != 0;
    };
    if (line.Contains(wxS(" collected ")))
    {
        const wxString name = before(line, wxS(" collected"));
        const double amount = money(stripped(between(line, wxS(" collected ["), wxS("]"))));
        ++m_collectedCount;
        const bool flag = m_timeBeforeYear || (onRetry() & 1) != 0;
        onWinner(name, amount, flag, false, -1);
        // The first winner is kept for a later attempt at the hand; showdown may still move it to
        // another seat.
        if (m_firstWinnerSeat == -1)
            m_firstWinnerSeat = seatOf(name);
        return;
    }
    // "[ ," has no cards in it and is reported as mucked with an empty list. Another list that
    // cannot be read refuses the hand. Cards shown by a player who had folded are passed over.
    if (line.Contains(wxS(" shows ")) && line.Contains(wxS(" [")))
    {
        const wxString name = before(line, wxS(" shows "));
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 0 && !line.Contains(wxS("[ ,")))
            refuseCards();
        else if (!folded(name))
            showdown(name, cards, line.Contains(wxS("[ ,")));
        return;
    }
    if (line.Contains(wxS(" doesn't show [")) && line.Contains(wxS(" [")))
    {
        const wxString name = before(line, wxS(" doesn't show "));
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 0)
            refuseCards();
        else if (!folded(name))
            showdown(name, cards, true);
        return;
    }
    if (line.Contains(wxS(" mucks [")) && line.Contains(wxS(" [")))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 0)
            refuseCards();
        else
            showdown(before(line, wxS(" mucks ")), cards, true);
        return;
    }
    if (!line.Contains(wxS(" finished in ")))
    {
        if (line.StartsWith(wxS("Congratulations, ")))
        {
            // The full stop has to go, because fixMoney keeps points as part of the amount.
            wxString amount = after(line, wxS(" won "));
            if (amount.EndsWith(wxS(".")))
                amount.RemoveLast();
            onTnySumPlace(between(line, wxS(", "), wxS("! You")), 1, money(amount), false, 0, false);
        }
        else if (line.StartsWith(wxS("**")) || line.StartsWith(wxS("#Game No ")) || line.StartsWith(wxS("Game #<")))
        {
            // The next part begins without a blank line. One is pushed to close this hand,
            // followed by the line itself. With no winner so far the count becomes -1, which makes
            // nextLine report an early end instead.
            pushLine(wxS(""), false, false);
            pushLine(line, false, false);
            line.clear();
            if (m_collectedCount == 0)
                m_collectedCount = -1;
        }
        else
            verifyLine(line);
        return;
    }
    // Two wordings are read, with and without "Player " in front, and likewise two forms for the
    // place and the prize. The second form is tried when the first gives nothing.
    wxString name = between(line, wxS("Player "), wxS(" finished"));
    if (name.empty())
        name = before(line, wxS(" finished"));
    wxString place = between(line, wxS(" in "), wxS(" place"));
    if (place.empty())
        place = between(line, wxS(" in "), wxS("."));
    wxString amount = after(line, wxS(" received "));
    if (amount.empty())
        amount = after(line, wxS(" and won "));
    if (amount.EndsWith(wxS(".")))
        amount.RemoveLast();
    onTnySumPlace(name, wxGetAsInt(place, 10, 0), money(amount), false, 0, false);
    // The name is cleared so that the search below finds the player who is left. When second place
    // is gone, that player is reported as first, with no winnings.
    const int seat = seatOf(name);
    if (seat >= 0)
        m_playerNames[seat].clear();
    if (place == wxS("2"))
        for (const wxString& other : m_playerNames)
            if (!other.empty())
            {
                onTnySumPlace(other, 1, 0, false, 0, false);
                break;
            }
}

void PacificHandHistory::showdown(const wxString& name, const Array<wxString>& cards, bool mucked)
{
    // Moves the kept seat to a shown hand with the smaller remaining stack: a stack of 3 replaces
    // one of 8. A retry then takes its half dollar from that seat.
    const int seat = seatOf(name);
    if (seat >= 0 && m_firstWinnerSeat >= 0 && m_seatStacks[seat] < m_seatStacks[m_firstWinnerSeat])
        m_firstWinnerSeat = seat;
    onShowdown(name, cards, mucked);
}

// ---- Tournament summaries --------------------------------------------------------------------

void PacificHandHistory::processTnySumInfo(wxString& line)
{
    // Lines with a colon are fields, the others describe players. The number field opens the
    // summary.
    if (line.Contains(wxS(":")))
    {
        const wxString key = stripped(before(line, wxS(":")));
        const wxString value = fixTournamentBuyin(stripped(after(line, wxS(":"))));
        if (key == wxS("Tournament ID"))
        {
            m_tourneyNo = value;
            m_tourneyIdSeen = true;
            m_rebuyAmount = m_addonAmount = 0;
            if (value.empty())
                m_tourneyNo = between(getFileName(), wxS("("), wxS(")"));
            onTnySumBegin(m_tourneyNo, false, false, false, true, false);
            onLine(m_summaryFirstLine);
        }
        else if (key == wxS("Buy-In"))
            m_buyinText = value;
        else if (key == wxS("Rebuy"))
        {
            m_rebuyAmount = money(value);
            onTnySumRebuy(m_rebuyAmount);
        }
        else if (key == wxS("Add-On"))
        {
            m_addonAmount = money(value);
            onTnySumAddon(m_addonAmount);
            // Without a rebuy price the add-on price is reported for rebuys too.
            if (m_rebuyAmount < kTolerance)
                onTnySumRebuy(m_addonAmount);
        }
        else if (key == wxS("Prize pool"))
            onTnySumPrizePool(money(value));
        return;
    }
    // The order matters, as the first pattern found in the file name wins. "Limit Oma" is also
    // part of "No Limit Oma" and "Pot Limit Oma", and "No Limit Oma" is part of "No Limit
    // OmahaHL", so the longer ones stand first.
    static const struct
    {
        const wchar_t* pattern;
        const wchar_t* limit;
        const wchar_t* game;
    } kGames[] = {{wxS("No Limit OmahaHL"), wxS("No Limit"), wxS("Omaha Hi/Lo")}, {wxS("No Limit Oma"), wxS("No Limit"), wxS("Omaha Hi")},
                  {wxS("Pot Limit Oma"), wxS("Pot Limit"), wxS("Omaha Hi")},      {wxS("Limit Oma"), wxS("Limit"), wxS("Omaha Hi")},
                  {wxS("No Limit Hol"), wxS("No Limit"), wxS("Holdem")},          {wxS("Pot Limit Hol"), wxS("Pot Limit"), wxS("Holdem")},
                  {wxS("Limit Hol"), wxS("Limit"), wxS("Holdem")}};
    for (const auto& game : kGames)
        if (getFileName().Contains(game.pattern))
        {
            onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(game.limit), game.game);
            break;
        }
    if (!m_buyinText.empty())
    {
        wxString buyin, fee;
        if (m_buyinText != wxS("Free"))
        {
            if (m_buyinText.Contains(wxS("+")))
            {
                buyin = before(m_buyinText, wxS("+")).Trim(true);
                fee = after(m_buyinText, wxS("+")).Trim(true);
            }
            else
                buyin = m_buyinText;
        }
        else
        {
            wxString currency;
            if (line.Contains(wxS("and won")))
                currency = after(line, wxS(" won ")).Contains(m_euro) ? m_euro : wxString(wxS("$"));
            buyin = fee = currency + wxS("0");
        }
        // Emptied so that the buy-in is reported once, at the first line about a player.
        m_buyinText.clear();
        onTnySumBuyin(fixMoney(buyin), fixMoney(fee), false);
    }
    if (line.Contains(wxS(" finished ")))
    {
        // The first place line ends the fields, and it has to be read here because nextLine has
        // already dispatched it.
        m_section = SECTION_TNYSUM_PLACE;
        processTnySumPlace(line);
    }
    else if (line.Contains(wxS(" performed ")))
    {
        const wxString name = before(line, wxS(" performed "));
        if (line.Contains(wxS(" rebuy")))
        {
            // "X performed 2 rebuys" at a price of 5 gives a count of 2 and a cost of 10.
            const int count = wxGetAsInt(between(line, wxS(" performed "), wxS(" rebuy")), 10, 0);
            onTnySumRebuys(name, count, count * m_rebuyAmount, 0, false);
        }
        else if (line.Contains(wxS(" add-ons")))
        {
            const int count = wxGetAsInt(between(line, wxS(" performed "), wxS(" add-ons")), 10, 0);
            onTnySumAddons(name, count, count * m_addonAmount, 0);
        }
    }
    // The stored text gets the number it lacks, taken from the file name by supportsHistory.
    if (!m_tourneyIdSeen)
        line = wxS("Tournament ID: ") + m_tourneyNo + wxS("\n") + line;
}

void PacificHandHistory::processTnySumPlace(const wxString& line)
{
    // "X finished 3/90 and won $50" gives place 3, 90 players and winnings of 50. The 9 below is
    // the length of " and won ". A line without a prize counts as 0, and one without name, place
    // or field size is ignored.
    const wxString name = before(line, wxS(" finished "));
    const wxString place = between(line, wxS(" finished "), wxS("/"));
    wxString players = betweenReverse(line, wxS("/"), wxS(" and"));
    if (players.empty())
        players = line.Contains(wxS("/")) ? line.AfterLast('/') : wxString();
    const size_t won = line.rfind(wxS(" and won "));
    const wxString amount = won == wxString::npos ? wxString() : line.Mid(won + 9);
    if (name.empty() || place.empty() || players.empty())
        return;
    const double winnings = amount.empty() ? 0 : money(amount);
    onTnySumPlayerCount(wxGetAsInt(players, 10, 0));
    onTnySumPlace(name, wxGetAsInt(place, 10, 0), winnings, false, 0, false);
}

// ---- Audit files ----------------------------------------------------------------------------

void PacificHandHistory::audit(const wxString& line)
{
    // The count line ends the table. Rows are ignored after it until a new header line brings the
    // columns.
    if (line.StartsWith(wxS("^^Count:")))
    {
        m_auditHeaderSeen = false;
        return;
    }
    if (line.StartsWith(STR_AUDIT_HEADER))
    {
        m_auditColumns = Array<wxString>();
        for (const wxString& piece : wxSplit(line, '^', '\0'))
            if (!piece.empty())
                m_auditColumns.add(piece);
        m_auditHeaderSeen = true;
        return;
    }
    if (!m_auditHeaderSeen)
        return;
    // Lines with FLUSH and SUBLINE are not in the file: the row code below pushes them, so that a
    // row is worked off in small steps.
    if (line.StartsWith(wxS("FLUSH")))
    {
        const wxString what = after(line, wxS(":"));
        if (what == wxS("PLACE"))
            onTnySumPlace(m_auditHero, m_auditPlace, m_auditWinnings, false, 0, true);
        else if (what == wxS("TTI"))
            onTnySumTableTypeInfo(m_auditTables, m_auditSeatsPerTable, m_auditSpeed, m_auditFlags);
        else if (what == wxS("TT"))
            onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(wxS("No Limit")), wxS("Holdem"));
        else if (what == wxS("END"))
            onTnySumEnd();
        return;
    }
    if (line.StartsWith(wxS("SUBLINE:")))
    {
        const wxString column = between(line, wxS("SUBLINE:"), wxS(":"));
        auditCell(column, after(line, column + wxS(":")));
        return;
    }
    Array<wxString> cells;
    for (const wxString& piece : wxSplit(line, '^', '\0'))
        if (!piece.empty())
            cells.add(piece);
    if (cells.getCount() == 0)
        return;
    for (int i = 0; i < cells.getCount() && i < m_auditColumns.getCount(); ++i)
    {
        // The number opens the tournament and resets the values of the last row. Cells to its
        // left, such as the tour type, are pushed and not read on the spot, so they arrive after
        // onTnySumBegin.
        if (m_auditColumns[i] == wxS("Tournament ID"))
        {
            m_auditFlags.clear();
            m_auditSpeed = wxS("N");
            m_auditTables = 0;
            m_auditSeatsPerTable = 9;
            m_auditPrizePoolPart.clear();
            m_auditFee.clear();
            m_auditWinnings = 0;
            m_auditPlace = 0;
            onTnySumBegin(cells[i], false, false, true, true, false);
        }
        else
            pushLine(wxS("SUBLINE:") + m_auditColumns[i] + wxS(":") + cells[i], false, false);
    }
    // These follow the cells because they report what the cells have gathered. END comes last,
    // since it closes the tournament.
    for (const wchar_t* flush : {wxS("FLUSH:PLACE"), wxS("FLUSH:TTI"), wxS("FLUSH:TT"), wxS("FLUSH:END")})
        pushLine(flush, false, false);
}

namespace
{
// A day number of the audit file (days since 1900 as the spreadsheet counts them) made a
// local time of whole hours.
wxDateTime auditDate(const wxString& cell)
{
    // Day 1 is 1 January 1900, hence the 24 hours taken off. A cell of 2.5 makes 60 - 24 = 36
    // hours, which is noon on 2 January. Parts of an hour are cut off.
    const double days = wxGetAsDouble(cell, 0);
    wxDateTime date(1, wxDateTime::Jan, 1900, 0, 0, 0);
    const long long hours = static_cast<long long>(24 * days - 24);
    date.Add(wxTimeSpan(static_cast<long>(hours), 0, 0));
    return date;
}
}

void PacificHandHistory::auditCell(const wxString& column, const wxString& value)
{
    // Known columns that are not used. They are listed so that they draw no warning about an
    // unknown header.
    if (column == wxS("Date") || column == wxS("Registration Type") || column == wxS("Registration DateTime") ||
        column == wxS("BuyIn $") || column == wxS("ReBuyin $") || column == wxS("Addon $"))
        return;
    if (column == wxS("Poker Tour Type"))
    {
        if (value == wxS("Multi Tables"))
            m_auditTables = 0;
        else if (value == wxS("Sit & Go"))
            m_auditFlags += wxS("S");
        else
            onWarning(wxS("unknown cell ") + column + wxS(":") + value, false);
    }
    else if (column == wxS("Tournament Name"))
        auditTournamentName(value);
    else if (column == wxS("Seating DateTime"))
        m_auditStart = auditDate(value);
    else if (column == wxS("Completed Player DateTime"))
    {
        m_auditEnd = auditDate(value);
        // Both times are reported together, so the seating column has to come before this one.
        onTnySumWhen(m_auditStart, m_auditEnd);
    }
    else if (column == wxS("Player Position"))
        m_auditPlace = wxGetAsInt(value, 10, 0);
    else if (column == wxS("Prizepool $"))
        m_auditPrizePoolPart = value;
    else if (column == wxS("Fee $"))
    {
        m_auditFee = value;
        // Needs the prize pool part from its own column, which therefore has to come first.
        onTnySumBuyin(wxS("$") + m_auditPrizePoolPart, wxS("$") + m_auditFee, false);
    }
    else if (column == wxS("Players Profit $"))
        m_auditWinnings =
            wxGetAsDouble(m_auditPrizePoolPart, 0) + wxGetAsDouble(value, 0) + wxGetAsDouble(m_auditFee, 0);
    else
        onWarning(wxS("unknown header:") + column, false);
}

void PacificHandHistory::auditTournamentName(const wxString& name)
{
    // Reads the table layout, speed and type flags out of the name. The seats per table have to be
    // known before the tables are counted from the field.
    const size_t handed = name.find(wxS("Handed"));
    if (handed != wxString::npos)
    {
        // The digit stands two characters before the word, in "9-Handed" as well as in "9 Handed".
        m_auditSeatsPerTable = handed >= 2 ? wxGetAsInt(name.Mid(handed - 2, 1), 10, 0) : 0;
        if (name.StartsWith(wxS("9-Handed")) || name.StartsWith(wxS("6-Handed")))
            m_auditTables = 1;
    }
    if (name.Contains(wxS("Seats")))
    {
        // "90 Seats" at nine per table makes ten tables. Names with a fixed layout are tested
        // before the division.
        const size_t seats = name.find(wxS(" Seats"));
        const int count = seats == wxString::npos ? 0 : wxGetAsInt(name.Left(seats), 10, 0);
        if (name == wxS("40-Seats"))
        {
            m_auditTables = 4;
            m_auditSeatsPerTable = 10;
        }
        else if (name.StartsWith(wxS("60 Seats - 6 Handed - Super Turbo")))
        {
            m_auditTables = 10;
            m_auditSeatsPerTable = 6;
        }
        else if (count > 0 && m_auditSeatsPerTable > 0)
            m_auditTables = count / m_auditSeatsPerTable;
        onTnySumPlayerCount(count);
    }
    // "Super Turbo" contains "Turbo" and has to be tested first.
    if (name.Contains(wxS("Super Turbo")))
        m_auditSpeed = wxS("S");
    else if (name.Contains(wxS("Turbo")))
        m_auditSpeed = wxS("T");
    if (name.Contains(wxS("Double or Nothing")) || name.Contains(wxS("DoN")))
    {
        m_auditFlags += wxS("D");
        m_auditTables = 1;
    }
    if (name.Contains(wxS("R&A")) || name.Contains(wxS("+1R")))
        m_auditFlags += wxS("R");
    if (name.Contains(wxS("Deep")))
        m_auditFlags += wxS("d");
    if (name.Contains(wxS("Knockout")))
    {
        m_auditFlags += wxS("B");
        if (name.Contains(wxS("1+1")))
        {
            m_auditPrizePoolPart = wxS("1");
            onTnySumBounty(1);
        }
    }
}
