-- The custody settlement of the homes: each home that was handed cheques or spent, with its
-- cheques and its spending beside them. The report's form filters the cheques by Dep_ID,
-- check_Date and Place_ID and the spending by Dep_ID, trans_Date and Place_ID; a cheque or
-- permission without governorate counts as governorate 0.

CREATE VIEW vwDepData AS
SELECT d.Dep_ID   AS Dep_ID,
       d.Dep_Code AS Dep_Code,
       d.Dep_Name AS Dep_Name
FROM tblDepartment d
WHERE EXISTS (SELECT 1 FROM tblDep_Debits c WHERE c.Dep_ID = d.Dep_ID)
   OR EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10);

-- One row per cheque handed to a home.
CREATE VIEW vwDep_Debits AS
SELECT c.rec_ID                 AS Rec_ID,
       c.Dep_ID                 AS Dep_ID,
       d.Dep_Name               AS Dep_Name,
       c.Check_NO               AS Check_NO,
       c.Check_Value            AS Check_Value,
       c.Check_Date             AS check_Date,
       COALESCE(c.Place_ID, 0)  AS Place_ID,
       pl.Place_Name            AS Place_Name,
       b.Bank_Name              AS Bank_Name,
       r.BankBranch_Name        AS BankBranch_Name,
       e.Emp_Name               AS Emp_Name,
       c.Notes                  AS Notes
FROM tblDep_Debits c
LEFT JOIN tblDepartment d ON d.Dep_ID = c.Dep_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = c.BankBranch_ID
LEFT JOIN tblBank b ON b.Bank_ID = r.Bank_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = c.Emp_ID
LEFT JOIN tblPlaces pl ON pl.Place_ID = c.Place_ID;

-- One row per spending permission of a home (kind 10) and expense account, summed.
CREATE VIEW vwDepMsrofatDatasum AS
SELECT h.Trans_Head_ID          AS Trans_Head_ID,
       h.Trans_Code             AS Trans_Code,
       h.Trans_Date             AS trans_Date,
       h.Dep_ID                 AS Dep_ID,
       COALESCE(h.Place_ID, 0)  AS Place_ID,
       h.ReciverName            AS ReciverName,
       COALESCE(h.IsSk, 0)      AS IsSk,
       m.Msroof_ID              AS Msroof_ID,
       a.Acc_Name               AS MsroofName,
       SUM(m.Donation_Money)    AS sumDonation_Money
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Msroof_ID
WHERE h.Trans_Type = 10
GROUP BY h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.Dep_ID, h.Place_ID, h.ReciverName, h.IsSk,
         m.Msroof_ID, a.Acc_Name;
