// Action lines and what surrounds them: verbs, amounts, all-ins and the cap phrase, names
// that contain ": " or "[", cards on fold and show lines, uncalled bets (taken back after
// a dead blind went all-in), street markers of hands run twice, the lines that start the
// summary, and the pot line's fields. Then whole hands with dead blinds, straddles,
// all-in raises, a capped game and a run-it-twice board.
#include "PokerStarsTestParser.h"

using namespace PokerStarsTest;

namespace
{
class PokerStarsActionsTest : public Fixture
{
};

// The common head of the whole hands below. It ends with a line break so that seat lines can be
// appended directly, and it makes seat 1 the button of a $0.05/$0.10 table, which the posts in
// those hands follow.
const char* const kHandStart = "PokerStars Hand #7001:  Hold'em No Limit ($0.05/$0.10 USD) - 2024/01/15 12:00:00 ET\n"
                               "Table 'Alpha' 6-max Seat #1 is the button\n";

// The events from the hand's first action on.
std::vector<wxString> fromActionBegin(const std::vector<wxString>& events)
{
    // The marker event itself is left out, so an expected list starts with the first event after
    // it.
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].StartsWith("onActionBegin"))
            return std::vector<wxString>(events.begin() + static_cast<long>(i) + 1, events.end());
    // With no marker the result is empty, and the callers' size assertion stops the test there.
    return {};
}
}

// Runs parseAction on one line at a time and compares its four output values and the events it
// reports. The outputs are filled beforehand with values that no betting line here yields, so a
// row can also require that an output was left untouched.
TEST_F(PokerStarsActionsTest, ParsesActionLines)
{
    struct Case
    {
        const char* line;
        // Goes into the parser's tourney_flags before the line is parsed.
        const char* flags;
        // "in" is the value put in beforehand, so a row that expects it requires that the player
        // was not written.
        const char* player;
        // Held as an int so that a row can expect -5, the preset value for a kind that was not
        // written.
        int kind;
        // A row that expects -1 requires an untouched amount; folds and checks must write 0.
        double amount;
        // Preset to true, so the rows that expect false prove that the flag is cleared and not
        // merely left alone.
        bool allIn;
        // The complete recorded text; an empty string requires that the line reported nothing.
        const char* events;
    };
    // Amounts drop the currency sign and the thousands comma, so "bets 1,500" gives 1500. A verb
    // has to match as a whole word: "raisesx" is no raise. Shown cards write the kind as e_none
    // but leave player, amount and all-in at their presets, while a bare "shows" without cards
    // fills in all four.
    const Case cases[] = {
        {"Ann: folds", "", "Ann", HandHistory::e_fold, 0, false, ""},
        {"Ann: checks", "", "Ann", HandHistory::e_check, 0, false, ""},
        {"Ann: calls $0.10", "", "Ann", HandHistory::e_call, 0.10, false, ""},
        {"Ann: bets 1,500", "", "Ann", HandHistory::e_bet, 1500, false, ""},
        // A raise gives its total.
        {"Ann: raises $2 to $6", "", "Ann", HandHistory::e_raise, 6, false, ""},
        {"Ann: raises $2 to $6 and is all-in", "", "Ann", HandHistory::e_raise, 6, true, ""},
        {"  Ann: calls €5 and is all-in", "", "Ann", HandHistory::e_call, 5, true, ""},
        // The cap: the call is all-in for what it names; the rest of the phrase is no amount.
        {"Ann: calls 150 and has reached the 300 cap", "", "Ann", HandHistory::e_call, 150, true, ""},
        {"Ann: bets $0.20 and is all-in and has reached the $0.30 cap", "", "Ann", HandHistory::e_bet, 0.20, true, ""},
        // Power Up tournaments.
        {"Ann: raises 200 to 400 and is all-in (and freezes the current board cards)", "p", "Ann",
         HandHistory::e_raise, 400, true, ""},
        {"Ann: folds [Ah Kd]", "", "Ann", HandHistory::e_fold, 0, false, "onShowdown('Ann', [Ah Kd], true)"},
        {"Ann: shows", "", "Ann", HandHistory::e_none, 0, false, ""},
        // Shown cards are a show-down and nothing else.
        {"Ann: shows [Ah Kd] (a pair)", "", "in", HandHistory::e_none, -1, true, "onShowdown('Ann', [Ah Kd], false)"},
        // Verbs of no betting action write nothing.
        {"Ann: mucks hand", "", "in", -5, -1, true, ""},
        {"Ann: sits out", "", "in", -5, -1, true, ""},
        {"Ann: raisesx $2 to $6", "", "in", -5, -1, true, ""},
    };
    for (const Case& c : cases)
    {
        // A new parser per row keeps flags and remembered posters of one line from affecting the
        // next.
        Parser parser;
        // Shown cards must fit the game.
        parser.onHandInfo("Holdem", "Cash", "Alpha", "$0.10 NL", "", 6);
        // Attached after onHandInfo, so that the setup call does not appear in the text compared
        // below.
        ParseEventRecorder recorder(parser);
        parser.tourney_flags = c.flags;
        wxString player = "in";
        HandHistory::e_action kind = static_cast<HandHistory::e_action>(-5);
        double amount = -1;
        bool allIn = true;
        parser.parseAction(u8(c.line), player, kind, amount, allIn);
        EXPECT_EQ(player, c.player) << c.line;
        EXPECT_EQ(static_cast<int>(kind), c.kind) << c.line;
        // Amounts are doubles read from decimal text, so they are compared with a tolerance.
        EXPECT_NEAR(amount, c.amount, 1e-9) << c.line;
        EXPECT_EQ(allIn, c.allIn) << c.line;
        EXPECT_EQ(recorder.text(), c.events) << c.line;
    }
}

