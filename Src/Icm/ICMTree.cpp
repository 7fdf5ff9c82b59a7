/*
 * Builds the result tree of one hero choice, push or fold, as a flat list of rows. icmBuildTree
 * first lets icmOpenActionNodes write the past actions and the decisive row, then goes through the
 * bit masks of opponents who may enter the pot. For a mask it keeps, it collects branches, has
 * appendShowdownNodes turn the callers into rows, and adds outcome rows for the possible winners.
 * The steps share the hands and flags in m_players as well as callLevel and m_scenarioStart, so
 * their order matters. The helpers at the top tell who has cards, who is all in and how deep the
 * effective stack is.
 */
#include <bit>
#include <cmath>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Icm/ICMAnalysis.h"

namespace
{
// Entry i is 1 + i + i(i-1)/2, the number of ways to pick at most two out of i players: for 3
// players 1 + 3 + 3 = 7. icmBuildTree caps the number of players in the pot, so the entry serves
// as the expected number of scenarios for the gauge.
constexpr int kProgress[] = {1, 2, 4, 7, 11, 16, 22, 29, 37, 46};

bool inSet(unsigned set, int i)
{
    // The range check comes first because a shift by a negative count or by 32 and more is
    // undefined; such an index counts as not in the set.
    return i >= 0 && i < 32 && (set >> i & 1u) != 0;
}

// Clamps the index to the table, so a count that falls to -1 reads entry 0. No entry is 0, which
// lets the gauge code divide by the result.
int progressEntry(int index)
{
    if (index < 0)
        index = 0;
    if (index > 9)
        index = 9;
    return kProgress[index];
}

ICMResultNode emptyRow()
{
    ICMResultNode r;
    return r;
}
} // namespace

bool ICMAnalysis::playerHasCards(int p) const
{
    // Either face-down cards or known hole cards count; a player with neither is treated as
    // folded. An index outside the list gives false, so -1 for "no player" can be passed in.
    return p >= 0 && p < playerCount() && (m_spot.players[p].faceDown || !m_spot.players[p].holeCards.isEmpty());
}

bool ICMAnalysis::allIn(int p) const
{
    // Looks at the chips behind alone, so a player without chips counts as all in even when he
    // holds no cards. The 0.001 absorbs rounding in the chip amounts.
    return p >= 0 && p < playerCount() && m_spot.players[p].stack < 0.001;
}

bool ICMAnalysis::icmPlayerCanFold(int p, int set) const
{
    if (!playerHasCards(p) || allIn(p))
        return false;
    double m = 0;
    // Here `set` names the players to leave out, the opposite of icmPlayerCanCheck. With 100 in
    // front of p and 300 as the highest bet outside the set the result is true; with 300 against
    // 300 there is nothing to fold to and it is false.
    for (int j = 0; j < playerCount(); ++j)
        if (j != p && !inSet(static_cast<unsigned>(set), j))
            m = std::max(m, std::trunc(m_spot.players[j].bet));
    return m > m_spot.players[p].bet;
}

bool ICMAnalysis::icmPlayerCanCheck(int p, int set) const
{
    if (p < 0 || p >= playerCount() || allIn(p))
        return false;
    double m = 0;
    // Bets count here when their player is inside `set`. With nobody else in the set m stays 0 and
    // the player may check.
    for (int j = 0; j < playerCount(); ++j)
        if (j != p && inSet(static_cast<unsigned>(set), j))
            m = std::max(m, std::trunc(m_spot.players[j].bet));
    return m_spot.players[p].bet + 0.001 >= m;
}

int ICMAnalysis::numLivePlayers(int set) const
{
    int n = 0;
    for (int i = 0; i < playerCount() && i < 10; ++i)
        if (playerHasCards(i) && inSet(static_cast<unsigned>(set), i))
            ++n;
    return n;
}

int ICMAnalysis::getDist(int a, int b) const
{
    const int n = playerCount();
    if (n == 0)
        return 0;
    // The remainder of a negative difference is negative in C++, so n is added before the second
    // modulo: a = 1, b = 4, n = 6 gives -3, then 3. b may exceed n, as icmOpenActionNodes passes
    // active + excludedCount.
    return ((a - b) % n + n) % n;
}

// Returns the smaller of p's own chips and the second largest total among the players with cards
// in `set`, since nobody can lose more than that in one pot. Totals of 1000, 3000 and 2000 without
// bets give 2000 for the player with 3000 and 1000 for the one with 1000. blindAware takes just
// the posted blind off p's chips, otherwise his whole bet goes off. With fewer than two such
// players g stays 0, which caps the result.
double ICMAnalysis::icmEffectiveStack(int set, int p, bool blindAware) const
{
    const int n = playerCount();
    if (p < 0 || p >= n)
        return 0;
    auto total = [this](int i) { return m_spot.players[i].stack + m_spot.players[i].bet; };
    double own = total(p);
    if (blindAware)
        own -= p < m_spot.hand.players.getCount() ? m_spot.hand.players[p].blinds_posted : 0;
    else
        own -= m_spot.players[p].bet;
    int largest = -1;
    for (int i = 0; i < n; ++i)
        if (playerHasCards(i) && inSet(static_cast<unsigned>(set), i) && (largest < 0 || total(i) > total(largest)))
            largest = i;
    double g = 0;
    int f = -1;
    for (int i = 0; i < n; ++i)
        if (i != largest && playerHasCards(i) && inSet(static_cast<unsigned>(set), i) && total(i) > g)
        {
            g = total(i);
            f = i;
        }
    // Puts g on the same footing as `own`, from which p's bet was already taken. When p himself
    // holds the second largest total, `own` is already g less his bet, so the minimum needs no
    // correction.
    if (!blindAware && p != f && g > m_spot.players[p].bet)
        g -= m_spot.players[p].bet;
    return std::min(g, own);
}

