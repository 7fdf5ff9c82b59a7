// The streets, actions, showdown and summary of an app-club hand.
#include "Sites/AppClubs/EliteHudHandHistory.h"

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/TourneyDetect.h"

namespace
{
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    return wxGetBetween(text, start, end, 0, 0);
}

// Works on a copy: Trim(true) cuts the right end and Trim(false) the left.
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

constexpr unsigned long long kKeepFlags = ~0ULL;

// Accepts "Seat N: " with N from 1 to 10 and no leading zero. In "Seat 10: Bob" the loop reads two
// digits and stops at index 7 with seat 10, where the colon and the blank must follow. "Seat 12: "
// fails on the range, "Seat 05: " on the zero.
bool isSeatLine(const wxString& line)
{
    // "Seat 1: " is the shortest valid prefix, at 8 characters, so line[5] exists further down.
    if (line.length() < 8 || !line.StartsWith(wxS("Seat ")))
        return false;
    size_t at = 5;
    int seat = 0;
    while (at < line.length() && at < 7 && line[at] >= '0' && line[at] <= '9')
        seat = seat * 10 + static_cast<int>(line[at++].GetValue() - '0');
    return at > 5 && line[5] != '0' && seat <= 10 && at + 1 < line.length() && line[at] == ':' && line[at + 1] == ' ';
}
}

// Tries the kinds of line in a fixed order: uncalled bet, dealt cards, action, and last a change
// of section. What none of them claims ends in checkNextSection, which may move m_state on.
void EliteHudHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (line.StartsWith(wxS("Dealt to ")))
    {
        // The name starts at 9, the length of "Dealt to ". Searching for the last " [" keeps a
        // bracket inside the name from cutting it short. A bracket before index 9 must not reach
        // the subtraction, because the unsigned length would wrap around.
        const size_t bracket = line.rfind(wxS(" ["));
        const wxString player = bracket == wxString::npos || bracket < 9 ? line.Mid(9) : line.Mid(9, bracket - 9);
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() > 4)
            onError(wxString::Format("Too many hole cards (%d) for player {%s}.", static_cast<int>(cards.getCount()),
                                     player));
        // A listener that gave the hand up on the error has reset the parser: the cards then
        // belong to no hand.
        if (m_state == StatePreflop)
            onDownCards(strip(player), cards, true);
        return;
    }
    if (isActionLine(line))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        onPreflopAction(strip(player), kind, amount, allIn, kKeepFlags);
        return;
    }
    checkNextSection(line);
}

// Serves flop, turn and river. It is called for lines within a street and also by checkNextSection
// for the heading that opens one, so the heading's cards are read by the same code.
void EliteHudHandHistory::processStreet(const wxString& line, int street)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    const char* marker = street == StateFlop ? " FLOP ***" : street == StateTurn ? " TURN ***" : " RIVER ***";
    if (has(line, marker))
    {
        // extractCards reads the last bracket, so "*** TURN *** [Ah Kd 2c] [5s]" gives just the
        // 5s. The count must fit the street, three for the flop and one for the turn or river;
        // otherwise the error is raised and the state returns to StateHeader.
        const Array<wxString> cards = extractCards(line);
        const int board = getBoardIndex(line);
        if (street == StateFlop && cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], board);
        else if (street == StateTurn && cards.getCount() == 1)
            onTurn(cards[0], board);
        else if (street == StateRiver && cards.getCount() == 1)
            onRiver(cards[0], board);
        else
        {
            const char* name = street == StateFlop ? "flop" : street == StateTurn ? "turn" : "river";
            onError(wxString::Format("Invalid %s line encountered: ", name) + line);
            m_state = StateHeader;
        }
        return;
    }
    // On the river a ": shows" line is left to checkNextSection, which opens the summary with it.
    // On the flop and turn it stays here, so cards shown early do not end the hand before the
    // remaining board is read.
    if (isActionLine(line) && !(street == StateRiver && has(line, wxS(": shows"))))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        if (street == StateFlop)
            onFlopAction(strip(player), kind, amount, allIn, kKeepFlags);
        else if (street == StateTurn)
            onTurnAction(strip(player), kind, amount, allIn, kKeepFlags);
        else
            onRiverAction(strip(player), kind, amount, allIn, kKeepFlags);
        return;
    }
    checkNextSection(line);
}

