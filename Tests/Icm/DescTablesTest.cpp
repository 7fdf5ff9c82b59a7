/*
 * Checks the precomputed all-in shares for two and three starting-hand descriptions against known
 * values and against full enumeration of the boards. Descriptions become indexes from 0 to 168,
 * the look-ups turn these into a table position, and the result must follow the players when their
 * order changes. The tables are shared by the whole process, so the fixture loads the shipped ones
 * before each of its tests, while the file test unloads them and works in an empty application
 * directory. Tests that need three-player values skip themselves when the loaded file has none.
 */
#include <array>

#include <gtest/gtest.h>
#include <wx/file.h>

#include "HandHistory/Evaluation/Hand.h"
#include "HandHistory/Evaluation/HandEquityByRanks.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"
#include "Icm/IcmFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

using IcmTest::texts;

namespace
{
int idx(const char* desc)
{
    return Hand::getHandIndex(desc);
}

class DescTables : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can count on the
    // two-player table.
    void SetUp() override { ASSERT_TRUE(IcmTest::loadShippedTables()); }
};

// The first description's exact share against the second by the evaluator's board counts.
double enumerated(const char* first, const char* second)
{
    // Each pair of combinations that can be dealt together has the same weight. AA against AA has
    // 6 times 6 pairs, of which only the 6 with four different aces remain.
    double sum = 0;
    int count = 0;
    for (const wxString& x : ICMEval::getCardCombosFromDesc(first))
        for (const wxString& y : ICMEval::getCardCombosFromDesc(second))
        {
            // A combination is a text of four characters, two for each card.
            const int a[2] = {wxGetCardIndex(x.Mid(0, 2)), wxGetCardIndex(x.Mid(2, 2))};
            const int b[2] = {wxGetCardIndex(y.Mid(0, 2)), wxGetCardIndex(y.Mid(2, 2))};
            if (a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1])
                continue;
            // The counts cover every board for this one pair, and a tie is worth half a win to
            // each side.
            const HandEvaluatorBitMask::HeadsUpCounts c = HandEvaluatorBitMask::countHeadsUpBoards(a, b);
            sum += (c.winsA + 0.5 * c.ties) / HandEvaluatorBitMask::kHeadsUpBoards;
            ++count;
        }
    return sum / count;
}
} // namespace

// A position must be unique for each unordered choice, repeats included, and leave no gap: 169 *
// 170 / 2 = 14365 pairs and 169 * 170 * 171 / 6 = 818805 triples. A count of 0 would be an unused
// entry, a count of 2 two hands reading the same value.
TEST_F(DescTables, PositionsCoverEachTableOnce)
{
    std::vector<int> seen2(ICMEval::kTable2pEntries, 0);
    for (int i = 0; i < 169; ++i)
        for (int j = i; j < 169; ++j)
            ++seen2[static_cast<size_t>(ICMEval::position2p(i, j))];
    for (int n : seen2)
        ASSERT_EQ(n, 1);
    std::vector<int> seen3(ICMEval::kTable3pPairs, 0);
    for (int a = 0; a < 169; ++a)
        for (int b = a; b < 169; ++b)
            for (int c = b; c < 169; ++c)
                ++seen3[static_cast<size_t>(ICMEval::position3p(a, b, c))];
    for (int n : seen3)
        ASSERT_EQ(n, 1);
}

TEST_F(DescTables, TwoPlayerValues)
{
    const struct
    {
        const char* x;
        const char* y;
        double share;
    } cases[] = {{"AA", "KK", 0.81946}, {"AKs", "AKo", 0.52492}, {"AKo", "QQ", 0.43242},
                 {"72o", "AA", 0.118},  {"AA", "AA", 0.5}};
    for (const auto& c : cases)
    {
        double share = 0;
        ASSERT_TRUE(ICMEval::lookup2p(idx(c.x), idx(c.y), share));
        EXPECT_NEAR(share, c.share, 0.0005) << c.x << " " << c.y;
        // Each unordered pair has one entry, so the reverse order has to be answered with the
        // complement: KK against AA gives 1 - 0.81946 = 0.18054.
        double swapped = 0;
        ASSERT_TRUE(ICMEval::lookup2p(idx(c.y), idx(c.x), swapped));
        EXPECT_NEAR(swapped, 1 - share, 1e-12) << c.x << " " << c.y;
    }
    double aakk = 0;
    ICMEval::lookup2p(idx("AA"), idx("KK"), aakk);
    // The tolerance is half a unit of the fifth decimal, a hundred times tighter than in the loop
    // above.
    EXPECT_NEAR(aakk, 0.81946, 0.000005);
}

