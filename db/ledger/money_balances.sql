-- No money balance is left below nothing, whatever writes it: a custody of a department, a
-- home's committee of a year and governorate, a bank account in each currency. The rule is
-- stated once, here, over the running sums (ledger/money_sums.sql) and the homes' cheques,
-- and is kept for every document kind, line or header, insert, update or delete, by whichever
-- program or copy writes it.
--
-- Each balance that a write has moved has a row in tblMoneyBalances (Balance 1 custody:
-- Key1 the department; 2 committee: Key1 the home, Key2 the year, Key3 the governorate, 0 for
-- none; 3 bank: Key1 the account number, Key2 the currency). Whenever a running sum or a
-- cheque changes, the balances it moves are marked again: Below is 1 while the balance is
-- below nothing and Null otherwise. Below is a foreign key that no row answers, checked when
-- the transaction ends: a transaction (or a statement outside one) that leaves a balance
-- below nothing is refused as a whole, while one that passes through a lower figure on its
-- way (a journal entry or a conversion written again, its lines taken away and written
-- back) and ends where it may, passes. The screens test the same inside their transaction
-- and say why; tblMoneyBalances tells them which balance their write left short.
--
-- A balance that already stood below nothing when the rule came keeps that figure as its
-- floor (Floor, in 1/10000s; 0 for every other balance): the books stay as they were, and a
-- write may mend such a balance in part, never take it lower.
--
-- A new balance gets its rule by a Balance number, its figure in VWMoneyBalanceUnits and
-- the marking of its keys where its sums change (the triggers at the end of this script and
-- of its server counterpart).

CREATE TABLE tblMoneyBalanceShort (
  Short_ID INTEGER PRIMARY KEY
);

CREATE TABLE tblMoneyBalances (
  Balance INTEGER NOT NULL,
  Key1    INTEGER NOT NULL,
  Key2    INTEGER NOT NULL,
  Key3    INTEGER NOT NULL,
  Floor   BIGINT NOT NULL DEFAULT 0,
  Below   INTEGER,
  PRIMARY KEY (Balance, Key1, Key2, Key3),
  CONSTRAINT FK_MoneyBalance_BelowNothing FOREIGN KEY (Below) REFERENCES tblMoneyBalanceShort (Short_ID)
    DEFERRABLE INITIALLY DEFERRED
);
CREATE INDEX IX_tblMoneyBalances_Below ON tblMoneyBalances (Below);

-- Each balance's figure now, in whole 1/10000s:
-- 1 the custody: its account's journal balance (local currency), less what the department
--   spent (kind 9) and gave (kind 14), plus the transfers it received;
-- 2 the committee: the cheques handed to the home for the year and governorate, less its
--   spending permissions (kind 10) of them;
-- 3 the bank account: incomes (2) and deposits (11) in, outgoing cheques (8) out, a
--   conversion's foreign amount (kind 2 of the exchange) out and its local amount in.
CREATE VIEW VWMoneyBalanceUnits AS
SELECT b.Balance, b.Key1, b.Key2, b.Key3, b.Floor, b.Below,
       CASE b.Balance
         WHEN 1 THEN
             COALESCE((SELECT SUM(s.DebitUnits - s.CreditUnits)
                       FROM tblAccounts a INNER JOIN tblMoneySums s ON s.Acc_ID = a.Acc_ID
                       WHERE a.RltedTblID = 'tblDepartment/' || b.Key1 AND a.Parent_ID = '010204'
                         AND s.Currency_Type_ID IN (0, 1) AND s.Trans_Type IN (13, 16)), 0)
           - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dep_ID = b.Key1 AND s.Trans_Type IN (9, 14)), 0)
           + COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dest_ID = b.Key1 AND s.Trans_Type = 14), 0)
         WHEN 2 THEN
             COALESCE((SELECT SUM(CAST(ROUND(c.Check_Value * 10000, 0) AS BIGINT)) FROM tblDep_Debits c
                       WHERE c.Dep_ID = b.Key1
                         AND c.Check_Date >= b.yearDate || '-01-01'
                         AND c.Check_Date < (b.Key2 + 1) || '-01-01'
                         AND SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) = b.yearDate
                         AND COALESCE(c.Place_ID, 0) = b.Key3), 0)
           - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dep_ID = b.Key1 AND s.Trans_Type = 10
                         AND SUBSTR(s.YearMonth, 1, 4) = b.yearDate AND s.Place_ID = b.Key3), 0)
         WHEN 3 THEN
           COALESCE((SELECT SUM(CASE
                                  WHEN s.Trans_Type IN (2, 11) THEN s.AmountUnits
                                  WHEN s.Trans_Type = 8 THEN -s.AmountUnits
                                  WHEN s.Trans_Type = 15 AND s.ExchangeType = 1 THEN s.AmountUnits
                                  WHEN s.Trans_Type = 15 AND s.ExchangeType = 2 THEN -s.AmountUnits
                                  ELSE 0
                                END)
                     FROM tblMoneySums s
                     WHERE s.Bank_Account_ID = b.Key1 AND s.Currency_Type_ID = b.Key2
                       AND s.Trans_Type IN (2, 8, 11, 15)), 0)
       END AS Units
