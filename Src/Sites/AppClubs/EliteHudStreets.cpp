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

bool isSeatLine(const wxString& line)
{
    for (int seat = 1; seat <= 10; ++seat)
        if (line.StartsWith(wxString::Format("Seat %d: ", seat)))
            return true;
    return false;
}
}

void EliteHudHandHistory::processPreflop(const wxString& line)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    if (line.StartsWith("Dealt to "))
    {
        const size_t bracket = line.rfind(" [");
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

void EliteHudHandHistory::processStreet(const wxString& line, int street)
{
    if (!verifyLine(line, true) || processUncalled(line))
        return;
    const char* marker = street == StateFlop ? " FLOP ***" : street == StateTurn ? " TURN ***" : " RIVER ***";
    if (has(line, marker))
    {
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
    if (isActionLine(line) && !(street == StateRiver && has(line, ": shows")))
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

void EliteHudHandHistory::checkNextSection(const wxString& line)
{
    if (has(line, "said, \""))
        return;
    if (line.StartsWith("*** "))
    {
        const int board = getBoardIndex(line);
        if (line.StartsWith("*** HOLE "))
            m_state = StatePreflop;
        else if (has(line, " FLOP ***"))
        {
            if (board < 1)
                m_state = StateFlop;
            processStreet(line, StateFlop);
        }
        else if (has(line, " TURN ***"))
        {
            if (board < 1)
                m_state = StateTurn;
            processStreet(line, StateTurn);
        }
        else if (has(line, " RIVER ***"))
        {
            if (board < 1)
                m_state = StateRiver;
            processStreet(line, StateRiver);
        }
        else if (m_state != StateSummary && line.StartsWith("*** SUMMARY"))
        {
            m_state = StateSummary;
            onActionEnd();
        }
    }
    if (m_state >= StatePreflop && m_state <= StateRiver &&
        (has(line, ": shows") || has(line, ": mucks") || has(line, " collected ")))
    {
        m_state = StateSummary;
        onActionEnd();
        processSummary(line);
    }
}

int EliteHudHandHistory::getBoardIndex(const wxString& line)
{
    int board = 0;
    if (line.StartsWith("*** SECOND ") || line.StartsWith("SECOND "))
        board = 1;
    else if (line.StartsWith("*** THIRD ") || line.StartsWith("THIRD "))
        board = 2;
    else if (line.StartsWith("*** FOURTH ") || line.StartsWith("FOURTH "))
        board = 3;
    if (board > 0)
        m_multiBoard = true;
    return board;
}

bool EliteHudHandHistory::isActionLine(const wxString& line)
{
    if (has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP))
        for (const char* word : {" plays ", " discards ", " receives ", " destroys ", "NEW BOARD", " peeks "})
            if (has(line, word))
            {
                onReplayerMessage(line);
                return true;
            }
    return has(line, ": ");
}

void EliteHudHandHistory::parseAction(const wxString& line, wxString& player, e_action& kind, double& amount,
                                      bool& allIn)
{
    const size_t colon = line.find(": ");
    if (colon == wxString::npos)
        return;
    wxString name = line.Left(colon);
    name.Trim(false);
    wxString l = line;
    bool capped = false;
    const int reached = l.Find(" and has reached the ");
    if (reached != wxNOT_FOUND)
    {
        l = l.Left(reached);
        capped = true;
    }
    const wxString word = l.Mid(colon + 2).BeforeFirst(' ');
    if (word == "folds")
    {
        kind = e_fold;
        showCards(line, name, true);
    }
    else if (word == "checks")
        kind = e_check;
    else if (word == "calls")
        kind = e_call;
    else if (word == "bets")
        kind = e_bet;
    else if (word == "raises")
        kind = e_raise;
    else if (word == "shows")
    {
        kind = e_none;
        if (showCards(line, name, false))
            return;
    }
    else
        return;
    allIn = has(l, " and is all-in");
    if (allIn)
    {
        if (has(m_tourneyFlags, TourneyDetect::TFLAG_POWERUP))
            l = wxReplace(l, " (and freezes the current board cards)", "");
        if (l.EndsWith(" and is all-in"))
            l.RemoveLast(14);
    }
    if (capped)
        allIn = true;
    if (kind == e_call || kind == e_bet || kind == e_raise)
    {
        const size_t blank = l.rfind(' ');
        amount = convertCurrencyToDollars(blank == wxString::npos ? l : l.Mid(blank));
    }
    else
        amount = 0;
    player = name;
}

Array<wxString> EliteHudHandHistory::extractCards(const wxString& line) const
{
    wxString text = line;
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
    for (const wxString& card : wxTokenize(inner, " ", false))
        cards.add(card);
    return cards;
}

bool EliteHudHandHistory::showCards(const wxString& line, const wxString& player, bool mucked)
{
    const Array<wxString> cards = extractCards(line);
    if (cards.getCount() == 0)
        return false;
    onShowdown(strip(player), cards, mucked);
    return true;
}

bool EliteHudHandHistory::processUncalled(const wxString& line)
{
    if (!line.StartsWith("Uncalled bet "))
        return false;
    const double amount = convertCurrencyToDollars(between(line, "(", ")"));
    const int to = line.Find(" returned to ");
    const wxString player = to == wxNOT_FOUND ? wxString() : line.Mid(to + 13);
    onUncalledBet(player, amount, true);
    return true;
}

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

void EliteHudHandHistory::postStraddle(const wxString& player, double amount)
{
    double straddle = amount;
    if (player == m_smallBlindPlayer && m_smallBlindAmount > 0.001)
        straddle = amount + m_smallBlindAmount;
    else if (player == m_bigBlindPlayer && m_bigBlindAmount > 0.001)
        straddle = amount + m_bigBlindAmount;
    onStraddle(player, straddle);
}

void EliteHudHandHistory::processSummary(const wxString& line)
{
    if (line == "Hand was run twice")
    {
        m_multiBoard = true;
        return;
    }
    if (isSeatLine(line) && !has(line, ": shows ["))
    {
        flushBufferedTournamentSummaryPlaces();
        const int colon = line.find(':', 5);
        const int seat = colon == wxNOT_FOUND ? 0 : wxGetAsInt(line.Mid(5, colon - 5), 10, 0);
        const wxString player = strip(playerAtSeat(seat));
        if (!m_anteText.empty() && m_blindPostCount <= 1)
        {
            if (m_bigBlindAmount < 0.001 && has(line, "(big blind)"))
                onBlindPostBig(player, 0, 0);
            else if (m_smallBlindAmount < 0.001 && has(line, "(small blind)"))
                onBlindPostSmall(player, 0, 0);
        }
        for (const char* marker : {" collected (", "] and won (", " won ("})
        {
            const int at = line.Find(marker);
            if (at == wxNOT_FOUND)
                continue;
            const size_t open = line.find('(', at);
            const size_t close = line.find(')', open);
            const double amount = convertCurrencyToDollars(
                line.Mid(open + 1, close == wxString::npos ? wxString::npos : close - open - 1));
            if (m_multiBoard)
                setRitWins(player, line);
            else
                onWinner(player, amount, false, false, -1);
            break;
        }
        bool cards = has(line, " [");
        if (!player.empty() && (has(player, "[") || has(player, "]")))
        {
            const int at = line.Find(player);
            cards = at != wxNOT_FOUND && has(line.Mid(at + player.length()), " [");
        }
        if (cards)
            onShowdown(player, extractCards(line), has(line, "mucked ["));
        if (++m_seatSummaryCount >= m_seatedCount)
            pushLine("\n", false, false);
    }
    else if (line.StartsWith("Total "))
    {
        m_totalPot = convertCurrencyToDollars(line.Mid(10).BeforeFirst(' '));
        const int rake = line.Find(" Rake");
        if (rake != wxNOT_FOUND)
            m_rakeAmount = convertCurrencyToDollars(strip(line.Mid(rake + 5)));
    }
    else if (!(!m_failedHandNumber.empty() && has(line, m_failedHandNumber)))
    {
        const wxString lower = line.Lower();
        const wxString word = m_headerWord.Lower();
        if (lower.StartsWith(handKey()) || lower.StartsWith(relayKey()) || lower.StartsWith(word + " tournament") ||
            lower.StartsWith(word + ".pokermaster tournament"))
        {
            pushLine("\n", false, false);
            pushLine(line, false, false);
        }
    }
    if (has(line, ": shows"))
    {
        wxString player;
        e_action kind = e_none;
        double amount = 0;
        bool allIn = false;
        parseAction(line, player, kind, amount, allIn);
        return;
    }
    if (has(line, ": doesn't show hand"))
    {
        onShowdown(strip(line.BeforeFirst(':')), Array<wxString>(), true);
        return;
    }
    if (m_tourneyNumber.empty())
        return;
    bool step = has(line, " wins a 'Step ");
    const int wins = line.Find(" wins a '");
    if (!step && wins != wxNOT_FOUND && line.Mid(wins + 9 + 3).StartsWith(" Step"))
        step = true;
    if (!step && !has(line, " the tournament ") && !has(line, " wins an entry "))
        return;
    if (has(line, " finished the tournament in "))
    {
        wxString place = between(line, " in ", " place");
        place = place.length() >= 2 ? place.Left(place.length() - 2) : wxString();
        const int received = line.Find("and received ");
        wxString amount = received == wxNOT_FOUND ? wxString() : line.Mid(received + 13);
        if (!amount.empty())
            amount.RemoveLast();
        bufferPlace(line.Left(line.Find(" finished")), line, place, convertCurrencyToDollars(amount));
    }
    else if (has(line, " wins the tournament"))
        bufferPlace(line.Left(line.Find(" wins")), line, "1",
                    convertCurrencyToDollars(between(line, "and receives ", " - ")));
    else if (has(line, " wins an entry ") || step)
    {
        const wxString player = line.Left(line.Find(" wins "));
        const BufferedPlace* found = nullptr;
        for (BufferedPlace& place : m_bufferedPlaces)
            if (place.player == player)
            {
                place.line = line;
                found = &place;
            }
        if (has(line, "Step "))
        {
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

void EliteHudHandHistory::addFlag(const char* flag)
{
    if (!has(m_tourneyFlags, flag))
        m_tourneyFlags += flag;
}

void EliteHudHandHistory::setRitWins(const wxString& player, const wxString& line)
{
    if (!has(line, "] and won ("))
        return;
    for (RitWinEntry& entry : m_ritWins)
    {
        if (entry.player != player)
            continue;
        size_t at = line.find("and won (");
        while (at != wxString::npos)
        {
            const size_t open = line.find('(', at);
            const size_t close = line.find(')', open);
            if (close == wxString::npos)
                break;
            entry.boardWins.push_back(convertCurrencyToDollars(line.Mid(open + 1, close - open - 1)));
            at = line.find("and won (", close);
        }
        return;
    }
}

void EliteHudHandHistory::submitRitWins()
{
    for (const RitWinEntry& entry : m_ritWins)
        for (size_t board = 0; board < entry.boardWins.size(); ++board)
            onWinner(entry.player, entry.boardWins[board], false, false, static_cast<int>(board));
}
