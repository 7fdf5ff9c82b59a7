// Full Tilt tournament summaries through the parser of the registered site: the header
// (number search, Matrix and multi-entry numbers, refusals), the details (buy-ins in
// tournament money, knockouts, entries and the table type), the places (place forms,
// tickets, seat values), a summary ended by the next one's header, and the split of a
// multi-entry summary per entry by the time of each entry's last hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sites/FullTilt/FullTiltHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Serves the rows whose text is already laid out as the parser reads it. The double-spaced case
// needs fullTiltFile() instead, because halving the line feeds is the feeder's work.
Source fullTilt()
{
    return Source::site(FullTiltHandHistory::SITE_ID, Feed::text);
}

// Takes the text through the site's feeder before the parser sees it, so a test with this source
// covers both stages together.
Source fullTiltFile()
{
    return Source::site(FullTiltHandHistory::SITE_ID, Feed::siteFeeder);
}

// The trailing space belongs to the title, since a header is appended to it directly. The refusal
// of another game quotes the whole header line, so this text is part of an expected warning as
// well as of the input.
const std::string kTitle = "Full Tilt Poker Tournament Summary ";

// A current-layout summary: header, details, a blank line, places.
std::string summary(const std::string& header, const std::string& details, const std::string& places)
{
    // The details must bring their own final line feed, or the start line would run on from them;
    // empty details are fine. The header and the places get a line feed here, so places that
    // already end in one leave an empty line behind them: "1: Ann, $100\n" becomes "1: Ann,
    // $100\n\n".
    return kTitle + header + "\n" + details + "Tournament started: 2011/01/27 14:35:00 ET\n\n" + places + "\n";
}

// The event names a header row looks at. Errors and warnings are watched even where a row expects
// just a begin, so a header that is accepted but also complained about fails its row, and so does
// a refused one that still begins a summary.
const std::vector<std::string> kBegin = {"onTnySumBegin", "onError", "onWarning"};
}

// The tournament number is not simply the first parenthesis: "(Satellite) (123456)" gives 123456,
// and "(12E3)" keeps its letter. Two forms are extended: a multi-entry header turns 123456 into
// 123456E1, and a Matrix header appends the match digit, so 244669447 with Match 2 becomes
// 2446694472 and without a match 2446694470.
TEST(FullTiltSummary, HeaderNumbersAndRefusals)
{
    // Shared by the rows, so that the header is what differs between them. It ends in a line feed,
    // as summary() requires of its details.
    const std::string details = "Buy-In: $10 + $1\n";
    const std::string places = "1: Ann, $100\n";
    // The play money, five-card and Razz headers all carry a usable number, so their refusal rests
    // on the game words and no begin may be reported. The French row is put together by hand
    // because summary() would start it with kTitle.
    expectEvents(fullTilt(),
                 {
                     {"the last parenthesised number", summary("X (Satellite) (123456), Omaha Pot Limit", details, places),
                      {"onTnySumBegin('123456', false, false, false, true, false)"},
                      kBegin},
                     {"a number with entry letters kept", summary("X (Turbo) (12E3) Hold'em No Limit", details, places),
                      {"onTnySumBegin('12E3', false, false, false, true, false)"},
                      kBegin},
                     {"no number at all", summary("X (Turbo) (Deep) Hold'em No Limit", details, places),
                      {"onError('Tournament number not found in summary')"},
                      kBegin},
                     {"a multi-entry tournament's first entry", summary("X (123456) Hold'em No Limit (Multi-Entry)", details, ""),
                      {"onTnySumBegin('123456E1', false, false, false, true, false)",
                       "onWarning('Multi-Entry tournament summaries must be imported at the same time as hands.', true)"},
                      kBegin},
                     {"a Matrix match", summary("$26 Matrix (244669447) Match 2 Hold'em No Limit", details, places),
                      {"onTnySumBegin('2446694472', false, false, false, true, false)"},
                      kBegin},
                     {"a Matrix summary without its match", summary("$26 Matrix (244669447) Hold'em No Limit", details, places),
                      {"onTnySumBegin('2446694470', false, false, false, true, false)"},
                      kBegin},
                     {"play money", summary("250 Play Money Sit & Go (247472173) Hold'em No Limit", details, places),
                      {"onWarning('Play money summaries are not supported', false)"},
                      kBegin},
                     {"five-card omaha", summary("X (1) 5 Card Omaha Pot Limit", details, places),
                      {"onWarning('{FILE}5 Card Omaha is not supported', false)"},
                      kBegin},
                     {"another game", summary("X (2) Razz Limit", details, places),
                      {"onWarning('Only Holdem and Omaha tournaments are supported:" + kTitle + "X (2) Razz Limit', false)"},
                      kBegin},
                     {"the French domain title", "FullTiltPoker.fr Tournament Summary Daily (5) Hold'em No Limit\n" + details +
                                                     "Tournament started: 2011/01/27 14:35:00 ET\n\n" + places + "\n",
                      {"onTnySumBegin('5', false, false, false, true, false)"},
                      kBegin},
                 });
}

