/*
 * Parses hand histories and tournament summaries line by line as a state machine. nextLine passes
 * each non-blank line to the handler of the current section; the handlers report what they read
 * through the "on" methods of the base class and move section forward. A blank line closes the
 * block. A line that belongs to the next block is pushed back, behind an empty line where the
 * current block still has to be closed. The flags of Dialect switch the behaviour that differs
 * between formats. Tournament places are buffered in tnyPlaces, because prizes and shared places
 * can be settled only when several of them are known.
 */
#include "Sites/RunItOnce/SectionedHandHistory.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/filefn.h>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace
{
// Literal markers are searched as they stand: making a wxString of each literal on every
// line would cost more than the search.
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    // Callers pass an empty start to take the text from its beginning and an empty end to take it
    // to its end. They treat an empty result as "marker not found".
    return wxGetBetween(text, start, end, 0, 0);
}

template <size_t N, size_t M>
wxString between(const wxString& text, const char (&start)[N], const char (&end)[M])
{
    return wxGetBetween(text, start, end, 0, 0);
}

bool has(const wxString& text, const wxString& what)
{
    return text.find(what) != wxString::npos;
}

template <size_t N>
bool has(const wxString& text, const char (&what)[N])
{
    return wxFind(text, what, 0) >= 0;
}

template <size_t N>
bool starts(const wxString& text, const char (&what)[N])
{
    const size_t length = std::char_traits<char>::length(what);
    if (text.length() < length)
        return false;
    // An iterator is used because indexing a wxString can be linear in a UTF-8 build.
    wxString::const_iterator it = text.begin();
    for (size_t i = 0; i < length; ++i, ++it)
        if (*it != static_cast<wxUniChar>(static_cast<unsigned char>(what[i])))
            return false;
    return true;
}

int findFirst(const wxString& text, const wxString& what)
{
    const size_t at = text.find(what);
    return at == wxString::npos ? -1 : static_cast<int>(at);
}

template <size_t N>
int findFirst(const wxString& text, const char (&what)[N])
{
    return wxFind(text, what, 0);
}

int findLast(const wxString& text, const wxString& what)
{
    const size_t at = text.rfind(what);
    return at == wxString::npos ? -1 : static_cast<int>(at);
}

// The first position of an ASCII lower-case word in the text, letters compared without
// regard to case; -1 when it is not there.
int findAsciiIgnoreCase(const wxString& text, const char* lower)
{
    const size_t length = std::char_traits<char>::length(lower);
    const size_t size = text.length();
    // An empty word counts as not found, not as found at 0.
    if (length == 0 || size < length)
        return -1;
    const wxStringCharType* data = text.wx_str();
    for (size_t at = 0; at + length <= size; ++at)
    {
        size_t i = 0;
        for (; i < length; ++i)
        {
            wxChar c = data[at + i];
            if (c >= 'A' && c <= 'Z')
                c = c - 'A' + 'a';
            if (c != static_cast<wxChar>(lower[i]))
                break;
        }
        if (i == length)
            return static_cast<int>(at);
    }
    return -1;
}

// "Seat 1: " to "Seat 10: ", made once.
const wxString& seatPrefix(int seat)
{
    // Element 0 is a filler that makes the seat number the index. There is no range check, so a
    // caller has to stay within 0 to 10.
    static const wxString prefixes[11] = {"",         "Seat 1: ", "Seat 2: ", "Seat 3: ", "Seat 4: ", "Seat 5: ",
                                          "Seat 6: ", "Seat 7: ", "Seat 8: ", "Seat 9: ", "Seat 10: "};
    return prefixes[seat];
}

