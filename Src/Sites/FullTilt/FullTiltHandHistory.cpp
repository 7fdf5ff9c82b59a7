/*
 * Turns Full Tilt hand history text, fed one line at a time to nextLine, into a sequence of calls
 * such as onHandBegin, onPlayerInfo, the street actions, onWinner and onHandEnd. The number in
 * m_state picks the reader for the next line, and each reader moves it on when it meets the marker
 * of a later section. A line that belongs to another state is put back with pushLine and read
 * again there. Hands without seat lines are collected whole, given seats from their summary, and
 * then fed in once more. The lists of rush tables and the times of multi-entry hands are shared by
 * all objects, under locks.
 */
#include "Sites/FullTilt/FullTiltHandHistory.h"

#include <algorithm>
#include <cstring>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

const char* const FullTiltHandHistory::FRENCH_DOMAIN_GAME_TITLE = "FullTiltPoker.fr Game #";
const char* const FullTiltHandHistory::FRENCH_DOMAIN_TOURNAMENT_TITLE = "FullTiltPoker.fr Tournament ";

// Guards the one-time load of the rush lists. They are written only by the first constructor, and
// the methods read them later without the lock.
std::mutex FullTiltHandHistory::sm_rush_cs;
bool FullTiltHandHistory::sm_rushInit = false;
Array<wxString> FullTiltHandHistory::sm_rushTables;
Array<wxString> FullTiltHandHistory::sm_rushTablesFr;
Array<wxString> FullTiltHandHistory::sm_rushTournament;
std::vector<FullTiltOptions::RushTournamentTable> FullTiltHandHistory::sm_rushTournamentTables;
std::mutex FullTiltHandHistory::sm_hashMultiEntryFinalHandTime_cs;
// Holds, for each tournament number with an entry mark, the time of the last header read;
// processGameInfo writes it and finalHandTime reads it.
std::map<wxString, wxDateTime> FullTiltHandHistory::sm_hashMultiEntryFinalHandTime;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;
// Both texts keep their leading comma, so that cutting them off leaves the amount as the last word
// of the line.
const wxString kAllIn = ", and is all in";
const wxString kCapped = ", and is capped";

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The text after and before the first literal marker (the literal searched in place).
template <size_t N>
wxString afterText(const wxString& text, const char (&marker)[N])
{
    // A missing marker gives an empty text here, while beforeText gives the whole text back.
    // Callers rely on both: an empty result means "not there", and a text without the marker
    // passes through beforeText unchanged.
    const int at = wxFind(text, marker, 0);
    return at < 0 ? wxString() : text.Mid(static_cast<size_t>(at) + std::strlen(marker));
}

template <size_t N>
wxString beforeText(const wxString& text, const char (&marker)[N])
{
    const int at = wxFind(text, marker, 0);
    return at < 0 ? text : text.Mid(0, static_cast<size_t>(at));
}

bool isHeaderTitle(const wxString& line)
{
    return starts(line, "Full Tilt Poker Game #") || starts(line, "FullTiltPoker Game #");
}

// Leaves the text alone unless it ends with the suffix, so it can be called on lines that may or
// may not carry it.
void removeSuffix(wxString& text, const wxString& suffix)
{
    if (text.EndsWith(suffix))
        text.RemoveLast(suffix.length());
}
}

// The seat lists have ten places, indexed by the seat number 0 to 9 itself. The euro sign falls
// back to its UTF-8 bytes when the currency manager has none at this moment.
FullTiltHandHistory::FullTiltHandHistory()
    : HandHistory(SITE_ID, "Full Tilt", "Full Tilt")
    , m_seatNames(10)
    , m_sittingOut(10, false)
    , m_currencySymbol("$")
    , m_euroSign(CurrencyManager::sm_eur.empty() ? wxString::FromUTF8("\xE2\x82\xAC") : CurrencyManager::sm_eur)
{
    std::lock_guard<std::mutex> guard(sm_rush_cs);
    // The flag is tested under the lock, so that objects built at the same time on several threads
    // load the lists once.
    if (!sm_rushInit)
    {
        sm_rushInit = true;
        sm_rushTables = FullTiltOptions::rushTables();
        sm_rushTablesFr = FullTiltOptions::rushTablesFr();
        sm_rushTournament = FullTiltOptions::rushTournament();
        sm_rushTournamentTables = FullTiltOptions::rushTournamentTables();
    }
}

FullTiltHandHistory::~FullTiltHandHistory() = default;

bool FullTiltHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The titles are searched anywhere in the text and without regard to case. The hand history
    // titles are tried before the account report texts, so a text with both counts as a hand
    // history.
    static const char* const titles[] = {"Full Tilt Poker Game #",     "FullTiltPoker Game #",
                                         "Full Tilt Poker Tournament ", "Full Tilt Poker.fr Game #",
                                         "Full Tilt Poker.fr Tournament ", FRENCH_DOMAIN_GAME_TITLE,
                                         FRENCH_DOMAIN_TOURNAMENT_TITLE};
    for (const char* title : titles)
        if (wxFindIgnoreCase(text, title, 0) >= 0)
        {
            m_accountHistoryMode = false;
            return true;
        }
    if (wxFindIgnoreCase(text, "SNG^tournament key^", 0) >= 0 || wxFindIgnoreCase(text, "player account history for", 0) >= 0)
    {
        m_accountHistoryMode = true;
        return true;
    }
    return false;
}

void FullTiltHandHistory::reset()
{
    HandHistory::reset();
    // Only the state goes back to "waiting for a header" here; the fields of a hand are cleared in
    // processGameInfo when the next header is accepted.
    m_state = 1;
}

wxDateTime FullTiltHandHistory::finalHandTime(const wxString& entryNumber)
{
    std::lock_guard<std::mutex> guard(sm_hashMultiEntryFinalHandTime_cs);
    const auto found = sm_hashMultiEntryFinalHandTime.find(entryNumber);
    // An unknown entry gives an invalid date, which the caller has to test for.
    return found == sm_hashMultiEntryFinalHandTime.end() ? wxDateTime() : found->second;
}

// ---- Line entry --------------------------------------------------------------------------------