// Writes the opening rows and sets callLevel, the bet that icmBuildTree later compares with. The
// walk starts at the player after the big blind and ends before the active player; the decisive
// row follows if somebody is left to make it. Returns false only when there is no big blind or no
// player; true does not mean that a decisive row was added.
bool ICMAnalysis::icmOpenActionNodes(icm_tree_info& info, Array<ICMResultNode>& rows, Array<wxString> known,
                                     unsigned included, int excludedCount, int /*unused*/, int actor)
{
    const int n = playerCount();
    const double bb = m_spot.bigBlind;
    const wdICMOppModel* models = wdICMOppModel::g_inst;
    auto range = [&](int i, int kind, double bbs) {
        if (!models || i < 0 || i >= m_players.getCount())
            return 0.0;
        const int position = i < m_spot.hand.players.getCount() ? m_spot.hand.players[i].position : 0;
        return models->getRange(m_players[i].oppModel, n, position, static_cast<wdICMOppModel::action_e>(kind), bbs,
                                &m_players[i].rangeLog, nullptr);
    };
    // Null pointers for the hand lists make this a plain calculation of the percentage;
    // icmBuildTree passes the lists in m_players in its own calls.
    auto hold = [&](double pct, int i) {
        return ICMEval::calcHold(pct, i < m_players.getCount() ? m_players[i].rangeMethod : 0, known, nullptr, nullptr,
                                 false) *
               100.0;
    };

    // Reset before the early return, so a spot without a big blind leaves 0 here and not the level
    // of an earlier tree.
    callLevel = 0;
    int bigBlind = -1;
    for (int i = 0; i < m_spot.hand.players.getCount() && i < n && bigBlind < 0; ++i)
        if (m_spot.hand.players[i].blind_type == 2)
            bigBlind = i;
    const int active = getActivePlayerIdx();
    if (bigBlind < 0 || n == 0)
        return false;
    callLevel = m_spot.hand.players[bigBlind].blinds_posted;
    const int first = (bigBlind + 1) % n;

    int foldedBefore = 0;
    // `steps` ends the walk after one round when active is -1 and would never be met.
    for (int i = first, steps = 0; i != active && steps < n; i = (i + 1) % n, ++steps)
        if (!playerHasCards(i))
            ++foldedBefore;
    const int h = foldedBefore + excludedCount;

    int canCover = 0;
    for (int i = 0; i < n; ++i)
    {
        // Counts the included players who still have chips behind and whose total reaches the
        // highest bet of the players left out. With nobody left out m is 0 and each player with
        // chips behind counts.
        if (!inSet(included, i) || allIn(i))
            continue;
        double m = 0;
        for (int j = 0; j < n; ++j)
            if (j != i && !inSet(included, j))
                m = std::max(m, std::trunc(m_spot.players[j].bet));
        if (m_spot.players[i].stack + m_spot.players[i].bet >= m)
            ++canCover;
    }

    int history = 0;
    double level = 0;
    int pushes = 0;
    if (first != active)
        for (int e = first, steps = 0; e != active && steps < n; e = (e + 1) % n, ++steps)
        {
            const ICMSpotPlayer& pe = m_spot.players[e];
            // A player without cards has folded and one without a bet has put nothing in, so
            // neither gets a row.
            if (!playerHasCards(e) || pe.bet <= 0.001)
                continue;
            const double eff = icmEffectiveStack(0x3FF, e, true);
            wxString action;
            int kind;
            // A bet above the running level raises that level. With a big blind of 100 and level
            // 0, a bet of 100 is a limp, 250 a raise, and 250 with no chips behind a push. The
            // kind selects the opponent's range, so text and kind have to change together.
            if (pe.bet - level > 0.001)
            {
                if (allIn(e))
                {
                    action = "Push";
                    kind = 1;
                    ++pushes;
                }
                else if (std::fabs(pe.bet - bb) >= 0.001)
                {
                    action = "Raise To";
                    kind = 0;
                }
                else
                {
                    action = "Limp";
                    kind = 2;
                }
                level = pe.bet;
            }
            else if (pe.stack + pe.bet <= level)
            {
                // His chips do not get past the level, so staying in takes all of them. Two pushes
                // before him make it kind 5, fewer make it kind 4.
                action = "Call AllIn";
                kind = pushes >= 2 ? 5 : 4;
            }
            else if (std::fabs(pe.bet - bb) >= 0.001)
            {
                action = "Call";
                kind = pushes > 0 ? 4 : 2;
            }
            else
            {
                action = "Limp";
                kind = 2;
            }
            ICMResultNode row;
            row.opening = true;
            // -1 marks a past action, 0 the decisive row below; appendShowdownNodes uses the
            // difference when it works out the chance of a call.
            row.branch = -1;
            row.dist = getDist(e, active + excludedCount);
            row.name = pe.name;
            row.action = action;
            row.actionKind = kind;
            // The order matters: the range is looked up for this stack depth, and the hold
            // percentage is calculated from that range.
            row.effStackBB = bb > 0 ? eff / bb : 0;
            row.rangePct = range(e, kind, row.effStackBB);
            row.holdPct = hold(row.rangePct, e);
            row.probPct = info.heroAction == HERO_FOLD ? -1 : 0;
            rows.add(row);
            ++history;
            callLevel = std::max(callLevel, pe.bet);
        }

    // No decisive row when all players are folded or left out, when no included player can still
    // act, or when each remaining player already has a row: with n = 3 and one folded player, two
    // past actions are enough.
    if (h >= n || canCover == 0 || history >= n - h)
        return true;

    int u = actor;
    bool addRow = true;
    // Without an explicit actor the push tree takes the active player, and the fold tree the
    // player excludedCount places after him, wrapping round the table: active 5, two excluded and
    // n = 6 gives 1.
    if (u == -1)
    {
        if (info.heroAction == HERO_PUSH)
        {
            u = active;
            if (allIn(active))
                addRow = false;
        }
        else
            u = n > 0 ? (active + excludedCount) % n : -1;
    }
    if (u < 0 || u >= n)
        return true;
    // A player whose past action is listed gets no second row in the fold tree. Rows are matched
    // by name here and in icmBuildTree, so the names within one spot have to differ.
    if (addRow && info.heroAction == HERO_FOLD)
        for (int r = 0; r < rows.getCount() && addRow; ++r)
            addRow = rows[r].name != m_spot.players[u].name;
    if (addRow && allIn(u))
        addRow = false;

    if (addRow)
    {
        ICMResultNode row;
        row.opening = true;
        row.branch = 0;
        row.dist = getDist(u, active + excludedCount);
        row.name = m_spot.players[u].name;
        row.action = info.walks ? "Walks" : "Push";
        row.actionKind = info.walks ? 2 : 1;
        if (info.heroAction == HERO_PUSH)
        {
            // The push is the choice under study, so it has no range. rangePct 0 also makes
            // icmBuildTree pass over this row when it gives the opening players their hands.
            row.effStackBB = -1;
            row.rangePct = 0;
            row.holdPct = 0;
            row.probPct = -1;
        }
        else
        {
            // The text works as a flag: hasCheckRow in icmBuildTree looks for exactly "Check", and
            // such a row of the active player reduces the tree to a single scenario.
            if ((u == active && std::fabs(level - bb) < 0.001) || actor == -1)
                row.action = "Check";
            if (row.action == "Check")
                for (int r = 0; r < rows.getCount(); ++r)
                    if (rows[r].probPct == -1)
                        rows[r].probPct = 0;
            if (h == n - 1)
            {
                // Everybody else is folded or left out, so the last player stays in with whatever
                // he holds and no range is looked up.
                row.rangePct = 100;
                row.holdPct = 100;
                row.probPct = -1;
                row.effStackBB = -1;
            }
            else
            {
                const double eff = bb > 0 ? icmEffectiveStack(static_cast<int>(included), u, true) / bb : 0;
                if (row.action == "Check")
                {
                    row.rangePct = range(u, 1, eff);
                    row.holdPct = hold(row.rangePct, u);
                    row.probPct = -1;
                    row.effStackBB = -1;
                }
                else
                {
                    row.effStackBB = eff;
                    row.actionKind = 1;
                    row.rangePct = range(u, 1, eff);
                    // The chance of this push is the share of hands in the range, so both fields
                    // get the same number.
                    row.holdPct = row.probPct = hold(row.rangePct, u);
                }
            }
        }
        rows.add(row);
        if (active >= 0)
            callLevel = std::max(callLevel, m_spot.players[active].bet);
    }
    // In the fold tree the level rises to all of u's chips, also when no row was added for him.
    if (info.heroAction == HERO_FOLD)
        callLevel = std::max(callLevel, m_spot.players[u].stack + m_spot.players[u].bet);
    return true;
}

