-- Recomputes the cache rows of one player ($1) from the player's hands up to the
-- watermark: the rows go and come back, so a row whose hands have moved away is gone.
CREATE OR REPLACE FUNCTION update_{cache-name}_cache_player(integer) RETURNS boolean AS $BODY$
BEGIN
    DELETE FROM {cache-name}_cache WHERE id_player = $1;
    INSERT INTO {cache-name}_cache {cache-select-sql};
    RETURN true;
END;
$BODY$ LANGUAGE plpgsql VOLATILE;
