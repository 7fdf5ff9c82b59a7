/*
 * Builds four-handed spots and checks the result tree ICMAnalysis makes from them, from the
 * opening rows alone up to whole trees for a check and for a push. The fixture installs the
 * Average opponent model first, since the opening rows take their ranges from the players' models.
 * Each test then fills the spot, describes the hero's action in an icm_tree_info and reads the
 * rows in order: opening actions first, then responses and scenario results grouped by branch.
 */
#include <set>

#include "Icm/ICMAnalysis.h"
#include "Icm/OppModelFixture.h"

namespace
{
struct Seat
{
    const char* name;
    int position, blind;
    double stack, bet;
    bool cards, hero;
};

// A four-handed spot of 100 big blinds, the shipped "Average" model for every player.
void fill(ICMAnalysis& a, std::initializer_list<Seat> seats, int activeSeat)
{
    // Seats count from 1 in list order, so activeSeat 4 is the player at index 3.
    int n = 0;
    for (const Seat& s : seats)
    {
        ICMSpotPlayer p;
        p.seat = ++n;
        p.name = s.name;
        p.stack = s.stack;
        p.bet = s.bet;
        // A player without cards is neither face down nor given hole cards, which is how a fold
        // shows in the spot.
        p.faceDown = s.cards && !s.hero;
        if (s.hero)
        {
            p.holeCards.add("Ah");
            p.holeCards.add("Kh");
        }
        a.spot().players.add(p);
        HandHistoryDatabase::player_info h;
        h.name = s.name;
        h.seat = n;
        h.position = s.position;
        h.is_hero = s.hero;
        h.blind_type = s.blind;
        // Comes from the blind type and not from the bet, so a Small Blind who has put in 400
        // still has 50 posted as his blind.
        h.blinds_posted = s.blind == 1 ? 50 : s.blind == 2 ? 100 : 0;
        a.spot().hand.players.add(h);
    }
    a.spot().bigBlind = 100;
    a.spot().activeSeat = activeSeat;
    // Called only after the players, the big blind and the active seat are set.
    a.initPlayers();
    a.prizes().prizes.add(50), a.prizes().prizes.add(30), a.prizes().prizes.add(20);
    a.prizes().prizePool = 100;
}
} // namespace

class ICMTree : public OppModelFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the model file is copied, and only then is inst()
        // called, so that the file is in place by that time. A fatal failure here keeps the test
        // body from running.
        OppModelFixture::SetUp();
        ASSERT_TRUE(vnCopyFile(wxString(VN_SOURCE_DIR) + "/Data/ICM/OpponentModels/Average.xml",
                               wdICMOppModel::systemFolder() + "Average.xml", true));
        wdICMOppModel::inst();
        ASSERT_TRUE(wdICMOppModel::isValid());
    }
};

