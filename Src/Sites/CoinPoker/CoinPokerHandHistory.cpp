/*
 * Reads CoinPoker text hands line by line and reports them as parse events. m_state leads each
 * line to its handler, from GameInfo (header, then table line) through Players, Preflop, Flop,
 * Turn and River to Summary; an empty line or the next header closes the hand. Beside the events
 * the reader keeps a ledger in m_players, where bet is all a player has put in during the hand,
 * antes and dead money included, while m_currentBet is the level of the latest betting. Raise
 * levels, returned bets and winnings are worked out from these two, so each post and action has to
 * be booked in file order.
 */
#include "Sites/CoinPoker/CoinPokerHandHistory.h"

#include <cmath>
#include <cstring>

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
// Every cut of this reader: after the first `start`, up to the next `end` after it; from
// the start of the line for an empty `start`, to its end for an empty `end`; empty when
// a marker is missing.
// The markers are literals: making a wxString of each on every line would cost far more
// than the search (the literal forms of StringFunctions.h).
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

template <size_t N, size_t M>
wxString between(const wxString& text, const char (&start)[N], const char (&end)[M])
{
    return wxGetBetween(text, start, end, 0, 0);
}

template <size_t N, size_t M>
double amountBetween(const wxString& text, const char (&start)[N], const char (&end)[M])
{
    return convertCurrencyToDollars(between(text, start, end));
}

double amountBetween(const wxString& text, const wxString& start, const wxString& end)
{
    return convertCurrencyToDollars(between(text, start, end));
}

template <size_t N>
bool has(const wxString& text, const char (&part)[N])
{
    return vnFindLiteral(text, part, N, 0) >= 0;
}

bool hasText(const wxString& text, const char* part)
{
    return vnFindLiteral(text, part, std::strlen(part) + 1, 0) >= 0;
}

// ASCII prefixes only.
template <size_t N>
bool startsWith(const wxString& text, const char (&prefix)[N])
{
    if (text.length() < N - 1)
        return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (text[i] != static_cast<wxUniChar>(prefix[i]))
            return false;
    return true;
}

wxString beforeColon(const wxString& line)
{
    return line.BeforeFirst(':');
}

// Amounts are sums of doubles, so they are compared within 0.001. The tests written "a - b >
// 0.001" are the matching form of "greater than".
bool near(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

wxString quoted(const wxString& text)
{
    return "\"" + text + "\"";
}

constexpr unsigned long long kAllActionFlags = ~0ULL;
constexpr unsigned long long kFlagNoBigBlind = 0x400000000ULL;
constexpr unsigned long long kFlagDeadWithBig = 0x4000000000ULL;
}

CoinPokerHandHistory::CoinPokerHandHistory()
    : HandHistory(SITE_ID, "CoinPoker", "CoinPoker")
    , m_tugrikSign(CurrencyManager::sm_tug)
{
}

CoinPokerHandHistory::~CoinPokerHandHistory() = default;

const std::vector<wxString>& CoinPokerHandHistory::tournamentNames()
{
    static const std::vector<wxString> names = {"Bankroll Starter Freeroll",       "Flyby Freebuy Satellite",
                                                "Freebuy NLHE Satellite",          "Freeroll NLHE Satellite",
                                                "Last Chance to Sunday Big Fifty", "Saturday Special Freeroll Satellite"};
    return names;
}

bool CoinPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // The refusals come first, because a text of another kind may also hold "Hand #" and one of
    // the marks accepted below.
    if (!has(text, "Hand #") || has(text, "PokerStars Hand #") || has(text, "\"ehv\":"))
        return false;
    if (has(text, "CoinPoker Hand #"))
        return true;
    // An empty sign would be found in any text, so it must not count as a match.
    if (!m_tugrikSign.empty() && text.find(m_tugrikSign) != wxString::npos)
        return true;
    if (!has(text, "Tournament #"))
        return false;
    // A tournament text with neither the site's name nor its currency sign is known by its
    // tournament name alone.
    for (const wxString& name : tournamentNames())
        if (text.find(name) != wxString::npos)
            return true;
    return false;
}

// Kept apart from reset so that a class joining this reader with another over one HandHistory base
// can clear this part and let the other reader's reset reach the base.
void CoinPokerHandHistory::clearCoinState()
{
    m_state = GameInfo;
    m_limitText.clear();
    m_handNumber.clear();
    m_gameName.clear();
    m_tableName.clear();
    m_tournamentNumber.clear();
    m_bigBlindName.clear();
    m_smallBlindName.clear();
    m_maxSeats = 0;
    m_buttonSeat = 0;
    m_bigBlindCount = 0;
    m_totalPot = m_rake = m_bigBlind = m_smallBlind = m_straddleAmount = m_deadAmount = m_anteAmount = 0;
    m_currentBet = 0;
    m_players.clear();
    m_noBlindYet = true;
    m_noActionSinceBlind = true;
    m_deadWithBig = m_sidePot = m_bigBlindAllIn = m_smallBlindAllIn = m_actionEnded = false;
}

void CoinPokerHandHistory::reset()
{
    clearCoinState();
    HandHistory::reset();
}

double CoinPokerHandHistory::ledgerBet(const wxString& name) const
{
    for (const player_record& p : m_players)
        if (p.name == name)
            return p.bet;
    return 0;
}

// Does not fail for an unknown name: it hands out m_scratch, freshly emptied, so what is written
// there is lost. Such a reference holds its content just until the next miss here or in
// maxBetPlayer, which uses the same record.
CoinPokerHandHistory::player_record& CoinPokerHandHistory::getPlayer(const wxString& name)
{
    for (player_record& p : m_players)
        if (p.name == name)
            return p;
    m_scratch = player_record();
    return m_scratch;
}

