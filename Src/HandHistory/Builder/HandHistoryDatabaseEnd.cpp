// The end of a hand: the checks and the pot reconciliation, then the fix-ups of the record
// (made hands, players who sat out, dealer and positions, tournament end) and finally the
// complete mark.

#include <cmath>

#include "HandHistory/Builder/HandEndSteps.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
// Turns a parsed hand into a finished record. onHandEnd drives everything: it runs the checks in a
// fixed order, lets its local stops apply each Verdict, replaces the reported money with the
// counted money and then calls the helpers that fill in hands, seats, positions and tournament
// places. The helpers share the builder's hand and summary and change them in place, so later
// steps rely on earlier ones; positions, for example, are numbered only after sat-out players are
// gone. An early return leaves the complete mark unset.
constexpr double kEpsilon = 0.001;

bool hasStreetActions(const HandHistoryDatabase::player_info& player)
{
    return !player.rounds_preflop.isEmpty() || !player.rounds_flop.isEmpty() || !player.rounds_turn.isEmpty() ||
           !player.rounds_river.isEmpty();
}

// An entry with action 0 stands for a round in which the player did nothing, so a list that is
// merely non-empty is not enough.
bool firstActionCounts(const Array<HandHistoryDatabase::round_info>& rounds)
{
    return !rounds.isEmpty() && rounds[0].action != 0;
}

// Seats run from 1 to 10 and wrap: 5 gives 4, 1 gives 10, and 0 or less also gives 10.
int previousSeat(int seat)
{
    return seat <= 1 ? 10 : seat - 1;
}

bool inRebuys(const HandHistoryDatabase::hand_info& hand, const wxString& name)
{
    for (const HandHistoryDatabase::rebuy_entry& entry : hand.rebuys)
        if (entry.player == name)
            return true;
    return false;
}

// The value by which two made hands compare: that of the last street analysed.
long long strength(const Hand::analysis& analysis)
{
    // An analysis with no street filled yields 0, which cannot beat the starting best of 0 in
    // madeHands, so such a hand never supplies the winning text.
    for (int street = 2; street >= 0; --street)
        if (analysis.hand_type[street] != -1)
            return analysis.hand_value[street];
    return 0;
}

// "100/200 NL" with antes of 25 becomes "100/200 Ante 25 NL".
void putAnteInLimit(HandHistoryDatabase::hand_info& hand)
{
    // Keeps a limit that already names an ante from receiving a second one.
    if (hand.limit.Contains("Ante"))
        return;
    double largest = 0;
    bool any = false;
    // The largest ante is taken because a short stack may have posted less than the full amount.
    for (const HandHistoryDatabase::round_action& entry : hand.actions_preflop)
        if (entry.action == "Post Ante" && (!any || entry.amount > largest))
        {
            largest = entry.amount;
            any = true;
        }
    // The ante is rounded to whole units: 25 stays 25, while 0.25 becomes 0 and leaves the limit
    // unchanged.
    const long ante = any ? std::lround(largest) : 0;
    if (ante <= 0)
        return;
    Array<wxString> words;
    wxString word;
    for (wxUniChar c : hand.limit)
    {
        if (c == ' ')
        {
            if (!word.IsEmpty())
                words.add(word);
            word.Empty();
        }
        else
            word << c;
    }
    if (!word.IsEmpty())
        words.add(word);
    // Needs the blinds as first word and at least one word after them, so "100/200" alone stays as
    // it is. The ante goes after the blinds, which keeps the "200" that checkLimitBigBlind reads
    // between slash and blank.
    if (words.getCount() < 2 || !words[0].Contains("/"))
        return;
    wxString limit = wxString::Format("%s Ante %i", words[0], static_cast<int>(ante));
    for (int i = 1; i < words.getCount(); ++i)
        limit << " " << words[i];
    hand.limit = limit;
}

using HandEnd::Outcome;
using HandEnd::Verdict;
using player_info = HandHistoryDatabase::player_info;

// Searches from the end, so the last of several equal names wins; -1 means that the name is not in
// the hand.
int playerIndex(const HandHistoryDatabase::hand_info& hand, const wxString& name)
{
    for (int i = hand.players.getCount() - 1; i >= 0; --i)
        if (hand.players[i].name == name)
            return i;
    return -1;
}

