-- The watch over a Fenvaro server database: run by the cluster's superuser in the database,
-- it goes on until its session is ended (tools/server.sh starts it with the server and again
-- whenever it stops). Every second it ends what the program's logins hold past the bounds of
-- the table server_watch_bounds (tools/server-roles.sql says which), whatever limits a session
-- set for itself, and notes each in the server's log. It ends what holds others up, never the
-- work waiting or working beside it: see the first step below. One statement: each pass
-- commits as it goes, so that the watch itself holds nothing back; its session is named after
-- the pass it is on (application_name), so that whoever waits for its outcome can tell a whole
-- pass went by. It also turns away for a while the logins from an address whose passwords were
-- refused too often (tools/server-roles.sql says how), reading the refusals from the server's log.
-- Each pass also gives the login's lists role back the defaults the roles script gives it.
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
  -- The sessions that waited behind one the watch ended, this pass (`freeing`) and the last
  -- (`freed`): let go only as that one went, each is given time to go on before its own time
  -- is judged (its transaction began while it waited), and no other is.
  freed integer[] := '{}';
  freeing integer[];
  -- The refused passwords read from the server's log (the lines up to `logpos` of `logfile`),
  -- each as the address it came from and its moment, for the bounds' window.
  logfile text;
  logpos bigint := 0;
  refused_from text[] := '{}';
  refused_at timestamptz[] := '{}';
  files text[];
  f text;
  size bigint;
  chunk bytea;
  cut integer;
  line text;
  m text[];
  -- The server's rules of who connects from where: tools/server.sh writes them without pauses
  -- (`hba_base`, beside the data); the watch writes the file the server reads (`hba`), each
  -- address paused first.
  hba constant text := current_setting('hba_file');
  hba_base constant text := current_setting('data_directory') || '/fenvaro-hba.conf';
  hba_now text;
  hba_lines text[];
  was text[];
  paused text[];
  due_of timestamptz[];
  tries_of bigint[];
  bad text;
  failed text;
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
    freeing := '{}';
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
      freeing := freeing || ARRAY(SELECT DISTINCT l.pid FROM pg_locks l
                                  WHERE NOT l.granted AND r.pid = ANY (pg_blocking_pids(l.pid)));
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
        AND (a.usename = lists OR a.usename ~ users) AND NOT a.pid = ANY (waiting) AND NOT a.pid = ANY (freeing || freed)
        AND NOT a.pid = ANY (gone)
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
    freed := freeing;
    IF to_regprocedure('public.server_bound_notify_queue()') IS NOT NULL THEN PERFORM public.server_end_list_sessions(); PERFORM public.server_bound_notify_queue(); END IF;
    -- The bounds' table is held no longer than this part of the pass: the roles script, which
    -- changes it, waits for the watch a moment at most.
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

    -- Refused passwords, slowed by the address that sends them, never by the role they name:
    -- no guesser keeps another workstation out. The log's JSON lines read as written (the rest
    -- of a file the server just left for the next day's first); a line read only once whole.
    -- Every refusal the server checked counts, whatever role it named; a connection turned
    -- away by a pause is refused before any password and is not counted. A client's own text
    -- (a role's or a database's name) stands in a line only with its quotes escaped, so the
    -- fields matched below are the server's. Nothing here waits for a lock a user may hold: the
    -- step reads files, writes one and asks the server to read it again; what it did is logged
    -- once done, and a failure leaves the other steps of the pass to go on.
    <<logins>>
    BEGIN
      PERFORM set_config('lock_timeout', '1s', true);
      EXIT logins WHEN pg_stat_file(hba_base, true) IS NULL; -- a server not set up by tools/server.sh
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
          CONTINUE WHEN position('"state_code":"28P01"' IN line) = 0;
          m := regexp_match(line, '^\{"timestamp":"([^"]+)",.*"remote_host":"([0-9A-Fa-f.:]{2,45})","remote_port":');
          CONTINUE WHEN m IS NULL;
          refused_from := refused_from || m[2];
          refused_at := refused_at || m[1]::timestamptz;
        END LOOP;
      END LOOP;
      SELECT coalesce(array_agg(u.r ORDER BY u.a), '{}'), coalesce(array_agg(u.a ORDER BY u.a), '{}')
        INTO refused_from, refused_at
        FROM unnest(refused_from, refused_at) u(r, a) WHERE u.a > clock_timestamp() - b.login_window;

      -- An address past its free tries is paused until its last refusal's pause is over.
      SELECT coalesce(array_agg(p.net ORDER BY p.net), '{}'), coalesce(array_agg(p.due ORDER BY p.net), '{}'),
             coalesce(array_agg(p.tries ORDER BY p.net), '{}')
        INTO paused, due_of, tries_of
        FROM (SELECT set_masklen(u.r::inet, CASE family(u.r::inet) WHEN 4 THEN 32 ELSE 128 END)::text AS net,
                     max(u.a) + least(b.login_pause_cap,
                                      interval '1 second' * power(2, least(count(*) - b.login_free_tries, 30))) AS due,
                     count(*) AS tries
              FROM unnest(refused_from, refused_at) u(r, a)
              GROUP BY 1 HAVING count(*) > b.login_free_tries) p
        WHERE p.due > clock_timestamp();

      -- The rules as the server should read them: each paused address turned away, then the
      -- set-up's own. Written and read again only when they changed (also by a set-up run
      -- meanwhile); a file the server could not read is never left for it.
      hba_now := pg_read_file(hba);
      hba_lines := ARRAY['# Fenvaro''s server: the watch writes this file from fenvaro-hba.conf, which tools/server.sh',
                         '# writes, with the addresses whose logins are paused turned away first.']
                   || ARRAY(SELECT format('host all all %s reject', n) FROM unnest(paused) n)
                   || ARRAY(SELECT l FROM regexp_split_to_table(rtrim(pg_read_file(hba_base), E'\n'), E'\n') l);
      IF hba_now <> array_to_string(hba_lines, E'\n') || E'\n' THEN
        was := ARRAY(SELECT x[1] FROM regexp_matches(hba_now, '^host all all (\S+) reject$', 'gn') x);
        EXECUTE format('COPY (SELECT unnest(%L::text[])) TO %L', hba_lines, hba);
        SELECT string_agg(DISTINCT error, '; ') INTO bad FROM pg_hba_file_rules WHERE error IS NOT NULL;
        IF bad IS NOT NULL THEN
          EXECUTE format('COPY (SELECT unnest(%L::text[])) TO %L',
                         regexp_split_to_array(rtrim(hba_now, E'\n'), E'\n'), hba);
          RAISE EXCEPTION 'the rules it wrote would not load: %', bad;
        END IF;
        IF NOT pg_reload_conf() THEN
          RAISE EXCEPTION 'the server was not told to read its rules again';
        END IF;
        FOR r IN SELECT p.net, p.due, p.tries FROM unnest(paused, due_of, tries_of) p(net, due, tries)
                 WHERE NOT p.net = ANY (was) LOOP
          RAISE LOG 'watch: paused the logins from % until %: % passwords refused since %', r.net, r.due, r.tries,
            clock_timestamp() - b.login_window;
        END LOOP;
        FOR r IN SELECT w AS net FROM unnest(was) w WHERE NOT w = ANY (paused) LOOP
          RAISE LOG 'watch: opened the logins from % again', r.net;
        END LOOP;
      END IF;
      failed := NULL;
    EXCEPTION WHEN OTHERS THEN
      -- What ends the other bounds goes on whatever this step met; the same failure is noted
      -- once, not every second.
      IF failed IS DISTINCT FROM SQLERRM THEN
        RAISE LOG 'watch: the failed logins could not be paused: %', SQLERRM;
      END IF;
      failed := SQLERRM;
    END logins;

    COMMIT;
    PERFORM pg_stat_clear_snapshot();
    PERFORM pg_sleep(1);
  END LOOP;
END
$watch$;
