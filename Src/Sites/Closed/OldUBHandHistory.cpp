/*
 * Reads a hand line by line and reports it as events, with m_state choosing the reader. The order
 * is 1 for the header, 3 for the players, 2 for the button line, 4 for blinds and preflop, 5 to 7
 * for the later streets and 8 for the summary. Betting sentences may be wrapped over several
 * lines, so they are gathered in m_pendingActions until a blank line, split at their full stops
 * and queued again with a "[SPLIT]" mark. m_streetBet follows the bet to be matched and also tells
 * at the end whether a bet is still open.
 */
#include "Sites/Closed/OldUBHandHistory.h"

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
constexpr int SEATS = 10;
constexpr unsigned long long ALL_FLAGS = ~0ULL;
const ClosedHandHistory::Settings kSettings{"Game #", "hold'em"};
const wxString kEndLine(64, '-');
const wxString kSplit = "[SPLIT]";

wxString cut(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

double money(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// A final "." made a blank, as the amounts and cards at a sentence's end are read.
wxString withoutFinalStop(wxString text)
{
    if (text.EndsWith("."))
        text[text.length() - 1] = ' ';
    return text;
}

// "Started at 25/12/06 21:30:15" read as 12/25/2006 21:30:15; invalid unless the date has
// exactly day, month, year and time.
wxDateTime readStart(const wxString& dateText, wxString& rebuilt)
{
    const wxStringArray pieces = wxTokenize(trimmed(dateText), "/ ", false);
    if (pieces.getCount() != 4)
        return wxDateTime();
    // The year has two digits: "98" becomes 1998, "06" becomes 2006.
    const wxString century = starts(pieces[2], "9") ? "19" : "20";
    rebuilt = wxString::Format("%s/%s/%s%s %s", pieces[1], pieces[0], century, pieces[2], pieces[3]);
    return Time::LegacyParseDate(rebuilt, true);
}
}

OldUBHandHistory::OldUBHandHistory()
    : ClosedHandHistory(SITE_ID, L"Old Ultimate Bet", kSettings)
{
    reset();
}

OldUBHandHistory::~OldUBHandHistory() = default;

// Serves both after a finished hand and to give one up midway. With m_headerSeen false, a "Started
// at" line or a blank line has no effect in state 1 until a new header is accepted.
void OldUBHandHistory::reset()
{
    for (int i = 0; i < SEATS; ++i)
        m_seatNames[i].clear();
    m_headerSeen = false;
    m_totalWon = 0;
    ClosedHandHistory::reset();
}

bool OldUBHandHistory::trimLines()
{
    return false;
}

// The first "Started at " line decides for the whole text. A hand begun exactly at the cut-off is
// still taken.
bool OldUBHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (wxFindIgnoreCase(text, "Hand #", 0) < 0 || wxFindIgnoreCase(text, "Started at ", 0) < 0)
        return false;
    wxString rebuilt;
    const wxDateTime when = readStart(cut(text, "Started at ", "\n"), rebuilt);
    if (!when.IsValid())
        return false;
    // The cut-off is read the way the hands' dates are, so that both are the same clock.
    static const wxDateTime cutOff = Time::LegacyParseDate("04/15/2011 00:00:00", true);
    if (when > cutOff)
    {
        logMessage("oldUB", "hand history date rejection");
        return false;
    }
    return true;
}

bool OldUBHandHistory::nextLine(wxString line)
{
    // Leading blanks and one final CR go, so that a blank line is truly empty. The readers depend
    // on this: an empty line closes the header, a group of betting sentences and a finished
    // summary.
    line.Trim(false);
    if (line.EndsWith("\r"))
        line.RemoveLast();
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
        processPreflop(line);
        break;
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
    // This changes only what is passed on, as the readers are done with the line. A blank line
    // goes out as "..", and a split-off piece as nothing, because its words already went out with
    // the lines it was gathered from.
    if (line.empty())
        line = "..";
    else if (starts(line, "[SPLIT]"))
        line.clear();
    // Between hands nothing but a header is read: the sections of a hand whose header was
    // refused are skipped up to the next accepted header.
    if (m_state != 1 || m_headerSeen)
        checkNextSection(line);
    onLine(line);
    return true;
}

