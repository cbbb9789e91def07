-- replaces the shared script
-- The money and stock sums (ledger/money_sums.sql) follow every write of a document in the
-- statement that makes it, on the server engine: the same moves, the same rows, the same
-- moments as the embedded engine's triggers.
--
-- Every change reaches the sums as moves: a line's values and its header's, with the sign 1
-- (the line now counts) or -1 (it no longer does), inserted into VWMoneySumMoves or
-- VWStockSumMoves. What a move adds to which row is said once, by the trigger of each of
-- those two views; the triggers of the documents only say which moves a write makes, and
-- when.
--
-- When a line counts:
-- - a money line counts from its BEFORE triggers on, for a write and a removal alike, so
--   every rule that reads a money balance (an AFTER trigger) sees the balance with the line
--   as the statement leaves it;
-- - an item line counts from a BEFORE trigger on as well. This engine runs a row's AFTER
--   triggers only once the whole statement has written its rows, so a line counted after it
--   is written would be unseen by the stock rule of the next line of the same statement
--   (two issue lines of one sub-item in one INSERT could then take out more than the store
--   holds). The stock rule of a written line (TR_Stock_LineInsert) adds the line by hand and
--   runs first: triggers of one event run in the order of their names, and
--   TR_Stock_LineInsert sorts before TR_StockSums_LineInsert.
-- A header that goes takes its lines with it first, so that they leave the sums while their
-- header still names them.

-- The moves' views are empty; their columns are the documents' own, so that they keep the
-- types the documents declare.
CREATE VIEW VWMoneySumMoves AS
SELECT 0 AS Sign, h.Trans_Type, h.Trans_Date, h.MoneyType, h.Dep_ID, h.Dest_ID, h.Place_ID,
       m.Acc_ID, m.Acc_Type, m.Currency_Type_ID, m.Bank_Account_ID, m.ExchangeType, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m
WHERE false;

