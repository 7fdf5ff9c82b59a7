// The Revolution parser as tables of text in, parse events out: the hand header (dates,
// stakes, tournament buy-ins, table sizes, play money), the dispatcher's hand ends, posts,
// actions, streets and summary lines, masked names and players without a seat line over
// the second pass the builder feeds, and the tournament summaries (text, place lines and
// converted tournament-list rows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/QueryHooks.h"
#include "Sites/Revolution/CakeHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// Hands out a factory rather than one parser object, so whoever holds the Source can make parsers
// that have seen no earlier text. That matters here because the parser remembers things between
// hands, such as the last tournament header and the last ante.
Source cake()
{
    // The currency table has to be set up before a parser is made or reads a stake; the list test,
    // which builds its own Source, repeats this call for the same reason.
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new CakeHandHistory()); });
}

// The baseline header. The time is written with dots and is expected back as 10:11:12, the limit
// is named after the big blind alone ('$0.10 NL'), and with no table size in the name the hand
// counts as 10-handed.
const std::string kCash = "Hand#123 - Table A -- $0.05/$0.10 NL Hold'em -- 2009/05/07 - 10.11.12\n";

// Two players: Ann posts the small blind, Bob the big blind; the body follows.
std::string hand(const std::string& body, const std::string& header = kCash)
{
    // Bodies usually end in their own line break, so the one added here leaves an empty line, and
    // that empty line is what closes the hand. The order is fixed too: header, seats, posts, then
    // the actions that the rows add. Rows that need other seats or posts spell out the whole text
    // instead of calling this.
    return header + "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($20 in chips) DEALER\n"
                    "Ann: posts small blind $0.05\nBob: posts big blind $0.10\n" +
           body + "\n";
}

// The shortest hand whose money adds up: Ann folds her $0.05, Bob takes back the $0.05 of his
// $0.10 that nobody matched, and wins the remaining $0.05 + $0.05 = $0.10.
const std::string kFoldWin = "Ann: folds\nBob: returns uncalled bet $0.05\nBob: wins $0.10\n";
}

