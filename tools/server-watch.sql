-- The watch over a Fenvaro server database: run by the cluster's superuser in the database,
-- it goes on until its session is ended (tools/server.sh starts it with the server and again
-- whenever it stops). Every second it ends what the program's logins hold past the bounds of
-- the table server_watch_bounds (tools/server-roles.sql says which), whatever limits a session
-- set for itself, and notes each in the server's log. A session waiting for a lock is the
-- holder's to answer for, not its own (unless others wait behind it in turn); one that waited
-- as the pass began is left to the next, which sees it as it is once the holder is gone. One
-- statement: each pass commits as it goes, so that the watch itself holds nothing back. It
-- also closes for a while the logins of a role whose password was refused too often
-- (tools/server-roles.sql says how), reading the refusals from the server's log.
-- Each pass also gives the login's lists role back the defaults the roles script gives it.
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
  -- The database's sessions log only what ends them; the watch's notes are the server's own.
  PERFORM set_config('log_min_messages', 'log', false);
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
               -- A temporary file written before the session's transaction began (a held
               -- cursor's) is kept between its statements, however busy it keeps itself.
               WHEN a.usename <> lists
                    AND EXISTS (SELECT 1 FROM pg_ls_tmpdir() f
                                WHERE f.name LIKE 'pgsql_tmp' || a.pid || '.%'
                                  AND f.modification + interval '1 second' < coalesce(a.xact_start, clock_timestamp())
                                  AND f.modification < clock_timestamp() - b.idle_bound)
                 THEN 'it kept temporary files past its bound outside the transaction that wrote them'
               -- Idle, yet the server waits to send it something: notifications it listened
               -- for and does not read, which the server keeps for it meanwhile.
               WHEN a.state = 'idle' AND a.wait_event = 'ClientWrite' AND clock_timestamp() - a.state_change > b.idle_bound
                 THEN 'it read nothing the server sent it past its bound'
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
    -- Each transaction of a pass takes one of the watch's two tables: the roles script, which
    -- changes both in one, then never waits for the watch while the watch waits for it.
    COMMIT;

    -- The list role's defaults, which every workstation's login meets, as the roles script
    -- gave them (server_watch_bounds.list_settings), whatever the role gave itself since.
    BEGIN
      PERFORM set_config('lock_timeout', '1s', true);
      IF EXISTS (SELECT 1 FROM pg_db_role_setting s
                 WHERE s.setrole = to_regrole(lists) AND (s.setdatabase <> 0 OR s.setconfig IS DISTINCT FROM b.list_settings))
         OR (cardinality(b.list_settings) > 0
             AND NOT EXISTS (SELECT 1 FROM pg_db_role_setting s WHERE s.setrole = to_regrole(lists) AND s.setdatabase = 0)) THEN
        FOR f IN SELECT d.datname FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase
                 WHERE s.setrole = to_regrole(lists) LOOP
          EXECUTE format('ALTER ROLE %I IN DATABASE %I RESET ALL', lists, f);
        END LOOP;
        EXECUTE format('ALTER ROLE %I RESET ALL', lists);
        FOREACH f IN ARRAY b.list_settings LOOP
          EXECUTE format('ALTER ROLE %I SET %I = %L', lists, split_part(f, '=', 1), substr(f, strpos(f, '=') + 1));
        END LOOP;
        RAISE LOG 'watch: gave % back the defaults the roles script sets', lists;
      END IF;
    EXCEPTION WHEN OTHERS THEN
      RAISE LOG 'watch: the defaults of % could not be given back: %', lists, SQLERRM;
    END;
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
