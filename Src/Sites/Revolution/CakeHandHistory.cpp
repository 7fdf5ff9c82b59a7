/*
 * Turns the lines of Revolution hand histories and tournament results into calls of the
 * HandHistory event methods. supportsHistory picks the text or the xls reader and nextLine passes
 * lines to it. In text mode m_state names the section being read; a section method may change it
 * and hand the same line on, and blank lines close hands and summaries. Players who act without a
 * seat line are gathered in m_unseated, and a retry of the hand makes up seats from that list. The
 * seat array, the name maps and the retry flags are shared state that a hand header sets anew.
 */
#include "Sites/Revolution/CakeHandHistory.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Database/Query/QueryHooks.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Revolution/CakeInterface.h"

using namespace SiteText;

namespace
{
// Stands in when a tournament header gives "-1" as its stakes before any others were seen; such a
// hand is then read as 10/20.
const char* const kStakesStart = "0/10/20";

wxString strip(const wxString& text)
{
    return trimmed(text);
}

// The first n characters (the whole text when shorter).
wxString first4(const wxString& text)
{
    return text.Left(4);
}

// The text between the start marker and the next end marker after it; empty when either
// is missing.
wxString betweenOrEmpty(const wxString& text, const wxString& start, const wxString& end)
{
    const size_t at = text.find(start);
    if (at == wxString::npos)
        return wxString();
    const size_t from = at + start.length();
    // The search begins behind the start marker, so an end marker in front of it does not count:
    // "Hand#77 " with "#" and " " gives "77".
    const size_t stop = text.find(end, from);
    if (stop == wxString::npos)
        return wxString();
    return text.Mid(from, stop - from);
}

// The text up to and including the first "***"; the whole text without one.
wxString cutAtMask(const wxString& name)
{
    const size_t at = name.find("***");
    // Adding 3 keeps the asterisks and drops what follows: "Abcd***7" becomes "Abcd***".
    return at == wxString::npos ? name : name.Left(at + 3);
}

// The text before the first "***" (empty when there is none).
wxString beforeMask(const wxString& name)
{
    const size_t at = name.find("***");
    return at == wxString::npos ? wxString() : name.Left(at);
}

int asInt(const wxString& text)
{
    return wxGetAsInt(strip(text), 10, 0);
}

// The number that ends right before position `at`: from after the later of the last blank
// and the last "(" before it.
int numberBefore(const wxString& text, size_t at)
{
    // For "Elm (6-max)" and the position of "-max" the head is "Elm (6". The blank is at 3 and the
    // bracket at 4, so the number starts at 5 and the result is 6. With neither character the
    // whole head is taken as the number.
    const wxString head = text.Left(at);
    size_t blank = head.rfind(' ');
    size_t paren = head.rfind('(');
    size_t start = 0;
    if (blank != wxString::npos)
        start = blank + 1;
    if (paren != wxString::npos && paren + 1 > start)
        start = paren + 1;
    return asInt(head.Mid(start));
}

const wxDateTime& cutoffDate()
{
    static const wxDateTime cutoff(6, wxDateTime::May, 2009, 0, 0, 0);
    return cutoff;
}
}

CakeHandHistory::CakeHandHistory()
    : HandHistory(SITE_ID, "Cake", "Horizon Poker Network")
    , m_stakesMemory(kStakesStart)
    , m_euroSign(CurrencyManager::sm_eur)
{
}

CakeHandHistory::~CakeHandHistory() = default;

double CakeHandHistory::dollars(const wxString& text)
{
    return convertCurrencyToDollars(fixChips(strip(text), 6));
}

bool CakeHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // Histories with masked names: the digit behind the asterisks is part of the name in a seat
    // line, and "***: " is a masked name right before an action. "***1" also covers a mask
    // followed by 10. Besides answering, this method sets m_xlsMode, on which nextLine relies.
    if (has(text, "Hand#") && !has(text, "Hand# ") && has(text, "***"))
    {
        static const char* const masks[] = {"***1", "***2", "***3", "***4", "***5",
                                            "***6", "***7", "***8", "***9", "***: "};
        for (const char* mask : masks)
            if (has(text, mask))
            {
                m_xlsMode = false;
                return true;
            }
    }
    // The two separators looked for here are the ones processGameInfo splits a header on.
    if (has(text, "Hand#") && has(text, " -- ") && has(text, " - "))
    {
        m_xlsMode = false;
        return true;
    }
    if (starts(text, "Tourn ID^Type^Start Date^Status^Description^Game^Limit^Min Players^Max Players^Registered^"
                     "Cancelled"))
    {
        m_xlsMode = true;
        return true;
    }
    // These words mark the result message that processTnySumInfo and processTnySumPlace read.
    return has(text, "Congratulations") && has(text, "you came in") && has(text, "Team");
}

void CakeHandHistory::reset()
{
    // Clears what earlier input left behind. With both seat arrays empty, the first hand after a
    // reset cannot take over seats from an unrelated hand, and the stakes memory goes back to its
    // starting value.
    HandHistory::reset();
    m_quiet = false;
    m_stakesMemory = kStakesStart;
    m_seats.clear();
    m_previousSeats.clear();
    m_heldBack.release();
    m_previousLine.clear();
    m_state = ST_HEADER;
}

bool CakeHandHistory::nextLine(wxString line)
{
    if (m_xlsMode)
        nextLineXls(line);
    else
        nextLineText(line);
    return true;
}

// ---- The dispatcher ------------------------------------------------------------------------

void CakeHandHistory::nextLineText(wxString& line)
{
    // Drops a leading "?" unless it belongs to the name of a seated player. "?Hand#12" is read on
    // as "Hand#12", while "?bob: folds" stays whole if a player called "?bob" has a seat.
    if (starts(line, "?"))
    {
        const wxString name = before(line, ": ");
        bool seated = false;
        for (const seat_info& seat : m_seats)
            if (!seat.name.empty() && seat.name == name)
                seated = true;
        if (!seated)
        {
            onInfo("Corrupt history file.");
            line = line.Mid(1);
        }
    }

    // m_await was set by a blank line in the middle of a hand. A header now means that the old
    // hand got no closing section, so the hand is moved to ST_SUMMARY, where a blank line ends it.
    // The header waits in m_heldBack until endHand pushes it again; without that the new hand
    // would lose its first line.
    if (m_await && !line.empty() && starts(line, "Hand#"))
    {
        m_await = false;
        if (m_state != ST_HEADER)
        {
            // After "Player left the table" the old hand is given up instead: the header is pushed
            // back and read in ST_HEADER, and endHand is not called.
            if (m_previousLine != "Player left the table")
            {
                m_state = ST_SUMMARY;
                m_heldBack.add(line);
                pushLine("\n", true, false);
                return;
            }
            onWarning("Unexpected start of new hand", false);
            pushLine(line, true, false);
            m_state = ST_HEADER;
            return;
        }
    }

    if (line.empty())
    {
        m_quiet = false;
        switch (m_state)
        {
        case ST_HEADER:
            return;
        case ST_SUMMARY:
            // A first reading that met players without a seat is not stored; the hand is read
            // again with m_maskMode on, so that adjustForUnknownPlayers can seat them. On a retry
            // the hand ends whatever m_unseated holds, so this branch cannot ask for retries
            // without end.
            if (onRetry() != 0 || m_unseated.empty())
                endHand();
            else
                onForceRetry(true);
            m_state = ST_HEADER;
            return;
        case ST_SUM_PLACES:
            onTnySumEnd();
            m_state = ST_HEADER;
            return;
        default:
            // A blank line within a hand is not taken as its end. The exception is a hand with
            // exactly one counted action and no bet level, such as a lone ante: it is dropped and
            // the next header is awaited.
            if (std::fabs(m_betLevel) > 0 || m_actionCount != 1)
                m_await = true;
            else
                m_state = ST_HEADER;
            return;
        }
    }

    if (m_state == ST_HEADER)
    {
        // Text in front of "Hand#" is cut off because processGameInfo tests the start of the line.
        // The change to ST_SUM_INFO has to come before the switch below, so that the
        // "Congratulations" line itself reaches processTnySumInfo.
        const size_t at = line.find("Hand#");
        if (at != wxString::npos && at > 0)
            line = line.Mid(at);
        else if (starts(line, "Congratulations"))
            m_state = ST_SUM_INFO;
    }

    switch (m_state)
    {
    case ST_HEADER:
        processGameInfo(line);
        break;
    case ST_PLAYERS:
        processPlayers(line);
        break;
    case ST_PREFLOP:
        processPreflop(line);
        break;
    case ST_FLOP:
        processFlop(line);
        break;
    case ST_TURN:
        processTurn(line);
        break;
    case ST_RIVER:
        processRiver(line);
        break;
    case ST_SUMMARY:
        processSummary(line);
        break;
    case ST_SUM_INFO:
        processTnySumInfo(line);
        break;
    case ST_SUM_PLACES:
        processTnySumPlace(line);
        break;
    default:
        break;
    }

    // Tested after the dispatch because processSummary can set m_quiet for this very line. Lines
    // of a quiet stretch are not passed to onLine and do not become m_previousLine.
    if (!m_quiet)
    {
        onLine(line);
        m_previousLine = line;
    }
}