void CoinPokerHandHistory::increasePlayerBet(const wxString& name, double amount)
{
    for (player_record& p : m_players)
        if (p.name == name)
        {
            p.bet += amount;
            return;
        }
}

bool CoinPokerHandHistory::isCancelled(const wxString& line)
{
    return has(line, "*** HAND CANCELLED ***");
}

bool CoinPokerHandHistory::isSummary(const wxString& line)
{
    return has(line, "*** SHOW DOWN ***") || has(line, "*** SUMMARY ***");
}

bool CoinPokerHandHistory::isHandHeader(const wxString& line)
{
    const size_t at = line.find("Hand #");
    if (at == wxString::npos)
        return false;
    // Action, chat and seat lines name a player before a colon; a header has none before
    // its number.
    const wxString before = line.Mid(0, at);
    return before.find(':') == wxString::npos && before.find(" said, ") == wxString::npos;
}

// ---- Lines ----------------------------------------------------------------------------------

void CoinPokerHandHistory::endHand()
{
    if (m_handOpen)
    {
        // Cleared first, so that several empty lines in a row end the hand once. A hand whose pot
        // was never read, such as a cancelled one, is closed without onHandEnd.
        m_handOpen = false;
        if (m_totalPot > 0)
            onHandEnd(m_totalPot, m_rake, false, 0);
    }
    m_state = GameInfo;
}

void CoinPokerHandHistory::endHandAtHeader()
{
    if (m_state == Summary)
    {
        endHand();
        return;
    }
    // A header before the summary means the hand broke off. It is dropped with an error, and
    // m_handOpen is cleared here because clearCoinState leaves it alone.
    onError("Encountered unexpected end of hand history.");
    m_handOpen = false;
    reset();
}

bool CoinPokerHandHistory::nextLine(wxString line)
{
    if (line.empty())
    {
        endHand();
        return true;
    }
    // The range test relies on the states from Players to Summary being numbered in the order of
    // play.
    if (m_state >= Players && m_state <= Summary && isHandHeader(line))
    {
        endHandAtHeader();
        // Read again as the next hand's first line once the ended hand has been taken.
        pushLine(line, true, false);
        return true;
    }
    switch (m_state)
    {
    case GameInfo:
        processGameInfo(line);
        break;
    case Players:
        processPlayersCoin(line);
        break;
    case Preflop:
        processPreflopCoin(line);
        break;
    case Flop:
    case Turn:
        processStreetCoin(line);
        break;
    case River:
        processRiverCoin(line);
        break;
    case Summary:
        processSummaryCoin(line);
        break;
    // A state without a case, such as Cancelled, reads nothing from the line and just passes it to
    // onLine.
    default:
        break;
    }
    onLine(line);
    return true;
}

// ---- Header ---------------------------------------------------------------------------------

void CoinPokerHandHistory::clearHandState()
{
    m_players.clear();
    m_winnings.clear();
    m_anteAmount = m_totalPot = m_rake = m_bigBlind = m_smallBlind = m_straddleAmount = m_deadAmount = 0;
    m_currentBet = 0;
    m_bigBlindName.clear();
    m_smallBlindName.clear();
    m_bigBlindCount = 0;
    m_boardIndex = 0;
    m_handFlags = 0;
    m_deadWithBig = m_sidePot = m_bigBlindAllIn = m_smallBlindAllIn = m_actionEnded = m_handOpen = false;
    m_noBlindYet = true;
    m_noActionSinceBlind = true;
}

void CoinPokerHandHistory::processGameInfo(wxString& line)
{
    if (has(line, "Hand #"))
    {
        // The line is nextLine's own copy, so onLine later receives the header with the site name
        // added.
        if (!startsWith(line, "CoinPoker"))
            line.Replace("Hand #", "CoinPoker Hand #");
        clearHandState();
        if (processHandTypeCoin(line.Lower()))
        {
            m_handFlags = onRetry(m_handNumber) == 2 ? 0 : 0x200;
            m_handOpen = true;
            onHandBegin(m_handNumber, m_handDate, m_handFlags);
        }
        else
        {
            onError("Was not able to fetch info from hand info line: " + quoted(line));
            reset();
        }
        return;
    }
    if (startsWith(line, "Table"))
        processTableInfoCoin(line);
}

bool CoinPokerHandHistory::processHandTypeCoin(const wxString& lower)
{
    // The order matters: parseLimit needs the tournament number set by fetchHandNo and the game
    // name set by fetchGameType. The first step that fails stops the rest.
    return fetchHandNo(lower) && fetchGameType(lower) && parseLimit(lower) && parseDate(lower);
}

bool CoinPokerHandHistory::fetchHandNo(const wxString& lower)
{
    m_handNumber = between(lower, "hand #", ":");
    // Each hand is read at its own speed: a hyper-turbo hand before it says nothing.
    m_speed = "N";
    if (has(lower, "tournament"))
    {
        m_tournamentNumber = between(lower, "tournament #", ",");
        if (has(lower, "hyper turbo"))
            m_speed = "H";
    }
    else
        m_tournamentNumber.clear();
    if (m_handNumber.empty())
    {
        onFileWarning("No hand number in line " + quoted(lower));
        reset();
        return false;
    }
    return true;
}

bool CoinPokerHandHistory::fetchGameType(const wxString& lower)
{
    // A header that names no known game fails: the previous hand's game is not its game.
    m_gameName.clear();
    if (has(lower, "hold'em"))
        m_gameName = "Holdem";
    else if (has(lower, "omaha"))
        m_gameName = has(lower, "hi/lo") ? "Omaha Hi/Lo" : "Omaha Hi";
    if (m_gameName.empty())
    {
        onFileWarning("Wasn't able to extract game type from line " + quoted(lower));
        reset();
        return false;
    }
    return true;
}

