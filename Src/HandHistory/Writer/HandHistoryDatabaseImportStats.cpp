// The player statistics rows of the import writer: the detail part (seat, cards, amounts,
// action patterns, amounts faced and made) and the statistics part (counts, flags and
// answer codes derived from the player's action records).

#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Writer/HandHistoryDatabaseImportRowText.h"

using HD = HandHistoryDatabase;

namespace
{
// The code of a player's position in the rows: 9 small blind, 8 big blind, else the
// position counted from the button.
int positionCode(const HD::player_info& player)
{
    // The small and big blind codes replace whatever position holds. The other blind types (3, 4
    // and 5, which the statistics part turns into flags) fall through and keep their position.
    if (player.blind_type == 1)
        return 9;
    if (player.blind_type == 2)
        return 8;
    return player.position;
}

// Finds the player by linear search and returns a reference into hand, valid as long as
// hand.players is unchanged. A seat that matches nobody yields the first player, so players must
// not be empty.
const HD::player_info& playerAtSeat(const HD::hand_info& hand, int seat)
{
    for (const HD::player_info& player : hand.players)
    {
        if (player.seat == seat)
            return player;
    }
    return hand.players[0];
}

// A share of the pot in percent; 0 without a pot (no column holds an infinite share).
double percentOf(double amount, double pot)
{
    // A call of 6 into a pot of 12 gives 50. The test also catches a negative pot, and it keeps a
    // division by zero out of the row text.
    return pot > 0 ? amount * 100 / pot : 0;
}

// Tells whether the player folded in one of these records; a street without records counts as not
// folded.
bool anyFold(const Array<HD::round_info>& rounds)
{
    for (const HD::round_info& round : rounds)
    {
        if (round.folded)
            return true;
    }
    return false;
}

// The detail columns of one street that the street walk fills.
struct DetailStreet
{
    // The fields point into one db_ho_hand_player_detail, which lets a single walk serve all four
    // streets. populateStruct fills them by position and many share a type, so a changed order
    // here still compiles but writes to the wrong columns.
    double* raiseFacing;
    double* raiseFacingPct;
    double* twoBetFacing;
    double* twoBetFacingPct;
    double* threeBetFacing;
    double* threeBetFacingPct;
    double* fourBetFacing;
    double* fourBetFacingPct;
    double* fiveBetFacing; // preflop only
    double* fiveBetFacingPct;
    // Receives the positionCode of the player whose raise is faced, so blinds appear here as 9 and
    // 8.
    int* raiseAggressorPos;
    double* betFacing; // flop, turn and river only
    double* betFacingPct;
    int* betAggressorPos;
    // Null preflop, like the bet fields above. The walk may touch these fields only where its
    // preflop test has ruled that street out.
    double* betMade;
    double* betMadePct;
    // The first raise on the street; 0 means none has been stored yet.
    double* raiseMade;
    double* raiseMadePct;
    // Takes the second raise. A third one overwrites it, so this holds the last raise after the
    // first.
    double* raiseMade2;
    double* raiseMade2Pct;
};

// Goes through one player's records of a street in order and fills the columns behind c, adding
// one letter per recognized action to actions. The facing columns are overwritten by later
// records, so they end with the last raise or bet faced. The target columns must be 0 beforehand,
// as the raise columns use 0 to mean empty.
void walkDetailStreet(const HD::hand_info& hand, const Array<HD::round_info>& rounds, bool preflop,
                      const DetailStreet& c, wxString& actions)
{
    for (const HD::round_info& record : rounds)
    {
        // Measured against the pot before this record's own action, the same base the made
        // percentages use.
        const double pct = percentOf(record.to_call, record.pot_before);
        // A faced raise goes before a faced bet. The bet branch below needs !preflop because its
        // pointers are null preflop, where an amount to call without a raise leaves the facing
        // columns alone.
        if (record.facing_raise)
        {
            *c.raiseAggressorPos = positionCode(playerAtSeat(hand, record.leader_seat));
            *c.raiseFacing = record.to_call;
            *c.raiseFacingPct = pct;
            // The general raise columns are filled above in either case; this chain picks one
            // further pair. A squeeze chance is filed as facing a 2bet and is tested first, so it
            // wins over the other flags of the record.
            if (record.squeeze_chance || record.facing_2bet)
            {
                *c.twoBetFacing = record.to_call;
                *c.twoBetFacingPct = pct;
            }
            else if (record.facing_3bet)
            {
                *c.threeBetFacing = record.to_call;
                *c.threeBetFacingPct = pct;
            }
            else if (record.facing_4bet)
            {
                *c.fourBetFacing = record.to_call;
                *c.fourBetFacingPct = pct;
            }
            else if (preflop && record.facing_5bet)
            {
                *c.fiveBetFacing = record.to_call;
                *c.fiveBetFacingPct = pct;
            }
        }
        else if (!preflop && record.to_call > 0)
        {
            *c.betAggressorPos = positionCode(playerAtSeat(hand, record.leader_seat));
            *c.betFacing = record.to_call;
            *c.betFacingPct = pct;
        }

        // The player lifted the bet level: facing 2 and going to 6 passes, while a raise_to equal
        // to facing_bet does not.
        if (record.facing_bet < record.raise_to)
        {
            // The share uses the full amount raised to, not the increase over the bet faced: a
            // raise to 6 with 3 in the pot gives 200.
            const double madePct = percentOf(record.raise_to, record.pot_before);
            if (preflop)
            {
                // With nothing faced there was no raise, and preflop has no bet column to take the
                // amount, so such a record leaves the made columns untouched.
                if (record.facing_bet != 0)
                {
                    // Raises to 6, 20 and 50 put 6 in the first column, then 20 and finally 50 in
                    // the second.
                    double* amount = *c.raiseMade == 0 ? c.raiseMade : c.raiseMade2;
                    // Both pointers must be chosen before *amount is written. The choice reads
                    // raiseMade, so after the write the share of the first raise would land in the
                    // second column.
                    double* share = *c.raiseMade == 0 ? c.raiseMadePct : c.raiseMade2Pct;
                    *amount = record.raise_to;
                    *share = madePct;
                }
            }
            else if (record.facing_bet == 0)
            {
                *c.betMade = record.raise_to;
                *c.betMadePct = madePct;
            }
            else
            {
                // The same choice as preflop: the first raise stays, later ones share the second
                // column, and both pointers are taken before the write.
                double* amount = *c.raiseMade == 0 ? c.raiseMade : c.raiseMade2;
                double* share = *c.raiseMade == 0 ? c.raiseMadePct : c.raiseMade2Pct;
                *amount = record.raise_to;
                *share = madePct;
            }
        }

        // Builds the action pattern of the street: a check followed by a call gives XC. Codes
        // without a case, such as 0 for a post, add no letter.
        switch (record.action)
        {
        case 1:
            actions << wxUniChar(L'F');
            break;
        case 2:
            actions << wxUniChar(L'X');
            break;
        case 3:
            actions << wxUniChar(L'C');
            break;
        case 4:
            actions << wxUniChar(L'B');
            break;
        case 5:
            actions << wxUniChar(L'R');
            break;
        case 7:
            // On later streets code 7 adds nothing to the pattern.
            if (preflop)
                actions << wxUniChar(L'S');
            break;
        default:
            break;
        }
    }
}

// Turns the collected pattern into its id and clears the text, so that the next street's walk
// starts with an empty pattern.
int actionId(HandHistoryDatabaseImport::DatabaseVariables* variables, wxString& actions)
{
    // The id is 0 without a lookup object and also for a street on which no letter was written.
    // The lookup has to come before the text is emptied.
    const int id = variables && !actions.IsEmpty() ? variables->getActionID(actions) : 0;
    actions.Empty();
    return id;
}

// ---- Statistics passes ---------------------------------------------------------------

// The answer to a situation that was met once: the first answer after it is written,
// later ones are ignored.
struct PendingAnswer
{
    // Moves from unarmed to armed to done and never back. Each pass creates its own objects, so a
    // street starts unarmed.
    char* target = nullptr;
    bool done = false;

