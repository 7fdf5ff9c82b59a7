-- Shared SQL functions of a tracker database. The script runs before the tables are
-- made when a database is created, again when a database is migrated to 400028 and
-- whenever the statistics cache is rebuilt, so every function is created with CREATE
-- OR REPLACE and none of them reads a table.
--
-- Hand dates are stored in UTC. A user whose poker day starts at, say, 6 AM counts a
-- hand played at 5 AM local time to the day before; every {opt:day-start-offset} below
-- is replaced beforehand by that hour negated (-6; 0 for a day that starts at midnight),
-- so the functions move a local time back by the day-start hour.

-- The negated day-start hour the functions were made with.
CREATE OR REPLACE FUNCTION vn_day_start_offset() RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT ({opt:day-start-offset})::integer $$;

-- A stored UTC time as local time of the server session's time zone.
CREATE OR REPLACE FUNCTION vn_local_time(utc timestamp without time zone) RETURNS timestamp without time zone
    LANGUAGE sql STABLE AS $$ SELECT timezone(current_setting('TimeZone'), timezone('UTC', utc)) $$;

-- A stored UTC time as local time moved by the day-start hour: its date is the poker day.
CREATE OR REPLACE FUNCTION vn_day_time(utc timestamp without time zone) RETURNS timestamp without time zone
    LANGUAGE sql STABLE AS $$ SELECT vn_local_time(utc) + make_interval(hours => vn_day_start_offset()) $$;

-- The poker day of a stored UTC time.
CREATE OR REPLACE FUNCTION vn_day(utc timestamp without time zone) RETURNS date
    LANGUAGE sql STABLE AS $$ SELECT vn_day_time(utc)::date $$;

-- Year and week of the poker day as yyyyww, weeks starting on Sunday and week 1 holding
-- 1 January (the week key of the statistics cache, date_played_year_week).
CREATE OR REPLACE FUNCTION vn_year_week(utc timestamp without time zone) RETURNS integer
    LANGUAGE sql STABLE AS $$
    SELECT (extract(year FROM d) * 100
            + (extract(doy FROM d) + extract(dow FROM date_trunc('year', d)) - 1)::integer / 7 + 1)::integer
    FROM (SELECT vn_day_time(utc) AS d) AS t
$$;