bool isSeatLine(const wxString& line)
{
    if (!starts(line, "Seat "))
        return false;
    // The colon in the prefix keeps seat 1 and seat 10 apart, and it rejects lines such as "Seat 3
    // is ..." that do not describe a seat.
    for (int seat = 1; seat <= 10; ++seat)
        if (line.StartsWith(seatPrefix(seat)))
            return true;
    return false;
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

wxString stripped(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

int countOf(const wxString& text, wxUniChar c)
{
    int n = 0;
    for (const wxUniChar ch : text)
        if (ch == c)
            ++n;
    return n;
}

// The text from the last blank to the end (the blank included); the whole text without one.
wxString fromLastBlank(const wxString& line)
{
    const int p = findLast(line, " ");
    return p < 0 ? line : line.Mid(p);
}

const wxString kHandCancelled = "Hand cancelled";
const unsigned long long kAllFlags = ~0ULL;
const unsigned long long kHandFlags = 0x210;
}

SectionedHandHistory::SectionedHandHistory(int siteId, const wxString& siteName, const wxString& siteDisplayName,
                                           const Dialect& dialect)
    : HandHistory(siteId, siteName, siteDisplayName)
    , dialect(dialect)
{
    // The euro sign must not be empty: StartsWith with an empty text is true, and then play-money
    // amounts would pass for euro amounts throughout this class.
    euroSign = CurrencyManager::sm_eur.empty() ? wxString(L"\u20AC") : CurrencyManager::sm_eur;
    // Ten slots are made here and later only cleared or overwritten, so the name of seat n is at
    // index n - 1 and an empty text marks a seat without a player.
    for (int i = 0; i < 10; ++i)
        seatNames.add(wxString());
}

SectionedHandHistory::~SectionedHandHistory() = default;

// Callers use this to reach the blank-line branch of nextLine when the text has no blank line of
// its own. It is called before pushLine, so that the old block is closed before the pushed line is
// read.
void SectionedHandHistory::pushEmptyLine()
{
    // One empty line read next (the base queues an empty text as two).
    m_lines += "\n";
}

// ---- Dispatch ----------------------------------------------------------------------------

bool SectionedHandHistory::nextLine(wxString line)
{
    if (!line.empty())
    {
        // Both values are taken before the dispatch because the handlers may add messages and
        // change section.
        const uint64_t messagesBefore = messageCount();
        const int sectionBefore = section;
        bool taken = dialect.skipJsonLines && starts(line, "# {");
        // Re-buy lines can turn up in any section, so they are tried before the dispatch. A result
        // of false leaves the line to the section's handler.
        if (!taken)
            taken = processRebuys(line);
        if (!taken)
        {
            switch (section)
            {
            case GameInfo:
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
                processFlop(line);
                break;
            case Turn:
                processTurn(line);
                break;
            case River:
                processRiver(line);
                break;
            case Summary:
                processSummary(line);
                break;
            case TnySumInfo:
                processTnySumInfo(line, false);
                break;
            case TnySumBuyin:
                processTnySumBuyin(line);
                break;
            case TnySumPlace:
                processTnySumPlace(line);
                break;
            default:
                break;
            }
        }
        // The last argument is false only for a line that was read between blocks and did not open
        // one. A line that opens or closes a block still counts as part of it.
        onLineRead(line, messagesBefore, sectionBefore != GameInfo || section != GameInfo);
        onLine(line);
        previousLine = line;
        return true;
    }

    onBlankLine();
    switch (section)
    {
    case GameInfo:
        break;
    case Summary:
        // This applies when the hand left as many finish records as there were seated players,
        // with at least three of them. Three seated and three finished players report 2.
        if (!tourneyNumber.empty() && isAutoImportRunning() && finishedCount >= 3 && finishedCount == seatedCount)
            onTnyEndAtXPlayers(finishedCount - 1);
        onHandEnd(totalPot, rake, dialect.handEndFlag, 0.0);
        section = GameInfo;
        break;
    case TnySumBuyin:
        // Dropped entirely: the line before it stays the previous line.
        return true;
    case TnySumPlace:
        // The places are reported at a blank line, but the summary ends only if the line before
        // was blank too. Lines such as "You finished in ..." may follow the first blank, and
        // summarySuffix still needs the buffered places for them.
        processBufferedTournamentSummaryPlaces();
        if (previousLine.empty())
        {
            onTnySumEnd();
            section = GameInfo;
        }
        break;
    default:
        // A blank line inside a hand that has not reached its summary means the hand was cut off.
        // endedHandNumber remembers that hand, so the same number does not raise the error twice
        // in a row.
        if (endedHandNumber != handNumber)
            onError("Encountered unexpected end of hand history.");
        endedHandNumber = handNumber;
        section = GameInfo;
        break;
    }
    previousLine = line;
    return true;
}

// Returns the parser to the state between two blocks. The posted blinds and the counters of a hand
// are left alone here, since readGameLine zeroes them when the next hand starts.
void SectionedHandHistory::reset()
{
    targetBuyin = 0.0;
    targetFee = 0.0;
    for (int i = 0; i < seatNames.getCount(); ++i)
        seatNames[i].clear();
    tnyPlaces.release();
    section = GameInfo;
    heroPlaceIndex = -1;
    HandHistory::reset();
}

// isOwnGameLine accepts a line only if the text before " Hand" equals one of these names exactly,
// case included. A format that is written under several names needs them all in this set.
std::set<wxString> SectionedHandHistory::aptSkinNames()
{
    return {getSiteName()};
}

// With this answer processGameInfo goes straight on to the test for a hand, and no line opens a
// tournament summary.
bool SectionedHandHistory::isTourneyHeader(const wxString&)
{
    return false;
}

bool SectionedHandHistory::isOwnGameLine(const wxString& line)
{
    const wxString skin = between(line, "", " Hand");
    if (skin.empty())
        return false;
    const std::set<wxString> skins = aptSkinNames();
    return skins.count(skin) != 0;
}

void SectionedHandHistory::processGameInfo(const wxString& line)
{
    if (isTourneyHeader(line))
    {
        processTnySumInfo(line, false);
        return;
    }
    // Text that opens neither a summary nor a hand is skipped without a message. After an error
    // has set section to GameInfo, the rest of the broken hand is dropped in this way.
    if (!isOwnGameLine(line))
        return;
    readGameLine(line);
}

// ---- Line check and section detection ------------------------------------------------------

bool SectionedHandHistory::verifyLine(const wxString& line, bool endIsError)
{
    // A summary line that joins several lines names the site after "by": not a hand line.
    if (dialect.malformedCheck && !(section == TnySumBuyin && has(line, "added to the prize pool")))
    {
        // Only a hit after the first character counts. At position 0 the line is a header of its
        // own, whereas a name further in means that two lines have run together. Returning false
        // makes the handler ignore the line.
        const int at = findAsciiIgnoreCase(line, "run it once poker");
        if (at > 0)
        {
            onError("Malformed hand");
            return false;
        }
    }
    if (line == kHandCancelled)
    {
        // endIsError tells whether a new block is allowed to start here. The hand and buy-in
        // handlers pass true, as their block would be incomplete; processTnySumPlace passes false,
        // as a list of places may simply end.
        if (endIsError)
        {
            onWarning("Encountered cancelled hand history.", false);
            section = GameInfo;
        }
        else
        {
            pushEmptyLine();
            pushLine(line, false, false);
        }
        return false;
    }
    if (dialect.headerChecks)
    {
        const wxString& site = getSiteName();
        // The site name is compared without regard to case. The 13 characters taken after it are
        // exactly the length of " tournament #", the longer of the two markers tested below.
        const bool named = line.length() >= site.length() && line.Left(site.length()).IsSameAs(site, false);
        const wxString rest = named ? line.Mid(site.length(), 13).Lower() : wxString();
        if (named && rest.StartsWith(" tournament #"))
        {
            if (endIsError)
            {
                onError("Encountered unexpected end of tournament summary.");
                section = GameInfo;
            }
            else
                pushEmptyLine();
            // The header is pushed back in both cases, so it is read again with section at
            // GameInfo and can open its own block.
            pushLine(line, false, false);
            return false;
        }
        if (named && rest.StartsWith(" hand"))
        {
            if (endIsError)
            {
                if (endedHandNumber != handNumber)
                {
                    onError("Encountered unexpected end of hand history.");
                    pushLine(line, false, false);
                }
                endedHandNumber = handNumber;
                section = GameInfo;
            }
            else
            {
                pushEmptyLine();
                pushLine(line, false, false);
            }
            return false;
        }
    }
    return true;
}

void SectionedHandHistory::checkNextSection(const wxString& line)
{
    detectSection(line);
}

void SectionedHandHistory::detectSection(const wxString& line)
{
    // Chat is ruled out first: a player could type " collected " or ": shows" and so end the
    // action of the hand.
    if (has(line, "said, \""))
        return;
    if (starts(line, "*** "))
    {
        // The banner of a further board still reports its cards, but it does not move section.
        // Otherwise "*** SECOND FLOP ***" after the first river would send the parser back to the
        // flop.
        const bool laterBoard = dialect.boardIndexWords ? getBoardIndex(line) > 0 : starts(line, "*** SECOND ");
        if (starts(line, "*** HOLE "))
            section = Preflop;
        else if (has(line, " FLOP ***"))
        {
            if (!laterBoard)
                section = Flop;
            // The banner line holds the cards itself, so it is handed on at once. This has to
            // follow the change of section: on a wrong number of cards streetBanner sets section
            // to GameInfo, and that must not be overwritten.
            processFlop(line);
        }
        else if (has(line, " TURN ***"))
        {
            if (!laterBoard)
                section = Turn;
            processTurn(line);
        }
        else if (has(line, " RIVER ***"))
        {
            if (!laterBoard)
                section = River;
            processRiver(line);
        }
        else if (dialect.showdownBanners && (has(line, " FIRST SHOW DOWN ***") || has(line, " SECOND SHOW DOWN ***") ||
                                             has(line, " FIRST SHOWDOWN ***") || has(line, " SECOND SHOWDOWN ***")))
        {
            // The board is remembered for the " collected " lines that follow the banner;
            // readSummary passes it on with each winner.
            ranTwice = true;
            showdownBoard = getBoardIndex(line);
        }
        else if (section != Summary && starts(line, "*** SUMMARY"))
        {
            // After this the lines go to readSummary, which does not come back here, so
            // onActionEnd is sent once for a hand.
            section = Summary;
            onActionEnd();
        }
    }
    // Showdown and winner lines can come before the summary banner. They end the action, and the
    // same line is then read as a summary line so that its cards or amount are not lost.
    if (has(line, ": shows") || has(line, ": mucks") || has(line, " collected "))
    {
        section = Summary;
        onActionEnd();
        processSummary(line);
    }
}

// Boards count from 0: "*** SECOND TURN ***" gives 1, while a banner with FIRST or without an
// ordinal gives 0.
int SectionedHandHistory::getBoardIndex(const wxString& line)
{
    if (starts(line, "*** SECOND "))
        return 1;
    if (starts(line, "*** THIRD "))
        return 2;
    if (starts(line, "*** FOURTH "))
        return 3;
    return 0;
}

// ---- Game line and table line ----------------------------------------------------------------

bool SectionedHandHistory::getGameType(const wxString& gameText, wxString& suffix)
{
    // Sets gameName and, for Omaha only, the suffix that readGameLine appends to the limit; "Omaha
    // Hi/Lo" gives " Hi/Lo". For Hold'em the suffix stays as the caller passed it. With false
    // neither is changed, and the callers give up the block.
    const wxString text = gameText.Lower();
    if (has(text, "hold'em") || (dialect.holdEmWithBlank && has(text, "hold 'em")))
    {
        gameName = "Holdem";
        return true;
    }
    if (has(text, "omaha"))
    {
        if (has(text, "hi/lo"))
        {
            suffix = " Hi/Lo";
            gameName = "Omaha Hi/Lo";
        }
        else
        {
            suffix = " Hi";
            gameName = "Omaha Hi";
        }
        return true;
    }
    return false;
}

// Splits a price into buyinText and feeText, and into bountyAmount when there are three parts. The
// hand line uses "+" as separator, the summary "/". "$10+$1 USD Hold'em ..." gives "$10" and "$1".
void SectionedHandHistory::setBuyinFee(const wxString& text, const wxString& separator)
{
    wxString keyword;
    if (dialect.buyinKeywords)
    {
        if (has(text, "Cub3d"))
            keyword = "Cub3d";
        else if (has(text, "Classic"))
            keyword = "Classic";
    }
    bool fromParts = has(text, separator);
    if (fromParts)
    {
        const wxString part = keyword.empty() ? between(text, "", separator) : between(text, "", keyword);
        if (part.empty())
            fromParts = false;
        else
        {
            buyinText = part;
            const wxString source = keyword.empty() ? text : part;
            // In "$5+$4+$1" the middle part becomes a bounty of 4. The test counts plus signs
            // whatever the separator is, so "$5/$4/$1" takes the other branch and leaves "$4/$1"
            // as the fee, which processTnySumBuyin then splits.
            if (countOf(source, '+') == 2)
            {
                const int first = findFirst(source, separator);
                const int second = first < 0 ? -1 : findFirst(source.Mid(first + separator.length()), separator);
                if (second >= 0)
                    bountyAmount = money(source.Mid(first + separator.length(), second));
                if (feeText.empty())
                    feeText = wxGetBetweenReverse(source, separator, "", 0, 0);
            }
            else
            {
                feeText = between(source, separator, " ");
                if (feeText.empty())
                    feeText = between(source, separator, "");
            }
        }
    }
    if (!has(text, separator))
    {
        // A price without a separator has no fee. The fee becomes the first character of the
        // buy-in followed by 0, so "$20 ..." gives "$0" and keeps the currency.
        const wxString whole = stripped(text);
        buyinText = between(whole, "", " ");
        if (buyinText.empty() && dialect.wholeTextBuyin)
            buyinText = whole;
        feeText = buyinText.empty() ? wxString() : buyinText.Left(1) + "0";
    }
    (void)fromParts;
    buyinText = stripped(buyinText);
    feeText = stripped(feeText);
}

// Opens a hand from its first line. limitText is built up in steps, whose order matters: the price
// or stakes first, then the mark for play money, the limit name and the game suffix, and last the
// clean-up of the amounts. onHandBegin is reached only when both the game type and the date are
// understood; otherwise section returns to GameInfo.
void SectionedHandHistory::readGameLine(const wxString& line)
{
    gameLine = line;
    const wxString number = between(line, " #", ":");
    const bool tournament = wxFindIgnoreCase(line, "Tournament", 0) >= 0;
    wxString gameText;
    wxString tournamentNumber;
    if (!tournament)
        gameText = between(line, ": ", " -");
    else
    {
        // The search is done in upper case because the test for a tournament ignores case as well.
        tournamentNumber = between(line.Upper(), " TOURNAMENT #", ",");
        gameText = wxGetBetween(line, ", ", ") - ", 0, 1);
        bountyAmount = 0.0;
        setBuyinFee(between(line, ", ", ""), "+");
    }
    gameText = wxReplace(wxReplace(gameText, " USD", ""), " EUR", "");

    if (!tournament)
    {
        // The stakes are in the last pair of parentheses. When they hold more than one item, the
        // text after the first comma is kept, so "(6-max, $1/$2)" leaves "$1/$2".
        const int open = findLast(gameText, "(");
        const int close = findLast(gameText, ")");
        limitText = open >= 0 && close > open ? gameText.Mid(open + 1, close - open - 1) : wxString();
        const int comma = findFirst(limitText, ", ");
        if (comma >= 0)
            limitText = limitText.Mid(comma + 2);
        tourneyNumber.clear();
    }
    else
    {
        // The price may run straight into the name of the game. "$5+$1Hold'em" gets a blank before
        // the word, since the price is cut at the first blank just below.
        for (const char* word : {"Hold'em", "Omaha"})
        {
            const int at = findFirst(gameText, word);
            if (at > 0 && gameText[at - 1] != ' ')
                gameText = wxReplace(gameText, word, wxString(" ") + word);
        }
        limitText = between(gameText, "", " ");
        if (has(line, "Freeroll"))
        {
            buyinText = "$0";
            feeText = "$0";
            limitText = "$0+$0";
        }
        // The bar parts the price from the level: "$10+$1 Hold'em No Limit - Level I (10/20)"
        // gives "$10+$1|10/20". processPost later reads the blinds back from behind the bar.
        limitText += "|" + between(gameText, "(", ")");
        tourneyNumber = tournamentNumber;
    }

    gameText = gameText.Lower();
    wxString suffix;
    if (!getGameType(gameText, suffix))
    {
        onWarning("Unrecognized game type: " + gameText, false);
        section = GameInfo;
        return;
    }

    if (!tournament)
    {
        // Stakes without a currency sign are play money and get a "P" on both sides of the slash,
        // so "5/10" becomes "P5/P10".
        if (!starts(limitText, "$") && !limitText.StartsWith(euroSign))
        {
            limitText = "P" + limitText;
            limitText = wxReplace(limitText, "/", "/P");
        }
    }
    else if (!has(gameText, "$") && !has(gameText, euroSign) && !has(gameText, "freeroll"))
    {
        // A tournament line without a currency sign may have its price in the file name. A name
        // ending in "$5 + $1.txt" gives "$5+$1".
        wxString fileBuyin = between(getFileName(), "$", ".txt");
        wxString prefix;
        if (!fileBuyin.empty())
        {
            fileBuyin = wxReplace(fileBuyin, " + ", "+");
            gameText = "$" + fileBuyin + " " + gameText;
            prefix = "$" + fileBuyin;
        }
        else
        {
            int at = findFirst(gameText, " hold'em");
            if (at < 0)
                at = findFirst(gameText, " omaha");
            // Without a price in the file name the tournament counts as play money. The text
            // before the game's name is used: "1000+100 hold'em" becomes "P1000+P100".
            fileBuyin = at < 0 ? wxString() : gameText.Left(at);
            fileBuyin = wxReplace(wxReplace(fileBuyin, " + ", "+"), "+", "+P");
            gameText = "P" + fileBuyin + " " + gameText;
            prefix = "P" + fileBuyin;
        }
        const int bar = findFirst(limitText, "|");
        // Only the price before the bar is exchanged; the level behind it is kept.
        limitText = prefix + "|" + (bar < 0 ? wxString() : limitText.Mid(bar + 1));
    }

    wxString limitName;
    if (has(gameText, "no limit"))
        limitName = " NL";
    else if (has(gameText, "pot limit"))
        limitName = " PL";

    // The cap is read for cash games alone, from the text between " - " and " Cap ": "- $20 Cap -"
    // gives 20. A value of 0 means no cap, and processTableInfo then reports none.
    capAmount = 0.0;
    if (!tournament && has(line, " Cap -"))
        capAmount = money(between(line, " - ", " Cap "));

    if (!limitName.empty())
    {
        if (!tournament)
        {
            // No-limit and pot-limit stakes are named by the big blind alone: "$0.50/$1.00"
            // becomes "$1 NL". A fixed limit has no limitName, so it skips this and keeps both
            // amounts.
            const int slash = findFirst(limitText, "/");
            if (slash >= 0)
                limitText = limitText.Mid(slash + 1);
            limitText = wxReplace(limitText, ".00", "") + limitName;
        }
        else
            limitText += limitName;
    }
    if (!suffix.empty())
        limitText += suffix;
    limitText = wxReplace(limitText, ".00", "");
    // Amounts without a leading zero are filled up, so "$.50" and "$0.50" give the same limit
    // text.
    limitText = wxReplace(limitText, "$.", "$0.");
    limitText = wxReplace(limitText, euroSign + ".", euroSign + "0.");
    if (dialect.removeCommaFromLimit)
        limitText = wxReplace(limitText, ",", "");

    gameClass = tournament ? "Tournament" : "Cash";

    wxString dateText = stripped(between(line, ") - ", ""));
    // The date may be followed by a second time in brackets. Only the part before the bracket is
    // parsed.
    if (dialect.bracketedSecondTime && has(dateText, "[") && has(dateText, "]"))
        dateText = stripped(between(dateText, "", "["));
    handStart = parseHandDate(dateText);
    if (!handStart.IsValid())
    {
        onError("Invalid date specified in hand history");
        section = GameInfo;
        return;
    }

    onHandBegin(number, handStart, onRetry(number) == 0 ? kHandFlags : 0);
    // The state of the previous hand is cleared before its seat lines are read. seatedCount and
    // summarySeatCount matter most here, because summarySeatLine ends the hand by comparing them.
    totalPot = rake = 0.0;
    for (int i = 0; i < seatNames.getCount(); ++i)
        seatNames[i].clear();
    seatedCount = summarySeatCount = finishedCount = 0;
    nameHasColon = nameHasBracket = allInPost = ranTwice = false;
    anteText.clear();
    tnyPlaces.release();
    smallBlindPosted = bigBlindPosted = 0.0;
    heroPlaceIndex = -1;
    showdownBoard = 0;
    winnerTaken = false;
    handNumber = number;
    section = TableInfo;
}

wxDateTime SectionedHandHistory::parseHandDate(const wxString& dateText)
{
    return Time::LegacyParseDate(dateText, true);
}

void SectionedHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    // Other lines are ignored and section stays as it is, so the parser goes on waiting for the
    // table line.
    if (!starts(line, "Table"))
        return;
    gameLine += "\n" + line;
    const int q = findFirst(line, "'");
    // The end of the name is a quote followed by a blank. An apostrophe inside the name, as in
    // 'King's Row', therefore does not cut it short.
    const int start = q < 0 ? 0 : q + 1;
    const int end = findFirst(line.Mid(start), "' ");
    const wxString tableName = end < 0 ? line.Mid(start) : line.Mid(start, end);

    maxSeats = 0;
    const int p = findFirst(dialect.maxIgnoreCase ? line.Lower() : line, "-max");
    if (p >= 0)
    {
        // Up to two characters before "-max" are read, which covers both " 6-max" and "10-max".
        // Only sizes from 1 to 8 are added to the limit text, as " (6 max)"; a larger size is
        // passed on in maxSeats alone.
        const int from = p >= 2 ? p - 2 : 0;
        maxSeats = wxGetAsInt(stripped(line.Mid(from, p - from)), 10, 0);
        if (maxSeats >= 1 && maxSeats <= 8)
            limitText += wxString::Format(" (%d max)", maxSeats);
    }

    int button = 0;
    const int b = findFirst(line, " is the ");
    if (b >= 0)
    {
        // The search runs backwards from " is the ", so a "#" in the table's name is not mistaken
        // for the seat: "Seat #3 is the button" gives 3. A button of 0 means that none was named,
        // and it is not reported.
        const int hash = wxFindReverse(line, "#", b);
        button = wxGetAsInt(hash < 0 ? line.Left(b) : line.Mid(hash + 1, b - hash - 1), 10, 0);
        if (button < 0 || button > 10)
        {
            onError("Invalid button value: " + line);
            section = GameInfo;
            return;
        }
    }
    // "P|" is left over when no price could be found for a play-money tournament. It becomes
    // "P0|", which reads as a buy-in of 0.
    if (dialect.zeroPointsBuyin)
        limitText = wxReplace(limitText, "P|", "P0|");
    // limitText has to be complete here, table size included. Later changes by the blinds or the
    // ante are sent separately through onHandLimit.
    onHandInfo(gameName, gameClass, tableName, limitText, tourneyNumber, maxSeats);
    if (capAmount > 0.001)
        onSetCap(capAmount);
    if (button != 0)
        onSeatButton(button);
    section = Players;
}

