// Cards, boards, showdown and winners: the hole cards, the flop, turn and river of the
// hand's board and of the further boards of a hand run more than once (each first-board
// street also opens a new betting street), the cards shown or mucked, and the amounts
// the winners collect.

#include <cmath>
#include <vector>

#include "Core/TextEscapes.h"
#include "Core/TextHelpers.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace
{
// Amounts are compared as doubles, so equality means within a tenth of a cent; a real difference
// of 0.01 still counts as a difference.
constexpr double kEpsilon = 0.001;

using HD = HandHistoryDatabase;

wxString money(double amount)
{
    return wxString::Format("%.2f", amount);
}

// Winnings are not included here; onWinner adds them in its own stack formula. The jackpot part is
// subtracted separately from total_put_in.
double stackAfter(const HD::player_info& player)
{
    return player.stack - (player.total_put_in + player.jackpot_contrib);
}

wxString joined(const Array<wxString>& cards)
{
    wxString text;
    for (int i = 0; i < cards.getCount(); ++i)
    {
        if (i > 0)
            text << " ";
        text << cards[i];
    }
    return text;
}

// An empty list gives false, so a player with no entry for a street counts as out of it.
// dealLateStreet adds blank rounds for this reason.
bool lastIsNotFold(const Array<HD::round_info>& rounds)
{
    return !rounds.isEmpty() && rounds[rounds.getCount() - 1].action != HandHistory::e_fold;
}

// Returns the player's own list by reference, so a caller can add to it. Streets run from 0 for
// preflop, and any value other than 0, 1 or 2 selects the river.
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

// The bet leader's forced-bet share, less the uncalled amount, plus his antes and street
// bets, equals what he put in (sites that report uncalled bets inside the winnings).
bool contributionsAddUp(const HD& db, int index)
{
    const HD::player_info& p = db.hand.players[index];
    // The small blind is added for blind types 3 and 5, or when the posted blinds equal both
    // blinds together: with blinds of 1 and 2, a player who posted 3 gets a share of 1.
    const bool share = p.blind_type == 3 || p.blind_type == 5 ||
                       std::fabs(p.blinds_posted - (db.hand.small_blind + db.hand.big_blind)) < kEpsilon;
    // For example, a share of 1, street bets of 6 and 20 and an uncalled 10 give 1 - 10 + 6 + 20 =
    // 17, which must match total_put_in.
    const double sum = (share ? db.hand.small_blind : 0) - db.uncalled_amount + p.antes_posted +
                       p.street_bet_preflop + p.street_bet_flop + p.street_bet_turn + p.street_bet_river;
    return std::fabs(sum - p.total_put_in) < kEpsilon;
}

// The street part of the betting state at the start of a street.
void resetStreet(HD& db)
{
    // uncalled_amount, bet_leader, open_raise and pot_running are left alone, as showdown and
    // winner handling still read them. Anything that needs the counters of the street just closed
    // must run before this call.
    db.street_action_count = 0;
    db.previous_bet = 0;
    db.current_bet = 0;
    db.street_actions = 0;
    db.money_actions = 0;
    db.raise_count = 0;
    db.call_count = 0;
    db.calls_since_raise = 0;
    db.allin_this_street = false;
}

// Among the taking part players, the greatest position acts first and the smallest (below
// 10) last; the flags are set only when both exist.
void choosePositions(HD& db, const std::vector<char>& takesPart, bool HD::action_stats_info::*first,
                     bool HD::action_stats_info::*last)
{
    // takesPart needs one entry per player. With positions 12, 9 and 0, the player at 12 gets the
    // first flag and the one at 0 the last flag; a lone player below 10 gets both. On equal
    // positions the earlier player in the list is kept.
    int firstPlayer = -1, lastPlayer = -1;
    for (int i = 0; i < db.hand.players.getCount(); ++i)
    {
        if (!takesPart[i])
            continue;
        const int position = db.hand.players[i].position;
        if (firstPlayer < 0 || position > db.hand.players[firstPlayer].position)
            firstPlayer = i;
        if (position < 10 && (lastPlayer < 0 || position < db.hand.players[lastPlayer].position))
            lastPlayer = i;
    }
    if (firstPlayer >= 0 && lastPlayer >= 0)
    {
        db.hand.players[firstPlayer].action_stats.*first = true;
        db.hand.players[lastPlayer].action_stats.*last = true;
    }
}

wxString boardElement(const char* type, const wxString& cards, double pot, int players, int board)
{
    // The braces go into the text literally, with the type in lower case, as in {sidepots_turn}.
    wxString lower = wxString(type).Lower();
    wxString text;
    text << "<Cards type=\"" << type << "\" cards=\"" << cards << "\" pot=\"" << money(pot) << "\" sidepots=\"{sidepots_"
         << lower << "}\" players=\"" << players << "\" run2x=\"" << board << "\"/>";
    return text;
}

// The turn (street 2) or the river (street 3) of any board. Returns the message of a
// failure, or an empty text.
wxString dealLateStreet(HD& db, int street, const wxString& card, int board)
{
    const bool turn = street == 2;
    if (!vnxIsValidCard(card))
    {
        return (turn ? "Invalid turn card: " : "Invalid river card: ") + card;
    }
    // The turn needs current_street to be at least 1 and the river at least 2, whatever the board.
    // In this function only a first-board card advances current_street.
    if (db.current_street < street - 1)
    {
        return turn ? "Saw Turn without flop" : "Saw River without turn";
    }
    HD::board_cards& first = db.hand.board;
    if (board >= 1)
    {
        // A card for a further board fills the first board if that still lacks this street,
        // whatever the board number. The betting state is not touched in this branch.
        wxString& own = turn ? first.turn : first.river;
        if (own.IsEmpty())
            own = card;
        else
        {
            const int stored = db.hand.extra_boards.getCount();
            if (stored < board)
            {
                // Board n lives at extra_boards[n - 1], so at most one board can be appended here.
                // With none stored, board 1 is created but board 2 fails; onFlop fills such gaps
                // instead.
                if (stored < board - 1)
                {
                    return turn ? "Turn board index out of bounds" : "River board index out of bounds";
                }
                // A new board shares the cards dealt before the run split: the flop for a turn
                // card, the flop and turn for a river card. The later streets are emptied so that
                // the first board's cards do not show up on it.
                HD::board_cards copy = first;
                copy.river.Empty();
                if (turn)
                    copy.turn.Empty();
                db.hand.extra_boards.add(copy);
            }
            HD::board_cards& extra = db.hand.extra_boards[board - 1];
            (turn ? extra.turn : extra.river) = card;
        }
    }
    else
    {
        // A repeated card for the first board is ignored without failing: it writes no text and
        // does not reset the betting a second time.
        if (db.current_street >= street)
            return wxString();
        db.current_street = street;
        (turn ? first.turn : first.river) = card;

        const int before = street - 1;
        const int count = db.hand.players.getCount();
        // An uncalled bet is taken back before the pot is stored for the new street. resetStreet
        // clears street_action_count but not uncalled_amount, so the count check stops an old
        // amount from being taken off again after a street with no counted action.
        if (db.street_action_count > 0 && db.uncalled_amount > kEpsilon && db.bet_leader != -1)
        {
            HD::player_info& leader = db.hand.players[db.bet_leader];
            double& putIn = turn ? leader.street_put_in_flop : leader.street_put_in_turn;
            // With 30 put in on the closed street, 10 uncalled and a running pot of 70, the leader
            // is left with 20 and the pot with 60. The text below reports these reduced values.
            putIn -= db.uncalled_amount;
            leader.total_put_in -= db.uncalled_amount;
            leader.returned_uncalled = db.uncalled_amount;
            db.pot_running -= db.uncalled_amount;
            if (db.write_text)
                db.pending_text << "<Action street=\"" << (turn ? "Flop" : "Turn") << "\" player=\""
                                << Xml::encode(leader.name) << "\" type=\"returned\" amount=\""
                                << money(db.uncalled_amount) << "\" streetbet=\"" << money(putIn)
                                << "\" stackafter=\"" << money(stackAfter(leader)) << "\" pot=\""
                                << money(db.pot_running) << "\"/>";
            // With this flag, returned_uncalled is kept only if another player's last action on
            // the closed street was not a fold. The pot and the leader's contributions stay
            // reduced either way; only the later deduction in onWinner is affected.
            if ((db.hand_flags & HandFlags::CLEAR_LEADER_RETURN) && db.player_count >= 2)
            {
                bool otherIn = false;
                for (int i = 0; i < count; ++i)
                    if (i != db.bet_leader && lastIsNotFold(roundsOf(db.hand.players[i], before)))
                        otherIn = true;
                if (!otherIn)
                    leader.returned_uncalled = 0;
            }
        }

        (turn ? db.hand.pot_turn : db.hand.pot_river) = db.pot_running;
        // Must come after the uncalled-bet step above, which depends on street_action_count.
        resetStreet(db);
        db.hand.street = street;

        std::vector<char> takesPart(count, 0);
        for (int i = 0; i < count; ++i)
        {
            HD::player_info& p = db.hand.players[i];
            Array<HD::round_info>& previous = roundsOf(p, before);
            // A player who did not fold on the street before but has no entry on the closed one,
            // such as one already all in, gets a blank round. That keeps him in for this street
            // and lets the next call carry him on in the same way; it relies on a new round_info
            // not having the fold action.
            if (lastIsNotFold(roundsOf(p, before - 1)) && previous.isEmpty())
                previous.add(HD::round_info());
            takesPart[i] = lastIsNotFold(previous);
        }
        if (turn)
            choosePositions(db, takesPart, &HD::action_stats_info::first_to_act_turn,
                            &HD::action_stats_info::last_to_act_turn);
        else
            choosePositions(db, takesPart, &HD::action_stats_info::first_to_act_river,
                            &HD::action_stats_info::last_to_act_river);
    }
    if (db.write_text)
        db.pending_text << boardElement(turn ? "Turn" : "River", card, db.pot_running, db.player_count, board);
    return wxString();
}
} // namespace