// The same line is parsed twice, first without and then with name_has_colon, to show that the seat
// list is consulted for such names when the mark is set.
TEST_F(PokerStarsActionsTest, FindsNamesThatContainAColonAmongTheSeated)
{
    Parser parser;
    parser.seat_names[0] = "Ann";
    parser.seat_names[3] = "Bob: the Great";
    wxString player;
    HandHistory::e_action kind = HandHistory::e_none;
    double amount = 0;
    bool allIn = false;

    // Without the mark the name ends at the first ": ", and the verb is not read.
    parser.parseAction("Bob: the Great: calls $1", player, kind, amount, allIn);
    // Cut at the first ": ", the remainder is "the Great: calls $1", which starts with no known
    // verb, so neither player nor kind is filled in.
    EXPECT_EQ(player, "");
    EXPECT_EQ(kind, HandHistory::e_none);

    parser.name_has_colon = true;
    parser.parseAction("Bob: the Great: calls $1", player, kind, amount, allIn);
    EXPECT_EQ(player, "Bob: the Great");
    EXPECT_EQ(kind, HandHistory::e_call);
    EXPECT_NEAR(amount, 1.0, 1e-9);
    // A seated name without a colon must still be read correctly while the mark is set.
    parser.parseAction("Ann: raises $1 to $3", player, kind, amount, allIn);
    EXPECT_EQ(player, "Ann");
    EXPECT_NEAR(amount, 3.0, 1e-9);
}

