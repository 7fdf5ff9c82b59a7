// The Cereus Network parser as tables of text in, parse events out: headers of every form
// (hexadecimal hand numbers, zone and fraction dates, HORSE, e-mailed and tab-form
// histories), stakes and tables, seats and posts, actions, summaries and tournament
// summaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sites/Cereus/CereusHandHistory.h"
#include "Sites/ProgramSites.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// Names the site by its id and asks for text feeding, so the tables below hand over whole
// histories as strings and compare the events that come out.
Source cereus()
{
    // Registration has to come before the source is built, because the source refers to the site
    // only by its id. It runs again for each test that calls this helper, so registering must
    // stand being repeated within one process.
    ProgramSites::registerAll();
    return Source::site(CereusHandHistory::SITE_ID, Feed::text);
}

// Builds the first line of a cash hand. The default number C12 is why so many expected events and
// error texts carry 1000000001212: the letter C becomes 12, the digits 12 follow, and the result
// is padded to twelve digits behind a leading 1. Changing the default means changing all of those.
std::string header(const std::string& game, const std::string& date = "2010-12-07 22:18:14 (ET)",
                   const std::string& number = "C12")
{
    return "Stage #" + number + ": " + game + " - " + date + "\n";
}

// The dealer line also names the table and the kind of money. Tests that need play money or
// another table name write their own line in its place.
const std::string kTable = "Table: OSLO (Real Money) Seat #1 is the dealer\n";
// Seat lines before the cards use a dash, while the summary lines in kFolds use a colon. Three
// players with 3 as the highest seat are what make the parser add "(6 max)" to the stakes in the
// expected hand information.
const std::string kSeats = "Seat 1 - ANN ($10 in chips)\nSeat 2 - BOB ($10 in chips)\nSeat 3 - CID ($10 in chips)\n";
// The order matters as well as the wording: BOB sits left of the dealer and posts first, CID
// second. Appending another post after these two is how a test reaches the dead-post cases.
const std::string kBlinds = "BOB - Posts small blind $0.25\nCID - Posts big blind $0.50\n";
// Finishes a hand without a flop, from the dealt cards to the last summary seat. CID takes both
// blinds, $0.25 + $0.50 = $0.75, and the summary names all three seated players, which lets the
// hand end without any further text.
const std::string kFolds = "*** POCKET CARDS ***\nDealt to ANN [10c Ah]\nANN - Folds\nBOB - Folds\n"
                           "CID Collects $0.75 from main pot\n*** SUMMARY ***\nTotal Pot($0.75) | Rake ($0)\n"
                           "Seat 1: ANN (dealer) Folded on the POCKET CARDS\n"
                           "Seat 2: BOB (small blind) Folded on the POCKET CARDS\n"
                           "Seat 3: CID (big blind) won Total ($0.75) HI:($0.75)\n";

// A complete cash hand in which only the game and stakes vary, so a difference in the events comes
// from the header alone. The double space in the default game text is part of the input being
// tested.
std::string cash(const std::string& game = "Holdem  No Limit $0.50")
{
    return header(game) + kTable + kSeats + kBlinds + kFolds;
}

// A complete tournament hand. Its header differs from the cash form: no colon after the number, a
// tournament id fixed at 555, and a single stakes figure, the big blind. The small blind therefore
// has to come from the posts or be worked out.
std::string tourney(const std::string& number, const std::string& stakes, const std::string& table,
                    const std::string& posts)
{
    // The pot stays at 60 whatever posts are passed in, which matches blinds of 20 and 40 only.
    // The tests using this helper compare neither pots nor winners; one that did would need the
    // amounts to vary with the posts.
    return "Stage #" + number + " Tourney ID 555 Holdem No Limit " + stakes + " - 2010-12-07 22:18:14 (ET)\n" +
           "Table: " + table + " (Real Money) Seat #1 is the dealer\n" + kSeats + posts +
           "*** POCKET CARDS ***\nANN - Folds\nBOB - Folds\nCID Collects 60 from main pot\n*** SUMMARY ***\n"
           "Total Pot(60) | Rake (0)\nSeat 1: ANN Folded\nSeat 2: BOB Folded\nSeat 3: CID won Total (60)\n";
}
}

