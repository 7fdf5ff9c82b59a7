/*
 * Reads poker hand histories and tournament summaries line by line and reports what it finds
 * through the on... calls of HandHistory. nextLine sends each line to a handler chosen by m_state:
 * 1 waits for a header, 2 for the table, 3 takes seats and posts, 4 to 7 the streets, 8 the
 * summary, 9 and 10 a tournament summary. The handlers move m_state on themselves, and an empty
 * line closes whatever is open. A line that belongs to a later state is queued again with
 * pushLine, often behind an empty line, so the order of those calls matters.
 */
#include "Sites/Cereus/CereusHandHistory.h"

#include <wx/datetime.h>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr unsigned long long KEEP_FLAGS = ~0ULL;
// A line that starts with this run is taken as a hand boundary, just like a "Stage #" header.
const wxString kHashRun(96, '#');

// Both sides are lowered, so neither argument has to be in a given case.
bool hasNoCase(const wxString& text, const wxString& part)
{
    return text.Lower().find(part.Lower()) != wxString::npos;
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The text between the markers, empty when either is missing (SiteText's between keeps
// that rule; this spells out the intent where a missing marker matters).
wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return between(text, start, end);
}

// Empty text counts as not numeric, so a missing table name is not joined to a tournament number
// in processTableInfo.
bool allDigits(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
}

// Ten names, one for each seat 1 to 10 at index seat - 1. seatStarting loops over the same ten and
// processPlayers rejects seats outside that range, so the three must change together.
CereusHandHistory::CereusHandHistory()
    : HandHistory(SITE_ID, "Cereus Network", "Cereus Network")
    , m_seatNames(10)
{
}

CereusHandHistory::~CereusHandHistory() = default;

// One mark is not enough: a hand needs "stage #" plus a table line, and a tournament summary needs
// its start marker plus one of the two titles. The text is lowered once, so the marks here must be
// written in lower case.
bool CereusHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    const wxString lower = text.Lower();
    if (has(lower, "stage #") && (has(lower, "table: ") || has(lower, "the table is now dealing")))
        return true;
    return has(lower, "tourney_summary_start") &&
           (has(lower, "absolute poker tournament") || has(lower, "ultimatebet tournament"));
}

// Just the state goes back to waiting for a header. The counters and seat names of a hand are
// cleared later, when processGameInfo accepts the next header.
void CereusHandHistory::reset()
{
    m_state = 1;
}

// Numbers that start with a letter A to F are made decimal: each such letter becomes its value 10
// to 15, and 1000000000000 is added to the result. "B3F" becomes "11315" and then 1000000011315. A
// number with any other first character is returned as it is.
wxString CereusHandHistory::fixHandNum(const wxString& number)
{
    if (number.empty() || number[0] < 'A' || number[0] > 'F')
        return number;
    wxString digits;
    for (wxUniChar c : number)
    {
        if (c >= 'A' && c <= 'F')
            digits += wxString::Format("%d", static_cast<int>(c.GetValue() - 'A' + 10));
        else
            digits += c;
    }
    long long value = 0;
    size_t i = 0;
    // The limit is tested before each step, so value stays below 10^18 and fits a signed 64-bit
    // number even after the addition. Digits past that point are dropped, and reading stops at the
    // first character that is not a digit.
    while (i < digits.length() && digits[i] >= '0' && digits[i] <= '9' && value < 100000000000000000LL)
        value = value * 10 + (digits[i++].GetValue() - '0');
    return wxString::Format("%lld", value + 1000000000000LL);
}

// Brings a date into a form for the parser by cutting off a bracketed part and the fraction of a
// second. "20:15:07.345 (ET)" becomes "20:15:07 ET)": the text from the dot to the opening
// parenthesis goes, while the zone after it stays.
wxString CereusHandHistory::fixDate(const wxString& text)
{
    wxString date = text;
    if (has(date, "["))
        date = trimmed(before(date, wxS("[")));
    const size_t dot = date.find('.');
    if (dot != wxString::npos)
    {
        const size_t open = date.find('(', dot);
        date = date.Mid(0, dot) + " " + (open == wxString::npos ? wxString() : date.Mid(open + 1));
    }
    return date;
}

