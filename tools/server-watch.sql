-- The watch over a Fenvaro server database: run by the cluster's superuser in the database,
-- it goes on until its session is ended (tools/server.sh starts it with the server and again
-- whenever it stops). Every second it ends what the program's logins hold past the bounds of
-- the table server_watch_bounds (tools/server-roles.sql says which), whatever limits a session
-- set for itself, and notes each in the server's log. It ends what holds others up, never the
-- work waiting or working beside it. It also turns away for a while the logins from an address
-- whose passwords were refused too often (tools/server-roles.sql says how), reading the
-- refusals from the server's log, and gives the login's lists role back the defaults the roles
-- script gives it.
--
-- Each step is a function of this session's own (pg_temp: nothing of the watch stays in the
-- database, nor is anyone else's to call), which a test may call with input of its own; the
-- last statement, `CALL pg_temp.watch()`, runs the passes. Each pass commits as it goes, so
-- that the watch itself holds nothing back; its session is named after the pass it is on
-- (application_name), so that whoever waits for its outcome can tell a whole pass went by,
-- and names the steps that fail. A step that fails leaves the others to go on; its failure is
-- said once (a warning, to the server's log and to whoever runs the watch: tools/server.sh
-- keeps them in watch.log and `tools/server.sh status` shows them), and so is its recovery.

-- A text the server wrote as a client's address, as an address; nothing for one it is not.
CREATE FUNCTION pg_temp.watch_address(a text) RETURNS inet LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN a::inet;
EXCEPTION WHEN OTHERS THEN
  RETURN NULL;
END
$$;

-- What holds others up. Each pass judges every session that others wait behind, directly or
-- through others, each on its own: nobody hides a hold behind waiting sessions fed to the
-- watch, and nobody waiting in front of a hold answers for it.
--   * A lock of a table of the database stronger than a row's writing, held or asked, is no
--     save's or report's: the one who holds or asks it is ended as soon as anyone waits
--     behind it (a request for it waiting behind a reader would otherwise hold up every
--     reader and writer of the table queued after it).
--   * A reading transaction (no write, no lock but its reading ones) holds up nothing the
--     program asks: a long list read page by page is left alone.
--   * A transaction that others wait behind, idle past lock_bound between its statements, is
--     holding, not working: ended. The program sends a save's statements one after another
--     and asks nothing of its user while a transaction is open.
--   * Whatever it does (working, idling, sending statement after statement), a user holds
--     what others wait for work_bound at most, counted by his role: from the pass that first
--     saw one of his sessions hold others up, for as long as one of them does pass after pass,
--     and, once the watch ended one, for work_bound after (the next session he had waiting
--     takes the lock at once, and is ended at once). work_bound is below the program's own
--     wait for the write lock: another workstation's save waits less than that, whatever a
--     user sends; and above the program's longest save.
-- A session waiting for an ordinary lock (a save for the write lock, a row another writes) is
-- ordinary work waiting: what it waits behind is judged, not it.
-- `held` is what the watch keeps between passes: per role, since when it holds others up, the
-- last pass (`pass` is this one) that saw it do so and, once one of its sessions was ended,
-- until when its next one answers for the same hold. Answers the sessions ended, and those
-- that waited behind them.
CREATE FUNCTION pg_temp.watch_end_holds(b public.server_watch_bounds, pass bigint, INOUT held jsonb, OUT gone integer[],
                                         OUT freeing integer[])
LANGUAGE plpgsql AS $$
DECLARE
  lists constant text := current_database() || '_login';
  users constant text := '^' || current_database() || '_user[0-9]+$';
  moment constant timestamptz := clock_timestamp();
  r record;
  since timestamptz;
  why text;