bool FullTiltHandHistory::nextLine(wxString line)
{
    // States: 1 waits for a header, 2 reads seats and blinds, 3 to 6 are preflop, flop, turn and
    // river, 7 is showdown and summary, and 8 to 10 read tournament summaries. The feeder's own
    // messages are handled first, whatever the state, and the error and warning ones drop the hand
    // in progress by going back to 1.
    if (line == "Error: Invalid File")
    {
        // The feeder's word for a spreadsheet of neither report layout.
        onError(line);
        m_state = 1;
        return true;
    }
    if (starts(line, "ERROR:"))
    {
        onError(line.Mid(6).Trim(false));
        m_state = 1;
        return true;
    }
    if (starts(line, "WARNING:"))
    {
        onFileWarning(line.Mid(8).Trim(false));
        m_state = 1;
        return true;
    }
    if (starts(line, "POSTPROC:") && line.EndsWith("Multi-Entry"))
    {
        emitEntrySummary();
        return true;
    }
    // Only the last line before a blank one counts: each line with text clears the flag, and a
    // line with " adds " sets it again below.
    if (!line.empty())
        m_addsSeen = false;
    // While a hand is being repaired, each line, blank ones included, is only collected, so this
    // has to come before the state is looked at.
    if (m_repairMode)
    {
        repairLine(line);
        return true;
    }
    if (!line.empty())
    {
        // A section marker may arrive with a quotation mark in front. It is taken off, as the
        // readers recognise a section by the stars at the start of the line.
        if (line.length() >= 4 && line[0] == '"' && line.compare(1, 3, "***") == 0)
            line.erase(0, 1);
        else if (line[0] != '"' && has(line, " adds "))
            m_addsSeen = true;
        switch (m_state)
        {
        case 1:
            processGameInfo(line);
            break;
        case 2:
            processPlayers(line);
            break;
        case 3:
            processPreflop(line);
            break;
        case 4:
            processFlop(line);
            break;
        case 5:
            processTurn(line);
            break;
        case 6:
            processRiver(line);
            break;
        case 7:
            processSummary(line);
            break;
        case 8:
            processTnySumInfo(line, true);
            break;
        case 9:
            processTnySumBuyin(line);
            break;
        case 10:
            processTnySumPlace(line);
            break;
        default:
            break;
        }
        // The readers get the line by reference, so what is passed on here is their changed
        // version: without "OBSERVED ", with an entry mark added, or empty when the line was put
        // back to be read again.
        onLine(line);
        return true;
    }
    // A blank line ends the summary of a hand, but in the middle of a hand it is an error.
    switch (m_state)
    {
    case 1:
        break;
    case 2:
        // Blank lines between the header and the first seat line are harmless.
        if (m_playersLeft == 0)
            break;
        // One blank line after an " adds " line is forgiven. The flag is used up by it, so a
        // second blank line in a row ends the hand with an error.
        if (m_addsSeen)
            m_addsSeen = false;
        else
        {
            onError("Encountered unexpected end of hand history.");
            m_state = 1;
        }
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        if (m_addsSeen)
            m_addsSeen = false;
        else
        {
            onError("Encountered unexpected end of hand history.");
            m_state = 1;
        }
        break;
    case 7:
        endHand();
        break;
    case 9:
        if (!m_startText.empty())
            m_state = 10;
        break;
    case 10:
        endSummary();
        break;
    default:
        break;
    }
    return true;
}

// ---- Hand header ---------------------------------------------------------------------------------

wxString FullTiltHandHistory::adjustLimit(const wxString& text)
{
    // Each side of the slash is converted by itself: "2K/4K" becomes "2000/4000".
    const size_t slash = text.find('/');
    if (slash != wxString::npos)
        return adjustLimit(text.Mid(0, slash)) + "/" + adjustLimit(text.Mid(slash + 1));
    if (has(text, "K"))
        return replaced(text, "K", "000");
    if (has(text, "M"))
    {
        wxString zeros = "000000";
        // Each digit after the point uses up one of the six zeros. "1.25M" has two decimals, so
        // four zeros remain: the point goes, "125M" is left, and the result is "1250000".
        if (has(text, "."))
        {
            const int decimals = static_cast<int>(wxGetBetween(text, ".", "M", 0, 0).length());
            zeros = decimals >= 6 ? wxString() : wxString('0', static_cast<size_t>(6 - decimals));
        }
        return replaced(replaced(text, ".", ""), "M", zeros);
    }
    return text;
}

wxDateTime FullTiltHandHistory::getDate(const wxString& text)
{
    wxDateTime when = Time::LegacyParseDate(text, true);
    if (!when.IsValid())
        return when;
    // The daylight saving test is asked about the text with "ET" in place of "WET". When it says
    // yes, the time is moved back by one hour.
    const wxString dstText = text.EndsWith("WET") ? replaced(text, "WET", "ET") : text;
    if (Time::isDaylightSavingsTime(dstText))
        when.Subtract(wxTimeSpan::Milliseconds(3600000));
    return when;
}

