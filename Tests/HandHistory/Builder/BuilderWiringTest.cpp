// The builder's life: connection to a parser, reset, access, and the small handlers.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

using HD = HandHistoryDatabase;
using BuilderTest::BuilderFixture;
using BuilderTest::StubParser;

namespace
{
// The parse events in the order the builder connects them.
const std::vector<wxString> kStatedOrder = {
    "onHandBegin",       "onHandInfo",        "onSeatButton",          "onPlayerInfo",
    "onPlayerDeanon",    "onTableHandle",     "onTableSkin",           "onActionBegin",
    "onSetFlags",        "onBountySpecial",   "onBlindPostSmall",      "onBlindPostBig",
    "onBlindPostDead",   "onAntePost",        "onStraddle",            "onJackpotContrib",
    "onPayout",          "onStartingPot",     "onDownCards",           "onPreflopAction",
    "onFlop",            "onFlopAction",      "onTurn",                "onTurnAction",
    "onRiver",           "onRiverAction",     "onUncalledBet",         "onSetCap",
    "onActionEnd",       "onShowdown",        "onWinner",              "onHandEnd",
    "onError",           "onWarning",         "onReplayerMessage",     "onLine",
    "onTnySumBegin",     "onTnySumBuyin",     "onTnySumBounty",        "onTnySumBountyValue",
    "onTnySumRebuy",     "onTnySumAddon",     "onTnySumTableType",     "onTnySumTourneyType",
    "onTnySumTableTypeInfo", "onTnySumWhen",  "onTnySumAddons",        "onTnySumRebuys",
    "onTnySumBounties",  "onPushLine",        "onTnySumPlace",         "onTnySumPlayerCount",
    "onTnySumPrizePool", "onTnySumEnd",       "onTnyEndAtXPlayers",    "onTnySumForceUpdate",
    "onForceRetry",      "onReset",           "onSiteInfoChange",      "onShouldImport",
    "onIgnoreInHud",     "onIgnoreSeatInSession", "onSetAnon",         "onHandNumber",
};

// A builder whose every handler only notes its own name.
class RecordingBuilder : public HD
{
public:
    // Filled in the order the handlers run and compared whole with kStatedOrder, so a missing,
    // doubled or swapped call fails the comparison.
    std::vector<wxString> calls;

// Turns one name into both the handler and its record: Flop defines onFlop, which appends
// "onFlop". The override keyword makes a parameter list that differs from the base handler's a
// compile error, and as the base handler isn't called, an event changes nothing but calls.
#define VN_RECORD(Name, ...)                                                                                       \
    void on##Name(__VA_ARGS__) override { calls.push_back("on" #Name); }
    // Parameter types have to match the base class exactly, including which strings go by value
    // and which by reference. The order of these declarations has no effect on the test; calls
    // follows the order of the emits.
    VN_RECORD(HandBegin, const wxString&, const wxDateTime&, unsigned long long)
    VN_RECORD(HandInfo, const wxString&, const wxString&, const wxString&, const wxString&, const wxString&,
              const wxString&, int)
    VN_RECORD(SeatButton, int)
    VN_RECORD(PlayerInfo, int, wxString, double, double, bool, const wxString&, double)
    VN_RECORD(PlayerDeanon, const wxString&, const wxString&)
    VN_RECORD(TableHandle, unsigned int)
    VN_RECORD(TableSkin, const wxString&)
    VN_RECORD(ActionBegin, unsigned long long)
    VN_RECORD(SetFlags, unsigned long long)
    VN_RECORD(BountySpecial, const wxString&, const wxString&, double)
    VN_RECORD(BlindPostSmall, const wxString&, double, double)
    VN_RECORD(BlindPostBig, const wxString&, double, double)
    VN_RECORD(BlindPostDead, const wxString&, double)
    VN_RECORD(AntePost, const wxString&, double)
    VN_RECORD(Straddle, const wxString&, double)
    VN_RECORD(JackpotContrib, const wxString&, double)
    VN_RECORD(Payout, const wxString&, double, double)
    VN_RECORD(StartingPot, double)
    VN_RECORD(DownCards, const wxString&, const Array<wxString>&, bool)
    VN_RECORD(PreflopAction, wxString, HandHistory::e_action, double, bool, unsigned long long)
    VN_RECORD(Flop, wxString, wxString, wxString, int)
    VN_RECORD(FlopAction, wxString, HandHistory::e_action, double, bool, unsigned long long)
    VN_RECORD(Turn, wxString, int)
    VN_RECORD(TurnAction, wxString, HandHistory::e_action, double, bool, unsigned long long)
    VN_RECORD(River, wxString, int)
    VN_RECORD(RiverAction, const wxString&, HandHistory::e_action, double, bool, unsigned long long)
    VN_RECORD(UncalledBet, wxString, double, bool)
    VN_RECORD(SetCap, double)
    VN_RECORD(ActionEnd)
    VN_RECORD(Showdown, const wxString&, const Array<wxString>&, bool)
    VN_RECORD(Winner, wxString, double, bool, bool, int)
    VN_RECORD(HandEnd, double, double, bool, double)
    VN_RECORD(Error, const wxString&)
    VN_RECORD(Warning, const wxString&, bool)
    VN_RECORD(ReplayerMessage, const wxString&)
    VN_RECORD(Line, const wxString&)
    VN_RECORD(TnySumBegin, const wxString&, bool, bool, bool, bool, bool)
    VN_RECORD(TnySumBuyin, const wxString&, const wxString&, bool)
    VN_RECORD(TnySumBounty, double)
    VN_RECORD(TnySumBountyValue, double)
    VN_RECORD(TnySumRebuy, double)
    VN_RECORD(TnySumAddon, double)
    VN_RECORD(TnySumTableType, int)
    VN_RECORD(TnySumTourneyType, int, const wxString&)
    VN_RECORD(TnySumTableTypeInfo, int, int, const wxString&, const wxString&)
    VN_RECORD(TnySumWhen, const wxDateTime&, const wxDateTime&)
    VN_RECORD(TnySumAddons, const wxString&, int, double, int)
    VN_RECORD(TnySumRebuys, const wxString&, int, double, double, bool)
    VN_RECORD(TnySumBounties, const wxString&, double, bool)
    VN_RECORD(PushLine, const wxString&, bool)
    VN_RECORD(TnySumPlace, const wxString&, int, double, bool, double, bool)
    VN_RECORD(TnySumPlayerCount, int)
    VN_RECORD(TnySumPrizePool, double)
    VN_RECORD(TnySumEnd)
    VN_RECORD(TnyEndAtXPlayers, int)
    VN_RECORD(TnySumForceUpdate, bool)
    VN_RECORD(ForceRetry)
    VN_RECORD(Reset)
    VN_RECORD(SiteInfoChange, int)
    VN_RECORD(ShouldImport, bool)
    VN_RECORD(IgnoreInHud, bool)
    VN_RECORD(IgnoreSeatInSession, bool)
    VN_RECORD(SetAnon, bool)
    VN_RECORD(HandNumber, const wxString&)
#undef VN_RECORD
};

// Emits one event of each kind, in the stated order.
void emitEveryEvent(HandHistory& p)
{
    // One empty card list serves both the down cards and the showdown; the recording handlers
    // ignore their arguments, so the values here only need the right types.
    const Array<wxString> cards;
    const wxDateTime when = BuilderTest::handTime();
    // The signals are emitted directly, without the parser's own on... methods, so that only the
    // connections are exercised. The sequence has to stay equal to kStatedOrder: a new event needs
    // an entry there, a VN_RECORD line, an emit here and a higher expected count.
    p.signalHandBegin.emit("1", when, 0);
    p.signalHandInfo.emit("Holdem", "Cash", "T", "L", "L", "", 6);
    p.signalSeatButton.emit(1);
    p.signalPlayerInfo.emit(1, "A", 1, 0, false, "", 0);
    p.signalPlayerDeanon.emit("A", "B");
    p.signalTableHandle.emit(7);
    p.signalTableSkin.emit("S");
    p.signalActionBegin.emit(0);
    p.signalSetFlags.emit(0);
    p.signalBountySpecial.emit("A", "x", 1);
    p.signalBlindPostSmall.emit("A", 1, 1);
    p.signalBlindPostBig.emit("A", 1, 1);
    p.signalBlindPostDead.emit("A", 1);
    p.signalAntePost.emit("A", 1);
    p.signalStraddle.emit("A", 1);
    p.signalJackpotContrib.emit("A", 1);
    p.signalPayout.emit("A", 1, 0);
    p.signalStartingPot.emit(1);
    p.signalDownCards.emit("A", cards, false);
    p.signalPreflopAction.emit("A", HandHistory::e_fold, 0, false, 0);
    p.signalFlop.emit("As", "Ks", "Qs", 0);
    p.signalFlopAction.emit("A", HandHistory::e_check, 0, false, 0);
    p.signalTurn.emit("Js", 0);
    p.signalTurnAction.emit("A", HandHistory::e_check, 0, false, 0);
    p.signalRiver.emit("Ts", 0);
    p.signalRiverAction.emit("A", HandHistory::e_check, 0, false, 0);
    p.signalUncalledBet.emit("A", 1, true);
    p.signalSetCap.emit(1);
    p.signalActionEnd.emit();
    p.signalShowdown.emit("A", cards, false);
    p.signalWinner.emit("A", 1, false, false, -1);
    p.signalHandEnd.emit(1, 0, false, 0);
    p.signalError.emit("e");
    p.signalWarning.emit("w", false);
    p.signalReplayerMessage.emit("m");
    p.signalLine.emit("l");
    p.signalTnySumBegin.emit("9", false, false, false, false, false);
    p.signalTnySumBuyin.emit("$1", "$0", false);
    p.signalTnySumBounty.emit(1);
    p.signalTnySumBountyValue.emit(1);
    p.signalTnySumRebuy.emit(1);
    p.signalTnySumAddon.emit(1);
    p.signalTnySumTableType.emit(1);
    p.signalTnySumTourneyType.emit(1, "Holdem");
    p.signalTnySumTableTypeInfo.emit(1, 9, "N", "");
    p.signalTnySumWhen.emit(when, when);
    p.signalTnySumAddons.emit("A", 1, 1, 1);
    p.signalTnySumRebuys.emit("A", 1, 1, 1, false);
    p.signalTnySumBounties.emit("A", 1, false);
    p.signalPushLine.emit("x", false);
    p.signalTnySumPlace.emit("A", 1, 1, false, 0, false);
    p.signalTnySumPlayerCount.emit(9);
    p.signalTnySumPrizePool.emit(1);
    p.signalTnySumEnd.emit();
    p.signalTnyEndAtXPlayers.emit(1);
    p.signalTnySumForceUpdate.emit(true);
    p.signalForceRetry.emit();
    p.signalReset.emit();
    p.signalSiteInfoChange.emit(5);
    p.signalShouldImport.emit(true);
    p.signalIgnoreInHud.emit(true);
    p.signalIgnoreSeatInSession.emit(true);
    p.signalSetAnon.emit(true);
    p.signalHandNumber.emit("2");
}
} // namespace

