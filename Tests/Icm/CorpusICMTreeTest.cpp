#include <set>

#include "Icm/ICMCorpusSpots.h"
#include "Icm/OppModelFixture.h"

namespace
{
const char* const kFile = "/fpdb/tour/Stars/Flop/NLHE-9max-USD-10-STT-200512.hero.cannot.raise.pf.txt";
} // namespace

// The shipped opponent models, loaded from the source tree, and the equity cache cleared
// for each test.
class CorpusICMTree : public OppModelFixture
{
protected:
    void SetUp() override
    {
        OppModelFixture::SetUp();
        m_corpus = TestSupport::corpusDir();
        if (m_corpus.empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        for (const char* name : {"Average"})
            ASSERT_TRUE(vnCopyFile(wxString(VN_SOURCE_DIR) + "/Data/ICM/OpponentModels/" + name + ".xml",
                                   wdICMOppModel::systemFolder() + name + ".xml", true));
        wdICMOppModel::inst();
        ASSERT_TRUE(wdICMOppModel::isValid());
    }
    wxString m_corpus;
};

TEST_F(CorpusICMTree, HeroPushAfterAPushAndAnAllInCall)
{
    const wxString path = m_corpus + kFile;
    const auto hands = ICMCorpus::readHands(path);
    ASSERT_EQ(1u, hands.size());
    ICMAnalysis a;
    ICMCorpus::fillSpot(a, hands[0], ICMCorpus::handText(path, hands[0].hand_number));
    a.initPlayers();
    a.prizes().prizes.add(25), a.prizes().prizes.add(15), a.prizes().prizes.add(10);
    a.prizes().prizePool = 50;
    const int hero = a.getHeroIdx();
    ASSERT_EQ(4, hero);
    ASSERT_EQ(hero, a.getActivePlayerIdx());

    ICMAnalysis::icm_tree_info info;
    info.heroAction = HERO_PUSH;
    info.actorIdx = hero;
    const Array<ICMResultNode> rows = a.icmBuildTree(info);
    ASSERT_GE(rows.getCount(), 3);
    EXPECT_EQ("Player2", rows[0].name);
    EXPECT_EQ("Push", rows[0].action);
    EXPECT_EQ(1, rows[0].actionKind);
    EXPECT_EQ(-1, rows[0].branch);
    EXPECT_EQ("Player3", rows[1].name);
    EXPECT_EQ("Call AllIn", rows[1].action);
    EXPECT_EQ(4, rows[1].actionKind);
    EXPECT_EQ("Hero", rows[2].name);
    EXPECT_EQ("Push", rows[2].action);
    EXPECT_EQ(0, rows[2].branch);
    EXPECT_DOUBLE_EQ(-1, rows[2].effStackBB);
    EXPECT_GT(rows[0].rangePct, 0);

    // Both opponents are all in: one scenario, no "Call" rows; the hero is the shortest,
    // so the side pot between the two others gives one row per side winner, then a row
    // for each other main-pot winner.
    std::vector<const ICMResultNode*> outcomes;
    for (int i = 3; i < rows.getCount(); ++i)
    {
        EXPECT_NE("Call", rows[i].action);
        outcomes.push_back(&rows[i]);
    }
    ASSERT_EQ(4u, outcomes.size());
    EXPECT_EQ("Hero", outcomes[0]->winner);
    EXPECT_EQ("Hero", outcomes[1]->winner);
    std::set<wxString> side{outcomes[0]->sideWinner, outcomes[1]->sideWinner};
    EXPECT_EQ((std::set<wxString>{"Player2", "Player3"}), side);
    EXPECT_NEAR(3450, outcomes[0]->winStack, 1e-6) << "three times the hero's 1150";
    std::set<wxString> others{outcomes[2]->winner, outcomes[3]->winner};
    EXPECT_EQ((std::set<wxString>{"Player2", "Player3"}), others);
    for (const ICMResultNode* o : outcomes)
    {
        EXPECT_TRUE(o->name.empty());
        EXPECT_GT(o->winPct, 0);
        EXPECT_LT(o->winPct, 100);
    }
    // The hero's chances over the outcomes add up to one.
    double total = 0;
    for (int i = 2; i < 4; ++i)
        total += outcomes[i]->winPct;
    total += outcomes[0]->winPct + outcomes[1]->winPct;
    EXPECT_NEAR(100, total, 1.5);
    EXPECT_EQ(1, a.treesBuilt);
}
