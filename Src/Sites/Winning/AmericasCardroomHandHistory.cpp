/*
 * Turns hand text, fed one line at a time, into calls on the HandHistory base. nextLine() cleans a
 * line and passes it to a step chosen by m_state: 1 waits for a header, 2 reads the table, 3 seats
 * and blinds, 4 to 7 the betting streets, 8 the showdown and 9 the summary. A blank line closes
 * the hand and goes back to 1. Seat lines fill parallel per-player lists, which later steps use to
 * recognise names and check amounts. A bomb pot mark or a reported uncalled bet can outlive its
 * hand and change how the next header's hand is read.
 */
#include "Sites/Winning/AmericasCardroomHandHistory.h"

#include <algorithm>
#include <cmath>

#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Winning/WinningText.h"

using namespace SiteText;
using namespace WinningText;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;
// Tolerance for comparing money held as doubles. It is smaller than a cent, so rounding noise is
// ignored but a one cent difference still counts.
constexpr double EPS = 0.001;

double dollars(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The text between the last `start` and the next `end` after it.
wxString lastBetween(const wxString& text, const wxString& start, const wxString& end)
{
    // Searching from the right picks the last group on the line. In "*** TURN *** [Ah Kd 2c] [3s]"
    // the brackets give "3s", the new card, and not the flop. A missing start or end gives an
    // empty string, which callers use as "not found".
    const size_t at = text.rfind(start);
    if (at == wxString::npos)
        return wxString();
    const wxString rest = text.Mid(at + start.length());
    const size_t stop = rest.find(end);
    return stop == wxString::npos ? wxString() : rest.Mid(0, stop);
}

// Removes every occurrence of the literal, in any letter case, in place.
void removeNoCase(wxString& text, const char* literal)
{
    // Most lines hold no parenthesis at all, and nearly none a "(b" or "(B".
    bool candidate = false;
    // This quick test skips the lowercase copies below for most lines. It works only for literals
    // that contain "(b" in some letter case, as both literals used by nextLine() do; any other
    // literal would be left in the text.
    for (size_t at = text.find('('); at != wxString::npos && !candidate; at = text.find('(', at + 1))
        candidate = at + 1 < text.length() && (text[at + 1] == 'b' || text[at + 1] == 'B');
    if (!candidate)
        return;
    const wxString part(literal);
    const wxString lowerPart = part.Lower();
    for (;;)
    {
        // The position is found in a lowered copy but used on the original, so the rest of the
        // line keeps its letter case. The search starts again after each erase because positions
        // have moved.
        const size_t at = text.Lower().find(lowerPart);
        if (at == wxString::npos)
            return;
        text.erase(at, part.length());
    }
}}

AmericasCardroomHandHistory::AmericasCardroomHandHistory()
    : HandHistory(2400, "Yatahay Network", "Winning Poker Network")
{
}

AmericasCardroomHandHistory::~AmericasCardroomHandHistory() = default;

bool AmericasCardroomHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // Another network's "Hand #" text names its site on a line of its own ("Site: Seals With
    // Clubs"); the network's own texts have no such line.
    return (starts(text, "Hand #") || starts(text, "Game Hand #") || has(text, "\nHand #") ||
            has(text, "\nGame Hand #")) &&
           !has(text, "\nSite: ");
}

// Puts the parser back to waiting for a header. The per-player lists are left alone, since
// processGameInfo() empties them at the next header. Clearing m_factsTaken makes the next line
// read the file name again.
void AmericasCardroomHandHistory::reset()
{
    HandHistory::reset();
    m_state = 1;
    m_bombPotPending = false;
    m_blindAllIn = false;
    m_lastSmallBlind = m_lastBigBlind = m_lastAnte = 0;
    m_uncalledReported = false;
    m_factsTaken = false;
}

bool AmericasCardroomHandHistory::isSeatLine(const wxString& line)
{
    // "Seat 1: " to "Seat 10: ".
    if (!starts(line, "Seat ") || line.length() < 8)
        return false;
    const wxUniChar first = line[5];
    if (first == '1' && line[6] == '0')
        return line.length() >= 9 && line[7] == ':' && line[8] == ' ';
    return first >= '1' && first <= '9' && line[6] == ':' && line[7] == ' ';
}

// Cheap filter used before the player name is looked up. It looks for the words anywhere in the
// line, so parseAction() still has to check that the verb directly follows a known player.
bool AmericasCardroomHandHistory::isActionLine(const wxString& line)
{
    for (const char* word : {" folds", " checks", " calls ", " bets ", " raises ", " shows ", " caps ", " collected "})
        if (has(line, word))
            return true;
    return false;
}

