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

  -- Rows of every table and view, read. What a user writes is granted to his own role, by
  -- the screens he holds (server_user_writes below); no user writes through a view.
  -- One statement each for the whole schema (its tables, views and materialised views): the
  -- script runs on every new database, and a statement per table took most of its time.
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC, %I, %I', lists, users);
  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I', users);
  -- The users' table and the rights: their own triggers say who writes which row.
  EXECUTE format('GRANT INSERT, UPDATE, DELETE ON tblUsers, tblJunkUsersScreens TO %I', users);
  -- What the rules keep (running sums, the names' index) and what the set-up writes: read only.
  FOR r IN SELECT c.oid::regclass AS t FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v')
             AND (lower(c.relname) IN ('tblmoneysums', 'tblstocksums', 'tblmonthsums', 'tblactivitysums',
                                       'tblactivitydaysums', 'tblvisitsums', 'tblspendingsums', 'personnamesearch',
                                       'schemascripts', 'tblappscreen', 'tbljournaldifferences')
                  OR lower(c.relname) LIKE 'vw%summoves') LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON %s FROM %I', r.t, users);
  END LOOP;
  -- The sequences are the identity columns' alone: a row gets its key by leaving it out, and
  -- no user takes, reads or moves a number of one (an insert's key needs no right on it).
  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM PUBLIC, %I, %I', lists, users);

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

-- The owner takes back what the tables grant a user's role: only the grantor revokes, and the
-- role that removes users' roles holds no right on the tables. Run by that role alone.
CREATE OR REPLACE FUNCTION server_user_rights_taken(userId integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', current_database() || '_user' || userId);
END
$$;
REVOKE ALL ON FUNCTION server_user_rights_taken(integer) FROM PUBLIC;

CREATE OR REPLACE FUNCTION server_users_removed() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = current_database() || '_user' || OLD.User_ID) THEN
    -- The writes of his screens go first: a role holding a right cannot be dropped.
    PERFORM public.server_user_rights_taken(OLD.User_ID);
  END IF;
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
  EXECUTE format('ALTER FUNCTION public.server_user_rights_taken(integer) OWNER TO %I', owner);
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
           WHERE rolname ~ ('^' || current_database() || '_user[0-9]+$')
             AND NOT EXISTS (SELECT 1 FROM tblUsers u WHERE rolname = current_database() || '_user' || u.User_ID) LOOP
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', r.rolname);
    EXECUTE format('DROP ROLE %I', r.rolname);
  END LOOP;
END
$gone$;

-- ===========================================================================================
-- Homes and screens: which rows a user reads and writes, and which tables.
--
-- A home's users read and write their home's rows; the administration's users (and user 1)
-- every row. A document belongs, for this, to the home it takes money or goods from, or, for a
-- receipt, to the home that takes them in; the home on its other side (the one a transfer or
-- an issue reaches) reads it too, never writes it. A table without a home is written by the
-- administration alone; a table a rule keeps, by the rule alone (its triggers run as the
-- owner). A user's role writes a table only where a screen he holds rights to writes it.
-- ===========================================================================================

-- Each kind of document: the column holding the home it belongs to (Takes: the home money or
-- goods leave, or, for a receipt, the home taking them in) and the column holding the home on
-- its other side (Reaches), Null where there is none. A row with a TreatType holds for that
-- treatment only, before the kind's row without one. A kind without a row, or without Takes
-- (the bank's and the journal's documents), belongs to the administration.
CREATE TABLE IF NOT EXISTS server_document_homes (
  Trans_Type integer NOT NULL,
  TreatType  integer,
  Takes      text CHECK (Takes IN ('Dep_ID', 'Dest_ID')),
  Reaches    text CHECK (Reaches IN ('Dep_ID', 'Dest_ID')),
  UNIQUE (Trans_Type, TreatType)
);
DELETE FROM server_document_homes;
INSERT INTO server_document_homes (Trans_Type, TreatType, Takes, Reaches) VALUES
  (0, NULL, 'Dest_ID', NULL),    -- a home's cash donation receipt: the home taking it in
  (20, NULL, 'Dest_ID', NULL),   -- a sponsorship receipt: the same
  (1, NULL, 'Dest_ID', NULL),    -- a department's income: the department taking it in
  (2, NULL, 'Dest_ID', NULL),    -- a bank income: the department it is booked to
  (3, NULL, 'Dest_ID', NULL),    -- another income: the same
  (4, NULL, 'Dest_ID', NULL),    -- a money-gathering income: the same
  (5, NULL, 'Dest_ID', 'Dep_ID'),  -- an in-kind receipt: the receiving home; a giving department
  (7, NULL, 'Dest_ID', 'Dep_ID'),  -- a store addition: the store taking the items in
  (12, NULL, 'Dest_ID', NULL),   -- a supply order: the store supplied
  (17, NULL, 'Dest_ID', 'Dep_ID'), -- an inspection report: the receiving home
  (6, 0, 'Dep_ID', NULL),        -- an issue to a beneficiary: the store; Dest_ID is a person
  (6, NULL, 'Dep_ID', 'Dest_ID'),  -- another issue: the store, and the home it goes to
  (9, NULL, 'Dep_ID', NULL),     -- a department's spending permission: its custody
  (10, NULL, 'Dep_ID', NULL),    -- a home's spending permission: its committee
  (11, NULL, 'Dep_ID', NULL),    -- a bank deposit: the home depositing its cash
  (14, NULL, 'Dep_ID', 'Dest_ID'), -- a transfer between safes: the giving safe, then the receiving
  (8, NULL, NULL, 'Dest_ID'),    -- an outgoing cheques voucher: the department it pays
  (13, NULL, NULL, NULL),        -- a journal entry
  (15, NULL, NULL, NULL),        -- a currency conversion
  (16, NULL, NULL, NULL);        -- an opening-balance entry

-- The home a document belongs to and the home on its other side, read from the table above:
-- made again from it on every run, as plain expressions the planner folds into a query.
DO $sides$
DECLARE
  takes text := '';
  reaches text := '';
  r record;
BEGIN
  FOR r IN SELECT * FROM server_document_homes ORDER BY Trans_Type, TreatType NULLS LAST LOOP
    takes := takes || format(' WHEN kind = %s%s THEN %s', r.Trans_Type,
                             CASE WHEN r.TreatType IS NULL THEN '' ELSE format(' AND treatment = %s', r.TreatType) END,
                             CASE r.Takes WHEN 'Dep_ID' THEN 'dep' WHEN 'Dest_ID' THEN 'dest' ELSE 'NULL' END);
    reaches := reaches || format(' WHEN kind = %s%s THEN %s', r.Trans_Type,
                                 CASE WHEN r.TreatType IS NULL THEN '' ELSE format(' AND treatment = %s', r.TreatType) END,
                                 CASE r.Reaches WHEN 'Dep_ID' THEN 'dep' WHEN 'Dest_ID' THEN 'dest' ELSE 'NULL' END);
  END LOOP;
  EXECUTE format('CREATE OR REPLACE FUNCTION server_document_takes(kind integer, treatment integer, dep integer, dest integer) '
                 'RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE%s END $f$', takes);
  EXECUTE format('CREATE OR REPLACE FUNCTION server_document_reaches(kind integer, treatment integer, dep integer, dest integer) '
                 'RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE%s END $f$', reaches);
END
$sides$;

-- Which tables each screen writes (the rights' ScreenID): a user's role writes a table only
-- when he may enter one of its screens (Log_IN; user 1 holds them all). Screen 0 stands for
-- the menu commands every user may open (reports without a right of their own keep the range
-- they were asked for there, the ledger account's statement its lines), screen -1 for those
-- every level but 3 opens (the receipts' book numbers, the expenses' follow-up). The trial
-- balance and the accounts' balances (90, 91) gather their rows. The documents' tables are every
-- document screen's; the rows a screen reaches within them are the home rules' below. A
-- screen's save writes its own rows and what goes with them: a donor's entry cancels the
-- office's old calls to his phones, a supplier's and a time deposit's entries keep their
-- ledger accounts.
CREATE TABLE IF NOT EXISTS server_screen_tables (
  ScreenID   integer NOT NULL,
  Table_Name text NOT NULL,
  PRIMARY KEY (ScreenID, Table_Name)
);
DELETE FROM server_screen_tables;
INSERT INTO server_screen_tables (ScreenID, Table_Name)
SELECT s.ScreenID, lower(t.name) FROM (VALUES
  (1, 'tblBank tblBankBranch tblAccounts'),
  (2, 'tblBankAccountNo tblAccounts'),
  (3, 'tblDepartment tblAccounts'),
  (4, 'tblEmployees'),
  (5, 'tblSuppClientDonator OldCalls'), (6, 'tblSuppClientDonator OldCalls'), (7, 'tblSuppClientDonator tblAccounts'),
  (8, 'tblSuppClientDonator'), (9, 'tblSuppClientDonator'),
  (10, 'tblDonatNature'), (11, 'tblDonatStatus'), (12, 'tblDonPostion'), (13, 'tblKnowledgeWay'),
  (14, 'tblPlaces'), (15, 'tblPlaces'), (16, 'tblMoneyLicense'), (17, 'tblDonations'),
  (18, 'tblItems'), (19, 'tblItemsBranched'), (20, 'tblMsroofatType'),
  (21, 'documents tblSuppClientDonator OldCalls'),
  (22, 'documents'), (23, 'documents'), (24, 'documents'), (25, 'documents'),
  (26, 'documents'), (27, 'documents'), (28, 'documents'), (29, 'documents'), (32, 'documents'),
  (33, 'documents'), (34, 'documents'), (35, 'tblDeposits tblDepositsTime tblAccounts'), (36, 'documents'),
  (38, 'documents'), (39, 'tblJunkBooksNo tblJunkEda3No'), (40, 'documents'), (41, 'documents'),
  (42, 'documents'), (43, 'documents'), (44, 'tblAccounts'),
  (45, 'tblCaller_Details tblSuggestPersonData'), (46, 'tblDep_Debits'),
  (0, 'tblDateRange tblDateComp tblEsalRange RptStatementRows RptStatementSessions'),
  (90, 'RptAccountBalanceRows'), (91, 'RptAccountBalanceRows'),
  (-1, 'tblTransHeaders')
) AS s (ScreenID, tables),
LATERAL unnest(CASE WHEN s.tables LIKE 'documents%'
                    THEN string_to_array('tblTransHeaders tblTransDetailsMoney tblTransDetailsItems tblDetailsDep '
                                         'tblDetailsDest tblTransKfalaMonthDetails' || substr(s.tables, 10), ' ')
                    ELSE string_to_array(s.tables, ' ') END) AS t (name)
WHERE t.name <> '';

-- The screens user N holds, by the numbers of the map above: those he may enter (Log_IN), 0
-- (every user's commands), and -1 unless his level is 3. User 1 holds every screen; his
-- callers give him everything without asking.
CREATE OR REPLACE FUNCTION server_screens_held(who integer) RETURNS SETOF integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
  SELECT 0
  UNION SELECT -1 FROM public.tblUsers u WHERE u.User_ID = who AND u.Sec_Level IS DISTINCT FROM 3
  UNION SELECT j.ScreenID FROM public.tblJunkUsersScreens j WHERE j.User_ID = who AND j.Log_IN = 1
$$;

-- Gives user N's role the writes of the screens he holds, and takes away the others.
CREATE OR REPLACE FUNCTION server_user_writes(who integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  role constant text := current_database() || '_user' || who;
  role_id oid;
  r record;
BEGIN
  SELECT oid INTO role_id FROM pg_roles WHERE rolname = role;
  IF role_id IS NULL THEN
    RETURN;
  END IF;
  FOR r IN SELECT c.oid::regclass AS t, lower(c.relname) AS name, c.relkind AS kind,
                  who = 1 OR EXISTS (SELECT 1 FROM public.server_screen_tables m
                                     WHERE m.Table_Name = lower(c.relname)
                                       AND m.ScreenID IN (SELECT public.server_screens_held(who))) AS held,
                  -- Whether the role holds anything on the relation or one of its columns:
                  -- a revoke from a role that holds nothing there is left out, as it would
                  -- change nothing (a new user's role holds nothing anywhere).
                  EXISTS (SELECT 1 FROM aclexplode(c.relacl) a WHERE a.grantee = role_id)
                  OR EXISTS (SELECT 1 FROM pg_attribute at, aclexplode(at.attacl) a
                             WHERE at.attrelid = c.oid AND at.attacl IS NOT NULL AND a.grantee = role_id) AS holds
           FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm') LOOP
    -- User 1 holds every screen: he writes every table a screen may write, which is each
    -- table but those the rules and the set-up keep. What a rule reads to know what it keeps
    -- is the set-up's alone, user 1 included: the kinds that move a balance and the columns
    -- each is counted by, the calls' offices the homes' rule reads.
    IF (r.held AND EXISTS (SELECT 1 FROM public.server_screen_tables m WHERE m.Table_Name = r.name))
       OR (who = 1 AND r.kind IN ('r', 'p')
           AND r.name NOT IN ('tblmoneysums', 'tblstocksums', 'tblmonthsums', 'tblactivitysums', 'tblactivitydaysums',
                              'tblvisitsums', 'tblspendingsums', 'personnamesearch', 'schemascripts', 'tblappscreen',
                              'tblmoneybalances', 'tblmoneybalanceshort', 'tbldocumentfaults', 'tblusers',
                              'tbljunkusersscreens', 'tbljournaldifferences', 'tblbalancekinds', 'tblbalancecolumns', 'offices')
           AND r.name NOT LIKE 'server\_%') THEN
      EXECUTE format('GRANT INSERT, UPDATE, DELETE ON %s TO %I', r.t, role);
    ELSIF r.holds THEN
      EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON %s FROM %I', r.t, role);
    END IF;
  END LOOP;
END
$$;

-- The rights a statement changed give their users' roles their writes again.
CREATE OR REPLACE FUNCTION server_rights_writes() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  who integer;
BEGIN
  FOR who IN SELECT User_ID FROM changed_new UNION SELECT User_ID FROM changed_old LOOP
    PERFORM public.server_user_writes(who);
  END LOOP;
  RETURN NULL;
END
$$;
-- One function for the three events: each trigger names both tables, an event without one
-- reading an empty table of its own.
CREATE OR REPLACE FUNCTION server_rights_added() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  who integer;
BEGIN
  FOR who IN SELECT DISTINCT User_ID FROM changed_new LOOP
    PERFORM public.server_user_writes(who);
  END LOOP;
  RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION server_rights_removed() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  who integer;
BEGIN
  FOR who IN SELECT DISTINCT User_ID FROM changed_old LOOP
    PERFORM public.server_user_writes(who);
  END LOOP;
  RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS server_rights_added ON tblJunkUsersScreens;
CREATE TRIGGER server_rights_added AFTER INSERT ON tblJunkUsersScreens
  REFERENCING NEW TABLE AS changed_new FOR EACH STATEMENT EXECUTE FUNCTION server_rights_added();
DROP TRIGGER IF EXISTS server_rights_changed ON tblJunkUsersScreens;
CREATE TRIGGER server_rights_changed AFTER UPDATE ON tblJunkUsersScreens
  REFERENCING NEW TABLE AS changed_new OLD TABLE AS changed_old FOR EACH STATEMENT EXECUTE FUNCTION server_rights_writes();
DROP TRIGGER IF EXISTS server_rights_removed ON tblJunkUsersScreens;
CREATE TRIGGER server_rights_removed AFTER DELETE ON tblJunkUsersScreens
  REFERENCING OLD TABLE AS changed_old FOR EACH STATEMENT EXECUTE FUNCTION server_rights_removed();

-- A user just added gets the writes of his rights (none yet, unless given in the same go).
CREATE OR REPLACE FUNCTION server_user_added() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
  PERFORM public.server_user_writes(NEW.User_ID);
  RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS server_user_added ON tblUsers;
CREATE TRIGGER server_user_added AFTER INSERT ON tblUsers
  FOR EACH ROW EXECUTE FUNCTION server_user_added();
-- A user's level opens or shuts the commands of screen -1.
DROP TRIGGER IF EXISTS server_user_level ON tblUsers;
CREATE TRIGGER server_user_level AFTER UPDATE OF Sec_Level ON tblUsers
  FOR EACH ROW WHEN (NEW.Sec_Level IS DISTINCT FROM OLD.Sec_Level) EXECUTE FUNCTION server_user_added();

DO $owned2$
DECLARE
  owner constant text := current_database() || '_owner';
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['server_document_takes(integer, integer, integer, integer)',
                           'server_document_reaches(integer, integer, integer, integer)',
                           'server_user_writes(integer)', 'server_rights_writes()', 'server_rights_added()',
                           'server_rights_removed()', 'server_user_added()'] LOOP
    EXECUTE format('ALTER FUNCTION public.%s OWNER TO %I', f, owner);
    EXECUTE format('REVOKE ALL ON FUNCTION public.%s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION public.%s TO %I', f, current_database() || '_users');
  END LOOP;
  EXECUTE format('ALTER TABLE server_document_homes OWNER TO %I', owner);
  EXECUTE format('ALTER TABLE server_screen_tables OWNER TO %I', owner);
  EXECUTE format('REVOKE ALL ON server_document_homes, server_screen_tables FROM PUBLIC');
  EXECUTE format('GRANT SELECT ON server_document_homes, server_screen_tables TO %I', current_database() || '_users');
END
$owned2$;

-- Every user's role: the writes of his screens, as the map says now.
SELECT server_user_writes(User_ID) FROM tblUsers;

-- Views read their tables as the user reading them, so that the tables' home rules hold
-- through them too: the schema's laying down makes every view so as it makes it (db::prepare),
-- so a view a new version adds never reads as its owner, even before this script runs again.

-- The journal belongs to the administration, which alone writes it; a home reads the part of
-- it that is its own: the lines on the home's own accounts (those kept for the home, and the
-- accounts under them), the entries holding such a line, and the journal's running sums of
-- those accounts. Sums and lines are read by the one rule, so a report adding the whole months
-- of the sums to the days of the lines counts the same lines either way.
CREATE OR REPLACE FUNCTION server_account_of_home(acc integer, home integer) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM public.tblAccounts a
                 JOIN public.tblAccounts o ON o.RltedTblID = 'tblDepartment/' || home
                                          AND left(a.Acc_Code, length(o.Acc_Code)) = o.Acc_Code
                 WHERE a.Acc_ID = acc)
$$;
-- Whether a journal entry holds a line on an account of `home`: read as the owner, since an
-- entry's lines are read through their entry.
CREATE OR REPLACE FUNCTION server_journal_reaches(entry integer, home integer) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
  SELECT EXISTS (SELECT 1 FROM public.tblTransDetailsMoney m
                 WHERE m.Trans_Header_ID = entry AND public.server_account_of_home(m.Acc_ID, home))
$$;
-- The same rule as the policies ask it, once a statement rather than once a row: the home's
-- own accounts as one list, and the journal entries holding a line on one of them as one set
-- (read as the owner, as above; an entry once a line of it). Each is asked in a sub-select of
-- its own, which the server works out once, the first time a row needs it, and looks every
-- row up in.
CREATE OR REPLACE FUNCTION server_home_accounts(home integer) RETURNS integer[]
LANGUAGE sql STABLE AS $$
  SELECT coalesce(array_agg(a.Acc_ID), '{}') FROM public.tblAccounts a
  WHERE EXISTS (SELECT 1 FROM public.tblAccounts o
                WHERE o.RltedTblID = 'tblDepartment/' || home AND left(a.Acc_Code, length(o.Acc_Code)) = o.Acc_Code)
$$;
CREATE OR REPLACE FUNCTION server_home_journal(home integer) RETURNS SETOF integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public ROWS 10000 AS $$
  SELECT m.Trans_Header_ID FROM public.tblTransDetailsMoney m
  WHERE m.Acc_ID = ANY (public.server_home_accounts(home))
$$;
DO $journal$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['server_account_of_home(integer, integer)', 'server_journal_reaches(integer, integer)',
                           'server_home_accounts(integer)', 'server_home_journal(integer)'] LOOP
    EXECUTE format('ALTER FUNCTION public.%s OWNER TO %I', f, current_database() || '_owner');
    EXECUTE format('REVOKE ALL ON FUNCTION public.%s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION public.%s TO %I', f, current_database() || '_users');
  END LOOP;
END
$journal$;

-- The rows each user reads and writes: a policy for reading, one for writing, per table.
-- `home` below is the session's home, asked once per statement (Null: every home).
DO $homes$
DECLARE
  users constant text := current_database() || '_users';
  lists constant text := current_database() || '_login';
  home constant text := '(SELECT public.server_session_home())';
  every constant text := format('%s IS NULL', home);
  -- The home's own accounts, and whether an account is one of them.
  -- (The cast makes the sub-select one value, the list, rather than rows to compare with.)
  owns constant text := format('= ANY ((SELECT public.server_home_accounts(%s))::integer[])', home);
  header_reads text;
  header_writes text;
  summed text;
  reads text;
  writes text;
  r record;
  p record;
BEGIN
  header_reads := format('%1$s IS NULL OR public.server_document_takes(h.Trans_Type, h.TreatType, h.Dep_ID, h.Dest_ID) = %1$s '
                         'OR public.server_document_reaches(h.Trans_Type, h.TreatType, h.Dep_ID, h.Dest_ID) = %1$s', home);
  header_writes := format('%1$s IS NULL OR public.server_document_takes(h.Trans_Type, h.TreatType, h.Dep_ID, h.Dest_ID) = %1$s', home);
  FOR r IN SELECT c.oid::regclass AS t, lower(c.relname) AS name,
                  (SELECT lower(a.attname) FROM pg_attribute a
                   WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
                     AND lower(a.attname) IN ('trans_header_id', 'transhead_id') LIMIT 1) AS header
           FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r'
             AND c.relname NOT IN ('server_document_homes', 'server_screen_tables', 'server_screen_kinds') LOOP
    -- A running sum of documents is read by those who read every document it sums: those of
    -- each kind it sums, named by the department its row keeps (in the column the kind's
    -- documents name it in). A row keeps the side its documents take from (a permission's
    -- committee, a receipt's home, a store) and not their other side, so a home that a
    -- document only reaches reads none of the sums that document counts in.
    SELECT string_agg(format('(public.server_document_takes(%1$s, NULL, %2$s, %3$s) = %4$s '
                             'OR public.server_document_reaches(%1$s, NULL, %2$s, %3$s) = %4$s)',
                             k.kind, s.dep, s.dest, home), ' AND ')
      INTO summed
      FROM (VALUES ('tblspendingsums', ARRAY[10], 'Dep_ID', 'NULL'),
                   ('tblmonthsums', ARRAY[0, 1, 3, 4, 20], 'NULL', 'Dest_ID'),
                   ('tblactivitysums', ARRAY[0, 1], 'NULL', 'Dest_ID'),
                   ('tblactivitydaysums', ARRAY[0, 1], 'NULL', 'Dest_ID'),
                   ('tblvisitsums', ARRAY[0, 1, 20], 'NULL', 'Dest_ID'),
                   ('tblstocksums', ARRAY[6], 'Store_ID', 'NULL'),
                   ('tblstocksums', ARRAY[7], 'NULL', 'Store_ID')) AS s (name, kinds, dep, dest),
           unnest(s.kinds) AS k (kind)
     WHERE s.name = r.name;
    IF r.name = 'tbltransheaders' THEN
      reads := replace(header_reads, 'h.', '') ||
               format(' OR (Trans_Type IN (13, 16) AND Trans_Head_ID IN (SELECT public.server_home_journal(%s)))', home);
      writes := replace(header_writes, 'h.', '');
    ELSIF summed IS NOT NULL THEN
      reads := format('%s IS NULL OR (%s)', home, summed);
      writes := every;
    ELSIF r.name = 'tbljournaldifferences' THEN
      -- An entry's whole difference is read by whoever reads the entry, as its header's own
      -- rule lets her, whichever of its lines she reads.
      reads := 'EXISTS (SELECT 1 FROM public.tblTransHeaders h WHERE h.Trans_Head_ID = Trans_Header_ID)';
      writes := 'false';
    ELSIF r.header IS NOT NULL THEN
      reads := format('%s IS NULL OR EXISTS (SELECT 1 FROM public.tblTransHeaders h WHERE h.Trans_Head_ID = %I AND (%s))',
                      home, r.header, header_reads);
      writes := format('%s IS NULL OR EXISTS (SELECT 1 FROM public.tblTransHeaders h WHERE h.Trans_Head_ID = %I AND (%s))',
                       home, r.header, header_writes);
      IF r.name = 'tbltransdetailsmoney' THEN
        -- A journal entry's lines on the home's own accounts, not its other lines (asked
        -- first: the ledger's reports read many such lines, and an account is cheaper to ask
        -- about than a document).
        reads := format('%1$s IS NULL OR (Acc_ID %2$s AND EXISTS (SELECT 1 FROM public.tblTransHeaders h '
                        'WHERE h.Trans_Head_ID = %3$I AND h.Trans_Type IN (13, 16))) '
                        'OR EXISTS (SELECT 1 FROM public.tblTransHeaders h WHERE h.Trans_Head_ID = %3$I AND (%4$s))',
                        home, owns, r.header, header_reads);
      END IF;
    ELSIF r.name = 'tblmoneysums' THEN
      -- A sum keeps its kind's homes where a balance is read by them (a permission's, a
      -- transfer's), 0 elsewhere: a sum of no home is the administration's, as are the
      -- documents of a kind without one. The sums keep no treatment: no kind's home here
      -- depends on it. The journal's sums follow its lines, by account.
      reads := format('%1$s IS NULL OR public.server_document_takes(Trans_Type, NULL, NULLIF(Dep_ID, 0), NULLIF(Dest_ID, 0)) = %1$s '
                      'OR public.server_document_reaches(Trans_Type, NULL, NULLIF(Dep_ID, 0), NULLIF(Dest_ID, 0)) = %1$s '
                      'OR (Trans_Type IN (13, 16) AND Acc_ID %2$s)', home, owns);
      writes := every;
    ELSIF r.name = 'tblmoneybalances' THEN
      -- A guarded balance's keys and floor are its home's: a department's custody (1) and a
      -- home's committee (2) by the department in Key1, a bank account's (3) the
      -- administration's. The rules keeping it run as the owner and see every row. A mark of a
      -- balance left below nothing is read by the session whose save made it, so that its screen
      -- names the balance: no such mark outlives its transaction, whose commit the rule refuses.
      reads := format('%1$s IS NULL OR (Balance IN (1, 2) AND Key1 = %1$s) OR Below IS NOT NULL', home);
      writes := every;
    ELSIF r.name IN ('rptaccountbalancerows', 'rptstatementrows', 'rptstatementsessions') THEN
      -- The rows a report gathers are its session's alone, whoever's they are.
      reads := 'Session = public.ReportSessionKey()';
      writes := reads;
    ELSIF r.name IN ('tblsuppclientdonator') THEN
      -- A home's donors; persons of no home (suppliers, customers, beneficiaries) are read by all.
      reads := format('%1$s IS NULL OR DepID = %1$s OR DepID IS NULL', home);
      writes := format('%1$s IS NULL OR DepID = %1$s', home);
    ELSIF r.name = 'personnamesearch' THEN
      reads := format('%s IS NULL OR EXISTS (SELECT 1 FROM public.tblSuppClientDonator p WHERE p.Person_ID = RowID)', home);
      writes := 'false';
    ELSIF r.name IN ('tbldatecomp', 'tblesalrange') THEN
      -- The single row of a report's parameters, kept by whoever runs it.
      reads := 'true';
      writes := 'true';
    ELSIF r.name IN ('tblcaller_details', 'tbljunkbooksno', 'tbljunkeda3no', 'tbldaterange') THEN
      reads := format('%1$s IS NULL OR Dep_ID = %1$s', home);
      writes := reads;
    ELSIF r.name = 'tbldep_debits' THEN
      -- The cheques the administration hands a home: the home reads its own.
      reads := format('%1$s IS NULL OR Dep_ID = %1$s', home);
      writes := every;
    ELSIF r.name = 'tblemployees' THEN
      -- Every department's staff are named on other homes' documents.
      reads := 'true';
      writes := format('%1$s IS NULL OR Dep_ID = %1$s', home);
    ELSIF r.name = 'offices' THEN
      reads := format('%1$s IS NULL OR dovekid = %1$s', home);
      writes := every;
    ELSIF r.name = 'oldcalls' THEN
      reads := format('%s IS NULL OR EXISTS (SELECT 1 FROM public.Offices o WHERE o.officeid = OldCalls.officeid AND o.dovekid = %s)',
                      home, home);
      writes := reads;
    ELSIF r.name = 'tblusers' THEN
      -- The users' names and homes are the login's lists, which anyone reaching the server
      -- reads; the users' own trigger says who writes what.
      reads := 'true';
      writes := 'true';
    ELSIF r.name = 'tbljunkusersscreens' THEN
      reads := format('%s IS NULL OR User_ID = public.server_session_user_id()', home);
      writes := 'true';
    ELSE
      -- No home: read by all, written by the administration (a rule's own table by the rule).
      reads := 'true';
      writes := every;
    END IF;
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', r.t);
    FOR p IN SELECT polname FROM pg_policy WHERE polrelid = r.t::oid LOOP
      EXECUTE format('DROP POLICY %I ON %s', p.polname, r.t);
    END LOOP;
    EXECUTE format('CREATE POLICY home_reads ON %s FOR SELECT TO %I USING (%s)', r.t, users, reads);
    EXECUTE format('CREATE POLICY home_adds ON %s FOR INSERT TO %I WITH CHECK (%s)', r.t, users, writes);
    EXECUTE format('CREATE POLICY home_changes ON %s FOR UPDATE TO %I USING (%s) WITH CHECK (%s)', r.t, users, writes, writes);
    EXECUTE format('CREATE POLICY home_removes ON %s FOR DELETE TO %I USING (%s)', r.t, users, writes);
    IF r.name IN ('tbldepartment', 'tblusers', 'schemascripts') THEN
      EXECUTE format('CREATE POLICY lists_read ON %s FOR SELECT TO %I USING (true)', r.t, lists);
    END IF;
  END LOOP;
END
$homes$;

-- ===========================================================================================
-- Screens and document kinds: a user's role writes a document of a kind only where a screen
-- he holds makes that kind. The tables above let a screen of documents write the documents'
-- tables, and the home rules let a home's users write their home's rows: without this, the
-- holder of the receipts' screen would write his home's bank deposits, spending permissions
-- and store permits. A document's lines are of their document's kind.
-- ===========================================================================================

-- Which screen makes which kind (Trans_Type), by the rights' ScreenID as in server_screen_tables.
-- A row whose Changes is Null: the screen makes the kind's documents, and so writes, changes
-- and removes them, headers and lines, the kind itself included. A row with Changes: the
-- screen changes only those columns ("table.column") of the kind's documents, written by other
-- screens (a permission's mark, a receipt's book number, a cheque cashed).
-- A kind no screen makes (the transfer between safes, whose window no command opens) is
-- written by user 1 alone, who writes every kind.
CREATE TABLE IF NOT EXISTS server_screen_kinds (
  ScreenID   integer NOT NULL,
  Trans_Type integer NOT NULL,
  Changes    text[],
  PRIMARY KEY (ScreenID, Trans_Type)
);
DELETE FROM server_screen_kinds;
INSERT INTO server_screen_kinds (ScreenID, Trans_Type, Changes) VALUES
  (21, 0, NULL), (21, 20, NULL),  -- a home's cash donation and sponsorship receipts
  (21, 1, NULL),                  -- a department's income, under the receipts' rights
  (22, 2, NULL),                  -- a bank income
  (23, 4, NULL),                  -- a money-gathering income
  (24, 3, NULL),                  -- another income
  (25, 5, NULL),                  -- an in-kind receipt
  (28, 7, NULL),                  -- a store addition permit
  (29, 6, NULL),                  -- a store issue voucher
  (32, 17, NULL),                 -- an inspection report of received items
  (33, 11, NULL),                 -- a bank deposit
  (34, 8, NULL),                  -- an outgoing cheques voucher
  (36, 15, NULL),                 -- a currency conversion
  (40, 10, NULL),                 -- a home's spending permission
  (41, 9, NULL),                  -- a department's spending permission
  (42, 12, NULL),                 -- a supply order
  (43, 13, NULL), (43, 16, NULL), -- journal and opening-balance entries
  (43, 10, '{tbltransheaders.issk}'),         -- the journal marks the permission it takes in
  (38, 8, '{tbltransdetailsmoney.ispayed}'),  -- the cheques screen marks a voucher's cheque cashed
  (-1, 0, '{tbltransheaders.bookno}'),        -- the receipts' book numbers
  (-1, 20, '{tbltransheaders.bookno}'),
  (-1, 10, '{tbltransheaders.issk}');         -- the expenses' follow-up

-- What the session's user may write of a document of `kind`: 'every' for its documents whole
-- (user 1 and the set-up, for every kind), else the columns his screens change of one (none:
-- an empty list). Read as the owner: the rights of a user are not his to read.
CREATE OR REPLACE FUNCTION server_kind_writes(kind integer, OUT whole boolean, OUT columns text[])
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  who constant integer := public.server_session_user_id();
BEGIN
  IF who = 1 OR (who IS NULL AND public.server_session_is_keeper()) THEN
    whole := true;
    columns := NULL;
    RETURN;
  END IF;
  SELECT coalesce(bool_or(k.Changes IS NULL), false),
         coalesce(array_agg(DISTINCT c) FILTER (WHERE c IS NOT NULL), '{}')
    INTO whole, columns
    FROM public.server_screen_kinds k
    LEFT JOIN LATERAL unnest(k.Changes) AS c ON true
   WHERE who IS NOT NULL AND k.Trans_Type = kind
     AND k.ScreenID IN (SELECT public.server_screens_held(who));
END
$$;

-- The rule, after each row a user's statement writes to a document's table (the headers, or a
-- table of lines keyed by its document in the column TG_ARGV[0]). A rule's own writes (a
-- trigger's, a cascade's: the trigger depth is more than one) are the rule's, which the
-- user's write to the document it follows was asked for. It runs after the row, so that a row
-- of another home meets the home rules' refusal first.
CREATE OR REPLACE FUNCTION server_document_kinds() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  headers constant boolean := TG_ARGV[0] = 'trans_head_id';
  old_kind integer;
  new_kind integer;
  old_whole boolean := true;
  new_whole boolean := true;
  old_columns text[] := '{}';
  changed text[];
BEGIN
  IF pg_trigger_depth() > 1 OR (public.server_kind_writes(NULL)).whole THEN
    RETURN NULL;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    IF headers THEN
      old_kind := OLD.Trans_Type;
    ELSE
      SELECT h.Trans_Type INTO old_kind FROM public.tblTransHeaders h
       WHERE h.Trans_Head_ID = (to_jsonb(OLD) ->> TG_ARGV[0])::bigint;
      -- A line whose document went before it in the same statement: that removal was asked.
      IF TG_OP = 'DELETE' AND NOT FOUND AND (to_jsonb(OLD) ->> TG_ARGV[0]) IS NOT NULL THEN
        RETURN NULL;
      END IF;
    END IF;
    -- A line of no document, or a document of no kind, is of a kind no screen makes.
    SELECT w.whole, w.columns INTO old_whole, old_columns FROM public.server_kind_writes(old_kind) w;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    IF headers THEN
      new_kind := NEW.Trans_Type;
    ELSE
      SELECT h.Trans_Type INTO new_kind FROM public.tblTransHeaders h
       WHERE h.Trans_Head_ID = (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
    END IF;
    SELECT w.whole INTO new_whole FROM public.server_kind_writes(new_kind) w;
  END IF;
  IF old_whole AND new_whole THEN
    RETURN NULL;
  END IF;
  IF TG_OP = 'UPDATE' AND old_kind = new_kind THEN
    -- Only the columns his screens change of the kind's documents.
    SELECT coalesce(array_agg(TG_TABLE_NAME || '.' || n.key), '{}') INTO changed
      FROM jsonb_each(to_jsonb(NEW)) n
     WHERE n.value IS DISTINCT FROM (to_jsonb(OLD) -> n.key);
    IF changed <@ old_columns THEN
      RETURN NULL;
    END IF;
  END IF;
  RAISE EXCEPTION 'permission denied: no screen of this user writes documents of kind %',
    coalesce(CASE WHEN old_whole THEN new_kind ELSE old_kind END::text, 'none') USING ERRCODE = '42501';
END
$$;

-- A document naming another (Trans_Head_ID_Child: a permit's source, an inspected receipt) names
-- one its writer reads; a store addition permit takes its source's goods into the store the
-- source names as receiving them. A home's user who could name another home's receipt by its
-- key would take it into his store, and that home could then neither take it in nor remove his
-- permit. The administration's users name any document and choose any store. The refusal is
-- the one a key of no document meets: what a user may not read is not there for him. It comes
-- before the rule of a source taken in once, which would tell him otherwise.
CREATE OR REPLACE FUNCTION server_document_source() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  home integer;
  s record;
BEGIN
  IF pg_trigger_depth() > 1 OR coalesce(NEW.Trans_Head_ID_Child, 0) = 0 THEN
    RETURN NEW;
  END IF;
  home := public.server_session_home();
  IF home IS NULL THEN
    RETURN NEW;
  END IF;
  SELECT h.Trans_Type, h.TreatType, h.Dep_ID, h.Dest_ID INTO s
    FROM public.tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Head_ID_Child;
  IF NOT FOUND
     OR (public.server_document_takes(s.Trans_Type, s.TreatType, s.Dep_ID, s.Dest_ID) IS DISTINCT FROM home
         AND public.server_document_reaches(s.Trans_Type, s.TreatType, s.Dep_ID, s.Dest_ID) IS DISTINCT FROM home) THEN
    RAISE EXCEPTION 'the document named (%) is none of this user''s', NEW.Trans_Head_ID_Child USING ERRCODE = '23503';
  END IF;
  IF NEW.Trans_Type = 7 AND NEW.Dest_ID IS DISTINCT FROM s.Dest_ID THEN
    RAISE EXCEPTION 'a permit takes its source''s goods into the store the source names' USING ERRCODE = '23503';
  END IF;
  RETURN NEW;
END
$$;

DO $kinds$
DECLARE
  owner constant text := current_database() || '_owner';
  users constant text := current_database() || '_users';
  r record;
  f text;
BEGIN
  FOR r IN SELECT t.name, t.key FROM (VALUES ('tbltransheaders', 'trans_head_id'),
                                              ('tbltransdetailsmoney', 'trans_header_id'),
                                              ('tbltransdetailsitems', 'trans_header_id'),
                                              ('tbldetailsdep', 'trans_header_id'),
                                              ('tbldetailsdest', 'trans_header_id'),
                                              ('tbltranskfalamonthdetails', 'transhead_id')) AS t (name, key) LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS server_document_kinds ON %I', r.name);
    EXECUTE format('CREATE TRIGGER server_document_kinds AFTER INSERT OR UPDATE OR DELETE ON %I '
                   'FOR EACH ROW EXECUTE FUNCTION public.server_document_kinds(%L)', r.name, r.key);
  END LOOP;
  DROP TRIGGER IF EXISTS server_document_source ON tblTransHeaders;
  CREATE TRIGGER server_document_source BEFORE INSERT OR UPDATE OF Trans_Head_ID_Child, Dest_ID, Trans_Type
    ON tblTransHeaders FOR EACH ROW EXECUTE FUNCTION public.server_document_source();

  EXECUTE format('ALTER TABLE server_screen_kinds OWNER TO %I', owner);
  REVOKE ALL ON server_screen_kinds FROM PUBLIC;
  EXECUTE format('GRANT SELECT ON server_screen_kinds TO %I', users);
  FOREACH f IN ARRAY ARRAY['server_screens_held(integer)', 'server_kind_writes(integer)', 'server_document_kinds()',
                           'server_document_source()'] LOOP
    EXECUTE format('ALTER FUNCTION public.%s OWNER TO %I', f, owner);
    EXECUTE format('REVOKE ALL ON FUNCTION public.%s FROM PUBLIC', f);
  END LOOP;
  -- A trigger's function is called with the writer's rights to it.
  EXECUTE format('GRANT EXECUTE ON FUNCTION public.server_document_kinds(), public.server_document_source() TO %I', users);
END
$kinds$;

-- A user's rights and home are read as they stand when he writes, not as at the start of a
-- long transaction: a statement at READ COMMITTED reads what is committed when it starts,
-- while REPEATABLE READ and SERIALIZABLE read the whole transaction from its first snapshot,
-- in which a screen taken away or a home changed since would still hold. The program writes
-- at READ COMMITTED alone (it reads at the others, a report writing only its own rows), so a
-- program user's write at another level is refused, before its first row, in every table but
-- a report's own rows.
CREATE OR REPLACE FUNCTION server_writes_read_now() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
BEGIN
  IF current_setting('transaction_isolation') <> 'read committed' AND public.server_session_user_id() IS NOT NULL THEN
    RAISE EXCEPTION 'permission denied: a user writes at READ COMMITTED, where his rights and home are read as they stand'
      USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END
$$;
DO $now$
DECLARE
  r record;
BEGIN
  EXECUTE format('ALTER FUNCTION public.server_writes_read_now() OWNER TO %I', current_database() || '_owner');
  REVOKE ALL ON FUNCTION public.server_writes_read_now() FROM PUBLIC;
  EXECUTE format('GRANT EXECUTE ON FUNCTION public.server_writes_read_now() TO %I', current_database() || '_users');
  -- A report's own rows (a table keyed by the session that gathers them, which a rule keeps to
  -- that session) are written inside the one snapshot the report reads, which is why they
  -- are left out: they hold nothing of anyone's rights or home, and no other session sees them.
  FOR r IN SELECT c.oid::regclass AS t,
                  EXISTS (SELECT 1 FROM pg_attribute a JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
                          WHERE a.attrelid = c.oid AND a.attname = 'session' AND NOT a.attisdropped
                            AND pg_get_expr(d.adbin, d.adrelid) ILIKE '%reportsessionkey()%') AS own,
                  EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = c.oid AND g.tgname = 'server_writes_read_now') AS made
           FROM pg_class c
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND c.relname NOT LIKE 'server\_%' LOOP
    IF r.own AND r.made THEN
      EXECUTE format('DROP TRIGGER server_writes_read_now ON %s', r.t);
    ELSIF NOT r.own AND NOT r.made THEN
      EXECUTE format('CREATE TRIGGER server_writes_read_now BEFORE INSERT OR UPDATE OR DELETE ON %s '
                     'FOR EACH STATEMENT EXECUTE FUNCTION public.server_writes_read_now()', r.t);
    END IF;
  END LOOP;
END
$now$;


-- ---------------------------------------------------------------------------------------------
-- What a login may take of the server: no login can stop the office or fill its disk.
--   * connections: each user's role 20 (its windows' readings aside), so that none takes
--     every connection. The list role, one role for every workstation's login, has no number
--     of its own, which anyone could fill: what its sessions hold is bounded by the address
--     they come from and by a login's time (server_end_list_sessions below);
--   * the session-level advisory locks, the large objects and the sleeps are nobody's: a lock
--     held outside a transaction, or a session asleep, would hold every save, and a large
--     object writes the disk full. A transaction's advisory lock stays the users' and the
--     owner's (the data layer's write lock, the rules' own), and ends with its transaction;
--   * temporary files: bounded per session by the server's own setting (tools/server.sh), the
--     list role's far lower; the server lets no one but its superuser lift either. A user's
--     role keeps no setting of its own, which would stand above the server's;
--   * the list role's statements and idle transactions end early by default (its defaults
--     are set at the end of this script, with what no role may change for another). A session can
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
  EXECUTE format('ALTER ROLE %I CONNECTION LIMIT -1', lists);
  FOR r IN SELECT rolname FROM pg_roles WHERE rolname ~ ('^' || db || '_user[0-9]+$') LOOP
    EXECUTE format('ALTER ROLE %I CONNECTION LIMIT 20', r.rolname);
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
  EXECUTE format('GRANT EXECUTE ON FUNCTION public.server_user_rights_taken(integer) TO %I', keeper);
  EXECUTE format('ALTER ROLE %I NOCREATEROLE', owner);

  -- Kept last: every function made above, and every rule, runs with this schema alone.
  FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p
           WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef
             AND NOT EXISTS (SELECT 1 FROM unnest(coalesce(p.proconfig, '{}'::text[])) c WHERE c LIKE 'search_path=%') LOOP
    EXECUTE format('ALTER FUNCTION %s SET search_path = public, pg_temp', r.f);
  END LOOP;
END
$bounds$;


-- ---------------------------------------------------------------------------------------------
-- Limits no login lifts, kept by the server's side.
--   * keys: a row's key is its identity column's next number. A user's role may not give a
--     key past the last number its sequence gave, nor move a key there: the next save without
--     a key would meet it. (A report's range keyed by its department takes the department's;
--     a user's number, which names his role, is given by the users' administrator alone. User
--     1, who writes and removes every row of every table as it is, gives any key.)
--   * the watch (tools/server-watch.sql, which tools/server.sh runs beside the server as the
--     cluster's superuser) ends what a login holds past the bounds below, whatever the
--     session set for itself: a statement running past statement_bound is cancelled, and its
--     session ended at twice that; a transaction that others wait for, idle past lock_bound
--     between its statements, is ended, and so is a user holding others up past work_bound
--     whatever he sends, counted over his sessions one after another; a lock of a
--     table no save takes is ended as soon as anyone waits behind it; a transaction idle past
--     idle_bound that holds a lock or has written is ended, and so is a session keeping
--     temporary files idle_bound past the transaction that wrote them (a held cursor's), and
--     one that has read nothing the server sends it (notifications it listens for, which the
--     server keeps for it) past idle_bound. A reading transaction that holds nothing others
--     want (a long list read page by page) is left alone, and so is a save that works however
--     long others wait behind it, up to work_bound. A transaction of the login's lists ends
--     past list_bound unless it waits for a lock. A user's statement bound is well above the
--     longest time-out a screen or report sets (100 seconds); work_bound is above the
--     program's longest save and below its own wait for the write lock (10 seconds), so that
--     the others' saves and logins go through, whatever a user holding them up sends.
--   * the login's lists run no code of their own (a loop runs until the watch ends it), nor
--     pg_notify; NOTIFY itself needs no right, and what it queues is held only for a listener
--     that does not read it, which the watch ends.
-- The table and every column the watch reads are made in one transaction: the watch, which may
-- already run while a new database is set up, never reads the table without them.
BEGIN;
CREATE TABLE IF NOT EXISTS server_watch_bounds (
  statement_bound interval NOT NULL,
  idle_bound      interval NOT NULL,
  lock_bound      interval NOT NULL,
  list_bound      interval NOT NULL
);
INSERT INTO server_watch_bounds (statement_bound, idle_bound, lock_bound, list_bound)
SELECT interval '5 minutes', interval '60 seconds', interval '8 seconds', interval '5 seconds'
WHERE NOT EXISTS (SELECT 1 FROM server_watch_bounds);
ALTER TABLE server_watch_bounds ADD COLUMN IF NOT EXISTS work_bound interval NOT NULL DEFAULT interval '7 seconds';
-- (An earlier set-up let a hold work on for 2 minutes, far past the program's wait for it.)
ALTER TABLE server_watch_bounds ALTER COLUMN work_bound SET DEFAULT interval '7 seconds';
UPDATE server_watch_bounds SET work_bound = DEFAULT WHERE work_bound = interval '2 minutes';
ALTER TABLE server_watch_bounds
  ADD COLUMN IF NOT EXISTS login_free_tries integer NOT NULL DEFAULT 5,
  ADD COLUMN IF NOT EXISTS login_window interval NOT NULL DEFAULT interval '15 minutes',
  ADD COLUMN IF NOT EXISTS login_pause_cap interval NOT NULL DEFAULT interval '1 minute';
ALTER TABLE server_watch_bounds ADD COLUMN IF NOT EXISTS list_settings text[] NOT NULL DEFAULT '{}';
COMMIT;

CREATE OR REPLACE FUNCTION server_identity_keys() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
  key constant bigint := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
  given bigint;
BEGIN
  IF public.server_session_is_keeper() OR public.server_session_user_id() = 1 OR key IS NULL THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND key = (to_jsonb(OLD) ->> TG_ARGV[0])::bigint THEN
    RETURN NEW;
  END IF;
  given := pg_sequence_last_value(TG_ARGV[1]::regclass);
  IF given IS NULL OR key > given THEN
    RAISE EXCEPTION 'permission denied: a row''s key is given by the database' USING ERRCODE = '42501';
  END IF;
  RETURN NEW;
END
$$;

DO $limits$
DECLARE
  db constant text := current_database();
  owner constant text := db || '_owner';
  lists constant text := db || '_login';
  users constant text := db || '_users';
  r record;
BEGIN
  EXECUTE format('ALTER TABLE server_watch_bounds OWNER TO %I', owner);
  EXECUTE format('REVOKE ALL ON server_watch_bounds FROM PUBLIC, %I, %I', lists, users);
  EXECUTE format('ALTER FUNCTION public.server_identity_keys() OWNER TO %I', owner);
  REVOKE ALL ON FUNCTION public.server_identity_keys() FROM PUBLIC;
  EXECUTE format('GRANT EXECUTE ON FUNCTION public.server_identity_keys() TO %I', users);
  FOR r IN SELECT c.oid::regclass AS t, a.attname, pg_get_serial_sequence(c.oid::regclass::text, a.attname) AS seq
           FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid
           WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
             AND a.attidentity <> '' AND a.attnum > 0 AND NOT a.attisdropped
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS server_identity_keys ON %s', r.t);
    CONTINUE WHEN lower(r.t::text) IN ('tbldaterange', 'tblusers');
    EXECUTE format('CREATE TRIGGER server_identity_keys BEFORE INSERT OR UPDATE OF %I ON %s '
                   'FOR EACH ROW EXECUTE FUNCTION public.server_identity_keys(%L, %L)', r.attname, r.t, r.attname, r.seq);
  END LOOP;

  -- A failed statement may hold a password as typed (a wrong way of setting one, a quote
  -- left open): neither it nor an error quoting a piece of it reaches the server's log. The
  -- session is told its error; the log keeps the server's own notes and the failed logins.
  EXECUTE format('ALTER DATABASE %I SET log_min_error_statement = panic', db);

  REVOKE EXECUTE ON FUNCTION pg_catalog.pg_notify(text, text) FROM PUBLIC;
  REVOKE USAGE ON LANGUAGE plpgsql FROM PUBLIC;
  EXECUTE format('GRANT USAGE ON LANGUAGE plpgsql TO %I, %I', owner, users);
END
$limits$;

-- ---------------------------------------------------------------------------------------------
-- Failed logins, slowed by the address that guesses, never by the role guessed: nobody keeps
-- another user out by guessing his password. The watch reads each password the server checked
-- and refused from the server's log (written also as JSON lines for it, with the client's
-- address); past the first `login_free_tries` from one address in `login_window`, every
-- further one pauses the logins from that address for a pause that doubles with each, up to
-- `login_pause_cap`. A paused address is turned away by the server's own rules (pg_hba.conf,
-- which the watch writes) before any password is asked, so a guess made then tells nothing and
-- is not counted; every other workstation logs in as before, as any user.
-- (Its columns login_free_tries, login_window and login_pause_cap are made with the table.)

-- An earlier watch closed a role's logins by its VALID UNTIL, kept in server_login_pauses: each
-- such role gets its own back (none becomes 'infinity', which ALTER ROLE can give), also one a
-- restored backup left closed, and the table goes.
DO $pauses$
DECLARE
  users constant text := '^' || current_database() || '_user[0-9]+$';
  own timestamptz;
  r record;
BEGIN
  FOR r IN SELECT rolname FROM pg_roles WHERE rolname ~ users AND rolvaliduntil = 'epoch' LOOP
    own := NULL;
    IF to_regclass('public.server_login_pauses') IS NOT NULL THEN
      EXECUTE 'SELECT own_valid_until FROM public.server_login_pauses WHERE role_name = $1' INTO own USING r.rolname;
    END IF;
    EXECUTE format('ALTER ROLE %I VALID UNTIL %L', r.rolname, coalesce(own::text, 'infinity'));
  END LOOP;
  DROP TABLE IF EXISTS public.server_login_pauses;
END
$pauses$;

-- ---------------------------------------------------------------------------------------------
-- What no login changes for another. Every role may give itself defaults (ALTER ROLE ... SET,
-- in a database or in all) and a password, and signal its own role's other sessions: PostgreSQL
-- lets each role do so for itself. The list role is one role for every workstation's login, so
-- each of these would reach the next workstation:
--   * its password opens no door (it is its name), so the server asks none of it
--     (tools/server.sh): one it gives itself changes nothing;
--   * the defaults of every program role are those this script gives, none in any database of
--     its own: the list role's below, a user's none. The watch puts the list role's back within
--     a second (server_watch_bounds.list_settings), and the program's connection sets what its
--     statements rely on itself, whatever defaults its role has;
--   * ending or cancelling another session is the watch's (the cluster's superuser) alone; a
--     user's role cancels its own statements, as the data layer does.
-- And what no login may take of the server's log: the database's sessions log only what ends
-- them (failed logins, which the server logs before any database setting, are logged as the
-- server's own notes are). A statement's notes (RAISE LOG, the debug_print settings, which every
-- login may switch on and which write statements' literals) and its errors stay with the
-- session. The watch logs its own notes.
-- (The column list_settings is made with the table.)

DO $shared$
DECLARE
  db constant text := current_database();
  owner constant text := db || '_owner';
  lists constant text := db || '_login';
  users constant text := db || '_users';
  r record;
BEGIN
  FOR r IN SELECT a.rolname, d.datname FROM pg_db_role_setting s
           JOIN pg_roles a ON a.oid = s.setrole LEFT JOIN pg_database d ON d.oid = s.setdatabase
           WHERE a.rolname = lists OR a.rolname ~ ('^' || db || '_user[0-9]+$') LOOP
    IF r.datname IS NULL THEN
      EXECUTE format('ALTER ROLE %I RESET ALL', r.rolname);
    ELSE
      EXECUTE format('ALTER ROLE %I IN DATABASE %I RESET ALL', r.rolname, r.datname);
    END IF;
  END LOOP;
  EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', lists, '5s');
  EXECUTE format('ALTER ROLE %I SET idle_in_transaction_session_timeout = %L', lists, '5s');
  EXECUTE format('ALTER ROLE %I SET temp_file_limit = %L', lists, '16MB');
  UPDATE server_watch_bounds
  SET list_settings = coalesce((SELECT s.setconfig FROM pg_db_role_setting s
                                WHERE s.setrole = to_regrole(lists) AND s.setdatabase = 0), '{}');

  REVOKE EXECUTE ON FUNCTION pg_catalog.pg_terminate_backend(integer, bigint) FROM PUBLIC;
  REVOKE EXECUTE ON FUNCTION pg_catalog.pg_cancel_backend(integer) FROM PUBLIC;
  EXECUTE format('GRANT EXECUTE ON FUNCTION pg_catalog.pg_cancel_backend(integer) TO %I, %I', owner, users);

  EXECUTE format('ALTER DATABASE %I SET log_min_messages = fatal', db);
END
$shared$;

-- ---------------------------------------------------------------------------------------------
-- What the login's lists and the server's notifications may hold. The list role is one role for
-- every workstation, which anyone reaching the server logs in as without a password:
--   * a workstation's login reads its lists and lets its session go at once. A list session
--     lives at most list_session_bound from its start, whatever it does but wait for a lock
--     another holds (which the watch judges), and one address holds at most list_per_address
--     of them at a time (the oldest past that number go first): no number of the role's own,
--     which whoever filled it would keep every workstation's login out with;
--   * who else works now (the sessions' roles, programs and addresses) is none of its business;
--   * the server keeps every notification sent for as long as a session listening for them has
--     not read it, and every login may listen and notify (PostgreSQL grants nothing for either,
--     and shows nobody who listens). The program does neither. Once the queue holds more than
--     notify_bound bytes, the sessions that may be keeping it are ended: those whose
--     transaction began before it began to fill, which a listener in a transaction is, and
--     those idle while the server waits to send them what they listened for.
-- The watch (tools/server-watch.sql) calls server_end_list_sessions(), server_move_notify_queue()
-- and, after committing, server_bound_notify_queue() on every pass.
BEGIN;
ALTER TABLE server_watch_bounds
  ADD COLUMN IF NOT EXISTS list_session_bound interval NOT NULL DEFAULT interval '10 seconds',
  ADD COLUMN IF NOT EXISTS list_per_address integer NOT NULL DEFAULT 6,
  ADD COLUMN IF NOT EXISTS notify_bound bigint NOT NULL DEFAULT 64 * 1024 * 1024;
COMMIT;

-- Ends the list sessions past their time, and those of an address past its number. Answers the
-- addresses that held more than their number ("local" for the server's own socket).
CREATE OR REPLACE FUNCTION server_end_list_sessions() RETURNS SETOF text
LANGUAGE plpgsql SET search_path = pg_catalog, public AS $$
DECLARE
  lists constant text := current_database() || '_login';
  b record;
  r record;
BEGIN
  SELECT * INTO b FROM public.server_watch_bounds LIMIT 1;
  FOR r IN
    SELECT s.pid, s.address, s.why
    FROM (SELECT a.pid, coalesce(host(a.client_addr), 'local') AS address,
                 CASE
                   WHEN clock_timestamp() - a.backend_start > b.list_session_bound AND a.wait_event_type IS DISTINCT FROM 'Lock'
                     THEN 'a session of the login''s lists outlived a login''s time'
                   WHEN row_number() OVER (PARTITION BY a.client_addr ORDER BY a.backend_start DESC, a.pid DESC) > b.list_per_address
                     THEN 'its address held more sessions of the login''s lists than a workstation needs'
                 END AS why
          FROM pg_stat_activity a
          WHERE a.usename = lists AND a.backend_type = 'client backend' AND a.pid <> pg_backend_pid()) s
    WHERE s.why IS NOT NULL
  LOOP
    IF pg_terminate_backend(r.pid) THEN
      RAISE LOG 'watch: ended the session of % (process %): %', lists, r.pid, r.why;
    END IF;
  END LOOP;
  RETURN QUERY
    SELECT coalesce(host(a.client_addr), 'local') FROM pg_stat_activity a
    WHERE a.usename = lists AND a.backend_type = 'client backend'
    GROUP BY a.client_addr HAVING count(*) > b.list_per_address;
END
$$;

-- The server lets a queue that its listeners have read go only as further notifications come:
-- while the queue holds anything, the watch sends a few of its own, which nobody listens for,
-- and commits them before it judges the queue (server_bound_notify_queue), so that what it
-- reads is what the listeners present keep, never the place of one already gone.
CREATE OR REPLACE FUNCTION server_move_notify_queue() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, public AS $$
BEGIN
  IF pg_notification_queue_usage() > 0 THEN
    -- Four pages and more: the queue is moved on as a notifier reaches every fourth page.
    PERFORM pg_notify('fenvaro_watch', i || repeat('x', 7900)) FROM generate_series(1, 5) i;
  END IF;
END
$$;

-- Bounds the server's queue of notifications. Run by the watch in its own session, which keeps
-- from pass to pass the moment the queue began to fill (the setting fenvaro.notify_filling_since).
-- Whoever reaches the port may listen and notify as the list role, so a list session's filling
-- must not end a user's work: past the bound, the list sessions that may keep the queue go
-- first (any in a transaction: one lives a login's time and reads no notification), and the
-- users' only on a pass that finds none of those, when a user's own session is what keeps it.
CREATE OR REPLACE FUNCTION server_bound_notify_queue() RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, public AS $$
DECLARE
  lists constant text := current_database() || '_login';
  users constant text := '^' || current_database() || '_user[0-9]+$';
  -- The queue's whole size: half the pages its positions count (8 GB of 8 kB pages).
  queue_bytes constant double precision := 1048576.0 * current_setting('block_size')::bigint;
  held double precision := pg_notification_queue_usage() * queue_bytes;
  since timestamptz := nullif(current_setting('fenvaro.notify_filling_since', true), '')::timestamptz;
  bound bigint;
  ended integer[] := '{}';
  r record;
  waited integer := 0;
BEGIN
  IF held = 0 THEN
    PERFORM set_config('fenvaro.notify_filling_since', '', false);
    RETURN;
  END IF;
  IF since IS NULL THEN
    since := clock_timestamp();
    PERFORM set_config('fenvaro.notify_filling_since', since::text, false);
  END IF;
  SELECT notify_bound INTO bound FROM public.server_watch_bounds LIMIT 1;
  IF held > bound THEN
    FOR r IN
      WITH keeping AS (
        SELECT a.pid, a.usename, a.usename = lists AS listed FROM pg_stat_activity a
        WHERE a.backend_type = 'client backend' AND a.pid <> pg_backend_pid()
          AND ((a.usename = lists AND a.xact_start IS NOT NULL)
               OR (a.usename ~ users AND a.xact_start < since)
               OR ((a.usename = lists OR a.usename ~ users) AND a.state = 'idle' AND a.wait_event = 'ClientWrite')))
      SELECT k.pid, k.usename FROM keeping k
      WHERE k.listed OR NOT EXISTS (SELECT 1 FROM keeping l WHERE l.listed)
    LOOP
      IF pg_terminate_backend(r.pid) THEN
        ended := ended || r.pid;
        RAISE LOG 'watch: ended the session of % (process %): the notifications queued held % MB past its bound, and it may have kept them',
          r.usename, r.pid, round(held / 1048576);
      END IF;
    END LOOP;
    -- A listener ended lets go of its place in the queue as its process leaves, which is
    -- before it leaves the list of sessions: waited for (a second at most), so that the
    -- notifications below move the queue on past it.
    WHILE waited < 20 AND EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = ANY (ended)) LOOP
      PERFORM pg_sleep(0.05);
      PERFORM pg_stat_clear_snapshot();
      waited := waited + 1;
    END LOOP;
  END IF;
END
$$;

DO $lists$
DECLARE
  db constant text := current_database();
  owner constant text := db || '_owner';
  users constant text := db || '_users';
  -- Whoever owns the schema's objects, whose functions that run as their owner read them too
  -- (the owner role above, or the role that laid the schema down).
  keeps constant text := (SELECT pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.oid = 'public.tblusers'::regclass);
  f text;
BEGIN
  REVOKE ALL ON FUNCTION public.server_end_list_sessions(), public.server_move_notify_queue(),
                         public.server_bound_notify_queue() FROM PUBLIC;
  -- The sessions of the server, read by the reports' own rows of a session (its process and
  -- start) as a user's role: the list role reads none.
  FOREACH f IN ARRAY ARRAY['pg_stat_activity', 'pg_stat_ssl', 'pg_stat_gssapi'] LOOP
    EXECUTE format('REVOKE SELECT ON pg_catalog.%I FROM PUBLIC', f);
  END LOOP;
  EXECUTE format('GRANT SELECT ON pg_catalog.pg_stat_activity TO %I, %I, %I', owner, users, keeps);
  FOR f IN SELECT p.oid::regprocedure::text FROM pg_proc p
           WHERE p.pronamespace = 'pg_catalog'::regnamespace
             AND (p.proname = 'pg_stat_get_activity' OR p.proname LIKE 'pg_stat_get_backend\_%'
                  OR p.proname = 'pg_stat_get_progress_info') LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I, %I, %I', f, owner, users, keeps);
  END LOOP;
END
$lists$;