// ---- Seats and posts -----------------------------------------------------------------------

bool SectionedHandHistory::isHeroSeatPlayerLine(const wxString& line)
{
    return stripped(line).Lower().EndsWith("[hero]");
}

void SectionedHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    // Posts are tested before seats: a player named "Seat 1" writes "Seat 1: posts ...", which
    // would otherwise be read as a seat line.
    if (has(line, ": posts "))
    {
        processPost(line);
        return;
    }
    if (isSeatLine(line))
    {
        processSeat(line);
        return;
    }
    // Any banner ends the list of seats. The banner itself needs no further reading, because
    // endOfSeats moves to Preflop.
    if (starts(line, "*** "))
        endOfSeats();
}

void SectionedHandHistory::processSeat(const wxString& line)
{
    // The number stands between the first blank and the next colon. In "Seat 3: Ann ($25.50 in
    // chips)" these are at 4 and 6, so the seat is 3 and the name starts at 8.
    const int blank = findFirst(line, " ");
    const int colon = findFirst(line.Mid(blank + 1), ":") + blank + 1;
    const int seat = wxGetAsInt(line.Mid(blank + 1, colon - blank - 1), 10, 0);
    // The last parenthesis is taken because a name may contain one of its own.
    int p = findLast(line, " (");
    // A second parenthesis about the move: the chips are in the one before it.
    if (has(line, "moved from another table") && p > 0)
        p = wxFindReverse(line.Left(p), " (", -1);
    // A player who is out of the hand is neither reported nor counted in seatedCount. The range
    // from 1 to 10 also protects the index into seatNames.
    if (!has(line, "out of hand ") && seat >= 1 && seat <= 10 && p > colon)
    {
        const wxString name = line.Mid(colon + 2, p - colon - 2);
        // This flag and nameHasColon are raised as soon as one name needs it. extractCards and
        // parseAction compare a line with the seat names only when their flag is set.
        if (has(name, "]") || has(name, "["))
            nameHasBracket = true;
        if (dialect.heroAndLevels && isHeroSeatPlayerLine(line))
            heroName = name;
        const wxString after = line.Mid(p + 2);
        // The chips end at the first blank, as in "$25.50 in chips)", or at the closing
        // parenthesis when there is no blank.
        const wxString chipsText = between(after, "", " ").empty() ? between(after, "", ")") : between(after, "", " ");
        if (has(after, "energy") || has(after, "Reload") || has(after, "X-Ray"))
        {
            // tnyFlags is a text to which tags are appended. Each tag is looked up first, or it
            // would be added again at the next seat line.
            if (!has(tnyFlags, TourneyDetect::TFLAG_POWERUP))
                tnyFlags += TourneyDetect::TFLAG_POWERUP;
            if (!has(tnyFlags, TourneyDetect::TFLAG_SNG))
            {
                tnyFlags += TourneyDetect::TFLAG_SNG;
                setTableTypeInfo();
            }
        }
        const double chips = money(chipsText);
        onPlayerInfo(seat, name, chips, 0, false, "", 0);
        seatNames[seat - 1] = name;
        ++seatedCount;
        // The starting chips are kept so that processPost can tell a short all-in blind from a
        // change of level.
        if (dialect.heroAndLevels)
            players[name] = chips;
        if (has(name, ": "))
            nameHasColon = true;
    }
    if (has(line, "bounty)") && !has(tnyFlags, TourneyDetect::TFLAG_PROGBOUNT))
    {
        tnyFlags += TourneyDetect::TFLAG_PROGBOUNT;
        setTableTypeInfo();
    }
}

