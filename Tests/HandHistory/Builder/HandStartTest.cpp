// Hand start: hand and table information, seats, the start of the actions, forced bets
// and the money events outside the betting.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

using HD = HandHistoryDatabase;
using BuilderTest::BuilderFixture;

namespace
{
// Tests built on this fixture emit parser signals and then read the builder's state directly: the
// hand, the summary that outlives a single hand, and the running betting values. The usual order
// is hand begin, hand information, seats, forced bets, start of the actions, because later signals
// find players by name and the start of the actions settles dealer, positions and stakes from what
// came before. Where a scenario needs an unusual starting point, such as a short stack, the test
// writes the builder's field between two signals.
class HandStartTest : public BuilderFixture
{
protected:
    // A cash hand at a six-seat table with the players at the given seats.
    void cashHand(std::initializer_list<std::pair<int, const char*>> seats, const wxString& limit = "$0.50/$1 NL",
                  unsigned long long flags = 0)
    {
        // The begin has to come first because it empties the player list and takes over the flags.
        // Calling the helper again inside one test therefore starts a new scenario on the same
        // builder.
        beginHand("1001", flags);
        cashInfo(limit, 6);
        for (const auto& [number, name] : seats)
            seat(number, name);
    }
};
} // namespace

// ---- Hand begin and information -------------------------------------------------------------

TEST_F(HandStartTest, HandBeginStartsAFreshHandEvenAfterAFailure)
{
    cashHand({{1, "Ann"}});
    // A failed hand ignores seats and similar events, so a failure mark that outlived the begin
    // would silence the next hand as well.
    builder.failed = true;
    builder.summary.tourney_ended = true;
    builder.summary.tourney_number = "kept";
    beginHand("2002", 0x210);
    EXPECT_FALSE(builder.failed);
    EXPECT_EQ("2002", builder.hand.hand_number);
    EXPECT_EQ(BuilderTest::handTime(), builder.hand.start_time);
    EXPECT_EQ(0x210ULL, builder.hand_flags);
    EXPECT_EQ(0, builder.hand.players.getCount());
    EXPECT_EQ(BuilderTest::handTime(), builder.summary.start_time);
    EXPECT_EQ(BuilderTest::handTime(), builder.summary.end_time);
    // The summary is updated in place: the begin sets its times and clears the ended mark, but the
    // tournament number stays so that the next hand information can be compared with it.
    EXPECT_FALSE(builder.summary.tourney_ended);
    EXPECT_EQ("kept", builder.summary.tourney_number) << "the summary survives the hand begin";
}

TEST_F(HandStartTest, TournamentBuyInTexts)
{
    // A limit text has the form buy-in, bar, stakes. Two amounts are buy-in and fee; with three
    // the bounty stands in the middle, so "$4.40+$4.40+$1.20" gives 4.4, 4.4 and 1.2.
    struct Case
    {
        const wchar_t* limit;
        const wchar_t* buyinText;
        double buyin, bounty, fee;
        const wchar_t* stakes;
        const char* currency;
    };
    // The rows without a usable buy-in differ in result. An unknown sign or a missing buy-in part
    // writes a zero text, while one part or four parts write no text at all. Four parts still
    // leave the first amount, 1, as the buy-in.
    const Case cases[] = {
        {L"$10+$1|10/20 NL", L"$10.00+$1.00", 10, 0, 1, L"10/20 NL", "USD"},
        {L"$10.00+$1.00|Level I (10/20) NL", L"$10.00+$1.00", 10, 0, 1, L"Level I (10/20) NL", "USD"},
        {L"$4.40+$4.40+$1.20|25/50 NL", L"$4.40+$4.40+$1.20", 4.4, 4.4, 1.2, L"25/50 NL", "USD"},
        {L"\u20AC5+\u20AC0.50|10/20 PL", L"\u20AC5.00+\u20AC0.50", 5, 0, 0.5, L"10/20 PL", "EUR"},
        {L"Q10+Q1|10/20 NL", L"$0.00+$0.00", 0, 0, 0, L"10/20 NL", "USD"}, // unknown currency sign
        {L"10/20 NL", L"$0.00+$0.00", 0, 0, 0, L"10/20 NL", "USD"},        // no buy-in part
        {L"$10|10/20 NL", L"", 0, 0, 0, L"10/20 NL", "USD"},               // one part: text unchanged
        {L"$1+$2+$3+$4|10/20 NL", L"", 1, 0, 0, L"10/20 NL", "USD"},       // more than three parts
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(wxString(c.limit));
        // The helper sends the same tournament number for each row. With the stored number
        // emptied, the information counts as a new tournament, so amounts left by the row before
        // cannot leak into this one.
        builder.summary.tourney_number.Empty();
        beginHand();
        tourneyInfo(c.limit);
        EXPECT_FALSE(builder.failed);
        EXPECT_EQ(wxString(c.buyinText), builder.hand.tourney_buyin_text);
        EXPECT_NEAR(c.buyin, builder.summary.buyin, 1e-9);
        EXPECT_NEAR(c.bounty, builder.summary.bounty, 1e-9);
        EXPECT_NEAR(c.fee, builder.summary.fee, 1e-9);
        EXPECT_EQ(wxString(c.stakes), builder.hand.limit);
        EXPECT_EQ(wxString(c.stakes), builder.hand.limit_raw);
        // A tournament hand carries the symbol "T" and an empty currency. The currency of the
        // buy-in goes to the summary instead, and it is USD there even when no currency sign was
        // recognised.
        EXPECT_EQ("T", builder.hand.currency_symbol);
        EXPECT_TRUE(builder.hand.currency.IsEmpty());
        EXPECT_EQ(c.currency, builder.summary.currency);
        EXPECT_EQ("3456789", builder.hand.tourney_number);
        EXPECT_EQ("3456789", builder.summary.tourney_number);
        EXPECT_EQ("Holdem", builder.summary.game);
    }
}

