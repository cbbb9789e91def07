-- The income report views with the currency of each amount beside it, so that a report sums
-- each currency apart and never adds pounds, dollars and euros into one figure. A home
-- receipt carries the currency chosen on its header; the other receipts carry theirs on the
-- money line; an amount with neither is in the local currency (Cur_ID 1).

-- The money collected from each donor by each home or department on each day, per currency,
-- split by whether it was taken on a visit (isvisit 1) or by a delegate.
DROP VIEW IF EXISTS VwSumDonationManyVisit;
CREATE VIEW VwSumDonationManyVisit AS
SELECT r.Dep_ID                AS Dep_ID,
       d.Dep_Name              AS Dep_Name,
       p.Person_Name           AS person_Name,
       r.Trans_Date            AS Trans_Date,
       r.isvisit               AS isvisit,
       r.Cur_ID                AS Cur_ID,
       c.Cur_Name              AS Cur_Name,
       SUM(r.Money)            AS SumDonationMoney,
       COUNT(*)                AS ReceiptCount
FROM (SELECT h.Dest_ID AS Dep_ID, h.Person_ID AS Person_ID, h.Trans_Date AS Trans_Date,
             COALESCE(h.IsVisit, 0) AS isvisit, m.Donation_Money AS Money,
             COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) AS Cur_ID
      FROM tblTransHeaders h
      LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
      WHERE h.Trans_Type IN (0, 1)
      UNION ALL
      SELECT h.Dest_ID, h.Person_ID, h.Trans_Date, COALESCE(h.IsVisit, 0), h.Donation_Money,
             COALESCE(h.Currency_Type_ID, 1)
      FROM tblTransHeaders h
      WHERE h.Trans_Type = 20) r
LEFT JOIN tblDepartment d ON d.Dep_ID = r.Dep_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = r.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = r.Cur_ID
GROUP BY r.Dep_ID, d.Dep_Name, p.Person_Name, r.Trans_Date, r.isvisit, r.Cur_ID, c.Cur_Name;

-- VWEradat: the cash donations taken by the homes and departments (kinds 0 and 1), one row
-- per money line with its home, its donation aim (the activity) and its currency.
DROP VIEW IF EXISTS VWEradat;
CREATE VIEW VWEradat AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Trans_Type         AS Trans_Type,
       h.Dest_ID            AS dest_id,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       m.Donation_Aim_ID    AS Donation_Aim_ID,
       a.Don_Name           AS Don_Name,
       m.Donation_Money     AS Donation_Money,
       c.Cur_ID             AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1);

-- VWMonthComp: what each home or department took in each month of each year, per
-- currency: cash donations (kinds 0 and 1), sponsorships (kind 20), other and
-- money-gathering incomes (kinds 3 and 4), and all of them.
DROP VIEW IF EXISTS VWMonthComp;
CREATE VIEW VWMonthComp AS
SELECT i.Dep_ID                                                    AS Dep_ID,
       d.Dep_Code                                                  AS Dep_Code,
       d.Dep_Name                                                  AS Dep_Name,
       i.RecYear                                                   AS RecYear,
       i.MonthNum                                                  AS MonthNum,
       i.Cur_ID                                                    AS Cur_ID,
       c.Cur_Name                                                  AS Cur_Name,
       SUM(CASE WHEN i.Trans_Type IN (0, 1) THEN i.Money ELSE 0 END) AS DonationMoney,
       SUM(CASE WHEN i.Trans_Type = 20 THEN i.Money ELSE 0 END)      AS KfalaMoney,
       SUM(CASE WHEN i.Trans_Type IN (3, 4) THEN i.Money ELSE 0 END) AS OtherMoney,
       SUM(i.Money)                                                AS TotalMoney
FROM (SELECT h.Dest_ID AS Dep_ID, h.Trans_Type AS Trans_Type,
             CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER) AS RecYear,
             CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER) AS MonthNum,
             m.Donation_Money AS Money,
             COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) AS Cur_ID
      FROM tblTransHeaders h
      INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
      WHERE h.Trans_Type IN (0, 1, 3, 4)
      UNION ALL
      SELECT h.Dest_ID, h.Trans_Type,
             CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER),
             CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER),
             h.Donation_Money,
             COALESCE(h.Currency_Type_ID, 1)
      FROM tblTransHeaders h
      WHERE h.Trans_Type = 20) i
