// The PokerStars site as the program registers it at start: which fast-fold pool a table
// belongs to.
#include <gtest/gtest.h>

#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/ProgramSites.h"

namespace
{
TEST(PokerStarsInterface, FastFoldTableBelongsToThePoolNamedBeforeItsNumber)
{
    ProgramSites::registerAll();
    SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(PokerStarsHandHistory::SITE_ID);
    ASSERT_NE(site, nullptr) << "PokerStars is not registered";
    EXPECT_EQ(site->getSiteName(), "PokerStars");

    struct Case
    {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"Aludra #3", "Aludra", true},                  // a pool table and its pool
        {"Aludra II #12", "Aludra II", true},           // blanks inside the pool's name stay
        {"Aludra", "Aludra", true},                     // two equal names without a number
        {"Aludra#3", "Aludra#3", false},                // "#" without a blank: nothing is left
        {"Aludra#3", "", true},                         // ... which is the empty name
        {"Aludra #3", "aludra", false},                 // letter case counts
        {"Aludra", "aludra", false},
        {"Aludra #3 #4", "Aludra", true},               // cut at the first " #"
        {"Aludra #3", "Aludra #3", false},              // the first is always cut
        {"Aludra", "Aludra #3", false},                 // the second is never cut
        {"Aludra #3", "Aludra ", false},                // no blank is added or taken
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        EXPECT_EQ(site->isSameFastFoldTable(c.first, c.second), c.same);
    }
}
} // namespace
