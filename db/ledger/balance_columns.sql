-- Which kinds of document move which balance, and the columns each balance's rule reads,
-- stated once as rows that the rules read.
--
-- tblBalanceKinds: a kind of document (Trans_Type) moves a balance (1 a department's custody,
-- 2 a home's committee of a year and governorate, 3 a bank account in a currency, 4 a store's
-- stock of a sub-item) through the column naming whose balance it is (Way): raising it
-- (Sign 1), lowering it (-1), or either by the line's side (0, a journal line's debit or
-- credit). A conversion (15) moves its account by the line's exchange (ExchangeType 1 the
-- local amount in, 2 the foreign amount out); Opens marks the opening entries a custody counts
-- from.
--
-- tblBalanceColumns: what a balance's rule reads, per way of moving it: a column of the
-- header or of the line, of a type (a date, a key, an amount, or a side kept between Lowest
-- and Highest). Every listed column is refused when it is not of its type or outside its
-- range; one whose emptiness would let a document escape its balance (Refused 1) is refused
-- empty too. An empty column that is not refused is counted by the rule as it stands (a key
-- left empty raises no balance, a governorate left empty is the committee's none, a currency
-- left empty is the pound, an amount left empty is nothing, in the balance as in every
-- report: the spending screens keep a line without an amount), so that a Null never escapes
-- a balance.
--
-- VWBalanceColumns gives the list per kind. A line is checked with its header when it is
-- written or moved, a header when one of its listed columns changes while it has lines (a
-- header alone moves no balance): the refusal is at once, in the statement.
--
-- A new kind of document that moves a balance is a row of tblBalanceKinds; a rule that reads
-- another column is a row of tblBalanceColumns, and the column joins the CASE of the
-- triggers below (VWBalanceColumnValues) when it is not there yet.

CREATE TABLE tblBalanceKinds (
  Trans_Type   INTEGER NOT NULL,
  Balance      INTEGER NOT NULL,
  Way          VARCHAR(30) NOT NULL,
  Sign         INTEGER NOT NULL,
  ExchangeType INTEGER NOT NULL DEFAULT 0,
  Opens        INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (Trans_Type, Balance, Way, ExchangeType)
);

CREATE TABLE tblBalanceColumns (
  Balance      INTEGER NOT NULL,
  Way          VARCHAR(30) NOT NULL,
  Sign         INTEGER NOT NULL,
  ExchangeType INTEGER NOT NULL DEFAULT 0,
  TableName    VARCHAR(30) NOT NULL,
  ColumnName   VARCHAR(30) NOT NULL,
  ValueType    VARCHAR(10) NOT NULL CHECK (ValueType IN ('date', 'key', 'amount', 'side')),
  Refused      INTEGER NOT NULL,
  Lowest       INTEGER,
  Highest      INTEGER,
  PRIMARY KEY (Balance, Way, Sign, ExchangeType, TableName, ColumnName)
);

INSERT INTO tblBalanceKinds (Trans_Type, Balance, Way, Sign, ExchangeType, Opens) VALUES
  (9, 1, 'Dep_ID', -1, 0, 0),
  (14, 1, 'Dep_ID', -1, 0, 0),
  (14, 1, 'Dest_ID', 1, 0, 0),
  (13, 1, 'Acc_ID', 0, 0, 0),
  (16, 1, 'Acc_ID', 0, 0, 1),
  (10, 2, 'Dep_ID', -1, 0, 0),
  (2, 3, 'Bank_Account_ID', 1, 0, 0),
  (11, 3, 'Bank_Account_ID', 1, 0, 0),
  (8, 3, 'Bank_Account_ID', -1, 0, 0),
  (15, 3, 'Bank_Account_ID', 1, 1, 0),
  (15, 3, 'Bank_Account_ID', -1, 2, 0),
  (6, 4, 'Dep_ID', -1, 0, 0),
  (7, 4, 'Dest_ID', 1, 0, 0);

