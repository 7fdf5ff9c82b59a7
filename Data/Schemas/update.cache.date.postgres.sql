-- Recomputes the cache rows of one player ($1) in the given weeks ($2, the text of an
-- integer array such as '{202405,202406}') from the player's hands up to the watermark.
CREATE OR REPLACE FUNCTION update_{cache-name}_cache_date(integer, text) RETURNS boolean AS $BODY$
BEGIN
    DELETE FROM {cache-name}_cache WHERE id_player = $1 AND date_played_year_week = ANY ($2::integer[]);
    INSERT INTO {cache-name}_cache {cache-select-sql};
    RETURN true;
END;
$BODY$ LANGUAGE plpgsql VOLATILE;
