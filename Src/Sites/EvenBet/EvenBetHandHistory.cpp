/*
 * Reads hand histories and tournament summaries as a state machine fed line by line. nextLine()
 * gives re-buy lines to processRebuys() and other lines to the handler of m_section, which reports
 * to the HandHistory callbacks and moves m_section on. An empty line runs endOfBlock(), which
 * closes a finished hand or summary. A handler that meets the start of another block pushes the
 * line back, often behind a queued empty line, so that the old block closes first. Finishers wait
 * in m_bufferedPlaces, because later lines may still change their place, prize or re-buys.
 */
#include "Sites/EvenBet/EvenBetHandHistory.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/AutoImporter.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr unsigned long long kKeepFlags = ~0ULL;
constexpr int kNineStacks = 3300;

// The ten seat beginnings "Seat 1: " to "Seat 10: ".
bool isSeatLine(const wxString& line)
{
    // "Seat 1: " is eight characters long, so the length test also makes the reads of line[5] and
    // line[6] valid.
    if (!starts(line, "Seat ") || line.length() < 8)
        return false;
    const wxUniChar first = line[5];
    if (first < '1' || first > '9')
        return false;
    // The colon is expected at 6, or at 7 for seat 10. "Seat 12: " fails because line[6] is '2'
    // and not a colon.
    size_t at = 6;
    if (first == '1' && line[6] == '0')
        at = 7;
    // The length is tested before the reads: "Seat 10:" without its blank has eight characters,
    // and index 8 would lie past its end.
    return line.length() > at + 1 && line[at] == ':' && line[at + 1] == ' ';
}

// Whether the text begins with the lower-case prefix, the text's letters compared in lower
// case (no lower-case copy of the whole line is made).
bool startsNoCase(const wxString& text, const wxString& lowerPrefix)
{
    const size_t n = lowerPrefix.length();
    if (text.length() < n)
        return false;
    // Only the text is lowered while comparing, so an upper-case letter in the prefix could never
    // match.
    const wchar_t* t = text.wc_str();
    const wchar_t* p = lowerPrefix.wc_str();
    for (size_t i = 0; i < n; ++i)
        if (static_cast<wchar_t>(wxTolower(t[i])) != p[i])
            return false;
    return true;
}

// The position of the lower-case needle in the text compared in lower case, or npos.
size_t findNoCase(const wxString& text, const wxString& lowerNeedle)
{
    const size_t n = lowerNeedle.length();
    // An empty needle is found at once at 0; a text shorter than the needle cannot hold it.
    if (n == 0 || text.length() < n)
        return n == 0 ? 0 : wxString::npos;
    const wchar_t* t = text.wc_str();
    const wchar_t* p = lowerNeedle.wc_str();
    for (size_t at = 0; at + n <= text.length(); ++at)
    {
        size_t i = 0;
        while (i < n && static_cast<wchar_t>(wxTolower(t[at + i])) == p[i])
            ++i;
        if (i == n)
            return at;
    }
    return wxString::npos;
}

// The text after the first start marker up to the next end marker; from the start when
// start is empty, to the end when end is empty; empty when a marker is missing.
wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    size_t from = 0;
    if (!start.empty())
    {
        const size_t at = text.find(start);
        if (at == wxString::npos)
            return wxString();
        from = at + start.length();
    }
    if (end.empty())
        return text.Mid(from);
    // The end marker is looked for behind the start marker, so both may be the same: cutting "
    // 5/1/0.5" between "/" and "/" gives "1".
    const size_t stop = text.find(end, from);
    return stop == wxString::npos ? wxString() : text.Mid(from, stop - from);
}

// The last space-separated word of the text, trailing spaces ignored.
wxString lastWord(const wxString& text)
{
    const wxString right = trimmedRight(text);
    const size_t at = right.rfind(' ');
    return at == wxString::npos ? right : right.Mid(at + 1);
}

// The whole cents of an amount; the small lift keeps 10.00 from reading as 999 cents.
long long cents(double amount)
{
    // For example 0.29 * 100 is 28.999999999999996 as a double, which floor() alone would turn
    // into 28.
    return static_cast<long long>(std::floor(amount * 100.0 + 1e-6));
}

// A progress line of a long summary in the import status log.
void postProgress(const char* format, int count)
{
    AutoImporter::StatusEvent event;
    event.kind = AutoImporter::StatusEvent::INFO;
    event.message = wxString::Format(format, count);
    AutoImporter::postStatus(event);
}

// True at 1000, 2000 and so on. Zero divides evenly too, and the lower bound keeps it from posting
// a line at the start of a list.
bool isMilestone(int count)
{
    return count >= 1000 && count % 1000 == 0;
}

// The whole text has to parse, with a point as decimal mark whatever the user's locale: "12.5"
// passes, "12.5x" and the empty text do not.
bool isNumber(const wxString& text)
{
    if (text.empty())
        return false;
    double value = 0;
    return text.ToCDouble(&value);
}
}

// The header name is lowered once here because startsNoCase() needs a lower-case prefix. The ten
// name slots hold seat n at index n - 1.
EvenBetHandHistory::EvenBetHandHistory(int siteId, const wxString& headerName, const wxString& siteName)
    : HandHistory(siteId, headerName, siteName)
    , m_headerLower(headerName.Lower())
    , m_seatNames(10)
    , m_symbolEur(CurrencyManager::sm_eur)
    , m_symbolCny(CurrencyManager::sm_cny)
    , m_symbolInr(CurrencyManager::sm_inr)
{
}

EvenBetHandHistory::~EvenBetHandHistory() = default;

bool EvenBetHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return wxFindIgnoreCase(text, "EvenbetPoker Hand #", 0) >= 0;
}

// Leaves m_lastEndedHand alone: verifyLine() compares it with the current hand, so that an
// interrupting header is fed back just once.
void EvenBetHandHistory::reset()
{
    m_buyinAmount = 0;
    m_feeAmount = 0;
    for (wxString& name : m_seatNames)
        name.clear();
    m_bufferedPlaces.clear();
    m_section = SECTION_GAME_INFO;
    m_heroPlace = -1;
    HandHistory::reset();
}

// Both parts are compared without regard to case, so rest must be given in lower case: " hand"
// matches the " Hand #12" that follows the header name.
bool EvenBetHandHistory::startsWithHeaderName(const wxString& line, const char* rest) const
{
    // The header name's own length first: most lines differ in their first letters.
    return startsNoCase(line, m_headerLower) && startsNoCase(line.Mid(m_headerLower.length()), rest);
}

// Handlers queue this ahead of a line that starts a new block, so that the old block is closed by
// endOfBlock() before the new line is read.
void EvenBetHandHistory::queueEmptyLine()
{
    pushLine("\n", false, false);
}

// The flags are texts joined in one string; looking first keeps a repeated result line from adding
// the same flag twice.
void EvenBetHandHistory::addFlag(const char* flag)
{
    if (!has(m_tourneyFlags, flag))
        m_tourneyFlags += flag;
}

// ---- Line dispatch ------------------------------------------------------------------------

bool EvenBetHandHistory::nextLine(wxString line)
{
    // After either branch the section is SECTION_GAME_INFO, so this same line goes on to
    // dispatch() and opens its own hand.
    if (m_section != SECTION_GAME_INFO && has(line, "Hand #"))
    {
        // A header right after a summary ends that hand, as the missing empty line would
        // have: the hand is complete and is not to be lost. An unfinished hand is dropped.
        if (m_section == SECTION_SUMMARY)
            endOfBlock();
        else
        {
            reset();
            m_section = SECTION_GAME_INFO;
        }
    }
    if (line.empty())
    {
        // Blank lines reach neither onLine() nor the assignment to m_prevLine below. endOfBlock()
        // clears m_prevLine instead, which is how it knows the second of two blank lines.
        endOfBlock();
        return true;
    }
    // A re-buy line can stand in any section, so it is taken out before the section handler sees
    // it. An add-on line returns false and is dispatched as well.
    if (!processRebuys(line))
        dispatch(line);
    onLine(line);
    m_prevLine = line;
    return true;
}

void EvenBetHandHistory::dispatch(const wxString& line)
{
    switch (m_section)
    {
    case SECTION_GAME_INFO:
        processGameInfo(line);
        break;
    case SECTION_TABLE_INFO:
        processTableInfo(line);
        break;
    case SECTION_PLAYERS:
        processPlayers(line);
        break;
    case SECTION_PREFLOP:
        processPreflop(line);
        break;
    case SECTION_FLOP:
        processFlop(line);
        break;
    case SECTION_TURN:
        processTurn(line);
        break;
    case SECTION_RIVER:
        processRiver(line);
        break;
    case SECTION_SUMMARY:
        processSummary(line);
        break;
    case SECTION_TNYSUM_INFO:
        processTnySumInfo(line, false);
        break;
    case SECTION_TNYSUM_BUYIN:
        processTnySumBuyin(line);
        break;
    case SECTION_TNYSUM_PLACE:
        processTnySumPlace(line);
        break;
    default:
        break;
    }
}

