// Header lines: what the header reader makes of cash, tournament, fast-fold, home-game
// and restricted headers and of the games it refuses; the header routines on their own
// (normalising a header, summary headers and their language, real money, the US
// daylight-saving shift, tournament table types); and the check of every section reader
// for a hand or summary that ends without its closing lines.
#include <cstring>
#include <string>

#include "PokerStarsTestParser.h"
#include "Sites/PokerStars/PokerStarsText.h"

using namespace PokerStarsTest;

namespace
{
// The helpers are static and build their own parsers where they need one, so the tests share no
// parser through the fixture. They either turn text into recorded events or turn a parser's queue
// into a list that can be compared.
class PokerStarsHeaderTest : public Fixture
{
protected:
    // What the parser has queued for reading again, line by line.
    static std::vector<wxString> drain(HandHistory& parser)
    {
        // popLine takes the line out, so the parser's queue is empty afterwards. A test that needs
        // the queue again has to keep the returned vector.
        std::vector<wxString> lines;
        while (parser.hasLine())
            lines.push_back(parser.popLine());
        return lines;
    }
    // The queue that handing these lines back (in order, at the end) gives.
    static std::vector<wxString> expectedQueue(const std::vector<wxString>& pushed)
    {
        // The expected queue comes from a second parser fed through pushLine instead of from the
        // raw strings. Whatever pushLine does to a line or to the order then happens on both
        // sides, and the comparison shows just the difference in what was handed back.
        Parser reference;
        for (const wxString& line : pushed)
            reference.pushLine(line, false, false);
        return drain(reference);
    }

    // The events of a header followed by its Table line and one seat, ended by a blank
    // line.
    static std::vector<wxString> header(const char* headerLine, const char* table = "Table 'Alpha' 6-max Seat #1 is the button",
                                        const wxString& fileName = wxString())
    {
        // The smallest text that gets a hand's opening events out: a header, its table, one seat,
        // and the blank line that ends the hand. u8 is applied to the header because it may hold a
        // currency sign outside ASCII.
        return parse(u8(headerLine) + "\n" + table + "\nSeat 1: Ann ($10 in chips)\n\n", fileName);
    }
};
}

