-- The watch over a Fenvaro server database: run by the cluster's superuser in the database,
-- it goes on until its session is ended (tools/server.sh starts it with the server and again
-- whenever it stops). Every second it ends what the program's logins hold past the bounds of
-- the table server_watch_bounds (tools/server-roles.sql says which), whatever limits a session
-- set for itself, and notes each in the server's log. It ends what holds others up, never the
-- work waiting or working beside it: see the first step below. One statement: each pass
-- commits as it goes, so that the watch itself holds nothing back; its session is named after
-- the pass it is on (application_name), so that whoever waits for its outcome can tell a whole
-- pass went by. It also closes for a while the logins of a role whose password was refused
-- too often (tools/server-roles.sql says how), reading the refusals from the server's log.
DO $watch$
DECLARE
  lists constant text := current_database() || '_login';
  users constant text := '^' || current_database() || '_user[0-9]{1,5}$';
  b record;
  r record;
  pass bigint := 0;
  gone integer[]; -- the sessions a pass ended
  -- The statements cancelled, each as its process and start: one that runs on regardless is
  -- ended, never one the watch did not cancel first.
  cancelled text[] := '{}';
  seen text[];
  waiting integer[];
  -- The roles' refused passwords read from the server's log (the lines up to `logpos` of
  -- `logfile`), each as its role and moment, for the bounds' window.
  closed constant timestamptz := 'epoch'; -- the VALID UNTIL of a role whose logins are closed
  logfile text;
  logpos bigint := 0;
  refused_role text[] := '{}';
  refused_at timestamptz[] := '{}';
  files text[];
  f text;
  size bigint;
  chunk bytea;
  cut integer;
  line text;
  m text[];
  due timestamptz;
  own timestamptz;