// Keeps digits and points, then drops ".00": "1,000.00" becomes "1000", while "0.50" keeps its
// last zero.
wxString CoinPokerHandHistory::removeTrailingZeros(const wxString& text)
{
    wxString kept;
    for (wxUniChar c : text)
        if ((c >= '0' && c <= '9') || c == '.')
            kept += c;
    kept.Replace(".00", "");
    return kept;
}

bool CoinPokerHandHistory::parseLimit(const wxString& lower)
{
    // Currency signs and codes are removed first, so that "($0.50/$1.00 usd)" is read as
    // "(0.50/1.00)" with small blind 0.50 and big blind 1.
    wxString work = lower.Lower();
    work.Replace("$", "");
    if (!m_tugrikSign.empty())
        work.Replace(m_tugrikSign, "");
    work.Replace(" usd", "");
    work.Replace(" eur", "");

    wxString small = between(work, "(", "/");
    // The big blind follows the "/" after the small blind, so a "hi/lo" before the stakes
    // does not run into it.
    wxString big;
    const size_t open = work.find('(');
    const size_t slash = open == wxString::npos ? wxString::npos : work.find('/', open);
    if (slash != wxString::npos)
    {
        const wxString rest = work.Mid(slash);
        // The big blind ends at the first word that may follow it, or at the closing bracket when
        // there is none.
        if (has(rest, "cpcc"))
            big = between(rest, "/", " cpcc");
        else if (has(rest, "ante"))
            big = between(rest, "/", " ante");
        else if (has(rest, "play"))
            big = between(rest, "/", " play");
        else
            big = between(rest, "/", ")");
    }
    if (small.empty() || big.empty())
    {
        onFileWarning("No big or small blind found in line " + quoted(lower));
        return false;
    }
    small = removeTrailingZeros(small);
    big = removeTrailingZeros(big);

    wxString ante;
    if (has(lower, " ante "))
    {
        // The ante is read up to the next blank, which can take the bracket along: in "(50/100
        // ante 10) " the cut is "10)" and the result " Ante 10".
        wxString text = between(lower, "ante ", " ");
        text.Replace(")", "");
        ante = " Ante " + removeTrailingZeros(text);
    }
    const wxString symbol = CurrencyManager::getSymbol(m_currency);
    const bool tournament = !m_tournamentNumber.empty();
    // A tournament names both blinds and a cash game the big one: "50/100 Ante 10 NL" against the
    // currency symbol with "1 NL". Fixed limit names both in either case.
    if (has(work, "no limit"))
        m_limitText = (tournament ? small + "/" + big : symbol + big) + ante + " NL";
    else if (has(work, "pot limit"))
    {
        m_limitText = (tournament ? small + "/" + big : symbol + big) + ante + " PL";
        if (m_gameName == "Omaha Hi")
            m_limitText += " Hi";
        else if (m_gameName == "Omaha Hi/Lo")
            m_limitText += " Hi/Lo";
    }
    else
        m_limitText = symbol + small + "/" + symbol + big + (tournament ? wxString() : ante);
    return !m_limitText.empty();
}

bool CoinPokerHandHistory::parseDate(const wxString& lower)
{
    // A time followed by " gmt" is looked for first; without one the text after ") - " is taken to
    // the end of the line.
    wxString text = wxGetBetweenReverse(lower, ") ", " gmt", 0, 0);
    if (text.empty())
        text = between(lower, ") - ", "");
    if (text.empty())
    {
        onError("No timestamp specified in hand history");
        m_state = GameInfo;
        return false;
    }
    const wxStringArray pieces = wxTokenize(text, " ", false);
    if (pieces.getCount() < 2)
    {
        onError("Invalid timestamp specified in hand history");
        m_state = GameInfo;
        return false;
    }
    // Just the first two words, date and time, are used, and they are read as UTC.
    m_handDate = Time::ParseAsUTC(pieces[0] + " " + pieces[1] + " UTC");
    if (!m_handDate.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_state = GameInfo;
        return false;
    }
    return true;
}

// ---- Table and seats ------------------------------------------------------------------------

void CoinPokerHandHistory::processTableInfoCoin(const wxString& line)
{
    // From "Table 'Rio' 6-max Seat #3 is the button" come the name Rio, 6 seats and button seat 3.
    // Name and button are required; a missing size stays 0.
    m_tableName = between(line, "'", "'");
    m_maxSeats = wxGetAsInt(between(line, "' ", "-max"), 10, 0);
    m_tableKind = m_tournamentNumber.empty() ? "Cash" : "Tournament";
    m_buttonSeat = wxGetAsInt(between(line, "Seat #", " "), 10, 0);
    // Appends to the text parseLimit made, so "1 NL" at a table of 6 becomes "1 NL (6 max)". The
    // move to Players below keeps this from running twice for one hand.
    if (m_maxSeats != 0 && (has(m_limitText, "NL") || has(m_limitText, "PL")))
        m_limitText += wxString::Format(" (%d max)", m_maxSeats);
    if (!m_tournamentNumber.empty())
        onTnySumTableTypeInfo(static_cast<int>(zqGetAsDouble(m_tableName, 0)), m_maxSeats, m_speed, wxString());
    if (!m_tableName.empty() && m_buttonSeat != 0)
    {
        onHandInfo(m_gameName, m_tableKind, m_tableName, m_limitText, m_tournamentNumber, m_maxSeats);
        onSeatButton(m_buttonSeat);
        m_state = Players;
        return;
    }
    onError("Was not able to fetch info from table info line: " + quoted(line));
    reset();
}

