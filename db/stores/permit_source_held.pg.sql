-- A store addition permit's source, locked FOR SHARE by the permit's rule as the header names
-- it, until the permit's transaction ends: an edit or delete of the source (whose rules lock
-- its header FOR UPDATE first) waits for the permit, then finds it taken in. The rule runs as
-- the rules' owner, so the lock does not depend on the writer's own right to change the
-- source: the home a transfer reaches reads it and may not write it, and a lock taken by its
-- own role would find no row (the row rules ask a lock for the right to update). The server's
-- rule of a document's source (tools/server-roles.sql) refuses before this one a source its
-- writer may not read, so no user locks a document he cannot see.

CREATE OR REPLACE FUNCTION TR_Permit_Source() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND OLD.Trans_Type = 7 AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0
     AND COALESCE(NEW.Trans_Head_ID_Child, 0) IS DISTINCT FROM OLD.Trans_Head_ID_Child THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  IF NEW.Trans_Type = 7 AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
     AND (TG_OP = 'INSERT' OR NEW.Trans_Head_ID_Child IS DISTINCT FROM OLD.Trans_Head_ID_Child
          OR NEW.Trans_Type IS DISTINCT FROM OLD.Trans_Type) THEN
    PERFORM 1 FROM tblTransHeaders s WHERE s.Trans_Head_ID = NEW.Trans_Head_ID_Child FOR SHARE;
    IF EXISTS (SELECT 1 FROM tblTransHeaders p
               WHERE p.Trans_Head_ID_Child = NEW.Trans_Head_ID_Child AND p.Trans_Type = 7
                 AND p.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
      RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الايصال من قبل';
    END IF;
  END IF;
  RETURN NEW;
END
$$;
