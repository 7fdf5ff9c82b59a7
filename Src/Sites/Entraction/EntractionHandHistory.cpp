/*
 * Parses the text hands of this site in two passes. nextLine gathers the lines of a hand, because
 * the header can't be reported without the date, which stands in the "Game ended" line.
 * processHand then replays the gathered lines through dispatch, which picks a handler by m_state,
 * and the handlers report to the HandHistory callbacks. verifyLine runs first in the handlers
 * after the header and moves the hand on to the next street or the summary. m_state serves both
 * passes: 1 and 2 while gathering, 1 and 3 to 8 while replaying.
 */
#include "Sites/Entraction/EntractionHandHistory.h"

#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;

wxString twoDecimals(double value)
{
    return wxFormatNumber(value, 2, false);
}
}

// The ten name slots match the seat range 1 to 10 that processPlayers enforces; seat n is kept at
// index n - 1. The euro sign is spelled out in UTF-8 for the case that the currency table has none
// yet.
EntractionHandHistory::EntractionHandHistory()
    : HandHistory(SITE_ID, "Entraction", "IGT Poker Network (Entraction)")
    , m_seatNames(10)
    , m_euroSign(CurrencyManager::sm_eur.empty() ? wxString::FromUTF8("\xE2\x82\xAC") : CurrencyManager::sm_eur)
{
}

EntractionHandHistory::~EntractionHandHistory() = default;

bool EntractionHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    return has(text, "Game # ") && has(text, "\nDealer:     ");
}

// Lines already gathered for an unfinished hand are dropped when the next "Game # " line clears
// the buffer.
void EntractionHandHistory::reset()
{
    m_state = 1;
}

// Blanks count as thousands separators, and a comma counts as the decimal mark when exactly two
// characters follow it: "1 234,50" becomes "1234,50" and then "1234.50".
double EntractionHandHistory::convertCurrency(const wxString& text)
{
    wxString money = replaced(text, " ", "");
    if (money.length() >= 3 && money[money.length() - 3] == ',')
        money[money.length() - 3] = '.';
    return convertCurrencyToDollars(money);
}

Array<wxString> EntractionHandHistory::extractCards(const wxString& text)
{
    return wxTokenize(text, " -", false);
}

// Gathers one hand. The end is marked by a "Rake:" line or, for a hand without one, by the first
// blank line after a "wins:" line. The hand is replayed once both that mark and the "Game ended"
// line have been seen, in either order.
bool EntractionHandHistory::nextLine(wxString line)
{
    if (m_state == 1)
    {
        if (!starts(line, "Game # "))
            return true;
        m_lines.clear();
        m_lines.push_back(line);
        m_state = 2;
        m_winsSeen = false;
        m_endReady = false;
        m_endedLine.clear();
        m_pendingAllIns.clear();
        return true;
    }
    if (m_state != 2)
        return true;
    m_lines.push_back(line);
    if (starts(line, "Game ended"))
        m_endedLine = line;
    else if (has(line, "wins:"))
        m_winsSeen = true;
    else if (starts(line, "Rake:"))
        m_endReady = true;
    else if (m_winsSeen && line.empty())
        m_endReady = true;
    if (m_endReady && !m_endedLine.empty())
        processHand();
    return true;
}

// Replays the gathered lines from state 1, so the first one is read as the header. An aborted hand
// ends without onHandEnd; otherwise the totals collected by processSummary are reported there.
void EntractionHandHistory::processHand()
{
    m_state = 1;
    m_abortHand = false;
    m_restartHand = false;
    size_t index = 0;
    while (index < m_lines.size())
    {
        wxString line = m_lines[index];
        if (!line.empty())
            dispatch(line);
        if (m_abortHand)
            break;
        // When verifyLine meets a second header, the index stays put, so the same line is
        // dispatched again in state 1 and opens a new hand.
        const bool again = m_restartHand;
        if (again)
        {
            m_restartHand = false;
            m_state = 1;
        }
        // Blank lines are not dispatched, but they are still passed on, written as "..".
        onLine(line.empty() ? wxString("..") : line);
        if (!again)
            ++index;
    }
    if (m_abortHand)
        m_abortHand = false;
    else
        onHandEnd(m_totalWon, m_rake, false, 0);
    m_lines.clear();
    m_state = 1;
}

