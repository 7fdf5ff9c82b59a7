// The GGPoker site as the program registers it: its identity, its parser and feeder, and
// its absence from everything but import from disk.
#include <gtest/gtest.h>

#include "GGPokerTestSupport.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/ProgramSites.h"

TEST(GGPokerInterface, RegisteredOnceUnderItsIdAndAbbreviation)
{
    // Repeated in each test that looks the site up directly, so it can run several times in one
    // process; the count below must still come to one.
    ProgramSites::registerAll();
    SiteInterface* byId = SiteInterfaceManager::sm_inst.getInterfaceFromID(3200);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(SiteInterfaceManager::sm_inst.getInterface("GGP", false), byId);
    EXPECT_EQ(byId->getSiteAbbr(), "GGP");
    EXPECT_EQ(byId->getSiteName(), "GG Poker");
    EXPECT_EQ(byId->getSiteDisplayName(), "GG Poker");
    // A lookup by id returns a single object even if two were registered, so the whole list is
    // walked instead.
    int found = 0;
    for (int i = 0; i < SiteInterfaceManager::sm_inst.getInterfaceCount(false); ++i)
        if (SiteInterfaceManager::sm_inst.getInterface(i)->getSiteID() == 3200)
            ++found;
    EXPECT_EQ(found, 1);
}

TEST(GGPokerInterface, ImportFromDiskOnly)
{
    ProgramSites::registerAll();
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(3200);
    ASSERT_NE(site, nullptr);
    EXPECT_FALSE(site->supportsAutoImport());
    EXPECT_FALSE(site->autoStartSuggestion());
    // No automatic importer and no configuration may exist, but the feeder must: import from disk
    // still uses one.
    EXPECT_FALSE(site->getAutoImporter());
    EXPECT_EQ(site->getConfiguration(nullptr), nullptr);
    EXPECT_TRUE(site->getHandHistoryFeeder());
}

TEST(GGPokerInterface, EachParserIsANewOne)
{
    ProgramSites::registerAll();
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(3200);
    ASSERT_NE(site, nullptr);
    SmartPointer<HandHistory> first = site->getHandHistory();
    SmartPointer<HandHistory> second = site->getHandHistory();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->getSiteId(), 3200);
    EXPECT_EQ(first->getSiteName(), "GG Poker");
    // One parser's state is its own: a hand begun in the first leaves the second waiting.
    feedText(*first, "Poker Hand #RC1: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00\n");
    // A cast to a reference throws if the site handed out another parser type, which fails the
    // test instead of reading a wrong object.
    EXPECT_EQ(dynamic_cast<GGPokerHandHistory&>(*first).getParseState(), GGPokerHandHistory::stateTableInfo);
    EXPECT_EQ(dynamic_cast<GGPokerHandHistory&>(*second).getParseState(), GGPokerHandHistory::stateGameInfo);
}

// Running the same rows through both sources separates a fault in the registered feeder from one
// in parsing: the latter would fail the first call too.
TEST(GGPokerInterface, SiteFeederReadsTheSameEventsAsAOneOffParse)
{
    // The amounts belong together: the 0.12 won and the 0.01 in onHandEnd add up to its 0.13.
    const std::vector<SiteTestKit::EventCase> rows = {
        {"a whole cash hand", GGPokerTest::cashHand(),
         {"onHandBegin('RC2001', 2023-05-01 16:00:00, 0x100000200)", "onWinner('Alice', 0.12, false, false, -1)",
          "onHandEnd(0.13, 0.01, false, 0)"},
         {"onHandBegin", "onWinner", "onHandEnd", "onError", "onWarning"}},
    };
    SiteTestKit::expectEvents(GGPokerTest::ggSource(), rows);
    SiteTestKit::expectEvents(SiteTestKit::Source::site(3200), rows);
}