TEST_F(HandStartTest, RawLimitIsCutAtTheSamePosition)
{
    // The bar stands at index 8 in both texts, so cutting the first nine characters leaves the
    // stakes in each, and "(6 max)" survives in the display limit alone.
    beginHand();
    parser.signalHandInfo.emit("Holdem", "Tournament", "T", "$1+$0.10|10/20 NL (6 max)", "$1+$0.10|10/20 NL",
                               "99", 6);
    EXPECT_EQ("10/20 NL (6 max)", builder.hand.limit);
    EXPECT_EQ("10/20 NL", builder.hand.limit_raw);
    EXPECT_EQ(6, builder.hand.max_seats);
    EXPECT_EQ("Tournament", builder.hand.table_type);
    EXPECT_EQ("T", builder.hand.table_name);
}

TEST_F(HandStartTest, ANewTournamentForgetsThePlacesAndTheBuyIn)
{
    beginHand();
    tourneyInfo("$10+$1|10/20 NL", "111");
    builder.summary.places.add(HD::place_entry());
    // The same number with a one-part buy-in writes no text of its own. The old "$10.00+$1.00" is
    // still there afterwards, which shows that repeated information for a known tournament clears
    // nothing.
    tourneyInfo("$10|10/20 NL", "111");
    EXPECT_EQ(1, builder.summary.places.getCount()) << "same tournament";
    EXPECT_EQ("$10.00+$1.00", builder.hand.tourney_buyin_text);
    // The buy-in "$10" again writes no text, so the empty field can only come from the change of
    // number from 111 to 222, which also drops the stored places.
    tourneyInfo("$10|10/20 NL", "222");
    EXPECT_EQ(0, builder.summary.places.getCount());
    EXPECT_TRUE(builder.hand.tourney_buyin_text.IsEmpty());
}

TEST_F(HandStartTest, TournamentNumberOfAtMost32Characters)
{
    // Exactly 32 characters is the longest number accepted; the second half of the test uses 33 to
    // cross the limit by one.
    const wxString ok(wxUniChar('7'), 32);
    beginHand("1001");
    tourneyInfo("$1+$0.10|10/20 NL", ok);
    EXPECT_FALSE(builder.failed);
    EXPECT_EQ(ok, builder.hand.tourney_number);

    const wxString tooLong(wxUniChar('8'), 33);
    beginHand("1002");
    tourneyInfo("$1+$0.10|10/20 NL", tooLong);
    EXPECT_TRUE(builder.failed);
    EXPECT_EQ("Tournament number \"" + tooLong + "\" length is bigger than 32 symbols. (Hand #1002)",
              builder.getError());
    // Failing the hand also resets the parser, once. The rejected number must not reach the hand
    // or the summary, where it would be taken for the current tournament.
    EXPECT_EQ(1, parser.resets);
    EXPECT_NE(tooLong, builder.hand.tourney_number);
    EXPECT_NE(tooLong, builder.summary.tourney_number);

    // A failed hand ignores the rest of its events.
    seat(1, "Ann");
    EXPECT_EQ(0, builder.hand.players.getCount());
}

TEST_F(HandStartTest, CashInformation)
{
    beginHand();
    // Both numbers are planted after the begin, so it is the cash information that has to empty
    // them. Otherwise a cash hand following a tournament would still carry its number.
    builder.summary.tourney_number = "old";
    builder.hand.tourney_number = "old";
    parser.signalHandInfo.emit("Omaha Hi", "Cash", "Delta", "$0.25/$0.50 PL", "$0.25/$0.50", "", 9);
    EXPECT_EQ("$0.25/$0.50 PL", builder.hand.limit);
    EXPECT_EQ("$0.25/$0.50", builder.hand.limit_raw);
    EXPECT_EQ("USD", builder.hand.currency);
    EXPECT_EQ("$", builder.hand.currency_symbol);
    EXPECT_TRUE(builder.hand.tourney_number.IsEmpty());
    EXPECT_TRUE(builder.summary.tourney_number.IsEmpty());
    EXPECT_EQ("Omaha Hi", builder.hand.game);

    // The cap must be known before the information arrives, because the limit is extended while
    // that signal is handled. A limit that already contains CAP is kept as it came.
    builder.cap_amount = 20;
    cashInfo("$1/$2 NL");
    EXPECT_EQ("$1/$2 NL CAP", builder.hand.limit);
    cashInfo("$1/$2 NL CAP 20");
    EXPECT_EQ("$1/$2 NL CAP 20", builder.hand.limit);
}

// The word CAP goes directly behind the first "NL", not at the end of the text, and the amount
// itself is not written. The text stays unchanged for a cap of 0, for a limit that already says
// CAP and for one without "NL", such as pot limit.
TEST(HandStartLimitTest, AdjustLimit)
{
    EXPECT_EQ("$1/$2 NL CAP", HD::adjustLimit("$1/$2 NL", 20));
    EXPECT_EQ("$1/$2 NL CAP (6 max) NL", HD::adjustLimit("$1/$2 NL (6 max) NL", 20));
    EXPECT_EQ("$1/$2 NL", HD::adjustLimit("$1/$2 NL", 0));
    EXPECT_EQ("$1/$2 NL CAP 5", HD::adjustLimit("$1/$2 NL CAP 5", 5));
    EXPECT_EQ("$1/$2 PL", HD::adjustLimit("$1/$2 PL", 5));
}

// ---- Seats ------------------------------------------------------------------------------

TEST_F(HandStartTest, PlayersAreKeptInSeatOrder)
{
    beginHand();
    cashInfo();
    // Emitted directly in order to set the second stack, the anonymous mark, the display name and
    // the bounty. Eve arrives first and ends at index 2 once Bob and Ann are inserted before her,
    // so her fields have to move with her. An index into the players is not stable while seats are
    // still coming in.
    parser.signalPlayerInfo.emit(5, "Eve", 80, 75, true, "Eve D", 2.5);
    seat(2, "Bob");
    seat(9, "Ivy");
    seat(1, "Ann");
    ASSERT_EQ(4, builder.hand.players.getCount());
    EXPECT_EQ("Ann", builder.hand.players[0].name);
    EXPECT_EQ("Bob", builder.hand.players[1].name);
    EXPECT_EQ("Eve", builder.hand.players[2].name);
    EXPECT_EQ("Ivy", builder.hand.players[3].name);
    EXPECT_EQ(4, builder.player_count);
    const HD::player_info& eve = builder.hand.players[2];
    EXPECT_EQ(5, eve.seat);
    EXPECT_DOUBLE_EQ(80, eve.stack);
    EXPECT_DOUBLE_EQ(75, eve.stack_2);
    EXPECT_TRUE(eve.anonymous);
    EXPECT_EQ("Eve D", eve.display_name);
    EXPECT_DOUBLE_EQ(2.5, eve.bounty);
}

