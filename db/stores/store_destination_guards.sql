-- Dest_ID names a person on a store issue to a beneficiary (kind 6, TreatType 0) and a
-- department or home on every other document. These triggers hold that reference as a
-- foreign key would: a header must name a row that exists, of the table its kind names, and
-- that row cannot be deleted while a header names it.
CREATE TRIGGER TR_tblTransHeaders_DestIns BEFORE INSERT ON tblTransHeaders
WHEN NEW.Dest_ID IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM tblSuppClientDonator p
                 WHERE NEW.Trans_Type = 6 AND NEW.TreatType = 0 AND p.Person_ID = NEW.Dest_ID)
 AND NOT EXISTS (SELECT 1 FROM tblDepartment d
                 WHERE NOT (NEW.Trans_Type = 6 AND NEW.TreatType = 0) AND d.Dep_ID = NEW.Dest_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the document''s destination does not exist');
END;

CREATE TRIGGER TR_tblTransHeaders_DestUpd BEFORE UPDATE OF Dest_ID, Trans_Type, TreatType ON tblTransHeaders
WHEN NEW.Dest_ID IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM tblSuppClientDonator p
                 WHERE NEW.Trans_Type = 6 AND NEW.TreatType = 0 AND p.Person_ID = NEW.Dest_ID)
 AND NOT EXISTS (SELECT 1 FROM tblDepartment d
                 WHERE NOT (NEW.Trans_Type = 6 AND NEW.TreatType = 0) AND d.Dep_ID = NEW.Dest_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the document''s destination does not exist');
END;

CREATE TRIGGER TR_tblDepartment_DestInUse BEFORE DELETE ON tblDepartment
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Dest_ID = OLD.Dep_ID AND NOT (h.Trans_Type = 6 AND h.TreatType = 0))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a document is destined to this department');
END;

CREATE TRIGGER TR_tblSuppClientDonator_DestInUse BEFORE DELETE ON tblSuppClientDonator
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Dest_ID = OLD.Person_ID AND h.Trans_Type = 6 AND h.TreatType = 0)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a store issue is destined to this person');
END;
