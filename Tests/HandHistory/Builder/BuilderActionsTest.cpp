// Betting actions and streets, uncalled bets and the end of the action: what an action
// really was, the running pot and the players' totals, the order checks, caps and the
// limit raise cap, all-in classification and the return of uncalled bets.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

using HD = HandHistoryDatabase;
using HH = HandHistory;
using BuilderTest::BuilderFixture;

namespace
{
// Plays short poker hands into a hand history builder by emitting the parser's signals in the
// order a table would produce them, then reads back the builder's state, the per-street records of
// the players and the pending XML text. Each hand needs its start, table info, seats and blinds
// before actionBegin, and betting events come after that. Amounts are small enough to follow by
// hand, and many tests close by comparing the running pot with the chips the players have put in.
// Problems show up in two ways: a deferred error, after which actions are still processed, or a
// failed hand, which ignores them.
constexpr unsigned long long kKeep = HandFlags::NO_CHANGE;

// Extends the shared builder fixture with a quick cash-table setup and one-line senders for
// betting events. A test whose players need different stacks or antes spells out the setup itself,
// because startHand gives everyone the same stack.
class BuilderActionsTest : public BuilderFixture
{
protected:
    // Ann, Bob, Cid (and Dan with four) at a cash table; Ann posts the small blind and
    // Bob the big blind, then the action begins with the flags.
    void startHand(unsigned long long flags = 0, const wxString& limit = "$1/$2 NL", int players = 3,
                   double stack = 100, double small = 1, double big = 2)
    {
        // The order matters: the hand and its flags come first, then the table, the seats and the
        // blinds, since the blinds name players who must already be seated.
        beginHand("1001", flags);
        cashInfo(limit, 6);
        const char* names[] = {"Ann", "Bob", "Cid", "Dan"};
        // Seats count from 1 while the builder's player indexes count from 0, so Ann sits in seat
        // 1 and has index 0. The name list holds four entries, so players must not exceed 4.
        for (int i = 0; i < players; ++i)
            seat(i + 1, names[i], stack);
        // An amount of 0 leaves this blind unposted; the same goes for the big blind below.
        if (small > 0)
            parser.signalBlindPostSmall.emit("Ann", small, 0);
        if (big > 0)
            parser.signalBlindPostBig.emit("Bob", big, 0);
        actionBegin(flags);
    }
    // Sends one preflop event. The default flags value leaves the hand's own flags in force; a
    // test passes other flags to change the rules for this single action. What amount means, chips
    // added or the level reached, depends on the action and on those flags.
    void pre(const wxString& who, HH::e_action action, double amount = 0, bool allin = false,
             unsigned long long flags = kKeep)
    {
        parser.signalPreflopAction.emit(who, action, amount, allin, flags);
    }
    // The flop counterpart of pre. Deal the flop first, so that the builder has already moved to
    // that street.
    void onFlop(const wxString& who, HH::e_action action, double amount = 0, bool allin = false,
                unsigned long long flags = kKeep)
    {
        parser.signalFlopAction.emit(who, action, amount, allin, flags);
    }
    // The last argument is the board number; 0 is the hand's first board.
    void dealFlop() { parser.signalFlop.emit("2c", "7d", "Kh", 0); }

    // Every chip put in by the players, which must match the running pot.
    double sumPutIn()
    {
        // Reads the totals from the builder's own player list, so chips handed back must already
        // have left total_put_in for this sum to agree with the pot.
        double sum = 0;
        for (const HD::player_info& p : builder.hand.players)
            sum += p.total_put_in;
        return sum;
    }
    // Returns the player's newest preflop record. The player must have acted preflop, since an
    // empty list would give the index -1. The reference points into the builder's data, so read it
    // before sending that player's next action.
    const HD::round_info& lastPreflop(const wxString& who)
    {
        const HD::player_info& p = player(who);
        return p.rounds_preflop[p.rounds_preflop.getCount() - 1];
    }
};
} // namespace

// ---- Calls, raises and their totals ---------------------------------------------------------

