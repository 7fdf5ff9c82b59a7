// The Winamax parser through the site the program registers: recognition, the header and
// table lines, seats, posts, anonymous tables, the betting rounds and the summary, rebuys,
// and the tournament summaries.
#include <gtest/gtest.h>

#include <thread>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Winamax/WinamaxHandHistory.h"
#include "Support/SiteTestKit.h"

using SiteTestKit::EventCase;

namespace
{
// The cases and recordings below are fed to the parser of site number 2200 as text. The tests that
// call registeredSite use the same number, so the two must change together.
const SiteTestKit::Source kText = SiteTestKit::Source::site(2200, SiteTestKit::Feed::text);

// A googletest environment's SetUp runs once, after main starts the run and before the first test,
// so the currency table is filled before a parser has to read an amount.
struct Currencies : testing::Environment
{
    void SetUp() override { CurrencyManager::m_inst.init(); }
};
// The pointer exists only so that the registration runs as a static initialiser, ahead of
// RUN_ALL_TESTS. Googletest takes ownership of the environment and deletes it, so nothing here may
// delete it.
const testing::Environment* const kCurrencies = testing::AddGlobalTestEnvironment(new Currencies);

// A cash hand of two players around the given header and table lines.
std::string cashHand(const std::string& header, const std::string& table = "Table: 'Buzau' 2-max (real money) Seat #1 is the button")
{
    // The header comes without its newline, which is added here, and the text ends in a blank line
    // that closes the hand. The body posts blinds of 2€ and 4€ whatever stakes the header names,
    // so the stakes in an expected limit come from the header alone. The body seats players in
    // seats 1 and 2 only, even when a case passes a table line for 9 or 10 players.
    return header + "\n" + table +
           "\nSeat 1: Player0 (402.96€)\nSeat 2: Hero (400€)\n*** ANTE/BLINDS ***\nPlayer0 posts small blind 2€\n"
           "Hero posts big blind 4€\nDealt to Hero [8h 9s]\n*** PRE-FLOP ***\nPlayer0 folds\n"
           "Uncalled bet of 2€ returned to Hero\nHero collected 4€ from pot\n*** SUMMARY ***\n"
           "Total pot 4€ | No rake\nSeat 2: Hero (big blind) won 4€\n\n";
}
}

TEST(WinamaxParser, RecognisesItsFiles)
{
    // One parser answers for all the rows in turn, so a row also checks that the answer for the
    // one before it leaves nothing behind.
    SmartPointer<HandHistory> parser = SiteTestKit::registeredSite(2200)->getHandHistory();
    // The accepted rows show that letter case does not matter and that a header cut off after the
    // game kind is enough. The refused ones show that the site's name alone is not: a web page
    // carries it in its title, and a five-card Omaha header is otherwise complete.
    struct Row
    {
        const char* text;
        bool supported;
    } rows[] = {
        {"Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit", true},
        {"winamax poker - cashgame", true},
        {"Winamax Poker - Tournament summary : X(1)", true},
        {"Winamax Poker - CashGame - HandId: #1-2-3 - 5 Card Omaha Hi/Lo pot limit", false},
        {"<!DOCTYPE html>\n<title>Winamax Poker - Le premier site</title>", false},
        {"PokerStars Hand #1: Hold'em", false},
    };
    // The file name is the same neutral one for each row, so the text alone decides. Streaming the
    // text names the row that failed, since the loop goes on after a mismatch.
    for (const Row& row : rows)
        EXPECT_EQ(parser->supportsHistory("hands.txt", wxString::FromUTF8(row.text)), row.supported) << row.text;
}

