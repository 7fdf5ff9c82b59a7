// The Ignition parser: headers, the table information taken from the file name and written
// into the hand, anonymous seats, blinds, actions and summaries.
#include <gtest/gtest.h>

#include "Sites/Bovada/BovadaHandHistory.h"
#include "Support/SiteTestKit.h"

using namespace SiteTestKit;

namespace
{
const Source kSite = Source::site(BovadaHandHistory::SITE_ID, Feed::text);

// The header names no stakes, so they have to come from the file name. Seat 4 is the hero, marked
// [ME], and wins 0.25 + 0.50 = 0.75 after two folds. The empty line at the end closes the hand,
// which matters where several copies are joined into one text.
const char* const kCash = "Ignition Hand #3340409736 TBL#10916521 HOLDEM No Limit - 2016-08-09 12:41:32\n"
                          "Seat 1: Small Blind ($50.65 in chips)\n"
                          "Seat 4: Big Blind [ME] ($50 in chips)\n"
                          "Seat 6: Dealer ($49.25 in chips)\n"
                          "Dealer : Set dealer [6]\n"
                          "Small Blind : Small Blind $0.25\n"
                          "Big Blind  [ME] : Big blind $0.50\n"
                          "*** HOLE CARDS ***\n"
                          "Small Blind : Card dealt to a spot [9c Th]\n"
                          "Big Blind  [ME] : Card dealt to a spot [9d 9s]\n"
                          "Dealer : Card dealt to a spot [4c Kd]\n"
                          "Dealer : Folds\n"
                          "Small Blind : Folds\n"
                          "Big Blind  [ME] : Does not show [9d 9s] (High Card)\n"
                          "Big Blind  [ME] : Hand result $0.75\n"
                          "*** SUMMARY ***\n"
                          "Total Pot($0.75)\n"
                          "Seat+1: Small Blind Folded before the FLOP\n"
                          "Seat+4: Big Blind $0.75 [Does not show]\n"
                          "Seat+6: Dealer Folded before the FLOP\n"
                          "\n";
// The part "RING" marks a cash table, and the pair "$0.25-$0.50" gives the blinds; the larger one
// becomes the "$0.50 NL" of the expected table information.
const char* const kCashFile = "HH20160809 - RING - $0.25-$0.50 - HOLDEM - NL - TBL No.10916521.txt";

// The registered site's parser reading a file of the client's cash name form.
Source cashFile()
{
    // The lambda sets the file name on each parser it hands out, so cases read through this source
    // need not repeat the name as their last field.
    return Source::parser([] {
        SmartPointer<HandHistory> parser = registeredSite(BovadaHandHistory::SITE_ID)->getHandHistory();
        parser->setFileName(kCashFile);
        return parser;
    });
}
}


// A cash hand of the client: one seat line per seat, the blinds, the hole cards, the
// result and the summary; the opponents get names seeded with the hand number.
wxString anon(int seat, const char* seed)
{
    // Expected names come from the same generator the parser's names are compared with, so no
    // literal name is fixed here. In the cases below the seed is the hand number for a cash hand
    // and the tournament number for a tournament hand.
    return HandHistory::generateAnonymousPlayerName(seat, seed);
}

// Puts a name into the quoted form in which the event recorder writes text arguments, ready to be
// joined into an expected event line.
std::string quoted(const wxString& name)
{
    return "'" + name.utf8_string() + "'";
}