// Gives a zero-based board number: "*** FLOP 2 ***" is 1, while a plain "*** FLOP ***" or one
// numbered 1 is 0. processSummary() subtracts one from its own board numbers to match.
int AmericasCardroomHandHistory::getBoardIndex(const wxString& line)
{
    if (has(line, " 2 ***"))
        return 1;
    if (has(line, " 3 ***"))
        return 2;
    if (has(line, " 4 ***"))
        return 3;
    return 0;
}

// Cards come either in brackets or after a tab, sometimes with only the closing bracket. The
// branches tell these layouts apart by which of the marks are present, and a line that fits none
// gives an empty array.
Array<wxString> AmericasCardroomHandHistory::extractCards(const wxString& line)
{
    wxString text = line;
    // Drops a quote that directly follows a tab, since it would otherwise stick to the first card
    // and make it three characters long.
    if (text.find('\t') != wxString::npos)
        text.Replace(wxS("\t\""), wxS("\t"));
    const bool open = has(text, "[");
    const bool close = has(text, "]");
    const bool tab = has(text, "\t");
    wxString cards;
    bool found = true;
    if (!open && close && tab)
        cards = before(text.Mid(text.rfind('\t') + 1), "]");
    else if (open && close)
        cards = lastBetween(text, "[", "]");
    else if (has(text, "showed") && tab)
        cards = before(text.Mid(text.rfind('\t') + 1), "and");
    else if (!open && !close && tab)
        cards = trimmed(trimmedRight(text).Mid(trimmedRight(text).rfind('\t') + 1));
    else
        found = false;
    Array<wxString> out;
    if (!found)
        return out;
    for (const wxString& piece : wxTokenize(cards, " ", false))
    {
        // All or nothing: one piece that is not two characters long, such as "10h", discards the
        // whole list. Callers can therefore treat a count of zero as "no usable cards".
        if (piece.length() != 2)
            return Array<wxString>();
        out.add(piece);
    }
    return out;
}

// Collects what only the file name tells: buy-in, guarantee and whether the table is a fast one.
// It runs before the first line is handled and not again until reset() clears m_factsTaken.
void AmericasCardroomHandHistory::setFilenameInfo()
{
    m_fileBuyin.clear();
    m_cycloneFile = false;
    m_fileTourney.clear();
    m_guarantee.clear();
    const wxString name = wxFileName(getFileName()).GetName();
    if (has(name, "BUYIN-"))
    {
        // The number in the name is in cents, so 550 becomes 5.50 with a zero fee added. Zero or
        // unreadable text leaves m_fileBuyin empty.
        const int cents = wxGetAsInt(after(name, "BUYIN-"), 10, 0);
        if (cents > 0)
            m_fileBuyin = wxFormatMoney(cents * 0.01, 2, false, "$") + wxS("+$0");
    }
    if (has(name, "Cyclone"))
    {
        m_cycloneFile = true;
        const wxString number = between(name, "TN-", " Level ");
        if (!number.empty())
            m_fileTourney = number;
    }
    if (has(name, " GTD"))
        m_guarantee = between(name, "$", " GTD");
    m_factsTaken = true;
}

// Writes the guarantee from the file name into the header: with "500", " - Tournament" becomes " -
// $500 GTD Tournament". The word "Tournament" stays in place, so processGameInfo() can still find
// "Tournament #" after it.
wxString AmericasCardroomHandHistory::addTourneyInfo(const wxString& line) const
{
    if (!starts(line, "Game Hand") || !has(line, "Tournament") || m_guarantee.empty())
        return line;
    return replaced(line, " - Tournament", wxS(" - $") + m_guarantee + wxS(" GTD Tournament"));
}