// Three headers in one row show what is remembered: a leading -1 in the first has nothing before
// it and counts as 0/10/20, while the -1 in the third takes the value from the second. Where the
// header gives no fee, $10 becomes $10+$1, but heads-up 5 per cent gives $10+$0.50. The double-up
// with 10 seats is expected to end at 5 players. The bad date shows how a date without separators
// is cut, four characters, two, then the rest: 'nodate' turns into 'noda/te/', just as 20090507
// turns into 2009/05/07.
TEST(RevolutionParser, HandHeaders)
{
    // Only events named in this list are held against a row's expectation, so a row can stay
    // silent about the others. The refusal rows use this the other way round: they name
    // onHandBegin and onHandEnd but expect neither, which proves that the refused hand was never
    // opened.
    const std::vector<std::string> compared = {"onHandBegin", "onHandInfo", "onWarning", "onError"};
    // Each row holds a label, the text, the expected events in order and the event names to
    // compare. The rows that expect a start time also pass "UTC", which fixes the zone so that the
    // clock time in the header comes back unchanged.
    expectEvents(cake(),
                 {
                     {"the worked cash header", hand(kFoldWin),
                      {"onHandBegin('123', 2009-05-07 10:11:12, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Table A', '$0.10 NL', '$0.10 NL', '', 10)"},
                      compared, "UTC"},
                     {"a date without separators",
                      hand(kFoldWin, "Hand#1 - Table A -- $0.05/$0.10 NL Hold'em -- 20090507 - 10:11:12\n"),
                      {"onHandBegin('1', 2009-05-07 10:11:12, 0)"}, {"onHandBegin"}, "UTC"},
                     {"a date with dots",
                      hand(kFoldWin, "Hand#1 - Table A -- $0.05/$0.10 NL Hold'em -- 2009.05.07 - 10:11:12\n"),
                      {"onHandBegin('1', 2009-05-07 10:11:12, 0)"}, {"onHandBegin"}, "UTC"},
                     {"a dashed date, a 6-max table, a fixed-limit game with decimal commas",
                      hand(kFoldWin, "Hand#2 - Melbourne (Turbo, 6-max) 11667 -- $3/$6 FL Hold'em -- 2012-07-01 - "
                                     "01:26:16\n"),
                      {"onHandBegin('2', 2012-07-01 01:26:16, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Melbourne (Turbo, 6-max) 11667', '$3/$6 (6 max)', '$3/$6 (6 "
                       "max)', '', 6)"},
                      compared, "UTC"},
                     {"a happy-hour table loses the words, omaha hi/lo gets its suffix",
                      hand(kFoldWin, "Hand#3 - HAPPY HOUR - Sydney -- $0.25/$0.50 PL Omaha Hi/Lo -- 2012/07/01 - "
                                     "01:26:16\n"),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Sydney', '$0.50 PL Hi/Lo', '$0.50 PL Hi/Lo', '', 10)"},
                      {"onHandInfo"}},
                     {"stakes of -1 take the previous header's, 0/10/20 first; heads-up fee of 5 per cent",
                      hand(kFoldWin, "Hand#4 - $10 Heads-up Sit T777 -- Table 1 -- -1/10/20 NL Hold'em -- 2010/01/01 - "
                                     "10:00:00\n") +
                          hand(kFoldWin, "Hand#5 - $10 Sit T778 -- Table 2 -- 0/20/40 NL Hold'em -- 2010/01/01 - "
                                         "10:10:00\n") +
                          hand(kFoldWin, "Hand#6 - $10 Sit T778 -- Table 2 -- -1/20/40 NL Hold'em -- 2010/01/01 - "
                                         "10:20:00\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' T777 1 ', '$10+$0.50|10/20 NL (2 max)', '$10+$0.50|10/20 NL "
                       "(2 max)', '777', 2)",
                       "onHandInfo('Holdem', 'Tournament', ' T778 2 ', '$10+$1|20/40 NL', '$10+$1|20/40 NL', '778', 10)",
                       "onHandInfo('Holdem', 'Tournament', ' T778 2 ', '$10+$1|20/40 NL', '$10+$1|20/40 NL', '778', 10)"},
                      {"onHandInfo"}},
                     {"a seven-token tournament header with a decimal comma in the fee",
                      hand(kFoldWin, "Hand#2964A95039000045 - $2 NLH Double-up T11096121 -- CASH -- $2 + $0,2 -- 10 Max "
                                     "-- Table 1 -- 20/100/200 NL Hold'em -- 2012.05.17 - 22:49:18\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' T11096121 1 ', '$2+$0.2|100/200 NL', '$2+$0.2|100/200 NL', "
                       "'11096121', 10)",
                       "onTnyEndAtXPlayers(5)"},
                      {"onHandInfo", "onTnyEndAtXPlayers"}},
                     {"a freeroll's buy-in is $0",
                      hand(kFoldWin, "Hand#7 - New Depositor Freeroll T11078737 -- TICKET -- $0 + $0 -- 9 Max -- Table "
                                     "12 -- 0/10/20 NL Hold'em -- 2012/05/19 - 13:00:00\n"),
                      {"onHandInfo('Holdem', 'Tournament', ' T11078737 12 ', '$0+$0|10/20 NL', '$0+$0|10/20 NL', "
                       "'11078737', 9)"},
                      {"onHandInfo"}},
                     {"play money is refused",
                      hand(kFoldWin, "Hand#8 - Table B -- 1/2 NL Hold'em -- 2012/05/01 - 10:00:00\n"),
                      {"onWarning('{FILE}Play money hands are not supported.', false)"},
                      {"onHandBegin", "onWarning", "onHandEnd"}},
                     {"an unknown game is refused",
                      hand(kFoldWin, "Hand#9 - Table B -- $1/$2 NL Stud -- 2012/05/01 - 10:00:00\n"),
                      {"onWarning('Unrecognized game type: $1/$2 NL Stud', false)"},
                      {"onHandBegin", "onWarning", "onHandEnd"}},
                     {"a tournament limit of two parts is refused",
                      hand(kFoldWin, "Hand#10 - $5 Sit T1 -- Table 1 -- 10/20 NL Hold'em -- 2012/05/01 - 10:00:00\n"),
                      {"onError('Unrecognized tournament limit specified: 10/20 (Hand #10)')"},
                      {"onHandBegin", "onError", "onHandEnd"}},
                     {"an invalid date is refused",
                      hand(kFoldWin, "Hand#11 - Table B -- $1/$2 NL Hold'em -- nodate - x\n"),
                      {"onError('Invalid date specific for hand #11: noda/te/ x')"},
                      {"onHandBegin", "onError", "onHandEnd"}},
                 });
}

TEST(RevolutionParser, HandEndsAndDamagedLines)
{
    // onPreflopAction is compared along with the begin and end events so that the order shows
    // which hand each action went to, and that the hand after a damaged one is read in full.
    const std::vector<std::string> compared = {"onHandBegin", "onHandEnd", "onWarning", "onPreflopAction"};
    // Ann's raise still waits for Bob's answer when the empty line comes, so the bet round is
    // open. The same empty line after a finished hand would close it.
    const std::string open = "Ann: raises to $0.30\n\n";
    // The first two rows differ in the line 'Player left the table'. Without it, the next header
    // closes hand 123 normally, and onHandEnd comes before the begin of 124. With it, hand 123
    // gets a warning and no onHandEnd, so it is dropped, yet 124 is still read in full. The last
    // row puts the three bytes of a UTF-8 byte order mark before Hand#, as a text editor may do at
    // the start of a file.
    expectEvents(cake(),
                 {
                     {"an empty line inside a bet round does not end the hand; the next header does",
                      kCash + "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($20 in chips)\nAnn: posts small blind "
                              "$0.05\nBob: posts big blind $0.10\n" +
                          open + hand(kFoldWin, "Hand#124 - Table A -- $0.05/$0.10 NL Hold'em -- 2009/05/07 - 10.12.12\n"),
                      {"onHandBegin('123', 2009-05-07 10:11:12, 0)", "onPreflopAction('Ann', raise, 0.3, false, 0)",
                       "onHandEnd(0, 0, false, 0)", "onHandBegin('124', 2009-05-07 10:12:12, 0)",
                       "onPreflopAction('Ann', fold, 0, false, 0)", "onHandEnd(0, 0, false, 0)"},
                      compared, "UTC"},
                     {"after a player left the table a new header drops the hand with a warning",
                      kCash + "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($20 in chips)\nAnn: posts small blind "
                              "$0.05\nBob: posts big blind $0.10\nAnn: raises to $0.30\nPlayer left the table\n\n" +
                          hand(kFoldWin, "Hand#124 - Table A -- $0.05/$0.10 NL Hold'em -- 2009/05/07 - 10.12.12\n"),
                      {"onHandBegin('123', 2009-05-07 10:11:12, 0)", "onPreflopAction('Ann', raise, 0.3, false, 0)",
                       "onWarning('Unexpected start of new hand', false)", "onHandBegin('124', 2009-05-07 10:12:12, 0)",
                       "onPreflopAction('Ann', fold, 0, false, 0)", "onHandEnd(0, 0, false, 0)"},
                      compared, "UTC"},
                     {"a line damaged by a question mark is repaired",
                      hand("?Ann: folds\nBob: wins $0.10\n"),
                      {"onPreflopAction('Ann', fold, 0, false, 0)"},
                      {"onPreflopAction"}},
                     {"a header glued behind other text is cut to begin at Hand#",
                      hand(kFoldWin, "\xEF\xBB\xBFHand#125 - Table A -- $0.05/$0.10 NL Hold'em -- 2009/05/07 - 10.11.12\n"),
                      {"onHandBegin('125', 2009-05-07 10:11:12, 0)", "onHandEnd(0, 0, false, 0)"},
                      {"onHandBegin", "onHandEnd"}, "UTC"},
                 });
}