TEST_F(BuilderActionsTest, RaiseBelowTheBetIsACallAndTheTotalsFollowThePot)
{
    struct Case
    {
        const char* name;
        unsigned long long flags;
        double bobRaise; // the raise event's amount
    };
    // Both rows describe the same play in two notations. Bob has 2 in as the big blind and faces
    // Cid's 10, so reaching 8 is short of the bet and cannot be a raise.
    const Case cases[] = {
        {"level", 0, 8},                            // "raises to 8" facing 10: a call of 6
        {"added", HandFlags::RAISE_IS_ADDED, 6},    // "raises 6" with 2 in: level 8, a call of 6
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        startHand(c.flags);
        // Turned on before the actions whose elements the test looks for in pending_text.
        builder.write_text = true;
        pre("Cid", HH::e_raise, 10);
        // Taken after Cid's genuine raise, so the comparison below shows that Bob's event did not
        // count as another one.
        const int raisesBefore = builder.raise_count;
        pre("Bob", HH::e_raise, c.bobRaise);

        const HD::round_info& record = lastPreflop("Bob");
        EXPECT_EQ(HH::e_call, record.action);
        EXPECT_TRUE(record.called);
        EXPECT_DOUBLE_EQ(6, record.call_amount);
        EXPECT_EQ(raisesBefore, builder.raise_count);
        // The street bet and the hand total are both 2 + 6 = 8, because there are no antes or
        // earlier streets to set them apart.
        EXPECT_DOUBLE_EQ(8, player("Bob").street_bet_preflop);
        EXPECT_DOUBLE_EQ(8, player("Bob").total_put_in);
        // Ann's small blind of 1 stays in the pot although she has not acted: 1 + 8 + 10 = 19.
        EXPECT_DOUBLE_EQ(1 + 8 + 10, builder.pot_running);
        EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
        // The text carries the corrected type and the chips really added, not the raise the parser
        // reported.
        EXPECT_TRUE(builder.pending_text.Contains("player=\"Bob\" type=\"call\" amount=\"6.00\""))
            << builder.pending_text;
    }
}

TEST_F(BuilderActionsTest, PreflopActionElementsAndPotOdds)
{
    startHand();
    builder.write_text = true;
    pre("Cid", HH::e_call, 2);
    pre("Ann", HH::e_raise, 6);
    pre("Bob", HH::e_fold);
    // Pot and facing are taken before the action, stackafter and streetbet after it. Cid faces 2
    // with 3 in the pot: 3 / 2 = 1.50. Ann has 1 in and faces 1 with 5 in the pot: 5.00. Her raise
    // to 6 adds 5, so Bob sees 10 and faces 6 - 2 = 4: 2.50. Searching for Cid's element first
    // cuts off whatever text precedes it.
    EXPECT_EQ("<Action street=\"PreFlop\" player=\"Cid\" type=\"call\" amount=\"2.00\" allin=\"false\" "
              "stackafter=\"98.00\" streetbet=\"2.00\" pot=\"3.00\" facing=\"2.00\" pot_odds=\"1.50\"/>"
              "<Action street=\"PreFlop\" player=\"Ann\" type=\"raise\" amount=\"6.00\" allin=\"false\" "
              "stackafter=\"94.00\" streetbet=\"6.00\" pot=\"5.00\" facing=\"1.00\" pot_odds=\"5.00\"/>"
              "<Action street=\"PreFlop\" player=\"Bob\" type=\"fold\" amount=\"0.00\" allin=\"false\" "
              "stackafter=\"98.00\" streetbet=\"2.00\" pot=\"10.00\" facing=\"4.00\" pot_odds=\"2.50\"/>",
              builder.pending_text.Mid(builder.pending_text.Find("<Action street=\"PreFlop\" player=\"Cid\"")));
    EXPECT_TRUE(player("Bob").folded);
    EXPECT_EQ(2, builder.player_count);
    // This is a player index counted from 0, not a seat number, so Ann in seat 1 is 0.
    EXPECT_EQ(0, builder.preflop_raiser) << "Ann raised last";
    EXPECT_EQ("Ann", builder.hand.preflop_raiser_name);
    // Cid called the bare big blind before anyone had raised. Ann's later raise does not take the
    // limp away.
    EXPECT_TRUE(player("Cid").action_stats.limped);
    // The big blind is not counted as a raise, so Ann's is the first.
    EXPECT_EQ(1, builder.raise_count);
}

