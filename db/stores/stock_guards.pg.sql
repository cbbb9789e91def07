-- No store ever holds less than nothing of a sub-item: the same refusals, at the same
-- moments, as the embedded engine's triggers. A row trigger's condition cannot read other
-- rows on this engine, so each test stands in its trigger's function.
--
-- Each test is placed where it sees the figure it means whatever other triggers keep
-- running sums of the same rows: a line written is tested before it counts (its own
-- quantity taken off by hand; the stock sums' own trigger of the insert sorts after this
-- one and so runs after it), a line removed after it stopped counting, a permit removed
-- before its lines go. Moves read the documents themselves once the row has changed.
-- A write of the item lines or of the documents takes the save's write lock first (a statement
-- trigger, as for the other rules), so that two workstations cannot both take the last of a
-- stock, however the writes were sent.

CREATE FUNCTION TR_Stock_LineInsert() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
               AND ((h.Trans_Type = 6 AND NEW.Item_Quantity > 0) OR (h.Trans_Type = 7 AND NEW.Item_Quantity < 0))
               AND ROUND(COALESCE((SELECT v.Item_Total FROM VWStoreItems v
                                   WHERE v.Dest_ID = CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END
                                     AND v.Item_ID = NEW.Item_ID), 0)
                         + CASE h.Trans_Type WHEN 7 THEN NEW.Item_Quantity ELSE -NEW.Item_Quantity END, 4) < 0) THEN
    RAISE EXCEPTION 'CHECK constraint failed: a store cannot give more of a sub-item than it holds';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_LineInsert BEFORE INSERT ON tblTransDetailsItems
FOR EACH ROW WHEN (NEW.Item_ID IS NOT NULL)
EXECUTE FUNCTION TR_Stock_LineInsert();

CREATE FUNCTION TR_Stock_LineDelete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
               AND ((h.Trans_Type = 7 AND OLD.Item_Quantity > 0) OR (h.Trans_Type = 6 AND OLD.Item_Quantity < 0))
               AND ROUND(COALESCE((SELECT v.Item_Total FROM VWStoreItems v
                                   WHERE v.Dest_ID = CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END
                                     AND v.Item_ID = OLD.Item_ID), 0), 4) < 0) THEN
    RAISE EXCEPTION 'CHECK constraint failed: the items of this permit have left the store';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_Stock_LineDelete AFTER DELETE ON tblTransDetailsItems
FOR EACH ROW WHEN (OLD.Item_ID IS NOT NULL)
EXECUTE FUNCTION TR_Stock_LineDelete();

-- A permit deleted with its lines: what it brought in must still be in the store.
CREATE FUNCTION TR_Stock_PermitDelete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsItems l
             WHERE l.Trans_Header_ID = OLD.Trans_Head_ID AND l.Item_ID IS NOT NULL
               AND ROUND(COALESCE((SELECT v.Item_Total FROM VWStoreItems v
                                   WHERE v.Dest_ID = OLD.Dest_ID AND v.Item_ID = l.Item_ID), 0)
                         - (SELECT SUM(m.Item_Quantity) FROM tblTransDetailsItems m
                            WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND m.Item_ID = l.Item_ID), 4) < 0
               AND (SELECT SUM(m.Item_Quantity) FROM tblTransDetailsItems m
                    WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND m.Item_ID = l.Item_ID) > 0) THEN
    RAISE EXCEPTION 'CHECK constraint failed: the items of this permit have left the store';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_Stock_PermitDelete BEFORE DELETE ON tblTransHeaders
FOR EACH ROW WHEN (OLD.Trans_Type = 7)
EXECUTE FUNCTION TR_Stock_PermitDelete();

CREATE FUNCTION TR_Stock_LineUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID IN (NEW.Trans_Header_ID, OLD.Trans_Header_ID) AND h.Trans_Type IN (6, 7)
               AND ROUND(COALESCE((SELECT SUM(m.Quantity) FROM VWStockMoves m
                                   WHERE m.Store_ID = CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END
                                     AND m.Item_ID = CASE h.Trans_Head_ID WHEN NEW.Trans_Header_ID THEN NEW.Item_ID ELSE OLD.Item_ID END), 0), 4) < 0) THEN
    RAISE EXCEPTION 'CHECK constraint failed: a store cannot give more of a sub-item than it holds';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_LineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_Stock_LineUpdate();

CREATE FUNCTION TR_Stock_DocumentMove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsItems l
             WHERE l.Trans_Header_ID = NEW.Trans_Head_ID AND l.Item_ID IS NOT NULL
               AND (ROUND(COALESCE((SELECT SUM(m.Quantity) FROM VWStockMoves m
                                    WHERE m.Item_ID = l.Item_ID
                                      AND m.Store_ID = CASE OLD.Trans_Type WHEN 7 THEN OLD.Dest_ID WHEN 6 THEN OLD.Dep_ID END), 0), 4) < 0
                 OR ROUND(COALESCE((SELECT SUM(m.Quantity) FROM VWStockMoves m
                                    WHERE m.Item_ID = l.Item_ID
                                      AND m.Store_ID = CASE NEW.Trans_Type WHEN 7 THEN NEW.Dest_ID WHEN 6 THEN NEW.Dep_ID END), 0), 4) < 0)) THEN
    RAISE EXCEPTION 'CHECK constraint failed: a store cannot give more of a sub-item than it holds';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_DocumentMove AFTER UPDATE OF Trans_Type, Dep_ID, Dest_ID ON tblTransHeaders
FOR EACH ROW
WHEN ((OLD.Trans_Type IN (6, 7) OR NEW.Trans_Type IN (6, 7))
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
           OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID))
EXECUTE FUNCTION TR_Stock_DocumentMove();

CREATE OR REPLACE TRIGGER TR_tblTransDetailsItems_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsItems
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblTransHeaders_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransHeaders
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