// The first table covers everything up to the start of the action, the second everything after it.
// They are separate because the same words mean different things on either side: 'is all in' is a
// blind before the action and an all-in bet during it.
TEST(RevolutionParser, PostsActionsStreetsAndSummary)
{
    // A limit learnt from the posts goes out as the hand information again.
    const std::vector<std::string> posts = {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onAntePost",
                                            "onActionBegin", "onHandInfo"};
    // Three seats and no posts, so that each row can write its own. Cid is there to post when both
    // blinds are already taken.
    const std::string seats = kCash + "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($20 in chips)\nSeat 3: Cid ($30 in chips)\n";
    // Posts are told apart by order: with both blinds in, Cid's $0.10 is dead, and a combined post
    // is added up, $0.05 + $0.10 = $0.15. In the euro row the header says 0.41 but Bob posts
    // $0.50, so the hand information goes out a second time with the dollar limit, just before
    // onBlindPostBig. The euro sign's bytes stand in a literal of their own because a hex escape
    // takes in every hex digit that follows, and the 0 or 4 of the amount would become part of it.
    expectEvents(cake(),
                 {
                     {"all-in announcements before the action are the blinds; a third big post is dead; antes",
                      seats + "Ann: is all in $0.05\nBob: is all in $0.10\nCid: posts big blind $0.10\nCid: posts ante "
                              "$0.01\nDealt to Cid [Ah,Kd]\nCid: checks\nAnn wins $0.31\n\n",
                      {"onHandInfo('Holdem', 'Cash', 'Table A', '$0.10 NL', '$0.10 NL', '', 10)",
                       "onBlindPostSmall('Ann', 0.05, 0)", "onBlindPostBig('Bob', 0.1, 0)",
                       "onBlindPostDead('Cid', 0.1)", "onAntePost('Cid', 0.01)", "onActionBegin(0x1000200)"},
                      posts},
                     {"a dead blind line without a blank before posts",
                      seats + "Ann: posts small blind $0.05\nBob: posts big blind $0.10\nCid:posts dead blind $0.05 "
                              "and big blind $0.10\nCid: checks\nAnn: folds\n\n",
                      {"onHandInfo('Holdem', 'Cash', 'Table A', '$0.10 NL', '$0.10 NL', '', 10)",
                       "onBlindPostSmall('Ann', 0.05, 0)", "onBlindPostBig('Bob', 0.1, 0)",
                       "onBlindPostDead('Cid', 0.15)", "onActionBegin(0x1000200)"},
                      posts},
                     {"a euro table's limit is rewritten in dollars by the big blind",
                      "Hand#30 - Willemstad (6-Max) 12347 -- \xE2\x82\xAC" "0.20/\xE2\x82\xAC" "0.41 PL Omaha -- "
                      "2012/08/09 - 02:43:32\nSeat 1: Ann ($53.55 in chips)  (EUR \xE2\x82\xAC" "43.38)\nSeat 2: Bob "
                      "($23.98 in chips)  (EUR \xE2\x82\xAC" "19.42)\nAnn: posts small blind $0.25 (EUR \xE2\x82\xAC"
                      "0.20)\nBob: posts big blind $0.50 (EUR \xE2\x82\xAC" "0.41)\nAnn: folds\n\n",
                      {"onHandInfo('Omaha Hi', 'Cash', 'Willemstad (6-Max) 12347', '\xE2\x82\xAC" "0.41 PL Hi (6 max)', "
                       "'\xE2\x82\xAC" "0.41 PL Hi (6 max)', '', 6)",
                       "onBlindPostSmall('Ann', 0.25, 0)",
                       "onHandInfo('Omaha Hi', 'Cash', 'Willemstad (6-Max) 12347', '$0.50 PL Hi (6 max)', '$0.50 PL Hi "
                       "(6 max)', '', 6)",
                       "onBlindPostBig('Bob', 0.5, 0)", "onActionBegin(0x1000200)"},
                      posts},
                 });

    // onError is in the list because two rows expect the hand to be dropped. Nothing may follow
    // the error there, so Bob's check after the bad street line must not appear.
    const std::vector<std::string> actions = {"onPreflopAction", "onFlopAction", "onTurnAction", "onRiverAction",
                                              "onFlop", "onTurn", "onRiver", "onError", "onWinner", "onShowdown",
                                              "onUncalledBet"};
    // Amounts are read against what is already in. Bob's call without a number takes Ann's level
    // of 0.3. Ann has posted $0.05, so calling $0.05 more reaches the big blind of $0.10 and is a
    // call, while calling $0.10 brings her to $0.15 and is reported as a raise. In the long row
    // Bob shows his cards on the river, before the showdown line, and still gets onShowdown; Ann's
    // mucked cards are reported as well, with the last argument true. The pot there is 4 x $0.10 =
    // $0.40.
    expectEvents(cake(),
                 {
                     {"a call without amount takes the bet level; a raise and an all-in",
                      hand("Ann: raises to $0.30\nBob: calls\n*** FLOP *** [As,8c,9s]\nAnn: is all in $9.70\nBob: "
                           "folds\nAnn: returns uncalled bet $9.70\n"),
                      {"onPreflopAction('Ann', raise, 0.3, false, 0)", "onPreflopAction('Bob', call, 0.3, false, 0x4)",
                       "onFlop('As', '8c', '9s', 0)", "onFlopAction('Ann', allin, 9.7, true, 0x2)",
                       "onFlopAction('Bob', fold, 0, false, 0)", "onUncalledBet('Ann', 9.7, false)"},
                      actions},
                     {"the small blind completing short of the big blind is a raise",
                      hand("Ann: calls $0.10\nBob: checks\n"),
                      {"onPreflopAction('Ann', raise, 0.1, false, 0x2)", "onPreflopAction('Bob', check, 0, false, 0)"},
                      actions},
                     {"the small blind completing is a call", hand("Ann: calls $0.05\nBob: checks\n"),
                      {"onPreflopAction('Ann', call, 0.05, false, 0)", "onPreflopAction('Bob', check, 0, false, 0)"},
                      actions},
                     // The error drops the hand: the builder resets the parser.
                     {"a turn without a flop gives no turn card", hand("Ann: calls $0.05\n*** TURN *** [3d]\nBob: checks\n"),
                      {"onPreflopAction('Ann', call, 0.05, false, 0)", "onError('Turn with no Flop (Hand #123)')"},
                      actions},
                     {"a flop of two cards drops the hand",
                      hand("Ann: calls $0.05\n*** FLOP *** [As,8c]\nBob: checks\n"),
                      {"onPreflopAction('Ann', call, 0.05, false, 0)",
                       "onError('Invalid flop line encountered: *** FLOP *** [As,8c] (Hand #123)')"},
                      actions},
                     {"streets, a showdown and winners with and without an amount",
                      hand("Ann: calls $0.05\nBob: checks\n*** FLOP *** [As,8c,9s]\nAnn: bets $0.10\nBob: calls "
                           "$0.10\n*** TURN *** [3d]\nAnn: checks\nBob: checks\n*** RIVER *** [2s]\nAnn: checks\nBob: "
                           "shows [Ah,Kh]\n***SHOW DOWN***\nAnn: mucks [ Td, Tc ]\nBob wins $0.40 with Pair\n"),
                      {"onPreflopAction('Ann', call, 0.05, false, 0)", "onPreflopAction('Bob', check, 0, false, 0)",
                       "onFlop('As', '8c', '9s', 0)", "onFlopAction('Ann', bet, 0.1, false, 0)",
                       "onFlopAction('Bob', call, 0.1, false, 0)", "onTurn('3d', 0)",
                       "onTurnAction('Ann', check, 0, false, 0)", "onTurnAction('Bob', check, 0, false, 0)",
                       "onRiver('2s', 0)", "onRiverAction('Ann', check, 0, false, 0)",
                       "onShowdown('Bob', [Ah Kh], false)", "onShowdown('Ann', [Td Tc], true)",
                       "onWinner('Bob', 0.4, false, false, -1)"},
                      actions},
                     {"chat lines report nothing",
                      hand("Ann said, \"hello\"\nBob chats: hi there\nAnn: folds\nBob: wins $0.10\n"),
                      {"onPreflopAction('Ann', fold, 0, false, 0)", "onWinner('Bob', 0.1, false, false, -1)"},
                      actions},
                 });
}

