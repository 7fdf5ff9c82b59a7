// The OnGame parser as the program registers it (the dispatcher with its P5 and
// store-derived parsers), as tables of text in, parse events out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sites/OnGame/OnGameHandHistory.h"
#include "Sites/OnGame/OnGameHandHistoryP5.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
using namespace SiteTestKit;

// One source serves both text formats. The tests never pick a parser; the opening line of the
// text, "***** History for hand" or a game line such as "Texas Hold'em ...", has to lead to the
// right one.
Source ongame()
{
    return Source::site(OnGameHandHistory::SITE_ID, Feed::text);
}

// The description and its brackets are left out together when it is empty, as for cash hands.
// Tournament cases pass one, since the tournament number and buy-in are read from it.
std::string p5Header(const std::string& number = "R5-100-1", const std::string& description = "")
{
    return "***** History for hand " + number + (description.empty() ? "" : " (" + description + ")") + " *****\n";
}

// The line carries its own zone, so the P5 cases need none from outside: 07:30:49 at GMT+01:00 is
// expected as 06:30:49, and at GMT-05:00 as 12:30:49.
std::string p5Start(const std::string& when = "Thu Feb 28 07:30:49 GMT+01:00 2013")
{
    return "Start hand: " + when + "\n";
}

// The information holds limit, game, stakes and kind of money in that order, and the cases vary it
// as one string. The default name has square brackets of its own, which must stay part of the
// name.
std::string p5Table(const std::string& info = "NO_LIMIT TEXAS_HOLDEM 0.05/0.10, Real money",
                    const std::string& name = "Round GC [69701]")
{
    return "Table: " + name + " (" + info + ")\n";
}

// The euro sign as UTF-8 bytes, independent of the encoding of the source. It is a constant of its
// own because a digit written directly after "\xAC" would be taken into the escape.
const std::string kEuro = "\xE2\x82\xAC";
// "3 (6)" is three players at a table of six, the source of "(6 max)" and of the closing 6 in the
// hand information. "Bob" is a prefix of "Bob Smith" on purpose, so a parser that took the first
// matching name would give Bob the other player's lines. The comma in $1,523.85 separates
// thousands.
const std::string kP5Players = "User: Ann\nButton: seat 1\nPlayers in round: 3 (6)\n"
                               "Seat 1: Ann ($10)\nSeat 2: Bob ($1,523.85)\nSeat 4: Bob Smith ($10)\n";
// The closing "---" ends the posting section. Which blind is which is settled there, so the posts
// have to be complete before it.
const std::string kP5Blinds = "Bob posts small blind ($0.05)\nBob Smith posts big blind ($0.10)\n---\n";
// The pot of $0.15 is the two blinds, $0.05 and $0.10, and goes to the big blind in full, leaving
// a rake of 0. The cards mix "10h" with an upper-case suit, "KS", and are expected as "Th Ks".
const std::string kP5Folds = "Dealing pocket cards\nDealing to Ann: [10h, KS]\nAnn folds\nBob folds\n---\n"
                             "Summary:\nMain pot: $0.15 won by Bob Smith ($0.15)\nRake taken: $0\n"
                             "***** End of hand R5-100-1 *****\n";

// Builds a full hand with one part exchanged for a case. Header and start line are fixed here;
// cases about those put their text together from the single pieces.
std::string p5Hand(const std::string& table = p5Table(), const std::string& players = kP5Players,
                   const std::string& body = kP5Blinds + kP5Folds)
{
    return p5Header() + p5Start() + table + players + body;
}
}

