// The MicroGaming parser as the program registers it, as tables of text in, parse events
// out: both dialects of its hand text, the table line, seats, posts, actions, winners, the
// tournament-summary blocks and the unique tournament numbers of the older versions.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingInterface.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Small builders (header, table, hand and oldHand) glue a hand text together from parts, each with
// a working default, so a row swaps only the part it is about. expectEvents feeds that text
// through the source returned here and compares the recorded events, as formatted strings, with
// the expected ones. Card texts, file recognition and tournament numbering are checked by direct
// calls instead. The registered interface outlives a single hand and keeps a list of tournament
// numbers, so calls on it depend on the calls before them, and tests that touch the list use raw
// numbers of their own.
Source micro()
{
    return Source::site(MicroGamingHandHistory::SITE_ID, Feed::text);
}

// Looks up the interface the program registered, not a fresh one, so its tournament list is the
// one the parsers use. The cast gives null if the registered object is of another type, so a
// caller has to check before using it. The callers here do not delete the pointer.
MicroGamingInterface* site()
{
    return dynamic_cast<MicroGamingInterface*>(registeredSite(MicroGamingHandHistory::SITE_ID));
}

// The euro sign as its three UTF-8 bytes. It is joined to amounts with + because a hex escape
// swallows every hex digit that follows: "\xAC0.74" in one literal would be read as a longer
// escape. It has to stay above kSeats, kBlinds and kPlay, which are built from it in order of
// definition when the program starts.
const std::string kEuro = "\xE2\x82\xAC";

// The buy-in, when given, goes between the number and the version: header("6", 3, when,
// "$5+$0.50") starts with "** Game ID 6 buyin:$5+$0.50 Version:3 starting - ". An empty buy-in
// leaves out the whole " buyin:" part. The time is put in as it stands, which lets a row pass
// "someday" to reach the date error.
std::string header(const std::string& number = "4519660221", int version = 2,
                   const std::string& when = "2012-08-10 23:38:09", const std::string& buyin = "")
{
    return "** Game ID " + number + (buyin.empty() ? "" : " buyin:" + buyin) + " Version:" + std::to_string(version) +
           " starting - " + when + "\n";
}

// Takes the table line without its newline. The name comes first, then the game in square
// brackets, then the stakes and the kind of game in parentheses; rows vary these pieces to reach
// the different limit texts.
std::string table(const std::string& text = "** Deal PLO [Omaha] (0.05|0.10 PL - " + kEuro + " Cash Game) Real Money")
{
    return text + "\n";
}

// "Bob" is the beginning of "Bob Smith" on purpose: a parser that took the first seat name
// matching the start of a line would give Bob Smith's actions to Bob. Only Bob has an "at end"
// amount, so the other two are expected with 0 there. Three seats also matter to the table size,
// since they turn an unknown size into "(6 max)".
const std::string kSeats = "- Bob sitting in seat 1 with " + kEuro + "10.74 at end " + kEuro + "0.74 [Dealer]\n" +
                           "- Bob Smith sitting in seat 2 with " + kEuro + "14.18\n" + "- Hero sitting in seat 3 with " +
                           kEuro + "10.00\n";
// Both names must be seated in kSeats, because a post by an unknown player is an error that loses
// the hand. Hero's 0.10 is also the largest blind, the amount against which a first call is
// judged.
const std::string kBlinds = "Bob Smith posted the small blind - " + kEuro + "0.05\nHero posted the big blind - " + kEuro +
                            "0.10\n";
// The pot adds up: Bob puts in 0.30, Bob Smith 0.05 + 0.25 and Hero 0.10, which makes the 0.70 Bob
// wins; his flop bet of 0.50 goes back to him uncalled. The "Dealing card to" line is what makes
// Hero known as the hero. The number in "End of game" stays the same under every header, and hands
// with other numbers still end on it.
const std::string kPlay = "** Dealing card to Hero: Q of s, J of c, 9 of c, 8 of d\n"
                          "Bob raised - " + kEuro + "0.30\nBob Smith called - " + kEuro + "0.25\nHero folded\n"
                          "** Dealing the flop: 7 of s, K of s, 5 of h\nBob Smith checked\nBob bet - " + kEuro + "0.50\n"
                          "Bob Smith folded\nBob returned - " + kEuro + "0.50\n"
                          "Bob wins " + kEuro + "0.70 from the main pot\nEnd of game 4519660221\n\n";

