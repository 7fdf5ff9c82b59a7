-- Indexes of one player-statistics cache table, run after the table is created and again
-- whenever its update functions are regenerated (so every statement must accept an index
-- that already exists). {cache-name} is the table, {cache-id_limit} its limit key column
-- (id_limit for cash, id_blinds for tournaments).
CREATE INDEX IF NOT EXISTS "{cache-name}:idx1-id_player" ON {cache-name} USING btree (id_player, id_gametype, {cache-id_limit});
CREATE INDEX IF NOT EXISTS "{cache-name}:idx2-{cache-id_limit}" ON {cache-name} USING btree ({cache-id_limit});
CREATE INDEX IF NOT EXISTS "{cache-name}:idx3-date_played_year_week" ON {cache-name} USING btree (date_played_year_week);
