#pragma once

// The hand flags: the 64-bit set of per-site rules that a site parser passes with the
// hand-begin, action-begin and set-flags events (and, for one action only, with an
// action event). Each bit tells the hand record builder how the site writes its hands;
// a parser sets the bits of its site and the builder's handlers switch their rules on
// them. The values are fixed: stored flags and the tests of every parser depend on them.
namespace HandFlags
{
// An action event's flags with every bit set mean "keep the hand's flags".
constexpr unsigned long long NO_CHANGE = ~0ULL;

// Raise amounts are what the player adds (also applied to bets and straddles).
constexpr unsigned long long RAISE_IS_ADDED = 0x2ULL;
// Call amounts are the player's new street level.
constexpr unsigned long long CALL_IS_LEVEL = 0x4ULL;
// Winnings are reported before rake.
constexpr unsigned long long WINNINGS_BEFORE_RAKE = 0x8ULL;
// A dead blind counts as live.
constexpr unsigned long long DEAD_BLIND_LIVE = 0x10ULL;
// A dead blind's dead part goes back to the stack.
constexpr unsigned long long DEAD_PART_TO_STACK = 0x20ULL;
// An ante counts toward the street bet; the preflop all-in raise is not reduced by the
// straddle and the antes.
constexpr unsigned long long ANTE_IN_STREET_BET = 0x40ULL;
// Antes are not capped at the remaining chips; tournament hands may lack the pot and
// have unlisted antes.
constexpr unsigned long long ANTE_NOT_CAPPED = 0x80ULL;
// Stacks are reported after the forced bets: forced bets are not capped and are added
// back to the stack.
constexpr unsigned long long STACKS_AFTER_FORCED_BETS = 0x100ULL;
// A failing check retries the hand instead of reporting it.
constexpr unsigned long long RETRY_ON_FAILED_CHECK = 0x200ULL;
// Antes of players who never acted preflop are not in the reported pot.
constexpr unsigned long long IDLE_ANTES_NOT_IN_POT = 0x400ULL;
// The bet leader's returned uncalled bet is cleared at the end of a street unless
// another player is still in.
constexpr unsigned long long CLEAR_LEADER_RETURN = 0x800ULL;
// One player's blinds and antes may have been returned to him.
constexpr unsigned long long FORCED_BETS_MAY_RETURN = 0x1000ULL;
// Check the limit text's big blind against the hand's.
constexpr unsigned long long CHECK_LIMIT_BIG_BLIND = 0x2000ULL;
// A short all-in call of at least the latest raise size becomes the new uncalled amount.
constexpr unsigned long long SHORT_CALL_SETS_UNCALLED = 0x4000ULL;
// A split pot may list the amount of one winner only.
constexpr unsigned long long SPLIT_POT_ONE_WINNER = 0x8000ULL;
// A derived rake above 20 is accepted.
constexpr unsigned long long ACCEPT_HIGH_RAKE = 0x10000ULL;
// A bet made while a previous bet stands is a raise.
constexpr unsigned long long BET_OVER_BET_IS_RAISE = 0x20000ULL;
// CALL_IS_LEVEL is decided per call.
constexpr unsigned long long CALL_LEVEL_PER_CALL = 0x40000ULL;
// Preflop, after an all-in, a raise amount is reduced by the player's antes.
constexpr unsigned long long RAISE_LESS_ANTES_AFTER_ALLIN = 0x80000ULL;
// Skip the stack check.
constexpr unsigned long long SKIP_STACK_CHECK = 0x100000ULL;
// Run the chip checksum.
constexpr unsigned long long CHIP_CHECKSUM = 0x200000ULL;
// A rake without a flop is an error.
constexpr unsigned long long RAKE_NEEDS_FLOP = 0x400000ULL;
// An all-in amount is the player's new street level.
constexpr unsigned long long ALLIN_IS_LEVEL = 0x800000ULL;
// An unexplained pot difference becomes the rake.
constexpr unsigned long long POT_DIFFERENCE_IS_RAKE = 0x1000000ULL;
// Run the winner-sum check.
constexpr unsigned long long WINNER_SUM_CHECK = 0x2000000ULL;
// Check call amounts against the bet; check for rounds without actions.
constexpr unsigned long long CHECK_CALL_AMOUNTS = 0x4000000ULL;
// An ante or straddle is added back to a positive stack.
constexpr unsigned long long FORCED_BET_BACK_TO_STACK = 0x8000000ULL;
// An unexplained difference under 10 only warns.
constexpr unsigned long long SMALL_DIFFERENCE_WARNS = 0x10000000ULL;
// In the action-begin flags: the tournament has not ended with this hand.
constexpr unsigned long long TOURNEY_NOT_ENDED = 0x20000000ULL;
// With CHECK_CALL_AMOUNTS, a call short by exactly 0.5 is accepted.
constexpr unsigned long long ACCEPT_CALL_SHORT_HALF = 0x40000000ULL;
// A dead blind of kind 5 keeps its dead part in the street bet.
constexpr unsigned long long DEAD_PART_IN_STREET_BET = 0x80000000ULL;
// Bounties of a finished tournament are credited per knocked-out player.
constexpr unsigned long long BOUNTY_PER_KNOCKOUT = 0x100000000ULL;
// The reported-pot check tolerates a difference equal to the uncalled amount.
constexpr unsigned long long POT_TOLERATES_UNCALLED = 0x200000000ULL;
// A hand without a big blind is still finished.
constexpr unsigned long long ALLOW_NO_BIG_BLIND = 0x400000000ULL;
// When everyone is all-in after the forced bets, the largest stack's excess is taken back.
constexpr unsigned long long RETURN_ALLIN_EXCESS = 0x800000000ULL;
// Always take the rake off the winners.
constexpr unsigned long long RAKE_OFF_WINNERS = 0x1000000000ULL;
// Check posted blinds against the game's blinds.
constexpr unsigned long long CHECK_POSTED_BLINDS = 0x2000000000ULL;
// The uncalled preflop bet is not returned at the flop.
constexpr unsigned long long KEEP_PREFLOP_UNCALLED = 0x4000000000ULL;
// At the flop, players without a preflop action are not dropped from the player count.
constexpr unsigned long long KEEP_IDLE_PLAYERS_AT_FLOP = 0x8000000000ULL;
// With STACKS_AFTER_FORCED_BETS: the posted blinds are not taken off the stack before
// the chip checksum.
constexpr unsigned long long CHECKSUM_KEEPS_BLINDS = 0x10000000000ULL;
// Skip the duplicate-card check; Omaha analysis variant; no dead cards for the equities.
constexpr unsigned long long NO_DUPLICATE_CARD_CHECK = 0x20000000000ULL;
// Uncalled bets are reported inside the winnings.
constexpr unsigned long long UNCALLED_IN_WINNINGS = 0x40000000000ULL;
} // namespace HandFlags