// Moves m_state forward when a line opens a new section. processStreet and this method call each
// other, but the recursion ends: the street passed on is the one whose marker the line carries, so
// processStreet handles it without coming back here.
void EliteHudHandHistory::checkNextSection(const wxString& line)
{
    // Chat may quote any text, including a heading or "collected", and must not change the state.
    if (has(line, wxS("said, \"")))
        return;
    if (line.StartsWith(wxS("*** ")))
    {
        const int board = getBoardIndex(line);
        if (line.StartsWith(wxS("*** HOLE ")))
            m_state = StatePreflop;
        else if (has(line, wxS(" FLOP ***")))
        {
            // A heading for a further board, such as "*** SECOND FLOP ***", delivers its cards but
            // leaves m_state alone. Otherwise a second flop dealt after the first river would set
            // the hand back to the flop.
            if (board < 1)
                m_state = StateFlop;
            processStreet(line, StateFlop);
        }
        else if (has(line, wxS(" TURN ***")))
        {
            if (board < 1)
                m_state = StateTurn;
            processStreet(line, StateTurn);
        }
        else if (has(line, wxS(" RIVER ***")))
        {
            if (board < 1)
                m_state = StateRiver;
            processStreet(line, StateRiver);
        }
        else if (m_state != StateSummary && line.StartsWith(wxS("*** SUMMARY")))
        {
            // The state test above lets this run once, so onActionEnd is not raised again by a
            // summary heading that follows shown cards.
            m_state = StateSummary;
            onActionEnd();
        }
    }
    // Shown cards or a collected pot end the betting even without a heading. The range test relies
    // on the street states lying between StatePreflop and StateRiver in the enumeration.
    if (m_state >= StatePreflop && m_state <= StateRiver &&
        (has(line, wxS(": shows")) || has(line, wxS(": mucks")) || has(line, wxS(" collected "))))
    {
        m_state = StateSummary;
        onActionEnd();
        // The line that triggered the change carries data itself, so it is processed at once as
        // the first summary line.
        processSummary(line);
    }
}

// Returns 0 for the first or sole board and 1 to 3 for the SECOND, THIRD and FOURTH ones, with or
// without the leading stars. As a side effect a further board sets m_multiBoard, which makes
// processSummary collect winnings per board.
int EliteHudHandHistory::getBoardIndex(const wxString& line)
{
    int board = 0;
    if (line.StartsWith(wxS("*** SECOND ")) || line.StartsWith(wxS("SECOND ")))
        board = 1;
    else if (line.StartsWith(wxS("*** THIRD ")) || line.StartsWith(wxS("THIRD ")))
        board = 2;
    else if (line.StartsWith(wxS("*** FOURTH ")) || line.StartsWith(wxS("FOURTH ")))
        board = 3;
    if (board > 0)
        m_multiBoard = true;
    return board;
}

// Besides testing the line, this reports power-up events in tournaments carrying that flag. Such a
// line counts as an action even without a colon; parseAction then returns at once and leaves the
// caller's initial values.
bool EliteHudHandHistory::isActionLine(const wxString& line)
{
    if (has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP))
        for (const char* word : {" plays ", " discards ", " receives ", " destroys ", "NEW BOARD", " peeks "})
            if (has(line, word))
            {
                onReplayerMessage(line);
                return true;
            }
    return has(line, wxS(": "));
}

// Splits "player: word ..." into its parts. The caller must initialise the outputs: an unknown
// word, or a show whose cards were reported here, returns early with player still unset, since it
// is assigned last.
void EliteHudHandHistory::parseAction(const wxString& line, wxString& player, e_action& kind, double& amount,
                                      bool& allIn)
{
    const size_t colon = line.find(wxS(": "));
    if (colon == wxString::npos)
        return;
    wxString name = line.Left(colon);
    name.Trim(false);
    wxString l = line;
    bool capped = false;
    // "Bob: calls $5 and has reached the $10 cap" is cut to "Bob: calls $5", so that the amount is
    // again the last word. Reaching the cap is then treated like being all-in.
    const int reached = l.Find(wxS(" and has reached the "));
    if (reached != wxNOT_FOUND)
    {
        l = l.Left(reached);
        capped = true;
    }
    const wxString word = l.Mid(colon + 2).BeforeFirst(' ');
    if (word == wxS("folds"))
    {
        kind = e_fold;
        // Cards printed behind a fold are reported as mucked, before the caller reports the fold
        // itself. Without cards this does nothing.
        showCards(line, name, true);
    }
    else if (word == wxS("checks"))
        kind = e_check;
    else if (word == wxS("calls"))
        kind = e_call;
    else if (word == wxS("bets"))
        kind = e_bet;
    else if (word == wxS("raises"))
        kind = e_raise;
    else if (word == wxS("shows"))
    {
        kind = e_none;
        if (showCards(line, name, false))
            return;
    }
    else
        return;
    allIn = has(l, wxS(" and is all-in"));
    if (allIn)
    {
        // This remark would stand behind the all-in text and keep the EndsWith test below from
        // matching.
        if (has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP))
            l = wxReplace(l, wxS(" (and freezes the current board cards)"), wxS(""));
        // Removes the 14 characters of " and is all-in"; otherwise the last word taken below would
        // be "all-in" instead of the amount.
        if (l.EndsWith(wxS(" and is all-in")))
            l.RemoveLast(14);
    }
    if (capped)
        allIn = true;
    if (kind == e_call || kind == e_bet || kind == e_raise)
    {
        // The amount is the last word, so "raises $2 to $6" yields 6, the total raised to, and not
        // the increase of 2.
        const size_t blank = l.rfind(' ');
        amount = convertCurrencyToDollars(blank == wxString::npos ? l : l.Mid(blank));
    }
    else
        amount = 0;
    player = name;
}

