-- The incremental update function of one player-statistics cache table: folds the hands
-- above the table's watermark into its rows and moves the watermark up to the highest
-- hand it has read. The hands read stop at the mark noted first, so a hand stored while
-- the function runs waits for the next update rather than being counted twice. The
-- program puts in the selection (one row per cache key), the update that adds a row to
-- an existing one and the insert of a new one. Updates of one cache run one after another.
CREATE OR REPLACE FUNCTION update_{cache-name}_cache() RETURNS boolean AS $BODY$
DECLARE
    playerdata RECORD;
    mark integer;
BEGIN
    -- One update of a cache at a time: two that overlapped would both fold the hands above
    -- the same watermark, counting them twice and splitting new keys into two rows.
    PERFORM pg_advisory_xact_lock(hashtext('update_{cache-name}_cache'));
    -- The import writes a hand's summary and its players' rows on connections of their
    -- own: only hands whose both parts are visible are read now.
    SELECT LEAST(COALESCE((SELECT max(id_hand) FROM {cache-prefix}_hand_summary), 0),
                 COALESCE((SELECT max(id_hand) FROM {cache-prefix}_hand_player_statistics), 0)) INTO mark;
    PERFORM set_config('vn.cache_mark', mark::text, true);
    FOR playerdata IN {cache-select-sql} LOOP
        {cache-update-sql}
        IF NOT FOUND THEN
            {cache-insert-sql}
        END IF;
    END LOOP;
    UPDATE settings SET setting_value = mark::text
     WHERE setting_name = '{cache-setting}' AND COALESCE(NULLIF(setting_value, '')::integer, 0) < mark;
    RETURN true;
END;
$BODY$ LANGUAGE plpgsql VOLATILE;
