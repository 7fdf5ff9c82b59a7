// The 888 corpus through the site the program registers: every cash and tournament hand
// file of the brands the client writes ("Cassava", "888poker", "888.ro", "888poker.ca-on"),
// and every tournament summary, read with the shipped content file "888.cfg".
#include <gtest/gtest.h>

#include "Sites/Pacific/PacificHandHistory.h"
#include "Sites/Pacific/PacificOptions.h"
#include "Support/SiteCorpusImport.h"

namespace
{
// The shipped brand list, as the content updater installs it at start.
class PacificContentFile : public testing::Environment
{
public:
    void SetUp() override { PacificOptions::resetForTests(wxString(VN_SOURCE_DIR) + "/Data/Config/888.cfg"); }
};

const testing::Environment* const g_content = testing::AddGlobalTestEnvironment(new PacificContentFile);

SiteCorpus pacificHands()
{
    return SiteCorpus{"Pacific",
                      PacificHandHistory::SITE_ID,
                      {"fpdb/cash/PacificPoker/Flop", "fpdb/tour/PacificPoker/Flop"},
                      {"***** Cassava Hand History for Game", "***** 888poker Hand History for Game",
                       "***** 888.ro Hand History for Game", "***** 888poker.ca-on Hand History for Game",
                       "***** 888poker Snap Poker Hand History for Game"},
                      {// The Swedish and the Polish clients write card names of their own ("Knh", "8Pik",
                       // and "Dd" for the queen, which only the builder finds wrong).
                       {"Swedish", ""},
                       {"non.english.post.both", "Unable to locate player cards"},
                       // The Dutch client writes "H" (heer) for the king.
                       {"dutch", "Invalid down cards"},
                       // An observer's copy with a garbled flop card ("Kns").
                       {"observed.hand", "Invalid flop line encountered: "},
                       // The big blind folds before posting: the hand was cancelled.
                       {"cancelled.hand", "Big Blind not posted"},
                       // Every seat without a name.
                       {"blank.player.names", "Duplicate player"},
                       // The anonymised copies lost the date of the hand.
                       {"space.delimiter", "Invalid date specified in hand history"},
                       {"BLAST", "Invalid date specified in hand history"},
                       // Nobody collects the pot.
                       {"no.pot.awarded", "Encountered unexpected end of hand history."},
                       // The winner collects less than he put in: the builder takes more rake
                       // than a winner's profit for a mistake.
                       {"rake.greater.than.25.pct", "Invalid pot size[3]"},
                       // The client's collect line is short of the all-in pot.
                       {"all.in.blind.bad.pot", "Invalid pot size/winnings"}},
                      {}};
}

}

INSTANTIATE_TEST_SUITE_P(CorpusPacific, CorpusSiteImport, testing::Values(pacificHands()), SiteCorpus::testName);
