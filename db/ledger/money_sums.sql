-- Running sums of the money lines, kept beside the documents so that a balance is read from a
-- few rows instead of every document that ever moved it: the bank balances, the custodies'
-- advances, permissions and transfers, the committees' spending and the journal's debit and
-- credit per account and month (the trial balance and the balance sheet).
--
-- One row per kind of document, month and the keys that kind's balances are read by; the
-- other keys are 0 (a missing key is 0 as well, no real key is 0). The journal kinds (13, 16)
-- are kept by money type, account and currency; the spending permissions (9, 10) and the
-- transfers between safes (14) by department, receiving department and governorate; the bank
-- documents (2, 8, 11, 15) by account number, currency and direction of the exchange.
--
-- Amounts are whole counts of 1/10000 (money has four decimals), so that the sums stay exact
-- however many lines add to them. Lines counts every line, Counted those with an amount,
-- Sided those with an amount on a debit or credit side (a balance without one is no balance);
-- DebitTerms and CreditTerms count the lines that give the debit or the credit column a figure
-- (a line of the other side gives it 0, a line of its side without an amount none).
CREATE TABLE tblMoneySums (
  Trans_Type       INTEGER NOT NULL,
  YearMonth        VARCHAR(7) NOT NULL,
  MoneyType        INTEGER NOT NULL,
  Acc_ID           INTEGER NOT NULL,
  Currency_Type_ID INTEGER NOT NULL,
  Dep_ID           INTEGER NOT NULL,
  Dest_ID          INTEGER NOT NULL,
  Place_ID         INTEGER NOT NULL,
  Bank_Account_ID  INTEGER NOT NULL,
  ExchangeType     INTEGER NOT NULL,
  Lines            INTEGER NOT NULL,
  Counted          INTEGER NOT NULL,
  Sided            INTEGER NOT NULL,
  DebitTerms       INTEGER NOT NULL,
  CreditTerms      INTEGER NOT NULL,
  DebitUnits       BIGINT NOT NULL,
  CreditUnits      BIGINT NOT NULL,
  AmountUnits      BIGINT NOT NULL,
  PRIMARY KEY (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID,
               Bank_Account_ID, ExchangeType)
);
CREATE INDEX IX_tblMoneySums_Acc ON tblMoneySums (Acc_ID, Currency_Type_ID, Trans_Type);
CREATE INDEX IX_tblMoneySums_Dep ON tblMoneySums (Dep_ID, Trans_Type);
CREATE INDEX IX_tblMoneySums_Dest ON tblMoneySums (Dest_ID, Trans_Type);
CREATE INDEX IX_tblMoneySums_Bank ON tblMoneySums (Bank_Account_ID, Currency_Type_ID);

-- The keys a document's header gives the sums of its money lines: its kind and month, and
-- by kind its entry type, giving and receiving department and governorate. The triggers that
-- keep the sums give a header's changed values the same keys.
CREATE VIEW VWMoneySumHeads AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       h.Trans_Type    AS Trans_Type,
       COALESCE(SUBSTR(h.Trans_Date, 1, 7), '') AS YearMonth,
       CASE WHEN h.Trans_Type IN (13, 16) THEN COALESCE(h.MoneyType, -1) ELSE -1 END AS MoneyType,
       CASE WHEN h.Trans_Type IN (9, 10, 14) THEN COALESCE(h.Dep_ID, 0) ELSE 0 END AS Dep_ID,
       CASE WHEN h.Trans_Type = 14 THEN COALESCE(h.Dest_ID, 0) ELSE 0 END AS Dest_ID,
       CASE WHEN h.Trans_Type = 10 THEN COALESCE(h.Place_ID, 0) ELSE 0 END AS Place_ID
FROM tblTransHeaders h
WHERE h.Trans_Type IN (2, 8, 9, 10, 11, 13, 14, 15, 16);

