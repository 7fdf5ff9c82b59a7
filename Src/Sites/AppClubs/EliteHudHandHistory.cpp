/*
 * Reads club hand histories line by line and turns them into event calls on the HandHistory base,
 * such as onHandBegin, onPlayerInfo and onHandEnd. Recognition may fix the header word; nextLine
 * then hands a non-empty line to the step that m_state names, and the steps move the state from
 * header to table, seats and streets. An empty line closes an open hand and leads back to the
 * header state. The limit text grows over three steps: stakes from the header, seat count from the
 * table line, ante when the seat block ends.
 */
#include "Sites/AppClubs/EliteHudHandHistory.h"

#include <cmath>
#include <mutex>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/SiteOptions.h"

namespace
{
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double conv(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

wxString strip(const wxString& text)
{
    wxString out = text;
    out.Trim(true).Trim(false);
    return out;
}

bool has(const wxString& text, const wxString& what)
{
    return text.find(what) != wxString::npos;
}

// The seat of a line that starts with "Seat 1: " to "Seat 10: ", else 0.
int seatLineNumber(const wxString& line)
{
    // The shortest match, "Seat 1: ", has 8 characters.
    if (line.length() < 8 || !line.StartsWith(wxS("Seat ")))
        return 0;
    int seat = 0;
    size_t at = 5;
    // The bound at 7 takes two digits at most: "Seat 10: " has its colon at index 7, while "Seat
    // 100: " has a digit there and gives 0. "Seat 12: " has the right form but falls to the range
    // test at the end.
    while (at < line.length() && at < 7 && line[at] >= '0' && line[at] <= '9')
        seat = seat * 10 + static_cast<int>(line[at++].GetValue() - '0');
    if (at == 5 || at + 1 >= line.length() || line[at] != ':' || line[at + 1] != ' ' || line[5] == '0')
        return 0;
    return seat >= 1 && seat <= 10 ? seat : 0;
}

// Guards the two variables below, which all parser objects share.
std::mutex codesLock;
bool codesSet = false;
std::map<wxString, wxString> codesValue;
}

EliteHudHandHistory::EliteHudHandHistory(int siteId, const wxString& parserSiteName,
                                         const wxString& parserDisplayName)
    : HandHistory(siteId, parserSiteName, parserDisplayName)
    , m_ritWins(10)
    , m_euroSymbol(CurrencyManager::sm_eur)
    , m_yuanSymbol(CurrencyManager::sm_cny)
{
    // Neither symbol may stay empty: every limit starts with an empty string, so play money would
    // no longer be noticed, and the "symbol plus point" replacements in processGameInfo would hit
    // each decimal point, turning "$0.50" into "$00.50".
    if (m_euroSymbol.empty())
        m_euroSymbol = wxString::FromUTF8("\xE2\x82\xAC");
    if (m_yuanSymbol.empty())
        m_yuanSymbol = wxString::FromUTF8("\xC2\xA5");
}

EliteHudHandHistory::~EliteHudHandHistory() = default;

// Loads the codes on the first call and keeps them for the life of the program. The lock covers
// the loading alone; callers read the map through the reference after it is released, so the map
// must not be replaced while a recognition is running.
const std::map<wxString, wxString>& EliteHudHandHistory::clubCodes()
{
    std::lock_guard<std::mutex> lock(codesLock);
    if (!codesSet)
    {
        codesValue = SiteOptions::data(POKERMASTER_SITE_ID, wxS("pm_to_real"));
        codesSet = true;
    }
    return codesValue;
}

void EliteHudHandHistory::setClubCodes(const std::map<wxString, wxString>& codes)
{
    std::lock_guard<std::mutex> lock(codesLock);
    codesValue = codes;
    codesSet = true;
}

// With an empty header word this is " hand", which processGameInfo finds inside a header of any
// club. That is how the first header gets accepted before the word is known.
wxString EliteHudHandHistory::handKey() const
{
    return m_headerWord.Lower() + wxS(" hand");
}

wxString EliteHudHandHistory::relayKey() const
{
    return m_headerWord.Lower() + wxS(".pokermaster hand");
}

wxString EliteHudHandHistory::playerAtSeat(int seat) const
{
    if (seat < 1 || seat > 10)
        return wxString();
    return m_ritWins[seat - 1].player;
}

// ---- Recognition --------------------------------------------------------------------------

bool EliteHudHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The exact-case text is decided by the table code alone and returns at once, so the name
    // tests below can't claim another club's file. The header word is set only on a match; for the
    // other matches processGameInfo learns it from the first header.
    if (has(text, wxS("PokerMaster Hand")))
    {
        const bool mine = detectEliteHudSite(text);
        if (mine)
            m_headerWord = wxS("PokerMaster");
        return mine;
    }
    const wxString name = getSiteName();
    if (wxFindIgnoreCase(text, name + wxS(".PokerMaster Hand"), 0) >= 0)
        return true;
    if (wxFindIgnoreCase(text, name + wxS(" Hand"), 0) >= 0 && wxFindIgnoreCase(text, wxS(".PokerMaster"), 0) < 0)
        return true;
    return wxFindIgnoreCase(text, name + wxS(" Tournament #"), 0) >= 0;
}