    // Names the column that waits for an answer. Repeated calls are harmless: the first column
    // stays, and after an answer nothing can be armed again.
    void arm(char* column)
    {
        if (!target && !done)
            target = column;
    }
    // Called for every answer of the pass, whether or not the situation has come up. Before arm it
    // neither writes nor marks the answer done, so an action taken earlier on the street does not
    // use it up.
    void answer(char letter)
    {
        // Armed, then R, then F leaves R in the column.
        if (target && !done)
        {
            *target = letter;
            done = true;
        }
    }
};

// The statistics columns of a flop, turn or river pass.
struct StatsStreet
{
    // Written as it is into the all-in codes of st; laterStreetPass derives the lower-case form
    // from it.
    char letter; // 'F', 'T', 'R'
    const Array<HD::round_info>* rounds;
    // From here on the fields point into the statistics struct and are filled by position from
    // long lists in populateStruct. Neighbouring fields often have the same type, so the compiler
    // does not notice two swapped entries.
    bool* bet;
    int* cntRaise;
    bool* firstRaise;
    int* cntCall;
    bool* check;
    bool* fold;
    bool* faceRaise;
    bool* threeBet;
    bool* threeBetOpp;
    bool* threeBetDefOpp;
    char* threeBetAction;
    bool* fourBet;
    bool* fourBetOpp;
    bool* fourBetDefOpp;
    char* fourBetAction;
    bool* cbet;
    bool* cbetOpp;
    bool* cbetDefOpp;
    char* cbetAction;
    bool* floatBet; // null on the flop
    // An input: populateStruct copies it from the action statistics before the pass, and the pass
    // only reads it.
    bool* floatOpp;
    bool* floatDefOpp;
    char* floatAction;
    bool* donk;
    // An input like floatOpp, as is donkDefOpp below; both must be filled before the pass starts.
    bool* donkOpp;
    bool* donkDefOpp;
    char* donkAction;
};

// Derives one street's counts, flags and answers from the player's records. The all-in codes go
// directly to st because all streets share them, so a later street overwrites an earlier one and
// the passes must run in playing order. cbetValue says whether the player had the chance of a
// continuation bet; it becomes the chance column and, if he opens with a bet, the bet column.
void laterStreetPass(const StatsStreet& s, bool cbetValue, HandHistoryDatabaseImport::db_ho_hand_player_statistics& st)
{
    *s.cbetOpp = cbetValue;
    PendingAnswer cbetAnswer;
    PendingAnswer floatAnswer;
    PendingAnswer donkAnswer;
    // No record flag is read for a faced donk bet, so this answer is armed before the walk and
    // takes the first raise, call or fold of the street. A check before it does not count: check
    // then fold stores F.
    if (*s.donkDefOpp && !s.rounds->isEmpty())
        donkAnswer.arm(s.donkAction);
    // For the flop F becomes f, the code for acting after an all-in as opposed to facing the
    // all-in bet itself.
    const char lower = static_cast<char>(s.letter - 'A' + 'a');

    for (const HD::round_info& record : *s.rounds)
    {
        // Chosen anew for each record, unlike the pending answers. When a player faces a 3bet in
        // two records, the second letter replaces the first.
        char* target = nullptr;
        if (record.facing_raise)
            *s.faceRaise = true;
        // At most one branch applies, the 3bet first. A 5bet sets the 4bet flag but leaves target
        // null, so on these streets it writes no letter; the preflop pass does write one.
        if (record.facing_3bet)
        {
            *s.threeBetDefOpp = true;
            target = s.threeBetAction;
        }
        else if (record.facing_4bet)
        {
            *s.fourBetDefOpp = true;
            target = s.fourBetAction;
        }
        else if (record.facing_5bet)
            *s.fourBetDefOpp = true;

        // Chances to raise are separate from the raises faced above, so one record can set both
        // kinds of flag.
        if (record.chance_3bet)
            *s.threeBetOpp = true;
        if (record.chance_4bet)
            *s.fourBetOpp = true;
        // May be true for several records of a street; arm ignores the repeats, so the first
        // answer stands.
        if (record.facing_cbet)
        {
            *s.cbetDefOpp = true;
            cbetAnswer.arm(s.cbetAction);
        }
        // floatBet stands for all four float pointers: they are null together on the flop, and
        // this test keeps floatDefOpp and floatAction from being used there.
        if (s.floatBet && record.faced_float)
        {
            *s.floatDefOpp = true;
            floatAnswer.arm(s.floatAction);
        }

        // Facing the all-in bet itself takes precedence over acting after an all-in. Later records
        // and later streets replace the code, so the row keeps the last such situation.
        if (record.facing_allin_bet)
            st.enum_face_allin = s.letter;
        else if (record.after_allin)
            st.enum_face_allin = lower;

        // Hands one letter to every situation this record answers: the faced 3bet or 4bet, the
        // armed continuation, float and donk bets, and the all-in decision. It refers to target
        // and record of the current turn of the loop, so it must not outlive it.
        auto answer = [&](char letter) {
            if (target)
                *target = letter;
            cbetAnswer.answer(letter);
            floatAnswer.answer(letter);
            donkAnswer.answer(letter);
            // Overwritten by later all-in decisions, including those of later streets.
            if (record.allin_decision)
                st.enum_face_allin_action = letter;
        };

        if (record.bet_made)
        {
            // On the turn and river a bet can turn a recorded chance into a donk or float flag, in
            // addition to what the action statistics already set. The flop keeps the donk flag it
            // was given.
            if (s.floatBet)
            {
                // The donk flag needs an opening bet; a raise over another bet does not set it
                // here.
                if (*s.donkOpp && record.to_call == 0)
                    *s.donk = true;
                if (*s.floatOpp)
                    *s.floatBet = true;
            }
            // Something to call makes this a raise, nothing to call makes it an opening bet.
            if (record.to_call != 0)
            {
                ++*s.cntRaise;
                // A raise that is neither a 3bet nor a 4bet counts as the first raise.
                if (!record.made_3bet && !record.made_4bet)
                    *s.firstRaise = true;
                // Both the raise and the recorded chance are required, so the bet flags stay
                // consistent with the chance columns.
                if (record.made_4bet && record.chance_4bet)
                    *s.fourBet = true;
                if (record.made_3bet && record.chance_3bet)
                    *s.threeBet = true;
                answer('R');
            }
            else
            {
                *s.bet = true;
                *s.cbet = cbetValue;
                // An opening bet answers no continuation, float or donk bet, so answer() is not
                // used: the pending answers stay open for a later record, and the all-in action
                // code stays as it was.
                if (target)
                    *target = 'R';
            }
        }
        else if (record.called)
        {
            // The flop and turn counts are read again after the pass: a call there ends the chance
            // to continue betting on the next street.
            ++*s.cntCall;
            answer('C');
        }
        else if (record.folded)
        {
            *s.fold = true;
            answer('F');
        }
        else if (record.checked)
            *s.check = true;

        // Keeps the street of the last record marked as all-in; preflop uses P.
        if (record.is_allin)
            st.enum_allin = s.letter;
    }
}

// Whether the first action of a street opened it: nothing to call and not a post.
bool opensStreet(const Array<HD::round_info>& rounds)
{
    // The test for records comes first, since rounds[0] must not be read on an empty street. A
    // check also opens a street, so this stands for the chance to bet and not for a bet.
    return !rounds.isEmpty() && rounds[0].to_call == 0 && rounds[0].action != 0;
}

// Looks at the first two records alone: a check, then a raise above the amount to call. Checking,
// facing 4 and raising to 12 qualifies; checking and calling 4 with raise_to at 4 does not.
bool checkRaise(const Array<HD::round_info>& rounds)
{
    return rounds.getCount() >= 2 && rounds[0].checked && rounds[1].raise_to > rounds[1].to_call;
}

// The player faced a steal: his second preflop record faces a raise of a player on the
// button, the cut-off or the small blind who stole, and nobody between the stealer and
// him put in more than his blind.
bool facesSteal(const HD::hand_info& hand, const HD::player_info& player)
{
    // Index 1 is read here and again by the caller, so a true result also guarantees that the
    // player has at least two preflop records.
    if (player.rounds_preflop.getCount() < 2 || !player.rounds_preflop[1].facing_raise)
        return false;
    const int stealerSeat = player.rounds_preflop[1].leader_seat;
    // Seats in the walk below run from 1 to 10, so 0 means that the record names no leader.
    if (stealerSeat == 0)
        return false;
    const HD::player_info* stealer = nullptr;
    for (const HD::player_info& other : hand.players)
    {
        if (other.seat == stealerSeat)
            stealer = &other;
    }
    // Position 0 is the button and 1 the cut-off. The small blind is recognized by his blind type,
    // whatever his position says.
    if (!stealer || !((stealer->position == 0 || stealer->position == 1 || stealer->blind_type == 1) &&
                      stealer->steal_attempt))
        return false;
    // Goes from the stealer in rising seat order and wraps from 10 to 1. With the stealer in seat
    // 9 and the player in seat 2, seats 10 and 1 are examined and the walk stops at 2. The limit
    // of ten steps ends it even if the player's seat is never reached.
    int seat = stealerSeat;
    for (int step = 0; step < 10; ++step)
    {
        seat = seat >= 10 ? 1 : seat + 1;
        if (seat == player.seat)
            break;
        for (const HD::player_info& other : hand.players)
        {
            // Empty seats match nobody. The 0.001 absorbs rounding in the double amounts: a player
            // with 1 posted and 1 put in passes, one who called up to 6 rules the steal out.
            if (other.seat == seat && other.street_bet_preflop > other.blinds_posted + 0.001)
                return false;
        }
    }
    return true;
}
} // namespace