-- What each money line adds to the sums: its row's keys and its counts and amounts. The
-- triggers add a line written or take out a line removed with this same list, over the
-- line's values with the sign 1 or -1 (l.s).
CREATE VIEW VWMoneySumTerms AS
SELECT l.Trans_Details_ID AS Trans_Details_ID, l.Head AS Trans_Header_ID,
       k.Trans_Type, k.YearMonth, k.MoneyType,
       CASE WHEN k.Trans_Type IN (13, 16) THEN COALESCE(l.Acc_ID, 0) ELSE 0 END AS Acc_ID,
       CASE WHEN k.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(l.Cur, 0) ELSE 0 END AS Currency_Type_ID,
       k.Dep_ID, k.Dest_ID, k.Place_ID,
       CASE WHEN k.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(l.Bank, 0) ELSE 0 END AS Bank_Account_ID,
       CASE WHEN k.Trans_Type = 15 THEN COALESCE(l.Exch, 0) ELSE 0 END AS ExchangeType,
       l.s AS Lines,
       CASE WHEN l.Units IS NULL THEN 0 ELSE l.s END AS Counted,
       CASE WHEN l.Units IS NOT NULL AND l.Acc_Type IN (0, 1) THEN l.s ELSE 0 END AS Sided,
       CASE WHEN l.Acc_Type = 1 AND l.Units IS NULL THEN 0 ELSE l.s END AS DebitTerms,
       CASE WHEN l.Acc_Type = 0 AND l.Units IS NULL THEN 0 ELSE l.s END AS CreditTerms,
       CASE WHEN l.Acc_Type = 1 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END AS DebitUnits,
       CASE WHEN l.Acc_Type = 0 THEN l.s * COALESCE(l.Units, 0) ELSE 0 END AS CreditUnits,
       l.s * COALESCE(l.Units, 0) AS AmountUnits
FROM (SELECT 1 AS s, m.Trans_Details_ID AS Trans_Details_ID, m.Trans_Header_ID AS Head, m.Acc_ID AS Acc_ID,
             m.Acc_Type AS Acc_Type, m.Currency_Type_ID AS Cur, m.Bank_Account_ID AS Bank, m.ExchangeType AS Exch,
             CAST(ROUND(m.Donation_Money * 10000, 0) AS BIGINT) AS Units
      FROM tblTransDetailsMoney m) l
INNER JOIN VWMoneySumHeads k ON k.Trans_Head_ID = l.Head;

INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID,
                          Bank_Account_ID, ExchangeType, Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits,
                          AmountUnits)
SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID,
       ExchangeType, SUM(Lines), SUM(Counted), SUM(Sided), SUM(DebitTerms), SUM(CreditTerms), SUM(DebitUnits), SUM(CreditUnits), SUM(AmountUnits)
FROM VWMoneySumTerms
GROUP BY Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID,
         ExchangeType;

-- The stock of each store and sub-item, kept as the money sums are: a store addition permit
-- (kind 7) adds its item lines to the store it names (Dest_ID), a store issue voucher (kind 6)
-- takes them from the store it leaves (Dep_ID). Quantities are whole counts of 1/10000; a
-- line without a sub-item counts under Item_ID 0.
CREATE TABLE tblStockSums (
  Store_ID      INTEGER NOT NULL,
  Item_ID       INTEGER NOT NULL,
  Lines         INTEGER NOT NULL,
  Counted       INTEGER NOT NULL,
  QuantityUnits BIGINT NOT NULL,
  PRIMARY KEY (Store_ID, Item_ID)
);

-- The store a document's item lines move and which way: into the store a permit names, out
-- of the store an issue voucher leaves.
CREATE VIEW VWStockSumHeads AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       CASE WHEN h.Trans_Type = 7 THEN h.Dest_ID ELSE h.Dep_ID END AS Store_ID,
       CASE WHEN h.Trans_Type = 7 THEN 1 ELSE -1 END AS Way
FROM tblTransHeaders h
WHERE (h.Trans_Type = 7 AND h.Dest_ID IS NOT NULL) OR (h.Trans_Type = 6 AND h.Dep_ID IS NOT NULL);

-- What each item line adds to the stock sums; the triggers use the same list over a line's
-- values with the sign 1 or -1 (l.s).
CREATE VIEW VWStockSumTerms AS
SELECT l.Trans_Details_ID AS Trans_Details_ID, l.Head AS Trans_Header_ID,
       k.Store_ID AS Store_ID,
       COALESCE(l.Item_ID, 0) AS Item_ID,
       l.s AS Lines,
       CASE WHEN l.Quantity IS NULL THEN 0 ELSE l.s END AS Counted,
       l.s * k.Way * COALESCE(CAST(ROUND(l.Quantity * 10000, 0) AS BIGINT), 0) AS QuantityUnits
FROM (SELECT 1 AS s, i.Trans_Details_ID AS Trans_Details_ID, i.Trans_Header_ID AS Head, i.Item_ID AS Item_ID,
             i.Item_Quantity AS Quantity
      FROM tblTransDetailsItems i) l
INNER JOIN VWStockSumHeads k ON k.Trans_Head_ID = l.Head;

INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
SELECT Store_ID, Item_ID, SUM(Lines), SUM(Counted), SUM(QuantityUnits)
FROM VWStockSumTerms
GROUP BY Store_ID, Item_ID;
