// The Betfair parser as tables of text in, parse events out: recognition, the three
// layouts' game and table lines, seats with blinds inferred or posted, the held-line
// modes, summaries of hands and of tournaments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sites/Betfair/BetfairHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// The Betfair parser is reached through the site registry by its number, so the sites have to be
// registered before the source is asked for. Each test calls this for itself and therefore also
// runs alone.
Source betfair()
{
    ProgramSites::registerAll();
    return Source::site(BetfairHandHistory::SITE_ID, Feed::text);
}

// The number 77 comes back in onHandBegin and in the "(Hand #77)" at the end of many errors. Tests
// with two hands use it twice.
const std::string kHeader = "***** Betfair Poker Hand History for Game 77 *****\n";
// This is the tail of the game line, not a line of its own: it starts with the dash that follows
// the stakes and brings the line end.
const std::string kDate = " - Sunday, October 18, 20:00:00 GMT 2009\n";

// Gives the three opening lines of a cash hand: header, game line with date, and table line. The
// table argument includes the word "Table" and, where wanted, the size; the money type is added
// here, so play money needs a text of its own.
std::string cash(const std::string& stakes = "NL $0.05/$0.10 Texas Hold'em", const std::string& table = "Table Oslo 6-max")
{
    return kHeader + stakes + kDate + table + " (Real Money)\n";
}

// Ann has the button in seat 1, which makes Bob the small and Cid the big blind. The other
// constants rely on these names and on this order.
const std::string kSeats = "Seat 1 is the button\nSeat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nSeat 3: Cid ( $10 )\n";
const std::string kBlinds = "Bob posts small blind [$0.05]\nCid posts big blind [$0.10]\n";
// Cid's 0.15 is just the two blinds, 0.05 + 0.10, so this ending fits hands in which nobody puts
// in more. The line "Dealt to Ann" also tells the parser who the user is, which the tournament
// summaries depend on. The text ends with an empty line.
const std::string kFolds = "** Dealing down cards **\nDealt to Ann [ Ah, Kd ]\nAnn folds\nBob folds\n"
                           "** Hand Conclusion **\nCid wins $0.15\n************  Game 77 ends  ************\n\n";
}

TEST(BetfairParser, RecognitionAndFileMessages)
{
    BetfairHandHistory parser;
    // The header is found below a line of junk and in lower case.
    EXPECT_TRUE(parser.supportsHistory("a.txt", "junk\n***** betfair poker hand history for game 1 *****\n"));
    // Four stars in front instead of five are refused, though the rest of the line is right.
    EXPECT_FALSE(parser.supportsHistory("a.txt", "**** Betfair Poker Hand History for Game 1 *****\n"));
    // An event is compared when its name is in the list. A name that is listed but not expected is
    // a check in itself: onHandEnd stands here so that a dropped hand which still ended would fail
    // the row.
    const std::vector<std::string> compared = {"onError", "onWarning", "onHandInfo", "onHandEnd"};
    // The rows show what closes a hand. An empty line does nothing between hands but is an error
    // before the flop. "Table Closed" depends on what came before it: with a winner known the hand
    // ends, without one it goes away with neither an error nor an end. After a lost connection the
    // remaining lines are still fed, and no second error and no onHandEnd may follow. In the last
    // row the first hand fails and the second one, with the same number, ends normally.
    expectEvents(betfair(),
                 {
                     {"a lost connection is reported as an error, which drops the hand",
                      cash() + kSeats + "Connection Lost due to some reason\n" + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 0)",
                       "onError('Hand history missing due to a lost connection (Hand #77)')"},
                      compared},
                     {"an empty line with no hand open reports nothing", "\n\n\n", {}, compared},
                     {"an empty line in the preflop drops the hand",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nAnn folds\n\n",
                      {"onError('Encountered unexpected end of hand history. (Hand #77)')"},
                      {"onError", "onHandEnd"}},
                     {"play money is refused for the file, and the dropped hand never ends as a hand",
                      kHeader + "NL $0.05/$0.10 Texas Hold'em" + kDate + "Table Oslo (Play Money)\n" + kSeats + kBlinds +
                          kFolds,
                      {"onWarning('{FILE}Play money hands are not supported.', false)"},
                      {"onWarning", "onHandInfo", "onHandEnd"}},
                     {"a cancelled hand is dropped with a warning",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nHand cancelled\n\n",
                      {"onWarning('Encountered cancelled hand history.', false)"},
                      {"onWarning", "onError", "onHandEnd"}},
                     {"Table Closed before any winner drops the hand silently",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nTable Closed\n\n",
                      {},
                      {"onError", "onHandEnd"}},
                     {"Table Closed after a winner ends the hand",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nAnn folds\nBob folds\nCid wins $0.15\n"
                                                  "Table Closed\n",
                      {"onWinner('Cid', 0.15, false, false, -1)", "onHandEnd(0, 0, true, 0)"},
                      {"onWinner", "onHandEnd", "onError"}},
                     {"a header inside a hand drops it and starts the next",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\n" + cash() + kSeats + kBlinds + kFolds,
                      {"onError('Encountered unexpected end of hand history. (Hand #77)')", "onHandEnd(0, 0, true, 0)"},
                      {"onError", "onHandEnd"}},
                 });
}