// A case gives its title, the text, the expected events, the names of the events to compare, a
// time zone and a file name. An event name that has no line in the expected list, such as
// onHandInfo for a refused hand, states that no such event may come.
TEST(BovadaParserTest, HeadersAndTheTableInformation)
{
    const std::string p1 = quoted(anon(1, "3340409736"));
    // Worked values: the Table field 0002067C is hexadecimal, 2 * 65536 + 1660 = 132732, the
    // handle expected. Blinds of $2.00-$4.00 become "$4" at pot limit but "$2.00/$4.00" at fixed
    // limit. The stored hand is named $2 NL from its own $1-$2, although the file name says
    // $5-$10. For tournaments the dash of "$1,000-$55" turns into a plus, and the level 75/150 is
    // added behind a bar. The $150.000 guarantee in the same name is not taken for the buy-in.
    expectEvents(
        kSite,
        {
            {"a cash hand: stakes from the file name, written as a Table Info line before the seats",
             kCash,
             {"onHandBegin('3340409736', 2016-08-09 16:41:32, 0x210)",
              "onHandInfo('Holdem', 'Cash', '10916521', '$0.50 NL', '$0.50 NL', '', 0)",
              // The table size is not stated: the treat-as rule names it from the seats.
              "onHandInfo('Holdem', 'Cash', '10916521', '$0.50 NL (6 max)', '$0.50 NL', '', 0)"},
             {"onHandBegin", "onHandInfo"},
             nullptr,
             kCashFile},
            {"a stored hand's Table Info line wins over the file name; Seats sets the size, Table the window",
             "Ignition Hand #77: HOLDEM No Limit TBL#5 - 2021-03-01 10:00:00 UTC\n"
             "Table Info: Version: 1, Type: Ignition, Stakes: $1-$2, Seats: 6, Table: 0002067C-0, Bad, TableType: NONE\n"
             "Seat 1: Dealer ($10 in chips)\n",
             {"onHandBegin('77', 2021-03-01 10:00:00, 0x210)", "onTableHandle(132732)",
              "onHandInfo('Holdem', 'Cash', '5', '$2 NL', '$2 NL', '', 6)"},
             {"onHandBegin", "onTableHandle", "onHandInfo"},
             nullptr,
             "HH - RING - $5-$10 - x.txt"},
            {"a cash file whose name holds no stakes refuses its no-limit hands by number",
             "Bovada Hand #12: HOLDEM No Limit TBL#5 - 2021-03-01 10:00:00\nSeat 1: Dealer ($10 in chips)\n",
             {"onError('Invalid or missing stakes/blinds information (hand #12)')"},
             {"onError", "onHandInfo"},
             nullptr,
             "NLHE-USD - $1-$2 - x.txt"},
            {"Omaha HiLo at pot limit, fixed limit stakes with a slash",
             "Bodog Hand #13 TBL#9 OMAHA HiLo Pot Limit - 2012-05-07 03:40:07\nSeat 1: Dealer ($10 in chips)\n"
             "\nBodog.com Hand #14 TBL#9 HOLDEM Fixed Limit - 2012-05-07 03:41:07\nSeat 1: Dealer ($10 in chips)\n",
             {"onHandInfo('Omaha Hi/Lo', 'Cash', '9', '$4 PL Hi/Lo', '$4 PL Hi/Lo', '', 0)",
              "onHandInfo('Holdem', 'Cash', '9', '$2.00/$4.00', '$2.00/$4.00', '', 0)"},
             {"onHandInfo"},
             nullptr,
             "HH - RING - $2.00-$4.00 - x.txt"},
            {"Zone Poker: FAST limit, kept out of the HUD and the session seats",
             "Bovada Hand #15 Zone Poker ID#888 HOLDEM No Limit - 2014-11-01 10:00:00\nSeat 1: Dealer ($5 in chips)\n",
             {"onHandInfo('Holdem', 'Cash', '888', '$0.05 NL FAST', '$0.05 NL FAST', '', 0)"},
             {"onHandInfo"},
             nullptr,
             "HH - ZonePoker - ZONE - $0.02-$0.05 - x.txt"},
            {"a tournament: buy-in from the file name with + for -, level text and NL",
             "Bovada Hand #16: HOLDEM Tournament #616027 TBL#5, Normal- Level 5 (75/150) - 2012-04-01 17:12:29\n"
             "Seat 1: Dealer (10,000 in chips)\n",
             {"onLine('Bovada Hand #16: HOLDEM Tournament #616027 TBL#5, Normal- Level 5 (75/150) - 2012-04-01 "
              "17:12:29')",
              "onLine('Table Info: Version: 1, Type: Ignition, Buyin: $1,000+$55, TableType: MTT')",
              "onHandInfo('Holdem', 'Tournament', '5', '$1,000+$55|75/150 NL', '$1,000+$55|75/150 NL', '616027', 0)",
              "onLine('Seat 1: Dealer (10,000 in chips)')"},
             {"onHandInfo", "onLine"},
             nullptr,
             "NLHE-9max-USD-MTT - SMPO - $150.000 Gtd - $1,000-$55 - 202108.txt"},
            {"a ticket buy-in is read as the dollar value of the ticket and its fee",
             "Bovada Hand #17: HOLDEM Tournament #9 TBL#5, Normal- Level 5 (75/150) - 2012-04-01 17:12:29\n"
             "Seat 1: Dealer (10,000 in chips)\n",
             {"onLine('Bovada Hand #17: HOLDEM Tournament #9 TBL#5, Normal- Level 5 (75/150) - 2012-04-01 "
              "17:12:29')",
              "onLine('Table Info: Version: 1, Type: Ignition, Buyin: $500+$35, TableType: MTT')",
              "onHandInfo('Holdem', 'Tournament', '5', '$500+$35|75/150 NL', '$500+$35|75/150 NL', '9', 0)",
              "onLine('Seat 1: Dealer (10,000 in chips)')"},
             {"onHandInfo", "onLine"},
             nullptr,
             "NLHE-9max-USD-MTT - Monthly Milly - TT$500-$35 - 202106.txt"},
            {"no date: Invalid Time then the date error; the hand's lines pass",
             "Bovada Hand #18 TBL#5 HOLDEM No Limit\nSeat 1: Dealer ($10 in chips)\n",
             {"onError('Invalid Time:Bovada Hand #18 TBL#5 HOLDEM No Limit')",
              "onError('Invalid date specified in hand history')"},
             {"onError", "onHandInfo", "onPlayerInfo"}},
            {"stud is refused at its header",
             "Bodog Hand #19 TBL#1178621 7CARD Fixed Limit - 2012-05-07 03:40:07\nSeat+1: $0.57 in chips\n",
             {"onError('Unrecognized game type: Bodog Hand #19 TBL#1178621 7CARD Fixed Limit - 2012-05-07 03:40:07')"},
             {"onError", "onHandInfo"}},
        });
}

