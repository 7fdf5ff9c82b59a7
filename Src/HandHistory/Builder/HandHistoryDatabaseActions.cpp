// Betting actions and streets: what each action really was, the running pot and the
// bet to be matched, the order and amount checks, the per-action records with the
// situation the player faced, and the return of uncalled bets with the end of the
// action section.

#include <algorithm>
#include <cmath>

#include "Core/TextEscapes.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
// Amounts are doubles built up by repeated adding and subtracting, so comparisons allow this
// slack. It is a tenth of the smallest step that money() prints, so two amounts a whole cent apart
// still count as different.
constexpr double kEpsilon = 0.001;

using HD = HandHistoryDatabase;

wxString money(double amount)
{
    return wxString::Format("%.2f", amount);
}

// player.stack is not reduced as chips go in; total_put_in grows instead, so what is left has to
// be worked out. A stack of 100 with 30 put in and a jackpot contribution of 1 leaves 69.
double stackAfter(const HD::player_info& player)
{
    return player.stack - (player.total_put_in + player.jackpot_contrib);
}

bool equal(double a, double b)
{
    return std::fabs(a - b) < kEpsilon;
}

// Hands out a reference, so callers change the player's field through it. Streets run from 0 for
// preflop to 3 for the river, and any other value also lands on the river field, so callers must
// keep the index in range. The four selectors below work the same way.
double& streetBetOf(HD::player_info& player, int street)
{
    switch (street)
    {
    case 0:
        return player.street_bet_preflop;
    case 1:
        return player.street_bet_flop;
    case 2:
        return player.street_bet_turn;
    default:
        return player.street_bet_river;
    }
}

double& streetPutInOf(HD::player_info& player, int street)
{
    switch (street)
    {
    case 0:
        return player.street_put_in_preflop;
    case 1:
        return player.street_put_in_flop;
    case 2:
        return player.street_put_in_turn;
    default:
        return player.street_put_in_river;
    }
}

Array<HD::round_info>& roundsOf(HD::player_info& player, int street)
{
    switch (street)
    {
    case 0:
        return player.rounds_preflop;
    case 1:
        return player.rounds_flop;
    case 2:
        return player.rounds_turn;
    default:
        return player.rounds_river;
    }
}

Array<wxString>& investorsOf(HD::hand_info& hand, int street)
{
    switch (street)
    {
    case 0:
        return hand.investors_preflop;
    case 1:
        return hand.investors_flop;
    case 2:
        return hand.investors_turn;
    default:
        return hand.investors_river;
    }
}

Array<wxString>& aggressorsOf(HD::hand_info& hand, int street)
{
    switch (street)
    {
    case 0:
        return hand.aggressors_preflop;
    case 1:
        return hand.aggressors_flop;
    case 2:
        return hand.aggressors_turn;
    default:
        return hand.aggressors_river;
    }
}

// Indexed by the street number, like kCallErrors below, so the order must match the selectors
// above.
const char* const kStreetNames[] = {"Preflop", "Flop", "Turn", "River"};
const char* const kCallErrors[] = {"Preflop call amount error", "Flop call amount error", "Turn call amount error",
                                   "River call amount error"};

// Kinds whose amount is handled as a new level for the street. A call is left out because its
// amount is what gets added, so callers test for it separately.
bool isMoneyKind(HandHistory::e_action action)
{
    return action == HandHistory::e_bet || action == HandHistory::e_raise || action == HandHistory::e_straddle ||
           action == HandHistory::e_allin;
}

// A site that reports uncalled bets inside the winnings: the bet leader's forced-bet
// share, less the uncalled amount, plus his antes and street bets, equals what he put in.
bool contributionsAddUp(const HD& db, int index)
{
    const HD::player_info& p = db.hand.players[index];
    const bool share = p.blind_type == 3 || p.blind_type == 5 ||
                       equal(p.blinds_posted, db.hand.small_blind + db.hand.big_blind);
    // With a small blind of 0.50, blind_type 3, no antes, one street bet of 10 and 4 uncalled, the
    // sum is 0.50 - 4 + 10 = 6.50, and the function is true only if total_put_in is 6.50 as well.
    const double sum = (share ? db.hand.small_blind : 0) - db.uncalled_amount + p.antes_posted +
                       p.street_bet_preflop + p.street_bet_flop + p.street_bet_turn + p.street_bet_river;
    return equal(sum, p.total_put_in);
}

int findFirst(const HD& db, const wxString& name)
{
    for (int i = 0; i < db.hand.players.getCount(); ++i)
        if (db.hand.players[i].name == name)
            return i;
    return -1;
}

// Searches from the end, so if a name occurs twice the later entry wins, while findFirst gives the
// earlier one. streetAction uses this search and onUncalledBet the other. Both give -1 for an
// unknown name, which the callers must test before indexing.
int findLast(const HD& db, const wxString& name)
{
    for (int i = db.hand.players.getCount() - 1; i >= 0; --i)
        if (db.hand.players[i].name == name)
            return i;
    return -1;
}

// Only formats. The stack is computed from total_put_in, so the caller must take the returned
// amount off the player and the pot before calling, or the element would show the figures from
// before the return.
wxString returnedElement(const wxString& street, const HD::player_info& player, double amount, double streetBet,
                         double pot)
{
    wxString text;
    text << "<Action street=\"" << street << "\" player=\"" << Xml::encode(player.name)
         << "\" type=\"returned\" amount=\"" << money(amount) << "\" streetbet=\"" << money(streetBet)
         << "\" stackafter=\"" << money(stackAfter(player)) << "\" pot=\"" << money(pot) << "\"/>";
    return text;
}