// Checks the static text helpers directly first, then the recognition of a history, and last the
// same number and date rules through whole hands.
TEST(CereusParser, NumbersAndDates)
{
    // A leading capital letter is read as a hexadecimal digit and written in decimal before the
    // other digits: A123 gives 10 and 123, padded to 1000000010123. With C284520999 the twelve
    // places are nearly full, so only one zero is left after the leading 1. A small letter or a
    // plain number comes back unchanged.
    const struct
    {
        const char* in;
        const char* out;
    } numbers[] = {{"A123", "1000000010123"}, {"D5", "1000000000135"}, {"C284520999", "1012284520999"},
                   {"a123", "a123"},          {"123", "123"}};
    for (const auto& row : numbers)
        EXPECT_EQ(CereusHandHistory::fixHandNum(row.in).utf8_string(), row.out) << row.in;
    // The fraction goes together with the opening bracket of the zone, and the second date in
    // square brackets is dropped. What remains ends in "ET)", which the parser still has to take
    // as Eastern time; the row with fractions further down checks that.
    EXPECT_EQ(CereusHandHistory::fixDate("2011-02-21 05:08:53.010 (ET) [ 2011-02-21 05:08:53 ]").utf8_string(),
              "2011-02-21 05:08:53 ET)");
    // Without a fraction the text passes through untouched, so both "(ET)" and "ET)" reach the
    // date reading.
    EXPECT_EQ(CereusHandHistory::fixDate("2010-12-07 22:18:14 (ET)").utf8_string(), "2010-12-07 22:18:14 (ET)");
    // Only the cards of the first bracket before its dash count. The best-hand details after the
    // dash and the low hand in the second bracket would otherwise bring the count above two.
    const Array<wxString> cards = CereusHandHistory::extractCards("Seat 3: X won [10c Ah - P:Ah,B:Ks] LO:[2c 3d]");
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(cards.getCount(), 2);
    EXPECT_EQ(cards[0].utf8_string(), "Tc");

    CereusHandHistory parser;
    // Recognition ignores case, but needs both a stage line and a table line; the third check
    // below leaves out the table line and is refused. A tournament summary is accepted by its own
    // start marker instead.
    EXPECT_TRUE(parser.supportsHistory("a.txt", "stage #1: x\ntable: y"));
    EXPECT_TRUE(parser.supportsHistory("a.txt", "TOURNEY_SUMMARY_START\nUltimateBet Tournament #1"));
    EXPECT_FALSE(parser.supportsHistory("a.txt", "Stage #1: no table line"));

    // Each row holds a name, the text, the expected events in order, the names of the events to
    // compare and, where dates matter, the computer's time zone. Naming onHandBegin beside onError
    // also shows that a bad date or a clipped e-mail starts no hand. In winter 22:18:14 Eastern is
    // 03:18:14 the next day, five hours on. In July it is four hours, 02:18:14, but only if the
    // computer's own zone has summer time; under UTC the offset stays at five.
    expectEvents(cereus(),
                 {
                     {"an Eastern time in winter", cash(), {"onHandBegin('1000000001212', 2010-12-08 03:18:14, 0)"},
                      {"onHandBegin"}, "America/New_York"},
                     {"a summer time is an hour earlier under the computer's zone rules",
                      header("Holdem  No Limit $0.50", "2010-07-07 22:18:14 (ET)") + kTable + kSeats + kBlinds + kFolds,
                      {"onHandBegin('1000000001212', 2010-07-08 02:18:14, 0)"}, {"onHandBegin"}, "America/New_York"},
                     {"the same summer time on a computer without summer time",
                      header("Holdem  No Limit $0.50", "2010-07-07 22:18:14 (ET)") + kTable + kSeats + kBlinds + kFolds,
                      {"onHandBegin('1000000001212', 2010-07-08 03:18:14, 0)"}, {"onHandBegin"}, "UTC"},
                     {"fractions and a bracketed second date",
                      header("Holdem  No Limit $0.50", "2011-02-21 05:08:53.010 (ET) [ 2011-02-21 05:08:53 ]") + kTable +
                          kSeats + kBlinds + kFolds,
                      {"onHandBegin('1000000001212', 2011-02-21 10:08:53, 0)"}, {"onHandBegin"}, "America/New_York"},
                     {"an unreadable date", header("Holdem  No Limit $0.50", "someday") + kTable + kSeats,
                      {"onError('Invalid date specified in hand history')"}, {"onError", "onHandBegin"}},
                     {"an e-mail cut short", "Stage #...: Holdem No Limit $1 - 2010-12-07\n",
                      {"onError('E-mailed hand history was clipped.')"}, {"onError", "onHandBegin"}},
                 });
}

