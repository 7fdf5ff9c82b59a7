-- The tables of a database of the previous major version that the conversion reads, and
-- the others its kind check looks for.
CREATE TABLE holdem_hand_summary (id_hand serial PRIMARY KEY, id_site integer NOT NULL, id_table integer NOT NULL, hand_no text NOT NULL);
CREATE TABLE holdem_hand_histories (id_hand integer PRIMARY KEY, history text);
CREATE TABLE omaha_hand_summary (id_hand serial PRIMARY KEY, id_site integer NOT NULL, id_table integer NOT NULL, hand_no text NOT NULL);
CREATE TABLE omaha_hand_histories (id_hand integer PRIMARY KEY, history text);
CREATE TABLE tourney_holdem_hand_summary (id_hand serial PRIMARY KEY, id_site integer NOT NULL, id_table integer NOT NULL, hand_no text NOT NULL);
CREATE TABLE tourney_holdem_hand_histories (id_hand integer PRIMARY KEY, history text);
CREATE TABLE tourney_omaha_hand_summary (id_hand serial PRIMARY KEY, id_site integer NOT NULL, id_table integer NOT NULL, hand_no text NOT NULL);
CREATE TABLE tourney_omaha_hand_histories (id_hand integer PRIMARY KEY, history text);
CREATE TABLE holdem_hand_player_statistics (id_hand integer NOT NULL, id_player integer NOT NULL, id_session integer NOT NULL);
CREATE TABLE omaha_hand_player_statistics (id_hand integer NOT NULL, id_player integer NOT NULL, id_session integer NOT NULL);
CREATE TABLE tourney_holdem_summary (id_tourney integer PRIMARY KEY, id_site integer NOT NULL, id_table_type integer NOT NULL, id_tourney_type integer NOT NULL, tourney_no text NOT NULL, date_start timestamp, date_end timestamp, amt_buyin numeric, amt_rake numeric, cnt_players integer);
CREATE TABLE tourney_holdem_results (id_tourney integer NOT NULL, id_player_real integer NOT NULL, val_finish integer, amt_won numeric, amt_rebuy numeric, amt_addon numeric, cnt_rebuy integer, cnt_addon integer, flg_sat_seat boolean);
CREATE TABLE tourney_omaha_summary (id_tourney integer PRIMARY KEY, id_site integer NOT NULL, id_table_type integer NOT NULL, id_tourney_type integer NOT NULL, tourney_no text NOT NULL, date_start timestamp, date_end timestamp, amt_buyin numeric, amt_rake numeric, cnt_players integer);
CREATE TABLE tourney_omaha_results (id_tourney integer NOT NULL, id_player_real integer NOT NULL, val_finish integer, amt_won numeric, amt_rebuy numeric, amt_addon numeric, cnt_rebuy integer, cnt_addon integer, flg_sat_seat boolean);
CREATE TABLE tourney_table_type (id_table_type integer PRIMARY KEY, description text NOT NULL);
CREATE TABLE lookup_tourney_type (id_type integer PRIMARY KEY, description text NOT NULL);
CREATE TABLE player (id_player integer PRIMARY KEY, player_name text NOT NULL, id_site integer NOT NULL);
CREATE TABLE notes (id_note serial PRIMARY KEY, id_x integer NOT NULL, enum_type text NOT NULL, date_note timestamp NOT NULL, notes text);
CREATE TABLE lookup_hole_cards (id_holecard integer);
INSERT INTO tourney_table_type VALUES (1, 'Heads Up'), (2, '9 Max');
INSERT INTO lookup_tourney_type VALUES (1, 'Normal');
