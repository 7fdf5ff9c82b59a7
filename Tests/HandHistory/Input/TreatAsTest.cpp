// The treat-as rule (stretches of play, allow flags, seat numbers, the shared cache) and
// the amount clean-up of fixChips.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <wx/datetime.h>

#include "HandHistory/Input/HandHistory.h"

namespace
{
wxDateTime at(int hour, int minute, int second = 0)
{
    return wxDateTime(5, wxDateTime::Mar, 2024, static_cast<wxDateTime::wxDateTime_t>(hour),
                      static_cast<wxDateTime::wxDateTime_t>(minute), static_cast<wxDateTime::wxDateTime_t>(second));
}

std::string treatAs(const wxString& table, int players, int maxSeat, const wxDateTime& when, bool hu = true,
                    bool five = true, bool six = true, int site = 100)
{
    return HandHistory::getTreatAs(site, table, players, maxSeat, when, hu, five, six).utf8_string();
}

class TreatAsTest : public ::testing::Test
{
protected:
    void SetUp() override { HandHistory::databaseChange(); }
    void TearDown() override { HandHistory::databaseChange(); }
};

// One table's hands in order, with what each gets.
struct Step
{
    int hour;
    int minute;
    int players;
    int maxSeat;
    const char* suffix;
};

TEST_F(TreatAsTest, ATableKeepsTheClassOfItsMostCrowdedHandDuringAStretch)
{
    const Step steps[] = {
        {20, 0, 2, 0, " (2 max)"},  {20, 30, 2, 0, " (2 max)"}, {20, 45, 3, 0, " (5 max)"},
        {20, 50, 2, 0, " (5 max)"}, {20, 55, 6, 0, " (6 max)"}, {21, 0, 4, 0, " (6 max)"},
        {21, 30, 7, 0, ""},         {21, 31, 2, 0, ""},
        // 61 minutes after the last hand: a new stretch.
        {22, 32, 2, 0, " (2 max)"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(wxString::Format("%02d:%02d, %d players", s.hour, s.minute, s.players).ToStdString());
        EXPECT_EQ(s.suffix, treatAs("Oak", s.players, s.maxSeat, at(s.hour, s.minute)));
    }
}

TEST_F(TreatAsTest, TheClassFollowsTheAllowFlagsAndTheHighestSeat)
{
    struct Case
    {
        int players;
        int maxSeat;
        bool hu, five, six;
        const char* suffix;
    };
    const Case cases[] = {
        {2, 0, true, true, true, " (2 max)"},   {2, 0, false, true, true, " (5 max)"},
        {2, 0, false, false, true, " (6 max)"}, {2, 0, false, false, false, ""},
        {3, 0, true, false, true, " (6 max)"},  {6, 0, true, false, true, " (6 max)"},
        {7, 0, true, true, true, ""},           {5, 0, true, true, true, " (5 max)"},
        {1, 0, true, false, false, " (2 max)"},
        // The highest seat counts like the players.
        {2, 2, true, true, true, " (2 max)"},   {2, 7, true, true, true, ""},
        {2, 3, true, true, true, " (5 max)"},   {2, 6, true, true, true, " (6 max)"},
        {2, 6, true, true, false, ""},
    };
    int table = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%d players, seat %d, %d%d%d", c.players, c.maxSeat, c.hu, c.five, c.six)
                         .ToStdString());
        EXPECT_EQ(c.suffix,
                  treatAs(wxString::Format("T%d", table++), c.players, c.maxSeat, at(20, 0), c.hu, c.five, c.six));
    }
}

TEST_F(TreatAsTest, AStretchReachesJustUnderAnHourEitherSide)
{
    // Crowded hand at 20:00; a 2-player hand 59 minutes before is covered and moves the
    // start back, so 59 minutes before that is covered too.
    EXPECT_EQ(" (6 max)", treatAs("Ash", 6, 0, at(20, 0)));
    EXPECT_EQ(" (6 max)", treatAs("Ash", 2, 0, at(19, 1)));
    EXPECT_EQ(" (6 max)", treatAs("Ash", 2, 0, at(18, 2)));
    // 59:59 after the end is still covered; a full hour after it is not.
    EXPECT_EQ(" (6 max)", treatAs("Ash", 2, 0, at(20, 59, 59)));
    EXPECT_EQ(" (2 max)", treatAs("Ash", 2, 0, at(21, 59, 59)));

    // Exactly 60 minutes before the start is outside.
    EXPECT_EQ(" (6 max)", treatAs("Fir", 6, 0, at(20, 0)));
    EXPECT_EQ(" (2 max)", treatAs("Fir", 2, 0, at(19, 0)));
    // The new stretch replaced the old one: 20:00 now lies within an hour of 19:00 only.
    EXPECT_EQ(" (2 max)", treatAs("Fir", 2, 0, at(19, 30)));

    // A hand inside the stretch moves neither end.
    EXPECT_EQ(" (5 max)", treatAs("Yew", 3, 0, at(20, 0)));
    EXPECT_EQ(" (5 max)", treatAs("Yew", 2, 0, at(20, 50)));
    EXPECT_EQ(" (5 max)", treatAs("Yew", 2, 0, at(20, 10)));
    EXPECT_EQ(" (2 max)", treatAs("Yew", 2, 0, at(21, 50)));
}

