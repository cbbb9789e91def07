-- The running sums and the stock rule follow the list of the kinds that move a balance
-- (tblBalanceKinds), so that a new kind of document that moves one is a row there and
-- nothing else: its lines reach the sums by the keys its balance is read by, and the
-- balance's rule reads them.
--
-- The money sums keep a kind listed for a custody, a committee or a bank account (1, 2, 3),
-- with the keys its balances are read by: a journal's account, its currency and money type
-- (Way Acc_ID); a bank account and currency (balance 3); the department that pays (Way Dep_ID
-- of a custody or a committee) and the one that receives (Way Dest_ID of a custody); a
-- committee's governorate (2); a conversion's exchange (a row with an ExchangeType).
-- The stock sums keep a kind listed for a store (4), in the store its Way names, raised or
-- lowered by its Sign; the stock rule reads the same rows.
--
-- A document names the balance it lowers: a key whose emptiness the list refuses (Refused 1)
-- is refused 0 as well (no key is 0 or below), by the list's one rule (balance_columns.sql);
-- the older rule of the same words, over kinds written by hand, goes.

-- What the money sums keep of each listed kind.
CREATE VIEW VWBalanceKindKeys AS
SELECT k.Trans_Type,
       MAX(CASE WHEN k.Way = 'Acc_ID' THEN 1 ELSE 0 END) AS ByAccount,
       MAX(CASE WHEN k.Way = 'Acc_ID' OR k.Balance = 3 THEN 1 ELSE 0 END) AS ByCurrency,
       MAX(CASE WHEN k.Way = 'Dep_ID' THEN 1 ELSE 0 END) AS ByDep,
       MAX(CASE WHEN k.Way = 'Dest_ID' THEN 1 ELSE 0 END) AS ByDest,
       MAX(CASE WHEN k.Balance = 2 THEN 1 ELSE 0 END) AS ByPlace,
       MAX(CASE WHEN k.Balance = 3 THEN 1 ELSE 0 END) AS ByBank,
       MAX(CASE WHEN k.ExchangeType <> 0 THEN 1 ELSE 0 END) AS ByExchange
FROM tblBalanceKinds k
WHERE k.Balance IN (1, 2, 3)
GROUP BY k.Trans_Type;

-- The store each listed kind moves, and how: one row per header and listed way.
CREATE VIEW VWStockSides AS
SELECT h.Trans_Head_ID, CASE k.Way WHEN 'Dep_ID' THEN h.Dep_ID WHEN 'Dest_ID' THEN h.Dest_ID END AS Store_ID, k.Sign
FROM tblTransHeaders h
INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 4;

DROP TRIGGER TR_MoneySums_Move;
CREATE TRIGGER TR_MoneySums_Move INSTEAD OF INSERT ON VWMoneySumMoves
WHEN NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance IN (1, 2, 3))
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT NEW.Trans_Type,
         COALESCE(SUBSTR(NEW.Trans_Date, 1, 7), ''),
         CASE WHEN k.ByAccount = 1 THEN COALESCE(NEW.MoneyType, -1) ELSE -1 END,
         CASE WHEN k.ByAccount = 1 THEN COALESCE(NEW.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.ByCurrency = 1 THEN COALESCE(NEW.Currency_Type_ID, 0) ELSE 0 END,
         CASE WHEN k.ByDep = 1 THEN COALESCE(NEW.Dep_ID, 0) ELSE 0 END,
         CASE WHEN k.ByDest = 1 THEN COALESCE(NEW.Dest_ID, 0) ELSE 0 END,
         CASE WHEN k.ByPlace = 1 THEN COALESCE(NEW.Place_ID, 0) ELSE 0 END,
         CASE WHEN k.ByBank = 1 THEN COALESCE(NEW.Bank_Account_ID, 0) ELSE 0 END,
         CASE WHEN k.ByExchange = 1 THEN COALESCE(NEW.ExchangeType, 0) ELSE 0 END,
         NEW.Sign,
         CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
         CASE WHEN NEW.Donation_Money IS NOT NULL AND NEW.Acc_Type IN (0, 1) THEN NEW.Sign ELSE 0 END,
         CASE WHEN NEW.Acc_Type = 1 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
         CASE WHEN NEW.Acc_Type = 0 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
         CASE WHEN NEW.Acc_Type = 1 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
         CASE WHEN NEW.Acc_Type = 0 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
         NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0)
  FROM VWBalanceKindKeys k
  WHERE k.Trans_Type = NEW.Trans_Type
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided,
                DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms,
                DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits,
                AmountUnits = AmountUnits + excluded.AmountUnits;