TEST_F(ICMTree, OpeningRowsNameEachActionAndItsKind)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Seat> seats;
        // Only bets beyond a blind get a row, in seat order. In the first case Btn has 250 in and
        // nothing behind against a raise to 300, which makes it a call all in; the Small Blind's
        // 50 gives no row. After two pushes the same action has kind 5 instead of 4.
        std::vector<std::pair<const char*, int>> rows; // action, kind
    } cases[] = {
        {"a raise, then a call all in for less",
         {{"Utg", 2, 0, 1700, 300, true, false}, {"Btn", 0, 0, 0, 250, true, false}, {"Sb", 9, 1, 1950, 50, true, false},
          {"Bb", 8, 2, 1900, 100, true, true}},
         {{"Raise To", 0}, {"Call AllIn", 4}}},
        {"two pushes, then a call all in",
         {{"Utg", 2, 0, 0, 2000, true, false}, {"Btn", 0, 0, 0, 2500, true, false}, {"Sb", 9, 1, 0, 1500, true, false},
          {"Bb", 8, 2, 1900, 100, true, true}},
         {{"Push", 1}, {"Push", 1}, {"Call AllIn", 5}}},
        {"a limp, a raise and a call",
         {{"Utg", 2, 0, 1900, 100, true, false}, {"Btn", 0, 0, 1600, 400, true, false},
          {"Sb", 9, 1, 1600, 400, true, false}, {"Bb", 8, 2, 1900, 100, true, true}},
         {{"Limp", 2}, {"Raise To", 0}, {"Call", 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ICMAnalysis a;
        fill(a, c.seats, 4);
        ICMAnalysis::icm_tree_info info;
        info.heroAction = HERO_FOLD;
        Array<ICMResultNode> rows;
        ASSERT_TRUE(a.icmOpenActionNodes(info, rows, a.getHeroCardsArray(true), ~0u, 0, 0, 3));
        ASSERT_GE(rows.getCount(), static_cast<int>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            EXPECT_EQ(c.rows[i].first, rows[static_cast<int>(i)].action) << i;
            EXPECT_EQ(c.rows[i].second, rows[static_cast<int>(i)].actionKind) << i;
            EXPECT_TRUE(rows[static_cast<int>(i)].opening);
            EXPECT_EQ(-1, rows[static_cast<int>(i)].branch);
            // The rows come straight from icmOpenActionNodes, before probabilities are worked out,
            // so they still hold the unset mark.
            EXPECT_DOUBLE_EQ(-1, rows[static_cast<int>(i)].probPct);
            EXPECT_GT(rows[static_cast<int>(i)].rangePct, 0);
        }
    }
}

TEST_F(ICMTree, ABigBlindFacingLimpsChecks)
{
    ICMAnalysis a;
    fill(a,
         {{"Utg", 2, 0, 2000, 0, false, false}, {"Btn", 0, 0, 1900, 100, true, false},
          {"Sb", 9, 1, 1900, 100, true, false}, {"Hero", 8, 2, 1900, 100, true, true}},
         4);
    // The hero's 100 already matches the limps, so he has nothing to call; 3 is his index in the
    // list.
    EXPECT_TRUE(a.icmPlayerCanCheck(3, 0x3FF));
    ICMAnalysis::icm_tree_info info;
    info.heroAction = HERO_FOLD;
    const Array<ICMResultNode> rows = a.icmBuildTree(info);
    ASSERT_GE(rows.getCount(), 3);
    EXPECT_EQ("Limp", rows[0].action);
    EXPECT_EQ("Limp", rows[1].action);
    EXPECT_DOUBLE_EQ(0, rows[0].probPct) << "the check settles the earlier rows";
    EXPECT_DOUBLE_EQ(0, rows[1].probPct);
    EXPECT_EQ("Hero", rows[2].name);
    EXPECT_EQ("Check", rows[2].action);
    EXPECT_DOUBLE_EQ(-1, rows[2].effStackBB);
    std::set<int> branches;
    for (int i = 3; i < rows.getCount(); ++i)
    {
        // Rows after the check must be scenario results, which carry no action.
        EXPECT_TRUE(rows[i].action.empty()) << "no responses after a check";
        branches.insert(rows[i].branch);
    }
    EXPECT_EQ((std::set<int>{0}), branches) << "one scenario";
    // The pot's first winner is the player the scenarios start from (the first after the
    // hero with cards), never the player to act.
    ASSERT_GE(rows.getCount(), 4);
    EXPECT_EQ("Btn", rows[3].winner);
}

TEST_F(ICMTree, AHeroPushAgainstThreeOpponentsValuesSevenScenarios)
{
    ICMAnalysis a;
    fill(a,
         {{"Hero", 2, 0, 2000, 0, true, true}, {"Btn", 0, 0, 2000, 0, true, false},
          {"Sb", 9, 1, 1950, 50, true, false}, {"Bb", 8, 2, 1900, 100, true, false}},
         1);
    // Starts below any real percentage, so a value above 0 at the end proves the callback was
    // used.
    int gauge = -1;
    a.setGauge = [&](int percent) { gauge = percent; };
    ICMAnalysis::icm_tree_info info;
    info.heroAction = HERO_PUSH;
    // Both are list indexes, not seat numbers: the hero in seat 1 is player 0.
    info.openerIdx = info.actorIdx = 0;
    const Array<ICMResultNode> rows = a.icmBuildTree(info);
    ASSERT_GE(rows.getCount(), 1);
    EXPECT_EQ("Push", rows[0].action);
    EXPECT_EQ("Hero", rows[0].name);
    std::set<int> branches;
    int calls = 0, maxDepth = 0;
    for (int i = 1; i < rows.getCount(); ++i)
    {
        branches.insert(rows[i].branch);
        if (rows[i].action == "Call")
        {
            ++calls;
            maxDepth = std::max(maxDepth, rows[i].depth);
            EXPECT_TRUE(rows[i].actionKind == 4 || rows[i].actionKind == 5);
        }
    }
    // Eight scenarios, the one in which all three call skipped.
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6}), branches);
    // Three scenarios have one caller and three have two, which gives 3 + 6 = 9 call rows; the
    // seventh has everybody folding and adds none.
    EXPECT_EQ(3 + 2 * 3, calls);
    // Depth counts the callers in a row, and with the three-caller scenario left out it ends at 2.
    EXPECT_EQ(2, maxDepth);
    EXPECT_GT(gauge, 0);
    EXPECT_GT(a.equityCacheHits, 0) << "the same showdowns are asked again";
}
