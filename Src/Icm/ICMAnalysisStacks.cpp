/*
 * Works out the stacks after a hand for one scenario of folds and calls, and adds result rows for
 * side pots. distribStacks first has setPlayersFolded mark in m_players who is out of the hand,
 * then moves antes, folded bets and called amounts to the winner and hands unmatched bets back.
 * appendSidePots starts from stacks after the main pot and, when the other contenders have more
 * chips than its winner, values one further outcome for each possible side-pot winner.
 */
#include <cmath>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Icm/ICMAnalysis.h"

namespace
{
double wholeChips(double amount)
{
    return std::trunc(amount);
}
} // namespace

void ICMAnalysis::setPlayersFolded(e_hero_action heroAction, const Array<ICMOutcomeBranch>& branches,
                                   int scenarioStart, const Array<ICMResultNode>& rows)
{
    const int n = std::min(playerCount(), m_players.getCount());
    for (int i = 0; i < n; ++i)
    {
        const bool hero = i < m_spot.hand.players.getCount() && m_spot.hand.players[i].is_hero;
        // Each pass overrides the one before: everybody but a pushing hero starts excluded,
        // players with a leading opening row come back in, and the branches from scenarioStart on
        // have the last word.
        m_players[i].excluded = !(heroAction == HERO_PUSH && hero);
    }
    for (int r = 0; r < rows.getCount() && rows[r].opening; ++r)
    {
        const int i = getPlayerIdxByName(rows[r].name);
        if (i >= 0 && i < n)
            m_players[i].excluded = false;
    }
    for (int b = scenarioStart; b < branches.getCount(); ++b)
        if (branches[b].player >= 0 && branches[b].player < n)
            m_players[branches[b].player].excluded = branches[b].folds;
}

bool ICMAnalysis::distribStacks(e_hero_action heroAction, const Array<ICMOutcomeBranch>& branches,
                                int scenarioStart, double /*totalChips*/, Array<double>& contributed,
                                Array<double>& stacksAfter, int /*excludedCount*/, int winner,
                                const Array<ICMResultNode>& rows)
{
    setPlayersFolded(heroAction, branches, scenarioStart, rows);
    const int n = playerCount();
    contributed = Array<double>();
    stacksAfter = Array<double>();
    std::vector<double> bets(static_cast<size_t>(n));
    double dead = 0, matched = 0;
    for (int i = 0; i < n; ++i)
    {
        contributed.add(m_spot.players[i].stack);
        stacksAfter.add(m_spot.players[i].stack);
        bets[i] = m_spot.players[i].bet;
        if (i < m_spot.hand.players.getCount())
            dead += m_spot.hand.players[i].antes_posted;
    }
    // Without a valid winner no pot is paid out, and stacksAfter holds the stacks without the bets
    // in front of them.
    if (winner < 0 || winner >= n)
        return true;

    const ICMSpotPlayer& w = m_spot.players[winner];
    // The most the winner can take from one opponent: his own stack and bet together, or only his
    // bet when the hero does not push and the winner's first opening row has action 0 or 2.
    double cap = w.stack + w.bet;
    if (heroAction != HERO_PUSH)
        for (int r = 0; r < rows.getCount() && rows[r].opening; ++r)
            if (rows[r].name == w.name)
            {
                if (rows[r].actionKind == 0 || rows[r].actionKind == 2)
                    cap = w.bet;
                break;
            }
    cap = wholeChips(cap);
    for (int i = 0; i < n; ++i)
        matched += std::min(bets[i], cap);

    // No further decisions follow, so the winner collects the bets up to the cap, his own
    // included, and the antes.
    if (branches.getCount() <= scenarioStart)
    {
        stacksAfter[winner] += matched + dead;
        return true;
    }
    if (heroAction == HERO_FOLD)
    {
        const int hero = getHeroIdx();
        if (hero >= 0)
        {
            // The hero's bet is lost only up to the cap; the rest stays in bets and goes back to
            // him at the end.
            const double part = wholeChips(std::min(bets[hero], cap));
            dead += part;
            bets[hero] -= part;
        }
    }
    for (int b = scenarioStart; b < branches.getCount(); ++b)
    {
        const int p = branches[b].player;
        if (p < 0 || p >= n)
            continue;
        if (branches[b].folds)
        {
            const double part = wholeChips(std::min(bets[p], cap));
            dead += part;
            bets[p] -= part;
            continue;
        }
        const int kind = branches[b].actionKind;
        // Both sums are the player's whole chips; they differ only when an earlier step has
        // already changed his entry in bets or stacksAfter.
        const double risks = kind == 1 || kind == 4 || kind == 5 ? bets[p] + stacksAfter[p]
                                                                  : m_spot.players[p].stack + m_spot.players[p].bet;
        const double won = std::min(risks, cap);
        stacksAfter[winner] += won;
        // May go below zero, which charges the stack in the last loop. With stack 1000, bet 200
        // and cap 900, bets becomes -700 and the player ends with 300, while the winner has gained
        // 900. If p is the winner, the two changes cancel out.
        bets[p] -= won;
        contributed[p] += won;
    }
    // Paid after the loop, because each folding branch may still add to the dead money.
    stacksAfter[winner] += dead;
    for (int i = 0; i < n; ++i)
        stacksAfter[i] += bets[i];
    return true;
}

