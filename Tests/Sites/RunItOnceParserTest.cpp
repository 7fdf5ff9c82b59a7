// The twin parsers of RunItOnce and of the converter's text as one table of cases: each
// row is read by both (its header written by each site), with a column of expected events
// per parser where they differ. Then the RunItOnce tournament summaries and places, the
// Chico variant and the per-site classes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Converted/AdvancedPokerToolsHandHistory.h"
#include "Sites/Converted/ChicoHandHistory.h"
#include "Sites/RunItOnce/RunItOnceHandHistory.h"
#include "Support/SiteTestKit.h"

namespace
{
using namespace SiteTestKit;

// "{S}" in a row's text is the site's header word: "Run It Once Poker" or "Adda52".
std::string forSite(std::string text, const std::string& site)
{
    // The search resumes at the place just filled. The loop ends because neither site word
    // contains "{S}" itself.
    for (size_t at = text.find("{S}"); at != std::string::npos; at = text.find("{S}", at))
        text.replace(at, 3, site);
    return text;
}

// Returns the header line and the table line with "{S}" still inside, so the result has to go
// through forSite() before a parser reads it. The defaults make a $0.05/$0.10 cash hand at a
// six-seat table with the button on seat 1.
std::string head(const std::string& number = "1", const std::string& game = "Hold'em No Limit ($0.05/$0.10)",
                 const std::string& table = "Table 'Alpha' 6-max Seat #1 is the button")
{
    return "{S} Hand #" + number + ": " + game + " - 2024/03/05 18:30:00 UTC\n" + table + "\n";
}

// The tournament counterpart of head(): tournament 77, blinds of 10/20, nine seats. The buy-in is
// a parameter because rows differ in whether it carries a currency mark.
std::string tourneyHead(const std::string& buyin = "$10+$1", const std::string& number = "1")
{
    return "{S} Hand #" + number + ": Tournament #77, " + buyin +
           " Hold'em No Limit - Level I (10/20) - 2024/03/05 18:30:00 UTC\nTable '77 1' 9-max Seat #1 is the button\n";
}

const std::string kSeats = "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($10 in chips)\nSeat 3: Cid ($10 in chips)\n";
// Stacks without a currency mark, to go with tourneyHead(), whose blinds are chips as well.
const std::string kChipSeats = "Seat 1: Ann (1500 in chips)\nSeat 2: Bob (1500 in chips)\nSeat 3: Cid (1500 in chips)\n";
const std::string kPosts = "Bob: posts small blind $0.05\nCid: posts big blind $0.10\n";
// Holds one line for each of the three players in kSeats, and that number matters: a hand ends
// once it has as many summary seat lines as seats. The total pot of $0.15 is the first value in
// the expected onHandEnd.
const std::string kFoldSummary = "*** SUMMARY ***\nTotal pot $0.15 | Rake $0\nSeat 1: Ann folded\nSeat 2: Bob folded\n"
                                 "Seat 3: Cid collected $0.15\n";

// A whole hand: head, seats, posts, hole cards, the actions, a summary where Cid collects.
std::string hand(const std::string& actions, const std::string& number = "1")
{
    // The empty line at the end closes the hand, so several results can be joined into one text of
    // several hands.
    return head(number) + kSeats + kPosts + "*** HOLE CARDS ***\n" + actions + kFoldSummary + "\n";
}

// One row for both parsers. expectTwins() fills the header word into the text and picks the column
// of expected events.
struct TwinCase
{
    std::string what;
    std::string text;
    std::vector<std::string> runItOnce;
    // The converted-format parser's events where they differ from the RunItOnce column.
    std::optional<std::vector<std::string>> converted;
    // Names the events to compare, so that a row can leave aside those it is not about.
    std::vector<std::string> compared = {};
    // Goes to the parser along with the text. The row on a buy-in without currency needs it,
    // because there the file name supplies the currency.
    std::string fileName = {};
};

// Loads the currencies, then passes a factory rather than a parser, so that a new parser can be
// made for a run and no state has to cross from one case to the next.
Source runItOnce()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new RunItOnceHandHistory()); });
}

// Adda52HandHistory stands in for the parsers of the converted format; its header word is the one
// expectTwins() fills in for this side.
Source converted()
{
    CurrencyManager::m_inst.init();
    return Source::parser([] { return SmartPointer<HandHistory>(new Adda52HandHistory()); });
}

// Runs each row through both parsers. The parser's name is added to the row's title, so a failure
// tells which twin broke.
void expectTwins(const std::vector<TwinCase>& rows)
{
    for (const TwinCase& row : rows)
    {
        expectEvents(runItOnce(), {EventCase(row.what + " [RunItOnce]", forSite(row.text, "Run It Once Poker"),
                                             row.runItOnce, row.compared, nullptr, row.fileName)});
        // An unset column means that the RunItOnce events are expected here too. A column that is
        // set but empty is something else: it demands that none of the compared events occur.
        expectEvents(converted(), {EventCase(row.what + " [converted]", forSite(row.text, "Adda52"),
                                             row.converted ? *row.converted : row.runItOnce, row.compared, nullptr,
                                             row.fileName)});
    }
}

// The begin event that head() leads to with its default number and date; a second hand in a text
// spells out its own.
const std::string kBegin = "onHandBegin('1', 2024-03-05 18:30:00, 0x210)";
}