// State 3 covers seats and blinds, 4 to 7 the four betting rounds and 8 the summary. State 2
// belongs to gathering and does not occur in a replay.
void EntractionHandHistory::dispatch(wxString& line)
{
    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 3:
        processPlayers(line);
        break;
    case 4:
        processPreflop(line);
        break;
    case 5:
        processFlop(line);
        break;
    case 6:
        processTurn(line);
        break;
    case 7:
        processRiver(line);
        break;
    case 8:
        processSummary(line);
        break;
    default:
        break;
    }
}

// Moves the hand on when a line opens a later part. The new state is set before the matching
// handler is called, as that handler calls verifyLine again and would otherwise recurse without
// end. The line is then already dealt with, which is why the street handlers compare m_state with
// their own number after this returns.
bool EntractionHandHistory::verifyLine(wxString& line)
{
    if (m_abortHand)
        return false;
    if (m_state != 5 && starts(line, "Flop   "))
    {
        m_state = 5;
        processFlop(line);
    }
    else if (m_state != 6 && starts(line, "Turn   "))
    {
        m_state = 6;
        processTurn(line);
    }
    else if (m_state != 7 && starts(line, "River   "))
    {
        m_state = 7;
        processRiver(line);
    }
    else if (m_state != 8 && (has(line, " didn't show hand") || has(line, " shows: ") || has(line, " wins: ")))
    {
        // Betting is closed before the first showdown or win line is reported, whichever street
        // the hand stopped on.
        onActionEnd();
        m_state = 8;
        processSummary(line);
    }
    // The nested handler may have refused its street, in which case the caller must not go on with
    // the line.
    if (m_abortHand)
        return false;
    if (starts(line, "Game # "))
    {
        onError("Encountered unexpected end of hand history.");
        m_state = 1;
        m_restartHand = true;
        return false;
    }
    return true;
}