// Follows the stakes text from the header into the hand information, including the words that are
// kept, rewritten or removed on the way.
TEST(CereusParser, GamesStakesAndTables)
{
    // Warnings are compared along with the hand information, so a row that expects only a warning
    // also proves that no hand information was sent for that game.
    const std::vector<std::string> info = {"onHandInfo", "onWarning"};
    // Hand information comes twice for a hand that is read: first without a table size, then again
    // with the size judged from the seats. The next field keeps the stakes without that size, so
    // "$0.50 NL (6 max)" still carries "$0.50 NL". A size stated in the header, as in "(1 on 1)",
    // belongs to the stakes themselves and stays in both. The HORSE header alone names no game, so
    // its information waits for the "Game Type" line.
    expectEvents(cereus(),
                 {
                     {"no limit hold'em", cash("Holdem  No Limit $0.50"),
                      {"onHandInfo('Holdem', 'Cash', 'OSLO', '$0.50 NL', '$0.50 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'OSLO', '$0.50 NL (6 max)', '$0.50 NL', '', 0)"}, info},
                     {"pot-limit omaha hi/lo", cash("Omaha Hi/Lo Pot Limit $1"),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'OSLO', '$1 PL Hi/Lo', '$1 PL Hi/Lo', '', 0)",
                       "onHandInfo('Omaha Hi/Lo', 'Cash', 'OSLO', '$1 PL Hi/Lo (6 max)', '$1 PL Hi/Lo', '', 0)"}, info},
                     {"fixed limit in capitals", cash("HOLDEM NORMAL $1/$2"),
                      {"onHandInfo('Holdem', 'Cash', 'OSLO', '$1/$2', '$1/$2', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'OSLO', '$1/$2 (6 max)', '$1/$2', '', 0)"}, info},
                     {"heads-up tables", cash("Holdem (1 on 1) No Limit $0.50"),
                      {"onHandInfo('Holdem', 'Cash', 'OSLO', '$0.50 NL (2 max)', '$0.50 NL (2 max)', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'OSLO', '$0.50 NL (2 max) (6 max)', '$0.50 NL (2 max)', '', 0)"}, info},
                     {"the proposition and turbo words go", cash("Holdem  No Limit $4 (7-2) Turbo"),
                      {"onHandInfo('Holdem', 'Cash', 'OSLO', '$4 NL', '$4 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'OSLO', '$4 NL (6 max)', '$4 NL', '', 0)"}, info},
                     {"play money", header("Holdem  No Limit $0.50") + "Table: OSLO (Play Money) Seat #1 is the dealer\n" +
                                        kSeats + kBlinds + kFolds,
                      {"onHandInfo('Holdem', 'Cash', 'OSLO', 'P0.50 NL', 'P0.50 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'OSLO', 'P0.50 NL (6 max)', 'P0.50 NL', '', 0)"}, info},
                     {"stud is not read", cash("Stud Normal $1/$2"), {"onWarning('Unrecognized game type: stud normal $1/$2', false)"},
                      info},
                     {"a HORSE hand waits for its game type",
                      header("HORSE Limit $1/$2") + "Game Type: Omaha H/L\n" + kTable + kSeats + kBlinds + kFolds,
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'OSLO', '$1/$2 Hi/Lo', '$1/$2 Hi/Lo', '', 0)",
                       "onHandInfo('Omaha Hi/Lo', 'Cash', 'OSLO', '$1/$2 Hi/Lo (6 max)', '$1/$2 Hi/Lo', '', 0)"}, info},
                     {"a HORSE game that is neither hold'em nor omaha",
                      header("HORSE Limit $1/$2") + "Game Type: Razz\n" + kTable + kSeats,
                      {"onWarning('Unrecognized HORSE Game Type: Razz', false)"}, info},
                 });
}