// ---- Detail part ---------------------------------------------------------------------------

void HandHistoryDatabaseImport::populateStruct(int id_player, const HD::hand_info& hand, const HD::player_info& player,
                                               db_ho_hand_player_detail& d, DatabaseVariables* variables)
{
    // Clears what an earlier player may have left in d. The streets this player did not reach keep
    // these defaults, and walkDetailStreet relies on the zero amounts.
    d = db_ho_hand_player_detail();
    // Taken from the object's current hand, so that id must be set before the rows of the hand are
    // filled.
    d.id_hand = currentHandId;
    d.id_gametype = gameClass(hand.game);
    d.id_player = id_player;
    d.seat = player.seat;

    // Copies, so that sorting leaves the cards of the hand in their original order; the statistics
    // part reads them from there.
    wxString hole[4] = {player.pocket_cards[0], player.pocket_cards[1], player.pocket_cards[2],
                        player.pocket_cards[3]};
    LookupManager::sortCards(hole[0], hole[1], hole[2], hole[3]);
    d.holecard_1 = LookupManager::getCardIndex(hole[0]);
    d.holecard_2 = LookupManager::getCardIndex(hole[1]);
    d.holecard_3 = LookupManager::getCardIndex(hole[2]);
    d.holecard_4 = LookupManager::getCardIndex(hole[3]);

    // Only a start value: the statistics part writes the suit pattern's id into this struct.
    // Therefore this method has to run first and the row text must be generated after both.
    d.id_suits = 0;
    d.flg_hero = player.is_hero;
    d.amt_before = player.stack;
    d.amt_blind = player.blinds_posted;
    d.amt_ante = player.antes_posted;
    d.amt_bet_p = player.street_bet_preflop;
    d.amt_bet_f = player.street_bet_flop;
    d.amt_bet_t = player.street_bet_turn;
    d.amt_bet_r = player.street_bet_river;
    d.amt_bet_ttl = player.total_put_in;
    // The array is indexed by street: 0 preflop, 1 flop, 2 turn, 3 river.
    d.amt_p_effective_stack = player.effective_stack[0];
    d.amt_f_effective_stack = player.effective_stack[1];
    d.amt_t_effective_stack = player.effective_stack[2];
    d.amt_r_effective_stack = player.effective_stack[3];

    // Open flags: preflop from the first record that is not a post (the last one when all
    // are), later streets from their first record.
    const Array<HD::round_info>& pre = player.rounds_preflop;
    if (!pre.isEmpty())
    {
        // For the records post, call, raise the call at index 1 is chosen. The starting value is
        // the last record, which stands when all of them are posts.
        int chosen = pre.getCount() - 1;
        for (int i = 0; i < pre.getCount(); ++i)
        {
            if (pre[i].action != 0)
            {
                chosen = i;
                break;
            }
        }
        d.flg_p_open = pre[chosen].first_in;
        d.flg_p_open_opp = pre[chosen].unopened;
    }
    const HD::action_stats_info& stats = player.action_stats;
    // A player without records on a street keeps false in its flags, even if the action statistics
    // hold something for him.
    if (!player.rounds_flop.isEmpty())
    {
        d.flg_f_first = stats.first_to_act_flop;
        d.flg_f_has_position = stats.last_to_act_flop;
        d.flg_f_open = player.rounds_flop[0].first_in;
        d.flg_f_open_opp = player.rounds_flop[0].unopened;
    }
    if (!player.rounds_turn.isEmpty())
    {
        d.flg_t_first = stats.first_to_act_turn;
        d.flg_t_has_position = stats.last_to_act_turn;
        d.flg_t_open = player.rounds_turn[0].first_in;
        d.flg_t_open_opp = player.rounds_turn[0].unopened;
    }
    if (!player.rounds_river.isEmpty())
    {
        d.flg_r_first = stats.first_to_act_river;
        d.flg_r_has_position = stats.last_to_act_river;
        d.flg_r_open = player.rounds_river[0].first_in;
        d.flg_r_open_opp = player.rounds_river[0].unopened;
    }

    wxString actions;
    // The order follows DetailStreet. The null entries are the bet columns, which preflop does not
    // have; the later streets have nulls for the 5bet pair instead.
    const DetailStreet preflop{&d.amt_p_raise_facing, &d.val_p_raise_facing_pct, &d.amt_p_2bet_facing,
                               &d.val_p_2bet_facing_pct, &d.amt_p_3bet_facing, &d.val_p_3bet_facing_pct,
                               &d.amt_p_4bet_facing, &d.val_p_4bet_facing_pct, &d.amt_p_5bet_facing,
                               &d.val_p_5bet_facing_pct, &d.val_p_raise_aggressor_pos, nullptr,
                               nullptr, nullptr, nullptr, nullptr, &d.amt_p_raise_made,
                               &d.val_p_raise_made_pct, &d.amt_p_raise_made_2, &d.val_p_raise_made_2_pct};
    walkDetailStreet(hand, player.rounds_preflop, true, preflop, actions);
    // Must follow the walk directly: it consumes the pattern and empties the shared text before
    // the flop adds its own letters.
    d.id_action_p = actionId(variables, actions);

    const DetailStreet flop{&d.amt_f_raise_facing, &d.val_f_raise_facing_pct, &d.amt_f_2bet_facing,
                            &d.val_f_2bet_facing_pct, &d.amt_f_3bet_facing, &d.val_f_3bet_facing_pct,
                            &d.amt_f_4bet_facing, &d.val_f_4bet_facing_pct, nullptr, nullptr,
                            &d.val_f_raise_aggressor_pos, &d.amt_f_bet_facing, &d.val_f_bet_facing_pct,
                            &d.val_f_bet_aggressor_pos, &d.amt_f_bet_made, &d.val_f_bet_made_pct,
                            &d.amt_f_raise_made, &d.val_f_raise_made_pct, &d.amt_f_raise_made_2,
                            &d.val_f_raise_made_2_pct};
    walkDetailStreet(hand, player.rounds_flop, false, flop, actions);
    d.id_action_f = actionId(variables, actions);

    const DetailStreet turn{&d.amt_t_raise_facing, &d.val_t_raise_facing_pct, &d.amt_t_2bet_facing,
                            &d.val_t_2bet_facing_pct, &d.amt_t_3bet_facing, &d.val_t_3bet_facing_pct,
                            &d.amt_t_4bet_facing, &d.val_t_4bet_facing_pct, nullptr, nullptr,
                            &d.val_t_raise_aggressor_pos, &d.amt_t_bet_facing, &d.val_t_bet_facing_pct,
                            &d.val_t_bet_aggressor_pos, &d.amt_t_bet_made, &d.val_t_bet_made_pct,
                            &d.amt_t_raise_made, &d.val_t_raise_made_pct, &d.amt_t_raise_made_2,
                            &d.val_t_raise_made_2_pct};
    walkDetailStreet(hand, player.rounds_turn, false, turn, actions);
    d.id_action_t = actionId(variables, actions);

    const DetailStreet river{&d.amt_r_raise_facing, &d.val_r_raise_facing_pct, &d.amt_r_2bet_facing,
                             &d.val_r_2bet_facing_pct, &d.amt_r_3bet_facing, &d.val_r_3bet_facing_pct,
                             &d.amt_r_4bet_facing, &d.val_r_4bet_facing_pct, nullptr, nullptr,
                             &d.val_r_raise_aggressor_pos, &d.amt_r_bet_facing, &d.val_r_bet_facing_pct,
                             &d.val_r_bet_aggressor_pos, &d.amt_r_bet_made, &d.val_r_bet_made_pct,
                             &d.amt_r_raise_made, &d.val_r_raise_made_pct, &d.amt_r_raise_made_2,
                             &d.val_r_raise_made_2_pct};
    walkDetailStreet(hand, player.rounds_river, false, river, actions);
    d.id_action_r = actionId(variables, actions);
}