// Checks only the table of names that the builder publishes, with no parser involved; the next
// test checks what the connections really do.
TEST(BuilderWiringTest, ConnectsEveryEventInTheStatedOrder)
{
    ASSERT_EQ(64, HD::eventCount());
    std::vector<wxString> names;
    for (int i = 0; i < HD::eventCount(); ++i)
        names.push_back(HD::eventName(i));
    EXPECT_EQ(kStatedOrder, names);
    // Valid indexes run from 0 to 63. One step past either end has to give an empty string and not
    // a null pointer, which EXPECT_STREQ would treat as different.
    EXPECT_STREQ("", HD::eventName(64));
    EXPECT_STREQ("", HD::eventName(-1));
}

// Catches what the compiler can't: the preflop, flop and turn action handlers share one parameter
// list, so connecting a signal to the wrong one of them would still compile. Here it would put the
// wrong name into calls.
TEST(BuilderWiringTest, EveryEventReachesTheHandlerOfItsName)
{
    StubParser parser;
    RecordingBuilder builder;
    builder.listenTo(&parser, false, false);
    emitEveryEvent(parser);
    EXPECT_EQ(kStatedOrder, builder.calls);
}

// A builder follows one parser at a time: a second listenTo has to drop the connections to the
// first parser as well as make new ones.
TEST(BuilderWiringTest, ListenToAgainLeavesTheFirstParser)
{
    StubParser first(100);
    StubParser second(110);
    RecordingBuilder builder;
    builder.listenTo(&first, true, false);
    // The parser's site id has to arrive in both the hand and the summary. The two parsers use 100
    // and 110, so a value left over from the first would show after the second call.
    EXPECT_EQ(100, builder.hand.site_id);
    EXPECT_EQ(100, builder.summary.site_id);
    // The second argument of listenTo ends up in write_text and the third in embed_history. The
    // next call passes the opposite pair, which shows that both are overwritten and not merged
    // with the old values.
    EXPECT_TRUE(builder.write_text);
    EXPECT_FALSE(builder.embed_history);
    EXPECT_EQ(&first, builder.parser);

    builder.listenTo(&second, false, true);
    EXPECT_EQ(110, builder.hand.site_id);
    EXPECT_EQ(110, builder.summary.site_id);
    EXPECT_FALSE(builder.write_text);
    EXPECT_TRUE(builder.embed_history);
    // The old parser goes first, while calls is still empty, so one surviving connection is enough
    // to fail the check. The new parser's events then have to match the whole list, which also
    // rules out double connections.
    emitEveryEvent(first);
    EXPECT_TRUE(builder.calls.empty());
    emitEveryEvent(second);
    EXPECT_EQ(kStatedOrder, builder.calls) << "each event reaches the builder once";
}

