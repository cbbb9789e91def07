-- A sub-item's code stands once, compared as a number ("0012" is 12): two copies of the
-- program saving one code at the same moment cannot both store it.
CREATE UNIQUE INDEX UX_tblItemsBranched_CodeValue ON tblItemsBranched (CAST(Item_Branched_Code AS INTEGER));

-- An item that a document's item line names cannot be removed: the line would lose what it
-- counts. The item lines carry no foreign key to the catalogue (their table is kept by the
-- documents), so these triggers refuse the delete as a foreign key would.
CREATE TRIGGER TR_tblItems_InUse BEFORE DELETE ON tblItems
WHEN EXISTS (SELECT 1 FROM tblTransDetailsItems l WHERE l.Main_Item_ID = OLD.Item_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: an item line names this main item');
END;

CREATE TRIGGER TR_tblItemsBranched_InUse BEFORE DELETE ON tblItemsBranched
WHEN EXISTS (SELECT 1 FROM tblTransDetailsItems l WHERE l.Item_ID = OLD.Item_Branched_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: an item line names this sub-item');
END;