// Writes the detail columns in a fixed order and closes the row. The order is that of the
// receiving columns and not of the struct, so a new value has to be inserted at its column's
// place. The hand, game type and player ids are left out, as statisticsHead writes them at the
// front of the combined row.
wxString HandHistoryDatabaseImport::generateSQL(const db_ho_hand_player_detail& d)
{
    ImportRowText::Row row(1024);
    // Runs of the same kind are written in one loop; a change of kind, from integer to flag or
    // amount, ends the run so that the column order is kept.
    for (int value : {d.seat, d.holecard_1, d.holecard_2, d.holecard_3, d.holecard_4, d.id_suits})
        row.integer(value);
    row.flag(d.flg_hero);
    for (double value : {d.amt_before, d.amt_blind, d.amt_ante, d.amt_bet_p, d.amt_bet_f, d.amt_bet_t, d.amt_bet_r,
                         d.amt_bet_ttl})
        row.amount(value);
    for (int value : {d.id_action_p, d.id_action_f, d.id_action_t, d.id_action_r})
        row.integer(value);
    // The order differs between streets and struct filling: here the position flag comes last for
    // each later street.
    for (bool value : {d.flg_p_open, d.flg_p_open_opp, d.flg_f_first, d.flg_f_open, d.flg_f_open_opp,
                       d.flg_f_has_position, d.flg_t_first, d.flg_t_open, d.flg_t_open_opp, d.flg_t_has_position,
                       d.flg_r_first, d.flg_r_open, d.flg_r_open_opp, d.flg_r_has_position})
        row.flag(value);
    for (double value : {d.amt_p_effective_stack, d.amt_f_effective_stack, d.amt_t_effective_stack,
                         d.amt_r_effective_stack, d.amt_p_raise_facing, d.val_p_raise_facing_pct, d.amt_p_2bet_facing,
                         d.val_p_2bet_facing_pct, d.amt_p_3bet_facing, d.val_p_3bet_facing_pct, d.amt_p_4bet_facing,
                         d.val_p_4bet_facing_pct, d.amt_p_5bet_facing, d.val_p_5bet_facing_pct})
        row.amount(value);
    // An integer among amounts: the aggressor's position closes the preflop facing columns, and
    // the raises made follow.
    row.integer(d.val_p_raise_aggressor_pos);
    for (double value : {d.amt_p_raise_made, d.val_p_raise_made_pct, d.amt_p_raise_made_2, d.val_p_raise_made_2_pct,
                         d.amt_f_bet_facing, d.val_f_bet_facing_pct})
        row.amount(value);
    // The later streets repeat one pattern: bet faced with its aggressor, bet made, raises faced
    // with their aggressor, raises made. Keep the three blocks alike when changing one.
    row.integer(d.val_f_bet_aggressor_pos);
    for (double value : {d.amt_f_bet_made, d.val_f_bet_made_pct, d.amt_f_raise_facing, d.val_f_raise_facing_pct,
                         d.amt_f_2bet_facing, d.val_f_2bet_facing_pct, d.amt_f_3bet_facing, d.val_f_3bet_facing_pct,
                         d.amt_f_4bet_facing, d.val_f_4bet_facing_pct})
        row.amount(value);
    row.integer(d.val_f_raise_aggressor_pos);
    for (double value : {d.amt_f_raise_made, d.val_f_raise_made_pct, d.amt_f_raise_made_2, d.val_f_raise_made_2_pct,
                         d.amt_t_bet_facing, d.val_t_bet_facing_pct})
        row.amount(value);
    row.integer(d.val_t_bet_aggressor_pos);
    for (double value : {d.amt_t_bet_made, d.val_t_bet_made_pct, d.amt_t_raise_facing, d.val_t_raise_facing_pct,
                         d.amt_t_2bet_facing, d.val_t_2bet_facing_pct, d.amt_t_3bet_facing, d.val_t_3bet_facing_pct,
                         d.amt_t_4bet_facing, d.val_t_4bet_facing_pct})
        row.amount(value);
    row.integer(d.val_t_raise_aggressor_pos);
    for (double value : {d.amt_t_raise_made, d.val_t_raise_made_pct, d.amt_t_raise_made_2, d.val_t_raise_made_2_pct,
                         d.amt_r_bet_facing, d.val_r_bet_facing_pct})
        row.amount(value);
    row.integer(d.val_r_bet_aggressor_pos);
    for (double value : {d.amt_r_bet_made, d.val_r_bet_made_pct, d.amt_r_raise_facing, d.val_r_raise_facing_pct,
                         d.amt_r_2bet_facing, d.val_r_2bet_facing_pct, d.amt_r_3bet_facing, d.val_r_3bet_facing_pct,
                         d.amt_r_4bet_facing, d.val_r_4bet_facing_pct})
        row.amount(value);
    // The river block ends like the flop and turn blocks, with the raises made after the
    // aggressor's position.
    row.integer(d.val_r_raise_aggressor_pos);
    for (double value : {d.amt_r_raise_made, d.val_r_raise_made_pct, d.amt_r_raise_made_2, d.val_r_raise_made_2_pct})
        row.amount(value);
    return row.line();
}