bool AmericasCardroomHandHistory::nextLine(wxString line)
{
    if (!m_factsTaken)
        setFilenameInfo();
    // These marks go before anything else looks at the line, because text at the end of a line
    // would otherwise be taken as part of an amount or a card list.
    removeNoCase(line, " (ByUserSelection)");
    removeNoCase(line, " (ByAuto)");
    line.Trim(true);
    if (starts(line, "Game Hand"))
        line = addTourneyInfo(line);
    if (line.empty())
    {
        // The pot from the summary is counted without the rake, so the two are added: 9.50 and
        // 0.50 report 10.00. Blank lines while waiting for a header do nothing, so several in a
        // row are harmless, but one in states 2 to 8 means the hand was cut short.
        if (m_state == 9)
            onHandEnd(m_totalPot + m_rake, m_rake, m_winningsFlag, m_jackpotFee);
        else if (m_state != 1)
            onError("Encountered unexpected end of hand history.");
        m_state = 1;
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
        processBetting(line);
        break;
    case 8:
        processShowdown(line);
        break;
    case 9:
        processSummary(line);
        break;
    default:
        break;
    }
    // The cleaned and possibly rewritten line is passed on, not the raw one. It happens after the
    // step has run, even when that step reported an error; blank lines never get here.
    onLine(line);
    return true;
}

// Starts a hand. Lines that are not headers are ignored, which is how the remains of a rejected
// hand are skipped. The type and the time are checked before onHandBegin(), so a bad header never
// opens a hand.
void AmericasCardroomHandHistory::processGameInfo(const wxString& line)
{
    if (!starts(line, "Hand #") && !starts(line, "Game Hand #"))
        return;
    // Everything that belongs to one hand is emptied here. m_bombPotPending is not, because it is
    // set in a summary and has to last until the first "*** " line after the next seats.
    m_handNumber.clear();
    m_game.clear();
    m_tableKind.clear();
    m_tourneyNumber.clear();
    m_stakes.clear();
    m_limit.clear();
    m_suffix.clear();
    m_tableName.clear();
    m_fastTable = false;
    m_blindAllIn = false;
    m_button = 0;
    m_highestBoard = 0;
    m_summaryBoard = -1;
    m_lastSmallBlind = m_lastBigBlind = m_lastAnte = 0;
    m_totalPot = m_rake = m_jackpotFee = 0;
    m_players.clear();
    m_seats.clear();
    m_stacks.clear();
    m_committed.clear();
    m_allIn.clear();
    m_active.clear();

    m_handNumber = between(line, "Hand #", " ");
    m_tourneyNumber = between(line, "Tournament #", " ");
    if (has(line, "Holdem"))
        m_game = "Holdem";
    else if (has(line, "Omaha"))
    {
        const bool hiLo = has(line, "H/L");
        m_game = hiLo ? "Omaha Hi/Lo" : "Omaha Hi";
        m_suffix = hiLo ? " Hi/Lo" : " Hi";
    }
    else
    {
        onError(wxS("Unrecognized game type: ") + line);
        reset();
        return;
    }
    if (has(line, "No Limit"))
        m_limit = "NL";
    else if (has(line, "Pot Limit"))
        m_limit = "PL";
    else if (has(line, "All-in or Fold Limit"))
        m_limit = "NL";
    // The presence of a tournament number is the one test for cash or tournament, here and in
    // processTableInfo(). For tournaments the stakes are the last parenthesised text, for cash the
    // text between the limit and the time.
    m_tableKind = m_tourneyNumber.empty() ? "Cash" : "Tournament";
    if (!m_tourneyNumber.empty())
        m_stakes = lastBetween(line, "(", ")");
    else
    {
        m_stakes = between(line, ") - ", " - ");
        // Accepts a header with no blank before the dash that follows the stakes.
        if (m_stakes.empty())
            m_stakes = between(line, ") - ", "- ");
    }
    const wxDateTime start = Time::ParseAsUTC(afterLast(line, "- "));
    if (!start.IsValid())
    {
        onError("Invalid date specified in hand history");
        reset();
        return;
    }
    // The attempt number for this hand picks the flag set, so each retry tries another reading.
    // Only attempt 0 clears m_uncalledReported; later attempts keep what an earlier pass found,
    // unless reset() ran in between.
    switch (onRetry(m_handNumber))
    {
    case 0:
        m_flags = 0x202;
        m_uncalledReported = false;
        break;
    case 1:
        m_flags = 0x20A;
        break;
    case 2:
        m_flags = 0x1000202;
        break;
    case 3:
        m_flags = 0x100000A;
        break;
    default:
        break;
    }
    if (has(line, "Reshuffle"))
        m_flags |= 0x20000000000ULL;
    // Must follow the switch, which may have just cleared m_uncalledReported. The result is fixed
    // for the whole hand and goes to onWinner() and onHandEnd(), so an uncalled bet reported in
    // this pass affects it only at a later header.
    m_winningsFlag = !m_uncalledReported;
    onHandBegin(m_handNumber, start, m_flags);
    m_state = 2;
}