// The treat-as choice of the import options holds hand after hand, and comes back after a
// hand whose stored table size overrode it.
TEST(BovadaParserTest, TreatAsChoiceHoldsOverHandsAndReturnsAfterAStatedTableSize)
{
    const wxString cash = wxString::FromUTF8(kCash);
    wxString sized = cash;
    // Puts a Table Info line with a stated size straight after the header, where the parser writes
    // its own. The header's end is used as the anchor because the date and line end occur once in
    // the hand.
    sized.Replace("2016-08-09 12:41:32\n",
                  "2016-08-09 12:41:32\nTable Info: Version: 1, Type: Ignition, Stakes: $0.25-$0.50, Seats: 6\n");
    wxString other = cash;
    // The next hand number makes this a new hand; it is fed twice to show that the choice, once
    // back, also stays.
    other.Replace("#3340409736", "#3340409737");
    const std::string text = (cash + sized + other + other).utf8_string();
    // A hand without a stated size reports its table twice: first as read, then with "(6 max)"
    // added to the name. The last argument, the stated size, is 0 both times.
    const char* const plain = "onHandInfo('Holdem', 'Cash', '10916521', '$0.50 NL', '$0.50 NL', '', 0)";
    const char* const treated = "onHandInfo('Holdem', 'Cash', '10916521', '$0.50 NL (6 max)', '$0.50 NL', '', 0)";
    // Four hands give seven events, 2 + 1 + 2 + 2. The one with "Seats: 6" has a single event,
    // without the suffix and with 6 as its last argument, since a stated size leaves nothing to
    // guess from the seats.
    expectEvents(kSite, {{"default, stated size, default twice",
                          text.c_str(),
                          {plain, treated, "onHandInfo('Holdem', 'Cash', '10916521', '$0.50 NL', '$0.50 NL', '', 6)",
                           plain, treated, plain, treated},
                          {"onHandInfo"},
                          nullptr,
                          kCashFile}});
}

// New York is four hours behind UTC in August, so 12:41:32 becomes 16:41:32, and five hours behind
// in January, which gives 17:41:32. The stamp marked UTC stays 01:42:48. Each case names a
// different computer zone, so a conversion that used the local zone would fail.
TEST(BovadaParserTest, EasternAndUtcTimes)
{
    // Summer and winter time in New York, and a UTC stamp read as it stands, whatever the
    // zone the computer runs in.
    expectEvents(kSite,
                 {{"summer", "Bovada Hand #1 TBL#5 HOLDEM No Limit - 2016-08-09 12:41:32\n",
                   {"onHandBegin('1', 2016-08-09 16:41:32, 0x210)"}, {}, "Europe/Berlin"},
                  {"winter", "Bovada Hand #1 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\n",
                   {"onHandBegin('1', 2016-01-09 17:41:32, 0x210)"}, {}, "Asia/Tokyo"},
                  {"UTC", "Ignition Hand #2: HOLDEM No Limit - 2021-04-22 01:42:48 UTC\n",
                   {"onHandBegin('2', 2021-04-22 01:42:48, 0x210)"}, {}, "America/New_York"}});
}

TEST(BovadaParserTest, FileNamesGiveStakesBuyinsAndKinds)
{
    // One file name with the three results expected for it. An empty string means that the name
    // yields no stakes or no buy-in.
    struct Row
    {
        const char* name;
        const char* stakes;
        const char* buyin;
        BovadaHandHistory::bovada_tourney_type_e kind;
    };
    // A pair of amounts is not enough: "NLHE-USD" has one but neither RING nor ZONE, and gives no
    // stakes. Amounts without a partner, such as "$2.000 Guaranteed", are passed over. The ticket
    // form "TT$500-$35" reads like a plain pair, "TT$0-$0" gives "$0+$0" and not an empty buy-in,
    // and "TT Series" keeps its kind without a buy-in. In "MTT-201207" the kind is not set off by
    // spaces, and the result is NONE.
    const Row rows[] = {
        {"HH - RING - $0.25-$0.50 - HOLDEM.txt", "$0.25-$0.50", "", BovadaHandHistory::NONE},
        {"HH - ZonePoker - ZONE - $0.02-$0.05 - x.txt", "$0.02-$0.05", "", BovadaHandHistory::NONE},
        {"NLHE-USD - $0.25-$0.50 - 201608.txt", "", "", BovadaHandHistory::NONE},
        {"NLHE-6max-USD-STT - Hyper Turbo (500 Chips) - $25-$1.25 - 201706.txt", "", "$25+$1.25",
         BovadaHandHistory::STT},
        {"NLHE-9max-USD-MTT - $2.000 Guaranteed - $3-$0.30 - 201606.txt", "", "$3+$0.30", BovadaHandHistory::MTT},
        {"x MSG - $5-$1 - y.txt", "", "$5+$1", BovadaHandHistory::MTT},
        {"x Jackpot - $1-$0.10 - y.txt", "", "$1+$0.10", BovadaHandHistory::JACKPOT},
        {"NLHE-9max-USD-MTT - Monthly Milly - TT$500-$35 - 202106.txt", "", "$500+$35", BovadaHandHistory::MTT},
        {"NLHE-9max-USD-MTT - Satellite - TT$0-$0 - 202106.txt", "", "$0+$0", BovadaHandHistory::MTT},
        {"NLHE-9max-USD-MTT - TT Series - 202106.txt", "", "", BovadaHandHistory::MTT},
        {"NLHE-9max-USD-MTT-201207.txt", "", "", BovadaHandHistory::NONE},
    };
    for (const Row& row : rows)
    {
        // Declared inside the loop, so the result of one row cannot stand in for a value the next
        // row failed to set.
        wxString stakes, buyin;
        BovadaHandHistory::bovada_tourney_type_e kind = BovadaHandHistory::NONE;
        // A static call: the name alone decides, with no parser object and no hand text.
        BovadaHandHistory::getGameInfoFromFilename(row.name, stakes, buyin, kind);
        EXPECT_EQ(stakes, row.stakes) << row.name;
        EXPECT_EQ(buyin, row.buyin) << row.name;
        EXPECT_EQ(kind, row.kind) << row.name;
    }
}