// Takes the part between the underscores of the table name, so 'Club_AB_7' gives "ab". A code
// found in the map decides alone: mapped to another site's name, it is refused by the PokerMaster
// parser as well.
bool EliteHudHandHistory::detectEliteHudSite(const wxString& text) const
{
    const std::map<wxString, wxString>& codes = clubCodes();
    const wxString table = between(text, wxS("Table '"), wxS("'"));
    const wxString code = between(table, wxS("_"), wxS("_")).Lower();
    const auto found = codes.find(code);
    if (found != codes.end())
        return found->second == getSiteName();
    return getSiteId() == POKERMASTER_SITE_ID;
}

// The header word survives a reset, so what recognition or an earlier header found out stays in
// force. The board wins are not cleared here but at the next valid hand header.
void EliteHudHandHistory::reset()
{
    HandHistory::reset();
    m_targetBuyin = 0;
    m_targetFee = 0;
    for (RitWinEntry& entry : m_ritWins)
        entry.player.clear();
    m_bufferedPlaces.clear();
    m_state = StateHeader;
    m_currentPlaceIndex = -1;
    m_multiBoard = false;
}

// ---- Line dispatch --------------------------------------------------------------------------

bool EliteHudHandHistory::nextLine(wxString line)
{
    if (!line.empty())
    {
        // These lines reach neither the state steps nor onLine; they are just kept as the previous
        // line.
        if (line.StartsWith("# {"))
        {
            m_previousLine = line;
            return true;
        }
        // Re-buy lines can turn up in any state, so they are tried before the state step. A line
        // taken here still goes to onLine below.
        if (!processRebuys(line))
        {
            switch (m_state)
            {
            case StateHeader:
                processGameInfo(line);
                break;
            case StateTable:
                processTableInfo(line);
                break;
            case StateSeats:
                processPlayers(line);
                break;
            case StatePreflop:
                processPreflop(line);
                break;
            case StateFlop:
            case StateTurn:
            case StateRiver:
                processStreet(line, m_state);
                break;
            case StateSummary:
                processSummary(line);
                break;
            case StateTnySumBuyin:
                processTnySumBuyin(line);
                break;
            case StateTnySumPlaces:
                processTnySumPlace(line);
                break;
            default:
                break;
            }
        }
        onLine(line);
        m_previousLine = line;
        return true;
    }
    // From here on the line is empty, which ends a block; what that means depends on the state
    // reached.
    switch (m_state)
    {
    case StateHeader:
        break;
    case StateSummary:
        // During automatic import the tournament counts as ended when the hand has as many places
        // as seated players, with at least three of them: 9 seated and 9 places report 8. Both
        // counters start over with each hand header.
        if (!m_tourneyNumber.empty() && isAutoImportRunning() && m_placeCount > 2 && m_placeCount == m_seatedCount)
            onTnyEndAtXPlayers(m_placeCount - 1);
        if (m_multiBoard)
            submitRitWins();
        onHandEnd(m_totalPot, m_rakeAmount, false, 0);
        m_state = StateHeader;
        break;
    case StateTnySumBuyin:
        return true; // the previous line stays
    // One empty line handles the buffered places but leaves the summary open. The previous line is
    // then empty, so a second empty line in a row ends the summary.
    case StateTnySumPlaces:
        processBufferedTournamentSummaryPlaces();
        if (m_previousLine.empty())
        {
            onTnySumEnd();
            m_state = StateHeader;
        }
        break;
    // The block ended between the table line and the summary. The failed number is remembered so
    // that the same hand breaking off again is not reported a second time.
    default:
        if (m_failedHandNumber != m_handNumberText)
            onError("Encountered unexpected end of hand history.");
        m_failedHandNumber = m_handNumberText;
        m_state = StateHeader;
        break;
    }
    m_previousLine = line;
    return true;
}

