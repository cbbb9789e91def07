-- The server's visits views with the cash-donation pound read as the pound (see the shared
-- script): grouped by home, visit mark, day and currency before the donor's name trimmed of
-- its trailing blanks, and the kept visits' amounts in the documents' four decimals.
CREATE VIEW VwSumDonationManyVisit AS
SELECT h.Dest_ID                                                                     AS Dep_ID,
       d.Dep_Name                                                                    AS Dep_Name,
       CAST(RTRIM(p.Person_Name) AS VARCHAR(200))                                    AS person_Name,
       h.Trans_Date                                                                  AS Trans_Date,
       COALESCE(h.IsVisit, 0)                                                        AS isvisit,
       CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
            ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END             AS Cur_ID,
       c.Cur_Name                                                                    AS Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS SumDonationMoney,
       COUNT(*)                                                                      AS ReceiptCount
FROM tblTransHeaders h
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END
WHERE h.Trans_Type IN (0, 1, 20)
GROUP BY h.Dest_ID, COALESCE(h.IsVisit, 0), h.Trans_Date,
         CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
              ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END,
         d.Dep_ID, RTRIM(p.Person_Name), c.Cur_Name;

CREATE VIEW VwVisitSums AS
SELECT s.Dest_ID                                 AS Dep_ID,
       d.Dep_Name                                AS Dep_Name,
       s.IsVisit                                 AS isvisit,
       s.Trans_Date                              AS Trans_Date,
       CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END AS Cur_ID,
       s.Lines                                   AS Receipts,
       CASE WHEN s.MoneyTerms <> 0 THEN ROUND(s.MoneyUnits / 10000.0, 4) END AS Donation_Money,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END AS person_Name
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 1 AND s.Lines <> 0
UNION ALL
SELECT s.Dest_ID, d.Dep_Name, s.IsVisit, CAST(NULL AS DATETIME), CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END,
       s.Lines,
       CASE WHEN s.MoneyTerms <> 0 THEN ROUND(s.MoneyUnits / 10000.0, 4) END,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 0 AND s.Lines <> 0;