// The third value of onHandEnd is true from RunItOnce and false from the converted parser, so rows
// that finish a hand need both columns. In the cut-off row the empty lines close hand 1 while its
// seats are being read. The stray seat line after them raises no second error, because hand number
// 1 has been reported already.
TEST(RunItOnceTwins, DispatchAndHandEnds)
{
    // In the '# {' row the straddle's player is the whole text before ": posts", inner colon
    // included. The last value of onFlop and onTurn is the board: 0 for the first, 1 for the
    // second. A third flop gets 2 from the converted parser, while RunItOnce reports it as 0.
    // After the second flop banner Bob's check still counts as a flop action. In the malformed row
    // the converted parser stays silent, since its own header word is a different one.
    expectTwins({
        {"two hands with one empty line between",
         "\n" + hand("Ann: folds\nBob: folds\n", "1") + hand("Ann: folds\nBob: folds\n", "2"),
         {kBegin, "onHandEnd(0.15, 0, true, 0)", "onHandBegin('2', 2024-03-05 18:30:00, 0x210)",
          "onHandEnd(0.15, 0, true, 0)"},
         std::vector<std::string>{kBegin, "onHandEnd(0.15, 0, false, 0)", "onHandBegin('2', 2024-03-05 18:30:00, 0x210)",
                                  "onHandEnd(0.15, 0, false, 0)"},
         {"onHandBegin", "onHandEnd", "onError"}},
        {"a hand cut off in its seats is reported once per hand number",
         head() + "Seat 1: Ann ($10 in chips)\n\n\nSeat 2: Bob ($10 in chips)\n\n",
         {kBegin, "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::nullopt,
         {"onHandBegin", "onHandEnd", "onError"}},
        {"a '# {' line is parsed by RunItOnce only and stays in the hand text",
         head() + kSeats + "# {\"a\": 1} x: posts straddle $0.20\n" + kPosts +
             "*** HOLE CARDS ***\nAnn: folds\nBob: folds\n" + kFoldSummary + "\n",
         {"onStraddle('# {\"a\": 1} x', 0.2)", "onHandEnd(0.15, 0, true, 0)"},
         std::vector<std::string>{"onHandEnd(0.15, 0, false, 0)"},
         {"onStraddle", "onHandEnd"}},
        {"a chat line with ': shows' on the river does not start the summary",
         hand("Ann: folds\nBob: calls $0.05\nCid: checks\n*** FLOP *** [2c 7d 9h]\n*** TURN *** [2c 7d 9h] [Ts]\n"
              "*** RIVER *** [2c 7d 9h Ts] [3d]\nAnn said, \"Bob: shows nothing\"\nBob: checks\n"),
         {"onRiverAction('Bob', check, 0, false, -1)", "onActionEnd()"},
         std::nullopt,
         {"onActionEnd", "onRiverAction"}},
        {"a second board's banners give board 1 and leave the section",
         hand("Ann: folds\nBob: calls $0.05\nCid: checks\n*** FLOP *** [2c 7d 9h]\n*** SECOND FLOP *** [Kc Kd 4s]\n"
              "Bob: checks\n*** TURN *** [2c 7d 9h] [Ts]\n*** SECOND TURN *** [Kc Kd 4s] [5h]\n"),
         {"onFlop('2c', '7d', '9h', 0)", "onFlop('Kc', 'Kd', '4s', 1)", "onFlopAction('Bob', check, 0, false, -1)",
          "onTurn('Ts', 0)", "onTurn('5h', 1)"},
         std::nullopt,
         {"onFlop", "onTurn", "onFlopAction"}},
        {"a third board is a board of the converted text only",
         hand("Ann: folds\nBob: calls $0.05\nCid: checks\n*** FLOP *** [2c 7d 9h]\n*** THIRD FLOP *** [Kc Kd 4s]\n"),
         {"onFlop('2c', '7d', '9h', 0)", "onFlop('Kc', 'Kd', '4s', 0)"},
         std::vector<std::string>{"onFlop('2c', '7d', '9h', 0)", "onFlop('Kc', 'Kd', '4s', 2)"},
         {"onFlop"}},
        {"'Run It Once Poker' inside a line is a malformed hand",
         head() + kSeats + "Ann: says Run It Once Poker is fun\n" + kPosts +
             "*** HOLE CARDS ***\nAnn: folds\nBob: folds\n" + kFoldSummary + "\n",
         {"onError('Malformed hand (Hand #1)')"},
         std::vector<std::string>{},
         {"onError"}},
        {"a cancelled hand is a warning", head() + kSeats + "Hand cancelled\n\n",
         {"onWarning('Encountered cancelled hand history.', false)"},
         std::nullopt,
         {"onWarning", "onError", "onHandEnd"}},
    });
}

// A cash limit is named after the big blind, so $0.05/$0.10 becomes '$0.10 NL'. A tournament's
// limit joins buy-in and blinds, as in '$10+$1|10/20 NL'. A P in place of the currency mark stands
// for play money or points.
TEST(RunItOnceTwins, GameAndTableLines)
{
    // Shared by the rows except the one with the invalid date, which compares onHandBegin instead
    // to show that no hand was begun.
    const std::vector<std::string> info = {"onHandInfo", "onWarning", "onError", "onSeatButton"};
    // Rows that stop soon after the table line also expect the error for an unexpected end. For a
    // buy-in of 10+1 the file name decides: with "$10 + $1" in it the amounts become dollars,
    // without a file name they become P10+P1. The converted parser does not read "-MAX", so it
    // reports 0 seats and a limit without "(6 max)". A button on seat 11 is refused before
    // onHandInfo is sent.
    expectTwins({
        {"dollar stakes keep the big blind at no limit",
         hand("Ann: folds\nBob: folds\n"),
         {"onHandInfo('Holdem', 'Cash', 'Alpha', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)",
          "onSeatButton(1)"},
         std::nullopt,
         info},
        {"stakes without a currency mark are play money",
         head("1", "Hold'em No Limit (0.05/0.10)") + kSeats + "*** HOLE CARDS ***\n\n",
         {"onHandInfo('Holdem', 'Cash', 'Alpha', 'P0.10 NL (6 max)', 'P0.10 NL (6 max)', '', 6)", "onSeatButton(1)",
          "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::nullopt,
         info},
        {"an unknown game is named", head("1", "Razz ($0.05/$0.10)") + "\n",
         {"onWarning('Unrecognized game type: razz ($0.05/$0.10)', false)"},
         std::nullopt,
         info},
        {"a freeroll is $0+$0", "{S} Hand #1: Tournament #9, Freeroll Hold'em No Limit - Level I (10/20) - "
                                 "2024/03/05 18:30:00 UTC\nTable '9 1' 9-max Seat #1 is the button\n\n",
         {"onHandInfo('Holdem', 'Tournament', '9 1', '$0+$0|10/20 NL', '$0+$0|10/20 NL', '9', 9)", "onSeatButton(1)",
          "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::nullopt,
         info},
        {"a buy-in without currency comes from the file name", tourneyHead("10+1") + "\n",
         {"onHandInfo('Holdem', 'Tournament', '77 1', '$10+$1|10/20 NL', '$10+$1|10/20 NL', '77', 9)",
          "onSeatButton(1)", "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::nullopt,
         info,
         "RIO Tourney $10 + $1.txt"},
        {"a buy-in without currency nor file buy-in is in points", tourneyHead("10+1") + "\n",
         {"onHandInfo('Holdem', 'Tournament', '77 1', 'P10+P1|10/20 NL', 'P10+P1|10/20 NL', '77', 9)",
          "onSeatButton(1)", "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::nullopt,
         info},
        {"'-MAX' is read by RunItOnce only",
         head("1", "Hold'em No Limit ($0.05/$0.10)", "Table 'Alpha' 6-MAX Seat #1 is the button") + "\n",
         {"onHandInfo('Holdem', 'Cash', 'Alpha', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)", "onSeatButton(1)",
          "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::vector<std::string>{"onHandInfo('Holdem', 'Cash', 'Alpha', '$0.10 NL', '$0.10 NL', '', 0)",
                                  "onSeatButton(1)", "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         info},
        {"button 11 is refused",
         head("1", "Hold'em No Limit ($0.05/$0.10)", "Table 'Alpha' 6-max Seat #11 is the button") + kSeats + "\n",
         {"onError('Invalid button value: Table \\'Alpha\\' 6-max Seat #11 is the button')"},
         std::nullopt,
         info},
        {"an invalid date is refused", "{S} Hand #1: Hold'em No Limit ($0.05/$0.10) - someday\n\n",
         {"onError('Invalid date specified in hand history')"},
         std::nullopt,
         {"onError", "onHandBegin"}},
        {"Omaha Hi/Lo pot limit", head("1", "Omaha Hi/Lo Pot Limit ($0.05/$0.10)") + "\n",
         {"onHandInfo('Omaha Hi/Lo', 'Cash', 'Alpha', '$0.10 PL Hi/Lo (6 max)', '$0.10 PL Hi/Lo (6 max)', '', 6)",
          "onSeatButton(1)", "onError('Encountered unexpected end of hand history. (Hand #1)')"},
         std::nullopt,
         info},
    });
}

// Calls setBuyinFee() on bare parsers, without a hand text, to pin down how one string is cut into
// buy-in, bounty and fee.
TEST(RunItOnceTwins, BuyinPartsWithOneTwoAndThreeAmounts)
{
    struct Row
    {
        const char* text;
        const char* separator;
        const char* buyin;
        const char* fee;
        double bounty;
        // nullptr means that both parsers agree. An empty string is a real expectation, as in the
        // last row, where the converted parser finds no buy-in.
        const char* convertedBuyin; // where the converted text differs
    };
    // With a single amount the fee is the text's first character followed by 0: "$0" in the first
    // row and "S0" in the last. Two amounts are buy-in and fee, and the game name after the blank
    // is cut off. With three, the middle one is the bounty, here 2, and the fee keeps the rest of
    // the text, "$1 Hold'em".
    const Row rows[] = {
        {"$10 Hold'em", "+", "$10", "$0", 0, nullptr},
        {"$10+$1 Hold'em", "+", "$10", "$1", 0, nullptr},
        {"$10+$2+$1 Hold'em", "+", "$10", "$1 Hold'em", 2, nullptr},
        {" $10/$1", "/", "$10", "$1", 0, nullptr},
        {"Cub3d $5+$0.50", "+", "Cub3d $5", "$0.50", 0, "$5"},
        {"Single", "+", "Single", "S0", 0, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        // A new parser for each row, so a bounty found in one row cannot show up in the next.
        RunItOnceHandHistory rio;
        rio.setBuyinFee(row.text, row.separator);
        Adda52HandHistory apt;
        apt.setBuyinFee(row.text, row.separator);
        // The bounty is a floating-point number, hence a tolerance instead of an exact comparison.
        EXPECT_NEAR(rio.getBountyAmount(), row.bounty, 1e-6);
        // rfind() limited to position 0 tests whether the text starts with the keyword.
        if (std::string(row.text).rfind("Cub3d", 0) == 0)
        {
            // The keyword ends the buy-in part of RunItOnce: nothing stands before it.
            EXPECT_EQ(rio.getBuyinText().utf8_string(), "");
            EXPECT_EQ(apt.getBuyinText().utf8_string(), "Cub3d $5");
            continue;
        }
        EXPECT_EQ(rio.getBuyinText().utf8_string(), row.buyin);
        EXPECT_EQ(rio.getFeeText().utf8_string(), row.fee);
        // Falls back to the common column when the row names no difference.
        EXPECT_EQ(apt.getBuyinText().utf8_string(), row.convertedBuyin ? row.convertedBuyin : row.buyin);
    }
}

// The header says 18:30 without a zone. The expected UTC times are 23:30 in January and 22:30 in
// July, which are the offsets of US Eastern time with and without daylight saving.
TEST(RunItOnceTwins, BetRiversTimesUnderAPinnedZone)
{
    CurrencyManager::m_inst.init();
    const Source betRivers = Source::parser([] {
        // Kept as a plain pointer of the concrete type, so that setSiteVariant() can be called
        // before the SmartPointer takes the parser over.
        auto* parser = new RunItOnceHandHistory(8200, "BetRivers", "BetRivers");
        parser->setSiteVariant(2);
        return SmartPointer<HandHistory>(parser);
    });
    // Builds a case from a date and the zone pinned for the run. The text stops after the table
    // line, which is enough because onHandBegin is the one event compared.
    const auto row = [](const char* what, const char* date, const char* zone, const char* expected) {
        return EventCase(what,
                         std::string("BetRivers Poker Hand #9: Hold'em No Limit ($0.05/$0.10) - ") + date +
                             "\nTable 'Alpha' 6-max Seat #1 is the button\n\n",
                         {expected}, {"onHandBegin"}, zone);
    };
    // The pinned zones are far from the one the times are written in. If the computer's zone
    // leaked into the conversion, Berlin or Tokyo would shift the expected hour.
    expectEvents(betRivers, {
                                row("winter: five hours later", "2024/01/15 18:30:00", "Europe/Berlin",
                                    "onHandBegin('9', 2024-01-15 23:30:00, 0x210)"),
                                row("summer: four hours later", "2024/07/15 18:30:00", "Asia/Tokyo",
                                    "onHandBegin('9', 2024-07-15 22:30:00, 0x210)"),
                            });
    // The Run It Once client writes UTC, whatever the computer's zone.
    expectEvents(runItOnce(), {EventCase("UTC, a bracketed second time dropped",
                                         "Run It Once Poker Hand #9: Hold'em No Limit ($0.05/$0.10) - 2024/07/15 "
                                         "18:30:00 UTC [2024/07/15 14:30:00 ET]\nTable 'A' 6-max Seat #1 is the button\n\n",
                                         {"onHandBegin('9', 2024-07-15 18:30:00, 0x210)"}, {"onHandBegin"},
                                         "Asia/Tokyo")});
}

// Ann, marked "out of hand", gets no onPlayerInfo. The pot of that row is 0 because its summary
// has no "Total pot" line. The last value of onDownCards marks the hero: RunItOnce gives it to the
// seat tagged [HERO] alone, the converted parser to both players whose cards are dealt openly.
TEST(RunItOnceTwins, SeatsAndPosts)
{
    // Cards behind a fold are sent as a showdown ahead of the fold itself. Antes of 0.01 and 0.02
    // lead to one more onHandInfo, with the larger of the two in the limit. A posted big blind of
    // 30 at 10/20 makes RunItOnce send the limit again as 10/30. An all-in small blind of 5 holds
    // this correction back, since a short post does not tell the level.
    expectTwins({
        {"'out of hand ' names no player; moved players keep their chips",
         head() + "Seat 1: Ann ($10 in chips) out of hand (sitting out)\n"
                  "Seat 2: Bob ($12 in chips) (moved from another table)\nSeat 3: Cid ($8 in chips)\n" +
             kPosts + "*** HOLE CARDS ***\nBob: folds\n*** SUMMARY ***\nSeat 2: Bob folded\nSeat 3: Cid collected $0.15\n\n",
         {"onPlayerInfo(2, 'Bob', 12, 0, false, '', 0)", "onPlayerInfo(3, 'Cid', 8, 0, false, '', 0)",
          "onHandEnd(0, 0, true, 0)"},
         std::vector<std::string>{"onPlayerInfo(2, 'Bob', 12, 0, false, '', 0)",
                                  "onPlayerInfo(3, 'Cid', 8, 0, false, '', 0)", "onHandEnd(0, 0, false, 0)"},
         {"onPlayerInfo", "onHandEnd"}},
        {"the '[Hero]' seat is the hero of RunItOnce",
         head() + "Seat 1: Ann ($10 in chips)\nSeat 2: Bob ($10 in chips) [HERO]\nSeat 3: Cid ($10 in chips)\n" + kPosts +
             "*** HOLE CARDS ***\nDealt to Ann [Ah Kd]\nDealt to Bob [2c 2d]\nAnn: folds\nBob: folds\n" + kFoldSummary +
             "\n",
         {"onDownCards('Ann', [Ah Kd], false)", "onDownCards('Bob', [2c 2d], true)"},
         std::vector<std::string>{"onDownCards('Ann', [Ah Kd], true)", "onDownCards('Bob', [2c 2d], true)"},
         {"onDownCards"}},
        {"names with ': ' and '[ ]' act and show whole",
         head() + "Seat 1: A: B ($10 in chips)\nSeat 2: [Bo] ($10 in chips)\nSeat 3: Cid ($10 in chips)\n"
                  "[Bo]: posts small blind $0.05\nCid: posts big blind $0.10\n*** HOLE CARDS ***\n"
                  "A: B: raises $0.20 to $0.30\n[Bo]: folds [7c 2d]\nCid: folds\n*** SUMMARY ***\nSeat 1: A: B collected "
                  "$0.15\nSeat 2: [Bo] folded\nSeat 3: Cid folded\n\n",
         {"onBlindPostSmall('[Bo]', 0.05, 0)", "onPreflopAction('A: B', raise, 0.3, false, -1)",
          "onShowdown('[Bo]', [7c 2d], true)", "onPreflopAction('[Bo]', fold, 0, false, -1)",
          "onPreflopAction('Cid', fold, 0, false, -1)"},
         std::nullopt,
         {"onBlindPostSmall", "onPreflopAction", "onShowdown"}},
        {"the largest ante goes into the limit once",
         head() + kSeats + "Ann: posts the ante $0.01\nBob: posts the ante $0.02\n" + kPosts +
             "*** HOLE CARDS ***\nAnn: folds\nBob: folds\n" + kFoldSummary + "\n",
         {"onHandInfo('Holdem', 'Cash', 'Alpha', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)",
          "onAntePost('Ann', 0.01)", "onAntePost('Bob', 0.02)",
          "onHandInfo('Holdem', 'Cash', 'Alpha', '$0.10 Ante $0.02 NL (6 max)', '$0.10 Ante $0.02 NL (6 max)', '', 6)"},
         std::nullopt,
         {"onAntePost", "onHandInfo"}},
        {"a big blind of 30 at 10/20 is the level of RunItOnce",
         tourneyHead() + kChipSeats + "Bob: posts small blind 10\nCid: posts big blind 30\n*** HOLE CARDS ***\n\n",
         {"onHandInfo('Holdem', 'Tournament', '77 1', '$10+$1|10/20 NL', '$10+$1|10/20 NL', '77', 9)",
          "onHandInfo('Holdem', 'Tournament', '77 1', '$10+$1|10/30 NL', '$10+$1|10/30 NL', '77', 9)"},
         std::vector<std::string>{
             "onHandInfo('Holdem', 'Tournament', '77 1', '$10+$1|10/20 NL', '$10+$1|10/20 NL', '77', 9)"},
         {"onHandInfo"}},
        {"no correction after an all-in post",
         tourneyHead() + kChipSeats + "Bob: posts small blind 5 and is all-in\nCid: posts big blind 30\n"
                                      "*** HOLE CARDS ***\n\n",
         {"onHandInfo('Holdem', 'Tournament', '77 1', '$10+$1|10/20 NL', '$10+$1|10/20 NL', '77', 9)"},
         std::nullopt,
         {"onHandInfo"}},
        {"a small & big post of the blinds is dead in the converted text",
         head() + kSeats + kPosts + "Ann: posts small & big blinds $0.15\n*** HOLE CARDS ***\n\n",
         {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostSmall('Ann', 0.15, 0)"},
         std::vector<std::string>{"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostDead('Ann', 0.15)"},
         {"onBlindPostDead", "onBlindPostSmall"},
         {}},
    });
}

// Amounts mean different things by action. The raise "to $3" is reported as 3, the total, but the
// call as what is added: 2.95, which with the posted 0.05 makes the same 3. Reaching the cap sets
// the all-in flag just as "is all-in" does.
TEST(RunItOnceTwins, ActionsAndStreets)
{
    // An empty RunItOnce column demands silence: it sends no event for an uncalled bet, whereas
    // the converted parser does. A flop banner with two cards leads to an error that quotes the
    // line, and no onHandEnd follows. The "STP added" line is a starting pot of 0.5 to RunItOnce
    // and nothing to the converted parser.
    expectTwins({
        {"raises with the all-in marker, the cap marker, mucked folds",
         hand("Ann: raises $1 to $3 and is all-in\nBob: calls $2.95 and has reached the $5 cap\nCid: folds [Ah Kd]\n"),
         {"onPreflopAction('Ann', raise, 3, true, -1)", "onPreflopAction('Bob', call, 2.95, true, -1)",
          "onShowdown('Cid', [Ah Kd], true)", "onPreflopAction('Cid', fold, 0, false, -1)"},
         std::nullopt,
         {"onPreflopAction", "onShowdown"}},
        {"uncalled bets are events of the converted text only",
         hand("Ann: bets $1\nBob: folds\nCid: folds\nUncalled bet ($1) returned to Ann\n"),
         {},
         std::vector<std::string>{"onUncalledBet('Ann', 1, true)"},
         {"onUncalledBet"}},
        {"a flop of two cards is refused",
         hand("Ann: folds\nBob: calls $0.05\nCid: checks\n*** FLOP *** [2c 7d]\n"),
         {"onError('Invalid flop line encountered: *** FLOP *** [2c 7d] (Hand #1)')"},
         std::nullopt,
         {"onError", "onHandEnd"}},
        {"the starting pot of RunItOnce", hand("STP added: $0.50\nAnn: folds\nBob: folds\n"),
         {"onStartingPot(0.5)"},
         std::vector<std::string>{},
         {"onStartingPot"}},
    });
}

TEST(RunItOnceTwins, SummaryLines)
{
    // The won amounts stand without brackets, the form from which RunItOnce reads them.
    const std::string twice = head() + kSeats + kPosts +
                              "*** HOLE CARDS ***\nAnn: folds\nBob: calls $0.05\nCid: checks\n*** SUMMARY ***\n"
                              "Hand was run twice\nTotal pot $0.20 | Rake $0\n"
                              "Seat 1: Ann folded\nSeat 2: Bob won $0.10 and won $0.10\nSeat 3: Cid lost\n\n";
    // The same hand with the won amounts in brackets, the form from which the converted parser
    // reads them. The texts differ in nothing else, but that keeps this hand out of the table of
    // twin rows, which share one text.
    const std::string twiceConverted = head() + kSeats + kPosts +
                                       "*** HOLE CARDS ***\nAnn: folds\nBob: calls $0.05\nCid: checks\n*** SUMMARY ***\n"
                                       "Hand was run twice\nTotal pot $0.20 | Rake $0\n"
                                       "Seat 1: Ann folded\nSeat 2: Bob won ($0.10) and won ($0.10)\nSeat 3: Cid lost\n\n";
    // Bob's line holds two won amounts of $0.10, and RunItOnce sends a winner for each, both with
    // -1 as the last value.
    expectEvents(runItOnce(), {EventCase("run twice: two winners of RunItOnce", forSite(twice, "Run It Once Poker"),
                                         {"onWinner('Bob', 0.1, true, false, -1)", "onWinner('Bob', 0.1, true, false, -1)"},
                                         {"onWinner"})});
    // The second amount gives no event of its own here, and the last value is 0 instead of -1.
    expectEvents(converted(), {EventCase("run twice: one winner of the converted text", forSite(twiceConverted, "Adda52"),
                                         {"onWinner('Bob', 0.1, false, false, 0)"}, {"onWinner"})});
    // Without a post, the big blind is taken from "(big blind)" in Cid's summary line and sent
    // with amount 0. Three seats mean three summary lines: the third ends the hand, and Dan's line
    // after it raises no error. A new header that comes earlier ends the hand itself; its total is
    // 0 for want of a "Total pot" line. Finishing places are held back until the next seat line,
    // and Ann's won entry yields no place event.
    expectTwins({
        {"the big blind of an ante hand without its post",
         head() + kSeats + "Ann: posts the ante $0.01\nBob: posts small blind $0.05\n*** HOLE CARDS ***\n*** SUMMARY ***\n"
                           "Seat 1: Ann folded\nSeat 2: Bob folded\nSeat 3: Cid (big blind) collected ($0.06)\n\n",
         {"onBlindPostBig('Cid', 0, 0)", "onWinner('Cid', 0, true, false, -1)"},
         std::vector<std::string>{"onBlindPostBig('Cid', 0, 0)", "onWinner('Cid', 0.06, false, false, 0)"},
         {"onBlindPostBig", "onWinner"}},
        {"three summary lines end the hand; a fourth line is read outside it",
         head() + kSeats + kPosts + "*** HOLE CARDS ***\nAnn: folds\nBob: folds\n" + kFoldSummary +
             "Seat 4: Dan folded\n\n",
         {"onHandEnd(0.15, 0, true, 0)"},
         std::vector<std::string>{"onHandEnd(0.15, 0, false, 0)"},
         {"onHandEnd", "onError"}},
        {"a next header inside the summary ends the hand and starts the next",
         head("1") + kSeats + kPosts + "*** HOLE CARDS ***\nAnn: folds\nBob: folds\n*** SUMMARY ***\n"
                                     "Seat 3: Cid collected $0.15\n" +
             hand("Ann: folds\nBob: folds\n", "2"),
         {kBegin, "onHandEnd(0, 0, true, 0)", "onHandBegin('2', 2024-03-05 18:30:00, 0x210)",
          "onHandEnd(0.15, 0, true, 0)"},
         std::vector<std::string>{kBegin, "onHandEnd(0, 0, false, 0)",
                                  "onHandBegin('2', 2024-03-05 18:30:00, 0x210)", "onHandEnd(0.15, 0, false, 0)"},
         {"onHandBegin", "onHandEnd", "onError"}},
        {"finish lines and an entry won buffer places sent at the next seat line",
         tourneyHead() + kChipSeats + "Bob: posts small blind 10\nCid: posts big blind 20\n*** HOLE CARDS ***\n"
                                      "Ann: folds\nBob: folds\n*** SUMMARY ***\n"
                                      "Bob finished the tournament in 3rd place and received $5.\n"
                                      "Ann wins an entry to the big one\n"
                                      "Cid wins the tournament and receives $20 - congratulations!\n"
                                      "Seat 1: Ann folded\nSeat 2: Bob folded\nSeat 3: Cid collected (30)\n\n",
         {"onTnySumPlace('Bob', 3, 5, false, 0, false)", "onTnySumPlace('Cid', 1, 20, false, 0, false)"},
         std::nullopt,
         {"onTnySumPlace"}},
    });
}

// Whether the end event is sent depends on the auto-import query, which is shared by the parsers.
// The order of the steps therefore matters: the manual run comes first, then the query is swapped,
// used and put back.
TEST(RunItOnceTwins, TournamentEndAtPlayersOnlyWhileImportingAutomatically)
{
    // Written with the full header word, since this text does not pass through forSite(). Three
    // seats and three finishers mean that the tournament is over with this hand.
    const std::string text = "Run It Once Poker Hand #1: Tournament #77, $10+$1 Hold'em No Limit - Level I (10/20) - "
                             "2024/03/05 18:30:00 UTC\nTable '77 1' 9-max Seat #1 is the button\n" +
                             kChipSeats +
                             "*** HOLE CARDS ***\n*** SUMMARY ***\n"
                             "Ann finished the tournament in 3rd place and received $5.\n"
                             "Bob finished the tournament in 2nd place and received $10.\n"
                             "Cid wins the tournament and receives $20 - congratulations!\n\n";
    // The event carries 2, although the text lists three finishers.
    const EventCase row("three finishers of three seats", text, {"onTnyEndAtXPlayers(2)"}, {"onTnyEndAtXPlayers"});
    // Relies on no automatic import being reported at this point, so it has to run before the
    // query is swapped.
    expectEvents(runItOnce(), {EventCase("manual import: no end event", text, {}, {"onTnyEndAtXPlayers"})});
    // Hands back the query that was in force, which is kept for the last line of the test.
    const HandHistory::AutoImportQuery before = HandHistory::setAutoImportQuery([] { return true; });
    expectEvents(runItOnce(), {row});
    // Left out, later tests in the same process would be parsed as if an automatic import were
    // running.
    HandHistory::setAutoImportQuery(before);
}

// Feeds the three inputs of the table type straight into the parser, so no summary text is needed
// to reach the borderline cases.
TEST(RunItOnceTwins, TableTypesOfTenEntrants)
{
    struct Row
    {
        int players;
        const char* buyin;
        const char* flags;
        const char* expected;
    };
    // With ten players a fee of $0.48 on $10, or 4.8 percent, gives 'T', and $0.60, or 6 percent,
    // gives 'N'. Nine players still give 1 and 10, but the last value loses its F. Fifty players
    // with the flag s give 5 and 10, whose product is 50; without a flag they give 0 and 9. Flags
    // that are set reappear in the last value.
    const Row rows[] = {
        {10, "$10+$0.48", "", "onTnySumTableTypeInfo(1, 10, 'T', 'SF')"},
        {10, "$10+$0.60", "", "onTnySumTableTypeInfo(1, 10, 'N', 'SF')"},
        {10, "$10+$1", "b", "onTnySumTableTypeInfo(1, 10, 'N', 'Sb')"},
        {9, "$10+$1", "", "onTnySumTableTypeInfo(1, 10, 'N', 'S')"},
        {50, "$10+$1", "s", "onTnySumTableTypeInfo(5, 10, 'N', 'Ss')"},
        {50, "$10+$1", "", "onTnySumTableTypeInfo(0, 9, 'N', '')"},
        {7, "$10+$1", "B", "onTnySumTableTypeInfo(0, 9, 'N', 'B')"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.expected);
        RunItOnceHandHistory parser;
        // Attached before the setters run, so that it would also catch an event sent by one of
        // them.
        ParseEventRecorder recorder(parser);
        parser.setBuyinFee(row.buyin, "+");
        parser.setTnyPlayerCount(row.players);
        parser.setTnyFlags(row.flags);
        // Works from the buy-in, the player count and the flags, so these have to be set first.
        parser.setTableTypeInfo();
        // One event in total shows that the setters above send none. It must be an ASSERT, because
        // the next line reads the first element.
        ASSERT_EQ(recorder.events().size(), 1u);
        EXPECT_EQ(recorder.events()[0].utf8_string(), row.expected);
    }
}

// ---- RunItOnce tournament summaries ----------------------------------------------------------

namespace
{
// The header and the places bring their own line breaks. The one added here then forms the empty
// line after which buffered places are sent.
std::string summary(const std::string& header, const std::string& places)
{
    return "Run It Once Poker Tournament #5005, Hold'em, No Limit\n" + header + places + "\n";
}
}

// The limit is taken out of the first line wherever it stands: after a comma, or in the middle,
// where "Omaha Pot Limit Hi" leaves "Omaha Hi". A freeroll is sent as a buy-in and a fee of $0.
// Amounts without a currency mark become points, so 100/10 is sent as P100 and P10.
TEST(RunItOnceSummaries, FirstAndHeaderLines)
{
    // The tournament types' ids come from the lookups, which are not loaded here: 0.
    const std::vector<std::string> money = {"onTnySumBuyin", "onTnySumBounty", "onTnySumPrizePool", "onTnySumEnd",
                                            "onWarning", "onTnySumTourneyType"};
    // The inferred bounty: 40 players at $10 would bring $400, the pool is $360, and the missing
    // $40 makes $1 for each player. The buy-in has gone out as $10 by then, so it is sent again as
    // $9.00. The pair $13.95/$1.05 is exempt, although its pool falls short as well. In $10/$5/$1
    // the middle amount is the bounty. The joined line yields its $50 twice, once as it stands and
    // once when its parts are read again.
    expectEvents(runItOnce(),
                 {
                     {"the limit after a comma", summary("Freeroll\n", ""),
                      {"onTnySumTourneyType(0, 'Holdem')", "onTnySumBuyin('$0', '$0', false)"},
                      {"onTnySumTourneyType", "onTnySumBuyin"}},
                     {"' Pot Limit ' between blanks",
                      "Run It Once Poker Tournament #6, Omaha Pot Limit Hi\nFreeroll\n\n",
                      {"onTnySumBegin('6', false, false, false, true, false)", "onTnySumTourneyType(0, 'Omaha Hi')"},
                      {"onTnySumBegin", "onTnySumTourneyType"}},
                     {"the bounty of 40 players inferred from the pool",
                      summary("Buy-In: $10/$1\n40 players\nTotal Prize Pool: $360\n", ""),
                      {"onTnySumBuyin('$10', '$1', false)", "onTnySumBuyin('$9.00', '$1', false)", "onTnySumBounty(1)"},
                      {"onTnySumBuyin", "onTnySumBounty"}},
                     {"no bounty for a fixed pair", summary("Buy-In: $13.95/$1.05\n40 players\nTotal Prize Pool: $100\n", ""),
                      {"onTnySumBuyin('$13.95', '$1.05', false)"},
                      {"onTnySumBuyin", "onTnySumBounty"}},
                     {"plain-number buy-ins are points", summary("Buy-In: 100/10\n", ""),
                      {"onTnySumBuyin('P100', 'P10', false)"},
                      {"onTnySumBuyin"}},
                     {"a bounty in the fee", summary("Buy-In: $10/$5/$1\n", ""),
                      {"onTnySumBounty(5)", "onTnySumBuyin('$10', '$1', false)"},
                      {"onTnySumBuyin", "onTnySumBounty"}},
                     {"a finish before the players line is truncated data",
                      summary("Tournament started 2024/03/05 18:00:00 UTC\nTournament finished 2024/03/05 19:00:00 UTC\n",
                              ""),
                      {"onTnySumEnd()", "onWarning('Truncated summary data', false)"},
                      {"onTnySumEnd", "onWarning"}},
                     {"joined lines are read again as lines of their own",
                      summary("$50 added to the prize pool by Run It Once Poker Tournament started 2024/03/05 18:00:00 UTC"
                              " Tournament finished 2024/03/05 19:00:00 UTC [x]\n",
                              ""),
                      {"onTnySumPrizePool(50)", "onTnySumPrizePool(50)"},
                      {"onTnySumPrizePool"}},
                 });
}

TEST(RunItOnceSummaries, PlacesBufferedAndSent)
{
    // Compared by the rows below except the one with the euro prize, which watches the buy-in
    // instead of bounties and rebuys.
    const std::vector<std::string> places = {"onTnySumPlace", "onTnySumBounties", "onTnySumEnd", "onTnySumRebuys"};
    // One empty line after the places sends them and leaves the summary open.
    const std::string head = "Buy-In: $10/$1\n3 players\n";
    // "You finished in 3rd place" ties the reader to Cid, who therefore gets the four bounties.
    // That row is the one that reaches onTnySumEnd(), and the places are sent again after it. The
    // rebuy costs 11, the buy-in of 10 plus the fee of 1. Bob's $15 equals the winner's prize, so
    // he moves up to place 1, while Cid stays at 3. A euro prize overrules the currency of the
    // header, so the buy-in goes out again with euro signs.
    expectEvents(
        runItOnce(),
        {
            {"'You finished' and 'You collected' bounties",
             summary(head, "1: Ann (1), $20\n2: Bob (1), $10\n3: Cid (1), \nYou finished in 3rd place\n"
                           "You collected 4 bounties\n"),
             {"onTnySumPlace('Ann', 1, 20, false, 0, false)", "onTnySumPlace('Bob', 2, 10, false, 0, false)",
              "onTnySumPlace('Cid', 3, 0, false, 0, false)", "onTnySumBounties('Cid', 4, false)", "onTnySumEnd()",
              "onTnySumPlace('Ann', 1, 20, false, 0, false)", "onTnySumPlace('Bob', 2, 10, false, 0, false)",
              "onTnySumPlace('Cid', 3, 0, false, 0, false)"},
             places},
            {"a re-entry count of 3 is one rebuy of the entry cost",
             summary(head, "1: Ann [3] (1), $20\n"),
             {"onTnySumRebuys('Ann', 1, 11, 0, false)", "onTnySumPlace('Ann', 1, 20, false, 0, false)"},
             places},
            {"ties with the winner's prize are first",
             summary(head, "1: Ann (1), $15\n2: Bob (1), $15\n3: Cid (1), \n"),
             {"onTnySumPlace('Ann', 1, 15, false, 0, false)", "onTnySumPlace('Bob', 1, 15, false, 0, false)",
              "onTnySumPlace('Cid', 3, 0, false, 0, false)"},
             places},
            {"a euro prize under a dollar buy-in re-sends the buy-in",
             summary(head, "1: Ann (1), \xE2\x82\xAC" "20\n"),
             {"onTnySumBuyin('$10', '$1', false)", "onTnySumBuyin('\xE2\x82\xAC" "10', '\xE2\x82\xAC" "1', true)",
              "onTnySumPlace('Ann', 1, 20, false, 0, false)"},
             {"onTnySumPlace", "onTnySumEnd", "onTnySumBuyin"}},
            {"still playing is place 0", summary(head, "1: Ann (1), $20\n2: Bob (1500), still playing\n"),
             {"onTnySumPlace('Ann', 1, 20, false, 0, false)", "onTnySumPlace('Bob', 0, 0, false, 0, false)"},
             places},
        });
}

TEST(RunItOnceSummaries, SatelliteSeatsFromThePool)
{
    // Ends in two empty lines, unlike summary(). The places go out at the first and once more when
    // the summary ends, so the expected lists hold the four places twice.
    const auto satellite = [](const std::string& pool) {
        return "Run It Once Poker Tournament #5, Hold'em, No Limit\nBuy-In: $30/$0\n10 players\nTotal Prize Pool: $" +
               pool + "\nTarget Tournament #9 Buy-In: $100/$0\n1: Ann (1), \n2: Bob (1), \n3: Cid (1), \n4: Dan (1), \n\n\n";
    };
    // The number of seats is the pool divided by the target's buy-in. 300 by 100 gives 3, so the
    // first three players share place 1 with a prize of 100 and the flag set, and Dan keeps place
    // 4. 250 does not divide evenly, so no seats are assumed and the players keep places 1 to 4
    // with a prize of 0.
    expectEvents(runItOnce(),
                 {
                     {"300 left: three seats of 100, all first",
                      satellite("300"),
                      {"onTnySumPlace('Ann', 1, 100, true, 0, false)", "onTnySumPlace('Bob', 1, 100, true, 0, false)",
                       "onTnySumPlace('Cid', 1, 100, true, 0, false)", "onTnySumPlace('Dan', 4, 0, false, 0, false)",
                       "onTnySumPlace('Ann', 1, 100, true, 0, false)", "onTnySumPlace('Bob', 1, 100, true, 0, false)",
                       "onTnySumPlace('Cid', 1, 100, true, 0, false)", "onTnySumPlace('Dan', 4, 0, false, 0, false)"},
                      {"onTnySumPlace"}},
                     {"250 left: no seats",
                      satellite("250"),
                      {"onTnySumPlace('Ann', 1, 0, false, 0, false)", "onTnySumPlace('Bob', 2, 0, false, 0, false)",
                       "onTnySumPlace('Cid', 3, 0, false, 0, false)", "onTnySumPlace('Dan', 4, 0, false, 0, false)",
                       "onTnySumPlace('Ann', 1, 0, false, 0, false)", "onTnySumPlace('Bob', 2, 0, false, 0, false)",
                       "onTnySumPlace('Cid', 3, 0, false, 0, false)", "onTnySumPlace('Dan', 4, 0, false, 0, false)"},
                      {"onTnySumPlace"}},
                 });
}

TEST(RunItOnceSummaries, RebuyAndAddonLines)
{
    // tourneyHead() begins with the three characters "{S}", which replace() swaps for the header
    // word. Ann's rebuy waits until the first seat line of the summary. No finish is known for
    // her, so a place of 0 goes out ahead of the rebuy count. Dan has no seat in this hand, and
    // neither a place nor a rebuy count is sent for him.
    expectEvents(runItOnce(),
                 {
                     {"a rebuy of an unknown player is sent with place 0 at the next seat line",
                      tourneyHead().replace(0, 3, "Run It Once Poker") + kChipSeats +
                          "Ann re-buys for $20\nDan adds 1500 chips, 1 stack(s) remaining.\n"
                          "*** HOLE CARDS ***\n*** SUMMARY ***\nSeat 1: Ann folded\nSeat 2: Bob folded\n"
                          "Seat 3: Cid collected (10)\n\n",
                      {"onTnySumRebuy(0.00001)", "onTnySumPlace('Ann', 0, 0, false, 0, false)",
                       "onTnySumRebuys('Ann', 2, 20, 0, false)"},
                      {"onTnySumRebuy", "onTnySumPlace", "onTnySumRebuys"}},
                 });
}

// ---- Chico and the per-site classes ----------------------------------------------------------

TEST(ConvertedSites, RecognitionBySkinAndSiteName)
{
    // The flags tell which parser has to claim the text; a row sets one at most, so two parsers
    // must not claim the same hand.
    struct Row
    {
        const char* text;
        bool chico, spartan, adda52;
    };
    // Small differences decide. ChicoHandHistory minds the case of a skin name, so "tigergaming"
    // is refused, while Adda52HandHistory accepts its name in lower case. An additional word
    // between the name and "Hand", as in "Spartan Poker Hand", is refused too.
    const Row rows[] = {
        {"TigerGaming Hand #123: x", true, false, false},
        {"tigergaming Hand #123: x", false, false, false},
        {"BetOnline Hand #1: x", true, false, false},
        {"BetOnline Poker Game #1: x", false, false, false},
        {"SportsBetting Hand #1", true, false, false},
        {"Chico Hand #1", true, false, false},
        {"Spartan Hand #1: x", false, true, false},
        {"Spartan Poker Hand #1: x", false, false, false},
        {"adda52 hand #1", false, false, true},
    };
    // One parser of each kind serves the whole table, so an answer must not depend on the texts
    // asked about before.
    ChicoHandHistory chico;
    SpartanHandHistory spartan;
    Adda52HandHistory adda52;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(chico.supportsHistory("", row.text), row.chico);
        EXPECT_EQ(spartan.supportsHistory("", row.text), row.spartan);
        EXPECT_EQ(adda52.supportsHistory("", row.text), row.adda52);
    }
    struct Identity
    {
        SmartPointer<HandHistory> parser;
        int id;
        const char* name;
        const char* display;
    };
    // ChicoHandHistory and SpartanHandHistory show a longer name than their internal one; for the
    // other four both names are the same. The ids are those by which the fixture test asks for the
    // registered sites.
    const Identity ids[] = {
        {SmartPointer<HandHistory>(new Adda52HandHistory()), 5400, "Adda52", "Adda52"},
        {SmartPointer<HandHistory>(new ChicoHandHistory()), 3400, "Chico", "Chico Poker"},
        {SmartPointer<HandHistory>(new PokerBaaziHandHistory()), 6100, "PokerBaazi", "PokerBaazi"},
        {SmartPointer<HandHistory>(new SpartanHandHistory()), 5100, "Spartan", "Spartan Poker"},
        {SmartPointer<HandHistory>(new VbetHandHistory()), 7600, "Vbet", "Vbet"},
        {SmartPointer<HandHistory>(new RunItOnceHandHistory()), 3100, "RunItOnce", "RunItOnce"},
    };
    for (const Identity& id : ids)
    {
        EXPECT_EQ(id.parser->getSiteId(), id.id);
        EXPECT_EQ(id.parser->getSiteName().utf8_string(), id.name);
        EXPECT_EQ(id.parser->getSiteDisplayName().utf8_string(), id.display);
    }
}

// ChicoHandHistory reads two grammars, and the skin name at the start of the header picks one for
// the hand.
TEST(ConvertedSites, ChicoSkinGrammar)
{
    CurrencyManager::m_inst.init();
    const Source chico = Source::parser([] { return SmartPointer<HandHistory>(new ChicoHandHistory()); });
    // Everything between the header line and the first action, shared by the three hands, so that
    // they differ in header and actions alone.
    const std::string seats = "Table 'Dallas' 6-max Seat #1 is the button\n" + kSeats + kPosts + "*** HOLE CARDS ***\n";
    const std::string chicoHead = "Chico Hand #1: Hold'em No Limit ($0.05/$0.10 USD) - 2024/03/05 18:30:00 UTC\n";
    // Collections are held back and released in name order: Zed stands first in the text, yet
    // Bob's come out first, his 5 on board 0 and his 7 on board 1, in the order read. Cid's shown
    // cards and "won (5)" give no event; his payout of 3 with a fee of 0.1 follows the winners. In
    // the BetOnline hand the winner has board -1, and "collected ($0.15)" in the summary does not
    // send him a second time.
    expectEvents(
        chico,
        {
            {"collections released in name order on boards 0 and 1; cash-outs after",
             chicoHead + seats + "Ann: folds\nCid cashed out the hand for $3 | Fee $0.10\n*** SUMMARY ***\n"
                                 "Seat 2: Bob (big blind) showed [Ah Kd] and lost\nSeat 3: Cid showed [2c 2d] and won (5)\n"
                                 "Zed collected 1 from pot\nBob collected 5 from side pot\nBob collected 7 from main pot\n"
                                 "Total pot 12.50 | Rake 0.60\nHand ended at 2024/03/05 18:31:00\n\n",
             {"onActionEnd()", "onShowdown('Bob', [Ah Kd], false)", "onWinner('Bob', 5, false, false, 0)",
              "onWinner('Bob', 7, false, false, 1)", "onWinner('Zed', 1, false, false, 0)",
              "onPayout('Cid', 3, 0.1)", "onHandEnd(12.5, 0.6, false, 0)"},
             {"onActionEnd", "onShowdown", "onWinner", "onPayout", "onHandEnd"}},
            {"a flop banner with ': ' is no action in a Chico-skin hand",
             chicoHead + seats + "Ann: folds\nBob: calls $0.05\nCid: checks\n*** FLOP *** [2c 7d 9h] Note: x\n",
             {"onFlop('2c', '7d', '9h', 0)"},
             {"onFlop", "onFlopAction"}},
            {"a BetOnline-skin hand goes the converted text's own way",
             "BetOnline Hand #2: Hold'em No Limit ($0.05/$0.10 USD) - 2024/03/05 18:30:00 UTC\n" + seats +
                 "Ann: folds\nBob: folds\nCid collected $0.15 from pot\n*** SUMMARY ***\nTotal pot $0.15 | Rake $0\n"
                 "Seat 1: Ann folded\nSeat 2: Bob folded\nSeat 3: Cid collected ($0.15)\n\n",
             {"onWinner('Cid', 0.15, false, false, -1)", "onHandEnd(0.15, 0, false, 0)"},
             {"onWinner", "onHandEnd"}},
        });
}