TEST_F(PokerStarsHeaderTest, ReadsTheHeadersOfTheFamily)
{
    struct Case
    {
        const char* what;
        const char* header;
        const char* table;
        const char* begin;
        const char* info;
    };
    // How the expected texts come about: noon ET in January is 17:00 in onHandBegin, five hours
    // later. No-limit and pot-limit cash names the big blind alone, so $0.01/$0.02 gives "$0.02
    // NL", while fixed limit keeps "$0.10/$0.20". A 6-max cash table adds " (6 max)" and a 9-max
    // one adds nothing. Tournaments put the buy-in before the blinds, as in "$10+$1|10/20 NL"; a
    // freeroll and an FPP buy-in both become "$0+$0", but StarsCoin keeps its amount as "SC100+0".
    const Case cases[] = {
        {"cash", "PokerStars Hand #1001:  Hold'em No Limit ($0.01/$0.02 USD) - 2024/01/15 12:00:00 ET",
         "Table 'Alpha II' 6-max Seat #1 is the button", "onHandBegin('1001', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'Alpha II', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)"},
        {"fixed-limit cash keeps both blinds", "PokerStars Hand #1002:  Hold'em Limit ($0.10/$0.20 USD) - 2024/01/15 12:00:00 ET",
         "Table 'Beta' 9-max Seat #1 is the button", "onHandBegin('1002', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'Beta', '$0.10/$0.20', '$0.10/$0.20', '', 9)"},
        {"Omaha Hi/Lo", "PokerStars Hand #1003:  Omaha Hi/Lo Pot Limit ($0.05/$0.10 USD) - 2024/01/15 12:00:00 ET",
         "Table 'Gamma' 9-max Seat #1 is the button", "onHandBegin('1003', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Omaha Hi/Lo', 'Cash', 'Gamma', '$0.10 PL Hi/Lo', '$0.10 PL Hi/Lo', '', 9)"},
        {"euro cash", "PokerStars Hand #1004:  Hold'em No Limit (€0.50/€1 EUR) - 2024/01/15 12:00:00 ET",
         "Table 'Delta' 6-max Seat #1 is the button", "onHandBegin('1004', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'Delta', '€1 NL (6 max)', '€1 NL (6 max)', '', 6)"},
        {"tournament",
         "PokerStars Hand #2002: Tournament #3003, $10+$1 USD Hold'em No Limit - Level I (10/20) - 2024/01/15 12:00:00 ET",
         "Table '3003 1' 9-max Seat #1 is the button", "onHandBegin('2002', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Tournament', '3003 1', '$10+$1|10/20 NL', '$10+$1|10/20 NL', '3003', 9)"},
        {"freeroll",
         "PokerStars Hand #2003: Tournament #3004, Freeroll  Hold'em No Limit - Level I (10/20) - 2024/01/15 12:00:00 ET",
         "Table '3004 1' 9-max Seat #1 is the button", "onHandBegin('2003', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Tournament', '3004 1', '$0+$0|10/20 NL', '$0+$0|10/20 NL', '3004', 9)"},
        {"points tournament",
         "PokerStars Hand #2007: Tournament #3007, 1000 FPP Hold'em No Limit - Level I (10/20) - 2024/01/15 12:00:00 ET",
         "Table '3007 1' 9-max Seat #1 is the button", "onHandBegin('2007', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Tournament', '3007 1', '$0+$0|10/20 NL', '$0+$0|10/20 NL', '3007', 9)"},
        {"StarsCoin tournament",
         "PokerStars Hand #2004: Tournament #3005, 100 SC Hold'em No Limit - Level I (10/20) - 2024/01/15 12:00:00 ET",
         "Table '3005 1' 9-max Seat #1 is the button", "onHandBegin('2004', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Tournament', '3005 1', 'SC100+0|10/20 NL', 'SC100+0|10/20 NL', '3005', 9)"},
        {"fast-fold", "PokerStars Zoom Hand #2005:  Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET",
         "Table 'McNaught' 6-max Seat #1 is the button", "onHandBegin('2005', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'McNaught', '$0.10 NL FAST (6 max)', '$0.10 NL FAST (6 max)', '', 6)"},
        {"capped no-limit: blinds and cap as given",
         "PokerStars Hand #1005:  Hold'em No Limit ($0.25/$0.50 - $10 Cap -  USD) - 2011/03/01 12:00:00 ET",
         "Table 'Epsilon' 6-max Seat #1 is the button", "onHandBegin('1005', 2011-03-01 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'Epsilon', '$0.50 NL CAP (6 max)', '$0.50 NL CAP (6 max)', '', 6)"},
        {"table name holding quotes of its own", "PokerStars Hand #1006:  Hold'em No Limit ($0.01/$0.02 USD) - 2024/01/15 12:00:00 ET",
         "Table 'O'Brien \\' 2' 6-max Seat #1 is the button", "onHandBegin('1006', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'O\\'Brien \\\\\\' 2', '$0.02 NL (6 max)', '$0.02 NL (6 max)', '', 6)"},
        {"home game", "PokerStars Home Game #2006: {Club Nine} Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET",
         "Table 'Club Nine 1' 6-max Seat #1 is the button", "onHandBegin('2006', 2024-01-15 17:00:00, 0x100000200)",
         "onHandInfo('Holdem', 'Cash', 'Club Nine 1', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)"},
    };
    for (const Case& c : cases)
    {
        const std::vector<wxString> events = header(c.header, c.table);
        // An assertion, not an expectation: the two lines after it index the vector and must not
        // run on a shorter one. Later events, such as those of the seat, are not compared here.
        ASSERT_GE(events.size(), 2u) << c.what;
        EXPECT_EQ(events[0], c.begin) << c.what;
        // The expected info goes through u8 because the euro row holds a sign outside ASCII; the
        // begin texts are plain ASCII and need no conversion.
        EXPECT_EQ(events[1], u8(c.info)) << c.what;
    }
}

