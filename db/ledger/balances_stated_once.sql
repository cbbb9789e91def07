-- Each money balance stated once, and read by the rule and the screens alike.
--
-- A custody's advance is its account's journal balance in the local pound (currency 1, the
-- cash-donation pound 12 and lines without a currency) from the start of the fiscal year of
-- the account's latest opening entry on: that entry carries the balance of every year before
-- it into its year, so the next year's opening entries change no custody, and an account
-- without opening entries counts every line. The money of a custody is the advance of its
-- accounts, less what the department spent (kind 9) and gave (kind 14), plus the transfers it
-- received. VWLoanPermanent, VWDepTotalMoney and the rule's figure (VWMoneyBalanceUnits,
-- balance 1) read these views.
--
-- A bank account's balance in a currency counts the cash-donation pound as the pound: its
-- lines are pound lines (balance 3 is keyed by currency 1 for them). VWFinalBankBalance and
-- the rule's figure read VWBankBalanceMoves.
--
-- The older guards of single documents (custody, committee, conversion) go: the one rule of
-- ledger/money_balances.sql refuses every write they refused, whatever wrote it, when the
-- transaction ends; the screens test the rule's marks inside their transaction and say why.

-- Each custody account's advance in whole 1/10000s, and how many lines gave it a figure
-- (none: no advance), counted from the day its figure counts from (CarriedFrom): the start
-- of the fiscal year holding its latest opening entry ('' when it has none). The running sums
-- are kept by month; only in the month a fiscal year starts in, when the start is not the
-- month's first day, are the lines' own days read. An account's few rows of the sums are
-- read through its own index: the kind is kept out of the choice of index.
CREATE VIEW VWCustodyAdvance AS
SELECT c.Acc_Code, c.RltedTblID, c.CarriedFrom,
       COALESCE((SELECT SUM(s.DebitUnits - s.CreditUnits) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12) AND +s.Trans_Type IN (13, 16)
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0)
     - COALESCE((SELECT SUM(CASE l.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            WHEN 0 THEN -COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            ELSE 0 END)
                 FROM tblTransDetailsMoney l
                 INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
                 WHERE SUBSTR(c.CarriedFrom, 9, 2) > '01'
                   AND l.Acc_ID = c.Acc_ID AND +h.Trans_Type IN (13, 16)
                   AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                   AND h.Trans_Date >= SUBSTR(c.CarriedFrom, 1, 7) || '-01' AND h.Trans_Date < c.CarriedFrom), 0) AS Units,
       COALESCE((SELECT SUM(s.Sided) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12) AND +s.Trans_Type IN (13, 16)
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
                              WHERE l.Acc_ID = m.Acc_ID AND +h.Trans_Type = 16
                                AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                                AND h.Trans_Date >= m.LastMonth || '-01' AND h.Trans_Date < m.LastMonth || '-32')
                        ELSE m.LastMonth || '-01' END AS Opened
            FROM (SELECT a.Acc_ID, a.Acc_Code, a.RltedTblID, f.StartDay,
                         (SELECT MAX(s.YearMonth) FROM tblMoneySums s
                          WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12) AND +s.Trans_Type = 16
                            AND s.Lines > 0 AND s.YearMonth <> '') AS LastMonth
                  FROM tblAccounts a CROSS JOIN VWFiscalYearStart f
                  WHERE a.Parent_ID = '010204') m) o) c;

-- The money in each department's custody now, in whole 1/10000s.
CREATE VIEW VWCustodyMoney AS
SELECT d.Dep_ID,
       COALESCE((SELECT SUM(v.Units) FROM VWCustodyAdvance v WHERE v.RltedTblID = 'tblDepartment/' || d.Dep_ID), 0)
     - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                 WHERE s.Dep_ID = d.Dep_ID AND s.Trans_Type IN (9, 14)), 0)
     + COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                 WHERE s.Dest_ID = d.Dep_ID AND s.Trans_Type = 14), 0) AS Units
FROM tblDepartment d;

-- What each row of the bank documents' sums moves on its account, in the currency it counts
-- in: incomes (2) and deposits (11) in, outgoing cheques (8) out, a conversion's foreign
-- amount (its exchange's kind 2) out and its local amount in.
CREATE VIEW VWBankBalanceMoves AS
SELECT s.Bank_Account_ID,
       CASE WHEN s.Currency_Type_ID = 12 THEN 1 ELSE s.Currency_Type_ID END AS Currency_Type_ID,
       s.Lines,
       CASE WHEN s.Trans_Type IN (2, 11) THEN s.AmountUnits
            WHEN s.Trans_Type = 8 THEN -s.AmountUnits
            WHEN s.Trans_Type = 15 AND s.ExchangeType = 1 THEN s.AmountUnits
            WHEN s.Trans_Type = 15 AND s.ExchangeType = 2 THEN -s.AmountUnits
            ELSE 0 END AS Units
FROM tblMoneySums s
WHERE s.Trans_Type IN (2, 8, 11, 15) AND s.Bank_Account_ID <> 0 AND s.Currency_Type_ID <> 0;

DROP VIEW IF EXISTS VWLoanPermanent;
CREATE VIEW VWLoanPermanent AS
SELECT v.Acc_Code AS ReciverAcc_ID,
       CASE WHEN v.Sided = 0 THEN NULL
            WHEN v.Units % 10000 = 0 THEN v.Units / 10000 ELSE v.Units / 10000.0 END AS Donation_Money
FROM VWCustodyAdvance v;

DROP VIEW IF EXISTS VWDepTotalMoney;
CREATE VIEW VWDepTotalMoney AS
SELECT d.Dep_ID   AS Dest_ID,
       a.Acc_Code AS Account_Code,
       CASE WHEN c.Units % 10000 = 0 THEN c.Units / 10000 ELSE c.Units / 10000.0 END AS CurrentValue
FROM tblAccounts a
INNER JOIN tblDepartment d ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID
INNER JOIN VWCustodyMoney c ON c.Dep_ID = d.Dep_ID
WHERE a.Parent_ID = '010204';

DROP VIEW IF EXISTS VWFinalBankBalance;
CREATE VIEW VWFinalBankBalance AS
SELECT x.Bank_ID, x.Bank_Branch_ID, x.Bank_Account_ID, x.Currency_Type_ID,
       CASE WHEN x.Units % 10000 = 0 THEN x.Units / 10000 ELSE x.Units / 10000.0 END AS Total_Balance
FROM (SELECT r.Bank_ID           AS Bank_ID,
             a.BankBranch_ID     AS Bank_Branch_ID,
             a.BankBranchAccNoID AS Bank_Account_ID,
             m.Currency_Type_ID  AS Currency_Type_ID,
             SUM(m.Units)        AS Units
      FROM VWBankBalanceMoves m
      INNER JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
      INNER JOIN tblBankBranch r ON r.BankBranch_ID = a.BankBranch_ID
      WHERE m.Lines > 0
      GROUP BY r.Bank_ID, a.BankBranch_ID, a.BankBranchAccNoID, m.Currency_Type_ID) x;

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
           - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dep_ID = b.Key1 AND s.Trans_Type = 10
                         AND SUBSTR(s.YearMonth, 1, 4) = b.yearDate AND s.Place_ID = b.Key3), 0)
         WHEN 3 THEN
           COALESCE((SELECT SUM(m.Units) FROM VWBankBalanceMoves m
                     WHERE m.Bank_Account_ID = b.Key1 AND m.Currency_Type_ID = b.Key2), 0)
       END AS Units