void SectionedHandHistory::processPost(wxString line)
{
    if (line.EndsWith(" and is all-in"))
    {
        // The 14 characters of " and is all-in" are cut off because the amount is read as the last
        // word of the line. An all-in post may be smaller than the blind, so allInPost keeps it
        // from correcting the level.
        line = line.Left(line.length() - 14);
        if (dialect.heroAndLevels)
            allInPost = true;
    }
    double expectedSmall = -1.0;
    double expectedBig = -1.0;
    wxString level;
    if (dialect.heroAndLevels && !tourneyNumber.empty())
    {
        // The level is read from limitText at each post, so a correction made by an earlier post
        // is already in it. "$10+$1|10/20 NL" gives 10 and 20.
        level = between(limitText, "|", " ");
        const wxStringArray parts = wxTokenize(level, "/", false);
        if (parts.getCount() == 2 && has(level, "/"))
        {
            expectedSmall = money(parts[0]);
            expectedBig = money(between(parts[1], "", " ").empty() ? parts[1] : between(parts[1], "", " "));
        }
    }
    wxString name = line.Left(findFirst(line, ": posts"));
    name.Trim(false);
    const wxString amountText = fromLastBlank(line);
    const double amount = money(stripped(amountText));
    // The kind is the first word after the 8 characters of ": posts ", so "Ann: posts small blind
    // $1" gives "small".
    const wxString kind = between(line.Mid(findFirst(line, ": posts") + 8), "", " ").empty()
                              ? line.Mid(findFirst(line, ": posts") + 8)
                              : between(line.Mid(findFirst(line, ": posts") + 8), "", " ");
    // A combined post equal to the two blinds already on the table counts as dead: after 0.50 and
    // 1.00 an amount of 1.50 goes there. This has to come before the test for "small", which the
    // same line would also pass.
    if (dialect.smallBigAsDead && has(line, "small & big") &&
        std::fabs(smallBlindPosted + bigBlindPosted - amount) < 0.001)
    {
        onBlindPostDead(name, amount);
        return;
    }
    if (has(line, " ante "))
    {
        // The largest ante is kept for the limit text, since a player with few chips may post less
        // than the full ante.
        if (amount > money(stripped(anteText)))
            anteText = amountText;
        onAntePost(name, amount);
        return;
    }
    // Compares a tournament post with the level in the limit text. A post equal to the player's
    // whole stack is a short one and sets allInPost; any other difference corrects the level. With
    // "10/20" and posts of 15 and 30 the text becomes "15/20" and then "15/30".
    auto levelCheck = [&](double expected, bool small) {
        if (!dialect.heroAndLevels || tourneyNumber.empty() || expected <= 0 || std::fabs(expected - amount) <= 0.0001)
            return;
        const auto found = players.find(name);
        if (found != players.end() && found->second == amount)
            allInPost = true;
        if (amount > 0.001)
        {
            if (small)
                updateBlinds(level, amount, expectedBig);
            else
                updateBlinds(level, expectedSmall, amount);
        }
    };
    if (kind == "small")
    {
        levelCheck(expectedSmall, true);
        onBlindPostSmall(name, amount, 0);
        // The posted amounts are kept for the check of combined posts above and for
        // summarySeatLine, which looks for blinds that nobody posted.
        smallBlindPosted = amount;
    }
    else if (kind == "big")
    {
        levelCheck(expectedBig, false);
        onBlindPostBig(name, amount, 0);
        bigBlindPosted = amount;
    }
    else if (kind == "straddle")
        onStraddle(name, amount);
    else
        onBlindPostDead(name, amount);
}

void SectionedHandHistory::updateBlinds(const wxString& level, double small, double big)
{
    // After an all-in post the level stays as it is for the rest of the hand, because the amount
    // may not be the real blind. The cast to whole numbers below suits tournament chips, and
    // levelCheck lets only tournaments get this far.
    if (allInPost)
        return;
    const wxString newLevel = wxString::Format("%d/%d", static_cast<int>(small), static_cast<int>(big));
    limitText = wxReplace(limitText, level, newLevel);
    onHandLimit(limitText);
}

void SectionedHandHistory::endOfSeats()
{
    // The ante goes in after the first blank: "$10+$1|100/200 NL" becomes "$10+$1|100/200 Ante 25
    // NL". anteText starts with its own blank, which is why double blanks are reduced afterwards.
    const int blank = findFirst(limitText, " ");
    if (!anteText.empty() && blank >= 0)
    {
        limitText = limitText.Left(blank) + " Ante " + anteText + " " + limitText.Mid(blank + 1);
        limitText = wxReplace(limitText, "  ", " ");
        onHandLimit(limitText);
    }
    section = Preflop;
    onActionBegin(onRetry() == 0 ? kHandFlags : 0);
}

// ---- Streets ---------------------------------------------------------------------------------

bool SectionedHandHistory::isActionLine(const wxString& line)
{
    // With the "p" flag a line holding one of these words is passed to onReplayerMessage. It still
    // counts as an action line, which keeps it away from the section search, although parseAction
    // finds no action in it.
    if (has(tnyFlags, "p"))
        for (const char* word : {" plays ", " discards ", " receives ", " destroys ", "NEW BOARD", " peeks "})
            if (has(line, word))
            {
                onReplayerMessage(line);
                return true;
            }
    return has(line, ": ");
}

// Splits a line into player, action, amount and all-in state. The outputs are written only for a
// known verb, so callers have to preset them. "Ann: raises $2 to $6 and is all-in" gives e_raise
// with 6, the total and not the increase.
void SectionedHandHistory::parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn)
{
    int c = findFirst(line, ": ");
    wxString who = c < 0 ? line : line.Left(c);
    who.Trim(false);
    bool reached = false;
    const int reach = findFirst(line, " and has reached the ");
    if (reach >= 0)
    {
        reached = true;
        line = line.Left(reach);
    }
    // A name that contains ": " would be cut at its own colon. The line is therefore compared with
    // the seated names, and the matching one sets the point where the action begins.
    if (nameHasColon)
        for (const wxString& seatName : seatNames)
            if (!seatName.empty() && line.StartsWith(seatName + ": "))
            {
                who = seatName;
                c = static_cast<int>(seatName.length());
                break;
            }
    const wxString rest = c < 0 ? wxString() : line.Mid(c + 2);
    const int blank = findFirst(rest, " ");
    const wxString verb = blank < 0 ? rest : rest.Left(blank);
    static const wxString folds = "folds", checks = "checks", calls = "calls", bets = "bets", raises = "raises",
                          shows = "shows";
    e_action found = e_none;
    if (verb == folds)
    {
        found = e_fold;
        // A fold may show the cards in brackets. They are reported as mucked, and without brackets
        // showCards does nothing; the fold itself is still returned as an action.
        showCards(line, who, true);
    }
    else if (verb == checks)
        found = e_check;
    else if (verb == calls)
        found = e_call;
    else if (verb == bets)
        found = e_bet;
    else if (verb == raises)
        found = e_raise;
    else if (verb == shows)
    {
        // When cards were shown, they have been reported and the outputs stay at their presets.
        // Without cards the player's name is returned with e_none.
        if (showCards(line, who, false))
            return;
    }
    else
        return;
    kind = found;
    allIn = has(line, " and is all-in");
    if (allIn)
    {
        // This remark follows the all-in words. It has to go first, since the next step cuts a
        // fixed 14 characters from the end.
        if (has(tnyFlags, "p"))
            line = wxReplace(line, " (and freezes the current board cards)", "");
        line = line.Left(line.length() >= 14 ? line.length() - 14 : 0);
    }
    // This comes after allIn was set from the text, which would overwrite it. A player who has
    // reached the limit named in the line is treated as all-in.
    if (reached)
        allIn = true;
    amount = 0.0;
    // The amount is the last word, which works because the all-in and limit remarks have been cut
    // off. Folds and checks keep 0.
    if (found == e_call || found == e_bet || found == e_raise)
        amount = money(stripped(fromLastBlank(line)));
    name = who;
}

Array<wxString> SectionedHandHistory::extractCards(const wxString& text) const
{
    wxString line = text;
    // A bracket in a player's name could be taken for the start of the cards, so a seated name at
    // the start of the line is removed first.
    if (nameHasBracket)
        for (const wxString& seatName : seatNames)
            if (!seatName.empty() && line.StartsWith(seatName))
            {
                line = line.Mid(seatName.length() + 1);
                break;
            }
    Array<wxString> cards;
    // The last bracket is the one wanted: "*** TURN *** [Ah Kd 2c] [7s]" gives 7s alone. A line
    // without a bracket gives an empty list, and a missing closing bracket takes the rest of the
    // line.
    const int o = findLast(line, "[");
    if (o < 0)
        return cards;
    const int close = findFirst(line.Mid(o), "]");
    const wxString inside = close < 0 ? line.Mid(o + 1) : line.Mid(o + 1, close - 1);
    for (const wxString& card : wxTokenize(inside, " ", false))
        cards.add(card);
    return cards;
}

// Returns false when the line holds no cards, and then reports nothing.
bool SectionedHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() == 0)
        return false;
    onShowdown(player, cards, mucked);
    return true;
}

bool SectionedHandHistory::processUncalled(const wxString& line)
{
    if (!starts(line, "Uncalled bet "))
        return false;
    const double amount = money(between(line, "(", ")"));
    const wxString player = between(line, " returned to ", "");
    onUncalledBet(player, amount, true);
    return true;
}

// Sends the action to the event of its street, with the river as the default. The event is also
// sent when parseAction found no known verb; the kind is then e_none and the name empty.
void SectionedHandHistory::actionStep(const wxString& line, int street)
{
    wxString name;
    e_action kind = e_none;
    double amount = 0.0;
    bool allIn = false;
    parseAction(line, name, kind, amount, allIn);
    switch (street)
    {
    case Preflop:
        onPreflopAction(name, kind, amount, allIn, kAllFlags);
        break;
    case Flop:
        onFlopAction(name, kind, amount, allIn, kAllFlags);
        break;
    case Turn:
        onTurnAction(name, kind, amount, allIn, kAllFlags);
        break;
    default:
        onRiverAction(name, kind, amount, allIn, kAllFlags);
        break;
    }
}

void SectionedHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "Uncalled bet "))
    {
        if (dialect.uncalledEvents)
            processUncalled(line);
        return;
    }
    if (starts(line, "Dealt to "))
    {
        // The name starts after the 9 characters of "Dealt to " and ends at the last " [", so a
        // bracket inside the name does no harm.
        const int last = findLast(line, " [");
        const wxString player = last > 9 ? line.Mid(9, last - 9) : line.Mid(9);
        // Once the seat lines have named the hero, only that player's cards count as the hero's.
        // Without a known hero each "Dealt to" line does.
        const bool hero = !dialect.heroAndLevels || heroName.empty() || heroName == player;
        onDownCards(player, extractCards(line), hero);
        return;
    }
    if (dialect.startingPotLine && starts(line, "STP added: "))
    {
        onStartingPot(money(line.Mid(11)));
        return;
    }
    if (isActionLine(line))
        actionStep(line, Preflop);
    else
        checkNextSection(line);
}

// Reports the board cards of a banner of the given street. It returns true for a faulty banner as
// well, because the line has been dealt with and must not be read as an action.
bool SectionedHandHistory::streetBanner(const wxString& line, int street)
{
    const char* marker = street == Flop ? " FLOP ***" : street == Turn ? " TURN ***" : " RIVER ***";
    if (!has(line, marker))
        return false;
    const Array<wxString> cards = extractCards(line);
    const int board = dialect.boardIndexWords ? getBoardIndex(line) : (starts(line, "*** SECOND ") ? 1 : 0);
    // extractCards gives the last bracket only, so a flop must hold three cards and a turn or
    // river one. Any other count gives up the hand.
    const int wanted = street == Flop ? 3 : 1;
    if (cards.getCount() != wanted)
    {
        const char* text = street == Flop   ? "Invalid flop line encountered: "
                           : street == Turn ? "Invalid turn line encountered: "
                                            : "Invalid river line encountered: ";
        onError(text + line);
        section = GameInfo;
        return true;
    }
    if (street == Flop)
        onFlop(cards[0], cards[1], cards[2], board);
    else if (street == Turn)
        onTurn(cards[0], board);
    else
        onRiver(cards[0], board);
    return true;
}

// Reached from nextLine for lines on the flop, and from detectSection with the banner itself. The
// banner then passes verifyLine a second time, which has no effect on a line that passed it
// before.
void SectionedHandHistory::processFlop(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "Uncalled bet "))
    {
        if (dialect.uncalledEvents)
            processUncalled(line);
        return;
    }
    if (streetBanner(line, Flop))
        return;
    if (isActionLine(line))
        actionStep(line, Flop);
    else
        checkNextSection(line);
}

void SectionedHandHistory::processTurn(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "Uncalled bet "))
    {
        if (dialect.uncalledEvents)
            processUncalled(line);
        return;
    }
    // A turn banner met while already on the turn belongs to a further board. It is reported with
    // its board index and section stays at Turn.
    if (streetBanner(line, Turn))
        return;
    if (isActionLine(line))
        actionStep(line, Turn);
    else
        checkNextSection(line);
}

void SectionedHandHistory::processRiver(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "Uncalled bet "))
    {
        if (dialect.uncalledEvents)
            processUncalled(line);
        return;
    }
    if (streetBanner(line, River))
        return;
    // After the river a line with shown cards goes to the section search, which ends the action
    // and moves to the summary. On earlier streets such a line is read by parseAction and the
    // street goes on.
    if (isActionLine(line) && !has(line, ": shows"))
        actionStep(line, River);
    else
        checkNextSection(line);
}

// ---- Tournament table types ------------------------------------------------------------------

bool SectionedHandHistory::testBuyinRake(double buyin, double rakeAmount) const
{
    // Amounts are compared with a tolerance, as decimal fractions such as 0.24 have no exact value
    // in a double.
    return std::fabs(money(buyinText) - buyin) < 0.001 && std::fabs(money(feeText) - rakeAmount) < 0.001;
}

// Derives the number of tables, seats, speed and flags from the player count: 18 players mean 2
// tables of 9. A count that is not listed sends 0 tables with the flags as they are. It is called
// again whenever a flag or the count changes, so each call sends the complete set.
void SectionedHandHistory::setTableTypeInfo()
{
    const wxString sng = wxString(TourneyDetect::TFLAG_SNG) + tnyFlags;
    int tables = 0;
    int seats = 9;
    wxString speed = "N";
    wxString flags = tnyFlags;
    switch (tnyPlayerCount)
    {
    case 2: tables = 1, seats = 2, flags = sng; break;
    case 3: tables = 1, seats = 3, speed = "H", flags = sng; break;
    case 6: tables = 1, seats = 6, flags = sng; break;
    case 9: tables = 1, seats = 10, flags = sng; break;
    case 12: tables = 2, seats = 6, flags = sng; break;
    case 18: tables = 2, flags = sng; break;
    case 27: tables = 3, flags = sng; break;
    case 45: tables = 5, flags = sng; break;
    case 50:
        // Fifty players count as 5 tables of 10 only in a satellite; otherwise the defaults are
        // sent.
        if (has(tnyFlags, TourneyDetect::TFLAG_SATELLITE))
            tables = 5, seats = 10, flags = sng;
        break;
    case 63: tables = 7, flags = sng; break;
    case 90: tables = 10, flags = sng; break;
    case 180: tables = 20, flags = sng; break;
    case 10:
    {
        // Ten players are judged by price. Each pair is a buy-in with its fee: 5 with 0.24 is in
        // the first list and gives speed "T", while 5 with 0.30 is in the second and keeps "N". A
        // hit in either list replaces the flags, tnyFlags included.
        static const double turbo[][2] = {{1, 0.08},     {5, 0.24},     {10, 0.48},    {20, 0.96},   {30, 1.44},
                                          {50, 2.40},    {100, 4.32},   {1.39, 0.11},  {3.30, 0.20}, {6.68, 0.32},
                                          {14.31, 0.69}, {28.63, 1.37}, {57.25, 2.75}, {95.86, 4.14}, {193.05, 6.95}};
        static const double normal[][2] = {{1, 0.11},     {5, 0.30},     {10, 0.60},    {20, 1.20},   {30, 1.80},
                                           {50, 3},       {100, 5.40},   {1.35, 0.15},  {3.26, 0.24}, {6.60, 0.40},
                                           {14.15, 0.85}, {28.30, 1.70}, {56.60, 3.40}, {94.90, 5.10}, {191.35, 8.65}};
        const wxString fifty = wxString::Format("%c%c", TourneyDetect::TFLAG_SNG[0], TourneyDetect::TFLAG_FIFTY50[0]);
        tables = 1;
        seats = 10;
        flags = sng;
        for (const auto& pair : turbo)
            if (testBuyinRake(pair[0], pair[1]))
            {
                speed = "T";
                flags = fifty;
            }
        // The second list is searched only when the first had no hit, so the speed set there
        // stands.
        if (flags != fifty)
            for (const auto& pair : normal)
                if (testBuyinRake(pair[0], pair[1]))
                    flags = fifty;
        break;
    }
    default:
        break;
    }
    onTnySumTableTypeInfo(tables, seats, speed, flags);
}

// ---- Hand summary ----------------------------------------------------------------------------

void SectionedHandHistory::processSummary(const wxString& line)
{
    readSummary(line);
}

// The caller has to pass the line in lower case, because only the site name is lowered here.
bool SectionedHandHistory::isNextHeader(const wxString& lowerLine)
{
    const wxString site = getSiteName().Lower();
    return lowerLine.StartsWith(site + " hand") || lowerLine.StartsWith(site + " tournament");
}

// Reads one line after the end of the action. The first part handles pot, winners and seat lines,
// or spots the header of a next hand; the second part then looks at the same line again for shown
// cards and tournament finishes.
void SectionedHandHistory::readSummary(const wxString& line)
{
    if (dialect.summaryVerify && !verifyLine(line, true))
        return;
    if (line == "Hand was run twice")
    {
        ranTwice = true;
        return;
    }
    if (dialect.showdownBanners && (has(line, " FIRST SHOW DOWN ***") || has(line, " SECOND SHOW DOWN ***")))
    {
        ranTwice = true;
        showdownBoard = getBoardIndex(line);
    }
    // A player named "Seat 2" writes "Seat 2: shows [...", which belongs to the showdown and is
    // not the result line of a seat.
    if (isSeatLine(line) && !has(line, ": shows ["))
        summarySeatLine(line);
    else if (line.StartsWith(dialect.totalPrefix))
    {
        // The amount is read from position 10, the length of "Total pot ". "Total pot $12 | Rake
        // $0.50" gives 12 and 0.50; without a rake part the rake stays 0.
        totalPot = money(between(line.Mid(10), "", " ").empty() ? line.Mid(10) : between(line.Mid(10), "", " "));
        if (has(line, " Rake"))
            rake = money(stripped(between(line, " Rake", "")));
    }
    else if (dialect.convertedWinners && has(line, " collected ") &&
             (has(line, " from pot") || has(line, " from main pot") || has(line, " from side pot")))
    {
        // Each pot has its own line, so a player can be reported several times. The board is -1
        // unless the hand was run twice. winnerTaken stops summarySeatLine from reading the same
        // winnings from the seat lines.
        const wxString player = between(line, "", " collected");
        const double amount = money(between(line, "collected ", " from"));
        onWinner(player, amount, false, false, ranTwice ? showdownBoard : -1);
        winnerTaken = true;
    }
    else
    {
        const wxString lower = line.Lower();
        // The header of a next block may follow without a blank line. It is pushed back behind an
        // empty one, so that this hand is closed first. A line with the number of the hand last
        // noted as ended is not taken for a new header.
        if ((endedHandNumber.empty() || !has(line, endedHandNumber)) && isNextHeader(lower))
        {
            pushEmptyLine();
            pushLine(line, false, false);
        }
    }
    // The tail.
    if (has(line, ": shows"))
    {
        // parseAction is called for its side effect: it reports the shown cards through showCards.
        // The outputs are dropped because the action is over.
        wxString name;
        e_action kind = e_none;
        double amount = 0.0;
        bool allIn = false;
        parseAction(line, name, kind, amount, allIn);
        return;
    }
    if (has(line, ": doesn't show hand"))
    {
        // An empty list with the mucked flag records that the player reached the showdown without
        // showing.
        onShowdown(between(line, "", ":"), Array<wxString>(), true);
        return;
    }
    if (!tourneyNumber.empty())
        tournamentFinish(line);
}

