-- A sub-item's code stands once, compared as a number ("0012" is 12), read as the embedded
-- engine reads it (WholeNumberOf): codes are digits of any length, more than this engine's
-- INTEGER holds, and a code that is no number must not fail the write.
CREATE UNIQUE INDEX UX_tblItemsBranched_CodeValue ON tblItemsBranched (WholeNumberOf(Item_Branched_Code));

-- An item that a document's item line names cannot be removed, with the refusals of the
-- embedded engine's triggers; a write of the catalogue takes the save's write lock first.
CREATE FUNCTION TR_tblItems_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsItems l WHERE l.Main_Item_ID = OLD.Item_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: an item line names this main item';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_tblItems_InUse BEFORE DELETE ON tblItems
FOR EACH ROW EXECUTE FUNCTION TR_tblItems_InUse();

CREATE FUNCTION TR_tblItemsBranched_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsItems l WHERE l.Item_ID = OLD.Item_Branched_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: an item line names this sub-item';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_tblItemsBranched_InUse BEFORE DELETE ON tblItemsBranched
FOR EACH ROW EXECUTE FUNCTION TR_tblItemsBranched_InUse();

CREATE OR REPLACE TRIGGER TR_tblItems_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblItems
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblItemsBranched_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblItemsBranched
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
