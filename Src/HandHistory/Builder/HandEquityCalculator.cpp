/*
 * Works out what each pot of a finished hand was worth to its contenders when the money went in.
 * Pots start as cumulative totals capped at one player's matched stake, then calcPots sorts them
 * and subtracts neighbours to get layers. The expected winnings add up equity times layer for one
 * player and take off his stake and share of the rake. Equities come from the bit mask evaluator,
 * fed with the board as it lay at the latest all-in considered. byRound stands apart from the
 * pots: it values the live hands street by street, on the main board or a further one.
 */
#include "HandHistory/Builder/HandEquityCalculator.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core/Log.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

namespace
{
// Amounts are doubles built up by addition and subtraction, so they are compared with this margin
// and never exactly.
constexpr double kTolerance = 0.001;

// Counts the contenders in a mask over bits 0 to 9; higher positions add nothing. For example,
// mask 13 (binary 1101) gives 3.
int memberCount(int set)
{
    int n = 0;
    for (int i = 0; i < 10; ++i)
        if (set & (1 << i))
            ++n;
    return n;
}

bool sameAmount(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}

// A street outside 0 to 2 gives the river rounds, so callers keep to 0..3. The reference points
// into the hand record and lives as long as it does.
const Array<HandHistoryDatabase::round_info>& roundsOf(const HandHistoryDatabase::player_info& p, int street)
{
    switch (street)
    {
    case 0: return p.rounds_preflop;
    case 1: return p.rounds_flop;
    case 2: return p.rounds_turn;
    default: return p.rounds_river;
    }
}

// Runs the evaluator on hands given as card lists.
void evaluate(const HandEvaluatorBitMask& evaluator, const wxString& game, const std::vector<std::vector<int>>& hands,
              const std::vector<int>& board, const std::vector<int>& dead, int trials, std::vector<double>& results)
{
    // The evaluator takes an array of card pointers. They point into the vectors of hands, which
    // must not change until the call returns.
    std::vector<const int*> pointers;
    for (const auto& h : hands)
        pointers.push_back(h.data());
    const int n = static_cast<int>(hands.size());
    // The evaluator writes into this buffer through a raw pointer, so it must have one slot per
    // hand before the call.
    results.assign(hands.size(), 0.0);
    if (game == "Holdem")
        evaluator.getHoldemEquityValues(pointers.data(), n, 0, board.data(), static_cast<int>(board.size()),
                                        dead.data(), static_cast<int>(dead.size()), trials, results.data(), n,
                                        nullptr);
    else
        evaluator.getOmahaEquityValues(game == "Omaha Hi/Lo", pointers.data(), n, 0, board.data(),
                                       static_cast<int>(board.size()), dead.data(), static_cast<int>(dead.size()),
                                       trials, results.data(), n, nullptr);
}
} // namespace

// The evaluator is owned here and freed in the destructor; the class cannot be copied, so it is
// deleted once.
HandEquityCalculator::HandEquityCalculator(const HandHistoryDatabase::hand_info& hand)
    : m_hand(hand), m_evaluator(new HandEvaluatorBitMask(true))
{
}

HandEquityCalculator::~HandEquityCalculator()
{
    delete m_evaluator;
}

bool HandEquityCalculator::isHoldem() const
{
    return m_hand.game == "Holdem";
}

// A game other than "Holdem" counts as a four-card game, matching the choice evaluate makes
// between its two evaluator calls.
int HandEquityCalculator::holeCardCount() const
{
    return isHoldem() ? 2 : 4;
}

bool HandEquityCalculator::hasAllinOn(int player, int street) const
{
    for (const auto& r : roundsOf(m_hand.players[player], street))
        if (r.is_allin)
            return true;
    return false;
}