void EntractionHandHistory::processGameInfo(wxString& line)
{
    if (!has(line, "Texas Hold'em ") && !has(line, "Omaha "))
    {
        // The rest of a hand of a game this parser does not read is skipped, with this one
        // message.
        onWarning("Unrecognized game type: " + line, false);
        m_abortHand = true;
        return;
    }
    // For a no limit cash game, "EUR 0,50/1,00" is cut down step by step to a label such as "€1
    // NL", while the blinds are kept as numbers in m_smallBlind and m_bigBlind.
    m_handNumber = between(line, "Game # ", " - ");
    wxString stakes = between(line, "Hold'em ", " - ");
    if (stakes.empty())
    {
        stakes = between(line, "Omaha ", " - ");
        if (has(line, "5-Card"))
        {
            onError("5-Card Omaha is not supported.");
            m_abortHand = true;
            return;
        }
    }
    m_tableName = betweenLast(line, "Table \"", "\"");
    const wxString dateText = after(m_endedLine, " ended ");

    const wxString lower = line.Lower();
    wxString suffix;
    if (has(lower, "hold'em"))
        m_game = "Holdem";
    else if (has(lower, "omaha high"))
    {
        m_game = "Omaha Hi";
        suffix = " Hi";
        // The text was cut right after "Omaha ", so it still begins with "High"; dropping that
        // word leaves the limit name in front for the tests below.
        stakes = has(stakes, " ") ? after(stakes, " ") : wxString();
    }
    else
    {
        m_game = "Omaha Hi/Lo";
        suffix = " Hi/Lo";
        stakes = after(stakes, "Hi/Lo ");
    }

    // Half pot limit is handled as pot limit: without "Half " the text matches the "Pot Limit "
    // test below.
    if (starts(stakes, "Half Pot Limit"))
        stakes = replaced(stakes, "Half ", "");
    wxString mark;
    if (starts(stakes, "No Limit "))
    {
        mark = " NL";
        stakes = stakes.Mid(9);
    }
    else if (starts(stakes, "Pot Limit "))
    {
        mark = " PL";
        stakes = stakes.Mid(10);
    }
    else if (starts(stakes, "Fixed Limit "))
        stakes = stakes.Mid(12);

    // The first word left is the currency of a cash game. Without a known one the hand is taken as
    // a tournament, whose stakes are plain chip counts.
    const wxString word = has(stakes, " ") ? before(stakes, " ") : wxString();
    bool cash = true;
    if (word == "USD")
    {
        m_currencySymbol = "$";
        stakes = stakes.Mid(word.length());
    }
    else if (word == "EUR")
    {
        m_currencySymbol = m_euroSign;
        stakes = stakes.Mid(word.length());
    }
    else if (word == "Fun")
    {
        onFileWarning("Play money hands are not supported.");
        m_state = 1;
        m_abortHand = true;
        return;
    }
    else
    {
        m_currencySymbol.clear();
        cash = false;
    }

    // A comma is a decimal mark in cash stakes but a thousands separator in chips: "0,50/1,00"
    // becomes "0.50/1.00", while "1,000/2,000" becomes "1000/2000".
    stakes = replaced(stakes, ",", cash ? "." : "");

    wxString ante;
    if (has(stakes, " Ante"))
        ante = between(stakes, "and ", " Ante");
    else if (has(stakes, " ante"))
        ante = between(stakes, "and ", " ante");

    if (has(stakes, "/"))
    {
        m_smallBlind = convertCurrency(before(stakes, "/"));
        // The added blank closes the big blind when nothing follows it, so that between finds its
        // end mark.
        stakes += " ";
        m_bigBlind = convertCurrency(between(stakes, "/", " "));
        const wxString& symbol = m_currencySymbol;
        // No limit and pot limit cash games are labelled by the big blind alone, with the ante if
        // there is one, as in "$1 Ante $0.10 NL". Fixed limit games and tournaments show both
        // blinds, as in "10/20 NL".
        if (cash && !mark.empty() && ante.empty())
            stakes = symbol + twoDecimals(m_bigBlind) + mark;
        else if (cash && !mark.empty())
            stakes = symbol + twoDecimals(m_bigBlind) + " Ante " + symbol + ante + mark;
        else
            stakes = symbol + twoDecimals(m_smallBlind) + "/" + symbol + twoDecimals(m_bigBlind) + mark;
    }
    stakes = replaced(stakes, ".00", "");
    // An amount written without its leading zero gets one, so "$.50" turns into "$0.50".
    if (!m_currencySymbol.empty())
        stakes = replaced(stakes, m_currencySymbol + ".", m_currencySymbol + "0.");
    stakes += suffix;

    if (cash)
    {
        // processSummary relies on an empty tournament id to recognise a cash hand.
        m_tourneyId.clear();
        m_gameType = "Cash";
    }
    else
    {
        // The tournament id is the second word from the end of the table name: "€5+0.50 Daily
        // 123456 7" gives "123456".
        const size_t last = m_tableName.rfind(' ');
        const size_t secondLast = last == wxString::npos || last == 0 ? wxString::npos : m_tableName.rfind(' ', last - 1);
        const wxString tail = secondLast == wxString::npos ? m_tableName : m_tableName.Mid(secondLast + 1);
        m_tourneyId = before(tail, " ");
        // A name that begins with a currency sign also carries the buy-in and fee, which go in
        // front of the stakes: "€5+0.50 Daily 123456 7" at 10/20 no limit gives "€5.00+€0.50|10/20
        // NL". This comes after the ".00" removal, so the buy-in keeps its decimals.
        if (starts(m_tableName, m_euroSign) || starts(m_tableName, "$"))
        {
            m_currencySymbol = m_tableName.Left(1);
            const wxString buyIn = between(m_tableName, m_currencySymbol, "+");
            wxString fee = between(m_tableName, "+", " ");
            if (has(fee, "/"))
                fee = before(fee, "/");
            stakes = wxString::Format("%s%.2f+%s%.2f", m_currencySymbol, wxGetAsDouble(buyIn, 0),
                                      m_currencySymbol, wxGetAsDouble(fee, 0)) +
                     "|" + stakes;
        }
        m_gameType = "Tournament";
    }

    m_limitText = stakes;
    m_mainPotWinner.clear();
    m_blindsPosted = 0;
    m_totalWon = 0;
    m_rake = 0;
    // parseAction finds players by these names, so names left from the previous hand could match
    // lines of this one.
    for (wxString& name : m_seatNames)
        name.clear();

    const wxDateTime date = Time::LegacyParseDate(dateText, true);
    if (!date.IsValid())
    {
        onError("Invalid date: " + dateText);
        m_lines.clear();
        return;
    }
    onHandBegin(m_handNumber, date, 0);
    if (!cash)
    {
        const char* type = mark.empty() ? "Limit" : (mark == " NL" ? "No Limit" : "Pot Limit");
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(type), m_currencySymbol);
    }
    // Set last, so that the early returns above don't let later lines be read as seats and blinds.
    m_state = 3;
}

void EntractionHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (starts(line, "Players") && line.EndsWith(":"))
    {
        // The seat count first appears here, so onHandInfo waits for this line instead of being
        // sent with the header. "(max 6)" adds " (6 max)" to the limit text; tables of 9 or 10
        // seats get no such mark.
        const wxString count = between(line, "(max ", ")");
        const int seats = wxGetAsInt(count, 10, 0);
        if (seats >= 1 && seats <= 8)
            m_limitText += " (" + count + " max)";
        onHandInfo(m_game, m_gameType, m_tableName, m_limitText, m_tourneyId, seats);
    }
    else if (starts(line, "Dealer:                    "))
    {
        // The client writes the name one column further right than the label's padding;
        // a seat name never begins with a blank.
        const wxString name = trimmed(after(line, ":                    "));
        // The button is found by name, so the seat lines have to come before the dealer line.
        for (size_t seat = 0; seat < m_seatNames.size(); ++seat)
            if (!m_seatNames[seat].empty() && m_seatNames[seat] == name)
            {
                onSeatButton(static_cast<int>(seat) + 1);
                break;
            }
    }
    else if (has(line, " Ante "))
    {
        onAntePost(trimmedRight(before(line, " Ante ")), convertCurrency(betweenLast(line, "(", ")")));
    }
    else if (starts(line, "Small Blind:   "))
    {
        onBlindPostSmall(trimmedRight(between(line, ":                ", "(")), convertCurrency(betweenLast(line, "(", ")")),
                         0);
        ++m_blindsPosted;
    }
    else if (starts(line, "Big Blind:   "))
    {
        onBlindPostBig(trimmedRight(between(line, ":                  ", "(")), convertCurrency(betweenLast(line, "(", ")")),
                       0);
        ++m_blindsPosted;
    }
    else if (starts(line, "Small + Big Blind:   ") || starts(line, "Blind out of turn:   "))
    {
        onBlindPostDead(trimmedRight(between(line, ":          ", "(")), convertCurrency(betweenLast(line, "(", ")")));
        // This post counts as one blind, just like the two above; flushAllinBlinds uses the count
        // to tell what an all-in line stands for.
        ++m_blindsPosted;
    }
    else if (!has(line, " was dealt:  "))
    {
        // What is left may be a seat line such as "Bob  (EUR 100,00 in seat 3)". The three parts
        // are cut out first, and the line is taken as a seat only if none of them is empty.
        const wxString name = trimmedRight(before(line, "  ("));
        wxString stack = betweenLast(line, "(", " in seat ");
        const wxString seatText = betweenLast(line, " in seat ", ")");
        if (has(line, "  (") && !name.empty() && !stack.empty() && !seatText.empty())
        {
            // The currency word in front of the stack is dropped: "EUR 100,00" leaves "100,00".
            if (has(stack, " "))
                stack = after(stack, " ");
            // Clamped to 1 to 10, as the number indexes the ten name slots; unreadable text falls
            // back to 0 and so to seat 1.
            const int seat = std::min(10, std::max(1, wxGetAsInt(seatText, 10, 0)));
            onPlayerInfo(seat, name, convertCurrency(stack), 0, false, wxString(), 0);
            m_seatNames[static_cast<size_t>(seat - 1)] = name;
        }
        else if (has(line, "All-In"))
            m_pendingAllIns.push_back(line);
        else if (has(line, " Call") || has(line, " Fold") || has(line, " Check") || has(line, " Raise"))
        {
            flushAllinBlinds();
            // flushAllinBlinds may already have moved the hand to state 4, and onActionBegin must
            // not be sent a second time.
            if (m_state == 3)
            {
                m_state = 4;
                onActionBegin(HAND_FLAGS);
            }
            processPreflop(line);
        }
    }
    else
    {
        // Held blinds are reported before the player's cards.
        flushAllinBlinds();
        const wxString name = before(line, " was dealt");
        onDownCards(name, extractCards(trimmed(after(line, ": "))), true);
        if (m_state == 3)
        {
            m_state = 4;
            onActionBegin(HAND_FLAGS);
        }
    }
}