// Follows the state that decides the last argument of onUncalledBet. An all-in by someone recorded
// as a dead blind poster sets dead_blind_allin, and uncalled bets returned from then on are
// reported with true.
TEST_F(PokerStarsActionsTest, AnAllInDeadBlindPosterMakesUncalledBetsTakenBack)
{
    Parser parser;
    ParseEventRecorder recorder(parser);
    // The map holds true for a player who posted a dead blind; other names may be present with
    // false.
    parser.dead_blind_posters["Dee"] = true;
    wxString player;
    HandHistory::e_action kind = HandHistory::e_none;
    double amount = 0;
    bool allIn = false;
    parser.parseAction("Ann: raises $1 to $3 and is all-in", player, kind, amount, allIn);
    // Ann goes all-in but posted no dead blind, so the flag must stay off.
    EXPECT_FALSE(parser.dead_blind_allin);
    // The count is taken before the operator[] on the next line, because that operator would
    // itself insert a missing entry and hide whether parseAction had added it.
    EXPECT_EQ(parser.dead_blind_posters.count("Ann"), 1u);
    EXPECT_FALSE(parser.dead_blind_posters["Ann"]);
    EXPECT_TRUE(parser.processUncalled("Uncalled bet ($2) returned to Ann"));
    parser.parseAction("Dee: calls $2.85 and is all-in", player, kind, amount, allIn);
    EXPECT_TRUE(parser.dead_blind_allin);
    EXPECT_TRUE(parser.processUncalled(u8("Uncalled bet (€5) returned to Bob")));
    // Bob has no action in this test, so his entry can come only from processUncalled. Code that
    // uses this map must test the value, not the mere presence of a name.
    EXPECT_EQ(parser.dead_blind_posters.count("Bob"), 1u);
    // The same kind of line gives false before Dee's all-in and true after it.
    EXPECT_EQ(recorder.text(), u8("onUncalledBet('Ann', 2, false)\nonUncalledBet('Bob', 5, true)"));

    // Antes with an all-in forced post take it back too.
    Parser antes;
    // A separate parser, since dead_blind_allin is already set on the first one and would decide
    // the result by itself.
    ParseEventRecorder anteEvents(antes);
    antes.max_ante = "25";
    antes.forced_post_allin = true;
    EXPECT_TRUE(antes.processUncalled("Uncalled bet (150) returned to Cid"));
    // The ante stays set while the forced-post mark is cleared, so the ante alone must not cause a
    // take-back.
    antes.forced_post_allin = false;
    EXPECT_TRUE(antes.processUncalled("Uncalled bet (150) returned to Cid"));
    // The phrase has to start the line. The refused line must report nothing either, which is why
    // the text below has two events for three calls.
    EXPECT_FALSE(antes.processUncalled("Cid: Uncalled bet (150) returned to Cid"));
    EXPECT_EQ(anteEvents.text(), "onUncalledBet('Cid', 150, true)\nonUncalledBet('Cid', 150, false)");
}

TEST_F(PokerStarsActionsTest, ExtractsCardsAndShowsThem)
{
    Parser parser;
    EXPECT_EQ(ParseEventRecorder::formatCards(parser.extractCards("Dealt to Ann [Ah Kd]")), "[Ah Kd]");
    // The last bracket group counts: on a turn line that is the new card, not the board repeated
    // before it.
    EXPECT_EQ(ParseEventRecorder::formatCards(parser.extractCards("*** TURN *** [2c 7d 9h] [Ts]")), "[Ts]");
    // A line cut off before the closing bracket still gives its cards.
    EXPECT_EQ(ParseEventRecorder::formatCards(parser.extractCards("Ann: shows [Ah Kd")), "[Ah Kd]");
    EXPECT_EQ(parser.extractCards("Ann: folds").getCount(), 0);

    // A seated name with a bracket in it is passed over first.
    parser.seat_names[2] = "[Ann]";
    const wxString line = "[Ann]: shows [Ah Kd]";
    parser.name_has_bracket = true;
    // Without passing over the name, the bracket in "[Ann]" would be taken for the start of a card
    // list. An empty card set is formatted as "[]".
    EXPECT_EQ(ParseEventRecorder::formatCards(parser.extractCards("[Ann]: folds")), "[]");
    EXPECT_EQ(ParseEventRecorder::formatCards(parser.extractCards(line)), "[Ah Kd]");

    parser.onHandInfo("Holdem", "Cash", "Alpha", "$0.10 NL", "", 6);
    ParseEventRecorder recorder(parser);
    EXPECT_TRUE(parser.showCards(line, "[Ann]", true));
    // No cards on the line means false and no event, so the caller can tell a show from a muck.
    EXPECT_FALSE(parser.showCards("[Ann]: mucks hand", "[Ann]", true));
    EXPECT_EQ(recorder.text(), "onShowdown('[Ann]', [Ah Kd], true)");
}