TEST_F(BuilderActionsTest, OrderChecksKeepTheFirstErrorButAnInvalidCallReplacesIt)
{
    startHand(0, "$1/$2 NL", 4);
    pre("Cid", HH::e_call, 2);
    // Dan is next after Cid's first call, so a second call by Cid breaks the order.
    pre("Cid", HH::e_call, 2);
    EXPECT_EQ("Cid action out of sequence (Hand #1001)", builder.deferred_error);
    pre("Dan", HH::e_fold);
    // Dan has already folded, which would be an error of its own, but Cid's error is already
    // recorded and stays.
    pre("Dan", HH::e_call, 2);
    EXPECT_EQ("Cid action out of sequence (Hand #1001)", builder.deferred_error)
        << "an order error does not replace one already recorded";
    // Under the call check, 1 does not match the bet of 2.
    pre("Ann", HH::e_call, 0.5, false, HandFlags::CHECK_CALL_AMOUNTS);
    // The wrong amount overwrites the recorded order error. It also shows that a deferred error
    // does not stop later actions from being checked.
    EXPECT_EQ("Ann invalid call (Hand #1001)", builder.deferred_error);
    // The hand began with flags 0. CHECK_CALL_AMOUNTS applied to Ann's call alone and must not
    // leak into later actions.
    EXPECT_EQ(0ULL, builder.hand_flags) << "the action's own flags are put back";
}

TEST_F(BuilderActionsTest, PostFoldActionIsRecorded)
{
    startHand();
    pre("Cid", HH::e_fold);
    // After the fold it is Ann's turn, so this call is both out of turn and made by a folded
    // player. The post-fold message is the one that gets recorded.
    pre("Cid", HH::e_call, 2);
    EXPECT_EQ("Cid post-fold action (Hand #1001)", builder.deferred_error);
}

TEST_F(BuilderActionsTest, CallAmountGivenAsLevel)
{
    startHand(HandFlags::CALL_IS_LEVEL);
    pre("Ann", HH::e_call, 2); // the small blind completes to 2: adds 1
    // Ann had 1 posted and the level is 2, so 1 is added. Read as added chips, the same event
    // would have brought her to 3.
    EXPECT_DOUBLE_EQ(2, player("Ann").total_put_in);
    EXPECT_TRUE(builder.deferred_error.IsEmpty());
    pre("Bob", HH::e_call, 2); // nothing left to add
    EXPECT_EQ("Preflop call amount error", builder.deferred_error);
}

// ---- Caps and the limit raise cap -----------------------------------------------------------

TEST_F(BuilderActionsTest, RaiseToTheCapIsAllInAndEndsRaising)
{
    startHand();
    // The cap is set after the blinds and before the first raise, and it also marks the hand's
    // limit text.
    parser.signalSetCap.emit(10);
    EXPECT_TRUE(builder.hand.limit.Contains("CAP")) << builder.hand.limit;
    pre("Cid", HH::e_raise, 10);
    EXPECT_TRUE(builder.cap_reached);
    // Cid has 100 chips and 90 remain behind, yet reaching the cap counts as all-in because no
    // more can go in during this hand.
    EXPECT_TRUE(lastPreflop("Cid").is_allin);
    // canPlayerRaise can be asked about a hand-filled record, without sending another event.
    // Facing 10 means the bet already stands at the cap, so nothing higher is possible.
    HD::round_info info;
    info.facing_bet = 10;
    EXPECT_FALSE(builder.canPlayerRaise(info, 0));
    EXPECT_FALSE(builder.canPlayerRaise(info, 1));
}

TEST_F(BuilderActionsTest, LimitRaiseCapDependsOnPlayersStillIn)
{
    struct Case
    {
        int players;
        bool canRaise;
    };
    // The same betting is played with both table sizes, so the number of players still in is what
    // changes the answer.
    for (const Case c : {Case{3, false}, Case{2, true}})
    {
        SCOPED_TRACE(c.players);
        startHand(0, "$1/$2 FL", c.players);
        // Picks the player who acts first preflop: Cid after the blinds with three players, Ann on
        // the small blind when heads-up.
        const wxString last = c.players == 3 ? "Cid" : "Ann";
        // Raises go up in steps of 2 from the big blind: 4, 6 and 8 make three raises. With three
        // players Ann never acts and so is still in, which keeps the cap in force; heads-up it
        // does not apply.
        pre(last, HH::e_raise, 4);
        pre("Bob", HH::e_raise, 6);
        pre(last, HH::e_raise, 8);
        EXPECT_EQ(3, builder.raise_count);
        HD::round_info info;
        // Describes Bob's next decision: he has 6 in and faces 8, so 2 more is needed to call.
        info.facing_bet = 8;
        info.to_call = 2;
        EXPECT_EQ(c.canRaise, builder.canPlayerRaise(info, 1));
    }
}