// The steps shared by the four street action events.
void streetAction(HD& db, int street, const wxString& name, HandHistory::e_action action, double amount, bool allin,
                  unsigned long long flags)
{
    // Control runs in a fixed order: settle the flags, turn the site's action and amount into a
    // real one, note the steal and open chances, let processAction move the pot and the bet to be
    // matched, then book the same chips on the player and store the record. Once the hand has
    // failed, or if the name is unknown, nothing changes.
    if (db.failed)
        return;
    const int index = findLast(db, name);
    if (index < 0)
        return;
    HD::player_info& player = db.hand.players[index];
    double& streetBet = streetBetOf(player, street);
    double& streetPutIn = streetPutInOf(player, street);

    // Flags passed with an action hold for that action only. Every exit after this point has to
    // put savedFlags back, or one action's reading of amounts would leak into the next.
    const unsigned long long savedFlags = db.hand_flags;
    if (flags != HandFlags::NO_CHANGE)
        db.hand_flags = flags;
    // processAction overwrites the bet and the pot, and the street bet is raised after it, so the
    // values the player faced are kept here for the call test and the text element.
    const double entryBet = db.current_bet;
    const double entryPot = db.pot_running;
    const double entryStreetBet = streetBet;

    if (street == 0)
    {
        // A pot_preflop of zero marks the first preflop action: the pot at that moment, forced
        // bets included, is stored, and last_actor is cleared so that whoever acted before does
        // not trip the sequence check.
        if (db.hand.pot_preflop == 0)
        {
            db.hand.pot_preflop = db.pot_running;
            db.last_actor = -1;
        }
        // Filled only while it is still zero, so once a player has had limpers in front of him,
        // that count stays for his later preflop actions.
        if (player.action_stats.limpers_before == 0)
            player.action_stats.limpers_before = db.limper_count;
    }
    else if (db.street_action_count++ == 0)
    {
        // First action of a later street. Without this reset the previous street's open raise and
        // uncalled part would count against calls made here, and the player who acted last there
        // could be reported as out of sequence.
        db.open_raise = 0;
        db.uncalled_amount = 0;
        db.last_actor = -1;
    }

    // Computed on the player's first action of the street and then kept, so chips he adds later on
    // the street do not shrink it. A value at or near zero counts as not computed yet.
    if (player.effective_stack[street] <= kEpsilon)
        player.effective_stack[street] = db.getEffectiveStack(index, street);

    switch (action)
    {
    case HandHistory::e_call:
        // Decides call by call whether the amount is a level or the chips added. Facing 10 with 4
        // already in, a call of 10 equals the bet and is read as a level, so 6 is added; a call of
        // 6 does not equal it and stays 6.
        if (db.hand_flags & HandFlags::CALL_LEVEL_PER_CALL)
        {
            if (equal(amount, entryBet))
                db.hand_flags |= HandFlags::CALL_IS_LEVEL;
            else
                db.hand_flags &= ~HandFlags::CALL_IS_LEVEL;
        }
        if (db.hand_flags & HandFlags::CALL_IS_LEVEL)
        {
            amount -= streetBet;
            // A level that does not exceed the street bet would mean a call of nothing. The error
            // is only noted here and the action still goes on, and processAction then skips its
            // own checks so that this message is kept.
            if (amount < kEpsilon)
                db.deferred_error = kCallErrors[street];
        }
        break;
    case HandHistory::e_fold:
        player.showdown_seen = false;
        // Set before processAction runs; its check for actions after a fold does not count a fold
        // among them, so the fold itself raises no error.
        player.folded = true;
        break;
    case HandHistory::e_raise:
        if (street == 0 && db.allin_this_street && (db.hand_flags & HandFlags::RAISE_LESS_ANTES_AFTER_ALLIN))
            amount -= player.antes_posted;
        break;
    case HandHistory::e_allin:
    {
        // If the stack is zero or went in entirely as forced bets, the remaining stack says
        // nothing useful and the reported amount is taken. Otherwise the all-in is what is left: a
        // stack of 50 with 8 put in gives 42.
        const bool forcedOnly =
            player.stack == 0 ||
            equal(player.stack, player.blinds_posted + player.antes_posted + player.straddle_posted);
        const double allinAmount = forcedOnly ? amount : player.stack - player.total_put_in;
        // A negative remainder with nothing in on this street means more went in earlier than the
        // player had. On flop and turn the action is dropped here, before any record or pot
        // change.
        if ((street == 1 || street == 2) && allinAmount < 0 && streetPutIn == 0)
        {
            db.deferred_error = "Player chip-count does not make sense (Hand #" + db.hand.hand_number + ", Player " +
                                name + ")";
            db.hand_flags = savedFlags;
            return;
        }
        // From here on the all-in is handled as a bet, raise or call. preprocessAllin also
        // rewrites amount to suit that kind.
        action = db.preprocessAllin(name, amount, allinAmount, streetBet, streetPutIn, savedFlags);
        // A preflop raise needs its own amount, because street_put_in_preflop can hold antes and
        // straddles that are not part of the bet level. With 5 put in, of which 1 is ante, and 45
        // left, the level is 5 + 45 - 1 = 49. If raises are given as added chips, the 45 is passed
        // on and processAction adds the street bet.
        if (street == 0 && action == HandHistory::e_raise && !(db.hand_flags & HandFlags::ALLIN_IS_LEVEL))
        {
            if (db.hand_flags & HandFlags::RAISE_IS_ADDED)
                amount = allinAmount;
            else
                amount = player.street_put_in_preflop + allinAmount -
                         ((db.hand_flags & HandFlags::ANTE_IN_STREET_BET)
                              ? 0
                              : player.straddle_posted + player.antes_posted);
        }
        break;
    }
    case HandHistory::e_prev:
        // With chips left, this becomes a call for the whole remaining stack. With none left, it
        // adds no action of its own: the all-in mark of the player's latest record on the street
        // is set to the given value, and the function ends before the pot is touched.
        if (player.stack > player.total_put_in)
        {
            action = HandHistory::e_call;
            amount = player.stack - player.total_put_in;
        }
        else
        {
            Array<HD::round_info>& rounds = roundsOf(player, street);
            if (!rounds.isEmpty())
            {
                rounds[rounds.getCount() - 1].is_allin = allin;
                if (allin)
                    db.hand.has_allin = true;
            }
            db.hand_flags = savedFlags;
            return;
        }
        break;
    default:
        break;
    }

    if (street == 0)
    {
        if (db.money_actions == 0 && (player.position < 2 || player.blind_type == 1))
            player.steal_chance = true;
        // A single record of kind e_none does not count as having acted, so such a player still
        // gets his open chance, provided nobody has called and no bet has been raised over
        // another.
        const bool onlyForced = player.rounds_preflop.getCount() == 1 &&
                                player.rounds_preflop[0].action == HandHistory::e_none;
        if ((player.rounds_preflop.isEmpty() || onlyForced) && db.call_count == 0 && db.previous_bet == 0)
            player.action_stats.open_chance = true;
        // Must run before processAction, which makes a raiser the new bet_leader; afterwards a
        // blind who reraised would be compared with himself instead of with the player who tried
        // to steal.
        if ((player.blind_type == 1 || player.blind_type == 2) && db.current_bet > db.hand.big_blind &&
            db.bet_leader != -1 && db.hand.players[db.bet_leader].steal_attempt)
        {
            if (action == HandHistory::e_fold)
                player.steal_folded = true;
            else if (action == HandHistory::e_raise || action == HandHistory::e_call)
                player.steal_defended = true;
        }
    }

    HD::round_info info;
    bool droppedFirst = false;
    // processAction sets its flag through a reference, so preflop, which has no such statistic,
    // gets a local that is thrown away.
    bool& firstAction = street == 1   ? player.action_stats.first_to_act_flop
                        : street == 2 ? player.action_stats.first_to_act_turn
                        : street == 3 ? player.action_stats.first_to_act_river
                                      : droppedFirst;
    // processAction may change action through the reference, but it gets amount by value. The kind
    // as given and the pot from before are therefore kept, so that the change of kind and the
    // chips really moved can be read off afterwards.
    const HandHistory::e_action asGiven = action;
    const double potBeforeAction = db.pot_running;
    db.processAction(info, streetBet, player.effective_stack[street], index, action, amount, allin, firstAction,
                     false);
    // What processAction put into the pot. A bet or raise that did not reach the bet to
    // be matched was processed as a call of its level less the street bet; the player's
    // totals take that same amount so that his contributions and the pot agree.
    const double added = db.pot_running - potBeforeAction;
    const bool demoted = action == HandHistory::e_call && asGiven != HandHistory::e_call;

    // Runs after processAction, so the bettor's own record is not built with the flag already set.
    // Each street builds on the one before: a turn bet counts only if cbet_flop is set and the
    // raiser's last flop record was a bet or raise, and the river likewise needs cbet_turn.
    if (action == HandHistory::e_bet && index == db.preflop_raiser)
    {
        if (street == 1)
            db.cbet_flop = true;
        else if (street >= 2)
        {
            const Array<HD::round_info>& before = roundsOf(player, street - 1);
            const bool kept = !before.isEmpty() && (before[before.getCount() - 1].action == HandHistory::e_bet ||
                                                    before[before.getCount() - 1].action == HandHistory::e_raise);
            if (street == 2 && kept && db.cbet_flop)
                db.cbet_turn = true;
            if (street == 3 && kept && db.cbet_turn)
                db.cbet_river = true;
        }
    }

    double applied = amount;
    if (amount > kEpsilon)
    {
        if (action == HandHistory::e_call || (street == 0 && action == HandHistory::e_straddle))
        {
            // For a demoted raise, amount may still be the level. With 3 already in, a raise to 8
            // against a bet of 10 puts 5 into the pot, and 5 is what must be booked, not 8. A
            // straddle is also booked by what it added.
            if (demoted || action == HandHistory::e_straddle)
                applied = added;
            // Tested before streetBet grows, because a limper is recognized by having no more in
            // than his blind. leader_is_blind keeps calls of a real raise out of the count.
            if (street == 0 && db.leader_is_blind && (equal(streetBet, player.blinds_posted) || streetBet <= kEpsilon) &&
                (player.blinds_posted == 0 || player.blind_type == 1 || player.blind_type == 3))
            {
                ++db.limper_count;
                player.action_stats.limped = true;
            }
            streetBet += applied;
            streetPutIn += applied;
            player.total_put_in += applied;
            investorsOf(db.hand, street).add(name);
        }
        else if (isMoneyKind(action))
        {
            // The new level as processAction applied it (the street bet plus what went
            // into the pot), which also covers a bet turned into a raise.
            const double oldBet = streetBet;
            const double level = oldBet + added;
            applied = level;
            // Preflop, the put-in can exceed the street bet, for example by antes, so only the bet
            // part is replaced: 5 put in with an old bet of 4 and a new level of 20 becomes 21. On
            // later streets it is simply the level. total_put_in swaps the old bet for the new in
            // the same way.
            if (street == 0)
                streetPutIn = streetPutIn - oldBet + level;
            else
                streetPutIn = level;
            player.total_put_in = player.total_put_in - oldBet + level;
            streetBet = level;
            if (street == 0 && player.steal_chance)
                player.steal_attempt = true;
            investorsOf(db.hand, street).add(name);
            aggressorsOf(db.hand, street).add(name);
            // A bet or raise ends the limping, so later players no longer get these limpers
            // counted in front of them.
            if (street == 0)
                db.limper_count = 0;
        }
        // Catches a player whose chips are all in although neither the site nor processAction
        // marked it, such as a call for exactly the remaining stack.
        if (equal(player.total_put_in, player.stack))
        {
            info.is_allin = true;
            db.hand.has_allin = true;
        }
    }

    // Stored last, because the steps above and the donk-bet test in processAction read an empty
    // list as a player who has not acted on the street yet.
    roundsOf(player, street).add(info);
    db.hand_flags = savedFlags;

    if (db.write_text)
    {
        static const char* const names[] = {"PreFlop", "Flop", "Turn", "River"};
        // The element mixes two moments: pot and facing are from before the action, while
        // stackafter and streetbet already include it. Facing a bet of 10 with 4 in gives 6.
        const double facing = entryBet - entryStreetBet;
        wxString text;
        text << "<Action street=\"" << names[street] << "\" player=\"" << Xml::encode(name) << "\" type=\""
             << HandHistory::getActionWord(action) << "\" amount=\"" << money(applied) << "\" allin=\""
             << (allin ? "true" : "false") << "\" stackafter=\"" << money(stackAfter(player)) << "\" streetbet=\""
             << money(streetBet) << "\" pot=\"" << money(entryPot) << "\" facing=\"" << money(facing) << "\"";
        if (street == 0)
            text << " " << db.prvPotOdds(facing, entryPot) << "/>";
        else if (street == 1)
            text << "/>";
        else
            text << " />";
        db.pending_text << text;
    }
}
} // namespace

