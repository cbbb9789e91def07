-- The money and stock sums follow every write of a document in the statement that makes it.
-- Each trigger adds or takes out the written line's own terms, read from the line's values
-- and its header's keys (found by the header's key): a few index probes per line, whatever
-- the size of the database.
--
-- When a line counts matters to the rules that read a balance in the same statement:
-- - a money line counts in the sums from its BEFORE triggers on, for a write and a removal
--   alike (a changed line or header is taken out with its old values and put back with its
--   new ones at once): every rule that reads a money balance is an AFTER trigger, and so
--   sees the balance with the line as the statement leaves it, whatever the order in which
--   the engine fires triggers of one event;
-- - an item line written counts from its AFTER INSERT trigger on, a removed or changed one
--   from its BEFORE trigger on: the stock rule of a written line runs BEFORE INSERT and adds
--   the line by hand, the others read after the row has changed.
-- A header that goes takes its lines with it first, so that they leave the sums while their
-- header still names them (the engine's cascade would remove them once the header is gone).

CREATE TRIGGER TR_MoneySums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT k.Trans_Type, k.YearMonth, k.MoneyType,
         CASE WHEN k.Trans_Type IN (13, 16) THEN COALESCE(l.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(l.Cur, 0) ELSE 0 END,
         k.Dep_ID, k.Dest_ID, k.Place_ID,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(l.Bank, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type = 15 THEN COALESCE(l.Exch, 0) ELSE 0 END,
         l.s,
         CASE WHEN l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Units IS NOT NULL AND l.Acc_Type IN (0, 1) THEN l.s ELSE 0 END,
         CASE WHEN l.Acc_Type = 1 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 0 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 1 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         CASE WHEN l.Acc_Type = 0 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         l.s * COALESCE(l.Units, 0)
  FROM (SELECT 1 AS s, NEW.Trans_Header_ID AS Head, NEW.Acc_ID AS Acc_ID, NEW.Acc_Type AS Acc_Type, NEW.Currency_Type_ID AS Cur,
                 NEW.Bank_Account_ID AS Bank, NEW.ExchangeType AS Exch, CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT) AS Units) l
  INNER JOIN VWMoneySumHeads k ON k.Trans_Head_ID = l.Head
  WHERE TRUE
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided,
                DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms,
                DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits,
                AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_MoneySums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT k.Trans_Type, k.YearMonth, k.MoneyType,
         CASE WHEN k.Trans_Type IN (13, 16) THEN COALESCE(l.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(l.Cur, 0) ELSE 0 END,
         k.Dep_ID, k.Dest_ID, k.Place_ID,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(l.Bank, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type = 15 THEN COALESCE(l.Exch, 0) ELSE 0 END,
         l.s,
         CASE WHEN l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Units IS NOT NULL AND l.Acc_Type IN (0, 1) THEN l.s ELSE 0 END,
         CASE WHEN l.Acc_Type = 1 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 0 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 1 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         CASE WHEN l.Acc_Type = 0 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         l.s * COALESCE(l.Units, 0)
  FROM (SELECT -1 AS s, OLD.Trans_Header_ID AS Head, OLD.Acc_ID AS Acc_ID, OLD.Acc_Type AS Acc_Type, OLD.Currency_Type_ID AS Cur,
                 OLD.Bank_Account_ID AS Bank, OLD.ExchangeType AS Exch, CAST(ROUND(OLD.Donation_Money * 10000, 0) AS BIGINT) AS Units) l
  INNER JOIN VWMoneySumHeads k ON k.Trans_Head_ID = l.Head
  WHERE TRUE
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided,
                DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms,
                DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits,
                AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_MoneySums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID,
                                                        Bank_Account_ID, ExchangeType ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT k.Trans_Type, k.YearMonth, k.MoneyType,
         CASE WHEN k.Trans_Type IN (13, 16) THEN COALESCE(l.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(l.Cur, 0) ELSE 0 END,
         k.Dep_ID, k.Dest_ID, k.Place_ID,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(l.Bank, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type = 15 THEN COALESCE(l.Exch, 0) ELSE 0 END,
         l.s,
         CASE WHEN l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Units IS NOT NULL AND l.Acc_Type IN (0, 1) THEN l.s ELSE 0 END,
         CASE WHEN l.Acc_Type = 1 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 0 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 1 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         CASE WHEN l.Acc_Type = 0 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         l.s * COALESCE(l.Units, 0)
  FROM (SELECT -1 AS s, OLD.Trans_Header_ID AS Head, OLD.Acc_ID AS Acc_ID, OLD.Acc_Type AS Acc_Type, OLD.Currency_Type_ID AS Cur,
                 OLD.Bank_Account_ID AS Bank, OLD.ExchangeType AS Exch, CAST(ROUND(OLD.Donation_Money * 10000, 0) AS BIGINT) AS Units
        UNION ALL
        SELECT 1 AS s, NEW.Trans_Header_ID AS Head, NEW.Acc_ID AS Acc_ID, NEW.Acc_Type AS Acc_Type, NEW.Currency_Type_ID AS Cur,
                 NEW.Bank_Account_ID AS Bank, NEW.ExchangeType AS Exch, CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT) AS Units) l
  INNER JOIN VWMoneySumHeads k ON k.Trans_Head_ID = l.Head
  WHERE TRUE
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided,
                DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms,
                DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits,
                AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_StockSums_LineInsert AFTER INSERT ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT k.Store_ID, COALESCE(l.Item_ID, 0), l.s, CASE WHEN l.Quantity IS NULL THEN 0 ELSE l.s END,
         l.s * k.Way * COALESCE(CAST(ROUND(l.Quantity * 10000, 0) AS BIGINT), 0)
  FROM (SELECT 1 AS s, NEW.Trans_Header_ID AS Head, NEW.Item_ID AS Item_ID, NEW.Item_Quantity AS Quantity) l
  INNER JOIN VWStockSumHeads k ON k.Trans_Head_ID = l.Head
  WHERE TRUE
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted,
                                                QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_StockSums_LineDelete BEFORE DELETE ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT k.Store_ID, COALESCE(l.Item_ID, 0), l.s, CASE WHEN l.Quantity IS NULL THEN 0 ELSE l.s END,
         l.s * k.Way * COALESCE(CAST(ROUND(l.Quantity * 10000, 0) AS BIGINT), 0)
  FROM (SELECT -1 AS s, OLD.Trans_Header_ID AS Head, OLD.Item_ID AS Item_ID, OLD.Item_Quantity AS Quantity) l
  INNER JOIN VWStockSumHeads k ON k.Trans_Head_ID = l.Head
  WHERE TRUE
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted,
                                                QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_StockSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT k.Store_ID, COALESCE(l.Item_ID, 0), l.s, CASE WHEN l.Quantity IS NULL THEN 0 ELSE l.s END,
         l.s * k.Way * COALESCE(CAST(ROUND(l.Quantity * 10000, 0) AS BIGINT), 0)
  FROM (SELECT -1 AS s, OLD.Trans_Header_ID AS Head, OLD.Item_ID AS Item_ID, OLD.Item_Quantity AS Quantity
        UNION ALL
        SELECT 1 AS s, NEW.Trans_Header_ID AS Head, NEW.Item_ID AS Item_ID, NEW.Item_Quantity AS Quantity) l
  INNER JOIN VWStockSumHeads k ON k.Trans_Head_ID = l.Head
  WHERE TRUE
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted,
                                                QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

-- A header's changed kind, date or departments move its lines' terms: taken out under the
-- header as it stands, put back under its new values.
CREATE TRIGGER TR_Sums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, Place_ID ON tblTransHeaders
WHEN OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.MoneyType IS NOT NEW.MoneyType
  OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID OR OLD.Place_ID IS NOT NEW.Place_ID
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT k.Trans_Type, k.YearMonth, k.MoneyType,
         CASE WHEN k.Trans_Type IN (13, 16) THEN COALESCE(l.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(l.Cur, 0) ELSE 0 END,
         k.Dep_ID, k.Dest_ID, k.Place_ID,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(l.Bank, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type = 15 THEN COALESCE(l.Exch, 0) ELSE 0 END,
         l.s,
         CASE WHEN l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Units IS NOT NULL AND l.Acc_Type IN (0, 1) THEN l.s ELSE 0 END,
         CASE WHEN l.Acc_Type = 1 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 0 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 1 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         CASE WHEN l.Acc_Type = 0 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         l.s * COALESCE(l.Units, 0)
  FROM (SELECT -1 AS s, m.Trans_Header_ID AS Head, m.Acc_ID AS Acc_ID, m.Acc_Type AS Acc_Type, m.Currency_Type_ID AS Cur,
               m.Bank_Account_ID AS Bank, m.ExchangeType AS Exch, CAST(ROUND(m.Donation_Money * 10000, 0) AS BIGINT) AS Units
        FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID) l
  INNER JOIN VWMoneySumHeads k ON k.Trans_Head_ID = OLD.Trans_Head_ID
  WHERE TRUE
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided,
                DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms,
                DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits,
                AmountUnits = AmountUnits + excluded.AmountUnits;
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT k.Trans_Type, k.YearMonth, k.MoneyType,
         CASE WHEN k.Trans_Type IN (13, 16) THEN COALESCE(l.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(l.Cur, 0) ELSE 0 END,
         k.Dep_ID, k.Dest_ID, k.Place_ID,
         CASE WHEN k.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(l.Bank, 0) ELSE 0 END,
         CASE WHEN k.Trans_Type = 15 THEN COALESCE(l.Exch, 0) ELSE 0 END,
         l.s,
         CASE WHEN l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Units IS NOT NULL AND l.Acc_Type IN (0, 1) THEN l.s ELSE 0 END,
         CASE WHEN l.Acc_Type = 1 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 0 AND l.Units IS NULL THEN 0 ELSE l.s END,
         CASE WHEN l.Acc_Type = 1 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         CASE WHEN l.Acc_Type = 0 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END,
         l.s * COALESCE(l.Units, 0)
  FROM (SELECT 1 AS s, m.Trans_Header_ID AS Head, m.Acc_ID AS Acc_ID, m.Acc_Type AS Acc_Type, m.Currency_Type_ID AS Cur,
               m.Bank_Account_ID AS Bank, m.ExchangeType AS Exch, CAST(ROUND(m.Donation_Money * 10000, 0) AS BIGINT) AS Units
        FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID) l,
       (SELECT NEW.Trans_Head_ID AS Trans_Head_ID, NEW.Trans_Type AS Trans_Type,
               COALESCE(SUBSTR(NEW.Trans_Date, 1, 7), '') AS YearMonth,
               CASE WHEN NEW.Trans_Type IN (13, 16) THEN COALESCE(NEW.MoneyType, -1) ELSE -1 END AS MoneyType,
               CASE WHEN NEW.Trans_Type IN (9, 10, 14) THEN COALESCE(NEW.Dep_ID, 0) ELSE 0 END AS Dep_ID,
               CASE WHEN NEW.Trans_Type = 14 THEN COALESCE(NEW.Dest_ID, 0) ELSE 0 END AS Dest_ID,
               CASE WHEN NEW.Trans_Type = 10 THEN COALESCE(NEW.Place_ID, 0) ELSE 0 END AS Place_ID
        WHERE NEW.Trans_Type IN (2, 8, 9, 10, 11, 13, 14, 15, 16)) k
  WHERE TRUE
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided,
                DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms,
                DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits,
                AmountUnits = AmountUnits + excluded.AmountUnits;
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT k.Store_ID, COALESCE(l.Item_ID, 0), l.s, CASE WHEN l.Quantity IS NULL THEN 0 ELSE l.s END,
         l.s * k.Way * COALESCE(CAST(ROUND(l.Quantity * 10000, 0) AS BIGINT), 0)
  FROM (SELECT -1 AS s, i.Trans_Header_ID AS Head, i.Item_ID AS Item_ID, i.Item_Quantity AS Quantity
        FROM tblTransDetailsItems i WHERE i.Trans_Header_ID = OLD.Trans_Head_ID) l
  INNER JOIN VWStockSumHeads k ON k.Trans_Head_ID = OLD.Trans_Head_ID
  WHERE TRUE
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted,
                                                QuantityUnits = QuantityUnits + excluded.QuantityUnits;
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT k.Store_ID, COALESCE(l.Item_ID, 0), l.s, CASE WHEN l.Quantity IS NULL THEN 0 ELSE l.s END,
         l.s * k.Way * COALESCE(CAST(ROUND(l.Quantity * 10000, 0) AS BIGINT), 0)
  FROM (SELECT 1 AS s, i.Trans_Header_ID AS Head, i.Item_ID AS Item_ID, i.Item_Quantity AS Quantity
        FROM tblTransDetailsItems i WHERE i.Trans_Header_ID = OLD.Trans_Head_ID) l,
       (SELECT CASE WHEN NEW.Trans_Type = 7 THEN NEW.Dest_ID ELSE NEW.Dep_ID END AS Store_ID,
               CASE WHEN NEW.Trans_Type = 7 THEN 1 ELSE -1 END AS Way
        WHERE (NEW.Trans_Type = 7 AND NEW.Dest_ID IS NOT NULL) OR (NEW.Trans_Type = 6 AND NEW.Dep_ID IS NOT NULL)) k
  WHERE TRUE
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted,
                                                QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_Sums_HeaderDelete BEFORE DELETE ON tblTransHeaders
BEGIN
  DELETE FROM tblTransDetailsMoney WHERE Trans_Header_ID = OLD.Trans_Head_ID;
  DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = OLD.Trans_Head_ID;
END;
