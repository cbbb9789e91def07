-- Report views over the income receipts of the departments: department incomes (kind 1),
-- other incomes (kind 3) and money-gathering incomes (kind 4), and the money-gathering
-- licences with what was collected under each. Their report screens filter the names and
-- codes as text prefixes and Trans_Date as a date, so each column keeps its stored value.

-- One row per money line of an income receipt, with the names its reports print. The
-- report views below take their kind's rows and columns from it.
CREATE VIEW IF NOT EXISTS vwIncomeReceiptLines AS
SELECT h.Trans_Head_ID         AS Trans_Head_ID,
       h.Trans_Type            AS Trans_Type,
       h.Trans_Code            AS Trans_Code,
       h.Trans_Date            AS Trans_Date,
       h.Dest_ID               AS Dep_ID,
       d.Dep_Code              AS Dep_Code,
       d.Dep_Name              AS Dep_Name,
       p.Person_Code           AS Person_Code,
       p.Person_Name           AS Person_Name,
       a.Don_Name              AS Don_Name,
       m.Donation_Money        AS Donation_Money,
       m.Notes                 AS Line_Notes,
       h.Notes_Money           AS Notes_Money,
       m.Payment_Type_ID       AS Payment_Type_ID,
       m.Cheq_No               AS Cheq_No,
       m.Bank_Name             AS Bank_Name,
       m.Bank_Branch           AS Bank_Branch,
       m.Earn_Date             AS Earn_Date,
       m.Currency_Type_ID      AS Currency_Type_ID,
       m.MoneyGat_License_ID   AS MoneyGat_License_ID,
       e.Emp_Name              AS Emp_Name,
       mg.Emp_Name             AS Manager_Name
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblEmployees mg ON mg.Emp_ID = ds.Dest_Manager_ID;

-- RptEradatDep1: the department incomes (kind 1) of each department's income safe, one row
-- per receipt with the department (Dep_Code, Dep_Name) that took it.
CREATE VIEW IF NOT EXISTS RptEradatDep1 AS
SELECT Trans_Head_ID, Trans_Code, Trans_Date, Dep_ID, Dep_Code, Dep_Name, Person_Code, Person_Name,
       Don_Name, Donation_Money, Line_Notes AS Notes, Emp_Name, Manager_Name
FROM vwIncomeReceiptLines
WHERE Trans_Type = 1;

-- RptOtherIncome: the other incomes of the administration's departments (kind 3), one row
-- per decision with its customer, department, receiving employee and manager.
CREATE VIEW IF NOT EXISTS RptOtherIncome AS
SELECT Trans_Head_ID, Trans_Code, Trans_Date, Dep_ID, Dep_Code, Dep_Name, Person_Code, Person_Name,
       Donation_Money, Notes_Money AS Notes, Emp_Name, Manager_Name
FROM vwIncomeReceiptLines
WHERE Trans_Type = 3;

-- RptVWGatheringLicense: the money-gathering receipts (kind 4), one row each with its
-- licence, donor, aim, receiving employee (Emp_Name), manager (Manager), cash or cheque
-- and currency.
CREATE VIEW IF NOT EXISTS RptVWGatheringLicense AS
SELECT r.Trans_Head_ID      AS Trans_Head_ID,
       r.Trans_Code         AS Trans_Code,
       r.Trans_Date         AS Trans_Date,
       l.Lic_ID             AS Lic_ID,
       l.Lic_Code           AS Lic_Code,
       l.Lic_Date_From      AS Lic_Date_From,
       l.Lic_Date_To        AS Lic_Date_To,
       r.Dep_ID             AS Dep_ID,
       r.Dep_Name           AS Dep_Name,
       r.Person_Code        AS Person_Code,
       r.Person_Name        AS Person_Name,
       r.Don_Name           AS Don_Name,
       r.Payment_Type_ID    AS Payment_Type_ID,
       CASE r.Payment_Type_ID WHEN 1 THEN 'نقدى' WHEN 2 THEN 'شيك' ELSE '' END AS PaymentTypeName,
       r.Cheq_No            AS Cheq_No,
       r.Bank_Name          AS Bank_Name,
       r.Bank_Branch        AS Bank_Branch,
       r.Earn_Date          AS Earn_Date,
       r.Donation_Money     AS Donation_Money,
       c.Cur_Name           AS Cur_Name,
       r.Notes_Money        AS Notes,
       r.Emp_Name           AS Emp_Name,
       r.Manager_Name       AS Manager
FROM vwIncomeReceiptLines r
LEFT JOIN tblMoneyLicense l ON l.Lic_ID = r.MoneyGat_License_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = r.Currency_Type_ID
WHERE r.Trans_Type = 4;

-- RptMoneyLicense: every licence with its period, the number of receipts taken under it and
-- their total (0 for a licence under which nothing was collected).
CREATE VIEW IF NOT EXISTS RptMoneyLicense AS
SELECT l.Lic_ID                          AS Lic_ID,
       l.Lic_Code                        AS Lic_Code,
       l.Lic_Date_From                   AS Lic_Date_From,
       l.Lic_Date_To                     AS Lic_Date_To,
       l.Notes                           AS Notes,
       COALESCE(r.ReceiptCount, 0)       AS ReceiptCount,
       COALESCE(r.CollectedMoney, 0)     AS CollectedMoney
FROM tblMoneyLicense l
LEFT JOIN (SELECT m.MoneyGat_License_ID AS Lic_ID,
                  COUNT(DISTINCT h.Trans_Head_ID) AS ReceiptCount,
                  SUM(m.Donation_Money) AS CollectedMoney
           FROM tblTransDetailsMoney m
           INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
           WHERE h.Trans_Type = 4
           GROUP BY m.MoneyGat_License_ID) r ON r.Lic_ID = l.Lic_ID;