void CakeHandHistory::endHand()
{
    // The finished hand is closed before the held-back header is pushed, so nothing of the next
    // hand can reach it.
    onHandEnd(0, 0, false, 0);
    for (size_t i = m_heldBack.getCount(); i-- > 0;)
        pushLine(m_heldBack[i], true, false);
    m_heldBack.release();
    // The registry hands out the base type, hence the cast. If the site is not registered or is of
    // another class, the notice is skipped and the hand still counts as ended.
    if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(SITE_ID))
        if (CakeInterface* cake = dynamic_cast<CakeInterface*>(site))
            cake->handImported();
}

// ---- The hand header --------------------------------------------------------------------------

void CakeHandHistory::processGameInfo(wxString& line)
{
    if (!starts(line, "Hand#"))
    {
        // Outside a hand a place line such as "Bob finished 3 out of 45 players" is still of use;
        // other lines are passed over.
        if (has(line, " finished "))
            processPlaceLine(line);
        return;
    }

    // Three parts make a cash header, four or seven a tournament header, where seven adds the
    // buy-in and the seats. With another count the state stays ST_HEADER, so the lines of that
    // hand are passed over until the next header.
    const wxStringArray tokens = vnTokenizeByString(line, "--");
    const size_t count = tokens.getCount();
    if (count != 3 && count != 4 && count != 7)
        return;
    // The added blank serves as end marker when the number is the last thing in the part:
    // "Hand#77" gives "77".
    const wxString handNumber = betweenOrEmpty(tokens[0] + " ", "#", " ");

    wxString tableName;
    wxString gameText;
    wxString dateToken;
    wxString tourneyText;
    wxString buyinText;
    wxString seatsText;
    if (count == 3)
    {
        tableName = strip(after(tokens[0], " - "));
        const size_t happy = tableName.find("HAPPY HOUR - ");
        // 13 is the length of the marker "HAPPY HOUR - ", so the plain table name remains.
        if (happy != wxString::npos)
            tableName.erase(happy, 13);
        gameText = strip(tokens[1]);
        dateToken = tokens[2];
    }
    else
    {
        const wxString nameToken = count == 4 ? tokens[1] : tokens[4];
        wxString head = tokens[0];
        head.Trim(true);
        const wxString lastWord = head.AfterLast(' ');
        // Puts the last word of the first part, the tournament number with its "T", in place of
        // "Table": "Table 12" and "T4711" give "T4711 12". Tables of different tournaments thus
        // get different names.
        tableName = replaced(nameToken, "Table", lastWord);
        gameText = strip(count == 4 ? tokens[2] : tokens[5]);
        dateToken = count == 4 ? tokens[3] : tokens[6];
        tourneyText = strip(after(tokens[0], " - "));
        if (count == 7)
        {
            buyinText = strip(tokens[2]);
            seatsText = strip(tokens[3]);
        }
    }

    // The date.
    wxString date = strip(before(dateToken, " - ")) + " " + replaced(strip(after(dateToken, " - ")), ".", ":");
    // Dots in the time were turned into colons above, so a dot found here belongs to the date:
    // "06.05.2010 12:30:00" becomes "06/05/2010 12:30:00".
    if (has(date, "."))
        date.Replace(".", "/");
    else if (has(date, "-"))
        date.Replace("-", "/");
    // Still no slash means another separator or none. Without a separator the text is cut by
    // position: "20090507 12:30:00" becomes "2009/05/07 12:30:00".
    if (!has(date, "/"))
    {
        if (date.length() >= 8 && date[4] == date[7] && date[1] != date[7])
        {
            const wxUniChar sep = date[4];
            // Ten characters are the length of the date with its separators; stopping there leaves
            // the time as it is.
            for (size_t i = 0; i < 10 && i < date.length(); ++i)
                if (date[i] == sep)
                    date[i] = '/';
        }
        else if (date.length() >= 7)
            date = wxString::Format("%s/%s/%s", date.Left(4), date.Mid(4, 2), date.Mid(6));
    }
    const wxDateTime when = Time::LegacyParseDate(date, true);
    // Leaves before onHandBegin and with the state still ST_HEADER, so no hand is opened and the
    // rest of its lines is passed over.
    if (!when.IsValid())
    {
        onError("Invalid date specific for hand #" + handNumber + ": " + date);
        return;
    }
    if (when.IsEarlierThan(cutoffDate()))
        onInfo("Hands played prior to May 6, 2009 may not import properly (hand #" + handNumber + ")");

    // The game.
    wxString gameName;
    wxString gameSuffix;
    if (has(gameText, "Hold'em"))
        gameName = "Holdem";
    else if (has(gameText, "Omaha"))
    {
        // Looks at the whole line because gameText was cut at the "--". "Omaha" directly before
        // the separator is the Hi game; with further words in between it is taken as Hi/Lo.
        if (has(line, "Omaha --"))
        {
            gameName = "Omaha Hi";
            gameSuffix = " Hi";
        }
        else
        {
            gameName = "Omaha Hi/Lo";
            gameSuffix = " Hi/Lo";
        }
    }
    else
    {
        onWarning("Unrecognized game type: " + gameText, false);
        return;
    }
    const bool nl = has(gameText, " NL ");
    const bool pl = has(gameText, " PL ");
    wxString stakes = gameText.BeforeFirst(' ');
    bool coinFlip = false;
    wxString limit;
    wxString tourneyNumber;

    if (count != 3)
    {
        // A header with "-1" takes the stakes of the latest tournament header. The memory is
        // written before the check of the parts.
        if (has(stakes, "-1"))
            stakes = m_stakesMemory;
        m_stakesMemory = stakes;
        const wxStringArray parts = vnTokenizeByString(stakes, "/");
        if (parts.getCount() != 3)
        {
            onError("Unrecognized tournament limit specified: " + stakes + " (Hand #" + handNumber + ")");
            return;
        }
        // The first of the three parts is left out of the limit: "0/10/20" with " NL " in the game
        // text gives "10/20 NL".
        limit = fixChips(parts[1], 6) + "/" + fixChips(parts[2], 6);
        if (nl)
            limit += " NL";
        else if (pl)
            limit += " PL";

        wxString buyin = tourneyText.BeforeFirst(' ');
        tourneyNumber = afterLast(tourneyText, " T");
        coinFlip = has(tourneyText, "Coin Flip");
        wxString upper = tourneyText.Upper();
        // Here the leading amount of the name is not the price of entry. In "$500 Guaranteed" it
        // is the prize, so the buy-in is set to "$0" and, in a four-part header, the fee stays
        // "$0" as well.
        if (has(upper, buyin.Upper() + " GUARANTEED") || has(tourneyText, "Freeroll") ||
            has(tourneyText, buyin + " Satellite"))
            buyin = "$0";
        wxString fee = "$0";
        if (count == 7)
        {
            buyin = buyinText.BeforeFirst(' ');
            const size_t comma = buyin.find(',');
            // A comma followed by one or two characters is a decimal comma: "$5,50" has length 5
            // and its comma at 2, which leaves 3, so it becomes "$5.50". In "$1,000" the
            // difference is 4 and the comma stays.
            if (comma != wxString::npos && (buyin.length() - comma == 2 || buyin.length() - comma == 3))
                buyin.Replace(",", ".");
            fee = replaced(after(buyinText, " + "), ",", ".");
        }
        else
        {
            // A four-part header names no fee, so one is assumed: "$10" gives "$1.00", or "$0.50"
            // when the name says "Heads-up".
            const double amount = wxGetAsDouble(after(buyin, "$"), 0);
            if (amount > 0.001)
                fee = wxString::Format("$%.2f", amount * (has(tourneyText, "Heads-up") ? 0.05 : 0.1));
        }
        // The parts are joined as in "$10+$1.00|10/20 NL". detectTourneyInfo later cuts the buy-in
        // off at the "+", and that sign also lets tournaments pass the play money test below.
        limit = buyin + "+" + fee + "|" + limit;
    }
    else
    {
        const wxString left = stakes.BeforeFirst('/');
        const wxString right = stakes.Find('/') == wxNOT_FOUND ? wxString() : stakes.AfterFirst('/');
        stakes = fixChips(left, 6) + "/" + fixChips(right, 6);
        // No-limit and pot-limit tables are named by the big blind alone, "$0.50/$1" giving "$1
        // NL"; a fixed-limit table keeps both amounts.
        if (nl || pl)
            limit = stakes.AfterFirst('/') + (nl ? " NL" : " PL");
        else
            limit = stakes;
    }
    limit += gameSuffix;

    // The table size.
    int size = 0;
    bool forceSuffix = false;
    const wxString lowerName = tableName.Lower();
    const wxString lowerLine = line.Lower();
    const size_t maxAt = lowerName.find("-max");
    // The sources are tried from the most to the least direct, and the first that applies is used:
    // the table name, the seats part, heads-up words, a count of six players, and last a " max "
    // in the line.
    if (maxAt != wxString::npos)
        size = numberBefore(tableName, maxAt);
    else if (!seatsText.empty())
        size = asInt(before(seatsText, " Max"));
    else if (has(lowerName, "1 on 1") || has(lowerLine, "heads-up"))
    {
        size = 2;
        forceSuffix = true;
    }
    else if (has(lowerLine, " 6-players ") || has(lowerLine, " 6 players "))
    {
        size = 6;
        forceSuffix = true;
    }
    else if (!ends(limit, ")") && has(line, " max "))
        size = numberBefore(line, line.find(" max "));
    // When no source gave a number, ten seats are assumed.
    if (size == 0)
        size = 10;
    // Sizes from 2 to 8 are written into the limit, as in "$1 NL (6 max)"; full tables of 9 or 10
    // get no addition.
    if (forceSuffix || (size >= 2 && size <= 8))
        limit += wxString::Format(" (%i max)", size);

    // Play money.
    if (!has(limit, "$") && !has(limit, m_euroSign) && !has(limit, "+"))
    {
        // The limit has neither a currency sign nor the "+" of a tournament. No hand has been
        // opened yet, so going back to ST_HEADER is enough to skip the rest.
        onFileWarning("Play money hands are not supported.");
        m_state = ST_HEADER;
        return;
    }
    // Brings amounts to one spelling, so that equal limits get equal texts: "$1.00" becomes "$1"
    // and "$.50" becomes "$0.50".
    limit.Replace(".00", "");
    limit.Replace("$.", "$0.");
    limit.Replace(m_euroSign + ".", m_euroSign + "0.");

    m_handNumber = handNumber;
    m_gameName = gameName;
    m_tableKind = count == 3 ? "Cash" : "Tournament";
    m_limitText = limit;
    m_tourneyNumber = tourneyNumber;
    m_tableSize = size;
    m_headerTableSize = size;
    m_coinFlip = coinFlip;

    onHandBegin(handNumber, when, 0);
    onHandInfo(m_gameName, m_tableKind, tableName, m_limitText, m_tourneyNumber, m_tableSize);
    // Has to run after the members are set and before the reset below: it reads m_limitText and
    // m_tableSize, and the reset puts m_tableSize to 0. m_headerTableSize keeps the number for
    // adjustForUnknownPlayers.
    if (count != 3)
        detectTourneyInfo(tourneyText);

    // Per-hand reset.
    m_seatLines = 0;
    m_tableSize = 0;
    m_betLevel = 0;
    m_actionCount = 0;
    m_boardCount = 0;
    m_quiet = false;
    m_await = false;
    m_playersReported = false;
    m_blindPosts = 0;
    m_bigBlind = 0;
    m_smallBlind = 0;
    m_largestStack = 0;
    m_colonNames = false;
    m_coinFlipReported = false;
    m_lastSeatedActor.clear();
    m_smallBlindPlayer.clear();
    m_heroName.clear();
    m_maskConflict.clear();
    m_expansion.clear();
    m_names.release();

    // The seats of the preceding hand are saved on the first reading alone. On a retry m_seats
    // already holds this same hand and would overwrite them.
    const int retry = onRetry();
    if (retry == 0)
        m_previousSeats = m_seats;
    // Ten places, with seat n at index n - 1; processSeat and adjustForUnknownPlayers check for
    // this size before they index.
    m_seats.assign(10, seat_info());
    // Retries go through the combinations: 1 turns on the mask mode, 2 adds the winner flag, 3 the
    // uncalled-bet flag instead, and 4 has all three. From 5 on the last values stay.
    if (retry < 5)
    {
        m_maskMode = retry >= 1;
        m_winnerFlag = retry == 2 || retry == 4;
        m_uncalledFlag = retry == 3 || retry == 4;
    }
    // A first reading starts without unseated players. A retry needs the list of the reading
    // before; adjustForUnknownPlayers empties it, so the saved copy is put back.
    if (retry == 0)
    {
        m_heroPrefixMode = false;
        m_unseated.clear();
        m_savedUnseated.clear();
    }
    else if (m_unseated.empty())
        m_unseated = m_savedUnseated;
    m_state = ST_PLAYERS;
}

