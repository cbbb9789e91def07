-- The custody settlement of each home: beside its name, what it still holds, the cheques it
-- was handed less what its spending permissions (kind 10) spent, all to this day.
DROP VIEW IF EXISTS vwDepData;
CREATE VIEW vwDepData AS
SELECT x.Dep_ID, x.Dep_Code, x.Dep_Name, x.Received, x.Spent,
       ROUND(x.Received - x.Spent, 4) AS Remaining
FROM (SELECT d.Dep_ID   AS Dep_ID,
             d.Dep_Code AS Dep_Code,
             d.Dep_Name AS Dep_Name,
             COALESCE((SELECT SUM(c.Check_Value) FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID), 0) AS Received,
             COALESCE((SELECT SUM(m.Donation_Money) FROM tblTransHeaders h
                       INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
                       WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10), 0)                     AS Spent
      FROM tblDepartment d
      WHERE EXISTS (SELECT 1 FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID)
         OR EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10)) x;