INSERT INTO tblBalanceColumns (Balance, Way, Sign, ExchangeType, TableName, ColumnName, ValueType, Refused, Lowest, Highest) VALUES
  -- A custody spent or given by its department, and received by another.
  (1, 'Dep_ID', -1, 0, 'tblTransHeaders', 'Dep_ID', 'key', 1, NULL, NULL),
  (1, 'Dep_ID', -1, 0, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 0, NULL, NULL),
  (1, 'Dest_ID', 1, 0, 'tblTransHeaders', 'Dest_ID', 'key', 0, NULL, NULL),
  (1, 'Dest_ID', 1, 0, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 0, NULL, NULL),
  -- A custody's journal: its account's lines, counted from the fiscal year of its latest
  -- opening by their date, debit in and credit out, in the pound (a line without a currency
  -- is the pound's).
  (1, 'Acc_ID', 0, 0, 'tblTransHeaders', 'Trans_Date', 'date', 1, NULL, NULL),
  (1, 'Acc_ID', 0, 0, 'tblTransDetailsMoney', 'Acc_ID', 'key', 1, NULL, NULL),
  (1, 'Acc_ID', 0, 0, 'tblTransDetailsMoney', 'Acc_Type', 'side', 1, 0, 1),
  (1, 'Acc_ID', 0, 0, 'tblTransDetailsMoney', 'Currency_Type_ID', 'key', 0, NULL, NULL),
  (1, 'Acc_ID', 0, 0, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 0, NULL, NULL),
  -- A committee: the home's permissions of a year (their date's) and governorate.
  (2, 'Dep_ID', -1, 0, 'tblTransHeaders', 'Trans_Date', 'date', 1, NULL, NULL),
  (2, 'Dep_ID', -1, 0, 'tblTransHeaders', 'Dep_ID', 'key', 1, NULL, NULL),
  (2, 'Dep_ID', -1, 0, 'tblTransHeaders', 'Place_ID', 'key', 0, NULL, NULL),
  (2, 'Dep_ID', -1, 0, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 0, NULL, NULL),
  -- A bank account in a currency: incomes and deposits in, vouchers out, a conversion's
  -- local amount in and its foreign amount out.
  (3, 'Bank_Account_ID', 1, 0, 'tblTransDetailsMoney', 'Bank_Account_ID', 'key', 0, NULL, NULL),
  (3, 'Bank_Account_ID', 1, 0, 'tblTransDetailsMoney', 'Currency_Type_ID', 'key', 0, NULL, NULL),
  (3, 'Bank_Account_ID', 1, 0, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 0, NULL, NULL),
  (3, 'Bank_Account_ID', -1, 0, 'tblTransDetailsMoney', 'Bank_Account_ID', 'key', 1, NULL, NULL),
  (3, 'Bank_Account_ID', -1, 0, 'tblTransDetailsMoney', 'Currency_Type_ID', 'key', 1, NULL, NULL),
  (3, 'Bank_Account_ID', -1, 0, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 1, NULL, NULL),
  (3, 'Bank_Account_ID', 1, 1, 'tblTransDetailsMoney', 'Bank_Account_ID', 'key', 0, NULL, NULL),
  (3, 'Bank_Account_ID', 1, 1, 'tblTransDetailsMoney', 'Currency_Type_ID', 'key', 0, NULL, NULL),
  (3, 'Bank_Account_ID', 1, 1, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 0, NULL, NULL),
  (3, 'Bank_Account_ID', 1, 1, 'tblTransDetailsMoney', 'ExchangeType', 'side', 1, 1, 2),
  (3, 'Bank_Account_ID', -1, 2, 'tblTransDetailsMoney', 'Bank_Account_ID', 'key', 1, NULL, NULL),
  (3, 'Bank_Account_ID', -1, 2, 'tblTransDetailsMoney', 'Currency_Type_ID', 'key', 1, NULL, NULL),
  (3, 'Bank_Account_ID', -1, 2, 'tblTransDetailsMoney', 'Donation_Money', 'amount', 1, NULL, NULL),
  (3, 'Bank_Account_ID', -1, 2, 'tblTransDetailsMoney', 'ExchangeType', 'side', 1, 1, 2),
  -- A store's stock of a sub-item: an issue takes its lines out of the store it leaves, a
  -- permit brings into the store it names what its source gave, sub-item by sub-item.
  (4, 'Dep_ID', -1, 0, 'tblTransHeaders', 'Dep_ID', 'key', 1, NULL, NULL),
  (4, 'Dep_ID', -1, 0, 'tblTransDetailsItems', 'Item_ID', 'key', 1, NULL, NULL),
  (4, 'Dep_ID', -1, 0, 'tblTransDetailsItems', 'Item_Quantity', 'amount', 1, NULL, NULL),
  (4, 'Dest_ID', 1, 0, 'tblTransHeaders', 'Dest_ID', 'key', 0, NULL, NULL),
  (4, 'Dest_ID', 1, 0, 'tblTransHeaders', 'Trans_Head_ID_Child', 'key', 0, NULL, NULL),
  (4, 'Dest_ID', 1, 0, 'tblTransDetailsItems', 'Item_ID', 'key', 1, NULL, NULL),
  (4, 'Dest_ID', 1, 0, 'tblTransDetailsItems', 'Item_Quantity', 'amount', 1, NULL, NULL);