// At a coin flip table the all-ins come from the seat lines and not from the action lines, because
// the text need not contain an action for every player: Bob has none in the first row.
TEST(RevolutionParser, CoinFlipTableIsAllInPreflop)
{
    // In the first row both seats get an all-in of 0, then the table type is reported for 2 seats,
    // and only then follows Ann's own line, $9.95 on top of her $0.05 blind, which is her whole
    // $10. In the second row the all-in lines stand before the deal and so are posts. The coin
    // flip events come right after the first of them, between the small and the big blind, and the
    // second post must not repeat them.
    expectEvents(cake(),
                 {
                     {"every seated player is all in once and the table is one push-or-fold table",
                      hand("Dealt to Ann [Ah,Kd]\nAnn: is all in $9.95\nBob wins $20\n",
                           "Hand#20 - $1 Coin Flip T55 -- Table 1 -- 0/10/20 NL Hold'em -- 2012/05/01 - 10:00:00\n"),
                      {"onPreflopAction('Ann', allin, 0, true, 0)", "onPreflopAction('Bob', allin, 0, true, 0)",
                       "onTnySumTableTypeInfo(1, 2, 'N', 'SP')", "onPreflopAction('Ann', allin, 9.95, true, 0x2)"},
                      {"onPreflopAction", "onTnySumTableTypeInfo"}},
                     // Each all-in post would report the table again: once per hand.
                     {"all-in posts before the action report the coin flip once",
                      "Hand#21 - $1 Coin Flip T55 -- Table 1 -- 0/10/20 NL Hold'em -- 2012/05/01 - 10:00:00\n"
                      "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($20 in chips)\nAnn: is all in 10\nBob: is all in "
                      "20\nDealt to Ann [Ah,Kd]\n***SHOW DOWN***\nBob wins 20\n\n",
                      {"onBlindPostSmall('Ann', 10, 0)", "onPreflopAction('Ann', allin, 0, true, 0)",
                       "onPreflopAction('Bob', allin, 0, true, 0)", "onTnySumTableTypeInfo(1, 2, 'N', 'SP')",
                       "onBlindPostBig('Bob', 20, 0)"},
                      {"onPreflopAction", "onTnySumTableTypeInfo", "onBlindPostSmall", "onBlindPostBig"}},
                 });
}