void CoinPokerHandHistory::processPlayersCoin(const wxString& line)
{
    // A player who did not post stays in the ledger but no longer counts as a rival in the
    // uncalled-bet and winner sums.
    if (has(line, "didn't post"))
    {
        getPlayer(beforeColon(line)).contesting = false;
        return;
    }
    // Tested before the seat lines: chat may contain "Seat", and a seat with 0.00 chips has to be
    // passed over here because processPlayerInfo treats an empty stack as an error.
    if (has(line, " said, ") || has(line, "has timed out") || has(line, "activated time-bank") ||
        has(line, "(0.00 in chips)"))
        return;
    if (has(line, "Seat"))
    {
        processPlayerInfo(line);
        return;
    }
    if (has(line, "posts"))
    {
        if (has(line, " blind "))
            processBlindAction(line);
        else if (has(line, " ante "))
            processAnteAction(line);
        else if (has(line, "straddle"))
            processStraddleAction(line);
        return;
    }
    if (has(line, "*** HOLE CARDS ***"))
    {
        startAction();
        return;
    }
    if (has(line, "Uncalled bet"))
    {
        processUncalledCoin(line);
        return;
    }
    if (isCancelled(line))
    {
        m_state = Cancelled;
        return;
    }
    if (has(line, "has reconnected") || has(line, "is disconnected") || has(line, "cancelled") ||
        has(line, "cannot post small blind because of all-in") || has(line, "cannot post big blind because of all-in") ||
        has(line, "# {"))
        return;
    // A summary before the hole cards is a hand that was never played, which is worth a warning;
    // any other line not known by now is an error. Both drop the hand.
    if (isSummary(line))
        onWarning("Encountered cancelled hand history.", false);
    else
        onError("Unrecognized line with players actions " + quoted(line));
    reset();
}

void CoinPokerHandHistory::processPlayerInfo(const wxString& line)
{
    const wxString name = between(line, ": ", " (");
    const int seat = wxGetAsInt(between(line, "Seat ", ":"), 10, 0);
    const double stack = amountBetween(line, "(", " in chips");
    if (name.empty())
    {
        onError("No player name in line " + quoted(line));
        reset();
        return;
    }
    if (std::fabs(stack) < 0.001)
    {
        onError("Player " + name + " is without chips.");
        reset();
        return;
    }
    if (seat == 0)
    {
        onError("Player " + name + " has no seat.");
        reset();
        return;
    }
    // A table line without its size sets no bound.
    if (m_maxSeats > 0 && seat > m_maxSeats)
    {
        onError(wxString::Format("Player %s has seat {%d} that is bigger then max seats.", name, seat));
        reset();
        return;
    }
    if (m_players.empty())
        m_players.reserve(10);
    player_record record;
    record.seat = seat;
    record.name = name;
    record.stack = stack;
    // The order of the seat lines is kept, because "player_cards:" lines in the summary name a
    // player by position in this list.
    m_players.push_back(record);
    onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
}

// The posts must come in file order: the split of a dead post needs the big blind already read,
// and an all-in big blind is completed from the small one.
void CoinPokerHandHistory::processBlindAction(const wxString& line)
{
    const wxString name = beforeColon(line);
    double amount = convertCurrencyToDollars(between(line, "blind ", ""));
    if (has(line, "(dead)"))
    {
        // This post is one sum of dead small and live big blind: with a big blind of 1, an amount
        // of 1.50 is reported as 0.50 dead and 1 live, while the ledger takes the full 1.50.
        if (has(line, "dead) and big blind "))
        {
            m_deadWithBig = true;
            amount = convertCurrencyToDollars(between(line, "big blind ", ""));
        }
        else
            amount = convertCurrencyToDollars(between(line, "dead) ", ""));
        player_record& player = getPlayer(name);
        player.bet += amount;
        player.postedDead = true;
        if (m_deadWithBig)
        {
            m_deadAmount = amount - m_bigBlind;
            onBlindPostDead(name, amount - m_bigBlind);
            onBlindPostBig(name, m_bigBlind, 0);
        }
        else
        {
            m_deadAmount = amount;
            onBlindPostDead(name, amount);
        }
        return;
    }
    if (has(line, "small"))
    {
        m_smallBlind = amount;
        m_noActionSinceBlind = true;
        m_noBlindYet = false;
        player_record& player = getPlayer(name);
        // The cut above ran to the end of the line and took the all-in words along, so the amount
        // is read again up to them.
        if (has(line, "all-in"))
        {
            amount = amountBetween(line, "blind ", " and is all-in");
            m_smallBlind = amount;
            player.allIn = true;
            m_smallBlindAllIn = true;
        }
        player.bet += m_smallBlind;
        onBlindPostSmall(name, amount, 0);
        m_smallBlindName = name;
        if (amount - m_currentBet > 0.001)
            m_currentBet = amount;
        return;
    }
    if (has(line, "big"))
    {
        ++m_bigBlindCount;
        m_bigBlind = amount;
        m_noBlindYet = false;
        player_record& player = getPlayer(name);
        if (has(line, "all-in"))
        {
            amount = amountBetween(line, "blind ", " and is all-in");
            // A short big blind does not lower the level the others have to meet. With a small
            // blind of 50 and an all-in big blind of 30, m_bigBlind and m_currentBet become 100,
            // while the player is booked with 30.
            m_bigBlind = m_smallBlind > 0.001 ? 2 * m_smallBlind : amount;
            player.allIn = true;
            m_bigBlindAllIn = true;
        }
        m_noActionSinceBlind = true;
        player.bet += amount;
        // Just the first big blind of a hand is the live one; a further player posting it is
        // reported as a dead post.
        if (m_bigBlindCount == 1)
            onBlindPostBig(name, amount, 0);
        else
            onBlindPostDead(name, amount);
        m_currentBet = m_bigBlind;
        m_bigBlindName = name;
    }
}