// The header is spread over lines: "Hand #" only fills members, "Started at " opens the hand and
// sends them, and a blank line moves on to the players. The date is needed for onHandBegin, which
// is why nothing can be sent at the "Hand #" line.
void OldUBHandHistory::processGameInfo(const wxString& line)
{
    if (line.empty())
    {
        if (m_headerSeen)
            m_state = 3;
        return;
    }
    if (starts(line, "Started at "))
    {
        // A hand whose header was not accepted is skipped as a whole.
        if (!m_headerSeen)
            return;
        wxString rebuilt;
        wxDateTime when = readStart(cut(line, "Started at ", ""), rebuilt);
        if (!when.IsValid())
        {
            onError("Invalid date specified in hand history");
            m_state = 1;
            m_headerSeen = false;
            return;
        }
        adjustForDST(when, rebuilt);
        onHandBegin(m_handNumber, when, 0);
        // What the header told goes out once the hand has begun: the hand's record starts
        // empty at its beginning, so information sent before it would be lost.
        processTnySumBuyin(m_headerLine);
        // Without stakes, as in tournaments, the information waits until processPreflop has seen
        // the big blind and can build them.
        if (!m_stakes.empty())
            onHandInfo(m_gameName, m_gameKind, m_tableName, m_stakes, m_tourneyNumber, 0);
        // nextLine passed the header on before the hand had begun, so it is sent again now that
        // the hand is open.
        onLine(m_headerLine);
        m_totalPot = 0;
        m_rake = 0;
        m_jackpot = 0;
        m_totalWon = 0;
        m_blindsPosted = 0;
        m_streetBet = 0;
        for (int i = 0; i < SEATS; ++i)
            m_seatNames[i].clear();
        m_pendingActions.clear();
        return;
    }
    // A "Hand #" line with "Summary:" belongs to the end of a hand and must not be taken for a new
    // header.
    if (!starts(line, "Hand #") || has(line, "Summary:"))
        return;

    m_headerSeen = true;
    // "Hand #12-34 at" gives the hand number "1234"; in a tournament the part before the dash,
    // "12", is the tournament number.
    m_handNumber = cut(line, " #", " ");
    m_handNumber.Replace("-", "");
    const bool tournament = wxFindIgnoreCase(line, "Sit and Go", 0) >= 0 || has(line, " tournament ");
    wxString stakeText;
    bool stakeFromFile = false;
    if (tournament)
    {
        m_tourneyNumber = cut(line, "#", "-");
    }
    else
    {
        stakeText = cut(line, "(", " ");
        m_tourneyNumber.clear();
        // A cash header without a dollar amount leaves the stakes to the file's name. From "ub nl
        // ($2) (6 max).txt" the text is "nl ($2) (6 ", which gives "$2 NL", and the table size
        // below adds " (6 max)" after the suffix.
        if (!has(stakeText, "$"))
        {
            stakeFromFile = true;
            stakeText = cut(getFileName(), "ub ", "max)");
            if (stakeText.empty())
                stakeText = cut(getFileName(), "ub ", ")") + ")";
        }
    }
    stakeText.Replace(" USD", "");
    stakeText.Replace(" EUR", "");
    stakeText.MakeLower();

    wxString suffix;
    if (!getGameType(line, suffix))
    {
        onWarning("Unrecognized game type: " + stakeText, false);
        // Giving up here also clears m_headerSeen, so the "Started at " line that follows opens no
        // hand.
        reset();
        return;
    }
    const wxString limit = has(stakeText, "nl ") ? " NL" : has(stakeText, "pl ") ? " PL" : "";
    m_stakes = stakeFromFile ? cut(stakeText, "(", ")") + limit : stakeText;
    if (!m_stakes.empty())
    {
        m_stakes += suffix;
        m_stakes.Replace(".00", "");
        m_stakes.Replace("$.", "$0.");
        const wxString fileName = getFileName();
        const size_t at = fileName.find(" max)");
        if (at != wxString::npos)
        {
            // The two characters before " max)" are the size: "10" as it stands, or "(6" with its
            // bracket removed. Anything that is not all digits is left out.
            wxString size = fileName.Mid(at >= 2 ? at - 2 : 0, at >= 2 ? 2 : at);
            if (starts(size, "("))
                size.Remove(0, 1);
            size.Trim(true).Trim(false);
            if (!size.empty() && size.find_first_not_of("0123456789") == wxString::npos)
                m_stakes += wxString::Format(" (%ld max)", static_cast<long>(wxGetAsInt(size, 10, 0)));
        }
    }
    m_gameKind = tournament ? "Tournament" : "Cash";
    m_tableName = cut(line, " at ", " (");
    m_headerLine = line;
}