namespace
{
// The seats of the stored hands: "seat name stack" per player, the hands in order.
std::vector<std::string> storedSeats(const std::string& text)
{
    // Goes through the full build instead of the event recorder, because masked names and missing
    // seats are settled only once the hand has been seen whole. Each call takes a new Source, so
    // no row inherits names from the one before.
    const Build b = build(cake(), text);
    std::vector<std::string> out;
    // Errors go into the same list as the seats. A row that expects only seats therefore also
    // demands that there were no errors, and a failure prints the message itself.
    for (const Message& m : b.errors)
        out.push_back("error " + m.text);
    // Nothing marks where one hand ends and the next begins, so the result is easiest to read for
    // texts with one hand. Stacks are rounded to two decimals, which keeps the comparison free of
    // floating point noise: 0.3 reads as 0.30.
    for (const HandRecord& h : b.hands)
        for (const auto& p : h.players)
            out.push_back(wxString::Format("%d %s %.2f", p.seat, p.name, p.stack).utf8_string());
    // Money faults join the list too, so the amounts in a row have to balance. Changing a bet in a
    // text means changing the win at its end as well.
    for (const std::string& fault : b.moneyFaults())
        out.push_back("money " + fault);
    return out;
}

// Names no table size, so all ten seats may be given to players without a seat line.
const std::string kMaskedHeader = "Hand#200 - Table A -- $0.05/$0.10 NL Hold'em -- 2012/05/01 - 10:00:00\n";
// The win fits one fixed course of betting: Hero puts in $0.05 + $0.25, one opponent raises to
// $0.30 and the big blind folds $0.10, which makes $0.70. A row that ends in this text has to keep
// to those amounts.
const std::string kShowdown = "***SHOW DOWN***\nHero: shows [Ah,Kd]\nHero: wins $0.70\n\n";
}

