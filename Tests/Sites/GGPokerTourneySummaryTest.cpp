// GGPoker tournament summaries, read from the fixture files beside this test: the header
// and details (buy-in forms, a bounty found from the prize pool, a summary cut short), the
// results (ordinal places, re-entries, players still playing, the hero's place and
// bounties, satellite seats), the places and rebuys that tournament hands report, and the
// room a damaged player count may take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GGPokerTestSupport.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;
using GGPokerTest::ggSource;

// VN_SOURCE_DIR is a string literal that the compiler joins to the path, so the fixtures are found
// whatever directory the tests are started from.
std::string fixture(const std::string& name)
{
    const wxString path = wxString(VN_SOURCE_DIR "/Tests/Sites/Fixtures/GGPoker/") + wxString::FromUTF8(name);
    return TestSupport::readFile(path);
}

// The compared list names the events that are checked. A name given there without a line in
// expected means that the event must not come, as with onTnySumPlace in the row of the truncated
// summary. Rows that leave the list out check only part of what a file yields: the table type row
// names no places, although the row before it reads the same file and expects twelve.
EventCase summaryCase(const std::string& what, const std::string& file, std::vector<std::string> expected,
                      std::vector<std::string> compared = {})
{
    // The two lists are taken by value and moved on, so they must not be read after this line. The
    // file name is still needed below and is passed without a move.
    EventCase row(what, fixture(file), std::move(expected), std::move(compared));
    row.fileName = file;
    return row;
}