// The hand number of a cash hand joins the first two parts of the HandId, the second padded with
// zeros to six digits, and leaves out the third. So #12-5-678 gives 12000005, #1-2-3 gives 1000002
// and #9434802-28434-1490719852 gives 9434802028434. Error texts quote the same joined number.
TEST(WinamaxParser, HeaderAndTableLines)
{
    // No-limit and pot-limit names carry the big blind only, so (1€/2€) becomes €2 NL, while fixed
    // limit keeps both stakes. Tables of 2 add their size to the name, those of 9 or 10 do not.
    // The play money case keeps a table line that says real money, so the P can only come from the
    // stakes lacking a euro sign. Where a case has a fourth list, it names kinds of events and may
    // include one that is not expected, such as onHandBegin for the unreadable date.
    SiteTestKit::expectEvents(
        kText,
        {
            EventCase("euro no-limit cash: the big blind and NL after the euro sign",
                      cashHand("Winamax Poker - CashGame - HandId: #12-5-678 - Holdem no limit (1€/2€) - 2017/03/28 "
                               "16:50:52 UTC"),
                      {"onHandBegin('12000005', 2017-03-28 16:50:52, 0x10)",
                       "onHandInfo('Holdem', 'Cash', 'Buzau', '€2 NL (2 max)', '€2 NL (2 max)', '', 2)",
                       "onSeatButton(1)"}),
            EventCase("play money: P in place of the euro sign",
                      cashHand("Winamax Poker - CashGame - HandId: #12-5-678 - Holdem no limit (1/2) - 2017/03/28 "
                               "16:50:52 UTC"),
                      {"onHandInfo('Holdem', 'Cash', 'Buzau', 'P2 NL (2 max)', 'P2 NL (2 max)', '', 2)"}),
            EventCase("Go Fast: FAST limit, kept out of the HUD and the session",
                      cashHand("Winamax Poker - Go Fast \"Buzau\" - HandId: #9434802-28434-1490719852 - Holdem no "
                               "limit (2€/4€) - 2017/03/28 16:50:52 UTC"),
                      {"onHandBegin('9434802028434', 2017-03-28 16:50:52, 0x10)", "onIgnoreInHud(true)",
                       "onIgnoreSeatInSession(true)",
                       "onHandInfo('Holdem', 'Cash', 'Buzau', '€4 NL FAST (2 max)', '€4 NL FAST (2 max)', '', 2)",
                       "onIgnoreInHud(true)", "onIgnoreSeatInSession(true)"},
                      {"onHandBegin", "onIgnoreInHud", "onIgnoreSeatInSession", "onHandInfo"}),
            EventCase("HOLD-UP and ESCAPE are fast tables too",
                      cashHand("Winamax Poker - ESCAPE \"Buzau\" - HandId: #1-2-3 - Holdem no limit (0.10€/0.25€) - "
                               "2017/03/28 16:50:52 UTC"),
                      {"onHandInfo('Holdem', 'Cash', 'Buzau', '€0.25 NL FAST (2 max)', '€0.25 NL FAST (2 max)', '', "
                       "2)"}),
            EventCase("Omaha Hi/Lo with two stakes: the game and the Hi/Lo limit",
                      cashHand("Winamax Poker - CashGame - HandId: #1-2-3 - Omaha Hi/Lo pot limit (0.50€/1€) - "
                               "2017/03/28 16:50:52 UTC",
                               "Table: 'Lyon' 9-max (real money) Seat #1 is the button"),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Lyon', '€1 PL Hi/Lo', '€1 PL Hi/Lo', '', 9)"}),
            EventCase("a fixed-limit table keeps both stakes",
                      cashHand("Winamax Poker - CashGame - HandId: #1-2-3 - Holdem fixed limit (0.05€/0.10€) - "
                               "2012/04/01 10:00:00 UTC",
                               "Table: 'Lyon' 10-max (real money) Seat #1 is the button"),
                      {"onHandInfo('Holdem', 'Cash', 'Lyon', '€0.05/0.10', '€0.05/0.10', '', 10)"}),
            EventCase("a watched hand keeps its OBSERVED line and is not imported",
                      cashHand("OBSERVED Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit (1€/2€) - "
                               "2017/03/28 16:50:52 UTC"),
                      {"onHandBegin('1000002', 2017-03-28 16:50:52, 0x10)", "onShouldImport(false)"}),
            EventCase("\"CashGame #\" with \":\": the hand number ends before the colon",
                      cashHand("Winamax Poker - CashGame #4711: Holdem no limit (1€/2€) - 2017/03/28 16:50:52 UTC"),
                      {"onHandBegin('4711', 2017-03-28 16:50:52, 0x10)"}),
            EventCase("a button written without \"#\"",
                      cashHand("Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit (1€/2€) - 2012/01/01 "
                               "10:00:00 UTC",
                               "Table: 'Neuilly' 5-max (real money) Seat 0000005 is the button"),
                      {"onSeatButton(5)"}),
            EventCase("a button that is no number", cashHand("Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit (1€/2€) - 2012/01/01 10:00:00 UTC", "Table: 'Neuilly' 5-max (real money) Seat #x is the button"),
                      {"onError('Invalid button value: Table: \\'Neuilly\\' 5-max (real money) Seat #x is the button (Hand #1000002)')"},
                      {"onError"}),
            EventCase("stud is no game of this parser",
                      "Winamax Poker - CashGame - HandId: #1-2-3 - Razz fixed limit (25€/50€) - 2016/11/01 10:00:00 "
                      "UTC\n\n",
                      {"onWarning('Unrecognized game type: razz fixed limit (25/50) - ', false)"},
                      {"onWarning", "onHandBegin"}),
            EventCase("an unreadable date",
                      "Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit (1€/2€) - someday\n\n",
                      {"onError('Invalid date specified in hand history')"}, {"onError", "onHandBegin"}),
            EventCase("a blank line right after the header ends the hand unexpectedly; one in waiting does nothing",
                      "\n\nWinamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit (1€/2€) - 2017/03/28 16:50:52 "
                      "UTC\n\n",
                      {"onError('Encountered unexpected end of hand history. (Hand #1000002)')"}, {"onError"}),
            EventCase("a cancelled hand", "Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit (1€/2€) - 2017/03/28 16:50:52 UTC\nHand cancelled\n\n",
                      {"onWarning('Encountered cancelled hand history.', false)"}, {"onWarning", "onError"}),
        });
}

TEST(WinamaxParser, TournamentHeaderAndTable)
{
    // The text stops after the blinds heading with no blank line, so the hand is never closed; the
    // expected events need only the header, the table line and the seats. Player0's bounty of 10€
    // stands inside the parentheses with the stack and must not change the 25000 reported.
    const std::string three =
        "Winamax Poker - Tournament \"TEA TIME\" buyIn: 18€ + 2€ level: 11 - HandId: #2357799155578961958-128-1653325811 "
        "- Holdem no limit (140/600/1200) - 2022/05/23 17:10:11 UTC\n"
        "Table: 'TEA TIME(548967895)#0037' 6-max (real money) Seat #3 is the button\n"
        "Seat 1: Player0 (25000, 10€ bounty)\nSeat 3: Hero (30000)\n*** ANTE/BLINDS ***\n";
    // With ")#" the hand number is the tournament number, the four digits after "#", then the
    // second HandId part padded to four: 548967895, 0037 and 0128 give 54896789500370128. Without
    // it the middle part falls away, so 27536269 and 0031 give 275362690031. The second case also
    // writes its buy-in as 0.93-0.07, with a dash and no currency, and still gets euro signs. Its
    // table of 10 adds no size to the limit, where the table of 6 does.
    SiteTestKit::expectEvents(
        kText,
        {
            EventCase("three stakes: the ante dropped, buy-in and fee before the limit, the table's number in the "
                      "hand number",
                      three,
                      {"onHandBegin('54896789500370128', 2022-05-23 17:10:11, 0x10)",
                       "onHandInfo('Holdem', 'Tournament', 'TEA TIME(548967895)#0037', '€18+€2|600/1200 NL (6 max)', "
                       "'€18+€2|600/1200 NL (6 max)', '548967895', 6)",
                       "onPlayerInfo(1, 'Player0', 25000, 0, false, '', 0)",
                       "onPlayerInfo(3, 'Hero', 30000, 0, false, '', 0)"}),
            EventCase("no \")#\": the tournament number and the four-digit sequence",
                      "Winamax Poker - Tournament \"Free\" buyIn: 0.93-0.07 level: 1 - HandId: #1-31-2 - Holdem no "
                      "limit (10/20) - 2012/07/23 20:36:56 UTC\nTable: 'Free(27536269)' 10-max (real money) Seat #2 "
                      "is the button\n",
                      {"onHandBegin('275362690031', 2012-07-23 20:36:56, 0x10)",
                       "onHandInfo('Holdem', 'Tournament', 'Free(27536269)', '€0.93+€0.07|10/20 NL', '€0.93+€0.07|10/20 NL', '27536269', 10)"}),
        });
    // The map is static and shared by all Winamax parsers, so even a test that only reads it holds
    // the lock, here until the end of the test.
    std::lock_guard<std::recursive_mutex> lock(WinamaxHandHistory::sm_buyinInHand_cs);
    // This reads what the first case above left behind, so it must come after expectEvents. The
    // key is the tournament number in the table name's parentheses, and the value is the 18€
    // buy-in without the 2€ fee.
    EXPECT_NEAR(WinamaxHandHistory::sm_buyinInHand[wxString("548967895")], 18.0, 1e-6);
}

TEST(WinamaxParser, AWatchedHandKeepsItsObservedLine)
{
    // The expected list is empty because the events are recorded and searched by hand below, not
    // compared by expectEvents.
    const EventCase row("observed", cashHand("OBSERVED Winamax Poker - CashGame - HandId: #1-2-3 - Holdem no limit "
                                             "(1€/2€) - 2017/03/28 16:50:52 UTC"),
                        {});
    const std::vector<std::string> events = SiteTestKit::recordCase(kText, row);
    // A fatal check, because an empty recording would leave the loop below with nothing to look
    // at.
    ASSERT_FALSE(events.empty());
    // Without this flag the test would pass when no onLine event was recorded, since the check
    // inside the loop would never run.
    bool sawHeader = false;
    // Only the first onLine event is examined, as that is where the header arrives. A call to
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const std::string& line : events)
        if (line.rfind("onLine(", 0) == 0)
        {
            // The whole start of the line is compared, so a parser that strips OBSERVED before
            // passing the line on fails here.
            EXPECT_EQ(line.rfind("onLine('OBSERVED Winamax Poker - CashGame", 0), 0u) << line;
            sawHeader = true;
            break;
        }
    EXPECT_TRUE(sawHeader);
}

