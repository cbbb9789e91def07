-- The home's name is named through its key: the server lets a grouped select name a column of
-- a row whose key it groups by, not one grouped under another collation.
CREATE VIEW VwSumDonationManyVisit AS
SELECT h.Dest_ID                                                                     AS Dep_ID,
       d.Dep_Name                                                                    AS Dep_Name,
       p.Person_Name                                                                 AS person_Name,
       h.Trans_Date                                                                  AS Trans_Date,
       COALESCE(h.IsVisit, 0)                                                        AS isvisit,
       COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)                           AS Cur_ID,
       c.Cur_Name                                                                    AS Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS SumDonationMoney,
       COUNT(*)                                                                      AS ReceiptCount
FROM tblTransHeaders h
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1, 20)
GROUP BY h.Dest_ID, d.Dep_ID, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
         COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_Name;