-- One row per kind of document, month and the keys that kind's balances are read by.
CREATE FUNCTION TR_MoneySums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type IN (2, 8, 9, 10, 11, 13, 14, 15, 16) THEN
    INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                              Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
    VALUES (NEW.Trans_Type,
            COALESCE(SUBSTR(NEW.Trans_Date, 1, 7), ''),
            CASE WHEN NEW.Trans_Type IN (13, 16) THEN COALESCE(NEW.MoneyType, -1) ELSE -1 END,
            CASE WHEN NEW.Trans_Type IN (13, 16) THEN COALESCE(NEW.Acc_ID, 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(NEW.Currency_Type_ID, 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type IN (9, 10, 14) THEN COALESCE(NEW.Dep_ID, 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type = 14 THEN COALESCE(NEW.Dest_ID, 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type = 10 THEN COALESCE(NEW.Place_ID, 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(NEW.Bank_Account_ID, 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type = 15 THEN COALESCE(NEW.ExchangeType, 0) ELSE 0 END,
            NEW.Sign,
            CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            CASE WHEN NEW.Donation_Money IS NOT NULL AND NEW.Acc_Type IN (0, 1) THEN NEW.Sign ELSE 0 END,
            CASE WHEN NEW.Acc_Type = 1 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            CASE WHEN NEW.Acc_Type = 0 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            CASE WHEN NEW.Acc_Type = 1 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
            CASE WHEN NEW.Acc_Type = 0 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
            NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
    DO UPDATE SET Lines = tblMoneySums.Lines + excluded.Lines, Counted = tblMoneySums.Counted + excluded.Counted,
                  Sided = tblMoneySums.Sided + excluded.Sided,
                  DebitTerms = tblMoneySums.DebitTerms + excluded.DebitTerms, CreditTerms = tblMoneySums.CreditTerms + excluded.CreditTerms,
                  DebitUnits = tblMoneySums.DebitUnits + excluded.DebitUnits, CreditUnits = tblMoneySums.CreditUnits + excluded.CreditUnits,
                  AmountUnits = tblMoneySums.AmountUnits + excluded.AmountUnits;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_MoneySums_Move INSTEAD OF INSERT ON VWMoneySumMoves
FOR EACH ROW EXECUTE FUNCTION TR_MoneySums_Move();

CREATE VIEW VWStockSumMoves AS
SELECT 0 AS Sign, h.Trans_Type, h.Dep_ID, h.Dest_ID, i.Item_ID, i.Item_Quantity
FROM tblTransHeaders h, tblTransDetailsItems i
WHERE false;

-- A store addition permit (kind 7) brings its lines into the store it names, a store issue
-- voucher (kind 6) takes them out of the store it leaves.
CREATE FUNCTION TR_StockSums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.Trans_Type = 7 AND NEW.Dest_ID IS NOT NULL) OR (NEW.Trans_Type = 6 AND NEW.Dep_ID IS NOT NULL) THEN
    INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
    VALUES (CASE WHEN NEW.Trans_Type = 7 THEN NEW.Dest_ID ELSE NEW.Dep_ID END,
            COALESCE(NEW.Item_ID, 0),
            NEW.Sign,
            CASE WHEN NEW.Item_Quantity IS NULL THEN 0 ELSE NEW.Sign END,
            NEW.Sign * CASE WHEN NEW.Trans_Type = 7 THEN 1 ELSE -1 END
              * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Store_ID, Item_ID)
    DO UPDATE SET Lines = tblStockSums.Lines + excluded.Lines, Counted = tblStockSums.Counted + excluded.Counted,
                  QuantityUnits = tblStockSums.QuantityUnits + excluded.QuantityUnits;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_StockSums_Move INSTEAD OF INSERT ON VWStockSumMoves
FOR EACH ROW EXECUTE FUNCTION TR_StockSums_Move();

-- A line written counts with its values, a line removed no longer does, a line changed moves
-- out with its old values and in with its new ones: one function per table serves the three.
CREATE FUNCTION TR_MoneySums_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWMoneySumMoves
    SELECT -1, h.Trans_Type, h.Trans_Date, h.MoneyType, h.Dep_ID, h.Dest_ID, h.Place_ID, OLD.Acc_ID, OLD.Acc_Type, OLD.Currency_Type_ID, OLD.Bank_Account_ID, OLD.ExchangeType, OLD.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID;
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    INSERT INTO VWMoneySumMoves
    SELECT 1, h.Trans_Type, h.Trans_Date, h.MoneyType, h.Dep_ID, h.Dest_ID, h.Place_ID, NEW.Acc_ID, NEW.Acc_Type, NEW.Currency_Type_ID, NEW.Bank_Account_ID, NEW.ExchangeType, NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_MoneySums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MoneySums_Line();
CREATE TRIGGER TR_MoneySums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MoneySums_Line();
CREATE TRIGGER TR_MoneySums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Bank_Account_ID, ExchangeType, Donation_Money ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MoneySums_Line();

CREATE FUNCTION TR_StockSums_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWStockSumMoves
    SELECT -1, h.Trans_Type, h.Dep_ID, h.Dest_ID, OLD.Item_ID, OLD.Item_Quantity
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID;
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    INSERT INTO VWStockSumMoves
    SELECT 1, h.Trans_Type, h.Dep_ID, h.Dest_ID, NEW.Item_ID, NEW.Item_Quantity
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_StockSums_LineInsert BEFORE INSERT ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_StockSums_Line();
CREATE TRIGGER TR_StockSums_LineDelete BEFORE DELETE ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_StockSums_Line();
CREATE TRIGGER TR_StockSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_StockSums_Line();

-- A header's changed kind, date or departments move its lines out under its old values and
-- in under its new ones.
CREATE FUNCTION TR_Sums_HeaderUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWMoneySumMoves
  SELECT -1, OLD.Trans_Type, OLD.Trans_Date, OLD.MoneyType, OLD.Dep_ID, OLD.Dest_ID, OLD.Place_ID, m.Acc_ID, m.Acc_Type, m.Currency_Type_ID, m.Bank_Account_ID, m.ExchangeType, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID
  UNION ALL
  SELECT 1, NEW.Trans_Type, NEW.Trans_Date, NEW.MoneyType, NEW.Dep_ID, NEW.Dest_ID, NEW.Place_ID, m.Acc_ID, m.Acc_Type, m.Currency_Type_ID, m.Bank_Account_ID, m.ExchangeType, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID;
  INSERT INTO VWStockSumMoves
  SELECT -1, OLD.Trans_Type, OLD.Dep_ID, OLD.Dest_ID, i.Item_ID, i.Item_Quantity
  FROM tblTransDetailsItems i WHERE i.Trans_Header_ID = OLD.Trans_Head_ID
  UNION ALL
  SELECT 1, NEW.Trans_Type, NEW.Dep_ID, NEW.Dest_ID, i.Item_ID, i.Item_Quantity
  FROM tblTransDetailsItems i WHERE i.Trans_Header_ID = OLD.Trans_Head_ID;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Sums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, Place_ID ON tblTransHeaders
FOR EACH ROW
WHEN (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date
      OR OLD.MoneyType IS DISTINCT FROM NEW.MoneyType OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
      OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID OR OLD.Place_ID IS DISTINCT FROM NEW.Place_ID)
EXECUTE FUNCTION TR_Sums_HeaderUpdate();

CREATE FUNCTION TR_Sums_HeaderDelete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM tblTransDetailsMoney WHERE Trans_Header_ID = OLD.Trans_Head_ID;
  DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = OLD.Trans_Head_ID;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_Sums_HeaderDelete BEFORE DELETE ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Sums_HeaderDelete();

-- The sums made anew from the documents: here the sums of the documents a database already
-- holds.
DELETE FROM tblMoneySums;
DELETE FROM tblStockSums;

INSERT INTO VWMoneySumMoves
SELECT 1, h.Trans_Type, h.Trans_Date, h.MoneyType, h.Dep_ID, h.Dest_ID, h.Place_ID, m.Acc_ID, m.Acc_Type, m.Currency_Type_ID, m.Bank_Account_ID, m.ExchangeType, m.Donation_Money
FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
WHERE h.Trans_Type IN (2, 8, 9, 10, 11, 13, 14, 15, 16);

INSERT INTO VWStockSumMoves
SELECT 1, h.Trans_Type, h.Dep_ID, h.Dest_ID, i.Item_ID, i.Item_Quantity
FROM tblTransDetailsItems i INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = i.Trans_Header_ID
WHERE h.Trans_Type IN (6, 7);