namespace
{
// Unlike the headers given to cashHand, this one ends in a newline, so a table line can follow at
// once. It is a plain character pointer and has to be wrapped in std::string before literals can
// be added to it. Its HandId gives 7000003, the number in the flop error below.
const char* const kCashHeader =
    "Winamax Poker - CashGame - HandId: #7-3-1 - Holdem no limit (0.02€/0.05€) - 2010/10/01 10:00:00 UTC\n";
}

// The expected events show amounts as the parser hands them on, not always as the text has them.
// Anna's call of 0.03€ is passed on unchanged, though it completes a small blind of 0.02€. Bo's
// bet of 0.10€ comes on top of his blind of 0.05€ and is reported as a raise of 0.15.
TEST(WinamaxParser, SeatsPostsAndStreets)
{
    // Neither the bounty nor the note about the moved player may leak into a name or stack. Both
    // posts out of position, big and small, are reported as dead blinds. In the Omaha Hi/Lo case
    // the line for seat 2 stands twice in the summary, because the first one does not yet end the
    // hand, and Bo's win is therefore reported twice. A shown hand before the showdown yields a
    // further action with an empty player name, so receivers must cope with one.
    SiteTestKit::expectEvents(
        kText,
        {
            EventCase("a bounty after the stack and a player moved from another table",
                      std::string(kCashHeader) +
                          "Table: 'Paris' 6-max (real money) Seat #1 is the button\nSeat 1: Anna (5€, 2€ bounty)\n"
                          "Seat 2: Bo (4€) (moved from another table)\n*** ANTE/BLINDS ***\n",
                      {"onPlayerInfo(1, 'Anna', 5, 0, false, '', 0)", "onPlayerInfo(2, 'Bo', 4, 0, false, '', 0)"}),
            EventCase("a dead big blind out of position above the big blind flags the flop",
                      std::string(kCashHeader) +
                          "Table: 'Paris' 6-max (real money) Seat #1 is the button\nSeat 1: Anna (5€)\nSeat 2: Bo "
                          "(5€)\nSeat 3: Cy (5€)\n*** ANTE/BLINDS ***\nAnna posts small blind 0.02€\nBo posts big "
                          "blind 0.05€\nCy posts big blind 0.05€ out of position\nCy posts small blind 0.02€ out of "
                          "position\nDealt to Anna [Ah Kh]\n*** PRE-FLOP ***\nAnna calls 0.03€\nBo checks\nCy checks\n"
                          "*** FLOP *** [2c 3d 4h]\n",
                      {"onBlindPostSmall('Anna', 0.02, 0)", "onBlindPostBig('Bo', 0.05, 0)",
                       "onBlindPostDead('Cy', 0.05)", "onBlindPostDead('Cy', 0.02)", "onSetFlags(0x4000000210)"}),
            EventCase("a post with \" Posts \" gives the first hand flags 0x214; \"bets\" after a blind is a raise by "
                      "bet plus blind",
                      std::string(kCashHeader) +
                          "Table: 'Paris' 6-max (real money) Seat #1 is the button\nSeat 1: Anna (5€)\nSeat 2: Bo "
                          "(5€)\n*** ANTE/BLINDS ***\nAnna posts small blind 0.02€\nBo Posts big blind 0.05€ and is "
                          "all-in\nDealt to Anna [Ah Kh]\n*** PRE-FLOP ***\nAnna calls 0.03€\nBo bets 0.10€\n",
                      {"onBlindPostBig('Bo', 0.05, 0)", "onActionBegin(0x214)", "onPreflopAction('Anna', call, 0.03, false, -1)",
                       "onPreflopAction('Bo', raise, 0.15, false, -1)"}),
            EventCase("Omaha Hi/Lo ends one seat line later; Hold'em at the last seated player's line",
                      "Winamax Poker - CashGame - HandId: #7-3-1 - Omaha Hi/Lo pot limit (0.02€/0.05€) - 2010/10/01 "
                      "10:00:00 UTC\nTable: 'Paris' 6-max (real money) Seat #1 is the button\nSeat 1: Anna (5€)\n"
                      "Seat 2: Bo (5€)\n*** ANTE/BLINDS ***\nAnna posts small blind 0.02€\nBo posts big blind 0.05€\n"
                      "*** PRE-FLOP ***\nAnna folds\nBo collected 0.04€ from pot\n*** SUMMARY ***\nSeat 1: Anna "
                      "folded\nSeat 2: Bo won 0.04€\nSeat 2: Bo won 0.04€\n",
                      {"onWinner('Bo', 0.04, true, false, -1)", "onWinner('Bo', 0.04, true, false, -1)",
                       "onHandEnd(0, 0, false, 0)"}),
            EventCase("a shows line in a round: the showdown, then an empty action",
                      std::string(kCashHeader) +
                          "Table: 'Paris' 6-max (real money) Seat #1 is the button\nSeat 1: Anna (5€)\nSeat 2: Bo "
                          "(5€)\n*** ANTE/BLINDS ***\nDealt to Anna [Ah Kh]\n*** PRE-FLOP ***\nBo shows [Qs Qd]\n",
                      {"onShowdown('Bo', [Qs Qd], false)", "onPreflopAction('', none, 0, false, -1)"}),
            EventCase("a flop without three cards", std::string(kCashHeader) + "Table: 'Paris' 6-max (real money) Seat #1 is the button\nSeat 1: Anna (5€)\n*** ANTE/BLINDS ***\n*** PRE-FLOP ***\n*** FLOP *** [2c 3d]\n",
                      {"onError('Invalid flop line encountered: *** FLOP *** [2c 3d] (Hand #7000003)')"}, {"onError"}),
        });
}