END;

DROP TRIGGER TR_StockSums_Move;
CREATE TRIGGER TR_StockSums_Move INSTEAD OF INSERT ON VWStockSumMoves
WHEN NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 4)
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT s.Store_ID, COALESCE(NEW.Item_ID, 0), NEW.Sign, CASE WHEN NEW.Item_Quantity IS NULL THEN 0 ELSE NEW.Sign END,
         NEW.Sign * s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0)
  FROM (SELECT CASE k.Way WHEN 'Dep_ID' THEN NEW.Dep_ID WHEN 'Dest_ID' THEN NEW.Dest_ID END AS Store_ID, k.Sign
        FROM tblBalanceKinds k WHERE k.Trans_Type = NEW.Trans_Type AND k.Balance = 4) s
  WHERE s.Store_ID IS NOT NULL
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted,
                                                QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

-- The stock rule's lines: what a line adds to each store its kind moves.
DROP TRIGGER TR_Stock_LineInsert;
CREATE TRIGGER TR_Stock_LineInsert BEFORE INSERT ON tblTransDetailsItems
WHEN NEW.Item_ID IS NOT NULL
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT s.Store_ID, NEW.Item_ID,
         s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         0
  FROM VWStockSides s
  WHERE s.Trans_Head_ID = NEW.Trans_Header_ID AND s.Store_ID IS NOT NULL;
END;

DROP TRIGGER TR_Stock_LineDelete;
CREATE TRIGGER TR_Stock_LineDelete AFTER DELETE ON tblTransDetailsItems
WHEN OLD.Item_ID IS NOT NULL
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT s.Store_ID, OLD.Item_ID, -s.Sign * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0), 0, 1
  FROM VWStockSides s
  WHERE s.Trans_Head_ID = OLD.Trans_Header_ID AND s.Store_ID IS NOT NULL;
END;

DROP TRIGGER TR_Stock_LineUpdate;
CREATE TRIGGER TR_Stock_LineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT m.Store_ID, m.Item_ID, SUM(m.Units), 0, 0
  FROM (SELECT s.Store_ID, OLD.Item_ID AS Item_ID,
               -s.Sign * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0) AS Units
        FROM VWStockSides s WHERE s.Trans_Head_ID = OLD.Trans_Header_ID
        UNION ALL
        SELECT s.Store_ID, NEW.Item_ID, s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0)
        FROM VWStockSides s WHERE s.Trans_Head_ID = NEW.Trans_Header_ID) m
  WHERE m.Store_ID IS NOT NULL AND m.Item_ID IS NOT NULL
  GROUP BY m.Store_ID, m.Item_ID
  HAVING SUM(m.Units) < 0;
END;

DROP TRIGGER TR_Stock_DocumentMove;
CREATE TRIGGER TR_Stock_DocumentMove AFTER UPDATE OF Trans_Type, Dep_ID, Dest_ID ON tblTransHeaders
WHEN EXISTS (SELECT 1 FROM tblBalanceKinds k WHERE k.Balance = 4 AND k.Trans_Type IN (OLD.Trans_Type, NEW.Trans_Type))
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID)
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT m.Store_ID, m.Item_ID, SUM(m.Units), 0, 0
  FROM (SELECT CASE k.Way WHEN 'Dep_ID' THEN OLD.Dep_ID WHEN 'Dest_ID' THEN OLD.Dest_ID END AS Store_ID, l.Item_ID AS Item_ID,
               -k.Sign * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0) AS Units
        FROM tblBalanceKinds k INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = NEW.Trans_Head_ID
        WHERE k.Trans_Type = OLD.Trans_Type AND k.Balance = 4
        UNION ALL
        SELECT CASE k.Way WHEN 'Dep_ID' THEN NEW.Dep_ID WHEN 'Dest_ID' THEN NEW.Dest_ID END, l.Item_ID,
               k.Sign * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0)
        FROM tblBalanceKinds k INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = NEW.Trans_Head_ID
        WHERE k.Trans_Type = NEW.Trans_Type AND k.Balance = 4) m
  WHERE m.Store_ID IS NOT NULL AND m.Item_ID IS NOT NULL
  GROUP BY m.Store_ID, m.Item_ID
  HAVING SUM(m.Units) < 0;