void SectionedHandHistory::summarySeatLine(const wxString& line)
{
    // Finishes read so far are reported now and the buffer is emptied, so the following seat lines
    // do not send them again.
    flushBufferedTournamentSummaryPlaces();
    wxString working = line;
    // The seat number leads to the name stored by processSeat. The name is not cut from this line,
    // where remarks about position and result follow it. A number outside 1 to 10 gives an empty
    // name.
    const int colon = findFirst(line.Mid(5), ":");
    const int seat = colon < 0 ? 0 : wxGetAsInt(line.Mid(5, colon), 10, 0);
    const wxString player = seat >= 1 && seat <= 10 ? seatNames[seat - 1] : wxString();
    // In a hand that was run twice one seat line can hold two results. The first pass cuts its
    // result out of working, so that the second pass does not find it again.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1 && !ranTwice)
            break;
        // In a hand with antes a blind may be missing because its player had no chips left to post
        // it. The seat line still names the position, and a post of 0 reports it.
        if (!anteText.empty())
        {
            if (bigBlindPosted < 0.001 && has(working, "(big blind)"))
                onBlindPostBig(player, 0, 0);
            else if (smallBlindPosted < 0.001 && has(working, "(small blind)"))
                onBlindPostSmall(player, 0, 0);
        }
        // When the player's name has a bracket, the cards are looked for only behind the name.
        const wxString afterName =
            has(player, "[") && working.find(player) != wxString::npos ? working.Mid(working.find(player) + player.length())
                                                                       : working;
        const bool hasCards = has(afterName, " [");
        if (!dialect.convertedWinners)
        {
            // The length belongs to the marker found, 11, 9 or 5 characters, so that the amount is
            // read right behind it.
            int marker = findFirst(working, " collected ");
            int length = 11;
            if (marker < 0)
                marker = findFirst(working, " and won "), length = 9;
            if (marker < 0)
                marker = findFirst(working, " won "), length = 5;
            if (marker >= 0)
            {
                const wxString rest = working.Mid(marker + length);
                const int blank = findFirst(rest, " ");
                const wxString amountText = blank < 0 ? rest : rest.Left(blank);
                onWinner(player, money(amountText), onRetry() == 0, false, -1);
                if (ranTwice)
                {
                    // Removes the amount together with the five characters before it. That takes
                    // away " won " completely and leaves " colle" of " collected ", so neither
                    // marker matches again.
                    const int at = marker + length;
                    const int from = at >= 5 ? at - 5 : 0;
                    const int to = at + static_cast<int>(amountText.length()) + 1;
                    working = working.Left(from) + working.Mid(to);
                }
            }
        }
        else if (!winnerTaken)
        {
            int marker = findFirst(working, " collected (");
            if (marker < 0)
                marker = findFirst(working, "] and won (");
            if (marker < 0)
                marker = findFirst(working, " won (");
            if (marker >= 0)
            {
                // open is a position in the whole text, while close is counted from open. For
                // "($5)" close is 3, so two characters are taken.
                const int open = findFirst(working.Mid(marker), "(") + marker;
                const int close = findFirst(working.Mid(open), ")");
                const wxString amountText = close < 0 ? working.Mid(open + 1) : working.Mid(open + 1, close - 1);
                onWinner(player, money(amountText), false, false, pass);
                winnerTaken = true;
                if (ranTwice)
                {
                    const int from = open >= 4 ? open - 4 : 0;
                    const int to = close < 0 ? static_cast<int>(working.length()) : open + close + 1;
                    working = working.Left(from) + working.Mid(to);
                }
            }
        }
        if (pass == 0 && hasCards)
            onShowdown(player, extractCards(working), has(working, "mucked ["));
    }
    // When the result lines of the seated players have been read, an empty line is queued to end
    // the hand. The hand is thus complete even if the file ends here, and a real blank line after
    // it is ignored between blocks.
    ++summarySeatCount;
    if (summarySeatCount >= seatedCount)
        pushEmptyLine();
}

// finishedCount is not lowered when the buffer is emptied, so nextLine can still compare it with
// the seated players at the end of the hand.
void SectionedHandHistory::addPlace(const wxString& name, const wxString& resultLine, int place, double winnings)
{
    PlaceRecord record;
    record.name = name;
    record.resultLine = resultLine;
    record.place = place;
    record.winnings = winnings;
    tnyPlaces.add(record);
    ++finishedCount;
}

void SectionedHandHistory::tournamentFinish(const wxString& line)
{
    // Lines about anything but a finish or a won entry are ignored here, so the caller can pass
    // each summary line of a tournament hand.
    const bool stepLine = has(line, " wins a 'Step ") || wxMatchWild(" wins a '??? Step", line, false);
    if (!has(line, " the tournament ") && !has(line, " wins an entry ") && !stepLine)
        return;
    if (has(line, " finished the tournament in "))
    {
        // In "Ann finished the tournament in 3rd place and received $20.00." the last two letters
        // of "3rd" are cut to leave 3, and the closing full stop is cut from the prize.
        wxString placeText = between(line, " in ", " place");
        placeText = placeText.length() >= 2 ? placeText.Left(placeText.length() - 2) : wxString();
        wxString prize = between(line, "and received ", "");
        prize = prize.empty() ? prize : prize.Left(prize.length() - 1);
        addPlace(between(line, "", " finished"), line, wxGetAsInt(placeText, 10, 0), money(prize));
    }
    else if (has(line, " wins the tournament"))
        addPlace(between(line, "", " wins"), line, 1, money(between(line, "and receives ", " - ")));
    else if (has(line, " wins an entry ") || stepLine)
    {
        // A won entry is a second line about a player who may already have a finish. The buffered
        // record gets the new text, which flushBufferedTournamentSummaryPlaces compares later, and
        // the place is sent again with the prize flag.
        const wxString player = between(line, "", " wins ");
        int place = 0;
        double winnings = 0.0;
        bool matched = false;
        for (PlaceRecord& record : tnyPlaces)
            if (record.name == player)
            {
                record.resultLine = line;
                place = record.place;
                winnings = record.winnings;
                matched = true;
            }
        if (has(line, "Step "))
        {
            if (!has(tnyFlags, TourneyDetect::TFLAG_STEPS))
                tnyFlags += TourneyDetect::TFLAG_STEPS;
            if (!has(tnyFlags, TourneyDetect::TFLAG_SNG))
                tnyFlags += TourneyDetect::TFLAG_SNG;
            onTnySumTableTypeInfo(1, 9, "N", tnyFlags);
        }
        if (matched)
            onTnySumPlace(player, place, winnings, true, 0, false);
    }
    else
        addPlace(wxString(), line, 0, 0.0);
}

// ---- Tournament summaries --------------------------------------------------------------------

void SectionedHandHistory::processTnySumInfo(wxString line, bool flag)
{
    // Clears what an earlier summary left behind before any line of the new one is read. The
    // flags, the player count and the places would otherwise be mixed into this tournament.
    tnyPlayerCount = 0;
    prizePool = prizePoolLeft = 0.0;
    tnyFlags.clear();
    tnyStartText.clear();
    tnyPlaces.release();
    heroPlaceIndex = -1;
    // A quoted name may follow the number without a blank. The blank is added because the number
    // is read up to ", ".
    line = wxReplace(line, ",\"", ", \"");
    tourneyNumber = between(line, "#", ", ");
    onTnySumBegin(tourneyNumber, false, false, flag, true, false);
    wxString suffix;
    if (!getGameType(line, suffix))
    {
        onWarning("Unrecognized game type: " + line, false);
        section = GameInfo;
        return;
    }
    wxString limit;
    // The limit is searched with its comma or blanks around it. If none is found, no tournament
    // type is reported, but the summary is still read.
    if (has(line, ", No Limit") || has(line, " No Limit "))
        limit = "No Limit";
    else if (has(line, ", Pot Limit") || has(line, " Pot Limit "))
        limit = "Pot Limit";
    else if (has(line, ", Limit"))
        limit = "Limit";
    if (!limit.empty())
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(limit), gameName);
    section = TnySumBuyin;
}

bool SectionedHandHistory::extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& fee)
{
    // Only prices in dollars or euros are accepted. For others the method returns false and the
    // caller sets the target price to 0.
    int at = findFirst(line, "Buy-In: $");
    if (at < 0)
        at = findFirst(line, "Buy-In: " + euroSign);
    if (at < 0)
        return false;
    buyin = line.Mid(at + 7);
    // Two slashes mean buy-in, bounty and fee: "$5/$4/$1" gives a bounty of 4 and a fee of
    // "$1.00". The bounty is reported and flagged at once, so it describes the tournament and not
    // only the target.
    if (countOf(buyin, '/') == 2)
    {
        const wxString bounty = between(buyin, "/", "/");
        fee = wxGetBetweenReverse(buyin, "/", "", 0, 0);
        buyin = between(buyin, "", "/");
        fee = wxString::Format("$%.2f", money(fee));
        bountyAmount = money(bounty);
        onTnySumBounty(bountyAmount);
        tnyFlags += "B";
    }
    else if (countOf(buyin, '/') == 1)
    {
        fee = between(buyin, "/", " ").empty() ? between(buyin, "/", "") : between(buyin, "/", " ");
        buyin = stripped(between(buyin, "", "/"));
    }
    for (wxString* text : {&buyin, &fee})
    {
        // A trailing currency code is removed from both parts. It has to be three letters long and
        // known to CurrencyManager, so other words stay.
        const int blank = findLast(*text, " ");
        const wxString code = blank < 0 ? wxString() : text->Mid(blank + 1);
        if (code.length() == 3 && !CurrencyManager::getCurrencyFromCurrency(code).empty())
            *text = wxReplace(*text, " " + code, "");
    }
    return true;
}