TEST_F(HandStartTest, TheSameSeatTwiceKeepsTheLaterPlayerOnce)
{
    beginHand();
    cashInfo();
    seat(3, "Cid", 50);
    // A second player at an occupied seat replaces the first and is not an error, so the player
    // count stays at 1. The same name at two different seats, by contrast, fails the hand.
    seat(3, "Dan", 60);
    ASSERT_EQ(1, builder.hand.players.getCount());
    EXPECT_EQ("Dan", builder.hand.players[0].name);
    EXPECT_DOUBLE_EQ(60, builder.hand.players[0].stack);
    EXPECT_EQ(1, builder.player_count);
}

TEST_F(HandStartTest, TooManyPlayers)
{
    struct Case
    {
        int maxSeats;
        int allowed;
    };
    // A seat count of 0 or below says nothing about the table, and the limit is then 10 players.
    // Otherwise the given number is the limit, so the third player at a two-seat table is already
    // too many.
    for (const Case c : {Case{6, 6}, Case{0, 10}, Case{-1, 10}, Case{2, 2}})
    {
        SCOPED_TRACE(c.maxSeats);
        // The counter runs on across hands; starting it at zero for each row lets the check below
        // expect exactly one reset.
        parser.resets = 0;
        beginHand("1001");
        parser.signalLine.emit("line");
        parser.signalHandInfo.emit("Holdem", "Cash", "T", "$1/$2 NL", "$1/$2 NL", "", c.maxSeats);
        for (int i = 1; i <= c.allowed; ++i)
            seat(i, wxString::Format("P%d", i));
        // Filling the table to its limit is still valid. In the later rows this also shows that
        // the error of the row before is gone.
        EXPECT_FALSE(builder.hasError());
        seat(c.allowed + 1, "Extra");
        EXPECT_EQ("Too many players specified in hand", builder.getError());
        // Unlike a duplicate name, one player too many does not set the failed mark. The error is
        // recorded, the parser is reset, the lines collected so far become the hand's history text
        // and the extra player is left out.
        EXPECT_FALSE(builder.failed);
        EXPECT_EQ(1, parser.resets);
        EXPECT_EQ("line\\n", builder.hand.history_text);
        EXPECT_EQ(c.allowed, builder.hand.players.getCount());
    }
}

TEST_F(HandStartTest, DuplicateNameAtAnotherSeatFailsTheHand)
{
    beginHand("1001");
    cashInfo();
    seat(1, "Ann");
    // Names have to be unique within a hand because blinds, antes and later events identify a
    // player by name alone. The second Ann is not added, and the message names both seats.
    seat(3, "Ann");
    EXPECT_TRUE(builder.failed);
    EXPECT_EQ("Duplicate player: Ann (seat 3) the same as in seat 1 (Hand #1001)", builder.getError());
    EXPECT_EQ(1, builder.hand.players.getCount());
    EXPECT_EQ(1, parser.resets);
}

TEST_F(HandStartTest, DeanonymisedPlayer)
{
    beginHand();
    cashInfo();
    parser.signalPlayerInfo.emit(1, "P1-abc", 100, 0, true, "", 0);
    parser.signalPlayerInfo.emit(2, "P2-def", 100, 0, true, "", 0);
    // This line arrives before the name is known, so revealing the player has to rewrite text that
    // was already collected, not just the player entry.
    parser.signalLine.emit("P1-abc: raises to 3");
    builder.failed = true; // de-anonymising runs regardless
    parser.signalPlayerDeanon.emit("P1-abc", "Ann");
    EXPECT_EQ("Ann", builder.hand.players[0].name);
    EXPECT_FALSE(builder.hand.players[0].anonymous);
    EXPECT_EQ("Ann: raises to 3\\n", builder.history_escaped);
    // The mark on the hand depends on all its players: it stays set after Ann is revealed and goes
    // away with the last anonymous name.
    EXPECT_TRUE(builder.hand.anonymous) << "P2 is still anonymous";
    // A revealed name goes into the stored text in the same escaped form as the lines.
    parser.signalLine.emit("P2-def: calls 3");
    // The new name holds one backslash and one tab. The history gets them escaped, as a doubled
    // backslash and a backslash with t, while the player entry keeps the raw name. Escaping the
    // entry too would break later lookups by name.
    parser.signalPlayerDeanon.emit("P2-def", "B\\o\tb");
    EXPECT_FALSE(builder.hand.anonymous);
    EXPECT_EQ("Ann: raises to 3\\nB\\\\o\\tb: calls 3\\n", builder.history_escaped);
    // Revealing a name that nobody at the table has changes no player.
    parser.signalPlayerDeanon.emit("nobody", "Cid");
    EXPECT_EQ("B\\o\tb", builder.hand.players[1].name);
}

// ---- Start of the actions ----------------------------------------------------------------

TEST_F(HandStartTest, ActionBeginWithoutPlayersFails)
{
    beginHand("1001");
    cashInfo();
    // Missing players are noticed when the actions begin, since until then seats may still arrive.
    actionBegin();
    EXPECT_TRUE(builder.failed);
    EXPECT_EQ("No players listed (Hand #1001)", builder.getError());
}

