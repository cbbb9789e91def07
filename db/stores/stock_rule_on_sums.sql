-- No store holds less than nothing of a sub-item, whatever writes the documents: one rule,
-- read from the running stock sums (tblStockSums), for every write that lowers a store's
-- stock of a sub-item (a line or a header; insert, update or delete).
--
-- The rule is said once, by the trigger of VWStockLowered: a write inserts there each store
-- and sub-item it lowers, with what it lowers it by, and the rule refuses the write when the
-- sum of that store and sub-item is then below nothing. The documents' triggers only say
-- which stores and sub-items a write lowers, and by how much; a write that only raises a
-- stock is never refused (so that a store left below nothing by older rows can be put right).
--
-- When each document's trigger reads the sums: a line written is tested before it counts
-- (its own quantity is given as `Pending`), a line removed or changed and a header changed
-- after the sums have followed them. A header deleted takes its lines out first, each
-- tested as a line removed. A line changed within one store and sub-item lowers it only by
-- the difference, and a header changed in its date or notes lowers nothing.
--
-- A document a store addition permit took in (an in-kind receipt or an issue that
-- transferred items to another home) is fixed in what the permit relies on: its lines, its
-- kind and its departments; its delete is refused by the permit's foreign key.
--
-- Quantities of the store documents and in-kind receipts are above nothing, values never
-- below it; rows stored before the rule stay as they are.

DROP TRIGGER IF EXISTS TR_Stock_LineInsert;
DROP TRIGGER IF EXISTS TR_Stock_LineDelete;
DROP TRIGGER IF EXISTS TR_Stock_PermitDelete;
DROP TRIGGER IF EXISTS TR_Stock_LineUpdate;
DROP TRIGGER IF EXISTS TR_Stock_DocumentMove;

-- Empty; its columns are those of the sums.
CREATE VIEW VWStockLowered AS
SELECT Store_ID, Item_ID, QuantityUnits AS Units, QuantityUnits AS Pending, 0 AS Removal
FROM tblStockSums
WHERE 0;

CREATE TRIGGER TR_Stock_Rule INSTEAD OF INSERT ON VWStockLowered
WHEN NEW.Units < 0
 AND COALESCE((SELECT s.QuantityUnits FROM tblStockSums s WHERE s.Store_ID = NEW.Store_ID AND s.Item_ID = NEW.Item_ID), 0)
     + COALESCE(NEW.Pending, 0) < 0
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: a store cannot give more of a sub-item than it holds')
  WHERE NEW.Removal = 0;
  SELECT RAISE(ABORT, 'CHECK constraint failed: the items of this permit have left the store');
END;

-- What a line adds to its store's stock, in 1/10000s: a permit (kind 7) brings its quantity
-- into the store it names, an issue (kind 6) takes it out of the store it leaves.
CREATE TRIGGER TR_Stock_LineInsert BEFORE INSERT ON tblTransDetailsItems
WHEN NEW.Item_ID IS NOT NULL
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END, NEW.Item_ID,
         CASE h.Trans_Type WHEN 7 THEN 1 ELSE -1 END * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         CASE h.Trans_Type WHEN 7 THEN 1 ELSE -1 END * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         0
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
    AND ((h.Trans_Type = 7 AND h.Dest_ID IS NOT NULL) OR (h.Trans_Type = 6 AND h.Dep_ID IS NOT NULL));
END;

CREATE TRIGGER TR_Stock_LineDelete AFTER DELETE ON tblTransDetailsItems
WHEN OLD.Item_ID IS NOT NULL
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END, OLD.Item_ID,
         CASE h.Trans_Type WHEN 7 THEN -1 ELSE 1 END * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0),
         0, 1
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
    AND ((h.Trans_Type = 7 AND h.Dest_ID IS NOT NULL) OR (h.Trans_Type = 6 AND h.Dep_ID IS NOT NULL));
END;

CREATE TRIGGER TR_Stock_LineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT m.Store_ID, m.Item_ID, SUM(m.Units), 0, 0
  FROM (SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END AS Store_ID, OLD.Item_ID AS Item_ID,
               CASE h.Trans_Type WHEN 7 THEN -1 ELSE 1 END * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0) AS Units
        FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (6, 7)
        UNION ALL
        SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END, NEW.Item_ID,
               CASE h.Trans_Type WHEN 7 THEN 1 ELSE -1 END * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0)
        FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (6, 7)) m
  WHERE m.Store_ID IS NOT NULL AND m.Item_ID IS NOT NULL
  GROUP BY m.Store_ID, m.Item_ID
  HAVING SUM(m.Units) < 0;