TEST(WinamaxParser, AnonymousTablesReadBackTheirNames)
{
    // Kept apart from the rest of the hand so that the second reading can put the mapping line
    // between the seats and the blinds heading. Hero is the only named player, which is the
    // condition for the other two seats to get generated names.
    const std::string table = std::string(kCashHeader) +
                              "Table: 'Incognito' 6-max (real money) Seat #1 is the button\nSeat 1: Hero (5€)\n"
                              "Seat 2: Incognito 1-x (5€)\nSeat 3: Incognito 2-y (5€)\n";
    const std::string rest = "*** ANTE/BLINDS ***\n";
    // Nothing is expected up front, as the generated names are not known to the test and are taken
    // from the recording.
    const EventCase first("first read", table + rest, {});
    const std::vector<std::string> events = SiteTestKit::recordCase(kText, first);
    std::string mapping;
    std::vector<std::string> players;
    for (const std::string& line : events)
    {
        // Cuts the bare text out of the event: the opening onLine(' is 8 characters and the
        // closing quote and parenthesis are 2, hence the size less 10. For onLine('Player Info:
        // x'), 24 characters long, this keeps the 14 of Player Info: x.
        if (line.rfind("onLine('Player Info: ", 0) == 0)
            mapping = line.substr(8, line.size() - 10);
        // Whole event lines are kept, so the later comparison covers seat, name, stack and the
        // anonymous flag together.
        if (line.rfind("onPlayerInfo(", 0) == 0)
            players.push_back(line);
    }
    // If no mapping was recorded, the second reading would have nothing to restore names from, so
    // the test stops and prints all events.
    ASSERT_FALSE(mapping.empty()) << SiteTestKit::joined(events);
    // Must be fatal, because the next lines index the vector without checking its size.
    ASSERT_EQ(players.size(), 3u);
    // A named player keeps the name and has the flag false, even at a table with anonymous seats.
    EXPECT_EQ(players[0], "onPlayerInfo(1, 'Hero', 5, 0, false, '', 0)");
    // The generated name is left open; only the end of the event is checked, where true marks the
    // seat as anonymous.
    EXPECT_NE(players[1].find(", true, '', 0)"), std::string::npos) << players[1];
    EXPECT_EQ(players[1].find("onPlayerInfo(2, '', "), std::string::npos) << "the anonymous seat has a name";

    // The stored text read again: the same names, no second mapping line.
    const EventCase again("read again", table + mapping + "\n" + rest, {});
    // Collected separately so that the first reading stays untouched for the comparison.
    std::vector<std::string> players2;
    int mappings = 0;
    for (const std::string& line : SiteTestKit::recordCase(kText, again))
    {
        // The order is kept as well, so a name restored to the wrong seat would show up as a
        // difference.
        if (line.rfind("onPlayerInfo(", 0) == 0)
            players2.push_back(line);
        // The stored line is itself passed on through onLine when it is read, so the right count
        // is one and not zero. A count of two would mean that the parser had generated a mapping
        // again.
        if (line.rfind("onLine('Player Info: ", 0) == 0)
            ++mappings;
    }
    // Equal lists mean that both anonymous seats came back with the names of the first reading,
    // not with new or empty ones.
    EXPECT_EQ(players2, players);
    EXPECT_EQ(mappings, 1) << "only the stored mapping line itself";

    // Two named players: the anonymous seats get no generated names.
    const EventCase named("named", std::string(kCashHeader) +
                                       "Table: 'Incognito' 6-max (real money) Seat #1 is the button\nSeat 1: Hero (5€)\n"
                                       "Seat 2: Bo (5€)\nSeat 3: Incognito 2-y (5€)\n*** ANTE/BLINDS ***\n",
                          {"onPlayerInfo(1, 'Hero', 5, 0, false, '', 0)", "onPlayerInfo(2, 'Bo', 5, 0, false, '', 0)",
                           "onPlayerInfo(3, '', 5, 0, true, '', 0)"},
                          {});
    // The case is built again from the fields of the one above, with onPlayerInfo in place of its
    // empty fourth list. Seat 3 has an empty name here but still carries the anonymous flag, so
    // the flag does not depend on a name having been generated.
    SiteTestKit::expectEvents(kText, {EventCase(named.what, named.text, named.expected, {"onPlayerInfo"})});
}