// The order of the parts is the order the parser needs: header, table, seats, then posts and play.
// The defaults together form a complete hand that ends properly. A row that passes its own body
// must also bring the ending if it expects the hand to end.
std::string hand(const std::string& head = header(), const std::string& tableLine = table(),
                 const std::string& seats = kSeats, const std::string& body = kBlinds + kPlay)
{
    return head + tableLine + seats + body;
}

// A hand of the older "** Hand # " text, cash, ended by its "Rake:" line.
std::string oldHand(const std::string& body)
{
    // This dialect writes the date with slashes, has no version and puts no "- " before the seats.
    // Only two players sit down, so the resent table info says "(2 max)" where the three seats of
    // kSeats give "(6 max)". The body has to supply the closing "Rake:" line.
    return "** Hand # 900 starting - 2010/01/05 21:05:00\n"
           "** Old Table [Hold'em] (1|2 No Limit - Cash Game) Real Money\n"
           "Ann sitting in seat 1 with $100\nBen sitting in seat 2 with $100\n"
           "Ann posted the small blind - $1\nBen posted the big blind - $2\n" +
           body;
}
}

TEST(MicroGamingParser, HeadersAndTableLines)
{
    // Hand times are read as US Eastern time and expected in UTC, so the shift follows daylight
    // saving: 23:38:09 in August becomes 03:38:09 the next day (four hours), and 12:00 on 1 March
    // becomes 17:00 (five hours). The fourth list of a row names kinds of event to compare; a kind
    // listed there with no expected entry states that it must not occur, as onHandInfo does in the
    // stud row.
    expectEvents(micro(),
                 {
                     {"version 2 cash: euros, big blind and \" PL\", Omaha high, the hand text keeps its header", hand(),
                      {"onHandBegin('4519660221', 2012-08-11 03:38:09, 0x10)",
                       "onHandInfo('Omaha Hi', 'Cash', 'Deal PLO', '" + kEuro + "0.10 PL Hi', '" + kEuro +
                           "0.10 PL Hi', '', 0)",
                       // resent by the table-size rule once three players sat at a table of unknown size
                       "onHandInfo('Omaha Hi', 'Cash', 'Deal PLO', '" + kEuro + "0.10 PL Hi (6 max)', '" + kEuro +
                           "0.10 PL Hi', '', 0)"}},
                     {"version 5: seats from \" seats:\", hi/lo, the newer begin flags",
                      hand(header("77", 5, "2016-03-01 12:00:00"),
                           table("** Tbl [Omaha H/L] (5|10 PL - " + kEuro + " Cash Game seats:6 ) Real Money")),
                      {"onHandBegin('77', 2016-03-01 17:00:00, 0x1000002)",
                       "onHandInfo('Omaha Hi/Lo', 'Cash', 'Tbl', '" + kEuro + "10 PL Hi/Lo (6 max)', '" + kEuro +
                           "10 PL Hi/Lo (6 max)', '', 6)"}},
                     {"\"(6 max)\" at version 2; \"Cash Game\" is dollars; fixed limit keeps both blinds",
                      hand(header(), table("** Six (6 max) [Hold'em] (.50|1.00 Fixed - Cash Game) Real Money")),
                      {"onHandInfo('Holdem', 'Cash', 'Six (6 max)', '$0.50/$1 (6 max)', '$0.50/$1 (6 max)', '', 6)"}},
                     {"stakes without \"|\" serve as both blind texts; nine seats get no suffix",
                      hand(header(), table("** Nine (9 max) [Hold'em] (2 NL - Cash Game) Real Money")),
                      {"onHandInfo('Holdem', 'Cash', 'Nine (9 max)', '$2 NL', '$2 NL', '', 9)"}},
                     {"play money", hand(header(), table("** Fun [Hold'em] (1|2 NL - Cash Game) Play Money")),
                      {"onHandInfo('Holdem', 'Cash', 'Fun', '$2 NL', '$2 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Fun', '$2 NL (6 max)', '$2 NL', '', 0)"}},
                     {"an anonymous table", hand(header(), table("** Anonymous Table (123) [Hold'em] (1|2 NL - Cash Game) Real Money")),
                      {"onSetAnon(true)"}},
                     {"stud is refused by name",
                      hand(header(), table("** Stud [7 Card Stud] (1|2 - Cash Game) Real Money")),
                      {"onWarning('Unrecognized game type: 7 Card Stud (hand #4519660221)', false)"},
                      {"onWarning", "onHandInfo", "onPlayerInfo"}},
                     {"a version 3 tournament without a number",
                      hand(header("5", 3), table("** Sunday [Hold'em] (100|200 NL - MTT) Real Money")),
                      {"onError('No tournament identifier found in hand #5')"},
                      {"onError", "onHandInfo"}},
                     {"a version 3 tournament numbered in parentheses; the header's buy-in leads the limit",
                      hand(header("6", 3, "2012-08-10 23:38:09", "$5+$0.50"),
                           table("** Sunday (4242) [Hold'em] (100|200 NL - MTT) Real Money")),
                      {"onHandInfo('Holdem', 'Tournament', 'Sunday (4242)', '$5+$0.50|100/200 NL', "
                       "'$5+$0.50|100/200 NL', '4242', 0)",
                       "onHandInfo('Holdem', 'Tournament', 'Sunday (4242)', '$5+$0.50|100/200 NL (6 max)', "
                       "'$5+$0.50|100/200 NL', '4242', 0)"}},
                     {"a double-up tournament ends at five",
                      hand(header("7", 3), table("** DU 10 Seat [ 1000001 GTD][555] [Hold'em] (10|20 NL - STT) Real Money")),
                      {"onHandInfo('Holdem', 'Tournament', 'DU 10 Seat', '0|10/20 NL', '0|10/20 NL', '555', 0)",
                       "onTnyEndAtXPlayers(5)",
                       "onHandInfo('Holdem', 'Tournament', 'DU 10 Seat', '0|10/20 NL (6 max)', '0|10/20 NL', '555', 0)"}},
                     {"an unreadable date", hand(header("8", 2, "someday")),
                      {"onError('Invalid date encountered: someday')"},
                      {"onError", "onHandBegin"}},
                     {"a header inside a hand: one warning, and the header starts the next hand",
                      header("1") + table() + kSeats + hand(header("2")),
                      {"onHandBegin('1', 2012-08-11 03:38:09, 0x10)", "onWarning('Skipping incomplete hand history.', false)",
                       "onHandBegin('2', 2012-08-11 03:38:09, 0x10)", "onHandEnd(0, 0, false, 0)"},
                      {"onHandBegin", "onWarning", "onHandEnd"}},
                     {"lines before a header give nothing but their text", "Bob folded\n\n",
                      {"onLine('Bob folded')", "onLine('..')"},
                      {"onLine", "onPreflopAction", "onHandBegin"}},
                 });
}

