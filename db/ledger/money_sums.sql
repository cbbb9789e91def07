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
--
-- The sums are made from the documents and kept by the triggers of
-- ledger/money_sums_triggers.sql.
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