// The parser outlives the builder here, so the builder's end has to undo its connections. The test
// has no value to compare: it passes when the emits run through without a crash.
TEST(BuilderWiringTest, ADestroyedBuilderIsNoLongerCalled)
{
    StubParser parser;
    {
        // The plain builder is used and not the recording one, so the connections under test lead
        // to the real handlers. The inner block ends its life before the parser emits.
        HD builder;
        builder.listenTo(&parser, true, true);
    }
    emitEveryEvent(parser); // would use the freed builder if anything stayed connected
    SUCCEED();
}

TEST(BuilderWiringTest, ConstructionReadsTheEquitySettingsOnce)
{
    // Static storage lets the lambda below read the variable without a capture, and lets the test
    // change the setting while the services stay installed.
    static int enumMode = 2;
    HD::Services services;
    // Both answers differ from the defaults, which are true and 1, so the expected false and 2 can
    // only come from these services.
    services.equityHeroDeadCards = [] { return false; };
    services.equityPreflopEnumeration = [] { return enumMode; };
    // Stands before the builder so that the services are in place when its constructor asks for
    // them. The destructor puts the old ones back on every way out of the test.
    BuilderTest::ServicesGuard guard(services);
    HD builder;
    // Changed after construction: the existing builder has to keep the 2 it read, while the one
    // created in the last line reads the new 0.
    enumMode = 0;
    EXPECT_FALSE(builder.equity_hero_dead_cards);
    EXPECT_EQ(2, builder.equity_preflop_enum);
    EXPECT_EQ(0, HD().equity_preflop_enum);
}