// Several events depend on what came earlier in the hand. "Called 0.20" is above the 0.10 big
// blind and becomes a raise; the next call of 0.20 only matches it and stays a call. "Went all-in"
// before the big blind is the small blind post, but after the blinds it is an all-in action.
// Winner events are held back until after onActionEnd.
TEST(MicroGamingParser, SeatsPostsActionsAndWinners)
{
    // In the quick fold row one line of text becomes two: "Ann folded", then a win for Ben, the
    // only player left, of the 3.00 named in the line, which is the two blinds 1 + 2. Since onLine
    // is compared there, each line the parser passes on has to appear in the list, in the
    // rewritten form.
    expectEvents(micro(),
                 {
                     {"seats, the button, posts, cards; the longest seat name takes its lines; the returned bet",
                      hand(),
                      {"onSeatButton(1)", "onPlayerInfo(1, 'Bob', 10.74, 0.74, false, '', 0)",
                       "onPlayerInfo(2, 'Bob Smith', 14.18, 0, false, '', 0)",
                       "onPlayerInfo(3, 'Hero', 10, 0, false, '', 0)", "onBlindPostSmall('Bob Smith', 0.05, 0)",
                       "onBlindPostBig('Hero', 0.1, 0)", "onActionBegin(0x240702)",
                       "onDownCards('Hero', [Qs Jc 9c 8d], true)", "onPreflopAction('Bob', raise, 0.3, false, -1)",
                       "onPreflopAction('Bob Smith', call, 0.25, false, -1)", "onPreflopAction('Hero', fold, 0, false, -1)",
                       "onFlop('7s', 'Ks', '5h', 0)", "onFlopAction('Bob Smith', check, 0, false, -1)",
                       "onFlopAction('Bob', bet, 0.5, false, -1)", "onFlopAction('Bob Smith', fold, 0, false, -1)",
                       "onUncalledBet('Bob', 0.5, false)", "onActionEnd()", "onWinner('Bob', 0.7, false, false, -1)",
                       "onHandEnd(0, 0, false, 0)"},
                      {"onSeatButton", "onPlayerInfo", "onBlindPostSmall", "onBlindPostBig", "onActionBegin",
                       "onDownCards", "onPreflopAction", "onFlop", "onFlopAction", "onUncalledBet", "onActionEnd",
                       "onWinner", "onHandEnd"}},
                     {"seat 0 is seat 1, seat 12 is seat 10",
                      hand(header(), table(), "- Ann sitting in seat 0 with $5\n- Cy sitting in seat 12 with $6\n", ""),
                      {"onPlayerInfo(1, 'Ann', 5, 0, false, '', 0)", "onPlayerInfo(10, 'Cy', 6, 0, false, '', 0)"}},
                     {"a post by a player not seated loses the hand",
                      hand(header(), table(), kSeats, "Zed posted the small blind - " + kEuro + "0.05\n" + kPlay),
                      {"onError('Invalid player encountered: Zed (hand #4519660221)')"},
                      {"onError", "onHandEnd", "onWinner"}},
                     {"the first call above the largest blind is a raise, the next call stays a call; a bet is a raise",
                      hand(header(), table(), kSeats,
                           kBlinds + "Bob called - " + kEuro + "0.20\nBob Smith called - " + kEuro +
                               "0.20\nHero bet - " + kEuro + "0.10\nBob wins " + kEuro + "1 from the main pot\n"
                               "End of game 4519660221\n\n"),
                      {"onPreflopAction('Bob', raise, 0.2, false, -1)", "onPreflopAction('Bob Smith', call, 0.2, false, -1)",
                       "onPreflopAction('Hero', raise, 0.1, false, -1)"}},
                     {"an all-in blind is posted as the blind; the all-in action later is all-in with flags 2",
                      hand(header(), table(), kSeats,
                           "Bob Smith went all-in - " + kEuro + "0.05\nHero posted the big blind - " + kEuro +
                               "0.10\nBob went all-in - " + kEuro + "10.74\nHero folded\n"
                               "Bob wins " + kEuro + "0.25 from the main pot\nEnd of game 4519660221\n\n"),
                      {"onBlindPostSmall('Bob Smith', 0.05, 0)", "onPreflopAction('Bob', allin, 10.74, true, 0x2)",
                       "onPreflopAction('Hero', fold, 0, false, -1)"},
                      {"onBlindPostSmall", "onPreflopAction"}},
                     {"the winners come at the end of the summary, in their order",
                      hand(header(), table(), kSeats,
                           kBlinds + "Bob called - " + kEuro + "0.10\nBob wins " + kEuro + "0.10 from side pot 1\n"
                                     "Hero wins " + kEuro + "0.20 from the main pot\nEnd of game 4519660221\n\n"),
                      {"onActionEnd()", "onWinner('Bob', 0.1, false, false, -1)",
                       "onWinner('Hero', 0.2, false, false, -1)"}},
                     {"a showdown with letter suits gets the made hand written behind it; word suits do not",
                      hand(header(), table(), kSeats,
                           kBlinds + "** Dealing card to Hero: Q of s, J of c, 9 of c, 8 of d\nBob called - " + kEuro +
                               "0.10\nHero checked\n** Dealing the flop: 7 of s, K of s, 5 of h\n"
                               "** Dealing the turn: 2 of d\n** Dealing the river: 3 of c\n"
                               "Hero shows: Q of s, J of c, 9 of c, 8 of d\nBob shows: Ace of Hearts, King of Clubs, 10 of "
                               "Spades, 2 of Diamonds\nHero wins " + kEuro + "0.20 from the main pot\nEnd of game 1\n\n"),
                      {"onShowdown('Hero', [Qs Jc 9c 8d], false)", "onShowdown('Bob', [Ah Kc Ts 2d], false)"}},
                     {"a flop heading without three cards",
                      hand(header(), table(), kSeats, kBlinds + "** Dealing the flop: 7 of s, K of s\nBob folded\n"),
                      {"onError('Invalid flop line encountered: ** Dealing the flop: 7 of s, K of s (Hand #4519660221)')"},
                      {"onError", "onFlopAction"}},
                     {"a quick fold of two players: a fold and a made-up winner line with the pot",
                      hand(header(), table("** Blaze - Rush [Hold'em] (1|2 NL - Cash Game) Real Money"),
                           "- Ann sitting in seat 1 with $100\n- Ben sitting in seat 2 with $100\n",
                           "Ann posted the small blind - $1\nBen posted the big blind - $2\nAnn quickfolded-pot:3.00\n"
                           "End of game 1\n\n"),
                      {"onLine('** Game ID 4519660221 Version:2 starting - 2012-08-10 23:38:09')",
                       "onLine('** Game ID 4519660221 Version:2 starting - 2012-08-10 23:38:09\\n** Blaze - Rush [Hold\\'em] "
                       "(1|2 NL - Cash Game) Real Money')",
                       "onLine('- Ann sitting in seat 1 with $100')", "onLine('- Ben sitting in seat 2 with $100')",
                       "onLine('Ann posted the small blind - $1')", "onLine('Ben posted the big blind - $2')",
                       "onPreflopAction('Ann', fold, 0, false, -1)", "onLine('Ann folded')",
                       "onLine('Ben wins $3.00 from the main pot (Blaze)')", "onWinner('Ben', 3, false, false, -1)",
                       "onLine('End of game 1')"},
                      {"onPreflopAction", "onWinner", "onLine"}},
                 });
}