// ---- Players, posts and seats -----------------------------------------------------------------

bool CakeHandHistory::verifyLine(wxString line, bool fatal)
{
    // False means that a new header turned up inside the hand. With fatal set, the state has then
    // gone back to ST_HEADER and the line has been pushed for another reading, so the caller must
    // return at once.
    if (!starts(line.Lower(), "hand#"))
        return true;
    if (fatal)
    {
        onError("Encountered unexpected end of hand history.");
        m_state = ST_HEADER;
        pushLine(line, false, false);
    }
    return false;
}

wxString CakeHandHistory::stripEuroConversion(const wxString& line) const
{
    // Turns "Bob: calls $5.20 (EUR 4.00)" into "Bob: calls $5.20". Callers take the amount from
    // behind the last blank and would otherwise get "4.00)".
    if (!has(line, "$") || !has(line, "(EUR "))
        return line;
    wxString cut = line.Left(line.find("(EUR"));
    cut.Trim(true);
    return cut;
}

Array<wxString> CakeHandHistory::extractCards(wxString line)
{
    Array<wxString> cards;
    // Takes the last bracket, so an earlier one, in a name or with the older board cards, is not
    // read. Without a closing bracket the rest of the line is used.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t close = line.find(']', open);
    const wxString inside = line.Mid(open + 1, close == wxString::npos ? wxString::npos : close - open - 1);
    for (const wxString& card : wxTokenize(inside, ", ", false))
        cards.add(card);
    return cards;
}

void CakeHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line, true))
        return;
    // processPost looks for the euro note that is cut off in the next step, so it also gets the
    // line as read.
    const wxString asRead = line;
    wxString clean = stripEuroConversion(line);

    // The first line that is no seat line ends the seat list. Missing players are seated now,
    // before the report below, so that onPlayerInfo gets them together with the others.
    if (!starts(clean, "Seat "))
    {
        if (m_largestStack == 0)
            for (const seat_info& seat : m_seats)
                if (seat.chips > m_largestStack)
                    m_largestStack = seat.chips;
        if (m_maskMode && !m_unseated.empty())
            adjustForUnknownPlayers(m_largestStack);
    }
    if (!starts(clean, "Seat") && !starts(clean, "Dealer") && !m_playersReported)
    {
        for (const seat_info& seat : m_seats)
            if (seat.seat > 0)
                onPlayerInfo(seat.seat, seat.name, seat.chips, 0.0, false, wxString(), 0.0);
        m_playersReported = true;
    }

    // ":posts" without a blank is the form that carries a dead blind next to a big blind; the
    // usual posts have a blank before the word.
    if (has(clean, ":posts"))
        processDeadBlind(clean);
    else if (has(clean, " posts"))
        processPost(clean, asRead);
    else if (starts(clean, "Seat "))
        processSeat(clean);
    else if (starts(clean, "Dealt to") || ends(clean, "folds") || has(clean, ": calls") || has(clean, ": bets") ||
             has(clean, ": raises") || starts(clean, "***") || has(clean, ": is all in "))
        startActions(clean);
    else if (starts(clean, "Dealer"))
        onSeatButton(asInt(after(clean, "Seat ")));
}

void CakeHandHistory::processDeadBlind(const wxString& line)
{
    const wxString name = before(line, ":posts");
    const wxString bigPart = fixChips(after(line, " big blind "), 6);
    wxString deadPart = betweenOrEmpty(line, " dead blind ", " ");
    if (deadPart.empty())
        deadPart = after(line, " dead blind ");
    deadPart = fixChips(deadPart, 6);
    double amount = convertCurrencyToDollars(deadPart);
    // A dead blind above the known small blind is lowered to it. With a small blind of 1, a line
    // with big blind 2 and dead blind 2 gives 1 + 2 = 3. While no small blind has been seen, the
    // amount stays as written.
    if (amount - m_smallBlind > 0.001 && m_smallBlind > 0.001)
    {
        onInfo("Adjusted incorrect dead blind - " + deadPart);
        amount = m_smallBlind;
    }
    if (!bigPart.empty())
        amount += convertCurrencyToDollars(bigPart);
    playerCheck(name, wxString(), 0);
    onBlindPostDead(fixPlayerName(name, 0), amount);
}

void CakeHandHistory::processPost(const wxString& line, const wxString& asRead)
{
    // On a retry the missing seats have been made up by now. With fewer than two seat lines the
    // hand still has nobody to play against, so it is reported as an error.
    if (m_maskMode && m_seatLines <= 1)
    {
        onError("Player Declaration Error.");
        return;
    }
    ++m_actionCount;
    wxString marker = has(line, ": posts") ? ": posts" : " posts ";
    const size_t at = line.find(marker);
    if (at == wxString::npos)
        return;
    const wxString name = line.Left(at);
    wxString rest = line.Mid(at + marker.length());
    rest.Trim(false);
    const wxString word = rest.BeforeFirst(' ');
    const wxString amountText = strip(line.AfterLast(' '));
    const double amount = dollars(amountText);
    // Called with the name as read and with the amount: for a player without a seat the sums
    // gathered here later serve as his stack.
    playerCheck(name, wxString(), amount);
    const wxString player = fixPlayerName(name, 0);
    // Antes return before m_blindPosts is counted, so they do not use up the two places for the
    // small and the big blind.
    if (has(line, " ante "))
    {
        onAntePost(player, amount);
        return;
    }
    // Only the first two posts can be the regular blinds. With small, big and another big, the
    // third has n = 2 and is booked as a dead blind.
    const int n = m_blindPosts++;
    if (n < 2 && word == "small")
    {
        onBlindPostSmall(player, amount, 0.0);
        m_smallBlind = amount;
        m_smallBlindPlayer = player;
        if (m_betLevel == 0)
            m_betLevel = amount;
    }
    else if (n < 2 && word == "big")
    {
        // With a euro note in the line, the amount in front of the first blank of the limit is
        // replaced by the big blind as posted, while the rest, such as " NL", stays. onHandLimit
        // then corrects what onHandInfo was told.
        if (has(asRead, " (EUR "))
        {
            const size_t blank = m_limitText.find(' ');
            m_limitText = fixChips(amountText, 6) + (blank == wxString::npos ? wxString() : m_limitText.Mid(blank));
            onHandLimit(m_limitText);
        }
        onBlindPostBig(player, amount, 0.0);
        m_bigBlind = amount;
        m_betLevel = amount;
    }
    else
        onBlindPostDead(player, amount);
}

void CakeHandHistory::processSeat(const wxString& line)
{
    // Two blanks after the colon mean that the name is empty, so there is nobody to seat.
    if (has(line, ":  ($0 in chips) DEALER") || has(line, ":  (0 in chips) DEALER"))
        return;
    const size_t blank = line.find(' ');
    const size_t colon = line.find(": ", blank);
    const int seat = colon == wxString::npos ? 0 : asInt(line.Mid(blank + 1, colon - blank - 1));
    if (seat < 1 || seat > 10 || m_seats.size() != 10)
    {
        onError("Invalid seat number: " + line);
        m_state = ST_HEADER;
        return;
    }
    // Searching from the end allows brackets in names: "Seat 3: Al (x) ($20 in chips)" gives the
    // name "Al (x)".
    const size_t paren = line.rfind(" (");
    if (paren == wxString::npos || paren < colon + 2)
        return;
    const wxString name = line.Mid(colon + 2, paren - colon - 2);
    if (name == "***")
        return;
    const wxString chipsText = line.Mid(paren + 2).BeforeFirst(' ');
    const double chips = dollars(chipsText);
    // Must come before fixPlayerName, which decides by this entry whether the digit behind the
    // mask can be dropped.
    setHashMaskConflict(name, seat);
    seat_info& entry = m_seats[seat - 1];
    entry.seat = seat;
    entry.chips = chips;
    entry.name = fixPlayerName(name, seat);
    ++m_seatLines;
    if (has(name, ": "))
        m_colonNames = true;
}