// Turns the named opening rows into branches of the current scenario, for a pot in which no call
// is left to make. `calls` and `folds` both stay false, so appendShowdownNodes multiplies the
// holds into its probability but writes no Call row. m_scenarioStart has to be set before the
// call, as icmBuildTree does.
void ICMAnalysis::forceShowdown(Array<ICMOutcomeBranch>& branches, Array<ICMResultNode>& rows)
{
    for (int r = 0; r < rows.getCount(); ++r)
    {
        if (rows[r].name.empty())
            continue;
        ICMOutcomeBranch b;
        b.player = getPlayerIdxByName(rows[r].name);
        b.folds = false;
        b.calls = false;
        b.scenarioStart = m_scenarioStart;
        b.effStackBB = rows[r].effStackBB;
        b.actionKind = rows[r].actionKind;
        b.rangePct = rows[r].rangePct;
        b.hold = rows[r].holdPct / 100.0;
        branches.add(b);
    }
}

// Writes a Call row for each branch that calls with chips behind, from scenarioStart to the end of
// the list. `prob` is the running product of the holds, so callers with 0.2 and 0.1 and no opening
// row get 20 and 2 percent at depths 1 and 2. All-in players count in the product but get no row.
// The hands in m_players are refreshed on the way, which is why this runs before the equities are
// taken.
bool ICMAnalysis::appendShowdownNodes(Array<ICMOutcomeBranch>& branches, int scenarioStart, int branchNo,
                                      Array<ICMResultNode>& rows, int scenarioCount, int /*unused*/, int& maxDepth,
                                      Array<wxString>& known, int reference)
{
    double prob = 1;
    int depth = 1;
    for (int i = scenarioStart; i < branches.getCount() && !cancel.load(); ++i)
    {
        const ICMOutcomeBranch br = branches[i];
        const int p = br.player;
        if (br.folds || p < 0 || p >= m_players.getCount())
            continue;
        ICMSeat& seat = m_players[p];
        const double holdNow = ICMEval::calcHold(br.rangePct, seat.rangeMethod, known, &seat.hands, &seat.descs, false);
        double cond = 0, rowRange = 0;
        for (int r = 0; r < rows.getCount(); ++r)
            if (rows[r].opening && rows[r].name == m_spot.players[p].name)
            {
                // For a player with an opening row the call depends on the hands he opened: 0.30
                // opened and 0.12 calling give 0.12 / 0.30 = 40 percent. A past action counts as
                // certain (u = 1), while a decisive row is weighted with the product so far. With
                // a single scenario the hands of the opening range replace those just set.
                const double t =
                    ICMEval::calcHold(rows[r].rangePct, seat.rangeMethod, known,
                                      scenarioCount == 1 ? &seat.hands : nullptr,
                                      scenarioCount == 1 ? &seat.descs : nullptr, false);
                const double u = rows[r].branch == -1 ? 1 : prob;
                cond = t > 0 ? holdNow * 0.01 * u / (t * 0.01) : 0;
                rowRange = rows[r].rangePct;
                break;
            }
        prob *= br.hold;
        if (!allIn(p) && br.calls)
        {
            ICMResultNode row;
            row.depth = depth;
            row.branch = branchNo;
            row.dist = getDist(p, reference);
            row.name = m_spot.players[p].name;
            row.action = "Call";
            row.rangePct = br.rangePct;
            row.effStackBB = br.effStackBB;
            row.actionKind = br.actionKind;
            row.holdPct = holdNow * 100.0;
            // rowRange is 0 for a player without an opening row; then there is nothing to divide
            // by and the plain product is used.
            row.probPct = (rowRange > 0.001 ? cond : prob) * 100.0;
            rows.add(row);
            ++depth;
            maxDepth = std::max(maxDepth, depth);
        }
    }
    return true;
}

