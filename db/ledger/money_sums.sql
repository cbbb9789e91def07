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

-- What each money line adds to the sums: its row's keys and its counts and amounts.
CREATE VIEW VWMoneySumTerms AS
SELECT t.Trans_Details_ID, t.Trans_Header_ID, t.Trans_Type, t.YearMonth, t.MoneyType, t.Acc_ID,
       t.Currency_Type_ID, t.Dep_ID, t.Dest_ID, t.Place_ID, t.Bank_Account_ID, t.ExchangeType,
       1                                                                   AS Lines,
       CASE WHEN t.Units IS NULL THEN 0 ELSE 1 END                         AS Counted,
       CASE WHEN t.Units IS NOT NULL AND t.Acc_Type IN (0, 1) THEN 1 ELSE 0 END AS Sided,
       CASE WHEN t.Acc_Type = 1 AND t.Units IS NULL THEN 0 ELSE 1 END     AS DebitTerms,
       CASE WHEN t.Acc_Type = 0 AND t.Units IS NULL THEN 0 ELSE 1 END     AS CreditTerms,
       CASE WHEN t.Acc_Type = 1 THEN COALESCE(t.Units, 0) ELSE 0 END       AS DebitUnits,
       CASE WHEN t.Acc_Type = 0 THEN COALESCE(t.Units, 0) ELSE 0 END       AS CreditUnits,
       COALESCE(t.Units, 0)                                                AS AmountUnits
FROM (SELECT m.Trans_Details_ID AS Trans_Details_ID,
             m.Trans_Header_ID  AS Trans_Header_ID,
             h.Trans_Type       AS Trans_Type,
             COALESCE(SUBSTR(h.Trans_Date, 1, 7), '') AS YearMonth,
             CASE WHEN h.Trans_Type IN (13, 16) THEN COALESCE(h.MoneyType, -1) ELSE -1 END AS MoneyType,
             CASE WHEN h.Trans_Type IN (13, 16) THEN COALESCE(m.Acc_ID, 0) ELSE 0 END AS Acc_ID,
             CASE WHEN h.Trans_Type IN (2, 8, 11, 13, 15, 16) THEN COALESCE(m.Currency_Type_ID, 0) ELSE 0 END
                                AS Currency_Type_ID,
             CASE WHEN h.Trans_Type IN (9, 10, 14) THEN COALESCE(h.Dep_ID, 0) ELSE 0 END AS Dep_ID,
             CASE WHEN h.Trans_Type = 14 THEN COALESCE(h.Dest_ID, 0) ELSE 0 END AS Dest_ID,
             CASE WHEN h.Trans_Type = 10 THEN COALESCE(h.Place_ID, 0) ELSE 0 END AS Place_ID,
             CASE WHEN h.Trans_Type IN (2, 8, 11, 15) THEN COALESCE(m.Bank_Account_ID, 0) ELSE 0 END
                                AS Bank_Account_ID,
             CASE WHEN h.Trans_Type = 15 THEN COALESCE(m.ExchangeType, 0) ELSE 0 END AS ExchangeType,
             m.Acc_Type         AS Acc_Type,
             CAST(ROUND(m.Donation_Money * 10000, 0) AS BIGINT) AS Units
      FROM tblTransDetailsMoney m
      INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
      WHERE h.Trans_Type IN (2, 8, 9, 10, 11, 13, 14, 15, 16)) t;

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

CREATE VIEW VWStockSumTerms AS
SELECT l.Trans_Details_ID AS Trans_Details_ID,
       l.Trans_Header_ID  AS Trans_Header_ID,
       CASE WHEN h.Trans_Type = 7 THEN h.Dest_ID ELSE h.Dep_ID END AS Store_ID,
       COALESCE(l.Item_ID, 0) AS Item_ID,
       1 AS Lines,
       CASE WHEN l.Item_Quantity IS NULL THEN 0 ELSE 1 END AS Counted,
       CASE WHEN h.Trans_Type = 7 THEN 1 ELSE -1 END
         * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0) AS QuantityUnits
FROM tblTransDetailsItems l
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
WHERE (h.Trans_Type = 7 AND h.Dest_ID IS NOT NULL) OR (h.Trans_Type = 6 AND h.Dep_ID IS NOT NULL);

INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
SELECT Store_ID, Item_ID, SUM(Lines), SUM(Counted), SUM(QuantityUnits)
FROM VWStockSumTerms
GROUP BY Store_ID, Item_ID;