// ---- All-in classification ------------------------------------------------------------------

TEST_F(BuilderActionsTest, AllInBecomesCallBetOrRaise)
{
    struct Case
    {
        const char* name;
        unsigned long long flags;
        double cidStack;
        double eventAmount;
        HH::e_action expected;
        double streetBet;
    };
    // Cid has nothing in before his all-in, so 30 means the same whether read as chips added or as
    // the level. Against the big blind of 2 it is a raise to 30; against Ann's 40 it falls 10
    // short and becomes a call.
    const Case cases[] = {
        {"more than the bet: raise to the stack", 0, 30, 30, HH::e_raise, 30},
        {"less than the bet: call of the rest", 0, 30, 30, HH::e_call, 30}, // after a raise to 40
        {"level given", HandFlags::ALLIN_IS_LEVEL, 30, 30, HH::e_raise, 30},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        beginHand("1001", c.flags);
        cashInfo("$1/$2 NL", 6);
        seat(1, "Ann", 100);
        seat(2, "Bob", 100);
        seat(3, "Cid", c.cidStack);
        parser.signalBlindPostSmall.emit("Ann", 1, 0);
        parser.signalBlindPostBig.emit("Bob", 2, 0);
        actionBegin(c.flags);
        // Ties the extra raise to the second row of the table, so the rows cannot be reordered
        // without changing this index.
        if (i == 1)
            pre("Ann", HH::e_raise, 40);
        pre("Cid", HH::e_allin, c.eventAmount, true);
        const HD::round_info& record = lastPreflop("Cid");
        EXPECT_EQ(c.expected, record.action);
        EXPECT_TRUE(record.is_allin);
        EXPECT_DOUBLE_EQ(c.streetBet, player("Cid").street_bet_preflop);
        // Whatever the all-in turns into, the whole stack has to be in the pot afterwards.
        EXPECT_DOUBLE_EQ(c.cidStack, player("Cid").total_put_in);
        EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
        EXPECT_TRUE(builder.hand.has_allin);
    }
}

TEST_F(BuilderActionsTest, PreflopAllInRaiseLeavesOutTheAntes)
{
    beginHand("1001", 0);
    cashInfo("$1/$2 NL", 6);
    seat(1, "Ann", 100);
    seat(2, "Bob", 100);
    seat(3, "Cid", 50);
    // The antes go in before the blinds and leave each player 1 chip shorter.
    for (const char* who : {"Ann", "Bob", "Cid"})
        parser.signalAntePost.emit(who, 1);
    parser.signalBlindPostSmall.emit("Ann", 1, 0);
    parser.signalBlindPostBig.emit("Bob", 2, 0);
    actionBegin(0);
    // The ante counts as chips put in on the preflop street, although it is not part of any bet.
    // The all-in below has to take it out again, so the test stops here if this does not hold.
    ASSERT_DOUBLE_EQ(1, player("Cid").street_put_in_preflop);
    // Cid started with 50 and paid an ante of 1, so 49 is all that he has left.
    pre("Cid", HH::e_allin, 49, true);
    EXPECT_EQ(HH::e_raise, lastPreflop("Cid").action);
    // street put-in 1 + 49 left - 1 ante: a raise to 49.
    EXPECT_DOUBLE_EQ(49, player("Cid").street_bet_preflop);
    // The ante belongs to the hand total: 1 + 49 = 50. The pot then holds 3 in antes, 3 in blinds
    // and 49, which is 55.
    EXPECT_DOUBLE_EQ(50, player("Cid").total_put_in);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
}

TEST_F(BuilderActionsTest, FlopAllInIsABetWhenNothingIsBet)
{
    startHand();
    // Everyone ends preflop with 2 in, so Ann goes to the flop with 98 behind and no bet is open.
    pre("Cid", HH::e_call, 2);
    pre("Ann", HH::e_call, 1);
    pre("Bob", HH::e_check);
    dealFlop();
    onFlop("Ann", HH::e_allin, 98, true);
    // With nothing to call or raise, the all-in opens the betting and becomes a bet.
    EXPECT_EQ(HH::e_bet, player("Ann").rounds_flop[0].action);
    // Street bets start from 0 on the flop, so this shows 98 while the hand total includes the 2
    // from preflop.
    EXPECT_DOUBLE_EQ(98, player("Ann").street_bet_flop);
    EXPECT_DOUBLE_EQ(100, player("Ann").total_put_in);
    EXPECT_TRUE(player("Ann").action_stats.first_to_act_flop);
}

