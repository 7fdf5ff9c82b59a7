-- Recomputes the cache rows of the player ids $1 to $2 from all their hands (the rebuild
-- sets the watermark afterwards).
CREATE OR REPLACE FUNCTION update_{cache-name}_cache_playerrange(integer, integer) RETURNS boolean AS $BODY$
BEGIN
    DELETE FROM {cache-name}_cache WHERE id_player >= $1 AND id_player <= $2;
    INSERT INTO {cache-name}_cache {cache-select-sql};
    RETURN true;
END;
$BODY$ LANGUAGE plpgsql VOLATILE;