TEST(WinamaxParser, TournamentHandsRebuysAndFinishers)
{
    // Ends after the table line, so each case adds its own seats, and the second case can use it
    // twice to make two hands with the same number.
    const std::string header =
        "Winamax Poker - Tournament \"Sit\" buyIn: 1€ + 0.10€ level: 1 - HandId: #5-9-1 - Holdem no limit (10/20) - "
        "2012/07/23 20:36:56 UTC\nTable: 'Sit(321)#0' 6-max (real money) Seat #1 is the button\n";
    // In the first case three players are seated and three finish, so the end is reported at 3 - 1
    // = 2 players. In the second no blank line parts the hands: the summary line of seat 2, the
    // last one seated, ends the first hand, and the next header may follow directly. Zed's rebuy
    // is read in the first hand but must appear only after the second onActionBegin, as one rebuy
    // of 1 for 1000 chips.
    SiteTestKit::expectEvents(
        kText,
        {
            EventCase("every seated player finishes: the tournament ends at their count less one",
                      header +
                          "Seat 1: A (1000)\nSeat 2: B (1000)\nSeat 3: C (1000)\n*** ANTE/BLINDS ***\n*** PRE-FLOP "
                          "***\nA folds\n*** SUMMARY ***\nB finished the tournament in 3rd place and received 0€\n"
                          "C finished the tournament in 2nd place and received 1€\nA wins the tournament and receives "
                          "2€ - congratulations!\n\n",
                      {"onTnySumPlace('B', 3, 0, false, 0, false)", "onTnySumPlace('C', 2, 1, false, 0, false)",
                       "onTnySumPlace('A', 1, 2, false, 0, false)", "onTnyEndAtXPlayers(2)", "onHandEnd(0, 0, false, 0)"}),
            EventCase("a rebuy of a player not seated is deferred to the next hand's start of action (a hand met again "
                      "begins with 0x10)",
                      header +
                          "Seat 1: A (1000)\nSeat 2: B (1000)\n*** ANTE/BLINDS ***\n*** PRE-FLOP ***\nZed re-buys "
                          "and receives 1000 chips for €1\nA folds\n*** SUMMARY ***\nSeat 1: A folded\nSeat 2: B won 30\n" +
                          header + "Seat 1: A (1000)\nSeat 2: B (1000)\n*** ANTE/BLINDS ***\nDealt to A [Ah Kh]\n",
                      {"onActionBegin(0x210)", "onHandEnd(0, 0, false, 0)", "onActionBegin(0x10)",
                       "onTnySumRebuys('Zed', 1, 1, 1000, false)"},
                      {"onHandEnd", "onActionBegin", "onTnySumRebuys"}),
        });
}

