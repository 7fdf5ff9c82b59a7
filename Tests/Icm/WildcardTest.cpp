/*
 * Checks how card wildcards, where a star stands for any rank or suit, turn into concrete cards
 * that are still available. Three entry points are covered: full expansion of a hand into all its
 * possibilities, the comma-separated candidate list for one token, and replacement inside a board
 * card. In each of them, cards already held, on the board or dead must not come up again.
 */
#include <set>

#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "Icm/IcmFixture.h"
#include "Icm/vnEquityWildcards.h"

using IcmTest::texts;

namespace
{
// One player with one hand entry and its wildcard tokens, expanded.
Array<wxString> expand(const wxString& entry, const Array<wxString>& tokens, const Array<wxString>& board,
                       const Array<wxString>& dead)
{
    // The nesting is player, then hand entry, and for wild one level more for the tokens of that
    // entry. The expansion works in place, so the result is read back from the same players array.
    Array<Array<wxString>> players;
    Array<wxString> hands;
    hands.add(entry);
    players.add(hands);
    Array<Array<Array<wxString>>> wild;
    Array<Array<wxString>> lists;
    lists.add(tokens);
    wild.add(lists);
    vnEquityWildcards::insertWildcardExpanded(0, 0, 0, wild, players, board, dead);
    return players[0];
}
} // namespace

TEST(Wildcards, AnyCardBesideAKnownCard)
{
    const Array<wxString> hands = expand("Kd**", texts({"**"}), texts({"As", "Ks", "Qs"}), {});
    // 52 cards less three on the board and the Kd in the hand leave 48.
    EXPECT_EQ(hands.getCount(), 48);
    std::set<wxString> distinct;
    for (const wxString& hand : hands)
    {
        EXPECT_TRUE(hand.StartsWith("Kd")) << hand;
        const wxString card = hand.Mid(2, 2);
        EXPECT_TRUE(card != "As" && card != "Ks" && card != "Qs" && card != "Kd") << hand;
        distinct.insert(hand);
    }
    EXPECT_EQ(distinct.size(), 48u);
}

TEST(Wildcards, LastAceOrNothing)
{
    Array<wxString> hands = expand("AhA*", texts({"A*"}), texts({"As"}), texts({"Ad"}));
    // Ah is held, As is on the board and Ad is dead, so Ac is the one ace left.
    ASSERT_EQ(hands.getCount(), 1);
    EXPECT_EQ(hands[0], "AhAc");
    hands = expand("AhA*", texts({"A*"}), texts({"As", "Ac"}), texts({"Ad"}));
    // With no ace left the entry stays in the list as an empty string, so the count is still 1.
    ASSERT_EQ(hands.getCount(), 1);
    EXPECT_EQ(hands[0], "");
}

TEST(Wildcards, HeartAndDiamondGive169Hands)
{
    const Array<wxString> hands = expand("*h*d", texts({"*h", "*d"}), {}, {});
    // 13 hearts times 13 diamonds; the suits differ, so no pair can clash.
    EXPECT_EQ(hands.getCount(), 169);
    std::set<wxString> distinct;
    for (const wxString& hand : hands)
    {
        EXPECT_EQ(hand.length(), 4u);
        EXPECT_EQ(hand.Find('*'), wxNOT_FOUND) << hand;
        EXPECT_EQ(hand[1], 'h');
        EXPECT_EQ(hand[3], 'd');
        distinct.insert(hand);
    }
    EXPECT_EQ(distinct.size(), 169u);
}

TEST(Wildcards, TwoAnyAcesGiveTwelveOrderedPairs)
{
    const Array<wxString> hands = expand("A*A*", texts({"A*", "A*"}), {}, {});
    // Four aces for the first card and three for the second give 12 ordered pairs.
    EXPECT_EQ(hands.getCount(), 12);
    std::set<wxString> unordered;
    for (const wxString& hand : hands)
    {
        const wxString a = hand.Mid(0, 2), b = hand.Mid(2, 2);
        EXPECT_NE(a, b);
        // Putting the smaller card first gives AhAs and AsAh the same key, which halves the 12 to
        // 6.
        unordered.insert(a < b ? a + b : b + a);
    }
    EXPECT_EQ(unordered.size(), 6u);
}

TEST(Wildcards, WildCardCandidates)
{
    EXPECT_EQ(vnEquityWildcards::getWildCard("As", "*h", {}, {}, true),
              "As2h,As3h,As4h,As5h,As6h,As7h,As8h,As9h,AsTh,AsJh,AsQh,AsKh,AsAh");
    // A token without "*" reads as a rank: the four aces.
    EXPECT_EQ(vnEquityWildcards::getWildCard("", "Ah", {}, {}, true), "Ah,Ad,Ac,As");
    // Clubs come first with rising rank; eight characters cover three cards and two commas.
    EXPECT_EQ(vnEquityWildcards::getWildCard("", "**", {}, {}, true).Left(8), "2c,3c,4c");
    // Kh is held, Kd and Kc are on the board and Ks is dead, so no candidate remains.
    EXPECT_EQ(vnEquityWildcards::getWildCard("Kh", "K*", texts({"Kd", "Kc"}), texts({"Ks"}), false), "");
}

TEST(Wildcards, BoardWildcardsResolveOneAfterTheOther)
{
    // The checks hold for whichever heart is picked, and repeating them gives a clash more chances
    // to show.
    for (int round = 0; round < 50; ++round)
    {
        Array<wxString> board = texts({"*h", "*h", "2h"});
        // board[0] is both the text to change and part of the board, so the next call sees the
        // card chosen here and must pick another.
        EXPECT_EQ(vnEquityWildcards::insertWildcard(board[0], "*h", board, {}), 0);
        EXPECT_EQ(vnEquityWildcards::insertWildcard(board[1], "*h", board, {}), 0);
        EXPECT_EQ(board[0].length(), 2u);
        EXPECT_EQ(board[0][1], 'h');
        EXPECT_NE(board[0], "2h");
        EXPECT_NE(board[0], board[1]);
        EXPECT_NE(board[1], "2h");
    }
    wxString text = "Kh";
    // A token that is not in the text, or an empty one, gives -1 and leaves the text as it was.
    EXPECT_EQ(vnEquityWildcards::insertWildcard(text, "*d", {}, {}), -1);
    EXPECT_EQ(vnEquityWildcards::insertWildcard(text, "", {}, {}), -1);
    EXPECT_EQ(text, "Kh");
}