// The knockout row shows why the buy-in can be reported twice. The buy-in line comes first and
// gives $10 and $1; the bounty line of $2 then corrects it to 10 - 2, written "$8.00", with the
// fee unchanged. In the rebuy row the price comes from one line and the count from another, so
// both are needed: "Rebuy: $10" and "Hero performed 2 Rebuys" become 2 at 10.
TEST(FullTiltSummary, Details)
{
    const std::string places = "1: Ann, $100\n";
    // Information messages are watched but not expected, so a buy-in line that is read and also
    // remarked upon fails its row.
    const std::vector<std::string> buyins = {"onTnySumBuyin", "onInfo"};
    // The start and end row writes its own text, since summary() would add a second start line.
    // Its expected times are UTC: the bracketed 13:15 ET is 18:15 in January, and the end at 15:15
    // ET is 20:15. The end line stands first in the text, yet one event carries both times with
    // the start in front. The empty name list is there so that the time zone can follow it.
    expectEvents(fullTilt(),
                 {
                     {"tournament money", summary("X (1) Hold'em No Limit", "Buy-In: 100 T$ + 9 T$\n", places),
                      {"onTnySumBuyin('$100', '$9', false)"},
                      buyins},
                     {"a single amount", summary("X (1) Hold'em No Limit", "Buy-In: $10\n", places),
                      {"onTnySumBuyin('$10', '$0', false)"},
                      buyins},
                     {"the bounty taken out of the buy-in",
                      summary("X Knockout (1) Hold'em No Limit", "Buy-In: $10 + $1\nKnockout Bounty: $2\n", places),
                      {"onTnySumBuyin('$10', '$1', false)", "onTnySumBuyin('$8.00', '$1', false)", "onTnySumBounty(2)"},
                      {"onTnySumBuyin", "onTnySumBounty"}},
                     {"rebuys and add-ons",
                      summary("X Rebuy (1) Hold'em No Limit",
                              "Buy-In: $10 + $1\nAdd-On: $10\nRebuy: $10\nHero performed 1 Add-On\nHero performed 2 Rebuys\n",
                              places),
                      {"onTnySumAddons('Hero', 1, 10, 0)", "onTnySumRebuys('Hero', 2, 10, 0, false)"}},
                     {"start and end, the bracketed ET time read",
                      kTitle + "X (1) Hold'em No Limit\nTournament ended: 2013/01/06 15:15:00 ET\n"
                               "Tournament started: 2013/01/06 12:15:00 CT [2013/01/06 13:15:00 ET]\n\n" + places + "\n",
                      {"onTnySumWhen(2013-01-06 18:15:00, 2013-01-06 20:15:00)"},
                      {},
                      "America/New_York"},
                     {"the prize pool with thousands", summary("X (1) Hold'em No Limit", "Total Prize Pool: $468,660\n", places),
                      {"onTnySumPrizePool(468660)"}},
                 });
}

