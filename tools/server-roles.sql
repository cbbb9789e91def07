-- Who may do what on a Fenvaro server database. Run by the cluster's superuser in the database
-- once the schema owner has laid the schema down, and again after every change of the schema
-- (tools/server.sh does both); a run changes nothing that is already so.
--
-- Roles, each named after the database (<db> below), so that one cluster can keep several:
--   <db>_owner  owns the database, its tables and its functions; no workstation logs in as it
--               (the server takes it over its socket only).
--   <db>_login  reads the login's lists: the homes' and users' names and the stored version,
--               nothing else. Its password is its name: it opens no door.
--   <db>_users  what every program user may do: read and write rows, never the schema; the
--               running sums and the indexes the rules keep are written by the rules alone.
--   <db>_user<N> program user N (tblUsers.User_ID), a member of <db>_users, with the password
--               its user chose (the server keeps the verifier; tblUsers keeps none).
-- A user of a home writes only rows of that home; the administration's users and user 1 write
-- every row. The users' table and the rights are written only by the holder of the rights
-- screen (user 1); every user changes his own password.

SET client_min_messages = warning;

DO $roles$
DECLARE
  db constant text := current_database();
  owner constant text := db || '_owner';
  lists constant text := db || '_login';
  users constant text := db || '_users';
  r record;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = owner) THEN
    RAISE EXCEPTION 'the schema owner % is missing', owner;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = users) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', users);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = lists) THEN
    EXECUTE format('CREATE ROLE %I', lists);
  END IF;
  EXECUTE format('ALTER ROLE %I LOGIN NOINHERIT PASSWORD %L', lists, lists);
  -- The owner makes and changes the users' roles during this script only: its end gives that
  -- to <db>_keeper, through the users' table's triggers.
  EXECUTE format('ALTER ROLE %I NOSUPERUSER CREATEROLE', owner);
  EXECUTE format('ALTER DATABASE %I OWNER TO %I', db, owner);

  -- Nobody but these may connect; nobody may make objects, temporary ones included (a
  -- temporary object would come first in a function's search of names).
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', db);
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I, %I', db, lists, users);
  REVOKE ALL ON SCHEMA public FROM PUBLIC;
  EXECUTE format('GRANT USAGE ON SCHEMA public TO %I, %I', lists, users);

  -- Rows of every table and view, read and written.
  FOR r IN SELECT c.oid::regclass AS t FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm') LOOP
    EXECUTE format('REVOKE ALL ON %s FROM PUBLIC, %I, %I', r.t, lists, users);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO %I', r.t, users);
  END LOOP;
  -- What the rules keep (running sums, the names' index) and what the set-up writes: read only.
  FOR r IN SELECT c.oid::regclass AS t FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v')
             AND (lower(c.relname) IN ('tblmoneysums', 'tblstocksums', 'tblmonthsums', 'tblactivitysums',
                                       'tblactivitydaysums', 'tblvisitsums', 'tblspendingsums', 'personnamesearch',
                                       'schemascripts', 'tblappscreen')
                  OR lower(c.relname) LIKE 'vw%summoves') LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON %s FROM %I', r.t, users);
  END LOOP;
  FOR r IN SELECT c.oid::regclass AS t FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'S' LOOP
    EXECUTE format('REVOKE ALL ON %s FROM PUBLIC', r.t);
    EXECUTE format('GRANT USAGE, SELECT ON %s TO %I', r.t, users);
  END LOOP;

  -- The login's lists, column by column.
  EXECUTE format('GRANT SELECT (Dep_ID, Dep_Name) ON tblDepartment TO %I', lists);
  EXECUTE format('GRANT SELECT (User_ID, User_Name, Dep_ID, AppVerision) ON tblUsers TO %I', lists);
  EXECUTE format('GRANT SELECT ON SchemaScripts TO %I', lists);

  -- The rules run as the owner: a user who may not write the running sums still moves them
  -- through the documents, and no user can reach round a rule.
  FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p
           WHERE p.pronamespace = 'public'::regnamespace AND p.prorettype = 'trigger'::regtype AND NOT p.prosecdef LOOP
    EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER', r.f);
  END LOOP;
END
$roles$;

-- The program user the session logged in as, or Null for any other role.
CREATE OR REPLACE FUNCTION server_session_user_id() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  prefix constant text := current_database() || '_user';
  rest text;
BEGIN
  IF left(session_user, length(prefix)) <> prefix THEN
    RETURN NULL;
  END IF;
  rest := substr(session_user, length(prefix) + 1);
  IF rest !~ '^[0-9]{1,5}$' THEN
    RETURN NULL;
  END IF;
  RETURN rest::integer;
END
$$;

-- Whether the session's role set the database up: its owner or a superuser.
CREATE OR REPLACE FUNCTION server_session_is_keeper() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT session_user = current_database() || '_owner'
      OR EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
$$;

-- An earlier set-up's test of a user's screens: the users' table asks it no more.
DROP FUNCTION IF EXISTS server_user_holds_screen(integer, integer);

-- The home whose rows the session's user writes: Null for every home (user 1, the
-- administration's users, the set-up), -1 for a session that may write none.
CREATE OR REPLACE FUNCTION server_session_home() RETURNS integer
LANGUAGE plpgsql STABLE SECURITY DEFINER AS $$
DECLARE
  who constant integer := public.server_session_user_id();
  home integer;
  kind integer;
BEGIN
  IF who IS NULL THEN
    RETURN CASE WHEN public.server_session_is_keeper() THEN NULL ELSE -1 END;
  END IF;
  IF who = 1 THEN
    RETURN NULL;
  END IF;
  SELECT u.Dep_ID INTO home FROM public.tblUsers u WHERE u.User_ID = who;
  IF NOT FOUND THEN
    RETURN -1;
  END IF;
  IF home IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT d.Dep_Type INTO kind FROM public.tblDepartment d WHERE d.Dep_ID = home;
  -- An administration (department type 1) works on every home.
  RETURN CASE WHEN kind = 1 THEN NULL ELSE home END;
END
$$;

-- The users' table: a user is added, changed or removed by the holder of the rights screen
-- alone, user 1 (who is never removed): whoever may add a user may make him one of the
-- administration, who writes every home's rows, and give him rights. Every user changes his
-- own password. A password written to the table becomes the password of the user's role and
-- is not kept.
CREATE OR REPLACE FUNCTION server_users_write() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
DECLARE
  who constant integer := public.server_session_user_id();
  keeper constant boolean := public.server_session_is_keeper();
  administrator constant boolean := keeper OR who = 1;
  role text;
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF NOT administrator OR OLD.User_ID = 1 THEN
      RAISE EXCEPTION 'permission denied: only the users'' administrator removes a user' USING ERRCODE = '42501';
    END IF;
    RETURN OLD;
  END IF;
  IF TG_OP = 'INSERT' AND NOT administrator THEN
    RAISE EXCEPTION 'permission denied: only the users'' administrator adds a user' USING ERRCODE = '42501';
  END IF;
  IF TG_OP = 'UPDATE' AND NOT administrator THEN
    IF (NEW.User_ID, NEW.User_Name, NEW.Sec_Level, NEW.Dep_ID, NEW.EmpID, NEW.AppVerision, NEW.HostName, NEW.HostLogin, NEW.HostPassword)
       IS DISTINCT FROM
       (OLD.User_ID, OLD.User_Name, OLD.Sec_Level, OLD.Dep_ID, OLD.EmpID, OLD.AppVerision, OLD.HostName, OLD.HostLogin, OLD.HostPassword)
       OR who IS DISTINCT FROM OLD.User_ID THEN
      RAISE EXCEPTION 'permission denied: only the users'' administrator changes a user' USING ERRCODE = '42501';
    END IF;
  END IF;
  role := current_database() || '_user' || NEW.User_ID;
  IF TG_OP = 'UPDATE' AND NEW.User_ID <> OLD.User_ID THEN
    RAISE EXCEPTION 'a user keeps his number' USING ERRCODE = '23514';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role) THEN
    EXECUTE format('CREATE ROLE %I LOGIN CONNECTION LIMIT 20 IN ROLE %I', role, current_database() || '_users');
  END IF;
  IF coalesce(NEW.User_Password, '') <> '' THEN
    -- A workstation sends the server's verifier of the password, never the password: no
    -- statement, and no log of a statement that failed, holds what was typed. (A password an
    -- older set-up kept as typed is given by the set-up itself.)
    IF NOT keeper AND NEW.User_Password COLLATE "C" !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
      RAISE EXCEPTION 'a password is set as the server''s verifier of it, never as typed' USING ERRCODE = '22023';
    END IF;
    EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', role, NEW.User_Password);
  END IF;
  NEW.User_Password := NULL;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION server_users_removed() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  EXECUTE format('DROP ROLE IF EXISTS %I', current_database() || '_user' || OLD.User_ID);
  RETURN NULL;
END
$$;

-- The rights: set by the holder of the rights screen alone, user 1 (with the user he adds,
-- and gone with the user he removes).
CREATE OR REPLACE FUNCTION server_rights_write() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
DECLARE
  who constant integer := public.server_session_user_id();
BEGIN
  IF public.server_session_is_keeper() OR who = 1 THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  RAISE EXCEPTION 'permission denied: only the users'' administrator sets rights' USING ERRCODE = '42501';
END
$$;

DO $owned$
DECLARE
  owner constant text := current_database() || '_owner';
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['server_session_user_id()', 'server_session_is_keeper()',
                           'server_session_home()', 'server_users_write()', 'server_users_removed()', 'server_rights_write()'] LOOP
    EXECUTE format('ALTER FUNCTION public.%s OWNER TO %I', f, owner);
    -- What they tell of a user's rights and home is for the program's users only.
    EXECUTE format('REVOKE ALL ON FUNCTION public.%s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION public.%s TO %I', f, current_database() || '_users');
  END LOOP;
END
$owned$;

DROP TRIGGER IF EXISTS server_users_write ON tblUsers;
CREATE TRIGGER server_users_write BEFORE INSERT OR UPDATE OR DELETE ON tblUsers
  FOR EACH ROW EXECUTE FUNCTION server_users_write();
DROP TRIGGER IF EXISTS server_users_removed ON tblUsers;
CREATE TRIGGER server_users_removed AFTER DELETE ON tblUsers
  FOR EACH ROW EXECUTE FUNCTION server_users_removed();
DROP TRIGGER IF EXISTS server_rights_write ON tblJunkUsersScreens;
CREATE TRIGGER server_rights_write BEFORE INSERT OR UPDATE OR DELETE ON tblJunkUsersScreens
  FOR EACH ROW EXECUTE FUNCTION server_rights_write();

-- Every user's row gets its role; a password still kept as typed (a database of an older
-- set-up) becomes the role's password and leaves the table.
UPDATE tblUsers SET User_Password = User_Password;

