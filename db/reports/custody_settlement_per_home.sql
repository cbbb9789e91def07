-- The custody settlement's spending: one row per spending permission of a home (kind 10) and
-- expense account, its lines added up. The lines are grouped by the permission and the
-- account (with the home, the date and the governorate the settlement's screen filters on,
-- so that its home and period reach the homes' index before anything is added up), and the
-- number, receiver, mark and account name are joined to the groups after: grouped by all
-- nine columns, texts among them, every permission of every home was added up before the
-- report's first page.
DROP VIEW IF EXISTS vwDepMsrofatDatasum;
CREATE VIEW vwDepMsrofatDatasum AS
SELECT g.Trans_Head_ID          AS Trans_Head_ID,
       h.Trans_Code             AS Trans_Code,
       g.trans_Date             AS trans_Date,
       g.Dep_ID                 AS Dep_ID,
       g.Place_ID               AS Place_ID,
       h.ReciverName            AS ReciverName,
       COALESCE(h.IsSk, 0)      AS IsSk,
       g.Msroof_ID              AS Msroof_ID,
       a.Acc_Name               AS MsroofName,
       g.sumDonation_Money      AS sumDonation_Money
FROM (SELECT s.Trans_Head_ID AS Trans_Head_ID, s.Dep_ID AS Dep_ID, s.Trans_Date AS trans_Date,
             COALESCE(s.Place_ID, 0) AS Place_ID, m.Msroof_ID AS Msroof_ID,
             SUM(m.Donation_Money) AS sumDonation_Money
      FROM tblTransHeaders s
      INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = s.Trans_Head_ID
      WHERE s.Trans_Type = 10
      GROUP BY s.Trans_Head_ID, s.Dep_ID, s.Trans_Date, COALESCE(s.Place_ID, 0), m.Msroof_ID) g
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = g.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = g.Msroof_ID;

-- What each home still holds: the cheques it was handed less what its permissions spent, the
-- latter read from the running sums of its permissions (a few rows a month) rather than from
-- every line of every permission it wrote.
DROP VIEW IF EXISTS vwDepData;
CREATE VIEW vwDepData AS
SELECT x.Dep_ID, x.Dep_Code, x.Dep_Name, x.Received, x.Spent,
       ROUND(x.Received - x.Spent, 4) AS Remaining
FROM (SELECT d.Dep_ID   AS Dep_ID,
             d.Dep_Code AS Dep_Code,
             d.Dep_Name AS Dep_Name,
             COALESCE((SELECT SUM(c.Check_Value) FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID), 0) AS Received,
             COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dep_ID = d.Dep_ID AND s.Trans_Type = 10), 0) / 10000.0              AS Spent
      FROM tblDepartment d
      WHERE EXISTS (SELECT 1 FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID)
         OR EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10)) x;