TEST_F(BuilderActionsTest, FlopAllInWithNegativeChipsIsAnError)
{
    startHand(0, "$1/$2 NL", 3, 100);
    pre("Cid", HH::e_call, 2);
    pre("Ann", HH::e_call, 1);
    pre("Bob", HH::e_check);
    dealFlop();
    // Leaves Ann 100 - 120 = -20 chips behind, which the all-in must detect when it works out what
    // she has left.
    player("Ann").total_put_in = 120; // more than the stack: the counts make no sense
    onFlop("Ann", HH::e_allin, 0, true);
    EXPECT_EQ("Player chip-count does not make sense (Hand #1001, Player Ann)", builder.deferred_error);
    // The impossible action is reported but leaves no record on the street.
    EXPECT_TRUE(player("Ann").rounds_flop.isEmpty());
}

TEST_F(BuilderActionsTest, PrevActionOfAnAllInPlayerOnlyMarksHisLastRecord)
{
    startHand(0, "$1/$2 NL", 3, 20);
    pre("Cid", HH::e_raise, 20);
    const double pot = builder.pot_running;
    // Clears the mark that the raise set, so that finding it again can only be the work of the
    // e_prev event.
    player("Cid").rounds_preflop[player("Cid").rounds_preflop.getCount() - 1].is_allin = false;
    pre("Cid", HH::e_prev, 0, true);
    EXPECT_TRUE(lastPreflop("Cid").is_allin);
    // The event repeats an action already counted. A second record, or a change to the pot below,
    // would count Cid's 20 chips twice.
    EXPECT_EQ(1, player("Cid").rounds_preflop.getCount());
    EXPECT_DOUBLE_EQ(pot, builder.pot_running);

    // No record on the street: nothing is marked.
    dealFlop();
    pre("Cid", HH::e_prev, 0, true);
    EXPECT_TRUE(player("Cid").rounds_flop.isEmpty());
}

// ---- Uncalled bets and the end of the action -----------------------------------------------

TEST_F(BuilderActionsTest, HeadsUpRaiseFoldReturnsTheUncalledPart)
{
    startHand(0, "$1/$2 NL", 2);
    builder.write_text = true;
    pre("Ann", HH::e_raise, 6);
    pre("Bob", HH::e_fold);
    // Ann's 6 against Bob's 2 leaves 4 unmatched. The amount is known as soon as Bob folds, but
    // the chips go back when the action ends.
    EXPECT_DOUBLE_EQ(4, builder.uncalled_amount);
    parser.signalActionEnd.emit();
    EXPECT_DOUBLE_EQ(4, player("Ann").returned_uncalled);
    EXPECT_DOUBLE_EQ(2, player("Ann").total_put_in);
    EXPECT_DOUBLE_EQ(2, player("Ann").street_put_in_preflop);
    // The pot held 6 + 2 = 8 and gives back 4. The player's totals have to shrink by the same 4,
    // or the next check fails.
    EXPECT_DOUBLE_EQ(4, builder.pot_running);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
    // The returned element writes the street as Preflop, while the betting elements write PreFlop.
    // Code that searches the text has to match each spelling exactly.
    EXPECT_TRUE(builder.pending_text.Contains("<Action street=\"Preflop\" player=\"Ann\" type=\"returned\" "
                                              "amount=\"4.00\" streetbet=\"2.00\" stackafter=\"98.00\" pot=\"4.00\"/>"))
        << builder.pending_text;
    // The side pots are still a placeholder when the action ends, and the same step closes the
    // HandAction element.
    EXPECT_TRUE(builder.pending_text.EndsWith("<ActionEnd pot=\"4.00\" sidepots=\"{sidepots_showdown}\"/></HandAction>"));
}

