// The model of the replayer table: seats and their rotation, players, boards, pots and the
// texts the drawing shows.

#include <cmath>

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Replayer/vnPokerTable.h"

// The pointer goes into the players list and is good until a player is added or removed. The
// setters below use it for one assignment and ignore a seat without a player.
vnPokerTable::table_player* vnPokerTable::findPlayer(int seat)
{
    for (table_player& player : players)
    {
        if (player.seat == seat)
            return &player;
    }
    return nullptr;
}

// Counts the used positions up to and including this one. In the mapping 1, 0, 2, 3 position 2 has
// ordinal 2, because the 0 is an unused place.
int vnPokerTable::ordinalOf(int position) const
{
    int ordinal = 0;
    for (int p = 0; p <= position && p < seatMapping.getCount(); ++p)
    {
        if (seatMapping[p] > 0)
            ++ordinal;
    }
    return ordinal;
}

// The index in the mapping is the place in the layout and the value is the seat number, with 0 for
// an unused place. The rotation is not recalculated here, so setHero has to follow when the
// mapping changes.
void vnPokerTable::setSeatMapping(const Array<int>& mapping)
{
    // A copy of its own: the caller's array may change after the call.
    Array<int> copy;
    for (int seat : mapping)
        copy.add(seat);
    seatMapping = copy;
    // Has to agree with the mapping at all times: getRotatedSeat uses it as the modulus for
    // counting around the table.
    usedSeatCount = 0;
    for (int seat : seatMapping)
    {
        if (seat > 0)
            ++usedSeatCount;
    }
}

// preferredSeat is a layout position counted from 1. The result is its ordinal among the used
// positions, or 0 when none is set, it lies beyond the mapping or the place is unused.
int vnPokerTable::getPreferredSeat()
{
    if (preferredSeat <= 0 || seatMapping.getCount() < preferredSeat || seatMapping[preferredSeat - 1] <= 0)
        return 0;
    return ordinalOf(preferredSeat - 1);
}

// Turns the table so that the hero appears at the preferred place. Without a usable preferred
// place the rotation stays 0 and seats keep their own positions.
void vnPokerTable::setHero(int heroSeat)
{
    seatRotation = 0;
    const int preferred = getPreferredSeat();
    if (preferred == 0)
        return;
    int heroOrdinal = 0;
    for (int p = 0; p < seatMapping.getCount(); ++p)
    {
        if (seatMapping[p] > 0)
            ++heroOrdinal;
        if (seatMapping[p] == heroSeat)
            break;
    }
    // With six used seats, preferred ordinal 3 and the hero at ordinal 5, 3 - 5 = -2 becomes 4.
    // getRotatedSeat then calculates (4 + 4) % 6 = 2, the third place. The value is made positive
    // because % on a negative number gives a negative result in C++.
    seatRotation = preferred - heroOrdinal;
    if (seatRotation < 0)
        seatRotation += usedSeatCount;
}

// Returns the layout position, counted from 0, at which a seat is shown, or -1. The rotation moves
// along used positions and skips the gaps.
int vnPokerTable::getRotatedSeat(int seat)
{
    // Without a used position there is nowhere to show a seat.
    if (seatMapping.isEmpty() || usedSeatCount <= 0)
        return -1;
    int before = 0;
    for (int p = 0; p < seatMapping.getCount(); ++p)
    {
        if (seatMapping[p] == seat)
            break;
        if (seatMapping[p] > 0)
            ++before;
    }
    // n counts used places, so the loop below turns it back into a position. With the mapping 1,
    // 0, 2, 3 and a rotation of 1, seat 1 has none before it, n is 1, and the result is position
    // 2.
    const int n = (before + seatRotation) % usedSeatCount;
    int used = 0;
    for (int p = 0; p < seatMapping.getCount(); ++p)
    {
        if (seatMapping[p] > 0)
        {
            if (used == n)
                return p;
            ++used;
        }
    }
    return -1;
}

// Removing the old entry first keeps one record for each seat. The new record starts with default
// bet, cards and action, and it goes to the end of the list, so indexes into players can change.
void vnPokerTable::setPlayer(int seat, const wxString& name, double stack)
{
    removePlayer(seat);
    table_player player;
    player.seat = seat;
    player.name = name;
    player.stack = stack;
    players.add(player);
}