TEST_F(PokerStarsHeaderTest, AThreePartBuyinEntersItsBountyWithEveryHeader)
{
    // The three parts are split over two events: $4.40+$4.40+$1.20 gives a bounty of 4.4 in
    // onTnySumBounty, and a buy-in of '$4.40' with a fee of '$1.20' in onTnySumBuyin.
    const char* const first =
        "PokerStars Hand #2101: Tournament #3101, $4.40+$4.40+$1.20 USD Hold'em No Limit - Level II (15/30) - "
        "2024/01/15 12:00:00 ET";
    // Same tournament number, next hand, five minutes later. By now the tournament is known from
    // the first header, and the events must come a second time all the same.
    const char* const second =
        "PokerStars Hand #2102: Tournament #3101, $4.40+$4.40+$1.20 USD Hold'em No Limit - Level II (15/30) - "
        "2024/01/15 12:05:00 ET";
    const wxString text = u8(first) + "\nTable '3101 1' 9-max Seat #1 is the button\nSeat 1: Ann (1500 in chips)\n\n" +
                          u8(second) + "\nTable '3101 1' 9-max Seat #1 is the button\nSeat 1: Ann (1500 in chips)\n\n";
    const std::vector<wxString> events = parse(text);
    const std::vector<wxString> bounties = named(events, "onTnySumBounty");
    const std::vector<wxString> buyins = named(events, "onTnySumBuyin");
    // Two of each event, one per header. Both hands are parsed in one text, so a parser that
    // reports a tournament's money just once would give a count of one here.
    ASSERT_EQ(bounties.size(), 2u);
    EXPECT_EQ(bounties[0], "onTnySumBounty(4.4)");
    ASSERT_EQ(buyins.size(), 2u);
    EXPECT_EQ(buyins[0], "onTnySumBuyin('$4.40', '$1.20', true)");
    EXPECT_EQ(buyins[1], "onTnySumBuyin('$4.40', '$1.20', true)");
    {
        // The tournament table is static, shared by the parsers of the process, and is read under
        // its own mutex. The inner braces release the lock as soon as the entry has been checked.
        std::lock_guard<std::recursive_mutex> lock(PokerStarsHandHistory::sm_tourneyInfos_cs);
        const auto found = PokerStarsHandHistory::sm_tourneyInfos.find("3101");
        ASSERT_NE(found, PokerStarsHandHistory::sm_tourneyInfos.end());
        // The bounty is a floating-point number, so it is compared within a tolerance; the fee is
        // kept as text with its currency sign and can be compared exactly.
        EXPECT_NEAR(found->second.bounty, 4.4, 1e-9);
        EXPECT_EQ(found->second.fee, "$1.20");
        // The entry outlives this test's parser because the table is static. It is removed so that
        // a later test does not find tournament 3101 already known.
        PokerStarsHandHistory::sm_tourneyInfos.erase(found);
    }
}