TEST_F(BuilderActionsTest, ShortAllInCallLeavesTheRestUncalled)
{
    beginHand("1001", 0);
    cashInfo("$1/$2 NL", 6);
    seat(1, "Ann", 200);
    seat(2, "Bob", 42);
    parser.signalBlindPostSmall.emit("Ann", 1, 0);
    parser.signalBlindPostBig.emit("Bob", 2, 0);
    actionBegin(0);
    pre("Ann", HH::e_call, 1);
    pre("Bob", HH::e_check);
    dealFlop();
    // Ann can bet 100 because she started with 200, while Bob has 40 left after his blind. He
    // matches 40 of it, so 100 - 40 = 60 stays uncalled.
    onFlop("Ann", HH::e_bet, 100);
    onFlop("Bob", HH::e_allin, 40, true);
    EXPECT_EQ(HH::e_call, player("Bob").rounds_flop[0].action);
    EXPECT_DOUBLE_EQ(60, builder.uncalled_amount);
    parser.signalActionEnd.emit();
    EXPECT_DOUBLE_EQ(60, player("Ann").returned_uncalled);
    EXPECT_DOUBLE_EQ(40, player("Ann").street_put_in_flop);
    EXPECT_DOUBLE_EQ(42, player("Ann").total_put_in);
    // Both players end with 42 in the pot, Bob's whole stack.
    EXPECT_DOUBLE_EQ(84, builder.pot_running);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
}

TEST_F(BuilderActionsTest, WalkReturnsTheBigBlindsExcess)
{
    startHand();
    pre("Cid", HH::e_fold);
    pre("Ann", HH::e_fold);
    parser.signalActionEnd.emit();
    // Nobody raised, so the big blind itself is the unmatched bet. Bob's 2 is covered by Ann's 1
    // and the other 1 goes back, which leaves a pot of 2.
    EXPECT_DOUBLE_EQ(1, player("Bob").returned_uncalled);
    EXPECT_DOUBLE_EQ(1, player("Bob").total_put_in);
    EXPECT_DOUBLE_EQ(2, builder.pot_running);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
}

TEST_F(BuilderActionsTest, PreflopUncalledBetIsReturnedAtTheFlopUnlessTheFlagKeepsIt)
{
    for (const unsigned long long flags : {0ULL, HandFlags::KEEP_PREFLOP_UNCALLED})
    {
        SCOPED_TRACE(flags);
        startHand(flags);
        pre("Cid", HH::e_raise, 6);
        pre("Ann", HH::e_fold);
        pre("Bob", HH::e_fold);
        // No action end is sent here, so dealing the next street is what settles the uncalled bet.
        dealFlop();
        const bool kept = flags != 0;
        // Bob's folded blind matches 2 of Cid's 6, so 4 goes back. Under the flag the full 6 stays
        // in and no return is recorded.
        EXPECT_DOUBLE_EQ(kept ? 6 : 2, player("Cid").total_put_in);
        EXPECT_DOUBLE_EQ(kept ? 0 : 4, player("Cid").returned_uncalled);
        onFlop("Cid", HH::e_check);
        // No uncalled amount from preflop may carry over into the flop, with or without the flag.
        EXPECT_DOUBLE_EQ(0, builder.uncalled_amount);
    }
}

TEST_F(BuilderActionsTest, UncalledBetEvent)
{
    startHand();
    builder.write_text = true;
    pre("Cid", HH::e_raise, 10);
    pre("Ann", HH::e_fold);
    pre("Bob", HH::e_fold);
    // The history itself states the return: Cid's 10 against the big blind of 2 gives 8. The chips
    // move at once, without waiting for the street or the action to end.
    parser.signalUncalledBet.emit("Cid", 8, true);
    EXPECT_DOUBLE_EQ(2, player("Cid").total_put_in);
    // The street bet comes down together with the total, so the bet now stands at the 2 that was
    // matched.
    EXPECT_DOUBLE_EQ(2, player("Cid").street_bet_preflop);
    EXPECT_DOUBLE_EQ(0, builder.uncalled_amount);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
    EXPECT_TRUE(builder.pending_text.Contains("<Action street=\"Preflop\" player=\"Cid\" type=\"returned\" "
                                              "amount=\"8.00\" streetbet=\"2.00\""));

    // More than the player ever bet fails the hand.
    parser.signalUncalledBet.emit("Bob", 50, true);
    // Bob has bet 2 in total, so 50 cannot come back to him. This fails the hand outright instead
    // of leaving a deferred error.
    EXPECT_TRUE(builder.failed);
    EXPECT_EQ("Uncalled bet is greater than total bet (amount:50.00, total_bet: 2.00) (Hand #1001)",
              builder.getError());
}