LEFT JOIN tblDepartment d ON d.Dep_ID = i.Dep_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = i.Cur_ID
GROUP BY i.Dep_ID, d.Dep_Code, d.Dep_Name, i.RecYear, i.MonthNum, i.Cur_ID, c.Cur_Name;

-- RptEradatDep1: the department incomes (kind 1) of each department's income safe, one row
-- per receipt line with the department that took it and the line's currency.
DROP VIEW IF EXISTS RptEradatDep1;
CREATE VIEW RptEradatDep1 AS
SELECT r.Trans_Head_ID, r.Trans_Code, r.Trans_Date, r.Dep_ID, r.Dep_Code, r.Dep_Name, r.Person_Code,
       r.Person_Name, r.Don_Name, r.Donation_Money, r.Line_Notes AS Notes, r.Emp_Name, r.Manager_Name,
       c.Cur_ID AS Cur_ID, c.Cur_Name AS Cur_Name
FROM vwIncomeReceiptLines r
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(r.Currency_Type_ID, 1)
WHERE r.Trans_Type = 1;

-- RptVWEradDar: the home and department cash receipts and the sponsorship payments, with
-- the name of the currency each amount is in (cur_id stays the header's own).
DROP VIEW IF EXISTS RptVWEradDar;
CREATE VIEW RptVWEradDar AS
SELECT h.Trans_Head_ID                        AS Trans_Head_ID,
       h.Trans_Type                           AS Trans_Type,
       h.Trans_Code                           AS Trans_Code,
       h.Trans_Code                           AS TransCode,
       h.Trans_Date                           AS Trans_Date,
       h.Dest_ID                              AS dep_ID,
       d.Dep_Code                             AS Dep_Code,
       d.Dep_Name                             AS Dep_Name,
       p.Person_Code                          AS Person_Code,
       p.Person_Name                          AS Person_Name,
       CASE WHEN h.Trans_Type = 20 THEN h.Donation_Aim_ID ELSE m.Donation_Aim_ID END AS Donation_Aim_ID,
       CASE WHEN h.Trans_Type = 20 THEN s.DonStatusName ELSE a.Don_Name END          AS Don_Name,
       CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END   AS donationmoney,
       CASE WHEN h.Trans_Type = 20 THEN h.Notes_Money ELSE m.Notes END               AS Notes,
       CASE WHEN h.Trans_Type = 20 THEN eh.Emp_Name ELSE e.Emp_Name END              AS Emp_Name,
       CASE WHEN h.Trans_Type = 20 THEN mh.Emp_Name ELSE mg.Emp_Name END             AS Manager,
       h.BookNo                               AS BookNo,
       h.IsVisit                              AS isvisit,
       h.IsSk                                 AS issk,
       h.Currency_Type_ID                     AS cur_id,
       h.DonType                              AS DonType,
       h.Doncat                               AS DonCat,
       p.PhoneHome                            AS PhoneHome,
       p.Mobile                               AS Mobile,
       c.Emp_Name                             AS Caller,
       cu.Cur_Name                            AS Cur_Name
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = h.Donation_Aim_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblEmployees mg ON mg.Emp_ID = ds.Dest_Manager_ID
LEFT JOIN tblEmployees eh ON eh.Emp_ID = h.Dest_Employee_ID
LEFT JOIN tblEmployees mh ON mh.Emp_ID = h.Dest_Manager_ID
LEFT JOIN tblEmployees c ON c.Emp_ID = h.Dest_Caller_ID
LEFT JOIN tblCurrencies cu ON cu.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1, 20);

-- RptMoneyLicense: every licence with its period, and per currency the number of receipts
-- taken under it and their total; a licence under which nothing was collected has one row
-- with 0.
DROP VIEW IF EXISTS RptMoneyLicense;
CREATE VIEW RptMoneyLicense AS
SELECT l.Lic_ID                          AS Lic_ID,
       l.Lic_Code                        AS Lic_Code,
       l.Lic_Date_From                   AS Lic_Date_From,
       l.Lic_Date_To                     AS Lic_Date_To,
       l.Notes                           AS Notes,
       r.Cur_ID                          AS Cur_ID,
       c.Cur_Name                        AS Cur_Name,
       COALESCE(r.ReceiptCount, 0)       AS ReceiptCount,
       COALESCE(r.CollectedMoney, 0)     AS CollectedMoney
