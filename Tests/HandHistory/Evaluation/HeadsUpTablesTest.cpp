/*
 * Checks the precomputed heads-up equity tables: how two hands map to a table position, whether
 * the stored values match a full enumeration, and which files are loaded, saved or refused. Two
 * cards become a hand number, two hand numbers become a position, and the entry there is read from
 * the lower-numbered hand's side. Loaded tables are shared by the whole process, so the fixture
 * tests need them present, while the case without tables runs in a process of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Core/Settings/Options.h"
#include "EvaluatorTestSupport.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Support/TestSupport.h"

using EvaluatorTestSupport::cards;

namespace
{
// Table entries of two hands, oriented for the first hand.
struct Entry
{
    uint16_t equity = 0;
    uint16_t ties = 0;
    bool ok = false;
};

// Puts the lower card first, as headsUpHandNumber takes it, so the order within a hand does not
// matter.
int handNumber(const std::vector<int>& h)
{
    return HandEvaluatorBitMask::headsUpHandNumber(std::min(h[0], h[1]), std::max(h[0], h[1]));
}

// Needs a < b: a pair of hands has one entry, and its equity is that of hand a. For the other
// hand's view the equity is the complement to 65535, within rounding.
Entry stored(int a, int b)
{
    Entry e;
    e.ok = HandEvaluatorBitMask::readHeadsUpTables(HandEvaluatorBitMask::headsUpTablePosition(a, b), e.equity, e.ties);
    return e;
}

class HeadsUpTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp also keeps the test body from running, so an absent file gives
        // skipped tests rather than failures.
        m_file = EvaluatorTestSupport::headsUpTablesFile();
        if (m_file.empty() || !EvaluatorTestSupport::loadHeadsUpTables())
            GTEST_SKIP() << "heads-up tables not found";
    }
    wxString m_file;
};
} // namespace

TEST(HeadsUpTableIndex, HandNumbersAndPositions)
{
    // Low card 1 has 51 partners and takes the numbers 0 to 50, low card 2 has 50 and takes 51 to
    // 100, so {3, 4} is 101. The last of the 1326 hands is 1325.
    const struct
    {
        int lo, hi, number;
    } hands[] = {{1, 2, 0}, {1, 52, 50}, {2, 3, 51}, {3, 4, 101}, {4, 5, 150}, {50, 52, 1324}, {51, 52, 1325}};
    for (const auto& h : hands)
        EXPECT_EQ(HandEvaluatorBitMask::headsUpHandNumber(h.lo, h.hi), h.number) << h.lo << " " << h.hi;
    // Positions run the same way over hand numbers: hand 0 has 1325 partners at 0 to 1324, so (1,
    // 2) follows at 1325. Pairs that share a card have positions too, which makes 1326 * 1325 / 2
    // = 878,475.
    EXPECT_EQ(HandEvaluatorBitMask::headsUpTablePosition(0, 1), 0);
    EXPECT_EQ(HandEvaluatorBitMask::headsUpTablePosition(0, 1325), 1324);
    EXPECT_EQ(HandEvaluatorBitMask::headsUpTablePosition(1, 2), 1325);
    EXPECT_EQ(HandEvaluatorBitMask::headsUpTablePosition(1324, 1325), HandEvaluatorBitMask::kHeadsUpEntries - 1);
}

TEST_F(HeadsUpTables, TheSampleEntries)
{
    const struct
    {
        const char* first;
        const char* second;
        uint16_t equity;
        uint16_t ties;
    } samples[] = {
        {"Kc Kd", "Ah As", 12284, 125},
        {"2c 3d", "8h 8s", 9740, 321},
        {"7c 7d", "Ks As", 34157, 111},
    };
    for (const auto& s : samples)
    {
        const int a = handNumber(cards(s.first));
        const int b = handNumber(cards(s.second));
        ASSERT_LT(a, b);
        const Entry e = stored(a, b);
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(e.equity, s.equity) << s.first << " against " << s.second;
        EXPECT_EQ(e.ties, s.ties) << s.first << " against " << s.second;
    }
}

// Random matchups, each enumerated over all 1,712,304 boards here, give the entries the
// generator wrote.
TEST_F(HeadsUpTables, RandomMatchupsMatchTheirEnumeration)
{
    const HandEvaluatorBitMask ev(false);
    std::mt19937 rng(4021);
    for (int sample = 0; sample < 10; ++sample)
    {
        int deck[52];
        for (int i = 0; i < 52; ++i)
            deck[i] = i + 1;
        // A partial shuffle: each step draws from the cards not yet taken, so the two hands cannot
        // share a card.
        for (int i = 0; i < 4; ++i)
            std::swap(deck[i], deck[i + rng() % (52 - i)]);
        std::vector<int> x = {deck[0], deck[1]};
        std::vector<int> y = {deck[2], deck[3]};
        int a = handNumber(x);
        int b = handNumber(y);
        // The cards must be swapped along with the numbers, or winsA would count for the hand that
        // the table puts second.
        if (a > b)
        {
            std::swap(a, b);
            std::swap(x, y);
        }
        const HandEvaluatorBitMask::HeadsUpCounts counts = HandEvaluatorBitMask::countHeadsUpBoards(x.data(), y.data());
        EXPECT_EQ(counts.winsA + counts.ties + counts.winsB, 1712304u);
        uint16_t equity;
        uint16_t ties;
        HandEvaluatorBitMask::headsUpTableValues(counts, equity, ties);
        const Entry e = stored(a, b);
        EXPECT_EQ(e.equity, equity) << "hands " << a << " and " << b;
        EXPECT_EQ(e.ties, ties) << "hands " << a << " and " << b;
    }
}

// Renaming the suits (clubs with hearts, diamonds with spades) keeps every entry, with
// the hands' order in the table followed.
TEST_F(HeadsUpTables, SuitRenamingsKeepEveryEntry)
{
    // Moves a card two suits on and keeps its rank: card 1 becomes 27, and 27 becomes 1 again.
    auto rename = [](int card) {
        const int suit = (card - 1) / 13;
        return ((suit + 2) % 4) * 13 + (card - 1) % 13 + 1;
    };
    int checked = 0;
    int wrong = 0;
    // lo2 starts above lo1, so the second hand has the higher number and each pair comes up once.
    // That leaves hi1 as the only card the hands could share.
    for (int lo1 = 1; lo1 <= 52; ++lo1)
        for (int hi1 = lo1 + 1; hi1 <= 52; ++hi1)
            for (int lo2 = lo1 + 1; lo2 <= 52; ++lo2)
                for (int hi2 = lo2 + 1; hi2 <= 52; ++hi2)
                {
                    if (lo2 == hi1 || hi2 == hi1)
                        continue;
                    const Entry e = stored(HandEvaluatorBitMask::headsUpHandNumber(lo1, hi1),
                                           HandEvaluatorBitMask::headsUpHandNumber(lo2, hi2));
                    const int r1[2] = {std::min(rename(lo1), rename(hi1)), std::max(rename(lo1), rename(hi1))};
                    const int r2[2] = {std::min(rename(lo2), rename(hi2)), std::max(rename(lo2), rename(hi2))};
                    const int a = HandEvaluatorBitMask::headsUpHandNumber(r1[0], r1[1]);
                    const int b = HandEvaluatorBitMask::headsUpHandNumber(r2[0], r2[1]);
                    const Entry f = a < b ? stored(a, b) : stored(b, a);
                    ++checked;
                    if (a < b)
                        wrong += f.equity != e.equity || f.ties != e.ties;
                    else // the other way round: the equities add up to one within rounding
                        wrong += f.ties != e.ties || std::abs(int(f.equity) + int(e.equity) - 65535) > 1;
                }
    // Each of the 1326 hands has C(50, 2) = 1225 opponents without a shared card; half of 1326 *
    // 1225 counts each pair once.
    EXPECT_EQ(checked, 812175);
    EXPECT_EQ(wrong, 0);
}

TEST_F(HeadsUpTables, DamagedFilesAreRefused)
{
    const std::string good = TestSupport::readFile(m_file);
    // 878,475 entries of two 16-bit values take 3,513,900 bytes, which leaves 24 for the rest of
    // the file.
    ASSERT_EQ(good.size(), 3513924u);
    TestSupport::TempDir dir;
    // The changed entry flips one bit at offset 1000 and leaves length and magic intact, so a
    // check of those two alone would not notice it.
    const struct
    {
        std::string bytes;
        const char* what;
    } damaged[] = {
        {good.substr(0, good.size() - 1), "cut short"},
        {good + "x", "too long"},
        {"VNHUPF02" + good.substr(8), "other magic"},
        {good.substr(0, 1000) + char(good[1000] ^ 1) + good.substr(1001), "changed entry"},
    };
    for (const auto& d : damaged)
    {
        const wxString path = dir.file("tables.bin");
        ASSERT_TRUE(TestSupport::writeFile(path, d.bytes));
        EXPECT_FALSE(HandEvaluatorBitMask::loadHeadsUpTables(path)) << d.what;
    }
    EXPECT_FALSE(HandEvaluatorBitMask::loadHeadsUpTables(dir.file("missing.bin")));
    // The loaded tables still answer.
    const Entry e = stored(handNumber(cards("Kc Kd")), handNumber(cards("Ah As")));
    EXPECT_EQ(e.equity, 12284);
}

TEST_F(HeadsUpTables, SavedTablesReadBackTheSame)
{
    std::vector<uint16_t> equity(HandEvaluatorBitMask::kHeadsUpEntries);
    std::vector<uint16_t> ties(HandEvaluatorBitMask::kHeadsUpEntries);
    for (int i = 0; i < HandEvaluatorBitMask::kHeadsUpEntries; ++i)
        ASSERT_TRUE(HandEvaluatorBitMask::readHeadsUpTables(i, equity[i], ties[i]));
    TestSupport::TempDir dir;
    const wxString path = dir.file("copy.bin");
    ASSERT_TRUE(HandEvaluatorBitMask::saveHeadsUpTables(path, equity.data(), ties.data()));
    EXPECT_EQ(TestSupport::readFile(path), TestSupport::readFile(m_file));
    EXPECT_FALSE(wxFileName::FileExists(path + ".tmp"));
    EXPECT_FALSE(HandEvaluatorBitMask::saveHeadsUpTables(dir.file("no/such/folder.bin"), equity.data(), ties.data()));
}

// On first need the evaluator reads the tables from the program's data folder.
TEST(HeadsUpTablesFile, ReadFromTheDataFolderOnFirstNeed)
{
    const wxString saved = Options::getAppDirectory();
    Options::setAppDirectory(VN_SOURCE_DIR);
    const HandEvaluatorBitMask ev(false);
    const std::vector<int> kings = cards("Kc Kd");
    const std::vector<int> aces = cards("Ah As");
    const int* hands[2] = {kings.data(), aces.data()};
    double results[2] = {};
    ev.getHoldemEquityValues(hands, 2, 0, nullptr, 0, nullptr, 0, 100000, results, 2, nullptr);
    Options::setAppDirectory(saved);
    EXPECT_TRUE(HandEvaluatorBitMask::hasHeadsUpTables());
    EXPECT_DOUBLE_EQ(results[0], 12284 / 65535.0);
}

// Without the file the answer is enumerated over every board: exact, a little off the
// table's rounding. Runs in a fresh process, where no tables are loaded yet.
namespace
{
// Runs in the child process of the death test, where the exit code is the only result, so all
// conditions are folded into one bool.
bool enumeratedWithoutTables()
{
    TestSupport::TempDir empty;
    Options::setAppDirectory(empty.path());
    const HandEvaluatorBitMask ev(false);
    const std::vector<int> kings = cards("Kc Kd");
    const std::vector<int> aces = cards("Ah As");
    const int* hands[2] = {kings.data(), aces.data()};
    double results[2] = {};
    ev.getHoldemEquityValues(hands, 2, 0, nullptr, 0, nullptr, 0, 100, results, 2, nullptr);
    const HandEvaluatorBitMask::HeadsUpCounts c = HandEvaluatorBitMask::countHeadsUpBoards(kings.data(), aces.data());
    const double exact = (c.winsA + c.ties / 2.0) / HandEvaluatorBitMask::kHeadsUpBoards;
    Options::setAppDirectory(wxString());
    // The result must equal the exact quotient and differ from the table's value by less than one
    // table step, which tells an enumeration from a lookup.
    return !HandEvaluatorBitMask::hasHeadsUpTables() && results[0] == exact && results[0] != 12284 / 65535.0 &&
           std::abs(results[0] - 12284 / 65535.0) < 1 / 65535.0;
}
} // namespace

TEST(HeadsUpTablesFile, MissingTablesAreEnumeratedInstead)
{
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // tables that earlier tests had loaded, and nothing would be enumerated.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(enumeratedWithoutTables() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