// Decides what the held all-in lines were. With one blind posted they are big blinds, with none
// they are judged by amount, and with two or more they are preflop actions.
void EntractionHandHistory::flushAllinBlinds()
{
    if (m_pendingAllIns.empty())
        return;
    const std::vector<wxString> pending = m_pendingAllIns;
    m_pendingAllIns.clear();
    for (const wxString& entry : pending)
    {
        wxString line = entry;
        const wxString name = trimmedRight(before(line, "  All-In"));
        const double amount = convertCurrency(betweenLast(line, "(", ")"));
        if (m_blindsPosted == 1)
            onBlindPostBig(name, amount, 0);
        else if (m_blindsPosted == 0)
        {
            // With a small blind of 10 and held all-ins of 8 and 15, the 8 is posted as the small
            // blind and raises the count to 1, so the 15 becomes the big blind. A single held
            // all-in is taken as the big blind whatever its amount.
            if (amount > m_smallBlind || pending.size() == 1)
                onBlindPostBig(name, amount, 0);
            else
            {
                onBlindPostSmall(name, amount, 0);
                ++m_blindsPosted;
            }
        }
        else
        {
            // processPreflop ignores lines outside state 4, so the betting has to be opened first.
            if (m_state == 3)
            {
                m_state = 4;
                onActionBegin(HAND_FLAGS);
            }
            processPreflop(line);
        }
    }
}

// Splits an action line into player, action and amount. False means there is nothing for
// emitAction to report: no seated player, an unknown word or a payback.
bool EntractionHandHistory::parseAction(const wxString& line, wxString& name, e_action& action, double& amount,
                                        bool& allIn)
{
    const wxString* player = nullptr;
    // The four blanks after the name keep a short name from matching a longer one: for "Ann B
    // Call", the seat "Ann" fails and "Ann B" matches. Empty seats are skipped, as an empty name
    // would fit any line that starts with four blanks.
    for (const wxString& seat : m_seatNames)
        if (!seat.empty() && line.length() >= seat.length() + 4 && line.compare(0, seat.length(), seat) == 0 &&
            starts(line.Mid(seat.length(), 4), "    "))
        {
            player = &seat;
            break;
        }
    if (!player)
        return false;
    name = *player;
    const wxString rest = trimmed(line.Mid(name.length() + 1));
    const wxString word = before(rest, " ");
    amount = 0;
    allIn = false;
    if (word == "Fold")
        action = e_fold;
    else if (word == "Check")
        action = e_check;
    else if (word == "Call" || word == "Bet" || word == "Raise")
    {
        action = word == "Call" ? e_call : (word == "Bet" ? e_bet : e_raise);
        amount = convertCurrency(betweenLast(line, "(", ")"));
    }
    else if (word == "All-In")
    {
        // The amount stays 0 here, unlike for a call, bet or raise; the all-in is conveyed by the
        // action and the flag.
        action = e_allin;
        allIn = true;
    }
    else if (word == "Payback")
    {
        // Returned chips are reported from here and not as an action, hence the false.
        onUncalledBet(name, convertCurrency(betweenLast(line, "(", ")")), false);
        return false;
    }
    else
        return false;
    return true;
}

void EntractionHandHistory::emitAction(const wxString& line)
{
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, name, action, amount, allIn))
        return;
    // Action lines look the same on every street, so m_state decides which callback gets them.
    switch (m_state)
    {
    case 4:
        onPreflopAction(name, action, amount, allIn, ALL_FLAGS);
        break;
    case 5:
        onFlopAction(name, action, amount, allIn, ALL_FLAGS);
        break;
    case 6:
        onTurnAction(name, action, amount, allIn, ALL_FLAGS);
        break;
    case 7:
        onRiverAction(name, action, amount, allIn, ALL_FLAGS);
        break;
    default:
        break;
    }
}

