-- replaces the shared script: the server's visits are grouped by home, visit mark, day and
-- currency before the donor's name, so that names are compared under the Arabic collation
-- only among one home's receipts of one day; the home's visits are read from one index that
-- holds all the view needs of them (an index-only scan of the home's visits, not its
-- receipts' table pages), and their money lines from one that holds currency and amount.
-- A donor's name is grouped without its trailing blanks: the server's collation counts them,
-- the embedded engine's does not ("Ahmed" and "AHMED " are one donor's visit there).
CREATE INDEX IX_tblTransHeaders_HomeVisitDays
  ON tblTransHeaders (Dest_ID, COALESCE(IsVisit, 0), Trans_Date, Person_ID)
  INCLUDE (Trans_Type, IsVisit, Currency_Type_ID, Donation_Money, Trans_Head_ID)
  WHERE Trans_Type IN (0, 1, 20);
CREATE INDEX IX_tblTransDetailsMoney_HeaderCurrencyMoney
  ON tblTransDetailsMoney (Trans_Header_ID, Trans_Details_ID) INCLUDE (Currency_Type_ID, Donation_Money);

DROP VIEW IF EXISTS VwSumDonationManyVisit;
CREATE VIEW VwSumDonationManyVisit AS
SELECT h.Dest_ID                                                                     AS Dep_ID,
       d.Dep_Name                                                                    AS Dep_Name,
       CAST(RTRIM(p.Person_Name) AS VARCHAR(200))                                    AS person_Name,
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
GROUP BY h.Dest_ID, COALESCE(h.IsVisit, 0), h.Trans_Date, COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), d.Dep_ID,
         RTRIM(p.Person_Name), c.Cur_Name;