// Reads a header of the form "title #number: table - stakes - game - time - date". Nothing is
// announced and no field of the old hand is cleared until the whole line has been accepted; each
// rejection leaves or puts the state at 1, where the rest of that hand is passed over because its
// lines do not start with a title.
void FullTiltHandHistory::processGameInfo(wxString& line)
{
    if (starts(line, "Full Tilt Poker Tournament ") || starts(line, "Full Tilt Poker.fr Tournament ") ||
        starts(line, FRENCH_DOMAIN_TOURNAMENT_TITLE))
    {
        processTnySumInfo(line, true);
        return;
    }
    bool observed = false;
    if (starts(line, "OBSERVED "))
    {
        line.erase(0, 9);
        observed = true;
    }
    if (!isHeaderTitle(line) && !starts(line, "Full Tilt Poker.fr Game #") && !starts(line, FRENCH_DOMAIN_GAME_TITLE))
        return;
    if (line.EndsWith(" (partial)"))
    {
        // The client's incomplete copy of a hand: left out, but said so.
        onWarning("Partial hand history skipped: " + line, false);
        return;
    }

    wxString work = line;
    wxString bracket;
    bool hasBracket = false;
    // A second time in square brackets is preferred to the first. "[12:00:00 ET - 2010/01/01]" is
    // turned round to "2010/01/01 12:00:00 ET"; the 11 characters are the time with its zone. The
    // bracket is cut off the working copy first, since its own dash would upset the split below.
    if (work.EndsWith("]"))
    {
        bracket = wxGetBetween(line, "[", "]", 0, 0);
        const size_t at = line.find(" [" + bracket);
        if (at != wxString::npos)
            work = line.Mid(0, at);
        bracket = afterText(bracket, " - ") + " " + bracket.Mid(0, 11);
        hasBracket = true;
    }
    size_t dashes[4];
    size_t from = wxString::npos;
    bool complete = true;
    // The four separators are searched from the right, so a table name may contain " - " itself:
    // what is left over on the left stays with the table.
    for (int i = 3; i >= 0; --i)
    {
        // At position 0 nothing is left to search, and from - 1 would wrap round to npos and start
        // again at the end of the line.
        if (from == 0)
        {
            complete = false;
            break;
        }
        const size_t at = work.rfind(" - ", from == wxString::npos ? wxString::npos : from - 1);
        if (at == wxString::npos)
        {
            complete = false;
            break;
        }
        dashes[i] = at;
        from = at;
    }
    const size_t colon = work.find(": ");
    // The last test makes sure the colon stands before the first separator; otherwise the length
    // of the table text below would wrap below zero.
    if (!complete || colon == wxString::npos || colon + 2 > dashes[0])
    {
        onError("Invalid hand history line: " + line);
        m_state = 1;
        return;
    }
    const wxString title = work.Mid(0, colon);
    const wxString handNumber = afterText(title, "Game #");
    wxString table = trimmed(work.Mid(colon + 2, dashes[0] - colon - 2));
    wxString stakes = trimmed(work.Mid(dashes[0] + 3, dashes[1] - dashes[0] - 3));
    const wxString rawGame = work.Mid(dashes[1] + 3, dashes[2] - dashes[1] - 3);
    wxString gameField = trimmed(rawGame);
    const wxString timeField = trimmed(work.Mid(dashes[2] + 3, dashes[3] - dashes[2] - 3));
    const wxString dateField = trimmed(work.Mid(dashes[3] + 3));

    wxString gameCut = rawGame;
    // Some headers name the game before the stakes. The two fields are swapped, and the short
    // forms are spelled out because the limit is recognised further down by "no limit" and "pot
    // limit".
    if (has(stakes, "Hold'em") || has(stakes, "Omaha"))
    {
        std::swap(stakes, gameField);
        gameField = replaced(replaced(gameField, "NL ", "No Limit "), "PL ", "Pot Limit ");
        gameCut = work.Mid(dashes[0] + 3, dashes[1] - dashes[0] - 3);
    }
    const wxString gameLower = gameField.Lower();
    if (starts(table, "Table "))
        table.erase(0, 6);

    // The currency mark has to be settled before the play money and tournament tests, which both
    // look for it in the stakes.
    if (has(line, "Full Tilt Poker.fr") || has(line, "FullTiltPoker.fr"))
    {
        m_frenchClient = 1;
        m_currencySymbol = m_euroSign;
    }
    else
    {
        m_frenchClient = 0;
        m_currencySymbol = "$";
    }

    bool playMoney = false;
    // Play money is looked for only when the stakes carry no currency mark, and is then told by
    // the table name.
    if (!has(stakes, "$") && !has(stakes, m_euroSign))
        playMoney = starts(table, "Play ") || starts(table, "Rush Play ") || starts(table, ".COM Play ") ||
                    has(table, " Play Chip ") || has(table, " Playe Money ") || starts(table, ".COM Rush Play");
    if (!playMoney)
        playMoney = starts(table, "King of the Hill") && m_currencySymbol == "$";
    if (playMoney)
    {
        // Stakes of "1/2" become "P1/P2", with "P" as the currency mark. Without it the next step
        // would take stakes that have no mark for tournament chips.
        if (table != "Play (6 max)")
        {
            m_currencySymbol = "P";
            stakes = "P" + replaced(stakes, "/", "/P");
        }
        stakes = replaced(stakes, "K", "000");
    }

    // The tests go from the plainest sign to the weakest: the words in the table name, stakes
    // without the currency mark, a marked fee after a plus, and last a number in brackets.
    // "(12345)" counts as a tournament number, while "(6 max)" does not, since it is not made of
    // digits alone.
    bool tournament = false;
    if (has(table, " Tournament") || has(table, " Sit & Go"))
        tournament = true;
    else if (!has(stakes, m_currencySymbol))
        tournament = true;
    else if (has(line, " + " + m_currencySymbol))
        tournament = true;
    else if (has(table, "(") && has(table, ")"))
    {
        const wxString inside = wxGetBetween(table, "(", ")", 0, 0);
        tournament = !inside.empty() && inside.find_first_not_of("0123456789") == wxString::npos;
    }

    wxString game;
    if (has(gameLower, "hold'em") || has(gameLower, "holdem"))
        game = "Holdem";
    else if (has(gameLower, "omaha"))
    {
        // The card count is searched in the whole line, and only once the game is known to be
        // Omaha.
        if (has(line, "5 Card"))
        {
            onFileWarning("5 Card Omaha is not supported");
            m_state = 1;
            return;
        }
        if (has(line, "6 Card"))
        {
            onFileWarning("6 Card Omaha is not supported");
            m_state = 1;
            return;
        }
        game = "Omaha";
    }
    else
    {
        onWarning("Unrecognized game type: " + gameCut, false);
        m_state = 1;
        return;
    }

    wxString limit = stakes;
    // The ante is cut off so that the text after the slash is the big blind alone: "50/100 Ante
    // 10" leaves "50/100".
    if (tournament && has(limit, " Ante"))
        limit = beforeText(limit, " Ante");
    const size_t slash = limit.find('/');
    if (slash != wxString::npos)
    {
        m_smallBlind = money(adjustLimit(limit.Mid(0, slash)));
        m_bigBlind = money(adjustLimit(limit.Mid(slash + 1)));
    }

    double cap = 0;
    wxString suffix;
    if (has(gameLower, "no limit"))
        suffix = " NL";
    else if (has(gameLower, "pot limit"))
        suffix = " PL";
    // Tournaments keep both blinds, "50/100 NL", while cash games are named by the big blind
    // alone: "$5.00/$10.00" becomes "$10 NL". Fixed limit games get no suffix and keep the pair.
    if (!suffix.empty())
    {
        if (tournament)
            limit += suffix;
        else
        {
            wxString bb = slash == wxString::npos ? limit : limit.Mid(slash + 1);
            bb = replaced(bb, ".00", "");
            limit = bb + suffix;
            if (has(gameLower, "cap "))
            {
                // The cap is the amount written before the word: "$20 cap no limit" gives 20. When
                // no amount can be read, it is taken as 30 big blinds for Holdem and 40 for Omaha,
                // so a $2 big blind gives 60 or 80.
                cap = money(beforeText(gameLower, " cap "));
                if (cap < 0.001)
                    cap = money(bb) * (game == "Holdem" ? 30 : 40);
            }
        }
    }

    // A leading zero is put in, so that "$.50" and "$0.50" end up as the same limit text.
    if (has(limit, m_currencySymbol + "."))
        limit = replaced(limit, m_currencySymbol + ".", m_currencySymbol + "0.");
    limit = replaced(limit, ".00", "");
    limit = replaced(limit, m_currencySymbol + ".", m_currencySymbol + "0.");

    if (game == "Omaha")
    {
        if (has(gameLower, "h/l") || has(gameLower, "hi/lo"))
        {
            limit += " Hi/Lo";
            game = "Omaha Hi/Lo";
        }
        else
        {
            limit += " Hi";
            game = "Omaha Hi";
        }
    }

    wxString tourneyId;
    // Tournament texts are built before the rush check, because the call may rewrite the table
    // name that the check compares.
    if (tournament)
    {
        readTournamentTexts(line, table, limit, tourneyId);
        checkForRushTournament(table);
    }
    else if (has(table, ", Entry"))
    {
        table = fixRushTableName(beforeText(table, ", Entry"));
        m_rushTable = true;
    }
    else if (m_frenchClient)
        checkForRushTableFr(table);
    else
        checkForRushTable(table);
    if (m_rushTable)
        limit += " FAST";

    // The size is read from the final table name, and the call may add its own " (6 max)" to the
    // limit. Zero means that the name does not tell the size.
    const int seats = readTableSize(table, tournament, limit);
    limit = replaced(limit, ",", "");
    const wxString gameType = tournament ? "Tournament" : "Cash";

    const wxString dateText = hasBracket ? bracket : dateField + " " + timeField;
    const wxDateTime when = getDate(dateText);
    if (!when.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_state = 1;
        return;
    }
    // Only numbers with an entry mark are noted. Each header overwrites the time before it, so the
    // map holds the time of the hand read last.
    if (has(tourneyId, "E"))
    {
        std::lock_guard<std::mutex> guard(sm_hashMultiEntryFinalHandTime_cs);
        sm_hashMultiEntryFinalHandTime[tourneyId] = when;
    }

    // From here on the header is accepted. The calls begin the hand before any seat line can be
    // read.
    onHandBegin(handNumber, when, 0);
    onHandInfo(game, gameType, table, limit, tourneyId, seats);
    if (tournament && seats == 0)
        treatAsAllowSH(true, true);
    if (cap > 0.001)
        onSetCap(cap);
    if (observed)
        shouldImport(false);

    // Kept because a later "Seats:" line may correct the size, and onHandInfo is then called again
    // with these values.
    m_game = game;
    m_gameType = gameType;
    m_tableName = table;
    m_limitText = limit;
    m_tourneyId = tourneyId;
    m_maxSeats = seats;
    // All per-hand counters and lists start afresh here, not at the end of the hand, so a hand
    // broken off by an error leaves nothing behind in them.
    m_uncalledTo.clear();
    m_playersLeft = 0;
    m_winnersCounted = 0;
    m_blindsPosted = 0;
    m_totalPot = 0;
    m_rake = 0;
    m_sidePotWon.clear();
    m_deferredSidePotLines.clear();
    m_actionEndSent = false;
    m_runTwiceOpen = false;
    m_runTwice = false;
    std::fill(m_seatNames.begin(), m_seatNames.end(), wxString());
    std::fill(m_sittingOut.begin(), m_sittingOut.end(), false);
    m_state = 2;
}

