-- Live-statistics tables of a tracker database (PostgreSQL). While the HUD runs, each
-- hand that reaches an open table is summed up here: one row per live table and one row
-- per player and live table, for cash and for tournament play. The HUD empties the
-- tables when it starts and stops, so the script may drop and re-create them at any
-- time; it runs inside a transaction when a database's live statistics are updated.
--
-- The inserts of the HUD fill the leading columns by position: the first eleven of a
-- table row, the first seven of a player row. Keep that order.

DROP TABLE IF EXISTS live_cash_player;
DROP TABLE IF EXISTS live_cash_table;

CREATE TABLE live_cash_table (
    id_live_table integer NOT NULL,
    amt_ante numeric(14,2) DEFAULT 0,
    amt_sb numeric(14,2) DEFAULT 0,
    amt_bb numeric(14,2) DEFAULT 0,
    amt_avg_stack numeric(14,2) DEFAULT 0,
    amt_min_stack numeric(14,2) DEFAULT 0,
    amt_pot numeric(14,2) DEFAULT 0,
    amt_rake numeric(14,2) DEFAULT 0,
    cnt_players smallint DEFAULT 0,
    cnt_saw_flop smallint DEFAULT 0,
    winner text DEFAULT '',
    cnt_hands integer DEFAULT 0,
    amt_pot_1 numeric(14,2) DEFAULT 0,
    amt_pot_2 numeric(14,2) DEFAULT 0,
    amt_pot_3 numeric(14,2) DEFAULT 0,
    amt_pot_4 numeric(14,2) DEFAULT 0,
    amt_pot_5 numeric(14,2) DEFAULT 0,
    amt_pot_6 numeric(14,2) DEFAULT 0,
    amt_pot_7 numeric(14,2) DEFAULT 0,
    amt_pot_8 numeric(14,2) DEFAULT 0,
    amt_pot_9 numeric(14,2) DEFAULT 0,
    amt_rake_1 numeric(14,2) DEFAULT 0,
    amt_rake_2 numeric(14,2) DEFAULT 0,
    amt_rake_3 numeric(14,2) DEFAULT 0,
    amt_rake_4 numeric(14,2) DEFAULT 0,
    amt_rake_5 numeric(14,2) DEFAULT 0,
    amt_rake_6 numeric(14,2) DEFAULT 0,
    amt_rake_7 numeric(14,2) DEFAULT 0,
    amt_rake_8 numeric(14,2) DEFAULT 0,
    amt_rake_9 numeric(14,2) DEFAULT 0,
    cnt_players_1 smallint DEFAULT 0,
    cnt_players_2 smallint DEFAULT 0,
    cnt_players_3 smallint DEFAULT 0,
    cnt_players_4 smallint DEFAULT 0,
    cnt_players_5 smallint DEFAULT 0,
    cnt_players_6 smallint DEFAULT 0,
    cnt_players_7 smallint DEFAULT 0,
    cnt_players_8 smallint DEFAULT 0,
    cnt_players_9 smallint DEFAULT 0,
    cnt_saw_flop_1 smallint DEFAULT 0,
    cnt_saw_flop_2 smallint DEFAULT 0,
    cnt_saw_flop_3 smallint DEFAULT 0,
    cnt_saw_flop_4 smallint DEFAULT 0,
    cnt_saw_flop_5 smallint DEFAULT 0,
    cnt_saw_flop_6 smallint DEFAULT 0,
    cnt_saw_flop_7 smallint DEFAULT 0,
    cnt_saw_flop_8 smallint DEFAULT 0,
    cnt_saw_flop_9 smallint DEFAULT 0,
    winner_1 text DEFAULT '',
    winner_2 text DEFAULT '',
    winner_3 text DEFAULT '',
    winner_4 text DEFAULT '',
    winner_5 text DEFAULT '',
    winner_6 text DEFAULT '',
    winner_7 text DEFAULT '',
    winner_8 text DEFAULT '',
    winner_9 text DEFAULT '',
    CONSTRAINT live_cash_table_primary_key PRIMARY KEY (id_live_table)
);

CREATE TABLE live_cash_player (
    id_player integer NOT NULL,
    id_player_real integer NOT NULL,
    id_live_table integer NOT NULL,
    amt_ante numeric(14,2) DEFAULT 0,
    amt_before numeric(14,2) DEFAULT 0,
    amt_stack numeric(14,2) DEFAULT 0,
    amt_won numeric(14,2) DEFAULT 0,
    amt_won_1 numeric(14,2) DEFAULT 0,
    amt_won_2 numeric(14,2) DEFAULT 0,
    amt_won_3 numeric(14,2) DEFAULT 0,
    amt_won_4 numeric(14,2) DEFAULT 0,
    amt_won_5 numeric(14,2) DEFAULT 0,
    amt_won_6 numeric(14,2) DEFAULT 0,
    amt_won_7 numeric(14,2) DEFAULT 0,
    amt_won_8 numeric(14,2) DEFAULT 0,
    amt_won_9 numeric(14,2) DEFAULT 0
);