// The table type is read from the header's words, the entrants and the starting chips.
TEST(FullTiltSummary, TableTypeFromTheEntries)
{
    const std::string places = "1: Ann, $100\n";
    // The one event looked at here carries the number of tables, the seats at each, the speed and
    // the type letters, in that order.
    const std::vector<std::string> info = {"onTnySumTableTypeInfo"};
    // Where tables are counted, tables times seats gives the entrants: 45 is 5 times 9, 12 is 2
    // times 6 and 90 is 10 times 9. With 1000 entrants the count stays 0 at 9 seats. The last two
    // rows differ in their starting chips alone, 300 against 1500, so the change from 'S' to 'N'
    // can come from nothing else.
    expectEvents(fullTilt(),
                 {
                     {"45 sit-and-go entrants", summary("$10 Sit & Go (1) Hold'em No Limit", "45 Entries\n", places),
                      {"onTnySumTableTypeInfo(5, 9, 'N', 'S')"},
                      info},
                     {"12 sit-and-go entrants sit six a table", summary("$10 Sit & Go (1) Hold'em No Limit", "12 Entries\n", places),
                      {"onTnySumTableTypeInfo(2, 6, 'N', 'S')"},
                      info},
                     {"90 knockout entrants play turbo", summary("$10 Knockout (1) Hold'em No Limit", "90 Entries\n", places),
                      {"onTnySumTableTypeInfo(10, 9, 'T', 'B')"},
                      info},
                     {"a jackpot", summary("$1 Jackpot (1) Hold'em No Limit", "3 Entries\n", places),
                      {"onTnySumTableTypeInfo(1, 3, 'N', 'SL')"},
                      info},
                     {"the kitchen sink", summary("$5 Kitchen Sink (1) Hold'em No Limit", "6 Entries\n", places),
                      {"onTnySumTableTypeInfo(1, 6, 'S', 'SBrm')"},
                      info},
                     {"few starting chips make it super turbo",
                      summary("$10 (1) Hold'em No Limit", "Buy-In Chips: 300\n1000 Entries\n", places),
                      {"onTnySumTableTypeInfo(0, 9, 'S', '')"},
                      info},
                     {"1500 starting chips leave it", summary("$10 (1) Hold'em No Limit", "Buy-In Chips: 1500\n1000 Entries\n", places),
                      {"onTnySumTableTypeInfo(0, 9, 'N', '')"},
                      info},
                 });
}

// A place event gives the player, the place, the amount, whether the prize is a ticket or seat,
// the knockouts and the Matrix mark. A player still in has place 0 and amount 0, while "[Player
// not loaded]" yields no event. The value 26 of the Step 3 ticket is not in the text, so the
// parser supplies it.
TEST(FullTiltSummary, Places)
{
    const std::vector<std::string> placed = {"onTnySumPlace"};
    // The seat value fits the pool less the cash prize over the entries listed: (300 - 100) / 2 =
    // 100, whereas dividing by the announced 99 finishers would give about 3. The knockout line
    // precedes the places, so its count waits for Hero's place and Ann keeps 0. In the last row
    // the second header follows a place without an empty line, and the first summary must still
    // end before the second begins.
    expectEvents(
        fullTilt(),
        {
            {"cash, a satellite token, still playing",
             summary("X (1) Hold'em No Limit", "Buy-In: $10 + $1\n",
                     "1: Alice, $100 (50%)\n3: Bob, $50 Satellite Token\nStill Playing - Carol\n"
                     "Still Playing - [Player not loaded]\n"),
             {"onTnySumPlace('Alice', 1, 100, false, 0, false)", "onTnySumPlace('Bob', 3, 50, true, 0, false)",
              "onTnySumPlace('Carol', 0, 0, false, 0, false)"},
             placed},
            {"a token without its comma", summary("X (1) Hold'em No Limit", "", "1: Bob $75 Satellite Token\n"),
             {"onTnySumPlace('Bob', 1, 75, true, 0, false)"},
             placed},
            {"a ticket", summary("X (1) Hold'em No Limit", "", "4: Dave, Step 3 Ticket\n"),
             {"onTnySumPlace('Dave', 4, 26, true, 0, false)"},
             placed},
            {"seat values with 99 finishers",
             summary("X (1) Hold'em No Limit", "Total Prize Pool: $300\nTop 99 finishers receive entry to Tournament 5\n",
                     "1: Ann, entry to Tournament 5\n2: Bob, entry to Tournament 5\n3: Cid, $100\n"),
             {"onTnySumPlace('Ann', 1, 100, true, 0, false)", "onTnySumPlace('Bob', 2, 100, true, 0, false)",
              "onTnySumPlace('Cid', 3, 100, false, 0, false)"},
             placed},
            {"only the own result", summary("X (1) Hold'em No Limit", "", "Erin finished in 12th place\n"),
             {"onTnySumPlace('Erin', 12, 0, false, 0, false)", "onTnySumEnd()"},
             {"onTnySumPlace", "onTnySumEnd"}},
            {"knockouts go to the summary's player",
             summary("X (1) Hold'em No Limit", "Hero received 3 Knockout Bounty Awards\n",
                     "1: Ann, $10\n2: Hero, $5\nHero finished in 2nd place\n"),
             {"onTnySumPlace('Ann', 1, 10, false, 0, false)", "onTnySumPlace('Hero', 2, 5, false, 3, false)"},
             placed},
            {"a Matrix summary marks its places",
             summary("$26 Matrix (244669447) Match 1 Hold'em No Limit", "6 Entries\n", "1: Hero, $19.50\n"),
             {"onTnySumPlace('Hero', 1, 19.5, false, 0, true)"},
             placed},
            {"the next header right after a place line",
             summary("X (1) Hold'em No Limit", "", "1: Ann, $10\n" + kTitle + "Y (2) Hold'em No Limit\n") +
                 "Tournament started: 2011/01/27 14:35:00 ET\n\n1: Bob, $20\n\n",
             {"onTnySumBegin('1', false, false, false, true, false)", "onTnySumPlace('Ann', 1, 10, false, 0, false)",
              "onTnySumEnd()", "onTnySumBegin('2', false, false, false, true, false)",
              "onTnySumPlace('Bob', 1, 20, false, 0, false)", "onTnySumEnd()"},
             {"onTnySumBegin", "onTnySumPlace", "onTnySumEnd"}},
        });
}

