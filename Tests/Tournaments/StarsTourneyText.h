/*
 * Builds hand history text one hand after another and plays out the chips alongside it, so the
 * seat lines of a new hand carry the stacks the previous hand left. Seat the players first, then
 * call walk() or shove() once per hand in playing order. Both start with begin(), which prints
 * header, seats and blinds from the current stacks, and both move chips only after their own lines
 * are written. A pusher left with nothing by shove() loses the seat and is missing from later
 * hands, while text() keeps growing.
 */
#pragma once

// PokerStars tournament hands of one table written as the client writes them, keeping the
// stacks, for the tests that store a tournament and detect it.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Writes PokerStars tournament hands of one table, keeping the stacks.
class StarsTourney
{
public:
    // Hands are numbered from 2500000 followed by handBase + 1.
    explicit StarsTourney(std::string number, int handBase = 1000)
        : m_number(std::move(number))
        , m_handBase(handBase)
    {
    }

    // Stacks are kept by name rather than by seat, so two seats must not share a name. Seating a
    // name again overwrites its stack.
    void seat(int seat, const std::string& name, int stack)
    {
        m_seats[seat] = name;
        m_stacks[name] = stack;
    }

    // Everyone folds to the big blind.
    void walk(const std::string& time, int sb, int bb, const std::string& small, const std::string& big)
    {
        begin(time, sb, bb, small, big);
        fold(small, big);
        // The part of the big blind that nobody matched goes back first, which leaves a pot of two
        // small blinds. At 10/20 that is 10 returned and 20 collected, a net gain of 10 for the
        // big blind.
        m_text += "Uncalled bet (" + std::to_string(bb - sb) + ") returned to " + big + "\n";
        m_text += big + " collected " + std::to_string(2 * sb) + " from pot\n";
        m_text += big + ": doesn't show hand\n*** SUMMARY ***\nTotal pot " + std::to_string(2 * sb) + " | Rake 0\n";
        m_stacks[small] -= sb;
        m_stacks[big] += sb;
        end();
    }

    // The first pusher goes all-in, the second (if any) calls all-in or raises all-in, the
    // big blind calls and wins everything with a pair of aces.
    void shove(const std::string& time, int sb, int bb, const std::string& small, const std::string& big,
               const std::vector<std::string>& pushers)
    {
        begin(time, sb, bb, small, big);
        // Chips each player has in the pot for this hand, blinds included. A pusher's entry is
        // later set to the whole stack, not added to, so a blind already posted is not counted
        // twice.
        std::map<std::string, int> in;
        in[small] = sb;
        in[big] = bb;
        int highest = bb;
        for (const auto& [seat, name] : m_seats)
        {
            (void)seat;
            const bool pushing = std::find(pushers.begin(), pushers.end(), name) != pushers.end();
            // The small blind is passed over here because its fold is written after the pushers
            // have acted.
            if (name == big || pushing)
                continue;
            if (name != small)
                m_text += name + ": folds\n";
        }
        for (const std::string& name : pushers)
        {
            const int stack = m_stacks[name];
            const int already = in[name];
            // Only a stack above the highest bet so far is a raise. At a big blind of 20 a stack
            // of 1500 "raises 1480 to 1500"; a following stack of 800 "calls 800", or 790 if that
            // player had posted a small blind of 10.
            if (stack > highest)
            {
                m_text += name + ": raises " + std::to_string(stack - highest) + " to " + std::to_string(stack) +
                          " and is all-in\n";
                highest = stack;
            }
            else
                m_text += name + ": calls " + std::to_string(stack - already) + " and is all-in\n";
            in[name] = stack;
        }
        if (std::find(pushers.begin(), pushers.end(), small) == pushers.end() && small != big)
            m_text += small + ": folds\n";
        // The big blind must have at least the highest bet, or its stack would go negative below.
        const int call = highest - bb;
        m_text += big + ": calls " + std::to_string(call) + (m_stacks[big] == highest ? " and is all-in\n" : "\n");
        in[big] = highest;
        m_text += "*** FLOP *** [2c 7d 9h]\n*** TURN *** [2c 7d 9h] [Js]\n*** RIVER *** [2c 7d 9h Js] [4s]\n"
                  "*** SHOW DOWN ***\n";
        // Three king-high hands that share no card with each other or the board; a fourth pusher
        // would show the first one again.
        const char* losing[] = {"[Kc Qd]", "[Kh Qs]", "[Kd Qc]"};
        int l = 0;
        for (const std::string& name : pushers)
            m_text += name + ": shows " + losing[l++ % 3] + " (high card King)\n";
        m_text += big + ": shows [Ah Ad] (a pair of Aces)\n";
        // Main pot and side pots, smallest all-in first.
        std::vector<int> levels;
        // A folded small blind sets no level of its own, since it cannot win a pot; its chips
        // still count in the pots below.
        for (const auto& [name, amount] : in)
            if (name != small || std::find(pushers.begin(), pushers.end(), small) != pushers.end())
                levels.push_back(amount);
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        int total = 0;
        for (const auto& [name, amount] : in)
            total += amount;
        int previous = 0;
        std::vector<int> pots;
        // Each level takes from every player the slice between the previous level and this one.
        // With a folded 10, all-ins of 500 and 800 and the big blind's 800, the main pot is 10 + 3
        // * 500 = 1510 and the side pot 2 * 300 = 600, together the total of 2110.
        for (int level : levels)
        {
            int pot = 0;
            for (const auto& [name, amount] : in)
                pot += std::max(0, std::min(amount, level) - previous);
            if (pot > 0)
                pots.push_back(pot);
            previous = level;
        }
        // Runs from the last side pot down to index 1, leaving index 0 for the main pot. Side pots
        // are numbered only when there are two or more.
        for (size_t p = pots.size(); p-- > 1;)
            m_text += big + " collected " + std::to_string(pots[p]) + " from side pot" +
                      (pots.size() > 2 ? "-" + std::to_string(p) : std::string()) + "\n";
        m_text += big + " collected " + std::to_string(pots[0]) + " from " + (pots.size() > 1 ? "main pot" : "pot") + "\n";
        // Compares with the stack before the hand, so it has to run before the chips are moved
        // below.
        for (const std::string& name : pushers)
            if (m_stacks[name] == in[name])
                m_text += name + " finished the tournament\n";
        m_text += "*** SUMMARY ***\nTotal pot " + std::to_string(total) + " | Rake 0\nBoard [2c 7d 9h Js 4s]\n";
        for (const auto& [name, amount] : in)
            m_stacks[name] -= amount;
        m_stacks[big] += total;
        // Only the seat goes; the name keeps its stack entry of 0, so stack() still answers for a
        // busted player.
        for (const std::string& name : pushers)
            if (m_stacks[name] == 0)
                bust(name);
        end();
    }