BEGIN
  gone := '{}';
  freeing := '{}';
  -- A hold not seen on the last pass is over (but for a role whose session was just ended).
  held := coalesce((SELECT jsonb_object_agg(k, v) FROM jsonb_each(held) e(k, v)
                    WHERE (v ->> 'pass')::bigint >= pass - 1 OR (v ->> 'until')::timestamptz > moment), '{}');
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
             WHEN a.state LIKE 'idle in transaction%' AND moment - a.state_change > b.lock_bound
               THEN 'it held what others waited for, idle past its bound'
             WHEN a.usename = lists AND moment - a.xact_start > b.list_bound
               THEN 'its transaction held what others waited for past its bound'
             WHEN a.pid IN (SELECT pid FROM waiting)
               THEN NULL
             ELSE ''
           END AS why
    FROM pg_stat_activity a
    WHERE a.pid IN (SELECT pid FROM behind)
      AND a.backend_type = 'client backend' AND a.pid <> pg_backend_pid()
      AND (a.usename = lists OR a.usename ~ users)
  LOOP
    CONTINUE WHEN r.why IS NULL;
    why := nullif(r.why, '');
    IF why IS NULL THEN
      -- It holds others up, waiting for nothing itself: its role's time runs.
      since := coalesce((held -> r.usename ->> 'since')::timestamptz, moment);
      held := held || jsonb_build_object(r.usename, jsonb_build_object(
                'since', since, 'pass', pass, 'until', held -> r.usename -> 'until'));
      CONTINUE WHEN moment - since <= b.work_bound;
      why := 'its user held what others waited for past his bound';
    END IF;
    freeing := freeing || ARRAY(SELECT DISTINCT l.pid FROM pg_locks l
                                WHERE NOT l.granted AND r.pid = ANY (pg_blocking_pids(l.pid)));
    IF pg_terminate_backend(r.pid) THEN
      gone := gone || r.pid;
      RAISE LOG 'watch: ended the session of % (process %): %', r.usename, r.pid, why;
      IF held ? r.usename THEN
        -- His next session holding others up meanwhile answers for the same hold.
        held := jsonb_set(held, ARRAY[r.usename, 'until'], to_jsonb(moment + b.work_bound));
      END IF;
    END IF;
  END LOOP;
  held := coalesce((SELECT jsonb_object_agg(k, v) FROM jsonb_each(held) e(k, v)
                    WHERE (v ->> 'pass')::bigint >= pass OR (v ->> 'until')::timestamptz > moment), '{}');
END
$$;

-- What idles or runs past its bound, whatever waits: a statement running past statement_bound
-- is cancelled, and its session ended at twice that; and the sessions named below. `cancelled`
-- is what the watch keeps between passes: the statements it cancelled, each as its process
-- and start (one that runs on regardless is ended, never one the watch did not cancel first).
-- `spared`: the sessions waiting, and those the last two passes let go by ending what they
-- waited behind (their transaction began while they waited: each is given time to go on
-- before its own time is judged).
CREATE FUNCTION pg_temp.watch_end_idle(b public.server_watch_bounds, INOUT cancelled text[], spared integer[])
LANGUAGE plpgsql AS $$
DECLARE
  lists constant text := current_database() || '_login';
  users constant text := '^' || current_database() || '_user[0-9]+$';
  r record;
  seen text[] := '{}';
BEGIN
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
      AND (a.usename = lists OR a.usename ~ users)
      AND NOT a.pid = ANY (spared || ARRAY(SELECT DISTINCT l.pid FROM pg_locks l WHERE NOT l.granted))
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
END
$$;

-- The list role's defaults, which every workstation's login meets, as the roles script gave
-- them (server_watch_bounds.list_settings), whatever the role gave itself since.
CREATE FUNCTION pg_temp.watch_list_defaults(b public.server_watch_bounds) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  lists constant text := current_database() || '_login';
  f text;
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
END
$$;

-- The server's log, JSON lines, read on from where the watch left it (`logfile`, `logpos`):
-- the rest of a file the server just left for the next day's first, 8 MB at most a pass, a
-- line only once whole. A watch that has no place yet begins at the end of the current file.
CREATE FUNCTION pg_temp.watch_read_log(INOUT logfile text, INOUT logpos bigint, OUT lines text) LANGUAGE plpgsql AS $$
DECLARE
  current text := pg_current_logfile('jsonlog');
  f text;
  size bigint;
  chunk bytea;
  cut integer;