// Finds a bounty that the summary does not name from the money missing in the prize pool. It needs
// the buy-in and the player count, so it works only if their lines came before the prize pool.
void SectionedHandHistory::bountyFromPrizePool()
{
    // These prices are exempt: a pool smaller than the buy-ins is not read as a bounty for them.
    static const char* fixed[][2] = {{"$0.91", "$0.09"},   {"$2.73", "$0.27"},   {"$6.44", "$0.56"}, {"$13.95", "$1.05"},
                                     {"$28.05", "$1.95"}, {"$56.70", "$3.30"}, {"$94.50", "$5.50"}};
    for (const auto& pair : fixed)
        if (buyinText == pair[0] && feeText == pair[1])
            return;
    const double b = money(buyinText);
    const int n = tnyPlayerCount;
    if (n * b - prizePool > 0.001 && n >= 4 && prizePool > b && !has(tnyFlags, "B"))
    {
        // Ten players at $10 with a pool of 80 are 20 short, so the bounty is 2 and the buy-in
        // becomes "$8.00". The "B" flag set below keeps this from happening twice.
        bountyAmount = (n * b - prizePool) / n;
        buyinText = wxString::Format("%s%.2f", feeText.Left(1), b - bountyAmount);
        onTnySumBuyin(buyinText, feeText, false);
        onTnySumBounty(bountyAmount);
        tnyFlags += "B";
        setTableTypeInfo();
    }
}

void SectionedHandHistory::processTnySumBuyin(wxString line)
{
    if (!verifyLine(line, true))
        return;
    // The list of places starts with an indented line, with "1:" or with a no-break space. The
    // line is handed to processTnySumPlace right away, as it already holds the first place.
    if (starts(line, " ") || starts(line, "1:") || line.StartsWith(wxString(wxUniChar(0xA0))) ||
        starts(line, "There are no personal statistics"))
    {
        // A start time is still waiting here if no finish line was read. It is then reported as
        // both start and end.
        if (!tnyStartText.empty())
        {
            handStart = Time::LegacyParseDate(stripped(tnyStartText), true);
            onTnySumWhen(handStart, handStart);
            tnyStartText.clear();
        }
        section = TnySumPlace;
        processTnySumPlace(line);
        return;
    }
    if (has(line, "added to the prize pool") && has(line, "Tournament started") && has(line, "Tournament finished"))
    {
        // Several summary lines have run together. The start part and the text after it are queued
        // as lines of their own and come back through this method; the blank between the two is
        // dropped.
        const wxString startPart = between(line, "by Run It Once Poker ", " Tournament finished");
        pushLine(startPart, false, false);
        const wxString finish = between(line, "Tournament finished ", " [");
        if (!finish.empty())
            handStart = Time::LegacyParseDate(finish, false);
        const int at = startPart.empty() ? -1 : findFirst(line, startPart);
        const wxString rest = at < 0 ? wxString() : line.Mid(at + startPart.length());
        if (!rest.empty())
            pushLine(rest.Mid(1), false, false);
        // The amount at the start of the line is added to the pool known so far, and the rest to
        // be paid out starts again from the new total.
        prizePool += money(between(line, "", " "));
        prizePoolLeft = prizePool;
        onTnySumPrizePool(prizePool);
        return;
    }
    // Takes the time from the brackets if there are any. When they are empty, the text before them
    // is used; without brackets it is the text after the word, with " -" removed.
    auto timeText = [&line](const wxString& word) {
        if (has(line, "["))
        {
            wxString text = between(line, "[", "]");
            if (text.empty())
                text = between(line, word, "[");
            return text;
        }
        return wxReplace(between(line, word + " ", ""), " -", "");
    };
    if (starts(line, "Tournament started"))
    {
        // The start is only stored. It is reported together with the end, which a later line
        // gives.
        tnyStartText = timeText("started");
        onTnySumPrizePool(prizePool);
    }
    else if (starts(line, "Tournament finished") || starts(line, "Tournament is still in progress"))
    {
        const bool finished = starts(line, "Tournament finished");
        const wxString finishText = finished ? timeText("finished") : wxString();
        if (!tnyStartText.empty())
        {
            // For a tournament still in progress the start also serves as the end. Nothing is
            // reported unless both times are valid.
            const wxDateTime start = Time::ParseAsUTC(stripped(tnyStartText));
            const wxDateTime end = finished ? Time::ParseAsUTC(stripped(finishText)) : start;
            if (start.IsValid() && end.IsValid())
            {
                onTnySumWhen(start, end);
                handStart = end;
            }
            // Clearing the text marks the time as dealt with, so the first place line does not
            // report it again. If no player count has been read by now, the summary is incomplete
            // and is ended with a warning.
            if (tnyPlayerCount != 0)
                tnyStartText.clear();
            else
            {
                onTnySumEnd();
                onWarning("Truncated summary data", false);
                section = GameInfo;
                return;
            }
        }
    }
    else if (line == "Super Satellite")
        tnyFlags += "s";
    else if (line.EndsWith(" players"))
    {
        // The count decides the table type, so it is reported anew here. "45 players" gives 5
        // tables. The buffer of places is emptied and sized for at least ten.
        tnyPlayerCount = wxGetAsInt(between(line, "", " "), 10, 0);
        onTnySumPlayerCount(tnyPlayerCount);
        tnyPlaces.release();
        tnyPlaces.allocate(0, std::max(10, tnyPlayerCount));
        setTableTypeInfo();
    }
    else if (starts(line, "Total Prize Pool:"))
    {
        wxString pool = between(line, "Pool: ", " ");
        if (pool.empty())
            pool = between(line, "Pool: ", "");
        if (!pool.empty())
        {
            prizePool = prizePoolLeft = money(pool);
            // The pool is compared with the buy-ins here, after both pool fields are set.
            bountyFromPrizePool();
            if (tnyPlayerCount == 3)
                setTableTypeInfo();
        }
    }
    if (has(line, "Target Tournament "))
    {
        // The target is the tournament that a satellite leads to. Its buy-in and fee together are
        // the worth of a won seat, used for the places below; a line without a readable price
        // resets both to 0.
        wxString buyin;
        wxString fee;
        if (extractBuyinRakeCurr(line, buyin, fee))
        {
            targetBuyin = money(stripped(buyin));
            targetFee = money(fee);
        }
        else
            targetBuyin = targetFee = 0.0;
    }
    else if (starts(line, "Freeroll"))
    {
        buyinText = feeText = "$0";
        onTnySumBuyin("$0", "$0", false);
    }
    else if (starts(line, "Buy-In"))
    {
        setBuyinFee(between(line, "Buy-In:", ""), "/");
        // Three parts arrive as "$4/$1" in the fee. The first is the bounty, the second the real
        // fee.
        if (has(feeText, "/"))
        {
            onTnySumBounty(money(between(feeText, "", "/")));
            tnyFlags += "B";
            feeText = between(feeText, "/", "");
        }
        // A price that starts with a digit has no currency sign and is marked as play money, as
        // readGameLine does for hands.
        if (!buyinText.empty() && buyinText.Left(1).IsNumber())
        {
            buyinText = "P" + buyinText;
            feeText = "P" + feeText;
        }
        onTnySumBuyin(buyinText, feeText, false);
    }
}

// ---- Places, rebuys and buffered places ----------------------------------------------------

bool SectionedHandHistory::summarySuffix(const wxString& line)
{
    if (starts(line, "You finished"))
    {
        // "3rd" has to have at least three characters, a digit and the two letters that are cut
        // off. Place 3 gives index 2, which fits because the summary lists the places in order
        // from the first.
        const wxString t = between(line, " in ", " place");
        if (t.length() >= 3)
        {
            const int n = wxGetAsInt(t.Left(t.length() - 2), 10, 0);
            if (n > 0)
                heroPlaceIndex = n - 1;
        }
        pushEmptyLine();
        return true;
    }
    if (starts(line, "You collected") && has(line, "bounties"))
    {
        if (!has(tnyFlags, "B"))
            tnyFlags += "B";
        const wxString t = between(line, "collected ", " bounties");
        // The bounties can be credited only if a line "You finished ..." came before and its index
        // lies within the buffer. The summary is then ended here.
        if (!t.empty() && heroPlaceIndex >= 0 && heroPlaceIndex < tnyPlaces.getCount())
        {
            onTnySumBounties(tnyPlaces[heroPlaceIndex].name, wxGetAsInt(t, 10, 0), false);
            onTnySumEnd();
        }
        return true;
    }
    return false;
}

// Exchanges the first character of buy-in and fee for the sign of the prize, so "P10" with a prize
// in euros becomes an amount in euros. Both texts have to start with a single sign character. An
// unknown currency changes nothing.
void SectionedHandHistory::fixBuyinCurrency(const wxString& prize)
{
    const wxString sign = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(prize));
    if (sign.empty())
        return;
    buyinText = sign + buyinText.Mid(1);
    feeText = sign + feeText.Mid(1);
    onTnySumBuyin(buyinText, feeText, true);
}

