// Pot, rake and winnings: bringing the pot, rake, jackpot and winners a site reports into
// agreement with the chips the builder counted, and taking the rake off the winners.

#include <algorithm>
#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "HandHistory/Builder/HandEndSteps.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
constexpr double kEpsilon = 0.001;

bool sameAmount(double a, double b)
{
    return std::fabs(a - b) < kEpsilon;
}

wxString money(double value)
{
    return wxFormatMoney(value, 2, true, "$");
}

bool hasStreetActions(const HandHistoryDatabase::player_info& player)
{
    return !player.rounds_preflop.isEmpty() || !player.rounds_flop.isEmpty() || !player.rounds_turn.isEmpty() ||
           !player.rounds_river.isEmpty();
}

// What the players have been credited so far: winnings and the fees of their payouts.
double creditedAmount(const HandHistoryDatabase::hand_info& hand)
{
    double sum = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        sum += player.winnings + player.payout_fee;
    return sum;
}

// Spreads an amount equally over the players who won something (positive adds).
void shareAmongWinners(HandHistoryDatabase::hand_info& hand, double amount)
{
    int winners = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        if (player.winnings > kEpsilon)
            ++winners;
    if (winners == 0)
        return;
    for (HandHistoryDatabase::player_info& player : hand.players)
        if (player.winnings > kEpsilon)
            player.winnings += amount / winners;
}

// Texts written by converter programs leave an uncalled bet (the big blind's, when all
// fold to him) in the pot without an "Uncalled bet" line: the summary's pot and the
// winner's "collected" amount include the chips the builder returned to him as uncalled.
// The index of that winner when the text balances so, else -1.
int winnerCollectedOwnUncalled(const HandHistoryDatabase& builder, const HandEnd::Amounts& amounts)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    const double uncalled = builder.uncalled_amount;
    if (uncalled <= kEpsilon || amounts.jackpot > kEpsilon || !sameAmount(amounts.pot, builder.pot_running + uncalled) ||
        !sameAmount(creditedAmount(hand) + amounts.rake, amounts.pot))
        return -1;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const HandHistoryDatabase::player_info& player = hand.players[i];
        if (sameAmount(player.returned_uncalled, uncalled) && player.winnings - uncalled > -kEpsilon)
            return i;
    }
    return -1;
}

// The winner's element of the hand text, written when he was credited, with the amount
// and the stack after it less what came back to him as uncalled. False when the text is
// written and holds no element of that amount (he collected from more than one pot).
bool takeUncalledOffWinnerText(HandHistoryDatabase& builder, const HandHistoryDatabase::player_info& player,
                               double collected, double uncalled)
{
    if (!builder.write_text)
        return true;
    wxString& text = builder.pending_text;
    const wxString start = "<Winner player=\"" + Xml::encode(player.name) + "\" amount=\"";
    const int at = text.Find(start + wxString::Format("%.2f", collected) + "\" stackafter=\"");
    if (at == wxNOT_FOUND)
        return false;
    const size_t from = static_cast<size_t>(at) + start.length();
    const size_t stackFrom = text.find("stackafter=\"", from) + 12;
    const size_t stackTo = text.find('"', stackFrom);
    double stack = 0;
    if (stackTo == wxString::npos || !text.substr(stackFrom, stackTo - stackFrom).ToCDouble(&stack))
        return false;
    text = text.substr(0, from) + wxString::Format("%.2f\" stackafter=\"%.2f", collected - uncalled, stack - uncalled) +
           text.substr(stackTo);
    return true;
}

// The reconstruction of missing antes re-runs the hand end once with the antes posted;
// a second reconstruction inside that run would only chase its own rounding.
thread_local int t_anteReconstructionDepth = 0;