TEST_F(DescTables, RandomTwoPlayerEntriesAgreeWithTheEvaluator)
{
    for (int n = 0; n < 12; ++n)
    {
        // The pairs come from a fixed formula, so each run tests the same ones: n = 0 gives 11 and
        // 5, n = 1 gives 48 and 76. The first index is larger in some and smaller in others, which
        // covers both orders of the look-up.
        const int i = (n * 37 + 11) % 169, j = (n * 71 + 5) % 169;
        double share = 0;
        ASSERT_TRUE(ICMEval::lookup2p(i, j, share));
        EXPECT_NEAR(share, enumerated(Hand::m_hands[i].c_str(), Hand::m_hands[j].c_str()), 1e-9)
            << Hand::m_hands[i] << " " << Hand::m_hands[j];
    }
}

TEST_F(DescTables, ThreePlayerValues)
{
    if (!ICMEval::hasTable3p())
        GTEST_SKIP() << "the shipped file carries the two-player table only";
    double s[3];
    ASSERT_TRUE(ICMEval::lookup3p(idx("AA"), idx("KK"), idx("QQ"), s));
    EXPECT_NEAR(s[0], 0.66979, 0.000005);
    EXPECT_NEAR(s[1], 0.17746, 0.000005);
    EXPECT_NEAR(s[2], 0.15275, 0.000005);
    // The same three hands in another order: the share of AA has to move with it to the second
    // place.
    ASSERT_TRUE(ICMEval::lookup3p(idx("QQ"), idx("AA"), idx("KK"), s));
    EXPECT_NEAR(s[1], 0.66979, 0.000005);
    // Two pairs of aces use up all four, so no AKs can be dealt and the look-up refuses instead of
    // returning shares.
    EXPECT_FALSE(ICMEval::lookup3p(idx("AA"), idx("AA"), idx("AKs"), s));
}

// Uses no fixture because it must start without tables. The application directory points to an
// empty folder, so the file cannot be found there.
TEST(DescTableFile, MissingOrDamagedFileIsLoggedAndLeftOut)
{
    TestSupport::LoggedUserFolder folder;
    TestSupport::TempDir app;
    const wxString previous = Options::getAppDirectory();
    Options::setAppDirectory(app.path());
    ICMEval::unloadTables();
    EXPECT_FALSE(ICMEval::tablesLoaded());
    std::vector<wxString> lines = folder.logged("ICMEval::calculateEquities");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().Find(ICMEval::kTableFileName), wxNOT_FOUND);

    // Calculations go on without the look-up: AhKh against every queen pair is enumerated.
    Array<Array<wxString>> hands;
    hands.add(texts({"AhKh"}));
    hands.add(ICMEval::getCardCombosFromDesc("QQ"));
    Array<bool> flags;
    flags.add(false);
    flags.add(false);
    Array<double> eq;
    // A positive return is a count of hands worked through; an answer from the tables returns -1,
    // as the three-range test shows.
    EXPECT_GT(ICMEval::calculateEquitiesFromHands(eq, hands, 0, {}, {}, flags, 20000000, nullptr, 0), 0);
    ASSERT_EQ(eq.getCount(), 2);
    EXPECT_NEAR(eq[0], 0.4614, 0.01);

    // A damaged file (one byte changed) is refused; a sound one written by saveTables loads.
    std::vector<double> two(ICMEval::kTable2pEntries, 40.0);
    const wxString path = app.file("tables.bin");
    // The null pointer leaves the three-player table out of the file, which is why hasTable3p is
    // false after loading.
    ASSERT_TRUE(ICMEval::saveTables(path, two.data(), nullptr));
    EXPECT_TRUE(ICMEval::loadTables(path));
    EXPECT_FALSE(ICMEval::hasTable3p());
    double share = 0;
    ASSERT_TRUE(ICMEval::lookup2p(3, 7, share));
    // The entries are percentages and the look-up returns fractions, so 40.0 is read back as 0.4.
    // Asked as 7 against 3, it would be 0.6.
    EXPECT_NEAR(share, 0.4, 1e-12);
    {
        // Opening with read_write keeps the other bytes, where plain write would empty the file.
        // The inner block closes it before it is loaded again.
        wxFile f(path, wxFile::read_write);
        f.Seek(100);
        const char byte = 7;
        f.Write(&byte, 1);
    }
    ICMEval::unloadTables();
    EXPECT_FALSE(ICMEval::loadTables(path));
    // The directory and the tables outlive this test, so both are reset for whatever runs next.
    Options::setAppDirectory(previous);
    ICMEval::unloadTables();
}