void vnPokerTable::removePlayer(int seat)
{
    for (int i = 0; i < players.getCount(); ++i)
    {
        if (players[i].seat == seat)
        {
            // Later players move down by one index. Anything that stores an index, such as the
            // regions in downCardRegions, no longer fits after this.
            players.removeAt(i);
            return;
        }
    }
}

void vnPokerTable::setPlayerName(int seat, const wxString& name)
{
    if (table_player* player = findPlayer(seat))
        player->name = name;
}

void vnPokerTable::setPlayerExtra(int seat, const wxString& text)
{
    if (table_player* player = findPlayer(seat))
        player->extra = text;
}

void vnPokerTable::setPlayerStack(int seat, double stack)
{
    if (table_player* player = findPlayer(seat))
        player->stack = stack;
}

double vnPokerTable::getPlayerStack(int seat)
{
    const table_player* player = findPlayer(seat);
    return player ? player->stack : 0.0;
}

void vnPokerTable::setPlayerBet(int seat, double bet)
{
    if (table_player* player = findPlayer(seat))
        player->bet = bet;
}

double vnPokerTable::getPlayerBet(int seat)
{
    const table_player* player = findPlayer(seat);
    return player ? player->bet : 0.0;
}

void vnPokerTable::setPlayerDownCards(int seat, bool downCards)
{
    if (table_player* player = findPlayer(seat))
        player->downCards = downCards;
}

void vnPokerTable::setPlayerHideCards(int seat, bool hide)
{
    if (table_player* player = findPlayer(seat))
        player->hideCards = hide;
}

bool vnPokerTable::getPlayerHideCards(int seat)
{
    const table_player* player = findPlayer(seat);
    return player ? player->hideCards : false;
}

void vnPokerTable::setPlayerPayout(int seat, const payout& value)
{
    if (table_player* player = findPlayer(seat))
        player->payout = value;
}

// New cards are shown at once because hideCards is switched off, so a caller that wants them
// hidden has to call setPlayerHideCards afterwards.
void vnPokerTable::setPlayerHoleCards(int seat, const Array<wxString>& cards)
{
    if (table_player* player = findPlayer(seat))
    {
        Array<wxString> copy;
        for (const wxString& card : cards)
            copy.add(card);
        player->holeCards = copy;
        player->hideCards = false;
    }
}

void vnPokerTable::setPlayerEquity(int seat, double equity)
{
    if (table_player* player = findPlayer(seat))
    {
        player->equity = equity;
        // Uses the same text as setPlayerExtra, so the later call wins. An equity of practically
        // zero clears it.
        player->extra = equity >= 0.00001 ? vnxEquityFormat(equity) : wxString();
    }
}

void vnPokerTable::setPlayerAction(int seat, const wxString& word)
{
    if (table_player* player = findPlayer(seat))
    {
        player->action = word;
        // The word stays until the clock passes this value; advanceTimer does the removal.
        player->actionExpiry = vnxGetTime() + 2000;
    }
    // In video mode the timer is not started here, so the words expire through calls to
    // advanceTimer from elsewhere.
    if (!videoMode && !actionTimer.IsRunning())
        actionTimer.Start(250, wxTIMER_CONTINUOUS);
}

void vnPokerTable::clearPlayerActions()
{
    for (table_player& player : players)
    {
        player.action.clear();
        // Zero marks a player without a pending action, which advanceTimer skips.
        player.actionExpiry = 0;
    }
}

void vnPokerTable::setPlayerDealer(int seat)
{
    dealerSeat = seat;
}

void vnPokerTable::setActivePlayer(int seat)
{
    activePlayer = seat;
}

void vnPokerTable::setNumHoleCards(int count)
{
    numHoleCards = count;
}

// Fills up with empty boards as far as the index: setting board 2 on an empty list also creates
// boards 0 and 1, and drawBoards leaves a row for them. A negative index is ignored.
void vnPokerTable::setBoard(const Array<wxString>& cards, int boardIndex)
{
    if (boardIndex < 0)
        return;
    while (boards.getCount() <= boardIndex)
        boards.add(Array<wxString>());
    Array<wxString> copy;
    for (const wxString& card : cards)
        copy.add(card);
    boards[boardIndex] = copy;
}