// Reads one line of the place list into the buffer. "1: Ann (Sweden), $50.00 (50%)" gives place 1,
// name "Ann" and prize "$50.00". The record is reported later by
// processBufferedTournamentSummaryPlaces, since other records can still change its place and
// prize.
void SectionedHandHistory::processTnySumPlace(wxString line)
{
    if (summarySuffix(line))
        return;
    if (!verifyLine(line, false))
        return;
    const wxString placeText = stripped(between(line, "", ":"));
    // The closing parenthesis, such as a percentage, is cut from a copy. The original line is
    // still needed for the tests on "qualified" and "still playing".
    wxString copy = line;
    if (copy.EndsWith(")"))
    {
        const int open = findLast(copy, "(");
        if (open >= 0)
            copy = copy.Left(open);
    }
    const int p = findLast(copy, "(");
    const int c = findFirst(copy, ": ");
    if (c < 0)
        return;
    wxString name = p <= 0 ? copy.Mid(c + 2) : (p - 1 > c + 2 ? copy.Mid(c + 2, p - 1 - (c + 2)) : wxString());
    if (name.empty())
        return;
    if (name.EndsWith("]"))
    {
        // A number in brackets is cut from the name only if it lies between 1 and 50, so a name
        // that ends in other text in brackets stays whole. The cost is the full price of an entry:
        // $10 and $1 give 11, plus the bounty when there is one.
        const int n = wxGetAsInt(between(name, " [", "]"), 10, 0);
        if (n >= 1 && n <= 50)
        {
            name = between(name, "", " [");
            double cost = money(buyinText) + money(feeText);
            if (has(tnyFlags, "B"))
                cost += bountyAmount;
            onTnySumRebuy(cost);
            onTnySumAddon(cost);
            onTnySumRebuys(name, 1, cost, 0.0, false);
            if (!has(tnyFlags, "E"))
            {
                tnyFlags += "E";
                setTableTypeInfo();
            }
        }
    }
    // Without a parenthesis to end it, the name still has the prize behind it and is cut at the
    // comma.
    if (has(name, ", "))
        name = stripped(between(name, "", ", "));
    wxString prize = wxGetBetweenReverse(copy, ", ", " ", 0, 0);
    if (prize.empty())
    {
        if (has(copy, "$") || has(copy, euroSign))
        {
            const int blank = findLast(copy, " ");
            prize = blank < 0 ? copy : copy.Mid(blank + 1);
            prize.Trim(true);
            if (prize.empty())
                prize = between(copy, ", ", "");
        }
        else
        {
            // A prize without a currency sign is accepted only if the last word is a number once
            // its commas are gone, so "1,500" gives 1500 and "playing" gives nothing.
            const int blank = findLast(copy, " ");
            wxString word = blank < 0 ? copy : copy.Mid(blank + 1);
            word.Trim(true);
            word = wxReplace(word, ",", "");
            if (word.IsNumber())
                prize = word;
        }
    }
    bool prizeFlag = false;
    if (has(line, "qualified for the target tournament"))
    {
        // A qualifier's prize is the cash, if any, plus the price of the target: no cash with 100
        // and 9 gives 109. prizePoolLeft is not reduced for seats or tickets, only for other
        // prizes.
        const double v = prize.empty() ? 0.0 : money(prize);
        prize = wxString::Format("%s%f", CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(prize)),
                                 v + targetBuyin + targetFee);
        prizeFlag = true;
    }
    else if (has(line, "Tournament Ticket"))
    {
        if (has(between(line, ",", ""), "Step "))
        {
            prizeFlag = true;
            if (!has(tnyFlags, "T"))
            {
                tnyFlags += "T";
                setTableTypeInfo();
            }
        }
    }
    else
        prizePoolLeft -= money(prize);
    int place = wxGetAsInt(placeText, 10, 0);
    prize = stripped(prize);
    double winnings = money(prize);
    // A prize without a sign takes over that of the buy-in, so the comparison below sees no
    // difference. If the buy-in has none either, the text is emptied and the comparison is
    // skipped. winnings has been computed before and is not touched.
    if (!starts(prize, "$") && !prize.StartsWith(euroSign))
    {
        if (starts(buyinText, "$") || buyinText.StartsWith(euroSign))
            prize = buyinText.Left(1) + prize;
        else
            prize.clear();
    }
    if (!buyinText.empty() && !prize.empty() && buyinText[0] != prize[0])
        fixBuyinCurrency(prize);
    // Place 0 marks a player who has not finished, whatever position the list shows.
    if (line.EndsWith("still playing"))
    {
        place = 0;
        winnings = 0.0;
    }
    PlaceRecord record;
    record.name = name;
    record.place = place;
    record.winnings = winnings;
    record.prizeFlag = prizeFlag;
    tnyPlaces.add(record);
    if (place >= 1000 && place % 1000 == 0)
        PokerStarsServices::statusMessage(1, wxString::Format("\t\t\t%d players read - initial pass", place));
}

// Settles the buffered places and reports them. For satellites it first works out who won a seat
// from the money left in the pool, then lets equal top prizes share the first place, and at last
// sends the records that had to wait for the value of a seat. The buffer is kept, because
// summarySuffix may still look up the hero in it.
void SectionedHandHistory::processBufferedTournamentSummaryPlaces()
{
    const int k = tnyPlaces.getCount();
    if (k == 0)
        return;
    if (targetBuyin > 0.001)
    {
        double pool = prizePoolLeft;
        // If nothing is left of the stated pool, it is estimated as the buy-in times the number of
        // records.
        if (pool < 0.001)
            pool = money(buyinText) * k;
        double sum = 0.0;
        double first = 0.0;
        for (const PlaceRecord& record : tnyPlaces)
        {
            sum += record.winnings;
            if (record.place == 1)
                first = record.winnings;
        }
        // This applies only if the first place shows no prize although money is left, which means
        // that the winners got seats.
        if (first < 0.001 && pool - sum > 0.001)
        {
            // Counts how many seats the money pays for: 327 at 109 each leaves exactly 0 after 3
            // seats. If it does not divide evenly, the remainder ends below 0 and no seat is given
            // out.
            const double seat = targetBuyin + targetFee;
            double remainder = pool - sum;
            int seats = 0;
            while (remainder > 0.001)
            {
                remainder -= seat;
                ++seats;
            }
            if (std::fabs(remainder) < 0.001)
                for (int p = 1; p <= seats; ++p)
                    for (PlaceRecord& record : tnyPlaces)
                        if (record.place == p && record.winnings < 0.001)
                        {
                            record.winnings = seat;
                            record.prizeFlag = true;
                            break;
                        }
        }
    }
    int heldBack = 0;
    // The first record is taken as the top prize, so the buffer has to be in the order of the
    // list.
    const double firstWinnings = tnyPlaces[0].winnings;
    for (int i = 0; i < k; ++i)
    {
        if (i >= 1000 && i % 1000 == 0)
            PokerStarsServices::statusMessage(1, wxString::Format("\t\t\t%d players read - updating finishes", i));
        PlaceRecord& record = tnyPlaces[i];
        bool held = false;
        if (record.winnings == firstWinnings)
        {
            // Players with the same prize as the first share place 1, as in a satellite where
            // three players win a seat of 109 each. With a top prize of 0, a record flagged as a
            // prize winner is held back until the seat's value is filled in; one without a place
            // loses the flag and is sent at once.
            if (record.winnings > 0.001)
                record.place = 1;
            else if (record.prizeFlag)
            {
                if (record.place != 0)
                {
                    held = true;
                    ++heldBack;
                }
                else
                    record.prizeFlag = false;
            }
        }
        if (!held)
            onTnySumPlace(record.name, record.place, record.winnings, record.prizeFlag, 0, false);
    }
    if (heldBack > 0)
    {
        // The records with the prize flag now get the price of the target as winnings and are sent
        // with it.
        const double seat = targetFee + targetBuyin;
        for (int i = 0; i < k; ++i)
        {
            if (i >= 1000 && i % 1000 == 0)
                PokerStarsServices::statusMessage(1,
                                                  wxString::Format("\t\t\t%d players read - updating satellite prizes", i));
            PlaceRecord& record = tnyPlaces[i];
            if (record.prizeFlag)
            {
                record.winnings = seat;
                onTnySumPlace(record.name, record.place, record.winnings, true, 0, false);
            }
        }
    }
}

// Reports the finishes and re-buys collected while hands are read, and then empties the buffer.
// processBufferedTournamentSummaryPlaces does the same work for the place list of a summary.
void SectionedHandHistory::flushBufferedTournamentSummaryPlaces()
{
    if (tnyPlaces.getCount() > 2)
    {
        for (int i = 0; i < tnyPlaces.getCount(); ++i)
        {
            // The search stops at the first record with place 1. If its line says what was won,
            // other players whose text after "wins a " is identical are moved to place 1 as well.
            if (tnyPlaces[i].place != 1)
                continue;
            const wxString won = between(tnyPlaces[i].resultLine, "wins a ", "");
            if (!tnyPlaces[i].resultLine.empty() && !won.empty())
                for (int j = 0; j < tnyPlaces.getCount(); ++j)
                    if (j != i && has(tnyPlaces[j].resultLine, "wins a") &&
                        between(tnyPlaces[j].resultLine, "wins a ", "") == won)
                        tnyPlaces[j].place = 1;
            break;
        }
    }
    for (const PlaceRecord& record : tnyPlaces)
    {
        onTnySumPlace(record.name, record.place, record.winnings, record.prizeFlag, 0, false);
        if (record.rebuyCount != 0)
            onTnySumRebuys(record.name, record.rebuyCount, record.rebuyAmount, 0.0, false);
    }
    tnyPlaces.release();
    // The index points into the buffer and is invalid once that is empty.
    heroPlaceIndex = -1;
}

// Handles a re-buy line in any section and returns true when it was consumed. The amount is added
// to the player's record and is not reported until the buffer is flushed.
bool SectionedHandHistory::processRebuys(const wxString& line)
{
    if (!has(line, " re-buys "))
    {
        if (has(line, " adds ") && line.EndsWith("stack(s) remaining."))
        {
            onTnySumRebuy(0.00001);
            onTnySumAddon(0.00001);
        }
        return false;
    }
    // The price is the last word, and its first character is dropped as the currency sign: a line
    // ending in "$10" gives 10.
    const wxString player = between(line, "", " re-buys ");
    const int blank = findLast(line, " ");
    const wxString word = blank < 0 ? line : line.Mid(blank + 1);
    const double amount = wxGetAsDouble(word.Mid(1), 0.0);
    int index = -1;
    for (int i = 0; i < tnyPlaces.getCount() && index < 0; ++i)
        if (tnyPlaces[i].name == player)
            index = i;
    if (index < 0)
    {
        // A player without a record gets one with just the name, so re-buys can be counted before
        // a finish is known.
        PlaceRecord record;
        record.name = player;
        tnyPlaces.add(record);
        index = tnyPlaces.getCount() - 1;
    }
    else
        tnyPlaces[index].resultLine = line;
    // Without a valid date no re-buy is counted. The line is then left to the handler of the
    // section.
    if (!handStart.IsValid())
    {
        onError("Date error - possible invalid file.");
        return false;
    }
    // The number of re-buys is the amount divided by the buy-in, both in whole cents: $20 at a
    // buy-in of $10 gives 2000 / 1000 = 2. Below one cent it stays at 1, which also avoids a
    // division by zero.
    int n = 1;
    const double b = money(buyinText);
    if (b >= 0.01)
        n = static_cast<int>(amount * 100) / static_cast<int>(b * 100);
    tnyPlaces[index].rebuyCount += n;
    tnyPlaces[index].rebuyAmount += amount;
    return true;
}