-- The list per kind (and, for a conversion, per exchange of the line: a line of no exchange
-- holds as both do). A column read by two of a kind's ways is listed twice, and holds as the
-- stricter reads it. Not grouped: a write reads a few rows of it through the keys.
CREATE VIEW VWBalanceColumns AS
SELECT k.Trans_Type, k.ExchangeType, c.TableName, c.ColumnName, c.ValueType, c.Refused, c.Lowest, c.Highest
FROM tblBalanceKinds k
INNER JOIN tblBalanceColumns c ON c.Balance = k.Balance AND c.Way = k.Way AND c.Sign = k.Sign AND c.ExchangeType = k.ExchangeType;

-- Whether a value fails its listed column: empty where refused, of another type (a date is a
-- text whose first ten letters are the day it names, as the program writes it), or outside
-- its range (a day past its month's end is read as the next month's: refused). Written out in each trigger below, over the value read from the row.

CREATE TRIGGER TR_BalanceColumns_MoneyLineInsert AFTER INSERT ON tblTransDetailsMoney
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers')
  FROM (SELECT c.ValueType, c.Refused, c.Lowest, c.Highest,
               CASE c.TableName || '.' || c.ColumnName
                 WHEN 'tblTransHeaders.Trans_Date' THEN h.Trans_Date WHEN 'tblTransHeaders.Dep_ID' THEN h.Dep_ID
                 WHEN 'tblTransHeaders.Dest_ID' THEN h.Dest_ID WHEN 'tblTransHeaders.Place_ID' THEN h.Place_ID
                 WHEN 'tblTransHeaders.Trans_Head_ID_Child' THEN h.Trans_Head_ID_Child
                 WHEN 'tblTransDetailsMoney.Acc_ID' THEN NEW.Acc_ID WHEN 'tblTransDetailsMoney.Acc_Type' THEN NEW.Acc_Type
                 WHEN 'tblTransDetailsMoney.Currency_Type_ID' THEN NEW.Currency_Type_ID
                 WHEN 'tblTransDetailsMoney.Bank_Account_ID' THEN NEW.Bank_Account_ID
                 WHEN 'tblTransDetailsMoney.ExchangeType' THEN NEW.ExchangeType
                 WHEN 'tblTransDetailsMoney.Donation_Money' THEN NEW.Donation_Money
               END AS v
        FROM tblTransHeaders h INNER JOIN VWBalanceColumns c ON c.Trans_Type = h.Trans_Type
        WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND c.TableName IN ('tblTransHeaders', 'tblTransDetailsMoney')
          AND c.ExchangeType IN (0, COALESCE(NEW.ExchangeType, c.ExchangeType))) x
  WHERE (x.v IS NULL AND x.Refused = 1)
     OR (x.v IS NOT NULL AND ((x.ValueType = 'date' AND (typeof(x.v) <> 'text' OR date(x.v, '+0 days') IS NOT SUBSTR(x.v, 1, 10)))
                              OR (x.ValueType IN ('key', 'side') AND typeof(x.v) <> 'integer')
                              OR (x.ValueType = 'amount' AND typeof(x.v) NOT IN ('integer', 'real'))
                              OR x.v < x.Lowest OR x.v > x.Highest));