// The parser remembers the hand number across reset(), so the same header met again counts as a
// retry and changes the flags. The object must therefore stay the same through the whole loop.
TEST(BovadaParserTest, RetriesChooseTheHandOptions)
{
    // The same hand met again after it finished: 1, 2, 3 and 4 retries.
    BovadaHandHistory parser;
    ParseEventRecorder recorder(parser);
    const wxString hand = "Bovada Hand #5 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32";
    std::vector<unsigned long long> flags;
    for (int i = 0; i < 5; ++i)
    {
        // The header line alone sets the flags, so they can be read before any seat or action has
        // been fed.
        parser.nextLine(hand);
        flags.push_back(parser.getHandFlags());
        // The hand has to be reported as finished before the reset; the retries counted here are
        // of a hand that came to its end.
        parser.onHandEnd(0, 0, false, 0);
        parser.reset();
    }
    // The first value belongs to the first meeting. One retry adds the bit 0x80000000, two give
    // the starting value again, three lack the bit 0x200, and four are back at 0x210.
    EXPECT_EQ(flags, (std::vector<unsigned long long>{0x210, 0x80000210ULL, 0x210, 0x10, 0x210}));
}

// A player's label is a position and changes from hand to hand: seat 2 is Dealer, then Big Blind,
// then Small Blind. The name must therefore hang on the seat number, and a "Table leave user" line
// frees it for a new one.
TEST(BovadaParserTest, SeatsKeepTheirAnonymousNamesUntilThePlayerLeaves)
{
    const char* const two =
        "Bovada Hand #100 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\n"
        "Seat 2: Dealer ($10 in chips)\nSeat 5: Big Blind [ME] ($10 in chips)\n"
        "Dealer : Set dealer [2]\nBig Blind  [ME] : Big blind $0.50\n*** HOLE CARDS ***\n"
        "Dealer : Table leave user\n*** SUMMARY ***\n\n"
        "Bovada Hand #101 TBL#5 HOLDEM No Limit - 2016-01-09 12:43:32\n"
        "Seat 2: Big Blind ($10 in chips)\nSeat 5: Dealer [ME] ($10 in chips)\n"
        "Seat 10: UTG ($7 in chips)\n"
        "Dealer  [ME] : Set dealer [5]\nBig Blind : Big blind $0.50\n*** HOLE CARDS ***\n*** SUMMARY ***\n\n"
        "Bovada Hand #102 TBL#5 HOLDEM No Limit - 2016-01-09 12:45:32\n"
        "Seat 2: Small Blind ($10 in chips)\nSeat 5: Big Blind [ME] ($10 in chips)\n"
        "Seat 10: Dealer ($7 in chips)\n"
        "Dealer : Set dealer [10]\nBig Blind  [ME] : Big blind $0.50\n*** HOLE CARDS ***\n*** SUMMARY ***\n\n";
    // Seat 2 needs two names, since the player of hand 100 leaves during it and another sits there
    // from hand 101 on.
    const std::string s2a = quoted(anon(2, "100"));
    const std::string s2b = quoted(anon(2, "101"));
    // Seat 10 first appears in hand 101 and still has the name seeded with 101 in hand 102, where
    // a fresh name would be seeded with 102.
    const std::string s10 = quoted(anon(10, "101"));
    // The hero's seat is reported as 'Hero' with false as its fifth argument, the opponents with
    // true. Seat 5 stays the hero although its label changes in each hand.
    expectEvents(kSite, {{"seat 2 leaves after hand 100; seat 10 keeps the name of its first hand",
                          two,
                          {"onPlayerInfo(2, " + s2a + ", 10, 0, true, '', 0)",
                           "onPlayerInfo(5, 'Hero', 10, 0, false, '', 0)",
                           "onPlayerInfo(2, " + s2b + ", 10, 0, true, '', 0)",
                           "onPlayerInfo(5, 'Hero', 10, 0, false, '', 0)",
                           "onPlayerInfo(10, " + s10 + ", 7, 0, true, '', 0)",
                           "onPlayerInfo(2, " + s2b + ", 10, 0, true, '', 0)",
                           "onPlayerInfo(5, 'Hero', 10, 0, false, '', 0)",
                           "onPlayerInfo(10, " + s10 + ", 7, 0, true, '', 0)"},
                          {},
                          nullptr,
                          kCashFile}});
}