// Needs m_gameKind from the header. "SnG-MT" is tested first, so a header that holds both marks is
// reported as that kind.
void OldUBHandHistory::processTnySumBuyin(const wxString& line)
{
    if (m_gameKind != "Tournament")
        return;
    if (has(line, "SnG-MT"))
        onTnySumTableTypeInfo(0, 10, "N", TourneyDetect::TFLAG_SNG);
    else if (has(line, "Sit and Go"))
        onTnySumTableTypeInfo(1, 10, "N", TourneyDetect::TFLAG_SNG);
}

// The "is at seat" lines count seats from 0 and the events from 1, so "Ann is at seat 3 with $10."
// is sent as seat 4. The "joins the table" lines use "seat #" and their number is sent unchanged.
void OldUBHandHistory::processPlayers(const wxString& line)
{
    if (!verifyUBLine(line, true))
        return;
    if (has(line, " joins the table "))
    {
        const wxString name = before(line, " joins the table ");
        const int seat = wxGetAsInt(cut(line, " at seat #", ""), 10, 0);
        onPlayerInfo(seat, name, 0, 0, false, wxString(), 0);
        // A seat outside the table is reported but not kept.
        if (seat >= 1 && seat <= SEATS)
            m_seatNames[seat - 1] = name;
        return;
    }
    if (!has(line, " is at seat "))
        return;
    // The button's line also contains " is at seat " and would pass for a player, so it is tested
    // before the name is cut. It is handed on at once because it ends the list of players.
    if (starts(line, "The button"))
    {
        m_state = 2;
        processTableInfo(line);
        return;
    }
    const wxString name = before(line, " is at seat");
    const int seat = wxGetAsInt(cut(line, "is at seat ", " "), 10, 0);
    const wxString stack = withoutFinalStop(cut(line, " with ", ""));
    onPlayerInfo(seat + 1, name, money(stack), 0, false, wxString(), 0);
    if (seat >= 0 && seat < SEATS)
        m_seatNames[seat] = name;
}

// Takes 0 to 9 and sends 1 to 10. A button outside that range gives up the whole hand.
void OldUBHandHistory::processTableInfo(const wxString& line)
{
    if (!verifyUBLine(line, true))
        return;
    const int seat = wxGetAsInt(cut(line, "is at seat ", ""), 10, 0);
    if (seat >= 0 && seat <= 9)
    {
        onSeatButton(seat + 1);
        m_state = 4;
        return;
    }
    onError("Invalid button value: " + line);
    reset();
}