END;

CREATE TRIGGER TR_BalanceColumns_MoneyLineUpdate AFTER UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Bank_Account_ID, ExchangeType, Donation_Money ON tblTransDetailsMoney
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers')
  FROM (SELECT c.ValueType, c.Refused, c.Lowest, c.Highest,
               CASE c.TableName || '.' || c.ColumnName
                 WHEN 'tblTransHeaders.Trans_Date' THEN h.Trans_Date WHEN 'tblTransHeaders.Dep_ID' THEN h.Dep_ID
                 WHEN 'tblTransHeaders.Dest_ID' THEN h.Dest_ID WHEN 'tblTransHeaders.Place_ID' THEN h.Place_ID
                 WHEN 'tblTransHeaders.Trans_Head_ID_Child' THEN h.Trans_Head_ID_Child
                 WHEN 'tblTransDetailsMoney.Acc_ID' THEN NEW.Acc_ID WHEN 'tblTransDetailsMoney.Acc_Type' THEN NEW.Acc_Type
                 WHEN 'tblTransDetailsMoney.Currency_Type_ID' THEN NEW.Currency_Type_ID
                 WHEN 'tblTransDetailsMoney.Bank_Account_ID' THEN NEW.Bank_Account_ID
                 WHEN 'tblTransDetailsMoney.ExchangeType' THEN NEW.ExchangeType
                 WHEN 'tblTransDetailsMoney.Donation_Money' THEN NEW.Donation_Money
               END AS v
        FROM tblTransHeaders h INNER JOIN VWBalanceColumns c ON c.Trans_Type = h.Trans_Type
        WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND c.TableName IN ('tblTransHeaders', 'tblTransDetailsMoney')
          AND c.ExchangeType IN (0, COALESCE(NEW.ExchangeType, c.ExchangeType))) x
  WHERE (x.v IS NULL AND x.Refused = 1)
     OR (x.v IS NOT NULL AND ((x.ValueType = 'date' AND (typeof(x.v) <> 'text' OR date(x.v, '+0 days') IS NOT SUBSTR(x.v, 1, 10)))
                              OR (x.ValueType IN ('key', 'side') AND typeof(x.v) <> 'integer')
                              OR (x.ValueType = 'amount' AND typeof(x.v) NOT IN ('integer', 'real'))
                              OR x.v < x.Lowest OR x.v > x.Highest));
END;

CREATE TRIGGER TR_BalanceColumns_ItemLineInsert AFTER INSERT ON tblTransDetailsItems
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

-- A header with lines, one of its listed columns changed (or its kind).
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

-- The balances' figures and keys read the kinds from tblBalanceKinds, and a custody's
-- accounts from VWCustodyOfAccount (a department's custody account: a child of the custodies'
-- account 010204 whose owner, RltedTblID, is the department), each stated once.
DROP VIEW VWCustodyBalanceKeys;
CREATE VIEW VWCustodyBalanceKeys AS
SELECT DISTINCT 1 AS Balance, c.Dep_ID AS Key1, 0 AS Key2, 0 AS Key3
FROM VWCustodyOfAccount c;

DROP VIEW VWMoneyLineUnnamedBalance;
CREATE VIEW VWMoneyLineUnnamedBalance AS
SELECT h.Trans_Head_ID AS Trans_Head_ID, m.Trans_Details_ID AS Trans_Details_ID
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE (h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance IN (1, 2) AND k.Way = 'Dep_ID' AND k.Sign = -1)
       AND COALESCE(h.Dep_ID, 0) = 0)
   OR (h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 3 AND k.Sign = -1 AND k.ExchangeType = 0)
       AND (COALESCE(m.Bank_Account_ID, 0) = 0 OR COALESCE(m.Currency_Type_ID, 0) = 0 OR m.Donation_Money IS NULL));

