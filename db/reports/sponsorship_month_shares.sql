-- The sponsorship months collected print each month's share of the receipt that paid it (a
-- receipt paying two months is half its amount on each), so that the column adds up to the
-- money taken: the amount over its months, in whole piastres, the last month taking what the
-- rounding left over.
DROP VIEW QryDonatorMonthes;
CREATE VIEW QryDonatorMonthes AS
SELECT h.Person_ID        AS Person_ID,
       h.Trans_Head_ID    AS Trans_Head_ID,
       k.KfalaMonth       AS KfalaMonth,
       CAST(CAST(SUBSTR(k.KfalaMonth, 6, 2) AS INTEGER) AS VARCHAR(2)) || '/' || SUBSTR(k.KfalaMonth, 1, 4) AS KfalaMonthNo,
       CAST(CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER) AS VARCHAR(2)) || '/' || SUBSTR(h.Trans_Date, 1, 4) AS TransDateNo,
       h.Trans_Code       AS Trans_Code,
       h.Trans_Date       AS Trans_Date,
       h.Dep_ID           AS Dep_ID,
       d.Dep_Name         AS Dep_Name,
       h.Donation_Money   AS Donation_Money,
       h.Donation_Aim_ID  AS Donation_Aim_ID,
       s.DonStatusName    AS DonStatusName,
       h.Dest_Employee_ID AS Dest_Employee_ID,
       e.Emp_Name         AS Emp_Name,
       p.KfalaValue       AS KfalaValue,
       p.Person_Code      AS Person_Code,
       p.Person_Name      AS Person_Name,
       p.RecordDate       AS RecordDate,
       c.Cur_ID           AS Cur_ID,
       c.Cur_Name         AS Cur_Name,
       CASE WHEN n.Months = 1 THEN h.Donation_Money
            WHEN k.KfalaMonth = n.LastMonth
              THEN ROUND(h.Donation_Money - (n.Months - 1) * ROUND(h.Donation_Money * 1.0 / n.Months, 2), 4)
            ELSE ROUND(h.Donation_Money * 1.0 / n.Months, 2) END AS MonthShare
FROM tblTransKfalaMonthDetails k
JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
JOIN (SELECT TransHead_ID AS TransHead_ID, COUNT(*) AS Months, MAX(KfalaMonth) AS LastMonth
      FROM tblTransKfalaMonthDetails GROUP BY TransHead_ID) n ON n.TransHead_ID = k.TransHead_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = h.Donation_Aim_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = h.Dest_Employee_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, 1) = 12 THEN 1
                                              ELSE COALESCE(h.Currency_Type_ID, 1) END
WHERE h.Trans_Type = 20;
