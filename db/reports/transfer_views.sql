-- RptMoneyTransfair: the transfers of cash between the safes of the departments and homes
-- (kind 14), one row each: the giving department (DepName) and the employee who handed the
-- money, the receiving one (DestName) and the employee who took it, the amount and notes.
-- Its screen filters by DepName, DestName and Trans_Date.
CREATE VIEW IF NOT EXISTS RptMoneyTransfair AS
SELECT h.Trans_Head_ID                              AS Trans_Head_ID,
       h.Trans_Code                                 AS Trans_Code,
       h.Trans_Date                                 AS Trans_Date,
       h.Dep_ID                                     AS Dep_ID,
       f.Dep_Name                                   AS DepName,
       h.Dest_ID                                    AS Dest_ID,
       t.Dep_Name                                   AS DestName,
       fe.Emp_Name                                  AS FromEmp_Name,
       te.Emp_Name                                  AS ToEmp_Name,
       COALESCE(m.Donation_Money, h.Donation_Money) AS Donation_Money,
       h.Notes_Money                                AS Notes
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment f ON f.Dep_ID = h.Dep_ID
LEFT JOIN tblDepartment t ON t.Dep_ID = h.Dest_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees fe ON fe.Emp_ID = dp.Dep_Employee_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees te ON te.Emp_ID = ds.Dest_Employee_ID
WHERE h.Trans_Type = 14;