DROP VIEW VWCustodyAdvance;
CREATE VIEW VWCustodyAdvance AS
SELECT c.Acc_Code, c.RltedTblID, c.CarriedFrom,
       COALESCE((SELECT SUM(s.DebitUnits - s.CreditUnits) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                   AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0)
     - COALESCE((SELECT SUM(CASE l.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            WHEN 0 THEN -COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            ELSE 0 END)
                 FROM tblTransDetailsMoney l
                 INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
                 WHERE SUBSTR(c.CarriedFrom, 9, 2) > '01'
                   AND l.Acc_ID = c.Acc_ID
                   AND +h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                   AND h.Trans_Date >= SUBSTR(c.CarriedFrom, 1, 7) || '-01' AND h.Trans_Date < c.CarriedFrom), 0) AS Units,
       COALESCE((SELECT SUM(s.Sided) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                   AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0) AS Sided
FROM (SELECT o.Acc_ID, o.Acc_Code, o.RltedTblID,
             CASE WHEN o.Opened IS NULL THEN ''
                  ELSE CAST(CAST(SUBSTR(o.Opened, 1, 4) AS INTEGER)
                            - CASE WHEN SUBSTR(o.Opened, 6, 5) < o.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                       || '-' || o.StartDay END AS CarriedFrom
      FROM (SELECT m.Acc_ID, m.Acc_Code, m.RltedTblID, m.StartDay,
                   CASE WHEN m.LastMonth IS NULL THEN NULL
                        WHEN SUBSTR(m.StartDay, 4, 2) <> '01' AND SUBSTR(m.LastMonth, 6, 2) = SUBSTR(m.StartDay, 1, 2)
                        THEN (SELECT MAX(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10))
                              FROM tblTransDetailsMoney l
                              INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
                              WHERE l.Acc_ID = m.Acc_ID
                                AND +h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
                                AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                                AND h.Trans_Date >= m.LastMonth || '-01' AND h.Trans_Date < m.LastMonth || '-32')
                        ELSE m.LastMonth || '-01' END AS Opened
            FROM (SELECT a.Acc_ID, a.Acc_Code, a.RltedTblID, f.StartDay,
                         (SELECT MAX(s.YearMonth) FROM tblMoneySums s
                          WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                            AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
                            AND s.Lines > 0 AND s.YearMonth <> '') AS LastMonth
                  FROM VWCustodyOfAccount co
                  INNER JOIN tblAccounts a ON a.Acc_ID = co.Acc_ID
                  CROSS JOIN VWFiscalYearStart f) m) o) c;

-- What a department spent and gave out of its custody, and received into it.
DROP VIEW VWCustodyMoney;
CREATE VIEW VWCustodyMoney AS
SELECT d.Dep_ID,
       COALESCE((SELECT SUM(v.Units) FROM VWCustodyAdvance v WHERE v.RltedTblID = 'tblDepartment/' || d.Dep_ID), 0)
     + COALESCE((SELECT SUM(k.Sign * s.AmountUnits) FROM tblBalanceKinds k
                 INNER JOIN tblMoneySums s ON s.Dep_ID = d.Dep_ID AND s.Trans_Type = k.Trans_Type
                 WHERE k.Balance = 1 AND k.Way = 'Dep_ID'), 0)
     + COALESCE((SELECT SUM(k.Sign * s.AmountUnits) FROM tblBalanceKinds k
                 INNER JOIN tblMoneySums s ON s.Dest_ID = d.Dep_ID AND s.Trans_Type = k.Trans_Type
                 WHERE k.Balance = 1 AND k.Way = 'Dest_ID'), 0) AS Units
FROM tblDepartment d;

DROP VIEW VWBankBalanceMoves;
CREATE VIEW VWBankBalanceMoves AS
SELECT s.Bank_Account_ID,
       CASE WHEN s.Currency_Type_ID = 12 THEN 1 ELSE s.Currency_Type_ID END AS Currency_Type_ID,
       s.Lines,
       COALESCE((SELECT k.Sign FROM tblBalanceKinds k
                 WHERE k.Trans_Type = s.Trans_Type AND k.Balance = 3 AND k.ExchangeType = s.ExchangeType), 0) * s.AmountUnits AS Units
FROM tblMoneySums s
WHERE s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 3)
  AND s.Bank_Account_ID <> 0 AND s.Currency_Type_ID <> 0;

DROP VIEW VWDepTotalMoney;
CREATE VIEW VWDepTotalMoney AS
SELECT o.Dep_ID   AS Dest_ID,
       a.Acc_Code AS Account_Code,
       CASE WHEN c.Units % 10000 = 0 THEN c.Units / 10000 ELSE c.Units / 10000.0 END AS CurrentValue
FROM VWCustodyOfAccount o
INNER JOIN tblAccounts a ON a.Acc_ID = o.Acc_ID
INNER JOIN VWCustodyMoney c ON c.Dep_ID = o.Dep_ID;

DROP VIEW VWMoneyBalanceUnits;
CREATE VIEW VWMoneyBalanceUnits AS
SELECT b.Balance, b.Key1, b.Key2, b.Key3, b.Floor, b.Below,
       CASE b.Balance
         WHEN 1 THEN
           COALESCE((SELECT c.Units FROM VWCustodyMoney c WHERE c.Dep_ID = b.Key1), 0)
         WHEN 2 THEN
             COALESCE((SELECT SUM(CAST(ROUND(c.Check_Value * 10000, 0) AS BIGINT)) FROM tblDep_Debits c
                       WHERE c.Dep_ID = b.Key1
                         AND c.Check_Date >= b.yearDate || '-01-01'
                         AND c.Check_Date < (b.Key2 + 1) || '-01-01'
                         AND SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) = b.yearDate
                         AND COALESCE(c.Place_ID, 0) = b.Key3), 0)
           + COALESCE((SELECT SUM(k.Sign * s.AmountUnits) FROM tblBalanceKinds k
                       INNER JOIN tblMoneySums s ON s.Dep_ID = b.Key1 AND s.Trans_Type = k.Trans_Type
                       WHERE k.Balance = 2 AND SUBSTR(s.YearMonth, 1, 4) = b.yearDate AND s.Place_ID = b.Key3), 0)
         WHEN 3 THEN
           COALESCE((SELECT SUM(m.Units) FROM VWBankBalanceMoves m
                     WHERE m.Bank_Account_ID = b.Key1 AND m.Currency_Type_ID = b.Key2), 0)
       END AS Units
