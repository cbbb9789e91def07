-- The cash-donation pound (currency 12) marks the cash-donation lines; wherever money is
-- reported it is the local pound (1): its lines are the pound's lines, summed with them, and
-- named as the pound. The report views that name or sum a currency read it so.

DROP VIEW IF EXISTS RptVWEradDar;
CREATE VIEW RptVWEradDar AS
SELECT h.Trans_Head_ID                        AS Trans_Head_ID,
       m.Trans_Details_ID                     AS Trans_Details_ID,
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
       CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
            ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END AS cur_id,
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
LEFT JOIN tblCurrencies cu ON cu.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
                                               ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END
WHERE +h.Trans_Type IN (0, 1, 20);

-- The yearly comparison: one grouped select over the sums, so that a home asked for by name
-- and its months still reach the sums' index.
DROP VIEW IF EXISTS VWMonthComp;
CREATE VIEW VWMonthComp AS
SELECT NULLIF(s.Dest_ID, 0)                                   AS Dep_ID,
       d.Dep_Code                                             AS Dep_Code,
       d.Dep_Name                                             AS Dep_Name,
       CASE WHEN s.Dated = 1 THEN s.RecYear END               AS RecYear,
       CASE WHEN s.Dated = 1 THEN s.MonthNum END              AS MonthNum,
       CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END       AS Cur_ID,
       c.Cur_Name                                             AS Cur_Name,
       CASE WHEN SUM(s.DonationTerms) = 0 THEN NULL WHEN SUM(s.DonationUnits) % 10000 = 0 THEN SUM(s.DonationUnits) / 10000
            ELSE SUM(s.DonationUnits) / 10000.0 END           AS DonationMoney,
       CASE WHEN SUM(s.KfalaTerms) = 0 THEN NULL WHEN SUM(s.KfalaUnits) % 10000 = 0 THEN SUM(s.KfalaUnits) / 10000
            ELSE SUM(s.KfalaUnits) / 10000.0 END              AS KfalaMoney,
       CASE WHEN SUM(s.OtherTerms) = 0 THEN NULL WHEN SUM(s.OtherUnits) % 10000 = 0 THEN SUM(s.OtherUnits) / 10000
            ELSE SUM(s.OtherUnits) / 10000.0 END              AS OtherMoney,
       CASE WHEN SUM(s.TotalTerms) = 0 THEN NULL WHEN SUM(s.TotalUnits) % 10000 = 0 THEN SUM(s.TotalUnits) / 10000
            ELSE SUM(s.TotalUnits) / 10000.0 END              AS TotalMoney
FROM tblMonthSums s
LEFT JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END
WHERE s.Lines > 0
GROUP BY s.Dest_ID, s.Dated, s.RecYear, s.MonthNum, CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END,
         d.Dep_Code, d.Dep_Name, c.Cur_Name
ORDER BY s.Dest_ID, s.Dated, s.RecYear, s.MonthNum, CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END;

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
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, 1) = 12 THEN 1 ELSE COALESCE(h.Currency_Type_ID, 1) END
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = k.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = k.DepID;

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
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, 1) = 12 THEN 1 ELSE COALESCE(h.Currency_Type_ID, 1) END
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = k.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = k.DepID
GROUP BY k.DepID, d.Dep_Name, k.YearThseal, k.Person_ID, p.Person_Code, p.Person_Name, p.KfalaValue, c.Cur_Name;
