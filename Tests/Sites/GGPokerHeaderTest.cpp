// The GGPoker hand header and table line: numbers, games, stakes and limit texts, dates in
// both of the site's time conventions, tournaments and buy-ins, the table's name and size,
// fast-fold and all-in-or-fold tables, the refused games; and which texts the site reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GGPokerTestSupport.h"

namespace
{
using namespace SiteTestKit;
using GGPokerTest::ggSource;

// Both lines end in a line feed, so a row can append seat lines directly, while one more "\n"
// makes the blank line that ends a hand. Rows that pass no table get a 6-max one with the button
// on seat 1, hence "(6 max)" in their expected limits.
std::string header(const std::string& line, const std::string& table = "Table 'NLHWhite2' 6-max Seat #1 is the button")
{
    return line + "\n" + table + "\n";
}

// Dated after the switch to local time, so the expected hour depends on the zone: 12:00 becomes
// 16:00 in the default zone, four hours behind UTC on that day, and 03:00 in Asia/Tokyo, nine
// hours ahead. Several expected events repeat the id RC1001.
const std::string kCash = "Poker Hand #RC1001: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00";

// A row holds a title, the text, the expected events, the names of the events to compare, and a
// time zone. The names matter when something must stay away: the row for a hand of the hero
// expects nothing but names onShouldImport, so a stray call fails it. With no names given, other
// events may occur unmentioned, such as onHandInfo in the Tokyo row.
std::vector<EventCase> headerRows()
{
    // For rows that check the date and flags of the hand's start together with its table and
    // limit. The flags tell all-in-or-fold hands apart: 0x8100000200 is the usual 0x100000200 plus
    // 0x8000000000. Only the cash hand among them also gains AOF in its limit text.
    const std::vector<std::string> beginInfo = {"onHandBegin", "onHandInfo"};
    // The limit text combines header and table size. No-limit and pot-limit cash hands show the
    // big blind alone, so $0.01/$0.02 at six seats gives "$0.02 NL (6 max)"; fixed limit shows
    // both stakes. A tournament puts buy-in and fee first: $9+$1+$10 at 10/20 gives "$9+$1|10/20
    // NL", without the third part, and $8.40 alone gives "$8.40+$0". Thousands commas are dropped.
    // Sizes of nine and ten add no suffix, yet the last argument still reports them.
    return {
        {"a cash header dated after the change is local time", header(kCash),
         {"onHandBegin('RC1001', 2023-05-01 16:00:00, 0x100000200)",
          "onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)"},
         beginInfo},
        {"the same header in another zone", header(kCash),
         {"onHandBegin('RC1001', 2023-05-01 03:00:00, 0x100000200)"}, {}, "Asia/Tokyo"},
        {"a header dated before 16 December 2022 is UTC", header("Poker Hand #RC1002: Hold'em No Limit ($0.01/$0.02) - 2022/12/15 12:00:00"),
         {"onHandBegin('RC1002', 2022-12-15 12:00:00, 0x100000200)"}},
        {"before the change UTC in any zone", header("Poker Hand #RC1002: Hold'em No Limit ($0.01/$0.02) - 2022/12/15 12:00:00"),
         {"onHandBegin('RC1002', 2022-12-15 12:00:00, 0x100000200)"}, {}, "Asia/Tokyo"},
        {"the sign written before the small blind only",
         header("Poker Hand #RC1003: Hold'em No Limit ($0.01/0.02) - 2023/05/01 12:00:00") +
             "Seat 1: A ($2 in chips)\nSeat 2: B ($2 in chips)\nA: posts small blind $0.01\nB: posts big blind $0.02\n",
         {"onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)",
          "onBlindPostSmall('A', 0.01, 0)", "onBlindPostBig('B', 0.02, 0)"},
         {"onHandInfo", "onBlindPostSmall", "onBlindPostBig", "onError"}},
        {"stakes without a sign are play money",
         header("Poker Hand #RC1004: Hold'em No Limit (10/20) - 2023/05/01 12:00:00"),
         {"onHandInfo('Holdem', 'Cash', 'NLHWhite2', 'P20 NL (6 max)', 'P20 NL (6 max)', '', 6)"}},
        {"Omaha hi/lo pot limit",
         header("Poker Hand #HL1: Omaha Hi/Lo Pot Limit ($0.05/$0.10) - 2023/05/01 12:00:00"),
         {"onHandInfo('Omaha Hi/Lo', 'Cash', 'NLHWhite2', '$0.10 PL Hi/Lo (6 max)', '$0.10 PL Hi/Lo (6 max)', '', 6)"}},
        {"PLO is pot-limit Omaha",
         header("Poker Hand #OM1: PLO ($5/$10) - 2021/01/20 20:13:50", "Table 'PLOPlatinum5' 6-max Seat #3 is the button"),
         {"onHandInfo('Omaha Hi', 'Cash', 'PLOPlatinum5', '$10 PL Hi (6 max)', '$10 PL Hi (6 max)', '', 6)",
          "onSeatButton(3)"}},
        {"a fixed-limit hand keeps its stakes",
         header("Poker Hand #FL1: Hold'em Limit ($0.10/$0.20) - 2023/05/01 12:00:00"),
         {"onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.10/$0.20 (6 max)', '$0.10/$0.20 (6 max)', '', 6)"}},
        {"a tournament with buy-in and fee",
         header("Poker Hand #TM1: Tournament #555, $9+$1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00",
                "Table '3' 9-max Seat #2 is the button"),
         {"onHandInfo('Holdem', 'Tournament', '3', '$9+$1|10/20 NL', '$9+$1|10/20 NL', '555', 9)"}},
        {"a three-part buy-in keeps its fee",
         header("Poker Hand #TM2: Tournament #556, $9+$1+$10 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00",
                "Table '3' 9-max Seat #2 is the button"),
         {"onHandInfo('Holdem', 'Tournament', '3', '$9+$1|10/20 NL', '$9+$1|10/20 NL', '556', 9)"}},
        {"a freeroll costs nothing",
         header("Poker Hand #TM3: Tournament #557, Daily Freeroll $0 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00",
                "Table '3' 9-max Seat #2 is the button"),
         {"onHandInfo('Holdem', 'Tournament', '3', '$0+$0|10/20 NL', '$0+$0|10/20 NL', '557', 9)"}},
        {"the blinds in the second brackets",
         header("Poker Hand #TM4: Tournament #558, Omaholic Bounty $8.40 Omaha (NL postflop) - Level18(1,250/2,500) - 2021/04/15 11:12:42",
                "Table '4' 6-max Seat #1 is the button"),
         {"onHandBegin('TM4', 2021-04-15 11:12:42, 0x100000200)",
          "onHandInfo('Omaha Hi', 'Tournament', '4', '$8.40+$0|1250/2500 NL Hi (6 max)', '$8.40+$0|1250/2500 NL Hi (6 max)', '558', 6)"},
         beginInfo},
        {"an observed hand is not imported",
         header("OBSERVED Poker Hand #RC1005: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00"),
         {"onHandBegin('RC1005', 2023-05-01 16:00:00, 0x100000200)", "onShouldImport(false)"},
         {"onHandBegin", "onShouldImport"}},
        {"a hand of the hero is imported", header(kCash), {}, {"onShouldImport"}},
        {"nine and ten seats get no size",
         header(kCash, "Table 'NLHWhite2' 9-max Seat #1 is the button") + "\n" +
             header("Poker Hand #RC1006: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00",
                    "Table 'NLHWhite2' 10-max Seat #1 is the button") + "\n" +
             header("Poker Hand #RC1007: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00",
                    "Table 'NLHWhite2' 8-max Seat #1 is the button"),
         {"onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.02 NL', '$0.02 NL', '', 9)",
          "onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.02 NL', '$0.02 NL', '', 10)",
          "onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.02 NL (8 max)', '$0.02 NL (8 max)', '', 8)"}},
        {"a fast-fold pool names the table and marks the rest of the file",
         GGPokerTest::cashHand("RC1008", "RushAndCash123456") + GGPokerTest::cashHand("RC1009"),
         {"onHandInfo('Holdem', 'Cash', 'RushAndCash $0.02 NL (6 max)', '$0.02 NL FAST (6 max)', '$0.02 NL FAST (6 max)', '', 6)",
          "onIgnoreInHud(true)", "onIgnoreSeatInSession(true)",
          "onHandInfo('Holdem', 'Cash', 'NLHWhite2 $0.02 NL (6 max)', '$0.02 NL FAST (6 max)', '$0.02 NL FAST (6 max)', '', 6)",
          "onIgnoreInHud(true)", "onIgnoreSeatInSession(true)"}},
        {"a hand at a table of its own is no fast-fold hand", GGPokerTest::cashHand("RC1010"),
         {"onHandInfo('Holdem', 'Cash', 'NLHWhite2', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)"},
         {"onHandInfo", "onIgnoreInHud", "onIgnoreSeatInSession"}},
        {"an all-in-or-fold cash hand",
         header("Poker Hand #AF1001: Hold'em No Limit ($1/$2) - 2023/05/01 12:00:00", "Table 'AFHGold8' 6-max Seat #1 is the button"),
         {"onHandBegin('AF1001', 2023-05-01 16:00:00, 0x8100000200)",
          "onHandInfo('Holdem', 'Cash', 'AFHGold8', '$2 NL AOF (6 max)', '$2 NL AOF (6 max)', '', 6)"},
         beginInfo},
        {"an all-in-or-fold tournament hand gets the flag only",
         header("Poker Hand #AF1002: Tournament #559, $9+$1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00",
                "Table '3' 6-max Seat #2 is the button"),
         {"onHandBegin('AF1002', 2023-05-01 16:00:00, 0x8100000200)",
          "onHandInfo('Holdem', 'Tournament', '3', '$9+$1|10/20 NL (6 max)', '$9+$1|10/20 NL (6 max)', '559', 6)"},
         beginInfo},
        {"a header without a readable date",
         header("Poker Hand #RC1009: Hold'em No Limit ($0.01/$0.02) - yesterday at noon"),
         {"onError('Invalid date specified in hand history')"}, {"onHandBegin", "onHandInfo", "onError"}},
        {"a button beyond the table", header(kCash, "Table 'NLHWhite2' 6-max Seat #11 is the button"),
         {"onHandBegin('RC1001', 2023-05-01 16:00:00, 0x100000200)",
          "onError('Invalid button value: Table \\'NLHWhite2\\' 6-max Seat #11 is the button (Hand #RC1001)')"},
         {"onHandBegin", "onHandInfo", "onError"}},
        {"a game the site does not know",
         header("Poker Hand #SD1: ShortDeck No Limit ($0.02) - 2021/03/02 18:22:40"),
         {"onWarning('Unrecognized game type: shortdeck no limit ($0.02)', false)"},
         {"onHandBegin", "onWarning"}},
        {"a blank line right after a header ends the hand once", header(kCash) + "\n\n",
         {"onError('Encountered unexpected end of hand history. (Hand #RC1001)')"}, {"onError"}},
    };
}

// A refused game must yield one warning and then silence until the hand ends. Each text therefore
// goes on with a seat, a blind, a street marker and the closing blank line; onPlayerInfo and
// onError are among the compared names, so that a line leaking through fails the row.
std::vector<EventCase> refusedRows()
{
    std::vector<EventCase> rows;
    // Pairs the game as the header writes it with its warning. The warning is compared in recorded
    // form, where an apostrophe inside a quoted argument carries a backslash, hence Hold\\'em on
    // the right and plain Hold'em on the left.
    const std::pair<const char*, const char*> games[] = {
        {"5 Card Omaha Pot Limit", "5 Card Omaha hands are not supported."},
        {"6 Card Omaha Pot Limit", "6 Card Omaha hands are not supported."},
        {"Split Hold'em No Limit", "Split Hold\\'em hands are not supported."},
        {"Deep Water Hold'em No Limit", "Deep Water Hold\\'em hands are not supported."},
        {"Tempest Hold'em No Limit", "Tempest Hold\\'em hands are not supported."},
    };
    for (const auto& [game, warning] : games)
        rows.push_back({std::string("refused: ") + game,
                        header(std::string("Poker Hand #X1: ") + game + " ($0.01/$0.02) - 2023/05/01 12:00:00") +
                            "Seat 1: A ($2 in chips)\nA: posts small blind $0.01\n*** HOLE CARDS ***\n\n",
                        {std::string("onWarning('") + warning + "', false)"},
                        {"onHandBegin", "onHandInfo", "onPlayerInfo", "onWarning", "onError"}});
    return rows;
}
}

