// The hand summary rows of the import writer and the game classes.

#include <algorithm>
#include <limits>
#include <string>

#include "Database/Lookups/LookupManager.h"
#include "Database/PostgresCopyText.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "HandHistory/Writer/HandHistoryDatabaseImportRowText.h"

using HD = HandHistoryDatabase;

namespace
{
// ---- Summary rows ------------------------------------------------------------------------

const int kMaxActors = 10;

// Writes the positions of the named players one after another, in the order of the names: players
// at positions 9, 8 and 3 give "983". A repeated name repeats its position, a name that is not
// among the hand's players adds nothing, and names after the tenth are dropped.
wxString positionsOf(const Array<wxString>& names, const HD::hand_info& hand)
{
    wxString out;
    const int count = std::min(names.getCount(), kMaxActors);
    for (int i = 0; i < count; ++i)
    {
        for (const HD::player_info& player : hand.players)
        {
            if (player.name == names[i])
            {
                out << wxString(std::to_wstring(player.position));
                break;
            }
        }
    }
    return out;
}

// A player can have several entries on one street, and a fold in any of them ends the hand for
// that player.
bool anyFold(const Array<HD::round_info>& rounds)
{
    for (const HD::round_info& round : rounds)
    {
        if (round.folded)
            return true;
    }
    return false;
}

// Gives the alias id where there is one, and may store the player as a side effect. Without a
// writer the id is 0.
int playerId(HandHistoryDatabaseImport::DatabaseVariables* variables, const HD::player_info& player, int siteId)
{
    return variables ? variables->getPlayerID(player.name, siteId, false, player.is_hero, player.anonymous) : 0;
}

// A date column: bare (cash) or between apostrophes (tournament); NULL when not known.
void dateColumn(ImportRowText::Row& row, const wxDateTime& value, bool quoted)
{
    const wxString text = HandHistoryDatabaseImport::fmt(value);
    if (text.IsEmpty())
        row.null();
    else
        row.text(quoted ? "'" + text + "'" : text);
}
} // namespace

// ---- Game classes -----------------------------------------------------------------------

int HandHistoryDatabaseImport::gameClass(const wxString& game)
{
    // The comparison is exact, including case; any other name falls into class 3 rather than
    // failing.
    if (game == L"Holdem")
        return 1;
    if (game == L"Omaha Hi")
        return 2;
    return 3;
}

// ---- Hand summary rows -------------------------------------------------------------------

void HandHistoryDatabaseImport::calc_round_cnt(const HD::player_info& player, db_ho_hand_summary& summary)
{
    // A player who is all in has no later actions but still reaches the later streets, so a
    // showdown stands in for the missing rounds. All in on the flop and seen at showdown, the
    // player counts for flop, turn and river.
    const bool atShowdown = player.showdown_seen;
    if (player.rounds_preflop.isEmpty() && !atShowdown)
        return;
    // Whoever folded before the flop never reached it, so none of the counts change.
    if (anyFold(player.rounds_preflop))
        return;

    if (player.rounds_flop.isEmpty() && !atShowdown)
        return;
    ++summary.cnt_players_f;
    if (anyFold(player.rounds_flop))
        return;

    if (player.rounds_turn.isEmpty() && !atShowdown)
        return;
    ++summary.cnt_players_t;
    if (anyFold(player.rounds_turn))
        return;

    // Folds on the river do not matter, since the count is of players who reached the street.
    if (!player.rounds_river.isEmpty() || atShowdown)
        ++summary.cnt_players_r;
}