FROM (SELECT x.Balance, x.Key1, x.Key2, x.Key3, x.Floor, x.Below, CAST(x.Key2 AS VARCHAR(4)) AS yearDate
      FROM tblMoneyBalances x) b;

-- The balances a running sum moves, per row of the sums: the custody that spent, gave or
-- received it, or whose account the journal line names; the committee of a home's
-- permission; the bank account of a bank document.
CREATE VIEW VWMoneySumBalances AS
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 1 AS Balance, s.Dep_ID AS Key1, 0 AS Key2, 0 AS Key3
FROM tblMoneySums s WHERE s.Trans_Type IN (9, 14) AND s.Dep_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 1, s.Dest_ID, 0, 0
FROM tblMoneySums s WHERE s.Trans_Type = 14 AND s.Dest_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 1, d.Dep_ID, 0, 0
FROM tblMoneySums s
INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID AND a.Parent_ID = '010204'
INNER JOIN tblDepartment d ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID
WHERE s.Trans_Type IN (13, 16) AND s.Currency_Type_ID IN (0, 1)
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 2, s.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(s.YearMonth, 1, 4), ''), '0') AS INTEGER), s.Place_ID
FROM tblMoneySums s WHERE s.Trans_Type = 10 AND s.Dep_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 3, s.Bank_Account_ID, s.Currency_Type_ID, 0
FROM tblMoneySums s WHERE s.Trans_Type IN (2, 8, 11, 15) AND s.Bank_Account_ID <> 0 AND s.Currency_Type_ID <> 0;

-- A balance moved: inserting its keys here marks it again (its triggers say how).
CREATE VIEW VWMoneyBalanceMoved AS
SELECT Balance, Key1, Key2, Key3 FROM tblMoneyBalances WHERE 1 = 0;

-- The balances the books hold now, each with its floor.
INSERT INTO tblMoneyBalances (Balance, Key1, Key2, Key3)
SELECT DISTINCT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWMoneySumBalances k
UNION
SELECT DISTINCT 2, c.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER),
       COALESCE(c.Place_ID, 0)
FROM tblDep_Debits c WHERE c.Dep_ID IS NOT NULL AND c.Check_Date IS NOT NULL;

UPDATE tblMoneyBalances
SET Floor = (SELECT CASE WHEN u.Units < 0 THEN u.Units ELSE 0 END FROM VWMoneyBalanceUnits u
             WHERE u.Balance = tblMoneyBalances.Balance AND u.Key1 = tblMoneyBalances.Key1
               AND u.Key2 = tblMoneyBalances.Key2 AND u.Key3 = tblMoneyBalances.Key3);

-- Amounts of spending permissions, transfers between safes and homes' cheques carry no sign:
-- a line below nothing would give a custody or a committee money from nothing.
CREATE TRIGGER TR_MoneyLine_Signed BEFORE INSERT ON tblTransDetailsMoney
WHEN NEW.Donation_Money < 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (9, 10, 14))
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an amount below nothing');
END;

CREATE TRIGGER TR_MoneyLine_SignedEdit BEFORE UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
WHEN NEW.Donation_Money < 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (9, 10, 14))
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an amount below nothing');
END;

CREATE TRIGGER TR_MoneyDocument_Signed BEFORE UPDATE OF Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type IN (9, 10, 14)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = NEW.Trans_Head_ID AND m.Donation_Money < 0)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an amount below nothing');
END;

CREATE TRIGGER TR_DepDebit_Signed BEFORE INSERT ON tblDep_Debits
WHEN NEW.Check_Value < 0
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an amount below nothing');
END;

CREATE TRIGGER TR_DepDebit_SignedEdit BEFORE UPDATE OF Check_Value ON tblDep_Debits
WHEN NEW.Check_Value < 0
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an amount below nothing');
END;

-- A home's spending permission taken into the journal (IsSk) is what the journal entry
-- relies on: its lines, home, year and governorate stay, and it is not deleted, until the
-- mark is taken away. (A writer that marks a permission before writing its lines still may.)
CREATE TRIGGER TR_Permission_FollowedLineEdit BEFORE UPDATE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, NEW.Trans_Header_ID) AND h.Trans_Type = 10 AND COALESCE(h.IsSk, 0) <> 0)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the permission is in the journal');
END;

CREATE TRIGGER TR_Permission_FollowedLineDelete BEFORE DELETE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type = 10 AND COALESCE(h.IsSk, 0) <> 0)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the permission is in the journal');
END;