// A player without a seat line gets the next free seat after whoever acted before, going round
// from 10 to 1. Zed acts after seat 10 and gets 1; Abe acts after Zed, finds 2 taken and gets 3.
// With a 'Dealt to Hero' line in between, the count starts from Hero's seat 2 and gives 3. At the
// six-seat table the search from seat 3 skips 4 to 7 and gives 8. The stack is what the player put
// in, 0.30, or, for one who put in nothing, the largest stack at the table, 20.00.
TEST(RevolutionParser, MaskedNamesAndUnseatedPlayersOverTheSecondPass)
{
    struct Row
    {
        const char* what;
        std::string text;
        // Expected lines in the format of storedSeats and in seat order, not in the order in which
        // players appear in the text: Zed in seat 3 stands before Vill in seat 10.
        std::vector<std::string> seats;
    };
    // In the first row Vill***1 is shortened to Vill***. Shortening Vill***2 as well would give
    // two players one name, so it keeps its digit.
    const std::vector<Row> rows = {
        {"a masked name loses its digit unless another masked name shares its start",
         kMaskedHeader + "Seat 2: Hero ($10 in chips)\nSeat 4: Vill***1 ($20 in chips)\nSeat 5: Vill***2 ($30 in "
                         "chips)\nHero: posts small blind $0.05\nVill***1: posts big blind $0.10\nVill***2: raises to "
                         "$0.30\nHero: calls $0.25\nVill***1: folds\n" + kShowdown,
         {"2 Hero 10.00", "4 Vill*** 20.00", "5 Vill***2 30.00"}},
        {"a player without a seat line who acted after the hero sits in the next free seat",
         kMaskedHeader + "Seat 2: Hero ($10 in chips)\nSeat 10: Vill***1 ($20 in chips)\nHero: posts small blind "
                         "$0.05\nVill***1: posts big blind $0.10\nDealt to Hero [Ah,Kd]\nZed***3: raises to "
                         "$0.30\nHero: calls $0.25\nVill***1: folds\n" + kShowdown,
         {"2 Hero 10.00", "3 Zed*** 0.30", "10 Vill*** 20.00"}},
        {"one who acted after seat 10 sits in seat 1; one who put nothing in gets the largest stack",
         kMaskedHeader + "Seat 2: Hero ($10 in chips)\nSeat 10: Vill***1 ($20 in chips)\nHero: posts small blind "
                         "$0.05\nVill***1: posts big blind $0.10\nZed***3: folds\nAbe***4: raises to "
                         "$0.30\nHero: calls $0.25\nVill***1: folds\n" + kShowdown,
         {"1 Zed*** 20.00", "2 Hero 10.00", "3 Abe*** 0.30", "10 Vill*** 20.00"}},
        {"at a six-seat table only the seats the client uses are taken (4 to 7 are not)",
         "Hand#201 - Pebble Beach (6-Max) 11712 -- $0.05/$0.10 NL Hold'em -- 2012/05/01 - 10:00:00\n"
         "Seat 2: Hero ($10 in chips)\nSeat 3: Vill***1 ($20 in chips)\nHero: posts small blind $0.05\n"
         "Vill***1: posts big blind $0.10\nZed***3: raises to $0.30\nHero: calls $0.25\nVill***1: folds\n" +
             kShowdown,
         {"2 Hero 10.00", "3 Vill*** 20.00", "8 Zed*** 0.30"}},
        {"with no free seat after the previous actor the player gets no seat line",
         kMaskedHeader + "Seat 1: A1 ($10 in chips)\nSeat 2: Hero ($10 in chips)\nSeat 3: A3 ($10 in chips)\nSeat "
                         "4: A4 ($10 in chips)\nSeat 5: A5 ($10 in chips)\nSeat 6: A6 ($10 in chips)\nSeat 7: A7 ($10 "
                         "in chips)\nSeat 8: A8 ($10 in chips)\nSeat 9: A9 ($10 in chips)\nSeat 10: A10 ($10 in "
                         "chips)\nHero: posts small blind $0.05\nA3: posts big blind $0.10\nZed***3: folds\n"
                         "A4: raises to $0.30\nHero: calls $0.25\nA3: folds\n***SHOW DOWN***\nHero: shows "
                         "[Ah,Kd]\nHero: wins $0.70\n\n",
         // Zed is no player of the hand (players who never acted are not stored either).
         {"2 Hero 10.00", "3 A3 10.00", "4 A4 10.00"}},
    };
    for (const Row& row : rows)
    {
        // Failures raised deeper down, inside the build, would not say which row was running; the
        // trace adds the row's label to them.
        SCOPED_TRACE(row.what);
        // EXPECT and not ASSERT, so that one failing row does not hide the results of the rows
        // after it.
        EXPECT_EQ(storedSeats(row.text), row.seats) << row.what;
    }
}

// Names that differ only in case must not end up as one player. Vill***4 comes first and is
// shortened to Vill***; vill***5 would then differ from it by one capital letter, so it keeps an
// ending. The seat number and the masked digit are both 5 in this text.
TEST(RevolutionParser, CaseVariantsOfMaskedNames)
{
    struct Row
    {
        const char* what;
        std::string text;
        std::vector<std::string> seats;
    };
    const std::vector<Row> rows = {
        {"a masked seat name that an earlier masked name holds in another case gets its seat appended",
         kMaskedHeader + "Seat 2: Hero ($10 in chips)\nSeat 4: Vill***4 ($20 in chips)\nSeat 5: vill***5 ($30 in "
                         "chips)\nHero: posts small blind $0.05\nVill***4: posts big blind $0.10\nvill***5: raises to "
                         "$0.30\nHero: calls $0.25\nVill***4: folds\n" + kShowdown,
         {"2 Hero 10.00", "4 Vill*** 20.00", "5 vill***5 30.00"}},
    };
    // Runs like the loop of the previous test: every row is built on its own, and the seats,
    // errors and money faults are compared as one list.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(storedSeats(row.text), row.seats) << row.what;
    }
}