TEST_F(HandStartTest, ActionBeginPreparesTheBettingState)
{
    cashHand({{1, "Ann"}, {2, "Bob"}});
    // Leftovers that the start of the actions treats differently: the deferred error is dropped,
    // while the ended mark of the tournament stays until the flag TOURNEY_NOT_ENDED asks for its
    // removal.
    builder.deferred_error = "old";
    builder.summary.tourney_ended = true;
    actionBegin(0x4000000ULL);
    EXPECT_EQ(0x4000000ULL, builder.hand_flags);
    // The count starts at the number of players, here 2, and -1 as last actor means that nobody
    // has acted yet.
    EXPECT_EQ(2, builder.street_action_count);
    EXPECT_EQ(-1, builder.last_actor);
    EXPECT_EQ(0, builder.raise_count);
    EXPECT_TRUE(builder.deferred_error.IsEmpty());
    EXPECT_TRUE(builder.summary.tourney_ended);
    actionBegin(HandFlags::TOURNEY_NOT_ENDED);
    EXPECT_FALSE(builder.summary.tourney_ended);
}

TEST_F(HandStartTest, PositionsCountFromTheButton)
{
    // Position 0 is the button and the numbers grow towards lower seats, wrapping from seat 1 to
    // seat 10. With the button at 4 and seats 1, 2, 4, 5, 7 and 9, seat 2 gets 1, seat 1 gets 2,
    // and then seats 9, 7 and 5 get 3, 4 and 5. Seat 7, two places after the button, is the big
    // blind by position.
    struct Case
    {
        const char* name;
        std::vector<int> seats;
        int button;
        std::vector<int> positions; // per player in seat order
        int bbSeat;
    };
    const Case cases[] = {
        {"six players, button at 4", {1, 2, 4, 5, 7, 9}, 4, {2, 1, 0, 5, 4, 3}, 7},
        {"button at an empty seat takes the next lower player", {1, 2, 5, 7}, 4, {1, 0, 3, 2}, 7},
        {"below seat 1 comes seat 10", {3, 6, 10}, 2, {2, 1, 0}, 6},
        {"heads-up", {2, 5}, 5, {1, 0}, 5},
        {"button seat is the first player", {1, 3, 8}, 1, {0, 2, 1}, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        beginHand();
        cashInfo("$1/$2 NL", 10);
        for (int s : c.seats)
            seat(s, wxString::Format("S%d", s));
        parser.signalSeatButton.emit(c.button);
        actionBegin();
        ASSERT_FALSE(builder.failed);
        // A given button seat is stored as it came, even if nobody sits there. In the second row
        // the dealer seat stays 4 while the player at seat 2 gets position 0.
        EXPECT_EQ(c.button, builder.hand.dealer_seat);
        for (size_t i = 0; i < c.seats.size(); ++i)
        {
            const HD::player_info& p = builder.hand.players[static_cast<int>(i)];
            EXPECT_EQ(c.positions[i], p.position) << "seat " << p.seat;
            EXPECT_EQ(p.seat == c.bbSeat, p.bb_by_position) << "seat " << p.seat;
        }
    }
}

TEST_F(HandStartTest, DealerFromTheBlindsWhenTheButtonIsNotGiven)
{
    struct Case
    {
        const char* name;
        std::vector<int> seats;
        int smallBlindSeat; // 0 = none posted
        int bigBlindSeat;
        int dealer;
    };
    // With more than two players the dealer is the next occupied seat below the small blind, or
    // below the big blind if no small blind was posted. For seats 1, 5 and 8 with the small blind
    // at 1 the search wraps to 10 and stops at 8.
    const Case cases[] = {
        {"heads-up: the small blind is the button", {3, 7}, 7, 3, 7},
        {"heads-up without small blind: the big blind", {3, 7}, 0, 3, 3},
        {"below the small blind", {1, 3, 5}, 3, 5, 1},
        {"below seat 1 wraps to 10", {1, 5, 8}, 1, 5, 8},
        {"no small blind: below the big blind", {2, 4, 6}, 0, 6, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        beginHand();
        cashInfo("$1/$2 NL", 10);
        for (int s : c.seats)
            seat(s, wxString::Format("S%d", s));
        if (c.smallBlindSeat)
            parser.signalBlindPostSmall.emit(wxString::Format("S%d", c.smallBlindSeat), 1, 1);
        // The blinds have to be posted before the actions begin, because the missing dealer is
        // worked out there. The positions are counted afterwards, which is why the dealer found
        // must have position 0.
        parser.signalBlindPostBig.emit(wxString::Format("S%d", c.bigBlindSeat), 2, 2);
        actionBegin();
        EXPECT_EQ(c.dealer, builder.hand.dealer_seat);
        EXPECT_EQ(0, player(wxString::Format("S%d", c.dealer)).position);
    }
}

TEST_F(HandStartTest, UnknownStakesAreSettledFromThePostedBlinds)
{
    struct Case
    {
        const char* name;
        const wchar_t* tableType;
        const wchar_t* limit;
        double small, big;
        const wchar_t* newLimit;
        double settledSmall, settledBig;
    };
    // No limit and pot limit show just the big blind, fixed limit shows both. When the big blind
    // is a multiple of 5 the small blind becomes half of it, so posts of 10 and 25 settle as 12.5
    // and 25. Without a big blind it is taken as twice the small one: 3 gives 6.
    const Case cases[] = {
        {"cash NL: the big blind alone", L"Cash", L"<> NL", 1, 2, L"$2 NL", 1, 2},
        {"cents kept", L"Cash", L"<> PL", 0.25, 0.5, L"$0.50 PL", 0.25, 0.5},
        {"fixed limit: both", L"Cash", L"<> FL", 1, 2, L"$1/$2 FL", 1, 2},
        {"big blind a multiple of 5", L"Cash", L"<> NL", 10, 25, L"$25 NL", 12.5, 25},
        {"no big blind posted", L"Cash", L"<> NL", 3, 0, L"$6 NL", 3, 6},
        {"tournament: no dollar sign", L"Tournament", L"<> NL", 10, 20, L"10/20 NL", 10, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        beginHand();
        parser.signalHandInfo.emit("Holdem", c.tableType, "T", c.limit, c.limit, "", 6);
        seat(1, "Ann");
        seat(2, "Bob");
        // The last argument, the blind of the game, is 0, so the posted amounts are all the
        // builder has to settle the stakes from. An amount of 0 in the table means that the blind
        // is not posted at all.
        if (c.small > 0)
            parser.signalBlindPostSmall.emit("Ann", c.small, 0);
        if (c.big > 0)
            parser.signalBlindPostBig.emit("Bob", c.big, 0);
        actionBegin();
        EXPECT_EQ(wxString(c.newLimit), builder.hand.limit);
        EXPECT_DOUBLE_EQ(c.settledSmall, builder.hand.small_blind);
        EXPECT_DOUBLE_EQ(c.settledBig, builder.hand.big_blind);
    }
}

TEST_F(HandStartTest, EveryoneAllInAfterTheForcedBetsTakesTheExcessBack)
{
    cashHand({{1, "Ann"}, {2, "Bob"}}, "$1/$2 NL", HandFlags::RETURN_ALLIN_EXCESS);
    // The stacks are set to exactly the antes, which puts both players all-in before any betting.
    builder.hand.players[0].stack = 5;
    builder.hand.players[1].stack = 3;
    parser.signalAntePost.emit("Ann", 5);
    parser.signalAntePost.emit("Bob", 3);
    ASSERT_DOUBLE_EQ(8, builder.pot_running);
    // Bob can match 3 of Ann's 5, so 2 go back to her. Her total, her antes and her street amount
    // all fall to 3 and the pot from 8 to 6; these values have to be corrected together or they no
    // longer add up.
    actionBegin(HandFlags::RETURN_ALLIN_EXCESS);
    EXPECT_DOUBLE_EQ(3, player("Ann").total_put_in);
    EXPECT_DOUBLE_EQ(3, player("Ann").antes_posted);
    EXPECT_DOUBLE_EQ(3, player("Ann").street_put_in_preflop);
    EXPECT_DOUBLE_EQ(6, builder.pot_running);
    EXPECT_DOUBLE_EQ(3, player("Bob").total_put_in);
}

// ---- Forced bets ------------------------------------------------------------------------

TEST_F(HandStartTest, BlindsSetTheBettingState)
{
    cashHand({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}});
    parser.signalBlindPostSmall.emit("Ann", 0.5, 0.5);
    parser.signalBlindPostBig.emit("Bob", 1, 1);
    const HD::player_info& ann = player("Ann");
    const HD::player_info& bob = player("Bob");
    // Blind types as the tests use them: 1 small blind, 2 big blind, 3 dead blind below the big
    // blind, 4 dead blind equal to it, 5 dead blind above it or a second dead blind.
    EXPECT_EQ(1, ann.blind_type);
    EXPECT_DOUBLE_EQ(0.5, ann.blinds_posted);
    EXPECT_DOUBLE_EQ(0.5, ann.total_put_in);
    EXPECT_DOUBLE_EQ(0.5, ann.street_bet_preflop);
    EXPECT_EQ(2, bob.blind_type);
    EXPECT_TRUE(bob.posted_big_blind);
    EXPECT_DOUBLE_EQ(1.5, builder.pot_running);
    // The big blind of 1 stands 0.5 above the small blind, and that difference is both the open
    // raise and the uncalled amount.
    EXPECT_DOUBLE_EQ(1, builder.current_bet);
    EXPECT_DOUBLE_EQ(0.5, builder.open_raise);
    EXPECT_DOUBLE_EQ(0.5, builder.uncalled_amount);
    EXPECT_DOUBLE_EQ(0.5, builder.small_blind_posted);
    // The leader is an index into the player list, not a seat number: Bob sits at seat 2 and has
    // index 1.
    EXPECT_EQ(1, builder.bet_leader);
    EXPECT_TRUE(builder.leader_is_blind);
    EXPECT_DOUBLE_EQ(0.5, builder.hand.small_blind);
    EXPECT_DOUBLE_EQ(1, builder.hand.big_blind);
    ASSERT_EQ(1, builder.hand.aggressors_preflop.getCount());
    EXPECT_EQ("Bob", builder.hand.aggressors_preflop[0]);
    ASSERT_EQ(2, builder.hand.actions_preflop.getCount());
    EXPECT_EQ("Post SB", builder.hand.actions_preflop[0].action);
    EXPECT_EQ("Post BB", builder.hand.actions_preflop[1].action);
    ASSERT_EQ(1, ann.rounds_preflop.getCount());
    EXPECT_EQ(0, ann.rounds_preflop[0].action);
    // The record keeps who was leading when the player acted. Ann posted first, so there was no
    // leader yet.
    EXPECT_EQ(-1, ann.rounds_preflop[0].leader_seat);
    EXPECT_FALSE(builder.hand.has_allin);
}

TEST_F(HandStartTest, BlindOfTheGameWinsOverThePostedAmount)
{
    cashHand({{1, "Ann"}, {2, "Bob"}});
    // The third argument is the blind of the game and wins when it is not 0: a post of 0.25 in a
    // game with 0.5 sets 0.5. For Bob it is 0, so his posted 0.5 counts.
    parser.signalBlindPostSmall.emit("Ann", 0.25, 0.5);
    parser.signalBlindPostBig.emit("Bob", 0.5, 0);
    EXPECT_DOUBLE_EQ(0.5, builder.hand.small_blind);
    EXPECT_DOUBLE_EQ(0.5, builder.hand.big_blind);
}

TEST_F(HandStartTest, BlindsAreCappedAtTheStackUnlessStacksComeAfterThem)
{
    cashHand({{1, "Ann"}, {2, "Bob"}});
    builder.hand.players[1].stack = 0.6;
    parser.signalBlindPostBig.emit("Bob", 1, 1);
    EXPECT_DOUBLE_EQ(0.6, player("Bob").total_put_in);
    EXPECT_TRUE(player("Bob").rounds_preflop[0].is_allin);
    EXPECT_TRUE(builder.hand.has_allin);
    EXPECT_TRUE(builder.bb_allin);
    EXPECT_EQ("Post BB", builder.hand.actions_preflop[0].action);
    EXPECT_DOUBLE_EQ(1, builder.hand.actions_preflop[0].amount) << "the entry keeps the amount as given";

    // With this flag the stacks are those left after the forced bets. The blind is then not capped
    // but added back: 0.6 plus 1 gives a starting stack of 1.6.
    cashHand({{1, "Ann"}, {2, "Bob"}}, "$0.50/$1 NL", HandFlags::STACKS_AFTER_FORCED_BETS);
    builder.hand.players[1].stack = 0.6;
    parser.signalBlindPostBig.emit("Bob", 1, 1);
    EXPECT_DOUBLE_EQ(1, player("Bob").total_put_in);
    EXPECT_DOUBLE_EQ(1.6, player("Bob").stack);
}

TEST_F(HandStartTest, BigBlindAllInForLessThanTheSmallBlind)
{
    cashHand({{1, "Ann"}, {2, "Bob"}});
    // With 0.4 Bob cannot reach the small blind of 0.5, so Ann at index 0 stays the leader and the
    // 0.1 he is short remains open.
    builder.hand.players[1].stack = 0.4;
    parser.signalBlindPostSmall.emit("Ann", 0.5, 0.5);
    parser.signalBlindPostBig.emit("Bob", 1, 1);
    EXPECT_DOUBLE_EQ(0.4, player("Bob").total_put_in);
    EXPECT_EQ(0, builder.bet_leader) << "the small blind keeps the lead";
    EXPECT_DOUBLE_EQ(0.5, builder.current_bet);
    EXPECT_NEAR(0.1, builder.open_raise, 1e-9);
    EXPECT_NEAR(0.1, builder.uncalled_amount, 1e-9);
    EXPECT_TRUE(builder.bb_allin);
}

TEST_F(HandStartTest, SmallBlindOfUnknownPlayerIsIgnored)
{
    cashHand({{1, "Ann"}});
    // Names are compared with their case, so "ann" is not Ann, and the post leaves neither an
    // action nor money in the pot.
    parser.signalBlindPostSmall.emit("ann", 0.5, 0.5);
    EXPECT_EQ(0, builder.hand.actions_preflop.getCount());
    EXPECT_DOUBLE_EQ(0, builder.pot_running);
}

TEST_F(HandStartTest, DeadBlinds)
{
    struct Case
    {
        const char* name;
        double amount;
        unsigned long long flags;
        int kind;
        double streetBet;
        double stackAfterPost; // the player's stack entry
        bool live;
    };
    // The street bet holds the part that counts towards a call. For a post of 1.5 that is one
    // billionth less than the big blind, and DEAD_PART_TO_STACK adds the rest to the stack: 100 +
    // 1.5 - 0.999999999 = 100.500000001. A dead small blind counts 0 unless the flag makes it
    // live.
    const Case cases[] = {
        {"equal to the big blind", 1, 0, 4, 1, 100, false},
        {"above the big blind", 1.5, 0, 5, 1 - 0.000000001, 100, false},
        {"above, dead part kept in the street bet", 1.5, HandFlags::DEAD_PART_IN_STREET_BET, 5, 1.5, 100, false},
        {"above, dead part back to the stack", 1.5, HandFlags::DEAD_PART_TO_STACK, 5, 1 - 0.000000001,
         100.500000001, false},
        {"below: a dead small blind", 0.5, 0, 3, 0, 100, false},
        {"dead small blind counted live", 0.5, HandFlags::DEAD_BLIND_LIVE, 3, 0.5, 100, true},
        {"stacks after the forced bets", 1, HandFlags::STACKS_AFTER_FORCED_BETS, 4, 1, 101, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cashHand({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}}, "$0.50/$1 NL", c.flags);
        // The big blind goes first, since the kind of a dead blind depends on how its amount
        // compares with it.
        parser.signalBlindPostBig.emit("Bob", 1, 1);
        const double potBefore = builder.pot_running;
        parser.signalBlindPostDead.emit("Cid", c.amount);
        const HD::player_info& cid = player("Cid");
        EXPECT_EQ(c.kind, cid.blind_type);
        // The tolerance has to stay well below the billionth taken off the street bet; a wider one
        // would accept a full 1 as well.
        EXPECT_NEAR(c.streetBet, cid.street_bet_preflop, 1e-12);
        EXPECT_DOUBLE_EQ(c.amount, cid.street_put_in_preflop);
        EXPECT_DOUBLE_EQ(c.amount, cid.total_put_in);
        EXPECT_DOUBLE_EQ(c.amount, cid.blinds_posted);
        // The stack entry is the starting stack and does not shrink with a post, so it stays at
        // 100 unless a flag adds to it. What a player has left is the stack minus the total put
        // in.
        EXPECT_NEAR(c.stackAfterPost, cid.stack, 1e-12);
        EXPECT_EQ(c.live, builder.hand.dead_blind_live);
        EXPECT_DOUBLE_EQ(potBefore + c.amount, builder.pot_running);
        EXPECT_DOUBLE_EQ(0, builder.uncalled_amount);
        EXPECT_DOUBLE_EQ(0, builder.open_raise);
    }
}

TEST_F(HandStartTest, SecondDeadBlindOfAPlayerIsKindFive)
{
    cashHand({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}});
    parser.signalBlindPostBig.emit("Bob", 1, 1);
    // On their own the two posts would be kinds 3 and 4. Together they make kind 5, and the
    // amounts add up to 1.5.
    parser.signalBlindPostDead.emit("Cid", 0.5);
    parser.signalBlindPostDead.emit("Cid", 1);
    EXPECT_EQ(5, player("Cid").blind_type);
    EXPECT_DOUBLE_EQ(1.5, player("Cid").blinds_posted);
}

TEST_F(HandStartTest, Antes)
{
    cashHand({{1, "Ann"}, {2, "Bob"}}, "10/20 NL");
    parser.signalAntePost.emit("Ann", 2);
    EXPECT_EQ("10/20 Ante 2 NL", builder.hand.limit);
    EXPECT_DOUBLE_EQ(2, builder.ante);
    EXPECT_DOUBLE_EQ(2, player("Ann").antes_posted);
    EXPECT_DOUBLE_EQ(2, player("Ann").street_put_in_preflop);
    // An ante counts as money put in on the street but not as part of the street bet, so it does
    // not help to call. ANTE_IN_STREET_BET turns that around.
    EXPECT_DOUBLE_EQ(0, player("Ann").street_bet_preflop);
    EXPECT_DOUBLE_EQ(2, builder.pot_running);
    EXPECT_EQ(0, player("Ann").rounds_preflop.getCount()) << "an ante that leaves chips keeps no record";
    parser.signalAntePost.emit("Bob", 3);
    EXPECT_EQ("10/20 Ante 2 NL", builder.hand.limit) << "written once";
    EXPECT_DOUBLE_EQ(3, builder.ante);

    cashHand({{1, "Ann"}}, "10/20 NL", HandFlags::ANTE_IN_STREET_BET);
    parser.signalAntePost.emit("Ann", 2);
    EXPECT_DOUBLE_EQ(2, player("Ann").street_bet_preflop);

    cashHand({{1, "Ann"}}, "Level 3 10/20 NL");
    parser.signalAntePost.emit("Ann", 2);
    EXPECT_EQ("Level 3 10/20 NL", builder.hand.limit) << "only two-word limits get the ante";
}

TEST_F(HandStartTest, AnteCapAndAllInAnte)
{
    cashHand({{1, "Ann"}, {2, "Bob"}}, "10/20 NL");
    // Ann's stack is below the ante, so her post is cut to 1.5 and puts her all-in. Such an ante
    // does get a round record, unlike one that leaves chips.
    builder.hand.players[0].stack = 1.5;
    parser.signalAntePost.emit("Bob", 2);
    parser.signalAntePost.emit("Ann", 2);
    const HD::player_info& ann = player("Ann");
    EXPECT_DOUBLE_EQ(1.5, ann.antes_posted);
    EXPECT_TRUE(builder.hand.has_allin);
    ASSERT_EQ(1, ann.rounds_preflop.getCount());
    EXPECT_TRUE(ann.rounds_preflop[0].is_allin);
    // The 0.5 of Bob's ante that Ann could not match stands uncalled; heads-up Bob leads.
    EXPECT_DOUBLE_EQ(0.5, builder.uncalled_amount);
    EXPECT_EQ(1, builder.bet_leader);

    // With ANTE_NOT_CAPPED the full 2 is booked although the stack is 1.5.
    cashHand({{1, "Ann"}}, "10/20 NL", HandFlags::ANTE_NOT_CAPPED);
    builder.hand.players[0].stack = 1.5;
    parser.signalAntePost.emit("Ann", 2);
    EXPECT_DOUBLE_EQ(2, player("Ann").antes_posted);
}

TEST_F(HandStartTest, StraddleAddsOnlyWhatIsNotInFrontOfThePlayer)
{
    cashHand({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}}, "$1/$2 NL");
    parser.signalBlindPostSmall.emit("Ann", 1, 1);
    parser.signalBlindPostBig.emit("Bob", 2, 2);
    // The straddle amount is the total in front of the player. Bob already has 2 there as big
    // blind, so 2 are added and the pot becomes 1 + 2 + 2 = 5.
    parser.signalStraddle.emit("Bob", 4);
    const HD::player_info& bob = player("Bob");
    EXPECT_DOUBLE_EQ(2, bob.straddle_posted);
    EXPECT_DOUBLE_EQ(4, bob.total_put_in);
    EXPECT_DOUBLE_EQ(4, bob.street_bet_preflop);
    EXPECT_DOUBLE_EQ(5, builder.pot_running);
    EXPECT_DOUBLE_EQ(4, builder.current_bet);
    EXPECT_TRUE(builder.has_straddle);

    cashHand({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}}, "$1/$2 NL");
    parser.signalBlindPostSmall.emit("Ann", 1, 1);
    parser.signalBlindPostBig.emit("Bob", 2, 2);
    // Cid has nothing in front of him and pays the full 4. He takes the lead at index 2, and his
    // raise over the big blind is 4 - 2 = 2.
    parser.signalStraddle.emit("Cid", 4);
    const HD::player_info& cid = player("Cid");
    EXPECT_DOUBLE_EQ(4, cid.straddle_posted);
    EXPECT_EQ(2, builder.bet_leader);
    EXPECT_DOUBLE_EQ(2, builder.open_raise);
    EXPECT_DOUBLE_EQ(2, builder.uncalled_amount);
    EXPECT_DOUBLE_EQ(4, builder.current_bet);
    ASSERT_EQ(1, cid.rounds_preflop.getCount());
    EXPECT_EQ(HandHistory::e_straddle, cid.rounds_preflop[0].action);
    const HD::round_action& entry = builder.hand.actions_preflop[2];
    EXPECT_EQ("Straddle", entry.action);
    EXPECT_DOUBLE_EQ(4, entry.amount);
    EXPECT_FALSE(entry.is_allin);
}