// The fast-fold row needs two hands in one text: the mark set by the first must reach the second,
// whose table NLHWhite2 would otherwise be named without its limit. The row after it expects no
// ignore events, so the mark must not outlive its text.
TEST(GGPokerHeader, HeaderAndTableLineGiveTheHandsBeginning)
{
    expectEvents(ggSource(), headerRows());
}

TEST(GGPokerHeader, RefusedGamesAreWarnedAndTheirLinesIgnored)
{
    expectEvents(ggSource(), refusedRows());
}

// Feeds a lone header line to a parser and reads the values it keeps, without a table line or
// events. This reaches amounts that the limit text leaves out, such as the bounty.
TEST(GGPokerHeader, BuyinFeeBountyAndStakesOfTheHeader)
{
    CurrencyManager::m_inst.init();
    struct Row
    {
        const char* line;
        // An empty string marks a cash hand, for which neither this text nor the fee is compared.
        const char* buyin;
        const char* fee;
        // The third part of the buy-in: $9+$1+$10 gives 10, while $9+$1 has no such part and gives
        // 0.
        double bounty;
        // Expected to be 0, like the big blind, for a tournament although its level names 10/20,
        // and for a fixed-limit hand, whose $0.10/$0.20 appear in the limit text instead.
        double small;
        double big;
    };
    const Row rows[] = {
        {"Poker Hand #TM2: Tournament #556, $9+$1+$10 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00", "$9",
         "$1", 10, 0, 0},
        {"Poker Hand #TM1: Tournament #555, $9+$1 Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00", "$9", "$1", 0,
         0, 0},
        {"Poker Hand #TM3: Tournament #557, Freeroll Hold'em No Limit - Level1 (10/20) - 2023/05/01 12:00:00", "$0", "$0",
         0, 0, 0},
        {"Poker Hand #RC1: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00", "", "", 0, 0.01, 0.02},
        {"Poker Hand #RC2: Hold'em No Limit ($0.01/0.02) - 2023/05/01 12:00:00", "", "", 0, 0.01, 0.02},
        {"Poker Hand #FL1: Hold'em Limit ($0.10/$0.20) - 2023/05/01 12:00:00", "", "", 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        // A new parser for each row, so that a bounty or stake left from an earlier header cannot
        // satisfy or spoil the next.
        GGPokerHandHistory parser;
        feedText(parser, wxString::FromUTF8(row.line) + "\n");
        // Waiting for the table line shows that the header was accepted; without this check, the
        // zeros expected below could also come from a parser that read nothing.
        EXPECT_EQ(parser.getParseState(), GGPokerHandHistory::stateTableInfo) << row.line;
        if (*row.buyin)
        {
            EXPECT_EQ(parser.getBuyinText(), row.buyin) << row.line;
            EXPECT_EQ(parser.getFeeText(), row.fee) << row.line;
        }
        EXPECT_NEAR(parser.getBountyAmount(), row.bounty, 1e-6) << row.line;
        EXPECT_NEAR(parser.getStakeSmallBlind(), row.small, 1e-9) << row.line;
        EXPECT_NEAR(parser.getStakeBigBlind(), row.big, 1e-9) << row.line;
    }
}

TEST(GGPokerRecognition, WhichTextsTheSiteReads)
{
    struct Row
    {
        // Empty when there is no name to go by. That is not the same as a name that does not fit:
        // a summary with buy-in, prize pool and start is read without a name but refused as
        // summary.txt.
        const char* fileName;
        const char* text;
        bool read;
    };
    // A hand id needs letters followed straight by digits, in either case: RC1001 passes, 1001 and
    // ring_123 do not, and a Run It Once header fails despite its RIO1. A short summary passes
    // when the file name begins with GG and holds the tournament. Without a name, the text must
    // begin with "Tournament #", one leading space being enough to refuse it, and have buy-in,
    // prize pool and start; three rows drop these one at a time. A PokerStars title is refused
    // even with all three.
    const Row rows[] = {
        {"hands.txt", "Poker Hand #RC1001: Hold'em No Limit ($0.01/$0.02) - 2023/05/01 12:00:00", true},
        {"hands.txt", "poker hand #rc1001: Hold'em", true},
        {"hands.txt", "Poker Hand #1001: Hold'em No Limit", false},
        {"hands.txt", "Run It Once Poker Hand #RIO1: Hold'em", false},
        {"hands.txt", "Poker Hand #ring_123: Hold'em No Limit", false},
        {"hands.txt", "Poker Hand #", false},
        {"GG20230501 - Tournament #555 - Daily.txt", "Tournament #555, Daily, Hold'em No Limit", true},
        {"gg - tournament #555.txt", "Tournament #555, Daily", true},
        {"Other - Tournament #555.txt", "Tournament #555, Daily", false},
        {"", "Tournament #555, Daily, Hold'em\nBuy-in: $9+$1\nTotal Prize Pool: $100\nTournament started 2023/05/01 12:00:00\n1st : Hero, $50", true},
        {"summary.txt", "Tournament #555, Daily, Hold'em\nBuy-in: $9+$1\nTotal Prize Pool: $100\nTournament started 2023/05/01 12:00:00\n", false},
        {"", "Tournament #555, PokerStars Daily\nBuy-in: $9+$1\nTotal Prize Pool: $100\nTournament started 2023/05/01", false},
        {"", "Tournament #555, Daily\nTotal Prize Pool: $100\nTournament started 2023/05/01", false},
        {"", "Tournament #555, Daily\nBuy-in: $9+$1\nTournament started 2023/05/01", false},
        {"", " Tournament #555, Daily\nBuy-in: $9+$1\nTotal Prize Pool: $100\nTournament started 2023/05/01", false},
        {"", "Tournament #555, Daily\nBuy-in: $9+$1\nTotal Prize Pool: $100\n", false},
        {"", "Nothing of the site at all", false},
        {"", "", false},
    };
    // One parser answers for all rows, so the result may depend only on the two arguments, not on
    // texts it was asked about before.
    GGPokerHandHistory parser;
    for (const Row& row : rows)
        EXPECT_EQ(parser.supportsHistory(wxString::FromUTF8(row.fileName), wxString::FromUTF8(row.text)), row.read)
            << row.fileName << " | " << row.text;
}