// Takes the cards of the last bracket on the line. A turn line with "[2c 3d 4h] [5s]" thus gives
// just the new card, which processStreet relies on when it counts them. No bracket gives an empty
// array.
Array<wxString> CereusHandHistory::extractCards(const wxString& line)
{
    size_t open = wxString::npos;
    const size_t lo = line.find(" LO:");
    // With a low hand on the line, the search runs backwards from " LO:", so the bracket of the
    // high hand is used and the low one ignored.
    open = lo != wxString::npos ? line.rfind('[', lo) : line.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = line.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    inside = before(inside, wxS(" - "));
    Array<wxString> cards;
    for (wxString card : wxTokenize(inside, " ", false))
    {
        // Tens are written with two digits but cards are passed on with one character for the
        // rank, so "10h" becomes "Th".
        if (card.StartsWith(wxS("10")))
            card = "T" + card.Right(1);
        cards.add(card);
    }
    return cards;
}

// Returns the index 0 to 9 of the first seat whose name opens the text, or -1. Comparing with
// known names lets a name hold spaces or dashes. The follow text guards against names that begin
// alike: with " - ", "Ann" does not match "Anna - Folds".
int CereusHandHistory::seatStarting(const wxString& text, const wxString& follow) const
{
    for (int i = 0; i < 10; ++i)
        if (!m_seatNames[i].empty() && starts(text, m_seatNames[i] + follow))
            return i;
    return -1;
}

// ---- Line pipeline --------------------------------------------------------------------------

bool CereusHandHistory::nextLine(wxString line)
{
    // In the tab form each row starts with a key shared by the rows of one hand. The row is cut
    // down to the text behind the second tab and then to its quoted part, if it has one, so the
    // handlers see the same lines as in the plain form.
    if (m_tabForm && !line.empty() && has(line, "\t"))
    {
        const wxString key = before(line, wxS("\t"));
        if (key != m_tabKey)
        {
            // A new key means the previous hand is over, so an empty line is run through first to
            // close it. That call skips this branch, as its line is empty, and in state 1 it does
            // nothing.
            nextLine(wxString());
            m_tabKey = key;
        }
        const wxString rest = after(line, wxS("\t"));
        if (has(rest, "\t"))
            line = after(rest, wxS("\t"));
        const wxString quoted = between(line, wxS("\""), wxS("\""));
        if (!quoted.empty())
            line = quoted;
    }
    if (line.empty())
    {
        // What an empty line means depends on how far the hand has come. Between hands it is
        // ignored, and after the summary has begun it is the regular end that delivers pot and
        // rake.
        switch (m_state)
        {
        case 1:
            break;
        case 8:
            onHandEnd(m_potTotal, m_rake, false, 0.0);
            m_state = 1;
            break;
        case 10:
            // Empty lines before the first place are passed over; m_seated counts places while a
            // tournament summary is read.
            if (m_seated != 0)
            {
                onTnySumEnd();
                m_state = 1;
                m_resultsEndSeen = false;
            }
            break;
        // States 2 to 7 and 9 are incomplete, so the hand or summary is given up with an error and
        // the next header is awaited.
        default:
            onError("Encountered unexpected end of hand history.");
            m_state = 1;
            break;
        }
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
    case 9:
        processTnySumInfo(line);
        break;
    case 10:
        processTnySumPlace(line);
        break;
    default:
        break;
    }
    // Handlers take the line by reference, so this passes on what they left. Several clear a line
    // they have queued again, and it then arrives here empty the first time.
    onLine(line);
    return true;
}

// ---- Header -----------------------------------------------------------------------------------

