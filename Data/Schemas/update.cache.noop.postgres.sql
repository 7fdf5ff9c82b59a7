-- The update functions of a cache table that caches no statistic column: named and typed
-- as the real ones (the program puts in each variant's suffix and parameters), so that
-- the callers run unchanged, doing nothing.
CREATE OR REPLACE FUNCTION update_{cache-name}_cache{cache-func}({cache-params}) RETURNS boolean AS $BODY$
BEGIN
    RETURN true;
END;
$BODY$ LANGUAGE plpgsql VOLATILE;