int placeIndex(const HandHistoryDatabase::tourney_summary_info& summary, const wxString& name)
{
    for (int i = 0; i < summary.places.getCount(); ++i)
        if (summary.places[i].player == name)
            return i;
    return -1;
}

// The made hand of a player on one board: code, description and analysis.
int evaluate(bool holdem, const wxStringArray& hole, const wxStringArray& board, wxString& description,
             Hand::analysis& analysis, int32_t* low, uint32_t variant)
{
    // Only the Omaha branch receives low, so in Holdem the caller's value stays as initialised.
    if (holdem)
    {
        const int type = Hand::handTypeHoldem(hole, board, &description);
        Hand::analyzeHoldem(hole, board, analysis);
        return type;
    }
    const int type = Hand::handTypeOmaha(hole, board, &description);
    Hand::analyzeOmaha(hole, board, analysis, low, variant);
    return type;
}

// With whole set, turn and river are added even if empty, so the caller must have checked the
// river. Otherwise the board ends at the first street not dealt. The flop is always taken as
// present; onHandEnd tests it before calling madeHands.
wxStringArray boardOf(const HandHistoryDatabase::board_cards& cards, bool whole)
{
    wxStringArray board;
    board.add(cards.flop1);
    board.add(cards.flop2);
    board.add(cards.flop3);
    if (whole)
    {
        board.add(cards.turn);
        board.add(cards.river);
        return board;
    }
    if (!cards.turn.IsEmpty())
    {
        board.add(cards.turn);
        if (!cards.river.IsEmpty())
            board.add(cards.river);
    }
    return board;
}

// Made hands of every player with known hole cards, the winning hand texts of the main
// board and of each further board.
Verdict madeHands(HandHistoryDatabase& builder)
{
    HandHistoryDatabase::hand_info& hand = builder.hand;
    // Any game other than the two Holdem names is evaluated as Omaha with four hole cards.
    const bool holdem = hand.game == "Holdem" || hand.game == "Holdem 6+";
    const bool hiLo = hand.game == "Omaha Hi/Lo";
    const uint32_t variant = (builder.hand_flags & HandFlags::NO_DUPLICATE_CARD_CHECK) ? 1 : 0;
    const wxStringArray mainBoard = boardOf(hand.board, false);
    const int extraCount = hand.extra_boards.getCount();

    long long best = 0;
    Array<long long> bestExtra;
    for (int k = 0; k < extraCount; ++k)
        bestExtra.add(0);

    for (player_info& player : hand.players)
    {
        wxStringArray hole;
        const int holeCount = holdem ? 2 : 4;
        bool known = true;
        for (int i = 0; i < holeCount; ++i)
        {
            known = known && !player.pocket_cards[i].IsEmpty();
            hole.add(player.pocket_cards[i]);
        }
        // One missing hole card leaves the player without a made hand, and he cannot supply the
        // winning text either.
        if (!known)
            continue;

        int street = 0;
        // Showdown counts as the river even without an action there; otherwise the latest street
        // with a real action decides.
        if (player.showdown_seen || firstActionCounts(player.rounds_river))
            street = 3;
        else if (firstActionCounts(player.rounds_turn))
            street = 2;
        else if (firstActionCounts(player.rounds_flop))
            street = 1;
        player.final_hand.analysis = Hand::analysis();
        player.final_hand.analysis.street_count = street;
        // The copies are taken after street_count is set, so the entries for further boards carry
        // the same street.
        if (!hand.board.river.IsEmpty())
            for (int k = 0; k < extraCount; ++k)
                player.final_hands_extra.add(player.final_hand);

        wxString description;
        int32_t low = 0;
        const int type = evaluate(holdem, hole, mainBoard, description, player.final_hand.analysis,
                                  hiLo ? &low : nullptr, variant);
        if (!holdem)
        {
            player.final_hand.rank = low;
            // Keeps the smallest positive low among players with winnings; 0 means none found yet.
            // Lows of 5 and then 3 leave 3. onHandEnd resets the rank before this runs.
            if (player.winnings > 0 && low > 0 && (low < hand.winning_hand_rank || hand.winning_hand_rank == 0))
                hand.winning_hand_rank = low;
        }

        Array<wxString> extraTexts;
        Array<int> extraTypes;
        for (int k = 0; k < extraCount; ++k)
        {
            const HandHistoryDatabase::board_cards& cards = hand.extra_boards[k];
            // A further board without a river adds no text, so the count test below ends the hand
            // with an error as soon as one player's cards are known.
            if (cards.river.IsEmpty())
                continue;
            // Without a river on the main board the further boards have no entry yet.
            while (player.final_hands_extra.getCount() <= k)
                player.final_hands_extra.add(player.final_hand);
            wxString extraText;
            int32_t extraLow = 0;
            extraTypes.add(evaluate(holdem, hole, boardOf(cards, true), extraText,
                                    player.final_hands_extra[k].analysis, hiLo ? &extraLow : nullptr, variant));
            extraTexts.add(extraText);
        }

        player.final_hand.text = description;
        player.final_hand.code = type + 1;
        const bool won = player.winnings >= kEpsilon;
        // Players without winnings get -1 and can never beat the best. The strict comparison keeps
        // the first of several equal winning hands.
        const long long mine = won ? strength(player.final_hand.analysis) : -1;
        if (mine > best)
        {
            best = mine;
            hand.winning_hand_text = description;
        }

        if (extraTexts.getCount() != extraTypes.getCount() || extraTexts.getCount() != extraCount)
            return {Outcome::Report, "Hand analysis mismatch with subsequent board runs"};
        for (int k = 0; k < extraCount; ++k)
        {
            HandHistoryDatabase::final_hand_info& entry = player.final_hands_extra[k];
            entry.text = extraTexts[k];
            entry.code = extraTypes[k] + 1;
            const long long onBoard = won ? strength(entry.analysis) : -1;
            if (onBoard > bestExtra[k])
            {
                bestExtra[k] = onBoard;
                // Relies on onHandEnd having added one result per extra board beforehand; the
                // index would otherwise have no entry.
                hand.extra_board_results[k].text = extraTexts[k];
            }
        }
    }
    return {};
}