// Looks at the text handed on by onLine, not at the showdown event. The name of the made hand is
// left open, so only its presence behind the cards is checked.
TEST(MicroGamingParser, ShowdownLinesCarryTheMadeHand)
{
    // All five board cards are dealt before the two show their hands. Hero's cards use the letter
    // form, "Q of s", and Bob's the word form, "Ace of Hearts"; both give cards in onShowdown, but
    // just the letter form gets text added.
    const std::string text =
        hand(header(), table(), kSeats,
             kBlinds + "** Dealing card to Hero: Q of s, J of c, 9 of c, 8 of d\nBob called - " + kEuro +
                 "0.10\nHero checked\n** Dealing the flop: 7 of s, K of s, 5 of h\n** Dealing the turn: 2 of d\n"
                 "** Dealing the river: 3 of c\nHero shows: Q of s, J of c, 9 of c, 8 of d\n"
                 "Bob shows: Ace of Hearts, King of Clubs, 10 of Spades, 2 of Diamonds\nHero wins " + kEuro +
                 "0.20 from the main pot\nEnd of game 1\n\n");
    std::string hero, bob;
    // The list of expected events is empty because recordCase only returns what was recorded; the
    // comparison is done by hand below. If a line is missing its string stays empty, and the
    // checks after the loop then fail.
    for (const std::string& line : recordCase(micro(), EventCase("showdown", text, {})))
    {
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        if (line.rfind("onLine('Hero shows: ", 0) == 0)
            hero = line;
        if (line.rfind("onLine('Bob shows: ", 0) == 0)
            bob = line;
    }
    EXPECT_EQ(hero.rfind("onLine('Hero shows: Q of s, J of c, 9 of c, 8 of d; ", 0), 0u) << hero;
    // The string compared against is the line as it would look with nothing behind "; ". A longer
    // line therefore proves that at least one character of a made hand was added.
    EXPECT_GT(hero.size(), std::string("onLine('Hero shows: Q of s, J of c, 9 of c, 8 of d; ')").size()) << hero;
    // Compared as a whole, closing quote included, so that any text added behind Bob's cards would
    // show.
    EXPECT_EQ(bob, "onLine('Bob shows: Ace of Hearts, King of Clubs, 10 of Spades, 2 of Diamonds')");
}

