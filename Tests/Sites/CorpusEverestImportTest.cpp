// The Everest corpus through the site the program registers: the session files of the
// cash and tournament folders (named ".txt"), hands counted by their "<HAND " elements.
#include <gtest/gtest.h>

#include "Sites/Everest/EverestHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusEverest, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Everest",
                                                    EverestHandHistory::SITE_ID,
                                                    {"fpdb/cash/Everest/Flop", "fpdb/tour/Everest"},
                                                    {"<HAND "},
                                                    {}}),
                         SiteCorpus::testName);
