-- The stock rule over the running sums, its documents' triggers and the locks of a document
-- taken in, on this engine: the same refusals, at the same moments, as the embedded
-- engine's triggers. The rules of one event run in the order of their names, all of them
-- before the stock sums' own (TR_Stock_... sorts before TR_StockSums_...), so that a line
-- written is tested before it counts, as there.

DROP TRIGGER TR_Stock_LineInsert ON tblTransDetailsItems;
DROP TRIGGER TR_Stock_LineDelete ON tblTransDetailsItems;
DROP TRIGGER TR_Stock_LineUpdate ON tblTransDetailsItems;
DROP TRIGGER TR_Stock_PermitDelete ON tblTransHeaders;
DROP TRIGGER TR_Stock_DocumentMove ON tblTransHeaders;
DROP FUNCTION TR_Stock_LineInsert();
DROP FUNCTION TR_Stock_LineDelete();
DROP FUNCTION TR_Stock_LineUpdate();
DROP FUNCTION TR_Stock_PermitDelete();
DROP FUNCTION TR_Stock_DocumentMove();

CREATE VIEW VWStockLowered AS
SELECT Store_ID, Item_ID, QuantityUnits AS Units, QuantityUnits AS Pending, 0 AS Removal
FROM tblStockSums
WHERE false;

CREATE FUNCTION TR_Stock_Rule() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Units < 0
     AND COALESCE((SELECT s.QuantityUnits FROM tblStockSums s WHERE s.Store_ID = NEW.Store_ID AND s.Item_ID = NEW.Item_ID), 0)
         + COALESCE(NEW.Pending, 0) < 0 THEN
    IF NEW.Removal = 0 THEN
      RAISE EXCEPTION 'CHECK constraint failed: a store cannot give more of a sub-item than it holds';
    END IF;
    RAISE EXCEPTION 'CHECK constraint failed: the items of this permit have left the store';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_Rule INSTEAD OF INSERT ON VWStockLowered
FOR EACH ROW EXECUTE FUNCTION TR_Stock_Rule();

CREATE FUNCTION TR_Stock_LineInsert() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END, NEW.Item_ID,
         CASE h.Trans_Type WHEN 7 THEN 1 ELSE -1 END * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         CASE h.Trans_Type WHEN 7 THEN 1 ELSE -1 END * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         0
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
    AND ((h.Trans_Type = 7 AND h.Dest_ID IS NOT NULL) OR (h.Trans_Type = 6 AND h.Dep_ID IS NOT NULL));
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_LineInsert BEFORE INSERT ON tblTransDetailsItems
FOR EACH ROW WHEN (NEW.Item_ID IS NOT NULL)
EXECUTE FUNCTION TR_Stock_LineInsert();

CREATE FUNCTION TR_Stock_LineDelete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT CASE h.Trans_Type WHEN 7 THEN h.Dest_ID ELSE h.Dep_ID END, OLD.Item_ID,
         CASE h.Trans_Type WHEN 7 THEN -1 ELSE 1 END * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0),
         0, 1
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
    AND ((h.Trans_Type = 7 AND h.Dest_ID IS NOT NULL) OR (h.Trans_Type = 6 AND h.Dep_ID IS NOT NULL));
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_Stock_LineDelete AFTER DELETE ON tblTransDetailsItems
FOR EACH ROW WHEN (OLD.Item_ID IS NOT NULL)
EXECUTE FUNCTION TR_Stock_LineDelete();

CREATE FUNCTION TR_Stock_LineUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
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
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_LineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_Stock_LineUpdate();

CREATE FUNCTION TR_Stock_DocumentMove() RETURNS trigger LANGUAGE plpgsql AS $$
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
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_DocumentMove AFTER UPDATE OF Trans_Type, Dep_ID, Dest_ID ON tblTransHeaders
FOR EACH ROW
WHEN ((OLD.Trans_Type IN (6, 7) OR NEW.Trans_Type IN (6, 7))
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
           OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID))
EXECUTE FUNCTION TR_Stock_DocumentMove();

-- A receipt or transfer taken into a store by a permit.
CREATE FUNCTION Stock_TakenIn(head INTEGER) RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Head_ID = head AND h.Trans_Type IN (5, 6)
                   AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = h.Trans_Head_ID AND p.Trans_Type = 7))
$$;

CREATE FUNCTION TR_Stock_GuardTakenInLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_OP IN ('UPDATE', 'DELETE') AND Stock_TakenIn(OLD.Trans_Header_ID))
     OR (TG_OP IN ('UPDATE', 'INSERT') AND Stock_TakenIn(NEW.Trans_Header_ID)) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a store addition permit took this document in';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_Stock_GuardTakenInLineInsert BEFORE INSERT ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_Stock_GuardTakenInLine();
CREATE TRIGGER TR_Stock_GuardTakenInLineDelete BEFORE DELETE ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_Stock_GuardTakenInLine();
CREATE TRIGGER TR_Stock_GuardTakenInLineUpdate BEFORE UPDATE OF Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID ON tblTransDetailsItems
FOR EACH ROW
WHEN (OLD.Trans_Header_ID IS DISTINCT FROM NEW.Trans_Header_ID OR OLD.Main_Item_ID IS DISTINCT FROM NEW.Main_Item_ID
      OR OLD.Item_ID IS DISTINCT FROM NEW.Item_ID OR OLD.Item_Quantity IS DISTINCT FROM NEW.Item_Quantity
      OR OLD.Item_Status_ID IS DISTINCT FROM NEW.Item_Status_ID)
EXECUTE FUNCTION TR_Stock_GuardTakenInLine();

CREATE FUNCTION TR_Stock_GuardTakenInHeaderUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF Stock_TakenIn(OLD.Trans_Head_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a store addition permit took this document in';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_GuardTakenInHeaderUpdate BEFORE UPDATE OF Trans_Type, Dep_ID, Dest_ID, TreatType, Person_ID ON tblTransHeaders
FOR EACH ROW
WHEN (OLD.Trans_Type IN (5, 6)
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
           OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID OR OLD.TreatType IS DISTINCT FROM NEW.TreatType
           OR OLD.Person_ID IS DISTINCT FROM NEW.Person_ID))
EXECUTE FUNCTION TR_Stock_GuardTakenInHeaderUpdate();

-- Quantities above nothing, values not below it.
CREATE FUNCTION TR_Stock_GuardSign() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF ((NEW.Item_Quantity <= 0 AND (TG_OP = 'INSERT' OR NEW.Item_Quantity IS DISTINCT FROM OLD.Item_Quantity
                                   OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID))
      OR (NEW.Item_Value < 0 AND (TG_OP = 'INSERT' OR NEW.Item_Value IS DISTINCT FROM OLD.Item_Value
                                  OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID)))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (5, 6, 7)) THEN
    RAISE EXCEPTION 'CHECK constraint failed: an item line''s quantity is above nothing and its value not below it';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Stock_GuardSignInsert BEFORE INSERT ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_Stock_GuardSign();
CREATE TRIGGER TR_Stock_GuardSignUpdate BEFORE UPDATE OF Item_Quantity, Item_Value, Trans_Header_ID ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_Stock_GuardSign();
