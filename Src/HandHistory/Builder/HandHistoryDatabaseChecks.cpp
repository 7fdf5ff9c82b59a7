// The consistency checks of a finished hand: the retry rule that every check consults,
// zero stacks, duplicate cards, blinds, antes, limit, stacks and chip counts, rounds
// without actions and the rake limit.

#include <cmath>

#include "Database/Lookups/CurrencyConversions.h"
#include "HandHistory/Builder/HandEndSteps.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
// Decides whether a finished hand is consistent enough to be completed. The member checks report a
// failure themselves or return a bare bool, while the HandEnd steps hand back a Verdict that
// onHandEnd turns into an error, a warning or a silent stop. Steps that end in failing ask
// checkRetry first: if it resets the builder and queues the hand's text again, nothing is
// reported. The steps run in the order set by onHandEnd, and validateRake comes last, since it
// reads the pot and rake settled there.
constexpr double kEpsilon = 0.001;

// Tournament descriptions of push-or-fold tournaments carry this mark.
const char* const kPushOrFoldMark = "POF";

// The comparison is strict and absolute, so 10.0005 equals 10 but 10.01 does not, whatever the
// size of the amounts.
bool sameAmount(double a, double b)
{
    return std::fabs(a - b) < kEpsilon;
}

bool hasStreetActions(const HandHistoryDatabase::player_info& player)
{
    return !player.rounds_preflop.isEmpty() || !player.rounds_flop.isEmpty() || !player.rounds_turn.isEmpty() ||
           !player.rounds_river.isEmpty();
}

// Whether a card text occurs twice among the hole cards followed by one board.
bool repeatsCard(const Array<wxString>& holeCards, const HandHistoryDatabase::board_cards& board)
{
    Array<wxString> cards = holeCards;
    cards.makePrivate();
    for (const wxString* card : {&board.flop1, &board.flop2, &board.flop3, &board.turn, &board.river})
        cards.add(*card);
    const int count = cards.getCount();
    for (int i = 0; i < count; ++i)
    {
        // Unknown hole cards and streets not dealt are empty texts; without this skip two of them
        // would count as a duplicate.
        if (cards[i].IsEmpty())
            continue;
        for (int j = i + 1; j < count; ++j)
            if (cards[j] == cards[i])
                return true;
    }
    return false;
}
} // namespace

// ---- The retry rule and the checks with members of their own ----------------------------

bool HandHistoryDatabase::checkRetry()
{
    // True means that the hand was queued again and this builder has been reset, so callers must
    // return at once without reading the hand or reporting anything. Without the flag or a parser
    // nothing is touched and the caller reports its error.
    if (!(hand_flags & HandFlags::RETRY_ON_FAILED_CHECK) || !parser)
        return false;

    // The hand's lines as read, with the escaped line ends made real and the blank lines
    // between hands widened, so that the parser sees the hand again as a hand of its own.
    wxString text = history_raw;
    // Escaped line ends must be replaced first, because the widening below looks for real line
    // feeds.
    text.Replace("\\n", "\n");
    text.Replace("\n\n", "\n\n\n");
    // Text and parser are held in locals before the reset, so the push does not depend on what the
    // reset leaves in the members.
    HandHistory* const target = parser;
    reset(false, true, true, false);
    // The queue ends the text with its own line feed.
    target->pushLine(text, false, false);
    return true;
}

// Reports through failHand directly, without a retry. A player listed with no stack passes as long
// as he put nothing in and has no entry on any street.
bool HandHistoryDatabase::checkZeroStacks()
{
    for (const player_info& player : hand.players)
    {
        if (player.stack != 0)
            continue;
        if (player.total_put_in > kEpsilon)
        {
            failHand(wxString::Format("Player %s bet %.2f with zero stack", player.name, player.total_put_in));
            return false;
        }
        if (hasStreetActions(player))
        {
            failHand(wxString::Format("Player %s acted with zero stack", player.name));
            return false;
        }
    }
    return true;
}

// Each board is compared with all hole cards but not with the other boards, so two runs that share
// a flop pass. The result is only a bool; onHandEnd words the error.
bool HandHistoryDatabase::deckCheck()
{
    Array<wxString> holeCards;
    for (const player_info& player : hand.players)
        for (const wxString& card : player.pocket_cards)
            holeCards.add(card);
    if (repeatsCard(holeCards, hand.board))
        return false;
    for (const board_cards& board : hand.extra_boards)
        if (repeatsCard(holeCards, board))
            return false;
    return true;
}