// Players who posted nothing, acted nowhere and show no cards go to players_other; a
// button they held moves to the previous occupied seat.
void removeSatOut(HandHistoryDatabase::hand_info& hand)
{
    // Going backwards keeps the indexes still to be visited valid when a player is removed.
    for (int i = hand.players.getCount() - 1; i >= 0; --i)
    {
        const player_info player = hand.players[i];
        if (hasStreetActions(player) || !player.pocket_cards[0].IsEmpty() || player.total_put_in != 0)
            continue;
        if (player.seat == hand.dealer_seat && hand.dealer_seat > 0)
        {
            // Ten steps cover every seat. With the button on seat 1 and seats 10 and 9 empty, it
            // moves to 8. Should that player also be sat out and still to be visited, the button
            // moves on when his turn comes.
            for (int tries = 0; tries < 10; ++tries)
            {
                hand.dealer_seat = previousSeat(hand.dealer_seat);
                bool held = false;
                for (const player_info& other : hand.players)
                    held = held || other.seat == hand.dealer_seat;
                if (held)
                    break;
            }
        }
        hand.players_other.add(player);
        hand.players.removeAt(i);
    }
}

// Position 0 is the button, counting backwards from it 1, 2 ...; the small blind 9 and
// the big blind 8.
Verdict assignPositions(HandHistoryDatabase::hand_info& hand)
{
    const int count = hand.players.getCount();
    int seat = hand.dealer_seat;
    bool firstIsButton = false;
    if (hand.dealer_seat < 1 && hand.site_id == 400 && count > 0)
    {
        // Everyone all-in by the ante: the first player stands in for the button.
        firstIsButton = true;
        for (const player_info& player : hand.players)
            firstIsButton = firstIsButton && std::fabs(player.antes_posted - player.stack) < kEpsilon;
        if (firstIsButton)
            seat = hand.players[0].seat;
    }
    // Reported as an error, but of the kind that lets the hand continue without positions.
    if (seat < 1 || seat > 10)
        return {Outcome::ReportGoOn,
                wxString::Format("Invalid button specified: %d (Hand #%s)", seat, hand.hand_number)};

    // If nobody sits on the button's seat, the button itself moves back seat by seat, and the hand
    // keeps the seat finally found.
    int d = -1;
    for (int tries = 0; tries < 10 && d < 0; ++tries)
    {
        for (int i = 0; i < count; ++i)
            if (hand.players[i].seat == seat)
                d = i;
        if (d < 0)
        {
            hand.dealer_seat = previousSeat(hand.dealer_seat);
            seat = hand.dealer_seat;
        }
    }
    if (d < 0)
    {
        wxString text = "Unable to locate button";
        if (!hand.hand_number.IsEmpty())
            text << " (hand #" << hand.hand_number << ")";
        return {Outcome::ReportGoOn, text};
    }

    hand.players[d].position = 0;
    int next = 1;
    // Blinds are passed over without using up a number, because they get fixed positions
    // afterwards.
    auto number = [&hand, &next](int i) {
        player_info& player = hand.players[i];
        if (player.blind_type != 1 && player.blind_type != 2)
            player.position = next++;
    };
    // Counts down from the button to the start of the list, then from its end back to the button.
    // With six players, the button at index 2 and blinds at 3 and 4, indexes 1, 0 and 5 get
    // positions 1, 2 and 3.
    for (int i = d - 1; i >= 0; --i)
        number(i);
    for (int i = count - 1; i > d; --i)
        number(i);
    // Runs after the numbering so that a button who also posted a blind, as in heads-up play, ends
    // with the blind's position instead of 0.
    for (player_info& player : hand.players)
    {
        if (player.blind_type == 1)
            player.position = 9;
        else if (player.blind_type == 2)
            player.position = 8;
    }
    // The floor of 2 keeps n - 2 from falling below 0 when nobody but button and blinds is seated.
    const int n = next < 2 ? 2 : next;
    for (player_info& player : hand.players)
        if (player.position == n - 2)
        {
            player.bb_by_position = true;
            break;
        }
    return {};
}

