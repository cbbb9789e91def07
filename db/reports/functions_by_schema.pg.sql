-- replaces the shared script: the server's functions name what they call with its schema.
-- A restore (pg_restore) and autovacuum's ANALYZE evaluate an index's expression with no
-- schema on the search path: JournalYearOf, under the sums' year index, called WholeNumberOf
-- unqualified and failed there, so a backup restored nothing and the sums were never
-- analysed. The same reading, its callee named whole.
CREATE OR REPLACE FUNCTION JournalYearOf(yearMonth TEXT) RETURNS INTEGER LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CAST(public.WholeNumberOf(NULLIF(SUBSTR(yearMonth, 1, 4), '')) AS INTEGER)
$$;