// ---- Street action events -------------------------------------------------------------------

void HandHistoryDatabase::onPreflopAction(wxString player, HandHistory::e_action action, double amount, bool allin,
                                          unsigned long long flags)
{
    streetAction(*this, 0, player, action, amount, allin, flags);
}

void HandHistoryDatabase::onFlopAction(wxString player, HandHistory::e_action action, double amount, bool allin,
                                       unsigned long long flags)
{
    streetAction(*this, 1, player, action, amount, allin, flags);
}

void HandHistoryDatabase::onTurnAction(wxString player, HandHistory::e_action action, double amount, bool allin,
                                       unsigned long long flags)
{
    streetAction(*this, 2, player, action, amount, allin, flags);
}

void HandHistoryDatabase::onRiverAction(const wxString& player, HandHistory::e_action action, double amount,
                                        bool allin, unsigned long long flags)
{
    streetAction(*this, 3, player, action, amount, allin, flags);
}

void HandHistoryDatabase::onSetCap(double cap)
{
    if (failed)
        return;
    cap_amount = cap;
    // A limit text that already holds CAP is left alone, so a repeated event updates the amount
    // without adjusting the text twice.
    if (!hand.limit.Contains("CAP"))
        hand.limit = adjustLimit(hand.limit, cap);
}