// Covers all of state 4: blinds and antes, the players' cards, then the betting. The line is a
// copy because processActionGroup strips the mark from it, while nextLine still needs the mark on
// its own.
void OldUBHandHistory::processPreflop(wxString line)
{
    if (line == "Pre-flop:" || (line.empty() && m_pendingActions.empty()))
        return;
    if (!has(line, " posts "))
    {
        if (has(line, ":"))
        {
            // Section headings and chat have colons too, so they must be ruled out before the text
            // ahead of the colon is taken as a player's name. Cards written as "--" are hidden and
            // send nothing.
            if (checkNextSection(line))
                return;
            const wxString player = before(line, ":");
            if (has(line, "--"))
                return;
            const Array<wxString> cards = extractCards(line);
            if (cards.getCount() > 0)
                onDownCards(player, cards, true);
            else
                onInfo("Cards not found:");
            return;
        }
        if (processActionGroup(line))
            return;
    }
    else
    {
        wxString post = line;
        if (post.EndsWith(" and is all-in"))
            post.Truncate(post.length() - 14);
        // The amount ends at a comma or bracket if there is one, otherwise at the end of the line.
        // "Ann posts the small blind of $1." leaves "$1.", whose stop is blanked before it is
        // converted.
        wxString amountText;
        if (!has(post, "out of turn"))
        {
            amountText = cut(post, "blind of ", ", ");
            if (amountText.empty())
                amountText = cut(post, "blind of ", "");
        }
        else
        {
            amountText = cut(post, "turn for ", "(");
            if (amountText.empty())
                amountText = cut(post, "turn for ", "");
        }
        double amount = money(withoutFinalStop(amountText));
        const wxString kind = cut(post, "posts the ", " blind");
        const bool ante = has(post, " ante ");
        // An ante may have its amount in brackets only, so these are tried when the usual place
        // gave nothing.
        if (ante && amount < 0.001)
            amount = money(cut(post, "(", ")"));
        const wxString player = before(post, " posts");

        // A poster who was not listed gets the highest free seat with a stack of 0. Without an
        // entry in m_seatNames, parseAction could not find the player in later lines.
        bool seated = false;
        for (int i = 0; i < SEATS && !seated; ++i)
            seated = m_seatNames[i] == player;
        if (!seated)
        {
            int free = -1;
            for (int i = SEATS - 1; i >= 0 && free < 0; --i)
                if (m_seatNames[i].empty())
                    free = i;
            if (free >= 0)
            {
                onPlayerInfo(free + 1, player, 0, 0, false, wxString(), 0);
                m_seatNames[free] = player;
            }
            else
                onError("no empty seat for new player");
        }

        if (ante)
            onAntePost(player, amount);
        else
        {
            // Antes do not count here. The first two posts may be the small and big blind, and
            // each later one is dead even if it is called big.
            const int posted = m_blindsPosted++;
            if (posted >= 2)
                onBlindPostDead(player, amount);
            else if (kind == "small")
                onBlindPostSmall(player, amount, 0);
            else if (kind == "big")
            {
                onBlindPostBig(player, amount, 0);
                m_bigBlind = amount;
                // The big blind is the bet to match before the flop, so a call without an amount
                // is worth this much.
                m_streetBet = amount;
                if (m_stakes.empty())
                {
                    // The delayed information goes out here. A big blind of 2 under a "No Limit"
                    // header gives "$2.00 NL" plus the suffix.
                    m_stakes = wxString::Format("$%.2f", m_bigBlind);
                    if (has(m_headerLine, "No Limit"))
                        m_stakes += " NL";
                    else if (has(m_headerLine, "Pot Limit"))
                        m_stakes += " PL";
                    wxString suffix;
                    if (!getGameType(m_headerLine, suffix))
                    {
                        onWarning("Unrecognized game type: " + m_headerLine, false);
                        reset();
                        return;
                    }
                    m_stakes += suffix;
                    onHandInfo(m_gameName, m_gameKind, m_tableName, m_stakes, m_tourneyNumber, 0);
                }
            }
            else
                onBlindPostDead(player, amount);
        }
    }

    // Posts run on to this point as well; isActionLine turns away lines with " blind " so that
    // they are not sent a second time as actions.
    if (processUncalled(line) || !isActionLine(line))
        return;
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    parseAction(line, name, action, amount, allIn);
    onPreflopAction(name, action, amount, allIn, ALL_FLAGS);
}

// True means the line has been used up and the caller must stop. A marked piece loses its mark and
// returns false, to be read as an action; without the mark it would be gathered again.
bool OldUBHandHistory::processActionGroup(wxString& line)
{
    if (starts(line, "[SPLIT]"))
    {
        line.Remove(0, kSplit.length());
        return false;
    }
    if (line.empty() && m_pendingActions.empty())
        return false;
    if (has(line, ":"))
        return false;
    if (!line.empty())
    {
        m_pendingActions += " " + line;
        return true;
    }

    // A blank line closes the group. " Ann calls $1.50. Bob folds." is cut at each full stop not
    // followed by a digit, which leaves "Ann calls $1.50" and "Bob folds" and keeps the amount in
    // one piece.
    wxString text = m_pendingActions;
    text.Replace(".   ", ". ");
    text.Replace(".  ", ". ");
    for (size_t i = 0; i < text.length(); ++i)
        if (text[i] == '.' && (i + 1 == text.length() || text[i + 1] < '0' || text[i + 1] > '9'))
            text[i] = '|';
    for (const wxString& piece : wxTokenize(text, "|", false))
        pushLine(kSplit + trimmed(piece), false, false);
    m_pendingActions.clear();
    return true;
}