TEST(BuilderWiringTest, NewBuilderDefaults)
{
    HD builder;
    // The start value is -1 and not 0 for both fields, the same one that reset restores.
    EXPECT_EQ(-1, builder.bet_leader);
    EXPECT_EQ(-1, builder.preflop_raiser);
    EXPECT_EQ(0, builder.complete);
    EXPECT_FALSE(builder.hasError());
    EXPECT_FALSE(builder.hasWarning());
    EXPECT_FALSE(builder.isTourneySummary());
    EXPECT_EQ(nullptr, builder.parser);
    // This and the next value hold only while no other test has left its services installed, which
    // is why tests that replace them use ServicesGuard.
    EXPECT_TRUE(builder.equity_hero_dead_cards) << "the settings' default";
    EXPECT_EQ(1, builder.equity_preflop_enum);
}

TEST_F(BuilderFixture, IsHandCompleteReadsAndClears)
{
    EXPECT_FALSE(builder.isHandComplete());
    // The end of a tournament summary marks the builder complete even though no hand was begun.
    parser.signalTnySumEnd.emit();
    EXPECT_TRUE(builder.isHandComplete());
    // The first query consumed the mark, so asking twice for the same hand gives true and then
    // false. A caller that needs the answer again has to store it.
    EXPECT_FALSE(builder.isHandComplete());
    builder.complete = 1;
    EXPECT_TRUE(builder.isHandComplete());
    EXPECT_EQ(0, builder.complete);
}