BEGIN
  -- One watch at a time (a lock of the two-number kind, which the data layer's one-number
  -- locks never meet); one whose client is gone ends within seconds.
  IF NOT pg_try_advisory_lock(1717920118, 1) THEN
    RETURN;
  END IF;
  PERFORM set_config('client_connection_check_interval', '5s', false);
  PERFORM set_config('datestyle', 'ISO, YMD', false);
  LOOP
    SELECT * INTO b FROM public.server_watch_bounds LIMIT 1;
    pass := pass + 1;
    PERFORM set_config('application_name', 'fenvaro watch, pass ' || pass, false);

    -- What holds others up. Each pass judges every session that others wait behind, directly
    -- or through others, each on its own: nobody hides a hold behind waiting sessions fed to
    -- the watch, and nobody waiting in front of a hold answers for it.
    --   * A lock of a table of the database stronger than a row's writing, held or asked, is
    --     no save's or report's: the one who holds or asks it is ended as soon as anyone
    --     waits behind it (a request for it waiting behind a reader would otherwise hold up
    --     every reader and writer of the table queued after it).
    --   * A reading transaction (no write, no lock but its reading ones) holds up nothing the
    --     program asks: a long list read page by page is left alone.
    --   * A transaction that others wait behind, idle past lock_bound between its statements,
    --     is holding, not working: ended. The program sends a save's statements one after
    --     another and asks nothing of its user while a transaction is open.
    --   * One that works (it runs a statement, or is between two) is left to finish, however
    --     many wait behind it, up to work_bound of its transaction; past that it is ended,
    --     whatever it does, so that no user holds the others up by sending statement after
    --     statement. No save or report of the program's takes that long.
    -- A session waiting for an ordinary lock (a save for the write lock, a row another
    -- writes) is ordinary work waiting: what it waits behind is judged, not it.
    gone := '{}';
    FOR r IN
      WITH RECURSIVE waiting AS MATERIALIZED (
        SELECT DISTINCT l.pid FROM pg_locks l WHERE NOT l.granted
      ), edge AS MATERIALIZED (
        SELECT w.pid AS waiter, k.pid AS blocker FROM waiting w, unnest(pg_blocking_pids(w.pid)) k(pid)
      ), behind(pid) AS (
        SELECT blocker FROM edge
        UNION
        SELECT e.blocker FROM behind h JOIN edge e ON e.waiter = h.pid
      )
      SELECT a.pid, a.usename,
             CASE
               WHEN EXISTS (SELECT 1 FROM pg_locks l JOIN pg_class c ON c.oid = l.relation
                            WHERE l.pid = a.pid AND l.locktype = 'relation'
                              AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())
                              AND c.relnamespace = 'public'::regnamespace
                              AND l.mode IN ('ShareUpdateExclusiveLock', 'ShareLock', 'ShareRowExclusiveLock',
                                             'ExclusiveLock', 'AccessExclusiveLock'))
                 THEN 'it held or asked a lock of a table no save takes, and others waited behind it'
               WHEN a.backend_xid IS NULL
                    AND NOT EXISTS (SELECT 1 FROM pg_locks l
                                    WHERE l.pid = a.pid AND l.granted AND l.locktype <> 'virtualxid'
                                      AND NOT (l.locktype = 'relation' AND l.mode = 'AccessShareLock'))
                 THEN NULL
               WHEN a.state LIKE 'idle in transaction%' AND clock_timestamp() - a.state_change > b.lock_bound
                 THEN 'it held what others waited for, idle past its bound'
               WHEN clock_timestamp() - a.xact_start > least(b.work_bound, CASE WHEN a.usename = lists THEN b.list_bound END)
                 THEN 'its transaction held what others waited for past its bound'
             END AS why
      FROM pg_stat_activity a
      WHERE a.pid IN (SELECT pid FROM behind)
        AND a.backend_type = 'client backend' AND a.pid <> pg_backend_pid()
        AND (a.usename = lists OR a.usename ~ users)
    LOOP
      CONTINUE WHEN r.why IS NULL;
      IF pg_terminate_backend(r.pid) THEN
        gone := gone || r.pid;
        RAISE LOG 'watch: ended the session of % (process %): %', r.usename, r.pid, r.why;
      END IF;
    END LOOP;
    waiting := ARRAY(SELECT DISTINCT l.pid FROM pg_locks l WHERE NOT l.granted);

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
        AND (a.usename = lists OR a.usename ~ users) AND NOT a.pid = ANY (waiting) AND NOT a.pid = ANY (gone)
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
    -- Each transaction of a pass takes one of the watch's two tables: the roles script, which
    -- changes both in one, then never waits for the watch while the watch waits for it.
    COMMIT;

    -- Refused passwords. The log's JSON lines read as written (the rest of a file the server
    -- just left for the next day's first); a line read only once whole. A refusal counts when
    -- the password was checked: one of a role already closed (its password "expired") tells
    -- the guesser nothing and neither lengthens the pause nor starts another. A line's user
    -- comes second, before any text a client gave, and its quotes are JSON's own.
    BEGIN
      -- A role whose row a user's open transaction holds (his password's change) waits for the
      -- next pass, not the watch for him.
      PERFORM set_config('lock_timeout', '1s', true);
      f := pg_current_logfile('jsonlog');
      files := CASE WHEN f IS NULL THEN '{}' WHEN logfile IS NOT NULL AND logfile <> f THEN ARRAY[logfile, f] ELSE ARRAY[f] END;
      FOREACH f IN ARRAY files LOOP
        IF logfile IS DISTINCT FROM f THEN
          logfile := f;
          logpos := 0;
        END IF;
        size := coalesce((pg_stat_file(f, true)).size, 0);
        IF size < logpos THEN
          logpos := 0; -- written over a week later
        END IF;
        chunk := coalesce(pg_read_binary_file(f, logpos, least(size - logpos, 8388608), true), '');
        cut := length(chunk);
        WHILE cut > 0 AND get_byte(chunk, cut - 1) <> 10 LOOP
          cut := cut - 1;
        END LOOP;
        IF cut = 0 AND length(chunk) = 8388608 THEN
          cut := length(chunk); -- no line is that long: not the server's
        END IF;
        logpos := logpos + cut;
        FOR line IN SELECT regexp_split_to_table(encode(substring(chunk FROM 1 FOR cut), 'escape'), E'\n') LOOP
          CONTINUE WHEN position('"state_code":"28P01"' IN line) = 0 OR position('has an expired password' IN line) > 0;
          m := regexp_match(line, '^\{"timestamp":"([^"]+)","user":"([^"]+)"');
          CONTINUE WHEN m IS NULL OR m[2] !~ users;
          refused_role := refused_role || m[2];
          refused_at := refused_at || m[1]::timestamptz;
        END LOOP;
      END LOOP;
      SELECT coalesce(array_agg(u.r ORDER BY u.a), '{}'), coalesce(array_agg(u.a ORDER BY u.a), '{}')
        INTO refused_role, refused_at
        FROM unnest(refused_role, refused_at) u(r, a) WHERE u.a > clock_timestamp() - b.login_window;

      -- A role past its free tries is closed until its last refusal's pause is over.
      FOR r IN SELECT u.r AS role, max(u.a) AS last, count(*) AS tries FROM unnest(refused_role, refused_at) u(r, a) GROUP BY u.r
      LOOP
        CONTINUE WHEN r.tries <= b.login_free_tries;
        due := r.last + least(b.login_pause_cap, interval '1 second' * power(2, least(r.tries - b.login_free_tries, 30)));
        CONTINUE WHEN due <= clock_timestamp();
        UPDATE public.server_login_pauses SET paused_until = greatest(paused_until, due) WHERE role_name = r.role;
        CONTINUE WHEN FOUND;
        SELECT rolvaliduntil INTO own FROM pg_authid WHERE rolname = r.role;
        CONTINUE WHEN NOT FOUND;
        INSERT INTO public.server_login_pauses (role_name, own_valid_until, paused_until) VALUES (r.role, own, due);
        EXECUTE format('ALTER ROLE %I VALID UNTIL %L', r.role, closed);
        RAISE LOG 'watch: closed the logins of % until %: % passwords refused since %', r.role, due, r.tries,
          clock_timestamp() - b.login_window;
      END LOOP;

      -- Each pause over, the role's own VALID UNTIL back as it was (none is no date: ALTER ROLE
      -- can only give one), unless someone changed it meanwhile. A role left closed with no
      -- pause kept (a database restored from a backup holds the backup's pauses) was given no
      -- date by the program: it gets none back.
      FOR r IN SELECT p.role_name, p.own_valid_until, a.rolvaliduntil = closed AS is_closed
               FROM public.server_login_pauses p LEFT JOIN pg_authid a ON a.rolname = p.role_name
               WHERE p.paused_until <= clock_timestamp()
               UNION ALL
               SELECT a.rolname, NULL::timestamptz, true FROM pg_authid a
               WHERE a.rolname ~ users AND a.rolvaliduntil = closed
                 AND NOT EXISTS (SELECT 1 FROM public.server_login_pauses p WHERE p.role_name = a.rolname)
      LOOP
        IF r.is_closed AND r.own_valid_until IS NULL THEN
          UPDATE pg_catalog.pg_authid SET rolvaliduntil = NULL WHERE rolname = r.role_name;
        ELSIF r.is_closed THEN
          EXECUTE format('ALTER ROLE %I VALID UNTIL %L', r.role_name, r.own_valid_until);
        END IF;
        DELETE FROM public.server_login_pauses WHERE role_name = r.role_name;
        IF r.is_closed THEN
          RAISE LOG 'watch: opened the logins of % again', r.role_name;
        END IF;
      END LOOP;
    EXCEPTION WHEN OTHERS THEN
      -- What ends the other bounds goes on whatever the log held.
      RAISE LOG 'watch: the failed logins could not be read: %', SQLERRM;
    END;

    COMMIT;
    PERFORM pg_stat_clear_snapshot();
    PERFORM pg_sleep(1);
  END LOOP;
END
$watch$;