// Credits the bounties of the tournament's winner for every name on the list.
void creditPerKnockout(HandHistoryDatabase& builder, const wxString& winner, const Array<wxString>& names)
{
    for (const wxString& name : names)
    {
        // A name no longer in the hand gives -1 and is credited the tournament's bounty. A
        // player's own bounty replaces it only when larger: 7.50 against 5 credits 7.50.
        const int index = playerIndex(builder.hand, name);
        double amount = builder.summary.bounty;
        if (index >= 0 && builder.hand.players[index].bounty > amount)
            amount = builder.hand.players[index].bounty;
        builder.onBountySpecial(winner, name, amount);
    }
}

// Who busted in this hand, and whether the tournament ends with it.
void tourneyEnd(HandHistoryDatabase& builder)
{
    HandHistoryDatabase::hand_info& hand = builder.hand;
    HandHistoryDatabase::tourney_summary_info& summary = builder.summary;
    summary.tourney_continued = false;
    // The end mark from an earlier hand is withdrawn, since a further hand shows that play went
    // on. The code below may set it again.
    if (summary.tourney_ended)
    {
        summary.tourney_ended = false;
        summary.tourney_continued = true;
    }

    // Less than 0.01 left after bets and winnings counts as busted, unless the player rebought in
    // this hand.
    auto busted = [&hand](const player_info& player) {
        return player.stack - player.total_put_in + player.winnings < 0.01 && !inRebuys(hand, player.name);
    };
    Array<wxString> bustedNames;
    bool heroBusted = false;
    for (const player_info& player : hand.players)
        if (busted(player))
        {
            bustedNames.add(player.name);
            heroBusted = heroBusted || player.is_hero;
        }
    const int left = hand.players.getCount() - bustedNames.getCount();
    if (left >= 2)
    {
        // With two or more players left, the tournament ends for this record when the hero is out
        // or the configured final count is reached: ends_at_players 3 with 3 left ends it. Places
        // and bounties are not touched here.
        if (heroBusted || summary.ends_at_players >= left)
            builder.endTourney();
        return;
    }

    const bool perKnockout = builder.hand_flags & HandFlags::BOUNTY_PER_KNOCKOUT;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const player_info player = hand.players[i];
        const int place = placeIndex(summary, player.name);
        if (busted(player))
        {
            // All who bust in the deciding hand get place 2, even if there are several.
            if (place >= 0)
            {
                summary.places[place].place = 2;
                summary.places[place].extra_flag = true;
            }
            continue;
        }
        // The hand's own bounty entries take precedence; crediting here as well would count them
        // twice.
        const bool credit = summary.bounty >= kEpsilon && hand.bounties.isEmpty();
        if (place >= 0)
        {
            if (credit)
            {
                Array<wxString> names = bustedNames;
                names.makePrivate();
                // The winner also collects his own bounty, but only while he is not yet marked as
                // first, so that a repeated end does not credit it again. One busted player plus
                // the winner makes two names.
                if (summary.places[place].place != 1)
                    names.add(player.name);
                if (perKnockout)
                    creditPerKnockout(builder, player.name, names);
                else
                    builder.onTnySumBounties(player.name, names.getCount(), true);
            }
            summary.places[place].place = 1;
            summary.places[place].extra_flag = true;
        }
        else if (credit)
        {
            // Without a places entry no earlier win can be recognised, so the winner's own bounty
            // is always included.
            if (perKnockout)
            {
                Array<wxString> names = bustedNames;
                names.makePrivate();
                names.add(player.name);
                creditPerKnockout(builder, player.name, names);
            }
            else
                builder.onTnySumBounties(player.name, bustedNames.getCount() + 1, false);
        }
    }
    builder.endTourney();
}
} // namespace