// ---- One action ---------------------------------------------------------------------------

void HandHistoryDatabase::processAction(round_info& info, double streetBet, double effectiveStack, int playerIndex,
                                        HandHistory::e_action& action, double amount, bool allin, bool& firstAction,
                                        bool repeat)
{
    // Records the situation first, then applies the action to the pot, the bet and the counters;
    // the order matters because the record must show what the player faced. The player's own
    // totals are left to the caller. action and firstAction go back through references, while
    // changes to amount and allin stay inside, so the caller learns the chips from the pot and the
    // all-in from the record.
    player_info& player = hand.players[playerIndex];
    const int street = current_street;

    // A repeat is the same action processed again as a call. last_actor already names this player
    // then, so checking again would report him as acting twice in a row. An error noted earlier is
    // kept, not replaced.
    if (!repeat && deferred_error.IsEmpty())
    {
        const bool acts = action == HandHistory::e_check || action == HandHistory::e_call ||
                          action == HandHistory::e_bet || action == HandHistory::e_raise ||
                          action == HandHistory::e_allin || action == HandHistory::e_straddle ||
                          action == HandHistory::e_prev;
        if (player.folded && acts)
            deferred_error = player.name + " post-fold action (Hand #" + hand.hand_number + ")";
        else if ((action == HandHistory::e_call || action == HandHistory::e_raise) && last_actor == playerIndex &&
                 !allin)
            deferred_error = player.name + " action out of sequence (Hand #" + hand.hand_number + ")";
    }
    if (!repeat && action != HandHistory::e_none)
        last_actor = playerIndex;

    // With previous_bet at 4, a bet of 6 continues as a raise with amount 10. The caller sees the
    // new kind, but not the new amount.
    if ((hand_flags & HandFlags::BET_OVER_BET_IS_RAISE) && action == HandHistory::e_bet && previous_bet > kEpsilon)
    {
        action = HandHistory::e_raise;
        amount += previous_bet;
    }

    // The situation before the action.
    info.action = action;
    // Chips beyond the effective stack cannot be won or lost by this player, so the bet is cut
    // down to it. With 100 in the pot, a bet of 60 and an effective stack of 25, the pot counts as
    // 65 and the bet faced as 25; to_call then takes off what he already has in.
    info.pot_before = current_bet > effectiveStack ? pot_running - current_bet + effectiveStack : pot_running;
    info.facing_bet = std::min(current_bet, effectiveStack);
    info.to_call = info.facing_bet - streetBet;
    // previous_bet holds the level the current bet went over. It is zero for a bet into an unbet
    // street, so that alone is not a raise, whereas a raise over a blind leaves the blind there.
    info.facing_raise = previous_bet != 0;
    info.facing_raise_called = info.facing_raise && calls_since_raise > 0;
    info.squeeze_chance = raise_count == 1 && calls_since_raise > 0;
    // raise_count counts raises only, not the blind or the first bet, so one raise means a 2-bet
    // is faced and three raises a 4-bet.
    info.facing_2bet = raise_count == 1;
    info.facing_3bet = raise_count == 2;
    info.facing_4bet = raise_count == 3;
    info.facing_5bet = raise_count == 4;
    const bool cbetNow = (street == 1 && cbet_flop) || (street == 2 && cbet_turn) || (street == 3 && cbet_river);
    // Needs raise_count to be zero: once the continuation bet has been raised, the players behind
    // face a raise and not the bet itself.
    info.facing_cbet = street >= 1 && raise_count == 0 && playerIndex != preflop_raiser && cbetNow;
    info.facing_squeeze = street == 0 && squeeze_made && previous_bet <= player.street_bet_preflop;
    info.in_position_vs_aggressor = current_bet > 0 && player.position < aggressor_position;
    // Must follow the lines that fill facing_bet and to_call, since canPlayerRaise reads both from
    // this record.
    const bool canRaise = canPlayerRaise(info, playerIndex);
    info.chance_3bet = raise_count == 1 && canRaise;
    info.chance_4bet = raise_count >= 2 && canRaise;
    info.calls_before = call_count;
    info.leader_seat = bet_leader >= 0 ? hand.players[bet_leader].seat : 0;
    info.unopened = money_actions == 0;
    double earlier = 0;
    for (int s = 0; s < street && s < 3; ++s)
        earlier += streetBetOf(player, s);
    // Takes the bets of earlier streets off the starting stack. With a stack of 100, 30 bet
    // earlier and a bet of 70 now, nothing would be left, so calling takes the whole stack.
    info.facing_allin_bet = player.stack - earlier - current_bet < kEpsilon;
    info.after_allin = info.after_allin || allin_this_street;
    if (street_actions++ == 0)
        firstAction = true;

    // Donk-bet chances: nobody has put chips in on the street yet.
    if (money_actions == 0 && street >= 1)
    {
        const Array<round_info>& before = roundsOf(player, street - 1);
        const Array<wxString>& aggressors = aggressorsOf(hand, street - 1);
        if (street == 1)
        {
            // On the flop the chance goes to a player who put in more than his forced bets and the
            // big blind but did not bet or raise last, as long as the last preflop aggressor has
            // no flop record yet and still has chips.
            const int last = before.isEmpty() ? -1 : before[before.getCount() - 1].action;
            if (last != HandHistory::e_bet && last != HandHistory::e_raise && last != HandHistory::e_allin &&
                player.street_bet_preflop > player.blinds_posted + player.antes_posted &&
                player.street_bet_preflop > hand.big_blind && !aggressors.isEmpty())
            {
                const wxString& aggressor = aggressors[aggressors.getCount() - 1];
                for (int i = hand.players.getCount() - 1; i >= 0; --i)
                {
                    const player_info& other = hand.players[i];
                    if (other.name == aggressor && other.rounds_flop.isEmpty() &&
                        other.stack - kEpsilon > other.street_put_in_preflop)
                    {
                        player.action_stats.flop_donk_chance = true;
                        break;
                    }
                }
            }
        }
        else if (before.getCount() >= 2 && before[before.getCount() - 1].action != HandHistory::e_raise &&
                 streetBetOf(player, street - 1) > kEpsilon && !aggressors.isEmpty())
        {
            // On turn and river the test uses the street before: the player has at least two
            // records there, did not end with a raise and has chips in, and that street's last
            // aggressor has not acted on this one yet.
            const wxString& aggressor = aggressors[aggressors.getCount() - 1];
            for (int i = hand.players.getCount() - 1; i >= 0; --i)
            {
                player_info& other = hand.players[i];
                if (other.name == aggressor && roundsOf(other, street).isEmpty())
                {
                    if (street == 2)
                        player.action_stats.turn_donk_chance = true;
                    else
                        player.action_stats.river_donk_chance = true;
                    break;
                }
            }
        }
    }

    double level = amount;
    switch (action)
    {
    case HandHistory::e_fold:
        info.folded = true;
        --player_count;
        break;
    case HandHistory::e_check:
        info.checked = true;
        break;
    case HandHistory::e_call:
    {
        if (hand_flags & HandFlags::CHECK_CALL_AMOUNTS)
        {
            // The call plus the previous level, and preflop the blind, must reach the bet faced.
            // Facing 10 with previous_bet 4, a call of 5 falls 1 short and is refused before the
            // pot and call counters change. A gap of exactly 0.50 passes if the flag allows it and
            // the bet is for all the player's chips; pot_before then drops by that half.
            const double difference =
                info.facing_bet - (amount + previous_bet + (street == 0 ? player.blinds_posted : 0));
            if (difference > kEpsilon)
            {
                if ((hand_flags & HandFlags::ACCEPT_CALL_SHORT_HALF) && std::fabs(difference - 0.5) < kEpsilon &&
                    info.facing_allin_bet)
                    info.pot_before -= 0.5;
                else
                {
                    deferred_error = player.name + " invalid call (Hand #" + hand.hand_number + ")";
                    return;
                }
            }
        }
        info.called = true;
        info.call_amount = amount;
        // How much of the raise stays unmatched. After a raise from 10 to 30, a call reaching 22
        // leaves 8. A call reaching only 6 leaves 20 and not 24, because the level of 10 bounds it
        // and only the raise itself can be uncalled.
        const double shortfall = current_bet - std::max(amount + streetBet, previous_bet);
        if (open_raise > kEpsilon && shortfall > kEpsilon)
        {
            // With several short calls, the one that came closest decides, so the smallest
            // shortfall is kept; zero means none has been noted yet. A full call takes the other
            // branch and clears both values.
            if (shortfall < uncalled_amount || uncalled_amount == 0)
                uncalled_amount = shortfall;
            else if (allin && (hand_flags & HandFlags::SHORT_CALL_SETS_UNCALLED))
                uncalled_amount = amount;
        }
        else
        {
            // The first caller remembers whose bet he called; onActionEnd uses this index to
            // credit a float and to mark the bettor who faced it.
            if (call_count == 0)
            {
                if (street == 1)
                {
                    player.action_stats.called_first_flop_bet = true;
                    player.action_stats.flop_bettor_called = bet_leader;
                }
                else if (street == 2)
                {
                    player.action_stats.called_first_turn_bet = true;
                    player.action_stats.turn_bettor_called = bet_leader;
                }
            }
            // A call larger than the bet makes the caller the leader, with the excess open.
            // Against a bet of 10, a call of 12 leaves 2 uncalled and lifts the bet to 12.
            if (amount > current_bet + kEpsilon)
            {
                uncalled_amount = amount - current_bet;
                current_bet = amount;
                bet_leader = playerIndex;
                open_raise = amount;
            }
            else if (street == 0 && bb_allin && call_count == 0 && player.blind_type == 1 &&
                     amount + streetBet > current_bet + kEpsilon)
            {
                // Behind an all-in big blind, the small blind's call can end up above the bet.
                // With 0.25 posted, 0.25 added and a bet of 0.30, the 0.20 on top is uncalled and
                // the small blind becomes the leader, while the bet itself stays at 0.30.
                uncalled_amount = amount + streetBet - current_bet;
                bet_leader = playerIndex;
            }
            else
            {
                open_raise = 0;
                uncalled_amount = 0;
            }
        }
        if (money_actions == 0)
            info.first_in = true;
        ++money_actions;
        ++call_count;
        if (raise_count != 0)
            ++calls_since_raise;
        break;
    }
    case HandHistory::e_bet:
    case HandHistory::e_raise:
    case HandHistory::e_straddle:
    {
        // Brings both ways of writing a raise to one meaning, the total for the street: an added
        // 15 on top of a street bet of 5 is a level of 20.
        level = amount;
        if (action == HandHistory::e_raise && (hand_flags & HandFlags::RAISE_IS_ADDED))
            level += streetBet;
        if (level < current_bet - kEpsilon)
        {
            // Not a raise: it does not reach the bet to be matched.
            action = HandHistory::e_call;
            // With 3 in, a level of 8 against a bet of 10 is processed again as a call of 5. The
            // inner pass does all the pot, counter and all-in work, so this one has to return at
            // once or the chips would be counted twice. The caller sees the changed action and
            // books the difference in the pot.
            processAction(info, streetBet, effectiveStack, playerIndex, action, level - streetBet, allin, firstAction,
                          true);
            return;
        }
        if (cap_amount > kEpsilon)
        {
            // In a capped hand, reaching the cap counts as all-in, and cap_reached then stops
            // canPlayerRaise from offering more raises. Below the cap, the all-in mark passed in
            // is kept.
            if (cap_amount - (player.total_put_in + level) < kEpsilon)
            {
                cap_reached = true;
                allin = true;
            }
        }
        else
            allin = player.stack + streetBet - (player.total_put_in + level) < kEpsilon;

        // Kept because bet_leader is overwritten next, and the donk-bet statistics below must go
        // to the player who led before this bet.
        const int previousLeader = bet_leader;
        open_raise = level - current_bet;
        bet_leader = playerIndex;
        leader_is_blind = leader_is_blind && hand.street == 0 && (player.blind_type == 1 || player.blind_type == 2);
        uncalled_amount = level - current_bet;
        // The whole level is added to the pot at the end, so the part already in comes out first.
        // A pot of 50 with a street bet of 4 and a new level of 20 ends at 66.
        pot_running -= streetBet;
        info.bet_made = true;
        info.amount_added = level - streetBet;
        info.raise_to = level;
        previous_bet = current_bet;
        current_bet = level;

        if (money_actions == 0)
        {
            info.first_in = true;
            if (previousLeader >= 0)
            {
                action_stats_info& faced = hand.players[previousLeader].action_stats;
                action_stats_info& own = player.action_stats;
                if (street == 1 && own.flop_donk_chance)
                {
                    faced.flop_donk_faced = true;
                    own.flop_donk_bet = true;
                }
                else if (street == 2 && own.turn_donk_chance)
                {
                    faced.turn_donk_faced = true;
                    own.turn_donk_bet = true;
                }
                else if (street == 3 && own.river_donk_chance)
                {
                    faced.river_donk_faced = true;
                    own.river_donk_bet = true;
                }
            }
        }
        ++money_actions;

        if (action == HandHistory::e_raise)
        {
            if (street == 0)
            {
                preflop_raiser = playerIndex;
                hand.preflop_raiser_name = player.name;
            }
            // The count from before this raise tells its kind: one earlier raise makes this the
            // 3-bet, two or more set made_4bet. A 4-bet also clears squeeze_made, since later
            // players no longer face the squeeze itself.
            const int before = raise_count++;
            calls_since_raise = 0;
            if (info.squeeze_chance)
                squeeze_made = true;
            if (raise_count == 2)
                info.made_3bet = true;
            if (before >= 2)
            {
                squeeze_made = false;
                info.made_4bet = true;
            }
        }
        aggressor_position = player.position;
        break;
    }
    default:
        break;
    }

    double putIns = player.street_put_in_preflop + player.street_put_in_flop + player.street_put_in_turn +
                    player.street_put_in_river;
    // Evaluated before this action can set allin_this_street, so it reflects all-ins made earlier.
    // Otherwise it is true when calling takes the exact rest: 40 put in and 60 to call from a
    // stack of 100. The put-ins do not include this action yet, as the caller books them later.
    info.allin_decision = allin_this_street || equal(putIns + info.to_call, player.stack);
    info.is_allin = allin;
    if (allin)
    {
        hand.has_allin = true;
        allin_this_street = true;
    }
    // A fold, check or none moves no chips, whatever amount the site gave with it.
    if (level > kEpsilon && (action == HandHistory::e_call || isMoneyKind(action)))
        pot_running += level;
    if (hand.has_allin && action != HandHistory::e_fold)
        player.allin_involved = true;
}

