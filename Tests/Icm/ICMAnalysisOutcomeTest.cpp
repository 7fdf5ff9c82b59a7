/*
 * Checks how ICMAnalysis settles one outcome of a hand: who is out, where the chips go, what side
 * pots follow, what the stacks are worth in prizes and how showdown equities are cached. Each test
 * fills an analysis with a few seats by hand and calls a single step directly, without running a
 * whole analysis. The seat's index is the common key: the spot, the hand record and the player
 * records must hold the same player at the same position, and branches, winners and pot masks
 * refer to it.
 */
#include <cmath>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Icm/ICMAnalysis.h"
#include "Icm/OppModelFixture.h"

namespace
{
// The stack is what lies behind once bet and ante are in: {"Sb", 950, 50, 10} began with 1010
// chips.
struct Seat
{
    const char* name;
    double stack, bet, ante;
    bool hero;
};

// A spot of the given seats, with one ICM record each.
void fill(ICMAnalysis& a, std::initializer_list<Seat> seats)
{
    int n = 0;
    for (const Seat& s : seats)
    {
        ICMSpotPlayer p;
        // Seat numbers start at 1 while the array indexes start at 0, so index 2 sits in seat 3.
        p.seat = ++n;
        p.name = s.name;
        p.stack = s.stack;
        p.bet = s.bet;
        a.spot().players.add(p);
        HandHistoryDatabase::player_info h;
        h.name = s.name;
        h.seat = n;
        h.is_hero = s.hero;
        h.antes_posted = s.ante;
        a.spot().hand.players.add(h);
        a.players().add(ICMSeat());
    }
}

// The player is an index into the seats. The tests pass kind 4 for a seat that calls and -1 for
// one that folds.
ICMOutcomeBranch branch(int player, bool folds, int kind)
{
    ICMOutcomeBranch b;
    b.player = player;
    b.folds = folds;
    b.actionKind = kind;
    return b;
}

// The action text stays "Push" even for the limper of kind 2, so the cases tell openers apart by
// kind alone.
ICMResultNode opening(const wxString& name, int kind)
{
    ICMResultNode r;
    r.opening = true;
    r.name = name;
    r.action = "Push";
    r.actionKind = kind;
    return r;
}

Array<wxString> list(std::initializer_list<const char*> items)
{
    Array<wxString> out;
    for (const char* i : items)
        out.add(i);
    return out;
}
} // namespace