TEST(BetfairParser, TableLines)
{
    // The size in the table name moves to the limit as "(6 max)". With nine seats what remains is
    // the blank in front of it, so the blank at the end of '$0.10 NL ' belongs to the expected
    // value and must not be trimmed. The numbers of jackpot and speed tables get a "#", as in
    // "Jackpot 12" to "Jackpot #12".
    expectEvents(betfair(),
                 {
                     {"a jackpot table gets its number sign and the table size goes to the limit",
                      cash("NL $0.05/$0.10 Texas Hold'em", "Table Jackpot 12 6-max") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Jackpot #12', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 0)"}},
                     {"nine seats add only a blank",
                      cash("NL $0.05/$0.10 Texas Hold'em", "Table Oslo 9-max") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.10 NL ', '$0.10 NL ', '', 0)"}},
                     {"a speed table", cash("NL $0.05/$0.10 Texas Hold'em", "Table Speed 4") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Speed #4', '$0.10 NL', '$0.10 NL', '', 0)"}},
                 });
}

// A table name the Windows-1252 bytes cannot hold is kept as read, not emptied (which
// refused the hand as play money); a name mis-read from UTF-8 is repaired.
TEST(BetfairParser, TableNamesKeepWhatTheLocaleCannotEncode)
{
    // The last two rows are a pair. In Windows-1252 the u-umlaut is the single byte FC, which is
    // not valid UTF-8, so the name stays as it is. The other name arrives as two letters whose
    // Windows-1252 bytes are C3 and BC; together these are valid UTF-8 for the u-umlaut, so the
    // name is decoded once more. onWarning is in the compared list to show that none of the names
    // leads to a refusal.
    expectEvents(betfair(),
                 {
                     {"a name outside Windows-1252",
                      cash("NL $0.05/$0.10 Texas Hold'em", "Table \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0") +
                          kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', '\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0', '$0.10 NL', "
                       "'$0.10 NL', '', 0)"},
                      {"onHandInfo", "onWarning"}},
                     {"a name with Windows-1252 letters that are no UTF-8",
                      cash("NL $0.05/$0.10 Texas Hold'em", "Table M\xC3\xBCnchen") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'M\xC3\xBCnchen', '$0.10 NL', '$0.10 NL', '', 0)"},
                      {"onHandInfo", "onWarning"}},
                     {"a UTF-8 name read as Windows-1252 is decoded again",
                      cash("NL $0.05/$0.10 Texas Hold'em", "Table M\xC3\x83\xC2\xBCnchen") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'M\xC3\xBCnchen', '$0.10 NL', '$0.10 NL', '', 0)"},
                      {"onHandInfo", "onWarning"}},
                 });
}