FROM (SELECT x.Balance, x.Key1, x.Key2, x.Key3, x.Floor, x.Below, CAST(x.Key2 AS VARCHAR(4)) AS yearDate
      FROM tblMoneyBalances x) b;

-- The keys: a journal line in the cash-donation pound moves its custody, a bank line in it the
-- account's pound balance.
DROP VIEW VWMoneySumBalances;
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
WHERE s.Trans_Type IN (13, 16) AND s.Currency_Type_ID IN (0, 1, 12)
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 2, s.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(s.YearMonth, 1, 4), ''), '0') AS INTEGER), s.Place_ID
FROM tblMoneySums s WHERE s.Trans_Type = 10 AND s.Dep_ID <> 0
UNION ALL
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, s.Acc_ID, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID,
       s.Bank_Account_ID, s.ExchangeType, 3, s.Bank_Account_ID, CASE WHEN s.Currency_Type_ID = 12 THEN 1 ELSE s.Currency_Type_ID END, 0
FROM tblMoneySums s WHERE s.Trans_Type IN (2, 8, 11, 15) AND s.Bank_Account_ID <> 0 AND s.Currency_Type_ID <> 0;

-- The cash-donation pound's bank balances join the pound's; the custodies and the bank
-- accounts are then counted anew, each keeping as its floor what the books now hold below
-- nothing.
INSERT INTO tblMoneyBalances (Balance, Key1, Key2, Key3)
SELECT DISTINCT 3, b.Key1, 1, 0 FROM tblMoneyBalances b WHERE b.Balance = 3 AND b.Key2 = 12
  AND NOT EXISTS (SELECT 1 FROM tblMoneyBalances o WHERE o.Balance = 3 AND o.Key1 = b.Key1 AND o.Key2 = 1 AND o.Key3 = 0);
DELETE FROM tblMoneyBalances WHERE Balance = 3 AND Key2 = 12;
INSERT INTO tblMoneyBalances (Balance, Key1, Key2, Key3)
SELECT DISTINCT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWMoneySumBalances k
WHERE k.Balance = 1
  AND NOT EXISTS (SELECT 1 FROM tblMoneyBalances o WHERE o.Balance = 1 AND o.Key1 = k.Key1 AND o.Key2 = 0 AND o.Key3 = 0);
UPDATE tblMoneyBalances
SET Below = NULL,
    Floor = (SELECT CASE WHEN u.Units < 0 THEN u.Units ELSE 0 END FROM VWMoneyBalanceUnits u
             WHERE u.Balance = tblMoneyBalances.Balance AND u.Key1 = tblMoneyBalances.Key1
               AND u.Key2 = tblMoneyBalances.Key2 AND u.Key3 = tblMoneyBalances.Key3)
WHERE Balance IN (1, 3);

-- The guards of single documents the rule stands for.
DROP TRIGGER TR_Custody_LineAdded;
DROP TRIGGER TR_Custody_LineChanged;
DROP TRIGGER TR_Custody_DocumentMoved;
DROP TRIGGER TR_Custody_TransferDeleted;
DROP TRIGGER TR_tblTransDetailsMoney_CommitteeIns;
DROP TRIGGER TR_tblTransDetailsMoney_CommitteeUpd;
DROP TRIGGER TR_tblTransHeaders_CommitteeUpd;
DROP TRIGGER TR_Conversion_Balance;
DROP TRIGGER TR_Conversion_Balance_Edit;
DROP VIEW vwPermissionCommitteeBalance;

-- Whose custody an account is, and where it stands in the chart, is fixed once a line names
-- it: moving it would move its lines' money to another custody or another side of the books.
CREATE TRIGGER TR_tblAccounts_LinksFixed BEFORE UPDATE OF Parent_ID, RltedTblID ON tblAccounts
WHEN (NEW.Parent_ID IS NOT OLD.Parent_ID OR NEW.RltedTblID IS NOT OLD.RltedTblID)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney l WHERE l.Acc_ID = OLD.Acc_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;