// Names and stakes written into the hand must be enough to read it again without the original file
// name or the first parser's memory. The first pass collects what was written, the second compares
// the events that come from it.
TEST(BovadaParserTest, AWrittenPlayerInfoLineGivesTheSameNamesOnReparse)
{
    // The hand as the builder keeps it, with the lines the parser wrote, read by a parser
    // that holds other names.
    SmartPointer<HandHistory> first = kSite.makeParser();
    ParseEventRecorder firstRecord(*first);
    // The name has to be set before the text is fed, because the Table Info line is written while
    // the header and seats are read.
    first->setFileName(kCashFile);
    feedText(*first, kCash);
    wxString stored;
    // Undoes the recorder's form: "onLine('" has 8 characters and "')" has 2, so an event of 13
    // characters such as onLine('abc') gives back the 3 between. The recorder escapes quote marks,
    // and this hand has none, so the text returns unchanged.
    for (const wxString& line : firstRecord.eventsNamed("onLine"))
        stored += line.Mid(8, line.length() - 10) + "\n";
    // Without these two written lines, the comparisons further down would say nothing about
    // re-reading stored hands.
    ASSERT_TRUE(stored.Contains("Table Info: ")) << stored;
    ASSERT_TRUE(stored.Contains("Player Info: Seat1: P1-")) << stored;

    BovadaHandHistory again;
    ParseEventRecorder secondRecord(again);
    // This name holds no stakes, so the equal onHandInfo at the end can rest on the stored Table
    // Info line alone.
    again.setFileName("another name.txt");
    feedText(again, "Bovada Hand #1 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\nSeat 1: UTG ($3 in chips)\n"
                    "UTG : Folds\n\n" +
                        stored);
    std::vector<wxString> players;
    for (const wxString& line : secondRecord.eventsNamed("onPlayerInfo"))
        players.push_back(line);
    std::vector<wxString> expected = firstRecord.eventsNamed("onPlayerInfo");
    // Guards the erase below: with fewer events than expected, the computed end would lie before
    // the beginning of the vector.
    ASSERT_GE(players.size(), expected.size());
    // Drops whatever the leading hand #1 reported and leaves the last events, as many as the first
    // pass had. The comparison then covers order, names and stacks of the stored hand.
    players.erase(players.begin(), players.end() - static_cast<long>(expected.size()));
    EXPECT_EQ(players, expected);
    EXPECT_EQ(secondRecord.eventsNamed("onHandInfo").back(), firstRecord.eventsNamed("onHandInfo").back());
    // No second Player Info line is written for the re-read hand.
    int written = 0;
    // The stored text already contains one Player Info line, so the count to expect is 1 and not
    // 0; a newly written line would make it 2.
    for (const wxString& line : secondRecord.eventsNamed("onLine"))
        written += line.Contains("Player Info:") ? 1 : 0;
    EXPECT_EQ(written, 1);
}

// The Seating Info line lists seat numbers in slot order, and events then use the slots in place
// of the seats. Names are still seeded with the original seat number, so seat 3 in slot 2 has the
// name of seat 3.
TEST(BovadaParserTest, TournamentSlotsFollowTheSeatingInfoLine)
{
    // The list 8, 3, 5, 12 puts seat 8, the hero, in slot 1, seat 3 in slot 2 and seat 5 in slot
    // 3. Nobody sits in seat 12, and seat 9 is not listed, so seat 9 takes slot 4, the first one
    // free. "Set dealer [0]" names no seat; the button goes to slot 3, where the seat labelled
    // Dealer ended up.
    const char* const hand =
        "Ignition Hand #7: HOLDEM Tournament #T1 TBL#18, Turbo- Level 7 (75/150) - 2021-04-22 01:42:48 UTC\n"
        "Seat 3: UTG (100 in chips)\nSeat 5: Dealer (200 in chips)\nSeat 8: Big Blind [ME] (300 in chips)\n"
        "Seat 9: Small  Blind (400 in chips)\n"
        "Seating Info: 8, 3, 5, 12\n"
        "Dealer : Set dealer [0]\n"
        "Big Blind [ME] : Big Blind 150\n*** HOLE CARDS ***\n\n";
    expectEvents(kSite, {{"listed seats take their slots; one listed beyond the table keeps the first free slot",
                          hand,
                          {"onSeatButton(3)", "onPlayerInfo(1, 'Hero', 300, 0, false, '', 0)",
                           "onPlayerInfo(2, " + quoted(anon(3, "T1")) + ", 100, 0, true, '', 0)",
                           "onPlayerInfo(3, " + quoted(anon(5, "T1")) + ", 200, 0, true, '', 0)",
                           "onPlayerInfo(4, " + quoted(anon(9, "T1")) + ", 400, 0, true, '', 0)",
                           "onBlindPostBig('Hero', 150, 0)"}}});
}

