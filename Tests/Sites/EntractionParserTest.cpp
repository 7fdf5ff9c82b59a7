// The IGT Poker Network (Entraction) parser as tables of text in, parse events out: the
// column-aligned labels, stakes and tournament buy-ins, seats, blinds and pending all-ins,
// actions, the summary with its main-pot winner, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Entraction/EntractionHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// Like a plain parser source, this passes on a factory, so the cases can be run on newly made
// parsers. The currency table is set up once per call, before the factory can run; the cases
// expect USD and EUR to come out as their signs.
Source entraction()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new EntractionHandHistory()); });
}

// Fills the label with spaces up to the column, so "Dealer:" with its 7 characters gets 21. A
// label of 28 characters or more gets one space, which keeps it apart from its value and keeps the
// unsigned subtraction from wrapping round.
std::string pad(const std::string& label, size_t column = 28)
{
    return label + std::string(column > label.size() ? column - label.size() : 1, ' ');
}

// The stack is passed with its currency code, as in "EUR 10.00". The number is written unchecked,
// which lets a case use seats outside the table, such as 12 or 0.
std::string seat(const std::string& name, const std::string& stack, int number)
{
    return pad(name) + "(" + stack + " in seat " + std::to_string(number) + ")\n";
}

// Only the name is aligned here. Callers align the amount themselves by filling the action word to
// 12 characters, as in "Call        (1.00)", so a new action should keep that width.
std::string act(const std::string& name, const std::string& what)
{
    return pad(name) + what + "\n";
}

// A three-handed hand: the stakes text, the seats block and the actions after the deal.
std::string hand(const std::string& stakes, const std::string& table, const std::string& body,
                 const std::string& number = "100", const std::string& game = "Texas Hold'em")
{
    // The posted blinds stay 0.50 and 1.00 whatever stakes are passed. The game line has no date;
    // the time stands only in the last line, where 23:45 CEST is two hours ahead of UTC and is
    // expected as 21:45. The body has to bring its own win and rake lines.
    return "Game # " + number + " - " + game + " " + stakes + " - Table \"" + table + "\"\n\nPlayers(max 6):\n" +
           seat("Ann", "EUR 10.00", 1) + seat("Bob", "EUR 20.00", 2) + seat("Cid", "EUR 30.00", 3) + "\n" +
           pad("Dealer:") + "Ann\n" + pad("Small Blind:") + "Bob     (0.50)\n" + pad("Big Blind:") +
           "Cid     (1.00)\n\n" + pad("Ann was dealt:") + "Ah - Kd\n\n" + body +
           "\nGame ended 2011-07-20 23:45:00 CEST\n";
}

// The shortest complete ending: two folds, a win line and a rake line. The hand end is then
// expected with 1 and 0, the total being the sum of the win lines.
const std::string kFoldToBigBlind = act("Ann", "Fold") + act("Bob", "Fold") + "\nCid didn't show hand\n\n" +
                                    pad("Cid wins:") + "EUR 1.00\n" + pad("Rake:") + "EUR 0.00\n";
}