void HandHistoryDatabase::onDownCards(const wxString& player, const Array<wxString>& cards, bool isHero)
{
    if (failed)
        return;
    round_action entry;
    entry.player = player;
    entry.action = "Dealt Cards";
    entry.cards = cards;
    entry.cards.makePrivate();
    // Recorded before any check, so the entry exists even for an empty card list or a player who
    // is not found.
    hand.actions_preflop.add(entry);
    const int count = cards.getCount();
    if (count == 0)
        return;

    // Only these game names have their card count checked; for other games any count passes.
    if (hand.game == "Holdem" || hand.game == "Holdem 6+")
    {
        if (count != 2)
        {
            failHand(wxString::Format("%d card Hold'em is not supported.", count));
            return;
        }
    }
    else if (hand.game == "Omaha" || hand.game == "Omaha Hi" || hand.game == "Omaha Hi/Lo")
    {
        if (count != 4)
        {
            failHand(wxString::Format("%d card Omaha is not supported.", count));
            return;
        }
    }
    for (const wxString& card : cards)
        if (!vnxIsValidCard(card))
        {
            failHand("Invalid down cards: " + card);
            return;
        }

    const int index = findPlayer(player);
    if (index < 0)
        return;
    player_info& p = hand.players[index];
    // At most four cards are kept as pocket cards, while the text below lists all of them.
    for (int i = 0; i < count && i < 4; ++i)
        p.pocket_cards[i] = cards[i];
    if (isHero)
    {
        p.is_hero = true;
        hand.observed = false;
    }
    if (write_text)
        pending_text << "<Cards player=\"" << Xml::encode(player) << "\" type=\"Down\" cards=\"" << joined(cards)
                     << "\" pot=\"" << money(pot_running) << "\"/>";
}