// The ante goes into the ledger like a bet. It also sets m_currentBet, which a larger small blind,
// a straddle or the big blind then replaces, so that the level excludes the antes once blinds are
// posted.
void CoinPokerHandHistory::processAnteAction(const wxString& line)
{
    double amount = convertCurrencyToDollars(between(line, "ante ", ""));
    if (std::fabs(amount) < 0.001 && has(line, "all-in"))
        amount = amountBetween(line, "ante ", " and");
    const wxString name = beforeColon(line);
    onAntePost(name, amount);
    m_currentBet = amount;
    player_record& player = getPlayer(name);
    player.bet += amount;
    if (has(line, "all-in"))
        player.allIn = true;
    if (amount != 0)
        m_anteAmount = amount;
}

void CoinPokerHandHistory::processStraddleAction(const wxString& line)
{
    const wxString name = beforeColon(line);
    const double amount = convertCurrencyToDollars(between(line, "straddle ", ""));
    onStraddle(name, amount);
    player_record& player = getPlayer(name);
    player.bet += amount;
    m_straddleAmount = amount;
    // A straddle below the level already reached does not lower it.
    if (amount - m_currentBet > 0.001)
        m_currentBet = amount;
    player.straddled = true;
}

void CoinPokerHandHistory::startAction()
{
    // With antes alone there is nothing to call, so the betting starts from level 0 although the
    // ledger already holds the antes.
    if (m_noBlindYet)
        m_currentBet = 0;
    m_state = Preflop;
    // The hand flags tell the listener about posts that are out of the ordinary, so they can be
    // completed only now, after the last post.
    if (std::fabs(m_bigBlind) < 0.001)
        m_handFlags |= kFlagNoBigBlind;
    if (m_deadWithBig)
        m_handFlags |= kFlagDeadWithBig;
    onActionBegin(m_handFlags);
}

// ---- Streets --------------------------------------------------------------------------------

Array<wxString> CoinPokerHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    // The last bracket is the one wanted: "*** TURN *** [Ah Kd 2c] [5h]" gives the single card 5h,
    // which is what the card counts of the street lines rely on.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString text = line.Mid(open + 1);
    const size_t close = text.find(']');
    if (close != wxString::npos)
        text = text.Mid(0, close);
    const wxStringArray pieces = wxTokenize(text, " ", false);
    for (int i = 0; i < pieces.getCount(); ++i)
        cards.add(pieces[i]);
    return cards;
}

void CoinPokerHandHistory::fetchPlayerCards(const wxString& line)
{
    onShowdown(beforeColon(line), extractCards(line), has(line, "mucks"));
}

bool CoinPokerHandHistory::isActionLine(const wxString& line)
{
    // More than a test: shown cards are reported and a side pot is noted here, so this must be
    // called once for each line.
    if (has(line, "shows"))
        fetchPlayerCards(line);
    if (has(line, " side-pot"))
        m_sidePot = true;
    if (!has(line, ":"))
        return false;
    // These lines can carry a colon after a name as well, but hold no betting action.
    for (const char* part : {"doesn't show hand", "timed out", "activated time-bank", "has reconnected", " said, ",
                             " shows ", " side-pot", " mucks"})
        if (hasText(line, part))
            return false;
    return true;
}

// Dead money is left out of the comparison, as it does not count toward the level to call. Of
// equal bets the earlier seat is returned, and when nobody has bet, the scratch record.
CoinPokerHandHistory::player_record& CoinPokerHandHistory::maxBetPlayer()
{
    player_record* best = nullptr;
    double bestValue = 0;
    for (player_record& p : m_players)
    {
        const double value = p.bet - (p.postedDead ? m_deadAmount : 0);
        if (value - bestValue > 0.001)
        {
            best = &p;
            bestValue = p.bet;
        }
    }
    if (best)
        return *best;
    m_scratch = player_record();
    return m_scratch;
}

// Returns the level raised to and books the raiser's new total for the hand. After 3 each preflop
// and a flop bet of 5, the highest total is 8 and m_currentBet is 5; "raises to 15" then gives 8 +
// 15 - 5 = 18, which is the 3 from before plus 15.
double CoinPokerHandHistory::raiseAmount(const wxString& line, player_record& raiser)
{
    const player_record& top = maxBetPlayer();
    // Copied before anything is booked, because the highest bettor can be the raiser's own record.
    const double topBet = top.bet;
    const bool topDead = top.postedDead;
    if (has(line, " to "))
    {
        double target = has(line, " all-in") ? amountBetween(line, "to ", " ") : amountBetween(line, "to ", "");
        double contribution = 0;
        if (near(topBet, m_smallBlind + m_anteAmount) && m_smallBlind > 0.001 && m_smallBlind - m_bigBlind > 0.001)
            contribution = m_anteAmount + target;
        else
        {
            const double m = topBet - (m_noBlindYet && isPreflop() ? m_anteAmount : 0);
            // The big blind is all-in for less than the level, so the highest total says nothing
            // about it. With blinds of 50 and a short 30, level 100 and no ante, a raise to 200
            // must book 200; the usual sum would give 50 + 200 - 100 = 150.
            if (m_bigBlindAllIn && isPreflop() && m_currentBet - m + m_anteAmount > 0.001)
                contribution = m_anteAmount + target;
            else
                contribution = m + target - m_currentBet;
            // With antes and no blinds the written level includes the ante. For an ante of 10,
            // "raises to 40" gives a level of 30, and the ledger goes from 10 to 40.
            if (m_noBlindYet && m_anteAmount > 0.001 && isPreflop())
            {
                contribution -= m_anteAmount;
                target -= m_anteAmount;
            }
            // Dead money of the highest bettor must not pass into the raiser's total; the raiser's
            // own is added back below.
            if (topDead)
                contribution -= m_deadAmount;
        }
        m_currentBet = target;
        const double dead = raiser.postedDead ? m_deadAmount : 0;
        if (near(raiser.bet, m_anteAmount) && m_noBlindYet && isPreflop())
            raiser.bet += dead + contribution;
        else
            raiser.bet = dead + contribution;
        return target;
    }
    if (has(line, "is all-in"))
    {
        // Without " to " the line gives the chips added, so the level is derived. With a highest
        // total of 3, a raiser at 1 and level 3, adding 9 gives 9 - 3 + 1 + 3 = 10.
        const double add = amountBetween(line, "raises ", " ");
        const double m = topBet - (topDead ? m_deadAmount : 0);
        const double p = raiser.bet - (raiser.postedDead ? m_deadAmount : 0);
        double level = 0;
        if (m_bigBlindAllIn && isPreflop() && m_currentBet - m + m_anteAmount > 0.001)
            level = add;
        else
            level = add - m + p + m_currentBet;
        m_currentBet = level;
        raiser.bet += add;
        return level;
    }
    return 0;
}