void CakeHandHistory::startActions(wxString& line)
{
    // While blinds are still being read, an all-in is a blind that took the whole stack. "Bob: is
    // all in $5" becomes "Bob: posts small blind $5", or a big blind once a small one is known,
    // and is read as a post; the state stays ST_PLAYERS.
    if (m_state == ST_PLAYERS && has(line, ": is all in "))
    {
        wxString post = replaced(line, "is all in", wxString("posts ") + (m_smallBlind < 0.001 ? "small" : "big") +
                                                        " blind");
        processPlayers(post);
    }
    else
    {
        // The line that ends the seat and blind section is already part of the action, so it goes
        // to processPreflop right after onActionBegin.
        m_state = ST_PREFLOP;
        onActionBegin(0x1000000ULL | (onRetry() < 4 ? 0x200ULL : 0ULL));
        processPreflop(line);
    }
    // Every seated player is all in at a coin-flip table: reported once per hand.
    if (m_coinFlip && !m_coinFlipReported)
    {
        m_coinFlipReported = true;
        int players = 0;
        for (const seat_info& seat : m_seats)
            if (!seat.name.empty())
            {
                onPreflopAction(seat.name, e_allin, 0.0, true, 0);
                ++players;
            }
        onTnySumTableTypeInfo(1, players, "N",
                              wxString::Format("%s%s", TourneyDetect::TFLAG_SNG, TourneyDetect::TFLAG_PUSH_OR_FOLD));
    }
}

// ---- Actions and streets ----------------------------------------------------------------------

bool CakeHandHistory::parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn,
                                  unsigned long long& flags)
{
    // True leaves an action for the caller to report under its street. False means that nothing is
    // left to do: chat is ignored, while shown cards, posts and returned bets are reported from in
    // here.
    line = stripEuroConversion(line);
    size_t colon = line.find(": ");
    if (colon == wxString::npos)
        return false;
    name = line.Left(colon);
    if (ends(name, " chats"))
        return false;
    // A name may itself contain ": ". For "a: b: folds" the first colon would give the player "a",
    // so the seat names are tried and the colon is moved to the end of the matching name.
    if (m_colonNames)
        for (const seat_info& seat : m_seats)
            if (!seat.name.empty() && starts(line, seat.name + ": "))
            {
                name = seat.name;
                colon = seat.name.length();
                break;
            }
    const wxString word = line.Mid(colon + 2).BeforeFirst(' ');
    allIn = false;
    flags = 0;
    amount = 0;
    if (word == "folds")
        kind = e_fold;
    else if (word == "checks")
        kind = e_check;
    else if (word == "calls")
        kind = e_call;
    else if (word == "bets")
        kind = e_bet;
    else if (word == "raises")
        kind = e_raise;
    else if (word == "is")
        kind = e_allin;
    else if (word == "shows")
    {
        // Shown cards are no betting action and go to onShowdown at once. Without cards the kind
        // is e_none, which the street methods drop.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 0)
        {
            onShowdown(fixPlayerName(name, 0), cards, false);
            return false;
        }
        ++m_actionCount;
        kind = e_none;
        playerCheck(name, wxString(), 0);
        return true;
    }
    else if (word == "posts")
    {
        processPlayers(line);
        playerCheck(name, wxString(), 0);
        return false;
    }
    else if (word == "returns")
    {
        // The amount is the last word of the line. m_uncalledFlag changes between retries, so
        // another attempt can report the same line differently.
        const double back = dollars(line.AfterLast(' '));
        onUncalledBet(fixPlayerName(name, 0), back, m_uncalledFlag);
        m_betLevel = 0;
        playerCheck(name, wxString(), 0);
        return false;
    }
    else
        return false;
    // A fold is no counted action.
    if (kind != e_fold)
        ++m_actionCount;

    if (has(line, ": is all in"))
    {
        allIn = true;
        flags |= 2;
        amount = dollars(after(line, "is all in"));
    }
    if (kind == e_bet || kind == e_raise)
    {
        amount = dollars(line.AfterLast(' '));
        // Kept for later calls that name no amount.
        m_betLevel = amount;
    }
    else if (kind == e_call)
    {
        // "Bob: calls" without a number takes the last bet or raise: after "raises $6" the call
        // counts as 6, and the extra flag tells the event method about this case.
        if (ends(line, "calls"))
        {
            amount = m_betLevel;
            flags |= 4;
        }
        else
            amount = dollars(line.AfterLast(' '));
    }
    playerCheck(name, wxString(), amount);
    return true;
}

void CakeHandHistory::processPreflop(wxString line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "Dealt to "))
    {
        // 9 is the length of "Dealt to ". Searching for " [" keeps a name with blanks whole.
        const size_t open = line.find(" [", 9);
        const wxString name = line.Mid(9, open == wxString::npos ? wxString::npos : open - 9);
        const Array<wxString> cards = extractCards(line);
        playerCheck(name, wxString(), 0);
        // The name is kept as read; fixPlayerName and getPlayerAtStartOfLine compare its first
        // four characters when m_heroPrefixMode is on.
        m_heroName = name;
        onDownCards(fixPlayerName(name, 0), cards, true);
        return;
    }
    if (!has(line, ": "))
    {
        checkNextSection(line);
        return;
    }
    // A win before the flop can come without a showdown marker. The action is closed before the
    // line is read as a summary, because the summary branch does not do that itself.
    const wxString seated = getPlayerAtStartOfLine(line);
    if (!seated.empty() && has(line.Mid(seated.length()), " wins "))
    {
        m_state = ST_SUMMARY;
        onActionEnd();
        processSummary(line);
        return;
    }
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    unsigned long long flags = 0;
    if (!parseAction(line, name, kind, amount, allIn, flags) || name.empty() || kind == e_none)
        return;
    const wxString player = fixPlayerName(name, 0);
    // Two blinds and this call make three counted actions; folds do not count. With blinds 1 and
    // 2, a small blind who calls 1 reaches 2 and stays a caller. If he calls 9 he reaches 10,
    // which differs from 2, so the call is reported as a raise.
    if (kind == e_call && m_actionCount == 3 && player == m_smallBlindPlayer &&
        std::fabs(m_smallBlind + amount - m_bigBlind) > 0.001)
    {
        kind = e_raise;
        flags |= 2;
    }
    onPreflopAction(player, kind, amount, allIn, flags);
}

bool CakeHandHistory::boardLine(const wxString& line)
{
    // Only the last bracket is read. A turn line that repeats the flop in an earlier bracket
    // therefore yields the one new card that the checks below ask for.
    const Array<wxString> cards = extractCards(line);
    if (starts(line, "*** FLOP"))
    {
        if (cards.getCount() != 3)
        {
            onError("Invalid flop line encountered: " + line);
            m_state = ST_HEADER;
            return true;
        }
        onFlop(cards[0], cards[1], cards[2], 0);
        m_boardCount = 1;
        return true;
    }
    if (starts(line, "*** TURN"))
    {
        // m_boardCount goes from 1 to 3 with flop, turn and river, so a street is accepted only
        // right after its predecessor.
        if (m_boardCount != 1)
        {
            onError("Turn with no Flop");
            return true;
        }
        if (cards.getCount() != 1)
        {
            onError("Invalid turn line encountered: " + line);
            m_state = ST_HEADER;
            return true;
        }
        onTurn(cards[0], 0);
        m_boardCount = 2;
        return true;
    }
    if (starts(line, "*** RIVER"))
    {
        if (m_boardCount != 2)
        {
            onError("River with no Turn");
            return true;
        }
        if (cards.getCount() != 1)
        {
            onError("Invalid river line encountered: " + line);
            m_state = ST_HEADER;
            return true;
        }
        onRiver(cards[0], 0);
        m_boardCount = 3;
        return true;
    }
    return false;
}

