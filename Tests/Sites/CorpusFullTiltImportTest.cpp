// The Full Tilt corpus through the site the program registers: every cash and tournament
// file (UTF-16, UTF-8 with its mark, ASCII), hands counted by their game-number titles.
// Draw, stud, razz and five-card Omaha hands are refused with their messages.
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
                               {{"/Draw/", "Unrecognized game type: "},
                                {"/Stud/", "Unrecognized game type: "},
                                {"5-Card-PLO", "5 Card Omaha is not supported"},
                                {"/Mix/", "Unrecognized game type: ", false}},
                               {}}),
    SiteCorpus::testName);