// Works in stages: the opening rows, the reference player P, the number of scenarios, then the
// scenario loop. P is the player whose win is valued first in each scenario; he sits in the active
// seat in the push tree, and in the fold tree he is the opener or the next player still holding
// cards. Hands and flags in m_players are overwritten on the way, so two trees must not be built
// on one object at the same time.
Array<ICMResultNode> ICMAnalysis::icmBuildTree(icm_tree_info& info)
{
    ++treesBuilt;
    Array<ICMResultNode> result;
    QE_FunctionEquityICM icm(nullptr, false);
    const int n = playerCount();
    const double bb = m_spot.bigBlind;
    const wdICMOppModel* models = wdICMOppModel::g_inst;
    auto range = [&](int i, int kind, double bbs) {
        if (!models || i < 0 || i >= m_players.getCount())
            return 0.0;
        const int position = i < m_spot.hand.players.getCount() ? m_spot.hand.players[i].position : 0;
        return models->getRange(m_players[i].oppModel, n, position, static_cast<wdICMOppModel::action_e>(kind), bbs,
                                &m_players[i].rangeLog, nullptr);
    };
    auto stack = [this](int i) { return m_spot.players[i].stack; };
    auto bet = [this](int i) { return m_spot.players[i].bet; };
    auto hasCheckRow = [&](int p) {
        if (p < 0 || p >= n)
            return false;
        for (int r = 0; r < result.getCount(); ++r)
            if (result[r].name == m_spot.players[p].name && result[r].action == "Check")
                return true;
        return false;
    };
    // The pointer refers to a row inside `result` and is used before the next row is added, since
    // a growing array may move its rows.
    auto rowOf = [&](int p) -> const ICMResultNode* {
        for (int r = 0; r < result.getCount(); ++r)
            if (result[r].name == m_spot.players[p].name)
                return &result[r];
        return nullptr;
    };
    auto playerAtSeat = [&](int seat) {
        for (int i = 0; i < n; ++i)
            if (m_spot.players[i].seat == seat)
                return i;
        return -1;
    };

    const int hero = getHeroIdx();
    Array<wxString> known;
    if (hero >= 0)
        known = getHeroCardsArray(true);
    // Chips before this betting round: 1500 behind and 500 in front give 2000. Antes are not part
    // of it.
    Array<double> preBet;
    for (int i = 0; i < n; ++i)
        preBet.add(stack(i) + bet(i));
    const int excludedCount =
        info.heroAction == HERO_FOLD ? std::popcount(static_cast<unsigned>(info.excludedMask) & 0x3FFu) : 0;
    // The complement also sets the bits above the last player, so the set has to be read together
    // with a player index below n.
    const unsigned included = ~static_cast<unsigned>(info.excludedMask);
    if (!icmOpenActionNodes(info, result, known, included, excludedCount, 0, info.actorIdx))
        return result; // no big blind: the opening rows alone

    const int active = getActivePlayerIdx();
    // A settled spot gets a single scenario, and in the winner loop below the losers then pay the
    // winner's bet instead of whole stacks.
    const bool settled = hasCheckRow(active) || info.actorIdx == -1;

    int firstRowPlayer = -1;
    int refSeat = active >= 0 ? m_spot.players[active].seat : 0;
    if (info.heroAction == HERO_PUSH)
    {
        // The players of the opening rows are in the pot with the ranges of their rows;
        // without this an all-in opponent would meet the hero with whatever range an
        // earlier evaluation left (none in the first), and lose every showdown.
        for (int r = 0; r < result.getCount(); ++r)
        {
            const int p = getPlayerIdxByName(result[r].name);
            if (p >= 0 && p != hero && p < m_players.getCount() && result[r].rangePct > 0)
                ICMEval::calcHold(result[r].rangePct, m_players[p].rangeMethod, known, &m_players[p].hands,
                                  &m_players[p].descs, false);
        }
    }
    else
    {
        // From here the fold tree works without the hero's cards as known cards; the opening rows
        // above were still calculated with them.
        known = Array<wxString>();
        for (int r = 0; r < result.getCount(); ++r)
        {
            const int p = getPlayerIdxByName(result[r].name);
            if (p >= 0 && p < m_players.getCount())
                ICMEval::calcHold(result[r].rangePct, m_players[p].rangeMethod, known, &m_players[p].hands,
                                  &m_players[p].descs, false);
        }
        if (info.openerIdx == -1 || info.nextActsFirst)
        {
            // Looks for the next player with cards who is not left out. Seats run 1..10 and wrap:
            // from seat 9, x = 1 gives 10 and x = 2 gives 1. An empty seat gives q = -1 and is
            // passed over.
            for (int x = 1; x <= 9 && active >= 0; ++x)
            {
                const int seat = (m_spot.players[active].seat + x - 1) % 10 + 1;
                const int q = playerAtSeat(seat);
                if (q < 0 || !playerHasCards(q) || inSet(static_cast<unsigned>(info.excludedMask), q))
                    continue;
                const ICMResultNode* row = rowOf(q);
                // A range already shown in a row is reused, so that the hands agree with the tree;
                // without a row he is taken to push (kind 1).
                const double pct =
                    row ? row->rangePct
                        : range(q, 1, bb > 0 ? icmEffectiveStack(static_cast<int>(included), q, false) / bb : 0);
                if (q < m_players.getCount())
                    ICMEval::calcHold(pct, m_players[q].rangeMethod, known, &m_players[q].hands, &m_players[q].descs,
                                      hasCheckRow(q));
                refSeat = seat;
                break;
            }
        }
        else
        {
            if (!result.isEmpty())
                firstRowPlayer = getPlayerIdxByName(result[0].name);
            if (info.openerIdx >= 0 && info.openerIdx < n)
            {
                refSeat = m_spot.players[info.openerIdx].seat;
                if (!result.isEmpty() && info.openerIdx < m_players.getCount())
                {
                    // The opener's range comes from the last row, or in a settled spot from the
                    // one before it. A lone row is used in both cases.
                    const int r = settled && result.getCount() >= 2 ? result.getCount() - 2 : result.getCount() - 1;
                    ICMEval::calcHold(result[r].rangePct, m_players[info.openerIdx].rangeMethod, known,
                                      &m_players[info.openerIdx].hands, &m_players[info.openerIdx].descs, false);
                }
            }
        }
    }

    Array<double> stacks;
    double totalChips = 0, extraBets = 0;
    for (int i = 0; i < n; ++i)
    {
        const HandHistoryDatabase::player_info* hp =
            i < m_spot.hand.players.getCount() ? &m_spot.hand.players[i] : nullptr;
        // Antes are added to the total apart from stacks and bets. extraBets is what was put in
        // beyond the blinds: blinds of 50 and 100 and a raise to 300 by a third player give 300.
        stacks.add(stack(i));
        totalChips += stack(i) + bet(i) + (hp ? hp->antes_posted : 0);
        extraBets += bet(i) - (hp ? hp->blinds_posted : 0);
    }
    const int P = playerAtSeat(refSeat);

    // Starts at 1 for P himself, whom the loop skips.
    int undecided = 1;
    for (int i = 0; i < n; ++i)
        if (i != P && playerHasCards(i) && inSet(included, i))
            ++undecided;
    int allInRows = 0;
    for (int r = 0; r < result.getCount(); ++r)
        if (allIn(getPlayerIdxByName(result[r].name)))
            ++allInRows;

    bool raisePending = false;
    double raiseLevel = 0;
    std::vector<int> raisers;
    if (info.heroAction == HERO_FOLD && !info.nextActsFirst)
    {
        // The last opening row decides raisePending, because a later action that is not a raise
        // clears it. raiseLevel keeps the highest raise even then, and the winner loop still uses
        // it as the price a loser pays.
        for (int r = 0; r < result.getCount() && result[r].opening; ++r)
        {
            const int p = getPlayerIdxByName(result[r].name);
            if ((result[r].actionKind == 0 || result[r].actionKind == 3) && p >= 0)
            {
                raisePending = true;
                raiseLevel = std::max(raiseLevel, bet(p));
            }
            else
                raisePending = false;
        }
        // Collects the players whose bet already equals the raise. While the raise is pending they
        // are in the pot whatever the mask says; the opener is left out of this list.
        for (int r = 0; r < result.getCount() && result[r].opening; ++r)
        {
            const int p = getPlayerIdxByName(result[r].name);
            if (p >= 0 && p != info.openerIdx && std::fabs(bet(p) - raiseLevel) < 0.001 &&
                std::find(raisers.begin(), raisers.end(), p) == raisers.end())
                raisers.push_back(p);
        }
    }

    int scenarioCount = 1;
    if (!settled)
    {
        // A player who can still choose gets one bit: a push with four players holding cards and
        // none all in gives exponent 3 and 8 scenarios. In the fold tree P is counted as well, so
        // some masks describe the same pot; the comparison with earlier scenarios below drops
        // those.
        const int exponent = undecided - allInRows - (info.heroAction == HERO_PUSH ? 1 : 0);
        scenarioCount = exponent < 0 || undecided == 1 ? 1 : 1 << exponent;
    }
    const int raisersCount = raisePending ? static_cast<int>(raisers.size()) : 0;

    Array<ICMOutcomeBranch> branches;
    int b = 0;
    int maxDepth = 0;
    for (int M = 0; M < scenarioCount; ++M)
    {
        // Limits the size of the pot. One all-in row and two set bits make 3, so the push tree
        // skips the mask, while the fold tree takes one off for its all-in rows and keeps it.
        if (std::popcount(static_cast<unsigned>(M)) + allInRows + raisersCount -
                (info.heroAction == HERO_FOLD && allInRows > 0 ? 1 : 0) >
            2)
            continue;
        // A mask skipped here or dropped further down does not advance b, so the branch numbers
        // have no gaps.
        if (M == 0 && info.actorIdx >= 0 && info.actorIdx < n && preBet[info.actorIdx] <= bb)
            continue;
        const int scenarioStart = branches.getCount();
        m_scenarioStart = scenarioStart;
        // A player who folds loses his bit here, so the effective stack of a later caller leaves
        // him out. The walk below therefore has to follow the seat order.
        unsigned effSet = 0xFFFFFFFFu;
        bool showdown = true;
        int k = 0, inCount = 0;
        for (int x = 1; x <= 9 && !cancel.load(); ++x)
        {
            const int seat = (refSeat + x - 1) % 10 + 1;
            for (int r = 0; r < n; ++r)
            {
                if (m_spot.players[r].seat != seat || !playerHasCards(r) || r == P ||
                    inSet(static_cast<unsigned>(info.excludedMask), r))
                    continue;
                if (info.heroAction == HERO_FOLD)
                {
                    if (r == hero)
                        continue;
                    // The player of the first row has already met callLevel and has nothing left
                    // to decide, so the whole mask is set aside after the walk.
                    if (info.actorIdx != -1 && r == firstRowPlayer && bet(r) >= callLevel)
                    {
                        showdown = false;
                        continue;
                    }
                }
                ICMOutcomeBranch br;
                br.scenarioStart = scenarioStart;
                br.player = r;
                br.calls = true;
                // An all-in player and one who has matched a pending raise are in the pot even
                // when their bit is 0.
                const bool inPot = (M >> k & 1) != 0 || allIn(r) ||
                                   (raisePending && std::find(raisers.begin(), raisers.end(), r) != raisers.end());
                if (inPot)
                {
                    br.folds = false;
                    const ICMResultNode* row = rowOf(r);
                    if (allIn(r) && row)
                    {
                        // He cannot act any more, so the range and hold of his opening row stay in
                        // force.
                        br.effStackBB = row->effStackBB;
                        br.actionKind = row->actionKind;
                        br.rangePct = row->rangePct;
                        br.hold = row->holdPct / 100.0;
                    }
                    else
                    {
                        // Three players in the pot, the pushing hero included, close it: a further
                        // one is stored as a fold and does not raise inCount.
                        br.folds = allInRows + inCount + (info.heroAction == HERO_PUSH ? 1 : 0) >= 3;
                        int pushes = inCount;
                        for (int q = 0; q < result.getCount(); ++q)
                            if (result[q].action == "Push")
                                ++pushes;
                        // The hero's own Push row counts too, so with no other push the first
                        // caller gets kind 4 and the second, with inCount at 1, gets kind 5.
                        br.actionKind = pushes < 2 ? 4 : 5;
                        br.effStackBB =
                            bb > 0 ? icmEffectiveStack(static_cast<int>(effSet & included), r, false) / bb : 0;
                        br.rangePct = range(r, br.actionKind, br.effStackBB);
                        if (r < m_players.getCount())
                            br.hold = ICMEval::calcHold(br.rangePct, m_players[r].rangeMethod, known,
                                                        &m_players[r].hands, &m_players[r].descs, false);
                    }
                    branches.add(br);
                    if (!br.folds)
                        ++inCount;
                }
                else if (info.actorIdx != -1 && !hasCheckRow(r) && !settled)
                {
                    br.folds = true;
                    branches.add(br);
                    effSet &= ~(1u << r);
                }
                // The exponent of the push tree leaves out the all-in players, so they must not
                // use up a bit here; otherwise the bit of the last player could lie beyond the
                // largest mask.
                if (!(info.heroAction == HERO_PUSH && allIn(r)))
                    ++k;
            }
        }
        // Removes from the end, so the branches of earlier scenarios keep their indexes.
        auto dropScenario = [&]() {
            while (branches.getCount() > scenarioStart)
                branches.removeAt(branches.getCount() - 1);
        };
        if (!showdown)
        {
            // A mask without a decision is valued as a plain showdown of the opening rows, but
            // just when no branches are stored from earlier scenarios and this is the last mask or
            // there are exactly two rows. Otherwise its branches go.
            if (scenarioStart == 0 && (M == scenarioCount - 1 || result.getCount() == 2))
                forceShowdown(branches, result);
            else
            {
                dropScenario();
                continue;
            }
        }

        // The same players in the pot as an earlier scenario: valued once.
        auto inPotSet = [&](int from, int to) {
            unsigned set = 0;
            for (int i = from; i < to; ++i)
                if (!branches[i].folds && branches[i].player >= 0)
                    set |= 1u << branches[i].player;
            return set;
        };
        if (branches.getCount() > scenarioStart)
        {
            const unsigned mine = inPotSet(scenarioStart, branches.getCount());
            bool seen = false;
            // Steps through the stored branches group by group, a group being the run with equal
            // scenarioStart. Folded branches are not compared: "A calls, B folds" is the same pot
            // as "A calls".
            for (int s = 0; s < scenarioStart && !seen;)
            {
                int e = s;
                while (e < scenarioStart && branches[e].scenarioStart == branches[s].scenarioStart)
                    ++e;
                seen = inPotSet(s, e) == mine;
                s = e;
            }
            if (seen)
            {
                dropScenario();
                continue;
            }
        }

        // Rows and hands come first, then the stacks, then the equities. Of the two stack lists,
        // `after` is valued below as P winning, and `ifWin` is the starting copy for each other
        // winner.
        appendShowdownNodes(branches, scenarioStart, b, result, scenarioCount, 0, maxDepth, known, P);
        Array<double> ifWin, after;
        distribStacks(info.heroAction, branches, scenarioStart, totalChips, ifWin, after, excludedCount, P, result);
        auto backInPot = [&](int i) {
            if (i >= 0 && i < m_players.getCount())
                m_players[i].excluded = false;
        };
        // Clears the excluded flag of the opening players when there is no actor, of P, and of the
        // hero when an actor is given in a settled spot. The loops below pass over everybody still
        // flagged.
        if (info.actorIdx == -1)
            for (int r = 0; r < result.getCount(); ++r)
                backInPot(getPlayerIdxByName(result[r].name));
        backInPot(P);
        if (info.actorIdx != -1 && settled)
            backInPot(hero);
        auto excluded = [&](int i) { return i < 0 || i >= m_players.getCount() || m_players[i].excluded; };

        const double eq = icmCalculateEquitiesCached(P, static_cast<int>(included));
        // The value is the hero's, whoever takes the pot; here it is taken from the stacks after a
        // win of P.
        const double icmP = icmICM_EQ(icm, hero, totalChips, m_prizes.prizes, after, preBet, icmSetting);
        auto stake = [&](int i) { return raisePending ? raiseLevel : bet(i) + stack(i); };

        if (!(result.isEmpty() && extraBets >= 0.001) && P >= 0)
        {
            if (info.heroAction == HERO_FOLD && result.isEmpty())
            {
                // Outcome rows belong to the nearest action row above them, so an empty list first
                // gets a Wins row for P.
                ICMResultNode wins;
                wins.branch = b;
                wins.name = m_spot.players[P].name;
                wins.action = "Wins";
                if (excludedCount == n - 1)
                {
                    wins.rangePct = 100;
                    wins.holdPct = 100;
                    wins.probPct = -1;
                    wins.effStackBB = -1;
                    wins.actionKind = -1;
                }
                else
                {
                    wins.effStackBB = bb > 0 ? icmEffectiveStack(static_cast<int>(included), P, false) / bb : 0;
                    wins.actionKind = 2;
                    wins.rangePct = range(P, 2, wins.effStackBB);
                    wins.holdPct =
                        ICMEval::calcHold(wins.rangePct, m_players[P].rangeMethod, known, nullptr, nullptr, false) *
                        100.0;
                    wins.probPct = -1;
                }
                result.add(wins);
            }
            bool sidePots = false;
            if (inCount >= 2)
            {
                int shortest = -1;
                double least = 99999999999999.0;
                for (int i = 0; i < n; ++i)
                    if (!excluded(i) && stake(i) < least)
                    {
                        least = stake(i);
                        shortest = i;
                    }
                // If P has the smallest stake, the others can play on for chips he cannot win.
                // With two contenders left at 500 and 1500 the half sum is 1000, which differs
                // from 500, so side pots are tried; at 1000 each the plain row below is used.
                if (shortest == P)
                {
                    Array<int> contenders;
                    double sum = 0;
                    for (int i = 0; i < n; ++i)
                        if (i != P && !excluded(i))
                        {
                            contenders.add(i);
                            sum += after[i];
                        }
                    if (!contenders.isEmpty() && std::fabs(after[contenders[0]] - sum / 2) >= 0.001)
                        sidePots = appendSidePots(result, contenders, P, static_cast<int>(included), stacks, totalChips,
                                                  after, hero, m_prizes.prizes, preBet, b);
                }
            }
            if (!sidePots)
            {
                ICMResultNode main = emptyRow();
                main.branch = b;
                main.effStackBB = -1;
                main.probPct = b == 0 && allInRows > 0 ? -1 : 0;
                main.winner = m_spot.players[P].name;
                main.winPct = eq * 100.0;
                main.icmPct = icmP;
                main.winStack = after[P];
                result.add(main);
            }
        }

        // Other winners matter when P can lose. They are tried in list order after P, each with
        // his own copy of the stacks.
        if (eq < 0.999 && P >= 0)
            for (int d = 1; d < n; ++d)
            {
                const int w = (P + d) % n;
                if ((w == active && !settled) || excluded(w))
                    continue;
                Array<double> newStacks;
                for (int i = 0; i < ifWin.getCount(); ++i)
                    newStacks.add(ifWin[i]);
                double pot = 0;
                // Antes form the start of the pot. Truncating after each addition keeps the pot in
                // whole chips.
                for (int i = 0; i < n; ++i)
                    pot = std::trunc(pot + (i < m_spot.hand.players.getCount() ? m_spot.hand.players[i].antes_posted : 0));
                for (int i = 0; i < n; ++i)
                {
                    if (i == w)
                        continue;
                    // A player outside the pot loses just his bet: it goes to the winner and he
                    // keeps the chips behind.
                    if (excluded(i))
                    {
                        pot = std::trunc(pot + bet(i));
                        newStacks[i] = stack(i);
                        continue;
                    }
                    // w can win from a player no more than he has himself: 1500 against w's 1000
                    // makes c 1000 and leaves the loser 500. In a settled spot w's bet is the
                    // price, and after a raise the raise level is.
                    double c;
                    if (info.actorIdx == -1 || hasCheckRow(w) || settled)
                        c = bet(w);
                    else if (raiseLevel > 0.001)
                        c = raiseLevel;
                    else
                        c = std::min(bet(i) + stack(i), bet(w) + stack(w));
                    pot = std::trunc(pot + c);
                    newStacks[i] = stack(i) - c + bet(i);
                }
                // The loop skipped w, so his own chips are added here and were not counted in the
                // pot.
                newStacks[w] = pot + stack(w) + bet(w);
                if (inCount >= 2)
                {
                    Array<int> contenders;
                    // Players whose stake exceeds all of w's chips can play on for the rest, and
                    // it takes two of them for a side pot. Once appendSidePots reports success,
                    // the plain row for w is left out.
                    for (int c = 0; c < n; ++c)
                        if (c != w && !excluded(c) && stake(c) > bet(w) + stack(w))
                            contenders.add(c);
                    if (contenders.getCount() >= 2 &&
                        appendSidePots(result, contenders, w, static_cast<int>(included), stacks, totalChips, newStacks,
                                       hero, m_prizes.prizes, preBet, b))
                        continue;
                }
                ICMResultNode other = emptyRow();
                other.branch = b;
                other.effStackBB = -1;
                other.probPct = 0;
                other.winner = m_spot.players[w].name;
                other.winStack = newStacks[w];
                other.winPct = icmCalculateEquitiesCached(w, static_cast<int>(included)) * 100.0;
                other.icmPct = icmICM_EQ(icm, hero, totalChips, m_prizes.prizes, newStacks, preBet, icmSetting);
                result.add(other);
            }

        const int bNext = b + 1;
        if (setGauge && n > 0)
        {
            // The push tree fills one n-th of the bar: with n = 6 and three players to decide, 7
            // scenarios end at 700 / 42 = 16.
            if (info.heroAction == HERO_PUSH)
                setGauge(bNext * 100 / (progressEntry(undecided - 1 - allInRows) * n));
            else
            {
                // Each fold tree gets an equal share: n = 6 gives 25, so the tree with treesBuilt
                // = 2 runs from 25 to 50. The formula relies on the push tree having been counted
                // first. Past the expected number of scenarios the denominator grows with b, so a
                // tree does not exceed its share.
                const double v = n >= 3 ? 100.0 / (n - 2) : 50.0;
                const int base = static_cast<int>((treesBuilt - 2) * v + v);
                const int entry = progressEntry(undecided - 1);
                const int denominator = b >= entry ? bNext : entry;
                setGauge(static_cast<int>(bNext * v / denominator) + base);
            }
        }
        b = bNext;
    }
    return result;
}