TEST(BetfairParser, StandardGameLines)
{
    // Rows about the game line's date and about refusals compare all three events; the rows about
    // limits look at onHandInfo alone.
    const std::vector<std::string> compared = {"onHandBegin", "onHandInfo", "onError"};
    // A single stake has no common factor: 5 becomes $0.04 and 10 becomes $0.10, so both need
    // their own row. With two stakes the limit game keeps both, as $0.50/$1, and NL or PL keeps
    // the big blind alone. A game line without a date is held and joined to the next line once. If
    // the date is still missing the hand is dropped, and the error shows the joined text, with two
    // blanks at the seam. For zero stakes and a missing date no onHandBegin is expected.
    expectEvents(betfair(),
                 {
                     {"a single stake of 5 is four cents", cash("$5 Texas Hold'em", "Table Oslo") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.04', '$0.04', '', 0)"},
                      {"onHandInfo"}},
                     {"a single stake of 10 is ten cents", cash("$10 Texas Hold'em", "Table Oslo") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.10', '$0.10', '', 0)"},
                      {"onHandInfo"}},
                     {"half a dollar gets its second digit",
                      cash("$0.5/$1 Texas Hold'em", "Table Oslo") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.50/$1', '$0.50/$1', '', 0)"},
                      {"onHandInfo"}},
                     {"no limit gives the big blind", cash("NL $0.5/$1 Texas Hold'em", "Table Oslo") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$1 NL', '$1 NL', '', 0)"},
                      {"onHandInfo"}},
                     {"hi-lo omaha", cash("PL $0.05/$0.10 Omaha Hi-Lo", "Table Oslo") + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Oslo', '$0.10 PL Hi/Lo', '$0.10 PL Hi/Lo', '', 0)"},
                      {"onHandInfo"}},
                     {"the date in GMT", cash() + kSeats + kBlinds + kFolds,
                      {"onHandBegin('77', 2009-10-18 20:00:00, 0)"},
                      {"onHandBegin"}},
                     {"a game line without its date is joined to the next line",
                      kHeader + "NL $0.05/$0.10 Texas Hold'em - Sunday\n, October 18, 20:00:00 GMT 2009\n" +
                          "Table Oslo (Real Money)\n" + kSeats + kBlinds + kFolds,
                      {"onHandBegin('77', 2009-10-18 20:00:00, 0)",
                       "onHandInfo('Holdem', 'Cash', 'Oslo', '$0.10 NL', '$0.10 NL', '', 0)"},
                      compared},
                     {"a joined line still without its date drops the hand",
                      kHeader + "NL $0.05/$0.10 Texas Hold'em - Sunday\nno date here\nTable Oslo (Real Money)\n" + kSeats +
                          kBlinds + kFolds,
                      {"onError('Invalid line encountered: NL $0.05/$0.10 Texas Hold\\'em - Sunday  no date here')"},
                      compared},
                     {"zero stakes are refused",
                      cash("$0/$0 Texas Hold'em", "Table Oslo") + kSeats + kBlinds + kFolds,
                      {"onError('Invalid limit/blind information in hand')"},
                      compared},
                     {"a stud game is not read",
                      kHeader + "Seven card stud here\n" + kSeats + "\n",
                      {"onWarning('Unrecognized game type: Seven card stud here', false)"},
                      {"onWarning"}},
                 });
}

TEST(BetfairParser, TournamentGameLines)
{
    // Builds a tournament hand around the two parts of the game line that vary. The posts stay at
    // 10 and 20 in every row, even where the blinds of the game line are in the thousands, and the
    // expected limit follows the game line.
    auto tourney = [](const std::string& money, const std::string& blinds) {
        return kHeader + "NL Texas Hold'em " + money + ", " + blinds + " - Sunday, October 18, 20:00:00 GMT 2009\n" +
               "Tournament #555\nTable 3 Oslo (Real Money)\n" + kSeats + "Bob posts small blind [10]\n"
               "Cid posts big blind [20]\n" + kFolds;
    };
    // The total of buy-in and fee decides how the money is written, not the two amounts as they
    // stand: $27 + $0 comes out as $20+$7. The other rows have a split that agrees with their
    // text. Commas in the blinds are removed, so 1,000/2,000 becomes 1000/2000. The table name is
    // made of the tournament number and "Oslo"; the table's own number 3 is left out.
    expectEvents(betfair(),
                 {
                     {"a total of 11 is 10 and 1", tourney("$10 Buy-in + $1 Fee", "Blinds(10/20-0)"),
                      {"onHandInfo('Holdem', 'Tournament', 'Tournament #555 (Oslo)', '$10+$1|10/20 NL', "
                       "'$10+$1|10/20 NL', '555', 0)"}},
                     {"a total of 6 is 5 and 1", tourney("$5 Buy-in + $1 Fee", "Blinds(10/20-0)"),
                      {"onHandInfo('Holdem', 'Tournament', 'Tournament #555 (Oslo)', '$5+$1|10/20 NL', "
                       "'$5+$1|10/20 NL', '555', 0)"}},
                     {"a total of 1 is 80 and 20 cents", tourney("$0.80 Buy-in + $0.20 Fee", "Blinds(10/20-0)"),
                      {"onHandInfo('Holdem', 'Tournament', 'Tournament #555 (Oslo)', '$0.80+$0.20|10/20 NL', "
                       "'$0.80+$0.20|10/20 NL', '555', 0)"}},
                     {"thousands of chips", tourney("$27 Buy-in + $0 Fee", "Blinds(1,000/2,000-0)"),
                      {"onHandInfo('Holdem', 'Tournament', 'Tournament #555 (Oslo)', '$20+$7|1000/2000 NL', "
                       "'$20+$7|1000/2000 NL', '555', 0)"}},
                 });
}

