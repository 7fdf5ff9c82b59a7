/*
 * Holds the column order of the database tables as constant data and looks it up by name. Each
 * table has an array of column names, and kTables joins that array to the table's name and to the
 * number of values written by position. Callers walk the whole list through tables() or ask find()
 * for one table; indexOf() builds on find() to turn a column name into a position. Nothing changes
 * at run time, so the lookups need no lock and their results stay valid while the program runs.
 * The order of the strings is itself the data: inserting one shifts the position of every column
 * behind it.
 */
#include "Database/SchemaColumns.h"

// Taken from the import writer's row layouts and from the statements that fill the
// tables by position; keep in step with Data/Schemas/schema.postgres.sql (the schema
// test compares the two).

namespace
{
// Columns that differ only in the ending _p, _f, _t or _r stand together in that order, for
// example amt_pot_p to amt_pot_r at positions 18 to 21. The player counts have no _p column, so
// that group has three members after the two general counts. The card columns take positions 35 to
// 39.
const char* const k_cash_hand_summary[] = {
    "id_hand", "id_gametype", "id_site", "id_limit", "id_table", "hand_no", "date_played", "date_imported",
    "cnt_players", "cnt_players_lookup_position", "cnt_players_f", "cnt_players_t", "cnt_players_r", "amt_pot",
    "amt_rake", "amt_jackpot_fee", "amt_short_stack", "amt_mgr", "amt_pot_p", "amt_pot_f", "amt_pot_t", "amt_pot_r",
    "str_actors_p", "str_actors_f", "str_actors_t", "str_actors_r", "str_aggressors_p", "str_aggressors_f",
    "str_aggressors_t", "str_aggressors_r", "id_win_hand", "id_win_hand_lo", "id_winner", "id_winner_lo", "button",
    "card_1", "card_2", "card_3", "card_4", "card_5", "flg_note", "flg_tag", "flg_autonote",
};

// The repeated blocks have four columns each: the flag, _opp, _def_opp and the enum _action, so
// flg_p_3bet to enum_p_3bet_action are positions 69 to 72 and the _4bet block follows at 73. The
// set of blocks is not the same in each group: squeeze exists just for _p_, and _f_ has a donk
// block but no float block, while _t_ and _r_ have both. A position can therefore not be worked
// out from one group for another; use indexOf().
const char* const k_cash_hand_player_statistics[] = {
    "id_hand", "id_gametype", "id_player", "id_player_real", "id_holecard", "id_limit", "id_session", "date_played",
    "position", "cnt_players", "cnt_players_lookup_position", "cnt_p_raise", "flg_p_first_raise", "cnt_p_call",
    "flg_p_limp", "flg_p_fold", "flg_p_ccall", "cnt_p_face_limpers", "flg_vpip", "flg_f_bet", "cnt_f_raise",
    "flg_f_first_raise", "cnt_f_call", "flg_f_check", "flg_f_check_raise", "flg_f_fold", "flg_f_saw", "flg_t_bet",
    "cnt_t_raise", "flg_t_first_raise", "cnt_t_call", "flg_t_check", "flg_t_check_raise", "flg_t_fold", "flg_t_saw",
    "flg_r_bet", "cnt_r_raise", "flg_r_first_raise", "cnt_r_call", "flg_r_check", "flg_r_check_raise", "flg_r_fold",
    "flg_r_saw", "enum_allin", "enum_face_allin", "enum_face_allin_action", "flg_blind_s", "flg_blind_b",
    "flg_blind_ds", "flg_blind_db", "flg_sb_steal_fold", "flg_bb_steal_fold", "flg_blind_def_opp", "flg_steal_att",
    "flg_steal_opp", "flg_blind_k", "flg_showdown", "flg_won_hand", "amt_won", "amt_expected_won", "amt_payout",
    "amt_payout_fee", "amt_straddle", "val_equity", "id_final_hand", "id_final_hand_lo", "flg_showed", "enum_folded",
    "flg_p_face_raise", "flg_p_3bet", "flg_p_3bet_opp", "flg_p_3bet_def_opp", "enum_p_3bet_action", "flg_p_4bet",
    "flg_p_4bet_opp", "flg_p_4bet_def_opp", "enum_p_4bet_action", "flg_p_squeeze", "flg_p_squeeze_opp",
    "flg_p_squeeze_def_opp", "enum_p_squeeze_action", "flg_f_face_raise", "flg_f_3bet", "flg_f_3bet_opp",
    "flg_f_3bet_def_opp", "enum_f_3bet_action", "flg_f_4bet", "flg_f_4bet_opp", "flg_f_4bet_def_opp",
    "enum_f_4bet_action", "flg_f_cbet", "flg_f_cbet_opp", "flg_f_cbet_def_opp", "enum_f_cbet_action", "flg_f_donk",
    "flg_f_donk_opp", "flg_f_donk_def_opp", "enum_f_donk_action", "flg_t_face_raise", "flg_t_3bet", "flg_t_3bet_opp",
    "flg_t_3bet_def_opp", "enum_t_3bet_action", "flg_t_4bet", "flg_t_4bet_opp", "flg_t_4bet_def_opp",
    "enum_t_4bet_action", "flg_t_cbet", "flg_t_cbet_opp", "flg_t_cbet_def_opp", "enum_t_cbet_action", "flg_t_float",
    "flg_t_float_opp", "flg_t_float_def_opp", "enum_t_float_action", "flg_t_donk", "flg_t_donk_opp",
    "flg_t_donk_def_opp", "enum_t_donk_action", "flg_r_face_raise", "flg_r_3bet", "flg_r_3bet_opp",
    "flg_r_3bet_def_opp", "enum_r_3bet_action", "flg_r_4bet", "flg_r_4bet_opp", "flg_r_4bet_def_opp",
    "enum_r_4bet_action", "flg_r_cbet", "flg_r_cbet_opp", "flg_r_cbet_def_opp", "enum_r_cbet_action", "flg_r_float",
    "flg_r_float_opp", "flg_r_float_def_opp", "enum_r_float_action", "flg_r_donk", "flg_r_donk_opp",
    "flg_r_donk_def_opp", "enum_r_donk_action", "val_curr_conv", "seat", "holecard_1", "holecard_2", "holecard_3",
    "holecard_4", "id_suits", "flg_hero", "amt_before", "amt_blind", "amt_ante", "amt_bet_p", "amt_bet_f",
    "amt_bet_t", "amt_bet_r", "amt_bet_ttl", "id_action_p", "id_action_f", "id_action_t", "id_action_r", "flg_p_open",
    "flg_p_open_opp", "flg_f_first", "flg_f_open", "flg_f_open_opp", "flg_f_has_position", "flg_t_first",
    "flg_t_open", "flg_t_open_opp", "flg_t_has_position", "flg_r_first", "flg_r_open", "flg_r_open_opp",
    "flg_r_has_position", "amt_p_effective_stack", "amt_f_effective_stack", "amt_t_effective_stack",
    "amt_r_effective_stack", "amt_p_raise_facing", "val_p_raise_facing_pct", "amt_p_2bet_facing",
    "val_p_2bet_facing_pct", "amt_p_3bet_facing", "val_p_3bet_facing_pct", "amt_p_4bet_facing",
    "val_p_4bet_facing_pct", "amt_p_5bet_facing", "val_p_5bet_facing_pct", "val_p_raise_aggressor_pos",
    "amt_p_raise_made", "val_p_raise_made_pct", "amt_p_raise_made_2", "val_p_raise_made_2_pct", "amt_f_bet_facing",
    "val_f_bet_facing_pct", "val_f_bet_aggressor_pos", "amt_f_bet_made", "val_f_bet_made_pct", "amt_f_raise_facing",
    "val_f_raise_facing_pct", "amt_f_2bet_facing", "val_f_2bet_facing_pct", "amt_f_3bet_facing",
    "val_f_3bet_facing_pct", "amt_f_4bet_facing", "val_f_4bet_facing_pct", "val_f_raise_aggressor_pos",
    "amt_f_raise_made", "val_f_raise_made_pct", "amt_f_raise_made_2", "val_f_raise_made_2_pct", "amt_t_bet_facing",
    "val_t_bet_facing_pct", "val_t_bet_aggressor_pos", "amt_t_bet_made", "val_t_bet_made_pct", "amt_t_raise_facing",
    "val_t_raise_facing_pct", "amt_t_2bet_facing", "val_t_2bet_facing_pct", "amt_t_3bet_facing",
    "val_t_3bet_facing_pct", "amt_t_4bet_facing", "val_t_4bet_facing_pct", "val_t_raise_aggressor_pos",
    "amt_t_raise_made", "val_t_raise_made_pct", "amt_t_raise_made_2", "val_t_raise_made_2_pct", "amt_r_bet_facing",
    "val_r_bet_facing_pct", "val_r_bet_aggressor_pos", "amt_r_bet_made", "val_r_bet_made_pct", "amt_r_raise_facing",
    "val_r_raise_facing_pct", "amt_r_2bet_facing", "val_r_2bet_facing_pct", "amt_r_3bet_facing",
    "val_r_3bet_facing_pct", "amt_r_4bet_facing", "val_r_4bet_facing_pct", "val_r_raise_aggressor_pos",
    "amt_r_raise_made", "val_r_raise_made_pct", "amt_r_raise_made_2", "val_r_raise_made_2_pct",
};

// After the three ids come the _f_ columns at positions 3 to 30, the _t_ columns at 31 to 56 and
// the _r_ columns at 57 to 71. The groups shrink: _t_ lacks the two backdoor columns (28 - 2 =
// 26), and _r_ has no draw, wrap or outs columns and is left with 15. Code that steps from one
// group to the next by a fixed distance would read the wrong column.
const char* const k_cash_hand_player_combinations[] = {
    "id_hand", "id_gametype", "id_player", "flg_f_highcard", "flg_f_1pair", "flg_f_2pair", "flg_f_threeoak",
    "flg_f_straight", "flg_f_flush", "flg_f_fullhouse", "flg_f_fouroak", "flg_f_strflush", "id_f_hand_strength",
    "id_f_kicker", "val_f_hole_cards_used", "flg_f_gutshot_draw", "flg_f_straight_draw", "flg_f_2gutshot_draw",
    "flg_f_flush_draw", "flg_f_wrap", "cnt_f_wrap_outs", "flg_f_backdoor_flush_draw", "flg_f_backdoor_straight_draw",
    "val_f_flush_draw_rank", "cnt_f_nut_straight_outs", "cnt_f_other_straight_outs", "flg_f_nut_flush_card",
    "val_f_straight_high", "flg_f_low_made", "flg_f_low_draw", "val_f_low_value", "flg_t_highcard", "flg_t_1pair",
    "flg_t_2pair", "flg_t_threeoak", "flg_t_straight", "flg_t_flush", "flg_t_fullhouse", "flg_t_fouroak",
    "flg_t_strflush", "id_t_hand_strength", "id_t_kicker", "val_t_hole_cards_used", "flg_t_gutshot_draw",
    "flg_t_straight_draw", "flg_t_2gutshot_draw", "flg_t_flush_draw", "flg_t_wrap", "cnt_t_wrap_outs",
    "val_t_flush_draw_rank", "cnt_t_nut_straight_outs", "cnt_t_other_straight_outs", "flg_t_nut_flush_card",
    "val_t_straight_high", "flg_t_low_made", "flg_t_low_draw", "val_t_low_value", "flg_r_highcard", "flg_r_1pair",
    "flg_r_2pair", "flg_r_threeoak", "flg_r_straight", "flg_r_flush", "flg_r_fullhouse", "flg_r_fouroak",
    "flg_r_strflush", "id_r_hand_strength", "id_r_kicker", "val_r_hole_cards_used", "flg_r_nut_flush_card",
    "val_r_straight_high", "flg_r_low_made",
};

// As in the other cash_hand_ lists, id_hand comes first.
const char* const k_cash_hand_histories[] = {
    "id_hand", "history",
};

// Close to the cash list but not interchangeable with it: id_tourney and id_blinds replace
// id_limit, and amt_rake, amt_jackpot_fee and amt_mgr are absent, which makes 43 + 1 - 3 = 41
// columns. The shift starts early: hand_no is at position 6 here and at 5 in the cash list.
const char* const k_tourney_hand_summary[] = {
    "id_hand", "id_gametype", "id_site", "id_tourney", "id_blinds", "id_table", "hand_no", "date_played",
    "date_imported", "cnt_players", "cnt_players_lookup_position", "cnt_players_f", "cnt_players_t", "cnt_players_r",
    "amt_pot", "amt_short_stack", "amt_pot_p", "amt_pot_f", "amt_pot_t", "amt_pot_r", "str_actors_p", "str_actors_f",
    "str_actors_t", "str_actors_r", "str_aggressors_p", "str_aggressors_f", "str_aggressors_t", "str_aggressors_r",
    "id_win_hand", "id_win_hand_lo", "id_winner", "id_winner_lo", "button", "card_1", "card_2", "card_3", "card_4",
    "card_5", "flg_note", "flg_tag", "flg_autonote",
};

// Matches the cash list up to flg_blind_b at position 47, except that id_blinds and id_tourney
// take the places of id_limit and id_session. Behind it the positions drift apart: without
// flg_blind_ds and flg_blind_db, flg_sb_steal_fold is at 48 instead of 50. One
// amt_expected_won_icm_pct then stands where the cash list has three amounts, and val_curr_conv is
// missing, so seat is at 136 instead of 141. In total 247 - 2 - 2 - 1 = 242.
const char* const k_tourney_hand_player_statistics[] = {
    "id_hand", "id_gametype", "id_player", "id_player_real", "id_holecard", "id_blinds", "id_tourney", "date_played",
    "position", "cnt_players", "cnt_players_lookup_position", "cnt_p_raise", "flg_p_first_raise", "cnt_p_call",
    "flg_p_limp", "flg_p_fold", "flg_p_ccall", "cnt_p_face_limpers", "flg_vpip", "flg_f_bet", "cnt_f_raise",
    "flg_f_first_raise", "cnt_f_call", "flg_f_check", "flg_f_check_raise", "flg_f_fold", "flg_f_saw", "flg_t_bet",
    "cnt_t_raise", "flg_t_first_raise", "cnt_t_call", "flg_t_check", "flg_t_check_raise", "flg_t_fold", "flg_t_saw",
    "flg_r_bet", "cnt_r_raise", "flg_r_first_raise", "cnt_r_call", "flg_r_check", "flg_r_check_raise", "flg_r_fold",
    "flg_r_saw", "enum_allin", "enum_face_allin", "enum_face_allin_action", "flg_blind_s", "flg_blind_b",
    "flg_sb_steal_fold", "flg_bb_steal_fold", "flg_blind_def_opp", "flg_steal_att", "flg_steal_opp", "flg_blind_k",
    "flg_showdown", "flg_won_hand", "amt_won", "amt_expected_won", "amt_expected_won_icm_pct", "val_equity",
    "id_final_hand", "id_final_hand_lo", "flg_showed", "enum_folded", "flg_p_face_raise", "flg_p_3bet",
    "flg_p_3bet_opp", "flg_p_3bet_def_opp", "enum_p_3bet_action", "flg_p_4bet", "flg_p_4bet_opp",
    "flg_p_4bet_def_opp", "enum_p_4bet_action", "flg_p_squeeze", "flg_p_squeeze_opp", "flg_p_squeeze_def_opp",
    "enum_p_squeeze_action", "flg_f_face_raise", "flg_f_3bet", "flg_f_3bet_opp", "flg_f_3bet_def_opp",
    "enum_f_3bet_action", "flg_f_4bet", "flg_f_4bet_opp", "flg_f_4bet_def_opp", "enum_f_4bet_action", "flg_f_cbet",
    "flg_f_cbet_opp", "flg_f_cbet_def_opp", "enum_f_cbet_action", "flg_f_donk", "flg_f_donk_opp",
    "flg_f_donk_def_opp", "enum_f_donk_action", "flg_t_face_raise", "flg_t_3bet", "flg_t_3bet_opp",
    "flg_t_3bet_def_opp", "enum_t_3bet_action", "flg_t_4bet", "flg_t_4bet_opp", "flg_t_4bet_def_opp",
    "enum_t_4bet_action", "flg_t_cbet", "flg_t_cbet_opp", "flg_t_cbet_def_opp", "enum_t_cbet_action", "flg_t_float",
    "flg_t_float_opp", "flg_t_float_def_opp", "enum_t_float_action", "flg_t_donk", "flg_t_donk_opp",
    "flg_t_donk_def_opp", "enum_t_donk_action", "flg_r_face_raise", "flg_r_3bet", "flg_r_3bet_opp",
    "flg_r_3bet_def_opp", "enum_r_3bet_action", "flg_r_4bet", "flg_r_4bet_opp", "flg_r_4bet_def_opp",
    "enum_r_4bet_action", "flg_r_cbet", "flg_r_cbet_opp", "flg_r_cbet_def_opp", "enum_r_cbet_action", "flg_r_float",
    "flg_r_float_opp", "flg_r_float_def_opp", "enum_r_float_action", "flg_r_donk", "flg_r_donk_opp",
    "flg_r_donk_def_opp", "enum_r_donk_action", "seat", "holecard_1", "holecard_2", "holecard_3", "holecard_4",
    "id_suits", "flg_hero", "amt_before", "amt_blind", "amt_ante", "amt_bet_p", "amt_bet_f", "amt_bet_t", "amt_bet_r",
    "amt_bet_ttl", "id_action_p", "id_action_f", "id_action_t", "id_action_r", "flg_p_open", "flg_p_open_opp",
    "flg_f_first", "flg_f_open", "flg_f_open_opp", "flg_f_has_position", "flg_t_first", "flg_t_open",
    "flg_t_open_opp", "flg_t_has_position", "flg_r_first", "flg_r_open", "flg_r_open_opp", "flg_r_has_position",
    "amt_p_effective_stack", "amt_f_effective_stack", "amt_t_effective_stack", "amt_r_effective_stack",
    "amt_p_raise_facing", "val_p_raise_facing_pct", "amt_p_2bet_facing", "val_p_2bet_facing_pct", "amt_p_3bet_facing",
    "val_p_3bet_facing_pct", "amt_p_4bet_facing", "val_p_4bet_facing_pct", "amt_p_5bet_facing",
    "val_p_5bet_facing_pct", "val_p_raise_aggressor_pos", "amt_p_raise_made", "val_p_raise_made_pct",
    "amt_p_raise_made_2", "val_p_raise_made_2_pct", "amt_f_bet_facing", "val_f_bet_facing_pct",
    "val_f_bet_aggressor_pos", "amt_f_bet_made", "val_f_bet_made_pct", "amt_f_raise_facing", "val_f_raise_facing_pct",
    "amt_f_2bet_facing", "val_f_2bet_facing_pct", "amt_f_3bet_facing", "val_f_3bet_facing_pct", "amt_f_4bet_facing",
    "val_f_4bet_facing_pct", "val_f_raise_aggressor_pos", "amt_f_raise_made", "val_f_raise_made_pct",
    "amt_f_raise_made_2", "val_f_raise_made_2_pct", "amt_t_bet_facing", "val_t_bet_facing_pct",
    "val_t_bet_aggressor_pos", "amt_t_bet_made", "val_t_bet_made_pct", "amt_t_raise_facing", "val_t_raise_facing_pct",
    "amt_t_2bet_facing", "val_t_2bet_facing_pct", "amt_t_3bet_facing", "val_t_3bet_facing_pct", "amt_t_4bet_facing",
    "val_t_4bet_facing_pct", "val_t_raise_aggressor_pos", "amt_t_raise_made", "val_t_raise_made_pct",
    "amt_t_raise_made_2", "val_t_raise_made_2_pct", "amt_r_bet_facing", "val_r_bet_facing_pct",
    "val_r_bet_aggressor_pos", "amt_r_bet_made", "val_r_bet_made_pct", "amt_r_raise_facing", "val_r_raise_facing_pct",
    "amt_r_2bet_facing", "val_r_2bet_facing_pct", "amt_r_3bet_facing", "val_r_3bet_facing_pct", "amt_r_4bet_facing",
    "val_r_4bet_facing_pct", "val_r_raise_aggressor_pos", "amt_r_raise_made", "val_r_raise_made_pct",
    "amt_r_raise_made_2", "val_r_raise_made_2_pct",
};

// The same names in the same order as the cash list, kept as an array of its own. A column added
// to both tables has to be added to both arrays.
const char* const k_tourney_hand_player_combinations[] = {
    "id_hand", "id_gametype", "id_player", "flg_f_highcard", "flg_f_1pair", "flg_f_2pair", "flg_f_threeoak",
    "flg_f_straight", "flg_f_flush", "flg_f_fullhouse", "flg_f_fouroak", "flg_f_strflush", "id_f_hand_strength",
    "id_f_kicker", "val_f_hole_cards_used", "flg_f_gutshot_draw", "flg_f_straight_draw", "flg_f_2gutshot_draw",
    "flg_f_flush_draw", "flg_f_wrap", "cnt_f_wrap_outs", "flg_f_backdoor_flush_draw", "flg_f_backdoor_straight_draw",
    "val_f_flush_draw_rank", "cnt_f_nut_straight_outs", "cnt_f_other_straight_outs", "flg_f_nut_flush_card",
    "val_f_straight_high", "flg_f_low_made", "flg_f_low_draw", "val_f_low_value", "flg_t_highcard", "flg_t_1pair",
    "flg_t_2pair", "flg_t_threeoak", "flg_t_straight", "flg_t_flush", "flg_t_fullhouse", "flg_t_fouroak",
    "flg_t_strflush", "id_t_hand_strength", "id_t_kicker", "val_t_hole_cards_used", "flg_t_gutshot_draw",
    "flg_t_straight_draw", "flg_t_2gutshot_draw", "flg_t_flush_draw", "flg_t_wrap", "cnt_t_wrap_outs",
    "val_t_flush_draw_rank", "cnt_t_nut_straight_outs", "cnt_t_other_straight_outs", "flg_t_nut_flush_card",
    "val_t_straight_high", "flg_t_low_made", "flg_t_low_draw", "val_t_low_value", "flg_r_highcard", "flg_r_1pair",
    "flg_r_2pair", "flg_r_threeoak", "flg_r_straight", "flg_r_flush", "flg_r_fullhouse", "flg_r_fouroak",
    "flg_r_strflush", "id_r_hand_strength", "id_r_kicker", "val_r_hole_cards_used", "flg_r_nut_flush_card",
    "val_r_straight_high", "flg_r_low_made",
};

// Same layout as the cash histories, in a separate table.
const char* const k_tourney_hand_histories[] = {
    "id_hand", "history",
};

// The id_session that opens this row is also a column of the cash player statistics, there at
// position 6. The three rake amounts follow each other at 13 to 15, the plain one first, so a swap
// among them would leave the number of values right and the row wrong.
const char* const k_cash_table_session_summary[] = {
    "id_session", "id_gametype", "id_site", "id_player", "id_player_real", "id_limit", "id_table", "date_start",
    "date_end", "cnt_minutes", "seat", "amt_pot", "amt_won", "amt_rake", "amt_rake_contributed",
    "amt_rake_contributed_weighted", "amt_mgr", "cnt_hands", "cnt_hands_won", "cnt_ttl_players",
    "cnt_ttl_players_flop", "flg_note", "flg_tag", "val_curr_conv",
};

// The currency stands between the game type and the blinds, which puts amt_sb at position 4 and
// amt_bb at 5.
const char* const k_cash_limit[] = {
    "id_limit", "limit_name", "id_gametype", "limit_currency", "amt_sb", "amt_bb", "flg_nlpl", "flg_nl", "flg_pl",
    "flg_lo", "flg_fr", "flg_sh", "flg_hu", "id_filter",
};

// The id_table here is also a column name in the cash hand summary (position 4) and in the session
// summary (position 6).
const char* const k_cash_table[] = {
    "id_table", "table_name",
};

// Related columns are not always neighbours: amt_buyin and amt_fee are at positions 9 and 10, but
// amt_rebuy, amt_addon and the bounty amounts come at 21 to 24, behind the currency and its rate.
// Likewise tourney_no is at 5 and tourney_no_target at 14.
const char* const k_tourney_summary[] = {
    "id_tourney", "id_gametype", "id_site", "id_table_type", "id_tourney_type", "tourney_no", "date_start",
    "date_end", "date_rebuy_period_over", "amt_buyin", "amt_fee", "amt_prize_pool", "amt_starting_stack", "summary",
    "tourney_no_target", "cnt_players", "flg_note", "flg_tag", "id_winner", "currency", "val_curr_conv", "amt_rebuy",
    "amt_addon", "amt_bounty", "amt_bounty_val", "cnt_hands",
};

// The two amounts won are apart, amt_won at position 8 and amt_won_adj last at 13, with the rebuy,
// add-on, bounty and seat columns between them.
const char* const k_tourney_results[] = {
    "id_tourney", "id_gametype", "id_site", "id_player", "id_player_real", "date_start", "date_end", "val_finish",
    "amt_won", "cnt_rebuy", "cnt_addon", "val_bounty", "flg_sat_seat", "amt_won_adj",
};

// The cash_limit columns without a currency, under another id and name column: 14 - 1 = 13. From
// the blinds on, each position is one lower than there, for example amt_sb at 3 instead of 4.
const char* const k_tourney_blinds[] = {
    "id_blinds", "blinds_name", "id_gametype", "amt_sb", "amt_bb", "flg_nlpl", "flg_nl", "flg_pl", "flg_lo", "flg_fr",
    "flg_sh", "flg_hu", "id_filter",
};

// Has the same two column names as cash_table, so the table name is needed to tell the two apart.
const char* const k_tourney_table[] = {
    "id_table", "table_name",
};

// The four val_ columns follow the description at positions 2 to 5.
const char* const k_tourney_table_type[] = {
    "id_table_type", "description", "val_tables", "val_seats", "val_speed", "val_flags",
};

// The key is called id_type here, while tourney_summary has a column id_tourney_type; asking
// indexOf() for that longer name in this table gives -1.
const char* const k_lookup_tourney_type[] = {
    "id_type", "description",
};

// An INSERT without a column list fills columns from the left, so flg_anonymous can be left to its
// default just because it is last. A column added behind it would also have to take a default, or
// the insert and its count in kTables would have to grow.
const char* const k_player[] = {
    "id_player", "id_site", "player_name", "player_name_search", "id_player_alias", "flg_note", "flg_tag",
    "flg_autonote", "flg_anonymous",
};

// The note text is at position 7, with its source behind it and its colour before it.
const char* const k_notes[] = {
    "id_note", "id_x", "enum_type", "flg_tournament", "id_source", "date_note", "id_color", "note", "note_source",
};

// Differs from notes in more than its extra columns: the note text is at position 6 rather than 7,
// and the two dates close the row instead of standing before the text.
const char* const k_notes_auto[] = {
    "id_autonote", "id_player", "uuid_name", "id_category", "flg_tournament", "id_gametype", "note", "cnt_times",
    "id_hands", "date_added", "date_updated",
};

// Here id_tag opens the row; in tags it closes it, at position 3.
const char* const k_lookup_tags[] = {
    "id_tag", "enum_type", "tag", "icon",
};

// There is no id column for the row itself: id_x, enum_type and flg_tournament come first, then
// the tag.
const char* const k_tags[] = {
    "id_x", "enum_type", "flg_tournament", "id_tag",
};

// The abbreviation comes before the full name; a row written as id, name, abbreviation would have
// the right number of values with the last two swapped.
const char* const k_lookup_sites[] = {
    "id_site", "site_abbrev", "site_name",
};

// No id column opens this table: cnt_players and position lead instead. The six flags at positions
// 4 to 9 keep the order sb, bb, ep, mp, co, btn.
const char* const k_lookup_positions[] = {
    "cnt_players", "position", "absolute_position", "description", "flg_sb", "flg_bb", "flg_ep", "flg_mp", "flg_co",
    "flg_btn",
};

// The id of the group precedes its name and details, so id_group is at position 1.
const char* const k_lookup_hand_ranks[] = {
    "id_hand_rank", "id_group", "group_name", "group_details",
};

// The id comes first and the action second; the player statistics have four id_action_ columns.
const char* const k_lookup_actions[] = {
    "id_action", "action",
};

// The player statistics also have an id_suits column, at position 146 in the cash list and 141 in
// the tournament list.
const char* const k_lookup_suits_omaha[] = {
    "id_suits", "suits",
};

// Name first, value second; there is no numeric id.
const char* const k_settings[] = {
    "setting_name", "setting_value",
};

// The span takes its size from the array, but the last number is typed by hand and does not follow
// when a name is added. The two differ for player alone, with 9 columns and 8 written; elsewhere a
// new column normally means raising the number too. An array without an entry here cannot be found
// by any of the functions below.
const SchemaColumns::Table kTables[] = {
    {"cash_hand_summary", k_cash_hand_summary, 43},
    {"cash_hand_player_statistics", k_cash_hand_player_statistics, 247},
    {"cash_hand_player_combinations", k_cash_hand_player_combinations, 72},
    {"cash_hand_histories", k_cash_hand_histories, 2},
    {"tourney_hand_summary", k_tourney_hand_summary, 41},
    {"tourney_hand_player_statistics", k_tourney_hand_player_statistics, 242},
    {"tourney_hand_player_combinations", k_tourney_hand_player_combinations, 72},
    {"tourney_hand_histories", k_tourney_hand_histories, 2},
    {"cash_table_session_summary", k_cash_table_session_summary, 24},
    {"cash_limit", k_cash_limit, 14},
    {"cash_table", k_cash_table, 2},
    {"tourney_summary", k_tourney_summary, 26},
    {"tourney_results", k_tourney_results, 14},
    {"tourney_blinds", k_tourney_blinds, 13},
    {"tourney_table", k_tourney_table, 2},
    {"tourney_table_type", k_tourney_table_type, 6},
    {"lookup_tourney_type", k_lookup_tourney_type, 2},
    {"player", k_player, 8},
    {"notes", k_notes, 9},
    {"notes_auto", k_notes_auto, 11},
    {"lookup_tags", k_lookup_tags, 4},
    {"tags", k_tags, 4},
    {"lookup_sites", k_lookup_sites, 3},
    {"lookup_positions", k_lookup_positions, 10},
    {"lookup_hand_ranks", k_lookup_hand_ranks, 4},
    {"lookup_actions", k_lookup_actions, 2},
    {"lookup_suits_omaha", k_lookup_suits_omaha, 2},
    {"settings", k_settings, 2},
};
}