CREATE TRIGGER TR_Permission_FollowedEdit BEFORE UPDATE OF Trans_Type, Trans_Date, Dep_ID, Place_ID ON tblTransHeaders
WHEN OLD.Trans_Type = 10 AND COALESCE(OLD.IsSk, 0) <> 0
 AND (NEW.Trans_Type IS NOT OLD.Trans_Type OR NEW.Trans_Date IS NOT OLD.Trans_Date
      OR NEW.Dep_ID IS NOT OLD.Dep_ID OR NEW.Place_ID IS NOT OLD.Place_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the permission is in the journal');
END;

CREATE TRIGGER TR_Permission_FollowedDelete BEFORE DELETE ON tblTransHeaders
WHEN OLD.Trans_Type = 10 AND COALESCE(OLD.IsSk, 0) <> 0
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the permission is in the journal');
END;

-- The marks. A balance moved is marked anew from its figure.
CREATE TRIGGER TR_MoneyBalances_Moved INSTEAD OF INSERT ON VWMoneyBalanceMoved
BEGIN
  INSERT INTO tblMoneyBalances (Balance, Key1, Key2, Key3) VALUES (NEW.Balance, NEW.Key1, NEW.Key2, NEW.Key3)
  ON CONFLICT (Balance, Key1, Key2, Key3) DO NOTHING;
  UPDATE tblMoneyBalances
  SET Below = (SELECT CASE WHEN u.Units < u.Floor THEN 1 END FROM VWMoneyBalanceUnits u
               WHERE u.Balance = NEW.Balance AND u.Key1 = NEW.Key1 AND u.Key2 = NEW.Key2 AND u.Key3 = NEW.Key3)
  WHERE Balance = NEW.Balance AND Key1 = NEW.Key1 AND Key2 = NEW.Key2 AND Key3 = NEW.Key3;
END;

CREATE TRIGGER TR_MoneyBalances_SumWritten AFTER INSERT ON tblMoneySums
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWMoneySumBalances k
  WHERE k.Trans_Type = NEW.Trans_Type AND k.YearMonth = NEW.YearMonth AND k.MoneyType = NEW.MoneyType
    AND k.Acc_ID = NEW.Acc_ID AND k.Currency_Type_ID = NEW.Currency_Type_ID AND k.Dep_ID = NEW.Dep_ID
    AND k.Dest_ID = NEW.Dest_ID AND k.Place_ID = NEW.Place_ID AND k.Bank_Account_ID = NEW.Bank_Account_ID
    AND k.ExchangeType = NEW.ExchangeType;
END;

CREATE TRIGGER TR_MoneyBalances_SumChanged AFTER UPDATE ON tblMoneySums
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWMoneySumBalances k
  WHERE k.Trans_Type = NEW.Trans_Type AND k.YearMonth = NEW.YearMonth AND k.MoneyType = NEW.MoneyType
    AND k.Acc_ID = NEW.Acc_ID AND k.Currency_Type_ID = NEW.Currency_Type_ID AND k.Dep_ID = NEW.Dep_ID
    AND k.Dest_ID = NEW.Dest_ID AND k.Place_ID = NEW.Place_ID AND k.Bank_Account_ID = NEW.Bank_Account_ID
    AND k.ExchangeType = NEW.ExchangeType;
END;

-- The sums made anew (their rows deleted first): the balances marked are looked at again.
CREATE TRIGGER TR_MoneyBalances_SumDeleted AFTER DELETE ON tblMoneySums
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT b.Balance, b.Key1, b.Key2, b.Key3 FROM tblMoneyBalances b WHERE b.Below IS NOT NULL;
END;

CREATE TRIGGER TR_MoneyBalances_ChequeWritten AFTER INSERT ON tblDep_Debits
WHEN NEW.Dep_ID IS NOT NULL
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  VALUES (2, NEW.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(NEW.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER), COALESCE(NEW.Place_ID, 0));
END;

CREATE TRIGGER TR_MoneyBalances_ChequeChanged AFTER UPDATE OF Dep_ID, Check_Value, Check_Date, Place_ID ON tblDep_Debits
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT 2, OLD.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(OLD.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER), COALESCE(OLD.Place_ID, 0)
  WHERE OLD.Dep_ID IS NOT NULL
  UNION ALL
  SELECT 2, NEW.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(NEW.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER), COALESCE(NEW.Place_ID, 0)
  WHERE NEW.Dep_ID IS NOT NULL;
END;

CREATE TRIGGER TR_MoneyBalances_ChequeDeleted AFTER DELETE ON tblDep_Debits
WHEN OLD.Dep_ID IS NOT NULL
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  VALUES (2, OLD.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(OLD.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER), COALESCE(OLD.Place_ID, 0));
END;