// A number in brackets decides when it is a possible seat, even if no seat is labelled Dealer.
// Without a number, the button goes just before the small blind: slot 5 gives 4, though nobody
// sits there, and slot 1 wraps round to the highest slot in use, 6. The value 11 and the seat
// number 0 lie outside the range and give an error.
TEST(BovadaParserTest, ButtonAndSeatErrors)
{
    // Each case adds its own seats to this header, because the seats in use decide where a button
    // without a number lands.
    const char* const head = "Bovada Hand #9 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\n";
    expectEvents(
        cashFile(),
        {
            {"[4] without a Dealer seat", std::string(head) + "Seat 4: UTG ($1 in chips)\nUTG : Set dealer [4]\n",
             {"onSeatButton(4)"}, {"onSeatButton", "onError"}},
            {"no number: the slot before the small blind",
             std::string(head) + "Seat 3: UTG ($1 in chips)\nSeat 5: Small Blind ($1 in chips)\nUTG : Set dealer\n",
             {"onSeatButton(4)"}, {"onSeatButton", "onError"}},
            {"the small blind in slot 1: the highest slot in use",
             std::string(head) + "Seat 1: Small Blind ($1 in chips)\nSeat 6: UTG ($1 in chips)\nUTG : Set dealer\n",
             {"onSeatButton(6)"}, {"onSeatButton", "onError"}},
            {"[11] drops the hand",
             std::string(head) + "Seat 4: UTG ($1 in chips)\nUTG : Set dealer [11]\n",
             {"onError('Invalid button value: UTG : Set dealer [11] (Hand #9)')"}, {"onSeatButton", "onError"}},
            {"seat 0", std::string(head) + "Seat 0: UTG ($1 in chips)\n",
             {"onError('Seat Declaration Error: Seat 0: UTG ($1 in chips) (Hand #9)')"}, {"onError"}},
        });
}

// Lines name players by their position label, so the label also settles what an ambiguous post
// means. Before the hole cards a line is read as a post, after them as an action, and the section
// markers move the parser from one to the other.
TEST(BovadaParserTest, BlindsPostsAndActions)
{
    // Four seats shared by most cases, with the hero in seat 3. The big blind and the hero are
    // told apart by the [ME] mark, which also follows the label on the hero's action lines.
    const std::string head = "Bovada Hand #20 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\n"
                             "Seat 1: Small Blind ($10 in chips)\nSeat 2: Big Blind ($10 in chips)\n"
                             "Seat 3: UTG [ME] ($10 in chips)\nSeat 4: Dealer ($10 in chips)\n";
    // The seed 20 is the number in the shared header. A case that changes the hand number needs
    // other names.
    const std::string sb = quoted(anon(1, "20"));
    const std::string bb = quoted(anon(2, "20"));
    const std::string dl = quoted(anon(4, "20"));
    // An all-in before the cards counts as the blind its label names, whatever the amount: 0.04
    // for Big Blind, 0.02 for Small Blind, and an ante for Dealer. Raises report the amount after
    // "to", so "$9.90 to $10" gives 10, while a call reports what is added: 9.40 on top of the
    // hero's 0.60. Turn and river take the last bracket. In the older board lines three cards make
    // the flop, and the single cards after it become turn and river in order.
    expectEvents(
        cashFile(),
        {
            {"blinds by their labels; the older Ante/Small blind and Big blind/Bring in forms",
             head + "Small Blind : Ante/Small blind $0.05\nBig Blind : Big blind/Bring in $0.10\n"
                    "Big Blind : Big blind $0.04\nDealer : Ante chip $0.05\nUTG  [ME] : Posts chip $0.10\n"
                    "Dealer : Posts dead chip $0.05\n",
             {"onBlindPostSmall(" + sb + ", 0.05, 0)", "onBlindPostBig(" + bb + ", 0.1, 0)",
              "onBlindPostBig(" + bb + ", 0.04, 0)", "onAntePost(" + dl + ", 0.05)",
              "onBlindPostDead('Hero', 0.1)", "onBlindPostDead(" + dl + ", 0.05)"}},
            {"all-in blinds by label, an all-in ante, an unknown all-in blind",
             head + "Big Blind : All-in $0.04\nSmall Blind : All-in $0.02\nDealer : All-in 0.01\n"
                    "UTG  [ME] : Dead blind $0.10\n",
             {"onBlindPostBig(" + bb + ", 0.04, 0)", "onBlindPostSmall(" + sb + ", 0.02, 0)",
              "onAntePost(" + dl + ", 0.01)", "onBlindPostDead('Hero', 0.1)"},
             {"onBlindPostBig", "onBlindPostSmall", "onAntePost", "onBlindPostDead", "onError"}},
            {"an all-in on a seat whose line names no blind kind",
             "Bovada Hand #21 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\nSeat 1: Blind Spot ($10 in chips)\n"
             "Blind Spot : All-in $0.04\n",
             {"onError('Unknown preflop all-in (Hand #21)')"}},
            {"a line no rule knows, and a summary before the hole cards",
             head + "Dealer : Waves\n",
             {"onError('Invalid Blinds Action: Dealer : Waves (Hand #20)')"}},
            {"the summary before the hole cards", head + "*** SUMMARY ***\n",
             {"onWarning('Hand not started: *** SUMMARY ***', false)"}},
            {"the action forms",
             head + "Small Blind : Small blind $0.05\nBig Blind : Big blind $0.10\n*** HOLE CARDS ***\n"
                    "UTG  [ME] : Card dealt to a spot [Ah Kh]\n"
                    "UTG  [ME] : Raises $0.50 to $0.60\nDealer : All-in(raise) $9.90 to $10\n"
                    "Small Blind : Folds(timeout)\nBig Blind : Folds\nUTG  [ME] : Call $9.40\n"
                    "*** FLOP *** [2c 3d 4h]\nUTG  [ME] : Checks (auth)\nDealer : Bets $1\n"
                    "*** TURN *** [2c 3d 4h] [5s]\n*** RIVER *** [2c 3d 4h 5s] [6d]\n",
             {"onDownCards('Hero', [Ah Kh], true)", "onPreflopAction('Hero', raise, 0.6, false, -1)",
              "onPreflopAction(" + dl + ", allin, 10, true, -1)", "onPreflopAction(" + sb + ", fold, 0, false, -1)",
              "onPreflopAction(" + bb + ", fold, 0, false, -1)", "onPreflopAction('Hero', call, 9.4, false, -1)",
              "onFlop('2c', '3d', '4h', 0)", "onFlopAction('Hero', check, 0, false, -1)",
              "onFlopAction(" + dl + ", bet, 1, false, -1)", "onTurn('5s', 0)", "onRiver('6d', 0)"}},
            {"the older board lines",
             head + "Small Blind : Small blind $0.05\nBig Blind : Big blind $0.10\n*** HOLE CARDS ***\n"
                    "Dealer : Call $0.10\nCard dealt to table [Ks 7c 9s]\nCard to the table [8h]\n"
                    "Card dealt to table [4c]\n",
             {"onFlop('Ks', '7c', '9s', 0)", "onTurn('8h', 0)", "onRiver('4c', 0)"}},
            {"a flop of two cards drops the hand",
             head + "Big Blind : Big blind $0.10\n*** HOLE CARDS ***\n*** FLOP *** [Ks 7c]\n",
             {"onError('Invalid flop line encountered: *** FLOP *** [Ks 7c] (Hand #20)')"},
             {"onError", "onFlop"}},
            {"hole cards: the hero's without cards, another's without cards",
             head + "Big Blind : Big blind $0.10\n*** HOLE CARDS ***\nUTG  [ME] : Card dealt to a spot\n"
                    "Dealer : Card dealt to a spot\n",
             {"onDownCards('Hero', [], true)",
              "onError('Can\\'t find player:Dealer : Card dealt to a spot (Hand #20)')"}},
        });
}