HandHistory::e_action HandHistoryDatabase::preprocessAllin(const wxString& player, double& amount, double allinAmount,
                                                           double streetBet, double streetPutIn,
                                                           unsigned long long savedFlags)
{
    // Picks bet, raise or call by comparing the street level the all-in reaches with the current
    // bet, and leaves amount in the form processAction expects for that kind. Nothing is added to
    // the pot here.
    if (allinAmount < 0 && streetPutIn == 0)
    {
        deferred_error = "Player all-in chip count validation error (Hand #" + hand.hand_number + ", Player " +
                         player + ")";
        hand_flags = savedFlags;
        return HandHistory::e_allin;
    }
    const bool asLevel = hand_flags & HandFlags::ALLIN_IS_LEVEL;
    // With a street bet of 5 and 20 left, the level reached is 25. Against a bet of 15 that is a
    // raise, with amount 25, or 20 if raises are given as added chips; against a bet of 30 it is a
    // call of 20.
    const double reached = asLevel ? amount : streetBet + allinAmount;
    if (reached - kEpsilon > current_bet)
    {
        if (current_bet == 0)
        {
            if (!asLevel)
                amount = allinAmount;
            return HandHistory::e_bet;
        }
        if (!asLevel)
            amount = allinAmount + ((hand_flags & HandFlags::RAISE_IS_ADDED) ? 0 : streetPutIn);
        return HandHistory::e_raise;
    }
    amount = asLevel ? amount - streetBet : allinAmount;
    if (amount < kEpsilon)
        hand_flags = savedFlags;
    return HandHistory::e_call;
}