// ---- Money outside the betting ----------------------------------------------------------

TEST_F(HandStartTest, PayoutsJackpotAndStartingPot)
{
    cashHand({{1, "Ann"}, {2, "Bob"}});
    parser.signalPayout.emit("Ann", 40, 0.5);
    parser.signalPayout.emit("Bob", 10, 0);
    // Ann's payout makes two entries, the payout and its fee. Bob's fee is 0 and gets no entry,
    // hence three in total.
    ASSERT_EQ(3, builder.hand.actions_showdown.getCount());
    EXPECT_EQ("Payout", builder.hand.actions_showdown[0].action);
    EXPECT_TRUE(builder.hand.actions_showdown[0].is_allin);
    EXPECT_EQ("PayoutFee", builder.hand.actions_showdown[1].action);
    EXPECT_DOUBLE_EQ(0.5, builder.hand.actions_showdown[1].amount);
    EXPECT_DOUBLE_EQ(40, player("Ann").payout);
    EXPECT_DOUBLE_EQ(0.5, player("Ann").payout_fee);

    parser.signalJackpotContrib.emit("Bob", 0.1);
    // A second contribution replaces the first, so the result is 0.2 and not 0.3. The money stays
    // outside the pot, whereas the starting pot further down is counted in.
    parser.signalJackpotContrib.emit("Bob", 0.2);
    EXPECT_DOUBLE_EQ(0.2, player("Bob").jackpot_contrib);
    EXPECT_DOUBLE_EQ(0, builder.pot_running);

    parser.signalStartingPot.emit(3);
    EXPECT_DOUBLE_EQ(3, builder.hand.starting_pot);
    EXPECT_DOUBLE_EQ(3, builder.hand.pot_preflop);
    EXPECT_DOUBLE_EQ(3, builder.pot_running);
}

