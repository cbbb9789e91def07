-- A sub-item's code stands once, compared as a number ("0012" is 12), read as the embedded
-- engine reads it (WholeNumberOf): codes are digits of any length, more than this engine's
-- INTEGER holds, and a code that is no number must not fail the write.
CREATE UNIQUE INDEX UX_tblItemsBranched_CodeValue ON tblItemsBranched (WholeNumberOf(Item_Branched_Code));

-- An item that a document's item line names cannot be removed, with the refusals of the
-- embedded engine's triggers; a write of the catalogue takes the save's write lock first.
-- One function serves both: its arguments name the table and column that name the row, the
-- row's own key column and the refusal.
CREATE FUNCTION RefuseWhileNamed() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  named BOOLEAN;
BEGIN
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', TG_ARGV[0], TG_ARGV[1])
  INTO named USING CAST(to_jsonb(OLD) ->> TG_ARGV[2] AS INTEGER);
  IF named THEN
    RAISE EXCEPTION '%', TG_ARGV[3];
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_tblItems_InUse BEFORE DELETE ON tblItems
FOR EACH ROW EXECUTE FUNCTION RefuseWhileNamed('tbltransdetailsitems', 'main_item_id', 'item_id',
                                               'FOREIGN KEY constraint failed: an item line names this main item');
CREATE TRIGGER TR_tblItemsBranched_InUse BEFORE DELETE ON tblItemsBranched
FOR EACH ROW EXECUTE FUNCTION RefuseWhileNamed('tbltransdetailsitems', 'item_id', 'item_branched_id',
                                               'FOREIGN KEY constraint failed: an item line names this sub-item');

CREATE OR REPLACE TRIGGER TR_tblItems_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblItems
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblItemsBranched_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblItemsBranched
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
