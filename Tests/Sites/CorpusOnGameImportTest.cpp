// The OnGame corpus through the site the program registers: every P5 file of the cash
// (hold'em, omaha, draw, stud) and tournament folders, hands counted by their
// "***** History for hand " lines. Draw and stud are games the parser does not read, and
// the play-money file's hands are refused as play money.
// The one hand whose text leaves an ante's unmatched part unreturned is refused by the
// hand record builder as a pot that does not add up.
#include <gtest/gtest.h>

#include "Sites/OnGame/OnGameHandHistory.h"
#include "Support/SiteCorpusImport.h"

INSTANTIATE_TEST_SUITE_P(CorpusOnGame, CorpusSiteImport,
                         testing::Values(SiteCorpus{"OnGame",
                                                    OnGameHandHistory::SITE_ID,
                                                    {"fpdb/cash/OnGame/Flop", "fpdb/cash/OnGame/Draw",
                                                     "fpdb/cash/OnGame/Stud", "fpdb/tour/OnGame"},
                                                    {"***** History for hand "},
                                                    {{"/Draw/", "Unrecognized game type: "},
                                                     {"/Stud/", "Unrecognized game type: "},
                                                     {"-play-", "{FILE}Play money hands are not supported."},
                                                     // Both players all in with their antes: the text
                                                     // gives the pot without the unmatched part of the
                                                     // larger ante and no line returns it.
                                                     {"ante.all.in", "Invalid pot size ("}},
                                                    {}}),
                         SiteCorpus::testName);