void AmericasCardroomHandHistory::processTableInfo(const wxString& line)
{
    const size_t seatAt = line.find(" Seat");
    if (seatAt == wxString::npos)
    {
        // The state stays 2 here, so the next line is tried as the table line.
        onError(wxS("Invalid table line: ") + line);
        return;
    }
    const wxString tablePart = line.Mid(0, seatAt);
    const wxString seatPart = line.Mid(seatAt + 1);
    wxString name = tablePart;
    const size_t maxAt = tablePart.find("-max");
    if (maxAt != wxString::npos)
    {
        name = tablePart.Mid(0, maxAt);
        // Cuts two characters for the seat count, then trims. "Lakeside 6" loses " 6" and
        // "Lakeside 10" loses "10" and then the blank, so both end as "Lakeside".
        name = name.length() >= 2 ? name.Mid(0, name.length() - 2) : wxString();
        name = trimmed(name);
    }
    if (name.empty())
        name = "[Unknown]";
    // Has to be read before the name is changed for fast tables below, since a tournament number
    // from the file name would replace the mark.
    const bool capped = has(name, "(Cap)");
    int maxSeats = 0;
    if (maxAt != wxString::npos)
    {
        const wxString head = tablePart.Mid(0, maxAt);
        // The seat count is the last word before "-max". Without that text maxSeats stays 0, and
        // no "(n max)" is added to the description.
        const size_t blank = head.rfind(' ');
        maxSeats = wxGetAsInt(blank == wxString::npos ? head : head.Mid(blank + 1), 10, 0);
    }
    m_button = wxGetAsInt(between(seatPart, "Seat #", " is the button"), 10, 0);
    const bool tournament = !m_tourneyNumber.empty();
    if (!tournament && has(name, "Blitz"))
    {
        m_fastTable = true;
        name += wxS(" ") + replaced(m_stakes, ".00", "");
    }
    else if (tournament && m_cycloneFile)
    {
        m_fastTable = true;
        if (!m_fileTourney.empty())
            name = m_fileTourney;
    }
    m_tableName = name;
    if (m_fastTable)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }
    // Cash games are described by the big blind alone: "$0.50/$1.00" with No Limit gives "$1 NL".
    // Tournaments keep both blinds after the buy-in and a bar, and the part before the bar is
    // empty when the file name had no buy-in. With an unknown limit the raw stakes are used.
    wxString description;
    if (tournament)
        description = m_fileBuyin + wxS("|") + replaced(m_stakes, ".00", "") + wxS(" ") + m_limit + m_suffix;
    else if (m_limit.empty())
        description = m_stakes;
    else
        description = replaced(after(m_stakes, "/"), ".00", "") + wxS(" ") + m_limit + m_suffix;
    if (capped)
        description += " CAP";
    if (m_fastTable)
        description += " FAST";
    if (maxSeats >= 1 && maxSeats <= 8)
        description += wxString::Format(" (%d max)", maxSeats);
    onHandInfo(m_game, m_tableKind, m_tableName, description, m_tourneyNumber, maxSeats);
    onSeatButton(m_button);
    m_state = 3;
}

int AmericasCardroomHandHistory::indexOf(const wxString& player) const
{
    for (size_t i = 0; i < m_players.size(); ++i)
        if (m_players[i] == player)
            return static_cast<int>(i);
    return -1;
}

// Compares with the seated names instead of splitting at a blank, because names may contain
// blanks. The blank required after the name keeps "Al" from matching "Alan folds". An unknown
// player gives an empty string.
wxString AmericasCardroomHandHistory::parseActionPlayer(const wxString& line) const
{
    for (const wxString& player : m_players)
        if (line.length() > player.length() && line[player.length()] == ' ' && line.StartsWith(player))
            return player;
    return wxString();
}