void FullTiltHandHistory::readTournamentTexts(wxString& line, wxString& table, wxString& limit, wxString& tourneyId)
{
    // The tournament number is the text in the brackets that close before ", ": "(12345), Table 7"
    // gives "12345".
    const size_t close = table.find("), ");
    if (close == wxString::npos)
        tourneyId = afterLast(table, "(");
    else
    {
        const size_t open = table.rfind('(', close);
        tourneyId = open == wxString::npos ? wxString() : table.Mid(open + 1, close - open - 1);
    }
    const wxString name = getFileName();
    // The entry is known only from the file name: "Entry 2 -" adds "E2", so 12345 becomes
    // "12345E2". It is written into the line as well, which nextLine passes on afterwards. A
    // number that already holds an "E" is left as it is.
    if (!has(tourneyId, "E") && has(name, "Entry") && !tourneyId.empty())
    {
        const wxString entrySuffix = "E" + wxGetBetween(name, "Entry ", " -", 0, 0);
        const size_t at = line.find(tourneyId);
        if (at != wxString::npos)
            line = line.Mid(0, at + tourneyId.length()) + entrySuffix + line.Mid(at + tourneyId.length());
        tourneyId += entrySuffix;
    }
    // The matches of a Matrix share one number, so the match is appended to tell them apart, then
    // the table if no match is named, and "0" if neither is.
    if (has(table, "Matrix"))
    {
        wxString match = afterText(table, "Match ");
        if (match.empty())
            match = afterText(table, "Table ");
        if (match.empty())
            match = "0";
        tourneyId += match;
    }
    // Brings the tight spelling into the spaced one, which the searches for " Sit & Go" and " + "
    // below depend on.
    if (has(table, "Sit&Go"))
        table = replaced(replaced(table, "&", " & "), "+", " + ");

    // Dollar buy-ins written "$10 + 1" get the mark on the fee too, in the table's text as well.
    auto markFee = [&table](wxString& buyin) {
        if (starts(buyin, "$") && !has(buyin, "+ $"))
        {
            const wxString marked = replaced(buyin, " + ", " + $");
            if (marked != buyin)
            {
                table = replaced(table, buyin, marked);
                buyin = marked;
            }
        }
    };

    wxString buyin;
    if (has(table, " Sit & Go"))
        buyin = beforeText(table, " Sit & Go");
    buyin = replaced(replaced(replaced(buyin, "Heads Up", ""), "Heads-Up", ""), " Jackpot", "");
    // Takes the first three words as the buy-in by finding the third blank: "$10 + $1 Matrix ..."
    // gives "$10 + $1". The word Matrix is put back on as the sign for the split below.
    if (buyin.empty() && has(table, "Matrix") && std::count(table.begin(), table.end(), ' ') >= 3)
    {
        size_t at = wxString::npos;
        for (int n = 0; n < 3; ++n)
            at = table.find(' ', at == wxString::npos ? 0 : at + 1);
        buyin = table.Mid(0, at) + " Matrix";
    }
    wxString prefix;
    if (!buyin.empty())
    {
        if (has(buyin, "Matrix"))
        {
            buyin = beforeText(buyin, "Matrix");
            // Each part is a fifth of the whole price: 10 and 1 become "$2.00+$0.20". With
            // anything but two amounts the text stays undivided.
            const wxStringArray pieces = wxTokenize(buyin, " +", false);
            if (pieces.getCount() == 2)
            {
                const double first = wxGetAsDouble(replaced(pieces[0], "$", ""), 0) * 0.2;
                const double second = wxGetAsDouble(replaced(pieces[1], "$", ""), 0) * 0.2;
                buyin = wxString::Format("%s+%s", wxString::Format("$%.2f", first), wxString::Format("$%.2f", second));
            }
        }
        // The fee has to be marked before the blanks are taken out, as markFee looks for " + "
        // with its blanks.
        markFee(buyin);
        buyin = replaced(replaced(buyin, " ", ""), "Rush", "");
        // A euro price is written with the sign last and a decimal comma: "5,50" and the sign
        // become 5.50 with the sign in front, plus a fee of 0.
        if (buyin.EndsWith(m_euroSign))
        {
            buyin.RemoveLast();
            const size_t comma = buyin.find(',');
            if (comma != wxString::npos)
                buyin[comma] = '.';
            buyin = m_euroSign + buyin + " + " + m_euroSign + "0";
        }
        prefix = buyin + "|";
    }
    else
    {
        // The table name gave no price, so it is searched in the whole line: from the last dollar
        // sign before the plus to the first blank after the fee. The search for that blank starts
        // at plus + 4, past the three characters of " + " and the first one of the fee.
        const size_t plus = line.find(" + ");
        if (plus != wxString::npos)
        {
            const size_t dollar = line.rfind('$', plus);
            if (dollar != wxString::npos)
            {
                const size_t space = line.find(' ', plus + 4);
                buyin = line.Mid(dollar, space == wxString::npos ? wxString::npos : space - dollar);
                markFee(buyin);
            }
            prefix = buyin + "|";
        }
        else
            prefix = "|";
    }
    // The limit of a tournament is always "price|blinds", such as "$10+$1|50/100 NL"; an unknown
    // price still leaves the bar, and readTableSize counts on it.
    limit = prefix + adjustLimit(limit);
}

int FullTiltHandHistory::readTableSize(const wxString& table, bool tournament, wxString& limit)
{
    size_t end = table.find(" max");
    if (end == wxString::npos)
    {
        // "(6)" is the short form of "(6 max)". The end is set on its closing bracket, two places
        // on, so that the same code cuts out the 6.
        const size_t six = table.find("(6)");
        if (six != wxString::npos)
            end = six + 2;
    }
    if (end != wxString::npos)
    {
        const size_t open = table.rfind('(', end);
        size_t start = open == wxString::npos ? 0 : open + 1;
        // Only the text after a comma inside the bracket is the size: "(deep, 6 max)" gives 6.
        const size_t comma = open == wxString::npos ? wxString::npos : table.find(", ", open);
        if (comma != wxString::npos && comma < end)
            start = comma + 1;
        const int size = wxGetAsInt(trimmed(table.Mid(start, end - start)), 10, 0);
        // Full tables get no mark in the limit text; the size itself is returned in either case.
        if (size >= 2 && size <= 8)
            limit += wxString::Format(" (%d max)", size);
        return size;
    }
    const wxString lower = table.Lower();
    if (has(lower, "deep 6"))
    {
        limit += " (6 max)";
        return 6;
    }
    if (has(lower, "heads up") || has(lower, "heads-up") || has(lower, "deep hu"))
    {
        limit += " (2 max)";
        return 2;
    }
    // These have three seats and a price without a fee, so "$5|" is changed to "$5+0|" to give it
    // both parts.
    if (tournament && has(table, "Jackpot Sit & Go"))
    {
        limit += " (3 max)";
        limit = replaced(limit, "|", "+0|");
        return 3;
    }
    return 0;
}