// In "raised 4 to 6" the 4 is the step above Ben's blind of 2 and the 6 is the total, and the
// total is the amount reported. Ann then wins 4, her matched 2 and Ben's 2. The time moves five
// hours in January, from 21:05 on the 5th to 02:05 on the 6th.
TEST(MicroGamingParser, OlderTextAndRetries)
{
    expectEvents(micro(),
                 {
                     {"\"** Hand # \": a raise with \" to \" is read by its total; \"Rake:\" ends the hand",
                      oldHand("Ann raised 4 to 6\nBen folded\nAnn wins $4 from the main pot\nRake: $0\n"),
                      {"onHandBegin('900', 2010-01-06 02:05:00, 0x10)",
                       "onHandInfo('Holdem', 'Cash', 'Old Table', '$2 NL', '$2 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'Old Table', '$2 NL (2 max)', '$2 NL', '', 0)",
                       // no version and before 29 November 2011
                       "onActionBegin(0x1600e14)", "onPreflopAction('Ann', raise, 6, false, -1)",
                       "onPreflopAction('Ben', fold, 0, false, -1)",
                       "onWinner('Ann', 4, false, false, -1)", "onHandEnd(0, 0, false, 0)"},
                      {"onHandBegin", "onHandInfo", "onActionBegin", "onPreflopAction", "onWinner", "onHandEnd"}},
                 });
}