void EvenBetHandHistory::endOfBlock()
{
    switch (m_section)
    {
    // The first blank line works out the prizes and reports the places; the second, known by the
    // empty m_prevLine, also ends the summary. In between, a line such as "You collected 2
    // bounties" can still look up its player in the buffer.
    case SECTION_TNYSUM_PLACE:
        processBufferedTournamentSummaryPlaces();
        if (m_prevLine.empty())
        {
            onTnySumEnd();
            m_section = SECTION_GAME_INFO;
        }
        break;
    case SECTION_TNYSUM_BUYIN:
        // Blank lines inside the buy-in block never end it.
        return;
    case SECTION_SUMMARY:
        // Holds for a tournament hand during automatic import when each seated player has a result
        // line, with at least three of them. Three seated and three finished reports 2. It has to
        // precede onHandEnd(), while the hand is still open.
        if (!m_tourneyNumber.empty() && isAutoImportRunning() && m_finishedCount >= 3 &&
            m_finishedCount == m_seatedCount)
            onTnyEndAtXPlayers(m_finishedCount - 1);
        onHandEnd(m_totalPot, m_rake, false, 0);
        m_section = SECTION_GAME_INFO;
        break;
    default:
        break;
    }
    m_prevLine.clear();
}

// Returns false when the line does not belong to the running block. With report the block is given
// up with a message and the section goes back to waiting for a header. Without it, as in the list
// of places, an empty line is queued before the line, so that the summary is closed the regular
// way and the line is read afterwards.
bool EvenBetHandHistory::verifyLine(const wxString& line, bool report)
{
    if (line == L"Hand cancelled")
    {
        if (report)
        {
            onWarning("Encountered cancelled hand history.", false);
            m_section = SECTION_GAME_INFO;
        }
        else
        {
            queueEmptyLine();
            pushLine(line, false, false);
        }
        return false;
    }
    if (startsWithHeaderName(line, " tournament #"))
    {
        if (report)
        {
            onWarning("Encountered unexpected end of tournament summary.", false);
            m_section = SECTION_GAME_INFO;
        }
        else
            queueEmptyLine();
        pushLine(line, false, false);
        return false;
    }
    if (startsWithHeaderName(line, " hand"))
    {
        if (report)
        {
            // Fed back once per hand number, so that a header interrupting the same hand
            // again cannot loop.
            if (m_lastEndedHand != m_handNumber)
            {
                onError("Encountered unexpected end of hand history.");
                pushLine(line, false, false);
            }
            m_lastEndedHand = m_handNumber;
            m_section = SECTION_GAME_INFO;
        }
        else
        {
            queueEmptyLine();
            pushLine(line, false, false);
        }
        return false;
    }
    return true;
}

// ---- Hand header and table line ------------------------------------------------------------

bool EvenBetHandHistory::getGameType(wxString description, wxString& suffix)
{
    // Sets m_gameName, and the suffix for Omaha only; Omaha without "hi/lo" counts as high. On
    // false m_gameName still holds the game read before, so a caller has to stop there.
    description.MakeLower();
    if (has(description, "hold'em"))
    {
        m_gameName = "Holdem";
        return true;
    }
    if (has(description, "omaha"))
    {
        if (has(description, "hi/lo"))
        {
            m_gameName = "Omaha Hi/Lo";
            suffix = " Hi/Lo";
        }
        else
        {
            m_gameName = "Omaha Hi";
            suffix = " Hi";
        }
        return true;
    }
    return false;
}

// Asks for real money rather than for the kind of table, and serves both kinds: one currency sign
// or the word "freeroll" is enough. The word is matched in lower case.
bool EvenBetHandHistory::isCashGame(const wxString& text) const
{
    return has(text, "$") || has(text, m_symbolEur) || has(text, m_symbolCny) || has(text, "freeroll");
}

// Splits a text such as "$10+$1 Hold'em" at the separator into m_buyin "$10" and m_fee "$1", the
// fee ending at the next blank. A separator at position 0 leaves both members as they were but for
// the trimming.
void EvenBetHandHistory::setBuyinFee(const wxString& text, const wxString& separator)
{
    const size_t first = text.find(separator);
    if (first == wxString::npos)
    {
        // With no separator the first word is the buy-in and the fee is zero in the same currency:
        // "$10 Hold'em" gives "$10" and "$0". Without a blank as well, the buy-in is empty and the
        // fee "0".
        const wxString stripped = trimmed(text);
        const size_t space = stripped.find(' ');
        m_buyin = space == wxString::npos ? wxString() : stripped.Mid(0, space);
        m_fee = m_buyin.empty() ? wxString("0") : m_buyin.Left(1) + "0";
    }
    else if (first > 0)
    {
        m_buyin = text.Mid(0, first);
        size_t count = 0;
        for (size_t at = text.find(separator); at != wxString::npos; at = text.find(separator, at + separator.length()))
            ++count;
        size_t feeFrom = first + separator.length();
        // Exactly two separators mean that a bounty stands in the middle: "$5+$4+$1 Hold'em" gives
        // buy-in "$5", bounty 4 and fee "$1".
        if (count == 2)
        {
            const size_t second = text.find(separator, feeFrom);
            m_bounty = parseChips(text.Mid(feeFrom, second - feeFrom));
            feeFrom = second + separator.length();
        }
        const size_t space = text.find(' ', feeFrom);
        m_fee = space == wxString::npos ? text.Mid(feeFrom) : text.Mid(feeFrom, space - feeFrom);
    }
    m_buyin = trimmed(m_buyin);
    m_fee = trimmed(m_fee);
}

void EvenBetHandHistory::processGameInfo(const wxString& line)
{
    if (startsWithHeaderName(line, " tournament #"))
    {
        m_section = SECTION_TNYSUM_INFO;
        processTnySumInfo(line, false);
        return;
    }
    // Text between two blocks is passed over here until a header comes, and so is the remainder of
    // a hand that was given up.
    if (!has(line, " Hand #"))
        return;

    wxString header = line;
    // That site's amounts are Colombian pesos.
    if (starts(header, "BetPlay "))
        header.Replace(L"$", L"Col$");
    const wxString handNumber = cut(header, L" #", L":");
    const bool tournament = has(header, "Tournament");
    wxString description;
    if (tournament)
    {
        // In "Tournament (Cup #2) #456, " the part after the first "#" is "2) #456". Its blank
        // shows that this was not the number, so the part after the last "#", "456", is taken. The
        // name is what the round brackets hold.
        const wxString designation = cut(header, L"Tournament ", L", ");
        m_tourneyNumber = after(designation, L"#");
        if (has(m_tourneyNumber, " "))
            m_tourneyNumber = afterLast(designation, L"#");
        m_tourneyName = cut(designation, L"(", L")");
        // The description runs up to and including the bracket before " - ", for example "$1+$0.10
        // Hold'em No Limit - Level I (10/20)", since the blinds are cut from that bracket further
        // down.
        const wxString rest = after(header, L", ");
        const size_t close = rest.find(L") - ");
        description = close == wxString::npos ? wxString() : rest.Mid(0, close + 1);
        // Cleared first because setBuyinFee() sets a bounty only when it finds two separators; the
        // value of an earlier tournament would remain otherwise.
        m_bounty = 0;
        setBuyinFee(rest, "+");
    }
    else
    {
        description = cut(header, L": ", L" -");
        m_tourneyNumber.clear();
        m_tourneyName.clear();
    }
    // The sign in front of an amount is what the limit text keeps, so "$1/$2 USD" becomes "$1/$2".
    description.Replace(L" USD", L"");
    description.Replace(L" EUR", L"");
    description.Replace(L" CNY", L"");

    if (tournament)
    {
        // A buy-in written against the game name is set off by a space.
        for (const char* game : {"Hold'em", "Omaha"})
        {
            const size_t at = description.find(game);
            if (at != wxString::npos && at > 0 && description[at - 1] != ' ')
                description.Replace(game, wxString(L" ") + game);
        }
        const size_t space = description.find(' ');
        m_limit = space == wxString::npos ? wxString() : description.Mid(0, space);
        if (has(header, "Freeroll"))
        {
            m_buyin = "$0";
            m_fee = "$0";
            m_limit = "$0+$0";
        }
        // The limit text becomes the buy-in, a bar and the two blinds. The play-money branch below
        // splits it at the bar again, so the bar must stay.
        const wxString small = fixChips(cut(description, L"(", L"/"), 4);
        const wxString big = fixChips(cut(description, L"/", L")"), 4);
        m_limit += wxString::Format("|%s/%s", small, big);
    }
    else
    {
        // The last pair of brackets holds the stakes, whatever stands in brackets before it.
        // Closing before opening, or a missing bracket, gives an empty limit.
        const size_t open = description.rfind('(');
        const size_t close = description.rfind(')');
        m_limit = open == wxString::npos || close == wxString::npos || close < open
                      ? wxString()
                      : description.Mid(open + 1, close - open - 1);
        if (has(m_limit, ", "))
            m_limit = after(m_limit, L", ");
    }

    // The searches for the game, "freeroll", "no limit" and "pot limit" that follow expect lower
    // case; the stakes were taken above in their own spelling.
    description.MakeLower();
    wxString suffix;
    if (!getGameType(description, suffix))
    {
        // Refused before onHandBegin(), so that no hand is left open. The other lines of the hand
        // are passed over because the section still waits for a header.
        onWarning("Unrecognized game type: " + description, false);
        m_section = SECTION_GAME_INFO;
        return;
    }

    // Play money and currencies without a mark.
    if (tournament && !isCashGame(description))
    {
        // The file name can supply the buy-in that the header shows without a sign: a name ending
        // in "$5 + $0.50.txt" gives "5 + $0.50", and the limit becomes "$5+$0.50|" with the blinds
        // behind it.
        wxString amount = cut(getFileName(), L"$", L".txt");
        const wxString rest = after(m_limit, L"|");
        if (!amount.empty())
        {
            amount.Replace(L" + ", L"+");
            m_limit = "$" + amount + "|" + rest;
        }
        else
        {
            // Otherwise the amount in front of the game name is used. "500+50 hold'em" becomes
            // "P500+P50|" and the blinds, while the one site tested by its id writes the rupee
            // sign in place of "P".
            wxString buyin;
            if (has(description, " hold'em"))
                buyin = before(description, L" hold'em");
            else if (has(description, " omaha"))
                buyin = before(description, L" omaha");
            buyin.Replace(L" + ", L"+");
            if (getSiteId() == kNineStacks)
            {
                buyin.Replace(L"+", L"+" + m_symbolInr);
                m_limit = m_symbolInr + buyin + "|" + rest;
            }
            else
            {
                buyin.Replace(L"+", L"+P");
                m_limit = "P" + buyin + "|" + rest;
            }
        }
    }
    else if (!tournament && !isCashGame(m_limit))
    {
        // Stakes without a sign, such as "50/100", become "P50/P100".
        m_limit = "P" + m_limit;
        m_limit.Replace(L"/", L"/P");
    }
    // Drops the thousands commas, so that "1,000/2,000" reads "1000/2000".
    m_limit.Replace(L",", L"");

    wxString limitWord;
    if (has(description, "no limit"))
        limitWord = " NL";
    else if (has(description, "pot limit"))
        limitWord = " PL";

    // The cap is the amount between the first " - " and " Cap ", as in " - $20 Cap -". Zero means
    // no cap, and processTableInfo() reports it once the hand's data are sent.
    m_cap = 0;
    if (!tournament && has(header, " Cap -"))
        m_cap = parseChips(cut(header, L" - ", L" Cap "));

    if (!limitWord.empty())
    {
        if (tournament)
            m_limit += limitWord;
        else
        {
            // A no-limit or pot-limit cash table is named by its big blind alone: "$0.50/$1.00"
            // becomes "$1 NL". Fixed limit has no limit word and keeps both amounts.
            wxString big = has(m_limit, "/") ? after(m_limit, L"/") : m_limit;
            big.Replace(L".00", L"");
            m_limit = big + limitWord;
        }
    }
    m_limit += suffix;
    m_limit.Replace(L".00", L"");
    // Amounts written without a leading zero get one, so "$.5" and "$0.5" give the same limit
    // text.
    m_limit.Replace(L"$.", L"$0.");
    m_limit.Replace(m_symbolEur + L".", m_symbolEur + L"0.");
    m_limit.Replace(m_symbolCny + L".", m_symbolCny + L"0.");
    m_gameClass = tournament ? "Tournament" : "Cash";

    // The date follows the first bracket that closes before " - ". It is tested before
    // onHandBegin(), so a hand without a valid date is not opened.
    m_handDate = Time::ParseAsUTC(trimmed(after(header, L") - ")));
    if (!m_handDate.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_section = SECTION_GAME_INFO;
        return;
    }

    // The answer of onRetry() chooses the hand flags and m_winnerFlag, which processSummary()
    // passes to onWinner(). Another answer keeps the values as last set.
    switch (onRetry(handNumber))
    {
    case 0:
        m_handFlags = 0x210;
        m_winnerFlag = true;
        break;
    case 1:
        m_handFlags = 0x200;
        m_winnerFlag = true;
        break;
    case 2:
        m_handFlags = 0x210;
        m_winnerFlag = false;
        break;
    case 3:
        m_handFlags = 0;
        m_winnerFlag = false;
        break;
    default:
        break;
    }
    onHandBegin(handNumber, m_handDate, m_handFlags);

    // The state of the hand is cleared once the header is accepted. m_tourneyFlags is not among
    // it: the flags belong to the tournament and are cleared in processTnySumInfo().
    m_totalPot = 0;
    m_rake = 0;
    for (wxString& name : m_seatNames)
        name.clear();
    m_seatedCount = 0;
    m_summarySeats = 0;
    m_finishedCount = 0;
    m_nameHasColon = false;
    m_runTwice = false;
    m_anteText.clear();
    m_bufferedPlaces.clear();
    m_bigBlind = 0;
    m_smallBlind = 0;
    m_heroPlace = -1;
    m_handNumber = handNumber;
    m_section = SECTION_TABLE_INFO;
}

void EvenBetHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyLine(line, true) || !starts(line, "Table"))
        return;
    wxString tableName;
    // The name ends at a quote followed by a blank, or else by a bracket, so an apostrophe inside
    // stays: "Table 'Bob's Place' 9-max" gives "Bob's Place".
    const size_t quote = line.find('\'');
    if (quote != wxString::npos)
    {
        const wxString rest = line.Mid(quote + 1);
        size_t end = rest.find(L"' ");
        if (end == wxString::npos)
            end = rest.find(L"'(");
        tableName = end == wxString::npos ? rest : rest.Mid(0, end);
    }
    if (m_gameClass == L"Tournament")
        tableName = m_tourneyName + " | " + tableName;

    m_maxSeats = 0;
    const size_t max = line.find(L"-max");
    if (max != wxString::npos)
    {
        // Two characters before "-max" cover both "10" and " 9", the blank being trimmed. Sizes 1
        // to 8 are written into the limit text, as in " (6 max)"; 9 and 10 are not.
        const size_t from = max >= 2 ? max - 2 : 0;
        m_maxSeats = wxGetAsInt(trimmed(line.Mid(from, max - from)), 10, 0);
        if (m_maxSeats >= 1 && m_maxSeats <= 8)
            m_limit += wxString::Format(" (%d max)", m_maxSeats);
    }

    int button = 0;
    const size_t isThe = line.find(L" is the ");
    if (isThe != wxString::npos)
    {
        // Searched backwards from " is the ", so that a "#" in the table name does not count:
        // "Seat #3 is the button" gives 3. Without the phrase the button stays 0 and is not
        // reported.
        const size_t hash = line.rfind('#', isThe);
        if (hash != wxString::npos)
            button = wxGetAsInt(line.Mid(hash + 1, isThe - hash - 1), 10, 0);
        if (button > 10 || button < 0)
        {
            onError("Invalid button value: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
    }

    // The header carried no currency sign, so processGameInfo() wrote "P" for play money. The
    // table line is the first to tell that it is real money, and "P1/P2" turns into rupee amounts.
    if (getSiteId() == kNineStacks && has(line, "Real Money") && starts(m_limit, "P"))
    {
        m_limit = m_symbolInr + m_limit.Mid(1);
        m_limit.Replace(L"/P", L"/" + m_symbolInr);
    }

    // Sent after the corrections to m_limit above. An ante, known only after the seats, follows
    // through onHandLimit().
    onHandInfo(m_gameName, m_gameClass, tableName, m_limit, m_tourneyNumber, m_maxSeats);
    if (m_cap > 0.001)
        onSetCap(m_cap);
    if (button != 0)
        onSeatButton(button);
    m_section = SECTION_PLAYERS;
}

// ---- Seats, posts, streets and actions --------------------------------------------------

void EvenBetHandHistory::setTableTypeInfo()
{
    // Derives the table layout from the number of entrants: 27 is sent as three tables of nine,
    // and an unlisted count as 0 tables without the sit-and-go flag. The call also carries
    // m_tourneyFlags, so it is repeated wherever a flag is added that the receiver has to learn
    // of.
    const wxString sng = wxString(TourneyDetect::TFLAG_SNG) + m_tourneyFlags;
    auto send = [this](int tables, int seats, const char* speed, const wxString& flags) {
        onTnySumTableTypeInfo(tables, seats, speed, flags);
    };
    switch (m_entrants)
    {
    case 2:
        send(1, 2, "N", sng);
        break;
    case 3:
        send(1, 3, "H", sng);
        break;
    case 6:
        send(1, 6, "N", sng);
        break;
    case 9:
        send(1, 10, "N", sng);
        break;
    case 10:
    {
        // The fee tells the two speeds apart: 10 with 0.48 stands in the first table and is sent
        // as "T", 10 with 0.6 stands in the second and is sent as "N". A pair found in neither is
        // an ordinary ten-seat sit-and-go.
        static const double turbo[][2] = {{1, 0.08},     {5, 0.24},     {10, 0.48},   {20, 0.96},   {30, 1.44},
                                          {50, 2.4},     {100, 4.32},   {1.39, 0.11}, {3.3, 0.2},   {6.68, 0.32},
                                          {14.31, 0.69}, {28.63, 1.37}, {57.25, 2.75}, {95.86, 4.14}, {193.05, 6.95}};
        static const double normal[][2] = {{1, 0.11},    {5, 0.3},     {10, 0.6},    {20, 1.2},   {30, 1.8},
                                           {50, 3},      {100, 5.4},   {1.35, 0.15}, {3.26, 0.24}, {6.6, 0.4},
                                           {14.15, 0.85}, {28.3, 1.7}, {56.6, 3.4},  {94.9, 5.1}, {191.35, 8.65}};
        const wxString fifty = wxString::Format("%c%c", TourneyDetect::TFLAG_SNG[0], TourneyDetect::TFLAG_FIFTY50[0]);
        for (const auto& pair : turbo)
            if (testBuyinRake(pair[0], pair[1]))
                return send(1, 10, "T", fifty);
        for (const auto& pair : normal)
            if (testBuyinRake(pair[0], pair[1]))
                return send(1, 10, "N", fifty);
        send(1, 10, "N", sng);
        break;
    }
    case 12:
        send(2, 6, "N", sng);
        break;
    case 18:
        send(2, 9, "N", sng);
        break;
    case 27:
        send(3, 9, "N", sng);
        break;
    case 45:
        send(5, 9, "N", sng);
        break;
    case 50:
        // Fifty entrants count as a sit-and-go only when the satellite line was read before.
        if (has(m_tourneyFlags, TourneyDetect::TFLAG_SATELLITE))
            send(5, 10, "N", sng);
        else
            send(0, 9, "N", m_tourneyFlags);
        break;
    case 63:
        send(7, 9, "N", sng);
        break;
    case 90:
        send(10, 9, "N", sng);
        break;
    case 180:
        send(20, 9, "N", sng);
        break;
    default:
        send(0, 9, "N", m_tourneyFlags);
        break;
    }
}

// Reads seats, antes and blinds until the first "*** " line. That line starts the action, so the
// ante must have gone into the limit text by then.
void EvenBetHandHistory::processPlayers(wxString line)
{
    if (!verifyLine(line, true))
        return;
    if (has(line, ": posts "))
    {
        // The phrase is 14 characters long and has to go first, because the amount is read as the
        // last word of the line.
        if (ends(line, L" and is all-in"))
            line.RemoveLast(14);
        wxString player = before(line, L": posts");
        player.Trim(false);
        const size_t space = line.rfind(' ');
        const wxString amountText = space == wxString::npos ? line : line.Mid(space);
        const double amount = parseChips(amountText);
        const wxString kind = before(after(line, L": posts "), L" ");
        if (has(line, " ante "))
        {
            // The largest ante is kept as the table's ante, so that a short stack's partial one
            // does not count: 5, 25 and 25 leave 25. The text is kept, not the number, because the
            // limit text shows its currency sign.
            onAntePost(player, amount);
            if (parseChips(m_anteText) < amount)
                m_anteText = amountText;
        }
        else if (kind == L"small")
        {
            onBlindPostSmall(player, amount, 0);
            // A value above zero also records that this blind was posted; processSummary() makes
            // up for a missing one.
            m_smallBlind = amount;
        }
        else if (kind == L"big")
        {
            onBlindPostBig(player, amount, 0);
            m_bigBlind = amount;
        }
        else if (kind == L"straddle")
            onStraddle(player, amount);
        else
            onBlindPostDead(player, amount);
        return;
    }
    // The cheap test for ": " comes first, so that most lines are spared the search without regard
    // to case.
    const size_t unknown = has(line, ": ") ? findNoCase(line, ": unknown") : wxString::npos;
    if (unknown != wxString::npos)
    {
        wxString player = line.Mid(0, unknown);
        player.Trim(false);
        const size_t space = line.rfind(' ');
        const double amount = parseChips(space == wxString::npos ? line : line.Mid(space));
        if (amount > 0.001)
        {
            // A post without a name is judged by its size: with a big blind of 2, an amount of 4
            // is a straddle and any other a dead blind. The big blind must have been read before.
            if (std::fabs(amount - 2 * m_bigBlind) < 0.001)
                onStraddle(player, amount);
            else
                onBlindPostDead(player, amount);
        }
        return;
    }
    if (isSeatLine(line))
    {
        const int seat = wxGetAsInt(cut(line, L" ", L":"), 10, 0);
        // The last " (" opens the stack, so brackets in a name survive: "Seat 3: Al (x) ($50 in
        // chips)" gives "Al (x)" and 50. A player moved from another table has one more bracket
        // behind the stack, hence the step further back.
        size_t nameEnd = line.rfind(L" (");
        if (has(line, "moved from another table") && nameEnd != wxString::npos && nameEnd > 0)
            nameEnd = line.rfind(L" (", nameEnd - 1);
        const size_t colon = line.find(':');
        // A player who is out of the hand is not counted either, since processSummary() compares
        // m_seatedCount with the seat lines it has read.
        if (!has(line, "out of hand "))
        {
            const size_t nameFrom = colon + 2;
            wxString name;
            wxString rest;
            if (nameEnd == wxString::npos || nameEnd < nameFrom)
                name = line.Mid(nameFrom);
            else
            {
                name = line.Mid(nameFrom, nameEnd - nameFrom);
                rest = line.Mid(nameEnd + 2);
            }
            const double stack = parseChips(before(rest, L" "));
            // Looked for behind the name only, so that a player called "Reload" does not set the
            // flag. Once set, it makes isActionLine() accept the lines about played and discarded
            // items.
            if (has(rest, "energy") || has(rest, "Reload") || has(rest, "X-Ray"))
            {
                addFlag(TourneyDetect::TFLAG_POWERUP);
                if (!has(m_tourneyFlags, TourneyDetect::TFLAG_SNG))
                {
                    m_tourneyFlags += TourneyDetect::TFLAG_SNG;
                    setTableTypeInfo();
                }
            }
            onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
            if (seat >= 1 && seat <= 10)
                m_seatNames[static_cast<size_t>(seat - 1)] = name;
            ++m_seatedCount;
            // Remembered because parseAction() normally ends a name at the first ": " and has to
            // compare with the seated names for such a player.
            if (has(name, ": "))
                m_nameHasColon = true;
        }
        if (has(line, "bounty)") && !has(m_tourneyFlags, TourneyDetect::TFLAG_PROGBOUNT))
        {
            m_tourneyFlags += TourneyDetect::TFLAG_PROGBOUNT;
            setTableTypeInfo();
        }
        return;
    }
    if (starts(line, "*** "))
    {
        // The ante goes in behind the stakes. "$1 NL" with the ante text " $0.25" becomes "$1 Ante
        // $0.25 NL", and the loop takes out the double blank that comes from the one in front of
        // the ante text.
        const size_t space = m_limit.find(' ');
        if (!m_anteText.empty() && space != wxString::npos)
        {
            m_limit = m_limit.Mid(0, space) + " Ante " + m_anteText + " " + m_limit.Mid(space + 1);
            while (has(m_limit, "  "))
                m_limit.Replace(L"  ", L" ");
            onHandLimit(m_limit);
        }
        m_section = SECTION_PREFLOP;
        onActionBegin(m_handFlags);
    }
}

// A hand can be dealt on several boards. A street line without one of these ordinals belongs to
// the first board, index 0, and checkNextSection() moves the section for that board alone.
int EvenBetHandHistory::getBoardIndex(const wxString& line)
{
    if (starts(line, "*** SECOND "))
        return 1;
    if (starts(line, "*** THIRD "))
        return 2;
    if (starts(line, "*** FOURTH "))
        return 3;
    return 0;
}

Array<wxString> EvenBetHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    // The last bracket is the one wanted: "*** TURN *** [Ah Kd 2c] [7s]" gives just "7s", which is
    // why the turn and river handlers expect a single card.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t close = line.find(']', open);
    wxString inside = close == wxString::npos ? line.Mid(open + 1) : line.Mid(open + 1, close - open - 1);
    // Hidden cards are dropped, so "[## ##]" gives an empty list and not two unknown cards.
    inside.Replace(L"##", L"");
    for (const wxString& card : wxTokenize(inside, " ", false))
        if (!card.empty())
            cards.add(card);
    return cards;
}

