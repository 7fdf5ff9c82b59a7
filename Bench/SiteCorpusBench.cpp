// Parse and whole-import rates of each site over the hands of its corpus, repeated to at
// least 10,000 hands (SitesBenchTemplate.h); the import runs against the test server
// (vn_test_env_start, Tests/Support/test-env.sh) and the corpus is read from VN_CORPUS_DIR.
#include "SitesBenchTemplate.h"

#include "Sites/GGPoker/GGPokerInterface.h"
#include "Sites/Party/PartyHandHistory.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"

namespace
{
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));
VN_SITE_CORPUS_BENCH(GGPoker, (SitesBench::Site{GGPokerInterface::SITE_ID,
                                                {"fpdb/cash/GGPoker/Flop", "fpdb/tour/GGPoker/Flop"},
                                                {"Poker Hand #"}}));
VN_SITE_CORPUS_BENCH(Party, (SitesBench::Site{PartyHandHistory::SITE_ID,
                                              {"fpdb/cash/PartyPoker", "fpdb/tour/PartyPoker"},
                                              {"***** Hand History for Game ", "***** Hand History For Game "}}));
}

BENCHMARK_MAIN();