// Slots run from 0 to 8; others are ignored. The rectangle is emptied because it belongs to the
// old amount until drawPots sets it again. The slot's seat is left as it is.
void vnPokerTable::setPot(double amount, int slot, const wxString& tipHtml)
{
    if (slot < 0 || slot > 8)
        return;
    potAmounts[slot] = amount;
    potTips[slot] = tipHtml;
    potRects[slot] = wxRect();
}

void vnPokerTable::clearAllPots()
{
    for (int i = 0; i < 9; ++i)
    {
        potAmounts[i] = 0.0;
        potSeats[i] = 0;
        potTips[i].clear();
        potRects[i] = wxRect();
    }
    potCount = 0;
}

void vnPokerTable::setRake(double amount)
{
    rake = amount;
}

// When the theme has a font for the total pot, the pot goes into its own text and oddsText has
// just the odds; otherwise both share oddsText. Nothing to win clears oddsText, and nothing to
// call leaves the pot alone to be shown.
void vnPokerTable::setPotOdds(double pot, double potToWin, double toCall)
{
    const bool ownTotalPot = totalPotFont.IsOk();
    if (potToWin > 0.001 && toCall > 0.001)
    {
        // For 150 to win and 50 to call the odds are 3.00:1 and the share is 5000 / 200 = 25%. The
        // checks above keep the divisor away from zero.
        const double odds = potToWin / toCall;
        const double share = toCall * 100 / (potToWin + toCall);
        if (ownTotalPot)
        {
            oddsText = wxString::Format("Odds: %.2f:1 - %.0f%%", odds, share);
            totalPotText = "Pot: " + formatChips(pot);
        }
        else
            oddsText = wxString::Format("Pot: %s Odds: %.2f:1 - %.0f%%", formatChips(pot), odds, share);
    }
    else if (potToWin <= 0.001)
        oddsText.clear();
    else if (ownTotalPot)
        totalPotText = "Pot: " + formatChips(pot);
    else
        oddsText = "Pot: " + formatChips(pot);
}

// In BB display the amount is divided by bbValue, which must not be zero, and the currency symbol
// is dropped: 300 at a bbValue of 100 reads as 3 BB. Whole amounts lose their ".00".
wxString vnPokerTable::formatChips(double amount)
{
    double value = amount;
    wxString symbol = currencySymbol;
    wxString suffix;
    if (showChipsInBB)
    {
        value = amount / bbValue;
        symbol.clear();
        suffix = " BB";
    }
    wxString text = wxFormatMoney(value, 2, true, symbol);
    text.Replace(".00", wxEmptyString);
    return text + suffix;
}

void vnPokerTable::setBBValue(double value)
{
    bbValue = value;
}

double vnPokerTable::getBBValue()
{
    return bbValue;
}

void vnPokerTable::setDisplayChipsInBB(bool inBB)
{
    showChipsInBB = inBB;
}

void vnPokerTable::setCurrencySymbol(const wxString& symbol)
{
    currencySymbol = symbol;
}

void vnPokerTable::addActionMessage(const wxString& text)
{
    // The line break goes before a message and not after it, so the log neither starts nor ends
    // with an empty line.
    if (!actionLog->GetValue().empty())
        actionLog->AppendText("\n");
    actionLog->AppendText(text);
    actionLog->ScrollLines(1);
}

void vnPokerTable::clearActionMessages()
{
    actionLog->SetValue(wxEmptyString);
}

double vnPokerTable::getPotSums()
{
    double sum = 0.0;
    for (double amount : potAmounts)
        sum += amount;
    return sum;
}

// Gives the index into players, while the field activePlayer holds a seat number. The result is -1
// when nobody sits there.
int vnPokerTable::getActivePlayer()
{
    for (int i = 0; i < players.getCount(); ++i)
    {
        if (players[i].seat == activePlayer)
            return i;
    }
    return -1;
}

// The index is not checked, so it must be a valid one; the -1 from getActivePlayer has to be
// caught before.
bool vnPokerTable::playerHasCards(int playerIndex)
{
    const table_player& player = players[playerIndex];
    return player.downCards || player.holeCards.getCount() > 0;
}