bool EvenBetHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    const Array<wxString> cards = extractCards(line);
    // Two cards are a Hold'em hand and four an Omaha hand. Any other count reports nothing and
    // returns false, so the caller can tell that no showdown was sent.
    if (cards.getCount() != 2 && cards.getCount() != 4)
        return false;
    onShowdown(player, cards, mucked);
    return true;
}

bool EvenBetHandHistory::isActionLine(const wxString& line)
{
    if (has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP) &&
        (has(line, " plays ") || has(line, " discards ") || has(line, " receives ") || has(line, " destroys ") ||
         has(line, "NEW BOARD") || has(line, " peeks ")))
    {
        // True sends the caller on to parseAction() with the same line, which leaves the action at
        // e_none when no known verb follows.
        onReplayerMessage(line);
        return true;
    }
    return has(line, ": ");
}

// The outputs are written only when a known action is found, so callers set them to empty, e_none,
// 0 and false first. A show with readable cards goes straight to onShowdown() and leaves the
// outputs alone.
void EvenBetHandHistory::parseAction(wxString line, wxString& player, e_action& kind, double& amount, bool& allIn)
{
    wxString name = before(line, L": ");
    name.Trim(false);
    bool reached = false;
    // A player who reaches the cap counts as all-in. The phrase has to be cut first: from "raises
    // $5 to $20 and has reached the $20 cap" the amount is then 20, the last word left.
    const size_t phrase = line.find(L" and has reached the ");
    if (phrase != wxString::npos)
    {
        line = line.Mid(0, phrase);
        reached = true;
    }
    size_t verbFrom = wxString::npos;
    // With a player called "a: b" the line "a: b: folds" would give the name "a" and the verb
    // "b:". The comparison with the seated names finds "a: b" and puts the verb behind it.
    if (m_nameHasColon)
        for (const wxString& seated : m_seatNames)
            if (!seated.empty() && line.StartsWith(seated + L": "))
            {
                name = seated;
                verbFrom = seated.length() + 2;
                break;
            }
    if (verbFrom == wxString::npos)
    {
        const size_t colon = line.find(L": ");
        verbFrom = colon == wxString::npos ? line.length() : colon + 2;
    }
    const wxString verb = before(line.Mid(verbFrom), L" ");
    e_action found = e_none;
    if (verb == L"folds")
    {
        found = e_fold;
        // A folding player may show the cards in the same line. They are reported as mucked, and a
        // fold without cards makes showCards() return false, which does not matter here.
        showCards(line, name, true);
    }
    else if (verb == L"checks")
        found = e_check;
    else if (verb == L"calls")
        found = e_call;
    else if (verb == L"bets")
        found = e_bet;
    else if (verb == L"raises")
        found = e_raise;
    else if (verb == L"shows")
    {
        if (showCards(line, name, false))
            return;
        found = e_none;
    }
    else
        return;
    kind = found;
    if (has(line, " and is all-in"))
    {
        allIn = true;
        // The 14 characters cut below are the all-in phrase only if it ends the line, so the
        // remark behind it has to go before.
        if (has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP))
            line.Replace(L" (and freezes the current board cards)", L"");
        if (line.length() >= 14)
            line.RemoveLast(14);
    }
    if (reached)
        allIn = true;
    if (found == e_call || found == e_bet || found == e_raise)
    {
        // The last word is the amount, so for "raises $10 to $30" it is the total of 30 and not
        // the increase of 10.
        const size_t space = line.rfind(' ');
        amount = parseChips(space == wxString::npos ? line : line.Mid(space));
    }
    player = name;
}