// A congratulations text carries its own tournament number, but a place line carries none. It is
// filed under the last tournament header that was read, which is why its row puts a whole
// tournament hand before it.
TEST(RevolutionParser, TournamentSummaryTextsAndPlaceLines)
{
    // onTnySumEnd is compared because its number depends on the text: the Team line ends the
    // summary and so does the empty line, so a text with both reports the end twice, and one
    // without the Team line reports it once.
    const std::vector<std::string> compared = {"onTnySumBegin", "onTnySumPlace", "onTnySumPlayerCount", "onTnySumEnd"};
    // The place line names no winnings, so 0 is expected there. In the last row the 6 of
    // '6-players' is taken as the number of entrants and not as the table size, which stays at 10
    // because the header gives no maximum. That row also compares onTnyEndAtXPlayers without
    // expecting it: an ordinary sit and go plays to the end, unlike the double-up among the hand
    // headers.
    expectEvents(cake(),
                 {
                     {"a congratulations text: the hero, the place, the winnings, the Team line and the end",
                      "Congratulations Hero, well played.\nTournament 123 (Turbo Sit): you came in 3rd and won "
                      "$5.00.\nTeam Revolution\n\n",
                      {"onTnySumBegin('123', false, false, false, true, false)",
                       "onTnySumPlace('Hero', 3, 5, false, 0, false)", "onTnySumEnd()", "onTnySumEnd()"},
                      compared},
                     {"a place of 22nd",
                      "Congratulations Ann, well played.\nTournament 9 (MTT): you came in 22nd and won $0.50.\n\n",
                      {"onTnySumBegin('9', false, false, false, true, false)",
                       "onTnySumPlace('Ann', 22, 0.5, false, 0, false)", "onTnySumEnd()"},
                      compared},
                     {"a place line belongs to the tournament of the last tournament header",
                      hand(kFoldWin, "Hand#4 - $10 Sit T777 -- Table 1 -- 0/10/20 NL Hold'em -- 2010/01/01 - "
                                     "10:00:00\n") +
                          "Ann finished 2 out of 6 players.\n\n",
                      {"onTnySumBegin('777', true, true, true, true, false)",
                       "onTnySumPlace('Ann', 2, 0, false, 0, false)", "onTnySumPlayerCount(6)", "onTnySumEnd()"},
                      compared},
                     {"before any tournament header its tournament is empty",
                      "Ann finished 2 out of 6 players.\n\n",
                      {"onTnySumBegin('', true, true, true, true, false)",
                       "onTnySumPlace('Ann', 2, 0, false, 0, false)", "onTnySumPlayerCount(6)", "onTnySumEnd()"},
                      compared},
                     {"tournament facts of the header: a six-player sit and go",
                      hand(kFoldWin, "Hand#5 - $1 NLH Short Stack - 6-players T9541472 -- Table 1 -- 0/10/20 NL "
                                     "Hold'em -- 2011.03.12 - 01:45:59\n"),
                      {"onTnySumPlayerCount(6)", "onTnySumTableTypeInfo(0, 10, 'N', 'S')"},
                      {"onTnySumPlayerCount", "onTnySumTableTypeInfo", "onTnyEndAtXPlayers"}},
                 });
}