wxString FullTiltHandHistory::fixRushTableName(const wxString& name) const
{
    // The name may come without its size. The listed form with " (6 max)" replaces it, which lets
    // readTableSize find the size afterwards. A name in no list comes back unchanged.
    const Array<wxString>& list = m_frenchClient ? sm_rushTablesFr : sm_rushTables;
    wxString result = name;
    for (int i = 0; i < list.getCount(); ++i)
        if (list[i] == name || list[i] == name + " (6 max)")
            result = list[i];
    return result;
}

void FullTiltHandHistory::checkForRushTable(const wxString& table)
{
    // The hands of one table usually follow each other, so the answer for the last name is kept in
    // m_rushTable and the lists are not searched again. The three checks share this memory.
    if (m_lastRushCheckValid && table == m_lastRushCheck)
        return;
    m_rushTable = false;
    m_lastRushCheck = table;
    m_lastRushCheckValid = true;
    if (has(table, "Rush "))
        m_rushTable = true;
    for (int i = 0; !m_rushTable && i < sm_rushTables.getCount(); ++i)
        m_rushTable = sm_rushTables[i] == table;
}

void FullTiltHandHistory::checkForRushTableFr(const wxString& table)
{
    if (m_lastRushCheckValid && table == m_lastRushCheck)
        return;
    m_rushTable = false;
    m_lastRushCheck = table;
    m_lastRushCheckValid = true;
    if (has(table, "Rush "))
        m_rushTable = true;
    for (int i = 0; !m_rushTable && i < sm_rushTablesFr.getCount(); ++i)
        m_rushTable = sm_rushTablesFr[i] == table;
}

void FullTiltHandHistory::checkForRushTournament(const wxString& table)
{
    if (m_lastRushCheckValid && table == m_lastRushCheck)
        return;
    m_rushTable = false;
    m_lastRushCheck = table;
    m_lastRushCheckValid = true;
    if (has(table, "Rush "))
        m_rushTable = true;
    // Tournament entries match as a part of the table name, since that name also carries numbers;
    // the entries of the table list further down must match whole.
    for (int i = 0; !m_rushTable && i < sm_rushTournament.getCount(); ++i)
        m_rushTable = has(table, sm_rushTournament[i]);
    for (size_t i = 0; !m_rushTable && i < sm_rushTournamentTables.size(); ++i)
        m_rushTable = sm_rushTournamentTables[i].name == table;
}

// ---- Players -------------------------------------------------------------------------------------

bool FullTiltHandHistory::isSeatLine(const wxString& line) const
{
    // Takes one-digit seats only: in "Seat 4: " the colon is at index 6 and the blank at 7. The
    // length test keeps both reads inside the text.
    return line.length() >= 8 && starts(line, "Seat ") && line[6] == ':' && line[7] == ' ';
}

wxString FullTiltHandHistory::findPlayer(const wxString& text) const
{
    // The longest seated name wins, so that "Bob" does not claim the lines of "Bob Smith".
    wxString best;
    for (const wxString& name : m_seatNames)
    {
        // The name must be followed by a blank, so a line that is no longer than the name cannot
        // match. Empty seats are passed over.
        if (name.empty() || name.length() <= best.length() || text.length() <= name.length())
            continue;
        if (text[name.length()] == ' ' && text.compare(0, name.length(), name) == 0)
            best = name;
    }
    return best;
}