TEST_F(BuilderActionsTest, FailedHandIgnoresActions)
{
    startHand();
    // Set directly, so the test does not depend on any particular cause of failure.
    builder.failed = true;
    const double pot = builder.pot_running;
    pre("Cid", HH::e_raise, 10);
    parser.signalActionEnd.emit();
    // Neither the raise nor the end of the action may touch the pot of a failed hand.
    EXPECT_DOUBLE_EQ(pot, builder.pot_running);
    EXPECT_TRUE(player("Cid").rounds_preflop.isEmpty());
}

TEST_F(BuilderActionsTest, BigBlindAllInForLessReturnsTheSmallBlindsExcessAtTheFlop)
{
    beginHand("1001", 0);
    cashInfo("$1/$2 NL", 6);
    seat(1, "Ann", 100);
    seat(2, "Bob", 0.5);
    parser.signalBlindPostSmall.emit("Ann", 1, 0);
    // Bob posts a blind of 2 but owns 0.5, so no more than 0.5 goes in and the post puts him
    // all-in.
    parser.signalBlindPostBig.emit("Bob", 2, 0);
    actionBegin(0);
    ASSERT_TRUE(builder.bb_allin);
    dealFlop();
    // Ann's small blind of 1 is now the larger bet and Bob covers half of it. The excess goes back
    // when the flop comes, although nobody has acted.
    EXPECT_DOUBLE_EQ(0.5, player("Ann").returned_uncalled);
    EXPECT_DOUBLE_EQ(0.5, player("Ann").total_put_in);
    EXPECT_DOUBLE_EQ(1, builder.pot_running);
    // The flop pot is taken after the return: 1 + 0.5 - 0.5 = 1.
    EXPECT_DOUBLE_EQ(1, builder.hand.pot_flop);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
}

// ---- Statistics of the action ---------------------------------------------------------------

TEST_F(BuilderActionsTest, ContinuationBetCalledThenFloated)
{
    startHand();
    pre("Cid", HH::e_call, 2);
    pre("Ann", HH::e_fold);
    pre("Bob", HH::e_raise, 8);
    pre("Cid", HH::e_call, 6);
    dealFlop();
    // Bob was the last to raise preflop and is the first to bet the flop, which makes this a
    // continuation bet.
    onFlop("Bob", HH::e_bet, 10);
    EXPECT_TRUE(builder.cbet_flop);
    onFlop("Cid", HH::e_call, 10);
    const HD::round_info& call = player("Cid").rounds_flop[0];
    EXPECT_TRUE(call.facing_cbet);
    EXPECT_TRUE(call.called);
    EXPECT_TRUE(player("Cid").action_stats.called_first_flop_bet);
    EXPECT_EQ(1, player("Cid").action_stats.flop_bettor_called);
    EXPECT_TRUE(player("Bob").rounds_flop[0].first_in);

    parser.signalTurn.emit("9s", 0);
    parser.signalTurnAction.emit("Bob", HH::e_check, 0, false, kKeep);
    // Cid called the continuation bet and now bets after Bob has checked the turn, which is the
    // float that the checks below look for.
    parser.signalTurnAction.emit("Cid", HH::e_bet, 20, false, kKeep);
    parser.signalTurnAction.emit("Bob", HH::e_fold, 0, false, kKeep);
    // The bet on the turn is Cid's, not the preflop raiser's, so the continuation does not go on.
    EXPECT_FALSE(builder.cbet_turn);
    parser.signalActionEnd.emit();

    EXPECT_TRUE(player("Cid").action_stats.turn_float_chance);
    EXPECT_TRUE(player("Cid").action_stats.turn_float_bet);
    EXPECT_TRUE(player("Bob").rounds_turn[0].faced_float);
    EXPECT_DOUBLE_EQ(20, player("Cid").returned_uncalled);
    // 8 preflop and 10 on the flop remain. The turn bet of 20 was never called and has been
    // returned.
    EXPECT_DOUBLE_EQ(18, player("Cid").total_put_in);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
}