// Events are listed in the order they are expected, repeats included. A place normally stands more
// than once, because the parser reports its whole list of places at each of the blank lines that
// close a summary; a change to that reporting alters nearly every row here.
std::vector<EventCase> summaryRows()
{
    // Some figures explained. In the bounty file the buy-in is first $10 and then $8.00 with a
    // bounty of 2, which together make the same 10; Hero's 3 rebuys at 10 each cost 30. Two
    // satellite seats of 109 make a pool of 218, so Alice and Bob get 109 each with the flag set,
    // and Hero in third gets 0. When the pool does not divide into whole seats, the prizes stay 0
    // and the flag stays false.
    return {
        summaryCase("a Spin & Gold summary: header, buy-in, three players, the hero's place",
                    "GG20230501-Tournament-12345-SpinGold.txt",
                    {"onTnySumBegin('12345', false, false, false, true, false)", "onTnySumTourneyType(0, 'Holdem')",
                     "onTnySumBuyin('$9.60', '$0.40', false)", "onTnySumPlayerCount(3)",
                     "onTnySumTableTypeInfo(1, 3, 'H', 'S')", "onTnySumTableTypeInfo(1, 3, 'H', 'S')",
                     "onTnySumPrizePool(20)", "onTnySumWhen(2023-05-01 16:00:00, 2023-05-01 16:00:00)",
                     "onTnySumPlace('Hero', 1, 20, false, 0, false)", "onTnySumPlace('Hero', 1, 20, false, 0, false)",
                     "onTnySumPlace('Hero', 1, 20, false, 0, false)", "onTnySumPlace('Hero', 1, 20, false, 0, false)",
                     "onTnySumEnd()"},
                    {"onTnySumBegin", "onTnySumTourneyType", "onTnySumBuyin", "onTnySumBounty", "onTnySumPlayerCount",
                     "onTnySumTableTypeInfo", "onTnySumPrizePool", "onTnySumWhen", "onTnySumPlace", "onTnySumEnd",
                     "onWarning", "onError"}),
        summaryCase("a bounty found from the pool, re-entries, still playing, the hero's bounties",
                    "GG20230501-Tournament-20001-Bounty.txt",
                    {"onTnySumBuyin('$10', '$0', false)", "onTnySumBuyin('$8.00', '$0', false)", "onTnySumBounty(2)",
                     "onTnySumWhen(2023-05-01 16:00:00, 2023-05-01 19:30:00)", "onTnySumRebuy(10)", "onTnySumAddon(10)",
                     "onTnySumRebuys('Carol', 1, 10, 0, false)", "onTnySumForceUpdate(true)",
                     "onTnySumRebuys('Hero', 3, 30, 0, false)", "onTnySumBounties('Bob', 2, false)", "onTnySumEnd()",
                     "onTnySumPlace('Hero', 3, 100, false, 0, false)", "onTnySumPlace('Alice', 1, 300, false, 0, false)",
                     "onTnySumPlace('Bob', 2, 200, false, 0, false)", "onTnySumPlace('Carol', 4, 50, false, 0, false)",
                     "onTnySumPlace('Dave [51]', 5, 40, false, 0, false)", "onTnySumPlace('Eve', 0, 0, true, 0, false)",
                     "onTnySumPlace('Hero', 3, 100, false, 0, false)", "onTnySumPlace('Alice', 1, 300, false, 0, false)",
                     "onTnySumPlace('Bob', 2, 200, false, 0, false)", "onTnySumPlace('Carol', 4, 50, false, 0, false)",
                     "onTnySumPlace('Dave [51]', 5, 40, false, 0, false)", "onTnySumPlace('Eve', 0, 0, true, 0, false)",
                     "onTnySumEnd()"}),
        summaryCase("the table type follows the flags the summary gathers", "GG20230501-Tournament-20001-Bounty.txt",
                    {"onTnySumTableTypeInfo(0, 9, 'N', '')", "onTnySumTableTypeInfo(0, 9, 'N', 'B')",
                     "onTnySumTableTypeInfo(0, 9, 'N', 'BE')"}),
        summaryCase("a buy-in of fractions of a cent", "GG20230501-Tournament-20002-Micro.txt",
                    {"onTnySumBuyin('$0.05', '$0.00', false)", "onTnySumPlace('Hero', 3, 2, false, 0, false)",
                     "onTnySumPlace('Hero', 3, 2, false, 0, false)", "onTnySumEnd()"},
                    {"onTnySumBuyin", "onTnySumPlace", "onTnySumEnd"}),
        summaryCase("a buy-in of plain numbers is play money", "GG20230501-Tournament-20003-Points.txt",
                    {"onTnySumBuyin('P10', 'P1', false)", "onTnySumTableTypeInfo(1, 2, 'N', 'S')",
                     "onTnySumPlace('Hero', 1, 20, false, 0, false)", "onTnySumPlace('Bob', 2, 10, false, 0, false)",
                     "onTnySumPlace('Hero', 1, 20, false, 0, false)", "onTnySumPlace('Bob', 2, 10, false, 0, false)"}),
        summaryCase("a satellite whose pool pays two seats", "GG20230501-Tournament-20004-Satellite218.txt",
                    {"onTnySumPlace('Hero', 3, 0, false, 0, false)", "onTnySumPlace('Alice', 1, 109, true, 0, false)",
                     "onTnySumPlace('Bob', 2, 109, true, 0, false)", "onTnySumPlace('Hero', 3, 0, false, 0, false)",
                     "onTnySumPlace('Alice', 1, 109, true, 0, false)", "onTnySumPlace('Bob', 2, 109, true, 0, false)"}),
        summaryCase("a satellite whose pool is no whole number of seats", "GG20230501-Tournament-20005-Satellite200.txt",
                    {"onTnySumPlace('Hero', 3, 0, false, 0, false)", "onTnySumPlace('Alice', 1, 0, false, 0, false)",
                     "onTnySumPlace('Bob', 2, 0, false, 0, false)", "onTnySumPlace('Hero', 3, 0, false, 0, false)",
                     "onTnySumPlace('Alice', 1, 0, false, 0, false)", "onTnySumPlace('Bob', 2, 0, false, 0, false)"}),
        summaryCase("the hero's place 123 and what the hero received", "GG20230501-Tournament-20006-HeroPlace.txt",
                    {"onTnySumPlace('Hero', 123, 12.5, false, 0, false)", "onTnySumPlace('Hero', 123, 12.5, false, 0, false)",
                     "onTnySumPlace('Hero', 123, 12.5, false, 0, false)", "onTnySumPlace('Hero', 123, 12.5, false, 0, false)",
                     "onTnySumEnd()"},
                    {"onTnySumPlace", "onTnySumEnd"}),
        summaryCase("a summary that finished before its player count", "GG20230501-Tournament-20007-Truncated.txt",
                    {"onTnySumWhen(2023-05-01 16:00:00, 2023-05-01 19:30:00)", "onTnySumEnd()",
                     "onWarning('Truncated summary data', false)"},
                    {"onTnySumWhen", "onTnySumEnd", "onWarning", "onTnySumPlace"}),
        summaryCase("bounties of a hero place that names no result are not reported",
                    "GG20230501-Tournament-20009-BountyBeyond.txt",
                    {"onTnySumEnd()", "onTnySumPlace('Hero', 7, 0, false, 0, false)",
                     "onTnySumPlace('Hero', 7, 0, false, 0, false)", "onTnySumEnd()"},
                    {"onTnySumEnd", "onTnySumPlace", "onTnySumBounties", "onError"}),
    };
}