// The rows of a tournament list do not say whose results they are. The name and site come from the
// active player hook, so the test runs once with a player of this site and once with a player of
// another.
TEST(RevolutionParser, ConvertedTournamentListRows)
{
    // Twenty-one columns separated by ^, in the order that the rows below follow. This text is
    // also what the parser recognises the list by, so it serves both as the sample for
    // supportsHistory and as the first line of the import.
    const std::string header = "Tourn ID^Type^Start Date^Status^Description^Game^Limit^Min Players^Max "
                               "Players^Registered^Cancelled^x^Buy-in^Fee^Rebuys^Add-ons^Place^Won^a^b^c\n";
    // Six players at $5 make the expected prize pool of 30; the fee of 0.5, the one rebuy and the
    // two add-ons are left out of it. 'Double-up Bounty' in the description is what makes the
    // table type 'SDB' where the next row has a plain 'S'.
    const std::string sitAndGo = "1001^SNG^2012/05/01 10:00:00^Completed^$5 Double-up Bounty^Texas "
                                 "Holdem^NL^6^6^6^0^x^5^0.5^1^2^3^7.5^a^b^c\n";
    // Twelve entrants but a table of 9: the player count stays 12 and the prize pool is 12 x 5 =
    // 60, while only the table size is capped. Its rebuys and add-ons are 0 and are reported all
    // the same.
    const std::string big = "1002^SNG^2012/05/01 10:00:00^Completed^$5 Turbo^Omaha^PL8^12^12^12^0^x^5^0.5^0^0^1^30^a^"
                            "b^c\n";
    // Differs from the accepted rows in two ways, an MTT in place of an SNG and a status of
    // Registering in place of Completed, and must give no events even though all its columns are
    // filled.
    const std::string open = "1003^MTT^2012/05/01 10:00:00^Registering^$5^Texas Holdem^NL^2^100^12^0^x^5^0.5^0^0^1^30^"
                             "a^b^c\n";
    // Stops after five of the twenty-one columns, so the parser has to notice the length before it
    // reaches for the buy-in or the place. No events are expected.
    const std::string shortRow = "1004^MTT^2012/05/01 10:00:00^Completed^$5\n";
    // The import asks the parser about the file's beginning first: that sets the list mode.
    CurrencyManager::m_inst.init();
    // The header is captured by value, so the factory keeps its own copy and does not depend on
    // this function's local variable.
    const Source list = Source::parser([header] {
        SmartPointer<HandHistory> parser(new CakeHandHistory());
        // A parser that has not been asked this first would not treat the lines as a list. It has
        // to be EXPECT_TRUE: the ASSERT macros return without a value, which a lambda that returns
        // the parser cannot do.
        EXPECT_TRUE(parser->supportsHistory("list.xls", wxString::FromUTF8(header)));
        return parser;
    });
    // onWarning is part of the list so that the first run also proves that no warning appears when
    // the player fits the site.
    const std::vector<std::string> compared = {"onTnySumBegin",    "onTnySumBuyin",  "onTnySumPlace",
                                               "onTnySumPlayerCount", "onTnySumPrizePool", "onTnySumTableTypeInfo",
                                               "onTnySumRebuys",   "onTnySumAddons", "onTnySumEnd", "onWarning"};
    {
        // The hook is global to the test program, so the old one is kept and put back at the end
        // of the block. The answer goes out through the two reference parameters, and the name
        // given here is the one that turns up in onTnySumPlace, onTnySumRebuys and onTnySumAddons.
        const QueryHooks::ActivePlayerFn before = QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
            name = "Hero";
            siteId = CakeHandHistory::SITE_ID;
            return true;
        });
        // All four rows are sent in one import, the two usable ones first. The expected events
        // stop after the second onTnySumEnd, which shows that the open and the short row add
        // nothing, not even a warning.
        expectEvents(list,
                     {
                         {"a six-player sit and go of the active player; a twelve-player one has 9 seats; other rows "
                          "are ignored",
                          header + sitAndGo + big + open + shortRow,
                          {"onTnySumBegin('1001', false, true, true, true, false)", "onTnySumBuyin('$5', '$0.5', false)",
                           "onTnySumPlace('Hero', 3, 7.5, false, 0, false)", "onTnySumPlayerCount(6)",
                           "onTnySumPrizePool(30)", "onTnySumTableTypeInfo(1, 6, 'N', 'SDB')",
                           "onTnySumRebuys('Hero', 1, 5, 0, false)", "onTnySumAddons('Hero', 2, 5, 0)", "onTnySumEnd()",
                           "onTnySumBegin('1002', false, true, true, true, false)", "onTnySumBuyin('$5', '$0.5', false)",
                           "onTnySumPlace('Hero', 1, 30, false, 0, false)", "onTnySumPlayerCount(12)",
                           "onTnySumPrizePool(60)", "onTnySumTableTypeInfo(1, 9, 'N', 'S')",
                           "onTnySumRebuys('Hero', 0, 5, 0, false)", "onTnySumAddons('Hero', 0, 5, 0)", "onTnySumEnd()"},
                          compared},
                     });
        // Has to run before the next block saves the hook again; otherwise that block would save
        // and later restore this test's lambda, and it would stay in place for the tests that
        // follow.
        QueryHooks::setActivePlayer(before);
    }
    {
        // The same name with a different site number, so the site alone decides whether the list
        // is refused.
        const QueryHooks::ActivePlayerFn before = QueryHooks::setActivePlayer([](wxString& name, int& siteId) {
            name = "Hero";
            siteId = 1;
            return true;
        });
        // The row used here gives nine events in the run above. Now the warning is all that may
        // appear, which shows that the refusal covers the rows as well as the header line.
        expectEvents(list, {
                                 {"without a Revolution player the list is refused and its rows ignored",
                                  header + sitAndGo,
                                  {"onWarning('{FILE}You must select a Revolution player before importing a Revolution "
                                   "xls file.', false)"},
                                  compared},
                             });
        QueryHooks::setActivePlayer(before);
    }
}

// Checks two things for each text: whether the parser accepts it, and which mode it is in
// afterwards. The mode outlives the call, and later texts are judged with it still set.
TEST(RevolutionParser, FileRecognition)
{
    // One parser for all rows, on purpose: the rows build on each other, so they cannot be
    // reordered or run singly.
    CakeHandHistory parser;
    struct Row
    {
        const char* what;
        std::string text;
        bool accepted;
        // The mode after the call, not a property of the text. The refused text of the other site
        // expects true only because the list two rows earlier switched the mode on and a refusal
        // leaves it alone.
        bool xls;
    };
    // The mode runs false, false, true, true, true, false. The list switches it on, the summary
    // text and the refused text leave it on, and the closing cash file shows that it can be
    // switched off again. The second row has no ' -- ' in its header and is accepted through the
    // masked name in its seat line.
    const std::vector<Row> rows = {
        {"a cash file", kCash, true, false},
        {"masked names without the dashes", "Hand#1 - x\nSeat 1: Vill***1 (1 in chips)\n", true, false},
        {"a converted tournament list",
         "Tourn ID^Type^Start Date^Status^Description^Game^Limit^Min Players^Max Players^Registered^Cancelled^x\n",
         true, true},
        {"a summary text keeps xls mode", "Congratulations Hero, you came in 3rd. Team", true, true},
        {"the older layout of another site", "Hand #1 - 2013-04-01 - Site: Seals With Clubs -- x", false, true},
        {"a cash file switches xls mode off", kCash, true, false},
    };
    for (const Row& row : rows)
    {
        // This call must come before xlsMode is read, since it is what changes the mode. The file
        // name is the same for every row, the list included, so acceptance can rest only on the
        // text.
        EXPECT_EQ(parser.supportsHistory("f.txt", wxString::FromUTF8(row.text)), row.accepted) << row.what;
        EXPECT_EQ(parser.xlsMode(), row.xls) << row.what;
    }
}
