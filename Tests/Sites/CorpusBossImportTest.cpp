// The Boss Media corpus through the site the program registers: the client's session files
// of the cash and tournament folders (named ".txt"), hands counted by their "<HISTORY "
// elements. Five-card draw and the Omaha variant the parser does not read are refused
// with their message. From the 100/200 level on, the CAD tournament's records leave out the
// antes that the pots hold, so those hands are refused as not adding up (one more as a bet
// beyond the stack the records give).
#include <gtest/gtest.h>

#include "Sites/Boss/BossHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusBoss, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Boss",
                                                    BossHandHistory::SITE_ID,
                                                    {"fpdb/cash/Boss/Flop", "fpdb/cash/Boss/Draw",
                                                     "fpdb/tour/Boss/Flop"},
                                                    {"<HISTORY "},
                                                    {{"5CD-PL-EUR-", "Unrecognized game type: "},
                                                     {"omatu", "Unrecognized game type: "},
                                                     {"NLHE-CAD-MTT-201101.txt", "", false}},
                                                    {}}),
                         SiteCorpus::testName);