// A tournament hand from its header to the showdown: three players, level 10/20.
std::string tourneyHand(const std::string& date = "2023/05/01 12:00:00")
{
    // The text stops right after the hole cards line, so that a caller can append a rebuy line or
    // the showdown. The $9+$1 buy-in is what the rebuy rows divide by, and the date is a parameter
    // because those rows turn on it.
    return "Poker Hand #TM4001: Tournament #700, $9+$1 Hold'em No Limit - Level1 (10/20) - " + date + "\n"
           "Table '1' 9-max Seat #1 is the button\n"
           "Seat 1: A (1000 in chips)\nSeat 2: B (1000 in chips)\nSeat 3: C (1000 in chips)\n"
           "B: posts small blind 10\nC: posts big blind 20\n*** HOLE CARDS ***\n";
}

// The finishes go between the pot being collected and the summary section, and each of them must
// end in a newline or it would run into the next line. With an empty string the hand names no
// finisher, and the rebuy rows then expect place 0 for A.
std::string showdownEnd(const std::string& finishes)
{
    // The amounts fit the blinds of tourneyHand. A has posted nothing and puts in 1000, B adds 990
    // to the small blind of 10, and C adds 980 to the big blind of 20, which gives the pot of 3000
    // that A collects. A change to the stacks or blinds there needs a matching change here.
    return "A: raises 980 to 1000 and is all-in\nB: calls 990 and is all-in\nC: calls 980 and is all-in\n"
           "*** SHOWDOWN ***\nA collected 3000 from pot\n" + finishes +
           "*** SUMMARY ***\nTotal pot 3000 | Rake 0 | Jackpot 0 | Bingo 0\n"
           "Seat 1: A (button) showed [Ah Ad] and won (3000)\nSeat 2: B (small blind) showed [Kh Kd] and lost\n"
           "Seat 3: C (big blind) showed [Qh Qd] and lost\n\n";
}