void CakeHandHistory::processStreet(const wxString& line, int street)
{
    if (!verifyLine(line, true))
        return;
    // The street's own board line; the lines of the next streets go through the markers.
    static const char* const boards[] = {"*** FLOP", "*** TURN", "*** RIVER"};
    // The index needs ST_FLOP, ST_TURN and ST_RIVER to be consecutive values. boardLine also
    // returns true after an error, so a faulty board line is not read as an action afterwards.
    if (starts(line, boards[street - ST_FLOP]) && boardLine(line))
        return;
    // On the river a line with ": shows" opens the showdown, so it skips parseAction and goes to
    // checkNextSection, which changes to ST_SUMMARY.
    if (has(line, ": ") && !(street == ST_RIVER && has(line, ": shows")))
    {
        wxString name;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        unsigned long long flags = 0;
        if (!parseAction(line, name, kind, amount, allIn, flags) || name.empty() || kind == e_none)
            return;
        const wxString player = fixPlayerName(name, 0);
        if (street == ST_FLOP)
            onFlopAction(player, kind, amount, allIn, flags);
        else if (street == ST_TURN)
            onTurnAction(player, kind, amount, allIn, flags);
        else
            onRiverAction(player, kind, amount, allIn, flags);
        return;
    }
    checkNextSection(line);
}

void CakeHandHistory::processFlop(wxString line)
{
    processStreet(line, ST_FLOP);
}

void CakeHandHistory::processTurn(wxString line)
{
    processStreet(line, ST_TURN);
}

void CakeHandHistory::processRiver(wxString line)
{
    processStreet(line, ST_RIVER);
}

void CakeHandHistory::checkNextSection(wxString line)
{
    // Chat is free text and could contain the words searched for below.
    if (has(line, "said, \""))
        return;
    if (starts(line, "***"))
    {
        if (starts(line, "*** HOLE "))
            m_state = ST_PREFLOP;
        else if (starts(line, "*** FLOP"))
        {
            // The state changes first, then the same line goes to the new street, where boardLine
            // takes the cards from it.
            m_state = ST_FLOP;
            processFlop(line);
        }
        else if (starts(line, "*** TURN"))
        {
            m_state = ST_TURN;
            processTurn(line);
        }
        else if (starts(line, "*** RIVER"))
        {
            m_state = ST_RIVER;
            processRiver(line);
        }
        else if (m_state != ST_SUMMARY && starts(line, "***SHOW DOWN"))
        {
            m_state = ST_SUMMARY;
            onActionEnd();
        }
    }
    // These words can arrive without a showdown marker. The test of the state sees to it that
    // onActionEnd is not repeated when the marker came before.
    if (has(line, ": shows") || has(line, ": mucks") || has(line, " collected "))
    {
        if (m_state != ST_SUMMARY)
        {
            m_state = ST_SUMMARY;
            onActionEnd();
        }
        processSummary(line);
    }
}

// ---- Showdown and summary ---------------------------------------------------------------------

void CakeHandHistory::processSummary(wxString line)
{
    // Makes "Bob: wins $5" and "Bob wins $5" alike, so one set of patterns with leading blanks
    // serves both.
    line = replaced(stripEuroConversion(line), ": ", " ");
    const wxString seated = getPlayerAtStartOfLine(line);
    if (seated.empty())
        return;
    const size_t blank = line.find(' ');
    const wxString rest = blank == wxString::npos ? wxString() : line.Mid(blank);
    if (has(rest, " wins "))
    {
        wxString amountText;
        const char* const forms[][2] = {{" wins high pot ", " with"}, {" wins high pot ", nullptr},
                                        {" wins low pot ", " with"},  {" wins low pot ", nullptr},
                                        {" wins ", " with"},          {" wins ", nullptr}};
        // The longer forms come first because " wins " also fits a split pot: " wins high pot $12
        // with a pair" gives "$12" by the first form, whereas " wins " would give "high pot $12".
        // Where " with" is missing, the form without an end marker takes the rest of the line.
        for (const auto& form : forms)
        {
            amountText = form[1] ? betweenOrEmpty(rest, form[0], form[1]) : after(rest, form[0]);
            amountText = strip(amountText);
            if (!amountText.empty())
                break;
        }
        // The error is reported, but the player is still named as winner, with an amount of 0.
        if (amountText.empty())
            onError("Winner Amount Unknown");
        const double amount = amountText.empty() ? 0 : dollars(amountText);
        onWinner(seated, amount, m_winnerFlag, false, -1);
    }
    else if (has(rest, " shows"))
        onShowdown(seated, extractCards(line), false);
    else if (has(rest, " mucks") && extractCards(line).getCount() > 0)
        onShowdown(seated, extractCards(line), true);
    else if (has(rest, " finished "))
    {
        onTnySumPlace(seated, asInt(betweenOrEmpty(rest, " finished ", " out of ")), 0.0, false, 0, false);
        onTnySumPlayerCount(asInt(betweenOrEmpty(rest, " out of ", " players")));
    }
    else if (has(rest, "folds"))
        m_quiet = true;
}

// ---- Masked names and players without a seat line ---------------------------------------------

bool CakeHandHistory::maskConflict(const wxString& name)
{
    // Looking up a name with [] also enters it, as false. The later find in fixPlayerName relies
    // on this: a masked name asked for here counts as known and takes the branch that cuts at the
    // mask.
    return m_maskConflict[name];
}

bool CakeHandHistory::expansion(const wxString& name)
{
    return m_expansion[name];
}

void CakeHandHistory::setHashMaskConflict(const wxString& name, int)
{
    m_maskConflict[name] = false;
    if (!has(name, "***"))
    {
        m_names.add(name);
        return;
    }
    const wxString head = beforeMask(name);
    // Two masked names with the same head cannot both lose their digits. After "Abcd***1", the
    // name "Abcd***4" is marked as a conflict and keeps its full form, while the first is
    // shortened to "Abcd***".
    for (const wxString& entry : m_names)
        if (has(entry, "***") && entry != name && beforeMask(entry) == head)
        {
            m_maskConflict[name] = true;
            return;
        }
    m_names.add(name);
}