TEST_F(HandStartTest, SpecialBountyRefreshesThePlace)
{
    cashHand({{1, "Ann"}});
    builder.failed = true; // special bounties are taken regardless
    // Ann already has a place with winnings. The bounty must keep these and must not add a second
    // entry for her, while Bob, who is not listed, gets a new one with place 0.
    HD::place_entry known;
    known.player = "Ann";
    known.place = 4;
    known.winnings = 12;
    known.extra_flag = true;
    builder.summary.places.add(known);
    parser.signalBountySpecial.emit("Ann", "Mystery bounty", 7.5);
    parser.signalBountySpecial.emit("Bob", "Mystery bounty", 2);
    ASSERT_EQ(2, builder.hand.bounties.getCount());
    EXPECT_EQ("Mystery bounty", builder.hand.bounties[0].text);
    EXPECT_DOUBLE_EQ(7.5, builder.hand.bounties[0].amount);
    EXPECT_EQ(0u, builder.hand.bounties[0].reserved);
    EXPECT_TRUE(builder.summary_ready);
    ASSERT_EQ(2, builder.summary.places.getCount());
    EXPECT_EQ(4, builder.summary.places[0].place);
    EXPECT_DOUBLE_EQ(12, builder.summary.places[0].winnings);
    EXPECT_EQ("Bob", builder.summary.places[1].player);
    EXPECT_EQ(0, builder.summary.places[1].place);
}