// Builds the pot as it would stand if nobody could put in more than player a's matched stake. Say
// A is all in for 50 while B and C put in 100 each: the pot is 150 with share 50, and all three
// contend. For B all in at 100 the cap is 100: the pot is 50 + 100 + 100 = 250, and only B and C
// contend. These totals overlap; calcPots turns them into layers. On false, pot is left unchanged.
bool HandEquityCalculator::calcSidePot(int a, int s, side_pot& pot) const
{
    const auto& players = m_hand.players;
    if (s < 0 || s > 3 || a < 0 || a >= players.getCount())
        return false;
    bool open = hasAllinOn(a, s);
    if (s == 0 && !open)
    {
        // Uneven antes make a pre-flop level of their own: a player short of the antes
        // posted so far (unless blinds make up the difference) can only win that much.
        double runningMax = 0;
        // With antes of 10, 10 and 4 the third player is short and opens a pot. If he also posted
        // a blind of 6, 4 + 6 reaches the 10 and he is not short.
        for (const auto& p : players)
        {
            runningMax = std::max(runningMax, p.antes_posted);
            if (p.antes_posted < runningMax - kTolerance &&
                !(p.blinds_posted > kTolerance && sameAmount(p.antes_posted + p.blinds_posted, runningMax)))
                open = true;
        }
    }
    if (!open)
        return false;

    const int n = players.getCount();
    // The highest total put in by a player other than self who has not folded. Nobody can win more
    // from a single opponent than this, so it limits how much of a stake is really at risk.
    auto largestOtherLive = [&](int self) {
        double best = 0;
        for (int j = 0; j < n; ++j)
            if (j != self && !players[j].folded)
                best = std::max(best, players[j].total_put_in);
        return best;
    };
    pot = side_pot();
    pot.street = s;
    // The uncalled part of a stake is left out: 200 put in against live opponents who reached 120
    // gives a cap of 120.
    const double cap = std::min(players[a].total_put_in, largestOtherLive(a));
    // Player sets are int masks, so positions from 32 on cannot be represented.
    for (int i = 0; i < n && i < 32; ++i)
    {
        const double effective = std::min(players[i].total_put_in, largestOtherLive(i));
        // A contender must have matched the whole cap; the margin keeps in a player whose total
        // differs from it only by rounding.
        if (!players[i].folded && effective > cap - kTolerance)
        {
            pot.player_mask |= 1 << i;
            pot.amount += cap;
            // A player whose matched stake ends at this cap has nothing left for higher pots,
            // while one with more is still open there. getAllinExpectedWonForPlayer uses the
            // difference to judge the last pot.
            if (sameAmount(effective, cap))
                pot.allin_mask |= 1 << i;
        }
        else
        {
            // Folded players and shorter stacks still leave their chips in the pot, up to the cap.
            pot.amount += std::min(players[i].total_put_in, cap);
        }
    }
    pot.share = cap;
    return true;
}

Array<side_pot> HandEquityCalculator::calcPots(int filter) const
{
    const auto& players = m_hand.players;
    const int n = players.getCount();
    std::vector<side_pot> pots;
    for (int i = 0; i < n; ++i)
    {
        if (players[i].folded)
            continue;
        for (int s = 0; s < 4; ++s)
        {
            side_pot pot;
            if (!calcSidePot(i, s, pot))
                continue;
            // Removing pots here, before the layers are formed, does not upset the subtraction
            // below: whoever matched a cap also matched every lower one, so the pots kept for a
            // player are the lowest.
            if (filter != -1 && !(filter >= 0 && filter < 32 && (pot.player_mask & (1 << filter))))
                continue;
            // Two players all in for the same stake on the same street produce the same pot, which
            // must count once. The street is compared too, so equal pots from different streets
            // both stay, and the second becomes a layer of zero.
            const bool known = std::any_of(pots.begin(), pots.end(), [&](const side_pot& o) {
                return sameAmount(o.amount, pot.amount) && sameAmount(o.share, pot.share) &&
                       o.player_mask == pot.player_mask && o.street == pot.street;
            });
            if (!known)
                pots.push_back(pot);
        }
    }
    Array<side_pot> result;
    if (pots.empty())
        return result;

    // Stable by construction: neighbours swap only when the later pot has strictly more
    // contenders.
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (size_t k = 1; k < pots.size(); ++k)
            if (memberCount(pots[k].player_mask) > memberCount(pots[k - 1].player_mask))
            {
                std::swap(pots[k], pots[k - 1]);
                swapped = true;
            }
    }
    // Goes from the last pot down so that each one is reduced by a neighbour that is still
    // cumulative: 150 and 250 become 150 and 100, shares 50 and 100 become 50 and 50. The early
    // return for an empty list matters here, since size() - 1 would wrap around.
    for (size_t k = pots.size() - 1; k >= 1; --k)
    {
        pots[k].amount -= pots[k - 1].amount;
        pots[k].share -= pots[k - 1].share;
    }
    double sum = 0;
    for (const auto& p : pots)
        sum += p.amount;

    // Money above the highest all-in level still contested by players who never went
    // all in forms one more pot.
    int betting = 0;
    for (int i = 0; i < n && i < 32; ++i)
    {
        if (players[i].folded)
            continue;
        bool allin = false;
        for (int s = 0; s < 4 && !allin; ++s)
            allin = hasAllinOn(i, s);
        if (!allin)
            betting |= 1 << i;
    }
    // With A all in for 50, and B and C putting in 175 each without going all in, the layers hold
    // 150 of a pot of 400. The remaining 250 becomes a pot between B and C with a share of 125.
    if (std::fabs(sum - m_hand.pot) > kTolerance && memberCount(betting) > 1)
    {
        side_pot rest;
        rest.amount = m_hand.pot - sum;
        rest.share = rest.amount / memberCount(betting);
        rest.player_mask = betting;
        rest.street = 3;
        pots.push_back(rest);
    }
    for (const auto& p : pots)
        result.add(p);
    return result;
}