    const std::string& text() const { return m_text; }
    // Not const because looking up an unknown name adds it with a stack of 0.
    int stack(const std::string& name) { return m_stacks[name]; }

private:
    void begin(const std::string& time, int sb, int bb, const std::string& small, const std::string& big)
    {
        ++m_hand;
        ++m_levelHands;
        // Any change of the small blind, even back to an earlier value, starts a new level. The
        // first hand needs a nonzero small blind to reach level I, and the numerals below allow
        // for eight levels.
        if (sb != m_sb)
        {
            ++m_level;
            m_sb = sb;
        }
        static const char* roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
        // Heads-up the button posts the small blind; otherwise the seat before the small blind.
        int button = 0;
        int previous = 0;
        for (const auto& [seat, name] : m_seats)
        {
            if (name == small)
                button = m_seats.size() == 2 ? seat : previous;
            previous = seat;
        }
        // Still 0 when the small blind has the lowest seat, so the button wraps round to the
        // highest: with seats 1, 2 and 3 and the small blind in 1, it is seat 3. Seat numbers must
        // therefore start above 0.
        if (button == 0)
            button = m_seats.rbegin()->first;
        // The hand number is joined as text: base 1000 and the first hand give 25000001001.
        // Tournaments stored together need bases far enough apart to keep their numbers distinct.
        m_text += "PokerStars Hand #2500000" + std::to_string(m_handBase + m_hand) + ": Tournament #" + m_number +
                  ", $10+$1 USD Hold'em No Limit - Level " + roman[m_level - 1] + " (" + std::to_string(sb) + "/" +
                  std::to_string(bb) + ") - 2024/03/05 " + time + " ET\n";
        m_text += "Table '" + m_number + " 1' 9-max Seat #" + std::to_string(button) + " is the button\n";
        for (const auto& [seat, name] : m_seats)
            m_text += "Seat " + std::to_string(seat) + ": " + name + " (" + std::to_string(m_stacks[name]) +
                      " in chips)\n";
        m_text += small + ": posts small blind " + std::to_string(sb) + "\n";
        m_text += big + ": posts big blind " + std::to_string(bb) + "\n";
        m_text += "*** HOLE CARDS ***\nDealt to Ann [8c 3d]\n";
    }
    void fold(const std::string& small, const std::string& big)
    {
        for (const auto& [seat, name] : m_seats)
        {
            (void)seat;
            if (name != small && name != big)
                m_text += name + ": folds\n";
        }
        m_text += small + ": folds\n";
    }
    void bust(const std::string& name)
    {
        for (auto it = m_seats.begin(); it != m_seats.end(); ++it)
            if (it->second == name)
            {
                m_seats.erase(it);
                // The erased iterator must not be advanced, so the loop has to stop here.
                break;
            }
    }
    void end() { m_text += "\n\n\n"; }

    std::string m_number;
    // Ordered by seat number, which the button search and the order of the folds rely on.
    std::map<int, std::string> m_seats;
    std::map<std::string, int> m_stacks;
    std::string m_text;
    int m_handBase = 1000;
    int m_hand = 0;
    int m_level = 0;
    int m_sb = 0;
    int m_levelHands = 0;
};
