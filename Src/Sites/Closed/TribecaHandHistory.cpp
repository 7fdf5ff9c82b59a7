/*
 * Turns the "[stamp] : message" lines of one file into parse events, driven by m_state: 1 waits
 * for a game line and "Hand Start.", 2 reports the hand info, 3 reads seats and posts, 4 to 7 are
 * preflop, flop, turn and river, and 8 is the summary, which "Hand is over." takes back to 1.
 * supportsHistory has to run first, because it fixes m_year, from which each hand's date is built.
 * A game line is read before its hand is opened, so its data wait in members. The hooks behind the
 * year question are shared between parsers and guarded by locks.
 */
#include "Sites/Closed/TribecaHandHistory.h"

#include <mutex>

#include <wx/filename.h>
#include <wx/log.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
constexpr unsigned long long ALL_FLAGS = ~0ULL;
const ClosedHandHistory::Settings kSettings{"Stage #", "holdem"};
// Sites whose files share the "[stamp] : message" form.
const char* const kOtherSites[] = {"Bodog", "Bovada", "Ignition"};

// Guards the two hooks while they are swapped or copied. The question itself runs outside this
// lock, so a long wait for its answer does not block the setters.
std::mutex g_hooksLock;
// Held for as long as a question is open. The question must not call supportsHistory with a file
// name on its own thread, since a std::mutex cannot be taken twice.
std::mutex g_askLock;
TribecaHandHistory::YearQuestion g_question;
TribecaHandHistory::StampSource g_stamp;
// Starts at 0, which is also the stamp supportsHistory uses when no source is installed, so a
// program that never installs one asks nothing.
std::atomic<int> g_timeImportStarted{0};

wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

wxString messageOf(const wxString& line)
{
    return cut(line, " : ", "");
}

// The seat of a message "Seat n : ...", 0 for any other.
int seatMessage(const wxString& message)
{
    // The blank and colon belong to the prefix, so "Seat 10 :" is not taken for seat 1.
    for (int seat = 1; seat <= SEATS; ++seat)
        if (starts(message, wxString::Format("Seat %d :", seat)))
            return seat;
    return 0;
}
}

TribecaHandHistory::YearQuestion TribecaHandHistory::setYearQuestion(YearQuestion question)
{
    std::lock_guard<std::mutex> lock(g_hooksLock);
    // The swap leaves the former question in the parameter, so the caller gets it back and can
    // restore it later.
    std::swap(g_question, question);
    return question;
}

void TribecaHandHistory::setStampSource(StampSource source)
{
    std::lock_guard<std::mutex> lock(g_hooksLock);
    g_stamp = std::move(source);
}

int TribecaHandHistory::timeImportStarted()
{
    return g_timeImportStarted.load();
}

TribecaHandHistory::TribecaHandHistory()
    : ClosedHandHistory(SITE_ID, L"Tribeca", kSettings)
    , m_euroSign(CurrencyManager::sm_eur)
{
}

TribecaHandHistory::~TribecaHandHistory() = default;

bool TribecaHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    if (wxFindIgnoreCase(text, "] : ", 0) < 0)
        return false;
    for (const char* site : kOtherSites)
        if (has(text, site))
            return false;
    // 0 means the year is not known yet. A sample tested without a file name leaves it at 0 and
    // asks no question.
    m_year = 0;
    if (fileName.empty())
        return true;

    YearQuestion question;
    int stamp = 0;
    {
        std::lock_guard<std::mutex> lock(g_hooksLock);
        question = g_question;
        // The source is called with g_hooksLock held, so it must not call either setter.
        stamp = g_stamp ? g_stamp() : 0;
    }
    {
        // The files of one import are read by several workers at once: the others wait
        // here while the question of their import is open, so that they read its answer.
        std::lock_guard<std::mutex> asking(g_askLock);
        if (stamp != g_timeImportStarted.load())
        {
            // Stored before the question runs, so a question that is given up is not put again for
            // the next file of the same import.
            g_timeImportStarted = stamp;
            // Without an answer (no question, or it was given up) the stored settings hold.
            if (question)
                question();
        }
    }
    if (Options::getBoolean("Site.Tribeca", "UseFileYear", false))
    {
        wxDateTime modified;
        // Keeps wxWidgets from logging a message when the file's times cannot be read; m_year then
        // stays 0 and the stored setting is used.
        wxLogNull quiet;
        if (wxFileName(fileName).GetTimes(nullptr, &modified, nullptr) && modified.IsValid())
            m_year = modified.GetYear(wxDateTime::Local);
    }
    if (m_year == 0)
        m_year = Options::getInteger("Site.Tribeca", "Year", 2000);
    return true;
}