TEST_F(BuilderFixture, ResetKeepsAHandThatCarriesSummaryData)
{
    beginHand();
    cashInfo();
    seat(1, "Ann");
    builder.hand.actions_preflop.add(HD::round_action());
    builder.error_text = "kept";
    // This mark is what protects the record: the reset below isn't forced, so the hand, its
    // players, its actions and the error text stay.
    builder.summary_ready = true;

    // Only the second argument, the force, is false for the hand's sake; asking for the texts and
    // the summary in the last two doesn't override the protection. The mark itself is used up by
    // the call.
    builder.reset(false, false, true, true);
    EXPECT_FALSE(builder.summary_ready);
    EXPECT_EQ("kept", builder.getError());
    EXPECT_EQ(1, builder.hand.players.getCount());
    EXPECT_EQ(1, builder.hand.actions_preflop.getCount());
    EXPECT_EQ("1001", builder.hand.hand_number);

    // Forced, the same record is cleared.
    builder.summary_ready = true;
    // The error goes too, although the last two arguments are false, so clearing it doesn't depend
    // on them.
    builder.reset(false, true, false, false);
    EXPECT_TRUE(builder.hand.hand_number.IsEmpty());
    EXPECT_EQ(0, builder.hand.players.getCount());
    EXPECT_FALSE(builder.hasError());
}

