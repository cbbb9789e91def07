-- A custody whose fiscal year starts on a day other than a month's first counts that month's
-- journal lines one by one, and finds its last carry-over by its opening lines: both are read
-- from the lines themselves. The running sums mark a custody while its line is being written,
-- before the line stands, so such a custody is marked again once the line stands (or is gone),
-- and once an entry's kind or date has changed.

-- The department whose custody each custody account holds.
CREATE VIEW VWCustodyOfAccount AS
SELECT a.Acc_ID AS Acc_ID, d.Dep_ID AS Dep_ID
FROM tblAccounts a
INNER JOIN tblDepartment d ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID
WHERE a.Parent_ID = '010204';

CREATE TRIGGER TR_MoneyBalances_CustodyLineAdded AFTER INSERT ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWFiscalYearStart f WHERE SUBSTR(f.StartDay, 4, 2) <> '01')
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID;
END;

CREATE TRIGGER TR_MoneyBalances_CustodyLineChanged AFTER UPDATE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWFiscalYearStart f WHERE SUBSTR(f.StartDay, 4, 2) <> '01')
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT DISTINCT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID IN (OLD.Acc_ID, NEW.Acc_ID);
END;

CREATE TRIGGER TR_MoneyBalances_CustodyLineDeleted AFTER DELETE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWFiscalYearStart f WHERE SUBSTR(f.StartDay, 4, 2) <> '01')
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = OLD.Acc_ID;
END;

CREATE TRIGGER TR_MoneyBalances_CustodyEntryChanged AFTER UPDATE OF Trans_Type, Trans_Date ON tblTransHeaders
WHEN (OLD.Trans_Type IN (13, 16) OR NEW.Trans_Type IN (13, 16))
 AND EXISTS (SELECT 1 FROM VWFiscalYearStart f WHERE SUBSTR(f.StartDay, 4, 2) <> '01')
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT DISTINCT 1, c.Dep_ID, 0, 0 FROM tblTransDetailsMoney l
  INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
  WHERE l.Trans_Header_ID = NEW.Trans_Head_ID;
END;