TEST(BetfairParser, TableGameLines)
{
    // In this layout the button stands on the table line, the date has another order, and each
    // player has a balance line at the end. There is no closing line and no empty line, so the
    // last balance has to end the hand. Cid collects 0.50, which is Bob's 0.25 and the 0.25 of
    // Cid's own blind that was matched.
    auto game = [](const std::string& line, const std::string& posts) {
        return kHeader + line + " - Tue Jan 06 14:47:09 GMT 2009\nTable Oslo (Real Money) -- Seat 1 is the button\n" +
               "Seat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\nSeat 3: Cid ( $10 )\n" + posts +
               "** Dealing down cards **\nAnn folds\nBob folds\n** Hand Conclusion **\n"
               "Ann balance $10, lost $0\nBob balance $9.75, lost $0.25\n"
               "Cid balance $10.25, collected $0.50, net +$0.25 [Ah Kd] [Ah Kd Qs Js Ts]\n";
    };
    const std::string posts = "Bob posts small blind (0.25)\nCid posts big blind (0.50)\n";
    // With stakes 0/0 the limit is not known when the game line is read, so onHandInfo has to wait
    // for the posts: 0.25 and 0.50 give $0.25/$0.50, and 1 and 2 give $1/$2 without decimals. The
    // tournament text has no posts at all. Its 15/30 stakes lead to blinds of 10 and 15, and the
    // small blind is thus not half the big one; Bob's balance line agrees, as he lost 10. In the
    // first row the button is reported before onHandInfo, and of Cid's two card groups the first
    // gives the hole cards.
    expectEvents(betfair(),
                 {
                     {"no limit cash, the date rebuilt, the button from the table line, the hand ended by its balances",
                      game("0.25/0.50 TexasHTGameTable (NL)", posts),
                      {"onHandBegin('77', 2009-01-06 14:47:09, 0)", "onSeatButton(1)",
                       "onHandInfo('Holdem', 'Cash', 'Oslo', '$0.50 NL', '$0.50 NL', '', 0)",
                       "onWinner('Cid', 0.5, true, false, -1)", "onShowdown('Cid', [Ah Kd], false)",
                       "onHandEnd(0, 0, true, 0)"},
                      {"onHandBegin", "onHandInfo", "onSeatButton", "onWinner", "onShowdown", "onHandEnd", "onError"}},
                     {"stakes of 0/0 wait for the posted blinds",
                      game("0/0 TexasHTGameTable (FL)", posts),
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$0.25/$0.50', '$0.25/$0.50', '', 0)",
                       "onBlindPostSmall('Bob', 0.25, 0)", "onBlindPostBig('Cid', 0.5, 0)", "onHandEnd(0, 0, true, 0)"},
                      {"onHandInfo", "onBlindPostSmall", "onBlindPostBig", "onHandEnd", "onError"}},
                     {"whole-number posted blinds", game("0/0 TexasHTGameTable (FL)", "Bob posts small blind (1)\n"
                                                                                      "Cid posts big blind (2)\n"),
                      {"onHandInfo('Holdem', 'Cash', 'Oslo', '$1/$2', '$1/$2', '', 0)"},
                      {"onHandInfo"}},
                     {"a 15/30 tournament table with stakes blinds 10 and 15",
                      kHeader + "15/30 Stakes Game Table (TOURNAMENT 42) - Tue Jan 06 14:47:09 GMT 2009\n"
                                "Table Oslo (Real Money) -- Seat 1 is the button\nSeat 1 is the button\n"
                                "Seat 1: Ann ( 1000 )\nSeat 2: Bob ( 1000 )\nSeat 3: Cid ( 1000 )\n"
                                "** Dealing down cards **\nAnn folds\nBob folds\n** Hand Conclusion **\n"
                                "Cid balance 1005, collected 25, net +5\nAnn balance 1000, lost 0\n"
                                "Bob balance 990, lost 10\n\n",
                      {"onBlindPostSmall('Bob', 10, 0)", "onBlindPostBig('Cid', 15, 0)"},
                      {"onBlindPostSmall", "onBlindPostBig"}},
                 });
}