// Feeds three hands of one tournament as a single text, because the parser's handling of a level
// depends on the hands before it.
TEST(CereusParser, TournamentStakesAndTables)
{
    // The first two hands share tournament, table and level and differ only in hand number, so the
    // second shows what happens when the level does not change.
    const std::string level1 = tourney("71", "40", "7", "BOB - Posts small blind 20\nCID - Posts big blind 40\n");
    const std::string level1b = tourney("72", "40", "7", "BOB - Posts small blind 20\nCID - Posts big blind 40\n");
    // A new level and a longer table number at once. Table 7 is reported as 555-7, while 12345
    // stands alone as the table name and is joined to the tournament number, giving 55512345.
    const std::string level2 = tourney("73", "50", "12345", "BOB - Posts small blind 25\nCID - Posts big blind 50\n");
    // The header gives only the big blind, so 40 becomes 20/40 and 50 becomes 25/50. In all three
    // hands the posted small blind is half the big one, so the halved and the posted figures
    // agree. The hands must stay in this order for the third to be the first of a new level.
    expectEvents(cereus(),
                 {
                     {"the small blind follows the posts; a new level's first hand halves its big blind",
                      level1 + "\n" + level1b + "\n" + level2 + "\n",
                      {"onHandInfo('Holdem', 'Tournament', '555-7', '20/40 NL', '20/40 NL', '555', 0)",
                       "onHandInfo('Holdem', 'Tournament', '555-7', '20/40 NL (6 max)', '20/40 NL', '555', 0)",
                       "onHandInfo('Holdem', 'Tournament', '555-7', '20/40 NL', '20/40 NL', '555', 0)",
                       "onHandInfo('Holdem', 'Tournament', '555-7', '20/40 NL (6 max)', '20/40 NL', '555', 0)",
                       "onHandInfo('Holdem', 'Tournament', '12345', '25/50 NL', '25/50 NL', '55512345', 0)",
                       "onHandInfo('Holdem', 'Tournament', '12345', '25/50 NL (6 max)', '25/50 NL', '55512345', 0)"},
                      {"onHandInfo", "onError"}},
                 });
}