END;

CREATE TRIGGER TR_Stock_DocumentMove AFTER UPDATE OF Trans_Type, Dep_ID, Dest_ID ON tblTransHeaders
WHEN (OLD.Trans_Type IN (6, 7) OR NEW.Trans_Type IN (6, 7))
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID)
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT m.Store_ID, m.Item_ID, SUM(m.Units), 0, 0
  FROM (SELECT CASE OLD.Trans_Type WHEN 7 THEN OLD.Dest_ID WHEN 6 THEN OLD.Dep_ID END AS Store_ID, l.Item_ID AS Item_ID,
               CASE OLD.Trans_Type WHEN 7 THEN -1 ELSE 1 END * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0) AS Units
        FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = NEW.Trans_Head_ID
        UNION ALL
        SELECT CASE NEW.Trans_Type WHEN 7 THEN NEW.Dest_ID WHEN 6 THEN NEW.Dep_ID END, l.Item_ID,
               CASE NEW.Trans_Type WHEN 7 THEN 1 ELSE -1 END * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0)
        FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = NEW.Trans_Head_ID) m
  WHERE m.Store_ID IS NOT NULL AND m.Item_ID IS NOT NULL
  GROUP BY m.Store_ID, m.Item_ID
  HAVING SUM(m.Units) < 0;
END;

-- A receipt or transfer taken into a store by a permit.
CREATE TRIGGER TR_Stock_GuardTakenInLineInsert BEFORE INSERT ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (5, 6)
               AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = h.Trans_Head_ID AND p.Trans_Type = 7))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a store addition permit took this document in');
END;

CREATE TRIGGER TR_Stock_GuardTakenInLineDelete BEFORE DELETE ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (5, 6)
               AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = h.Trans_Head_ID AND p.Trans_Type = 7))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a store addition permit took this document in');
END;

CREATE TRIGGER TR_Stock_GuardTakenInLineUpdate BEFORE UPDATE OF Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID ON tblTransDetailsItems
WHEN (OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID OR OLD.Main_Item_ID IS NOT NEW.Main_Item_ID OR OLD.Item_ID IS NOT NEW.Item_ID
      OR OLD.Item_Quantity IS NOT NEW.Item_Quantity OR OLD.Item_Status_ID IS NOT NEW.Item_Status_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, NEW.Trans_Header_ID) AND h.Trans_Type IN (5, 6)
               AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = h.Trans_Head_ID AND p.Trans_Type = 7))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a store addition permit took this document in');
END;

CREATE TRIGGER TR_Stock_GuardTakenInHeaderUpdate BEFORE UPDATE OF Trans_Type, Dep_ID, Dest_ID, TreatType, Person_ID ON tblTransHeaders
WHEN OLD.Trans_Type IN (5, 6)
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID
      OR OLD.TreatType IS NOT NEW.TreatType OR OLD.Person_ID IS NOT NEW.Person_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = OLD.Trans_Head_ID AND p.Trans_Type = 7)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a store addition permit took this document in');
END;

-- Quantities above nothing, values not below it.
CREATE TRIGGER TR_Stock_GuardSignInsert BEFORE INSERT ON tblTransDetailsItems
WHEN (NEW.Item_Quantity <= 0 OR NEW.Item_Value < 0)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (5, 6, 7))
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an item line''s quantity is above nothing and its value not below it');
END;

CREATE TRIGGER TR_Stock_GuardSignUpdate BEFORE UPDATE OF Item_Quantity, Item_Value, Trans_Header_ID ON tblTransDetailsItems
WHEN ((NEW.Item_Quantity <= 0 AND (NEW.Item_Quantity IS NOT OLD.Item_Quantity OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID))
      OR (NEW.Item_Value < 0 AND (NEW.Item_Value IS NOT OLD.Item_Value OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID)))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (5, 6, 7))
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an item line''s quantity is above nothing and its value not below it');
END;
