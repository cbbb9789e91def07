-- No store ever holds less than nothing of a sub-item. Every write that takes stock out of
-- a store (an issue voucher's line written, a permit's line or the permit itself deleted, a
-- line or a document moved to another store or sub-item) is aborted when it leaves that
-- store's sub-item below 0. The stock is read for the touched store and sub-item alone.
--
-- Each test is placed where it sees the figure it means whatever other triggers keep
-- running sums of the same rows: a line written is tested before it counts (its own
-- quantity taken off by hand), a line removed after it stopped counting, a permit removed
-- before its lines go. Moves, which other triggers take out before and put back after the
-- row changes, read the documents themselves once the row has changed.

CREATE TRIGGER TR_Stock_LineInsert BEFORE INSERT ON tblTransDetailsItems
WHEN NEW.Item_ID IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
               AND ((h.Trans_Type = 6 AND NEW.Item_Quantity > 0) OR (h.Trans_Type = 7 AND NEW.Item_Quantity < 0))
               AND ROUND(COALESCE((SELECT v.Item_Total FROM VWStoreItems v
                                   WHERE v.Dest_ID = CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END
                                     AND v.Item_ID = NEW.Item_ID), 0)
                         + CASE h.Trans_Type WHEN 7 THEN NEW.Item_Quantity ELSE -NEW.Item_Quantity END, 4) < 0)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: a store cannot give more of a sub-item than it holds');
END;

CREATE TRIGGER TR_Stock_LineDelete AFTER DELETE ON tblTransDetailsItems
WHEN OLD.Item_ID IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
               AND ((h.Trans_Type = 7 AND OLD.Item_Quantity > 0) OR (h.Trans_Type = 6 AND OLD.Item_Quantity < 0))
               AND ROUND(COALESCE((SELECT v.Item_Total FROM VWStoreItems v
                                   WHERE v.Dest_ID = CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END
                                     AND v.Item_ID = OLD.Item_ID), 0), 4) < 0)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: the items of this permit have left the store');
END;

-- A permit deleted with its lines: what it brought in must still be in the store.
CREATE TRIGGER TR_Stock_PermitDelete BEFORE DELETE ON tblTransHeaders
WHEN OLD.Trans_Type = 7
 AND EXISTS (SELECT 1 FROM tblTransDetailsItems l
             WHERE l.Trans_Header_ID = OLD.Trans_Head_ID AND l.Item_ID IS NOT NULL
               AND ROUND(COALESCE((SELECT v.Item_Total FROM VWStoreItems v
                                   WHERE v.Dest_ID = OLD.Dest_ID AND v.Item_ID = l.Item_ID), 0)
                         - (SELECT SUM(m.Item_Quantity) FROM tblTransDetailsItems m
                            WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND m.Item_ID = l.Item_ID), 4) < 0
               AND (SELECT SUM(m.Item_Quantity) FROM tblTransDetailsItems m
                    WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND m.Item_ID = l.Item_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: the items of this permit have left the store');
END;

-- The stock of one store and sub-item counted from the documents themselves.
CREATE VIEW VWStockMoves AS
SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END AS Store_ID,
       l.Item_ID AS Item_ID,
       CASE h.Trans_Type WHEN 7 THEN l.Item_Quantity ELSE -l.Item_Quantity END AS Quantity
FROM tblTransDetailsItems l
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
WHERE h.Trans_Type IN (6, 7);

CREATE TRIGGER TR_Stock_LineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID IN (NEW.Trans_Header_ID, OLD.Trans_Header_ID) AND h.Trans_Type IN (6, 7)
               AND ROUND(COALESCE((SELECT SUM(m.Quantity) FROM VWStockMoves m
                                   WHERE m.Store_ID = CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END
                                     AND m.Item_ID = CASE h.Trans_Head_ID WHEN NEW.Trans_Header_ID THEN NEW.Item_ID ELSE OLD.Item_ID END), 0), 4) < 0)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: a store cannot give more of a sub-item than it holds');
END;

CREATE TRIGGER TR_Stock_DocumentMove AFTER UPDATE OF Trans_Type, Dep_ID, Dest_ID ON tblTransHeaders
WHEN (OLD.Trans_Type IN (6, 7) OR NEW.Trans_Type IN (6, 7))
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID)
 AND EXISTS (SELECT 1 FROM tblTransDetailsItems l
             WHERE l.Trans_Header_ID = NEW.Trans_Head_ID AND l.Item_ID IS NOT NULL
               AND (ROUND(COALESCE((SELECT SUM(m.Quantity) FROM VWStockMoves m
                                    WHERE m.Item_ID = l.Item_ID
                                      AND m.Store_ID = CASE OLD.Trans_Type WHEN 7 THEN OLD.Dest_ID WHEN 6 THEN OLD.Dep_ID END), 0), 4) < 0
                 OR ROUND(COALESCE((SELECT SUM(m.Quantity) FROM VWStockMoves m
                                    WHERE m.Item_ID = l.Item_ID
                                      AND m.Store_ID = CASE NEW.Trans_Type WHEN 7 THEN NEW.Dest_ID WHEN 6 THEN NEW.Dep_ID END), 0), 4) < 0))
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: a store cannot give more of a sub-item than it holds');
END;
