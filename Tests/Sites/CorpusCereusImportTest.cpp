// The Cereus Network corpus through the site the program registers: the Absolute Poker
// cash files, hands counted by their "Stage #" lines, stored with their money balanced.
#include <gtest/gtest.h>

#include "Sites/Cereus/CereusHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusCereus, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Cereus",
                                                    CereusHandHistory::SITE_ID,
                                                    {"fpdb/cash/Absolute/Flop"},
                                                    {"Stage #"},
                                                    {},
                                                    {}}),
                         SiteCorpus::testName);