bool ICMAnalysis::appendSidePots(Array<ICMResultNode>& rows, const Array<int>& contenders, int winner, int playerSet,
                                 const Array<double>& stacksBefore, double totalChips,
                                 const Array<double>& stacksAfter, int heroIdx, const Array<double>& prizes,
                                 const Array<double>& preBetStacks, int branchNo)
{
    const int n = playerCount();
    const double winnerPct = icmCalculateEquitiesCached(winner, playerSet) * 100.0;
    int contenderSet = 0;
    for (int c = 0; c < contenders.getCount(); ++c)
        if (contenders[c] >= 0 && contenders[c] < 32)
            contenderSet |= 1 << contenders[c];
    auto chips = [&](int i) {
        const double before = i >= 0 && i < stacksBefore.getCount() ? stacksBefore[i] : 0;
        return before + (i >= 0 && i < n ? m_spot.players[i].bet : 0);
    };
    for (int c = 0; c < contenders.getCount(); ++c)
    {
        const int p = contenders[c];
        double d = -1;
        int k = 0;
        for (int b = 0; b < n; ++b)
        {
            if (!(contenderSet >> b & 1))
                continue;
            ++k;
            const double v = chips(b) - chips(winner);
            // With 500 chips for the main-pot winner and 800 and 1200 for two contenders, d is
            // 300: the part each contender can still play for beyond the main pot.
            d = d < 0 ? v : std::min(d, v);
        }
        // d does not depend on p, so this exit is taken at the first contender, before a row has
        // been added.
        if (d < 0.001)
            return false;
        Array<double> copy;
        for (int i = 0; i < stacksAfter.getCount(); ++i)
            copy.add(stacksAfter[i]);
        // The side-pot winner gains d from each other contender, so the chip total stays the same:
        // with d = 300 and two contenders, one gets +300 and the other -300.
        for (int b = 0; b < n && b < copy.getCount(); ++b)
            if (contenderSet >> b & 1)
                copy[b] += b == p ? (k - 1) * d : -d;
        QE_FunctionEquityICM icm(nullptr, false);
        const double equity = icmICM_EQ(icm, heroIdx, totalChips, prizes, copy, preBetStacks, icmSetting);
        if (winner < 0 || winner >= n)
            continue;
        ICMResultNode row;
        row.branch = branchNo;
        row.effStackBB = -1;
        row.winner = m_spot.players[winner].name;
        row.sideWinner = p >= 0 && p < n ? m_spot.players[p].name : wxString();
        // The chance of both events, in percent: 0.5 among the contenders times 40 for the main
        // pot gives 20.
        row.winPct = icmCalculateEquitiesCached(p, contenderSet) * winnerPct;
        row.icmPct = equity;
        row.winStack = winner < copy.getCount() ? copy[winner] : 0;
        rows.add(row);
    }
    return true;
}
