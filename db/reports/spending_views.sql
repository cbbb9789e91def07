-- Report views over the spending permissions: those of the administration's departments
-- (kind 9: the department pays from its safe; one expense type, the person paid and the
-- officials who sign in the issuing side's row) and those of the homes (kind 10: a
-- committee's document with the secretariat employee, the governorate and the recipient;
-- each line with its own permission number, expense account, date, recipient and
-- statement). One row per line.

-- RptPermisionSafeSpendDep: its screen filters by Trans_Code, MsroofName, Dep_Code,
-- Dep_Name, Emp_Name (the person paid), Notes (the line's statement), MEmp_Name (the
-- general manager) and Trans_Date.
CREATE VIEW IF NOT EXISTS RptPermisionSafeSpendDep AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Dep_ID             AS Dep_ID,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       h.HeadNotes          AS HeadNotes,
       e.Emp_Name           AS Emp_Name,
       gm.Emp_Name          AS MEmp_Name,
       am.Emp_Name          AS AccEmp_Name,
       fm.Emp_Name          AS MoneyEmp_Name,
       m.Msroof_ID          AS Msroof_ID,
       t.MsroofName         AS MsroofName,
       m.Donation_Money     AS Donation_Money,
       m.Notes              AS Notes
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = dp.Dep_Employee_ID
LEFT JOIN tblEmployees gm ON gm.Emp_ID = dp.Dep_Manager_ID
LEFT JOIN tblEmployees am ON am.Emp_ID = dp.Revisor_ID
LEFT JOIN tblEmployees fm ON fm.Emp_ID = dp.StoreKeeper_ID
LEFT JOIN tblMsroofatType t ON t.Msroof_ID = m.Msroof_ID
WHERE h.Trans_Type = 9;

-- vwDailyMsrofat: its screen filters by Trans_Code (the committee), Msroof_id (the expense
-- account's key), Dep_ID, Emp_ID (the secretariat employee), Trans_Date, ReciverName (the
-- document's recipient) and Place_ID (the governorate).
CREATE VIEW IF NOT EXISTS vwDailyMsrofat AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.BookNo             AS BookNo,
       h.Trans_Date         AS Trans_Date,
       h.Dep_ID             AS Dep_ID,
       d.Dep_Name           AS Dep_Name,
       dp.Dep_Employee_ID   AS Emp_ID,
       e.Emp_Name           AS Emp_Name,
       h.ReciverName        AS ReciverName,
       h.Place_ID           AS Place_ID,
       pl.Place_Name        AS Place_Name,
       COALESCE(h.IsSk, 0)  AS IsSk,
       m.Msroof_ID          AS Msroof_id,
       a.Acc_Name           AS MsroofName,
       m.Cheq_No            AS PermissionNo,
       m.Earn_Date          AS LineDate,
       m.Bank_Name          AS LineReciverName,
       m.Notes              AS Notes,
       m.Donation_Money     AS Donation_Money
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = dp.Dep_Employee_ID
LEFT JOIN tblPlaces pl ON pl.Place_ID = h.Place_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Msroof_ID
WHERE h.Trans_Type = 10;
