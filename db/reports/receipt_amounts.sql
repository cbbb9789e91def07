-- What each receipt brought, in the currency it came in, read once for the income views that
-- sum it per currency: one row per money line of a cash, department, other or money-gathering
-- receipt (kinds 0, 1, 3, 4; a receipt with no line has one row with no line and no amount)
-- and one per sponsorship payment (kind 20, whose amount stands on its header). An amount is
-- in its header's currency, else its line's, else the local one (Cur_ID 1).
CREATE VIEW IF NOT EXISTS VWReceiptAmounts AS
SELECT h.Trans_Head_ID                                      AS Trans_Head_ID,
       h.Trans_Type                                         AS Trans_Type,
       h.Dest_ID                                            AS Dep_ID,
       h.Person_ID                                          AS Person_ID,
       h.Trans_Date                                         AS Trans_Date,
       COALESCE(h.IsVisit, 0)                               AS isvisit,
       m.Trans_Details_ID                                   AS Line_ID,
       m.Donation_Money                                     AS Money,
       COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)  AS Cur_ID
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type IN (0, 1, 3, 4)
UNION ALL
SELECT h.Trans_Head_ID, h.Trans_Type, h.Dest_ID, h.Person_ID, h.Trans_Date, COALESCE(h.IsVisit, 0), NULL,
       h.Donation_Money, COALESCE(h.Currency_Type_ID, 1)
FROM tblTransHeaders h
WHERE h.Trans_Type = 20;

-- The money collected from each donor by each home or department on each day, per currency,
-- split by whether it was taken on a visit (isvisit 1) or by a delegate; a cash receipt with
-- no line counts as a receipt of no amount.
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
FROM VWReceiptAmounts r
LEFT JOIN tblDepartment d ON d.Dep_ID = r.Dep_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = r.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = r.Cur_ID
WHERE r.Trans_Type IN (0, 1, 20)
GROUP BY r.Dep_ID, d.Dep_Name, p.Person_Name, r.Trans_Date, r.isvisit, r.Cur_ID, c.Cur_Name;

-- What each home or department took in each month of each year, per currency: cash
-- donations (kinds 0 and 1), sponsorships (kind 20), other and money-gathering incomes
-- (kinds 3 and 4), and all of them; a receipt with no line adds nothing.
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
FROM (SELECT a.Dep_ID AS Dep_ID, a.Trans_Type AS Trans_Type,
             CAST(SUBSTR(a.Trans_Date, 1, 4) AS INTEGER) AS RecYear,
             CAST(SUBSTR(a.Trans_Date, 6, 2) AS INTEGER) AS MonthNum,
             a.Money AS Money, a.Cur_ID AS Cur_ID
      FROM VWReceiptAmounts a
      WHERE a.Line_ID IS NOT NULL OR a.Trans_Type = 20) i
LEFT JOIN tblDepartment d ON d.Dep_ID = i.Dep_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = i.Cur_ID
GROUP BY i.Dep_ID, d.Dep_Code, d.Dep_Name, i.RecYear, i.MonthNum, i.Cur_ID, c.Cur_Name;

-- Each sponsor's collection in a year in each currency he paid in, month by month (M1 to
-- M12) and in all (TotalPaid), beside the monthly sponsorship: the paid months summed.
DROP VIEW IF EXISTS QryKfalaMonthYearly;
CREATE VIEW QryKfalaMonthYearly AS
SELECT k.DepID          AS DepID,
       k.Dep_Name       AS Dep_Name,
       k.YearThseal     AS YearThseal,
       k.Person_ID      AS Person_ID,
       k.Person_Code    AS Person_Code,
       k.Person_Name    AS Person_Name,
       k.KfalaValue     AS KfalaValue,
       k.Cur_Name       AS Cur_Name,
       SUM(CASE WHEN k.MonthNo = 1 THEN k.Donation_Money ELSE 0 END)  AS M1,
       SUM(CASE WHEN k.MonthNo = 2 THEN k.Donation_Money ELSE 0 END)  AS M2,
       SUM(CASE WHEN k.MonthNo = 3 THEN k.Donation_Money ELSE 0 END)  AS M3,
       SUM(CASE WHEN k.MonthNo = 4 THEN k.Donation_Money ELSE 0 END)  AS M4,
       SUM(CASE WHEN k.MonthNo = 5 THEN k.Donation_Money ELSE 0 END)  AS M5,
       SUM(CASE WHEN k.MonthNo = 6 THEN k.Donation_Money ELSE 0 END)  AS M6,
       SUM(CASE WHEN k.MonthNo = 7 THEN k.Donation_Money ELSE 0 END)  AS M7,
       SUM(CASE WHEN k.MonthNo = 8 THEN k.Donation_Money ELSE 0 END)  AS M8,
       SUM(CASE WHEN k.MonthNo = 9 THEN k.Donation_Money ELSE 0 END)  AS M9,
       SUM(CASE WHEN k.MonthNo = 10 THEN k.Donation_Money ELSE 0 END) AS M10,
       SUM(CASE WHEN k.MonthNo = 11 THEN k.Donation_Money ELSE 0 END) AS M11,
       SUM(CASE WHEN k.MonthNo = 12 THEN k.Donation_Money ELSE 0 END) AS M12,
       SUM(k.Donation_Money) AS TotalPaid
FROM Kfala_Months k
GROUP BY k.DepID, k.Dep_Name, k.YearThseal, k.Person_ID, k.Person_Code, k.Person_Name, k.KfalaValue, k.Cur_Name;
