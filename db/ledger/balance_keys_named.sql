-- A document that lowers a balance names that balance whole, so that the documents and the
-- balances never disagree: a cheque voucher (kind 8) names on each line its bank account, its
-- currency and its amount; a department's spending permission (9), a home's spending
-- permission (10) and a transfer between safes (14) name the department (Dep_ID) whose
-- custody or committee pays; a store issue (6) names the store its items leave. A key left
-- empty would lower no balance at all while the document still says it spent or gave: such a
-- line, or a header emptied under its lines, is refused at once. A document that only raises
-- a balance (an income, a deposit, a conversion's pounds, a transfer's receiver, a permit's
-- store) and names none of it raises nothing, and nothing can be spent from nothing.
-- (A conversion's foreign line, which lowers its account, is named whole by the
-- conversions' own rule; a journal line's balance is its account: a line without one
-- counts in no custody and in no report of a custody alike.)
--
-- A custody counts its journal from the start of a fiscal year (TblYearAccount.YearStart): a
-- change of the start moves every custody, and is written under the money balances' rule as
-- every other write that moves one.

CREATE VIEW VWMoneyLineUnnamedBalance AS
SELECT h.Trans_Head_ID AS Trans_Head_ID, m.Trans_Details_ID AS Trans_Details_ID
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE (h.Trans_Type IN (9, 10, 14) AND COALESCE(h.Dep_ID, 0) = 0)
   OR (h.Trans_Type = 8 AND (COALESCE(m.Bank_Account_ID, 0) = 0 OR COALESCE(m.Currency_Type_ID, 0) = 0
                             OR m.Donation_Money IS NULL));

CREATE VIEW VWItemLineUnnamedStore AS
SELECT h.Trans_Head_ID AS Trans_Head_ID, i.Trans_Details_ID AS Trans_Details_ID
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems i ON i.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type = 6 AND COALESCE(h.Dep_ID, 0) = 0;

CREATE TRIGGER TR_BalanceKeys_MoneyLineInsert AFTER INSERT ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWMoneyLineUnnamedBalance u WHERE u.Trans_Details_ID = NEW.Trans_Details_ID)
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers');
END;

CREATE TRIGGER TR_BalanceKeys_MoneyLineUpdate AFTER UPDATE OF Trans_Header_ID, Bank_Account_ID, Currency_Type_ID, Donation_Money ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWMoneyLineUnnamedBalance u WHERE u.Trans_Details_ID = NEW.Trans_Details_ID)
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers');
END;

CREATE TRIGGER TR_BalanceKeys_ItemLineInsert AFTER INSERT ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM VWItemLineUnnamedStore u WHERE u.Trans_Details_ID = NEW.Trans_Details_ID)
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers');
END;

CREATE TRIGGER TR_BalanceKeys_ItemLineUpdate AFTER UPDATE OF Trans_Header_ID ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM VWItemLineUnnamedStore u WHERE u.Trans_Details_ID = NEW.Trans_Details_ID)
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers');
END;

CREATE TRIGGER TR_BalanceKeys_Header AFTER UPDATE OF Trans_Type, Dep_ID ON tblTransHeaders
WHEN EXISTS (SELECT 1 FROM VWMoneyLineUnnamedBalance u WHERE u.Trans_Head_ID = NEW.Trans_Head_ID)
  OR EXISTS (SELECT 1 FROM VWItemLineUnnamedStore u WHERE u.Trans_Head_ID = NEW.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'NOT NULL constraint failed: a document names the balance it lowers');
END;

-- Every custody, marked anew from its figure counted from the new start.
CREATE VIEW VWCustodyBalanceKeys AS
SELECT DISTINCT 1 AS Balance, d.Dep_ID AS Key1, 0 AS Key2, 0 AS Key3
FROM tblDepartment d
INNER JOIN tblAccounts a ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID AND a.Parent_ID = '010204';

CREATE TRIGGER TR_MoneyBalances_YearStartAdded AFTER INSERT ON TblYearAccount
BEGIN
  INSERT INTO VWMoneyBalanceMoved SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWCustodyBalanceKeys k;
END;

CREATE TRIGGER TR_MoneyBalances_YearStartChanged AFTER UPDATE OF YearStart ON TblYearAccount
WHEN NEW.YearStart IS NOT OLD.YearStart
BEGIN
  INSERT INTO VWMoneyBalanceMoved SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWCustodyBalanceKeys k;
END;

CREATE TRIGGER TR_MoneyBalances_YearStartDeleted AFTER DELETE ON TblYearAccount
BEGIN
  INSERT INTO VWMoneyBalanceMoved SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWCustodyBalanceKeys k;
END;