TEST(BetfairParser, TableGamePots)
{
    // The pot line has to be added up: 0.50 main pot, 0.02 rake, 0.30 and 0.10 side pots and 0.01
    // contribution make the 0.93 of onHandEnd. Its rake of 0.03 is the 0.02 plus the contribution
    // of 0.01. The amount won is taken from Ann's balance line, not from the pots.
    const std::string hand =
        kHeader + "0.25/0.50 TexasHTGameTable (NL) - Tue Jan 06 14:47:09 GMT 2009\n"
                  "Table Oslo (Real Money) -- Seat 1 is the button\nSeat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\n"
                  "Bob posts small blind (0.25)\nAnn posts big blind (0.50)\n** Dealing down cards **\nBob folds\n"
                  "** Hand Conclusion **\nMain Pot: $0.50 | Rake: $0.02 | Side Pot 1: $0.30 | Side Pot 2: $0.10 | "
                  "Contribution: $0.01 |\nAnn balance $10.25, collected $0.50, net +$0.25\n"
                  "Bob balance $9.75, lost $0.25\nAnn says hello after the hand\n";
    // Two players were seated, so the second balance line completes the hand. The chat line after
    // it must not cause an error or a second end.
    expectEvents(betfair(), {{"main pot, side pots and contribution; two balance lines end the hand", hand,
                              {"onWinner('Ann', 0.5, true, false, -1)", "onHandEnd(0.93, 0.03, true, 0)"},
                              {"onWinner", "onHandEnd", "onError"}}});
}

TEST(BetfairParser, SeatsAndPosts)
{
    // The seats are compared along with the posts because some posts depend on them: who owes a
    // blind follows from the button and from the players who take part.
    const std::vector<std::string> posts = {"onPlayerInfo", "onBlindPostSmall", "onBlindPostBig", "onBlindPostDead",
                                            "onActionBegin", "onError"};
    // In the first row the button is in seat 6 and the next seat is Dan's, but Dan has no action.
    // The small blind therefore goes to Ann in seat 1 and the big blind to Bob in seat 3, who has
    // 0.02 and posts just that instead of 0.10. Dan is still reported as a player. This needs the
    // actions to be read before the blinds go out. Eve has no seat line; she gets seat 4, after
    // the three known seats, with a stack of 0.
    expectEvents(betfair(),
                 {
                     {"blinds inferred after the prescan drops a player who never acts",
                      cash() + "Seat 6 is the button\nSeat 1: Ann ( $10 )\nSeat 3: Bob ( $0.02 )\nSeat 6: Cid ( $10 )\n"
                               "Seat 8: Dan ( $10 )\nBlinds($0.05/$0.10)\n** Dealing down cards **\nAnn folds\nBob calls [$0.02]\n"
                               "Cid folds\n** Hand Conclusion **\nBob wins $0.04\n\n",
                      {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(3, 'Bob', 0.02, 0, false, '', 0)",
                       "onPlayerInfo(6, 'Cid', 10, 0, false, '', 0)", "onPlayerInfo(8, 'Dan', 10, 0, false, '', 0)",
                       "onBlindPostSmall('Ann', 0.05, 0)", "onBlindPostBig('Bob', 0.02, 0)", "onActionBegin(0x1800)"},
                      posts},
                     {"heads-up: the button posts the small blind",
                      cash() + "Seat 2 is the button\nSeat 1: Ann ( $10 )\nSeat 2: Bob ( $10 )\n"
                               "Blinds($0.05/$0.10)\n** Dealing down cards **\nBob folds\n** Hand Conclusion **\nAnn wins $0.15\n\n",
                      {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 10, 0, false, '', 0)",
                       "onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Ann', 0.1, 0)", "onActionBegin(0x1800)"},
                      posts},
                     {"second posts are dead",
                      cash() + kSeats + kBlinds + "Ann posts big blind [$0.10]\nAnn posts small blind [$0.05]\n" + kFolds,
                      {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)", "onBlindPostDead('Ann', 0.1)",
                       "onBlindPostDead('Ann', 0.05)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"a poster without a seat line is seated after the last actor",
                      cash() + kSeats + "Bob posts small blind [$0.05]\nCid posts big blind [$0.10]\n"
                                        "Eve posts big blind [$0.10]\n** Dealing down cards **\nAnn folds\nEve checks\n"
                                        "Bob folds\nCid checks\n** Hand Conclusion **\nCid wins $0.25\n\n",
                      {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 10, 0, false, '', 0)",
                       "onPlayerInfo(3, 'Cid', 10, 0, false, '', 0)", "onPlayerInfo(4, 'Eve', 0, 0, false, '', 0)"},
                      {"onPlayerInfo", "onError"}},
                     {"a seat beyond ten is refused",
                      cash() + "Seat 11: Ann ( $10 )\n" + kBlinds + kFolds,
                      {"onError('Invalid seat number: Seat 11: Ann ( $10 ) (Hand #77)')"},
                      {"onPlayerInfo", "onError"}},
                 });
}