namespace
{
// The first two descriptions' shares over every triple of their combinations, by the
// evaluator's rank-pattern enumeration of every board.
void enumerated3(const char* a, const char* b, const char* c, double& first, double& second)
{
    // Averages like enumerated, with equal weight for each triple that shares no card. The third
    // share is not returned, since the three add up to one.
    HandEvaluatorBitMask ev(false);
    double s0 = 0, s1 = 0;
    int count = 0;
    for (const wxString& x : ICMEval::getCardCombosFromDesc(a))
        for (const wxString& y : ICMEval::getCardCombosFromDesc(b))
            for (const wxString& z : ICMEval::getCardCombosFromDesc(c))
            {
                const int hx[2] = {wxGetCardIndex(x.Mid(0, 2)), wxGetCardIndex(x.Mid(2, 2))};
                const int hy[2] = {wxGetCardIndex(y.Mid(0, 2)), wxGetCardIndex(y.Mid(2, 2))};
                const int hz[2] = {wxGetCardIndex(z.Mid(0, 2)), wxGetCardIndex(z.Mid(2, 2))};
                // One bit for each card index, so two hands share a card exactly when their masks
                // overlap.
                const uint64_t mx = (uint64_t{1} << hx[0]) | (uint64_t{1} << hx[1]);
                const uint64_t my = (uint64_t{1} << hy[0]) | (uint64_t{1} << hy[1]);
                const uint64_t mz = (uint64_t{1} << hz[0]) | (uint64_t{1} << hz[1]);
                if ((mx & my) || (mx & mz) || (my & mz))
                    continue;
                const int* hands[3] = {hx, hy, hz};
                const HandEquityByRanks::Totals t =
                    HandEquityByRanks(ev, HandEquityByRanks::eHoldem, 3, hands, nullptr, 0, nullptr, 0).run();
                // Each board hands out kPotUnits among the winners, so this product is everything
                // that could be won and units divided by it is the share.
                const double pot = static_cast<double>(t.boards) * HandEquityByRanks::kPotUnits;
                s0 += t.units[0] / pot;
                s1 += t.units[1] / pot;
                ++count;
            }
    first = s0 / count;
    second = s1 / count;
}
} // namespace

// Covers two equal descriptions, where both must get the same share, and hands far apart in
// strength. Two more triples are compared with the enumeration.
TEST_F(DescTables, ThreePlayerEdgeValuesAndEnumeration)
{
    if (!ICMEval::hasTable3p())
        GTEST_SKIP() << "the shipped file carries the two-player table only";
    const struct
    {
        const char* a;
        const char* b;
        const char* c;
        double sa, sb, sc;
    } cases[] = {{"AA", "AA", "KK", 0.39785, 0.39785, 0.2043},
                 {"AKs", "QQ", "72o", 0.42228, 0.46458, 0.11314},
                 {"44", "33", "22", 0.65165, 0.18878, 0.15957}};
    for (const auto& c : cases)
    {
        double s[3];
        ASSERT_TRUE(ICMEval::lookup3p(idx(c.a), idx(c.b), idx(c.c), s)) << c.a;
        EXPECT_NEAR(s[0], c.sa, 0.00001) << c.a << c.b << c.c;
        EXPECT_NEAR(s[1], c.sb, 0.00001) << c.a << c.b << c.c;
        EXPECT_NEAR(s[2], c.sc, 0.00001) << c.a << c.b << c.c;
        // Swapping two players swaps their shares.
        double t[3];
        ASSERT_TRUE(ICMEval::lookup3p(idx(c.c), idx(c.b), idx(c.a), t));
        EXPECT_NEAR(t[0], s[2], 1e-12);
        EXPECT_NEAR(t[2], s[0], 1e-12);
    }
    for (const auto& triple : {std::array<const char*, 3>{"JTs", "88", "A5o"}, std::array<const char*, 3>{"KK", "K9s", "T8o"}})
    {
        double first = 0, second = 0;
        enumerated3(triple[0], triple[1], triple[2], first, second);
        double s[3];
        ASSERT_TRUE(ICMEval::lookup3p(idx(triple[0]), idx(triple[1]), idx(triple[2]), s));
        EXPECT_NEAR(s[0], first, 1e-6) << triple[0];
        EXPECT_NEAR(s[1], second, 1e-6) << triple[1];
    }
}

TEST_F(DescTables, ThreeRangesAreLookedUp)
{
    if (!ICMEval::hasTable3p())
        GTEST_SKIP() << "the shipped file carries the two-player table only";
    Array<Array<wxString>> ranges;
    for (const char* d : {"AA", "KK", "QQ"})
        ranges.add(ICMEval::getCardCombosFromDesc(d));
    Array<bool> flags;
    for (int i = 0; i < 3; ++i)
        flags.add(false);
    Array<double> eq;
    // The return value -1 marks an answer from the table.
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, ranges, 0, {}, {}, flags, 100000, nullptr, 0), -1);
    ASSERT_EQ(eq.getCount(), 3);
    EXPECT_NEAR(eq[0], 0.66979, 0.00001);
    EXPECT_NEAR(eq[1], 0.17746, 0.00001);
    EXPECT_NEAR(eq[2], 0.15275, 0.00001);
    // Descriptions that cannot be dealt together: every assignment dropped, all zero, still a look-up.
    ranges = Array<Array<wxString>>();
    for (const char* d : {"AA", "AA", "AKs"})
        ranges.add(ICMEval::getCardCombosFromDesc(d));
    // The result array still holds the shares of the first call, so the zeros prove that it is
    // written anew.
    EXPECT_EQ(ICMEval::calculateEquitiesFromHands(eq, ranges, 0, {}, {}, flags, 100000, nullptr, 0), -1);
    ASSERT_EQ(eq.getCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(eq[i], 0.0);
}
