// What the program installs at start for the lookup tables: the registered sites in the
// lookup tables (also those registered before), and the hooks of the hand record builder,
// the import writer, the hand-text reader, the PokerStars parser and the manual import
// answering from the lookup manager.
#include <string>

#include <gtest/gtest.h>

#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportManual.h"
#include "Import/LookupServices.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/ProgramSites.h"

namespace
{
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}
} // namespace

TEST(LookupServices, TheProgramsSitesAndHooksAnswerFromTheLookupTables)
{
    ProgramSites::registerAll(); // before the install, as tests of other parts may have done
    LookupServices::install();
    LookupManager& lookups = LookupManager::sm_inst;
    const int stars = PokerStarsHandHistory::SITE_ID;
    EXPECT_EQ(utf8(lookups.getSiteName(stars)), "PokerStars");
    EXPECT_EQ(lookups.getSiteId("PokerStars"), stars);
    // A second install adds no site twice.
    const int count = lookups.getSites().getCount();
    LookupServices::install();
    EXPECT_EQ(lookups.getSites().getCount(), count);

    EXPECT_EQ(utf8(HandHistoryDatabase::siteName(stars)), "PokerStars");
    EXPECT_EQ(utf8(HandHistoryDatabase::tableTypeDescFor(1, 9, "T", "SB")), "STT Turbo SNG BOUNTY");
    int tables = -1, seats = -1;
    wxString speed, flags;
    HandHistoryDatabase::tourneyTableTypeInfo("STT (6 max) Super-Turbo BOUNTY", tables, seats, speed, flags);
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(seats, 6);
    EXPECT_EQ(utf8(speed + flags), "SB");
    EXPECT_TRUE(ImportManual::services().tableTypeDesc);

    // A limit the import writer creates reaches the lookup tables with its signal.
    struct Seen
    {
        int id = 0;
        void changed(int value) { id = value; }
    } seen;
    Slot slot = lookups.m_limitsChanged.connect(
        new SlotT_MemFunc<Seen, int>(&lookups.m_limitsChanged, &seen, &Seen::changed));
    HandHistoryDatabaseImport::LookupHooks hooks =
        HandHistoryDatabaseImport::setLookupHooks(HandHistoryDatabaseImport::LookupHooks());
    HandHistoryDatabaseImport::setLookupHooks(hooks);
    ASSERT_TRUE(hooks.setLimit && hooks.filterId);
    EXPECT_EQ(hooks.filterId(1, true, false, false, true, false), 20);
    HandHistoryDatabaseImport::limit_info limit;
    limit.id = 4242;
    limit.name = "$2/$4 NL (6 max)";
    limit.gameClass = 1;
    limit.currency = "USD";
    limit.amt_bb = 4;
    hooks.setLimit(limit);
    EXPECT_EQ(seen.id, 4242);
    EXPECT_EQ(utf8(lookups.getLimitDesc(4242)), "$2/$4 NL (6 max)");
}
