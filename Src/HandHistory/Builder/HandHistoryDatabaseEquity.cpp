// All-in equities and expectation of a finished hand: expected results, the pots and the
// equity texts of the normalised hand text. The card mathematics is the calculator's.

#include <array>
#include <vector>

#include "HandHistory/Builder/HandEquityCalculator.h"
#include "HandHistory/Builder/HandFlags.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
// The hand is exempt from the duplicate-card check, so its cards cannot be trusted as
// dead cards either.
constexpr unsigned long long kNoDuplicateCheck = 0x20000000000ULL;

// Result lists may be shorter than the player list, so a missing entry yields the caller's
// substitute. Only the upper bound is tested; the index must not be negative.
double entryOr(const Array<double>& values, int index, double missing)
{
    return index < values.getCount() ? values[index] : missing;
}

// One street's equity of player `player` in `pot`, on a copy of the hand in which every
// player outside the pot has folded.
double potStreetEquity(const HandHistoryDatabase::hand_info& hand, const side_pot& pot, int player, int street,
                       bool deadCards, int mode, int board)
{
    HandHistoryDatabase::hand_info copy = hand;
    // Copying an Array shares its storage, so without this call the folded marks set below would
    // reach the real hand.
    copy.detachArrays();
    // The mask is an int with one bit per player index, hence the stop at 32. With mask 5, players
    // 0 and 2 stay in and the others are marked folded.
    for (int j = 0; j < copy.players.getCount() && j < 32; ++j)
        if (!(pot.player_mask & (1 << j)))
            copy.players[j].folded = true;
    Array<double> streets[4];
    HandEquityCalculator calculator(copy);
    // The round mask requests just the street that is read back, so street 2 passes 4. The other
    // three lists are there only to fill the argument list.
    calculator.byRound(streets[0], streets[1], streets[2], streets[3], 1 << street, deadCards,
                       static_cast<E_ENUM_MODE>(mode), board, false);
    return entryOr(streets[street], player, -1);
}

// Drops the leading character of a list built as ", a, b" or ",a,b".
wxString withoutFirst(const wxString& text)
{
    // Exactly one character goes, so a list built with ", " keeps its leading blank while one
    // built with "," starts at the first value.
    return text.IsEmpty() ? text : text.Mid(1);
}
} // namespace