// Covers the part of a hand between the table line and the cards, where money lines are posts and
// not actions.
TEST(CereusParser, SeatsAndPosts)
{
    // Errors are in the list so that a post line the parser could not read would show up as an
    // extra event instead of passing unnoticed.
    const std::vector<std::string> posts = {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onAntePost",
                                            "onError"};
    // The place in the order decides what a post is. BOB's all-in for $0.10 counts as the small
    // blind and CID's as the big blind, while ANN's post is dead although its line says big blind.
    // A dead part is added to the post, $0.50 + $0.25 = $0.75, and a returned ante is sent as a
    // negative ante, so the sums still balance. Before the cards, a fold is an error.
    expectEvents(cereus(),
                 {
                     {"all-in blinds, a third post dead, an ante and a returned ante",
                      header("Holdem  No Limit $0.50") + kTable + kSeats +
                          "BOB - All-In $0.10\nCID - All-In $0.50\nANN - Posts big blind $0.50\nANN - Ante $0.05\n"
                          "BOB - Ante returned $0.05\n" + kFolds,
                      {"onBlindPostSmall('BOB', 0.1, 0)", "onBlindPostBig('CID', 0.5, 0)", "onBlindPostDead('ANN', 0.5)",
                       "onAntePost('ANN', 0.05)", "onAntePost('BOB', -0.05)"},
                      posts},
                     {"a dead post with its dead part", header("Holdem  No Limit $0.50") + kTable + kSeats + kBlinds +
                                                            "ANN - Posts $0.50 dead $0.25\n" + kFolds,
                      {"onBlindPostSmall('BOB', 0.25, 0)", "onBlindPostBig('CID', 0.5, 0)", "onBlindPostDead('ANN', 0.75)"},
                      posts},
                     {"a proposition bet is no post", header("Holdem  No Limit $0.50") + kTable + kSeats + kBlinds +
                                                          "ANN - Posts proposition bet $1\n" + kFolds,
                      {"onBlindPostSmall('BOB', 0.25, 0)", "onBlindPostBig('CID', 0.5, 0)"}, posts},
                     {"a seat beyond ten", header("Holdem  No Limit $0.50") + kTable + "Seat 11 - ANN ($10 in chips)\n",
                      {"onError('Invalid seat number. (Hand #1000000001212)')"}, {"onError", "onPlayerInfo"}},
                     {"an action before the cards", header("Holdem  No Limit $0.50") + kTable + kSeats + "ANN - Folds\n",
                      {"onError('Invalid action line encountered. (Hand #1000000001212)')"}, {"onError"}},
                 });
}