FROM tblMoneyLicense l
LEFT JOIN (SELECT m.MoneyGat_License_ID AS Lic_ID,
                  COALESCE(m.Currency_Type_ID, 1) AS Cur_ID,
                  COUNT(DISTINCT h.Trans_Head_ID) AS ReceiptCount,
                  SUM(m.Donation_Money) AS CollectedMoney
           FROM tblTransDetailsMoney m
           INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
           WHERE h.Trans_Type = 4
           GROUP BY m.MoneyGat_License_ID, COALESCE(m.Currency_Type_ID, 1)) r ON r.Lic_ID = l.Lic_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = r.Cur_ID;

-- RptVWGatheringLicense: the money-gathering receipts (kind 4), one row each with its
-- licence, donor, aim, receiving employee (Emp_Name), manager (Manager), cash or cheque
-- and currency (the local one where the line names none).
DROP VIEW IF EXISTS RptVWGatheringLicense;
CREATE VIEW RptVWGatheringLicense AS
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
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(r.Currency_Type_ID, 1)
WHERE r.Trans_Type = 4;

-- Kfala_Months: a sponsor's paid months with the receipt that paid each, the amount that
-- came for it (Donation_Money) and the currency the receipt was paid in.
DROP VIEW IF EXISTS Kfala_Months;
CREATE VIEW Kfala_Months AS
SELECT k.Person_ID                 AS Person_ID,
       p.Person_Code               AS Person_Code,
       p.Person_Name               AS Person_Name,
       k.DepID                     AS DepID,
       d.Dep_Name                  AS Dep_Name,
       COALESCE(p.KfalaValue, 0)   AS KfalaValue,
       k.YearThseal                AS YearThseal,
       k.MonthNo                   AS MonthNo,
       k.KfalaMonth                AS KfalaMonth,
       k.Trans_Head_ID             AS Trans_Head_ID,
       k.Trans_Code                AS Trans_Code,
       k.Trans_Date                AS Trans_Date,
       k.MonthValue                AS Donation_Money,
       c.Cur_Name                  AS Cur_Name
FROM RptVWKfalaMonthPaid k
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.Trans_Head_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, 1)
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = k.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = k.DepID;

-- QryKfalaMonthYearly: each sponsor's collection in a year in each currency he paid in,
-- month by month (M1 to M12) and in all (TotalPaid), beside the monthly sponsorship.
DROP VIEW IF EXISTS QryKfalaMonthYearly;
CREATE VIEW QryKfalaMonthYearly AS
SELECT k.DepID                     AS DepID,
       d.Dep_Name                  AS Dep_Name,
       k.YearThseal                AS YearThseal,
       k.Person_ID                 AS Person_ID,
       p.Person_Code               AS Person_Code,
       p.Person_Name               AS Person_Name,
       COALESCE(p.KfalaValue, 0)   AS KfalaValue,
       c.Cur_Name                  AS Cur_Name,
       SUM(CASE WHEN k.MonthNo = 1 THEN k.MonthValue ELSE 0 END)  AS M1,
       SUM(CASE WHEN k.MonthNo = 2 THEN k.MonthValue ELSE 0 END)  AS M2,
       SUM(CASE WHEN k.MonthNo = 3 THEN k.MonthValue ELSE 0 END)  AS M3,
       SUM(CASE WHEN k.MonthNo = 4 THEN k.MonthValue ELSE 0 END)  AS M4,
       SUM(CASE WHEN k.MonthNo = 5 THEN k.MonthValue ELSE 0 END)  AS M5,
       SUM(CASE WHEN k.MonthNo = 6 THEN k.MonthValue ELSE 0 END)  AS M6,
       SUM(CASE WHEN k.MonthNo = 7 THEN k.MonthValue ELSE 0 END)  AS M7,
       SUM(CASE WHEN k.MonthNo = 8 THEN k.MonthValue ELSE 0 END)  AS M8,
       SUM(CASE WHEN k.MonthNo = 9 THEN k.MonthValue ELSE 0 END)  AS M9,
       SUM(CASE WHEN k.MonthNo = 10 THEN k.MonthValue ELSE 0 END) AS M10,
       SUM(CASE WHEN k.MonthNo = 11 THEN k.MonthValue ELSE 0 END) AS M11,
       SUM(CASE WHEN k.MonthNo = 12 THEN k.MonthValue ELSE 0 END) AS M12,
       SUM(k.MonthValue)           AS TotalPaid
FROM RptVWKfalaMonthPaid k
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.Trans_Head_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, 1)
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = k.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = k.DepID
GROUP BY k.DepID, d.Dep_Name, k.YearThseal, k.Person_ID, p.Person_Code, p.Person_Name, p.KfalaValue, c.Cur_Name;