// isActionLine is not a pure query: with the matching tournament flag it reports some lines as
// replayer messages while it answers.
TEST_F(PokerStarsActionsTest, TellsActionLines)
{
    Parser parser;
    ParseEventRecorder recorder(parser);
    EXPECT_TRUE(parser.isActionLine("Ann: folds"));
    // Chat that contains ": " passes as an action line here, so this answer alone does not prove a
    // betting action.
    EXPECT_TRUE(parser.isActionLine("Ann said, \"hi: there\""));
    EXPECT_FALSE(parser.isActionLine("Uncalled bet ($2) returned to Ann"));
    EXPECT_FALSE(parser.isActionLine("*** FLOP *** [2c 7d 9h]"));
    // Leading asterisks do not rule a line out, since they can belong to a player name; the
    // summary marker is refused even when ": " follows it.
    EXPECT_TRUE(parser.isActionLine("***Ann***: folds"));
    EXPECT_FALSE(parser.isActionLine("*** SUMMARY ***: {Rake: $1}"));
    EXPECT_FALSE(parser.isActionLine("Ann plays Reload"));
    // Up to here no tournament flags are set, so "plays Reload" was refused without a message.
    EXPECT_TRUE(recorder.events().empty());

    // The letter p, used alone in the action table above, must also be found next to another
    // letter.
    parser.tourney_flags = "Sp";
    EXPECT_TRUE(parser.isActionLine("Ann plays Reload"));
    EXPECT_TRUE(parser.isActionLine("*** NEW BOARD *** [2c 7d 9h]"));
    EXPECT_EQ(recorder.text(), "onReplayerMessage('Ann plays Reload')\nonReplayerMessage('*** NEW BOARD *** [2c 7d 9h]')");
}

// Sets a section number, passes one line to checkNextSection and compares the new section, the
// events and the run-it-twice mark. In these rows hole cards lead to 4, the flop to 5, the turn to
// 6, the river to 7 and the summary to 8.
TEST_F(PokerStarsActionsTest, MovesBetweenSectionsOnMarkers)
{
    struct Case
    {
        const char* line;
        int before;
        int after;
        // The start of the recorded text, or an empty string when nothing may be recorded.
        const char* events;
        bool runItTwice;
    };
    // The second flop arrives when the first board is complete, so it reports board 1 and leaves
    // the section at 7. A "collected" line ends the action even before the summary marker, but the
    // same word inside chat must not. Numbered show-downs set the run-it-twice mark in both
    // spellings, while the plain one does not.
    const Case cases[] = {
        {"*** HOLE CARDS ***", 3, 4, "", false},
        {"*** FLOP *** [2c 7d 9h]", 4, 5, "onFlop('2c', '7d', '9h', 0)", false},
        {"*** FIRST FLOP *** [2c 7d 9h]", 4, 5, "onFlop('2c', '7d', '9h', 0)", false},
        {"*** SECOND FLOP *** [3c 8d Th]", 7, 7, "onFlop('3c', '8d', 'Th', 1)", false},
        {"*** TURN *** [2c 7d 9h] [Ts]", 5, 6, "onTurn('Ts', 0)", false},
        {"*** RIVER *** [2c 7d 9h Ts] [Js]", 6, 7, "onRiver('Js', 0)", false},
        {"*** SECOND SHOW DOWN ***", 7, 7, "", true},
        {"*** FIRST SHOWDOWN ***", 7, 7, "", true},
        {"*** SHOW DOWN ***", 7, 7, "", false},
        {"*** SUMMARY ***", 6, 8, "onActionEnd()", false},
        {"Ann collected $5 from pot", 7, 8, "onActionEnd()", false},
        {"Ann said, \"I collected $5 \"", 7, 7, "", false},
        {"Ann has timed out", 5, 5, "", false},
    };
    for (const Case& c : cases)
    {
        Parser parser;
        ParseEventRecorder recorder(parser);
        recorder.skip("onLine");
        // Gives the parser a hand with a flop and a turn already dealt; the events of this setup
        // are cleared before the line under test.
        parser.onHandBegin("1", wxDateTime::Now(), 0);
        parser.onFlop("2c", "7d", "9h", 0);
        parser.onTurn("Ts", 0);
        recorder.clear();
        // Set after the setup calls, so that the row's own section is the one in force.
        parser.section = c.before;
        parser.checkNextSection(c.line);
        EXPECT_EQ(parser.section, c.after) << c.line;
        EXPECT_TRUE(recorder.text().StartsWith(c.events)) << c.line << ": " << recorder.text();
        // StartsWith accepts any text when the expected string is empty, so rows without events
        // need this exact comparison.
        if (*c.events == '\0')
        {
            EXPECT_EQ(recorder.text(), "") << c.line;
        }
        EXPECT_EQ(parser.run_it_twice_showdown, c.runItTwice) << c.line;
    }
}