// The last value in some rows is the time zone the row is read in. The rebuy rows set it because
// the same hand gives different counts in different zones.
std::vector<EventCase> handRows()
{
    // Rebuy counts are whole numbers. With the fee in the price, $18 over $10 gives 1; without it,
    // $18 over $9 gives 2. The two rows at 03:00 on 1 March fit a hand time read as UTC: in New
    // York that is still 22:00 on 29 February, before the change, while in Tokyo it is noon on 1
    // March, after it. In the first row the ticket lines give places 1, 2 and 3, and the final
    // places, in the order of the finish lines, are then all 1.
    return {
        {"three winners of the same prize are all first",
         tourneyHand() + showdownEnd("C finished the tournament in 3rd place and received $0.\n"
                                     "B finished the tournament in 2nd place and received $0.\n"
                                     "A wins the tournament and receives $0 - congratulations!\n"
                                     "A wins a 'Step 3 Ticket'\nB wins a 'Step 3 Ticket'\nC wins a 'Step 3 Ticket'\n"),
         {"onTnySumTableTypeInfo(1, 9, 'N', 'TS')", "onTnySumPlace('A', 1, 0, true, 0, false)",
          "onTnySumTableTypeInfo(1, 9, 'N', 'TS')", "onTnySumPlace('B', 2, 0, true, 0, false)",
          "onTnySumTableTypeInfo(1, 9, 'N', 'TS')", "onTnySumPlace('C', 3, 0, true, 0, false)",
          "onTnySumPlace('C', 1, 0, false, 0, false)", "onTnySumPlace('B', 1, 0, false, 0, false)",
          "onTnySumPlace('A', 1, 0, false, 0, false)"}},
        {"two records keep their places",
         tourneyHand() + showdownEnd("B finished the tournament in 2nd place and received $0.\n"
                                     "A wins the tournament and receives $0 - congratulations!\n"
                                     "A wins a 'Step 3 Ticket'\nB wins a 'Step 3 Ticket'\n"),
         {"onTnySumPlace('A', 1, 0, true, 0, false)", "onTnySumPlace('B', 2, 0, true, 0, false)",
          "onTnySumPlace('B', 2, 0, false, 0, false)", "onTnySumPlace('A', 1, 0, false, 0, false)"},
         {"onTnySumPlace"}},
        {"a rebuy of $18 after 1 March 2016 is one buy-in and fee",
         tourneyHand() + "A re-buys and receives 1000 chips for $18\n" + showdownEnd(""),
         {"onTnySumPlace('A', 0, 0, false, 0, false)", "onTnySumRebuys('A', 1, 18, 0, false)"},
         {"onTnySumPlace", "onTnySumRebuys", "onError"}, "America/New_York"},
        {"before 1 March 2016 the fee is not part of the price",
         tourneyHand("2016/02/20 12:00:00") + "A re-buys and receives 1000 chips for $18\n" + showdownEnd(""),
         {"onTnySumPlace('A', 0, 0, false, 0, false)", "onTnySumRebuys('A', 2, 18, 0, false)"},
         {"onTnySumPlace", "onTnySumRebuys", "onError"}, "America/New_York"},
        {"the fee counts from midnight of the computer's zone",
         tourneyHand("2016/03/01 03:00:00") + "A re-buys and receives 1000 chips for $18\n" + showdownEnd(""),
         {"onTnySumRebuys('A', 2, 18, 0, false)"}, {"onTnySumRebuys"}, "America/New_York"},
        {"the same hand read in a zone east of UTC",
         tourneyHand("2016/03/01 03:00:00") + "A re-buys and receives 1000 chips for $18\n" + showdownEnd(""),
         {"onTnySumRebuys('A', 1, 18, 0, false)"}, {"onTnySumRebuys"}, "Asia/Tokyo"},
    };
}
}

TEST(GGPokerTourneySummary, SummaryFilesFromHeaderToPlaces)
{
    // The source fills the currency signs itself before it makes a parser. The tests below build
    // their parser by hand and have to do that first.
    expectEvents(ggSource(), summaryRows());
}

TEST(GGPokerTourneySummary, PlacesAndRebuysOfTournamentHands)
{
    expectEvents(ggSource(), handRows());
}