// Fills the summary for one hand. currentHandId must already be that hand's id. A null writer is
// allowed: winners looked up by player and the winning hand's id then come out as 0.
void HandHistoryDatabaseImport::populateStruct(int id_table, int id_limit, int id_tourney, const HD::hand_info& hand,
                                               db_ho_hand_summary& summary, DatabaseVariables* variables)
{
    // Starting afresh matters because calc_round_cnt only increments: counts left in a reused
    // struct would add up.
    summary = db_ho_hand_summary();
    summary.id_hand = currentHandId;
    summary.id_gametype = gameClass(hand.game);
    summary.id_site = hand.site_id;
    summary.id_tourney = id_tourney;
    summary.id_limit = id_limit;
    summary.id_table = id_table;
    summary.hand_no = hand.hand_number;
    summary.date_played = hand.start_time;
    summary.date_imported = wxDateTime::Now().ToUTC();

    summary.cnt_players = hand.players.getCount();
    summary.cnt_players_lookup_position = summary.cnt_players;
    // Without a small blind the position lookup uses one player more, up to nine: 6 players are
    // looked up as 7, while 9 stay 9. The small tolerance stands in for a comparison with zero, as
    // the blind is a floating-point amount.
    if (hand.small_blind < 0.001 && summary.cnt_players < 9)
        summary.cnt_players_lookup_position = summary.cnt_players + 1;
    summary.amt_pot = hand.pot;
    summary.amt_rake = hand.rake;
    summary.amt_jackpot_fee = hand.jackpot;
    // An equal share for each player dealt in: a rake of 3.00 among 6 players gives 0.50. The test
    // avoids a division by zero.
    summary.amt_mgr = summary.cnt_players > 0 ? hand.rake / summary.cnt_players : 0;
    summary.amt_pot_p = hand.pot_preflop;
    summary.amt_pot_f = hand.pot_flop;
    summary.amt_pot_t = hand.pot_turn;
    summary.amt_pot_r = hand.pot_river;

    summary.button = hand.dealer_seat;
    summary.card_1 = LookupManager::getCardIndex(hand.board.flop1);
    summary.card_2 = LookupManager::getCardIndex(hand.board.flop2);
    summary.card_3 = LookupManager::getCardIndex(hand.board.flop3);
    summary.card_4 = LookupManager::getCardIndex(hand.board.turn);
    summary.card_5 = LookupManager::getCardIndex(hand.board.river);

    // A hand without players (never sent) keeps a short stack of 0 rather than a value
    // no amount column holds.
    double shortStack = std::numeric_limits<double>::max();
    for (const HD::player_info& player : hand.players)
    {
        shortStack = std::min(shortStack, player.stack);
        calc_round_cnt(player, summary);
    }
    summary.amt_short_stack = hand.players.isEmpty() ? 0 : shortStack;
    // A street that only one player reached was not played.
    for (int* count : {&summary.cnt_players_f, &summary.cnt_players_t, &summary.cnt_players_r})
    {
        if (*count == 1)
            *count = 0;
    }

    summary.str_actors_p = positionsOf(hand.investors_preflop, hand);
    summary.str_actors_f = positionsOf(hand.investors_flop, hand);
    summary.str_actors_t = positionsOf(hand.investors_turn, hand);
    summary.str_actors_r = positionsOf(hand.investors_river, hand);
    summary.str_aggressors_p = positionsOf(hand.aggressors_preflop, hand);
    summary.str_aggressors_f = positionsOf(hand.aggressors_flop, hand);
    summary.str_aggressors_t = positionsOf(hand.aggressors_turn, hand);
    summary.str_aggressors_r = positionsOf(hand.aggressors_river, hand);

    // Winners.
    summary.id_winner_lo = -1;
    // Zero here means that there is no low hand, and it selects between the two ways of finding
    // the winner below.
    summary.id_win_hand_lo = hand.winning_hand_rank;
    wxString winningText = hand.winning_hand_text;
    // Set only when there is no low hand. In a high-low pot it stays -1, which keeps the
    // uncontested test further down from applying.
    int winnerIndex = -1;
    // Either a real amount won or the flag is enough; the tolerance ignores rounding remains.
    auto isWinner = [](const HD::player_info& p) { return p.winnings > 0.001 || p.winner_flag; };
    if (summary.id_win_hand_lo == 0)
    {
        for (int i = 0; i < hand.players.getCount(); ++i)
        {
            const HD::player_info& player = hand.players[i];
            if (!isWinner(player))
                continue;
            if (winnerIndex >= 0)
            {
                // A second winner makes it a split pot, and 0 is the id of the special player
                // "[Split Pot]" that loadPlayers stores. The index still points at the first
                // winner.
                summary.id_winner = 0;
                break;
            }
            winnerIndex = i;
            summary.id_winner = playerId(variables, player, hand.site_id);
        }
    }
    else
    {
        // A split high-low pot: the single winner of the high half, 0 when the high half
        // was split or nobody's made hand is the winning one.
        int found = -1;
        for (int i = 0; i < hand.players.getCount(); ++i)
        {
            const HD::player_info& player = hand.players[i];
            // Winning something is not enough, as the low winner does so too: the player's hand
            // must also read the same as the winning hand. An empty winning text matches nobody.
            if (!isWinner(player) || winningText.IsEmpty() || player.final_hand.text != winningText)
                continue;
            if (found >= 0)
            {
                // Marks a second match. Like -1 for no match, it fails the test for an index
                // below, so both cases end as 0.
                found = -2;
                break;
            }
            found = i;
        }
        summary.id_winner = found >= 0 ? playerId(variables, hand.players[found], hand.site_id) : 0;
    }
    if (hand.street != 4 && winnerIndex >= 0 && !hand.players[winnerIndex].showdown_seen)
    {
        // An uncontested pot has no winning hand.
        winningText.Empty();
        summary.id_win_hand_lo = 0;
    }
    // Looked up only now, because an uncontested pot has just had its winning text emptied.
    summary.id_win_hand = variables ? variables->getHandRankID(winningText) : 0;
    if (summary.id_win_hand_lo != 0)
    {
        int candidate = 0;
        int matched = -1;
        for (int i = 0; i < hand.players.getCount(); ++i)
        {
            const HD::player_info& player = hand.players[i];
            // The low winner is found by rank alone, independently of the high half, so one player
            // can win both.
            if (player.final_hand.rank != summary.id_win_hand_lo)
                continue;
            if (matched >= 0)
            {
                // Two hands of the winning rank split the low half, which is again written as 0.
                candidate = 0;
                break;
            }
            matched = i;
            candidate = playerId(variables, player, hand.site_id);
        }
        // The low winner is recorded only if the hand got to street 4 and the matching player was
        // seen at showdown. Otherwise the field keeps -1, the id of "[No Low Winner]".
        if (matched >= 0 && hand.street == 4 && hand.players[matched].showdown_seen)
            summary.id_winner_lo = candidate;
    }
}