void EntractionHandHistory::refuseStreet(const wxString& message)
{
    // The rest of the hand cannot be read in order: one message, and the hand is skipped.
    onError(message);
    m_state = 1;
    m_abortHand = true;
}

void EntractionHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line) || m_state != 4)
        return;
    emitAction(line);
}

void EntractionHandHistory::processFlop(wxString& line)
{
    if (!verifyLine(line) || m_state != 5)
        return;
    if (starts(line, "Flop    "))
    {
        const Array<wxString> cards = extractCards(trimmed(after(line, "Flop ")));
        // The flop line must hold exactly three cards; any other count drops the whole hand
        // through refuseStreet.
        if (cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], 0);
        else
            refuseStreet("Invalid flop line encountered: " + line);
        return;
    }
    emitAction(line);
}

void EntractionHandHistory::processTurn(wxString& line)
{
    if (!verifyLine(line) || m_state != 6)
        return;
    if (starts(line, "Turn   "))
    {
        const Array<wxString> cards = extractCards(trimmed(after(line, "Turn ")));
        // The turn line repeats the flop, so four cards are expected and the last one is new.
        if (cards.getCount() == 4)
            onTurn(cards[3], 0);
        else
            refuseStreet("Invalid turn line encountered: " + line);
        return;
    }
    emitAction(line);
}

void EntractionHandHistory::processRiver(wxString& line)
{
    if (!verifyLine(line) || m_state != 7)
        return;
    if (starts(line, "River  "))
    {
        const Array<wxString> cards = extractCards(trimmed(after(line, "River ")));
        // The river line holds the full board of five, of which the last card is new.
        if (cards.getCount() == 5)
            onRiver(cards[4], 0);
        else
            refuseStreet("Invalid river line encountered: " + line);
        return;
    }
    emitAction(line);
}

// Reads shown cards, winnings and rake. Winnings add up in m_totalWon and the rake is kept in
// m_rake until processHand passes both to onHandEnd.
void EntractionHandHistory::processSummary(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (has(line, " shows:    "))
    {
        const Array<wxString> cards = extractCards(trimmed(between(line, " shows:    ", " (")));
        onShowdown(trimmedRight(before(line, " shows:   ")), cards, false);
    }
    else if (has(line, " didn't show hand ("))
    {
        const Array<wxString> cards = extractCards(trimmed(between(line, " didn't show hand (", ")")));
        onShowdown(trimmedRight(before(line, " didn't show hand")), cards, false);
    }
    else if (has(line, " wins"))
    {
        wxString mark;
        // The label that matched is kept, because the name is cut off before it and the amount
        // after it.
        for (const char* candidate : {" wins:   ", " wins high:   ", " wins low:   "})
            if (has(line, candidate))
            {
                mark = candidate;
                break;
            }
        if (mark.empty())
            return;
        const wxString name = trimmedRight(before(line, mark));
        wxString text = trimmed(between(line, mark, " ("));
        if (text.empty())
            text = trimmed(after(line, mark));
        // Cash amounts start with a currency word, which is dropped: "EUR 30,00 main pot" leaves
        // "30,00 main pot". Tournament amounts have none, so they are left whole.
        if (m_tourneyId.empty() && has(text, " "))
            text = after(text, " ");
        if (has(text, " main pot"))
            m_mainPotWinner = name;
        const wxString plain = replaced(replaced(replaced(replaced(text, " main", ""), " split", ""), " side", ""), " pot", "");
        // An amount without a pot label is skipped for a player already credited with the main
        // pot, as it would count the same chips twice. After "30,00 main pot" and "10,00 side pot"
        // for Bob, a plain "40,00" for him is ignored and the total stays 40.
        if (plain == text && name == m_mainPotWinner)
            return;
        const double amount = convertCurrency(plain);
        m_totalWon += amount;
        onWinner(name, amount, false, false, -1);
    }
    else if (starts(line, "Rake:   "))
        m_rake = convertCurrency(afterLast(line, " "));
}