wxString CakeHandHistory::fixPlayerName(const wxString& name, int seat)
{
    // In this mode four equal first characters are enough to make a name the hero's; it comes
    // before the other rules.
    if (m_heroPrefixMode && !m_heroName.empty() && first4(name) == first4(m_heroName))
        return m_heroName;
    wxString working = name;
    // On a retry an action may give "Abcd***" while the seat line had more. An unmasked entry such
    // as "Abcdefg" is returned directly; an entry such as "Abcd***3" goes through the rules below.
    if (m_maskMode && ends(name, "***") && !maskConflict(name))
    {
        for (const wxString& entry : m_names)
            if (!ends(entry, "***") && first4(entry) == first4(name))
            {
                working = entry;
                if (!has(entry, "***"))
                    return entry;
                break;
            }
    }
    if (m_maskConflict.find(working) != m_maskConflict.end())
    {
        // Without a conflict the digit behind the mask is dropped, and fixPlayerCase sees to heads
        // that differ only in upper and lower case. With a conflict the full name is needed to
        // tell the players apart.
        if (has(working, "***") && !m_maskConflict[working])
            return fixPlayerCase(cutAtMask(working), seat);
        return working;
    }
    // fixPlayerCase gave this player a seat number. The short name of an action line is turned
    // back into the name at the seat: "ABCD***" finds "ABCD***2".
    if (expansion(working))
    {
        for (const seat_info& entry : m_seats)
            if (!entry.name.empty() && starts(entry.name, working))
                return entry.name;
    }
    return working;
}

wxString CakeHandHistory::fixPlayerCase(const wxString& name, int seat)
{
    const wxString lower = name.Lower();
    for (const seat_info& entry : m_seats)
    {
        if (entry.name.empty())
            continue;
        // The same spelling is already seated, so the name needs no number.
        if (has(entry.name, name))
            return name;
        // With "abcd***" seated, "ABCD***" from seat 2 becomes "ABCD***2" and is noted in
        // m_expansion. This keeps the two apart where letter case is ignored.
        if (has(entry.name.Lower(), lower))
        {
            m_expansion[name] = true;
            if (seat != 0)
                return wxString::Format("%s%d", name, seat);
            // An action line has no seat number of its own. A seated name that carries something
            // behind its mask and shares the first four characters is preferred to one made up
            // from the entry found.
            for (const seat_info& other : m_seats)
                if (has(other.name, "***") && !ends(other.name, "***") && has(name, "***") &&
                    first4(other.name) == first4(name))
                    return other.name;
            return wxString::Format("%s%d", name, entry.seat);
        }
    }
    return name;
}

wxString CakeHandHistory::getPlayerAtStartOfLine(const wxString& line)
{
    if (m_heroPrefixMode && !m_heroName.empty() && first4(line) == first4(m_heroName))
        return m_heroName;
    // The last character of the seat name is left out, so "Abcd***4" at a seat also fits a line
    // that begins with "Abcd*** wins". The first fitting seat is used.
    for (const seat_info& entry : m_seats)
        if (!entry.name.empty() && starts(line, entry.name.Left(entry.name.length() - 1)))
            return entry.name;
    return wxString();
}

bool CakeHandHistory::playerCheck(const wxString& name, const wxString&, double amount)
{
    // The name counts as seated in full or cut at its mask, since processSeat stores the shortened
    // form when there is no conflict. The answer is true on each path; what matters is the record
    // left in m_lastSeatedActor or m_unseated.
    const wxString cut = cutAtMask(name);
    for (const seat_info& entry : m_seats)
        if (!entry.name.empty() && (entry.name == name || entry.name == cut))
        {
            m_lastSeatedActor = entry.name;
            return true;
        }
    const double counted = amount >= 0.001 ? amount : 0;
    for (unseated_player_info& entry : m_unseated)
        if (entry.name == name)
        {
            // A player who acted before anyone seated had no neighbour recorded. His next action
            // fills that in, because the search for a seat starts from there.
            if (entry.previousActor.empty())
                entry.previousActor = m_lastSeatedActor;
            entry.amount += counted;
            return true;
        }
    unseated_player_info entry;
    entry.name = name;
    entry.previousActor = m_lastSeatedActor;
    entry.amount = counted;
    m_unseated.push_back(entry);
    return true;
}

void CakeHandHistory::adjustForUnknownPlayers(double largestStack)
{
    // The seats the client uses at a table of the header's size.
    auto qualifies = [this](int seat) {
        // A six-seat table uses 1, 2, 3, 8, 9 and 10, a heads-up table 3 and 8, and a nine-seat
        // table leaves out 6.
        switch (m_headerTableSize)
        {
        case 2:
            return seat == 3 || seat == 8;
        case 6:
            return seat <= 3 || seat >= 8;
        case 9:
            return seat != 6;
        default:
            return true;
        }
    };
    if (m_seats.size() != 10)
        return;
    const std::vector<unseated_player_info> list = m_unseated;
    // Created seat lines go through processPlayers, which would come back here.
    m_unseated.clear();
    for (const unseated_player_info& u : list)
    {
        bool allMasked = true;
        for (const seat_info& entry : m_seats)
            if (!entry.name.empty() && !has(entry.name, "***"))
                allMasked = false;
        // When the seats hold nothing but masked names and the first four characters agree, this
        // player is taken to be the hero. From then on names are matched to him by those four
        // characters.
        if (!m_heroName.empty() && first4(u.name) == first4(m_heroName) && allMasked)
        {
            m_heroName = u.name;
            m_heroPrefixMode = true;
        }
        int seat = 0;
        if (!m_previousSeats.empty())
        {
            const wxString prefix = beforeMask(u.name);
            // The seat of the preceding hand is the best guess, but it is used only if it is still
            // empty. The first entry with the same head decides.
            for (const seat_info& entry : m_previousSeats)
                if (!entry.name.empty() && beforeMask(entry.name) == prefix)
                {
                    if (entry.seat > 0 && entry.seat <= 10 && m_seats[entry.seat - 1].name.empty())
                        seat = entry.seat;
                    break;
                }
        }
        if (seat == 0)
        {
            int previous = 0;
            for (const seat_info& entry : m_seats)
                if (!entry.name.empty() && entry.name == u.previousActor)
                {
                    previous = entry.seat;
                    break;
                }
            if (previous >= 1)
                for (int step = 1; step <= 9 && seat == 0; ++step)
                {
                    // Goes round the table from the seat after the last seated player who acted
                    // before him: from 9, step 1 gives 10 and step 2 gives 1. The first empty seat
                    // that the table size allows is taken.
                    const int candidate = (previous - 1 + step) % 10 + 1;
                    if (m_seats[candidate - 1].name.empty() && qualifies(candidate))
                        seat = candidate;
                }
        }
        // Without a seat the player is left out of this reading; he remains in the saved list.
        if (seat == 0)
            continue;
        wxString name = u.name;
        // Gives the name the shape of a real seat line: "Abcd***" in seat 4 becomes "Abcd***4".
        if (has(name, "***") && ends(name, "*"))
            name += wxString::Format("%d", seat);
        // The stack is what the player was seen to put in, so that his actions are covered. If he
        // put in nothing, the largest stack at the table is used.
        wxString line = wxString::Format("Seat %d: %s (%.2f in chips)", seat, name,
                                         u.amount > 0 ? u.amount : largestStack);
        processPlayers(line);
    }
    // Kept for processGameInfo, which puts the list back if a later retry begins with an empty
    // one.
    m_savedUnseated = list;
}

// ---- Tournament summaries ---------------------------------------------------------------------

void CakeHandHistory::processPlaceLine(const wxString& line)
{
    const wxString name = before(line, " finished ");
    const int place = asInt(betweenOrEmpty(line, " finished ", " out of "));
    const int players = asInt(betweenOrEmpty(line, " out of ", " players"));
    // The line names no tournament, so the number of the last hand header is used. Beginning and
    // end belong to this one line, and the state does not change.
    onTnySumBegin(m_tourneyNumber, true, true, true, true, false);
    onTnySumPlace(fixPlayerName(name, 0), place, 0.0, false, 0, false);
    onTnySumPlayerCount(players);
    onTnySumEnd();
}

