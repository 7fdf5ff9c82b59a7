// The partypoker amount texts, place words and card lists, and the shoot-out prize cache
// shared by every parser of the process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Support/ParseEventRecorder.h"

namespace
{
// Written as an escape in a wide literal, so the encoding of the source file can't change it.
const wxString kEuro = wxString(L"\u20AC");

struct MoneyRow
{
    std::string what;
    wxString in;
    wxString out;
};
}

TEST(PartyAmounts, FixMoneyWritesEveryShapeOneWay)
{
    CurrencyManager::m_inst.init();
    PartyHandHistory parser;
    parser.setQuestionMarkSymbol(kEuro);
    // A currency mark moves to the front, while a code is dropped. A lone separator is judged by
    // the digits after it: two make it a decimal sign ("12,50" to "12.50"), three make it grouping
    // ("1.500" to "1,500"). With both present, the last one is the decimal sign. Amounts with the
    // dollar mark lose their grouping.
    const std::vector<MoneyRow> rows = {
        {"a K unit with a point", "2.5K", "2500"},
        {"a K unit without one", "3K", "3000"},
        {"an M unit", "1.25M", "1250000"},
        {"the mark after the number", "10 $", "$10"},
        {"the mark and a blank before it", "$ 10", "$10"},
        {"the dollar code", "10 USD", "10"},
        {"the euro code", "10 EUR", "10"},
        {"the euro mark after the number", "5 " + kEuro, kEuro + "5"},
        {"a question mark for the mark", "?5", kEuro + "5"},
        {"a decimal comma", "12,50", "12.50"},
        {"a thousands comma stays", "1,234", "1,234"},
        {"a thousands point becomes a comma", "1.500", "1,500"},
        {"both separators swap", "1.500,25", "1,500.25"},
        {"a dollar amount is written out again without grouping", "$1234.5", "$1234.50"},
        {"a dollar amount with grouping", "$1,500.25", "$1500.25"},
        {"the disconnection words stand for nothing", "Disconnect Protection enabled.", "0"},
        {"the all-in words stand for nothing", "is all-In.", "0"},
    };
    for (const MoneyRow& row : rows)
        EXPECT_EQ(parser.fixMoney(row.in), row.out) << row.what;
}

TEST(PartyAmounts, ConvertUnitExpandsKAndMOnly)
{
    EXPECT_EQ(PartyHandHistory::convertUnit("5K", "K"), "5000");
    EXPECT_EQ(PartyHandHistory::convertUnit("1.5K", "K"), "1500");
    // The result is text made by moving the point: the fraction is filled to three digits for K
    // and the zero before it stays, hence "0500" and not 500. For M it is filled to six digits, so
    // 2.25M becomes 2 followed by 250000.
    EXPECT_EQ(PartyHandHistory::convertUnit("0.5K", "K"), "0500");
    EXPECT_EQ(PartyHandHistory::convertUnit("2.25M", "M"), "2250000");
    EXPECT_EQ(PartyHandHistory::convertUnit("5X", "X"), "");
}

TEST(PartyAmounts, PlaceWordsAndNumbers)
{
    // 0 is the answer for text that is not read as a place. "11th" gives 0 although the bare
    // number 12 is accepted, so ordinals and plain numbers have different ranges.
    const std::vector<std::pair<wxString, int>> rows = {{"third", 3}, {"3rd", 3},  {"first", 1}, {"10th", 10},
                                                        {"tenth", 10}, {"11th", 0}, {"12", 12},   {"", 0}};
    for (const auto& row : rows)
        EXPECT_EQ(PartyHandHistory::tnyGetPlace(row.first), row.second) << row.first;
}

TEST(PartyAmounts, CardListsOfTwoCharacterCardsOnly)
{
    const Array<wxString> two = PartyHandHistory::extractCards("Dealt to Hero [ Ah, Kd ]");
    ASSERT_EQ(two.getCount(), 2);
    EXPECT_EQ(two[0], "Ah");
    EXPECT_EQ(two[1], "Kd");
    EXPECT_EQ(PartyHandHistory::extractCards("x [ 5s 7h 6h ] [ a pair ]").getCount(), 0) << "the last group counts";
    // One card of three characters empties the whole list; the valid Ah is not returned on its
    // own.
    EXPECT_EQ(PartyHandHistory::extractCards("Dealt to Hero [ Ah, 10d ]").getCount(), 0);
    EXPECT_EQ(PartyHandHistory::extractCards("no cards here").getCount(), 0);
}

// ---- The shoot-out prize cache -------------------------------------------------------------

class PartyShootoutCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrencyManager::m_inst.init();
        // The cache is static and outlives any parser, so entries from an earlier test would shift
        // the counts and positions expected here.
        PartyHandHistory::shootoutCacheClear();
    }
    void TearDown() override { PartyHandHistory::shootoutCacheClear(); }
};