// Reads the action and books it in the ledger, while the caller sends the event for its own
// street. The amount is the chips added for a call or bet, but the level reached for a raise.
bool CoinPokerHandHistory::parseActionCoin(const wxString& line, wxString& name, e_action& kind, double& amount,
                                           bool& allIn)
{
    name = beforeColon(line);
    wxString verb = between(line, ": ", " ");
    // A verb that ends the line, as in "Bob: folds", has no blank after it.
    if (verb.empty())
        verb = between(line, ": ", "");
    amount = 0;
    player_record& player = getPlayer(name);
    // The amount normally ends the line. When words follow it, as in "calls 20 and is all-in", and
    // the first reading gives 0, the cut is made at the next blank.
    const auto readAmount = [&](const wxString& word) {
        double value = convertCurrencyToDollars(between(line, word, ""));
        if (std::fabs(value) < 0.001)
            value = amountBetween(line, word, " ");
        return value;
    };
    if (verb == L"folds")
    {
        kind = e_fold;
        player.contesting = false;
    }
    else if (verb == L"checks")
        kind = e_check;
    else if (verb == L"calls")
    {
        kind = e_call;
        // Folds and checks leave this flag set: it tells the later sums whether any chips went in
        // beyond the posts.
        m_noActionSinceBlind = false;
        amount = readAmount("calls ");
        player.bet += amount;
    }
    else if (verb == L"bets")
    {
        kind = e_bet;
        m_noActionSinceBlind = false;
        amount = readAmount("bets ");
        m_currentBet = amount;
        player.bet += amount;
    }
    else if (verb == L"raises")
    {
        kind = e_raise;
        m_noActionSinceBlind = false;
        amount = raiseAmount(line, player);
    }
    else
    {
        onFileWarning("Unknown action " + quoted(verb));
        return false;
    }
    allIn = has(line, "is all-in");
    if (allIn)
        player.allIn = true;
    return true;
}

void CoinPokerHandHistory::processPreflopCoin(const wxString& line)
{
    if (startsWith(line, "Dealt to"))
    {
        onDownCards(between(line, "Dealt to ", " ["), extractCards(line), true);
        return;
    }
    if (isActionLine(line))
    {
        wxString name;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseActionCoin(line, name, kind, amount, allIn))
            onPreflopAction(name, kind, amount, allIn, kAllActionFlags);
        return;
    }
    // Winnings are taken from the summary, so this line is passed over here and not counted twice.
    if (has(line, "collected") && has(line, "from pot"))
        return;
    if (startsWith(line, "Uncalled bet"))
    {
        processUncalledCoin(line);
        return;
    }
    if (has(line, "*** FLOP ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 3)
        {
            onFlop(cards[0], cards[1], cards[2], m_boardIndex);
            m_state = Flop;
        }
        else
        {
            onError("Invalid flop line encountered: " + line);
            // Back in GameInfo the rest of this hand has no effect on the betting, and reading
            // resumes at the next header.
            m_state = GameInfo;
        }
        return;
    }
    if (isSummary(line))
        moveToSummaryState(line);
    else if (isCancelled(line))
        m_state = Cancelled;
}

void CoinPokerHandHistory::processStreetCoin(const wxString& line)
{
    // One handler serves flop and turn, and this flag chooses the event, the heading that ends the
    // street and the state that follows.
    const bool flop = m_state == Flop;
    if (isActionLine(line))
    {
        wxString name;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseActionCoin(line, name, kind, amount, allIn))
        {
            if (flop)
                onFlopAction(name, kind, amount, allIn, kAllActionFlags);
            else
                onTurnAction(name, kind, amount, allIn, kAllActionFlags);
        }
        // A line that looks like an action but has an unknown verb ends here too; parseActionCoin
        // has already warned about it.
        return;
    }
    if (has(line, "collected") && has(line, "from pot"))
        return;
    if (startsWith(line, "Uncalled bet"))
    {
        processUncalledCoin(line);
        return;
    }
    if (hasText(line, flop ? "*** TURN ***" : "*** RIVER ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() != 1)
        {
            onError((flop ? "Invalid turn line encountered: " : "Invalid river line encountered: ") + line);
            m_state = GameInfo;
            return;
        }
        if (flop)
        {
            onTurn(cards[0], m_boardIndex);
            m_state = Turn;
        }
        else
        {
            onRiver(cards[0], m_boardIndex);
            m_state = River;
        }
        return;
    }
    if (isSummary(line))
        moveToSummaryState(line);
    else if (isCancelled(line))
        m_state = Cancelled;
}