TEST_F(BuilderFixture, ResetClearsTheHandStateAndKeepsTheTableFacts)
{
    // The flags are nonzero so that the later check for 0 in hand_flags proves something. The same
    // idea runs through the setup: fields get values that differ from what reset should leave.
    beginHand("77", 0x100);
    cashInfo("$1/$2 NL", 9, "Gamma");
    seat(2, "Ann");
    seat(4, "Bob");
    // The reference stays valid over the resets because the builder keeps one hand object and
    // changes its contents.
    HD::hand_info& h = builder.hand;
    h.table_skin = "skin";
    h.history_text = "history";
    h.normalized_text = "text";
    h.winning_hand_text = "Pair";
    h.bounties.add(HD::bounty_entry());
    h.side_pots.add(side_pot());
    h.board.flop1 = "As";
    h.extra_boards.add(HD::board_cards());
    h.pot = h.rake = h.jackpot = h.big_blind = h.small_blind = 1;
    h.pot_preflop = h.pot_flop = h.pot_turn = h.pot_river = 1;
    h.investors_flop.add("Ann");
    h.aggressors_river.add("Bob");
    h.street = 3;
    h.dealer_seat = 4;
    // Set to false, as is should_import below, because true is the state that reset restores for
    // these two.
    h.observed = false;
    h.has_allin = h.anonymous = true;
    h.instant_hud_id = h.table_handle = 9;
    h.max_seats_limit = 6;
    h.ante_amount = 0.5;
    h.should_import = false;
    h.ignore_in_hud = h.ignore_seat_in_session = true;
    h.preflop_raiser_name = "Bob";
    h.starting_pot = 3;
    h.rebuys.add(HD::rebuy_entry());
    h.board_winners.add(Array<HD::board_win>());
    h.actions_showdown.add(HD::round_action());
    builder.pot_running = 5;
    builder.current_bet = builder.previous_bet = builder.open_raise = builder.uncalled_amount = 2;
    builder.bet_leader = builder.preflop_raiser = 1;
    builder.raise_count = 3;
    builder.last_actor = 1;
    builder.street_action_count = 4;
    builder.has_straddle = builder.bb_allin = builder.cap_reached = builder.failed = true;
    builder.small_blind_posted = builder.cap_amount = builder.ante = 1;
    builder.complete = 1;
    builder.warning_text = "w";
    builder.history_raw = "raw";
    builder.pending_text = "pending";
    builder.summary.tourney_number = "kept";

    // Forced, but with neither texts nor summary asked for, so the checks can tell what goes with
    // every forced reset from what goes only on request.
    builder.reset(true, true, false, false);
    EXPECT_TRUE(h.hand_number.IsEmpty());
    EXPECT_EQ(0, h.players.getCount());
    EXPECT_TRUE(h.board.flop1.IsEmpty());
    EXPECT_EQ(0, h.extra_boards.getCount());
    // One sum covers several fields: each was set to 1, so the total was 5 before, and a single
    // forgotten field would leave 1. The same trick is used for the sums below.
    EXPECT_EQ(0.0, h.pot + h.rake + h.jackpot + h.big_blind + h.small_blind);
    EXPECT_EQ(0.0, h.pot_preflop + h.pot_flop + h.pot_turn + h.pot_river);
    EXPECT_EQ(0, h.investors_flop.getCount() + h.aggressors_river.getCount());
    EXPECT_EQ(0, h.street + h.dealer_seat + h.max_seats + h.max_seats_limit);
    EXPECT_TRUE(h.observed);
    EXPECT_FALSE(h.has_allin || h.anonymous);
    EXPECT_EQ(0u, h.instant_hud_id + h.table_handle);
    EXPECT_EQ(0.0, h.ante_amount + h.starting_pot);
    EXPECT_TRUE(h.should_import);
    EXPECT_FALSE(h.ignore_in_hud || h.ignore_seat_in_session);
    EXPECT_TRUE(h.preflop_raiser_name.IsEmpty());
    EXPECT_EQ(0, h.rebuys.getCount() + h.board_winners.getCount() + h.actions_showdown.getCount());
    // Kept by every reset.
    EXPECT_EQ("Gamma", h.table_name);
    EXPECT_EQ("$1/$2 NL", h.limit);
    EXPECT_EQ("USD", h.currency);
    EXPECT_EQ("Holdem", h.game);
    EXPECT_EQ(100, h.site_id);
    EXPECT_TRUE(h.start_time.IsValid());
    EXPECT_EQ("skin", h.table_skin);
    // These texts belong to the hand and survive, and the later reset that asks for the texts is
    // checked on the builder's history_raw and pending_text instead.
    EXPECT_EQ("history", h.history_text);
    EXPECT_EQ("text", h.normalized_text);
    EXPECT_EQ("Pair", h.winning_hand_text);
    // The bounties and side pots stay, while the rebuys and board winners checked above are
    // emptied. Code that fills them can't count on reset for a fresh list.
    EXPECT_EQ(1, h.bounties.getCount());
    EXPECT_EQ(1, h.side_pots.getCount());
    // The builder's state.
    EXPECT_EQ(0.0, builder.pot_running);
    // Each of the four amounts was 2, so any one left behind would give at least 2.
    EXPECT_EQ(0.0, builder.current_bet + builder.previous_bet + builder.open_raise + builder.uncalled_amount);
    EXPECT_EQ(-1, builder.bet_leader);
    EXPECT_EQ(-1, builder.preflop_raiser);
    EXPECT_EQ(0, builder.player_count);
    EXPECT_FALSE(builder.has_straddle || builder.bb_allin || builder.cap_reached || builder.failed);
    EXPECT_EQ(0.0, builder.small_blind_posted + builder.cap_amount + builder.ante);
    EXPECT_EQ(0, builder.complete);
    EXPECT_EQ(0ULL, builder.hand_flags);
    // The warning text is dropped by this reset although the texts weren't asked for; that request
    // concerns the collected history and the pending text.
    EXPECT_FALSE(builder.hasWarning());
    // Left for the action-begin event.
    EXPECT_EQ(3, builder.raise_count);
    // Between a reset and the next action-begin event these counters still hold the previous
    // hand's values, so code running in that gap can't rely on them.
    EXPECT_EQ(1, builder.last_actor);
    EXPECT_EQ(4, builder.street_action_count);
    // Neither texts nor summary were asked for.
    EXPECT_EQ("raw", builder.history_raw);
    EXPECT_EQ("pending", builder.pending_text);
    EXPECT_EQ("kept", builder.summary.tourney_number);

    // The same forced reset, now with the last two arguments true, takes the texts and the summary
    // that the first one left.
    builder.reset(false, true, true, true);
    EXPECT_TRUE(builder.history_raw.IsEmpty());
    EXPECT_TRUE(builder.pending_text.IsEmpty());
    EXPECT_TRUE(builder.summary.tourney_number.IsEmpty());
    // A cleared summary isn't blank: the tournament number is gone, but site, game and currency
    // equal those the hand has kept, and tny_flag_b is true.
    EXPECT_EQ(100, builder.summary.site_id);
    EXPECT_EQ("Holdem", builder.summary.game);
    EXPECT_TRUE(builder.summary.tny_flag_b);
    EXPECT_EQ("USD", builder.summary.currency);
}

TEST_F(BuilderFixture, ResetDoesNotTouchACallersShallowCopy)
{
    beginHand();
    cashInfo();
    seat(1, "Ann");
    // Copying the hand may leave both copies sharing the storage of their lists. Reset therefore
    // has to let go of the player list and not empty it in place, or Ann would vanish from this
    // copy as well.
    const HD::hand_info inPlace = builder.hand;
    builder.reset(false, true, true, true);
    EXPECT_EQ(1, inPlace.players.getCount());
}