TEST(BetfairParser, Actions)
{
    // Uncalled bets are listed with the actions because their place after the last fold matters,
    // and onError so that a refused line cannot pass unnoticed.
    const std::vector<std::string> actions = {"onPreflopAction", "onFlopAction", "onUncalledBet", "onError"};
    // In the first row the text runs Cid, Bob, Ann, though the big blind acts last before the
    // flop, so the actions are held and go out as Ann, Bob, Cid. The flop keeps its order. "goes
    // all-in" is no action by itself but sets the flag of the raise that follows; of the 10
    // raised, 9.90 comes back because Cid had posted 0.10. Ann's call of 0.30 exceeds the big
    // blind of 0.10 and is a raise. In the last row the held preflop actions go out before the
    // flop line is refused.
    expectEvents(betfair(),
                 {
                     {"a preflop the big blind opens is replayed in reverse",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nCid checks\nBob calls [$0.05]\n"
                                                  "Ann folds\n** Dealing Flop ** [ 2c, 3d, 4h ]\nBob checks\n"
                                                  "** Hand Conclusion **\nCid wins $0.20\n\n",
                      {"onPreflopAction('Ann', fold, 0, false, -1)", "onPreflopAction('Bob', call, 0.05, false, -1)",
                       "onPreflopAction('Cid', check, 0, false, -1)", "onFlopAction('Bob', check, 0, false, -1)"},
                      actions},
                     {"goes all-in marks the next action; an uncalled bet is returned",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nAnn goes all-in\nAnn raises to [$10]\n"
                                                  "Bob folds\nCid folds\nReturning uncalled bet [$9.90] to Ann\n"
                                                  "** Hand Conclusion **\nAnn wins $0.25\n\n",
                      {"onPreflopAction('Ann', raise, 10, true, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onPreflopAction('Cid', fold, 0, false, -1)", "onUncalledBet('Ann', 9.9, true)"},
                      actions},
                     {"a first call above the big blind is a raise, a bet after a bet is a raise",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nAnn calls [$0.30]\nBob folds\n"
                                                  "Cid calls [$0.20]\n** Dealing Flop ** [ 2c, 3d, 4h ]\n"
                                                  "Cid bets [$0.10]\nAnn bets [$0.50]\nCid folds\n"
                                                  "** Hand Conclusion **\nAnn wins $0.75\n\n",
                      {"onPreflopAction('Ann', raise, 0.3, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onPreflopAction('Cid', call, 0.2, false, -1)", "onFlopAction('Cid', bet, 0.1, false, -1)",
                       "onFlopAction('Ann', raise, 0.5, false, -1)", "onFlopAction('Cid', fold, 0, false, -1)"},
                      actions},
                     {"a flop without three cards drops the hand",
                      cash() + kSeats + kBlinds + "** Dealing down cards **\nAnn calls [$0.10]\nBob folds\nCid checks\n"
                                                  "** Dealing Flop ** [ 2c, 3d ]\n\n",
                      {"onPreflopAction('Ann', call, 0.1, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onPreflopAction('Cid', check, 0, false, -1)",
                       "onError('Invalid flop line encountered: ** Dealing Flop ** [ 2c, 3d ] (Hand #77)')"},
                      actions},
                 });
}

TEST(BetfairParser, HandSummaries)
{
    // The pot is 0.20, with 0.10 from each of Bob and Cid, and Bob wins both halves. They stay two
    // equal events, and nothing in the second one marks it as the low half. Mucked cards that the
    // text names are reported just like shown ones, without the commas and without the words about
    // the hand's value.
    expectEvents(betfair(),
                 {
                     {"a low half is ordinary winnings; shows and mucks",
                      cash("PL $0.05/$0.10 Omaha Hi-Lo", "Table Oslo") + kSeats + kBlinds +
                          "** Dealing down cards **\nAnn folds\nBob calls [$0.05]\nCid checks\n"
                          "** Dealing Flop ** [ 2c, 3d, 4h ]\n** Dealing Turn ** [ 5s ]\n** Dealing River ** [ 9s ]\n"
                          "Bob shows [ Ac, 2d, Ks, Kd ] a straight\nCid mucks [ 7c, 7d, 8s, 8d ]\n"
                          "** Hand Conclusion **\nBob wins $0.10 from main pot\nBob wins Lo ($0.10) from main pot\n\n",
                      {"onShowdown('Bob', [Ac 2d Ks Kd], false)", "onShowdown('Cid', [7c 7d 8s 8d], false)",
                       "onWinner('Bob', 0.1, false, false, -1)", "onWinner('Bob', 0.1, false, false, -1)"},
                      {"onShowdown", "onWinner", "onError"}},
                 });
}

