-- Report views over the sponsorship receipts of the homes (kind 20) and the months they pay:
-- a sponsor's account, the homes' sponsorships due and collected month by month, and the
-- yearly collection per sponsor. Their screens filter by DepID (the home), YearThseal (the
-- year of the month paid), Person_ID and dayyear (the month).

-- One row per month paid by a sponsorship receipt, the receipt's amount spread evenly over
-- the months it pays; the home is the one that took the receipt.
CREATE VIEW IF NOT EXISTS RptVWKfalaMonthPaid AS
SELECT h.Trans_Head_ID                               AS Trans_Head_ID,
       h.Trans_Code                                  AS Trans_Code,
       h.Trans_Date                                  AS Trans_Date,
       h.Dest_ID                                     AS DepID,
       h.Person_ID                                   AS Person_ID,
       k.KfalaMonth                                  AS KfalaMonth,
       CAST(SUBSTR(k.KfalaMonth, 1, 4) AS INTEGER)   AS YearThseal,
       CAST(SUBSTR(k.KfalaMonth, 6, 2) AS INTEGER)   AS MonthNo,
       h.Donation_Money * 1.0 / n.MonthCount         AS MonthValue
FROM tblTransKfalaMonthDetails k
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
INNER JOIN (SELECT TransHead_ID, COUNT(*) AS MonthCount
            FROM tblTransKfalaMonthDetails
            GROUP BY TransHead_ID) n ON n.TransHead_ID = k.TransHead_ID
WHERE h.Trans_Type = 20;

-- Kfala_Months: a sponsor's paid months with the receipt that paid each and the amount
-- that came for it (Donation_Money).
CREATE VIEW IF NOT EXISTS Kfala_Months AS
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
       k.MonthValue                AS Donation_Money
FROM RptVWKfalaMonthPaid k
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = k.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = k.DepID;

-- QryTotalRequest_ColectedKfala: for every home and every month in which a sponsorship was
-- paid (dayyear, the month's first day): the sponsorships due that month from the home's
-- sponsors recorded by then and not cancelled before it (SumOfkfalavalue_), what was paid
-- for that month (SumOfMonthValue_), what the home received in that month whatever months
-- it paid (SumOFPayied_), and what is still due for the month (SumOfRequest_).
CREATE VIEW IF NOT EXISTS QryTotalRequest_ColectedKfala AS
SELECT d.Dep_ID                                          AS DepID,
       d.Dep_Name                                        AS Dep_Name,
       mo.KfalaMonth                                     AS dayyear,
       COALESCE(due.Amount, 0)                           AS SumOfkfalavalue_,
       COALESCE(paid.Amount, 0)                          AS SumOfMonthValue_,
       COALESCE(rec.Amount, 0)                           AS SumOFPayied_,
       COALESCE(due.Amount, 0) - COALESCE(paid.Amount, 0) AS SumOfRequest_
FROM tblDepartment d
CROSS JOIN (SELECT DISTINCT KfalaMonth FROM tblTransKfalaMonthDetails) mo
LEFT JOIN (SELECT p.DepID AS DepID, m.KfalaMonth AS KfalaMonth, SUM(p.KfalaValue) AS Amount
           FROM tblSuppClientDonator p
           INNER JOIN (SELECT DISTINCT KfalaMonth FROM tblTransKfalaMonthDetails) m
             ON (p.RecordDate IS NULL OR SUBSTR(p.RecordDate, 1, 7) <= SUBSTR(m.KfalaMonth, 1, 7))
            AND (COALESCE(p.isDeleted, 0) = 0 OR SUBSTR(p.CancelDate, 1, 7) > SUBSTR(m.KfalaMonth, 1, 7))
           WHERE p.IsDonator = 1 AND p.KfalaValue > 0
           GROUP BY p.DepID, m.KfalaMonth) due ON due.DepID = d.Dep_ID AND due.KfalaMonth = mo.KfalaMonth
LEFT JOIN (SELECT DepID, KfalaMonth, SUM(MonthValue) AS Amount
           FROM RptVWKfalaMonthPaid
           GROUP BY DepID, KfalaMonth) paid ON paid.DepID = d.Dep_ID AND paid.KfalaMonth = mo.KfalaMonth
LEFT JOIN (SELECT Dest_ID, SUBSTR(Trans_Date, 1, 7) AS MonthText, SUM(Donation_Money) AS Amount
           FROM tblTransHeaders
           WHERE Trans_Type = 20
           GROUP BY Dest_ID, SUBSTR(Trans_Date, 1, 7)) rec
  ON rec.Dest_ID = d.Dep_ID AND rec.MonthText = SUBSTR(mo.KfalaMonth, 1, 7)
WHERE d.Dep_Type = 2;

-- QryKfalaMonthYearly: each sponsor's collection in a year, month by month (M1 to M12) and
-- in all (TotalPaid), beside the monthly sponsorship.
CREATE VIEW IF NOT EXISTS QryKfalaMonthYearly AS
SELECT k.DepID                     AS DepID,
       d.Dep_Name                  AS Dep_Name,
       k.YearThseal                AS YearThseal,
       k.Person_ID                 AS Person_ID,
       p.Person_Code               AS Person_Code,
       p.Person_Name               AS Person_Name,
       COALESCE(p.KfalaValue, 0)   AS KfalaValue,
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
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = k.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = k.DepID
GROUP BY k.DepID, d.Dep_Name, k.YearThseal, k.Person_ID, p.Person_Code, p.Person_Name, p.KfalaValue;

-- QryDonMonthKfala: each month a sponsor paid, as "MM/yyyy" text (MonthYear); the
-- sponsors-due search leaves out those who paid the month it asks for.
CREATE VIEW IF NOT EXISTS QryDonMonthKfala AS
SELECT DISTINCT k.Person_ID                                          AS person_Id,
       k.DepID                                                       AS DepID,
       SUBSTR(k.KfalaMonth, 6, 2) || '/' || SUBSTR(k.KfalaMonth, 1, 4) AS MonthYear
FROM RptVWKfalaMonthPaid k;