// Tells whether a line still belongs to the running block; on false the caller must drop it.
// Strict mode, used by the table and seat steps, treats the interruption as a broken hand and
// returns to the header state. Otherwise a line break is pushed back ahead of the line, so that
// the running block can close before the line is read again.
bool EliteHudHandHistory::verifyLine(const wxString& line, bool strict)
{
    // Every interrupting line starts with the header word (any case), or with the blank or
    // point of the keys of an empty one: other lines are let through at once.
    static const wxString cancelled = wxS("Hand cancelled");
    // A line of the 14 characters of "Hand cancelled" skips the first-letter shortcut, because
    // that text need not begin with the header word's letter. The test for empty also protects the
    // access to line[0].
    if (!line.empty() && line.length() != cancelled.length())
    {
        const wxUniChar first = wxTolower(line[0]);
        if (m_headerWord.empty() ? (first != ' ' && first != '.') : first != wxTolower(m_headerWord[0]))
            return true;
    }
    if (line == cancelled)
    {
        if (strict)
        {
            onWarning("Encountered cancelled hand history.", false);
            m_state = StateHeader;
        }
        else
        {
            pushLine(wxS("\n"), false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    const wxString lower = line.Lower();
    const wxString word = m_headerWord.Lower();
    if (lower.StartsWith(word + wxS(" tournament #")) || lower.StartsWith(word + wxS(".pokermaster tournament #")))
    {
        if (strict)
        {
            onError("Encountered unexpected end of tournament summary.");
            m_state = StateHeader;
        }
        else
            pushLine(wxS("\n"), false, false);
        pushLine(line, false, false);
        return false;
    }
    if (lower.StartsWith(handKey()) || lower.StartsWith(relayKey()))
    {
        if (strict)
        {
            // In strict mode the header is pushed back only when this hand number has not already
            // failed, so it can open the next hand.
            if (m_failedHandNumber != m_handNumberText)
            {
                onError("Encountered unexpected end of hand history.");
                pushLine(line, false, false);
            }
            m_failedHandNumber = m_handNumberText;
            m_state = StateHeader;
        }
        else
        {
            pushLine(wxS("\n"), false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    return true;
}

// ---- Hand header ----------------------------------------------------------------------------

bool EliteHudHandHistory::getGameType(const wxString& game, wxString& suffix)
{
    // The suffix ends up behind the limit kind, as in "$2 PL Hi"; Hold'em leaves it empty. On
    // false the game name keeps its earlier value, so the caller has to stop there.
    suffix.clear();
    const wxString g = game.Lower();
    if (has(g, wxS("hold'em")))
        m_gameName = wxS("Holdem");
    else if (has(g, wxS("omaha")))
    {
        if (has(g, wxS("hi/lo")))
        {
            m_gameName = wxS("Omaha Hi/Lo");
            suffix = wxS(" Hi/Lo");
        }
        else
        {
            m_gameName = wxS("Omaha Hi");
            suffix = wxS(" Hi");
        }
    }
    else
        return false;
    return true;
}

// Builds the hand's game, limit and date from its header and opens the hand. For "PokerMaster Hand
// #123: Hold'em No Limit ($1/$2 USD) - " plus the date, the number is "123", the game loses "
// USD", the brackets give "$1/$2", and the limit becomes "$2 NL". Until onHandBegin nothing has
// been opened, so the early returns have no hand to close.
void EliteHudHandHistory::processGameInfo(const wxString& line)
{
    const wxString lower = line.Lower();
    if (!has(lower, handKey()) && !has(lower, relayKey()))
    {
        if (tourneyHeader(line))
            processTnySumInfo(line, false);
        return;
    }
    // A parser that was not asked to recognise the file (automatic import) learns the word
    // that opens the file's headers from its first header, so that a header breaking into a
    // hand is known as one.
    if (m_headerWord.empty())
    {
        // The dotted form is looked for first so that the word stops at the point:
        // "Club.PokerMaster Hand" gives "Club", where the plain search would give
        // "Club.PokerMaster".
        int at = lower.Find(wxS(".pokermaster hand"));
        if (at == wxNOT_FOUND)
            at = lower.Find(wxS(" hand"));
        if (at > 0 && line.Left(at).Find(' ') == wxNOT_FOUND)
            m_headerWord = line.Left(at);
    }
    const wxString handNumber = between(line, wxS(" #"), wxS(":"));
    const bool tournament = wxFindIgnoreCase(line, wxS("Tournament"), 0) >= 0;
    wxString game;
    wxString limit;
    wxString tourney;
    if (!tournament)
        game = between(line, wxS(": "), wxS(" -"));
    else
    {
        tourney = between(line.Upper(), wxS(" TOURNAMENT #"), wxS(","));
        game = wxGetBetween(line, wxS(", "), wxS(") - "), 0, 1);
        m_bountyAmount = 0;
        const size_t comma = line.find(wxS(", "));
        setBuyinFee(comma == wxString::npos ? wxString() : line.Mid(comma + 2), wxS("+"));
    }
    game = wxReplace(wxReplace(wxReplace(game, wxS(" USD"), wxS("")), wxS(" EUR"), wxS("")), wxS(" CNY"), wxS(""));
    if (!tournament)
    {
        // The stakes stand in the last brackets; without brackets the whole text is used. Text
        // before a comma inside them is dropped, so "(Name, $1/$2)" gives "$1/$2".
        const size_t open = game.rfind('(');
        const size_t close = game.rfind(')');
        const size_t from = open == wxString::npos ? 0 : open + 1;
        const size_t to = close == wxString::npos ? game.length() : close;
        limit = to > from ? game.Mid(from, to - from) : wxString();
        if (has(limit, wxS(", ")))
            limit = limit.AfterFirst(',').Mid(1);
        // An old number left here would let nextLine take a cash hand for a tournament hand.
        m_tourneyNumber.clear();
    }
    else
    {
        // A game name glued to the buy-in, as in "$10+$1Hold'em", gets a blank in front, because
        // the search for the end of the buy-in further down looks for the name with that blank.
        for (const char* word : {"Hold'em", "Omaha"})
        {
            const int at = game.Find(word);
            if (at > 0 && game[at - 1] != ' ')
                game = wxReplace(game, word, wxString(wxS(" ")) + word);
        }
        limit = between(game, wxS(""), wxS(" "));
        if (has(line, wxS("Freeroll")))
        {
            m_buyinText = wxS("$0");
            m_feeText = wxS("$0");
            limit = wxS("$0+$0");
        }
        // A tournament limit has two parts, buy-in and blinds, as in "$10+$1|10/20".
        limit = limit + wxS("|") + between(game, wxS("("), wxS(")"));
        m_tourneyNumber = tourney;
    }
    game = game.Lower();
    wxString suffix;
    // Going back to the header state makes the remaining lines of this hand pass unread until the
    // next header.
    if (!getGameType(game, suffix))
    {
        onWarning("Unrecognized game type: " + game, false);
        m_state = StateHeader;
        return;
    }
    if (!tournament)
    {
        // Stakes without a currency sign are marked as play money: "50/100" becomes "P50/P100",
        // and later "P100 NL".
        if (!limit.StartsWith(wxS("$")) && !limit.StartsWith(m_euroSymbol) && !limit.StartsWith(m_yuanSymbol))
            limit = wxS("P") + wxReplace(limit, wxS("/"), wxS("/P"));
    }
    else if (!has(game, wxS("$")) && !has(game, m_euroSymbol) && !has(game, m_yuanSymbol) && !has(game, wxS("freeroll")))
    {
        // A tournament header without a currency sign takes its buy-in from the file name if that
        // has one: "5 + $0.50" after the first dollar sign gives "$5+$0.50". Failing that, the
        // amount before the game name counts as play money, so "500+50" gives "P500+P50".
        wxString x = between(getFileName(), wxS("$"), wxS(".txt"));
        wxString prefix;
        if (!x.empty())
            prefix = wxS("$") + wxReplace(x, wxS(" + "), wxS("+"));
        else
        {
            int at = game.Find(wxS(" hold'em"));
            if (at == wxNOT_FOUND)
                at = game.Find(wxS(" omaha"));
            if (at != wxNOT_FOUND)
                x = game.Left(at);
            prefix = wxS("P") + wxReplace(wxReplace(x, wxS(" + "), wxS("+")), wxS("+"), wxS("+P"));
        }
        game = prefix + wxS(" ") + game;
        limit = prefix + wxS("|") + limit.AfterFirst('|');
    }
    wxString kind;
    if (has(game, wxS("no limit")))
        kind = wxS(" NL");
    else if (has(game, wxS("pot limit")))
        kind = wxS(" PL");
    m_capAmount = 0;
    if (!tournament && has(line, wxS(" Cap -")))
        m_capAmount = conv(between(line, wxS(" - "), wxS(" Cap ")));
    if (!kind.empty())
    {
        // No limit and pot limit cash games are named by the big blind alone, so "$1/$2.00"
        // becomes "$2 NL". Games without a kind keep both stakes.
        if (!tournament)
            limit = wxReplace(has(limit, wxS("/")) ? limit.AfterFirst('/') : limit, wxS(".00"), wxS("")) + kind;
        else
            limit += kind;
    }
    limit += suffix;
    limit = wxReplace(limit, wxS(".00"), wxS(""));
    // Amounts written without a leading zero are completed, "$.50" to "$0.50", so that equal
    // stakes give equal limit texts.
    limit = wxReplace(limit, wxS("$."), wxS("$0."));
    limit = wxReplace(limit, m_euroSymbol + wxS("."), m_euroSymbol + wxS("0."));
    limit = wxReplace(limit, m_yuanSymbol + wxS("."), m_yuanSymbol + wxS("0."));
    m_limitText = limit;
    m_gameClass = tournament ? wxS("Tournament") : wxS("Cash");
    const int dash = line.Find(wxS(") - "));
    wxString date = dash == wxNOT_FOUND ? wxString() : strip(line.Mid(dash + 4));
    if (!date.EndsWith(wxS(" UTC")))
        date += wxS(" UTC");
    m_handDate = Time::ParseAsUTC(date);
    // A capped game writes its cap between the stakes and the date; the date is then the
    // part after the last " - ".
    if (!m_handDate.IsValid() && m_capAmount > 0.001)
    {
        date = strip(line.AfterLast('-'));
        if (!date.EndsWith(wxS(" UTC")))
            date += wxS(" UTC");
        m_handDate = Time::ParseAsUTC(date);
    }
    if (!m_handDate.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_state = StateHeader;
        return;
    }
    onHandBegin(handNumber, m_handDate, onRetry(handNumber) != 0 ? 0 : 0x210);
    // The per-hand values start over once the header has proved valid. Stale counts would turn
    // blinds into dead posts in processPlayers or trigger the tournament end in nextLine.
    m_seatedCount = m_seatSummaryCount = m_blindPostCount = m_placeCount = 0;
    m_totalPot = m_rakeAmount = m_smallBlindAmount = m_bigBlindAmount = 0;
    m_anteText.clear();
    m_bufferedPlaces.clear();
    m_bracketNames = false;
    m_multiBoard = false;
    m_currentPlaceIndex = -1;
    for (RitWinEntry& entry : m_ritWins)
    {
        entry.player.clear();
        entry.boardWins.clear();
    }
    m_handNumberText = handNumber;
    m_state = StateTable;
}

void EliteHudHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyLine(line, true) || !line.StartsWith(wxS("Table")))
        return;
    const size_t quote = line.find('\'');
    const size_t from = quote == wxString::npos ? 0 : quote + 1;
    // The name ends at a quote followed by a blank, so an apostrophe inside it survives: 'Club's
    // Den' gives "Club's Den". Without such an end the rest of the line is the name.
    const size_t to = line.find(wxS("' "), from);
    const wxString table = line.Mid(from, to == wxString::npos ? wxString::npos : to - from);
    m_maxSeats = 0;
    const int max = line.Find(wxS("-max"));
    if (max != wxNOT_FOUND)
    {
        // Two characters before "-max" are enough for "10-max"; for "6-max" the extra blank is
        // stripped. Tables of 9 or 10 seats get no addition to the limit text.
        const int start = std::max(0, max - 2);
        m_maxSeats = wxGetAsInt(strip(line.Mid(start, max - start)), 10, 0);
        if (m_maxSeats >= 1 && m_maxSeats <= 8)
            m_limitText += wxString::Format(" (%d max)", m_maxSeats);
    }
    int button = 0;
    const int is = line.Find(wxS(" is the "));
    if (is != wxNOT_FOUND)
    {
        // Searching backwards from " is the " finds the number next to it, so a "#" in the table
        // name does no harm. "Seat #3 is the button" gives 3; a button of 0 means none was found
        // and is not reported.
        const size_t hash = line.rfind('#', is);
        if (hash != wxString::npos)
            button = wxGetAsInt(line.Mid(hash + 1, is - hash - 1), 10, 0);
        if (button > 10 || button < 0)
        {
            onError("Invalid button value: " + line);
            m_state = StateHeader;
            return;
        }
    }
    onHandInfo(m_gameName, m_gameClass, table, m_limitText, m_tourneyNumber, m_maxSeats);
    if (m_capAmount > 0.001)
        onSetCap(m_capAmount);
    if (button != 0)
        onSeatButton(button);
    m_state = StateSeats;
}

// Reads seat lines and blind posts in whatever order they come, until a line starting with "*** "
// ends the block. Other lines are ignored.
void EliteHudHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    if (has(line, wxS(": posts ")))
    {
        wxString l = line;
        // The 14 characters of the all-in ending must go first, because the amount is taken from
        // the last word.
        if (l.EndsWith(wxS(" and is all-in")))
            l.RemoveLast(14);
        const wxString player = strip(l.Left(l.Find(wxS(": posts"))));
        const size_t blank = l.rfind(' ');
        const wxString amountText = blank == wxString::npos ? l : l.Mid(blank);
        const double amount = conv(amountText);
        const wxString kind = between(l, wxS(": posts "), wxS(" "));
        if (has(l, wxS(" ante ")))
        {
            // The largest ante is kept, since a player who is all-in may post less than the full
            // one.
            if (conv(m_anteText) < amount)
                m_anteText = amountText;
            onAntePost(player, amount);
        }
        else if (kind == wxS("straddle"))
            postStraddle(player, amount);
        else if (m_blindPostCount++ >= 2)
            onBlindPostDead(player, amount);
        else if (kind == wxS("small"))
            postBlindSmall(player, amount);
        else if (kind == wxS("big"))
            postBlindBig(player, amount);
        else
            onBlindPostDead(player, amount);
        return;
    }
    if (const int seat = seatLineNumber(line))
    {
        // The stack is in the last brackets, which lets a name contain brackets itself: "Abc (x)
        // (1500 in chips)" gives "Abc (x)" and 1500. A note about a table move adds one more pair
        // behind the stack, so the search then goes one pair further back.
        size_t open = line.rfind(wxS(" ("));
        if (has(line, wxS("moved from another table")) && open != wxString::npos && open > 0)
            open = line.rfind(wxS(" ("), open - 1);
        if (open != wxString::npos && !has(line, wxS("out of hand ")))
        {
            const size_t colon = line.find(wxS(": "));
            // In "Seat 1: (1500 in chips)" the blank after the colon belongs to the " (" found at
            // 7, while the name would start at 8. The test yields an empty name there instead of
            // an unsigned length below zero.
            const wxString name = colon + 2 <= open ? line.Mid(colon + 2, open - colon - 2) : wxString();
            if (has(name, wxS("]")) || has(name, wxS("[")))
                m_bracketNames = true;
            const double stack = conv(line.Mid(open + 2).BeforeFirst(' '));
            const wxString after = line.Mid(open + 2);
            if (has(after, wxS("energy")) || has(after, wxS("Reload")) || has(after, wxS("X-Ray")))
            {
                // The tests keep a flag from being added twice, and the table type is sent again
                // only when one of these flags is new.
                if (!has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP))
                    m_tourneyFlags += TourneyDetect::TFLAG_POWERUP;
                if (!has(m_tourneyFlags, TourneyDetect::TFLAG_SNG))
                {
                    m_tourneyFlags += TourneyDetect::TFLAG_SNG;
                    setTableTypeInfo();
                }
            }
            onPlayerInfo(seat, strip(name), stack, 0, false, wxS(""), 0);
            // Kept by seat, at index seat - 1, for playerAtSeat and the wins of several boards.
            m_ritWins[seat - 1].player = strip(name);
            ++m_seatedCount;
        }
        if (has(line, wxS("bounty)")) && !has(m_tourneyFlags, TourneyDetect::TFLAG_PROGBOUNT))
        {
            m_tourneyFlags += TourneyDetect::TFLAG_PROGBOUNT;
            setTableTypeInfo();
        }
        return;
    }
    if (line.StartsWith(wxS("*** ")))
    {
        // The ante is put in at the first blank, turning "$2 NL (6 max)" into "$2 Ante $0.50 NL (6
        // max)". The ante text still has the blank in front of it, hence the loop over double
        // blanks. A limit text without a blank stays as it is.
        const int space = m_limitText.Find(' ');
        if (!m_anteText.empty() && space != wxNOT_FOUND)
        {
            wxString limit = m_limitText.Left(space) + wxS(" Ante ") + m_anteText + wxS(" ") + m_limitText.Mid(space + 1);
            while (has(limit, wxS("  ")))
                limit = wxReplace(limit, wxS("  "), wxS(" "));
            m_limitText = limit;
            onHandLimit(m_limitText);
        }
        m_state = StatePreflop;
        onActionBegin(onRetry() != 0 ? 0 : 0x210);
    }
}

// Sets exactly the four values that setTableTypeInfo reads.
void EliteHudHandHistory::setTournamentState(int players, const wxString& buyin, const wxString& fee,
                                             const wxString& flags)
{
    m_tnyPlayerCount = players;
    m_buyinText = buyin;
    m_feeText = fee;
    m_tourneyFlags = flags;
}

bool EliteHudHandHistory::testBuyinRake(double buyin, double rake) const
{
    // The tolerance absorbs rounding in the converted amounts and is far below the cent by which
    // fees can differ.
    return std::fabs(conv(m_buyinText) - buyin) < 0.001 && std::fabs(conv(m_feeText) - rake) < 0.001;
}

// Derives tables and seats from the player count: 18 players are 2 tables of 9, 180 are 20 of 9.
// Nine players are reported as one table of 10 seats.
void EliteHudHandHistory::setTableTypeInfo()
{
    const wxString sng = TourneyDetect::TFLAG_SNG;
    const wxString& flags = m_tourneyFlags;
    switch (m_tnyPlayerCount)
    {
    case 2:
        onTnySumTableTypeInfo(1, 2, "N", sng + flags);
        return;
    case 3:
        onTnySumTableTypeInfo(1, 3, "T", sng + flags);
        return;
    case 6:
        onTnySumTableTypeInfo(1, 6, "N", sng + flags);
        return;
    case 9:
        onTnySumTableTypeInfo(1, 10, "N", sng + flags);
        return;
    case 10:
    {
        static const double turbo[][2] = {{1, 0.08},     {5, 0.24},    {10, 0.48},   {20, 0.96},    {30, 1.44},
                                          {50, 2.40},    {100, 4.32},  {1.39, 0.11}, {3.30, 0.20},  {6.68, 0.32},
                                          {14.31, 0.69}, {28.63, 1.37}, {57.25, 2.75}, {95.86, 4.14}, {193.05, 6.95}};
        static const double normal[][2] = {{1, 0.11},     {5, 0.30},    {10, 0.60},   {20, 1.20},    {30, 1.80},
                                           {50, 3.00},    {100, 5.40},  {1.35, 0.15}, {3.26, 0.24},  {6.60, 0.40},
                                           {14.15, 0.85}, {28.30, 1.70}, {56.60, 3.40}, {94.90, 5.10}, {191.35, 8.65}};
        const wxString fifty = wxString::Format("%c%c", 'S', 'F');
        // With ten players the fee tells the speeds apart: a buy-in of 5 with 0.24 is in the turbo
        // list, with 0.30 in the normal one. A match passes the fixed text instead of the
        // collected flags; without a match the flags go out as for the other sizes.
        for (const auto& pair : turbo)
            if (testBuyinRake(pair[0], pair[1]))
            {
                onTnySumTableTypeInfo(1, 10, "T", fifty);
                return;
            }
        for (const auto& pair : normal)
            if (testBuyinRake(pair[0], pair[1]))
            {
                onTnySumTableTypeInfo(1, 10, "N", fifty);
                return;
            }
        onTnySumTableTypeInfo(1, 10, "N", sng + flags);
        return;
    }
    case 12:
        onTnySumTableTypeInfo(2, 6, "N", sng + flags);
        return;
    case 18:
        onTnySumTableTypeInfo(2, 9, "N", sng + flags);
        return;
    case 27:
        onTnySumTableTypeInfo(3, 9, "N", sng + flags);
        return;
    case 45:
        onTnySumTableTypeInfo(5, 9, "N", sng + flags);
        return;
    case 50:
        // Fifty players count as 5 tables of 10 only with the satellite flag; otherwise the result
        // is that of an unlisted player count, with 0 tables and no added SNG flag.
        if (has(flags, TourneyDetect::TFLAG_SATELLITE))
            onTnySumTableTypeInfo(5, 10, "N", sng + flags);
        else
            onTnySumTableTypeInfo(0, 9, "N", flags);
        return;
    case 63:
        onTnySumTableTypeInfo(7, 9, "N", sng + flags);
        return;
    case 90:
        onTnySumTableTypeInfo(10, 9, "N", sng + flags);
        return;
    case 180:
        onTnySumTableTypeInfo(20, 9, "N", sng + flags);
        return;
    default:
        onTnySumTableTypeInfo(0, 9, "N", flags);
        return;
    }
}