bool HandEquityCalculator::getAllinEquities(Array<wxString>& names, Array<double>& equities, int trials,
                                            int included, int dead, int lastStreet) const
{
    const auto& players = m_hand.players;
    const int n = players.getCount();
    const int holeCards = holeCardCount();
    std::vector<std::vector<int>> hands;
    std::vector<int> deadCards;
    for (int i = 0; i < n && i < 32; ++i)
    {
        const auto& p = players[i];
        // Card index 0 stands for an unknown card. Players without a known first card are left out
        // of both the hands and the dead cards.
        if (p.folded || wxGetCardIndex(p.pocket_cards[0]) == 0)
            continue;
        std::vector<int> cards;
        for (int c = 0; c < holeCards; ++c)
            cards.push_back(wxGetCardIndex(p.pocket_cards[c]));
        if (dead & (1 << i))
            deadCards.insert(deadCards.end(), cards.begin(), cards.end());
        if (included & (1 << i))
        {
            names.add(p.name);
            hands.push_back(cards);
        }
    }
    // The names are already filled in at this point, and getAllinExpectedWonForPlayer relies on
    // that to recognise a single contender after a false result.
    if (hands.size() < 2)
        return false;

    // The latest all-in street decides how much of the board was known. With all-ins pre-flop and
    // on the turn, a lastStreet of 3 uses the flop and turn cards, while a lastStreet of 1 leaves
    // only the pre-flop all-in and an empty board. Pre-flop all-ins count whatever lastStreet is.
    int latest = -1;
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < 4; ++s)
            if ((s == 0 || s <= lastStreet) && hasAllinOn(i, s))
                latest = std::max(latest, s);
    if (latest < 0)
        return false;

    const auto& b = m_hand.board;
    std::vector<int> board;
    if (latest >= 1 && wxGetCardIndex(b.flop1) != 0)
        for (const wxString* c : {&b.flop1, &b.flop2, &b.flop3})
            board.push_back(wxGetCardIndex(*c));
    if (latest >= 2 && wxGetCardIndex(b.turn) != 0)
    {
        // A known turn card needs a complete flop below it; otherwise the evaluator would take it
        // for a flop card.
        if (board.size() != 3)
        {
            logMessage("HandEquityCalculator::getAllinEquities", "Invalid Turn");
            return false;
        }
        board.push_back(wxGetCardIndex(b.turn));
    }
    if (latest >= 3 && wxGetCardIndex(b.river) != 0)
    {
        if (board.size() != 4)
        {
            logMessage("HandEquityCalculator::getAllinEquities", "Invalid River");
            return false;
        }
        board.push_back(wxGetCardIndex(b.river));
    }
    std::vector<double> results;
    evaluate(*m_evaluator, m_hand.game, hands, board, deadCards, trials, results);
    for (double r : results)
        equities.add(r);
    return true;
}