bool vnPokerTable::playerHasHoleCards(int playerIndex)
{
    return players[playerIndex].holeCards.getCount() > 0;
}

const vnPokerTable::layout_info& vnPokerTable::getActiveLayout()
{
    // Static, so that the returned reference stays valid. With this empty layout drawSeats finds
    // no seat to draw.
    static const layout_info empty;
    if (activeLayout < 0 || activeLayout >= layouts.getCount())
        return empty;
    return layouts[activeLayout];
}

// The result is indexed by seat number - 1, with (0, 0) for numbers not in the mapping. For the
// mapping 3, 0, 1 entry 2 comes from position 0, entry 0 from position 2, and entry 1 stays (0,
// 0). The hero rotation is not applied.
Array<wxPoint> vnPokerTable::getCenterPoints()
{
    const layout_info& layout = getActiveLayout();
    const int mapped = seatMapping.getCount();
    if (layout.count > mapped)
        logMessage("Replayer",
                   wxString::Format("Error: Invalid Layout: seatmap=%i, seatcnt=%i", mapped, layout.count));
    Array<wxPoint> points;
    // A mismatch is logged but does not stop the method; the smallest of the three counts keeps
    // the loop inside both arrays.
    const int positions = std::min({layout.count, mapped, layout.seats.getCount()});
    for (int k = 0; k < positions; ++k)
    {
        const int seat = seatMapping[k];
        if (seat <= 0)
            continue;
        while (points.getCount() < seat)
            points.add(wxPoint(0, 0));
        points[seat - 1] = layout.seats[k].stackPosition + wxPoint(0, 35);
    }
    return points;
}

// Clears the action words whose time is over, or all of them when now is -1. Words cleared in this
// call still count in the result, so 0 comes back only when nothing was pending at the start.
int vnPokerTable::advanceTimer(long now)
{
    int pending = 0;
    for (table_player& player : players)
    {
        if (player.actionExpiry == 0)
            continue;
        ++pending;
        if (now == -1 || player.actionExpiry < now)
        {
            player.action.clear();
            player.actionExpiry = 0;
            Refresh();
        }
    }
    return pending;
}

// Takes a paid amount out of the pots, trying the closest reading first: a side pot of that size,
// the main pot, all pots together, and last a part of a larger pot. Returns false and logs when
// none fits.
bool vnPokerTable::clearPot(double amount)
{
    auto empty = [this](int slot) {
        potAmounts[slot] = 0.0;
        potTips[slot].clear();
        potRects[slot] = wxRect(0, 0, 0, 0);
    };
    auto notFound = [amount]() {
        logMessage("vnPokerTable", wxString::Format("clearPot error can't find pot sized:%.2f", amount));
        return false;
    };

    // Side pots come before slot 0, from the highest down, so with equal amounts the highest slot
    // is emptied first. The tolerance covers rounding in the amounts.
    for (int i = 8; i >= 1; --i)
    {
        if (std::fabs(potAmounts[i] - amount) < 0.001)
        {
            empty(i);
            return true;
        }
    }
    const double total = getPotSums();
    const double d0 = std::fabs(potAmounts[0] - amount);
    const double dt = std::fabs(total - amount);
    if (d0 < 0.001)
    {
        // If slot 0 is also the whole total, nothing is left elsewhere, and clearAllPots resets
        // the seats and potCount as well.
        if (dt < 0.001)
            clearAllPots();
        else
            empty(0);
        return true;
    }
    // One payment for everything: pots of 100 and 50 with an amount of 150.
    if (dt < 0.0001)
    {
        clearAllPots();
        return true;
    }
    if (dt <= 0.001)
        return notFound();
    // A shared pot is paid in parts, each taken from the first slot that is larger. A pot of 100
    // split in two goes down to 50 here, and the second call with 50 matches slot 0 above and
    // clears it.
    for (int i = 0; i < 9; ++i)
    {
        if (potAmounts[i] > amount)
        {
            logMessage("vnPokerTable", wxString::Format("split pot:%d adjust:%.2f", i, amount));
            potAmounts[i] -= amount;
            potTips[i].clear();
            potRects[i] = wxRect(0, 0, 0, 0);
            return true;
        }
    }
    return notFound();
}
