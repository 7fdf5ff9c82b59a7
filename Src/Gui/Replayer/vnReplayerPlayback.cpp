// The replayer's moves: executing script lines on the table, the steps, playback, the
// side-pot tooltips, and the mouse, size and timer handlers.
#include <cmath>

#include <wx/tokenzr.h>

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnHtmlToolTip.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayer.h"

namespace
{
const char* const kComponent = "vnReplayer";

double amountOf(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The closing quote is part of the prefix, so the whole type must match, and type has to be the
// first attribute of the line.
bool isBoardLine(const wxString& line, const wxString& street)
{
    return line.StartsWith("<Cards type=\"" + street + "\"");
}

bool isAnyBoardLine(const wxString& line)
{
    return isBoardLine(line, "Flop") || isBoardLine(line, "Turn") || isBoardLine(line, "River");
}

// wxTOKEN_STRTOK drops empty tokens: "Ah  Kd" with two blanks gives two cards, and an empty text
// gives an empty list.
Array<wxString> splitBlanks(const wxString& text)
{
    Array<wxString> parts;
    wxStringTokenizer tokens(text, " ", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        parts.add(tokens.GetNextToken());
    return parts;
}
} // namespace

// Marks the window for repainting without erasing its background first; the drawing itself happens
// in a later paint event.
void vnReplayer::redraw()
{
    Refresh(false);
}

// While gathering, texts are joined with line breaks, with none before the first.
void vnReplayer::postMessage(const wxString& text)
{
    if (!m_gathering)
    {
        addActionMessage(text);
        return;
    }
    if (!m_gathered.empty())
        m_gathered += "\n";
    m_gathered += text;
}

// Gathering is switched off first, so messages posted after this call go straight to the log. When
// nothing was gathered the log is left alone.
void vnReplayer::flushMessages()
{
    m_gathering = false;
    if (m_gathered.empty())
        return;
    const wxString text = m_gathered;
    m_gathered.clear();
    addActionMessage(text);
}

// The empty result, when no later line has the prefix, is what flushAntes takes to mean that no
// flop follows.
wxString vnReplayer::peekLineStartsWith(const wxString& prefix)
{
    for (int i = lineIndex + 1; i < actionLines.getCount(); ++i)
        if (actionLines[i].StartsWith(prefix))
            return actionLines[i];
    return wxString();
}

// Starting at 0 rebuilds the table before the first line runs. Another start continues on the
// table as it stands, so it must be the line the table has reached, which is lineIndex. The Freeze
// and the gathering begun here are ended at the bottom, so a return in between would leave the
// window frozen.
void vnReplayer::executeLines(int from, int to)
{
    Freeze();
    notesSuppressed = true;
    m_gathering = true;
    m_gathered.clear();
    m_chipsInBB = ReplayerOptions::showChipsInBB() ? 1 : 0;
    // The lines change pots, boards, bets and logs step by step, so a run from the start must
    // first remove what earlier runs left, including the collected antes and returned bets.
    if (from == 0)
    {
        boards = Array<Array<wxString>>();
        setBoard(Array<wxString>(), 0);
        clearAllPots();
        returnedLines = Array<wxString>();
        setRake(0.0);
        clearActionMessages();
        anteTotal = 0.0;

        wxString site = ReplayerOptions::siteNameOverride();
        if (site.empty())
            site = LookupManager::sm_inst.getSiteDisplayName(handInfo.site_id);
        wxString header = site + " Hand";
        // In coach mode the header leaves out the hand number and the tournament details.
        const bool coach = ReplayerOptions::showCoachMode();
        if (!coach)
            header += " #" + handInfo.hand_number;
        // A tournament number of a single character, such as "0", counts as no tournament.
        if (!coach && handInfo.tourney_number.length() > 1)
        {
            SmartPointer<Connection> connection;
            header += "\nTournament #" + handInfo.tourney_number + "\n" +
                      LookupManager::sm_inst.getTourneyDetails(connection, handInfo.tourney_number,
                                                               handInfo.site_id) +
                      "\n";
        }
        else
            header += " ";
        wxString when;
        if (handInfo.start_time.IsValid())
        {
            // The stored time is taken as UTC and shifted to the local zone. With an invalid time
            // the header ends after "begins at".
            wxDateTime local = handInfo.start_time;
            local.MakeFromTimezone(wxDateTime::UTC);
            when = wxFormatDateTime(local, local.GetYear() == 0 ? "time ampm" : "datetime ampm");
        }
        postMessage(header + "begins at " + when);

        // The table is emptied seat by seat, then the players are seated in the order of
        // handInfo.players. showKnownHoleCards and buttonUp rely on one index being valid for both
        // lists.
        for (int seat = 1; seat <= 10; ++seat)
            removePlayer(seat);
        for (int p = 0; p < handInfo.players.getCount(); ++p)
        {
            const HandHistoryDatabase::player_info& player = handInfo.players[p];
            const wxString shown = getPlayerDisplayName(player);
            setPlayer(player.seat, shown, player.stack);
            Array<wxString> cards;
            cards.add(player.pocket_cards[0]);
            cards.add(player.pocket_cards[1]);
            if (!player.pocket_cards[2].empty())
            {
                cards.add(player.pocket_cards[2]);
                cards.add(player.pocket_cards[3]);
            }
            setPlayerHoleCards(player.seat, cards);
            // The hero's cards follow their own switch; those of other players appear only when
            // known cards are switched on and the hand has them.
            const bool show = (player.is_hero && showHeroCards) || (showKnownCards && !player.pocket_cards[0].empty());
            setPlayerHideCards(player.seat, !show);
            if (player.pocket_cards[0].empty())
                setPlayerDownCards(player.seat, true);
            if (player.seat == handInfo.dealer_seat)
                postMessage(wxString::Format("Seat %d (%s) is the dealer", player.seat, shown));
        }
        setHero(getHeroSeat());
        setPlayerDealer(handInfo.dealer_seat);
    }

    // Callers may ask for more lines than the script has. If the start is already at the end, the
    // loop is skipped and only the closing work is done.
    const int end = std::min(to, actionLines.getCount());
    for (int i = from; i < end; ++i)
    {
        // Only the last line of the range may open a note popup, so a long jump does not open one
        // for each street it passes.
        notesSuppressed = i != end - 1;
        logMessage(kComponent, "Executing line: " + actionLines[i]);
        bool skipTail = false;
        executeLine(i, skipTail);
        // A winner line that merely repeats a returned bet asks to skip the tail, which leaves the
        // pot odds and the active player as they were.
        if (!skipTail)
            commonTail(i);
    }
    notesSuppressed = false;
    setNumHoleCards(handInfo.game.Contains("Omaha") ? 4 : 2);
    // Run once after the last line instead of after each one, since the equities in between would
    // never be seen.
    calculateEquities();
    flushMessages();
    // Outside a run convertAmt reads the option itself again, as for the jackpot message
    // btnNextAction posts afterwards.
    m_chipsInBB = -1;
    Thaw();
}

// Finds the kind of the line by its opening text and applies it to the table; a kind without a
// branch changes nothing. Player names are decoded from XML before the lookup, so "A&amp;B" in the
// script finds the player "A&B". skipTail stays false unless a winner line sets it.
void vnReplayer::executeLine(int i, bool& skipTail)
{
    const wxString& line = actionLines[i];
    if (line.StartsWith("<Action street=\""))
    {
        const wxString name = Xml::decode(attribute(line, "player"));
        const int p = handPlayerIndex(name);
        const int seat = p >= 0 ? handInfo.players[p].seat : 0;
        if (seat <= 0)
            return;
        // The number is taken from the attribute before convertAmt can turn the text into
        // something like "2.50 BB".
        const double money = amountOf(attribute(line, "amount"));
        wxString amount = attribute(line, "amount");
        convertAmt(amount);
        // Bet and stack come from the line as totals, not as changes, so rounding cannot build up
        // over the steps.
        setPlayerBet(seat, amountOf(attribute(line, "streetbet")));
        setPlayerStack(seat, amountOf(attribute(line, "stackafter")));
        table_player* record = seatRecord(seat);
        const wxString shown = record ? record->name : wxString("UNKNOWN");
        const wxString type = attribute(line, "type");
        if (type == "fold")
        {
            setPlayerAction(seat, "FOLD");
            postMessage(shown + " folds");
            // With no cards and none face down, the player drops out of the equities and out of
            // the mask setSidePots builds for a remaining pot.
            setPlayerHoleCards(seat, Array<wxString>());
            setPlayerDownCards(seat, false);
            setPlayerEquity(seat, -1);
        }
        else if (type == "check")
        {
            setPlayerAction(seat, "CHECK");
            postMessage(shown + " checks");
        }
        else if (type == "call")
        {
            setPlayerAction(seat, "CALL");
            postMessage(shown + " calls " + amount);
        }
        else if (type == "bet")
        {
            setPlayerAction(seat, "BET");
            postMessage(shown + " bets " + amount);
        }
        else if (type == "straddle")
        {
            setPlayerAction(seat, "STRADDLE");
            postMessage(shown + " straddles " + amount);
        }
        else if (type == "raise")
        {
            setPlayerAction(seat, "RAISE");
            postMessage(shown + " raises to " + amount);
        }
        else if (type == "returned")
        {
            postMessage(amount + " returned to " + shown);
            setPlayerBet(seat, amountOf(attribute(line, "streetbet")));
            setPlayerStack(seat, amountOf(attribute(line, "stackafter")));
            const wxString pot = attribute(line, "pot");
            if (!pot.empty())
                setPot(amountOf(pot), potCount, wxString());
            // Each returned line is kept once. Winner lines later compare their amounts with
            // these, because a script may count a returned bet as part of a win.
            bool known = false;
            for (int r = 0; r < returnedLines.getCount() && !known; ++r)
                known = returnedLines[r] == line;
            if (!known)
                returnedLines.add(line);
        }
        else if (type == "Post SB" || type == "Post BB" || type == "Post DB")
        {
            // The first blind closes the ante round, so the antes move to the pot before the blind
            // is announced. flushAntes sets the total to zero, and the next blind does not move
            // them again.
            if (std::fabs(anteTotal) > 0)
                flushAntes(seat);
            if (type == "Post SB")
            {
                setPlayerAction(seat, "POST SB");
                postMessage(shown + " posts the small blind " + amount);
            }
            else if (type == "Post BB")
            {
                setPlayerAction(seat, "POST BB");
                postMessage(shown + " posts the big blind " + amount);
            }
            else
            {
                // The part above a big blind is dead money and goes to the pot: a post of 3 with a
                // big blind of 2 adds 1. A penalty post smaller than the big blind goes to the pot
                // whole, and a post of exactly one big blind adds nothing here.
                const bool live = attribute(line, "inplay") == "1";
                setPlayerAction(seat, wxString());
                postMessage(shown + wxString::Format(" posts a %s blind ", live ? "live" : "penalty") + amount);
                const double bb = handInfo.big_blind;
                if (money > bb)
                    setPot(potAmounts[potCount] + money - bb, potCount, potTips[potCount]);
                else if (money < bb && !live)
                    setPot(potAmounts[potCount] + money, potCount, potTips[potCount]);
            }
        }
        else if (type == "Post Ante")
        {
            postMessage(shown + " posts ante " + amount);
            // The ante lies in front of the player and is also added to anteTotal; it stays out of
            // the pot until flushAntes runs.
            setPlayerBet(seat, money);
            anteTotal += money;
        }
        else if (type == "JackpotContrib")
            postMessage(shown + " contributes " + amount + " to the Bad Beat Jackpot.");
        return;
    }
    if (line == "<HandAction>")
    {
        const wxString& text = handInfo.normalized_text;
        if (text.Contains("bbj="))
        {
            jackpotMessage();
            // The 5 covers the four characters of "bbj=" and the opening quote, so bbj="0.50"
            // leaves a text that starts with 0.50. The number ends at the next quote and is kept
            // for the winner lines, whose pot may include it.
            const wxString rest = text.Mid(text.Find("bbj=") + 5);
            const int end = rest.Find('"');
            double value = 0.0;
            (end == wxNOT_FOUND ? rest : rest.Left(end)).ToCDouble(&value);
            jackpotAmount = value;
        }
        displayNotes(preflopNotes);
        return;
    }
    if (isAnyBoardLine(line))
    {
        const wxString cards = attribute(line, "cards");
        const wxString type = attribute(line, "type");
        // A missing or unreadable run2x counts as 0, the first board. A value of 1 is the second
        // board and serves directly as the index into boards.
        long run = 0;
        if (!attribute(line, "run2x").ToLong(&run))
            run = 0;
        const Array<wxString> dealt = splitBlanks(cards);
        if (run < 1)
        {
            // First-board lines carry just the new cards, so they are added to the cards already
            // there: a flop of three and a turn make four.
            Array<wxString> board = boards.getCount() > 0 ? boards[0] : Array<wxString>();
            Array<wxString> grown;
            for (const wxString& card : board)
                grown.add(card);
            for (const wxString& card : dealt)
                grown.add(card);
            setBoard(grown, 0);
        }
        else
        {
            const int r = static_cast<int>(run);
            Array<wxString> second;
            if (r < boards.getCount())
                for (const wxString& card : boards[r])
                    second.add(card);
            const int firstCount = boards.getCount() > 0 ? boards[0].getCount() : 0;
            // A later run that begins on the turn or river shares the flop. Three empty entries
            // keep its places, so the new card lands at its own index, and the equity code fills
            // the gaps from the first board.
            if ((type == "Turn" && second.getCount() < 3) || (type == "River" && second.getCount() < 4))
            {
                if (second.getCount() < 3)
                {
                    if (firstCount >= 3)
                        for (int k = 0; k < 3; ++k)
                            second.add(wxString());
                    else
                        logMessage("Run It Twice+", "2nd board dealt before 1st board flop.");
                }
            }
            // A river dealt alone needs a fourth gap for the shared turn. With a full first board
            // the second becomes four empty entries and the river card at index 4.
            if (type == "River" && second.getCount() <= 3)
            {
                if (firstCount > 3)
                    second.add(wxString());
                else
                    logMessage("Run It Twice+", "2nd board dealt before 1st board River.");
            }
            for (const wxString& card : dealt)
                second.add(card);
            setBoard(second, r);
        }
        // Must come before the bets are cleared, because setSidePots compares the players by stack
        // plus bet.
        setSidePots(attribute(line, "sidepots"), attribute(line, "pot"), type);
        for (int p = 0; p < handInfo.players.getCount(); ++p)
            setPlayerBet(handInfo.players[p].seat, 0.0);
        // The run is counted from 1 in the log, so run2x="1" on a turn gives "Turn #2" and the
        // first board has no number.
        postMessage(type + (run >= 1 ? wxString::Format(" #%d", static_cast<int>(run) + 1) : wxString()) +
                         ": [" + cards + "]");
        clearPlayerActions();
        if (type == "Flop")
            displayNotes(flopNotes);
        else if (type == "Turn")
            displayNotes(turnNotes);
        else
            displayNotes(riverNotes);
        return;
    }
    if (line.StartsWith("<ActionEnd"))
    {
        setSidePots(attribute(line, "sidepots"), attribute(line, "pot"), "Showdown");
        for (int p = 0; p < handInfo.players.getCount(); ++p)
            setPlayerBet(handInfo.players[p].seat, 0.0);
        postMessage("Action has ended");
        return;
    }
    if (line.StartsWith("<Payout"))
    {
        const wxString name = Xml::decode(attribute(line, "player"));
        const int p = handPlayerIndex(name);
        const int seat = p >= 0 ? handInfo.players[p].seat : 0;
        const double amount = amountOf(attribute(line, "amount"));
        const double fee = amountOf(attribute(line, "fee"));
        // The payout stays on the seat, and a later winner line for the same player checks it so
        // that the money is not added twice.
        payout value;
        value.amount = amount;
        value.fee = fee;
        value.marker = -1;
        setPlayerPayout(seat, value);
        // Unlike the action lines, this adds to the present stack, so executing the line twice
        // without a reset would count it twice.
        setPlayerStack(seat, getPlayerStack(seat) + amount);
        setPlayerAction(seat, "PAYOUT");
        table_player* record = seatRecord(seat);
        wxString shownAmount = attribute(line, "amount");
        convertAmt(shownAmount);
        postMessage((record ? record->name : wxString("UNKNOWN")) + " collects " + shownAmount);
        setPlayerBet(seat, amount);
        return;
    }
    if (line.StartsWith("<StartingPot"))
    {
        setPot(amountOf(attribute(line, "amount")), 0, "Starting Pot");
        return;
    }
    if (line.StartsWith("<Winner"))
    {
        const wxString name = Xml::decode(attribute(line, "player"));
        const int p = handPlayerIndex(name);
        const int seat = p >= 0 ? handInfo.players[p].seat : 0;
        const wxString amountText = attribute(line, "amount");
        double won = amountOf(amountText);
        const wxString rakeText = attribute(line, "rake");
        const double rakeAmount = amountOf(rakeText);
        if (seat <= 0 || won <= 0.0001)
            return;
        table_player* record = seatRecord(seat);
        // This player was already paid by a payout line, so only the rake is shown and taken from
        // the pot; bet and stack keep their values.
        if (record && record->payout.amount > 0.0001)
        {
            setRake(rakeAmount);
            clearPot(rakeAmount);
            return;
        }
        wxString shownAmount = amountText;
        // The pot was larger than the win by the rake and, in some hands, by the jackpot share.
        // For a win of 95, a rake of 4 and a jackpot of 1 the sums tried are 99 and then 100.
        if (!clearPot(won + rakeAmount) && !clearPot(won + rakeAmount + jackpotAmount))
        {
            for (int r = 0; r < returnedLines.getCount(); ++r)
            {
                const wxString& returned = returnedLines[r];
                // The same player and the same amount text mean this "win" is the uncalled bet
                // coming back, which its own line has already handled.
                if (Xml::decode(attribute(returned, "player")) == name && attribute(returned, "amount") == amountText)
                {
                    skipTail = true;
                    return;
                }
            }
            bool corrected = false;
            for (int r = 0; r < returnedLines.getCount() && !corrected; ++r)
            {
                const wxString& returned = returnedLines[r];
                if (Xml::decode(attribute(returned, "player")) != name)
                    continue;
                const double back = amountOf(attribute(returned, "amount"));
                // Here the win may contain a returned bet. With 50 won and 20 returned, 30 is
                // tried; if that clears, both the money added and the log message use 30.
                if (back < won && clearPot(won - back))
                {
                    won -= back;
                    shownAmount = wxString::Format("%.2f", won);
                    // The sum tried above left out the rake, so if just the rake remains in the
                    // pots it is cleared as well.
                    if (std::fabs(getPotSums() - rakeAmount) < 0.0001)
                        clearPot(rakeAmount);
                    corrected = true;
                }
            }
            // No sum matched, so the pots are emptied rather than leaving chips in the middle
            // after the win.
            if (!corrected)
                clearAllPots();
        }
        // Added to the present bet, so a player who wins several pots sees the chips pile up,
        // while the stack is set to the total in the line.
        setPlayerBet(seat, getPlayerBet(seat) + won);
        setPlayerStack(seat, amountOf(attribute(line, "stackafter")));
        if (!rakeText.empty())
            setRake(rakeAmount);
        convertAmt(shownAmount);
        record = seatRecord(seat);
        postMessage((record ? record->name : wxString("UNKNOWN")) + " wins " + shownAmount);
        clearPlayerActions();
        return;
    }
    if (line.StartsWith("<Showdown"))
    {
        const wxString name = Xml::decode(attribute(line, "player"));
        const int p = handPlayerIndex(name);
        const int seat = p >= 0 ? handInfo.players[p].seat : 0;
        table_player* record = seatRecord(seat);
        // Beyond this point p is a valid index, which the final hand's text below needs.
        if (seat <= 0 || !record)
            return;
        const wxString cards = attribute(line, "cards");
        setPlayerHoleCards(seat, splitBlanks(cards));
        setPlayerDownCards(seat, false);
        const bool mucked = attribute(line, "mucked") == "true";
        postMessage(record->name + (mucked ? " mucks [" : " shows [") + cards + "] " +
                         handInfo.players[p].final_hand.text);
        clearPlayerActions();
        return;
    }
    if (line.StartsWith("<Message"))
        postMessage(attribute(line, "text"));
}

// Prepares the table for the line that comes next: its player becomes the active one, and the pot
// odds are those this player faces. After the last line the odds stay at zero and no seat is
// active.
void vnReplayer::commonTail(int i)
{
    setPotOdds(0, 0, 0);
    int seat = 0;
    if (i + 1 < actionLines.getCount())
    {
        const wxString& next = actionLines[i + 1];
        const wxString name = Xml::decode(attribute(next, "player"));
        const int p = handPlayerIndex(name);
        seat = p >= 0 ? handInfo.players[p].seat : 0;
        const wxString facingText = attribute(next, "facing");
        const double facing = amountOf(facingText);
        const double pot = amountOf(attribute(next, "pot"));
        double effective = pot;
        double toCall = facing;
        const table_player* record = nullptr;
        if (p >= 0)
        {
            // The table stores the displayed names, which may be masked, so the hand's name has to
            // be turned into its displayed form before comparing.
            const wxString shown = getPlayerDisplayName(handInfo.players[p]);
            for (int r = 0; r < players.getCount() && !record; ++r)
                if (players[r].name == shown)
                    record = &players[r];
        }
        if (record)
        {
            const double stack = record->stack;
            const double bet = record->bet;
            // Another bet counts only as far as this player can match it. With 10 in the pots, an
            // opposing bet of 50, an own bet of 5 and a stack of 20, the opposing bet counts 25
            // and the sum is 40.
            effective = getPotSums();
            for (int r = 0; r < players.getCount(); ++r)
                effective += std::min(players[r].bet, bet + stack);
            // A player cannot call for more than the stack: facing 45 with 20 left gives 20.
            toCall = facing > stack ? stack : facing;
        }
        if (facingText.empty())
            toCall = 0;
        setPotOdds(pot, effective, toCall);
    }
    // While antes are posted no seat is marked as next to act.
    setActivePlayer(attribute(actionLines[i], "type") == "Post Ante" ? 0 : seat);
}

// Moves the collected antes into the pots. If the coming flop line lists side pots, the first of
// them that fit into the ante total are used, since short antes may already have split the pot.
void vnReplayer::flushAntes(int seat)
{
    const wxString flop = peekLineStartsWith("<Cards type=\"Flop\"");
    const wxString sidePots = flop.empty() ? wxString() : attribute(flop, "sidepots");
    bool done = false;
    if (!sidePots.empty())
    {
        wxStringTokenizer entries(sidePots, ",", wxTOKEN_STRTOK);
        double left = anteTotal;
        wxString taken;
        while (entries.HasMoreTokens())
        {
            const wxString entry = entries.GetNextToken();
            const double amount = amountOf(entry.BeforeFirst('|'));
            // With antes of 9 and pots of 5 and 10, the first fits and leaves 4, and the second
            // stops the loop. setSidePots then receives the 5 with a total of 9 and makes a pot of
            // the other 4.
            if (left - amount < 0)
                break;
            left -= amount;
            taken += entry + ",";
        }
        if (!taken.empty())
        {
            setSidePots(taken, wxString::Format("%f", anteTotal), "Preflop");
            done = true;
        }
    }
    if (!done)
        setPot(anteTotal, potCount, wxString());
    anteTotal = 0.0;
    // The antes are in the pot now and leave the seats. The seat that posts the blind is spared
    // because its bet already holds that blind.
    for (int r = 0; r < players.getCount(); ++r)
        if (players[r].seat != seat)
            players[r].bet = 0.0;
}

// An entry has the form "amount|mask", where bit r of the mask stands for players[r], not for a
// seat number. Each entry becomes a pot with an equity tooltip and the seat of its smallest
// participant. Without entries the total goes to the current pot.
void vnReplayer::setSidePots(const wxString& sidePots, const wxString& potTotal, const wxString& street)
{
    if (sidePots.empty())
    {
        setPot(amountOf(potTotal), potCount, wxString());
        return;
    }
    Array<wxString> entries;
    wxStringTokenizer pieces(sidePots, ",", wxTOKEN_STRTOK);
    double sum = 0.0;
    while (pieces.HasMoreTokens())
    {
        const wxString entry = pieces.GetNextToken();
        entries.add(entry);
        sum += amountOf(entry.BeforeFirst('|'));
    }
    // What the listed pots do not cover becomes one more pot: entries of 30 and 20 with a total of
    // 60 add one of 10. Differences up to 0.001 are taken as rounding.
    const double remainder = amountOf(potTotal) - sum;
    if (remainder > 0.001)
    {
        // The extra pot has no mask in the script, so it is built from the players who still have
        // hole card entries; a fold removes them.
        long mask = 0;
        for (int r = 0; r < players.getCount(); ++r)
            if (players[r].holeCards.getCount() > 0)
                mask |= 1L << r;
        entries.add(wxString::Format("%.2f|%ld", remainder, mask));
    }
    // The showdown lines still to come, with their equities per pot.
    Array<wxString> showdowns;
    for (int l = lineIndex + 1; l < actionLines.getCount(); ++l)
        if (actionLines[l].StartsWith("<Showdown"))
            showdowns.add(actionLines[l]);
    for (int i = 0; i < entries.getCount() && i < 9; ++i)
    {
        wxString tip;
        for (const wxString& showdown : showdowns)
        {
            Array<double> values;
            // pot_eq holds three values per pot, so pot i uses the indexes 3i to 3i + 2. Empty
            // tokens are kept because dropping one would shift the values of the pots behind it.
            wxStringTokenizer numbers(attribute(showdown, "pot_eq"), ",", wxTOKEN_RET_EMPTY_ALL);
            while (numbers.HasMoreTokens())
            {
                double value = -1;
                if (!numbers.GetNextToken().ToCDouble(&value))
                    value = -1;
                values.add(value);
            }
            // A player whose list ends before this pot gets no row in its table. For the first
            // side pot, i = 1, at least six values are needed.
            if (values.getCount() <= 3 * i + 2)
                continue;
            // The table head is written with the first row, so a pot for which no player has
            // values gets an empty tooltip.
            if (tip.empty())
            {
                tip = "<html><body><center><table MARGIN=\"1\" BORDER=\"0\" CELLPADDING=\"0\">";
                if (i == 0)
                    tip += entries.getCount() == 1 ? "<tr><td><b>Player</b></td>" : "<tr><td><b>Main Pot</b></td>";
                else if (entries.getCount() == 2)
                    tip += "<tr><td><b>Side Pot</b></td>";
                else
                    tip += wxString::Format("<tr><td><b>Side Pot#%d</b></td>", i);
                tip += "<td><b>Pre</b></td><td><b>Flop</b></td><td><b>Turn</b></td></tr>";
            }
            const wxString who = attribute(showdown, "player");
            const double a = std::fabs(values[3 * i]) * 100;
            const double b = std::fabs(values[3 * i + 1]) * 100;
            const double c = std::fabs(values[3 * i + 2]) * 100;
            // The columns fill up with the street: preflop shows one figure and two dashes, the
            // flop two figures, and from the turn on all three appear.
            if (street == "Preflop")
                tip += wxString::Format("<tr><td>%s</td><td ALIGN=\"right\">%.0f%%</td><td ALIGN=\"right\">--</td><td "
                                        "ALIGN=\"right\">--</td></tr>",
                                        who, a);
            else if (street == "Flop")
                tip += wxString::Format("<tr><td>%s</td><td ALIGN=\"right\">%.0f%%</td><td ALIGN=\"right\">%.0f%%</"
                                        "td><td ALIGN=\"right\">--</td></tr>",
                                        who, a, b);
            else if (street == "Turn" || street == "River" || street == "Showdown")
                tip += wxString::Format("<tr><td>%s</td><td ALIGN=\"right\">%.0f%%</td><td ALIGN=\"right\">%.0f%%</"
                                        "td><td ALIGN=\"right\">%.0f%%</td></tr>",
                                        who, a, b, c);
        }
        if (!tip.empty())
            tip += "</table></center></body></html>";
        const wxString entry = entries[i];
        setPot(amountOf(entry.BeforeFirst('|')), i, tip);
        // After the loop potCount holds the index of the last pot, not the number of pots, which
        // is why other code uses it directly as an index.
        potCount = i;
        long mask = 0;
        entry.AfterFirst('|').ToLong(&mask);
        int best = -1;
        double bestSize = 0.0;
        // Stopping at 31 keeps the shift inside a signed 32-bit long.
        for (int r = 0; r < players.getCount() && r < 31; ++r)
        {
            if (!(mask & (1L << r)))
                continue;
            const double size = players[r].stack + players[r].bet;
            // The smallest stack plus bet wins, and a tie keeps the earlier player. A mask of 5
            // stands for players 0 and 2; with 40 and 15 the seat of player 2 is taken.
            if (best < 0 || size < bestSize)
            {
                best = r;
                bestSize = size;
            }
        }
        potSeats[i] = best >= 0 ? players[best].seat : 0;
    }
}

// ---- Steps -----------------------------------------------------------------------------

void vnReplayer::btnNextAction(wxCommandEvent&)
{
    logMessage(kComponent, "Click: NEXT ACTION");
    const int count = actionLines.getCount();
    if (lineIndex >= count)
        return;
    int target = lineIndex + 1;
    if (attribute(actionLines[lineIndex], "type").StartsWith("Post ") && lineIndex < actionStart)
        target = actionStart;
    executeLines(lineIndex, target);
    // Hands with "bbj=" had their jackpot message at the start of the action; the others get it
    // when this step reaches the end.
    if (target >= count && handInfo.jackpot > 0.0001 && !handInfo.normalized_text.Contains("bbj="))
        jackpotMessage();
    // Must be set before the fold check below, which looks at the lines on both sides of the new
    // position and may call this handler again from there.
    lineIndex = std::min(target, count);
    if (ReplayerOptions::combineFolds() && lineIndex > 0 && lineIndex < count)
    {
        const wxString& before = actionLines[lineIndex - 1];
        const wxString& at = actionLines[lineIndex];
        // Folds in a row become one step: with three villain folds and then a raise, the handler
        // calls itself twice and stops before the raise. A fold by the hero remains a step of its
        // own. The position grows with every call, so the recursion ends.
        if (attribute(before, "type").StartsWith("fold") && attribute(at, "type").StartsWith("fold"))
        {
            const wxString who = attribute(at, "player");
            bool hero = false;
            for (int p = 0; p < handInfo.players.getCount() && !hero; ++p)
                hero = handInfo.players[p].is_hero && handInfo.players[p].name == Xml::decode(who);
            if (!hero)
            {
                wxCommandEvent again;
                btnNextAction(again);
                return;
            }
        }
    }
    redraw();
}

void vnReplayer::btnPrevAction(wxCommandEvent&)
{
    logMessage(kComponent, "Click: PREV ACTION");
    if (lineIndex == startLine)
        return;
    int target = lineIndex - 1;
    // Before the action began, the opening lines were shown as one step, so going back over the
    // start of the action returns to startLine at once.
    if (lineIndex >= 1 && lineIndex - 1 < actionLines.getCount() && actionLines[lineIndex - 1] == "<HandAction>")
        target = startLine;
    // The script cannot be undone line by line; the table is rebuilt up to the line before the
    // present position.
    executeLines(0, target);
    lineIndex = std::max(target, startLine);
    clearPlayerActions();
    redraw();
}

void vnReplayer::btnBeginning(wxCommandEvent&)
{
    logMessage(kComponent, "Click: BEGINNING");
    // Set before the run, so the searches for later lines in peekLineStartsWith and setSidePots
    // start from the opening position.
    lineIndex = startLine;
    executeLines(0, startLine);
    redraw();
}

void vnReplayer::btnEnd(wxCommandEvent&)
{
    logMessage(kComponent, "Click: END");
    // Continues from the present table without a reset, since the lines before lineIndex have
    // already been applied.
    executeLines(lineIndex, actionLines.getCount());
    lineIndex = actionLines.getCount();
    redraw();
}

namespace
{
// Gives the first line of the street, so when a street is dealt more than once the jump stops at
// its first deal; -1 means the hand never reached it.
int findBoardLine(const Array<wxString>& lines, const wxString& street)
{
    for (int i = 0; i < lines.getCount(); ++i)
        if (isBoardLine(lines[i], street))
            return i;
    return -1;
}
} // namespace

void vnReplayer::btnFlop(wxCommandEvent&)
{
    logMessage(kComponent, "Click: FLOP");
    const int i = findBoardLine(actionLines, "Flop");
    if (i < 0)
        return;
    // The end of the range is exclusive, so i + 1 includes the board line itself, and lineIndex
    // then points at the first line after the deal. A hand without a flop leaves the replay where
    // it is.
    executeLines(0, i + 1);
    lineIndex = i + 1;
    redraw();
}

void vnReplayer::btnTurn(wxCommandEvent&)
{
    logMessage(kComponent, "Click: TURN");
    const int i = findBoardLine(actionLines, "Turn");
    if (i < 0)
        return;
    // Runs from the first line even when the turn lies ahead, so the result does not depend on the
    // step the jump was made from.
    executeLines(0, i + 1);
    lineIndex = i + 1;
    redraw();
}

void vnReplayer::btnRiver(wxCommandEvent&)
{
    logMessage(kComponent, "Click: RIVER");
    const int i = findBoardLine(actionLines, "River");
    if (i < 0)
        return;
    // The river line is the last one executed, so its notes are shown while those of earlier
    // streets are not.
    executeLines(0, i + 1);
    lineIndex = i + 1;
    redraw();
}

void vnReplayer::btnPlay(wxCommandEvent&)
{
    logMessage(kComponent, "Click: PLAY");
    play();
}

void vnReplayer::btnPause(wxCommandEvent&)
{
    logMessage(kComponent, "Click: PAUSE");
    // Pausing does not emit m_sigPlayEnded; that signal is kept for playback that ran to the end
    // of the script.
    playTimer.Stop();
}

// The move methods pass an empty event to the button handlers, which do not read it, so a call
// from code and a click follow the same path.
void vnReplayer::moveForward()
{
    wxCommandEvent event;
    btnNextAction(event);
}

void vnReplayer::moveBackward()
{
    wxCommandEvent event;
    btnPrevAction(event);
}

void vnReplayer::moveBegin()
{
    wxCommandEvent event;
    btnBeginning(event);
}

void vnReplayer::moveEnd()
{
    wxCommandEvent event;
    btnEnd(event);
}

void vnReplayer::moveToFlop()
{
    wxCommandEvent event;
    btnFlop(event);
}

void vnReplayer::moveToTurn()
{
    wxCommandEvent event;
    btnTurn(event);
}

void vnReplayer::moveToRiver()
{
    wxCommandEvent event;
    btnRiver(event);
}

// Starting again restarts the interval, so the first step comes one full period after the call.
void vnReplayer::play()
{
    if (playTimer.IsRunning())
        playTimer.Stop();
    playTimer.Start(playbackPeriod(), wxTIMER_CONTINUOUS);
}

// Higher speeds give a smaller delay: speed 5 means 250 * 6 = 1500 ms, 10 means 250 ms and 0 means
// 2750 ms. Values outside 0 to 10 are cut to the nearest end.
void vnReplayer::setSpeed(int speed)
{
    if (speed < 0)
        speed = 0;
    speedDelay = speed > 10 ? 0 : 10 - speed;
    // A running timer keeps its old period until it is started again.
    if (playTimer.IsRunning())
        playTimer.Start(playbackPeriod(), wxTIMER_CONTINUOUS);
}

// Builds the present step anew with the current options and names; the position does not change.
void vnReplayer::replayHand()
{
    executeLines(0, lineIndex);
}

// Takes one step per tick. The end is noticed on the tick after the last step, so the final table
// stands for one more period before the signal is sent.
void vnReplayer::tmrPlayBack(wxTimerEvent&)
{
    if (lineIndex != actionLines.getCount())
    {
        moveForward();
        return;
    }
    playTimer.Stop();
    m_sigPlayEnded.emit();
}

void vnReplayer::refresh()
{
    // Seat 0 stands for no preferred seat, also when the option is switched off. The seat is
    // looked up for the seat count of the active layout.
    const int seat = ReplayerOptions::prefSeatEnabled() ? ReplayerOptions::prefSeat(getActiveLayout().count) : 0;
    if (seat != preferredSeat)
    {
        preferredSeat = seat;
        // Another preferred seat moves the cards on the table, so the old click areas no longer
        // fit.
        downCardRegions = Array<card_region>();
    }
    for (int p = 0; p < handInfo.players.getCount(); ++p)
        if (handInfo.players[p].is_hero)
            setHero(handInfo.players[p].seat);
    redraw();
}

// ---- Mouse and size --------------------------------------------------------------------

void vnReplayer::motion(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    bool hand = false;
    for (const card_region& region : downCardRegions)
    {
        // The regions are stored in theme coordinates and have to be scaled and shifted like the
        // table: with a scale of 0.5 and an offset of 10, x = 200 becomes 110.
        const wxRect area(static_cast<int>(region.rect.x * scale + offsetX),
                          static_cast<int>(region.rect.y * scale + offsetY),
                          static_cast<int>(region.rect.width * scale), static_cast<int>(region.rect.height * scale));
        if (!area.Contains(at))
            continue;
        // The hand cursor appears only where a click has an effect, that is, over cards whose
        // faces the hand record knows.
        if (region.playerIndex >= 0 && region.playerIndex < handInfo.players.getCount() &&
            !handInfo.players[region.playerIndex].pocket_cards[0].empty())
            hand = true;
        break;
    }
    SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    bool shown = false;
    for (const theme_button& entry : themeButtons)
    {
        if (!entry.button)
            continue;
        const wxRect rect = entry.button->GetRect();
        const wxString tip = entry.button->GetToolTipText();
        if (tip.empty() || !rect.Contains(at))
            continue;
        // One tooltip window is created at first use and then moved and refilled for whichever
        // button is under the mouse.
        if (!buttonTip)
            buttonTip = new vnHtmlToolTip(this, wxEmptyString, wxDefaultPosition, 175, false);
        buttonTip->setHtml(tip);
        buttonTip->Move(ClientToScreen(rect.GetBottomLeft()));
        buttonTip->Show();
        shown = true;
        break;
    }
    if (!shown && buttonTip)
        buttonTip->Hide();
    event.Skip();
}

// A click on a player's cards turns that hand over. This changes the table record alone, so the
// next run from the first line applies the general display switches again.
void vnReplayer::buttonUp(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    for (const card_region& region : downCardRegions)
    {
        const wxRect area(static_cast<int>(region.rect.x * scale + offsetX),
                          static_cast<int>(region.rect.y * scale + offsetY),
                          static_cast<int>(region.rect.width * scale), static_cast<int>(region.rect.height * scale));
        if (!area.Contains(at))
            continue;
        const int index = region.playerIndex;
        // The index must fit both lists, because the flag is in the table record and the known
        // cards are in the hand.
        if (index >= 0 && index < players.getCount() && index < handInfo.players.getCount() &&
            !handInfo.players[index].pocket_cards[0].empty())
        {
            table_player& record = players[index];
            record.hideCards = !record.hideCards;
            // A hidden hand counts as random, so turning one over changes the equities of the
            // other players too.
            calculateEquities();
            const int seat = record.seat;
            downCardRegions = Array<card_region>();
            m_sigCardsShownChanged.emit(seat);
            redraw();
        }
        break;
    }
    event.Skip();
}

void vnReplayer::winSize(wxSizeEvent& event)
{
    // The base class handles the new size first, and the buttons are then placed with the scale
    // and offsets it leaves.
    vnPokerTable::winSize(event);
    for (const theme_button& entry : themeButtons)
    {
        if (!entry.button)
            continue;
        // Computed from the stored theme values instead of the present window size, so repeated
        // resizing does not add up rounding errors. A width of 33 at a scale of 0.5 is rounded to
        // 17.
        entry.button->SetSize(static_cast<int>(entry.x * scale + offsetX), static_cast<int>(entry.y * scale + offsetY),
                              static_cast<int>(std::lround(entry.width * scale)),
                              static_cast<int>(std::lround(entry.height * scale)));
    }
}
