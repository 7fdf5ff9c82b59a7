-- The tables of a Hand2Note database that the conversion reads, and the others its
-- kind check looks for.
CREATE TABLE handhistory (hh_id serial PRIMARY KEY, room_id integer NOT NULL, date_played timestamp NOT NULL, hh text);
CREATE TABLE tournament_summaries (id integer PRIMARY KEY, room_id integer NOT NULL, tournament_id bigint NOT NULL, summary text);
CREATE TABLE heroes (id integer);
CREATE TABLE filter_groups_ids (id integer);
CREATE TABLE player_pdi (id integer);
