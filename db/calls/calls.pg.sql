-- The server does not let a condition in HAVING read a column of the rows inside a group; a
-- book and year that a link holds are left out row by row before the grouping instead, which
-- leaves out the same groups.
CREATE VIEW VwGetKafala_DonationBookNo_Sum AS
SELECT h.Dest_ID                                     AS dep_ID,
       CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)   AS transyear,
       h.BookNo                                      AS Book_NO,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS SumDonation_Money
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type = 0
WHERE h.Trans_Type IN (0, 20)
  AND COALESCE(h.Currency_Type_ID, 1) = 1
  AND h.BookNo IS NOT NULL AND TRIM(h.BookNo) <> ''
  AND NOT EXISTS (SELECT 1 FROM tblJunkBooksNo j
                  WHERE j.Dep_ID = h.Dest_ID AND j.Book_NO = h.BookNo
                    AND CAST(SUBSTR(j.Junk_Date, 1, 4) AS INTEGER) = CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER))
GROUP BY h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.BookNo;