void CereusHandHistory::processGameInfo(wxString& line)
{
    wxString L = line;
    wxString lower = L.Lower();
    // The column heading of the tab form; from here on nextLine splits rows at their tabs.
    if (starts(lower, "stage no"))
    {
        m_tabForm = true;
        return;
    }
    if (starts(lower, "tourney_summary_start"))
    {
        // The state is set before the call because the handler may itself move on to another one.
        m_state = 9;
        processTnySumInfo(line);
        return;
    }
    if (starts(lower, "tourney_results_start"))
    {
        m_state = 10;
        processTnySumInfo(line);
        return;
    }
    // A HORSE header does not say which game is played, so it was kept until this line. The game
    // is put in its place and the result is parsed like a plain header: "HORSE $2/$4" with "Game
    // Type: Omaha H/L" reads as "Omaha Hi/Lo $2/$4".
    if (m_horseWaiting && starts(L, "Game Type:"))
    {
        if (!has(lower, "holdem") && !has(lower, "omaha"))
        {
            onWarning("Unrecognized HORSE " + L, false);
            m_state = 1;
            return;
        }
        L = replaced(m_horseHeader, wxS("HORSE"), after(L, wxS(": ")));
        L = replaced(replaced(L, wxS("Limit "), wxS("")), wxS("H/L"), wxS("Hi/Lo"));
        lower = L.Lower();
    }
    if (!starts(lower, "stage #"))
        return;
    // Any stage header ends the wait, so a HORSE hand whose game type did not arrive is dropped
    // rather than mixed with the next one.
    m_horseWaiting = false;
    if (starts(lower, "stage #..."))
    {
        onError("E-mailed hand history was clipped.");
        m_state = 1;
        return;
    }
    const bool tournament = has(lower, "tourney id");
    // In a tournament header the hand number ends at a space, in a cash header at the colon.
    const wxString handNumber = fixHandNum(tournament ? cut(L, wxS("#"), wxS(" ")) : cut(L, wxS("#"), wxS(":")));
    wxString gameText;
    if (tournament)
    {
        // Tournament text is taken from the word that starts with "tou" up to the next " - ".
        // "tourney id 77 holdem single tournament no limit 30" then loses its number and its game
        // below, and its tournament type after that, which leaves "no limit 30".
        const size_t tou = lower.find(" tou");
        if (tou != wxString::npos)
            gameText = before(lower.Mid(tou + 1), wxS(" - "));
    }
    else
        gameText = cut(L, wxS(": "), wxS(" - "));
    gameText = gameText.Lower();
    const wxString dateText = afterLast(L, wxS(" - "));
    m_gameKind = tournament ? "Tournament" : "Cash";
    m_tourneyNumber.clear();
    if (tournament)
    {
        m_tourneyNumber = cut(gameText, wxS("tourney id "), wxS(" "));
        gameText = trimmed(after(gameText, wxS("tourney id ") + m_tourneyNumber));
    }
    wxString suffix;
    if (starts(gameText, "holdem "))
    {
        m_game = "Holdem";
        gameText = trimmed(gameText.Mid(7));
    }
    else if (starts(gameText, "omaha "))
    {
        gameText = gameText.Mid(6);
        if (starts(gameText, "hi/lo "))
        {
            m_game = "Omaha Hi/Lo";
            suffix = " Hi/Lo";
            gameText = gameText.Mid(6);
        }
        else
        {
            m_game = "Omaha Hi";
            suffix = " Hi";
        }
        gameText = trimmed(gameText);
    }
    else if (has(gameText, "horse"))
    {
        // The state stays 1, so the lines that follow keep coming here until the game type turns
        // up.
        m_horseWaiting = true;
        m_horseHeader = L;
        return;
    }
    else
    {
        onWarning("Unrecognized game type: " + gameText, false);
        m_state = 1;
        return;
    }
    gameText = replaced(replaced(replaced(gameText, wxS("(jackpot)"), wxS("")), wxS("turbo"), wxS("")), wxS("(7-2)"), wxS(""));
    if (has(gameText, "ante)"))
    {
        // An ante note is cut off together with its parenthesis, since what remains is read as the
        // stakes. The second try covers a parenthesis with no space before it.
        wxString cutText = before(gameText, wxS(" ("));
        if (cutText.empty() || cutText == gameText)
            cutText = before(gameText, wxS("("));
        gameText = cutText;
    }
    int tableSize = 0;
    if (has(gameText, "(1 on 1) "))
    {
        tableSize = 2;
        gameText = trimmed(replaced(gameText, wxS("(1 on 1) "), wxS("")));
    }
    gameText = trimmed(gameText);
    if (tournament)
    {
        static const char* const prefixes[] = {"single tournament ",         "sit & go multi table tournament ",
                                               "multi normal tournament ",   "head up tournament ",
                                               "multi table point tournament ", "multi sit and go tournament "};
        // The wording of the tournament type may stand anywhere in the text, so the parts before
        // and after it are joined. One match is enough.
        for (const char* prefix : prefixes)
            if (has(gameText, prefix))
            {
                const size_t at = gameText.find(prefix);
                gameText = trimmed(gameText.Mid(0, at) + gameText.Mid(at + wxString(prefix).length()));
                break;
            }
        // A buy-in that is already known is kept; the file name is the fallback.
        if (m_buyin.empty())
            buyinFromFileName();
    }
    wxString limit;
    wxString stakes;
    if (starts(gameText, "no limit ") || starts(gameText, "pot limit "))
    {
        limit = starts(gameText, "no ") ? "NL" : "PL";
        // "mit " is the tail of "limit ", and "mal " below that of "normal ", so each leaves what
        // follows the betting type: "no limit $1/$2" gives "$1/$2".
        stakes = trimmed(after(gameText, wxS("mit ")));
    }
    else if (has(gameText, "mal "))
        stakes = trimmed(after(gameText, wxS("mal ")));
    else
        stakes = gameText;
    if (limit.empty())
        m_limitText = stakes;
    else if (!tournament)
        m_limitText = stakes + " " + limit;
    else
    {
        // A tournament header names just the big blind. If it equals the big blind last posted,
        // the small blind posted with it is used, so 25 after posts of 10 and 25 gives "10/25 NL".
        // Otherwise half is assumed, so 30 at a new level gives "15/30 NL".
        const double big = wxGetAsDouble(stakes, 0);
        if (m_lastSmallBlind < 0.001 || std::abs(big - m_lastBigBlind) > 0.001)
            m_lastSmallBlind = big / 2;
        m_limitText = wxString::Format("%.0f/%s %s", m_lastSmallBlind, stakes, limit);
    }
    if (m_game != wxS("Holdem"))
        m_limitText += suffix;
    if (tableSize > 0)
        m_limitText += wxString::Format(" (%d max)", tableSize);
    // Tournament blinds are chips, so currency signs and thousands separators are removed.
    if (tournament)
        m_limitText = replaced(replaced(m_limitText, wxS("$"), wxS("")), wxS(","), wxS(""));
    wxDateTime when = Time::LegacyParseDate(fixDate(dateText), true);
    if (!when.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_state = 1;
        return;
    }
    // The clients write Eastern standard time all year; the reading of a generic "ET"
    // is standard time, so summer hours come out one hour late.
    wxDateTime instant = when;
    // The shift is made on a copy that serves just for the daylight saving test; when itself
    // changes by one hour at most.
    instant.MakeFromTimezone(wxDateTime::UTC);
    if (instant.IsDST() == 1)
        when.Subtract(wxTimeSpan::Hour());
    onHandBegin(handNumber, when, 0);
    // Everything counted for one hand starts afresh here. Names left from the last hand would let
    // seatStarting match players who are no longer seated.
    m_potTotal = m_rake = 0;
    m_blindPosts = m_seated = m_winners = 0;
    m_betReturned = false;
    for (wxString& name : m_seatNames)
        name.clear();
    // Set last, so that each early return above leaves the parser waiting for a header.
    m_state = 2;
}

