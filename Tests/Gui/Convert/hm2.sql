-- The tables of a Holdem Manager 2 database that the conversion reads, and the others its
-- kind check looks for.
CREATE TABLE gametypes (gametype_id integer PRIMARY KEY, istourney boolean NOT NULL);
CREATE TABLE handhistories (handhistory_id serial PRIMARY KEY, pokersite_id integer NOT NULL, gametype_id integer NOT NULL, gamenumber bigint NOT NULL, handhistory text);
CREATE TABLE players (player_id integer PRIMARY KEY, playername text NOT NULL, pokersite_id integer NOT NULL);
CREATE TABLE player_notes (player_note_id serial PRIMARY KEY, player_id integer NOT NULL, note text);
CREATE TABLE hand_notes (hand_note_id serial PRIMARY KEY, pokersite_id integer NOT NULL, gamenumber bigint NOT NULL, note text);
CREATE TABLE error_hands (id integer);
CREATE TABLE hand_markings (id integer);
CREATE TABLE tourneysummaries (id integer);
INSERT INTO gametypes VALUES (1, false), (2, true);