double HandHistoryDatabase::getEffectiveStack(int playerIndex, int street)
{
    // The smaller of the player's own stack and the biggest stack among opponents who have not
    // folded, less what he has already put in. Starting stacks are compared, so the opponents' own
    // bets do not lower the result.
    const player_info& player = hand.players[playerIndex];
    const double own = player.stack;
    if (own <= kEpsilon)
        return 0;
    double other = 0;
    for (int i = 0; i < hand.players.getCount(); ++i)
        if (i != playerIndex && !hand.players[i].folded)
            other = std::max(other, hand.players[i].stack);
    double adjust = 0;
    if (street == 0)
    {
        // Preflop the posted blind is given back, because it still counts as part of his street
        // bet. Stacks of 100 and 80 with a blind of 1 posted give 80 + 1 - 1 = 80. For blind types
        // 3 and 5 the small blind's share is not given back.
        adjust = player.blinds_posted;
        if (player.blind_type == 3 || player.blind_type == 5)
            adjust -= hand.small_blind;
    }
    double result = std::min(other, own) + adjust - player.total_put_in;
    if (cap_amount > kEpsilon)
        result = std::min(result, cap_amount + adjust);
    return result;
}

bool HandHistoryDatabase::canPlayerRaise(const round_info& info, int playerIndex)
{
    const player_info& player = hand.players[playerIndex];
    // A raise needs three things: more chips than the bet faced, a limit that still permits one,
    // and at least one opponent with chips left to answer it.
    if (!(player.stack - player.antes_posted > info.facing_bet + 0.0001) || cap_reached)
        return false;
    int stillIn = 0;
    for (const player_info& p : hand.players)
        if (!p.folded)
            ++stillIn;
    // In games that are neither no-limit nor pot-limit, three raises close the betting while three
    // or more players are in. With only two left, raising may go on.
    if (!hand.limit.Contains("NL") && !hand.limit.Contains("PL") && raise_count >= 3 && stillIn >= 3)
        return false;
    const bool uncalledInWinnings = hand_flags & HandFlags::UNCALLED_IN_WINNINGS;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const player_info& other = hand.players[i];
        if (i == playerIndex || other.folded)
            continue;
        // An opponent whose uncalled bet came back, or is still counted in the winnings, has the
        // amount to call set against his stack too. With a stack of 100, 80 in and 20 owed he has
        // nothing left and does not make a raise possible.
        double owed = 0;
        if (uncalledInWinnings)
        {
            if (i == bet_leader && uncalled_amount > kEpsilon && contributionsAddUp(*this, i))
                owed = info.to_call;
        }
        else if (other.returned_uncalled > kEpsilon)
            owed = info.to_call;
        if (other.stack - (owed + other.total_put_in) > kEpsilon)
            return true;
    }
    return false;
}

wxString HandHistoryDatabase::prvPotOdds(double toCall, double pot)
{
    // The ratio of pot to call, so 10 to call into 30 gives 3.00. With nothing to call the
    // attribute is left out, which also avoids dividing by zero.
    if (toCall > kEpsilon)
        return wxString::Format("pot_odds=\"%.2f\"", pot / toCall);
    return wxString();
}

// ---- Uncalled bets and the end of the action ------------------------------------------------