void FullTiltHandHistory::processPlayers(wxString& line)
{
    // The table size is corrected when the line differs from what the header told, and the hand
    // information is announced a second time with the new limit text.
    if (starts(line, "Seats:"))
    {
        const int n = wxGetAsInt(afterText(line, "Seats: "), 10, 0);
        if (n != m_maxSeats)
        {
            m_maxSeats = n;
            if (n >= 2 && n <= 8)
                m_limitText += wxString::Format(" (%d max)", n);
            onHandInfo(m_game, m_gameType, m_tableName, m_limitText, m_tourneyId, m_maxSeats);
        }
        return;
    }
    if (!verifyLine(line, false))
        return;
    if (isSeatLine(line))
    {
        // A player sitting out is seated all the same: the client still deals some of them
        // in, and their actions and winnings must find them. The builder sets aside those
        // who do nothing; the automatic blinds pass over them.
        const bool sittingOut = has(line, ", is sitting out");
        const int seat = wxGetAsInt(wxGetBetween(line, " ", ":", 0, 0), 10, 0);
        const wxString name = wxGetBetween(line, ": ", " (", 0, 0);
        const double stack = money(wxGetBetween(line, " (", ")", 0, 0));
        onPlayerInfo(seat, name, stack, 0.0, false, wxString(), 0.0);
        // Counts the seated players up here; processSummary counts them down again to find the
        // last line of the hand.
        ++m_playersLeft;
        if (seat >= 0 && seat < 10)
        {
            m_seatNames[static_cast<size_t>(seat)] = name;
            m_sittingOut[static_cast<size_t>(seat)] = sittingOut;
        }
        return;
    }
    if (has(line, " posts"))
    {
        // A post without any seat line before it means the seats are missing. The posts are still
        // in the text, so the repair does not have to rebuild the blinds.
        if (m_playersLeft == 0)
        {
            startRepair(line, false);
            return;
        }
        // "Bob posts the small blind of $1" gives the kind "small blind" and the amount "$1". For
        // "Bob posts $2" no kind is found, and the amount is what follows "posts ".
        const wxString name = beforeText(line, " posts");
        wxString rest = line.Mid(std::min(line.length(), name.length() + 1));
        removeSuffix(rest, kAllIn);
        const wxString kind = wxGetBetween(rest, " the ", " of", 0, 0);
        wxString amountText = afterText(rest, "of ");
        if (amountText.empty())
            amountText = afterText(rest, "posts ");
        const double amount = money(amountText);
        const int n = m_blindsPosted++;
        // Only the first two posts can be the small and big blind; from the third on a post is
        // dead whatever its words say.
        if (n > 1)
            onBlindPostDead(name, amount);
        else if (kind == wxS("small blind"))
            onBlindPostSmall(name, amount, 0.0);
        else if (kind == wxS("big blind"))
            onBlindPostBig(name, amount, 0.0);
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (starts(line, "The button"))
    {
        // This line ends the seats and blinds. Blinds that were not posted have to be filled in
        // before onActionBegin, and they are searched from the seat after the button.
        if (m_playersLeft == 0)
        {
            startRepair(line, false);
            return;
        }
        m_buttonSeat = wxGetAsInt(afterText(line, "#"), 10, 0);
        onSeatButton(m_buttonSeat);
        if (m_blindsPosted == 0)
            automaticBlinds(m_buttonSeat + 1);
        m_state = 3;
        onActionBegin(0);
        if (m_rushTable)
        {
            ignoreInHud(true);
            ignoreSeatInSession(true);
        }
        return;
    }
    if (starts(line, "Ante of ") && has(line, " returned to "))
    {
        // A returned ante is booked as a negative ante, which cancels the one posted before.
        onAntePost(afterText(line, " returned to "), -money(wxGetBetween(line, "Ante of ", " ", 0, 0)));
        return;
    }
    if (has(line, " antes "))
    {
        wxString text = line;
        removeSuffix(text, kAllIn);
        onAntePost(beforeText(text, " antes "), money(afterText(text, " antes ")));
        return;
    }
    if (starts(line, "***"))
    {
        if (m_playersLeft == 0)
        {
            startRepair(line, true);
            return;
        }
        if (m_blindsPosted == 0)
            automaticBlinds(m_buttonSeat);
        m_state = 3;
        onActionBegin(0);
        return;
    }
    // With players seated, an action before the cards section is an error. Without any, the seats
    // and the blinds are both missing, so the repair rebuilds both.
    if (has(line, " folds") || has(line, " calls") || has(line, " raises"))
    {
        if (m_playersLeft > 0)
        {
            onError("Invalid action line encountered.");
            m_state = 1;
        }
        else
            startRepair(line, true);
        return;
    }
    if (starts(line, "Uncalled bet of"))
        onUncalledBet(afterText(line, "ned to "), money(wxGetBetween(line, " of ", " retur", 0, 0)), true);
}

void FullTiltHandHistory::automaticBlinds(int startSeat)
{
    if (m_playersLeft == 0)
        return;
    // Walks once round the ten seats, from seat 9 on to 0, and passes over empty and sitting-out
    // places. With players in 2, 5 and 9 and a start at 6, the small blind is seat 9, and the
    // search from 10 finds seat 2 for the big blind. The second "+ 10" keeps a negative start in
    // range.
    auto nextOccupied = [this](int from) {
        for (int step = 0; step < 10; ++step)
        {
            const int seat = ((from + step) % 10 + 10) % 10;
            if (!m_seatNames[static_cast<size_t>(seat)].empty() && !m_sittingOut[static_cast<size_t>(seat)])
                return seat;
        }
        return -1;
    };
    const int small = nextOccupied(startSeat);
    if (small < 0)
        return;
    onBlindPostSmall(m_seatNames[static_cast<size_t>(small)], m_smallBlind, 0.0);
    const int big = nextOccupied(small + 1);
    if (big >= 0)
        onBlindPostBig(m_seatNames[static_cast<size_t>(big)], m_bigBlind, 0.0);
    // Set as if both blinds had been read, so that a later post counts as dead and verifyLine
    // accepts a winner line.
    m_blindsPosted = 2;
}

// ---- Repair of hands without seat lines --------------------------------------------------------

void FullTiltHandHistory::startRepair(wxString& line, bool rebuildBlinds)
{
    // The state stays at 2 during the repair. When the collected text is fed in again with seat
    // lines in front, processPlayers reads it like a normal hand.
    m_repairBlinds = rebuildBlinds;
    if (rebuildBlinds)
        m_rebuiltPosts.clear();
    m_repairMode = true;
    // A hand of only its header and summary starts the repair at its summary line.
    m_repairSummarySeen = has(line, "*** SUMMARY ***");
    m_repairText = line + "\n";
    m_rebuiltSeats.clear();
    // The line is already in the collected text and will be read again, so an empty one is passed
    // on for now.
    line.clear();
}

void FullTiltHandHistory::repairLine(const wxString& line)
{
    m_repairText += line + "\n";
    // Two phases: up to the summary marker lines are only stored, and after it the seat lines give
    // the names. The blank line that closes the summary triggers the second reading.
    if (!m_repairSummarySeen)
    {
        if (has(line, "*** SUMMARY ***"))
            m_repairSummarySeen = true;
        else if (line.empty())
        {
            // The repair ends here: collecting on would swallow the hands that follow.
            onError("Unable to fix incomplete hand history. Not enough information available.");
            m_state = 1;
            m_repairMode = false;
            m_repairBlinds = false;
        }
        return;
    }
    if (line.empty())
    {
        // The parts are put back in reading order: seats, then the rebuilt posts, then the stored
        // text. Each loses its last line break.
        if (!m_rebuiltSeats.empty())
        {
            pushLine(m_rebuiltSeats.Mid(0, m_rebuiltSeats.length() - 1), false, false);
            if (m_repairBlinds && !m_rebuiltPosts.empty())
                pushLine(m_rebuiltPosts.Mid(0, m_rebuiltPosts.length() - 1), false, false);
            pushLine(m_repairText.Mid(0, m_repairText.length() - 1), false, false);
        }
        else
        {
            onError("Invalid hand history encountered");
            m_state = 1;
        }
        m_repairMode = false;
        m_repairBlinds = false;
        m_repairSummarySeen = false;
        return;
    }
    if (!isSeatLine(line))
        return;
    // The first marker of the list that is found decides, not the leftmost one in the line. The
    // bare " (" is last, so that a name with a bracket of its own is not cut short when a known
    // text follows: "Bob (x) (big blind)" gives "Bob (x)".
    static const char* const cuts[] = {" (big",     " (small",    " (button", " didn't",     " folded",
                                       " collected", " mucked",   " showed",  " is sitting", " ("};
    size_t cut = wxString::npos;
    for (const char* marker : cuts)
    {
        cut = line.find(marker);
        if (cut != wxString::npos)
            break;
    }
    const size_t colon = line.find(": ");
    const wxString name = cut == wxString::npos ? line.Mid(colon + 2) : line.Mid(colon + 2, cut - colon - 2);
    const wxString label = line.Mid(0, colon);
    const wxString seat = wxGetBetween(line, "Seat ", ": ", 0, 0);
    // The summary does not tell the stack at the start, so 0 is written. The bracket is needed all
    // the same, because processPlayers ends the name at " (".
    m_rebuiltSeats += label + ": " + name + " (0)\n";
    if (!m_repairBlinds)
        return;
    // Posts go to the front and the button to the back, whatever the order of the seats. The
    // button line moves the state to 3, where posts are no longer read, so it must come after
    // them.
    if (has(line, " (big"))
        m_rebuiltPosts = name + " posts the big blind of " + wxFormatMoney(m_bigBlind, 2, false, "$") + "\n" + m_rebuiltPosts;
    else if (has(line, " (small "))
        m_rebuiltPosts =
            name + " posts the small blind of " + wxFormatMoney(m_smallBlind, 2, false, "$") + "\n" + m_rebuiltPosts;
    else if (has(line, " (button"))
        m_rebuiltPosts += "The button is in seat #" + seat + "\n*** HOLE CARDS ***\n";
}

// ---- Streets -------------------------------------------------------------------------------------

bool FullTiltHandHistory::verifyLine(wxString& line, bool)
{
    // Returns true when the caller should go on with the line. On false the line is done with:
    // dropped, put back, or the cause of a new state.
    if (starts(line, "*** "))
        return true;
    // A new hand that began without the previous one ending: asked before the colon rule
    // below, which every header line would meet, so that the hand is not swallowed.
    if (isHeaderTitle(line))
    {
        onError("Encountered unexpected end of hand history.");
        m_state = 1;
        pushLine(line, false, false);
        return false;
    }
    // A colon and a blank outside a seat line mean table chat, such as "Bob: nice hand", which
    // must not be read as an action.
    if (has(line, ": ") && !isSeatLine(line))
        return false;
    if (line.EndsWith("has been canceled"))
    {
        m_state = 1;
        return false;
    }
    if ((has(line, " wins the ") || has(line, " ties for the ")) && m_state != 7)
    {
        // A winner line before the summary state means the betting is over. It is put back to be
        // read by processSummary, and emptied here so that it is not passed on twice. Without
        // seats or blinds a blank line is put in instead, which ends the hand with an error.
        if (m_playersLeft > 0 && m_blindsPosted > 0)
        {
            m_state = 7;
            pushLine(line, false, false);
            line.clear();
        }
        else
            pushLine(wxString(), false, false);
        return false;
    }
    if (starts(line, "Players agree to Run It Twice"))
        m_playersLeft *= 2;
    return true;
}

void FullTiltHandHistory::checkNextSection(wxString& line)
{
    if (starts(line, "***"))
    {
        if (starts(line, "*** HOLE "))
            m_state = 3;
        else if (starts(line, "*** FLOP"))
        {
            // The state is set before the reader is called, because processBoard tells turn from
            // river by it.
            m_state = 4;
            processFlop(line);
        }
        else if (starts(line, "*** TURN"))
        {
            m_state = 5;
            processTurn(line);
        }
        else if (starts(line, "*** RIVER"))
        {
            m_state = 6;
            processRiver(line);
        }
        else if (m_state != 7 && (starts(line, "*** SUMMARY") || starts(line, "*** SHOW DOWN")))
            m_state = 7;
    }
    if (starts(line, "Total pot") || has(line, " wins side ") || has(line, " wins the ") || has(line, " ties for the "))
    {
        // These lines hold results, so they are put back for processSummary once the state has
        // changed.
        m_state = 7;
        pushLine(line, false, false);
        line.clear();
    }
}

Array<wxString> FullTiltHandHistory::extractCards(const wxString& text)
{
    // The last bracket is taken, since turn and river lines repeat the earlier board: "[2c 3d 4h]
    // [5s]" gives only 5s. Without a bracket the list is empty.
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    const size_t close = text.find(']', open);
    const wxString inside = close == wxString::npos ? wxString() : text.Mid(open + 1, close - open - 1);
    return wxTokenize(inside, " ", false);
}

bool FullTiltHandHistory::parseAction(wxString line, wxString& name, e_action& kind, double& amount, bool& allIn)
{
    if (has(line, " wins side pot "))
    {
        // Side pots may be announced while a street is still being read. They are kept until
        // processSummary has ended the action, and booked there.
        m_deferredSidePotLines.push_back(line);
        return false;
    }
    if (starts(line, "Uncalled bet of"))
    {
        // Remembered for endHand, which names this player as the winner when no other one was
        // counted.
        m_uncalledTo = afterText(line, "ned to ");
        onUncalledBet(m_uncalledTo, money(wxGetBetween(line, " bet of ", " retur", 0, 0)), true);
    }
    name = findPlayer(line);
    if (name.empty())
        return false;
    // Skips the name and its blank; findPlayer has made sure that the text goes on after the name.
    wxString rest = line.Mid(name.length() + 1);
    const size_t blank = rest.find(' ');
    const wxString verb = blank == wxString::npos ? rest : rest.Mid(0, blank);
    if (verb == wxS("folds"))
        kind = e_fold;
    else if (verb == wxS("checks"))
        kind = e_check;
    else if (verb == wxS("calls"))
        kind = e_call;
    else if (verb == wxS("bets"))
        kind = e_bet;
    else if (verb == wxS("raises"))
        kind = e_raise;
    else
    {
        if (verb == wxS("shows"))
        {
            // Shown cards are reported at once, but they are no betting action, so the result is
            // still false.
            const Array<wxString> cards = extractCards(rest);
            if (cards.getCount() > 0)
                onShowdown(name, cards, false);
        }
        return false;
    }
    allIn = false;
    // Reaching the cap is treated as all in, as the player can put in nothing more. The suffix has
    // to go first, because the amount is the last word: "raises to $12, and is all in" is cut to
    // "raises to $12".
    if (rest.EndsWith(kAllIn))
    {
        allIn = true;
        removeSuffix(rest, kAllIn);
    }
    else if (rest.EndsWith(kCapped))
    {
        allIn = true;
        removeSuffix(rest, kCapped);
    }
    amount = 0;
    if (kind == e_call || kind == e_bet || kind == e_raise)
    {
        const size_t space = rest.rfind(' ');
        amount = money(space == wxString::npos ? rest : rest.Mid(space));
    }
    return true;
}

void FullTiltHandHistory::streetAction(wxString& line, int street)
{
    wxString name;
    e_action kind = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, name, kind, amount, allIn))
    {
        // A side pot line has been kept by parseAction and is now put back as well; processSummary
        // skips the kept copy that equals it.
        if (street == 6 && (has(line, "wins the") || has(line, "wins side ")))
            checkNextSection(line);
        return;
    }
    switch (street)
    {
    case 3:
        onPreflopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case 4:
        onFlopAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    case 5:
        onTurnAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    default:
        onRiverAction(name, kind, amount, allIn, ALL_FLAGS);
        break;
    }
}

void FullTiltHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line, false))
        return;
    if (starts(line, "Dealt to "))
    {
        const wxString rest = line.Mid(9);
        onDownCards(beforeText(rest, " ["), extractCards(line), true);
        return;
    }
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    streetAction(line, 3);
}

void FullTiltHandHistory::processBoard(wxString& line, int cards)
{
    // One reader serves three streets: three cards mean the flop, otherwise state 5 is the turn
    // and any other state the river.
    const char* first = cards == 3 ? "*** FLOP" : (m_state == 5 ? "*** TURN" : "*** RIVER");
    const char* second = cards == 3 ? "*** FLOP 2 " : (m_state == 5 ? "*** TURN 2 " : "*** RIVER 2 ");
    const char* message = cards == 3 ? "Invalid flop line encountered: "
                                     : (m_state == 5 ? "Invalid turn line encountered: " : "Invalid river line encountered: ");
    if (starts(line, first))
    {
        // A "2" after the street name marks the second run of the board, which is reported as
        // board 1. Both flags are set for readWinner, which books pots differently in such hands.
        const bool secondBoard = starts(line, second);
        if (secondBoard)
        {
            m_runTwiceOpen = true;
            m_runTwice = true;
        }
        const Array<wxString> found = extractCards(line);
        const int board = secondBoard ? 1 : 0;
        if (found.getCount() != cards)
        {
            onError(message + line);
            m_state = 1;
            return;
        }
        if (cards == 3)
            onFlop(found[0], found[1], found[2], board);
        else if (m_state == 5)
            onTurn(found[0], board);
        else
            onRiver(found[0], board);
        return;
    }
    if (starts(line, "*** "))
    {
        checkNextSection(line);
        return;
    }
    // Whatever is no section marker is taken as a player's action on the current street.
    streetAction(line, m_state);
}

