// The "rounds" of the Open Hand History document: one round per street the hand reached,
// per street of every further board, and the showdown. The record keeps betting actions
// per player; here they are put into one sequence, orbit by orbit around the table.
#include "HandHistory/Builder/HandHistoryDatabase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "Core/Json.h"

namespace
{
using hand_info = HandHistoryDatabase::hand_info;
using player_info = HandHistoryDatabase::player_info;
using round_info = HandHistoryDatabase::round_info;

// Amounts are sums of doubles, so two equal stacks may differ in the last bits. The tolerance of
// 0.001 is below a cent and keeps such pairs equal.
bool same(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

// The table is indexed by the action code stored in round_info, so its order has to follow those
// codes. A code outside 0 to 8 gives "Unknown" instead of reading past the array.
const char* actionName(int action)
{
    static const char* const kNames[] = {"None", "Fold", "Check", "Call", "Bet", "Raise", "Allin", "Straddle", "Prev"};
    return action >= 0 && action <= 8 ? kNames[action] : "Unknown";
}

// Returns a reference into the player, which lets prvStandardized_getRoundActions keep pointers to
// the records. Every street other than 0, 1 and 2 falls to the river list, so the caller has to
// rule out other numbers first.
const Array<round_info>& streetRounds(const player_info& p, int street)
{
    switch (street)
    {
    case 0:
        return p.rounds_preflop;
    case 1:
        return p.rounds_flop;
    case 2:
        return p.rounds_turn;
    default:
        return p.rounds_river;
    }
}

// Preflop has no such mark and gives false; there the order starts from the last forced bet
// instead.
bool firstToAct(const player_info& p, int street)
{
    switch (street)
    {
    case 1:
        return p.action_stats.first_to_act_flop;
    case 2:
        return p.action_stats.first_to_act_turn;
    case 3:
        return p.action_stats.first_to_act_river;
    default:
        return false;
    }
}

wxJSONValue cardsOf(std::initializer_list<wxString> cards)
{
    wxJSONValue list(wxJSONTYPE_ARRAY);
    for (const wxString& card : cards)
        list.Append(card);
    return list;
}

// A null cards pointer leaves the "cards" key out, while a pointer to an empty array writes an
// empty list. Preflop uses the second form, the showdown the first.
wxJSONValue round(int id, const char* street, const wxJSONValue* cards, const wxJSONValue& actions)
{
    wxJSONValue r(wxJSONTYPE_OBJECT);
    r["id"] = id;
    r["street"] = street;
    if (cards)
        r["cards"] = *cards;
    r["actions"] = actions;
    return r;
}
} // namespace

// Works in two passes that share one running action number: first the named entries in the order
// they were recorded, then the betting records woven together from the players' lists. A street
// outside 0 to 3 gets the first pass alone.
wxJSONValue HandHistoryDatabase::prvStandardized_getRoundActions(const hand_info& hand, int street,
                                                                 Array<round_action> actions,
                                                                 Array<wxString> playerNames,
                                                                 unsigned int options) const
{
    wxJSONValue result(wxJSONTYPE_ARRAY);
    int number = 0;
    // Money that was in the pot before any bet belongs to no player, so this entry has no
    // player_id. It takes number 1 and moves the others up by one.
    if (street == 0 && hand.starting_pot > 0.001)
    {
        wxJSONValue add(wxJSONTYPE_OBJECT);
        add["action_number"] = ++number;
        add["action"] = "Add to Pot";
        add["amount"] = hand.starting_pot;
        result.Append(add);
    }

    // Named actions: forced bets, dealt, shown and mucked cards; payouts are not actions.
    wxString lastPoster;
    for (const round_action& entry : actions)
    {
        if (entry.action == "Payout" || entry.action == "PayoutFee")
            continue;
        wxJSONValue action(wxJSONTYPE_OBJECT);
        action["action_number"] = ++number;
        action["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, entry.player);
        action["action"] = entry.action;
        bool allin = false;
        double amount = 0;
        // A name that matches no seated player leaves the amount at 0 and the all-in mark false.
        for (const player_info& p : hand.players)
        {
            if (p.name != entry.player)
                continue;
            amount = entry.amount;
            // Which chips are compared with the starting stack depends on the entry. With a stack
            // of 5, an ante of 1 and a blind of 4, the blind alone is not the stack, but blind
            // plus ante is, so the blind is written as all-in.
            if (entry.action == "Shows Cards" || entry.action == "Mucks Cards")
                allin = same(p.stack, p.total_put_in);
            else if (entry.action == "Post Ante")
                allin = same(p.antes_posted, p.stack);
            else if (entry.action == "Post SB" || entry.action == "Post BB")
                allin = same(p.blinds_posted + p.antes_posted, p.stack);
            else if (entry.action == "Straddle")
            {
                allin = same(entry.amount, p.stack);
                // The entry holds the level straddled to, the player's field the chips added for
                // it. A big blind of 2 who straddles to 4 has an entry of 4, and 2 is written.
                amount = p.straddle_posted;
            }
            else
                allin = same(entry.amount, p.stack);
            break;
        }
        action["is_allin"] = allin;
        action["amount"] = amount;
        if (!entry.cards.isEmpty())
        {
            wxJSONValue cards(wxJSONTYPE_ARRAY);
            for (const wxString& card : entry.cards)
                cards.Append(card);
            action["cards"] = cards;
        }
        result.Append(action);
        // The last name kept here decides who opens the preflop betting. Dealt cards and dead
        // blinds are passed over, as they say nothing about where the regular posting ended.
        if (entry.action != "Dealt Cards" && entry.action != "Post Dead")
            lastPoster = entry.player;
    }
    // The showdown comes in as street 99 and ends here. Without this return streetRounds would
    // hand it the river lists and the river betting would be written twice.
    if (street < 0 || street > 3)
        return result;

    // Betting actions, each player's list of the street; before the flop the straddles
    // were written as named actions above.
    const int n = hand.players.getCount();
    std::vector<std::vector<const round_info*>> lists(static_cast<size_t>(n));
    size_t longest = 0;
    for (int i = 0; i < n; ++i)
    {
        // Forced bets leave a record with action 0 at the head of a preflop list. Left in, it
        // would push the poster's first real action into the second orbit, behind players who
        // acted after him.
        for (const round_info& info : streetRounds(hand.players[i], street))
            if (street != 0 || (info.action != 0 && info.action != 7))
                lists[static_cast<size_t>(i)].push_back(&info);
        longest = std::max(longest, lists[static_cast<size_t>(i)].size());
    }
    if (n == 0)
        return result;

    int start = 0;
    if (street == 0)
    {
        // The players are in seat order, so the one after the last poster opens. With six players
        // and the last poster at index 5, start becomes 6 and the modulo below turns it into 0.
        for (int i = 0; i < n; ++i)
            if (!lastPoster.empty() && hand.players[i].name == lastPoster)
                start = i + 1;
    }
    else
    {
        for (int i = 0; i < n; ++i)
            if (firstToAct(hand.players[i], street))
                start = i;
    }
    start %= n;

    // Orbit k takes the k-th record of each player from start onwards; a shorter list has run out
    // and is skipped. With lists of 2, 1 and 2 records and start 1, the players come out as 1, 2,
    // 0, 2, 0.
    for (size_t k = 0; k < longest; ++k)
    {
        for (int step = 0; step < n; ++step)
        {
            const int i = (start + step) % n;
            const std::vector<const round_info*>& list = lists[static_cast<size_t>(i)];
            if (k >= list.size() || list[k]->action == 0)
                continue;
            const round_info& info = *list[k];
            wxJSONValue action(wxJSONTYPE_OBJECT);
            action["action_number"] = ++number;
            action["player_id"] = prvStandardized_getPlayerIdFromMapping(playerNames, hand.players[i].name);
            action["action"] = actionName(info.action);
            action["is_allin"] = info.is_allin;
            action["amount"] = info.call_amount + info.amount_added;
            // The test also keeps the division from a zero call. A pot of 6 with 2 to call gives
            // 3, that is 3 to 1.
            if ((options & OHH_POT_ODDS) && info.to_call > 0.001)
                action["x-pot_odds"] = info.pot_before / info.to_call;
            result.Append(action);
        }
    }
    return result;
}

// Ids 0 to 3 are the streets of the first board, 4 is the showdown and 6 upwards are the further
// boards. The showdown is appended last, so the array is not in id order.
wxJSONValue HandHistoryDatabase::prvStandardized_getRounds(const hand_info& hand, Array<wxString> playerNames,
                                                           unsigned int options) const
{
    wxJSONValue rounds(wxJSONTYPE_ARRAY);
    const board_cards& board = hand.board;

    const wxJSONValue none(wxJSONTYPE_ARRAY);
    rounds.Append(round(0, "Preflop", &none,
                        prvStandardized_getRoundActions(hand, 0, hand.actions_preflop, playerNames, options)));
    if (!hand.actions_flop.isEmpty() || !board.flop1.empty())
    {
        // A street known from its actions alone is still written, but without the "cards" key.
        const wxJSONValue cards = cardsOf({board.flop1, board.flop2, board.flop3});
        rounds.Append(round(1, "Flop", board.flop1.empty() ? nullptr : &cards,
                            prvStandardized_getRoundActions(hand, 1, hand.actions_flop, playerNames, options)));
    }
    if (!hand.actions_turn.isEmpty() || !board.turn.empty())
    {
        const wxJSONValue cards = cardsOf({board.turn});
        rounds.Append(round(2, "Turn", board.turn.empty() ? nullptr : &cards,
                            prvStandardized_getRoundActions(hand, 2, hand.actions_turn, playerNames, options)));
    }
    if (!hand.actions_river.isEmpty() || !board.river.empty())
    {
        const wxJSONValue cards = cardsOf({board.river});
        rounds.Append(round(3, "River", board.river.empty() ? nullptr : &cards,
                            prvStandardized_getRoundActions(hand, 3, hand.actions_river, playerNames, options)));
    }
    // The further boards of a hand run more than once: their cards, no actions.
    for (int k = 0; k < hand.extra_boards.getCount(); ++k)
    {
        const board_cards& extra = hand.extra_boards[k];
        if (!extra.flop1.empty())
        {
            const wxJSONValue cards = cardsOf({extra.flop1, extra.flop2, extra.flop3});
            rounds.Append(round(6 + 3 * k, "Flop", &cards, none));
        }
        if (!extra.turn.empty())
        {
            const wxJSONValue cards = cardsOf({extra.turn});
            rounds.Append(round(7 + 3 * k, "Turn", &cards, none));
        }
        if (!extra.river.empty())
        {
            const wxJSONValue cards = cardsOf({extra.river});
            rounds.Append(round(8 + 3 * k, "River", &cards, none));
        }
    }
    // A showdown where everybody mucked is no round.
    const bool shown = std::any_of(hand.actions_showdown.begin(), hand.actions_showdown.end(),
                                   [](const round_action& entry) { return entry.action != "Mucks Cards"; });
    // An empty showdown list gives false too, so a hand that ended before a showdown gets no such
    // round.
    if (shown)
        rounds.Append(
            round(4, "Showdown", nullptr,
                  prvStandardized_getRoundActions(hand, 99, hand.actions_showdown, playerNames, options)));
    return rounds;
}