// Board 0 or below is the first board and closes the preflop betting. Higher numbers only store
// cards and leave the street, the pot and the player flags unchanged.
void HandHistoryDatabase::onFlop(wxString card1, wxString card2, wxString card3, int board)
{
    if (failed)
        return;
    if (!vnxIsValidCard(card1) || !vnxIsValidCard(card2) || !vnxIsValidCard(card3))
    {
        failHand("Invalid flop cards: " + card1 + card2 + card3);
        return;
    }
    if (board <= 0)
    {
        // A repeated flop (also one after a later street) must not reopen the betting.
        if (current_street >= 1)
            return;
        current_street = 1;
        hand.board.flop1 = card1;
        hand.board.flop2 = card2;
        hand.board.flop3 = card3;
        // Runs while the preflop betting counters are still in place, and before pot_flop is read
        // from pot_running.
        preflopCorrections();
        hand.pot_flop = pot_running;
        resetStreet(*this);
        hand.street = 1;

        const int count = hand.players.getCount();
        std::vector<char> takesPart(count, 0);
        for (int i = 0; i < count; ++i)
        {
            const player_info& p = hand.players[i];
            // A player with no preflop round is not counted as seeing the flop: of six players
            // with one idle, player_count becomes 5, unless the flag keeps him. He is left out of
            // the position choice in both cases.
            if (p.rounds_preflop.isEmpty())
            {
                if (!(hand_flags & HandFlags::KEEP_IDLE_PLAYERS_AT_FLOP))
                    --player_count;
            }
            else
                takesPart[i] = lastIsNotFold(p.rounds_preflop);
        }
        choosePositions(*this, takesPart, &action_stats_info::first_to_act_flop, &action_stats_info::last_to_act_flop);
    }
    else if (hand.board.flop1.IsEmpty())
    {
        hand.board.flop1 = card1;
        hand.board.flop2 = card2;
        hand.board.flop3 = card3;
    }
    else
    {
        // Boards are numbered without gaps; a number further ahead gets empty boards in
        // between so that every board keeps its own position.
        while (hand.extra_boards.getCount() < board)
            hand.extra_boards.add(board_cards());
        // Board 2 with nothing stored adds two boards and fills the second, at index 1.
        board_cards& extra = hand.extra_boards[board - 1];
        extra.flop1 = card1;
        extra.flop2 = card2;
        extra.flop3 = card3;
    }
    if (write_text)
        pending_text << boardElement("Flop", card1 + " " + card2 + " " + card3, pot_running, player_count, board);
}