// ---- Statistics part -----------------------------------------------------------------------

void HandHistoryDatabaseImport::populateStruct(int id_limit, int id_player, int id_session_or_tourney,
                                               const HD::hand_info& hand, double val_curr_conv,
                                               const HD::player_info& player, db_ho_hand_player_statistics& st,
                                               db_ho_hand_player_detail& detail, DatabaseVariables* variables)
{
    // Starts from cleared statistics, so flags and counts not touched below stay at their
    // defaults. detail is not cleared: it must already hold the detail part of the same player,
    // because its third card is read and its suits id is written below.
    st = db_ho_hand_player_statistics();

    // Identity and counts.
    st.id_hand = currentHandId;
    st.id_gametype = gameClass(hand.game);
    st.id_player = id_player;
    // Without a lookup object this and the other looked-up ids become 0.
    st.id_player_real = variables ? variables->getPlayerID(player.name, hand.site_id, true, player.is_hero, false) : 0;
    const wxString* hole = player.pocket_cards;
    wxString suits;
    const wxString quad = LookupManager::makeCardQuad(hole[0], hole[1], hole[2], hole[3], &suits);
    // Holdem hands are indexed by their two cards; other games use the four-card text built above.
    if (hand.game == L"Holdem")
        st.id_holecard = LookupManager::getCardPairIndex(hole[0], hole[1]);
    else
        st.id_holecard = LookupManager::getCardQuadIndex(quad);
    // The third card's index in the detail part tells a four-card hand from a two-card one, so the
    // detail part must be filled first.
    if (detail.holecard_3 != 0)
    {
        // Suits of a four-card hand as a pattern: the first suit met becomes x, the
        // next y, then z and r.
        static const char patternLetters[] = "xyzr";
        // The suits hhdc become xxdc, then xxyc and finally xxyz. Replace changes every occurrence
        // at once, so a suit met again is already a pattern letter and is skipped. At most four
        // replacements can happen, which keeps next within the four letters.
        int next = 0;
        for (size_t i = 0; i < suits.length() && i < 4; ++i)
        {
            const wxUniChar c = suits[i];
            // The pattern letters x, y, z and r do not occur among the suit letters, so a replaced
            // character is never taken for a suit again.
            if (c == 'c' || c == 'd' || c == 'h' || c == 's')
                suits.Replace(wxString(c), wxString(patternLetters[next++]));
        }
        detail.id_suits = variables ? variables->getSuitsID(suits) : 0;
    }
    st.id_limit = id_limit;
    st.id_session_or_tourney = id_session_or_tourney;
    st.date_played = hand.start_time;
    st.position = positionCode(player);
    st.cnt_players = hand.players.getCount();
    st.cnt_players_lookup_position = st.cnt_players;
    // A table without a small blind is looked up as if it had one more player: five players count
    // as six. From nine players on the number stays as it is.
    if (hand.small_blind < 0.001 && st.cnt_players < 9)
        st.cnt_players_lookup_position = st.cnt_players + 1;

    // Preflop pass.
    st.flg_p_limp = player.action_stats.limped;
    // flg_p_limp and this count come from the action statistics. The limp flag has to be set
    // before the pass, which reads it to recognize a cold call.
    st.cnt_p_face_limpers = player.action_stats.limpers_before;
    {
        // Preflop counterpart of laterStreetPass. It differs in counting each bet_made as a raise,
        // and in having squeezes in place of continuation, float and donk bets.
        PendingAnswer squeezeAnswer;
        bool squeezeOppSeen = false;
        for (const HD::round_info& record : player.rounds_preflop)
        {
            char* target = nullptr;
            // Here the 3bet and 4bet situations are looked at only when the record faces a raise.
            if (record.facing_raise)
            {
                st.flg_p_face_raise = true;
                if (!squeezeOppSeen && record.squeeze_chance)
                    squeezeOppSeen = st.flg_p_squeeze_opp = true;
                // A faced 5bet shares the flag and the answer column of the 4bet. As target is
                // written directly, the last answer stands.
                if (record.facing_3bet)
                {
                    st.flg_p_3bet_def_opp = true;
                    target = &st.enum_p_3bet_action;
                }
                else if (record.facing_4bet || record.facing_5bet)
                {
                    st.flg_p_4bet_def_opp = true;
                    target = &st.enum_p_4bet_action;
                }
            }
            if (record.chance_3bet)
                st.flg_p_3bet_opp = true;
            if (record.chance_4bet)
                st.flg_p_4bet_opp = true;
            // The answer to the first faced squeeze is kept; later records cannot replace it.
            if (record.facing_squeeze)
            {
                st.flg_p_squeeze_def_opp = true;
                squeezeAnswer.arm(&st.enum_p_squeeze_action);
            }
            // P marks a faced all-in bet and p an action after an all-in. The later streets
            // overwrite the code with their own letters.
            if (record.facing_allin_bet)
                st.enum_face_allin = 'P';
            else if (record.after_allin)
                st.enum_face_allin = 'p';

            auto answer = [&](char letter) {
                if (target)
                    *target = letter;
                squeezeAnswer.answer(letter);
                if (record.allin_decision)
                    st.enum_face_allin_action = letter;
            };
            if (record.bet_made)
            {
                ++st.cnt_p_raise;
                st.flg_vpip = true;
                // The chance was set earlier in this same turn of the loop, so raising in the very
                // record that offers the chance already counts as a squeeze.
                if (!st.flg_p_squeeze)
                    st.flg_p_squeeze = st.flg_p_squeeze_opp;
                if (!record.made_3bet && !record.made_4bet)
                    st.flg_p_first_raise = true;
                if (record.made_4bet && record.chance_4bet)
                    st.flg_p_4bet = true;
                if (record.made_3bet && record.chance_3bet)
                    st.flg_p_3bet = true;
                answer('R');
            }
            else if (record.called)
            {
                // Tested before the counters go up, so it sees whether this is the first voluntary
                // action: no call, raise or limp so far and no blind posted.
                if (st.cnt_p_call == 0 && st.cnt_p_raise == 0 && !st.flg_p_limp && player.blind_type == 0)
                    st.flg_p_ccall = true;
                ++st.cnt_p_call;
                // Calls and raises set this flag. Folds and checks do not, so a big blind who only
                // checks is not counted as having put money in voluntarily.
                st.flg_vpip = true;
                answer('C');
            }
            else if (record.folded)
            {
                st.flg_p_fold = true;
                answer('F');
            }
            if (record.is_allin)
                st.enum_allin = 'P';
        }
    }

    // Flop, turn and river passes.
    const HD::action_stats_info& stats = player.action_stats;
    // The donk and float chances must be in st before the passes, which read them through the
    // pointers of StatsStreet. The faced floats are not copied here because the passes find them
    // in the records.
    st.flg_f_donk = stats.flop_donk_bet;
    st.flg_f_donk_opp = stats.flop_donk_chance;
    st.flg_f_donk_def_opp = stats.flop_donk_faced;
    st.flg_t_float = stats.turn_float_bet;
    st.flg_t_float_opp = stats.turn_float_chance;
    st.flg_t_donk = stats.turn_donk_bet;
    st.flg_t_donk_opp = stats.turn_donk_chance;
    st.flg_t_donk_def_opp = stats.turn_donk_faced;
    st.flg_r_float = stats.river_float_bet;
    st.flg_r_float_opp = stats.river_float_chance;
    st.flg_r_donk = stats.river_donk_bet;
    st.flg_r_donk_opp = stats.river_donk_chance;
    st.flg_r_donk_def_opp = stats.river_donk_faced;

    // Continuation-bet chances: the preflop raiser opening the flop, then the player who
    // bet the street before without calling on it opening the next.
    const bool flopCbet =
        st.cnt_p_raise > 0 && player.name == hand.preflop_raiser_name && opensStreet(player.rounds_flop);
    // The four nulls are the float columns, which the flop does not have; laterStreetPass tests
    // the first of them.
    const StatsStreet flop{'F', &player.rounds_flop, &st.flg_f_bet, &st.cnt_f_raise, &st.flg_f_first_raise,
                           &st.cnt_f_call, &st.flg_f_check, &st.flg_f_fold, &st.flg_f_face_raise, &st.flg_f_3bet,
                           &st.flg_f_3bet_opp, &st.flg_f_3bet_def_opp, &st.enum_f_3bet_action, &st.flg_f_4bet,
                           &st.flg_f_4bet_opp, &st.flg_f_4bet_def_opp, &st.enum_f_4bet_action, &st.flg_f_cbet,
                           &st.flg_f_cbet_opp, &st.flg_f_cbet_def_opp, &st.enum_f_cbet_action, nullptr, nullptr,
                           nullptr, nullptr, &st.flg_f_donk, &st.flg_f_donk_opp, &st.flg_f_donk_def_opp,
                           &st.enum_f_donk_action};
    // Sets flg_f_cbet and cnt_f_call, from which the turn's chance is worked out next. The passes
    // and chances must therefore stay in this interleaved order.
    laterStreetPass(flop, flopCbet, st);

    // A player who made the continuation bet on the flop and then called a raise has cnt_f_call at
    // 1 and gets no chance on the turn.
    const bool turnCbet = st.flg_f_cbet && st.cnt_f_call == 0 && opensStreet(player.rounds_turn);
    const StatsStreet turn{'T', &player.rounds_turn, &st.flg_t_bet, &st.cnt_t_raise, &st.flg_t_first_raise,
                           &st.cnt_t_call, &st.flg_t_check, &st.flg_t_fold, &st.flg_t_face_raise, &st.flg_t_3bet,
                           &st.flg_t_3bet_opp, &st.flg_t_3bet_def_opp, &st.enum_t_3bet_action, &st.flg_t_4bet,
                           &st.flg_t_4bet_opp, &st.flg_t_4bet_def_opp, &st.enum_t_4bet_action, &st.flg_t_cbet,
                           &st.flg_t_cbet_opp, &st.flg_t_cbet_def_opp, &st.enum_t_cbet_action, &st.flg_t_float,
                           &st.flg_t_float_opp, &st.flg_t_float_def_opp, &st.enum_t_float_action, &st.flg_t_donk,
                           &st.flg_t_donk_opp, &st.flg_t_donk_def_opp, &st.enum_t_donk_action};
    laterStreetPass(turn, turnCbet, st);

    // Builds on the turn's flag, so a chance on the river requires continuation bets on both the
    // flop and the turn.
    const bool riverCbet = st.flg_t_cbet && st.cnt_t_call == 0 && opensStreet(player.rounds_river);
    const StatsStreet river{'R', &player.rounds_river, &st.flg_r_bet, &st.cnt_r_raise, &st.flg_r_first_raise,
                            &st.cnt_r_call, &st.flg_r_check, &st.flg_r_fold, &st.flg_r_face_raise, &st.flg_r_3bet,
                            &st.flg_r_3bet_opp, &st.flg_r_3bet_def_opp, &st.enum_r_3bet_action, &st.flg_r_4bet,
                            &st.flg_r_4bet_opp, &st.flg_r_4bet_def_opp, &st.enum_r_4bet_action, &st.flg_r_cbet,
                            &st.flg_r_cbet_opp, &st.flg_r_cbet_def_opp, &st.enum_r_cbet_action, &st.flg_r_float,
                            &st.flg_r_float_opp, &st.flg_r_float_def_opp, &st.enum_r_float_action, &st.flg_r_donk,
                            &st.flg_r_donk_opp, &st.flg_r_donk_def_opp, &st.enum_r_donk_action};
    laterStreetPass(river, riverCbet, st);

    // After the passes.
    st.flg_f_check_raise = checkRaise(player.rounds_flop);
    st.flg_t_check_raise = checkRaise(player.rounds_turn);
    st.flg_r_check_raise = checkRaise(player.rounds_river);

    st.flg_blind_s = player.blind_type == 1;
    st.flg_blind_b = player.blind_type == 2;
    // Blind type 5 sets both this flag and the next; types 3 and 4 set one each.
    st.flg_blind_ds = player.blind_type == 3 || player.blind_type == 5;
    st.flg_blind_db = player.blind_type == 4 || player.blind_type == 5;

    if (player.blind_type == 1 || player.blind_type == 2)
    {
        const bool steal = facesSteal(hand, player);
        // Reading index 1 relies on steal being true, since facesSteal has then checked that the
        // second record exists. The order of the two operands matters.
        const bool foldsToIt = steal && player.rounds_preflop[1].folded;
        st.flg_blind_def_opp = steal;
        st.flg_sb_steal_fold = foldsToIt && player.blind_type == 1;
        st.flg_bb_steal_fold = foldsToIt && player.blind_type == 2;
    }

    {
        // Picks the record that holds the player's decision: the first one for blind types 0 and
        // 2, the second for the others, so the small blind is judged by his second record.
        const bool firstDecides = player.blind_type == 0 || player.blind_type == 2;
        const int deciding = firstDecides ? 0 : 1;
        // The same places from which facesSteal accepts a stealer: small blind, button and
        // cut-off.
        const bool placed = player.blind_type == 1 || player.position == 0 || player.position == 1;
        if (placed && deciding < player.rounds_preflop.getCount())
        {
            const HD::round_info& record = player.rounds_preflop[deciding];
            st.flg_steal_opp = record.unopened;
            // An attempt needs the chance, so it is never set without flg_steal_opp.
            st.flg_steal_att = st.flg_steal_opp && record.bet_made;
        }
    }
    st.flg_blind_k = false;

    int stillIn = 0;
    for (const HD::player_info& other : hand.players)
    {
        if (!other.folded)
            ++stillIn;
    }
    // Combines the player's own fold mark with the records of all four streets; either one is
    // enough.
    const bool foldedSomewhere = player.folded || anyFold(player.rounds_preflop) || anyFold(player.rounds_flop) ||
                                 anyFold(player.rounds_turn) || anyFold(player.rounds_river);
    // Needs at least two players who have not folded, this player still in, and a hand that
    // reached street 4.
    st.flg_showdown = stillIn >= 2 && !foldedSomewhere && hand.street == 4;
    // A player who is all-in early has no records on the later streets. If he gets to the showdown
    // he still counts as having seen them, so flg_showdown must be set first.
    st.flg_f_saw = !player.rounds_flop.isEmpty() || st.flg_showdown;
    st.flg_t_saw = !player.rounds_turn.isEmpty() || st.flg_showdown;
    st.flg_r_saw = !player.rounds_river.isEmpty() || st.flg_showdown;

    st.flg_won_hand = player.winnings > 0.001;
    // The net result: winnings of 30 after putting in 12 give 18, and a player who wins nothing
    // gets -12. flg_won_hand looks at the winnings alone, so a share smaller than the own stake is
    // a won hand with a negative amount.
    st.amt_won = player.winnings - player.total_put_in;
    // Without an all-in equity the expected result is the actual one, which has to be computed
    // first.
    st.amt_expected_won = player.allin_equity > 0.001 ? player.expected_won : st.amt_won;
    st.val_equity = player.allin_equity;
    st.amt_payout = player.payout;
    st.amt_payout_fee = player.payout_fee;
    st.amt_straddle = player.straddle_posted;
    st.val_curr_conv = val_curr_conv;

    st.id_final_hand = variables ? variables->getHandRankID(player.final_hand.text) : 0;
    st.id_final_hand_lo = player.final_hand.rank;

    // Names the first street with a fold flag, or N if the player did not fold. It reads the flags
    // set by the passes.
    st.enum_folded = st.flg_p_fold ? 'P' : st.flg_f_fold ? 'F' : st.flg_t_fold ? 'T' : st.flg_r_fold ? 'R' : 'N';

    // Starts from whether a final hand was found. Without a showdown, a winner or a player who
    // folded takes showdown_shown instead, even if his final hand is known.
    st.flg_showed = st.id_final_hand != 0;
    if (!st.flg_showdown && (st.flg_won_hand || foldedSomewhere))
        st.flg_showed = player.showdown_shown;
}