void CoinPokerHandHistory::processRiverCoin(const wxString& line)
{
    if (isActionLine(line))
    {
        wxString name;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseActionCoin(line, name, kind, amount, allIn))
            onRiverAction(name, kind, amount, allIn, kAllActionFlags);
        return;
    }
    if (has(line, "collected") && has(line, "from pot"))
        return;
    if (startsWith(line, "Uncalled bet"))
    {
        processUncalledCoin(line);
        return;
    }
    if (isSummary(line))
        moveToSummaryState(line);
    else if (isCancelled(line))
        m_state = Cancelled;
}

void CoinPokerHandHistory::moveToSummaryState(const wxString& line)
{
    // After "*** SHOW DOWN ***" the action end waits for "*** SUMMARY ***", because shown cards or
    // a further board may still come in between.
    m_state = Summary;
    if (has(line, "*** SUMMARY ***"))
    {
        onActionEnd();
        m_actionEnded = true;
    }
}

void CoinPokerHandHistory::processUncalledCoin(const wxString& line)
{
    if (startsWith(line, "Uncalled bet"))
    {
        const double amount = amountBetween(line, "(", ")");
        const wxString name = between(line, "returned to ", "");
        onUncalledBet(name, amount, true);
        // The returned chips leave the ledger, so the sums over all bets match what was really
        // played for.
        getPlayer(name).bet -= amount;
        if (std::fabs(maxBetPlayer().bet) < 0.001)
            m_currentBet = 0;
        return;
    }
    // From here on the returned bet is computed, for the empty line passed at "Game ended". With
    // nothing but posts there is no bet to return; fetchResult corrects uneven blinds itself.
    if (m_noActionSinceBlind)
        return;
    player_record& top = maxBetPlayer();
    // The highest bet of the others counts as matched. Players out of the hand are left out,
    // except when a side pot was seen.
    double second = 0;
    for (const player_record& p : m_players)
        if (p.name != top.name && (p.contesting || m_sidePot) && p.bet - second > 0.001)
            second = p.bet;
    // Bets of 300 and 200 return 100. Nothing is returned when nobody else has a bet, or when the
    // lead is exactly the leader's dead money: 1.50 against 1 with 0.50 dead. A bet already
    // returned by its own line leaves no lead and is not reported again.
    if (top.bet - second > 0.001 && second != 0 && (!top.postedDead || !near(top.bet, second + m_deadAmount)))
    {
        const double diff = top.bet - second;
        onUncalledBet(top.name, diff, true);
        m_totalPot -= diff;
        top.bet -= diff;
    }
}

// ---- Summary --------------------------------------------------------------------------------

void CoinPokerHandHistory::addPlayerWin(const wxString& name, double amount)
{
    // Sums are kept by player and board, so 10 from a main pot and 5 from a side pot on one board
    // become a single win of 15.
    for (auto& entry : m_winnings)
        if (entry.first == name)
        {
            for (auto& board : entry.second)
                if (board.first == m_boardIndex)
                {
                    board.second += amount;
                    return;
                }
            entry.second.emplace_back(m_boardIndex, amount);
            return;
        }
    m_winnings.emplace_back(name, std::vector<std::pair<int, double>>{{m_boardIndex, amount}});
}

void CoinPokerHandHistory::reportWinnings(const wxString& name)
{
    // Sends one event for each board the player collected on, and none for a player without an
    // entry.
    for (const auto& entry : m_winnings)
        if (entry.first == name)
            for (const auto& board : entry.second)
                onWinner(name, board.second, false, false, board.first);
}

bool CoinPokerHandHistory::furtherBoard(const wxString& line, int count, const char* street)
{
    // The first repeated street opens the next board. The state goes back to that street, so the
    // remaining streets are read by the usual handlers and reported under the same board index.
    ++m_boardIndex;
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() != count)
    {
        onError(wxString::Format("Invalid %s line encountered: ", street) + line);
        m_state = GameInfo;
        return false;
    }
    if (count == 3)
    {
        onFlop(cards[0], cards[1], cards[2], m_boardIndex);
        m_state = Flop;
    }
    else if (wxString(street) == "turn")
    {
        onTurn(cards[0], m_boardIndex);
        m_state = Turn;
    }
    else
    {
        onRiver(cards[0], m_boardIndex);
        m_state = River;
    }
    return true;
}

void CoinPokerHandHistory::fetchPotRake(const wxString& line)
{
    // The pot is kept net of the rake: "Total pot 100 | Rake 5" gives a pot of 95 and a rake of 5.
    // The deduction may also be labelled "CC".
    m_totalPot = amountBetween(line, "Total pot ", " |");
    if (has(line, "Rake"))
        m_rake = convertCurrencyToDollars(between(line, "| Rake ", ""));
    else if (has(line, "CC"))
        m_rake = convertCurrencyToDollars(between(line, "| CC ", ""));
    m_totalPot -= m_rake;
}

