// Cards, boards, showdown and winners: hole cards and their checks, the streets of the
// first board and the further boards of a hand run more than once, shown and mucked cards
// and the winners' amounts.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

using HD = HandHistoryDatabase;
using HH = HandHistory;
using BuilderTest::BuilderFixture;

namespace
{
// Sends cards, streets, showdowns and wins through the parser's signals to a small three-handed
// table, and compares the stored hand with the XML text written beside it. startHand plays up to
// the start of the betting and toFlop limps everyone in for a pot of 6, which many of the expected
// amounts build on. Board 0 is the hand's main board and higher numbers are further runs. Tests
// that play several hands in a row reset the builder between them, so that an error or text of one
// hand does not reach the next.
constexpr unsigned long long kKeep = HandFlags::NO_CHANGE;

// Turns card literals into the array type that the card signals take, keeping their order.
Array<wxString> cardList(std::initializer_list<const char*> cards)
{
    Array<wxString> list;
    for (const char* card : cards)
        list.add(card);
    return list;
}

// Counts how often part occurs in text, to show that an element was written once and not again.
// The search resumes one character after each hit, so overlapping matches would count too.
int countOf(const wxString& text, const wxString& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class BuilderCardsTest : public BuilderFixture
{
protected:
    // Ann (small blind), Bob (big blind) and Cid at a cash table of the game.
    void startHand(const wxString& game = "Holdem", unsigned long long flags = 0)
    {
        // Sends the table info directly, because the name of the game has to vary here.
        beginHand("1001", flags);
        parser.signalHandInfo.emit(game, "Cash", "Alpha", "$1/$2 NL", "$1/$2 NL", "", 6);
        seat(1, "Ann");
        seat(2, "Bob");
        seat(3, "Cid");
        parser.signalBlindPostSmall.emit("Ann", 1, 0);
        parser.signalBlindPostBig.emit("Bob", 2, 0);
        actionBegin(flags);
        // Turned on after the blinds, so the tests look at text from the cards and the betting.
        builder.write_text = true;
    }
    void pre(const wxString& who, HH::e_action action, double amount = 0)
    {
        parser.signalPreflopAction.emit(who, action, amount, false, kKeep);
    }
    // Everyone calls preflop and the flop comes.
    void toFlop()
    {
        // Ann's call of 1 completes her small blind and Bob checks his big blind, so each player
        // has 2 in. This needs startHand first, since Cid is the one to act.
        pre("Cid", HH::e_call, 2);
        pre("Ann", HH::e_call, 1);
        pre("Bob", HH::e_check);
        parser.signalFlop.emit("2c", "7d", "Kh", 0);
    }
};
} // namespace

// ---- Hole cards ------------------------------------------------------------------------------

TEST_F(BuilderCardsTest, HoleCardChecks)
{
    struct Case
    {
        const char* game;
        // An initializer_list does not own its elements. They live as long as the table below
        // because they are written directly in its braces, so do not fill this member from a
        // temporary list.
        std::initializer_list<const char*> cards;
        const char* error; // "" = accepted
    };
    // The number of cards is checked per game and the spelling per card. A ten has to be written
    // as T, so 10h is rejected and named alone in the message, while the valid Kd is left out of
    // it.
    const Case cases[] = {
        {"Holdem", {"Ah", "Kd"}, ""},
        {"Holdem", {"Ah", "Kd", "Qs"}, "3 card Hold'em is not supported. (Hand #1001)"},
        {"Omaha", {"Ah", "Kd"}, "2 card Omaha is not supported. (Hand #1001)"},
        {"OmahaHiLo", {"Ah", "Kd", "Qs"}, ""},
        {"Holdem", {"10h", "Kd"}, "Invalid down cards: 10h (Hand #1001)"},
        {"Holdem", {"Th", "Kd"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.game);
        startHand(c.game);
        parser.signalDownCards.emit("Cid", cardList(c.cards), true);
        EXPECT_EQ(wxString(c.error), builder.getError());
        // The two blind posts are already in the preflop list, so the dealt entry is the third, at
        // index 2. It is there for rejected cards as well.
        ASSERT_EQ(1, builder.hand.actions_preflop.getCount() - 2) << "the dealt entry comes before the checks";
        EXPECT_EQ("Dealt Cards", builder.hand.actions_preflop[2].action);
        if (*c.error == 0)
        {
            EXPECT_EQ(wxString(*c.cards.begin()), player("Cid").pocket_cards[0]);
            // Cards dealt face down to a known player make him the hero, and the hand no longer
            // counts as merely observed.
            EXPECT_TRUE(player("Cid").is_hero);
            EXPECT_FALSE(builder.hand.observed);
            EXPECT_TRUE(builder.pending_text.Contains("<Cards player=\"Cid\" type=\"Down\" cards=\"" +
                                                      wxString(*c.cards.begin())));
        }
        // Clears the error of a rejected row before the next one is played.
        builder.reset(false, true, true, false);
    }
}

// ---- Streets -------------------------------------------------------------------------------------

TEST_F(BuilderCardsTest, FlopStartsTheStreetOnce)
{
    startHand();
    pre("Cid", HH::e_raise, 6);
    pre("Ann", HH::e_fold);
    pre("Bob", HH::e_call, 4);
    parser.signalFlop.emit("2c", "7d", "Kh", 0);
    EXPECT_EQ(1, builder.current_street);
    EXPECT_EQ(1, builder.hand.street);
    // Cid and Bob have 6 each in the pot and Ann's folded small blind adds 1.
    EXPECT_DOUBLE_EQ(13, builder.hand.pot_flop);
    // The preflop bet of 6 and its raise count must not carry over, or the first flop bet would be
    // measured against them.
    EXPECT_DOUBLE_EQ(0, builder.current_bet);
    EXPECT_EQ(0, builder.raise_count);
    // Ann would act first from the small blind, but she has folded, so the turn passes to Bob and
    // Cid closes the round.
    EXPECT_TRUE(player("Bob").action_stats.first_to_act_flop);
    EXPECT_TRUE(player("Cid").action_stats.last_to_act_flop);
    EXPECT_FALSE(player("Ann").action_stats.first_to_act_flop);
    EXPECT_EQ(1, countOf(builder.pending_text, "<Cards type=\"Flop\""));
    EXPECT_TRUE(builder.pending_text.Contains(
        "<Cards type=\"Flop\" cards=\"2c 7d Kh\" pot=\"13.00\" sidepots=\"{sidepots_flop}\" players=\"2\" run2x=\"0\"/>"))
        << builder.pending_text;

    // The second flop has different cards, so a board that still shows 2c proves that the first
    // one was kept.
    parser.signalFlop.emit("3c", "8d", "Qh", 0);
    EXPECT_EQ("2c", builder.hand.board.flop1);
    EXPECT_EQ(1, countOf(builder.pending_text, "<Cards type=\"Flop\"")) << "a repeated flop is ignored";
}

TEST_F(BuilderCardsTest, TurnReturnsTheFlopsUncalledBetAndFillsPlaceholders)
{
    startHand();
    toFlop();
    // Ann's bet of 10 gets no caller, and no action end follows. The turn has to settle it before
    // its own pot is taken.
    parser.signalFlopAction.emit("Ann", HH::e_bet, 10, false, kKeep);
    parser.signalFlopAction.emit("Bob", HH::e_fold, 0, false, kKeep);
    parser.signalFlopAction.emit("Cid", HH::e_fold, 0, false, kKeep);
    parser.signalTurn.emit("9s", 0);
    EXPECT_EQ("9s", builder.hand.board.turn);
    EXPECT_DOUBLE_EQ(10, player("Ann").returned_uncalled);
    EXPECT_DOUBLE_EQ(2, player("Ann").total_put_in);
    EXPECT_DOUBLE_EQ(0, player("Ann").street_put_in_flop);
    // The pot was 6 + 10 = 16 and gives the 10 back. The turn pot is read after that, so it is 6
    // too.
    EXPECT_DOUBLE_EQ(6, builder.pot_running);
    EXPECT_DOUBLE_EQ(6, builder.hand.pot_turn);
    EXPECT_TRUE(builder.pending_text.Contains("<Action street=\"Flop\" player=\"Ann\" type=\"returned\" "
                                              "amount=\"10.00\" streetbet=\"0.00\" stackafter=\"98.00\" pot=\"6.00\"/>"))
        << builder.pending_text;
    // Ann is the last player in, so she is both first and last to act.
    EXPECT_TRUE(player("Ann").action_stats.first_to_act_turn && player("Ann").action_stats.last_to_act_turn);
}

TEST_F(BuilderCardsTest, PlayersAllInPreflopGetAPlaceholderOnTheFlop)
{
    startHand();
    toFlop();
    parser.signalTurn.emit("9s", 0);
    for (const char* who : {"Ann", "Bob", "Cid"})
    {
        ASSERT_EQ(1, player(who).rounds_flop.getCount()) << who;
        // Nobody acts on the flop, so the turn adds one record for each player still in. The
        // leader seat of -1 tells it apart from a real action.
        EXPECT_EQ(-1, player(who).rounds_flop[0].leader_seat);
    }
}

TEST_F(BuilderCardsTest, StreetOrderErrors)
{
    startHand();
    // The hand is still preflop, so the turn has no flop to follow.
    parser.signalTurn.emit("9s", 0);
    EXPECT_EQ("Saw Turn without flop (Hand #1001)", builder.getError());

    builder.reset(false, true, true, false);
    startHand();
    parser.signalFlop.emit("2c", "7d", "Kh", 0);
    parser.signalRiver.emit("9s", 0);
    EXPECT_EQ("Saw River without turn (Hand #1001)", builder.getError());

    builder.reset(false, true, true, false);
    startHand();
    parser.signalFlop.emit("2c", "7d", "1h", 0);
    // This message lists the whole flop, while the one for down cards names just the bad card.
    EXPECT_EQ("Invalid flop cards: 2c7d1h (Hand #1001)", builder.getError());
}

TEST_F(BuilderCardsTest, RunTwiceBoards)
{
    // On the river only: the further board copies the first one with the river emptied.
    startHand();
    toFlop();
    parser.signalTurn.emit("9s", 0);
    parser.signalRiver.emit("Jc", 0);
    // Board 1 is the first further board and is stored at index 0 of extra_boards.
    parser.signalRiver.emit("4d", 1);
    ASSERT_EQ(1, builder.hand.extra_boards.getCount());
    EXPECT_EQ("2c", builder.hand.extra_boards[0].flop1);
    EXPECT_EQ("9s", builder.hand.extra_boards[0].turn);
    EXPECT_EQ("4d", builder.hand.extra_boards[0].river);
    EXPECT_EQ("Jc", builder.hand.board.river);
    // The second river writes its own element with the same pot and players; run2x tells the
    // boards apart.
    EXPECT_TRUE(builder.pending_text.Contains("cards=\"4d\" pot=\"6.00\" sidepots=\"{sidepots_river}\" players=\"3\" "
                                              "run2x=\"1\"/>"));

    // From the turn: the turn creates the further board, the river only fills it.
    builder.reset(false, true, true, false);
    startHand();
    toFlop();
    parser.signalTurn.emit("9s", 0);
    parser.signalTurn.emit("8h", 1);
    ASSERT_EQ(1, builder.hand.extra_boards.getCount());
    EXPECT_EQ("8h", builder.hand.extra_boards[0].turn);
    // The new board must not pick up a river before its own is dealt.
    EXPECT_TRUE(builder.hand.extra_boards[0].river.IsEmpty());
    parser.signalRiver.emit("Jc", 0);
    parser.signalRiver.emit("4d", 1);
    // Board 1 exists since the turn, so its river is filled in place and no second copy is added.
    EXPECT_EQ(1, builder.hand.extra_boards.getCount());
    EXPECT_EQ("4d", builder.hand.extra_boards[0].river);
    EXPECT_EQ("8h", builder.hand.extra_boards[0].turn);
    EXPECT_EQ(3, builder.current_street) << "further boards change no betting state";

    // A board number beyond the stored boards.
    builder.reset(false, true, true, false);
    startHand();
    toFlop();
    parser.signalTurn.emit("9s", 0);
    // No further board is stored yet, so 1 would be the next number and 3 leaves a gap.
    parser.signalTurn.emit("8h", 3);
    EXPECT_EQ("Turn board index out of bounds (Hand #1001)", builder.getError());
}

// ---- Showdown and winners ----------------------------------------------------------------------

TEST_F(BuilderCardsTest, ShowdownIsRecordedOnce)
{
    startHand();
    toFlop();
    parser.signalTurn.emit("9s", 0);
    parser.signalRiver.emit("Jc", 0);
    parser.signalRiverAction.emit("Ann", HH::e_check, 0, false, kKeep);
    parser.signalShowdown.emit("Ann", cardList({"Ah", "Kd"}), false);
    // The same cards are shown a second time; neither the action list nor the text may gain
    // another entry.
    parser.signalShowdown.emit("Ann", cardList({"Ah", "Kd"}), false);
    parser.signalShowdown.emit("Bob", cardList({"Qh"}), false); // one card: ignored
    ASSERT_EQ(1, builder.hand.actions_showdown.getCount());
    EXPECT_EQ("Shows Cards", builder.hand.actions_showdown[0].action);
    EXPECT_EQ(1, countOf(builder.pending_text, "<Showdown "));
    // The equity and pot fields stay as placeholders in braces, some of them built with the
    // player's name, so their exact spelling is part of the output.
    EXPECT_TRUE(builder.pending_text.Contains(
        "<Showdown player=\"Ann\" mucked=\"false\" cards=\"Ah Kd\" equity=\"{Annequities}\" "
        "pot_size=\"{potsizeDATA}\" pot_eq=\"{Annpot_eq}\" potRunIt2x_eq=\"{AnnpotRunIt2x_eq}\" />"));
    EXPECT_EQ("Ah", player("Ann").pocket_cards[0]);
    EXPECT_TRUE(player("Ann").showdown_shown);
    EXPECT_TRUE(player("Ann").showdown_seen);
    // Showing cards moves the hand one step past the river, from 3 to 4.
    EXPECT_EQ(4, builder.hand.street);
    EXPECT_TRUE(player("Bob").pocket_cards[0].IsEmpty());

    parser.signalShowdown.emit("Cid", cardList({"Qh", "1d"}), true);
    EXPECT_EQ("Invalid showdown cards: 1d (Hand #1001)", builder.getError());
}

TEST_F(BuilderCardsTest, WinnerCreditsLessTheReturnedBet)
{
    startHand();
    pre("Cid", HH::e_raise, 6);
    pre("Ann", HH::e_fold);
    pre("Bob", HH::e_fold);
    parser.signalActionEnd.emit();
    ASSERT_DOUBLE_EQ(4, player("Cid").returned_uncalled);
    // The amount 9 is the pot before the return: 6 + 1 + 2. It still includes the 4 that Cid
    // already got back.
    parser.signalWinner.emit("Cid", 9, true, true, -1);
    // 9 - 4 = 5, which is what the pot really held: 2 from each of Cid and Bob and 1 from Ann.
    EXPECT_DOUBLE_EQ(5, player("Cid").winnings);
    EXPECT_DOUBLE_EQ(5, builder.hand.pot);
    // The returned amount is used up by the first credit, so it cannot be taken off a second time.
    EXPECT_DOUBLE_EQ(0, player("Cid").returned_uncalled);
    EXPECT_TRUE(player("Cid").winner_flag);
    // Board -1 means that the win belongs to no particular board, so no entry per board is made.
    EXPECT_TRUE(builder.hand.board_winners.isEmpty());
    // The text keeps the amount as reported, but the stack uses the corrected one: 100 - 2 + 5 =
    // 103.
    EXPECT_TRUE(builder.pending_text.EndsWith("<Winner player=\"Cid\" amount=\"9.00\" stackafter=\"103.00\"/>"))
        << builder.pending_text;
}

TEST_F(BuilderCardsTest, WinnersOfFurtherBoardsAccumulate)
{
    startHand();
    toFlop();
    // The win on board 1 arrives before the one on board 0, so the list has to grow to hold both
    // and must not rely on their order.
    parser.signalWinner.emit("Ann", 3, false, true, 1);
    parser.signalWinner.emit("Ann", 3, false, true, 0);
    ASSERT_EQ(2, builder.hand.board_winners.getCount());
    ASSERT_EQ(1, builder.hand.board_winners[0].getCount());
    ASSERT_EQ(1, builder.hand.board_winners[1].getCount());
    EXPECT_EQ(1, builder.hand.board_winners[1][0].board);
    EXPECT_EQ("Ann", builder.hand.board_winners[1][0].player);
    EXPECT_DOUBLE_EQ(3, builder.hand.board_winners[1][0].amount);
    EXPECT_DOUBLE_EQ(6, player("Ann").winnings);
    // Written with the first win, when Ann had 100 - 2 + 3 = 101 chips.
    EXPECT_TRUE(builder.pending_text.Contains("amount=\"3.00\" stackafter=\"101.00\" run2x=\"1\"/>"));
    parser.signalWinner.emit("Nobody", 3, false, true, 0);
    // A winner who is not at the table adds nothing, so the pot stays at 3 + 3.
    EXPECT_DOUBLE_EQ(6, builder.hand.pot);
}

TEST_F(BuilderCardsTest, WinningsThatIncludeTheUncalledBetAreCreditedWithoutIt)
{
    startHand("Holdem", HandFlags::UNCALLED_IN_WINNINGS);
    pre("Cid", HH::e_raise, 10);
    pre("Ann", HH::e_fold);
    pre("Bob", HH::e_fold);
    parser.signalUncalledBet.emit("Cid", 8, true);
    EXPECT_DOUBLE_EQ(10, player("Cid").total_put_in) << "the event only records the amount";
    EXPECT_DOUBLE_EQ(8, builder.uncalled_amount);
    parser.signalActionEnd.emit();
    // The end of the action does the actual return: 10 - 8 = 2.
    ASSERT_DOUBLE_EQ(2, player("Cid").total_put_in);
    // The pot of 2 + 1 + 2 = 5 and the uncalled 8 make up the 13. Under this flag the credit has
    // to take the 8 off again, which leaves 5.
    parser.signalWinner.emit("Cid", 13, false, true, -1);
    EXPECT_DOUBLE_EQ(5, player("Cid").winnings);
    EXPECT_DOUBLE_EQ(builder.pot_running, builder.hand.pot);
    EXPECT_TRUE(builder.pending_text.Contains("<Winner player=\"Cid\" amount=\"13.00\""));
}
