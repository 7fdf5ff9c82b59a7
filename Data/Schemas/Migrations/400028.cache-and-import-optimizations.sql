-- Brings a database of schema version 400027 to 400028. The migration step sends the
-- whole file as one command inside its transaction (it writes the version record
-- itself), so nothing here may refuse to run in a transaction block, and every
-- statement tolerates a database that has the object already: a database created from
-- the 400028 schema script accepts the file unchanged. The shared functions are not
-- repeated here: the functions script, run again by the statistics cache rebuild,
-- creates or replaces them.

-- Look-ups of the import writer: players by site and name, tournaments by site and
-- number, a player's sessions at one table and seat.
CREATE INDEX IF NOT EXISTS "plr:idx1-site_name" ON player USING btree (id_site, player_name_search);
CREATE INDEX IF NOT EXISTS "plr:idx2-id_player_alias" ON player USING btree (id_player_alias);
CREATE INDEX IF NOT EXISTS "tos:idx3-site_tourney_no" ON tourney_summary USING btree (id_site, tourney_no);
CREATE INDEX IF NOT EXISTS "ctss:idx1-player_table" ON cash_table_session_summary
    USING btree (id_player, id_site, id_gametype, id_table, seat);
CREATE INDEX IF NOT EXISTS "ctss:idx2-id_limit" ON cash_table_session_summary USING btree (id_limit);

-- Look-ups of the statistics cache and the maintenance operations: the per-hand rows of
-- the combinations, results, bounties, notes, automatic notes, tags and settings.
CREATE INDEX IF NOT EXISTS "chpc:idx1-id_hand" ON cash_hand_player_combinations USING btree (id_hand, id_player);
CREATE INDEX IF NOT EXISTS "thpc:idx1-id_hand" ON tourney_hand_player_combinations USING btree (id_hand, id_player);
CREATE INDEX IF NOT EXISTS "tor:idx1-id_tourney" ON tourney_results USING btree (id_tourney);
CREATE INDEX IF NOT EXISTS "nt:idx1-id_x" ON notes USING btree (id_x, enum_type);
CREATE INDEX IF NOT EXISTS "nta:idx1-id_player" ON notes_auto USING btree (id_player, uuid_name);
CREATE INDEX IF NOT EXISTS "tg:idx1-id_x" ON tags USING btree (id_x, enum_type, flg_tournament);
CREATE INDEX IF NOT EXISTS "settings:idx1-setting_name" ON settings USING btree (setting_name);

-- Row ids 0 of the action and suit lookups, which the statistics joins need for streets
-- without actions and hold'em hands.
INSERT INTO lookup_actions SELECT 0, '' WHERE NOT EXISTS (SELECT 1 FROM lookup_actions WHERE id_action = 0);
INSERT INTO lookup_suits_omaha SELECT 0, '' WHERE NOT EXISTS (SELECT 1 FROM lookup_suits_omaha WHERE id_suits = 0);

ANALYZE player;
ANALYZE tourney_summary;
ANALYZE cash_table_session_summary;