// The header, start and table lines, and the ways each can be refused. Refusals compare onHandInfo
// or onHandBegin as well, to show that no event of the hand slips out after the message.
TEST(OnGameParser, P5HeadersTablesAndStakes)
{
    // Where no list of event names is given, the case shows only the events it is about, not all
    // that its text produces. No-limit and pot-limit names keep the big blind, "0.05/0.10" as
    // "$0.10 NL", while fixed limit keeps both figures. In a tournament the buy-in goes before the
    // stakes, "$21.00+$0.00|100/200 NL". A description without "buy-in: " is taken whole as the
    // tournament number and its buy-in becomes "$0+$0".
    expectEvents(ongame(),
                 {
                     {"cash hold'em without \"$\": the big blind and \" NL\"; the zone offset read", p5Hand(),
                      {"onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)",
                       "onHandInfo('Holdem', 'Cash', 'Round GC [69701]', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)"}},
                     {"pot-limit omaha on a Strobe table",
                      p5Hand(p5Table("POT_LIMIT OMAHA_HI $0.50/$1, Real money", "Round GC, Strobe ref: 1  [1]")),
                      {"onHandInfo('Omaha Hi', 'Cash', 'Round GC, Strobe ref: 1  [1]', '$1 PL Hi FAST (6 max)', "
                       "'$1 PL Hi FAST (6 max)', '', 6)"}},
                     {"fixed limit keeps both blinds; euros kept",
                      p5Hand(p5Table("LIMIT OMAHA_HI_LO " + kEuro + "0.50/" + kEuro + "1, Real money")),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Round GC [69701]', '" + kEuro + "0.50/" + kEuro +
                       "1 Hi/Lo (6 max)', '" + kEuro + "0.50/" + kEuro + "1 Hi/Lo (6 max)', '', 6)"}},
                     {"two words of table information",
                      p5Hand(p5Table("NO_LIMIT TEXAS_HOLDEM")),
                      {"onError('Unable to read table information for hand R5-100-1')"},
                      {"onError", "onHandInfo", "onHandEnd"}},
                     {"draw is refused by name",
                      p5Hand(p5Table("LIMIT FIVE_CARD_DRAW $1/$2, Real money")),
                      {"onWarning('Unrecognized game type: LIMIT FIVE_CARD_DRAW $1/$2, Real money', false)"},
                      {"onWarning", "onHandInfo", "onHandEnd"}},
                     {"play money is refused",
                      p5Hand(p5Table("NO_LIMIT TEXAS_HOLDEM 0.25/0.50, Play money")),
                      {"onWarning('{FILE}Play money hands are not supported.', false)"},
                      {"onWarning", "onHandInfo", "onHandEnd"}},
                     {"a tournament without its number",
                      p5Hand(p5Table("NO_LIMIT TEXAS_HOLDEM 100/200, TC")),
                      {"onError('Unable to read tournament # for hand R5-100-1')"},
                      {"onError", "onHandInfo"}},
                     {"a tournament: number from the description, buy-in before the stakes, \"Chips\"",
                      p5Header("T5-9-1", "TOURNAMENT: \"Coinflip\", S-6169-242, buy-in: $21") + p5Start() +
                          p5Table("NO_LIMIT TEXAS_HOLDEM 100/200, Chips") + kP5Players + kP5Blinds + kP5Folds,
                      {"onHandInfo('Holdem', 'Tournament', 'Round GC [69701]', '$21.00+$0.00|100/200 NL (6 max)', "
                       "'$21.00+$0.00|100/200 NL (6 max)', 'S-6169-242', 6)"}},
                     {"a description without \"buy-in: \" is the tournament number",
                      p5Header("T5-9-1", "TOURNAMENT: ") + p5Start() + p5Table("NO_LIMIT TEXAS_HOLDEM 100/200, TC") +
                          kP5Players + kP5Blinds + kP5Folds,
                      {"onHandInfo('Holdem', 'Tournament', 'Round GC [69701]', '$0+$0|100/200 NL (6 max)', "
                       "'$0+$0|100/200 NL (6 max)', 'TOURNAMENT: ', 6)"}},
                     {"a hand number with \"(\" keeps its text before \" (\"",
                      "***** History for hand R5-7 (x) *****\n" + p5Start() + p5Table() + kP5Players + kP5Blinds + kP5Folds,
                      {"onHandBegin('R5-7', 2013-02-28 06:30:49, 0x10)"}},
                     {"GMT-05:00", p5Header() + p5Start("Thu Feb 28 07:30:49 GMT-05:00 2013") + p5Table() + kP5Players,
                      {"onHandBegin('R5-100-1', 2013-02-28 12:30:49, 0x10)"}},
                     {"a zone word", p5Header() + p5Start("Thu Feb 28 07:30:49 CET 2013") + p5Table() + kP5Players,
                      {"onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)"}},
                     {"a start line cut short is refused by name",
                      p5Header() + "Start hand: Thu Feb 28 07:30:49\n" + p5Table() + kP5Players,
                      {"onError('Unable to read start time for hand R5-100-1: Start hand: Thu Feb 28 07:30:49')"},
                      {"onError", "onHandBegin"}},
                     {"lines before the header give no event",
                      "junk line\nSeat 1: Ann ($10)\nAnn folds\n",
                      {},
                      {"onHandBegin", "onPlayerInfo", "onPreflopAction", "onError", "onLine"}},
                 });
}

