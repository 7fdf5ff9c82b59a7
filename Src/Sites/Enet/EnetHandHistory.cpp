/*
 * Reads a hand's text line by line and reports it through the base class's "on" callbacks.
 * nextLine sends each line to the handler for m_state, which runs from 1 (header) through 2
 * (seats), 3 (blinds), 4 (preflop) and 5 to 7 (flop, turn, river) to 8 (summary); an empty line
 * closes the hand and returns to 1. The "Seats:" line clears the per-hand amounts and seat tables.
 * m_putIn gathers bets on the way so that the summary can work out a jackpot share, while the
 * heads-up match map lasts across hands until reset().
 */
#include "Sites/Enet/EnetHandHistory.h"

#include <cmath>

#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"

using namespace SiteText;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;

double money(const wxString& text)
{
    return markedMoney(text);
}
}

EnetHandHistory::EnetHandHistory()
    : HandHistory(SITE_ID, "Enet Network", "Enet Network")
{
    init();
}

EnetHandHistory::EnetHandHistory(DerivedTag)
    : HandHistory(SITE_ID, "Enet Network", "Enet Network")
{
    // A derived parser constructs the virtual base itself; the call above is not made then.
    init();
}

EnetHandHistory::~EnetHandHistory() = default;

void EnetHandHistory::init()
{
    m_state = 1;
    // Seat n is kept at index n - 1, so seats 1 to 10 fit.
    m_names.assign(10, wxString());
    m_stacks.assign(10, 0.0);
    m_importCutOff = wxDateTime(1, wxDateTime::Nov, 2014, 0, 0, 0);
}

bool EnetHandHistory::supportsHistory(const wxString& fileName, const wxString& text)
{
    if (fileName.Lower().EndsWith(".phh") && EnetHandHistoryFeeder::quickParse(text) == EnetHandHistoryFeeder::ENET)
        return true;
    return starts(text, "Enet Network Game #");
}

void EnetHandHistory::reset()
{
    m_headsUpMatches.clear();
    m_state = 1;
}

// A positive map value is the running match; a negative one means the last match is over, and its
// absolute value is the next number. "777" first gives "777-001"; once that has ended the map
// holds -2, and the next call flips it to 2 and returns "777-002". Further calls return the same
// until that match ends.
wxString EnetHandHistory::headsUpTourneyRegister(const wxString& number)
{
    const wxString key = has(number, "-") && number.length() >= 4 ? number.Mid(0, number.length() - 4) : number;
    auto found = m_headsUpMatches.find(key);
    if (found == m_headsUpMatches.end())
        found = m_headsUpMatches.emplace(key, 1).first;
    else if (found->second < 0)
        found->second = -found->second;
    return key + wxString::Format("-%.3d", found->second);
}

void EnetHandHistory::headsUpTourneyEnded(const wxString& number)
{
    // The next number comes from the suffix itself, not from the map, so reporting the same end
    // twice has the same result: "777-001" stores -2 both times. The suffix is taken to be a dash
    // and three digits.
    if (has(number, "-") && number.length() >= 4)
        m_headsUpMatches[number.Mid(0, number.length() - 4)] = -(wxGetAsInt(number.Right(3), 10, 0) + 1);
    else
        m_headsUpMatches[number] = -1;
}

Array<wxString> EnetHandHistory::extractCards(const wxString& line)
{
    // The last bracket counts: "*** TURN *** [Ah Kd 2c] [7s]" yields just 7s. Without a closing
    // bracket the rest of the line is used.
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return Array<wxString>();
    wxString inside = line.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    return wxTokenize(inside, " ", false);
}

bool EnetHandHistory::isActionLine(const wxString& line)
{
    for (const char* word :
         {": folds", ": calls ", ": checks", ": bets ", ": raises ", ": caps ", ": disconnected ", ": pulls back "})
        if (has(line, word))
            return true;
    return false;
}