void HandHistoryDatabase::preflopCorrections()
{
    if (street_action_count <= 0 || uncalled_amount <= kEpsilon || bet_leader == -1)
        return;
    const int count = hand.players.getCount();
    // A big blind all-in for less than the small blind: the small blind's excess is the
    // uncalled part.
    if (preflop_raiser == -1 && street_action_count == 2 && bb_allin &&
        hand.players[bet_leader].blind_type == 2 && hand.big_blind < hand.small_blind)
    {
        // The lead passes to the first other player who has not folded, so that the return below
        // goes to him. With a big blind of 0.30 and a small blind of 0.50, 0.20 is uncalled.
        for (int i = 0; i < count; ++i)
            if (i != bet_leader && !hand.players[i].folded)
            {
                bet_leader = i;
                break;
            }
        uncalled_amount = std::fabs(hand.big_blind - hand.small_blind);
    }
    // Taken only after the lead may have moved above, since the reference stays with the player it
    // was bound to.
    player_info& leader = hand.players[bet_leader];
    bool matched = false;
    // If another player put in as much as the leader, the bet was matched and nothing goes back.
    for (int i = 0; i < count; ++i)
        if (i != bet_leader && hand.players[i].street_put_in_preflop >= leader.street_put_in_preflop - kEpsilon)
            matched = true;
    if (!matched && !(hand_flags & HandFlags::KEEP_PREFLOP_UNCALLED))
    {
        // The player's total, his street share and the pot all drop by the same amount, so that
        // contributions and pot keep agreeing. The text is built afterwards because it prints the
        // reduced figures, with the antes taken off the street bet.
        leader.total_put_in -= uncalled_amount;
        leader.street_put_in_preflop -= uncalled_amount;
        leader.returned_uncalled = uncalled_amount;
        pot_running -= uncalled_amount;
        if (write_text)
            pending_text << returnedElement("PreFlop", leader, uncalled_amount,
                                            leader.street_put_in_preflop - leader.antes_posted, pot_running);
    }
    if ((hand_flags & HandFlags::CLEAR_LEADER_RETURN) && player_count >= 2)
    {
        bool otherIn = false;
        for (int i = 0; i < count; ++i)
        {
            if (i == bet_leader || hand.players[i].rounds_preflop.isEmpty())
                continue;
            const round_info& last = hand.players[i].rounds_preflop[hand.players[i].rounds_preflop.getCount() - 1];
            if (last.action != HandHistory::e_fold && !last.is_allin)
                otherIn = true;
        }
        // Clears only the note of the return, not the chips already moved. It stays if another
        // player's last preflop record is neither a fold nor an all-in.
        if (!otherIn)
            leader.returned_uncalled = 0;
    }
}

void HandHistoryDatabase::onUncalledBet(wxString player, double amount, bool returnIt)
{
    if (failed)
        return;
    const int index = findFirst(*this, player);
    if (index < 0)
        return;
    // Noted even if nothing is returned here. When the site counts uncalled bets in the winnings,
    // that is all that happens, and the pot and the player keep the chips.
    uncalled_amount = amount;
    if (hand_flags & HandFlags::UNCALLED_IN_WINNINGS)
        return;
    player_info& p = hand.players[index];
    // Upper bound for a return: nobody can get back more than his street bets and antes. A larger
    // amount fails the whole hand instead of driving the totals below what was bet.
    const double totalBet =
        p.street_bet_preflop + p.street_bet_flop + p.street_bet_turn + p.street_bet_river + p.antes_posted;
    if (amount - totalBet > kEpsilon)
    {
        failHand(wxString::Format("Uncalled bet is greater than total bet (amount:%.2f, total_bet: %.2f)", amount,
                                  totalBet));
        return;
    }
    // Without returnIt the amount stays in uncalled_amount, and the pot and the leader are left as
    // they were; onActionEnd can then carry out the return.
    if (!returnIt)
        return;
    bet_leader = index;
    p.total_put_in -= amount;
    pot_running -= amount;
    // Cleared because the chips go back right here; if it kept its value, onActionEnd would return
    // them a second time.
    uncalled_amount = 0;
    // The uncalled bet belongs to the latest street on which the player bet, so the search runs
    // from the river back and stops at the first street bet above zero.
    for (int street = 3; street >= 0; --street)
    {
        double& bet = streetBetOf(p, street);
        if (bet > 0)
        {
            bet -= amount;
            streetPutInOf(p, street) -= amount;
            if (write_text)
                pending_text << returnedElement(kStreetNames[street], p, amount, bet, pot_running);
            return;
        }
    }
    // No street bet at all (an ante-only return): the chips come back, and the text
    // names the first street, where the antes were posted.
    if (write_text)
        pending_text << returnedElement(kStreetNames[0], p, amount, 0, pot_running);
}