// The client's archive form doubles every line feed; the feeder halves them for summaries
// as it does for hands, so the places are read.
TEST(FullTiltSummary, DoubleSpacedFileKeepsItsPlaces)
{
    // An ordinary summary to start from, with cents in the second prize so that 5.40 has to
    // survive the feeder as well.
    std::string text = summary("$2 + $0.25 Sit & Go (214976900) Hold'em No Limit", "Buy-In: $2 + $0.25\n9 Entries\n",
                               "1: Player1, $9\n2: Hero, $5.40\nHero finished in 2nd place\n");
    std::string doubled;
    // The empty line before the places becomes four line feeds in a row, and each text line gains
    // an empty one after it. Both branches build a std::string so that the conditional has one
    // type.
    for (char c : text)
        doubled += c == '\n' ? std::string("\n\n") : std::string(1, c);
    // The end event is expected after both places, which shows that no empty line closed the
    // summary early. A parse error would appear among the watched names.
    expectEvents(fullTiltFile(), {{"double-spaced",
                                   doubled,
                                   {"onTnySumPlace('Player1', 1, 9, false, 0, false)",
                                    "onTnySumPlace('Hero', 2, 5.4, false, 0, false)", "onTnySumEnd()"},
                                   {"onTnySumPlace", "onTnySumEnd", "onError"}}});
}

namespace
{
// One tournament hand of the entry, its header at the given time (ET).
std::string entryHand(const std::string& entry, const std::string& time)
{
    // The game number is 9 followed by the hour, so 20:00:00 gives #920. Hands within one text
    // therefore need different two-digit hours, or their numbers would collide. The amounts
    // balance: blinds of 10 and 20 less the 10 returned leave the pot of 20. The closing empty
    // line lets hands be joined end to end.
    return "Full Tilt Poker Game #9" + time.substr(0, 2) + ": $20 + $2 MiniFTOPS (" + entry +
           "), Table 1 - 10/20 - No Limit Hold'em - " + time + " ET - 2013/01/06\n"
           "Seat 1: Ann (1,500)\nSeat 2: Hero (1,500)\nAnn posts the small blind of 10\nHero posts the big blind of 20\n"
           "The button is in seat #1\n*** HOLE CARDS ***\nAnn folds\nUncalled bet of 10 returned to Hero\n"
           "Hero wins the pot (20)\n*** SUMMARY ***\nTotal pot 20 | Rake 0\nSeat 2: Hero (big blind) collected (20)\n\n";
}

// Parses the text with a fresh parser of the registered site and returns the summary events in the
// order they were reported. The hands in the text raise events too, which are dropped so that the
// expected lists stay short.
std::vector<std::string> recordText(const std::string& text)
{
    SmartPointer<HandHistory> parser = registeredSite(FullTiltHandHistory::SITE_ID)->getHandHistory();
    // Attached before the text is fed, since it can record nothing that happened earlier. Being
    // declared after the parser, it is also destroyed before it.
    ParseEventRecorder recorder(*parser);
    feedText(*parser, wxString::FromUTF8(text));
    std::vector<std::string> out;
    for (const wxString& line : recorder.events())
    {
        const std::string event = line.utf8_string();
        const std::string name = eventName(event);
        // A test that has to see another kind of event must have its name added here, and the
        // expected lists of both multi-entry tests would then have to account for it.
        if (name == "onTnySumBegin" || name == "onTnySumPlace" || name == "onTnySumEnd" || name == "onWarning")
            out.push_back(event);
    }
    return out;
}

// Hero appears three times, at 2, 4 and 5, one place for each of the three entries. Places 4 and 5
// have no prize and are reported with 0. The last line tells whose summary it is, and so which
// places are to be shared out.
const std::string kMultiPlaces = "1: Ann, $100\n2: Hero, $50\n3: Bob, $20\n4: Hero\n5: Hero\nHero finished in 2nd place\n";
}

