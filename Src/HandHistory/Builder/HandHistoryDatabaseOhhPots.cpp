// The "pots" of the Open Hand History document with their winners and, on request, each
// player's equity street by street. A hand with one board has one pot holding the whole
// pot, rake and jackpot; a hand run more than once has one pot per board, the rake split
// over the boards in whole cents.
#include "HandHistory/Builder/HandHistoryDatabase.h"

#include <algorithm>
#include <cmath>

#include "Core/Settings/ImportOptions.h"
#include "Core/Json.h"
#include "HandHistory/Builder/HandEquityCalculator.h"

wxJSONValue HandHistoryDatabase::prvStandardized_getPots(hand_info hand, Array<wxString> playerNames,
                                                         unsigned int options) const
{
    wxJSONValue pot(wxJSONTYPE_OBJECT);
    pot["number"] = 0;
    pot["amount"] = hand.pot;
    pot["rake"] = hand.rake;
    if (hand.jackpot > 0.001)
        pot["jackpot"] = hand.jackpot;
    wxJSONValue wins; // null when nobody won or cashed out
    for (const player_info& p : hand.players)
    {
        if (p.winnings <= 0.001 && p.payout <= 0.001 && p.payout_fee <= 0.001)
            continue;
        wxJSONValue win(wxJSONTYPE_OBJECT);
        win["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, p.name);
        win["win_amount"] = p.winnings;
        win["cashout_amount"] = p.payout;
        win["cashout_fee"] = p.payout_fee;
        wins.Append(win);
    }
    pot["player_wins"] = wins;
    if (options & OHH_POT_EQUITY)
        pot["x-pot_equity"] = prvStandardized_getPlayerEquities(hand, playerNames, 0);
    wxJSONValue pots(wxJSONTYPE_ARRAY);
    pots.Append(pot);
    return pots;
}

wxJSONValue HandHistoryDatabase::prvStandardized_getPotsRunItTwice(hand_info hand, Array<wxString> playerNames,
                                                                   unsigned int options) const
{
    wxJSONValue pots(wxJSONTYPE_ARRAY);
    const int boards = hand.board_winners.getCount();
    if (boards == 0)
        return pots;
    // Each board takes an equal share in whole cents while the rake lasts; the last board
    // takes what is left, so the boards' rakes add up to the hand's.
    const double share = std::round(hand.rake * 100 / boards) * 0.01;
    double left = hand.rake;
    for (int i = 0; i < boards; ++i)
    {
        double rake = i == boards - 1 ? left : std::min(share, left);
        if (rake < 0.001)
            rake = 0;
        left -= rake;
        const Array<board_win>& winners = hand.board_winners[i];
        double won = 0;
        for (const board_win& entry : winners)
            won += entry.amount;

        wxJSONValue pot(wxJSONTYPE_OBJECT);
        pot["number"] = i;
        pot["amount"] = won + rake;
        pot["rake"] = rake;
        if (i == 0 && hand.jackpot > 0.001)
            pot["jackpot"] = hand.jackpot;
        wxJSONValue wins; // null when the board has no winners
        for (const board_win& entry : winners)
        {
            wxJSONValue win(wxJSONTYPE_OBJECT);
            win["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, entry.player);
            win["win_amount"] = entry.amount;
            wins.Append(win);
        }
        pot["player_wins"] = wins;
        if (options & OHH_POT_EQUITY)
            pot["x-pot_equity"] = prvStandardized_getPlayerEquities(hand, playerNames, i);
        pots.Append(pot);
    }
    return pots;
}

wxJSONValue HandHistoryDatabase::prvStandardized_getPlayerEquities(const hand_info& hand,
                                                                   Array<wxString> playerNames, int board) const
{
    Array<double> preflop;
    Array<double> flop;
    Array<double> turn;
    Array<double> river;
    HandEquityCalculator calculator(hand);
    calculator.byRound(preflop, flop, turn, river, 15, false, eEnumAlways, board, true);
    return prvGetPlayerEquitiesJson(hand, playerNames, preflop, flop, turn, river);
}

wxJSONValue HandHistoryDatabase::prvGetPlayerEquitiesJson(const hand_info& hand, Array<wxString> playerNames,
                                                          Array<double> preflop, Array<double> flop,
                                                          Array<double> turn, Array<double> river) const
{
    static const char* const kStreets[] = {"preflop", "flop", "turn", "river"};
    const Array<double>* streets[] = {&preflop, &flop, &turn, &river};
    wxJSONValue result; // null when no player qualifies
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const player_info& p = hand.players[i];
        if (!p.showdown_seen && !p.is_hero)
            continue;
        wxJSONValue equity(wxJSONTYPE_OBJECT);
        equity["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, p.name);
        for (int s = 0; s < 4; ++s)
        {
            const Array<double>& values = *streets[s];
            if (i >= values.getCount())
                continue;
            const double value = values[i];
            if (std::isnan(value) || std::fabs(value + 1) < 1e-9)
                continue;
            equity[kStreets[s]] = value;
        }
        result.Append(equity);
    }
    return result;
}