bool TribecaHandHistory::nextLine(wxString line)
{
    // An exact repeat of the line before is dropped without even an onLine. Empty lines are exempt
    // and run through the current state.
    if (!line.empty() && line == m_lastLine)
        return true;
    m_lastLine = line;
    if (has(line, " to respond"))
        return true;
    switch (m_state)
    {
    case 1:
        processGameInfo(line);
        break;
    case 2:
        if (!verifyLine(line, true))
            break;
        // The hand info goes out with the first accepted line after "Hand Start."; that same line
        // is then read as a player line, as it may already name a seat.
        onHandInfo(m_gameName, m_gameKind, m_tableName, m_stakes, wxString(), 0);
        if (!m_gameLineSeen)
            shouldImport(false);
        m_state = 3;
        processPlayers(line);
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
    default:
        break;
    }
    onLine(line);
    return true;
}

void TribecaHandHistory::processGameInfo(const wxString& line)
{
    if (line.EndsWith("Hand Start."))
    {
        // With m_year 2008 the stamp "[Mar 5 12:30:00]" becomes "Mar 5, 2008 12:30:00".
        const wxStringArray words = wxTokenize(cut(line, "[", "] : "), " ", false);
        wxDateTime when;
        // A stamp of fewer than three words names no time.
        if (words.getCount() >= 3)
            when = Time::LegacyParseDate(
                words[0] + " " + words[1] + ", " + wxString::Format("%d", m_year) + " " + words[2], true);
        if (!when.IsValid())
        {
            // Staying in state 1 skips the hand: its lines are passed over until the next "Hand
            // Start.".
            m_state = 1;
            onError("Invalid date specified in hand history");
            return;
        }
        onHandBegin(m_handNumber, when, 2);
        // The game line came before the hand was opened, so it is passed on again to become part
        // of this hand's text.
        onLine(m_gameLine);
        m_totalPot = 0;
        m_rake = 0;
        m_blindsPosted = 0;
        // Without this a dealer line could match a player who sat there in the previous hand.
        for (int i = 0; i < SEATS; ++i)
            m_seatNames[i].clear();
        m_actionEndReported = false;
        m_flopReported = false;
        m_turnReported = false;
        m_riverReported = false;
        m_state = 2;
        return;
    }
    if (has(line, "-"))
        processGameLine(line);
}