// Each entry gets the place its last hand earns: the entry that lasted longest the best
// place of the player, the one that ended first the worst.
TEST(FullTiltSummary, MultiEntrySplitByTheLastHandOfEachEntry)
{
    // The hand headers are in ET. Declared first, the zone covers all the parsing in this test.
    TestSupport::ScopedTimeZone zone("America/New_York");
    // Entry 2 lasted longest, entry 1 ended first.
    const std::string hands = entryHand("777001E1", "20:00:00") + entryHand("777001E2", "23:00:00") +
                              entryHand("777001E3", "22:00:00");
    // The hands stand before the summary because the split needs the time of each entry's last
    // hand. With no hands at all the parser gives the warning seen in the header test.
    const std::string text = hands + summary("MiniFTOPS (777001) Hold'em No Limit (Multi-Entry)", "Buy-In: $20 + $2\n",
                                             kMultiPlaces);
    // The last hands are at 20:00 for E1, 23:00 for E2 and 22:00 for E3, so E2 gets place 2, E3
    // place 4 and E1 place 5. The header first begins E1 with the fifth argument true; the split
    // then begins the entries anew with false, from the highest number down. Ann and Bob go with
    // E2 alone, so they are not counted three times.
    const std::vector<std::string> expected = {
        "onTnySumBegin('777001E1', false, false, false, true, false)",
        "onTnySumBegin('777001E3', false, false, false, false, false)",
        "onTnySumPlace('Hero', 4, 0, false, 0, false)",
        "onTnySumEnd()",
        "onTnySumBegin('777001E2', false, false, false, false, false)",
        "onTnySumPlace('Ann', 1, 100, false, 0, false)",
        "onTnySumPlace('Hero', 2, 50, false, 0, false)",
        "onTnySumPlace('Bob', 3, 20, false, 0, false)",
        "onTnySumEnd()",
        "onTnySumBegin('777001E1', false, false, false, false, false)",
        "onTnySumPlace('Hero', 5, 0, false, 0, false)",
        "onTnySumEnd()",
    };
    // The message is evaluated only when the comparison fails, and then parses the text a second
    // time.
    EXPECT_EQ(recordText(text), expected) << joined(recordText(text));
}

// An entry without hands borrows the time of the next entry that has some, one second
// earlier; it is named in a warning.
TEST(FullTiltSummary, MultiEntryWithAnEntryMissing)
{
    TestSupport::ScopedTimeZone zone("America/New_York");
    // The tournament number differs from the one in the test above because last hand times are
    // asked of the class by entry name, not of one parser. With 777001 the entry E2 could be found
    // to have a time already.
    const std::string hands = entryHand("777002E1", "20:00:00") + entryHand("777002E3", "22:00:00");
    const std::string text = hands + summary("MiniFTOPS (777002) Hold'em No Limit (Multi-Entry)", "Buy-In: $20 + $2\n",
                                             kMultiPlaces);
    const std::vector<std::string> got = recordText(text);
    // E2 takes 22:00:00 from E3 less one second, 21:59:59. That puts it after E1 at 20:00:00 and
    // before E3, so the places come out as 2 for E3, 4 for E2 and 5 for E1. The warning comes
    // before the split begins.
    const std::vector<std::string> expected = {
        "onTnySumBegin('777002E1', false, false, false, true, false)",
        "onWarning('Missing hands for 777002E2', true)",
        "onTnySumBegin('777002E3', false, false, false, false, false)",
        "onTnySumPlace('Ann', 1, 100, false, 0, false)",
        "onTnySumPlace('Hero', 2, 50, false, 0, false)",
        "onTnySumPlace('Bob', 3, 20, false, 0, false)",
        "onTnySumEnd()",
        "onTnySumBegin('777002E2', false, false, false, false, false)",
        "onTnySumPlace('Hero', 4, 0, false, 0, false)",
        "onTnySumEnd()",
        "onTnySumBegin('777002E1', false, false, false, false, false)",
        "onTnySumPlace('Hero', 5, 0, false, 0, false)",
        "onTnySumEnd()",
    };
    EXPECT_EQ(got, expected) << joined(got);
    // Asked after the parser is gone. A stored 21:59:59 would make E2 look as if it had hands of
    // its own.
    const wxDateTime borrowed = FullTiltHandHistory::finalHandTime("777002E2");
    EXPECT_FALSE(borrowed.IsValid()) << "the borrowed time stays the summary's own";
}