TEST(GGPokerTourneySummary, OneBlankLineReportsAndTheSecondEnds)
{
    CurrencyManager::m_inst.init();
    GGPokerHandHistory parser;
    // The recorder is attached before any text is fed, since it can only keep events raised after
    // that.
    ParseEventRecorder recorder(parser);
    // The text ends with the newline of the place line and one more, which makes exactly one blank
    // line.
    feedText(parser, "Tournament #30001, Daily, Hold'em No Limit\nBuy-in: $9+$1\n10 Players\nTotal Prize Pool: $100\n"
                     "Tournament started 2023/05/01 12:00:00\n1st : Hero, $50\n\n");
    // The parser has reported its place but still waits among the places, so the summary is not
    // closed yet.
    EXPECT_EQ(parser.getParseState(), GGPokerHandHistory::stateTnySumPlace);
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace").size(), 1u);
    EXPECT_TRUE(recorder.eventsNamed("onTnySumEnd").empty());
    feedText(parser, "\n");
    EXPECT_EQ(parser.getParseState(), GGPokerHandHistory::stateGameInfo);
    // The recorder keeps everything since the start, so 2 means one report for each blank line,
    // not two new ones.
    EXPECT_EQ(recorder.eventsNamed("onTnySumPlace").size(), 2u);
    EXPECT_EQ(recorder.eventsNamed("onTnySumEnd").size(), 1u);
}

TEST(GGPokerTourneySummary, DamagedPlayerCountReservesLittleAndTheListStillGrows)
{
    CurrencyManager::m_inst.init();
    // The count as written in a damaged file, and one beyond what an int holds.
    for (const char* count : {"2000000000", "4000000000"})
    {
        // A new parser for each count, so that the places and the room kept by the first pass
        // cannot hide what the second one does.
        GGPokerHandHistory parser;
        ParseEventRecorder recorder(parser);
        std::string text = "Tournament #30002, Damaged, Hold'em No Limit\nBuy-in: $9+$1\n" + std::string(count) +
                           " Players\nTotal Prize Pool: $5,000\nTournament started 2023/05/01 12:00:00\n1st : Hero, $1,000\n";
        // Hero's first place and places 2 to MAX_PLACES_RESERVED + 50 make MAX_PLACES_RESERVED +
        // 50 results in all. The 50 beyond the limit force the list to grow past its reserved
        // room. The ending is "th" throughout, even for 2 and 3, which the count below expects the
        // parser to accept.
        for (int place = 2; place <= GGPokerHandHistory::MAX_PLACES_RESERVED + 50; ++place)
            text += std::to_string(place) + "th : P" + std::to_string(place) + ", $1\n";
        // No blank line is fed yet, so the buffered places can be counted before the end of the
        // summary.
        feedText(parser, wxString::FromUTF8(text));
        EXPECT_EQ(parser.getBufferedPlaceCount(), GGPokerHandHistory::MAX_PLACES_RESERVED + 50) << count;
        // Twice the number of places leaves room for a list that doubles when it is full, yet lies
        // far below the two thousand million that the header claims.
        EXPECT_LE(parser.getBufferedPlaceCapacity(), 2u * (GGPokerHandHistory::MAX_PLACES_RESERVED + 50)) << count;
        feedText(parser, "\n\n");
        // Each of the two blank lines reports every place.
        EXPECT_EQ(recorder.eventsNamed("onTnySumPlace").size(),
                  size_t(2 * (GGPokerHandHistory::MAX_PLACES_RESERVED + 50)))
            << count;
        EXPECT_EQ(recorder.eventsNamed("onTnySumEnd").size(), 1u) << count;
    }
}

TEST(GGPokerTourneySummary, PlayerCountReservesRoomForItsResults)
{
    CurrencyManager::m_inst.init();
    GGPokerHandHistory parser;
    // The text ends at the player count, before any place line, so the room measured below can
    // only come from that count.
    feedText(parser, "Tournament #30003, Daily, Hold'em No Limit\nBuy-in: $9+$1\n500 Players\n");
    EXPECT_GE(parser.getBufferedPlaceCapacity(), 500u);
    // Reserving must change the capacity alone. A list resized to 500 would hold empty places that
    // nobody finished in.
    EXPECT_EQ(parser.getBufferedPlaceCount(), 0);
}