TEST_F(PokerStarsActionsTest, NumbersTheBoardsAndReadsThePotLine)
{
    Parser parser;
    // A plain marker and FIRST both mean board 0, so hands run once and the first board of several
    // share an index; SECOND, THIRD and FOURTH give 1, 2 and 3.
    EXPECT_EQ(parser.boardIndex("*** FLOP *** [2c 7d 9h]"), 0);
    EXPECT_EQ(parser.boardIndex("*** FIRST FLOP *** [2c 7d 9h]"), 0);
    EXPECT_EQ(parser.boardIndex("*** SECOND TURN *** [2c 7d 9h] [Ts]"), 1);
    EXPECT_EQ(parser.boardIndex("*** THIRD RIVER *** [2c 7d 9h Ts] [Js]"), 2);
    EXPECT_EQ(parser.boardIndex("*** FOURTH FLOP *** [2c 7d 9h]"), 3);

    const wxString pot = "Total pot $10.50 | Rake $0.50 | Jackpot $0.25  | Bingo $0.10";
    // The value begins right after the key, so the blank before "$0.25" stays unless the key
    // includes it, as "Bingo " does. The blanks before the next bar are dropped.
    EXPECT_EQ(getDelimitedTokens(pot, "Jackpot", '|'), " $0.25");
    EXPECT_EQ(getDelimitedTokens(pot, "Bingo ", '|'), "$0.10");
    EXPECT_EQ(getDelimitedTokens("Total pot $10.50 | Rake $0.50", "Jackpot", '|'), "");
    // The text is a\|Jackpot 1|b: a backslash before the first bar does not keep the key from
    // being found, and the value ends at the next bar.
    EXPECT_EQ(getDelimitedTokens("a\\|Jackpot 1|b", "Jackpot", '|'), " 1");
}