// Plays one long hand through every street and compares it twice with different event names, then
// looks at hands that end oddly.
TEST(CereusParser, ActionsAndSummaries)
{
    // ANN raises to $1.50 and later goes all-in for $8.50, which is the whole $10 stack. The text
    // packs in the awkward forms: bracketed remarks after an action, a player who has no seat, a
    // returned bet of zero, two players on one summary line and a second summary marker.
    const std::string body = header("Holdem  No Limit $0.50") + kTable + kSeats + kBlinds +
                             "*** POCKET CARDS ***\nANN - Raises $1.50 to $1.50\nBOB - All-In (Timeout)\n"
                             "CID - Calls $1 (Preselection)\nGHOST - Folds\n*** FLOP *** [2c 3d 4h]\nCID - Bets $2\n"
                             "ANN - All-In $8.50\nCID - Calls $6.50\nCID - returned ($0) : not called\n"
                             "*** TURN *** [2c 3d 4h] [10s]\n*** RIVER *** [2c 3d 4h 10s] [Qs]\n*** SHOW DOWN ***\n"
                             "ANN Collects $20 from main pot\n*** SUMMARY ***\nTotal Pot($20.75) | Rake ($0.75)\n"
                             "Seat 1: ANN won Total ($20) HI:($20) [Ah Ad - B:Ah] Seat 2: BOB (small blind) Folded\n"
                             "*** SUMMARY ***\nSeat 3: CID HI: [Mucked] [Kc Kd]\n";
    // An all-in marked as a timeout has no amount and becomes a check, whereas ANN's real all-in
    // is sent with 0 in place of $8.50. GHOST produces neither an action nor an error. After the
    // second summary marker CID's cards are still shown, but in the third row BOB's win after such
    // a marker is not reported. That row has no pot line, so its hand ends with zeros. A header in
    // mid-hand raises an error, and the hand it opens is then read normally to its $0.75 pot.
    expectEvents(cereus(),
                 {
                     {"actions, a timeout all-in is a check, unknown players ignored",
                      body,
                      {"onPreflopAction('ANN', raise, 1.5, false, -1)", "onPreflopAction('BOB', check, 0, false, -1)",
                       "onPreflopAction('CID', call, 1, false, -1)", "onFlopAction('CID', bet, 2, false, -1)",
                       "onFlopAction('ANN', allin, 0, false, -1)", "onFlopAction('CID', call, 6.5, false, -1)"},
                      {"onPreflopAction", "onFlopAction", "onError"}},
                     {"two players on one summary line, a returned bet, the hand ends after the last player",
                      body,
                      {"onTurn('Ts', 0)", "onActionEnd()", "onWinner('ANN', 20, false, false, -1)",
                       "onShowdown('ANN', [Ah Ad], false)", "onShowdown('CID', [Kc Kd], false)",
                       "onHandEnd(20.75, 0.75, false, 0)"},
                      {"onTurn", "onActionEnd", "onWinner", "onShowdown", "onHandEnd", "onError"}},
                     {"a second summary line stops the winners",
                      header("Holdem  No Limit $0.50") + kTable + kSeats + kBlinds +
                          "*** POCKET CARDS ***\nANN - Folds\nBOB - Folds\nCID Collects $0.75 from main pot\n"
                          "*** SUMMARY ***\nSeat 3: CID won Total ($0.75)\n*** SUMMARY ***\n"
                          "Seat 2: BOB won Total ($0.10)\nSeat 1: ANN Folded\n",
                      {"onWinner('CID', 0.75, true, false, -1)", "onHandEnd(0, 0, false, 0)"},
                      {"onWinner", "onHandEnd"}},
                     {"a flop without three cards",
                      header("Holdem  No Limit $0.50") + kTable + kSeats + kBlinds +
                          "*** POCKET CARDS ***\nANN - Calls $0.50\n*** FLOP *** [2c 3d]\n",
                      {"onError('Invalid flop line encountered: *** FLOP *** [2c 3d] (Hand #1000000001212)')"},
                      {"onError"}},
                     {"a new header in the middle of a hand",
                      header("Holdem  No Limit $0.50") + kTable + kSeats + kBlinds + "*** POCKET CARDS ***\n" + cash(),
                      {"onError('Encountered unexpected end of hand history. (Hand #1000000001212)')",
                       "onHandEnd(0.75, 0, false, 0)"},
                      {"onError", "onHandEnd"}},
                 });
}

// Covers histories exported as a table, where each line carries a key, a sequence number and the
// text of one history line.
TEST(CereusParser, TabFormRows)
{
    // The first line holds the column titles and yields no event. Rows with the same key make up
    // one hand; the change from K1 to K2 is the only sign that the first hand is over, since its
    // summary has neither a pot nor any seats.
    const std::string rows = "Stage No\tSeq\tText\n"
                             "K1\t1\tStage #C12: Holdem  No Limit $0.50 - 2010-12-07 22:18:14 (ET)\n"
                             "K1\t2\t\"Table: TABBY (Real Money) Seat #1 is the dealer\"\n"
                             "K1\t3\tSeat 1 - ANN ($10 in chips)\nK1\t4\tSeat 2 - BOB ($10 in chips)\n"
                             "K1\t5\tBOB - Posts small blind $0.25\nK1\t6\tANN - Posts big blind $0.50\n"
                             "K1\t7\t*** POCKET CARDS ***\nK1\t8\tBOB - Folds\nK1\t9\t*** SUMMARY ***\n"
                             "K2\t1\tStage #C13: Holdem  No Limit $0.50 - 2010-12-07 22:19:14 (ET)\n";
    // The first hand ends with a pot of 0 before the second begins, so the order of the events
    // matters here. The quotes around the table row are gone from the name TABBY, and two seated
    // players give "(2 max)" in place of the six seen elsewhere. The second hand has no table
    // line, so it sends no hand information.
    expectEvents(cereus(), {{"a quoted row is its text; a new key ends the hand in progress", rows,
                             {"onHandBegin('1000000001212', 2010-12-08 03:18:14, 0)",
                              "onHandInfo('Holdem', 'Cash', 'TABBY', '$0.50 NL', '$0.50 NL', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'TABBY', '$0.50 NL (2 max)', '$0.50 NL', '', 0)",
                              "onActionEnd()", "onHandEnd(0, 0, false, 0)",
                              "onHandBegin('1000000001213', 2010-12-08 03:19:14, 0)"},
                             {"onHandBegin", "onHandInfo", "onActionEnd", "onHandEnd"}, "America/New_York"}});
}

