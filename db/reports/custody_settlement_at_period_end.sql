-- The custody settlement's remainder is what a home held at the end of the period asked for,
-- not on the day the report is printed: each home's cheques and its spending permissions'
-- lines (kind 10), one row each with its day, for the report to add up to the period's last
-- day (what came before the period counts too).
DROP VIEW IF EXISTS vwDepMoneyMoves;
CREATE VIEW vwDepMoneyMoves AS
SELECT d.Dep_ID AS Dep_ID, d.Dep_Code AS Dep_Code, d.Dep_Name AS Dep_Name, c.Check_Date AS Moved,
       c.Check_Value AS Received, 0 AS Spent
FROM tblDep_Debits c
INNER JOIN tblDepartment d ON d.Dep_ID = c.Dep_ID
UNION ALL
SELECT d.Dep_ID, d.Dep_Code, d.Dep_Name, h.Trans_Date, 0, m.Donation_Money
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
WHERE h.Trans_Type = 10;