void CereusHandHistory::buyinFromFileName()
{
    const wxString file = m_fileName;
    if (file.empty())
        return;
    if (has(file, "Tourney ID"))
    {
        // The amount sits between the first " $" and the money mark. If there is none, the name
        // may belong to an event paid in points.
        m_buyin = cut(file, wxS(" $"), wxS("(Real Money)"));
        if (m_buyin.empty())
            m_buyin = cut(file, wxS(" + "), wxS("(Point)"));
        else
        {
            // In these names the first dollar amount is the guarantee or part of the title, so the
            // buy-in is what follows the next " $".
            if (has(m_buyin, " GTD ") || has(m_buyin, " Sniper Tourney ") || has(m_buyin, " Guaranteed "))
                m_buyin = after(m_buyin, wxS(" $"));
            const size_t at = m_buyin.empty() ? wxString::npos : file.find(m_buyin);
            // The cut removed the dollar sign, so the text is looked up in the file name and taken
            // again from one character earlier: "5 + $0.50" becomes "$5 + $0.50".
            if (at != wxString::npos && at > 1)
                m_buyin = file.Mid(at - 1, m_buyin.length() + 1);
        }
    }
    else if (has(file, "_tourney_id"))
        m_buyin = replaced(cut(file, wxS("___"), wxS("_real_money_")), wxS("_"), wxS(""));
    // A single amount is given a fee of zero, so "$5" becomes "$5+0".
    if (!m_buyin.empty() && !has(m_buyin, "+"))
        m_buyin += "+0";
}

// Lines before the table line are ignored and the state stays 2. Once it is found, the table, the
// button and any tournament buy-in are reported in that order, and the seats may follow.
void CereusHandHistory::processTableInfo(wxString& line)
{
    if (!starts(line, "Table: "))
        return;
    if (has(line, "(Play Money)"))
        m_limitText = replaced(m_limitText, wxS("$"), wxS("P"));
    m_table = cut(line, wxS("Table: "), wxS(" ("));
    const int button = wxGetAsInt(cut(line, wxS(" Seat #"), wxS(" is")), 10, 0);
    wxString tourney = m_tourneyNumber;
    if (!tourney.empty() && allDigits(m_table))
    {
        // Low table numbers repeat between tournaments, so table 3 of tournament 77 is named
        // "77-3". From 10001 on the table keeps its name and the number is appended to the
        // tournament instead, giving "7720001" for table 20001. The member m_tourneyNumber is not
        // touched.
        if (wxGetAsInt64(m_table, 0) < 10001)
            m_table = tourney + "-" + m_table;
        else
            tourney += m_table;
    }
    const wxString limit = !m_tourneyNumber.empty() && !m_buyin.empty() ? m_buyin + "|" + m_limitText : m_limitText;
    onHandInfo(m_game, m_gameKind, m_table, limit, tourney, 0);
    onSeatButton(button);
    if (!m_tourneyNumber.empty() && !m_buyin.empty())
    {
        const wxString buyin = has(m_buyin, " +") ? before(m_buyin, wxS(" +")) : wxString();
        const wxString fee = has(m_buyin, "+ ") ? after(m_buyin, wxS("+ ")) : wxString();
        onTnySumBuyin(buyin, fee, false);
    }
    m_state = 3;
}