CREATE INDEX "lcp:idx1-id_live_table" ON live_cash_player USING btree (id_live_table, id_player);

DROP TABLE IF EXISTS live_tourney_player;
DROP TABLE IF EXISTS live_tourney_table;

CREATE TABLE live_tourney_table (
    id_live_table integer NOT NULL,
    amt_ante numeric(14,2) DEFAULT 0,
    amt_sb numeric(14,2) DEFAULT 0,
    amt_bb numeric(14,2) DEFAULT 0,
    amt_avg_stack numeric(14,2) DEFAULT 0,
    amt_min_stack numeric(14,2) DEFAULT 0,
    amt_pot numeric(14,2) DEFAULT 0,
    amt_rake numeric(14,2) DEFAULT 0,
    cnt_players smallint DEFAULT 0,
    cnt_saw_flop smallint DEFAULT 0,
    winner text DEFAULT '',
    cnt_hands integer DEFAULT 0,
    amt_pot_1 numeric(14,2) DEFAULT 0,
    amt_pot_2 numeric(14,2) DEFAULT 0,
    amt_pot_3 numeric(14,2) DEFAULT 0,
    amt_pot_4 numeric(14,2) DEFAULT 0,
    amt_pot_5 numeric(14,2) DEFAULT 0,
    amt_pot_6 numeric(14,2) DEFAULT 0,
    amt_pot_7 numeric(14,2) DEFAULT 0,
    amt_pot_8 numeric(14,2) DEFAULT 0,
    amt_pot_9 numeric(14,2) DEFAULT 0,
    amt_rake_1 numeric(14,2) DEFAULT 0,
    amt_rake_2 numeric(14,2) DEFAULT 0,
    amt_rake_3 numeric(14,2) DEFAULT 0,
    amt_rake_4 numeric(14,2) DEFAULT 0,
    amt_rake_5 numeric(14,2) DEFAULT 0,
    amt_rake_6 numeric(14,2) DEFAULT 0,
    amt_rake_7 numeric(14,2) DEFAULT 0,
    amt_rake_8 numeric(14,2) DEFAULT 0,
    amt_rake_9 numeric(14,2) DEFAULT 0,
    cnt_players_1 smallint DEFAULT 0,
    cnt_players_2 smallint DEFAULT 0,
    cnt_players_3 smallint DEFAULT 0,
    cnt_players_4 smallint DEFAULT 0,
    cnt_players_5 smallint DEFAULT 0,
    cnt_players_6 smallint DEFAULT 0,
    cnt_players_7 smallint DEFAULT 0,
    cnt_players_8 smallint DEFAULT 0,
    cnt_players_9 smallint DEFAULT 0,
    cnt_saw_flop_1 smallint DEFAULT 0,
    cnt_saw_flop_2 smallint DEFAULT 0,
    cnt_saw_flop_3 smallint DEFAULT 0,
    cnt_saw_flop_4 smallint DEFAULT 0,
    cnt_saw_flop_5 smallint DEFAULT 0,
    cnt_saw_flop_6 smallint DEFAULT 0,
    cnt_saw_flop_7 smallint DEFAULT 0,
    cnt_saw_flop_8 smallint DEFAULT 0,
    cnt_saw_flop_9 smallint DEFAULT 0,
    winner_1 text DEFAULT '',
    winner_2 text DEFAULT '',
    winner_3 text DEFAULT '',
    winner_4 text DEFAULT '',
    winner_5 text DEFAULT '',
    winner_6 text DEFAULT '',
    winner_7 text DEFAULT '',
    winner_8 text DEFAULT '',
    winner_9 text DEFAULT '',
    CONSTRAINT live_tourney_table_primary_key PRIMARY KEY (id_live_table)
);

CREATE TABLE live_tourney_player (
    id_player integer NOT NULL,
    id_player_real integer NOT NULL,
    id_live_table integer NOT NULL,
    amt_ante numeric(14,2) DEFAULT 0,
    amt_before numeric(14,2) DEFAULT 0,
    amt_stack numeric(14,2) DEFAULT 0,
    amt_won numeric(14,2) DEFAULT 0,
    amt_won_1 numeric(14,2) DEFAULT 0,
    amt_won_2 numeric(14,2) DEFAULT 0,
    amt_won_3 numeric(14,2) DEFAULT 0,
    amt_won_4 numeric(14,2) DEFAULT 0,
    amt_won_5 numeric(14,2) DEFAULT 0,
    amt_won_6 numeric(14,2) DEFAULT 0,
    amt_won_7 numeric(14,2) DEFAULT 0,
    amt_won_8 numeric(14,2) DEFAULT 0,
    amt_won_9 numeric(14,2) DEFAULT 0
);

CREATE INDEX "ltp:idx1-id_live_table" ON live_tourney_player USING btree (id_live_table, id_player);

-- The version of these objects; below 400002 the program runs this script again.
DELETE FROM settings WHERE setting_name = 'dbversion-vn4-live';
INSERT INTO settings VALUES ('dbversion-vn4-live', '400002');