void EvenBetHandHistory::processPreflop(wxString line)
{
    if (!verifyLine(line, true))
        return;
    if (starts(line, "Dealt to "))
    {
        // "Dealt to " is nine characters long, and the last " [" ends the name, so that a name may
        // itself hold a bracket.
        const size_t open = line.rfind(L" [");
        const wxString player = open == wxString::npos || open < 9 ? line.Mid(9) : line.Mid(9, open - 9);
        const Array<wxString> cards = extractCards(line);
        // More than four cards are reported as an error, yet the cards are passed on and the hand
        // goes on.
        if (cards.getCount() > 4)
            onError(wxString::Format("Too many hole cards (%d) for player {%s}.", cards.getCount(), player));
        onDownCards(player, cards, true);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onPreflopAction(player, kind, amount, allIn, kKeepFlags);
        return;
    }
    checkNextSection(line);
}

void EvenBetHandHistory::processFlop(wxString line)
{
    if (!verifyLine(line, true))
        return;
    // Comes here through checkNextSection() for the first board, and straight from dispatch() for
    // the flop of a further board while the section is still the flop.
    if (has(line, " FLOP ***"))
    {
        const Array<wxString> cards = extractCards(line);
        // A flop without exactly three cards gives up the whole hand: the section returns to
        // waiting for a header, and no hand end is reported.
        if (cards.getCount() != 3)
        {
            onError("Invalid flop line encountered: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
        onFlop(cards[0], cards[1], cards[2], getBoardIndex(line));
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onFlopAction(player, kind, amount, allIn, kKeepFlags);
        return;
    }
    checkNextSection(line);
}

void EvenBetHandHistory::processTurn(wxString line)
{
    if (!verifyLine(line, true))
        return;
    if (has(line, " TURN ***"))
    {
        // The earlier cards stand in a bracket of their own, so the list from the last bracket
        // must hold the new card alone.
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid turn line encountered: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
        onTurn(cards[0], getBoardIndex(line));
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onTurnAction(player, kind, amount, allIn, kKeepFlags);
        return;
    }
    checkNextSection(line);
}

void EvenBetHandHistory::processRiver(wxString line)
{
    if (!verifyLine(line, true))
        return;
    if (has(line, " RIVER ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError("Invalid river line encountered: " + line);
            m_section = SECTION_GAME_INFO;
            return;
        }
        onRiver(cards[0], getBoardIndex(line));
        return;
    }
    // A show on the river is no action but the start of the showdown. Left to checkNextSection(),
    // it ends the action and opens the summary.
    if (isActionLine(line) && !has(line, ": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onRiverAction(player, kind, amount, allIn, kKeepFlags);
        return;
    }
    checkNextSection(line);
}

void EvenBetHandHistory::checkNextSection(const wxString& line)
{
    // Chat could hold ": shows" or " collected " and would otherwise end the action too early.
    if (has(line, "said, \""))
        return;
    if (starts(line, "*** "))
    {
        // The street line of a further board goes to its handler but does not move the section, so
        // the betting stays with the street of the first board.
        const int board = getBoardIndex(line);
        if (starts(line, "*** HOLE "))
            m_section = SECTION_PREFLOP;
        else if (has(line, " FLOP ***"))
        {
            if (board == 0)
                m_section = SECTION_FLOP;
            processFlop(line);
        }
        else if (has(line, " TURN ***"))
        {
            if (board == 0)
                m_section = SECTION_TURN;
            processTurn(line);
        }
        else if (has(line, " RIVER ***"))
        {
            if (board == 0)
                m_section = SECTION_RIVER;
            processRiver(line);
        }
        else if (m_section != SECTION_SUMMARY && starts(line, "*** SUMMARY"))
        {
            // The section is set before onActionEnd(), and both places that call it test the
            // section first, so the action ends once however many summary lines follow.
            m_section = SECTION_SUMMARY;
            onActionEnd();
        }
    }
    // A summary may begin without its "*** SUMMARY" line, at the first show, muck or collected
    // pot, and that line is then read as part of it. SECTION_GAME_INFO is excluded because a bad
    // street line above may just have given up the hand.
    if (m_section != SECTION_SUMMARY && m_section != SECTION_GAME_INFO &&
        (has(line, ": shows") || has(line, ": mucks") || has(line, " collected ")))
    {
        m_section = SECTION_SUMMARY;
        onActionEnd();
        processSummary(line);
    }
}

// ---- Hand summary -------------------------------------------------------------------------

void EvenBetHandHistory::processSummary(wxString line)
{
    // Doubles the passes over the seat lines that follow, so it has to be read before them.
    if (line == L"Hand was run twice")
    {
        m_runTwice = true;
        return;
    }
    // A player called "Seat 3" who shows cards gives "Seat 3: shows [Ah Kd]", which looks like a
    // seat line; the second test leaves it to the showdown code below.
    if (isSeatLine(line) && !has(line, ": shows ["))
    {
        // The first seat line sends the finishers gathered so far; the later ones find the buffer
        // empty.
        flushBufferedTournamentSummaryPlaces();
        wxString work = line;
        // In a hand run twice a seat line can hold two won amounts. Each pass reports the first
        // one still in the text and then removes it.
        const int passes = m_runTwice ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
        {
            const int seat = wxGetAsInt(cut(work, L"Seat ", L":"), 10, 0);
            const wxString player = seat >= 1 && seat <= 10 ? m_seatNames[static_cast<size_t>(seat - 1)] : wxString();
            // A second pass would post the same blind again.
            if (pass == 0)
            {
                // A hand can name a blind that nobody posted, for example with antes only. The
                // position is then reported as a post of 0, which is why the blinds must still be
                // zero here.
                if (!m_anteText.empty() && m_bigBlind < 0.001 && has(work, "(big blind)"))
                    onBlindPostBig(player, 0, 0);
                else if (m_smallBlind < 0.001 && has(work, "(small blind)"))
                    onBlindPostSmall(player, 0, 0);
            }
            // A bracket inside the player's name must not pass for cards, so the text behind the
            // name is tested in that case.
            const wxString cardText = has(player, "[") ? after(work, player) : work;
            const bool showsCards = has(cardText, " [");
            // The three wordings are tried from the most specific to the loosest, and the amount
            // is what the next bracket holds.
            size_t mark = work.find(L" collected (");
            if (mark == wxString::npos)
                mark = work.find(L"] and won (");
            if (mark == wxString::npos)
                mark = work.find(L" won (");
            if (mark != wxString::npos)
            {
                const size_t open = work.find('(', mark);
                const size_t close = work.find(')', open);
                const double amount =
                    parseChips(close == wxString::npos ? work.Mid(open + 1) : work.Mid(open + 1, close - open - 1));
                onWinner(player, amount, m_winnerFlag, false, -1);
                if (m_runTwice)
                {
                    // Takes out the bracket and the four characters before it, enough to stop a
                    // second match: "collected ($5), collected ($7)" becomes "collec, collected
                    // ($7)", and the second pass finds 7.
                    const size_t from = open >= 4 ? open - 4 : 0;
                    work.erase(from, close == wxString::npos ? wxString::npos : close - from + 1);
                }
            }
            if (pass == 0 && showsCards)
                onShowdown(player, extractCards(work), has(work, "mucked ["));
        }
        ++m_summarySeats;
        // With the last seated player read, the hand is closed at once and need not wait for a
        // blank line in the file.
        if (m_summarySeats == m_seatedCount)
            queueEmptyLine();
    }
    else if (starts(line, "Total "))
    {
        // "Total pot " is ten characters long, so "Total pot $12 | Rake $1" gives a pot of 12 and
        // a rake of 1.
        m_totalPot = parseChips(before(line.Mid(10), L" "));
        if (has(line, " Rake"))
            m_rake = parseChips(after(line, L" Rake"));
    }
    else if (m_lastEndedHand.empty() || !has(line, m_lastEndedHand))
    {
        // A header holding the number in m_lastEndedHand does not get here, since it was fed back
        // before and would come round again.
        if (startsWithHeaderName(line, " hand") || startsWithHeaderName(line, ".pokermaster hand") ||
            startsWithHeaderName(line, " tournament") || startsWithHeaderName(line, ".pokermaster tournament"))
        {
            // A new block began without an empty line.
            queueEmptyLine();
            pushLine(line, false, false);
        }
    }

    // Tested for the same line after the branches above. parseAction() is called for the showdown
    // it reports; the action it returns is not used.
    if (has(line, ": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        return;
    }
    if (has(line, ": doesn't show hand"))
    {
        // An empty card list with the mucked mark says that the player was at the showdown with
        // unknown cards.
        onShowdown(before(line, L":"), Array<wxString>(), true);
        return;
    }
    // What follows are tournament results. The header clears the number for a cash hand, so its
    // summary ends here.
    if (m_tourneyNumber.empty())
        return;

    bool stepTicket = has(line, " wins a 'Step ");
    const size_t wins = line.find(L" wins a '");
    // " wins a '" is nine characters long; three more step over a price such as "$12", so "wins a
    // '$12 Step 2'" counts as a step ticket too.
    if (!stepTicket && wins != wxString::npos && line.Mid(wins + 9 + 3).StartsWith(L" Step"))
        stepTicket = true;
    tny_place_info record;
    if (has(line, " finished the tournament in "))
    {
        // From "finished the tournament in 3rd place and received $5.00." the cut gives "3rd".
        // Without its two-letter ending that is place 3, and the prize loses the full stop.
        wxString place = cut(line, L" in ", L" place");
        place = place.length() >= 2 ? place.Mid(0, place.length() - 2) : wxString();
        wxString prize = after(line, L"and received ");
        if (!prize.empty())
            prize.RemoveLast();
        record.name = before(line, L" finished");
        record.place = wxGetAsInt(place, 10, 0);
        record.winnings = parseChips(prize);
    }
    else if (has(line, " wins the tournament"))
    {
        record.name = before(line, L" wins");
        record.place = 1;
        record.winnings = parseChips(cut(line, L"and receives ", L" - "));
    }
    else
    {
        if (stepTicket || has(line, " wins an entry "))
        {
            // A ticket line belongs to a finisher already in the buffer. It replaces that entry's
            // text, which flushBufferedTournamentSummaryPlaces() compares, and reports the place
            // again with a seat won. Without such an entry no place is reported.
            const wxString player = before(line, L" wins ");
            const tny_place_info* last = nullptr;
            for (tny_place_info& entry : m_bufferedPlaces)
                if (entry.name == player)
                {
                    entry.resultText = line;
                    last = &entry;
                }
            if (has(line, "Step "))
            {
                addFlag(TourneyDetect::TFLAG_STEPS);
                addFlag(TourneyDetect::TFLAG_SNG);
                onTnySumTableTypeInfo(1, 9, "N", m_tourneyFlags);
            }
            if (last)
                onTnySumPlace(player, last->place, last->winnings, true, 0, false);
        }
        // A result line of no known form adds no entry and counts no finisher.
        return;
    }
    record.resultText = line;
    m_bufferedPlaces.push_back(record);
    // endOfBlock() compares this count with the seated players to notice that the tournament is
    // over.
    ++m_finishedCount;
}

// ---- Tournament entries -----------------------------------------------------------------

bool EvenBetHandHistory::processRebuys(const wxString& line)
{
    const size_t rebuys = line.find(L" re-buys ");
    if (rebuys != wxString::npos)
    {
        const wxString name = line.Mid(0, rebuys);
        // The last word is the price, and its first character, the currency sign, is skipped: "for
        // $20" gives 20.
        const double amount = wxGetAsDouble(line.AfterLast(' ').Mid(1), 0);
        tny_place_info* entry = nullptr;
        for (tny_place_info& place : m_bufferedPlaces)
            if (place.name == name)
            {
                entry = &place;
                break;
            }
        if (!entry)
        {
            tny_place_info added;
            added.name = name;
            m_bufferedPlaces.push_back(added);
            // The pointer is taken after push_back(), which may move the entries to new storage.
            entry = &m_bufferedPlaces.back();
        }
        if (!m_handDate.IsValid())
        {
            onError("Date error - possible invalid file.");
            return false;
        }
        const double buyin = parseChips(m_buyin);
        // One line can cover several re-buys: 20 paid at a buy-in of 10 is 2000 / 1000 cents, so
        // two. A buy-in under one cent counts as one re-buy, which also avoids a division by zero.
        if (buyin >= 0.01)
            entry->rebuys += static_cast<int>(cents(amount) / cents(buyin));
        else
            entry->rebuys += 1;
        entry->rebuyAmount += amount;
        return true;
    }
    if (has(line, " adds ") && ends(line, L"stack(s) remaining."))
    {
        // Token amounts: they only mark that the tournament has re-buys and add-ons.
        onTnySumRebuy(0.00001);
        onTnySumAddon(0.00001);
    }
    return false;
}

// Sends the buffered finishers with their re-buys and empties the buffer, so that a finisher is
// sent once. With more than two of them, those whose line names the same prize after "wins a " as
// the winner's are set to place 1 first, because equal tickets are shared first places.
void EvenBetHandHistory::flushBufferedTournamentSummaryPlaces()
{
    if (m_bufferedPlaces.size() > 2)
    {
        const tny_place_info* winner = nullptr;
        for (const tny_place_info& entry : m_bufferedPlaces)
            if (entry.place == 1)
            {
                winner = &entry;
                break;
            }
        const wxString prize = winner && !winner->resultText.empty() ? after(winner->resultText, L"wins a ") : wxString();
        if (!prize.empty())
            for (tny_place_info& entry : m_bufferedPlaces)
                if (&entry != winner && has(entry.resultText, "wins a") && after(entry.resultText, L"wins a ") == prize)
                    entry.place = 1;
    }
    for (const tny_place_info& entry : m_bufferedPlaces)
    {
        onTnySumPlace(entry.name, entry.place, entry.winnings, entry.seatWon, 0, false);
        if (entry.rebuys != 0)
            onTnySumRebuys(entry.name, entry.rebuys, entry.rebuyAmount, 0.0, false);
    }
    m_bufferedPlaces.clear();
    m_heroPlace = -1;
}

bool EvenBetHandHistory::testBuyinRake(double buyin, double rake) const
{
    // The amounts are doubles read from text, so they are compared within a tenth of a cent and
    // not for equality.
    return std::fabs(parseChips(m_buyin) - buyin) < 0.001 && std::fabs(parseChips(m_fee) - rake) < 0.001;
}

// ---- Tournament summaries -----------------------------------------------------------------

void EvenBetHandHistory::processTnySumInfo(wxString line, bool header)
{
    // m_entrants stays 0 until the line with the number of players, which is how
    // processTnySumBuyin() recognises a summary that was cut short.
    m_entrants = 0;
    m_prizePool = 0;
    m_placePool = 0;
    m_tourneyFlags.clear();
    m_summaryStartText.clear();
    m_bufferedPlaces.clear();
    m_heroPlace = -1;

    // The number ends at a comma and a blank, so a title written against the comma needs the
    // blank: #123,"Cup" gives 123.
    line.Replace(L",\"", L", \"");
    m_tourneyNumber = cut(line, L"#", L", ");
    // Without a number no summary is begun. The section stays SECTION_TNYSUM_INFO, so the next
    // line is tried as the header.
    if (m_tourneyNumber.empty())
        return;
    onTnySumBegin(m_tourneyNumber, false, false, header, true, false);
    wxString suffix;
    if (!getGameType(line, suffix))
    {
        onWarning("Unrecognized game type: " + line, false);
        m_section = SECTION_GAME_INFO;
        return;
    }
    wxString limitName;
    // The comma in front belongs to the search: ", Limit" does not match ", No Limit", so the
    // order of the three tests does not matter.
    if (has(line, ", No Limit"))
        limitName = "No Limit";
    else if (has(line, ", Pot Limit"))
        limitName = "Pot Limit";
    else if (has(line, ", Limit"))
        limitName = "Limit";
    if (!limitName.empty())
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(limitName), m_gameName);
    m_section = SECTION_TNYSUM_BUYIN;
}

void EvenBetHandHistory::processTnySumBuyin(wxString line)
{
    if (!verifyLine(line, true))
        return;
    // An indented line, one beginning "1:" or a no-break space, or the note on missing statistics
    // starts the list of places. The line itself may be the first place, so it is handed on.
    if (starts(line, " ") || starts(line, "1:") || line.StartsWith(wxString(wxUniChar(0xA0))) ||
        starts(line, "There are no personal statistics"))
    {
        // A start time still held here means that no end time was read, so the start serves as
        // both.
        if (!m_summaryStartText.empty())
        {
            m_handDate = Time::ParseAsUTC(trimmed(m_summaryStartText));
            onTnySumWhen(m_handDate, m_handDate);
            m_summaryStartText.clear();
        }
        m_section = SECTION_TNYSUM_PLACE;
        processTnySumPlace(line);
        return;
    }
    if (has(line, "added to the prize pool") && has(line, "Tournament started") && has(line, "Tournament finished"))
    {
        const wxString lower = line.Lower();
        wxString site = m_headerLower;
        if (has(lower, site + ".pokermaster"))
            site += ".pokermaster";
        const wxString middle = cut(lower, L"by " + site + L" ", L" tournament finished");
        const wxString finished = cut(line, L"Tournament finished ", L" [");
        if (!finished.empty())
            m_handDate = Time::LegacyParseDate(finished, true);
        // Without a middle text the line is only counted: handing it back would read it
        // again and add its money twice.
        if (!middle.empty())
        {
            pushLine(middle, false, false);
            const size_t at = line.find(middle);
            if (at != wxString::npos)
            {
                const wxString rest = line.Mid(at + middle.length() + 1);
                if (!rest.empty())
                    pushLine(rest, false, false);
            }
        }
        // The first word is the money added, which counts on top of the pool so far. m_placePool
        // starts equal to the pool, and processTnySumPlace() takes the prizes from it.
        m_prizePool += parseChips(before(line, L" "));
        m_placePool = m_prizePool;
        onTnySumPrizePool(m_prizePool);
        return;
    }
    if (starts(line, "Tournament started"))
    {
        // The time in square brackets is preferred; if they are empty, the text between "started"
        // and the bracket serves. It is held in m_summaryStartText until an end time or the first
        // place arrives.
        if (has(line, "["))
        {
            m_summaryStartText = cut(line, L"[", L"]");
            if (m_summaryStartText.empty())
                m_summaryStartText = cut(line, L"started", L"[");
        }
        else
        {
            const size_t at = line.find(L"started ");
            m_summaryStartText = at == wxString::npos ? line.Mid(7) : line.Mid(at + 8);
        }
        m_summaryStartText.Replace(L" -", L"");
        onTnySumPrizePool(m_prizePool);
    }
    else if (starts(line, "Tournament finished") || starts(line, "Tournament is still in progress"))
    {
        const bool finished = starts(line, "Tournament finished");
        wxString endText;
        if (finished)
        {
            if (has(line, "["))
            {
                endText = cut(line, L"[", L"]");
                if (endText.empty())
                    endText = cut(line, L"finished", L"[");
            }
            else
            {
                const size_t at = line.find(L"finished ");
                endText = at == wxString::npos ? line.Mid(8) : line.Mid(at + 9);
            }
            endText.Replace(L" -", L"");
        }
        if (!m_summaryStartText.empty())
        {
            const wxDateTime start = Time::ParseAsUTC(trimmed(m_summaryStartText));
            // A tournament still in progress has no end, so its start time is sent for both.
            const wxDateTime end = finished ? Time::ParseAsUTC(trimmed(endText)) : start;
            if (start.IsValid() && end.IsValid())
            {
                onTnySumWhen(start, end);
                m_handDate = end;
            }
            // The end of the tournament without a number of players before it means that the
            // summary is incomplete. It is closed here, and no places are read.
            if (m_entrants == 0)
            {
                onTnySumEnd();
                onWarning("Truncated summary data", false);
                m_section = SECTION_GAME_INFO;
                return;
            }
            // Cleared so that the first place line does not send the start time again as the end.
            m_summaryStartText.clear();
        }
    }
    else if (line == L"Super Satellite")
        m_tourneyFlags += TourneyDetect::TFLAG_SATELLITE;
    else if (ends(line, L" players"))
    {
        m_entrants = wxGetAsInt(before(line, L" "), 10, 0);
        onTnySumPlayerCount(m_entrants);
        m_bufferedPlaces.clear();
        // Room for one entry per player, so that a long list is filled without moving the entries
        // again and again.
        m_bufferedPlaces.reserve(static_cast<size_t>(std::max(10, m_entrants)));
        setTableTypeInfo();
    }
    else if (starts(line, "Total Prize Pool:"))
    {
        wxString pool = cut(line, L"Pool: ", L" ");
        if (pool.empty())
            pool = after(line, L"Pool: ");
        if (!pool.empty())
        {
            // Replaces whatever was added up before, as this line states the whole pool.
            m_prizePool = parseChips(pool);
            m_placePool = m_prizePool;
            static const char* const lottery[][2] = {{"$0.91", "$0.09"},   {"$2.73", "$0.27"}, {"$6.44", "$0.56"},
                                                     {"$13.95", "$1.05"}, {"$28.05", "$1.95"}, {"$56.70", "$3.30"},
                                                     {"$94.50", "$5.50"}};
            bool isLottery = false;
            for (const auto& pair : lottery)
                if (m_buyin == pair[0] && m_fee == pair[1])
                    isLottery = true;
            const double buyin = parseChips(m_buyin);
            const int n = m_entrants;
            // Money missing from the pool is taken for bounties: ten entrants at $10 with a pool
            // of 80 leave 20, so the bounty is 2 and the buy-in becomes "$8.00". A pool above the
            // buy-ins gives a negative difference and changes nothing. Fewer than four entrants, a
            // pool of one buy-in or less, the listed pairs and a bounty already flagged are left
            // out.
            if (!isLottery && n * buyin - m_prizePool > 0.001 && n >= 4 && m_prizePool > buyin &&
                !has(m_tourneyFlags, TourneyDetect::TFLAG_BOUNTY))
            {
                m_bounty = (n * buyin - m_prizePool) / n;
                m_buyin = wxString::Format("%s%.2f", m_fee.Left(1), buyin - m_bounty);
                onTnySumBuyin(m_buyin, m_fee, false);
                onTnySumBounty(m_bounty);
                m_tourneyFlags += TourneyDetect::TFLAG_BOUNTY;
                setTableTypeInfo();
            }
            if (n == 3)
                setTableTypeInfo();
        }
    }
    // Begins a new chain, so it is tested for the lines handled above as well. The target's buy-in
    // and fee together are the value of a seat won here.
    if (has(line, "Target Tournament "))
    {
        wxString buyin;
        wxString rake;
        wxString currency;
        if (extractBuyinRakeCurr(line, buyin, rake, currency))
        {
            m_buyinAmount = parseChips(buyin);
            m_feeAmount = parseChips(rake);
        }
        else
        {
            m_buyinAmount = 0;
            m_feeAmount = 0;
        }
    }
    else if (starts(line, "Freeroll"))
    {
        m_buyin = "$0";
        m_fee = "$0";
        onTnySumBuyin("$0", "$0", false);
    }
    else if (starts(line, "Buy-In"))
    {
        setBuyinFee(after(line, L"Buy-In:"), L"/");
        if (has(m_fee, "/"))
        {
            onTnySumBounty(parseChips(before(m_fee, L"/")));
            m_tourneyFlags += TourneyDetect::TFLAG_BOUNTY;
            m_fee = after(m_fee, L"/");
        }
        // An amount that begins with a digit has no currency sign, so "500/50" is sent as "P500"
        // and "P50".
        if (!m_buyin.empty() && wxIsdigit(m_buyin[0]))
        {
            m_buyin = "P" + m_buyin;
            m_fee = "P" + m_fee;
        }
        onTnySumBuyin(m_buyin, m_fee, false);
    }
}

// Returns false and leaves the outputs alone when no buy-in with a known currency sign is found;
// the caller then counts a seat as worth 0.
bool EvenBetHandHistory::extractBuyinRakeCurr(const wxString& line, wxString& buyin, wxString& rake,
                                              wxString& currency)
{
    size_t at = line.find(L"Buy-In: $");
    if (at == wxString::npos)
        at = line.find(L"Buy-In: " + m_symbolEur);
    if (at == wxString::npos)
        at = line.find(L"Buy-In: " + m_symbolCny);
    if (at == wxString::npos)
        return false;
    buyin = line.Mid(at + 7); // from the space before the sign
    currency = buyin.Mid(1, 1);
    size_t slashes = 0;
    for (wxUniChar c : buyin)
        if (c == '/')
            ++slashes;
    // Two slashes put a bounty in the middle: " $10/$5/$1" gives buy-in " $10", bounty 5 and a
    // rake of 1.
    if (slashes == 2)
    {
        const wxString bounty = cut(buyin, L"/", L"/");
        rake = wxString::Format("$%.2f", parseChips(afterLast(buyin, "/")));
        buyin = before(buyin, L"/");
        m_bounty = parseChips(bounty);
        onTnySumBounty(m_bounty);
        m_tourneyFlags += TourneyDetect::TFLAG_BOUNTY;
    }
    else if (slashes > 0)
    {
        rake = before(after(buyin, L"/"), L" ");
        buyin = trimmed(before(buyin, L"/"));
    }
    for (wxString* text : {&buyin, &rake})
    {
        // A three-letter last word is removed only if CurrencyManager knows it as a currency, so
        // "$10 USD" becomes "$10" while another word stays.
        const wxString word = lastWord(*text);
        if (word.length() == 3 && !CurrencyManager::getCurrencyFromCurrency(word).empty())
            text->Replace(" " + word, "");
    }
    return true;
}

// ---- Tournament-summary places ------------------------------------------------------------

bool EvenBetHandHistory::summarySuffix(const wxString& line)
{
    if (starts(line, "You finished"))
    {
        const wxString text = cut(line, L" in ", L" place");
        if (text.length() >= 3)
        {
            // "3rd" loses its ending and gives index 2. The index is used on m_bufferedPlaces,
            // which therefore has to list the places from 1 on without gaps.
            const int place = wxGetAsInt(text.Mid(0, text.length() - 2), 10, 0);
            if (place > 0)
                m_heroPlace = place - 1;
        }
        // The queued empty line makes endOfBlock() report the places without waiting for a blank
        // line in the file.
        queueEmptyLine();
        return true;
    }
    if (starts(line, "You collected") && has(line, "bounties"))
    {
        addFlag(TourneyDetect::TFLAG_BOUNTY);
        const wxString count = cut(line, L"collected ", L" bounties");
        // The index came from the text and the list may be shorter, so it is checked against the
        // buffer before use.
        if (!count.empty() && m_heroPlace >= 0 && static_cast<size_t>(m_heroPlace) < m_bufferedPlaces.size())
        {
            onTnySumBounties(m_bufferedPlaces[static_cast<size_t>(m_heroPlace)].name, wxGetAsInt(count, 10, 0), false);
            onTnySumEnd();
        }
        return true;
    }
    return false;
}

void EvenBetHandHistory::fixBuyinCurrency(const wxString& amount)
{
    // The first prize with another sign shows the real currency of the tournament. The first
    // character of buy-in and fee is replaced, so "$10" with a prize in euros becomes the same
    // amount with the euro sign. An unknown currency changes nothing.
    const wxString sign = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(amount));
    if (sign.empty())
        return;
    if (!m_buyin.empty())
        m_buyin = sign + m_buyin.Mid(1);
    if (!m_fee.empty())
        m_fee = sign + m_fee.Mid(1);
    onTnySumBuyin(m_buyin, m_fee, true);
}

void EvenBetHandHistory::processTnySumPlace(wxString line)
{
    if (summarySuffix(line) || !verifyLine(line, false))
        return;
    int place = wxGetAsInt(trimmed(before(line, L":")), 10, 0);
    // Drops a closing bracket such as the prize percentage: "1: Ann (Cork), $50.00 (25%)" leaves
    // "1: Ann (Cork), $50.00 ", so the last bracket left is the one behind the name.
    const wxString work = ends(line, L")") ? line.Mid(0, line.rfind('(')) : line;
    const size_t colon = work.find(L": ");
    const size_t open = work.rfind('(');
    // The bracket has to lie at least three characters behind the colon, or the unsigned length of
    // the name below would wrap.
    if (colon == wxString::npos || open == wxString::npos || open < colon + 3)
        return;
    const size_t nameEnd = open - 1;
    wxString name = work.Mid(colon + 2, nameEnd - colon - 2);
    if (name.empty())
        return;

    if (ends(name, L"]"))
    {
        const size_t bracket = name.rfind(L" [");
        // "Ann [2]" marks a further entry: the bracket is at 3, so one character from position 5
        // is the number. Each such line counts as one re-buy at the full cost. A number outside 1
        // to 50 is left as part of the name.
        const int entry = bracket == wxString::npos ? 0 : wxGetAsInt(name.Mid(bracket + 2, name.length() - bracket - 3), 10, 0);
        if (entry >= 1 && entry <= 50)
        {
            name = name.Mid(0, bracket);
            double cost = parseChips(m_buyin) + parseChips(m_fee);
            if (has(m_tourneyFlags, TourneyDetect::TFLAG_BOUNTY))
                cost += m_bounty;
            onTnySumRebuy(cost);
            onTnySumAddon(cost);
            onTnySumRebuys(name, 1, cost, 0.0, false);
            if (!has(m_tourneyFlags, TourneyDetect::TFLAG_RE_ENTRY))
            {
                m_tourneyFlags += TourneyDetect::TFLAG_RE_ENTRY;
                setTableTypeInfo();
            }
        }
    }
    // Brackets inside the place behind the name end up partly in the name. "Ann (Cork (IE)), $5"
    // first gives "Ann (Cork", and the rest closes one bracket more than it opens, so the name is
    // cut at its last bracket and leaves "Ann".
    const wxString following = work.Mid(nameEnd);
    int surplus = 0;
    for (wxUniChar c : following)
        surplus += c == ')' ? 1 : c == '(' ? -1 : 0;
    for (; surplus > 0; --surplus)
    {
        const size_t cutAt = name.rfind('(');
        if (cutAt == wxString::npos)
            break;
        name = name.Mid(0, cutAt);
    }
    name.Trim(true);

    wxString prize;
    const size_t comma = work.rfind(L", ");
    if (comma != wxString::npos)
        prize = cut(work.Mid(comma + 2), L"", L" (");
    if (prize.empty())
    {
        // With a currency sign in the line the last word is the prize. Without one it counts only
        // if it is a number once its commas are gone: "1,500" gives 1500, a word gives no prize.
        if (has(work, "$") || has(work, m_symbolEur) || has(work, m_symbolCny))
        {
            prize = lastWord(work);
            if (prize.empty())
                prize = after(work, L", ");
        }
        else
        {
            wxString word = lastWord(work);
            word.Replace(L",", L"");
            if (isNumber(word))
                prize = word;
        }
    }

    bool seat = false;
    if (has(line, "qualified for the target tournament"))
    {
        const wxString sign = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(prize));
        // A seat is worth the buy-in and fee of the target tournament, added to any cash in the
        // line: with 100 and 9 a plain seat becomes 109. Seats are not taken from m_placePool; the
        // last branch does that for cash.
        prize = wxString::Format("%s%f", sign, (prize.empty() ? 0.0 : parseChips(prize)) + m_buyinAmount + m_feeAmount);
        seat = true;
    }
    else if (has(line, "Tournament Ticket"))
    {
        seat = has(after(line, L","), "Step ");
        if (seat && !has(m_tourneyFlags, TourneyDetect::TFLAG_STEPS))
        {
            m_tourneyFlags += TourneyDetect::TFLAG_STEPS;
            setTableTypeInfo();
        }
    }
    else
        m_placePool -= parseChips(prize);

    prize = trimmed(prize);
    double winnings = parseChips(prize);
    // Worked out after winnings, so this changes the text alone. It serves the currency comparison
    // below: a prize without a sign takes that of the buy-in, and one with neither is cleared to
    // skip the comparison.
    if (!(starts(prize, "$") || prize.StartsWith(m_symbolEur) || has(prize, m_symbolCny)))
    {
        if (starts(m_buyin, "$") || m_buyin.StartsWith(m_symbolEur) || m_buyin.StartsWith(m_symbolCny))
            prize = m_buyin.Left(1) + prize;
        else
            prize.clear();
    }
    if (!m_buyin.empty() && !prize.empty() && m_buyin[0] != prize[0])
        fixBuyinCurrency(prize);
    // Place 0 marks a player who has not finished, so the place and prize read from the line are
    // dropped.
    if (ends(line, L"still playing"))
    {
        place = 0;
        winnings = 0;
    }
    tny_place_info entry;
    entry.name = name;
    entry.place = place;
    entry.winnings = winnings;
    entry.seatWon = seat;
    m_bufferedPlaces.push_back(entry);
    if (isMilestone(place))
        postProgress("\t\t\t%d players read - initial pass", place);
}

// Finds the seats that the list did not name as prizes, then sends the places. endOfBlock() calls
// this at each blank line, and the buffer is not emptied here, so a second blank line sends the
// same entries again.
void EvenBetHandHistory::processBufferedTournamentSummaryPlaces()
{
    const double seatValue = m_buyinAmount + m_feeAmount;
    if (!m_bufferedPlaces.empty() && m_buyinAmount > 0.001)
    {
        const bool fromPool = m_placePool >= 0.001;
        double left = fromPool ? m_placePool : parseChips(m_buyin) * static_cast<double>(m_bufferedPlaces.size());
        const tny_place_info* lastFirst = nullptr;
        for (const tny_place_info& entry : m_bufferedPlaces)
            if (entry.place == 1)
                lastFirst = &entry;
        // A prize already known for first place means that the list states its prizes, and nothing
        // is worked out.
        if (!lastFirst || lastFirst->winnings < 0.001)
        {
            for (const tny_place_info& entry : m_bufferedPlaces)
                left -= entry.winnings;
            if (left > 0.001)
            {
                // The rest must be a whole number of seats: 218 at 109 each gives 2, and places 1
                // and 2 get one. 250 rounds up to 3, which is 77 short, so no seat is given. The
                // small amount taken off keeps a rounding error above 218 from giving 3.
                const int seats = static_cast<int>(std::ceil((left - 0.001) / seatValue));
                if (std::fabs(left - seats * seatValue) <= 0.001)
                    for (int place = 1; place <= seats; ++place)
                        for (tny_place_info& entry : m_bufferedPlaces)
                            if (entry.place == place && entry.winnings < 0.001)
                            {
                                entry.winnings = seatValue;
                                entry.seatWon = true;
                                // One entry per place gets a seat, even if two lines carry the
                                // same place.
                                break;
                            }
            }
        }
    }

    if (m_bufferedPlaces.empty())
        return;
    const double first = m_bufferedPlaces.front().winnings;
    bool heldBack = false;
    int index = 0;
    for (tny_place_info& entry : m_bufferedPlaces)
    {
        if (isMilestone(index++))
            postProgress("\t\t\t%d players read - updating finishes", index - 1);
        // Entries with the same prize as the first in the list share first place: prizes of 109,
        // 109 and 0 make the first two place 1 and leave the third as it was. If the first prize
        // is 0, seat winners with a place are held back for the second pass, and a player without
        // a place loses the seat mark.
        if (std::fabs(entry.winnings - first) < 1e-9)
        {
            if (entry.winnings > 0.001)
                entry.place = 1;
            else if (entry.seatWon && entry.place != 0)
            {
                heldBack = true;
                continue;
            }
            else if (entry.seatWon)
                entry.seatWon = false;
        }
        onTnySumPlace(entry.name, entry.place, entry.winnings, entry.seatWon, 0, false);
    }
    if (heldBack)
    {
        // The second pass gives each entry marked with a seat the target's value and reports it,
        // after the places without a seat have gone out.
        index = 0;
        for (tny_place_info& entry : m_bufferedPlaces)
        {
            if (isMilestone(index++))
                postProgress("\t\t\t%d players read - updating satellite prizes", index - 1);
            if (entry.seatWon)
            {
                entry.winnings = seatValue;
                onTnySumPlace(entry.name, entry.place, seatValue, true, 0, false);
            }
        }
    }
}