// Reads summary blocks, which have their own start and end markers and can stand in the same text
// as ordinary hands.
TEST(CereusParser, TournamentSummaries)
{
    // The extra line break puts an empty line between the hand and the summary that follows it.
    // Both carry the tournament number 555.
    const std::string hand = tourney("71", "40", "7", "BOB - Posts small blind 20\nCID - Posts big blind 40\n") + "\n";
    // Two lines are there to be passed over: a second start time, which must not replace the
    // first, and a result line that begins with a word instead of a place number.
    const std::string summary = "TOURNEY_SUMMARY_START\nAbsolute Poker Tournament #555 Holdem No Limit\n"
                                "Start Time: 2010-12-07 22:00:00 (ET)\nStart Time: 1999-01-01 00:00:00\n"
                                "Buy-In: $10/$1\nTotal Prize Pool: $100\nTOURNEY_RESULTS_START\n"
                                "1: ANN, payout $45, 1 rebuys (1-$10), addons(1-$10), Bounty Prize : $5,\n"
                                "2: BOB, payout $0, Still Playing\nthird: nobody\nTOURNEY_RESULTS_END\n";
    // Listing every summary event together with warnings and errors means that the skipped result
    // line has to stay silent, not just fail to give a place.
    const std::vector<std::string> events = {"onTnySumBegin", "onTnySumWhen",   "onTnySumBuyin",  "onTnySumPrizePool",
                                             "onTnySumPlace", "onTnySumRebuys", "onTnySumAddons", "onTnySumEnd",
                                             "onWarning",     "onError"};
    // The prize pool is expected before the begin event, although its line comes after the title.
    // ANN's payout and bounty are added, $45 + $5 = $50, and the rebuys and add-ons come before
    // the place. BOB is still playing, so the place is sent as 0 in spite of the 2 in the text.
    // The buy-in is split at the slash and keeps its leading blank. The last row expects no events
    // at all: an empty result block must not affect the cash hand after it.
    expectEvents(cereus(),
                 {
                     {"a summary after a tournament hand", hand + summary,
                      {"onTnySumPrizePool(100)", "onTnySumBegin('555', true, false, false, true, false)",
                       "onTnySumWhen(2010-12-08 03:00:00, 2010-12-08 03:00:00)", "onTnySumBuyin(' $10', '$1', false)",
                       "onTnySumRebuys('ANN', 1, 10, 0, false)", "onTnySumAddons('ANN', 1, 10, 0)",
                       "onTnySumPlace('ANN', 1, 50, false, 0, false)", "onTnySumPlace('BOB', 0, 0, false, 0, false)",
                       "onTnySumEnd()"},
                      events, "America/New_York"},
                     {"a summary of another game", "TOURNEY_SUMMARY_START\nUltimateBet Tournament #9 Omaha\n\n",
                      {"onWarning('Only Holdem tournaments are supported', false)"}, events},
                     {"results that end without a place leave the summary",
                      "TOURNEY_RESULTS_START\nTOURNEY_RESULTS_END\n" + cash(),
                      {}, {"onTnySumPlace", "onTnySumEnd", "onError"}},
                 });
}