void OldUBHandHistory::processStreet(wxString line, int street)
{
    if (!verifyUBLine(line, true))
        return;
    static const char* const boards[] = {"Flop (", "Turn (", "River ("};
    static const char* const names[] = {"flop", "turn", "river"};
    const int index = street - 5;
    if (starts(line, boards[index]))
    {
        const Array<wxString> cards = extractCards(line);
        // The board is repeated in full on each street: 3, 4, then 5 cards, of which only the last
        // is new after the flop. A good board line runs on to checkNextSection below, which sets
        // the street's bet to 0.
        if (cards.getCount() != index + 3)
        {
            onError(wxString::Format("Invalid %s line encountered: ", names[index]) + line);
            reset();
            return;
        }
        if (street == 5)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (street == 6)
            onTurn(cards[3], 0);
        else
            onRiver(cards[4], 0);
    }
    else if (processActionGroup(line))
        return;

    if (processUncalled(line))
        return;
    // On the river a line with " has " tells a result and not a bet, so it goes to the section
    // check even if it holds one of the verbs.
    if (isActionLine(line) && !(street == 7 && has(line, " has ")))
    {
        wxString name;
        e_action action = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, name, action, amount, allIn);
        if (street == 5)
            onFlopAction(name, action, amount, allIn, ALL_FLAGS);
        else if (street == 6)
            onTurnAction(name, action, amount, allIn, ALL_FLAGS);
        else
            onRiverAction(name, action, amount, allIn, ALL_FLAGS);
    }
    else
        checkNextSection(line);
}

// Returns true for chat and for a line that opens a section. It is called from the readers and
// again by nextLine for the same line, so changes of street and the end of the action are guarded
// by m_state.
bool OldUBHandHistory::checkNextSection(const wxString& line)
{
    if (has(line, "said, \""))
        return true;
    bool taken = false;
    if (starts(line, "Pre-flop:"))
    {
        onActionBegin(0x804);
        m_state = 4;
        taken = true;
    }
    else if (starts(line, "Flop (") || starts(line, "Turn (") || starts(line, "River ("))
    {
        const int street = starts(line, "Flop (") ? 5 : starts(line, "Turn (") ? 6 : 7;
        taken = true;
        // processStreet comes back here with the same line. m_state is set before the call, so the
        // second pass does not enter it again.
        if (m_state != street)
        {
            m_state = street;
            processStreet(line, street);
        }
    }
    else if (m_state != 8 && (has(line, "Summary:") || has(line, "Showdown:")))
    {
        m_state = 8;
        onActionEnd();
        taken = true;
    }
    // A result without a heading before it also ends the action. The line is read at once, while
    // m_streetBet still tells onWinner whether a bet was open; the reset to 0 follows below.
    if ((has(line, " wins ") || has(line, ": mucks") || has(line, " collected ")) && m_state != 8)
    {
        m_state = 8;
        onActionEnd();
        processSummary(line);
        taken = true;
    }
    // A new section starts with no bet to match, except preflop, where the posted big blind must
    // stay in force.
    if (taken && m_state != 4)
        m_streetBet = 0;
    return taken;
}

// False tells the caller to stop. A blank line is refused only while nothing is pending, as it
// otherwise closes a group of actions. A "Game #" line breaks off the hand and is queued again
// after the reset.
bool OldUBHandHistory::verifyUBLine(const wxString& line, bool unexpectedEnd)
{
    if (starts(line, "Game #"))
    {
        if (unexpectedEnd)
        {
            onError("Encountered unexpected end of hand history.");
            reset();
        }
        else
            pushLine("\n", false, false);
        pushLine(line, false, false);
        return false;
    }
    return !(line.empty() && m_pendingActions.empty());
}