// Filters lines for the seat and street handlers. True means the caller should go on with the
// line; false means it was queued for another state or is to be skipped, so the caller must return
// at once.
bool CereusHandHistory::verifyLine(wxString& line)
{
    // The next hand's header first: it holds ": " itself, and taken for a line to skip it
    // would merge the next hand into this one.
    if (starts(line, "Stage #") || starts(line, kHashRun))
    {
        onError("Encountered unexpected end of hand history.");
        m_state = 1;
        // The state is already 1, so the queued header opens the next hand instead of being lost
        // with this one.
        pushLine(line, false, false);
        return false;
    }
    // Lines with a colon, such as chat, are skipped here, so words typed by a player are not read
    // as actions. Seat lines and returned bets are let through.
    if (has(line, ": ") && !starts(line, "Seat ") && !has(line, " - returned ("))
        return false;
    if (has(line, " Collects ") && has(line, " from ") && m_state != 8)
    {
        // A pot collected without a summary marker ends the betting. With seats and blinds on
        // record the line is queued for state 8; without them an empty line is queued, which ends
        // the hand with an error.
        if (m_seated > 0 && m_blindPosts > 0)
        {
            m_state = 8;
            pushLine(line, false, false);
            line.clear();
            onActionEnd();
        }
        else
            pushLine(wxString(), false, false);
        return false;
    }
    return true;
}

// ---- Seats and posts ------------------------------------------------------------------------------

void CereusHandHistory::processPlayers(wxString& line)
{
    wxString c = line;
    if (!verifyLine(c))
    {
        // The check may have cleared the copy, and the caller has to see that. Further down the
        // copy is rewritten freely, while line keeps its original text for onLine.
        line = c;
        return;
    }
    if (starts(c, "Seat "))
    {
        const int seat = wxGetAsInt(cut(c, wxS(" "), wxS(" -")), 10, 0);
        const wxString name = cut(c, wxS(" - "), wxS(" ("));
        const double stack = money(cut(c, wxS(" ("), wxS(" in")));
        // Checked before the name is stored, as seat - 1 is used as an index.
        if (seat < 1 || seat > 10)
        {
            onError("Invalid seat number.");
            m_state = 1;
            return;
        }
        onPlayerInfo(seat, name, stack, 0.0, false, wxString(), 0.0);
        ++m_seated;
        m_seatNames[seat - 1] = name;
        return;
    }
    // A player too short for a blind is shown as all-in. The order of posts tells which blind it
    // was: the first is read as the small one, a later one as the big one.
    if (has(c, "- All-In "))
        c = replaced(c, wxS(" All-In"), m_blindPosts == 0 ? wxS(" Posts small blind") : wxS(" Posts big blind"));
    if (has(c, "- Ante "))
        c = replaced(c, wxS("- Ante "), wxS("- Posts ante blind "));
    // Splits a post into name, kind and amount. "Ann - Posts small blind $1" gives "Ann", "small"
    // and "$1"; when no text follows " blind ", the last word is taken as the amount.
    if (has(c, " Posts") && !has(c, "proposition bet"))
    {
        const wxString name = before(c, wxS(" - Posts"));
        c = c.Mid(std::min(c.length(), name.length() + 1));
        wxString kind = cut(c, wxS(" Posts "), wxS(" blind"));
        wxString amountText = after(c, wxS(" blind "));
        if (amountText.empty())
            amountText = afterLast(c, wxS(" "));
        double deadPart = 0;
        // Posts without the word "blind". "Posts dead $2" is a dead post of 2, while "Posts $4
        // dead $2" holds a live and a dead part, which are added to a single dead post of 6.
        if (kind.empty())
        {
            if (has(c, " Posts dead"))
            {
                kind = "dead";
                amountText = cut(c, wxS(" dead "), wxS(" "));
                if (amountText.empty())
                    amountText = after(c, wxS(" dead "));
            }
            else if (has(c, " dead "))
            {
                kind = "dead";
                amountText = cut(c, wxS("Posts "), wxS(" dead"));
                deadPart = money(after(c, wxS("dead ")));
            }
        }
        double amount = money(amountText) + deadPart;
        if (kind == wxS("ante"))
        {
            // An ante given back is reported as a negative ante. Antes return before the counter
            // below, so they do not shift the order by which blinds are told apart.
            if (has(c, " returned "))
                amount = -zqGetAsDouble(after(c, wxS("returned $")), 0);
            onAntePost(name, amount);
            return;
        }
        ++m_blindPosts;
        // From the third post on, each is reported as dead, whatever its wording says.
        if (m_blindPosts > 2)
            onBlindPostDead(name, amount);
        else if (kind == wxS("small"))
        {
            // Both blinds outlast the hand, because the next tournament header uses them to work
            // out its small blind.
            m_lastSmallBlind = amount;
            onBlindPostSmall(name, amount, 0.0);
        }
        else if (kind == wxS("big"))
        {
            m_lastBigBlind = amount;
            onBlindPostBig(name, amount, 0.0);
        }
        else
            onBlindPostDead(name, amount);
        return;
    }
    // The first section marker ends the posts; from here lines are read as preflop play.
    if (starts(c, "***"))
    {
        m_state = 4;
        onActionBegin(16777216ULL);
        return;
    }
    // Betting before any section marker means part of the hand is absent, so it is given up.
    if (has(c, " Folds") || has(c, " Calls") || has(c, " Raises"))
    {
        onError("Invalid action line encountered.");
        m_state = 1;
    }
}

