#pragma once

// The hand a site's grabber hands on to the HUD: the table's last hand with the players the
// grabber read off the table (name, seat and whether he is the hero), finished as a hand of
// the instant HUD. Its arrays are its own, so the grabber's table may change meanwhile.

#include "HandHistory/Builder/HandHistoryDatabase.h"

template <class Seats, class HeroOf>
HandHistoryDatabase::hand_info grabbedHand(const HandHistoryDatabase::hand_info& last, const Seats& seats,
                                           HeroOf heroOf)
{
    HandHistoryDatabase::hand_info hand = last;
    hand.detachArrays();
    hand.players = Array<HandHistoryDatabase::player_info>();
    for (const auto& seat : seats)
    {
        HandHistoryDatabase::player_info player;
        player.name = seat.name;
        player.seat = seat.seat;
        player.is_hero = heroOf(seat);
        hand.players.add(player);
    }
    hand.instantHudFinalize();
    hand.detachArrays();
    return hand;
}
