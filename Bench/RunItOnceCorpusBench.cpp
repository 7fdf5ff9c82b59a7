// Parse and whole-import rates of the RunItOnce and converted-format parsers over the
// hands of the site fixtures (the corpus holds no text of these sites), repeated to at
// least 10,000 hands (SitesBenchTemplate.h), beside PokerStars over its corpus on the same
// machine. The import runs against the test server (vn_test_env_start,
// Tests/Support/test-env.sh); PokerStars reads the corpus from VN_CORPUS_DIR, the fixture
// sites ignore it (their folders are absolute) but the template asks that it be set.
#include "SitesBenchTemplate.h"

#include "Sites/Converted/ChicoHandHistory.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/RunItOnce/RunItOnceHandHistory.h"

namespace
{
VN_SITE_CORPUS_BENCH(RunItOnce, (SitesBench::Site{RunItOnceHandHistory::SITE_ID,
                                                  {VN_FIXTURE_DIR "/RunItOnce"},
                                                  {"Run It Once Poker Hand #"}}));
VN_SITE_CORPUS_BENCH(ConvertedChico, (SitesBench::Site{ChicoHandHistory::SITE_ID,
                                                       {VN_FIXTURE_DIR "/Converted"},
                                                       {"Chico Hand #", "BetOnline Hand #"}}));
VN_SITE_CORPUS_BENCH(PokerStars, (SitesBench::Site{PokerStarsHandHistory::SITE_ID,
                                                   {"fpdb/cash/Stars", "fpdb/tour/Stars"},
                                                   {"PokerStars Hand #", "PokerStars Game #", "PokerStars Zoom Hand #"}}));
}

BENCHMARK_MAIN();
