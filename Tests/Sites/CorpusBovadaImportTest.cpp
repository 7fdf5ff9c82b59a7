// The Bovada, Ignition and Bodog corpus through the site the program registers: the old
// and new formats, Zone Poker, the tournament kinds named by the file names, damaged and
// partial hands; stud refused as a game the parser does not read.
#include <gtest/gtest.h>

#include "Sites/Bovada/BovadaHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
const std::vector<std::string> kBovadaFolders = {"fpdb/cash/Bovada/Flop", "fpdb/cash/Bovada/Stud",
                                                 "fpdb/tour/Bovada/Flop", "fpdb/tour/Bovada/Stud"};
const std::vector<std::string> kBovadaHeaders = {"Bovada Hand #", "Ignition Hand #", "Bodog Hand #",
                                                 "Bodog.com Hand #"};
}

INSTANTIATE_TEST_SUITE_P(CorpusBovada, CorpusSiteImport,
                         testing::Values(SiteCorpus{"Bovada", BovadaHandHistory::SITE_ID, kBovadaFolders,
                                                    kBovadaHeaders, {}, {}}),
                         SiteCorpus::testName);
