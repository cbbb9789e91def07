-- Dest_ID names a person on a store issue to a beneficiary (kind 6, TreatType 0) and a
-- department or home on every other document. These triggers hold that reference as a
-- foreign key would, with the refusals of the embedded engine's triggers. A row trigger's
-- condition cannot read other rows on this engine, so each test stands in its function; a
-- write of these tables takes the save's write lock first (a document and the removal of what
-- it names cannot pass each other unseen).
CREATE FUNCTION TR_tblTransHeaders_Dest() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM tblSuppClientDonator p
                 WHERE NEW.Trans_Type = 6 AND NEW.TreatType = 0 AND p.Person_ID = NEW.Dest_ID)
     AND NOT EXISTS (SELECT 1 FROM tblDepartment d
                     WHERE NOT (NEW.Trans_Type = 6 AND NEW.TreatType = 0) AND d.Dep_ID = NEW.Dest_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: the document''s destination does not exist';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_tblTransHeaders_DestIns BEFORE INSERT ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Dest_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransHeaders_Dest();

CREATE TRIGGER TR_tblTransHeaders_DestUpd BEFORE UPDATE OF Dest_ID, Trans_Type, TreatType ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Dest_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransHeaders_Dest();

CREATE FUNCTION TR_tblDepartment_DestInUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Dest_ID = OLD.Dep_ID AND NOT (h.Trans_Type = 6 AND h.TreatType = 0)) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a document is destined to this department';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_tblDepartment_DestInUse BEFORE DELETE ON tblDepartment
FOR EACH ROW EXECUTE FUNCTION TR_tblDepartment_DestInUse();

CREATE FUNCTION TR_tblSuppClientDonator_DestInUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Dest_ID = OLD.Person_ID AND h.Trans_Type = 6 AND h.TreatType = 0) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a store issue is destined to this person';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_tblSuppClientDonator_DestInUse BEFORE DELETE ON tblSuppClientDonator
FOR EACH ROW EXECUTE FUNCTION TR_tblSuppClientDonator_DestInUse();

CREATE OR REPLACE TRIGGER TR_tblTransHeaders_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransHeaders
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblDepartment_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblDepartment
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblSuppClientDonator_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblSuppClientDonator
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
