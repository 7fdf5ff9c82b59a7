// The Winning Poker Network corpus through the site the program registers: the native
// client text (UTF-8 and UTF-16), the newer "Hand #" text and the back-office downloads of
// cash and tournament folders, hands counted by their first lines. Stud and six-plus
// hands are refused with the parser's message naming file and hand.
#include <gtest/gtest.h>

#include "Sites/Winning/YatahayHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusWinning, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Winning",
                                                    YatahayHandHistory::SITE_ID,
                                                    {"fpdb/cash/Winning", "fpdb/tour/Winning"},
                                                    {"Game started at:", "Hand #", "Game Hand #"},
                                                    {{"7-Stud-", "Unsupported game type"},
                                                     {"7Stud-", "Unrecognized game type: "},
                                                     {"6+Holdem-", "Unsupported game type"},
                                                     // Its betting names other players than its summary.
                                                     {"no.flop.", "Uncalled bet is greater than total bet"}}}),
                         SiteCorpus::testName);