bool OldUBHandHistory::processUncalled(const wxString& line)
{
    if (!has(line, " is returned "))
        return false;
    const double amount = money(cut(line, "returned ", " (uncalled)"));
    const wxString player = before(line, " is returned");
    // With the bet given back nothing is open any more, so onWinner and onHandEnd are not told of
    // an open bet.
    m_streetBet = 0;
    onUncalledBet(player, amount, false);
    return true;
}

// The verbs are searched for anywhere in the line, so "raises" also covers "re-raises". "mucks" is
// not among them; processSummary hands such lines to parseAction itself.
bool OldUBHandHistory::isActionLine(const wxString& line)
{
    if (has(line, " blind "))
        return false;
    for (const char* verb : {"calls", "goes all-in", "folds", "shows", "raises", "bets", "checks", "completes"})
        if (has(line, verb))
            return true;
    return false;
}

// The results are left untouched when a line holds no bet, such as a disconnection, a muck or an
// unknown verb, so callers must start with an empty name and e_none. Shown cards are sent from
// here through onShowdown.
void OldUBHandHistory::parseAction(const wxString& line, wxString& name, e_action& action, double& amount,
                                   bool& allIn)
{
    if (has(line, "(disconnected)"))
        return;
    wxString player;
    bool found = false;
    // Names may contain blanks, so the player is found among the stored names and not by the first
    // word. The added blank keeps "Ann" from matching a line of "Anna".
    for (int i = 0; i < SEATS && !found; ++i)
        if (!m_seatNames[i].empty() && starts(line, m_seatNames[i] + " "))
        {
            player = m_seatNames[i];
            found = true;
        }
    if (!found)
    {
        onError("Player not found:");
        reset();
    }
    wxString verb = line.Mid(player.length() + 1);
    const size_t blank = verb.find(' ');
    if (blank != wxString::npos)
        verb.Truncate(blank);
    allIn = has(line, " goes all-in");
    // An all-in starts as a raise and is changed to a call below if it does not reach the current
    // bet: against a bet of 10, $6 is a call and $25 a raise.
    if (allIn)
        verb = "raises";

    e_action kind = e_none;
    bool completion = false;
    if (verb == "folds")
        kind = e_fold;
    else if (verb == "folds,")
    {
        kind = e_fold;
        // The last five characters are two cards and the blank between them, as in "Ah Kd". They
        // are put in brackets because extractCards looks for those.
        const Array<wxString> cards = extractCards("(" + line.Right(5) + ")");
        if (cards.getCount() > 0)
            onShowdown(player, cards, false);
        else
            onInfo("Cards not found:");
    }
    else if (verb == "checks")
        kind = e_check;
    else if (verb == "calls")
        kind = e_call;
    else if (verb == "bets")
        kind = e_bet;
    else if (verb == "raises" || verb == "re-raises")
        kind = e_raise;
    else if (verb == "completes")
    {
        kind = e_raise;
        completion = true;
    }
    else if (verb == "shows")
    {
        const Array<wxString> cards = extractCards("(" + withoutFinalStop(cut(line, " shows ", "")) + ")");
        if (cards.getCount() > 0)
            onShowdown(player, cards, false);
        else
        {
            onInfo("Cards not found:");
            name = player;
            action = e_none;
            amount = 0;
        }
        return;
    }
    else if (verb == "mucks")
        return;
    else
    {
        onWarning(verb + "- Unknown Action", false);
        return;
    }

    double value = 0;
    if (kind == e_call || kind == e_bet || kind == e_raise)
    {
        const size_t last = line.rfind(' ');
        value = money(last == wxString::npos ? line : line.Mid(last));
        if (allIn && value < m_streetBet)
            kind = e_call;
        if (kind == e_bet)
            m_streetBet = value;
        else
        {
            // A call whose amount reads as zero is worth the current bet: after a bet of $4, "Bob
            // calls" counts as 4. If there is no bet either, it stays 0.
            double paid = value < 0.001 ? m_streetBet : value;
            if (paid < 0.001)
            {
                if (paid < -0.001)
                    onInfo("Negative call");
                else
                    paid = 0;
            }
            // Calls leave the bet alone and raises replace it. A completion before the flop comes
            // on top of the big blind: with a blind of 2, completing 1 makes the bet to match 3,
            // while the amount sent stays 1.
            if (kind == e_raise)
                m_streetBet = completion && m_state == 4 ? m_bigBlind + value : value;
            value = paid;
        }
    }
    name = player;
    action = kind;
    amount = value;
}