namespace
{
// The statistics part up to flg_won_hand, shared by both layouts.
void statisticsHead(ImportRowText::Row& row, const HandHistoryDatabaseImport::db_ho_hand_player_statistics& s,
                    bool tournament)
{
    // The ids open the combined row, which is why generateSQL does not write them for the detail
    // part.
    for (int value : {s.id_hand, s.id_gametype, s.id_player, s.id_player_real, s.id_holecard, s.id_limit})
        row.integer(value);
    // The literal text {1} takes the place after the limit id; id_session_or_tourney itself is not
    // written by the row methods here.
    row.literal(L"{1}");
    // Every player of a hand has the hand's date; reading the local time zone is the
    // dearest part of a row, so the last text is kept.
    thread_local wxDateTime lastDate;
    // Belongs to lastDate, and the two are always replaced together. Being thread_local, they need
    // no lock, but they live on between hands and must depend on nothing but the date.
    thread_local wxString lastText;
    // Both dates must be valid before they are compared, since wxDateTime does not allow comparing
    // invalid ones. An invalid date is formatted anew for each row.
    if (!(s.date_played.IsValid() && lastDate.IsValid() && s.date_played == lastDate))
    {
        lastDate = s.date_played;
        lastText = HandHistoryDatabaseImport::fmt(s.date_played);
    }
    const wxString& date = lastText;
    // A date without text becomes a null, so the column keeps its place in the row.
    if (date.IsEmpty())
        row.null();
    else
        row.text(date);
    for (int value : {s.position, s.cnt_players, s.cnt_players_lookup_position, s.cnt_p_raise})
        row.integer(value);
    row.flag(s.flg_p_first_raise);
    row.integer(s.cnt_p_call);
    for (bool value : {s.flg_p_limp, s.flg_p_fold, s.flg_p_ccall})
        row.flag(value);
    row.integer(s.cnt_p_face_limpers);
    row.flag(s.flg_vpip);
    row.flag(s.flg_f_bet);
    row.integer(s.cnt_f_raise);
    row.flag(s.flg_f_first_raise);
    row.integer(s.cnt_f_call);
    for (bool value : {s.flg_f_check, s.flg_f_check_raise, s.flg_f_fold, s.flg_f_saw, s.flg_t_bet})
        row.flag(value);
    row.integer(s.cnt_t_raise);
    row.flag(s.flg_t_first_raise);
    row.integer(s.cnt_t_call);
    for (bool value : {s.flg_t_check, s.flg_t_check_raise, s.flg_t_fold, s.flg_t_saw, s.flg_r_bet})
        row.flag(value);
    row.integer(s.cnt_r_raise);
    row.flag(s.flg_r_first_raise);
    row.integer(s.cnt_r_call);
    for (bool value : {s.flg_r_check, s.flg_r_check_raise, s.flg_r_fold, s.flg_r_saw})
        row.flag(value);
    row.letter(s.enum_allin);
    row.letter(s.enum_face_allin);
    row.letter(s.enum_face_allin_action);
    row.flag(s.flg_blind_s);
    row.flag(s.flg_blind_b);
    // The tournament layout lacks these two columns; writing them there would shift all values
    // behind them.
    if (!tournament)
    {
        row.flag(s.flg_blind_ds);
        row.flag(s.flg_blind_db);
    }
    for (bool value : {s.flg_sb_steal_fold, s.flg_bb_steal_fold, s.flg_blind_def_opp, s.flg_steal_att,
                       s.flg_steal_opp, s.flg_blind_k, s.flg_showdown, s.flg_won_hand})
        row.flag(value);
}

// The statistics part from id_final_hand to enum_r_donk_action, shared by both layouts.
void statisticsTail(ImportRowText::Row& row, const HandHistoryDatabaseImport::db_ho_hand_player_statistics& s)
{
    row.integer(s.id_final_hand);
    row.integer(s.id_final_hand_lo);
    row.flag(s.flg_showed);
    row.letter(s.enum_folded);

    // Writes a braced list of flags in order. The parameter type is spelled out because a generic
    // one could not be deduced from a braced list.
    auto flags = [&row](std::initializer_list<bool> values) {
        for (bool value : values)
            row.flag(value);
    };
    flags({s.flg_p_face_raise, s.flg_p_3bet, s.flg_p_3bet_opp, s.flg_p_3bet_def_opp});
    row.letter(s.enum_p_3bet_action);
    flags({s.flg_p_4bet, s.flg_p_4bet_opp, s.flg_p_4bet_def_opp});
    row.letter(s.enum_p_4bet_action);
    flags({s.flg_p_squeeze, s.flg_p_squeeze_opp, s.flg_p_squeeze_def_opp});
    row.letter(s.enum_p_squeeze_action);

    // The flop has no float group. The turn and river write theirs between the continuation and
    // donk bets, so the three blocks are not interchangeable.
    flags({s.flg_f_face_raise, s.flg_f_3bet, s.flg_f_3bet_opp, s.flg_f_3bet_def_opp});
    row.letter(s.enum_f_3bet_action);
    flags({s.flg_f_4bet, s.flg_f_4bet_opp, s.flg_f_4bet_def_opp});
    row.letter(s.enum_f_4bet_action);
    flags({s.flg_f_cbet, s.flg_f_cbet_opp, s.flg_f_cbet_def_opp});
    row.letter(s.enum_f_cbet_action);
    flags({s.flg_f_donk, s.flg_f_donk_opp, s.flg_f_donk_def_opp});
    row.letter(s.enum_f_donk_action);

    flags({s.flg_t_face_raise, s.flg_t_3bet, s.flg_t_3bet_opp, s.flg_t_3bet_def_opp});
    row.letter(s.enum_t_3bet_action);
    flags({s.flg_t_4bet, s.flg_t_4bet_opp, s.flg_t_4bet_def_opp});
    row.letter(s.enum_t_4bet_action);
    flags({s.flg_t_cbet, s.flg_t_cbet_opp, s.flg_t_cbet_def_opp});
    row.letter(s.enum_t_cbet_action);
    flags({s.flg_t_float, s.flg_t_float_opp, s.flg_t_float_def_opp});
    row.letter(s.enum_t_float_action);
    flags({s.flg_t_donk, s.flg_t_donk_opp, s.flg_t_donk_def_opp});
    row.letter(s.enum_t_donk_action);

    flags({s.flg_r_face_raise, s.flg_r_3bet, s.flg_r_3bet_opp, s.flg_r_3bet_def_opp});
    row.letter(s.enum_r_3bet_action);
    flags({s.flg_r_4bet, s.flg_r_4bet_opp, s.flg_r_4bet_def_opp});
    row.letter(s.enum_r_4bet_action);
    flags({s.flg_r_cbet, s.flg_r_cbet_opp, s.flg_r_cbet_def_opp});
    row.letter(s.enum_r_cbet_action);
    flags({s.flg_r_float, s.flg_r_float_opp, s.flg_r_float_def_opp});
    row.letter(s.enum_r_float_action);
    flags({s.flg_r_donk, s.flg_r_donk_opp, s.flg_r_donk_def_opp});
    row.letter(s.enum_r_donk_action);
}
} // namespace

