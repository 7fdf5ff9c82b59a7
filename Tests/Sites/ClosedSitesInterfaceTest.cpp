// The interfaces of the closed sites and of PKR as the program registers them: who they
// are, the parser and feeder each hands out, and that the closed sites are imported from
// disk only (no automatic import, no page, no table search).
#include <gtest/gtest.h>

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Closed/CryptologicHandHistory.h"
#include "Sites/Closed/EverleafHandHistory.h"
#include "Sites/Closed/OldAPHandHistory.h"
#include "Sites/Closed/OldUBHandHistory.h"
#include "Sites/Closed/TribecaHandHistory.h"
#include "Sites/PKR/PKRHandHistory.h"
#include "Support/SiteTestKit.h"

TEST(ClosedSitesInterface, IdentityAndImportFromDiskOnly)
{
    struct Row
    {
        int id;
        const char* abbr;
        const char* name;
        // Tells by a run-time cast whether the parser is of the row's class, because the site
        // hands it out through the base pointer. The non-null result of the cast becomes true.
        std::function<bool(HandHistory*)> parserIs;
    };
    // Ids and names are written out instead of taken from the classes' constants, so that a
    // changed constant fails here and does not silently change the expectation with it.
    const Row rows[] = {
        {1800, "AP", "Absolute Poker (pre-Cereus)", [](HandHistory* p) { return dynamic_cast<OldAPHandHistory*>(p); }},
        {1700, "UB", "Ultimate Bet (pre-Cereus)", [](HandHistory* p) { return dynamic_cast<OldUBHandHistory*>(p); }},
        {1500, "CRL", "Cryptologic Network", [](HandHistory* p) { return dynamic_cast<CryptologicHandHistory*>(p); }},
        {2300, "EL", "Everleaf", [](HandHistory* p) { return dynamic_cast<EverleafHandHistory*>(p); }},
        {1900, "TT", "Tribeca Tables Network", [](HandHistory* p) { return dynamic_cast<TribecaHandHistory*>(p); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SiteInterface* site = SiteTestKit::registeredSite(row.id);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->getSiteAbbr(), row.abbr);
        EXPECT_EQ(site->getSiteName(), row.name);
        EXPECT_EQ(site->getSiteDisplayName(), row.name);
        // Both parsers are held at the same time. Were the first released before the second is
        // made, the second could be given the same address and the comparison below would fail
        // without cause.
        SmartPointer<HandHistory> first = site->getHandHistory();
        SmartPointer<HandHistory> second = site->getHandHistory();
        EXPECT_TRUE(row.parserIs(first.get()));
        EXPECT_NE(first.get(), second.get()) << "every file gets its own parser";
        // The feeder is a temporary that lives to the end of this statement, so the cast pointer
        // may be compared with null here but must not be kept.
        EXPECT_NE(dynamic_cast<HandHistoryFeederText*>(site->getHandHistoryFeeder().get()), nullptr);
        EXPECT_FALSE(site->supportsAutoImport());
        EXPECT_FALSE(site->autoStartSuggestion());
        EXPECT_FALSE(site->getAutoImporter());
        EXPECT_EQ(site->getConfiguration(nullptr), nullptr);
        EXPECT_FALSE(site->canOpenTable(1));
        Array<WindowManager::window_detail> windows;
        WindowManager::window_detail window;
        // The window title equals the table name of the hand below, the easiest match there could
        // be. An empty result therefore comes from the site not searching, not from names that
        // differ.
        window.window_title = "Table 1";
        windows.add(window);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        HandHistoryDatabase::hand_info hand;
        hand.table_name = "Table 1";
        site->locateTableWindow(hand, windows, matched, tables);
        EXPECT_EQ(matched.getCount(), 0) << "no table search";
    }
}

// PKR shares the text feeder and the lack of automatic import with the closed sites, but it can
// open a table. The argument "anything" is arbitrary and shows that the program name returned does
// not depend on it.
TEST(ClosedSitesInterface, PKR)
{
    SiteInterface* site = SiteTestKit::registeredSite(PKRHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getSiteAbbr(), "PKR");
    EXPECT_EQ(site->getSiteName(), "PKR");
    EXPECT_NE(dynamic_cast<PKRHandHistory*>(site->getHandHistory().get()), nullptr);
    EXPECT_NE(dynamic_cast<HandHistoryFeederText*>(site->getHandHistoryFeeder().get()), nullptr);
    EXPECT_FALSE(site->supportsAutoImport());
    EXPECT_EQ(site->getSiteLaunchEXEName("anything"), "PKR");
    EXPECT_EQ(site->tableTypeRetainFlags(), "DON");
    EXPECT_TRUE(site->canOpenTable(1));
}