// Finishing places of tournament hands: the runner-up makes the first remaining player
// the winner; a double-or-nothing table pays its places up to the number its name gives.
TEST(BetfairParser, FinishingPlacesInHands)
{
    // Places are appended after the winner's line, inside the hand's conclusion, and each of them
    // must end its own line. The closing line end added here gives the empty line after the hand.
    auto stt = [](const std::string& table, const std::string& places) {
        return kHeader + "NL Texas Hold'em $10 Buy-in + $1 Fee, Blinds(10/20-0)" + kDate + "Tournament #555\n" + table +
               " (Real Money)\nSeat 1 is the button\nSeat 1: Ann ( 1000 )\nSeat 2: Bob ( 1000 )\nSeat 3: Cid ( 1000 )\n"
               "Bob posts small blind [10]\nCid posts big blind [20]\n** Dealing down cards **\nAnn folds\nBob folds\n"
               "** Hand Conclusion **\nCid wins 30\n" + places + "\n";
    };
    // The events come in the order of the conclusions. When Bob's second place is read, Ann and
    // Cid are both without a place, and Ann has the lower seat, so she becomes first at once. Her
    // prize is not in the text: it is five times the buy-in of $10, which gives 50. Cid's line
    // comes later and adds third place with 0.
    expectEvents(betfair(),
                 {
                     {"second place makes the first remaining player first, with five buy-ins for three",
                      stt("Table 1", "Player Bob finished in second place and won $30.\n"
                                     "Player Cid finished in third place.\n"),
                      {"onTnySumPlace('Bob', 2, 30, false, 0, false)", "onTnySumPlace('Ann', 1, 50, false, 0, false)",
                       "onTnySumPlace('Cid', 3, 0, false, 0, false)"},
                      {"onTnySumPlace"}},
                 });
}

TEST(BetfairParser, TournamentSummaries)
{
    // The end of the summary is compared together with the places, since a place may go out before
    // or after it.
    const std::vector<std::string> summary = {"onTnySumBegin", "onTnySumWhen", "onTnySumPlace", "onTnySumEnd",
                                              "onWarning"};
    // The first line carries the tournament number that opens the summary. The text has no empty
    // line at its end, so each row decides what follows the heading and what closes the summary.
    const std::string head = "You requested a transcript of Tournament # 4242.\nSummary\nPlayed on: 22 Jul 2007 12:15\n"
                             "Buy-In: $10.00\nFee: $1.00\nOn Table: 12\n";
    // The time 12:15 in July is expected as 16:15, four hours later, for both times of
    // onTnySumWhen. Places are read as ordinals, with a thousands comma as in "1,000th", or as
    // plain numbers, and one without a prize gets 0. "You finished in position 3" names no player,
    // so the place is kept beyond onTnySumEnd until "Dealt to Ann" in the next hand gives the
    // name. If a line already gives place 3 to somebody, the kept place is dropped, or it would go
    // out twice.
    expectEvents(betfair(),
                 {
                     {"both place forms and a thousandth place",
                      head + "1st place - anna - $20.00\n22nd place - bob - $0.00\n1,000th place - eve - $0\n"
                             "carl finished in 3 place and won 4.50.\ndora finished in 6 place.\n\n",
                      {"onTnySumBegin('4242', false, false, false, true, false)",
                       "onTnySumWhen(2007-07-22 16:15:00, 2007-07-22 16:15:00)",
                       "onTnySumPlace('anna', 1, 20, false, 0, false)", "onTnySumPlace('bob', 22, 0, false, 0, false)",
                       "onTnySumPlace('eve', 1000, 0, false, 0, false)",
                       "onTnySumPlace('carl', 3, 4.5, false, 0, false)", "onTnySumPlace('dora', 6, 0, false, 0, false)",
                       "onTnySumEnd()"},
                      summary},
                     {"the user's own place goes out at the next hand's hole cards",
                      head + "You finished in position 3\n1st place - anna - $20.00\n\n" + cash() + kSeats + kBlinds +
                          kFolds,
                      {"onTnySumBegin('4242', false, false, false, true, false)",
                       "onTnySumWhen(2007-07-22 16:15:00, 2007-07-22 16:15:00)",
                       "onTnySumPlace('anna', 1, 20, false, 0, false)", "onTnySumEnd()",
                       "onTnySumPlace('Ann', 3, 0, false, 0, false)"},
                      summary},
                     {"a place line naming the user's place clears it",
                      head + "You finished in position : 3\n3rd place - anna - $5.00\n\n" + cash() + kSeats + kBlinds +
                          kFolds,
                      {"onTnySumPlace('anna', 3, 5, false, 0, false)"},
                      {"onTnySumPlace"}},
                     {"a header ends the places before its hand",
                      head + "1st place - anna - $20.00\n" + cash() + kSeats + kBlinds + kFolds,
                      {"onTnySumPlace('anna', 1, 20, false, 0, false)", "onTnySumEnd()", "onHandBegin('77', "
                                                                                         "2009-10-18 20:00:00, 0)"},
                      {"onTnySumPlace", "onTnySumEnd", "onHandBegin"}},
                 });
}