// Builds the cash row: shared head, cash amounts, shared tail, conversion rate, then the detail
// columns. The statistics end with part() because the row goes on; generateSQL closes it with
// line().
wxString HandHistoryDatabaseImport::generateSqlCash(const db_ho_hand_player_statistics& s,
                                                    const db_ho_hand_player_detail& detail)
{
    ImportRowText::Row row(1024);
    statisticsHead(row, s, false);
    // The payout, its fee and the straddle exist in the cash layout only.
    for (double value : {s.amt_won, s.amt_expected_won, s.amt_payout, s.amt_payout_fee, s.amt_straddle})
        row.amount(value);
    row.amount(s.val_equity, 5);
    statisticsTail(row, s);
    // Follows the shared tail because the tournament layout has no conversion rate.
    row.amount(s.val_curr_conv, 8);
    return row.part() + generateSQL(detail);
}

// Same structure as the cash row with fewer amounts of its own. The flag passed to statisticsHead
// and the columns written here must describe the same layout, or the values after them shift.
wxString HandHistoryDatabaseImport::generateSqlTourney(const db_ho_hand_player_statistics& s,
                                                       const db_ho_hand_player_detail& detail)
{
    ImportRowText::Row row(1024);
    statisticsHead(row, s, true);
    row.amount(s.amt_won);
    row.amount(s.amt_expected_won);
    row.null(); // amt_expected_won_icm_pct: computed later, by tournament equity
    row.amount(s.val_equity, 5);
    statisticsTail(row, s);
    return row.part() + generateSQL(detail);
}