TEST_F(HandStartTest, ObservedHandsCanBeLeftOut)
{
    HD::Services services;
    services.importObservedHands = [] { return false; };
    BuilderTest::ServicesGuard guard(services);
    cashHand({{1, "Ann"}});
    // The checks below mean something only if the hand counts as observed, so this is asserted
    // first.
    ASSERT_TRUE(builder.hand.observed);
    parser.signalBountySpecial.emit("Ann", "x", 1);
    EXPECT_EQ(0, builder.hand.bounties.getCount());
    EXPECT_FALSE(builder.summary_ready);

    // The import setting is still off; the changed mark alone lets the same signal through.
    builder.hand.observed = false; // the hero was dealt in
    parser.signalBountySpecial.emit("Ann", "x", 1);
    EXPECT_EQ(1, builder.hand.bounties.getCount());
}

// ---- The elements of the normalised text ---------------------------------------------------

TEST_F(HandStartTest, ForcedBetsAppendTheirElements)
{
    beginHand("1001");
    builder.write_text = true;
    // The text is emptied before the seats and saved after them, so the comparison at the end
    // covers just what the following signals append.
    builder.pending_text.Empty();
    seat(1, "A&B");
    seat(2, "Bob");
    seat(3, "Cid");
    const wxString before = builder.pending_text;
    parser.signalBlindPostSmall.emit("A&B", 0.5, 0.5);
    parser.signalBlindPostBig.emit("Bob", 1, 1);
    parser.signalBlindPostDead.emit("Cid", 1);
    parser.signalAntePost.emit("Cid", 0.1);
    // Cid has 1.00 in his street bet from the dead blind, as the ante of 0.10 does not count
    // there. The straddle to 2 therefore writes an amount of 1.00 and leaves 100 - 1 - 0.10 - 1 =
    // 97.90.
    parser.signalStraddle.emit("Cid", 2);
    parser.signalJackpotContrib.emit("Bob", 0.25);
    parser.signalPayout.emit("Bob", 5, 0.1);
    parser.signalStartingPot.emit(1.5);
    actionBegin();
    // The second call must not write another HandAction element; the expected text ends with a
    // single one.
    actionBegin();
    const wxString expected =
        "<Action street=\"PreFlop\" player=\"A&amp;B\" type=\"Post SB\" amount=\"0.50\" stackafter=\"99.50\" "
        "streetbet=\"0.50\"/>"
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"Post BB\" amount=\"1.00\" stackafter=\"99.00\" "
        "streetbet=\"1.00\"/>"
        "<Action street=\"PreFlop\" player=\"Cid\" type=\"Post DB\" amount=\"1.00\" stackafter=\"99.00\" "
        "streetbet=\"1.00\" inplay=\"0\"/>"
        "<Action street=\"PreFlop\" player=\"Cid\" type=\"Post Ante\" amount=\"0.10\" stackafter=\"98.90\" "
        "streetbet=\"1.00\"/>"
        "<Action street=\"PreFlop\" player=\"Cid\" type=\"Straddle\" amount=\"1.00\" stackafter=\"97.90\" "
        "streetbet=\"2.00\"/>"
        "<Action street=\"PreFlop\" player=\"Bob\" type=\"JackpotContrib\" amount=\"0.25\" stackafter=\"98.75\" "
        "streetbet=\"1.00\" inplay=\"0\"/>"
        "<Payout player=\"Bob\" amount=\"5.00\" fee=\"0.10\"/>"
        "<StartingPot amount=\"1.50\" />"
        "<HandAction>";
    EXPECT_EQ(before + expected, builder.pending_text);
}

TEST_F(HandStartTest, UnknownStakesAreRewrittenInTheText)
{
    beginHand("1001");
    builder.write_text = true;
    // The Game element is already waiting with the placeholder when the blinds arrive, so settling
    // the stakes at the start of the actions has to replace the limit inside the pending text as
    // well as in the hand.
    builder.pending_text = "<Game limit=\"<> NL\"/>";
    builder.hand.limit = "<> NL";
    builder.hand.table_type = "Cash";
    seat(1, "Ann");
    seat(2, "Bob");
    parser.signalBlindPostSmall.emit("Ann", 1, 0);
    parser.signalBlindPostBig.emit("Bob", 2, 0);
    actionBegin();
    // Just the beginning is compared, because the blinds and the start of the actions append their
    // own elements behind it.
    EXPECT_TRUE(builder.pending_text.StartsWith("<Game limit=\"$2 NL\"/>"));
}