BEGIN
  lines := '';
  IF logfile IS NULL AND current IS NOT NULL THEN
    logfile := current;
    logpos := coalesce((pg_stat_file(current, true)).size, 0);
  END IF;
  FOREACH f IN ARRAY CASE WHEN current IS NULL THEN ARRAY[logfile] WHEN logfile <> current THEN ARRAY[logfile, current]
                          ELSE ARRAY[current] END LOOP
    CONTINUE WHEN f IS NULL;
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
    lines := lines || encode(substring(chunk FROM 1 FOR cut), 'escape');
  END LOOP;
END
$$;

-- The addresses of the refused passwords in lines of the server's JSON log, one a refusal.
-- Every refusal the server checked counts, whatever role it named; a connection turned away by
-- a pause is refused before any password and is not counted. A client's own text (a role's or
-- a database's name) stands in a line only with its quotes escaped, so the fields matched
-- here are the server's; a line whose address is none is passed over.
CREATE FUNCTION pg_temp.watch_refusals(lines text) RETURNS SETOF inet LANGUAGE plpgsql AS $$
DECLARE
  line text;
  m text[];
  a inet;
BEGIN
  FOR line IN SELECT regexp_split_to_table(lines, E'\n') LOOP
    CONTINUE WHEN position('"state_code":"28P01"' IN line) = 0;
    m := regexp_match(line, '^\{"timestamp":"[^"]+",.*"remote_host":"([0-9A-Fa-f.:]{2,45})","remote_port":');
    CONTINUE WHEN m IS NULL;
    a := pg_temp.watch_address(m[1]);
    CONTINUE WHEN a IS NULL;
    RETURN NEXT set_masklen(a, CASE family(a) WHEN 4 THEN 32 ELSE 128 END);
  END LOOP;
END
$$;

-- The refusals of the window at `moment` (`refused_from`, `refused_at`), with those of `lines`
-- (the log read on) dated `moment`, when the watch read them: one read late, behind a long log
-- or after the watch's own stop, still counts in full. The latest 64 of an address at most.
CREATE FUNCTION pg_temp.watch_refused(b public.server_watch_bounds, lines text, moment timestamptz,
                                      INOUT refused_from inet[], INOUT refused_at timestamptz[])
LANGUAGE plpgsql AS $$
DECLARE
  fresh constant inet[] := ARRAY(SELECT pg_temp.watch_refusals(lines));
BEGIN
  SELECT coalesce(array_agg(u.r ORDER BY u.a, u.r), '{}'), coalesce(array_agg(u.a ORDER BY u.a, u.r), '{}')
    INTO refused_from, refused_at
    FROM (SELECT x.r, x.a, row_number() OVER (PARTITION BY x.r ORDER BY x.a DESC) AS n
          FROM unnest(refused_from || fresh, refused_at || array_fill(moment, ARRAY[cardinality(fresh)])) x(r, a)
          WHERE x.a > moment - b.login_window) u
    WHERE u.n <= 64;
END
$$;

-- The addresses to pause at `moment`, from the refusals: an address past its free tries in the
-- window is paused until its last refusal's pause is over, a pause doubling with each
-- refusal past them up to login_pause_cap.
CREATE FUNCTION pg_temp.watch_pauses(b public.server_watch_bounds, refused_from inet[], refused_at timestamptz[], moment timestamptz)
RETURNS TABLE (net text, due timestamptz, tries bigint) LANGUAGE sql AS $$
  SELECT p.net, p.due, p.tries
  FROM (SELECT u.r::text AS net,
               max(u.a) + least(b.login_pause_cap, interval '1 second' * power(2, least(count(*) - b.login_free_tries, 30))) AS due,
               count(*) AS tries
        FROM unnest(refused_from, refused_at) u(r, a)
        WHERE u.a > moment - b.login_window AND u.a <= moment
        GROUP BY 1 HAVING count(*) > b.login_free_tries) p
  WHERE p.due > moment
  ORDER BY p.net
$$;

