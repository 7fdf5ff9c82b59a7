// Which hands the replayer window's hero searches stop at: the hero acted before the flop
// beyond a forced post, and did not fold there.
#include <gtest/gtest.h>

#include "Gui/Replayer/wfHandReplayer.h"

namespace
{
// The cases below use action 0 for a forced post, 1 for a fold, 2 for a call and 3 for a raise; a
// fold also sets the flag.
HandHistoryDatabase::round_info round(int action, bool folded = false)
{
    HandHistoryDatabase::round_info r;
    r.action = action;
    r.folded = folded;
    return r;
}

// The other player comes first and has raised, so a search that looked at the wrong player would
// wrongly report true in the cases that expect false. Passing false for hero leaves a hand in
// which nobody is the hero.
HandHistoryDatabase::hand_info heroWith(std::initializer_list<HandHistoryDatabase::round_info> rounds, bool hero = true)
{
    HandHistoryDatabase::hand_info hand;
    HandHistoryDatabase::player_info other;
    other.name = "Other";
    other.rounds_preflop.add(round(3));
    hand.players.add(other);
    HandHistoryDatabase::player_info me;
    me.name = "Me";
    me.is_hero = hero;
    for (const HandHistoryDatabase::round_info& r : rounds)
        me.rounds_preflop.add(r);
    hand.players.add(me);
    return hand;
}
} // namespace

TEST(ReplayerHeroPlayed, ForcedPostsAndFoldsDoNotCount)
{
    struct heroCase
    {
        const char* what;
        HandHistoryDatabase::hand_info hand;
        bool played;
    };
    const heroCase cases[] = {
        {"only the big blind, everybody folded", heroWith({round(0)}), false},
        {"posted, then folded", heroWith({round(0), round(1, true)}), false},
        {"posted, then called", heroWith({round(0), round(2)}), true},
        {"raised first", heroWith({round(3)}), true},
        {"folded first", heroWith({round(1, true)}), false},
        {"no action before the flop", heroWith({}), false},
        {"no hero", heroWith({round(3)}, false), false},
    };
    for (const heroCase& c : cases)
        EXPECT_EQ(wfHandReplayer::heroPlayed(c.hand), c.played) << c.what;
}

TEST(ReplayerHandNumbers, WindowsOfOneHandAreNumberedAndNumbersFreed)
{
    // Held by pointers so that each number can be released at a chosen moment.
    auto first = std::make_unique<ReplayerHand>(100, "77");
    auto second = std::make_unique<ReplayerHand>(100, "77");
    auto third = std::make_unique<ReplayerHand>(100, "77");
    // Numbers are counted per hand, so another hand starts at 1 again.
    ReplayerHand other(100, "78");
    EXPECT_EQ(first->getInstance(), 1);
    EXPECT_EQ(second->getInstance(), 2);
    EXPECT_EQ(third->getInstance(), 3);
    EXPECT_EQ(other.getInstance(), 1);
    second.reset();
    // The gap is filled first: with 1 and 3 still taken, the new window gets 2, not 4.
    ReplayerHand fourth(100, "77");
    EXPECT_EQ(fourth.getInstance(), 2);
    first.reset();
    third.reset();
    // Now 2 is still held by `fourth` while 1 and 3 are free, and the lowest free number is given
    // out.
    ReplayerHand again(100, "77");
    EXPECT_EQ(again.getInstance(), 1);
}