TEST_F(BuilderActionsTest, PlayersBesideAnAllInAreMarked)
{
    beginHand("1001", 0);
    cashInfo("$1/$2 NL", 6);
    seat(1, "Ann", 100);
    seat(2, "Bob", 100);
    seat(3, "Cid", 30);
    parser.signalBlindPostSmall.emit("Ann", 1, 0);
    parser.signalBlindPostBig.emit("Bob", 2, 0);
    actionBegin(0);
    pre("Cid", HH::e_allin, 30, true);
    pre("Ann", HH::e_fold);
    // Bob has 2 in from the big blind, so 28 more matches Cid's 30.
    pre("Bob", HH::e_call, 28);
    parser.signalActionEnd.emit();
    EXPECT_TRUE(lastPreflop("Cid").is_allin);
    // The mark is meant for the others in the pot; the all-in player does not carry it himself.
    EXPECT_FALSE(lastPreflop("Cid").beside_allin);
    EXPECT_FALSE(lastPreflop("Ann").beside_allin) << "a fold is not beside the all-in";
    EXPECT_TRUE(player("Bob").allin_involved);
}

TEST_F(BuilderActionsTest, LeaderReturnIsClearedWhenNobodyElseIsStillInUnderItsFlag)
{
    for (const unsigned long long flags : {0ULL, HandFlags::CLEAR_LEADER_RETURN})
    {
        SCOPED_TRACE(flags);
        beginHand("1001", flags);
        cashInfo("$1/$2 NL", 6);
        seat(1, "Ann", 5);
        seat(2, "Bob", 100);
        seat(3, "Cid", 100);
        parser.signalBlindPostSmall.emit("Ann", 1, 0);
        parser.signalBlindPostBig.emit("Bob", 2, 0);
        actionBegin(flags);
        pre("Cid", HH::e_raise, 10);
        pre("Ann", HH::e_allin, 4, true);
        pre("Bob", HH::e_fold);
        EXPECT_EQ(HH::e_call, lastPreflop("Ann").action);
        // Ann's whole stack of 5 goes in against Cid's 10, so half of the raise is unmatched.
        // Bob's fold leaves nobody else who could cover it.
        EXPECT_DOUBLE_EQ(5, builder.uncalled_amount);
        dealFlop();
        EXPECT_DOUBLE_EQ(5, player("Cid").total_put_in) << "the chips come back either way";
        // The flag changes the recorded amount alone. Cid's total drops from 10 to 5 in both
        // cases, so the pot still balances.
        EXPECT_DOUBLE_EQ(flags ? 0 : 5, player("Cid").returned_uncalled);
        EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
    }
}

TEST_F(BuilderActionsTest, SqueezeThreeBetAndFourBet)
{
    startHand(0, "$1/$2 NL", 4, 200);
    pre("Cid", HH::e_raise, 6);
    pre("Dan", HH::e_call, 6);
    // A raise over Cid's raise and Dan's call. The caller in between is what makes it a squeeze
    // and not just a 3-bet.
    pre("Ann", HH::e_raise, 20);
    const HD::round_info& squeeze = lastPreflop("Ann");
    EXPECT_TRUE(squeeze.squeeze_chance);
    // The big blind counts as the first bet, so Cid's raise is the 2-bet, Ann's the 3-bet and
    // Bob's the 4-bet.
    EXPECT_TRUE(squeeze.facing_2bet);
    EXPECT_TRUE(squeeze.chance_3bet);
    EXPECT_TRUE(squeeze.made_3bet);
    EXPECT_TRUE(squeeze.facing_raise_called);
    EXPECT_TRUE(builder.squeeze_made);
    pre("Bob", HH::e_raise, 50);
    const HD::round_info& fourBet = lastPreflop("Bob");
    EXPECT_TRUE(fourBet.facing_3bet);
    EXPECT_TRUE(fourBet.chance_4bet);
    EXPECT_TRUE(fourBet.made_4bet);
    // The mark belongs to the latest raise, so Bob's raise over the squeeze clears it.
    EXPECT_FALSE(builder.squeeze_made);
    EXPECT_EQ(3, builder.raise_count);
    EXPECT_DOUBLE_EQ(20, builder.previous_bet);
    EXPECT_DOUBLE_EQ(50, builder.current_bet);
    // Holds the size of the last raise, 50 - 20 = 30, and not the first raise of the hand.
    EXPECT_DOUBLE_EQ(30, builder.open_raise);
    EXPECT_EQ("Bob", builder.hand.preflop_raiser_name);
    EXPECT_DOUBLE_EQ(builder.pot_running, sumPutIn());
}