// Measures rake against the pot without it: rake 5 in a pot of 105 gives 5 / 100 = 0.05, which
// exceeds a limit of 0.04. With no parser or no positive limit the check passes. The negated
// comparison also lets an empty pot pass, where 0 / 0 is not a number. False means that the hand
// was either queued again or failed.
bool HandHistoryDatabase::validateRake()
{
    const double limit = parser ? parser->maxRakeRatio() : 0;
    if (!(limit > 0))
        return true;
    // A pot made of rake alone gives an infinite ratio and so exceeds any limit.
    if (!(hand.rake / (hand.pot - hand.rake) > limit))
        return true;
    if (!checkRetry())
        failHand(wxString::Format("Rake amount exceeds allowable size (rake: %.2f, pot: %.2f)", hand.rake, hand.pot));
    return false;
}

// ---- Checks that are steps of onHandEnd --------------------------------------------------

namespace HandEnd
{
// The text arrives already formatted, so it does not depend on the builder that checkRetry may
// reset. After a retry the Stop verdict ends onHandEnd silently.
Verdict failing(HandHistoryDatabase& builder, Outcome outcome, const wxString& text)
{
    if (builder.checkRetry())
        return {Outcome::Stop, wxString()};
    return {outcome, text};
}

// A missing big blind is accepted in marked tournaments, when the site flag allows it, or when
// some player's whole stack went into ante and straddle, such as stack 50 with ante 50. Otherwise
// the hand is retried or ends with a warning, not an error.
Verdict checkBigBlind(HandHistoryDatabase& builder)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    if (hand.big_blind >= kEpsilon)
        return {};
    if (!hand.tourney_number.IsEmpty() && builder.summary.table_type_desc.Contains(kPushOrFoldMark))
        return {};
    for (const HandHistoryDatabase::player_info& player : hand.players)
        if (sameAmount(player.stack, player.antes_posted + player.straddle_posted))
            return {};
    if (builder.hand_flags & HandFlags::ALLOW_NO_BIG_BLIND)
        return {};
    if (builder.checkRetry())
        return {Outcome::Stop, wxString()};
    // One warning per hand: a warning already recorded is not replaced.
    if (!builder.warning_text.IsEmpty())
        return {Outcome::Stop, wxString()};
    return {Outcome::Warn, "Big Blind not posted in hand#" + hand.hand_number};
}

// The stated pot plus the deductions must equal the counted pot: 95 + 5 against 100 passes. A
// first extra board dealt to the river skips the comparison.
Verdict checkWinnerSums(HandHistoryDatabase& builder, const Amounts& amounts)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    if (!hand.extra_boards.isEmpty() && !hand.extra_boards[0].river.IsEmpty())
        return {};
    const double t = amounts.rj + amounts.jackpot;
    if (std::fabs(hand.pot + t - builder.pot_running) <= kEpsilon)
        return {};
    return failing(builder, Outcome::Report,
                   wxString::Format("Winner sums:%.2f vs calculated pot:%.2f error", hand.pot, builder.pot_running - t));
}

// Both values must be negative beyond the tolerance; one alone passes. The error is reported, yet
// onHandEnd continues unless the hand was queued again.
Verdict checkPotRakeSign(HandHistoryDatabase& builder, const Amounts& amounts)
{
    if (!(amounts.pj < -kEpsilon && amounts.rj < -kEpsilon))
        return {};
    return failing(builder, Outcome::ReportGoOn, "Invalid pot & rake in hand#" + builder.hand.hand_number);
}

// Catches a recorded big blind that is half the one named in the limit. In a "1/2 NL" game the
// text after the slash up to the blank is "2", so half is 1: a big blind of 1 is reported, while 2
// passes, as does any other value outside 0.995 to 1.005.
Verdict checkLimitBigBlind(HandHistoryDatabase& builder)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    if (!(builder.hand_flags & HandFlags::CHECK_LIMIT_BIG_BLIND))
        return {};
    if (!hand.limit.Contains("NL") && !hand.limit.Contains("PL"))
        return {};
    const int slash = hand.limit.Find('/');
    const wxString rest = slash == wxNOT_FOUND ? hand.limit : hand.limit.Mid(slash + 1);
    const int blank = rest.Find(' ');
    const wxString bigBlindText = blank == wxNOT_FOUND ? wxString() : rest.Left(blank);
    const double half = convertCurrencyToDollars(bigBlindText) / 2;
    if (!(hand.big_blind > half - 0.005 && hand.big_blind < half + 0.005))
        return {};
    return failing(builder, Outcome::ReportGoOn, "Limit doesn't match big blind in hand #" + hand.hand_number);
}