// Returns the words of the last bracketed group, or an empty array if the line has no bracket. A
// missing "]" makes the group run to the end of the line.
Array<wxString> EliteHudHandHistory::extractCards(const wxString& line) const
{
    wxString text = line;
    // With bracketed names in play, a known player name at the start of the line is cut off with
    // the character after it. Otherwise "[Bob] checks" would give a card called Bob. The list in
    // m_ritWins serves as the list of names here.
    if (m_bracketNames)
        for (const RitWinEntry& entry : m_ritWins)
            if (!entry.player.empty() && text.StartsWith(entry.player))
            {
                text = text.Mid(entry.player.length() + 1);
                break;
            }
    Array<wxString> cards;
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t close = text.find(']', open);
    const wxString inner = text.Mid(open + 1, close == wxString::npos ? wxString::npos : close - open - 1);
    for (const wxString& card : wxTokenize(inner, wxS(" "), false))
        cards.add(card);
    return cards;
}

// Returns false and reports nothing if the line has no cards, which lets parseAction tell a bare
// "shows" from one with cards.
bool EliteHudHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() == 0)
        return false;
    onShowdown(strip(player), cards, mucked);
    return true;
}

// For "Uncalled bet ($4) returned to Bob" it reports 4 for Bob; 13 is the length of " returned to
// ". True means the line is used up and the caller must stop.
bool EliteHudHandHistory::processUncalled(const wxString& line)
{
    if (!line.StartsWith(wxS("Uncalled bet ")))
        return false;
    const double amount = convertCurrencyToDollars(between(line, wxS("("), wxS(")")));
    const int to = line.Find(wxS(" returned to "));
    const wxString player = to == wxNOT_FOUND ? wxString() : line.Mid(to + 13);
    onUncalledBet(player, amount, true);
    return true;
}

// Remembers player and amount after reporting them, because postStraddle needs both.
void EliteHudHandHistory::postBlindSmall(const wxString& player, double amount)
{
    onBlindPostSmall(player, amount, 0);
    m_smallBlindPlayer = player;
    m_smallBlindAmount = amount;
}

void EliteHudHandHistory::postBlindBig(const wxString& player, double amount)
{
    onBlindPostBig(player, amount, 0);
    m_bigBlindPlayer = player;
    m_bigBlindAmount = amount;
}

// A straddle posted by one of the blinds is reported together with that blind: a small blind of 1
// and a straddle of 3 give 4. The blinds must therefore be posted first. A player matching both is
// treated as the small blind.
void EliteHudHandHistory::postStraddle(const wxString& player, double amount)
{
    double straddle = amount;
    if (player == m_smallBlindPlayer && m_smallBlindAmount > 0.001)
        straddle = amount + m_smallBlindAmount;
    else if (player == m_bigBlindPlayer && m_bigBlindAmount > 0.001)
        straddle = amount + m_bigBlindAmount;
    onStraddle(player, straddle);
}