void HandHistoryDatabase::onTurn(wxString card, int board)
{
    if (failed)
        return;
    // dealLateStreet only reports a problem; the hand is marked as failed here.
    const wxString failure = dealLateStreet(*this, 2, card, board);
    if (!failure.IsEmpty())
        failHand(failure);
}

void HandHistoryDatabase::onRiver(wxString card, int board)
{
    if (failed)
        return;
    const wxString failure = dealLateStreet(*this, 3, card, board);
    if (!failure.IsEmpty())
        failHand(failure);
}

void HandHistoryDatabase::onShowdown(const wxString& player, const Array<wxString>& cards, bool mucked)
{
    if (failed)
        return;
    const int count = cards.getCount();
    // Only 0, 2 or 4 cards are handled; other counts are ignored without failing the hand.
    if (count == 1 || count == 3 || count > 4)
        return;
    for (const wxString& card : cards)
        if (!vnxIsValidCard(card))
        {
            failHand("Invalid showdown cards: " + card);
            return;
        }
    const int index = findPlayer(player);
    if (index < 0)
        return;
    player_info& p = hand.players[index];

    // The same cards in the same order are stored once per player, but a different order makes a
    // new entry. The mucked flag is not compared, so the first label stays, while the flags set
    // further down follow the latest call.
    bool known = false;
    for (const round_action& entry : hand.actions_showdown)
    {
        if (entry.player != player || entry.cards.getCount() != count)
            continue;
        bool same = true;
        for (int i = 0; i < count && same; ++i)
            same = entry.cards[i] == cards[i];
        if (same)
            known = true;
    }
    if (!known)
    {
        round_action entry;
        entry.player = player;
        entry.action = mucked ? "Mucks Cards" : "Shows Cards";
        entry.cards = cards;
        entry.cards.makePrivate();
        hand.actions_showdown.add(entry);
    }

    // An empty list keeps the pocket cards already known, and two cards leave the third and fourth
    // slots as they were.
    if (count >= 2)
    {
        p.pocket_cards[0] = cards[0];
        p.pocket_cards[1] = cards[1];
        if (count == 4)
        {
            p.pocket_cards[2] = cards[2];
            p.pocket_cards[3] = cards[3];
        }
    }
    p.showdown_shown = !mucked;
    p.showdown_seen = !p.folded;

    // The hand reaches street 4 only through a player with a river round whose bet did not come
    // back whole. With an open_raise of 20, an uncalled 20 leaves the street unchanged, while an
    // uncalled 5 sets it to 4. The comparison with open_raise is exact, without the tolerance.
    if (!p.rounds_river.isEmpty())
    {
        bool returned;
        if (hand_flags & HandFlags::UNCALLED_IN_WINNINGS)
            returned = index == bet_leader && uncalled_amount > kEpsilon && contributionsAddUp(*this, index) &&
                       uncalled_amount == open_raise;
        else
            returned = p.returned_uncalled != 0 && uncalled_amount == open_raise;
        if (!returned)
            hand.street = 4;
    }

    if (write_text && count > 0)
    {
        const wxString name = Xml::encode(player);
        const wxString start = "<Showdown player=\"" + name + "\"";
        // One element per player is written while the earlier one is still in pending_text. The
        // closing quote is part of the search text, so a name that merely begins with this one
        // does not match.
        if (!pending_text.Contains(start))
            pending_text << start << " mucked=\"" << (mucked ? "true" : "false") << "\" cards=\"" << joined(cards)
                         << "\" equity=\"{" << name << "equities}\" pot_size=\"{potsizeDATA}\" pot_eq=\"{" << name
                         << "pot_eq}\" potRunIt2x_eq=\"{" << name << "potRunIt2x_eq}\" />";
    }
}