FROM (SELECT x.Balance, x.Key1, x.Key2, x.Key3, x.Floor, x.Below, CAST(x.Key2 AS VARCHAR(4)) AS yearDate
      FROM tblMoneyBalances x) b;

-- The balances a row of the sums moves.
DROP VIEW VWMoneySumBalances;
CREATE VIEW VWMoneySumBalances AS
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 1 AS Balance, s.Dep_ID AS Key1, 0 AS Key2, 0 AS Key3
FROM tblMoneySums s
WHERE s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Dep_ID') AND s.Dep_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 1, s.Dest_ID, 0, 0
FROM tblMoneySums s
WHERE s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Dest_ID') AND s.Dest_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 1, c.Dep_ID, 0, 0
FROM tblMoneySums s
INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = s.Acc_ID
WHERE s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
  AND s.Currency_Type_ID IN (0, 1, 12)
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 2, s.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(s.YearMonth, 1, 4), ''), '0') AS INTEGER), s.Place_ID
FROM tblMoneySums s
WHERE s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 2 AND k.Way = 'Dep_ID') AND s.Dep_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 3, s.Bank_Account_ID, CASE WHEN s.Currency_Type_ID = 12 THEN 1 ELSE s.Currency_Type_ID END, 0
FROM tblMoneySums s
WHERE s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 3)
  AND s.Bank_Account_ID <> 0 AND s.Currency_Type_ID <> 0;