END;

-- The rules that this engine ran before the stock rule's triggers run before them still: it
-- runs the triggers of one event latest made first, and the server in the order of their
-- names, so that a write both would refuse is refused in the same words on each.
DROP TRIGGER TR_Stock_GuardTakenInLineInsert;
CREATE TRIGGER TR_Stock_GuardTakenInLineInsert BEFORE INSERT ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (5, 6)
               AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = h.Trans_Head_ID AND p.Trans_Type = 7))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a store addition permit took this document in');
END;

DROP TRIGGER TR_Stock_GuardSignInsert;
CREATE TRIGGER TR_Stock_GuardSignInsert BEFORE INSERT ON tblTransDetailsItems
WHEN (NEW.Item_Quantity <= 0 OR NEW.Item_Value < 0)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (5, 6, 7))
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an item line''s quantity is above nothing and its value not below it');
END;

DROP TRIGGER TR_ItemLine_SignedByKind;
CREATE TRIGGER TR_ItemLine_SignedByKind BEFORE INSERT ON tblTransDetailsItems
WHEN (NEW.Item_Quantity < 0 OR NEW.Item_Value < 0)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (12, 17))
BEGIN
  SELECT RAISE(ABORT, 'يرجى ادخال الكمية والقيمة بأرقام موجبة');
END;

DROP TRIGGER TR_BalanceColumns_ItemLineUpdate;
CREATE TRIGGER TR_BalanceColumns_ItemLineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers')
  FROM (SELECT c.ValueType, c.Refused, c.Lowest, c.Highest,
               CASE c.ColumnName
                 WHEN 'Trans_Date' THEN h.Trans_Date WHEN 'Dep_ID' THEN h.Dep_ID WHEN 'Dest_ID' THEN h.Dest_ID
                 WHEN 'Place_ID' THEN h.Place_ID WHEN 'Trans_Head_ID_Child' THEN h.Trans_Head_ID_Child
               END AS v
        FROM tblTransHeaders h INNER JOIN VWBalanceColumns c ON c.Trans_Type = h.Trans_Type
        WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND c.TableName = 'tblTransHeaders') x
  WHERE (x.v IS NULL AND x.Refused = 1)
     OR (x.v IS NOT NULL AND ((x.ValueType = 'date' AND (typeof(x.v) <> 'text' OR date(x.v, '+0 days') IS NOT SUBSTR(x.v, 1, 10)))
                              OR (x.ValueType IN ('key', 'side') AND typeof(x.v) <> 'integer')
                              OR (x.ValueType = 'amount' AND typeof(x.v) NOT IN ('integer', 'real'))
                              OR x.v < x.Lowest OR x.v > x.Highest));
  SELECT RAISE(ABORT, 'يرجى استكمال بيانات الصنف')
  FROM (SELECT c.ValueType, c.Refused, c.Lowest, c.Highest,
               CASE c.ColumnName WHEN 'Item_ID' THEN NEW.Item_ID WHEN 'Item_Quantity' THEN NEW.Item_Quantity END AS v
        FROM tblTransHeaders h INNER JOIN VWBalanceColumns c ON c.Trans_Type = h.Trans_Type
        WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND c.TableName = 'tblTransDetailsItems') x
  WHERE (x.v IS NULL AND x.Refused = 1)
     OR (x.v IS NOT NULL AND ((x.ValueType = 'date' AND (typeof(x.v) <> 'text' OR date(x.v, '+0 days') IS NOT SUBSTR(x.v, 1, 10)))
                              OR (x.ValueType IN ('key', 'side') AND typeof(x.v) <> 'integer')
                              OR (x.ValueType = 'amount' AND typeof(x.v) NOT IN ('integer', 'real'))
                              OR x.v < x.Lowest OR x.v > x.Highest));
