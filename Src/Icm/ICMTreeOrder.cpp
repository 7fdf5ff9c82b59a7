/*
 * Orders, thins out and fills in the probabilities of a flat list of tree rows. Neighbouring rows
 * with the same branch form a group, and a row with branch -1 stands outside the groups. The sort
 * moves whole groups, and the probability step walks back from a row to those it depends on, so
 * row order carries meaning throughout.
 */
#include <cmath>
#include <vector>

#include "Core/Log.h"
#include "Icm/ICMAnalysis.h"

namespace
{
int power10(int exponent)
{
    return exponent < 0 ? 0 : static_cast<int>(std::trunc(std::pow(10.0, exponent)));
}

// The end (one past) of the group that starts at `start`.
int groupEnd(const std::vector<ICMResultNode>& rows, int start)
{
    int end = start;
    while (end < static_cast<int>(rows.size()) && rows[end].branch == rows[start].branch)
        ++end;
    return end;
}

void writeBack(Array<ICMResultNode>& rows, const std::vector<ICMResultNode>& order)
{
    for (int i = 0; i < rows.getCount() && i < static_cast<int>(order.size()); ++i)
        rows[i] = order[i];
}
} // namespace

void ICMAnalysis::icmSortNodes(Array<ICMResultNode>& rows)
{
    const int n = playerCount();
    std::vector<ICMResultNode> v;
    for (int i = 0; i < rows.getCount(); ++i)
        v.push_back(rows[i]);
    std::vector<int> keys;
    for (int i = 0; i < static_cast<int>(v.size());)
    {
        if (v[i].branch == -1)
        {
            ++i;
            continue;
        }
        const int end = groupEnd(v, i);
        // The key has one decimal place per depth. With n = 4, an unnamed first row of dist 2
        // gives 200 and a named row of dist 1 at depth 2 adds 10, so the group sorts at 210.
        int key = v[i].dist * power10(n - 2);
        for (int r = i; r < end; ++r)
            if (!v[r].name.empty())
                key += v[r].dist * power10(n - 1 - v[r].depth);
        keys.push_back(key);
        i = end;
    }
    // The keys were stored in order of appearance but are read by branch number, so groups must
    // arrive numbered 0, 1, 2 and so on. A number past the list ends the sort with the order
    // reached so far.
    auto keyOf = [&keys](int branch, int& key) {
        if (branch < 0 || branch >= static_cast<int>(keys.size()))
            return false;
        key = keys[branch];
        return true;
    };
    bool changed = true;
    while (changed)
    {
        changed = false;
        int i = 0;
        while (i < static_cast<int>(v.size()))
        {
            if (v[i].branch == -1)
            {
                ++i;
                continue;
            }
            const int aEnd = groupEnd(v, i);
            if (aEnd >= static_cast<int>(v.size()))
                break;
            const int bEnd = groupEnd(v, aEnd);
            if (v[i].branch < 0 || v[aEnd].branch < 0)
            {
                i = aEnd;
                continue;
            }
            int ka = 0, kb = 0;
            if (!keyOf(v[i].branch, ka) || !keyOf(v[aEnd].branch, kb))
            {
                logMessage("vnReplayerICM::icmSortNodes", "sort error");
                writeBack(rows, v);
                return;
            }
            // Strictly greater, so groups with equal keys keep their order and the passes come to
            // an end.
            if (ka > kb)
            {
                std::vector<ICMResultNode> moved(v.begin() + aEnd, v.begin() + bEnd);
                v.erase(v.begin() + aEnd, v.begin() + bEnd);
                v.insert(v.begin() + i, moved.begin(), moved.end());
                changed = true;
                i += static_cast<int>(moved.size()); // A's new place
            }
            else
                i = aEnd;
        }
    }
    writeBack(rows, v);
}

// Thins a run of named rows down to its last one, though rows with a branch below 1 stay. The
// index stands still after a removal, so A, B, C on branch 1 becomes B, C and then C.
void ICMAnalysis::icmPruneNodes(Array<ICMResultNode>& rows)
{
    for (int i = 1; i < rows.getCount();)
    {
        if (!rows[i].name.empty() && !rows[i - 1].name.empty() && rows[i - 1].branch >= 1)
            rows.removeAt(i - 1);
        else
            ++i;
    }
}