// A summary without a tournament number keeps no places: they would go out as places of
// the next tournament. It is dropped with a warning naming the file.
TEST(BetfairParser, SummaryWithoutTournamentNumberDropsItsPlaces)
{
    // The line with the tournament number is missing in front of this summary; the rest is well
    // formed, so its one place line is read and has to be discarded.
    const std::string orphan = "Summary\nPlayed on: 22 Jul 2007 12:15\nBuy-In: $10.00\n1st place - anna - $20.00\n\n";
    // A complete summary follows directly. If the earlier place were kept, anna would appear as a
    // finisher of tournament 99 next to bob.
    const std::string next = "You requested a transcript of Tournament # 99.\nSummary\nPlayed on: 23 Jul 2007 12:15\n"
                             "1st place - bob - $8.00\n\n";
    // The warning comes first and gives the file name and the number of places lost. No
    // onTnySumBegin is expected for the first summary, so exactly one begin and one end remain.
    expectEvents(betfair(),
                 {
                     {"the orphan's places do not reach the next summary", orphan + next,
                      {"onWarning('{FILE}Tournament summary without a tournament number in hands.txt: 1 finishing "
                       "places ignored.', false)",
                       "onTnySumBegin('99', false, false, false, true, false)",
                       "onTnySumPlace('bob', 1, 8, false, 0, false)", "onTnySumEnd()"},
                      {"onWarning", "onTnySumBegin", "onTnySumPlace", "onTnySumEnd"}},
                 });
}

TEST(BetfairParser, MoneyCardsAndPlaceWords)
{
    const struct
    {
        const char* in;
        // The separators are brought to a comma for thousands and a point for decimals. With both
        // present the last one is the decimal mark, so "1.000,50" becomes "1,000.50". A single one
        // is judged by the digits after it: two in "$ 1,50" make a decimal, three in "$1.000" make
        // thousands. A dollar sign behind the number moves to the front, while "USD" is removed
        // and leaves no sign.
        const char* out;
    } money[] = {{"10 USD", "10"}, {"5 $", "$5"}, {"$ 1,50", "$1.50"}, {"1.000,50", "1,000.50"}, {"1,000.50", "1,000.50"}, {"$1.000", "$1,000"}};
    for (const auto& row : money)
        EXPECT_EQ(BetfairHandHistory::fixMoney(row.in).utf8_string(), row.out) << row.in;
    EXPECT_EQ(BetfairHandHistory::extractCards("shows [ Ac, Kd ]").getCount(), 2);
    // One incomplete card empties the whole result; the valid Ac is not returned alone, so a
    // caller does not get half a hand.
    EXPECT_EQ(BetfairHandHistory::extractCards("shows [ Ac, K ]").getCount(), 0);
    // Neither the hidden cards nor the "10c" written with two digits yields a card.
    EXPECT_EQ(BetfairHandHistory::extractCards("[xx] then [ 10c ]").getCount(), 0);
    EXPECT_EQ(BetfairHandHistory::tnyGetPlace("third"), 3);
    // Place words are matched in lower case, and 0 is the answer for a word that is not
    // recognised.
    EXPECT_EQ(BetfairHandHistory::tnyGetPlace("Third"), 0);
    // Digits without an ordinal ending are accepted as they stand.
    EXPECT_EQ(BetfairHandHistory::tnyGetPlace("11"), 11);
}