// Tries three forms in turn: after a colon up to a bracket, after a colon and two blanks to the
// end, and between brackets. The first that gives text is used, and the result is empty if none
// does.
Array<wxString> OldUBHandHistory::extractCards(const wxString& text)
{
    wxString cardText = cut(text, ": ", ")");
    if (cardText.empty())
        cardText = cut(text, ":  ", "");
    if (cardText.empty())
        cardText = cut(text, "(", ")");
    Array<wxString> cards;
    for (const wxString& card : wxTokenize(cardText, " ", false))
        cards.add(card);
    return cards;
}

// The jackpot share is counted with the rake. Callers must reset only afterwards, since the sums
// are read here.
void OldUBHandHistory::endHand()
{
    onHandEnd(m_totalPot, m_jackpot + m_rake, m_streetBet > 0.001, 0);
}

void OldUBHandHistory::processSummary(const wxString& line)
{
    // Once something has been won, a blank line is let through because it ends the hand; before
    // that it is skipped.
    if (!(m_totalWon > 0 && line.empty()) && !verifyUBLine(line, true))
        return;
    if (has(line, " wins "))
    {
        const wxString winner = before(line, " wins ");
        // Rows go from the special to the general and the first hit counts. "Ann wins the main pot
        // $30 with a pair." is caught by the second row as "$30"; the later " wins " rows would
        // have kept the words "the main pot" in the amount.
        static const char* const rows[][2] = {
            {" the main pot ", " of a "}, {" the main pot ", " with "}, {" the side pot ", " of a "},
            {" the side pot ", " with "}, {" side pot #1 ", " with "},  {" side pot #2 ", " with "},
            {" side pot #3 ", " with "},  {" side pot #4 ", " with "},  {" side pot #5 ", " with "},
            {"wins ", " of a "},          {" wins ", " with "},         {" wins ", ""}};
        wxString amountText;
        for (const auto& row : rows)
            if (amountText.empty())
                amountText = cut(line, row[0], row[1]);
        const double amount = money(withoutFinalStop(amountText));
        onWinner(winner, amount, m_streetBet > 0.001, false, -1);
        m_totalWon += amount;
        return;
    }
    if (has(line, "jackpot contribution"))
    {
        m_jackpot += money(before(line, " jackpot"));
        return;
    }
    // Each pot has its own line and they are added up: "$1 is raked from the main pot of $20."
    // adds 20 to the pot and 1 to the rake. A "total pot" line would count the same money twice.
    if (has(line, " is raked ") && !has(line, "total pot"))
    {
        m_totalPot += money(withoutFinalStop(cut(line, " of ", "")));
        m_rake += money(before(line, " is raked from "));
        return;
    }
    if (starts(line, "--------------"))
    {
        onLine(line);
        endHand();
        reset();
        return;
    }
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (has(line, " has "))
    {
        wxString shown = cut(line, "(", ")");
        if (has(shown, " has "))
        {
            // Rewritten as a "shows" line so that parseAction can send the cards; the values it
            // returns are not used.
            shown.Replace(" has ", " shows ");
            parseAction(shown, name, action, amount, allIn);
        }
        return;
    }
    if (has(line, " shows ") || has(line, " mucks "))
    {
        parseAction(line, name, action, amount, allIn);
        return;
    }
    // The hand's own "Summary:" line starts with "Hand #" too and must not end it. A real header
    // ends the hand first and is queued after the reset, so that it is read as the start of the
    // next one.
    const bool nextHeader = starts(line, "Hand #") && !line.EndsWith("Summary:");
    if (line.empty() || nextHeader)
    {
        endHand();
        onLine(kEndLine);
        reset();
        if (nextHeader)
            pushLine(line, false, false);
    }
}
