-- The incremental update function of one player-statistics cache table: folds the hands
-- above the table's watermark into its rows and moves the watermark up to the highest
-- hand it has read. The hands read stop at the mark noted first, so a hand stored while
-- the function runs waits for the next update rather than being counted twice. The
-- program puts in the selection (one row per cache key), the update that adds a row to
-- an existing one and the insert of a new one.
CREATE OR REPLACE FUNCTION update_{cache-name}_cache() RETURNS boolean AS $BODY$
DECLARE
    playerdata RECORD;
    mark integer;
BEGIN
    SELECT COALESCE(max(id_hand), 0) INTO mark FROM {cache-prefix}_hand_summary;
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