void AmericasCardroomHandHistory::processPlayers(const wxString& line)
{
    if (isSeatLine(line))
    {
        const int seat = wxGetAsInt(between(line, "Seat ", ":"), 10, 0);
        // Cash stacks are written "($50.00)" and tournament stacks "(1500)", so the dollar form is
        // tried first for both name and stack. The stack is taken from the last parentheses, so a
        // name with parentheses of its own does not disturb it.
        wxString name = between(line, ": ", " ($");
        if (name.empty())
            name = between(line, ": ", " (");
        if (name.empty())
            return;
        wxString stackText = lastBetween(line, "($", ")");
        if (!stackText.empty())
            stackText = wxS("$") + stackText;
        else
            stackText = lastBetween(line, "(", ")");
        const double stack = dollars(stackText);
        onPlayerInfo(seat, name, stack, 0.0, false, wxString(), 0.0);
        // The six lists share one index per player, so they must grow together. m_active starts
        // false and is set only by an ante.
        m_players.push_back(name);
        m_seats.push_back(seat);
        m_stacks.push_back(stack);
        m_committed.push_back(0);
        m_allIn.push_back(false);
        m_active.push_back(false);
        return;
    }
    if (has(line, " posts "))
    {
        processBlindPosting(line);
        return;
    }
    // The first section line ends the seats, whatever it says. The pending mark is cleared before
    // use so that it affects one hand only; processBombPot() calls onActionBegin() itself, after
    // its blinds.
    if (starts(line, "*** "))
    {
        m_state = 4;
        const bool bombPot = m_bombPotPending;
        m_bombPotPending = false;
        if (bombPot)
            processBombPot();
        else
            onActionBegin(m_flags);
    }
}

// Rebuilds the preflop round of a hand in which players only post antes: it names a small and a
// big blind, then lets each player who paid an ante check. With four active players and the button
// at index 1, the blinds are 2 and 3 and the checks run 0, 1, 2, 3.
void AmericasCardroomHandHistory::processBombPot()
{
    const double small = dollars(before(m_stakes, "/"));
    const double big = dollars(after(m_stakes, "/"));
    if (!(small > EPS) || !(big > EPS))
        logMessage("AmericasCardroomHandHistory", wxString::Format("Invalid blinds detected: %.2f/%.2f", small, big));
    const int count = static_cast<int>(m_players.size());
    int buttonIndex = -1;
    for (int i = 0; i < count; ++i)
        if (m_seats[static_cast<size_t>(i)] == m_button)
        {
            buttonIndex = i;
            break;
        }
    int first = 0;
    if (buttonIndex >= 0 && count > 0)
    {
        // Finds the first player with an ante at or after the given index, wrapping round the
        // list. Ten steps are enough for the ten seats isSeatLine() accepts. The caller makes sure
        // count is not zero, which the modulo needs.
        auto probe = [&](int from) {
            for (int n = 0; n < 10; ++n)
            {
                const int i = (from + n) % count;
                if (m_active[static_cast<size_t>(i)])
                    return i;
            }
            return -1;
        };
        const int smallIndex = probe(buttonIndex + 1);
        if (smallIndex < 0)
        {
            onError("Could not locate valid small blind player in bomb pot");
            // Back to state 1, so the rest of the hand is passed over until the next header.
            reset();
            return;
        }
        // The paid amount is zero and the size of the blind goes in the third argument. Real posts
        // in processBlindPosting() do the reverse.
        onBlindPostSmall(m_players[static_cast<size_t>(smallIndex)], 0.0, small);
        const int bigIndex = probe(smallIndex + 1);
        if (bigIndex < 0)
        {
            onError("Could not locate valid big blind player in bomb pot");
            reset();
            return;
        }
        onBlindPostBig(m_players[static_cast<size_t>(bigIndex)], 0.0, big);
        first = (bigIndex + 1) % count;
    }
    m_flags |= 0x400000000ULL;
    onActionBegin(m_flags);
    for (int n = 0; n < count; ++n)
    {
        const size_t i = static_cast<size_t>((first + n) % count);
        if (m_active[i])
            onPreflopAction(m_players[i], e_check, 0.0, false, ALL_FLAGS);
    }
}