TEST(ICMOutcomeStacks, DistributionsOfOneOutcome)
{
    // One outcome: the seats, what the hero does, how the others answer, any opening rows, and the
    // index of the winner. In the limper case the cap is his bet of 100: the caller drops from
    // 2000 to 1900 and the limper ends with 900 + 100 + 100 = 1100.
    struct Case
    {
        const char* what;
        std::initializer_list<Seat> seats;
        e_hero_action action;
        std::vector<ICMOutcomeBranch> branches;
        std::vector<ICMResultNode> rows;
        int winner;
        // Don't read the second array as chips put into the pot. A caller shows his stack plus the
        // cap there, as in 2000 + 200 = 2200 for the folded bet, where the final stack is 2000 -
        // 200 = 1800. Its sum need not match the chips in play.
        std::vector<double> after, contributed;
    } cases[] = {
        {"an uncalled push wins the antes and every bet up to the pusher's whole chips",
         {{"Hero", 0, 1000.5, 10, true}, {"Sb", 950, 50, 10, false}, {"Bb", 1900, 100, 10, false}},
         HERO_PUSH, {}, {}, 0, {1180, 950, 1900}, {0, 950, 1900}},
        {"a limper wins at most his own bet from each caller",
         {{"Hero", 900, 0, 0, true}, {"Limper", 900, 100, 0, false}, {"Caller", 2000, 0, 0, false}},
         HERO_FOLD, {branch(2, false, 4)}, {opening("Limper", 2)}, 1, {900, 1100, 1900}, {900, 900, 2100}},
        {"a raiser of kind 0 is capped the same way",
         {{"Hero", 900, 0, 0, true}, {"Raiser", 700, 300, 0, false}, {"Caller", 2000, 0, 0, false}},
         HERO_FOLD, {branch(2, false, 4)}, {opening("Raiser", 0)}, 1, {900, 1300, 1700}, {900, 700, 2300}},
        {"a folded bet of 300 with a cap of 200: 200 to the pot, 100 back",
         {{"Hero", 0, 200, 0, true}, {"Folder", 700, 300, 0, false}, {"Caller", 2000, 0, 0, false}},
         HERO_PUSH, {branch(1, true, -1), branch(2, false, 4)}, {}, 0, {600, 800, 1800}, {0, 700, 2200}},
        {"the hero's folded bet joins the pot",
         {{"Hero", 950, 50, 0, true}, {"Pusher", 0, 1000, 0, false}, {"Bb", 1900, 100, 0, false}},
         HERO_FOLD, {branch(2, true, -1)}, {opening("Pusher", 1)}, 1, {950, 1150, 1900}, {950, 0, 1900}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ICMAnalysis a;
        fill(a, c.seats);
        Array<ICMOutcomeBranch> branches;
        for (const ICMOutcomeBranch& b : c.branches)
            branches.add(b);
        Array<ICMResultNode> rows;
        for (const ICMResultNode& r : c.rows)
            rows.add(r);
        Array<double> contributed, after;
        // In the first case the winner gets 1000 + 50 + 100 + 3 x 10 = 1180: the half chip of the
        // 1000.5 push is dropped.
        EXPECT_TRUE(a.distribStacks(c.action, branches, 0, 0, contributed, after, 0, c.winner, rows));
        ASSERT_EQ(static_cast<int>(c.after.size()), after.getCount());
        for (size_t i = 0; i < c.after.size(); ++i)
        {
            EXPECT_NEAR(c.after[i], after[static_cast<int>(i)], 1e-9) << "after " << i;
            EXPECT_NEAR(c.contributed[i], contributed[static_cast<int>(i)], 1e-9) << "contributed " << i;
        }
    }
}

TEST(ICMOutcomeStacks, PlayersOutOfThePot)
{
    ICMAnalysis a;
    fill(a, {{"Hero", 900, 0, 0, true}, {"Opener", 0, 1000, 0, false}, {"Caller", 2000, 0, 0, false},
             {"Folder", 2000, 0, 0, false}});
    Array<ICMOutcomeBranch> branches;
    branches.add(branch(3, false, 4)); // an earlier scenario's branch
    branches.add(branch(2, false, 4));
    branches.add(branch(3, true, -1));
    Array<ICMResultNode> rows;
    rows.add(opening("Opener", 1));
    // Starting at branch 1 leaves out the call at index 0, so the fold at index 2 decides for
    // Folder. The opener has no branch at all and stays in through the opening row.
    a.setPlayersFolded(HERO_PUSH, branches, 1, rows);
    EXPECT_FALSE(a.players()[0].excluded) << "the hero pushes";
    EXPECT_FALSE(a.players()[1].excluded) << "named by an opening row";
    EXPECT_FALSE(a.players()[2].excluded);
    EXPECT_TRUE(a.players()[3].excluded);
    // The same records are used again, so the flags must be set afresh on each call: the hero's
    // turns from false to true.
    a.setPlayersFolded(HERO_FOLD, branches, 1, rows);
    EXPECT_TRUE(a.players()[0].excluded) << "the hero folds";
}

TEST(ICMOutcomeStacks, SidePotsOverTheWinner)
{
    ICMAnalysis a;
    // The winner (all in for 1000) is covered by 500 and by 800.
    fill(a, {{"Winner", 0, 1000, 0, false}, {"Hero", 500, 1000, 0, true}, {"Big", 800, 1000, 0, false}});
    a.prizes().prizes.add(65);
    a.prizes().prizes.add(35);
    a.prizes().prizePool = 100;
    Array<double> before;
    // Chips each player has beyond the winner's all-in. Hero and Big can contest only the smaller
    // surplus, min(500, 800) = 500.
    before.add(0), before.add(500), before.add(800);
    Array<double> after;
    after.add(3000), after.add(500), after.add(800);
    Array<int> contenders;
    contenders.add(1), contenders.add(2);
    Array<ICMResultNode> rows;
    ASSERT_TRUE(a.appendSidePots(rows, contenders, 0, 7, before, 4300, after, 1, a.prizes().prizes, before, 3));
    ASSERT_EQ(2, rows.getCount());
    QE_FunctionEquityICM icm(nullptr, false);
    // Computes the expected value independently from the final stacks. The hero winning gives 500
    // + 500 = 1000 against 800 - 500 = 300; losing gives 0 against 1300. Either way the three
    // stacks still add up to 4300.
    auto heroEquity = [&](double hero, double big) {
        Array<double> s;
        s.add(3000), s.add(hero), s.add(big);
        Array<double> p;
        p.add(65), p.add(35);
        return icm.calculateEQ(1, 0, 4300, p, s, wxString(), 0);
    };
    EXPECT_NEAR(heroEquity(1000, 300), rows[0].icmPct, 1e-9) << "the hero takes the side pot of 500 from Big";
    EXPECT_NEAR(heroEquity(0, 1300), rows[1].icmPct, 1e-9) << "Big takes it from the hero";
    EXPECT_EQ("Winner", rows[0].winner);
    EXPECT_EQ("Hero", rows[0].sideWinner);
    EXPECT_EQ("Big", rows[1].sideWinner);
    EXPECT_EQ(3, rows[0].branch);
    EXPECT_DOUBLE_EQ(3000, rows[0].winStack);
    // Kind -1 and stack -1 mark the row as an outcome rather than a player's action with a range.
    EXPECT_EQ(-1, rows[0].actionKind);
    EXPECT_DOUBLE_EQ(-1, rows[0].effStackBB);

    // Contenders level with the winner: no side pot.
    Array<double> level;
    level.add(0), level.add(0), level.add(0);
    rows = Array<ICMResultNode>();
    EXPECT_FALSE(a.appendSidePots(rows, contenders, 0, 7, level, 3000, after, 1, a.prizes().prizes, level, 1));
    EXPECT_TRUE(rows.isEmpty());
    // Without contenders the call succeeds yet adds nothing, so true does not mean that rows were
    // appended.
    EXPECT_TRUE(a.appendSidePots(rows, Array<int>(), 0, 7, before, 4300, after, 1, a.prizes().prizes, before, 1));
    EXPECT_TRUE(rows.isEmpty());
}

TEST(ICMOutcomeValue, PlacesOfPlayersKnockedOutTogether)
{
    ICMAnalysis a;
    fill(a, {{"A", 1, 0, 0, false}, {"B", 1, 0, 0, false}, {"C", 1, 0, 0, true}, {"D", 1, 0, 0, false}});
    a.prizes().prizes.add(50), a.prizes().prizes.add(30), a.prizes().prizes.add(20);
    a.prizes().prizePool = 100;
    Array<double> after, before;
    after.add(4000), after.add(2000), after.add(0), after.add(0);
    // Both C and D end with nothing, so the stacks before the hand rank them: C's 2500 beats D's
    // 1500 and takes third place. D comes fourth, beyond the three prizes.
    before.add(1000), before.add(1000), before.add(2500), before.add(1500);
    QE_FunctionEquityICM icm(nullptr, false);
    EXPECT_DOUBLE_EQ(20, a.icmICM_EQ(icm, 2, 6000, a.prizes().prizes, after, before, 0)) << "third place";
    EXPECT_DOUBLE_EQ(0, a.icmICM_EQ(icm, 3, 6000, a.prizes().prizes, after, before, 0)) << "fourth pays nothing";
    // Only A and B have chips left, so they play for 50 and 30, and the leader's value must lie
    // strictly between.
    const double a0 = a.icmICM_EQ(icm, 0, 6000, a.prizes().prizes, after, before, 0);
    EXPECT_GT(a0, 30);
    EXPECT_LT(a0, 50);
}

TEST(ICMOutcomeValue, ShowdownsAreComputedOnceAndKeptForTwoHundredQuestions)
{
    ICMAnalysis a;
    fill(a, {{"Hero", 1000, 0, 0, true}, {"Villain", 1000, 0, 0, false}, {"Other", 1000, 0, 0, false}});
    // The hero's hand comes from the spot's hole cards, the villain's from the range in his player
    // record.
    a.spot().players[0].holeCards = list({"Ah", "Ad"});
    a.players()[1].hands = list({"KcKd"});
    a.players()[1].descs = list({"KK"});

    // The second argument is a bit mask of the seats in the pot: 1 is seat index 0 alone, 3 is
    // indexes 0 and 1, and 6 is indexes 1 and 2. With one live player left the answer is 1 and no
    // calculation is counted.
    EXPECT_DOUBLE_EQ(1.0, a.icmCalculateEquitiesCached(0, 1)) << "alone in the pot";
    a.players()[1].excluded = true;
    EXPECT_DOUBLE_EQ(1.0, a.icmCalculateEquitiesCached(0, 3)) << "the other is out";
    a.players()[1].excluded = false;
    EXPECT_EQ(0, a.equityCalculations);

    EXPECT_DOUBLE_EQ(0.0, a.icmCalculateEquitiesCached(2, 6)) << "no cards and no range";
    const double aces = a.icmCalculateEquitiesCached(0, 3);
    EXPECT_NEAR(0.82, aces, 0.02);
    const int computed = a.equityCalculations;
    // The cache is keyed by the showdown, not by the player asked about, so the villain's share
    // comes from the hero's entry.
    EXPECT_NEAR(1 - aces, a.icmCalculateEquitiesCached(1, 3), 1e-9) << "the same question";
    EXPECT_EQ(computed, a.equityCalculations);
    EXPECT_EQ(1, a.equityCacheHits);

    // The description stays "KK" here, so the cache has to compare the hands themselves.
    a.players()[1].hands = list({"KcKh"});
    a.icmCalculateEquitiesCached(0, 3);
    EXPECT_EQ(computed + 1, a.equityCalculations) << "one hand changed";

    // 200 further questions (Other without a range against one hand each) push the
    // first out.
    const int first = a.equityCalculations;
    a.players()[1].hands = list({"KcKd"});
    Array<wxString> deck = list({"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A"});
    int asked = 0;
    // Each first rank gives 13 x 2 = 26 distinct texts, so the 200 questions end at the nine and
    // none repeats. A repeat would be a cache hit and spoil the count below.
    for (int r1 = 0; r1 < 13 && asked < 200; ++r1)
        for (int r2 = 0; r2 < 13 && asked < 200; ++r2)
            for (const char* suits : {"cd", "ch"})
            {
                if (asked >= 200)
                    break;
                a.players()[2].hands = list({});
                a.players()[1].hands = list({});
                a.players()[1].hands.add(deck[r1] + wxString(suits[0]) + deck[r2] + wxString(suits[1]));
                a.icmCalculateEquitiesCached(2, 6);
                ++asked;
            }
    EXPECT_EQ(first + 200, a.equityCalculations);
    a.players()[1].hands = list({"KcKd"});
    a.icmCalculateEquitiesCached(0, 3);
    EXPECT_EQ(first + 201, a.equityCalculations) << "the aces against kings were pushed out";
}