void TribecaHandHistory::processGameLine(const wxString& line)
{
    m_gameLine = line;
    m_gameLineSeen = true;
    // "Lucky Star 1234-567 Holdem No Limit $1/$2" is cut before " Holdem"; the last blank of the
    // rest parts the table "Lucky Star" from "1234-567", which gives the hand number 1234567.
    wxString head = cut(line, "", " Holdem");
    if (head.empty())
        head = cut(line, "", " Omaha");
    const size_t blank = head.rfind(' ');
    m_tableName = blank == wxString::npos ? wxString() : head.Mid(0, blank);
    const wxString number = blank == wxString::npos ? head : head.Mid(blank + 1);
    const wxString gameText = number.empty() ? line : after(line, number);
    m_handNumber = replaced(number, "-", "");

    const wxString lower = gameText.Lower();
    wxString suffix;
    if (!getGameType(lower, suffix))
    {
        m_state = 1;
        onWarning("Unrecognized game type: " + lower, false);
        return;
    }
    m_stakes = lower;
    // No limit and pot limit keep just the big blind: "$1/$2" gives the stakes "$2 NL" and a big
    // blind of 2. Fixed limit keeps both bets, and its big blind is the amount before the slash,
    // so "Limit $2/$4" gives 2.
    const wxString limit = has(lower, " no limit ") ? " NL" : has(lower, " pot limit ") ? " PL" : "";
    if (!limit.empty())
    {
        // The blinds' "/", not the one of "hi/lo".
        wxString amount = has(m_stakes, "/") ? afterLast(m_stakes, "/") : m_stakes;
        amount.Replace(".00", "");
        m_stakes = amount + limit;
        m_bigBlind = money(amount);
    }
    else
        m_bigBlind = money(cut(line, "Limit ", "/"));
    m_stakes += suffix;
    m_stakes.Replace(".00", "");
    m_stakes.Replace("$.", "$0.");
    m_stakes.Replace(m_euroSign + ".", m_euroSign + "0.");
    // "limit " has to come last: removed earlier, it would leave a stray "no" or "pot" in the
    // stakes.
    for (const char* word : {"holdem ", "no limit ", "pot limit ", "limit "})
        m_stakes.Replace(word, "");
    m_stakes.Trim(true).Trim(false);
    m_gameKind = "Cash";
}