// Works in two stages. The first scans the players, then stores expected results, equities and
// side pots in the hand itself; the second, run only when text is wanted, turns equities and pots
// into one text per player and hands them to xmlFinish.
bool HandHistoryDatabase::equitiesAndExpectation()
{
    // Cleared first, so a hand that fails the conditions below ends with no side pots instead of
    // earlier ones.
    hand.side_pots = Array<side_pot>();
    const auto& players = hand.players;
    const int count = players.getCount();

    // Collects one bit per street on which some player first went all-in: preflop 1, flop 2, turn
    // 4, river 8.
    int allinMask = 0;
    int remaining = 0;
    int remainingWithoutAllin = 0;
    bool heroRemains = false;
    bool cardsUsable = true;
    for (int i = 0; i < count; ++i)
    {
        const player_info& p = players[i];
        const Array<round_info>* lists[4] = {&p.rounds_preflop, &p.rounds_flop, &p.rounds_turn, &p.rounds_river};
        int bit = 0;
        // The search ends at the first street with an all-in, so a player adds at most one bit to
        // the mask.
        for (int s = 0; s < 4 && bit == 0; ++s)
            for (const auto& r : *lists[s])
                if (r.is_allin)
                {
                    bit = 1 << s;
                    break;
                }
        if (bit != 0)
            hand.has_allin = true;
        allinMask |= bit;
        if (p.showdown_seen)
        {
            ++remaining;
            if (bit == 0)
                ++remainingWithoutAllin;
            heroRemains = heroRemains || p.is_hero;
            if (p.pocket_cards[0].IsEmpty())
                cardsUsable = false;
        }
        else if (p.allin_involved)
        {
            // A player involved in the all-in whose cards were not shown leaves the equities
            // without a basis, just as an empty first card does above.
            cardsUsable = false;
        }
    }

    wxString sidePots[4];
    // At most one remaining player may be without an all-in; two such players could still have bet
    // against each other.
    if (cardsUsable && hand.has_allin && remaining >= 2 && remainingWithoutAllin <= 1)
    {
        HandEquityCalculator calculator(hand);
        // Clearing the lowest bit leaves zero only if at most one bit is set. All-ins on flop and
        // turn give 6 & 5 = 4, so no expected results are stored, though the pots below are still
        // calculated.
        if ((allinMask & (allinMask - 1)) == 0)
        {
            // Setting 2 selects the larger figure for every hand, setting 1 only when the hero is
            // among the remaining players.
            const bool exact = equity_preflop_enum == 2 || (equity_preflop_enum == 1 && heroRemains);
            Array<wxString> names;
            Array<double> expected;
            Array<double> equities;
            if (calculator.getAllinExpectedWon(names, expected, equities, exact ? 2000000 : 10000))
                for (int k = 0; k < names.getCount() && k < expected.getCount() && k < equities.getCount(); ++k)
                    for (int i = 0; i < count; ++i)
                    {
                        // The calculator's lists follow its own order, so results are matched to
                        // players by name, and the first player with that name takes them.
                        if (players[i].name != names[k])
                            continue;
                        player_info& p = hand.players[i];
                        // A jackpot above 0.001 comes off each matched player's expectation: 50
                        // expected with a jackpot of 1.5 stores 48.5.
                        p.expected_won = expected[k] - (hand.jackpot > 0.001 ? hand.jackpot : 0);
                        // The floor means that a player with no chance is stored as 0.00001, never
                        // as 0.
                        p.allin_equity = equities[k] < 0.00001 ? 0.00001 : equities[k];
                        break;
                    }
        }
        hand.side_pots = calculator.calcPots(-1);
        for (int k = 0; k < hand.side_pots.getCount(); ++k)
        {
            const side_pot& pot = hand.side_pots[k];
            // The starting pot is counted once, in the first pot.
            double size = pot.amount + (k == 0 ? hand.starting_pot : 0);
            for (double seat : pot.seat_amounts)
                size += seat;
            if (size < 0.001)
                continue;
            const wxString item = wxString::Format("%.2f|%d,", size, pot.player_mask);
            // A pot stands on every street after the one on which it closed.
            for (int list = pot.street < 0 ? 0 : pot.street; list < 4; ++list)
                sidePots[list] += item;
        }
    }

    if (!write_text)
        return true;

    const bool deadCards = equity_hero_dead_cards && (hand_flags & kNoDuplicateCheck) == 0;
    const int extraCount = hand.extra_boards.getCount();
    std::vector<std::array<Array<double>, 4>> byBoard;
    // Without a river the per-board list stays empty, and so does each player's street text.
    if (hand.street == 4)
    {
        HandEquityCalculator calculator(hand);
        for (int board = 0; board <= extraCount; ++board)
        {
            std::array<Array<double>, 4> streets;
            calculator.byRound(streets[0], streets[1], streets[2], streets[3], 15, deadCards,
                               static_cast<E_ENUM_MODE>(equity_preflop_enum), board, false);
            byBoard.push_back(streets);
        }
    }

    const bool secondBoard = extraCount > 0 && !hand.extra_boards[0].river.IsEmpty();
    Array<side_pot> secondPots;
    if (secondBoard)
    {
        hand_info copy = hand;
        copy.detachArrays();
        HandEquityCalculator calculator(copy);
        secondPots = calculator.calcPots(-1);
    }

    Array<wxString> streetTexts;
    Array<wxString> potTexts;
    Array<wxString> secondTexts;
    for (int i = 0; i < count; ++i)
    {
        wxString text;
        // Boards follow one another, with the river left out. A street valued -1 leaves no
        // placeholder: 0.5, -1, 0.75 becomes "0.5000,0.7500".
        for (const auto& streets : byBoard)
            for (int s = 0; s < 3; ++s)
                if (i < streets[s].getCount() && streets[s][i] != -1)
                    text += wxString::Format(",%.4f", streets[s][i]);
        streetTexts.add(withoutFirst(text));

        wxString potText;
        for (const side_pot& pot : hand.side_pots)
        {
            if (i >= 32 || !(pot.player_mask & (1 << i)))
                continue;
            for (int s = 0; s < 3; ++s)
            {
                const double value = potStreetEquity(hand, pot, i, s, deadCards, equity_preflop_enum, 0);
                // The minus sign marks streets before the pot's own: a pot with street 2 has its
                // first two values negated.
                potText += wxString::Format(", %.4f", s < pot.street ? -value : value);
            }
        }
        potTexts.add(withoutFirst(potText));

        wxString secondText;
        for (const side_pot& pot : secondPots)
        {
            if (i >= 32 || !(pot.player_mask & (1 << i)))
                continue;
            for (int s = 0; s < 3; ++s)
            {
                double value;
                // Streets before the pot's own take the first board's value already calculated for
                // the whole hand; later ones are calculated for this pot on board 1.
                if (s < pot.street)
                    value = -(byBoard.empty() ? -1 : entryOr(byBoard[0][s], i, -1));
                else
                    value = potStreetEquity(hand, pot, i, s, deadCards, equity_preflop_enum, 1);
                secondText += wxString::Format(", %.4f", value);
            }
        }
        secondTexts.add(withoutFirst(secondText));
    }

    wxString potSizes;
    // Unlike the sizes above, these leave out the seat amounts and skip no small pot, so there is
    // one entry per side pot.
    for (int k = 0; k < hand.side_pots.getCount(); ++k)
        potSizes += wxString::Format(", %f", hand.side_pots[k].amount + (k == 0 ? hand.starting_pot : 0));
    xmlFinish(sidePots, streetTexts, potTexts, secondTexts, withoutFirst(potSizes));
    return true;
}