// Handles one line after the betting. Seat lines, the pot line and a following hand's header
// exclude each other, but the tests for shown cards and tournament results below still run after
// them.
void EliteHudHandHistory::processSummary(const wxString& line)
{
    // Must be seen before the seat lines, since m_multiBoard decides how their winnings are
    // stored.
    if (line == wxS("Hand was run twice"))
    {
        m_multiBoard = true;
        return;
    }
    // "Seat 3: shows [" has the form of a seat line but comes from a player using that name, so it
    // is left to the show branch.
    if (isSeatLine(line) && !has(line, wxS(": shows [")))
    {
        // Tournament results buffered so far go out before the first seat line is evaluated. The
        // buffer is empty afterwards, so further seat lines normally find nothing to send.
        flushBufferedTournamentSummaryPlaces();
        const int colon = line.find(':', 5);
        const int seat = colon == wxNOT_FOUND ? 0 : wxGetAsInt(line.Mid(5, colon - 5), 10, 0);
        // The name is looked up by seat number instead of being cut from the line, where position
        // remarks and brackets surround it.
        const wxString player = strip(playerAtSeat(seat));
        // In an ante hand with at most one blind post, a blind without an amount is reported as a
        // post of 0 for the player whose seat line names the position.
        if (!m_anteText.empty() && m_blindPostCount <= 1)
        {
            if (m_bigBlindAmount < 0.001 && has(line, wxS("(big blind)")))
                onBlindPostBig(player, 0, 0);
            else if (m_smallBlindAmount < 0.001 && has(line, wxS("(small blind)")))
                onBlindPostSmall(player, 0, 0);
        }
        // "] and won (" also contains " won (", so the loop must stop at the first marker found or
        // the same pot would count twice. Searching for "(" from the marker onwards skips an
        // earlier "(button)".
        for (const char* marker : {" collected (", "] and won (", " won ("})
        {
            const int at = line.Find(marker);
            if (at == wxNOT_FOUND)
                continue;
            const size_t open = line.find('(', at);
            const size_t close = line.find(')', open);
            const double amount = convertCurrencyToDollars(
                line.Mid(open + 1, close == wxString::npos ? wxString::npos : close - open - 1));
            // With several boards the wins are only collected here, and submitRitWins reports them
            // with their board index.
            if (m_multiBoard)
                setRitWins(player, line);
            else
                onWinner(player, amount, false, false, -1);
            break;
        }
        bool cards = has(line, wxS(" ["));
        // A bracket in the name could pass for cards, so in this case only the text behind the
        // name is searched.
        if (!player.empty() && (has(player, wxS("[")) || has(player, wxS("]"))))
        {
            const int at = line.Find(player);
            cards = at != wxNOT_FOUND && has(line.Mid(at + player.length()), wxS(" ["));
        }
        if (cards)
            onShowdown(player, extractCards(line), has(line, wxS("mucked [")));
        if (++m_seatSummaryCount >= m_seatedCount)
            pushLine(wxS("\n"), false, false);
    }
    else if (line.StartsWith(wxS("Total ")))
    {
        // "Total pot " has 10 characters: "Total pot $12.50 | Rake $0.60" gives a pot of 12.50 and
        // a rake of 0.60.
        m_totalPot = convertCurrencyToDollars(line.Mid(10).BeforeFirst(' '));
        const int rake = line.Find(wxS(" Rake"));
        if (rake != wxNOT_FOUND)
            m_rakeAmount = convertCurrencyToDollars(strip(line.Mid(rake + 5)));
    }
    else if (!(!m_failedHandNumber.empty() && has(line, m_failedHandNumber)))
    {
        // The start of another hand or tournament is queued behind a line break, to be read again
        // as a header. The enclosing test leaves out lines naming m_failedHandNumber, so a failed
        // hand is not queued again from here. Prefixes are compared with lowered text and match
        // only in lower case.
        const wxString lower = line.Lower();
        const wxString word = m_headerWord.Lower();
        if (lower.StartsWith(handKey()) || lower.StartsWith(relayKey()) || lower.StartsWith(word + wxS(" tournament")) ||
            lower.StartsWith(word + wxS(".pokermaster tournament")))
        {
            pushLine(wxS("\n"), false, false);
            pushLine(line, false, false);
        }
    }
    if (has(line, wxS(": shows")))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        // Called for its side effect, the showdown report; the parsed values are dropped.
        parseAction(line, player, kind, amount, allIn);
        return;
    }
    if (has(line, wxS(": doesn't show hand")))
    {
        onShowdown(strip(line.BeforeFirst(':')), Array<wxString>(), true);
        return;
    }
    if (m_tourneyNumber.empty())
        return;
    // Recognises "wins a 'Step" and also a three-character price before the word, as in "wins a
    // '$27 Step". The 9 is the length of " wins a '" and the 3 that of the price.
    bool step = has(line, wxS(" wins a 'Step "));
    const int wins = line.Find(wxS(" wins a '"));
    if (!step && wins != wxNOT_FOUND && line.Mid(wins + 9 + 3).StartsWith(wxS(" Step")))
        step = true;
    if (!step && !has(line, wxS(" the tournament ")) && !has(line, wxS(" wins an entry ")))
        return;
    if (has(line, wxS(" finished the tournament in ")))
    {
        // "2nd" loses its two-letter ending and becomes "2"; "12th" becomes "12". Anything shorter
        // than two characters gives an empty place.
        wxString place = between(line, wxS(" in "), wxS(" place"));
        place = place.length() >= 2 ? place.Left(place.length() - 2) : wxString();
        const int received = line.Find(wxS("and received "));
        wxString amount = received == wxNOT_FOUND ? wxString() : line.Mid(received + 13);
        // Drops the full stop that ends the sentence: "and received $30.00." leaves "$30.00".
        if (!amount.empty())
            amount.RemoveLast();
        bufferPlace(line.Left(line.Find(wxS(" finished"))), line, place, convertCurrencyToDollars(amount));
    }
    else if (has(line, wxS(" wins the tournament")))
        bufferPlace(line.Left(line.Find(wxS(" wins"))), line, wxS("1"),
                    convertCurrencyToDollars(between(line, wxS("and receives "), wxS(" - "))));
    else if (has(line, wxS(" wins an entry ")) || step)
    {
        const wxString player = line.Left(line.Find(wxS(" wins ")));
        const BufferedPlace* found = nullptr;
        // The newer line replaces the buffered one, because flushBufferedTournamentSummaryPlaces
        // compares the prize texts in it. The pointer goes into the vector, so nothing may be
        // appended before its use below.
        for (BufferedPlace& place : m_bufferedPlaces)
            if (place.player == player)
            {
                place.line = line;
                found = &place;
            }
        if (has(line, wxS("Step ")))
        {
            // Both flags must be added before the call, which passes the complete flag text on.
            addFlag(TourneyDetect::TFLAG_STEPS);
            addFlag(TourneyDetect::TFLAG_SNG);
            onTnySumTableTypeInfo(1, 9, "N", m_tourneyFlags);
        }
        if (found)
            onTnySumPlace(player, found->place, found->winnings, true, 0, false);
    }
    else
        bufferPlace(wxString(), line, wxString(), 0);
}

