-- The watch over a Fenvaro server database: run by the cluster's superuser in the database,
-- it goes on until its session is ended (tools/server.sh starts it with the server and again
-- whenever it stops). Every second it ends what the program's logins hold past the bounds of
-- the table server_watch_bounds (tools/server-roles.sql says which), whatever limits a session
-- set for itself, and notes each in the server's log. A session waiting for a lock is the
-- holder's to answer for, not its own (unless others wait behind it in turn); one that waited
-- as the pass began is left to the next, which sees it as it is once the holder is gone. One
-- statement: each pass is a transaction of its own, so that the watch itself holds nothing
-- back.
DO $watch$
DECLARE
  lists constant text := current_database() || '_login';
  users constant text := '^' || current_database() || '_user[0-9]{1,5}$';
  b record;
  r record;
  ended integer;
  -- The statements cancelled, each as its process and start: one that runs on regardless is
  -- ended, never one the watch did not cancel first.
  cancelled text[] := '{}';
  seen text[];
  waiting integer[];
BEGIN
  -- One watch at a time (a lock of the two-number kind, which the data layer's one-number
  -- locks never meet); one whose client is gone ends within seconds.
  IF NOT pg_try_advisory_lock(1717920118, 1) THEN
    RETURN;
  END IF;
  PERFORM set_config('client_connection_check_interval', '5s', false);
  LOOP
    SELECT * INTO b FROM public.server_watch_bounds LIMIT 1;
    -- A transaction holding what others wait for ends first; of those, one that itself waits
    -- (it may hold the queue behind a lock it asked for) before the one it waits behind.
    ended := 0;
    waiting := ARRAY(SELECT DISTINCT l.pid FROM pg_locks l WHERE NOT l.granted);
    FOR r IN
      WITH blockers AS (SELECT DISTINCT unnest(pg_blocking_pids(p)) AS pid FROM unnest(waiting) p)
      SELECT a.pid, a.usename, a.pid = ANY (waiting) AS waits
      FROM pg_stat_activity a JOIN blockers k ON k.pid = a.pid
      WHERE a.backend_type = 'client backend' AND a.pid <> pg_backend_pid()
        AND (a.usename = lists OR a.usename ~ users)
        AND clock_timestamp() - a.xact_start > least(b.lock_bound, CASE WHEN a.usename = lists THEN b.list_bound END)
      ORDER BY 3 DESC
    LOOP
      EXIT WHEN ended > 0 AND NOT r.waits;
      IF pg_terminate_backend(r.pid) THEN
        ended := ended + 1;
        RAISE LOG 'watch: ended the session of % (process %): it held what others waited for past its bound', r.usename, r.pid;
      END IF;
    END LOOP;

    seen := '{}';
    FOR r IN
      SELECT a.pid, a.usename,
             CASE
               WHEN a.usename = lists AND clock_timestamp() - a.xact_start > b.list_bound
                 THEN 'a transaction of the login''s lists ran past its bound'
               WHEN a.usename <> lists AND a.state = 'active' AND clock_timestamp() - a.query_start > 2 * b.statement_bound
                    AND (a.pid || '/' || a.query_start) = ANY (cancelled)
                 THEN 'its statement ran on past its cancelling'
               WHEN a.usename <> lists AND a.state = 'idle in transaction' AND clock_timestamp() - a.state_change > b.idle_bound
                    AND (a.backend_xid IS NOT NULL
                         OR EXISTS (SELECT 1 FROM pg_locks l
                                    WHERE l.pid = a.pid AND l.granted AND l.locktype <> 'virtualxid'
                                      AND NOT (l.locktype = 'relation' AND l.mode = 'AccessShareLock')))
                 THEN 'its transaction idled past its bound holding a lock'
               WHEN a.usename <> lists AND a.state = 'idle' AND clock_timestamp() - a.state_change > b.idle_bound
                    AND EXISTS (SELECT 1 FROM pg_ls_tmpdir() f WHERE f.name LIKE 'pgsql_tmp' || a.pid || '.%')
                 THEN 'it idled past its bound keeping temporary files'
             END AS why,
             a.usename <> lists AND a.state = 'active' AND clock_timestamp() - a.query_start > b.statement_bound AS cancel,
             a.pid || '/' || a.query_start AS statement
      FROM pg_stat_activity a
      WHERE a.backend_type = 'client backend' AND a.pid <> pg_backend_pid()
        AND (a.usename = lists OR a.usename ~ users) AND NOT a.pid = ANY (waiting)
    LOOP
      seen := seen || r.statement;
      IF r.why IS NOT NULL THEN
        IF pg_terminate_backend(r.pid) THEN
          RAISE LOG 'watch: ended the session of % (process %): %', r.usename, r.pid, r.why;
        END IF;
      ELSIF r.cancel AND NOT r.statement = ANY (cancelled) THEN
        PERFORM pg_cancel_backend(r.pid);
        cancelled := cancelled || r.statement;
      END IF;
    END LOOP;
    cancelled := ARRAY(SELECT unnest(cancelled) INTERSECT SELECT unnest(seen));

    COMMIT;
    PERFORM pg_stat_clear_snapshot();
    PERFORM pg_sleep(1);
  END LOOP;
END
$watch$;