TEST_F(BuilderFixture, LinesAreKeptEscapedAndAsRead)
{
    struct Case
    {
        // The name only labels a failure. The hand number selects the mode: text means the line
        // belongs to a hand, an empty one means it comes before or between hands.
        const char* name;
        const wchar_t* handNumber;
        wxString line;
        const wchar_t* escaped;
        const wchar_t* raw;
    };
    // The zero sits in the middle, so the row that uses it passes the length 3; without a length
    // the string would end after the "a".
    const wchar_t nul[] = {L'a', 0, L'b'};
    // Inside a hand, both texts end a line with the two characters backslash and n; outside, with
    // a real carriage return and line feed. Only the escaped text also rewrites the content: a tab
    // becomes backslash and t, and one backslash becomes two. An empty line adds nothing inside a
    // hand, and ".." is left out of the escaped text alone.
    const Case cases[] = {
        {"tab and backslash in a hand", L"5", wxString(L"a\tb\\c"), L"a\\tb\\\\c\\n", L"a\tb\\c\\n"},
        {"line feed in a hand", L"5", wxString(L"a\nb"), L"a\\nb\\n", L"a\nb\\n"},
        {"lone carriage return in a hand", L"5", wxString(L"a\rb\r"), L"a\\rb\\r\\n", L"a\rb\r\\n"},
        {"before a hand number", L"", wxString(L"PokerStars Hand"), L"PokerStars Hand\r\n", L"PokerStars Hand\r\n"},
        {"empty line in a hand", L"5", wxString(), L"", L""},
        {"empty line outside a hand", L"", wxString(), L"\r\n", L"\r\n"},
        {"the .. line", L"5", wxString(L".."), L"", L"..\\n"},
        {"NUL dropped", L"5", wxString(nul, 3), L"ab\\n", L"ab\\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Lines are appended to these texts, so both are emptied to compare each row by itself.
        builder.history_escaped.Empty();
        builder.history_raw.Empty();
        // Set directly and not through a hand begin, so that the line handler is the only one that
        // runs in the loop.
        builder.hand.hand_number = c.handNumber;
        parser.signalLine.emit(c.line);
        EXPECT_EQ(wxString(c.escaped), builder.history_escaped);
        EXPECT_EQ(wxString(c.raw), builder.history_raw);
    }
}

// Follows an error along its whole way: the parser adds the hand number and emits, the builder
// stores message and history, then calls back into the parser's reset, which the stub counts.
TEST_F(BuilderFixture, ErrorResetsTheParserAndKeepsTheHistory)
{
    beginHand("1001");
    parser.signalLine.emit("Seat 1: Ann");
    parser.pushLine("queued", false, false);
    // Without a queued line at this point, the later check that none is left would pass for the
    // wrong reason.
    ASSERT_TRUE(parser.hasLine());
    // A different text beforehand shows that the collected history replaces the old one and isn't
    // appended to it.
    builder.hand.history_text = "old";

    // Called on the parser and not emitted as a signal, because the parser is what adds "(Hand
    // #1001)" to the message.
    parser.onError("Something broke");
    EXPECT_EQ(1, parser.resets);
    EXPECT_FALSE(parser.hasLine()) << "the rest of the hand is skipped";
    EXPECT_TRUE(builder.hasError());
    EXPECT_EQ("Something broke (Hand #1001)", builder.getError());
    EXPECT_EQ("Seat 1: Ann\\n", builder.hand.history_text);
    EXPECT_FALSE(builder.failed) << "the handler that found the error sets failed itself";

    // The error outlives the handler so that it can be queried, and goes with the next forced
    // reset.
    builder.reset(false, true, true, false);
    EXPECT_FALSE(builder.hasError());
}

TEST_F(BuilderFixture, ErrorAfterAFailedHandlerStoresTheMessage)
{
    beginHand("1001");
    // A handler that fails sets this before it reports. The error handler has to store the message
    // all the same, and must not clear the mark.
    builder.failed = true;
    // Emitted directly, so the text arrives without the hand number that onError would add.
    parser.signalError.emit("Broken");
    EXPECT_EQ("Broken", builder.getError());
    EXPECT_TRUE(builder.failed);
}

TEST_F(BuilderFixture, WarningCopiesTheHistoryUnlessKept)
{
    beginHand("1001");
    parser.signalLine.emit("line one");
    // With true as the second argument only the message is stored; the hand's history text stays
    // empty although a line has been collected.
    parser.signalWarning.emit("kept", true);
    EXPECT_EQ("kept", builder.getWarning());
    EXPECT_TRUE(builder.hand.history_text.IsEmpty());
    // Unlike an error, a warning leaves the parser running, so the rest of the hand is still read.
    EXPECT_EQ(0, parser.resets);

    // The later warning replaces the earlier one, and false makes the builder copy the lines
    // collected so far into the hand.
    parser.signalWarning.emit("reported", false);
    EXPECT_EQ("reported", builder.getWarning());
    EXPECT_EQ("line one\\n", builder.hand.history_text);
    EXPECT_FALSE(builder.failed);
}

TEST_F(BuilderFixture, PushLineIsQueuedOnTheParser)
{
    parser.pushLine("second", false, true);
    // Pushed later but with true as its second argument, this line is popped before the one
    // already waiting.
    parser.pushLine("first", true, true);
    EXPECT_EQ("first", parser.popLine());
    EXPECT_EQ("second", parser.popLine());
    EXPECT_FALSE(parser.hasLine());
}

TEST_F(BuilderFixture, ResetEventClearsHandAndSummary)
{
    beginHand();
    cashInfo();
    seat(1, "Ann");
    // Filled directly, as no tournament summary event is needed: the reset event carries no
    // arguments and has to take the summary and the pending text along with the hand.
    builder.summary.tourney_number = "55";
    builder.pending_text = "x";
    parser.signalReset.emit();
    EXPECT_EQ(0, builder.hand.players.getCount());
    EXPECT_TRUE(builder.summary.tourney_number.IsEmpty());
    EXPECT_TRUE(builder.pending_text.IsEmpty());
}

TEST_F(BuilderFixture, SmallHandlersStoreTheirValues)
{
    builder.failed = true; // none of these looks at it
    parser.signalTableHandle.emit(0xBEEF);
    parser.signalTableSkin.emit("Dark");
    parser.signalSetFlags.emit(0x4000000ULL);
    // Differs from the stub's 100 and has to reach both records; if only one changed, hand and
    // summary would name different sites.
    parser.signalSiteInfoChange.emit(110);
    // The values sent from here on are the opposite of what a reset leaves, so each check shows
    // that the handler stored its argument.
    parser.signalShouldImport.emit(false);
    parser.signalIgnoreInHud.emit(true);
    parser.signalIgnoreSeatInSession.emit(true);
    parser.signalSetAnon.emit(true);
    parser.signalHandNumber.emit("4321");
    EXPECT_EQ(0xBEEFu, builder.hand.table_handle);
    EXPECT_EQ("Dark", builder.hand.table_skin);
    EXPECT_EQ(0x4000000ULL, builder.hand_flags);
    EXPECT_EQ(110, builder.hand.site_id);
    EXPECT_EQ(110, builder.summary.site_id);
    EXPECT_FALSE(builder.hand.should_import);
    EXPECT_TRUE(builder.hand.ignore_in_hud);
    EXPECT_TRUE(builder.hand.ignore_seat_in_session);
    EXPECT_TRUE(builder.hand.anonymous);
    EXPECT_EQ("4321", builder.hand.hand_number);
}

TEST_F(BuilderFixture, ReplayerMessagesGoToTheTextOnlyWhenWritten)
{
    // The fixture connects with write_text false, so this message has to be dropped and not held
    // back for later.
    parser.signalReplayerMessage.emit("Ann & Bob");
    EXPECT_TRUE(builder.pending_text.IsEmpty());
    builder.write_text = true;
    parser.signalReplayerMessage.emit("Ann & Bob");
    // Exactly one element is expected, which also proves that the earlier message didn't turn up
    // once writing was switched on.
    EXPECT_EQ("<Message text=\"Ann & Bob\"/>", builder.pending_text);
}

TEST_F(BuilderFixture, TakingTheSummaryClearsItsMark)
{
    builder.summary_ready = true;
    builder.summary.tourney_number = "9";
    // With false the caller only looks, and the summary stays marked as waiting; with true, below,
    // the mark is cleared but the data stays.
    EXPECT_EQ("9", builder.accessTourneySummaryInfo(false).tourney_number);
    EXPECT_TRUE(builder.isTourneySummary());
    HD::tourney_summary_info& taken = builder.accessTourneySummaryInfo(true);
    EXPECT_FALSE(builder.isTourneySummary());
    // The caller gets the builder's own record and not a copy, so a later reset that clears the
    // summary changes what this reference shows. Data needed for longer has to be copied first.
    EXPECT_EQ(&builder.summary, &taken);
}