Verdict checkPostedBlinds(HandHistoryDatabase& builder)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    if (!(builder.hand_flags & HandFlags::CHECK_POSTED_BLINDS))
        return {};
    double largest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
    {
        if (player.blinds_posted > largest)
            largest = player.blinds_posted;
        // One player whose stack went entirely into blind and ante ends the check for the whole
        // hand, provided the small blind is not below the big blind.
        if (sameAmount(player.blinds_posted + player.antes_posted, player.stack) && hand.small_blind >= hand.big_blind)
            return {};
    }
    if (largest - hand.big_blind <= kEpsilon)
        return {};
    return failing(builder, Outcome::ReportGoOn, "Posted blind is higher than the game blinds" + hand.hand_number);
}

// Reports the second ante under the same name, without a retry. Amounts are rounded first, so
// antes below 0.5 are ignored.
Verdict checkMultipleAntes(HandHistoryDatabase& builder)
{
    const HandHistoryDatabase::hand_info& hand = builder.hand;
    Array<wxString> seen;
    for (const HandHistoryDatabase::round_action& entry : hand.actions_preflop)
    {
        if (entry.action != "Post Ante" || std::lround(entry.amount) < 1)
            continue;
        for (const wxString& name : seen)
            if (name == entry.player)
                return {Outcome::ReportGoOn, "Player contributed multiple antes in hand #" + hand.hand_number};
        seen.add(entry.player);
    }
    return {};
}

// Stops at the first player who fails. It needs the winnings before onHandEnd takes the jackpot
// contributions off them.
Verdict checkStacks(HandHistoryDatabase& builder)
{
    const unsigned long long flags = builder.hand_flags;
    for (const HandHistoryDatabase::player_info& player : builder.hand.players)
    {
        // Nobody can put in more than he had: stack 100 with 100.50 put in is an error. Players
        // without preflop entries or with no stack are left out.
        if (!(flags & HandFlags::SKIP_STACK_CHECK) && !player.rounds_preflop.isEmpty() && player.stack > kEpsilon &&
            player.stack - player.total_put_in < -kEpsilon)
            return failing(builder, Outcome::Report, wxString::Format("Invalid stack: %s", player.name));

        if (!(flags & HandFlags::CHIP_CHECKSUM))
            continue;
        const bool blindsOff =
            (flags & HandFlags::STACKS_AFTER_FORCED_BETS) && !(flags & HandFlags::CHECKSUM_KEEPS_BLINDS);
        const double before = player.stack - (blindsOff ? player.jackpot_contrib + player.blinds_posted : 0);
        // Start minus bets plus winnings must give the final stack: 100 - 40 + 90 = 150 yields
        // offset 0. A final or starting stack of zero is not tested below, so a busted player
        // passes.
        const double offset = std::fabs(before - (player.stack_2 + player.total_put_in) + player.winnings);
        if (player.stack_2 > kEpsilon && before > kEpsilon && offset > kEpsilon)
            return failing(builder, Outcome::Report,
                           wxString::Format("Player chip checksum %s off (%.2f); bef:%.2f - bet:%.2f + won:%.2f != "
                                            "after:%.2f",
                                            player.name, offset, before, player.total_put_in, player.winnings,
                                            player.stack_2));
    }
    return {};
}

// A player at showdown whose only river entry has action 0 suggests lost action lines. Hands with
// an all-in are excluded, because there players reach the showdown without acting.
Verdict checkRoundsWithoutActions(HandHistoryDatabase& builder)
{
    if (!(builder.hand_flags & HandFlags::CHECK_CALL_AMOUNTS) || builder.hand.has_allin)
        return {};
    for (const HandHistoryDatabase::player_info& player : builder.hand.players)
        if (player.showdown_seen && player.rounds_river.getCount() == 1 && player.rounds_river[0].action == 0)
            return failing(builder, Outcome::Warn,
                           "Round with no actions without allin detected#" + builder.hand.hand_number);
    return {};
}
} // namespace HandEnd
