-- replaces the shared script: the rows a trial balance or an account statement gathers are
-- read and written by the session that gathered them, and by no other, not even once that
-- session has ended. The rows of sessions gone are cleared by the tables' owner, whose function
-- reads nothing and deletes no row of a session still connected.

DO $own$
DECLARE
  t TEXT;
BEGIN
  FOREACH t IN ARRAY ARRAY['rptaccountbalancerows', 'rptstatementrows', 'rptstatementsessions'] LOOP
    EXECUTE format('DROP POLICY IF EXISTS own_session ON %I', t);
    EXECUTE format('CREATE POLICY own_session ON %I USING (Session = public.ReportSessionKey()) '
                   'WITH CHECK (Session = public.ReportSessionKey())', t);
  END LOOP;
END
$own$;

-- A session's key is its process and the moment it started; the owner is told the processes
-- connected, not when another role's started, so it clears by the process alone.
CREATE FUNCTION ReportSessionsGoneCleared() RETURNS INTEGER LANGUAGE sql SECURITY DEFINER
SET search_path = public, pg_temp AS $$
  DELETE FROM public.RptAccountBalanceRows
  WHERE CAST(split_part(Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a);
  DELETE FROM public.RptStatementRows
  WHERE CAST(split_part(Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a);
  DELETE FROM public.RptStatementSessions
  WHERE CAST(split_part(Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a);
  SELECT 0
$$;

CREATE OR REPLACE FUNCTION ClearAccountBalanceRows() RETURNS INTEGER LANGUAGE sql AS $$
  DELETE FROM public.RptAccountBalanceRows WHERE Session = public.ReportSessionKey();
  SELECT public.ReportSessionsGoneCleared()
$$;

CREATE OR REPLACE FUNCTION ClearStatementRows() RETURNS INTEGER LANGUAGE sql AS $$
  DELETE FROM public.RptStatementRows WHERE Session = public.ReportSessionKey();
  SELECT public.ReportSessionsGoneCleared();
  INSERT INTO public.RptStatementSessions (Session)
  SELECT public.ReportSessionKey()
  WHERE NOT EXISTS (SELECT 1 FROM public.RptStatementSessions s WHERE s.Session = public.ReportSessionKey());
  SELECT 0
$$;