// Results are pieced together from several lines: a ranking waits for its prize line, and the rake
// follows from the total pot. A case must therefore contain the lines that complete a value, or
// show what comes when they are absent.
TEST(BovadaParserTest, Summaries)
{
    // A tournament header needs no stakes from a file name, since the level text carries the
    // blinds 10/20. The cash case further down has its own header and therefore also gives a file
    // name.
    const std::string head = "Bovada Hand #30: HOLDEM Tournament #44 TBL#5, Normal- Level 1 (10/20) - "
                             "2016-01-09 12:41:32\n"
                             "Seat 1: Small Blind (1,000 in chips)\nSeat 2: Big Blind (1,000 in chips)\n"
                             "Seat 3: Dealer [ME] (1,000 in chips)\n";
    // Seeded with the tournament number 44 and not with hand 30, so the names would stay the same
    // in another hand of this tournament.
    const std::string sb = quoted(anon(1, "44"));
    const std::string bb = quoted(anon(2, "44"));
    // Rake: a total pot of 2,000 less the result of 1,950 leaves 50. "Ranking 3" and "$12.50" join
    // into one place event; a ranking with no prize before the hand ends gives none. In the walk,
    // 10 + 20 and the dead post of 10 make the 40 won, and the winner's third argument is true. In
    // the last case the blinds make 0.15, of which 0.05 is returned, leaving 0.10 for the winner.
    expectEvents(
        kSite,
        {
            {"a place with its prize, a place without, the rake of the total pot",
             head + "Small Blind : Small blind 10\nBig Blind : Big blind 20\n*** HOLE CARDS ***\n"
                    "Dealer  [ME] : Raises 60 to 60\nSmall Blind : Call 50\nBig Blind : Call 40\n"
                    "*** FLOP *** [2c 3d 4h]\nSmall Blind : All-in 940\nBig Blind : All-in 940\n"
                    "Dealer  [ME] : Folds\n*** TURN *** [2c 3d 4h] [5s]\n*** RIVER *** [2c 3d 4h 5s] [6d]\n"
                    "Small Blind : Showdown [Ah Ad]\nBig Blind : Mucks [Kh Kd] (One pair)\n"
                    "Small Blind : Hand result 1,950\nBig Blind : Ranking 3\nBig Blind : Prize Cash [$12.50]\n"
                    "*** SUMMARY ***\nTotal Pot(2,000)\n\n",
             {"onShowdown(" + sb + ", [], false)", "onShowdown(" + bb + ", [Kh Kd], true)",
              "onWinner(" + sb + ", 1950, false, false, -1)", "onTnySumPlace(" + bb + ", 3, 12.5, false, 0, false)",
              "onHandEnd(1950, 50, false, 0)"}},
            {"a ranking line followed by the hand's end reports no place",
             head + "Small Blind : Small blind 10\nBig Blind : Big blind 20\n*** HOLE CARDS ***\n"
                    "Small Blind : Hand result 30\nBig Blind : Ranking 2\n\n",
             {"onHandEnd(0, 0, false, 0)"}, {"onTnySumPlace", "onHandEnd"}},
            {"a walk with a dead post the size of the small blind: the winner flag",
             "Bovada Hand #32: HOLDEM Tournament #44 TBL#5, Normal- Level 1 (10/20) - 2016-01-09 12:41:32\n"
             "Seat 1: Small Blind (1,000 in chips)\nSeat 2: Big Blind [ME] (1,000 in chips)\n"
             "Seat 3: UTG (1,000 in chips)\nSeat 4: Dealer (1,000 in chips)\n"
             "Small Blind : Small blind 10\nBig Blind  [ME] : Big blind 20\nUTG : Posts chip 10\n"
             "*** HOLE CARDS ***\nUTG : Folds\nDealer : Folds\nSmall Blind : Folds\n"
             "Big Blind  [ME] : Hand result 40\n*** SUMMARY ***\nTotal Pot(40)\n\n",
             {"onBlindPostDead(" + quoted(anon(3, "44")) + ", 10)", "onWinner('Hero', 40, true, false, -1)"}},
            {"nobody entered: the returned big blind lowers what the winner is said to win",
             "Bovada Hand #31 TBL#5 HOLDEM No Limit - 2016-01-09 12:41:32\n"
             "Seat 1: Small Blind ($10 in chips)\nSeat 2: Big Blind ($10 in chips)\n"
             "Small Blind : Small blind $0.05\nBig Blind : Big blind $0.10\n*** HOLE CARDS ***\n"
             "Small Blind : Folds\nBig Blind : Return uncalled portion of bet $0.05\nBig Blind : Hand result $0.10\n"
             "*** SUMMARY ***\nTotal Pot($0.10)\n\n",
             {"onUncalledBet(" + quoted(anon(2, "31")) + ", 0.05, true)",
              "onWinner(" + quoted(anon(2, "31")) + ", 0.1, false, false, -1)"},
             {},
             nullptr,
             kCashFile},
        });
}