-- A role of a user the table does not hold (a database put back from a backup older than the
-- user) logs in no more.
DO $gone$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT rolname FROM pg_roles
           WHERE rolname ~ ('^' || current_database() || '_user[0-9]{1,5}$')
             AND NOT EXISTS (SELECT 1 FROM tblUsers u WHERE rolname = current_database() || '_user' || u.User_ID) LOOP
    EXECUTE format('DROP ROLE %I', r.rolname);
  END LOOP;
END
$gone$;

-- A home's users write only rows of their home: its documents (as the issuing or the
-- receiving home), their lines, its calls, its books of numbers, its staff and its debits.
-- Every user reads every row, as the reports of every home need.
DO $homes$
DECLARE
  users constant text := current_database() || '_users';
  mine text;
  r record;
BEGIN
  FOR r IN SELECT c.oid::regclass AS t, lower(c.relname) AS name,
                  (SELECT lower(a.attname) FROM pg_attribute a
                   WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
                     AND lower(a.attname) IN ('trans_header_id', 'transhead_id') LIMIT 1) AS header
           FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' LOOP
    IF r.name = 'tbltransheaders' THEN
      mine := 'public.server_session_home() IS NULL OR Dep_ID = public.server_session_home() OR Dest_ID = public.server_session_home()';
    ELSIF r.name IN ('tblcaller_details', 'tbljunkbooksno', 'tbljunkeda3no', 'tbldep_debits', 'tblemployees') THEN
      mine := 'public.server_session_home() IS NULL OR Dep_ID = public.server_session_home()';
    ELSIF r.header IS NOT NULL THEN
      mine := format('public.server_session_home() IS NULL OR EXISTS (SELECT 1 FROM public.tblTransHeaders h '
                     'WHERE h.Trans_Head_ID = %I AND (h.Dep_ID = public.server_session_home() '
                     'OR h.Dest_ID = public.server_session_home()))', r.header);
    ELSE
      CONTINUE;
    END IF;
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', r.t);
    EXECUTE format('DROP POLICY IF EXISTS home_reads ON %s', r.t);
    EXECUTE format('DROP POLICY IF EXISTS home_adds ON %s', r.t);
    EXECUTE format('DROP POLICY IF EXISTS home_changes ON %s', r.t);
    EXECUTE format('DROP POLICY IF EXISTS home_removes ON %s', r.t);
    EXECUTE format('CREATE POLICY home_reads ON %s FOR SELECT TO %I USING (true)', r.t, users);
    EXECUTE format('CREATE POLICY home_adds ON %s FOR INSERT TO %I WITH CHECK (%s)', r.t, users, mine);
    EXECUTE format('CREATE POLICY home_changes ON %s FOR UPDATE TO %I USING (%s) WITH CHECK (%s)', r.t, users, mine, mine);
    EXECUTE format('CREATE POLICY home_removes ON %s FOR DELETE TO %I USING (%s)', r.t, users, mine);
  END LOOP;
