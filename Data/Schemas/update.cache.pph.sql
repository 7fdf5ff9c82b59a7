-- The schema "pph" of the add-on HUD whose columns (names ending "_pph") a user may add to
-- the customised statistics: run whole when the schema is missing. Its columns read the
-- per-player street counts kept here.
CREATE SCHEMA IF NOT EXISTS pph;
CREATE TABLE IF NOT EXISTS pph.player_streets (
    id_player integer NOT NULL PRIMARY KEY,
    cnt_flop integer NOT NULL DEFAULT 0,
    cnt_turn integer NOT NULL DEFAULT 0,
    cnt_river integer NOT NULL DEFAULT 0
);
CREATE OR REPLACE FUNCTION pph.street_ratio(seen integer, total integer) RETURNS numeric AS $BODY$
    SELECT CASE WHEN total > 0 THEN round(seen * 100.0 / total, 2) ELSE 0 END;
$BODY$ LANGUAGE sql IMMUTABLE;