void TribecaHandHistory::processPlayers(const wxString& line)
{
    if (!verifyLine(line, true))
        return;
    const wxString message = messageOf(line);
    if (line.EndsWith("is the dealer."))
    {
        const wxString name = cut(line, " : ", " is the dealer.");
        // Seats are counted from 1 and m_seatNames from 0. The seat lines must have been read
        // before the dealer line for a match.
        for (int i = 0; i < SEATS; ++i)
            if (m_seatNames[i] == name)
            {
                onSeatButton(i + 1);
                return;
            }
        onInfo("Can't Find Button");
        return;
    }
    if (has(line, " blind.") && !has(line, "refused to post"))
    {
        processPost(line, message);
        return;
    }
    if (has(line, " joins the table "))
    {
        const wxString name = cut(line, "", " joins the table ");
        const int seat = wxGetAsInt(after(line, " at seat #"), 10, 0);
        if (seat < 1 || seat > SEATS)
        {
            onWarning(wxString::Format("Invalid seat number %d: ", seat) + line, false);
            return;
        }
        onPlayerInfo(seat, name, 0, 0, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        return;
    }
    if (const int seat = seatMessage(message))
    {
        wxString name = cut(message, " : ", " has ");
        if (name.EndsWith(" sits out"))
            name.Truncate(name.length() - 9);
        // The stack is the last word of the line; the blank put in front gives afterLast a
        // separator in any case.
        const double stack = money(afterLast(" " + line, " "));
        onPlayerInfo(seat, name, stack, 0, false, wxString(), 0);
        m_seatNames[seat - 1] = name;
        return;
    }
    if (message == "Dealing Hole Cards.")
    {
        m_state = 4;
        onActionBegin(82);
    }
}

// Amounts come from m_bigBlind, not from the line. The first two blind posts of a hand are live
// when called small or big; later ones are dead posts.
void TribecaHandHistory::processPost(wxString line, const wxString&)
{
    if (line.EndsWith(" and is all-in"))
        line.Truncate(line.length() - 14);
    const wxString player = cut(messageOf(line), "", " posted ");
    const wxString kind = cut(line, "posted ", " blind").Lower();
    const double big = m_bigBlind;
    if (has(line, " ante "))
    {
        onAntePost(player, big);
        return;
    }
    const int number = m_blindsPosted++;
    if (number <= 1)
    {
        if (kind == "small")
            onBlindPostSmall(player, big * 0.5, 0);
        else if (kind == "big")
            onBlindPostBig(player, big, 0);
        else
            onBlindPostDead(player, big);
        return;
    }
    // With a big blind of 2, "[dead] small blind" posts 1 dead, and a big blind "and dead small
    // blind" posts 2 and then 1, both dead.
    if (has(line, "[dead] small blind"))
        onBlindPostDead(player, big * 0.5);
    else
    {
        onBlindPostDead(player, big);
        if (has(line, "and dead small blind"))
            onBlindPostDead(player, big * 0.5);
    }
}

Array<wxString> TribecaHandHistory::extractCards(const wxString& text)
{
    Array<wxString> cards;
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside.Truncate(close);
    // Makes each rank one character: "[10h 9c]" gives "Th" and "9c".
    inside.Replace("10", "T");
    for (const wxString& card : wxTokenize(inside, " ", false))
        cards.add(card);
    return cards;
}

wxString TribecaHandHistory::getPlayerString(const wxString& text)
{
    // The markers are tried in this order, not by their place in the text. An empty result also
    // tells processStreet that the message is no action.
    for (const char* marker : {" posted ", " has ", " called ", " folded.", " checked.", " bet ", " raised "})
    {
        const size_t at = text.find(marker);
        if (at != wxString::npos)
            return text.Mid(0, at);
    }
    return wxString();
}

// The caller must pass amount 0 and allIn false: an amount already set is kept, and allIn is only
// ever set to true here.
HandHistory::e_action TribecaHandHistory::parseAction(const wxString& message, wxString& player, double& amount,
                                                     bool& allIn)
{
    player = getPlayerString(message);
    wxString rest = message.Mid(player.length());
    wxString verb = cut(rest, " ", " ").Lower();
    if (verb.empty())
        verb = cut(rest, " ", ".").Lower();
    // A call and raise in one message is a single raise of both parts: "called $2 and raised $4"
    // gives 6.
    if (verb == "called" && has(rest, "raised"))
    {
        const double call = money(cut(rest, " called ", " and "));
        wxString raiseText = cut(rest, " raised ", " ");
        if (raiseText.empty())
            raiseText = after(rest, " raised ");
        verb = "raised";
        amount = call + money(raiseText);
    }
    // An all-in goes out as a call with the all-in flag, whatever its verb was; a sum made above
    // is kept.
    if (has(rest, "is All-in"))
    {
        verb = "called";
        allIn = true;
    }
    e_action kind = e_none;
    if (verb == "folded")
        kind = e_fold;
    else if (verb == "checked")
        kind = e_check;
    else if (verb == "called")
        kind = e_call;
    else if (verb == "bet")
        kind = e_bet;
    else if (verb == "raised")
        kind = e_raise;
    else
    {
        // Shown cards are reported from here, then e_none tells the caller that there is no action
        // to pass on.
        if (verb == "show" || verb == "mucks")
        {
            const Array<wxString> cards = extractCards(message);
            if (cards.getCount() > 0)
                onShowdown(player, cards, false);
        }
        player.clear();
        amount = 0;
        return e_none;
    }
    wxString text = message;
    if (text.EndsWith(" and is All-in"))
    {
        allIn = true;
        // With the ending gone the amount is the last word again: "Bob bet $5 and is All-in"
        // leaves "$5" at the end.
        text.Truncate(text.length() - 14);
    }
    if (amount < 0.001 && (kind == e_call || kind == e_bet || kind == e_raise))
        amount = money(afterLast(" " + text, " "));
    return kind;
}

void TribecaHandHistory::processStreet(const wxString& line, int street)
{
    if (!verifyLine(line, true))
        return;
    const wxString message = messageOf(line);
    if (street == 4)
    {
        if (seatMessage(message))
        {
            // The cards stand in the message without brackets, so they are added for extractCards,
            // which looks for the last "[".
            onDownCards(cut(message, " : ", " has "), extractCards("[" + after(message, " has ") + "]"), true);
            return;
        }
    }
    else if (starts(message, "Board cards "))
    {
        processBoard(message);
        return;
    }
    if (!getPlayerString(message).empty() && !(street == 7 && has(message, ": shows")))
    {
        wxString player;
        double amount = 0;
        bool allIn = false;
        const e_action kind = parseAction(message, player, amount, allIn);
        // A line that names no action (a shown hand, an unknown verb) changes nothing.
        if (kind == e_none)
            return;
        switch (street)
        {
        case 4:
            onPreflopAction(player, kind, amount, allIn, ALL_FLAGS);
            break;
        case 5:
            onFlopAction(player, kind, amount, allIn, ALL_FLAGS);
            break;
        case 6:
            onTurnAction(player, kind, amount, allIn, ALL_FLAGS);
            break;
        default:
            onRiverAction(player, kind, amount, allIn, ALL_FLAGS);
            break;
        }
        return;
    }
    checkNextSection(line);
}

void TribecaHandHistory::checkNextSection(const wxString& line)
{
    // Chat can quote any phrase, so it must not move the hand to another street.
    if (has(line, "said, \""))
        return;
    const wxString message = messageOf(line);
    if (starts(message, "Dealing flop."))
        m_state = 5;
    else if (starts(message, "Dealing turn."))
        m_state = 6;
    else if (starts(message, "Dealing river."))
        m_state = 7;
    if (has(message, " wins ") || has(message, " ties "))
    {
        // The winning line is itself the first summary line, so it is processed at once; a
        // "Showdown!" line carries no data and just changes the state.
        m_state = 8;
        processSummary(line);
    }
    else if (m_state != 8 && starts(message, "Showdown!"))
        m_state = 8;
}

void TribecaHandHistory::processBoard(const wxString& message)
{
    // A board line lists the whole board so far, and the flags let each street out once. Four
    // cards after a reported flop give the turn alone; five cards at once give flop, turn and
    // river in order.
    const Array<wxString> cards = extractCards(message);
    if (!m_flopReported && cards.getCount() >= 3)
    {
        onFlop(cards[0], cards[1], cards[2], 0);
        m_flopReported = true;
    }
    if (!m_turnReported && cards.getCount() >= 4)
    {
        onTurn(cards[3], 0);
        m_turnReported = true;
    }
    if (!m_riverReported && cards.getCount() >= 5)
    {
        onRiver(cards[4], 0);
        m_riverReported = true;
    }
}

void TribecaHandHistory::processSummary(const wxString& line)
{
    const wxString message = messageOf(line);
    if (seatMessage(message))
    {
        onShowdown(cut(message, " : ", " has "), extractCards("[" + after(message, " has ") + "]"), false);
        return;
    }
    if (starts(line, "Total Pot("))
    {
        m_totalPot = money(cut(line, "Pot(", ")"));
        m_rake = money(cut(line, "Rake (", ")"));
        return;
    }
    for (const char* verb : {" wins ", " ties "})
    {
        if (!has(message, verb))
            continue;
        // The action end must precede the first winner and go out once, though a split pot has
        // several winner lines.
        if (!m_actionEndReported)
        {
            onActionEnd();
            m_actionEndReported = true;
        }
        const wxString winner = before(message, verb);
        const wxString rest = after(message, verb);
        onWinner(winner, money(has(rest, " ") ? before(rest, " ") : wxString()), false, false, -1);
        return;
    }
    if (starts(message, "Board cards "))
    {
        processBoard(message);
        return;
    }
    if (message == "Hand is over.")
    {
        // Passed on before onHandEnd so that the closing line still belongs to the hand it ends.
        onLine(line);
        onHandEnd(m_totalPot, m_rake, false, 0);
        m_state = 1;
    }
}