void CakeHandHistory::processTnySumInfo(wxString line)
{
    if (starts(line, "Congratulations"))
        m_heroName = betweenOrEmpty(line, "Congratulations ", ",");
    if (has(line, "came in"))
    {
        // The line that opens the result also holds the place, so it is passed on after
        // onTnySumBegin. The hero's name must have been read before, because the place is booked
        // on it.
        onTnySumBegin(betweenOrEmpty(line, "Tournament ", " ("), false, false, false, true, false);
        m_state = ST_SUM_PLACES;
        processTnySumPlace(line);
    }
}

void CakeHandHistory::processTnySumPlace(wxString line)
{
    if (has(line, "came in"))
    {
        wxString placeText = betweenOrEmpty(line, "came in ", " and");
        // Takes the ending off the ordinal so that a number remains: "3rd" becomes "3".
        for (const char* suffix : {"st", "nd", "rd", "th"})
            if (has(placeText, suffix))
            {
                placeText.Replace(suffix, "");
                break;
            }
        const int place = asInt(placeText);
        double winnings = 0;
        // For "and won $45.50." the text from behind "won " up to the last dot is "$45.50". The
        // last dot is the full stop, so the one inside the amount is kept. The test for won + 4
        // makes sure that something stands between the two.
        const size_t won = line.find("won");
        const size_t dot = line.rfind('.');
        if (won != wxString::npos && dot != wxString::npos && dot > won + 4)
            winnings = convertCurrencyToDollars(line.Mid(won + 4, dot - won - 4));
        onTnySumPlace(m_heroName, place, winnings, false, 0, false);
    }
    else if (starts(line, "Team"))
        onTnySumEnd();
}

void CakeHandHistory::detectTourneyInfo(wxString text)
{
    const size_t playersAt = text.find("-players ");
    // A count written as "-players " makes the tournament a sit-and-go, and the checks further
    // down are skipped.
    if (playersAt != wxString::npos)
    {
        const int players = numberBefore(text, playersAt);
        if (players != 0)
            onTnySumPlayerCount(players);
        onTnySumTableTypeInfo(vnxGetTableCount(players, 10), 10, TourneyDetect::TVAL_SPEED_NORMAL,
                              TourneyDetect::TFLAG_SNG);
        return;
    }
    const size_t bigPlayers = text.find(" Players");
    if (bigPlayers != wxString::npos)
    {
        const wxString head = text.Left(bigPlayers);
        const int players = asInt(head.AfterLast(' '));
        if (players != 0)
        {
            onTnySumPlayerCount(players);
            // Ten or six players fill exactly one table, which is then reported as a sit-and-go.
            // Other numbers are passed on as a count alone.
            if (players == 10 || players == 6)
                onTnySumTableTypeInfo(1, players, TourneyDetect::TVAL_SPEED_NORMAL, TourneyDetect::TFLAG_SNG);
        }
    }
    // Play stops when half of the table is left: 3 at a six-seat table, 5 otherwise.
    if (has(text, "Double-up") || has(text, "DoubleUp"))
        onTnyEndAtXPlayers(has(text, "6 max") || has(text, "6-max") ? 3 : 5);
    const bool reEntry = has(text, "Re-entry") && has(text, "Fast") && has(text, "Guaranteed");
    const bool rebuy = !reEntry && has(text, "R&A") && has(text, "Guaranteed");
    if (!reEntry && !rebuy)
        return;
    const double buyin = convertCurrencyToDollars(before(m_limitText, "+"));
    const double guarantee = convertCurrencyToDollars(before(text, " Guaranteed"));
    // The buy-in is a divisor below: a guarantee of $1000 and a buy-in of $10 give 100 entries in
    // the rebuy case. Without a buy-in there is nothing to estimate.
    if (buyin <= 0.001)
        return;
    if (reEntry)
    {
        const double fee = convertCurrencyToDollars(betweenOrEmpty(m_limitText, "+ ", " "));
        onTnySumTableTypeInfo(vnxGetTableCount(static_cast<int>(guarantee / (fee + buyin)), m_tableSize), m_tableSize,
                              "F", TourneyDetect::TFLAG_RE_ENTRY);
    }
    else
        onTnySumTableTypeInfo(vnxGetTableCount(static_cast<int>(guarantee / buyin), m_tableSize), m_tableSize,
                              TourneyDetect::TVAL_SPEED_NORMAL, TourneyDetect::TFLAG_REBUY);
}

void CakeHandHistory::nextLineXls(wxString& line)
{
    // A hand header means that the text reader is needed; the mode is changed and the line pushed
    // for reading there.
    if (starts(line, "Hand#"))
    {
        m_xlsMode = false;
        pushLine(line, false, false);
        return;
    }
    if (starts(line, "Tourn ID"))
    {
        wxString name;
        int siteId = 0;
        // The table does not name its player, so the one selected in the program is taken. If he
        // belongs to another site or none is selected, the rows are skipped until a new heading
        // row.
        QueryHooks::getActivePlayer(name, siteId);
        m_xlsHero = name;
        m_xlsHeroAccepted = siteId == SITE_ID && !name.empty();
        if (!m_xlsHeroAccepted)
            onFileWarning("You must select a Revolution player before importing a Revolution xls file.");
        return;
    }
    if (!m_xlsHeroAccepted)
        return;
    const wxStringArray fields = wxTokenize(line, "^", true);
    // The fields are addressed by fixed positions up to 17, so a row of another length is skipped
    // before any is read. Tournaments that are not completed have no final place to book.
    if (fields.getCount() != 21 || fields[3] != "Completed")
        return;
    onTnySumBegin(fields[0], false, true, true, true, false);
    const wxDateTime start = Time::LegacyParseDate(fields[2], false);
    onTnySumWhen(start, start);
    onTnySumBuyin("$" + fields[12], "$" + fields[13], false);
    const wxString hero = fixPlayerName(m_xlsHero, 0);
    onTnySumPlace(hero, asInt(fields[16]), wxGetAsDouble(fields[17], 0), false, 0, false);
    int tables = 0;
    int seats = 9;
    wxString typeFlags;
    // Equal minimum and maximum mean a fixed field, hence a sit-and-go. The prize pool is players
    // times buy-in: 10 players at 5 give 50.
    if (fields[7] == fields[8])
    {
        const int n = asInt(fields[8]);
        onTnySumPlayerCount(n);
        onTnySumPrizePool(wxGetAsDouble(fields[8], 0) * wxGetAsDouble(fields[12], 0));
        tables = 1;
        seats = n < 11 ? n : 9;
        typeFlags = TourneyDetect::TFLAG_SNG;
    }
    if (has(fields[4], "Double-up"))
        typeFlags += TourneyDetect::TFLAG_DOUBLE_OR_NOTHING;
    if (has(fields[4], "Bounty"))
        typeFlags += TourneyDetect::TFLAG_BOUNTY;
    onTnySumTableTypeInfo(tables, seats, TourneyDetect::TVAL_SPEED_NORMAL, typeFlags);
    wxString game;
    if (fields[5] == "Texas Holdem")
        game = "Holdem";
    else if (has(fields[6], "L") || has(fields[6], "8"))
        game = "Omaha Hi/Lo";
    else
        game = "Omaha Hi";
    onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(fields[6]), game);
    onTnySumRebuys(hero, asInt(fields[14]), wxGetAsDouble(fields[12], 0), 0.0, false);
    onTnySumAddons(hero, asInt(fields[15]), wxGetAsDouble(fields[12], 0), 0);
    onTnySumEnd();
}