void FullTiltHandHistory::processFlop(wxString& line)
{
    if (!verifyLine(line, false))
        return;
    processBoard(line, 3);
}

void FullTiltHandHistory::processTurn(wxString& line)
{
    if (!verifyLine(line, false))
        return;
    processBoard(line, 1);
}

void FullTiltHandHistory::processRiver(wxString& line)
{
    if (!verifyLine(line, false))
        return;
    processBoard(line, 1);
}

// ---- Showdown and summary ------------------------------------------------------------------------

void FullTiltHandHistory::processSummary(wxString& line)
{
    // The first line in this state closes the betting, once per hand, before any winner is
    // announced.
    if (!m_actionEndSent)
    {
        m_actionEndSent = true;
        onActionEnd();
    }
    if (!m_deferredSidePotLines.empty())
    {
        std::vector<wxString> deferred;
        // The list is emptied by the swap before it is read, so each kept line is booked once.
        deferred.swap(m_deferredSidePotLines);
        for (const wxString& kept : deferred)
        {
            // This copy has been put back by streetAction and is booked further down as the
            // current line; booking it here too would count the pot twice.
            if (kept == line)
                continue;
            const wxString player = findPlayer(kept);
            if (!player.empty())
                readWinner(player, kept, false);
        }
    }
    wxString body = line;
    wxString player;
    if (starts(line, "*** SUMMARY"))
    {
        m_summaryHeader = line;
        // Winners announced before the summary are repeated in its seat lines. The -1 tells
        // readWinner to leave those out.
        if (m_winnersCounted > 0)
            m_winnersCounted = -1;
        return;
    }
    if (starts(line, "Total "))
    {
        // "Total pot " is ten characters long, so "Total pot $12.50 | Rake $0.50" gives a pot of
        // 12.50 and a rake of 0.50.
        const wxString rest = line.Mid(std::min<size_t>(10, line.length()));
        m_totalPot = money(beforeText(rest, " "));
        if (has(line, " Rake"))
            m_rake = money(afterText(line, " Rake"));
        return;
    }
    if (isHeaderTitle(line))
    {
        // The next hand starts without a blank line between. One is put in first so that endHand
        // runs, and the header then meets state 1.
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        return;
    }
    if (starts(line, "Uncalled bet of"))
    {
        onUncalledBet(afterText(line, "ned to "), money(wxGetBetween(line, " of ", " retur", 0, 0)), true);
        return;
    }
    if (isSeatLine(line))
    {
        body = afterText(line, ": ");
        // Two seat entries can share one line; only the first is kept, so that the amount of the
        // second is not given to this player.
        if (has(body, " Seat ") && has(body, ": "))
            body = beforeText(body, " Seat ");
        player = findPlayer(body);
        if (!player.empty())
        {
            // The last expected seat line ends the hand by itself, through a blank line put in
            // after it. With two players the count is 2 at the first line and 1 at the second,
            // which triggers it.
            if (m_playersLeft-- <= 1)
                pushLine(wxString(), false, false);
        }
    }
    else
        player = findPlayer(body);
    if (!player.empty())
        readWinner(player, body, isSeatLine(line));
}

void FullTiltHandHistory::readWinner(const wxString& player, wxString body, bool seatLine)
{
    // Every summary line passes here: the texts are made once.
    static const wxString highPot = "high pot", lowPot = "low pot", sidePotText = "side pot", pot = "pot";
    // The first list is tried in its order, and the second one only when it finds nothing. Each
    // marker ends with "(", right before the amount.
    static const wxString forPot = " for pot ", potOnly = " pot ";
    static const wxString markers[] = {" collected (",      " won (",           " wins the pot (",
                                       " wins pot 1 (",     " wins pot 2 (",     " ties for pot 1 (",
                                       " ties for pot 2 (", " ties for the main pot (", " wins the main pot (",
                                       " wins the side pot ("};
    static const wxString others[] = {" ties for the pot (", " wins pot #1 (", " wins pot #2 (", " wins pot #3 (",
                                      " ties pot #1 (",      " ties pot #2 (", " ties pot #3 ("};
    if (has(body, "high pot"))
        body = replaced(body, highPot, pot);
    if (has(body, "low pot"))
        body = replaced(body, lowPot, pot);
    // Has to be asked before the next step, which turns "side pot" into "pot" so that fewer
    // markers are needed.
    const bool sidePot = has(body, " side pot ");
    if (has(body, "side pot"))
        body = replaced(body, sidePotText, pot);
    size_t at = wxString::npos;
    wxString marker;
    double prior = 0;
    for (const wxString& candidate : markers)
    {
        at = body.find(candidate);
        if (at != wxString::npos)
        {
            marker = candidate;
            break;
        }
    }
    // The amount after "won" is the player's total, with side pots booked earlier in it. With 10
    // from a side pot and "won ($25)", only the other 15 are announced.
    if (marker == wxS(" won (") || marker == wxS(" wins the side pot ("))
    {
        const auto found = m_sidePotWon.find(player);
        prior = found == m_sidePotWon.end() ? 0 : found->second;
    }
    if (marker == wxS(" wins pot 2 (") || marker == wxS(" ties for pot 2 ("))
        m_runTwiceOpen = false;
    // Joins two wordings: " ties for pot #1 (" becomes " ties pot #1 (", which is in the second
    // list.
    if (has(body, " for pot "))
        body = replaced(body, forPot, potOnly);
    if (marker.empty())
    {
        for (const wxString& candidate : others)
        {
            at = body.find(candidate);
            if (at != wxString::npos)
            {
                marker = candidate;
                break;
            }
        }
    }
    else
        at = body.find(marker);
    // After the summary marker has set the count to -1, only side pots and the open second run are
    // still booked.
    if (!marker.empty() && at != wxString::npos && (m_winnersCounted != -1 || sidePot || m_runTwiceOpen))
    {
        const size_t open = body.find('(', at);
        const size_t close = open == wxString::npos ? wxString::npos : body.find(')', open);
        const double amount =
            close == wxString::npos ? 0 : money(body.Mid(open + 1, close - open - 1));
        // In a hand run twice, the seat lines under the plain summary marker are not booked.
        if (!(m_runTwice && seatLine && m_summaryHeader == "*** SUMMARY ***"))
        {
            const double net = amount - prior;
            if (net > 0.001)
                onWinner(player, net, false, false, -1);
            // Side pots are noted per player for the subtraction above and do not raise the count,
            // so the main pot can still be booked from the summary.
            if (sidePot)
                m_sidePotWon[player] += net;
            else
                ++m_winnersCounted;
        }
    }
    // Cards in the same line are reported whether or not a win was booked; mucked cards are
    // flagged as such.
    if (has(body, " ["))
        onShowdown(player, extractCards(body), has(body, "mucked ["));
}

void FullTiltHandHistory::endHand()
{
    // When all others folded, the hand may name no winner. The player who got the uncalled bet
    // back is then announced with an amount of 0.
    if (m_winnersCounted == 0 && !m_uncalledTo.empty())
    {
        onWinner(m_uncalledTo, 0.0, false, true, -1);
        ++m_winnersCounted;
    }
    onHandEnd(m_totalPot, m_rake, false, 0.0);
    m_state = 1;
}
