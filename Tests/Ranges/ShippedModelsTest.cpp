/*
 * Checks the two range model files kept in the source tree, by content and by origin. One test
 * points the application folder at the source tree, loads them through the shared manager and
 * examines their ranks; the other runs the generator into a temporary folder and compares its
 * output with the same files. Without the fixture, the first test has to reset the manager and
 * restore the folder itself.
 */
#include <cstdlib>
#include <set>

#include "Ranges/RangesFixture.h"

namespace
{
// The order matters, since the first test compares each name with the model loaded at the same
// index.
const char* const kShipped[] = {"Sklansky-Karlson", "Hand Vs 3 Randoms"};

wxString shippedFolder()
{
    return wxString(VN_SOURCE_DIR) + "/Data/HandRange/Holdem/Models";
}
} // namespace

TEST(ShippedModels, LoadLockedAndRankEveryHand)
{
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    RangeModelManager::g_inst.reset();
    ASSERT_TRUE(RangeModelManager::g_inst.load(true));
    ASSERT_EQ(2, RangeModelManager::g_inst.getNumModels());
    for (int m = 0; m < 2; ++m)
    {
        const RangeModelPtr model = RangeModelManager::g_inst.getModel(m);
        SCOPED_TRACE(kShipped[m]);
        EXPECT_EQ(kShipped[m], model->getName());
        EXPECT_TRUE(model->isValid());
        EXPECT_TRUE(model->getLock());
        EXPECT_TRUE(model->getColour().IsOk());
        std::set<int> ranks;
        for (int i = 0; i < 169; ++i)
        {
            EXPECT_GE(model->getRank(i), 0);
            EXPECT_LE(model->getRank(i), 168);
            ranks.insert(model->getRank(i));
        }
        EXPECT_GT(ranks.size(), 150u) << "a ranking, not a few ties";
        EXPECT_EQ(0, model->getRank(0)) << "AA first";
        EXPECT_LT(model->getRank(Hand::getHandIndex("KK")), model->getRank(Hand::getHandIndex("QQ")));
        EXPECT_LT(model->getRank(Hand::getHandIndex("AKs")), model->getRank(Hand::getHandIndex("AKo")));
        EXPECT_GT(model->getRank(Hand::getHandIndex("32o")), 160);
        // Ties share the percentage of their whole group, so 100 means that no hand ranks behind
        // 32o, whatever its exact rank.
        EXPECT_DOUBLE_EQ(100, model->getPct(Hand::getHandIndex("32o")));
    }
    RangeModelManager::g_inst.reset();
    Options::setAppDirectory(previous);
}

TEST(LongShippedModels, MatchAFreshRunOfTheGenerator)
{
    TestSupport::TempDir out;
    const std::string command = std::string("\"") + VN_RANGE_MODELS_TOOL + "\" \"" VN_SOURCE_DIR +
                                "/Data/HeadsUpPreflop.bin\" \"" + std::string(out.path().utf8_str()) + "\" >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    for (const char* name : kShipped)
    {
        const std::string fresh = TestSupport::readFile(out.path() + "/" + name + ".xml");
        // Two empty texts would compare as equal, so an empty result is ruled out first.
        ASSERT_FALSE(fresh.empty()) << name;
        EXPECT_TRUE(fresh == TestSupport::readFile(shippedFolder() + "/" + name + ".xml")) << name;
    }
}
