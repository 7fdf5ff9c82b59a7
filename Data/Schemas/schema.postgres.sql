-- Tables of a tracker database (PostgreSQL), run when a database is created, after the
-- functions script; every {postgresuser} is replaced by the database user beforehand.
--
-- This first part holds only what the data-maintenance operations of the connection
-- manager touch (purges of sessions, tournaments and unused rows, player aliases, limit
-- changes, fixed exchange rates): those tables, with just the columns, keys and indexes
-- their statements use, in table order. The schema issue completes it: the remaining
-- tables and columns, the settings table with the schema version, comments, owners and
-- clustering.

-- Cash hands ------------------------------------------------------------------------------

CREATE TABLE cash_hand_summary (
    id_hand integer NOT NULL,
    id_limit smallint NOT NULL,
    hand_no character varying(32) NOT NULL,
    id_winner integer,
    CONSTRAINT cash_hand_summary_primary_key PRIMARY KEY (id_hand, id_limit)
);
CREATE INDEX "ohs:idx2-id_limit" ON cash_hand_summary USING btree (id_limit);
CREATE INDEX "chs:idx3-id_winner" ON cash_hand_summary USING btree (id_winner);

CREATE TABLE cash_hand_player_statistics (
    id_hand integer NOT NULL,
    id_player integer NOT NULL,
    id_player_real integer NOT NULL,
    id_limit smallint NOT NULL,
    id_session integer NOT NULL,
    date_played timestamp without time zone NOT NULL,
    val_curr_conv numeric(12,8),
    CONSTRAINT cash_hand_player_statistics_primary_key PRIMARY KEY (id_player, id_hand)
);
CREATE INDEX "chps:idx1 - id_hand" ON cash_hand_player_statistics USING btree (id_hand, id_player);
CREATE INDEX "chps:idx2-id_player" ON cash_hand_player_statistics USING btree (id_player, id_limit);
CREATE INDEX "chps:idx4-id_limit" ON cash_hand_player_statistics USING btree (id_limit);
CREATE INDEX "chps:idx5-id_session" ON cash_hand_player_statistics USING btree (id_session);
CREATE INDEX "chps:idx7-date_played" ON cash_hand_player_statistics USING btree (date_played);

CREATE TABLE cash_hand_player_combinations (
    id_hand integer NOT NULL,
    id_player integer NOT NULL
);

CREATE TABLE cash_hand_histories (
    id_hand integer NOT NULL
);

-- Cash sessions and limits ----------------------------------------------------------------

CREATE TABLE cash_table_session_summary (
    id_session integer NOT NULL,
    id_player integer NOT NULL,
    id_player_real integer NOT NULL,
    id_limit smallint NOT NULL,
    date_start timestamp without time zone,
    val_curr_conv numeric(12,4),
    CONSTRAINT cash_table_session_summary_primary_key PRIMARY KEY (id_session)
);

CREATE TABLE cash_limit (
    id_limit smallint NOT NULL,
    limit_currency character(3) NOT NULL,
    CONSTRAINT cash_limit_primary_key PRIMARY KEY (id_limit)
);

-- Tournament hands ------------------------------------------------------------------------

CREATE TABLE tourney_hand_summary (
    id_hand integer NOT NULL,
    id_tourney integer NOT NULL,
    id_blinds smallint NOT NULL,
    id_winner integer NOT NULL,
    CONSTRAINT tourney_hand_summary_primary_key PRIMARY KEY (id_hand)
);
CREATE INDEX "tohs:idx2-id_blinds" ON tourney_hand_summary USING btree (id_blinds);

CREATE TABLE tourney_hand_player_statistics (
    id_hand integer NOT NULL,
    id_player integer NOT NULL,
    id_player_real integer NOT NULL,
    CONSTRAINT tourney_hand_player_statistics_primary_key PRIMARY KEY (id_player, id_hand)
);
CREATE INDEX "thps:idx1-id_hand" ON tourney_hand_player_statistics USING btree (id_hand, id_player);
CREATE INDEX "thps:idx2-id_player" ON tourney_hand_player_statistics USING btree (id_player);

CREATE TABLE tourney_hand_player_combinations (
    id_hand integer NOT NULL,
    id_player integer NOT NULL
);

CREATE TABLE tourney_hand_histories (
    id_hand integer NOT NULL
);

-- Tournaments and their lookups -----------------------------------------------------------

CREATE TABLE tourney_summary (
    id_tourney integer NOT NULL,
    id_table_type smallint NOT NULL,
    date_start timestamp without time zone,
    id_winner integer,
    currency character(3) NOT NULL,
    val_curr_conv numeric(12,4),
    CONSTRAINT tourney_summary_primary_key PRIMARY KEY (id_tourney)
);
CREATE INDEX "tos:idx1-date_start" ON tourney_summary USING btree (date_start);

CREATE TABLE tourney_results (
    id_tourney integer NOT NULL,
    id_player integer NOT NULL,
    id_player_real integer NOT NULL
);

CREATE TABLE tourney_blinds (
    id_blinds smallint NOT NULL,
    CONSTRAINT tourney_blinds_primary_key PRIMARY KEY (id_blinds)
);

CREATE TABLE tourney_table_type (
    id_table_type smallint NOT NULL,
    CONSTRAINT tourney_table_type_primary_key PRIMARY KEY (id_table_type)
);

-- Players and notes -----------------------------------------------------------------------

CREATE TABLE player (
    id_player integer NOT NULL,
    id_player_alias integer,
    CONSTRAINT player_primary_key PRIMARY KEY (id_player)
);

CREATE TABLE notes (
    id_x integer,
    enum_type character(1),
    flg_tournament boolean DEFAULT false
);

CREATE TABLE notes_auto (
    id_player integer
);
