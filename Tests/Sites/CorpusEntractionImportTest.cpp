// The IGT Poker Network (Entraction) corpus through the site the program registers: every
// cash and tournament file, hands counted by their "Game # " lines.
#include <gtest/gtest.h>

#include "Sites/Entraction/EntractionHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusEntraction, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Entraction",
                                                    EntractionHandHistory::SITE_ID,
                                                    {"fpdb/cash/Entraction/Flop", "fpdb/tour/Entraction/Flop"},
                                                    {"Game # "},
                                                    {},
                                                    {}}),
                         SiteCorpus::testName);