void HandHistoryDatabase::onActionEnd()
{
    if (failed)
        return;
    // Steps build on each other: a walk may first set up an uncalled amount, then any open amount
    // is returned, then records are marked for all-ins and floats, and the text closes with the
    // final pot.
    const int count = hand.players.getCount();

    // A walk: nobody called and the blinds' bet stood; the biggest forced bet's excess over
    // the second biggest comes back.
    if (current_street == 0 && open_raise < kEpsilon && call_count == 0)
    {
        double biggestPut = 0, smallestPut = 0;
        bool anyPut = false;
        double biggest = 0, second = 0;
        int biggestPlayer = -1, straddler = -1;
        for (int i = 0; i < count; ++i)
        {
            const player_info& p = hand.players[i];
            if (p.blind_type == 5)
            {
                // Such a player is not ranked himself; he only sets the second biggest bet to at
                // least the big blind's size at this point, and the players after him are still
                // compared with it.
                second = hand.big_blind;
                continue;
            }
            if (p.total_put_in > kEpsilon)
            {
                if (!anyPut || p.total_put_in > biggestPut)
                    biggestPut = p.total_put_in;
                if (!anyPut || p.total_put_in < smallestPut)
                    smallestPut = p.total_put_in;
                anyPut = true;
            }
            double forced = p.blinds_posted;
            // A straddler's forced bet is everything he put in, antes included; the antes are
            // taken off again below, before the excess is worked out.
            if (has_straddle && !p.rounds_preflop.isEmpty() && p.rounds_preflop[0].action == HandHistory::e_straddle)
            {
                forced = p.total_put_in;
                straddler = i;
            }
            // Keeps the two biggest forced bets in one pass. Blinds of 0.50 and 1 end as biggest 1
            // and second 0.50, so 0.50 comes back.
            if (forced > biggest)
            {
                second = biggest;
                biggest = forced;
                biggestPlayer = i;
            }
            else if (forced > second)
                second = forced;
        }
        int stillIn = 0;
        for (int i = 0; i < count; ++i)
        {
            const player_info& p = hand.players[i];
            if (p.folded)
                continue;
            // The player who wins a walk is not counted: the straddler if there is a straddle,
            // otherwise blind type 2. Zero therefore means everyone else has folded.
            if (has_straddle ? i != straddler : p.blind_type != 2)
                ++stillIn;
        }
        if (stillIn == 0 && biggestPlayer >= 0)
        {
            if (has_straddle)
                biggest -= hand.players[biggestPlayer].antes_posted;
            // With a straddle the chips go back inside this call, which also clears the amount.
            // Without one only the amount is noted, and the block below returns it to bet_leader.
            // If all who paid put in the same, there is no excess to return.
            if (biggestPut - smallestPut > 0.0001 && biggest - second > 0.0001)
                onUncalledBet(hand.players[biggestPlayer].name, biggest - second, has_straddle);
            if (failed)
                return;
        }
    }

    if (street_action_count > 0 && uncalled_amount > kEpsilon && bet_leader != -1)
    {
        player_info& leader = hand.players[bet_leader];
        leader.total_put_in -= uncalled_amount;
        leader.returned_uncalled = uncalled_amount;
        pot_running -= uncalled_amount;
        if (write_text)
        {
            // Picks the latest street with chips in, read before the leader's street share is
            // reduced below; otherwise the returned part would be taken off the printed street bet
            // twice.
            double streetPut = leader.street_put_in_preflop;
            if (leader.street_put_in_river > kEpsilon)
                streetPut = leader.street_put_in_river;
            else if (leader.street_put_in_turn > kEpsilon)
                streetPut = leader.street_put_in_turn;
            else if (leader.street_put_in_flop > kEpsilon)
                streetPut = leader.street_put_in_flop;
            pending_text << returnedElement(kStreetNames[std::clamp(current_street, 0, 3)], leader, uncalled_amount,
                                            streetPut - uncalled_amount, pot_running);
        }
        // After an all-in, part of the raise may have been matched, and only the rest leaves the
        // street share. A raise of 20 of which 8 stayed uncalled is cut to 8 here.
        if (allin_this_street && open_raise > kEpsilon && uncalled_amount > kEpsilon && open_raise > uncalled_amount)
            open_raise = uncalled_amount;
        const int street = std::clamp(hand.street, 0, 3);
        streetPutInOf(leader, street) -= open_raise;
        // Players without a preflop record never got to act, so they are taken out of the count
        // that the tests below compare with two.
        if (street == 0)
            for (const player_info& p : hand.players)
                if (p.rounds_preflop.isEmpty())
                    --player_count;
        if ((hand_flags & HandFlags::CLEAR_LEADER_RETURN) && player_count >= 2)
        {
            bool otherIn = false;
            // Only turn and river look for an opponent still in. If the hand ended on an earlier
            // street, otherIn stays false and the note of the return is cleared.
            if (hand.street == 2 || hand.street == 3)
                for (int i = 0; i < count; ++i)
                {
                    if (i == bet_leader)
                        continue;
                    const Array<round_info>& rounds = roundsOf(hand.players[i], hand.street);
                    if (!rounds.isEmpty() && rounds[rounds.getCount() - 1].action != HandHistory::e_fold)
                        otherIn = true;
                }
            if (!otherIn)
                leader.returned_uncalled = 0;
        }
    }

    // Players beside an all-in.
    if (player_count >= 2)
        for (int street = 0; street < 4; ++street)
        {
            // Two passes are needed: the all-in may belong to a player later in the list, so it
            // must be known before anyone is marked. Then the last record of each player who is
            // not all-in, did not decide for all his chips and did not fold is marked.
            bool someAllin = false;
            for (player_info& p : hand.players)
            {
                const Array<round_info>& rounds = roundsOf(p, street);
                if (!rounds.isEmpty() && rounds[rounds.getCount() - 1].is_allin)
                    someAllin = true;
            }
            if (!someAllin)
                continue;
            for (player_info& p : hand.players)
            {
                Array<round_info>& rounds = roundsOf(p, street);
                if (rounds.isEmpty())
                    continue;
                round_info& last = rounds[rounds.getCount() - 1];
                if (!last.is_allin && !last.allin_decision && !last.folded)
                    last.beside_allin = true;
            }
        }

    // Floats, and a record on the last street for every player still in.
    for (int i = 0; i < count; ++i)
    {
        player_info& p = hand.players[i];
        action_stats_info& stats = p.action_stats;
        // A float is credited to the first caller of a flop continuation bet who took no other
        // flop action and then had nothing to call on the turn. Putting chips in there makes it a
        // float bet, and the bettor he called is marked as facing it. The turn and river block
        // below follows the same pattern.
        if (stats.called_first_flop_bet && p.rounds_flop.getCount() == 1 && p.rounds_flop[0].facing_cbet &&
            !p.rounds_turn.isEmpty() && p.rounds_turn[0].to_call == 0)
        {
            stats.turn_float_chance = true;
            if (p.rounds_turn[0].amount_added > kEpsilon)
            {
                stats.turn_float_bet = true;
                const int bettor = stats.flop_bettor_called;
                if (bettor >= 0 && bettor < count && !hand.players[bettor].rounds_turn.isEmpty())
                    hand.players[bettor].rounds_turn[0].faced_float = true;
            }
        }
        if (stats.called_first_turn_bet && p.rounds_turn.getCount() == 1 && p.rounds_turn[0].facing_cbet &&
            !p.rounds_river.isEmpty() && p.rounds_river[0].to_call == 0)
        {
            stats.river_float_chance = true;
            if (p.rounds_river[0].amount_added > kEpsilon)
            {
                stats.river_float_bet = true;
                const int bettor = stats.turn_bettor_called;
                if (bettor >= 0 && bettor < count && !hand.players[bettor].rounds_river.isEmpty())
                    hand.players[bettor].rounds_river[0].faced_float = true;
            }
        }
        // Preflop is left out because it has no street before it. A player whose last record on
        // the previous street was no fold gets a blank record here if he has none, and this comes
        // after his own float tests so that the blank one is not taken for an action.
        if (current_street >= 1 && current_street <= 3)
        {
            const Array<round_info>& before = roundsOf(p, current_street - 1);
            Array<round_info>& now = roundsOf(p, current_street);
            if (!before.isEmpty() && before[before.getCount() - 1].action != HandHistory::e_fold && now.isEmpty())
                now.add(round_info());
        }
    }

    // Written last so that the pot already has every uncalled bet taken out. The side pot marker
    // goes out as literal text at this point.
    if (write_text)
        pending_text << "<ActionEnd pot=\"" << money(pot_running) << "\" sidepots=\"{sidepots_showdown}\"/>"
                     << "</HandAction>";
}