TEST(EntractionParser, StakesTablesAndHeaderValues)
{
    // Warnings, errors and onTnySumTourneyType are compared although no row expects them, so a
    // header that is read with a complaint fails the first row.
    const std::vector<std::string> info = {"onHandBegin", "onHandInfo", "onSeatButton", "onTnySumTourneyType",
                                           "onWarning", "onError", "onFileWarning", "onHandEnd"};
    // Stakes with USD or EUR make a cash game, stakes without a currency a tournament. The comma
    // is read by what follows it: "0,50" and "0,10" are decimals, while "1,000/2,000" becomes
    // 1000/2000. The tournament id is the number before the last one in the table name, so "Sunday
    // 12345 3" gives 12345. In the expected texts the euro bytes and the digits after them are
    // separate literals, because a hex escape would otherwise swallow the digits.
    expectEvents(entraction(),
                 {
                     {"no-limit dollars keep the big blind, the date from the ended line",
                      hand("No Limit USD 0,50/1", "Kiev", kFoldToBigBlind),
                      {"onHandBegin('100', 2011-07-20 21:45:00, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Kiev', '$1 NL (6 max)', '$1 NL (6 max)', '', 6)", "onSeatButton(1)",
                       "onHandEnd(1, 0, false, 0)"},
                      info},
                     {"a pot-limit ante keeps both amounts", hand("Pot Limit EUR 1/2 and 0,10 Ante", "Kiev", kFoldToBigBlind),
                      {"onHandInfo('Holdem', 'Cash', 'Kiev', '\xE2\x82\xAC" "2 Ante \xE2\x82\xAC" "0.10 PL (6 max)', '\xE2\x82\xAC" "2 Ante \xE2\x82\xAC" "0.10 PL (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"fixed limit keeps both blinds", hand("Fixed Limit USD 1/2", "Kiev", kFoldToBigBlind),
                      {"onHandInfo('Holdem', 'Cash', 'Kiev', '$1/$2 (6 max)', '$1/$2 (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"omaha high drops its word and adds Hi",
                      hand("High Pot Limit USD 1/2", "Kiev", kFoldToBigBlind, "101", "Omaha"),
                      {"onHandInfo('Omaha Hi', 'Cash', 'Kiev', '$2 PL Hi (6 max)', '$2 PL Hi (6 max)', '', 6)"},
                      {"onHandInfo"}},
                     {"a tournament keeps both blinds without separators, the id from the table name",
                      hand("No Limit 1,000/2,000", "Sunday 12345 3", kFoldToBigBlind),
                      {"onHandInfo('Holdem', 'Tournament', 'Sunday 12345 3', '1000/2000 NL (6 max)', '1000/2000 NL (6 max)', '12345', 6)"},
                      {"onHandInfo"}},
                     {"a tournament table named by its buy-in gets the buy-in prefix",
                      hand("No Limit 100/200", "$10+1 Turbo 555 1", kFoldToBigBlind),
                      {"onHandInfo('Holdem', 'Tournament', '$10+1 Turbo 555 1', '$10.00+$1.00|100/200 NL (6 max)', "
                       "'$10.00+$1.00|100/200 NL (6 max)', '555', 6)"},
                      {"onHandInfo"}},
                     {"a fee written with its currency mark reads as a plain number",
                      hand("No Limit 100/200", "$10+$1 Turbo 555 1", kFoldToBigBlind),
                      {"onHandInfo('Holdem', 'Tournament', '$10+$1 Turbo 555 1', '$10.00+$0.00|100/200 NL (6 max)', "
                       "'$10.00+$0.00|100/200 NL (6 max)', '555', 6)"},
                      {"onHandInfo"}},
                 });
}

TEST(EntractionParser, RefusedHandsGiveOneMessageAndNoHandEnd)
{
    // No row below expects onHandBegin, onHandEnd or onLine, so comparing them proves that a
    // refused hand leaves nothing but its message.
    const std::vector<std::string> compared = {"onHandBegin", "onWarning", "onError", "onFileWarning", "onHandEnd",
                                               "onLine"};
    // The kind of message differs by refusal: play money and an unknown game give a warning,
    // 5-card Omaha an error. The unknown-game text repeats the whole game line, so changing what
    // hand writes there changes the expected string as well.
    expectEvents(entraction(),
                 {
                     {"play money", hand("No Limit Fun 1/2", "Kiev", kFoldToBigBlind),
                      {"onWarning('{FILE}Play money hands are not supported.', false)"},
                      compared},
                     {"5-card omaha", hand("Pot Limit 5-Card EUR 1/2", "Kiev", kFoldToBigBlind, "102", "Omaha"),
                      {"onError('5-Card Omaha is not supported.')"},
                      compared},
                     // Once the game is unknown the rest of the hand is skipped: one warning,
                     // no hand end with the totals of another hand.
                     {"an unknown game warns once and ends no hand",
                      hand("No Limit EUR 1/2", "Kiev", kFoldToBigBlind, "103", "Seven Card Stud"),
                      {"onWarning('Unrecognized game type: Game # 103 - Seven Card Stud No Limit EUR 1/2 - Table "
                       "\"Kiev\"', false)"},
                      compared},
                 });
}

TEST(EntractionParser, BrokenStreetLineSkipsTheRestOfTheHand)
{
    // The betting before the turn is complete and adds up: 1.00 from each of the three players
    // gives the 3.00 Cid wins. The only thing wrong is the turn line, which holds the new card
    // without the flop cards. A bet, a win line and a rake line follow it, so there is something
    // to skip.
    const std::string body = act("Ann", "Call        (1.00)") + act("Bob", "Call        (0.50)") + act("Cid", "Check") +
                             "\n" + pad("Flop") + "Ah - Kd - 5c\n\n" + act("Bob", "Check") + "\n" + pad("Turn") +
                             "7h\n\n" + act("Bob", "Bet         (1.00)") + "\n" + pad("Cid wins:") + "EUR 3.00\n" +
                             pad("Rake:") + "EUR 0.00\n";
    // The wide gap in the expected message is the padding from pad: "Turn" has 4 characters and
    // gets 24 spaces, as the message quotes the line unchanged. Number 100 is the default of hand.
    // The turn bet, the winner and the hand end are compared and must all be absent.
    expectEvents(entraction(),
                 {{"a turn line with only the new card", hand("No Limit EUR 0,50/1", "Kiev", body),
                   {"onError('Invalid turn line encountered: Turn                        7h (Hand #100)')"},
                   {"onTurn", "onError", "onHandEnd", "onWinner", "onTurnAction"}}});
}

namespace
{
// A hand from its players block on, three seats whose blinds the body posts.
std::string bare(const std::string& players, const std::string& body)
{
    // Unlike hand, this writes no dealer, blind or dealt lines, so the parser has counted no
    // blinds when the body starts. The pending all-in cases depend on that. A table of 9 also
    // keeps the "(6 max)" suffix out of the limit text.
    return "Game # 200 - Texas Hold'em No Limit EUR 0,50/1 - Table \"Kiev\"\n\nPlayers(max 9):\n" + players + "\n" +
           body + "\nGame ended 2011-07-20 23:45:00 CEST\n";
}

const std::string kThree = seat("Ann", "EUR 10.00", 1) + seat("Bob", "EUR 20.00", 2) + seat("Cid", "EUR 30.00", 3);
}

TEST(EntractionParser, SeatsBlindsAndActions)
{
    // The amounts need not fit the actions before it, since the rows that use it compare neither
    // onWinner nor onHandEnd. The leading newline separates it from the action lines.
    const std::string summary = "\n" + pad("Cid wins:") + "EUR 1.00\n" + pad("Rake:") + "EUR 0.00\n";
    // An all-in line does not say whether it is a blind, so the parser decides by the blinds
    // counted so far. With none, a lone 0.20 becomes the big blind, and 0.30 and 0.40 become small
    // and big; these posts must come before onActionBegin. With both posted, Ann's all-in is an
    // action. In the payback row she raises 3 and gets 2 back, so her 1 and the blinds of 0.50 and
    // 1 make the 2.50 she wins. In the last row Bob's 4.00 counts once, and with Cid's 1.50 the
    // total is 5.5.
    expectEvents(entraction(),
                 {
                     {"seat numbers are clamped to 1..10, and nine seats add no suffix",
                      bare(seat("Ann", "EUR 10.00", 12) + seat("Bob", "EUR 20.00", 0), act("Ann", "Fold") + summary),
                      {"onHandInfo('Holdem', 'Cash', 'Kiev', '\xE2\x82\xAC" "1 NL', '\xE2\x82\xAC" "1 NL', '', 9)",
                       "onPlayerInfo(10, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(1, 'Bob', 20, 0, false, '', 0)"},
                      {"onHandInfo", "onPlayerInfo"}},
                     {"a single pending all-in with no blind counted is the big blind",
                      bare(kThree, act("Cid", "All-In      (0.20)") + act("Ann", "Fold") + summary),
                      {"onBlindPostBig('Cid', 0.2, 0)", "onActionBegin(0x802)", "onPreflopAction('Ann', fold, 0, false, -1)"},
                      {"onBlindPostBig", "onBlindPostSmall", "onActionBegin", "onPreflopAction"}},
                     {"two pending all-ins, the smaller is the small blind",
                      bare(kThree, act("Bob", "All-In      (0.30)") + act("Cid", "All-In      (0.40)") + act("Ann", "Fold") +
                                       summary),
                      {"onBlindPostSmall('Bob', 0.3, 0)", "onBlindPostBig('Cid', 0.4, 0)", "onActionBegin(0x802)",
                       "onPreflopAction('Ann', fold, 0, false, -1)"},
                      {"onBlindPostBig", "onBlindPostSmall", "onActionBegin", "onPreflopAction"}},
                     {"with both blinds counted an all-in is a pre-flop action",
                      bare(kThree, pad("Small Blind:") + "Bob  (0.50)\n" + pad("Big Blind:") + "Cid  (1.00)\n" +
                                       act("Ann", "All-In      (10.00)") + act("Bob", "Fold") + summary),
                      {"onBlindPostSmall('Bob', 0.5, 0)", "onBlindPostBig('Cid', 1, 0)", "onActionBegin(0x802)",
                       "onPreflopAction('Ann', allin, 0, true, -1)", "onPreflopAction('Bob', fold, 0, false, -1)"},
                      {"onBlindPostBig", "onBlindPostSmall", "onActionBegin", "onPreflopAction"}},
                     {"payback is an uncalled bet, not an action",
                      bare(kThree, pad("Small Blind:") + "Bob  (0.50)\n" + pad("Big Blind:") + "Cid  (1.00)\n" +
                                       act("Ann", "Raise       (3.00)") + act("Bob", "Fold") + act("Cid", "Fold") +
                                       act("Ann", "Payback     (2.00)") + "\nAnn didn't show hand\n\n" + pad("Ann wins:") +
                                       "EUR 2.50\n" + pad("Rake:") + "EUR 0.00\n"),
                      {"onPreflopAction('Ann', raise, 3, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onPreflopAction('Cid', fold, 0, false, -1)", "onUncalledBet('Ann', 2, false)"},
                      {"onPreflopAction", "onUncalledBet"}},
                     {"the main-pot winner's plain win line is not counted again, a side pot of another is",
                      bare(kThree, act("Ann", "Fold") + "\n" + pad("Bob wins:") + "EUR 4.00 main pot\n" + pad("Bob wins:") +
                                       "EUR 4.00\n" + pad("Cid wins:") + "EUR 1,50 side pot\n" + pad("Rake:") +
                                       "EUR 0,20\n"),
                      {"onWinner('Bob', 4, false, false, -1)", "onWinner('Cid', 1.5, false, false, -1)",
                       "onHandEnd(5.5, 0.2, false, 0)"},
                      {"onWinner", "onHandEnd"}},
                 });
}

TEST(EntractionParser, HandEndsAndRecognition)
{
    EntractionHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("a.txt", "Game # 1 - x\n\nDealer:     Ann\n"));
    // This text differs from the accepted one in two ways: there is no blank line before the
    // dealer line, and only one space after the label.
    EXPECT_FALSE(parser.supportsHistory("a.txt", "Game # 1 - x\nDealer: Ann\n"));
    // A last comma followed by two digits is the decimal point, and earlier commas are separators,
    // so "1,234,56" reads as 1234.56. Three digits after the comma make it a separator too, and a
    // currency code in front is skipped.
    EXPECT_NEAR(EntractionHandHistory::convertCurrency("12,50"), 12.5, 1e-6);
    EXPECT_NEAR(EntractionHandHistory::convertCurrency("1,234,56"), 1234.56, 1e-6);
    EXPECT_NEAR(EntractionHandHistory::convertCurrency("EUR 1,234"), 1234, 1e-6);
    EXPECT_EQ(EntractionHandHistory::extractCards("Ah - Kd").getCount(), 2);

    // The rake line before the ended line: the hand ends at the ended line. Win lines
    // without a rake line: the hand ends at the blank line after them, once ended.
    const std::string rakeFirst = "Game # 300 - Texas Hold'em No Limit EUR 0,50/1 - Table \"Kiev\"\n\nPlayers(max 6):\n" +
                                  kThree + "\n" + act("Ann", "Fold") + "\n" + pad("Cid wins:") + "EUR 1.00\n" +
                                  pad("Rake:") + "EUR 0.10\nGame ended 2011-07-20 23:45:00 CEST\n";
    // Here the win line comes after the ended line, and the blank line at the end of the text is
    // needed, because nothing else would finish the hand. A missing rake line counts as a rake of
    // 0.
    const std::string noRake = "Game # 301 - Texas Hold'em No Limit EUR 0,50/1 - Table \"Kiev\"\n\nPlayers(max 6):\n" +
                               kThree + "\n" + act("Ann", "Fold") + "\nGame ended 2011-07-20 23:45:00 CEST\n" +
                               pad("Cid wins:") + "EUR 1.00\n\n";
    // A hand cut short by the next one's game line.
    const std::string cut = "Game # 302 - Texas Hold'em No Limit EUR 0,50/1 - Table \"Kiev\"\n\nPlayers(max 6):\n" +
                            kThree + act("Ann", "Fold") + "\n" + rakeFirst;
    // Hand 302 has no ended line of its own, yet it begins with a time: the one expected is that
    // of hand 300, the only ended line in the text. The game line of 300 then reports 302 as cut
    // off, and 300 must still be read completely, with a single onHandEnd that carries its own
    // total and rake.
    expectEvents(entraction(),
                 {
                     {"rake before the ended line", rakeFirst, {"onHandEnd(1, 0.1, false, 0)"},
                      {"onHandEnd"}},
                     {"no rake line", noRake, {"onHandEnd(1, 0, false, 0)"}, {"onHandEnd"}},
                     {"cut short", cut,
                      {"onHandBegin('302', 2011-07-20 21:45:00, 0)",
                       "onError('Encountered unexpected end of hand history. (Hand #302)')",
                       "onHandBegin('300', 2011-07-20 21:45:00, 0)", "onHandEnd(1, 0.1, false, 0)"},
                      {"onHandBegin", "onError", "onHandEnd"}},
                 });
}