TEST(WinamaxParser, TournamentSummaries)
{
    // The title holds an amount as well as a number; the tournament number is the one in
    // parentheses, 7949467.
    const std::string head = "Winamax Poker - Tournament summary : Qualificatif 300€(7949467)\nPlayer : Hero\n";
    // The last argument of a case is the file name, which supplies the game, as the summary text
    // does not name it. Four rebuys at 9€ + 1€ cost 40, two add-ons 20. The start 19:10:00 plus 1h
    // 2min 3s gives the end 20:12:03. For the lottery the 2€ fee is split again into 1.86 and 0.14
    // in a second onTnySumBuyin. A place written 1x counts as 0. With a re-entry the winnings add
    // up, 10 + 20 = 30, and the second buy-in of 10 is reported as a rebuy.
    SiteTestKit::expectEvents(
        kText,
        {
            EventCase("the file name names the game; rebuys and add-ons at their cost",
                      head +
                          "Buy-In : 9€ + 1€\nRebuy cost : 9€ + 1€\nAddon cost : 9€ + 1€\nYour rebuys : 4\nYour addons "
                          ": 2\nRegistered players : 18\nPrizepool : 300€\nTournament started 2011/05/28 19:10:00 UTC\n"
                          "You played 1h 2min 3s\nYou finished in 9th place\n\n",
                      {"onTnySumBegin('7949467', false, true, false, true, false)", "onTnySumBuyin('€9', '€1', false)",
                       "onTnySumPlayerCount(18)", "onTnySumPrizePool(300)",
                       "onTnySumWhen(2011-05-28 19:10:00, 2011-05-28 20:12:03)",
                       "onTnySumPlace('Hero', 9, 0, false, 0, false)", "onTnySumRebuys('Hero', 4, 40, 0, false)",
                       "onTnySumAddons('Hero', 2, 20, 0)", "onTnySumEnd()"},
                      {}, nullptr, "Qualif(7949467)_real_holdem_pot_limit.txt"),
            EventCase("a start in 2009 reports no span; 50 players without the satellite letter",
                      head + "Buy-In : 9€ + 1€\nRegistered players : 50\nLevels : x\nTournament started 2009/05/28 "
                             "19:10:00 UTC\nYou played 3s\nYou finished in 21st place\n\n",
                      {"onTnySumTableTypeInfo(0, 9, 'N', '')",
                       "onTnySumPlace('Hero', 21, 0, false, 0, false)"},
                      {"onTnySumWhen", "onTnySumTableTypeInfo", "onTnySumPlace"}, nullptr, "x_holdem_no-limit.txt"),
            EventCase("the lottery of three players: the fee names the buy-in",
                      head + "Buy-In : 0€ + 2€\nRegistered players : 3\nMode : sng\nYour rebuys : 1\nLevels : x\n"
                             "You played 3s\nYou finished in 1st place\nYou won 5€\n\n",
                      {"onTnySumBuyin('€0', '€2', false)", "onTnySumBuyin('€1.86', '€.14', true)",
                       "onTnySumTableTypeInfo(1, 3, 'H', 'RLS')", "onTnySumPlace('Hero', 1, 5, false, 0, false)"},
                      {"onTnySumBuyin", "onTnySumTableTypeInfo", "onTnySumPlace"}, nullptr, "x_holdem.txt"),
            EventCase("FPP, a place of two characters and a ticket of a pool of nothing",
                      head + "Buy-In : 100 FPP\nYou played 3s\nYou finished in 1x place\nYou won Ticket 500€\n\n",
                      {"onTnySumBuyin('€0', '€0', false)", "onTnySumPlace('Hero', 0, 5, true, 0, false)"},
                      {"onTnySumBuyin", "onTnySumPlace"}, nullptr, "x_holdem.txt"),
            EventCase("three-part buy-in: the middle part is the bounty",
                      head + "Buy-In : 22.5€ + 22.5€ + 5€\nYou played 3s\n\n",
                      {"onTnySumBuyin('€22.5', '€5', false)", "onTnySumBounty(22.5)"},
                      {"onTnySumBuyin", "onTnySumBounty"}, nullptr, "x_holdem.txt"),
            EventCase("a game of no Hold'em or Omaha is refused",
                      head + "Buy-In : 9€ + 1€\n\n", {"onWarning('Unrecognized game type: x_stud_limit.txt', false)"},
                      {"onWarning"}, nullptr, "x_stud_limit.txt"),
            EventCase("a second summary in one input is a re-entry",
                      head + "Buy-In : 9€ + 1€\nYou played 3s\nYou finished in 9th place\nYou won 10€\n\n" + head +
                          "Buy-In : 9€ + 1€\nYou played 3s\nYou finished in 5th place\nYou won 20€\n\n",
                      {"onTnySumPlace('Hero', 9, 10, false, 0, false)", "onTnySumRebuys('Hero', 1, 10, 0, false)",
                       "onTnySumPlace('Hero', 5, 30, false, 0, false)"},
                      {"onTnySumPlace", "onTnySumRebuys"}, nullptr, "x_holdem.txt"),
        });
}