void HandHistoryDatabase::onWinner(wxString player, double amount, bool includesReturned, bool winnerFlag, int board)
{
    if (failed)
        return;
    const int index = findPlayer(player);
    if (index < 0)
        return;
    player_info& p = hand.players[index];

    // credit is the part of the amount that was really won, without the player's own uncalled bet.
    // It goes into the totals, while the text keeps the amount as reported.
    double credit = amount;
    if (!(hand_flags & HandFlags::UNCALLED_IN_WINNINGS))
    {
        if (includesReturned)
        {
            // Cleared after use, so that a second win by the same player is not reduced again:
            // with 10 returned, wins of 50 and 20 are credited as 40 and 20.
            credit -= p.returned_uncalled;
            p.returned_uncalled = 0;
        }
    }
    else if (index == bet_leader && uncalled_amount > kEpsilon && contributionsAddUp(*this, index))
    {
        const double uncalled = uncalled_amount;
        // The contributions of all players, by the same share rule as contributionsAddUp but with
        // the uncalled amount still inside.
        double sum = 0;
        for (const player_info& other : hand.players)
        {
            const bool share = other.blind_type == 3 || other.blind_type == 5 ||
                               std::fabs(other.blinds_posted - (hand.small_blind + hand.big_blind)) < kEpsilon;
            sum += (share ? hand.small_blind : 0) + other.antes_posted + other.street_bet_preflop +
                   other.street_bet_flop + other.street_bet_turn + other.street_bet_river;
        }
        // b is how far the collected money, including this win, exceeds the running pot. hand.pot
        // must not yet contain this win, so it is raised only further down.
        const double b = hand.pot - pot_running + amount;
        // In cash games the gap between contributions and collected money is added, which covers
        // money taken out of the pot. With 10 uncalled, a running pot of 40 and contributions of
        // 50, a win of 48 gives b = 8 and d = 2 + 8 = 10, so 38 is credited. Other table types
        // need b itself to match the uncalled amount.
        const double d = hand.table_type == "Cash" ? std::fabs(sum - (hand.pot + amount)) + b : b;
        if (std::fabs(sum - (uncalled + pot_running)) < kEpsilon && b > kEpsilon && std::fabs(d - uncalled) < kEpsilon &&
            amount - uncalled > kEpsilon)
            credit = amount - uncalled;
    }

    // Winnings and pot add up over several calls, for side pots or further boards, but winner_flag
    // keeps only the value of the last call.
    p.winnings += credit;
    hand.pot += credit;
    p.winner_flag = winnerFlag;

    if (board >= 0)
    {
        // The list index is the board number itself, unlike extra_boards, where it is one less.
        // Boards without a winner so far get empty lists; a negative board records nothing here.
        while (hand.board_winners.getCount() <= board)
            hand.board_winners.add(Array<board_win>());
        board_win win;
        win.board = board;
        win.player = player;
        win.amount = credit;
        hand.board_winners[board].add(win);
    }

    if (write_text)
    {
        // The amount is the reported one but the stack uses the credited winnings, so the two can
        // differ by the uncalled bet.
        pending_text << "<Winner player=\"" << Xml::encode(player) << "\" amount=\"" << money(amount)
                     << "\" stackafter=\"" << money(p.stack + p.winnings - (p.total_put_in + p.jackpot_contrib))
                     << "\"";
        if (board >= 0)
            pending_text << " run2x=\"" << board << "\"";
        pending_text << "/>";
    }
}