// Dee's $3 stack is used up by the $0.15 dead blind and the $2.85 raise, which makes her the
// all-in dead blind poster. Ann's raise to $9.85 is then $7 more than Dee can match, and that is
// the uncalled bet.
TEST_F(PokerStarsActionsTest, AHandWithDeadBlindsAStraddleAndAllInRaises)
{
    const wxString text = u8(kHandStart) +
                          "Seat 1: Ann ($10 in chips)\n"
                          "Seat 2: Ben ($10 in chips)\n"
                          "Seat 3: Cid ($10 in chips)\n"
                          "Seat 4: Dee ($3 in chips)\n"
                          "Ben: posts small blind $0.05\n"
                          "Cid: posts big blind $0.10\n"
                          "Dee: posts small & big blinds $0.15\n"
                          "Ann: posts straddle $0.20\n"
                          "*** HOLE CARDS ***\n"
                          "Dealt to Ann [Ah Kd]\n"
                          "Dee: raises $2.65 to $2.85 and is all-in\n"
                          "Ann: raises $7 to $9.85 and is all-in\n"
                          "Ben: folds\n"
                          "Cid: folds\n"
                          "Uncalled bet ($7) returned to Ann\n"
                          "*** FLOP *** [2c 7d 9h]\n"
                          "*** TURN *** [2c 7d 9h] [Ts]\n"
                          "*** RIVER *** [2c 7d 9h Ts] [Js]\n"
                          "*** SHOW DOWN ***\n"
                          "Dee: shows [Qc Qd] (a pair of Queens)\n"
                          "Ann: shows [Ah Kd] (high card Ace)\n"
                          "Dee collected $5.85 from pot\n"
                          "*** SUMMARY ***\n"
                          "Total pot $6.05 | Rake $0.20\n"
                          "Seat 1: Ann (button) showed [Ah Kd] and lost with high card Ace\n"
                          "Seat 4: Dee showed [Qc Qd] and won ($5.85) with a pair of Queens\n"
                          "\n";
    const std::vector<wxString> events = parse(text);
    const std::vector<wxString> posts = {"onBlindPostSmall('Ben', 0.05, 0)", "onBlindPostBig('Cid', 0.1, 0)",
                                         "onBlindPostDead('Dee', 0.15)", "onStraddle('Ann', 0.2)"};
    // The text before the bracket is the event name; comparing with a one-element list requires
    // exactly one event of that name with these arguments.
    for (const wxString& post : posts)
        EXPECT_EQ(named(events, post.BeforeFirst('(').utf8_str()), std::vector<wxString>{post});
    const std::vector<wxString> actions = fromActionBegin(events);
    const std::vector<wxString> expected = {
        "onDownCards('Ann', [Ah Kd], true)",
        "onPreflopAction('Dee', raise, 2.85, true, -1)",
        "onPreflopAction('Ann', raise, 9.85, true, -1)",
        "onPreflopAction('Ben', fold, 0, false, -1)",
        "onPreflopAction('Cid', fold, 0, false, -1)",
        // The dead-blind poster went all-in: the returned amount is taken off at once.
        "onUncalledBet('Ann', 7, true)",
        "onFlop('2c', '7d', '9h', 0)",
        "onTurn('Ts', 0)",
        "onRiver('Js', 0)",
        "onActionEnd()",
    };
    // Must stay ahead of the comparison: with fewer events than expected, the iterator range below
    // would run past the end.
    ASSERT_GE(actions.size(), expected.size());
    EXPECT_EQ(std::vector<wxString>(actions.begin(), actions.begin() + static_cast<long>(expected.size())), expected);
    // The pot line gives $6.05 with $0.20 rake, and $6.05 - $0.20 = $5.85 is the amount collected.
    EXPECT_EQ(events.back(), "onHandEnd(5.85, 0.2, false, 0)");
}

// Both players reach the cap: Ben with 0.05 + 0.05 + 0.20 and Ann with 0.10 + 0.20, so each has
// $0.30 in and the pot is $0.60. The events carry the amount on the line, 0.2, with all-in set
// although chips remain. Ben's chat contains "collected" and must not end the action early.
TEST_F(PokerStarsActionsTest, AHandOfACappedGameAndNamesWithAColon)
{
    const wxString text = u8(kHandStart) +
                          "Seat 1: Ann: the First ($10 in chips)\n"
                          "Seat 2: Ben ($10 in chips)\n"
                          "Ben: posts small blind $0.05\n"
                          "Ann: the First: posts big blind $0.10\n"
                          "*** HOLE CARDS ***\n"
                          "Ben: calls $0.05\n"
                          "Ann: the First: bets $0.20 and has reached the $0.30 cap\n"
                          "Ben said, \"well collected \"\n"
                          "Ben: calls $0.20 and has reached the $0.30 cap\n"
                          "*** FLOP *** [2c 7d 9h]\n"
                          "*** TURN *** [2c 7d 9h] [Ts]\n"
                          "*** RIVER *** [2c 7d 9h Ts] [Js]\n"
                          "*** SHOW DOWN ***\n"
                          "Ann: the First: shows [Ah Kd] (high card Ace)\n"
                          "Ben: mucks hand\n"
                          "Ann: the First collected $0.60 from pot\n"
                          "*** SUMMARY ***\n"
                          "Total pot $0.60 | Rake $0\n"
                          "Seat 1: Ann: the First (big blind) showed [Ah Kd] and won ($0.60)\n"
                          "\n";
    const std::vector<wxString> actions = fromActionBegin(parse(text));
    // No cards are dealt to a named player in this text, so the list opens with a betting action.
    // The show-down is expected after onActionEnd, although its line stands before the "collected"
    // line.
    const std::vector<wxString> expected = {
        "onPreflopAction('Ben', call, 0.05, false, -1)",
        "onPreflopAction('Ann: the First', bet, 0.2, true, -1)",
        "onPreflopAction('Ben', call, 0.2, true, -1)",
        "onFlop('2c', '7d', '9h', 0)",
        "onTurn('Ts', 0)",
        "onRiver('Js', 0)",
        "onActionEnd()",
        "onShowdown('Ann: the First', [Ah Kd], false)",
    };
    ASSERT_GE(actions.size(), expected.size());
    EXPECT_EQ(std::vector<wxString>(actions.begin(), actions.begin() + static_cast<long>(expected.size())), expected);
}

