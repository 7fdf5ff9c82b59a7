/*
 * Feeds small hand-built row lists to three ICMAnalysis steps that work on a finished list in
 * place: sorting scenarios into seat order, pruning response rows with nothing under them, and
 * filling in probabilities. Rows of branch -1 are opening actions, rows without a name or action
 * are scenario results, and the rest are responses. A step finds its players by index, so each
 * test first fills the analysis with the same three seats.
 */
#include "Icm/ICMAnalysis.h"
#include "Icm/OppModelFixture.h"

namespace
{
ICMResultNode row(const wxString& name, int branch, int depth, int dist, double hold = 0, double prob = 0)
{
    ICMResultNode r;
    r.name = name;
    r.action = name.empty() ? wxString() : wxString("Call");
    r.branch = branch;
    r.depth = depth;
    r.dist = dist;
    r.holdPct = hold;
    r.probPct = prob;
    r.opening = branch == -1;
    return r;
}

// The spot, the hand and the seats are separate lists, so each name adds one entry to all three to
// keep their indexes in step.
void threePlayers(ICMAnalysis& a)
{
    for (const char* name : {"Hero", "Btn", "Sb"})
    {
        ICMSpotPlayer p;
        p.name = name;
        a.spot().players.add(p);
        HandHistoryDatabase::player_info h;
        h.name = name;
        a.spot().hand.players.add(h);
        a.players().add(ICMSeat());
    }
}
} // namespace

using ICMTreeOrder = OppModelFixture;

TEST_F(ICMTreeOrder, ScenariosGoIntoSeatOrder)
{
    ICMAnalysis a;
    threePlayers(a);
    Array<ICMResultNode> rows;
    rows.add(row("Btn", -1, 0, 1));
    rows.add(row("", 0, 0, 3)); // key 30
    rows.add(row("", 1, 0, 1)); // key 10
    rows.add(row("", 2, 0, 2)); // key 20
    rows.add(row("", 2, 0, 2));
    a.icmSortNodes(rows);
    // The opening row stays in front, and the two rows of branch 2 stay together between keys 10
    // and 30.
    const int order[] = {-1, 1, 2, 2, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(order[i], rows[i].branch) << i;

    // Equal keys keep their order.
    Array<ICMResultNode> equal;
    equal.add(row("", 0, 0, 1));
    equal.add(row("", 1, 0, 1));
    a.icmSortNodes(equal);
    EXPECT_EQ(0, equal[0].branch);
    EXPECT_EQ(1, equal[1].branch);

    // A branch number without a key ends the sort.
    Array<ICMResultNode> broken;
    broken.add(row("", 0, 0, 3));
    broken.add(row("", 5, 0, 1));
    a.icmSortNodes(broken);
    EXPECT_EQ(0, broken[0].branch);
    EXPECT_EQ(5, broken[1].branch);
    // The order alone can't show that the sort gave up, so the log entry is checked too.
    ASSERT_FALSE(user.logged("vnReplayerICM::icmSortNodes").empty());
    EXPECT_EQ("sort error", user.logged("vnReplayerICM::icmSortNodes").back());
}

TEST_F(ICMTreeOrder, DeadResponseRowsArePruned)
{
    ICMAnalysis a;
    threePlayers(a);
    Array<ICMResultNode> rows;
    rows.add(row("Hero", 0, 0, 0));
    rows.add(row("Btn", 1, 1, 1)); // nothing under it but the next caller's row
    rows.add(row("Sb", 1, 1, 2));
    rows.add(row("", 1, 0, 0));
    a.icmPruneNodes(rows);
    ASSERT_EQ(3, rows.getCount());
    EXPECT_EQ("Hero", rows[0].name);
    EXPECT_EQ("Sb", rows[1].name);
}

TEST_F(ICMTreeOrder, ProbabilitiesOfAPushTree)
{
    ICMAnalysis a;
    threePlayers(a);
    Array<ICMResultNode> rows;
    ICMResultNode push = row("Hero", 0, 0, 0, 0, -1);
    // row() marks only branch -1 as opening, so this push of branch 0 is marked by hand.
    push.opening = true;
    rows.add(push);
    rows.add(row("", 0, 0, 0));
    rows.add(row("Btn", 1, 1, 1, 20));
    rows.add(row("", 1, 0, 0));
    rows.add(row("Sb", 2, 1, 2, 30));
    rows.add(row("", 2, 0, 0));
    a.icmCalcProbs(HERO_PUSH, 0, rows, Array<int>(), 1);
    EXPECT_NEAR(20, rows[2].probPct, 1e-9);
    EXPECT_NEAR(24, rows[4].probPct, 1e-9) << "30% of the 80% left";
    // What the callers leave over: 100 - 20 - 24 = 56.
    EXPECT_NEAR(56, rows[0].probPct, 1e-9) << "everybody folds";

    // An earlier opening row of the player divides his share: 60 / 40 = 150, capped.
    Array<ICMResultNode> capped;
    capped.add(row("Btn", -1, 0, 1, 40, -1));
    capped.add(row("Hero", 0, 0, 0, 0, -1));
    capped.add(row("Btn", 1, 1, 1, 60));
    capped.add(row("", 1, 0, 0));
    a.icmCalcProbs(HERO_PUSH, 0, capped, Array<int>(), 1);
    EXPECT_NEAR(100, capped[2].probPct, 1e-9);

    // Two rows: capped and filled only.
    Array<ICMResultNode> small;
    small.add(row("Hero", 0, 0, 0, 0, 150));
    small.add(row("", 0, 0, 0, 0, -1));
    // With only two rows no shares are worked out: 150 is cut to 100 and the unset -1 becomes 0.
    a.icmCalcProbs(HERO_PUSH, 0, small, Array<int>(), 1);
    EXPECT_DOUBLE_EQ(100, small[0].probPct);
    EXPECT_DOUBLE_EQ(0, small[1].probPct);
}