TEST_F(TreatAsTest, SitesAndTablesAreSeparateAndDatabaseChangeForgetsThemAll)
{
    EXPECT_EQ(" (6 max)", treatAs("Oak", 6, 0, at(20, 0), true, false, true, 100));
    EXPECT_EQ(" (2 max)", treatAs("Oak", 2, 0, at(20, 1), true, false, true, 200));
    EXPECT_EQ(" (2 max)", treatAs("oak", 2, 0, at(20, 1), true, false, true, 100)); // case counts
    EXPECT_EQ(" (6 max)", treatAs("Oak", 2, 0, at(20, 2), true, false, true, 100));

    HandHistory::databaseChange();
    EXPECT_EQ(" (2 max)", treatAs("Oak", 2, 0, at(20, 3), true, false, true, 100));
}

TEST_F(TreatAsTest, AHandWithoutAValidTimeStartsItsOwnStretch)
{
    EXPECT_EQ(" (6 max)", treatAs("Elm", 6, 0, at(20, 0)));
    EXPECT_EQ(" (2 max)", treatAs("Elm", 2, 0, wxDateTime()));
    EXPECT_EQ(" (2 max)", treatAs("Elm", 2, 0, at(20, 1)));
}

TEST_F(TreatAsTest, ParsersOnSeveralThreadsShareTheCacheSafely)
{
    // Each thread plays its own tables through the same stretches while the others read
    // and write the cache; each must see exactly the answers of a single thread.
    constexpr int kThreads = 8;
    constexpr int kRounds = 3000;
    const wxDateTime t0 = at(20, 0), t30 = at(20, 30), t40 = at(20, 40);
    std::vector<wxDateTime> minutes;
    for (int m = 0; m < 60; ++m)
        minutes.push_back(at(20, m));
    std::vector<std::vector<wxString>> tables(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round)
            tables[t].push_back(wxString::Format("T%d-%d", t, round));

    std::atomic<int> wrong{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Start together so that the threads really overlap.
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round)
            {
                const wxString& table = tables[t][round];
                if (HandHistory::getTreatAs(7, table, 2, 0, t0, true, true, true) != " (2 max)" ||
                    HandHistory::getTreatAs(7, table, 4, 0, t30, true, true, true) != " (5 max)" ||
                    HandHistory::getTreatAs(7, table, 2, 0, t40, true, true, true) != " (5 max)")
                    ++wrong;
                // A table that every thread writes.
                HandHistory::getTreatAs(8, "Shared", round % 9, 0, minutes[round % 60], true, true, true);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ("", treatAs("Shared", 2, 0, t30, true, true, true, 8));
}

TEST(FixChipsTest, AmountsBecomePlainNumbers)
{
    struct Case
    {
        const char* amount;
        unsigned int flags;
        const char* result;
    };
    const Case cases[] = {
        // Separators.
        {"1,234", 4, "1234"},
        {"12,50", 4, "12.50"},
        {"1.234", 4, "1234"},
        {"1.5", 4, "1.5"},
        {"1,234.56", 4, "1234.56"},
        {"1,234,567", 4, "1234567"},
        {"12,5", 4, "12.5"},
        {"1234", 4, "1234"},
        {"0.25", 4, "0.25"},
        {"1.2345", 4, "1.2345"},
        // Several dots, and dots before a decimal comma, separate thousands.
        {"1.234.567", 4, "1234567"},
        {"1.234,56", 4, "1234.56"},
        {"1.234.567,8", 4, "1234567.8"},
        // Blanks and no-break spaces.
        {"1 234 567", 2, "1234567"},
        {"1\xC2\xA0" "234", 2, "1234"},
        {"1 234", 4, "1 234"},
        {"1\xC2\xA0" "234,50", 6, "1234.50"},
        // A currency sign after the number.
        {"100\xE2\x82\xAC", 8, "\xE2\x82\xAC" "100"},
        {"100", 8, "100"},
        {"1.234,50\xE2\x82\xAC", 14, "\xE2\x82\xAC" "1234.50"},
        {"2 500 \xE2\x82\xAC", 14, "\xE2\x82\xAC" "2500"},
        {"12,50 $", 14, "$12.50"},
        // Trimmed first; nothing else without flags; flag 1 does nothing.
        {"  1,234  ", 0, "1,234"},
        {"  ", 14, ""},
        {"", 14, ""},
        {"1,234", 1, "1,234"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.amount) + " / " + std::to_string(c.flags));
        EXPECT_EQ(c.result, HandHistory::fixChips(wxString::FromUTF8(c.amount), c.flags).utf8_string());
    }
}
}
