-- The tables of a Holdem Manager 1 database that the conversion reads, and the others its
-- kind check looks for.
CREATE TABLE pokersites (site_id integer PRIMARY KEY, sitename text NOT NULL);
CREATE TABLE gametypes (gametype_id integer PRIMARY KEY, istourney boolean NOT NULL);
CREATE TABLE pokerhands (pokerhand_id serial PRIMARY KEY, site_id integer NOT NULL, gametype_id integer NOT NULL, table_id integer NOT NULL, gamenumber bigint NOT NULL);
CREATE TABLE handhistories (pokerhand_id integer PRIMARY KEY, handhistory text);
CREATE TABLE players (player_id integer PRIMARY KEY, playername text NOT NULL, site_id integer NOT NULL);
CREATE TABLE hemplayernotes (note_id serial PRIMARY KEY, player_id integer NOT NULL, note text);
CREATE TABLE playervsplayer (id integer);
CREATE TABLE postflopactions (id integer);
CREATE TABLE optimizedplayers (id integer);
INSERT INTO gametypes VALUES (1, false), (2, true);