// expected is also an input: the result is added to the value passed in, so callers start it at 0.
// When the player has no pots, the method returns true and leaves both outputs as they were.
bool HandEquityCalculator::getAllinExpectedWonForPlayer(const wxString& name, double& expected, double& equity,
                                                        int trials) const
{
    const auto& players = m_hand.players;
    int self = -1;
    for (int i = 0; i < players.getCount(); ++i)
        if (players[i].name == name)
        {
            self = i;
            break;
        }
    // The position must fit the bit masks used below.
    if (self < 0 || self >= 32)
        return false;

    // A site whose all-in figures do not count gets the player's actual result.
    if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(m_hand.site_id))
        if (!site->validAllinExp(self, m_hand))
        {
            expected = players[self].winnings - players[self].total_put_in;
            return true;
        }

    const Array<side_pot> pots = calcPots(self);
    const int count = pots.getCount();
    if (count == 0)
        return true;

    // Winnings and stake are summed separately because the rake is taken from the gross winnings
    // before the stake comes off.
    double sumExpected = expected;
    double sumStake = 0;
    double first = 0;
    bool firstSet = false;
    int earlier = 0;
    for (int k = 0; k < count; ++k)
    {
        const side_pot& pot = pots[k];
        if (k == count - 1 && count >= 2)
        {
            // A last pot still open between players who never went all in has no
            // all-in value.
            const int open = pot.player_mask & ~pot.allin_mask;
            int stillBetting = open;
            for (int i = 0; i < players.getCount() && i < 32; ++i)
                for (int s = 0; s < 4; ++s)
                    if ((open & (1 << i)) && hasAllinOn(i, s))
                        stillBetting &= ~(1 << i);
            if (memberCount(open) >= 2 && memberCount(stillBetting) > 1)
                return false;
        }
        if (pot.allin_mask != 0 && (k == count - 1 || pots[k + 1].street > pot.street))
            for (int i = 0; i < players.getCount() && i < 32; ++i)
                if ((pot.player_mask & (1 << i)) && players[i].folded)
                    return false;

        Array<wxString> names;
        Array<double> equities;
        // Players of earlier pots who do not contend in this one are passed as dead, since their
        // known cards cannot come on the board. Masking out the current contenders keeps a card
        // from being both held and dead.
        if (!getAllinEquities(names, equities, trials, pot.player_mask, earlier & ~pot.player_mask, pot.street))
        {
            // A single contender with known cards takes the pot whole. Several contenders
            // whose equities could not be worked out (a broken board) have no all-in
            // value: giving each of them the whole pot would promise more than it holds.
            if (names.getCount() > 1)
                return false;
            equities = Array<double>();
            for (int j = 0; j < names.getCount(); ++j)
                equities.add(1.0);
        }
        for (int j = 0; j < names.getCount() && j < equities.getCount(); ++j)
        {
            if (names[j] != name)
                continue;
            const double e = equities[j];
            // The equity handed back is that of the first pot in which the player is found, not an
            // average over all of them.
            if (!firstSet)
            {
                first = e;
                firstSet = true;
            }
            // Money in the middle before the hand began belongs to the main pot, so it is added to
            // the first layer only.
            sumExpected += e * (pot.amount + (k == 0 ? m_hand.starting_pot : 0)) + pot.seat_amounts[self];
            sumStake += pot.share;
            break;
        }
        earlier |= pot.player_mask;
    }
    // The rake is borne in proportion to the winnings. With 50% of a 150 pot and a rake of 5, 75
    // loses 5 * 75 / 150 = 2.5, and after a stake of 50 the expected net is 22.5.
    if (m_hand.rake > kTolerance && sumExpected > kTolerance && m_hand.pot > kTolerance)
        sumExpected -= m_hand.rake * sumExpected / m_hand.pot;
    expected = sumExpected - sumStake;
    equity = first;
    return true;
}

bool HandEquityCalculator::getAllinExpectedWon(Array<wxString>& names, Array<double>& expected,
                                               Array<double>& equities, int trials) const
{
    // Names are appended but the two amount arrays start afresh, so result k belongs to names[base
    // + k].
    const int base = names.getCount();
    Array<double> found;
    // The first pass, with all players included and no dead cards, finds who has known cards. Its
    // equities only size the arrays; the loop below replaces them with each player's own figure.
    if (!getAllinEquities(names, found, trials, -1, 0, 3))
        return false;
    equities = found;
    expected = Array<double>();
    // These zeros are needed, because getAllinExpectedWonForPlayer adds to the value it is given.
    for (int k = 0; k < equities.getCount(); ++k)
        expected.add(0.0);
    for (int k = 0; k < equities.getCount() && base + k < names.getCount(); ++k)
    {
        double equity = 0;
        if (!getAllinExpectedWonForPlayer(names[base + k], expected[k], equity, trials))
            return false;
        equities[k] = equity;
    }
    return true;
}

