-- The visits of a home are grouped by day before they are grouped by donor: the donors'
-- names compare under the Arabic collation, which costs a call into the collation library
-- per comparison, and sorted by home, day, visit mark and currency first only the few
-- receipts of one home on one day are ever compared by name (the report of one home over
-- all its years groups 10,000 days' visits). The same groups, so the same rows, as before.
-- The homes' receipts are read from an index in that order, home, visit mark and day first:
-- it holds all the view reads of them, and a period is a range of it. It takes the place of
-- the one that had the kind before the day: grouped by day, the engine would rather read the
-- home's receipts in day order through another index and look each one up in the table.
DROP INDEX IF EXISTS IX_tblTransHeaders_HomeVisits;
CREATE INDEX IX_tblTransHeaders_HomeVisitDays
  ON tblTransHeaders (Dest_ID, COALESCE(IsVisit, 0), Trans_Date, Trans_Type, Person_ID, Currency_Type_ID, Donation_Money, IsVisit)
  WHERE Trans_Type IN (0, 1, 20);

DROP VIEW IF EXISTS VwSumDonationManyVisit;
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
WHERE h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NULL
GROUP BY h.Dest_ID, h.Trans_Date, COALESCE(h.IsVisit, 0), COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1),
         d.Dep_Name COLLATE BINARY, p.Person_Name, c.Cur_Name
UNION ALL
SELECT h.Dest_ID, d.Dep_Name, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
       COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END), COUNT(*)
FROM tblDepartment d
INNER JOIN tblTransHeaders h ON h.Dest_ID = d.Dep_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1, 20)
GROUP BY h.Dest_ID, h.Trans_Date, COALESCE(h.IsVisit, 0), COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1),
         d.Dep_Name COLLATE BINARY, p.Person_Name, c.Cur_Name;
