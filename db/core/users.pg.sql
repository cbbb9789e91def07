-- The server refuses a reference to a table not made yet: the user's department and
-- employee are tied to their tables once those exist (masterdata/masterdata.pg.sql).
CREATE TABLE tblUsers (
  User_ID       INTEGER PRIMARY KEY AUTOINCREMENT CHECK (User_ID BETWEEN 1 AND 32767),
  User_Name     NVARCHAR(50) NOT NULL,
  User_Password NVARCHAR(50),
  Sec_Level     SMALLINT CHECK (Sec_Level IN (1, 2, 3)),
  Dep_ID        INTEGER,
  EmpID         INTEGER,
  AppVerision   NVARCHAR(20),
  HostName      NVARCHAR(50),
  HostLogin     NVARCHAR(50),
  HostPassword  NVARCHAR(50)
);

-- A script that makes a view anew drops it first; the server refuses to drop a view that
-- others read, so the dropping takes them along and keeps their definitions, and they are
-- made again as they were once what they read is there again (the scripts' PostgreSQL form
-- calls these two in place of DROP VIEW, and after the statements that follow it).
CREATE FUNCTION schema_drop_view(view_name text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  target regclass := to_regclass(view_name);
BEGIN
  CREATE TEMP TABLE IF NOT EXISTS schema_views_kept (view_oid oid PRIMARY KEY, name text, definition text);
  IF target IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO schema_views_kept
  WITH RECURSIVE dependents(view_oid) AS (
    SELECT r.ev_class FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
    WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid = target AND r.ev_class <> target
    UNION
    SELECT r.ev_class FROM dependents x
    JOIN pg_depend d ON d.refobjid = x.view_oid AND d.classid = 'pg_rewrite'::regclass
    JOIN pg_rewrite r ON r.oid = d.objid
    WHERE r.ev_class <> x.view_oid
  )
  SELECT c.oid, format('%I', c.relname), pg_get_viewdef(c.oid)
  FROM dependents x JOIN pg_class c ON c.oid = x.view_oid
  WHERE c.relkind = 'v'
  ON CONFLICT DO NOTHING;
  EXECUTE format('DROP VIEW %s CASCADE', target);
END $$;

-- Makes again the views kept, oldest first (a view reads only views older than itself), each
-- as soon as it can be made; a view made anew by the script itself is left as the script
-- made it. At the end of a script every view kept must be back (`complete`).
CREATE FUNCTION schema_restore_views(complete boolean) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v record;
  progress boolean := true;
BEGIN
  IF to_regclass('pg_temp.schema_views_kept') IS NULL THEN
    RETURN;
  END IF;
  WHILE progress LOOP
    progress := false;
    FOR v IN SELECT * FROM schema_views_kept ORDER BY view_oid LOOP
      IF to_regclass(v.name) IS NULL THEN
        BEGIN
          EXECUTE format('CREATE VIEW %s AS %s', v.name, v.definition);
        EXCEPTION WHEN undefined_table OR undefined_column OR undefined_function THEN
          CONTINUE;
        END;
      END IF;
      DELETE FROM schema_views_kept WHERE view_oid = v.view_oid;
      progress := true;
    END LOOP;
  END LOOP;
  IF complete THEN
    FOR v IN SELECT * FROM schema_views_kept ORDER BY view_oid LOOP
      EXECUTE format('CREATE VIEW %s AS %s', v.name, v.definition);
    END LOOP;
  END IF;
END $$;