void HandEquityCalculator::byRound(Array<double>& preflop, Array<double>& flop, Array<double>& turn,
                                   Array<double>& river, int streets, bool foldedDead, E_ENUM_MODE mode, int board,
                                   bool includeFoldedHero) const
{
    const auto& players = m_hand.players;
    const int n = players.getCount();
    const auto& mainBoard = m_hand.board;
    const wxString mainCards[5] = {mainBoard.flop1, mainBoard.flop2, mainBoard.flop3, mainBoard.turn,
                                   mainBoard.river};
    int cards[5];
    std::vector<int> dead;
    for (int c = 0; c < 5; ++c)
        cards[c] = wxGetCardIndex(mainCards[c]);
    if (board >= 1 && board <= m_hand.extra_boards.getCount())
    {
        const auto& extra = m_hand.extra_boards[board - 1];
        const wxString extraCards[5] = {extra.flop1, extra.flop2, extra.flop3, extra.turn, extra.river};
        bool any = false;
        for (const auto& c : extraCards)
            any = any || !c.IsEmpty();
        // A further board without cards leaves all four outputs untouched.
        if (!any)
            return;
        // A further board may list only the cards that differ. If it has just a turn and a river,
        // the flop comes from the main board, and the main turn and river become dead because they
        // had already left the deck.
        for (int c = 0; c < 5; ++c)
        {
            if (extraCards[c].IsEmpty())
                continue;
            const int card = wxGetCardIndex(extraCards[c]);
            if (card != cards[c] && cards[c] != 0)
                dead.push_back(cards[c]);
            cards[c] = card;
        }
    }
    const int holeCards = holeCardCount();
    auto heroTakenIn = [&](const HandHistoryDatabase::player_info& p) { return p.is_hero && includeFoldedHero; };
    if (foldedDead)
        for (const auto& p : players)
            if (p.folded && !heroTakenIn(p) && wxGetCardIndex(p.pocket_cards[0]) != 0)
                for (int c = 0; c < holeCards; ++c)
                    dead.push_back(wxGetCardIndex(p.pocket_cards[c]));

    Array<double>* outputs[4] = {&preflop, &flop, &turn, &river};
    const int boardSize[4] = {0, 3, 4, 5};
    HandEvaluatorBitMask evaluator(true);
    for (int s = 0; s < 4; ++s)
    {
        if (!(streets & (1 << s)))
            continue;
        // Every position starts at -1 and keeps it unless the street yields an equity for that
        // player.
        std::vector<double> values(static_cast<size_t>(n), -1.0);
        std::vector<std::vector<int>> hands;
        std::vector<int> used;
        bool heroLive = false;
        for (int i = 0; i < n; ++i)
        {
            const auto& p = players[i];
            // After the flop is dealt, a player takes part in a street only if he has a round
            // recorded on it.
            if (s > 0 && roundsOf(p, s).getCount() == 0)
                continue;
            if (wxGetCardIndex(p.pocket_cards[0]) == 0 || !(!p.folded || heroTakenIn(p)))
                continue;
            std::vector<int> hand = {wxGetCardIndex(p.pocket_cards[0]), wxGetCardIndex(p.pocket_cards[1])};
            // The number of cards follows the hand itself here: a known third card makes it a
            // four-card hand.
            if (wxGetCardIndex(p.pocket_cards[2]) != 0)
            {
                hand.push_back(wxGetCardIndex(p.pocket_cards[2]));
                hand.push_back(wxGetCardIndex(p.pocket_cards[3]));
            }
            hands.push_back(hand);
            used.push_back(i);
            // A folded hero who is taken in does not count, so he does not trigger the larger
            // number of trials under eEnumHero.
            heroLive = heroLive || (p.is_hero && !p.folded);
        }
        // A street whose board was never dealt in full has no value rather than one
        // computed on card 0.
        std::vector<int> streetBoard(cards, cards + boardSize[s]);
        // The pre-flop board is an empty list, which counts as complete.
        const bool boardComplete = std::none_of(streetBoard.begin(), streetBoard.end(), [](int c) { return c == 0; });
        if (hands.size() >= 2 && boardComplete)
        {
            int trials = 20000;
            if (isHoldem())
                trials = (mode == eEnumAlways || (mode == eEnumHero && heroLive)) ? 2000000 : 50000;
            std::vector<double> results;
            evaluate(evaluator, m_hand.game, hands, streetBoard, dead, trials, results);
            // Results follow the order of hands; used maps them back to player positions, so
            // skipped players keep their -1.
            for (size_t k = 0; k < used.size(); ++k)
                values[static_cast<size_t>(used[k])] = results[k];
        }
        Array<double> out;
        for (double v : values)
            out.add(v);
        *outputs[s] = out;
    }
}
