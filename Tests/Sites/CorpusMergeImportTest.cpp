// The Merge corpus through the site the program registers: every XML hand file (".xml",
// and ".txt" files holding XML records) converted by the Merge feeder and read by the
// Merge parser into the test database, with the games the parser does not read refused.
#include <gtest/gtest.h>

#include "Sites/Merge/MergeHandHistory.h"
#include "Support/SiteCorpusImport.h"

namespace
{
const std::vector<std::string> kMergeFolders = {"fpdb/cash/Merge/Flop", "fpdb/cash/Merge/Draw",
                                                "fpdb/cash/Merge/Mixed", "fpdb/cash/Merge/Stud",
                                                "fpdb/tour/Merge/Flop", "fpdb/tour/Merge/Mixed"};

SiteCorpus mergeCorpus(const std::string& name, const std::string& extension)
{
    SiteCorpus site{name,
                    MergeHandHistory::SITE_ID,
                    kMergeFolders,
                    // Every hand is one game record.
                    {"<game id="},
                    {{"3-Draw-Limit", "Unrecognized game type: "},
                     {"5-Carddraw", "Unrecognized game type: "},
                     {"Badugi", "Unrecognized game type: "},
                     {"/Stud/", "Unrecognized game type: "},
                     {"HORSE", "Unrecognized game type: "},
                     // The all-in small blind is written as 0 while the winnings count it.
                     {"allin.blind", "Invalid pot size/winnings"}},
                    // A cancelled hand is written to the log only (see MergeFeederTest).
                    {{"Cancelled.hand", "a cancelled hand goes to the log"}}};
    site.extension = extension;
    return site;
}
}

INSTANTIATE_TEST_SUITE_P(CorpusMerge, CorpusSiteImport,
                         testing::Values(mergeCorpus("MergeXml", ".xml"), mergeCorpus("MergeTxt", ".txt")),
                         SiteCorpus::testName);