// Prints the summary as one COPY line. The values carry no column names, so their order alone ties
// them to the table's columns and must change together with the column list. Tournament rows add
// the tournament id and leave out rake, jackpot fee and the rake share.
wxString HandHistoryDatabaseImport::generateSQL(const db_ho_hand_summary& summary, bool tournament)
{
    ImportRowText::Row row(512);
    row.integer(summary.id_hand);
    row.integer(summary.id_gametype);
    row.integer(summary.id_site);
    if (tournament)
        row.integer(summary.id_tourney);
    row.integer(summary.id_limit);
    row.integer(summary.id_table);
    // The hand number comes from the hand history file.
    row.text(PostgresCopyText::escape(summary.hand_no));
    // The tournament flag doubles as the choice of quoting, since only tournament rows put their
    // dates between apostrophes.
    dateColumn(row, summary.date_played, tournament);
    dateColumn(row, summary.date_imported, tournament);
    row.integer(summary.cnt_players);
    row.integer(summary.cnt_players_lookup_position);
    row.integer(summary.cnt_players_f);
    row.integer(summary.cnt_players_t);
    row.integer(summary.cnt_players_r);
    row.amount(summary.amt_pot);
    if (!tournament)
    {
        row.amount(summary.amt_rake);
        row.amount(summary.amt_jackpot_fee);
    }
    row.amount(summary.amt_short_stack);
    if (!tournament)
        row.amount(summary.amt_mgr);
    row.amount(summary.amt_pot_p);
    row.amount(summary.amt_pot_f);
    row.amount(summary.amt_pot_t);
    row.amount(summary.amt_pot_r);
    // These hold nothing but the digits written by positionsOf, so they need no escaping. A street
    // without actors gives an empty text, not NULL.
    for (const wxString* text : {&summary.str_actors_p, &summary.str_actors_f, &summary.str_actors_t,
                                 &summary.str_actors_r, &summary.str_aggressors_p, &summary.str_aggressors_f,
                                 &summary.str_aggressors_t, &summary.str_aggressors_r})
        row.text(*text);
    row.integer(summary.id_win_hand);
    row.integer(summary.id_win_hand_lo);
    row.integer(summary.id_winner);
    row.integer(summary.id_winner_lo);
    row.integer(summary.button);
    row.integer(summary.card_1);
    row.integer(summary.card_2);
    row.integer(summary.card_3);
    row.integer(summary.card_4);
    row.integer(summary.card_5);
    row.flag(false); // flg_note
    row.flag(false); // flg_tag
    row.flag(false); // flg_autonote
    // Turns the tab after the last flag into the line feed; left in place, it would start one
    // more, empty column.
    return row.line();
}