// Each player puts in $10; the $20 pot less $0.20 rake leaves $19.80, or $9.90 for the winner of
// each board. Ann's raise is reported by its total, 10, and Ben's call by what it adds, 9.9.
TEST_F(PokerStarsActionsTest, AHandRunTwiceReportsBothBoards)
{
    const wxString text = u8(kHandStart) +
                          "Seat 1: Ann ($10 in chips)\n"
                          "Seat 2: Ben ($10 in chips)\n"
                          "Ann: posts small blind $0.05\n"
                          "Ben: posts big blind $0.10\n"
                          "*** HOLE CARDS ***\n"
                          "Ann: raises $9.90 to $10 and is all-in\n"
                          "Ben: calls $9.90 and is all-in\n"
                          "*** FIRST FLOP *** [2c 7d 9h]\n"
                          "*** FIRST TURN *** [2c 7d 9h] [Ts]\n"
                          "*** FIRST RIVER *** [2c 7d 9h Ts] [Js]\n"
                          "*** SECOND FLOP *** [3c 8d Th]\n"
                          "*** SECOND TURN *** [3c 8d Th] [Qs]\n"
                          "*** SECOND RIVER *** [3c 8d Th Qs] [Ks]\n"
                          "*** FIRST SHOW DOWN ***\n"
                          "Ann: shows [Ah Kd] (high card Ace)\n"
                          "Ben: shows [Qc Qd] (a pair of Queens)\n"
                          "Ben collected $9.90 from pot\n"
                          "*** SECOND SHOW DOWN ***\n"
                          "Ann collected $9.90 from pot\n"
                          "*** SUMMARY ***\n"
                          "Total pot $20 | Rake $0.20\n"
                          "Seat 1: Ann (small blind) showed [Ah Kd] and won ($9.90)\n"
                          "Seat 2: Ben (big blind) showed [Qc Qd] and won ($9.90)\n"
                          "\n";
    const std::vector<wxString> actions = fromActionBegin(parse(text));
    // Both boards come in full, told apart by the last argument, and onActionEnd must follow the
    // second river rather than the first.
    const std::vector<wxString> expected = {
        "onPreflopAction('Ann', raise, 10, true, -1)",
        "onPreflopAction('Ben', call, 9.9, true, -1)",
        "onFlop('2c', '7d', '9h', 0)",
        "onTurn('Ts', 0)",
        "onRiver('Js', 0)",
        "onFlop('3c', '8d', 'Th', 1)",
        "onTurn('Qs', 1)",
        "onRiver('Ks', 1)",
        "onActionEnd()",
    };
    ASSERT_GE(actions.size(), expected.size());
    EXPECT_EQ(std::vector<wxString>(actions.begin(), actions.begin() + static_cast<long>(expected.size())), expected);
}
