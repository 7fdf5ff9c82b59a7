// CoinPoker's own hand-history text through the parser the CoinPoker site hands out:
// recognition, the header rewrite, stakes and limits, seats and forced bets, the raise
// rules of the bet ledger, uncalled bets, pot and rake, further boards, shown cards,
// capped winnings, hands that follow each other without an empty line, and the whole hand
// through the hand record builder with its money balanced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/CoinPoker/CoinPokerDispatchHandHistory.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"

namespace
{
// The tugrik sign as its three UTF-8 bytes, which keeps the tests independent of the encoding the
// source is compiled in. Texts holding it have to go through wxString::FromUTF8.
const std::string kTug = "\xE2\x82\xAE";

class CoinPokerParser : public testing::Test
{
protected:
    void SetUp() override { CurrencyManager::m_inst.init(); }

    // A new parser of the CoinPoker site the program registers, which has looked at the
    // text first, as an import does.
    static SiteTestKit::Source source(const std::string& text)
    {
        // The text is captured by value because the source may call this function after source()
        // has returned and its reference parameter is gone. A site that is not registered yields
        // an empty pointer in place of a crash here.
        return SiteTestKit::Source::parser([text] {
            SiteInterface* site = SiteTestKit::registeredSite(5600);
            SmartPointer<HandHistory> parser = site ? site->getHandHistory() : SmartPointer<HandHistory>();
            if (parser)
            {
                // The registered parser chooses its layout in this call and drops lines fed before
                // a choice, so leaving it out would make the expected events vanish. A refusal is
                // recorded as a failure, yet the parser is still returned.
                EXPECT_TRUE(parser->supportsHistory("hands.txt", wxString::FromUTF8(text)));
            }
            return parser;
        });
    }