// ---- Streets ------------------------------------------------------------------------------------

bool CereusHandHistory::parseAction(const wxString& line, wxString& name, e_action& kind, double& amount)
{
    const int seat = seatStarting(line, " - ");
    if (seat < 0)
        return false;
    name = m_seatNames[seat];
    const wxString rest = replaced(line.Mid(name.length() + 3), wxS(" (Preselection)"), wxS(""));
    const wxString word = before(rest, wxS(" "));
    amount = 0;
    bool carries = false;
    if (word == wxS("Folds"))
    {
        kind = e_fold;
        if (has(rest, "Fold & Show"))
            onShowdown(name, extractCards(rest), true);
    }
    else if (word == wxS("Checks"))
        kind = e_check;
    else if (word == wxS("Calls"))
    {
        kind = e_call;
        carries = true;
    }
    else if (word == wxS("Bets"))
    {
        kind = e_bet;
        carries = true;
    }
    else if (word == wxS("Raises"))
    {
        kind = e_raise;
        carries = true;
    }
    else if (word == wxS("All-In(Raise)") || word == wxS("All-In"))
        kind = has(rest, "Timeout") ? e_check : e_allin;
    else if (word == wxS("returned"))
    {
        m_betReturned = true;
        return false;
    }
    else
        return false;
    if (carries)
    {
        // The amount is the last word, not counting a timeout note: "Raises $5 to $10" gives 10,
        // the total and not the step, and "Calls $5 (Timeout)" gives 5.
        wxStringArray words = wxTokenize(rest, " ", false);
        int back = 0;
        if (has(rest, "(Preselection)"))
            ++back;
        if (has(rest, "(Timeout)"))
            ++back;
        const int index = words.getCount() - 1 - back;
        if (index >= 0)
            amount = money(before(words[index], wxS("(")));
    }
    return true;
}

