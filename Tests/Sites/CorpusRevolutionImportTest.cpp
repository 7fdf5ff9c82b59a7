// The Revolution corpus through the site the program registers: every cash and tournament
// file, hands counted by their "Hand#" lines (some files begin with two byte-order marks,
// the second one written as text), the play-money file refused by name.
#include <gtest/gtest.h>

#include "Sites/Revolution/CakeHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusRevolution, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Revolution",
                                                    CakeHandHistory::SITE_ID,
                                                    {"fpdb/cash/Cake/Flop", "fpdb/tour/Cake/Flop"},
                                                    {"Hand#", "\xEF\xBB\xBFHand#", "\xC3\xAF\xC2\xBB\xC2\xBFHand#"},
                                                    {{"NLHE-play-", "{FILE}Play money hands are not supported."}}}),
                         SiteCorpus::testName);