// Follows a hand from its seats to its end line. The section matters more than the wording: a post
// is judged by its place among the posts, and the same player names have to match in actions, win
// lines and shown cards.
TEST(OnGameParser, P5SeatsBlindsActionsAndSummary)
{
    // One blind alone is the big blind, two are small and big, and a third is dead even when its
    // line says "big blind". Ann's two dead posts of $0.05 become one of 0.1. "Raises $0.20 to
    // $0.30" counts as 0.3. Rake is what the winners do not get: 10 less 5 and 4.50 is 0.5. A
    // stated rake comes first, so 0.02 is reported where the sum would give 0.05. Bob Smith's
    // three cards give no showdown.
    expectEvents(ongame(),
                 {
                     {"stacks, blinds by order, cards, the longest seat name takes its line", p5Hand(),
                      {"onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)",
                       "onPlayerInfo(2, 'Bob', 1523.85, 0, false, '', 0)",
                       "onPlayerInfo(4, 'Bob Smith', 10, 0, false, '', 0)", "onBlindPostSmall('Bob', 0.05, 0)",
                       "onBlindPostBig('Bob Smith', 0.1, 0)", "onActionBegin(0x20000)", "onDownCards('Ann', [Th Ks], true)",
                       "onPreflopAction('Ann', fold, 0, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onWinner('Bob Smith', 0.15, false, false, -1)", "onHandEnd(0.15, 0, false, 0)"}},
                     {"one blind is the big blind; a third is dead; two dead blinds of one player are summed",
                      p5Hand(p5Table(), kP5Players,
                             "Bob posts big blind ($0.10)\nAnn posts dead blind ($0.05)\nAnn posts dead blind ($0.05)\n---\n" +
                                 kP5Folds),
                      {"onBlindPostBig('Bob', 0.1, 0)", "onBlindPostDead('Ann', 0.1)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"a third blind post is dead",
                      p5Hand(p5Table(), kP5Players,
                             "Bob posts small blind ($0.05)\nBob Smith posts big blind ($0.10)\nAnn posts big blind ($0.10)\n---\n" +
                                 kP5Folds),
                      {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Bob Smith', 0.1, 0)",
                       "onBlindPostDead('Ann', 0.1)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead"}},
                     {"an ante at its own line, before the blinds",
                      p5Hand(p5Table(), kP5Players, "Ann posts ante 20\n" + kP5Blinds + kP5Folds),
                      {"onAntePost('Ann', 20)", "onBlindPostSmall('Bob', 0.05, 0)"},
                      {"onAntePost", "onBlindPostSmall"}},
                     {"a post of another kind is refused",
                      p5Hand(p5Table(), kP5Players, "Ann posts straddle ($0.20)\n" + kP5Blinds + kP5Folds),
                      {"onError('Error reading post: Ann posts straddle ($0.20) (Hand #R5-100-1)')"},
                      {"onError", "onHandEnd"}},
                     {"streets, all in, a raise's last figure, 1.5K, showdown of two cards only",
                      p5Hand(p5Table(), kP5Players,
                             kP5Blinds + "Dealing pocket cards\nAnn raises $0.20 to $0.30\nBob folds\nBob Smith calls $0.20\n"
                                         "--- Dealing flop [2c, 10d, Ah]\nBob Smith bets 1.5K [all in]\nAnn calls $1,500\n"
                                         "--- Dealing turn [3s]\n--- Dealing river [4s]\n---\nSummary:\n"
                                         "Main pot: $10 won by Ann ($5), Bob Smith ($4.50)\n"
                                         "Seat 1: Ann ($10), net: +$1, [Ah, Kd] (PAIR)\nSeat 4: Bob Smith ($1), [Ah, Kd, Qc]\n"
                                         "***** End of hand R5-100-1 *****\n"),
                      {"onPreflopAction('Ann', raise, 0.3, false, -1)", "onPreflopAction('Bob', fold, 0, false, -1)",
                       "onPreflopAction('Bob Smith', call, 0.2, false, -1)",
                       "onFlop('2c', 'Td', 'Ah', 0)", "onFlopAction('Bob Smith', bet, 1500, true, -1)",
                       "onFlopAction('Ann', call, 1500, false, -1)", "onTurn('3s', 0)", "onRiver('4s', 0)",
                       "onWinner('Ann', 5, false, false, -1)", "onWinner('Bob Smith', 4.5, false, false, -1)",
                       "onShowdown('Ann', [Ah Kd], false)", "onHandEnd(10, 0.5, false, 0)"},
                      {"onPreflopAction", "onFlop", "onFlopAction", "onTurn", "onRiver", "onWinner", "onShowdown",
                       "onHandEnd"}},
                     {"a stated rake replaces the computed one",
                      p5Hand(p5Table(), kP5Players,
                             kP5Blinds + "Ann folds\nBob folds\n---\nSummary:\nMain pot: $0.15 won by Bob Smith ($0.10)\n"
                                         "Rake taken: $0.02\n***** End of hand R5-100-1 *****\n"),
                      {"onHandEnd(0.15, 0.02, false, 0)"}},
                     {"a line naming no seated player", p5Hand(p5Table(), kP5Players, kP5Blinds + "Zed folds\n"),
                      {"onError('Unknown Preflop Action Zed folds (Hand #R5-100-1)')"},
                      {"onError", "onHandEnd"}},
                     {"a flop card of three characters", p5Hand(p5Table(), kP5Players, kP5Blinds + "--- Dealing flop [2c, 10d, Ahh]\n"),
                      {"onError('Invalid flop line encountered: --- Dealing flop [2c, 10d, Ahh] (Hand #R5-100-1)')"},
                      {"onError", "onFlop"}},
                     {"the \"---\" before any players-in-round line",
                      p5Header() + p5Start() + p5Table() + "Seat 1: Ann ($10)\n---\n",
                      {"onError('Hand never started (Hand #R5-100-1)')"}},
                 });
}

TEST(OnGameParser, P5HandsRecoverAtTheNextHeader)
{
    // It has the same number as the hand it interrupts, so the recovery cannot rest on the number
    // changing; the header line alone has to do it.
    const std::string second = p5Hand();
    // The order of events is the point: the open hand gets its error first and no onHandEnd, then
    // the same header line opens the next hand. In the second case two full hands follow, and both
    // have to end normally, so one cut-off hand may cost no more than itself.
    expectEvents(ongame(),
                 {
                     {"a header inside the actions ends the hand and opens the next",
                      p5Header() + p5Start() + p5Table() + kP5Players + kP5Blinds + "Ann folds\n" + second,
                      {"onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)",
                       "onError('Encountered unexpected end of hand history. (Hand #R5-100-1)')",
                       "onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)", "onHandEnd(0.15, 0, false, 0)"},
                      {"onHandBegin", "onError", "onHandEnd"}},
                     // Without the end line the summary section used to keep every later
                     // header as an unknown summary line, losing the rest of the file.
                     {"a header in the summary ends the hand and opens the next",
                      p5Header() + p5Start() + p5Table() + kP5Players + kP5Blinds +
                          "Ann folds\nBob folds\n---\nSummary:\nMain pot: $0.15 won by Bob Smith ($0.15)\n" + second + second,
                      {"onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)",
                       "onError('Encountered unexpected end of hand history. (Hand #R5-100-1)')",
                       "onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)", "onHandEnd(0.15, 0, false, 0)",
                       "onHandBegin('R5-100-1', 2013-02-28 06:30:49, 0x10)", "onHandEnd(0.15, 0, false, 0)"},
                      {"onHandBegin", "onError", "onHandEnd"}},
                 });
}

// Cash hands before 11 September 2011 (local midnight) allow the 5-max class, later ones
// the 6-max class; read under a pinned zone.
TEST(OnGameParser, P5SixMaxRuleByStartTime)
{
    // The rule compares with local midnight. With the machine's zone set to UTC and the start
    // lines written at GMT+00:00, the time in the text is also the local time, and the two rows
    // fall exactly on either side.
    TestSupport::ScopedTimeZone zone("UTC");
    // One second apart: 23:59:59 on the 10th still falls under the 5-max rule, 00:00:00 on the
    // 11th no longer does.
    for (const auto& row : std::vector<std::pair<std::string, bool>>{
             {"Sat Sep 10 23:59:59 GMT+00:00 2011", true}, {"Sun Sep 11 00:00:00 GMT+00:00 2011", false}})
    {
        SCOPED_TRACE(row.first);
        // A fresh parser for each row, so the second answer cannot come from the start time left
        // by the first.
        SmartPointer<HandHistory> parser = registeredSite(OnGameHandHistory::SITE_ID)->getHandHistory();
        ASSERT_TRUE(parser);
        // The text stops after the seats. The start line is all that differs between the rows, so
        // no play is needed before asking.
        feedText(*parser, wxString::FromUTF8(p5Header() + p5Start(row.first) + p5Table() + kP5Players));
        // The two questions are asked of the P5 class, not of the general parser pointer. A failed
        // cast gives null, and the assertion after it stops the test before the pointer is used.
        auto* p5 = dynamic_cast<OnGameHandHistoryP5*>(parser.get());
        ASSERT_TRUE(p5);
        EXPECT_EQ(p5->treatAsAllows5Max(), row.second);
        // Checked as the exact opposite of the line before, so a parser that allowed both classes
        // or neither would fail on one of the rows.
        EXPECT_EQ(p5->treatAsAllows6Max(), !row.second);
    }
}

// Double or Nothing reports the end of the tournament at half the table, once per parser.
TEST(OnGameParser, P5DoubleOrNothingEndsAtHalfOnce)
{
    // The line "Players in round: 10" has no table size in brackets, so the 5 expected below is
    // half of this 10. The text stops there because the report needs neither seats nor play.
    const std::string hand = p5Header("T5-9-1", "TOURNAMENT: \"Double or Nothing\", S-1-2, buy-in: $5") + p5Start() +
                             p5Table("NO_LIMIT TEXAS_HOLDEM 10/20, TC") + "Button: seat 1\nPlayers in round: 10\n";
    // The hand is fed twice through one parser and a single onTnyEndAtXPlayers(5) is expected, so
    // the second header must find the report already made.
    expectEvents(ongame(), {{"twice the same header", hand + hand, {"onTnyEndAtXPlayers(5)"}}});
}

// The quick tournament detection's answer replaces the header's buy-in.
TEST(OnGameParser, P5DetectedBuyinReplacesTheHeaders)
{
    // The detection function is set for the class, not for one parser. Without putting the old one
    // back, later tests in the same run would get the fixed answer given here. The destructor does
    // it on any way out of the test.
    struct Restore
    {
        OnGameHandHistoryP5::QuickDetect previous;
        ~Restore() { OnGameHandHistoryP5::setQuickDetect(previous); }
    };
    // Static because the lambda below captures nothing and can still reach variables with static
    // storage.
    static int calls = 0;
    static wxString seenNumber, seenText;
    // A static keeps its value between runs, so the count is reset for the case that the test is
    // repeated in one process.
    calls = 0;
    // Setting the new function returns the old one, which goes straight into the guard. There is
    // no moment at which the replacement is active and the previous function has not been saved.
    Restore restore{OnGameHandHistoryP5::setQuickDetect(
        [](TourneyDetect::td_fast_results_t& results, const wxString& number, int, int site, double buyin, double,
           double, bool, const wxString&, int seats, int, double, const wxString& text, const wxString&,
           const wxDateTime&, const wxString&) {
            ++calls;
            seenNumber = number;
            seenText = text;
            // These checks run inside the parser's call, so they cover what it passes in: the 21
            // of the header's buy-in, which arrives undivided, and the 6 seats from "3 (6)".
            EXPECT_EQ(site, 600);
            EXPECT_NEAR(buyin, 21, 1e-6);
            EXPECT_EQ(seats, 6);
            // The answer splits the same total differently, 20 and 1 in place of 21 and 0. The
            // name of the limit therefore shows which of the two was used, although the sum is
            // equal.
            results.buyin = 20;
            results.fee = 1;
            return 0;
        })};
    // The expected limit starts with "$20.00+$1.00" where the same header without this answer
    // gives "$21.00+$0.00". The text ends after the seats, so the question has to be put before
    // any post or action is read.
    expectEvents(ongame(), {{"the answer's buy-in and fee",
                             p5Header("T5-9-1", "TOURNAMENT: \"Coinflip\", S-6169-242, buy-in: $21") + p5Start() +
                                 p5Table("NO_LIMIT TEXAS_HOLDEM 100/200, Chips") + kP5Players,
                             {"onHandInfo('Holdem', 'Tournament', 'Round GC [69701]', '$20.00+$1.00|100/200 NL (6 max)', "
                              "'$20.00+$1.00|100/200 NL (6 max)', 'S-6169-242', 6)"}}});
    // Once for the hand: a second call would mean that the detection is repeated while the later
    // lines come in.
    EXPECT_EQ(calls, 1);
    // The tournament number comes from the description, not from the hand number in front of it.
    EXPECT_EQ(seenNumber, "S-6169-242");
    // The text handed to the detection must not contain the hand number.
    EXPECT_FALSE(seenText.Contains("T5-9-1"));
}

TEST(OnGameParser, P5PiecesAsTables)
{
    // One card that cannot be read empties the whole result: "[Ah, 10dd]" gives nothing, not the
    // single ace, so a caller never gets part of a hand. Commas and plain spaces both separate
    // cards, and "10" becomes "T".
    const std::vector<std::pair<std::string, std::string>> cards = {
        {"Dealing to A: [10h, KS]", "[Th Ks]"}, {"x [AH 2c]", "[Ah 2c]"}, {"x [Ah, 10dd]", "[]"}, {"no bracket", "[]"}};
    for (const auto& row : cards)
        EXPECT_EQ(ParseEventRecorder::formatCards(OnGameHandHistoryP5::extractCards(wxString::FromUTF8(row.first)))
                      .utf8_string(),
                  row.second)
            << row.first;
    // The "K" multiplies by a thousand, the comma is dropped, and an empty text is 0 and not a
    // failure.
    const std::vector<std::pair<std::string, double>> amounts = {{"1.5K", 1500}, {"$1,523.85", 1523.85}, {"", 0}};
    for (const auto& row : amounts)
        EXPECT_NEAR(OnGameHandHistoryP5::readAmount(wxString::FromUTF8(row.first)), row.second, 1e-6) << row.first;
    // The order and the gap are deliberate. "Bob" stands before "Bob Smith", so the first match is
    // not good enough, and the empty entry of a free seat must not count as a prefix of every
    // line.
    const std::vector<wxString> seats = {"Bob", "", "Bob Smith", "Bo"};
    EXPECT_EQ(OnGameHandHistoryP5::seatedPrefix(seats, "Bob Smith folds"), "Bob Smith");
    EXPECT_EQ(OnGameHandHistoryP5::seatedPrefix(seats, "Bob folds"), "Bob");
    // Both "Bob" and "Bo" begin this text, but neither ends where the word ends, so there is no
    // match. Without that rule an unseated Bobby would act for Bob.
    EXPECT_EQ(OnGameHandHistoryP5::seatedPrefix(seats, "Bobby folds"), "");
}

// ---- The text the feeder writes from the client's store -------------------------------------

namespace
{
// The table size is part of the stakes text. Cases that pass stakes without "(5 max)" therefore
// also expect a limit without a size.
std::string gameLine(const std::string& stakes = "$0.10-$0.20 NL (5 max)", const std::string& number = "123")
{
    return "Texas Hold'em " + stakes + " (real money), hand #" + number + "\n";
}

// The time has no zone. It is expected as it stands, 9:05 PM as 21:05:00, with no shift even when
// the case sets New York.
const std::string kStoreTable = "Table T, 5 Jan 2010 9:05 PM\n";
// Seat 0 comes last and is reported as seat 10. The names again contain "Bob" and "Bob Smith", to
// test that the shorter one does not take the longer one's lines.
const std::string kStoreSeats = "Seat 1: Ann ($5 in chips)\nSeat 2: Bob ($10 in chips)\nSeat 0: Bob Smith ($7 in chips)\n";
// A first SUMMARY heading with the dealer and an empty line. A case that uses it adds the second
// heading and the results itself.
const std::string kStoreTail = "SUMMARY\nDealer: Ann\n\n";

// Puts game, table and seat lines before the body, so a body begins with the dealer or the posts.
// The hand number is part of the game line and stays 123 unless a case passes its own.
std::string storeHand(const std::string& body, const std::string& game = gameLine(),
                      const std::string& seats = kStoreSeats)
{
    return game + kStoreTable + seats + body;
}
}

TEST(OnGameParser, StoreGameAndTableLines)
{
    // A short complete hand with both blinds in one line and the result after the second SUMMARY.
    // The empty line at the end closes it. Its posts of $0.05 and $0.10 agree with the "$0.10 NL"
    // that the cases read from the stakes.
    const std::string folds = "Ann posts blind ($0.05), Bob posts blind ($0.10).\nPRE-FLOP\nDealer: Ann\n"
                              "Ann folds.\nSUMMARY\nSUMMARY\nBob bets $0.10, collects $0.15, net $0.05\n\n";
    // In "$0.10-$0.20 NL" the lower figure is the big blind, so the limit is "$0.10 NL"; fixed
    // limit keeps both. Omaha is Hi only where "Hi" stands before the dollar sign, otherwise
    // Hi/Lo. "AB12-345678-9" loses its letters and has its last part filled to four digits, 12,
    // 345678 and 0009, which gives 123456780009; the middle part is added to the table name. The
    // date is day first, and 21:05 with "PM" stays 21:05.
    expectEvents(ongame(),
                 {
                     {"no-limit stakes: the big blind of the lower figure, the table size, the date (the local clock as written)", storeHand(folds),
                      {"onHandBegin('123', 2010-01-05 21:05:00, 0)",
                       "onHandInfo('Holdem', 'Cash', 'T, ', '$0.10 NL (5 max)', '$0.10 NL (5 max)', '', 0)"},
                      {"onHandBegin", "onHandInfo"},
                      "America/New_York"},
                     {"fixed limit keeps both figures", storeHand(folds, gameLine("$0.10-$0.20 (5 max)")),
                      {"onHandInfo('Holdem', 'Cash', 'T, ', '$0.10/$0.20 (5 max)', '$0.10/$0.20 (5 max)', '', 0)"}},
                     {"omaha with \"Hi $\" is Omaha Hi",
                      storeHand(folds, "Omaha Hi $0.10-$0.20 PL (real money), hand #123\n"),
                      {"onHandInfo('Omaha Hi', 'Cash', 'T, ', '$0.10 PL Hi', '$0.10 PL Hi', '', 0)"}},
                     {"omaha without it is Omaha Hi/Lo",
                      storeHand(folds, "Omaha $0.10-$0.20 PL (real money), hand #123\n"),
                      {"onHandInfo('Omaha Hi/Lo', 'Cash', 'T, ', '$0.10 PL Hi/Lo', '$0.10 PL Hi/Lo', '', 0)"}},
                     {"a site hand number is normalised, the table takes its middle part",
                      storeHand(folds, gameLine("$0.10-$0.20 NL", "AB12-345678-9")),
                      {"onHandBegin('123456780009', 2010-01-05 21:05:00, 0)",
                       "onHandInfo('Holdem', 'Cash', 'T, 345678', '$0.10 NL', '$0.10 NL', '', 0)"},
                      {"onHandBegin", "onHandInfo"},
                      "America/New_York"},
                     {"a numeric month and a 24-hour clock",
                      gameLine() + "Table T, 5 1 2010 21:05 PM\n" + kStoreSeats + folds,
                      {"onHandBegin('123', 2010-01-05 21:05:00, 0)"},
                      {"onHandBegin"},
                      "America/New_York"},
                     {"seat 0 is seat 10", storeHand(folds),
                      {"onPlayerInfo(1, 'Ann', 5, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 10, 0, false, '', 0)",
                       "onPlayerInfo(10, 'Bob Smith', 7, 0, false, '', 0)"}},
                 });
}

// Events are expected in the order of play even where the text has another order. A dealer line
// near the end or an action between two posts therefore has to be held back until the earlier
// events are out.
TEST(OnGameParser, StorePostsDealerAndRetry)
{
    // With the dealer named last, the button still comes before the preflop. A post of $0.25 at
    // "$0.10-$0.20" proves the first reading wrong, so the hand information is sent again as
    // "$0.25 NL" before any post. "Ann calls" has no amount and takes the 0.10 to match. When hand
    // 123 comes a second time the stakes are read the other way, the upper $0.20 as big blind,
    // which agrees with its posts of $0.10 and $0.20, and onActionBegin carries other flags.
    expectEvents(ongame(),
                 {
                     {"posts by order; the dealer after SUMMARY holds the hand back until it comes",
                      storeHand("Ann posts blind ($0.05), Bob posts blind ($0.10), Bob Smith posts blind ($0.10).\n"
                                "PRE-FLOP\nAnn folds\nSUMMARY\nSUMMARY\nBob bets $0.10, collects $0.15, net $0.05\nDealer: Bob Smith\n\n"),
                      {"onBlindPostSmall('Ann', 0.05, 0)", "onBlindPostBig('Bob', 0.1, 0)",
                       "onBlindPostDead('Bob Smith', 0.1)", "onSeatButton(10)", "onActionBegin(0x1002202)",
                       "onPreflopAction('Ann', fold, 0, false, -1)", "onWinner('Bob', 0.15, true, false, -1)",
                       "onHandEnd(0, 0, true, 0)"},
                      {"onBlindPostSmall", "onBlindPostBig", "onBlindPostDead", "onSeatButton", "onActionBegin",
                       "onPreflopAction", "onWinner", "onHandEnd", "onError"}},
                     {"a larger post raises the big blind and the limit",
                      storeHand("Ann posts blind ($0.05), Bob posts blind ($0.25).\nDealer: Ann\nPRE-FLOP\n"),
                      {"onHandInfo('Holdem', 'Cash', 'T, ', '$0.10 NL (5 max)', '$0.10 NL (5 max)', '', 0)",
                       "onHandInfo('Holdem', 'Cash', 'T, ', '$0.25 NL', '$0.25 NL', '', 0)",
                       "onBlindPostSmall('Ann', 0.05, 0)", "onBlindPostBig('Bob', 0.25, 0)"},
                      {"onHandInfo", "onBlindPostSmall", "onBlindPostBig"}},
                     {"actions in the posts line are read after the preflop starts",
                      storeHand("Dealer: Ann\nAnn posts blind ($0.05), Bob posts blind ($0.10), Bob Smith folds, Ann calls\n"),
                      {"onActionBegin(0x1002202)", "onPreflopAction('Bob Smith', fold, 0, false, -1)",
                       "onPreflopAction('Ann', call, 0.1, false, 0x4)"},
                      {"onActionBegin", "onPreflopAction"}},
                     {"an action before a later post waits for the preflop",
                      storeHand("Dealer: Ann\nAnn posts blind ($0.05), Bob Smith folds, Bob posts blind ($0.10).\nPRE-FLOP\n"),
                      {"onActionBegin(0x1002202)", "onPreflopAction('Bob Smith', fold, 0, false, -1)"},
                      {"onActionBegin", "onPreflopAction"}},
                     {"a post by an unseated player",
                      storeHand("Zed posts blind ($0.05).\nPRE-FLOP\n"),
                      {"onError('Invalid player encountered: Zed (hand #123)')"},
                      {"onError", "onBlindPostBig"}},
                     {"the same hand again is a retry: the upper figure, other flags",
                      storeHand("Dealer: Ann\nAnn posts blind ($0.05), Bob posts blind ($0.10).\nPRE-FLOP\nAnn folds\n" +
                                kStoreTail + "SUMMARY\nBob bets $0.10, collects $0.15, net $0.05\n\n") +
                          storeHand("Dealer: Ann\nAnn posts blind ($0.10), Bob posts blind ($0.20).\nPRE-FLOP\n"),
                      {"onHandInfo('Holdem', 'Cash', 'T, ', '$0.10 NL (5 max)', '$0.10 NL (5 max)', '', 0)",
                       "onActionBegin(0x1002202)",
                       "onHandInfo('Holdem', 'Cash', 'T, ', '$0.20 NL (5 max)', '$0.20 NL (5 max)', '', 0)",
                       "onActionBegin(0x1002002)"},
                      {"onHandInfo", "onActionBegin"}},
                 });
}

TEST(OnGameParser, StoreStreetsShowdownAndSummary)
{
    // The dealer is named before the posts here, so nothing is held back and the preflop is open
    // where a case goes on.
    const std::string start = "Dealer: Ann\nAnn posts blind ($0.05), Bob posts blind ($0.10).\nPRE-FLOP\n";
    // Bob's win stands twice, in the showdown and as "collects $1.50" in the summary, and must be
    // reported once. The figures agree: a pot of 2.65 less 0.15 rake is the 1.50 and 1.00 paid
    // out. Missing flop cards are accepted only after an uncalled bet, when the play was already
    // over; the lines after them are then read as the summary. A summary without a winner is an
    // error and the hand gets no onHandEnd.
    expectEvents(ongame(),
                 {
                     {"streets, amounts, all in; \"Bob\" never takes the lines of \"Bob Smith\"",
                      storeHand(start + "Bob Smith raises $0.20 to $0.30, Ann folds, Bob calls\n"
                                        "FLOP [board cards 2C,10D,AH ]\nBob bets $1 and is all-in., Bob Smith calls $1\n"
                                        "TURN [board cards 2C,10D,AH,3S ]\nRIVER [board cards 2C,10D,AH,3S,4S ]\n"
                                        "SHOWDOWN\nBob Smith shows [ AS,10H ], Bob wins $1.50.\nSUMMARY\n"
                                        "Pot: $2.65, (including rake: $0.15)\nBob Smith bets $1.30, collects $1.00, net -$0.30\n"
                                        "Bob bets $1.10, collects $1.50, net $0.40\n\n"),
                      {"onPreflopAction('Bob Smith', raise, 0.3, false, 0)", "onPreflopAction('Ann', fold, 0, false, -1)",
                       "onPreflopAction('Bob', call, 0.3, false, 0x4)", "onFlop('2c', 'Td', 'Ah', 0)",
                       "onFlopAction('Bob', bet, 1, true, -1)", "onFlopAction('Bob Smith', call, 1, false, -1)",
                       "onTurn('3s', 0)", "onRiver('4s', 0)", "onShowdown('Bob Smith', [As Th], false)",
                       "onWinner('Bob', 1.5, true, false, -1)", "onWinner('Bob Smith', 1, true, false, -1)",
                       "onHandEnd(2.65, 0.15, true, 0)"},
                      {"onPreflopAction", "onFlop", "onFlopAction", "onTurn", "onRiver", "onShowdown", "onWinner",
                       "onHandEnd"}},
                     {"no flop cards after an uncalled bet goes to the summary",
                      storeHand(start + "Ann gets back uncalled $0.05\nFLOP [board cards INVALID FLOP INFORMATION ]\n"
                                        "Bob bets $0.10, collects $0.15, net $0.05\n\n"),
                      {"onUncalledBet('Ann', 0.05, true)", "onWinner('Bob', 0.15, true, false, -1)",
                       "onHandEnd(0, 0, true, 0)"},
                      {"onUncalledBet", "onWinner", "onHandEnd", "onError"}},
                     {"no flop cards otherwise gives the hand up",
                      storeHand(start + "FLOP [board cards INVALID FLOP INFORMATION ]\n"),
                      {"onError('Invalid flop line encountered: FLOP [board cards INVALID FLOP INFORMATION ] (Hand #123)')"},
                      {"onError", "onHandEnd"}},
                     {"no winners", storeHand(start + "SUMMARY\nSUMMARY\n\n"),
                      {"onError('No winners found.  Hand #123')"},
                      {"onError", "onHandEnd"}},
                     {"a game line inside a hand opens the next hand",
                      storeHand(start) + storeHand(start + "SUMMARY\nSUMMARY\nBob bets $0.10, collects $0.15, net $0.05\n\n"),
                      {"onError('Encountered unexpected end of hand history. (Hand #123)')", "onHandEnd(0, 0, true, 0)"},
                      {"onError", "onHandEnd"}},
                 });
}

TEST(OnGameParser, StoreTournamentSummaries)
{
    // Everything before the places, closed by an empty line. The places follow as a second block
    // with an empty line of its own, which ends the record.
    const std::string head = "OnGame Tournament Summary\nTournament #: 77\nStarted: 2012-01-02 10:00:00\n"
                             "Finished: 2012-01-02 11:00:00\nBuyin: $10.00\nFee: $1.00\nPlayers: 2\n\n";
    // The amount is read up to the comma after it, so "Won: $5.00" at the end of a line gives 0
    // where "Won: $5.00, " gives 5. In the first case the empty list only fills its place so that
    // the zone can follow. In the last one the game line stops the summary with an error and no
    // onTnySumEnd, but is not lost: the hand it opens is read to its end.
    expectEvents(ongame(),
                 {
                     {"a record in order",
                      head + "Place: 1, Player: A, Won: $18.00, \nPlace: 2, Player: B, Won: $5.00, \n\n",
                      {"onTnySumBegin('77', false, false, false, true, false)",
                       "onTnySumWhen(2012-01-02 10:00:00, 2012-01-02 11:00:00)", "onTnySumBuyin('$10.00', '$1.00', false)",
                       "onTnySumPlayerCount(2)", "onTnySumPlace('A', 1, 18, false, 0, false)",
                       "onTnySumPlace('B', 2, 5, false, 0, false)", "onTnySumEnd()"},
                      {},
                      "UTC"},
                     {"the missing final comma leaves the amount empty",
                      head + "Place: 2, Player: B, Won: $5.00\n\n", {"onTnySumPlace('B', 2, 0, false, 0, false)"}},
                     {"a game line among the places ends the summary without its end",
                      head + "Place: 1, Player: A, Won: $18.00, \n" + storeHand("SUMMARY\nSUMMARY\nBob bets $0.10, collects $0.15, net $0.05\n\n"),
                      {"onTnySumPlace('A', 1, 18, false, 0, false)",
                       "onError('Encountered unexpected end of hand history.')", "onHandEnd(0, 0, true, 0)"},
                      {"onTnySumPlace", "onTnySumEnd", "onError", "onHandEnd"}},
                 });
}