TEST_F(PartyShootoutCache, OnePrizePerPlayerTournamentAndHand)
{
    PartyHandHistory parser;
    // The call returns what was already recorded for this player, tournament and hand: 0 the first
    // time, then 5, and the second call adds no entry.
    EXPECT_EQ(parser.shootoutCacheRegister("Ann", "$5", "T1", "H1"), 0);
    EXPECT_NEAR(parser.shootoutCacheRegister("Ann", "$5", "T1", "H1"), 5, 1e-6);
    EXPECT_EQ(PartyHandHistory::shootoutCacheEntries().getCount(), 1);
    // A prize of nothing is still kept: only a prize already recorded prevents a new entry.
    parser.shootoutCacheRegister("Bob", "$0", "T1", "H1");
    parser.shootoutCacheRegister("Bob", "$0", "T1", "H1");
    // Looking up Bob's first entry yields 0, just as if there were none, so his second call
    // appends again: one entry for Ann and two for Bob.
    EXPECT_EQ(PartyHandHistory::shootoutCacheEntries().getCount(), 3);
}

TEST_F(PartyShootoutCache, TheHundredAndFirstDropsTheOldest)
{
    PartyHandHistory parser;
    // The names differ so that no call counts as a repeat. The 101 entries exceed the limit of 100
    // by one, which pushes out P0 and moves P1 to index 0.
    for (int i = 0; i < 101; ++i)
        parser.shootoutCacheRegister(wxString::Format("P%d", i), "$1", "T1", "H1");
    const Array<PartyHandHistory::ShootoutEntry> entries = PartyHandHistory::shootoutCacheEntries();
    ASSERT_EQ(entries.getCount(), 100);
    EXPECT_EQ(entries[0].name, "P1");
    EXPECT_EQ(entries[99].name, "P100");
}

TEST_F(PartyShootoutCache, PrizeSumsAPlayersTablesAndTakesThemOut)
{
    PartyHandHistory parser;
    parser.shootoutCacheRegister("Ann", "$5", "T1", "H1");
    parser.shootoutCacheRegister("Ann", "$7", "T1", "H2");
    parser.shootoutCacheRegister("Ann", "$9", "T2", "H3");
    // The last argument decides whether the summed entries are removed. A hand number narrows the
    // sum to one table, an empty one takes all hands of the tournament: 5 + 7 = 12, without the 9
    // of T2.
    EXPECT_NEAR(parser.shootoutCachePrize("Ann", "T1", "H2", false), 7, 1e-6);
    EXPECT_NEAR(parser.shootoutCachePrize("Ann", "T1", "", false), 12, 1e-6);
    EXPECT_EQ(PartyHandHistory::shootoutCacheEntries().getCount(), 3);
    EXPECT_NEAR(parser.shootoutCachePrize("Ann", "T1", "", true), 12, 1e-6);
    const Array<PartyHandHistory::ShootoutEntry> left = PartyHandHistory::shootoutCacheEntries();
    ASSERT_EQ(left.getCount(), 1);
    EXPECT_EQ(left[0].tournamentNumber, "T2");
}

TEST_F(PartyShootoutCache, FlushReportsOnlyTheCurrentTournamentNewestFirst)
{
    PartyHandHistory first;
    PartyHandHistory second;
    // Two parsers write in turn to the one cache, so a flush that ignored the current tournament
    // would report Xav through the wrong parser.
    first.shootoutCacheRegister("Ann", "$5", "T1", "H1");
    second.shootoutCacheRegister("Xav", "$8", "T2", "H9");
    first.shootoutCacheRegister("Bob", "$6", "T1", "H2");
    first.shootoutCacheRegister("Cid", "$4", "T1", "H3");

    ParseEventRecorder recorder(first, false);
    first.setCurrentTournament("T1");
    first.shootoutCacheFlush();
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace"),
              (std::vector<wxString>{"onTnySumPlace('Cid', 0, 4, false, 0, false)",
                                     "onTnySumPlace('Bob', 0, 6, false, 0, false)",
                                     "onTnySumPlace('Ann', 0, 5, false, 0, false)"}));
    // The other shoot-out's table prize waits for its own result.
    const Array<PartyHandHistory::ShootoutEntry> left = PartyHandHistory::shootoutCacheEntries();
    ASSERT_EQ(left.getCount(), 1);
    EXPECT_EQ(left[0].name, "Xav");

    ParseEventRecorder other(second, false);
    second.setCurrentTournament("T2");
    second.shootoutCacheFlush();
    EXPECT_EQ(other.eventsNamed("onTnySumPlace"), (std::vector<wxString>{"onTnySumPlace('Xav', 0, 8, false, 0, false)"}));
    EXPECT_EQ(PartyHandHistory::shootoutCacheEntries().getCount(), 0);
}