bool CoinPokerHandHistory::fetchResult(const wxString& line)
{
    // "showed" alone is not enough to tell a loser, as a winner's line can hold both "showed" and
    // "won".
    const bool loser = has(line, "folded") || (has(line, "showed") && !has(line, "won")) || has(line, "mucked");
    if (loser)
    {
        const wxString name = between(line, ": ", " ");
        if (has(line, "folded before Flop"))
            getPlayer(name).contesting = false;
        // A hand without a win in its seat line may still have collected on some board, so the
        // sums kept by addPlayerWin are sent.
        if (has(line, "showed"))
            reportWinnings(name);
        return true;
    }
    if (!has(line, "collected") && !has(line, "won"))
    {
        onFileWarning("Unrecognized summary line " + quoted(line));
        return false;
    }
    const wxString name = between(line, ": ", " ");
    // With several boards the collected lines give the win for each board, which the single sum in
    // the seat line cannot. A player without such an entry falls through to the seat line.
    if (m_boardIndex > 0)
        for (const auto& entry : m_winnings)
            if (entry.first == name)
            {
                reportWinnings(name);
                return true;
            }
    double won = has(line, "collected") ? amountBetween(line, "collected (", ")") : amountBetween(line, "won (", ")");
    double bets = 0;
    for (const player_record& p : m_players)
        bets += p.bet;
    // Nobody can win more than the ledger holds. If 100 was returned and 400 is left, a written
    // win of 500 is cut to 400.
    if (won - bets > 0.001)
        won = bets;

    const player_record& top = maxBetPlayer();
    // Both blinds are all-in and nothing followed, so processUncalledCoin returned nothing. With a
    // small blind of 30 and a big blind of 80, a win of 110 becomes 30 + 110 - 80 = 60, the part
    // that was matched.
    if (m_bigBlindAllIn && m_smallBlindAllIn && m_noActionSinceBlind && top.name == m_bigBlindName)
    {
        const double s = getPlayer(m_smallBlindName).bet;
        const double topBet = maxBetPlayer().bet;
        if (topBet - s > 0.001)
            won = s + won - topBet;
    }
    else if (m_bigBlindAllIn && m_noActionSinceBlind && !m_smallBlindAllIn)
    {
        // The big blind is all-in for less than the small blind posted. With 50 against 30 a small
        // blind winning 80 gets 80 - 20 = 60, as 20 was never matched.
        const player_record& big = maxBetPlayer();
        if (big.name == m_smallBlindName && name == m_smallBlindName)
        {
            const double topBet = big.bet;
            const double diff = topBet - getPlayer(m_bigBlindName).bet;
            if (diff > 0.001 && won - diff > 0.001)
                won -= diff;
        }
    }

    // Counts the players still in with more than the ante at stake. If there is just one, the win
    // is reported as uncontested through the third argument of onWinner.
    int contenders = 0;
    for (const player_record& p : m_players)
        if (p.contesting && p.bet > 0.001 && (m_anteAmount <= 0.001 || !near(p.bet, m_anteAmount)))
            ++contenders;
    bool alone = contenders == 1;
    if (alone)
    {
        const player_record winner = getPlayer(name);
        if (winner.straddled)
        {
            // Everyone gave way to the straddle, so its part above the big blind was not matched:
            // a win of 3.50 with a straddle of 2 and a big blind of 1 becomes 2.50.
            if (m_noActionSinceBlind && m_straddleAmount > m_bigBlind)
            {
                alone = false;
                if (onRetry() >= 1)
                    won = won - m_straddleAmount + m_bigBlind;
            }
            else if (winner.allIn)
            {
                alone = false;
                // The all-in is matched only up to the highest bet of the others: with 40 against
                // 10, a win of 55 becomes 10 + 55 - 40 = 25.
                double m = 0;
                for (const player_record& p : m_players)
                    if (p.name != name && p.bet - m > 0.001)
                        m = p.bet;
                won = m + won - winner.bet;
            }
        }
    }
    onWinner(name, won, alone, false, -1);
    return true;
}

void CoinPokerHandHistory::processSummaryCoin(const wxString& line)
{
    if (has(line, "side-pot"))
        m_sidePot = true;
    if (startsWith(line, "Game ended"))
    {
        // Players with no more than the ante in are taken out first, so that their bets do not
        // count as a match in the computation that follows.
        for (player_record& p : m_players)
            if (near(p.bet, m_anteAmount))
                p.contesting = false;
        processUncalledCoin(wxString());
        return;
    }
    if (startsWith(line, "Total pot"))
    {
        fetchPotRake(line);
        return;
    }
    if (startsWith(line, "Seat"))
    {
        fetchResult(line);
        return;
    }
    // The pattern stops after the blank, so headings with further words after the street name
    // match too. Any of these three streets seen in the summary belongs to another board.
    if (has(line, "*** FLOP "))
    {
        furtherBoard(line, 3, "flop");
        return;
    }
    if (has(line, "*** TURN "))
    {
        furtherBoard(line, 1, "turn");
        return;
    }
    if (has(line, "*** RIVER "))
    {
        furtherBoard(line, 1, "river");
        return;
    }
    if (has(line, ": shows [") || has(line, "mucks"))
    {
        fetchPlayerCards(line);
        return;
    }
    // Tested after the "Seat" lines, whose "collected (" results belong to fetchResult.
    if (has(line, " collected "))
    {
        addPlayerWin(line.Mid(0, line.find(" collected")), amountBetween(line, " collected ", " from "));
        return;
    }
    if (has(line, "*** SUMMARY ***"))
    {
        // The action end is still due when the summary was entered by "*** SHOW DOWN ***"; the
        // flag keeps it from going out twice.
        if (!m_actionEnded)
        {
            onActionEnd();
            m_actionEnded = true;
        }
        return;
    }
    if (startsWith(line, "player_cards: "))
    {
        // The number is a place in m_players counted from 0, so "player_cards: 2 Ah Kd" deals to
        // the third seat read. Seats passed over for lack of chips are not counted. A missing
        // number gives -1 and is refused with those past the end.
        const long position = wxGetAsInt(between(line, "player_cards: ", " "), 10, -1);
        const wxString rest = between(line, "player_cards: ", "");
        const wxString cardsText = rest.AfterFirst(' ');
        if (position < 0 || position >= static_cast<long>(m_players.size()))
            return;
        Array<wxString> cards;
        const wxStringArray pieces = wxTokenize(cardsText, " ", false);
        for (int i = 0; i < pieces.getCount(); ++i)
            cards.add(pieces[i]);
        onDownCards(m_players[static_cast<size_t>(position)].name, cards, true);
    }
}
