-- replaces the shared script: a gathering clears the rows of the sessions gone as it begins,
-- inside its own snapshot and without the write lock, beside others doing the same. So the
-- clearing never waits: rows another session is clearing at that moment are passed over, and
-- rows another has cleared since this one's snapshot are left to it (the next gathering
-- clears whatever is left). Which sessions are connected is read afresh, not as the
-- transaction first read it: a session that began since then, and whose rows are seen here,
-- is connected, and its rows stay.
CREATE OR REPLACE FUNCTION ReportSessionsGoneCleared() RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM pg_catalog.pg_stat_clear_snapshot();
  BEGIN
    DELETE FROM public.RptAccountBalanceRows r WHERE r.ctid = ANY (ARRAY(
      SELECT g.ctid FROM public.RptAccountBalanceRows g
      WHERE CAST(split_part(g.Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a)
      FOR UPDATE SKIP LOCKED));
    DELETE FROM public.RptStatementRows r WHERE r.ctid = ANY (ARRAY(
      SELECT g.ctid FROM public.RptStatementRows g
      WHERE CAST(split_part(g.Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a)
      FOR UPDATE SKIP LOCKED));
    DELETE FROM public.RptStatementSessions r WHERE r.ctid = ANY (ARRAY(
      SELECT g.ctid FROM public.RptStatementSessions g
      WHERE CAST(split_part(g.Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a)
      FOR UPDATE SKIP LOCKED));
  EXCEPTION WHEN serialization_failure THEN
    NULL;
  END;
  RETURN 0;
END
$$;