-- The server's rules of who connects from where: tools/server.sh writes them without pauses
-- (fenvaro-hba.conf, beside the data); this writes the file the server reads (pg_hba.conf),
-- each paused address turned away first, then the set-up's own. Written and read again only
-- when they changed (also by a set-up run meanwhile); a file the server could not read is
-- never left for it. A file of the set-up's that cannot be read leaves the rules as they are.
CREATE FUNCTION pg_temp.watch_write_rules(b public.server_watch_bounds, paused text[], due_of timestamptz[], tries_of bigint[])
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  hba constant text := current_setting('hba_file');
  hba_base constant text := current_setting('data_directory') || '/fenvaro-hba.conf';
  hba_now text := pg_read_file(hba);
  hba_lines text[];
  was text[];
  bad text;
  r record;
BEGIN
  hba_lines := ARRAY['# Fenvaro''s server: the watch writes this file from fenvaro-hba.conf, which tools/server.sh',
                     '# writes, with the addresses whose logins are paused turned away first.']
               || ARRAY(SELECT format('host all all %s reject', n) FROM unnest(paused) n)
               || ARRAY(SELECT l FROM regexp_split_to_table(rtrim(pg_read_file(hba_base), E'\n'), E'\n') l);
  IF hba_now = array_to_string(hba_lines, E'\n') || E'\n' THEN
    RETURN;
  END IF;
  was := ARRAY(SELECT x[1] FROM regexp_matches(hba_now, '^host all all (\S+) reject$', 'gn') x);
  EXECUTE format('COPY (SELECT unnest(%L::text[])) TO %L', hba_lines, hba);
  SELECT string_agg(DISTINCT error, '; ') INTO bad FROM pg_hba_file_rules WHERE error IS NOT NULL;
  IF bad IS NOT NULL THEN
    EXECUTE format('COPY (SELECT unnest(%L::text[])) TO %L', regexp_split_to_array(rtrim(hba_now, E'\n'), E'\n'), hba);
    RAISE EXCEPTION 'the rules it wrote would not load: %', bad;
  END IF;
  IF NOT pg_reload_conf() THEN
    RAISE EXCEPTION 'the server was not told to read its rules again';
  END IF;
  FOR r IN SELECT p.net, p.due, p.tries FROM unnest(paused, due_of, tries_of) p(net, due, tries) WHERE NOT p.net = ANY (was) LOOP
    RAISE LOG 'watch: paused the logins from % until %: % passwords refused since %', r.net, r.due, r.tries,
      clock_timestamp() - b.login_window;
  END LOOP;
  FOR r IN SELECT w AS net FROM unnest(was) w WHERE NOT w = ANY (paused) LOOP
    RAISE LOG 'watch: opened the logins from % again', r.net;
  END LOOP;
END
$$;

-- Where the watch is in the log, and the refusals of the window it read, kept beside the data
-- (fenvaro-watch.place) so that a watch begun again, also after the server's restart, goes on
-- from there: it neither reads the day again nor forgets whom it pauses.
CREATE FUNCTION pg_temp.watch_place_file() RETURNS text LANGUAGE sql AS $$
  SELECT current_setting('data_directory') || '/fenvaro-watch.place'
$$;
CREATE FUNCTION pg_temp.watch_keep_place(logfile text, logpos bigint, refused_from inet[], refused_at timestamptz[])
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('COPY (SELECT %L, %L UNION ALL SELECT r::text, a::text FROM unnest(%L::inet[], %L::timestamptz[]) u(r, a)) TO %L',
                 logfile, logpos, refused_from, refused_at, pg_temp.watch_place_file());
END
$$;
CREATE FUNCTION pg_temp.watch_kept_place(OUT logfile text, OUT logpos bigint, OUT refused_from inet[], OUT refused_at timestamptz[])
LANGUAGE plpgsql AS $$
DECLARE
  kept text[];