// A hero place can be reported only once the hero's name is known, and that comes from the hole
// cards of a hand. This is why the first two rows put hand() before the summary. The last row
// reverses the order: the block is first reported without a place, then a second summary with the
// buy-in and the place follows the end of the hand.
TEST(MicroGamingParser, TournamentSummaryBlocks)
{
    // Left open on purpose: each row adds its own heroplace line and the "TNYSUM END" line. The
    // paired prize "($10.00+$5.50)" is added up to 15.5 for the hero's place and flagged with
    // true.
    const std::string block = "** TNYSUM START **[777]\nname:Fish Party, when two players have joined\n"
                              "gametype:NL Hold'em\ndate:2012-08-10 20:00:00\nbuyin:$5+$0.50\n"
                              "place=\"1\" prize=\"$40.00\"\nplace=\"2\" prize=\"($10.00+$5.50)\"\n";
    // The last row links the two texts by the number 777, which stands in the block and in the
    // table line. Its hand is version 3 because a small number in a version 2 hand is replaced by
    // a unique one and would no longer match the block.
    expectEvents(micro(),
                 {
                     {"a block after the hero is known: begin, type, date, buy-in, prize pool, paired place, end",
                      hand() + block + "heroplace=\"2\" prize=\"($10.00+$5.50)\"\n** TNYSUM END **\n\n",
                      {"onTnySumBegin('777', true, false, false, true, false)",
                       "onTnySumTableTypeInfo(1, 2, 'T', 'S')", "onTnySumWhen(2012-08-11 00:00:00, 2012-08-11 00:00:00)",
                       "onTnySumBuyin('$5', '$0.50', false)", "onTnySumPrizePool(40)",
                       "onTnySumPlace('Hero', 2, 15.5, true, 0, false)", "onTnySumEnd()"},
                      {"onTnySumBegin", "onTnySumTableTypeInfo", "onTnySumWhen", "onTnySumBuyin",
                       "onTnySumPrizePool", "onTnySumPlace", "onTnySumEnd"}},
                     {"\"No prize won\" and a paired prize without \"+\" are 0; a percentage keeps its first word",
                      hand() + "** TNYSUM START **[778]\ndate:2012-08-10 20:00:00\nbuyin:Freeroll\n"
                               "heroplace=\"9\" prize=\"No prize won\"\n** TNYSUM END **\n\n" +
                          "** TNYSUM START **[779]\ndate:2012-08-10 20:00:00\nbuyin:$1\n"
                          "heroplace=\"3\" prize=\"(ticket)\"\n** TNYSUM END **\n\n" +
                          "** TNYSUM START **[780]\ndate:2012-08-10 20:00:00\nbuyin:$1\n"
                          "heroplace=\"4\" prize=\"$2.50 12%\"\n** TNYSUM END **\n\n",
                      {"onTnySumBuyin('$0.0', '0', false)", "onTnySumPlace('Hero', 9, 0, false, 0, false)",
                       "onTnySumBuyin('$1', '0', false)", "onTnySumPlace('Hero', 3, 0, true, 0, false)",
                       "onTnySumBuyin('$1', '0', false)", "onTnySumPlace('Hero', 4, 2.5, false, 0, false)"},
                      {"onTnySumBuyin", "onTnySumPlace"}},
                     {"a hero place read before any hole cards waits for the end of that tournament's next hand",
                      block + "heroplace=\"2\" prize=\"$7\"\n** TNYSUM END **\n\n" +
                          hand(header("10", 3), table("** Sit [777] [Hold'em] (10|20 NL - STT) Real Money")),
                      {"onTnySumBegin('777', true, false, false, true, false)", "onTnySumBuyin('$5', '$0.50', false)",
                       "onTnySumEnd()",
                       "onHandEnd(0, 0, false, 0)", "onTnySumBegin('777', false, true, true, true, false)",
                       "onTnySumBuyin('$5', '$0.50', false)", "onTnySumPlace('Hero', 2, 7, false, 0, false)",
                       "onTnySumEnd()"},
                      {"onTnySumBegin", "onTnySumEnd", "onHandEnd", "onTnySumBuyin", "onTnySumPlace"}},
                 });
}