TEST_F(PokerStarsHeaderTest, RefusesGamesThatAreNotStored)
{
    struct Case
    {
        const char* game;
        const char* event;
    };
    // 6+ Hold'em is refused with an error and the other five games with a warning. The apostrophe
    // in an expected text is written with a backslash because the recorder escapes quotes inside
    // quoted arguments.
    const Case cases[] = {
        {" 6+ Hold'em No Limit", "onError('Unsupported game type: 6+ Hold\\'em.')"},
        {" 5 Card Omaha Pot Limit", "onWarning('5 Card Omaha hands are not supported.', false)"},
        {" 6 Card Omaha Pot Limit", "onWarning('6 Card Omaha hands are not supported.', false)"},
        {" Split Hold'em No Limit", "onWarning('Split Hold\\'em hands are not supported.', false)"},
        {" Deep Water Hold'em No Limit", "onWarning('Deep Water Hold\\'em hands are not supported.', false)"},
        {" Tempest Hold'em No Limit", "onWarning('Tempest Hold\\'em hands are not supported.', false)"},
    };
    for (const Case& c : cases)
    {
        // The game texts start with a blank of their own, so two blanks follow the colon, as in
        // the ordinary cash headers of this file.
        const wxString line = wxString("PokerStars Hand #3001: ") + c.game + " ($0.05/$0.10) - 2024/01/15 12:00:00 ET";
        const std::vector<wxString> events =
            parse(line + "\nTable 'X' 6-max Seat #1 is the button\nSeat 1: Ann ($10 in chips)\n*** HOLE CARDS ***\n\n");
        // One event for the whole text: no onHandBegin comes before the refusal, and the table,
        // seat and hole-card lines after it are passed over without a further message.
        ASSERT_EQ(events.size(), 1u) << c.game;
        EXPECT_EQ(events[0], c.event) << c.game;
    }
    // 6+ Hold'em with a single blank after the colon is refused the same way, never read
    // as a hold'em hand without its blinds.
    const std::vector<wxString> events =
        parse("PokerStars Hand #3002: 6+ Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET\n"
              "Table 'X' 6-max Seat #1 is the button\nSeat 1: Ann ($10 in chips)\n*** HOLE CARDS ***\n\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "onError('Unsupported game type: 6+ Hold\\'em.')");
}

TEST_F(PokerStarsHeaderTest, MovesEasternTimesBackInsideDaylightSaving)
{
    struct Case
    {
        const char* date;
        const char* begin;
    };
    // The same clock time falls on either side of the daylight-saving period: noon becomes 17:00
    // UTC in January and 16:00 in July. 4 November 2024 is the day after the period ended, so it
    // is back at 17:00.
    const Case cases[] = {
        {"2024/01/15 12:00:00 ET", "2024-01-15 17:00:00"},
        {"2024/07/15 12:00:00 ET", "2024-07-15 16:00:00"},
        {"2024/11/04 12:00:00 ET", "2024-11-04 17:00:00"},
    };
    for (const Case& c : cases)
    {
        const wxString line = wxString("PokerStars Hand #4001:  Hold'em No Limit ($0.01/$0.02 USD) - ") + c.date;
        const std::vector<wxString> events = header(line.utf8_str());
        ASSERT_FALSE(events.empty()) << c.date;
        EXPECT_EQ(events[0], wxString("onHandBegin('4001', ") + c.begin + ", 0x100000200)") << c.date;
    }

    Parser parser;
    // Both ends of the period lie outside it: a time equal to its begin or its end stays as it is.
    // One millisecond after the begin is already inside and is moved back by a full hour.
    const wxDateTime begin = wxDateTime::GetBeginDST(2024, wxDateTime::USA);
    const wxDateTime end = wxDateTime::GetEndDST(2024, wxDateTime::USA);
    wxDateTime t = begin;
    parser.adjustForDST(t);
    EXPECT_EQ(t, begin);
    t = end;
    parser.adjustForDST(t);
    EXPECT_EQ(t, end);
    t = begin + wxTimeSpan::Milliseconds(1);
    parser.adjustForDST(t);
    EXPECT_EQ(t, begin + wxTimeSpan::Milliseconds(1) - wxTimeSpan::Hours(1));
    // A default-constructed wxDateTime is invalid and has no year to look a period up by. The call
    // must leave it invalid instead of computing with it.
    wxDateTime invalid;
    parser.adjustForDST(invalid);
    EXPECT_FALSE(invalid.IsValid());
}

// The parser keeps the periods of the last few years: hands of more years than it keeps,
// in turns, are each moved by their own year's period.
TEST_F(PokerStarsHeaderTest, HandsOfSeveralYearsInTurnAreMovedByTheirOwnYear)
{
    // A single parser for all turns: a fresh one per year would hold no periods of earlier years,
    // and the test would not show whether those get mixed up.
    Parser parser;
    // Five different years in nine turns. 2012 comes first, fourth and eighth, so it is asked for
    // again both soon after its first use and after the four other years have been read.
    for (const int year : {2012, 2013, 2020, 2012, 2024, 2016, 2013, 2012, 2020})
    {
        SCOPED_TRACE(year);
        const wxDateTime begin = wxDateTime::GetBeginDST(year, wxDateTime::USA);
        const wxDateTime end = wxDateTime::GetEndDST(year, wxDateTime::USA);
        // Two hours after the begin becomes one hour after it. Periods of different years do not
        // overlap, so a time checked against another year's period would count as outside and stay
        // unmoved, which fails here.
        wxDateTime inside = begin + wxTimeSpan::Hours(2);
        parser.adjustForDST(inside);
        EXPECT_EQ(inside, begin + wxTimeSpan::Hours(1));
        // The probes two hours after the end and two hours before the begin lie outside the period
        // and must come back unchanged. Together with the inside probe they bracket the year's
        // period on both sides.
        wxDateTime after = end + wxTimeSpan::Hours(2);
        parser.adjustForDST(after);
        EXPECT_EQ(after, end + wxTimeSpan::Hours(2));
        wxDateTime before = begin - wxTimeSpan::Hours(2);
        parser.adjustForDST(before);
        EXPECT_EQ(before, begin - wxTimeSpan::Hours(2));
    }
}

TEST_F(PokerStarsHeaderTest, ARestrictedHandIsReadAndNotImported)
{
    const std::vector<wxString> events =
        header("(RESTRICTED) PokerStars Hand #5001:  Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET",
               "Table 'R' 9-max Seat #1 is the button");
    ASSERT_GE(events.size(), 4u);
    // The restriction does not stop the reading: the hand still begins and reports its game and
    // table as an unrestricted one does. The refusal comes as a separate event.
    EXPECT_EQ(events[0], "onHandBegin('5001', 2024-01-15 17:00:00, 0x100000200)");
    EXPECT_EQ(events[1], "onHandInfo('Holdem', 'Cash', 'R', '$0.10 NL', '$0.10 NL', '', 9)");
    // Comparing the whole filtered list checks the argument and the count at once: a second
    // onShouldImport, or one with true, fails.
    EXPECT_EQ(named(events, "onShouldImport"), std::vector<wxString>{"onShouldImport(false)"});
    // An unrestricted hand is not refused.
    EXPECT_TRUE(named(header("PokerStars Hand #5002:  Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:00:00 ET"),
                      "onShouldImport")
                    .empty());
}

TEST_F(PokerStarsHeaderTest, NormalisesAHeaderAndTellsFastFoldHands)
{
    struct Case
    {
        const char* line;
        const char* file;
        bool ok;
        bool fastFold;
        const char* result;
    };
    // The club name in braces is cut out together with the blank after it, and the other lines
    // come back unchanged. A fast-fold hand is told by its header or by the file name: "HH Zoom
    // Alpha.txt" marks it, "HH zoom Alpha.txt" does not, as the case counts there. A home game
    // stays an ordinary hand even in Zoom.txt.
    const Case cases[] = {
        {"PokerStars Home Game #1: {Club X} Hold'em", "", true, false, "PokerStars Home Game #1: Hold'em"},
        {"PokerStars Home Game #1: Hold'em", "Zoom.txt", true, false, "PokerStars Home Game #1: Hold'em"},
        {"PokerStars Zoom Hand #1: Hold'em", "", true, true, "PokerStars Zoom Hand #1: Hold'em"},
        {"PokerStars Hand #1: Zoom Tournament #2", "", true, true, "PokerStars Hand #1: Zoom Tournament #2"},
        {"PokerStars Hand #1: Hold'em", "HH Zoom Alpha.txt", true, true, "PokerStars Hand #1: Hold'em"},
        {"PokerStars Hand #1: Hold'em", "HH zoom Alpha.txt", true, false, "PokerStars Hand #1: Hold'em"},
        {"Full Tilt Rush Hand #1", "", true, true, "Full Tilt Rush Hand #1"},
        {"Sisal Zoom Hand #1", "", true, true, "Sisal Zoom Hand #1"},
        {"Full Tilt Hand #1", "", true, false, "Full Tilt Hand #1"},
        {"whatever POKER HAND here", "", true, false, "whatever POKER HAND here"},
        {"Table 'Alpha' 6-max", "", false, false, "Table 'Alpha' 6-max"},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        // The file name has to be set before the header is parsed, since it takes part in the
        // fast-fold decision.
        parser.setFile(c.file);
        // Starts as the opposite of the expected answer, so a call that leaves its output argument
        // untouched fails.
        bool ok = !c.ok;
        EXPECT_EQ(parser.parseHeaderLine(c.line, ok), c.result) << c.line;
        EXPECT_EQ(ok, c.ok) << c.line;
        EXPECT_EQ(parser.fast_fold, c.fastFold) << c.line;
    }
}

TEST_F(PokerStarsHeaderTest, RecognisesSummaryHeadersAndTheirLanguage)
{
    struct Case
    {
        const char* line;
        bool summary;
        int language;
    };
    // The word after PokerStars decides the language: Tournament gives 0, Tourneo 1, Torneo 2. No
    // number is needed after it, as the last row shows. A line that is no summary header leaves
    // the language alone, so the 7 set beforehand survives.
    const Case cases[] = {
        {"PokerStars Tournament #123, No Limit Hold'em", true, 0},
        {"PokerStars Tourneo #123, No Limit Hold'em", true, 1},
        {"PokerStars Torneo #123, No Limit Hold'em", true, 2},
        {"Full Tilt Tournament #9", true, 0},
        {"Sisal Tournament #9", true, 0},
        {"PokerStars Hand #1: Hold'em", false, 7},
        {"PokerStars Torneo de otra cosa", true, 2},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        parser.language = 7;
        EXPECT_EQ(parser.tourneyHeader(c.line), c.summary) << c.line;
        EXPECT_EQ(parser.language, c.language) << c.line;
    }
}

TEST_F(PokerStarsHeaderTest, TellsRealMoney)
{
    Parser parser;
    // The currency sign must stand before the amount: "$1" and "C$1" count, "1$" in the list below
    // does not. Play-money and points texts such as "P1" and "SC100", a bare number and an empty
    // text are not real money either.
    for (const char* money : {"$1", "€1", "£1", "¥1", "₹1", "C$1"})
        EXPECT_TRUE(parser.isRealMoney(u8(money))) << money;
    for (const char* money : {"P1", "1", "SC100", "", "1$"})
        EXPECT_FALSE(parser.isRealMoney(u8(money))) << money;
}

TEST_F(PokerStarsHeaderTest, ReportsTheTableTypeOfATournamentFromItsEntrants)
{
    struct Case
    {
        int entrants;
        const char* flags;
        const char* buyin;
        const char* fee;
        const char* event;
    };
    // The event's first two arguments are tables and seats. 45 entrants give 5 tables of 9 and 12
    // give 2 of 6; 9 entrants are the exception, reported as one table of 10. 50 entrants give 5
    // tables of 10 with the flag "s", but 0 tables with "B", just as 1000 do, and then no "S" is
    // put before the flags. With 10 entrants and a $1 buy-in, a fee of $0.08 gives 'T' and 'SF',
    // $0.11 gives 'N' and 'SF', and $0.10 leaves 'N' and 'SB'.
    const Case cases[] = {
        {2, "", "$10", "$1", "onTnySumTableTypeInfo(1, 2, 'N', 'S')"},
        {3, "B", "$10", "$1", "onTnySumTableTypeInfo(1, 3, 'H', 'SB')"},
        {6, "", "$10", "$1", "onTnySumTableTypeInfo(1, 6, 'N', 'S')"},
        {9, "", "$10", "$1", "onTnySumTableTypeInfo(1, 10, 'N', 'S')"},
        {10, "B", "$1", "$0.08", "onTnySumTableTypeInfo(1, 10, 'T', 'SF')"},
        {10, "B", "$1", "$0.11", "onTnySumTableTypeInfo(1, 10, 'N', 'SF')"},
        {10, "B", "$1", "$0.10", "onTnySumTableTypeInfo(1, 10, 'N', 'SB')"},
        {10, "", "$193.05", "$6.95", "onTnySumTableTypeInfo(1, 10, 'T', 'SF')"},
        {12, "", "$10", "$1", "onTnySumTableTypeInfo(2, 6, 'N', 'S')"},
        {18, "", "$10", "$1", "onTnySumTableTypeInfo(2, 9, 'N', 'S')"},
        {27, "", "$10", "$1", "onTnySumTableTypeInfo(3, 9, 'N', 'S')"},
        {45, "s", "$10", "$1", "onTnySumTableTypeInfo(5, 9, 'N', 's')"},
        {45, "", "$10", "$1", "onTnySumTableTypeInfo(5, 9, 'N', 'S')"},
        {50, "s", "$10", "$1", "onTnySumTableTypeInfo(5, 10, 'N', 'Ss')"},
        {50, "B", "$10", "$1", "onTnySumTableTypeInfo(0, 9, 'N', 'B')"},
        {63, "", "$10", "$1", "onTnySumTableTypeInfo(7, 9, 'N', 'S')"},
        {90, "", "$10", "$1", "onTnySumTableTypeInfo(10, 9, 'N', 'S')"},
        {180, "", "$10", "$1", "onTnySumTableTypeInfo(20, 9, 'N', 'S')"},
        {1000, "B", "$10", "$1", "onTnySumTableTypeInfo(0, 9, 'N', 'B')"},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        ParseEventRecorder recorder(parser);
        // setTableTypeInfo takes no arguments and works from these four fields, so they have to be
        // filled before the call. Buy-in and fee are texts with a currency sign, as a header
        // delivers them.
        parser.entrants = c.entrants;
        parser.tourney_flags = c.flags;
        parser.buyin = c.buyin;
        parser.fee = c.fee;
        parser.setTableTypeInfo();
        EXPECT_EQ(recorder.text(), c.event) << c.entrants << " " << c.fee;
    }
}

TEST_F(PokerStarsHeaderTest, VerifyLineEndsAHandOrSummaryThatRunsIntoTheNextHeader)
{
    struct Case
    {
        const char* what;
        const char* line;
        int language;
        // True while a hand is being read, false within a summary. It decides between an event
        // with a return to the first section and a silent hand-back of the line.
        bool report;
        bool belongs;
        const char* events;
        std::vector<wxString> queued; // the lines handed back, in order
    };
    // In a hand, a new header gives an error naming the hand cut off, and the header alone is
    // queued. In a summary nothing is reported, and a blank line is queued before the header. A
    // cancelled hand gives a warning and queues nothing. The tests for "Hand cancelled" and for
    // headers look at the start of the line, so a leading blank or the word "said:" makes it an
    // ordinary line.
    const Case cases[] = {
        {"ordinary line", "Ann: folds", 0, true, true, "", {}},
        {"cancelled, in a hand", "Hand cancelled", 0, true, false,
         "onWarning('Encountered cancelled hand history.', false)", {}},
        {"cancelled, in a summary", "Hand cancelled", 0, false, false, "", {"", "Hand cancelled"}},
        {"cancelled with blanks", " Hand cancelled", 0, true, true, "", {}},
        {"English summary, in a hand", "PokerStars Tournament #9, Hold'em", 0, true, false,
         "onError('Encountered unexpected end of tournament summary. (Hand #77)')",
         {"PokerStars Tournament #9, Hold'em"}},
        {"English summary, in a summary", "PokerStars Tournament #9, Hold'em", 0, false, false, "",
         {"", "PokerStars Tournament #9, Hold'em"}},
        {"hand header, in a hand", "PokerStars Hand #78: Hold'em", 0, true, false,
         "onError('Encountered unexpected end of hand history. (Hand #77)')", {"PokerStars Hand #78: Hold'em"}},
        {"home-game header, in a summary", "PokerStars Home Game #78: Hold'em", 0, false, false, "",
         {"", "PokerStars Home Game #78: Hold'em"}},
        {"look-alike header", "Poker Hand #78: Hold'em", 0, true, false,
         "onError('Encountered unexpected end of hand history. (Hand #77)')", {"Poker Hand #78: Hold'em"}},
        {"header in the middle of a line", "said: PokerStars Hand #78", 0, true, true, "", {}},
        // Each language's summary header ends a summary of that language.
        {"Spanish summary", "PokerStars Tourneo #9, Hold'em", 1, false, false, "", {"", "PokerStars Tourneo #9, Hold'em"}},
        {"Italian summary", "PokerStars Torneo #9, Hold'em", 2, false, false, "", {"", "PokerStars Torneo #9, Hold'em"}},
        {"Italian summary, in a hand", "PokerStars Torneo #9, Hold'em", 2, true, false,
         "onError('Encountered unexpected end of tournament summary. (Hand #77)')",
         {"PokerStars Torneo #9, Hold'em"}},
        {"Italian header in a Spanish file", "PokerStars Torneo #9, Hold'em", 1, false, true, "", {}},
        {"Spanish header in an Italian file", "PokerStars Tourneo #9, Hold'em", 2, false, true, "", {}},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        ParseEventRecorder recorder(parser);
        parser.onHandBegin("77", wxDateTime::Now(), 0);
        parser.hand_number = "77";
        // Beginning the hand is itself recorded as an event; clearing the recorder leaves just
        // what verifyLine reports to be compared.
        recorder.clear();
        parser.language = c.language;
        parser.section = 5;
        EXPECT_EQ(parser.verifyLine(c.line, c.report), c.belongs) << c.what;
        EXPECT_EQ(recorder.text(), c.events) << c.what;
        EXPECT_EQ(drain(parser), expectedQueue(c.queued)) << c.what;
        // The section goes back to 1 just where a hand is ended. For a summary it stays at 5,
        // because the blank line put in front of the queue is what ends the summary when it is
        // read.
        const bool endsSection = !c.belongs && c.report;
        EXPECT_EQ(parser.section, endsSection ? 1 : 5) << c.what;
    }
}

TEST_F(PokerStarsHeaderTest, AHandCutOffIsReportedOnce)
{
    Parser parser;
    ParseEventRecorder recorder(parser);
    parser.onHandBegin("77", wxDateTime::Now(), 0);
    parser.hand_number = "77";
    parser.section = 4;
    EXPECT_FALSE(parser.verifyLine("PokerStars Hand #78: Hold'em", true));
    // The number of the cut-off hand is remembered; this is what lets the second call below
    // recognise the same hand and keep quiet.
    EXPECT_EQ(parser.cut_hand_number, "77");
    EXPECT_EQ(named(recorder.events(), "onError").size(), 1u);
    // Takes out the header queued by the first call, so that the hasLine check at the end can tell
    // whether the second call queued anything.
    parser.popLine();

    // The same hand cut off again: no second error, and the header is not queued again.
    parser.section = 4;
    // The line is still refused and the section still goes back to 1; the repeat saves just the
    // error and the queueing. Queueing the header again would have it read twice.
    EXPECT_FALSE(parser.verifyLine("PokerStars Hand #78: Hold'em", true));
    EXPECT_EQ(named(recorder.events(), "onError").size(), 1u);
    EXPECT_FALSE(parser.hasLine());
    EXPECT_EQ(parser.section, 1);
}

TEST_F(PokerStarsHeaderTest, BackToBackSpanishAndItalianSummariesStaySeparate)
{
    // A summary's places reader hands a summary header met among its lines back to be
    // read again after a blank line, which ends the summary under way.
    for (int language : {1, 2})
    {
        // The header has to match the parser's language, since a summary header of the other
        // language counts as an ordinary line and would not end the summary.
        const char* const next = language == 1 ? "PokerStars Tourneo #2, Hold'em" : "PokerStars Torneo #2, Hold'em";
        Parser parser;
        parser.language = language;
        EXPECT_FALSE(parser.verifyLine(next, false)) << language;
        EXPECT_EQ(drain(parser), expectedQueue({"", next})) << language;
    }
}

// The header tests fold letter case character by character instead of searching a
// lower-cased copy: the answers must be the copy's, for any letters in the line.
TEST(PokerStarsText, IgnoringCaseAnswersAsALowerCasedCopy)
{
    // The samples mix upper and lower case, a match that starts after two blanks, a header cut one
    // letter short and an empty line. The Kelvin sign is the odd one: it lies outside ASCII yet
    // lower-cases to a plain k, so the marker "handk" must be found in that line.
    const wxString lines[] = {
        "PokerStars Hand #12: Hold'em",
        "POKERSTARS HAND #12: HOLD'EM",
        "  pokerstars hand #",
        wxString::FromUTF8("P\xC3\xB6kerStars Hand #1"),          // no match: o with umlaut
        wxString::FromUTF8("\xC3\x96 PokerStars Tourneo #5"),     // capital O with umlaut before
        wxString::FromUTF8("POKERSTARS HAND\xE2\x84\xAA #7"),     // Kelvin sign, lower-cased to k
        "pokerstars han",
        "",
    };
    // The markers are in lower case because the line alone is folded; a capital in a marker would
    // match nothing.
    const char* const markers[] = {"pokerstars hand", "pokerstars tourneo", "hand #", "handk", "s"};
    for (const wxString& line : lines)
        for (const char* marker : markers)
        {
            SCOPED_TRACE(std::string(line.utf8_str()) + " / " + marker);
            // The reference answer: lower-case the whole line once and search it in the ordinary
            // way. The functions under test must give the same positions, including the negative
            // result when nothing is found.
            const wxString lower = line.Lower();
            const size_t length = std::strlen(marker);
            EXPECT_EQ(PokerStarsText::findIgnoreCase(line, marker, length), lower.Find(marker));
            EXPECT_EQ(PokerStarsText::foldedCopy(line).Find(marker), lower.Find(marker));
            EXPECT_EQ(PokerStarsText::matchesIgnoreCase(line, 0, marker, length), lower.StartsWith(marker));
            // Position 2 lies past the end of the empty line. The expected value checks the length
            // first, and the function must likewise answer false there instead of reading beyond
            // the text.
            EXPECT_EQ(PokerStarsText::matchesIgnoreCase(line, 2, marker, length),
                      lower.length() >= 2 && lower.Mid(2).StartsWith(marker));
        }
    // Equality is exact: one trailing blank already makes the texts differ.
    EXPECT_TRUE(PokerStarsText::equals(wxString("Hand cancelled"), "Hand cancelled"));
    EXPECT_FALSE(PokerStarsText::equals(wxString("Hand cancelled "), "Hand cancelled"));
}

// The literal searches look first for the marker's least common character, not its first:
// their answers must be wxFind's and wxFindReverse's at every start and end, with blanks
// first or last, repeated and cut-off markers, and letters outside ASCII in the line or
// the marker.
void expectSearchesAsTheGeneralOnes(const wxString& line, PokerStarsText::Marker marker)
{
    SCOPED_TRACE(marker.text());
    const wxString general(marker.text());
    // The starts run from below zero to one past the end, so out-of-range values must be treated
    // as wxFind treats them.
    for (int start = -2; start <= static_cast<int>(line.length()) + 1; ++start)
        EXPECT_EQ(PokerStarsText::find(line, marker, start), wxFind(line, general, start)) << start;
    EXPECT_EQ(PokerStarsText::has(line, marker), wxFind(line, general, 0) >= 0);
    // The end is the number of leading characters searched, which is why the reference cuts the
    // line with substr(0, end). The last turn is one past the length, where substr gives the whole
    // line.
    for (size_t end = 0; end <= line.length() + 1; ++end)
        EXPECT_EQ(PokerStarsText::findReverse(line, marker, end), wxFindReverse(line.substr(0, end), general, -1))
            << end;
    // Without an end the whole line is searched, backwards from its last character.
    EXPECT_EQ(PokerStarsText::findReverse(line, marker), wxFindReverse(line, general, -1));
}

TEST(PokerStarsText, LiteralSearchesAnswerAsTheGeneralOnes)
{
    // In "aaa" the marker "aa" matches at 0 and at 1, so overlapping hits are covered. Two lines
    // hold " and is all-in" after an extra blank or cut short by one letter. The euro bytes stand
    // in a literal of their own because a hex escape takes in the hex digits that follow, and the
    // 5 or 1 would become part of it.
    const wxString lines[] = {
        "Seat 1: Player0 (3000 in chips, $0.50 bounty)",
        "Hero: raises 880 to 980 and is all-in and is all-in",
        "  and is all-in",
        " and is all-i",
        wxString::FromUTF8("Seat 2: J\xC3\xBCrgen (\xE2\x82\xAC" "5 in chips) and won (\xE2\x82\xAC" "1)"),
        "aaa",
        "",
    };
    for (const wxString& line : lines)
    {
        SCOPED_TRACE(std::string(line.utf8_str()));
        // The string literals turn into a Marker at the call, so the list can mix markers that
        // begin with a blank, end with one, repeat a letter, are empty or hold the bytes of a euro
        // sign.
        expectSearchesAsTheGeneralOnes(line, " and is all-in");
        expectSearchesAsTheGeneralOnes(line, " (");
        expectSearchesAsTheGeneralOnes(line, "Seat ");
        expectSearchesAsTheGeneralOnes(line, " and won (");
        expectSearchesAsTheGeneralOnes(line, "in chips)");
        expectSearchesAsTheGeneralOnes(line, "a");
        expectSearchesAsTheGeneralOnes(line, "aa");
        expectSearchesAsTheGeneralOnes(line, "");
        expectSearchesAsTheGeneralOnes(line, "(\xE2\x82\xAC");
    }
}