BEGIN
  refused_from := '{}';
  refused_at := '{}';
  kept := regexp_split_to_array(rtrim(coalesce(pg_read_file(pg_temp.watch_place_file(), 0, 16777216, true), ''), E'\n'), E'\n');
  IF kept[1] IS NULL OR kept[1] !~ E'^[^\t]+\t[0-9]+$' THEN
    RETURN; -- none yet, or not whole
  END IF;
  logfile := split_part(kept[1], E'\t', 1);
  logpos := split_part(kept[1], E'\t', 2)::bigint;
  SELECT coalesce(array_agg(pg_temp.watch_address(split_part(k, E'\t', 1)) ORDER BY n), '{}'),
         coalesce(array_agg(split_part(k, E'\t', 2)::timestamptz ORDER BY n), '{}')
    INTO refused_from, refused_at
    FROM unnest(kept[2:]) WITH ORDINALITY x(k, n)
    WHERE pg_temp.watch_address(split_part(k, E'\t', 1)) IS NOT NULL;
EXCEPTION WHEN OTHERS THEN
  logfile := NULL;
  logpos := NULL;
  refused_from := '{}';
  refused_at := '{}';
END
$$;

-- Says once that a step fails (and how), and once that it works again: a warning, to the
-- server's log and to whoever runs the watch. Answers the steps that fail now.
CREATE FUNCTION pg_temp.watch_noted(failing jsonb, step text, failure text) RETURNS jsonb LANGUAGE plpgsql AS $$
BEGIN
  IF failure IS NOT NULL AND failing ->> step IS DISTINCT FROM failure THEN
    RAISE WARNING 'watch: % fails: %', step, failure;
    RETURN failing || jsonb_build_object(step, failure);
  ELSIF failure IS NULL AND failing ? step THEN
    RAISE WARNING 'watch: % works again', step;
    RETURN failing - step;
  END IF;
  RETURN failing;
END
$$;

CREATE PROCEDURE pg_temp.watch() LANGUAGE plpgsql AS $$
DECLARE
  hba_base constant text := current_setting('data_directory') || '/fenvaro-hba.conf';
  b public.server_watch_bounds;
  pass bigint := 0;
  failing jsonb := '{}';
  held jsonb := '{}';
  gone integer[];
  freeing integer[];
  freed integer[] := '{}';
  cancelled text[] := '{}';
  logfile text;
  logpos bigint;
  refused_from inet[] := '{}';
  refused_at timestamptz[] := '{}';
  kept text;
  paused text[];
  due_of timestamptz[];
  tries_of bigint[];