// Stores a result until flushBufferedTournamentSummaryPlaces sends it. m_placeCount keeps counting
// when that flush empties the list.
void EliteHudHandHistory::bufferPlace(const wxString& player, const wxString& line, const wxString& place,
                                      double amount)
{
    BufferedPlace record;
    record.player = player;
    record.line = line;
    record.place = wxGetAsInt(place, 10, 0);
    record.winnings = amount;
    m_bufferedPlaces.push_back(record);
    ++m_placeCount;
}

// The flags form one joined text searched for substrings, so a flag contained in a longer one
// already there counts as present.
void EliteHudHandHistory::addFlag(const char* flag)
{
    if (!has(m_tourneyFlags, flag))
        m_tourneyFlags += flag;
}

// Collects winnings for a player who already has an entry in m_ritWins; other names are ignored.
// "] and won ($5) with a pair, and won ($3) with a flush" stores 5 and 3, and their positions
// become boards 0 and 1.
void EliteHudHandHistory::setRitWins(const wxString& player, const wxString& line)
{
    if (!has(line, wxS("] and won (")))
        return;
    for (RitWinEntry& entry : m_ritWins)
    {
        if (entry.player != player)
            continue;
        size_t at = line.find(wxS("and won ("));
        while (at != wxString::npos)
        {
            const size_t open = line.find('(', at);
            const size_t close = line.find(')', open);
            if (close == wxString::npos)
                break;
            entry.boardWins.push_back(convertCurrencyToDollars(line.Mid(open + 1, close - open - 1)));
            // Continues behind the closing parenthesis, which guarantees progress through the
            // line.
            at = line.find(wxS("and won ("), close);
        }
        return;
    }
}

// The position in boardWins is the board number reported. The lists are left as they are, so
// calling this twice would report the wins twice.
void EliteHudHandHistory::submitRitWins()
{
    for (const RitWinEntry& entry : m_ritWins)
        for (size_t board = 0; board < entry.boardWins.size(); ++board)
            onWinner(entry.player, entry.boardWins[board], false, false, static_cast<int>(board));
}
