// The Full Tilt corpus through the site the program registers: every cash and tournament
// file (UTF-16, UTF-8 with its mark, ASCII), hands counted by their game-number titles.
// Draw, stud, razz and five-card Omaha hands, and the other games that are neither Hold'em
// nor Omaha, are refused with their messages.
#include <gtest/gtest.h>

#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(
    CorpusFullTilt, CorpusSiteImport,
    testing::Values(SiteCorpus{"FullTilt",
                               FullTiltHandHistory::SITE_ID,
                               {"fpdb/cash/FTP/Flop", "fpdb/cash/FTP/Draw", "fpdb/cash/FTP/Mix", "fpdb/cash/FTP/Stud",
                                "fpdb/tour/FTP/Flop", "fpdb/tour/FTP/Draw", "fpdb/tour/FTP/Stud"},
                               {"Full Tilt Poker Game #", "FullTiltPoker Game #"},
                               {{"Draw-Limit-USD-20-40-201101.Partial", "Partial hand history skipped: "},
                                {"/Draw/", "Unrecognized game type: "},
                                {"/Stud/", "Unrecognized game type: "},
                                {"5-Card-PLO", "{FILE}5 Card Omaha is not supported"},
                                {"/Mix/", "Unrecognized game type: ", false},
                                // Irish (four cards, two thrown after the flop) and Courchevel
                                // (five cards, one shown) are neither Hold'em nor Omaha.
                                {"NL-Irish-", "Unrecognized game type: "},
                                {"PL-Courchevel-", "Unrecognized game type: "},
                                // A hand rebuilt from its summary has no stacks; the builder
                                // refuses its bets.
                                {"Matrix-USD-26-201211.match4", "Player Player4 bet 15.00 with zero stack", false}},
                               {}}),
    SiteCorpus::testName);