struct DepthGuard
{
    DepthGuard() { ++t_anteReconstructionDepth; }
    ~DepthGuard() { --t_anteReconstructionDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Tournament texts of some sites leave the antes out: when the surplus of the reported
// pot divides evenly over the active players, they post it as their ante and the hand
// end runs again.
HandEnd::Verdict missingAntes(HandHistoryDatabase& builder, const HandEnd::Amounts& amounts, double pp,
                              bool uncalledTaken)
{
    HandHistoryDatabase::hand_info& hand = builder.hand;
    Array<wxString> active;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        if (hasStreetActions(player) || !player.pocket_cards[0].IsEmpty() || player.total_put_in != 0)
            active.add(player.name);
    const int n = active.getCount();
    if (n > 0 && t_anteReconstructionDepth == 0)
    {
        const double a = ((uncalledTaken ? builder.uncalled_amount : 0) + pp - builder.pot_running) / n;
        if (a > 0 && static_cast<long long>(std::floor(a + kEpsilon)) % 5 == 0)
        {
            DepthGuard guard;
            for (const wxString& name : active)
                builder.onAntePost(name, a);
            builder.onHandEnd(pp, amounts.rj, amounts.flag, amounts.jackpot);
            return {HandEnd::Outcome::Stop, wxString()};
        }
    }
    return HandEnd::failing(builder, HandEnd::Outcome::Report,
                            "[1] Invalid pot size for hand #" + hand.hand_number +
                                wxString::Format(" (%.02f vs %.02f)", pp, builder.pot_running));
}
} // namespace

bool HandHistoryDatabase::checkRake(int& count, double amount)
{
    for (const player_info& player : hand.players)
        if (player.winnings > kEpsilon)
            ++count;
    amount += hand.rake;
    if (hand.extra_board_results.isEmpty())
    {
        if (count == 0)
            return true;
        for (player_info& player : hand.players)
            if (player.winnings > kEpsilon)
                player.winnings -= amount / count;
        return true;
    }
    // A hand run more than once: each winner pays in proportion to what he won.
    double total = 0;
    for (const player_info& player : hand.players)
        total += player.winnings;
    if (total == 0)
        return true;
    for (player_info& player : hand.players)
        if (player.winnings > kEpsilon)
            player.winnings -= player.winnings * amount / total;
    return true;
}

namespace HandEnd
{
Amounts deriveAmounts(double pot, double rake, bool flag, double jackpot)
{
    Amounts amounts;
    amounts.pot = pot;
    amounts.rake = rake;
    amounts.jackpot = jackpot;
    amounts.flag = flag;
    amounts.pj = pot > kEpsilon ? pot + jackpot : pot;
    amounts.rj = rake > kEpsilon ? rake + jackpot : rake;
    amounts.jp = (pot < kEpsilon || rake < kEpsilon) && jackpot > kEpsilon ? jackpot : 0;
    return amounts;
}

double payoutSum(const HandHistoryDatabase& builder)
{
    double sum = 0;
    for (const HandHistoryDatabase::player_info& player : builder.hand.players)
        sum += player.payout;
    return sum;
}

double payoutFeeSum(const HandHistoryDatabase& builder)
{
    double sum = 0;
    for (const HandHistoryDatabase::player_info& player : builder.hand.players)
        sum += player.payout_fee;
    return sum;
}

void splitPotFill(HandHistoryDatabase& builder)
{
    HandHistoryDatabase::hand_info& hand = builder.hand;
    if (!(builder.hand_flags & HandFlags::SPLIT_POT_ONE_WINNER) || !(2 * hand.pot < builder.pot_running))
        return;
    double w = hand.pot;
    for (HandHistoryDatabase::player_info& player : hand.players)
    {
        if (!player.showdown_seen || player.winnings != 0)
            continue;
        player.winnings = w;
        w *= 2;
        hand.pot = w;
    }
}

Verdict reconcilePot(HandHistoryDatabase& builder, const Amounts& amounts, Reconciled& result)
{
    HandHistoryDatabase::hand_info& hand = builder.hand;
    const unsigned long long flags = builder.hand_flags;

    // Antes of players who never acted preflop are not part of the reported pot.
    if ((flags & HandFlags::IDLE_ANTES_NOT_IN_POT) && std::fabs(builder.pot_running - hand.pot) > kEpsilon)
        for (const HandHistoryDatabase::player_info& player : hand.players)
            if (player.rounds_preflop.isEmpty() && player.total_put_in > kEpsilon && player.winnings == 0 &&
                !sameAmount(player.stack, player.blinds_posted + player.antes_posted + player.straddle_posted))
                builder.pot_running -= player.antes_posted;

    const bool tourneyMayLackPot = !hand.tourney_number.IsEmpty() && (flags & HandFlags::ANTE_NOT_CAPPED);
    if (builder.pot_running <= kEpsilon && hand.pot > kEpsilon && !tourneyMayLackPot)
        return failing(builder, Outcome::Report,
                       wxString::Format("Invalid pot size/winnings for hand #%s (pot: %.2f, hand pot: %.2f)",
                                        hand.hand_number, builder.pot_running, hand.pot));

    double r = 0;
    bool mismatch = false;
    double pp = amounts.pj;
    if (amounts.pj <= kEpsilon)
    {
        // No pot reported: whatever the winners did not get is the rake.
        r = builder.pot_running - (hand.pot + amounts.jp);
        mismatch = true;
    }
    else
    {
        bool uncalledTaken = false;
        const bool differs = !sameAmount(amounts.pj, builder.pot_running);
        if (flags & HandFlags::UNCALLED_IN_WINNINGS)
        {
            if (amounts.pj - builder.uncalled_amount > kEpsilon && differs)
                uncalledTaken = true;
        }
        else if (hand.pot_includes_uncalled && differs)
            uncalledTaken = true;
        else if (differs)
        {
            const int winner = winnerCollectedOwnUncalled(builder, amounts);
            // He gets his chips back as uncalled, not as winnings.
            if (winner >= 0 &&
                takeUncalledOffWinnerText(builder, hand.players[winner], hand.players[winner].winnings,
                                          builder.uncalled_amount))
            {
                HandHistoryDatabase::player_info& player = hand.players[winner];
                player.winnings -= builder.uncalled_amount;
                hand.pot -= builder.uncalled_amount;
                uncalledTaken = true;
            }
        }
        if (uncalledTaken)
            pp = amounts.pj - builder.uncalled_amount;

        if (sameAmount(builder.pot_running, pp + amounts.rj + amounts.jackpot))
        {
            // The site reported the pot without the rake.
            pp += amounts.rj;
            mismatch = false;
        }
        else
            mismatch = std::fabs(pp - builder.pot_running) > kEpsilon;

        if (!(amounts.rj > kEpsilon))
        {
            mismatch = false;
            r = amounts.rj;
        }
        else
        {
            const double d = pp - builder.pot_running;
            r = amounts.rj;
            if (d <= kEpsilon)
            {
                const double shortfall = builder.pot_running - pp;
                if (shortfall > kEpsilon)
                {
                    if (amounts.rj >= kEpsilon)
                    {
                        // The winners were under-reported: they get what the counted pot
                        // holds beyond their amounts, the rake and the jackpot, never more
                        // than the shortfall. Exports whose "Total pot" is already net of
                        // the rake look short by the rake although the winners add up.
                        const double lacking = builder.pot_running - amounts.rj - amounts.jp - creditedAmount(hand);
                        const double share = std::min(shortfall, lacking);
                        if (share > kEpsilon)
                            shareAmongWinners(hand, share);
                    }
                    else
                        r = builder.pot_running - hand.pot;
                }
            }
            else if (sameAmount(d, amounts.rj))
                r = 0; // the reported pot included the rake
            else
            {
                int deadBlind = -1;
                double bigBlind = 0;
                bool bigBlindSeen = false;
                for (int i = 0; i < hand.players.getCount(); ++i)
                {
                    const HandHistoryDatabase::player_info& player = hand.players[i];
                    if (player.blind_type >= 3 && deadBlind < 0)
                        deadBlind = i;
                    if (player.blind_type == 2 && !bigBlindSeen)
                    {
                        bigBlind = player.blinds_posted;
                        bigBlindSeen = true;
                    }
                }
                if (deadBlind >= 0)
                {
                    if (sameAmount(pp, builder.pot_running + bigBlind))
                    {
                        // The dead blind was posted in full but counted short by the big blind.
                        HandHistoryDatabase::player_info& player = hand.players[deadBlind];
                        player.blinds_posted += bigBlind;
                        player.street_bet_preflop += bigBlind;
                        player.street_put_in_preflop += bigBlind;
                        player.total_put_in += bigBlind;
                    }
                    else
                        shareAmongWinners(hand, -d);
                }
                else if (tourneyMayLackPot)
                    return missingAntes(builder, amounts, pp, uncalledTaken);
                else if (builder.uncalled_amount < kEpsilon && pp > builder.pot_running)
                {
                    if (sameAmount(builder.pot_running, hand.pot + amounts.rj) ||
                        sameAmount(pp, hand.pot + amounts.rj))
                        builder.uncalled_amount = pp - builder.pot_running;
                }
                else
                    return failing(builder, Outcome::Report,
                                   "[2] Invalid pot size for hand #" + hand.hand_number +
                                       wxString::Format(" (%.02f vs %.02f)", pp, builder.pot_running));
            }
        }
    }

    // Jackpot and rake sanity.
    double j = amounts.jackpot;
    if (r < -kEpsilon && amounts.jp > 0)
    {
        r += amounts.jp;
        j = 0;
    }
    const bool unexplained =
        r < -kEpsilon || (r > 20.001 && amounts.rj <= 20 && !(flags & HandFlags::ACCEPT_HIGH_RAKE));
    if (unexplained)
    {
        if (flags & HandFlags::FORCED_BETS_MAY_RETURN)
        {
            for (HandHistoryDatabase::player_info& player : hand.players)
            {
                const double forced = player.blinds_posted + player.antes_posted;
                if (!sameAmount(forced, -r))
                    continue;
                builder.pot_running -= forced;
                player.blinds_posted = player.antes_posted = player.winnings = 0;
                player.total_put_in = player.street_bet_preflop = player.street_put_in_preflop = 0;
                player.rounds_preflop = Array<HandHistoryDatabase::round_info>();
                r = 0;
                break;
            }
        }
        if (std::fabs(r + amounts.jp) > kEpsilon)
            return failing(builder, Outcome::Report,
                           "Invalid pot size/winnings for hand #" + hand.hand_number + " (calculated pot: " +
                               money(builder.pot_running) + "; reported winnings: " + money(hand.pot) + ")");
    }

    result.rake = r;
    result.jackpot = j;
    result.mismatch = mismatch;
    result.pp = pp;
    return {};
}

Verdict checkPreflopRake(HandHistoryDatabase& builder, const Reconciled& reconciled)
{
    if (!(builder.hand_flags & HandFlags::RAKE_NEEDS_FLOP) || !(reconciled.rake > kEpsilon) ||
        !builder.hand.board.flop1.IsEmpty())
        return {};
    return failing(builder, Outcome::Report, wxString::Format("Preflop Rake: %.2f", reconciled.rake));
}

Verdict checkReportedPot(HandHistoryDatabase& builder, const Amounts& amounts, const Reconciled& reconciled)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    const unsigned long long flags = builder.hand_flags;
    if (flags & (HandFlags::WINNINGS_BEFORE_RAKE | HandFlags::SMALL_DIFFERENCE_WARNS))
        return {};
    const double t = hand.pot + reconciled.rake + amounts.jp + payoutFeeSum(builder);
    const double difference = std::fabs(builder.pot_running - t);
    if (difference <= kEpsilon || payoutSum(builder) > kEpsilon)
        return {};
    if ((flags & HandFlags::POT_TOLERATES_UNCALLED) && sameAmount(difference, builder.uncalled_amount))
        return {};
    return failing(builder, Outcome::Report,
                   wxString::Format("Invalid pot size (%.2f vs pot: %.2f rake: %.2f jpt: %.2f) for hand #%s", hand.pot,
                                    builder.pot_running, reconciled.rake, reconciled.jackpot, hand.hand_number));
}

Verdict checkTotalWinnings(HandHistoryDatabase& builder, const Reconciled& reconciled, double& net)
{
    HandHistoryDatabase::hand_info& hand = builder.hand;
    const unsigned long long flags = builder.hand_flags;
    double w = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        w += player.winnings;
    net = hand.pot - (payoutFeeSum(builder) + hand.rake);
    const double x = net - (reconciled.jackpot + w);
    if (!(net < -0.00001 || (payoutSum(builder) < kEpsilon && x > 0.009)))
        return {};
    if (builder.checkRetry())
        return {Outcome::Stop, wxString()};
    if ((flags & HandFlags::SMALL_DIFFERENCE_WARNS) && x < 10.0)
        return {Outcome::WarnGoOn,
                wxString::Format("%.2f missing from hand #%s. Import permitted.", x, hand.hand_number)};
    if ((flags & HandFlags::POT_DIFFERENCE_IS_RAKE) && x > 0.0001)
    {
        hand.rake = x;
        return {};
    }
    if (flags & (HandFlags::WINNINGS_BEFORE_RAKE | HandFlags::RAKE_OFF_WINNERS))
        return {};
    return {Outcome::Report, "Invalid pot size/winnings for hand #" + hand.hand_number + " (pot: " + money(hand.pot) +
                                 "; total winnings: " + money(w) + ")"};
}

Verdict checkCashRake(HandHistoryDatabase& builder, const Reconciled& reconciled, double net)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    if (!hand.tourney_number.IsEmpty() || !(net < hand.rake - kEpsilon))
        return {};
    return {Outcome::Report,
            wxString::Format("Invalid pot size[3] (%.2f vs pot:%.2f rake:%.2f jpt:%.2f) for hand #%s", hand.pot,
                             builder.pot_running, reconciled.rake, reconciled.jackpot, hand.hand_number)};
}
} // namespace HandEnd
