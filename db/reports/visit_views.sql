-- The money collected from each donor by each home or department on each day, split by
-- whether it was taken on a visit (isvisit 1) or by a delegate: the cash receipts (kinds 0
-- and 1, money on the money line) and the sponsorship receipts (kind 20, money on the
-- header). The visit reports sum it per home, donor and day; their screens filter by
-- Dep_Name, Trans_Date and IsVisit.
CREATE VIEW IF NOT EXISTS VwSumDonationManyVisit AS
SELECT r.Dep_ID                AS Dep_ID,
       d.Dep_Name              AS Dep_Name,
       p.Person_Name           AS person_Name,
       r.Trans_Date            AS Trans_Date,
       r.isvisit               AS isvisit,
       SUM(r.Money)            AS SumDonationMoney,
       COUNT(*)                AS ReceiptCount
FROM (SELECT h.Dest_ID AS Dep_ID, h.Person_ID AS Person_ID, h.Trans_Date AS Trans_Date,
             COALESCE(h.IsVisit, 0) AS isvisit, m.Donation_Money AS Money
      FROM tblTransHeaders h
      LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
      WHERE h.Trans_Type IN (0, 1)
      UNION ALL
      SELECT h.Dest_ID, h.Person_ID, h.Trans_Date, COALESCE(h.IsVisit, 0), h.Donation_Money
      FROM tblTransHeaders h
      WHERE h.Trans_Type = 20) r
LEFT JOIN tblDepartment d ON d.Dep_ID = r.Dep_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = r.Person_ID
GROUP BY r.Dep_ID, d.Dep_Name, p.Person_Name, r.Trans_Date, r.isvisit;
