// One hand text into a hand record through the registry: the first site whose parser
// recognises the text reads it, and only the first complete hand is built.
#include <gtest/gtest.h>

#include "HandHistory/Input/HandHistoryParseText.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"

namespace
{
const char* const kTwoHands = R"(PokerStars Hand #880001:  Hold'em No Limit ($0.05/$0.10 USD) - 2024/01/15 12:00:00 ET
Table 'Vega' 6-max Seat #1 is the button
Seat 1: Ann ($10 in chips)
Seat 2: Bob ($10 in chips)
Seat 3: Cy ($10 in chips)
Bob: posts small blind $0.05
Cy: posts big blind $0.10
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Ann: raises $0.20 to $0.30
Bob: folds
Cy: folds
Uncalled bet ($0.20) returned to Ann
Ann collected $0.25 from pot
Ann: doesn't show hand
*** SUMMARY ***
Total pot $0.25 | Rake $0
Seat 1: Ann (button) collected ($0.25)
Seat 2: Bob (small blind) folded before Flop
Seat 3: Cy (big blind) folded before Flop



PokerStars Hand #880002:  Hold'em No Limit ($0.05/$0.10 USD) - 2024/01/15 12:01:00 ET
Table 'Vega' 6-max Seat #2 is the button
Seat 1: Ann ($10.15 in chips)
Seat 2: Bob ($9.95 in chips)
Seat 3: Cy ($9.90 in chips)
Cy: posts small blind $0.05
Ann: posts big blind $0.10
*** HOLE CARDS ***
Dealt to Ann [2c 7d]
Bob: folds
Cy: folds
Uncalled bet ($0.05) returned to Ann
Ann collected $0.10 from pot
Ann: doesn't show hand
*** SUMMARY ***
Total pot $0.10 | Rake $0
Seat 1: Ann (big blind) collected ($0.10)
Seat 2: Bob (button) folded before Flop
Seat 3: Cy (small blind) folded before Flop
)";

// The button sits on a seat the table does not have: the parser gives up on the hand.
const char* const kBadButton = R"(PokerStars Hand #880003:  Hold'em No Limit ($0.05/$0.10 USD) - 2024/01/15 12:02:00 ET
Table 'Vega' 9-max Seat #11 is the button
Seat 1: Ann ($10 in chips)
Seat 2: Bob ($10 in chips)
Bob: posts small blind $0.05
Ann: posts big blind $0.10
*** HOLE CARDS ***
Dealt to Ann [Ah Kd]
Bob: folds
Uncalled bet ($0.05) returned to Ann
Ann collected $0.10 from pot
*** SUMMARY ***
Total pot $0.10 | Rake $0
Seat 1: Ann (big blind) collected ($0.10)
Seat 2: Bob (small blind) folded before Flop
)";

// Converting to std::string lets the checks compare with plain literals and print readable text
// when they fail.
std::string u8(const wxString& text)
{
    return text.utf8_string();
}
}

class HandHistoryParseTextTest : public ::testing::Test
{
protected:
    // The sites the program registers at start, in their order: the Open Hand History
    // site comes after PokerStars and must never take a PokerStars text.
    void SetUp() override { ProgramSites::registerAll(); }
};

TEST_F(HandHistoryParseTextTest, FirstHandOfTheTextThroughTheFirstSiteThatRecognisesIt)
{
    HandHistoryDatabase::hand_info hand;
    HandHistoryDatabase::tourney_summary_info summary;
    // Everything below reads the filled record, so a failed parse ends the test here.
    ASSERT_TRUE(vnHandHistoryParse(wxString::FromUTF8(kTwoHands), hand, summary, false));

    EXPECT_EQ(u8(hand.hand_number), "880001");
    EXPECT_EQ(hand.site_id, PokerStarsHandHistory::SITE_ID);
    EXPECT_EQ(hand.players.getCount(), 3);
    EXPECT_EQ(u8(hand.table_name), "Vega");
    // The builder writes the normalised text.
    EXPECT_TRUE(hand.normalized_text.Contains("880001")) << u8(hand.normalized_text);
    // The record's number alone would not show a second hand appended to the text, so the text is
    // searched for it as well.
    EXPECT_FALSE(hand.normalized_text.Contains("880002"));

    // The builder itself, for callers that keep it.
    SmartPointer<HandHistoryDatabase> builder = vnHandHistoryParseReturnHHDB(wxString::FromUTF8(kTwoHands), true);
    // The builder is dereferenced from here on, and the call gives an empty pointer for text that
    // no site recognises, as the next test shows.
    ASSERT_TRUE(builder);
    EXPECT_EQ(u8(builder->hand.hand_number), "880001");
    EXPECT_FALSE(builder->hasError());
    EXPECT_TRUE(builder->write_text);
    EXPECT_TRUE(builder->embed_history);
    // The second argument decides embed_history: true gave it above, false leaves it off. The
    // temporary pointer keeps its builder alive until the whole expression is done.
    EXPECT_FALSE(vnHandHistoryParseReturnHHDB(wxString::FromUTF8(kTwoHands), false)->embed_history);
    EXPECT_EQ(builder->parser, nullptr) << "the builder must not point at the parser that is gone";
}

TEST_F(HandHistoryParseTextTest, UnrecognisedTextLeavesTheRecordsUntouched)
{
    HandHistoryDatabase::hand_info hand;
    // A default record has nothing to lose, so both records get a marker first. Clearing or
    // filling them before a site is found would destroy it.
    hand.hand_number = "keep";
    HandHistoryDatabase::tourney_summary_info summary;
    summary.tourney_number = "keep";
    EXPECT_FALSE(vnHandHistoryParse("Not a hand history at all\nsecond line", hand, summary, false));
    EXPECT_EQ(u8(hand.hand_number), "keep");
    EXPECT_EQ(u8(summary.tourney_number), "keep");
    // Empty text is recognised by no site either, and the result is an empty pointer instead of a
    // builder without a hand.
    EXPECT_FALSE(vnHandHistoryParseReturnHHDB(wxString(), false));
}

TEST_F(HandHistoryParseTextTest, ParseErrorIsLoggedOnceAndTheCallStillSucceeds)
{
    // The folder has to be in place before the parse, because the error is logged during that call
    // and read back from there.
    TestSupport::LoggedUserFolder user;
    HandHistoryDatabase::hand_info hand;
    // True here means that a site took the text, not that the hand is good. A caller that needs to
    // know about the error cannot rely on this result.
    EXPECT_TRUE(vnHandHistoryParse(wxString::FromUTF8(kBadButton), hand, false));

    const std::vector<wxString> lines = user.logged("HandHistoryDatabaseImport");
    // Exactly one line, so the same error is not logged again on the way out. The checks below
    // index the first line and need it to exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].StartsWith("Parse Error: Site: PokerStars, Hand #: 880003, Error: "))
        << u8(lines[0]);
    EXPECT_TRUE(lines[0].Contains("Invalid button value")) << u8(lines[0]);
}