END
$homes$;


-- ---------------------------------------------------------------------------------------------
-- What a login may take of the server: no login can stop the office or fill its disk.
--   * connections: the list role 30 (each workstation at its login holds one or two), each
--     user's role 20 (its windows' readings aside), so that neither takes every connection;
--   * the session-level advisory locks, the large objects and the sleeps are nobody's: a lock
--     held outside a transaction, or a session asleep, would hold every save, and a large
--     object writes the disk full. A transaction's advisory lock stays the users' and the
--     owner's (the data layer's write lock, the rules' own), and ends with its transaction;
--   * temporary files: bounded per session (the server lets no one but its superuser lift it);
--   * the list role's statements and idle transactions end early by default. A session can
--     set those two limits of its own back (the server lets every login set them), which is
--     why nothing that can hold others up is left to it.
-- <db>_keeper, a role nobody logs in as, makes, changes and removes the users' roles through the
-- users' table's triggers, which it owns; the owner, whose functions are every rule, makes
-- no role. Every function that runs as its owner finds names in this schema only.
DO $bounds$
DECLARE
  db constant text := current_database();
  owner constant text := db || '_owner';
  lists constant text := db || '_login';
  users constant text := db || '_users';
  keeper constant text := db || '_keeper';
  r record;
BEGIN
  EXECUTE format('ALTER ROLE %I CONNECTION LIMIT 30', lists);
  EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', lists, '5s');
  EXECUTE format('ALTER ROLE %I SET idle_in_transaction_session_timeout = %L', lists, '5s');
  EXECUTE format('ALTER ROLE %I SET temp_file_limit = %L', lists, '16MB');
  FOR r IN SELECT rolname FROM pg_roles WHERE rolname ~ ('^' || db || '_user[0-9]{1,5}$') LOOP
    EXECUTE format('ALTER ROLE %I CONNECTION LIMIT 20', r.rolname);
    EXECUTE format('ALTER ROLE %I SET temp_file_limit = %L', r.rolname, '2GB');
  END LOOP;

  FOR r IN SELECT p.oid::regprocedure AS f, p.proname FROM pg_proc p
           WHERE p.pronamespace = 'pg_catalog'::regnamespace
             AND (p.proname ~ '^pg_(try_)?advisory_' OR p.proname ~ '^lo_' OR p.proname IN ('loread', 'lowrite')
                  OR p.proname ~ '^pg_sleep') LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', r.f);
  END LOOP;
  EXECUTE format('GRANT EXECUTE ON FUNCTION pg_catalog.pg_advisory_xact_lock(bigint) TO %I, %I', owner, users);

  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = keeper) THEN
    EXECUTE format('CREATE ROLE %I', keeper);
  END IF;
  EXECUTE format('ALTER ROLE %I NOLOGIN NOINHERIT NOSUPERUSER CREATEROLE', keeper);
  EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', keeper);
  EXECUTE format('GRANT EXECUTE ON FUNCTION public.server_session_user_id(), public.server_session_is_keeper() TO %I', keeper);
  EXECUTE format('ALTER FUNCTION public.server_users_write() OWNER TO %I', keeper);
  EXECUTE format('ALTER FUNCTION public.server_users_removed() OWNER TO %I', keeper);
  EXECUTE format('ALTER ROLE %I NOCREATEROLE', owner);

  -- Kept last: every function made above, and every rule, runs with this schema alone.
  FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p
           WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef
             AND NOT EXISTS (SELECT 1 FROM unnest(coalesce(p.proconfig, '{}'::text[])) c WHERE c LIKE 'search_path=%') LOOP
    EXECUTE format('ALTER FUNCTION %s SET search_path = public, pg_temp', r.f);
  END LOOP;
END
$bounds$;