void AmericasCardroomHandHistory::processBlindPosting(const wxString& line)
{
    const wxString player = before(line, " posts ");
    // From here on only the text after the name is searched, so a player called "the big blind
    // fan" cannot change the kind of post.
    wxString rest = line.Mid(player.length());
    if (has(rest, " all-in"))
        rest = replaced(rest, " and is all-in", "");
    // The index may be -1 for someone without a seat line. The post is still reported, but nothing
    // is added to the lists.
    const int index = indexOf(player);
    if (has(rest, " ante "))
    {
        const double amount = dollars(after(rest, "ante "));
        onAntePost(player, amount);
        m_lastAnte = amount;
        if (index >= 0)
        {
            m_committed[static_cast<size_t>(index)] += amount;
            m_active[static_cast<size_t>(index)] = true;
        }
        // Returning here leaves m_bombPotPending set, since antes are part of a bomb pot. A blind
        // or dead post reaches the end of the method and cancels the mark.
        return;
    }
    // The order matters: "posts " is in every such line, so trying it first would turn "posts the
    // small blind $1" into "the small blind $1". It is left for the bare form "posts $2", which
    // then counts as a dead post.
    wxString amountText = after(rest, "blind ");
    if (amountText.empty())
        amountText = after(rest, "dead ");
    if (amountText.empty())
        amountText = after(rest, "posts ");
    const double amount = dollars(amountText);
    const wxString kind = between(rest, " the ", " blind ");
    if (kind == "small")
    {
        onBlindPostSmall(player, amount, 0.0);
        m_lastSmallBlind = amount;
    }
    else if (kind == "big")
    {
        onBlindPostBig(player, amount, 0.0);
        m_lastBigBlind = amount;
    }
    else
        onBlindPostDead(player, amount);
    if (index >= 0)
    {
        m_committed[static_cast<size_t>(index)] += amount;
        if (has(line, "all-in"))
        {
            m_allIn[static_cast<size_t>(index)] = true;
            m_blindAllIn = true;
        }
    }
    m_bombPotPending = false;
}

void AmericasCardroomHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    onShowdown(player, extractCards(line), mucked);
}

// Splits an action line into the four outputs and updates the player's money in the lists. For
// "shows" and other verbs it returns early with the outputs untouched, so the caller must set
// defaults first.
void AmericasCardroomHandHistory::parseAction(const wxString& line, wxString& player, e_action& kind,
                                              double& amount, bool& allIn)
{
    const wxString who = parseActionPlayer(line);
    const wxString rest = line.Mid(who.length() + (who.empty() ? 0 : 1));
    const wxString verb = before(rest, " ");
    if (verb == wxS("folds"))
    {
        kind = e_fold;
        const Array<wxString> cards = extractCards(line);
        // A fold line may carry the folded cards; they are reported as mucked.
        if (cards.getCount() > 0)
            onShowdown(who, cards, true);
    }
    else if (verb == wxS("checks"))
        kind = e_check;
    else if (verb == wxS("calls"))
        kind = e_call;
    else if (verb == wxS("bets"))
        kind = e_bet;
    else if (verb == wxS("raises") || verb == wxS("caps"))
        kind = e_raise;
    else
    {
        if (verb == wxS("shows"))
            showCards(line, who, false);
        return;
    }
    const int index = indexOf(who);
    if (index < 0)
    {
        onError(wxS("Player Not Found: ") + line);
        return;
    }
    player = who;
    if (kind == e_fold || kind == e_check)
    {
        amount = 0;
        allIn = false;
    }
    else
    {
        allIn = has(line, "all-in");
        // The all-in note follows the amount on bets and calls, so it is removed before the amount
        // is cut out. For "raises $4 to $6" the amount is the first figure, 4, and not the total.
        wxString copy = allIn ? replaced(line, " and is all-in", "") : line;
        wxString text = lastBetween(copy, " raises ", " to");
        if (text.empty())
            text = afterLast(copy, " bets ");
        if (text.empty())
            text = afterLast(copy, " calls ");
        bool cap = false;
        if (text.empty())
        {
            text = afterLast(copy, "caps ");
            cap = true;
        }
        amount = dollars(text);
        if (cap && amount > EPS)
            onSetCap(amount);
    }
    m_committed[static_cast<size_t>(index)] += amount;
    // Holds the state after the latest action, so a later fold or check clears it.
    // processUncalled() relies on this to find who is still all-in.
    m_allIn[static_cast<size_t>(index)] = allIn;
}

// The street must be 5, 6 or 7, as it also indexes the names in the error text. A flop needs
// exactly three cards and the others exactly one; anything else drops the rest of the hand by
// going to state 1.
void AmericasCardroomHandHistory::processBoard(const wxString& line, int street)
{
    const Array<wxString> cards = extractCards(line);
    const int board = getBoardIndex(line);
    m_highestBoard = std::max(m_highestBoard, board);
    if (street == 5 && cards.getCount() == 3)
        onFlop(cards[0], cards[1], cards[2], board);
    else if (street == 6 && cards.getCount() == 1)
        onTurn(cards[0], board);
    else if (street == 7 && cards.getCount() == 1)
        onRiver(cards[0], board);
    else
    {
        static const char* const names[3] = {"flop", "turn", "river"};
        onError(wxString("Invalid ") + names[street - 5] + wxS(" line encountered: ") + line);
        m_state = 1;
    }
}