// extractCards is called without a parser object, so these rows depend on no hand or site state.
// They cover both spellings of rank and suit, "10" becoming T, spare blanks and empty parts
// between commas being dropped, and a short text such as "Xx" passing through as it is. The text
// behind ";" is ignored, which matters because showdown lines carry the made hand there.
TEST(MicroGamingParser, CardTexts)
{
    struct Case
    {
        // The card list as it stands in a hand line, without the player's name.
        std::string text;
        std::string cards;
    };
    const std::vector<Case> cases = {
        {"A of s, K of d", "[As Kd]"},
        {"10 of Hearts, Queen of Clubs; two pair", "[Th Qc]"},
        {" 9 of c ,, J of Diamonds ", "[9c Jd]"},
        {"Xx", "[Xx]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseEventRecorder::formatCards(MicroGamingHandHistory::extractCards(wxString::FromUTF8(c.text)))
                      .utf8_string(),
                  c.cards)
            << c.text;
}

// Recognition goes by the file name together with the beginning of the content. Text files are
// known by either hand heading or by the PRIMA.DAT line; a bare "<Game hhversion" opening is
// refused. An SQLite store needs both signs: the same content under .db is refused, and so is a
// .dat file with other content.
TEST(MicroGamingParser, FileRecognition)
{
    MicroGamingHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("a.txt", "** Game ID 1 Version:2 starting - 2012-01-01 00:00:00"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "** Hand # 1 starting - 2010/01/01 00:00:00"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "----PRIMA.DAT----\n<Game "));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "<Game hhversion=\"2\" id=\"1\">"));
    EXPECT_TRUE(parser.supportsHistory("store.DAT", "SQLite format 3"));
    EXPECT_FALSE(parser.supportsHistory("store.db", "SQLite format 3"));
    EXPECT_FALSE(parser.supportsHistory("store.dat", "something else"));
}