void ICMAnalysis::icmCalcProbs(e_hero_action /*heroAction*/, int /*unused*/, Array<ICMResultNode>& rows,
                               const Array<int>& /*unusedList*/, int a)
{
    const int count = rows.getCount();
    for (int i = 0; i < count; ++i)
        if (rows[i].probPct > 100)
            rows[i].probPct = 100;
    if (count >= 3)
    {
        // Turns each percentage into a share of what earlier rows left: 40 and 50 become 40 and
        // 30.
        double w = 1;
        for (int i = 0; i < count; ++i)
            if (rows[i].depth == a && !rows[i].name.empty() && rows[i].probPct > 0)
            {
                rows[i].probPct *= w;
                w -= rows[i].probPct / 100.0;
            }
        w = 1;
        for (int i = 0; i < count; ++i)
        {
            if (rows[i].depth != a || rows[i].name.empty())
                continue;
            // The hold is taken relative to the same name's earlier row on branch -1: 30 against
            // 60 counts as 50. Rows below branch 1 keep their first-pass probability but still
            // reduce `w`.
            double h = rows[i].holdPct;
            for (int j = 0; j < i; ++j)
                if (rows[j].branch == -1 && rows[j].name == rows[i].name)
                {
                    h = rows[j].holdPct != 0 ? h * 100.0 / rows[j].holdPct : h;
                    break;
                }
            h = std::min(h, 100.0);
            if (rows[i].branch >= 1)
                rows[i].probPct = h * w;
            w *= 1 - h / 100.0;
        }

        Array<wxString> dead;
        for (int i = 0; i < m_spot.hand.players.getCount() && i < playerCount(); ++i)
            if (m_spot.hand.players[i].is_hero)
                for (int c = 0; c < m_spot.players[i].holeCards.getCount(); ++c)
                    dead.add(m_spot.players[i].holeCards[c]);
        for (int i = 0; i < count; ++i)
        {
            if (rows[i].depth <= a)
                continue;
            // Multiplies back to the nearest named row at depth `a`. With s = 1, an own hold of
            // 20, a same-depth hold of 25 and a depth-`a` probability of 40 give 0.2 times 0.75
            // times 0.4, or 6 percent.
            double p = rows[i].holdPct / 100.0;
            double s = 1;
            for (int j = 0; j < count && rows[j].branch == -1; ++j)
            {
                if (rows[j].name != rows[i].name)
                    continue;
                const int player = getPlayerIdxByName(rows[j].name);
                const int method = player >= 0 && player < m_players.getCount() ? m_players[player].rangeMethod : 0;
                const double share = ICMEval::calcHold(rows[j].rangePct, method, dead, nullptr, nullptr, false);
                s = share > 0 ? (rows[i].probPct / 100.0) / share : 0;
            }
            for (int j = i - 1; j >= 0; --j)
            {
                const ICMResultNode& r = rows[j];
                if (r.name.empty() || r.branch == -1 || r.depth < a)
                    continue;
                if (r.depth < rows[i].depth)
                    p *= 0.01 * s * (r.depth == a ? r.probPct : r.holdPct);
                else if (r.depth == rows[i].depth)
                    p *= 0.01 * (100 - r.holdPct);
                if (r.depth == a)
                    break;
            }
            rows[i].probPct = std::min(p, 1.0) * 100.0;
        }

        for (int i = 1; i < count; ++i)
        {
            if (rows[i].name.empty())
                continue;
            for (int j = i - 1; j >= 0; --j)
            {
                ICMResultNode& r = rows[j];
                if (r.name.empty() || r.depth < a || r.depth != rows[i].depth - 1 || r.probPct < 0)
                    continue;
                // Takes this row's probability out of the row one level up: 40 above 6 leaves 34.
                // With 5 above 8, the lower row is cut to 5 and the upper ends at 0.
                const double diff = r.probPct - rows[i].probPct;
                if (diff < 0)
                {
                    rows[i].probPct += diff;
                    r.probPct = 0;
                }
                else
                    r.probPct = diff;
                break;
            }
        }
    }

    int b = count - 1;
    for (int i = 0; i < count; ++i)
        if (rows[i].branch >= 0)
        {
            b = i == 0 ? 0 : i - 1;
            break;
        }
    // A negative probability marks a row that takes the remainder: positive rows of 34, 6 and 20
    // leave it 40.
    for (int i = std::max(b, 0); i < count; ++i)
        if (rows[i].probPct < 0)
        {
            double sum = 0;
            for (int j = 0; j < count; ++j)
                if (rows[j].probPct > 0)
                    sum += rows[j].probPct;
            rows[i].probPct = 100 - sum;
        }
}