// Looks in both lists, because removeSatOut moves a sat-out hero to players_other.
bool HandHistoryDatabase::heroExists()
{
    for (const player_info& player : hand.players)
        if (player.is_hero)
            return true;
    for (const player_info& player : hand.players_other)
        if (player.is_hero)
            return true;
    return false;
}

// Sets the mark in every case, but informs the site only if it is known and its tournament numbers
// may recur.
void HandHistoryDatabase::endTourney()
{
    summary.tourney_ended = true;
    SiteInterface* const site = SiteInterfaceManager::sm_inst.getInterfaceFromID(summary.site_id);
    if (site && !site->hasUniqueTourneyIds())
    {
        wxString number = hand.tourney_number;
        site->endTourney(number);
    }
}

// Ends a hand with the money reported by the caller. The checks come first, since several of them
// may queue the hand again and reset this builder; only then are the record's amounts overwritten.
// A hand that has already failed is left untouched.
void HandHistoryDatabase::onHandEnd(double pot, double rake, bool flag, double jackpot)
{
    if (failed)
        return;
    hand.pot_includes_uncalled = flag;

    // Applies a step's verdict; true when onHandEnd ends here.
    auto stops = [this](const Verdict& verdict) {
        // Report and Warn end the hand after their message, the two GoOn forms continue after it,
        // and Stop ends it silently, as after a retry.
        switch (verdict.outcome)
        {
        case Outcome::Pass:
            return false;
        case Outcome::Stop:
            return true;
        case Outcome::Report:
        case Outcome::ReportGoOn:
            failHand(verdict.text);
            return verdict.outcome == Outcome::Report;
        case Outcome::Warn:
        case Outcome::WarnGoOn:
            if (parser)
                parser->onWarning(verdict.text, false);
            else
                onWarning(verdict.text, false);
            return verdict.outcome == Outcome::Warn;
        }
        return true;
    };

    const HandEnd::Amounts amounts = HandEnd::deriveAmounts(pot, rake, flag, jackpot);

    // A hand seen by an observer has no hero.
    int heroes = 0;
    for (const player_info& player : hand.players)
        if (player.is_hero)
            ++heroes;
    // More than one hero means that the cards of several players were visible, so nobody keeps the
    // mark. This also prevents tourneyEnd from ending a tournament because a hero busted.
    if (heroes > 1)
    {
        hand.observed = true;
        for (player_info& player : hand.players)
            player.is_hero = false;
    }

    if (!checkZeroStacks())
        return;
    // Runs before checkLimitBigBlind, which can still read the big blind from the extended limit.
    putAnteInLimit(hand);
    if (!(hand_flags & HandFlags::NO_DUPLICATE_CARD_CHECK) && !deckCheck())
    {
        failHand("Invalid deck");
        return;
    }
    if (stops(HandEnd::checkBigBlind(*this)))
        return;
    // The masked bits must equal WINNER_SUM_CHECK exactly, so any other bit of the mask switches
    // the check off.
    if ((hand_flags & 0x3000080ULL) == HandFlags::WINNER_SUM_CHECK && stops(HandEnd::checkWinnerSums(*this, amounts)))
        return;
    // An error held back during parsing always ends the hand here, either by a retry or by the
    // report.
    if (!deferred_error.IsEmpty())
    {
        if (!checkRetry())
            failHand(deferred_error);
        return;
    }
    if (!hand.start_time.IsValid())
    {
        failHand("Invalid date played in hand#" + hand.hand_number);
        return;
    }

    if (stops(HandEnd::checkPotRakeSign(*this, amounts)))
        return;
    HandEnd::splitPotFill(*this);
    if (stops(HandEnd::checkLimitBigBlind(*this)) || stops(HandEnd::checkPostedBlinds(*this)) ||
        stops(HandEnd::checkMultipleAntes(*this)))
        return;

    // Filled by reconcilePot and read by the later rake, pot and winnings checks, so that step has
    // to come first.
    HandEnd::Reconciled reconciled;
    if (stops(HandEnd::reconcilePot(*this, amounts, reconciled)))
        return;
    if (stops(HandEnd::checkStacks(*this)) || stops(HandEnd::checkPreflopRake(*this, reconciled)) ||
        stops(HandEnd::checkReportedPot(*this, amounts, reconciled)))
        return;

    // The money as counted.
    hand.pot = pot_running;
    // A reported rake above the tolerance is kept; otherwise the reconciled one is used.
    hand.rake = rake > kEpsilon ? rake : reconciled.rake;
    hand.jackpot = reconciled.jackpot;
    // The winning text, rank and board results must be empty before madeHands, which only improves
    // on what it finds.
    hand.winning_hand_text.Empty();
    hand.winning_hand_rank = 0;
    hand.extra_board_results = Array<board_result>();
    for (int i = 0; i < hand.extra_boards.getCount(); ++i)
        hand.extra_board_results.add(board_result());

    if (!hand.board.flop1.IsEmpty() && stops(madeHands(*this)))
        return;

    hand.history_text = history_escaped;
    // Must follow the checks, which look at every seated player, and precede assignPositions,
    // which numbers those who remain.
    removeSatOut(hand);
    if (hand.street == 3 && player_count >= 2)
        hand.street = 4;
    if ((reconciled.mismatch && (hand_flags & HandFlags::WINNINGS_BEFORE_RAKE)) ||
        (hand_flags & HandFlags::RAKE_OFF_WINNERS))
    {
        int count = 0;
        checkRake(count, reconciled.jackpot);
    }
    // Has to come before assignPositions, which starts from the dealer's seat.
    if (hand.dealer_seat == 0)
        setDealerFromBlinds();
    // The result is ignored on purpose: the only verdict besides a pass is one that reports and
    // goes on.
    stops(assignPositions(hand));

    double net = 0;
    // net is handed from the first check to the second, so their order matters.
    if (stops(HandEnd::checkTotalWinnings(*this, reconciled, net)) ||
        stops(HandEnd::checkCashRake(*this, reconciled, net)))
        return;

    if (hand.table_type == "Tournament")
        tourneyEnd(*this);
    equitiesAndExpectation();
    if (stops(HandEnd::checkRoundsWithoutActions(*this)))
        return;
    // Comes after checkStacks and tourneyEnd, both of which calculate with the winnings before
    // this deduction.
    for (player_info& player : hand.players)
        player.winnings -= player.jackpot_contrib;

    if (!validateRake())
        return;
    hand.cap = cap_amount;
    hand.betting_capped = cap_reached;
    xmlHeaderPatchVars();
    // Reached only if no step ended the hand, though an error of the kind that goes on may have
    // been reported on the way.
    complete = 1;
}