END;

DROP TRIGGER TR_BalanceColumns_Header;
CREATE TRIGGER TR_BalanceColumns_Header AFTER UPDATE OF Trans_Type, Trans_Date, Dep_ID, Dest_ID, Place_ID, Trans_Head_ID_Child ON tblTransHeaders
WHEN (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.Dep_ID IS NOT NEW.Dep_ID
      OR OLD.Dest_ID IS NOT NEW.Dest_ID OR OLD.Place_ID IS NOT NEW.Place_ID OR OLD.Trans_Head_ID_Child IS NOT NEW.Trans_Head_ID_Child)
 AND (EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = NEW.Trans_Head_ID)
      OR EXISTS (SELECT 1 FROM tblTransDetailsItems i WHERE i.Trans_Header_ID = NEW.Trans_Head_ID))
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers')
  FROM (SELECT c.ValueType, c.Refused, c.Lowest, c.Highest,
               CASE c.ColumnName
                 WHEN 'Trans_Date' THEN NEW.Trans_Date WHEN 'Dep_ID' THEN NEW.Dep_ID WHEN 'Dest_ID' THEN NEW.Dest_ID
                 WHEN 'Place_ID' THEN NEW.Place_ID WHEN 'Trans_Head_ID_Child' THEN NEW.Trans_Head_ID_Child
               END AS v
        FROM VWBalanceColumns c
        WHERE c.Trans_Type = NEW.Trans_Type AND c.TableName = 'tblTransHeaders') x
  WHERE (x.v IS NULL AND x.Refused = 1)
     OR (x.v IS NOT NULL AND ((x.ValueType = 'date' AND (typeof(x.v) <> 'text' OR date(x.v, '+0 days') IS NOT SUBSTR(x.v, 1, 10)))
                              OR (x.ValueType IN ('key', 'side') AND typeof(x.v) <> 'integer')
                              OR (x.ValueType = 'amount' AND typeof(x.v) NOT IN ('integer', 'real'))
                              OR x.v < x.Lowest OR x.v > x.Highest));
END;

-- One rule names the balance a document lowers: the list's.
UPDATE tblBalanceColumns SET Lowest = 1 WHERE ValueType = 'key' AND Refused = 1;

DROP TRIGGER TR_BalanceKeys_MoneyLineInsert;
DROP TRIGGER TR_BalanceKeys_MoneyLineUpdate;
DROP TRIGGER TR_BalanceKeys_ItemLineInsert;
DROP TRIGGER TR_BalanceKeys_ItemLineUpdate;
DROP TRIGGER TR_BalanceKeys_Header;
DROP VIEW VWMoneyLineUnnamedBalance;
DROP VIEW VWItemLineUnnamedStore;

-- The sums made anew from the documents, of the kinds the list holds: here the sums of the
-- documents a database already holds (db::runningSumsFromDocuments reads from here on).
DELETE FROM tblMoneySums;
DELETE FROM tblStockSums;

INSERT INTO VWMoneySumMoves
SELECT 1, h.Trans_Type, h.Trans_Date, h.MoneyType, h.Dep_ID, h.Dest_ID, h.Place_ID, m.Acc_ID, m.Acc_Type, m.Currency_Type_ID, m.Bank_Account_ID, m.ExchangeType, m.Donation_Money
FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
WHERE h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance IN (1, 2, 3));

INSERT INTO VWStockSumMoves
SELECT 1, h.Trans_Type, h.Dep_ID, h.Dest_ID, i.Item_ID, i.Item_Quantity
FROM tblTransDetailsItems i INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = i.Trans_Header_ID
WHERE h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 4);