TEST(WinamaxParser, TicketAfterCashIsDividedTwiceWithoutAPool)
{
    // The text has no Prizepool line. The ticket of 500 is divided by 100 twice, giving 0.05, and
    // with the 1€ in cash the place reports 1.05. A ticket alone, as in the FPP case above, is
    // divided once and gives 5. The true after the amount goes with a ticket; places won in cash
    // alone have false.
    const std::string text = "Winamax Poker - Tournament summary : Free(1)\nPlayer : Hero\nBuy-In : Ticket\n"
                             "You played 3s\nYou finished in 1st place\nYou won 1€ + Ticket 500€\n\n";
    SiteTestKit::expectEvents(kText, {EventCase("cash and ticket", text, {"onTnySumPlace('Hero', 1, 1.05, true, 0, false)"},
                                                {"onTnySumPlace"}, nullptr, "x_holdem.txt")});
}

// Parsers on two threads write and read the shared buy-in map under its lock.
TEST(WinamaxParser, SharedBuyInMapFromTwoThreads)
{
    // Each thread takes 200 tournament numbers from its own base, 100000 to 100199 and 200000 to
    // 200199. No key is used by both, so each result is predictable while the two still insert
    // into the same map.
    auto run = [](int base) {
        for (int i = 0; i < 200; ++i)
        {
            const std::string number = std::to_string(base + i);
            // The hand stores its buy-in of 5€ under the tournament number, and the knockout
            // summary that follows names only 4€. The difference, 5 - 4 = 1, is the bounty, so it
            // can be right only if the summary finds what the hand wrote. The blank line after the
            // table line closes the hand before the summary begins.
            const std::string text = "Winamax Poker - Tournament \"T\" buyIn: 5€ + 0.50€ level: 1 - HandId: #1-" +
                                     std::to_string(i + 1) + "-1 - Holdem no limit (10/20) - 2012/07/23 20:36:56 UTC\n"
                                     "Table: 'T(" + number + ")#0' 6-max (real money) Seat #1 is the button\n\n"
                                     "Winamax Poker - Tournament summary : T(" + number + ")\nPlayer : Hero\n"
                                     "Buy-In : 4€ + 1.50€\nType : knockout\n\n";
            // A fresh parser for each round, so the buy-in map is what the threads share, not a
            // parser.
            SmartPointer<HandHistory> parser = SiteTestKit::registeredSite(2200)->getHandHistory();
            // Declared after the parser it refers to, so it is destroyed first.
            ParseEventRecorder recorder(*parser);
            // Has to be set before the text is fed, because the summary takes its game from the
            // file name.
            parser->setFileName("T_holdem.txt");
            feedText(*parser, wxString::FromUTF8(text));
            bool bounty = false;
            // Once true, the flag stays true, so the bounty may stand anywhere among the events,
            // and others, such as an error for the hand cut short, do not matter.
            for (const wxString& line : recorder.events())
                bounty = bounty || line == "onTnySumBounty(1)";
            EXPECT_TRUE(bounty) << number;
        }
    };
    // Asks for the site once before the threads start, so that the first request in this test is
    // not made by both of them at the same moment.
    SiteTestKit::registeredSite(2200);
    // Each thread gets its own copy of the lambda, which captures nothing, so the two share no
    // local state.
    std::thread a(run, 100000), b(run, 200000);
    // Both threads must be joined before they go out of scope, since destroying a joinable
    // std::thread ends the program. It also keeps their checks inside this test.
    a.join();
    b.join();
}