void AmericasCardroomHandHistory::processBetting(const wxString& line)
{
    if (processUncalled(line))
        return;
    if (m_state == 4)
    {
        if (has(line, " posts "))
        {
            processBlindPosting(line);
            return;
        }
        if (starts(line, "Dealt to "))
        {
            wxString player = has(line, "[") ? between(line, "Dealt to ", " [") : between(line, "Dealt to ", "\t");
            player.Trim(true);
            const Array<wxString> cards = extractCards(line);
            if (!player.empty() && cards.getCount() > 0)
                onDownCards(player, cards, true);
            return;
        }
    }
    else
    {
        // The first board of a street arrives through checkNextSection(), which has already moved
        // the state. A marker for the same street here is therefore a further board, such as "***
        // FLOP 2 ***".
        static const char* const markers[3] = {"*** FLOP ", "*** TURN ", "*** RIVER "};
        if (has(line, markers[m_state - 5]))
        {
            processBoard(line, m_state);
            return;
        }
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        switch (m_state)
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

// Moves to the section the line names, without requiring a forward step: a second flop after the
// first river takes the state from 7 back to 5. Board sections also process their cards here,
// because the marker and the cards share one line.
void AmericasCardroomHandHistory::checkNextSection(const wxString& line)
{
    if (!starts(line, "*** "))
        return;
    if (starts(line, "*** HOLE "))
        m_state = 4;
    else if (has(line, "*** FLOP "))
    {
        m_state = 5;
        processBoard(line, 5);
    }
    else if (has(line, "*** TURN "))
    {
        m_state = 6;
        processBoard(line, 6);
    }
    else if (has(line, "*** RIVER "))
    {
        m_state = 7;
        processBoard(line, 7);
    }
    else if (starts(line, "*** SHOW DOWN "))
        m_state = 8;
    else if (starts(line, "*** SUMMARY") && m_state != 9)
    {
        // Betting is closed here whether or not there was a showdown, since the summary can follow
        // any street.
        onActionEnd();
        m_state = 9;
    }
}

void AmericasCardroomHandHistory::processShowdown(const wxString& line)
{
    if (has(line, " shows "))
    {
        const wxString player = before(line, " shows");
        // The text is cut at " (" because extractCards() takes the last bracket, and the hand
        // description that follows could hold one.
        onShowdown(player, extractCards(between(line, "shows ", " (")), false);
        return;
    }
    if (has(line, "cashed out"))
    {
        const wxString player = before(line, " cashed out");
        onPayout(player, dollars(between(line, "for ", " |")), dollars(after(line, "Fee ")));
        return;
    }
    if (processUncalled(line))
        return;
    // Winnings are taken from the seat lines of the summary, so reporting them here too would
    // count them twice.
    if (has(line, " collected "))
        return;
    checkNextSection(line);
}

// Returns true for every uncalled bet line, also when the amount is dropped, so that no caller
// tries to read it as something else.
bool AmericasCardroomHandHistory::processUncalled(const wxString& line)
{
    if (!starts(line, "Uncalled bet "))
        return false;
    const double amount = dollars(between(line, "(", ")"));
    const wxString player = after(line, " returned to ");
    const int index = indexOf(player);
    // Nobody can get back more than the starting stack or more than was put in. Such a figure also
    // contains other players' money and is split by one of the two methods below; a plausible one
    // is reported as it stands.
    if (index >= 0 && (amount > m_stacks[static_cast<size_t>(index)] + EPS ||
                       amount > m_committed[static_cast<size_t>(index)] + EPS))
    {
        bool any = false;
        double level = 0;
        // Finds the smallest starting stack among all-in players, the level above which the main
        // pot takes no more.
        for (size_t i = 0; i < m_players.size(); ++i)
            if (m_allIn[i] && (!any || m_stacks[i] < level))
            {
                level = m_stacks[i];
                any = true;
            }
        if (!any)
        {
            logMessage("AmericasCardroomHandHistory",
                       wxString::Format("Uncalled bet of %.2f to %s dropped (Hand #%s)", amount, player, m_handNumber));
            return true;
        }
        if (m_blindAllIn || onRetry() <= 1)
            fixUncalledBet(level, index, amount);
        else
            fixUncalledBetWithSidePot(level, index, amount);
        return true;
    }
    const long allIns = std::count(m_allIn.begin(), m_allIn.end(), true);
    onUncalledBet(player, amount, allIns >= 2);
    m_uncalledReported = true;
    return true;
}

// Splits a figure that mixes the player's own return with a side pot won from others. With level
// 10, own 30 and another player at 25, a line of 35 fits because 15 + 30 = 10 + 35. It reports 20
// as uncalled and 15 as won; figures that do not fit are only logged.
void AmericasCardroomHandHistory::fixUncalledBet(double level, int index, double amount)
{
    double excess = 0;
    for (size_t i = 0; i < m_players.size(); ++i)
        if (static_cast<int>(i) != index && m_committed[i] > level + EPS)
            excess += m_committed[i] - level;
    const double own = m_committed[static_cast<size_t>(index)];
    if (std::fabs(excess + own - (level + amount)) < EPS && excess > EPS)
    {
        onUncalledBet(m_players[static_cast<size_t>(index)], amount - excess, true);
        m_uncalledReported = true;
        onWinner(m_players[static_cast<size_t>(index)], excess, true, false, -1);
        return;
    }
    logMessage("AmericasCardroomHandHistory", wxString::Format("Uncalled bet of %.2f to %s dropped (Hand #%s)", amount,
                                                               m_players[static_cast<size_t>(index)], m_handNumber));
}

// The other reading of the same kind of line, used on later attempts. It reports the matched layer
// above the level as returned, not as won: with 30 and 25 put in over a level of 10, the excess 35
// equals the amount and 2 * (25 - 10) = 30 is reported.
void AmericasCardroomHandHistory::fixUncalledBetWithSidePot(double level, int index, double amount)
{
    if (index < 0 || index >= static_cast<int>(m_players.size()))
        return;
    std::vector<double> above;
    double excess = 0;
    for (double committed : m_committed)
        if (committed > level + EPS)
        {
            above.push_back(committed);
            excess += committed - level;
        }
    std::sort(above.begin(), above.end());
    const size_t n = above.size();
    if (n >= 1 && std::fabs(excess - amount) < EPS)
    {
        double x = above[0];
        // If the smallest amount above the level is just the small blind plus ante, it does not
        // set the height of the layer and the next one does. The sort above is what makes these
        // two the smallest.
        if (n >= 2 && std::fabs(above[0] - (m_lastSmallBlind + m_lastAnte)) < EPS)
            x = above[1];
        onUncalledBet(m_players[static_cast<size_t>(index)], static_cast<double>(n) * (x - level), true);
        m_uncalledReported = true;
        return;
    }
    logMessage("AmericasCardroomHandHistory", wxString::Format("Uncalled bet of %.2f to %s dropped (Hand #%s)", amount,
                                                               m_players[static_cast<size_t>(index)], m_handNumber));
}

void AmericasCardroomHandHistory::processSummary(const wxString& line)
{
    if (starts(line, "Total "))
    {
        wxString pot = between(line, "Total pot ", " |");
        if (pot.empty())
            pot = after(line, "Total pot ");
        m_totalPot = dollars(pot);
        wxString rake = between(line, "Rake ", " |");
        if (rake.empty())
            rake = after(line, "Rake ");
        m_rake = dollars(rake);
        m_jackpotFee = dollars(after(line, "JP Fee "));
        return;
    }
    // The digit test leaves out a plain "Board [" line, which has no number. "Board 2 [" gives 1,
    // and that board applies to the winners listed after it until another board line comes.
    if (starts(line, "Board ") && line.length() > 6 && wxIsdigit(line[6]))
    {
        m_summaryBoard = wxGetAsInt(between(line, "Board ", " ["), 10, 0) - 1;
        return;
    }
    if (!isSeatLine(line))
    {
        if (starts(line, "BombPot"))
        {
            // By now the blinds and the betting have been handled, so the mark can only work at a
            // later header. The flags were already given out at the start of the hand, hence the
            // separate onSetFlags().
            m_bombPotPending = true;
            if (onRetry(m_handNumber) < 5)
                m_flags |= 0x200;
            else
                m_flags &= ~0x200ULL;
            onSetFlags(m_flags);
        }
        return;
    }
    if (!has(line, "and won"))
        return;
    const wxString text = after(line, ": ");
    const wxString winner = parseActionPlayer(text);
    wxString amount = between(text, " and won ", " with ");
    if (amount.empty())
        amount = after(text, " and won ");
    // The board number is passed only if a board above the first was dealt; with a single board it
    // is -1.
    onWinner(winner, dollars(amount), m_winningsFlag, false, m_highestBoard > 0 ? m_summaryBoard : -1);
}