namespace SchemaColumns
{
// Returns a view of the 28 entries, not a copy; the entries have static storage, so the view may
// be kept.
std::span<const Table> tables()
{
    return kTables;
}

const Table* find(std::string_view name)
{
    // A linear search is enough for so short a list, and it leaves the entries free of any sorting
    // rule.
    for (const Table& table : kTables)
    {
        // Compares the characters and the length, not the pointers: "Player" and "cash_hand" both
        // find nothing.
        if (name == table.name)
            return &table;
    }
    // Also the result for an empty name, so a caller has to test the pointer before using it.
    return nullptr;
}

// Scans the columns of the table that find() returns. For "cash_limit" and "amt_bb" it passes five
// names and returns 5; for "tourney_blinds" the same column gives 4.
int indexOf(std::string_view table, std::string_view column)
{
    const Table* found = find(table);
    // Tested before the loop, which reads the columns through this pointer.
    if (!found)
        return -1;
    for (size_t i = 0; i < found->columns.size(); ++i)
    {
        // Exact and case-sensitive like the table name. The first match is returned, and the cast
        // cannot cut the index, since the longest list ends at 246.
        if (column == found->columns[i])
            return static_cast<int>(i);
    }
    // The same -1 as for an unknown table; a caller that must tell the two cases apart can ask
    // find() first. The result must not be used as an index unchecked.
    return -1;
}
}