    // Runs the rows one at a time, since a source recognises one particular text and the rows have
    // different ones. A row's optional last list names the kinds of event compared; with an empty
    // expectation it means that none of these kinds may come.
    static void expectRows(const std::vector<SiteTestKit::EventCase>& rows)
    {
        for (const SiteTestKit::EventCase& row : rows)
            SiteTestKit::expectEvents(source(row.text), {row});
    }
};

// Builds a header line from its number, stakes and game. The defaults give a no-limit hold'em cash
// hand with blinds of 0.05 and 0.10; the hand number returns in the "(Hand #1001)" that ends many
// expected errors.
std::string header(const std::string& number = "1001", const std::string& stakes = "(" + kTug + "0.05/" + kTug + "0.10)",
                   const std::string& game = "Hold'em No Limit")
{
    return "CoinPoker Hand #" + number + ": " + game + " " + stakes + " 2023/05/01 10:00:00 GMT\n";
}

const std::string kTable = "Table 'Cobra' 6-max Seat #1 is the button\n";
// Cid has half the stack of the others, so he is the one who runs out of chips in the all-in rows:
// 5.00 is gone after 1.00 before the flop and 4.00 on it.
const std::string kSeats = "Seat 1: Ann (10.00 in chips)\n"
                           "Seat 2: Bob (10.00 in chips)\n"
                           "Seat 3: Cid (5.00 in chips)\n";
// Ends with the hole cards marker, which closes the seat section and starts the action. Rows about
// the forced bets write their own lines when the action must not begin yet.
const std::string kBlinds = "Bob: posts small blind 0.05\n"
                            "Cid: posts big blind 0.10\n"
                            "*** HOLE CARDS ***\n";

// A whole cash hand: a raise to a total, a call, a bet returned, the winner alone.
std::string cashHand(const std::string& number = "1001")
{
    // The money has to balance: Ann 0.30, Bob 0.05 and Cid 0.10 + 0.20 make the pot of 0.65, and
    // less the rake of 0.02 Ann gets 0.63. Her bet of 0.40 on the flop is returned and stays out
    // of the pot. There is no empty line at the end, so callers add "\n" where the hand has to be
    // finished.
    return header(number) + kTable + kSeats + kBlinds +
           "Dealt to Ann [Ah Kd]\n"
           "Ann: raises 0.20 to 0.30\n"
           "Bob: folds\n"
           "Cid: calls 0.20\n"
           "*** FLOP *** [2c 7d 9h]\n"
           "Cid: checks\n"
           "Ann: bets 0.40\n"
           "Cid: folds\n"
           "Uncalled bet (0.40) returned to Ann\n"
           "Ann collected 0.63 from pot\n"
           "*** SUMMARY ***\n"
           "Total pot 0.65 | Rake 0.02\n"
           "Board [2c 7d 9h]\n"
           "Seat 1: Ann (button) collected (0.63)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cid (big blind) folded on the Flop\n";
}

TEST_F(CoinPokerParser, RecognisesCoinPokerText)
{
    // The layout the dispatcher chooses: 1 CoinPoker's own, 2 the app-club layout (a text
    // CoinPoker's rules refuse may still be an app-club file), 0 none.
    struct Row
    {
        const char* what;
        std::string text;
        int format;
    };
    // Several rows differ by one condition. The tugrik sign counts beside a hand number but not
    // without one, the tournament name needs the word "Tournament" with it, and a PokerStars
    // header or the record key turns a CoinPoker header away from format 1.
    const std::vector<Row> rows = {
        {"its own header", "CoinPoker Hand #1: Hold'em No Limit (0.05/0.10)", 1},
        {"PokerStars header beside it", "CoinPoker Hand #1: x\nPokerStars Hand #2: y", 2},
        {"tugrik sign with a hand number", "Hand #5: Hold'em (" + kTug + "1/" + kTug + "2)", 1},
        {"no hand number at all", "CoinPoker Table " + kTug, 0},
        {"app-club record key", "CoinPoker Hand #1 {\"ehv\":1}", 2},
        {"tournament by its name", "Hand #7: Tournament #9, Saturday Special Freeroll Satellite", 1},
        {"tournament of another name", "Hand #7: Tournament #9, Sunday Million", 0},
        {"tournament name without a tournament", "Hand #7: Flyby Freebuy Satellite", 0},
        {"plain dollar hand of another site", "Hand #7: Hold'em ($1/$2)", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new parser for each row, because a refused text leaves an earlier choice in force and
        // the rows expecting 0 would then see the format of the row before.
        CoinPokerDispatchHandHistory parser;
        EXPECT_EQ(parser.supportsHistory("", wxString::FromUTF8(row.text)), row.format != 0);
        EXPECT_EQ(parser.format(), row.format);
        // CoinPoker's own rules alone.
        CoinPokerHandHistory own;
        // CoinPoker's reader has to agree with the dispatcher in both directions: it accepts
        // exactly the rows of format 1 and refuses those that go to the app-club layout.
        EXPECT_EQ(own.supportsHistory("", wxString::FromUTF8(row.text)), row.format == 1);
    }
}

TEST_F(CoinPokerParser, HeaderAndTable)
{
    // The tugrik stakes come out as a dollar limit named after the big blind, with the table size
    // taken from "6-max". In the row with two tournament hands one parser reads both: 'H' comes
    // from "Hyper Turbo" in the first header, and 'N' for the second shows that the speed is not
    // carried over.
    expectRows({
        {"a cash hand's header, table and seats",
         header() + kTable + kSeats,
         {"onHandBegin('1001', 2023-05-01 10:00:00, 0x200)",
          "onHandInfo('Holdem', 'Cash', 'Cobra', '$0.10 NL (6 max)', '$0.10 NL (6 max)', '', 6)", "onSeatButton(1)",
          "onPlayerInfo(1, 'Ann', 10, 0, false, '', 0)", "onPlayerInfo(2, 'Bob', 10, 0, false, '', 0)",
          "onPlayerInfo(3, 'Cid', 5, 0, false, '', 0)"}},
        {"a header without the site word is reported rewritten",
         "Hand #77: Hold'em No Limit (" + kTug + "0.05/" + kTug + "0.10) 2023/05/01 10:00:00 GMT\n",
         {"onHandBegin('77', 2023-05-01 10:00:00, 0x200)",
          "onLine('CoinPoker Hand #77: Hold\\'em No Limit (" + kTug + "0.05/" + kTug + "0.10) 2023/05/01 10:00:00 GMT')"}},
        {"a tournament hand: table size info, hyper-turbo speed",
         "CoinPoker Hand #5: Tournament #42, Hyper Turbo Hold'em No Limit (10/20) 2023/05/01 10:00:00 GMT\n"
         "Table '42 3' 9-max Seat #2 is the button\n",
         {"onTnySumTableTypeInfo(42, 9, 'H', '')",
          "onHandInfo('Holdem', 'Tournament', '42 3', '10/20 NL (9 max)', '10/20 NL (9 max)', '42', 9)"}},
        {"the speed falls back for the next tournament hand",
         "CoinPoker Hand #5: Tournament #42, Hyper Turbo Hold'em No Limit (10/20) 2023/05/01 10:00:00 GMT\n"
         "Table '42' 9-max Seat #2 is the button\n\n"
         "CoinPoker Hand #6: Tournament #43, Hold'em No Limit (10/20) 2023/05/01 10:00:00 GMT\n"
         "Table '43' 9-max Seat #2 is the button\n",
         {"onTnySumTableTypeInfo(42, 9, 'H', '')", "onTnySumTableTypeInfo(43, 9, 'N', '')"}},
        {"a date after a dash without a zone",
         "CoinPoker Hand #8: Hold'em No Limit (0.05/0.10) - 2023/06/02 11:12:13\n",
         {"onHandBegin('8', 2023-06-02 11:12:13, 0x200)"}},
    });
}

TEST_F(CoinPokerParser, StakesGiveTheLimit)
{
    struct Row
    {
        const char* what;
        std::string line;
        const char* limit;
    };
    // No-limit and pot-limit names use the big blind alone, while fixed limit keeps both blinds
    // and has no table size. Amounts are shortened when whole: 1,000.00 loses its comma and its
    // zeros and gives $1000, but 0.10 keeps both decimals. Omaha adds " Hi" or " Hi/Lo" after the
    // limit.
    const std::vector<Row> rows = {
        {"cpcc after the big blind", header("1", "(0.02/0.04 cpcc)"), "$0.04 NL (6 max)"},
        {"play money word", header("1", "($0.02/$0.04 play)"), "$0.04 NL (6 max)"},
        {"tugrik signs", header("1", "(" + kTug + "0.02/" + kTug + "0.04)"), "$0.04 NL (6 max)"},
        {"whole amounts lose their zeros", header("1", "(1.00/2.00)"), "$2 NL (6 max)"},
        {"thousands", header("1", "(500.00/1,000.00)"), "$1000 NL (6 max)"},
        {"an ante", header("1", "(0.05/0.10 ante 0.01)"), "$0.10 Ante 0.01 NL (6 max)"},
        {"fixed limit keeps both blinds", header("1", "(0.10/0.20)", "Hold'em Limit"), "$0.10/$0.20"},
        {"pot-limit Omaha", header("1", "(0.50/1.00)", "Omaha Pot Limit"), "$1 PL Hi (6 max)"},
        {"hi/lo before the stakes", header("1", "(0.50/1.00)", "Omaha Hi/Lo Pot Limit"), "$1 PL Hi/Lo (6 max)"},
        {"US dollars written out", header("1", "(0.05 USD/0.10 USD)"), "$0.10 NL (6 max)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CoinPokerHandHistory parser;
        // The table line has to follow the header, because the "(6 max)" of the limit comes from
        // it. After it the parser expects the seats, which the state check confirms.
        feedText(parser, wxString::FromUTF8(row.line + kTable));
        EXPECT_EQ(parser.limitText().utf8_string(), row.limit);
        EXPECT_EQ(parser.state(), CoinPokerHandHistory::Players);
    }
}

// A failure in the header is reported without a hand number, while errors from the table line on
// end with the number already read. The warnings quote the line in lower case and the errors quote
// it as written.
TEST_F(CoinPokerParser, RefusedHeadersAndSeats)
{
    // In the Razz row the first hand is hold'em, so the failure shows that the game of the hand
    // before is not reused; the second hand does not begin. The two stacks without chips are told
    // apart by their spelling: "0.00" skips the seat without an error and "0" is an error. The
    // table has 6 seats, so seat 7 is refused just as seat 0 is.
    expectRows({
        {"stakes without a slash",
         "CoinPoker Hand #9: Hold'em No Limit 2023/05/01 10:00:00 GMT\n" + kTable,
         {"onWarning('{FILE}No big or small blind found in line \"coinpoker hand #9: hold\\'em no limit 2023/05/01 "
          "10:00:00 gmt\"', false)",
          "onError('Was not able to fetch info from hand info line: \"CoinPoker Hand #9: Hold\\'em No Limit "
          "2023/05/01 10:00:00 GMT\"')"},
         {"onWarning", "onError", "onHandBegin"}},
        {"a header naming no game fails even after a hand of a known game",
         header("1") + "\nCoinPoker Hand #2: Razz (0.05/0.10) 2023/05/01 10:00:00 GMT\n",
         {"onHandBegin('1', 2023-05-01 10:00:00, 0x200)",
          "onWarning('{FILE}Wasn\\'t able to extract game type from line \"coinpoker hand #2: razz (0.05/0.10) "
          "2023/05/01 10:00:00 gmt\"', false)"},
         {"onWarning", "onHandBegin"}},
        {"a stamp that is no date", "CoinPoker Hand #3: Hold'em No Limit (0.05/0.10) 2023/13/45 25:61:00 GMT\n",
         {"onError('Invalid date specified in hand history')",
          "onError('Was not able to fetch info from hand info line: \"CoinPoker Hand #3: Hold\\'em No Limit "
          "(0.05/0.10) 2023/13/45 25:61:00 GMT\"')"},
         {"onError", "onHandBegin"}},
        {"a table line without button", header() + "Table 'Cobra' 6-max\n",
         {"onError('Was not able to fetch info from table info line: \"Table \\'Cobra\\' 6-max\" (Hand #1001)')"},
         {"onError", "onHandInfo"}},
        {"a seat without chips seats nobody", header() + kTable + "Seat 1: Ann (0.00 in chips)\nSeat 2: Bob (3 in chips)\n",
         {"onPlayerInfo(2, 'Bob', 3, 0, false, '', 0)"}, {"onPlayerInfo", "onError"}},
        {"a stack written as 0", header() + kTable + "Seat 2: Bob (0 in chips)\n",
         {"onError('Player Bob is without chips. (Hand #1001)')"}, {"onPlayerInfo", "onError"}},
        {"seat 0", header() + kTable + "Seat 0: Bob (3.00 in chips)\n",
         {"onError('Player Bob has no seat. (Hand #1001)')"}, {"onPlayerInfo", "onError"}},
        {"a seat above the table size", header() + kTable + "Seat 7: Bob (3.00 in chips)\n",
         {"onError('Player Bob has seat {7} that is bigger then max seats. (Hand #1001)')"}, {"onPlayerInfo", "onError"}},
        {"a summary in the seat section", header() + kTable + kSeats + "*** SUMMARY ***\n",
         {"onWarning('Encountered cancelled hand history.', false)"}, {"onWarning", "onActionBegin"}},
        {"an unknown seat-section line", header() + kTable + kSeats + "Ann: dances\n",
         {"onError('Unrecognized line with players actions \"Ann: dances\" (Hand #1001)')"}, {"onError"}},
        {"a cancelled hand ends without a hand end", header() + kTable + kSeats + "*** HAND CANCELLED ***\nAnn: x\n\n",
         {}, {"onError", "onHandEnd", "onActionBegin"}},
    });
}

TEST_F(CoinPokerParser, ForcedBets)
{
    // With Cid's big blind already posted, Ann's 0.10 is dead in full. Her combined post of 0.15
    // is split instead: 0.10 is the live big blind and the remaining 0.05 is dead. Where nobody
    // posts a big blind, the flags of onActionBegin change from 0x200 to 0x400000200.
    expectRows({
        {"blinds and the start of the action", header() + kTable + kSeats + kBlinds,
         {"onBlindPostSmall('Bob', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)", "onActionBegin(0x200)"}},
        {"a name holding 'small' posts a big blind read as a small one",
         header() + kTable + "Seat 1: smallfry (10.00 in chips)\nsmallfry: posts big blind 0.10\n",
         {"onBlindPostSmall('smallfry', 0.1, 0)"}, {"onBlindPostSmall", "onBlindPostBig"}},
        {"a second big blind is dead",
         header() + kTable + kSeats + "Cid: posts big blind 0.10\nAnn: posts big blind 0.10\n",
         {"onBlindPostBig('Cid', 0.1, 0)", "onBlindPostDead('Ann', 0.1)"}, {"onBlindPostBig", "onBlindPostDead"}},
        {"a dead blind with the big blind",
         header() + kTable + kSeats + "Cid: posts big blind 0.10\nAnn: posts small blind (dead) and big blind 0.15\n",
         {"onBlindPostBig('Cid', 0.1, 0)", "onBlindPostDead('Ann', 0.05)", "onBlindPostBig('Ann', 0.1, 0)"},
         {"onBlindPostBig", "onBlindPostDead"}},
        {"antes, a straddle, no big blind flagged",
         header() + kTable + kSeats +
             "Ann: posts the ante 0.01\nBob: posts the ante 0.01 and is all-in\nCid: posts straddle 0.20\n"
             "*** HOLE CARDS ***\n",
         {"onAntePost('Ann', 0.01)", "onAntePost('Bob', 0.01)", "onStraddle('Cid', 0.2)", "onActionBegin(0x400000200)"}},
        {"a player who did not post stops contesting; chat is ignored",
         header() + kTable + kSeats + "Ann: didn't post\nBob said, \"hi\"\nBob: has timed out\n*** HOLE CARDS ***\n",
         {"onActionBegin(0x400000200)"}, {"onActionBegin", "onError"}},
    });

    // The ledger is read from the parser itself, as no event carries it. The text stops before the
    // hole cards, so the values are those left by the forced bets alone.
    CoinPokerHandHistory parser;
    feedText(parser, wxString::FromUTF8(header() + kTable + kSeats +
                                        "Bob: posts small blind 0.05\nCid: posts big blind 0.08 and is all-in\n"));
    // Cid has 0.08 left, less than the full blind. What the others must match is still 2 x 0.05 =
    // 0.10, while the ledger below holds the 0.08 he really paid. Taking 0.08 for both would make
    // the later calls too small.
    EXPECT_NEAR(parser.currentBet(), 0.1, 1e-9) << "an all-in big blind counts as twice the small blind";
    EXPECT_NEAR(parser.ledgerBet("Cid"), 0.08, 1e-9);
}

// The ledger keeps what a player has put in on the street, and later calls, uncalled bets and
// winnings are worked out against it. A raise written with "to" sets the total, so adding it to an
// earlier blind would count that blind twice.
TEST_F(CoinPokerParser, RaiseRulesAndTheLedger)
{
    struct Row
    {
        const char* what;
        std::string actions;
        const char* event;
        const char* player;
        double ledger;
    };
    // Bob has 0.05 in as small blind, and his raise to 0.30 leaves 0.30 in the ledger, not 0.35.
    // Ann has posted nothing, so her raise by 0.20 without a total stands at 0.20. In the all-in
    // call the amount is followed by more words and has to end at the blank, giving 0.10.
    const std::vector<Row> rows = {
        {"a raise to a total", "Ann: raises 0.20 to 0.30\n", "onPreflopAction('Ann', raise, 0.3, false, -1)", "Ann", 0.3},
        {"a small blind's raise replaces its blind", "Bob: raises 0.20 to 0.30\n",
         "onPreflopAction('Bob', raise, 0.3, false, -1)", "Bob", 0.3},
        {"a raise by an amount all-in", "Ann: raises 0.20 and is all-in\n",
         "onPreflopAction('Ann', raise, 0.2, true, -1)", "Ann", 0.2},
        {"a raise to a total all-in", "Ann: raises 0.20 to 0.30 and is all-in\n",
         "onPreflopAction('Ann', raise, 0.3, true, -1)", "Ann", 0.3},
        {"a call read again up to the blank", "Ann: calls 0.10 and is all-in\n",
         "onPreflopAction('Ann', call, 0.1, true, -1)", "Ann", 0.1},
        {"a call in money", "Ann: calls " + kTug + "0.10\n", "onPreflopAction('Ann', call, 0.1, false, -1)", "Ann", 0.1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CoinPokerDispatchHandHistory parser;
        const std::string text = header() + kTable + kSeats + kBlinds + row.actions;
        // The answer is not checked here, but the call is needed: without a chosen layout the
        // dispatcher drops the lines and no action would be recorded.
        parser.supportsHistory("", wxString::FromUTF8(text));
        ParseEventRecorder recorder(parser);
        feedText(parser, wxString::FromUTF8(text));
        const std::vector<wxString> actions = recorder.eventsNamed("onPreflopAction");
        // Stops the test when there is not exactly one action, since the next line reads the first
        // element and would run past an empty list.
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].utf8_string(), row.event);
        EXPECT_NEAR(parser.ledgerBet(row.player), row.ledger, 1e-9);
    }
}

// Calls are reported by the amount added and raises by the new total: Cid's call is 0.2 although
// he then has 0.30 in, the same as Ann after her raise to 0.3. The first flag of onWinner is true
// where the pot is won without a show-down and false where cards were shown.
TEST_F(CoinPokerParser, StreetsAndSummary)
{
    // Worked amounts: Ann bets 6.00 and Cid can call 4.00, so 2 goes back to her, although the
    // text has no uncalled line, and the pot is 5 + 5 + 0.05 = 10.05. Cid's claimed 5.00 is cut to
    // 0.15, the two blinds. Streets after the first show-down belong to board 1, and the winners
    // carry the board's index, or -1 with a single board. The player_cards number counts seat
    // lines from 0: 1 is Bob in seat 2, and 5 lies beyond the three lines and gives nothing.
    expectRows({
        {"the whole hand", cashHand() + "\n",
         {"onDownCards('Ann', [Ah Kd], true)", "onPreflopAction('Ann', raise, 0.3, false, -1)",
          "onPreflopAction('Bob', fold, 0, false, -1)", "onPreflopAction('Cid', call, 0.2, false, -1)",
          "onFlop('2c', '7d', '9h', 0)", "onFlopAction('Cid', check, 0, false, -1)",
          "onFlopAction('Ann', bet, 0.4, false, -1)", "onFlopAction('Cid', fold, 0, false, -1)",
          "onUncalledBet('Ann', 0.4, true)", "onActionEnd()", "onWinner('Ann', 0.63, true, false, -1)",
          "onHandEnd(0.63, 0.02, false, 0)"}},
        {"rake written as CC",
         header() + kTable + kSeats + kBlinds +
             "Ann: folds\nBob: calls 0.05\nCid: checks\n*** SUMMARY ***\nTotal pot 0.20 | CC 0.01\n"
             "Seat 2: Bob showed [Ah Ad] and won (0.19)\nSeat 3: Cid showed [2c 3d] and lost\n\n",
         {"onWinner('Bob', 0.19, false, false, -1)", "onHandEnd(0.19, 0.01, false, 0)"}},
        {"a pot line without its bar ends no hand",
         header() + kTable + kSeats + kBlinds + "Ann: folds\nBob: folds\n*** SUMMARY ***\nTotal pot 0.15\n\n", {},
         {"onHandEnd"}},
        {"an unknown verb is warned and gives no action",
         header() + kTable + kSeats + kBlinds + "Ann: dances wildly\n",
         {"onWarning('{FILE}Unknown action \"dances\"', false)"}, {"onWarning", "onPreflopAction"}},
        {"shows in a street is a show-down, a said line no action",
         header() + kTable + kSeats + kBlinds + "Ann: shows [Ah Kd]\nAnn said, \"gg: nice\"\n",
         {"onShowdown('Ann', [Ah Kd], false)"}, {"onShowdown", "onPreflopAction", "onWarning"}},
        {"a flop of two cards abandons the hand",
         header() + kTable + kSeats + kBlinds + "*** FLOP *** [2c 7d]\nAnn: checks\n\n",
         {"onError('Invalid flop line encountered: *** FLOP *** [2c 7d] (Hand #1001)')"},
         {"onError", "onFlop", "onFlopAction", "onHandEnd"}},
        {"an uncalled bet and, at the game's end, the lone top bet returned",
         header() + kTable + kSeats + kBlinds +
             "Ann: raises 0.90 to 1.00\nBob: folds\nCid: calls 0.90\n*** FLOP *** [2c 7d 9h]\nCid: checks\n"
             "Ann: bets 6.00\nCid: calls 4.00 and is all-in\n*** SHOW DOWN ***\nGame ended\nTotal pot 10.05 | Rake 0\n"
             "Seat 1: Ann showed [Ah Kd] and won (10.05)\nSeat 3: Cid showed [2d 3d] and lost\n\n",
         {"onUncalledBet('Ann', 2, true)", "onWinner('Ann', 10.05, false, false, -1)",
          "onHandEnd(10.05, 0, false, 0)"}},
        {"winnings above the ledger are capped",
         header() + kTable + kSeats + kBlinds +
             "Ann: folds\nBob: folds\n*** SUMMARY ***\nTotal pot 0.15 | Rake 0\nSeat 3: Cid collected (5.00)\n\n",
         {"onWinner('Cid', 0.15, true, false, -1)"}},
        {"a second board in the summary and winnings per board",
         header() + kTable + kSeats + kBlinds +
             "Ann: raises 4.90 to 5.00 and is all-in\nBob: folds\nCid: calls 4.90 and is all-in\n"
             "*** FLOP *** [2c 7d 9h]\n*** TURN *** [2c 7d 9h] [Ts]\n*** RIVER *** [2c 7d 9h Ts] [Js]\n"
             "*** SHOW DOWN ***\nAnn collected 5.00 from pot\n"
             "*** FLOP *** [3c 4d 5h]\n*** TURN *** [3c 4d 5h] [6s]\n*** RIVER *** [3c 4d 5h 6s] [Qs]\n"
             "*** SHOW DOWN ***\nCid collected 5.05 from pot\n*** SUMMARY ***\nTotal pot 10.05 | Rake 0\n"
             "Seat 1: Ann showed [Ah Kd] and won (5.00)\nSeat 3: Cid showed [2d 3d] and won (5.05)\n\n",
         {"onFlop('2c', '7d', '9h', 0)", "onTurn('Ts', 0)", "onRiver('Js', 0)", "onFlop('3c', '4d', '5h', 1)",
          "onTurn('6s', 1)", "onRiver('Qs', 1)", "onWinner('Ann', 5, false, false, 0)",
          "onWinner('Cid', 5.05, false, false, 1)"}},
        {"player_cards by seat-line position",
         header() + kTable + kSeats + kBlinds +
             "Ann: folds\nBob: folds\n*** SUMMARY ***\nplayer_cards: 1 Ah  Kd\nplayer_cards: 5 2c 2d\n",
         {"onDownCards('Bob', [Ah Kd], true)"}},
        {"a seat line neither collecting nor winning",
         header() + kTable + kSeats + kBlinds + "Ann: folds\nBob: folds\n*** SUMMARY ***\nSeat 3: Cid sat there\n",
         {"onWarning('{FILE}Unrecognized summary line \"Seat 3: Cid sat there\"', false)"}, {"onWarning", "onWinner"}},
    });
}

// A header met before the hand in progress reached its empty line ends that hand and
// starts the new one, so no hand of a file without separating lines is lost.
TEST_F(CoinPokerParser, HeaderWithoutEmptyLineStartsTheNextHand)
{
    // This hand breaks off before its summary, so it has no result that could be stored. The next
    // header has to report it as an error and still be read as the start of hand 2002.
    const std::string preflopCut = header("2001") + kTable + kSeats + kBlinds + "Ann: folds\n";
    // The kinds listed include onError and onHandEnd, so the rows fix which end the first hand
    // gets. After a summary it is a normal end without an error; from the seat section or the
    // betting it is an error without a hand end. In the three rows hand 2002 comes through whole.
    expectRows({
        {"after the summary: the hand ends as at its empty line", cashHand("2001") + cashHand("2002") + "\n",
         {"onHandBegin('2001', 2023-05-01 10:00:00, 0x200)", "onHandEnd(0.63, 0.02, false, 0)",
          "onHandBegin('2002', 2023-05-01 10:00:00, 0x200)", "onHandEnd(0.63, 0.02, false, 0)"},
         {"onHandBegin", "onHandEnd", "onError"}},
        {"before the summary: an unexpected end, then the new hand", preflopCut + cashHand("2002") + "\n",
         {"onHandBegin('2001', 2023-05-01 10:00:00, 0x200)",
          "onError('Encountered unexpected end of hand history. (Hand #2001)')",
          "onHandBegin('2002', 2023-05-01 10:00:00, 0x200)", "onHandEnd(0.63, 0.02, false, 0)"},
         {"onHandBegin", "onHandEnd", "onError"}},
        {"in the seat section", header("2001") + kTable + kSeats + cashHand("2002") + "\n",
         {"onHandBegin('2001', 2023-05-01 10:00:00, 0x200)", "onError('Encountered unexpected end of hand history. (Hand #2001)')",
          "onHandBegin('2002', 2023-05-01 10:00:00, 0x200)", "onHandEnd(0.63, 0.02, false, 0)"},
         {"onHandEnd", "onError", "onHandBegin"}},
    });
    // Both hands reach the builder whole, the money of each balanced.
    const std::string text = cashHand("2001") + cashHand("2002") + "\n";
    // The events alone do not prove that the first hand is complete when the second begins.
    // Passing both through the builder shows that neither loses its money nor mixes it with the
    // other's.
    const SiteTestKit::Build built = SiteTestKit::build(source(text), text);
    ASSERT_EQ(built.hands.size(), 2u);
    // Adds a failure for each fault and goes on, so one run shows the faults of both hands.
    for (const std::string& fault : built.moneyFaults())
        ADD_FAILURE() << fault;
}

TEST_F(CoinPokerParser, HandsThroughTheBuilder)
{
    // Hand 3002 tests a raise over a player's own bet. Both players put in 0.10 before the flop;
    // on it Bob bets 0.20, Cid raises to 0.60 and Bob adds 0.40, which makes 0.60 each. The pot is
    // 0.20 + 1.20 = 1.40, and less the rake of 0.03 Bob wins 1.37. An empty line separates the two
    // hands here.
    const std::string text = cashHand("3001") + "\n" +
                             header("3002") + kTable + kSeats + kBlinds +
                             "Ann: folds\nBob: calls 0.05\nCid: checks\n*** FLOP *** [2c 7d 9h]\nBob: bets 0.20\n"
                             "Cid: raises 0.40 to 0.60\nBob: calls 0.40\n*** TURN *** [2c 7d 9h] [Ts]\nBob: checks\n"
                             "Cid: checks\n*** RIVER *** [2c 7d 9h Ts] [Js]\nBob: checks\nCid: checks\n"
                             "*** SHOW DOWN ***\nBob: shows [Ah Ad]\nCid: shows [2d 3d]\nBob collected 1.37 from pot\n"
                             "*** SUMMARY ***\nTotal pot 1.40 | Rake 0.03\n"
                             "Seat 2: Bob (small blind) showed [Ah Ad] and won (1.37)\n"
                             "Seat 3: Cid (big blind) showed [2d 3d] and lost\n\n";
    const SiteTestKit::Build built = SiteTestKit::build(source(text), text);
    // The count has to hold before the second hand is read below. If it fails, the first parse
    // error is printed, with an empty string where there was none, so that the message itself does
    // not read past the list.
    ASSERT_EQ(built.hands.size(), 2u) << (built.errors.empty() ? std::string() : built.errors[0].text);
    for (const std::string& fault : built.moneyFaults())
        ADD_FAILURE() << fault;
    // The number shows that the hands are kept in the order of the text and that the second did
    // not keep the number of the first.
    EXPECT_EQ(built.hands[1].hand_number, "3002");
}
} // namespace