// A line may hold several bracketed lists, as turn and river lines do with the earlier board in
// front, so the last list is the one that counts.
TEST(BovadaParserTest, TheCardListIsTheLastBracketedOne)
{
    // The two spaces between 2c and 3d must not produce an empty card.
    EXPECT_EQ(ParseEventRecorder::formatCards(BovadaHandHistory::extractCards("x [Ah Kd] y [2c  3d 4h]")),
              "[2c 3d 4h]");
    // A list cut off before its closing bracket is still read up to the end of the line.
    EXPECT_EQ(ParseEventRecorder::formatCards(BovadaHandHistory::extractCards("x [Ah Kd")), "[Ah Kd]");
    EXPECT_EQ(BovadaHandHistory::extractCards("no cards").getCount(), 0);
}

TEST(BovadaParserTest, ZonePokerHandsStayOutOfTheHudAndGetNewNames)
{
    // Two Zone Poker hands: each reported out of the HUD and the session seats, and the
    // same seat gets a new name in every hand.
    BovadaHandHistory parser;
    // Receives both signals. Each handler adds one for a true argument and nothing for a false
    // one, so the totals show how often the parser asked for the hand to be left out.
    struct Flags
    {
        int hud = 0;
        int seats = 0;
        void inHud(bool ignore) { hud += ignore ? 1 : 0; }
        void inSeats(bool ignore) { seats += ignore ? 1 : 0; }
    } flags;
    // Declared after the parser and the counters, so it is destroyed before both of the objects
    // its connections refer to.
    SlotContainer slots;
    slots.addSlot(parser.signalIgnoreInHud.connect(
        new SlotT_MemFunc<Flags, bool>(&parser.signalIgnoreInHud, &flags, &Flags::inHud)));
    slots.addSlot(parser.signalIgnoreSeatInSession.connect(
        new SlotT_MemFunc<Flags, bool>(&parser.signalIgnoreSeatInSession, &flags, &Flags::inSeats)));
    ParseEventRecorder recorder(parser);
    // The ZONE name supplies the stakes, which a no-limit cash header lacks; it must be set before
    // the first header is fed.
    parser.setFileName("HH - ZonePoker - ZONE - $0.02-$0.05 - x.txt");
    // A format string whose %d takes the hand number; the rest has no percent sign, so nothing
    // else is replaced.
    const char* const hand = "Bovada Hand #%d Zone Poker ID#888 HOLDEM No Limit - 2014-11-01 10:00:00\n"
                             "Seat 3: Dealer ($5 in chips)\nSeat 4: Big Blind [ME] ($5 in chips)\n"
                             "Big Blind  [ME] : Big blind $0.05\n*** HOLE CARDS ***\n*** SUMMARY ***\n\n";
    feedText(parser, wxString::Format(hand, 501) + wxString::Format(hand, 502));
    // Two hands with one true report each make 2 for either signal.
    EXPECT_EQ(flags.hud, 2);
    EXPECT_EQ(flags.seats, 2);
    const std::vector<wxString> players = recorder.eventsNamed("onPlayerInfo");
    // Two seats in two hands give four events. The check must stop the test, as the lines below
    // index into the vector.
    ASSERT_EQ(players.size(), 4u);
    // Entries 0 and 2 are seat 3 in the first and second hand. No line says that the player left,
    // and at an ordinary cash table the seat would have kept the name seeded with 501.
    EXPECT_TRUE(players[0].Contains(HandHistory::generateAnonymousPlayerName(3, "501")));
    EXPECT_TRUE(players[2].Contains(HandHistory::generateAnonymousPlayerName(3, "502")));
}