// The line is taken by value because the handlers may change or empty it before it goes to onLine;
// an emptied line is not passed on.
bool EnetHandHistory::nextLine(wxString line)
{
    if (line.empty())
    {
        if (m_state == 8)
        {
            // m_pot is the pot after rake, so the rake is added back for the total. A hand without
            // a big blind counts as cancelled.
            if (m_bigBlindPosted)
                onHandEnd(m_pot + m_rake, m_rake, false, m_jackpot);
            else
                onWarning("Encountered cancelled hand history.", false);
        }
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
        processPlayers(line);
        break;
    case 3:
        processBlinds(line);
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
    if (!line.empty())
        onLine(line);
    return true;
}

void EnetHandHistory::processGameInfo(wxString& line)
{
    if (has(line, "Game #"))
    {
        if (starts(line, "Enet Network"))
            m_currency = wxString::FromUTF8("\xE2\x82\xAC");
        else if (starts(line, "Yatahay Network") || starts(line, "Winning Poker"))
            m_currency = "$";
        const wxString number = between(line, "Game #", ":");
        m_limitText = between(line, "(", ")");
        m_startTime = Time::LegacyParseDate(between(line, "[", "]"), true);
        // Hi/Lo is tested first, since its header also contains "Omaha".
        if (has(line, "Omaha") && has(line, " Hi/Lo"))
            m_game = "Omaha Hi/Lo";
        else if (has(line, "Omaha"))
            m_game = "Omaha Hi";
        else
            m_game = "Holdem";
        if (has(line, "No Limit"))
            m_limitSuffix = " NL";
        else if (has(line, "Pot Limit"))
            m_limitSuffix = " PL";
        m_headsUp = false;
        m_holeCardsMissing = true;
        onHandBegin(number, m_startTime, 0);
        return;
    }
    if (starts(line, "Table:"))
    {
        m_tableName = after(line, "Table: ");
        if (m_seatCount > 0 && has(m_tableName, "Double or Nothing"))
            onTnyEndAtXPlayers(m_seatCount / 2);
        return;
    }
    if (starts(line, "Tournament:"))
    {
        m_tourneyNumber = after(line, "Tournament: ");
        if (has(m_tourneyNumber, "@"))
            m_tourneyNumber = before(m_tourneyNumber, "@");
        // Held back from onLine here; the "Seats:" step puts the tournament line in front of its
        // own, with the match suffix when there is one.
        line.clear();
        return;
    }
    if (!starts(line, "Seats:"))
        return;

    const wxString count = after(line, "Seats: ");
    m_seatCount = wxGetAsInt(count, 10, 0);
    // Tournament limits keep both blinds. A cash limit with a suffix keeps the part after the
    // slash, so "€0.50/€1" with " NL" becomes "€1 NL"; without a suffix it stays whole.
    if (tournament())
    {
        if (count == "2")
        {
            m_headsUp = true;
            if (!getFileName().empty())
                m_tourneyNumber = headsUpTourneyRegister(m_tourneyNumber);
        }
        m_limitText += m_limitSuffix;
        line = "Tournament: " + m_tourneyNumber + "\n" + line;
    }
    else if (!m_limitSuffix.empty())
        m_limitText = after(m_limitText, "/") + m_limitSuffix;
    m_limitText = replaced(m_limitText, ".00", "");
    // With an empty currency this would replace each bare dot and turn "0.50" into "00.50".
    if (!m_currency.empty())
        m_limitText = replaced(m_limitText, m_currency + ".", m_currency + "0.");
    m_limitText = replaced(m_limitText, ",", "");
    if (m_game == "Omaha Hi/Lo")
        m_limitText += " Hi/Lo";
    else if (m_game == "Omaha Hi")
        m_limitText += " Hi";
    if (m_seatCount <= 8)
        m_limitText += wxString::Format(" (%d max)", m_seatCount);

    m_smallBlindPosted = false;
    m_bigBlindPosted = false;
    m_pot = m_rake = m_jackpot = m_putIn = 0;
    m_straddler.clear();
    for (wxString& name : m_names)
        name.clear();
    for (double& stack : m_stacks)
        stack = 0;

    // A table name such as "$5 Heads-Up" supplies the buy-in: "50/100 NL (2 max)" becomes
    // "$5+$0|50/100 NL (2 max)". A limit that already has a bar is left alone.
    const wxString lowerTable = m_tableName.Lower();
    if (tournament() && starts(m_tableName, "$") &&
        (has(lowerTable, "heads-up") || has(lowerTable, "double or nothing")) && !has(m_limitText, "|"))
        m_limitText = before(m_tableName, " ") + "+$0|" + m_limitText;

    onHandInfo(m_game, tournament() ? "Tournament" : "Cash", m_tableName, m_limitText, m_tourneyNumber, m_seatCount);
    // The cap is 30 times the first amount of the limit text, so "€1 NL (6 max)" gives 30.
    if (has(m_tableName, "(Cap)") || has(m_tableName, " CAP "))
        onSetCap(30 * money(before(m_limitText, " ")));
    m_state = 2;
}

void EnetHandHistory::processPlayers(wxString& line)
{
    if (starts(line, "Seat "))
    {
        const int seat = wxGetAsInt(between(line, "Seat ", ":"), 10, 0);
        // The last " (" starts the stack, so a player name may itself contain brackets.
        const size_t split = line.rfind(" (");
        if (split == wxString::npos)
        {
            onError("Player declaration error:" + line);
            return;
        }
        if (seat < 1 || seat > 10)
        {
            // Ten seats at most: the hand cannot be read as it stands.
            onError("Invalid seat number: " + line);
            return;
        }
        const wxString name = after(line.Mid(0, split), ": ");
        const double stack = money(between(line.Mid(split), "(", ")"));
        onPlayerInfo(seat, name, stack, 0.0, false, wxString(), 0.0);
        m_names[static_cast<size_t>(seat - 1)] = name;
        m_stacks[static_cast<size_t>(seat - 1)] = stack;
        return;
    }
    if (starts(line, "Button "))
    {
        onSeatButton(wxGetAsInt(after(line, "seat "), 10, 0));
        m_state = 3;
    }
}

void EnetHandHistory::processBlinds(wxString& line)
{
    if (line == "*** HOLE CARDS ***")
    {
        m_state = 4;
        unsigned long long flags = 0x2;
        if (has(m_tableName, "(NO CAP)"))
            flags |= 0x10000;
        if (tournament() && has(m_limitText, "Hi/Lo"))
            flags |= 0x10000000;
        if (m_headsUp)
            flags |= 0x20000000;
        onActionBegin(flags);
        return;
    }
    // Split at the last colon, as a name may contain one.
    const size_t colon = line.rfind(':');
    const wxString name = colon == wxString::npos ? line : line.Mid(0, colon);
    if (has(line, "a straddle"))
    {
        // The straddle goes out as a bet, and the name is kept so that processPreflop can turn a
        // later bet of this player into a raise.
        onPreflopAction(name, e_bet, money(after(line, " straddle ")), false, ALL_FLAGS);
        m_straddler = name;
    }
    else if (has(line, "raises all-in"))
    {
        // An all-in post does not say which blind it is. The one not yet posted is assumed, small
        // before big, and after both it counts as dead.
        const double amount = money(afterLast(line, " "));
        m_putIn += amount;
        if (!m_smallBlindPosted)
        {
            onBlindPostSmall(name, amount, 0.0);
            m_smallBlindPosted = true;
        }
        else if (!m_bigBlindPosted)
        {
            onBlindPostBig(name, amount, 0.0);
            m_bigBlindPosted = true;
        }
        else
            onBlindPostDead(name, amount);
    }
    else if (has(line, "antes"))
    {
        const double amount = money(after(line, " antes "));
        m_putIn += amount;
        onAntePost(name, amount);
    }
    else
    {
        const wxString kind = between(line, " posts ", " blind ");
        const double amount = money(after(line, " blind "));
        m_putIn += amount;
        if (kind == "big")
        {
            m_bigBlindPosted = true;
            onBlindPostBig(name, amount, 0.0);
        }
        else if (kind == "small")
        {
            m_smallBlindPosted = true;
            onBlindPostSmall(name, amount, 0.0);
        }
        else if (kind == "dead")
            onBlindPostDead(name, amount);
    }
}

// Returns true when the caller has an action to report. False also covers a returned bet, which is
// reported here and taken off m_putIn, since that sum must hold only money that stayed in the pot.
bool EnetHandHistory::parseAction(const wxString& line, wxString& name, e_action& action, double& amount,
                                  bool& allIn)
{
    const size_t colon = line.rfind(':');
    if (colon == wxString::npos)
        return false;
    name = line.Mid(0, colon);
    const wxString word = before(line.Mid(colon + 2), " ");
    amount = money(line.Mid(line.rfind(' ')));
    allIn = false;
    if (word == "folds" || word == "checks")
    {
        action = word == "folds" ? e_fold : e_check;
        amount = 0;
        return true;
    }
    if (word == "calls" || word == "disconnected")
        action = e_call;
    else if (word == "bets")
        action = e_bet;
    else if (word == "raises" || word == "caps")
    {
        action = e_raise;
        if (has(line, " all-in "))
        {
            action = e_allin;
            allIn = true;
        }
    }
    else if (word == "pulls")
    {
        m_putIn -= amount;
        onUncalledBet(name, amount, false);
        return false;
    }
    else
        return false;
    m_putIn += amount;
    return true;
}

void EnetHandHistory::processPreflop(wxString& line)
{
    if (has(line, " dealt "))
    {
        onDownCards(before(line, ":"), extractCards(line), true);
        m_holeCardsMissing = false;
        return;
    }
    if (isActionLine(line))
    {
        // No cards have been dealt before this action; a hand later than the cut-off set in init
        // is then not imported.
        if (m_holeCardsMissing && m_startTime.IsValid() && m_startTime > m_importCutOff)
            shouldImport(false);
        wxString name;
        e_action action = e_none;
        double amount = 0;
        bool allIn = false;
        if (parseAction(line, name, action, amount, allIn))
        {
            // The straddle was already sent as a bet, so a bet by the same player is a raise.
            if (action == e_bet && !m_straddler.empty() && name == m_straddler)
                action = e_raise;
            onPreflopAction(name, action, amount, allIn, ALL_FLAGS);
        }
        return;
    }
    checkNextSection(line);
}

void EnetHandHistory::emitStreetAction(int state, const wxString& line)
{
    wxString name;
    e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    if (!parseAction(line, name, action, amount, allIn))
        return;
    if (state == 5)
        onFlopAction(name, action, amount, allIn, ALL_FLAGS);
    else if (state == 6)
        onTurnAction(name, action, amount, allIn, ALL_FLAGS);
    else
        onRiverAction(name, action, amount, allIn, ALL_FLAGS);
}

void EnetHandHistory::processStreet(wxString& line, int state)
{
    static const char* const headers[3] = {"*** FLOP ***", "*** TURN ***", "*** RIVER ***"};
    static const char* const names[3] = {"flop", "turn", "river"};
    const int index = state - 5;
    if (starts(line, headers[index]))
    {
        if (state == 5)
            m_straddler.clear();
        const Array<wxString> cards = extractCards(line);
        // extractCards reads the last bracket only, so turn and river must give one card. On a
        // wrong count, state 1 drops the rest of the hand: processGameInfo ignores street and
        // summary lines, and the closing empty line raises no second error.
        if (cards.getCount() != (state == 5 ? 3 : 1))
        {
            onError(wxString("Invalid ") + names[index] + " line encountered: " + line);
            m_state = 1;
            return;
        }
        if (state == 5)
            onFlop(cards[0], cards[1], cards[2], 0);
        else if (state == 6)
            onTurn(cards[0], 0);
        else
            onRiver(cards[0], 0);
        return;
    }
    if (isActionLine(line))
    {
        emitStreetAction(state, line);
        return;
    }
    checkNextSection(line);
}

// Streets may be left out, as when the hand ends preflop and the summary follows at once. A street
// heading is processed in the same call because it carries the cards.
void EnetHandHistory::checkNextSection(wxString& line)
{
    if (starts(line, "*** FLOP ***"))
    {
        m_state = 5;
        processStreet(line, 5);
    }
    else if (starts(line, "*** TURN ***"))
    {
        m_state = 6;
        processStreet(line, 6);
    }
    else if (starts(line, "*** RIVER ***"))
    {
        m_state = 7;
        processStreet(line, 7);
    }
    else if (starts(line, "*** SUMMARY ***"))
    {
        m_state = 8;
        onActionEnd();
    }
}

void EnetHandHistory::processSummary(wxString& line)
{
    if (starts(line, "Pot: "))
    {
        m_pot = money(between(line, "Pot: ", " |"));
        m_rake = money(between(line, "Rake: ", " |"));
        const wxString bbj = between(line, "BBJ: ", " |");
        m_jackpot = 0;
        if (!bbj.empty())
            m_jackpot = money(bbj);
        else if (!tournament() && has(m_tableName, " (JP)"))
        {
            // The jackpot share is what was put in beyond pot and rake, and counts only when it
            // equals the limit's first amount. With 21 put in, pot 19, rake 1 and limit "€1 NL",
            // the excess of 1 is accepted.
            const double excess = m_putIn - (m_pot + m_rake);
            if (excess > 0 && std::fabs(excess - money(before(m_limitText, " "))) < 0.001)
                m_jackpot = excess;
        }
        return;
    }
    if (starts(line, "Board: "))
        return;
    if (starts(line, "Blinds chopped"))
    {
        onWarning("Skipping chopped hand.", false);
        // State 1 makes the closing empty line pass without a hand end.
        m_state = 1;
        return;
    }
    if (!starts(line, "Seat "))
        return;
    const int seat = wxGetAsInt(between(line, "Seat ", ": "), 10, 0);
    if (seat < 1 || seat > 10)
    {
        onError("Invalid seat number: " + line);
        return;
    }
    const wxString name = m_names[static_cast<size_t>(seat - 1)];
    bool lostAll = false;
    if (m_headsUp && has(line, " lost "))
    {
        wxString lostText = between(line, " lost -", " ");
        if (lostText.empty())
            lostText = after(line, " lost ");
        // A loss equal to the starting stack ends the heads-up match, so the next hand registers
        // under the next suffix. This needs a file name, just as giving the suffix did.
        const double lost = money(lostText);
        if (!getFileName().empty() && std::fabs(lost - m_stacks[static_cast<size_t>(seat - 1)]) < 0.001)
            headsUpTourneyEnded(m_tourneyNumber);
        // Set for a loss of any size in a heads-up match; it just keeps the line from being read
        // as a win.
        lostAll = true;
    }
    if (!lostAll && has(line, " won "))
        onWinner(name, money(between(line, " won ", " (")), false, false, -1);
    if (has(line, "["))
    {
        onShowdown(name, extractCards(line), false);
        if (line.EndsWith("]"))
        {
            // Asked for after onShowdown; the description is added to the text that nextLine
            // passes to onLine.
            const wxString description = getHandDesc(name);
            if (!description.empty())
                line += " " + description;
        }
    }
}
