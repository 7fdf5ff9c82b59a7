#pragma once

// A fixture for the hand-end tests: a hand whose chips are put in straight into the
// record (as the betting handlers would leave it), then ended through onHandEnd.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace BuilderTest
{
class HandEndFixture : public BuilderFixture
{
protected:
    // A cash hand, Ann on the button and small blind (seat 1), Bob big blind (seat 2),
    // both with a stack of `stack`, a full board; each brings his share of `counted`.
    void headsUp(unsigned long long flags = 0, double counted = 10, double stack = 100, double smallBlind = 0.5)
    {
        beginHand("1001", flags);
        cashInfo("$0.50/$1 NL", 6);
        seat(1, "Ann", stack);
        seat(2, "Bob", stack);
        parser.signalSeatButton.emit(1);
        actionBegin(flags);
        parser.signalBlindPostSmall.emit("Ann", smallBlind, 0.5);
        parser.signalBlindPostBig.emit("Bob", 1, 1);
        putIn("Ann", counted / 2 - smallBlind);
        putIn("Bob", counted / 2 - 1);
        builder.uncalled_amount = 0; // the calls matched every bet
        fullBoard();
    }

    void fullBoard()
    {
        builder.hand.board.flop1 = "Ah";
        builder.hand.board.flop2 = "Kd";
        builder.hand.board.flop3 = "7c";
        builder.hand.board.turn = "2s";
        builder.hand.board.river = "9h";
        builder.hand.street = 3;
    }

    // Chips a player puts in on a street action (a call, or a fold with 0).
    void putIn(const wxString& name, double amount, int street = 0)
    {
        HandHistoryDatabase::player_info& p = player(name);
        HandHistoryDatabase::round_info info;
        info.action = amount > 0 ? 3 : 1;
        Array<HandHistoryDatabase::round_info>* lists[] = {&p.rounds_preflop, &p.rounds_flop, &p.rounds_turn,
                                                            &p.rounds_river};
        lists[street]->add(info);
        p.total_put_in += amount;
        builder.pot_running += amount;
    }

    // What the winner events would leave: the player's winnings and the pot as their sum.
    void win(const wxString& name, double amount)
    {
        player(name).winnings += amount;
        builder.hand.pot += amount;
    }

    void end(double pot, double rake, bool flag = false, double jackpot = 0)
    {
        builder.onHandEnd(pot, rake, flag, jackpot);
    }

    bool completed() { return builder.isHandComplete(); }
};
} // namespace BuilderTest