// The steps form one sequence and can't be reordered, since every call is judged against the time
// and blind of the hand before it. A tournament goes on while hands follow closely and the blind
// does not fall; otherwise a new number is made from the raw number and the minute of the current
// hand.
TEST(MicroGamingParser, UniqueTournamentNumbers)
{
    MicroGamingInterface* mpn = site();
    // ASSERT rather than EXPECT, because the test has to stop here: everything below goes through
    // the pointer.
    ASSERT_NE(mpn, nullptr);
    // Minutes from 1 January 2003 to 10 August 2012 20:00 in New York.
    TestSupport::ScopedTimeZone zone("America/New_York");
    // The result is the raw number followed by the minutes: 3509 days of 1440 minutes are 5052960,
    // and 20:00 adds 1200, giving 5054160. This counts by the clock on the wall; the time really
    // elapsed is an hour less, as January is outside daylight saving and August inside it.
    const wxString first = mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:00:00", 20, false);
    EXPECT_EQ(first, "123455054160");
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:10:00", 20, false), first) << "ten minutes on";
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:12:00", 40, false), first) << "a higher blind";
    // Only two minutes have passed since the last hand, so the fall from 40 to 20 alone starts a
    // new tournament. Its number ends 14 minutes higher, 5054174.
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:14:00", 20, false), "123455054174")
        << "a lower blind than the last hand's";
    // The gap is counted from the hand at 20:14, so it is 16 minutes. The blind rises here, which
    // leaves the time as the only reason for a new number.
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:30:00", 40, false), "123455054190")
        << "more than fifteen minutes after the last hand";
    wxString ended = "123455054190";
    // endTourney expects the unique number made above, not the raw one. The next hand comes a
    // minute later with the same blind, so the new number ending in 5054191 is due to this call
    // alone.
    mpn->endTourney(ended);
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:31:00", 40, false), "123455054191");
    // With true as the last argument the ended tournament is returned although a newer one, ending
    // in 5054191, is running.
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:31:30", 40, true), "123455054190")
        << "an ended tournament is found again when asked to";
    wxString siteNumber = "12345";
    mpn->endTourney(siteNumber); // the site's own number marks nothing
    // Still the running number from 20:31, so neither the lookup of the ended tournament nor the
    // call with the raw number has changed which one is current.
    EXPECT_EQ(mpn->generateUniqueTourneyNo("12345", "2012-08-10 20:32:00", 40, false), "123455054191");
}

// The same numbering reached through the parser: a raw number is replaced only when the version is
// 2 and the number is at most 999999, and the rows stand on both sides of each condition. The raw
// numbers differ from the 12345 used above, so entries left on the interface's list can't mix.
TEST(MicroGamingParser, UniqueNumbersFromHands)
{
    TestSupport::ScopedTimeZone zone("America/New_York");
    // The time is fixed at 20:00, the first minute used in the previous test, so a number made
    // unique ends in the same 5054160. The blind it is judged by comes from the 10|20 in the table
    // line.
    const auto tourneyHand = [](const std::string& number, int version, const std::string& tourney) {
        return hand(header(number, version, "2012-08-10 20:00:00"),
                    table("** Sit [" + tourney + "] [Hold'em] (10|20 NL - STT) Real Money"));
    };
    expectEvents(micro(), {
                              {"version 2 at most 999999: made unique", tourneyHand("31", 2, "54321"),
                               {"onHandInfo('Holdem', 'Tournament', 'Sit', '0|10/20 NL', '0|10/20 NL', '543215054160', 0)",
                               "onHandInfo('Holdem', 'Tournament', 'Sit', '0|10/20 NL (6 max)', '0|10/20 NL', '543215054160', 0)"}},
                              {"above 999999: kept", tourneyHand("32", 2, "1000000"),
                               {"onHandInfo('Holdem', 'Tournament', 'Sit', '0|10/20 NL', '0|10/20 NL', '1000000', 0)",
                               "onHandInfo('Holdem', 'Tournament', 'Sit', '0|10/20 NL (6 max)', '0|10/20 NL', '1000000', 0)"}},
                              {"version 3: kept", tourneyHand("33", 3, "54322"),
                               {"onHandInfo('Holdem', 'Tournament', 'Sit', '0|10/20 NL', '0|10/20 NL', '54322', 0)",
                               "onHandInfo('Holdem', 'Tournament', 'Sit', '0|10/20 NL (6 max)', '0|10/20 NL', '54322', 0)"}},
                          });

    // Two parsers on two threads share the interface's list: the same tournament gets one number.
    std::vector<std::string> numbers(2);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run. Each
    // thread writes only its own element of a vector already sized to two, so they need no lock
    // between them. What is captured by reference stays alive, as both threads are joined before
    // the scope ends.
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            // onHandInfo comes twice per hand, and the later one overwrites the first, so the line
            // kept is the one resent with the table size.
            for (const std::string& line : recordCase(micro(), EventCase("thread", tourneyHand("40", 2, "65432"), {})))
                if (eventName(line) == "onHandInfo")
                    numbers[i] = line;
        });
    // The joins have to come before the checks: until then the strings may still be being written.
    for (std::thread& t : threads)
        t.join();
    // The quotes are part of the search, so the number must fill the whole field and not be a
    // piece of a longer one.
    EXPECT_NE(numbers[0].find("'654325054160'"), std::string::npos) << numbers[0];
    EXPECT_EQ(numbers[0], numbers[1]);
}