BEGIN
  -- One watch at a time (a lock of the two-number kind, which the data layer's one-number
  -- locks never meet); one whose client is gone ends within seconds.
  IF NOT pg_try_advisory_lock(1717920118, 1) THEN
    RETURN;
  END IF;
  PERFORM set_config('client_connection_check_interval', '5s', false);
  PERFORM set_config('datestyle', 'ISO, YMD', false);
  -- The database's sessions log only what ends them; the watch's notes and warnings are the
  -- server's own.
  PERFORM set_config('log_min_messages', 'warning', false);
  SELECT k.* INTO logfile, logpos, refused_from, refused_at FROM pg_temp.watch_kept_place() k;
  kept := logfile || '/' || logpos || '/' || cardinality(refused_from);
  LOOP
    SELECT * INTO b FROM public.server_watch_bounds LIMIT 1;
    pass := pass + 1;
    PERFORM set_config('application_name',
                       'fenvaro watch, pass ' || pass
                       || coalesce(', failing: ' || (SELECT string_agg(k, ', ' ORDER BY k) FROM jsonb_object_keys(failing) k), ''),
                       false);

    BEGIN
      SELECT h.held, h.gone, h.freeing INTO held, gone, freeing FROM pg_temp.watch_end_holds(b, pass, held) h;
      failing := pg_temp.watch_noted(failing, 'holds', NULL);
    EXCEPTION WHEN OTHERS THEN
      failing := pg_temp.watch_noted(failing, 'holds', SQLERRM);
      gone := '{}';
      freeing := '{}';
    END;
    BEGIN
      cancelled := pg_temp.watch_end_idle(b, cancelled, gone || freeing || freed);
      failing := pg_temp.watch_noted(failing, 'idle', NULL);
    EXCEPTION WHEN OTHERS THEN
      failing := pg_temp.watch_noted(failing, 'idle', SQLERRM);
    END;
    freed := freeing;
    -- The login's list sessions and the notification queue: steps the roles script lays down,
    -- so a server started before its set-up ran again still watches the rest.
    IF to_regprocedure('public.server_move_notify_queue()') IS NOT NULL THEN
      BEGIN
        PERFORM public.server_end_list_sessions();
        failing := pg_temp.watch_noted(failing, 'list sessions', NULL);
      EXCEPTION WHEN OTHERS THEN
        failing := pg_temp.watch_noted(failing, 'list sessions', SQLERRM);
      END;
      BEGIN
        PERFORM public.server_move_notify_queue();
        failing := pg_temp.watch_noted(failing, 'queue', NULL);
      EXCEPTION WHEN OTHERS THEN
        failing := pg_temp.watch_noted(failing, 'queue', SQLERRM);
      END;
    END IF;
    -- The bounds' table is held no longer than this part of the pass: the roles script, which
    -- changes it, waits for the watch a moment at most.
    COMMIT;

    BEGIN
      PERFORM pg_temp.watch_list_defaults(b);
      failing := pg_temp.watch_noted(failing, 'lists', NULL);
    EXCEPTION WHEN OTHERS THEN
      failing := pg_temp.watch_noted(failing, 'lists', SQLERRM);
    END;
    -- Judged once the queue was moved on past whoever left it (the commit above).
    IF to_regprocedure('public.server_bound_notify_queue()') IS NOT NULL THEN
      BEGIN
        PERFORM public.server_bound_notify_queue();
        failing := pg_temp.watch_noted(failing, 'notify', NULL);
      EXCEPTION WHEN OTHERS THEN
        failing := pg_temp.watch_noted(failing, 'notify', SQLERRM);
      END;
    END IF;
    COMMIT;

    -- Refused passwords, slowed by the address that sends them, never by the role they name:
    -- no guesser keeps another workstation out. Nothing here waits for a lock a user may hold:
    -- the steps read files, write two and ask the server to read one again; what they did is
    -- logged once done. (Skipped on a server not set up by tools/server.sh.)
    IF (pg_stat_file(hba_base, true)).size IS NOT NULL THEN
      BEGIN
        PERFORM set_config('lock_timeout', '1s', true);
        SELECT r.logfile, r.logpos, f.refused_from, f.refused_at INTO logfile, logpos, refused_from, refused_at
          FROM pg_temp.watch_read_log(logfile, logpos) r,
               pg_temp.watch_refused(b, r.lines, clock_timestamp(), refused_from, refused_at) f;
        IF kept IS DISTINCT FROM logfile || '/' || logpos || '/' || cardinality(refused_from) THEN
          PERFORM pg_temp.watch_keep_place(logfile, logpos, refused_from, refused_at);
          kept := logfile || '/' || logpos || '/' || cardinality(refused_from);
        END IF;
        failing := pg_temp.watch_noted(failing, 'log', NULL);
      EXCEPTION WHEN OTHERS THEN
        failing := pg_temp.watch_noted(failing, 'log', SQLERRM);
      END;
      BEGIN
        PERFORM set_config('lock_timeout', '1s', true);
        SELECT coalesce(array_agg(p.net), '{}'), coalesce(array_agg(p.due), '{}'), coalesce(array_agg(p.tries), '{}')
          INTO paused, due_of, tries_of
          FROM pg_temp.watch_pauses(b, refused_from, refused_at, clock_timestamp()) p;
        PERFORM pg_temp.watch_write_rules(b, paused, due_of, tries_of);
        failing := pg_temp.watch_noted(failing, 'pauses', NULL);
      EXCEPTION WHEN OTHERS THEN
        failing := pg_temp.watch_noted(failing, 'pauses', SQLERRM);
      END;
    END IF;

    COMMIT;
    PERFORM pg_stat_clear_snapshot();
    PERFORM pg_sleep(1);
  END LOOP;
END
$$;

CALL pg_temp.watch();