// Handles the lines of one street. The state comes as an argument so that checkNextSection can
// hand over the marker line of the street it has just entered.
void CereusHandHistory::processStreet(wxString& line, int state)
{
    if (!verifyLine(line))
        return;
    static const char* const markers[] = {"*** FLOP", "*** TURN", "*** RIVER"};
    static const char* const names[] = {"flop", "turn", "river"};
    if (state == 4 && starts(line, "Dealt to "))
    {
        onDownCards(cut(line, wxS("Dealt to "), wxS(" [")), extractCards(line), true);
        return;
    }
    // The markers are indexed by state - 5, so state 5 is the flop, 6 the turn and 7 the river.
    // The preflop state has no board and must not get here.
    if (state >= 5 && starts(line, markers[state - 5]))
    {
        const Array<wxString> cards = extractCards(line);
        // The count is tested before the cards are indexed; a clipped board line would otherwise
        // read past the end of the array.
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
    // Reached by markers that do not belong to the current street.
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    if (!parseAction(line, name, kind, amount))
        return;
    switch (state)
    {
    case 4:
        onPreflopAction(name, kind, amount, false, KEEP_FLAGS);
        break;
    case 5:
        onFlopAction(name, kind, amount, false, KEEP_FLAGS);
        break;
    case 6:
        onTurnAction(name, kind, amount, false, KEEP_FLAGS);
        break;
    default:
        onRiverAction(name, kind, amount, false, KEEP_FLAGS);
        break;
    }
}

// Moves to the section a marker names. Board markers are also sent back to processStreet, since
// that same line carries the cards; it matches the new state there, so the two do not call each
// other again.
void CereusHandHistory::checkNextSection(wxString& line)
{
    if (has(line, ": "))
        return;
    if (starts(line, "*** POCKET "))
        m_state = 4;
    else if (starts(line, "*** FLOP"))
    {
        m_state = 5;
        processStreet(line, 5);
    }
    else if (starts(line, "*** TURN"))
    {
        m_state = 6;
        processStreet(line, 6);
    }
    else if (starts(line, "*** RIVER"))
    {
        m_state = 7;
        processStreet(line, 7);
    }
    else if ((starts(line, "*** SUMMARY") || starts(line, "*** SHOW DOWN")) && m_state != 8)
    {
        // Either marker ends the betting. With the state at 8, a second one goes to
        // processSummary, and onActionEnd is not called twice for the hand.
        m_state = 8;
        onActionEnd();
    }
}

// ---- Summary --------------------------------------------------------------------------------------

void CereusHandHistory::processSummary(wxString& line)
{
    if (starts(line, "*** SUMMARY"))
    {
        // Winners reported ahead of this marker are final: -1 keeps the seat lines below from
        // reporting them again.
        if (m_winners > 0)
            m_winners = -1;
        return;
    }
    if (starts(line, "Total "))
    {
        // "Total Pot($12.50) | Rake ($0.50)" stores 12.5 and 0.5, with a jackpot rake added to the
        // rake. Both are held until the closing empty line passes them to onHandEnd.
        m_potTotal = money(before(cut(line, wxS("Pot("), wxS(")")), wxS(":")));
        m_rake = money(before(cut(line, wxS("Rake ("), wxS(")")), wxS(":")));
        if (has(line, "Jackpot"))
            m_rake += money(before(cut(line, wxS("Jackpot Rake ("), wxS(")")), wxS(":")));
        return;
    }
    if (starts(line, "Stage #") || starts(line, kHashRun))
    {
        // No empty line came between the hands, so one is queued first to close this hand, and the
        // header after it to open the next.
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        line.clear();
        return;
    }
    if (!starts(line, "Seat "))
        return;
    wxString text = after(line, wxS(": "));
    const size_t other = text.find(" Seat ");
    // Two seats may share one line. The second is queued as a line of its own and this call goes
    // on with the first.
    if (other != wxString::npos && has(text.Mid(other), ": "))
    {
        pushLine(text.Mid(other + 1), false, false);
        text = text.Mid(0, other);
    }
    const int seat = seatStarting(text, wxString());
    if (seat < 0)
        return;
    const wxString name = m_seatNames[seat];
    // Each seat line counts down the players seated. After the last one an empty line is queued,
    // so the hand ends even when the text has none; it is read after this call, so the win and
    // cards below still belong to the hand.
    if (--m_seated <= 0)
        pushLine(wxString(), false, false);
    // Puts back a missing space behind the name, which the searches below need: "Anncollected"
    // becomes "Ann collected". The length is compared first so that the index stays inside the
    // text.
    if (text.length() == name.length() || text[name.length()] != ' ')
        text = name + " " + text.Mid(name.length());
    const char* won = has(text, " collected Total (") ? " collected Total (" : (has(text, " won Total (") ? " won Total (" : nullptr);
    if (won && m_winners != -1)
    {
        double amount = money(cut(text, won, wxS(")")));
        // A side bet won is part of the printed total but not of the pot, so a total of $20 with a
        // Prop Win of $5 is reported as 15.
        if (has(text, "Prop Win"))
            amount -= money(cut(text, wxS("Prop Win ("), wxS(")")));
        onWinner(name, amount, !m_betReturned, false, -1);
        ++m_winners;
    }
    if (has(text, " ["))
        onShowdown(name, extractCards(text), has(text, "mucked ["));
}

// ---- Tournament summaries ---------------------------------------------------------------------------

void CereusHandHistory::processTnySumInfo(wxString& line)
{
    const wxString lower = line.Lower();
    if (starts(lower, "absolute poker tournament") || starts(lower, "ultimatebet tournament"))
    {
        if (!hasNoCase(line, wxS("holdem")))
        {
            onWarning("Only Holdem tournaments are supported", false);
            m_state = 1;
            return;
        }
        m_seated = 0;
    }
    else if (starts(lower, "start time:"))
    {
        const wxString value = after(line, wxS(": "));
        // This one value is treated as no start time given, so no time is reported for it.
        if (!starts(value, "1999-01-01 00:00:00"))
            m_startTime = value;
    }
    else if (starts(lower, "buy-in: "))
        m_buyin = after(line, wxS(":"));
    else if (starts(lower, "tourney_summary_end") || has(line, " payout"))
    {
        // A line with a payout is already a place, so it is handled again under the new state
        // rather than lost.
        m_state = 10;
        processTnySumPlace(line);
    }
    else if (starts(lower, "tourney_results_start"))
    {
        // The summary is opened before its time and buy-in are reported. Both are cleared after
        // use so that the next summary does not inherit them.
        if (!m_tourneyNumber.empty())
            onTnySumBegin(m_tourneyNumber, true, false, false, true, false);
        if (!m_startTime.empty())
        {
            const wxDateTime when = Time::LegacyParseDate(fixDate(m_startTime), true);
            if (when.IsValid())
                onTnySumWhen(when, when);
        }
        m_startTime.clear();
        if (!m_buyin.empty())
        {
            // The slash parts buy-in and fee: "$10/$1" gives "$10" and "$1". Without a slash the
            // whole text is the buy-in.
            const wxString fee = after(m_buyin, wxS("/"));
            const wxString buyin = fee.empty() ? m_buyin : before(m_buyin, wxS("/"));
            onTnySumBuyin(buyin, fee, false);
            m_buyin.clear();
        }
        // m_seated now counts places, and nextLine closes the summary at an empty line once it is
        // above zero.
        m_state = 10;
        m_seated = 0;
        m_resultsEndSeen = false;
    }
    if (starts(line, "Total Prize Pool:"))
        onTnySumPrizePool(money(after(line, wxS("Total Prize Pool: "))));
}

void CereusHandHistory::processTnySumPlace(wxString& line)
{
    const wxString lower = line.Lower();
    if (starts(lower, "stage") || starts(lower, "tourney_summary_start") || starts(lower, "select dealer"))
    {
        m_state = 1;
        return;
    }
    if (starts(lower, "tourney_results_end"))
    {
        // Read again with no place reported, the summary is left rather than queued anew.
        if (m_resultsEndSeen)
        {
            m_resultsEndSeen = false;
            m_state = 1;
            return;
        }
        // An empty line and this marker are queued. If places were reported, the empty line ends
        // the summary and the marker is then ignored in state 1. If none were, the empty line does
        // nothing, and the flag set here makes the second reading leave the summary.
        m_resultsEndSeen = m_seated == 0;
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        line.clear();
        return;
    }
    if (!has(line, ":"))
        return;
    // Text before the colon that is not a number gives -1, which passes over other lines with a
    // colon.
    const int place = wxGetAsInt(before(line, wxS(":")), 10, -1);
    if (place == -1)
        return;
    const wxString name = cut(line, wxS(": "), wxS(", payout "));
    const double payout = money(cut(line, wxS(", payout "), wxS(", ")));
    const wxString rebuys = cut(line, wxS(" rebuys ("), wxS("),"));
    // Count and cost are joined by a dash, so "2-$20" is two rebuys for 20. Add-ons are read the
    // same way, and a missing part gives a count of 0 and no report.
    const int rebuyCount = wxGetAsInt(before(rebuys, wxS("-")), 10, 0);
    if (rebuyCount > 0)
        onTnySumRebuys(name, rebuyCount, money(after(rebuys, wxS("-"))), 0, false);
    const wxString addons = cut(line, wxS(" addons("), wxS(")"));
    const int addonCount = wxGetAsInt(before(addons, wxS("-")), 10, 0);
    if (addonCount > 0)
        onTnySumAddons(name, addonCount, money(after(addons, wxS("-"))), 0);
    const double bounty = money(cut(line, wxS(" Bounty Prize : "), wxS(",")));
    // Place 0 stands for a player who is still in. Bounties count as winnings, so a payout of 20
    // with a bounty of 5 is reported as 25.
    onTnySumPlace(name, has(line, ", Still Playing") ? 0 : place, payout + bounty, false, 0, false);
    ++m_seated;
}
